// System > Tool Bar Status in the started program: the bars chosen there are the bars the
// next session of the main window starts with, and the pictures on them are the strips
// compiled in from resources/toolbars. Start-up shows the splash picture.
#include "shell/mainframe.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "platform/ui/app.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/tool_bar.h"
#include "shell/kalvex_app.h"
#include "shell/mainframe_bars.h"
#include "shell/splash.h"
#include "shell/toolbars/tool_bar_config_dlg.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using D = CToolBarConfigDlg;

class ToolBarConfigMainWindowTest : public testsupport::MainFrameTest {
protected:
    ToolBarConfigMainWindowTest() : MainFrameTest("toolbars-mainwin") {}

    std::map<unsigned, bool> Bars() const
    {
        std::map<unsigned, bool> shown;
        for (unsigned id : {879u, 308u, 310u, 312u, 314u, 316u}) {
            const CControlBar* bar = m_frame->GetControlBar(id);
            shown[id] = bar && bar->IsWindowVisible();
        }
        return shown;
    }
};

TEST_F(ToolBarConfigMainWindowTest, TheChosenBarsAreKeptAcrossARestart)
{
    ASSERT_NE(StartProgram(), nullptr);
    const std::map<unsigned, bool> first = {{879, true}, {308, true}, {310, true}, {312, false}, {314, false}, {316, false}};
    ASSERT_EQ(Bars(), first);

    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, 40239));
    m_script.OnDialog(D::kTemplate, [](CDialogScript& d) {
        d.Click(D::kPcsTools);
        d.Click(D::kConstructTools);
        d.Click(D::kEditTools);
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 40239));
    EXPECT_EQ(m_script.Remaining(), 0u);
    const std::map<unsigned, bool> chosen = {{879, true}, {308, false}, {310, true}, {312, true}, {314, false}, {316, true}};
    EXPECT_EQ(Bars(), chosen);

    // File > Exit, then the next session.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 57665));
    theApp.ExitInstance();
    ResetProgramGlobals();
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_EQ(Bars(), chosen);

    // The large read-out chosen there also comes back, with the graphic bar put away.
    m_script.OnDialog(D::kTemplate, [](CDialogScript& d) {
        d.Click(D::kFullDro);
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 40239));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 57665));
    theApp.ExitInstance();
    ResetProgramGlobals();
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kLargeReadout));
    EXPECT_TRUE(m_frame->GetControlBar(792)->IsWindowVisible());
    EXPECT_FALSE(m_frame->GetControlBar(879)->IsWindowVisible());
}

TEST_F(ToolBarConfigMainWindowTest, StartUpShowsTheSplashUntilItsTimerEndsIt)
{
    CSplash::CloseSplash();
    ASSERT_NE(StartProgram(), nullptr);
    CSplash* splash = CSplash::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsWindowVisible());
    splash->SendMessage(WM_TIMER, CSplash::kTimer);
    EXPECT_EQ(CSplash::Instance(), nullptr);
    EXPECT_NE(m_frame->GetSafeHwnd(), nullptr);
}

TEST(MainFrameBarsTest, EveryStripHasAPicturePerButtonDrawnFromItsFile)
{
    RegisterMainFrameBars();
    for (UINT bar : {879u, 308u, 310u, 341u, 881u, 312u, 880u, 314u, 316u}) {
        SCOPED_TRACE(bar);
        int buttons = 0;
        for (UINT id : ToolBarButtons(bar))
            buttons += id != ID_SEPARATOR ? 1 : 0;
        CBitmap strip;
        ASSERT_TRUE(strip.LoadBitmap(bar));
        const CSize size = strip.GetBitmapDimension();
        EXPECT_EQ(size.cx, 16 * buttons);
        EXPECT_EQ(size.cy, 15);
        // Every picture but the blank placeholders of the CAD bar draws something beyond
        // the button face.
        std::set<int> drawn;
        for (int x = 0; x < size.cx; ++x)
            for (int y = 0; y < size.cy; ++y)
                if (strip.GetPixel(x, y) != RGB(192, 192, 192))
                    drawn.insert(x / 16);
        const int blanks = bar == 881 ? 3 : 0;
        EXPECT_EQ(static_cast<int>(drawn.size()), buttons - blanks);
    }
}

} // namespace
