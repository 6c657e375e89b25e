// The laser line scanner's commands on the simulated machine and its simulated scanner:
// the line filter, collected lines as features, the surface search and its limit, a
// raster over the example block's top face, the exposure and the configuration dialog.
#include "machine/laser/laser_commands.h"

#include "controls/data_entry.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_laser.h"
#include "devices/simulated_machine.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/laser/laser_config.h"
#include "machine/machine_link.h"
#include "machine/machine_test_support.h"
#include "machine/measuring_session.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Standard spacing of the simulated readings' error, handed to the machine in `Connect`. Surface
// checks allow five times this, 5 * 0.0005 = 0.0025 inches, so raising it loosens every check that
// uses it.
constexpr double kNoise = 0.0005;

// Joins a simulated machine, its controller link and a simulated scanner to the real
// `LaserCommands`. A test calls `Connect` first, starts a command, then lets `Settle` play out the
// moves and the commands their path codes ask for. Time passes only when the manual clock is run,
// so a test decides when motion happens.
class LaserCommandsTest : public ::testing::Test, protected machinetest::ScriptedMachine {
protected:
    // Puts the global state the laser commands read into a known condition: a temporary profile
    // folder, so written settings stay inside the test, tip 3 active as a laser, and an exposure
    // of 0.008333 s. `InitialiseScanner` later sends that exposure as 8333 microseconds.
    void SetUp() override
    {
        SetProfileFolder(testsupport::MakeTempDir("laser"));
        auto* tip = new Stylus_tp(3, Stylus_tp::kLaser);
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(3, Stylus_tp::kLaser);
        g_globalData.Laser().ChooseScanner(0, 240);
        g_globalData.Laser().SetExposure(0.008333);
        g_globalData.Motion().SetTraverseSpeed(10.0);
        g_globalData.Motion().SetProbingSpeed(2.0);
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = g_axisScaleA = 1.0;
    }
    // The controller is detached while the machine still exists, since the members are destroyed
    // only after this. The tips and the profile folder are global and would otherwise carry over
    // into the next test.
    void TearDown() override
    {
        m_jostrel.Attach(nullptr);
        g_stylusDb.Reset();
        SetProfileFolder("");
    }
    // Builds the machine at `start` and brings the scanner up on it. The order matters: the
    // controller must be attached and the scanner handed over before `InitialiseScanner`, which
    // sends it the settings made in `SetUp`. With `dcc` false the link is told that the machine
    // cannot drive itself.
    void Connect(SSimVector start, bool dcc = true)
    {
        SSimulatedMachineSettings s;
        s.partFile = "example:block_with_bore";
        s.startHomed = true;
        s.startMotorsOn = true;
        s.startPosition = start;
        s.noise = kNoise;
        s.stepMs = 1;
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        // The probe carries the scanner instead of a touch module: nothing on it can trip.
        m_machine->FitStylus(std::nullopt);
        m_machine->SetEventSink(&m_sink);
        m_jostrel.Attach(m_machine.get());
        m_machineHost.m_jostrel = &m_jostrel;
        m_link.Motion().SetDccMachine(dcc ? 1 : 0);
        auto scanner = std::make_unique<CSimulatedLaser>(*m_machine);
        // The plain pointer is taken before the move, because afterwards `scanner` is null and
        // `m_laser` is the owner.
        m_scanner = scanner.get();
        m_laser.SetScanner(std::move(scanner));
        ASSERT_TRUE(m_laser.InitialiseScanner());
        // The controller's first position report.
        m_link.OnJostrelPosition(start.x, start.y, start.z, 0.0);
        // The path codes of the laser's moves bring the next line or the next look, as the
        // run engine's handler posts them.
        m_sink.m_pathCodeHandler = [this](int code) {
            // Codes only queue a command here. Running it at once would start a new move from
            // inside the controller's own report; `Settle` runs it after the clock has gone idle.
            // -14 asks for a line to be collected, -15 for another look at the surface.
            if (code == -14) {
                m_pendingCommands.push_back(cmd::kCollectScanLine);
            } else if (code == -15) {
                m_pendingCommands.push_back(cmd::kZeroScanner);
                m_jostrel.ModeJOY();
            }
            // The path is released after every code, also those that queue nothing, so that the
            // controller does not stay waiting at it.
            m_jostrel.ContinuePath();
        };
        Settle();
    }
    // Runs the clock until nothing is left to do, then the queued commands one by one, each
    // followed by its own motion. A command may start a move whose path code queues another, so
    // the loop tests the queue afresh each time. It ends for a surface search because that search
    // is capped.
    void Settle()
    {
        m_clock.RunUntilIdle();
        while (!m_pendingCommands.empty()) {
            // The id is copied and removed before the command runs, since the command's motion may
            // append to the same vector.
            const unsigned id = m_pendingCommands.front();
            m_pendingCommands.erase(m_pendingCommands.begin());
            EXPECT_TRUE(m_laser.OnCommand(id));
            m_clock.RunUntilIdle();
        }
    }
    // The program's features in list order, empty when there is no program or no list yet. The
    // pointers stay the store's and must not be deleted.
    std::vector<ent_tp*> Features() const
    {
        std::vector<ent_tp*> out;
        const MainObject* program = m_machineHost.m_store.Program();
        for (POSITION pos = program && program->m_featureList ? program->m_featureList->GetHeadPosition() : nullptr;
             pos;)
            out.push_back(static_cast<ent_tp*>(program->m_featureList->GetNext(pos)));
        return out;
    }

