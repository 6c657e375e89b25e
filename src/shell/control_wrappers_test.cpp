// The control wrappers against the built-in simulated machine, head and tracking: each
// call reaches the control, and a wrapper without a control stays harmless.
#include "devices/controller_table.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_head.h"
#include "devices/simulated_machine.h"
#include "devices/simulated_tracking.h"
#include "platform/profile.h"
#include "shell/ambrit.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/pivorel.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// The clock is advanced by hand, so machine motion finishes when a test says so and no test waits
// on real time.
class CJostrelTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("jostrel")); }
    void TearDown() override { SetProfileFolder(""); }
    CManualScheduler m_clock;
};

} // namespace

TEST_F(CJostrelTest, CreatesTheControllerTheInterfaceValueNames)
{
    CJostrel jostrel;
    EXPECT_TRUE(jostrel.Create(kSimulatorInterface, m_clock, nullptr));
    ASSERT_NE(dynamic_cast<CSimulatedMachine*>(jostrel.GetControl()), nullptr);
    EXPECT_EQ(jostrel.GetInterfaceType(), 4); // the simulator's default: a motorised machine
    EXPECT_FALSE(jostrel.AboutBox().empty());

    // The wrapper still holds the simulator from the successful call above, so the null control
    // also shows that a failed Create drops the earlier one.
    for (int value : {-1, 0, 5, 98, 99}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(jostrel.Create(value, m_clock, nullptr));
        EXPECT_EQ(jostrel.GetControl(), nullptr);
    }
    EXPECT_STREQ(CJostrel::GetClsid(), "a01c6dc3-f5e4-11cf-b582-444553540000");
}

TEST_F(CJostrelTest, CallsReachTheController)
{
    // The machine is declared before the wrapper and therefore outlives it. Keeping it as a local
    // also lets the test read the settings from the machine itself, not back through the wrapper.
    CSimulatedMachine machine(m_clock);
    CJostrel jostrel;
    jostrel.Attach(&machine);

    EXPECT_FALSE(jostrel.AreMotorsOn());
    jostrel.MotorsOn();
    EXPECT_TRUE(jostrel.AreMotorsOn());
    EXPECT_FALSE(jostrel.IsHomed());
    jostrel.StartHoming();
    // Homing is only started by the call above; it completes when the scheduler has run its
    // pending work.
    m_clock.RunUntilIdle();
    EXPECT_TRUE(jostrel.IsHomed());

    // Mode 1 is set first, so the 0 read after ModeJOY is a real change and not the starting
    // value.
    jostrel.ModeDCC();
    EXPECT_EQ(jostrel.GetMode(), 1);
    jostrel.ModeJOY();
    EXPECT_EQ(jostrel.GetMode(), 0);

    // The three values differ from one another, so a setter wired to the wrong quantity would
    // show.
    jostrel.SetTraverseSpeed(3.5);
    jostrel.SetProbeSpeed(0.25);
    jostrel.SetPointCount(6);
    EXPECT_EQ(machine.GetTraverseSpeed(), 3.5);
    EXPECT_EQ(machine.GetProbeSpeed(), 0.25);
    EXPECT_EQ(machine.GetExpectedPoints(), 6);

    // Code 11 engages brake 0 and code 10 releases it. Testing them in this order proves that the
    // release does something.
    jostrel.SendControlCode(11);
    EXPECT_TRUE(machine.IsBrakeEngaged(0));
    jostrel.SendControlCode(10);
    EXPECT_FALSE(machine.IsBrakeEngaged(0));
    jostrel.SendControlCode(1);
    EXPECT_TRUE(machine.IsSingleStep());

    jostrel.MotorsOff();
    EXPECT_FALSE(jostrel.AreMotorsOn());
}

