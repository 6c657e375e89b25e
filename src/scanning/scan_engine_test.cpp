// The scan engines against the simulated machine: the block with a bore on its table, hits
// coming back through the controller's events and the machine link's hit handler.
#include "scanning/scan_engine.h"

#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "machine/controller/dcc_error_dlg.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/jostrel_event_sink.h"
#include "machine/machine_test_support.h"
#include "model/ent_tp.h"
#include "model/pmac_array.h"
#include "model/settings_globals.h"
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"
#include "scanning/scan_context.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kTipRadius = 0.1;
constexpr double kNoise = 0.0002;
// Noise is Gaussian per axis: five standard deviations of the 3-D error bound every hit of
// these short scans.
constexpr double kHitTolerance = 5.0 * kNoise * 1.7320508075688772;
constexpr double kTopFace = 2.0;
const Vec3 kBoreAxis{9.5, 12.0, 0.0};
constexpr double kBoreRadius = 0.5;

SSimulatedMachineSettings Settings(bool ready)
{
    SSimulatedMachineSettings s;
    s.partFile = "example:block_with_bore";
    s.tipRadius = kTipRadius;
    s.noise = kNoise;
    s.seed = 11;
    s.startHomed = ready;
    s.startMotorsOn = ready;
    return s;
}

class ScanEngineTest : public ::testing::Test,
                       protected machinetest::ScriptedMachine,
                       private IScanEngineHost,
                       private IScanHost,
                       private IScanEvents {
protected:
    void Connect(bool ready, SSimVector start = {10.5, 13.0, 4.0})
    {
        // Readings as the controller gives them: no axis scale.
        g_axisScaleX = g_axisScaleY = g_axisScaleZ = 1.0;
        SSimulatedMachineSettings settings = Settings(ready);
        settings.startPosition = start;
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, settings);
        m_machine->SetEventSink(&m_sink);
        m_jostrel.Attach(m_machine.get());
        m_machineHost.m_jostrel = &m_jostrel;
        m_link.Motion().SetDccMachine(1);
        m_link.AttachScanEvents(*this);
        m_clock.RunUntilIdle();
        m_machine->ClearCallLog();
    }
    void TearDown() override
    {
        m_link.DetachScanEvents(*this);
        m_jostrel.Attach(nullptr);
    }

    /// Execute, then the IP button; the machine runs until nothing is left to do.
    void RunScan()
    {
        ASSERT_TRUE(m_engine.Prepare());
        m_machine->OperatorSignal(2);
        m_clock.RunUntilIdle();
    }

    std::vector<Vec3> Probes() const
    {
        std::vector<Vec3> targets;
        for (const SMachineCall& c : m_machine->GetCallLog())
            if (c.name == "ProbeAt")
                targets.push_back({c.x, c.y, c.z});
        return targets;
    }

    /// The scan feature the last scan stored, or null.
    ent_tp* Feature()
    {
        const std::vector<ent_tp*> scans = machinetest::ScannedFeatures(m_document.GetStore());
        return scans.empty() ? nullptr : scans.back();
    }

    std::vector<Vec3> FeatureHits()
    {
        const ent_tp* feature = Feature();
        std::vector<Vec3> points;
        if (!feature || !feature->m_hitList)
            return points;
        for (POSITION pos = feature->m_hitList->GetHeadPosition(); pos;) {
            const auto* hit = static_cast<const hit_tp*>(feature->m_hitList->GetNext(pos));
            points.push_back(Vec3::FromArray(hit->m_position));
        }
        return points;
    }

    CManualScheduler m_clock;
    CJostrelEventSink m_sink{m_link};
    std::unique_ptr<CSimulatedMachine> m_machine;
    CJostrel m_jostrel;
    testsupport::FakeStatusLine m_status;
    ScanEngine m_engine{m_link.Motion(), m_link.Session(), m_status, static_cast<IScanHost&>(*this),
                        static_cast<IScanEngineHost&>(*this)};
    int m_ended = 0;
    std::vector<unsigned> m_prompts;

private:
    // The scanning area's host: the test's clock.
    double Now() override { return static_cast<double>(m_clock.NowMs()) / 1000.0; }

    // The engine's host.
    void RecordStandOff(Vec3 q) override { m_link.OnJostrelProbeHit(q.x, q.y, q.z, 0.0, 2, 0.0, 0.0, 0.0, 1.0); }
    void ShowPrompt(unsigned id) override { m_prompts.push_back(id); }
    void ShowEstimate(double) override {}
    void ScanEnded() override { ++m_ended; }

    void OnScanTouch(int command, const double[3]) override
    {
        if (command == ScanEngine::kScanning)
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
    bool IsScanDriving() const override { return m_engine.IsRunning(); }
    void ResumeAfterDccError(int errorCode) override { (void)m_engine.ResumeAfterError(errorCode == 1); }
};

ScanRunSettings GridSettings()
{
    ScanRunSettings s;
    s.grid = 0.25;
    s.overTravel = 0.1;
    s.offset = {0, 0, kTipRadius + 0.2};
    s.tipRadius = kTipRadius;
    return s;
}

