// The simulated machine's analogue scanning probe: the scan codes, and a 2-D scan streaming
// points round the bore of the example block at the set speed, pitch, step and count; every
// scan ends with the controller's end signal after its last point.
#include "devices/simulated_machine.h"

#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kTipRadius = 0.1;
const SSimVector kBoreAxis{9.5, 12.0, 0.0};
constexpr double kBoreRadius = 0.5;

class CHitRecorder : public CJostrelEvents {
public:
    explicit CHitRecorder(const CManualScheduler& clock) : m_clock(clock) {}
    bool OnJostrelProbeHit(double x, double y, double z, double, short code, double, double i, double j, double k) override
    {
        if (code == JostrelHitCode::kFinishFeature)
            endsAfter.push_back(hits.size());
        else
            hits.push_back({{x, y, z}, {i, j, k}, code, m_clock.NowMs()});
        return true;
    }
    bool OnJostrelPosition(double, double, double, double) override { return true; }
    bool OnJostrelError(short code, double) override
    {
        errors.push_back(code);
        return true;
    }
    bool OnJostrelButton(short) override { return true; }
    bool OnJostrelPathCode(double, double, double, double, double, double) override { return true; }

    struct Hit {
        SSimVector centre;
        SSimVector direction;
        short code;
        std::int64_t timeMs;
    };
    std::vector<Hit> hits;
    /// The end signals of the scans: how many points had come before each.
    std::vector<std::size_t> endsAfter;
    std::vector<short> errors;

private:
    const CManualScheduler& m_clock;
};

class SimulatedAnalogueScanTest : public ::testing::Test {
protected:
    void Make(bool scanningProbe, SSimVector start = {9.5, 12.0, 1.0})
    {
        SSimulatedMachineSettings s;
        s.partFile = "example:block_with_bore";
        s.tipRadius = kTipRadius;
        s.startHomed = true;
        s.startMotorsOn = true;
        s.startPosition = start;
        s.scanningProbe = scanningProbe;
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        m_machine->SetEventSink(&m_recorder);
        m_clock.RunUntilIdle();
    }
    /// The codes the 2-D set-up sends, in its order: diameter, speed, pitch, step, count, tip.
    void SetUp2D(int speedMm, int pitch, int stepMm, int count)
    {
        m_machine->RotateTo(4.0);
        for (int code : {1000 + speedMm, 200 + pitch, 300 + stepMm, 400 + count, 2001})
            m_machine->SendScanCode(static_cast<short>(code));
    }

    CManualScheduler m_clock;
    CHitRecorder m_recorder{m_clock};
    std::unique_ptr<CSimulatedMachine> m_machine;
};

} // namespace

TEST_F(SimulatedAnalogueScanTest, CodesSetTheScanAndTheDiameter)
{
    Make(true);
    SetUp2D(12, 2, 3, 4);
    const SAnalogueScanSettings& scan = m_machine->GetAnalogueScan();
    EXPECT_EQ(scan.speedMm, 12.0);
    EXPECT_EQ(scan.pitchIndex, 2);
    EXPECT_EQ(scan.stepMm, 3.0);
    EXPECT_EQ(scan.levels, 4);
    EXPECT_EQ(scan.tip, 1);
    EXPECT_EQ(scan.diameterMm, 4.0);
    EXPECT_EQ(m_machine->GetRotaryAngle(), 0.0) << "method 21 is the diameter, not a turn";
    // The call log keeps the codes in the order they came.
    std::vector<double> codes;
    for (const SMachineCall& c : m_machine->GetCallLog())
        if (c.name == "SendScanCode")
            codes.push_back(c.x);
    EXPECT_EQ(codes, (std::vector<double>{1012, 202, 303, 404, 2001}));
    EXPECT_TRUE(m_recorder.hits.empty()) << "nothing streams before the start code";
}

