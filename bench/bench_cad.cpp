// The CAD model's import and the closest-point query of the deviation display, on a grid
// of bored blocks meshed to about 100,000 triangles; and File > Import of a file of the size
// operators bring (about 49 MB of the same blocks) beside reading its bytes. The models are
// built and written as IGES by the benchmark itself, into files it removes when it ends.
#include "cad/cad_model_store.h"
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "kernel/topology_solver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr double kDeflection = 8e-4; // inches: gives about 100,000 triangles
constexpr int kBlocks = 20;          // a row; the model has kBlocks x kBlocks

// A grid of small blocks, each with a bore: many faces of the sizes a part has, rather
// than one face meshed impossibly fine (the mesher slows down far more than linearly on
// a single face with thousands of boundary points).
std::vector<std::unique_ptr<IwBrep>> MakeParts(int row = kBlocks)
{
    std::vector<std::unique_ptr<IwBrep>> parts;
    for (int i = 0; i < row; ++i)
        for (int j = 0; j < row; ++j) {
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

std::string WriteModel(const std::string& name, int row)
{
    const std::string file =
        (std::filesystem::temp_directory_path() / (name + std::to_string(getpid()) + ".igs")).string();
    HwIgesWriter writer;
    for (const auto& part : MakeParts(row))
        writer.AddBrep(*part);
    (void)writer.Write(file);
    return file;
}

const std::string& ModelFile()
{
    static const ScratchFile model{WriteModel("kalvex-bench-parts-", kBlocks)};
    return model.path;
}

// 53 x 53 blocks: about 49 MB.
constexpr int kLargeRow = 53;

const std::string& LargeModelFile()
{
    static const ScratchFile model{WriteModel("kalvex-bench-large-", kLargeRow)};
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

// File > Import without the window: the translator's child reads and transfers the file,
// the shapes come back, are joined into the model and its backup is written.
void BM_ImportLargeIges(benchmark::State& state)
{
    const std::string& path = LargeModelFile();
    const std::string backups =
        (std::filesystem::temp_directory_path() / ("kalvex-bench-backup-" + std::to_string(getpid()))).string();
    int faces = 0;
    for (auto _ : state) {
        CadModelStore store(backups);
        HwIgesImport info;
        if (store.Import(path, true, &info) != IW_SUCCESS) {
            state.SkipWithError("the large model could not be read");
            break;
        }
        faces = info.faceCount;
    }
    std::error_code ignored;
    std::filesystem::remove_all(backups, ignored);
    rusage children {};
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["faces"] = faces;
    state.counters["child_peak_MiB"] = static_cast<double>(children.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ImportLargeIges)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Where the import's time goes: the translator in this process, parsing the file (up to
// its first report past the start) and then transferring its entities into shapes.
void BM_LargeIgesPhases(benchmark::State& state)
{
    const std::string& path = LargeModelFile();
    double parse = 0, transfer = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto parsed = start;
        HwIgesImport import;
        const IwStatus status = HwIgesReadInProcess(path, import, 1.0, [&](int percent) {
            if (percent > 0 && parsed == start)
                parsed = Clock::now();
        });
        const auto end = Clock::now();
        if (status != IW_SUCCESS) {
            state.SkipWithError("the large model could not be read");
            break;
        }
        parse = std::chrono::duration<double>(parsed - start).count();
        transfer = std::chrono::duration<double>(end - parsed).count();
    }
    state.counters["parse_s"] = parse;
    state.counters["transfer_s"] = transfer;
}
BENCHMARK(BM_LargeIgesPhases)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The anchor: the same file's bytes read.
void BM_AnchorReadLargeIgesBytes(benchmark::State& state)
{
    const std::string& path = LargeModelFile();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_AnchorReadLargeIgesBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
