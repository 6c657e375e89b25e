/*
 * Checks the probe path of a circle against numbers worked out by hand: the signed angular step,
 * the travel radius, interim points around a boss, the depth of the probe points, the axes of each
 * plane, and the refusals. The boss cases start from one shared description and change only the
 * fields they are about. Each path is built in one call and read back by point type or by index,
 * so the order of the points is part of what is checked.
 */
#include "machine/paths/circle_path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance holds for each axis on its own, not for the distance, so a failure shows which
// coordinate is off.
void ExpectCircleNear(Vec3 actual, Vec3 expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angles, direction and plane stay at their defaults: 0 to 360 counter-clockwise in XY. The travel
// radius is then 0.5 + 0.05 + 0.2 = 0.75 and the step 360 / (4 - 1) = 120 degrees.
CirclePathInput Boss()
{
    // Outside circle of radius 0.5, tip 0.05, stand-off 0.2, 4 hits over 360 degrees.
    CirclePathInput in;
    in.centre = {2, 3, 1};
    in.radius = 0.5;
    in.inside = false;
    in.hits = 4;
    in.tipRadius = 0.05;
    in.standOff = 0.2;
    in.overTravel = 0.1;
    return in;
}

int CountType(const PathPoints& points, PathPointType type)
{
    int n = 0;
    for (const PathPoint& p : points)
        n += p.type == type ? 1 : 0;
    return n;
}

} // namespace

