/*
 * Builds bilinear, cone, cylinder and sphere surfaces with the Open CASCADE geometry engine and
 * answers questions about the result. The creating functions check their arguments, build an
 * engine surface, wrap it through IwKernelAccess::MakeSurface and assign out as the last step, so
 * a failure leaves the caller's pointer as it was. Cones, cylinders and spheres start as analytic
 * surfaces and pass through ToBSpline, while the bilinear patch is written directly as poles and
 * knots. Engine exceptions are turned into IW_ERR_ENGINE. The query methods read the engine
 * surface held in m_data, whose indices start at 1, and return zero-based vectors.
 */
#include "kernel/bspline_surface.h"

#include "kernel/context.h"
#include "kernel/kernel_internal.h"

#include <GeomConvert.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegToRad = M_PI / 180.0;

// Trims the analytic surface before converting it, since cylinders and cones are unbounded along
// v. A full turn can come back periodic; dropping the periodicity makes the poles and knots cover
// the whole range explicitly, so readers need no wrap-around rule. The result may be null, which
// callers test.
Handle(Geom_BSplineSurface) ToBSpline(const Handle(Geom_Surface)& basis, double u0, double u1, double v0, double v1)
{
    Handle(Geom_RectangularTrimmedSurface) patch = new Geom_RectangularTrimmedSurface(basis, u0, u1, v0, v1);
    Handle(Geom_BSplineSurface) surface = GeomConvert::SurfaceToBSplineSurface(patch);
    if (!surface.IsNull()) {
        if (surface->IsUPeriodic())
            surface->SetUNotPeriodic();
        if (surface->IsVPeriodic())
            surface->SetVNotPeriodic();
    }
    return surface;
}

// gp_Ax3 takes the main (Z) direction before the X direction, and derives Y as Z cross X. gp_Dir
// normalises its input and throws on a zero vector, so this is called inside the callers' try
// blocks.
gp_Ax3 ToAx3(const IwAxis2Placement& placement)
{
    return gp_Ax3(ToPnt(placement.GetOrigin()), gp_Dir(ToVec(placement.GetZAxis())),
                  gp_Dir(ToVec(placement.GetXAxis())));
}

} // namespace

IwBSplineSurface::IwBSplineSurface(std::unique_ptr<IwBSplineSurfaceData> data) : m_data(std::move(data)) {}
// Defined here because unique_ptr needs the complete IwBSplineSurfaceData to delete it, and the
// header only declares that type.
IwBSplineSurface::~IwBSplineSurface() = default;

// The constructor is private and reachable through friendship, which std::make_unique does not
// have, hence the plain new.
std::unique_ptr<IwBSplineSurface> IwKernelAccess::MakeSurface(Handle(Geom_BSplineSurface) surface)
{
    auto data = std::make_unique<IwBSplineSurfaceData>();
    data->surface = std::move(surface);
    return std::unique_ptr<IwBSplineSurface>(new IwBSplineSurface(std::move(data)));
}

