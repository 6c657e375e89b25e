// The motorised head page: snapping and clamping of the angles, the home angles of each use
// of the page, one head move for a burst of changes, and what Next stores or refuses.
#include "probes/stylus_ph9_ctrl.h"

#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "probes/probes_test_host.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a profile folder of its own, so limits, steps and home angles have their coded
// defaults unless the test writes them. The context is filled by position, so its initialisers
// must keep the field order of ProbesContext, and it refers to the fakes above it: what a page
// does to the head can be read from m_motion.
class HeadPageTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("head-page")); }
    void TearDown() override { SetProfileFolder(""); }

    StylusDb m_db;
    testsupport::FakeMeasuringSession m_session;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_run;
    ScriptedProbesHost m_host;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    ProbesContext m_ctx{m_db, m_host, m_status, m_document, m_window, m_dialogs, m_session, m_motion, m_run};
};

} // namespace

TEST(SnapAngleTest, GoesToTheNearestStepAndHalfwayGoesUp)
{
    struct Case {
        const char* name;
        double angle;
        double snapped;
    };
    // The negative cases tell rounding to the nearest multiple from cutting towards zero: -4 lies
    // 3.5 above -7.5, less than the half step of 3.75, so it goes down to -7.5, while -3.75 is
    // exactly halfway and goes up to 0.
    const Case cases[] = {{"-10", -10, -7.5}, {"-4", -4, -7.5}, {"-3.75 halfway", -3.75, 0},
                          {"3", 3, 0},        {"4", 4, 7.5},    {"10", 10, 7.5},
                          {"on the grid", 45, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(SnapAngle(c.angle, 7.5), c.snapped);
    }
    EXPECT_DOUBLE_EQ(SnapAngle(3.3, 0.0), 3.3) << "no step, no snapping";
}

TEST_F(HeadPageTest, TheKeypadStopsAtTheLimits)
{
    StylusPH9Ctrl page(m_ctx);
    page.m_command = 227;
    // The head starts in the corner of the default limits, A at its maximum and B at its minimum,
    // so up and left have no room. Down and right then take one default step of 7.5 each, to 97.5
    // and -172.5, which shows that the refused steps left nothing behind.
    m_motion.headA = 105.0;
    m_motion.headB = -180.0;
    page.OnSetActive();
    page.OnUp();
    EXPECT_EQ(page.m_angleA, 105.0);
    page.OnLeft();
    EXPECT_EQ(page.m_angleB, -180.0);
    page.OnDown();
    page.OnRight();
    EXPECT_EQ(page.m_angleA, 97.5);
    EXPECT_EQ(page.m_angleB, -172.5);
    EXPECT_EQ(page.m_textA, "97.5");
}

TEST_F(HeadPageTest, HomeAnglesDependOnWhereThePageIsUsed)
{
    ASSERT_TRUE(WriteProfileDouble("SCR200", "PH9 Home A", 30.0, 8));
    ASSERT_TRUE(WriteProfileDouble("SCR200", "PH9 Home B", 90.0, 8));
    // No home B is written for MCR20, so its set-up case expects the 0 that HomeAngles passes as
    // the default.
    ASSERT_TRUE(WriteProfileDouble("MCR20", "PH9 Home A", 15.0, 8));
    struct Case {
        const char* name;
        int command;
        bool scr200Online;
        double a;
        double b;
    };
    // The set-up commands read their section even with the rack off line; only the wizard asks for
    // "Rack 0 OnLine". Without a rack, home comes from the limits: minA is 0 and minB is -180, so
    // both angles become 0.
    const Case cases[] = {{"standalone", 227, false, 0, 0},         {"SCR200 set-up", 234, false, 30, 90},
                          {"MCR20 set-up", 284, false, 15, 0},      {"wizard, rack online", 10028, true, 30, 90},
                          {"wizard, no rack", 10028, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written in every pass because the profile lasts for the whole loop: the last case would
        // otherwise still find the rack on line from the one before.
        ASSERT_TRUE(WriteProfileInt("SCR200", "Rack 0 OnLine", c.scr200Online ? 1 : 0));
        StylusPH9Ctrl page(m_ctx);
        page.m_command = c.command;
        // The head starts away from all the expected home angles, so a home key that did nothing
        // would fail every case.
        m_motion.headA = 52.5;
        m_motion.headB = 45.0;
        page.OnSetActive();
        page.OnHomeKey();
        EXPECT_EQ(page.m_angleA, c.a);
        EXPECT_EQ(page.m_angleB, c.b);
    }
}

TEST_F(HeadPageTest, ChangesSendOneHeadMoveWhenTheMoveTimerFires)
{
    StylusPH9Ctrl page(m_ctx);
    page.m_command = 227;
    page.OnSetActive();
    page.OnUp();
    page.OnUp();
    EXPECT_EQ(m_motion.headTurns, 0) << "nothing moves before the timer";
    // The test calls the timer handler itself, so it needs no waiting or message loop. Both steps
    // of 7.5 arrive in a single turn to 15.
    page.OnTimer(StylusPH9Ctrl::kMoveTimer);
    EXPECT_EQ(m_motion.headTurns, 1);
    EXPECT_EQ(m_motion.headA, 15.0);
}

TEST_F(HeadPageTest, NextStoresTheAnglesOrRefusesOnAHeadError)
{
    StylusPH9Ctrl page(m_ctx);
    page.m_command = 234;
    page.OnSetActive();
    page.OnUp();
    // The test owns this tip and deletes it below, clearing the pointer so that the last Next does
    // not meet a deleted tip.
    m_db.m_qualifyTip = new Stylus_tp(-1, Stylus_tp::kBall);

    page.m_lamps[1] = true;
    {
        // The script lives only for the refused Next, whose message it takes; the Next that
        // succeeds runs after it has gone.
        CScriptedDriver script;
        EXPECT_EQ(page.OnWizardNext(), -1);
        EXPECT_NE(script.LastMessage().find("Error condition"), std::string::npos);
    }
    page.m_lamps[1] = false;
    EXPECT_EQ(page.OnWizardNext(), 701) << "the SCR200 set-up goes on to the default geometry";
    // One step up from 0 is 7.5, and it must reach both the rack's home angle in the profile and
    // the tip being qualified.
    EXPECT_EQ(GetProfileDouble("SCR200", "PH9 Home A", 0.0), 7.5);
    EXPECT_EQ(m_db.m_qualifyTip->m_headIndexed, 1);
    EXPECT_EQ(m_db.m_qualifyTip->m_angleA, 7.5);
    delete m_db.m_qualifyTip;
    m_db.m_qualifyTip = nullptr;

    // The same page under the wizard's command goes to the capture page instead, here with no tip
    // to qualify.
    page.m_command = 10028;
    EXPECT_EQ(page.OnWizardNext(), static_cast<LRESULT>(probe_page::kCapture));
}

TEST_F(HeadPageTest, PlainKeypadDigitsTurnTheHead)
{
    CScriptedDriver script;
    StylusPH9Ctrl page(m_ctx);
    page.m_command = 227;
    m_motion.headA = 90.0;
    m_motion.headB = 0.0;
    CPropertySheet sheet("Head");
    sheet.AddPage(&page);
    // The script has to be set before DoModal, which returns only once the dialog is closed, here
    // by Cancel. The digits are typed at the OK button, not into a text field: 8 raises A from 90
    // to 97.5 and 6 turns B from 0 to 7.5.
    script.OnDialog([&](CDialogScript& d) {
        d.TypeChar(IDOK, '8');
        d.TypeChar(IDOK, '6');
        d.Click(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(page.m_angleA, 97.5);
    EXPECT_EQ(page.m_angleB, 7.5);
    EXPECT_TRUE(script.Errors().empty());
}
