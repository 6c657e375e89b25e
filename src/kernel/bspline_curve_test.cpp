// Kernel curves against points worked out by hand: segments, circles, curves through points.
#include "kernel/bspline_curve.h"
#include "kernel/context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The checks are non-fatal, so one mismatch still lets the other components report theirs; tol is
// an absolute bound on each component.
void ExpectVectorNear(const IwVector3d& got, const IwVector3d& want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(IwBSplineCurveTest, LineSegmentRunsFromStartToEnd)
{
    IwContext context;
    std::unique_ptr<IwBSplineCurve> curve;
    // The offset is (3, 4, 0), so the length is 5 and the parameter runs from 0 to 5. The midpoint
    // parameter 2.5 must then give (2.5, 4, 3).
    ASSERT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, {1, 2, 3}, {4, 6, 3}, curve), IW_SUCCESS);
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_TRUE(curve);
    double t0, t1;
    curve->GetParameterRange(t0, t1);
    ExpectVectorNear(curve->EvaluatePoint(t0), {1, 2, 3}, 1e-14);
    ExpectVectorNear(curve->EvaluatePoint(t1), {4, 6, 3}, 1e-14);
    ExpectVectorNear(curve->EvaluatePoint(0.5 * (t0 + t1)), {2.5, 4, 3}, 1e-14);
    EXPECT_EQ(curve->GetDegree(), 1);
    EXPECT_EQ(curve->GetControlPoints().size(), 2u);
}

TEST(IwBSplineCurveTest, LineSegmentRefusesBadInputAndKeepsTheOutput)
{
    IwContext context;
    std::unique_ptr<IwBSplineCurve> curve;
    // Each call has one thing wrong: the first repeats a point in three dimensions, the second has
    // distinct points but asks for dimension 2.
    EXPECT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, {1, 2, 3}, {1, 2, 3}, curve), IW_ERR_DEGENERATE);
    EXPECT_EQ(IwBSplineCurve::CreateLineSegment(context, 2, {0, 0, 0}, {1, 0, 0}, curve), IW_ERR_BAD_ARGUMENT);
    // Both calls share a pointer that started empty, so null here shows that neither failure wrote
    // to it.
    EXPECT_FALSE(curve);
}

TEST(IwBSplineCurveTest, FullCircleLiesOnTheCircleInThePlacementPlane)
{
    IwContext context;
    IwAxis2Placement placement;
    // Circle about (1, 2, 3) in the plane spanned by Z (x direction) and X (y direction).
    ASSERT_EQ(placement.SetCanonical({1, 2, 3}, {0, 0, 1}, {1, 0, 0}), IW_SUCCESS);
    std::unique_ptr<IwBSplineCurve> curve;
    ASSERT_EQ(IwBSplineCurve::CreateCircleSegment(context, 3, placement, 0.75, 0.0, 360.0, 0, curve), IW_SUCCESS);
    EXPECT_TRUE(curve->IsRational());
    double t0, t1;
    curve->GetParameterRange(t0, t1);
    // The placement's x direction is world Z, so angle 0 lies at z = 3 + 0.75.
    ExpectVectorNear(curve->EvaluatePoint(t0), {1, 2, 3.75}, 1e-12); // start on the x direction
    ExpectVectorNear(curve->EvaluatePoint(t1), {1, 2, 3.75}, 1e-12); // closed
    // Equal parameter steps on a rational quadratic arc are not equal angle steps, so the samples
    // are tested for distance and plane and not against a computed angle.
    for (int k = 0; k <= 16; ++k) {
        const IwVector3d p = curve->EvaluatePoint(t0 + (t1 - t0) * k / 16.0);
        EXPECT_NEAR((p - IwVector3d(1, 2, 3)).Length(), 0.75, 1e-12);
        // The circle's plane is spanned by Z and X, so y keeps the centre's value all the way
        // round.
        EXPECT_NEAR(p.y, 2.0, 1e-12);
    }
}

TEST(IwBSplineCurveTest, CircleRefusesBadRadiusAndRange)
{
    IwContext context;
    IwAxis2Placement placement;
    std::unique_ptr<IwBSplineCurve> curve;
    // In turn: a zero radius, an empty range from 90 to 90, and a sweep of 400 degrees, which is
    // more than one turn.
    EXPECT_EQ(IwBSplineCurve::CreateCircleSegment(context, 3, placement, 0.0, 0.0, 360.0, 0, curve), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(IwBSplineCurve::CreateCircleSegment(context, 3, placement, 1.0, 90.0, 90.0, 0, curve), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(IwBSplineCurve::CreateCircleSegment(context, 3, placement, 1.0, 0.0, 400.0, 0, curve), IW_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(curve);
}

TEST(IwBSplineCurveTest, InterpolatingCurvePassesThroughItsPoints)
{
    IwContext context;
    const std::vector<IwVector3d> points = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 2}};
    std::unique_ptr<IwBSplineCurve> curve;
    ASSERT_EQ(IwBSplineCurve::CreateInterpolating(context, points, curve), IW_SUCCESS);
    // Chord-length parameters: each point sits at the running sum of chord lengths,
    // scaled to the curve's range.
    std::vector<double> chord(1, 0.0);
    // The chords are about 2.236, 2.449, 2.449 and 2.236, 9.371 in total, so the middle point
    // falls at half of the range.
    for (size_t i = 1; i < points.size(); ++i)
        chord.push_back(chord.back() + (points[i] - points[i - 1]).Length());
    double t0, t1;
    curve->GetParameterRange(t0, t1);
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const double t = t0 + (t1 - t0) * chord[i] / chord.back();
        ExpectVectorNear(curve->EvaluatePoint(t), points[i], 1e-9);
    }
}

TEST(IwBSplineCurveTest, InterpolatingCurveRefusesTooFewOrRepeatedPoints)
{
    IwContext context;
    std::unique_ptr<IwBSplineCurve> curve;
    const std::vector<IwVector3d> one = {{1, 1, 1}};
    // Only the second and third points coincide. The chord between them is 0, which would give two
    // points the same parameter.
    const std::vector<IwVector3d> repeated = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(IwBSplineCurve::CreateInterpolating(context, one, curve), IW_ERR_DEGENERATE);
    EXPECT_EQ(IwBSplineCurve::CreateInterpolating(context, repeated, curve), IW_ERR_DEGENERATE);
    EXPECT_FALSE(curve);
}

} // namespace
