// The Selvane and Cindral set-ups reached by their commands: the spacing and point limit
// they give the probe's collecting, the disabled probe, the settings they keep.
#include "machine/measure/manual_scan_setups.h"

#include "machine/measure/measure_test_support.h"
#include "model/command_ids.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/settings_globals.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

using namespace computetest;

namespace {

// Opens the dialogs through the measure commands, as the menu would, with m_script playing the
// operator. Each script is queued before the command that opens its dialog, because the command
// returns only after the dialog has closed.
class ManualScanSetupsTest : public MachineComputeTest {
protected:
    // The base set-up runs first, so that the settings below stand. The fresh profile folder makes
    // the dialogs open with their built-in defaults, and a precision of 4 fixes the expected
    // texts, such as "0.0100".
    void SetUp() override
    {
        MachineComputeTest::SetUp();
        SetProfileFolder(testsupport::MakeTempDir("manual-scans"));
        g_globalData.Display().SetPrecision(4);
    }
    // A script left unused means that an expected dialog or message never appeared, so leftovers
    // fail the test. The metric flag is global and is cleared for the tests that follow.
    void TearDown() override
    {
        EXPECT_TRUE(m_script.Errors().empty());
        EXPECT_EQ(m_script.Remaining(), 0u);
        g_formatFlags.ClearFormat(formatbit::kMetric);
        SetProfileFolder("");
        MachineComputeTest::TearDown();
    }

    CScriptedDriver m_script;
};

} // namespace

TEST_F(ManualScanSetupsTest, SelvaneContinuousScanTracesAtAThousandthWithTheDistanceDisabled)
{
    // Starts from a count other than 0, so the 0 expected below proves that OK reset it.
    m_link.Session().SetRequiredHits(5);
    m_script.OnDialog(CSelvane::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CSelvane::kDistance), "0.0100");
        EXPECT_EQ(d.GetCheck(CSelvane::kOotOnly), 1);
        EXPECT_TRUE(d.IsEnabled(CSelvane::kDistance));
        // The typed 0.05 is stored in the profile although the scan uses the continuous spacing of
        // 0.001: switching to continuous does not lose the distance.
        d.Type(CSelvane::kDistance, "0.05");
        d.Click(CSelvane::kContinuous);
        EXPECT_FALSE(d.IsEnabled(CSelvane::kDistance));
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_measure.OnMeasureCommand(cmd::kSelvane));
    EXPECT_EQ(m_link.Session().Command(), 193);
    EXPECT_EQ(m_link.Session().RequiredHits(), 0);
    EXPECT_EQ(m_link.HitsToGo(), 0);
    EXPECT_TRUE(m_link.ProbeDisabled());
    EXPECT_DOUBLE_EQ(m_link.TracingSpacing(), CSelvane::kContinuousSpacing);
    EXPECT_EQ(GetProfileInt("Selvane", "Cont", 0), 1);
    EXPECT_NEAR(GetProfileDouble("Selvane", "Dist", 0.0), 0.05, 1e-9);
}

// One typed distance is followed both ways: 0.5 mm is traced and stored as about 0.019685 inch,
// and the second opening turns that back into "0.5000".
TEST_F(ManualScanSetupsTest, SelvaneMetricDistanceIsKeptInInchesAndShownAgainInMillimetres)
{
    g_formatFlags.SetFormat(formatbit::kMetric);
    m_script.OnDialog(CSelvane::IDD, [](CDialogScript& d) {
        d.Type(CSelvane::kDistance, "0.5");
        d.Click(IDOK);
    });
    EXPECT_TRUE(m_measure.OnMeasureCommand(cmd::kSelvane));
    EXPECT_NEAR(m_link.TracingSpacing(), 0.5 / 25.4, 1e-12);
    // The profile text has eight decimals, so the stored value can be off by up to 5e-9; the
    // spacing given to the link is not rounded and is held to 1e-12.
    EXPECT_NEAR(GetProfileDouble("Selvane", "Dist", 0.0), 0.5 / 25.4, 1e-8);

    // Cancel keeps what was shown, and changes nothing on the machine.
    m_link.SetProbeDisabled(false);
    // The first OK left the probe disabled and the gauge's command set. Both are put back so that
    // a change made by Cancel would be seen.
    m_link.Session().SetCommand(0);
    m_script.OnDialog(CSelvane::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CSelvane::kDistance), "0.5000");
        d.Click(IDCANCEL);
    });
    EXPECT_TRUE(m_measure.OnMeasureCommand(cmd::kSelvane));
    EXPECT_FALSE(m_link.ProbeDisabled());
    EXPECT_EQ(m_link.Session().Command(), 0);
    EXPECT_NEAR(GetProfileDouble("Selvane", "Dist", 0.0), 0.5 / 25.4, 1e-8);
}

