// The simulated machine driven step by step on a manual clock, with a recording event sink.
#include "devices/simulated_machine.h"

#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/motion_tag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Wide enough for rounding in the geometry, far too narrow to hide a missing tip radius of 0.1.
constexpr double kMachineTol = 1e-9; // inches

// One record serves all callbacks, so the meaning of a slot depends on the id. A hit fills all
// nine: position in 0 to 2, table angle in 3, code in 4, tag in 5 and direction in 6 to 8. A path
// event has its tag in 4 and its code in 5; an error has its code in 0 and its tag in 1. Unused
// slots stay 0.
struct SEvent {
    int id = 0;
    std::int64_t timeMs = 0;
    double v[9] = {};  // parameters in order, the short one included
};

// Every callback is packed into an SEvent and handed to Record, so time stamps, order and the
// reentry check are handled in one place. The recorder keeps a reference to the clock, which must
// outlive it.
class CRecorder : public CJostrelEvents {
public:
    explicit CRecorder(const CManualScheduler& clock) : m_clock(clock) {}

    bool OnJostrelProbeHit(double x, double y, double z, double angle, short code, double tag, double i, double j,
                           double k) override
    {
        return Record({JostrelEventId::kProbeHit, 0, {x, y, z, angle, double(code), tag, i, j, k}});
    }
    bool OnJostrelPosition(double x, double y, double z, double angle) override
    {
        return Record({JostrelEventId::kPosition, 0, {x, y, z, angle}});
    }
    bool OnJostrelError(short code, double tag) override { return Record({JostrelEventId::kError, 0, {double(code), tag}}); }
    bool OnJostrelButton(short key) override { return Record({JostrelEventId::kButton, 0, {double(key)}}); }
    bool OnJostrelPathCode(double v1, double v2, double v3, double v4, double v5, double code) override
    {
        return Record({JostrelEventId::kPathCode, 0, {v1, v2, v3, v4, v5, code}});
    }

    // Returns copies in order of arrival, so a result stays usable after the test clears `events`.
    std::vector<SEvent> Of(int id) const
    {
        std::vector<SEvent> out;
        for (const SEvent& e : events) {
            if (e.id == id)
                out.push_back(e);
        }
        return out;
    }

    std::vector<SEvent> events;
    std::function<void(const SEvent&)> react;
    // The tests set this by hand; the recorder only reads it.
    int callDepth = 0; // > 0 while the test is inside a call on the machine
    bool reentered = false;

private:
    // The event is stored before `react` runs, so events raised by the handler come after it in
    // the list. The handler gets the local copy, which stays valid if the vector grows meanwhile.
    bool Record(SEvent e)
    {
        if (callDepth > 0)
            reentered = true;
        e.timeMs = m_clock.NowMs();
        events.push_back(e);
        if (react)
            react(e);
        return true;
    }

    const CManualScheduler& m_clock;
};

// A machine that can obey program moves at once: homed, motors on and, by the structure's default,
// without noise. With the tip radius of 0.1 a ball coming down on a plane at z = 2 stops with its
// centre at 2.1, the figure most of the tests expect.
SSimulatedMachineSettings Ready()
{
    SSimulatedMachineSettings s;
    s.startHomed = true;
    s.startMotorsOn = true;
    s.tipRadius = 0.1;
    s.startPosition = {10, 10, 5};
    return s;
}

// The text must parse: the result is dereferenced right after the expectation.
CSimulatedPart Part(std::string_view text)
{
    SPartParseResult parsed = CSimulatedPart::Parse(text);
    EXPECT_TRUE(parsed.part) << parsed.error;
    return std::move(*parsed.part);
}

SSimVector At(const SEvent& e)
{
    return {e.v[0], e.v[1], e.v[2]};
}

void ExpectAt(const SSimVector& actual, const SSimVector& expected, double tol = kMachineTol)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Members are destroyed in reverse order, so the machine goes first while the clock and the sink
// still exist. The clock must also stay ahead of the sink, which is built from it.
class CSimulatedMachineTest : public ::testing::Test {
protected:
    // May be called again within a test to start with a fresh machine. The clock keeps its time
    // and the sink keeps its events, so loops clear the events and measure times from a start they
    // note themselves.
    void Make(const SSimulatedMachineSettings& settings = Ready())
    {
        machine = std::make_unique<CSimulatedMachine>(clock, settings);
        machine->SetEventSink(&sink);
    }

    // Work posted on the manual clock waits until the test runs it, so a test can queue several
    // calls first and then drain them here.
    void Run() { EXPECT_TRUE(clock.RunUntilIdle(600000)); }

    CManualScheduler clock;
    CRecorder sink{clock};
    std::unique_ptr<CSimulatedMachine> machine;
};

} // namespace

