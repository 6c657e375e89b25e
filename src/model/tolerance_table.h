// The 26-slot tolerance table of a feature, filled from its letter-keyed tolerance items:
// the slots share their numbers with the characteristic values.
#pragma once

class ent_tp;

/// One slot: nominal, plus and minus limits (the minus limit with its sign), the flag
/// (non-zero: the tolerance is on) and the letter, all as doubles.
struct ToleranceSlot {
    double nominal;
    double plus;
    double minus;
    double flag;
    double letter;
};

inline constexpr int kToleranceSlots = 26;

/// The slot of a tolerance letter (X 0, Y 1, Z 2, R 3, I 4, J 5, K 6, C 7, F 8, G 9, A 10,
/// D 11, P 12, E 13, M 14, L 15, W 16, V 22, U 25); -1 for letters without a slot.
[[nodiscard]] int ToleranceSlotOfLetter(char letter);

/// Zeroes the table, then writes the slot of each of the feature's tolerance items (the
/// first 26): nominal = item value + the feature's report offset of that letter (X, Y, Z,
/// I, J, K, E, and for W the polar-angle offset of the plane code). With displayUnits the
/// length values are multiplied by the feature's unit factor; angles (I, J, K, C, W, P) stay
/// in degrees.
void FillToleranceTable(const ent_tp& feature, ToleranceSlot* table, bool displayUnits);
