#include "geometry/fit/plane_fit.h"

#include "geometry/fit/fit_internal.h"

FitStatus FitPlanePoints(std::span<const Vec3> points, PlaneFitResult& result)
{
    if (points.empty())
        return FitStatus::TooFewPoints;
    const Vec3 c = fitinternal::Centroid(points);
    double scatter[3][3];
    fitinternal::Scatter(points, c, scatter);
    double values[3];
    double vectors[3][3];
    fitinternal::SymmetricEigen3(scatter, values, vectors);
    int least = 0;
    for (int i = 1; i < 3; ++i)
        if (values[i] < values[least])
            least = i;
    Vec3 n = Unit({vectors[0][least], vectors[1][least], vectors[2][least]});
    // The sign rule does not depend on the decomposition: Z up, else Y, else X.
    const size_t decisive = n.z != 0.0 ? 2 : (n.y != 0.0 ? 1 : 0);
    if (n[decisive] < 0.0)
        n = -n;

    double sumSquares = 0.0;
    fitinternal::Extent distance;
    for (const Vec3& p : points) {
        const double d = Dot(p - c, n);
        sumSquares += d * d;
        distance.Add(d);
    }
    result.normal = n;
    result.point = n * Dot(n, c);
    result.centroid = c;
    result.sumSquares = sumSquares;
    result.lowest = distance.low;
    result.highest = distance.high;
    return FitStatus::Fitted;
}
