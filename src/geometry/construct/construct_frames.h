// What the construction commands share: moving points and directions between machine and
// part coordinates, and the axis of a line, cylinder or cone.
#pragma once
#include "geometry/construct/construct_geometry.h"
#include "model/vec3.h"

#include <cstdint>

class ent_tp;

namespace construct {

/// Below this a length or a sine counts as zero.
inline constexpr double kTiny = 1e-7;
/// Axis intercepts beyond this are refused as parallel.
inline constexpr double kInterceptLimit = 10000.0;

/// A machine point (isPoint) or direction in the part system pcs.
[[nodiscard]] Vec3 ToPcs(Vec3 v, std::int16_t pcs, bool isPoint);
/// A point (isPoint) or direction of the part system pcs in machine coordinates.
[[nodiscard]] Vec3 ToMachine(Vec3 v, std::int16_t pcs, bool isPoint);
/// The two axis points of a line, cylinder or cone, machine coordinates.
[[nodiscard]] ConstructLine AxisOf(const ent_tp& f);

} // namespace construct
