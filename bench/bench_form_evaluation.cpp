// Form zones of large hit sets (scans): flatness, cylindricity and straightness of
// 1,000 to 100,000 hits, one pass over the hits each.
#include "model/ent_tp.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"
#include "tolerance/gdt/form_evaluation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

// Builds a synthetic feature whose hits lie on the ideal shape plus small normal noise, in x for a
// cylinder, y for a line and z for a plane, the directions that match the axes the benchmarks pass
// in.
std::unique_ptr<ent_tp> Feature(std::int16_t kind, Vec3 first, Vec3 second, int count)
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = kind;
    f->m_planeCode = '2';
    f->m_pcsNumber = 0;
    // Both vectors go in through the line member whatever the kind, which relies on the plane's
    // point and normal and the cylinder's axis points sharing that storage.
    first.ToArray(f->m_geometry.line.start);
    second.ToArray(f->m_geometry.line.end);
    f->m_hitList = new CObList;
    // The fixed seed gives every run the same noise, so timings compare like with like.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.0005);
    for (int i = 0; i < count; ++i) {
        auto* h = new hit_tp;
        // The angle step is constant while z is scaled by count: 1,000 hits cover 6.1 rad, just
        // under one turn, and 100,000 make about 97 turns over the same height of 8.
        const double t = 0.0061 * i, z = 8.0 * i / count;
        if (kind == Kind::Cylinder)
            h->m_position[0] = 3 * std::cos(t) + noise(random), h->m_position[1] = 3 * std::sin(t), h->m_position[2] = z;
        else if (kind == Kind::Line)
            h->m_position[0] = z, h->m_position[1] = noise(random), h->m_position[2] = 0;
        else
            h->m_position[0] = 10 * std::cos(t), h->m_position[1] = z, h->m_position[2] = noise(random);
        f->m_hitList->AddTail(h);
    }
    return f;
}

void BM_Flatness(benchmark::State& state)
{
    // Built before the loop, so creating the hits is not timed.
    const auto plane = Feature(Kind::Plane, {0, 0, 0}, {0, 0, 1}, static_cast<int>(state.range(0)));
    double lo = 0, hi = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeFlatness(*plane, lo, hi));
    // Counts hits, not calls, so the reported rate stays level across sizes if the cost is linear.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Cylindricity(benchmark::State& state)
{
    const auto cylinder = Feature(Kind::Cylinder, {0, 0, 0}, {0, 0, 1}, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeCylindricity(*cylinder));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Straightness(benchmark::State& state)
{
    const auto line = Feature(Kind::Line, {0, 0, 0}, {1, 0, 0}, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeFeatureStraightness(*line));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// With the library's default multiplier of 8, this runs 1,000, 4,096, 32,768 and 100,000 hits.
BENCHMARK(BM_Flatness)->Range(1000, 100000);
BENCHMARK(BM_Cylindricity)->Range(1000, 100000);
BENCHMARK(BM_Straightness)->Range(1000, 100000);
BENCHMARK_MAIN();
