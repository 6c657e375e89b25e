// The main frame's machine commands against the simulated machine: brakes, single step,
// motors and homing, the interface texts, automatic direction, and re-qualification on
// the reference sphere.
#include "machine/commands/machine_commands.h"
#include "machine/machine_link.h"
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "devices/controller_table.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/probing/gen_msg_box.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/scripted_driver.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Drives the main frame's command handlers against a simulated machine and compares three things
// after each command: the handler's own flags, the machine's state and what the operator is shown.
// The fixture puts the machine behind one controller object that the frame points to, and a manual
// clock lets timed work such as homing advance only when a test runs it. The re-qualification
// tests add a ball tip and a reference sphere size, feed in computed hits and check the tip and
// the program step that result. Message boxes, options, the stylus database and the profile are
// shared state, so each test sets what it depends on.
SSimulatedMachineSettings Machine(short interfaceType, bool motorsOn)
{
    SSimulatedMachineSettings s;
    s.interfaceType = interfaceType;
    s.startMotorsOn = motorsOn;
    s.startHomed = false;
    return s;
}

class MachineCommandsTest : public testsupport::MainFrameTest {
protected:
    MachineCommandsTest() : MainFrameTest("machine") {}
    void SetUp() override
    {
        m_frame->m_files->OnStartSession();
        Use(Machine(4, true));
    }
    void TearDown() override
    {
        // The box is closed and the message queue drained while the simulated machine is still
        // attached. The machine is detached next, and the base teardown runs last, when the
        // frame's pointer to m_jostrel still refers to a live member.
        m_frame->m_machine->CloseGenMsgBox();
        AfxPumpMessages();
        m_jostrel.Attach(nullptr);
        MainFrameTest::TearDown();
    }
    void Use(const SSimulatedMachineSettings& settings)
    {
        // Assigning to m_machine destroys the previous machine, so the controller must let go of
        // it first. Without this line, a second call within a test would leave the controller
        // holding a dangling pointer until the new Attach.
        m_jostrel.Attach(nullptr);
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, settings);
        m_jostrel.Attach(m_machine.get());
        m_frame->m_jostrel = &m_jostrel;
    }

    // Members are destroyed in reverse order, so the clock declared first outlives the machine
    // built on it, and the controller goes before the machine it was attached to.
    CManualScheduler m_clock;
    std::unique_ptr<CSimulatedMachine> m_machine;
    CJostrel m_jostrel;
};

TEST_F(MachineCommandsTest, BrakesFollowTheirCommands)
{
    // The rows build on each other and must stay in this order. 909 engages all three, 854 then
    // flips X to give false, true, true, and 856 flips Z. 910 releases all, so 855 finds Y
    // released and engages it.
    struct Step { unsigned command; bool x, y, z; };
    const Step steps[] = {{909, true, true, true}, {854, false, true, true}, {856, false, true, false},
                          {910, false, false, false}, {855, false, true, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command);
        EXPECT_TRUE(m_frame->m_machineCommands.OnBrakes(s.command));
        // The handler's flags and the machine's brakes are checked separately, so a command that
        // updates only one side fails.
        EXPECT_EQ(m_frame->m_machineCommands.m_brakeX, s.x);
        EXPECT_EQ(m_frame->m_machineCommands.m_brakeY, s.y);
        EXPECT_EQ(m_frame->m_machineCommands.m_brakeZ, s.z);
        EXPECT_EQ(m_machine->IsBrakeEngaged(0), s.x);
        EXPECT_EQ(m_machine->IsBrakeEngaged(1), s.y);
        EXPECT_EQ(m_machine->IsBrakeEngaged(2), s.z);
    }
}

TEST_F(MachineCommandsTest, SingleStepShowsItsMessageWhileOn)
{
    m_frame->m_machineCommands.OnSingleStep();
    EXPECT_TRUE(m_frame->m_machineCommands.m_singleStepMode);
    EXPECT_TRUE(m_machine->IsSingleStep());
    // A fatal assertion is needed here because the next lines dereference the pointer.
    ASSERT_NE(g_genMsgBox, nullptr);
    EXPECT_EQ(g_genMsgBox->GetDlgItemText(CGenMsgBox::kLine1), LoadString(850));
    EXPECT_EQ(g_genMsgBox->GetDlgItemText(CGenMsgBox::kLine2), LoadString(849));

    // The same handler switches the mode off again, and the global box pointer must return to null
    // with it.
    m_frame->m_machineCommands.OnSingleStep();
    EXPECT_FALSE(m_frame->m_machineCommands.m_singleStepMode);
    EXPECT_FALSE(m_machine->IsSingleStep());
    EXPECT_EQ(g_genMsgBox, nullptr);
}

