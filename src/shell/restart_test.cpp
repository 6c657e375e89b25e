#include "shell/program_files.h"
#include "shell/restart.h"

#include "devices/jostrel_control.h"
#include "machine/run/run_test_host.h"
#include "machine/controller/jostrel.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/ui/scripted_driver.h"
#include "shell/mainframe.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

namespace {

class CRestartTest : public testsupport::MainFrameTest {
protected:
    CRestartTest() : MainFrameTest("restart") {}
};

} // namespace

TEST_F(CRestartTest, ButtonsChooseWhatFollowsTheRun)
{
    struct Case {
        const char* name;
        std::function<void(CDialogScript&)> act;
        int restarts;
    };
    const Case cases[] = {
        {"Restart runs again", [](CDialogScript& d) { d.Click(CRestart::kRestart); }, 1},
        {"Print twice, then Cancel", [](CDialogScript& d) {
             d.Click(CRestart::kPrint);
             d.Click(CRestart::kPrint);
             EXPECT_TRUE(d.IsOpen()) << "printing keeps the dialog open";
             d.PressKey(VK_ESCAPE);
         }, 0},
        {"New on a manual machine", [](CDialogScript& d) { d.Click(CRestart::kNew); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame->m_files->m_titlePath = m_dir + "/parts/BRACKET.PDX";
        int restarts = 0;
        m_script.OnDialog(CRestart::IDD, [&c](CDialogScript& d) {
            EXPECT_EQ(d.Text(CRestart::kFileName), "BRACKET.PDX");
            EXPECT_FALSE(d.IsEnabled(CRestart::kRunSteps));
            EXPECT_FALSE(d.IsVisible(CRestart::kNextGage)) << "no study in progress";
            c.act(d);
        });
        ShowRestartOptions(*m_frame, [&restarts] { ++restarts; });
        EXPECT_EQ(restarts, c.restarts);
        EXPECT_EQ(m_frame->m_files->m_titlePath, "BRACKET.PDX") << "the title shows the file name without its folder";
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
}

TEST_F(CRestartTest, NewWhileTheMachineStillMovesInDccKeepsTheDialogOpen)
{
    runtest::RecordingController controller;
    controller.mode = 1; // still in program motion
    CJostrel jostrel;
    jostrel.Attach(&controller);
    CRestart dialog;
    dialog.m_dccMachine = true;
    dialog.m_controller = &jostrel;
    m_script.OnDialog(CRestart::IDD, [&controller](CDialogScript& d) {
        d.Click(CRestart::kNew);
        EXPECT_TRUE(d.IsOpen()) << "message 44 and the dialog stays";
        controller.mode = 0;
        d.Click(CRestart::kNew);
    });
    m_script.AnswerMessageBox(IDOK);
    dialog.DoModal();
    EXPECT_NE(m_script.LastMessage().find("still in DCC Mode"), std::string::npos) << m_script.LastMessage();
    EXPECT_EQ(dialog.m_choice, CRestart::Choice::kNew);
    jostrel.Attach(nullptr);
}

TEST_F(CRestartTest, TheFastStartOptionEndsTheRunInANewProgramWithoutTheDialog)
{
    g_optionFlags.SetBit(optionbit::kFastAccessMenus);
    int restarts = 0;
    ShowRestartOptions(*m_frame, [&restarts] { ++restarts; });
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(m_script.MessageBoxes().empty());
    g_optionFlags.ClearBit(optionbit::kFastAccessMenus);
}
