// The value a characteristic of a feature is reported with: what the results list shows,
// and so what Feature Tags, the statistics database, the SPC file, the real-time record
// and the printed report take, so that none of them can tell another story.
#pragma once
#include <cstdint>

class ent_tp;

/// A cone's report mode (ConeGeometry::formCode): where its size and location are reported.
inline constexpr std::int32_t kConeFormReference = 0;   ///< the reference circle
inline constexpr std::int32_t kConeFormGaugeOffset = 1; ///< the size at a gauge offset
inline constexpr std::int32_t kConeFormGaugeRadius = 2; ///< the depth at a gauge radius, as X
inline constexpr std::int32_t kConeFormApex = 3;        ///< the apex

/// Characteristic index 0..42 as ent_tp::GetCharacteristicValue gives it (display units
/// unless raw, addOffset adds the report offset), except for a cone: at a gauge offset its
/// size (charindex::kRadius or kDiameter, by its size mode) is the size there; at a gauge
/// radius X is the depth along the axis where it has that radius; at its apex X, Y and Z
/// are the apex in its PCS.
[[nodiscard]] double ReportedValue(const ent_tp& feature, int index, bool addOffset, bool raw);
