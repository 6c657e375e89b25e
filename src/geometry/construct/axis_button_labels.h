// Captions and enable states of the three axis buttons of the pierce-axis dialog: the
// axis pierce points of a new line or plane, or why an axis has none.
#pragma once
#include <string>

struct AxisButtonLabels {
    std::string captions[3]; ///< X, Y, Z buttons: "&X", "&Y", "&Z" and what follows
    bool enabled[3] = {true, true, true};
};

/// For a line in the working plane of planeCode ('2'/'A' XY, '6'/'B' YZ, '4'/'C' ZX, others
/// all three axes): the axis normal to the plane reads " = n/a" and is disabled; with
/// showValues each other axis reads " = " and "( Parallel )" when its parallel flag is
/// non-zero, else the pierce-point coordinate in display units at the display precision.
[[nodiscard]] AxisButtonLabels LabelLineAxisButtons(const double piercePoint[3], const double parallelFlags[3],
                                                    bool showValues, char planeCode);

/// For a plane: each button enabled when its limit flag is 0; with showValues each reads
/// " = " and "EXCEEDS LIMIT" (flag set) or the intercept in display units.
[[nodiscard]] AxisButtonLabels LabelPlaneAxisButtons(const double intercepts[3], const double limitFlags[3],
                                                     bool showValues);
