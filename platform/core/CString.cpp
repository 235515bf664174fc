/*
 * Holds text as bytes in one owned buffer, where a character may be one or two bytes long (GBK)
 * while every index and length counts bytes. The buffer is either null or m_nAlloc + 1 bytes long,
 * and m_nLength marks the end of the text, where a terminating zero is kept. Reserve is the path
 * by which the buffer grows, and AssignBytes replaces the whole text for constructors,
 * assignments, formatting and trimming; the other edits work in place and write the terminator
 * again. Searches walk forward with GbkCharLen, since a second byte can look like an ASCII
 * character. Text written through GetBuffer needs ReleaseBuffer afterwards to bring the length up
 * to date.
 */
#include "platform/core/CString.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/core/Except.h"
#include "platform/core/Gbk.h"

namespace {
// A fixed ASCII list, so the result does not depend on the locale and bytes from 0x80 up never
// count as space.
inline bool IsSpaceByte(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
inline unsigned char FoldLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c;
}

// Null counts as empty text. The limit of INT_MAX - 1 leaves room for the terminator while the
// total still fits an int.
int SafeLen(const char* psz)
{
    if (!psz) return 0;
    size_t n = std::strlen(psz);
    if (n > (size_t)INT_MAX - 1) AfxThrowMemoryException();
    return (int)n;
}

// Whether the character at p (in a text ending at end) is one of the characters of set.
bool CharInSet(const char* p, int n, const char* set)
{
    // Steps through the set by whole characters too, so a single byte cannot match half of a
    // double-byte character in the set.
    for (const char* q = set; *q;) {
        int m = GbkCharLen(q);
        if (m == n && std::memcmp(p, q, (size_t)n) == 0) return true;
        q += m;
    }
    return false;
}
} // namespace

// Takes the index in 64 bits and checks it before narrowing: 4294967296 would otherwise turn into
// index 0 and pass as valid.
int CString::CheckIndex(long long i)
{
    if (i < INT_MIN || i > INT_MAX) AfxThrowInvalidArgException();
    return (int)i;
}

// Ensures room for nNewAlloc bytes plus the terminator and keeps the current text; m_nLength does
// not change. Growing moves the buffer, so pointers into it taken earlier become invalid.
void CString::Reserve(int nNewAlloc)
{
    if (nNewAlloc < 0) AfxThrowInvalidArgException();
    // The null test matters for a request of 0: a string without a buffer still gets one byte for
    // the terminator.
    if (m_pData && nNewAlloc <= m_nAlloc) return;
    int cap = nNewAlloc;
    long long grow = (long long)m_nAlloc * 3 / 2;
    // Growing an existing buffer takes at least one and a half times the old capacity, so repeated
    // appends do not reallocate each time. With a capacity of 100, a request for 101 gives 150 and
    // a request for 400 gives 400.
    if (m_pData && grow > cap && grow < INT_MAX) cap = (int)grow;
    if (cap == INT_MAX) AfxThrowMemoryException();
    char* p = new (std::nothrow) char[(size_t)cap + 1];
    if (!p) AfxThrowMemoryException();
    // Zeroing the whole block also supplies the terminator, because only the m_nLength text bytes
    // are copied over.
    std::memset(p, 0, (size_t)cap + 1);
    if (m_pData) {
        std::memcpy(p, m_pData, (size_t)m_nLength);
        delete[] m_pData;
    }
    m_pData = p;
    m_nAlloc = cap;
}

// Replaces the text with nLength bytes, zeros among them included. A length of zero or less
// empties the string but keeps its buffer for reuse.
void CString::AssignBytes(const char* pch, int nLength)
{
    if (nLength < 0) nLength = 0;
    if (nLength == 0) {
        Empty();
        return;
    }
    // A source in our own buffer, as when trimming, is shifted down without reallocating, since
    // Reserve could free the bytes being read. The ranges may overlap, hence memmove.
    if (m_pData && pch >= m_pData && pch <= m_pData + m_nAlloc) {
        // Source inside our own buffer.
        std::memmove(m_pData, pch, (size_t)nLength);
    } else {
        // With the length at zero, Reserve does not copy old text that is about to be overwritten.
        m_nLength = 0;
        Reserve(nLength);
        std::memcpy(m_pData, pch, (size_t)nLength);
    }
    m_nLength = nLength;
    m_pData[m_nLength] = 0;
}