TEST_F(SimulatedAnalogueScanTest, TwoDScanStreamsPointsRoundTheBoreOnEachLevel)
{
    Make(true);
    constexpr int kSpeedMm = 10;
    constexpr int kStepMm = 5;
    constexpr int kLevels = 3;
    SetUp2D(kSpeedMm, 1, kStepMm, kLevels);
    m_machine->SendScanCode(10); // start, approach +X
    ASSERT_TRUE(m_clock.RunUntilIdle());
    EXPECT_TRUE(m_recorder.errors.empty());

    const double centreRadius = kBoreRadius - kTipRadius; // the ball's centre runs on this circle
    const double pitch = 2 * CSimulatedMachine::kScanPitch;
    const int perLevel = static_cast<int>(2 * std::numbers::pi * centreRadius / pitch);
    ASSERT_GE(m_recorder.hits.size(), static_cast<std::size_t>(kLevels * (perLevel - 2)));
    ASSERT_LE(m_recorder.hits.size(), static_cast<std::size_t>(kLevels * (perLevel + 2)));
    std::vector<double> levels;
    for (const auto& h : m_recorder.hits) {
        EXPECT_EQ(h.code, JostrelHitCode::kTrigger);
        EXPECT_NEAR(std::hypot(h.centre.x - kBoreAxis.x, h.centre.y - kBoreAxis.y), centreRadius, 1e-6);
        // The probing direction points into the wall.
        const SSimVector out = Normalized({h.centre.x - kBoreAxis.x, h.centre.y - kBoreAxis.y, 0.0});
        EXPECT_NEAR(Dot(h.direction, out), 1.0, 1e-6);
        if (levels.empty() || std::abs(levels.back() - h.centre.z) > 1e-9)
            levels.push_back(h.centre.z);
    }
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevels));
    for (int k = 0; k < kLevels; ++k)
        EXPECT_NEAR(levels[k], 1.0 + k * kStepMm / 25.4, 1e-9);
    // Neighbouring points of a level one pitch apart, passed at the scan speed: the first
    // level takes its length over the speed, to a step of the clock.
    const auto& h = m_recorder.hits;
    double length = 0.0;
    std::size_t i = 1;
    for (; i < h.size() && std::abs(h[i].centre.z - levels[0]) < 1e-9; ++i) {
        const double gap = Length(h[i].centre - h[i - 1].centre);
        EXPECT_NEAR(gap, pitch, 0.01 * pitch) << i;
        length += gap;
    }
    const double seconds = static_cast<double>(h[i - 1].timeMs - h[0].timeMs) / 1000.0;
    const double stepSeconds = m_machine->GetSettings().stepMs / 1000.0;
    EXPECT_NEAR(seconds, length / (kSpeedMm / 25.4), stepSeconds);
}

TEST_F(SimulatedAnalogueScanTest, AFaceThatEndsEndsTheLevel)
{
    // Outside the block, approaching its front face (y = 10) along +Y from x = 13.5: the
    // contour runs along +X and stops at the block's right end (x = 14).
    Make(true, {13.5, 9.0, 1.0});
    SetUp2D(20, 0, 0, 1);
    m_machine->SendScanCode(11);
    ASSERT_TRUE(m_clock.RunUntilIdle());
    ASSERT_FALSE(m_recorder.hits.empty());
    for (const auto& h : m_recorder.hits) {
        EXPECT_NEAR(h.centre.y, 10.0 - kTipRadius, 1e-6);
        EXPECT_GE(h.centre.x, 13.5 - 1e-6);
        EXPECT_LE(h.centre.x, 14.0 + 1e-6);
    }
    EXPECT_NEAR(m_recorder.hits.size(), 0.5 / CSimulatedMachine::kScanPitch, 2.0);
}

TEST_F(SimulatedAnalogueScanTest, WithoutAScanningProbeTheCodesStreamNothing)
{
    Make(false);
    SetUp2D(10, 0, 5, 2);
    m_machine->SendScanCode(10);
    m_clock.RunUntilIdle();
    EXPECT_TRUE(m_recorder.hits.empty());
    EXPECT_EQ(m_machine->GetAnalogueScan().speedMm, 0.0);
    EXPECT_EQ(m_machine->GetRotaryAngle(), 4.0) << "method 21 turns the table";
    EXPECT_EQ(m_machine->GetLastScanCode(), 10);
}

namespace {

// The ends of a 3-D scan, as the set-up sends them: millimetres, tagged.
void SendThreeDEnds(CSimulatedMachine& machine, SSimVector start, SSimVector end)
{
    machine.MoveToBlended(start.x * 25.4, start.y * 25.4, start.z * 25.4, -997);
    machine.MoveToBlended(end.x * 25.4, end.y * 25.4, end.z * 25.4, -998);
}

} // namespace

