// Kernel geometry of a feature for the IGES export: a point, a B-spline curve (segment or
// circle) or a B-spline surface (plane patch, cylinder or cone patch, sphere), taken into
// the export's target coordinate system.
#include "model/ent_tp.h"

#include "kernel/axis2_placement.h"
#include "kernel/bspline_curve.h"
#include "kernel/bspline_surface.h"
#include "kernel/vector3d.h"
#include "model/cone_services.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "model/vector_math.h"
#include "platform/ob_list.h"

namespace {

// Points and directions into the target PCS; a negative target keeps machine coordinates.
IwVector3d PointInTarget(const double* machine, short target)
{
    // MachineToPcs leaves its input alone and writes p, so a feature's stored geometry is never
    // changed by an export. PCS 0 is not a special case here: it passes through the transform, and
    // only a negative target bypasses it.
    double p[3];
    if (target >= 0)
        MachineToPcs(p, machine, target, true);
    else
        VecCopy(p, machine, 3);
    return IwVector3d(p);
}

// A direction has no position, so it takes the vector transform and not the point transform of
// PointInTarget. Sent through the point transform, an axis would pick up the origin shift of the
// PCS and tilt.
IwVector3d DirectionInTarget(const double* machine, short target)
{
    double d[3];
    if (target >= 0)
        MachineToPcsVector(d, machine, target);
    else
        VecCopy(d, machine, 3);
    return IwVector3d(d);
}

// Axis i (0 X, 1 Y, 2 Z) of the feature's PCS in machine coordinates; PCS 0 is the machine.
void PcsAxis(short pcs, int i, double* axis)
{
    // The zeroing matters for the fallback below, which sets a single component to make a unit
    // vector. A number of 0 or less, or one past the table, gets the machine axes, so the table is
    // only indexed inside its bounds.
    VecZero(axis, 3);
    if (pcs <= 0 || pcs >= kPcsTableSize)
        axis[i] = 1.0;
    else
        VecCopy(axis, Pcs().Entry(pcs).m_axes[i], 3);
}

// The circle placement directions of a plane code: ZX codes X along Z and Y along X, YZ
// codes X along Y and Y along Z, every other code the XY plane.
void PlacementAxes(char planeCode, short pcs, double* x, double* y)
{
    // Each pair is in cyclic order, so X cross Y gives the remaining axis: Z and X give Y, Y and Z
    // give X. Code '4' yields first = 2 and second = 0, and a circle with that code starts at its
    // centre plus the radius along Z.
    int first = 0, second = 1;
    if (planeCode == '4' || planeCode == 'C')
        first = 2, second = 0;
    else if (planeCode == '6' || planeCode == 'B')
        first = 1, second = 2;
    PcsAxis(pcs, first, x);
    PcsAxis(pcs, second, y);
}

} // namespace

// A kind without a point also returns IW_SUCCESS and leaves out untouched. The status therefore
// does not tell whether a point was written; the caller has to know that from the kind.
IwStatus ent_tp::BuildPointGeometry(IwContext&, IwVector3d& out, short target) const
{
    switch (KindOf()) {
    case FeatureKind::kPoint:
        out = PointInTarget(m_geometry.point.position, target);
        break;
    case FeatureKind::kCone: {
        // A cone stores no apex, so it is worked out from the stored geometry in machine
        // coordinates and only then taken into the target. This happens for every form code.
        double apex[3];
        ConeApex(apex, m_geometry.cone);
        out = PointInTarget(apex, target);
        break;
    }
    case FeatureKind::kIntersect4:
        out = PointInTarget(m_geometry.slot.point, target);
        break;
    // The remaining kinds are spelled out instead of using a default, so a compiler that checks
    // enum switches can report a kind added later.
    case FeatureKind::kLine: case FeatureKind::kCircle: case FeatureKind::kPlane: case FeatureKind::kCylinder:
    case FeatureKind::kSphere: case FeatureKind::kAngle: case FeatureKind::kDistance:
    case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kCircleProfileStep: case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep:
    case FeatureKind::kStylusChange: case FeatureKind::kPcsState: case FeatureKind::kVersion:
    case FeatureKind::kNone:
        break;
    }
    return IW_SUCCESS;
}

