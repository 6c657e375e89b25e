#include "geometry/fit/cylinder_fit.h"

#include "geometry/fit/axis_surface_fit.h"
#include "geometry/fit/constrained_lsq.h"
#include "geometry/fit/fit_internal.h"
#include "geometry/fit/fit_start.h"

#include <cmath>

FitStatus FitCylinderPoints(std::span<const Vec3> input, CylinderFitResult& result)
{
    if (input.size() <= 5)
        return FitStatus::TooFewPoints;
    StartSections start;
    if (const FitStatus status = FindStartSections(FitPoints{input}, start); status != FitStatus::Fitted)
        return status;

    // The start axis through the last section's centre; the radius enters the residuals
    // alone, so the first step finds it from any start.
    AxisSurface surface{start.centre2, start.axis, 0.5 * (start.radius1 + start.radius2), 0.0};
    int passes = 0;
    if (const FitStatus status = SolveAxisSurface(input, false, start.separation, surface, passes);
        status != FitStatus::Fitted)
        return status;

    // One pass for the centroid and the extents, about the axis point. Every point has
    // passed the solver, which refuses one that is not a number.
    Vec3 axis = surface.axis;
    const Vec3 o = surface.point;
    Vec3 sum;
    fitinternal::PlainExtent distance;
    fitinternal::PlainExtent along;
    for (const Vec3& q : input) {
        const Vec3 v = q - o;
        sum += v;
        const double t = Dot(v, axis);
        distance.Add(Norm(v - t * axis));
        along.Add(t);
    }
    const Vec3 centroid = sum / static_cast<double>(input.size());
    // Keep the sense from the first points towards the last: the last point lies ahead of
    // the centroid.
    if (Dot(input.back() - o - centroid, axis) < 0.0)
        axis = -axis;

    result.diameter = 2.0 * surface.radius;
    result.axisPoint = o + Dot(centroid, axis) * axis;
    result.direction = axis;
    result.length = std::fabs(along.Span());
    result.formError = distance.Span();
    result.passes = passes;
    return FitStatus::Fitted;
}
