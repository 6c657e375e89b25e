/*
 * Plans the undo of records at the end of a feature list, decides whether a record may be toggled
 * as deleted, and checks and carries out moves within the list. PlanUndo counts the tail records
 * that go together, and ReleaseOfRecord tells what a single record gives back. For a move,
 * FindMoveSource and FindMoveTarget turn numbers into records, PcsStepCrossedByMove and
 * MoveKeepsReferences judge the new place, and MoveRecordAfter relinks the entry. Both checks take
 * the list in its order before the move, so they have to run first. Only MoveRecordAfter changes
 * the list, and no record is created or freed here.
 */
#include "editing/feature_list_edit.h"

#include "model/creation_code.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_references.h"
#include "model/globals.h"
#include "model/step_table.h"
#include "model/view_tp.h"
#include "platform/ob_list.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// A line with code 'P' was stored together with the record before it and is no feature
// of its own.
bool IsCompanionLine(const ent_tp& record)
{
    return record.m_kind == Kind::Line && CreationOf(record) == CreationCode::kPcsOrigin;
}

// The step data is read only for program steps; other kinds report 0.
int SubIdOf(const ent_tp& record)
{
    return record.m_kind == Kind::ProgramStep ? record.m_geometry.step.subId : 0;
}

bool IsStep(const ent_tp* record, StepId id)
{
    return record && record->m_kind == Kind::ProgramStep && record->m_geometry.step.subId == ToInt(id);
}

} // namespace

UndoPlan PlanUndo(const CObList* list)
{
    UndoPlan plan;
    if (!list || list->IsEmpty())
        return plan;
    const auto* last = static_cast<const ent_tp*>(list->GetTail());
    plan.records = 1;
    if (!last)
        return plan; // an empty entry goes alone
    plan.lastKind = last->m_kind;
    plan.lastSubId = SubIdOf(*last);
    if (IsCompanionLine(*last))
        plan.records = 2;
    else if (IsStep(last, StepId::kPcsComplete))
        plan.records = 2;
    else if (IsStep(last, StepId::kLibraryBlockEnd)) {
        // Walks back from the end record to the nearest begin record, counting both. Begin, A, B,
        // End gives 4, so the whole block is undone at once.
        int count = 0;
        for (POSITION pos = list->GetTailPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(list->GetPrev(pos));
            ++count;
            if (count > 1 && IsStep(f, StepId::kLibraryBlockBegin)) {
                plan.records = count;
                return plan;
            }
        }
        plan.records = 1; // no start record: the end record alone
    }
    // A record that should go with its predecessor may be the only one in the list; the plan then
    // drops from 2 to 1.
    if (plan.records > list->GetCount())
        plan.records = list->GetCount();
    return plan;
}

UndoRelease ReleaseOfRecord(const ent_tp& record)
{
    UndoRelease release;
    switch (record.KindOf()) {
    case FeatureKind::kPoint: case FeatureKind::kCircle: case FeatureKind::kPlane: case FeatureKind::kCylinder: case FeatureKind::kCone: case FeatureKind::kSphere:
    case FeatureKind::kPlanarProfileStep: case FeatureKind::kIntersect4:
        release.decrementCounters = true;
        // A negative number would wrap to a huge unsigned id, so anything not above zero becomes
        // 0.
        release.referenceId = record.m_referenceNumber > 0 ? static_cast<std::uint32_t>(record.m_referenceNumber) : 0;
        break;
    case FeatureKind::kLine:
        // A companion line is no feature of its own, so undoing it must leave the counters alone.
        release.decrementCounters = !IsCompanionLine(record);
        break;
    case FeatureKind::kAngle: case FeatureKind::kDistance:
        release.decrementCounters = true;
        release.releaseCount = 2;
        break;
    case FeatureKind::kProgramStep: {
        release.decrementCounters = true;
        const int subId = record.m_geometry.step.subId;
        // These steps carry their release count in the step parameter: 3 releases three, while -1
        // releases none. The origin steps release one each, and their range test relies on the ids
        // from kPcsOriginX to kPcsOriginXYZ being consecutive. Other steps only lower the
        // counters.
        if (subId == ToInt(StepId::kPcsAxisOriented) || subId == ToInt(StepId::kPcsAligned))
            release.releaseCount = record.m_stepParameter > 0 ? record.m_stepParameter : 0;
        else if (subId >= ToInt(StepId::kPcsOriginX) && subId <= ToInt(StepId::kPcsOriginXYZ))
            release.releaseCount = 1;
        break;
    }
    case FeatureKind::kStylusChange:
        release.decrementCounters = true;
        break;
    case FeatureKind::kPointCloud: case FeatureKind::kThreadLocation: case FeatureKind::kCircleProfileStep:
    case FeatureKind::kCadTransformStep: case FeatureKind::kPcsState: case FeatureKind::kVersion:
    case FeatureKind::kNone:
        break;
    }
    return release;
}

// Linked records are refused before their kind is looked at. Program steps follow the step table,
// where an unknown sub id counts as not togglable; other kinds need both the kind's flag and the
// record's own consent.
bool CanToggleDeleted(const ent_tp& record)
{
    if (record.m_linked == 1)
        return false;
    if (record.m_kind == Kind::ProgramStep) {
        const StepInfo* step = FindStep(record.m_geometry.step.subId);
        return step && step->togglable;
    }
    return KindUses(record.m_kind, kinduse::kMarksDeleted) && record.CanDelete();
}

