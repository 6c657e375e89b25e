// Recognition of the model's faces and curves: the analytic form behind each, also when
// the file gave it as a B-spline, a surface of revolution or an extrusion.
#include "kernel/brep.h"

#include "kernel/analytic_surface_fit.h"
#include "kernel/kernel_internal.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Sphere.hxx>

#include <cmath>
#include <vector>

namespace {

// Within this distance (inches) a B-spline counts as the analytic form.
constexpr double kFitTolerance = 1e-6;

IwVector3d Dir(const gp_Dir& d) { return IwVector3d(d.X(), d.Y(), d.Z()); }
IwVector3d Pt(const gp_Pnt& p) { return IwVector3d(p.X(), p.Y(), p.Z()); }

// Builds the frame from an origin, x and z, with y as z cross x to make it right-handed: z (0,0,1)
// and x (1,0,0) give y (0,1,0).
void SetFrame(IwAxis2Placement& placement, const IwVector3d& origin, const IwVector3d& x, const IwVector3d& z)
{
    (void)placement.SetCanonical(origin, x, z.Cross(x));
}

// Takes a point of the surface as the origin, because the plane's own location may lie far from
// the face. For a reversed face the normal turns round, and y with it, while x stays.
void PlaneForm(const gp_Pln& plane, const gp_Pnt& onFace, bool reversed, IwCanonicalSurface& out)
{
    IwVector3d normal = Dir(plane.Axis().Direction());
    if (reversed)
        normal = normal * -1.0;
    out.kind = IwSurfaceKind::Plane;
    SetFrame(out.placement, Pt(onFace), Dir(plane.XAxis().Direction()), normal);
}

// A surface of revolution about an axis with a straight generatrix: a cylinder when the
// line runs along the axis, a cone when it meets it.
bool RevolvedLine(const gp_Ax1& axis, const gp_Lin& line, double v0, double v1, IwCanonicalSurface& out)
{
    // Reduces both ends of the line to a height along the axis and a distance from it. About the z
    // axis, a line from (2,0,1) to (3,0,5) gives heights 1 and 5 and radii 2 and 3: a cone of
    // height 4 with half angle atan2(1, 4), about 14 degrees. Nothing is written to out before the
    // last check has passed, so the caller can go on to another form after false.
    const gp_Dir a = axis.Direction();
    const gp_Pnt p0 = ElCLib::Value(v0, line);
    const gp_Pnt p1 = ElCLib::Value(v1, line);
    auto along = [&](const gp_Pnt& p) { return gp_Vec(axis.Location(), p).Dot(gp_Vec(a)); };
    auto radial = [&](const gp_Pnt& p) { return gp_Lin(axis).Distance(p); };
    double h0 = along(p0), h1 = along(p1);
    double r0 = radial(p0), r1 = radial(p1);
    // The line may run against the axis. Swapping heights and radii together keeps the height
    // positive and radius at the lower end.
    if (h1 < h0) {
        std::swap(h0, h1);
        std::swap(r0, r1);
    }
    const double height = h1 - h0;
    // A line at right angles to the axis sweeps a flat ring or disc, which has no height to
    // describe.
    if (height < kFitTolerance)
        return false;
    // The generatrix must lie in a plane through the axis.
    const gp_Vec n = gp_Vec(a).Crossed(gp_Vec(axis.Location(), p0));
    // n is normal to the plane through the axis and p0. A direction with a part along n is skew to
    // the axis and would sweep a hyperboloid. With p0 on the axis n vanishes, and the test is not
    // needed, since a line that meets the axis shares a plane with it.
    if (n.Magnitude() > kFitTolerance && std::fabs(n.Normalized().Dot(gp_Vec(line.Direction()))) > 1e-6)
        return false;
    const gp_Pnt origin = axis.Location().Translated(gp_Vec(a) * h0);
    // Taking away the part along the axis leaves the radial direction towards p0. Either end of
    // the line would do, so the swap above need not touch p0.
    gp_Vec x(origin, p0);
    x -= gp_Vec(a) * x.Dot(gp_Vec(a));
    const IwVector3d xDir = x.Magnitude() > kFitTolerance ? IwVector3d(x.X(), x.Y(), x.Z()) : Dir(axis.Direction()).Cross(IwVector3d(1, 0, 0));
    // Radii that agree within the tolerance count as equal; topRadius and halfAngle are then set
    // to match a true cylinder.
    out.kind = std::fabs(r1 - r0) < kFitTolerance ? IwSurfaceKind::Cylinder : IwSurfaceKind::Cone;
    SetFrame(out.placement, Pt(origin), xDir, Dir(a));
    out.radius = r0;
    out.topRadius = out.kind == IwSurfaceKind::Cylinder ? r0 : r1;
    out.height = height;
    // The half angle is never negative. Whether the cone widens or narrows along z shows in radius
    // against topRadius.
    out.halfAngle = out.kind == IwSurfaceKind::Cylinder ? 0.0 : std::atan2(std::fabs(r1 - r0), height);
    return true;
}

// A cylinder, cone or sphere given in another form (a B-spline, a revolved B-spline):
// sampled on a grid over the face's parameter box.
bool SampledForm(const BRepAdaptor_Surface& s, double u0, double u1, double v0, double v1, IwCanonicalSurface& out)
{
    // Eleven steps each way give 121 samples, with both ends of each range included: for u from 0
    // to 5 they lie 0.5 apart. The box may reach beyond the trimmed face, so samples can fall
    // outside its boundary.
    constexpr int kGrid = 11;
    std::vector<IwVector3d> points, normals;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            gp_Pnt p;
            gp_Vec du, dv;
            s.D1(u0 + (u1 - u0) * i / (kGrid - 1), v0 + (v1 - v0) * j / (kGrid - 1), p, du, dv);
            const gp_Vec n = du.Crossed(dv);
            points.push_back(Pt(p));
            // No normal at a pole or an apex, where one parameter's derivative vanishes.
            const double scale = du.Magnitude() * dv.Magnitude();
            // The test is relative: the cross product's length over scale is the sine of the angle
            // between the derivatives, so the size of the parameter range does not matter. A
            // default vector takes the place of a missing normal, which keeps points and normals
            // at matching indices.
            normals.push_back(n.Magnitude() > 1e-9 * scale && scale > 0.0
                                  ? IwVector3d(n.X(), n.Y(), n.Z()) * (1.0 / n.Magnitude())
                                  : IwVector3d());
        }
    }
    return FitAnalyticSurface(points, normals, kAnalyticFitTolerance, out);
}

