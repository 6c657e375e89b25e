#include "geometry/fit/sphere_fit.h"

#include "geometry/fit/fit_internal.h"

#include <cmath>

bool FitSpherePoints(std::span<const FitPoint> points, FitPoint& centre, double& radius)
{
    if (points.size() < 4)
        return false;
    const double count = static_cast<double>(points.size());
    double c[3] = {0.0, 0.0, 0.0};
    for (const FitPoint& p : points)
        for (size_t i = 0; i < 3; ++i)
            c[i] += p[i];
    for (double& e : c)
        e /= count;

    // About the centroid the sums of x, y and z vanish, which decouples G.
    double sxx = 0.0, sxy = 0.0, sxz = 0.0, syy = 0.0, syz = 0.0, szz = 0.0;
    double sxr = 0.0, syr = 0.0, szr = 0.0, sr = 0.0;
    for (const FitPoint& p : points) {
        const double x = p[0] - c[0];
        const double y = p[1] - c[1];
        const double z = p[2] - c[2];
        const double r2 = x * x + y * y + z * z;
        sxx += x * x;
        sxy += x * y;
        sxz += x * z;
        syy += y * y;
        syz += y * z;
        szz += z * z;
        sxr += x * r2;
        syr += y * r2;
        szr += z * r2;
        sr += r2;
    }
    // Normal equations of D, E, F; G = -(S r2) / N.
    double a[9] = {sxx, sxy, sxz, sxy, syy, syz, sxz, syz, szz};
    double b[3] = {-sxr, -syr, -szr};
    if (!fitinternal::SolveSmall(a, b, 3))
        return false;
    const double g = -sr / count;
    for (size_t i = 0; i < 3; ++i)
        centre[i] = c[i] - b[i] / 2.0;
    const double r2 = (b[0] * b[0] + b[1] * b[1] + b[2] * b[2]) / 4.0 - g;
    radius = r2 > 0.0 ? std::sqrt(r2) : 0.0;
    return true;
}
