/*
 * Drives SizeAveraging through the order a run uses: Evaluate once per measured size, then
 * FeatureStored. The test circle has limits 0.999 and 1.001 and an evaluation band of 0.002, so a
 * first size starts averaging only between 0.997 and 0.999 or between 1.001 and 1.003. Results are
 * checked in the returned answer, in the radius passed by reference and in the global
 * g_actualList, which the fixture closes after each test.
 */
#include "machine/compute/size_averaging.h"
#include "machine/compute/size_averaging_test_support.h"

#include "controls/actual_list.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/tol_tp.h"
#include "model/services/run_progress.h"
#include "support/run_stage.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using computetest::AveragedCircle;

class SizeAveragingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        // Set after the globals are reset, so each test starts with a run in progress.
        SetRunning(m_run, true);
    }
    void TearDown() override
    {
        ShowActualList(false);
        ResetProgramGlobals();
    }

    /// The run as it measures `feature`.
    const RunContext& RunOn(ent_tp* feature)
    {
        // The run keeps a plain pointer, so `feature` has to outlive the Evaluate call that uses
        // it.
        SetRunFeature(m_run, feature);
        return m_run;
    }

    SizeAveraging m_averaging;
    RunContext m_run;
};

TEST_F(SizeAveragingTest, SizesThatNeedNoAveragingAreKept)
{
    struct Case {
        const char* name;
        double diameter;
        bool run;
        bool dcc;
        int averaging;
    };
    // The first three rows fail on the size alone. The last three use 1.0015, which would start
    // averaging, so each shows that its one changed switch is enough to prevent it.
    const Case cases[] = {
        {"inside the tolerance", 1.0005, true, true, 1},
        {"beyond the evaluation band", 1.0035, true, true, 1},
        {"below the evaluation band", 0.9965, true, true, 1},
        {"no run", 1.0015, false, true, 1},
        {"manual machine", 1.0015, true, false, 1},
        {"averaging off", 1.0015, true, true, 0},
    };
    // One SizeAveraging serves all rows; this works because each row returns before the counter
    // moves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRunning(m_run, c.run);
        auto feature = AveragedCircle(5, c.averaging);
        double radius = c.diameter / 2;
        EXPECT_EQ(m_averaging.Evaluate(RunOn(feature.get()), c.dcc, radius), -1);
        // The caller's radius must come back untouched, hence the exact comparison.
        EXPECT_EQ(radius, c.diameter / 2);
        EXPECT_EQ(g_actualList, nullptr);
        EXPECT_FALSE(m_averaging.IsActive());
    }
}

TEST_F(SizeAveragingTest, MeasuresAgainUntilTheMeanIsInsideThenStoresTheRows)
{
    auto feature = AveragedCircle(5);
    // 1.0015 is out of tolerance but inside the band: the window opens, measure again.
    double radius = 1.0015 / 2;
    EXPECT_EQ(m_averaging.Evaluate(RunOn(feature.get()), true, radius), 0);
    ASSERT_NE(g_actualList, nullptr);
    EXPECT_EQ(g_actualList->GetRowCount(), 5);
    EXPECT_DOUBLE_EQ(g_actualList->m_lowerTarget, 0.999);
    EXPECT_DOUBLE_EQ(g_actualList->m_upperTarget, 1.001);
    EXPECT_EQ(m_averaging.Counter(), 1);
    // The mean of 1.0015 and 0.9995 is 1.0005, inside: the radius becomes the mean's half.
    radius = 0.9995 / 2;
    EXPECT_EQ(m_averaging.Evaluate(RunOn(feature.get()), true, radius), 1);
    EXPECT_NEAR(radius, 1.0005 / 2, 1e-12);

    ent_tp stored;
    stored.m_attributes = new CDataArray;
    // An older size that must be gone after storing, since the entries are replaced and not
    // extended.
    stored.m_attributes->AddScalar(attr::kDiameter, 7.0);
    m_averaging.FeatureStored(&stored);
    std::vector<double> rows;
    for (int n = 1; n <= stored.m_attributes->CountId(attr::kDiameter); ++n)
        rows.push_back(stored.m_attributes->GetNthScalar(attr::kDiameter, n, -1));
    // Exact values can be expected: halving the diameter and doubling it again loses nothing in
    // binary floating point.
    const std::vector<double> expected = {1.0015, 0.9995};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(g_actualList, nullptr);
    EXPECT_FALSE(m_averaging.IsActive());
    EXPECT_EQ(m_averaging.Counter(), 0);
}

TEST_F(SizeAveragingTest, AFullSetStoresTheMeanEvenOutsideTheTolerance)
{
    auto feature = AveragedCircle(3);
    const double sizes[] = {1.0015, 1.0018, 1.0012};
    int answers[3] = {};
    double radius = 0;
    // The running means are 1.0015, 1.00165 and 1.0015, all above 1.001. Only the third row, which
    // fills the set, can therefore end the averaging.
    for (int i = 0; i < 3; ++i) {
        radius = sizes[i] / 2;
        answers[i] = m_averaging.Evaluate(RunOn(feature.get()), true, radius);
    }
    EXPECT_EQ(answers[0], 0);
    EXPECT_EQ(answers[1], 0);
    EXPECT_EQ(answers[2], 1);
    EXPECT_NEAR(radius, 1.0015 / 2, 1e-12);
}

TEST_F(SizeAveragingTest, AStoreWithoutAnAverageLeavesNoSizesAndClosesTheWindow)
{
    auto feature = AveragedCircle(5);
    double radius = 1.0015 / 2;
    ASSERT_EQ(m_averaging.Evaluate(RunOn(feature.get()), true, radius), 0);
    // The list holds one row by now, but no average was reached, so that row must not be stored
    // and the old 7.0 must still go.
    ent_tp stored;
    stored.m_attributes = new CDataArray;
    stored.m_attributes->AddScalar(attr::kDiameter, 7.0);
    m_averaging.FeatureStored(&stored);
    EXPECT_EQ(stored.m_attributes->CountId(attr::kDiameter), 0);
    EXPECT_EQ(g_actualList, nullptr);
}

} // namespace
