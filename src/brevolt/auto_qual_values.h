// The three auto-qualification parameters the settings library edits, kept in the
// "PROBE SYSTEM" section of the profile that the stylus qualification reads.
#pragma once
#include "platform/auto_qual_profile.h"

#include <optional>
#include <string>
#include <string_view>

struct AutoQualValues {
    int hitsPerRing = autoqual::kDefaultHitsPerRing;
    double standoffInches = autoqual::kDefaultStandoffInches;
    bool metric = false; ///< the dialog shows and takes millimetres
};

/// What the profile holds, each value out of its range replaced by its default.
struct LoadedAutoQualValues {
    AutoQualValues values;
    std::string refused; ///< the stored values out of range, named (autoqual::OutOfRangeText); empty when none
};

/// The stored values; absent or unreadable entries give their defaults (4, 0.25 in, inch),
/// and so do values out of range, which `refused` names.
[[nodiscard]] LoadedAutoQualValues LoadAutoQualValues();
/// Writes "Hits per Ring", "mm tag" and "Standoff" (inches, 4 decimals), in that order;
/// false when the profile could not be written.
[[nodiscard]] bool StoreAutoQualValues(const AutoQualValues& values);

/// The stand-off as the dialog shows it: 4 decimals, in millimetres when metric. The text
/// is the same whatever the user's locale; a value that is not finite gives an empty text.
[[nodiscard]] std::string FormatStandoff(double inches, bool metric);
/// A typed decimal or whole number; nullopt unless the whole text (blanks around it
/// aside) is one number.
[[nodiscard]] std::optional<double> ParseDecimal(std::string_view text);
[[nodiscard]] std::optional<int> ParseWholeNumber(std::string_view text);

/// Converts a shown stand-off when the metric box changes: to millimetres when it is now
/// ticked, to inches when not.
[[nodiscard]] double ConvertShownStandoff(double shown, bool nowMetric);
