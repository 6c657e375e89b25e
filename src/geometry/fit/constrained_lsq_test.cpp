// The constrained solver and its model residuals.
#include "geometry/fit/constrained_lsq.h"

#include "geometry/fit/fit_matrix.h"
#include "geometry/fit/fit_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Eight points on the cylinder of radius 1 about the Z axis, centred on the origin.
CFitMatrix UnitCylinderPoints()
{
    CFitMatrix points(8, 3, 1);
    for (int k = 0; k < 8; ++k) {
        const double angle = k * std::numbers::pi / 4;
        points(k + 1, 1) = std::cos(angle);
        points(k + 1, 2) = std::sin(angle);
        points(k + 1, 3) = (k % 2 == 0) ? -0.5 : 0.5;
    }
    return points;
}

} // namespace

TEST(SolveConstrainedLsqTest, ConvergesOnPointsOfTheUnitCylinder)
{
    const CFitMatrix points = UnitCylinderPoints();
    CFitVector p(7, 1);
    // Start near the truth: a slightly tilted axis, off by a little, radius 0.9.
    p(1) = 0.05;
    p(2) = -0.03;
    p(3) = 1.0;
    p(4) = 0.02;
    p(5) = 0.01;
    p(6) = 0.0;
    p(7) = 0.9;
    CFitMatrix covariance;
    int passes = 0;
    ASSERT_EQ(SolveConstrainedLsq(kFitModelCylinder, points, p, covariance, 7, 2, &passes), FitStatus::Fitted);
    EXPECT_GT(passes, 1);
    EXPECT_NEAR(std::fabs(p(3)), 1.0, 1e-12);
    EXPECT_NEAR(p(1), 0.0, 1e-12);
    EXPECT_NEAR(p(2), 0.0, 1e-12);
    EXPECT_NEAR(p(4), 0.0, 1e-12);
    EXPECT_NEAR(p(5), 0.0, 1e-12);
    EXPECT_NEAR(p(6), 0.0, 1e-12);
    EXPECT_NEAR(p(7), 1.0, 1e-12);
    EXPECT_EQ(covariance.Rows(), 7);
    // Exact data: the residuals and with them the covariance vanish.
    EXPECT_NEAR(covariance(7, 7), 0.0, 1e-20);
}

TEST(SolveConstrainedLsqTest, CovarianceOfTheRadiusIsTheResidualVarianceOverTheCount)
{
    // Eight rings of 50 points about the Z axis, radius 1 + d and 1 - d in turn: the signs
    // cancel against every column of the Jacobian, so the least-squares cylinder is the
    // unit one, every residual is d in size, and the radius has variance sigma^2 / N with
    // sigma^2 = N d^2 / (N + 2 - 7).
    constexpr int kRings = 8, kPerRing = 50, kCount = kRings * kPerRing;
    constexpr double d = 1e-3;
    CFitMatrix points(kCount, 3, 1);
    for (int k = 0; k < kCount; ++k) {
        const double angle = 2 * std::numbers::pi * (k % kPerRing) / kPerRing;
        const double r = 1.0 + (k % 2 == 0 ? d : -d);
        points(k + 1, 1) = r * std::cos(angle);
        points(k + 1, 2) = r * std::sin(angle);
        points(k + 1, 3) = -1.0 + 2.0 * (k / kPerRing) / (kRings - 1);
    }
    CFitVector p(7, 1);
    p(1) = 0.02;
    p(2) = -0.01;
    p(3) = 1.0;
    p(4) = 0.01;
    p(5) = -0.02;
    p(6) = 0.0;
    p(7) = 0.95;
    CFitMatrix covariance;
    ASSERT_EQ(SolveConstrainedLsq(kFitModelCylinder, points, p, covariance, 7, 2), FitStatus::Fitted);
    EXPECT_NEAR(p(7), 1.0, 1e-12);
    const double sigmaSquared = kCount * d * d / (kCount + 2 - 7);
    ASSERT_EQ(covariance.Rows(), 7);
    EXPECT_NEAR(covariance(7, 7), sigmaSquared / kCount, 1e-9 * sigmaSquared / kCount);
}

TEST(SolveConstrainedLsqTest, ReturnsNormalisedParameters)
{
    const CFitMatrix points = UnitCylinderPoints();
    CFitVector p(7, 1);
    p(3) = 2.0; // not unit
    p(4) = 0.1;
    p(6) = 0.3; // x0 not perpendicular to a
    p(7) = 1.2;
    CFitMatrix covariance;
    ASSERT_EQ(SolveConstrainedLsq(kFitModelCylinder, points, p, covariance, 7, 2), FitStatus::Fitted);
    const double aa = p(1) * p(1) + p(2) * p(2) + p(3) * p(3);
    const double x0a = p(1) * p(4) + p(2) * p(5) + p(3) * p(6);
    EXPECT_NEAR(aa, 1.0, 1e-12);
    EXPECT_NEAR(x0a, 0.0, 1e-12);
}

