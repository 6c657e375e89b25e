// The rack set-up page through its steps: the staging point from the IP key, each
// measurement's hits from the measuring session, and the frame stored at the end.
#include "probes/stylus_scr200_setup.h"

#include "machine/rack/rack_settings.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/view_tp.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "probes/probes_test_host.h"
#include "probes/stylus_db_ops.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// The seat of bay 1 in machine coordinates, which is the origin the finished frame must have. The
// surface points in the tests are given relative to it.
const Vec3 kOrigin{5.0, 20.0, 3.0};
// These two repeat the SCR200 offsets in ComputeRackSetup and must change with them, or the
// expected origin moves.
constexpr double kFront = 1.35826771654;
constexpr double kUnder = 0.551881102362;

// Runs the real page against a simulated measuring session. Touch plays the operator: it turns
// surface points of an imagined rack into the ball centres a machine would report.
class RackSetupPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("rack-setup-page"));
        g_optionFlags.SetOption(optionbit::kFirstRackType);
    }
    void TearDown() override { SetProfileFolder(""); }

    // The ball's centre touching a surface point of the rack (frame = machine axes here)
    // when probing along the direction code.
    void Touch(std::initializer_list<Vec3> surface, char code)
    {
        // Takes the radius of whichever tip is current, so it may be called only after the page
        // has made its set-up stylus active.
        const double r = m_db.GetCurrentTip()->m_diameter / 2.0;
        Vec3 d;
        switch (code) {
        case '9': d = {0, 1, 0}; break;
        case '8': d = {0, 0, 1}; break;
        case '4': d = {-1, 0, 0}; break;
        // Covers '6'. Codes '1' and '2' have no case and would also be taken as +X.
        default: d = {1, 0, 0}; break;
        }
        // The centre stops one radius short of the surface. ComputeRackSetup adds that radius
        // again, so the tip's size drops out of the result.
        for (const Vec3& s : surface) {
            hit_tp hit;
            (kOrigin + s - r * d).ToArray(hit.m_position);
            hit.m_approachCode = code;
            m_session.AddHit(hit);
        }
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
    ProbesContext m_ctx{m_db, m_host, m_status, m_document, m_window, m_dialogs, m_session, m_motion, m_run};
};

} // namespace

TEST_F(RackSetupPageTest, TheStepsEndWithTheFrameStored)
{
    StylusSCR200SetUp page(m_ctx);
    page.OnSetActive();
    EXPECT_EQ(g_rackSetupPage, &page);
    ASSERT_TRUE(m_db.FindTip(999)) << "the set-up stylus is active while the page is";
    EXPECT_FALSE(page.IsWaitingForStaging());
    CScriptedDriver script;
    // Queued first, because OnStart shows the set-up stylus note and goes on only when it is
    // confirmed.
    script.AnswerMessageBox(IDOK);
    page.OnStart();
    ASSERT_TRUE(page.IsWaitingForStaging());

    page.StoreStagingPoint(5.5, 18.0, 6.0);
    EXPECT_EQ(GetProfileDouble("SCR200", "Rack 0 Y Staging", 0.0), 18.0);
    EXPECT_EQ(m_session.started.back(), 170u);
    EXPECT_EQ(m_session.RequiredHits(), 4);
    // Four corners of a rectangle at one Y, so the fitted normal lies along Y and that becomes the
    // primary axis. The face is at Y 20 - 1.358268 = 18.641732, and the offset brings the origin
    // back to 20.
    Touch({{3.4, -kFront, -0.1}, {4.0, -kFront, -0.1}, {4.0, -kFront, -0.4}, {3.4, -kFront, -0.4}}, '9');
    page.CompleteRackStep(170);
    EXPECT_EQ(m_session.started.back(), 171u);
    m_session.Begin(171);
    // Both points share Y and Z, so the line runs along X and needs no turn.
    Touch({{-0.9, -0.5, -kUnder}, {8.2, -0.5, -kUnder}}, '8');
    page.CompleteRackStep(171);
    EXPECT_EQ(m_session.Measuring().Approach(), '8') << "the docking point is probed as the line was";
    m_session.Begin(172);
    // Only Z counts here: 3 - 0.551881 = 2.448119, and the offset leads back to 3. The point's X
    // and Y do not enter the origin.
    Touch({{3.6, -1.0, -kUnder}}, '8');
    page.CompleteRackStep(172);
    m_session.Begin(177);
    // The walls of bay 1 lie at -0.3 and +0.3 and are probed in opposite directions. The radius
    // cancels in the mean, which gives X = 5.
    Touch({{-0.3, 0.0, -0.3}}, '4');
    page.CompleteRackStep(177);
    EXPECT_EQ(m_session.started.back(), 174u);
    m_session.Begin(174);
    Touch({{0.3, 0.0, -0.3}}, '6');
    page.CompleteRackStep(174);

    ASSERT_EQ(page.m_step, StylusSCR200SetUp::Step::Done) << page.m_prompt;
    EXPECT_TRUE(IsRackAvailable(RackType::Scr200));
    EXPECT_EQ(GetProfileInt("SCR200", "Rack 0 OnLine", 0), 1);
    const RackFrame frame = ReadRackFrame(RackType::Scr200);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(frame.origin[i], kOrigin[i], 1e-9) << i;
        // Entry 401 is the value ComputeRackSetup records with its completing step; it must agree
        // with the stored frame.
        EXPECT_NEAR(Pcs().Entry(401).m_origin[i], kOrigin[i], 1e-9) << i;
        // The rows have unit length, so a diagonal of ones means that no axis is turned, swapped
        // or reversed.
        EXPECT_NEAR(frame.rows[i][i], 1.0, 1e-12);
    }

    page.OnKillActive();
    EXPECT_EQ(g_rackSetupPage, nullptr);
    EXPECT_FALSE(m_db.FindTip(999)) << "leaving the page removes the set-up stylus";
}

