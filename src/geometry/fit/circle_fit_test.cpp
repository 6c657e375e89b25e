// The circle fit against circles and arcs whose least-squares answer is known.
#include "geometry/fit/circle_fit.h"

#include "geometry/fit/fit_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace fittest;

namespace {

struct ArcCase {
    const char* name;
    int normalAxis;       // 2 Z (XY plane), 1 Y (ZX plane), 0 X (YZ plane)
    Vec3 centre;      // on the normal axis: the plane's height
    double radius;
    double startDegrees;
    double arcDegrees;
    int count;
    double deviation;
};

// Points on the arc moved radially by deviations orthogonal to 1, cos and sin of their
// angles: the columns of the geometric fit's Jacobian at the true circle, which is then
// the least-squares circle.
std::vector<Vec3> MakeArc(const ArcCase& c, std::uint32_t seed)
{
    const double start = c.startDegrees * std::numbers::pi / 180.0;
    const double arc = c.arcDegrees * std::numbers::pi / 180.0;
    const bool full = c.arcDegrees >= 360.0;
    std::vector<double> theta;
    for (int k = 0; k < c.count; ++k)
        theta.push_back(start + arc * k / (full ? c.count : c.count - 1));
    std::vector<std::vector<double>> columns(3, std::vector<double>(theta.size()));
    for (size_t i = 0; i < theta.size(); ++i) {
        columns[0][i] = 1.0;
        columns[1][i] = std::cos(theta[i]);
        columns[2][i] = std::sin(theta[i]);
    }
    std::vector<double> d = RandomDeviations(theta.size(), c.deviation, seed);
    ProjectOut(d, columns);
    const size_t k = static_cast<size_t>(c.normalAxis);
    // In-plane axes as the fit names them: XY (x, y), ZX (x, z), YZ (z, y).
    const size_t u = k == 2 ? 0 : (k == 1 ? 0 : 2);
    const size_t v = k == 2 ? 1 : (k == 1 ? 2 : 1);
    std::vector<Vec3> points;
    for (size_t i = 0; i < theta.size(); ++i) {
        Vec3 p = c.centre;
        p[u] += (c.radius + d[i]) * std::cos(theta[i]);
        p[v] += (c.radius + d[i]) * std::sin(theta[i]);
        points.push_back(p);
    }
    return points;
}

} // namespace

TEST(FitCirclePointsTest, FindsTheKnownLeastSquaresCircle)
{
    const Vec3 far{1000.0, -750.0, 420.0};
    const ArcCase cases[] = {
        {"full circle XY", 2, {1, 2, 0.5}, 0.5, 10, 360, 24, 1e-4},
        {"full circle ZX", 1, {2, 5, 3}, 1.0, 0, 360, 12, 1e-4},
        {"full circle YZ", 0, {-4, 2, 7}, 2.0, 45, 360, 16, 1e-4},
        {"half circle", 2, {0, 0, 0}, 1.0, 200, 180, 19, 1e-4},
        {"90 degree arc", 1, {0, 0, 0}, 0.75, 30, 90, 15, 1e-4},
        {"30 degree arc", 0, {0, 0, 0}, 1.25, -20, 30, 15, 1e-4},
        {"10 degree arc", 2, {0, 0, 0}, 1.0, 80, 10, 21, 1e-5},
        {"far from the origin, full", 2, far, 0.5, 0, 360, 36, 1e-4},
        {"far from the origin, 10 degrees", 1, far, 2.0, 300, 10, 21, 1e-5},
        {"far from the origin, 30 degrees in YZ", 0, far, 5.0, 100, 30, 31, 1e-4},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec3> points = MakeArc(c, 3);
        CircleFitResult fit;
        ASSERT_EQ(FitCirclePoints(points, fit), FitStatus::Fitted);
        EXPECT_EQ(ToChar(fit.planeCode), c.normalAxis == 2 ? '2' : (c.normalAxis == 1 ? '4' : '6'));
        Vec3 expected = c.centre;
        expected[static_cast<size_t>(c.normalAxis)] = 0.0;
        EXPECT_LT(Distance(fit.centre, expected), 1e-9);
        EXPECT_NEAR(fit.radius, c.radius, 1e-9);
    }
}

TEST(FitCirclePointsTest, ReachesTheMinimumNotTheAlgebraicStart)
{
    // A 10 degree arc with 0.001 form: the algebraic circle lies tenths off here.
    const ArcCase c{"10 degree arc", 2, {0, 0, 0}, 1.0, 0, 10, 11, 1e-3};
    const std::vector<Vec3> points = MakeArc(c, 5);
    CircleFitResult fit;
    ASSERT_EQ(FitCirclePoints(points, fit), FitStatus::Fitted);
    EXPECT_GT(fit.passes, 1);
    EXPECT_NEAR(fit.radius, 1.0, 1e-9);
}

TEST(FitCirclePointsTest, PicksThePlaneOfTiedSmallestSpreadsByAFixedRule)
{
    // Spreads about the centroid: x 2, y 8, z 2; X and Z tie for the smallest, and the
    // normal goes to Z.
    const std::vector<Vec3> points = {{1, 0, 1}, {-1, 0, -1}, {0, 2, 0}, {0, -2, 0}};
    CircleFitResult fit;
    ASSERT_EQ(FitCirclePoints(points, fit), FitStatus::Fitted);
    EXPECT_EQ(ToChar(fit.planeCode), '2');
}

TEST(FitCirclePointsTest, RefusesTooFewPointsAndLines)
{
    CircleFitResult fit;
    fit.radius = 7.0;
    const std::vector<Vec3> two = {{1, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(FitCirclePoints(two, fit), FitStatus::TooFewPoints);
    const std::vector<Vec3> line = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    EXPECT_EQ(FitCirclePoints(line, fit), FitStatus::NotConverged);
    EXPECT_EQ(fit.radius, 7.0);
}
