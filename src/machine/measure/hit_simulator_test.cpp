// "Test" and "Manual Test Points": the sets of readings, and their replay through the
// machine link's probe-hit handler.
#include "machine/measure/hit_simulator.h"

#include "devices/motion_tag.h"
#include "machine/measure/manual_test_point.h"
#include "machine/probing/probing_globals.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/settings_globals.h"
#include "model/vector_math.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/sound.h"
#include "machine/machine_test_support.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using P3 = std::array<double, 3>;

// Each hit as it lands in the hit list, heard through its sound: hits that a completion
// clears again right away are seen too.
std::vector<P3> g_heard;
// HearHit is a plain function pointer with no context argument, so the session reaches it through
// this global. SetUp points it at the fixture's session and TearDown clears it.
const IMeasuringSession* g_heardSession = nullptr;

// The sound's name is ignored, so whatever sound is played adds one entry. It copies the last hit
// in the list, so a hit must already be there when the sound is made. The copy outlives a
// completion that empties the list afterwards.
void HearHit(const char*)
{
    const hit_tp& hit = g_heardSession->Hits().back();
    g_heard.push_back({hit.m_position[0], hit.m_position[1], hit.m_position[2]});
}

// Turns the raw array into a P3, so simulator readings and heard hits can go through the same
// ExpectNear.
P3 ReadingPoint(const SSimulatedReading& r)
{
    return {r.point[0], r.point[1], r.point[2]};
}

// Two kinds of test share this fixture. Some call NextPress on a simulator of their own and look
// at the readings; others go through Press and judge what the link did with the hits, by g_heard,
// the session and the flags.
class CHitSimulatorTest : public ::testing::Test, public machinetest::ScriptedMachine {
protected:
    // The globals are reset first, because the axis scales, option word and beeper set below must
    // survive. Scales of 1.0 let the expected points be written directly as machine positions. The
    // beeper is on because the hits are recorded through the sound player, which is installed
    // last, once g_heardSession is valid.
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("simulator"));
        ResetProgramGlobals();
        ResetProbingGlobals();
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
        g_optionFlags.SetWord(0);
        g_beeperOn = true;
        g_hitSimulator.Reset();
        g_heard.clear();
        g_heardSession = &m_link.Session();
        SetSoundAliasPlayer(&HearHit);
    }
    // The player is removed before g_heardSession becomes null, so HearHit cannot run on a null
    // session. The remaining resets keep the flags and run state of one test out of the next.
    void TearDown() override
    {
        SetSoundAliasPlayer(nullptr);
        g_heardSession = nullptr;
        g_hitSimulator.Reset();
        ResetProgramGlobals();
        ResetProbingGlobals();
        SetProfileFolder("");
    }

    // Goes through the link's handler, so hits, prompts and a completion all happen inside the
    // call. Nothing has to be waited for before the results are checked.
    void Press(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m_link.OnSimulateHits();
    }

    // The tolerance of 1e-12 allows only for rounding in the arithmetic. EXPECT rather than ASSERT
    // lets all three components be reported when one is off.
    static void ExpectNear(const P3& actual, const P3& expected)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-12) << "component " << i;
    }

};

} // namespace

// Fourteen presses against thirteen points: firsts[12] is the last point and firsts[13] must equal
// firsts[0], which proves the wrap. A required count of -1 means the press leaves the session's
// own count alone.
TEST_F(CHitSimulatorTest, NoCommandWalksThroughThirteenPoints)
{
    CHitSimulator simulator;
    std::vector<P3> firsts;
    for (int press = 1; press <= 14; ++press) {
        const SSimulatedPress p = simulator.NextPress(0);
        ASSERT_EQ(p.readings.size(), 1u);
        EXPECT_EQ(p.requiredHits, -1);
        EXPECT_EQ(p.readings[0].direction[2], 1.0);
        firsts.push_back(ReadingPoint(p.readings[0]));
    }
    ExpectNear(firsts[0], {0, 0, 0});
    ExpectNear(firsts[1], {1, 0, 0});
    ExpectNear(firsts[12], {2, 5, 2.5});
    ExpectNear(firsts[13], {0, 0, 0});
}