TEST_F(CSimulatedMachineTest, ProbingTowardAPlaneHitsItOffsetByTheTipRadius)
{
    Make();
    machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
    const double tag = EncodeTag(12, 3, 2);
    machine->ModeDCC();
    machine->SetPointCount(1);
    machine->ProbeAt(10, 10, 1.5, tag);
    Run();

    const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
    ASSERT_EQ(hits.size(), 1u);
    ExpectAt(At(hits[0]), {10, 10, 2.1});
    EXPECT_EQ(hits[0].v[3], 0.0);                              // rotary angle
    EXPECT_EQ(hits[0].v[4], JostrelHitCode::kTrigger);
    EXPECT_EQ(hits[0].v[5], tag);                              // the tag comes back unchanged
    // The direction reported is that of the probe's travel, down onto the plane, and not the
    // plane's normal, which points up.
    ExpectAt({hits[0].v[6], hits[0].v[7], hits[0].v[8]}, {0, 0, -1});
    EXPECT_TRUE(sink.Of(JostrelEventId::kError).empty());
    ExpectAt(machine->GetPosition(), {10, 10, 2.1});
    // The one announced point has been used up by the hit.
    EXPECT_EQ(machine->GetExpectedPoints(), 0);
}

TEST_F(CSimulatedMachineTest, ObliqueProbingStopsTheBallOneRadiusFromThePlane)
{
    Make();
    machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
    machine->ProbeAt(14, 10, 1, 1.0); // from (10, 10, 5), 45 degrees down
    Run();
    const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
    ASSERT_EQ(hits.size(), 1u);
    // The path loses as much height as it gains in X. The centre falls 2.9 from z = 5 to 2.1, so X
    // has moved from 10 to 12.9.
    ExpectAt(At(hits[0]), {12.9, 10, 2.1});
    // Each of the two equal components of a unit vector at 45 degrees.
    const double s = std::sqrt(0.5);
    ExpectAt({hits[0].v[6], hits[0].v[7], hits[0].v[8]}, {s, 0, -s});
}

TEST_F(CSimulatedMachineTest, WithoutAPartTheProbeTriggersAtTheTargetLessTheTipRadius)
{
    Make();
    machine->ProbeAt(10, 12, 5, 4.0001);
    Run();
    const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
    ASSERT_EQ(hits.size(), 1u);
    // The travel is along +Y, so the tip radius comes off Y alone: 12 - 0.1 = 11.9.
    ExpectAt(At(hits[0]), {10, 11.9, 5});
    EXPECT_EQ(hits[0].v[5], 4.0001);
}

TEST_F(CSimulatedMachineTest, MovesReportPositionsInOrderAndEndWithThePathEvent)
{
    Make();
    const double tag = EncodeTag(7, 2, 1);
    machine->ModeDCC();
    machine->MoveToWithCode(10, 14, 5, tag, PathCode::kLastPoint);
    // Queued behind a move with a path code, so it must not start until ContinuePath is called.
    machine->MoveTo(12, 14, 5, 0.0);
    Run();

    ASSERT_FALSE(sink.events.empty());
    // The path event has to be the last one, after the report of the end point; a handler may rely
    // on the machine standing there.
    const SEvent& last = sink.events.back();
    ASSERT_EQ(last.id, JostrelEventId::kPathCode);
    ExpectAt(At(last), {10, 14, 5});
    EXPECT_EQ(last.v[4], tag);
    EXPECT_EQ(DecodePathCode(last.v[5]), PathCode::kLastPoint);

    // 4 inches at 10 in/s in 20 ms steps: a report every 0.2 inch, in order, ending at the point.
    const std::vector<SEvent> positions = sink.Of(JostrelEventId::kPosition);
    // The exact count also shows that the second move has not begun: its steps would add reports.
    ASSERT_EQ(positions.size(), 20u);
    for (std::size_t n = 0; n < positions.size(); ++n) {
        SCOPED_TRACE(n);
        ExpectAt(At(positions[n]), {10, 10 + 0.2 * double(n + 1), 5});
    }
    EXPECT_TRUE(machine->IsHoldingAtCode());
    ExpectAt(machine->GetPosition(), {10, 14, 5}); // holds until told to go on

    machine->ContinuePath();
    Run();
    ExpectAt(machine->GetPosition(), {12, 14, 5});
    EXPECT_TRUE(machine->IsIdle());
}

TEST_F(CSimulatedMachineTest, AProbeCarryingTheLaserTouchesNothing)
{
    Make();
    machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
    machine->SetCarriesLaser(true);
    // The target lies below the contact height of 2.1, so a touch probe would trip on the way.
    machine->MoveTo(10, 10, 0.5, 0.0);
    Run();
    EXPECT_TRUE(sink.Of(JostrelEventId::kError).empty());
    ExpectAt(machine->GetPosition(), {10, 10, 0.5});
    // Back to the touch module: the same move trips on the plane.
    machine->SetCarriesLaser(false);
    // The probe is under the plane now and has to be raised before it can come down on it again.
    // The single error expected below also shows that the way up does not trip.
    machine->MoveTo(10, 10, 5, 0.0);
    machine->MoveTo(10, 10, 0.5, 0.0);
    Run();
    ASSERT_EQ(sink.Of(JostrelEventId::kError).size(), 1u);
    EXPECT_EQ(sink.Of(JostrelEventId::kError)[0].v[0], JostrelErrorCode::kUnexpectedTrip);
}

