// The program's hooks put the computations' messages and questions in front of the
// operator through the modal driver.
#include "model/global_data.h"
#include "shell/program_compute_hooks.h"

#include "geometry/construct/axis_button_labels.h"
#include "machine/compute/compute_test_support.h"
#include "shell/mainframe.h"
#include "model/measure_globals.h"
#include "model/pmac_array.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "tolerance/out_of_tol.h"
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
        // m_installed is declared after m_frame and so is destroyed first; clearing the pointer
        // keeps the frame from holding the address of dead hooks while it is torn down.
        m_frame.m_computeHooks = nullptr;
        ComputeTest::TearDown();
    }

    /// The last record of the frame's program, or null.
    ent_tp* LastRecord() const
    {
        // A missing program, a missing list and an empty list all give null, so a test can tell
        // that nothing was stored without caring which of them holds.
        const MainObject* program = m_frame.m_store.Program();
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
    // The frame must point at the run's hooks, not at the window's object itself.
    ASSERT_EQ(m_frame.m_computeHooks, &m_installed->Installed());
    CScriptedDriver script;
    // The answer is queued beforehand because the box opens and closes inside ComputeCylinder.
    script.AnswerMessageBox(IDOK);
    // Six points on one straight line along X determine no cylinder, so the fit has to be refused.
    SetHits({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    m_frame.m_computations->ComputeCylinder(FitMode::kMeasured);
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_EQ(script.LastMessage(), "Unable to produce a well defined cylinder from gathered points.");
    EXPECT_NE(script.MessageBoxes()[0].type & MB_ICONEXCLAMATION, 0u);
    EXPECT_EQ(LastRecord(), nullptr);
}

TEST_F(CProgramComputeHooksTest, FormLimitPromptAcceptsOrMeasuresAgain)
{
    struct Case { const char* name; UINT button; bool again; };
    const Case cases[] = {{"Accept Meas.", IDOK, false}, {"Re-Meas. Feature", COutOfTol::kReMeasure, true}};
    // With a limit of 0.002 and a form error of 0.0035 the dialog should show an excess of 0.0035
    // - 0.002 = 0.0015.
    g_multipointErrorLimit = 0.002;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a recorded path, so its presence afterwards shows what the answer
        // did to it.
        m_frame.m_store.RestartTaughtPath();
        CScriptedDriver script;
        int openWhileShown = 0;
        std::string limit, excess;
        script.OnDialog(COutOfTol::IDD, [&](CDialogScript& d) {
            // The flag and the texts are read inside the callback, since the dialog is gone once
            // AskFormLimitExceeded returns.
            openWhileShown = g_formErrorDialogOpen;
            limit = d.Text(COutOfTol::kLimit);
            excess = d.Text(COutOfTol::kExcess);
            d.Click(c.button);
        });
        EXPECT_EQ(m_installed->AskFormLimitExceeded(0.0035), c.again);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(openWhileShown, 1) << "hits are ignored while the prompt is open";
        EXPECT_EQ(g_formErrorDialogOpen, 0);
        EXPECT_EQ(limit, FormatValue(0.002, g_globalData.Display().Precision()));
        EXPECT_EQ(excess, FormatValue(0.0015, g_globalData.Display().Precision()));
        // One comparison covers both cases: accepting must leave a path to be found, measuring
        // again must leave none.
        EXPECT_EQ(m_frame.m_store.FindTaughtPath() == nullptr, c.again) << "measuring again drops the path";
        m_frame.m_store.DiscardTaughtPath();
    }
}

TEST_F(CProgramComputeHooksTest, PierceAxisButtonsAndEnter)
{
    AxisButtonLabels labels;
    labels.captions[0] = "&X = 1.0000";
    labels.enabled[2] = false;
    CScriptedDriver script;
    // Enter ends the dialog with IDOK, which AskPierceAxis turns into 0; Cancel below gives -1.
    // Each script entry is set just before the call it answers.
    script.OnDialog([](CDialogScript& d) { d.PressKey(VK_RETURN); });
    EXPECT_EQ(m_installed->AskPierceAxis(labels, "Select"), 0);
    script.OnDialog([](CDialogScript& d) { d.Click(IDCANCEL); });
    EXPECT_EQ(m_installed->AskPierceAxis(labels, "Select"), -1);
    EXPECT_TRUE(script.Errors().empty());
}