// The session's list is empty after each completion, so the points are checked in g_heard: 1 + 12
// + 1 presses give 14 entries, the last one back at the origin.
TEST_F(CHitSimulatorTest, ReplaysWithoutCommandCompleteEachPress)
{
    Press();
    EXPECT_TRUE(m_link.Session().Hits().empty());  // completed: the command's end clears the hits
    EXPECT_EQ(m_link.Session().Command(), 0);
    EXPECT_TRUE(g_formatFlags.IsBitSet(4));
    Press(12);
    // Bit 4 is still set from the earlier completions. Clearing it here means that the last press
    // must set it again for the check to pass.
    g_formatFlags.ClearBit(4);
    Press();
    EXPECT_TRUE(g_formatFlags.IsBitSet(4));
    ASSERT_EQ(g_heard.size(), 14u);
    ExpectNear(g_heard[0], {0, 0, 0});
    ExpectNear(g_heard[1], {1, 0, 0});
    ExpectNear(g_heard[13], {0, 0, 0});
    EXPECT_EQ(m_link.Session().HitCount(), 0);
}

// Three presses of six hits give 18. The required count of 100 is out of reach, so the hits stay
// in the list and HitCount can be compared at the end.
TEST_F(CHitSimulatorTest, ReplaysThreeSpheresAboutMovingCentres)
{
    m_link.Session().SetCommand(10058);
    m_link.Session().SetRequiredHits(100);
    Press(3);
    ASSERT_EQ(g_heard.size(), 18u);
    const P3 centres[3] = {{0, 0, 0}, {2.25, 0.25, 0.125}, {4.5, 0.5, 0.25}};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // Four hits round the equator and the pole lie one inch from the centre.
        for (int h = 0; h < 5; ++h) {
            // Six entries a sphere: for s = 1 the five unit-distance hits are entries 6 to 10 and
            // the sixth is entry 11.
            const P3& p = g_heard[static_cast<std::size_t>(6 * s + h)];
            const double d[3] = {p[0] - centres[s][0], p[1] - centres[s][1], p[2] - centres[s][2]};
            EXPECT_NEAR(VecNorm(d, 3), 1.0, 1e-12);
        }
        // The sixth hit is 0.001 off the axis, which puts it about 1.0000005 from the centre. That
        // fails the 1e-12 check above, so its coordinates are compared instead: for s = 1, (2.251,
        // 0.25, -0.875).
        ExpectNear(g_heard[static_cast<std::size_t>(6 * s + 5)],
                   {centres[s][0] + 0.001, centres[s][1], centres[s][2] - 1.0});
    }
    EXPECT_EQ(m_link.Session().HitCount(), 18);
    EXPECT_FALSE(g_formatFlags.IsBitSet(4));  // the sphere's completion is its own
}

// Two spheres, a circle and a sphere give 12 + 4 + 6 = 22 hits, so entry 16 is the first hit of
// the last sphere. Its centre has gone on to Y 0.5 and Z 0.25, but X is 0 instead of 4.5.
TEST_F(CHitSimulatorTest, CirclePressBringsTheNextSphereBackToXZero)
{
    m_link.Session().SetCommand(10058);
    m_link.Session().SetRequiredHits(100);
    Press(2);
    m_link.Session().SetCommand(10054);
    Press();
    EXPECT_EQ(m_link.Session().RequiredHits(), 4);
    m_link.Session().SetCommand(10058);
    // The circle's press has set the required count to 4, so 100 is put back before the six sphere
    // hits arrive.
    m_link.Session().SetRequiredHits(100);
    Press();
    ASSERT_EQ(g_heard.size(), 22u);
    ExpectNear(g_heard[16], {1, 0.5, 0.25});  // centre (0, 0.5, 0.25) plus one along X
}

