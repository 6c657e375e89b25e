// A recorded scan run again: the moves built from its path, and the replay against the
// simulated machine: the block with a bore on its table, touches coming back through the
// controller's events and the machine link's hit handler, as in a DCC run.
#include "scanning/scan_replay.h"

#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "machine/controller/dcc_error_dlg.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/machine_test_support.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/settings_globals.h"
#include "model/services/run_progress.h"
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"
#include "scanning/scan_context.h"
#include "scanning/scan_engine.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kReplayTipRadius = 0.1;
constexpr double kReplayNoise = 0.0002;
// Gaussian noise per axis on both scans: five standard deviations of the 3-D difference of
// two noisy hits bound every pair.
constexpr double kPairTolerance = 5.0 * kReplayNoise * 1.7320508075688772 * 1.4142135623730951;
constexpr double kReplayTopFace = 2.0;

CPmacPt* Point(int type, Vec3 p)
{
    auto* point = new CPmacPt;
    point->SetType(type);
    p.ToArray(point->m_position);
    point->m_pcs = 0;
    return point;
}

TEST(BuildScanReplayMovesTest, TakesMovesAndTouchesInTheirOrder)
{
    g_globalData.Motion().SetOverTravel(0.1);
    struct Case {
        const char* name;
        std::vector<std::pair<int, Vec3>> records; ///< type -9 is an attribute record
        std::vector<ScanReplayMove> expected;
    };
    const Case cases[] = {
        {"a stand-off, a touch straight down and back",
         {{CPmacPt::typeInterim, {10, 11, 4}}, {CPmacPt::typeStandOff, {10, 11, 2.5}},
          {CPmacPt::typeMeasured, {10, 11, 2.1}}, {CPmacPt::typeStandOff, {10, 11, 2.5}}},
         // The touch aims through the point by the over-travel: 2.5 - (0.4 + 0.1).
         {{{10, 11, 4}, false, 1, 0}, {{10, 11, 2.5}, false, 2, 0}, {{10, 11, 2.0}, true, 3, 0},
          {{10, 11, 2.5}, false, 4, 0}}},
        {"an attribute record between is left out",
         {{CPmacPt::typeStandOff, {8, 12, 1}}, {-9, {}}, {CPmacPt::typeMeasured, {8.5, 12, 1}}},
         // With no point before it the touch aims at the point itself.
         {{{8, 12, 1}, false, 1, 0}, {{8.5, 12, 1}, true, 3, 0}}},
        {"moves only: nothing to replay", {{CPmacPt::typeInterim, {1, 2, 3}}, {CPmacPt::typeStandOff, {1, 2, 2}}}, {}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPmacArray path;
        for (const auto& [type, p] : c.records) {
            if (type == -9)
                path.Add(new CPmacAttrib);
            else
                path.Add(Point(type, p));
        }
        const std::vector<ScanReplayMove> moves = BuildScanReplayMoves(path);
        ASSERT_EQ(moves.size(), c.expected.size());
        for (std::size_t i = 0; i < moves.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(Distance(moves[i].point, c.expected[i].point), 0.0, 1e-12);
            EXPECT_EQ(moves[i].probe, c.expected[i].probe);
            EXPECT_EQ(moves[i].record, c.expected[i].record);
        }
        path.DeleteAll();
    }
}

/// The scanning area's host of the engine: the test's clock.
class ReplayHost : public IScanHost {
public:
    explicit ReplayHost(const CManualScheduler& clock) : m_clock(clock) {}
    double Now() override { return static_cast<double>(m_clock.NowMs()) / 1000.0; }

private:
    const CManualScheduler& m_clock;
};

class ScanReplayTest : public ::testing::Test,
                       protected machinetest::ScriptedMachine,
                       private IScanEngineHost,
                       private IScanEvents {
protected:
    void Connect(bool ready)
    {
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = 1.0;
        g_globalData.Motion().SetOverTravel(0.1);
        g_globalData.Motion().SetStandOff(0.2);
        g_globalData.Motion().SetProbingSpeed(0.5);
        SSimulatedMachineSettings s;
        s.partFile = "example:block_with_bore";
        s.tipRadius = kReplayTipRadius;
        s.noise = kReplayNoise;
        s.seed = 5;
        s.startHomed = ready;
        s.startMotorsOn = ready;
        s.startPosition = {10.5, 13.0, 4.0};
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        m_machine->SetEventSink(&m_sink);
        m_jostrel.Attach(m_machine.get());
        m_machineHost.m_jostrel = &m_jostrel;
        m_link.Motion().SetDccMachine(1);
        m_link.AttachScanEvents(*this);
        m_clock.RunUntilIdle();
    }
    void TearDown() override
    {
        SetRunning(m_link.Run().Context(), false);
        m_link.Run().Context().dccPhase = false;
        m_link.DetachScanEvents(*this);
        m_jostrel.Attach(nullptr);
    }

    /// A grid scan of a patch of the top face taught with the scan engine outside a run.
    const ent_tp* TeachTopFaceScan()
    {
        // Clear of the bore's rim (x 10 at y 12): a touch on an edge is not simulated.
        // Behind the bores, clear of them and of the ball.
        const std::vector<Vec3> corners = {{10.2, 12.6, kReplayTopFace}, {11.2, 12.6, kReplayTopFace}, {11.2, 13.4, kReplayTopFace},
                                           {10.2, 13.4, kReplayTopFace}};
        ScanRunSettings settings;
        settings.grid = 0.25;
        settings.offset = {0, 0, kReplayTipRadius + 0.2};
        settings.tipRadius = kReplayTipRadius;
        settings.probeSpeed = 0.5;
        m_engine.SetPath(BuildBoundaryGrid(*OrderFourCorners(corners), 0.25, ScanFrame{}), settings);
        EXPECT_TRUE(m_engine.Prepare());
        m_machine->OperatorSignal(2);
        m_clock.RunUntilIdle();
        const std::vector<ent_tp*> scans = machinetest::ScannedFeatures(m_document.GetStore());
        return scans.empty() ? nullptr : scans.back();
    }

    static std::vector<Vec3> Hits(const ent_tp& f)
    {
        std::vector<Vec3> points;
        for (POSITION pos = f.m_hitList ? f.m_hitList->GetHeadPosition() : nullptr; pos;)
            points.push_back(Vec3::FromArray(static_cast<const hit_tp*>(f.m_hitList->GetNext(pos))->m_position));
        return points;
    }
    int CountCalls(const char* name) const
    {
        int n = 0;
        for (const SMachineCall& c : m_machine->GetCallLog())
            n += c.name == name ? 1 : 0;
        return n;
    }

    CManualScheduler m_clock;
    CJostrelEventSink m_sink{m_link};
    std::unique_ptr<CSimulatedMachine> m_machine;
    CJostrel m_jostrel;
    testsupport::FakeStatusLine m_status;
    ReplayHost m_replayHost{m_clock};
    ScanEngine m_engine{m_link.Motion(), m_link.Session(), m_status, m_replayHost,
                        static_cast<IScanEngineHost&>(*this)};
    ScanReplay m_replay{m_link.Motion(), m_link.Session(), m_status};

private:
    void RecordStandOff(Vec3 q) override { m_link.OnJostrelProbeHit(q.x, q.y, q.z, 0.0, 2, 0.0, 0.0, 0.0, 1.0); }
    void ShowPrompt(unsigned) override {}
    void ShowEstimate(double) override {}
    void ScanEnded() override {}

    void OnScanTouch(int command, const double[3]) override
    {
        if (command != ScanEngine::kScanning)
            return;
        if (m_replay.IsRunning())
            m_replay.OnTouch();
        else
            m_engine.OnTouch();
    }
    bool OnScanSignal(int command, const double[3]) override
    {
        if (command != ScanEngine::kWaitForIp)
            return false;
        m_engine.OnIpButton();
        return true;
    }
    // As the scanning area hands a drive error's Continue to the scan.
    bool IsScanDriving() const override { return m_replay.IsRunning() || m_engine.IsRunning(); }
    void ResumeAfterDccError(int errorCode) override
    {
        if (m_replay.IsRunning())
            (void)m_replay.ResumeAfterError(errorCode == 1);
        else
            (void)m_engine.ResumeAfterError(errorCode == 1);
    }
};

} // namespace

