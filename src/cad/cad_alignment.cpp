#include "cad/cad_alignment.h"

#include "cad/cad_entities.h"
#include "model/globals.h"
#include "model/view_tp.h"

#include <cmath>
#include <numbers>

IwVector3d CadPcsFrame::ToPcsVector(const IwVector3d& v) const
{
    return {axes[0].Dot(v), axes[1].Dot(v), axes[2].Dot(v)};
}

IwVector3d CadPcsFrame::ToMachineVector(const IwVector3d& v) const
{
    return axes[0] * v.x + axes[1] * v.y + axes[2] * v.z;
}

CadPcsFrame PcsFrameOf(short pcs)
{
    CadPcsFrame frame;
    if (pcs <= 0 || pcs >= kPcsTableSize)
        return frame;
    const view_tp& entry = Pcs().Entry(pcs);
    frame.origin = IwVector3d(entry.m_origin);
    for (int i = 0; i < 3; ++i)
        frame.axes[i] = IwVector3d(entry.m_axes[i]);
    return frame;
}

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double Component(const IwVector3d& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Turns v about the unit axis k by angle (right-handed).
IwVector3d Turn(const IwVector3d& v, const IwVector3d& k, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + k.Cross(v) * s + k * (k.Dot(v) * (1.0 - c));
}

// The angle that turns (a, b) about the third axis so that b vanishes: a rotation in the
// plane of the two components taking the vector onto the a axis.
double ZeroingAngle(double a, double b) { return std::atan2(b, a); }

double Atan2Deg(double y, double x)
{
    return std::hypot(x, y) < 1e-7 ? 0.0 : std::atan2(y, x) / kDegree;
}

// Below this (radians) an angle is rounding left by earlier moves, not a misalignment.
constexpr double kAngleNoise = 1e-9;

double Wrap45(double degrees)
{
    while (degrees >= 45.0)
        degrees -= 90.0;
    while (degrees <= -45.0)
        degrees += 90.0;
    const double radians = degrees * kDegree;
    return std::fabs(radians) < kAngleNoise ? 0.0 : radians;
}

} // namespace

IwAxis2Placement OrientPlacement(const IwVector3d& datumAxis, const CadPcsFrame& pcs)
{
    IwAxis2Placement placement;
    if (datumAxis.Length() < 1e-12)
        return placement;
    // The datum axis in PCS components, turned to point along its nearest axis.
    IwVector3d w = pcs.ToPcsVector(datumAxis) * (1.0 / datumAxis.Length());
    const int m = LargestAbsComponent(w);
    if (Component(w, m) < 0)
        w = w * -1.0;
    // Two turns about the other PCS axes: each clears one of the components beside m.
    // (first, second): the axes turned about, in order; each turn is computed on the
    // direction as the previous one left it, so the result is exact for any tilt.
    const int first = m == 2 ? 1 : (m == 0 ? 1 : 0);
    const int second = m == 2 ? 0 : 2;
    const IwVector3d unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis : {first, second}) {
        // The component to clear is the one that is neither m nor the turning axis.
        const int clear = 3 - m - axis;
        // A turn about `axis` moves component `clear` into `m` (or the reverse); the
        // right-handed sense decides the sign.
        const IwVector3d k = unit[axis];
        const double a = Component(w, m), b = Component(w, clear);
        double angle = ZeroingAngle(a, b);
        // Check the sense on the PCS-component vector and flip when it grows b.
        if (std::fabs(Component(Turn(w, k, angle), clear)) > std::fabs(Component(Turn(w, k, -angle), clear)))
            angle = -angle;
        w = Turn(w, k, angle);
        (void)placement.RotateAboutAxis(angle, pcs.axes[axis]);
    }
    return placement;
}

void AlignAngles(const IwVector3d& direction, const CadPcsFrame& pcs, double angles[3])
{
    IwVector3d d = pcs.ToPcsVector(direction);
    if (Component(d, LargestAbsComponent(d)) < 0)
        d = d * -1.0;
    angles[0] = Wrap45(Atan2Deg(d.z, d.y));
    angles[1] = Wrap45(Atan2Deg(d.z, d.x));
    angles[2] = Wrap45(Atan2Deg(d.x, d.y));
}

IwAxis2Placement AlignPlacement(int axis, const double angles[3], const CadPcsFrame& pcs)
{
    IwAxis2Placement placement;
    if (axis == 0)
        (void)placement.RotateAboutAxis(-angles[0], pcs.axes[0]);
    else if (axis == 1)
        (void)placement.RotateAboutAxis(angles[1], pcs.axes[1]);
    else if (axis == 2)
        (void)placement.RotateAboutAxis(angles[2], pcs.axes[2]);
    return placement;
}

bool LinePlaneParameter(const IwVector3d& p, const IwVector3d& d, const IwVector3d& q, const IwVector3d& n, double& t)
{
    const double denominator = d.Dot(n);
    if (std::fabs(denominator) < 1e-12 * std::max(1.0, d.Length() * n.Length()))
        return false;
    t = (q - p).Dot(n) / denominator;
    return true;
}

bool OriginDatumOf(const IwCanonicalSurface* face, const IwCanonicalCurve* curve, const CadPcsFrame& pcs,
                   CadOriginDatum& out)
{
    out = CadOriginDatum{};
    IwVector3d reference;
    int k = -1;
    auto offerOthers = [&](int fixed) {
        for (int i = 0; i < 3; ++i)
            out.offered[i] = i != fixed;
    };
    // An axis crossing the coordinate plane of its nearest PCS axis.
    auto axisCrossing = [&](const IwVector3d& point, const IwVector3d& direction) {
        const IwVector3d u = direction * (1.0 / direction.Length());
        k = LargestAbsComponent(pcs.ToPcsVector(u));
        double t = 0.0;
        if (!LinePlaneParameter(point, u, pcs.origin, pcs.axes[k], t))
            return false;
        reference = point + u * t;
        offerOthers(k);
        return true;
    };
    if (face) {
        const IwVector3d& o = face->placement.GetOrigin();
        const IwVector3d& n = face->placement.GetZAxis();
        switch (face->kind) {
        case IwSurfaceKind::Plane: {
            k = LargestAbsComponent(pcs.ToPcsVector(n));
            double t = 0.0;
            if (!LinePlaneParameter(pcs.origin, pcs.axes[k], o, n, t))
                return false;
            reference = pcs.origin + pcs.axes[k] * t;
            out.offered[k] = true;
            out.showDialog = false;
            break;
        }
        case IwSurfaceKind::Cylinder:
        case IwSurfaceKind::Cone:
            if (!axisCrossing(o, n))
                return false;
            break;
        case IwSurfaceKind::Sphere:
            reference = o;
            offerOthers(-1);
            break;
        default:
            return false;
        }
    } else if (curve) {
        switch (curve->kind) {
        case IwCurveKind::Line:
            if (curve->vector.Length() < 1e-12 || !axisCrossing(curve->point, curve->vector))
                return false;
            break;
        case IwCurveKind::Circle: {
            k = LargestAbsComponent(pcs.ToPcsVector(curve->placement.GetZAxis()));
            IwVector3d t = pcs.ToPcsPoint(curve->placement.GetOrigin());
            (k == 0 ? t.x : k == 1 ? t.y : t.z) = 0.0;
            out.reference = t;
            offerOthers(k);
            return true;
        }
        default:
            return false;
        }
    } else {
        return false;
    }
    out.reference = pcs.ToPcsPoint(reference);
    return true;
}
