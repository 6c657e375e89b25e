// Line-plane intersections and closest points of two lines against answers worked out by hand.
#include "model/line_plane.h"

#include <gtest/gtest.h>

namespace {

// The three cases fix what the result may depend on: the normal of length 3 pointing away from the
// line's direction still gives z = 1, so neither its length nor its sign matters. On the slanted
// line the point is (t, 0, t), and x + y = 2 gives t = 2, beyond p1.
TEST(IntersectLinePlaneTest, MeetsPlanesFromEitherSide)
{
    struct Case { const char* name; double p0[3], p1[3], q[3], n[3], want[3]; };
    const Case cases[] = {
        {"down onto z = 1", {2, 3, 5}, {2, 3, 4}, {0, 0, 1}, {0, 0, 1}, {2, 3, 1}},
        {"normal against the direction", {2, 3, 5}, {2, 3, 6}, {0, 0, 1}, {0, 0, -3}, {2, 3, 1}},
        {"slanted line, plane x + y = 2", {0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 0}, {2, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double out[3] = {-9, -9, -9};
        ASSERT_EQ(IntersectLinePlane(out, c.p0, c.p1, c.q, c.n), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.want[i], 1e-14);
    }
}

// A line lying in the plane is refused like a parallel one, although each of its points satisfies
// the plane equation, because there is no single point to return.
TEST(IntersectLinePlaneTest, RefusesParallelAndDegenerateInput)
{
    struct Case { const char* name; double p0[3], p1[3], q[3], n[3]; };
    const Case cases[] = {{"parallel", {0, 0, 5}, {1, 0, 5}, {0, 0, 0}, {0, 0, 1}},
                          {"in the plane", {0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 1}},
                          {"zero direction", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}},
                          {"zero normal", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double out[3] = {-9, -9, -9};
        EXPECT_EQ(IntersectLinePlane(out, c.p0, c.p1, c.q, c.n), -1);
        // The -9 put in beforehand shows that a refused call leaves out as it was.
        EXPECT_EQ(out[0], -9);
    }
}

TEST(LineLineClosestPointTest, FindsTheEndsOfTheCommonPerpendicular)
{
    // Line 1 along X at z = 0, line 2 along Y at x = 3, z = 2.
    const GeomLine l1{{0, 0, 0}, {1, 0, 0}, '5'};
    const GeomLine l2{{3, 5, 2}, {3, 6, 2}, '5'};
    double a[3], b[3];
    ASSERT_EQ(LineLineClosestPoint(a, b, l1, l2), 0);
    const double wantA[3] = {3, 0, 0}, wantB[3] = {3, 0, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i], wantA[i], 1e-14);
        EXPECT_NEAR(b[i], wantB[i], 1e-14);
    }
    // Crossing lines in one plane meet in one point.
    const GeomLine m1{{0, 0, 0}, {2, 2, 0}, 'A'};
    // This line is x + y = 2 and the other x = y. Their gap is zero, so the perpendicular has to
    // come from the two directions.
    const GeomLine m2{{0, 2, 0}, {2, 0, 0}, 'A'};
    ASSERT_EQ(LineLineClosestPoint(a, b, m1, m2), 0);
    EXPECT_NEAR(a[0], 1, 1e-14);
    EXPECT_NEAR(a[1], 1, 1e-14);
    EXPECT_NEAR(b[0], 1, 1e-14);
    EXPECT_NEAR(b[1], 1, 1e-14);
}

TEST(LineLineClosestPointTest, ParallelLinesFail)
{
    const GeomLine l1{{0, 0, 0}, {1, 0, 0}, 'A'};
    const GeomLine l2{{0, 1, 0}, {-3, 1, 0}, 'A'};
    double a[3] = {-9, -9, -9}, b[3] = {-9, -9, -9};
    EXPECT_EQ(LineLineClosestPoint(a, b, l1, l2), -1);
    EXPECT_EQ(a[0], -9);
    EXPECT_EQ(b[0], -9);
}

} // namespace
