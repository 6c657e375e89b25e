/*
 * Checks the path functions against values worked out by hand, many of them on one small
 * rectangle, some in a frame given a quarter turn. Point lists are compared in order, so a wrong
 * running direction fails as surely as a wrong position. Where the outcome hangs on equality, as
 * for a point at exactly the radius, the numbers are binary-exact. Grid and box cases build their
 * areas with OrderFourCorners, so a change in the corner order shows in them too.
 */
#include "scanning/scan_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Grid coordinates are sums of multiples of the spacing: 1e-12 inch covers their rounding.
constexpr double kTol = 1e-12;

// The size check comes first and leaves the helper on a mismatch, so the loop cannot index past
// the shorter list. It leaves only the helper: the calling test goes on.
void ExpectPoints(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, kTol);
        EXPECT_NEAR(actual[i].y, expected[i].y, kTol);
        EXPECT_NEAR(actual[i].z, expected[i].z, kTol);
    }
}

// A PCS turned 90 degrees about Z and moved to (10, 2, 1): its X is machine +Y.
ScanFrame TurnedFrame()
{
    // The axes must stay unit length and at right angles, because ToPcs undoes ToMachine by dot
    // products alone.
    ScanFrame frame;
    frame.origin = {10, 2, 1};
    frame.axes[0] = {0, 1, 0};
    frame.axes[1] = {-1, 0, 0};
    frame.axes[2] = {0, 0, 1};
    return frame;
}

// Taught counterclockwise from the lower left, which is not the stored order. The centroid is
// (0.125, 0.075), so the corners have bearings of about 59, 121, 239 and 301 degrees once sorted.
const std::vector<Vec3> kRectangle = {{0, 0, 0.5}, {0.25, 0, 0.5}, {0.25, 0.15, 0.5}, {0, 0.15, 0.5}};

} // namespace

TEST(BearingTest, MeasuresClockwiseFromPlusY)
{
    struct Case { const char* name; Vec3 d; double bearing; };
    // The Z values of 5 and 3 show that height plays no part: the last vector is long in space but
    // too short in X/Y to have a direction.
    const Case cases[] = {{"plus Y", {0, 1, 0}, 0},       {"plus X", {1, 0, 0}, 90},  {"minus Y", {0, -1, 0}, 180},
                          {"minus X", {-1, 0, 0}, 270},   {"diagonal", {1, 1, 5}, 45}, {"upper left", {-1, 1, 0}, 315},
                          {"too short", {1e-8, 0, 3}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Bearing(c.d), c.bearing, 1e-12);
    }
}

TEST(OrderFourCornersTest, OrdersCornersByBearingWhateverTheTeachOrder)
{
    std::vector<Vec3> taught = kRectangle;
    // The loop reaches every order only if it starts from the sorted one and uses the same
    // comparison. The keys are 0, 0.25, 0.45 and 0.7, all different, so 24 teach orders are run.
    std::sort(taught.begin(), taught.end(), [](Vec3 a, Vec3 b) { return a.x + 3 * a.y < b.x + 3 * b.y; });
    do {
        const auto area = OrderFourCorners(taught);
        ASSERT_TRUE(area);
        ExpectPoints({area->corners.begin(), area->corners.end()},
                     {{0.25, 0.15, 0.5}, {0.25, 0, 0.5}, {0, 0, 0.5}, {0, 0.15, 0.5}});
        EXPECT_NEAR(area->level, 0.5, kTol);
        EXPECT_NEAR(area->bearing03, 270, kTol);
        EXPECT_NEAR(area->bearing01, 180, kTol);
        EXPECT_NEAR(area->bearing23, 0, kTol);
        EXPECT_NEAR(area->bearing21, 90, kTol);
    } while (std::next_permutation(taught.begin(), taught.end(),
                                   [](Vec3 a, Vec3 b) { return a.x + 3 * a.y < b.x + 3 * b.y; }));
}

TEST(OrderFourCornersTest, RefusesAnyOtherCount)
{
    EXPECT_FALSE(OrderFourCorners(std::span(kRectangle).first(3)));
    EXPECT_FALSE(OrderFourCorners({}));
}

TEST(OrderFourCornersTest, LeaningLeftEdgeStillHoldsThePointsRightOfIt)
{
    // Corner 2's upward edge leans left: its bearing is just under 360 and counts as negative.
    const std::vector<Vec3> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-0.05, 1, 0}};
    // Corner 3 seen from corner 2 is at about 357.1 degrees, stored as -2.9. The point (0.01, 0.5)
    // has bearing 1.1 and falls between -2.9 and 90; with the limit left at 357.1 it would be
    // refused. The point (-0.1, 0.5) is at -11.3 after the same shift and stays out.
    const auto area = OrderFourCorners(corners);
    ASSERT_TRUE(area);
    EXPECT_LT(area->bearing23, 0.0);
    EXPECT_TRUE(InsideFourCorners(*area, {0.01, 0.5, 0}, 0.0));
    EXPECT_FALSE(InsideFourCorners(*area, {-0.1, 0.5, 0}, 0.0));
}

