/*
 * Stores or loads a time stamp, status first in both directions.
 */
#include "statsout/time_stamp_io.h"

#include "platform/archive.h"

void SerializeTimeStamp(CArchive& ar, COleDateTime& stamp)
{
    if (ar.IsStoring())
        ar << stamp.m_status << stamp.m_dt;
    else
        ar >> stamp.m_status >> stamp.m_dt;
}
