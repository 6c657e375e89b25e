// System Options in the started program: the menu item and F9 open the sheet, and OK
// reaches the main window's reverse-vector switch.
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
#include "shell/options/default_cmm_page.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class OptionsMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("options-mainwin");
        SetProfileFolder(m_dir + "/profile");
        fs::create_directories(m_dir + "/parts");
        ResetProgramGlobals();
        WriteProfileString("SYSTEM SETTINGS", "Default Inspection Dir", m_dir + "/parts/");
        WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
        m_script.OnDialog(229, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(theApp.InitInstance());
        AfxPumpMessages();
        m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override
    {
        theApp.ExitInstance();
        EXPECT_TRUE(m_script.Errors().empty()) << (m_script.Errors().empty() ? "" : m_script.Errors().front());
        SetProfileFolder("");
        ResetProgramGlobals();
    }

    // Ticks "CMM Vector Control Reverse" and presses OK.
    static void TickReverseAndOk(CDialogScript& d)
    {
        auto& sheet = dynamic_cast<CPropertySheet&>(d.Window());
        EXPECT_EQ(d.Window().GetWindowText(), "System Options");
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i)->m_nIDTemplate == DefaultCMMPage::IDD)
                d.SelectPage(i);
        d.Click(5048);
        d.Click(IDOK);
    }

    CScriptedDriver m_script;
    CMainFrame* m_frame = nullptr;
    std::string m_dir;
};

TEST_F(OptionsMainWindowTest, TheMenuItemOpensTheSheet)
{
    EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, 10179));
    ASSERT_FALSE(m_frame->m_reverseHitVector);
    m_script.OnDialog(TickReverseAndOk);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 10179));
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_frame->m_reverseHitVector);
    EXPECT_TRUE(GetProfileBool("SYSTEM SETTINGS", "Vector", false));
}

TEST_F(OptionsMainWindowTest, F9OpensTheSheet)
{
    m_script.OnDialog([](CDialogScript& d) { d.Click(IDCANCEL); });
    CScriptedDriver::PressKeyIn(*m_frame, VK_F9);
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
}

} // namespace
