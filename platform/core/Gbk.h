// Byte strings of the active code page, GBK.
//
// A character is one byte, or two: a lead byte 0x81..0xFE followed by a trail byte 0x40..0xFE
// other than 0x7F. A trail byte can be an ASCII letter, a digit-like symbol or '\\', so code
// that looks for single-byte characters must step character by character. A lead byte that is
// not followed by a valid trail byte (the end of the text, for one) counts as a character of
// its own.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/WinTypes.h"

inline bool GbkIsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}
inline bool GbkIsTrailByte(unsigned char c)
{
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

// Bytes of the character at p: 0 at the terminator, 2 for a double-byte character, else 1.
inline int GbkCharLen(const char* p)
{
    unsigned char c = (unsigned char)p[0];
    if (c == 0) return 0;
    if (GbkIsLeadByte(c) && GbkIsTrailByte((unsigned char)p[1])) return 2;
    return 1;
}

// Bytes of the character at p when the text ends at end (no terminator needed): 0 at end.
inline int GbkCharLen(const char* p, const char* end)
{
    if (p >= end) return 0;
    if (end - p >= 2 && GbkIsLeadByte((unsigned char)p[0]) && GbkIsTrailByte((unsigned char)p[1]))
        return 2;
    return 1;
}

// The next character (stays at the terminator).
inline const char* GbkNext(const char* p)
{
    return p + GbkCharLen(p);
}
inline char* GbkNext(char* p)
{
    return p + GbkCharLen(p);
}
// The start of the character before p in the text starting at start (start itself at start).
V3D_API const char* GbkPrev(const char* start, const char* p);

// True when byte index i of s (length len) is the trail byte of a double-byte character.
V3D_API bool GbkIsTrailAt(const char* s, size_t len, size_t i);

// The longest prefix of s (len bytes) that has at most maxBytes bytes and ends at a character
// boundary.
V3D_API size_t GbkSafeLength(const char* s, size_t len, size_t maxBytes);
// Copies src into dst of dstSize bytes (terminator included), cutting at a character boundary
// so that no double-byte character is split. Returns the bytes copied (without terminator).
// A null src copies an empty text; dstSize 0 writes nothing.
V3D_API size_t GbkCopyTruncate(char* dst, size_t dstSize, const char* src);

// Conversions for text that leaves the library to UTF-8 consumers and back. Bytes that cannot
// be converted become '?'.
V3D_API std::string GbkToUtf8(const char* s, size_t len);
V3D_API std::string GbkToUtf8(const std::string& s);
V3D_API std::string Utf8ToGbk(const char* s, size_t len);
V3D_API std::string Utf8ToGbk(const std::string& s);

// The Win32 names.
inline BOOL IsDBCSLeadByte(BYTE c)
{
    return GbkIsLeadByte(c);
}
inline LPSTR CharNext(LPSTR p)
{
    return GbkNext(p);
}
inline LPCSTR CharNext(LPCSTR p)
{
    return GbkNext(p);
}
inline LPCSTR CharPrev(LPCSTR start, LPCSTR p)
{
    return GbkPrev(start, p);
}
inline LPSTR CharPrev(LPSTR start, LPSTR p)
{
    return const_cast<LPSTR>(GbkPrev(start, p));
}
