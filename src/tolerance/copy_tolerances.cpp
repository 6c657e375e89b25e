/*
 * Replaces one feature's tolerances with copies of another's, refusing a self-copy because freeing
 * the target's list would destroy the source.
 */
#include "tolerance/copy_tolerances.h"

#include "model/ent_tp.h"
#include "model/record_copy.h"
#include "model/record_list.h"

void CopyTolerances(ent_tp* target, const ent_tp* source)
{
    if (!target || !source || target == source)
        return;
    FreeRecordList(&target->m_tolList, 'T');
    target->m_tolList = CopyTolList(source->m_tolList);
    target->m_formatFlags.TakeToleranceFormats(source->m_formatFlags);
}
