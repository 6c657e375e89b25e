// Bit numbers of the report's flag words: a feature's characteristic words (SPCflags,
// PEflags, Offflags) and the report filter `g_reportFilter`. Reads and writes name the bit,
// never its number.
#pragma once

/// Bits of a feature's characteristic words (SPCflags, PEflags, Offflags): one per
/// characteristic line; bit 10 is not a characteristic.
namespace charbit {
inline constexpr int kX = 0;
inline constexpr int kY = 1;
inline constexpr int kZ = 2;
inline constexpr int kSize = 3;              ///< diameter, radius or width
inline constexpr int kIncludedAngle = 4;
inline constexpr int kAngleXy = 5;           ///< or the polar angle in XY of a point or sphere
inline constexpr int kAngleYz = 6;
inline constexpr int kAngleZx = 7;
inline constexpr int kPolarRadius = 8;
inline constexpr int kPolarAngle = 9;
inline constexpr int kForm = 11;             ///< the geometric-tolerance value
inline constexpr int kTruePosition = 12;
inline constexpr int kTruePositionAngle = 13;
} // namespace charbit

/// Bits of the print-exception word (PEflags) where it goes its own way: bit 12 is the text
/// row, which the SPC word does not have.
namespace printbit {
inline constexpr int kStepLine = charbit::kX; ///< a one-line step (text, pivot) printed as an exception
inline constexpr int kText = 12;             ///< the text row; a comment or note step printed as an exception
} // namespace printbit

/// Bits of the report filter `g_reportFilter`: the feature classes the results list and
/// the graphic window show.
namespace filterbit {
/// A feature class of the filter by its name; a bare number does not convert to it.
enum Bit : int {
    kPoints = 0,            ///< points and the slot, web and four-point features
    kLines = 1,             ///< lines neither fitted nor polylines
    kCircles = 2,
    kPlanes = 3,
    kCylinders = 4,
    kSpheres = 5,
    kCones = 6,
    kFitFeatures = 7,       ///< features fitted through other features, beside their class
    kDistances = 8,
    kAngles = 9,
    kBisects = 10,
    kIntersects = 11,
    kPolyLines = 12,
    kOtherActions = 13,     ///< program steps other than coordinate-system and probe steps
    kCoordinateSystems = 14, ///< coordinate-system steps and the probe step
    kProbes = 15,           ///< stylus changes
};
} // namespace filterbit