ent_tp* FindMoveSource(const CObList* list, std::int32_t number)
{
    if (!list)
        return nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* f = static_cast<ent_tp*>(list->GetNext(pos));
        // The first record with the number decides: if it is linked the search ends with null,
        // even if a later one shares the number.
        if (f && f->m_featureNumber == number)
            return f->m_linked == 1 ? nullptr : f;
    }
    return nullptr;
}

// Keeps going to the last record with the number, so a move lands behind the whole group. With
// numbers 4, 5, 5, 6 and a wanted 5, the second 5 is returned.
ent_tp* FindMoveTarget(const CObList* list, std::int32_t number)
{
    if (!list)
        return nullptr;
    ent_tp* target = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* f = static_cast<ent_tp*>(list->GetNext(pos));
        if (!f || f->m_featureNumber != number)
            continue;
        // Nothing goes into a linked block; after its end record is outside it.
        if (f->m_linked == 1 && !IsStep(f, StepId::kLibraryBlockEnd))
            return nullptr;
        target = f;
    }
    return target;
}

bool MoveRecordAfter(CObList& list, ent_tp* source, ent_tp* target)
{
    if (!source || !target || source == target)
        return false;
    const POSITION from = list.Find(source);
    const POSITION after = list.Find(target);
    if (!from || !after)
        return false;
    POSITION next = after;
    list.GetNext(next);
    if (next == from)
        return false; // already right after the target
    // For a moment the source is in the list twice. Removal goes by the position found earlier,
    // because a new search after an upward move would meet the fresh entry first and undo the
    // move.
    list.InsertAfter(after, source);
    list.RemoveAt(from);
    return true;
}

namespace {

// A record whose values a run takes in the coordinate system current where it stands.
bool IsFeatureInPcs(const ent_tp& record)
{
    return IsGeometricKind(record.m_kind) || record.m_kind == Kind::Angle || record.m_kind == Kind::Distance;
}

bool IsPcsChangingStep(const ent_tp& record)
{
    if (record.m_kind != Kind::ProgramStep)
        return false;
    const StepInfo* step = FindStep(record.m_geometry.step.subId);
    return step && step->changesPcs;
}

} // namespace

// Returns null when the move crosses nothing relevant, the source itself when it is a coordinate
// system step that would pass a feature, and otherwise the step that a moved feature would pass.
const ent_tp* PcsStepCrossedByMove(const CObList& list, const ent_tp* source, const ent_tp* target)
{
    if (!source || !target || source == target)
        return nullptr;
    // The records between the source's place and its new place right after the target.
    std::vector<const ent_tp*> order;
    int from = -1, to = -1;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(list.GetNext(pos));
        if (f == source)
            from = static_cast<int>(order.size());
        if (f == target)
            to = static_cast<int>(order.size());
        order.push_back(f);
    }
    if (from < 0 || to < 0)
        return nullptr;
    // The target is passed on the way down but not on the way up, since the source lands behind
    // it. Moving from 2 to 5 checks places 3 to 5; moving from 5 to 2 checks 3 and 4.
    const int first = from < to ? from + 1 : to + 1;
    const int last = from < to ? to : from - 1;
    const bool sourceIsFeature = IsFeatureInPcs(*source);
    const bool sourceIsStep = IsPcsChangingStep(*source);
    if (!sourceIsFeature && !sourceIsStep)
        return nullptr;
    const ent_tp* crossed = nullptr;
    for (int i = first; i <= last; ++i) {
        const ent_tp* f = order[static_cast<size_t>(i)];
        if (!f || f->m_formatFlags.IsBitSet(formatbit::kDeleted))
            continue;
        if (sourceIsStep && IsFeatureInPcs(*f))
            return source;
        if (sourceIsFeature && IsPcsChangingStep(*f)) {
            // A completing step is reported even when another step was crossed earlier; without
            // one, the first step crossed is returned.
            if (f->m_geometry.step.subId == ToInt(StepId::kPcsComplete))
                return f;
            if (!crossed)
                crossed = f;
        }
    }
    return crossed;
}

bool MoveKeepsReferences(const CObList& list, const ent_tp* source, const ent_tp* target)
{
    if (!source || !target || source == target)
        return true;
    // Places in the order the move makes: the source right after the target.
    std::unordered_map<const ent_tp*, int> place;
    int index = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(list.GetNext(pos));
        if (!f || f == source)
            continue;
        // Numbers the records as if the move were done. For A, S, B, T, C with S moved behind T,
        // the places are A 0, B 1, T 2, S 3, C 4.
        place[f] = index++;
        if (f == target)
            place[source] = index++;
    }
    // The source gets a place only when the target is met, so a target outside the list leaves no
    // new order to check.
    if (!place.contains(source))
        return true;
    const int at = place[source];
    const std::uint32_t id = source->GetId();
    std::vector<std::uint32_t> named = ReferencedIds(*source);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(list.GetNext(pos));
        if (!f || f == source)
            continue;
        const auto it = std::find(named.begin(), named.end(), f->GetId());
        if (it != named.end()) {
            if (place[f] > at)
                return false; // a feature the source refers to would follow it
            named.erase(it);  // the first record with the id is the one referred to
        }
        if (RefersTo(*f, id) && place[f] < at)
            return false; // a record referring to the source would come before it
    }
    // Ids still in named belong to no record met in the list; they do not block the move.
    return true;
}
