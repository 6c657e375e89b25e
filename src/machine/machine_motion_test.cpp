// The motion service over the link's host: moves and probing moves on the simulated
// machine, the head, and what it refuses without a controller or on a manual machine.
#include "machine/machine_motion.h"

#include "devices/jostrel_events.h"
#include "devices/manual_scheduler.h"
#include "devices/simulated_head.h"
#include "devices/simulated_machine.h"
#include "devices/simulated_part.h"
#include "machine/controller/jostrel.h"
#include "machine/controller/pivorel.h"
#include "machine/machine_test_support.h"
#include "platform/ui/scripted_driver.h"
#include "support/run_stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps hit heights in arrival order and never clears them, so the size of hitHeights is the
// number of hits since the fixture was built.
class CountingSink : public CJostrelEvents {
public:
    bool OnJostrelProbeHit(double, double, double z, double, short, double, double, double, double) override
    {
        hitHeights.push_back(z);
        return true;
    }
    bool OnJostrelPosition(double, double, double, double) override { return true; }
    bool OnJostrelError(short, double) override { return true; }
    bool OnJostrelButton(short) override { return true; }
    bool OnJostrelPathCode(double, double, double, double, double, double) override { return true; }
    std::vector<double> hitHeights;
};

constexpr double kMotionTipRadius = 0.1;

SSimulatedMachineSettings Settings(bool ready)
{
    SSimulatedMachineSettings s;
    s.tipRadius = kMotionTipRadius;
    s.startHomed = ready;
    s.startMotorsOn = ready;
    s.startPosition = {10, 10, 5};
    return s;
}

class MachineMotionTest : public ::testing::Test, protected machinetest::ScriptedMachine {
protected:
    void Connect(bool ready)
    {
        m_machine = std::make_unique<CSimulatedMachine>(m_clock, Settings(ready));
        m_machine->SetEventSink(&m_sink);
        m_jostrel.Attach(m_machine.get());
        // The link asks its controller source through this host pointer, so setting it here makes
        // the controller appear to a link built earlier. Until then the source gives null.
        m_machineHost.m_jostrel = &m_jostrel;
        // The service starts with 0, which counts as a manual machine, so driven motion needs a
        // nonzero value.
        m_link.Motion().SetDccMachine(1);
    }
    void TearDown() override
    {
        m_jostrel.Attach(nullptr);
        m_pivorel.Attach(nullptr);
    }

    // Declared before m_machine, as is m_sink, so both are destroyed after the machine that was
    // given them.
    CManualScheduler m_clock;
    CountingSink m_sink;
    std::unique_ptr<CSimulatedMachine> m_machine;
    CJostrel m_jostrel;
    CPivorel m_pivorel;
    // m_link belongs to the ScriptedMachine base, which is built before these members, so the
    // reference binds to a live service. The cast is unchecked and holds only while the link's
    // service is a MachineMotion.
    MachineMotion& m_motion = static_cast<MachineMotion&>(m_link.Motion());
};

} // namespace

TEST_F(MachineMotionTest, WithoutAControllerOrOnAManualMachineNothingMoves)
{
    struct Case {
        const char* name;
        bool controller;
        int dcc;
    };
    // The order matters: Connect is not undone between cases, so the one without a controller has
    // to run first.
    const Case cases[] = {{"no controller", false, 1}, {"manual machine", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.controller)
            Connect(true);
        // Set after Connect, which would otherwise put the value back to 1 in the manual case.
        m_link.Motion().SetDccMachine(c.dcc);
        EXPECT_FALSE(m_motion.CanDrive());
        EXPECT_FALSE(m_motion.BeginProgramMotion());
        const std::vector<ProbeMove> moves{{{10, 10, 3}, {10, 10, 1}}};
        EXPECT_FALSE(m_motion.RunProbingMoves(moves));
        // 7.0 is a marker: still finding it after the refused call shows that a was not
        // overwritten.
        double a = 7.0, b = 7.0;
        EXPECT_FALSE(m_motion.GetHeadAngles(a, b)) << "no head control";
        EXPECT_EQ(a, 7.0);
    }
    EXPECT_EQ(m_jostrel.GetMode(), 0) << "the manual machine stayed in joystick motion";
}

