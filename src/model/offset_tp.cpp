#include "model/offset_tp.h"

#include "platform/archive.h"

IMPLEMENT_SERIAL(offset_tp, CObject, 1 | VERSIONABLE_SCHEMA)

// Zero rather than indeterminate: a fresh record may be stored before anyone fills it.
offset_tp::offset_tp()
    : m_vector{0.0, 0.0, 0.0}, m_int1(0), m_int2(0), m_int3(0), m_value(0.0), m_int4(0), m_int5(0), m_int6(0)
{
}

void offset_tp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_int1 << m_vector[0] << m_vector[1] << m_vector[2] << m_int2 << m_int3 << m_value << m_int4
           << m_int5 << m_int6 << m_text;
    } else {
        (void)ar.GetObjectSchema();
        ar >> m_int1 >> m_vector[0] >> m_vector[1] >> m_vector[2] >> m_int2 >> m_int3 >> m_value >> m_int4 >>
            m_int5 >> m_int6 >> m_text;
    }
}
