/*
 * Checks BuildAutoLinePath against paths worked out by hand, and its refusals against descriptions
 * that are each wrong in one way. The tests set only the inputs they need and leave the others at
 * the defaults of AutoLineInput, such as two hits.
 */
#include "machine/paths/auto_line_path.h"

#include <gtest/gtest.h>

namespace {

// Compares within 1e-12 because the builder normalizes and divides, so exact equality could fail
// on rounding alone.
void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

} // namespace

// Three hits over a length of 4 give a step of 4 / 2 = 2, hence x = 0, 2 and 4.
TEST(AutoLinePathTest, StandOffPointsLieBackAgainstTheApproach)
{
    // End points (0,0,0)-(4,0,0), probing -Y, tip 0.05, stand-off 0.1: y = +0.15.
    AutoLineInput in;
    in.start = {0, 0, 0};
    in.end = {4, 0, 0};
    in.hits = 3;
    in.approach = {0, -1, 0};
    in.tipRadius = 0.05;
    in.standOff = 0.1;
    const AutoLinePath path = BuildAutoLinePath(in);
    ASSERT_EQ(path.refusal, AutoLineRefusal::None);
    const PathPoints expected = {
        {PathPointType::StandOff, {0, 0.15, 0}}, {PathPointType::Measured, {0, 0, 0}}, {PathPointType::StandOff, {0, 0.15, 0}},
        {PathPointType::StandOff, {2, 0.15, 0}}, {PathPointType::Measured, {2, 0, 0}}, {PathPointType::StandOff, {2, 0.15, 0}},
        {PathPointType::StandOff, {4, 0.15, 0}}, {PathPointType::Measured, {4, 0, 0}}, {PathPointType::StandOff, {4, 0.15, 0}},
    };
    // A size mismatch has to end the test here, since the loop would otherwise index past the end
    // of the shorter list.
    ASSERT_EQ(path.points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(path.points[i].type, expected[i].type);
        ExpectNear(path.points[i].position, expected[i].position);
    }
}

TEST(AutoLinePathTest, TwoHitsSitOnTheEndPoints)
{
    AutoLineInput in;
    in.start = {1, 2, 3};
    in.end = {1, 5, 7};
    in.approach = {1, 0, 0};
    in.tipRadius = 0.0625;
    in.standOff = 0.2;
    const AutoLinePath path = BuildAutoLinePath(in);
    ASSERT_EQ(path.refusal, AutoLineRefusal::None);
    const std::vector<Vec3> measured = MeasuredPositions(path.points);
    ASSERT_EQ(measured.size(), 2u);
    ExpectNear(measured[0], in.start);
    ExpectNear(measured[1], in.end);
    // Probing towards +X puts the stand-off point on the -X side, by 0.0625 + 0.2 = 0.2625.
    ExpectNear(path.points[0].position, {1 - 0.2625, 2, 3});
}

// The part across the line is (0, 0, -0.707), which the builder scales back to length 1, so the
// full 0.1 + 0.2 = 0.3 lies above the line. Without that scaling the point would sit at only about
// 0.212.
TEST(AutoLinePathTest, ObliqueApproachKeepsOnlyItsPartAcrossTheLine)
{
    // Probing down and along the line at 45 degrees: only the downward part counts.
    AutoLineInput in;
    in.start = {0, 0, 0};
    in.end = {2, 0, 0};
    in.approach = {std::sqrt(0.5), 0, -std::sqrt(0.5)};
    in.tipRadius = 0.1;
    in.standOff = 0.2;
    const AutoLinePath path = BuildAutoLinePath(in);
    ASSERT_EQ(path.refusal, AutoLineRefusal::None);
    ExpectNear(path.points[0].position, {0, 0, 0.3});
}

// Since each case breaks a single rule, the order of the builder's checks does not affect the
// expected refusal. The zero direction relies on Unit not returning NaN, because a NaN would slip
// past the builder's less-than test for parallel directions.
TEST(AutoLinePathTest, RefusesDegenerateDescriptions)
{
    struct Case {
        const char* name;
        int hits;
        double standOff;
        Vec3 end;
        Vec3 approach;
        AutoLineRefusal refusal;
    };
    const Case cases[] = {
        {"one hit", 1, 0.1, {4, 0, 0}, {0, -1, 0}, AutoLineRefusal::TooFewHits},
        {"stand-off below 0.005", 2, 0.0049, {4, 0, 0}, {0, -1, 0}, AutoLineRefusal::StandOffTooSmall},
        {"probing along the line leaves no stand-off", 2, 0.1, {4, 0, 0}, {1, 0, 0}, AutoLineRefusal::Incomplete},
        {"probing against the line", 2, 0.1, {4, 0, 0}, {-1, 0, 0}, AutoLineRefusal::Incomplete},
        {"no probing direction", 2, 0.1, {4, 0, 0}, {0, 0, 0}, AutoLineRefusal::Incomplete},
        {"coincident end points", 2, 0.1, {0, 0, 0}, {0, -1, 0}, AutoLineRefusal::NoLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoLineInput in;
        in.end = c.end;
        in.hits = c.hits;
        in.standOff = c.standOff;
        in.approach = c.approach;
        const AutoLinePath path = BuildAutoLinePath(in);
        EXPECT_EQ(path.refusal, c.refusal);
        // A refusal must come without points, so that a caller cannot pick up part of a path.
        EXPECT_TRUE(path.points.empty());
    }
}

TEST(AutoLinePathTest, AcceptsTheSmallestStandOff)
{
    AutoLineInput in;
    in.end = {1, 0, 0};
    in.approach = {0, 0, -1};
    // 0.127 / 25.4 is 0.005 up to rounding, which the builder's 1e-12 allowance absorbs. 0.12 /
    // 25.4 is about 0.00472 and clearly too small.
    in.standOff = 0.127 / 25.4;
    EXPECT_EQ(BuildAutoLinePath(in).refusal, AutoLineRefusal::None);
    in.standOff = 0.12 / 25.4;
    EXPECT_EQ(BuildAutoLinePath(in).refusal, AutoLineRefusal::StandOffTooSmall);
}
