// The non-linear compensation table of one machine axis: calibration points in
// ascending order, owned by the table.
#pragma once
#include "platform/ob_array.h"

class CLinErrorEntry;

class CCompTable {
public:
    CCompTable() = default;
    CCompTable(const CCompTable&) = delete;
    CCompTable& operator=(const CCompTable&) = delete;
    /// Frees every entry.
    ~CCompTable();

    /// Appends an entry and takes ownership of it; returns its index.
    int Add(CLinErrorEntry* entry);
    /// The entry at the index, null when out of range.
    [[nodiscard]] CLinErrorEntry* GetAt(int index) const;
    [[nodiscard]] int GetSize() const { return m_entries.GetSize(); }
    /// Frees every entry and empties the table.
    void RemoveAll();

private:
    CObArray m_entries;
};
