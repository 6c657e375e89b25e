// The rules of editing the feature list that need no window: which records Undo takes from
// the tail and what each removal releases, which records may carry the deleted mark, where
// a moved record goes, and the reset of a coordinate-system entry an undone step built.
#pragma once
#include <cstdint>

class CObList;
class ent_tp;

/// What undoing the tail of a list takes away, worked out before anything is removed.
struct UndoPlan {
    int records = 0;              ///< records to remove from the tail; 0: nothing to undo
    std::int16_t lastKind = 0;    ///< kind of the last record
    int lastSubId = 0;            ///< its step sub-id (kind 1024), else 0
};

/// The records Undo removes from the tail: two for a projected line ('P', stored with the
/// record before it) and for "PCS established" (100); a library block's end record (503)
/// with everything back to its start record (502). An end record without a start record
/// is taken alone, so that a damaged block never takes the whole program with it.
[[nodiscard]] UndoPlan PlanUndo(const CObList* list);

/// The counters and references one removed record gives back, by its kind.
struct UndoRelease {
    bool decrementCounters = false; ///< the feature count and the last feature number
    int releaseCount = 0;           ///< references of the k last remaining features to release
    std::uint32_t referenceId = 0;  ///< the feature this record referred to (0: none)
};
[[nodiscard]] UndoRelease ReleaseOfRecord(const ent_tp& record);

/// The record may take or lose the deleted mark: no fixed mark, and either a geometric
/// kind nothing refers to or a program step of a sub-id the operator may switch off.
[[nodiscard]] bool CanToggleDeleted(const ent_tp& record);

/// The move's source: the first record of the list with the number; null when there is
/// none or it belongs to a linked library block.
[[nodiscard]] ent_tp* FindMoveSource(const CObList* list, std::int32_t number);
/// The move's target: the last record with the number; null when there is none or when a
/// record with that number lies in a linked library block (its end record excepted).
[[nodiscard]] ent_tp* FindMoveTarget(const CObList* list, std::int32_t number);
/// Takes source out of the list and puts it right after target; nothing when they are the
/// same record or either is not in the list. True when the order changed.
bool MoveRecordAfter(CObList& list, ent_tp* source, ent_tp* target);

/// Moving source after target keeps every reference that involves source pointing back:
/// the features it names stay before it and the records that name it stay after it.
[[nodiscard]] bool MoveKeepsReferences(const CObList& list, const ent_tp* source, const ent_tp* target);

/// The step that makes, moves or recalls the coordinate system which moving source right
/// after target would carry a feature across: a feature measured in one system would be
/// measured and reported in another. Source a feature: the first such step passed over
/// ("PCS n Established" when one is); source such a step: itself, when a feature is passed
/// over. Deleted records are passed over as a run passes them. Null when every feature
/// keeps its system.
[[nodiscard]] const ent_tp* PcsStepCrossedByMove(const CObList& list, const ent_tp* source, const ent_tp* target);
