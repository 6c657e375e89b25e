// Saving and loading a large part program through the object archive: 10,000 and 100,000
// features of 50 hits each, into memory (the whole image) and through a file (as the
// program saves and opens one). Beside them, at each size,
// their anchors: the same bytes read from and written to the file as they stand. Each
// figure follows a warm-up run, and "faults" counts the fresh pages an iteration touched
// (on a loaded virtual machine each costs tens of microseconds).
#include "model/ent_tp.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "platform/archive.h"
#include "platform/archive_file.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"

#include "bench_paired.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFeatures = 10000;
constexpr int kHits = 50;

std::unique_ptr<MainObject> MakeProgram(int features = kFeatures)
{
    auto program = std::make_unique<MainObject>();
    for (int f = 0; f < features; ++f) {
        auto* e = new ent_tp;
        e->m_kind = Kind::Circle;
        e->m_creationCode = 'M';
        e->m_featureNumber = f + 1;
        e->m_uniqueId = static_cast<std::uint32_t>(f + 1);
        e->m_label = "Circle " + std::to_string(f + 1);
        e->m_geometry.circle.radius = 0.5 + f * 1e-4;
        e->m_hitList = new CObList;
        for (int h = 0; h < kHits; ++h) {
            auto* hit = new hit_tp;
            hit->m_tag = 0;
            hit->m_approachCode = '5';
            hit->m_position[0] = f + h * 0.01;
            hit->m_position[1] = h * 0.02;
            hit->m_position[2] = -h * 0.03;
            e->m_hitList->AddTail(hit);
        }
        program->m_featureList->AddTail(e);
    }
    return program;
}

std::vector<std::uint8_t> Store(const MainObject& program)
{
    CArchive ar;
    ar.WriteObject(&program);
    return ar.TakeBuffer();
}

