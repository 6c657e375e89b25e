#include "controls/user_prompt_dlg.h"

#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

namespace {

class ScriptedRunHost : public IRunPromptHost {
public:
    bool IsMachineMoving() override { return moving; }
    void SetWaitingForOperator(bool w) override { waiting = w; }
    void AdvanceAfterFeature() override { ++advanced; }
    bool moving = false;
    bool waiting = false;
    int advanced = 0;
};

TEST(CUserPromptDlgTest, ContinueWaitsWhileTheMachineMovesThenLetsTheRunGoOn)
{
    ScriptedRunHost host;
    CUserPromptDlg prompt(host);
    ASSERT_TRUE(prompt.Create());
    EXPECT_TRUE(host.waiting);
    prompt.SetPromptText("Turn the part over");
    CDialogScript script(prompt);
    EXPECT_EQ(script.Text(CUserPromptDlg::kText), "Turn the part over");

    host.moving = true;
    script.Click(IDOK);
    EXPECT_EQ(host.advanced, 0);
    EXPECT_NE(prompt.GetSafeHwnd(), nullptr);

    host.moving = false;
    script.Click(IDOK);
    EXPECT_EQ(host.advanced, 1);
    EXPECT_FALSE(host.waiting);
    EXPECT_EQ(prompt.GetSafeHwnd(), nullptr);
}

TEST(CInLineTextTest, OkTakesTheTextAndBothButtonsLetTheRunGoOn)
{
    struct Case {
        const char* name;
        UINT button;
        std::string text;
    };
    const Case cases[] = {{"OK", IDOK, "lot 42"}, {"Cancel", IDCANCEL, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRunHost host;
        CInLineText entry(host);
        entry.m_prompt = "Enter a comment to be placed in the Part Inspection Report.";
        ASSERT_TRUE(entry.Create());
        CDialogScript script(entry);
        EXPECT_EQ(script.Text(CInLineText::kPrompt), entry.m_prompt);
        script.Type(CInLineText::kText, "lot 42");
        script.Click(c.button);
        EXPECT_EQ(host.advanced, 1);
        EXPECT_EQ(entry.m_text, c.text);
        EXPECT_EQ(entry.GetSafeHwnd(), nullptr);
    }
}

} // namespace