// Calls every kind of wrapper method with no control attached: commands must return quietly and
// queries must give neutral answers, with homed as the exception.
TEST_F(CJostrelTest, WithoutControllerNothingHappens)
{
    CJostrel jostrel;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    jostrel.ResetController();
    jostrel.StopMotion();
    jostrel.AbortMotion();
    jostrel.MotorsOn();
    jostrel.StartHoming();
    jostrel.ModeDCC();
    jostrel.SendControlCode(3);
    jostrel.SetJoystickMatrix(identity);
    EXPECT_EQ(jostrel.GetInterfaceType(), 0);
    EXPECT_EQ(jostrel.GetMode(), 0);
    EXPECT_FALSE(jostrel.AreMotorsOn());
    EXPECT_TRUE(jostrel.IsHomed()); // nobody is asked to home a machine that is not there
    EXPECT_EQ(jostrel.AboutBox(), "");
}

// Covers the head wrapper twice, once with a simulated head created on a manual clock and once
// with nothing created.
TEST(CPivorelTest, CallsReachTheHead)
{
    CManualScheduler clock;
    CPivorel head;
    ASSERT_TRUE(head.Create(clock));
    ASSERT_NE(dynamic_cast<CSimulatedHead*>(head.GetControl()), nullptr);
    head.SetHeadMode(3);
    EXPECT_EQ(head.GetHeadMode(), 3);
    EXPECT_TRUE(head.GetStatusC());
    EXPECT_TRUE(head.MoveHeadTo(7.5, 15.0));
    // The angles are read only after the clock has run, because MoveHeadTo accepts the move and
    // the head then needs scheduler time to get there.
    clock.RunUntilIdle();
    EXPECT_EQ(head.GetAngleA(), 7.5);
    EXPECT_EQ(head.GetAngleB(), 15.0);
    // The angle 3.0 is refused while 7.5 and 15.0 were accepted, and the refusal shows up in
    // status E.
    EXPECT_FALSE(head.MoveHeadTo(3.0, 0.0)); // off the index grid
    EXPECT_TRUE(head.GetStatusE());
    EXPECT_STREQ(CPivorel::GetClsid(), "b6f037a3-9b8b-11d0-a5db-00400141aada");

    // A head that was never created refuses even a move to 7.5, which the other one accepted, and
    // reads as angle 0.
    CPivorel none;
    EXPECT_FALSE(none.MoveHeadTo(7.5, 0.0));
    EXPECT_EQ(none.GetAngleA(), 0.0);
    EXPECT_FALSE(none.GetStatusC());
}

// Follows the tracking wrapper through one cycle of create, activate, report and deactivate.
// Creating it is not enough to make it ready; that takes Activate, and Deactivate takes it back.
TEST(CAmbritTest, ReportsRunsWhileActive)
{
    CAmbrit tracking;
    ASSERT_TRUE(tracking.Create());
    // The simulated control keeps the runs it receives, so the test can look at what arrived and
    // not just at the return code.
    auto* control = dynamic_cast<CSimulatedTracking*>(tracking.GetControl());
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(tracking.IsReady());
    tracking.Activate();
    EXPECT_TRUE(tracking.IsReady());
    EXPECT_EQ(tracking.SetProgramName("bracket"), 1);
    const std::array<std::string, 5> texts{"jig 1", "jig 2", "jig 3", "Ann", "S-7"};
    // Five texts and five counters go in together; one of each is checked below to show that both
    // arrays arrive with their places kept.
    const std::array<short, 5> counters{5, 4, 1, 0, 0};
    EXPECT_EQ(tracking.ReportRun(CTime(), CTime(), texts, counters, "bracket"), 1);
    ASSERT_EQ(control->GetRuns().size(), 1u);
    EXPECT_EQ(control->GetRuns()[0].texts[3], "Ann");
    EXPECT_EQ(control->GetRuns()[0].counters[0], 5);
    tracking.Deactivate();
    EXPECT_FALSE(tracking.IsReady());
    EXPECT_STREQ(CAmbrit::GetClsid(), "1d4c7c17-38ee-11d3-bc29-0050040fe753");

    // With no control created the wrapper is not ready, and setting a name returns 0 where the
    // live one returned 1.
    CAmbrit none;
    EXPECT_FALSE(none.IsReady());
    EXPECT_EQ(none.SetProgramName("x"), 0);
}
