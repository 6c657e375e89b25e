/*
 * Drives the head with a manual clock and checks its angles and lamps at chosen moments. The tests
 * cover the pace of stepping, refusals, a target replaced before the first step, and a head
 * destroyed with a step still posted.
 */
#include "devices/simulated_head.h"

#include "devices/manual_scheduler.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CSimulatedHeadTest, IndexesOneStepPerAxisAtATime)
{
    CManualScheduler clock;
    CSimulatedHead head(clock); // 7.5 degree steps, 100 ms each
    EXPECT_EQ(head.GetAngleA(), 0.0);
    EXPECT_EQ(head.GetAngleB(), 0.0);
    ASSERT_TRUE(head.MoveHeadTo(22.5, -15.0));
    EXPECT_EQ(head.GetAngleA(), 0.0); // a request: the head has not moved yet
    EXPECT_TRUE(head.GetStatusM());

    clock.RunFor(100);
    EXPECT_EQ(head.GetAngleA(), 7.5);
    EXPECT_EQ(head.GetAngleB(), -7.5);
    clock.RunFor(100);
    EXPECT_EQ(head.GetAngleA(), 15.0);
    EXPECT_EQ(head.GetAngleB(), -15.0);
    EXPECT_TRUE(clock.RunUntilIdle());
    // A needs 22.5 / 7.5 = 3 steps and B only 2; the longer axis sets the time, 3 x 100 ms.
    EXPECT_EQ(clock.NowMs(), 300);
    EXPECT_EQ(head.GetAngleA(), 22.5);
    EXPECT_EQ(head.GetAngleB(), -15.0);
    EXPECT_FALSE(head.GetStatusM());
    EXPECT_TRUE(head.GetStatusC());
    EXPECT_FALSE(head.GetStatusE());
}

TEST(CSimulatedHeadTest, RefusesAnglesTheHeadCannotTake)
{
    struct Case {
        const char* name;
        double a, b;
    };
    const Case cases[] = {
        {"A off the grid", 10.0, 0.0}, {"B off the grid", 0.0, 3.0},   {"A beyond its maximum", 112.5, 0.0},
        {"A below zero", -7.5, 0.0},   {"B beyond -180", 0.0, -187.5}, {"not a number", NAN, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CManualScheduler clock;
        CSimulatedHead head(clock);
        EXPECT_FALSE(head.MoveHeadTo(c.a, c.b));
        EXPECT_TRUE(head.GetStatusE());
        // Running the clock out shows that the refusal set no step going; the angles alone would
        // still read zero right after the call.
        EXPECT_TRUE(clock.RunUntilIdle());
        EXPECT_EQ(head.GetAngleA(), 0.0);
        EXPECT_EQ(head.GetAngleB(), 0.0);
        // 105 / 7.5 = 14 and 180 / 7.5 = 24 are whole steps, so both are on the grid.
        EXPECT_TRUE(head.MoveHeadTo(105.0, 180.0)); // the limits themselves are allowed
        EXPECT_FALSE(head.GetStatusE());
    }
}

TEST(CSimulatedHeadTest, StartUpNudgeStepsAndReturns)
{
    // Start-up moves to (A + 7.5, B) and at once back to (A, B).
    CManualScheduler clock;
    SSimulatedHeadSettings settings;
    settings.startA = 45.0;
    settings.startB = 90.0;
    CSimulatedHead head(clock, settings);
    head.SetHeadMode(3);
    EXPECT_EQ(head.GetHeadMode(), 3);
    const double a = head.GetAngleA();
    const double b = head.GetAngleB();
    // Both requests arrive before the clock runs. The second puts A's target back from index 7 to
    // 6, so the step already posted finds nothing to move.
    EXPECT_TRUE(head.MoveHeadTo(a + 7.5, b));
    EXPECT_TRUE(head.MoveHeadTo(a, b));
    EXPECT_TRUE(clock.RunUntilIdle());
    EXPECT_EQ(head.GetAngleA(), 45.0);
    EXPECT_EQ(head.GetAngleB(), 90.0);
}

TEST(CSimulatedHeadTest, ADestroyedHeadLeavesNothingToRun)
{
    CManualScheduler clock;
    {
        CSimulatedHead head(clock);
        // This leaves a step posted that the clock reaches only after the head is gone.
        head.MoveHeadTo(105.0, 0.0);
    }
    EXPECT_TRUE(clock.RunUntilIdle());
}
