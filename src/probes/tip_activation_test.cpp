// The activation decision as a table over the rack, head, run and alignment states; the
// laser parameters; the executed activation through a scripted host.
#include "probes/tip_activation.h"

#include "model/global_data.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "probes/probes_context.h"
#include "probes/probes_test_host.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

using A = ActivationAction;
using Steps = std::vector<ActivationStep>;

// Describes a machine with no rack, no head, no run and a plain probe. noCurrentCommand is true by
// default, so a row that does not clear it starts from the state in which the change is recorded.
ActivationState Idle()
{
    return ActivationState{};
}

// Compares whole step lists, order included, because the caller carries the steps out one after
// the other. The rows rest on one state each and share nothing.
TEST(DecideActivationTest, Table)
{
    struct Case {
        const char* name;
        ActivationState state;
        Steps expected;
    };
    // Applies the change to a fresh copy of Idle(), so a field the row does not name keeps its
    // default. A new field in ActivationState needs a default that leaves these rows valid.
    auto with = [](auto change) {
        ActivationState s = Idle();
        change(s);
        return s;
    };
    // The closing steps when neither rack nor head has anything to do. Rows that expect AdvanceRun
    // earlier, or that leave the run to the rack, must not end with it a second time.
    const Steps tail = {{A::StylusStep}, {A::RecoveryCopy}, {A::AdvanceRun}};
    // A step written with the action alone has value 0. In the rows with kRunning, StylusStep is
    // expected just where runHasFeature is set; an abort request drops it even with a feature.
    const Case cases[] = {
        {"plain probe, no run, no command", Idle(), tail},
        {"plain probe during a command", with([](auto& s) { s.noCurrentCommand = false; }),
         {{A::RecoveryCopy}, {A::AdvanceRun}}},
        {"rack not online, tip in a bay",
         with([](auto& s) { s.scr200 = true; s.tipBay = 3; }),
         {{A::Message, 208}, {A::StylusStep}, {A::RecoveryCopy}, {A::AdvanceRun}}},
        {"rack not online, tip without bay", with([](auto& s) { s.mcr20 = true; }), tail},
        {"rack online, other bay: picked up, the rack hands over the run",
         with([](auto& s) { s.scr200 = true; s.rackOnline = true; s.tipBay = 2; s.loadedBay = 1; }),
         {{A::PickUp, 2}, {A::StylusStep}, {A::RecoveryCopy}}},
        {"rack online, bay loaded, motorised head, no run",
         with([](auto& s) { s.scr200 = true; s.rackOnline = true; s.tipBay = 2; s.loadedBay = 2; s.headMotorised = true; }),
         {{A::Message, 212}, {A::TurnHead}, {A::StylusStep}, {A::RecoveryCopy}, {A::AdvanceRun}}},
        {"rack online, bay loaded, head, run not aligned",
         with([](auto& s) {
             // Running without dccAligned and without a feature: the run is handed over directly
             // after the turn, so AdvanceRun stands before RecoveryCopy and the closing one is
             // gone.
             s.scr200 = true; s.rackOnline = true; s.tipBay = 2; s.loadedBay = 2; s.headMotorised = true;
             s.runStage = RunStage::kRunning; s.headNeedsTurn = true;
         }),
         {{A::Message, 27}, {A::TurnHead}, {A::AdvanceRun}, {A::RecoveryCopy}}},
        {"rack online, bay loaded, head, aligned run at feature 1",
         with([](auto& s) {
             // At feature 1 the run goes on before the change is recorded, and again there is one
             // AdvanceRun, not two.
             s.scr200 = true; s.rackOnline = true; s.tipBay = 2; s.loadedBay = 2; s.headMotorised = true;
             s.runStage = RunStage::kRunning; s.dccAligned = true; s.runHasFeature = true; s.runFeatureNumber = 1;
         }),
         {{A::AdvanceRun}, {A::StylusStep}, {A::RecoveryCopy}}},
        {"rack online, bay loaded, head, aligned run later: one request to go on",
         with([](auto& s) {
             // Same state but feature 4: AdvanceRun moves to the end, and no TurnHead is expected
             // although headNeedsTurn is set.
             s.scr200 = true; s.rackOnline = true; s.tipBay = 2; s.loadedBay = 2; s.headMotorised = true;
             s.runStage = RunStage::kRunning; s.dccAligned = true; s.runHasFeature = true; s.runFeatureNumber = 4; s.headNeedsTurn = true;
         }),
         {{A::StylusStep}, {A::RecoveryCopy}, {A::AdvanceRun}}},
        {"head, manual machine, indexed tip off angle",
         with([](auto& s) { s.headMotorised = true; s.headNeedsTurn = true; s.headIndexed = true; }),
         {{A::Message, 27}, {A::TurnHead}, {A::StylusStep}, {A::RecoveryCopy}, {A::AdvanceRun}}},
        {"head, manual machine, tip not indexed", with([](auto& s) { s.headMotorised = true; s.headNeedsTurn = true; }),
         tail},
        {"head, DCC run not aligned, turned: waits",
         with([](auto& s) {
             // Without a rack the hand-over stays at the end, unlike the unaligned rack row above.
             // The 1500 ms wait comes after the turn and before the recovery copy.
             s.headMotorised = true; s.dccMode = true; s.runStage = RunStage::kRunning; s.headNeedsTurn = true; s.headIndexed = true;
         }),
         {{A::Message, 27}, {A::TurnHead}, {A::Wait, 1500}, {A::RecoveryCopy}, {A::AdvanceRun}}},
        {"head, DCC aligned run at feature 1 with show mode: no message",
         with([](auto& s) {
             // TurnHead is expected here although headNeedsTurn is left false, so an aligned run
             // at its first feature does not depend on that flag.
             s.headMotorised = true; s.dccMode = true; s.runStage = RunStage::kRunning; s.dccAligned = true; s.showMode = true;
             s.runHasFeature = true; s.runFeatureNumber = 1;
         }),
         {{A::TurnHead}, {A::StylusStep}, {A::RecoveryCopy}, {A::AdvanceRun}}},
        {"head, DCC aligned run, later feature without path",
         with([](auto& s) {
             // runFeatureHasPath keeps its default false. The operator gets message 27, but no
             // turn follows it.
             s.headMotorised = true; s.dccMode = true; s.runStage = RunStage::kRunning; s.dccAligned = true;
             s.runHasFeature = true; s.runFeatureNumber = 3;
         }),
         {{A::Message, 27}, {A::StylusStep}, {A::RecoveryCopy}, {A::AdvanceRun}}},
        {"head, DCC, no run: turned without asking",
         with([](auto& s) { s.headMotorised = true; s.dccMode = true; }),
         {{A::TurnHead}, {A::StylusStep}, {A::RecoveryCopy}, {A::AdvanceRun}}},
        {"manual indexing head during a run, hard probe",
         with([](auto& s) { s.manualHead = true; s.runStage = RunStage::kRunning; s.runHasFeature = true; s.hardProbe = true; }),
         {{A::ManualIndexPrompt}, {A::StylusStep}, {A::RecoveryCopy}, {A::HardProbeNotice}, {A::AdvanceRun}}},
        {"aborted run: no step", with([](auto& s) { s.runStage = RunStage::kAbortRequested; s.runHasFeature = true; }),
         {{A::RecoveryCopy}, {A::AdvanceRun}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Steps steps = DecideActivation(c.state);
        // The sizes must agree before the loop indexes both lists. A mismatch ends the whole test,
        // so the rows after it are not run.
        ASSERT_EQ(steps.size(), c.expected.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Action and value are checked separately, so a failure tells a wrong step from a
            // right step with the wrong bay, message id or time.
            EXPECT_EQ(steps[i].action, c.expected[i].action) << i;
            EXPECT_EQ(steps[i].value, c.expected[i].value) << i;
        }
    }
}

// Runs the activation against fakes. The profile folder, the option word and the laser settings
// are global and outlive a test, so they are set or saved in SetUp and put back in TearDown.
class TipActivationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("activation"));
        // Saved before a test body can replace the option word with Take().
        m_options = g_optionFlags.GetWord();
        // Tip 1 exists in each test but is not yet the active one, so a first ActivateTip(1)
        // without force goes through.
        m_db.ReplaceTip(MakeTip(1, Stylus_tp::kBall));
    }
    // Runs after a failed ASSERT in the test body as well, so changed globals do not leak into the
    // next test.
    void TearDown() override
    {
        SetProfileFolder("");
        g_globalData.Options().Take(m_options);
        g_globalData.Laser().ChooseScanner(0, 0);
    }
    static Stylus_tp* MakeTip(int number, int type)
    {
        auto* tip = new Stylus_tp(number, type);
        tip->m_diameter = 0.1;
        return tip;
    }

    StylusDb m_db;
    testsupport::FakeMeasuringSession m_session;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_run;
    ScriptedProbesHost m_host;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    // Members are initialised in declaration order, so the context must stay below the services it
    // is built from.
    ProbesContext m_ctx{m_db, m_host, m_status, m_document, m_window, m_dialogs, m_session, m_motion, m_run};
    std::uint32_t m_options = 0;
};

