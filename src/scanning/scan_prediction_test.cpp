/*
 * Checks both predictors on hand-made hits: the start from the plan, the step taken from the first
 * hit and the limits on later steps. Tests of point 1 call index 0 first on the same predictor,
 * because its stored state enters the result; the limit tests go straight to index 2, where the
 * step comes from the hits alone.
 */
#include "scanning/scan_prediction.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DepthPredictorTest, FollowsTheSurfaceFromTheHits)
{
    DepthPredictor predictor;
    std::vector<Vec3> hits;
    EXPECT_DOUBLE_EQ(predictor.Predict(0, 1.0, hits, 0.1), 1.0);
    // The first hit lies 0.05 below the plan: the second point is probed 0.05 below that hit.
    hits.push_back({0, 0, 0.95});
    EXPECT_NEAR(predictor.Predict(1, 1.0, hits, 0.1), 0.90, 1e-12);
    EXPECT_NEAR(predictor.LastStep(), -0.05, 1e-12);
}

TEST(DepthPredictorTest, LimitsTheStepToTheGridDistance)
{
    struct Case { const char* name; double before; double last; double expected; };
    // The limit acts on the step, not on the result: the steep rise of 0.3 is cut to 0.1, giving
    // 1.3 + 0.1 = 1.4.
    const Case cases[] = {{"small rise", 1.0, 1.04, 1.08},
                          {"steep rise", 1.0, 1.3, 1.4},
                          {"steep fall", 1.0, 0.7, 0.6},
                          {"flat", 1.0, 1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DepthPredictor predictor;
        const std::vector<Vec3> hits = {{0, 0, c.before}, {0, 0.1, c.last}};
        EXPECT_NEAR(predictor.Predict(2, 5.0, hits, 0.1), c.expected, 1e-12);
    }
}

TEST(ReachPredictorTest, LimitsTheStepOnTheProbingSideOnly)
{
    struct Case { const char* name; int sign; double step; double expectedStep; };
    const Case cases[] = {{"+X step towards the surface", +1, 0.2, 0.05},
                          {"+X step away", +1, -0.2, -0.2},
                          {"-X step towards the surface", -1, -0.2, -0.05},
                          {"-X step away", -1, 0.2, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReachPredictor predictor;
        const std::vector<Vec3> hits = {{1.0, 0, 0}, {1.0 + c.step, 0.1, 0}};
        EXPECT_NEAR(predictor.Predict(2, 9.0, hits, 0, c.sign, 0.1), 1.0 + c.step + c.expectedStep, 1e-12);
    }
}

TEST(ReachPredictorTest, SecondPointTakesTheFirstHitsStepFromThePlan)
{
    ReachPredictor predictor;
    std::vector<Vec3> hits;
    EXPECT_DOUBLE_EQ(predictor.Predict(0, 2.0, hits, 1, +1, 0.1), 2.0);
    hits.push_back({0, 2.1, 0});
    // The first hit lies 0.1 past the plan, so the target is 2.1 + 0.1; the grid/2 limit of 0.05
    // does not apply to this step.
    EXPECT_NEAR(predictor.Predict(1, 2.0, hits, 1, +1, 0.1), 2.2, 1e-12);
}

TEST(DepthPredictorTest, FirstStepComparesBallCentres)
{
    // Planned surface at 1.0, ball radius 0.1: a first hit at 1.1 is exactly on plan.
    DepthPredictor predictor;
    std::vector<Vec3> hits;
    EXPECT_DOUBLE_EQ(predictor.Predict(0, 1.0, hits, 0.1, 0.1), 1.0);
    hits.push_back({0, 0, 1.1});
    // The step is 1.1 - (1.0 + 0.1) = 0; without the shift the target would be 1.2.
    EXPECT_NEAR(predictor.Predict(1, 1.0, hits, 0.1, 0.1), 1.1, 1e-12);
}
