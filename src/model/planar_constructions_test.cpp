// Planar constructions against intersections, centres and distances worked out by hand.
#include "model/planar_constructions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// About 57.3; dividing by it gives the radians that std::tan expects.
constexpr double kDegreesPerRadianForTest = 180.0 / 3.141592653589793;

TEST(ProjectParam2DTest, GivesTheParameterAlongTheSegment)
{
    const double s[4] = {1, 1, 3, 1};
    double t = -1;
    // The height of 7 above the segment must not matter: only the 1.5 units along its length of 2
    // count, giving 0.75.
    const double p[2] = {2.5, 7};
    ProjectParam2D(t, p, s);
    EXPECT_DOUBLE_EQ(t, 0.75);
    // One unit before the start of a segment of length 2 gives -0.5, which shows that the
    // parameter is not clamped.
    const double before[2] = {0, 0};
    ProjectParam2D(t, before, s);
    EXPECT_DOUBLE_EQ(t, -0.5);
    // Both ends are equal, so the projection would divide by zero; the parameter has to be 0
    // instead.
    const double point[4] = {2, 2, 2, 2};
    ProjectParam2D(t, p, point);
    EXPECT_EQ(t, 0.0);
    const double tiny[4] = {0, 0, 5e-8, 5e-8}; // squared length 5e-15, not above 1e-14
    ProjectParam2D(t, p, tiny);
    EXPECT_EQ(t, 0.0);
}