TEST_F(CSimulatedMachineTest, UnexpectedTripRaisesTheErrorEventAndStops)
{
    Make();
    machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
    const double tag = EncodeTag(3, 5, 1);
    machine->MoveTo(10, 10, 0.5, tag);
    machine->MoveTo(14, 14, 5, 0.0);
    Run();

    const std::vector<SEvent> errors = sink.Of(JostrelEventId::kError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].v[0], JostrelErrorCode::kUnexpectedTrip);
    // The error carries the tag of the move that was cut short, which tells the host where the
    // path broke off.
    EXPECT_EQ(errors[0].v[1], tag);
    EXPECT_TRUE(sink.Of(JostrelEventId::kProbeHit).empty());
    // The machine stays at the contact, with no back-off after the trip.
    ExpectAt(machine->GetPosition(), {10, 10, 2.1});
    EXPECT_TRUE(machine->IsIdle()) << "the rest of the path is dropped";
}

TEST_F(CSimulatedMachineTest, MissedAndOutOfLimitsMovesRaiseTheirErrors)
{
    struct Case {
        const char* name;
        SSimVector target;
        bool probe;
        short code;
        SSimVector endsAt;
    };
    // A missed probe has travelled its whole way and ends at its target, still above the contact
    // height of 2.1. The other three are refused before they start, so the position stays at (10,
    // 10, 5). NaN has a case of its own because it compares false with both limits of an axis.
    const Case cases[] = {
        {"probe that meets nothing", {10, 10, 3}, true, JostrelErrorCode::kMissedPoint, {10, 10, 3}},
        {"move beyond X", {30, 10, 5}, false, JostrelErrorCode::kOutOfLimits, {10, 10, 5}},
        {"probe below the table", {10, 10, -1}, true, JostrelErrorCode::kOutOfLimits, {10, 10, 5}},
        {"target not a number", {NAN, 10, 5}, false, JostrelErrorCode::kOutOfLimits, {10, 10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty list, since the error count below must be exactly one.
        sink.events.clear();
        Make();
        machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
        if (c.probe)
            machine->ProbeAt(c.target.x, c.target.y, c.target.z, 9.0002);
        else
            machine->MoveTo(c.target.x, c.target.y, c.target.z, 9.0002);
        // If the error did not drop the queue, this move would run and the position would end at
        // (11, 11, 5) instead of `endsAt`.
        machine->MoveTo(11, 11, 5, 0.0);
        Run();
        const std::vector<SEvent> errors = sink.Of(JostrelEventId::kError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].v[0], c.code);
        EXPECT_EQ(errors[0].v[1], 9.0002);
        ExpectAt(machine->GetPosition(), c.endsAt);
        EXPECT_TRUE(machine->IsIdle());
    }
}

TEST_F(CSimulatedMachineTest, TheSameSeedGivesTheSameHits)
{
    // Builds a new machine on every call, so the noise sequence starts afresh from the seed and
    // two calls can be compared from the first hit on.
    auto probeFive = [&](std::uint32_t seed) {
        SSimulatedMachineSettings s = Ready();
        s.noise = 0.0005;
        s.seed = seed;
        sink.events.clear();
        Make(s);
        machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
        for (int n = 0; n < 5; ++n) {
            // Traverses at z = 3, clear of the plane, before each probe goes down; the hits lie
            // one inch apart in X.
            machine->MoveTo(10 + n, 10, 3, 0.0);
            machine->ProbeAt(10 + n, 10, 1, 0.0);
        }
        Run();
        std::vector<SSimVector> hits;
        for (const SEvent& e : sink.Of(JostrelEventId::kProbeHit))
            hits.push_back(At(e));
        return hits;
    };
    const std::vector<SSimVector> first = probeFive(42);
    ASSERT_EQ(first.size(), 5u);
    // Compared without a tolerance: the same seed must give the same values to the last bit.
    EXPECT_EQ(probeFive(42), first);
    EXPECT_NE(probeFive(43), first);
    for (std::size_t n = 0; n < first.size(); ++n) {
        SCOPED_TRACE(n);
        // The noise moves each hit, but by a few standard deviations at most.
        EXPECT_NE(first[n].z, 2.1);
        // Six standard deviations are 0.003 inch, the room allowed on each axis tested.
        EXPECT_NEAR(first[n].z, 2.1, 6 * 0.0005);
        EXPECT_NEAR(first[n].x, 10.0 + double(n), 6 * 0.0005);
    }
}

TEST_F(CSimulatedMachineTest, NoiseHasTheStandardDeviationAsked)
{
    SSimulatedMachineSettings s = Ready();
    s.noise = 0.001;
    // A fixed seed makes the sample the same in every run, so the statistical limits below cannot
    // fail by chance now and then.
    s.seed = 7;
    Make(s);
    machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
    // Each probe covers about 0.4 inch, 200 ms at this speed, so the 400 probes take some 80
    // seconds of simulated time.
    machine->SetProbeSpeed(2.0);
    const int n = 400;
    for (int k = 0; k < n; ++k) {
        machine->MoveTo(10, 10, 2.5, 0.0);
        machine->ProbeAt(10, 10, 1.5, 0.0);
    }
    Run();
    const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
    ASSERT_EQ(hits.size(), std::size_t(n));
    // Both sums are taken about the ideal height 2.1. The mean is then the bias itself, and the
    // variance is the mean square less the square of the mean.
    double sum = 0.0, sumSquares = 0.0;
    for (const SEvent& e : hits) {
        sum += e.v[2] - 2.1;
        sumSquares += (e.v[2] - 2.1) * (e.v[2] - 2.1);
    }
    const double mean = sum / n;
    const double sd = std::sqrt(sumSquares / n - mean * mean);
    // Four standard errors of the mean (sigma / sqrt(n)) and of the deviation (sigma / sqrt(2n)).
    EXPECT_NEAR(mean, 0.0, 4 * 0.001 / std::sqrt(double(n)));
    // With 400 hits the limits come to 0.0002 for the mean and about 0.00014 for the deviation.
    EXPECT_NEAR(sd, 0.001, 4 * 0.001 / std::sqrt(2.0 * n));
}

TEST_F(CSimulatedMachineTest, EventsNeverArriveInsideACall)
{
    Make();
    machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
    // A handler that calls back into the machine, as the path-code handler does.
    sink.react = [&](const SEvent& e) {
        if (e.id == JostrelEventId::kPathCode)
            machine->ContinuePath();
    };
    // Marks everything down to the reset to 0 as inside a call on the machine. An event that
    // arrives in that stretch sets `reentered`, and it would also show in the empty list checked
    // at its end.
    sink.callDepth = 1;
    machine->ResetController();
    machine->ModeDCC();
    machine->MoveToWithCode(10, 10, 3, 1.0, 3.0);
    machine->ProbeAt(10, 10, 1, 1.0001);
    machine->OperatorPressKey(JostrelKey::kAccept);
    // Queued last, yet it takes effect before the probe reaches the plane, so the run below brings
    // no hit.
    machine->InjectError(JostrelErrorCode::kGeneralError);
    EXPECT_TRUE(sink.events.empty());
    sink.callDepth = 0;
    Run();
    EXPECT_FALSE(sink.reentered);
    EXPECT_EQ(sink.Of(JostrelEventId::kButton).size(), 1u);
    EXPECT_EQ(sink.Of(JostrelEventId::kError).size(), 1u);
    EXPECT_TRUE(sink.Of(JostrelEventId::kProbeHit).empty()) << "the general error stopped the path";

    // The same path again without the error. The probe stands behind a path code, so its hit can
    // only come if ContinuePath works from within the handler.
    sink.events.clear();
    machine->MoveToWithCode(10, 10, 3, 1.0, 3.0);
    machine->ProbeAt(10, 10, 1, 1.0001);
    Run();
    EXPECT_EQ(sink.Of(JostrelEventId::kPathCode).size(), 1u);
    EXPECT_EQ(sink.Of(JostrelEventId::kProbeHit).size(), 1u) << "ContinuePath from the handler went on";
}

TEST_F(CSimulatedMachineTest, MovesRunAtTheSpeedsSetThroughTheInterface)
{
    Make();
    machine->SetTraverseSpeed(5.0);
    machine->SetProbeSpeed(0.5);
    machine->MoveTo(10, 10, 3, 0.0); // 2 inches at 5 in/s: 400 ms
    machine->ProbeAt(10, 10, 1, 0.0); // no part: triggers at 1.1, 1.9 inches at 0.5 in/s: 3800 ms
    // 200 ms at 5 in/s is one inch, halfway through the traverse from z = 5 to 3.
    clock.RunFor(200);
    ExpectAt(machine->GetPosition(), {10, 10, 4});
    Run();
    const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].timeMs, 4200); // 400 + 3800, on a step boundary

    machine->SetTraverseSpeed(-0.02); // a negative speed sets the back-off, not the speed
    EXPECT_EQ(machine->GetTraverseSpeed(), 5.0);
    EXPECT_EQ(machine->GetBackOff(), 0.02);
    // Zero and NaN are ignored, and the speeds set before stay in force.
    machine->SetProbeSpeed(0.0);
    machine->SetTraverseSpeed(NAN);
    EXPECT_EQ(machine->GetProbeSpeed(), 0.5);
    EXPECT_EQ(machine->GetTraverseSpeed(), 5.0);
}