std::vector<Vec3> TopFacePath(double plannedZ)
{
    // Behind the bores, clear of them and of the ball.
    const std::vector<Vec3> corners = {{10, 12.5, plannedZ}, {11, 12.5, plannedZ}, {11, 13.5, plannedZ}, {10, 13.5, plannedZ}};
    return BuildBoundaryGrid(*OrderFourCorners(corners), 0.25, ScanFrame{});
}

} // namespace

TEST_F(ScanEngineTest, GridScanOfTheTopFaceGivesPointsOnIt)
{
    Connect(true);
    const std::vector<Vec3> path = TopFacePath(kTopFace);
    ASSERT_GT(path.size(), 8u);
    m_engine.SetPath(path, GridSettings());
    RunScan();

    ASSERT_NE(Feature(), nullptr);
    EXPECT_EQ(Feature()->m_subtype, 521);
    EXPECT_EQ(m_ended, 1);
    const std::vector<Vec3> hits = FeatureHits();
    ASSERT_EQ(hits.size(), path.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        // Ball centres one tip radius above the face, over the path point.
        EXPECT_NEAR(hits[i].z, kTopFace + kTipRadius, kHitTolerance);
        EXPECT_NEAR(std::hypot(hits[i].x - path[i].x, hits[i].y - path[i].y), 0.0, kHitTolerance);
    }
    // The feature keeps the scan's motion path: the first stand-off, then each touch.
    ASSERT_NE(Feature()->m_motionPath, nullptr);
    EXPECT_GE(Feature()->m_motionPath->GetSize(), static_cast<int>(path.size()));
    EXPECT_EQ(m_link.Session().Command(), 0);
    EXPECT_EQ(m_machine->GetMode(), 0); // back to the joystick
}

TEST_F(ScanEngineTest, MovesPredictTheDepthFromTheHitsAndLimitTheStep)
{
    Connect(true);
    // Taught 0.05 too low: the first point aims below the plan, the later ones follow the hits.
    const double planned = kTopFace - 0.05;
    const std::vector<Vec3> path = TopFacePath(planned);
    ScanRunSettings settings = GridSettings();
    m_engine.SetPath(path, settings);
    RunScan();

    const std::vector<Vec3> hits = FeatureHits();
    const std::vector<Vec3> probes = Probes();
    ASSERT_EQ(probes.size(), path.size());
    ASSERT_EQ(hits.size(), path.size());
    // Each point: the stand-off, the probing move, the stand-off again.
    const auto& log = m_machine->GetCallLog();
    std::size_t moves = 0;
    for (std::size_t i = 0; i + 2 < log.size(); ++i)
        if (log[i].name == "MoveToBlended" && log[i + 1].name == "ProbeAt" && log[i + 2].name == "MoveToBlended")
            ++moves;
    EXPECT_EQ(moves, path.size());

    const double ot = settings.overTravel;
    EXPECT_NEAR(probes[0].z, planned - ot, 1e-12);
    // The first step compares like with like: the first ball centre with the planned one.
    const double firstStep = hits[0].z - (planned + kTipRadius);
    EXPECT_NEAR(probes[1].z, hits[0].z + firstStep - ot, 1e-12);
    for (std::size_t i = 2; i < probes.size(); ++i) {
        SCOPED_TRACE(i);
        const double step = std::clamp(hits[i - 1].z - hits[i - 2].z, -settings.grid, settings.grid);
        EXPECT_NEAR(probes[i].z, hits[i - 1].z + step - ot, 1e-12);
    }
}

TEST_F(ScanEngineTest, LinearScanAlongTheBoreWallGivesPointsOnIt)
{
    Connect(true, {9.75, 11.8, 4.0}); // above the bore
    // End points on the bore wall at Z 1.5; the scan probes along +X towards the wall.
    const double wallX = kBoreAxis.x + std::sqrt(kBoreRadius * kBoreRadius - 0.2 * 0.2);
    const std::vector<Vec3> path = BuildLinearPath({wallX, 11.8, 1.5}, {wallX, 12.2, 1.5}, 0.05, ScanFrame{});
    ScanRunSettings settings;
    settings.grid = 0.05;
    settings.overTravel = 0.1;
    settings.linear = LinearDirection::kPlusX;
    settings.offset = LinearScanOffset(LinearDirection::kPlusX, kTipRadius + 0.1);
    settings.tipRadius = kTipRadius;
    m_engine.SetPath(path, settings);
    RunScan();

    const std::vector<Vec3> hits = FeatureHits();
    ASSERT_EQ(hits.size(), path.size());
    for (const Vec3& h : hits) {
        // Ball centres one tip radius inside the wall.
        EXPECT_NEAR(std::hypot(h.x - kBoreAxis.x, h.y - kBoreAxis.y), kBoreRadius - kTipRadius, kHitTolerance);
        EXPECT_NEAR(h.z, 1.5, kHitTolerance);
    }
    // One-sided limit: no reach step towards the wall beyond half the grid.
    const std::vector<Vec3> probes = Probes();
    for (std::size_t i = 2; i < probes.size(); ++i) {
        const double step = probes[i].x - settings.overTravel - hits[i - 1].x;
        EXPECT_LE(step, settings.grid / 2.0 + 1e-12);
    }
}

