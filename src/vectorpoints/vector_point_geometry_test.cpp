/*
 * Checks the vector point geometry against positions worked out by hand, mostly with the machine
 * axes as the saved system so that expected values can be read off directly. The search tests
 * follow the order of use: BuildSearchFrame is tested first, and its result then feeds
 * SearchTouches. Refusals are tested beside the good cases, by an empty optional or by a fragment
 * of the error text. Optionals are asserted before they are dereferenced, so a refusal ends the
 * test instead of reading an empty value.
 */
#include "vectorpoints/vector_point_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::array<Vec3, 3> kMachineAxes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

void ExpectNear(Vec3 a, Vec3 b, double tolerance = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(ApproachDirectionKeyTest, FollowsTheDominantAxisOppositeToTheNormal)
{
    struct Case {
        const char* name;
        Vec3 normal;
        char code;
    };
    // Both signs of X, Y and Z are covered, then the two ties, which fail if a >= in
    // NormalDominantAxis becomes a >.
    const Case cases[] = {{"up", {0, 0, 1}, '2'},          {"down", {0, 0, -1}, '8'},
                          {"plus x", {1, 0, 0}, '4'},      {"minus x", {-1, 0, 0}, '6'},
                          {"oblique y", {-0.6, 0.8, 0}, '1'}, {"minus y", {0, -1, 0}, '9'},
                          {"x wins the tie", {0.7071, 0.7071, 0}, '4'}, {"y wins over z", {0, 0.6, -0.6}, '1'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApproachDirectionKey(c.normal), c.code);
    }
}

TEST(TargetedPointMovesTest, StandsOffAndOvertravelsAlongTheNormal)
{
    // S = (10, 20, 5), N = (0, 0, 1), r = 0.04, stand-off 0.1, overtravel 0.1.
    const auto m = TargetedPointMoves({10, 20, 5}, {0, 0, 1}, 0.04, 0.1, 0.1);
    ASSERT_TRUE(m);
    ExpectNear(m->ballCentre, {10, 20, 5.04});
    // The tip radius and the stand-off add up: 5 + 0.04 + 0.1 = 5.14, while the end is 5.04 - 0.1
    // = 4.94.
    ExpectNear(m->standOff, {10, 20, 5.14});
    ExpectNear(m->end, {10, 20, 4.94});
    // A normal not of unit length is normalised first.
    const auto scaled = TargetedPointMoves({0, 0, 0}, {0, 3, 4}, 0.0, 1.0, 0.5);
    ASSERT_TRUE(scaled);
    // The normal has length 5 and becomes (0, 0.6, 0.8). With a zero tip radius the ball centre is
    // the surface point, so the stand-off of 1 lands on the unit normal itself.
    ExpectNear(scaled->standOff, {0, 0.6, 0.8});
    ExpectNear(scaled->end, {0, -0.3, -0.4});
}

TEST(TargetedPointMovesTest, RefusesADegenerateNormal)
{
    // A zero normal, a NaN in the normal and an infinite surface coordinate each have to give an
    // empty result.
    EXPECT_FALSE(TargetedPointMoves({1, 2, 3}, {0, 0, 0}, 0.04, 0.1, 0.1));
    EXPECT_FALSE(TargetedPointMoves({1, 2, 3}, {0, 0, NAN}, 0.04, 0.1, 0.1));
    EXPECT_FALSE(TargetedPointMoves({1, 2, INFINITY}, {0, 0, 1}, 0.04, 0.1, 0.1));
}

TEST(PointAfterSearchMovesTest, EndsOvertravelBeyondTheNominalSurface)
{
    const auto m = PointAfterSearchMoves({10, 20, 5}, {0, 0, 1}, 0.04, 0.1, 0.1);
    ASSERT_TRUE(m);
    ExpectNear(m->standOff, {10, 20, 5.14});
    // The end is 5 - 0.1 = 4.9, where TargetedPointMoves gives 4.94 for the same input: the
    // overtravel starts at the surface, not at the ball centre.
    ExpectNear(m->end, {10, 20, 4.9});
}

TEST(BuildSearchFrameTest, PutsTheNormalOnItsDominantAxisRightHanded)
{
    struct Case {
        const char* name;
        Vec3 captured;
        int normalAxis;
        std::array<Vec3, 3> axes;
    };
    const Case cases[] = {
        {"above", {1, 2, 4}, 2, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"beside in x", {3, 2, 3}, 0, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"beside in minus y", {1, -1, 3}, 1, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    };
    // The captured points lie 1, 2 and 3 from this target, each along a single axis. In the minus
    // y case the direction is (0, -1, 0), yet the expected Y axis is still (0, 1, 0), because axes
    // take the sign of the saved system.
    const Vec3 target{1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchFrameResult r = BuildSearchFrame(c.captured, target, kMachineAxes);
        ASSERT_TRUE(r.frame) << r.error;
        EXPECT_EQ(r.frame->normalAxis, c.normalAxis);
        for (int i = 0; i < 3; ++i)
            ExpectNear(r.frame->axes[static_cast<std::size_t>(i)], c.axes[static_cast<std::size_t>(i)]);
        ExpectNear(r.frame->origin, c.captured);
        // The direction keeps its sign even where the axis was flipped, so it is compared with the
        // raw offset and not with the axes.
        ExpectNear(r.frame->direction, Unit(c.captured - target));
        EXPECT_NEAR(r.frame->distance, Norm(c.captured - target), 1e-12);
    }
}

TEST(BuildSearchFrameTest, OrthonormalForAnObliqueDirection)
{
    // The offset (0.3, 0.2, 0.9) is largest in Z, so a[2] carries the normal and no axis coincides
    // with a machine axis.
    const SearchFrameResult r = BuildSearchFrame({1.3, 2.2, 3.9}, {1, 2, 3}, kMachineAxes);
    ASSERT_TRUE(r.frame) << r.error;
    const auto& a = r.frame->axes;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Norm(a[static_cast<std::size_t>(i)]), 1.0, 1e-12);
        for (int j = i + 1; j < 3; ++j)
            EXPECT_NEAR(Dot(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]), 0.0, 1e-12);
    }
    // The normal axis carries the direction from the target to the captured point.
    EXPECT_NEAR(std::abs(Dot(a[2], r.frame->direction)), 1.0, 1e-12);
}