// Starts from the surface type the engine reports and tries exact conversions before the sampled
// fit. A fallback kind is set only when the fit fails. The face's orientation affects planes
// alone; the curved forms do not tell which side the material is on.
void FaceForm(const TopoDS_Face& face, IwCanonicalSurface& out)
{
    out = IwCanonicalSurface{};
    BRepAdaptor_Surface s(face);
    double u0, u1, v0, v1;
    // The limits come from the face's boundary. The bare surface may be unbounded, as a cylinder
    // is along v, and would give no height.
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    const gp_Pnt middle = s.Value((u0 + u1) / 2, (v0 + v1) / 2);
    switch (s.GetType()) {
    case GeomAbs_Plane:
        PlaneForm(s.Plane(), middle, reversed, out);
        return;
    case GeomAbs_Cylinder: {
        const gp_Ax3 pos = s.Cylinder().Position();
        const IwVector3d z = Dir(pos.Direction());
        out.kind = IwSurfaceKind::Cylinder;
        // On a cylinder v is the distance along the axis, so the base is moved to v0. With v from
        // -1 to 3 the origin lies 1 below the surface's location and the height is 4.
        SetFrame(out.placement, Pt(pos.Location()) + z * v0, Dir(pos.XDirection()), z);
        out.radius = out.topRadius = s.Cylinder().Radius();
        out.height = v1 - v0;
        return;
    }
    case GeomAbs_Cone: {
        const gp_Cone cone = s.Cone();
        const gp_Ax3 pos = cone.Position();
        const IwVector3d z = Dir(pos.Direction());
        const double a = cone.SemiAngle();
        out.kind = IwSurfaceKind::Cone;
        // On a cone v runs along the slanted line, so its axial part is v cos a and its radial
        // part v sin a. With reference radius 2, a = 30 degrees and v from 0 to 4, the radii are 2
        // and 4 and the height about 3.46. A negative angle makes the radius shrink along z.
        SetFrame(out.placement, Pt(pos.Location()) + z * (v0 * std::cos(a)), Dir(pos.XDirection()), z);
        out.radius = cone.RefRadius() + v0 * std::sin(a);
        out.topRadius = cone.RefRadius() + v1 * std::sin(a);
        out.height = (v1 - v0) * std::cos(a);
        out.halfAngle = std::fabs(a);
        return;
    }
    case GeomAbs_Sphere: {
        const gp_Sphere sphere = s.Sphere();
        out.kind = IwSurfaceKind::Sphere;
        // Only centre, axes and radius are kept; a hemisphere gives the same form as a full ball.
        SetFrame(out.placement, Pt(sphere.Location()), Dir(sphere.XAxis().Direction()), Dir(sphere.Position().Direction()));
        out.radius = out.topRadius = sphere.Radius();
        return;
    }
    case GeomAbs_SurfaceOfRevolution: {
        Handle(Adaptor3d_Curve) basis = s.BasisCurve();
        // A line that RevolvedLine turns down passes the circle test by and ends at the sampled
        // fit.
        if (basis->GetType() == GeomAbs_Line && RevolvedLine(s.AxeOfRevolution(), basis->Line(), v0, v1, out))
            return;
        if (basis->GetType() == GeomAbs_Circle) {
            const gp_Circ c = basis->Circle();
            // While turning about an axis through its centre, a circle keeps each point at the
            // same distance from that centre, so the surface lies on a sphere whatever the
            // circle's tilt. A circle centred off the axis goes on to the sampled fit.
            if (gp_Lin(s.AxeOfRevolution()).Distance(c.Location()) < kFitTolerance) {
                out.kind = IwSurfaceKind::Sphere;
                SetFrame(out.placement, Pt(c.Location()), Dir(c.XAxis().Direction()), Dir(s.AxeOfRevolution().Direction()));
                out.radius = out.topRadius = c.Radius();
                return;
            }
        }
        if (!SampledForm(s, u0, u1, v0, v1, out))
            out.kind = IwSurfaceKind::Revolution;
        return;
    }
    case GeomAbs_SurfaceOfExtrusion: {
        Handle(Adaptor3d_Curve) basis = s.BasisCurve();
        const gp_Dir d = s.Direction();
        if (basis->GetType() == GeomAbs_Line) {
            // The surface holds both the line and the extrusion direction, so their cross product
            // is its normal.
            const gp_Dir n = basis->Line().Direction().Crossed(d);
            PlaneForm(gp_Pln(basis->Line().Location(), n), middle, reversed, out);
            return;
        }
        // Only a circle extruded square to its plane gives a round cylinder; a slanted extrusion
        // is left to the sampled fit. Opposite directions count as parallel, so z is taken from d,
        // along which v grows, and not from the circle's axis.
        if (basis->GetType() == GeomAbs_Circle && basis->Circle().Axis().Direction().IsParallel(d, 1e-9)) {
            const gp_Circ c = basis->Circle();
            const IwVector3d z = Dir(d);
            out.kind = IwSurfaceKind::Cylinder;
            SetFrame(out.placement, Pt(c.Location()) + z * v0, Dir(c.XAxis().Direction()), z);
            out.radius = out.topRadius = c.Radius();
            out.height = v1 - v0;
            return;
        }
        if (!SampledForm(s, u0, u1, v0, v1, out))
            out.kind = IwSurfaceKind::Other;
        return;
    }
    case GeomAbs_BSplineSurface:
    case GeomAbs_BezierSurface: {
        // Flatness is tested first, so a flat B-spline never reaches the fit for curved forms.
        GeomLib_IsPlanarSurface planar(BRep_Tool::Surface(face), kFitTolerance);
        if (planar.IsPlanar()) {
            PlaneForm(planar.Plan(), middle, reversed, out);
            return;
        }
        if (!SampledForm(s, u0, u1, v0, v1, out))
            out.kind = IwSurfaceKind::BSpline;
        return;
    }
    // Tori and offset surfaces, among others, end here.
    default:
        out.kind = IwSurfaceKind::Other;
        return;
    }
}

