// Shared by the result formatters of this area only: one feature being formatted, its
// tolerance table and the common kinds of characteristic rows.
#pragma once
#include "model/characteristic_index.h"
#include "model/ent_tp.h"
#include "model/tolerance_table.h"
#include "results/result_line_builder.h"

#include <cstdint>

// String ids of the row labels.
namespace ResultLabel {
inline constexpr unsigned X = 1039;
inline constexpr unsigned Y = 1040;
inline constexpr unsigned Z = 1041;
inline constexpr unsigned AxySmall = 1049; // "Ax/y"
inline constexpr unsigned AzxSmall = 1050; // "Az/x"
inline constexpr unsigned AyzSmall = 1051; // "Ay/z"
inline constexpr unsigned Angle = 1093;    // "Angle "
inline constexpr unsigned SupAngle = 1094;
inline constexpr unsigned PiercePoint = 1096;
inline constexpr unsigned Attitude = 1092;
inline constexpr unsigned Axy = 1202;
inline constexpr unsigned Azx = 1203;
inline constexpr unsigned Ayz = 1204;
inline constexpr unsigned PolR = 1316;
inline constexpr unsigned ExceedsLimit = 1157;
} // namespace ResultLabel

/// The polar angle's tag bit, in every kind.
inline constexpr int kPolarAngleBit = 9;

/// The label of the polar angle's position row in the plane of a plane code ('2'/'A' XY,
/// '6'/'B' YZ, '4'/'C' ZX; "A X/Y" for any other code). Bilateral rows read "Angle ".
[[nodiscard]] constexpr unsigned PolarAngleLabel(char plane)
{
    switch (plane) {
    case '6': case 'B': return ResultLabel::Ayz;
    case '4': case 'C': return ResultLabel::Azx;
    default: return ResultLabel::Axy;
    }
}

// Tolerance slots.
namespace Slot {
inline constexpr int None = -1;
inline constexpr int X = 0, Y = 1, Z = 2, R = 3, I = 4, J = 5, K = 6, C = 7, G = 9, A = 10, E = 13, W = 16, V = 22,
                     U = 25;
} // namespace Slot

/// One axis of a row: its label, characteristic index, tolerance slot and tag bit.
struct AxisRow {
    unsigned label;
    int index;
    int slot;
    int bit;
};

inline constexpr AxisRow kAxisX{ResultLabel::X, charindex::kX, Slot::X, 0};
inline constexpr AxisRow kAxisY{ResultLabel::Y, charindex::kY, Slot::Y, 1};
inline constexpr AxisRow kAxisZ{ResultLabel::Z, charindex::kZ, Slot::Z, 2};

class FeatureFormat {
public:
    FeatureFormat(ResultLineBuilder& builder, ent_tp& feature);

    ResultLineBuilder& b;
    ent_tp& f;
    int precision;

    /// The record of a slot; an empty record for Slot::None.
    [[nodiscard]] ToleranceRecord Record(int slot) const;
    [[nodiscard]] bool HasSlotFlag(int slot) const { return slot >= 0 && m_table[slot].flag != 0.0; }
    [[nodiscard]] double SlotNominal(int slot) const { return slot >= 0 ? m_table[slot].nominal : 0.0; }
    /// The characteristic in display units, with or without the report offset.
    [[nodiscard]] double Value(int index, bool addOffset = true) const;
    [[nodiscard]] bool Spc(int bit) const { return bit >= 0 && f.m_spcFlags.IsBitSet(bit); }
    [[nodiscard]] bool Pe(int bit) const { return bit >= 0 && f.m_printFlags.IsBitSet(bit); }
    [[nodiscard]] bool Off(int bit) const { return bit >= 0 && f.m_offsetFlags.IsBitSet(bit); }

    /// A value line with the tag bit in all three words; slot None gives no tolerance.
    void Line(char code, unsigned label, double value, int slot, bool angle, int bit, unsigned second = 0,
              bool nominalOnly = false);
    void Line(char code, const AxisRow& row, bool addOffset = true);
    /// A position row: kind 3 length or 4 angle, against the slot's nominal when it is set.
    void PositionRow(unsigned label, double value, int slot, bool angle, int spcBit, int peBit);
    void PositionRow(const AxisRow& row) { PositionRow(row.label, Value(row.index), row.slot, false, row.bit, row.bit); }
    /// The true-position line against the allowance (inches), active by slot G's flag.
    void TruePositionLine(double allowance);
    /// The true-position line and the position-angle line.
    void TruePositionPair(double allowance);
    /// A new line shown in every print mode holding i, j and k of the feature's direction.
    void DirectionLine();
    /// Emits the block: hidden by the program format word's bit 6.
    void Emit();
    /// Emits only the feature line (hidden results).
    void EmitHidden();

private:
    ToleranceSlot m_table[kToleranceSlots];
};

/// Reads a value of type T at a byte position of the geometry block.
template <typename T>
T GeometryValue(const ent_tp& f, int position);

/// The feature's own format word hides its results (bit 6).
[[nodiscard]] bool ResultsHidden(const ent_tp& feature);
/// The program's tolerancing switch.
[[nodiscard]] bool TolerancingOn();
/// Bit n of the report filter.
[[nodiscard]] bool FilterBit(int bit);