TEST(BuildBoundaryGridTest, RunsSerpentineRowsInsideTheCorners)
{
    const auto area = OrderFourCorners(kRectangle);
    ASSERT_TRUE(area);
    // Worked by hand: rows at X 0.25, 0.15, 0.05; the first row runs up (odd row index 1),
    // the next down; Y 0.05 and 0.15 lie inside. The candidate on corner 0 itself has no
    // bearing from that corner and stays out.
    ExpectPoints(BuildBoundaryGrid(*area, 0.1, ScanFrame{}), {{0.25, 0.05, 0.5},
                                                              {0.15, 0.15, 0.5},
                                                              {0.15, 0.05, 0.5},
                                                              {0.05, 0.05, 0.5},
                                                              {0.05, 0.15, 0.5}});
}

TEST(BuildBoundaryGridTest, CountsTheRectangleOfTheExample)
{
    // The sides are half a spacing longer than a whole number of steps, so the grid, which starts
    // from the upper right, meets the right and top edges but stays 0.05 clear of the other two.
    const std::vector<Vec3> corners = {{0, 0, 0}, {1.05, 0, 0}, {1.05, 0.55, 0}, {0, 0.55, 0}};
    const auto area = OrderFourCorners(corners);
    ASSERT_TRUE(area);
    const std::vector<Vec3> path = BuildBoundaryGrid(*area, 0.1, ScanFrame{});
    // 11 rows of 6 inside, less the candidate on corner 0.
    ASSERT_EQ(path.size(), 11u * 6u - 1u);
    // The first row inside (row index 1) runs up, the next down from the top.
    EXPECT_NEAR(path.front().x, 1.05, kTol);
    // The first row holds only five points, Y 0.05 to 0.45, because its sixth would be corner 0.
    // Index 4 is therefore its last point and index 5 the top of the next row.
    EXPECT_NEAR(path.front().y, 0.05, kTol);
    EXPECT_NEAR(path[4].y, 0.45, kTol);
    EXPECT_NEAR(path[5].x, 0.95, kTol);
    EXPECT_NEAR(path[5].y, 0.55, kTol);
    EXPECT_EQ(BuildBoundaryGrid(*area, 0.1, ScanFrame{}).size(), path.size()); // building again: the same
}

TEST(BuildBoundaryGridTest, TurnedPcsGivesTheSamePathInMachineCoordinates)
{
    const auto area = OrderFourCorners(kRectangle);
    ASSERT_TRUE(area);
    const ScanFrame frame = TurnedFrame();
    const std::vector<Vec3> plain = BuildBoundaryGrid(*area, 0.1, ScanFrame{});
    const std::vector<Vec3> turned = BuildBoundaryGrid(*area, 0.1, frame);
    ASSERT_EQ(turned.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Checked in both directions, so an error in either conversion shows, and the pairing by
        // index proves that the turn leaves the order alone.
        EXPECT_NEAR(Distance(frame.ToPcs(turned[i]), plain[i]), 0.0, kTol);
        EXPECT_NEAR(Distance(turned[i], frame.ToMachine(plain[i])), 0.0, kTol);
    }
}

TEST(BuildBoundaryGridTest, RefusesASpacingThatIsNotPositive)
{
    const auto area = OrderFourCorners(kRectangle);
    EXPECT_TRUE(BuildBoundaryGrid(*area, 0.0, ScanFrame{}).empty());
    EXPECT_TRUE(BuildBoundaryGrid(*area, -0.1, ScanFrame{}).empty());
    // NaN compares false with everything, so a guard written as "spacing <= 0" would let it
    // through to the row count.
    EXPECT_TRUE(BuildBoundaryGrid(*area, NAN, ScanFrame{}).empty());
}

TEST(BuildRadialGridTest, KeepsPointsAtExactlyTheRadius)
{
    // Binary-exact spacing: the points at the radius are computed exactly.
    ExpectPoints(BuildRadialGrid({0, 0, 2}, 0.125, 0.125),
                 {{0.125, 0, 2}, {0, 0.125, 2}, {0, 0, 2}, {0, -0.125, 2}, {-0.125, 0, 2}});
}

