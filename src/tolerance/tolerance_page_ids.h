// Control ids shared by the pages of the "Feature Tolerance" sheet, and the context the
// pages of one sheet share.
#pragma once

class CObList;
class ent_tp;

namespace tolpage {
inline constexpr unsigned kMaxRows = 7;
inline constexpr unsigned kFeatureNumber = 5132;
inline constexpr unsigned kDescription = 5488;
inline constexpr unsigned kHelpLine = 5147;
inline constexpr unsigned kPresetFirst = 5434; ///< "Pg &1" .. "Pg &5"
inline constexpr unsigned kPresetLast = 5438;
/// Row r (0-based) of a bilateral page: label, actual, nominal, plus, minus.
inline constexpr unsigned Label(unsigned r) { return 5300 + r; }
inline constexpr unsigned Actual(unsigned r) { return 5310 + r; }
inline constexpr unsigned Nominal(unsigned r) { return 5320 + r; }
inline constexpr unsigned Plus(unsigned r) { return 5330 + r; }
inline constexpr unsigned Minus(unsigned r) { return 5340 + r; }
/// "<<" of row r: its process-control levels.
inline constexpr unsigned Zones(unsigned r) { return 1000 + r; }
/// The question before Cancel clears the feature's tolerances.
inline constexpr unsigned kClearQuestion = 134;
} // namespace tolpage

/// What the pages of one sheet share: the feature (not owned) and whether Cancel has
/// been answered already, so one Cancel asks once however many pages were shown.
struct ToleranceSheetContext {
    ent_tp* feature = nullptr;
    const CObList* program = nullptr; ///< the feature list the feature belongs to
    bool cancelAnswered = false;
};
