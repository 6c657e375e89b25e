// Length units of IGES files: the unit flag of the global section and its length in
// inches, so that every unit a file may declare is scaled by its own factor.
#pragma once
#include <string_view>

/// Inches per file unit for the global section's unit flag (1 inch, 2 mm, 3 named by
/// unitName, 4 foot, 5 mile, 6 metre, 7 km, 8 mil, 9 micron, 10 cm, 11 microinch).
/// An unknown flag or name gives 0.
[[nodiscard]] double IgesUnitInches(int unitFlag, std::string_view unitName);

/// True for the flags of metric units (mm, metre, km, micron, cm, or flag 3 naming one).
[[nodiscard]] bool IgesUnitIsMetric(int unitFlag, std::string_view unitName);

/// The unit flag and name of a global section given as its text (the G records' columns
/// 1-72 joined): parameter and record delimiters are taken from the section itself.
/// False when the section is too short or the flag is not a number.
[[nodiscard]] bool ParseIgesGlobalUnits(std::string_view globalText, int& unitFlag, std::string& unitName);