TEST_F(MachineCommandsTest, HomingNeedsMotorsAndTheOperatorsOk)
{
    // Replaces the machine from SetUp, whose motors were already on, since the first attempt has
    // to be refused for lack of motors.
    Use(Machine(4, false));
    m_frame->m_machineCommands.OnStartHoming();
    EXPECT_EQ(m_script.LastMessage(), LoadString(59211));
    // Homing completes only as the clock advances. Running it to idle gives a wrongly started
    // homing the chance to finish, without which the next check would pass for the wrong reason.
    m_clock.RunUntilIdle();
    EXPECT_FALSE(m_machine->IsHomed());

    m_frame->m_machineCommands.OnMotorsOnOff();
    EXPECT_TRUE(m_machine->AreMotorsOn());
    // The answer is queued before the call because the question is asked inside OnStartHoming.
    m_script.AnswerMessageBox(IDCANCEL);
    m_frame->m_machineCommands.OnStartHoming();
    EXPECT_EQ(m_script.LastMessage(), LoadString(1552));
    m_clock.RunUntilIdle();
    EXPECT_FALSE(m_machine->IsHomed());

    m_script.AnswerMessageBox(IDOK);
    m_frame->m_machineCommands.OnStartHoming();
    m_clock.RunUntilIdle();
    EXPECT_TRUE(m_machine->IsHomed());

    m_frame->m_machineCommands.OnMotorsOnOff();
    EXPECT_FALSE(m_machine->AreMotorsOn());
}

TEST_F(MachineCommandsTest, AboutShowsTheInterfaceText)
{
    // Each row pairs a reported interface type with the string id expected in the first line of
    // the box. Type 9 stands for a type without a text of its own, which gets the general string
    // 1257.
    struct Case { const char* name; short type; unsigned text; };
    const Case cases[] = {{"Tallimeter", 1, 337}, {"PMAC", 4, 340}, {"PC-104", 17, 218},
                          {"USB scan mode", 16, 263}, {"unknown", 9, 1257}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(Machine(c.type, true));
        m_frame->m_machineCommands.OnAboutInterfaceController();
        ASSERT_NE(g_genMsgBox, nullptr);
        EXPECT_EQ(g_genMsgBox->GetDlgItemText(CGenMsgBox::kLine1), LoadString(c.text));
    }
    // The sound-card controllers describe themselves.
    Use(Machine(11, true));
    m_frame->m_machineCommands.OnAboutInterfaceController();
    // The last row of the table left its box open, so this also checks that the handler takes it
    // down before showing the controller's own text.
    EXPECT_EQ(g_genMsgBox, nullptr);
    EXPECT_EQ(m_script.LastMessage(), m_machine->GetAboutText());
    // So does the simulated machine when it is the interface, whatever type it reports.
    m_script.AnswerMessageBox(IDOK);
    // From here the profile setting decides, not the reported type: type 4 gave string 340 in the
    // table above and now gives the machine's own text.
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface));
    Use(Machine(4, true));
    m_frame->m_machineCommands.OnAboutInterfaceController();
    EXPECT_EQ(g_genMsgBox, nullptr);
    EXPECT_EQ(m_script.LastMessage(), m_machine->GetAboutText());
    // The comparison above would also hold for two empty strings, so part of the actual wording is
    // checked too.
    EXPECT_NE(m_script.LastMessage().find("simulated machine"), std::string::npos);
}

