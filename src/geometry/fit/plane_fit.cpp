#include "geometry/fit/plane_fit.h"

#include "geometry/fit/fit_internal.h"

#include <algorithm>
#include <limits>

namespace {

// Two points at a time, one in each lane: the sums over a million points are chains of
// dependent adds, and two lanes halve them on any x86-64 (GCC and Clang vector extensions).
using Pair = double __attribute__((vector_size(16)));

Pair Both(double v)
{
    return Pair{v, v};
}

} // namespace

FitStatus FitPlanePoints(std::span<const Vec3> points, PlaneFitResult& result)
{
    if (points.empty())
        return FitStatus::TooFewPoints;
    const std::size_t count = points.size();
    const double n = static_cast<double>(count);

    // One pass for the centroid and the scatter, as sums about the reference point.
    const Vec3 r = fitinternal::NearCentroid(points);
    const Pair rx = Both(r.x), ry = Both(r.y), rz = Both(r.z);
    Pair sx{}, sy{}, sz{}, sxx{}, sxy{}, sxz{}, syy{}, syz{}, szz{};
    for (std::size_t i = 0; i < count; i += 2) {
        const Vec3& a = points[i];
        const Vec3& b = i + 1 < count ? points[i + 1] : r; // a lone last point: the second lane adds zeros
        const Pair dx = Pair{a.x, b.x} - rx;
        const Pair dy = Pair{a.y, b.y} - ry;
        const Pair dz = Pair{a.z, b.z} - rz;
        sx += dx;
        sy += dy;
        sz += dz;
        sxx += dx * dx;
        sxy += dx * dy;
        sxz += dx * dz;
        syy += dy * dy;
        syz += dy * dz;
        szz += dz * dz;
    }
    const Vec3 sum{sx[0] + sx[1], sy[0] + sy[1], sz[0] + sz[1]};
    const Vec3 mean = sum / n;
    const Vec3 c = r + mean;
    double scatter[3][3];
    scatter[0][0] = sxx[0] + sxx[1] - sum.x * mean.x;
    scatter[0][1] = scatter[1][0] = sxy[0] + sxy[1] - sum.x * mean.y;
    scatter[0][2] = scatter[2][0] = sxz[0] + sxz[1] - sum.x * mean.z;
    scatter[1][1] = syy[0] + syy[1] - sum.y * mean.y;
    scatter[1][2] = scatter[2][1] = syz[0] + syz[1] - sum.y * mean.z;
    scatter[2][2] = szz[0] + szz[1] - sum.z * mean.z;

    double values[3];
    double vectors[3][3];
    fitinternal::SymmetricEigen3(scatter, values, vectors);
    int least = 0;
    for (int k = 1; k < 3; ++k)
        if (values[k] < values[least])
            least = k;
    Vec3 normal = Unit({vectors[0][least], vectors[1][least], vectors[2][least]});
    // The sign rule does not depend on the decomposition: Z up, else Y, else X.
    const std::size_t decisive = normal.z != 0.0 ? 2 : (normal.y != 0.0 ? 1 : 0);
    if (normal[decisive] < 0.0)
        normal = -normal;

    // The second pass: the distances from the plane, their squares summed and their extremes
    // (a NaN passed over, as fitinternal::Extent does).
    const Pair cx = Both(c.x), cy = Both(c.y), cz = Both(c.z);
    const Pair nx = Both(normal.x), ny = Both(normal.y), nz = Both(normal.z);
    Pair squares{};
    Pair low = Both(std::numeric_limits<double>::infinity());
    Pair high = Both(-std::numeric_limits<double>::infinity());
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        const Vec3& a = points[i];
        const Vec3& b = points[i + 1];
        const Pair d = (Pair{a.x, b.x} - cx) * nx + (Pair{a.y, b.y} - cy) * ny + (Pair{a.z, b.z} - cz) * nz;
        squares += d * d;
        // A NaN compares false and leaves the lane as it was.
        low = d < low ? d : low;
        high = d > high ? d : high;
    }
    double sumSquares = squares[0] + squares[1];
    fitinternal::Extent distance;
    for (int lane = 0; lane < 2; ++lane)
        if (low[lane] <= high[lane]) { // the lane saw a number
            distance.Add(low[lane]);
            distance.Add(high[lane]);
        }
    if (i < count) {
        const double d = Dot(points[i] - c, normal);
        sumSquares += d * d;
        distance.Add(d);
    }
    if (distance.empty) // every distance was NaN
        distance.low = distance.high = std::numeric_limits<double>::quiet_NaN();

    result.normal = normal;
    result.point = normal * Dot(normal, c);
    result.centroid = c;
    result.sumSquares = sumSquares;
    result.lowest = distance.low;
    result.highest = distance.high;
    return FitStatus::Fitted;
}
