// Zone widths of the geometric characteristics: straightness, flatness, circularity,
// cylindricity, angularity, perpendicularity, parallelism and concentricity, from a
// feature's hits or its fitted geometry. Each pass is one sweep over the hits (minimum
// and maximum of a signed distance to the reference), so large hit sets cost O(n).
#pragma once
#include "model/vec3.h"

#include <span>

class ent_tp;

namespace gdt {
/// Returned by every evaluation when the feature cannot be evaluated.
inline constexpr double kNoResult = -1.0;
/// The command codes of perpendicularity and parallelism (not their step sub-ids).
inline constexpr int kPerpendicularityCommand = 10640;
inline constexpr int kParallelismCommand = 10639;
/// A line orientation whose reference direction vanishes.
inline constexpr double kDegenerateZone = 10000.0;
/// Fewer hits than this suggest the notice "A minimum of 16 Points ...".
inline constexpr int kHitNoticeThreshold = 16;

// PCS reference codes and angle plane codes.
inline constexpr int kRefXAxis = 1, kRefYAxis = 2, kRefZAxis = 4;
inline constexpr int kRefXY = 8, kRefYZ = 16, kRefZX = 32, kRefOrigin = 128;
} // namespace gdt

/// Straightness of points (machine coordinates) about the line first-second, compared in
/// PCS pcs with the axis of the plane code dropped ('2'/'A' Z, '4'/'C' Y, '6'/'B' X, any
/// other X). Signed distances, so hits on both sides add up. Empty or first = second: -1;
/// two points: 0.
[[nodiscard]] double ComputeStraightness(std::span<const Vec3> points, Vec3 first, Vec3 second, short pcs,
                                         char planeCode);
/// Straightness of a line feature's own hits about its geometry; only '2', '4', '6' pick
/// the dropped axis (others drop X). No hits or a line of no length: -1.
[[nodiscard]] double ComputeFeatureStraightness(const ent_tp& line);
/// Spread of the signed hit distances from the plane (machine coordinates); the smallest
/// and largest distance go to minimum and maximum. No hits or a zero normal: -1 (outputs
/// untouched).
[[nodiscard]] double ComputeFlatness(const ent_tp& plane, double& minimum, double& maximum);
/// Largest minus smallest hit distance from the centre: circles and thread locations in
/// their projection plane, spheres in 3-D. No hits or another kind: -1.
[[nodiscard]] double ComputeCircularity(const ent_tp& feature);
/// Spread of the radial hit distances from the cylinder's axis. No hits or an axis of no
/// length: -1.
[[nodiscard]] double ComputeCylindricity(const ent_tp& cylinder);

/// Nominal line direction (machine coordinates) from a PCS axis (1, 2, 4), an angle plane
/// (8, 16, 32) and an angle in degrees; false for another angle plane.
[[nodiscard]] bool LineReferenceDirection(Vec3& direction, int axisCode, int anglePlane, double angle, short pcs);
/// Angularity of a 2-D line (plane code '2', '4' or '6') against the nominal direction;
/// scaled to length when length > 0. Signed distances as LineOrientationZone has them.
[[nodiscard]] double ComputeLineAngularity(const ent_tp& line, int axisCode, int anglePlane, double angle,
                                           double length);
/// Nominal plane normal (machine coordinates) from a PCS plane (8, 16, 32), an angle mask
/// and two angles (degrees); false for another PCS plane. Mask 0 gives the zero vector.
[[nodiscard]] bool PlaneReferenceNormal(Vec3& normal, int pcsPlane, int angleMask, double first, double second,
                                        short pcs);
/// Angularity of a plane's hits against the nominal normal; scaled to length x width
/// over the hits' extent when both are given.
[[nodiscard]] double ComputePlaneAngularity(const ent_tp& plane, int pcsPlane, int angleMask, double first,
                                            double second, double length, double width);
/// Angularity of a cylinder's or cone's axis against the nominal axis direction (the
/// caller passes each entered angle minus 90). An axis of no length: -1.
[[nodiscard]] double ComputeAxisAngularity(const ent_tp& feature, int pcsPlane, int angleMask, double first,
                                           double second, double length);

/// Perpendicularity (10640) or parallelism (10639) of a line against a datum line, plane,
/// cylinder or cone in the same PCS.
[[nodiscard]] double LineOrientationZone(int step, const ent_tp& line, const ent_tp& datum, double length);
[[nodiscard]] double PlaneOrientationZone(int step, const ent_tp& plane, const ent_tp& datum);
[[nodiscard]] double AxisOrientationZone(int step, const ent_tp& feature, const ent_tp& datum, double length);
/// By the feature's kind: line, plane, cylinder or cone; -1 without feature or datum.
[[nodiscard]] double ComputePerpendicularity(const ent_tp* feature, const ent_tp* datum, double length);
[[nodiscard]] double ComputeParallelism(const ent_tp* feature, const ent_tp* datum, double length);

/// Twice the distance of the feature's location from the datum's (or from the feature's
/// PCS origin without a datum), both taken into the feature's PCS and projected by its
/// plane code. -1 for kinds without a location or a PCS outside the table.
[[nodiscard]] double ComputeConcentricity(const ent_tp* feature, const ent_tp* datum);