// Makes a separate buffer sized to the text, so spare capacity in src is not carried over.
CString::CString(const CString& src)
{
    AssignBytes(src.GetString(), src.m_nLength);
}
CString::CString(CString&& src) noexcept
    : m_pData(src.m_pData), m_nLength(src.m_nLength), m_nAlloc(src.m_nAlloc)
{
    // The source must let go of the buffer, or both destructors would delete it. It is left as a
    // valid empty string.
    src.m_pData = nullptr;
    src.m_nLength = src.m_nAlloc = 0;
}
CString::CString(const char* psz)
{
    AssignBytes(psz, SafeLen(psz));
}
CString::CString(const unsigned char* psz) : CString((const char*)psz) {}
// Null is accepted only together with length 0. The bytes are taken by count, so the text may
// contain zeros.
CString::CString(const char* pch, int nLength)
{
    if (nLength < 0 || (!pch && nLength > 0)) AfxThrowInvalidArgException();
    AssignBytes(pch, nLength);
}
// A repeat count of zero or less gives an empty string and allocates nothing.
CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0) {
        Reserve(nRepeat);
        std::memset(m_pData, (unsigned char)ch, (size_t)nRepeat);
        m_nLength = nRepeat;
        m_pData[m_nLength] = 0;
    }
}
CString::CString(const std::string& s)
{
    if (s.size() > (size_t)INT_MAX - 1) AfxThrowMemoryException();
    AssignBytes(s.data(), (int)s.size());
}
CString::~CString()
{
    delete[] m_pData;
}

CString& CString::operator=(const CString& src)
{
    if (this != &src) AssignBytes(src.GetString(), src.m_nLength);
    return *this;
}
CString& CString::operator=(CString&& src) noexcept
{
    if (this != &src) {
        // Our own buffer has to go before the pointer is overwritten; the self-assignment test
        // above keeps this from deleting the text being moved.
        delete[] m_pData;
        m_pData = src.m_pData;
        m_nLength = src.m_nLength;
        m_nAlloc = src.m_nAlloc;
        src.m_pData = nullptr;
        src.m_nLength = src.m_nAlloc = 0;
    }
    return *this;
}
CString& CString::operator=(const char* psz)
{
    AssignBytes(psz, SafeLen(psz));
    return *this;
}
CString& CString::operator=(const unsigned char* psz)
{
    return *this = (const char*)psz;
}
CString& CString::operator=(char ch)
{
    AssignBytes(&ch, 1);
    return *this;
}
CString& CString::operator=(const std::string& s)
{
    *this = CString(s);
    return *this;
}

void CString::Empty()
{
    m_nLength = 0;
    if (m_pData) m_pData[0] = 0;
}

// An index equal to the length is allowed and reads the terminator. SetAt refuses that index, so
// the terminator cannot be overwritten there.
char CString::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex > m_nLength) AfxThrowInvalidArgException();
    return GetString()[nIndex];
}

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex < 0 || nIndex >= m_nLength) AfxThrowInvalidArgException();
    m_pData[nIndex] = ch;
}

void CString::SetString(const char* psz)
{
    AssignBytes(psz, SafeLen(psz));
}
void CString::SetString(const char* pch, int nLength)
{
    if (nLength < 0 || (!pch && nLength > 0)) AfxThrowInvalidArgException();
    AssignBytes(pch, nLength);
}

void CString::Append(const char* psz)
{
    Append(psz, SafeLen(psz));
}

// Null or a length of zero or less is ignored here, whereas SetString raises an exception for a
// negative length or for null with a positive one.
void CString::Append(const char* pch, int nLength)
{
    if (nLength <= 0 || !pch) return;
    // Written as a subtraction so that the check itself cannot overflow an int.
    if (nLength > INT_MAX - 1 - m_nLength) AfxThrowMemoryException();
    int newLen = m_nLength + nLength;
    if (m_pData && pch >= m_pData && pch <= m_pData + m_nAlloc) {
        // Appending a part of ourselves: keep the offset across a reallocation.
        ptrdiff_t off = pch - m_pData;
        // Reserve may move the buffer, so pch is rebuilt from its offset. Appending 2 bytes from
        // offset 1 of "abc" gives "abcbc", even when the buffer has moved.
        Reserve(newLen);
        pch = m_pData + off;
    } else {
        Reserve(newLen);
    }
    std::memmove(m_pData + m_nLength, pch, (size_t)nLength);
    m_nLength = newLen;
    m_pData[m_nLength] = 0;
}

