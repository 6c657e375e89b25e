// The simulated machine's pendant in the started program: it outlives a new program.
#include "shell/mainframe.h"

#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "devices/simulator_pendant.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "machine/measuring_session.h"
#include "model/command_ids.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "shell/proghead.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

namespace {

// Runs the started program with the simulated machine and works its pendant as a second window
// beside the main frame.
class PendantMainWindowTest : public testsupport::MainFrameTest {
protected:
    PendantMainWindowTest() : MainFrameTest("pendant-window") {}

    // Looked up anew on each call, so a test can tell whether the frame still uses the same
    // machine. The result is null when the control is of another type.
    CSimulatedMachine* Machine() { return dynamic_cast<CSimulatedMachine*>(m_frame->m_jostrel->GetControl()); }
};

TEST_F(PendantMainWindowTest, FileNewKeepsThePendantOpenAndWorking)
{
    // Written before the program starts, because the test expects the pendant to be visible as
    // soon as the machine is idle.
    ASSERT_TRUE(WriteProfileInt("Simulator", "Show Pendant", 1));
    ASSERT_TRUE(WriteProfileInt("Simulator", "Start Homed", 1));
    ASSERT_TRUE(WriteProfileInt("Simulator", "Start Motors On", 1));
    ASSERT_NE(StartProgram(), nullptr);
    CSimulatedMachine* machine = Machine();
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(RunUntilIdle(*machine));
    CSimulatorPendant* pendant = machine->GetPendant();
    ASSERT_NE(pendant, nullptr);
    ASSERT_TRUE(pendant->IsWindowVisible());

    // The second round starts from a program that File New itself made, so a pendant that survives
    // only the first replacement fails too.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_EQ(m_script.Remaining(), 0u);
        // These two comparisons stop the test on failure, because the lines below go on using the
        // pointers taken before the loop.
        ASSERT_EQ(Machine(), machine) << "the same machine";
        ASSERT_EQ(machine->GetPendant(), pendant) << "the same pendant";
        EXPECT_TRUE(pendant->GetSafeHwnd());
        EXPECT_TRUE(pendant->IsWindowVisible());
        EXPECT_TRUE(pendant->IsWindowEnabled());

        const SSimVector before = machine->GetPosition();
        // The pendant is already open, so it is worked directly instead of through a queued dialog
        // answer. The jog shows that its buttons still reach the machine; only the direction is
        // checked, not the distance.
        CDialogScript window(*pendant);
        window.Click(CSimulatorPendant::kJogXMinus);
        ASSERT_TRUE(RunUntilIdle(*machine));
        EXPECT_LT(machine->GetPosition().x, before.x) << pendant->GetStatus();
    }
}

TEST_F(PendantMainWindowTest, EscWithThePendantFocusedEndsTheMeasurementAndKeepsThePendant)
{
    // Esc on the pendant hid it, and the measurement went on; only the Interface
    // Configuration brought the pendant back.
    ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
    CSimulatedMachine* machine = ReadyQuickHands("example:block_with_bore", 0.0625, Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    machine->ShowPendant();
    CSimulatorPendant* pendant = machine->GetPendant();
    ASSERT_NE(pendant, nullptr);

    // b: a plane, probed towards -Z (pad key 2).
    m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); });
    CScriptedDriver::PressKeyIn(*m_frame, 'B');
    AfxPumpMessages();
    // A command must be running before Esc is pressed, or the check for 0 afterwards would pass
    // without Esc having done anything.
    ASSERT_NE(m_frame->m_machine->Session().Command(), 0) << m_frame->GetStatusText();
    pendant->SetFocus();
    AfxPumpMessages();
    // The key goes to the pendant's own window, not to the frame, so ending the measurement
    // depends on the pendant passing it on.
    CDialogScript(*pendant).PressKey(VK_ESCAPE);
    AfxPumpMessages();
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 0) << "Esc ended the measurement";
    EXPECT_TRUE(pendant->IsWindowVisible()) << "the pendant stays";
    EXPECT_TRUE(m_script.Errors().empty());
}


TEST_F(PendantMainWindowTest, EscReachesTheMainWindowAfterThePendantIsClosed)
{
    // The pendant, put away with its close box while it had the keys, left no window with
    // them: Esc did nothing until a click into the main window.
    ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
    CSimulatedMachine* machine = ReadyQuickHands("example:block_with_bore", 0.0625, Stylus_tp::kBall);
    ASSERT_NE(machine, nullptr);
    // PressKeyAtFocus names no window, so the frame needs the focus before B is pressed.
    m_frame->SetFocus();
    AfxPumpMessages();
    m_script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); });
    ASSERT_TRUE(CScriptedDriver::PressKeyAtFocus('B'));
    AfxPumpMessages();
    ASSERT_NE(m_frame->m_machine->Session().Command(), 0) << m_frame->GetStatusText();

    machine->ShowPendant(); // System > Interface Configuration: the pendant comes in front
    CSimulatorPendant* pendant = machine->GetPendant();
    ASSERT_NE(pendant, nullptr);
    // The pendant must hold the focus when it closes; otherwise the main window would simply have
    // kept the keys and the test would show nothing.
    pendant->SetFocus();
    AfxPumpMessages();
    pendant->SendMessage(WM_CLOSE); // its close box
    AfxPumpMessages();
    // Closing may only hide the window: the pendant object is still used here through the same
    // pointer.
    ASSERT_FALSE(pendant->IsWindowVisible());

    // The focus is deliberately not set again here, since the test is whether closing the pendant
    // gave it back.
    EXPECT_TRUE(CScriptedDriver::PressKeyAtFocus(VK_ESCAPE)) << "a window has the keys";
    AfxPumpMessages();
    EXPECT_EQ(m_frame->m_machine->Session().Command(), 0) << "Esc ended the measurement";
    EXPECT_TRUE(m_script.Errors().empty());
}

} // namespace
