/*
 * Stores and loads one path link, with the newest-only number, the path and the last-taken time in
 * the same order both ways.
 */
#include "statsout/varnoq_paths.h"

#include "platform/archive.h"
#include "platform/text.h"
#include "statsout/time_stamp_io.h"

IMPLEMENT_SERIAL(CVarnoqPaths, CObject, CVarnoqPaths::kSchema | VERSIONABLE_SCHEMA)

void CVarnoqPaths::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_newestOnly << m_path;
        SerializeTimeStamp(ar, m_lastTaken);
        return;
    }
    const unsigned schema = ar.GetObjectSchema();
    // Checked before any field is read, so a refused link keeps its values.
    if (schema > kSchema)
        ar.Fail(CArchiveException::badSchema,
                Format("path link schema %u is newer than this program reads (%u)", schema, kSchema));
    ar >> m_newestOnly >> m_path;
    SerializeTimeStamp(ar, m_lastTaken);
}
