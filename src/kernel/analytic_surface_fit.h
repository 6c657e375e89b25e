// The analytic surface behind sample points of a face: a cylinder, cone or sphere that a
// file gave as a B-spline (exact rational or approximated). Inches in, inches out.
#pragma once
#include "kernel/brep.h"

#include <span>

/// Within this distance (inches) of every sample a face counts as its analytic form:
/// about the accuracy CAD systems export approximated surfaces with.
inline constexpr double kAnalyticFitTolerance = 1e-4;

/// points and normals have the same count; a normal of length 0 marks a sample where
/// the surface has none (a pole, an apex) and is left out of the axis estimate.
/// Fills out with the cylinder, cone or sphere that every point lies within tolerance
/// of, the closest fit winning when more than one does; the cylinder and cone run from
/// the lowest to the highest sample along their axis, whose direction has its largest
/// component positive. Returns false and leaves out unchanged when none fits, for fewer
/// than 9 samples, or for samples on one plane. Never throws.
[[nodiscard]] bool FitAnalyticSurface(std::span<const IwVector3d> points, std::span<const IwVector3d> normals,
                                      double tolerance, IwCanonicalSurface& out);
