/*
 * Frees feature records from the inside out: the list hands over its head record, whose four
 * sub-lists go first, then its list entry, then the record itself. Each function nulls the
 * caller's pointer, so a repeated call does nothing.
 */
#include "model/record_list.h"

#include "model/ent_tp.h"

#include "platform/ob_list.h"

void FreeRecordList(CObList** list, char /*kind*/)
{
    if (!list || !*list)
        return;
    CObList* owned = *list;
    // Records own nothing the list holds: free them in one pass, then the nodes at once.
    owned->DeleteAllElements();
    delete owned;
    *list = nullptr;
}

void DeleteFeatureRecord(CObList* list, ent_tp** record, POSITION pos)
{
    if (!record || !*record)
        return;
    ent_tp* feature = *record;
    FreeRecordList(&feature->m_hitList, 'H');
    FreeRecordList(&feature->m_tolList, 'T');
    FreeRecordList(&feature->m_offsetList, 'O');
    FreeRecordList(&feature->m_spcTagList, 'S');
    // Unlinked before the delete, so the list never holds a pointer to a freed record.
    if (list && pos)
        list->RemoveAt(pos);
    delete feature;
    *record = nullptr;
}

void DeleteFeatureList(CObList** list)
{
    if (!list || !*list)
        return;
    CObList* owned = *list;
    // Both branches remove the head, which is what ends the loop.
    while (!owned->IsEmpty()) {
        POSITION head = owned->GetHeadPosition();
        auto* record = static_cast<ent_tp*>(owned->GetAt(head));
        if (record)
            DeleteFeatureRecord(owned, &record, head);
        else
            owned->RemoveAt(head);
    }
    delete owned;
    *list = nullptr;
}
