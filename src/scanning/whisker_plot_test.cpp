// The Profile Evaluator: what it opens with, Perform Fit and Clear All handed to the view
// without closing, the settings kept in the profile in inches and as typed.
#include "scanning/whisker_plot.h"

#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Plot = CWhiskerPlot;

// Takes the place of the 3-D view: it keeps a copy of the settings from each fit and counts the
// clears, so a test can compare them after the dialog has closed.
class RecordingDisplay : public IWhiskerDisplay {
public:
    void RebuildProfileList(const WhiskerSettings& settings) override { fits.push_back(settings); }
    void ClearProfileList() override { ++clears; }
    std::vector<WhiskerSettings> fits;
    int clears = 0;
};

// Gives each test a profile folder of its own, since the tests check both the defaults and the
// absence of entries, which values left by another test would upset.
class CWhiskerPlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("whisker-plot"));
        ResetProfileCache();
    }
    void TearDown() override
    {
        // The folder is reset before the cache is dropped, in the same order as in SetUp.
        SetProfileFolder("");
        ResetProfileCache();
    }
    RecordingDisplay m_display;
};

} // namespace

TEST_F(CWhiskerPlotTest, OpensWithTheDefaultsAndTheOffsetOff)
{
    CScriptedDriver script;
    // The script is registered before DoModal, which does not return until a click in the script
    // closes the dialog.
    script.OnDialog(Plot::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(Plot::kWhisker), "100.0");
        EXPECT_EQ(d.Text(Plot::kPlus), "0.0020");
        EXPECT_EQ(d.Text(Plot::kMinus), "-0.0020");
        EXPECT_EQ(d.Text(Plot::kOffset), "0.0000");
        EXPECT_EQ(d.GetCheck(Plot::kManualOffset), BST_UNCHECKED);
        EXPECT_EQ(d.GetCheck(Plot::kCreateVectorPoints), BST_UNCHECKED);
        EXPECT_FALSE(d.IsEnabled(Plot::kOffset));
        d.Type(Plot::kPlus, "0.003");
        // Typing puts the focus in the edit, which is what brings up its help text.
        EXPECT_EQ(d.Text(Plot::kHelpLine), "Enter the Plus value for the profile tolerance zone.");
        d.Click(IDCANCEL);
    });
    CWhiskerPlot dialog(m_display);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(m_display.fits.empty());
    // "absent" is the fallback for a missing entry, so getting it back shows that no value was
    // written, not even the default.
    EXPECT_EQ(GetProfileString("Profile Eval", "PlusTol", "absent"), "absent") << "Cancel writes nothing";
}

