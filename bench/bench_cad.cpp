// The CAD model's import and the closest-point query of the deviation display, on a grid
// of bored blocks meshed to about 100,000 triangles. The model is built and written
// as IGES by the benchmark itself, into a file it removes when it ends.
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "kernel/topology_solver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <unistd.h>

namespace {

constexpr double kDeflection = 8e-4; // inches: gives about 100,000 triangles
constexpr int kBlocks = 20;          // a row; the model has kBlocks x kBlocks

// A grid of small blocks, each with a bore: many faces of the sizes a part has, rather
// than one face meshed impossibly fine (the mesher slows down far more than linearly on
// a single face with thousands of boundary points).
std::vector<std::unique_ptr<IwBrep>> MakeParts()
{
    std::vector<std::unique_ptr<IwBrep>> parts;
    for (int i = 0; i < kBlocks; ++i)
        for (int j = 0; j < kBlocks; ++j) {
            std::unique_ptr<IwBrep> block;
            (void)IwBrep::CreateBlock({1.0 * i, 1.0 * j, 0}, {0.9 + i, 0.9 + j, 0.5}, block);
            IwAxis2Placement axis;
            (void)axis.SetCanonical({0.45 + i, 0.45 + j, -1}, {1, 0, 0}, {0, 1, 0});
            std::unique_ptr<IwBrep> bore;
            (void)IwBrep::CreateFrustum(axis, 0.25, 0.25, 3, bore);
            (void)block->Subtract(*bore);
            parts.push_back(std::move(block));
        }
    return parts;
}

// The model file lives as long as the program and goes when it ends normally.
struct ScratchFile {
    explicit ScratchFile(std::string file) : path(std::move(file)) {}
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string path;
};

const std::string& ModelFile()
{
    static const ScratchFile model{[] {
        const std::string file = (std::filesystem::temp_directory_path() / ("kalvex-bench-parts-" +
                                                                             std::to_string(getpid()) + ".igs"))
                                     .string();
        HwIgesWriter writer;
        for (const auto& part : MakeParts())
            writer.AddBrep(*part);
        (void)writer.Write(file);
        return file;
    }()};
    return model.path;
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
    const std::string& path = ModelFile();
    int triangles = 0;
    for (auto _ : state) {
        HwIgesImport import;
        if (hwiges_ReadIges(path, import) != IW_SUCCESS || import.breps.empty()) {
            state.SkipWithError("the model could not be read");
            return;
        }
        triangles = 0;
        for (const auto& brep : import.breps)
            triangles += MeshAll(*brep);
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_ImportAndMeshIges)->Unit(benchmark::kMillisecond);

// The nearest model point of one measured point, as the deviation display asks it.
void BM_ClosestPointQuery(benchmark::State& state)
{
    HwIgesImport import;
    if (hwiges_ReadIges(ModelFile(), import) != IW_SUCCESS || import.breps.empty()) {
        state.SkipWithError("the model could not be read");
        return;
    }
    int triangles = 0;
    for (const auto& brep : import.breps)
        triangles += MeshAll(*brep);
    state.counters["triangles"] = triangles;
    state.counters["solids"] = static_cast<double>(import.breps.size());
    std::mt19937 random(7);
    std::uniform_real_distribution<double> xy(0.0, kBlocks), z(-0.2, 0.7);
    std::vector<IwSolution> solutions;
    for (auto _ : state) {
        const IwVector3d point(xy(random), xy(random), z(random));
        for (const auto& brep : import.breps) {
            (void)IwTopologySolver::BrepPointSolve(*brep, point, IW_SO_MINIMIZE, IW_SR_ALL, 1e-6, 1e20, nullptr,
                                                   solutions);
            benchmark::DoNotOptimize(solutions.data());
        }
    }
}
BENCHMARK(BM_ClosestPointQuery)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