// Can only shorten: a length at or above the current one changes nothing, and the capacity stays.
void CString::Truncate(int nNewLength)
{
    if (nNewLength < 0) AfxThrowInvalidArgException();
    if (nNewLength < m_nLength) {
        m_nLength = nNewLength;
        m_pData[m_nLength] = 0;
    }
}

namespace {
// The formatted text, built outside the string: an argument may point into the string itself.
std::string FormatText(const char* pszFormat, va_list args)
{
    if (!pszFormat) AfxThrowInvalidArgException();
    char small[256];
    va_list a1;
    // Formatting uses up an argument list, so each of the two possible passes works on its own
    // copy and args stays usable.
    va_copy(a1, args);
    int n = std::vsnprintf(small, sizeof small, pszFormat, a1);
    va_end(a1);
    if (n < 0) AfxThrowInvalidArgException();
    // n leaves out the terminator, so up to 255 characters fit the local buffer. A result of 256
    // takes the second pass, with 257 bytes allocated.
    if ((size_t)n < sizeof small) return std::string(small, (size_t)n);
    if (n >= INT_MAX - 1) AfxThrowMemoryException();
    std::string big((size_t)n + 1, '\0');
    va_list a2;
    va_copy(a2, args);
    std::vsnprintf(&big[0], big.size(), pszFormat, a2);
    va_end(a2);
    // Drops the extra byte that vsnprintf needed for its terminator.
    big.resize((size_t)n);
    return big;
}
} // namespace

namespace {

// Ends a variable argument list however the formatting leaves (it may raise a memory exception).
struct VaListEnd {
    // A reference, so that va_end is applied to the caller's own list and not to a copy.
    va_list& args;
    ~VaListEnd() { va_end(args); }
};

} // namespace

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    VaListEnd end{args};
    FormatV(pszFormat, args);
}

// The caller still owns args and has to end it. The string changes only after the text is
// complete, so a formatting failure leaves the old text in place.
void CString::FormatV(const char* pszFormat, va_list args)
{
    std::string text = FormatText(pszFormat, args);
    AssignBytes(text.data(), (int)text.size());
}

void CString::AppendFormat(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    VaListEnd end{args};
    AppendFormatV(pszFormat, args);
}

void CString::AppendFormatV(const char* pszFormat, va_list args)
{
    std::string text = FormatText(pszFormat, args);
    Append(text.data(), (int)text.size());
}

// Null compares as empty text. The comparison stops at the first zero byte, even if m_nLength
// reaches further, and the result is reduced to -1, 0 or 1.
int CString::Compare(const char* psz) const
{
    if (!psz) psz = "";
    int r = std::strcmp(GetString(), psz);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* psz) const
{
    if (!psz) psz = "";
    // Compare byte by byte, ASCII letters that are characters of their own taken in lower case.
    const char* a = GetString();
    const char* b = psz;
    // A new character begins when the count reaches zero. Only single-byte characters are folded:
    // 'A' (0x41) equals 'a' (0x61), but the same two values as second bytes of double-byte
    // characters stay different.
    int na = 0, nb = 0; // bytes left of the current character in a and b
    int sa = 0, sb = 0; // whether that character is a single byte
    for (;;) {
        if (na == 0) {
            na = GbkCharLen(a);
            sa = (na == 1);
        }
        if (nb == 0) {
            nb = GbkCharLen(b);
            sb = (nb == 1);
        }
        unsigned char ca = (unsigned char)*a;
        unsigned char cb = (unsigned char)*b;
        if (sa) ca = FoldLower(ca);
        if (sb) cb = FoldLower(cb);
        // The bytes are compared unsigned, so double-byte characters sort after ASCII.
        if (ca != cb) return ca < cb ? -1 : 1;
        // Reached only when both bytes are equal, so a zero here means that both texts have ended
        // together.
        if (ca == 0) return 0;
        ++a, ++b;
        --na, --nb;
    }
}