TEST_F(ScanEngineTest, CancelledReadinessPromptSendsNoMove)
{
    Connect(false);
    CScriptedDriver script;
    script.AnswerMessageBox(IDCANCEL); // "home the machine first"
    m_engine.SetPath(TopFacePath(kTopFace), GridSettings());
    RunScan();
    EXPECT_TRUE(Probes().empty());
    for (const SMachineCall& c : m_machine->GetCallLog())
        EXPECT_NE(c.name, "MoveToBlended");
    EXPECT_TRUE(m_engine.IsPaused());
    EXPECT_EQ(Feature(), nullptr);
    EXPECT_EQ(script.MessageBoxes().size(), 1u);
}

TEST_F(ScanEngineTest, ConstantClearanceSendsTheWholePathAtTheScanLevel)
{
    Connect(true);
    const std::vector<Vec3> path = TopFacePath(kTopFace);
    ScanRunSettings settings = GridSettings();
    settings.constantClearance = true;
    settings.clearanceZ = kTopFace;
    m_engine.SetPath(path, settings);
    RunScan();
    ASSERT_NE(Feature(), nullptr);
    EXPECT_EQ(FeatureHits().size(), path.size());
    for (const SMachineCall& c : m_machine->GetCallLog()) {
        if (c.name == "MoveToBlended") {
            EXPECT_NEAR(c.z, kTopFace + settings.offset.z, 1e-12);
        }
    }
}

TEST_F(ScanEngineTest, ClippingPlaneDropsHitsBelowIt)
{
    Connect(true);
    const std::vector<Vec3> path = TopFacePath(kTopFace);
    ScanRunSettings settings = GridSettings();
    settings.clip = true;
    // At the height of the ball centres: the noise puts some hits below it.
    settings.clipZ = kTopFace + kTipRadius;
    m_engine.SetPath(path, settings);
    RunScan();
    ASSERT_NE(Feature(), nullptr);
    const std::vector<Vec3> hits = FeatureHits();
    EXPECT_GT(hits.size(), 0u);
    EXPECT_LT(hits.size(), path.size());
    for (const Vec3& h : hits)
        EXPECT_GE(h.z, settings.clipZ);
}

// A drive error in the middle of a scan, then the error dialog's Continue: the scan goes on
// from the point under way with the hits taken, neither starting again nor losing a point.
// The point of an unexpected trip is probed again; a missed point (no surface within reach)
// is passed over.
TEST_F(ScanEngineTest, ContinueAfterADriveErrorGoesOnWithThePointUnderWay)
{
    struct Case {
        const char* name;
        short error;
        bool constantClearance;
        bool pointPassedOver;
    };
    const Case cases[] = {
        {"unexpected trip, point by point", JostrelErrorCode::kUnexpectedTrip, false, false},
        {"missed point, point by point", JostrelErrorCode::kMissedPoint, false, true},
        {"unexpected trip, whole path at once", JostrelErrorCode::kUnexpectedTrip, true, false},
        {"missed point, whole path at once", JostrelErrorCode::kMissedPoint, true, true},
    };
    constexpr std::size_t kTakenBefore = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_document.GetStore().ReplaceProgram(nullptr); // the scan of the case before goes
        m_ended = 0;
        m_jostrel.Attach(nullptr); // before the machine of the case before goes
        Connect(true);
        const std::vector<Vec3> path = TopFacePath(kTopFace);
        ScanRunSettings settings = GridSettings();
        settings.constantClearance = c.constantClearance;
        settings.clearanceZ = kTopFace;
        m_engine.SetPath(path, settings);
        ASSERT_TRUE(m_engine.Prepare());
        m_machine->OperatorSignal(2);
        while (m_link.Session().Hits().size() < kTakenBefore)
            ASSERT_TRUE(m_clock.RunNext());
        // The moves of the next point are under way when the drive stops.
        m_machine->InjectError(c.error);
        ASSERT_TRUE(m_clock.RunUntilIdle());
        ASSERT_TRUE(m_link.IsDccErrorDialogOpen());
        EXPECT_EQ(m_link.Session().Hits().size(), kTakenBefore);
        EXPECT_EQ(Feature(), nullptr) << "the scan waits on the error";

        m_link.DccErrorDialog()->ContinueIfOpen();
        ASSERT_TRUE(m_clock.RunUntilIdle());
        ASSERT_NE(Feature(), nullptr);
        EXPECT_EQ(m_ended, 1);
        std::vector<Vec3> expected = path;
        if (c.pointPassedOver)
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(kTakenBefore));
        const std::vector<Vec3> hits = FeatureHits();
        ASSERT_EQ(hits.size(), expected.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(hits[i].z, kTopFace + kTipRadius, kHitTolerance);
            EXPECT_NEAR(std::hypot(hits[i].x - expected[i].x, hits[i].y - expected[i].y), 0.0, kHitTolerance);
        }
        m_link.FreeClosedDccErrorDialog();
    }
}
