/*
 * Turns a program's records into list rows and a selection of rows back into ids, with no window
 * involved. Each record gets an icon index from its kind and codes, and that index later decides
 * whether the row counts as a feature, both when the list is filtered and when ids are collected.
 * The count check and the quick jump work on plain values and keep no state.
 */
#include "editing/feature_selection_rows.h"

#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/view_tp.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr unsigned kNeedsExactlyTwo = 719;
constexpr unsigned kNeedsAtLeast = 720;

// The machine's entry and an entry no system was built in count as the machine (serial 0).
int PcsSerialOf(const ent_tp& f)
{
    // The range test comes first because the number is used as an index into the PCS table.
    if (f.m_pcsNumber <= 0 || f.m_pcsNumber >= kPcsTableSize)
        return 0;
    return std::max<int>(Pcs().Entry(f.m_pcsNumber).m_serial, 0);
}

bool Contains(const std::vector<std::uint32_t>& ids, std::uint32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

int FeatureIconIndex(const ent_tp& f)
{
    using namespace selectionicon;
    switch (f.KindOf()) {
    case FeatureKind::kPoint:
        // The creation code is tested before the plane code, so a point with 'E' and '8' gets
        // kOtherPoint and not kAxisPoint.
        if (f.m_creationCode == 'E')
            return kOtherPoint;
        switch (f.m_planeCode) {
        case '1': case '2': case '4': case '6': case '8': case '9': return kAxisPoint;
        case 'A': case 'B': case 'C': return kPlanePoint;
        default: return kOtherPoint;
        }
    case FeatureKind::kCircle: return kCircle;
    case FeatureKind::kLine: return kLine;
    case FeatureKind::kPlane: return kPlane;
    case FeatureKind::kSphere: return kSphere;
    case FeatureKind::kCylinder: return kCylinder;
    case FeatureKind::kCone: return kCone;
    case FeatureKind::kIntersect4: return f.m_creationCode == 'O' ? kOvalSlot : kNone;
    case FeatureKind::kAngle: case FeatureKind::kDistance: case FeatureKind::kPointCloud:
    case FeatureKind::kThreadLocation: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kCircleProfileStep: case FeatureKind::kCadTransformStep: case FeatureKind::kProgramStep:
    case FeatureKind::kStylusChange: case FeatureKind::kPcsState: case FeatureKind::kVersion:
    case FeatureKind::kNone:
        break;
    }
    return kNone;
}

std::vector<SelectionRow> BuildSelectionRows(const MainObject* program, const SelectionFilter& filter)
{
    std::vector<SelectionRow> rows;
    const CObList* list = program ? program->m_featureList : nullptr;
    // A null program or list gives a null position: no feature rows, but the CAD rows below are
    // still added.
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        const auto* f = static_cast<const ent_tp*>(list->GetNext(pos));
        // A deleted record is no operand: it stays out of every list.
        if (!f || f->m_featureNumber <= 0 || f->m_formatFlags.IsBitSet(formatbit::kDeleted))
            continue;
        SelectionRow row;
        row.icon = FeatureIconIndex(*f);
        bool shown = false;
        // The graphic selection replaces the PCS test entirely, even when it holds no feature id;
        // onlyFeatures still applies on top of it.
        if (filter.graphicSelection) {
            shown = Contains(filter.selectedIds, f->GetId());
            row.selected = shown;
        } else {
            shown = filter.pcs == SelectionFilter::kAllPcs || PcsSerialOf(*f) == filter.pcs;
        }
        if (!shown || (filter.onlyFeatures && row.icon >= selectionicon::kNone))
            continue;
        row.itemData = f->GetId();
        row.number = f->FormatFeatureNumber();
        row.description = f->GetDescription(FeaturesOf(program), false, false, 0, false, false);
        rows.push_back(std::move(row));
    }
    // CAD picks pass no filter: neither the PCS, onlyFeatures nor the graphicSelection flag holds
    // them back.
    for (std::uint32_t pick : filter.cadPicks) {
        SelectionRow row;
        row.icon = selectionicon::kCad;
        row.itemData = pick;
        row.number = Format("%u", pick);
        row.description = "CAD Model - Face";
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CheckSelectionCount(int selected, bool exactlyTwo, int minimum, const std::string& name)
{
    // The two messages take their arguments in different orders: count then name here, name,
    // minimum, count below. The order must match the format strings in the string table.
    if (exactlyTwo && selected != 2)
        return Format(LoadString(kNeedsExactlyTwo).c_str(), selected, name.c_str());
    if (!exactlyTwo && selected < minimum)
        return Format(LoadString(kNeedsAtLeast).c_str(), name.c_str(), minimum, selected);
    return {};
}

std::vector<std::uint32_t> CollectSelectionIds(const std::vector<SelectionRow>& selectedRows, bool jumpMode)
{
    std::vector<std::uint32_t> ids;
    // Icons 0 to 9 pass; kCad (10) and kNone (32) are dropped unless jumping. A new operand icon
    // must therefore be numbered within that range.
    for (const SelectionRow& row : selectedRows)
        if (jumpMode || row.icon <= selectionicon::kOvalSlot)
            ids.push_back(row.itemData);
    return ids;
}

int QuickJumpRow(const std::vector<std::string>& numbers, const std::string& typed)
{
    // Text that is no number parses as 0, which matches no row as long as the shown numbers are
    // positive; "5a" parses as 5.
    const long wanted = std::strtol(typed.c_str(), nullptr, 10);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i].empty())
            break;
        if (std::strtol(numbers[i].c_str(), nullptr, 10) == wanted)
            return static_cast<int>(i);
    }
    return -1;
}
