// The framework's growable array of object pointers (0-based). It does not own its
// elements: deleting the array leaves them alone.
#pragma once
#include "platform/object.h"

#include <vector>

class CObArray : public CObject {
    DECLARE_SERIAL(CObArray)

public:
    CObArray() = default;
    CObArray(const CObArray&) = delete;
    CObArray& operator=(const CObArray&) = delete;

    [[nodiscard]] int GetSize() const { return static_cast<int>(m_data.size()); }
    [[nodiscard]] int GetCount() const { return GetSize(); }
    [[nodiscard]] int GetUpperBound() const { return GetSize() - 1; }
    [[nodiscard]] bool IsEmpty() const { return m_data.empty(); }
    /// Grows with null elements or shrinks (without deleting what is cut off).
    void SetSize(int newSize);

    /// Out-of-range indices give null and change nothing.
    [[nodiscard]] CObject* GetAt(int index) const;
    void SetAt(int index, CObject* element);
    /// Sets the element, growing the array with nulls as needed.
    void SetAtGrow(int index, CObject* element);
    [[nodiscard]] CObject* operator[](int index) const { return GetAt(index); }

    int Add(CObject* element);
    /// Inserts `count` copies of the element before index (at the end when index >= size).
    void InsertAt(int index, CObject* element, int count = 1);
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { m_data.clear(); }

    /// Count, then every element as an object reference; loading replaces the contents.
    /// A failed read frees the elements this read created.
    void Serialize(CArchive& ar) override;

protected:
    std::vector<CObject*> m_data;
};
