// CString: a byte string of the active code page (GBK, see Gbk.h).
//
// Lengths and indices count bytes. Searching, trimming, removing, replacing, reversing and case
// mapping step character by character, so a single-byte pattern never matches the trail byte of
// a double-byte character and case mapping changes only ASCII letters that are characters of
// their own. Left, Mid and Right cut at byte positions, as given.
// An index outside the string raises CInvalidArgException (thrown as a pointer).
#pragma once

#include <cstdarg>
#include <string>
#include <type_traits>

#include "platform/core/WinTypes.h"

class V3D_API CString {
public:
    CString() = default;
    CString(const CString& src);
    CString(CString&& src) noexcept;
    CString(const char* psz); // null gives an empty string
    CString(const unsigned char* psz);
    CString(const char* pch, int nLength); // nLength bytes, embedded zero bytes kept
    CString(char ch, int nRepeat = 1);
    explicit CString(const std::string& s);
    ~CString();

    CString& operator=(const CString& src);
    CString& operator=(CString&& src) noexcept;
    CString& operator=(const char* psz);
    CString& operator=(const unsigned char* psz);
    CString& operator=(char ch);
    CString& operator=(const std::string& s);

    // Length in bytes.
    int GetLength() const { return m_nLength; }
    BOOL IsEmpty() const { return m_nLength == 0; }
    void Empty();

    // Index 0..length (GetAt(length) is the terminator); other indices throw.
    char GetAt(int nIndex) const;
    // Index 0..length-1; other indices throw.
    void SetAt(int nIndex, char ch);
    template <class I, class = typename std::enable_if<std::is_integral<I>::value>::type>
    char operator[](I nIndex) const
    {
        return GetAt(CheckIndex((long long)nIndex));
    }

    operator LPCTSTR() const { return m_pData ? m_pData : ""; }
    LPCTSTR GetString() const { return m_pData ? m_pData : ""; }
    std::string GetStdString() const { return std::string(GetString(), (size_t)m_nLength); }

    void SetString(const char* psz);
    void SetString(const char* pch, int nLength);
    void Append(const char* psz);
    void Append(const char* pch, int nLength);
    void Append(const CString& s) { Append(s.GetString(), s.m_nLength); }
    void AppendChar(char ch) { Append(&ch, 1); }
    // Keeps the first nNewLength bytes (no effect when the string is not longer).
    void Truncate(int nNewLength);

    CString& operator+=(const CString& s)
    {
        Append(s);
        return *this;
    }
    CString& operator+=(const char* psz)
    {
        Append(psz);
        return *this;
    }
    CString& operator+=(const unsigned char* psz)
    {
        Append((const char*)psz);
        return *this;
    }
    CString& operator+=(char ch)
    {
        AppendChar(ch);
        return *this;
    }

    // printf-style formatting of any length. A null format raises CInvalidArgException.
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);
    void AppendFormat(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(const char* pszFormat, va_list args);

    // -1, 0 or 1 by unsigned bytes.
    int Compare(const char* psz) const;
    // As Compare, with ASCII letters folded (never trail bytes).
    int CompareNoCase(const char* psz) const;
    // The byte code page has no locale order of its own: as Compare.
    int Collate(const char* psz) const { return Compare(psz); }
    int CollateNoCase(const char* psz) const { return CompareNoCase(psz); }

    CString Left(int nCount) const;
    CString Mid(int iFirst) const;
    CString Mid(int iFirst, int nCount) const;
    CString Right(int nCount) const;
    // The leading characters that are in (SpanIncluding) or not in (SpanExcluding) the set.
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;
    // The next token after iStart: skips delimiters, returns the run up to the next delimiter
    // and sets iStart past it; at the end returns an empty string and sets iStart to -1.
    // Without delimiters the rest of the string is the one token.
    CString Tokenize(const char* pszTokens, int& iStart) const;

    // Byte index of the first match at or after iStart, -1 when none.
    int Find(char ch, int iStart = 0) const;
    int Find(const char* pszSub, int iStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    // Reverses the order of the characters; a double-byte character keeps its byte order.
    CString& MakeReverse();

    // Returns the number of replacements / removals.
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char chRemove);
    // Returns the new length. An index beyond the end inserts at the end.
    int Insert(int iIndex, char ch);
    int Insert(int iIndex, const char* psz);
    // Returns the new length.
    int Delete(int iIndex, int nCount = 1);

    // Without arguments the white space (blank, tab, CR, LF, VT, FF) goes.
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);

    // A writable buffer of at least nMinBufLength bytes plus a terminator, holding the text.
    // The length stays as it was until ReleaseBuffer: -1 takes the length up to the first zero
    // byte (at most the buffer's size), any other value that many bytes.
    char* GetBuffer(int nMinBufLength);
    char* GetBuffer() { return GetBuffer(m_nLength); }
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength < 0 ? 0 : nNewLength); }
    void FreeExtra();
    // Nothing is shared between strings here, so these only hand out the buffer.
    char* LockBuffer() { return GetBuffer(); }
    void UnlockBuffer() {}
    int GetAllocLength() const { return m_nAlloc; }
    void Preallocate(int nLength);

private:
    static int CheckIndex(long long i);
    void Reserve(int nNewAlloc);
    void AssignBytes(const char* pch, int nLength);
    int FindChar(const char* from, char ch) const;

    char* m_pData = nullptr; // m_nAlloc + 1 bytes, null while nothing was allocated
    int m_nLength = 0;
    int m_nAlloc = 0;
};

V3D_API CString operator+(const CString& a, const CString& b);
V3D_API CString operator+(const CString& a, const char* b);
V3D_API CString operator+(const char* a, const CString& b);
V3D_API CString operator+(const CString& a, char b);
V3D_API CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b)
{
    return a.Compare(b) == 0;
}
inline bool operator==(const CString& a, const char* b)
{
    return a.Compare(b) == 0;
}
inline bool operator==(const char* a, const CString& b)
{
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b)
{
    return a.Compare(b) != 0;
}
inline bool operator!=(const CString& a, const char* b)
{
    return a.Compare(b) != 0;
}
inline bool operator!=(const char* a, const CString& b)
{
    return b.Compare(a) != 0;
}
inline bool operator<(const CString& a, const CString& b)
{
    return a.Compare(b) < 0;
}
inline bool operator<(const CString& a, const char* b)
{
    return a.Compare(b) < 0;
}
inline bool operator<(const char* a, const CString& b)
{
    return b.Compare(a) > 0;
}
inline bool operator>(const CString& a, const CString& b)
{
    return a.Compare(b) > 0;
}
inline bool operator>(const CString& a, const char* b)
{
    return a.Compare(b) > 0;
}
inline bool operator>(const char* a, const CString& b)
{
    return b.Compare(a) < 0;
}
inline bool operator<=(const CString& a, const CString& b)
{
    return a.Compare(b) <= 0;
}
inline bool operator<=(const CString& a, const char* b)
{
    return a.Compare(b) <= 0;
}
inline bool operator<=(const char* a, const CString& b)
{
    return b.Compare(a) >= 0;
}
inline bool operator>=(const CString& a, const CString& b)
{
    return a.Compare(b) >= 0;
}
inline bool operator>=(const CString& a, const char* b)
{
    return a.Compare(b) >= 0;
}
inline bool operator>=(const char* a, const CString& b)
{
    return b.Compare(a) <= 0;
}
