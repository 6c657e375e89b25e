/*
 * Writes or reads the flag word unmasked, so every bit survives.
 */
#include "statsout/varnoq_flags.h"

#include "platform/archive.h"

IMPLEMENT_SERIAL(CVarnoqFlags, CObject, 0)

void CVarnoqFlags::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_flags;
    else
        ar >> m_flags;
}
