/*
 * Checks BuildThreadPath against expected positions for the default helix, the sweep directions,
 * the three planes, a very small hole and zero threads, and checks its refusals. Each test starts
 * from Bore() and changes only the fields it is about. Most compare the Measured points, which
 * MeasuredPositions takes out of the path.
 */
#include "machine/paths/auto_thread_path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectThreadNear(Vec3 actual, Vec3 expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Sweep, direction, hits, threads and plane keep the struct's defaults: 0 to 360 degrees
// counter-clockwise, 5 hits, 2 threads, XY.
ThreadPathInput Bore()
{
    ThreadPathInput in;
    in.centre = {10, 10, 5};
    in.radius = 0.5;
    in.tipRadius = 0.05;
    in.standOff = 0.2;
    in.overTravel = 0.1;
    in.pitch = 0.1;
    return in;
}

} // namespace

TEST(AutoThreadPathTest, DefaultsProbeNinePointsOverTwoTurns)
{
    // 0 to 360 CCW, 5 hits, 2 threads: 90-degree steps, the fifth point at 360 one pitch down.
    const ThreadPath path = BuildThreadPath(Bore());
    ASSERT_EQ(path.refusal, ThreadPathRefusal::None);
    const std::vector<Vec3> measured = MeasuredPositions(path.points);
    ASSERT_EQ(measured.size(), 9u);
    // Travel radius 0.5 - 0.05 - 0.2 = 0.25; probe radius 0.25 + 0.3 = 0.55; axial step 0.025.
    const Vec3 table[] = {
        {10.55, 10, 5},     {10, 10.55, 4.975}, {9.45, 10, 4.95},  {10, 9.45, 4.925}, {10.55, 10, 4.9},
        {10, 10.55, 4.875}, {9.45, 10, 4.85},   {10, 9.45, 4.825}, {10.55, 10, 4.8},
    };
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ExpectThreadNear(measured[i], table[i]);
    }
    // Hits 0 and 4 are a full turn apart, so they differ by one pitch along Z and nothing else.
    ExpectThreadNear(measured[4] - measured[0], {0, 0, -0.1});
    // Stand-off, measured, stand-off, then stand-off and measured per point, a stand-off last.
    ASSERT_EQ(path.points.size(), 3u + 2u * 8u + 1u);
    EXPECT_EQ(path.points[0].type, PathPointType::StandOff);
    EXPECT_EQ(path.points[2].type, PathPointType::StandOff);
    // Stand-off points lie on the travel circle, at 10 + 0.25 for angle 0. The last has the height
    // of the ninth hit, 5 - 8 x 0.025 = 4.8.
    ExpectThreadNear(path.points[0].position, {10.25, 10, 5});
    ExpectThreadNear(path.points.back().position, {10.25, 10, 4.8});
}

TEST(AutoThreadPathTest, AnglesAndDirections)
{
    struct Case {
        const char* name;
        double start;
        double stop;
        bool ccw;
        double firstAngle;
        double step;
    };
    // Clockwise swaps the ends: 0 to 360 begins at 360 and steps by -90. A start of -90 becomes
    // 270, and four steps of 45 take it to 450, the same place as 90.
    const Case cases[] = {
        {"clockwise starts at the stop and runs back", 0, 360, false, 360, -90},
        {"a negative start counts from 360", -90, 90, true, 270, 45},
        {"counter-clockwise half sweep", 0, 180, true, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadPathInput in = Bore();
        in.startAngle = c.start;
        in.stopAngle = c.stop;
        in.counterClockwise = c.ccw;
        in.threads = 1;
        // Zero pitch keeps every hit at height 5, so only the angles decide the result.
        in.pitch = 0.0;
        const ThreadPath path = BuildThreadPath(in);
        ASSERT_EQ(path.refusal, ThreadPathRefusal::None);
        const std::vector<Vec3> measured = MeasuredPositions(path.points);
        ASSERT_EQ(measured.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            const double a = (c.firstAngle + k * c.step) * M_PI / 180.0;
            ExpectThreadNear(measured[k], {10 + 0.55 * std::cos(a), 10 + 0.55 * std::sin(a), 5}, 1e-9);
        }
    }
}

TEST(AutoThreadPathTest, PlanesMapTheCircleAndTheAxis)
{
    struct Case {
        const char* name;
        CirclePlane plane;
        Vec3 second; // the second probe point at 90 degrees, one axial step down
    };
    // The second hit is 0.55 from the axis and 0.025 down it. At 90 degrees it lies towards Z in
    // the YZ plane, 5 + 0.55, and towards X in the ZX plane, 10 + 0.55.
    const Case cases[] = {
        {"XY: axis Z", CirclePlane::XY, {10, 10.55, 4.975}},
        {"YZ: axis X", CirclePlane::YZ, {9.975, 10, 5.55}},
        {"ZX: axis Y", CirclePlane::ZX, {10.55, 9.975, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadPathInput in = Bore();
        in.centre = {10, 10, 5};
        in.plane = c.plane;
        const std::vector<Vec3> measured = MeasuredPositions(BuildThreadPath(in).points);
        ASSERT_GE(measured.size(), 2u);
        ExpectThreadNear(measured[1], c.second, 1e-9);
    }
}

TEST(AutoThreadPathTest, SmallHoleShrinksTheTravelCircle)
{
    ThreadPathInput in = Bore();
    // 0.2 - 0.05 - 0.2 is negative, so the travel radius becomes 0.0001 and the first point sits
    // just beside the axis.
    in.radius = 0.2;
    const ThreadPath path = BuildThreadPath(in);
    ASSERT_EQ(path.refusal, ThreadPathRefusal::None);
    ExpectThreadNear(path.points[0].position, {10.0001, 10, 5});
}

TEST(AutoThreadPathTest, ZeroThreadsProbesTheFirstPointOnly)
{
    ThreadPathInput in = Bore();
    in.threads = 0;
    const ThreadPath path = BuildThreadPath(in);
    EXPECT_EQ(MeasuredPositions(path.points).size(), 1u);
    // The one hit, its stand-off points before and after, and the closing stand-off point.
    EXPECT_EQ(path.points.size(), 4u);
}

TEST(AutoThreadPathTest, RefusesDegenerateDescriptions)
{
    struct Case {
        const char* name;
        double radius;
        double start;
        double stop;
        int hits;
        ThreadPathRefusal refusal;
    };
    // The radius limit itself is refused. Equal angles give a step of 0, and one hit per thread
    // leaves no interval to divide the sweep by.
    const Case cases[] = {
        {"no size", 0.0, 0, 360, 5, ThreadPathRefusal::TooSmall},
        {"size at the limit", 1e-7, 0, 360, 5, ThreadPathRefusal::TooSmall},
        {"equal angles", 0.5, 90, 90, 5, ThreadPathRefusal::AnglesTooClose},
        {"one hit per thread", 0.5, 0, 360, 1, ThreadPathRefusal::TooFewHits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadPathInput in = Bore();
        in.radius = c.radius;
        in.startAngle = c.start;
        in.stopAngle = c.stop;
        in.hitsPerThread = c.hits;
        const ThreadPath path = BuildThreadPath(in);
        EXPECT_EQ(path.refusal, c.refusal);
        EXPECT_TRUE(path.points.empty());
    }
}
