// The probe-hit and position events through the machine link: the correction of the
// readings, the hit list, the taught path, the direction bookkeeping and the dispatch.
#include "machine/machine_test_support.h"

#include "devices/motion_tag.h"
#include "machine/probing/probing_globals.h"
#include "model/comp_table.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/lin_error_entry.h"
#include "model/measure_globals.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/settings_globals.h"
#include "model/stylus_tp.h"
#include "model/wcs_tp.h"
#include "model/services/run_progress.h"
#include "support/run_stage.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/sound.h"
#include "machine/hit_observer.h"
#include "support/test_paths.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using P3 = std::array<double, 3>;

// Held outside the fixture because the player is installed as a plain function pointer, which
// cannot capture a test object. SetUp empties it, so each test sees its own sounds.
std::vector<std::string> g_sounds;

void RecordSound(const char* alias)
{
    g_sounds.emplace_back(alias);
}

// Counts profile updates by kind, so a test can tell how often one hit made the session notify its
// subscribers and whether the data was to be kept.
class CountingProfiler : public CProfiler {
public:
    void UpdateProfile(bool keepData) override { keepData ? ++kept : ++rebuilt; }
    int rebuilt = 0;
    int kept = 0;
};

// Combines the gtest fixture with the scripted machine that supplies m_link, m_machineHost,
// m_window and m_status. Tests feed controller events into m_link and then read the session, the
// taught path and the program globals.
class MachineLinkEventsTest : public ::testing::Test, public machinetest::ScriptedMachine {
protected:
    void SetUp() override
    {
        // The profile goes to a temporary folder before anything else, since one test writes a
        // setting and must not leave it in a real profile.
        SetProfileFolder(testsupport::MakeTempDir("probe-events"));
        ResetAll();
        g_sounds.clear();
        SetSoundAliasPlayer(&RecordSound);
    }
    // Program globals as after loading default settings, and a frame with no hits.
    void ResetAll()
    {
        // The table tests call this again before each row. The session settings below have to
        // follow the global resets. Values a test wants to differ, such as the approach code or a
        // scale factor, must be set after this call.
        ResetProgramGlobals();
        ResetProbingGlobals();
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
        g_globalData.Options().Take(0);
        m_link.Session().Measuring().SetApproach('5');
        m_link.Session().Measuring().SetWorkingPlane('3');
        m_link.Session().Complete();
    }
    // PCS n: identity axes about an origin.
    static void ShiftedPcs(int n, const P3& origin)
    {
        // The view is filled in place. With identity axes the PCS only translates: about origin
        // {10, 0, 0}, machine x 11 becomes 1.
        view_tp& pcs = Pcs().Build(n);
        for (int r = 0; r < 3; ++r) {
            pcs.m_origin[r] = origin[r];
            for (int c = 0; c < 3; ++c)
                pcs.m_axes[r][c] = r == c ? 1.0 : 0.0;
        }
    }
    void TearDown() override
    {
        // The player and the globals outlive the fixture, so they are put back here, or the next
        // test in the process would inherit them.
        SetSoundAliasPlayer(nullptr);
        ResetProgramGlobals();
        ResetProbingGlobals();
        SetProfileFolder("");
    }

    // A probe trigger with the tip moving down, as most tests need.
    bool Hit(const P3& p, const P3& direction = {0, 0, -1}, short code = 1, double tag = 0.0, double angle = 0.0)
    {
        // The link takes angle, code and tag before the direction, unlike this helper's own order.
        // Code 1 is a touch; the tests below also send 2 for the IP key and 99 for the finish.
        return m_link.OnJostrelProbeHit(p[0], p[1], p[2], angle, code, tag, direction[0], direction[1],
                                         direction[2]);
    }
    // Measuring under a command whose hits stay in the list.
    void Measure(int command, int required = 100)
    {
        // The default of 100 required hits is far above what the tests take, so a feature is not
        // completed in the middle of a check. Tests about completion pass their own number.
        m_link.Session().SetCommand(command);
        m_link.Session().SetRequiredHits(required);
    }
    int HitCount() const { return static_cast<int>(m_link.Session().Hits().size()); }
    // The index must be below HitCount(), so tests check the count first where a missing hit is
    // possible.
    const hit_tp& HitAt(int index) const { return m_link.Session().Hits()[static_cast<size_t>(index)]; }
    // The points taught so far; once a completed feature has taken them, its path.
    const CPmacArray* Taught() const
    {
        // The store's existing path is preferred, and the target for new points is the fallback.
        // The result can still be null, which TaughtCount() reads as zero points.
        return m_machineHost.m_store.FindTaughtPath() ? m_machineHost.m_store.FindTaughtPath() : m_machineHost.m_store.TaughtPathTarget();
    }
    // Needs a path that exists and an index below TaughtCount(); the list holds untyped objects,
    // hence the cast.
    const CPmacPt& TaughtAt(int index) const { return *static_cast<const CPmacPt*>(Taught()->GetAt(index)); }
    int TaughtCount() const { return Taught() ? Taught()->GetSize() : 0; }

