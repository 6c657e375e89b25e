#include "model/pmac_pt.h"

#include "platform/archive.h"

IMPLEMENT_SERIAL(CPmacPt, CObject, 0)

namespace {
constexpr std::uint32_t kTypeBits = CPmacPt::kInterim | CPmacPt::kMeasured | CPmacPt::kStandOff | CPmacPt::kGeneral;
} // namespace

CPmacPt::CPmacPt()
    : m_rotary(0), m_position{0.0, 0.0, 0.0}, m_tipVector{0.0, 0.0, 0.0}, m_rotaryAngle(0.0), m_probe(0), m_pcs(0),
      m_assigned(0), m_flags(kInterim | kAbsolute)
{
}

CPmacPt::CPmacPt(int type) : CPmacPt()
{
    SetType(type);
}

CPmacPt& CPmacPt::operator=(const CPmacPt& other)
{
    if (!(*this == other)) {
        m_rotary = other.m_rotary;
        for (int k = 0; k < 3; ++k) {
            m_position[k] = other.m_position[k];
            m_tipVector[k] = other.m_tipVector[k];
        }
        m_rotaryAngle = other.m_rotaryAngle;
        m_probe = other.m_probe;
        m_pcs = other.m_pcs;
        m_assigned = other.m_assigned;
        m_flags = other.m_flags;
    }
    return *this;
}

bool CPmacPt::operator==(const CPmacPt& other) const
{
    for (int k = 0; k < 3; ++k)
        if (m_position[k] != other.m_position[k] || m_tipVector[k] != other.m_tipVector[k])
            return false;
    return m_flags == other.m_flags && m_rotaryAngle == other.m_rotaryAngle && m_pcs == other.m_pcs &&
           m_probe == other.m_probe && m_rotary == other.m_rotary;
}

bool CPmacPt::SetType(int type)
{
    static constexpr std::uint32_t bits[] = {kInterim, kMeasured, kStandOff, kGeneral};
    if (type < 0 || type > 3)
        return false;
    m_flags = (m_flags & ~kTypeBits) | bits[type];
    return true;
}

int CPmacPt::GetType() const
{
    if (m_flags & kInterim)
        return typeInterim;
    if (m_flags & kMeasured)
        return typeMeasured;
    if (m_flags & kStandOff)
        return typeStandOff;
    if (m_flags & kGeneral)
        return typeGeneral;
    return typeNone;
}

void CPmacPt::SetAbsolute(bool absolute)
{
    if (absolute)
        m_flags = (m_flags | kAbsolute) & ~kRelative;
    else
        m_flags = (m_flags | kRelative) & ~kAbsolute;
}

void CPmacPt::SetMetric(bool metric)
{
    if (metric)
        m_flags |= kMetric;
    else
        m_flags &= ~kMetric;
}

void CPmacPt::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_position[0] << m_position[1] << m_position[2] << m_tipVector[0] << m_tipVector[1] << m_tipVector[2]
           << m_rotaryAngle << m_flags << m_pcs << m_probe << m_rotary;
    } else {
        ar >> m_position[0] >> m_position[1] >> m_position[2] >> m_tipVector[0] >> m_tipVector[1] >>
            m_tipVector[2] >> m_rotaryAngle >> m_flags >> m_pcs >> m_probe >> m_rotary;
        m_assigned = 0;
    }
}
