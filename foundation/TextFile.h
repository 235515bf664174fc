// Reading layer of the library's line-oriented text files (GBK; LF or CR LF line ends).
#pragma once

#include <cstdio>

#include "platform/Platform.h"

// Opens G_strWorkPath + name; on failure reports "打不开文件: <name>" with code 301 and
// returns null.
V3D_API FILE* open_file(const char* name, const char* mode);
// The same open without a report.
V3D_API FILE* open_file_no_comment(const char* name, const char* mode);

// Reads the next line that is not a comment: lines starting with "##" or "//" and empty lines
// are skipped. At the end of the file the buffer keeps the last text read into it (an empty
// string when the file was already at its end). Returns 1 when the buffer holds a line that
// was accepted, 0 when the end of the file came first.
V3D_API int fgets_skip_comment(char* buffer, int size, FILE* file);
// The same where a comment is a line whose first field begins with marker (";;" for example);
// empty lines are not comments here.
V3D_API int fgets_skip_comment(char* buffer, int size, FILE* file, const char* marker);

// Longest unit read_one_unit and read_one_unit_from_string store; the buffer needs one more.
constexpr int TEXT_UNIT_MAX = 100;
// Next unit of a file: a run between blanks, commas and line ends.
V3D_API void read_one_unit(char* unit, FILE* file);
// Next unit of text from *position (blanks and commas separate); advances *position.
V3D_API void read_one_unit_from_string(char* unit, const char* text, int* position);

// Positions the file at the first line whose first field equals marker, searching from the
// current position up to end and then once more from start; 1 when found, else 0.
V3D_API int Find_BiaoShi(FILE* file, const char* marker, long start, long end);

// Longest text a one-string record keeps.
constexpr int ONE_STRING_MAX = 1023;
// Writes a one-string record: binary (32-bit length and the bytes) or a text line. Returns 1.
V3D_API int SaveOneCString(FILE* file, CString text, int binary);
// Reads a one-string record into text (at most ONE_STRING_MAX characters are kept; the whole
// record is consumed). Returns 1, or 0 after reporting a binary record whose length is
// negative, missing or runs past the end of the file.
V3D_API int LoadOneCString(FILE* file, CString& text, int binary);
