// Copying probe hits between hit lists and into feature records, and copying the report
// offset records of a feature. Hits move out of the program-wide hit list only: from any
// other list they are copied, whatever the caller asks.
#pragma once

class CObList;
class ent_tp;

/// Replaces the record's hits by copies of the source hits (CopyHitRange into the
/// record's hit list, every hit). The record's hit count is left to the caller.
void CopyHits(ent_tp* record, CObList** hits, bool move);

/// Replaces the list held in *destination (freed first) by new copies of the source hits
/// with index first to last (0-based, both included); first = -1 means every hit. With
/// move and hits == &g_hitList every source hit is deleted, copied or not, and the source
/// list freed (the variable becomes null) even when it held no hits. An absent or empty
/// source otherwise changes nothing.
void CopyHitRange(CObList** destination, CObList** hits, bool move, int first, int last);

/// Replaces the target's report offset records by copies of the source's: an existing
/// target list is emptied and kept, a missing one is created when the source has one.
/// Nothing happens unless both records are given.
void CopyOffsetList(ent_tp* target, const ent_tp* source);

/// Appends to the record's hit list (made when absent; existing hits stay) a copy of
/// every source hit, re-expressed from PCS `from` to PCS `to` (hit_tp::ConvertPcs).
/// The source is unchanged.
void CopyHitsToPcs(ent_tp* record, const CObList* hits, short from, short to);