IwStatus IwBSplineSurface::CreateBilinearSurface(IwContext& context, const IwVector3d& p00, const IwVector3d& p10,
                                                 const IwVector3d& p01, const IwVector3d& p11,
                                                 std::unique_ptr<IwBSplineSurface>& out)
{
    // Twice the areas of the two corner triangles; a patch without area is no surface.
    const double area = (p10 - p00).Cross(p01 - p00).Length() + (p11 - p10).Cross(p11 - p01).Length();
    // One triangle is taken at p00 and the other at p11, so a patch with one collapsed side still
    // passes: with p10 equal to p00 the first term is 0 but the second need not be. The limit is
    // squared because it is compared with an area: 1e-7 gives 1e-14.
    const double tol = context.GetPointTolerance();
    if (area <= tol * tol)
        return IW_ERR_DEGENERATE;
    try {
        // The engine's 2-D array keeps row pointers offset by the lower bound, which the
        // compiler's bounds analysis mistakes for an overrun.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
        TColgp_Array2OfPnt poles(1, 2, 1, 2);
        // The first index runs along u and the second along v, so poles(2, 1) is the corner at u
        // 1, v 0.
        poles(1, 1) = ToPnt(p00);
        poles(2, 1) = ToPnt(p10);
        poles(1, 2) = ToPnt(p01);
        poles(2, 2) = ToPnt(p11);
#pragma GCC diagnostic pop
        TColStd_Array1OfReal knots(1, 2);
        knots(1) = 0.0;
        knots(2) = 1.0;
        TColStd_Array1OfInteger mults(1, 2);
        // Multiplicity 2, the degree plus one, clamps the patch to its corners. The full knot
        // vector is 0, 0, 1, 1: four entries for two poles of degree 1.
        mults(1) = mults(2) = 2;
        out = IwKernelAccess::MakeSurface(new Geom_BSplineSurface(poles, knots, knots, mults, mults, 1, 1));
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

IwStatus IwBSplineSurface::CreateConePatch(IwContext& context, const IwAxis2Placement& placement, double radius1,
                                           double radius2, double startDeg, double endDeg, double height,
                                           int parameterisation, std::unique_ptr<IwBSplineSurface>& out)
{
    const double tol = context.GetPointTolerance();
    // Testing the larger radius refuses two zero radii but lets a single zero through, so radii 1
    // and 0 give a cone that ends in its apex.
    if (parameterisation != 0 || radius1 < 0.0 || radius2 < 0.0 || std::max(radius1, radius2) <= tol)
        return IW_ERR_BAD_ARGUMENT;
    const double sweep = endDeg - startDeg;
    // The negated comparisons also refuse a NaN height or sweep, which a plain "at or below" test
    // would let pass.
    if (!(height > tol) || !(sweep > 0.0) || sweep > 360.0)
        return IW_ERR_BAD_ARGUMENT;
    try {
        const double u0 = startDeg * kDegToRad, u1 = endDeg * kDegToRad;
        Handle(Geom_BSplineSurface) surface;
        // Equal radii would mean a half-angle of 0, which the engine's cone does not accept, so
        // they become a cylinder of radius1 whose v is the height itself.
        if (std::fabs(radius2 - radius1) <= tol) {
            surface = ToBSpline(new Geom_CylindricalSurface(ToAx3(placement), radius1), u0, u1, 0.0, height);
        } else {
            // The cone's parameter v runs along the slanted generatrix.
            const double semiAngle = std::atan((radius2 - radius1) / height);
            // For radii 0.5 and 1.5 at height 2 the half-angle is atan(0.5) and the slant is about
            // 2.236, the square root of 1 + 4. A narrowing cone has a negative angle, but its
            // cosine is still positive.
            const double slant = height / std::cos(semiAngle);
            surface = ToBSpline(new Geom_ConicalSurface(ToAx3(placement), semiAngle, radius1), u0, u1, 0.0, slant);
        }
        if (surface.IsNull())
            return IW_ERR_ENGINE;
        out = IwKernelAccess::MakeSurface(surface);
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

IwStatus HwMakeSphere(IwContext& context, const IwVector3d& centre, double radius,
                      std::unique_ptr<IwBSplineSurface>& out)
{
    // Written as a negation so that a NaN radius is refused too.
    if (!(radius > context.GetPointTolerance()))
        return IW_ERR_BAD_ARGUMENT;
    try {
        // The frame is fixed to the world axes: the poles lie along Z and longitude 0 points along
        // X, whatever the centre.
        const gp_Ax3 frame(ToPnt(centre), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
        Handle(Geom_BSplineSurface) surface =
            ToBSpline(new Geom_SphericalSurface(frame, radius), 0.0, 2.0 * M_PI, -M_PI / 2.0, M_PI / 2.0);
        if (surface.IsNull())
            return IW_ERR_ENGINE;
        out = IwKernelAccess::MakeSurface(surface);
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

IwVector3d IwBSplineSurface::EvaluatePoint(double u, double v) const
{
    const Handle(Geom_BSplineSurface)& s = m_data->surface;
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    // Clamping keeps the result on the patch; outside its bounds the engine would extend the end
    // polynomials. On a bilinear patch u = 1.3 gives the point at u = 1.
    return FromXyz(s->Value(std::clamp(u, u0, u1), std::clamp(v, v0, v1)).XYZ());
}

void IwBSplineSurface::GetParameterRange(double& u0, double& u1, double& v0, double& v1) const
{
    m_data->surface->Bounds(u0, u1, v0, v1);
}

int IwBSplineSurface::GetDegreeU() const { return m_data->surface->UDegree(); }
int IwBSplineSurface::GetDegreeV() const { return m_data->surface->VDegree(); }
// Weights varying in one direction are enough to make the surface rational, as with a cone patch,
// which is rational in u alone.
bool IwBSplineSurface::IsRational() const { return m_data->surface->IsURational() || m_data->surface->IsVRational(); }
int IwBSplineSurface::GetControlPointCountU() const { return m_data->surface->NbUPoles(); }
int IwBSplineSurface::GetControlPointCountV() const { return m_data->surface->NbVPoles(); }

// The v loop is the outer one, so a bilinear patch returns p00, p10, p01, p11.
std::vector<IwVector3d> IwBSplineSurface::GetControlPoints() const
{
    const Handle(Geom_BSplineSurface)& s = m_data->surface;
    std::vector<IwVector3d> points;
    for (int j = 1; j <= s->NbVPoles(); ++j)
        for (int i = 1; i <= s->NbUPoles(); ++i)
            points.push_back(FromXyz(s->Pole(i, j).XYZ()));
    return points;
}

// Walks the poles in the same order as GetControlPoints, so equal indices belong together; both
// loops must change together. A polynomial surface yields 1 throughout.
std::vector<double> IwBSplineSurface::GetWeights() const
{
    const Handle(Geom_BSplineSurface)& s = m_data->surface;
    std::vector<double> weights;
    for (int j = 1; j <= s->NbVPoles(); ++j)
        for (int i = 1; i <= s->NbUPoles(); ++i)
            weights.push_back(s->Weight(i, j));
    return weights;
}

// The engine stores distinct knots with multiplicities. Each is repeated here, so knots 0 and 1
// with multiplicity 2 become 0, 0, 1, 1.
std::vector<double> IwBSplineSurface::GetKnotsU() const
{
    const Handle(Geom_BSplineSurface)& s = m_data->surface;
    std::vector<double> knots;
    for (int i = 1; i <= s->NbUKnots(); ++i)
        knots.insert(knots.end(), static_cast<size_t>(s->UMultiplicity(i)), s->UKnot(i));
    return knots;
}

// Expands the v knots as GetKnotsU does for u; the two lengths can differ, since degree and pole
// count are separate for each direction.
std::vector<double> IwBSplineSurface::GetKnotsV() const
{
    const Handle(Geom_BSplineSurface)& s = m_data->surface;
    std::vector<double> knots;
    for (int i = 1; i <= s->NbVKnots(); ++i)
        knots.insert(knots.end(), static_cast<size_t>(s->VMultiplicity(i)), s->VKnot(i));
    return knots;
}
