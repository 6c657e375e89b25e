/*
 * Checks the circular analysis on hits computed from formulas, so that the expected radii,
 * deviations and texts can be worked out by hand. LobedHits and Shaft feed AnalyzeCircularHits
 * directly, one with tip centres and the other with the circle they are judged against. The
 * CircleFeature fixture puts the same lobes, without tips, into an ent_tp and takes the whole path
 * through AnalyzeCircularFeature to the table texts. Those texts depend on the global display
 * precision, which the fixture sets before each of its tests.
 */
#include "model/global_data.h"
#include "profiles/circular_analysis.h"

#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/settings_globals.h"
#include "platform/ob_list.h"
#include "tolerance/tolerance_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadius = 0.5;
constexpr double kLobe = 0.001; // amplitude of the three lobes
// Steps of 10 degrees make 3t run in steps of 30, so hits fall exactly on the crests and troughs:
// the extremes 0.501 and 0.499 are themselves sampled. The cosines sum to zero, which leaves the
// mean radius at 0.5.
constexpr int kCount = 36;

// A shaft of radius 0.5 about (1, 2) with three lobes: r(t) = 0.5 + 0.001 cos 3t. Each hit
// is the tip centre, outside the surface by its own tip radius.
std::vector<CircularHit> LobedHits(double tipA, double tipB)
{
    std::vector<CircularHit> hits;
    // 7 and 36 share no factor, so (i * 7) % 36 gives each angle once: 0, 7, 14, 21, 28, 35, 6 and
    // so on.
    for (int i = 0; i < kCount; ++i) {
        // Listed out of angle order so that the sort has work to do.
        const double t = 2 * kPi * ((i * 7) % kCount) / kCount;
        // The angle index is odd exactly when i is, so in the mixed row neighbouring points have
        // different tips after sorting.
        const double tip = i % 2 ? tipB : tipA;
        const double r = kRadius + kLobe * std::cos(3 * t) + tip;
        hits.push_back({1 + r * std::cos(t), 2 + r * std::sin(t), tip});
    }
    return hits;
}

CircularGeometry Shaft()
{
    CircularGeometry g;
    // The fitted and nominal circles coincide, so both sets of statistics describe the same lobes.
    g.actualCentre[0] = g.nominalCentre[0] = 1;
    g.actualCentre[1] = g.nominalCentre[1] = 2;
    g.actualRadius = g.nominalRadius = kRadius;
    return g;
}

} // namespace

TEST(AnalyzeCircularHitsTest, ThreeLobesGiveTheirRadialStatistics)
{
    struct Case { const char* name; double tipA, tipB; };
    // The mixed-tip row caught statistics shifted by the last hit's tip for all hits.
    const Case cases[] = {{"no tip", 0, 0}, {"one tip", 0.02, 0.02}, {"mixed tips", 0.02, 0.04}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CircularPoints out = AnalyzeCircularHits(LobedHits(c.tipA, c.tipB), Shaft());
        ASSERT_EQ(out.points.size(), static_cast<std::size_t>(kCount));
        // Sums of 36 values: a few ulps of 0.5 each.
        constexpr double eps = 1e-12;
        EXPECT_NEAR(out.aboutFit.rMin, kRadius - kLobe, eps);
        EXPECT_NEAR(out.aboutFit.rBar, kRadius, eps);
        EXPECT_NEAR(out.aboutFit.rMax, kRadius + kLobe, eps);
        EXPECT_NEAR(out.aboutNominal.rMax - out.aboutNominal.rMin, 2 * kLobe, eps);
        // The two indices refer to the points after sorting, not to the order of the hits.
        EXPECT_NEAR(out.points[static_cast<std::size_t>(out.maxIndex)].devActual, kLobe, eps);
        EXPECT_NEAR(out.points[static_cast<std::size_t>(out.minIndex)].devActual, -kLobe, eps);
        // Sorted by angle, starting just above -180 degrees.
        for (std::size_t i = 1; i < out.points.size(); ++i)
            EXPECT_LT(std::atan2(out.points[i - 1].dirActual[1], out.points[i - 1].dirActual[0]),
                      std::atan2(out.points[i].dirActual[1], out.points[i].dirActual[0]));
    }
}

TEST(AnalyzeCircularHitsTest, BoreTipsCompensateOutward)
{
    CircularGeometry g = Shaft();
    g.inside = true;
    // The tip centre of a bore hit lies inside the surface: 0.48 + 0.02 and 0.47 + 0.03 both give
    // 0.5. Subtracting the tip, as for a shaft, would give 0.46 and 0.44.
    const CircularHit hits[] = {{1 + 0.48, 2, 0.02}, {1, 2 + 0.47, 0.03}};
    const CircularPoints out = AnalyzeCircularHits(hits, g);
    EXPECT_NEAR(out.aboutFit.rMin, 0.5, 1e-12);
    EXPECT_NEAR(out.aboutFit.rMax, 0.5, 1e-12);
    EXPECT_NEAR(out.points[0].devActual, 0.0, 1e-12);
}

TEST(AnalyzeCircularHitsTest, NoHitsGiveNothing)
{
    const CircularPoints out = AnalyzeCircularHits({}, Shaft());
    EXPECT_TRUE(out.points.empty());
    // There is no count to divide by here, so an exact 0 also rules out a NaN.
    EXPECT_EQ(out.aboutFit.rBar, 0.0);
}

