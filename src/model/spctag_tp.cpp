/*
 * Gives a statistics tag its start values and moves it through an archive as a flat run of fields.
 */
#include "model/spctag_tp.h"

#include "platform/archive.h"

IMPLEMENT_SERIAL(spctag_tp, CObject, 1 | VERSIONABLE_SCHEMA)

spctag_tp::spctag_tp()
    : m_code(0), m_values{0.0, 0.0, 0.0, 0.0}, m_pairFlags{1, 1, 1, 1, 1}, m_pairValues{0.0, 0.0, 0.0, 0.0, 0.0},
      m_flag(1), m_ints{0, 1, 1, 0, 1, 2, -1}
{
}

// No count or field mark precedes the arrays, so both branches must name the fields in the same
// order. A change to one branch alone shifts every later field on loading.
void spctag_tp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_code;
        for (double v : m_values)
            ar << v;
        for (int i = 0; i < kPairCount; ++i)
            ar << m_pairFlags[i] << m_pairValues[i];
        ar << m_flag;
        for (std::int32_t v : m_ints)
            ar << v;
        ar << m_name;
    } else {
        (void)ar.GetObjectSchema();
        ar >> m_code;
        for (double& v : m_values)
            ar >> v;
        for (int i = 0; i < kPairCount; ++i)
            ar >> m_pairFlags[i] >> m_pairValues[i];
        ar >> m_flag;
        for (std::int32_t& v : m_ints)
            ar >> v;
        ar >> m_name;
    }
}
