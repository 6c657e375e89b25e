// Qualification: the tip diameter from the fit, storing into the tip being qualified,
// the form-error check, the automatic calibration's plan and arming.
#include "probes/stylus_texts.h"
#include "probes/qualification.h"

#include "machine/hit_observer.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/vector_math.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "probes/probes_test_host.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "probes/stylus_db_store.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

// The expected values follow 2 |R - D/2|. Outside and inside differ by 0.0625 either way from the
// radius 0.5, so both must give 0.125; a radius equal to the sphere's own gives a tip of no size.
TEST(QualifiedTipDiameterTest, BallCentresOutsideOrInside)
{
    struct Case {
        const char* name;
        double fitted;
        double sphere;
        double expected;
    };
    const Case cases[] = {
        {"outside a 1-inch sphere", 0.5625, 1.0, 0.125},
        {"inside a ring", 0.4375, 1.0, 0.125},
        {"25.4 mm sphere, 2.998 mm ball", 0.5 + 1.499 / 25.4, 1.0, 2.998 / 25.4},
        {"edge finder on the surface", 0.5, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(QualifiedTipDiameter(c.fitted, c.sphere), c.expected, 1e-15);
    }
}

// Follows the session as the live views do: the count of hits it last published.
struct LastHitsSeen : IHitObserver {
    // Keeps just the latest count. The start value -1 tells "not notified" apart from a
    // notification with no hits.
    void OnHitsChanged(std::span<const hit_tp> hits) override { last = static_cast<int>(hits.size()); }
    int last = -1;
};

// Runs the real qualification code and a real StylusDb against a fake session, motion service and
// host. The tests read results straight from these members, because m_ctx is built on them.
class QualificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh profile folder keeps settings of other runs out, so the defaults hold: a sphere
        // diameter of 1.0 and 4 hits per ring.
        m_dir = testsupport::MakeTempDir("qualify");
        SetProfileFolder(m_dir);
        // The limit is a global shared by the whole test program, so its old value is kept here
        // and put back in TearDown.
        m_limit = g_multipointErrorLimit;
        g_multipointErrorLimit = 0.001;
    }
    void TearDown() override
    {
        g_multipointErrorLimit = m_limit;
        SetProfileFolder("");
    }
    // Hits of a ball of radius b on a sphere of diameter 1 about c: the pole and a ring.
    void SphereHits(const double c[3], double b)
    {
        // Empties the session first, so a test can call this repeatedly without mixing hits of two
        // spheres.
        m_session.Complete();
        // Hits are ball centres, which lie the ball's radius outside the sphere's 0.5.
        const double r = 0.5 + b;
        // All are unit vectors (0.36 + 0.64 = 1), so the hits lie exactly on one sphere apart from
        // rounding. The pole and the two slanted ones lift the set out of the equator's plane,
        // which alone would not fix a sphere.
        const double dirs[][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0},
                                  {0.6, 0, 0.8}, {0, -0.6, 0.8}};
        for (const auto& d : dirs) {
            hit_tp hit;
            for (int i = 0; i < 3; ++i)
                hit.m_position[i] = c[i] + r * d[i];
            m_session.AddHit(hit);
        }
    }
    // Allocated with new because the tests hand the tip to ReplaceTip, and the list then holds
    // that very object.
    static Stylus_tp* Ball(int number, const double c[3], double diameter = 0.1)
    {
        auto* tip = new Stylus_tp(number, Stylus_tp::kBall);
        VecCopy(tip->m_centre, c, 3);
        tip->m_diameter = diameter;
        return tip;
    }

    std::string m_dir;
    double m_limit = 0.0;
    StylusDb m_db;
    testsupport::FakeMeasuringSession m_session;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeRunProgress m_run;
    ScriptedProbesHost m_host;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    // The initialisers must follow the field order of ProbesContext.
    ProbesContext m_ctx{m_db, m_host, m_status, m_document, m_window, m_dialogs, m_session, m_motion, m_run};
};

