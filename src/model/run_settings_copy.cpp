/*
 * Turns one feature's operator settings into independent copies on another feature. Record lists
 * are released on the target and rebuilt from the source, while plain values and arrays are
 * overwritten in place.
 */
#include "model/run_settings_copy.h"

#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/hit_copy.h"
#include "model/record_copy.h"
#include "model/record_list.h"

#include <algorithm>
#include <iterator>

void CopyRunSettings(ent_tp& target, const ent_tp& source)
{
    // Without this test a self-copy would free the very list it reads from next.
    if (&target == &source)
        return;
    FreeRecordList(&target.m_tolList, 'T');
    target.m_tolList = CopyTolList(source.m_tolList);
    target.m_formatFlags.TakeToleranceFormats(source.m_formatFlags);
    target.m_label = source.m_label;
    // Tolerance nominals of X, Y, Z, E, I, J, K are stored relative to the report offsets.
    std::copy(std::begin(source.m_reportOffsets), std::end(source.m_reportOffsets), target.m_reportOffsets);
    CopyOffsetList(&target, &source);
    target.m_offsetFlags = source.m_offsetFlags;
    target.m_printFlags = source.m_printFlags;
    target.m_spcFlags = source.m_spcFlags;
    FreeRecordList(&target.m_spcTagList, 'S');
    target.m_spcTagList = CopySpcTagList(source.m_spcTagList);
    target.m_toleranceGroup = source.m_toleranceGroup;
    target.m_runValue = source.m_runValue;
    std::copy(std::begin(source.m_runVector), std::end(source.m_runVector), target.m_runVector);
    // The contents are assigned into the target's own bag, so the two features never share one. A
    // source without a bag leaves the target's as it is.
    if (source.m_attributes) {
        if (!target.m_attributes)
            target.m_attributes = new CDataArray;
        *target.m_attributes = *source.m_attributes;
    }
}
