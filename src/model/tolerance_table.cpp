/*
 * Turns a feature's list of tolerance items into a fixed table indexed by letter. An item's letter
 * picks its slot, its report offset and its unit factor through three separate lookups, so a new
 * letter has to be considered in all three. The table is cleared first, so a slot that no item
 * reaches reads as zeros, its letter included.
 */
#include "model/tolerance_table.h"

#include "model/ent_tp.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"

namespace {

// Report-offset index of a letter, or -1 when its nominal takes no offset.
int OffsetIndexOf(const ent_tp& feature, char letter)
{
    // These indices follow the report-offset array, not the table slots: 'I' is offset 3 but slot
    // 4, and 'E' is offset 9 but slot 13.
    switch (letter) {
    case 'X':
        return 0;
    case 'Y':
        return 1;
    case 'Z':
        return 2;
    case 'I':
        return 3;
    case 'J':
        return 4;
    case 'K':
        return 5;
    case 'E':
        return 9;
    case 'W':
        return feature.GetPolarOffsetIndex();
    default:
        return -1;
    }
}

bool IsAngleLetter(char letter)
{
    return letter == 'I' || letter == 'J' || letter == 'K' || letter == 'C' || letter == 'W' || letter == 'P';
}

} // namespace

int ToleranceSlotOfLetter(char letter)
{
    switch (letter) {
    case 'X': return 0;
    case 'Y': return 1;
    case 'Z': return 2;
    case 'R': return 3;
    case 'I': return 4;
    case 'J': return 5;
    case 'K': return 6;
    case 'C': return 7;
    case 'F': return 8;
    case 'G': return 9;
    case 'A': return 10;
    case 'D': return 11;
    case 'P': return 12;
    case 'E': return 13;
    case 'M': return 14;
    case 'L': return 15;
    case 'W': return 16;
    case 'V': return 22;
    case 'U': return 25;
    default: return -1;
    }
}

void FillToleranceTable(const ent_tp& feature, ToleranceSlot* table, bool displayUnits)
{
    for (int i = 0; i < kToleranceSlots; ++i)
        table[i] = ToleranceSlot{0.0, 0.0, 0.0, 0.0, 0.0};
    if (!feature.m_tolList)
        return;
    const double unitFactor = displayUnits ? feature.GetUnitScale() : 1.0;
    int used = 0;
    // GetNext moves pos on before either skip below, and skipped items still count towards the 26.
    // When two items share a letter, the later one overwrites the slot.
    for (POSITION pos = feature.m_tolList->GetHeadPosition(); pos && used < kToleranceSlots; ++used) {
        const auto* item = dynamic_cast<const tol_tp*>(feature.m_tolList->GetNext(pos));
        if (!item)
            continue;
        const int slot = ToleranceSlotOfLetter(item->m_letter);
        if (slot < 0)
            continue;
        const int offsetIndex = OffsetIndexOf(feature, item->m_letter);
        const double offset = offsetIndex >= 0 ? feature.m_reportOffsets[offsetIndex] : 0.0;
        const double factor = IsAngleLetter(item->m_letter) ? 1.0 : unitFactor;
        ToleranceSlot& s = table[slot];
        // The offset is added before scaling: with a factor of 25.4, value 1.0 and offset 0.5 give
        // 38.1.
        s.nominal = (item->m_value + offset) * factor;
        s.plus = item->m_plus * factor;
        s.minus = item->m_minus * factor;
        s.flag = item->m_flag;
        s.letter = static_cast<unsigned char>(item->m_letter);
    }
}