// Entries 0 and 6 are the first hits of the two presses, each one inch along X from its centre.
// The centre therefore moved from 0 to 2.25 in X, while Y and Z stayed at 0, unlike the sphere
// command's.
TEST_F(CHitSimulatorTest, QualifyBallMovesAlongXWithoutCompleting)
{
    m_link.Session().SetCommand(10017);
    m_link.Session().SetRequiredHits(100);
    Press(2);
    ASSERT_EQ(g_heard.size(), 12u);
    ExpectNear(g_heard[0], {1, 0, 0});
    ExpectNear(g_heard[6], {3.25, 0, 0});
    EXPECT_FALSE(g_formatFlags.IsBitSet(4));
    EXPECT_EQ(m_link.Session().HitCount(), 12);
}

// The counterpart of the qualifying test: again six hits in one press, but bit 4 must be set
// afterwards.
TEST_F(CHitSimulatorTest, RequalifyIsFollowedByTheCompletion)
{
    m_link.Session().SetCommand(278);
    m_link.Session().SetRequiredHits(6);
    Press();
    EXPECT_EQ(g_heard.size(), 6u);
    EXPECT_TRUE(g_formatFlags.IsBitSet(4));
}

// The prompt after a hit names the hit wanted next, so prompts[0], seen after the first hit, is
// already "Rad 1 (2/3)". The sixth hit has no prompt to compare because it completes the slot.
TEST_F(CHitSimulatorTest, ReplaysTheOvalSlotOneHitPerPress)
{
    m_link.Session().SetCommand(441);
    m_link.Session().SetRequiredHits(6);
    const char* prompts[5] = {"Rad 1 (2/3)", "Rad 1 (3/3)", "Rad 2 (1/3)", "Rad 2 (2/3)", "Rad 2 (3/3)"};
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        Press();
        EXPECT_EQ(g_heard.size(), static_cast<std::size_t>(n + 1));
        if (n < 5) {
            EXPECT_EQ(m_machineHost.GetStatusText(), std::string("Measure Keyhole / Slot [ ") + prompts[n] + " ]");
        }
    }
    // The sixth hit completes the slot, and the command waits for the next one.
    ASSERT_NE(m_machineHost.m_store.m_program, nullptr);
    // The finished slot is expected at the tail of the feature list. The program pointer is
    // asserted just before, since a null one would end the test in a crash instead of a failure.
    const auto* slot = static_cast<const ent_tp*>(m_machineHost.m_store.m_program->m_featureList->GetTail());
    EXPECT_EQ(slot->m_kind, 4096);
    EXPECT_EQ(slot->m_creationCode, 'O');
    EXPECT_EQ(m_link.Session().Command(), 441);
    EXPECT_EQ(m_link.HitsToGo(), 6);
    // Both arcs: radius 0.5 about (1, 0.5, 0) and about (-1, 0.5, 0).
    for (int n = 0; n < 6; ++n) {
        // The completion has used up the session's hits, but g_heard still holds all six: entries
        // 0 to 2 lie on the arc about X = 1, entries 3 to 5 on the one about X = -1.
        const P3& p = g_heard[static_cast<std::size_t>(n)];
        const double cx = n < 3 ? 1.0 : -1.0;
        EXPECT_NEAR(std::hypot(p[0] - cx, p[1] - 0.5), 0.5, 1e-12) << n;
        EXPECT_EQ(p[2], 0.0);
    }
}

// The spacing of 1000 is far longer than the moves between the positions, so none of them is taken
// as a hit. Only g_machinePosition shows that the readings arrived.
TEST_F(CHitSimulatorTest, SurfaceTracingSendsPositionsOnly)
{
    m_link.Session().SetCommand(711);
    m_link.m_tracingSpacing = 1000.0;
    Press();
    EXPECT_TRUE(g_heard.empty());
    EXPECT_EQ(g_machinePosition[0], 3.0);
    EXPECT_EQ(g_machinePosition[2], 5.0);
    Press();
    EXPECT_EQ(g_machinePosition[0], 7.0);
    EXPECT_EQ(g_machinePosition[1], 8.0);
    EXPECT_FALSE(g_formatFlags.IsBitSet(4));
}

