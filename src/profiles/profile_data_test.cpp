/*
 * Checks the planar frame calculation and the plot data built on it with small point sets whose
 * deviations can be worked out by hand. The planar tests call ComputePlanarProfile first, because
 * it sets up the profile frame in the global PCS table that BuildProfileData then reads. The
 * remaining tests cover the mapping, the tie and single-point rules, the axes per view code and
 * the tail scale, and need no planar frame of their own.
 */
#include "profiles/profile_data.h"
#include "profiles/planar_profile.h"

#include "model/globals.h"
#include "model/view_tp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A plane at z = 1 with points 0.002 above, 0.001 below, 0.0005 above and on it.
const std::vector<Vec3> kPlanePoints = {{0, 0, 1.002}, {1, 0, 0.999}, {0, 1, 1.0005}, {1, 1, 1}};

// Settings for a plane taken as given, without tip compensation; the nominal case starts from them
// too.
PlanarFrameSettings Bound()
{
    PlanarFrameSettings s;
    s.compensate = false;
    return s;
}

} // namespace

TEST(ComputePlanarProfileTest, KnownDeviationsAboutThePlane)
{
    struct Case { const char* name; Vec3 normal; Vec3 point; PlanarFrameSettings settings; std::vector<Vec3> points; };
    PlanarFrameSettings live;
    live.live = true;
    // The tip radius must not show in the result: the live case expects the same deviations as the
    // uncompensated ones.
    live.tipRadius = 0.01;
    PlanarFrameSettings nominal = Bound();
    nominal.nominalSet = true;
    nominal.nominalValue = 1.0;
    const Case cases[] = {
        {"facing +Z", {0, 0, 1}, {0, 0, 1}, Bound(), kPlanePoints},
        {"facing -Z turns to +Z", {0, 0, -1}, {0, 0, 1}, Bound(), kPlanePoints},
        {"live plane of tip centres", {0, 0, 1}, {0, 0, 1}, live, kPlanePoints},
        // The nominal height replaces the tilted plane.
        {"nominal position", {0.1, 0, 1}, {0, 0, 0.7}, nominal, kPlanePoints},
    };
    // Heights of kPlanePoints less the plane's height of 1, in point order. The sign has to
    // survive a reversed normal, so one list serves all the cases.
    const double expected[] = {0.002, -0.001, 0.0005, 0.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanarProfile p = ComputePlanarProfile(true, c.normal, c.point, c.points, c.settings);
        ASSERT_TRUE(p.planar);
        EXPECT_EQ(p.axis, 2);
        ProfileSetup setup;
        setup.planar = true;
        // The offset has to be handed on from the frame calculation; without it a compensated
        // plane and its points would not match.
        setup.tipOffset = p.tipOffset;
        setup.viewCode = '8';
        setup.plotWidth = 400;
        setup.plotHeight = 300;
        const ProfileData d = BuildProfileData(c.points, setup);
        ASSERT_EQ(d.points.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(d.points[i].deviation, expected[i], 1e-12) << i;
    }
}

// Flatness is the spread of the deviations, 0.002 - (-0.001) = 0.003. The pierce value is the
// plane's height on its axis, here z = 1. The last checks look at the frame entry left in the PCS
// table, which the plot data depends on.
TEST(ComputePlanarProfileTest, FlatnessAndPiercePoint)
{
    const PlanarProfile p = ComputePlanarProfile(true, {0, 0, 1}, {0, 0, 1}, kPlanePoints, Bound());
    EXPECT_NEAR(p.flatness, 0.003, 1e-12);
    ASSERT_TRUE(p.pierceFound);
    EXPECT_NEAR(p.pierce, 1.0, 1e-12);
    EXPECT_EQ(Pcs().Entry(kProfileFramePcs).m_serial, kProfileFramePcs);
    EXPECT_TRUE(Pcs().Entry(kProfileFramePcs).IsComplete());
    EXPECT_EQ(Pcs().Entry(kProfileFramePcs).m_thirdAxis, 2);
}

// The normal points to -X, yet the point at x = 2.001 must read +0.001: deviations count towards
// the positive axis. View '6' makes X the deviation axis in the normal view.
TEST(ComputePlanarProfileTest, PlaneFacingXUsesTheXAxis)
{
    const std::vector<Vec3> points = {{2.001, 0, 0}, {2, 1, 0}, {2, 0, 1}};
    const PlanarProfile p = ComputePlanarProfile(true, {-1, 0, 0}, {2, 0, 0}, points, Bound());
    EXPECT_EQ(p.axis, 0);
    EXPECT_NEAR(p.pierce, 2.0, 1e-12);
    ProfileSetup setup;
    setup.planar = true;
    setup.viewCode = '6';
    setup.plotWidth = setup.plotHeight = 200;
    const ProfileData d = BuildProfileData(points, setup);
    EXPECT_EQ(d.deviationAxis, 0);
    EXPECT_NEAR(d.points[0].deviation, 0.001, 1e-12);
}

// Two ways to fail: the plane is reported as not found, or its normal has no length.
TEST(ComputePlanarProfileTest, FailedPlaneIsNotPlanar)
{
    EXPECT_FALSE(ComputePlanarProfile(false, {0, 0, 1}, {}, kPlanePoints, Bound()).planar);
    EXPECT_FALSE(ComputePlanarProfile(true, {0, 0, 0}, {}, kPlanePoints, Bound()).planar);
}

// With the lower limit at -0.0015 the point at -0.001 is within the limits, while 0.002 exceeds
// the default upper limit of 0.001. That point is counted as high but ends in the highest state,
// since the extremes are marked after the count.
TEST(BuildProfileDataTest, StatesCountsAndMapping)
{
    (void)ComputePlanarProfile(true, {0, 0, 1}, {0, 0, 1}, kPlanePoints, Bound());
    ProfileSetup setup;
    setup.planar = true;
    setup.viewCode = '8';
    setup.plotWidth = 400;
    setup.plotHeight = 300;
    setup.unitFactor = 25.4;
    setup.lowerLimit = -0.0015;
    const ProfileData d = BuildProfileData(kPlanePoints, setup);
    EXPECT_EQ(d.highOutCount, 1);
    EXPECT_EQ(d.lowOutCount, 0);
    EXPECT_EQ(d.highestIndex, 0);
    EXPECT_EQ(d.lowestIndex, 1);
    EXPECT_EQ(d.points[0].state, kStateHighest);
    EXPECT_EQ(d.points[1].state, kStateLowest);
    EXPECT_EQ(d.points[2].state, kStateInProfile);
    EXPECT_EQ(d.points[3].order, 4);
    EXPECT_NEAR(d.points[0].coords[2], 0.002 * 25.4, 1e-12);
    // A 1 x 1 extent in a 300 square: 0.8 x 300 = 240 units per inch, centred.
    EXPECT_EQ(d.plotSize, 300);
    // A quarter of the 1 inch extent is 0.25 x 240 = 60 units. Centring leaves (400 - 240) / 2 =
    // 80 at the left and (300 - 240) / 2 = 30 below, so the point at (1, 1) lands on 320, 270.
    EXPECT_EQ(d.scaleBarLength, 60);
    EXPECT_NEAR(d.points[3].x, 320, 1e-9);
    EXPECT_NEAR(d.points[3].y, 270, 1e-9);
    EXPECT_NEAR(d.points[0].x, 80, 1e-9);
    EXPECT_TRUE(d.verticalDeviation);
}

TEST(BuildProfileDataTest, EdgeCases)
{
    ProfileSetup setup;
    setup.plotWidth = setup.plotHeight = 200;
    // Without points the marking of the extremes has to be skipped, as index 0 would not exist.
    EXPECT_TRUE(BuildProfileData({}, setup).points.empty());

    // One point: centred, the lowest point; no limits tested outside a planar profile.
    const std::vector<Vec3> one = {{5, 5, 9}};
    const ProfileData d1 = BuildProfileData(one, setup);
    EXPECT_EQ(d1.points[0].state, kStateLowest);
    EXPECT_NEAR(d1.points[0].x, 100, 1e-9);
    // The deviation of 9 is far above the upper limit, but the setup is not planar.
    EXPECT_EQ(d1.highOutCount, 0);

    // Equal highest values: the first one wins.
    const std::vector<Vec3> ties = {{0, 0, 2}, {1, 0, 2}, {2, 0, 1}};
    const ProfileData d2 = BuildProfileData(ties, setup);
    EXPECT_EQ(d2.highestIndex, 0);
    EXPECT_EQ(d2.lowestIndex, 2);
}

// The axes follow from the view code alone, so no points or plot size are given. Code '5' has no
// case of its own and keeps the X and Y defaults.
TEST(BuildProfileDataTest, ViewCodesChooseAxes)
{
    struct Case { const char* name; char view; int h, v, dev; bool vertical; };
    const Case cases[] = {{"+Y view", '9', 0, 2, 1, true}, {"+X view", '6', 1, 2, 0, true},
                          {"+Z view", '8', 0, 1, 2, true}, {"other", '5', 0, 1, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileSetup setup;
        setup.viewCode = c.view;
        const ProfileData d = BuildProfileData({}, setup);
        EXPECT_EQ(d.hAxis, c.h);
        EXPECT_EQ(d.vAxis, c.v);
        EXPECT_EQ(d.deviationAxis, c.dev);
        EXPECT_EQ(d.verticalDeviation, c.vertical);
    }
    // A Z profile seen from +X: deviations run vertically; seen from +Z the tails vanish.
    EXPECT_TRUE(TailsPossible(false, '6', 2));
    EXPECT_FALSE(TailsPossible(false, '8', 2));
    EXPECT_FALSE(TailsPossible(true, '6', 2));
}

TEST(ComputeTailScaleTest, ZeroLimitsGiveNoScale)
{
    // The larger limit by size sets the scale, whatever its sign: 120000 units per inch here, and
    // 30000 for -0.002 at tail length 5 below.
    EXPECT_DOUBLE_EQ(ComputeTailScale(300, 0.001, -0.001, 10), 150 / 0.001 / 10 * 10 * 0.8);
    EXPECT_DOUBLE_EQ(ComputeTailScale(300, 0.0, -0.002, 5), 150 / 0.002 / 10 * 5 * 0.8);
    EXPECT_EQ(ComputeTailScale(300, 0.0, 0.0, 10), 0.0);
}
