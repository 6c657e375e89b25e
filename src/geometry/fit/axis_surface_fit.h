// Least squares for the cylinder and cone: Levenberg-Marquardt in the frame of the current
// axis (D. W. Marquardt, "An Algorithm for Least-Squares Estimation of Nonlinear Parameters",
// SIAM J. Appl. Math. 11, 1963; the damping update of K. Madsen, H. B. Nielsen, O. Tingleff,
// "Methods for Non-Linear Least Squares Problems", DTU, 2004). In that frame the axis is the
// z axis, and a point's distance from it and the row of its derivatives (a shift of the axis
// where it crosses z = 0, a tilt of it, the radius and the cone's slope) come from the
// point's frame coordinates in a few products: five unknowns for the cylinder and six for the
// cone, with no constraints to carry (the constrained solver of constrained_lsq.h carries
// seven and eight under two). Where the sum of squares no longer resolves a step's gain, the
// step is judged by the natural monotonicity test (P. Deuflhard, "Newton Methods for
// Nonlinear Problems", Springer, 2004).
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/vec3.h"

#include <span>

/// A cylinder or cone about an axis: the radius at the axis point, changing by the slope
/// per unit along the axis (0: a cylinder).
struct AxisSurface {
    Vec3 point;         ///< on the axis
    Vec3 axis;          ///< unit
    double radius = 0.0;
    double slope = 0.0;
};

/// Minimises the sum over the points of (distance from the axis - radius - slope t)^2, t the
/// axial coordinate from the axis point, from the start surface, which receives the solution
/// (also on failure: the last values tried). The slope is free with cone, else held at 0; the
/// axis keeps its sense. extent is the points' reach along the axis, or an estimate of it:
/// it turns a tilt into a movement of the surface. Fitted when a step moves the surface, or
/// leaves it to move (the next step, from the shrinking of the last two), by less than 1e-12
/// of the coordinates' size (those of the axis point, the extent and the radius), below
/// which they carry no digits. A step is taken only when it lowers the sum of squares (or,
/// where the sum cannot resolve the fall, when the Gauss-Newton step left after it is
/// shorter); the damping rises at each step refused and falls at each taken, starting from
/// Gauss-Newton's undamped step, so narrow arcs with much noise still reach the least-squares
/// answer. Fitted also when the damped step falls below those digits. Degenerate for
/// normal equations singular to working precision or a point on the axis; NotConverged when
/// the fit does not settle in 1000 passes. passes receives the passes over the points run;
/// from 16384 points on, the fit of 1024 of them spread over the rest starts it (its passes,
/// over the sample, not counted).
[[nodiscard]] FitStatus SolveAxisSurface(std::span<const Vec3> points, bool cone, double extent,
                                         AxisSurface& surface, int& passes);
