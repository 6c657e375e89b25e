// The statistics files' time stamp in the object archive: a 32-bit status, then the OLE
// date (days since 30 December 1899) as an 8-byte double; 12 bytes.
#pragma once
#include "platform/ole_date_time.h"

class CArchive;

/// Writes or reads the stamp, as the archive's direction says.
void SerializeTimeStamp(CArchive& ar, COleDateTime& stamp);
