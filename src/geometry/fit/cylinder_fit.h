// Least-squares cylinder through measured points: start axis from the circles through the
// first three and the last three points, then Gauss-Newton on the radial distances in the
// frame of the current axis (axis_surface_fit.h).
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/vec3.h"

#include <span>

struct CylinderFitResult {
    double diameter = 0.0;     ///< inches
    Vec3 axisPoint{};      ///< the axis point nearest the points' centroid
    Vec3 direction{};      ///< unit; from the first points towards the last
    double length = 0.0;       ///< extent of the points along the axis
    double formError = 0.0;    ///< largest minus smallest distance from the axis
    int passes = 0;            ///< solver passes
};

/// Needs 6 points or more, taken in measuring order: the first three and the last three
/// on two sections. The result is written only for Fitted: TooFewPoints, Degenerate
/// (start sections that give no circle or no axis, a singular solve) or NotConverged.
[[nodiscard]] FitStatus FitCylinderPoints(std::span<const Vec3> points, CylinderFitResult& result);
