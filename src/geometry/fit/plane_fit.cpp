#include "geometry/fit/plane_fit.h"

#include "geometry/fit/fit_internal.h"

#include <algorithm>

using fitinternal::Dot3;

bool FitPlanePoints(std::span<const FitPoint> points, PlaneFitResult& result)
{
    if (points.empty())
        return false;
    const double count = static_cast<double>(points.size());
    double c[3] = {0.0, 0.0, 0.0};
    for (const FitPoint& p : points)
        for (int i = 0; i < 3; ++i)
            c[i] += p[static_cast<size_t>(i)];
    for (double& e : c)
        e /= count;

    // Scatter about the centroid, in one pass.
    double sxx = 0.0, sxy = 0.0, sxz = 0.0, syy = 0.0, syz = 0.0, szz = 0.0;
    for (const FitPoint& p : points) {
        const double x = p[0] - c[0];
        const double y = p[1] - c[1];
        const double z = p[2] - c[2];
        sxx += x * x;
        sxy += x * y;
        sxz += x * z;
        syy += y * y;
        syz += y * z;
        szz += z * z;
    }
    const double scatter[3][3] = {{sxx, sxy, sxz}, {sxy, syy, syz}, {sxz, syz, szz}};
    double values[3];
    double vectors[3][3];
    fitinternal::SymmetricEigen3(scatter, values, vectors);
    int least = 0;
    for (int i = 1; i < 3; ++i)
        if (values[i] < values[least])
            least = i;
    double n[3] = {vectors[0][least], vectors[1][least], vectors[2][least]};
    const double length = std::sqrt(Dot3(n, n));
    for (double& e : n)
        e /= length;
    // The sign rule does not depend on the decomposition: Z up, else Y, else X.
    const int decisive = n[2] != 0.0 ? 2 : (n[1] != 0.0 ? 1 : 0);
    if (n[decisive] < 0.0)
        for (double& e : n)
            e = -e;

    double sumSquares = 0.0;
    double lowest = 0.0;
    double highest = 0.0;
    bool first = true;
    for (const FitPoint& p : points) {
        const double d = (p[0] - c[0]) * n[0] + (p[1] - c[1]) * n[1] + (p[2] - c[2]) * n[2];
        sumSquares += d * d;
        if (first) {
            lowest = highest = d;
            first = false;
        }
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    const double offset = Dot3(n, c);
    for (size_t i = 0; i < 3; ++i) {
        result.normal[i] = n[i];
        result.point[i] = n[i] * offset;
        result.centroid[i] = c[i];
    }
    result.sumSquares = sumSquares;
    result.lowest = lowest;
    result.highest = highest;
    return true;
}