TEST_F(RackSetupPageTest, HitsOfAnotherStepOrCommandChangeNothing)
{
    StylusSCR200SetUp page(m_ctx);
    page.OnSetActive();
    // Nothing has been started yet, so a finished measurement must not push the page out of Idle.
    page.CompleteRackStep(170);
    EXPECT_EQ(page.m_step, StylusSCR200SetUp::Step::Idle);
    CScriptedDriver script;
    script.AnswerMessageBox(IDCANCEL);
    page.OnStart();
    EXPECT_FALSE(page.IsWaitingForStaging()) << "cancelled at the set-up stylus note";
    page.StoreStagingPoint(1, 2, 3);
    // The empty default shows that the key was not written: a staging point counts only while the
    // page waits for one.
    EXPECT_EQ(GetProfileString("SCR200", "Rack 0 X Staging", ""), "");
    page.OnKillActive();
}

TEST_F(RackSetupPageTest, LeavingThePageMakesTheTipBeforeItActiveAgain)
{
    // The set-up stylus went and took the active tip with it: "No Stylus" until the
    // operator chose a tip again.
    struct Case {
        const char* name;
        bool viaDestructor; ///< the sheet cancelled on this page: the page is not left first
    };
    for (const Case c : {Case{"page left", false}, Case{"sheet cancelled on the page", true}}) {
        SCOPED_TRACE(c.name);
        m_db.ReplaceTip(new Stylus_tp(3, Stylus_tp::kBall));
        m_db.SetActiveTip(3, 0);
        // Forgets the activations made while preparing the tip, so the last entry checked below
        // stems from the page.
        m_host.activatedTypes.clear();
        {
            StylusSCR200SetUp page(m_ctx);
            page.OnSetActive();
            ASSERT_EQ(m_db.GetCurrentTipNumber(), 999);
            // With the page left, its destructor still runs at the end of this block, after the
            // tip has been restored, and must not disturb it. In the other case the destructor
            // alone has to do the restoring.
            if (!c.viaDestructor)
                page.OnKillActive();
        }
        EXPECT_FALSE(m_db.FindTip(999));
        ASSERT_NE(m_db.GetCurrentTip(), nullptr);
        EXPECT_EQ(m_db.GetCurrentTipNumber(), 3);
        ASSERT_FALSE(m_host.activatedTypes.empty());
        EXPECT_EQ(m_host.activatedTypes.back(), Stylus_tp::kBall) << "the screen is told of the tip";
    }

    // No tip before: none after, and nothing made up.
    RemoveTip(m_db, 3);
    {
        StylusSCR200SetUp page(m_ctx);
        page.OnSetActive();
        page.OnKillActive();
    }
    EXPECT_EQ(m_db.GetCurrentTip(), nullptr);
}
