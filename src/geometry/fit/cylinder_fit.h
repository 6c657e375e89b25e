// Least-squares cylinder through measured points: start axis from the circles through the
// first three and the last three points, then the constrained solver on radial distances.
#pragma once
#include "geometry/fit/fit_point.h"

#include <span>

struct CylinderFitResult {
    double diameter = 0.0;     ///< inches
    FitPoint axisPoint{};      ///< the axis point nearest the points' centroid
    FitPoint direction{};      ///< unit; from the first points towards the last
    double length = 0.0;       ///< extent of the points along the axis
    double formError = 0.0;    ///< largest minus smallest distance from the axis
    int passes = 0;            ///< solver passes
};

/// Needs 6 points or more, taken in measuring order: the first three and the last three
/// on two sections. Returns 0, or -1 (result unchanged) for too few points, start
/// sections that give no circle or no axis, or a solve that fails.
[[nodiscard]] int FitCylinderPoints(std::span<const FitPoint> points, CylinderFitResult& result);
