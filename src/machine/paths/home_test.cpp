/*
 * Drives the motor dialog by script against a simulated machine that starts unhomed with its
 * motors off. The script clicks buttons and delivers timer ticks by hand, then compares the
 * machine's real state with the text shown. A manual clock runs the home sequence, so each change
 * happens at a known point.
 */
#include "machine/paths/home.h"

#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "platform/string_table.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CHomeTest : public ::testing::Test {
protected:
    CHomeTest()
    {
        SSimulatedMachineSettings s;
        s.startHomed = false;
        s.startMotorsOn = false;
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        m_jostrel.Attach(m_machine.get());
    }
    // Takes the machine away from the controller before either of them is destroyed.
    ~CHomeTest() override { m_jostrel.Attach(nullptr); }

    CScriptedDriver m_script;
    CManualScheduler m_clock;
    std::unique_ptr<CSimulatedMachine> m_machine;
    CJostrel m_jostrel;
};

} // namespace

// Follows one operator through the dialog: refused with the motors off, motors on, homing
// cancelled, homing confirmed, motors off.
TEST_F(CHomeTest, StatusFollowsTheMotorsAndTheHomeSequence)
{
    CHome dialog(&m_jostrel);
    m_script.OnDialog(CHome::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(d.Text(CHome::kStatus), "Motors are  Off\nCMM is Not Homed");
        // With the motors off the home sequence is refused without a question.
        d.Click(CHome::kStartHome);
        EXPECT_EQ(m_script.LastMessage(), LoadString(59211));
        EXPECT_FALSE(m_machine->IsHomed());

        d.Click(CHome::kMotorsOn);
        EXPECT_TRUE(m_machine->AreMotorsOn());
        EXPECT_EQ(d.Text(CHome::kStatus), "Motors are  Off\nCMM is Not Homed") << "until the next poll";
        dialog.OnTimer(CHome::kPollTimer);
        EXPECT_EQ(d.Text(CHome::kStatus), "Motors are  On\nCMM is Not Homed");

        d.Click(CHome::kStartHome); // Cancel: the probe is not in a safe place
        // Running the clock dry after Cancel shows that no home sequence was left waiting to
        // start.
        m_clock.RunUntilIdle();
        EXPECT_FALSE(m_machine->IsHomed());
        d.Click(CHome::kStartHome);
        m_clock.RunUntilIdle();
        EXPECT_TRUE(m_machine->IsHomed());
        dialog.OnTimer(CHome::kPollTimer);
        EXPECT_EQ(d.Text(CHome::kStatus), "Motors are  On\nCMM is Homed");

        d.Click(CHome::kPauseContinue);
        EXPECT_TRUE(m_machine->AreMotorsOn()) << "pause/continue changes nothing";
        d.Click(CHome::kMotorsOff);
        EXPECT_FALSE(m_machine->AreMotorsOn());
        d.Click(IDOK);
    });
    // Answers are used in order: OK to the motors-off message, Cancel to the first safe-position
    // question, OK to the second.
    m_script.AnswerMessageBox(IDOK);
    m_script.AnswerMessageBox(IDCANCEL);
    m_script.AnswerMessageBox(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(m_script.Remaining(), 0u);
}

// Start Home checks for a controller before it looks at the motors, so not even the motors-off
// message appears. The tick leaves both states at false.
TEST_F(CHomeTest, WithoutAControllerTheButtonsDoNothing)
{
    CHome dialog(nullptr);
    m_script.OnDialog(CHome::IDD, [&](CDialogScript& d) {
        for (UINT id : {CHome::kMotorsOn, CHome::kStartHome, CHome::kAbort, CHome::kConfigure, CHome::kMotorsOff})
            d.Click(id);
        dialog.OnTimer(CHome::kPollTimer);
        EXPECT_EQ(d.Text(CHome::kStatus), "Motors are  Off\nCMM is Not Homed");
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(m_script.MessageBoxes().empty());
}
