/*
 * Places a circle on the machine axes: the plane picks the axes for the cosine, the sine and the
 * height, and the direction and point functions write through those indices instead of branching
 * on the plane.
 */
#include "machine/paths/circle_plane.h"

#include <cmath>
#include <numbers>

CirclePlaneAxes AxesOf(CirclePlane plane)
{
    switch (plane) {
    case CirclePlane::YZ: return {1, 2, 0};
    case CirclePlane::ZX: return {2, 0, 1};
    case CirclePlane::XY: break;
    }
    return {0, 1, 2};
}

Vec3 RadialDirection(CirclePlane plane, double angleDegrees)
{
    const double a = angleDegrees * std::numbers::pi / 180.0;
    const CirclePlaneAxes axes = AxesOf(plane);
    Vec3 u;
    u[axes.cosine] = std::cos(a);
    u[axes.sine] = std::sin(a);
    return u;
}

Vec3 PointOnCircle(CirclePlane plane, Vec3 centre, double radius, double angleDegrees, double axial)
{
    const CirclePlaneAxes axes = AxesOf(plane);
    Vec3 p = centre + radius * RadialDirection(plane, angleDegrees);
    // Replaces the centre's own axial coordinate, so the height can change while the centre stays
    // the same.
    p[axes.normal] = axial;
    return p;
}

char CirclePlaneCode(CirclePlane plane)
{
    switch (plane) {
    case CirclePlane::YZ: return '6';
    case CirclePlane::ZX: return '4';
    case CirclePlane::XY: break;
    }
    return '2';
}