// Circle through three points; false when they are (nearly) on one line.
bool CircleThrough(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, gp_Pnt& centre, gp_Dir& normal, double& radius)
{
    // The centre is found relative to a from the two chords and their normal. For (1,0,0), (0,1,0)
    // and (-1,0,0), n is (0,0,2) and toCentre (-1,0,0), which gives centre (0,0,0) and radius 1.
    const gp_Vec ab(a, b), ac(a, c);
    const gp_Vec n = ab.Crossed(ac);
    const double n2 = n.SquareMagnitude();
    // n2 is the square of twice the triangle's area. It divides below, and gp_Dir cannot be made
    // from a zero vector.
    if (n2 < 1e-24)
        return false;
    const gp_Vec toCentre = (n.Crossed(ab) * ac.SquareMagnitude() + ac.Crossed(n) * ab.SquareMagnitude()) / (2.0 * n2);
    centre = a.Translated(toCentre);
    normal = gp_Dir(n);
    radius = toCentre.Magnitude();
    return true;
}

// Describes the curve in its own parameter direction; the orientation of the edge is not
// consulted.
void CurveForm(const TopoDS_Edge& edge, IwCanonicalCurve& out)
{
    out = IwCanonicalCurve{};
    BRepAdaptor_Curve c(edge);
    const double t0 = c.FirstParameter(), t1 = c.LastParameter();
    switch (c.GetType()) {
    case GeomAbs_Line: {
        out.kind = IwCurveKind::Line;
        out.point = Pt(c.Value(t0));
        // The vector spans the whole segment, so its length is the segment's length and not 1.
        out.vector = Pt(c.Value(t1)) - out.point;
        return;
    }
    case GeomAbs_Circle: {
        const gp_Circ circle = c.Circle();
        out.kind = IwCurveKind::Circle;
        const gp_Ax2 pos = circle.Position();
        SetFrame(out.placement, Pt(circle.Location()), Dir(pos.XDirection()), Dir(pos.Direction()));
        out.radius = circle.Radius();
        // A circle's parameter is its angle in radians from the frame's x axis, so the limits
        // serve directly as angles.
        out.startAngle = t0;
        out.endAngle = t1;
        return;
    }
    case GeomAbs_BSplineCurve:
    case GeomAbs_BezierCurve: {
        // Sampled test: all points on the chord, or all on the circle through the ends
        // and the middle.
        constexpr int kSamples = 10;
        const gp_Pnt a = c.Value(t0), b = c.Value(t1), mid = c.Value((t0 + t1) / 2);
        // A closed curve has no chord, and gp_Dir would throw on the zero vector; it can only be
        // round.
        bool straight = a.Distance(b) > kFitTolerance;
        gp_Lin chord;
        if (straight)
            chord = gp_Lin(a, gp_Dir(gp_Vec(a, b)));
        gp_Pnt centre;
        gp_Dir normal;
        double radius = 0.0;
        // On a closed curve a and b coincide and fix no circle with the middle. The second try
        // takes the start and the points at one third and two thirds of the range.
        bool round = CircleThrough(a, mid, b, centre, normal, radius) ||
                     CircleThrough(a, c.Value(t0 + (t1 - t0) / 3), c.Value(t0 + 2 * (t1 - t0) / 3), centre, normal, radius);
        for (int i = 1; i < kSamples && (straight || round); ++i) {
            const gp_Pnt p = c.Value(t0 + (t1 - t0) * i / kSamples);
            straight = straight && chord.Distance(p) < kFitTolerance;
            // Equal distance from the centre alone would also accept a curve winding over a
            // sphere, so each sample must lie in the circle's plane as well.
            round = round && std::fabs(p.Distance(centre) - radius) < kFitTolerance &&
                    std::fabs(gp_Vec(centre, p).Dot(gp_Vec(normal))) < kFitTolerance;
        }
        if (straight) {
            out.kind = IwCurveKind::Line;
            out.point = Pt(a);
            out.vector = Pt(b) - Pt(a);
        } else if (round) {
            out.kind = IwCurveKind::Circle;
            // The x axis points from the centre to the curve's start.
            const gp_Vec x(centre, a);
            SetFrame(out.placement, Pt(centre), IwVector3d(x.X(), x.Y(), x.Z()), Dir(normal));
            out.radius = radius;
            out.startAngle = 0.0;
            out.endAngle = 2.0 * M_PI;
        } else {
            out.kind = IwCurveKind::BSpline;
        }
        return;
    }
    default:
        out.kind = IwCurveKind::Other;
        return;
    }
}

} // namespace

IwStatus IwBrep::GetFaceCanonical(int index, IwCanonicalSurface& out) const
{
    // Map() comes before the range check, which would otherwise use the list of a former shape.
    m_data->Map();
    if (index < 0 || index >= m_data->faces.Extent())
        return IW_ERR_BAD_ARGUMENT;
    try {
        // Callers count from 0, the engine's map from 1. A bad index leaves out untouched, while
        // an engine failure may leave it reset or partly filled.
        FaceForm(TopoDS::Face(m_data->faces(index + 1)), out);
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

IwStatus IwBrep::GetCurveCanonical(int index, IwCanonicalCurve& out) const
{
    m_data->Map();
    // Valid indices run from 0 to GetCurveCount() - 1, as both read the same edge list.
    if (index < 0 || index >= m_data->edges.Extent())
        return IW_ERR_BAD_ARGUMENT;
    try {
        CurveForm(TopoDS::Edge(m_data->edges(index + 1)), out);
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}