// nCount is in bytes and is clamped to 0 and the length; a cut may fall inside a double-byte
// character. Mid and Right count the same way.
CString CString::Left(int nCount) const
{
    if (nCount < 0) nCount = 0;
    if (nCount >= m_nLength) return *this;
    return CString(GetString(), nCount);
}

CString CString::Mid(int iFirst) const
{
    return Mid(iFirst, INT_MAX);
}

CString CString::Mid(int iFirst, int nCount) const
{
    if (iFirst < 0) iFirst = 0;
    if (nCount < 0) nCount = 0;
    if (iFirst >= m_nLength) return CString();
    // Comparing with the remainder avoids the sum iFirst + nCount, which would overflow for the
    // INT_MAX passed by the one-argument Mid. On 5 bytes, Mid(2, 10) is cut to 3.
    if (nCount > m_nLength - iFirst) nCount = m_nLength - iFirst;
    if (iFirst == 0 && nCount == m_nLength) return *this;
    return CString(GetString() + iFirst, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0) nCount = 0;
    if (nCount >= m_nLength) return *this;
    return CString(GetString() + m_nLength - nCount, nCount);
}

// Returns the leading run of characters found in the set; an empty set gives an empty result.
// SpanExcluding is the mirror image and returns the whole text for an empty set.
CString CString::SpanIncluding(const char* pszCharSet) const
{
    if (!pszCharSet) AfxThrowInvalidArgException();
    const char* s = GetString();
    const char* end = s + m_nLength;
    const char* p = s;
    while (p < end) {
        int n = GbkCharLen(p, end);
        if (!CharInSet(p, n, pszCharSet)) break;
        p += n;
    }
    return CString(s, (int)(p - s));
}

CString CString::SpanExcluding(const char* pszCharSet) const
{
    if (!pszCharSet) AfxThrowInvalidArgException();
    const char* s = GetString();
    const char* end = s + m_nLength;
    const char* p = s;
    while (p < end) {
        int n = GbkCharLen(p, end);
        if (CharInSet(p, n, pszCharSet)) break;
        p += n;
    }
    return CString(s, (int)(p - s));
}

// Returns the next token and moves iStart on for the following call; iStart becomes -1 when no
// token is left. Runs of delimiters are skipped, so no empty tokens appear. For "a,,b" split at
// ",", the first call returns "a" and sets iStart to 2, the second returns "b" and sets it to 4,
// and the third sets it to -1.
CString CString::Tokenize(const char* pszTokens, int& iStart) const
{
    if (iStart < 0 || iStart >= m_nLength) {
        iStart = -1;
        return CString();
    }
    // Without delimiters the rest of the text is one token; iStart at the end makes the next call
    // report -1.
    if (!pszTokens || !*pszTokens) {
        CString rest(GetString() + iStart, m_nLength - iStart);
        iStart = m_nLength;
        return rest;
    }
    const char* s = GetString();
    const char* end = s + m_nLength;
    const char* p = s + iStart;
    while (p < end) {
        int n = GbkCharLen(p, end);
        if (!CharInSet(p, n, pszTokens)) break;
        p += n;
    }
    // Only delimiters were left, so this counts as the end and not as an empty token.
    if (p >= end) {
        iStart = -1;
        return CString();
    }
    const char* q = p;
    while (q < end) {
        int n = GbkCharLen(q, end);
        if (CharInSet(q, n, pszTokens)) break;
        q += n;
    }
    // Past the delimiter that ended the token (one character).
    iStart = (int)(q - s) + (q < end ? GbkCharLen(q, end) : 0);
    if (iStart > m_nLength) iStart = m_nLength;
    return CString(p, (int)(q - p));
}

int CString::FindChar(const char* from, char ch) const
{
    const char* s = GetString();
    const char* end = s + m_nLength;
    for (const char* p = from; p < end;) {
        int n = GbkCharLen(p, end);
        // The length test rejects second bytes: a backslash (0x5C), for example, can also be the
        // second half of a GBK character.
        if (n == 1 && *p == ch) return (int)(p - s);
        p += n;
    }
    return -1;
}

