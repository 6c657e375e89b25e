/*
 * Translates between list lines and pick names: item data carries the feature number x 10000, a
 * pick carries the unique id x 10000, and the program's records turn one into the other.
 */
#include "results/result_selection.h"

#include "model/ent_tp.h"
#include "model/main_object.h"
#include "results/result_win.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kPickScale = 10000;

} // namespace

// With item data 120000 the feature number is 12; if that feature's id is 57, the pick is 570000.
std::vector<std::uint32_t> PickNamesFromSelection(const CResultWin& list, const MainObject* program)
{
    std::vector<std::uint32_t> picks;
    if (!program)
        return picks;
    for (int index : list.GetSelItems()) {
        const int itemData = list.GetItemData(index);
        // Listing lines count on from 1 and header lines hold 0: neither names a feature.
        if (itemData < static_cast<int>(kPickScale) || itemData % static_cast<int>(kPickScale) != 0)
            continue;
        const ent_tp* f = program->FindByNumber(itemData / static_cast<int>(kPickScale));
        // Id 0 would give the pick name 0, which identifies no feature.
        if (!f || f->GetId() == 0)
            continue;
        const std::uint32_t pick = f->GetId() * kPickScale;
        if (std::find(picks.begin(), picks.end(), pick) == picks.end())
            picks.push_back(pick);
    }
    return picks;
}

void SelectPickedLines(CResultWin& list, const MainObject* program, const std::vector<std::uint32_t>& picks)
{
    list.SetRedraw(FALSE);
    list.SetSel(-1, FALSE);
    for (std::uint32_t pick : picks) {
        const std::uint32_t id = pick > kPickScale ? pick / kPickScale : pick;
        // Without a program the number is -1, so the lines stay deselected and nothing is
        // selected.
        const int number = program ? program->GetNumberById(id) : -1;
        if (number <= 0)
            continue;
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list.GetItemData(i) == number * static_cast<int>(kPickScale)) {
                list.SetSel(i, TRUE);
                // A feature can own several lines; only its first is selected.
                break;
            }
        }
    }
    list.SetRedraw(TRUE);
}
