// Group-code text of a DXF stream: pairs of lines (a code line, then a value line), the record
// boundaries, bounded copies of values into the fixed fields of the records, and the colour
// groups shared by every entity writer.
//
// Lines are read whole, whatever their length; only the line end (LF or CR LF) is dropped, so a
// value on the last line of a file without a final line end keeps all its characters. Code
// lines are compared as whole strings: "  0" is the only form of code 0, " 10" the only form of
// code 10 (the polyline header's 48 and 62 go through strcmp_trim).
//
// A record ends at the next "  0" code line, whatever object follows it: the record's reader
// leaves the stream at that line so that the next reader reads it again.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/core/Export.h"

// 1 when the line is one of the object names the DXF readers know as the start of a record or
// section ("LINE", "TEXT", ..., "VIEWPORT") followed by its line end (LF or CR LF), else 0.
// Exact and case-sensitive: "LINE \n", "line\n" and "LINE" without its line end are no
// keywords.
V3D_API int IsDXFKeyword(const char* line);

// 0 when the two strings are equal once white space (blank, tab, CR, LF, VT, FF) is removed from
// both ends of each, 1 otherwise. Neither argument is changed.
V3D_API int strcmp_trim(const char* a, const char* b);

// Copies src into a field of fieldSize bytes: at most fieldSize - 1 bytes and the terminator,
// never the first byte of a double-byte character without its second. Returns dst.
V3D_API char* DxfCopyText(char* dst, size_t fieldSize, const char* src);
template <size_t N>
inline char* DxfCopyText(char (&dst)[N], const char* src)
{
    return DxfCopyText(dst, N, src);
}

// One text line of a DXF stream without its line end, of any length. Short lines are kept in
// the object itself; the buffer of a longer one grows as needed and is reused from line to line.
class V3D_API DxfLine {
public:
    DxfLine();
    ~DxfLine();
    DxfLine(const DxfLine&) = delete;
    DxfLine& operator=(const DxfLine&) = delete;

    // Reads the next line; false (and an empty line) at the end of the stream.
    bool Read(FILE* fp);
    const char* c_str() const { return m_buf; }
    size_t size() const { return m_len; }
    // Whole-string comparison with text given without its line end.
    bool Is(const char* text) const
    {
        const size_t n = strlen(text);
        return n == m_len && memcmp(c_str(), text, n) == 0;
    }
    int ToInt() const;     // atoi of the line
    float ToFloat() const; // atof of the line as a 32-bit float
    // The line as a 32-bit pattern: a signed or unsigned decimal, cut to its low 32 bits.
    unsigned int ToBits() const;
    template <size_t N>
    void CopyTo(char (&field)[N]) const
    {
        DxfCopyText(field, N, c_str());
    }

private:
    friend class DxfPairReader;
    // Takes the next line from the stream's buffer when it lies wholly there; false (nothing
    // read) when it does not.
    bool TakeBufferedLine(FILE* fp);
    // Room for n bytes in m_buf (its text is not kept); false when memory is short.
    bool Reserve(size_t n);

    char* m_buf; // m_small, or a heap block of m_cap bytes for longer lines
    size_t m_cap;
    size_t m_len;
    size_t m_raw;      // bytes the last Read took from the stream, line end included
    bool m_fromBuffer; // the last line was taken from the stream's buffer directly
    char m_small[64];
};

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

// fprintf for the record writers: the same bytes and result for every format, with a fast path
// for the conversions the writers use (%s, %d, %ld, %X, %.<n>f without flags or width, %%).
V3D_API int DxfPrintf(FILE* fp, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Writes value as printf's "%.<precision>f" does (precision 0 to 40) into buf of size bytes and
// terminates it; returns the length, or the length needed when it does not fit (as snprintf).
V3D_API int DxfFormatFixed(char* buf, size_t size, double value, int precision);

// Stores the layer (8), line type (6) or colour number (62) group of an entity record in e;
// false, with e unchanged, when the code is none of the three.
template <class E>
bool DxfReadCommonGroup(E& e, const DxfLine& code, const DxfLine& value)
{
    if (code.Is("  8"))
        value.CopyTo(e.m_Layer);
    else if (code.Is("  6"))
        value.CopyTo(e.m_LType);
    else if (code.Is(" 62"))
        e.m_Color = value.ToInt();
    else
        return false;
    return true;
}

// The opening of an entity record in the AC1015 form: object name, handle, entity marker and
// layer.
V3D_API void DxfWriteEntityHead2000(FILE* fp, const char* keyword, unsigned int handle,
                                    const char* layer);

// Writes the colour groups of an entity with colour number color: group 62 with the number for
// 0 and up, nothing for -1 (BYLAYER); for a negated RGB colour group 62 with the palette index
// nearest to it and, in the AC1015 form, group 420 with the colour as 0xRRGGBB.
V3D_API void DxfWriteColor(FILE* fp, int color, bool ac1015);

// The line-type and colour groups of an entity: group 6 unless the line type is BYLAYER, then
// the colour groups as DxfWriteColor writes them.
V3D_API void DxfWriteLTypeColor(FILE* fp, const char* ltype, int color, bool ac1015);

// The colour number of a group-420 true colour (0xRRGGBB): the negated RGB value (black gives
// 0, palette black). The one RGB value whose negated form means BYLAYER (red 1, green 0, blue
// 0) keeps the index colour read from group 62.
V3D_API int DxfColorFromTrueColor(unsigned int rrggbb, int indexColor);
