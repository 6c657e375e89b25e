/*
 * Keeps the fixture slots as flat keys in one profile section, with the slot number as part of the
 * key text. Readers fall back to a default for a missing key, so a slot that was never written
 * reads as zeros without an error. Unassigning changes only the label, so callers must look at the
 * label to tell a deleted slot.
 */
#include "geometry/coordsys/fcs_store.h"

#include "model/view_tp.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"

namespace {

constexpr const char* kSection = "FCS";
constexpr int kDecimals = 10;
constexpr const char* kOriginKeys[3] = {"Origin X %d", "Origin Y %d", "Origin Z %d"};

std::string Key(const char* format, int slot)
{
    return Format(format, slot);
}

std::string MatrixKey(int row, int column, int slot)
{
    // Row and column count from 0, so row 0, column 2 of slot 5 is "FCS matrix 02 5".
    return Format("FCS matrix %d%d %d", row, column, slot);
}

} // namespace

int FcsSlotCount()
{
    return GetProfileInt(kSection, "Number of Entries", 0);
}

int FindFcsSlot(int number)
{
    // Searches by the stored number, not the label, so an unassigned slot is still found.
    const int count = FcsSlotCount();
    for (int k = 1; k <= count; ++k)
        if (GetProfileInt(kSection, Key("FCS Number %d", k), 0) == number)
            return k;
    return 0;
}

std::string FcsLabel(int slot)
{
    return GetProfileString(kSection, Key("FCS Label %d", slot), "");
}

void ReadFcs(int slot, double origin[3], double rows[3][3])
{
    for (int i = 0; i < 3; ++i)
        origin[i] = GetProfileDouble(kSection, Key(kOriginKeys[i], slot), 0.0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rows[r][c] = GetProfileDouble(kSection, MatrixKey(r, c, slot), 0.0);
}

void WriteFcs(int slot, const view_tp& entry, const std::string* label, int count)
{
    CProfileWriteBatch batch;
    // A count of 0 leaves the stored number of entries alone, for writing one existing slot.
    if (count > 0)
        (void)WriteProfileInt(kSection, "Number of Entries", count);
    for (int i = 0; i < 3; ++i)
        (void)WriteProfileDouble(kSection, Key(kOriginKeys[i], slot), entry.m_origin[i], kDecimals);
    (void)WriteProfileInt(kSection, Key("FCS Number %d", slot), slot);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            (void)WriteProfileDouble(kSection, MatrixKey(r, c, slot), entry.m_axes[r][c], kDecimals);
    if (label)
        (void)WriteProfileString(kSection, Key("FCS Label %d", slot), *label);
}

void MarkFcsUnassigned(int slot)
{
    (void)WriteProfileString(kSection, Key("FCS Label %d", slot), kFcsNotAssigned);
}
