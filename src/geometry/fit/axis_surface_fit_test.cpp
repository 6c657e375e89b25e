// Gauss-Newton in the axis frame, alone: the known least-squares cylinder and cone from
// starts well away from them, and the refusals.
#include "geometry/fit/axis_surface_fit.h"

#include "geometry/fit/fit_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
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

namespace {

// An independent answer for the awkward sets, in long double on the distance to a line
// through o = origin + a u + b v along (w + c u + e v) normalised: Gauss-Newton from the
// surface the points were built about, each step halved until it lowers the sum of
// squares, then Newton's method on the gradient (its Hessian by central differences of the
// analytic gradient), which ends where the gradient is zero to long double's digits.
using LongParameters = std::array<long double, 6>; // a, b, c, e, radius, slope
using LVec = std::array<long double, 3>;

long double LDot(const LVec& p, const LVec& q)
{
    return p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
}

struct LongProblem {
    const std::vector<Vec3>& points;
    LVec origin, u, v, w;
    int unknowns;

    // The sum of squares; with gradient and normal, half its gradient and the Gauss-Newton
    // normal equations.
    long double Evaluate(const LongParameters& s, LongParameters* gradient = nullptr,
                         long double (*normal)[6] = nullptr) const
    {
        LVec o, g, d, dc, de;
        for (int i = 0; i < 3; ++i) {
            o[i] = origin[i] + s[0] * u[i] + s[1] * v[i];
            g[i] = w[i] + s[2] * u[i] + s[3] * v[i];
        }
        const long double norm = std::sqrt(LDot(g, g));
        for (int i = 0; i < 3; ++i)
            d[i] = g[i] / norm;
        for (int i = 0; i < 3; ++i) {
            dc[i] = (u[i] - d[i] * LDot(d, u)) / norm;
            de[i] = (v[i] - d[i] * LDot(d, v)) / norm;
        }
        if (gradient)
            gradient->fill(0.0L);
        long double squares = 0;
        for (const Vec3& p : points) {
            const LVec m = {p.x - o[0], p.y - o[1], p.z - o[2]};
            const long double t = LDot(m, d);
            const long double rho = std::sqrt(LDot(m, m) - t * t);
            const long double residual = rho - s[4] - s[5] * t;
            squares += residual * residual;
            if (!gradient)
                continue;
            LVec radial, byDirection;
            for (int i = 0; i < 3; ++i) {
                radial[i] = (m[i] - t * d[i]) / rho;
                byDirection[i] = -t * m[i] / rho - s[5] * m[i];
            }
            const long double row[6] = {-LDot(radial, u) + s[5] * LDot(d, u), -LDot(radial, v) + s[5] * LDot(d, v),
                                        LDot(byDirection, dc), LDot(byDirection, de), -1.0L, -t};
            for (int i = 0; i < unknowns; ++i) {
                (*gradient)[i] += row[i] * residual;
                if (normal)
                    for (int j = 0; j < unknowns; ++j)
                        normal[i][j] += row[i] * row[j];
            }
        }
        return squares;
    }
};

// Solves matrix x = rhs by Gaussian elimination with partial pivoting, in place.
LongParameters LongSolve(long double (*matrix)[6], LongParameters rhs, int n)
{
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int i = col + 1; i < n; ++i)
            if (std::fabs(matrix[i][col]) > std::fabs(matrix[pivot][col]))
                pivot = i;
        std::swap(matrix[col], matrix[pivot]);
        std::swap(rhs[col], rhs[pivot]);
        for (int i = col + 1; i < n; ++i) {
            const long double factor = matrix[i][col] / matrix[col][col];
            for (int j = col; j < n; ++j)
                matrix[i][j] -= factor * matrix[col][j];
            rhs[i] -= factor * rhs[col];
        }
    }
    LongParameters x{};
    for (int i = n - 1; i >= 0; --i) {
        long double sum = rhs[i];
        for (int j = i + 1; j < n; ++j)
            sum -= matrix[i][j] * x[j];
        x[i] = sum / matrix[i][i];
    }
    return x;
}

long double Largest(const LongParameters& x)
{
    long double largest = 0;
    for (long double e : x)
        largest = std::max(largest, std::fabs(e));
    return largest;
}

