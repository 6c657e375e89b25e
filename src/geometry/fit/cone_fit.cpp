#include "geometry/fit/cone_fit.h"

#include "geometry/fit/axis_surface_fit.h"
#include "geometry/fit/constrained_lsq.h"
#include "geometry/fit/fit_internal.h"
#include "geometry/fit/fit_start.h"

#include <cmath>

namespace {

// Half angles below 1e-10 rad put the apex more than 1e10 radii away.
constexpr double kSmallestSlope = 1e-10;

} // namespace

FitStatus FitConePoints(std::span<const Vec3> input, ConeFitResult& result)
{
    if (input.size() <= 6)
        return FitStatus::TooFewPoints;
    StartSections start;
    if (const FitStatus status = FindStartSections(FitPoints{input}, start); status != FitStatus::Fitted)
        return status;

    // The start cone through the two sections, measured from the last one's centre.
    AxisSurface surface{start.centre2, start.axis, start.radius2, (start.radius2 - start.radius1) / start.separation};
    int passes = 0;
    if (const FitStatus status = SolveAxisSurface(input, true, start.separation, surface, passes);
        status != FitStatus::Fitted)
        return status;
    // A slope of zero to working precision is a cylinder: no apex, no angle.
    const double k = surface.slope;
    if (!(std::fabs(k) > kSmallestSlope))
        return FitStatus::Degenerate;
    const double cosHalf = 1.0 / std::sqrt(k * k + 1.0);
    const double sinHalf = std::fabs(k) * cosHalf;
    const Vec3 axis = surface.axis;
    const Vec3 apex = surface.point - (surface.radius / k) * axis;

    // Every point has passed the solver, which refuses one that is not a number.
    fitinternal::PlainExtent deviation;
    fitinternal::PlainExtent along;
    for (const Vec3& q : input) {
        const Vec3 m = q - apex;
        const double t = Dot(m, axis);
        deviation.Add((Norm(m) * cosHalf - std::fabs(t)) / sinHalf);
        along.Add(t);
    }

    result.includedAngle = 2.0 * std::atan(std::fabs(k));
    result.apex = apex;
    result.direction = axis;
    result.lowest = along.low * axis + apex;
    result.highest = along.high * axis + apex;
    result.length = std::fabs(along.Span());
    result.formError = deviation.Span();
    result.passes = passes;
    return FitStatus::Fitted;
}
