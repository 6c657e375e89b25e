// The results display keeps the tolerance preset in the units shown and takes its length
// precision from that preset.
#include "model/results_display.h"

#include "model/settings_globals.h"

#include <gtest/gtest.h>

namespace {

// Every preset its own metric and inch precision, so the preset behind a precision shows.
void DistinctPrecisions()
{
    for (int p = 0; p < kTolerancePresets; ++p) {
        g_metricPrecision[p] = 10 + p;
        g_inchPrecision[p] = 20 + p;
    }
}

TEST(ResultsDisplayTest, ChangingUnitsMovesThePresetToItsCounterpart)
{
    DistinctPrecisions();
    struct Case {
        int column;
        bool metric;
        int expectedColumn;
    };
    const Case cases[] = {
        {0, true, 0}, {1, true, 1}, {2, true, 0}, {3, true, 1}, {4, true, 4},
        {0, false, 2}, {1, false, 3}, {2, false, 2}, {3, false, 3}, {4, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "column " << c.column << (c.metric ? " to metric" : " to inch"));
        ResultsDisplay display;
        display.ChooseToleranceColumn(c.column);
        display.SwitchUnits(c.metric);
        EXPECT_EQ(display.ToleranceColumn(), c.expectedColumn);
        const int expectedPrecision = c.metric ? g_metricPrecision[c.expectedColumn] : g_inchPrecision[c.expectedColumn];
        EXPECT_EQ(display.Precision(), expectedPrecision);
    }
}

TEST(ResultsDisplayTest, APresetOutsideTheTableTakesTheFirstPresetsPrecision)
{
    DistinctPrecisions();
    for (const int column : {-1, kTolerancePresets, 9}) {
        SCOPED_TRACE(column);
        ResultsDisplay display;
        display.ChooseToleranceColumn(column);
        EXPECT_EQ(display.PresetColumn(), 0);
        display.FollowUnits(false);
        EXPECT_EQ(display.Precision(), g_inchPrecision[0]);
        display.SwitchUnits(true);
        EXPECT_EQ(display.ToleranceColumn(), column); // kept as it is
        EXPECT_EQ(display.Precision(), g_metricPrecision[0]);
    }
}

} // namespace
