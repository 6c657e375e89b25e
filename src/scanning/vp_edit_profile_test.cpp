// The vector point profile dialog on its own: values shown in the feature's units, the
// nominal edits offered for one point only, and OK refusing empty fields.
#include "scanning/vp_edit_profile.h"

#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

namespace {

using EditDlg = CVPEditProfile;

TEST(CVPEditProfileTest, ShowsTheBandInTheFeaturesUnitsAndReturnsDisplayUnits)
{
    CScriptedDriver script;
    script.OnDialog(EditDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(EditDlg::kPlus), "0.05080"); // 0.002 inch in millimetres
        EXPECT_EQ(d.Text(EditDlg::kMinus), "-0.05080");
        EXPECT_EQ(d.Text(EditDlg::kNominal[1]), "50.80000");
        d.Type(EditDlg::kNominal[2], "");
        d.Click(IDOK); // one point: every nominal is needed
        EXPECT_TRUE(d.IsOpen());
        d.Type(EditDlg::kNominal[2], "12.5");
        d.Click(IDOK);
    });
    CVPEditProfile dialog;
    dialog.m_unitFactor = 25.4;
    dialog.m_plus = 0.002;
    dialog.m_minus = -0.002;
    dialog.m_nominal = {1.0, 2.0, 3.0};
    dialog.m_selectionCount = 1;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dialog.m_plus, 0.0508);
    EXPECT_DOUBLE_EQ(dialog.m_nominal[0], 25.4);
    EXPECT_DOUBLE_EQ(dialog.m_nominal[2], 12.5);
    EXPECT_TRUE(script.Errors().empty());
}

TEST(CVPEditProfileTest, SeveralPointsLeaveTheNominalsEmptyAndDisabled)
{
    CScriptedDriver script;
    script.OnDialog(EditDlg::IDD, [](CDialogScript& d) {
        for (UINT id : EditDlg::kNominal) {
            EXPECT_FALSE(d.IsEnabled(id));
            EXPECT_EQ(d.Text(id), "");
        }
        d.Click(IDOK); // empty nominals do not matter here
    });
    CVPEditProfile dialog;
    dialog.m_selectionCount = 3;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
}

} // namespace