IwStatus ent_tp::BuildCurveGeometry(IwContext& context, std::unique_ptr<IwBSplineCurve>& out, short target) const
{
    // Clearing out first gives the result a clear meaning: IW_SUCCESS with an empty pointer says
    // that the feature has no curve, so callers must test the pointer as well as the status.
    out.reset();
    const short pcs = static_cast<short>(m_pcsNumber);
    if (m_kind == Kind::Line) {
        return IwBSplineCurve::CreateLineSegment(context, 3, PointInTarget(m_geometry.line.start, target),
                                                 PointInTarget(m_geometry.line.end, target), out);
    }
    if (m_kind != Kind::Circle && m_kind != Kind::Cone)
        return IW_SUCCESS;
    if (m_kind == Kind::Cone && m_geometry.cone.formCode == 3)
        return IW_SUCCESS; // the apex is exported as a point
    double x[3], y[3];
    // Two coordinate systems are in play: the axes are looked up in the feature's own PCS as
    // machine directions, then carried into the target, which may be another PCS.
    PlacementAxes(m_planeCode, pcs, x, y);
    IwVector3d xDir = DirectionInTarget(x, target);
    IwVector3d yDir = DirectionInTarget(y, target);
    IwVector3d origin;
    double radius = 0.0;
    if (m_kind == Kind::Circle) {
        origin = PointInTarget(m_geometry.circle.centre, target);
        radius = m_geometry.circle.radius;
    } else {
        const ConeGeometry& cone = m_geometry.cone;
        double location[3];
        // Unlike a circle's centre, m_location is held in the feature's PCS. It goes to machine
        // coordinates first because the offset direction u is added to it there, before the final
        // step into the target.
        PcsToMachine(location, m_location, pcs, true);
        if (cone.formCode == 1 || cone.formCode == 2) {
            // Sections at a gauge offset or radius lie along the axis from the location.
            double u[3];
            IwStatus status = ConeOffsetDirection(cone, u) ? IW_SUCCESS : IW_ERR_DEGENERATE;
            if (status != IW_SUCCESS)
                return status;
            IwVector3d axis;
            // Here the directions from the plane code are overwritten, because a gauge section is
            // perpendicular to the cone's axis whatever plane the feature names.
            status = DirectionInTarget(u, target).MakeUnitOrthoVectors(nullptr, axis, xDir, yDir);
            if (status != IW_SUCCESS)
                return status;
            // Form 1 gives the offset and derives the radius; form 2 does the reverse. On a cone
            // with radius 1 at the location and 0.5 two units along, offset 1 gives radius 0.75,
            // and radius 0.6 gives offset 1.6.
            const double offset = cone.formCode == 1 ? cone.gaugeValue : ConeOffsetAtRadius(cone, cone.gaugeValue, pcs);
            radius = cone.formCode == 1 ? ConeRadiusAtOffset(cone, cone.gaugeValue, pcs) : cone.gaugeValue;
            VecLinComb(location, 1.0, location, offset, u, 3);
        } else {
            // The other forms take the section at the location itself, offset 0, and keep the
            // directions of the plane code.
            radius = ConeRadiusAtOffset(cone, 0.0, pcs);
        }
        origin = PointInTarget(location, target);
    }
    IwAxis2Placement placement;
    const IwStatus status = placement.SetCanonical(origin, xDir, yDir);
    if (status != IW_SUCCESS)
        return status;
    return IwBSplineCurve::CreateCircleSegment(context, 3, placement, radius, 0.0, 360.0, 0, out);
}

