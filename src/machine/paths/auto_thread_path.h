// The Auto-Thread path: a helix of probe points inside a threaded bore, one row of hits
// per thread turn, descending by one pitch per turn. Inches and degrees, one frame for
// every input and output.
#pragma once
#include "machine/paths/circle_plane.h"
#include "machine/paths/path_point.h"

/// Why a description gives no path.
enum class ThreadPathRefusal {
    None,
    TooSmall,       ///< thread radius 1e-7 or less (string 2122)
    AnglesTooClose, ///< angular step 1e-7 degrees or less (string 2123)
    TooFewHits,     ///< fewer than 2 hits per thread: no step between hits
};

struct ThreadPathInput {
    Vec3 centre;              ///< on the thread's axis, at the first turn's height
    double radius = 0.0;      ///< thread radius
    double startAngle = 0.0;  ///< degrees; a negative angle counts from 360
    double stopAngle = 360.0;
    bool counterClockwise = true;
    int hitsPerThread = 5;
    int threads = 2;          ///< 0 probes the first point only
    double pitch = 0.0;       ///< axial advance per turn
    CirclePlane plane = CirclePlane::XY;
    double tipRadius = 0.0;
    double standOff = 0.2;
    double overTravel = 0.1;
};

struct ThreadPath {
    ThreadPathRefusal refusal = ThreadPathRefusal::None;
    PathPoints points;
};

/// Travel radius R - tip - stand-off (0.0001 when that is negative); probe points
/// stand-off + overtravel further out, beyond the wall. 1 + threads x (hits - 1) probe
/// points: the first framed by stand-off points before and after, each other one after a
/// stand-off point, and a stand-off point at the end.
[[nodiscard]] ThreadPath BuildThreadPath(const ThreadPathInput& input);
