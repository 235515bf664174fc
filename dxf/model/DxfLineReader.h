// One line of a DXF stream at a time, whatever its length, and the conversions of value lines
// into the fields of the records (integers, reals, bit patterns, bounded text).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Export.h"

// Copies src into a field of fieldSize bytes: at most fieldSize - 1 bytes and the terminator,
// never the first byte of a double-byte character without its second. Returns dst.
V3D_API char* DxfCopyText(char* dst, size_t fieldSize, const char* src);
template <size_t N>
inline char* DxfCopyText(char (&dst)[N], const char* src)
{
    return DxfCopyText(dst, N, src);
}
// A fixed text of the library's own (a literal that fits the field) into a field, as
// DxfCopyText copies it, without looking at each byte.
template <size_t N, size_t M>
inline void DxfSetText(char (&dst)[N], const char (&literal)[M])
{
    static_assert(M <= N, "the text does not fit the field");
    memcpy(dst, literal, M);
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
    // Reads the next line as a group-code line: an integer whatever blanks and tabs stand
    // around it, kept in the form the records compare with (right-aligned in three columns up
    // to 999: "  0", " 10", "100", "1000"). A line that holds no integer ends the stream's
    // reading: the stream is moved to its end, the answer is false as at the end of the stream,
    // and DxfCodeLineFault tells where the line stands. false at the end of the stream too.
    bool ReadCode(FILE* fp);
    // The group code of the last line ReadCode read.
    int Code() const { return m_code; }
    const char* c_str() const { return m_buf; }
    size_t size() const { return m_len; }
    // Whole-string comparison with text given without its line end.
    bool Is(const char* text) const
    {
        const size_t n = strlen(text);
        return n == m_len && memcmp(c_str(), text, n) == 0;
    }
    int ToInt() const;       // atoi of the line
    double ToDouble() const; // atof of the line
    float ToFloat() const;   // atof of the line as a 32-bit float
    // The line as a 32-bit pattern: a signed or unsigned decimal, cut to its low 32 bits.
    unsigned int ToBits() const;
    // Copies the line into a text field of size bytes, in GBK: a line of a stream of another
    // code page is converted, and "\U+XXXX" escapes become the characters GBK has.
    void CopyText(char* field, size_t size) const;
    template <size_t N>
    void CopyTo(char (&field)[N]) const
    {
        CopyText(field, N);
    }
    // The line in GBK as CopyText converts it.
    void GetText(std::string& out) const;

private:
    friend class DxfPairReader;
    // Read and ReadCode as the pair reader calls them, inline (DxfLineInline.h).
    bool ReadLine(FILE* fp);
    bool ReadCodeLine(FILE* fp);
    // A code line not in the records' form: its integer in that form, or the end of the
    // stream's reading when it holds none (the answer is then false).
    bool NormaliseCode(FILE* fp);
    // Takes the next line from the stream's buffer when it lies wholly there; false (nothing
    // read) when it does not.
    bool TakeBufferedLine(FILE* fp);
    bool TakeLongBufferedLine(FILE* fp, char* next, char* end);
    // Ends a line of n bytes (line feed included) copied to m_buf from next, in the buffer.
    void TakeCopied(FILE* fp, char* next, size_t n);
    // Reads the next line through the C library's reader.
    bool ReadThroughLibrary(FILE* fp);
    // Room for n bytes in m_buf (its text is not kept); false when memory is short.
    bool Reserve(size_t n);
    // Sets the line to a text of n bytes (n + 1 within m_small) read as a whole line of raw
    // bytes from the stream's buffer.
    void SetBuffered(FILE* fp, const char* text, size_t n, size_t raw);

    char* m_buf; // m_small, or a heap block of m_cap bytes for longer lines
    size_t m_cap;
    size_t m_len;
    size_t m_raw;          // bytes the last Read took from the stream, line end included
    int m_code = 0;        // the group code of the last ReadCode
    FILE* m_src = nullptr; // the stream the line came from
    bool m_fromBuffer;     // the last line was taken from the stream's buffer directly
    char m_small[64];
};

// The position of the code line of fp that held no integer (the stream's reading ended there);
// false when there was none. Kept for the last stream that had one, per thread, until
// DxfClearCodeLineFault: a reader clears it before it starts on a stream.
V3D_API bool DxfCodeLineFault(FILE* fp, long& pos);
V3D_API void DxfClearCodeLineFault(FILE* fp);
