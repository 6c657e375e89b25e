/*
 * Checks both sources of the metric bit, the program's word and a passed one. The program's word
 * is global state, so the test resets it before and after.
 */
#include "model/unit_scale.h"

#include "model/global_data.h"
#include "model/globals.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitScaleTest, MetricBitOfTheGivenOrTheProgramWord)
{
    ResetProgramGlobals();
    EXPECT_EQ(UnitScale(), 1.0);
    g_formatFlags.SetFormat(formatbit::kMetric);
    EXPECT_EQ(UnitScale(), 25.4);

    Bitflags inches;
    FormatSwitches(inches).Take(0x80u);
    EXPECT_EQ(UnitScale(&inches), 1.0); // the given word wins over the program's
    Bitflags metric;
    FormatSwitches(metric).Take(0x81u);
    // With the program's bit cleared, 25.4 can come only from the given word.
    g_formatFlags.ClearFormat(formatbit::kMetric);
    EXPECT_EQ(UnitScale(&metric), 25.4);
    ResetProgramGlobals();
}

} // namespace
