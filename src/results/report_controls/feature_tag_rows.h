// The characteristic rows a feature can be tagged on: which rows its kind has, their
// labels and characteristics, the bit of each row in the print-exception and SPC words,
// the real-time code, the summary bit 10 of the print-exception word, and putting the
// tag defaults onto a feature (Apply Tags).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CObList;
class ent_tp;

/// The rows in the order of the Feature Tags dialog.
enum TagRow : int {
    kTagX, kTagY, kTagZ, kTagPolRad, kTagPolAngle, kTagVordel, kTagText,
    kTagSize, kTagIncAngle, kTagAxy, kTagAyz, kTagAzx, kTagGdtTol, kTagGdtAngle,
    kTagRowCount
};

/// Print-exception and SPC bits of the rows (-1: the row has none).
inline constexpr int kPeBit[kTagRowCount] = {0, 1, 2, 8, 9, 11, 12, 3, 4, 5, 6, 7, 13, 14};
inline constexpr int kSpcBit[kTagRowCount] = {0, 1, 2, 8, 9, 11, -1, 3, 4, 5, 6, 7, 12, 13};

/// Characteristic of a row without a table value: the true position and its angle.
inline constexpr int kTruePositionRow = -2;
inline constexpr int kTruePositionAngleRow = -3;

struct TagRowSet {
    bool taggable = false;
    std::string caption;
    std::array<bool, kTagRowCount> present{};
    std::array<std::string, kTagRowCount> label;
    /// Characteristic shown (ent_tp::GetCharacteristicValue), kTruePosition*, or -1 none.
    std::array<int, kTagRowCount> characteristic{};
    /// Real-time code of each row; 0 for none.
    std::array<char, kTagRowCount> realTimeCode{};
};

/// The rows of the feature's kind, labels and real-time codes included; a kind without
/// rows is not taggable (caption " N/A for Recall "). `program` is the feature list the
/// caption numbers referenced features by.
[[nodiscard]] TagRowSet BuildTagRows(const ent_tp& feature, const CObList* program);

/// The number a present row shows and hands on as the nominal of a real-time header, in
/// the feature's display units: the row's characteristic, the true position, or for a
/// cone reported at an offset or a diameter the size or depth it reports there. 0 for a
/// row without a number.
[[nodiscard]] double TagRowValue(const ent_tp& feature, const TagRowSet& rows, int row);

/// Apply Tags: sets each present row's print-exception bit of the feature's kind from its
/// tag-default key (defaultOf(key), read at the moment of applying), then the summary bit
/// follows the other bits; SPC bits are not touched. Returns false (nothing changed) for a
/// kind the defaults do not cover.
bool ApplyTagDefaults(ent_tp& feature, const TagRowSet& rows, const std::function<bool(const char*)>& defaultOf);
