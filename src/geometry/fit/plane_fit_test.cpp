// The plane fit against planes whose least-squares answer is known.
#include "geometry/fit/plane_fit.h"

#include "geometry/fit/fit_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace fittest;

// Places a grid in a frame, shifts each point along w by a deviation that leaves the best plane at
// w = 0, and compares normal, foot, residual sum and extremes with the values this construction
// gives.
TEST(FitPlanePointsTest, FindsTheKnownLeastSquaresPlane)
{
    struct Case {
        const char* name;
        Frame frame;    // the plane is w = 0 of the frame
        double width;   // extent along u
        double height;  // extent along v
        double deviation;
    };
    const Case cases[] = {
        {"horizontal", Frame{}, 2.0, 1.0, 1e-4},
        {"turned", TurnedFrame({0.5, -0.3, 2.0}, 0.4, -0.7, 0.2), 3.0, 3.0, 1e-4},
        {"nearly vertical", TurnedFrame({0, 0, 0}, 1.5, 0.1, 0.3), 1.0, 0.5, 1e-4},
        {"far from the origin and turned", TurnedFrame({1000, 800, -600}, 0.3, 0.5, 0.9), 4.0, 2.0, 1e-3},
        {"long and narrow", TurnedFrame({10, 0, 0}, 0.05, 0.02, 0.7), 50.0, 0.2, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x;
        std::vector<double> y;
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 5; ++j) {
                // The offsets put the grid's centre away from the frame origin: a width of 2 runs
                // from -0.6 to 1.4. A fit that took the origin for the centroid would not gain
                // from symmetry.
                x.push_back(c.width * (i / 6.0 - 0.3));
                // The 0.01 * i term shears the grid, so x and y are correlated and the scatter
                // matrix has an in-plane cross term even in the unturned frame.
                y.push_back(c.height * (j / 4.0 - 0.6) + 0.01 * i);
            }
        // Deviations along the normal, orthogonal to 1, x and y (the plane fit's Jacobian).
        std::vector<std::vector<double>> columns = {std::vector<double>(x.size(), 1.0), x, y};
        std::vector<double> d = RandomDeviations(x.size(), c.deviation, 17);
        // Once d is orthogonal to 1, x and y, w is an eigenvector of the scatter with eigenvalue
        // equal to the sum of d squared. That is far below the in-plane spreads, so w is the
        // direction the fit must find.
        ProjectOut(d, columns);
        std::vector<Vec3> points;
        double sumSquares = 0.0;
        for (size_t i = 0; i < x.size(); ++i) {
            points.push_back(c.frame.Point(x[i], y[i], d[i]));
            sumSquares += d[i] * d[i];
        }
        PlaneFitResult fit;
        ASSERT_EQ(FitPlanePoints(points, fit), FitStatus::Fitted);
        // The fit reports a normal with positive Z, so a frame whose w points down is compared
        // with -w.
        Vec3 normal = c.frame.w;
        if (normal[2] < 0)
            normal = {-normal[0], -normal[1], -normal[2]};
        EXPECT_LT(Distance(fit.normal, normal), 1e-9);
        // The plane passes through the frame origin, so normal times this offset is the foot of
        // the perpendicular from the world origin.
        const double offset = Dot(normal, c.frame.origin);
        const Vec3 foot{normal[0] * offset, normal[1] * offset, normal[2] * offset};
        EXPECT_LT(Distance(fit.point, foot), 1e-9);
        EXPECT_NEAR(fit.sumSquares, sumSquares, 1e-15);
        // When the normal is -w, distances change sign: the largest d, say 2e-4, is measured as
        // -2e-4 and becomes the lowest distance.
        const double sign = Dot(normal, c.frame.w);
        const auto [low, high] = std::minmax_element(d.begin(), d.end());
        EXPECT_NEAR(fit.Flatness(), *high - *low, 1e-12);
        EXPECT_NEAR(sign > 0 ? fit.highest : -fit.lowest, *high, 1e-12);
    }
}

// The cross product of the edges from the first point to the other two points up for the first
// order and down for the other two, yet each must give +Z.
TEST(FitPlanePointsTest, NormalPointsUpWhateverTheOrder)
{
    const std::vector<std::vector<Vec3>> orders = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}},
    };
    for (const auto& points : orders) {
        PlaneFitResult fit;
        ASSERT_EQ(FitPlanePoints(points, fit), FitStatus::Fitted);
        EXPECT_NEAR(fit.normal[2], 1.0, 1e-15);
        EXPECT_NEAR(fit.point[2], 0.0, 1e-15);
        EXPECT_NEAR(fit.sumSquares, 0.0, 1e-30);
    }
    PlaneFitResult fit;
    EXPECT_EQ(FitPlanePoints({}, fit), FitStatus::TooFewPoints);
}

// The best plane is z = 0.005x + 0.005y - 0.0025, so the residuals alternate round the square:
// +0.0025 at (0,0) and (1,1), -0.0025 at the other two corners.
TEST(FitPlanePointsTest, ReportsTheHighestAndLowestPoint)
{
    // Heights 0, 0, 0 and 0.01 at the corners of a square: the fitted plane leaves the
    // points 0.0025 above and below it (to within the 0.005 rad tilt).
    const std::vector<Vec3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.01}};
    PlaneFitResult fit;
    ASSERT_EQ(FitPlanePoints(points, fit), FitStatus::Fitted);
    EXPECT_GT(fit.normal[2], 0.99);
    // The tilt shortens perpendicular distances by about 2.5e-5 of their length, roughly 6e-8
    // here, which the tolerance covers.
    EXPECT_NEAR(fit.highest, 0.0025, 1e-6);
    EXPECT_NEAR(fit.lowest, -0.0025, 1e-6);
    EXPECT_NEAR(fit.Flatness(), 0.005, 1e-6);
}

TEST(FitPlanePointsTest, KeepsItsDigitsFarFromTheOrigin)
{
    // A million inches out, sums of squared coordinates would cancel every digit of the
    // spread; only the rounding of the coordinates themselves (2e-10) may show.
    const Frame frame = TurnedFrame({2.0e6, -1.5e6, 3.0e5}, 0.3, 0.5, 0.9);
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < 40; ++i) {
        // The two frequencies scatter the points over a 6 by 4 box in the plane, a spread of a few
        // units against an origin millions away.
        x.push_back(3.0 * std::cos(0.9 * i));
        y.push_back(2.0 * std::sin(1.3 * i));
    }
    std::vector<std::vector<double>> columns = {std::vector<double>(x.size(), 1.0), x, y};
    std::vector<double> d = RandomDeviations(x.size(), 1e-4, 5);
    ProjectOut(d, columns);
    std::vector<Vec3> points;
    for (size_t i = 0; i < x.size(); ++i)
        points.push_back(frame.Point(x[i], y[i], d[i]));
    PlaneFitResult fit;
    ASSERT_EQ(FitPlanePoints(points, fit), FitStatus::Fitted);
    Vec3 normal = frame.w;
    if (normal[2] < 0)
        normal = {-normal[0], -normal[1], -normal[2]};
    // Coordinate rounding of 2e-10 over a spread of several units tilts the normal far less than
    // 1e-8.
    EXPECT_LT(Distance(fit.normal, normal), 1e-8);
    const auto [low, high] = std::minmax_element(d.begin(), d.end());
    // Flatness is a difference of extremes, so it needs no correction when the normal was turned
    // round.
    EXPECT_NEAR(fit.Flatness(), *high - *low, 1e-8);
}
