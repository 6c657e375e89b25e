// The X-bar chart of 100,000 measurements in subgroups of 5: the limits and run tests,
// then the drawing of the chart into a page-sized bitmap.
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "varnoq/chart.h"
#include "varnoq/chart_statistics.h"
#include "varnoq/control_tests.h"

#include <benchmark/benchmark.h>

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
            chart.AddPoint(static_cast<short>(i), 0, c.groups.means[i]);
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
} // namespace

BENCHMARK_MAIN();
