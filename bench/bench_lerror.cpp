// "Lerror.DAT" at 10,000 points on each of the three axes: reading all three from disk
// (as start-up does) and rewriting one axis (as the compensation dialog does).
#include "machine/probing/linear_comp_file.h"
#include "platform/profile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPoints = 10000;

std::vector<SCompPoint> Points(int axis)
{
    std::vector<SCompPoint> points;
    for (int i = 0; i < kPoints; ++i)
        points.push_back({0.01 * i - 50.0, (0.01 * i - 50.0) * (1.0 + 1e-5 * (axis + 1))});
    return points;
}

// A folder of its own holding a full file.
std::string PrepareFolder()
{
    const std::string folder = (std::filesystem::temp_directory_path() / ("bench_lerror." + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    SetProfileFolder(folder);
    for (int axis = 0; axis < 3; ++axis)
        if (!WriteCompAxis(axis, Points(axis)))
            return {};
    return folder;
}

void BM_ReadAllAxes(benchmark::State& state)
{
    const std::string folder = PrepareFolder();
    if (folder.empty()) {
        state.SkipWithError("could not write the file");
        return;
    }
    for (auto _ : state) {
        ResetProfileCache(); // from disk each time, as at start-up
        std::size_t read = 0;
        for (int axis = 0; axis < 3; ++axis)
            read += ReadCompAxis(axis).size();
        if (read != 3 * kPoints)
            state.SkipWithError("points missing");
        benchmark::DoNotOptimize(read);
    }
    state.counters["points"] = 3 * kPoints;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadAllAxes)->Unit(benchmark::kMillisecond);

void BM_WriteOneAxis(benchmark::State& state)
{
    const std::string folder = PrepareFolder();
    if (folder.empty()) {
        state.SkipWithError("could not write the file");
        return;
    }
    const std::vector<SCompPoint> points = Points(0);
    for (auto _ : state) {
        if (!WriteCompAxis(0, points))
            state.SkipWithError("write failed");
    }
    state.counters["points"] = kPoints;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteOneAxis)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