    // Tip 1 is the master; tip 2 sees the reference sphere 0.5 in lower, so its readings
    // move up by 0.5 to the master's.
    static void TwoTips()
    {
        // The shift is the master's centre minus the tip's: 1.5 - 1.0 = 0.5 in Z, and nothing in X
        // and Y because both centres agree there. The tips are handed to the database and not
        // deleted here. Tip 2 is left active, so tests calling this measure with the offset in
        // force.
        auto* master = new Stylus_tp(1, Stylus_tp::kBall);
        master->m_diameter = 0.1;
        master->m_centre[2] = 1.5;
        auto* second = new Stylus_tp(2, Stylus_tp::kBall);
        second->m_diameter = 0.2;
        second->m_centre[2] = 1.0;
        g_stylusDb.ReplaceTip(master);
        g_stylusDb.ReplaceTip(second);
        g_stylusDb.m_masterTip = master;
        g_stylusDb.SetActiveTip(2, Stylus_tp::kBall);
    }

    static void ExpectPoint(const double* actual, const P3& expected, double tolerance = 1e-12)
    {
        // Uses EXPECT, so all three components are reported and the calling test runs on after a
        // mismatch.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
    }

};

} // namespace

// Each row isolates one stage of the correction or a combination whose result depends on the
// order: units first, then factor or table, then the tip offset.
TEST_F(MachineLinkEventsTest, CorrectsEachHitInOrder)
{
    struct Case {
        const char* name;
        bool metric;
        P3 factors;
        bool nonLinear;
        bool tips;
        int command;
        P3 reading;
        P3 expected;
    };
    // In the last row 25.4 mm becomes 1 in, the factor 2 makes it 2, and the tip adds 0.5 to Z. In
    // the table row the factors of 2 are ignored on all three axes, so Y and Z stay 5 although
    // only X has table entries.
    const Case cases[] = {
        {"metric reading of 25.4 mm is one inch", true, {1, 1, 1}, false, false, 77, {25.4, 50.8, -12.7},
         {1, 2, -0.5}},
        {"unit factors leave the reading", false, {1, 1, 1}, false, false, 77, {1.5, 2.5, 3.5}, {1.5, 2.5, 3.5}},
        {"scale factors per axis", false, {1.001, 0.999, 2}, false, false, 77, {10, 10, 10}, {10.01, 9.99, 20}},
        {"tables replace the factors", false, {2, 2, 2}, true, false, 77, {5, 5, 5}, {5.005, 5, 5}},
        {"tip offset to the master", false, {1, 1, 1}, false, true, 77, {2, 2, 2}, {2, 2, 2.5}},
        {"qualification hit is not offset", false, {1, 1, 1}, false, true, 10015, {2, 2, 2}, {2, 2, 2}},
        {"millimetres, then factor, then offset", true, {2, 1, 1}, false, true, 77, {25.4, 0, 0}, {2, 0, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        m_link.SetMmController(c.metric);
        g_axisScaleX = c.factors[0];
        g_axisScaleY = c.factors[1];
        g_axisScaleZ = c.factors[2];
        g_globalData.Motion().SetNonLinearCompensation(c.nonLinear);
        // The two entries map nominal 0 to 10 onto 0 to 10.01, so a reading of 5 gives 5 * 1.001 =
        // 5.005.
        auto* entry0 = new CLinErrorEntry;
        entry0->m_slope = 1.0;
        auto* entry1 = new CLinErrorEntry;
        entry1->m_nominal = 10.0;
        entry1->m_actual = 10.01;
        entry1->m_slope = 1.001;
        // The entries are added in every row, also where the tables are switched off. The
        // unit-factor row then proves they are ignored: 1.5 stays 1.5 and does not become 1.5015.
        g_globalData.m_compTableX.Add(entry0);
        g_globalData.m_compTableX.Add(entry1);
        if (c.tips)
            TwoTips();
        Measure(c.command);
        ASSERT_TRUE(Hit(c.reading));
        ASSERT_EQ(HitCount(), 1);
        ExpectPoint(HitAt(0).m_position, c.expected);
    }
}

// A quarter turn about axis 2 takes {2, 0, 1} to {0, 2, 1}: X moves onto Y and Z is untouched. The
// angle is the one reported with the hit.
TEST_F(MachineLinkEventsTest, TurnsHitsAboutTheActiveRotarySystem)
{
    wcs_tp rotary;
    rotary.m_axis = 2;
    rotary.m_active = 1;
    Pcs().UseRotary(rotary);
    Measure(77);
    Hit({2, 0, 1}, {0, 0, -1}, 1, 0.0, 90.0);
    ExpectPoint(HitAt(0).m_position, {0, 2, 1});
}

// The same reading is taken twice with the same tag, and only the run's phase differs, so the
// change of stylus can come from nothing else.
TEST_F(MachineLinkEventsTest, DccRunTakesTheStylusFromTheTag)
{
    TwoTips();
    auto* third = new Stylus_tp(3, Stylus_tp::kBall);
    third->m_centre[2] = 1.25;
    g_stylusDb.ReplaceTip(third);
    // The run context is given a pointer to this local, so it has to live until the last hit has
    // been sent.
    ent_tp runFeature;
    runFeature.m_featureNumber = 7; // the feature whose path the tags name
    SetRunFeature(m_link.Run().Context(), &runFeature);
    SetRunning(m_link.Run().Context(), true);
    m_link.Motion().SetDccMachine(1);
    m_link.Run().Context().dccPhase = true;
    Measure(77);
    // The tag's last part names stylus 3, which overrides active tip 2. Its offset is 1.5 - 1.25 =
    // 0.25, where tip 2 would give 0.5.
    Hit({0, 0, 0}, {0, 0, -1}, 1, EncodeTag(7, 2, 3));
    EXPECT_EQ(HitAt(0).m_tag, 3);
    ExpectPoint(HitAt(0).m_position, {0, 0, 0.25});

    // Without the run's own motion, the active tip measures.
    m_link.Run().Context().dccPhase = false;
    Hit({0, 0, 0}, {0, 0, -1}, 1, EncodeTag(7, 2, 3));
    EXPECT_EQ(HitAt(1).m_tag, 2);
    ExpectPoint(HitAt(1).m_position, {0, 0, 0.5});
    EXPECT_EQ(TaughtCount(), 0);  // nothing is taught during a run
}

// With four hits required, the first three sound as single points; the fourth, which reaches the
// number, and the fifth, which passes it, sound as done.
TEST_F(MachineLinkEventsTest, HitSoundsTellWhetherMoreHitsAreNeeded)
{
    g_globalData.Motion().SetBeeperOn(true);
    Measure(77, 4);
    for (int i = 0; i < 5; ++i)
        Hit({0, 0, static_cast<double>(i)});
    EXPECT_EQ(g_sounds, (std::vector<std::string>{"MPPoint", "MPPoint", "MPPoint", "FeatureDone", "FeatureDone"}));
    EXPECT_EQ(m_link.Session().HitCount(), 5);

    g_sounds.clear();
    const double p[3] = {1, 2, 3};
    // Sound needs both the call's flag and the beeper. This call has the beeper on but the flag
    // off; the next has the flag on but the beeper off. Both hits are still stored, the first at
    // index 5 after the five above.
    m_link.AddHit(0, '2', p, false);
    g_globalData.Motion().SetBeeperOn(false);
    m_link.AddHit(0, '2', p, true);
    EXPECT_TRUE(g_sounds.empty());
    EXPECT_EQ(HitAt(5).m_approachCode, '2');
    EXPECT_EQ(HitAt(5).m_tag, 0);
}

// Clearing also restarts the count: the hit after it is number 1, not 2, and is found at index 0.
TEST_F(MachineLinkEventsTest, FirstHitAfterAClearCreatesTheList)
{
    Measure(77);
    Hit({1, 1, 1});
    m_link.ClearHits();
    EXPECT_TRUE(m_link.Session().Hits().empty());
    Hit({2, 2, 2});
    ASSERT_FALSE(m_link.Session().Hits().empty());
    EXPECT_EQ(HitCount(), 1);
    EXPECT_EQ(m_link.Session().HitCount(), 1);
    EXPECT_EQ(HitAt(0).m_approachCode, '5');  // the direction code as the settings load it
}

// Refused and ignored differ only in the return value: a waiting DCC error or a disabled probe
// returns false, while an open form error dialog returns true. In all three cases the hit, the
// count and the taught path stay untouched.
TEST_F(MachineLinkEventsTest, RefusedOrIgnoredHitsRecordNothing)
{
    struct Case {
        const char* name;
        bool dccErrorWaiting;
        bool probeDisabled;
        bool formErrorDialog;
        bool accepted;
    };
    const Case cases[] = {
        {"DCC error dialog waits", true, false, false, false},
        {"probe disabled", false, true, false, false},
        {"form error dialog up", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dccErrorWaiting)
            m_link.OnJostrelError(1, 0.0);
        // Both flags are written in every row, true or false, so a block set by one row does not
        // last into the next.
        m_link.SetProbeDisabled(c.probeDisabled);
        g_formErrorDialogOpen = c.formErrorDialog;
        Measure(10050);
        EXPECT_EQ(Hit({1, 2, 3}), c.accepted);
        EXPECT_EQ(HitCount(), 0);
        EXPECT_EQ(m_link.Session().HitCount(), 0);
        EXPECT_EQ(TaughtCount(), 0);
        // The error raised above keeps refusing hits until its dialog is closed, which would spoil
        // the following rows.
        if (c.dccErrorWaiting)
            m_link.CloseDccErrorDialog(0, 1, 0, 0);
    }
}

// During a run, code 2 is accepted but leaves no hit. The same code under the same command outside
// a run teaches an intermediate point, as a later test shows.
TEST_F(MachineLinkEventsTest, OtherCodesAddNoHit)
{
    Measure(10050);
    ent_tp runFeature;
    SetRunFeature(m_link.Run().Context(), &runFeature);
    SetRunning(m_link.Run().Context(), true);
    EXPECT_TRUE(Hit({1, 2, 3}, {0, 0, -1}, 2));
    EXPECT_EQ(HitCount(), 0);
    EXPECT_EQ(m_link.Session().HitCount(), 0);
}

// With automatic direction on, no command and no coordinate system yet, a touch starts command 505
// by itself and counts as its first hit.
TEST_F(MachineLinkEventsTest, FirstTouchOfAFreshProgramStartsAPlane)
{
    g_optionFlags.SetOption(optionbit::kAutoDirection);
    // Written to the profile so that the required 5 below can be traced to the setting.
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "Min. Pts Plane", 5));
    Hit({1, 1, 1}, {0, 0, -1});
    EXPECT_EQ(m_link.Session().Command(), 505);
    EXPECT_EQ(m_link.Session().RequiredHits(), 5);
    EXPECT_EQ(HitCount(), 1);
    EXPECT_EQ(m_link.Session().Measuring().Approach(), '2');  // the plane's probing direction, from the hit

    // Not once a coordinate system exists.
    ResetAll();
    // The first half left command 505 active; with it still set, the hit would be measured under
    // it and the check would prove nothing.
    m_link.Session().SetCommand(0);
    g_optionFlags.SetOption(optionbit::kAutoDirection);
    // Only the serial changes, to 1; the other numbers are passed back as they are. That alone
    // stops the automatic plane.
    Pcs().RestoreNumbers({.current = Pcs().Current(), .active = Pcs().Active(), .max = Pcs().Max(), .serial = 1});
    Hit({1, 1, 1});
    EXPECT_EQ(m_link.Session().Command(), 0);
}

