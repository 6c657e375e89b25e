// Opening and saving a statistics database of 200 headers with 5,000 measurements each,
// through a file as Varnoq does it; throughput in bytes of the file.
#include "platform/file_io.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kHeaders = 200;
constexpr int kMeasurements = 5000;

std::string BenchPath()
{
    return std::filesystem::temp_directory_path().string() + "/bench_varnoq_" + std::to_string(::getpid()) + ".VNQ";
}

void Fill(CVarnoqDb& db)
{
    for (int h = 0; h < kHeaders; ++h) {
        auto* header = new CVarnoqObject;
        header->m_name = "CIR" + std::to_string(h + 1) + " DIA";
        header->m_nominal = 1.0 + h * 0.01;
        header->m_plusTol = 0.005;
        header->m_minusTol = -0.005;
        for (int m = 0; m < kMeasurements; ++m)
            header->AddMeasurement(header->m_nominal + (m % 17) * 1e-4, m % 50 ? "" : "C1", 0,
                                   COleDateTime(46000.0 + m / 100.0), "Operator", "SN" + std::to_string(m), "F1",
                                   "", "", m + 1);
        db.AddHeader(header);
    }
}

void BM_SaveDatabase(benchmark::State& state)
{
    CVarnoqDb db;
    Fill(db);
    const std::string path = BenchPath();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const VarnoqResult result = db.Save(path);
        if (!result.ok())
            state.SkipWithError(result.error.c_str());
        bytes = std::filesystem::file_size(path);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.counters["file MB"] = static_cast<double>(bytes) / 1e6;
    std::filesystem::remove(path);
}

// The codec alone, without the file: bytes made and parsed in memory.
void BM_StoreAndParseInMemory(benchmark::State& state)
{
    CVarnoqDb db;
    Fill(db);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> image = StoreVarnoqDatabase(db.GetHeaders());
        CObList headers;
        if (!ParseVarnoqDatabase(image, headers).ok())
            state.SkipWithError("parse failed");
        bytes = image.size();
        while (!headers.IsEmpty())
            delete headers.RemoveHead();
    }
    state.SetBytesProcessed(2 * static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_OpenDatabase(benchmark::State& state)
{
    const std::string path = BenchPath();
    {
        CVarnoqDb db;
        Fill(db);
        if (!db.Save(path).ok())
            state.SkipWithError("cannot write the database");
    }
    const auto bytes = std::filesystem::file_size(path);
    for (auto _ : state) {
        CVarnoqDb db;
        const VarnoqResult result = db.Load(path);
        if (!result.ok() || db.GetHeaderCount() != kHeaders)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(db.GetHeaders());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreAndParseInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
