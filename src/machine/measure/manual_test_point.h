// "Manual Test Points": one typed reading handed to the probe-hit handler as if the
// controller had reported it.
#pragma once
#include <cstdint>
#include <string>

class MachineLink;
struct RunContext;

/// Tag of a typed reading: the probe as stylus number, with the feature number of the
/// run's current feature in front while a run is active (point part 0).
[[nodiscard]] double ManualTestPointTag(const RunContext& run, std::int16_t probe);

/// Sends the typed reading as a hit (code 1, rotary angle 0, no direction). Text that is
/// no number reads as 0; the probe is taken as a 16-bit number.
void SendManualTestPoint(MachineLink& link, const std::string& x, const std::string& y, const std::string& z,
                         const std::string& probe);
