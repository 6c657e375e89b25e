// Which report offsets a feature takes, by kind and display mode: the eight groups of
// the report offsets dialog, the characteristic each shows and the offset slots each
// stores into. Storing touches only the groups that apply and keeps each group's
// offset mark (the feature's report-offset word) in step with its value.
#pragma once
#include <array>

class ent_tp;

enum class OffsetGroup { X, Y, Z, PolRad, PolAngle, AXY, AYZ, AZX };
inline constexpr int kOffsetGroupCount = 8;

struct OffsetGroupInfo {
    bool applies = false;
    int characteristic = -1; ///< shown as the actual value (ent_tp::GetCharacteristicValue)
    int slots[2] = {-1, -1}; ///< m_reportOffsets entries it stores into (the first is shown)
    bool isLength = false;   ///< scaled by the feature's unit factor in the dialog
    bool asDms = false;      ///< the actual value shown in degrees, minutes, seconds
    int markBit = -1;        ///< bit of the report-offset word (the tag row's bit)
};

using OffsetGroups = std::array<OffsetGroupInfo, kOffsetGroupCount>;

/// The groups of the feature; none for a deleted feature or a kind without offsets.
[[nodiscard]] OffsetGroups GetOffsetGroups(const ent_tp& feature);

/// The stored offset of a group in the dialog's units (lengths times the unit factor,
/// angles in degrees); 0 for a group that does not apply.
[[nodiscard]] double GetGroupOffset(const ent_tp& feature, const OffsetGroupInfo& group);

/// Stores the dialog's values (dialog units) into the groups that apply; the others keep
/// their offsets. Each applied group's offset mark is set when its value is non-zero and
/// cleared when it is zero. Returns the number of groups stored.
int StoreGroupOffsets(ent_tp& feature, const OffsetGroups& groups, const std::array<double, kOffsetGroupCount>& values);
