// CMap and the typed maps: hash tables of key/value pairs.
//
// Iteration order: GetStartPosition and GetNextAssoc visit the pairs in the order their keys
// were first added. Setting the value of a key that is present keeps its place; a removed key
// that is added again goes to the end. The order does not depend on the hash table size. The
// pair just returned by GetNextAssoc may be removed during the iteration; the position handed
// back stays valid.
// Keys are hashed by HashKey (overload it for a key type of your own) and compared with ==.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Except.h"
#include "platform/core/Object.h"

inline UINT HashKey(const char* key)
{
    UINT h = 0;
    if (key)
        while (*key) h = (h << 5) + h + (unsigned char)*key++;
    return h;
}
inline UINT HashKey(const CString& key)
{
    return HashKey(key.GetString());
}
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
    static_assert(std::is_integral<ARG_KEY>::value || std::is_pointer<ARG_KEY>::value ||
                      std::is_enum<ARG_KEY>::value,
                  "give this key type a HashKey overload");
    if constexpr (std::is_same<ARG_KEY, char*>::value)
        return HashKey((const char*)key);
    else
        return (UINT)(((unsigned long long)(uintptr_t)key) >> 4);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class V3D_API CMap : public CObject {
public:
    // A pair of the map, as PLookup and the PGet... walk hand it out.
    struct CPair {
        const KEY key;
        VALUE value;

    protected:
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

private:
    struct CAssoc : CPair {
        explicit CAssoc(ARG_KEY keyval) : CPair(keyval) {}
        CAssoc* pNextInBucket = nullptr;
        CAssoc* pPrevOrder = nullptr; // insertion order
        CAssoc* pNextOrder = nullptr;
        UINT nHashValue = 0;
    };

public:
    explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        CAssoc* a = Find(key);
        if (!a) return FALSE;
        rValue = a->value;
        return TRUE;
    }
    // The value of key, added (value-initialised) when missing.
    VALUE& operator[](ARG_KEY key)
    {
        if (CAssoc* a = Find(key)) return a->value;
        return Add(key)->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    // The pair of key, or null.
    CPair* PLookup(ARG_KEY key) { return Find(key); }
    const CPair* PLookup(ARG_KEY key) const { return Find(key); }
    // The pairs in iteration order: the first, then the one after pAssocRet (null at the end).
    CPair* PGetFirstAssoc() { return m_pFirst; }
    const CPair* PGetFirstAssoc() const { return m_pFirst; }
    CPair* PGetNextAssoc(const CPair* pAssocRet)
    {
        return pAssocRet ? static_cast<const CAssoc*>(pAssocRet)->pNextOrder : m_pFirst;
    }
    const CPair* PGetNextAssoc(const CPair* pAssocRet) const
    {
        return pAssocRet ? static_cast<const CAssoc*>(pAssocRet)->pNextOrder : m_pFirst;
    }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty()) return FALSE;
        UINT h = HashKey(key);
        CAssoc** pp = &m_buckets[h % m_buckets.size()];
        for (; *pp; pp = &(*pp)->pNextInBucket) {
            CAssoc* a = *pp;
            if (a->nHashValue == h && a->key == key) {
                *pp = a->pNextInBucket;
                Unorder(a);
                delete a;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        CAssoc* a = m_pFirst;
        while (a) {
            CAssoc* n = a->pNextOrder;
            delete a;
            a = n;
        }
        m_pFirst = m_pLast = nullptr;
        m_nCount = 0;
        for (auto& b : m_buckets) b = nullptr;
    }

    // Null for an empty map.
    POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_pFirst); }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        if (!rNextPosition) AfxThrowInvalidArgException();
        CAssoc* a = reinterpret_cast<CAssoc*>(rNextPosition);
        rKey = a->key;
        rValue = a->value;
        rNextPosition = reinterpret_cast<POSITION>(a->pNextOrder);
    }

    // Sets the number of hash buckets (17 by default); the pairs already present stay.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE)
    {
        if (hashSize == 0) hashSize = 17;
        m_nHashTableSize = hashSize;
        if (bAllocNow || !m_buckets.empty() || m_nCount) Rehash();
    }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

private:
    CAssoc* Find(ARG_KEY key) const
    {
        if (m_buckets.empty()) return nullptr;
        UINT h = HashKey(key);
        for (CAssoc* a = m_buckets[h % m_buckets.size()]; a; a = a->pNextInBucket)
            if (a->nHashValue == h && a->key == key) return a;
        return nullptr;
    }
    CAssoc* Add(ARG_KEY key)
    {
        if (m_buckets.empty()) Rehash();
        UINT h = HashKey(key);
        CAssoc* a = new (std::nothrow) CAssoc(key);
        if (!a) AfxThrowMemoryException();
        a->pPrevOrder = m_pLast;
        a->nHashValue = h;
        CAssoc*& head = m_buckets[h % m_buckets.size()];
        a->pNextInBucket = head;
        head = a;
        if (m_pLast)
            m_pLast->pNextOrder = a;
        else
            m_pFirst = a;
        m_pLast = a;
        ++m_nCount;
        return a;
    }
    void Unorder(CAssoc* a)
    {
        if (a->pPrevOrder)
            a->pPrevOrder->pNextOrder = a->pNextOrder;
        else
            m_pFirst = a->pNextOrder;
        if (a->pNextOrder)
            a->pNextOrder->pPrevOrder = a->pPrevOrder;
        else
            m_pLast = a->pPrevOrder;
    }
    void Rehash()
    {
        try {
            m_buckets.assign(m_nHashTableSize, nullptr);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
        for (CAssoc* a = m_pFirst; a; a = a->pNextOrder) {
            CAssoc*& head = m_buckets[a->nHashValue % m_buckets.size()];
            a->pNextInBucket = head;
            head = a;
        }
    }

    std::vector<CAssoc*> m_buckets;
    CAssoc* m_pFirst = nullptr;
    CAssoc* m_pLast = nullptr;
    INT_PTR m_nCount = 0;
    UINT m_nHashTableSize = 17;
};

class V3D_API CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
class V3D_API CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
    DECLARE_DYNAMIC(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
class V3D_API CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
class V3D_API CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
class V3D_API CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
