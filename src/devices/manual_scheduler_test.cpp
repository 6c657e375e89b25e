/*
 * Drives the manual clock with small callbacks and checks order, reposting and the idle limit.
 */
#include "devices/manual_scheduler.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CManualSchedulerTest, RunsByDueTimeThenInPostingOrder)
{
    CManualScheduler clock;
    std::vector<int> order;
    clock.Post(20, [&] { order.push_back(3); });
    clock.Post(0, [&] { order.push_back(1); });
    clock.Post(0, [&] { order.push_back(2); });
    clock.Post(20, [&] { order.push_back(4); });
    EXPECT_TRUE(order.empty()); // never from inside Post
    // One millisecond short of 20, so the later pair must still wait.
    clock.RunFor(19);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(clock.NowMs(), 19);
    clock.RunFor(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(CManualSchedulerTest, RunsWhatCallbacksPostWithinTheSameSpan)
{
    CManualScheduler clock;
    int ticks = 0;
    std::function<void()> tick = [&] {
        if (++ticks < 5)
            clock.Post(10, tick);
    };
    clock.Post(10, tick);
    // Ticks fall at 10, 20 and 30; the end of the span counts, giving three. The remaining two run
    // at 40 and 50.
    clock.RunFor(30);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(clock.RunUntilIdle());
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(clock.NowMs(), 50);
}

TEST(CManualSchedulerTest, RunUntilIdleStopsAtItsLimit)
{
    CManualScheduler clock;
    std::function<void()> forever = [&] { clock.Post(100, forever); };
    clock.Post(100, forever);
    // The tick at 1000 still runs and posts one for 1100, which stays pending.
    EXPECT_FALSE(clock.RunUntilIdle(1000));
    EXPECT_LE(clock.NowMs(), 1000);
    EXPECT_EQ(clock.PendingCount(), 1u);
}
