/*
 * Drives the comment dialog with a scripted operator, either through ProgramTextCommands or by
 * building CComment directly where a test needs its flags. The handler given to OnDialog must be
 * registered before the call that opens the dialog, since that call returns only after the dialog
 * has closed. Results are then read from the steps the host recorded, the run's waiting flag and
 * the dialog's own members.
 */
#include "shell/dialogs/comment.h"

#include "model/command_ids.h"
#include "platform/ui/edit.h"
#include "platform/ui/scripted_driver.h"
#include "shell/dialogs/comment_host.h"
#include "shell/dialogs/program_text_commands.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kCommentCode = 1148; // the step code of Measure > Text

// Accepts each step and stores its arguments instead of building a program. It also carries the
// measured command, so that a test can set it or check that it was reset.
class ScriptedCommentHost : public ICommentHost {
public:
    bool AddTextStep(int code, const std::string& text, bool printException) override
    {
        steps.push_back({code, text, printException});
        return true;
    }
    bool CanRunProbeCommand(unsigned) override { return allowed; }

    struct Step {
        int code;
        std::string text;
        bool printException;
    };
    testsupport::FakeMeasuredCommand measured;
    bool allowed = true;
    std::vector<Step> steps;
};

/// The run, remembering whether an operator's window ever held it.
class WatchedRun : public testsupport::FakeRunProgress {
public:
    void SetWaitingForOperator(bool w) override
    {
        FakeRunProgress::SetWaitingForOperator(w);
        // Stays true once set. The dialog clears the waiting state when it closes, so the final
        // state alone could not show that the run was held.
        waitingSeen = waitingSeen || w;
    }
    bool waitingSeen = false;
};

class CommentTest : public ::testing::Test {
protected:
    CScriptedDriver m_script;
    ScriptedCommentHost m_host;
    WatchedRun m_run;
    // Declared last because it is built from the host and the run above, which must exist first.
    ProgramTextCommands m_commands{m_host, m_host.measured, m_run};
};

TEST_F(CommentTest, EachCommandRecordsItsStepKindWithThePrompt)
{
    struct Case {
        const char* name;
        unsigned command;
        int code;
        std::string prompt;
        bool peVisible;
    };
    const Case cases[] = {
        {"Measure > Text", cmd::kInsertComment, 1148,
         "Enter a comment to be placed in the Part Inspection Report.", true},
        {"User Prompt", cmd::kInsertUserPrompt, 10208,
         "Enter a statement that will be flashed during the Part Inspection.", false},
        {"active comment", cmd::kInsertActiveComment, 188,
         "Enter a comment to be placed in the Part Inspection Report.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host collects steps over all cases, and the check below expects the single step of
        // this one.
        m_host.steps.clear();
        m_script.OnDialog(CComment::kTemplate, [&](CDialogScript& d) {
            EXPECT_EQ(d.Text(CComment::kPrompt), c.prompt);
            EXPECT_EQ(d.IsVisible(CComment::kPrintException), c.peVisible);
            EXPECT_FALSE(d.IsVisible(CComment::kStage));
            d.Type(CComment::kText, "Check the fixture");
            d.Click(IDOK);
        });
        ASSERT_TRUE(m_commands.OnCommand(c.command));
        EXPECT_EQ(m_script.Remaining(), 0u);
        ASSERT_EQ(m_host.steps.size(), 1u);
        EXPECT_EQ(m_host.steps[0].code, c.code);
        EXPECT_EQ(m_host.steps[0].text, "Check the fixture");
        EXPECT_FALSE(m_host.steps[0].printException);
        // RunComment puts the command back to 0 once the dialog has closed.
        EXPECT_EQ(m_host.measured.command, 0);
        EXPECT_FALSE(m_run.waiting);
    }
}

TEST_F(CommentTest, OkWithAnEmptyTextAddsNothing)
{
    m_script.OnDialog(CComment::kTemplate, [](CDialogScript& d) { d.Click(IDOK); });
    m_commands.OnInsertComment();
    EXPECT_TRUE(m_host.steps.empty());
}

TEST_F(CommentTest, PrintExceptionTagsTheStep)
{
    m_script.OnDialog(CComment::kTemplate, [](CDialogScript& d) {
        d.Type(CComment::kText, "Burr on edge");
        d.Click(CComment::kPrintException);
    });
    m_commands.OnInsertComment();
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_TRUE(m_host.steps[0].printException);
}

TEST_F(CommentTest, TheTextTakesNoMoreThanTheStepKeeps)
{
    // What the comment step keeps of a long text.
    ProgramStepPlan plan;
    ASSERT_TRUE(MakeProgramStepPlan(kCommentCode, 0.0, std::string(200, 'c'), 0, plan));
    // Makes sure the 200 characters really were cut. The limit is compared with the length of the
    // plan's text, which would say nothing about cutting if the whole text had been kept.
    ASSERT_LT(plan.text.size(), 200u);
    m_script.OnDialog(CComment::kTemplate, [&](CDialogScript& d) {
        auto* edit = dynamic_cast<CEdit*>(d.Window().GetDlgItem(CComment::kText));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetLimitText(), plan.text.size());
        d.Click(IDCANCEL);
    });
    m_commands.OnInsertComment();
}

