/*
 * Keeps owned entries in a pointer array that does not delete them itself, so the destructor too
 * goes through RemoveAll.
 */
#include "model/comp_table.h"

#include "model/lin_error_entry.h"

CCompTable::~CCompTable()
{
    RemoveAll();
}

int CCompTable::Add(CLinErrorEntry* entry)
{
    return m_entries.Add(entry);
}

CLinErrorEntry* CCompTable::GetAt(int index) const
{
    return static_cast<CLinErrorEntry*>(m_entries.GetAt(index));
}

void CCompTable::RemoveAll()
{
    for (int i = 0; i < m_entries.GetSize(); ++i)
        delete m_entries.GetAt(i);
    m_entries.RemoveAll();
}