    // Members are destroyed in reverse order. The scanner is built on `*m_machine` and owned by
    // `m_laser`, so `m_laser` has to stay declared after `m_machine`, and the clock before both.
    CManualScheduler m_clock;
    CJostrelEventSink m_sink{m_link};
    std::unique_ptr<CSimulatedMachine> m_machine;
    // Borrowed from `m_laser`, and null until `Connect` has run.
    CSimulatedLaser* m_scanner = nullptr;
    CJostrel m_jostrel;
    LaserCommands m_laser{m_link};
    std::vector<unsigned> m_pendingCommands;
    CScriptedDriver m_script;
};

} // namespace

// The inner point is judged by its neighbours. Their X distance of 0.002 passes and 0.004 does
// not, so the limit lies between. The Z step to the next point counts with its sign: +0.02 drops
// the point, -0.02 keeps it. First and last points stay in each case.
TEST(LaserLineTest, FilterKeepsTheEndsAndJudgesInnerPointsBySignedSteps)
{
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        std::vector<bool> kept;
    };
    const Case cases[] = {
        {"two points are both ends", {{0, 0, 0}, {1, 0, 0}}, {true, true}},
        // x(k+1) - x(k-1) is 0.002: close enough; flat.
        {"close and flat", {{0, 0, 0}, {0.001, 0, 0}, {0.002, 0, 0}}, {true, true, true}},
        {"points too far apart", {{0, 0, 0}, {0.002, 0, 0}, {0.004, 0, 0}}, {true, false, true}},
        {"a rising step after the point drops it", {{0, 0, 0}, {0.001, 0, 0}, {0.002, 0, 0.02}}, {true, false, true}},
        {"a falling step keeps it", {{0, 0, 0}, {0.001, 0, 0}, {0.002, 0, -0.02}}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FilterLaserLine(c.points), c.kept);
    }
}

