// The non-linear compensation file "Lerror.DAT" in the program's configuration folder:
// per axis (0 X, 1 Y, 2 Z) a count in section "Number of Entries" and the points' nominal
// (read-out) and actual (laser) values, inches, in sections "Nominal Data %d" and
// "Actual Data %d" under keys "value %d". Pure functions on the file's document beside
// thin wrappers on the file; each reads or writes the file once, in linear time.
#pragma once
#include <span>
#include <string>
#include <vector>

class CIniDocument;

/// The file name, without a folder: it lies beside the application profile.
inline constexpr const char* kLinearErrorFile = "Lerror.DAT";

/// Most points an axis holds; a larger count reads as this many.
inline constexpr int kMaxCompPoints = 10000;

/// One calibration point of an axis.
struct SCompPoint {
    double nominal = 0.0; ///< what the machine's read-out shows, inches
    double actual = 0.0;  ///< what the laser measured at the same place, inches

    friend bool operator==(const SCompPoint&, const SCompPoint&) = default;
};

/// An axis as read: its points, or an error naming the entry that was refused.
struct SCompAxisRead {
    std::vector<SCompPoint> points;
    std::string error; ///< empty when the axis was read; points are then empty
};

/// A point value as the file and the editing list show it: 8 decimals.
[[nodiscard]] std::string CompValueText(double value);

/// The points of an axis in file order; none for a missing axis or one outside 0 to 2.
/// Text that is no number reads as 0; a count above maxPoints (kMaxCompPoints but in
/// fuzzing, whose inputs would otherwise each cost a full table) reads as that many.
/// A value that is not finite ("inf", "nan", beyond the double range) refuses the whole
/// axis with an error naming the section and key.
[[nodiscard]] SCompAxisRead ReadCompAxis(const CIniDocument& file, int axis, int maxPoints = kMaxCompPoints);

/// Sets the count and the points of one axis in the order given (values with 8
/// decimals); other axes and keys beyond the count stay as they are. False, and the
/// document unchanged, for an axis outside 0 to 2 or a value that is not finite.
bool WriteCompAxis(CIniDocument& file, int axis, std::span<const SCompPoint> points);

/// ReadCompAxis on the file in the profile folder (absent file: no points); the points
/// only, empty when the axis was refused (the error, when wanted, goes to `error`).
[[nodiscard]] std::vector<SCompPoint> ReadCompAxis(int axis, std::string* error = nullptr);

/// WriteCompAxis on the file, written once through a temporary file, so a failure
/// leaves the old file whole. False when refused or the file could not be written.
bool WriteCompAxis(int axis, std::span<const SCompPoint> points);

/// Empties the X, Y and Z compensation tables of `g_globalData` and refills them from
/// "Lerror.DAT"; an axis with a damaged value is reported and left uncompensated.
void LoadNonLinearCompTables();
