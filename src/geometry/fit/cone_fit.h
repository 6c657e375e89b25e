// Least-squares cone through measured points: start axis from the circles through the
// first three and the last three points, then Gauss-Newton on the radial distances in the
// frame of the current axis (axis_surface_fit.h).
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/vec3.h"

#include <span>

struct ConeFitResult {
    double includedAngle = 0.0; ///< radians, twice the half angle
    Vec3 apex{};
    Vec3 direction{};       ///< unit axis direction
    Vec3 lowest{};          ///< axis point level with the point lowest along the direction
    Vec3 highest{};         ///< axis point level with the point highest along it
    double length = 0.0;        ///< extent of the points along the axis
    double formError = 0.0;     ///< largest minus smallest deviation from the surface
    int passes = 0;             ///< solver passes
};

/// Needs 7 points or more, taken in measuring order: the first three and the last three
/// on two sections. The result is written only for Fitted: TooFewPoints, Degenerate
/// (start sections that give no circle or no axis, a singular solve, a fitted slope below
/// 1e-10 in size: a cylinder has no apex) or NotConverged.
[[nodiscard]] FitStatus FitConePoints(std::span<const Vec3> points, ConeFitResult& result);