TEST(BuildSearchFrameTest, RefusesDegenerateInputBeforeAnyMove)
{
    struct Case {
        const char* name;
        Vec3 captured;
        Vec3 target;
        std::array<Vec3, 3> axes;
        const char* says;
    };
    // The rows reach the checks of BuildSearchFrame one by one. The hair is 0.00001, below
    // kMinSearchDistance of 0.0001. In the last row all axes are unit length and pass the first
    // check; the direction has components (1, 0, 1), X wins the tie, and the reference Z is then
    // parallel to the direction.
    const Case cases[] = {
        {"captured at the target", {1, 2, 3}, {1, 2, 3}, kMachineAxes, "target itself"},
        {"captured a hair from the target", {1, 2, 3.00001}, {1, 2, 3}, kMachineAxes, "target itself"},
        {"not a number", {NAN, 2, 3}, {1, 2, 3}, kMachineAxes, "not a number"},
        {"zero axes", {1, 2, 4}, {1, 2, 3}, {{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, "no usable axes"},
        // Z and X of the saved system coincide, so the cross product that gives the second
        // axis vanishes for a direction along them.
        {"cross product zero", {1, 2, 4}, {1, 2, 3}, {{{0, 0, 1}, {0, 1, 0}, {0, 0, 1}}}, "parallel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchFrameResult r = BuildSearchFrame(c.captured, c.target, c.axes);
        EXPECT_FALSE(r.frame);
        // The fragment shows which check refused, so a case stopped by the wrong check fails as
        // well.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST(SearchTouchesTest, SpreadsTouchesOnTheCircleAndProbesTowardTheSurface)
{
    const SearchFrameResult r = BuildSearchFrame({1, 2, 4}, {1, 2, 3}, kMachineAxes);
    ASSERT_TRUE(r.frame);
    // Four touches of diameter 0.3 lie 0.15 from the axis at 0, 90, 180 and 270 degrees.
    const std::vector<SearchTouch> t = SearchTouches(*r.frame, 4, 0.3, 0.1);
    ASSERT_EQ(t.size(), 4u);
    // The normal axis is Z, so the circle starts on X and turns towards Y, at the height of the
    // captured point.
    ExpectNear(t[0].start, {1.15, 2, 4});
    ExpectNear(t[1].start, {1, 2.15, 4});
    ExpectNear(t[2].start, {0.85, 2, 4});
    ExpectNear(t[3].start, {1, 1.85, 4});
    // The travel is the overtravel 0.1 plus the search distance 1, straight down from 4 to 2.9.
    ExpectNear(t[0].end, {1.15, 2, 4 - 1.1});
}

TEST(SearchHitCountTest, KeepsThreeToFive)
{
    // Counts outside the range fall back to 3 and are not clamped to the nearest limit: 6 gives 3,
    // not 5.
    const std::pair<int, int> cases[] = {{2, 3}, {3, 3}, {4, 4}, {5, 5}, {6, 3}, {-1, 3}};
    for (auto [asked, used] : cases)
        EXPECT_EQ(SearchHitCount(asked), used) << asked;
}

TEST(PromptAxisLettersTest, NamesTheWatchedAxesThenTheApproachAxis)
{
    EXPECT_EQ(PromptAxisLetters(0), (std::array<char, 3>{'Y', 'Z', 'X'}));
    EXPECT_EQ(PromptAxisLetters(1), (std::array<char, 3>{'Z', 'X', 'Y'}));
    EXPECT_EQ(PromptAxisLetters(2), (std::array<char, 3>{'X', 'Y', 'Z'}));
}