LongParameters LongReference(const std::vector<Vec3>& points, const Frame& frame, double radius, double slope,
                             bool cone)
{
    const LongProblem problem{points, {frame.origin.x, frame.origin.y, frame.origin.z},
                              {frame.u.x, frame.u.y, frame.u.z}, {frame.v.x, frame.v.y, frame.v.z},
                              {frame.w.x, frame.w.y, frame.w.z}, cone ? 6 : 5};
    const int n = problem.unknowns;
    LongParameters s{0, 0, 0, 0, radius, slope};
    long double squares = problem.Evaluate(s);
    for (int pass = 0; pass < 5000; ++pass) {
        LongParameters gradient;
        long double normal[6][6] = {};
        problem.Evaluate(s, &gradient, normal);
        LongParameters step = LongSolve(normal, gradient, n);
        if (Largest(step) < 1e-6L)
            break;
        for (long double fraction = 1; fraction > 1e-3L; fraction /= 2) {
            LongParameters tried = s;
            for (int i = 0; i < n; ++i)
                tried[i] -= fraction * step[i];
            if (const long double next = problem.Evaluate(tried); next < squares) {
                s = tried;
                squares = next;
                break;
            }
        }
    }
    constexpr long double kDelta = 1e-6L;
    for (int pass = 0; pass < 20; ++pass) {
        LongParameters gradient;
        problem.Evaluate(s, &gradient);
        long double hessian[6][6] = {};
        for (int j = 0; j < n; ++j) {
            LongParameters up = s, down = s, gUp, gDown;
            up[j] += kDelta;
            down[j] -= kDelta;
            problem.Evaluate(up, &gUp);
            problem.Evaluate(down, &gDown);
            for (int i = 0; i < n; ++i)
                hessian[i][j] = (gUp[i] - gDown[i]) / (2 * kDelta);
        }
        const LongParameters step = LongSolve(hessian, gradient, n);
        for (int i = 0; i < n; ++i)
            s[i] -= step[i];
        if (Largest(step) < 1e-16L)
            break;
    }
    return s;
}

} // namespace

// Cone and cylinder patches of a narrow arc with much noise, and many points: the sum of
// squares has a long flat valley, where the fit must still reach its floor.
TEST(SolveAxisSurfaceTest, ReachesTheLeastSquaresAnswerOfPoorlyConditionedSets)
{
    struct Case {
        const char* name;
        double arcDegrees;
        double noise;
        int count;
        double slope;
    };
    const Case cases[] = {
        {"cone, 20 degree arc, noise 1e-2", 20.0, 1e-2, 1000, 0.3},
        {"cone, 30 degree arc, noise 2e-2, 20000 points", 30.0, 2e-2, 20000, 0.3},
        {"cylinder, 20 degree arc, noise 1e-2", 20.0, 1e-2, 1000, 0.0},
    };
    const Frame frame = TurnedFrame({10.0, -5.0, 2.5}, 0.3, -0.2, 0.4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool cone = c.slope != 0.0;
        const double radius = 1.0, length = 2.0;
        std::mt19937 engine(7);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<Vec3> points;
        for (int i = 0; i < c.count; ++i) {
            const double theta = unit(engine) * c.arcDegrees * std::numbers::pi / 180.0;
            const double z = unit(engine) * length;
            const double rho = radius + c.slope * z + c.noise * (2.0 * unit(engine) - 1.0);
            points.push_back(frame.Point(rho * std::cos(theta), rho * std::sin(theta), z));
        }
        AxisSurface surface;
        surface.point = frame.Point(0.01, -0.01, 0.0);
        const Vec3 tilted = frame.Direction(0.01, 0.0, 1.0);
        surface.axis = tilted / Norm(tilted);
        surface.radius = radius * 1.01;
        surface.slope = c.slope;
        int passes = 0;
        const FitStatus status = SolveAxisSurface(points, cone, length, surface, passes);
        const LongParameters ref = LongReference(points, frame, radius, c.slope, cone);
        ASSERT_EQ(status, FitStatus::Fitted);
        // The reference's axis, and where the fit's axis point lies on it.
        const Vec3 o = frame.Point(static_cast<double>(ref[0]), static_cast<double>(ref[1]), 0.0);
        Vec3 d = frame.Direction(static_cast<double>(ref[2]), static_cast<double>(ref[3]), 1.0);
        d /= Norm(d);
        const double t = Dot(surface.point - o, d);
        EXPECT_LT(Norm(surface.point - o - t * d), 1e-9);
        EXPECT_LT(AxisAngle(surface.axis, d), 1e-9);
        EXPECT_NEAR(surface.radius, static_cast<double>(ref[4] + ref[5] * t), 1e-9);
        EXPECT_NEAR(surface.slope, static_cast<double>(ref[5]), 1e-9);
    }
}