// Feeds the same height of 10.0 each time and notes the offsets asked for: up in steps of 0.5 to
// +2.0, back to the start, down to -2.0, and back to the start again before the search gives up.
TEST(LaserLineTest, ZeroingSearchesUpThenDownAndGivesUpAfterOneSweepEachWay)
{
    CLaserZeroing zeroing;
    std::vector<double> heights;
    double height = 0.0;
    while (zeroing.NextSearchHeight(10.0, height))
        heights.push_back(height - 10.0);
    // Exact comparison works because multiples of 0.5 and their sums with 10.0 have no rounding
    // error in a double.
    EXPECT_EQ(heights, (std::vector<double>{0.5, 1.0, 1.5, 2.0, 0.0, -0.5, -1.0, -1.5, -2.0, 0.0}));
    EXPECT_FALSE(zeroing.IsSearching()) << "a search after giving up starts fresh";
    ASSERT_TRUE(zeroing.NextSearchHeight(4.0, height));
    EXPECT_DOUBLE_EQ(height, 4.5);
    // After a surface was found the next search starts where it stands.
    zeroing.Found();
    // The contrast with the fresh search above is the point: that one went straight to 4.5, while
    // after `Found` the first look is at 4.0 itself.
    ASSERT_TRUE(zeroing.NextSearchHeight(4.0, height));
    EXPECT_DOUBLE_EQ(height, 4.0);
}

// At Z 2.2 the top face, at Z 2.0, is already in the scanner's window, so one read is enough and
// no search is needed.
TEST_F(LaserCommandsTest, ACollectedLineWithNoMeasurementIsAPolyLineOnTheTopFace)
{
    Connect({10.0, 13.5, 2.2});
    EXPECT_EQ(m_scanner->GetLineMode(), 2);
    // 0.008333 s from `SetUp`, in microseconds.
    EXPECT_EQ(m_scanner->GetExposure(), 8333);
    ASSERT_TRUE(m_laser.OnCollectScanLine());
    const std::vector<ent_tp*> features = Features();
    ASSERT_EQ(features.size(), 1u);
    const ent_tp& line = *features[0];
    EXPECT_EQ(line.m_kind, Kind::Line);
    EXPECT_EQ(line.m_subtype, 521);
    EXPECT_EQ(line.m_creationCode, 'S');
    ASSERT_NE(line.m_hitList, nullptr);
    EXPECT_GT(line.m_hitCount, 2);
    // The line runs along X, so Y must be the machine's 13.5 exactly, while Z carries the
    // simulated noise and gets a tolerance.
    for (POSITION pos = line.m_hitList->GetHeadPosition(); pos;) {
        const auto* hit = static_cast<const hit_tp*>(line.m_hitList->GetNext(pos));
        EXPECT_NEAR(hit->m_position[2], 2.0, 5 * kNoise);
        EXPECT_DOUBLE_EQ(hit->m_position[1], 13.5);
    }
    EXPECT_EQ(m_link.Session().HitCount(), 0) << "the hits went to the feature";
    // A second line is a second feature.
    ASSERT_TRUE(m_laser.OnCollectScanLine());
    EXPECT_EQ(Features().size(), 2u);
}

TEST_F(LaserCommandsTest, ALineAfterAnEndedMeasurementHoldsOnlyItsOwnPoints)
{
    // A measurement ended without its hits being used (its command set to none) left them
    // in the session, and the next line collected with no measurement under way took them in.
    Connect({10.0, 13.5, 2.2});
    IMeasuringSession& session = m_link.Session();
    session.Begin(static_cast<std::int32_t>(cmd::kMeasureCircle));
    // Four are required so that the two hits added below leave the measurement unfinished and stay
    // in the session.
    session.SetRequiredHits(4);
    for (const double x : {1.0, 2.0}) {
        // Z 9.0 is 7 inches above the top face, so a leftover hit that slipped into the line would
        // fail the height check at the end by far.
        const double far[3] = {x, 20.0, 9.0};
        m_link.AddHit(1, '5', far, false);
    }
    ASSERT_EQ(session.HitCount(), 2);
    session.SetCommand(0);
    ASSERT_TRUE(m_laser.OnCollectScanLine());
    const std::vector<ent_tp*> features = Features();
    ASSERT_EQ(features.size(), 1u);
    ASSERT_NE(features[0]->m_hitList, nullptr);
    for (POSITION pos = features[0]->m_hitList->GetHeadPosition(); pos;) {
        const auto* hit = static_cast<const hit_tp*>(features[0]->m_hitList->GetNext(pos));
        EXPECT_NEAR(hit->m_position[2], 2.0, 5 * kNoise) << "a point of the line on the top face";
    }
}

