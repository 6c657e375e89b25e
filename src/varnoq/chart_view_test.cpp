/*
 * Tests DrawChart from the outside: a small header is built, one chart is drawn, and both the
 * returned panel and the state of the control are compared with figures worked out by hand. Header
 * and Daily build the input, the first with values a minute apart on one day, the second with two
 * values on each given day. Both set the lookback to 0 so that it does not interfere; the lookback
 * tests then set their own. Panel slots are addressed by number, 0 to 4 for the left rows and 5 to
 * 9 for the right ones.
 */
#include "varnoq/chart_view.h"

#include "platform/text.h"
#include "statsout/varnoq_flags.h"
#include "statsout/varnoq_object.h"
#include "varnoq/chart.h"
#include "varnoq/chart_constants.h"
#include "varnoq/varnoq_strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
// Builds a header with tolerance nominal +- tol and the values in the order given. The index
// serves as the minute after 8:00, so a list should not exceed 60 values; the longest one used
// here has exactly 60.
std::unique_ptr<CVarnoqObject> Header(const std::vector<double>& values, int subgroup, double nominal = 10.0,
                                      double tol = 0.5)
{
    auto h = std::make_unique<CVarnoqObject>();
    h->m_name = "BORE 1";
    h->m_nominal = nominal;
    h->m_plusTol = tol;
    // The lower tolerance is stored with its sign: nominal 10 and tol 0.5 give limits 9.5 and
    // 10.5.
    h->m_minusTol = -tol;
    h->m_subgroupSize = subgroup;
    h->m_lookback = 0; // every measurement
    for (std::size_t i = 0; i < values.size(); ++i)
        h->AddMeasurement(values[i], "", 0, COleDateTime(2026, 3, 1, 8, static_cast<int>(i), 0), "", "", "", "", "",
                          static_cast<int>(i));
    return h;
}

// The worked example of the statistics tests: n = 3, N = 7, 9.0 left out; centre 10.1,
// R-bar 0.3, sigma of the means 0.3 / (1.693 sqrt 3) = 0.10231, limits 9.79308 / 10.40692.
const std::vector<double> kWorkedExample = {9.0, 10.0, 10.2, 9.8, 10.1, 10.3, 10.2};
} // namespace

// The whole subgroups are 10.0, 10.2, 9.8 and 10.1, 10.3, 10.2, with means 10.0 and 10.2 and
// ranges 0.4 and 0.2. That leads to the centre of 10.1 and the average range of 0.3.
TEST(DrawChartTest, XBarPanelOfTheWorkedExample)
{
    const auto h = Header(kWorkedExample, 3);
    CChart chart;
    ChartSettings settings;
    settings.precision = 5;
    const ChartPanel p = DrawChart(chart_id::kXBar, *h, chart, settings);
    EXPECT_EQ(p.title, "X-Bar Chart / BORE 1");
    EXPECT_EQ(p.labels[0], "Data Points Used :");
    EXPECT_EQ(p.values[0], "2 - 7 (whole subgroups)") << "9.0 is left out";
    EXPECT_EQ(p.values[1], "2");
    EXPECT_EQ(p.values[2], "3");
    EXPECT_EQ(p.values[4], "9.50000 / 10.50000");
    EXPECT_EQ(p.labels[5], "LCL / UCL :");
    EXPECT_EQ(p.values[5], "9.79308 / 10.40692");
    EXPECT_EQ(p.values[6], "10.10000");
    // Cpk = 0.4 * 1.693 / 0.9 = 0.75244 and Cp = 1.0 * 1.693 / 1.8 = 0.94056.
    EXPECT_EQ(p.values[8].substr(0, 7), "0.75244");
    // The slot holds two figures, Cp and Cr; the first seven characters are the Cp.
    EXPECT_EQ(p.values[9].substr(0, 7), "0.94056");
    EXPECT_EQ(chart.State().points.size(), 2u);
    EXPECT_EQ(chart.State().points[0].index, 1) << "subgroups counted from 1, as on the range chart";
    EXPECT_TRUE(chart.State().upperControl.shown);
    EXPECT_EQ(chart.State().title, "X-Bar Chart");
}

