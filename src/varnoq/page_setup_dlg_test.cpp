/*
 * Checks the margin rules on their own, then through the dialog, where a script types and clicks
 * while DoModal runs. The script is registered before DoModal, and what the driver collects in
 * Errors() is turned into test failures at the end. The dialog cases cover a refused margin, the
 * room each paper and orientation gives, and opening with a setup already chosen.
 */
#include "varnoq/page_setup_dlg.h"

#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(CheckPageMarginsTest, MarginTexts)
{
    struct Case {
        const char* name;
        std::string texts[4];
        bool accepted;
    };
    // On 8.5 x 11 inches, 3.5 + 3.1 leaves 1.9 of the width, 3.25 + 3.25 exactly 2, and 5 + 4.5
    // leaves 1.5 of the height.
    const Case cases[] = {
        {"half inch", {"0.5", "0.5", "0.5", "0.5"}, true},
        {"none", {"0", "0", "0", "0"}, true},
        {"not a number", {"0.5", "half", "0.5", "0.5"}, false},
        {"empty", {"0.5", "0.5", "", "0.5"}, false},
        {"negative", {"-0.1", "0.5", "0.5", "0.5"}, false},
        {"too wide", {"3.5", "0.5", "3.1", "0.5"}, false},
        {"just wide enough", {"3.25", "0.5", "3.25", "0.5"}, true},
        {"too tall", {"0.5", "5", "0.5", "4.5"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recognisable start values, so a left margin written by a refused call would show.
        PageMargins margins{1, 2, 3, 4};
        const std::string message = CheckPageMargins(c.texts, 8.5, 11.0, margins);
        EXPECT_EQ(message.empty(), c.accepted) << message;
        if (!c.accepted) {
            EXPECT_EQ(margins.left, 1) << "refused margins change nothing";
        }
    }
    PageMargins margins;
    // Four different values, so a swapped pair of sides would be noticed; 0.125 needs all three
    // decimals of the stored unit.
    const std::string texts[4] = {"0.75", "1", "0.25", "0.125"};
    ASSERT_EQ(CheckPageMargins(texts, 8.5, 11.0, margins), "");
    EXPECT_EQ(margins.left, 750);
    EXPECT_EQ(margins.top, 1000);
    EXPECT_EQ(margins.right, 250);
    EXPECT_EQ(margins.bottom, 125);
}

// Types a bad left margin, then a good one in the same open dialog; the untouched top margin keeps
// its 500.
TEST(CPageSetupDlgTest, RefusesAndKeepsTheDialogOpen)
{
    CScriptedDriver script;
    script.OnDialog(CPageSetupDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CPageSetupDlg::kLeft), "0.500");
        d.Type(CPageSetupDlg::kLeft, "x");
        d.Click(IDOK);
        ASSERT_TRUE(d.IsOpen());
        EXPECT_NE(d.Text(CPageSetupDlg::kMessage).find("left margin"), std::string::npos);
        d.Type(CPageSetupDlg::kLeft, "1");
        d.Click(IDOK);
    });
    CPageSetupDlg dialog(PageMargins{});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_margins.left, 1000);
    EXPECT_EQ(dialog.m_margins.top, 500);
    for (const std::string& e : script.Errors())
        ADD_FAILURE() << e;
}

// Each row chooses a paper, turns the page if asked and types the same margin on both sides. A4
// turned is about 11.69 inches wide, so 2 x 4 leaves 3.69.
TEST(CPageSetupDlgTest, PaperAndOrientationDecideWhatTheMarginsMayTake)
{
    struct Case {
        const char* name;
        int paper;       // index in the paper list
        bool landscape;
        const char* leftRight; // both side margins
        bool accepted;
        PaperSize expectedPaper;
    };
    // The chart needs 2 inches between the side margins: 2 x 3.3 leaves 1.9 of letter
    // upright (refused) but 7.4 of legal turned; 2 x 3.2 leaves 1.87 of A4 upright.
    const Case cases[] = {
        {"letter upright", 0, false, "3", true, PaperSize::Letter},
        {"letter upright too wide", 0, false, "3.3", false, PaperSize::Letter},
        {"legal turned", 1, true, "3.3", true, PaperSize::Legal},
        {"A4 turned", 2, true, "4", true, PaperSize::A4},
        {"A4 upright", 2, false, "3.2", false, PaperSize::A4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDriver script;
        script.OnDialog(CPageSetupDlg::IDD, [&](CDialogScript& d) {
            // Each dialog here starts from the defaults, upright Letter, so a row only clicks when
            // it wants landscape.
            EXPECT_EQ(d.GetCheck(CPageSetupDlg::kPortrait), 1);
            d.Select(CPageSetupDlg::kPaper, c.paper);
            if (c.landscape)
                d.Click(CPageSetupDlg::kPortrait + 1);
            d.Type(CPageSetupDlg::kLeft, c.leftRight);
            d.Type(CPageSetupDlg::kLeft + 2, c.leftRight);
            d.Click(IDOK);
            if (!c.accepted) {
                ASSERT_TRUE(d.IsOpen());
                EXPECT_NE(d.Text(CPageSetupDlg::kMessage).find("less than 2 inches"), std::string::npos);
                // A refusal keeps the dialog open, so the script has to cancel it for DoModal to
                // return.
                d.Click(IDCANCEL);
            }
        });
        CPageSetupDlg dialog(PageMargins{});
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_paper, c.expectedPaper);
            EXPECT_EQ(dialog.m_landscape, c.landscape);
            EXPECT_EQ(dialog.m_margins.left, static_cast<int>(std::atof(c.leftRight) * 1000));
        } else {
            // The refused rows include A4, which was selected in the combo box but must not reach
            // m_paper.
            EXPECT_EQ(dialog.m_paper, PaperSize::Letter) << "a refused setup keeps the paper";
            EXPECT_FALSE(dialog.m_landscape);
        }
        for (const std::string& e : script.Errors())
            ADD_FAILURE() << e;
    }
}

// m_paper and m_landscape set before DoModal must select the matching combo entry and radio
// button, and OK without edits must return them unchanged.
TEST(CPageSetupDlgTest, OpensWithThePaperInUse)
{
    CScriptedDriver script;
    script.OnDialog(CPageSetupDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CPageSetupDlg::kPaper), "A4 (210 x 297 mm)");
        EXPECT_EQ(d.GetCheck(CPageSetupDlg::kPortrait), 0);
        EXPECT_EQ(d.GetCheck(CPageSetupDlg::kPortrait + 1), 1);
        d.Click(IDOK);
    });
    CPageSetupDlg dialog(PageMargins{});
    dialog.m_paper = PaperSize::A4;
    dialog.m_landscape = true;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_paper, PaperSize::A4);
    EXPECT_TRUE(dialog.m_landscape);
    for (const std::string& e : script.Errors())
        ADD_FAILURE() << e;
}
