#include "model/record_list.h"

#include "platform/ob_list.h"

void FreeRecordList(CObList** list, char /*kind*/)
{
    if (!list || !*list)
        return;
    CObList* owned = *list;
    while (!owned->IsEmpty())
        delete owned->RemoveHead();
    owned->RemoveAll();
    delete owned;
    *list = nullptr;
}