int CString::Find(char ch, int iStart) const
{
    if (iStart < 0 || iStart >= m_nLength) return -1;
    // Step from the beginning so that iStart inside a double-byte character is not taken
    // as a character start.
    const char* s = GetString();
    const char* end = s + m_nLength;
    const char* p = s;
    while (p < s + iStart) p += GbkCharLen(p, end);
    return FindChar(p, ch);
}

// iStart may equal the length here, unlike in the search for a single character, because an empty
// pszSub matches at once, even at the end of the text.
int CString::Find(const char* pszSub, int iStart) const
{
    if (!pszSub) AfxThrowInvalidArgException();
    if (iStart < 0 || iStart > m_nLength) return -1;
    int subLen = SafeLen(pszSub);
    const char* s = GetString();
    const char* end = s + m_nLength;
    const char* p = s;
    while (p < s + iStart) p += GbkCharLen(p, end);
    for (; p + subLen <= end; p += GbkCharLen(p, end)) {
        if (std::memcmp(p, pszSub, (size_t)subLen) == 0) return (int)(p - s);
        if (p == end) break;
    }
    return -1;
}

// Scans forward and keeps the last hit, since character boundaries cannot be told reliably when
// stepping backwards.
int CString::ReverseFind(char ch) const
{
    const char* s = GetString();
    const char* end = s + m_nLength;
    int found = -1;
    for (const char* p = s; p < end;) {
        int n = GbkCharLen(p, end);
        if (n == 1 && *p == ch) found = (int)(p - s);
        p += n;
    }
    return found;
}

int CString::FindOneOf(const char* pszCharSet) const
{
    if (!pszCharSet) AfxThrowInvalidArgException();
    const char* s = GetString();
    const char* end = s + m_nLength;
    for (const char* p = s; p < end;) {
        int n = GbkCharLen(p, end);
        if (CharInSet(p, n, pszCharSet)) return (int)(p - s);
        p += n;
    }
    return -1;
}

// Changes ASCII letters in place and leaves double-byte characters alone, so the length stays the
// same. The test of p covers a string that has no buffer yet.
CString& CString::MakeUpper()
{
    char* end = m_pData + m_nLength;
    for (char* p = m_pData; p && p < end;) {
        int n = GbkCharLen(p, end);
        if (n == 1 && *p >= 'a' && *p <= 'z') *p = (char)(*p - 32);
        p += n;
    }
    return *this;
}

CString& CString::MakeLower()
{
    char* end = m_pData + m_nLength;
    for (char* p = m_pData; p && p < end;) {
        int n = GbkCharLen(p, end);
        if (n == 1 && *p >= 'A' && *p <= 'Z') *p = (char)(*p + 32);
        p += n;
    }
    return *this;
}

// Reverses the order of the characters, not of the bytes, by filling the buffer from its end out
// of a copy. With 'a' followed by a double-byte character, 'a' goes to offset 2 and the pair, its
// bytes in order, to offset 0.
CString& CString::MakeReverse()
{
    if (m_nLength < 2) return *this;
    std::string tmp(GetString(), (size_t)m_nLength);
    const char* s = tmp.data();
    const char* end = s + tmp.size();
    char* out = m_pData + m_nLength;
    for (const char* p = s; p < end;) {
        int n = GbkCharLen(p, end);
        out -= n;
        std::memcpy(out, p, (size_t)n);
        p += n;
    }
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    if (chOld == chNew) return 0;
    int count = 0;
    char* end = m_pData + m_nLength;
    for (char* p = m_pData; p && p < end;) {
        int n = GbkCharLen(p, end);
        if (n == 1 && *p == chOld) {
            *p = chNew;
            ++count;
        }
        p += n;
    }
    return count;
}

// Returns the number of replacements. A null or empty pszOld changes nothing, and a null pszNew
// deletes the matches. Inserted text is not searched again: replacing "aa" by "b" in "aaa" gives
// "ba" and returns 1.
int CString::Replace(const char* pszOld, const char* pszNew)
{
    int oldLen = SafeLen(pszOld);
    if (oldLen == 0) return 0;
    int newLen = SafeLen(pszNew);
    std::string out;
    int count = 0;
    const char* s = GetString();
    const char* end = s + m_nLength;
    const char* p = s;
    while (p < end) {
        if (end - p >= oldLen && std::memcmp(p, pszOld, (size_t)oldLen) == 0) {
            out.append(pszNew ? pszNew : "", (size_t)newLen);
            p += oldLen;
            ++count;
        } else {
            int n = GbkCharLen(p, end);
            out.append(p, (size_t)n);
            p += n;
        }
    }
    if (count) {
        if (out.size() > (size_t)INT_MAX - 1) AfxThrowMemoryException();
        // The string is written only after the scan, so pszOld and pszNew may point into it.
        AssignBytes(out.data(), (int)out.size());
    }
    return count;
}

