// The cone fit against cones whose least-squares answer is known by construction.
#include "geometry/fit/cone_fit.h"

#include "geometry/fit/fit_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace fittest;

namespace {

struct ConeCase {
    const char* name;
    Frame frame;          // apex at the origin, axis along w
    double halfAngleDegrees;
    double z1;            // first section's distance from the apex
    double z2;            // last section's
    double arcDegrees;
    int sections;
    int pointsPerSection;
    double deviation;
    double tolerance;
};

// Sections from z1 to z2, each point moved along the surface normal. The fit minimises
// radial residuals rho - R0 - k t, which are these moves over cos(half angle), so the
// moves are made orthogonal to that residual's Jacobian columns 1, t, n.e1, n.e2,
// (t + k rho) n.e1, (t + k rho) n.e2 taken at the moved points; the columns depend on the
// moves, so the projection is repeated until it stands still.
std::vector<Vec3> MakeCone(const ConeCase& c, std::uint32_t seed)
{
    const double alpha = c.halfAngleDegrees * std::numbers::pi / 180.0;
    const double k = std::tan(alpha);
    const double arc = c.arcDegrees * std::numbers::pi / 180.0;
    const bool full = c.arcDegrees >= 360.0;
    std::vector<double> theta;
    std::vector<double> z;
    for (int s = 0; s < c.sections; ++s)
        for (int j = 0; j < c.pointsPerSection; ++j) {
            const double along = full ? j / double(c.pointsPerSection) : j / double(c.pointsPerSection - 1);
            theta.push_back(0.2 + arc * along + 0.07 * s);
            z.push_back(c.z1 + (c.z2 - c.z1) * s / (c.sections - 1));
        }
    const size_t n = theta.size();
    std::vector<double> d = RandomDeviations(n, c.deviation, seed);
    auto local = [&](size_t i, double dev) {
        const double rho = k * z[i] + dev * std::cos(alpha);
        const double height = z[i] - dev * std::sin(alpha);
        return std::array<double, 3>{rho * std::cos(theta[i]), rho * std::sin(theta[i]), height};
    };
    for (int sweep = 0; sweep < 20; ++sweep) {
        std::vector<std::vector<double>> columns(6, std::vector<double>(n));
        for (size_t i = 0; i < n; ++i) {
            const auto p = local(i, d[i]);
            const double rho = std::hypot(p[0], p[1]);
            const double t = p[2];
            const double c1 = p[0] / rho;
            const double c2 = p[1] / rho;
            columns[0][i] = 1.0;
            columns[1][i] = t;
            columns[2][i] = c1;
            columns[3][i] = c2;
            columns[4][i] = (t + k * rho) * c1;
            columns[5][i] = (t + k * rho) * c2;
        }
        ProjectOut(d, columns);
    }
    std::vector<Vec3> points;
    for (size_t i = 0; i < n; ++i) {
        const auto p = local(i, d[i]);
        points.push_back(c.frame.Point(p[0], p[1], p[2]));
    }
    return points;
}

const Frame kTurned = TurnedFrame({1000.0, 200.0, -300.0}, -0.5, 0.8, 2.0);

} // namespace

TEST(FitConePointsTest, FindsTheKnownLeastSquaresCone)
{
    const ConeCase cases[] = {
        {"45 degrees, apex start", Frame{}, 45, 1.0, 3.0, 360, 4, 8, 1e-4, 1e-9},
        {"45 degrees, regression start", TurnedFrame({0, 0, 0}, 0.3, 0.2, 0.1), 45, 2.0, 3.0, 360, 4, 8, 1e-4, 1e-9},
        {"narrow, 3 degrees", TurnedFrame({1, 2, 3}, 0.6, -0.2, 0.3), 3, 10.0, 14.0, 360, 5, 10, 1e-4, 1e-9},
        {"wide, 75 degrees", TurnedFrame({0, 0, 0}, 0.1, 0.4, 0.0), 75, 0.2, 0.6, 360, 4, 10, 1e-4, 1e-9},
        {"half sections", TurnedFrame({0, 0, 0}, 1.0, 0.5, 0.2), 30, 1.0, 2.5, 180, 5, 9, 1e-4, 1e-9},
        {"far from the origin and turned", kTurned, 20, 2.0, 5.0, 360, 6, 12, 1e-4, 1e-9},
    };
    for (const ConeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec3> points = MakeCone(c, 11);
        ConeFitResult fit;
        ASSERT_EQ(FitConePoints(points, fit), FitStatus::Fitted);
        EXPECT_NEAR(fit.includedAngle, 2.0 * c.halfAngleDegrees * std::numbers::pi / 180.0, c.tolerance);
        EXPECT_LT(Distance(fit.apex, c.frame.origin), c.tolerance);
        EXPECT_GT(Dot(fit.direction, c.frame.w), 0.0);
        EXPECT_LT(AxisAngle(fit.direction, c.frame.w), c.tolerance);
        EXPECT_NEAR(fit.length, c.z2 - c.z1, 1e-3);
        EXPECT_LE(fit.formError, 4.0 * c.deviation);
    }
}

TEST(FitConePointsTest, ReportsTheEndsOfTheMeasuredZone)
{
    // 90 degree cone, apex at (0, 0, 0), axis +Z: sections at z = 1 (radius 1) and z = 3.
    std::vector<Vec3> points;
    for (double z : {1.0, 2.0, 3.0})
        for (int j = 0; j < 4; ++j) {
            const double a = j * std::numbers::pi / 2;
            points.push_back({z * std::cos(a), z * std::sin(a), z});
        }
    ConeFitResult fit;
    ASSERT_EQ(FitConePoints(points, fit), FitStatus::Fitted);
    EXPECT_NEAR(fit.includedAngle, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(fit.lowest[2], 1.0, 1e-12);
    EXPECT_NEAR(fit.highest[2], 3.0, 1e-12);
    EXPECT_NEAR(fit.lowest[0], 0.0, 1e-12);
    EXPECT_NEAR(fit.length, 2.0, 1e-12);
    EXPECT_NEAR(fit.formError, 0.0, 1e-12);
}

TEST(FitConePointsTest, RefusesTooFewPointsAndCylinders)
{
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        FitStatus status;
    };
    std::vector<Vec3> cylinder;
    for (double z : {0.0, 1.0, 2.0})
        for (int j = 0; j < 4; ++j)
            cylinder.push_back({std::cos(j * 1.5), std::sin(j * 1.5), z});
    const Case cases[] = {
        {"six points", {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {2, 0, 1}, {0, 2, 1}, {-2, 0, 1}}, FitStatus::TooFewPoints},
        {"a cylinder has no apex", cylinder, FitStatus::Degenerate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConeFitResult fit;
        fit.includedAngle = 9.0;
        EXPECT_EQ(FitConePoints(c.points, fit), c.status);
        EXPECT_EQ(fit.includedAngle, 9.0);
    }
}
