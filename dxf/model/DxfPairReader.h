// The pairs of a DXF stream (a code line, then a value line), the record boundaries, positions
// in the stream, and the common groups of the entity records.
#pragma once

#include <cstdio>

#include "dxf/model/DxfLineReader.h"

// 1 when the line is one of the object names the DXF readers know as the start of a record or
// section ("LINE", "TEXT", ..., "VIEWPORT") followed by its line end (LF or CR LF), else 0.
// Exact and case-sensitive: "LINE \n", "line\n" and "LINE" without its line end are no
// keywords.
V3D_API int IsDXFKeyword(const char* line);

// 0 when the two strings are equal once white space (blank, tab, CR, LF, VT, FF) is removed from
// both ends of each, 1 otherwise. Neither argument is changed.
V3D_API int strcmp_trim(const char* a, const char* b);

// The pairs of one record. Open reads the record's first pair; Next reads the following pairs
// up to the next record's "  0" line (the stream is set back to it) or the end of the stream.
class V3D_API DxfPairReader {
public:
    explicit DxfPairReader(FILE* fp) : m_fp(fp) {}

    // Reads the first pair: true when it is code 0 with the given object name. The two lines
    // stay consumed either way.
    bool Open(const char* keyword);
    // Reads the next pair of the record: false at the next "  0" code line (the stream is left
    // before it) and at the end of the stream.
    bool Next();
    // Reads the next pair whatever it is: false only at the end of the stream.
    bool NextAny();

    FILE* File() const { return m_fp; }
    DxfLine code;
    DxfLine value;

private:
    // Reads a pair whose code line is in the records' three-column form and whose value line
    // is short, straight from the stream's buffer: 1 for a pair read, 0 for a code 0 line left
    // unread when stopAtZero is set, -1 (nothing read) for every other case.
    __attribute__((visibility("hidden"))) int ReadShortPair(bool stopAtZero);

    FILE* m_fp;
};

// The position of a stream being read, as ftell gives it, and a move back to such a position, as
// fseek(fp, pos, SEEK_SET) does (0 on success). Within the part of the file the stream has
// buffered these work on the buffer alone, without a call to the system; elsewhere they are
// ftell and fseek.
V3D_API long DxfTell(FILE* fp);
V3D_API int DxfSeek(FILE* fp, long pos);

// Reads the next pair (a code line and its value line); false at the end of the stream. pos
// receives where the pair starts, for DxfBack.
V3D_API bool DxfReadPair(FILE* fp, DxfLine& code, DxfLine& value, long& pos);
// Moves the stream back to pos when it is a position (0 and up), so that the pair read from
// there is read again.
V3D_API void DxfBack(FILE* fp, long pos);

// Stores the layer (8), line type (6) or colour number (62) group of an entity record in e;
// false, with e unchanged, when the code is none of the three.
template <class E>
bool DxfReadCommonGroup(E& e, const DxfLine& code, const DxfLine& value)
{
    switch (code.Code()) {
    case 8: value.CopyTo(e.m_Layer); return true;
    case 6: value.CopyTo(e.m_LType); return true;
    case 62: e.m_Color = value.ToInt(); return true;
    default: return false;
    }
}
