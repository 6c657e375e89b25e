/*
 * Computes lengths, orthonormal frames, distances from lines and projections onto planes.
 * Directions may have any length: the functions that need one divide by its length, after testing
 * it against one shared threshold that guards the division. Below the threshold they return a
 * degenerate status.
 */
#include "kernel/vector3d.h"

#include <cmath>

namespace {
// Shorter directions than this have no usable orientation.
constexpr double kMinLength = 1e-12;
} // namespace

double IwVector3d::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

IwStatus IwVector3d::MakeUnitOrthoVectors(const IwVector3d* preferred, IwVector3d& unitAxis, IwVector3d& xDir,
                                          IwVector3d& yDir) const
{
    const double length = Length();
    if (length < kMinLength)
        return IW_ERR_DEGENERATE;
    const IwVector3d axis = *this * (1.0 / length);
    IwVector3d seed;
    if (preferred) {
        // Gram-Schmidt: the preferred vector less its part along the axis.
        seed = *preferred - axis * axis.Dot(*preferred);
    }
    // A preferred vector parallel to the axis, such as (0, 0, 5) for +Z, leaves nothing after the
    // subtraction and falls back to the same choice as no vector at all.
    if (!preferred || seed.Length() < kMinLength) {
        // Cross with the machine axis least aligned with the direction.
        const double ax = std::fabs(axis.x), ay = std::fabs(axis.y), az = std::fabs(axis.z);
        // The smallest component of a unit axis is at most 0.577 in size, so the cross product
        // below is at least 0.816 long and can be normalised. For (0, 0, 2) the helper is +X and
        // the seed (0, -1, 0).
        const IwVector3d helper = (ax <= ay && ax <= az) ? IwVector3d(1, 0, 0)
                                  : (ay <= az)           ? IwVector3d(0, 1, 0)
                                                         : IwVector3d(0, 0, 1);
        seed = helper.Cross(axis);
    }
    const IwVector3d x = seed * (1.0 / seed.Length());
    // The outputs are written last and from locals, so one of them may be the same object as the
    // preferred vector.
    unitAxis = axis;
    xDir = x;
    // Both factors are unit length and perpendicular, so the product needs no normalising.
    yDir = axis.Cross(x);
    return IW_SUCCESS;
}

IwStatus iwgu_LinePointDistance(const IwVector3d& linePoint, const IwVector3d& lineDir, const IwVector3d& point,
                                double& distance)
{
    const IwVector3d offset = point - linePoint;
    const double length = lineDir.Length();
    if (length < kMinLength) {
        distance = offset.Length();
        return IW_ERR_DEGENERATE;
    }
    // |offset x unit direction| is the distance from the line.
    distance = offset.Cross(lineDir).Length() / length;
    return IW_SUCCESS;
}

IwStatus iwgu_PointProjectToPlane(const IwVector3d& point, const IwVector3d& planePoint, const IwVector3d& planeNormal,
                                  IwVector3d& out)
{
    const double length = planeNormal.Length();
    if (length < kMinLength)
        return IW_ERR_DEGENERATE;
    const IwVector3d n = planeNormal * (1.0 / length);
    // The dot product is the signed height above the plane, so points on either side move back
    // onto it.
    out = point - n * n.Dot(point - planePoint);
    return IW_SUCCESS;
}
