// The DCC path of a circle or arc for the graphical circle editor: probe points spread
// over the sweep, approached from a travel circle inside (bores) or outside (bosses),
// with interim points on the travel circle where a straight move between two outside
// stand-off points would cut too close to the part. Inches and degrees, one frame.
#pragma once
#include "machine/paths/circle_plane.h"
#include "machine/paths/path_point.h"

enum class CirclePathRefusal {
    None,
    TooFewHits,     ///< fewer than 3 hits (string 1502)
    TooSmall,       ///< radius 1e-7 or less (string 2122)
    AnglesTooClose, ///< angular step 1e-7 degrees or less (string 2123)
};

struct CirclePathInput {
    Vec3 centre;             ///< the axial coordinate of the centre is the path's height
    double radius = 0.0;     ///< nominal radius of the circle
    double startAngle = 0.0; ///< degrees; a negative angle counts from 360
    double stopAngle = 360.0;
    bool counterClockwise = true;
    bool inside = true;
    int hits = 3;
    CirclePlane plane = CirclePlane::XY;
    double tipRadius = 0.0;
    double standOff = 0.2;
    double overTravel = 0.1;
};

struct CirclePath {
    CirclePathRefusal refusal = CirclePathRefusal::None;
    PathPoints points;
    double travelRadius = 0.0;
    double step = 0.0;       ///< signed angular step between probe points, degrees
    int interimPerStep = 0;  ///< interim points between two neighbouring stand-off points
};

/// The angular step: counter-clockwise the stop is taken past the start (360 added when
/// below it); clockwise the stop is taken before it (360 taken off when above it).
[[nodiscard]] double CircleAngularStep(double start, double stop, bool counterClockwise, int hits);

/// The number of interim points per step on an outside travel circle of radius `travel`
/// whose chords' midpoints must keep `limit` from the centre; 0 when none are needed.
[[nodiscard]] int CircleInterimPoints(double travel, double limit, double step);

[[nodiscard]] CirclePath BuildCirclePath(const CirclePathInput& input);
