// The results display keeps the tolerance preset in the units shown and takes its length
// precision from that preset.
#include "model/results_display.h"

#include "model/global_data.h"
#include "model/settings_globals.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

namespace {

// The switch is saved with the program: nobody but its document can write it.
template <typename Display>
concept WritableTolerancing = requires(Display& d) { d.SetTolerancing(true); } || requires(Display& d) { d.ToggleTolerancing(); };
static_assert(!WritableTolerancing<ResultsDisplay>);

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

namespace {

TEST(ResultsDisplayTest, TheDocumentSwitchesTolerancingThatTheDisplayShows)
{
    testsupport::FakeProgramDocument document;
    const bool before = g_globalData.Display().TolerancingOn();
    document.SetTolerancing(true);
    EXPECT_TRUE(g_globalData.Display().TolerancingOn());
    document.ToggleTolerancing();
    EXPECT_FALSE(g_globalData.Display().TolerancingOn());
    EXPECT_FALSE(document.TolerancingOn());
    document.ToggleTolerancing();
    EXPECT_TRUE(document.TolerancingOn());
    document.SetTolerancing(before);
}

} // namespace