TEST_F(CSimulatedMachineTest, ModesChangeAtOnce)
{
    Make();
    EXPECT_EQ(machine->GetMode(), 0);
    EXPECT_EQ(machine->GetMachineMode(), EMachineMode::Joystick);
    machine->ModeDCC();
    EXPECT_EQ(machine->GetMode(), 1);
    EXPECT_EQ(machine->GetMachineMode(), EMachineMode::Dcc);
    // Still waiting when the mode changes on the next line; the change neither drops it nor waits
    // for it.
    machine->MoveTo(14, 10, 5, 0.0);
    machine->ModeJOY(); // a caller polling GetMode goes on at once
    EXPECT_EQ(machine->GetMode(), 0);
    Run();
    ExpectAt(machine->GetPosition(), {14, 10, 5}); // what was queued still runs
    // The machine mode depends on the motors too: with them off it is Manual, although the motion
    // mode was joystick.
    machine->MotorsOff();
    EXPECT_EQ(machine->GetMachineMode(), EMachineMode::Manual);
}

TEST_F(CSimulatedMachineTest, ProgramMovesWaitForMotorsAndHoming)
{
    SSimulatedMachineSettings s = Ready();
    s.startHomed = false;
    s.startMotorsOn = false;
    s.homePosition = {20, 20, 15};
    Make(s);
    EXPECT_FALSE(machine->AreMotorsOn());
    EXPECT_FALSE(machine->IsHomed());
    // The move is held and not refused. It runs at the end of this test, once the machine has
    // homed.
    machine->MoveTo(12, 12, 5, 0.0);
    clock.RunFor(2000);
    ExpectAt(machine->GetPosition(), {10, 10, 5});

    machine->StartHoming(); // motors off: nothing happens
    clock.RunFor(2000);
    EXPECT_FALSE(machine->IsHomed());
    // The homing request made with the motors off was dropped, not remembered, so switching them
    // on does not start it.
    machine->MotorsOn();
    clock.RunFor(2000);
    EXPECT_FALSE(machine->IsHomed());
    ExpectAt(machine->GetPosition(), {10, 10, 5});

    sink.events.clear();
    machine->StartHoming();
    Run();
    EXPECT_TRUE(machine->IsHomed());
    const std::vector<SEvent> positions = sink.Of(JostrelEventId::kPosition);
    ASSERT_GE(positions.size(), 3u);
    // Z first, then X and Y to the home corner; then the waiting move.
    bool sawHome = false;
    for (const SEvent& e : positions) {
        // Latches once the home corner is reported. Later positions belong to the waiting move and
        // are exempt from the check of the order.
        sawHome = sawHome || Length(At(e) - SSimVector{20, 20, 15}) < kMachineTol;
        if (!sawHome) {
            // Up to the corner either Z has arrived at 15 or X and Y have not left 10. Exact
            // comparison works because an axis at rest keeps its value unchanged.
            EXPECT_TRUE(At(e).z == 15.0 || (At(e).x == 10.0 && At(e).y == 10.0)) << At(e).x << " " << At(e).y << " " << At(e).z;
        }
    }
    EXPECT_TRUE(sawHome);
    ExpectAt(machine->GetPosition(), {12, 12, 5});
}