TEST(IntersectLines2DTest, FindsCrossingLinesWithTheirParameters)
{
    struct Case { const char* name; double l1[4], l2[4]; double x[2], t1, t2; };
    // The parameters count whole segments, not lengths. In the last case the lines x = y and x + y
    // = 5 meet at (2.5, 2.5), two and a half segments along each, so values above 1 are expected.
    const Case cases[] = {
        {"X axis and vertical line", {0, 0, 1, 0}, {2, -1, 2, 1}, {2, 0}, 2.0, 0.5},
        {"diagonals of a square", {0, 0, 2, 2}, {0, 2, 2, 0}, {1, 1}, 0.5, 0.5},
        {"meeting outside both segments", {0, 0, 1, 1}, {5, 0, 4, 1}, {2.5, 2.5}, 2.5, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start at -9 and found at false, so a call that writes nothing cannot pass.
        double x[2] = {-9, -9}, t1 = -9, t2 = -9;
        bool found = false;
        IntersectLines2D(c.l1, c.l2, x, t1, t2, found);
        ASSERT_TRUE(found);
        EXPECT_NEAR(x[0], c.x[0], 1e-14);
        EXPECT_NEAR(x[1], c.x[1], 1e-14);
        EXPECT_NEAR(t1, c.t1, 1e-14);
        EXPECT_NEAR(t2, c.t2, 1e-14);
    }
}

TEST(IntersectLines2DTest, ParallelDistinctLinesAreNotFoundAndLeaveTheOutputs)
{
    struct Case { const char* name; double l1[4], l2[4]; };
    const Case cases[] = {{"parallel", {0, 0, 1, 0}, {0, 1, 5, 1}},
                          {"anti-parallel", {0, 0, 1, 1}, {3, 2, 1, 0}},
                          {"within 1e-7 radian", {0, 0, 1, 0}, {0, 1, 1, 1 + 5e-8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double x[2] = {-9, -9}, t1 = -9, t2 = -9;
        // Starting from true proves that the function itself clears the flag.
        bool found = true;
        IntersectLines2D(c.l1, c.l2, x, t1, t2, found);
        EXPECT_FALSE(found);
        EXPECT_EQ(x[0], -9);
        EXPECT_EQ(t1, -9);
        EXPECT_EQ(t2, -9);
    }
}

TEST(IntersectLines2DTest, CollinearSegmentsMeetAtTheMidpointOfTheirClosestEnds)
{
    // (0,0)-(4,0) and (3,0)-(8,0): closest ends are P1 (4, 0) and Q0 (3, 0).
    const double l1[4] = {0, 0, 4, 0};
    // The four end distances are 3, 8, 1 and 4, so P1 and Q0 are chosen and their midpoint is
    // (3.5, 0). That is 3.5 of 4 units along the first segment and 0.5 of 5 along the second.
    const double l2[4] = {3, 0, 8, 0};
    double x[2], t1, t2;
    bool found = false;
    IntersectLines2D(l1, l2, x, t1, t2, found);
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(x[0], 3.5);
    EXPECT_DOUBLE_EQ(x[1], 0.0);
    EXPECT_DOUBLE_EQ(t1, 3.5 / 4);
    EXPECT_DOUBLE_EQ(t2, 0.5 / 5);
}

TEST(CircleFrom3Points2DTest, FindsTheCentreOrTellsWhyNot)
{
    // A right angle at b makes a-c a diameter, so the centre is its midpoint (1, 1).
    const double a[2] = {0, 0}, b[2] = {2, 0}, c[2] = {2, 2};
    double centre[2] = {-9, -9};
    // Each flag starts at the opposite of what is expected, so all three must be written.
    bool coincident = true, noCircle = true, found = false;
    CircleFrom3Points2D(a, b, c, centre, coincident, noCircle, found);
    EXPECT_TRUE(found);
    EXPECT_FALSE(coincident);
    EXPECT_FALSE(noCircle);
    EXPECT_NEAR(centre[0], 1, 1e-14);
    EXPECT_NEAR(centre[1], 1, 1e-14);

    // Points of the circle of radius 5 about (-1, 2).
    const double p[3][2] = {{4, 2}, {-1, 7}, {2, -2}};
    CircleFrom3Points2D(p[0], p[1], p[2], centre, coincident, noCircle, found);
    EXPECT_TRUE(found);
    EXPECT_NEAR(centre[0], -1, 1e-13);
    EXPECT_NEAR(centre[1], 2, 1e-13);

    // Collinear with a and b: the bisectors x = 1 and x = 3 are parallel and two units apart, so
    // there is no centre.
    const double d[2] = {4, 0};
    // Resetting the centre removes the previous result, so the check below can tell that nothing
    // was written.
    centre[0] = centre[1] = -9;
    CircleFrom3Points2D(a, b, d, centre, coincident, noCircle, found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(noCircle);
    EXPECT_FALSE(coincident);
    EXPECT_EQ(centre[0], -9);

    // Only 5e-8 from a, but passed as the third point, so nothing but the comparison of the first
    // and third points can catch it.
    const double nearA[2] = {5e-8, 0};
    CircleFrom3Points2D(a, b, nearA, centre, coincident, noCircle, found);
    EXPECT_TRUE(coincident);
    EXPECT_FALSE(found);
    // Coincident points are reported on their own: noCircle stays false although no centre was
    // found.
    EXPECT_FALSE(noCircle);
}

TEST(PointLineDistanceTest, MeasuresNormalToTheLine)
{
    const double point[3] = {3, 4, 10};
    const double origin[3] = {0, 0, 0};
    // The direction has length 2, so a distance that forgot to normalise it would be wrong. The
    // height of 10 runs along the line and drops out, leaving the hypotenuse of 3 and 4.
    const double zAxis[3] = {0, 0, 2};
    EXPECT_NEAR(PointLineDistance(point, origin, zAxis), 5.0, 1e-14);
}

TEST(ProjectPointToPlaneTest, DropsTheNormalComponent)
{
    const double point[3] = {1, 2, 3};
    const double planePoint[3] = {0, 0, -1};
    // A normal of length 4 must give the same foot as a unit normal: only z changes, from 3 to the
    // plane's -1.
    const double normal[3] = {0, 0, 4};
    double out[3];
    ProjectPointToPlane(point, planePoint, normal, out);
    EXPECT_NEAR(out[0], 1, 1e-14);
    EXPECT_NEAR(out[1], 2, 1e-14);
    EXPECT_NEAR(out[2], -1, 1e-14);
    // With no direction to project along, the result is the zero point, not the input point.
    const double zero[3] = {0, 0, 0};
    ProjectPointToPlane(point, planePoint, zero, out);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[2], 0.0);
}

} // namespace

namespace {

// The outputs of one call, preset to -9 so that a test can tell an element left unwritten from one
// set to 0 or 1.
struct InterceptResult {
    double intercept[3] = {-9, -9, -9};
    double zero[3] = {-9, -9, -9};
    double nearAxis[3] = {-9, -9, -9};
};

InterceptResult Intercepts(std::initializer_list<double> a, std::initializer_list<double> b, char code)
{
    InterceptResult r;
    // The lists are copied into vectors because LineAxisIntercept takes plain pointers to three
    // doubles.
    const std::vector<double> p1(a), p2(b);
    LineAxisIntercept(p1.data(), p2.data(), r.intercept, code, r.zero, r.nearAxis);
    return r;
}

TEST(LineAxisInterceptTest, SlopedLineCrossesBothAxes)
{
    // Through (1, 3) and (3, 7): slope 2, crosses Y at 1 and X at -0.5.
    const InterceptResult r = Intercepts({1, 3, 0}, {3, 7, 0}, '2');
    EXPECT_DOUBLE_EQ(r.intercept[0], -0.5);
    EXPECT_DOUBLE_EQ(r.intercept[1], 1.0);
    EXPECT_EQ(r.intercept[2], 0.0);
    EXPECT_EQ(r.zero[0], 0.0);
    EXPECT_EQ(r.zero[1], 0.0);
    // The line is about 63.4 degrees from X and 26.6 from Y, outside both ten-degree bands.
    EXPECT_EQ(r.nearAxis[0], 0.0);
    EXPECT_EQ(r.nearAxis[1], 0.0);
    EXPECT_EQ(r.zero[2], -9); // the normal axis gets no flags
    EXPECT_EQ(r.nearAxis[2], -9);
}

TEST(LineAxisInterceptTest, LineAlongAnAxisSetsItsFlags)
{
    // Along Y at x = 1: crosses the X axis at 1, never the Y axis.
    const InterceptResult r = Intercepts({1, 3, 0}, {1, 7, 0}, '2');
    // The two flag arrays are indexed in opposite ways: a line along Y sets zero[1], its own axis,
    // but nearAxis[0], the axis it crosses.
    EXPECT_EQ(r.zero[1], 1.0);
    EXPECT_EQ(r.zero[0], 0.0);
    EXPECT_EQ(r.nearAxis[0], 1.0);
    EXPECT_EQ(r.nearAxis[1], 0.0);
    EXPECT_EQ(r.intercept[0], 1.0);
    EXPECT_EQ(r.intercept[1], -9); // not reached
}

TEST(LineAxisInterceptTest, UsesTheAxesOfEachPlane)
{
    struct Case { const char* name; char code; std::initializer_list<double> a, b; int r, s, t; };
    // The same in-plane line, slope 2 through (1, 3) of (r, s), laid into each plane.
    const Case cases[] = {{"ZX", 'C', {3, 5, 1}, {7, 5, 3}, 2, 0, 1},
                          {"YZ", 'B', {5, 1, 3}, {5, 3, 7}, 1, 2, 0},
                          {"XY by its letter", 'A', {1, 3, 5}, {3, 7, 5}, 0, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InterceptResult res = Intercepts(c.a, c.b, c.code);
        EXPECT_DOUBLE_EQ(res.intercept[c.r], -0.5);
        EXPECT_DOUBLE_EQ(res.intercept[c.s], 1.0);
        EXPECT_EQ(res.intercept[c.t], 0.0);
    }
}

TEST(LineAxisInterceptTest, NearAxisFlagsFollowTheTenDegreeBand)
{
    // One degree inside and one degree outside the limit of 10, so rounding in the tangent cannot
    // decide the outcome.
    const double tan9 = std::tan(9.0 / kDegreesPerRadianForTest), tan11 = std::tan(11.0 / kDegreesPerRadianForTest);
    EXPECT_EQ(Intercepts({0, 1, 0}, {1, 1 + tan9, 0}, '2').nearAxis[1], 1.0);
    EXPECT_EQ(Intercepts({0, 1, 0}, {1, 1 + tan11, 0}, '2').nearAxis[1], 0.0);
    EXPECT_EQ(Intercepts({0, 1, 0}, {-1, 1 + tan9, 0}, '2').nearAxis[1], 1.0); // near 180
    EXPECT_EQ(Intercepts({0, 1, 0}, {tan9, 2, 0}, '2').nearAxis[0], 1.0);      // near 90
}

TEST(LineAxisInterceptTest, OtherPlaneCodesChangeNothing)
{
    // The points would give valid intercepts for '2', so only the code can be why everything keeps
    // its -9.
    const InterceptResult r = Intercepts({1, 3, 0}, {3, 7, 0}, '5');
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.intercept[i], -9);
        EXPECT_EQ(r.zero[i], -9);
        EXPECT_EQ(r.nearAxis[i], -9);
    }
}

} // namespace
