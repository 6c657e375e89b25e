/*
 * Drives both dialogs with scripted typing and clicks against a fake run engine that records the
 * moving and waiting flags and counts advances. The checks cover when a click lets the run go on,
 * what text is kept and whether the window is gone afterwards.
 */
#include "controls/user_prompt_dlg.h"

#include "platform/ui/scripted_driver.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

namespace {

TEST(CUserPromptDlgTest, ContinueWaitsWhileTheMachineMovesThenLetsTheRunGoOn)
{
    testsupport::FakeRunProgress run;
    CUserPromptDlg prompt(run);
    ASSERT_TRUE(prompt.Create());
    EXPECT_TRUE(run.waiting);
    // The window already exists here, so the call must update the control as well as m_prompt.
    prompt.SetPromptText("Turn the part over");
    CDialogScript script(prompt);
    EXPECT_EQ(script.Text(CUserPromptDlg::kText), "Turn the part over");

    run.moving = true;
    script.Click(IDOK);
    EXPECT_EQ(run.advances, 0);
    EXPECT_NE(prompt.GetSafeHwnd(), nullptr);

    run.moving = false;
    script.Click(IDOK);
    EXPECT_EQ(run.advances, 1);
    EXPECT_FALSE(run.waiting);
    EXPECT_EQ(prompt.GetSafeHwnd(), nullptr);
}

TEST(CInLineTextTest, OkTakesTheTextAndBothButtonsLetTheRunGoOn)
{
    struct Case {
        const char* name;
        UINT button;
        std::string text;
    };
    // Both cases type the same text; Cancel expects an empty m_text because it started empty and
    // is not read back.
    const Case cases[] = {{"OK", IDOK, "lot 42"}, {"Cancel", IDCANCEL, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeRunProgress run;
        CInLineText entry(run);
        entry.m_prompt = "Enter a comment to be placed in the Part Inspection Report.";
        ASSERT_TRUE(entry.Create());
        CDialogScript script(entry);
        EXPECT_EQ(script.Text(CInLineText::kPrompt), entry.m_prompt);
        script.Type(CInLineText::kText, "lot 42");
        script.Click(c.button);
        EXPECT_EQ(run.advances, 1);
        EXPECT_EQ(entry.m_text, c.text);
        EXPECT_EQ(entry.GetSafeHwnd(), nullptr);
    }
}

} // namespace
