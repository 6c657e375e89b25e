// The CAD model's import and the closest-point query of the deviation display, on a plate
// with a grid of bores meshed to about 100,000 triangles. The model is built and written
// as IGES by the benchmark itself.
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "kernel/topology_solver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr double kDeflection = 2e-5; // inches: gives about 100,000 triangles
constexpr int kBores = 10;           // a row; the plate has kBores x kBores

std::unique_ptr<IwBrep> MakePlate()
{
    std::unique_ptr<IwBrep> plate;
    (void)IwBrep::CreateBlock({0, 0, 0}, {10, 10, 1}, plate);
    for (int i = 0; i < kBores; ++i)
        for (int j = 0; j < kBores; ++j) {
            IwAxis2Placement axis;
            (void)axis.SetCanonical({0.5 + i, 0.5 + j, -1}, {1, 0, 0}, {0, 1, 0});
            std::unique_ptr<IwBrep> bore;
            (void)IwBrep::CreateFrustum(axis, 0.3, 0.3, 3, bore);
            (void)plate->Subtract(*bore);
        }
    return plate;
}

const std::string& PlateFile()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / ("kalvex-bench-plate-" +
                                                                             std::to_string(getpid()) + ".igs"))
                                     .string();
        HwIgesWriter writer;
        writer.AddBrep(*MakePlate());
        (void)writer.Write(file);
        return file;
    }();
    return path;
}

int MeshAll(const IwBrep& model)
{
    int triangles = 0;
    for (int i = 0; i < model.GetFaceCount(); ++i) {
        IwFaceMesh mesh;
        if (model.TessellateFace(i, kDeflection, mesh) == IW_SUCCESS)
            triangles += static_cast<int>(mesh.triangles.size() / 3);
    }
    return triangles;
}

// Read the file (scaled to inches) and mesh every face for display.
void BM_ImportAndMeshIges(benchmark::State& state)
{
    const std::string& path = PlateFile();
    int triangles = 0;
    for (auto _ : state) {
        HwIgesImport import;
        if (hwiges_ReadIges(path, import) != IW_SUCCESS || import.breps.empty()) {
            state.SkipWithError("the plate could not be read");
            return;
        }
        triangles = MeshAll(*import.breps[0]);
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_ImportAndMeshIges)->Unit(benchmark::kMillisecond);

// The nearest model point of one measured point, as the deviation display asks it.
void BM_ClosestPointQuery(benchmark::State& state)
{
    HwIgesImport import;
    if (hwiges_ReadIges(PlateFile(), import) != IW_SUCCESS || import.breps.empty()) {
        state.SkipWithError("the plate could not be read");
        return;
    }
    const IwBrep& model = *import.breps[0];
    state.counters["triangles"] = MeshAll(model);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> xy(0.0, 10.0), z(-0.2, 1.2);
    std::vector<IwSolution> solutions;
    for (auto _ : state) {
        const IwVector3d point(xy(random), xy(random), z(random));
        (void)IwTopologySolver::BrepPointSolve(model, point, IW_SO_MINIMIZE, IW_SR_ALL, 1e-6, 1e20, nullptr, solutions);
        benchmark::DoNotOptimize(solutions.data());
    }
}
BENCHMARK(BM_ClosestPointQuery)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
