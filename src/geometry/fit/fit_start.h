// Helpers shared by the cylinder and cone fits: the circle through three points that gives
// their start axes.
#pragma once
#include "geometry/fit/fit_status.h"
#include "model/vec3.h"

struct FitPoints;

/// Circle through three 3-D points (inches): centre and radius. False, with the outputs
/// unchanged, when the points are collinear or two of them coincide.
[[nodiscard]] bool CircleThrough3Points(Vec3 p1, Vec3 p2, Vec3 p3, Vec3& centre, double& radius);

/// The two sections a cylinder or cone fit starts from: the circles through the first
/// three and through the last three points, in measuring order.
struct StartSections {
    Vec3 centre1;
    double radius1 = 0.0;
    Vec3 centre2;
    double radius2 = 0.0;
    Vec3 axis;               ///< unit, from centre1 towards centre2
    double separation = 0.0; ///< distance of the two centres
};

/// Sections of the points (N >= 3). Degenerate, sections unchanged, when a triple gives no
/// circle or the two centres coincide.
[[nodiscard]] FitStatus FindStartSections(const FitPoints& points, StartSections& sections);
