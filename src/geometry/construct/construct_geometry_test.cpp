/*
 * Checks the construction geometry against answers that can be worked out by hand from small
 * numbers. Cases in tables run under SCOPED_TRACE, so a failure names its case. Coordinates are
 * compared within kTol through ExpectNear, while verdicts, counts and picture numbers must match
 * exactly. The tests share no state and can run in any order.
 */
#include "geometry/construct/construct_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTol = 1e-9;

void ExpectNear(Vec3 actual, Vec3 expected, double tol = kTol)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(ConstructGeometryTest, PointLineDistanceAndFoot)
{
    const ConstructLine xAxis{{0, 0, 0}, {2, 0, 0}};
    // (5, 3, 4) lies sqrt(3^2 + 4^2) = 5 from the X axis. Its foot at x = 5 is beyond both
    // defining points, which shows that the line is taken as infinite.
    EXPECT_NEAR(PointLineDistance2({5, 3, 4}, xAxis), 5.0, kTol);
    ExpectNear(ProjectPointOnLine({5, 3, 4}, xAxis), {5, 0, 0});
    EXPECT_EQ(PointLineDistance2({5, 3, 4}, {{1, 1, 1}, {1, 1, 1}}), 0.0) << "zero-length line";
}

TEST(ConstructGeometryTest, LinePlaneIntersections)
{
    struct Case {
        const char* name;
        ConstructLine line;
        Vec3 q;
        Vec3 n;
        bool found;
        Vec3 expected;
    };
    // In the slanted case n.d = 1 and n.(q - p0) = 2, so two steps of (1, 1, 0) lead to (2, 2, 0).
    const Case cases[] = {
        {"vertical line through z=5", {{1, 2, 0}, {1, 2, 1}}, {0, 0, 5}, {0, 0, 1}, true, {1, 2, 5}},
        {"slanted line, tilted plane", {{0, 0, 0}, {1, 1, 0}}, {2, 0, 0}, {1, 0, 0}, true, {2, 2, 0}},
        // No point 1e7 away along the line: parallel is refused, however far the gap.
        {"exactly parallel", {{0, 0, 1}, {1, 0, 1}}, {0, 0, 0}, {0, 0, 1}, false, {}},
        {"parallel with long vectors", {{0, 0, 1}, {1000, 0, 1}}, {0, 0, 0}, {0, 0, 500}, false, {}},
        {"zero-length line", {{0, 0, 0}, {0, 0, 0}}, {0, 0, 5}, {0, 0, 1}, false, {}},
        {"zero normal", {{0, 0, 0}, {0, 0, 1}}, {0, 0, 5}, {0, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker value: a refused case must leave it untouched, which the last check in the loop
        // confirms.
        Vec3 out{9, 9, 9};
        ASSERT_EQ(IntersectLinePlane(out, c.line, c.q, c.n), c.found);
        ExpectNear(out, c.found ? c.expected : Vec3{9, 9, 9});
    }
}

TEST(ConstructGeometryTest, PlanePlaneLineLiesInBoth)
{
    Vec3 p;
    Vec3 d;
    // z = 2 and x = 3 meet in the line x = 3, z = 2 along Y.
    ASSERT_TRUE(PlanePlaneLine(p, d, {0, 0, 2}, {0, 0, 1}, {3, 0, 0}, {1, 0, 0}));
    // The planes fix only x and z; any y is a valid point of the meeting line, so it is not
    // checked.
    EXPECT_NEAR(p.x, 3.0, kTol);
    EXPECT_NEAR(p.z, 2.0, kTol);
    // The sign of the direction follows the order of the two normals, so only its size is tested.
    EXPECT_NEAR(std::fabs(d.y), 1.0, kTol);
    EXPECT_FALSE(PlanePlaneLine(p, d, {0, 0, 2}, {0, 0, 1}, {0, 0, 5}, {0, 0, -1})) << "parallel planes";
}

TEST(ConstructGeometryTest, LineIntersectionCases)
{
    struct Case {
        const char* name;
        ConstructLine a;
        ConstructLine b;
        bool found;
        bool choice;
        Vec3 onA;
        Vec3 onB;
        double gap;
    };
    // The resolution passed below is 1e-4, so a gap of 1e-6 counts as meeting while 3 asks for a
    // choice. The parallel pair is refused by LineLineClosestPoint, the coincident one already by
    // LinesCoincide.
    const Case cases[] = {
        {"crossing in XY", {{0, 0, 0}, {1, 0, 0}}, {{2, -1, 0}, {2, 1, 0}}, true, false, {2, 0, 0}, {2, 0, 0}, 0.0},
        {"skew by 3 in Z", {{0, 0, 0}, {1, 0, 0}}, {{2, -1, 3}, {2, 1, 3}}, true, true, {2, 0, 0}, {2, 0, 3}, 3.0},
        {"below the resolution", {{0, 0, 0}, {1, 0, 0}}, {{2, -1, 1e-6}, {2, 1, 1e-6}}, true, false, {2, 0, 0},
         {2, 0, 1e-6}, 1e-6},
        {"parallel", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}, false, false, {}, {}, 0.0},
        {"coincident", {{0, 0, 0}, {1, 0, 0}}, {{5, 0, 0}, {7, 0, 0}}, false, false, {}, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntersectCandidates out;
        ASSERT_EQ(IntersectLines(out, c.a, c.b, 1e-4), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(out.needChoice, c.choice);
        ExpectNear(out.point[0], c.onA);
        ExpectNear(out.point[1], c.onB);
        ExpectNear(out.point[2], (c.onA + c.onB) / 2.0);
        EXPECT_NEAR(out.gap, c.gap, kTol);
        if (c.choice) {
            EXPECT_EQ(out.picture, 144u);
        }
    }
}

TEST(ConstructGeometryTest, CircleCircleCases)
{
    const Vec3 z{0, 0, 1};
    struct Case {
        const char* name;
        Vec3 ca;
        double ra;
        Vec3 cb;
        double rb;
        bool found;
        bool choice;
        unsigned picture;
        Vec3 first;
    };
    // first is the expected point 0. It lies on the first circle, at ra along the line of centres,
    // except in the nested case, where it lies on the second: 1 + 1 = 2.
    const Case cases[] = {
        {"touching from outside", {0, 0, 0}, 1, {3, 0, 0}, 2, true, false, 0, {1, 0, 0}},
        {"apart", {0, 0, 0}, 1, {5, 0, 0}, 2, true, true, 143, {1, 0, 0}},
        {"nested", {0, 0, 0}, 5, {1, 0, 0}, 1, true, true, 143, {2, 0, 0}},
        {"crossing", {0, 0, 0}, 5, {8, 0, 0}, 5, true, true, 142, {5, 0, 0}},
        {"equal circles", {1, 1, 0}, 2, {1, 1, 0}, 2, false, false, 0, {}},
        // Regression: nested about one centre, every candidate was that centre.
        {"concentric circles", {1, 1, 0}, 1, {1, 1, 0}, 3, false, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntersectCandidates out;
        ASSERT_EQ(IntersectCircles(out, c.ca, c.ra, c.cb, c.rb, z), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(out.needChoice, c.choice);
        EXPECT_EQ(out.picture, c.picture);
        ExpectNear(out.point[0], c.first);
    }
    // The 3-4-5 crossing: chord through x = 4 with half length 3.
    IntersectCandidates out;
    ASSERT_TRUE(IntersectCircles(out, {0, 0, 0}, 5, {8, 0, 0}, 5, z));
    // a = (25 + 64 - 25) / 16 = 4 and h = sqrt(25 - 16) = 3. Point 3 is on the +Y side because z x
    // (1, 0, 0) is +Y; the opposite normal would swap points 3 and 4.
    ExpectNear(out.point[3], {4, 3, 0});
    ExpectNear(out.point[4], {4, -3, 0});
    EXPECT_LT(out.gap, 0.0) << "crossing circles report a negative gap";
}

TEST(ConstructGeometryTest, LineCircleCases)
{
    // Reused by the calls below; each call clears it first, so flags from one case cannot leak
    // into the next.
    IntersectCandidates out;
    // A line through the centre offers only the centre and the two crossings.
    ASSERT_TRUE(IntersectLineCircle(out, {0, 0, 0}, 2, {{-5, 0, 0}, {5, 0, 0}}));
    EXPECT_FALSE(out.enabled[0] || out.enabled[1]);
    EXPECT_TRUE(out.enabled[2] && out.enabled[3] && out.enabled[4]);
    EXPECT_EQ(out.picture, 140u);
    // Point 3 lies ahead of the foot in the direction from p0 to p1.
    ExpectNear(out.point[3], {2, 0, 0});
    ExpectNear(out.point[4], {-2, 0, 0});

    // Tangent: the touching point, no choice.
    ASSERT_TRUE(IntersectLineCircle(out, {0, 0, 0}, 2, {{-5, 2, 0}, {5, 2, 0}}));
    EXPECT_FALSE(out.needChoice);
    ExpectNear(out.point[0], {0, 2, 0});

    // Apart: nearest edge point, midpoint and foot.
    ASSERT_TRUE(IntersectLineCircle(out, {0, 0, 0}, 2, {{-5, 6, 0}, {5, 6, 0}}));
    EXPECT_EQ(out.picture, 141u);
    ExpectNear(out.point[0], {0, 2, 0});
    ExpectNear(out.point[2], {0, 6, 0});
    ExpectNear(out.point[1], {0, 4, 0});
    EXPECT_NEAR(out.gap, 4.0, kTol);

    // Crossing off centre: chord at y = 1.2 of a circle of radius 2 (half chord 1.6).
    ASSERT_TRUE(IntersectLineCircle(out, {0, 0, 0}, 2, {{-5, 1.2, 0}, {5, 1.2, 0}}));
    EXPECT_EQ(out.picture, 140u);
    ExpectNear(out.point[3], {1.6, 1.2, 0});
    ExpectNear(out.point[4], {-1.6, 1.2, 0});
}

TEST(ConstructGeometryTest, LineSphereAndPlaneSphere)
{
    Vec3 a;
    Vec3 b;
    // The direction has length 2, but it is normalised inside, so the crossings stay at -3 and 3,
    // the one met first along the direction coming first.
    EXPECT_EQ(IntersectLineSphere(a, b, {-10, 0, 0}, {2, 0, 0}, {0, 0, 0}, 3), 2);
    ExpectNear(a, {-3, 0, 0});
    ExpectNear(b, {3, 0, 0});
    // A line missing the sphere gives the foot of the centre.
    EXPECT_EQ(IntersectLineSphere(a, b, {-10, 5, 0}, {1, 0, 0}, {1, 0, 0}, 3), 0);
    ExpectNear(a, {1, 5, 0});
    // A count of 1 needs r^2 - s^2 to be exactly 0; 9 - 9 from whole numbers gives that.
    EXPECT_EQ(IntersectLineSphere(a, b, {-10, 3, 0}, {1, 0, 0}, {0, 0, 0}, 3), 1);
    ExpectNear(a, {0, 3, 0});

    Vec3 centre;
    double radius = 0;
    // The plane passes 3 from the centre, so the circle has radius sqrt(25 - 9) = 4.
    ASSERT_TRUE(IntersectPlaneSphere(centre, radius, {0, 0, 3}, {0, 0, 1}, {1, 1, 0}, 5));
    ExpectNear(centre, {1, 1, 3});
    EXPECT_NEAR(radius, 4.0, kTol);
    EXPECT_FALSE(IntersectPlaneSphere(centre, radius, {0, 0, 6}, {0, 0, 1}, {1, 1, 0}, 5));
}

TEST(ConstructGeometryTest, AnglesBetweenDirections)
{
    constexpr double kPiHere = 3.141592653589793;
    EXPECT_NEAR(AngleBetween({1, 0, 0}, {0, 2, 0}), kPiHere / 2, kTol);
    EXPECT_NEAR(AngleBetween({0, 0, 1}, {0, 0, -3}), kPiHere, kTol);
    // The cosine of 1e-9 rounds to 1, so an angle taken from acos would come out as 0 and miss the
    // 1e-15 tolerance.
    EXPECT_NEAR(AngleBetween({1, 0, 0}, {1, 1e-9, 0}), 1e-9, 1e-15) << "accurate near zero";
    EXPECT_EQ(AngleBetween({0, 0, 0}, {1, 0, 0}), 0.0);
    // 178 is within 5 degrees of opposite to 0 and becomes 358 - 360 = -2; 170 is 10 degrees short
    // of it and stays; -170 is exactly opposite to 10.
    EXPECT_NEAR(NormalizeAngleNear(0.0, 178.0), -2.0, kTol);
    EXPECT_NEAR(NormalizeAngleNear(0.0, 170.0), 170.0, kTol);
    EXPECT_NEAR(NormalizeAngleNear(10.0, -170.0), 10.0, kTol);
}

} // namespace
