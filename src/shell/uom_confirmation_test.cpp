/*
 * Checks that the unit dialog changes the program only when OK confirms a different unit. Each
 * test clears the metric bit to start from inch, scripts the clicks, runs the dialog and looks at
 * the unit bit; the step count tells whether a unit change was recorded.
 */
#include "model/feature_store.h"
#include "shell/program_files.h"
#include "shell/uom_confirmation.h"

#include "model/ent_tp.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "shell/mainframe.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

namespace {

class CUOMConfirmationTest : public testsupport::MainFrameTest {
protected:
    CUOMConfirmationTest() : MainFrameTest("uom") {}
    // A new program is made first, so there is a feature list to count.
    void SetUp() override { m_frame->m_files->NewProgram(10001); }
    // Counts the entries of the feature list, or 0 without a program.
    int Steps() const { return m_frame->m_store.Program() ? m_frame->m_store.Program()->m_featureList->GetCount() : 0; }
};

} // namespace

TEST_F(CUOMConfirmationTest, ConfirmingTheActiveUnitChangesNothing)
{
    g_formatFlags.ClearFormat(formatbit::kMetric);
    const int steps = Steps();
    m_script.OnDialog(CUOMConfirmation::kTemplate, [](CDialogScript& d) {
        EXPECT_EQ(d.GetCheck(5021), 1);
        EXPECT_EQ(d.GetCheck(5022), 0);
        d.Click(IDOK);
    });
    CUOMConfirmation dialog(*m_frame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_unit, 0);
    EXPECT_FALSE(g_formatFlags.IsBitSet(0));
    // An unwanted toggle would have added a step, even if the unit ended up the same.
    EXPECT_EQ(Steps(), steps);
}

TEST_F(CUOMConfirmationTest, ChoosingTheOtherUnitSwitchesIt)
{
    g_formatFlags.ClearFormat(formatbit::kMetric);
    const int steps = Steps();
    m_script.OnDialog(CUOMConfirmation::kTemplate, [](CDialogScript& d) {
        d.Click(5022);
        d.Click(IDOK);
    });
    CUOMConfirmation dialog(*m_frame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(g_formatFlags.IsBitSet(0));
    EXPECT_GT(Steps(), steps); // the unit change is a program step

    // Cancel changes nothing.
    m_script.OnDialog(CUOMConfirmation::kTemplate, [](CDialogScript& d) {
        d.Click(5021);
        d.Click(IDCANCEL);
    });
    // This dialog opens on metric, left by the first one. Clicking inch changes only its m_unit,
    // and Cancel never compares that with the program.
    CUOMConfirmation again(*m_frame);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_TRUE(g_formatFlags.IsBitSet(0));
}
