// Reading text lines the way the library's files are written: lines end in LF or CR LF, and
// both read the same. Writers write LF only.
#pragma once

#include <cstdio>
#include <string>

#include "platform/core/Export.h"

// fgets that reads a CR LF line end as LF: like fgets it stores at most size - 1 bytes, keeps
// the '\n' and returns buf, or null when nothing could be read. A '\r' directly before the
// '\n' is dropped, also when the '\n' is still unread because the buffer filled up (the '\n'
// is then taken from the stream in its place). A '\r' not followed by '\n' is kept.
V3D_API char* v3d_fgets(char* buf, int size, FILE* fp);

// Reads one whole line of any length into line, without its line end (LF or CR LF). A last
// line without a line end keeps all its characters. Returns false (line empty) only when the
// stream was already at its end or failed before a character was read.
V3D_API bool v3d_read_line(FILE* fp, std::string& line);
