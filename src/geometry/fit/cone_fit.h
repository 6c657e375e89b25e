// Least-squares cone through measured points: start axis from the circles through the
// first three and the last three points, then the constrained solver on radial distances.
#pragma once
#include "geometry/fit/fit_point.h"

#include <span>

struct ConeFitResult {
    double includedAngle = 0.0; ///< radians, twice the half angle
    FitPoint apex{};
    FitPoint direction{};       ///< unit axis direction
    FitPoint lowest{};          ///< axis point level with the point lowest along the direction
    FitPoint highest{};         ///< axis point level with the point highest along it
    double length = 0.0;        ///< extent of the points along the axis
    double formError = 0.0;     ///< largest minus smallest deviation from the surface
    int passes = 0;             ///< solver passes
};

/// Needs 7 points or more, taken in measuring order: the first three and the last three
/// on two sections. Returns 0, or -1 (result unchanged) for too few points, start
/// sections that give no circle or no axis, a failed solve, or a fitted slope below 1e-10
/// in size (a cylinder has no apex).
[[nodiscard]] int FitConePoints(std::span<const FitPoint> points, ConeFitResult& result);
