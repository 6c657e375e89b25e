// Screen commands: the standard views from their keys, the whiskers switch, the jump to a
// feature with its dialog, the tool bars' context menus and the stylus pane.
#include "model/feature_store.h"
#include "results/results_view.h"
#include "shell/mainframe.h"

#include "devices/controller_table.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/control_bar.h"
#include "platform/ui/menu.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_win.h"
#include "shell/graphic_win.h"
#include "shell/kalvex_app.h"
#include "shell/jump_to_feature_dlg.h"
#include "shell/mainframe_resources.h"
#include "shell/screen_commands.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds each code back in as the current view, so a row checks the whole cycle of a command and
// not just its first step.
TEST(CMainFrameViewTest, ViewCommandsTurnThroughTheirCodes)
{
    struct Case { const char* name; unsigned command; std::vector<int> codes; };
    const Case cases[] = {
        {"top twice: top, then reversed top", 10125, {1, 3, 1}},
        {"front", 10126, {2, 4, 2}},
        {"side", 10127, {6, 5, 6}},
        {"isometric four times comes back", 10128, {7, 8, 9, 10, 7}},
        {"Ctrl+4", 204, {4, 2}},
        {"Ctrl+5", 205, {5, 6}},
        {"Ctrl+8", 555, {8, 7}},
        {"machine view", 10130, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts afresh at 0. For the top view this goes 0 to 1, 1 to 3, and 3 back to 1.
        int code = 0; // from the machine view
        for (int expected : c.codes) {
            code = ScreenCommands::NextViewCode(c.command, code);
            EXPECT_EQ(code, expected);
        }
    }
    EXPECT_EQ(ScreenCommands::NextViewCode(10128, 3), 7) << "isometric from another view starts at 7";
    // A command that is no view command gives -1, which OnGraphicView takes as its sign to look
    // further.
    EXPECT_EQ(ScreenCommands::NextViewCode(40039, 1), -1);
}

class ScreenCommandsTest : public testsupport::MainFrameTest {
protected:
    ScreenCommandsTest() : MainFrameTest("screen") {}
};

// Drives the same cycles through real key presses and a menu choice, so the key table and the
// command routing are covered along with the codes.
TEST_F(ScreenCommandsTest, ViewKeysTurnTheGraphicWindow)
{
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->m_graphicWin, nullptr);
    // Starting from the machine view fixes the current code at 0; the first '1' then has to give 1
    // and the second 3.
    CScriptedDriver::PressKeyIn(*frame, '0', false, true);
    EXPECT_EQ(frame->m_graphicWin->GetViewCode(), 0) << "the machine view";
    CScriptedDriver::PressKeyIn(*frame, '1', false, true);
    EXPECT_EQ(frame->m_graphicWin->GetViewCode(), 1);
    CScriptedDriver::PressKeyIn(*frame, '1', false, true);
    EXPECT_EQ(frame->m_graphicWin->GetViewCode(), 3);
    // The view is 3 here, outside the isometric range, so the turn begins at 7; the fifth press
    // wraps from 10 to 7.
    for (int expected : {7, 8, 9, 10, 7}) {
        CScriptedDriver::PressKeyIn(*frame, '7', false, true);
        EXPECT_EQ(frame->m_graphicWin->GetViewCode(), expected);
    }
    // The menu item runs the same command as the key; coming from 7, the front view starts at 2.
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 10126));
    EXPECT_EQ(frame->m_graphicWin->GetViewCode(), 2);
}

// Checks the stored scalar and the menu's check mark together, since the mark has to follow the
// record's attribute.
TEST_F(ScreenCommandsTest, WhiskersSwitchFollowsTheFirstRecord)
{
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    CMenu* menu = frame->GetMenu();
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*frame, 967));
    EXPECT_FALSE(menu->GetMenuState(967, MF_BYCOMMAND) & MF_CHECKED);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 967));
    const auto* first = static_cast<const ent_tp*>(frame->m_store.Program()->m_featureList->GetHead());
    // The array must exist by now, because switching the whiskers on creates it when the record
    // has none.
    ASSERT_NE(first->m_attributes, nullptr);
    EXPECT_EQ(first->m_attributes->GetScalar(967), 1.0);
    // The item is queried again before its check mark is read; only the query matters here, so its
    // result is dropped.
    CScriptedDriver::MenuItemEnabled(*frame, 967);
    EXPECT_TRUE(menu->GetMenuState(967, MF_BYCOMMAND) & MF_CHECKED);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*frame, 967));
    // The second choice writes 0.0 into the same array, so the pointer taken earlier still serves.
    EXPECT_EQ(first->m_attributes->GetScalar(967), 0.0);
}

// The range runs from 1 to the number given to the constructor, here 12, and a refused entry must
// leave the dialog open.
TEST_F(ScreenCommandsTest, JumpDialogTakesOnlyNumbersInItsRange)
{
    CJumpToFeatureDlg dialog(12);
    m_script.OnDialog(CJumpToFeatureDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CJumpToFeatureDlg::kLowest), "1");
        EXPECT_EQ(d.Text(CJumpToFeatureDlg::kHighest), "12");
        // The list mixes two kinds of refusal: 0, -3 and 13 are whole numbers out of range, while
        // abc, 12th, 1,2 and 2.5 are no whole numbers.
        for (const char* refused : {"0", "-3", "abc", "13", "12th", "1,2", "2.5"}) {
            SCOPED_TRACE(refused);
            d.Type(CJumpToFeatureDlg::kNumber, refused);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
        }
        // Blanks around the number are accepted, and 12 is the upper limit itself, so the range
        // includes its end.
        d.Type(CJumpToFeatureDlg::kNumber, " 12 ");
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_number, 12);
    // Text that is no whole number says so; a number out of range only keeps the dialog.
    std::vector<std::string> messages;
    for (const auto& box : m_script.MessageBoxes())
        messages.push_back(box.text);
    // Four messages match the four texts that are no whole number; the three out-of-range entries
    // add none.
    EXPECT_EQ(messages, std::vector<std::string>(4, "Please enter an integer."));
}

