// The auto-qualification entries of the profile ("PROBE SYSTEM"): the settings library
// writes them and the stylus qualification reads them, so their names and accepted ranges
// live here, below both. Header only: the settings library takes no platform code of its own.
#pragma once
#include <cmath>
#include <cstdio>
#include <string>

namespace autoqual {

inline constexpr char kSection[] = "PROBE SYSTEM";
inline constexpr char kHitsPerRingKey[] = "Hits per Ring";
inline constexpr char kStandoffKey[] = "Standoff";
inline constexpr char kMetricKey[] = "mm tag";

inline constexpr int kMinHitsPerRing = 3;
inline constexpr int kMaxHitsPerRing = 9;
inline constexpr int kDefaultHitsPerRing = 4;
/// Inches. Below the minimum the probe starts its touch too close to the sphere; above the
/// maximum every approach travels further out than a reference sphere on its stem allows.
inline constexpr double kMinStandoffInches = 0.1;
inline constexpr double kMaxStandoffInches = 2.0;
inline constexpr double kDefaultStandoffInches = 0.25;

[[nodiscard]] inline bool HitsPerRingAccepted(long long hits)
{
    return hits >= kMinHitsPerRing && hits <= kMaxHitsPerRing;
}
/// False for a value that is not finite.
[[nodiscard]] inline bool StandoffAccepted(double inches)
{
    return std::isfinite(inches) && inches >= kMinStandoffInches && inches <= kMaxStandoffInches;
}

/// One sentence per stored value out of its range, naming the entry, the value as stored
/// and the range; empty when both are accepted.
[[nodiscard]] inline std::string OutOfRangeText(long long hitsPerRing, const std::string& standoffText,
                                                double standoffInches)
{
    std::string text;
    char line[256];
    if (!HitsPerRingAccepted(hitsPerRing)) {
        std::snprintf(line, sizeof line, "\"%s\" %lld lies outside %d to %d.", kHitsPerRingKey, hitsPerRing,
                      kMinHitsPerRing, kMaxHitsPerRing);
        text += line;
    }
    if (!StandoffAccepted(standoffInches)) {
        std::snprintf(line, sizeof line, "\"%s\" %.40s lies outside %.4f to %.4f inches.", kStandoffKey,
                      standoffText.c_str(), kMinStandoffInches, kMaxStandoffInches);
        text += (text.empty() ? "" : "\n") + std::string(line);
    }
    return text;
}

} // namespace autoqual