TEST_F(CWhiskerPlotTest, PerformFitHandsInchesToTheViewAndStaysOpen)
{
    CScriptedDriver script;
    script.OnDialog(Plot::IDD, [](CDialogScript& d) {
        d.Click(Plot::kManualOffset);
        EXPECT_TRUE(d.IsEnabled(Plot::kOffset));
        d.Type(Plot::kOffset, "0.5");
        d.Type(Plot::kPlus, "0.05");
        d.Type(Plot::kMinus, "-0.025");
        d.Type(Plot::kWhisker, "250");
        d.Click(Plot::kPerformFit);
        EXPECT_TRUE(d.IsOpen());
        d.Click(Plot::kManualOffset); // off: the offset still goes along, with the flag cleared
        d.Type(Plot::kWhisker, "300");
        d.Click(Plot::kPerformFit);
        d.Click(Plot::kClearAll);
        d.Click(Plot::kCreateVectorPoints);
        d.Click(IDOK);
    });
    CWhiskerPlot dialog(m_display);
    // Factor and precision must be set before DoModal, because OnInitDialog formats the fields
    // with them.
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
    // The offset edit is disabled by now, but its text still parses, so the value matches the
    // first fit and only the flag differs.
    EXPECT_DOUBLE_EQ(m_display.fits[1].probeOffset, 0.5 / 25.4);
    EXPECT_FALSE(m_display.fits[1].manualOffset);
    EXPECT_EQ(m_display.clears, 1);

    struct Key {
        const char* name;
        const char* text;
    };
    // Offset is 0.5 / 25.4 to eight decimals, while the tolerances stay the typed 0.05 and -0.025.
    // "Man Probe" is 0 because the second click cleared the box.
    const Key keys[] = {{"Offset", "0.01968504"}, {"WLength", "300.0000"},  {"PlusTol", "0.05000000"},
                        {"MinusTol", "-0.02500000"}, {"Man Probe", "0"}, {"Create VP", "1"}};
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(GetProfileString("Profile Eval", k.name, "absent"), k.text);
    }

    // Opened again: the offset shown in millimetres again, the tolerances as typed.
    script.OnDialog(Plot::IDD, [](CDialogScript& d) {
        // 0.01968504 times 25.4 is 0.500000016, so rounding the kept inches does not show at three
        // decimals.
        EXPECT_EQ(d.Text(Plot::kOffset), "0.500");
        EXPECT_EQ(d.Text(Plot::kPlus), "0.050");
        EXPECT_EQ(d.Text(Plot::kWhisker), "300.0");
        EXPECT_EQ(d.GetCheck(Plot::kCreateVectorPoints), BST_CHECKED);
        // The kept "Man Probe" of 0 disables the edit although it holds a value.
        EXPECT_FALSE(d.IsEnabled(Plot::kOffset));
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
    script.OnDialog(Plot::IDD, [](CDialogScript& d) {
        // The whisker and plus fields still hold readable defaults and are checked first, so minus
        // is the field refused.
        d.Type(Plot::kMinus, "minus");
        d.Click(Plot::kPerformFit);
        // The refused field holds the focus after the message has been answered.
        EXPECT_EQ(d.FocusId(), Plot::kMinus);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);
    });
    CWhiskerPlot dialog(m_display);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(m_display.fits.empty());
    EXPECT_EQ(script.LastMessage(), "Enter the minus tolerance as a number.");
    // OK returned before its first write, so even the valid fields were not kept.
    EXPECT_EQ(GetProfileString("Profile Eval", "MinusTol", "absent"), "absent");
}

// OK keeps the window's place, and the evaluator opens there again; Cancel keeps none.
TEST_F(CWhiskerPlotTest, OpensWhereOkLeftIt)
{
    CScriptedDriver script;
    CRect shown;
    // Opens the dialog once and returns the rectangle it had on opening, taken before the move.
    // Each result therefore tells what an earlier round kept, not where this round left the
    // window.
    auto open = [&](UINT button, const std::function<void(CWnd&)>& move) {
        script.OnDialog(Plot::IDD, [&, button, move](CDialogScript& d) {
            d.Window().GetWindowRect(&shown);
            if (move)
                move(d.Window());
            d.Click(button);
        });
        CWhiskerPlot dialog(m_display);
        EXPECT_EQ(dialog.DoModal(), static_cast<int>(button));
        EXPECT_TRUE(script.Errors().empty());
        return shown;
    };
    const CRect centred = open(IDCANCEL, nullptr);
    // An empty rectangle would make the comparisons below meaningless.
    ASSERT_FALSE(centred.IsRectEmpty());
    // Both places keep the window's size and differ from the centred one and from each other, so a
    // match can only come from the intended round.
    const CRect moved(centred.left - 53, centred.top + 17, centred.right - 53, centred.bottom + 17);
    const CRect elsewhere(moved.left + 100, moved.top, moved.right + 100, moved.bottom);
    (void)open(IDCANCEL, [&](CWnd& w) { w.MoveWindow(moved); });
    EXPECT_EQ(GetProfileString("Settings", "WhiskerPos", "absent"), "absent") << "Cancel keeps no place";
    // Still opens centred, as the Cancel before kept nothing; this OK then keeps the moved place.
    EXPECT_EQ(open(IDOK, [&](CWnd& w) { w.MoveWindow(moved); }), centred);
    // Opens at the place OK kept, then moves away and cancels, which the last round shows to have
    // no effect.
    EXPECT_EQ(open(IDCANCEL, [&](CWnd& w) { w.MoveWindow(elsewhere); }), moved);
    EXPECT_EQ(open(IDCANCEL, nullptr), moved) << "only OK moves the kept place";
}
