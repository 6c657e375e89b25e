/*
 * Checks the table lookup and the choice between tables and scale factors. Fill builds the tables
 * with the loader's slope rule, so the expected values can be worked out by hand. The fixture
 * resets the program globals before and after each test, as two of the tests fill the global
 * tables.
 */
#include "machine/probing/axis_compensation.h"

#include "model/comp_table.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/lin_error_entry.h"
#include "model/settings_globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

// Fills a table as the loader does: the first slope is actual over nominal (1 at nominal
// 0), every later one the slope of the segment that ends at its point.
void Fill(CCompTable& table, const Points& points)
{
    table.RemoveAll();
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto* entry = new CLinErrorEntry;
        entry->m_nominal = points[i].first;
        entry->m_actual = points[i].second;
        if (i == 0)
            entry->m_slope = entry->m_nominal == 0.0 ? 1.0 : entry->m_actual / entry->m_nominal;
        else
            entry->m_slope = (points[i].second - points[i - 1].second) / (points[i].first - points[i - 1].first);
        table.Add(entry);
    }
}

class AxisCompensationTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override { ResetProgramGlobals(); }
};

} // namespace

TEST_F(AxisCompensationTest, LooksValuesUpInTheTable)
{
    struct Case {
        const char* name;
        Points table;
        double value;
        double expected;
    };
    // The table (0, 0), (10, 10.01) has a last slope of 1.001, so 12 gives 2 * 1.001 + 10.01 =
    // 12.012. The point (2, 2.002) has a first slope of 1.001, so 1 gives (1 - 2) * 1.001 + 2.002
    // = 1.001.
    const Case cases[] = {
        {"inside the first segment", {{0, 0}, {10, 10.01}}, 5.0, 5.005},
        {"on the last point", {{0, 0}, {10, 10.01}}, 10.0, 10.01},
        {"beyond the last point, along the last slope", {{0, 0}, {10, 10.01}}, 12.0, 12.012},
        {"before the first point, first slope 1", {{0, 0}, {10, 10.01}}, -1.0, -1.0},
        {"on the first point", {{0, 0}, {10, 10.01}}, 0.0, 0.0},
        {"single point scales", {{10, 10.01}}, 4.0, 4.004},
        {"single point scales negative values", {{10, 10.01}}, -20.0, -20.02},
        {"inner nominal maps to its actual", {{0, 0}, {5, 5.1}, {10, 10}}, 5.0, 5.1},
        {"second segment uses its own slope", {{0, 0}, {5, 5.1}, {10, 10}}, 7.5, 5.1 + 2.5 * 0.98},
        {"before a first point off the origin, through the origin", {{2, 2.002}, {4, 4.002}}, 1.0, 1.001},
        {"empty table", {}, 3.25, 3.25},
    };
    // Shared by the cases; Fill empties it first, so no entry carries over.
    CCompTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(table, c.table);
        // A few ulps of the inputs: the lookup is three operations.
        EXPECT_NEAR(CompensateAxisValue(table, c.value), c.expected, 1e-12);
    }
}

// NaN fails both range checks and each comparison of the search, which runs off the front of the
// table and returns the value itself.
TEST_F(AxisCompensationTest, LeavesNotANumberAlone)
{
    CCompTable table;
    Fill(table, {{0, 0}, {10, 10.01}});
    EXPECT_TRUE(std::isnan(CompensateAxisValue(table, std::numeric_limits<double>::quiet_NaN())));
}

TEST_F(AxisCompensationTest, EmptyAxisTablePassesItsValueUncorrected)
{
    Fill(g_globalData.m_compTableX, {{0, 0}, {10, 10.01}});
    // A single point, so Z is scaled by 9.99 / 10 = 0.999 and 5 becomes 4.995. Y has no entries
    // and must come back exactly.
    Fill(g_globalData.m_compTableZ, {{10, 9.99}});
    double x = 5.0, y = 5.0, z = 5.0;
    ApplyNonLinearComp(x, y, z);
    EXPECT_NEAR(x, 5.005, 1e-12);
    EXPECT_EQ(y, 5.0);
    EXPECT_NEAR(z, 4.995, 1e-12);
}

TEST_F(AxisCompensationTest, UsesTheTablesOrTheScaleFactorsAsSwitched)
{
    // Table and factor are both set for X, with results too far apart to confuse: 1.0 becomes 2.0
    // by the factor and 1.001 by the table.
    Fill(g_globalData.m_compTableX, {{10, 10.01}});
    g_axisScaleX = 2.0;
    g_axisScaleY = 0.5;
    g_axisScaleZ = 1.0;

    g_globalData.Motion().SetNonLinearCompensation(false);
    double scaled[3] = {1.0, 3.0, 7.0};
    ApplyAxisCompensation(scaled);
    // Exact comparison works here, because multiplying these values by 2, 0.5 and 1 does not
    // round.
    EXPECT_EQ(scaled[0], 2.0);
    EXPECT_EQ(scaled[1], 1.5);
    EXPECT_EQ(scaled[2], 7.0);

    g_globalData.Motion().SetNonLinearCompensation(true);
    double mapped[3] = {1.0, 3.0, 7.0};
    ApplyAxisCompensation(mapped);
    EXPECT_NEAR(mapped[0], 1.001, 1e-12);
    EXPECT_EQ(mapped[1], 3.0);  // no Y table, and the factors are not in force
    EXPECT_EQ(mapped[2], 7.0);
}