TEST(RoundToTenTest, RoundsToTheNearestTen)
{
    struct Case { const char* name; double n; int expected; };
    // 44.9 leaves a remainder of 4.9 and goes down. Rounding it to 45 first would give 50.
    const Case cases[] = {{"small", 3, 10}, {"ten", 10, 10}, {"down", 23, 20}, {"half up", 25, 30},
                          {"typed up", 42, 40}, {"typed down", 32, 30}, {"fraction", 44.9, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoundToTen(c.n), c.expected);
    }
}

TEST(DevTolTextTest, BarsAndExcess)
{
    // The bars grow with the share of the limit used: 10 % gives one, 60 % three, 80 % four.
    // Beyond a limit the number counts from that limit, not from the nominal: 1.012 - 1.01 =
    // 0.0020 and 0.985 - 0.99 = -0.0050.
    struct Case { const char* name; double actual; const char* expected; };
    // Nominal 1, limits +0.01 / -0.01.
    const Case cases[] = {{"at nominal", 1.0, "+"},       {"80 % to minus", 0.992, "----"},
                          {"just below", 0.999, "-"},     {"60 % to plus", 1.006, "+++"},
                          {"beyond plus", 1.012, "0.0020"}, {"beyond minus", 0.985, "-0.0050"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DevTolText(c.actual, 1.0, 0.01, -0.01, 4), c.expected);
    }
}

TEST(SuperElevationTest, BandTakesAFifthOfThePlot)
{
    // A band of 0.002 on radius 0.5: the extent is 0.501 on each side, S1 = 200 / 0.501,
    // 0.2 x 200 / (S1 x 0.002) = 50.1, floored 50.
    const CircularGeometry g = Shaft();
    EXPECT_EQ(InitialSuperElevation(200, g, 0.001, -0.001, {}), 50);
    EXPECT_EQ(InitialSuperElevation(200, g, 0.0, 0.0, {}), 10);
    EXPECT_EQ(MaxSuperElevation(0.5, -0.001), 380); // floor(375) rounds to 380
    EXPECT_EQ(MaxSuperElevation(0.5, 0.0), 10);
}

namespace {

struct CircleFeature : ::testing::Test {
    void SetUp() override
    {
        g_globalData.Display().SetPrecision(4);
        f.m_kind = Kind::Circle;
        f.m_planeCode = '2';
        f.m_pcsNumber = 0;
        f.m_geometry.circle.sizeMode = '6';
        f.m_geometry.circle.radius = kRadius;
        f.m_geometry.circle.centre[0] = f.m_location[0] = 1;
        f.m_geometry.circle.centre[1] = f.m_location[1] = 2;
        f.m_hitList = new CObList;
        for (const CircularHit& h : LobedHits(0, 0)) {
            auto* hit = new hit_tp;
            hit->m_position[0] = h.u;
            hit->m_position[1] = h.v;
            hit->m_tag = 9999; // not in the stylus database: no compensation
            f.m_hitList->AddTail(hit);
        }
    }
    ent_tp f;
};

} // namespace

TEST_F(CircleFeature, WithoutTolerancesShowsActualsOnly)
{
    CircularAnalysis a;
    ASSERT_TRUE(AnalyzeCircularFeature(&f, a));
    EXPECT_FALSE(a.geometry.hasSizeTol);
    EXPECT_FALSE(a.hasNominalCentre);
    EXPECT_EQ(a.rowLabels[0], "Diameter");
    EXPECT_EQ(a.table[0][0], "1.0000");
    EXPECT_EQ(a.table[0][1], "");
    EXPECT_EQ(a.table[0][3], "");
    EXPECT_EQ(a.rowLabels[1], "X");
    EXPECT_EQ(a.table[1][0], "1.0000");
    EXPECT_EQ(a.table[2][0], "2.0000");
    // The spread of the radii about the fitted centre, 0.501 - 0.499.
    EXPECT_EQ(a.circularity, "0.0020");
    // With no nominal centre known, the fitted one takes its place, so nominalCentre still holds a
    // usable point.
    EXPECT_DOUBLE_EQ(a.geometry.nominalCentre[0], a.geometry.actualCentre[0]);
}

TEST_F(CircleFeature, DiameterToleranceFillsRowOneAndKeepsDiameterLimits)
{
    // The nominal 1.0 and both limits are diameters, while the geometry holds the radius, 1.0 / 2.
    ASSERT_TRUE(SetTolerance(&f, 'R', 1.0, 0.004, -0.002));
    CircularAnalysis a;
    ASSERT_TRUE(AnalyzeCircularFeature(&f, a));
    EXPECT_TRUE(a.geometry.hasSizeTol);
    EXPECT_DOUBLE_EQ(a.geometry.nominalRadius, 0.5);
    EXPECT_EQ(a.table[0][3], "1.0000");
    EXPECT_EQ(a.table[0][4], "0.0040");
    EXPECT_EQ(a.table[0][5], "-0.0020");
    EXPECT_EQ(a.table[0][1], "+");
    // The limits are not halved here; DrawCircularTable does that itself when the feature is not
    // in radius form.
    EXPECT_DOUBLE_EQ(a.plusTol, 0.004);
    EXPECT_DOUBLE_EQ(a.minusTol, -0.002);
}

TEST_F(CircleFeature, RefusesWhatCannotBePlotted)
{
    CircularAnalysis a;
    EXPECT_FALSE(AnalyzeCircularFeature(nullptr, a));
    f.m_planeCode = '5';
    EXPECT_FALSE(AnalyzeCircularFeature(&f, a));
    // The plane code is put back first, so that the kind alone can cause the next refusal.
    f.m_planeCode = '2';
    f.m_kind = Kind::Plane;
    EXPECT_FALSE(AnalyzeCircularFeature(&f, a));
}
