/*
 * Copies Vec3 values into the double[3] arrays that the part-system transforms take and back
 * again, and reads an axis out of a feature's geometry. isPoint tells the transforms a position
 * from a direction.
 */
#include "geometry/construct/construct_frames.h"

#include "model/ent_tp.h"
#include "model/pcs_transform.h"

namespace construct {

Vec3 ToPcs(Vec3 v, std::int16_t pcs, bool isPoint)
{
    double in[3];
    double out[3];
    v.ToArray(in);
    if (isPoint)
        MachineToPcs(out, in, pcs, true);
    else
        MachineToPcsVector(out, in, pcs);
    return Vec3::FromArray(out);
}

Vec3 ToMachine(Vec3 v, std::int16_t pcs, bool isPoint)
{
    double in[3];
    double out[3];
    v.ToArray(in);
    PcsToMachine(out, in, pcs, isPoint);
    return Vec3::FromArray(out);
}

ConstructLine AxisOf(const ent_tp& f)
{
    switch (f.m_kind) {
    case Kind::Cylinder:
        return {Vec3::FromArray(f.m_geometry.cylinder.axisPoint1), Vec3::FromArray(f.m_geometry.cylinder.axisPoint2)};
    case Kind::Cone:
        return {Vec3::FromArray(f.m_geometry.cone.axisPoint1), Vec3::FromArray(f.m_geometry.cone.axisPoint2)};
    // Any kind other than cylinder or cone is read as a line, so the caller must check the kind
    // first.
    default:
        return {Vec3::FromArray(f.m_geometry.line.start), Vec3::FromArray(f.m_geometry.line.end)};
    }
}

} // namespace construct
