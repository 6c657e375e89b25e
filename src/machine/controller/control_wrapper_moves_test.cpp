// The motion members of the controller wrapper and the remaining members of both
// wrappers, against the simulated machine and head.
#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/motion_tag.h"
#include "devices/simulated_head.h"
#include "devices/simulated_machine.h"
#include "devices/simulated_part.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/pivorel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// One shape for all event kinds: `id` tells which values are meaningful, and the unused tail of
// `values` is zero.
struct SRecordedEvent {
    int id;
    double values[6];
};

// Keeps probe hits, errors and path codes in order of arrival. Positions and buttons are accepted
// but not recorded, so the tests can count events exactly.
class CRecordingSink : public CJostrelEvents {
public:
    bool OnJostrelProbeHit(double x, double y, double z, double angle, short code, double tag, double, double,
                           double) override
    {
        events.push_back({JostrelEventId::kProbeHit, {x, y, z, angle, static_cast<double>(code), tag}});
        return true;
    }
    bool OnJostrelPosition(double, double, double, double) override { return true; }
    bool OnJostrelError(short code, double tag) override
    {
        events.push_back({JostrelEventId::kError, {static_cast<double>(code), tag}});
        return true;
    }
    bool OnJostrelButton(short) override { return true; }
    bool OnJostrelPathCode(double x, double y, double z, double, double, double code) override
    {
        // The code sits in the last slot, values[5], the same place where a probe hit keeps its
        // tag.
        events.push_back({JostrelEventId::kPathCode, {x, y, z, 0, 0, code}});
        return true;
    }
    std::vector<SRecordedEvent> events;
};

// Homed and with motors on, so the tests can move at once without a start-up sequence. The tip
// radius of 0.1 shows up in probed positions.
SSimulatedMachineSettings Ready()
{
    SSimulatedMachineSettings s;
    s.startHomed = true;
    s.startMotorsOn = true;
    s.tipRadius = 0.1;
    s.startPosition = {10, 10, 5};
    return s;
}

class CJostrelMovesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink hangs on the machine itself, so the tests see what the machine raises while
        // commands go in through the wrapper.
        m_machine.SetEventSink(&m_sink);
        m_jostrel.Attach(&m_machine);
        m_jostrel.ModeDCC();
    }
    void TearDown() override { m_jostrel.Attach(nullptr); }

    // The order of these members matters: the machine is built on the clock and points to the
    // sink, so both must be constructed before it and destroyed after it.
    CManualScheduler m_clock;
    CRecordingSink m_sink;
    CSimulatedMachine m_machine{m_clock, Ready()};
    CJostrel m_jostrel;
};

} // namespace

TEST_F(CJostrelMovesTest, MovesAndProbingReachTheMachine)
{
    SPartParseResult part = CSimulatedPart::Parse("plane at 0 0 2 normal 0 0 1");
    ASSERT_TRUE(part.part);
    m_machine.SetPart(std::move(*part.part));
    m_jostrel.MoveTo(12, 10, 5, 0.0);
    m_jostrel.MoveToBlended(12, 11, 5, 0.0);
    // Motion advances only while the clock runs; before this call the two moves are merely under
    // way.
    m_clock.RunUntilIdle();
    EXPECT_EQ(m_machine.GetPosition().x, 12.0);
    EXPECT_EQ(m_machine.GetPosition().y, 11.0);

    const double tag = EncodeTag(12, 3, 2);
    // The target height 1 lies below the plane at 2, so the probe meets the surface on its way.
    m_jostrel.ProbeAt(12, 11, 1, tag);
    m_clock.RunUntilIdle();
    ASSERT_EQ(m_sink.events.size(), 1u);
    EXPECT_EQ(m_sink.events[0].id, JostrelEventId::kProbeHit);
    // The reported height is that of the ball centre: plane at 2 plus tip radius 0.1 gives 2.1.
    EXPECT_NEAR(m_sink.events[0].values[2], 2.1, 1e-12);
    // The tag must come back bit for bit, because it is what ties a hit to the command that asked
    // for it.
    EXPECT_EQ(m_sink.events[0].values[5], tag);
}

TEST_F(CJostrelMovesTest, CodedMovesHoldUntilContinued)
{
    // Two coded moves are queued, but the first code stops the path at X 11. Only one event may
    // therefore exist when the clock goes idle.
    m_jostrel.MoveToWithCode(11, 10, 5, 0.0, -10.0);
    m_jostrel.MoveToBlendedWithCode(12, 10, 5, 0.0, 3.0);
    m_clock.RunUntilIdle();
    ASSERT_EQ(m_sink.events.size(), 1u);
    EXPECT_EQ(m_sink.events[0].values[5], -10.0);
    EXPECT_TRUE(m_machine.IsHoldingAtCode());

    // A rack exchange runs while the path holds.
    m_jostrel.BeginRackChange();
    m_jostrel.MoveTo(11, 12, 5, 0.0);
    m_jostrel.EndRackChange();
    m_clock.RunUntilIdle();
    // Y 12 is reached although the path is still held, so moves between BeginRackChange and
    // EndRackChange do not wait for ContinuePath.
    EXPECT_EQ(m_machine.GetPosition().y, 12.0);

    // Releases the move that was queued before the exchange. It must still run to its own target,
    // X 12, and then report code 3.
    m_jostrel.ContinuePath();
    m_clock.RunUntilIdle();
    ASSERT_EQ(m_sink.events.size(), 2u);
    EXPECT_EQ(m_sink.events[1].values[5], 3.0);
    EXPECT_EQ(m_sink.events[1].values[0], 12.0);
}

