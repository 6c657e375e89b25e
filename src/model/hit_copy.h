// Copying probe hits between hit lists and into feature records, and copying the report
// offset records of a feature. Hits move out of a hit source (the measuring session); from
// a record's list they are copied.
#pragma once

class CObList;
class IHitSource;
class ent_tp;

/// Replaces the record's hits by copies of the source's hits, then has the source release
/// its hits, even when it held none. An empty source leaves the record's hits. The
/// record's hit count is left to the caller. Nothing happens without a record or source.
void TakeHits(ent_tp* record, IHitSource* hits);

/// Replaces the record's hits by copies of every hit of the list; the list is unchanged.
void CopyHits(ent_tp* record, const CObList* hits);

/// Replaces the list held in *destination (freed first) by new copies of the source hits
/// with index first to last (0-based, both included); first = -1 means every hit. An
/// absent or empty source changes nothing.
void CopyHitRange(CObList** destination, const CObList* hits, int first, int last);

/// Replaces the target's report offset records by copies of the source's: an existing
/// target list is emptied and kept, a missing one is created when the source has one.
/// Nothing happens unless both records are given.
void CopyOffsetList(ent_tp* target, const ent_tp* source);

/// Appends to the record's hit list (made when absent; existing hits stay) a copy of
/// every source hit, re-expressed from PCS `from` to PCS `to` (hit_tp::ConvertPcs).
/// The source is unchanged.
void CopyHitsToPcs(ent_tp* record, const CObList* hits, short from, short to);
