/*
 * Holds the defaults, the completeness test and the binary form of a coordinate-system entry. The
 * stored form is a bare run of fields: 4 bytes of numbers, 96 of origin and axes, 24 of flags, 12
 * of axis indices, 1 of plane code, 24 of datum values and 1 of type, 162 in all. With no tags to
 * resynchronise on, the storing and loading branches must list the fields in the same order.
 */
#include "model/view_tp.h"

#include "platform/archive.h"

IMPLEMENT_SERIAL(view_tp, CObject, 1)

view_tp::view_tp()
    : m_firstNumber(-1), m_serial(-1), m_origin{}, m_axes{}, m_axisFlags{}, m_originFlags{},
      m_primaryAxis(-1), m_secondaryAxis(-1), m_thirdAxis(-1), m_datumPlaneCode(0), m_datumValues{},
      m_type('P')
{
}

// Only the exact value 1 counts as fixed; any other non-zero flag leaves the entry incomplete.
bool view_tp::IsComplete() const
{
    for (int i = 0; i < 3; ++i)
        if (m_axisFlags[i] != 1 || m_originFlags[i] != 1)
            return false;
    return true;
}

void view_tp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_firstNumber << m_serial;
        for (double v : m_origin)
            ar << v;
        for (const auto& row : m_axes)
            for (double v : row)
                ar << v;
        for (std::int32_t f : m_axisFlags)
            ar << f;
        for (std::int32_t f : m_originFlags)
            ar << f;
        ar << m_primaryAxis << m_secondaryAxis << m_thirdAxis << m_datumPlaneCode;
        for (double v : m_datumValues)
            ar << v;
        ar << m_type;
    } else {
        ar >> m_firstNumber >> m_serial;
        for (double& v : m_origin)
            ar >> v;
        for (auto& row : m_axes)
            for (double& v : row)
                ar >> v;
        for (std::int32_t& f : m_axisFlags)
            ar >> f;
        for (std::int32_t& f : m_originFlags)
            ar >> f;
        ar >> m_primaryAxis >> m_secondaryAxis >> m_thirdAxis >> m_datumPlaneCode;
        for (double& v : m_datumValues)
            ar >> v;
        ar >> m_type;
    }
}
