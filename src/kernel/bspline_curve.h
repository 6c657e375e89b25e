// B-spline curves of the kernel: line segments, circles and curves through points, with
// the evaluation and the data an exporter or a renderer reads.
#pragma once
#include "kernel/axis2_placement.h"

#include <memory>
#include <span>
#include <vector>

class IwContext;
struct IwBSplineCurveData;

class IwBSplineCurve {
public:
    ~IwBSplineCurve();
    IwBSplineCurve(const IwBSplineCurve&) = delete;
    IwBSplineCurve& operator=(const IwBSplineCurve&) = delete;

    /// Straight segment from start to end (degree 1, parameter 0..length). dimension must
    /// be 3; coincident points give IW_ERR_DEGENERATE. out is set only on success.
    static IwStatus CreateLineSegment(IwContext& context, int dimension, const IwVector3d& start,
                                      const IwVector3d& end, std::unique_ptr<IwBSplineCurve>& out);

    /// Arc of the circle about the placement's origin in its XY plane, from startDeg to
    /// endDeg (degrees, measured from the placement's X axis towards its Y axis); 0 to 360
    /// is the full circle. parameterisation 0 is the only one offered (rational quadratic).
    /// A radius at or below 0, an empty range or one longer than 360 give IW_ERR_BAD_ARGUMENT.
    static IwStatus CreateCircleSegment(IwContext& context, int dimension, const IwAxis2Placement& placement,
                                        double radius, double startDeg, double endDeg, int parameterisation,
                                        std::unique_ptr<IwBSplineCurve>& out);

    /// Cubic curve through the points in order (chord-length parameters). Needs two or
    /// more points with no two consecutive ones coincident, else IW_ERR_DEGENERATE.
    static IwStatus CreateInterpolating(IwContext& context, std::span<const IwVector3d> points,
                                        std::unique_ptr<IwBSplineCurve>& out);

    /// Point at parameter t; a t outside the range is clamped to it.
    [[nodiscard]] IwVector3d EvaluatePoint(double t) const;
    void GetParameterRange(double& t0, double& t1) const;
    [[nodiscard]] int GetDegree() const;
    [[nodiscard]] bool IsRational() const;
    [[nodiscard]] std::vector<IwVector3d> GetControlPoints() const;
    /// One weight per control point (all 1 for a polynomial curve).
    [[nodiscard]] std::vector<double> GetWeights() const;
    /// The full knot vector, each knot repeated by its multiplicity.
    [[nodiscard]] std::vector<double> GetKnots() const;

    [[nodiscard]] const IwBSplineCurveData& Data() const { return *m_data; }

private:
    explicit IwBSplineCurve(std::unique_ptr<IwBSplineCurveData> data);
    friend struct IwKernelAccess;
    std::unique_ptr<IwBSplineCurveData> m_data;
};