TEST_F(CSimulatedMachineTest, AMachineWithoutMotorsMeasuresByHand)
{
    SSimulatedMachineSettings s = Ready();
    s.interfaceType = 1;
    Make(s);
    machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
    EXPECT_TRUE(machine->IsHomed());
    // Has no effect on this interface type, as the next line checks.
    machine->MotorsOn();
    EXPECT_FALSE(machine->AreMotorsOn());
    machine->MoveTo(12, 12, 5, 0.0);
    Run();
    ExpectAt(machine->GetPosition(), {10, 10, 5}); // no drives

    // The hand goes for z = 0 and is stopped by the plane. The hit has tag 0, since no program
    // move stands behind it.
    ASSERT_TRUE(machine->OperatorProbeAt(10, 10, 0));
    Run();
    const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
    ASSERT_EQ(hits.size(), 1u);
    ExpectAt(At(hits[0]), {10, 10, 2.1});
    EXPECT_EQ(hits[0].v[5], 0.0);
    ExpectAt(machine->GetPosition(), {10, 10, 2.1}); // the hand does not back off
}

TEST_F(CSimulatedMachineTest, SettlesOnlyOnceTheLastHitHasReachedTheHost)
{
    // By hand the probe stops at the touch: the machine is idle while its hit is still
    // posted, which is what a host reading results after IsIdle used to miss.
    SSimulatedMachineSettings s = Ready();
    s.interfaceType = 16;
    Make(s);
    machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
    Run();
    EXPECT_TRUE(machine->IsSettled());

    ASSERT_TRUE(machine->OperatorProbeAt(10, 10, 0));
    EXPECT_FALSE(machine->IsSettled());
    // Runs one scheduled item at a time to stop exactly where the machine turns idle. Run would
    // deliver the hit as well and pass over the state this test is about.
    while (!machine->IsIdle())
        ASSERT_TRUE(clock.RunNext());
    EXPECT_TRUE(sink.Of(JostrelEventId::kProbeHit).empty());
    EXPECT_FALSE(machine->IsSettled()) << "idle, but the hit is on its way";

    while (!machine->IsSettled())
        ASSERT_TRUE(clock.RunNext());
    EXPECT_EQ(sink.Of(JostrelEventId::kProbeHit).size(), 1u);
}

