// What the recall dialog shows for one feature: its description, up to four value rows,
// the option group (its caption, the four option captions, which are enabled and which is
// preset) and the tangent-point captions of a circle. Plain data, worked out without a
// window.
#pragma once
#include <array>
#include <string>

class CObList;
class ent_tp;

struct RecallPreview {
    std::string caption;                         ///< the feature's description
    std::array<std::string, 4> labels;
    std::array<std::string, 4> values;
    bool optionsShown = false;
    std::string optionGroup = "Axis";            ///< "Axis" or "Plane"
    std::array<std::string, 4> options = {"X", "Y", "Z", "3D"};
    std::array<bool, 4> optionEnabled = {true, true, true, true};
    bool tangentsShown = false;
    std::array<std::string, 4> tangents;         ///< T1..T4 as "u, v"
    int choice = -1;                             ///< the preset choice, -1 none
    bool recallable = false;                     ///< the kind can be recalled
};

/// The preview of a feature of `program` (its feature list, which numbers the features its
/// caption names) with lengths at the given number of decimals. A deleted feature shows its
/// description only; a fixed one its options disabled.
[[nodiscard]] RecallPreview MakeRecallPreview(const ent_tp& feature, const CObList* program, int precision);
/// The caption of what the recall with the choice would make (" N/A for Recall " when it
/// makes nothing).
[[nodiscard]] std::string RecallChangesCaption(const ent_tp& feature, int choice);