TEST_F(QualificationTest, NewTipGetsTheNextNumberBecomesMasterActiveAndIsSaved)
{
    const double c[3] = {3, 4, 5};
    // Ball radius 0.0625 puts the hits at radius 0.5625, hence the diameter 2 * (0.5625 - 0.5) =
    // 0.125 expected below.
    SphereHits(c, 0.0625);
    m_db.m_qualifyTip = new Stylus_tp(-1, Stylus_tp::kBall);
    m_session.SetCommand(10017);
    EXPECT_TRUE(CompleteQualification(m_ctx, 10017, true));
    Stylus_tp* tip = m_db.FindTip(1);
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->m_diameter, 0.125, 1e-12);
    EXPECT_NEAR(tip->m_centre[2], 5.0, 1e-12);
    EXPECT_EQ(m_db.m_masterTip, tip);
    EXPECT_EQ(m_db.GetCurrentTip(), tip);
    EXPECT_EQ(m_db.m_qualifyTip, nullptr);
    EXPECT_EQ(m_session.Command(), 0);
    EXPECT_EQ(m_session.HitsToGo(), -1);
    // A ball command takes its form error in space, not in a working plane.
    EXPECT_EQ(m_host.formErrorPlane, '9');
    // Loaded into a second database, so the check covers what was written out and not the tip
    // still in memory.
    StylusDb saved;
    EXPECT_EQ(LoadStylusDb(saved), StylusLoad::Loaded);
    EXPECT_TRUE(saved.HasTip(1));
}

TEST_F(QualificationTest, AStoredQualificationLeavesNoHitsForTheNextFeature)
{
    struct Case {
        const char* name;
        int probeType;
        int command;
    };
    // Both commands take the sphere fit; the laser case also passes through the branch that lets
    // the laser state write into the tip.
    const Case cases[] = {{"ball on the reference sphere", Stylus_tp::kBall, 10017},
                          {"laser tip on the reference sphere", Stylus_tp::kLaser, 543}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double centre[3] = {3, 4, 5};
        SphereHits(centre, 0.0625);
        m_db.m_qualifyTip = new Stylus_tp(-1, c.probeType);
        m_session.SetCommand(c.command);
        // Declared inside the loop, so each case starts from -1 and a 0 left by the previous case
        // cannot pass the check.
        LastHitsSeen observer;
        m_session.Subscribe(observer);
        ASSERT_TRUE(CompleteQualification(m_ctx, c.command, true));
        // The session outlives this observer, which goes out of scope with the loop pass.
        m_session.Unsubscribe(observer);
        EXPECT_TRUE(m_session.Hits().empty()) << "a line or feature measured next would take them";
        EXPECT_EQ(m_session.HitCount(), 0);
        EXPECT_EQ(m_session.Command(), 0);
        EXPECT_EQ(observer.last, 0) << "the live views drop the qualification hits too";
    }
}

TEST_F(QualificationTest, RequalifyingTheMasterMarksOtherBallsAndKeepsNumbers)
{
    const double c[3] = {0, 0, 0};
    m_db.ReplaceTip(Ball(1, c));
    m_db.ReplaceTip(Ball(4, c));
    // Type 1 is not a ball, so this tip shows that marking leaves other types alone.
    auto* taper = new Stylus_tp(5, 1);
    m_db.ReplaceTip(taper);
    // The first tip put in the list became the master; the rest of the test depends on it.
    ASSERT_EQ(m_db.m_masterTip, m_db.FindTip(1));
    const double moved[3] = {0.5, 0, 0};
    SphereHits(moved, 0.05);
    // The list's own object, not a copy: the master is recognised by comparing pointers.
    m_db.m_qualifyTip = m_db.FindTip(1);
    EXPECT_TRUE(CompleteQualification(m_ctx, 10017, true));
    EXPECT_EQ(m_db.FindTip(4)->m_probeType, probe_type::kPrequalifiedBall);
    EXPECT_EQ(TipTypeText(m_db.FindTip(4)), "Pre-Qual Ball");
    EXPECT_EQ(m_db.FindTip(5)->m_probeType, 1) << "only balls";
    EXPECT_NEAR(m_db.FindTip(1)->m_centre[0], 0.5, 1e-12);
    // A database without stored tips already counts 1, as other tests here show, so tips 1, 4 and
    // 5 make 4.
    EXPECT_EQ(m_db.GetCount(), 4) << "kept its number, no new tip";
}

