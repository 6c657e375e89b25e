// The texts of the two read-outs of the probe position: the on-screen DRO (X, Y, Z or
// radius and angle) and the large read-out bar (X, Y, Z and the table angle). Pure
// functions of the position, the zero points and the program's format word.
#pragma once
#include <cstdint>
#include <string>

/// At most this many characters in a value text.
inline constexpr std::size_t kReadoutValueWidth = 11;

/// A length with the decimals, with fewer decimals when the text would be wider than
/// kReadoutValueWidth, and "#" characters when even none fit.
[[nodiscard]] std::string FormatReadoutValue(double value, int decimals);

/// What the on-screen DRO shows.
struct SDroTexts {
    std::string mode;       ///< "IN/Cart", "MM/Polar/ZX", ...
    std::string labels[3];  ///< "X :", "Y :", "Z :" or "R :", "A :", ""
    std::string values[3];
};

/// The on-screen DRO for the probe at `machine` (inches, machine coordinates): in the
/// current PCS, or in machine coordinates with `useMcs` or PCS 0, less the zero points;
/// millimetres with the metric bit of `format`; polar with its polar bit, in the plane of
/// the graphic view code (2 ZX, 6 YZ, else XY), the angle in degrees (DMS with bit 11,
/// else with angleDecimals).
[[nodiscard]] SDroTexts BuildDroTexts(const double machine[3], short currentPcs, bool useMcs, const double zero[3],
                                      int decimals, std::uint32_t format, int viewCode, int angleDecimals);

/// The new zero point of an axis of the on-screen DRO: 0 when one is set, else the
/// probe's coordinate on that axis in the current PCS.
[[nodiscard]] double ToggleDroZero(double zero, int axis, const double machine[3], short currentPcs);

/// What the large read-out bar shows.
struct SFullDroTexts {
    std::string values[3];  ///< X, Y, Z
    std::string angleText;
    double angle = 0.0;     ///< degrees in [0, 360]
};

/// The bar's texts: position less the zero points, scaled to millimetres with the metric
/// bit unless `inDisplayUnits`; the table angle less its zero brought into [0, 360].
[[nodiscard]] SFullDroTexts BuildFullDroTexts(const double position[3], const double zero[3], double angle,
                                              double zeroAngle, bool inDisplayUnits, int decimals,
                                              int angleDecimals, std::uint32_t format);
