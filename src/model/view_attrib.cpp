/*
 * Stores and loads a stored view's key, name and values. The bytes carry no field tags, so both
 * branches of Serialize must keep the same order.
 */
#include "model/view_attrib.h"

#include "platform/archive.h"

IMPLEMENT_SERIAL(CViewAttrib, CObject, 0 | VERSIONABLE_SCHEMA)

CViewAttrib::CViewAttrib()
    : m_key(0), m_values{1.0, 1.0, 1.0, 1.0, 0.5, 0.5, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}
{
}

void CViewAttrib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_key << m_name;
        for (double v : m_values)
            ar << v;
    } else {
        (void)ar.GetObjectSchema();
        ar >> m_key >> m_name;
        for (double& v : m_values)
            ar >> v;
    }
}
