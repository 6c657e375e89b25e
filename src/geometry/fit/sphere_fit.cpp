#include "geometry/fit/sphere_fit.h"

#include "geometry/fit/fit_internal.h"

#include <cmath>

FitStatus FitSpherePoints(std::span<const Vec3> points, Vec3& centre, double& radius)
{
    if (points.size() < 4)
        return FitStatus::TooFewPoints;
    const double count = static_cast<double>(points.size());
    const Vec3 c = fitinternal::Centroid(points);

    // About the centroid the sums of x, y and z vanish, which decouples G.
    double a[3][3];
    fitinternal::Scatter(points, c, a);
    double sxr = 0.0, syr = 0.0, szr = 0.0, sr = 0.0;
    for (const Vec3& p : points) {
        const Vec3 d = p - c;
        const double r2 = Dot(d, d);
        sxr += d.x * r2;
        syr += d.y * r2;
        szr += d.z * r2;
        sr += r2;
    }
    // Normal equations of D, E, F; G = -(S r2) / N.
    double b[3] = {-sxr, -syr, -szr};
    if (!fitinternal::SolveSmall(&a[0][0], b, 3))
        return FitStatus::Degenerate;
    const double g = -sr / count;
    const Vec3 half = Vec3::FromArray(b) / 2.0;
    centre = c - half;
    const double r2 = Dot(half, half) - g;
    radius = r2 > 0.0 ? std::sqrt(r2) : 0.0;
    return FitStatus::Fitted;
}
