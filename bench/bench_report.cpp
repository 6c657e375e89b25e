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

#include "bench_paired.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

void WriteReport(const MainObject& program, const ReportHeader& header, const std::string& path, int& pages,
                 benchmark::State& state)
{
    ReportRenderer renderer(&program, ReportSettings(), header, {});
    ReportPdfDevice device(path);
    const ReportOutcome out = renderer.Print(device, kFullReport);
    if (!out.printed)
        state.SkipWithError(out.error.c_str());
    pages = out.pages;
}

ReportHeader BenchHeader()
{
    ReportHeader header;
    header.companyName = "Acme Gauges";
    header.programPath = "/parts/BENCH.PDX";
    return header;
}

void BM_FullReportToPdf(benchmark::State& state)
{
    MainObject program;
    bench::FillProgram(program, static_cast<int>(state.range(0)));
    const ReportHeader header = BenchHeader();
    const std::string path = (std::filesystem::temp_directory_path() / "kalvex_bench_report.pdf").string();
    int pages = 0;
    for (auto _ : state)
        WriteReport(program, header, path, pages, state);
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

using RecordedPages = std::vector<std::vector<DrawOp>>;

RecordedPages RecordReport(const MainObject& program, const ReportHeader& header, benchmark::State& state)
{
    PageRecorder recorder;
    ReportRenderer renderer(&program, ReportSettings(), header, {});
    if (!renderer.Print(recorder, kFullReport).printed)
        state.SkipWithError("the report could not be recorded");
    return std::move(recorder.pages);
}

// Qt alone: each text in its font and box, one painter for the document, each font made
// once and set only when it changes, as a writer of the same text by hand would.
std::size_t WriteTexts(const RecordedPages& pages, const std::string& path)
{
    std::map<std::tuple<std::string, int, bool>, QFont> fonts;
    auto fontOf = [&fonts](const DrawOp& op) -> const QFont& {
        const int height = std::max(1, std::abs(op.fontHeight));
        auto [it, made] = fonts.try_emplace({op.fontFace, height, op.bold});
        if (made) {
            it->second = QFont(QString::fromStdString(op.fontFace));
            it->second.setPixelSize(height);
            it->second.setBold(op.bold);
        }
        return it->second;
    };
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    std::size_t texts = 0;
    const QFont* current = nullptr;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0)
            writer.newPage();
        for (const DrawOp& op : pages[page]) {
            if (op.kind != DrawOp::Kind::Text)
                continue;
            const QFont& font = fontOf(op);
            if (&font != current) {
                painter.setFont(font);
                current = &font;
            }
            const QRect box(std::abs(op.rect.left), std::abs(op.rect.top), std::abs(op.rect.Width()),
                            std::abs(op.rect.Height()));
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromStdString(op.text));
            ++texts;
        }
    }
    painter.end();
    return texts;
}

void BM_AnchorQtWritesTheSameText(benchmark::State& state)
{
    MainObject program;
    bench::FillProgram(program, static_cast<int>(state.range(0)));
    const RecordedPages pages = RecordReport(program, BenchHeader(), state);
    const std::string path = (std::filesystem::temp_directory_path() / "kalvex_bench_report_anchor.pdf").string();
    std::size_t texts = 0;
    for (auto _ : state)
        texts = WriteTexts(pages, path);
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["texts"] = static_cast<double>(texts);
    std::filesystem::remove(path);
}
BENCHMARK(BM_AnchorQtWritesTheSameText)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The report and its anchor in turn, so that both meet the same machine; the counters are
// the medians in milliseconds and their ratio.
void BM_ReportBesideTheAnchor(benchmark::State& state)
{
    using bench::Clock;
    using bench::Ms;
    MainObject program;
    bench::FillProgram(program, static_cast<int>(state.range(0)));
    const ReportHeader header = BenchHeader();
    const RecordedPages pages = RecordReport(program, header, state);
    const std::string path = (std::filesystem::temp_directory_path() / "kalvex_bench_report_beside.pdf").string();
    const std::string anchorPath =
        (std::filesystem::temp_directory_path() / "kalvex_bench_report_beside_anchor.pdf").string();
    int pageCount = 0;
    WriteReport(program, header, path, pageCount, state); // warm-up: fonts and the heap
    WriteTexts(pages, anchorPath);
    std::vector<double> report, anchor;
    for (auto _ : state) {
        auto start = Clock::now();
        WriteReport(program, header, path, pageCount, state);
        report.push_back(Ms(Clock::now() - start));
        start = Clock::now();
        benchmark::DoNotOptimize(WriteTexts(pages, anchorPath));
        anchor.push_back(Ms(Clock::now() - start));
    }
    std::filesystem::remove(path);
    std::filesystem::remove(anchorPath);
    const double r = bench::Median(report), a = bench::Median(anchor);
    state.counters["pages"] = pageCount;
    state.counters["report_ms"] = r;
    state.counters["anchor_ms"] = a;
    state.counters["report/anchor"] = a > 0 ? r / a : 0.0;
}
// The goal: the report within 1.5 times its anchor.
BENCHMARK(BM_ReportBesideTheAnchor)->Arg(1000)->Iterations(11)->Unit(benchmark::kMillisecond)->UseRealTime();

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
