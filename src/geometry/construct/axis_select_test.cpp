// The axis dialogs, run offscreen through the scripted driver.
#include "geometry/construct/axis_select.h"

#include "geometry/construct/axis_dialog_template.h"
#include "geometry/construct/pierce_axis_dlg.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

// The checks inside the script run while DoModal is active, and the checks after it see what the
// closed dialog left behind.
TEST(CAxisSelectTest, ReturnsTheCodeOfThePressedAxis)
{
    CScriptedDriver script;
    CAxisSelect dialog;
    dialog.m_captionX = "X";
    dialog.m_captionY = "Y";
    dialog.m_captionZ = "Z";
    dialog.m_prompt = "Select the axis to pivot around.";
    // The script must be in place before DoModal, which returns only once something has ended the
    // dialog; here that is the click on Y.
    script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) {
        EXPECT_EQ(d.Window().GetWindowText(), "Select Axis");
        EXPECT_EQ(d.Text(kAxisButtonY), "Y");
        EXPECT_EQ(d.Text(kAxisPrompt), "Select the axis to pivot around.");
        d.Click(kAxisButtonY);
    });
    // Choose hands the same code to the result member and to EndDialog, so both must read '9'.
    EXPECT_EQ(dialog.DoModal(), '9');
    EXPECT_EQ(dialog.m_resultCode, '9');
    EXPECT_TRUE(script.Errors().empty());
}

TEST(CAxisSelectTest, EnterChoosesNoAxisAndEscapeCancels)
{
    CScriptedDriver script;
    CAxisSelect dialog;
    script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) { d.PressKey(VK_RETURN); });
    EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDOK));
    // The code 0 tells Enter from an axis choice; the return value is IDOK, not an axis code.
    EXPECT_EQ(dialog.m_resultCode, 0);
    // A second dialog object gives the Escape case a fresh start, independent of the state Enter
    // left in the first.
    CAxisSelect again;
    script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    EXPECT_EQ(again.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_TRUE(script.Errors().empty());
}

// The captions contain formatted values, so the display precision is fixed at three decimals and
// the globals are reset around each test.
class CPierceAxisDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        g_globalData.Display().SetPrecision(3);
    }
    void TearDown() override { ResetProgramGlobals(); }
};

TEST_F(CPierceAxisDlgTest, LineParallelToXOffersXAndY)
{
    CScriptedDriver script;
    CPierceAxisDlg dialog;
    const double point[3] = {0.0, 1.5, 0.0};
    const double parallel[3] = {1.0, 0.0, 0.0};
    // Labels are set before the dialog has a window; the script then checks that they reach the
    // real buttons.
    dialog.LabelAxisButtons(point, parallel, true, '2');
    dialog.m_prompt = "Select which axis pierce point to report.";
    script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(kAxisButtonX), "&X = ( Parallel )");
        EXPECT_EQ(d.Text(kAxisButtonY), "&Y = 1.500");
        EXPECT_EQ(d.Text(kAxisButtonZ), "&Z = n/a");
        // X is parallel and still enabled, whereas Z, the normal of plane '2', is disabled: the
        // two remarks differ in their effect on the button.
        EXPECT_TRUE(d.IsEnabled(kAxisButtonX));
        EXPECT_FALSE(d.IsEnabled(kAxisButtonZ));
        EXPECT_EQ(d.Text(kAxisPrompt), "Select which axis pierce point to report.");
        d.Click(kAxisButtonY);
    });
    // The pierce-axis dialog returns the same axis codes as CAxisSelect, '9' for Y.
    EXPECT_EQ(dialog.DoModal(), '9');
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(CPierceAxisDlgTest, EnterReportsNoAxis)
{
    CScriptedDriver script;
    CPierceAxisDlg dialog;
    const double point[3] = {1, 2, 3};
    const double parallel[3] = {0, 0, 0};
    // Plane code 0 names none of the three planes, and the false argument leaves out the values,
    // so this case is about the Enter key alone.
    dialog.LabelAxisButtons(point, parallel, false, 0);
    script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) { d.PressKey(VK_RETURN); });
    EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDOK));
}

TEST_F(CPierceAxisDlgTest, PlaneAtZFiveOnlyOffersZ)
{
    CScriptedDriver script;
    CPierceAxisDlg dialog;
    const double intercepts[3] = {5e7, 5e7, 5.0};
    // X and Y are flagged as over the limit, which leaves Z as the one enabled button. The prompt
    // is passed in the same call here, not set as a member.
    const double limits[3] = {1, 1, 0};
    dialog.EnableAxisButtons(intercepts, limits, "Select which axis pierce point to report.", true);
    script.OnDialog(kAxisDialogTemplate, [](CDialogScript& d) {
        EXPECT_FALSE(d.IsEnabled(kAxisButtonX));
        EXPECT_FALSE(d.IsEnabled(kAxisButtonY));
        EXPECT_TRUE(d.IsEnabled(kAxisButtonZ));
        EXPECT_EQ(d.Text(kAxisButtonX), "&X = EXCEEDS LIMIT");
        // Ends the dialog without choosing, since this test is about button states; DoModal must
        // then report IDCANCEL.
        d.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_TRUE(script.Errors().empty());
}
