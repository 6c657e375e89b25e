// Opening and saving a statistics database of 200 headers with 5,000 measurements each,
// through a file as Varnoq does it; throughput in bytes of the file. Then 1,000,000
// values opened in Varnoq's window (load, working copy, tree, chart) beside the anchor,
// reading the file's bytes, and the peak memory of that open. The last benchmark takes the
// three in turn in each iteration, so that a machine whose load changes meanwhile gives the
// ratios of one moment; "faults" counts the fresh pages an iteration touched (on a loaded
// virtual machine each costs tens of microseconds, and reading the bytes is mostly that).
#include "platform/file_io.h"
#include "platform/profile.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/varnoq_dlg.h"
#include "varnoq/varnoq_profile.h"

#include "bench_paired.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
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

constexpr int kBigHeaders = 4;
// 1,000,000 values; VARNOQ_BENCH_VALUES asks for another count (a smaller one for a
// program that needs kilobytes a value).
int BigEach()
{
    const char* asked = std::getenv("VARNOQ_BENCH_VALUES");
    const int total = asked ? std::atoi(asked) : 1000000;
    return std::max(1, total / kBigHeaders);
}
const int kBigEach = BigEach();

std::string BigPath()
{
    return std::filesystem::temp_directory_path().string() + "/bench_varnoq_1M_" + std::to_string(::getpid()) +
           ".VNQ";
}

// Written by a child process, so that making it leaves this process's peak memory alone.
bool WriteBigDatabase(const std::string& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        CVarnoqDb db;
        for (int h = 0; h < kBigHeaders; ++h) {
            auto* header = new CVarnoqObject;
            header->m_name = "BORE " + std::to_string(h + 1);
            header->m_nominal = 25.4;
            header->m_plusTol = 0.01;
            header->m_minusTol = -0.01;
            header->m_subgroupSize = 5;
            for (int m = 0; m < kBigEach; ++m)
                header->AddMeasurement(25.4 + (m % 17) * 1e-4, "", 0, COleDateTime(46000.0 + m / 1000.0), "Ann",
                                       "", "", "", "", m + 1);
            db.AddHeader(header);
        }
        ::_exit(db.Save(path).ok() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long StatusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::string(key).size());
    return 0;
}

CVarnoqDlg* g_window = nullptr;
std::string g_bigPath;

long Faults()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Counts the page faults of the timed iterations, per iteration.
class FaultCounter {
public:
    explicit FaultCounter(benchmark::State& state) : m_state(state), m_start(Faults()) {}
    ~FaultCounter()
    {
        m_state.counters["faults"] =
            benchmark::Counter(static_cast<double>(Faults() - m_start), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    long m_start;
};

// The codec alone: the file read and its records made.
void BM_LoadMillionValues(benchmark::State& state)
{
    const FaultCounter faults(state);
    for (auto _ : state) {
        CVarnoqDb db;
        if (!db.Load(g_bigPath).ok())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(db.GetHeaders());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(g_bigPath)));
}

void BM_OpenMillionValuesInTheWindow(benchmark::State& state)
{
    const FaultCounter faults(state);
    for (auto _ : state) {
        g_window->OpenCommandLineDatabase(g_bigPath);
        benchmark::DoNotOptimize(g_window);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(g_bigPath)));
}

// Anchor: the bytes of the same file read into memory.
void BM_AnchorReadTheBytes(benchmark::State& state)
{
    const FaultCounter faults(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFileBytes(g_bigPath));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(g_bigPath)));
}


// Load, open and the anchor in turn; the counters are the medians in milliseconds, the
// ratios of load and open to the anchor, and the time each spent in the program itself
// ("user": without the kernel's page faults and reads, nor the wait for a busy core).
void BM_MillionValuesBesideTheAnchor(benchmark::State& state)
{
    using bench::Clock;
    using bench::Ms;
    std::vector<double> load, open, read, loadUser, openUser, readUser;
    for (auto _ : state) {
        auto start = Clock::now();
        double user = bench::UserMs();
        {
            CVarnoqDb db;
            if (!db.Load(g_bigPath).ok())
                state.SkipWithError("load failed");
            benchmark::DoNotOptimize(db.GetHeaders());
        }
        load.push_back(Ms(Clock::now() - start));
        loadUser.push_back(bench::UserMs() - user);
        start = Clock::now();
        user = bench::UserMs();
        g_window->OpenCommandLineDatabase(g_bigPath);
        open.push_back(Ms(Clock::now() - start));
        openUser.push_back(bench::UserMs() - user);
        start = Clock::now();
        user = bench::UserMs();
        benchmark::DoNotOptimize(ReadFileBytes(g_bigPath));
        read.push_back(Ms(Clock::now() - start));
        readUser.push_back(bench::UserMs() - user);
    }
    const double l = bench::Median(load), o = bench::Median(open), r = bench::Median(read);
    state.counters["load_ms"] = l;
    state.counters["open_ms"] = o;
    state.counters["read_ms"] = r;
    state.counters["load/read"] = r > 0 ? l / r : 0.0;
    state.counters["open/read"] = r > 0 ? o / r : 0.0;
    state.counters["load_user_ms"] = bench::Median(loadUser);
    state.counters["open_user_ms"] = bench::Median(openUser);
    state.counters["read_user_ms"] = bench::Median(readUser);
}

} // namespace

BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreAndParseInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadMillionValues)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenMillionValuesInTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AnchorReadTheBytes)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MillionValuesBesideTheAnchor)->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_bigPath = BigPath();
    if (!WriteBigDatabase(g_bigPath)) {
        std::fprintf(stderr, "cannot write %s\n", g_bigPath.c_str());
        return 1;
    }
    const std::string profile = std::filesystem::temp_directory_path().string() + "/bench_varnoq_profile_" +
                                std::to_string(::getpid());
    UseVarnoqProfile();
    SetProfileFolder(profile);
    {
        CVarnoqDlg window;
        if (!window.CreateMainWindow())
            return 1;
        g_window = &window;
        // The first open on its own: the peak it adds to a process that holds nothing yet.
        const long before = StatusKb("VmRSS:");
        window.OpenCommandLineDatabase(g_bigPath);
        const long peak = StatusKb("VmHWM:") - before;
        const double fileMb = static_cast<double>(std::filesystem::file_size(g_bigPath)) / 1e6;
        std::printf("Opening %d values in the window: peak memory +%.0f MB for a %.1f MB file "
                    "(%.0f bytes a value)\n",
                    kBigHeaders * kBigEach, peak / 1024.0, fileMb, peak * 1024.0 / (kBigHeaders * kBigEach));
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_window = nullptr;
    }
    std::filesystem::remove(g_bigPath);
    std::filesystem::remove_all(profile);
    return 0;
}
