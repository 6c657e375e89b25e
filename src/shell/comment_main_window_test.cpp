// Measure > Text and User Prompt in the started program: the dialog's text becomes a step of
// the program that survives saving and reopening the file.
#include "model/feature_store.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/run_link.h"

#include "model/ent_tp.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/dialogs/comment.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Starts the whole program for each test and reads the recorded steps straight from the feature
// store, not from the results list.
class CommentMainWindowTest : public testsupport::MainFrameTest {
protected:
    CommentMainWindowTest() : MainFrameTest("comment-mainwin") {}
    void SetUp() override { ASSERT_NE(StartProgram(), nullptr); }

    std::vector<std::string> StepTexts() const
    {
        // Collects texts in program order. A missing program or feature list gives an empty
        // result, not a failure.
        std::vector<std::string> texts;
        const MainObject* program = m_frame->m_store.Program();
        if (program && program->m_featureList)
            for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
                auto* f = dynamic_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
                // rfind with position 0 matches only at the start of the text, so program steps
                // whose text does not begin with "Step" are left out. The texts typed below must
                // keep that prefix to be found.
                if (f && f->m_kind == Kind::ProgramStep && std::strlen(f->m_geometry.step.text) > 0 &&
                    std::string(f->m_geometry.step.text).rfind("Step", 0) == 0)
                    texts.emplace_back(f->m_geometry.step.text);
            }
        return texts;
    }
};

TEST_F(CommentMainWindowTest, TextAndUserPromptStepsSurviveSavingAndReopening)
{
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, 10108));
    // The script is queued before the menu item is chosen, because the dialog opens and is
    // answered within that call.
    m_script.OnDialog(CComment::kTemplate, [](CDialogScript& d) {
        d.Type(CComment::kText, "Step one: clean the part");
        d.Click(IDOK);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, 10108));
    m_script.OnDialog(CComment::kTemplate, [](CDialogScript& d) {
        d.Type(CComment::kText, "Step two: turn the part over");
        d.Click(IDOK);
    });
    // The second step is started by key instead of by menu, and its messages are pumped before
    // anything is checked.
    CScriptedDriver::PressKeyIn(*m_frame, 'Y', true);
    AfxPumpMessages();
    // Zero left over proves that both scripted dialogs really opened.
    EXPECT_EQ(m_script.Remaining(), 0u);
    const std::vector<std::string> expected = {"Step one: clean the part", "Step two: turn the part over"};
    EXPECT_EQ(StepTexts(), expected);
    // Recording a prompt must not leave the run engine waiting for an answer.
    EXPECT_FALSE(m_frame->m_run->engine.State().waitingForOperator);

    // The path is set directly, so saving needs no scripted file choice.
    m_frame->m_files->m_programPath = m_dir + "/parts/steps.PDX";
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    ASSERT_TRUE(m_frame->m_files->LoadProgram(m_dir + "/parts/steps.PDX", true));
    // The list is read again from the store after loading, so equal texts in equal order show that
    // the file carried both steps.
    EXPECT_EQ(StepTexts(), expected);
}

} // namespace
