// Least-squares circle in the coordinate plane of least spread: algebraic start (Kasa),
// then Gauss-Newton on the geometric distances (W. Gander, G. H. Golub, R. Strebel,
// "Least-squares fitting of circles and ellipses", BIT 34, 1994).
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/direction_codes.h"
#include "model/vec3.h"

#include <span>

struct CircleFitResult {
    PlaneCode planeCode = PlaneCode::XY; ///< the plane the circle was fitted in: XY, ZX or YZ
    Vec3 centre;                         ///< in the points' frame, 0 on the plane's normal axis
    double radius = 0.0;
    int passes = 0;                      ///< Gauss-Newton passes
};

/// The plane is the one whose normal axis has the smallest spread of the points about
/// their centroid (ties: Z before Y before X). Needs 3 points or more; a fit that finds
/// no circle in 300 passes (points on a line, a point at the centre) is NotConverged.
/// The result is written only for Fitted.
[[nodiscard]] FitStatus FitCirclePoints(std::span<const Vec3> points, CircleFitResult& result);
