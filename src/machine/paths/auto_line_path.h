// The Auto-Line path: an even row of probe points along a line between two end points,
// each framed by stand-off points that lie off the line against the probing direction.
// Inches, one frame for every input and output.
#pragma once
#include "machine/paths/path_point.h"

/// Why a description gives no path.
enum class AutoLineRefusal {
    None,
    TooFewHits,       ///< fewer than 2 hits
    StandOffTooSmall, ///< stand-off below 0.005 inch
    Incomplete,       ///< no probing direction, or one parallel to the line (no stand-off)
    NoLength,         ///< the end points coincide
};

struct AutoLineInput {
    Vec3 start;
    Vec3 end;
    int hits = 2;
    Vec3 approach;          ///< unit probing direction
    double tipRadius = 0.0;
    double standOff = 0.0;  ///< clearance beyond the tip radius
};

struct AutoLinePath {
    AutoLineRefusal refusal = AutoLineRefusal::None;
    PathPoints points;      ///< stand-off, measured, stand-off for each hit
};

/// Smallest stand-off a path accepts, inches (0.127 mm).
inline constexpr double kMinimumAutoLineStandOff = 0.005;

/// Hit i at start + i (end - start) / (hits - 1); its stand-off points lie (tip radius +
/// stand-off) back against the part of the approach perpendicular to the line. Refuses a
/// probing direction within 1e-6 radians of the line, which would leave no stand-off.
[[nodiscard]] AutoLinePath BuildAutoLinePath(const AutoLineInput& input);
