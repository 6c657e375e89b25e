// The subtypes a feature record carries beside its kind, under the names code asks by. A
// measured feature's subtype is the command that made it; a stylus-change record's says
// what changed. Values are fixed: part programs store them.
#pragma once
#include "model/command_ids.h"

namespace subtype {

inline constexpr int kInnerRadiusPoint = cmd::kInnerRadiusPoint;     ///< "IR Point"
inline constexpr int kOuterRadiusPoint = cmd::kOuterRadiusPoint;     ///< "OR Point"
inline constexpr int kUpperBoundaryPlane = cmd::kUpperBoundaryPlane; ///< "Upper Boundary Plane"
inline constexpr int kLowerBoundaryPlane = cmd::kLowerBoundaryPlane; ///< "Lower Boundary Plane"
inline constexpr int kConvertToPlane = cmd::kConvertToPlane;         ///< "Convert to Plane"
inline constexpr int kScannedPolyline = cmd::kLineScanning;          ///< a line holding a scanned point cloud

/// An "IR Point" or "OR Point": a point reported as a radius from its circle's centre.
inline constexpr bool IsRadialPoint(int value)
{
    return value == kInnerRadiusPoint || value == kOuterRadiusPoint;
}

// Stylus-change records.
inline constexpr int kStylusesCleared = 1120;   ///< "All Styli cleared"
inline constexpr int kTipChange = 1121;         ///< a tip activated; a run picks the tip up again
inline constexpr int kStylusesReset = 1410;     ///< the styli put back to their previous values
inline constexpr int kDefaultStylusList = 1455; ///< the default list of styli added to a program (number 0)

} // namespace subtype