int CString::Remove(char chRemove)
{
    if (!m_pData) return 0;
    char* end = m_pData + m_nLength;
    char* dst = m_pData;
    int count = 0;
    for (char* p = m_pData; p < end;) {
        int n = GbkCharLen(p, end);
        if (n == 1 && *p == chRemove) {
            ++count;
        } else {
            // Kept characters slide down over the removed ones. dst never runs ahead of p, so no
            // unread byte is overwritten, but the two ranges can overlap.
            std::memmove(dst, p, (size_t)n);
            dst += n;
        }
        p += n;
    }
    m_nLength = (int)(dst - m_pData);
    m_pData[m_nLength] = 0;
    return count;
}

int CString::Insert(int iIndex, char ch)
{
    return Insert(iIndex, CString(ch, 1));
}

// An index out of range is clamped to the start or the end. Returns the new length, or the
// unchanged one for null or empty text.
int CString::Insert(int iIndex, const char* psz)
{
    if (iIndex < 0) iIndex = 0;
    if (iIndex > m_nLength) iIndex = m_nLength;
    int n = SafeLen(psz);
    if (n == 0) return m_nLength;
    if (n > INT_MAX - 1 - m_nLength) AfxThrowMemoryException();
    std::string ins(psz, (size_t)n); // psz may point into this string
    Reserve(m_nLength + n);
    // The tail has to move up before the gap is filled, or the inserted bytes would overwrite it.
    std::memmove(m_pData + iIndex + n, m_pData + iIndex, (size_t)(m_nLength - iIndex));
    std::memcpy(m_pData + iIndex, ins.data(), (size_t)n);
    m_nLength += n;
    m_pData[m_nLength] = 0;
    return m_nLength;
}

// Clamps the range to the text and returns the resulting length. Delete(1, 2) on "abcdef" moves
// the 3 bytes from offset 3 down to offset 1, giving "adef".
int CString::Delete(int iIndex, int nCount)
{
    if (iIndex < 0) iIndex = 0;
    if (nCount <= 0 || iIndex >= m_nLength) return m_nLength;
    if (nCount > m_nLength - iIndex) nCount = m_nLength - iIndex;
    std::memmove(m_pData + iIndex, m_pData + iIndex + nCount,
                 (size_t)(m_nLength - iIndex - nCount));
    m_nLength -= nCount;
    m_pData[m_nLength] = 0;
    return m_nLength;
}

namespace {
enum TrimSet { kSpace, kChar, kSet };
// Space and single-character trimming match only one-byte characters; a set may also contain
// double-byte ones.
bool Matches(TrimSet kind, const char* p, int n, char ch, const char* set)
{
    switch (kind) {
    case kSpace: return n == 1 && IsSpaceByte((unsigned char)*p);
    case kChar: return n == 1 && *p == ch;
    default: return CharInSet(p, n, set);
    }
}

// Byte length of the leading run of matching characters, and the start of the trailing run
// (0 when every character matches).
void TrimBounds(const char* s, int len, TrimSet kind, char ch, const char* set, int* lead,
                int* tail)
{
    const char* end = s + len;
    const char* p = s;
    bool inLead = true;
    const char* tailStart = nullptr;
    *lead = 0;
    while (p < end) {
        int n = GbkCharLen(p, end);
        bool m = Matches(kind, p, n, ch, set);
        if (m) {
            // Remembers where the current run of matches began; a character that does not match
            // clears it, so what survives the loop is the trailing run. For "  ab " this gives
            // lead 2 and tail 4.
            if (!tailStart) tailStart = p;
        } else {
            tailStart = nullptr;
            inLead = false;
        }
        p += n;
        if (inLead) *lead = (int)(p - s);
    }
    *tail = tailStart ? (int)(tailStart - s) : len;
}
} // namespace