TEST_F(MachineMotionTest, ProgramMotionWarnsAnUnreadyMachineAndReturnsToJoystick)
{
    Connect(false);
    CScriptedDriver script;
    // Two answers are queued for a machine that is neither homed nor has its motors on; the homing
    // prompt is expected last.
    script.AnswerMessageBox(IDOK);
    script.AnswerMessageBox(IDOK);
    ASSERT_TRUE(m_motion.BeginProgramMotion());
    EXPECT_EQ(script.LastMessage(), "Please home the machine! (Press HOME)");
    EXPECT_EQ(m_motion.GetMotionMode(), 1);
    m_motion.EndProgramMotion();
    EXPECT_EQ(m_motion.GetMotionMode(), 0);
}

TEST_F(MachineMotionTest, ProbingMovesTouchThePartOncePerMove)
{
    Connect(true);
    SPartParseResult part = CSimulatedPart::Parse("plane at 0 0 2 normal 0 0 1");
    ASSERT_TRUE(part.part);
    m_machine->SetPart(std::move(*part.part));
    // Each move goes from z = 3 down to z = 1 and so crosses the plane at z = 2. The ball touches
    // when its centre is one tip radius above it, at 2.0 + 0.1 = 2.1.
    const std::vector<ProbeMove> moves{{{10, 10, 3}, {10, 10, 1}}, {{12, 11, 3}, {12, 11, 1}}};
    ASSERT_TRUE(m_motion.RunProbingMoves(moves));
    ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    // Checked first, since the loop below would pass on an empty list.
    ASSERT_EQ(m_sink.hitHeights.size(), moves.size());
    for (double z : m_sink.hitHeights)
        EXPECT_NEAR(z, 2.0 + kMotionTipRadius, 1e-9);
    // Each move ends back above its approach point.
    EXPECT_NEAR(m_machine->GetPosition().z, 3.0 + 2.0, 1e-9);

    m_motion.SetMotionMode(0);
    EXPECT_EQ(m_motion.GetMotionMode(), 0);
    m_motion.SetMotionMode(1);
    EXPECT_EQ(m_motion.GetMotionMode(), 1);
}

TEST_F(MachineMotionTest, TheHeadTurnsToTheAskedAngles)
{
    CSimulatedHead head(m_clock);
    m_pivorel.Attach(&head);
    m_machineHost.m_head = &m_pivorel;
    m_motion.MoveHeadTo(45.0, -90.0);
    ASSERT_TRUE(m_clock.RunUntilIdle(600000));
    double a = 0.0, b = 0.0;
    ASSERT_TRUE(m_motion.GetHeadAngles(a, b));
    EXPECT_EQ(a, 45.0);
    EXPECT_EQ(b, -90.0);
}

TEST_F(MachineMotionTest, ATaughtTwoDScanStartsWhereTheProbeStandsARunsWhereItsProgramSays)
{
    struct Case {
        const char* name;
        bool twoD;
        bool running;
        double expectedStartX;
    };
    const Case cases[] = {
        {"taught 2-D scan", true, false, 4.0},
        {"a run's 2-D scan", true, true, 7.0},
        {"taught 3-D scan", false, false, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRunning(m_run.context, c.running);
        // The reported position has X = 4 while the set-up asks for 7, so the stored start shows
        // which one was used.
        m_link.OnJostrelPosition(4.0, 5.0, 6.0, 0.0);
        AnalogueScanSetup setup;
        setup.twoD = c.twoD;
        setup.threeD = !c.twoD;
        setup.start[0] = 7.0;
        setup.speedCode = 1013;
        m_motion.BeginAnalogueScan(setup);
        EXPECT_EQ(m_link.AnalogueScan().start[0], c.expectedStartX);
        EXPECT_EQ(m_link.AnalogueScan().speedCode, 1013) << "the rest of the set-up is kept";
    }
    SetRunning(m_run.context, false);
}
