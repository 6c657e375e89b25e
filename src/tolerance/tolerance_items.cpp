#include "tolerance/tolerance_items.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/record_list.h"
#include "model/tol_tp.h"
#include "model/tolerance_table.h"
#include "platform/ob_list.h"

namespace {

// Deletes the first item of the letter; true when one was found.
bool EraseLetter(CObList& list, char letter)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* item = dynamic_cast<tol_tp*>(list.GetNext(pos));
        if (item && item->m_letter == letter) {
            list.RemoveAt(at);
            delete item;
            return true;
        }
    }
    return false;
}

bool IsScaledLetter(char letter)
{
    switch (letter) {
    case 'A': case 'D': case 'E': case 'F': case 'G': case 'L': case 'M': case 'R': case 'U': case 'V':
    case 'X': case 'Y': case 'Z':
        return true;
    default:
        return false;
    }
}

// The first program-wide format bit in the order Bilateral, MMC, LMC; RFS otherwise.
formatbit::Bit ProgramFormatBit()
{
    for (formatbit::Bit bit : {formatbit::kBilateral, formatbit::kMmc, formatbit::kLmc})
        if (g_formatFlags.IsBitSet(bit))
            return bit;
    return formatbit::kRfs;
}

} // namespace

bool SetTolerance(ent_tp* feature, char letter, double nominal, double plus, double minus, std::uint8_t flag)
{
    if (!feature || ToleranceSlotOfLetter(letter) < 0)
        return false;
    if (!feature->m_tolList)
        feature->m_tolList = new CObList(10);
    else
        EraseLetter(*feature->m_tolList, letter);

    // The pages show offsets and nominals in the feature's unit; taking the offset in the
    // program's unit instead would mix inches and millimetres when the two differ.
    const double unit = feature->GetUnitScale();
    double value = nominal;
    switch (letter) {
    case 'X': value -= unit * feature->m_reportOffsets[0]; break;
    case 'Y': value -= unit * feature->m_reportOffsets[1]; break;
    case 'Z': value -= unit * feature->m_reportOffsets[2]; break;
    case 'E': value -= unit * feature->m_reportOffsets[9]; break;
    case 'I': value -= feature->m_reportOffsets[3]; break;
    case 'J': value -= feature->m_reportOffsets[4]; break;
    case 'K': value -= feature->m_reportOffsets[5]; break;
    case 'W': {
        const int index = feature->GetPolarOffsetIndex();
        if (index >= 0)
            value -= feature->m_reportOffsets[index];
        break;
    }
    default: break;
    }

    auto* item = new tol_tp;
    item->m_letter = letter;
    item->m_flag = flag;
    const double divisor = IsScaledLetter(letter) ? unit : 1.0;
    item->m_value = value / divisor;
    item->m_plus = plus / divisor;
    item->m_minus = minus / divisor;
    feature->m_tolList->AddTail(item);
    // The feature's tolerance group word holds its "Apply DBT" choice; the position page
    // sets it, and a later bilateral row must not reset it to the program's.

    if (!feature->m_formatFlags.HasToleranceFormat())
        feature->m_formatFlags.SetFormat(ProgramFormatBit());
    return true;
}

void RemoveTolerance(ent_tp* feature, char letter)
{
    if (feature && feature->m_tolList)
        EraseLetter(*feature->m_tolList, letter);
}

void RemoveAllTolerances(ent_tp* feature)
{
    if (feature)
        FreeRecordList(&feature->m_tolList, 'T');
}
