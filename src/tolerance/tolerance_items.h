// Writing the letter-keyed tolerance items of a feature. Every writer goes through these
// two calls; every reader through the 26-slot table (model/tolerance_table.h).
#pragma once

#include <cstdint>

class ent_tp;

/// Replaces or adds the item of the letter. Nominal, plus and minus are display units:
/// lengths in the feature's unit (mm for a metric feature), angles in degrees. X, Y, Z and
/// E are stored relative to the feature's report offset of the letter, I, J, K and W
/// relative to their angle offsets, so the table reads back exactly the nominal given. The item goes to the end of the list. The feature takes the
/// program-wide tolerance format when it has none yet. Letters without a slot (B, H, N,
/// O, Q, S, T and anything outside A..Z) are refused and change nothing. Returns whether
/// the item was stored.
bool SetTolerance(ent_tp* feature, char letter, double nominal, double plus, double minus, std::uint8_t flag = 1);

/// Deletes the item of the letter, if there is one. A feature without a list is unchanged.
void RemoveTolerance(ent_tp* feature, char letter);

/// Deletes every item and the list itself.
void RemoveAllTolerances(ent_tp* feature);
