// Each fit on 1,000, 100,000 and 1,000,000 points, one thread. Points lie on the shape
// with 0.0001 in of seeded noise, away from the origin and turned off the axes; items
// per second give the time per point, the "passes" counter the iterations a fit ran.
#include "geometry/fit/circle_fit.h"
#include "geometry/fit/cone_fit.h"
#include "geometry/fit/cylinder_fit.h"
#include "geometry/fit/line_fit_2d.h"
#include "geometry/fit/plane_fit.h"
#include "geometry/fit/qualify_fit.h"
#include "geometry/fit/sphere_fit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kNoise = 1e-4;

// A turned frame at (100, -50, 25): rows u, v, w.
struct Frame {
    double u[3];
    double v[3];
    double w[3];
    double origin[3] = {100.0, -50.0, 25.0};
};

Frame MakeFrame()
{
    const double a = 0.4, b = -0.3;
    Frame f{};
    const double u[3] = {std::cos(b), 0.0, -std::sin(b)};
    const double v[3] = {std::sin(a) * std::sin(b), std::cos(a), std::sin(a) * std::cos(b)};
    const double w[3] = {std::cos(a) * std::sin(b), -std::sin(a), std::cos(a) * std::cos(b)};
    for (int i = 0; i < 3; ++i) {
        f.u[i] = u[i];
        f.v[i] = v[i];
        f.w[i] = w[i];
    }
    return f;
}

Vec3 Place(const Frame& f, double x, double y, double z)
{
    Vec3 p;
    for (size_t i = 0; i < 3; ++i)
        p[i] = f.origin[i] + x * f.u[i] + y * f.v[i] + z * f.w[i];
    return p;
}

enum class Shape { Plane, Sphere, Circle, Line, Cylinder, Cone };

// Points in measuring order: for cylinder and cone the first three on the first section
// and the last three on the last.
std::vector<Vec3> Generate(Shape shape, size_t count)
{
    std::mt19937 engine(42);
    std::uniform_real_distribution<double> noise(-kNoise, kNoise);
    const Frame frame = MakeFrame();
    std::vector<Vec3> points;
    points.reserve(count);
    const size_t perRing = 50;
    for (size_t k = 0; k < count; ++k) {
        const double s = static_cast<double>(k) / static_cast<double>(count - 1);
        const double a = 2 * std::numbers::pi * static_cast<double>(k % perRing) / perRing + 0.001 * k;
        const double e = noise(engine);
        switch (shape) {
        case Shape::Plane:
            points.push_back(Place(frame, 4 * std::cos(a) * s, 4 * std::sin(a) * s + s, e));
            break;
        case Shape::Sphere: {
            const double polar = std::acos(1 - 2 * s);
            const double r = 1.0 + e;
            points.push_back(Place(frame, r * std::sin(polar) * std::cos(a), r * std::sin(polar) * std::sin(a),
                                   r * std::cos(polar)));
            break;
        }
        case Shape::Circle:
            // In the plane z = 25 of the machine: the circle fit works in coordinate planes.
            points.push_back({100 + (1 + e) * std::cos(a), -50 + (1 + e) * std::sin(a), 25.0});
            break;
        case Shape::Line:
            points.push_back({100 + 10 * s, -50 + 3 * s + e, 25.0});
            break;
        case Shape::Cylinder: {
            const double z = k < 3 ? 0.0 : (k + 3 >= count ? 5.0 : 5.0 * s);
            points.push_back(Place(frame, (0.5 + e) * std::cos(a), (0.5 + e) * std::sin(a), z));
            break;
        }
        case Shape::Cone: {
            const double z = k < 3 ? 1.0 : (k + 3 >= count ? 3.0 : 1.0 + 2.0 * s);
            const double r = 0.5 * z + e;
            points.push_back(Place(frame, r * std::cos(a), r * std::sin(a), z));
            break;
        }
        }
    }
    return points;
}

const std::vector<Vec3>& Points(Shape shape, size_t count)
{
    static std::map<std::pair<Shape, size_t>, std::vector<Vec3>> cache;
    auto& points = cache[{shape, count}];
    if (points.empty())
        points = Generate(shape, count);
    return points;
}

void Finish(benchmark::State& state, int passes)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["passes"] = passes;
}

void BM_PlaneFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Plane, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        PlaneFitResult fit;
        benchmark::DoNotOptimize(FitPlanePoints(points, fit));
        benchmark::DoNotOptimize(fit);
    }
    Finish(state, 1);
}

void BM_SphereFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Sphere, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Vec3 centre{};
        double radius = 0.0;
        benchmark::DoNotOptimize(FitSpherePoints(points, centre, radius));
        benchmark::DoNotOptimize(radius);
    }
    Finish(state, 1);
}

void BM_CircleFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Circle, static_cast<size_t>(state.range(0)));
    int passes = 0;
    for (auto _ : state) {
        CircleFitResult fit;
        if (FitCirclePoints(points, fit) != FitStatus::Fitted)
            state.SkipWithError("circle fit failed");
        passes = fit.passes;
        benchmark::DoNotOptimize(fit);
    }
    Finish(state, passes);
}

void BM_QualifyCircleFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Circle, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Vec3 centre{};
        double radius = 0.0;
        benchmark::DoNotOptimize(FitQualifyCirclePoints(points, DominantNormalAxis(points), centre, radius));
        benchmark::DoNotOptimize(radius);
    }
    Finish(state, 1);
}

void BM_LineFit2D(benchmark::State& state)
{
    const auto& points = Points(Shape::Line, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Vec3 start{};
        Vec3 end{};
        double spread = 0.0;
        benchmark::DoNotOptimize(FitLine2DPoints(points, '2', start, end, spread));
        benchmark::DoNotOptimize(end);
    }
    Finish(state, 1);
}

void BM_CylinderFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Cylinder, static_cast<size_t>(state.range(0)));
    int passes = 0;
    for (auto _ : state) {
        CylinderFitResult fit;
        if (FitCylinderPoints(points, fit) != FitStatus::Fitted)
            state.SkipWithError("cylinder fit failed");
        passes = fit.passes;
        benchmark::DoNotOptimize(fit);
    }
    Finish(state, passes);
}

void BM_ConeFit(benchmark::State& state)
{
    const auto& points = Points(Shape::Cone, static_cast<size_t>(state.range(0)));
    int passes = 0;
    for (auto _ : state) {
        ConeFitResult fit;
        if (FitConePoints(points, fit) != FitStatus::Fitted)
            state.SkipWithError("cone fit failed");
        passes = fit.passes;
        benchmark::DoNotOptimize(fit);
    }
    Finish(state, passes);
}

} // namespace

#define FIT_SIZES RangeMultiplier(10)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_PlaneFit)->FIT_SIZES;
BENCHMARK(BM_SphereFit)->FIT_SIZES;
BENCHMARK(BM_CircleFit)->FIT_SIZES;
BENCHMARK(BM_QualifyCircleFit)->FIT_SIZES;
BENCHMARK(BM_LineFit2D)->FIT_SIZES;
BENCHMARK(BM_CylinderFit)->FIT_SIZES;
BENCHMARK(BM_ConeFit)->FIT_SIZES;

BENCHMARK_MAIN();
