/*
 * Builds line segments, circular arcs and interpolated curves as Open CASCADE B-splines and
 * answers questions about them. Each creation method checks its arguments first, builds the
 * geometry in a try block that turns engine exceptions into a status, and wraps the result through
 * IwKernelAccess::MakeCurve. The out pointer is assigned only on success, so a failed call leaves
 * the caller's former curve in place. The queries all read the one handle stored at creation and
 * turn the engine's lists, which count from 1, into plain vectors.
 */
#include "kernel/bspline_curve.h"

#include "kernel/context.h"
#include "kernel/kernel_internal.h"

#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomConvert.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>

IwBSplineCurve::IwBSplineCurve(std::unique_ptr<IwBSplineCurveData> data) : m_data(std::move(data)) {}
// Defined here, where IwBSplineCurveData is complete, as unique_ptr needs in order to delete it.
IwBSplineCurve::~IwBSplineCurve() = default;

// The handle must not be null, because the query methods use it without a check.
std::unique_ptr<IwBSplineCurve> IwKernelAccess::MakeCurve(Handle(Geom_BSplineCurve) curve)
{
    auto data = std::make_unique<IwBSplineCurveData>();
    data->curve = std::move(curve);
    return std::unique_ptr<IwBSplineCurve>(new IwBSplineCurve(std::move(data)));
}

IwStatus IwBSplineCurve::CreateLineSegment(IwContext& context, int dimension, const IwVector3d& start,
                                           const IwVector3d& end, std::unique_ptr<IwBSplineCurve>& out)
{
    if (dimension != 3)
        return IW_ERR_BAD_ARGUMENT;
    const double length = (end - start).Length();
    // Ends within the point tolerance would give a segment without a usable direction or knot
    // range.
    if (length <= context.GetPointTolerance())
        return IW_ERR_DEGENERATE;
    try {
        TColgp_Array1OfPnt poles(1, 2);
        poles(1) = ToPnt(start);
        poles(2) = ToPnt(end);
        TColStd_Array1OfReal knots(1, 2);
        // Knots from 0 to the length make the parameter a distance from the start: from (0,0,0) to
        // (3,4,0) the range is 0 to 5, and t = 2.5 gives (1.5,2,0).
        knots(1) = 0.0;
        knots(2) = length;
        TColStd_Array1OfInteger mults(1, 2);
        // Double knots at both ends make the degree 1 curve start and stop at its poles; the 4
        // knots match 2 poles + degree + 1.
        mults(1) = mults(2) = 2;
        out = IwKernelAccess::MakeCurve(new Geom_BSplineCurve(poles, knots, mults, 1));
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

IwStatus IwBSplineCurve::CreateCircleSegment(IwContext&, int dimension, const IwAxis2Placement& placement,
                                             double radius, double startDeg, double endDeg, int parameterisation,
                                             std::unique_ptr<IwBSplineCurve>& out)
{
    if (dimension != 3 || parameterisation != 0 || !(radius > 0.0))
        return IW_ERR_BAD_ARGUMENT;
    const double sweep = endDeg - startDeg;
    // The end must be given above the start, by one full turn at most. An arc across the zero
    // angle runs from 350 to 370; 350 to 10 has a sweep of -340 and is refused.
    if (!(sweep > 0.0) || sweep > 360.0)
        return IW_ERR_BAD_ARGUMENT;
    try {
        const gp_Ax2 frame(ToPnt(placement.GetOrigin()), gp_Dir(ToVec(placement.GetZAxis())),
                           gp_Dir(ToVec(placement.GetXAxis())));
        Handle(Geom_Circle) circle = new Geom_Circle(gp_Circ(frame, radius));
        const double a0 = startDeg * M_PI / 180.0;
        const double a1 = endDeg * M_PI / 180.0;
        Handle(Geom_TrimmedCurve) arc = new Geom_TrimmedCurve(circle, a0, a1);
        // This conversion gives a rational curve that follows the arc exactly, but its parameter
        // does not advance evenly with the angle.
        Handle(Geom_BSplineCurve) curve = GeomConvert::CurveToBSplineCurve(arc, Convert_TgtThetaOver2);
        if (curve.IsNull())
            return IW_ERR_ENGINE;
        // The non-periodic form has its closing pole written out, so that knots = poles + degree +
        // 1 holds for the lists returned below.
        if (curve->IsPeriodic())
            curve->SetNotPeriodic();
        out = IwKernelAccess::MakeCurve(curve);
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

IwStatus IwBSplineCurve::CreateInterpolating(IwContext& context, std::span<const IwVector3d> points,
                                             std::unique_ptr<IwBSplineCurve>& out)
{
    if (points.size() < 2)
        return IW_ERR_DEGENERATE;
    // Only neighbours are compared, as equal ones would leave no parameter step between them. The
    // first and last point may coincide.
    for (size_t i = 1; i < points.size(); ++i)
        if ((points[i] - points[i - 1]).Length() <= context.GetPointTolerance())
            return IW_ERR_DEGENERATE;
    try {
        Handle(TColgp_HArray1OfPnt) poles = new TColgp_HArray1OfPnt(1, static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
            poles->SetValue(static_cast<int>(i) + 1, ToPnt(points[i]));
        // Standard_False asks for a non-periodic curve, so even when the ends meet, the join is
        // not made smooth.
        GeomAPI_Interpolate interpolate(poles, Standard_False, context.GetPointTolerance());
        interpolate.Perform();
        if (!interpolate.IsDone())
            return IW_ERR_ENGINE;
        out = IwKernelAccess::MakeCurve(interpolate.Curve());
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_ENGINE;
    }
}

IwVector3d IwBSplineCurve::EvaluatePoint(double t) const
{
    const Handle(Geom_BSplineCurve)& c = m_data->curve;
    // A parameter outside the range gives the nearer end point: on a range of 0 to 5, t = 7 is
    // evaluated at 5.
    const double clamped = std::clamp(t, c->FirstParameter(), c->LastParameter());
    return FromXyz(c->Value(clamped).XYZ());
}

void IwBSplineCurve::GetParameterRange(double& t0, double& t1) const
{
    t0 = m_data->curve->FirstParameter();
    t1 = m_data->curve->LastParameter();
}

int IwBSplineCurve::GetDegree() const
{
    return m_data->curve->Degree();
}

bool IwBSplineCurve::IsRational() const
{
    return m_data->curve->IsRational();
}

std::vector<IwVector3d> IwBSplineCurve::GetControlPoints() const
{
    std::vector<IwVector3d> points;
    const Handle(Geom_BSplineCurve)& c = m_data->curve;
    for (int i = 1; i <= c->NbPoles(); ++i)
        points.push_back(FromXyz(c->Pole(i).XYZ()));
    return points;
}

// Gives one weight per control point, in the order of GetControlPoints(); on a non-rational curve
// each is 1.
std::vector<double> IwBSplineCurve::GetWeights() const
{
    std::vector<double> weights;
    const Handle(Geom_BSplineCurve)& c = m_data->curve;
    for (int i = 1; i <= c->NbPoles(); ++i)
        weights.push_back(c->Weight(i));
    return weights;
}

std::vector<double> IwBSplineCurve::GetKnots() const
{
    std::vector<double> knots;
    const Handle(Geom_BSplineCurve)& c = m_data->curve;
    // The engine stores each distinct knot with a multiplicity; here it is written out that many
    // times. A line segment of length 5 gives 0, 0, 5, 5.
    for (int i = 1; i <= c->NbKnots(); ++i)
        knots.insert(knots.end(), static_cast<size_t>(c->Multiplicity(i)), c->Knot(i));
    return knots;
}
