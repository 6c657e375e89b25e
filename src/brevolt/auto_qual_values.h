// The three auto-qualification parameters the settings library edits, kept in the
// "PROBE SYSTEM" section of the profile that the stylus qualification reads.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct AutoQualValues {
    int hitsPerRing = 4;
    double standoffInches = 0.25;
    bool metric = false; ///< the dialog shows and takes millimetres
};

inline constexpr int kMinHitsPerRing = 3;
inline constexpr int kMaxHitsPerRing = 9;
inline constexpr double kMinStandoffInches = 0.1;

/// The stored values; absent or unreadable entries give their defaults (4, 0.25 in, inch).
[[nodiscard]] AutoQualValues LoadAutoQualValues();
/// Writes "Hits per Ring", "mm tag" and "Standoff" (inches, 4 decimals), in that order;
/// false when the profile could not be written.
[[nodiscard]] bool StoreAutoQualValues(const AutoQualValues& values);

/// The stand-off as the dialog shows it: 4 decimals, in millimetres when metric. The text
/// is the same whatever the user's locale.
[[nodiscard]] std::string FormatStandoff(double inches, bool metric);
/// A typed decimal or whole number; nullopt unless the whole text (blanks around it
/// aside) is one number.
[[nodiscard]] std::optional<double> ParseDecimal(std::string_view text);
[[nodiscard]] std::optional<int> ParseWholeNumber(std::string_view text);

/// Converts a shown stand-off when the metric box changes: to millimetres when it is now
/// ticked, to inches when not.
[[nodiscard]] double ConvertShownStandoff(double shown, bool nowMetric);
