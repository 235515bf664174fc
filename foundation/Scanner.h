// Field scanner of the library's text formats.
//
// Values in the library's text files are separated by commas, blanks or tabs; missing trailing
// values read as zero. The library's own vsscanf takes a small format language of its own:
// comma-separated items, each converted by the LAST of the letters s d l f g * that it holds
// ("%lf" is a float, "%g" a double, "%*" drops a field).
//
// The C library declares a vsscanf(const char*, const char*, va_list) as well. The library's
// scanner is a C++ overload with a variadic signature, so both live side by side: a call with
// pointer arguments selects the library's scanner, a call with a va_list the C library's.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/Platform.h"

// Longest field the scanner stores: a "%s" destination needs SCANNER_FIELD_SIZE bytes.
constexpr int SCANNER_FIELD_SIZE = 1000;

// Converts the fields of text as format asks, storing through the pointer arguments:
//   s -> char* (at most SCANNER_FIELD_SIZE - 1 characters, terminated; a longer field is cut)
//   d -> int*      l -> int32_t*      f -> float*      g -> double*      * -> no argument
// Returns the number of fields stored (missing and dropped fields are not counted). A missing
// field stores "" or 0. A null text reads as the empty text.
V3D_API int vsscanf(const char* text, const char* format, ...);
// The same on a copy of the string (at most 2,999 characters).
V3D_API int vsscanf(CString& text, const char* format, ...);

// sscanf_next reads one field per call from one position shared by the whole library.
V3D_API void sscanf_next_begin();
// Reads the field at the shared position with the first item of format and advances. Returns 1
// when a field was stored (or dropped with "*"), 0 when the text is null, the format has no
// item or the field is missing (a string conversion then stores "\n", a number 0).
V3D_API int sscanf_next(const char* text, const char* format, ...);