TEST(BuildRadialGridTest, CountsTheCircleOfTheExampleAboutAnyCentre)
{
    struct Case { const char* name; Vec3 centre; };
    const Case cases[] = {{"origin", {0, 0, 0}}, {"moved", {3.5, -2.25, 1.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec3> path = BuildRadialGrid(c.centre, 0.5, 0.125);
        // The 0.125 grid inside radius 0.5: the 49 lattice points within 4 steps of the centre.
        EXPECT_EQ(path.size(), 49u);
        // The limit is tested without a tolerance. That holds because the spacing and both centres
        // are binary-exact, so moving the circle adds no rounding.
        for (const Vec3& p : path) {
            EXPECT_LE(std::hypot(p.x - c.centre.x, p.y - c.centre.y), 0.5);
            EXPECT_EQ(p.z, c.centre.z);
        }
    }
    EXPECT_TRUE(BuildRadialGrid({}, 0.0, 0.1).empty());
    EXPECT_TRUE(BuildRadialGrid({}, 0.5, 0.0).empty());
}

TEST(BuildLinearPathTest, StepsFromTheFirstEndAndLeavesTheSecondOut)
{
    struct Case { const char* name; Vec3 end1; double grid; std::size_t count; };
    // A length of 1.05 gives 10.5 steps, rounded up to 11 points with the last at 1.0. A length of
    // 1.0 gives exactly 10, the last at 0.9, since the end itself is left out.
    const Case cases[] = {{"length 1.0", {1, 0, 0}, 0.1, 10},
                          {"length 1.05", {1.05, 0, 0}, 0.1, 11},
                          {"coincident ends", {0, 0, 0}, 0.1, 0},
                          {"no spacing", {1, 0, 0}, 0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildLinearPath({0, 0, 0}, c.end1, c.grid, ScanFrame{}).size(), c.count);
    }
    ExpectPoints(BuildLinearPath({0, 0, 1}, {0, 1, 1}, 0.25, ScanFrame{}),
                 {{0, 0, 1}, {0, 0.25, 1}, {0, 0.5, 1}, {0, 0.75, 1}});
    // In a turned PCS the same ends run along machine +Y from the PCS origin.
    ExpectPoints(BuildLinearPath({0, 0, 0}, {0.5, 0, 0}, 0.25, TurnedFrame()), {{10, 2, 1}, {10, 2.25, 1}});
}

TEST(LinearScanOffsetTest, StandsOffAgainstTheProbingDirection)
{
    struct Case { const char* name; LinearDirection direction; Vec3 offset; };
    const Case cases[] = {{"+X", LinearDirection::kPlusX, {-0.3, 0, 0}}, {"-X", LinearDirection::kMinusX, {0.3, 0, 0}},
                          {"+Y", LinearDirection::kPlusY, {0, -0.3, 0}}, {"-Y", LinearDirection::kMinusY, {0, 0.3, 0}},
                          {"none", LinearDirection::kNone, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact comparison is enough here: the reach is only copied or negated, never calculated
        // with.
        EXPECT_EQ(LinearScanOffset(c.direction, 0.3), c.offset);
    }
}

TEST(ExcludeZoneTest, CircleKeepsPointsOnItsRadiusBoxRemovesPointsOnItsEdges)
{
    std::vector<Vec3> line = {{0, 0, 0}, {0.125, 0, 0}, {0.25, 0, 0}};
    // The centre's Z of 5 is far from the points' 0 and must not matter. Only the first point is
    // nearer than 0.125; the second is at exactly that distance.
    EXPECT_EQ(ExcludeCirclePoints(line, {0, 0, 5}, 0.125, true), 1);
    EXPECT_EQ(line.size(), 3u);
    // After a removal the result is the number of points left, here 2 of 3, not the number
    // removed.
    EXPECT_EQ(ExcludeCirclePoints(line, {0, 0, 5}, 0.125, false), 2);
    ExpectPoints(line, {{0.125, 0, 0}, {0.25, 0, 0}});

    const std::vector<Vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const auto zone = OrderFourCorners(square);
    ASSERT_TRUE(zone);
    // In turn: inside, on the right edge, outside, on the top edge. Seen from corner 0 the edge
    // points have bearings of exactly 180 and 270, equal to the limits, so three of the four count
    // as inside.
    std::vector<Vec3> path = {{0.5, 0.5, 0}, {1, 0.5, 0}, {1.5, 0.5, 0}, {0.5, 1, 0}};
    EXPECT_EQ(ExcludeBoxPoints(path, *zone, ScanFrame{}, true), 3);
    EXPECT_EQ(ExcludeBoxPoints(path, *zone, ScanFrame{}, false), 1);
    ExpectPoints(path, {{1.5, 0.5, 0}});
}

TEST(ExcludeZoneTest, BoxZoneIsTestedInItsPcs)
{
    const ScanFrame frame = TurnedFrame();
    const std::vector<Vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const auto zone = OrderFourCorners(square);
    // PCS (0.5, 0.5) is machine (9.5, 2.5); PCS (1.5, 0.5) is machine (9.5, 3.5).
    std::vector<Vec3> path = {frame.ToMachine({0.5, 0.5, 0}), frame.ToMachine({1.5, 0.5, 0})};
    // Tested in machine coordinates, neither point would lie in the unit square and both would
    // stay; one left shows that the frame was applied.
    EXPECT_EQ(ExcludeBoxPoints(path, *zone, frame, false), 1);
    EXPECT_NEAR(Distance(path[0], {9.5, 3.5, 1}), 0.0, kTol);
}

TEST(ClipZFromTouchTest, SitsJustAboveTheTouch)
{
    // The plane ends up above the touch that taught it, so a hit at that same height counts as
    // below the plane.
    EXPECT_DOUBLE_EQ(ClipZFromTouch(1.0), 1.005);
}
