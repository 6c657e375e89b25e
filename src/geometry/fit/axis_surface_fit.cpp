// Levenberg-Marquardt on the axis frame's normal equations (Marquardt 1963; the damping
// update of Madsen, Nielsen and Tingleff 2004), with Deuflhard's natural monotonicity test
// where the sum of squares can no longer tell a better step from a worse one.
#include "geometry/fit/axis_surface_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Named apart from the other fits' helpers, which share a compilation unit with these.
namespace axisframe {
namespace {

constexpr int kMaxPasses = 1000;
constexpr std::size_t kSample = 1024;
constexpr std::size_t kBlock = 256; // points; even, so that no pair straddles two blocks
// Marquardt's lambda, a share of the normal equations' diagonal: its value at the first
// step that fails, and the value below which the step is Gauss-Newton's again.
constexpr double kFirstDamping = 1e-3;
constexpr double kLeastDamping = 1e-12;
// A fall of the sum of squares the linear model puts below this share of the sum is lost
// in the sum's rounding (1000 points and more, each with a relative error of 1e-16).
constexpr double kResolution = 1e-12;

// Unknowns: the axis shift along u and v, its tilt towards u and v, the radius and the
// slope; the normal equations as their upper triangle by rows.
constexpr int kMaxUnknowns = 6;
constexpr int kPacked = kMaxUnknowns * (kMaxUnknowns + 1) / 2;

struct Sums {
    double normal[kPacked];
    double rhs[kMaxUnknowns];
    double squares;
};

// u, v: with the unit axis w a right-handed frame. u starts from the machine axis furthest
// from w.
void FrameOf(const Vec3& w, Vec3& u, Vec3& v)
{
    const double ax = std::fabs(w.x), ay = std::fabs(w.y), az = std::fabs(w.z);
    const Vec3 seed = ax <= ay && ax <= az ? Vec3{1, 0, 0} : (ay <= az ? Vec3{0, 1, 0} : Vec3{0, 0, 1});
    u = seed - Dot(seed, w) * w;
    u /= Norm(u);
    v = Cross(w, u);
}

// Two points at a time, one in each lane (GCC and Clang vector extensions): the even
// points' sums in one lane, the odd points' in the other, added at the end.
using Pair = double __attribute__((vector_size(16)));

// The frame coordinates x, y, z of two points relative to o.
struct PairInFrame {
    Pair x, y, z;
};

inline PairInFrame InFrame(const Vec3& p0, const Vec3& p1, const Vec3& o, const Vec3& u, const Vec3& v, const Vec3& w)
{
    const Pair dx = Pair{p0.x, p1.x} - o.x;
    const Pair dy = Pair{p0.y, p1.y} - o.y;
    const Pair dz = Pair{p0.z, p1.z} - o.z;
    return {dx * u.x + dy * u.y + dz * u.z, dx * v.x + dy * v.y + dz * v.z, dx * w.x + dy * w.y + dz * w.z};
}

// One pass over the points at the surface s: the normal equations of the step and the
// sum of squared residuals. False for a point on the axis.
template <bool Cone>
bool Accumulate(std::span<const Vec3> points, const AxisSurface& s, const Vec3& u, const Vec3& v, Sums& sums)
{
    constexpr int n = Cone ? 6 : 5;
    constexpr int packed = n * (n + 1) / 2;
    // Places in the packed triangle: (4, 4), the radius's own, and (1, 2), the twin of (0, 3).
    constexpr int kCountEntry = n + (n - 1) + (n - 2) + (n - 3);
    constexpr int kTwinEntry = n + 1;
    constexpr int kTwinOf = 3;
    Pair normal[packed] = {};
    Pair rhs[n] = {};
    Pair squares = {};
    const Vec3 o = s.point;
    const Vec3 w = s.axis;
    const double radius = s.radius;
    const double slope = s.slope;
    const std::size_t count = points.size();
    // Sums by blocks, added up at each block's end: the rounding of a long running sum would
    // otherwise outweigh the gradient near the fit of many points. An odd last point goes in
    // both lanes, the second weighed 0.
    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t end = std::min(count, start + kBlock);
        Pair blockNormal[packed] = {};
        Pair blockRhs[n] = {};
        Pair blockSquares = {};
        for (std::size_t k = start; k < end; k += 2) {
            const bool single = k + 1 == count;
            const PairInFrame f = InFrame(points[k], points[single ? k : k + 1], o, u, v, w);
            const Pair r2 = f.x * f.x + f.y * f.y;
            const Pair rho = {std::sqrt(r2[0]), std::sqrt(r2[1])};
            if (!(rho[0] > 0.0 && rho[1] > 0.0))
                return false;
            const Pair weight = {1.0, single ? 0.0 : 1.0};
            const Pair inverse = weight / rho;
            const Pair nx = f.x * inverse;
            const Pair ny = f.y * inverse;
            // The residual falls by this row times the step.
            Pair row[n];
            row[0] = nx;
            row[1] = ny;
            row[2] = f.z * nx;
            row[3] = f.z * ny;
            row[4] = weight;
            Pair residual = rho - radius;
            if constexpr (Cone) {
                // A tilt also moves the point along the axis, where the radius changes.
                row[2] += slope * (weight * f.x);
                row[3] += slope * (weight * f.y);
                row[5] = weight * f.z;
                residual -= slope * f.z;
            }
            blockSquares += weight * residual * residual;
            int at = 0;
#pragma GCC unroll 6
            for (int i = 0; i < n; ++i) {
                blockRhs[i] += row[i] * residual;
#pragma GCC unroll 6
                for (int j = i; j < n; ++j, ++at) {
                    // The radius's entries are the other entries alone, each holding the weight
                    // already, and the count; the shift along u by the tilt towards v is the
                    // shift along v by the tilt towards u, taken once.
                    if (at == kCountEntry || at == kTwinEntry)
                        continue;
                    blockNormal[at] += i == 4 ? row[j] : (j == 4 ? row[i] : row[i] * row[j]);
                }
            }
        }
        for (int i = 0; i < packed; ++i)
            normal[i] += blockNormal[i];
        for (int i = 0; i < n; ++i)
            rhs[i] += blockRhs[i];
        squares += blockSquares;
    }
    normal[kTwinEntry] = normal[kTwinOf];
    normal[kCountEntry] = Pair{0.0, static_cast<double>(count)};
    for (int i = 0; i < packed; ++i)
        sums.normal[i] = normal[i][0] + normal[i][1];
    for (int i = 0; i < n; ++i)
        sums.rhs[i] = rhs[i][0] + rhs[i][1];
    sums.squares = squares[0] + squares[1];
    return true;
}

bool Accumulate(bool cone, std::span<const Vec3> points, const AxisSurface& s, Sums& sums)
{
    Vec3 u, v;
    FrameOf(s.axis, u, v);
    return cone ? Accumulate<true>(points, s, u, v, sums) : Accumulate<false>(points, s, u, v, sums);
}

// Solves the packed symmetric system by Cholesky into step; false when it is not positive
// definite to working precision.
bool SolveNormal(const Sums& sums, int n, double* step)
{
    double l[kMaxUnknowns][kMaxUnknowns] = {};
    for (int i = 0, at = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            l[j][i] = sums.normal[at++];
    for (int j = 0; j < n; ++j) {
        const double diagonal = l[j][j];
        double d = diagonal;
        for (int k = 0; k < j; ++k)
            d -= l[j][k] * l[j][k];
        if (!(d > 1e-14 * diagonal))
            return false;
        l[j][j] = std::sqrt(d);
        for (int i = j + 1; i < n; ++i) {
            double sum = l[i][j];
            for (int k = 0; k < j; ++k)
                sum -= l[i][k] * l[j][k];
            l[i][j] = sum / l[j][j];
        }
    }
    for (int i = 0; i < n; ++i) {
        double sum = sums.rhs[i];
        for (int k = 0; k < i; ++k)
            sum -= l[i][k] * step[k];
        step[i] = sum / l[i][i];
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = step[i];
        for (int k = i + 1; k < n; ++k)
            sum -= l[k][i] * step[k];
        step[i] = sum / l[i][i];
    }
    return true;
}

// The surface moved by a fraction of the step: the axis shifted and tilted in its frame.
AxisSurface Moved(const AxisSurface& s, const double* step, double fraction, bool cone)
{
    Vec3 u, v;
    FrameOf(s.axis, u, v);
    AxisSurface out = s;
    out.point = s.point + fraction * (step[0] * u + step[1] * v);
    const Vec3 axis = s.axis + fraction * (step[2] * u + step[3] * v);
    out.axis = axis / Norm(axis);
    out.radius = s.radius + fraction * step[4];
    if (cone)
        out.slope = s.slope + fraction * step[5];
    return out;
}

// The size of a step as a movement of the surface: shifts and radius as they are, the
// turns over the extent.
double StepSize(const double* step, bool cone, double extent)
{
    const double turn = step[2] * step[2] + step[3] * step[3] + (cone ? step[5] * step[5] : 0.0);
    return std::sqrt(step[0] * step[0] + step[1] * step[1] + step[4] * step[4] + turn * extent * extent);
}

// The fall of the sum of squares the linear model gives for the damped step h:
// |r|^2 - |r - J h|^2 = h.b + lambda h.D h, D the diagonal of the normal equations.
double Predicted(const Sums& sums, const double* h, double damping, int n)
{
    double predicted = 0.0;
    for (int i = 0, at = 0; i < n; at += n - i, ++i)
        predicted += h[i] * (sums.rhs[i] + damping * sums.normal[at] * h[i]);
    return predicted;
}

} // namespace
} // namespace axisframe

