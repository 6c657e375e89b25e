/*
 * Reduces a direction vector to its dominant axis and encodes that axis, with its sign, as a mask
 * bit or a keypad character.
 */
#include "machine/probing/hit_direction.h"

#include "model/vector_math.h"

int DominantAxis(const double direction[3])
{
    return VecMaxAbsIndex(direction, 3);
}

std::uint32_t HitDirectionBit(const double direction[3])
{
    const int axis = DominantAxis(direction);
    // Two bits per axis, plus below minus: axis 1 gives 0x0400, shifted once more to 0x0800 when
    // negative.
    const std::uint32_t positive = 0x0100u << (2 * axis);
    return direction[axis] < 0.0 ? positive << 1 : positive;
}

char DirectionCode(const double direction[3])
{
    static constexpr char kCodes[3][2] = {{'6', '4'}, {'9', '1'}, {'8', '2'}};
    const int axis = DominantAxis(direction);
    return kCodes[axis][direction[axis] < 0.0 ? 1 : 0];
}