// A distance of 0 is raised to 0.01 and a count of 1 to 3. The count of 40000 passes unchanged
// although the dialog's label ends the range at 32767. The same values must reach both the link
// and the profile.
TEST_F(ManualScanSetupsTest, CindralTakesItsLeastSpacingAndPointLimit)
{
    struct Case {
        const char* name;
        const char* distance;
        const char* count;
        double spacing;
        int limit;
    };
    const Case cases[] = {
        {"as typed", "0.5", "100", 0.5, 100},
        {"zero distance and one point", "0", "1", 0.01, 3},
        {"no upper limit", "0.25", "40000", 0.25, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the probe disabled, so it is enabled again for each case to show
        // its own effect.
        m_link.SetProbeDisabled(false);
        m_script.OnDialog(CCindral::IDD, [&](CDialogScript& d) {
            d.Type(CCindral::kDistance, c.distance);
            d.Type(CCindral::kCount, c.count);
            d.Click(IDOK);
        });
        EXPECT_TRUE(m_measure.OnMeasureCommand(cmd::kCindral));
        EXPECT_DOUBLE_EQ(m_link.TracingSpacing(), c.spacing);
        EXPECT_EQ(m_link.RefPointState(), c.limit);
        EXPECT_TRUE(m_link.ProbeDisabled());
        EXPECT_NEAR(GetProfileDouble("Cindral", "Radial", 0.0), c.spacing, 1e-9);
        EXPECT_EQ(GetProfileInt("Cindral", "Count", 0), c.limit);
        // Without a window the tracing starts at once.
        EXPECT_EQ(m_link.Session().Command(), 711);
    }
}

// Only the distance is bad here; the count keeps its valid default of 50. One bad field is enough
// to hold the dialog open, and it then has to be left by Cancel.
TEST_F(ManualScanSetupsTest, CindralRefusesTextThatIsNoNumber)
{
    // The spacing of 0.3 is neither the default nor typed later, so finding it afterwards shows
    // that BeginTracing was not called again.
    m_link.BeginTracing(0.3); // a trace set up before, its probe on again
    m_link.SetProbeDisabled(false);
    m_script.OnDialog(CCindral::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(d.Text(CCindral::kDistance), "0.2500");
        EXPECT_EQ(d.Text(CCindral::kCount), "50");
        d.Type(CCindral::kDistance, "abc");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);
    });
    // Queued before the command starts, since the message appears while the dialog's script is
    // still running.
    m_script.AnswerMessageBox(IDOK);
    EXPECT_TRUE(m_measure.OnMeasureCommand(cmd::kCindral));
    EXPECT_DOUBLE_EQ(m_link.TracingSpacing(), 0.3);
    EXPECT_FALSE(m_link.ProbeDisabled());
    // The dialog showed 50 from its own default; reading with a default of 0 tells a missing entry
    // from a stored one.
    EXPECT_EQ(GetProfileInt("Cindral", "Count", 0), 0) << "nothing written";
}

// The menu shows both set-ups enabled: the command map asks the measure commands' state
// for each id it routes to them.
TEST_F(ManualScanSetupsTest, BothSetUpsAreEnabledInTheMeasureMenu)
{
    for (unsigned id : {cmd::kSelvane, cmd::kCindral}) {
        SCOPED_TRACE(id);
        // Starts as false, so the command state has to set it for the check to pass.
        bool enabled = false;
        EXPECT_TRUE(m_measure.GetMeasureCommandState(id, enabled)) << "the state has an answer";
        EXPECT_TRUE(enabled);
    }
}
