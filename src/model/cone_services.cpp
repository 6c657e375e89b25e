#include "model/cone_services.h"

#include "model/ent_geometry.h"
#include "model/pcs_transform.h"
#include "model/vector_math.h"

#include <cmath>

namespace {

constexpr double kMinLength = 1e-12;

// The axis's parameter (0 at the first point, 1 at the second) where it meets the working
// plane of the PCS; false when the axis has no length.
bool WorkingPlaneParameter(const ConeGeometry& cone, short pcs, double& s)
{
    double p1[3], p2[3];
    MachineToPcs(p1, cone.axisPoint1, pcs, true);
    MachineToPcs(p2, cone.axisPoint2, pcs, true);
    double d[3];
    VecSub(d, p2, p1, 3);
    const short k = VecMaxAbsIndex(d, 3);
    if (std::fabs(d[k]) < kMinLength)
        return false;
    s = -p1[k] / d[k];
    return true;
}

} // namespace

void ConeApex(double* apex, const ConeGeometry& cone)
{
    // The apex lies beyond the narrower end: measured cones store the large end first,
    // others (CAD faces) may store either end first.
    double axis[3];
    if (cone.radius1 < cone.radius2)
        VecSub(axis, cone.axisPoint1, cone.axisPoint2, 3);
    else
        VecSub(axis, cone.axisPoint2, cone.axisPoint1, 3);
    const double length = VecNorm(axis, 3);
    const double halfAngle = 0.5 * cone.includedAngle;
    if (length < kMinLength || !(halfAngle > 0.0 && halfAngle < 90.0)) {
        VecCopy(apex, cone.axisPoint2, 3);
        return;
    }
    const double slope = std::tan(halfAngle * M_PI / 180.0);
    VecLinComb(apex, 1.0, cone.axisPoint2, cone.radius2 / slope / length, axis, 3);
}

bool ConeOffsetDirection(const ConeGeometry& cone, double* direction)
{
    double u[3];
    VecSub(u, cone.axisPoint1, cone.axisPoint2, 3);
    const double length = VecNorm(u, 3);
    if (length < kMinLength)
        return false;
    VecScale(u, 1.0 / length, u, 3);
    if (u[VecMaxAbsIndex(u, 3)] < 0.0)
        VecScale(u, -1.0, u, 3);
    VecCopy(direction, u, 3);
    return true;
}

double ConeRadiusAtOffset(const ConeGeometry& cone, double offset, short pcs)
{
    double s = 0.0;
    double u[3];
    double d[3];
    VecSub(d, cone.axisPoint2, cone.axisPoint1, 3);
    const double length = VecNorm(d, 3);
    if (!ConeOffsetDirection(cone, u) || !WorkingPlaneParameter(cone, pcs, s))
        return cone.radius1;
    // Moving by offset along u changes the parameter by offset (u . d) / |d|^2.
    s += offset * VecDot(u, d, 3) / (length * length);
    return cone.radius1 + (cone.radius2 - cone.radius1) * s;
}

double ConeOffsetAtRadius(const ConeGeometry& cone, double radius, short pcs)
{
    const double atPlane = ConeRadiusAtOffset(cone, 0.0, pcs);
    const double perUnit = ConeRadiusAtOffset(cone, 1.0, pcs) - atPlane;
    if (std::fabs(perUnit) < kMinLength)
        return 0.0;
    return (radius - atPlane) / perUnit;
}