TEST(SolveConstrainedLsqTest, RefusesTooFewPointsAndAPointOnTheAxis)
{
    CFitMatrix five(5, 3, 1);
    for (int k = 1; k <= 5; ++k) {
        five(k, 1) = std::cos(k);
        five(k, 2) = std::sin(k);
    }
    CFitVector p(7, 1);
    p(3) = 1.0;
    p(7) = 1.0;
    CFitMatrix covariance;
    EXPECT_EQ(SolveConstrainedLsq(kFitModelCylinder, five, p, covariance, 7, 2), FitStatus::TooFewPoints);

    CFitMatrix onAxis = UnitCylinderPoints();
    onAxis(3, 1) = 0.0;
    onAxis(3, 2) = 0.0;
    CFitVector q(7, 1);
    q(3) = 1.0;
    q(7) = 1.0;
    EXPECT_EQ(SolveConstrainedLsq(kFitModelCylinder, onAxis, q, covariance, 7, 2), FitStatus::Degenerate);
    EXPECT_EQ(covariance.Rows(), 0);
}

TEST(SolveConstrainedLsqTest, RefusesASingularBorderedSystem)
{
    // All points on one circle of one section: the axis tilt is not determined.
    CFitMatrix ring(8, 3, 1);
    for (int k = 0; k < 8; ++k) {
        ring(k + 1, 1) = std::cos(k * std::numbers::pi / 4);
        ring(k + 1, 2) = std::sin(k * std::numbers::pi / 4);
    }
    CFitVector p(8, 1);
    p(3) = 1.0;
    p(7) = 1.0;
    CFitMatrix covariance;
    EXPECT_EQ(SolveConstrainedLsq(kFitModelCone, ring, p, covariance, 8, 2), FitStatus::Degenerate);
}

TEST(FitResidualsJacobianTest, MatchesCentralDifferences)
{
    CFitMatrix points(6, 3, 1);
    const double raw[6][3] = {{1.1, 0.2, -0.4}, {-0.3, 0.9, 0.1}, {-1.0, -0.2, 0.5},
                              {0.4, -1.2, 0.8}, {0.8, 0.7, -0.9}, {-0.6, -0.8, 1.3}};
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 3; ++i)
            points(k + 1, i + 1) = raw[k][i];
    for (short model : {kFitModelCylinder, kFitModelCone}) {
        SCOPED_TRACE(model);
        const int n = model == kFitModelCone ? 8 : 7;
        CFitVector p(n, 1);
        // A unit direction and an axis point perpendicular to it, so normalising changes nothing.
        const double a[3] = {0.36, 0.48, 0.8};
        const double x0[3] = {0.2, 0.1, -0.15};
        for (int i = 0; i < 3; ++i) {
            p(i + 1) = a[i];
            p(i + 4) = x0[i];
        }
        p(7) = 0.9;
        if (n == 8)
            p(8) = 0.3;
        CFitVector residuals;
        CFitMatrix jacobian;
        CFitVector at = p;
        FitResidualsJacobian(model, points, at, residuals, jacobian);
        ASSERT_EQ(residuals.Size(), 8);
        ASSERT_EQ(jacobian.Rows(), 8);
        ASSERT_EQ(jacobian.Cols(), n);
        // Point residual by the model's definition, written out here.
        auto residual = [&](const CFitVector& q, int k) {
            double v[3];
            double t = 0.0;
            for (int i = 0; i < 3; ++i) {
                v[i] = raw[k][i] - q(i + 4);
                t += v[i] * q(i + 1);
            }
            const double rho = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - t * t);
            return n == 8 ? rho - q(7) - t * q(8) : rho - q(7);
        };
        for (int k = 0; k < 6; ++k) {
            EXPECT_NEAR(residuals(k + 1), residual(p, k), 1e-14);
            for (int j = 1; j <= n; ++j) {
                // Differences without normalisation: the derivatives are those of the raw formula.
                const double h = 1e-6;
                CFitVector plus = p;
                CFitVector minus = p;
                plus(j) += h;
                minus(j) -= h;
                const double numeric = (residual(plus, k) - residual(minus, k)) / (2 * h);
                EXPECT_NEAR(jacobian(k + 1, j), numeric, 1e-8) << "point " << k << " parameter " << j;
            }
        }
        // Constraint rows: x0 . a and a . a - 1.
        EXPECT_NEAR(jacobian(7, 1), x0[0], 1e-15);
        EXPECT_NEAR(jacobian(7, 4), a[0], 1e-15);
        EXPECT_NEAR(jacobian(8, 3), 2 * a[2], 1e-15);
        EXPECT_NEAR(residuals(7), 0.0, 1e-15);
    }
}
