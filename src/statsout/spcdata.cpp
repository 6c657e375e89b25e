#include "statsout/spcdata.h"

#include "model/ent_tp.h"
#include "model/record_copy.h"
#include "model/record_list.h"

void spcdata::CopySpcTags(ent_tp* target, const ent_tp* source)
{
    if (!target || !source || target == source)
        return;
    FreeRecordList(&target->m_spcTagList, 'S');
    target->m_spcTagList = CopySpcTagList(source->m_spcTagList);
}