// Looks at the axes in four situations: data much narrower than the tolerance, then equal values
// on the X-bar, range and histogram charts, where the data give no scale of their own.
TEST(DrawChartTest, AxesShowDataAndLimitsToScale)
{
    std::vector<double> spread;
    for (int i = 0; i < 40; ++i)
        spread.push_back(10.0 + 0.01 * std::sin(i * 1.7));
    const std::vector<double> equal(20, 10.0);
    {
        SCOPED_TRACE("x-bar: the control band fills the chart, not the far tolerance");
        // The tolerance runs from 8 to 12 while the values stay within 0.01 of 10, so an axis
        // taken from the tolerance would squeeze the control band to a thin line.
        const auto h = Header(spread, 4, 10.0, 2.0);
        CChart chart;
        (void)DrawChart(chart_id::kXBar, *h, chart, {});
        const ChartState& st = chart.State();
        const double band = st.upperControl.value - st.lowerControl.value;
        // The axis may pass each control limit by about one percent of the band; the extra 0.001
        // leaves room for rounding.
        EXPECT_LE(st.axisMax, st.upperControl.value + 0.011 * band);
        EXPECT_GE(st.axisMin, st.lowerControl.value - 0.011 * band);
    }
    {
        SCOPED_TRACE("x-bar of equal values: value and tolerance in view, to scale");
        // Equal values give ranges of 0 and thus equal control limits, which sends DrawXBar to the
        // tolerance for its scale. The axis from 9.988 to 10.012 is 0.024 wide, well under the
        // 0.05 allowed below.
        const auto h = Header(equal, 2, 10.0, 0.01);
        CChart chart;
        (void)DrawChart(chart_id::kXBar, *h, chart, {});
        EXPECT_LE(chart.State().axisMin, 9.99);
        EXPECT_GE(chart.State().axisMax, 10.01);
        EXPECT_LT(chart.State().axisMax - chart.State().axisMin, 0.05);
    }
    {
        SCOPED_TRACE("range of equal values: the axis starts at 0 and rises");
        const auto h = Header(equal, 2);
        CChart chart;
        (void)DrawChart(chart_id::kRange, *h, chart, {});
        EXPECT_EQ(chart.State().axisMin, 0.0);
        EXPECT_GT(chart.State().axisMax, 0.0);
    }
    {
        SCOPED_TRACE("histogram of equal values: the bar stands at the value, inside the tolerance");
        const auto h = Header(equal, 1, 10.0, 0.01);
        CChart chart;
        ChartSettings settings;
        settings.histogramCells = 10;
        const ChartPanel p = DrawChart(chart_id::kHistogram, *h, chart, settings);
        ASSERT_EQ(p.cellCounts.size(), 10u);
        // Keeps the last cell with a count. Since that cell must hold all 20 values, the check
        // below also shows that no other cell has any.
        int filled = -1;
        for (int i = 0; i < 10; ++i)
            if (p.cellCounts[i] > 0)
                filled = i;
        ASSERT_GE(filled, 0);
        EXPECT_EQ(p.cellCounts[filled], 20);
        EXPECT_LT(p.cellBounds[filled], 10.0);
        // filled + 1 is a valid index even for the last cell, as there is one more bound than
        // cells.
        EXPECT_GT(p.cellBounds[filled + 1], 10.0);
        EXPECT_GT(p.cellBounds[filled], 9.99);
        EXPECT_LT(p.cellBounds[filled + 1], 10.01);
    }
}