// A laser tip keeps its sensor in m_rack and its density in m_bay. The test checks both what is
// stored in the global data and what is sent to the host.
TEST_F(TipActivationTest, LaserTipSendsSensorAndDensity)
{
    struct Case {
        const char* name;
        int rack;
        int bay;
        int density;
        ScriptedProbesHost::LaserCall call;
    };
    // The call holds parameter 32, the sensor and a density code. Bay 480 gives density 480 and
    // code 3; bay 17 falls back to 240 and code 2.
    const Case cases[] = {
        {"480 points", 1, 480, 480, {32, 1, 3}},
        {"any other bay: 240", 0, 17, 240, {32, 0, 2}},
        {"sensor 2 goes as -1", 2, 240, 240, {32, -1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stylus_tp* laser = MakeTip(5, Stylus_tp::kLaser);
        laser->m_rack = c.rack;
        laser->m_bay = c.bay;
        m_db.ReplaceTip(laser);
        // Cleared for each row, so the single call checked below belongs to this row.
        m_host.laserCalls.clear();
        SetActiveTip(m_db, m_host, 5, 0);
        EXPECT_EQ(g_globalData.Laser().Density(), c.density);
        // The stored sensor stays the rack number: for rack 2 the host gets -1 while Sensor()
        // still returns 2.
        EXPECT_EQ(g_globalData.Laser().Sensor(), c.rack);
        ASSERT_EQ(m_host.laserCalls.size(), 1u);
        EXPECT_EQ(m_host.laserCalls[0], c.call);
    }
    m_host.activatedTypes.clear();
    SetActiveTip(m_db, m_host, 1, 0);
    // The one call counted is left over from the last table row. The same type argument 0 sent
    // laser data for tip 5, so the stored type of the tip decides, not the argument.
    EXPECT_EQ(m_host.laserCalls.size(), 1u) << "a ball sends nothing";
    // The machine is told what it carries: the laser, then the ball again.
    SetActiveTip(m_db, m_host, 5, 0);
    // The list was cleared after the loop, so it holds the ball of tip 1 first and the laser of
    // tip 5 second.
    EXPECT_EQ(m_host.activatedTypes, (std::vector<int>{m_db.FindTip(1)->m_probeType, Stylus_tp::kLaser}));
}

TEST_F(TipActivationTest, UnknownTipIsCreatedAsBallAndSaved)
{
    // Tip 8 is not in the database beforehand. With no run and no command the activation ends in
    // the plain steps: one recorded change and one request to go on.
    EXPECT_TRUE(ActivateTip(m_ctx, 8, false));
    ASSERT_TRUE(m_db.HasTip(8));
    EXPECT_EQ(m_db.FindTip(8)->m_probeType, Stylus_tp::kBall);
    EXPECT_EQ(m_db.GetCurrentTipNumber(), 8);
    EXPECT_EQ(m_host.stylusSteps, 1);
    EXPECT_EQ(m_run.advances, 1);
}

TEST_F(TipActivationTest, ActiveTipAgainOnlyWithForce)
{
    ASSERT_TRUE(ActivateTip(m_ctx, 1, false));
    // Taken after the first activation, so the checks count just the steps added by the repeated
    // calls.
    const int steps = m_host.stylusSteps;
    EXPECT_FALSE(ActivateTip(m_ctx, 1, false));
    EXPECT_EQ(m_host.stylusSteps, steps);
    EXPECT_TRUE(ActivateTip(m_ctx, 1, true));
    EXPECT_EQ(m_host.stylusSteps, steps + 1);
    // Force overrides the check for the active tip, not the one for a negative number.
    EXPECT_FALSE(ActivateTip(m_ctx, -1, true));
}

// The tip becomes active before the step is added, and a failure does not undo that. A caller that
// gets false cannot conclude that the old tip is still active.
TEST_F(TipActivationTest, FailsWhenTheStepCannotBeAdded)
{
    m_host.canAddStep = false;
    EXPECT_FALSE(ActivateTip(m_ctx, 1, false));
    EXPECT_EQ(m_db.GetCurrentTipNumber(), 1) << "the tip is active all the same";
}

TEST_F(TipActivationTest, MotorisedHeadTurnsToTheTipWithoutRunInDcc)
{
    // Both conditions for a motorised head are needed: a model from 8 to 11 or 15, here 9, and
    // option bit 0x20.
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "Probe Head Model", 9));
    g_globalData.Options().Take(0x20);  // motorised head, no rack
    // In DCC without a run the head turns without asking, so this test scripts no message box
    // answer.
    m_motion.dccMachine = 1;
    m_db.FindTip(1)->m_angleA = 90;
    m_db.FindTip(1)->m_angleB = -45;
    EXPECT_TRUE(ActivateTip(m_ctx, 1, false));
    EXPECT_EQ(m_motion.headTurns, 1);
    EXPECT_EQ(m_motion.headA, 90);
    EXPECT_EQ(m_motion.headB, -45);
}

TEST_F(TipActivationTest, RackTipWithoutRegisteredRackWarnsAndMeasures)
{
    CScriptedDriver script;
    // The answer is set up first because the message box opens inside ActivateTip.
    script.AnswerMessageBox(IDOK);
    g_globalData.Options().Take(0x40);  // SCR200 rack, not online
    // The bay is what brings up the warning: the table expects none for a tip without a bay.
    m_db.FindTip(1)->m_bay = 4;
    EXPECT_TRUE(ActivateTip(m_ctx, 1, false));
    EXPECT_NE(script.LastMessage().find("SCR200/MCR20"), std::string::npos);
    // The warning does not stop the change: no bay is picked up, yet the tip becomes active and
    // the call succeeds.
    EXPECT_TRUE(m_motion.pickedBays.empty());
    EXPECT_EQ(m_db.GetCurrentTipNumber(), 1);
}

} // namespace
