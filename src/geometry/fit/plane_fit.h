// Least-squares plane through points: the normal is the direction of least spread about
// the centroid, the right singular vector of the centred points for their smallest
// singular value, found from their 3 x 3 scatter matrix.
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/vec3.h"

#include <span>

struct PlaneFitResult {
    Vec3 normal{};        ///< unit; Z component positive (Y, then X, when Z is 0)
    Vec3 point{};         ///< foot of the perpendicular from the origin to the plane
    Vec3 centroid{};
    double sumSquares = 0.0;  ///< sum of squared distances of the points from the plane
    double lowest = 0.0;      ///< smallest signed distance of a point (along the normal)
    double highest = 0.0;     ///< largest signed distance
    [[nodiscard]] double Flatness() const { return highest - lowest; }
};

/// Any number of points from one; TooFewPoints (result unchanged) for none. Points on one line
/// or repeated give some plane through them.
[[nodiscard]] FitStatus FitPlanePoints(std::span<const Vec3> points, PlaneFitResult& result);
