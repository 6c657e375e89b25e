#include "geometry/fit/cone_fit.h"

#include "geometry/fit/constrained_lsq.h"
#include "geometry/fit/fit_internal.h"
#include "geometry/fit/fit_matrix.h"
#include "geometry/fit/fit_start.h"
#include "geometry/fit/fit_vector.h"

#include <cmath>

namespace {

// Half angles below 1e-10 rad put the apex more than 1e10 radii away.
constexpr double kSmallestSlope = 1e-10;

} // namespace

FitStatus FitConePoints(std::span<const Vec3> input, ConeFitResult& result)
{
    if (input.size() <= 6)
        return FitStatus::TooFewPoints;
    // The solver reads the points where they lie, centred (and moved to the start apex) on
    // the fly.
    FitPoints points{input, fitinternal::Centroid(input)};
    Vec3 centroid = points.centre;
    StartSections start;
    if (const FitStatus status = FindStartSections(points, start); status != FitStatus::Fitted)
        return status;
    const int count = points.Count();
    auto row = [&points](int k) { return points[static_cast<size_t>(k)]; };
    const Vec3 a = start.axis;
    const Vec3 c1 = start.centre1;
    const Vec3 c2 = start.centre2;
    const double r1 = start.radius1;
    const double r2 = start.radius2;

    CFitVector parameters(8, 1);
    double* p = parameters.Data();
    a.ToArray(p);
    if (r1 < r2 / 2 || r1 > 2 * r2) {
        // Radii far apart: start at the apex, where the line c1-c2 reaches radius 0, and
        // measure from there.
        const Vec3 apex = (r1 * c2 - r2 * c1) / (r1 - r2);
        points.shift = apex;
        centroid += apex;
        p[3] = p[4] = p[5] = 0.0;
        p[6] = 0.0;
        p[7] = (r2 - r1) / start.separation;
    } else {
        // Radii alike: axis through c2, radius and slope by regression of distance on height.
        const Vec3 x0 = c2 - Dot(a, c2) * a;
        double st = 0.0;
        double stt = 0.0;
        double sr = 0.0;
        double str = 0.0;
        for (int k = 0; k < count; ++k) {
            const Vec3 v = row(k) - x0;
            const double t = Dot(v, a);
            const double rho = Norm(v - t * a);
            st += t;
            stt += t * t;
            sr += rho;
            str += t * rho;
        }
        const double det = count * stt - st * st;
        if (!(det > 0.0))
            return FitStatus::Degenerate;
        x0.ToArray(p + 3);
        p[6] = (stt * sr - st * str) / det;
        p[7] = (count * str - st * sr) / det;
    }

    CFitMatrix covariance;
    int passes = 0;
    if (const FitStatus status = SolveConstrainedLsq(kFitModelCone, points, parameters, covariance, 8, 2, &passes);
        status != FitStatus::Fitted)
        return status;
    // A slope of zero to working precision is a cylinder: no apex, no angle.
    const double k = p[7];
    if (!(std::fabs(k) > kSmallestSlope))
        return FitStatus::Degenerate;
    const double cosHalf = 1.0 / std::sqrt(k * k + 1.0);
    const double sinHalf = std::fabs(k) * cosHalf;
    const Vec3 fitted = Vec3::FromArray(p);
    const Vec3 axis = fitted / Norm(fitted);
    const Vec3 apex = Vec3::FromArray(p + 3) - (p[6] / k) * fitted;

    fitinternal::Extent deviation;
    fitinternal::Extent along;
    for (int j = 0; j < count; ++j) {
        const Vec3 m = row(j) - apex;
        const double t = Dot(m, axis);
        deviation.Add((Norm(m) * cosHalf - std::fabs(t)) / sinHalf);
        along.Add(t);
    }

    result.includedAngle = 2.0 * std::atan(std::fabs(k));
    result.apex = apex + centroid;
    result.direction = axis;
    result.lowest = along.low * axis + result.apex;
    result.highest = along.high * axis + result.apex;
    result.length = std::fabs(along.Span());
    result.formError = deviation.Span();
    result.passes = passes;
    return FitStatus::Fitted;
}
