/*
 * Builds an attribute and carries it through an archive. Storing and loading name the same six
 * fields in the same order, so a change to one branch needs the other.
 */
#include "model/data_attrib.h"

#include "platform/archive.h"

IMPLEMENT_SERIAL(CDataAttrib, CObject, 0 | VERSIONABLE_SCHEMA)

CDataAttrib::CDataAttrib() : CDataAttrib(0, 0) {}

CDataAttrib::CDataAttrib(std::int32_t id, std::int32_t subId, double v1, double v2, double v3)
    : m_subId(subId), m_id(id), m_values{v1, v2, v3}
{
}

void CDataAttrib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_id << m_text << m_subId << m_values[0] << m_values[1] << m_values[2];
    } else {
        (void)ar.GetObjectSchema();
        ar >> m_id >> m_text >> m_subId >> m_values[0] >> m_values[1] >> m_values[2];
    }
}