TEST_F(CSimulatedMachineTest, AnOperatorTouchIsAHitAndTheJoystickBacksOff)
{
    Make();
    machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
    // Joystick motion, not a probe command, and still the touch is a hit. The same contact during
    // a program's MoveTo raises the unexpected trip error.
    ASSERT_TRUE(machine->OperatorMoveTo(10, 10, 0));
    Run();
    const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
    ASSERT_EQ(hits.size(), 1u);
    ExpectAt(At(hits[0]), {10, 10, 2.1});
    EXPECT_EQ(hits[0].v[4], JostrelHitCode::kTrigger);
    EXPECT_TRUE(sink.Of(JostrelEventId::kError).empty());
    // Contact at 2.1 plus the back-off of 0.2 along the way the probe came.
    ExpectAt(machine->GetPosition(), {10, 10, 2.3}); // back-off 0.2

    machine->ModeDCC();
    EXPECT_FALSE(machine->OperatorMoveTo(10, 10, 5)) << "no joystick in DCC mode";
    machine->ModeJOY();
    // Three rows of three. The first row is (0, 1, 0), so one inch of joystick X becomes one inch
    // of machine Y, from 10 to 11.
    const double identityTurned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    machine->SetJoystickMatrix(identityTurned);
    ASSERT_TRUE(machine->OperatorJog(1, 0, 0)); // the joystick X follows the first row
    Run();
    ExpectAt(machine->GetPosition(), {10, 11, 2.3});
}

TEST_F(CSimulatedMachineTest, PendantKeysAndSignalsAreReported)
{
    Make();
    machine->OperatorPressKey(JostrelKey::kAccept);
    // Nothing is touched here: the signal reports a point where the probe stands, at the start
    // position.
    machine->OperatorSignal(JostrelHitCode::kTakePoint);
    Run();
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].id, JostrelEventId::kButton);
    EXPECT_EQ(sink.events[0].v[0], JostrelKey::kAccept);
    EXPECT_EQ(sink.events[1].id, JostrelEventId::kProbeHit);
    EXPECT_EQ(sink.events[1].v[4], JostrelHitCode::kTakePoint);
    ExpectAt(At(sink.events[1]), {10, 10, 5});
}

TEST_F(CSimulatedMachineTest, InterfaceType35ReportsMillimetres)
{
    SSimulatedMachineSettings s = Ready();
    s.interfaceType = 35;
    Make(s);
    machine->SetPart(Part("plane at 0 0 2 normal 0 0 1"));
    machine->ProbeAt(10, 10, 1, 0.0); // targets stay in inches
    Run();
    const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
    ASSERT_EQ(hits.size(), 1u);
    // The conversion applies to what is reported: 10 inches give 254 mm and the contact height of
    // 2.1 inches gives 53.34 mm.
    ExpectAt(At(hits[0]), {254.0, 254.0, 2.1 * 25.4});
    ExpectAt(At(sink.Of(JostrelEventId::kPosition).back()), {254.0, 254.0, 2.1 * 25.4});
}

TEST_F(CSimulatedMachineTest, RackMovesRunWhileThePathHolds)
{
    Make();
    // Runs while the path holds at (10, 12, 5). The moves between BeginRackChange and
    // EndRackChange must go ahead of the path move already waiting in the queue, although they are
    // added later.
    sink.react = [&](const SEvent& e) {
        if (e.id != JostrelEventId::kPathCode)
            return;
        machine->BeginRackChange();
        machine->MoveTo(2, 2, 10, 0.0);
        machine->MoveTo(2, 3, 10, 0.0);
        machine->EndRackChange();
        machine->ContinuePath();
    };
    machine->MoveToWithCode(10, 12, 5, 1.0001, 3.0);
    machine->MoveTo(12, 12, 5, 1.0002);
    Run();
    // Where the machine was at each reported stop, in order.
    std::vector<SSimVector> reached;
    // Most reports lie between the stops and match none of them; those that match give the order
    // in which the stops were reached.
    for (const SEvent& e : sink.Of(JostrelEventId::kPosition)) {
        for (SSimVector p : {SSimVector{10, 12, 5}, SSimVector{2, 2, 10}, SSimVector{2, 3, 10}, SSimVector{12, 12, 5}}) {
            if (Length(At(e) - p) < kMachineTol)
                reached.push_back(p);
        }
    }
    EXPECT_EQ(reached, (std::vector<SSimVector>{{10, 12, 5}, {2, 2, 10}, {2, 3, 10}, {12, 12, 5}}));
}

