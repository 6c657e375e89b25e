// The construction dialogs through the scripted operator.
#include "geometry/construct/bisect_dlg.h"
#include "geometry/construct/fit_dialog.h"
#include "geometry/construct/gen_selector.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

namespace {

// Plays the construction dialogs from callbacks: a test registers one for a dialog ID, opens the
// dialog with DoModal, then reads the result members. Program globals are reset before and after
// each test, so nothing left by one test reaches the next.
class ConstructDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override
    {
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
        ResetProgramGlobals();
    }
    CScriptedDriver script;
};

ent_tp Line(double dx, double dy)
{
    ent_tp f;
    f.m_kind = Kind::Line;
    f.m_planeCode = '2';
    f.m_geometry.line.end[0] = dx;
    f.m_geometry.line.end[1] = dy;
    return f;
}

TEST_F(ConstructDialogsTest, BisectDialogPreselectsTheSmallerAngleAndReturnsTheChoice)
{
    const ent_tp steep = Line(1, 3);
    const ent_tp flat = Line(3, 1);
    script.OnDialog(CBisectDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Window().GetWindowText(), "Choose Bisected Line");
        EXPECT_EQ(d.Text(5021), "Line &1");
        // The first line rises at about 71.6 degrees and the second at about 18.4, so the second
        // is preselected. The click on 5021 below overrides that, which is why m_choice ends as 1.
        EXPECT_EQ(d.GetCheck(5028), 1) << "the flatter second line";
        EXPECT_EQ(d.Text(5035), "X");
        d.Click(5021);
        d.Click(IDOK);
    });
    CBisectDlg dialog(steep, flat);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_choice, 1);

    ent_tp plane;
    plane.m_kind = Kind::Plane;
    CBisectDlg mixed(steep, plane);
    EXPECT_EQ(mixed.DoModal(), IDCANCEL) << "a line and a plane cannot be shown side by side";
}

TEST_F(ConstructDialogsTest, MathFunctionSelectorExplainsAndReturnsTheFunction)
{
    script.OnDialog(CGenSelector::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(5147), "Average( Feat1, Feat2.....)");
        // Moving to another entry has to refresh the explanation at once, before OK is clicked.
        d.Select(5230, 3);
        EXPECT_EQ(d.Text(5147), "Spread( Feat1, Feat2.....)");
        d.Click(IDOK);
    });
    CGenSelector selector;
    ASSERT_EQ(selector.DoModal(), IDOK);
    EXPECT_EQ(selector.m_chosenId, static_cast<int>(cmd::kMathFunctionLast));
}

TEST_F(ConstructDialogsTest, FitDialogReturnsTheCommand)
{
    script.OnDialog(CFitDialog::IDD, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsEnabled(2207)) << "Surface cannot be chosen";
        // No click on IDOK follows: this button must itself close the dialog with IDOK and leave
        // its command in m_resultCommand.
        d.Click(2204);
    });
    CFitDialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_resultCommand, cmd::kConstructCylinder);

    script.OnDialog(CFitDialog::IDD, [](CDialogScript& d) { d.Click(2201); });
    CFitDialog returning;
    // With a feature kind set beforehand, the answer is read back through GetFeatureKind instead
    // of m_resultCommand.
    returning.SetFeatureKind(1);
    ASSERT_EQ(returning.DoModal(), IDOK);
    EXPECT_EQ(returning.GetFeatureKind(), 964) << "the results window's Convert to Line";
}

} // namespace
