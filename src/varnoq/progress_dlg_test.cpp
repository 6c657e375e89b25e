/*
 * Drives a live progress window through its own methods and reads the controls back, then checks
 * the text colours of its dialog lines and the notice of the about box.
 */
#include "varnoq/progress_dlg.h"

#include "platform/ui/dc.h"
#include "platform/ui/scripted_driver.h"
#include "varnoq/about_dlg.h"
#include "varnoq/varnoq_strings.h"

#include <gtest/gtest.h>

TEST(CProgressDlgTest, StepsCountToTheHighEnd)
{
    CProgressDlg progress(nullptr);
    ASSERT_TRUE(progress.Created());
    // The window opened with the range 0 to 10; a new end reaches the bar only through ResetRange.
    progress.m_high = 250;
    progress.ResetRange();
    for (int i = 1; i <= 250; ++i)
        progress.Step("BORE " + std::to_string(i));
    CDialogScript view(progress);
    EXPECT_EQ(view.Text(CProgressDlg::kMessage), "Processing 250 of 250");
    EXPECT_EQ(view.Text(CProgressDlg::kItem), "BORE 250");
    EXPECT_EQ(view.Text(CProgressDlg::kHigh), "250");
    EXPECT_EQ(progress.m_bar.GetPos(), 250);

    progress.ResetRange();
    EXPECT_EQ(progress.m_bar.GetPos(), 0);
    // The count starts again from the low end while m_high stays 250.
    progress.Step("FLAT 2");
    EXPECT_EQ(view.Text(CProgressDlg::kMessage), "Processing 1 of 250");
}

TEST(CBitmapDlgTest, MessageBlueNoteRed)
{
    CProgressDlg progress(nullptr);
    ASSERT_TRUE(progress.Created());
    struct Case {
        const char* name;
        UINT id;
        COLORREF colour;
        bool own;
    };
    const Case cases[] = {{"message line", CProgressDlg::kMessage, RGB(0, 0, 255), true},
                          {"item text", CProgressDlg::kItem, RGB(1, 2, 3), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDC dc;
        // A colour other than the message line's blue, so the item text passes only if OnCtlColor
        // leaves the DC's colour alone.
        dc.SetTextColor(RGB(1, 2, 3));
        const HBRUSH brush = progress.OnCtlColor(&dc, progress.GetDlgItem(static_cast<int>(c.id)), CTLCOLOR_STATIC);
        EXPECT_EQ(brush != nullptr, c.own);
        EXPECT_EQ(dc.GetTextColor(), c.colour);
    }
}

TEST(CAboutDlgTest, ShowsTheNotice)
{
    CScriptedDriver script;
    script.OnDialog(CAboutDlg::IDD, [](CDialogScript& d) {
        // Compared with the string table, so rewording the notice there does not break the test.
        EXPECT_EQ(d.Text(CAboutDlg::kNotice), VarnoqString(189));
        d.Click(IDOK);
    });
    CAboutDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    for (const std::string& e : script.Errors())
        ADD_FAILURE() << e;
}
