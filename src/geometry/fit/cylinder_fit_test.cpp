// The cylinder fit against cylinders whose least-squares answer is known by construction.
#include "geometry/fit/cylinder_fit.h"

#include "geometry/fit/fit_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace fittest;

namespace {

struct CylinderCase {
    const char* name;
    Frame frame;          // axis along w through the origin
    double radius;
    double length;
    double arcDegrees;    // measured arc of each section
    int sections;
    int pointsPerSection;
    double deviation;     // amplitude of the form deviations
    double tolerance;     // position, size and angle
};

struct CylinderData {
    std::vector<Vec3> points;
    Vec3 axisPoint;   // foot of the perpendicular from the points' centroid
};

// Sections from z = 0 to z = length in measuring order; each point moved along its
// surface normal by a deviation orthogonal to the fit's Jacobian columns 1, cos, sin,
// z cos, z sin, so the true cylinder is the least-squares cylinder.
CylinderData MakeCylinder(const CylinderCase& c, std::uint32_t seed)
{
    const double arc = c.arcDegrees * std::numbers::pi / 180.0;
    const bool full = c.arcDegrees >= 360.0;
    std::vector<double> theta;
    std::vector<double> z;
    for (int s = 0; s < c.sections; ++s)
        for (int k = 0; k < c.pointsPerSection; ++k) {
            const double along = full ? k / double(c.pointsPerSection) : k / double(c.pointsPerSection - 1);
            theta.push_back(0.3 + arc * along + 0.05 * s);
            z.push_back(c.length * s / (c.sections - 1));
        }
    const size_t n = theta.size();
    std::vector<std::vector<double>> columns(5, std::vector<double>(n));
    for (size_t i = 0; i < n; ++i) {
        columns[0][i] = 1.0;
        columns[1][i] = std::cos(theta[i]);
        columns[2][i] = std::sin(theta[i]);
        columns[3][i] = z[i] * std::cos(theta[i]);
        columns[4][i] = z[i] * std::sin(theta[i]);
    }
    std::vector<double> d = RandomDeviations(n, c.deviation, seed);
    ProjectOut(d, columns);
    CylinderData data;
    Vec3 centroid{};
    for (size_t i = 0; i < n; ++i) {
        const double r = c.radius + d[i];
        data.points.push_back(c.frame.Point(r * std::cos(theta[i]), r * std::sin(theta[i]), z[i]));
        for (size_t j = 0; j < 3; ++j)
            centroid[j] += data.points.back()[j] / double(n);
    }
    const Vec3 offset{centroid[0] - c.frame.origin[0], centroid[1] - c.frame.origin[1],
                          centroid[2] - c.frame.origin[2]};
    const double t = Dot(offset, c.frame.w);
    for (size_t j = 0; j < 3; ++j)
        data.axisPoint[j] = c.frame.origin[j] + t * c.frame.w[j];
    return data;
}

const Frame kTurnedCylinder = TurnedFrame({1000.0, -500.0, 250.0}, 0.7, -0.4, 1.1);

} // namespace

TEST(FitCylinderPointsTest, FindsTheKnownLeastSquaresCylinder)
{
    const CylinderCase cases[] = {
        {"full section, axis Z", Frame{}, 0.5, 1.0, 360, 4, 8, 1e-4, 1e-9},
        {"much longer than wide", TurnedFrame({0, 0, 0}, 0.2, 0.3, 0.0), 0.25, 20.0, 360, 10, 8, 1e-4, 1e-9},
        {"half sections", TurnedFrame({0, 0, 0}, 1.2, 0.1, 0.4), 2.0, 3.0, 180, 5, 9, 1e-4, 1e-9},
        {"quarter sections", TurnedFrame({0, 0, 0}, 0.3, 0.9, 0.2), 1.0, 2.0, 90, 5, 9, 1e-4, 1e-9},
        {"far from the origin and turned", kTurnedCylinder, 0.75, 2.0, 360, 6, 12, 1e-4, 1e-9},
        {"far, turned, half sections", kTurnedCylinder, 1.5, 4.0, 180, 6, 12, 1e-3, 1e-9},
        {"short and wide", TurnedFrame({3, 4, 5}, 0.5, 0.5, 0.5), 5.0, 0.2, 360, 3, 16, 1e-4, 2e-8},
    };
    for (const CylinderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CylinderData data = MakeCylinder(c, 7);
        CylinderFitResult fit;
        ASSERT_EQ(FitCylinderPoints(data.points, fit), FitStatus::Fitted);
        EXPECT_NEAR(fit.diameter, 2.0 * c.radius, c.tolerance);
        EXPECT_LT(Distance(fit.axisPoint, data.axisPoint), c.tolerance);
        // The sense runs from the first section towards the last: +w.
        EXPECT_GT(Dot(fit.direction, c.frame.w), 0.0);
        EXPECT_LT(AxisAngle(fit.direction, c.frame.w), c.tolerance);
        EXPECT_NEAR(fit.length, c.length, 1e-6);
        EXPECT_GT(fit.formError, 0.0);
        EXPECT_LE(fit.formError, 4.0 * c.deviation);
    }
}

TEST(FitCylinderPointsTest, RefusesTooFewOrDegeneratePoints)
{
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        FitStatus status;
    };
    const Case cases[] = {
        {"five points", {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 1}, {0, 1, 1}}, FitStatus::TooFewPoints},
        {"collinear start", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 3}, {0, 1, 3}, {-1, 0, 3}}, FitStatus::Degenerate},
        {"both sections at one height", {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}},
         FitStatus::Degenerate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CylinderFitResult fit;
        fit.diameter = 123.0;
        EXPECT_EQ(FitCylinderPoints(c.points, fit), c.status);
        EXPECT_EQ(fit.diameter, 123.0);
    }
}
