// Profile values the probes area reads and writes as numbers kept in text.
#pragma once
#include <string_view>

/// The entry's number; the default when absent, empty or not a number.
[[nodiscard]] double ProbesProfileDouble(std::string_view section, std::string_view entry, double defaultValue);
/// Writes the value with that many decimals; false when it could not be stored.
[[nodiscard]] bool WriteProbesProfileDouble(std::string_view section, std::string_view entry, double value, int decimals);
