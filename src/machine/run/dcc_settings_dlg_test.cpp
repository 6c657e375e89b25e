/*
 * Drives the DCC settings dialog through a scripted driver and checks what reaches the globals,
 * the profile and the taught path. Two tests go through RunDccSettings without a controller and so
 * follow a value from the typed text to its stored form. The other two work on the dialog object
 * itself, which lets them choose the interface type. The fixture puts the shared motion settings
 * into a known state before each test.
 */
#include "machine/run/dcc_settings_dlg.h"

#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// The motion settings live in a global that outlives a test, so the constructor sets these five
// anew; otherwise a traverse speed stored by one test would be the starting value of the next.
class CDccSettingsDlgTest : public ::testing::Test {
protected:
    CDccSettingsDlgTest()
    {
        SetProfileFolder(testsupport::MakeTempDir("dcc-settings"));
        g_globalData.Motion().SetTraverseSpeed(10.0);
        g_globalData.Motion().SetProbingSpeed(0.2);
        g_globalData.Motion().SetOverTravel(0.1);
        g_globalData.Motion().SetStandOff(0.2);
        g_globalData.Motion().SetBlending(false);
    }
    ~CDccSettingsDlgTest() override
    {
        m_store.DiscardTaughtPath();
        SetProfileFolder("");
    }
    CScriptedDriver m_script;
    FeatureStore m_store;
};

} // namespace

TEST_F(CDccSettingsDlgTest, MetricDisplayShowsAndTakesMillimetres)
{
    g_formatFlags.SetFormat(formatbit::kMetric);
    // The script has to be registered first, because RunDccSettings returns only after the dialog
    // has closed.
    m_script.OnDialog(CDccSettingsDlg::IDD, [](CDialogScript& d) {
        // The global holds 10 in/s, shown as 10 * 25.4 = 254 mm/s; the typed 127 goes back as 127
        // / 25.4 = 5 in/s.
        EXPECT_EQ(d.Text(CDccSettingsDlg::kTraverseSpeed), "254");
        d.Type(CDccSettingsDlg::kTraverseSpeed, "127");
        d.Click(IDOK);
    });
    ASSERT_TRUE(RunDccSettings(nullptr, nullptr, m_store));
    EXPECT_DOUBLE_EQ(g_globalData.Motion().TraverseSpeed(), 5.0);
    EXPECT_DOUBLE_EQ(GetProfileDouble("DCC Settings", "Traverse Speed", 0.0), 5.0);
    // The path being taught carries the new values from here on.
    ASSERT_NE(m_store.FindTaughtPath(), nullptr);
    const auto* attributes = dynamic_cast<const CPmacAttrib*>(m_store.FindTaughtPath()->GetAt(0));
    ASSERT_NE(attributes, nullptr);
    EXPECT_DOUBLE_EQ(attributes->m_traverseSpeed, 5.0);
}

TEST_F(CDccSettingsDlgTest, ResetDefaultsChangesOnlyTheDialogUntilOk)
{
    g_globalData.Motion().SetTraverseSpeed(3.0);
    g_globalData.Motion().SetStandOff(0.5);
    struct Case {
        const char* name;
        UINT button;
        double traverse;
        double standOff;
    };
    // Cancel has to come first: it leaves 3.0 and 0.5 in the globals for the second case, whereas
    // OK overwrites them and the "not before OK" check would then fail.
    const Case cases[] = {{"Cancel keeps the settings", IDCANCEL, 3.0, 0.5}, {"OK takes the defaults", IDOK, 10.0, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_script.OnDialog(CDccSettingsDlg::IDD, [&c](CDialogScript& d) {
            d.Click(CDccSettingsDlg::kResetDefaults);
            EXPECT_EQ(d.Text(CDccSettingsDlg::kTraverseSpeed), "10");
            EXPECT_DOUBLE_EQ(g_globalData.Motion().TraverseSpeed(), 3.0) << "not before OK";
            d.Click(c.button);
        });
        EXPECT_EQ(RunDccSettings(nullptr, nullptr, m_store), c.button == IDOK);
        EXPECT_DOUBLE_EQ(g_globalData.Motion().TraverseSpeed(), c.traverse);
        EXPECT_DOUBLE_EQ(g_globalData.Motion().StandOff(), c.standOff);
    }
}

TEST_F(CDccSettingsDlgTest, TwoBackOffPressesReturnToTheStartingValue)
{
    CDccSettingsDlg dialog;
    dialog.m_interfaceType = 10;
    // A factor of 1.0 keeps the members in inches, so they compare directly with kFineBackOff and
    // with the profile value.
    dialog.LoadFromGlobals(1.0);
    const double start = dialog.m_backOff;
    dialog.OnBackOff();
    EXPECT_DOUBLE_EQ(dialog.m_backOff, CDccSettingsDlg::kFineBackOff);
    EXPECT_DOUBLE_EQ(GetProfileDouble("DCC Settings", "Nor Back Off", 0.0), start);
    dialog.OnBackOff();
    EXPECT_DOUBLE_EQ(dialog.m_backOff, start);
}

TEST_F(CDccSettingsDlgTest, TheBackOffRowShowsWholeOrNotAtAll)
{
    // On the simulator the label "Joystick Back Off Dist." showed with no field beside it.
    struct Case { const char* name; int interfaceType; bool shown; };
    const Case cases[] = {{"simulated machine", 0, false}, {"controller with back-off", 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDccSettingsDlg dialog;
        dialog.m_interfaceType = c.interfaceType;
        dialog.LoadFromGlobals(1.0);
        m_script.OnDialog(CDccSettingsDlg::IDD, [&](CDialogScript& d) {
            for (UINT id : {CDccSettingsDlg::kBackOffLabel, CDccSettingsDlg::kBackOff, CDccSettingsDlg::kBackOffButton})
                EXPECT_EQ(d.IsVisible(id), c.shown) << id;
            EXPECT_EQ(d.Text(CDccSettingsDlg::kBackOffLabel), "Joystick Back Off Dist. :");
            d.Click(IDCANCEL);
        });
        // DoModal is called directly, not through RunDccSettings, so that the interface type set
        // above is the one the dialog opens with.
        dialog.DoModal();
    }
}
