// The rack's frame measured on the simulated rack: the faces probed with the set-up stylus
// through the simulated machine, with its noise, give back the rack's frame and its bays.
#include "probes/rack_frame_setup.h"

#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_machine.h"
#include "machine/rack/scr200_moves.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kNoise = 0.0001; // inches, per axis
// 1.5 mm in inches, about 0.0591. The simulated machine and the set-up data both take this
// constant, so the computation is given the radius of the ball that really touched the faces.
constexpr double kSetupBall = 1.5 / 25.4;

// Collects what the simulated machine reports. Hits stay in the order of their probes, so the last
// element belongs to the latest probe and the size tells how many probes touched something. Errors
// are kept apart so that a probe can check that there were none.
class HitRecorder : public CJostrelEvents {
public:
    bool OnJostrelProbeHit(double x, double y, double z, double, short, double, double, double, double) override
    {
        hits.push_back({x, y, z});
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
    std::vector<Vec3> hits;
    std::vector<short> errors;
};

Vec3 ToVec(SSimVector v)
{
    return {v.x, v.y, v.z};
}

class RackSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the rack's frame is later written to and loaded from the profile;
        // the test then works in its own folder.
        SetProfileFolder(testsupport::MakeTempDir("rack-setup"));
        g_optionFlags.SetOption(optionbit::kFirstRackType);
        SSimulatedMachineSettings s;
        s.tipRadius = kSetupBall;
        s.startHomed = true;
        s.startMotorsOn = true;
        s.startPosition = {12, 14, 12};
        s.noise = kNoise;
        // A fixed seed repeats the same noise on each run, so the tolerances are tested against
        // the same hits.
        s.seed = 7;
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, s);
        m_machine->SetEventSink(&m_hits);
        m_machine->ModeDCC();
        // The rack stands turned 5 degrees about Z.
        SSimulatedRackSettings rack = CSimulatedRack::StandardLayout({6.0, 22.0, 4.0});
        const double a = 5.0 * std::numbers::pi / 180.0;
        // With 5 degrees the first row is about (0.9962, 0.0872, 0) and the second (-0.0872,
        // 0.9962, 0). Both stay of unit length and square to each other, which Probe needs to use
        // them as directions; the third row stays as the standard layout has it.
        rack.rows[0] = {std::cos(a), std::sin(a), 0};
        rack.rows[1] = {-std::sin(a), std::cos(a), 0};
        m_machine->SetRack(rack);
    }
    void TearDown() override { SetProfileFolder(""); }

    // One probing move towards a rack-frame point along a rack-frame direction, from 0.3 in
    // before it; the hit as the machine reports it.
    Vec3 Probe(SSimVector at, SSimVector along)
    {
        const CSimulatedRack& rack = *m_machine->GetRack();
        const SSimVector* r = rack.GetSettings().rows;
        // Turns the rack-frame direction into machine axes as a sum of the rows: {0, 1, 0} gives
        // the second row. A unit direction stays a unit direction, so the 0.3 and 0.2 below are
        // true inches.
        const SSimVector d = along.x * r[0] + along.y * r[1] + along.z * r[2];
        const SSimVector target = rack.ToMachine(at);
        const SSimVector start = target - 0.3 * d;
        m_machine->MoveTo(start.x, start.y, start.z - 0.0, 0.0);
        // Aims 0.2 in beyond the nominal point, so the ball meets the face before the move ends.
        // The ball's centre stops about a radius short of the face, well inside the 0.3 in of
        // approach.
        m_machine->ProbeAt(target.x + 0.2 * d.x, target.y + 0.2 * d.y, target.z + 0.2 * d.z, 0.0);
        // Backs off along the same line, so the next probe's first move does not begin in contact
        // with the face.
        m_machine->MoveTo(start.x, start.y, start.z, 0.0);
        // The hit is read only after the clock has run the three moves out; a false result means
        // the limit came before the machine was idle.
        EXPECT_TRUE(m_clock.RunUntilIdle(6000000));
        EXPECT_TRUE(m_hits.errors.empty());
        return m_hits.hits.empty() ? Vec3{} : m_hits.hits.back();
    }

    // Members are destroyed in reverse order, so the machine goes before the clock it was built on
    // and the recorder it reports to. Keep it declared last.
    CManualScheduler m_clock;
    HitRecorder m_hits;
    std::unique_ptr<CSimulatedMachine> m_machine;
};

} // namespace

TEST(RackOriginStepTest, OnlyAxisMasksOneToSevenMakeAStep)
{
    // 9 and 137 have a valid mask in their low three bits (both give 1 there), so they show that
    // higher bits are refused and not just cut off.
    for (int mask : {-1, 0, 8, 9, 137}) {
        SCOPED_TRACE(mask);
        EXPECT_FALSE(RackOriginStep(mask));
    }
    for (int mask = 1; mask <= 7; ++mask)
        EXPECT_EQ(RackOriginStep(mask), (RackStep{1118, mask}));
}

