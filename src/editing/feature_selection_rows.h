// What the Feature Selection dialog lists and what it hands on, without a window: the rows
// of a program under the PCS or graphic-selection filter, the count rules of the
// construction buttons, the entries a selection gives, and the quick jump.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class MainObject;
class ent_tp;

namespace selectionicon {
inline constexpr int kAxisPoint = 0;   ///< a point with an axis direction code
inline constexpr int kPlanePoint = 1;  ///< a point with a plane code
inline constexpr int kOtherPoint = 2;  ///< vector points and every other point
inline constexpr int kCircle = 3;
inline constexpr int kLine = 4;
inline constexpr int kPlane = 5;
inline constexpr int kSphere = 6;
inline constexpr int kCylinder = 7;
inline constexpr int kCone = 8;
inline constexpr int kOvalSlot = 9;
inline constexpr int kCad = 10;        ///< a highlighted CAD face or curve
inline constexpr int kNone = 32;       ///< no icon: not a geometric feature
inline constexpr int kCount = 11;
} // namespace selectionicon

/// The icon index of a record's row (selectionicon); kNone for steps, distances, angles,
/// thread locations and every other kind.
[[nodiscard]] int FeatureIconIndex(const ent_tp& feature);

/// One row of the list.
struct SelectionRow {
    int icon = selectionicon::kNone;
    std::uint32_t itemData = 0; ///< the feature's unique id, or a CAD row's pick id
    std::string number;         ///< "Num"; a CAD row shows its pick id
    std::string description;
    bool selected = false;      ///< preselected by the graphic selection
};

/// Which rows the list shows.
struct SelectionFilter {
    /// The combo's item data: 0 the machine (MCS), 1..n a PCS serial, kAllPcs every PCS.
    int pcs = 999;
    bool onlyFeatures = false;
    /// The graphic window's selection array holds a name: it decides instead of the PCS.
    bool graphicSelection = false;
    std::vector<std::uint32_t> selectedIds;  ///< feature ids selected in the graphic window
    std::vector<std::uint32_t> cadPicks;     ///< highlighted CAD pick ids, in pick-list order
    static constexpr int kAllPcs = 999;
};

/// The rows for the numbered, undeleted features of the program in program order, then
/// one row per highlighted CAD pick.
[[nodiscard]] std::vector<SelectionRow> BuildSelectionRows(const MainObject* program, const SelectionFilter& filter);

/// The status text for a construction button's count rule: with exactlyTwo, message 719
/// unless n is 2; else message 720 when n is below minimum; empty when the count suits.
[[nodiscard]] std::string CheckSelectionCount(int selected, bool exactlyTwo, int minimum, const std::string& name);

/// The entries of the selected rows: rows with a feature icon (0..9), or every row in jump
/// mode; CAD rows never reach a construction.
[[nodiscard]] std::vector<std::uint32_t> CollectSelectionIds(const std::vector<SelectionRow>& selectedRows,
                                                            bool jumpMode);

/// The row a quick jump to the typed number selects: the first row whose "Num" equals it,
/// scanning from the top and stopping at the first row without a number; -1 for none.
[[nodiscard]] int QuickJumpRow(const std::vector<std::string>& numbers, const std::string& typed);