TEST_F(CSimulatedMachineTest, SingleStepRunsOneMovePerAdvance)
{
    Make();
    // Control code 1 turns single step on; each code 3 below then releases one queued move.
    machine->SendControlCode(1);
    EXPECT_TRUE(machine->IsSingleStep());
    machine->MoveTo(11, 10, 5, 0.0);
    machine->MoveTo(12, 10, 5, 0.0);
    Run();
    ExpectAt(machine->GetPosition(), {10, 10, 5});
    machine->SendControlCode(3);
    Run();
    ExpectAt(machine->GetPosition(), {11, 10, 5});
    machine->SendControlCode(3);
    Run();
    ExpectAt(machine->GetPosition(), {12, 10, 5});

    // Code 21 engages the brake of axis 1 alone and code 20 releases it.
    machine->SendControlCode(21);
    EXPECT_TRUE(machine->IsBrakeEngaged(1));
    EXPECT_FALSE(machine->IsBrakeEngaged(0));
    machine->SendControlCode(20);
    EXPECT_FALSE(machine->IsBrakeEngaged(1));
}

TEST_F(CSimulatedMachineTest, StopAndResetEmptyTheQueue)
{
    for (const char* how : {"stop", "abort", "reset"}) {
        SCOPED_TRACE(how);
        sink.events.clear();
        Make();
        machine->ModeDCC();
        machine->MoveTo(20, 10, 5, 0.0);
        machine->MoveTo(20, 20, 5, 0.0);
        // 100 ms at 10 in/s is about one inch, so the machine is stopped in the middle of the
        // first move, with the second still queued.
        clock.RunFor(100);
        const SSimVector stoppedAt = machine->GetPosition();
        EXPECT_GT(stoppedAt.x, 10.0);
        EXPECT_LT(stoppedAt.x, 20.0);
        if (std::string(how) == "stop")
            machine->StopMotion();
        else if (std::string(how) == "abort")
            machine->AbortMotion();
        else
            machine->ResetController();
        Run();
        ExpectAt(machine->GetPosition(), stoppedAt);
        EXPECT_TRUE(machine->IsIdle());
    }
    // The checks after the loop see the machine of the last case, the reset; "reset" must stay
    // last in the list.
    EXPECT_EQ(machine->GetMode(), 0) << "a reset returns to joystick motion";
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.back().id, JostrelEventId::kPosition) << "and reports the position";
    ExpectAt(At(sink.events.back()), machine->GetPosition());
}

TEST_F(CSimulatedMachineTest, TheRotaryTableTurnsThePart)
{
    Make(); // the table turns about the vertical line through (12, 14)
    // A disc of radius 1 at x = 14 that faces +X, two inches from the table's axis. Probing from x
    // = 16 touches it at 14 + 0.1 = 14.1.
    machine->SetPart(Part("plane at 14 14 5 normal 1 0 0 radius 1"));
    machine->OperatorPlaceProbe(16, 14, 5);
    machine->ProbeAt(12, 14, 5, 0.0);
    Run();
    ASSERT_EQ(sink.Of(JostrelEventId::kProbeHit).size(), 1u);
    ExpectAt(At(sink.Of(JostrelEventId::kProbeHit)[0]), {14.1, 14, 5});

    sink.events.clear();
    // The disc reaches up to z = 6, so the probe rises to 8, crosses over and comes down at x = 8.
    // A straight move would trip on the part.
    machine->MoveTo(14.1, 14, 8, 0.0);
    machine->MoveTo(8, 14, 8, 0.0);
    machine->MoveTo(8, 14, 5, 0.0);
    machine->RotateTo(180.0); // the face now stands at x = 10, facing -X
    machine->ProbeAt(12, 14, 5, 0.0);
    Run();
    const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
    ASSERT_EQ(hits.size(), 1u);
    // Half a turn about x = 12 takes the face from 14 to 2 * 12 - 14 = 10. The probe now comes
    // from the other side and stops one radius before it, at 9.9.
    ExpectAt(At(hits[0]), {9.9, 14, 5});
    EXPECT_EQ(hits[0].v[3], 180.0);
    EXPECT_EQ(machine->GetRotaryAngle(), 180.0);
}

TEST_F(CSimulatedMachineTest, ABadPartKeepsThePartOnTheTable)
{
    Make();
    SSimulatedMachineSettings s = Ready();
    s.partFile = "example:block_with_bore";
    // An empty string means success; otherwise the text says why the settings were refused.
    EXPECT_EQ(machine->ApplySettings(s), "");
    ASSERT_TRUE(machine->GetPart());
    const std::size_t primitives = machine->GetPart()->Primitives().size();

    s.partFile = "example:no_such_part";
    EXPECT_EQ(machine->ApplySettings(s), "there is no example part named 'no_such_part'");
    ASSERT_TRUE(machine->GetPart());
    EXPECT_EQ(machine->GetPart()->Primitives().size(), primitives);
    // The settings keep the earlier name too, so they still describe the part that is on the
    // table.
    EXPECT_EQ(machine->GetSettings().partFile, "example:block_with_bore");

    // An empty name is a valid setting and takes the part away.
    s.partFile.clear();
    EXPECT_EQ(machine->ApplySettings(s), "");
    EXPECT_FALSE(machine->GetPart());
}

