#include "geometry/fit/circle_fit.h"

#include "geometry/fit/fit_internal.h"

#include <cmath>

namespace {

constexpr int kMaxPasses = 300;
// A step this small beside the circle's size changes nothing that doubles can show.
constexpr double kNegligibleStep = 1e-12;

struct Plane {
    PlaneCode code;
    int u; // coordinate index of the first in-plane axis
    int v; // of the second
};

Plane ChoosePlane(double sx, double sy, double sz)
{
    if (sx > sz && sy > sz)
        return {PlaneCode::XY, 0, 1};
    if (sx > sy && sz > sy)
        return {PlaneCode::ZX, 0, 2};
    if (sy > sx && sz > sx)
        return {PlaneCode::YZ, 2, 1};
    // Equal smallest spreads: the normal goes to Z, then Y, then X.
    if (sz <= sx && sz <= sy)
        return {PlaneCode::XY, 0, 1};
    if (sy <= sx)
        return {PlaneCode::ZX, 0, 2};
    return {PlaneCode::YZ, 2, 1};
}

using Pair = double __attribute__((vector_size(16)));

// A coordinate of the point by an index fixed at compile time: no select per point.
template <int I>
double Coordinate(const Vec3& p)
{
    if constexpr (I == 0)
        return p.x;
    else if constexpr (I == 1)
        return p.y;
    else
        return p.z;
}

// The fit in the plane of axes U and V, centroid (cu, cv).
template <int U, int V>
FitStatus FitInPlane(std::span<const Vec3> points, double cu, double cv, PlaneCode code, CircleFitResult& result)
{
    const double count = static_cast<double>(points.size());
    // Algebraic start about the centroid: 2u a + 2v b + e = u^2 + v^2.
    double suu = 0.0, suv = 0.0, svv = 0.0, suq = 0.0, svq = 0.0, sq = 0.0;
    for (const Vec3& p : points) {
        const double u = Coordinate<U>(p) - cu;
        const double v = Coordinate<V>(p) - cv;
        const double q = u * u + v * v;
        suu += u * u;
        suv += u * v;
        svv += v * v;
        suq += u * q;
        svq += v * q;
        sq += q;
    }
    // With the sums of u and v zero, e decouples: N e = S q.
    double m[4] = {4.0 * suu, 4.0 * suv, 4.0 * suv, 4.0 * svv};
    double rhs[2] = {2.0 * suq, 2.0 * svq};
    if (!fitinternal::SolveSmall(m, rhs, 2))
        return FitStatus::NotConverged;
    double a = rhs[0];
    double b = rhs[1];
    const double e = sq / count;
    double radius = std::sqrt(e + a * a + b * b);

    // Gauss-Newton on d_i - R, the normal equations gathered in one pass.
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        // The in-plane pair (u, v) in the two lanes of a register: each lane sees the
        // multiplications and additions of its sum alone, in the same order.
        const Pair at{cu + a, cv + b};
        Pair jtrUV{};       // (ru r, rv r)
        Pair byRu{};        // (ru ru, rv ru)
        Pair byRv{};        // (ru rv, rv rv)
        Pair negatedRow{};  // (-ru, -rv)
        double sumR = 0.0;
        for (const Vec3& p : points) {
            const Pair d = Pair{Coordinate<U>(p), Coordinate<V>(p)} - at;
            const Pair squares = d * d;
            const double distance = std::sqrt(squares[0] + squares[1]);
            if (!(distance > 0.0))
                return FitStatus::NotConverged;
            const double inverse = 1.0 / distance;
            // The row is (ru, rv, -1), and ru^2 + rv^2 = 1.
            const Pair row = -d * inverse;
            const double r = radius - distance;
            jtrUV += row * r;
            sumR -= r;
            byRu += row * row[0];
            byRv += row * row[1];
            negatedRow -= row;
        }
        double jtj[3][3] = {};
        double jtr[3] = {jtrUV[0], jtrUV[1], sumR};
        jtj[0][0] = byRu[0];
        jtj[0][1] = byRu[1];
        jtj[0][2] = negatedRow[0];
        jtj[1][1] = byRv[1];
        jtj[1][2] = negatedRow[1];
        jtj[2][2] = count;
        double g[9] = {jtj[0][0], jtj[0][1], jtj[0][2], jtj[0][1], jtj[1][1], jtj[1][2], jtj[0][2], jtj[1][2], jtj[2][2]};
        if (!fitinternal::SolveSmall(g, jtr, 3))
            return FitStatus::NotConverged;
        a += jtr[0];
        b += jtr[1];
        radius += jtr[2];
        const double step = std::sqrt(jtr[0] * jtr[0] + jtr[1] * jtr[1] + jtr[2] * jtr[2]);
        if (!std::isfinite(step))
            return FitStatus::NotConverged;
        if (step <= kNegligibleStep * (1.0 + std::fabs(radius))) {
            result.planeCode = code;
            result.centre = {};
            result.centre[U] = cu + a;
            result.centre[V] = cv + b;
            result.radius = radius;
            result.passes = pass;
            return FitStatus::Fitted;
        }
    }
    return FitStatus::NotConverged;
}

} // namespace

FitStatus FitCirclePoints(std::span<const Vec3> points, CircleFitResult& result)
{
    if (points.size() <= 2)
        return FitStatus::TooFewPoints;
    // The centroid and the spread along each axis in one pass, as sums about a point near the
    // centroid.
    const Vec3 r = fitinternal::NearCentroid(points);
    Vec3 sum;
    Vec3 squares;
    for (const Vec3& p : points) {
        const Vec3 d = p - r;
        sum += d;
        squares += Vec3{d.x * d.x, d.y * d.y, d.z * d.z};
    }
    const Vec3 mean = sum / static_cast<double>(points.size());
    const Vec3 c = r + mean;
    const Plane plane = ChoosePlane(squares.x - sum.x * mean.x, squares.y - sum.y * mean.y, squares.z - sum.z * mean.z);
    switch (plane.code) {
    case PlaneCode::ZX:
        return FitInPlane<0, 2>(points, c[0], c[2], plane.code, result);
    case PlaneCode::YZ:
        return FitInPlane<2, 1>(points, c[2], c[1], plane.code, result);
    default:
        return FitInPlane<0, 1>(points, c[0], c[1], plane.code, result);
    }
}
