/*
 * Walks a list from either end to the element that a signed position names.
 */
#include "model/feature_db.h"

#include "platform/ob_list.h"

CObject* GetNthObject(const CObList* list, short n)
{
    if (!list || n == 0)
        return nullptr;
    // Held as int, so n = -32768 gives 32768 without overflow.
    const int count = n > 0 ? n : -n;
    if (count > list->GetCount())
        return nullptr;
    POSITION pos = n > 0 ? list->GetHeadPosition() : list->GetTailPosition();
    CObject* element = nullptr;
    for (int i = 0; i < count && pos; ++i)
        element = n > 0 ? list->GetNext(pos) : list->GetPrev(pos);
    return element;
}
