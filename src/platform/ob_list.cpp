/*
 * Links nodes that are carved out of raw memory blocks and recycled through a free list. Free
 * nodes are kept poisoned; NewNode unpoisons one as it takes it, and FreeNode poisons it again.
 * When the count falls to zero all blocks are released together, so the free list is reset with
 * them. A load adds nodes in larger blocks and, if it fails, takes back what it appended.
 */
#include "platform/ob_list.h"

#include "platform/archive.h"
#include "platform/sanitizer.h"

#include <algorithm>
#include <new>

// A block's nodes follow its header.
struct CObList::Block {
    Block* next;
    std::size_t nodes;
};

IMPLEMENT_SERIAL(CObList, CObject, 0)

CObList::CObList(int blockSize) : m_blockSize(std::max(blockSize, 1)) {}

void CObList::AddBlock(std::size_t nodes)
{
    void* memory = ::operator new(sizeof(Block) + nodes * sizeof(Node));
    auto* block = static_cast<Block*>(memory);
    block->next = m_blocks;
    block->nodes = nodes;
    m_blocks = block;
    // Handed out in address order, so that a walk of the list walks memory.
    Node* first = reinterpret_cast<Node*>(block + 1);
    for (std::size_t i = nodes; i-- > 0;) {
        // Running from the last node down leaves first[0] at the top of the free list: three nodes
        // are linked as 2, 1, 0 and handed out as 0, 1, 2.
        first[i].next = m_free;
        m_free = &first[i];
    }
    // The links are written before poisoning, and NewNode unpoisons a node before it reads the
    // link.
    PoisonMemory(first, nodes * sizeof(Node));
}

void CObList::FreeNode(Node* node)
{
    node->next = m_free;
    m_free = node;
    PoisonMemory(node, sizeof(Node));
    // Releasing the blocks destroys node itself, so callers must have read its data and links
    // before they call.
    if (--m_count == 0)
        RemoveAll();
}

CObList::~CObList()
{
    RemoveAll();
}

CObject* CObList::RemoveHead()
{
    if (!m_head)
        return nullptr;
    CObject* data = m_head->data;
    RemoveAt(ToPos(m_head));
    return data;
}

CObject* CObList::RemoveTail()
{
    if (!m_tail)
        return nullptr;
    CObject* data = m_tail->data;
    RemoveAt(ToPos(m_tail));
    return data;
}

POSITION CObList::AddHead(CObject* element)
{
    Node* node = NewNode(m_head, nullptr, element);
    if (m_head)
        m_head->prev = node;
    else
        m_tail = node;
    m_head = node;
    return ToPos(node);
}

void CObList::AddTail(const CObList* other)
{
    if (!other)
        return;
    for (Node* n = other->m_head; n; n = n->next)
        AddTail(n->data);
}

void CObList::RemoveAll()
{
    while (m_blocks) {
        Block* next = m_blocks->next;
        UnpoisonMemory(m_blocks + 1, m_blocks->nodes * sizeof(Node));
        ::operator delete(m_blocks);
        m_blocks = next;
    }
    m_free = nullptr;
    m_head = m_tail = nullptr;
    m_count = 0;
}

void CObList::SetAt(POSITION pos, CObject* element)
{
    if (Node* node = ToNode(pos))
        node->data = element;
}

void CObList::RemoveAt(POSITION pos)
{
    Node* node = ToNode(pos);
    if (!node)
        return;
    (node->prev ? node->prev->next : m_head) = node->next;
    (node->next ? node->next->prev : m_tail) = node->prev;
    FreeNode(node);
}

void CObList::DeleteAllElements()
{
    // This also holds for a list without blocks, where the loop has nothing to visit.
    if (!m_free) {
        // No free node: every node of every block holds an element.
        for (const Block* block = m_blocks; block; block = block->next) {
            const Node* nodes = reinterpret_cast<const Node*>(block + 1);
            for (std::size_t i = 0; i < block->nodes; ++i)
                delete nodes[i].data;
        }
    } else {
        for (const Node* n = m_head; n; n = n->next)
            delete n->data;
    }
    RemoveAll();
}

POSITION CObList::InsertBefore(POSITION pos, CObject* element)
{
    Node* at = ToNode(pos);
    // A null position means the front here, and the end in InsertAfter.
    if (!at)
        return AddHead(element);
    Node* node = NewNode(at, at->prev, element);
    (at->prev ? at->prev->next : m_head) = node;
    at->prev = node;
    return ToPos(node);
}

POSITION CObList::InsertAfter(POSITION pos, CObject* element)
{
    Node* at = ToNode(pos);
    if (!at)
        return AddTail(element);
    Node* node = NewNode(at->next, at, element);
    (at->next ? at->next->prev : m_tail) = node;
    at->next = node;
    return ToPos(node);
}

POSITION CObList::Find(const CObject* element, POSITION startAfter) const
{
    Node* n = startAfter ? ToNode(startAfter)->next : m_head;
    for (; n; n = n->next)
        if (n->data == element)
            return ToPos(n);
    return nullptr;
}

POSITION CObList::FindIndex(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    Node* n = m_head;
    while (index-- > 0)
        n = n->next;
    return ToPos(n);
}

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::size_t>(m_count));
        for (Node* n = m_head; n; n = n->next)
            ar.WriteObject(n->data);
        return;
    }
    const std::size_t count = ar.ReadCount();
    // The old tail marks where the appended part begins. It is null for an empty list, and m_tail
    // becomes null again once everything is removed.
    Node* before = m_tail;
    try {
        for (std::size_t i = 0; i < count; ++i) {
            // The nodes of what is left to read in one block, up to a bound: the count is
            // only checked against the bytes left, two for each element.
            if (!m_free)
                AddBlock(std::min<std::size_t>(count - i, std::size_t{1} << 16));
            // A free node is ready before ReadObject runs, so AddTail needs no allocation that
            // could throw and lose the new object. Reading 70000 elements into a fresh list takes
            // blocks of 65536 and 4464 nodes.
            AddTail(ar.ReadObject(nullptr));
        }
    } catch (...) {
        // Each object has one owner in the archive, so what this read made is ours to free.
        while (m_tail != before)
            DeleteArchivedObject(RemoveTail());
        throw;
    }
}
