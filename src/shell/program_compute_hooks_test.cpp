// The program's hooks put the computations' messages and questions in front of the
// operator through the modal driver.
#include "shell/program_compute_hooks.h"

#include "geometry/construct/axis_button_labels.h"
#include "machine/compute/compute_test_support.h"
#include "shell/mainframe.h"
#include "model/measure_globals.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"

namespace {

class CProgramComputeHooksTest : public computetest::ComputeTest {
protected:
    void SetUp() override
    {
        ComputeTest::SetUp();
        m_installed = InstallProgramComputeHooks(m_frame);
    }
    void TearDown() override
    {
        m_frame.m_computeHooks = nullptr;
        ComputeTest::TearDown();
    }

    /// The last record of the frame's program, or null.
    ent_tp* LastRecord() const
    {
        const MainObject* program = m_frame.m_store.m_program;
        if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
            return nullptr;
        return static_cast<ent_tp*>(program->m_featureList->GetTail());
    }

    CMainFrame m_frame;
    std::unique_ptr<CProgramComputeHooks> m_installed;
};

} // namespace

TEST_F(CProgramComputeHooksTest, RefusedFitShowsItsMessage)
{
    ASSERT_EQ(m_frame.m_computeHooks, m_installed.get());
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK);
    SetHits({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    m_frame.m_computations->ComputeCylinder('M');
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_EQ(script.LastMessage(), "Unable to produce a well defined cylinder from gathered points.");
    EXPECT_NE(script.MessageBoxes()[0].type & MB_ICONEXCLAMATION, 0u);
    EXPECT_EQ(LastRecord(), nullptr);
}

TEST_F(CProgramComputeHooksTest, FormLimitQuestionAnsweredYesMeasuresAgain)
{
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        CScriptedDriver script;
        script.AnswerMessageBox(answer);
        EXPECT_EQ(m_installed->AskFormLimitExceeded(0.01), answer == IDYES);
        EXPECT_EQ(g_formErrorDialogOpen, 0);
        ASSERT_EQ(script.MessageBoxes().size(), 1u);
        EXPECT_EQ(script.MessageBoxes()[0].caption, "Out of Form Error");
    }
}

TEST_F(CProgramComputeHooksTest, PierceAxisButtonsAndEnter)
{
    AxisButtonLabels labels;
    labels.captions[0] = "&X = 1.0000";
    labels.enabled[2] = false;
    CScriptedDriver script;
    script.OnDialog([](CDialogScript& d) { d.PressKey(VK_RETURN); });
    EXPECT_EQ(m_installed->AskPierceAxis(labels, "Select"), 0);
    script.OnDialog([](CDialogScript& d) { d.Click(IDCANCEL); });
    EXPECT_EQ(m_installed->AskPierceAxis(labels, "Select"), -1);
    EXPECT_TRUE(script.Errors().empty());
}
