#include "model/hit_tp.h"

#include "model/pcs_transform.h"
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

std::int32_t hit_tp::ConvertPcs(std::int16_t from, std::int16_t to)
{
    if (from == to)
        return 1;
    double inFrom[3];
    MachineToPcs(inFrom, m_position, from, true);
    PcsToMachine(m_position, inFrom, to, true);
    return 1;
}
