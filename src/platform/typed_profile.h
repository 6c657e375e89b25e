// Typed entries of the application profile: booleans stored as 0 or 1, decimal numbers as
// texts with a chosen number of decimals. The writers say whether the entry was stored, so
// a caller can tell the operator that a setting was lost.
#pragma once
#include <string>
#include <string_view>

/// Writes 1 for true, 0 for false; false when the profile could not be written.
[[nodiscard]] bool WriteProfileBool(std::string_view section, std::string_view entry, bool value);
/// Writes 1 for any non-zero value, else 0; false when the profile could not be written.
[[nodiscard]] bool WriteProfileFlag(std::string_view section, std::string_view entry, int value);
/// Writes the value as text with "%.*lf" and the given decimals, passed on unchecked (0
/// gives no decimal point); false when the profile could not be written.
[[nodiscard]] bool WriteProfileDouble(std::string_view section, std::string_view entry, double value, int decimals);
/// As WriteProfileDouble, the value widened to double first.
[[nodiscard]] bool WriteProfileFloat(std::string_view section, std::string_view entry, float value, int decimals);

/// The default when the entry is absent or holds -1; otherwise true for non-zero.
[[nodiscard]] bool GetProfileBool(std::string_view section, std::string_view entry, bool defaultValue);
/// The default (any value) when the entry is absent or holds -1; otherwise 1 or 0.
[[nodiscard]] int GetProfileFlag(std::string_view section, std::string_view entry, int defaultValue);
/// The default when the entry is absent or empty; otherwise the leading number of the text
/// as strtod reads it, 0.0 when the text starts with no number.
[[nodiscard]] double GetProfileDouble(std::string_view section, std::string_view entry, double defaultValue);
/// As GetProfileDouble, narrowed to float.
[[nodiscard]] float GetProfileFloat(std::string_view section, std::string_view entry, float defaultValue);

/// The operator's message for a write the profile refused, naming the profile file.
[[nodiscard]] std::string ProfileWriteErrorText();