TEST_F(CommentTest, AUserPromptWaitsForTheOperatorUntilConfirmed)
{
    m_script.OnDialog(CComment::kTemplate, [this](CDialogScript& d) {
        EXPECT_TRUE(m_run.waiting);
        // Cancel has to release the run as OK does, though it adds no step.
        d.Click(IDCANCEL);
    });
    m_commands.OnInsertUserPrompt();
    EXPECT_TRUE(m_run.waitingSeen);
    EXPECT_FALSE(m_run.waiting);
    EXPECT_TRUE(m_host.steps.empty());
}

TEST_F(CommentTest, StageModeOnlyShowsAMessage)
{
    m_host.measured.command = 0;
    CComment dialog(m_host, m_host.measured, m_run);
    dialog.m_stageMode = true;
    dialog.m_prompt = "Load the stylus from bay 2";
    m_script.OnDialog(CComment::kTemplate, [](CDialogScript& d) {
        EXPECT_TRUE(d.IsVisible(CComment::kStage));
        EXPECT_FALSE(d.IsVisible(CComment::kPrintException));
        EXPECT_FALSE(d.IsEnabled(CComment::kText));
        d.Click(CComment::kStage);
    });
    // Stage also ends with IDOK, so the flag checked next is what separates it from a plain OK.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_stageChosen);
    EXPECT_TRUE(m_host.steps.empty());
}

TEST_F(CommentTest, EditOnlyGivesTheTextBackWithoutAStep)
{
    CComment dialog(m_host, m_host.measured, m_run);
    dialog.m_editOnly = true;
    dialog.m_comment = "old";
    m_script.OnDialog(CComment::kTemplate, [](CDialogScript& d) {
        // The caller's text is offered for editing, not an empty field.
        EXPECT_EQ(d.Text(CComment::kText), "old");
        d.Type(CComment::kText, "new text");
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_comment, "new text");
    EXPECT_TRUE(m_host.steps.empty());
}

TEST_F(CommentTest, TheCommandsFollowTheProbeCommandRule)
{
    bool enabled = false;
    m_host.allowed = false;
    // True only says that the id belongs to these commands; whether it may run comes back in the
    // second argument.
    EXPECT_TRUE(m_commands.OnUpdateCommand(cmd::kInsertUserPrompt, enabled));
    EXPECT_FALSE(enabled);
    // An id outside the three text commands is turned down before the host is asked.
    EXPECT_FALSE(m_commands.OnUpdateCommand(cmd::kImportAscii, enabled));
}

} // namespace
