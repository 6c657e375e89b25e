/*
 * Pins the planner's counts, angles and refusals, and the placement of a point, with tables whose
 * row names SCOPED_TRACE adds to a failure. Expected angles are written in degrees and converted
 * by kDeg to the plan's radians. The ArcPoint test fills its plan by hand, so it does not depend
 * on PlanRadiusScan.
 */
#include "scanning/radius_scan_plan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double kDeg = 0.01745329251994329;
}

TEST(PlanRadiusScanTest, PlansTheArcOfTheExamples)
{
    struct Case {
        const char* name;
        RadiusScanRequest request;
        int points;
        double startDeg;
        double stepDeg;
    };
    // In the first row the arc is 1.571 long, 1.571 / 0.25 = 6.28 rounds to 6 points, and 90 over
    // 5 gaps gives 18 degrees. In the second, 350 becomes -10, so 20 / 4 gives a step of -5.
    const Case cases[] = {
        {"by distance, quarter CCW", {true, 0, 0.25, 1.0, 0, 90, true}, 6, 0, 18},
        {"by count, CW down through 0", {false, 5, 0, 1.0, 10, 350, false}, 5, 10, -5},
        {"by count, CCW over 360", {false, 5, 0, 1.0, 350, 10, true}, 5, 350, 5},
        {"negative start", {false, 4, 0, 1.0, -30, 0, true}, 4, 330, 10},
        {"by distance, metric spacing as inches", {true, 0, 6.35 / 25.4, 1.0, 0, 90, true}, 6, 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RadiusScanPlan plan = PlanRadiusScan(c.request);
        EXPECT_EQ(plan.refusal, 0u);
        EXPECT_EQ(plan.points, c.points);
        EXPECT_NEAR(plan.startRad, c.startDeg * kDeg, 1e-12);
        EXPECT_NEAR(plan.stepRad, c.stepDeg * kDeg, 1e-12);
    }
}

TEST(PlanRadiusScanTest, RefusesTooFewPointsAndEqualSweeps)
{
    struct Case { const char* name; RadiusScanRequest request; unsigned refusal; };
    // An arc of 1.571 over a distance of 5 rounds to 0 points, hence 1502; 45 to 45 has enough
    // points but a zero step, hence 2123.
    const Case cases[] = {{"one hit", {false, 1, 0, 1.0, 0, 90, true}, 1502},
                          {"distance longer than the arc", {true, 0, 5.0, 1.0, 0, 90, true}, 1502},
                          {"zero distance", {true, 0, 0.0, 1.0, 0, 90, true}, 1502},
                          {"equal sweeps", {false, 5, 0, 1.0, 45, 45, true}, 2123}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RadiusScanPlan plan = PlanRadiusScan(c.request);
        EXPECT_EQ(plan.refusal, c.refusal);
        EXPECT_EQ(plan.points, 0);
    }
}

TEST(ArcPointTest, LaysPointsOnTheArcInThePlaneOfTheProbingDirection)
{
    RadiusScanPlan plan;
    plan.points = 3;
    plan.startRad = 0.0;
    plan.stepRad = 90 * kDeg;
    struct Case { const char* name; char direction; Vec3 second; char plane; };
    // Index 1 sits at 90 degrees, so the cosine axis gets 0, the sine axis the radius 2, and the
    // fixed axis its value from the centre.
    const Case cases[] = {{"-Z probing", '2', {0, 2, 7}, '2'}, {"+Y probing", '9', {2, 8, 0}, '4'},
                          {"-X probing", '4', {6, 0, 2}, '6'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArcAxes axes = ArcAxesOf(c.direction);
        EXPECT_EQ(axes.planeCode, c.plane);
        const Vec3 p = ArcPoint(plan, 1, 2.0, {6, 8, 7}, axes);
        EXPECT_NEAR(Distance(p, c.second), 0.0, 1e-12);
    }
}