TEST_F(RackSetupTest, TheMeasuredFrameFindsTheBaysWithinTheNoise)
{
    constexpr double front = CSimulatedRack::kFrontFace;
    constexpr double under = CSimulatedRack::kUnderside;
    // Halfway between the third and fourth bays. The plane points lie 0.4 in to either side of it,
    // and 0.35 in apart in height.
    const double centre = 0.5 * (CSimulatedRack::StandardLayout({}).bayNominal[2].x +
                                 CSimulatedRack::StandardLayout({}).bayNominal[3].x);
    RackSetupData data;
    data.tipRadius = kSetupBall;
    data.planeDirection = '9';
    for (SSimVector at : {SSimVector{centre - 0.4, -front, -0.05}, SSimVector{centre + 0.4, -front, -0.05},
                          SSimVector{centre + 0.4, -front, -0.4}, SSimVector{centre - 0.4, -front, -0.4}})
        data.plane.push_back(Probe(at, {0, 1, 0}));
    data.lineDirection = '8';
    // The two line points lie 0.9 in beyond x = 0 and x = 7.283464, about 9.08 in apart. The long
    // span keeps the noise's effect on the line's direction small.
    data.line[0] = Probe({-0.9, -0.5, -under}, {0, 0, 1});
    data.line[1] = Probe({7.283464 + 0.9, -0.5, -under}, {0, 0, 1});
    data.docking = Probe({centre, -front + 0.4, -under}, {0, 0, 1});
    // Bay 1 is touched on both sides, outwards from within. The ball's radius shortens both hits
    // by the same amount, so it cancels in their midpoint, which lies at x = 0 of the rack's
    // frame.
    data.bay[0] = Probe({-CSimulatedRack::kBayHalfWidth, 0.0, -0.3}, {-1, 0, 0});
    data.bay[1] = Probe({CSimulatedRack::kBayHalfWidth, 0.0, -0.3}, {1, 0, 0});
    // Four plane, two line, one docking and two bay probes. Probe returns the latest hit, so a
    // later miss would hand back the previous point; the count catches that.
    ASSERT_EQ(m_hits.hits.size(), 9u);

    std::string error;
    const std::optional<RackSetupResult> result = ComputeRackSetup(RackType::Scr200, data, error);
    ASSERT_TRUE(result) << error;
    EXPECT_EQ(result->primaryAxis, 1);
    EXPECT_EQ(result->steps.back(), (RackStep{1115, 401}));

    // The rows' error is the noise over the shortest span between the face's points
    // (0.35 in); the origin carries that tilt over the offsets from the faces to bay 1.
    const CSimulatedRack& rack = *m_machine->GetRack();
    // 3 * 0.0001 / 0.35 is about 0.00086: three times the noise, taken as a tilt over the shortest
    // span.
    const double rowTolerance = 3 * kNoise / 0.35;
    const double originTolerance = 3 * kNoise + rowTolerance * (front + under);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(result->frame.origin[i], ToVec(rack.GetSettings().origin)[i], originTolerance) << i;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(result->frame.rows[i][c], ToVec(rack.GetSettings().rows[i])[c], rowTolerance) << i;
    }

    // Stored and loaded as a run does, the bays' points land on the simulated rack's.
    ASSERT_TRUE(WriteRackFrame(RackType::Scr200, result->frame));
    // Only the loading of the stored frame and bay points is used here, so the moves object gets
    // no machine to drive.
    CScr200Moves moves([] { return nullptr; }, nullptr);
    ASSERT_TRUE(moves.LoadRackOrientation());
    moves.LoadBayPoints(true);
    for (int bay = 1; bay <= 6; ++bay) {
        SCOPED_TRACE(bay);
        double in[3];
        double p[3];
        moves.m_bays[bay - 1].pickUpPosition.ToArray(in);
        // Goes through the stored frame and not through result->frame, so an error in writing,
        // loading or applying it shows up as a wrong bay position.
        PcsToMachine(p, in, CScr200Moves::kRackPcs, true);
        const Vec3 truth = ToVec(rack.ToMachine(rack.GetSettings().pickUpPosition[bay - 1]));
        // Far bays carry the row error over the rack's length (7.3 in).
        const double tolerance = originTolerance + 7.3 * rowTolerance;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], truth[i], tolerance) << i;
    }
}

TEST_F(RackSetupTest, MeasurementsThatFixNoFrameAreRefused)
{
    struct Case {
        const char* name;
        RackSetupData data;
    };
    // The case all others are copied from: a plane at y = 0, whose normal runs along Y, and a line
    // along X. Each copy changes one thing, so the refusal can be put down to that change.
    RackSetupData good;
    good.planeDirection = '9';
    good.lineDirection = '8';
    good.plane = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    good.line[0] = {0, 1, -1};
    good.line[1] = {5, 1, -1};
    Case cases[] = {{"plane direction not a code", good}, {"two plane points", good},
                    {"line along the normal", good}, {"docking along the normal", good}};
    cases[0].data.planeDirection = '5';
    cases[1].data.plane.resize(2);
    // The line now runs from (0, 1, -1) to (0, 4, -1), along the plane's normal, and so gives no
    // second direction for the frame.
    cases[2].data.line[1] = {0, 4, -1};
    cases[3].data.lineDirection = '9';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ComputeRackSetup(RackType::Scr200, c.data, error));
        EXPECT_FALSE(error.empty());
    }
}
