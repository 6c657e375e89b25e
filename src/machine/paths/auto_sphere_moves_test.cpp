/*
 * Checks how CAutoSphereMoves turns a radius, a probing direction, a start point and the points
 * per ring into moves round a sphere, and how it sends them to the machine. The tests use its
 * calls in working order: SetParameters accepts or refuses the values, OffsetStartPoint gives the
 * centre, BuildMoves lists the moves and Run passes them to a motion service, here a fake that
 * records them. The stand-off comes from the stored profile, the overtravel and probing speed from
 * g_globalData.
 */
#include "machine/paths/auto_sphere_moves.h"

#include "model/global_data.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "support/fake_motion_service.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectMoveNear(Vec3 actual, Vec3 expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Unit vector t degrees from +Z at azimuth p, counted from +X towards +Y: Polar(90, 90) is +Y. It
// fits the expected points directly because the tests using it probe along -Z, which puts the pole
// at +Z.
Vec3 Polar(double t, double p)
{
    t *= M_PI / 180.0;
    p *= M_PI / 180.0;
    return {std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t)};
}

} // namespace

TEST(AutoSphereMovesTest, ParameterLimits)
{
    struct Case {
        const char* name;
        double radius;
        Vec3 direction;
        int perRing;
        bool valid;
    };
    // Limits are tried from both sides: radius 0.005 passes and 0.0049 fails, 3 and 9 per ring
    // pass, 2 and 10 fail. The direction's length may miss 1 by rounding, but not by 0.01.
    const Case cases[] = {
        {"plain", 0.5, {0, 0, -1}, 4, true},
        {"smallest radius", 0.005, {0, 0, -1}, 4, true},
        {"radius too small", 0.0049, {0, 0, -1}, 4, false},
        {"three per ring", 0.5, {0, 0, -1}, 3, true},
        {"nine per ring", 0.5, {0, 0, -1}, 9, true},
        {"two per ring", 0.5, {0, 0, -1}, 2, false},
        {"ten per ring", 0.5, {0, 0, -1}, 10, false},
        {"unit to rounding", 0.5, {0, 0, -(1 + 1e-7)}, 4, true},
        {"computed unit vector", 0.5, {0.6, 0.8, 0}, 4, true},
        {"not a unit vector", 0.5, {0, 0, -1.01}, 4, false},
        {"no direction", 0.5, {0, 0, 0}, 4, false},
        {"not a number", 0.5, {NAN, 0, 1}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAutoSphereMoves moves;
        EXPECT_EQ(moves.SetParameters(c.radius, c.direction, {0, 0, 1}, c.perRing), c.valid);
        EXPECT_EQ(moves.BuildMoves().empty(), !c.valid);
    }
}

TEST(AutoSphereMovesTest, AStoredStandOffOutOfItsRangeArmsNothing)
{
    struct Case {
        const char* standoff;
        bool valid;
    };
    // The ends 0.1 and 2.0 are in range, and 0.0001 beyond either is refused. The other parameters
    // are valid in every row, so only the stored text decides.
    const Case cases[] = {{"0.1000", true}, {"2.0000", true}, {"0.0999", false}, {"2.0001", false}, {"1e59", false},
                          {"-0.25", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standoff);
        ASSERT_TRUE(WriteProfileString("PROBE SYSTEM", "Standoff", c.standoff));
        CAutoSphereMoves moves;
        EXPECT_EQ(moves.SetParameters(0.5, {0, 0, -1}, {0, 0, 1}, 4), c.valid);
        EXPECT_EQ(moves.BuildMoves().empty(), !c.valid);
    }
    // The last row leaves a refused value behind, which would make SetParameters fail in a later
    // test.
    ASSERT_TRUE(DeleteProfileEntry("PROBE SYSTEM", "Standoff"));
}

TEST(AutoSphereMovesTest, CentreFromTheStartPointAlongTheDominantAxis)
{
    struct Case {
        const char* name;
        Vec3 direction;
        Vec3 start;
        Vec3 centre;
    };
    // The centre lies one full radius from the start along the sign of the largest component,
    // whatever its size: for {0.6, 0.8, 0}, Y goes from 1 to 1.5 and X stays at 1.
    const Case cases[] = {
        {"probing down onto the top", {0, 0, -1}, {0, 0, 1}, {0, 0, 0.5}},
        {"Y dominates: only Y moves", {0.6, 0.8, 0}, {1, 1, 1}, {1, 1.5, 1}},
        {"a tie takes the first axis", {std::sqrt(0.5), -std::sqrt(0.5), 0}, {1, 1, 1}, {1.5, 1, 1}},
        {"negative X", {-1, 0, 0}, {3, 0, 0}, {2.5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAutoSphereMoves moves;
        (void)moves.SetParameters(0.5, c.direction, c.start, 4);
        moves.OffsetStartPoint();
        ExpectMoveNear(moves.GetCentre(), c.centre);
    }
}

TEST(AutoSphereMovesTest, PathIsThePoleThreeRingsAndTheRetreat)
{
    // With radius 0.5 these settings give the two distances checked below: 0.5 + 0.25 = 0.75 for
    // free moves and 0.5 - 0.1 = 0.4 for probe targets.
    ASSERT_TRUE(WriteProfileDouble("PROBE SYSTEM", "Standoff", 0.25, 4));
    g_globalData.Motion().SetOverTravel(0.1);
    CAutoSphereMoves moves;
    ASSERT_TRUE(moves.SetParameters(0.5, {0, 0, -1}, {10, 10, 5.5}, 4));
    moves.OffsetStartPoint();
    const Vec3 centre{10, 10, 5};
    ExpectMoveNear(moves.GetCentre(), centre);
    EXPECT_EQ(moves.GetTotalPoints(), 13);
    EXPECT_NEAR(moves.GetApproachRadius(), 0.75, 1e-12);
    // The probe target lies the overtravel inside the surface.
    ExpectMoveNear(moves.GetProbePoint(90, 90), centre + 0.4 * Vec3{0, 1, 0});

    const std::vector<SphereMove> path = moves.BuildMoves();
    // Pole 3, three rings of 4 points of 3 moves with 4 travel moves each, 9 to retreat.
    ASSERT_EQ(path.size(), 3u + 3u * 4u * 7u + 9u);
    int probes = 0;
    for (const SphereMove& m : path) {
        if (m.probing) {
            ++probes;
            EXPECT_NEAR(Norm(m.point - centre), 0.4, 1e-12);
        } else {
            EXPECT_NEAR(Norm(m.point - centre), 0.75, 1e-12);
        }
    }
    EXPECT_EQ(probes, 13);
    // The pole takes indices 0 to 2 and the first ring point 3 to 5. Moves 6 to 9 turn the azimuth
    // by 22.5 degrees each, so the second point's approach, at 10, repeats the position of move 9.
    ExpectMoveNear(path[0].point, centre + 0.75 * Polar(0, 0));
    ExpectMoveNear(path[1].point, centre + 0.4 * Polar(0, 0));
    // The first ring point at 30 degrees from the pole, azimuth 0, then a quarter step on.
    ExpectMoveNear(path[4].point, centre + 0.4 * Polar(30, 0));
    ExpectMoveNear(path[6].point, centre + 0.75 * Polar(30, 22.5));
    ExpectMoveNear(path[9].point, centre + 0.75 * Polar(30, 90));
    ExpectMoveNear(path[10].point, centre + 0.75 * Polar(30, 90));
    EXPECT_TRUE(path[11].probing);
    ExpectMoveNear(path[11].point, centre + 0.4 * Polar(30, 90));
    // The retreat ends above the pole.
    ExpectMoveNear(path[path.size() - 9].point, centre + 0.75 * Polar(80, 0));
    // Nine moves lead from 80 degrees down to 0 at radius 0.75, so the probe goes round the sphere
    // and not through it.
    ExpectMoveNear(path.back().point, centre + 0.75 * Polar(0, 0));
}

TEST(AutoSphereMovesTest, RingsSpreadByPointsPerRing)
{
    for (const int perRing : {3, 9}) {
        SCOPED_TRACE(perRing);
        CAutoSphereMoves moves;
        ASSERT_TRUE(moves.SetParameters(1.0, {0, 0, -1}, {0, 0, 1}, perRing));
        moves.OffsetStartPoint();
        int probes = 0;
        for (const SphereMove& m : moves.BuildMoves())
            probes += m.probing ? 1 : 0;
        EXPECT_EQ(probes, perRing * 3 + 1);
        EXPECT_EQ(moves.GetTotalPoints(), perRing * 3 + 1);
    }
    // Three per ring: the second point of a ring at 120 degrees.
    CAutoSphereMoves moves;
    ASSERT_TRUE(moves.SetParameters(1.0, {0, 0, -1}, {0, 0, 1}, 3));
    moves.OffsetStartPoint();
    const std::vector<SphereMove> path = moves.BuildMoves();
    // Index 11 is the second point's probe here too, because the moves per point do not depend on
    // the points per ring: 3 + 7 + 1.
    ExpectMoveNear(path[11].point, moves.GetProbePoint(30, 120));
}

TEST(AutoSphereMovesTest, RefineTakesTheFourHitSphere)
{
    CAutoSphereMoves moves;
    ASSERT_TRUE(moves.SetParameters(0.5, {0, 0, -1}, {0, 0, 1}, 4));
    moves.OffsetStartPoint();
    // Four ball centres on a sphere of radius 0.55 about (0.01, 0, 0.5).
    const Vec3 c{0.01, 0, 0.5};
    // The pole and three points on the equator do not share a plane, so exactly one sphere fits
    // them. Its centre is 0.01 off the nominal one, so a refine that changed nothing would fail.
    const Vec3 pts[] = {c + 0.55 * Polar(0, 0), c + 0.55 * Polar(90, 0), c + 0.55 * Polar(90, 120), c + 0.55 * Polar(90, 240)};
    std::vector<hit_tp> hits(4);
    for (int i = 0; i < 4; ++i)
        pts[i].ToArray(hits[i].m_position);
    // Three hits are refused without using up the refine: the next call, with four, still
    // succeeds.
    EXPECT_FALSE(moves.RefineFromFit(std::span<const hit_tp>(hits.data(), 3)));
    ASSERT_TRUE(moves.RefineFromFit(hits));
    ExpectMoveNear(moves.GetCentre(), c, 1e-9);
    EXPECT_FALSE(moves.IsRefinePending());
    EXPECT_FALSE(moves.RefineFromFit(hits)) << "refines once";
}

TEST(AutoSphereMovesTest, RunSendsNothingOnInvalidParametersOrWithoutDrives)
{
    testsupport::FakeMotionService motion;
    motion.canDrive = true;
    // The drives are ready here, so only the direction's length can stop the run. The next part
    // reverses this, with good parameters and no drives.
    CAutoSphereMoves invalid;
    (void)invalid.SetParameters(0.5, {0, 0, -1.01}, {0, 0, 1}, 4);
    EXPECT_FALSE(invalid.Run(motion));
    EXPECT_TRUE(motion.calls.empty());
    EXPECT_EQ(motion.programMotions, 0);

    CAutoSphereMoves valid;
    ASSERT_TRUE(valid.SetParameters(0.5, {0, 0, -1}, {0, 0, 1}, 4));
    valid.OffsetStartPoint();
    motion.canDrive = false;
    EXPECT_FALSE(valid.Run(motion));
    EXPECT_TRUE(motion.calls.empty());

    motion.canDrive = true;
    g_globalData.Motion().SetProbingSpeed(0.25);
    ASSERT_TRUE(valid.Run(motion));
    EXPECT_EQ(motion.calls.size(), valid.BuildMoves().size());
    EXPECT_EQ(motion.pointCount, 13);
    EXPECT_DOUBLE_EQ(motion.probeSpeed, 0.25);
    EXPECT_EQ(motion.motionMode, 0) << "back in joystick motion";
    for (const auto& call : motion.calls)
        EXPECT_EQ(call.tag, 0.0);
}
