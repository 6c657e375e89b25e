#include "model/hit_tp.h"

#include "platform/archive.h"

IMPLEMENT_SERIAL(hit_tp, CObject, 1 | VERSIONABLE_SCHEMA)

hit_tp::hit_tp() : m_position{0.0, 0.0, 0.0}, m_tag(-1), m_approachCode(0) {}

void hit_tp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_tag << m_approachCode << m_position[0] << m_position[1] << m_position[2];
    } else {
        (void)ar.GetObjectSchema();
        ar >> m_tag >> m_approachCode >> m_position[0] >> m_position[1] >> m_position[2];
    }
}
