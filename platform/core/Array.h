// CArray and the typed arrays.
//
// CArray<TYPE, ARG_TYPE> keeps its elements contiguous (GetData); growing moves them, so
// pointers and references into the array stay valid only until its size grows. New elements
// made by SetSize, SetAtGrow and InsertAt are value-initialised (0 for numbers and pointers).
// An index outside 0..GetUpperBound() given to GetAt, SetAt, ElementAt or operator[], and a bad
// index or count given to RemoveAt or InsertAt, raise CInvalidArgException (thrown as a
// pointer, see AfxThrowInvalidArgException). Arrays cannot be copied by construction or
// assignment; Copy does that. They can be moved, so that a structure holding arrays can live in
// a standard container.
#pragma once

#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Except.h"
#include "platform/core/Object.h"

// The most bytes one container allocation may take: the machine's physical memory. Larger
// requests raise CMemoryException at once instead of being promised by the system and failing
// later, when the memory is touched.
V3D_API size_t AfxMaxAllocationBytes();

template <class TYPE, class ARG_TYPE = const TYPE&>
class V3D_API CArray : public CObject {
    static_assert(!std::is_same<TYPE, bool>::value, "CArray<bool> is not supported; use BOOL");

public:
    CArray() = default;
    ~CArray() override = default;
    // Moving hands the elements over and leaves the source empty (copying is Copy's job).
    CArray(CArray&& src) noexcept
        : CObject(), m_data(std::move(src.m_data)), m_nGrowBy(src.m_nGrowBy)
    {
        src.m_data.clear();
    }
    CArray& operator=(CArray&& src) noexcept
    {
        if (this != &src) {
            m_data = std::move(src.m_data);
            src.m_data.clear();
            m_nGrowBy = src.m_nGrowBy;
        }
        return *this;
    }

    INT_PTR GetSize() const { return (INT_PTR)m_data.size(); }
    INT_PTR GetCount() const { return (INT_PTR)m_data.size(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return (INT_PTR)m_data.size() - 1; }

    // nGrowBy: elements added at a time when the array grows (-1 keeps the current setting; the
    // default grows by an eighth of the size, at least 4 and at most 1024).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nNewSize < 0) AfxThrowInvalidArgException();
        if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
        Grow(nNewSize);
        Guard([&] { m_data.resize((size_t)nNewSize); });
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { std::vector<TYPE>().swap(m_data); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Check(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Check(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Check(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
    TYPE& operator[](INT_PTR nIndex) { return m_data[Check(nIndex)]; }

    // Null while the array is empty.
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    // Sets the element, growing the array first when nIndex is beyond its end.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0) AfxThrowInvalidArgException();
        if (nIndex >= GetSize()) {
            TYPE copy(newElement); // newElement may refer into this array
            SetSize(nIndex + 1);
            m_data[(size_t)nIndex] = std::move(copy);
            return;
        }
        m_data[(size_t)nIndex] = newElement;
    }
    // Returns the index of the new element.
    INT_PTR Add(ARG_TYPE newElement)
    {
        INT_PTR nIndex = GetSize();
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    // Appends the elements of src (src may be this array); returns the index of the first one.
    INT_PTR Append(const CArray& src)
    {
        INT_PTR nOld = GetSize();
        if (&src == this) {
            Guard([&] {
                std::vector<TYPE> copy(m_data);
                Grow(nOld * 2);
                m_data.insert(m_data.end(), copy.begin(), copy.end());
            });
        } else {
            Grow(nOld + src.GetSize());
            Guard([&] { m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end()); });
        }
        return nOld;
    }
    void Copy(const CArray& src)
    {
        if (&src != this) Guard([&] { m_data = src.m_data; });
    }

    // Inserts nCount copies before nIndex; an index at or beyond the end first grows the array
    // to nIndex elements.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
        if (nCount == 0) return;
        TYPE copy(newElement); // newElement may refer into this array
        if (nIndex > GetSize()) SetSize(nIndex);
        Grow(GetSize() + nCount);
        Guard([&] { m_data.insert(m_data.begin() + nIndex, (size_t)nCount, copy); });
    }
    // Inserts the elements of pNewArray (not null; may be this array) before nStartIndex.
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        if (!pNewArray || nStartIndex < 0) AfxThrowInvalidArgException();
        if (pNewArray->IsEmpty()) return;
        Guard([&] {
            std::vector<TYPE> copy(pNewArray->m_data);
            if (nStartIndex > GetSize()) SetSize(nStartIndex);
            Grow(GetSize() + (INT_PTR)copy.size());
            m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
        });
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0 || nCount > GetSize() - nIndex) AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

private:
    size_t Check(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetSize()) AfxThrowInvalidArgException();
        return (size_t)nIndex;
    }
    // Makes room for nNewSize elements with the grow-by rule.
    void Grow(INT_PTR nNewSize)
    {
        if ((size_t)nNewSize <= m_data.capacity()) return;
        INT_PTR grow = m_nGrowBy;
        if (grow <= 0) {
            grow = (INT_PTR)m_data.size() / 8;
            grow = grow < 4 ? 4 : (grow > 1024 ? 1024 : grow);
        }
        INT_PTR want = (INT_PTR)m_data.capacity() + grow;
        if (want < nNewSize) want = nNewSize;
        const size_t limit = AfxMaxAllocationBytes() / sizeof(TYPE);
        if ((size_t)nNewSize > limit) AfxThrowMemoryException();
        if ((size_t)want > limit) want = nNewSize;
        Guard([&] { m_data.reserve((size_t)want); });
    }
    // Runs f, turning the standard library's allocation failures into CMemoryException.
    template <class F>
    static void Guard(F f)
    {
        try {
            f();
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        } catch (const std::length_error&) {
            AfxThrowMemoryException();
        }
    }

    std::vector<TYPE> m_data;
    INT_PTR m_nGrowBy = -1;
};

class V3D_API CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};
class V3D_API CObArray : public CArray<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObArray)
};
class V3D_API CStringArray : public CArray<CString, const CString&> {
    DECLARE_DYNAMIC(CStringArray)
public:
    using CArray<CString, const CString&>::Add;
    INT_PTR Add(const char* newElement)
    {
        return CArray<CString, const CString&>::Add(CString(newElement));
    }
};
class V3D_API CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};
class V3D_API CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};
class V3D_API CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_DYNAMIC(CByteArray)
};
class V3D_API CWordArray : public CArray<WORD, WORD> {
    DECLARE_DYNAMIC(CWordArray)
};