FitStatus SolveAxisSurface(std::span<const Vec3> points, bool cone, double extent, AxisSurface& surface, int& passes)
{
    passes = 0;
    const int n = cone ? 6 : 5;
    // Many points: the fit of a sample spread over them starts the fit of all, within the
    // noise of the sample from its answer, and saves it a pass or more.
    const std::size_t count = points.size();
    if (count >= 16 * axisframe::kSample) {
        std::vector<Vec3> sample(axisframe::kSample);
        for (std::size_t i = 0; i < axisframe::kSample; ++i)
            sample[i] = points[i * count / axisframe::kSample];
        AxisSurface start = surface;
        int samplePasses = 0;
        if (SolveAxisSurface(sample, cone, extent, start, samplePasses) == FitStatus::Fitted)
            surface = start;
    }
    axisframe::Sums sums{};
    if (!axisframe::Accumulate(cone, points, surface, sums))
        return FitStatus::Degenerate;
    passes = 1;
    double before = 0.0;  // the Gauss-Newton step before this one; 0 after a damped one
    double damping = 0.0; // 0 until a step fails: the start is usually close
    double raise = 2.0;   // the factor of the next failure, doubled at each

    for (;;) {
        double step[axisframe::kMaxUnknowns] = {};
        if (!axisframe::SolveNormal(sums, n, step))
            return FitStatus::Degenerate;
        const Vec3& o = surface.point;
        const double digits =
            1e-12 * (std::max({std::fabs(o.x), std::fabs(o.y), std::fabs(o.z)}) + extent + std::fabs(surface.radius));
        const double moved = axisframe::StepSize(step, cone, extent);
        // Done when the step is below the coordinates' digits, or when it leaves less than
        // that to go: the steps shrink by the ratio of the last two, so the next would
        // move the surface by about moved^2 / before.
        if (moved <= digits || (moved < 0.5 * before && moved * moved <= digits * before)) {
            surface = axisframe::Moved(surface, step, 1.0, cone);
            return FitStatus::Fitted;
        }
        axisframe::Sums next{};
        AxisSurface tried;
        // The damped step (Gauss-Newton's while undamped), damped more while it does not
        // lower the sum of squares; when no step the coordinates can hold lowers it, the
        // surface is the fit.
        double damped[axisframe::kMaxUnknowns] = {};
        bool resolved = true; // the step lowered the sum of squares
        for (;;) {
            std::copy(step, step + n, damped);
            if (damping > 0.0) {
                axisframe::Sums system = sums;
                for (int i = 0, at = 0; i < n; at += n - i, ++i)
                    system.normal[at] *= 1.0 + damping;
                if (!axisframe::SolveNormal(system, n, damped))
                    return FitStatus::Degenerate;
            }
            if (axisframe::StepSize(damped, cone, extent) <= digits)
                return FitStatus::Fitted;
            if (passes >= axisframe::kMaxPasses)
                return FitStatus::NotConverged;
            tried = axisframe::Moved(surface, damped, 1.0, cone);
            ++passes;
            if (!axisframe::Accumulate(cone, points, tried, next))
                return FitStatus::Degenerate;
            if (next.squares < sums.squares)
                break;
            // Near the fit the sum of squares changes by less than its own rounding: there
            // the step is judged by the natural monotonicity test instead, the Gauss-Newton
            // step left at its end being shorter than the one at its start.
            if (axisframe::Predicted(sums, damped, damping, n) <= axisframe::kResolution * sums.squares) {
                double left[axisframe::kMaxUnknowns] = {};
                if (axisframe::SolveNormal(next, n, left) && axisframe::StepSize(left, cone, extent) < moved) {
                    resolved = false;
                    break;
                }
            }
            damping = damping > 0.0 ? damping * raise : axisframe::kFirstDamping;
            raise *= 2.0;
        }
        if (!std::isfinite(next.squares))
            return FitStatus::NotConverged;
        raise = 2.0;
        if (damping > 0.0) {
            // Nielsen's update from the gain ratio, the fall against the model's; a third,
            // as for a step that met the model, where the fall was not resolved.
            const double gain = resolved ? (sums.squares - next.squares) / axisframe::Predicted(sums, damped, damping, n)
                                         : 1.0;
            const double cube = (2.0 * gain - 1.0) * (2.0 * gain - 1.0) * (2.0 * gain - 1.0);
            damping *= std::max(1.0 / 3.0, 1.0 - cube);
            if (damping < axisframe::kLeastDamping)
                damping = 0.0;
        }
        before = damping == 0.0 ? moved : 0.0;
        surface = tried;
        sums = next;
    }
}
