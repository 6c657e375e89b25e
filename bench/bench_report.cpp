// The full printed report of a 1,000-feature program written to a PDF file: total time per
// report and pages per second.
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"
#include "results/report/report_pdf_device.h"
#include "results/report/report_renderer.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void BM_FullReportToPdf(benchmark::State& state)
{
    MainObject program;
    bench::FillProgram(program, static_cast<int>(state.range(0)));
    ReportHeader header;
    header.companyName = "Acme Gauges";
    header.programPath = "/parts/BENCH.PDX";
    const std::string path = (std::filesystem::temp_directory_path() / "kalvex_bench_report.pdf").string();
    int pages = 0;
    for (auto _ : state) {
        ReportRenderer renderer(&program, ReportSettings(), header, {});
        ReportPdfDevice device(path);
        const ReportOutcome out = renderer.Print(device, kFullReport);
        if (!out.printed)
            state.SkipWithError(out.error.c_str());
        pages = out.pages;
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(),
                                                       benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_FullReportToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
