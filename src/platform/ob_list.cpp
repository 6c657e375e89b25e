#include "platform/ob_list.h"

#include "platform/archive.h"

struct CObList::Node {
    Node* next;
    Node* prev;
    CObject* data;
};

static CObList::Node* ToNode(POSITION pos) { return reinterpret_cast<CObList::Node*>(pos); }
static POSITION ToPos(CObList::Node* node) { return reinterpret_cast<POSITION>(node); }

IMPLEMENT_SERIAL(CObList, CObject, 0)

CObList::CObList(int) {}

CObList::~CObList()
{
    RemoveAll();
}

CObject* CObList::GetHead() const { return m_head ? m_head->data : nullptr; }
CObject* CObList::GetTail() const { return m_tail ? m_tail->data : nullptr; }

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
    Node* node = new Node{m_head, nullptr, element};
    if (m_head)
        m_head->prev = node;
    else
        m_tail = node;
    m_head = node;
    ++m_count;
    return ToPos(node);
}

POSITION CObList::AddTail(CObject* element)
{
    Node* node = new Node{nullptr, m_tail, element};
    if (m_tail)
        m_tail->next = node;
    else
        m_head = node;
    m_tail = node;
    ++m_count;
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
    Node* n = m_head;
    while (n) {
        Node* next = n->next;
        delete n;
        n = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
}

POSITION CObList::GetHeadPosition() const { return ToPos(m_head); }
POSITION CObList::GetTailPosition() const { return ToPos(m_tail); }

CObject* CObList::GetNext(POSITION& pos) const
{
    Node* node = ToNode(pos);
    if (!node)
        return nullptr;
    pos = ToPos(node->next);
    return node->data;
}

CObject* CObList::GetPrev(POSITION& pos) const
{
    Node* node = ToNode(pos);
    if (!node)
        return nullptr;
    pos = ToPos(node->prev);
    return node->data;
}

CObject* CObList::GetAt(POSITION pos) const
{
    Node* node = ToNode(pos);
    return node ? node->data : nullptr;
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
    delete node;
    --m_count;
}

POSITION CObList::InsertBefore(POSITION pos, CObject* element)
{
    Node* at = ToNode(pos);
    if (!at)
        return AddHead(element);
    Node* node = new Node{at, at->prev, element};
    (at->prev ? at->prev->next : m_head) = node;
    at->prev = node;
    ++m_count;
    return ToPos(node);
}

POSITION CObList::InsertAfter(POSITION pos, CObject* element)
{
    Node* at = ToNode(pos);
    if (!at)
        return AddTail(element);
    Node* node = new Node{at->next, at, element};
    (at->next ? at->next->prev : m_tail) = node;
    at->next = node;
    ++m_count;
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
    Node* before = m_tail;
    try {
        for (std::size_t i = 0; i < count; ++i)
            AddTail(ar.ReadObject(nullptr));
    } catch (...) {
        // Each object has one owner in the archive, so what this read made is ours to free.
        while (m_tail != before)
            DeleteArchivedObject(RemoveTail());
        throw;
    }
}
