#include "geometry/fit/cylinder_fit.h"

#include "geometry/fit/constrained_lsq.h"
#include "geometry/fit/fit_internal.h"
#include "geometry/fit/fit_matrix.h"
#include "geometry/fit/fit_start.h"
#include "geometry/fit/fit_vector.h"

#include <cmath>

FitStatus FitCylinderPoints(std::span<const Vec3> input, CylinderFitResult& result)
{
    if (input.size() <= 5)
        return FitStatus::TooFewPoints;
    // The solver reads the points where they lie, centred on the fly.
    const FitPoints points{input, fitinternal::Centroid(input)};
    StartSections start;
    if (const FitStatus status = FindStartSections(points, start); status != FitStatus::Fitted)
        return status;
    const int count = points.Count();
    auto row = [&points](int k) { return points[static_cast<size_t>(k)]; };
    const Vec3 a = start.axis;
    const Vec3 x0 = start.centre2 - Dot(a, start.centre2) * a;

    // Start radius: mean distance from the start axis.
    double sumRadius = 0.0;
    Vec3 axial;
    Vec3 radial;
    for (int k = 0; k < count; ++k) {
        const Vec3 v = row(k) - x0;
        axial = Dot(v, a) * a;
        radial = v - axial;
        sumRadius += Norm(radial);
    }

    CFitVector parameters(7, 1);
    double* p = parameters.Data();
    a.ToArray(p);
    x0.ToArray(p + 3);
    p[6] = sumRadius / count;
    CFitMatrix covariance;
    int passes = 0;
    if (const FitStatus status = SolveConstrainedLsq(kFitModelCylinder, points, parameters, covariance, 7, 2, &passes);
        status != FitStatus::Fitted)
        return status;

    Vec3 axis = Vec3::FromArray(p);
    const Vec3 point = Vec3::FromArray(p + 3);
    // Keep the sense from the first points towards the last: the last point's axial part
    // of the start axis lies ahead of its radial part.
    if (Dot(radial, axis) > Dot(axial, axis))
        axis = -axis;

    fitinternal::Extent distance;
    fitinternal::Extent along;
    for (int k = 0; k < count; ++k) {
        const Vec3 q = row(k);
        const Vec3 v = q - point;
        distance.Add(Norm(v - Dot(v, axis) * axis));
        along.Add(Dot(q, axis));
    }

    result.diameter = 2.0 * p[6];
    result.axisPoint = point + points.centre;
    result.direction = axis;
    result.length = std::fabs(along.Span());
    result.formError = distance.Span();
    result.passes = passes;
    return FitStatus::Fitted;
}
