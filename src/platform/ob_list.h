// The framework's doubly linked list of object pointers, with its position semantics:
// a POSITION names a node, GetNext/GetPrev return the element and move the position on,
// and the position becomes null past either end. The list does not own its elements.
// Nodes come from blocks the list owns (a block of the block size at a time, one block
// for all the elements a load reads), freed when the list is emptied or destroyed.
#pragma once
#include "platform/object.h"

#include <cstddef>

struct CObListPosition;
using POSITION = CObListPosition*;

class CObList : public CObject {
    DECLARE_SERIAL(CObList)

public:
    /// Nodes are allocated blockSize at a time (at least one).
    explicit CObList(int blockSize = 10);
    ~CObList() override;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    [[nodiscard]] int GetCount() const { return m_count; }
    [[nodiscard]] int GetSize() const { return m_count; }
    [[nodiscard]] bool IsEmpty() const { return m_count == 0; }

    /// Head and tail elements; the list must not be empty (null when it is).
    [[nodiscard]] CObject* GetHead() const;
    [[nodiscard]] CObject* GetTail() const;
    CObject* RemoveHead();
    CObject* RemoveTail();

    POSITION AddHead(CObject* element);
    POSITION AddTail(CObject* element);
    /// Appends every element of another list (the elements are shared, not copied).
    void AddTail(const CObList* other);
    void RemoveAll();

    [[nodiscard]] POSITION GetHeadPosition() const;
    [[nodiscard]] POSITION GetTailPosition() const;
    /// The element at pos; pos moves to the next (previous) node, null past the end.
    CObject* GetNext(POSITION& pos) const;
    CObject* GetPrev(POSITION& pos) const;
    [[nodiscard]] CObject* GetAt(POSITION pos) const;
    void SetAt(POSITION pos, CObject* element);
    void RemoveAt(POSITION pos);
    POSITION InsertBefore(POSITION pos, CObject* element);
    POSITION InsertAfter(POSITION pos, CObject* element);

    /// Position of the first node holding the element, searching after `startAfter`.
    [[nodiscard]] POSITION Find(const CObject* element, POSITION startAfter = nullptr) const;
    /// Position of the 0-based index; null when out of range.
    [[nodiscard]] POSITION FindIndex(int index) const;

    /// Writes the count and every element as an object reference; reading appends the
    /// elements read. A failed read frees the elements this read created.
    void Serialize(CArchive& ar) override;

    struct Node; // a POSITION points at one

private:
    struct Block;
    Node* NewNode(Node* next, Node* prev, CObject* data);
    // Unlinked nodes go back to the free list; the last one frees every block.
    void FreeNode(Node* node);
    void AddBlock(std::size_t nodes);

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
    int m_blockSize;
    Node* m_free = nullptr;
    Block* m_blocks = nullptr;
};
