// Probe type codes and the texts of a tip for the tip list, the pages and the stylus
// records. A null tip gives the texts of an absent tip (empty; "'" for the type).
#pragma once
#include <string>

class Stylus_tp;

/// Probe types; 20 and above are pre-qualified (the base type plus 20).
namespace probe_type {
inline constexpr int kUndefined = -1;
inline constexpr int kBall = 0;
inline constexpr int kTaper = 1;
inline constexpr int kCylinder = 2;
inline constexpr int kEnteredDiameter = 3;
inline constexpr int kVideo = 4;
inline constexpr int kEdgeFinder = 5;
inline constexpr int kSp600 = 6;
inline constexpr int kLaser = 7;
inline constexpr int kPrequalified = 20;
inline constexpr int kPrequalifiedBall = 20;
} // namespace probe_type

/// Types 20 to 27 except 25: known to the database but to be qualified before use.
[[nodiscard]] bool IsPrequalified(const Stylus_tp& tip);
/// The label; an empty label is first set to the tip number.
[[nodiscard]] std::string TipLabelText(Stylus_tp* tip);
/// "Ball", "Pre-Qual Ball", ...; "Undefined" for codes outside the type table.
[[nodiscard]] std::string ProbeTypeText(int probeType);
[[nodiscard]] std::string TipTypeText(const Stylus_tp* tip);
/// Metric display: millimetres with 4 decimals and "mm"; else inches, 5 decimals, '"'.
[[nodiscard]] std::string TipDiameterText(const Stylus_tp* tip);
/// Empty without a bay.
[[nodiscard]] std::string TipBayText(const Stylus_tp& tip);
/// "MCR20" or "SCR200" for a rack tip when that rack option is on; else empty.
[[nodiscard]] std::string TipRackText(const Stylus_tp& tip);
/// One decimal and a degree sign; empty while not set.
[[nodiscard]] std::string TipAngleAText(const Stylus_tp& tip);
[[nodiscard]] std::string TipAngleBText(const Stylus_tp& tip);