TEST_F(MachineCommandsTest, AutoDirectionNeedsItsOptionAndController)
{
    g_optionFlags.ClearOption(optionbit::kAutoDirectionDefault);
    g_optionFlags.ClearOption(optionbit::kAutoDirection);
    EXPECT_FALSE(m_frame->m_machineCommands.OnAutoDirection()) << "not offered: nothing changes";
    g_optionFlags.SetOption(optionbit::kAutoDirectionDefault);
    // The result is the state after the toggle: the first call turns it on and returns true, the
    // second turns it off and returns false.
    EXPECT_TRUE(m_frame->m_machineCommands.OnAutoDirection());
    EXPECT_FALSE(m_frame->m_machineCommands.OnAutoDirection());

    struct Case { short type; bool available; };
    // The option is still set from above, so the interface type alone decides each of these rows.
    const Case cases[] = {{1, true}, {4, true}, {5, true}, {6, true}, {12, true}, {35, true},
                          {2, false}, {10, false}, {17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Use(Machine(c.type, true));
        EXPECT_EQ(m_frame->m_machineCommands.CanToggleAutoDirection(), c.available);
    }
    g_optionFlags.ClearOption(optionbit::kAutoDirectionDefault);
    EXPECT_FALSE(m_frame->m_machineCommands.CanToggleAutoDirection());
}

class CReQualifyTest : public MachineCommandsTest {
protected:
    void SetUp() override
    {
        MachineCommandsTest::SetUp();
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        // These are the values before re-qualification. The finish test measures its recorded
        // changes from the diameter 0.125 and the centre x of 5.0.
        tip->m_diameter = 0.125;
        tip->m_centre[0] = 5.0;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
        WriteProfileString("PROBE SYSTEM", "Ref Sphere", "1.0");
    }

    // Ball centres on a sphere about the centre, as a ring, an upper ring and the pole.
    void ProbeSphere(const double centre[3], double radius)
    {
        // Angles are in radians from the +Z axis and around it. With centre (4, 3, 2) and radius
        // 0.555 the last entry gives (4, 3, 2.555), as sin 0 removes the azimuth. The different
        // heights keep the points out of a single plane, which could not determine a sphere.
        const double polar[] = {1.2, 1.2, 1.2, 1.2, 0.6, 0.6, 0.6, 0.0};
        const double azimuth[] = {0.0, 1.6, 3.1, 4.7, 0.8, 2.9, 5.0, 0.0};
        for (int i = 0; i < 8; ++i) {
            hit_tp hit;
            hit.m_position[0] = centre[0] + radius * std::sin(polar[i]) * std::cos(azimuth[i]);
            hit.m_position[1] = centre[1] + radius * std::sin(polar[i]) * std::sin(azimuth[i]);
            hit.m_position[2] = centre[2] + radius * std::cos(polar[i]);
            // Hits go straight into the session and not through the controller's hit handler, so a
            // test using this calls OnFinishReQualify itself.
            m_frame->m_machine->Session().AddHit(hit);
        }
    }
};

TEST_F(CReQualifyTest, StartSetsTheCommandAndHits)
{
    WriteProfileInt("SYSTEM SETTINGS", "Min. Qualify Hits", 8);
    m_frame->m_machineCommands.OnReQualify();
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 278);
    EXPECT_EQ(m_frame->m_machine->Session().RequiredHits(), 8);
    EXPECT_EQ(m_frame->m_machine->HitsToGo(), 8);
    EXPECT_EQ(m_frame->GetStatusText(), LoadString(226));

    // Only a ball tip is re-qualified.
    m_frame->m_machine->Session().SetCommand(0);
    g_stylusDb.SetActiveTip(1, Stylus_tp::kLaser);
    g_stylusDb.GetCurrentTip()->m_probeType = Stylus_tp::kLaser;
    m_frame->m_machineCommands.OnReQualify();
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 0);
}

TEST_F(CReQualifyTest, FinishSetsTheTipAndRecordsTheChange)
{
    m_frame->m_machineCommands.OnReQualify();
    const double centre[3] = {4.0, 3.0, 2.0};
    // The ball centres lie on the sphere's radius plus the tip's: a tip of 0.11 in.
    ProbeSphere(centre, 0.555);
    // Taken before the finish so that exactly one added step can be proved.
    const int before = m_frame->m_store.Program()->m_featureList->GetCount();
    m_frame->m_machineCommands.OnFinishReQualify();

    const Stylus_tp* tip = g_stylusDb.GetCurrentTip();
    ASSERT_NE(tip, nullptr);
    const double tolerance = 1e-9; // exact hits: only rounding of the fit
    // The reference sphere has diameter 1.0, so the tip's radius is 0.555 - 0.5 = 0.055 and its
    // diameter 0.11.
    EXPECT_NEAR(tip->m_diameter, 0.11, tolerance);
    EXPECT_NEAR(tip->m_centre[0], 4.0, tolerance);

    ASSERT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), before + 1);
    const auto* step = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetTail());
    EXPECT_EQ(step->m_kind, Kind::ProgramStep);
    EXPECT_EQ(step->m_geometry.step.subId, 200);
    EXPECT_EQ(step->m_creationCode, 'C');
    // The step keeps the new diameter and its change, 0.11 - 0.125 = -0.015. The location holds
    // old centre minus new: 5 - 4 = 1 in X and 0 - 3 = -3 in Y.
    EXPECT_NEAR(step->m_reportOffsets[0], 0.11, tolerance);
    EXPECT_NEAR(step->m_reportOffsets[1], 0.11 - 0.125, tolerance);
    EXPECT_NEAR(step->m_location[0], 5.0 - 4.0, tolerance);
    EXPECT_NEAR(step->m_location[1], -3.0, tolerance);
    ASSERT_NE(step->m_hitList, nullptr);
    EXPECT_EQ(step->m_hitList->GetCount(), 8);
    double formError = -1.0;
    // The form error is a double stored at byte 248 of the raw geometry, and copying the bytes
    // avoids reading it through a mistyped pointer. It is near zero because the hits lie exactly
    // on a sphere.
    std::memcpy(&formError, step->m_geometry.bytes + 248, sizeof formError);
    EXPECT_NEAR(formError, 0.0, tolerance);
    EXPECT_TRUE(m_frame->m_machine->Session().Hits().empty()) << "the hits moved into the step";
    EXPECT_EQ(m_frame->GetStatusText(), "");
}