TEST_F(QualificationTest, FormErrorAboveTheLimitAsksAndMeasuringAgainStoresNothing)
{
    const double c[3] = {0, 0, 0};
    SphereHits(c, 0.05);
    m_db.m_qualifyTip = new Stylus_tp(-1, Stylus_tp::kBall);
    // The host reports this figure whatever the hits are; it is ten times the limit of 0.001 set
    // in SetUp.
    m_host.formError = 0.01;
    m_host.measureAgain = true;
    EXPECT_FALSE(CompleteQualification(m_ctx, 10017, true));
    EXPECT_EQ(m_host.askedFormError, 0.01);
    EXPECT_EQ(m_db.GetCount(), 1);
    // The tip still waits to be qualified, and the hits are kept too, which lets the second call
    // below succeed without new ones.
    EXPECT_NE(m_db.m_qualifyTip, nullptr);
    m_host.measureAgain = false;
    EXPECT_TRUE(CompleteQualification(m_ctx, 10017, true));
    EXPECT_TRUE(m_db.HasTip(1));
}

// A cylinder tip's qualification fits a circle: the plane it lies in is where its form error
// is taken and becomes the working plane; too few hits find no plane and keep the one there is.
TEST_F(QualificationTest, TheQualificationCirclesPlaneBecomesTheWorkingPlane)
{
    struct Case {
        const char* name;
        int normalAxis; ///< the ring of hits lies normal to this axis
        int hits;
        char before;
        char formErrorPlane;
        char after;
        bool stored;
    };
    // Each stored case starts from a plane other than the one expected, so a fit that changed
    // nothing would fail. The last ring is normal to X and would give '6' if its plane were found;
    // staying at '4' shows that it was not.
    const Case cases[] = {
        {"a ring normal to X", 0, 6, '2', '6', '6', true},
        {"a ring normal to Y", 1, 6, '6', '4', '4', true},
        {"three hits find no plane", 0, 3, '4', '4', '4', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double centre[3] = {1.0, 2.0, -1.0};
        // The two axes that span the ring: for normal axis 1 they are 2 and 0.
        const int u = (c.normalAxis + 1) % 3;
        const int v = (c.normalAxis + 2) % 3;
        m_session.Complete();
        for (int k = 0; k < c.hits; ++k) {
            hit_tp hit;
            for (int i = 0; i < 3; ++i)
                hit.m_position[i] = centre[i];
            // The angle is k in radians, so six hits reach from 0 to 5 rad, unevenly spread but
            // all at radius 0.55.
            hit.m_position[u] += 0.55 * std::cos(k);
            hit.m_position[v] += 0.55 * std::sin(k);
            m_session.AddHit(hit);
        }
        m_db.m_qualifyTip = new Stylus_tp(-1, Stylus_tp::kBall);
        m_session.Measuring().SetWorkingPlane(c.before);
        EXPECT_EQ(CompleteQualification(m_ctx, 10019, true), c.stored);
        // Checked in the unstored case too, since the form error is taken before a missing radius
        // ends the completion.
        EXPECT_EQ(m_host.formErrorPlane, c.formErrorPlane);
        EXPECT_EQ(m_session.Measuring().Plane(), c.after);
        // After a stored case the pointer is already null and the delete does nothing; after the
        // unstored one the tip still belongs to the test.
        delete m_db.m_qualifyTip;
        m_db.m_qualifyTip = nullptr;
    }
}

TEST_F(QualificationTest, WithoutTheCapturePageNothingIsStoredAndNoFitNoResult)
{
    const double c[3] = {0, 0, 0};
    SphereHits(c, 0.05);
    m_db.m_qualifyTip = new Stylus_tp(-1, Stylus_tp::kBall);
    // Without storeResult the completion fits and checks as usual but leaves the tip and the hits
    // untouched.
    EXPECT_FALSE(CompleteQualification(m_ctx, 10017, false));
    EXPECT_EQ(m_db.GetCount(), 1);
    // Emptying the session leaves the fit without a radius, so even a call that may store returns
    // false.
    m_session.Complete();
    EXPECT_FALSE(CompleteQualification(m_ctx, 10017, true)) << "no hits, no radius";
    EXPECT_EQ(m_db.GetCount(), 1);
    delete m_db.m_qualifyTip;
    m_db.m_qualifyTip = nullptr;
}

TEST_F(QualificationTest, AutoSpherePlanIsThePoleAndThreeRings)
{
    // Length 2 on purpose: the plan must normalise the direction, or the centre would land 1.0
    // below the hit instead of 0.5.
    const double down[3] = {0, 0, -2};
    const double hit[3] = {1, 2, 3.6};
    const std::vector<ProbeMove> moves = AutoSpherePlan(0.5, down, hit, 4, 0.25);
    ASSERT_EQ(moves.size(), 13u);
    const double centre[3] = {1, 2, 3.1};
    for (const ProbeMove& m : moves) {
        double d[3];
        VecSub(d, m.approach, centre, 3);
        // Radius 0.5 plus stand-off 0.25.
        EXPECT_NEAR(VecNorm(d, 3), 0.75, 1e-12);
        // The 90 degree ring lies on the equator, where rounding can put a point a hair below
        // zero.
        EXPECT_GE(d[2], -1e-12) << "never below the equator";
        EXPECT_NEAR(m.target[2], 3.1, 1e-12);
    }
    // The first move is the pole: 3.1 + 0.75.
    EXPECT_NEAR(moves[0].approach[2], 3.85, 1e-12);
    // Twelve is cut to nine, so 1 + 3 * 9 = 28.
    EXPECT_EQ(AutoSpherePlan(0.5, down, hit, 12, 0.25).size(), 28u) << "at most 9 per ring";
    const double none[3] = {0, 0, 0};
    EXPECT_TRUE(AutoSpherePlan(0.5, none, hit, 4, 0.25).empty());
}

TEST_F(QualificationTest, AutoCalibrateArmsThirteenHitsAndMovesOnlyOnOk)
{
    const double down[3] = {0, 0, -1};
    const double hit[3] = {1, 2, 3.6};
    {
        // Scoped so that this driver is gone before the second one below takes over the message
        // boxes.
        CScriptedDriver script;
        script.AnswerMessageBox(IDCANCEL);
        EXPECT_EQ(AutoCalibrate(m_ctx, hit, down), 13);
        EXPECT_EQ(m_session.calls, std::vector<std::string>{"Begin 10016"}) << "earlier hits thrown away";
        EXPECT_EQ(m_session.Command(), 10016);
        EXPECT_EQ(m_session.RequiredHits(), 13);
        EXPECT_EQ(m_session.HitsToGo(), 13);
        EXPECT_TRUE(m_motion.probingMoves.empty()) << "Cancel: the command stays armed for manual hits";
        EXPECT_TRUE(m_motion.calls.empty());
        EXPECT_EQ(script.LastMessage(), "Press OK to start Auto Calibration");
    }
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK);
    // Five per ring makes 1 + 3 * 5 = 16 hits; the first part ran on the default of 4.
    ASSERT_TRUE(WriteProfileInt("PROBE SYSTEM", "Hits per Ring", 5));
    m_motion.canDrive = true;
    EXPECT_EQ(AutoCalibrate(m_ctx, hit, down), 16);
    int probes = 0;
    // The run logs other calls besides probes, so the probes are counted by kind.
    for (const auto& call : m_motion.calls)
        probes += call.kind == testsupport::FakeMotionService::Call::kProbe ? 1 : 0;
    EXPECT_EQ(probes, 16);
    EXPECT_EQ(m_motion.pointCount, 16);
}

TEST_F(QualificationTest, AutoCalibrateRefusesADirectionThatIsNotAUnitVector)
{
    // Length 1.5. Unlike AutoSpherePlan, which normalises, AutoCalibrate turns such a direction
    // down.
    const double longer[3] = {0, 0, -1.5};
    const double hit[3] = {1, 2, 3.6};
    // The machine could be driven, so the empty call list comes from the refusal. No message box
    // is scripted, as the return comes before the question.
    m_motion.canDrive = true;
    EXPECT_EQ(AutoCalibrate(m_ctx, hit, longer), 0);
    EXPECT_TRUE(m_session.calls.empty()) << "nothing armed";
    EXPECT_TRUE(m_motion.calls.empty()) << "nothing moved";
}

} // namespace
