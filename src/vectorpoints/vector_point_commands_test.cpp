// The vector-point area over fakes of its host and services: its update rules, the
// targeted point's moves and tolerances, the search refused on a degenerate frame and run
// on a good one, and the vector-point file read block by block.
#include "vectorpoints/vector_point_commands.h"

#include "controls/window_placement.h"
#include "machine/measuring_session.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/tolerance_table.h"
#include "model/services/run_progress.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"
#include "vectorpoints/vector_pt_drive.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Inches. The expected ball-centre positions below are built from this value, and the fixture
// doubles it into the tip's diameter, so changing it here moves both sides together.
constexpr double kTipRadius = 0.04;

// Stands in for the area's host: it keeps the last normal and nominal it was handed, counts the
// other requests, and answers questions from fields a test sets beforehand.
class FakeVectorPointHost : public IVectorPointHost {
public:
    void SetVectorPointNormal(Vec3 machine) override { normal = machine; }
    void SetCadNominal(Vec3 pcs) override { cadNominal = pcs; }
    void CompleteFeature() override { ++completions; }
    std::vector<std::uint32_t> SelectedPickIds() override { return picks; }
    // Flips the real global format flag as well as counting, so code that reads the display unit
    // afterwards sees the change. The flag outlives the test that caused it.
    void ToggleInchMetric() override
    {
        ++unitToggles;
        g_formatFlags.SetFormat(formatbit::kMetric, !g_formatFlags.IsBitSet(formatbit::kMetric));
    }
    // Returning true means the question was answered, not cancelled. The answer itself comes from
    // confirmMetric, which starts as inch.
    bool ConfirmFileUnit(bool& metric) override
    {
        ++unitQuestions;
        metric = confirmMetric;
        return true;
    }

    Vec3 normal;
    Vec3 cadNominal;
    int completions = 0;
    int unitToggles = 0;
    int unitQuestions = 0;
    bool confirmMetric = false;
    std::vector<std::uint32_t> picks;
};

// Builds the area over fakes and puts the globals it works with into a known state: inch display,
// PCS 0, an overtravel of 0.1 and one ball tip. The members, m_area included, are already
// constructed when the constructor body runs, so these settings reach the area only through later
// calls.
class VectorPointCommandsTest : public ::testing::Test {
protected:
    VectorPointCommandsTest()
    {
        SetProfileFolder(testsupport::MakeTempDir("vector_points"));
        m_motion.canDrive = true;
        m_motion.dccMachine = true;
        // Set again for each test because opening a vector-point file can overwrite this global
        // with the file's own overtravel.
        g_globalData.Motion().SetOverTravel(0.1);
        // The tests hand over points in PCS coordinates and compare them directly with machine
        // positions, which only works while the selected system leaves coordinates unchanged.
        Pcs().Select(0);
        g_formatFlags.SetFormat(formatbit::kMetric, false);
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = 2 * kTipRadius;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
    }
    ~VectorPointCommandsTest() override { SetProfileFolder(""); }

    // Binary mode keeps each "\n" as written, so the parser gets the same bytes on every platform.
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned.
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = testsupport::MakeTempDir("vector_point_files") + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Returns a copy, so a list taken midway through a test stays as it was while later moves are
    // added to the fake.
    std::vector<testsupport::FakeMotionService::Call> Calls() const { return m_motion.calls; }

    CScriptedDriver m_script;
    FakeVectorPointHost m_host;
    MeasuringSession m_session;
    testsupport::FakeMotionService m_motion;
    testsupport::FakeStatusLine m_status;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    testsupport::FakeRunProgress m_run;
    VectorPointContext m_ctx{m_host, m_session, m_motion, m_status, m_document, m_window, m_dialogs, m_run};
    // Declared last so that it is destroyed first: the area requires its host and services to
    // outlive it.
    VectorPointCommands m_area{m_ctx};
};

// The size is asserted first because a short vector would be indexed out of range. A failed ASSERT
// leaves only this helper, so the calling test carries on.
void ExpectPoint(const std::vector<double>& p, Vec3 v)
{
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], v.x, 1e-9);
    EXPECT_NEAR(p[1], v.y, 1e-9);
    EXPECT_NEAR(p[2], v.z, 1e-9);
}

} // namespace

