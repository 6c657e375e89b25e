/*
 * Copies probe hits and offset records by value, so that a destination list holds objects of its
 * own. Each hit copy is built by one helper. The replacing functions check their source before
 * they free anything, and CopyHits is the whole-list case of CopyHitRange.
 */
#include "model/hit_copy.h"

#include "model/ent_tp.h"
#include "model/hit_source.h"
#include "model/hit_tp.h"
#include "model/offset_tp.h"
#include "model/record_list.h"
#include "platform/ob_list.h"

#include <new>

namespace {

// The copy is a plain hit_tp even when the source object is of a derived class; the caller owns
// it.
hit_tp* NewHitLike(const hit_tp& source)
{
    auto* hit = new hit_tp;
    hit->m_tag = source.m_tag;
    hit->m_approachCode = source.m_approachCode;
    for (int i = 0; i < 3; ++i)
        hit->m_position[i] = source.m_position[i];
    return hit;
}

} // namespace

void CopyHitRange(CObList** destination, const CObList* source, int first, int last)
{
    if (!destination || !source || source->IsEmpty())
        return;
    if (first == -1) {
        first = 0;
        // One past the greatest index: six hits give the range 0 to 6 while index ends at 5, so no
        // hit is left out.
        last = source->GetCount();
    }
    FreeRecordList(destination, 'H');
    *destination = new CObList(10);
    int index = 0;
    // Elements that are no hit_tp still advance index, so first and last count list places, not
    // hits.
    for (POSITION pos = source->GetHeadPosition(); pos; ++index) {
        const auto* hit = dynamic_cast<const hit_tp*>(source->GetNext(pos));
        if (!hit || index < first || index > last)
            continue;
        try {
            (*destination)->AddTail(NewHitLike(*hit));
        } catch (const std::bad_alloc&) {
            return;  // the hits copied so far stay
        }
    }
}

void TakeHits(ent_tp* record, IHitSource* hits)
{
    if (!record || !hits)
        return;
    if (!hits->Hits().empty()) {
        FreeRecordList(&record->m_hitList, 'H');
        record->m_hitList = new CObList(10);
        for (const hit_tp& hit : hits->Hits()) {
            try {
                record->m_hitList->AddTail(NewHitLike(hit));
            } catch (const std::bad_alloc&) {
                break;  // the hits copied so far stay
            }
        }
    }
    // Must follow the loop: Hits() is a view of the source's own storage, which HitBuffer clears
    // here.
    hits->ReleaseHits();
}

void CopyHits(ent_tp* record, const CObList* hits)
{
    if (!record)
        return;
    CopyHitRange(&record->m_hitList, hits, -1, 0);
}

void CopyOffsetList(ent_tp* target, const ent_tp* source)
{
    if (!target || !source)
        return;
    if (target->m_offsetList) {
        while (!target->m_offsetList->IsEmpty())
            delete target->m_offsetList->RemoveHead();
    } else if (source->m_offsetList) {
        target->m_offsetList = new CObList(10);
    }
    if (!source->m_offsetList)
        return;
    // The target list exists by now: it was there already or was made above because the source has
    // one.
    for (POSITION pos = source->m_offsetList->GetHeadPosition(); pos;) {
        if (const auto* offset = dynamic_cast<const offset_tp*>(source->m_offsetList->GetNext(pos)))
            target->m_offsetList->AddTail(new offset_tp(*offset));
    }
}

void CopyHitsToPcs(ent_tp* record, const CObList* hits, short from, short to)
{
    if (!record || !hits || hits->IsEmpty())
        return;
    if (!record->m_hitList)
        record->m_hitList = new CObList(10);
    for (POSITION pos = hits->GetHeadPosition(); pos;) {
        const auto* hit = dynamic_cast<const hit_tp*>(hits->GetNext(pos));
        if (!hit)
            continue;
        hit_tp* copy = NewHitLike(*hit);
        (void)copy->ConvertPcs(from, to);
        record->m_hitList->AddTail(copy);
    }
}
