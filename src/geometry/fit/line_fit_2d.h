// Straight line through points in a coordinate plane: regression of one in-plane
// coordinate on the other, taken on the axis of the larger spread about the centroid.
#pragma once
#include "geometry/fit/fit_point.h"

#include <span>

/// No line: fewer than 2 points or plane code 0.
inline constexpr double kNoLine = 999.0;

/// Plane code: '2'/'A' XY, '4'/'C' ZX, '6'/'B' YZ (any other code is taken as XY); '2', '4'
/// and '6' project the points onto the plane through the origin, the letters keep the
/// third coordinate. Two points give the line through them (projected unless the code is
/// '9') and result 0. More points give start and end at the extremes of the axis of larger
/// spread and return the spread along the plane's normal axis before projection. Returns
/// kNoLine, outputs unchanged, when there is no line.
[[nodiscard]] double FitLine2DPoints(std::span<const FitPoint> points, char planeCode, FitPoint& start, FitPoint& end);