TEST_F(CSimulatedMachineTest, ADestroyedMachineLeavesNothingToRun)
{
    Make();
    machine->MoveTo(20, 20, 5, 0.0);
    machine->OperatorPressKey(JostrelKey::kAccept);
    machine.reset();
    // Makes sure the case is a real one: work posted by the machine is still on the clock. Running
    // it must neither reach the destroyed machine nor send an event.
    EXPECT_GT(clock.PendingCount(), 0u);
    Run();
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CSimulatedMachineTest, ConfigurationRequestRunsTheHandlerFromTheLoop)
{
    Make();
    int asked = 0;
    machine->SetConfigureHandler([&] { ++asked; });
    // The request is only posted. The handler runs when the clock does, and until then the machine
    // does not count as settled.
    machine->SendControlCode(0);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(machine->IsSettled());
    Run();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(machine->IsSettled());
}

TEST_F(CSimulatedMachineTest, TheTimeScaleRunsTheSameMotionInLessTime)
{
    struct Case {
        const char* name;
        double scale;
        std::int64_t hitAtMs;
    };
    // As above: 400 ms of traverse and 3800 ms of probing at the machine's own pace.
    const Case cases[] = {{"machine pace", 1.0, 4200}, {"ten times", 10.0, 420}, {"a hundred times", 100.0, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSimulatedMachineSettings settings = Ready();
        settings.timeScale = c.scale;
        sink.events.clear();
        // The clock runs on from case to case, so the hit is timed from here.
        const std::int64_t start = clock.NowMs();
        Make(settings);
        machine->SetTraverseSpeed(5.0);
        machine->SetProbeSpeed(0.5);
        machine->MoveTo(10, 10, 3, 0.0);
        machine->ProbeAt(10, 10, 1, 0.0);
        Run();
        const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].timeMs - start, c.hitAtMs);
        ExpectAt(At(hits[0]), {10, 10, 1.1}); // the same hit, only sooner
    }
}

TEST_F(CSimulatedMachineTest, ProbingBeyondTheAnnouncedPointsWaitsForTheNextCount)
{
    Make();
    machine->ModeDCC();
    machine->SetPointCount(1);
    machine->ProbeAt(10, 10, 1, 1.0001);
    machine->MoveTo(12, 10, 5, 2.0001); // plain moves of the next path still run
    // The only announced point is used up by the first probe, so this one is held at the head of
    // the queue. Run still returns, with the machine standing at (12, 10, 5).
    machine->ProbeAt(12, 10, 1, 2.0002);
    Run();
    ASSERT_EQ(sink.Of(JostrelEventId::kProbeHit).size(), 1u);
    ExpectAt(machine->GetPosition(), {12, 10, 5});
    machine->SetPointCount(1); // the host has started the next feature
    Run();
    const std::vector<SEvent> hits = sink.Of(JostrelEventId::kProbeHit);
    ASSERT_EQ(hits.size(), 2u);
    // The tag shows that the held probe itself has run, without being sent a second time.
    EXPECT_DOUBLE_EQ(hits[1].v[5], 2.0002);
}

TEST(SimulatorTimeScaleSwitchTest, ReadsTheSwitchAndRefusesBadValues)
{
    struct Case {
        const char* name;
        std::vector<const char*> args;
        bool ok;
        double scale;
    };
    const Case cases[] = {
        {"no switch", {"kalvex"}, true, 1.0},
        {"separate value", {"kalvex", "--time-scale", "50"}, true, 50.0},
        {"joined value", {"kalvex", "--time-scale=0.5"}, true, 0.5},
        {"missing value", {"kalvex", "--time-scale"}, false, 1.0},
        {"not a number", {"kalvex", "--time-scale=fast"}, false, 1.0},
        {"trailing text", {"kalvex", "--time-scale=5x"}, false, 1.0},
        {"too large", {"kalvex", "--time-scale=1e9"}, false, 1.0},
        {"zero", {"kalvex", "--time-scale=0"}, false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The override is static and outlives a case. Without this, a refused value would leave
        // the scale of the case before and not the 1.0 expected.
        SetSimulatorTimeScaleOverride(0.0);
        std::string error;
        EXPECT_EQ(ParseTimeScaleSwitch(static_cast<int>(c.args.size()), c.args.data(), error), c.ok);
        EXPECT_EQ(error.empty(), c.ok);
        // Checks the effect through the loader, where the override takes its place over the stored
        // scale. The expected 1.0 is the structure's default and holds while the profile names no
        // "Time Scale".
        EXPECT_DOUBLE_EQ(LoadSimulatorSettings().timeScale, c.scale);
    }
    // Leaves no override behind for tests that run later in the same process.
    SetSimulatorTimeScaleOverride(0.0);
}
