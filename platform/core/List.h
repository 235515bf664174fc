// CList and the typed lists: doubly linked lists of nodes.
//
// Nodes are made nBlockSize at a time (at least one) in blocks the list owns; a removed node
// goes to the list's free nodes for the next element, and the blocks are given back when the
// list becomes empty (RemoveAll, or the removal of its last element) or is destroyed.
//
// A POSITION is the address of an element's node: it stays valid while other elements are
// inserted or removed, until its own element is removed or the list is emptied. GetNext and
// GetPrev return the element at the position and move the position on (to null past the end).
// A null position given to GetAt, SetAt, GetNext, GetPrev, RemoveAt, InsertBefore or
// InsertAfter, and GetHead, GetTail, RemoveHead or RemoveTail on an empty list, raise
// CInvalidArgException (except that InsertBefore(null) adds at the head and InsertAfter(null)
// at the tail).
#pragma once

#include <new>

#include "platform/core/CString.h"
#include "platform/core/Except.h"
#include "platform/core/Object.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class V3D_API CList : public CObject {
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };
    // A block of nodes: its header, then the nodes' storage.
    struct CBlock {
        CBlock* pNext;
    };

public:
    explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 1) {}
    ~CList() override { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    TYPE RemoveHead()
    {
        CNode* p = NonEmpty(m_pNodeHead);
        TYPE ret(p->data);
        Unlink(p);
        return ret;
    }
    TYPE RemoveTail()
    {
        CNode* p = NonEmpty(m_pNodeTail);
        TYPE ret(p->data);
        Unlink(p);
        return ret;
    }

    POSITION AddHead(ARG_TYPE newElement)
    {
        return Pos(Link(NewNode(newElement), nullptr, m_pNodeHead));
    }
    POSITION AddTail(ARG_TYPE newElement)
    {
        return Pos(Link(NewNode(newElement), m_pNodeTail, nullptr));
    }
    // The elements of pNewList (may be this list) in their order, before the head / after the tail.
    void AddHead(const CList* pNewList)
    {
        if (!pNewList) AfxThrowInvalidArgException();
        CList copy;
        copy.AddTail(pNewList);
        for (CNode* p = copy.m_pNodeTail; p; p = p->pPrev) AddHead(p->data);
    }
    void AddTail(const CList* pNewList)
    {
        if (!pNewList) AfxThrowInvalidArgException();
        CNode* last = pNewList->m_pNodeTail; // stop there when appending the list to itself
        for (CNode* p = pNewList->m_pNodeHead; p; p = p->pNext) {
            AddTail(p->data);
            if (p == last) break;
        }
    }
    void RemoveAll()
    {
        for (CNode* p = m_pNodeHead; p; p = p->pNext) p->data.~TYPE();
        m_pNodeHead = m_pNodeTail = nullptr;
        m_nCount = 0;
        FreeBlocks();
    }

    POSITION GetHeadPosition() const { return Pos(m_pNodeHead); }
    POSITION GetTailPosition() const { return Pos(m_pNodeTail); }
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* p = Node(rPosition);
        rPosition = Pos(p->pNext);
        return p->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* p = Node(rPosition);
        rPosition = Pos(p->pNext);
        return p->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* p = Node(rPosition);
        rPosition = Pos(p->pPrev);
        return p->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* p = Node(rPosition);
        rPosition = Pos(p->pPrev);
        return p->data;
    }
    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(Node(position)); }

    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        if (!position) return AddHead(newElement);
        CNode* old = Node(position);
        return Pos(Link(NewNode(newElement), old->pPrev, old));
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (!position) return AddTail(newElement);
        CNode* old = Node(position);
        return Pos(Link(NewNode(newElement), old, old->pNext));
    }

    // The first element equal to searchValue (operator==) after startAfter (from the head when
    // null), or null.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* p = startAfter ? Node(startAfter)->pNext : m_pNodeHead;
        for (; p; p = p->pNext)
            if (p->data == searchValue) return Pos(p);
        return nullptr;
    }
    // The position of the element with index nIndex from the head, or null when out of range.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
        CNode* p = m_pNodeHead;
        while (nIndex--) p = p->pNext;
        return Pos(p);
    }

private:
    static POSITION Pos(CNode* p) { return reinterpret_cast<POSITION>(p); }
    static CNode* Node(POSITION pos)
    {
        if (!pos) AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(pos);
    }
    static CNode* NonEmpty(CNode* p)
    {
        if (!p) AfxThrowInvalidArgException();
        return p;
    }
    CNode* NewNode(ARG_TYPE value)
    {
        if (!m_pNodeFree) {
            const size_t n = static_cast<size_t>(m_nBlockSize);
            const size_t header =
                (sizeof(CBlock) + alignof(CNode) - 1) / alignof(CNode) * alignof(CNode);
            void* raw = ::operator new(header + n * sizeof(CNode), std::nothrow);
            if (!raw) AfxThrowMemoryException();
            CBlock* b = static_cast<CBlock*>(raw);
            b->pNext = m_pBlocks;
            m_pBlocks = b;
            CNode* nodes = reinterpret_cast<CNode*>(static_cast<char*>(raw) + header);
            for (size_t i = n; i-- > 0;) {
                nodes[i].pNext = m_pNodeFree;
                m_pNodeFree = &nodes[i];
            }
        }
        CNode* p = m_pNodeFree;
        CNode* const rest = p->pNext;
        ::new (static_cast<void*>(&p->data)) TYPE(value); // may raise; the node stays free
        m_pNodeFree = rest;
        return p;
    }
    void FreeBlocks()
    {
        while (m_pBlocks) {
            CBlock* next = m_pBlocks->pNext;
            ::operator delete(m_pBlocks);
            m_pBlocks = next;
        }
        m_pNodeFree = nullptr;
    }
    CNode* Link(CNode* p, CNode* prev, CNode* next)
    {
        p->pPrev = prev;
        p->pNext = next;
        if (prev)
            prev->pNext = p;
        else
            m_pNodeHead = p;
        if (next)
            next->pPrev = p;
        else
            m_pNodeTail = p;
        ++m_nCount;
        return p;
    }
    void Unlink(CNode* p)
    {
        if (p->pPrev)
            p->pPrev->pNext = p->pNext;
        else
            m_pNodeHead = p->pNext;
        if (p->pNext)
            p->pNext->pPrev = p->pPrev;
        else
            m_pNodeTail = p->pPrev;
        --m_nCount;
        p->data.~TYPE();
        p->pNext = m_pNodeFree;
        m_pNodeFree = p;
        if (m_nCount == 0) FreeBlocks();
    }

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    CNode* m_pNodeFree = nullptr; // removed nodes, ready for new elements
    CBlock* m_pBlocks = nullptr;  // every block of nodes, newest first
    INT_PTR m_nBlockSize;
};

class V3D_API CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};
class V3D_API CObList : public CList<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
};
class V3D_API CStringList : public CList<CString, const CString&> {
    DECLARE_DYNAMIC(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, const CString&>(nBlockSize) {}
};
