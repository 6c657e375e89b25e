// The motor controls in the started program on the simulated machine: Shift+F9 opens the
// Motor Controls, whose buttons switch the motors and home the machine, and the motor bar
// follows the machine on its position reports.
#include "shell/motor_status.h"

#include "devices/jostrel_events.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/machine_link.h"
#include "machine/paths/home.h"
#include "model/command_ids.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/proghead.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

namespace {

class MotorStatusMainWindowTest : public testsupport::MainFrameTest {
protected:
    MotorStatusMainWindowTest() : MainFrameTest("motor-bar") {}
    void SetUp() override
    {
        // A motorised machine starts unreferenced: the new program offers the home
        // sequence, and the operator homes it later.
        WriteProfileInt("Simulator", "Start Homed", 0);
        m_script.AnswerMessageBox(IDCANCEL);
        ASSERT_NE(StartProgram(), nullptr);
        m_machine = dynamic_cast<CSimulatedMachine*>(m_frame->m_jostrel->GetControl());
        ASSERT_NE(m_machine, nullptr);
        m_frame->m_machine->Motion().SetDccMachine(1);
        m_bar = dynamic_cast<CMotorStatus*>(m_frame->GetControlBar(CMotorStatus::kTemplate));
        ASSERT_NE(m_bar, nullptr);
    }
    // The Motor Controls as the operator homes there: Motors On, Start Home, OK.
    void HomeInMotorControls()
    {
        m_script.OnDialog(CHome::IDD, [this](CDialogScript& d) {
            d.Click(CHome::kMotorsOn);
            ASSERT_TRUE(RunUntilIdle(*m_machine));
            auto* home = dynamic_cast<CHome*>(&d.Window());
            ASSERT_NE(home, nullptr);
            home->OnTimer(CHome::kPollTimer); // the dialog's poll sees the motors on
            d.Click(CHome::kStartHome);
            ASSERT_TRUE(RunUntilIdle(*m_machine));
            d.Click(IDOK);
        });
    }
    bool HomeShown() const { return m_bar->GetDlgItem(CMotorStatus::kHome)->IsWindowVisible() != FALSE; }

    CSimulatedMachine* m_machine = nullptr;
    CMotorStatus* m_bar = nullptr;
};

} // namespace

TEST_F(MotorStatusMainWindowTest, MotorControlsHomeTheMachineAndTheBarFollows)
{
    ASSERT_FALSE(m_machine->IsHomed()) << "a motorised machine starts unreferenced";
    m_frame->ShowControlBar(m_bar, TRUE, FALSE);
    m_bar->Refresh();
    EXPECT_TRUE(HomeShown());
    EXPECT_EQ(m_bar->GetShownMode(), CMotorStatus::Mode::MotorsOff);
    EXPECT_EQ(m_bar->GetDlgItemText(CMotorStatus::kMode), "Motors Off");

    HomeInMotorControls();
    m_script.AnswerMessageBox(IDOK); // the probe stands in a safe place
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kHomeSystem));
    CScriptedDriver::PressKeyIn(*m_frame, VK_F9, true);
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_machine->IsHomed());
    EXPECT_TRUE(m_machine->AreMotorsOn());
    // The home sequence's position reports refreshed the bar.
    EXPECT_FALSE(HomeShown());
    EXPECT_EQ(m_bar->GetShownMode(), CMotorStatus::Mode::Joystick);
    EXPECT_EQ(m_bar->IsDlgButtonChecked(CMotorStatus::kMotors), 1u);

    // Interface type 4 has neither single step nor brakes.
    for (UINT id : {CMotorStatus::kSingleStep, CMotorStatus::kBrakeX, CMotorStatus::kBrakeX + 2})
        EXPECT_FALSE(m_bar->GetDlgItem(static_cast<int>(id))->IsWindowVisible()) << id;

    m_machine->MotorsOff();
    m_machine->OperatorPlaceProbe(10, 10, 10);
    ASSERT_TRUE(RunUntilIdle(*m_machine));
    EXPECT_EQ(m_bar->GetShownMode(), CMotorStatus::Mode::MotorsOff);
    EXPECT_EQ(m_bar->IsDlgButtonChecked(CMotorStatus::kMotors), 0u);
}

// "Move your probe to a safe location to start the Home sequence" is answered by the
// pendant's OK as by the box's own: the pendant's OK is OK of whatever box is open, not
// only of a run's.
TEST_F(MotorStatusMainWindowTest, ThePendantsOkAnswersTheHomeSequencesQuestion)
{
    bool answeredByPendant = false;
    HomeInMotorControls();
    m_script.HoldMessageBox([&] {
        m_machine->OperatorPressKey(JostrelKey::kOkDialogs);
        answeredByPendant = RunUntilIdle(*m_machine);
    });
    CScriptedDriver::PressKeyIn(*m_frame, VK_F9, true);
    AfxPumpMessages();
    EXPECT_TRUE(answeredByPendant);
    EXPECT_EQ(m_script.Remaining(), 0u);
    ASSERT_FALSE(m_script.MessageBoxes().empty());
    EXPECT_NE(m_script.MessageBoxes().back().text.find("start the Home sequence"), std::string::npos);
    EXPECT_EQ(m_script.MessageBoxes().back().answer, IDOK);
    EXPECT_TRUE(m_machine->IsHomed());
}

TEST_F(MotorStatusMainWindowTest, ANewProgramOffersTheHomeSequenceUntilTheMachineIsHomed)
{
    // At start the operator declined.
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_script.MessageBoxes()[0].text, LoadString(74));
    EXPECT_EQ(m_script.MessageBoxes()[0].answer, IDCANCEL);

    // File > New: OK opens the Motor Controls, where the operator homes the machine.
    m_script.AnswerMessageBox(IDOK);
    HomeInMotorControls();
    m_script.AnswerMessageBox(IDOK); // the probe stands in a safe place
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_machine->IsHomed());

    // Homed: the next new program goes straight to its report header.
    const size_t asked = m_script.MessageBoxes().size();
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(m_script.MessageBoxes().size(), asked);
}
