// Algebraic least-squares sphere: the coefficients of x^2 + y^2 + z^2 + D x + E y + F z + G
// = 0 that minimise the sum of the squared left-hand sides over the points (Kasa's fit),
// with the sums taken about the centroid.
#pragma once
#include "geometry/fit/fit_point.h"

#include <span>

/// Needs 4 points or more not on one plane or circle. Returns false, with the outputs
/// unchanged, for fewer points or a singular system. A sphere whose algebraic radius
/// squared is not positive comes back with radius 0.
[[nodiscard]] bool FitSpherePoints(std::span<const FitPoint> points, FitPoint& centre, double& radius);
