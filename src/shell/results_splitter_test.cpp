// The border between the results list and the graphic window: the layout's arithmetic, and
// a drag in the started program that moves both panes and is kept for the next start.
#include "shell/results_splitter.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/profile.h"
#include "shell/graphic_win.h"
#include "shell/kalvex_app.h"
#include "shell/mainframe.h"
#include "shell/toolbars/tool_bar_config_dlg.h"
#include "support/main_frame_test.h"

#include "model/command_ids.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultsPaneLayoutTest, WidthsAcrossTheClientArea)
{
    struct Case {
        const char* name;
        int client, stored;
        bool narrow, resultsOnly;
        int list, border;
    };
    const Case cases[] = {
        {"nothing stored: two fifths", 1000, 0, false, false, 400, kResultsBorderWidth},
        {"stored width", 1000, 610, false, false, 610, kResultsBorderWidth},
        {"dragged too far left stops at the minimum", 1000, 3, false, false, kMinResultsPane, kResultsBorderWidth},
        {"dragged too far right leaves the graphic its minimum", 1000, 990, false, false,
         1000 - kResultsBorderWidth - kMinResultsPane, kResultsBorderWidth},
        {"stored width wider than a smaller window", 400, 600, false, false, 400 - kResultsBorderWidth - kMinResultsPane,
         kResultsBorderWidth},
        {"window too small for both minimums", 120, 600, false, false, 35, kResultsBorderWidth},
        {"no window width", 0, 600, false, false, 0, 0},
        {"narrow option: a tenth, no border", 1000, 610, true, false, 100, 0},
        {"results only: the whole width", 1000, 610, false, true, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultsPaneLayout layout = ComputeResultsPaneLayout(c.client, c.stored, c.narrow, c.resultsOnly);
        EXPECT_EQ(layout.listWidth, c.list);
        EXPECT_EQ(layout.borderWidth, c.border);
        EXPECT_GE(layout.listWidth, 0);
        EXPECT_EQ(layout.graphicLeft, layout.listWidth + layout.borderWidth);
        if (!c.resultsOnly) {
            EXPECT_EQ(layout.graphicLeft + layout.graphicWidth, c.client) << "the panes fill the width";
        }
    }
}

class ResultsSplitterWindowTest : public testsupport::MainFrameTest {
protected:
    ResultsSplitterWindowTest() : MainFrameTest("results-border") {}

    CRect ChildRect(CWnd& child)
    {
        CRect r;
        child.GetWindowRect(&r);
        m_frame->ScreenToClient(&r);
        return r;
    }
};

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<std::int16_t>(x)), static_cast<WORD>(y));
}

TEST_F(ResultsSplitterWindowTest, DraggingTheBorderWidensTheListAndIsKept)
{
    ASSERT_NE(StartProgram(), nullptr);
    auto* border = dynamic_cast<CResultsSplitter*>(m_frame->GetDlgItem(CResultsSplitter::kId));
    ASSERT_NE(border, nullptr);
    CRect client;
    m_frame->GetClientRect(&client);
    const CRect before = ChildRect(*border);
    EXPECT_EQ(before.left, client.Width() * 2 / 5) << "the default width";
    EXPECT_EQ(ChildRect(*m_frame->m_graphicWin).left, before.right);

    // Grab the border two pixels in and move it 120 right in two steps, then let go.
    border->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(2, 10));
    border->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(2 + 50, 10));
    border->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(2 + 70, 10)); // relative to the moved border
    border->SendMessage(WM_LBUTTONUP, 0, At(2 + 70, 10));
    const CRect after = ChildRect(*border);
    EXPECT_EQ(after.left, before.left + 120);
    EXPECT_EQ(ChildRect(*m_frame->m_graphicWin).left, after.right);
    EXPECT_EQ(ChildRect(*m_frame->m_graphicWin).right, client.right);
    EXPECT_EQ(StoredResultsWidth(), before.left + 120);

    // A drag far past the right edge stops where the graphic window keeps its minimum.
    border->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(2, 10));
    border->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(5000, 10));
    border->SendMessage(WM_LBUTTONUP, 0, At(5000, 10));
    EXPECT_EQ(ChildRect(*m_frame->m_graphicWin).Width(), kMinResultsPane);
    const int kept = StoredResultsWidth();
    EXPECT_EQ(kept, client.Width() - kResultsBorderWidth - kMinResultsPane);

    // Moves without the button held drag nothing.
    border->SendMessage(WM_MOUSEMOVE, 0, At(-300, 10));
    EXPECT_EQ(ChildRect(*border).left, kept);

    // The next start lays the list out at the kept width.
    theApp.ExitInstance();
    ASSERT_NE(StartProgram(), nullptr);
    auto* again = dynamic_cast<CResultsSplitter*>(m_frame->GetDlgItem(CResultsSplitter::kId));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ChildRect(*again).left, kept);
}

TEST_F(ResultsSplitterWindowTest, TheNarrowOptionHidesTheBorder)
{
    ASSERT_NE(StartProgram(), nullptr);
    g_optionFlags.SetOption(optionbit::kNarrowResults);
    m_frame->LayoutChildren();
    CWnd* border = m_frame->GetDlgItem(CResultsSplitter::kId);
    ASSERT_NE(border, nullptr);
    EXPECT_FALSE(border->IsWindowVisible());
    CRect client;
    m_frame->GetClientRect(&client);
    EXPECT_EQ(ChildRect(*m_frame->m_graphicWin).left, client.Width() / 10);
    g_optionFlags.ClearOption(optionbit::kNarrowResults);
    m_frame->LayoutChildren();
    EXPECT_TRUE(border->IsWindowVisible());
}

// The large read-out bar switched on and off in the tool-bar set-up: once it is gone the
// graphic window reaches the right edge again, with no gap where the bar stood.
TEST_F(ResultsSplitterWindowTest, TheGraphicWindowTakesBackTheLargeReadoutsRoom)
{
    using D = CToolBarConfigDlg;
    ASSERT_NE(StartProgram(), nullptr);
    const auto switchLargeReadout = [this] {
        m_script.OnDialog(D::kTemplate, [](CDialogScript& d) {
            d.Click(D::kFullDro);
            d.Click(IDOK);
        });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kToolBarStatus));
        AfxPumpMessages();
    };
    switchLargeReadout();
    CRect client;
    m_frame->GetClientRect(&client);
    const int withBar = client.Width();
    EXPECT_EQ(ChildRect(*m_frame->m_graphicWin).right, client.right);

    switchLargeReadout();
    m_frame->GetClientRect(&client);
    EXPECT_GT(client.Width(), withBar) << "the bar gave its room back";
    EXPECT_EQ(ChildRect(*m_frame->m_graphicWin).right, client.right);
}

} // namespace
