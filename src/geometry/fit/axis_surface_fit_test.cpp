// Gauss-Newton in the axis frame, alone: the known least-squares cylinder and cone from
// starts well away from them, and the refusals.
#include "geometry/fit/axis_surface_fit.h"

#include "geometry/fit/fit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace fittest;

namespace {

// Rings from z = 0 to z = length about the frame's w axis, radius + slope z, each point
// moved along its radial direction by a deviation orthogonal to the fit's derivative
// columns there, so that the surface built is the least-squares one.
std::vector<Vec3> Surface(const Frame& frame, double radius, double slope, double length, double deviation,
                          int rings = 6, int perRing = 12)
{
    std::vector<double> theta, z;
    for (int s = 0; s < rings; ++s)
        for (int k = 0; k < perRing; ++k) {
            theta.push_back(2 * std::numbers::pi * k / perRing + 0.1 * s);
            z.push_back(length * s / (rings - 1));
        }
    const size_t n = theta.size();
    const std::vector<double> drawn = RandomDeviations(n, deviation, 5);
    std::vector<double> d(n, 0.0);
    // The cone's tilt columns hold the point's own distance, deviation included: a few
    // rounds settle the deviations and the columns together.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::vector<double>> columns(6, std::vector<double>(n));
        for (size_t i = 0; i < n; ++i) {
            const double rho = radius + slope * z[i] + d[i];
            columns[0][i] = 1.0;
            columns[1][i] = z[i];
            columns[2][i] = std::cos(theta[i]);
            columns[3][i] = std::sin(theta[i]);
            columns[4][i] = (z[i] + slope * rho) * std::cos(theta[i]);
            columns[5][i] = (z[i] + slope * rho) * std::sin(theta[i]);
        }
        if (slope == 0.0)
            columns.erase(columns.begin() + 1);
        d = drawn;
        ProjectOut(d, columns);
    }
    std::vector<Vec3> points;
    for (size_t i = 0; i < n; ++i) {
        const double rho = radius + slope * z[i] + d[i];
        points.push_back(frame.Point(rho * std::cos(theta[i]), rho * std::sin(theta[i]), z[i]));
    }
    return points;
}

} // namespace

TEST(SolveAxisSurfaceTest, ReachesTheKnownCylinderAndConeFromStartsWellAway)
{
    struct Case {
        const char* name;
        Frame frame;
        double radius;
        double slope;
        double deviation;
        int rings = 6;
        int perRing = 12;
    };
    const Case cases[] = {
        {"cylinder about Z, exact", Frame{}, 0.5, 0.0, 0.0},
        {"cylinder far away and turned", TurnedFrame({1000.0, -500.0, 250.0}, 0.7, -0.4, 1.1), 0.75, 0.0, 1e-3},
        {"cone of 45 degrees, turned", TurnedFrame({3.0, 4.0, 5.0}, 0.3, 0.2, 0.1), 1.0, 1.0, 1e-4},
        {"narrow cone far away", TurnedFrame({-700.0, 300.0, 90.0}, -0.5, 0.9, 0.2), 2.0, 0.05, 1e-3},
        // Enough points for the sample's fit to start the fit of all.
        {"cylinder of 20000 points", TurnedFrame({100.0, -50.0, 25.0}, 0.4, -0.3, 0.0), 0.5, 0.0, 1e-4, 200, 100},
        {"cone of 20000 points", TurnedFrame({100.0, -50.0, 25.0}, 0.4, -0.3, 0.0), 0.5, 0.5, 1e-4, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool cone = c.slope != 0.0;
        const double length = 3.0;
        const std::vector<Vec3> points = Surface(c.frame, c.radius, c.slope, length, c.deviation, c.rings, c.perRing);
        // Start a tenth of the radius off the axis, tilted by 0.1 rad, the size 20 % out.
        AxisSurface surface;
        surface.point = c.frame.Point(0.1 * c.radius, -0.05 * c.radius, 0.4 * length);
        const Vec3 tilted = c.frame.Direction(0.1, 0.0, 1.0);
        surface.axis = tilted / Norm(tilted);
        surface.radius = 1.2 * (c.radius + c.slope * 0.4 * length);
        surface.slope = 0.8 * c.slope;
        int passes = 0;
        ASSERT_EQ(SolveAxisSurface(points, cone, length, surface, passes), FitStatus::Fitted);
        EXPECT_GT(passes, 1);
        EXPECT_LT(passes, 20);
        // The answer at its own axis point: the known axis passes through it with the known
        // radius there.
        const Vec3 local = surface.point - c.frame.origin;
        const double z = Dot(local, c.frame.w);
        EXPECT_LT(Norm(local - z * c.frame.w), 1e-9);
        EXPECT_LT(AxisAngle(surface.axis, c.frame.w), 1e-9);
        EXPECT_GT(Dot(surface.axis, c.frame.w), 0.0) << "the axis keeps its sense";
        EXPECT_NEAR(surface.radius, c.radius + c.slope * z, 1e-9);
        EXPECT_NEAR(surface.slope, c.slope, 1e-9);
    }
}

TEST(SolveAxisSurfaceTest, RefusesAPointOnTheAxisAndPointsThatCannotTiltIt)
{
    const std::vector<Vec3> cylinder = Surface(Frame{}, 1.0, 0.0, 2.0, 0.0);
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        AxisSurface start;
    };
    std::vector<Vec3> withAxisPoint = cylinder;
    withAxisPoint.push_back({0.0, 0.0, 1.0});
    std::vector<Vec3> oneRing;
    for (int k = 0; k < 12; ++k)
        oneRing.push_back({std::cos(k * 0.5), std::sin(k * 0.5), 0.0});
    const Case cases[] = {
        {"a point on the start axis", withAxisPoint, {{0, 0, 0}, {0, 0, 1}, 1.0, 0.0}},
        {"one ring: no tilt", oneRing, {{0, 0, 0}, {0, 0, 1}, 1.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AxisSurface surface = c.start;
        int passes = 0;
        EXPECT_EQ(SolveAxisSurface(c.points, false, 2.0, surface, passes), FitStatus::Degenerate);
    }
}
