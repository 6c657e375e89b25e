// The laser scanner's qualification page in the stylus manager: shown with the program's
// laser settings, Next takes them and sends the qualification exposure and the line mode
// before the capture page, a bad exposure keeps the page, Back returns to the qualify page.
#include "probes/laser_qualify_page.h"

#include "model/global_data.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "platform/profile.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "probes/probes_manager.h"
#include "probes/probes_test_host.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

constexpr int kLaserEntry = 7;

// Gives 0, which is no page's id, when the window is not a property sheet or has no active page,
// so a comparison fails cleanly instead of following a null pointer.
UINT ActivePage(CDialogScript& d)
{
    auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
    return sheet && sheet->GetActivePage() ? sheet->GetActivePage()->m_nIDTemplate : 0;
}

class LaserQualifyPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("laser-page"));
        // The laser settings are global and outlive a test, so each one starts from known values.
        // Sensor 1 is neither the fallback of the page nor a choice made in the cases, and
        // 0.008333 has more decimals than the page shows.
        g_globalData.Laser().ChooseScanner(1, 240);
        g_globalData.Laser().SetExposure(0.008333);
    }
    void TearDown() override { SetProfileFolder(""); }
    /// From the select page to the laser page with the laser type chosen.
    static void ToLaserPage(CDialogScript& d)
    {
        // The first Next leads to the qualify page, where the probe type is chosen from the list;
        // with the laser type chosen, the second Next leads to the laser page. A test that calls
        // this must therefore be on the select page.
        d.Click(ID_WIZNEXT);
        d.Select(5557, kLaserEntry);
        d.Click(ID_WIZNEXT);
    }

    StylusDb m_db;
    testsupport::FakeMeasuringSession m_session;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_run;
    ScriptedProbesHost m_host;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    ProbesManager m_manager{m_db, m_host, m_status, m_document, m_window, m_dialogs, m_session, m_motion, m_run};
    CScriptedDriver m_script;
};

} // namespace

TEST_F(LaserQualifyPageTest, ShowsTheSettingsAndNextSendsTheQualificationExposureAndLineMode)
{
    struct Case {
        const char* name;
        UINT density;
        UINT sensor;
        const char* exposure;
        int wantDensity;
        int wantSensor;
        int lineMode;
    };
    const Case cases[] = {
        {"480 points, sensor 0", LDI::k480, LDI::kSensor0, "0.0050", 480, 0, 3},
        {"240 points, auto-select", LDI::k240, LDI::kAutoSelect, "0.0120", 240, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the recorded calls and the global settings carry over from the case before, which
        // would spoil the exact list of calls and the values expected on the page.
        m_host.laserCalls.clear();
        g_globalData.Laser().ChooseScanner(1, 240);
        g_globalData.Laser().SetExposure(0.008333);
        std::string shownExposure;
        int shown240 = -1, shownSensor1 = -1;
        // The script runs inside RunProbeManager, so it has to be set first. It copies what the
        // page shows into locals, because the controls can no longer be read once the manager has
        // returned.
        m_script.OnDialog([&](CDialogScript& d) {
            ToLaserPage(d);
            // A failed ASSERT leaves only this lambda, not the test, so the checks after
            // RunProbeManager still run.
            ASSERT_EQ(ActivePage(d), 828u);
            shown240 = d.GetCheck(LDI::k240);
            shownSensor1 = d.GetCheck(LDI::kSensor1);
            shownExposure = d.Text(LDI::kExposure);
            d.Click(c.density);
            d.Click(c.sensor);
            d.Type(LDI::kExposure, c.exposure);
            d.Click(ID_WIZNEXT);
            EXPECT_EQ(ActivePage(d), 485u) << "on to the capture page";
            d.Click(IDCANCEL);
        });
        m_manager.RunProbeManager(ProbesManager::kStylusManager);
        EXPECT_TRUE(m_script.Errors().empty()) << (m_script.Errors().empty() ? "" : m_script.Errors()[0]);
        EXPECT_EQ(shown240, 1);
        EXPECT_EQ(shownSensor1, 1);
        // Four decimals of the stored 0.008333.
        EXPECT_EQ(shownExposure, "0.0083");
        EXPECT_EQ(g_globalData.Laser().Density(), c.wantDensity);
        EXPECT_EQ(g_globalData.Laser().Sensor(), c.wantSensor);
        // The settings hold the typed value, although the scanner was sent the fixed 5000.
        EXPECT_DOUBLE_EQ(g_globalData.Laser().Exposure(), std::stod(c.exposure));
        using Call = ScriptedProbesHost::LaserCall;
        // Comparing the whole list checks the order and that nothing else was sent: parameters 8
        // and 9 get the qualification exposure, then 32 the line mode, each for all sensors (-1).
        EXPECT_EQ(m_host.laserCalls, (std::vector<Call>{{8, -1, 5000}, {9, -1, 5000}, {32, -1, c.lineMode}}));
        // Stops here if no measurement was started, as back() on an empty container is undefined.
        ASSERT_FALSE(m_session.started.empty());
        EXPECT_EQ(m_session.started.back(), 543u) << "the capture page measures the sphere with the laser";
    }
}

TEST_F(LaserQualifyPageTest, AnExposureOutOfRangeKeepsThePageAndChangesNothing)
{
    // 0.02 lies above the upper bound of 0.0166, 0 below the lower one of 0.000001, and "abc" is
    // not a number; all must end in the same refusal.
    for (const char* exposure : {"0.02", "0", "abc", ""}) {
        SCOPED_TRACE(exposure);
        m_host.laserCalls.clear();
        std::string status;
        m_script.OnDialog([&](CDialogScript& d) {
            ToLaserPage(d);
            // A valid change made next to the bad exposure: finding 240 afterwards proves that
            // Next saves no part of the page when it refuses.
            d.Click(LDI::k480);
            d.Type(LDI::kExposure, exposure);
            d.Click(ID_WIZNEXT);
            EXPECT_EQ(ActivePage(d), 828u);
            // Read before Back, while the laser page is still the active one.
            status = d.Text(LDI::kStatus);
            // Back does not check the exposure, so the operator can leave the page with the bad
            // text still in it.
            d.Click(ID_WIZBACK);
            EXPECT_EQ(ActivePage(d), 4048u);
            d.Click(IDCANCEL);
        });
        m_manager.RunProbeManager(ProbesManager::kStylusManager);
        EXPECT_TRUE(m_script.Errors().empty()) << (m_script.Errors().empty() ? "" : m_script.Errors()[0]);
        EXPECT_NE(status.find("out of range"), std::string::npos);
        // These are the values from SetUp. The loop does not set them again, so a change let
        // through by one exposure would also show in the passes after it.
        EXPECT_EQ(g_globalData.Laser().Density(), 240);
        EXPECT_DOUBLE_EQ(g_globalData.Laser().Exposure(), 0.008333);
        EXPECT_TRUE(m_host.laserCalls.empty());
    }
}