TEST_F(CJostrelMovesTest, ScanCodesRotaryTableAndStockProperties)
{
    m_jostrel.SendScanCode(1040);
    EXPECT_EQ(m_machine.GetLastScanCode(), 1040);
    m_jostrel.RotateTo(90.0);
    m_clock.RunUntilIdle();
    EXPECT_EQ(m_machine.GetRotaryAngle(), 90.0);

    m_jostrel.SetBackColor(0x00112233);
    m_jostrel.SetForeColor(0x00445566);
    SControlFont font;
    font.faceName = "Arial";
    font.height = 10;
    m_jostrel.SetFont(font);
    m_jostrel.SetEnabled(false);
    EXPECT_EQ(m_jostrel.GetBackColor(), 0x00112233u);
    EXPECT_EQ(m_jostrel.GetForeColor(), 0x00445566u);
    EXPECT_EQ(m_jostrel.GetFont(), font);
    EXPECT_FALSE(m_jostrel.GetEnabled());
    // The enabled state is passed on to the machine as well as being readable from the wrapper.
    EXPECT_FALSE(m_machine.GetEnabled());
}

// Nothing is attached here, so each command must be a harmless no-op and each getter must give its
// zero or default value.
TEST(CJostrelWithoutControllerTest, MotionMembersDoNothing)
{
    CJostrel jostrel;
    jostrel.MoveTo(1, 2, 3, 0.0);
    jostrel.ProbeAt(1, 2, 3, 0.0);
    jostrel.MoveToWithCode(1, 2, 3, 0.0, -10.0);
    jostrel.ContinuePath();
    jostrel.RotateTo(45.0);
    jostrel.SetEnabled(true);
    // Without a controller the value set just before is not remembered.
    EXPECT_FALSE(jostrel.GetEnabled());
    EXPECT_EQ(jostrel.GetBackColor(), 0u);
    EXPECT_EQ(jostrel.GetFont(), SControlFont());
    EXPECT_EQ(jostrel.GetValueId18(), 0.0);
}

// Each value is written and read back through the wrapper. Signs and fractions are mixed in so
// that a swapped or truncated property would show.
TEST(CPivorelMembersTest, PropertiesReachTheHead)
{
    CManualScheduler clock;
    CSimulatedHead head(clock);
    CPivorel pivorel;
    pivorel.Attach(&head);
    pivorel.SetProperty1(7);
    pivorel.SetProperty2(-3);
    pivorel.SetProperty4(1.25);
    pivorel.SetProperty5(-0.5);
    EXPECT_EQ(pivorel.GetProperty1(), 7);
    EXPECT_EQ(pivorel.GetProperty2(), -3);
    EXPECT_EQ(pivorel.GetProperty4(), 1.25);
    EXPECT_EQ(pivorel.GetProperty5(), -0.5);
    pivorel.SetBackColor(0x00010203);
    pivorel.SetForeColor(0x00040506);
    EXPECT_EQ(pivorel.GetBackColor(), 0x00010203u);
    EXPECT_EQ(pivorel.GetForeColor(), 0x00040506u);
    SControlFont font;
    font.weight = 700;
    pivorel.SetFont(font);
    EXPECT_EQ(pivorel.GetFont().weight, 700);

    // A wrapper without a head drops the write and answers 0.
    CPivorel none;
    none.SetProperty1(7);
    EXPECT_EQ(none.GetProperty1(), 0);
    EXPECT_EQ(none.CallId7(), 0);
}

namespace {

// A controller that takes a few polls to leave program motion.
class CSlowModeMachine : public CSimulatedMachine {
public:
    CSlowModeMachine(CDeviceScheduler& scheduler, int busyPolls)
        : CSimulatedMachine(scheduler, Ready()), m_busyPolls(busyPolls)
    {
    }
    short GetMode() override
    {
        ++polls;
        // The count goes up before the comparison: with m_busyPolls at 3, reads one to three give
        // 1 and the fourth is the first to ask the simulated machine.
        return polls <= m_busyPolls ? 1 : CSimulatedMachine::GetMode();
    }
    int polls = 0;

private:
    int m_busyPolls;
};

} // namespace

TEST(CJostrelModeTest, PollsTheModeUntilJoystickMotion)
{
    CManualScheduler clock;
    CSlowModeMachine machine(clock, 3);
    CJostrel jostrel;
    jostrel.Attach(&machine);
    machine.ModeDCC();
    // The result is the number of reads made, which is why it has to match the machine's own count
    // below.
    EXPECT_EQ(jostrel.LeaveProgramMotion(), 4);  // three reads of 1, then the first 0
    EXPECT_EQ(machine.polls, 4);
    EXPECT_EQ(jostrel.GetMode(), 0);

    CJostrel none;
    // With no controller the call returns after a count of 1 instead of waiting for a mode that
    // cannot change.
    EXPECT_EQ(none.LeaveProgramMotion(), 1);
}

