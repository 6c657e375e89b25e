// Each fit on 1,000, 100,000 and 1,000,000 points, one thread. Points lie on the shape
// with 0.0001 in of seeded noise, away from the origin and turned off the axes; items
// per second give the time per point, the "passes" counter the iterations a fit ran.
// Beside the plane, cylinder and cone fits runs their anchor on the same points: for the
// plane one pass summing the points and their products, for the cylinder and cone the same
// Gauss-Newton fit written with Eigen (centred copy, residuals and Jacobian as arrays in
// blocks of rows, the normal equations by Eigen's products, the bordered system by its LU),
// running as many evaluations as the project's fit.
#include "geometry/fit/circle_fit.h"
#include "geometry/fit/cone_fit.h"
#include "geometry/fit/cylinder_fit.h"
#include "geometry/fit/line_fit_2d.h"
#include "geometry/fit/plane_fit.h"
#include "geometry/fit/qualify_fit.h"
#include "geometry/fit/sphere_fit.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <algorithm>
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

// The project's fit once, for the evaluations the anchor is to run.
template <typename Result, typename Fit>
int PassesOf(const std::vector<Vec3>& points, Fit fit)
{
    Result result;
    if (fit(points, result) != FitStatus::Fitted)
        return -1;
    return result.passes;
}

using PointRows = Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>>;

PointRows AsRows(const std::vector<Vec3>& points)
{
    static_assert(sizeof(Vec3) == 3 * sizeof(double));
    return PointRows(&points[0].x, static_cast<Eigen::Index>(points.size()), 3);
}

// Gauss-Newton on the bordered normal equations with Eigen: parameters a (3), x0 (3), R
// (and the slope k for the cone), constraints x0 . a = 0 and a . a = 1. The Jacobian is
// made and multiplied in blocks of rows that stay in the cache.
template <bool Cone>
Eigen::VectorXd EigenAxisFit(const std::vector<Vec3>& input, const Eigen::VectorXd& start, int passes)
{
    constexpr int n = Cone ? 8 : 7;
    constexpr Eigen::Index kBlock = 2048;
    const PointRows rows = AsRows(input);
    const Eigen::RowVector3d mean = rows.colwise().mean();
    const Eigen::MatrixX3d x = rows.rowwise() - mean;
    const Eigen::Index count = x.rows();
    Eigen::VectorXd p = start;
    Eigen::Matrix<double, Eigen::Dynamic, n> jacobian(kBlock, n);
    Eigen::VectorXd residual(kBlock);
    for (int pass = 0; pass <= passes; ++pass) {
        const Eigen::Vector3d a = p.head<3>().normalized();
        const Eigen::Vector3d x0 = p.segment<3>(3) - a.dot(p.segment<3>(3)) * a;
        p.head<3>() = a;
        p.segment<3>(3) = x0;
        const double k = Cone ? p[7] : 0.0;
        Eigen::Matrix<double, n, n> jtj = Eigen::Matrix<double, n, n>::Zero();
        Eigen::Matrix<double, n, 1> jtr = Eigen::Matrix<double, n, 1>::Zero();
        for (Eigen::Index first = 0; first < count; first += kBlock) {
            const Eigen::Index size = std::min(kBlock, count - first);
            const Eigen::MatrixX3d v = x.middleRows(first, size).rowwise() - x0.transpose();
            const Eigen::VectorXd t = v * a;
            const Eigen::ArrayXd rho = (v - t * a.transpose()).rowwise().norm().array();
            const Eigen::ArrayXd tr = t.array() / rho;
            auto j = jacobian.topRows(size);
            auto r = residual.head(size);
            r = rho - p[6] - k * t.array();
            for (int i = 0; i < 3; ++i) {
                j.col(i) = (-tr - k) * v.col(i).array();
                j.col(3 + i) = -v.col(i).array() / rho + (tr + k) * a[i];
            }
            j.col(6).setConstant(-1.0);
            if constexpr (Cone)
                j.col(7) = -t;
            jtj.noalias() += j.transpose() * j;
            jtr.noalias() += j.transpose() * r;
        }
        if (pass == passes)
            break;
        Eigen::Matrix<double, n + 2, n + 2> bordered = Eigen::Matrix<double, n + 2, n + 2>::Zero();
        bordered.template topLeftCorner<n, n>() = jtj;
        Eigen::Matrix<double, n + 2, 1> rhs;
        rhs.template head<n>() = jtr;
        Eigen::Matrix<double, 2, n> c = Eigen::Matrix<double, 2, n>::Zero();
        c.template block<1, 3>(0, 0) = x0.transpose();
        c.template block<1, 3>(0, 3) = a.transpose();
        c.template block<1, 3>(1, 0) = 2.0 * a.transpose();
        bordered.template bottomLeftCorner<2, n>() = c;
        bordered.template topRightCorner<n, 2>() = c.transpose();
        rhs.template tail<2>() << x0.dot(a), a.dot(a) - 1.0;
        p -= bordered.partialPivLu().solve(rhs).template head<n>();
    }
    return p;
}

void BM_AnchorPlaneOnePassSum(benchmark::State& state)
{
    const auto& points = Points(Shape::Plane, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        double s[3] = {};
        double ss[6] = {};
        for (const Vec3& p : points) {
            s[0] += p.x;
            s[1] += p.y;
            s[2] += p.z;
            ss[0] += p.x * p.x;
            ss[1] += p.x * p.y;
            ss[2] += p.x * p.z;
            ss[3] += p.y * p.y;
            ss[4] += p.y * p.z;
            ss[5] += p.z * p.z;
        }
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(ss);
    }
    Finish(state, 1);
}

template <bool Cone>
void AnchorAxisFit(benchmark::State& state)
{
    const auto& points = Points(Cone ? Shape::Cone : Shape::Cylinder, static_cast<size_t>(state.range(0)));
    const int passes = Cone ? PassesOf<ConeFitResult>(points, FitConePoints)
                            : PassesOf<CylinderFitResult>(points, FitCylinderPoints);
    if (passes < 0) {
        state.SkipWithError("the project's fit failed");
        return;
    }
    // Started near the shape as the project's start sections put it: the frame's w axis
    // through the centroid region, the nominal radius (and slope).
    const Frame frame = MakeFrame();
    Eigen::VectorXd start(Cone ? 8 : 7);
    start << frame.w[0] + 1e-3, frame.w[1], frame.w[2], 0.0, 0.0, 0.0, Cone ? 1.0 : 0.5;
    if (Cone)
        start[7] = 0.5;
    for (auto _ : state) {
        const Eigen::VectorXd p = EigenAxisFit<Cone>(points, start, passes);
        benchmark::DoNotOptimize(p.data());
    }
    Finish(state, passes);
}

void BM_AnchorCylinderFitEigen(benchmark::State& state)
{
    AnchorAxisFit<false>(state);
}

void BM_AnchorConeFitEigen(benchmark::State& state)
{
    AnchorAxisFit<true>(state);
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
BENCHMARK(BM_AnchorPlaneOnePassSum)->FIT_SIZES;
BENCHMARK(BM_AnchorCylinderFitEigen)->FIT_SIZES;
BENCHMARK(BM_AnchorConeFitEigen)->FIT_SIZES;

BENCHMARK_MAIN();
