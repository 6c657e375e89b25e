/*
 * Checks the angle helpers mostly with tables of named cases, each traced by its name when it
 * fails. Exact comparison is used where the expected value repeats the same arithmetic or is
 * assigned outright, and a small tolerance where atan2 or a unit conversion rounds. The parser
 * tests change the program's shared format word, so they run in a fixture that resets the globals;
 * the other tests work on local values.
 */
#include "model/angle_math.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(WrapAngleTest, SubtractsOrAddsTheFullTurn)
{
    struct Case { const char* name; double lo; double hi; double in; double expected; };
    // The expected values repeat the subtractions one by one, as the loop does, so rounding
    // matches and exact equality holds. Three turns plus 1 would round differently if 3 *
    // kFullTurn were taken off at once.
    const Case cases[] = {
        {"above pi", -kPi, kPi, 7.0, 7.0 - 6.283185307179585},
        {"below -pi", -kPi, kPi, -4.0, -4.0 + 6.283185307179585},
        {"inside", -kPi, kPi, 1.0, 1.0},
        {"pi itself stays", -kPi, kPi, kPi, kPi},
        {"several turns", 0, kFullTurn, 3 * kFullTurn + 1.0, 3 * kFullTurn + 1.0 - kFullTurn - kFullTurn - kFullTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double a = c.in;
        WrapAngle(c.lo, c.hi, a);
        EXPECT_EQ(a, c.expected);
    }
}

// A failure here may show as a hang rather than a wrong value. Infinity must return before the
// loops, and the huge angles must go through fmod, which leaves less than one period for the loops
// to correct.
TEST(WrapAngleTest, NonFiniteAndHugeAnglesEndQuickly)
{
    double inf = std::numeric_limits<double>::infinity();
    WrapAngle(-kPi, kPi, inf);
    EXPECT_TRUE(std::isinf(inf));
    double huge = 1e300;
    WrapAngle(-kPi, kPi, huge);
    EXPECT_LE(huge, kPi);
    EXPECT_GE(huge, -kPi);
    double hugeDegrees = -1e200;
    WrapAngle90(-45, 45, hugeDegrees);
    EXPECT_GT(hugeDegrees, -45);
    EXPECT_LT(hugeDegrees, 45);
}

TEST(WrapAngle90Test, QuarterTurnSteps)
{
    struct Case { const char* name; double in; double expected; };
    // -200 takes two steps, through -110 to -20. The lower limit -45 is outside the result range
    // and 45 is inside it, so both inputs end at 45.
    const Case cases[] = {{"100 gives 10", 100, 10}, {"-45 gives 45", -45, 45}, {"45 goes down and back to 45", 45, 45},
                          {"inside", 12.5, 12.5},     {"-200 gives -20", -200, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double a = c.in;
        WrapAngle90(-45, 45, a);
        EXPECT_EQ(a, c.expected);
    }
}

TEST(VecAngleTest, TwoDimensionalDirections)
{
    struct Case { const char* name; double x; double y; double degrees; };
    // The tiny vector points at 45 degrees, but its length of about 1.4e-8 is below the 1e-7
    // limit, so 0 is expected.
    const Case cases[] = {{"down", 0, -1, -90}, {"left", -1, 0, 180}, {"zero", 0, 0, 0},
                          {"up", 0, 1, 90},     {"tiny", 1e-8, 1e-8, 0}, {"diagonal", 1, 1, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(VecAngleDeg2D(c.x, c.y), c.degrees, 1e-12);
    }
    const double down[2] = {0, -1};
    // The same downward vector gives 270 degrees here and -90 in the table above, because only
    // VecAngleDeg2D wraps to -pi..pi.
    EXPECT_NEAR(VecAngle2D(down), 1.5 * kPi, 1e-15);
    const double zero[2] = {0, 0};
    EXPECT_EQ(VecAngle2D(zero), 0.0);
}

TEST(PlaneAngleTest, ProjectionPerPlaneCode)
{
    // With x = 0, y = 3 and z = 4 the planes give different angles: XY is atan2(3, 0), YZ is
    // atan2(4, 3) and ZX is atan2(0, 4), so swapped axes would show.
    const double v[3] = {0, 3, 4};
    struct Case { const char* name; char code; double expected; };
    const Case cases[] = {
        {"YZ plane", '6', std::atan2(4.0, 3.0)},
        {"YZ plane by letter", 'B', std::atan2(4.0, 3.0)},
        {"all planes code gives none", '5', 0.0},
        {"XY plane", '2', kPi / 2},
        {"ZX plane: atan2(x, z)", 'C', 0.0},
        {"unknown code", 'Q', 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PlaneAngle(v, c.code), c.expected, 1e-15);
    }
    const double negative[3] = {0, -1, 0};
    EXPECT_NEAR(PlaneAngle(negative, 'A'), 1.5 * kPi, 1e-15);
    const double alongZ[3] = {0, 0, 5};
    EXPECT_EQ(PlaneAngle(alongZ, '2'), 0.0); // projection too short
}

TEST(PlaneAngleTest, AllThreePlaneAngles)
{
    // xy is atan2(-1, 1) = -pi/4, lifted to 1.75 pi; yz is atan2(0, -1) = pi; zx is atan2(1, 0) =
    // pi/2.
    const double v[3] = {1, -1, 0};
    double xy, yz, zx;
    VecPlaneAngles(v, xy, yz, zx);
    EXPECT_NEAR(xy, 1.75 * kPi, 1e-15);
    EXPECT_NEAR(yz, kPi, 1e-15);
    EXPECT_NEAR(zx, 0.5 * kPi, 1e-15);
}

class ParseAngleTest : public ::testing::Test {
protected:
    // Runs after a failed test too, so a mode set in one test does not reach the next.
    void TearDown() override { ResetProgramGlobals(); }
};

TEST_F(ParseAngleTest, PlainAndDegreesMinutesSeconds)
{
    struct Case { const char* name; const char* text; bool dms; double expected; };
    // In 1.00305 the minutes are 00 and the rest 0.305 stands for 30.5 seconds, so digits after
    // the second pair count as a fraction of a second.
    const Case cases[] = {
        {"plain negative", "-12.3045", false, -12.3045},
        {"dms negative", "-12.3045", true, -(12 + 30.0 / 60 + 45.0 / 3600)},
        {"dms whole degrees", "90", true, 90},
        {"dms 29 minutes", "12.29", true, 12 + 29.0 / 60},
        {"dms fraction of a second", "1.00305", true, 1 + 30.5 / 3600},
        {"no number", "abc", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one-argument parser reads this shared word, so the mode must be set before each
        // call.
        g_formatFlags.SetFormat(formatbit::kDms, c.dms);
        EXPECT_NEAR(ParseAngle(c.text), c.expected, 1e-9);
    }
}

TEST_F(ParseAngleTest, ReadsWithTheModeOfTheGivenWord)
{
    // The text was written in the feature's mode; the program's mode must not matter.
    Bitflags feature;
    feature.SetDms(true);
    g_formatFlags.SetFormat(formatbit::kDms, false);
    // As D.MMSS this is 30 minutes, or 0.5 degrees; read with the program's plain mode it would be
    // 0.3.
    EXPECT_NEAR(ParseAngle("0.30000", feature), 0.5, 1e-12);
    feature.SetDms(false);
    g_formatFlags.SetFormat(formatbit::kDms, true);
    // Here the program's mode would take the text as 50 minutes, about 0.833 degrees.
    EXPECT_NEAR(ParseAngle("0.5000", feature), 0.5, 1e-12);
}

TEST(TruncateToLongTest, TowardsZeroAndClamped)
{
    EXPECT_EQ(TruncateToLong(2.9), 2);
    EXPECT_EQ(TruncateToLong(-2.9), -2);
    EXPECT_EQ(TruncateToLong(0.0), 0);
    // Both values lie far outside long, where a plain cast would be undefined.
    EXPECT_EQ(TruncateToLong(1e300), LONG_MAX);
    EXPECT_EQ(TruncateToLong(-1e300), LONG_MIN);
    EXPECT_EQ(TruncateToLong(std::nan("")), 0);
}

TEST(SwapTest, ExchangesValues)
{
    double a = 1, b = 2;
    SwapDoubles(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    int i = 3, j = 4;
    SwapInts(i, j);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(j, 3);
}

TEST(CyclicAxesTest, NextTwoAxes)
{
    struct Case { int axis; int next; int after; };
    // Axes 3 and -1 stand for 0 and 2, which covers the wrap on both sides of the range.
    const Case cases[] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {3, 1, 2}, {-1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        // -9 is no axis, so an output left unwritten fails the comparison.
        int n = -9, a = -9;
        CyclicAxes(c.axis, n, a);
        EXPECT_EQ(n, c.next);
        EXPECT_EQ(a, c.after);
    }
}

TEST(ComputePolarPointTest, AnglesOfThePlanesTheCodeNames)
{
    // XY is atan2(-2, 0) = -90 degrees, YZ is atan2(2, -2) = 135 and ZX is atan2(0, 2) = 0.
    const double p[3] = {0, -2, 2};
    struct Case { const char* name; char code; double xy; double yz; double zx; };
    const Case cases[] = {
        {"XY", '2', -90, 0, 0},
        {"XY by letter", 'A', -90, 0, 0},
        {"YZ", '6', 0, 135, 0},
        {"ZX", '4', 0, 0, 0},
        {"all three", '5', -90, 135, 0},
        {"all three by D", 'D', -90, 135, 0},
        {"unknown", '1', 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start at values no case expects, so the zeros for unnamed planes must really
        // be written.
        double r = -1, a = 9, b = 9, d = 9;
        ComputePolarPoint(p, c.code, r, a, b, d);
        EXPECT_NEAR(r, std::sqrt(8.0), 1e-15);
        EXPECT_NEAR(a, c.xy, 1e-12);
        EXPECT_NEAR(b, c.yz, 1e-12);
        EXPECT_NEAR(d, c.zx, 1e-12);
    }
    // The ZX angle of the first point is 0, the same as an unset output, so this point checks a ZX
    // angle that is not zero.
    const double q[3] = {1, 0, -1};
    double r, a, b, d;
    ComputePolarPoint(q, 'C', r, a, b, d);
    EXPECT_NEAR(d, 180 - 45, 1e-12); // atan2(x, z) = atan2(1, -1)
}

TEST(ComputePolarPointTest, FeatureUsesItsLocationAndPlaneCode)
{
    ent_tp feature;
    feature.m_location[0] = 3;
    feature.m_location[1] = 4;
    feature.m_location[2] = 12;
    feature.m_planeCode = '2';
    double r = 0, a = 9, b = 9, c = 9;
    ComputePolarPoint(feature, r, a, b, c);
    // The radius takes in z although the code names only XY: 3, 4, 12 gives 13, not 5.
    EXPECT_DOUBLE_EQ(r, 13);
    EXPECT_NEAR(a, std::atan2(4.0, 3.0) * kDegreesPerRadian, 1e-12);
    // The YZ projection (4, 12) has an angle of its own, so 0 shows that the feature's plane code
    // was followed.
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(c, 0.0);
}

} // namespace