// The two callers treat the same failed read differently: collecting just returns false, while
// zeroing shows the message and returns 0. The empty message list after the first call proves that
// the one box found later came from zeroing.
TEST_F(LaserCommandsTest, AReadFailureSaysSoInTheLaserMessage)
{
    Connect({10.0, 13.5, 2.2});
    m_scanner->SetReadFailure(true);
    EXPECT_FALSE(m_laser.OnCollectScanLine()) << "collecting ends silently";
    EXPECT_TRUE(m_script.MessageBoxes().empty());
    EXPECT_EQ(m_laser.ZeroScannerWindow(true), 0.0);
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_NE(m_script.MessageBoxes()[0].text.find("laser scanner did not deliver"), std::string::npos);
}

// From 3.2 the search looks up as far as 5.2, returns to 3.2 and then goes down through 2.7 to
// 2.2, a height from which the tests above already read the face. The final move puts the machine
// at Z 2.0, the surface itself.
TEST_F(LaserCommandsTest, ZeroingFindsTheSurfaceAndCentresTheWindowOnIt)
{
    // 1.2 inches above the top face: nothing in the window, the search looks lower... after
    // looking higher first.
    Connect({10.0, 13.5, 3.2});
    m_laser.OnZeroScanner();
    Settle();
    EXPECT_NEAR(m_machine->GetPosition().z, 2.0, 5 * kNoise) << "the surface in the middle of the window";
    EXPECT_FALSE(m_laser.Zeroing().IsSearching());
    EXPECT_TRUE(m_script.MessageBoxes().empty());
}

// The search ends by its own limit here, which also shows that `Settle` cannot loop for ever on
// path code -15.
TEST_F(LaserCommandsTest, ZeroingOverNothingGivesUpAfterItsCap)
{
    // Beside the block and far above the table: no surface within 2 inches either way.
    Connect({4.0, 4.0, 12.0});
    m_laser.OnZeroScanner();
    Settle();
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_NE(m_script.MessageBoxes()[0].text.find("found no surface"), std::string::npos);
    // One read before the search moves at all, then one after each move.
    EXPECT_EQ(m_scanner->GetReads(), 1 + CLaserZeroing::kMostSearchMoves);
    // The last height tried is offset 0.0, so giving up leaves the machine at its starting height
    // without an extra move.
    EXPECT_NEAR(m_machine->GetPosition().z, 12.0, 1e-9) << "the last look was from where it began";
}

// The block is out of the window as in the search test, but a machine that cannot drive itself
// must not be sent searching.
TEST_F(LaserCommandsTest, ZeroingOnAManualMachineMovesNothing)
{
    Connect({10.0, 13.5, 3.2}, false);
    EXPECT_EQ(m_laser.ZeroScannerWindow(true), 0.0);
    // The clock is run directly, not through `Settle`, which would empty the queue of commands
    // that is checked below.
    m_clock.RunUntilIdle();
    EXPECT_EQ(m_machine->GetPosition().z, 3.2);
    EXPECT_TRUE(m_pendingCommands.empty());
}