// Peak resident memory of the process so far, in MiB.
double PeakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Minor page faults of the process so far.
long Faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Counts the page faults of the timed iterations, per iteration.
class FaultCounter {
public:
    explicit FaultCounter(benchmark::State& state) : m_state(state) {}
    void Start() { m_start = Faults(); }
    void Stop()
    {
        m_total += Faults() - m_start;
    }
    ~FaultCounter()
    {
        m_state.counters["faults"] =
            benchmark::Counter(static_cast<double>(m_total), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    long m_start = 0;
    long m_total = 0;
};

int Features(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_SaveToMemory(benchmark::State& state)
{
    const auto program = MakeProgram(Features(state));
    size_t bytes = 0;
    FaultCounter faults(state);
    for (auto _ : state) {
        faults.Start();
        auto buffer = Store(*program);
        faults.Stop();
        bytes = buffer.size();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["peak_MiB"] = PeakMiB();
}

void BM_LoadFromMemory(benchmark::State& state)
{
    const auto buffer = Store(*MakeProgram(Features(state)));
    FaultCounter faults(state);
    for (auto _ : state) {
        faults.Start();
        CArchive ar(buffer);
        std::unique_ptr<MainObject> program(ReadObjectAs<MainObject>(ar));
        benchmark::DoNotOptimize(program.get());
        program.reset();
        faults.Stop();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
    state.counters["peak_MiB"] = PeakMiB();
}

std::string TempPath()
{
    return (std::filesystem::temp_directory_path() / ("kalvex-bench-" + std::to_string(::getpid()) + ".PDX")).string();
}

void BM_SaveToFile(benchmark::State& state)
{
    const auto program = MakeProgram(Features(state));
    const std::string path = TempPath();
    size_t bytes = 0;
    FaultCounter faults(state);
    for (auto _ : state) {
        faults.Start();
        // As the program saves: a chunk at a time into the temporary file that replaces the old.
        StoreArchiveFile(path, [&](CArchive& ar) { ar.WriteObject(program.get()); });
        faults.Stop();
    }
    const auto written = ReadFileBytes(path);
    std::remove(path.c_str());
    if (written != Store(*program))
        state.SkipWithError("the file differs from the archive's bytes");
    bytes = written.size();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The program read from its file as the program opens one, and freed again, as opening
// another one frees it.
void LoadAndFree(const std::string& path)
{
    std::unique_ptr<MainObject> program;
    LoadArchiveFile(path, [&program](CArchive& ar) { program.reset(ReadObjectAs<MainObject>(ar)); });
    benchmark::DoNotOptimize(program.get());
}

void BM_LoadFromFile(benchmark::State& state)
{
    const std::string path = TempPath();
    const auto stored = Store(*MakeProgram(Features(state)));
    WriteFileAtomically(path, stored);
    FaultCounter faults(state);
    for (auto _ : state) {
        faults.Start();
        LoadAndFree(path);
        faults.Stop();
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
    state.counters["peak_MiB"] = PeakMiB();
}

// Anchor of the load: the file's bytes read.
void BM_AnchorReadTheBytes(benchmark::State& state)
{
    const std::string path = TempPath();
    const auto stored = Store(*MakeProgram(Features(state)));
    WriteFileAtomically(path, stored);
    FaultCounter faults(state);
    for (auto _ : state) {
        faults.Start();
        benchmark::DoNotOptimize(ReadFileBytes(path));
        faults.Stop();
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

// Anchor of the save: the same bytes written to the file.
void BM_AnchorWriteTheBytes(benchmark::State& state)
{
    const std::string path = TempPath();
    const auto stored = Store(*MakeProgram(Features(state)));
    FaultCounter faults(state);
    for (auto _ : state) {
        faults.Start();
        WriteFileAtomically(path, stored);
        faults.Stop();
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}


// The load from the file and its anchor in turn, so that both meet the same machine; the
// counters are the medians in milliseconds, their ratio, and the time each spent in the
// program itself ("user": without the kernel's reads and page faults, nor a busy core).
void BM_LoadBesideTheAnchor(benchmark::State& state)
{
    using bench::Clock;
    using bench::Ms;
    const std::string path = TempPath();
    WriteFileAtomically(path, Store(*MakeProgram(Features(state))));
    LoadAndFree(path); // warm-up: the page cache and the heap
    std::vector<double> load, read, loadUser, readUser;
    for (auto _ : state) {
        auto start = Clock::now();
        double user = bench::UserMs();
        LoadAndFree(path);
        load.push_back(Ms(Clock::now() - start));
        loadUser.push_back(bench::UserMs() - user);
        start = Clock::now();
        user = bench::UserMs();
        benchmark::DoNotOptimize(ReadFileBytes(path));
        read.push_back(Ms(Clock::now() - start));
        readUser.push_back(bench::UserMs() - user);
    }
    std::remove(path.c_str());
    const double l = bench::Median(load), r = bench::Median(read);
    state.counters["load_ms"] = l;
    state.counters["read_ms"] = r;
    state.counters["load/read"] = r > 0 ? l / r : 0.0;
    state.counters["load_user_ms"] = bench::Median(loadUser);
    state.counters["read_user_ms"] = bench::Median(readUser);
}

} // namespace

// 10,000 and 100,000 features, each figure beside its anchor: the time per feature should
// not grow with the size.
#define ARCHIVE_BENCHMARK(name) \
    BENCHMARK(name)->Arg(kFeatures)->Arg(10 * kFeatures)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond)
ARCHIVE_BENCHMARK(BM_SaveToMemory);
ARCHIVE_BENCHMARK(BM_SaveToFile);
ARCHIVE_BENCHMARK(BM_AnchorWriteTheBytes);
ARCHIVE_BENCHMARK(BM_LoadFromMemory);
ARCHIVE_BENCHMARK(BM_LoadFromFile);
ARCHIVE_BENCHMARK(BM_AnchorReadTheBytes);
// The goal: 10,000 features load within ten times the read of their bytes.
BENCHMARK(BM_LoadBesideTheAnchor)->Arg(kFeatures)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