// The rows change one condition at a time from an enabled case. The first import row is enabled
// with auto direction off, which shows that import, unlike Vector Point, does not depend on that
// option.
TEST_F(VectorPointCommandsTest, CommandsFollowAutoDirectionTheEditLockAndTheRun)
{
    struct Case {
        const char* name;
        unsigned id;
        bool autoDirection;
        bool editLock;
        int runState;
        bool enabled;
    };
    const Case cases[] = {
        {"vector point", cmd::kVectorPoint, true, false, 0, true},
        {"vector point without auto direction", cmd::kVectorPoint, false, false, 0, false},
        {"vector point with the edit lock", cmd::kVectorPoint, true, true, 0, false},
        {"vector point in a run", cmd::kVectorPoint, true, false, 1, false},
        {"import", cmd::kImportVectorPoints, false, false, 0, true},
        {"import in a run", cmd::kImportVectorPoints, true, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_optionFlags.SetOption(optionbit::kAutoDirection, c.autoDirection);
        g_optionFlags.SetOption(optionbit::kEditLock, c.editLock);
        SetRunning(m_run.context, c.runState != 0);
        // Starts from the opposite of the expected answer, so a handler that returns true without
        // writing the flag fails the row.
        bool enabled = !c.enabled;
        ASSERT_TRUE(m_area.OnUpdateCommand(c.id, enabled));
        EXPECT_EQ(enabled, c.enabled);
    }
    bool enabled = false;
    // An id the area does not own must return false, which is different from owning the command
    // and greying it.
    EXPECT_FALSE(m_area.OnUpdateCommand(10002, enabled));
    // The run state and the option flags are changed outside any local scope, so the run and the
    // edit lock are switched off before the test ends.
    SetRunning(m_run.context, false);
    g_optionFlags.SetOption(optionbit::kEditLock, false);
}

TEST_F(VectorPointCommandsTest, TargetedPointStandsOffProbesAndStandsOffAlongTheNormal)
{
    ASSERT_TRUE(m_area.MeasureTargetedPoint({10, 20, 5}, {0, 0, 1}, true));
    EXPECT_EQ(m_session.Command(), cmd::kVectorPointTargeted);
    EXPECT_EQ(m_session.RequiredHits(), 1);
    EXPECT_EQ(m_host.normal, (Vec3{0, 0, 1}));
    // Accepting the target and driving to it are separate steps. The three calls counted below all
    // come from here, so MeasureTargetedPoint has moved nothing.
    ASSERT_TRUE(m_area.RunTargetedProbe());
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    // The file's stand-off is 0.2 unless it names one: A = S + (r + 0.2) N, E = S + (r - o) N.
    EXPECT_EQ(calls[0].kind, testsupport::FakeMotionService::Call::kMove);
    // 5 + 0.04 + 0.2 = 5.24, the ball centre's height at the stand-off.
    ExpectPoint(calls[0].point, {10, 20, 5 + kTipRadius + 0.2});
    EXPECT_EQ(calls[1].kind, testsupport::FakeMotionService::Call::kProbe);
    // The ball touches the nominal surface with its centre at 5.04. The probing move aims 0.1
    // further, at 4.94, so a surface slightly below nominal is still reached.
    ExpectPoint(calls[1].point, {10, 20, 5 + kTipRadius - 0.1});
    ExpectPoint(calls[2].point, {10, 20, 5 + kTipRadius + 0.2});
    EXPECT_EQ(m_motion.pointCount, 1);
    double a[3], s[3];
    // The target is still held after the probe. The second array is the nominal surface point
    // itself, without the tip radius, hence exactly 5.
    ASSERT_TRUE(m_area.TargetedPathPoints(a, s));
    EXPECT_DOUBLE_EQ(s[2], 5.0);
}

TEST_F(VectorPointCommandsTest, TargetedPointRefusesAZeroNormalAndMovesNothing)
{
    EXPECT_FALSE(m_area.MeasureTargetedPoint({1, 2, 3}, {0, 0, 0}, true));
    // A refused target must leave nothing behind to drive to, so the probe is refused too, and the
    // session does not switch to the targeted command.
    EXPECT_FALSE(m_area.RunTargetedProbe());
    EXPECT_TRUE(Calls().empty());
    EXPECT_NE(m_session.Command(), cmd::kVectorPointTargeted);
}

TEST_F(VectorPointCommandsTest, TargetedPointIsNotDrivenWhenTheMachineIsNotReady)
{
    ASSERT_TRUE(m_area.MeasureTargetedPoint({1, 2, 3}, {1, 0, 0}, true));
    // Cleared only after the target was accepted, so the refusal that follows can come only from
    // the drive step. It must happen before the first stand-off move, leaving the call list empty.
    m_motion.ready = false; // the operator cancelled starting the motors
    EXPECT_FALSE(m_area.RunTargetedProbe());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(VectorPointCommandsTest, StoredPointTakesItsNominalBandAndProbeDeviation)
{
    ASSERT_TRUE(m_area.MeasureTargetedPoint({1, 2, 3}, {0, 0, 1}, true));
    ent_tp record;
    record.m_kind = Kind::Point;
    record.m_creationCode = 'E';
    m_area.OnVectorPointStored(record, cmd::kVectorPointTargeted);
    // Tolerance slots 0 to 2 take the nominal x, y and z of the target, and slot 9 takes a band
    // symmetrical about zero.
    EXPECT_DOUBLE_EQ(record.GetTolNominal(0), 1.0);
    EXPECT_DOUBLE_EQ(record.GetTolNominal(1), 2.0);
    EXPECT_DOUBLE_EQ(record.GetTolNominal(2), 3.0);
    EXPECT_DOUBLE_EQ(record.GetTolPlus(9), 0.001);  // the 'G' band
    EXPECT_DOUBLE_EQ(record.GetTolMinus(9), -0.001);
    EXPECT_EQ(record.m_directionCode, '1');
    // Storing the record ends the measurement: the session falls back to command 0 and the
    // positioning dialog is destroyed, so the next target opens a new one.
    EXPECT_EQ(m_session.Command(), 0);
    EXPECT_FALSE(m_area.PositioningDialog());
    EXPECT_FALSE(m_window.m_rebuilds.empty());
    EXPECT_EQ(m_window.m_graphicsRefreshes, 1);
}

// The positioning dialog opens where it stood when the last point was stored; with nothing
// (or a damaged entry) kept, it opens centred.
TEST_F(VectorPointCommandsTest, PositioningOpensWhereItStoodAtTheLastPoint)
{
    // Opens a targeted point and gives the dialog's window rectangle, or an empty one if there is
    // no window. It uses EXPECT because ASSERT cannot return from a lambda that yields a value.
    auto openRect = [this](Vec3 target) {
        CRect rect;
        EXPECT_TRUE(m_area.MeasureTargetedPoint(target, {0, 0, 1}, true));
        if (CVectorPtDrive* drive = m_area.PositioningDialog(); drive && drive->GetSafeHwnd())
            drive->GetWindowRect(&rect);
        return rect;
    };
    // Storing is what closes the dialog and writes its place to the profile. It has to run between
    // two openings, or the second would not build a new dialog.
    auto storePoint = [this] {
        ent_tp record;
        record.m_kind = Kind::Point;
        record.m_creationCode = 'E';
        m_area.OnVectorPointStored(record, cmd::kVectorPointTargeted);
    };
    const CRect centred = openRect({1, 2, 3});
    // An empty rectangle would mean that no window was created, and the comparisons below would
    // then prove nothing.
    ASSERT_FALSE(centred.IsRectEmpty());
    // Opposite edges shift by the same amount, 37 across and 23 down, so the size stays the same
    // and only the place differs from the centred one.
    const CRect moved(centred.left + 37, centred.top + 23, centred.right + 37, centred.bottom + 23);
    m_area.PositioningDialog()->MoveWindow(moved);
    storePoint();
    ASSERT_FALSE(m_area.PositioningDialog());
    CWindowPlacement kept;
    ASSERT_TRUE(ReadWindowPlacement(kept, "Settings", "VPDrive"));
    EXPECT_EQ(CRect(kept.left, kept.top, kept.right, kept.bottom), moved);

    EXPECT_EQ(openRect({4, 5, 6}), moved);
    // Closes the dialog before the entry is damaged. Storing writes the place again, so in the
    // other order it would replace the damaged text.
    storePoint();

    WriteProfileString("Settings", "VPDrive", "0,1,-1,-1");
    EXPECT_EQ(openRect({7, 8, 9}), centred) << "a damaged entry is passed over";
}

TEST_F(VectorPointCommandsTest, SearchIsRefusedBeforeAnyMoveWhenTheCapturedPointIsTheTarget)
{
    m_session.Begin(cmd::kVectorPointCaptureTarget);
    const double target[3] = {1, 2, 3};
    EXPECT_TRUE(m_area.OnVectorPointSignal(cmd::kVectorPointCaptureTarget, 1, target));
    EXPECT_EQ(m_session.Command(), cmd::kVectorPointIpWait);
    // The IP key at the target itself: no frame, a message, nothing moves.
    EXPECT_TRUE(m_area.OnVectorPointSignal(cmd::kVectorPointIpWait, 2, target));
    // The signal was handled, hence the true above, yet no search began. Handling a signal and
    // accepting its point are separate results.
    EXPECT_TRUE(Calls().empty());
    ASSERT_FALSE(m_script.MessageBoxes().empty());
    EXPECT_NE(m_script.LastMessage().find("target itself"), std::string::npos);
    // The session keeps waiting for the IP key, so the operator can move away and try again
    // without capturing the target a second time.
    EXPECT_EQ(m_session.Command(), cmd::kVectorPointIpWait);
}

TEST_F(VectorPointCommandsTest, SearchTouchesAroundTheCapturedPointThenMeasuresAlongTheFittedNormal)
{
    m_session.Begin(cmd::kVectorPointCaptureTarget);
    const double target[3] = {1, 2, 3};
    const double above[3] = {1, 2, 4};
    ASSERT_TRUE(m_area.OnVectorPointSignal(cmd::kVectorPointCaptureTarget, 1, target));
    ASSERT_TRUE(m_area.OnVectorPointSignal(cmd::kVectorPointIpWait, 2, above));
    EXPECT_EQ(m_session.Command(), cmd::kVectorPointSearch);
    // Three hits are needed because the search fits a plane to them to find the normal.
    EXPECT_EQ(m_session.RequiredHits(), 3);
    // Three touches of stand-off, probe, stand-off on the circle of 0.3 inch about the axis.
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 9u);
    // The axis runs from the target up to the captured point, here +Z. Half of the 0.3 circle puts
    // the first touch at x = 1 + 0.15, at the captured height of 4.
    ExpectPoint(calls[0].point, {1.15, 2, 4});
    // The travel is the 1 inch from the captured point down to the target plus the 0.1 overtravel,
    // ending at z = 2.9.
    ExpectPoint(calls[1].point, {1.15, 2, 4 - 1.1});
    // The fitted plane (its normal either way) gives the point after the search.
    const double normal[3] = {0, 0, -1};
    ASSERT_TRUE(m_area.OnVectorPointPlane(cmd::kVectorPointSearch, normal));
    EXPECT_EQ(m_session.Command(), cmd::kVectorPointAfterSearch);
    // A fitted plane has no preferred side, so the area turns the normal towards the captured
    // point: (0, 0, -1) comes in and (0, 0, 1) goes to the host.
    EXPECT_EQ(m_host.normal, (Vec3{0, 0, 1}));
    const auto after = Calls();
    // The nine search moves stay in the list, so the measurement after the search occupies entries
    // 9 to 11.
    ASSERT_EQ(after.size(), 12u);
    // The target was a touch: its ball centre stands one tip radius off the surface.
    ExpectPoint(after[9].point, {1, 2, 3 + 0.15});
    ExpectPoint(after[10].point, {1, 2, 3 - kTipRadius - 0.1});
}

TEST_F(VectorPointCommandsTest, DamagedFileIsRefusedNamingItsLineAndLeftClosed)
{
    // The seventh line has an exponent without digits. The point before it is well formed, so the
    // test also shows that one bad line refuses the whole file.
    const std::string path = WriteFile("bad.txt", "U:I\nH:0.01\nL:-0.01\nE:0.001\nSTART\n1 2 3 0 0 1\n1.5E 2 3 0 0 1\nSTOP\n");
    EXPECT_FALSE(m_area.OpenFile(path));
    EXPECT_FALSE(m_area.IsFileOpen());
    EXPECT_NE(m_script.LastMessage().find("line 7"), std::string::npos) << m_script.LastMessage();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(VectorPointCommandsTest, FileHeaderUnitAndBlocksDriveThePoints)
{
    // Every length is in millimetres: S:5.08 becomes 0.2 inch and O:2.54 becomes 0.1 inch. The H:
    // between the two points applies only from the second one on.
    const std::string path = WriteFile("flange.txt", "U:M\nH:0.05\nL:-0.05\nE:0.01\nS:5.08\nO:2.54\nSTART\nN:FLANGE\n"
                                                     "M:CHECK FLANGE FACE\n25.4 50.8 76.2 0 0 1\nH:0.1\n"
                                                     "0 0 25.4 1 0 0\nSTOP\n");
    ASSERT_TRUE(m_area.OpenFile(path));
    EXPECT_EQ(m_host.unitToggles, 1); // the display follows the millimetre file
    EXPECT_DOUBLE_EQ(m_area.FileUnit(), 25.4);
    EXPECT_NEAR(g_globalData.Motion().OverTravel(), 0.1, 1e-12);
    EXPECT_NEAR(m_area.Defaults().upper, 0.05 / 25.4, 1e-12);
    // First point: the comment step goes first, then the point in inches.
    ASSERT_TRUE(m_area.NextFilePoint());
    ASSERT_EQ(m_document.m_steps.size(), 1u);
    EXPECT_EQ(m_document.m_steps[0].code, 1148);
    EXPECT_EQ(m_document.m_steps[0].text, "CHECK FLANGE FACE");
    double a[3], s[3];
    ASSERT_TRUE(m_area.TargetedPathPoints(a, s));
    EXPECT_NEAR(s[0], 1.0, 1e-12);
    EXPECT_NEAR(s[1], 2.0, 1e-12);
    EXPECT_NEAR(s[2], 3.0, 1e-12);
    EXPECT_NEAR(a[2], 3.0 + kTipRadius + 0.2, 1e-12); // S: 5.08 mm
    // Second point, after the block's own H:.
    ASSERT_TRUE(m_area.NextFilePoint());
    EXPECT_NEAR(m_area.Defaults().upper, 0.1 / 25.4, 1e-12);
    ASSERT_TRUE(m_area.TargetedPathPoints(a, s));
    // The second point lies at x = 0 with its normal along +X, so the stand-off now shows in x: 0
    // + 0.04 + 0.2 = 0.24.
    EXPECT_NEAR(a[0], kTipRadius + 0.2, 1e-12);
    // The end of the block starts it again.
    EXPECT_FALSE(m_area.NextFilePoint());
    ASSERT_TRUE(m_area.NextFilePoint());
    // Starting the block again also repeats its comment step, so the program now holds it twice.
    EXPECT_EQ(m_document.m_steps.size(), 2u);
    // Opening the millimetre file switched the global display to metric, and this puts it back to
    // inch.
    g_formatFlags.SetFormat(formatbit::kMetric, false);
}

TEST_F(VectorPointCommandsTest, MissingHeaderValuesAreAskedInTheFileUnit)
{
    const std::string path = WriteFile("bare.txt", "START\n1 2 3 0 0 1\nSTOP\n");
    m_host.confirmMetric = false;
    // The answers are used in the order the values are asked: upper, then lower. With the list
    // used up, the remaining three questions count as cancelled.
    m_dialogs.m_values = {0.003, -0.002}; // the probe deviation, stand-off and overtravel are cancelled
    // Cancelling a value does not refuse the file; the value already in force stays.
    ASSERT_TRUE(m_area.OpenFile(path));
    EXPECT_EQ(m_host.unitQuestions, 1);
    ASSERT_EQ(m_dialogs.m_valueAsks.size(), 5u);
    EXPECT_DOUBLE_EQ(m_area.Defaults().upper, 0.003);
    EXPECT_DOUBLE_EQ(m_area.Defaults().lower, -0.002);
    EXPECT_DOUBLE_EQ(m_area.Defaults().probeDev, 0.0002); // cancelled: the default
    // The overtravel question was cancelled, so the fixture's 0.1 remains.
    EXPECT_DOUBLE_EQ(g_globalData.Motion().OverTravel(), 0.1);
    EXPECT_EQ(m_dialogs.m_valueAsks[2].minimum, 0.0); // no negative probe deviation
}

TEST_F(VectorPointCommandsTest, RunReplayGivesTheStoredNormalToTheTouch)
{
    ent_tp entry;
    entry.m_kind = Kind::Point;
    entry.m_creationCode = 'E';
    entry.m_geometry.point.direction[0] = 0.0;
    // Deliberately of length 2: the host must receive a unit vector with its direction kept, so
    // (0, -2, 0) arrives as (0, -1, 0).
    entry.m_geometry.point.direction[1] = -2.0;
    entry.m_geometry.point.direction[2] = 0.0;
    m_area.ReplayVectorPoint(entry);
    EXPECT_EQ(m_host.normal, (Vec3{0, -1, 0}));
}
