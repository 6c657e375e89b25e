#include "varnoq/page_setup_dlg.h"

#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

TEST(CheckPageMarginsTest, MarginTexts)
{
    struct Case {
        const char* name;
        std::string texts[4];
        bool accepted;
    };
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
        PageMargins margins{1, 2, 3, 4};
        const std::string message = CheckPageMargins(c.texts, 8.5, 11.0, margins);
        EXPECT_EQ(message.empty(), c.accepted) << message;
        if (!c.accepted) {
            EXPECT_EQ(margins.left, 1) << "refused margins change nothing";
        }
    }
    PageMargins margins;
    const std::string texts[4] = {"0.75", "1", "0.25", "0.125"};
    ASSERT_EQ(CheckPageMargins(texts, 8.5, 11.0, margins), "");
    EXPECT_EQ(margins.left, 750);
    EXPECT_EQ(margins.top, 1000);
    EXPECT_EQ(margins.right, 250);
    EXPECT_EQ(margins.bottom, 125);
}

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