// Both corners have X 10.0, so the rectangle has no width and a single pass along Y covers it. The
// 0.6 inches at a step of 0.2 give lines at 13.0, 13.2, 13.4 and 13.6. Rounding in the repeated
// step may allow one more at 13.8, hence four or five.
TEST_F(LaserCommandsTest, ARasterOverTheTopFaceGivesItsPointsWithinTheNoise)
{
    WriteProfileString("PROBE SETTINGS", "Raster Step", "0.2");
    Connect({10.0, 13.0, 2.3});
    // The two corners, taught as the reference points 1 (1009) and 2 (1010) are.
    m_link.Session().SetCommand(cmd::kReferencePointFirst);
    m_link.OnJostrelProbeHit(10.0, 13.0, 2.3, 0.0, 1, 0.0, 0.0, 0.0, -1.0);
    m_link.Session().SetCommand(cmd::kReferencePointSecond);
    m_link.OnJostrelProbeHit(10.0, 13.6, 2.3, 0.0, 1, 0.0, 0.0, 0.0, -1.0);
    ASSERT_EQ(m_link.RefPointState(), 1);
    m_laser.OnLaserRasterScan();
    ASSERT_TRUE(m_laser.IsRasterActive());
    // Stands in for the main window's timer. `Settle` first finishes the last move and collects
    // the line its path code asked for; only then is the next step taken. The cap of 200 ticks
    // turns a raster that never ends into a failed check instead of a hang.
    for (int tick = 0; tick < 200 && m_laser.IsRasterActive(); ++tick) {
        Settle();
        m_laser.StepLaserScan();
    }
    EXPECT_FALSE(m_laser.IsRasterActive());
    const std::vector<ent_tp*> lines = Features();
    // Lines from y 13.0 to 13.6 or 13.8, 0.2 apart: all on the top face.
    ASSERT_GE(lines.size(), 4u);
    ASSERT_LE(lines.size(), 5u);
    for (const ent_tp* line : lines) {
        ASSERT_NE(line->m_hitList, nullptr);
        for (POSITION pos = line->m_hitList->GetHeadPosition(); pos;) {
            const auto* hit = static_cast<const hit_tp*>(line->m_hitList->GetNext(pos));
            EXPECT_NEAR(hit->m_position[2], 2.0, 5 * kNoise);
        }
    }
    // The raster must leave blending off once it has ended.
    EXPECT_FALSE(g_globalData.Motion().Blending());
}

