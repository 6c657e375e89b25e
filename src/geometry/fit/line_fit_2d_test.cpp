// The 2-D line fit against regression lines known in closed form.
#include "geometry/fit/line_fit_2d.h"

#include "geometry/fit/fit_test_support.h"

#include <gtest/gtest.h>

using namespace fittest;

// Builds points around a known line with deviations that leave its regression unchanged, then
// compares the fitted ends with the ends of that line.
TEST(FitLine2DPointsTest, FindsTheKnownRegressionLine)
{
    struct Case {
        const char* name;
        char planeCode;
        // Must name the axis of larger spread, since the expected ends are taken at the extremes
        // of t along it.
        size_t i;           // in-plane axis the regression runs along
        size_t j;           // the other in-plane axis
        Vec3 base;      // where the line starts
        double slope;       // d j / d i
        double deviation;
    };
    // Each slope is below 1 in size, so the case's i axis has the larger spread. The steep and the
    // along-Y rows have i = Y in the XY plane, which takes the branch that regresses on the second
    // in-plane axis.
    const Case cases[] = {
        {"XY, shallow", '2', 0, 1, {0.5, 1.0, 0.0}, 0.3, 1e-4},
        {"ZX, falling", '4', 2, 0, {0.0, 2.0, 1.0}, -0.7, 1e-4},
        {"YZ far from the origin", '6', 1, 2, {0.0, 1000.0, -400.0}, 0.9, 1e-4},
        {"XY, steep: regressed on Y", '2', 1, 0, {1000.0, 0.0, 0.0}, 0.2, 1e-4},
        {"along the X axis exactly", '2', 0, 1, {-3.0, 5.0, 0.0}, 0.0, 0.0},
        {"along the Y axis exactly", '2', 1, 0, {5.0, -3.0, 0.0}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> t;
        // The steps are uneven (0.45, 0.45, 0.3, repeated) but t still rises from 0 to 3.3, so
        // front() and back() are the extremes that the expected ends rely on.
        for (int k = 0; k < 9; ++k)
            t.push_back(0.4 * k + 0.05 * (k % 3));
        // Deviations in j orthogonal to 1 and t: the regression's normal equations.
        std::vector<double> e = RandomDeviations(t.size(), c.deviation, 31);
        // Deviations with no component along 1 or t change neither intercept nor slope, so the
        // expected ends below leave them out.
        ProjectOut(e, {std::vector<double>(t.size(), 1.0), t});
        std::vector<Vec3> points;
        for (size_t k = 0; k < t.size(); ++k) {
            Vec3 p = c.base;
            p[c.i] += t[k];
            p[c.j] += c.slope * t[k] + e[k];
            points.push_back(p);
        }
        Vec3 start{};
        Vec3 end{};
        double spread = -1.0;
        ASSERT_EQ(FitLine2DPoints(points, c.planeCode, start, end, spread), FitStatus::Fitted);
        // Exact equality holds because the third coordinate is the same base value in each point,
        // even where it is not 0.
        EXPECT_EQ(spread, 0.0);
        // The axis indices add up to 3, so 3 - i - j is the normal axis: for ZX, i = 2 and j = 0
        // leave 1.
        Vec3 expectedStart = c.base;
        expectedStart[c.i] += t.front();
        expectedStart[c.j] += c.slope * t.front();
        Vec3 expectedEnd = c.base;
        expectedEnd[c.i] += t.back();
        expectedEnd[c.j] += c.slope * t.back();
        // Digit codes project onto the plane through the origin.
        expectedStart[3 - c.i - c.j] = expectedEnd[3 - c.i - c.j] = 0.0;
        EXPECT_LT(Distance(start, expectedStart), 1e-9);
        EXPECT_LT(Distance(end, expectedEnd), 1e-9);
    }
}

TEST(FitLine2DPointsTest, TwoPointsAndNoLine)
{
    // The third coordinates 3 and 6 differ, which shows whether a code projects them to 0 ('2') or
    // keeps them ('9'); spread is 0 either way.
    const std::vector<Vec3> two = {{1, 2, 3}, {4, 5, 6}};
    Vec3 start{};
    Vec3 end{};
    double spread = -1.0;
    ASSERT_EQ(FitLine2DPoints(two, '2', start, end, spread), FitStatus::Fitted);
    EXPECT_EQ(spread, 0.0);
    EXPECT_EQ(start[2], 0.0);
    EXPECT_EQ(end[0], 4.0);
    spread = -1.0;
    ASSERT_EQ(FitLine2DPoints(two, '9', start, end, spread), FitStatus::Fitted);
    EXPECT_EQ(spread, 0.0);
    EXPECT_EQ(start[2], 3.0);
    EXPECT_EQ(end[2], 6.0);

    // The 7s and the -1 are values the fit would not produce here, so finding them afterwards
    // proves that neither refusal wrote its outputs.
    Vec3 untouched{7, 7, 7};
    spread = -1.0;
    EXPECT_EQ(FitLine2DPoints(std::vector<Vec3>{{1, 1, 1}}, '2', untouched, end, spread), FitStatus::TooFewPoints);
    EXPECT_EQ(FitLine2DPoints(two, 0, untouched, end, spread), FitStatus::Degenerate);
    EXPECT_EQ(untouched[0], 7.0);
    EXPECT_EQ(spread, -1.0);
}
