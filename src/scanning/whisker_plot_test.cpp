// The Profile Evaluator: what it opens with, Perform Fit and Clear All handed to the view
// without closing, the settings kept in the profile in inches and as typed.
#include "scanning/whisker_plot.h"

#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using D = CWhiskerPlot;

class RecordingDisplay : public IWhiskerDisplay {
public:
    void RebuildProfileList(const WhiskerSettings& settings) override { fits.push_back(settings); }
    void ClearProfileList() override { ++clears; }
    std::vector<WhiskerSettings> fits;
    int clears = 0;
};

class CWhiskerPlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("whisker-plot"));
        ResetProfileCache();
    }
    void TearDown() override
    {
        SetProfileFolder("");
        ResetProfileCache();
    }
    RecordingDisplay m_display;
};

} // namespace

TEST_F(CWhiskerPlotTest, OpensWithTheDefaultsAndTheOffsetOff)
{
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kWhisker), "100.0");
        EXPECT_EQ(d.Text(D::kPlus), "0.0020");
        EXPECT_EQ(d.Text(D::kMinus), "-0.0020");
        EXPECT_EQ(d.Text(D::kOffset), "0.0000");
        EXPECT_EQ(d.GetCheck(D::kManualOffset), BST_UNCHECKED);
        EXPECT_EQ(d.GetCheck(D::kCreateVectorPoints), BST_UNCHECKED);
        EXPECT_FALSE(d.IsEnabled(D::kOffset));
        d.Type(D::kPlus, "0.003");
        EXPECT_EQ(d.Text(D::kHelpLine), "Enter the Plus value for the profile tolerance zone.");
        d.Click(IDCANCEL);
    });
    CWhiskerPlot dialog(m_display);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(m_display.fits.empty());
    EXPECT_EQ(GetProfileString("Profile Eval", "PlusTol", "absent"), "absent") << "Cancel writes nothing";
}

TEST_F(CWhiskerPlotTest, PerformFitHandsInchesToTheViewAndStaysOpen)
{
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Click(D::kManualOffset);
        EXPECT_TRUE(d.IsEnabled(D::kOffset));
        d.Type(D::kOffset, "0.5");
        d.Type(D::kPlus, "0.05");
        d.Type(D::kMinus, "-0.025");
        d.Type(D::kWhisker, "250");
        d.Click(D::kPerformFit);
        EXPECT_TRUE(d.IsOpen());
        d.Click(D::kManualOffset); // off: the offset still goes along, with the flag cleared
        d.Type(D::kWhisker, "300");
        d.Click(D::kPerformFit);
        d.Click(D::kClearAll);
        d.Click(D::kCreateVectorPoints);
        d.Click(IDOK);
    });
    CWhiskerPlot dialog(m_display);
    dialog.unitFactor = 25.4;
    dialog.precision = 3;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_EQ(m_display.fits.size(), 2u);
    const WhiskerSettings& first = m_display.fits[0];
    EXPECT_DOUBLE_EQ(first.whiskerLength, 250.0);
    EXPECT_DOUBLE_EQ(first.plusTolerance, 0.05 / 25.4);
    EXPECT_DOUBLE_EQ(first.minusTolerance, -0.025 / 25.4);
    EXPECT_DOUBLE_EQ(first.probeOffset, 0.5 / 25.4);
    EXPECT_TRUE(first.manualOffset);
    EXPECT_DOUBLE_EQ(m_display.fits[1].whiskerLength, 300.0);
    EXPECT_DOUBLE_EQ(m_display.fits[1].probeOffset, 0.5 / 25.4);
    EXPECT_FALSE(m_display.fits[1].manualOffset);
    EXPECT_EQ(m_display.clears, 1);

    struct Key {
        const char* name;
        const char* text;
    };
    const Key keys[] = {{"Offset", "0.01968504"}, {"WLength", "300.0000"},  {"PlusTol", "0.05000000"},
                        {"MinusTol", "-0.02500000"}, {"Man Probe", "0"}, {"Create VP", "1"}};
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(GetProfileString("Profile Eval", k.name, "absent"), k.text);
    }

    // Opened again: the offset shown in millimetres again, the tolerances as typed.
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(D::kOffset), "0.500");
        EXPECT_EQ(d.Text(D::kPlus), "0.050");
        EXPECT_EQ(d.Text(D::kWhisker), "300.0");
        EXPECT_EQ(d.GetCheck(D::kCreateVectorPoints), BST_CHECKED);
        EXPECT_FALSE(d.IsEnabled(D::kOffset));
        d.Click(IDCANCEL);
    });
    CWhiskerPlot again(m_display);
    again.unitFactor = 25.4;
    again.precision = 3;
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(CWhiskerPlotTest, AFieldThatIsNoNumberIsRefused)
{
    CScriptedDriver script;
    script.OnDialog(D::IDD, [](CDialogScript& d) {
        d.Type(D::kMinus, "minus");
        d.Click(D::kPerformFit);
        EXPECT_EQ(d.FocusId(), D::kMinus);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);
    });
    CWhiskerPlot dialog(m_display);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(m_display.fits.empty());
    EXPECT_EQ(script.LastMessage(), "Enter the minus tolerance as a number.");
    EXPECT_EQ(GetProfileString("Profile Eval", "MinusTol", "absent"), "absent");
}
