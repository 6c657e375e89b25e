// The command gate: what other areas ask before they offer editing tools or start a
// stylus-rack operation.
#pragma once

/// The gate's questions.
namespace GateQuestion {
/// An indexing probe head is fitted: "PROBE SYSTEM"/"Probe Head Model" is 8 to 11 or 15
/// and option bit 5 is set.
inline constexpr unsigned kIndexingHead = 227;
/// The program-editing tools are locked ("SYSTEM SETTINGS"/"KDM").
inline constexpr unsigned kEditToolsLocked = 169;
} // namespace GateQuestion

/// The answer to one of the two questions; false for any other id.
[[nodiscard]] bool IsCommandAllowed(unsigned commandId);
