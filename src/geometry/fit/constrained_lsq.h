// Non-linear least squares under equality constraints for the cylinder and cone fits:
// Gauss-Newton steps on the bordered normal equations, with projected steepest descent
// after a step that made the fit worse (after the constrained Gauss-Newton method in
// Å. Björck, "Numerical Methods for Least Squares Problems", SIAM 1996, section 9.2).
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/vec3.h"

#include <cstddef>
#include <span>

class CFitMatrix;
class CFitVector;

/// Model codes: the feature kinds the solver knows.
inline constexpr short kFitModelCylinder = 16;
inline constexpr short kFitModelCone = 32;

/// The points a fit hands the solver, read where they lie: point k is (points[k] - centre)
/// - shift, in that order, the centre being the points' centroid and the shift a further move
/// of the origin (the cone's start apex).
struct FitPoints {
    std::span<const Vec3> points;
    Vec3 centre{};
    Vec3 shift{};

    [[nodiscard]] Vec3 operator[](std::size_t k) const { return (points[k] - centre) - shift; }
    [[nodiscard]] int Count() const { return static_cast<int>(points.size()); }
};

/// Residuals (N point residuals, then the m = 2 constraint values) and their Jacobian
/// ((N + 2) x n, base 1) at the parameters, which are first normalised in place (unit axis
/// direction, axis point moved to the foot of the perpendicular from the origin).
/// Cylinder (n = 7): direction a, axis point x0, radius R; residual = distance from axis - R.
/// Cone (n = 8): a, x0, radius R0 at x0, slope k; residual = distance - R0 - k t, t the axial
/// coordinate from x0. Points are N x 3, base 1, already centred. Another model is a logged
/// programming error that leaves the outputs unchanged.
void FitResidualsJacobian(short model, const CFitMatrix& points, CFitVector& parameters, CFitVector& residuals,
                          CFitMatrix& jacobian);

/// Minimises the sum of squared point residuals of the model subject to x0 . a = 0 and
/// a . a = 1, starting from parameters (size n, base 1), which receive the solution (also
/// on failure: the last values tried). Fitted on convergence (relative step below 1e-6)
/// with covariance (n x n, base 1) written; TooFewPoints with fewer points than n - m + 1;
/// Degenerate for a bordered system singular to working precision or a point on the axis;
/// NotConverged when the fit gives up or does not converge in 10001 passes. passes, when
/// given, receives the passes run.
[[nodiscard]] FitStatus SolveConstrainedLsq(short model, const CFitMatrix& points, CFitVector& parameters,
                                            CFitMatrix& covariance, int n, int m, int* passes = nullptr);
/// The same on points read where they lie (no N x 3 copy).
[[nodiscard]] FitStatus SolveConstrainedLsq(short model, const FitPoints& points, CFitVector& parameters,
                                            CFitMatrix& covariance, int n, int m, int* passes = nullptr);
