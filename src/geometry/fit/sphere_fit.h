// Algebraic least-squares sphere: the coefficients of x^2 + y^2 + z^2 + D x + E y + F z + G
// = 0 that minimise the sum of the squared left-hand sides over the points (Kasa's fit),
// with the sums taken about the centroid.
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/vec3.h"

#include <span>

/// Needs 4 points or more not on one plane or circle. TooFewPoints or Degenerate (a
/// singular system) leave the outputs unchanged. A sphere whose algebraic radius squared
/// is not positive comes back with radius 0.
[[nodiscard]] FitStatus FitSpherePoints(std::span<const Vec3> points, Vec3& centre, double& radius);
