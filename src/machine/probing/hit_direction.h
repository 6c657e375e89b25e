// The direction a hit was probed from, as the measuring state records it: the axis that
// dominates the probing direction, its bit in the hit-direction word and its keypad code.
#pragma once
#include <cstdint>

/// Index (0 X, 1 Y, 2 Z) of the component of largest magnitude; the first wins a tie.
[[nodiscard]] int DominantAxis(const double direction[3]);

/// Bit of the dominant axis and its sign in `g_hitDirectionMask`: X 0x0100 (+) or 0x0200
/// (-), Y 0x0400 or 0x0800, Z 0x1000 or 0x2000. A zero component counts as positive.
[[nodiscard]] std::uint32_t HitDirectionBit(const double direction[3]);

/// Keypad code of the dominant axis and its sign: X '6' (+) or '4' (-), Y '9' or '1',
/// Z '8' or '2'. A zero component counts as positive.
[[nodiscard]] char DirectionCode(const double direction[3]);