TEST(CirclePathTest, AngularSteps)
{
    struct Case {
        const char* name;
        double start;
        double stop;
        bool ccw;
        int hits;
        double step;
    };
    // Both ends of the sweep carry a probe point, so it is divided by hits - 1: 360 / 15 = 24.
    // From 270 to 90 counter-clockwise the stop becomes 450, giving 180 / 2 = 90. Clockwise from 0
    // to 90 it becomes -270, giving -270 / 3 = -90.
    const Case cases[] = {
        {"full circle, 16 hits", 0, 360, true, 16, 24},
        {"counter-clockwise past 360", 270, 90, true, 3, 90},
        {"clockwise from 90 to 0", 90, 0, false, 4, -30},
        {"clockwise from 0 to 90 goes the long way", 0, 90, false, 4, -90},
        {"clockwise from 360 to 0", 360, 0, false, 4, -120},
        {"clockwise from 0 to 360 has no sweep", 0, 360, false, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(CircleAngularStep(c.start, c.stop, c.ccw, c.hits), c.step, 1e-12);
    }
}

// A chord of angle a on radius 0.75 has its midpoint at 0.75 * cos(a / 2). Two chords of 60
// degrees would reach in to 0.6495, just under the limit of 0.65, so 120 degrees needs at least
// three chords.
TEST(CirclePathTest, OutsideCircleGetsInterimPointsByTheChordLimit)
{
    // Ra 0.75, limit 0.65: chord limit about 59.9 degrees; 120-degree steps need 2 interim
    // points counter-clockwise and 3 clockwise.
    CirclePath ccw = BuildCirclePath(Boss());
    ASSERT_EQ(ccw.refusal, CirclePathRefusal::None);
    EXPECT_NEAR(ccw.travelRadius, 0.75, 1e-12);
    EXPECT_EQ(ccw.interimPerStep, 2);
    // Four stand-off points leave three gaps with two interim points each.
    EXPECT_EQ(CountType(ccw.points, PathPointType::Interim), 6);
    // First interim point 40 degrees on from the start, on the travel circle.
    ExpectCircleNear(ccw.points[2].position, {2 + 0.75 * std::cos(40 * M_PI / 180), 3 + 0.75 * std::sin(40 * M_PI / 180), 1});

    CirclePathInput in = Boss();
    in.startAngle = 360;
    in.stopAngle = 0;
    in.counterClockwise = false;
    const CirclePath cw = BuildCirclePath(in);
    ASSERT_EQ(cw.refusal, CirclePathRefusal::None);
    EXPECT_EQ(cw.interimPerStep, 3);
    // Index 2 follows the first stand-off and its probe point. Three interim points cut the step
    // into four chords of 30 degrees, so the first lies at 360 - 30 = 330.
    ExpectCircleNear(cw.points[2].position, {2 + 0.75 * std::cos(330 * M_PI / 180), 3 + 0.75 * std::sin(330 * M_PI / 180), 1});
    // Every sub-chord keeps its midpoint outside the limit.
    for (std::size_t i = 1; i + 1 < cw.points.size(); ++i) {
        // Moves to and from a probe point have to go nearer than the limit, so only moves along
        // the travel circle are measured.
        if (cw.points[i].type == PathPointType::Measured || cw.points[i + 1].type == PathPointType::Measured)
            continue;
        const Vec3 mid = (cw.points[i].position + cw.points[i + 1].position) / 2.0 - in.centre;
        EXPECT_GE(Norm(mid), 0.65 - 1e-9) << i;
    }
}

TEST(CirclePathTest, OutsideProbePointsLieInsideTheWall)
{
    const CirclePath path = BuildCirclePath(Boss());
    const std::vector<Vec3> measured = MeasuredPositions(path.points);
    ASSERT_EQ(measured.size(), 4u);
    // Travel 0.75 less stand-off and overtravel 0.3: radius 0.45, inside the wall at 0.5.
    const double angles[] = {0, 120, 240, 360};
    for (int j = 0; j < 4; ++j) {
        const double a = angles[j] * M_PI / 180.0;
        ExpectCircleNear(measured[j], {2 + 0.45 * std::cos(a), 3 + 0.45 * std::sin(a), 1});
    }
}

TEST(CirclePathTest, InsideFullCircleWithSixteenHits)
{
    CirclePathInput in;
    in.centre = {0, 0, -1};
    in.radius = 1.0;
    in.hits = 16;
    in.tipRadius = 0.1;
    in.standOff = 0.2;
    in.overTravel = 0.1;
    const CirclePath path = BuildCirclePath(in);
    ASSERT_EQ(path.refusal, CirclePathRefusal::None);
    // In a bore a straight move between two travel points runs on the far side from the wall, so
    // it needs no detour.
    EXPECT_EQ(path.interimPerStep, 0);
    EXPECT_NEAR(path.step, 24, 1e-12);
    const std::vector<Vec3> measured = MeasuredPositions(path.points);
    ASSERT_EQ(measured.size(), 16u);
    // Travel 0.7, probe 0.7 + 0.3 = 1.0; the last point repeats the first.
    ExpectCircleNear(measured[0], {1, 0, -1});
    ExpectCircleNear(measured[15], measured[0]);
    ExpectCircleNear(path.points[0].position, {0.7, 0, -1});
    // A stand-off and its probe point, another such pair for each of the 15 steps, then a last
    // stand-off to back away to: 33 points.
    ASSERT_EQ(path.points.size(), 2u + 15u * 2u + 1u);
    EXPECT_EQ(path.points.back().type, PathPointType::StandOff);
}

// Here 0.2 - 0.05 - 0.2 gives -0.05, no usable radius, and the path is expected to fall back to
// 0.001.
TEST(CirclePathTest, SmallInsideCircleTravelsAboutTheAxis)
{
    CirclePathInput in;
    in.radius = 0.2;
    in.tipRadius = 0.05;
    in.standOff = 0.2;
    const CirclePath path = BuildCirclePath(in);
    ASSERT_EQ(path.refusal, CirclePathRefusal::None);
    EXPECT_NEAR(path.travelRadius, 0.001, 1e-15);
}

// In ZX the cosine goes to Z and the sine to X; swapping them would turn the sense of rotation.
TEST(CirclePathTest, PlanesMapTheCircle)
{
    struct Case {
        const char* name;
        CirclePlane plane;
        Vec3 second; // the probe point at 120 degrees
    };
    const double c = std::cos(120 * M_PI / 180) * 0.45;
    const double s = std::sin(120 * M_PI / 180) * 0.45;
    const Case cases[] = {
        {"XY", CirclePlane::XY, {2 + c, 3 + s, 1}},
        {"YZ", CirclePlane::YZ, {2, 3 + c, 1 + s}},
        {"ZX", CirclePlane::ZX, {2 + s, 3, 1 + c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CirclePathInput in = Boss();
        in.plane = k.plane;
        const std::vector<Vec3> measured = MeasuredPositions(BuildCirclePath(in).points);
        ASSERT_EQ(measured.size(), 4u);
        ExpectCircleNear(measured[1], k.second);
    }
}

// Equal angles leave no sweep because 360 is added only to a stop below the start, not to one
// equal to it.
TEST(CirclePathTest, RefusesDegenerateDescriptions)
{
    struct Case {
        const char* name;
        int hits;
        double radius;
        double start;
        double stop;
        bool ccw;
        CirclePathRefusal refusal;
    };
    const Case cases[] = {
        {"two hits", 2, 0.5, 0, 360, true, CirclePathRefusal::TooFewHits},
        {"no radius", 4, 0.0, 0, 360, true, CirclePathRefusal::TooSmall},
        {"clockwise from 0 to 360", 4, 0.5, 0, 360, false, CirclePathRefusal::AnglesTooClose},
        {"equal angles", 4, 0.5, 45, 45, true, CirclePathRefusal::AnglesTooClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CirclePathInput in = Boss();
        in.hits = c.hits;
        in.radius = c.radius;
        in.startAngle = c.start;
        in.stopAngle = c.stop;
        in.counterClockwise = c.ccw;
        const CirclePath path = BuildCirclePath(in);
        EXPECT_EQ(path.refusal, c.refusal);
        EXPECT_TRUE(path.points.empty());
    }
}
