// Fits of the measured hits that the probing and qualification code call directly: the
// algebraic sphere and the qualification circle with its plane.
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/direction_codes.h"
#include "model/hit_tp.h"

#include <span>

/// Algebraic sphere of the hits (machine coordinates, inches). Outputs unchanged
/// without 4 hits or when the hits lie on one plane; radius 0 when the algebraic radius
/// squared is not positive.
void FitSphere(std::span<const hit_tp> hits, double centre[3], double& radius);

/// Axis (0 X, 1 Y, 2 Z) the hits' plane is normal to, from the first 10 hits in the
/// current PCS; 2 with fewer than 2 hits.
[[nodiscard]] int DominantHitNormalAxis(std::span<const hit_tp> hits);

/// Qualification circle of the hits: pcs receives `Pcs().Current()` always; with 4 hits or
/// more (any status but TooFewPoints) `plane` receives the plane of the hits (YZ, ZX, XY)
/// and, when a circle is found, the centre (machine coordinates) and radius are written and
/// Fitted returned.
[[nodiscard]] FitStatus FitQualifyHits(std::span<const hit_tp> hits, double centre[3], double& radius, short& pcs,
                                       PlaneCode& plane);
