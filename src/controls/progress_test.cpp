// The progress window, the intersection-point chooser and the dialog bars.
#include "controls/progress.h"

#include "platform/ui/bitmap_resource.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/scripted_driver.h"
#include "controls/dlg_status_bar.h"
#include "controls/dlg_tool_bar.h"
#include "controls/intersect_dialog.h"

#include <gtest/gtest.h>

namespace {

TEST(CProgressTest, CountsTheItemsAsTheyAreStepped)
{
    // Makes sure no earlier test left a window behind; otherwise the null check at the end would
    // prove little.
    ASSERT_EQ(g_progress, nullptr);
    g_progress = new CProgress(nullptr);
    ASSERT_NE(g_progress, nullptr);
    ASSERT_NE(g_progress->m_hWnd, nullptr);
    EXPECT_FALSE(g_progress->IsWindowVisible()) << "shown by the caller";
    g_progress->m_lower = 1;
    g_progress->m_upper = 5;
    // The bar was built with the default limits 0 and 10, so the new ones reach it through this
    // call.
    g_progress->ResetRange();
    g_progress->ShowWindow(SW_SHOW);
    g_progress->Invalidate();

    g_progress->Step("Circle 1");
    EXPECT_EQ(g_progress->GetDlgItemText(CProgress::kCount), "Processing 1 of 5");
    EXPECT_EQ(g_progress->GetDlgItemText(CProgress::kItem), "Circle 1");
    EXPECT_EQ(g_progress->GetDlgItemText(CProgress::kLower), "1");
    EXPECT_EQ(g_progress->GetDlgItemText(CProgress::kUpper), "5");
    for (const char* item : {"Line 2", "Plane 3", "Point 4", "Cone 5"})
        g_progress->Step(item);
    EXPECT_EQ(g_progress->GetDlgItemText(CProgress::kCount), "Processing 5 of 5");
    EXPECT_EQ(g_progress->GetDlgItemText(CProgress::kItem), "Cone 5");
    int lower = 0, upper = 0;
    g_progress->m_bar.GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 5);
    // Five steps from 1 bring m_position to 6, one past the range; the bar holds at its upper
    // limit.
    EXPECT_EQ(g_progress->m_bar.GetPos(), 5) << "full after the last item";
    // The hidden control of the template has the same id, so the lookup could have found that one.
    EXPECT_EQ(g_progress->GetDlgItem(CProgress::kBar), &g_progress->m_bar) << "the created bar is the one driven";

    g_progress->DestroyWindow();
    delete g_progress;
    EXPECT_EQ(g_progress, nullptr);
}

// Two steps take the position from 1 to 3. Without the second ResetRange the next step would read
// "3 of 2"; with it, counting starts at 1 again under the new upper limit.
TEST(CProgressTest, ResetRangeStartsCountingAgain)
{
    CProgress progress(nullptr);
    progress.m_lower = 1;
    progress.m_upper = 3;
    progress.ResetRange();
    progress.Step("a");
    progress.Step("b");
    progress.m_upper = 2;
    progress.ResetRange();
    progress.Step("c");
    EXPECT_EQ(progress.GetDlgItemText(CProgress::kCount), "Processing 1 of 2");
}

// Everything is usable by default, so a test changes just the flag it is about. The arrays are
// handed to the dialog, so the object is declared before it and outlives it.
struct Candidates {
    std::string labels[5] = {"X 1.000 Y 2.000", "X -1.000 Y 2.000", "c", "d", "e"};
    bool usable[5] = {true, true, true, true, true};
};

// The button ids are not one run: the first is 1000 and the rest are 5001 to 5004. The list keeps
// them in the order of the candidates.
std::vector<std::string> ButtonTexts(CDialogScript& d)
{
    std::vector<std::string> texts;
    for (UINT id : {1000u, 5001u, 5002u, 5003u, 5004u})
        texts.push_back(d.Text(id));
    return texts;
}

// All five flags are true here, so the "N/A" from the third button on comes from the count of 2
// alone. The result counts from 0: the second button, 5001, gives 1.
TEST(CIntersectDialogTest, CountLimitsTheUsableCandidates)
{
    CScriptedDriver script;
    Candidates c;
    CIntersectDialog dialog(c.labels, c.usable, 2, 140);
    script.OnDialog(CIntersectDialog::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Window().GetWindowText(), "Choose Intersection Point");
        EXPECT_EQ(ButtonTexts(d), (std::vector<std::string>{"&1: X 1.000 Y 2.000", "&2: X -1.000 Y 2.000", "&3: N/A",
                                                             "&4: N/A", "&5: N/A"}));
        EXPECT_TRUE(d.IsEnabled(5001));
        EXPECT_FALSE(d.IsEnabled(5002));
        EXPECT_FALSE(d.IsEnabled(5004));
        d.Click(5001);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_result, 1);
}

