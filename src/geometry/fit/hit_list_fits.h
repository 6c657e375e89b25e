// Fits of measured hits (hit_tp, machine coordinates, inches): the hits to points, the
// numeric fit, the results back in the caller's arrays.
#pragma once
#include "model/direction_codes.h"
#include "model/hit_tp.h"

#include <span>

/// Circle in the PCS plane of least spread of the hits (Pcs().Current()); centre in machine
/// coordinates, `plane` the plane it lies in (XY, ZX, YZ). 1; -1 for 2 hits or fewer; 0
/// when the fit finds no circle. Outputs change only on 1.
[[nodiscard]] int FitCircle(std::span<const hit_tp> hits, double& radius, double centre[3], PlaneCode& plane);
/// Line through the hits in the PCS plane of the code; end points in the
/// PCS. 0.0 for 2 hits, else the hits' spread along the plane's normal axis; 999.0,
/// outputs unchanged, without 2 hits or with code 0.
[[nodiscard]] double FitLine2D(std::span<const hit_tp> hits, double start[3], double end[3], char planeCode);
/// Plane of the hits (machine coordinates): unit normal with Z up, the foot of the
/// perpendicular from the origin, the sum of squared distances and, when asked, the
/// flatness (largest minus smallest distance). Subtype 515 (516) moves the point to the
/// highest (lowest) hit. 0 without 3 hits (4 with option bit 28) unless code is 'E'.
[[nodiscard]] int FitHitPlane(std::span<const hit_tp> hits, double normal[3], double point[3], double& sumSquares,
                              char code, int subtype, double* flatness = nullptr);
/// Cylinder of the hits: 0, or -1 (outputs unchanged) for 5 hits or fewer
/// or a failed fit. Axis point nearest the hits' centroid, unit direction from the first
/// hits towards the last, length along the axis, form error.
[[nodiscard]] int FitCylinder(std::span<const hit_tp> hits, double& diameter, double axisPoint[3], double direction[3],
                              double& length, double& formError);
/// Cone of the hits: 0, or -1 (outputs unchanged) for 6 hits or fewer, a
/// failed fit or no slope. Included angle in radians; the axis points level with the
/// lowest and highest hit along the direction.
[[nodiscard]] int FitCone(std::span<const hit_tp> hits, double& includedAngle, double apex[3], double direction[3],
                          double lowest[3], double highest[3], double& length, double& formError);
