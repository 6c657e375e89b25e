/*
 * Copies a list by making a new record from each element of the wanted class, so the copy shares
 * no element with its source; both public functions are one template with a different record type.
 */
#include "model/record_copy.h"

#include "model/spctag_tp.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"

template <typename Record>
static CObList* CopyList(const CObList* source)
{
    if (!source)
        return nullptr;
    auto* copy = new CObList(10);
    for (POSITION pos = source->GetHeadPosition(); pos;) {
        // GetNext also advances pos, so an element that fails the cast is skipped without stalling
        // the loop.
        if (const auto* record = dynamic_cast<const Record*>(source->GetNext(pos)))
            copy->AddTail(new Record(*record));
    }
    return copy;
}

CObList* CopyTolList(const CObList* source)
{
    return CopyList<tol_tp>(source);
}

CObList* CopySpcTagList(const CObList* source)
{
    return CopyList<spctag_tp>(source);
}
