// How a fit takes its hits, named: the fitted feature keeps the mode's byte as its creation
// code.
#pragma once

enum class FitMode : char {
    kMeasured = 'M',     ///< probed: the hits are ball centres, compensated by the active tip
    kFitted = 'F',       ///< through the selected features: no tip, no form test
    kAutoMeasured = 'A', ///< measured by the automatic feature commands (Auto-Line, Auto-Circle)
    kScanned = 'S',      ///< a compensated line of scanned hits
    kVectorPoint = 'E',  ///< the plane of vector points
    kConstructed = 'C',  ///< a plane built from typed nominal points
};

/// The creation code a feature fitted in the mode keeps.
[[nodiscard]] constexpr char ToByte(FitMode mode)
{
    return static_cast<char>(mode);
}
