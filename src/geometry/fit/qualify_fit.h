// Circle fit of a stylus qualification: the plane from the normals that triples of the
// first points vote for, a robust centre from circles through consecutive points, and
// the algebraic circle (Kasa) about that centre.
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/vec3.h"

#include <span>

/// Axis (0 X, 1 Y, 2 Z) that the normals of the triples of the first 10 points point
/// along most often; parallel triples do not vote; ties go to the first axis. 2 for fewer
/// than 2 points, 0 for exactly 2.
[[nodiscard]] int DominantNormalAxis(std::span<const Vec3> points);

/// Circle in the coordinate plane normal to axis (0..2): centre with 0 on that axis, and
/// radius. Needs 4 points or more. TooFewPoints, or Degenerate for a singular system or
/// an algebraic radius squared that is not positive, leave the outputs unchanged.
[[nodiscard]] FitStatus FitQualifyCirclePoints(std::span<const Vec3> points, int axis, Vec3& centre,
                                               double& radius);
