// System Options in the started program: the menu item and F9 open the sheet, and OK
// reaches the main window's reverse-vector switch.
#include "machine/machine_link.h"
#include "shell/mainframe.h"

#include "devices/controller_table.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/app.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "shell/kalvex_app.h"
#include "shell/cmm_interface.h"
#include "shell/full_dro.h"
#include "shell/options/default_cmm_page.h"
#include "shell/options/default_enh_page.h"
#include "shell/options/default_state_page.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

namespace {

// Runs the whole program rather than the options object alone, so these tests cover the way from
// menu or key through the frame and its host to the sheet.
class OptionsMainWindowTest : public testsupport::MainFrameTest {
protected:
    OptionsMainWindowTest() : MainFrameTest("options-mainwin") {}
    void SetUp() override { ASSERT_NE(StartProgram(), nullptr); }

    // Ticks "CMM Vector Control Reverse" and presses OK.
    static void TickReverseAndOk(CDialogScript& d)
    {
        // Casting to a reference throws when the open window is not a property sheet, which stops
        // the script at the wrong dialog.
        auto& sheet = dynamic_cast<CPropertySheet&>(d.Window());
        EXPECT_EQ(d.Window().GetWindowText(), "System Options");
        // The page is found by its template id, so a change in the page order does not break the
        // script.
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i)->m_nIDTemplate == DefaultCMMPage::IDD)
                d.SelectPage(i);
        d.Click(5048);
        d.Click(IDOK);
    }
    static void ShowPage(CDialogScript& d, UINT templateId)
    {
        auto& sheet = dynamic_cast<CPropertySheet&>(d.Window());
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i)->m_nIDTemplate == templateId)
                d.SelectPage(i);
    }
};

TEST_F(OptionsMainWindowTest, TheMenuItemOpensTheSheet)
{
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, 10179));
    // The script clicks the box, which toggles it. The switch must be off beforehand for the click
    // to turn it on.
    ASSERT_FALSE(m_frame->m_machine->Motion().GetReverseHitVector());
    m_script.OnDialog(TickReverseAndOk);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 10179));
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_frame->m_machine->Motion().GetReverseHitVector());
    EXPECT_TRUE(GetProfileBool("SYSTEM SETTINGS", "Vector", false));
}

TEST_F(OptionsMainWindowTest, F9OpensTheSheet)
{
    m_script.OnDialog([](CDialogScript& d) { d.Click(IDCANCEL); });
    CScriptedDriver::PressKeyIn(*m_frame, VK_F9);
    // Handles the messages still waiting after the key press, so the sheet has had its chance to
    // open before the script is checked.
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
}

TEST_F(OptionsMainWindowTest, InterfaceRunsTheInterfaceChoiceAndCancelSaysNothing)
{
    m_script.OnDialog([](CDialogScript& d) {
        ShowPage(d, DefaultCMMPage::IDD);
        d.Click(1000);
        d.Click(IDCANCEL);
    });
    // Clicking 1000 in the first handler opens this dialog on top of the sheet, so this handler
    // runs in the middle of the first one. Both must be used up for Remaining() to reach 0.
    m_script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) { d.Click(IDCANCEL); });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 10179));
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_script.MessageBoxes().empty());
}

TEST_F(OptionsMainWindowTest, FullDroShowsTheLargeReadOut)
{
    ASSERT_NE(m_frame->m_fullDro, nullptr);
    // Checked as hidden first, so that being visible at the end is the work of the option.
    EXPECT_FALSE(m_frame->m_fullDro->IsWindowVisible());
    m_script.OnDialog([](CDialogScript& d) {
        ShowPage(d, DefaultEnhPage::IDD);
        d.Click(5095);
        // Leaving the Enhanced Features page stores the tick, so the read-out appears although the
        // sheet is then cancelled.
        ShowPage(d, DefaultStatePage::IDD);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 10179));
    AfxPumpMessages();
    EXPECT_TRUE(g_optionFlags.IsBitSet(27));
    EXPECT_TRUE(m_frame->m_fullDro->IsWindowVisible());
}

TEST_F(OptionsMainWindowTest, TheEditLockKeepsF9Shut)
{
    // The lock is written while the program is already running, so it has to be read when F9 is
    // pressed.
    ASSERT_TRUE(WriteProfileBool("SYSTEM SETTINGS", "KDM", true));
    CScriptedDriver::PressKeyIn(*m_frame, VK_F9);
    AfxPumpMessages();
    EXPECT_TRUE(m_script.MessageBoxes().empty());
}

} // namespace