TEST_F(ScanReplayTest, ARecordedScanRunsAgainTouchByTouchWithTheSamePoints)
{
    Connect(true);
    const ent_tp* taught = TeachTopFaceScan();
    ASSERT_NE(taught, nullptr);
    const std::vector<Vec3> taughtHits = Hits(*taught);
    ASSERT_GT(taughtHits.size(), 8u);

    // A DCC run reaches the recorded scan.
    SetRunning(m_link.Run().Context(), true);
    m_link.Run().Context().dccPhase = true;
    ASSERT_TRUE(m_machine->OperatorPlaceProbe(10.5, 11.5, 4.0));
    m_clock.RunUntilIdle();
    m_machine->ClearCallLog();
    CScriptedDriver script;
    script.AnswerMessageBox(IDOK); // "Press <OK> to proceed with Program"
    const int advances = m_run.advances;
    ent_tp recorded(*taught);
    ASSERT_EQ(m_replay.Start(recorded), StepReplay::kWaiting);
    // Each touch sends the next: one probing move is out before the first touch.
    EXPECT_EQ(CountCalls("ProbeAt"), 1);
    EXPECT_EQ(m_link.Session().Command(), ScanReplay::kScanning);
    m_clock.RunUntilIdle();

    EXPECT_FALSE(m_replay.IsRunning());
    EXPECT_EQ(CountCalls("ProbeAt"), static_cast<int>(taughtHits.size()));
    ASSERT_EQ(machinetest::ScannedFeatures(m_document.GetStore()).size(), 2u);
    const std::vector<Vec3> runHits = Hits(*machinetest::ScannedFeatures(m_document.GetStore()).back());
    ASSERT_EQ(runHits.size(), taughtHits.size());
    for (std::size_t i = 0; i < runHits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Distance(runHits[i], taughtHits[i]), 0.0, kPairTolerance);
    }
    EXPECT_EQ(machinetest::ScannedFeatures(m_document.GetStore()).back()->m_subtype, 521);
    EXPECT_EQ(m_run.advances, advances + 1) << "the feature goes on with the run";
    EXPECT_EQ(m_link.Session().Command(), 0);
    EXPECT_EQ(m_link.HitsToGo(), -1);
    EXPECT_EQ(script.MessageBoxes().size(), 1u);
}