// Bit 4 is cleared on each pass, so every command has to bring about its own completion and cannot
// pass on the flag of the one before.
TEST_F(CHitSimulatorTest, VectorPointStatesSendNothingButComplete)
{
    for (int command : {264, 265, 286, 288}) {
        SCOPED_TRACE(command);
        g_formatFlags.ClearBit(4);
        m_link.Session().SetCommand(command);
        Press();
        EXPECT_TRUE(g_heard.empty());
        EXPECT_TRUE(g_formatFlags.IsBitSet(4));
    }
}

// Each case starts from a fresh simulator, so the number of presses alone decides which set is
// examined. With presses = 3, the first two results are overwritten and the third is compared.
TEST_F(CHitSimulatorTest, SetsOfTheOtherCommands)
{
    struct Case {
        const char* name;
        int command;
        int presses;  // the last press is examined
        int required;
        std::vector<P3> points;
        // Angle of the first reading only; a turned table in later readings would not show here.
        double firstAngle;
    };
    const Case cases[] = {
        {"line, second press", 10052, 2, 2, {{3, 0, 1.5}, {4, 0, 2.5}}, 0.0},
        {"cylinder", 10060, 1, -1, {{2.875, 1.5, 0}, {3.125, 1.25, 0}, {3.125, 1.75, 0}, {2.875, 1.5, 1},
                                    {3.125, 1.25, 1}, {3.125, 1.75, 1}}, 0.0},
        {"plane, second press", 10057, 2, -1, {{0, 0, 0.5}, {0, 1, 0.5}, {1, 1, 0.5}, {1, 0, 0.5}}, 1.0},
        {"cone, third press", 10062, 3, -1, {{0, 0.25, 0.35}, {0.4, 0.25, 0.35}, {0, 0.25, -0.35}, {0.5, 0, 0},
                                              {0, 0, 0.5}, {-0.5, 0, 0}, {0, 0, -0.5}}, 0.0},
        {"four-point intersect", 342, 1, -1, {{1, 0, 0}, {0.5, -3, 0}, {2, 0, 0}, {2.5, -3, 0}}, 0.0},
        {"vector point", 297, 1, -1, {{0.75, 0.251, 0.25}}, 0.0},
        {"any other command", 12345, 1, -1, {{0.751, 0.251, 0.25}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHitSimulator simulator;
        SSimulatedPress press;
        for (int i = 0; i < c.presses; ++i)
            press = simulator.NextPress(c.command);
        EXPECT_EQ(press.requiredHits, c.required);
        ASSERT_EQ(press.readings.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i)
            ExpectNear(ReadingPoint(press.readings[i]), c.points[i]);
        EXPECT_EQ(press.readings[0].rotaryAngle, c.firstAngle);
    }
}

// Readings 0 to 2 and 5 to 7 are taken with the table at 1 degree, the others at 0. Two of the
// turned ones are 0.001 above and below Z = 1, so the points do not all lie in one plane.
TEST_F(CHitSimulatorTest, FirstPlanePressTakesTenHitsSomeOnTheTurnedTable)
{
    CHitSimulator simulator;
    const SSimulatedPress press = simulator.NextPress(10056);
    EXPECT_EQ(press.requiredHits, 10);
    ASSERT_EQ(press.readings.size(), 10u);
    const double angles[10] = {1, 1, 1, 0, 0, 1, 1, 1, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(press.readings[static_cast<std::size_t>(i)].rotaryAngle, angles[i]) << i;
    EXPECT_EQ(press.readings[2].point[2], 1.001);
    EXPECT_EQ(press.readings[7].point[2], 0.999);
}

// X falls by 0.05 a reading, from 2.9 to 2.9 - 16 * 0.05 = 2.1. Z changes sign each time and
// shrinks by 0.0001 every second reading, until the last one lies at 0.
TEST_F(CHitSimulatorTest, DigitizedPointsRippleAlongX)
{
    CHitSimulator simulator;
    const SSimulatedPress press = simulator.NextPress(149);
    ASSERT_EQ(press.readings.size(), 17u);
    const double z[17] = {-0.001, 0.001, -0.0009, 0.0009, -0.0008, 0.0008, -0.0007, 0.0007, -0.0006,
                          0.0006, -0.0005, 0.0005, -0.0004, 0.0004, -0.0003, 0.0003, 0.0};
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        const SSimulatedReading& r = press.readings[static_cast<std::size_t>(i)];
        EXPECT_NEAR(r.point[0], 2.9 - 0.05 * i, 1e-12);
        EXPECT_EQ(r.point[1], 0.25);
        EXPECT_NEAR(r.point[2], z[i], 1e-15);
    }
    EXPECT_NEAR(press.readings[16].point[0], 2.1, 1e-12);
}

// One simulator serves the whole test, and each expectation depends on the counter the call before
// it left. Reordering or dropping a call changes the values that follow.
TEST_F(CHitSimulatorTest, PointsAndSpheresShareOneCounter)
{
    CHitSimulator simulator;
    EXPECT_EQ(simulator.NextPress(10050).readings[0].point[2], 0.5);
    EXPECT_EQ(simulator.NextPress(10050).readings[0].point[2], 1.0);
    (void)simulator.NextPress(10058);  // counter 2 -> 0
    EXPECT_EQ(simulator.NextPress(10050).readings[0].point[2], 0.5);
    (void)simulator.NextPress(77777);  // any other command: counter to 1
    EXPECT_EQ(simulator.NextPress(211).readings[0].point[2], 1.0);
    EXPECT_EQ(simulator.NextPress(212).readings[0].point[2], 1.0);
    EXPECT_EQ(simulator.NextPress(212).readings[0].point[2], 1.5);
    EXPECT_EQ(simulator.NextPress(212).readings[0].point[2], 1.0);
    EXPECT_EQ(simulator.NextPress(212).readings[0].point[2], 0.5);
}

// Both an empty field and text that is no number, such as "x", count as 0: the second call lands
// at (1.5, 0, -2).
TEST_F(CHitSimulatorTest, ManualTestPointWithEmptyFieldsIsAHitAtTheOrigin)
{
    m_link.Session().SetCommand(77);
    SendManualTestPoint(m_link, "", "", "", "");
    ASSERT_EQ(g_heard.size(), 1u);
    ExpectNear(g_heard[0], {0, 0, 0});
    EXPECT_EQ(ManualTestPointTag(0), 0.0);
    SendManualTestPoint(m_link, "1.5", "x", "-2", "0");
    ExpectNear(g_heard[1], {1.5, 0, -2});
}

// The tag packs the feature number before the decimal point and the stylus in the millionths:
// feature 12 with stylus 3 gives 12.000003, which decodes to 12, 0 and 3.
TEST_F(CHitSimulatorTest, ManualTestPointDuringARunCarriesTheRunFeature)
{
    ent_tp feature;
    feature.m_featureNumber = 12;
    g_runFeature = &feature;
    g_runState = 3;
    const double tag = ManualTestPointTag(3);
    EXPECT_DOUBLE_EQ(tag, 12 + 3 * 0.000001);
    EXPECT_EQ(DecodeTag(tag), (STagParts{12, 0, 3}));

    // On a DCC run the tag's stylus measures.
    m_machineHost.m_dccMachine = 1;
    g_programDcc = 1;
    m_link.Session().SetCommand(77);
    SendManualTestPoint(m_link, "1", "2", "3", "3");
    ASSERT_FALSE(m_link.Session().Hits().empty());
    // The stored hit carries the stylus number alone, not the packed 12.000003.
    EXPECT_EQ((&m_link.Session().Hits().back())->m_tag, 3);
}
