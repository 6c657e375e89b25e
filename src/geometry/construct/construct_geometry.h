// The solid geometry of the constructions: closest points, intersections of lines,
// circles, planes and spheres, and the angle between two directions. Own small code on
// Vec3 (inches, one common frame chosen by the caller), tested against worked answers.
#pragma once
#include "model/vec3.h"

/// A line through two points.
struct ConstructLine {
    Vec3 p0;
    Vec3 p1;
};

/// Distance of p from the infinite line; 0 for a line of zero length.
[[nodiscard]] double PointLineDistance2(Vec3 p, const ConstructLine& line);
/// Foot of p on the infinite line; p0 for a line of zero length.
[[nodiscard]] Vec3 ProjectPointOnLine(Vec3 p, const ConstructLine& line);
/// Where the line meets the plane (point q, normal n): false when the line is shorter than
/// 1e-14, the normal is zero, or the line runs parallel to the plane (|n.d| below 1e-7 of
/// |n||d|), so no far-away point is ever made up.
[[nodiscard]] bool IntersectLinePlane(Vec3& out, const ConstructLine& line, Vec3 q, Vec3 n);
/// The mutually closest points of two lines; false for parallel or degenerate lines.
[[nodiscard]] bool LineLineClosestPoint(Vec3& onFirst, Vec3& onSecond, const ConstructLine& a,
                                        const ConstructLine& b);
/// The line where two planes meet: a point of it and the unit direction na x nb. False for
/// parallel planes (or a zero normal).
[[nodiscard]] bool PlanePlaneLine(Vec3& point, Vec3& direction, Vec3 qa, Vec3 na, Vec3 qb, Vec3 nb);
/// Shifts a (degrees) by 180, wrapped into -180..180, when it lies 175 degrees or more from
/// the reference x; otherwise a unchanged.
[[nodiscard]] double NormalizeAngleNear(double x, double a);
/// Angle between two directions, radians 0..pi; 0 when either is zero.
[[nodiscard]] double AngleBetween(Vec3 a, Vec3 b);
/// The crossings of the line (point p, direction u, need not be unit) with a sphere: the
/// count 0, 1 or 2 and their points; with no crossing first is the foot of the centre.
int IntersectLineSphere(Vec3& first, Vec3& second, Vec3 p, Vec3 u, Vec3 centre, double radius);
/// Two lines are the same line (within 1e-7).
[[nodiscard]] bool LinesCoincide(const ConstructLine& a, const ConstructLine& b);

/// Candidate points of an intersection, numbered 0 to 4, with the picture (140..144) that
/// shows the situation and the gap L between the features' closest points.
struct IntersectCandidates {
    Vec3 point[5];
    bool enabled[5] = {};
    unsigned picture = 0;
    double gap = 0.0;       ///< negative when the features cross
    bool needChoice = false;
    int result = 0;         ///< the candidate taken when no choice is needed
};

/// Two lines. minimumGap: the display resolution in inches, below which the lines meet.
/// False for coinciding or parallel lines.
[[nodiscard]] bool IntersectLines(IntersectCandidates& out, const ConstructLine& a, const ConstructLine& b,
                                  double minimumGap);
/// Two circles in one plane (centres, radii, unit in-plane perpendicular of the plane code
/// given as the plane's normal). False for circles whose centres lie within 1e-7 of each
/// other (coinciding or concentric).
[[nodiscard]] bool IntersectCircles(IntersectCandidates& out, Vec3 ca, double ra, Vec3 cb, double rb, Vec3 normal);
/// A circle and a line in the circle's plane.
[[nodiscard]] bool IntersectLineCircle(IntersectCandidates& out, Vec3 centre, double radius, const ConstructLine& line);
/// A plane and a sphere: the circle's centre and radius; false when they do not meet.
[[nodiscard]] bool IntersectPlaneSphere(Vec3& centre, double& radius, Vec3 q, Vec3 n, Vec3 sphereCentre,
                                        double sphereRadius);