TEST_F(SimulatedAnalogueScanTest, ThreeDScanFollowsTheTopFaceFromStartToEnd)
{
    Make(true, {8.5, 10.4, 3.0});
    const double z = 2.0 + kTipRadius; // the ball's centre on the top face
    SendThreeDEnds(*m_machine, {8.5, 10.4, z}, {13.5, 10.4, z});
    for (int code : {2001, 1020})
        m_machine->SendScanCode(static_cast<short>(code));
    ASSERT_TRUE(m_clock.RunUntilIdle());
    EXPECT_TRUE(m_recorder.hits.empty()) << "the tagged ends are no moves";
    EXPECT_EQ(m_machine->GetPosition().z, 3.0);
    m_machine->SendScanCode(40);
    ASSERT_TRUE(m_clock.RunUntilIdle());
    EXPECT_TRUE(m_recorder.errors.empty());

    const auto& h = m_recorder.hits;
    const double pitch = CSimulatedMachine::kScanPitch;
    ASSERT_NEAR(static_cast<double>(h.size()), 5.0 / pitch + 1.0, 1.5);
    EXPECT_NEAR(h.front().centre.x, 8.5, 1e-6);
    EXPECT_NEAR(h.back().centre.x, 13.5, 1e-6);
    for (std::size_t i = 0; i < h.size(); ++i) {
        EXPECT_NEAR(h[i].centre.z, z, 1e-6) << i;
        EXPECT_NEAR(h[i].centre.y, 10.4, 1e-6) << i;
        EXPECT_NEAR(h[i].direction.z, -1.0, 1e-9) << i;
        if (i > 0) {
            EXPECT_GT(h[i].centre.x, h[i - 1].centre.x) << i;
        }
    }
    // At 20 mm/s: the 5-inch path in its time, to a step of the clock.
    const double seconds = static_cast<double>(h.back().timeMs - h.front().timeMs) / 1000.0;
    EXPECT_NEAR(seconds, 5.0 / (20.0 / 25.4), m_machine->GetSettings().stepMs / 1000.0);
}

TEST_F(SimulatedAnalogueScanTest, ThreeDScanRoundAQuarterOfTheBore)
{
    Make(true);
    const double r = kBoreRadius - kTipRadius;
    SendThreeDEnds(*m_machine, {kBoreAxis.x + r, kBoreAxis.y, 1.0}, {kBoreAxis.x, kBoreAxis.y + r, 1.0});
    m_machine->SendScanCode(1010);
    m_machine->SendScanCode(40);
    ASSERT_TRUE(m_clock.RunUntilIdle());
    const auto& h = m_recorder.hits;
    const double quarter = std::numbers::pi / 2.0 * r;
    ASSERT_NEAR(static_cast<double>(h.size()), quarter / CSimulatedMachine::kScanPitch + 1.0, 2.0);
    for (const auto& hit : h) {
        EXPECT_NEAR(std::hypot(hit.centre.x - kBoreAxis.x, hit.centre.y - kBoreAxis.y), r, 1e-6);
        EXPECT_NEAR(hit.centre.z, 1.0, 1e-6);
        EXPECT_GE(hit.centre.x, kBoreAxis.x - 1e-6);
        EXPECT_GE(hit.centre.y, kBoreAxis.y - 1e-6);
    }
    const SSimVector end{kBoreAxis.x, kBoreAxis.y + r, 1.0};
    EXPECT_LT(Length(h.back().centre - end), 0.5 * CSimulatedMachine::kScanPitch + 1e-6);
}

TEST_F(SimulatedAnalogueScanTest, ThreeDScanWithoutASurfaceAtTheStartStreamsNothing)
{
    Make(true);
    SendThreeDEnds(*m_machine, {9.5, 12.0, 1.0}, {9.5, 12.0, 1.5}); // on the bore's axis, in the air
    m_machine->SendScanCode(40);
    ASSERT_TRUE(m_clock.RunUntilIdle());
    EXPECT_TRUE(m_recorder.hits.empty());
    EXPECT_TRUE(m_recorder.errors.empty());
}

