#include "model/hit_copy.h"

#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/record_list.h"
#include "platform/ob_list.h"

#include <new>

namespace {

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

void CopyHitRange(CObList** destination, CObList** hits, bool move, int first, int last)
{
    if (!hits || !destination)
        return;
    move = move && hits == &g_hitList;
    CObList* source = *hits;
    if (source && !source->IsEmpty()) {
        if (first == -1) {
            first = 0;
            last = source->GetCount();
        }
        FreeRecordList(destination, 'H');
        *destination = new CObList(10);
        int index = 0;
        bool copying = true;
        POSITION pos = source->GetHeadPosition();
        while (move ? !source->IsEmpty() : pos != nullptr) {
            CObject* element = move ? source->RemoveHead() : source->GetNext(pos);
            const auto* hit = dynamic_cast<const hit_tp*>(element);
            if (hit && copying && index >= first && index <= last) {
                try {
                    (*destination)->AddTail(NewHitLike(*hit));
                } catch (const std::bad_alloc&) {
                    copying = false;  // the hits copied so far stay
                }
            }
            if (move)
                delete element;
            ++index;
        }
    }
    if (move)
        FreeRecordList(hits, 'H');
}