IwStatus ent_tp::BuildSurfaceGeometry(IwContext& context, std::unique_ptr<IwBSplineSurface>& out, short target) const
{
    switch (KindOf()) {
    case FeatureKind::kPlane: {
        // The normal may have any length, since MakeUnitOrthoVectors derives unit vectors from it.
        // The turn of x and y about the normal is the kernel's choice, so nothing may depend on
        // how the patch is rotated in its plane.
        const IwVector3d n = DirectionInTarget(m_geometry.plane.normal, target);
        IwVector3d c = PointInTarget(m_geometry.plane.point, target);
        IwVector3d axis, x, y;
        IwStatus status = n.MakeUnitOrthoVectors(nullptr, axis, x, y);
        if (m_hitList && !m_hitList->IsEmpty()) {
            // Centre the patch on the hits: their mean dropped onto the plane.
            IwVector3d mean;
            int count = 0;
            for (POSITION pos = m_hitList->GetHeadPosition(); pos;) {
                if (const auto* hit = dynamic_cast<const hit_tp*>(m_hitList->GetNext(pos))) {
                    // Hits are converted before they are summed, so that the mean, the plane point
                    // and the normal share the target's coordinates in the projection.
                    mean = mean + PointInTarget(hit->m_position, target);
                    ++count;
                }
            }
            // List entries that are not hits are skipped by the cast. If none remain, c stays at
            // the stored plane point and the division by zero is avoided.
            if (count > 0) {
                IwVector3d projected = c;
                status = iwgu_PointProjectToPlane(mean * (1.0 / count), c, n, projected);
                c = projected;
            }
        }
        if (status != IW_SUCCESS)
            return status;
        return IwBSplineSurface::CreateBilinearSurface(context, c - x * 0.5 - y * 0.5, c + x * 0.5 - y * 0.5,
                                                       c - x * 0.5 + y * 0.5, c + x * 0.5 + y * 0.5, out);
    }
    case FeatureKind::kCylinder:
    case FeatureKind::kCone: {
        const bool cylinder = m_kind == Kind::Cylinder;
        const IwVector3d a = PointInTarget(cylinder ? m_geometry.cylinder.axisPoint1 : m_geometry.cone.axisPoint1, target);
        const IwVector3d b = PointInTarget(cylinder ? m_geometry.cylinder.axisPoint2 : m_geometry.cone.axisPoint2, target);
        IwVector3d axis, x, y;
        // Coincident axis points give a zero vector with no direction; the call reports that and
        // no patch is built.
        IwStatus status = (b - a).MakeUnitOrthoVectors(nullptr, axis, x, y);
        if (status != IW_SUCCESS)
            return status;
        IwAxis2Placement placement;
        status = placement.SetCanonical(a, x, y);
        if (status != IW_SUCCESS)
            return status;
        // A cylinder is built as a cone with equal radii. r1 belongs to point a, where the
        // placement sits, and r2 to point b, so points and radii must be swapped together.
        const double r1 = cylinder ? m_geometry.cylinder.radius : m_geometry.cone.radius1;
        const double r2 = cylinder ? m_geometry.cylinder.radius : m_geometry.cone.radius2;
        return IwBSplineSurface::CreateConePatch(context, placement, r1, r2, 0.0, 360.0, (b - a).Length(), 0, out);
    }
    case FeatureKind::kSphere:
        return HwMakeSphere(context, PointInTarget(m_geometry.sphere.centre, target), m_geometry.sphere.radius, out);
    case FeatureKind::kPoint: case FeatureKind::kLine: case FeatureKind::kCircle: case FeatureKind::kAngle:
    case FeatureKind::kDistance: case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep: case FeatureKind::kStylusChange:
    case FeatureKind::kIntersect4: case FeatureKind::kPcsState: case FeatureKind::kVersion:
    case FeatureKind::kNone:
        break;
    }
    return IW_SUCCESS;
}
