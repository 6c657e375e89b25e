// The non-linear compensation file "Lerror.DAT" in the program's configuration folder:
// per axis (0 X, 1 Y, 2 Z) a count in section "Number of Entries" and the points' nominal
// (read-out) and actual (laser) values, inches, in sections "Nominal Data %d" and
// "Actual Data %d" under keys "value %d".
#pragma once
#include <span>
#include <string>
#include <vector>

/// The file name, without a folder: it lies beside the application profile.
inline constexpr const char* kLinearErrorFile = "Lerror.DAT";

/// One calibration point of an axis.
struct SCompPoint {
    double nominal = 0.0; ///< what the machine's read-out shows, inches
    double actual = 0.0;  ///< what the laser measured at the same place, inches

    friend bool operator==(const SCompPoint&, const SCompPoint&) = default;
};

/// A point value as the file and the editing list show it: 8 decimals.
[[nodiscard]] std::string CompValueText(double value);

/// The points of an axis in file order; none for a missing file or axis, or an axis
/// outside 0 to 2. Text that is no number reads as 0; a count above 10000 reads as 10000.
[[nodiscard]] std::vector<SCompPoint> ReadCompAxis(int axis);

/// Writes the count and the points of one axis in the order given (values with 8
/// decimals); the other axes' sections stay as they are. One write through a temporary
/// file, so a failure leaves the old file whole. False when the axis is outside 0 to 2
/// or the file could not be written.
bool WriteCompAxis(int axis, std::span<const SCompPoint> points);