// A chart that cannot be drawn must give its reason and also clear what the control showed before.
// The lookback is 0 here, so the messages come without the lookback hint.
TEST(DrawChartTest, TooFewOrUnsupportedGiveAnEmptyChartWithAMessage)
{
    struct Case {
        const char* name;
        UINT id;
        int count, subgroup;
        std::string message;
    };
    // Five values in threes leave a single whole subgroup, and the X-bar chart needs two. The last
    // case has 60 values, enough for two subgroups of 26, so the refusal is due to the size and
    // not to the count.
    const Case cases[] = {
        {"x-bar with N = 2n - 1", chart_id::kXBar, 5, 3, VarnoqString(154)},
        {"range with one measurement", chart_id::kRange, 1, 2, VarnoqString(154)},
        {"sigma with no measurement", chart_id::kSigma, 0, 2, VarnoqString(154)},
        {"raw data with one measurement", chart_id::kRawData, 1, 1, VarnoqString(154)},
        {"histogram of nothing", chart_id::kHistogram, 0, 1, VarnoqString(154)},
        {"x-bar beyond the tables", chart_id::kXBar, 60, 26,
         "A subgroup size of 26 is not supported: control charts need 2 to 25."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values;
        for (int i = 0; i < c.count; ++i)
            values.push_back(10 + 0.1 * std::sin(i));
        const auto h = Header(values, c.subgroup);
        CChart chart;
        chart.AddPoint(0, 0, 5.0); // left from an earlier chart
        const ChartPanel p = DrawChart(c.id, *h, chart, {});
        EXPECT_EQ(p.message, c.message);
        EXPECT_TRUE(chart.State().points.empty());
        EXPECT_FALSE(chart.State().upperControl.shown);
    }
}

TEST(DrawChartTest, TooFewBecauseOfTheLookbackSaysHowManyItTakes)
{
    // A header of one subgroup of one takes the newest value alone: five runs collected
    // still chart nothing, and the message says why and where to change it.
    struct Case {
        const char* name;
        UINT id;
        int count, subgroup, lookback;
        std::string message;
    };
    const std::string tooFew = VarnoqString(154);
    const std::string oneOfFive = tooFew
        + "\nThe charts take the newest 1 of the 5 values (Subgroup Lookback 1 x Subgroup Size 1): "
          "Edit the header to take more.";
    // The first two cases take 1 of 5 values, so the hint is added. In the third, 5 x 2 = 10
    // exceeds the 3 values, and in the fourth the product is 0; neither leaves a value out, so the
    // plain text must stand alone.
    const Case cases[] = {
        {"x-bar, lookback 1 of size 1", chart_id::kXBar, 5, 1, 1, oneOfFive},
        {"raw data, lookback 1 of size 1", chart_id::kRawData, 5, 1, 1, oneOfFive},
        {"every value taken and still too few", chart_id::kXBar, 3, 2, 5, tooFew},
        {"no lookback: every value, too few", chart_id::kXBar, 3, 2, 0, tooFew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values;
        for (int i = 0; i < c.count; ++i)
            values.push_back(10 + 0.1 * std::sin(i));
        const auto h = Header(values, c.subgroup);
        // Replaces the 0 that Header set, before the chart is drawn.
        h->m_lookback = c.lookback;
        CChart chart;
        const ChartPanel p = DrawChart(c.id, *h, chart, {});
        EXPECT_EQ(p.message, c.message);
        EXPECT_TRUE(chart.State().points.empty());
    }
}

// For subgroups of 3 the lower limit of the range chart comes out as 0. The line is then hidden,
// while the panel still prints the number.
TEST(DrawChartTest, RangeLowerLimitBelowZeroIsHidden)
{
    const auto h = Header(kWorkedExample, 3);
    CChart chart;
    const ChartPanel p = DrawChart(chart_id::kRange, *h, chart, {});
    EXPECT_FALSE(chart.State().lowerControl.shown);
    EXPECT_EQ(chart.State().axisMin, 0.0);
    // Slot 7 holds "LCL / UCL :"; the first six characters are the lower limit.
    EXPECT_EQ(p.values[7].substr(0, 6), "0.0000");
    ASSERT_EQ(chart.State().points.size(), 2u);
    EXPECT_EQ(chart.State().points[0].index, 1); // subgroups counted from 1
}

TEST(DrawChartTest, XBarRunTestsAndWarning)
{
    // Eight subgroups of 2 with the same spread, all above the last one's centre pull:
    // the last subgroup far above the rest fails test 1 against the drawn limits.
    std::vector<double> values;
    for (int g = 0; g < 9; ++g) {
        values.push_back(10.0);
        values.push_back(10.1);
    }
    values.push_back(11.0);
    values.push_back(11.1);
    const auto h = Header(values, 2, 10.0, 2.0);
    CChart chart;
    const ChartPanel p = DrawChart(chart_id::kXBar, *h, chart, {});
    // rfind with position 0 returns 0 just when the message begins with that string; what follows
    // it is not checked.
    EXPECT_EQ(p.message.rfind(VarnoqString(145), 0), 0u) << p.message;
    EXPECT_EQ(p.warning, VarnoqString(137));
}

// Five cells over values from 0 to 10 are 2 wide. The last one must count 8, 9.5 and also 10, the
// largest value, which sits on its upper bound.
TEST(DrawChartTest, HistogramCellsAndLines)
{
    const auto h = Header({0, 1, 2, 3.9, 4, 6, 8, 9.5, 10}, 1, 5.0, 6.0);
    CChart chart;
    ChartSettings settings;
    settings.histogramCells = 5;
    const ChartPanel p = DrawChart(chart_id::kHistogram, *h, chart, settings);
    ASSERT_EQ(chart.State().points.size(), 5u);
    EXPECT_EQ(chart.State().points[4].value, 3.0);
    EXPECT_TRUE(chart.State().histogramMode);
    EXPECT_EQ(p.labels[2], "Cell Width");
    EXPECT_EQ(p.values[2], "2.0000");
    // Control lines at the mean +- 3 population sigma of the nine values (subgroups of 1).
    const std::vector<double> v = {0, 1, 2, 3.9, 4, 6, 8, 9.5, 10};
    double sum = 0, squares = 0;
    for (double x : v) {
        sum += x;
        squares += x * x;
    }
    // Population sigma from the mean of the squares less the square of the mean: the mean is about
    // 4.933 and sigma about 3.455, so the lines lie near -5.43 and 15.30.
    const double mean = sum / 9, sigma = std::sqrt(squares / 9 - mean * mean);
    EXPECT_NEAR(chart.State().upperControl.value, mean + 3 * sigma, 1e-12);
    EXPECT_NEAR(chart.State().lowerControl.value, mean - 3 * sigma, 1e-12);
    EXPECT_TRUE(chart.State().upperControl.shown);
    EXPECT_EQ(p.values[6], Format("%.4f / %.4f", mean - 3 * sigma, mean + 3 * sigma));
}

// The subgrouped charts and the raw data chart use whole subgroups only: the panel says so
// when older values are left out, and shows the plain range when none are.
TEST(DrawChartTest, ThePanelSaysWhenOnlyWholeSubgroupsAreUsed)
{
    struct Case {
        const char* name;
        UINT chart;
        // The slot of "Data Points Used :". It is 1 for the range chart, whose first row shows the
        // maximum range, and 0 for the others.
        std::size_t row;
        int subgroup;
        int values;
        std::string used;
    };
    // Five values in twos leave the oldest out, so the text starts at 2; with an even count
    // nothing is left out and the remark must be missing.
    const Case cases[] = {
        {"X-bar, 5 values in twos", chart_id::kXBar, 0, 2, 5, "2 - 5 (whole subgroups)"},
        {"X-bar, 6 values in twos", chart_id::kXBar, 0, 2, 6, "1 - 6"},
        {"range, 5 values in twos", chart_id::kRange, 1, 2, 5, "2 - 5 (whole subgroups)"},
        {"raw data, 5 values in twos", chart_id::kRawData, 0, 2, 5, "2 - 5 (whole subgroups)"},
        {"raw data, 4 values in twos", chart_id::kRawData, 0, 2, 4, "1 - 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values;
        for (int i = 0; i < c.values; ++i)
            values.push_back(10.0 + 0.1 * (i % 3));
        const auto h = Header(values, c.subgroup);
        CChart chart;
        const ChartPanel p = DrawChart(c.chart, *h, chart, {});
        EXPECT_EQ(p.labels[c.row], "Data Points Used :");
        EXPECT_EQ(p.values[c.row], c.used);
    }
}

// The limits are 9.5 and 10.5, so 10.6 and 9.3 are the two defects, one on each side. With a
// subgroup size of 1 nothing is skipped and all four values become points.
TEST(DrawChartTest, RawDataCountsDefectsAndWarns)
{
    const auto h = Header({10.0, 10.6, 9.9, 9.3}, 1);
    CChart chart;
    const ChartPanel p = DrawChart(chart_id::kRawData, *h, chart, {});
    EXPECT_EQ(p.values[1], "2");
    EXPECT_EQ(p.warning, VarnoqString(163));
    EXPECT_EQ(chart.State().points.size(), 4u);
}

namespace {
// Measurements on given days of March 2026 (two per day at 8:00 and 9:00).
std::unique_ptr<CVarnoqObject> Daily(const std::vector<std::pair<int, std::pair<double, double>>>& days)
{
    auto h = std::make_unique<CVarnoqObject>();
    h->m_name = "FLAT 2";
    h->m_nominal = 1.0;
    h->m_plusTol = 0.5;
    h->m_minusTol = -0.5;
    h->m_subgroupSize = 2;
    h->m_lookback = 0;
    // Runs on across the days, so no two measurements share a number.
    int serial = 0;
    // A day that is not in the list gets no measurements; that is how a test makes a gap.
    for (const auto& [day, values] : days) {
        h->AddMeasurement(values.first, "", 0, COleDateTime(2026, 3, day, 8, 0, 0), "", "", "", "", "", serial++);
        h->AddMeasurement(values.second, "", 0, COleDateTime(2026, 3, day, 9, 0, 0), "", "", "", "", "", serial++);
    }
    return h;
}
} // namespace

TEST(DrawChartTest, MovingChartsNeedMoreDaysThanTheWindow)
{
    // Three calendar days with a window of three: nothing to move over.
    const auto h = Daily({{1, {1.0, 1.2}}, {2, {1.1, 1.1}}, {3, {0.9, 1.3}}});
    // Both moving charts go through the same check, which refuses a window as long as the number
    // of days; the default window is 3.
    for (UINT id : {chart_id::kMovingAverage, chart_id::kMovingRange}) {
        CChart chart;
        const ChartPanel p = DrawChart(id, *h, chart, {});
        EXPECT_EQ(p.message, VarnoqString(154));
        EXPECT_TRUE(chart.State().points.empty());
    }
}

TEST(DrawChartTest, MovingAverageOverFiveDaysWithAGap)
{
    // Days 1..5, day 3 without measurements. Day means 1.1, 1.1, -, 1.0, 0.8 and ranges
    // 0.2, 0, -, 0.2, 0.4. Windows of three days centred on days 2..4 divide by 3:
    // averages (1.1+1.1)/3, (1.1+1.0)/3, (1.0+0.8)/3; ranges 0.2/3, 0.2/3, 0.6/3.
    const auto h = Daily({{1, {1.0, 1.2}}, {2, {1.1, 1.1}}, {4, {0.9, 1.1}}, {5, {0.6, 1.0}}});
    CChart chart;
    ChartSettings settings;
    settings.precision = 3;
    const ChartPanel p = DrawChart(chart_id::kMovingAverage, *h, chart, settings);
    const auto& points = chart.State().points;
    ASSERT_EQ(points.size(), 5u);
    EXPECT_TRUE(chart.State().dailyMode);
    // Days 1 and 5 have no full window, days 2 and 4 are the first and last that do, and day 3
    // lies between. It has no measurements, yet its marker is the ordinary one.
    const int markers[] = {-1, -2, 1, -2, -1};
    const double moving[] = {2.2 / 3, 2.1 / 3, 1.8 / 3};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].marker, markers[i]);
        // The end points are left out because their moving value is NaN, which compares equal to
        // nothing.
        if (i >= 1 && i <= 3) {
            EXPECT_NEAR(points[i].movingValue, moving[i - 1], 1e-12);
        }
    }
    EXPECT_TRUE(std::isnan(points[2].value)); // no measurements that day
    EXPECT_NEAR(points[4].value, 0.8, 1e-12);
    EXPECT_EQ(p.values[0], "03/01/2026 to 03/05/2026");
    EXPECT_EQ(p.values[1], "3");
    // Slot 7 shows the tolerance with the upper limit first.
    EXPECT_EQ(p.values[7], "1.500 / 0.500");
    // The centre line is the mean of the three moving averages, 2.2/3, 2.1/3 and 1.8/3, which is
    // the sum over 9, about 0.678. It is not the mean of the day values.
    EXPECT_NEAR(chart.State().centre.value, (2.2 + 2.1 + 1.8) / 9, 1e-12);
    // The axis keeps a tenth of the tolerance beyond both limits.
    EXPECT_NEAR(chart.State().axisMax, 1.6, 1e-12);
    EXPECT_NEAR(chart.State().axisMin, 0.4, 1e-12);

    CChart rangeChart;
    static_cast<void>(DrawChart(chart_id::kMovingRange, *h, rangeChart, settings)); // the points only
    // Point 3 is day 4, whose window holds the ranges 0 for the empty day, 0.2 and 0.4.
    EXPECT_NEAR(rangeChart.State().points[3].movingValue, 0.6 / 3, 1e-12);
    // The range of day 1 itself, 1.2 - 1.0, which is given even though that day has no full
    // window.
    EXPECT_NEAR(rangeChart.State().points[0].value, 0.2, 1e-12);
}

