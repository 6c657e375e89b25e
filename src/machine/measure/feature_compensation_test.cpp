// Tip compensation signs for inside and outside features of each kind, and the inside tests.
#include "machine/measure/feature_compensation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kOneMm = 1.0 / 25.4;

} // namespace

TEST(FeatureCompensationTest, LineEndsMoveTowardsTheApproachPerpendicularToTheLine)
{
    struct Case {
        const char* name;
        double start[3];
        double end[3];
        double approach[3];
        double expected[3];
    };
    const Case cases[] = {
        {"along X probed -Y", {0, 0, 0}, {5, 0, 0}, {0, -1, 0}, {0, -1, 0}},
        {"along X probed +Y", {0, 0, 0}, {5, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {"slanted line keeps only the perpendicular part", {0, 0, 0}, {1, 1, 0}, {0, -1, 0},
         {std::sqrt(0.5), -std::sqrt(0.5), 0}},
        {"approach along the line gives no move", {0, 0, 0}, {0, 3, 0}, {0, -1, 0}, {0, 0, 0}},
        {"no approach axis gives no move", {0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double d[3];
        LineTipDirection(c.start, c.end, c.approach, d);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(d[i], c.expected[i], 1e-15);
    }
}

TEST(FeatureCompensationTest, SizesGrowInsideAndShrinkOutside)
{
    struct Case {
        const char* name;
        double fitted;
        double tip;
        bool inside;
        double expected;
    };
    // The cylinder's diameter moves by the tip diameter: twice the radius change.
    const Case cases[] = {
        {"bore (circle or sphere)", 0.5, 0.04, true, 0.54},
        {"boss (circle or sphere)", 0.5, 0.04, false, 0.46},
        {"bore of 20 mm, 2 mm tip", 10 * kOneMm, 1 * kOneMm, true, 11 * kOneMm},
        {"shaft of 20 mm, 2 mm tip", 10 * kOneMm, 1 * kOneMm, false, 9 * kOneMm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(CompensateRadius(c.fitted, c.tip, c.inside), c.expected, 1e-15);
    }
}

TEST(FeatureCompensationTest, ConeRadiiMoveByTheTipOverTheHalfAngleCosine)
{
    // 90 degree cone, 1 mm tip: 1 / sin 45 = 1.414 mm on each radius.
    EXPECT_NEAR(ConeTipOffset(1.0, std::numbers::pi / 2), std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(ConeTipOffset(1.0, 0.0), 1.0, 1e-15);
}

TEST(FeatureCompensationTest, OffsetHitTellsInsideFromOutside)
{
    // A circle of radius 1 about the origin of the XY plane; the offset hit lies 0.002 back
    // from a hit on the circle.
    const double centre[3] = {0, 0, 5};
    const double insideHit[3] = {0.998, 0, 9};  // probed outwards: a bore
    const double outsideHit[3] = {1.002, 0, 9}; // probed inwards: a boss
    EXPECT_TRUE(IsInsideCircle(insideHit, centre, '2', 1.0));
    EXPECT_FALSE(IsInsideCircle(outsideHit, centre, '2', 1.0));
    // Without dropping the height the hit would seem outside.
    EXPECT_FALSE(IsInsideSphere(insideHit, centre, 1.0));

    const double sphereCentre[3] = {1, 1, 1};
    const double inSphere[3] = {1, 1, 1.998};
    const double outSphere[3] = {1, 1, 2.002};
    EXPECT_TRUE(IsInsideSphere(inSphere, sphereCentre, 1.0));
    EXPECT_FALSE(IsInsideSphere(outSphere, sphereCentre, 1.0));

    const double e1[3] = {0, 0, 0};
    const double e2[3] = {0, 0, 10};
    const double inBore[3] = {0, 0.498, 3};
    const double onShaft[3] = {0, 0.502, 3};
    EXPECT_TRUE(IsInsideCylinder(inBore, e1, e2, 0.5));
    EXPECT_FALSE(IsInsideCylinder(onShaft, e1, e2, 0.5));

    // Cone about Z: probing outwards (+Y at a hit on +Y) is inside, inwards is outside.
    const double f[3] = {0, 0, 0};
    const double s[3] = {0, 0, 2};
    const double hit[3] = {0, 0.8, 1};
    const double outwards[3] = {0, 3, 0};
    const double inwards[3] = {0, -3, 0};
    EXPECT_TRUE(IsInsideCone(hit, f, s, outwards));
    EXPECT_FALSE(IsInsideCone(hit, f, s, inwards));
}

TEST(FeatureCompensationTest, ConeLargeEndIsTheOneFartherFromTheApex)
{
    // 90 degree cone with its apex at the origin, axis +Z, hits from z = 1 to z = 3.
    const double apex[3] = {0, 0, 0};
    const double lowest[3] = {0, 0, 1};
    const double highest[3] = {0, 0, 3};
    ConeEnds ends = ConeEndsFromFit(apex, lowest, highest, std::numbers::pi / 2);
    EXPECT_EQ(ends.large[2], 3.0);
    EXPECT_EQ(ends.small[2], 1.0);
    EXPECT_NEAR(ends.largeRadius, 3.0, 1e-15);
    EXPECT_NEAR(ends.smallRadius, 1.0, 1e-15);
    // Apex above the measured zone: the lowest point is the large end.
    const double apexAbove[3] = {0, 0, 4};
    ends = ConeEndsFromFit(apexAbove, lowest, highest, std::numbers::pi / 2);
    EXPECT_EQ(ends.large[2], 1.0);
    EXPECT_NEAR(ends.largeRadius, 3.0, 1e-15);
    EXPECT_NEAR(ends.smallRadius, 1.0, 1e-15);
}
