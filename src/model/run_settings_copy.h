// What a feature measured again in a run takes over from the program's feature it stands
// for: everything the operator set on it, none of what the measurement itself gives.
#pragma once

class ent_tp;

/// Replaces the target's settings by copies of the source's: tolerance items and the
/// tolerance format (bits 7 to 10 of the format word), label, report offsets, report-offset
/// records and flags, print and SPC flags, SPC tags, tolerance group, the run value and
/// vector, and the attribute bag (when the source has one). Geometry, hits, numbers, ids,
/// codes and the motion path stay the target's. Nothing happens when both are the same.
void CopyRunSettings(ent_tp& target, const ent_tp& source);
