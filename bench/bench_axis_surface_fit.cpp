// The cylinder and cone solver on 1,000 and 200,000 points of two sets: a cone patch of a
// 20 degree arc with 1e-2 in of noise (a long flat valley in the sum of squares) and a whole
// cylinder with 1e-4 in of noise. Beside it runs its anchor: a plain Levenberg-Marquardt in
// double on the same residuals (Madsen, Nielsen and Tingleff's damping update), its normal
// equations accumulated point by point and solved directly by Cholesky. Counters: the
// passes over the points of each, whether the solver fitted, and the largest difference of
// the two answers (axis point off the other's axis, axis angle, radius there, slope).
#include "geometry/fit/axis_surface_fit.h"
#include "geometry/fit/fit_status.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <vector>

namespace {

enum class Set { ConeArc, Cylinder };

struct Frame {
    Vec3 origin{10.0, -5.0, 2.5};
    Vec3 u, v, w;
};

Frame MakeFrame()
{
    Frame f;
    const double a = 0.3, b = -0.2;
    f.u = {std::cos(b), 0.0, -std::sin(b)};
    f.v = {std::sin(a) * std::sin(b), std::cos(a), std::sin(a) * std::cos(b)};
    f.w = {std::cos(a) * std::sin(b), -std::sin(a), std::cos(a) * std::cos(b)};
    return f;
}

constexpr double kRadius = 1.0;
constexpr double kLength = 2.0;

double SlopeOf(Set set)
{
    return set == Set::ConeArc ? 0.3 : 0.0;
}

const std::vector<Vec3>& Points(Set set, std::size_t count)
{
    static std::map<std::pair<Set, std::size_t>, std::vector<Vec3>> cache;
    std::vector<Vec3>& points = cache[{set, count}];
    if (!points.empty())
        return points;
    const Frame f = MakeFrame();
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double arc = set == Set::ConeArc ? 20.0 * std::numbers::pi / 180.0 : 2.0 * std::numbers::pi;
    const double noise = set == Set::ConeArc ? 1e-2 : 1e-4;
    for (std::size_t i = 0; i < count; ++i) {
        const double theta = unit(engine) * arc;
        const double z = unit(engine) * kLength;
        const double rho = kRadius + SlopeOf(set) * z + noise * (2.0 * unit(engine) - 1.0);
        points.push_back(f.origin + rho * std::cos(theta) * f.u + rho * std::sin(theta) * f.v + z * f.w);
    }
    return points;
}

// Both start here: a hundredth of the radius off the axis, tilted by 0.01 rad, 1 % large.
AxisSurface Start(Set set)
{
    const Frame f = MakeFrame();
    AxisSurface s;
    s.point = f.origin + 0.01 * f.u - 0.01 * f.v;
    const Vec3 tilted = f.w + 0.01 * f.u;
    s.axis = tilted / Norm(tilted);
    s.radius = 1.01 * kRadius;
    s.slope = SlopeOf(set);
    return s;
}

struct Answer {
    AxisSurface surface;
    int passes = 0;
    bool fitted = false;
};

Answer Project(Set set, const std::vector<Vec3>& points)
{
    Answer a;
    a.surface = Start(set);
    a.fitted = SolveAxisSurface(points, set == Set::ConeArc, kLength, a.surface, a.passes) == FitStatus::Fitted;
    return a;
}

// The anchor's unknowns: the axis point o + a u + b v, the direction w + c u + e v
// normalised, about the start's frame; the radius at o and the slope.
namespace plainlm {

struct Frame3 {
    Vec3 o, u, v, w;
};

struct Pass {
    double normal[6][6];
    double gradient[6];
    double squares;
};

void Accumulate(const std::vector<Vec3>& points, const Frame3& f, const double* x, int n, Pass& out)
{
    const Vec3 o = f.o + x[0] * f.u + x[1] * f.v;
    const Vec3 g = f.w + x[2] * f.u + x[3] * f.v;
    const double norm = Norm(g);
    const Vec3 d = g / norm;
    const Vec3 dc = (f.u - Dot(d, f.u) * d) / norm;
    const Vec3 de = (f.v - Dot(d, f.v) * d) / norm;
    const double k = n == 6 ? x[5] : 0.0;
    const double du = Dot(d, f.u), dv = Dot(d, f.v);
    out = {};
    for (const Vec3& p : points) {
        const Vec3 m = p - o;
        const double t = Dot(m, d);
        const double rho = std::sqrt(std::max(Dot(m, m) - t * t, 0.0));
        const Vec3 radial = (m - t * d) / rho;
        const Vec3 byDirection = (-t / rho - k) * m;
        const double row[6] = {-Dot(radial, f.u) + k * du, -Dot(radial, f.v) + k * dv, Dot(byDirection, dc),
                               Dot(byDirection, de), -1.0, -t};
        const double residual = rho - x[4] - k * t;
        out.squares += residual * residual;
        for (int i = 0; i < n; ++i) {
            out.gradient[i] += row[i] * residual;
            for (int j = i; j < n; ++j)
                out.normal[i][j] += row[i] * row[j];
        }
    }
}

bool Cholesky(double (*a)[6], const double* b, int n, double* x)
{
    double l[6][6] = {};
    for (int j = 0; j < n; ++j) {
        double d = a[j][j];
        for (int k = 0; k < j; ++k)
            d -= l[j][k] * l[j][k];
        if (!(d > 0.0))
            return false;
        l[j][j] = std::sqrt(d);
        for (int i = j + 1; i < n; ++i) {
            double s = a[j][i];
            for (int k = 0; k < j; ++k)
                s -= l[i][k] * l[j][k];
            l[i][j] = s / l[j][j];
        }
    }
    for (int i = 0; i < n; ++i) {
        double s = b[i];
        for (int k = 0; k < i; ++k)
            s -= l[i][k] * x[k];
        x[i] = s / l[i][i];
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = x[i];
        for (int k = i + 1; k < n; ++k)
            s -= l[k][i] * x[k];
        x[i] = s / l[i][i];
    }
    return true;
}

// Levenberg-Marquardt as Madsen, Nielsen and Tingleff give it: mu from 1e-3 of the largest
// diagonal entry, a step taken when it lowers the sum of squares, stopped when the step is
// below 1e-12 of the unknowns or the gradient vanishes, at most 1000 passes.
Answer Fit(Set set, const std::vector<Vec3>& points)
{
    const AxisSurface start = Start(set);
    Frame3 f{start.point, {}, {}, start.axis};
    const Vec3 seed = std::fabs(f.w.x) < 0.6 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    f.u = seed - Dot(seed, f.w) * f.w;
    f.u /= Norm(f.u);
    f.v = Cross(f.w, f.u);
    const int n = set == Set::ConeArc ? 6 : 5;
    double x[6] = {0, 0, 0, 0, start.radius, start.slope};
    Pass here;
    Accumulate(points, f, x, n, here);
    Answer out;
    out.passes = 1;
    double largest = 0.0;
    for (int i = 0; i < n; ++i)
        largest = std::max(largest, here.normal[i][i]);
    double mu = 1e-3 * largest, nu = 2.0;
    while (out.passes < 1000) {
        double a[6][6];
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j)
                a[i][j] = here.normal[i][j] + (i == j ? mu : 0.0);
        double h[6] = {};
        if (!Cholesky(a, here.gradient, n, h))
            break;
        double size = 0.0, scale = 0.0;
        for (int i = 0; i < n; ++i) {
            size += h[i] * h[i];
            scale += x[i] * x[i];
        }
        if (std::sqrt(size) <= 1e-12 * (std::sqrt(scale) + 1e-12))
            break;
        double tried[6];
        for (int i = 0; i < n; ++i)
            tried[i] = x[i] - h[i];
        Pass there;
        Accumulate(points, f, tried, n, there);
        ++out.passes;
        double predicted = 0.0;
        for (int i = 0; i < n; ++i)
            predicted += h[i] * (mu * h[i] + here.gradient[i]);
        const double gain = (here.squares - there.squares) / predicted;
        if (gain > 0.0) {
            std::copy(tried, tried + n, x);
            here = there;
            mu *= std::max(1.0 / 3.0, 1.0 - std::pow(2.0 * gain - 1.0, 3));
            nu = 2.0;
        } else {
            mu *= nu;
            nu *= 2.0;
        }
    }
    const Vec3 g = f.w + x[2] * f.u + x[3] * f.v;
    out.surface.point = f.o + x[0] * f.u + x[1] * f.v;
    out.surface.axis = g / Norm(g);
    out.surface.radius = x[4];
    out.surface.slope = n == 6 ? x[5] : 0.0;
    out.fitted = out.passes < 1000;
    return out;
}

} // namespace plainlm