TEST_F(CReQualifyTest, ARunsStepRequalifiesTheActiveBallTip)
{
    ent_tp step;
    step.m_kind = Kind::ProgramStep;
    step.m_geometry.step.subId = 200;
    // Replaying the step only starts the command. It reports waiting because the hits still have
    // to be taken.
    EXPECT_EQ(m_frame->m_machineCommands.ReplayStep(step), StepReplay::kWaiting);
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 278);

    // Clearing the command lets the final check show that the refused replay did not start it
    // again.
    m_frame->m_machine->Session().SetCommand(0);
    ent_tp other;
    other.m_kind = Kind::ProgramStep;
    other.m_geometry.step.subId = 201;
    EXPECT_EQ(m_frame->m_machineCommands.ReplayStep(other), StepReplay::kNotBuilt);

    // A laser tip is not re-qualified on the sphere: the operator is told, the run asks.
    g_stylusDb.GetCurrentTip()->m_probeType = Stylus_tp::kLaser;
    g_stylusDb.SetActiveTip(1, Stylus_tp::kLaser);
    m_script.AnswerMessageBox(IDOK);
    EXPECT_EQ(m_frame->m_machineCommands.ReplayStep(step), StepReplay::kFailed);
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 0);
    EXPECT_NE(m_script.LastMessage().find("ball"), std::string::npos) << m_script.LastMessage();
}

// The hits of a re-qualification arrive from the controller in the started program: the
// last one finishes it without any further command from the operator.
class CReQualifyByProbeTest : public testsupport::MainFrameTest {
protected:
    CReQualifyByProbeTest() : MainFrameTest("requalify-probe") {}
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // started program.
        ASSERT_NE(StartProgram(), nullptr);
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = 0.125;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
        WriteProfileString("PROBE SYSTEM", "Ref Sphere", "1.0");
        // Must equal the number of hits the test sends, since reaching the required count is what
        // triggers the finish.
        WriteProfileInt("SYSTEM SETTINGS", "Min. Qualify Hits", 5);
    }
    int StepCount(int subId) const
    {
        int count = 0;
        // GetNext returns the current element and advances pos, which becomes null after the last
        // one and ends the loop.
        for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
            if (f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId == subId)
                ++count;
        }
        return count;
    }
};

TEST_F(CReQualifyByProbeTest, TheLastHitFinishesTheRequalification)
{
    m_frame->m_machineCommands.OnReQualify();
    ASSERT_EQ(m_frame->m_machine->Session().Command(), 278);
    const double polar[] = {1.2, 1.2, 1.2, 0.6, 0.0};
    const double azimuth[] = {0.0, 2.1, 4.2, 1.0, 0.0};
    // A tip still at 0.125 would put the ball centres at 0.5 + 0.0625 = 0.5625, so a radius of
    // 0.55 must change the diameter.
    const double radius = 0.55;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StepCount(200), 0) << "before hit " << i + 1;
        // A unit vector from the sphere's centre outwards. It places the hit, and its negation is
        // passed as the direction pointing into the sphere.
        const double d[3] = {std::sin(polar[i]) * std::cos(azimuth[i]), std::sin(polar[i]) * std::sin(azimuth[i]),
                             std::cos(polar[i])};
        m_frame->m_machine->OnJostrelProbeHit(4.0 + radius * d[0], 3.0 + radius * d[1], 2.0 + radius * d[2], 0.0, 1,
                                              0.0, -d[0], -d[1], -d[2]);
        // Messages posted by a hit are handled before the next one is sent, and before the step
        // count is checked.
        AfxPumpMessages();
    }
    EXPECT_EQ(StepCount(200), 1);
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 0);
    EXPECT_TRUE(m_frame->m_machine->Session().Hits().empty());
    const Stylus_tp* tip = g_stylusDb.GetCurrentTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(tip->m_diameter, 0.125) << "the tip took the fitted size";
}

} // namespace