TEST_F(ScreenCommandsTest, JumpScrollsTheResultsToTheFeature)
{
    CMainFrame frame;
    CResultWin results;
    // The list is lent to the frame by address, so it must be taken back before the test ends.
    frame.m_resultsView->m_resultWin = &results;
    // The highest number taken becomes the dialog's upper limit, so without these three calls the
    // typed numbers would be refused.
    for (int n = 1; n <= 3; ++n) // three features numbered
        (void)frame.m_store.TakeNextFeatureNumber();
    // Data 10000, 20000 and 30000 mark features 1 to 3 at indexes 1, 4 and 6; the zeros stand for
    // lines without a feature.
    const int itemData[] = {0, 10000, 0, 0, 20000, 0, 30000, 0};
    for (int data : itemData)
        results.AddLine("line", 0, data);
    results.SetTopIndex(0);

    struct Case { const char* name; const char* typed; int top; };
    // Going to feature 1 last makes the list scroll back up as well as down.
    const Case cases[] = {{"feature 2", "2", 4}, {"feature 3", "3", 6}, {"feature 1", "1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script is set before the command, because the modal dialog runs inside
        // OnJumpToFeature.
        m_script.OnDialog(CJumpToFeatureDlg::IDD, [&](CDialogScript& d) {
            d.Type(CJumpToFeatureDlg::kNumber, c.typed);
            d.Click(IDOK);
        });
        EXPECT_TRUE(frame.m_screen->OnJumpToFeature(40223));
        EXPECT_EQ(results.GetTopIndex(), c.top);
    }
    // Cancel leaves the list where it is.
    m_script.OnDialog(CJumpToFeatureDlg::IDD, [](CDialogScript& d) { d.Click(IDCANCEL); });
    EXPECT_TRUE(frame.m_screen->OnJumpToFeature(40223));
    // Index 1 is left over from the last row, the jump to feature 1.
    EXPECT_EQ(results.GetTopIndex(), 1);
    // The local list is destroyed before the frame, as it was declared later; clearing the pointer
    // keeps the frame from holding a dead address.
    frame.m_resultsView->m_resultWin = nullptr;
}

TEST_F(ScreenCommandsTest, BarsMenuFollowsTheReadoutMode)
{
    CMainFrame frame;
    struct Case { const char* name; bool largeReadout; int fullDroInMcs; UINT menu; };
    // The first row has machine coordinates switched on as well, which shows that the entry has no
    // effect outside large read-out mode.
    const Case cases[] = {{"tool bars", false, 1, FrameResource::kToolBarMenu},
                          {"large read-out in machine coordinates", true, 1, FrameResource::kFullDroMcsMenu},
                          {"large read-out in part coordinates", true, 0, FrameResource::kFullDroPcsMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_optionFlags.SetOption(optionbit::kLargeReadout, c.largeReadout);
        WriteProfileInt("SYSTEM SETTINGS", "Full DRO in MCS", c.fullDroInMcs);
        EXPECT_EQ(frame.m_screen->ContextMenuForBars(), c.menu);
    }
    // The option flags are global, so the mode is switched off again for the tests that follow.
    g_optionFlags.SetOption(optionbit::kLargeReadout, false);
}

// Sends the press through PreTranslateMessage, so the path from the frame to the popup menu is
// tested, and not just the choice of menu.
TEST_F(ScreenCommandsTest, RightClickOnABarShowsItsMenu)
{
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    CControlBar* bar = frame->GetControlBar(310);
    ASSERT_NE(bar, nullptr);
    // The tool-bar menu holds the bar toggles: choosing one hides the bar.
    const bool shown = bar->IsWindowVisible() != FALSE;
    // The choice is queued first, because the popup takes it while the press is being handled.
    m_script.ChooseMenuCommand(310);
    MSG press{bar->m_hWnd, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5), {}};
    frame->PreTranslateMessage(&press);
    // The chosen command can still be waiting in the message queue, so it is pumped before the bar
    // is looked at.
    AfxPumpMessages();
    // Nothing left in the script proves that a menu did open and used up the choice.
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_NE(bar->IsWindowVisible() != FALSE, shown);
}

TEST_F(ScreenCommandsTest, StylusPaneShowsTheActiveTip)
{
    CMainFrame frame;
    // With no active tip the pane falls back to string 1252.
    g_stylusDb.m_activeTip = nullptr;
    EXPECT_EQ(frame.m_screen->FormatActiveStylus(), LoadString(1252));
    auto* tip = new Stylus_tp(2, Stylus_tp::kBall);
    tip->m_diameter = 0.125;
    g_stylusDb.ReplaceTip(tip);
    g_stylusDb.SetActiveTip(2, Stylus_tp::kBall);
    g_globalData.Display().SetPrecision(4);
    // Four places pad 0.125 to 0.1250, so the precision setting is what fixes the number of
    // digits.
    EXPECT_EQ(frame.m_screen->FormatActiveStylus(), "Stylus 2: \xD8 = 0.1250");
    // The stored diameter stays 0.125; metric display multiplies it by 25.4, which gives 3.175.
    g_formatFlags.SetFormat(formatbit::kMetric, true);
    g_globalData.Display().SetPrecision(3);
    EXPECT_EQ(frame.m_screen->FormatActiveStylus(), "Stylus 2: \xD8 = 3.175");
    g_formatFlags.SetFormat(formatbit::kMetric, false);
}

} // namespace
