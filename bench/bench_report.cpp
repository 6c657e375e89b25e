// The full printed report of a 1,000-feature program written to a PDF file: total time per
// report and pages per second. Beside it the anchor: Qt writing the same texts (recorded
// from the same report, page by page, in their boxes and fonts) into a PDF file of the same
// pages, with one painter.
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"
#include "results/report/report_pdf_device.h"
#include "results/report/report_renderer.h"
#include "platform/ui/recording_dc.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// The report's pages as drawing steps, at the PDF context's 300 units an inch.
class PageRecorder : public IReportDevice {
public:
    CDC& GetDC() override { return m_dc; }
    bool StartDoc(const std::string&) override { return true; }
    bool StartPage() override
    {
        m_dc.Clear();
        return true;
    }
    bool EndPage() override
    {
        pages.push_back(m_dc.Ops());
        return true;
    }
    bool EndDoc() override { return true; }
    void AbortDoc() override {}

    std::vector<std::vector<DrawOp>> pages;

private:
    CRecordingDC m_dc{300, CSize(2550, 3300)};
};

void BM_AnchorQtWritesTheSameText(benchmark::State& state)
{
    MainObject program;
    bench::FillProgram(program, static_cast<int>(state.range(0)));
    ReportHeader header;
    header.companyName = "Acme Gauges";
    header.programPath = "/parts/BENCH.PDX";
    PageRecorder recorder;
    ReportRenderer renderer(&program, ReportSettings(), header, {});
    if (!renderer.Print(recorder, kFullReport).printed)
        state.SkipWithError("the report could not be recorded");
    const std::string path = (std::filesystem::temp_directory_path() / "kalvex_bench_report_anchor.pdf").string();
    std::size_t texts = 0;
    for (auto _ : state) {
        QPdfWriter writer(QString::fromStdString(path));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        texts = 0;
        for (std::size_t page = 0; page < recorder.pages.size(); ++page) {
            if (page > 0)
                writer.newPage();
            for (const DrawOp& op : recorder.pages[page]) {
                if (op.kind != DrawOp::Kind::Text)
                    continue;
                QFont font(QString::fromStdString(op.fontFace));
                font.setPixelSize(std::max(1, std::abs(op.fontHeight)));
                font.setBold(op.bold);
                painter.setFont(font);
                const QRect box(std::abs(op.rect.left), std::abs(op.rect.top), std::abs(op.rect.Width()),
                                std::abs(op.rect.Height()));
                painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromStdString(op.text));
                ++texts;
            }
        }
        painter.end();
    }
    state.counters["pages"] = static_cast<double>(recorder.pages.size());
    state.counters["texts"] = static_cast<double>(texts);
    std::filesystem::remove(path);
}
BENCHMARK(BM_AnchorQtWritesTheSameText)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
