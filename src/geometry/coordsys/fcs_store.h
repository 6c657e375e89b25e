// Fixture coordinate systems in the profile section "FCS": numbered, labelled slots
// holding an origin and axis rows (machine coordinates), kept outside any part program so
// that every program on the machine can recall them.
#pragma once
#include <string>

class view_tp;

/// The label of a deleted slot.
inline constexpr const char* kFcsNotAssigned = "--- Not Assigned ---";

/// "Number of Entries"; 0 when absent.
[[nodiscard]] int FcsSlotCount();
/// The first slot 1..N whose "FCS Number %d" equals number; 0 when none.
[[nodiscard]] int FindFcsSlot(int number);
[[nodiscard]] std::string FcsLabel(int slot);
/// The slot's origin and rows (missing keys 0).
void ReadFcs(int slot, double origin[3], double rows[3][3]);
/// Writes the entry's origin and rows into the slot, its number key = slot, and the
/// label unless null; "Number of Entries" = count when count > 0.
void WriteFcs(int slot, const view_tp& entry, const std::string* label, int count);
/// The slot's label becomes "--- Not Assigned ---"; its values stay.
void MarkFcsUnassigned(int slot);
