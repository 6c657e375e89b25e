// Between the lines selected in the results list and the graphic window's pick set: a
// feature's pick name is its unique id x 10000.
#pragma once
#include <cstdint>
#include <vector>

class CResultWin;
class MainObject;

/// The pick names of the features whose lines are selected, in line order, each once.
/// Lines without a feature (headers, separators, listings) pick nothing.
[[nodiscard]] std::vector<std::uint32_t> PickNamesFromSelection(const CResultWin& list, const MainObject* program);

/// Deselects every line, then selects the first line of each picked feature, with the
/// list's redrawing off meanwhile.
void SelectPickedLines(CResultWin& list, const MainObject* program, const std::vector<std::uint32_t>& picks);