// Zero, a negative number and text that is no number all fall back to 0.05, so a raster can rely
// on a step that moves it forward.
TEST_F(LaserCommandsTest, RasterStepIsAPositiveSettingWithADefault)
{
    struct Case {
        const char* stored;
        double step;
    };
    const Case cases[] = {{"", LaserCommands::kDefaultRasterStep}, {"0", LaserCommands::kDefaultRasterStep},
                          {"-1", LaserCommands::kDefaultRasterStep}, {"abc", LaserCommands::kDefaultRasterStep},
                          {"0.125", 0.125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteProfileString("PROBE SETTINGS", "Raster Step", c.stored);
        EXPECT_DOUBLE_EQ(LaserCommands::RasterStep(), c.step);
    }
}

TEST_F(LaserCommandsTest, ConfigurationRefusesBadValuesThenKeepsAndSendsTheGoodOnes)
{
    Connect({10.0, 13.5, 2.2});
    ASSERT_TRUE(m_scanner->RunsTowardMinusX()) << "the default orientation, -X, was sent at start";
    // Each row spoils one field and keeps the other valid. The exposure is checked first, so the
    // raster step rows need a good exposure to reach their own check. 0.02 s lies above the limit
    // of 0.0166 s.
    struct Refusal {
        const char* name;
        const char* exposure;
        const char* step;
        const char* status;
    };
    const Refusal refusals[] = {
        {"exposure too long", "0.02", "0.1", "out of range"},
        {"exposure not a number", "abc", "0.1", "out of range"},
        {"raster step 0", "0.005", "0", "greater than 0"},
        {"raster step not a number", "0.005", "x", "greater than 0"},
    };
    std::string shownExposure, shownCount;
    std::vector<std::string> statuses;
    double autoExposure = 0.0;
    // The script must be registered before the dialog is opened, as it plays while
    // `OnLaserConfiguration` runs. Texts are copied into outer variables because the controls are
    // gone when the checks below are made.
    m_script.OnDialog(CLDUConfig::IDD, [&](CDialogScript& d) {
        shownExposure = d.Text(CLDUConfig::kExposure);
        shownCount = d.Text(CLDUConfig::kValidCount);
        for (const Refusal& r : refusals) {
            d.Type(CLDUConfig::kExposure, r.exposure);
            d.Type(CLDUConfig::kRasterStep, r.step);
            d.Click(IDOK);
            ASSERT_TRUE(d.IsOpen()) << r.name;
            statuses.push_back(d.Text(CLDUConfig::kStatus));
        }
        // The automatic search: the simulated scanner sees nothing below a millisecond.
        d.Click(CLDUConfig::kAutoExposure);
        autoExposure = dynamic_cast<CLDUConfig&>(d.Window()).m_autoExposure;
        d.Click(CLDUConfig::kPlusX);
        d.Type(CLDUConfig::kRasterStep, "0.125");
        d.Click(IDOK);
    });
    m_laser.OnLaserConfiguration();
    EXPECT_TRUE(m_script.Errors().empty()) << (m_script.Errors().empty() ? "" : m_script.Errors()[0]);
    EXPECT_EQ(shownExposure, "0.008333");
    EXPECT_EQ(shownCount, "240");
    // The script leaves early when a refusal wrongly closes the dialog, so the count is asserted
    // before the loop trusts it.
    ASSERT_EQ(statuses.size(), std::size(refusals));
    for (std::size_t i = 0; i < statuses.size(); ++i)
        EXPECT_NE(statuses[i].find(refusals[i].status), std::string::npos) << refusals[i].name << ": " << statuses[i];
    // The search tries 0.000001 s, then 0.001001 s, the first at which the simulated scanner sees
    // points. Later exposures with an equal count do not replace it, and the margin of 0.002 s is
    // added on top.
    EXPECT_NEAR(autoExposure, 0.001001 + 0.002, 1e-12);
    EXPECT_NEAR(g_globalData.Laser().Exposure(), 0.003001, 1e-12);
    // 0.003001 s times a million can fall just below 3001 in floating point and be cut to 3000, so
    // one microsecond is allowed.
    EXPECT_NEAR(m_scanner->GetExposure(), 3001, 1) << "microseconds, truncated";
    EXPECT_FALSE(m_scanner->RunsTowardMinusX());
    // 1 stands for +X, which the script clicked. The vertical 3 for +Z is the default, which it
    // left alone.
    EXPECT_EQ(GetProfileInt("PROBE SETTINGS", "RPS H Orient", 0), 1);
    EXPECT_EQ(GetProfileInt("PROBE SETTINGS", "RPS V Orient", 0), 3);
    EXPECT_DOUBLE_EQ(LaserCommands::RasterStep(), 0.125);
    EXPECT_EQ(GetProfileString("PROBE SETTINGS", "Exposure", ""), "0.003001");
}

TEST_F(LaserCommandsTest, ConfigurationTakesNoNumberFromTextThatIsNone)
{
    // "0.005x" sent 5 ms to the scanner while typed, and a filter of "0,002" was stored as 0.
    Connect({10.0, 13.5, 2.2});
    // Written with the six decimals that OK itself uses, so the closing comparison of texts shows
    // whether the setting was touched.
    ASSERT_TRUE(WriteProfileString("PROBE SETTINGS", "Filter", "0.001000"));
    // -1 cannot be mistaken for the 0 that is expected to be sent.
    int sentWhileTyped = -1;
    UINT focus = 0;
    m_script.OnDialog(CLDUConfig::IDD, [&](CDialogScript& d) {
        d.Type(CLDUConfig::kExposure, "0.005x");
        sentWhileTyped = m_scanner->GetExposure();
        d.Type(CLDUConfig::kExposure, "0.005");
        // Exposure and raster step are made valid again, so that OK gets past their checks and
        // stops at the filter.
        d.Type(CLDUConfig::kRasterStep, "0.1");
        d.Type(CLDUConfig::kFilter, "0,002");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        focus = d.FocusId();
        d.Click(IDCANCEL);
    });
    m_laser.OnLaserConfiguration();
    EXPECT_TRUE(m_script.Errors().empty()) << (m_script.Errors().empty() ? "" : m_script.Errors()[0]);
    EXPECT_EQ(sentWhileTyped, 0) << "sent as out of range";
    EXPECT_EQ(focus, CLDUConfig::kFilter);
    EXPECT_EQ(m_script.LastMessage(), "Please enter a number.");
    // All fields are checked before the first write, so a bad filter leaves the stored one as it
    // was.
    EXPECT_EQ(GetProfileString("PROBE SETTINGS", "Filter", ""), "0.001000");
}