TEST(DrawChartTest, ChartsUseTheNewestLookbackSubgroups)
{
    // Lookback 2 of subgroup size 5 over 40 measurements: the newest 10, positions 30 to 39.
    std::vector<double> values;
    // The 30 older values stand at 50, far from the newer ones, so a single one slipping into the
    // chart would show in the means.
    for (int i = 0; i < 40; ++i)
        values.push_back(i < 30 ? 50.0 : 10.0 + 0.01 * (i % 3));
    auto h = Header(values, 5);
    h->m_lookback = 2;
    CChart chart;
    ChartSettings settings;
    const ChartPanel xbar = DrawChart(chart_id::kXBar, *h, chart, settings);
    EXPECT_EQ(xbar.values[0], "31 - 40");
    EXPECT_EQ(xbar.values[1], "2");
    ASSERT_EQ(chart.State().points.size(), 2u);
    EXPECT_LT(chart.State().points[0].value, 11.0) << "the old values at 50 are left out";
    // Counted in the header's list: 30 values beyond the lookback and none dropped for whole
    // subgroups.
    EXPECT_EQ(xbar.skip, 30);

    // Draws into the same control on purpose: without the reset the two X-bar points would still
    // be there and the count below would be 12.
    const ChartPanel raw = DrawChart(chart_id::kRawData, *h, chart, settings);
    EXPECT_EQ(raw.values[0], "31 - 40");
    ASSERT_EQ(chart.State().points.size(), 10u);
    EXPECT_EQ(chart.State().points.front().index, 30) << "raw points keep their list positions";

    // 20 x 5 = 100 exceeds the 40 measurements, so the start falls back to the first one.
    h->m_lookback = 20; // more than there is: all 40
    const ChartPanel all = DrawChart(chart_id::kXBar, *h, chart, settings);
    EXPECT_EQ(all.values[0], "1 - 40");
}
