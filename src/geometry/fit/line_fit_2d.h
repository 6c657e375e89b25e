// Straight line through points in a coordinate plane: regression of one in-plane
// coordinate on the other, taken on the axis of the larger spread about the centroid.
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/vec3.h"

#include <span>

/// What the frame's line fit of the hit list answers when there is no line.
inline constexpr double kNoLine = 999.0;

/// Plane code: '2'/'A' XY, '4'/'C' ZX, '6'/'B' YZ (any other code is taken as XY); '2', '4'
/// and '6' project the points onto the plane through the origin, the letters keep the
/// third coordinate. Two points give the line through them (projected unless the code is
/// '9') and spread 0. More points give start and end at the extremes of the axis of larger
/// spread, and spread receives the spread along the plane's normal axis before projection.
/// TooFewPoints (under 2) or Degenerate (plane code 0) leave the outputs unchanged.
[[nodiscard]] FitStatus FitLine2DPoints(std::span<const Vec3> points, char planeCode, Vec3& start, Vec3& end,
                                        double& spread);
