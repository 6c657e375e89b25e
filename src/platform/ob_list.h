// The framework's doubly linked list of object pointers, with its position semantics:
// a POSITION names a node, GetNext/GetPrev return the element and move the position on,
// and the position becomes null past either end. The list does not own its elements.
// Nodes come from blocks the list owns (a block of the block size at a time, one block
// for all the elements a load reads), freed when the list is emptied or destroyed.
#pragma once
#include "platform/object.h"
#include "platform/sanitizer.h"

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
    [[nodiscard]] CObject* GetHead() const { return m_head ? m_head->data : nullptr; }
    [[nodiscard]] CObject* GetTail() const { return m_tail ? m_tail->data : nullptr; }
    CObject* RemoveHead();
    CObject* RemoveTail();

    POSITION AddHead(CObject* element);
    POSITION AddTail(CObject* element)
    {
        Node* node = NewNode(nullptr, m_tail, element);
        (m_tail ? m_tail->next : m_head) = node;
        m_tail = node;
        return ToPos(node);
    }
    /// Appends every element of another list (the elements are shared, not copied).
    void AddTail(const CObList* other);
    void RemoveAll();
    /// Deletes every element (null ones are skipped) and empties the list, for a list that
    /// owns its elements. They go in no set order: when every node holds an element, as
    /// after a load, the nodes are read in memory order instead of link by link, which for
    /// the half a million hits of a program is most of the time its free takes.
    void DeleteAllElements();

    // Inline: programs walk lists of hundreds of thousands of records.
    [[nodiscard]] POSITION GetHeadPosition() const { return ToPos(m_head); }
    [[nodiscard]] POSITION GetTailPosition() const { return ToPos(m_tail); }
    /// The element at pos; pos moves to the next (previous) node, null past the end.
    CObject* GetNext(POSITION& pos) const
    {
        const Node* node = ToNode(pos);
        if (!node)
            return nullptr;
        pos = ToPos(node->next);
        return node->data;
    }
    CObject* GetPrev(POSITION& pos) const
    {
        const Node* node = ToNode(pos);
        if (!node)
            return nullptr;
        pos = ToPos(node->prev);
        return node->data;
    }
    [[nodiscard]] CObject* GetAt(POSITION pos) const
    {
        const Node* node = ToNode(pos);
        return node ? node->data : nullptr;
    }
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

    struct Node { // a POSITION points at one
        Node* next;
        Node* prev;
        CObject* data;
    };

private:
    static Node* ToNode(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    static POSITION ToPos(Node* node) { return reinterpret_cast<POSITION>(node); }
    struct Block;
    Node* NewNode(Node* next, Node* prev, CObject* data)
    {
        if (!m_free)
            AddBlock(static_cast<std::size_t>(m_blockSize));
        Node* node = m_free;
        UnpoisonMemory(node, sizeof(Node));
        m_free = node->next;
        node->next = next;
        node->prev = prev;
        node->data = data;
        ++m_count;
        return node;
    }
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
