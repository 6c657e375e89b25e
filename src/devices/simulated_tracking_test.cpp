/*
 * Checks the in-memory tracking from two sides: what is reported before activation is refused and
 * leaves nothing behind, while later reports are stored field by field; and a full list gives up
 * its oldest runs first.
 */
#include "devices/simulated_tracking.h"

#include <gtest/gtest.h>

TEST(CSimulatedTrackingTest, KeepsRunsOnlyWhileActive)
{
    CSimulatedTracking tracking;
    const std::array<std::string, 5> texts = {"Fixture A", "Pallet 2", "Nest 1", "Operator", "SN-17"};
    const std::array<short, 5> counters = {12, 1, 0, 3, 16};
    EXPECT_FALSE(tracking.IsReady());
    EXPECT_EQ(tracking.ReportRun(CTime(100), CTime(160), texts, counters, "BRACKET"), 0);
    EXPECT_EQ(tracking.SetProgramName("BRACKET"), 0);
    EXPECT_TRUE(tracking.GetRuns().empty());

    tracking.Activate();
    EXPECT_TRUE(tracking.IsReady());
    EXPECT_EQ(tracking.SetProgramName("BRACKET"), 1);
    EXPECT_EQ(tracking.GetProgramName(), "BRACKET");
    EXPECT_EQ(tracking.ReportRun(CTime(100), CTime(160), texts, counters, "BRACKET"), 1);
    ASSERT_EQ(tracking.GetRuns().size(), 1u);
    const STrackedRun& run = tracking.GetRuns().front();
    EXPECT_EQ(run.start, CTime(100));
    EXPECT_EQ(run.end, CTime(160));
    EXPECT_EQ(run.texts, texts);
    EXPECT_EQ(run.counters, counters);
    EXPECT_EQ(run.programName, "BRACKET");

    tracking.Deactivate();
    EXPECT_FALSE(tracking.IsReady());
}

TEST(CSimulatedTrackingTest, KeepsTheNewestRuns)
{
    CSimulatedTracking tracking;
    tracking.Activate();
    // Each run's start time is its number, so the front shows what was dropped: 259 reports into
    // 256 places lose runs 0, 1 and 2, leaving 3 as the oldest.
    for (std::size_t n = 0; n < CSimulatedTracking::kMaxRuns + 3; ++n)
        tracking.ReportRun(CTime(static_cast<std::int64_t>(n)), CTime(0), {}, {}, "P");
    ASSERT_EQ(tracking.GetRuns().size(), CSimulatedTracking::kMaxRuns);
    EXPECT_EQ(tracking.GetRuns().front().start, CTime(3));
}
