#include "model/tol_tp.h"

#include "platform/archive.h"

IMPLEMENT_SERIAL(tol_tp, CObject, 1 | VERSIONABLE_SCHEMA)

// The fields have no meaningful start values; zero keeps a fresh item from carrying
// indeterminate bytes into a file.
tol_tp::tol_tp() : m_value(0.0), m_plus(0.0), m_minus(0.0), m_flag(0), m_letter(0) {}

void tol_tp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_letter << m_flag << m_value << m_plus << m_minus;
    } else {
        (void)ar.GetObjectSchema();
        ar >> m_letter >> m_flag >> m_value >> m_plus >> m_minus;
    }
}