// A candidate needs both its flag and a place below the count. The first fails by its flag
// although the count would allow it, and the fifth button still works with a count larger than the
// array, giving 4.
TEST(CIntersectDialogTest, AnUnusableCandidateIsNotApplicableBelowTheCountToo)
{
    CScriptedDriver script;
    Candidates c;
    c.usable[0] = false;
    CIntersectDialog dialog(c.labels, c.usable, 9, 140);
    script.OnDialog([](CDialogScript& d) {
        EXPECT_EQ(ButtonTexts(d), (std::vector<std::string>{"&1: N/A", "&2: X -1.000 Y 2.000", "&3: c", "&4: d", "&5: e"}));
        EXPECT_FALSE(d.IsEnabled(1000));
        d.Click(5004);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_result, 4) << "a count of 9 behaves as 5";
}

TEST(CIntersectDialogTest, EscapeAbandonsTheChoice)
{
    CScriptedDriver script;
    Candidates c;
    CIntersectDialog dialog(c.labels, c.usable, 3, 140);
    script.OnDialog([](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The test picture is a plain 20 by 20 square. Offsets 2 and 19 from the corner lie inside it, 19
// being its last pixel, and 25 lies outside, so a stretched, shifted or cut picture fails one of
// the checks.
TEST(CIntersectDialogTest, DrawsThePictureUnscaledFromTheTopLeft)
{
    RegisterBitmapResource(9501, 20, 20, [](CDC& dc) { dc.FillSolidRect(CRect(0, 0, 20, 20), RGB(220, 0, 0)); });
    CScriptedDriver script;
    Candidates c;
    CIntersectDialog dialog(c.labels, c.usable, 2, 9501);
    script.OnDialog([&](CDialogScript& d) {
        CRect area;
        d.Item(CIntersectDialog::kPicture)->GetWindowRect(&area);
        // GetWindowRect gives screen coordinates, while the pixels are read relative to the
        // dialog.
        dialog.ScreenToClient(&area);
        CBitmap shot;
        ASSERT_TRUE(dialog.PrintWindow(shot));
        EXPECT_EQ(shot.GetPixel(area.left + 2, area.top + 2), RGB(220, 0, 0));
        EXPECT_EQ(shot.GetPixel(area.left + 19, area.top + 19), RGB(220, 0, 0));
        EXPECT_NE(shot.GetPixel(area.left + 25, area.top + 25), RGB(220, 0, 0)) << "not stretched";
        d.Click(1000);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// A dialog with both bars; its update handlers decide their items.
enum : UINT { kRun = 9601, kStop = 9602, kPane = 9603 };

const CDialogTemplateRegistration kBarDialog(9600, [] {
    using namespace dlg;
    return CDialogTemplate(9600, "Bars", Column{Static(9699, "body"), OkCancel()});
});

// The bars ask the dialog's update handlers for the state of their items. kRun has a command and
// an update handler, kPane an update handler, and kStop neither, which lets the test see what
// happens to an item nobody answers for.
class CBarDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    CBarDialog() : CDialog(9600) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        tools.Create(this);
        const UINT buttons[] = {kRun, kStop};
        tools.SetButtons(buttons, 2);
        status.Create(this);
        // The separator takes index 0, so the text of kPane is read at pane 1.
        const UINT panes[] = {ID_SEPARATOR, kPane};
        status.SetIndicators(panes, 2);
        return TRUE;
    }
    // Empty on purpose of the test: it looks at the button's state and does not press it.
    void OnRun() {}
    void OnUpdateRun(CCmdUI* ui) { ui->Enable(allowRun); }
    void OnUpdatePane(CCmdUI* ui) { ui->SetText(paneText); }

    CDlgToolBar tools;
    CDlgStatusBar status;
    bool allowRun = true;
    std::string paneText = "ready";
};

BEGIN_MESSAGE_MAP(CBarDialog, CDialog)
    ON_COMMAND(kRun, OnRun)
    ON_UPDATE_COMMAND_UI(kRun, OnUpdateRun)
    ON_UPDATE_COMMAND_UI(kPane, OnUpdatePane)
END_MESSAGE_MAP()

TEST(CDlgToolBarTest, IdleUpdateRunsAgainstTheDialog)
{
    CScriptedDriver script;
    CBarDialog dialog;
    script.OnDialog([&](CDialogScript& d) {
        // Sent by hand in place of the idle loop. TRUE asks for items without a handler to be
        // disabled, which is what turns Stop off.
        d.Window().SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
        EXPECT_FALSE(dialog.tools.GetButtonStyle(0) & TBBS_DISABLED);
        EXPECT_TRUE(dialog.tools.GetButtonStyle(1) & TBBS_DISABLED) << "Stop has no handler";
        EXPECT_EQ(dialog.status.GetPaneText(1), "ready");

        // Changing the members alone shows nothing; the bars take the new values at their next
        // update message.
        dialog.allowRun = false;
        dialog.paneText = "running";
        EXPECT_EQ(dialog.tools.SendMessage(WM_IDLEUPDATECMDUI, FALSE), 0);
        EXPECT_TRUE(dialog.tools.GetButtonStyle(0) & TBBS_DISABLED);
        dialog.status.SendMessage(WM_IDLEUPDATECMDUI, FALSE);
        EXPECT_EQ(dialog.status.GetPaneText(1), "running");

        // The handler would now enable Run, so the button staying disabled from the step before
        // shows that the hidden bar skipped the update.
        dialog.allowRun = true;
        dialog.tools.ShowWindow(SW_HIDE);
        dialog.tools.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        EXPECT_TRUE(dialog.tools.GetButtonStyle(0) & TBBS_DISABLED) << "a hidden bar is not updated";
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

} // namespace
