/*
 * Holds object pointers in a vector behind an int-indexed interface, where a range check absorbs a
 * bad index before it can reach the vector. Growing fills with nulls, and removal drops pointers
 * without deleting them. Serialize is the exception: when a load fails, it deletes the objects it
 * has read and then rethrows.
 */
#include "platform/ob_array.h"

#include "platform/archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CObArray, CObject, 0)

void CObArray::SetSize(int newSize)
{
    m_data.resize(static_cast<size_t>(std::max(newSize, 0)), nullptr);
}

CObject* CObArray::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_data[static_cast<size_t>(index)] : nullptr;
}

void CObArray::SetAt(int index, CObject* element)
{
    if (index >= 0 && index < GetSize())
        m_data[static_cast<size_t>(index)] = element;
}

void CObArray::SetAtGrow(int index, CObject* element)
{
    if (index < 0)
        return;
    if (index >= GetSize())
        SetSize(index + 1);
    m_data[static_cast<size_t>(index)] = element;
}

int CObArray::Add(CObject* element)
{
    m_data.push_back(element);
    return GetUpperBound();
}

void CObArray::InsertAt(int index, CObject* element, int count)
{
    if (index < 0 || count <= 0)
        return;
    // An index past the end is clamped, so unlike SetAtGrow this leaves no null gap: index 9 in an
    // array of 3 inserts at 3.
    const size_t at = std::min(static_cast<size_t>(index), m_data.size());
    m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(count), element);
}

void CObArray::RemoveAt(int index, int count)
{
    if (index < 0 || count <= 0 || index >= GetSize())
        return;
    // The sum is taken in size_t so that a large count cannot overflow int; index 2 with count 10
    // in an array of 5 gives end 5.
    const size_t end = std::min(m_data.size(), static_cast<size_t>(index) + static_cast<size_t>(count));
    m_data.erase(m_data.begin() + index, m_data.begin() + static_cast<std::ptrdiff_t>(end));
}

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_data.size());
        for (CObject* element : m_data)
            ar.WriteObject(element);
        return;
    }
    // Loading replaces the contents, as the framework's array does.
    m_data.clear();
    const size_t count = ar.ReadCount();
    const size_t before = 0;
    try {
        // Reserving first means push_back cannot fail to allocate once ReadObject has returned an
        // object, which would then be missing from m_data and never freed.
        m_data.reserve(before + count);
        for (size_t i = 0; i < count; ++i)
            m_data.push_back(ar.ReadObject(nullptr));
    } catch (...) {
        // Each object has one owner in the archive, so what this read made is ours to free.
        for (size_t i = before; i < m_data.size(); ++i)
            DeleteArchivedObject(m_data[i]);
        m_data.resize(before);
        throw;
    }
}
