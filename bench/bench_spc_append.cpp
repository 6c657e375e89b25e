// One run's records added to an SPC file and to a real-time SPC record whose history holds
// 0 to 200 MB already, beside the anchor: the same bytes appended to a file of that size
// with write and fsync. The per-run cost should stay flat as the history grows, as the
// anchor's does. The history lives in the system's temporary folder (BENCH_DIR overrides).
#include "model/ent_tp.h"
#include "platform/ob_list.h"
#include "statsout/realtime_spc_record.h"
#include "statsout/spc_file.h"

#include "bench_paired.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string BenchFolder()
{
    const char* asked = std::getenv("BENCH_DIR");
    return asked ? asked : std::filesystem::temp_directory_path().string();
}

// A program of 20 bores, each tagged for its X, Y and size.
struct TaggedProgram {
    TaggedProgram()
    {
        for (int i = 0; i < 20; ++i) {
            auto& f = bores[i];
            f.m_kind = Kind::Circle;
            f.m_planeCode = 'A';
            f.m_featureNumber = i + 1;
            f.m_label = "BORE";
            f.m_spcFlags = SPCflags::Of({charbit::kX, charbit::kY, charbit::kSize});
            f.m_location[0] = 1.0 + i;
            f.m_location[1] = 2.0;
            f.m_geometry.circle.radius = 0.25;
            list.AddTail(&f);
        }
    }
    ~TaggedProgram() { list.RemoveAll(); }
    ent_tp bores[20];
    CObList list;
};

// A history of `bytes` of whole lines after the first line.
void MakeHistory(const std::string& path, const std::string& firstLine, std::int64_t bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    (void)!::write(fd, firstLine.data(), firstLine.size());
    const std::string line = "0001,BORE    ,   X,12/31/2002, 14:05:00,       SN-42,F1,,F3,1.00000\n";
    std::string block;
    while (block.size() < (1u << 20))
        block += line;
    for (std::int64_t written = 0; written < bytes;) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n <= 0)
            break;
        written += n;
    }
    ::fsync(fd);
    ::close(fd);
}

void AppendAnchor(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    (void)!::write(fd, bytes.data(), bytes.size());
    ::fsync(fd);
    ::close(fd);
}

// Times each run's append beside the anchor appending the same bytes to a history of the
// same size; `append` returns an error text, empty when the run was written.
template <typename Append>
void TimeAppends(benchmark::State& state, const std::string& path, const std::string& anchor,
                 const std::string& bytes, Append append)
{
    std::vector<double> runs, anchors;
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        const std::string error = append();
        const auto middle = bench::Clock::now();
        AppendAnchor(anchor, bytes);
        const auto end = bench::Clock::now();
        if (!error.empty())
            state.SkipWithError(error.c_str());
        runs.push_back(bench::Ms(middle - start));
        anchors.push_back(bench::Ms(end - middle));
    }
    state.counters["run ms"] = bench::Median(runs);
    state.counters["anchor ms"] = bench::Median(anchors);
    state.counters["history MB"] = static_cast<double>(state.range(0));
    std::filesystem::remove(path);
    std::filesystem::remove(anchor);
}

void BM_SpcFileRun(benchmark::State& state)
{
    TaggedProgram program;
    const SpcRunTexts texts{"PART7.PDX", "12/31/2002, 14:05:00", "SN-42", "F1", "", "F3"};
    const SpcOptions options;
    const std::string path = BenchFolder() + "/bench_spc_" + std::to_string(::getpid()) + ".SPC";
    const std::string anchor = path + ".anchor";
    MakeHistory(path, "M01:\n", state.range(0) << 20);
    MakeHistory(anchor, "M01:\n", state.range(0) << 20);
    const std::string records = SpcRecords(SpcLayout::kM01, options, texts, SpcStudy{}, &program.list);
    TimeAppends(state, path, anchor, records, [&] {
        const SpcWriteResult r = AppendSpcFile(path, options, texts, nullptr, &program.list);
        return r.written ? std::string() : r.error;
    });
}

void BM_RealTimeRecordRun(benchmark::State& state)
{
    TaggedProgram program;
    const RealTimeSpcRunTexts texts{"12/31/2002, 14:05:00", "PART7.PDX", "SN-42"};
    const std::string path = BenchFolder() + "/bench_rts_" + std::to_string(::getpid()) + ".RTS";
    const std::string anchor = path + ".anchor";
    MakeHistory(path, "", state.range(0) << 20);
    MakeHistory(anchor, "", state.range(0) << 20);
    const std::string record = RealTimeSpcRecord(texts, &program.list);
    TimeAppends(state, path, anchor, record, [&] {
        const RealTimeSpcWriteResult r = AppendRealTimeSpcRecord(path, texts, &program.list);
        return r.written ? std::string() : r.error;
    });
}

} // namespace

// History in MB: empty, 2, 20 and 200.
BENCHMARK(BM_SpcFileRun)->Arg(0)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RealTimeRecordRun)->Arg(0)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