// A 3-D scan goes straight from where the probe stands to its start: with the part in the
// way (the probe down in the bore, the start on the top face) the probe trips where it meets
// the wall and takes no point; from above the face it scans.
TEST_F(SimulatedAnalogueScanTest, ThreeDScanWithThePartBetweenTheProbeAndItsStartTripsOnThePart)
{
    struct Case {
        const char* name;
        SSimVector standAt;
        bool trips;
    };
    const Case cases[] = {
        {"down in the bore", {9.5, 12.0, 1.0}, true},
        {"above the start", {9.0, 10.4, 2.6}, false},
    };
    const double z = 2.0 + kTipRadius;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder.hits.clear();
        m_recorder.errors.clear();
        m_recorder.endsAfter.clear();
        Make(true, c.standAt);
        SendThreeDEnds(*m_machine, {9.0, 10.4, z}, {12.0, 10.4, z});
        m_machine->SendScanCode(1020);
        m_machine->SendScanCode(40);
        ASSERT_TRUE(m_clock.RunUntilIdle());
        if (!c.trips) {
            EXPECT_TRUE(m_recorder.errors.empty());
            EXPECT_FALSE(m_recorder.hits.empty());
            continue;
        }
        EXPECT_EQ(m_recorder.errors, std::vector<short>{JostrelErrorCode::kUnexpectedTrip});
        EXPECT_TRUE(m_recorder.hits.empty());
        EXPECT_TRUE(m_recorder.endsAfter.empty()) << "a tripped scan does not end as a scan";
        // Stopped at the bore's wall, still below the face.
        const SSimVector at = m_machine->GetPosition();
        EXPECT_NEAR(std::hypot(at.x - kBoreAxis.x, at.y - kBoreAxis.y), kBoreRadius - kTipRadius, 1e-6);
        EXPECT_LT(at.z, 2.0);
    }
}