double Difference(const AxisSurface& a, const AxisSurface& b)
{
    const double t = Dot(a.point - b.point, b.axis);
    const double off = Norm(a.point - b.point - t * b.axis);
    const double angle = std::acos(std::min(1.0, std::fabs(Dot(a.axis, b.axis))));
    return std::max({off, angle, std::fabs(a.radius - (b.radius + b.slope * t)), std::fabs(a.slope - b.slope)});
}

void Fit(benchmark::State& state, Set set, bool anchor)
{
    const std::vector<Vec3>& points = Points(set, static_cast<std::size_t>(state.range(0)));
    Answer answer;
    for (auto _ : state) {
        answer = anchor ? plainlm::Fit(set, points) : Project(set, points);
        benchmark::DoNotOptimize(answer);
    }
    const Answer other = anchor ? Project(set, points) : plainlm::Fit(set, points);
    state.counters["passes"] = answer.passes;
    state.counters["fitted"] = answer.fitted ? 1.0 : 0.0;
    state.counters["difference"] = Difference(answer.surface, other.surface);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

#define SIZES Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond)
BENCHMARK_CAPTURE(Fit, ConeArc, Set::ConeArc, false)->SIZES;
BENCHMARK_CAPTURE(Fit, ConeArcAnchor, Set::ConeArc, true)->SIZES;
BENCHMARK_CAPTURE(Fit, Cylinder, Set::Cylinder, false)->SIZES;
BENCHMARK_CAPTURE(Fit, CylinderAnchor, Set::Cylinder, true)->SIZES;

} // namespace

BENCHMARK_MAIN();
