// The code page of the drawing a stream holds, and the conversion of its text values into the
// library's GBK. A drawing of version AC1021 or later is UTF-8; an older one names its code page
// in $DWGCODEPAGE (ANSI_936 is GBK, ANSI_1252, ANSI_1251, ANSI_950, ANSI_932 and the rest are
// the Windows code pages of those numbers); without one it is taken as GBK. A "\U+XXXX" escape
// stands for one character in any of them. A character GBK lacks becomes its "\U+XXXX" escape,
// so that nothing is lost.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/core/Export.h"

// The code page the drawing of fp is read in, from its header's $ACADVER and $DWGCODEPAGE values
// (either may be null or empty): the name iconv knows it by, or "" for GBK.
V3D_API std::string DxfSourceCodePage(const char* acadVer, const char* dwgCodePage);

// Sets the code page of the text values read from fp on this thread ("" or null: GBK, the
// values are taken as they stand); false, with GBK set, when the C library cannot convert from
// that code page. One stream at a time per thread: setting another replaces it.
V3D_API bool DxfSetSourceCodePage(FILE* fp, const char* codePage);

// A text value read from fp in the library's GBK: converted from the stream's code page, with
// its "\U+XXXX" escapes turned into the characters GBK has. false (out untouched) when the value
// needs no change, which is the case for every value of a GBK stream without an escape.
V3D_API bool DxfDecodeText(FILE* fp, const char* text, size_t len, std::string& out);
