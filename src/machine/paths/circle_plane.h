// The working plane of a generated circle or helix: which machine axes carry the cosine,
// the sine and the axis of the circle.
#pragma once
#include "model/vec3.h"

/// Radio order of the plane choices: 0 XY, 1 YZ, 2 ZX.
enum class CirclePlane { XY = 0, YZ = 1, ZX = 2 };

struct CirclePlaneAxes {
    int cosine; ///< axis index (0 X, 1 Y, 2 Z) of the cosine
    int sine;
    int normal;
};

/// XY: X, Y, axis Z; YZ: Y, Z, axis X; ZX: Z, X, axis Y.
[[nodiscard]] CirclePlaneAxes AxesOf(CirclePlane plane);

/// The point at `angleDegrees` and `radius` about `centre` in the plane, with the axial
/// coordinate `axial`.
[[nodiscard]] Vec3 PointOnCircle(CirclePlane plane, Vec3 centre, double radius, double angleDegrees, double axial);

/// The unit vector from the axis towards `angleDegrees`.
[[nodiscard]] Vec3 RadialDirection(CirclePlane plane, double angleDegrees);

/// Plane code of a circle in the plane: '2' XY, '6' YZ, '4' ZX.
[[nodiscard]] char CirclePlaneCode(CirclePlane plane);