// Generates one trim method. A null set leaves the string as it is. For three spaces lead is 3 and
// tail 0, so trimming both sides raises the end to 3 and the result is empty. The bounds are known
// before AssignBytes shifts the text, so the set may lie in the string itself.
#define V3D_TRIM_IMPL(Name, kind, arg, chArg, setArg, doLeft, doRight)                             \
    CString& CString::Name(arg)                                                                    \
    {                                                                                              \
        if (kind == kSet && !(const char*)(setArg)) return *this;                                  \
        int lead, tail;                                                                            \
        TrimBounds(GetString(), m_nLength, kind, chArg, setArg, &lead, &tail);                     \
        int from = (doLeft) ? lead : 0;                                                            \
        int to = (doRight) ? (tail > from ? tail : from) : m_nLength;                              \
        if (from == 0 && to == m_nLength) return *this;                                            \
        AssignBytes(m_pData + from, to - from);                                                    \
        return *this;                                                                              \
    }

V3D_TRIM_IMPL(Trim, kSpace, , 0, nullptr, true, true)
V3D_TRIM_IMPL(Trim, kChar, char chTarget, chTarget, nullptr, true, true)
V3D_TRIM_IMPL(Trim, kSet, const char* pszTargets, 0, pszTargets, true, true)
V3D_TRIM_IMPL(TrimLeft, kSpace, , 0, nullptr, true, false)
V3D_TRIM_IMPL(TrimLeft, kChar, char chTarget, chTarget, nullptr, true, false)
V3D_TRIM_IMPL(TrimLeft, kSet, const char* pszTargets, 0, pszTargets, true, false)
V3D_TRIM_IMPL(TrimRight, kSpace, , 0, nullptr, false, true)
V3D_TRIM_IMPL(TrimRight, kChar, char chTarget, chTarget, nullptr, false, true)
V3D_TRIM_IMPL(TrimRight, kSet, const char* pszTargets, 0, pszTargets, false, true)
#undef V3D_TRIM_IMPL

char* CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < 0) AfxThrowInvalidArgException();
    Reserve(nMinBufLength > m_nLength ? nMinBufLength : m_nLength);
    return m_pData;
}

char* CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0) AfxThrowInvalidArgException();
    GetBuffer(nNewLength);
    // Bytes past the old length can be left over from an earlier, longer text in a reused buffer,
    // so the added part is cleared.
    if (nNewLength > m_nLength)
        std::memset(m_pData + m_nLength, 0, (size_t)(nNewLength - m_nLength));
    m_nLength = nNewLength;
    m_pData[m_nLength] = 0;
    return m_pData;
}

// A negative length means the text ends at the first zero byte, searched for within the capacity.
// A larger length is cut to m_nAlloc, which keeps the terminator inside the allocation.
void CString::ReleaseBuffer(int nNewLength)
{
    if (!m_pData) {
        m_nLength = 0;
        return;
    }
    if (nNewLength < 0) nNewLength = (int)strnlen(m_pData, (size_t)m_nAlloc);
    if (nNewLength > m_nAlloc) nNewLength = m_nAlloc;
    m_nLength = nNewLength;
    m_pData[m_nLength] = 0;
}

// Shrinks the buffer to the text, or frees it when the text is empty. Pointers from GetBuffer
// become invalid if that happens.
void CString::FreeExtra()
{
    if (!m_pData || m_nAlloc == m_nLength) return;
    if (m_nLength == 0) {
        delete[] m_pData;
        m_pData = nullptr;
        m_nAlloc = 0;
        return;
    }
    char* p = new (std::nothrow) char[(size_t)m_nLength + 1];
    // Shrinking is optional, so a failed allocation raises nothing and the larger buffer stays in
    // use.
    if (!p) return;
    std::memcpy(p, m_pData, (size_t)m_nLength + 1);
    delete[] m_pData;
    m_pData = p;
    m_nAlloc = m_nLength;
}

// Never asks for less than the text needs, so a small or negative nLength is harmless.
void CString::Preallocate(int nLength)
{
    Reserve(nLength > m_nLength ? nLength : m_nLength);
}

// Like the overloads below, appends to a copy of the left operand, so neither operand changes.
CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b)
{
    CString r(a, 1);
    r += b;
    return r;
}