// The controller reports +Z and the link negates it before use, so both the approach code and the
// sum come out as for a touch travelling along -Z.
TEST_F(MachineLinkEventsTest, ReversedProbeVectorFlipsTheDirection)
{
    g_optionFlags.SetOption(optionbit::kAutoDirection);
    m_link.Motion().SetReverseHitVector(true);
    Measure(10052);
    Hit({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(m_link.Session().Measuring().Approach(), '2');
    ExpectPoint(m_link.DirectionSum(), {0, 0, -1});
}

TEST_F(MachineLinkEventsTest, TeachingRecordsMeasuredAndStandOffPoints)
{
    // A controller that reports no direction of travel (a machine moved by hand).
    const P3 none = {0, 0, 0};
    // With a stand-off of 0.2, the move from {0, 0, 0} to {0, 0, -2} gives -2 + 0.2 = -1.8, on the
    // side the probe came from. The first hit has no earlier motion point to give a line, so it
    // adds the measured point alone.
    g_globalData.Motion().SetStandOff(0.2);
    Measure(10056);
    Hit({0, 0, 0}, none);
    ASSERT_EQ(TaughtCount(), 1);
    EXPECT_EQ(TaughtAt(0).GetType(), CPmacPt::typeMeasured);

    // Each further hit: stand-off on the line from the last motion point, the hit, the stand-off.
    Hit({0, 0, -2}, none);
    ASSERT_EQ(TaughtCount(), 4);
    EXPECT_EQ(TaughtAt(1).GetType(), CPmacPt::typeStandOff);
    ExpectPoint(TaughtAt(1).m_position, {0, 0, -1.8});
    EXPECT_EQ(TaughtAt(2).GetType(), CPmacPt::typeMeasured);
    ExpectPoint(TaughtAt(2).m_position, {0, 0, -2});
    ExpectPoint(TaughtAt(3).m_position, {0, 0, -1.8});

    // A hit on the last motion point: the stand-off is that point.
    Hit({0, 0, -1.8}, none);
    ASSERT_EQ(TaughtCount(), 7);
    ExpectPoint(TaughtAt(4).m_position, {0, 0, -1.8});
}

// A controller that reports the ball's direction of travel: every touch, the first too,
// stands off back along it, whatever the last taught point was (here the last touch, level
// with this one, so the line from it would run along the face).
TEST_F(MachineLinkEventsTest, ATouchWhoseDirectionIsReportedStandsOffBackAlongIt)
{
    // Each touch adds a full group of three, six in all. Touches travelling along -Z stand off at
    // z 0 + 0.2, directly above the touched point, at x 0 and at x 5 alike.
    g_globalData.Motion().SetStandOff(0.2);
    Measure(10056);
    Hit({0, 0, 0}, {0, 0, -1});
    Hit({5, 0, 0}, {0, 0, -1});
    ASSERT_EQ(TaughtCount(), 6);
    const std::vector<int> types = {CPmacPt::typeStandOff, CPmacPt::typeMeasured, CPmacPt::typeStandOff,
                                    CPmacPt::typeStandOff, CPmacPt::typeMeasured, CPmacPt::typeStandOff};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(TaughtAt(n).GetType(), types[static_cast<std::size_t>(n)]) << n;
    ExpectPoint(TaughtAt(0).m_position, {0, 0, 0.2});
    ExpectPoint(TaughtAt(1).m_position, {0, 0, 0});
    ExpectPoint(TaughtAt(2).m_position, {0, 0, 0.2});
    ExpectPoint(TaughtAt(3).m_position, {5, 0, 0.2});
    ExpectPoint(TaughtAt(4).m_position, {5, 0, 0});
    ExpectPoint(TaughtAt(5).m_position, {5, 0, 0.2});

    // A bore's wall touched along +X: the stand-off lies towards the axis.
    Hit({6, 0, -1}, {1, 0, 0});
    ASSERT_EQ(TaughtCount(), 9);
    ExpectPoint(TaughtAt(6).m_position, {5.8, 0, -1});
}

// The hit list and the taught path use different frames: machine x 11 stays 11 in the hit, but is
// taught as 11 - 10 = 1 together with the PCS number and the rotary angle.
TEST_F(MachineLinkEventsTest, TaughtPointsAreInTheCurrentPcs)
{
    ShiftedPcs(1, {10, 0, 0});
    Pcs().Select(1);
    g_stylusDb.SetActiveTip(0, 0);
    Measure(10056);
    Hit({11, 2, 3}, {0, 0, -1}, 1, 0.0, 15.0);
    ASSERT_EQ(TaughtCount(), 3);
    ExpectPoint(TaughtAt(1).m_position, {1, 2, 3});
    EXPECT_EQ(TaughtAt(1).m_pcs, 1);
    EXPECT_EQ(TaughtAt(1).m_rotaryAngle, 15.0);
    // Read from the settings so the check holds for whatever default stand-off is loaded.
    const double up = g_globalData.Motion().StandOff();
    ExpectPoint(TaughtAt(0).m_position, {1, 2, 3 + up}); // the stand-off in the PCS too
    EXPECT_EQ(TaughtAt(0).m_pcs, 1);
    ExpectPoint(HitAt(0).m_position, {11, 2, 3});  // the hit stays in machine coordinates
}

// What is taught depends on the command and on whether a direction is reported. The numbers are
// the stored point types, 1 for a measured point and 2 for a stand-off.
TEST_F(MachineLinkEventsTest, TeachingTableByCommand)
{
    struct Case {
        const char* name;
        int command;
        std::vector<int> firstTypes;
        std::vector<int> laterTypes;
        // Zero means the controller reports no direction, so rows that leave it out take the
        // stand-off from the line between points.
        P3 direction = {0, 0, 0}; ///< of travel, as the controller reports it
    };
    const Case cases[] = {
        {"radial contour teaches nothing", 77, {}, {}},
        {"qualification teaches nothing", 10016, {}, {}},
        {"scanning-probe scan: measured points only", 825, {1}, {1}, {0, 0, -1}},
        {"plane: measured, then approaches", 10056, {1}, {2, 1, 2}},
        {"plane, direction reported: stand-off, measured, stand-off", 10056, {2, 1, 2}, {2, 1, 2}, {0, 0, -1}},
        {"no command: nothing", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        // The taught path belongs to the store and not to the globals, so the previous row's
        // points are removed here or they would be counted again.
        if (CPmacArray* taught = m_machineHost.m_store.FindTaughtPath())
            taught->DeleteAll();
        Measure(c.command);
        Hit({0, 0, 0}, c.direction);
        ASSERT_EQ(TaughtCount(), static_cast<int>(c.firstTypes.size()));
        for (std::size_t n = 0; n < c.firstTypes.size(); ++n)
            EXPECT_EQ(TaughtAt(static_cast<int>(n)).GetType(), c.firstTypes[n]);
        // Sets command and required hits anew, so the second hit meets the row's command whatever
        // the first one did to the session. In the row with command 0, for instance, a hit ends in
        // completion.
        Measure(c.command);
        Hit({0, 0, -1}, c.direction);
        // The path grows across both hits, so the expected size is the sum and the later types are
        // read from behind the first ones.
        ASSERT_EQ(TaughtCount(), static_cast<int>(c.firstTypes.size() + c.laterTypes.size()));
        for (std::size_t n = 0; n < c.laterTypes.size(); ++n)
            EXPECT_EQ(TaughtAt(static_cast<int>(c.firstTypes.size() + n)).GetType(), c.laterTypes[n]);
    }
}

// The measured point is lowered by the ball's radius, 3 - 0.25 / 2 = 2.875. The stand-offs are
// taken from the reading itself, 3 + 0.15 = 3.15, and not from the lowered point.
TEST_F(MachineLinkEventsTest, VectorPointTeachingStandsOffAlongTheNormal)
{
    auto* tip = new Stylus_tp(0, Stylus_tp::kBall);
    tip->m_diameter = 0.25;
    g_stylusDb.ReplaceTip(tip);
    g_stylusDb.SetActiveTip(0, Stylus_tp::kBall);
    g_globalData.Motion().SetVectorPointStandOff(0.15);
    const double up[3] = {0, 0, 1};
    m_link.SetApproachVector(up);
    Measure(238);
    Hit({1, 2, 3});
    ASSERT_EQ(TaughtCount(), 3);
    ExpectPoint(TaughtAt(0).m_position, {1, 2, 3.15});
    ExpectPoint(TaughtAt(1).m_position, {1, 2, 2.875});
    ExpectPoint(TaughtAt(2).m_position, {1, 2, 3.15});
}

// The new point becomes the latest, and the former latest, still the origin here, moves to
// previous. Later points are judged against the line through these two.
TEST_F(MachineLinkEventsTest, IpKeyWhileTeachingRecordsAnIntermediatePoint)
{
    Measure(10050);
    Hit({4, 5, 6}, {0, 0, -1}, 2);
    ASSERT_EQ(TaughtCount(), 1);
    EXPECT_EQ(TaughtAt(0).GetType(), CPmacPt::typeInterim);
    ExpectPoint(m_link.IpLatest(), {4, 5, 6});
    ExpectPoint(m_link.IpPrevious(), {0, 0, 0});
    EXPECT_EQ(HitCount(), 0);
}

// Every row sends the same touch along -X; the command and the approach code already set decide
// whether the code, the sum, the offset hit and the mask change.
TEST_F(MachineLinkEventsTest, DirectionBookkeepingByCommand)
{
    struct Case {
        const char* name;
        int command;
        char directionBefore;
        char directionAfter;
        P3 sum;
        bool offsetHit;
        std::uint32_t mask;
    };
    // The direction {-2, 0, 0} is summed as {-1, 0, 0}, so its length does not weigh. Codes '5'
    // and 'B' survive command 10050 and 508, while '8' is replaced by '4', the code for -X. The
    // circle's offset hit lies 0.004 back against the travel, at 5.004.
    const Case cases[] = {
        {"circle keeps the offset hit", 10054, '5', '5', {0, 0, 0}, true, 0x0200},
        {"line takes the direction and sums it", 10052, '5', '4', {-1, 0, 0}, false, 0x0200},
        {"four-point intersect sums; its prompt takes the sum's code", 342, '9', '4', {-1, 0, 0}, false, 0x0200},
        {"point takes the direction", 10050, '8', '4', {0, 0, 0}, false, 0},
        {"3-D point keeps its code", 10050, '5', '5', {0, 0, 0}, false, 0},
        {"plane-coded point keeps its code", 508, 'B', 'B', {0, 0, 0}, false, 0},
        {"other commands keep nothing", 77, '9', '9', {0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        g_optionFlags.SetOption(optionbit::kAutoDirection);
        Pcs().RestoreNumbers({.current = Pcs().Current(), .active = Pcs().Active(), .max = Pcs().Max(), .serial = 1});
        // Sum and offset hit accumulate in the link, so they are cleared for each row; otherwise a
        // row expecting zeros could see the values of the one before.
        m_link.ResetDirectionSum();
        m_link.ClearOffsetHit();
        // Has to come after ResetAll, which sets the approach to '5'.
        m_link.Session().Measuring().SetApproach(c.directionBefore);
        Measure(c.command);
        Hit({5, 0, 0}, {-2, 0, 0});
        EXPECT_EQ(m_link.Session().Measuring().Approach(), c.directionAfter);
        ExpectPoint(m_link.DirectionSum(), c.sum);
        ExpectPoint(m_link.OffsetHit(), c.offsetHit ? P3{5.004, 0, 0} : P3{0, 0, 0});
        EXPECT_EQ(g_hitDirectionMask.m_mask, c.mask);
    }
}

// The touch travels along -X, which would give '4' if the option were on. Here the code set
// beforehand stays and is also what the hit stores.
TEST_F(MachineLinkEventsTest, NoBookkeepingWithoutAutomaticDirection)
{
    m_link.Session().Measuring().SetApproach('8');
    Measure(10052);
    Hit({5, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(m_link.Session().Measuring().Approach(), '8');
    EXPECT_EQ(g_hitDirectionMask.m_mask, 0u);
    EXPECT_EQ(HitAt(0).m_approachCode, '8');
}

TEST_F(MachineLinkEventsTest, DirectionsAreJudgedInTheCurrentPcs)
{
    // PCS 1 turns the machine's X into its Y.
    view_tp& pcs = Pcs().Build(1);
    // X and Y are exchanged, and Z is reversed so that the frame stays right-handed.
    const double rows[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pcs.m_axes[r][c] = rows[r][c];
    Pcs().Select(1);
    // Machine {3, 0.5, 0} is {0.5, 3, 0} in this PCS, so Y dominates and the code is '9', the same
    // as for machine +X further down.
    EXPECT_EQ(m_link.DominantAxisCode(3, 0.5, 0, false), '9');
    EXPECT_EQ(m_link.AddHitDirection(0, 0, 2), 2);
    EXPECT_EQ(g_hitDirectionMask.m_mask, 0x2000u);
    ExpectPoint(m_link.DirectionSum(), {0, 0, 1});  // the sum stays in machine axes
    // The last argument asks for the sum to be cleared as well, which the next line checks; the
    // earlier call passed false.
    EXPECT_EQ(m_link.DominantAxisCode(1, 0, 0, true), '9');
    ExpectPoint(m_link.DirectionSum(), {0, 0, 0});
}

// Command 1009 fills the first reference point and sets the state to 2; 1010 fills the second and
// sets it to 1. These touches, and the one under 193, go neither into the hit list nor into the
// taught path.
TEST_F(MachineLinkEventsTest, ReferencePointCommandsTakeThePointOnly)
{
    Measure(1009);
    Hit({1, 2, 3});
    ExpectPoint(m_link.RefPoint1(), {1, 2, 3});
    EXPECT_EQ(m_link.RefPointState(), 2);
    Measure(1010);
    Hit({4, 5, 6});
    ExpectPoint(m_link.RefPoint2(), {4, 5, 6});
    EXPECT_EQ(m_link.RefPointState(), 1);
    Measure(193);
    Hit({7, 8, 9});
    EXPECT_EQ(HitCount(), 0);
    EXPECT_EQ(TaughtCount(), 0);
}

TEST_F(MachineLinkEventsTest, ClipPlanePointEndsTheCommand)
{
    Measure(147);
    // Started at 3 so that the -1 below shows the counter was really reset.
    m_link.SetHitsToGo(3);
    EXPECT_TRUE(Hit({1, 2, 3}));
    EXPECT_EQ(m_link.Session().Command(), 0);
    EXPECT_EQ(m_link.HitsToGo(), -1);
    EXPECT_EQ(HitCount(), 0);
}

TEST_F(MachineLinkEventsTest, HitWithoutCommandIsCompletedAndCleared)
{
    CountingProfiler profiler;
    // The session is given a reference to this local, so it must be unsubscribed before the test
    // returns. The checks in between use EXPECT for that reason: a failed ASSERT would return
    // early and skip the unsubscribing.
    m_link.Session().Subscribe(profiler);
    m_link.SetHitsToGo(4);
    Hit({1, 2, 3});
    EXPECT_TRUE(m_link.Session().Hits().empty());
    EXPECT_EQ(m_link.Session().HitCount(), 0);
    EXPECT_EQ(m_link.Session().Command(), 0);
    EXPECT_EQ(m_status.m_text, "");
    EXPECT_EQ(m_link.HitsToGo(), -1);
    EXPECT_EQ(profiler.rebuilt, 2);  // once from the clear, once after the dispatch
    m_link.Session().Unsubscribe(profiler);
}

// The counter falls 4, 3, 2, 1 while hits are missing. The fifth hit makes the link send the
// command number to the window, once, and leaves the hits in the list for whoever handles it.
TEST_F(MachineLinkEventsTest, RequalificationIsFinishedOnceItsHitsAreIn)
{
    Measure(278, 5);
    for (int i = 0; i < 4; ++i) {
        Hit({1.0 * i, 2, 3});
        EXPECT_EQ(m_link.HitsToGo(), 5 - (i + 1));
    }
    EXPECT_TRUE(m_window.m_sentCommands.empty()) << "one hit still missing";
    Hit({5, 2, 3});
    ASSERT_EQ(m_window.m_sentCommands.size(), 1u);
    EXPECT_EQ(m_window.m_sentCommands[0], 278u);
    EXPECT_EQ(HitCount(), 5) << "the finish takes the hits";
}

// The end point comes first: 826 stores into RefPoint2 and arms 827 for one hit with approach 'D'
// and an empty list. 827 then stores into RefPoint1, and the prompt asks for an end point again.
TEST_F(MachineLinkEventsTest, StartAndEndPointCaptureChainsTheCommands)
{
    CountingProfiler profiler;
    m_link.Session().Subscribe(profiler);
    Measure(826, 1);
    Hit({1, 2, 3});
    ExpectPoint(m_link.RefPoint2(), {1, 2, 3});
    EXPECT_EQ(m_link.Session().Command(), 827);
    EXPECT_EQ(m_link.Session().RequiredHits(), 1);
    EXPECT_EQ(m_link.Session().Measuring().Approach(), 'D');
    EXPECT_TRUE(m_link.Session().Hits().empty());
    EXPECT_EQ(m_link.HitsToGo(), 1);
    EXPECT_EQ(m_status.m_text, "Capture Start Point");
    EXPECT_EQ(profiler.rebuilt, 1);  // from the clear only: the row ends the handler
    Hit({4, 5, 6});
    ExpectPoint(m_link.RefPoint1(), {4, 5, 6});
    EXPECT_EQ(m_status.m_text, "Capture the End Point");
    m_link.Session().Unsubscribe(profiler);
}

// Six hits are split three and three over the two radii, and the prompt names the hit to come.
// After the first hit it reads "Rad 1 (2/3)" and 5 are left to go.
TEST_F(MachineLinkEventsTest, OvalSlotPromptNamesTheNextHit)
{
    Measure(441, 6);
    m_link.ShowOvalSlotPrompt();
    EXPECT_EQ(m_status.m_text, "Measure Keyhole / Slot [ Rad 1 (1/3) ]");
    const char* labels[] = {"Rad 1 (2/3)", "Rad 1 (3/3)", "Rad 2 (1/3)", "Rad 2 (2/3)", "Rad 2 (3/3)"};
    // Stops after five hits, because the sixth would reach the required number and there would be
    // no next hit to name.
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        Hit({static_cast<double>(n), 0, 0});
        EXPECT_EQ(m_status.m_text, std::string("Measure Keyhole / Slot [ ") + labels[n] + " ]");
        EXPECT_EQ(m_link.HitsToGo(), 5 - n);
    }
    for (int n = 0; n < 2; ++n)
        m_link.Session().AddHit(hit_tp());  // 7 counted
    m_link.Session().SetRequiredHits(9);
    m_link.ShowOvalSlotPrompt();
    EXPECT_EQ(m_status.m_text, "Measure Keyhole / Slot [ Rad 1 (1/3) ]");
}

// Each line has its own approach code: '1' shows as -Y for the second hit, '6' as +X from the
// third hit on. Automatic direction is off, so the touches themselves do not change the codes.
TEST_F(MachineLinkEventsTest, FourPointIntersectPromptsEachLine)
{
    m_link.Session().Measuring().SetApproach('1');
    m_link.Session().Measuring().SetSecondApproach('6');
    Measure(342, 4);
    Hit({1, 0, 0});
    EXPECT_EQ(m_status.m_text, "4 Point Intersect, Probe -Y [ 2 of 4 ]");
    EXPECT_EQ(m_link.HitsToGo(), 3);
    Hit({2, 0, 0});
    EXPECT_EQ(m_status.m_text, "4 Point Intersect, Probe +X [ 3 of 4 ]");
}

TEST_F(MachineLinkEventsTest, FinishCodeEndsTheMeasurementWithTheHitsTaken)
{
    // A command that completes nothing of its own keeps the hits to be counted.
    Measure(0, 4);
    m_link.Session().SetCommand(342);
    Hit({1, 0, 0});
    Hit({0, 1, 0});
    EXPECT_TRUE(Hit({0, 0, 0}, {0, 0, 0}, 99));
    // The required number drops from 4 to the 2 hits taken, so the measurement counts as full.
    EXPECT_EQ(m_link.Session().RequiredHits(), 2);
    EXPECT_EQ(HitCount(), 2);  // code 99 brings no hit of its own
}

// Under the scanning probe's scan the finish code is the controller's end of the scan: the
// scanned feature takes every point streamed, and nothing is completed besides.
TEST_F(MachineLinkEventsTest, FinishCodeOfAScanningControllerClosesItsScan)
{
    // Counts the features in the program and gives 0 when there is no program yet, so it can be
    // called before anything is stored.
    auto stored = [this] {
        const CObList* list = m_machineHost.m_store.Program() ? m_machineHost.m_store.Program()->m_featureList : nullptr;
        return list ? list->GetCount() : 0;
    };
    Measure(825, 0);
    for (double x : {1.0, 1.1, 1.2})
        Hit({x, 0, 0});
    ASSERT_EQ(HitCount(), 3);
    EXPECT_EQ(stored(), 0) << "streamed points close nothing before the end";
    // The finish event carries a position, yet the stored feature has 3 hits and not 4: the
    // position is not taken as a point.
    EXPECT_TRUE(Hit({1.2, 0, 0}, {0, 0, 0}, 99));
    ASSERT_EQ(stored(), 1);
    const auto* scan = static_cast<const ent_tp*>(m_machineHost.m_store.Program()->m_featureList->GetTail());
    EXPECT_EQ(scan->m_subtype, 521);
    EXPECT_EQ(scan->m_hitCount, 3);
    EXPECT_EQ(HitCount(), 0);
}

// The raw position is converted to inches but neither scaled nor offset: 25.4 gives 1. The current
// position then has the factor 2 and the tip's 0.5 applied, and the global copy must agree with
// it. The rotary angle passes unchanged.
TEST_F(MachineLinkEventsTest, PositionsAreCorrectedAndKept)
{
    TwoTips();
    m_link.SetMmController(true);
    g_axisScaleX = 2.0;
    EXPECT_TRUE(m_link.OnJostrelPosition(25.4, 254.0, 0.0, 12.5));
    ExpectPoint(m_link.RawPosition(), {1, 10, 0});
    ExpectPoint(m_link.CurrentPosition(), {2, 10, 0.5});
    ExpectPoint(g_machinePosition, {2, 10, 0.5});
    EXPECT_EQ(g_reportedRotaryAngle, 12.5);
    EXPECT_EQ(HitCount(), 0);
}

TEST_F(MachineLinkEventsTest, PositionsOffTheLineOfTheLastTwoMakeIntermediatePoints)
{
    g_optionFlags.SetOption(optionbit::kIpCapture);
    // The distance off the line must exceed this. At y 0.05 the position is still within 0.1 of
    // the X axis and is dropped; at y 0.5 it becomes a point, and the line then runs from the
    // origin through {5, 0.5, 0}.
    g_ipGeneration = 0.1;
    // The last two intermediate points of a new program lie along X.
    m_link.ForgetTaughtPositions();
    m_link.OnJostrelPosition(5, 0.05, 0, 0);
    EXPECT_EQ(TaughtCount(), 0);
    m_link.OnJostrelPosition(5, 0.5, 0, 0);
    ASSERT_EQ(TaughtCount(), 1);
    EXPECT_EQ(TaughtAt(0).GetType(), CPmacPt::typeInterim);
    ExpectPoint(m_link.IpLatest(), {5, 0.5, 0});
    ExpectPoint(m_link.IpPrevious(), {0, 0, 0});
    // Along the new line: nothing.
    m_link.OnJostrelPosition(10, 1.0, 0, 0);
    EXPECT_EQ(TaughtCount(), 1);

    // During a run even a position far off the line teaches nothing.
    SetRunning(m_link.Run().Context(), true);
    m_link.OnJostrelPosition(0, 9, 9, 0);
    EXPECT_EQ(TaughtCount(), 1);
}

// With a spacing of 0.5, x 0.3 is too near the start and 0.6 is taken. The distance is then
// measured from 0.6, so 0.9 is only 0.3 further and is skipped.
TEST_F(MachineLinkEventsTest, SurfaceTracingTakesSpacedPositionsAsHits)
{
    g_stylusDb.SetActiveTip(0, 0);
    Measure(711, 10);
    m_link.BeginTracing(0.5);
    m_link.SetProbeDisabled(false); // Space starts the trace
    m_link.OnJostrelPosition(0.3, 0, 0, 0);
    EXPECT_EQ(HitCount(), 0);
    m_link.OnJostrelPosition(0.6, 0, 0, 0);
    ASSERT_EQ(HitCount(), 1);
    EXPECT_EQ(HitAt(0).m_approachCode, '5');
    // Reads 1 after the first traced hit, not the 9 that are left of the 10 required.
    EXPECT_EQ(m_link.HitsToGo(), 1);
    EXPECT_EQ(m_status.m_text, "Perform surface tracing.");
    // The last position taken is kept here, which is the base for the next spacing check.
    ExpectPoint(m_link.RefPoint1(), {0.6, 0, 0});
    m_link.OnJostrelPosition(0.9, 0, 0, 0);
    EXPECT_EQ(HitCount(), 1);
    // Disabling the probe pauses the trace: x 5 is well beyond the spacing, but it adds no hit.
    m_link.SetProbeDisabled(true);
    m_link.OnJostrelPosition(5, 0, 0, 0);
    EXPECT_EQ(HitCount(), 1);
}