TEST(CJostrelModeTest, GivesUpOnAControllerStuckInProgramMotion)
{
    CManualScheduler clock;
    // Far more busy polls than the wrapper is willing to make, so only its own limit of 10000
    // reads can end the loop.
    CSlowModeMachine machine(clock, 1000000);
    CJostrel jostrel;
    jostrel.Attach(&machine);
    EXPECT_EQ(jostrel.LeaveProgramMotion(), 10000);
}

TEST(CPivorelMembersTest, WhenAtAnswersOnceTheHeadHasArrivedOrCannot)
{
    // The head raises no event: the wrapper watches its lamps on the device clock and
    // answers once, never inside the call.
    struct Case {
        const char* name;
        double a, b;       ///< where the head is sent
        int limitMs;
        bool arrived;
        std::int64_t byMs; ///< the answer comes no later than this
        std::int64_t notBeforeMs;
    };
    // The head takes 100 ms per 7.5 degree step and turns both axes together. A 30 is 4 steps, 400
    // ms; B -45 is 6 steps and outlasts the 2 steps of A 15, 600 ms; A 105 is 14 steps, 1400 ms,
    // and misses its 500 ms limit. 31 is no multiple of 7.5. The 50 ms between the two time bounds
    // leaves room for the interval at which the lamps are watched.
    const Case cases[] = {
        {"four steps of A, 400 ms", 30.0, 0.0, 30000, true, 450, 400},
        {"A and B together, the longer axis counts", 15.0, -45.0, 30000, true, 650, 600},
        {"off the index grid: refused at once", 31.0, 0.0, 30000, false, 50, 0},
        {"beyond the tilt limit: refused", 120.0, 0.0, 30000, false, 50, 0},
        {"not there within the limit", 105.0, 0.0, 500, false, 500, 450},
        {"already there", 0.0, 0.0, 30000, true, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CManualScheduler clock;
        CSimulatedHead head(clock);
        CPivorel pivorel;
        pivorel.Attach(&head, &clock);
        (void)pivorel.MoveHeadTo(c.a, c.b);
        int answers = 0;
        // Starts as the opposite of the expected answer, and `at` starts below every lower bound,
        // so a callback that never comes cannot pass.
        bool arrived = !c.arrived;
        std::int64_t at = -1;
        pivorel.WhenAt(c.a, c.b, c.limitMs, [&](bool ok) {
            ++answers;
            arrived = ok;
            at = clock.NowMs();
        });
        EXPECT_EQ(answers, 0) << "never inside the call";
        // The span of 60000 exceeds the longest limit of 30000, leaving time for a second,
        // unwanted answer to show up in the count.
        ASSERT_TRUE(clock.RunUntilIdle(60000));
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(arrived, c.arrived);
        EXPECT_LE(at, c.byMs);
        EXPECT_GE(at, c.notBeforeMs);
        // Angles are compared only on arrival; in the other rows the head is not at the target.
        if (c.arrived) {
            EXPECT_DOUBLE_EQ(head.GetAngleA(), c.a);
            EXPECT_DOUBLE_EQ(head.GetAngleB(), c.b);
        }
    }
}

// The clock is never run in this test, so each answer has to come inside the WhenAt call, unlike
// when a clock is attached.
TEST(CPivorelMembersTest, WhenAtWithoutAClockJudgesTheHeadAsItStands)
{
    CManualScheduler clock;
    CSimulatedHead head(clock);
    CPivorel pivorel;
    std::vector<bool> answers;
    pivorel.WhenAt(0.0, 0.0, 1000, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false}) << "no head at all";
    pivorel.Attach(&head);
    pivorel.WhenAt(0.0, 0.0, 1000, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(pivorel.MoveHeadTo(7.5, 0.0));
    // The move was accepted, but with the clock standing still the head has not turned yet, so the
    // answer is no.
    pivorel.WhenAt(7.5, 0.0, 1000, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false})) << "standing at A 0; still turning to 7.5";
}

TEST(CPivorelMembersTest, AWatchOutlivedByItsWrapperNeverAnswers)
{
    CManualScheduler clock;
    CSimulatedHead head(clock);
    int answers = 0;
    {
        // The inner scope destroys the wrapper while the head is still turning and the watch is
        // pending. The head, the clock and `answers` live on outside it.
        CPivorel pivorel;
        pivorel.Attach(&head, &clock);
        ASSERT_TRUE(pivorel.MoveHeadTo(30.0, 0.0));
        pivorel.WhenAt(30.0, 0.0, 30000, [&](bool) { ++answers; });
    }
    // Runs well past the 400 ms the turn needs, so a watch left on the clock would have had its
    // chance to answer.
    ASSERT_TRUE(clock.RunUntilIdle(60000));
    EXPECT_EQ(answers, 0);
}
