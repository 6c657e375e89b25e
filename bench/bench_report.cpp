// The full printed report of a 1,000-feature program written to a PDF file: total time per
// report and pages per second.
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"
#include "results/report/report_pdf_device.h"
#include "results/report/report_renderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

/// Circles, points and planes in turn, each with a tolerance, some out of it.
void FillProgram(MainObject& program, int count)
{
    program.m_featureList = new CObList;
    for (int i = 1; i <= count; ++i) {
        auto* f = new ent_tp;
        f->m_featureNumber = i;
        f->m_creationCode = 'M';
        f->m_location[0] = 0.1 * i;
        f->m_location[1] = 2.0;
        switch (i % 3) {
        case 0:
            f->m_kind = Kind::Circle;
            f->m_planeCode = '2';
            f->m_geometry.circle.radius = 0.5 + 0.0001 * (i % 7);
            f->m_geometry.circle.sizeMode = '6';
            break;
        case 1:
            f->m_kind = Kind::Point;
            f->m_planeCode = '5';
            break;
        default:
            f->m_kind = Kind::Plane;
            f->m_planeCode = '8';
            f->m_directionCode = '8';
            f->m_geometry.plane.normal[2] = 1.0;
            break;
        }
        f->m_formatFlags.SetBit(formatbit::kBilateral);
        f->m_tolList = new CObList;
        auto* tol = new tol_tp;
        tol->m_letter = f->m_kind == Kind::Circle ? 'R' : 'X';
        tol->m_value = f->m_kind == Kind::Circle ? 1.0 : 0.1 * i;
        tol->m_plus = 0.0005;
        tol->m_minus = -0.0005;
        tol->m_flag = 1;
        f->m_tolList->AddTail(tol);
        program.m_featureList->AddTail(f);
    }
}

void BM_FullReportToPdf(benchmark::State& state)
{
    MainObject program;
    FillProgram(program, static_cast<int>(state.range(0)));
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
