/*
 * Carries the motion settings of a DCC path as plain values that are compared exactly, field by
 * field, and written to or read from an archive in one fixed order.
 */
#include "model/pmac_attrib.h"

#include "platform/archive.h"

IMPLEMENT_SERIAL(CPmacAttrib, CObject, 0)

CPmacAttrib::CPmacAttrib() : m_traverseSpeed(0.0), m_probeSpeed(0.0), m_standOff(0.0), m_overTravel(0.0), m_blend(0)
{
}

CPmacAttrib& CPmacAttrib::operator=(const CPmacAttrib& other)
{
    if (!(*this == other)) {
        m_traverseSpeed = other.m_traverseSpeed;
        m_probeSpeed = other.m_probeSpeed;
        m_standOff = other.m_standOff;
        m_overTravel = other.m_overTravel;
        m_blend = other.m_blend;
    }
    return *this;
}

bool CPmacAttrib::operator==(const CPmacAttrib& other) const
{
    return m_traverseSpeed == other.m_traverseSpeed && m_probeSpeed == other.m_probeSpeed &&
           m_standOff == other.m_standOff && m_overTravel == other.m_overTravel && m_blend == other.m_blend;
}

void CPmacAttrib::Serialize(CArchive& ar)
{
    // Both branches must name the fields in the same order, since the archive body holds bare
    // values without tags.
    if (ar.IsStoring())
        ar << m_traverseSpeed << m_probeSpeed << m_standOff << m_overTravel << m_blend;
    else
        ar >> m_traverseSpeed >> m_probeSpeed >> m_standOff >> m_overTravel >> m_blend;
}