// Each scan, however it ends, is followed by one end signal once its last point is out;
// without a scanning probe nothing scans and nothing ends.
TEST_F(SimulatedAnalogueScanTest, EveryScanEndsWithOneEndSignalAfterItsLastPoint)
{
    struct Case {
        const char* name;
        bool scanningProbe;
        SSimVector standAt;
        void (*start)(CSimulatedMachine&);
        bool streams;
    };
    const Case cases[] = {
        {"2-D round the bore on two levels", true, {9.5, 12.0, 1.0},
         [](CSimulatedMachine& m) {
             for (int code : {1020, 300 + 5, 402, 2001, 10})
                 m.SendScanCode(static_cast<short>(code));
         },
         true},
        {"3-D along the top face", true, {8.5, 10.4, 3.0},
         [](CSimulatedMachine& m) {
             SendThreeDEnds(m, {8.5, 10.4, 2.0 + kTipRadius}, {10.5, 10.4, 2.0 + kTipRadius});
             m.SendScanCode(1020);
             m.SendScanCode(40);
         },
         true},
        {"3-D with no surface at its start", true, {9.5, 12.0, 1.0},
         [](CSimulatedMachine& m) {
             SendThreeDEnds(m, {9.5, 12.0, 1.0}, {9.5, 12.0, 1.5});
             m.SendScanCode(40);
         },
         false},
        {"no scanning probe fitted", false, {9.5, 12.0, 1.0},
         [](CSimulatedMachine& m) { m.SendScanCode(10); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder.hits.clear();
        m_recorder.endsAfter.clear();
        Make(c.scanningProbe, c.standAt);
        c.start(*m_machine);
        ASSERT_TRUE(m_clock.RunUntilIdle());
        EXPECT_EQ(!m_recorder.hits.empty(), c.streams);
        if (c.scanningProbe)
            EXPECT_EQ(m_recorder.endsAfter, std::vector<std::size_t>{m_recorder.hits.size()});
        else
            EXPECT_TRUE(m_recorder.endsAfter.empty());
    }
}

// Method 21 is the probe's diameter only right before a scan code (the 2-D set-up sends it
// first); otherwise the scanning controller turns the table as any other does, and a scan
// follows the part where the table turned it.
TEST_F(SimulatedAnalogueScanTest, TheTableTurnsWithTheScanningProbeAndTheScanFollowsThePart)
{
    Make(true);
    m_machine->RotateTo(180.0);
    ASSERT_TRUE(m_clock.RunUntilIdle());
    EXPECT_EQ(m_machine->GetRotaryAngle(), 180.0);
    EXPECT_EQ(m_machine->GetAnalogueScan().diameterMm, 0.0);

    SetUp2D(10, 1, 0, 1); // method 21 with 4 mm, then the codes
    ASSERT_TRUE(m_clock.RunUntilIdle());
    EXPECT_EQ(m_machine->GetAnalogueScan().diameterMm, 4.0);
    EXPECT_EQ(m_machine->GetRotaryAngle(), 180.0) << "the diameter turns nothing";

    // Turned half round the table centre (12, 14), the bore's axis stands at (14.5, 16).
    const SSimVector turnedAxis{2 * 12.0 - kBoreAxis.x, 2 * 14.0 - kBoreAxis.y, 0.0};
    ASSERT_TRUE(m_machine->OperatorPlaceProbe(turnedAxis.x, turnedAxis.y, 1.0));
    m_machine->SendScanCode(10);
    ASSERT_TRUE(m_clock.RunUntilIdle());
    ASSERT_GT(m_recorder.hits.size(), 20u);
    for (const auto& h : m_recorder.hits)
        EXPECT_NEAR(std::hypot(h.centre.x - turnedAxis.x, h.centre.y - turnedAxis.y), kBoreRadius - kTipRadius, 1e-6);

    // A turn followed by a move is a turn, also after a scan.
    m_machine->RotateTo(90.0);
    m_machine->MoveTo(turnedAxis.x, turnedAxis.y, 1.5, 0.0);
    ASSERT_TRUE(m_clock.RunUntilIdle());
    EXPECT_EQ(m_machine->GetRotaryAngle(), 90.0);
    EXPECT_EQ(m_machine->GetAnalogueScan().diameterMm, 4.0);
}

// A scan ends with the ball off the surface along the normal at its last point, so that the
// run's next move, even one along the surface, starts clear of the part instead of tripping.
TEST_F(SimulatedAnalogueScanTest, EveryScanLeavesTheBallClearOfTheSurface)
{
    struct Case {
        const char* name;
        SSimVector standAt;
        void (*start)(CSimulatedMachine&);
    };
    const Case cases[] = {
        {"2-D round the bore", {9.5, 12.0, 1.0},
         [](CSimulatedMachine& m) {
             for (int code : {1020, 401, 2001, 10})
                 m.SendScanCode(static_cast<short>(code));
         }},
        {"3-D round a quarter of the bore", {9.5, 12.0, 1.0},
         [](CSimulatedMachine& m) {
             const double radius = kBoreRadius - kTipRadius;
             SendThreeDEnds(m, {kBoreAxis.x + radius, kBoreAxis.y, 1.0}, {kBoreAxis.x, kBoreAxis.y + radius, 1.0});
             m.SendScanCode(1020);
             m.SendScanCode(40);
         }},
        {"3-D along the top face", {8.5, 10.4, 3.0},
         [](CSimulatedMachine& m) {
             SendThreeDEnds(m, {8.5, 10.4, 2.0 + kTipRadius}, {10.5, 10.4, 2.0 + kTipRadius});
             m.SendScanCode(1020);
             m.SendScanCode(40);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder.hits.clear();
        m_recorder.errors.clear();
        Make(true, c.standAt);
        c.start(*m_machine);
        ASSERT_TRUE(m_clock.RunUntilIdle());
        ASSERT_FALSE(m_recorder.hits.empty());
        const CHitRecorder::Hit last = m_recorder.hits.back();
        // Off the surface along its normal (the reported direction points into it).
        const SSimVector off = m_machine->GetPosition() - last.centre;
        EXPECT_GT(-Dot(off, last.direction), 0.05) << "the ball stays on the surface";
        EXPECT_NEAR(Length(off - Dot(off, last.direction) * last.direction), 0.0, 1e-9);
        // The next DCC move: 0.1 in along the surface, across the last probing direction.
        const SSimVector along = Normalized(Cross(last.direction, {0.0, 0.0, 1.0})) * 0.1;
        const SSimVector step = Length(along) > 0.0 ? along : SSimVector{0.1, 0.0, 0.0};
        const SSimVector to = m_machine->GetPosition() + step;
        m_machine->MoveTo(to.x, to.y, to.z, 1.0);
        ASSERT_TRUE(m_clock.RunUntilIdle());
        EXPECT_TRUE(m_recorder.errors.empty()) << "the move after the scan tripped";
    }
}
