// The stylus-change rack's settings in the profile: which rack is configured, its sections,
// the rack frame, the four points of each bay with their one set of defaults, the standard
// mounting positions those defaults come from, and the bay occupancy word. Inches inside.
#pragma once
#include "model/vec3.h"

#include <array>
#include <string>

enum class RackType { Scr200, Mcr20 };

/// SCR200 when option bit 0x40 is set, else MCR20.
[[nodiscard]] RackType ConfiguredRackType();
/// Option bit 0x40 or 0x40000: a rack is fitted.
[[nodiscard]] bool IsRackInstalled();
/// "SCR200" or "MCR20".
[[nodiscard]] const char* RackSection(RackType type);
/// "SCR200-1 Bay %d" or "MCR20-1 Bay %d" with the bay number minus one; bays 1 to 6.
[[nodiscard]] std::string BaySection(RackType type, int bay);

/// The four points of a bay, in the rack frame.
struct BayPoints {
    Vec3 nominal;        ///< where the module sits in the bay
    Vec3 pickUpStaging;  ///< stand-off in front of the bay at the pick-up level
    Vec3 pickUpPosition; ///< inside the bay at the pick-up level
    Vec3 loadStaging;    ///< stand-off in front of the bay at the bay level
    friend bool operator==(const BayPoints&, const BayPoints&) = default;
};

/// The standard mounting positions of the default geometry page (5641 to 5652).
inline constexpr int kFirstRackPreset = 5641;
inline constexpr int kLastRackPreset = 5652;

/// The bay points of a rack of that type mounted in a standard position, mirrored along
/// the frame axes whose flip is set; a position outside 5641 to 5652 gives all zeros.
[[nodiscard]] std::array<BayPoints, 6> PresetBayPoints(RackType type, int preset, const bool flip[3]);

/// What a missing bay key reads as, for every reader: the standard position 5641 unflipped.
[[nodiscard]] BayPoints DefaultBayPoints(RackType type, int bay);
/// The bay's points of the configured rack, each times `factor` (25.4 for millimetres).
[[nodiscard]] BayPoints ReadBayPoints(int bay, double factor);
/// Writes the bay's twelve keys (each value divided by `factor`, 8 decimals).
bool WriteBayPoints(RackType type, int bay, const BayPoints& points, double factor);

/// The rack frame: origin and axis rows in machine coordinates.
struct RackFrame {
    Vec3 origin;
    Vec3 rows[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
[[nodiscard]] RackFrame ReadRackFrame(RackType type);
/// Writes the frame keys and "Rack 0 OnLine" and "Is Available" set.
bool WriteRackFrame(RackType type, const RackFrame& frame);
/// "Is Available" of the rack-type section: the rack was set up.
[[nodiscard]] bool IsRackAvailable(RackType type);

/// The occupancy bit of a bay for the configured rack type; false outside 1 to 6.
[[nodiscard]] bool IsBayOccupied(int bay);
/// Sets or clears it in the occupancy word only; outside 1 to 6 nothing changes.
/// Returns whether the bay was in range.
bool SetBayBit(int bay, bool occupied);

/// Writes the occupancy word, the loaded and the requested bay to "PROBE SYSTEM".
bool SaveRackState();
