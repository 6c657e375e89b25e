// The X-bar chart of 100,000 measurements in subgroups of 5: the limits and run tests,
// then the drawing of the chart into a page-sized bitmap; and the same through the
// window's chart routine from a feature header. The redraw of a chart of 100,000 points
// runs beside its anchor: one QPainter polyline through the same points on the same
// bitmap, the least any drawing of them costs.
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "statsout/varnoq_object.h"
#include "varnoq/chart.h"
#include "varnoq/chart_painter.h"
#include "varnoq/chart_statistics.h"
#include "varnoq/chart_view.h"
#include "varnoq/control_tests.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <random>
#include <vector>

namespace {
std::vector<double> Measurements()
{
    std::mt19937 random(29);
    std::normal_distribution<double> noise(25.4, 0.003);
    std::vector<double> values(100000);
    for (double& v : values)
        v = noise(random);
    return values;
}

void BM_XBarChartComputeAndDraw(benchmark::State& state)
{
    const std::vector<double> values = Measurements();
    CBitmap bitmap;
    bitmap.CreateBitmap(1200, 800);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    for (auto _ : state) {
        const auto result = ComputeXBarChart(values, 5);
        const XBarChart& c = result.Value();
        benchmark::DoNotOptimize(RunControlTests(c.groups.means, c.centre, c.sigmaMean, 3));
        CChart chart;
        for (std::size_t i = 0; i < c.groups.means.size(); ++i)
            chart.AddPoint(static_cast<int>(i), 0, c.groups.means[i]);
        chart.SetCenterLine(c.centre, 1);
        chart.SetUpperControlLimit(c.ucl, 1);
        chart.SetLowerControlLimit(c.lcl, 1);
        chart.SetAxisMinimum(c.axisBottom, 1);
        chart.SetAxisMaximum(c.axisTop, 1);
        const CRect page(0, 0, 1200, 800);
        chart.PrintChart(&dc, &page);
    }
    dc.SelectObject(old);
}
BENCHMARK(BM_XBarChartComputeAndDraw)->Unit(benchmark::kMillisecond);

// The same chart as the window makes it: from a feature header of 100,000 measurements
// through the chart routine (limits, run tests, capability, panel texts), then drawn.
void BM_XBarChartOfAHeader(benchmark::State& state)
{
    const std::vector<double> values = Measurements();
    CVarnoqObject header;
    header.m_name = "BORE 1";
    header.m_nominal = 25.4;
    header.m_plusTol = 0.01;
    header.m_minusTol = -0.01;
    header.m_subgroupSize = 5;
    header.m_lookback = 20000; // every measurement
    for (std::size_t i = 0; i < values.size(); ++i)
        header.AddMeasurement(values[i], "", 0, COleDateTime(45000.0 + i / 1000.0), "", "", "", "", "",
                              static_cast<std::int32_t>(i));
    CBitmap bitmap;
    bitmap.CreateBitmap(1200, 800);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    ChartSettings settings;
    for (auto _ : state) {
        CChart chart;
        const ChartPanel panel = DrawChart(chart_id::kXBar, header, chart, settings);
        benchmark::DoNotOptimize(panel.values[8]);
        const CRect page(0, 0, 1200, 800);
        chart.PrintChart(&dc, &page);
    }
    dc.SelectObject(old);
}
BENCHMARK(BM_XBarChartOfAHeader)->Unit(benchmark::kMillisecond);

constexpr int kWidth = 1200, kHeight = 800;

// The raw data chart of 100,000 values as the control holds it, drawn again.
CChart& RawChart()
{
    static CChart chart;
    if (chart.State().points.empty()) {
        const std::vector<double> values = Measurements();
        for (std::size_t i = 0; i < values.size(); ++i)
            chart.AddPoint(static_cast<int>(i), 0, values[i]);
        chart.SetCenterLine(25.4, 1);
        chart.SetUpperControlLimit(25.409, 1);
        chart.SetLowerControlLimit(25.391, 1);
        chart.SetUpperSpecLimit(25.42, 1);
        chart.SetLowerSpecLimit(25.38, 1);
    }
    return chart;
}

void BM_RedrawChartOf100000Values(benchmark::State& state)
{
    CChart& chart = RawChart();
    CBitmap bitmap;
    bitmap.CreateBitmap(kWidth, kHeight);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    const CRect page(0, 0, kWidth, kHeight);
    for (auto _ : state)
        chart.PrintChart(&dc, &page);
    dc.SelectObject(old);
}
BENCHMARK(BM_RedrawChartOf100000Values)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Anchor: the same 100,000 points as one polyline, one painter, on a bitmap of that size.
void BM_AnchorOnePolylineOf100000Points(benchmark::State& state)
{
    const CRect page(0, 0, kWidth, kHeight);
    const std::vector<CPoint> at = ChartPointPositions(RawChart().State(), page);
    QPolygon polygon;
    polygon.reserve(static_cast<int>(at.size()));
    for (const CPoint& p : at)
        polygon << QPoint(p.x, p.y);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0, 0, 160), 1));
        painter.drawPolyline(polygon);
    }
}
BENCHMARK(BM_AnchorOnePolylineOf100000Points)->Unit(benchmark::kMillisecond)->MinTime(1.0);
} // namespace

BENCHMARK_MAIN();