TEST_F(ScanReplayTest, ACancelledReadinessPromptSendsNoMove)
{
    Connect(true);
    const ent_tp* taught = TeachTopFaceScan();
    ASSERT_NE(taught, nullptr);
    ent_tp recorded(*taught);
    m_machine->MotorsOff();
    SetRunning(m_link.Run().Context(), true);
    m_link.Run().Context().dccPhase = true;
    m_machine->ClearCallLog();
    CScriptedDriver script;
    script.AnswerMessageBox(IDCANCEL); // "switch the motors on first"
    EXPECT_EQ(m_replay.Start(recorded), StepReplay::kFailed);
    EXPECT_TRUE(m_machine->GetCallLog().empty());
    EXPECT_FALSE(m_replay.IsRunning());
    EXPECT_EQ(script.MessageBoxes().size(), 1u);
}

TEST_F(ScanReplayTest, AScanWithoutAPathIsNotDriven)
{
    Connect(true);
    ent_tp imported;
    imported.m_kind = Kind::Line;
    imported.m_subtype = 521;
    SetRunning(m_link.Run().Context(), true);
    m_link.Run().Context().dccPhase = true;
    m_machine->ClearCallLog();
    EXPECT_EQ(m_replay.Start(imported), StepReplay::kNotBuilt);
    EXPECT_TRUE(m_machine->GetCallLog().empty());
}

// A drive error while a run replays a scan, then the error dialog's Continue: the replay
// goes on from the touch under way with the touches taken; the run's own path is not sent
// again. A tripped touch is probed again, a missed one passed over.
TEST_F(ScanReplayTest, ContinueAfterADriveErrorGoesOnWithTheTouchUnderWay)
{
    struct Case {
        const char* name;
        short error;
        bool touchPassedOver;
    };
    const Case cases[] = {
        {"unexpected trip", JostrelErrorCode::kUnexpectedTrip, false},
        {"missed point", JostrelErrorCode::kMissedPoint, true},
    };
    constexpr std::size_t kTakenBefore = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_document.GetStore().ReplaceProgram(nullptr); // the scans of the case before go
        m_jostrel.Attach(nullptr); // before the machine of the case before goes
        Connect(true);
        const ent_tp* taught = TeachTopFaceScan();
        ASSERT_NE(taught, nullptr);
        std::vector<Vec3> expected = Hits(*taught);
        ASSERT_GT(expected.size(), kTakenBefore + 2);

        SetRunning(m_link.Run().Context(), true);
        m_link.Run().Context().dccPhase = true;
        CScriptedDriver script;
        script.AnswerMessageBox(IDOK); // "Press <OK> to proceed with Program"
        ent_tp recorded(*taught);
        ASSERT_EQ(m_replay.Start(recorded), StepReplay::kWaiting);
        while (m_link.Session().Hits().size() < kTakenBefore)
            ASSERT_TRUE(m_clock.RunNext());
        m_machine->InjectError(c.error);
        ASSERT_TRUE(m_clock.RunUntilIdle());
        ASSERT_TRUE(m_link.IsDccErrorDialogOpen());
        EXPECT_EQ(m_link.Session().Hits().size(), kTakenBefore);
        EXPECT_TRUE(m_replay.IsRunning());

        m_link.DccErrorDialog()->ContinueIfOpen();
        ASSERT_TRUE(m_clock.RunUntilIdle());
        EXPECT_FALSE(m_replay.IsRunning());
        ASSERT_EQ(machinetest::ScannedFeatures(m_document.GetStore()).size(), 2u);
        if (c.touchPassedOver)
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(kTakenBefore));
        const std::vector<Vec3> runHits = Hits(*machinetest::ScannedFeatures(m_document.GetStore()).back());
        ASSERT_EQ(runHits.size(), expected.size());
        for (std::size_t i = 0; i < runHits.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(Distance(runHits[i], expected[i]), 0.0, kPairTolerance);
        }
        EXPECT_EQ(script.Remaining(), 0u);
        SetRunning(m_link.Run().Context(), false);
        m_link.Run().Context().dccPhase = false;
        m_link.FreeClosedDccErrorDialog();
    }
}
