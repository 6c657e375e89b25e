// The feature profile of a scanned plane of 100,000 points: the plot data built (frame,
// deviations, states, mapping) and the plot drawn onto a bitmap.
#include "platform/ui/dc.h"
#include "platform/ui/dc_mapping.h"
#include "platform/ui/gdi_objects.h"
#include "profiles/planar_profile.h"
#include "profiles/profile_data.h"
#include "profiles/profile_plot.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The generator has a fixed seed, so repeated runs measure the same cloud: x and y between 0 and
// 4, z within 0.002 of 1.0.
std::vector<Vec3> ScannedPlane(int count)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> along(0.0, 4.0), noise(-0.002, 0.002);
    std::vector<Vec3> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points.push_back({along(random), along(random), 1.0 + noise(random)});
    return points;
}

// Takes the tip offset from the computed planar profile, so ComputePlanarProfile has to run first
// on the same points. The view code and the 560 x 470 plot size must agree with what
// BM_DrawProfile hands to the view and to DrawProfilePlot.
ProfileSetup Setup(const PlanarProfile& planar)
{
    ProfileSetup s;
    s.planar = true;
    s.tipOffset = planar.tipOffset;
    s.normalView = false;
    s.viewCode = '6';
    s.deviationAxis = 2;
    s.plotWidth = 560;
    s.plotHeight = 470;
    return s;
}

void BM_BuildProfile(benchmark::State& state)
{
    const std::vector<Vec3> points = ScannedPlane(static_cast<int>(state.range(0)));
    PlanarFrameSettings frame;
    for (auto _ : state) {
        // The planar frame is recomputed in every iteration because it is part of the measured
        // cost; only generating the points stays outside the loop.
        const PlanarProfile planar = ComputePlanarProfile(true, {0, 0, 1}, {0, 0, 1}, points, frame);
        ProfileData data = BuildProfileData(points, Setup(planar));
        benchmark::DoNotOptimize(data.points.data());
    }
    // Counts points rather than iterations, so the reported rate is points per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildProfile)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DrawProfile(benchmark::State& state)
{
    const std::vector<Vec3> points = ScannedPlane(static_cast<int>(state.range(0)));
    const PlanarProfile planar = ComputePlanarProfile(true, {0, 0, 1}, {0, 0, 1}, points, PlanarFrameSettings());
    const ProfileData data = BuildProfileData(points, Setup(planar));
    ProfilePlotView view;
    // The view keeps only a pointer, so data must outlive it.
    view.data = &data;
    view.mainView = 1;
    view.viewCode = '6';
    view.showTails = true;
    view.tailScale = ComputeTailScale(data.plotSize, 0.001, -0.001, 10);
    CBitmap bitmap;
    // Ten pixels larger than the 560 x 470 plot in each direction, which leaves room for the
    // origin's offset from the corner.
    bitmap.CreateBitmap(570, 480);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    for (auto _ : state) {
        CDCBatch batch(dc);
        dc.SetMapMode(MM_TEXT);
        dc.FillSolidRect(CRect(0, 0, 570, 480), RGB(255, 255, 255));
        dc.SetMapMode(MM_LOENGLISH);
        // In MM_LOENGLISH y grows upwards, so the origin goes near the bottom left: 4 pixels in
        // and 480 - 476 = 4 pixels above the lower edge. Positive coordinates then run up into the
        // bitmap.
        dc.SetViewportOrg(4, 476);
        DrawProfilePlot(dc, view, 560, 470);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawProfile)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
