#include "dxf/model/DxfPairReader.h"

#include <cstring>

#include "dxf/model/StreamBuffer.h"

namespace {

const char* const kKeywords[] = {
    "LINE",   "TEXT",    "CIRCLE", "POLYLINE", "POINT",    "ARC",       "3DFACE",
    "SOLID",  "LTYPE",   "STYLE",  "LAYER",    "DIMSTYLE", "DIMENSION", "HATCH",
    "ENDSEC", "SECTION", "TABLES", "TABLE",    "ENDTAB",   "ENTITIES",  "SEQEND",
    "INSERT", "BLOCK",   "ENDBLK", "VERTEX",   "VIEWPORT",
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A GBK double-byte character: lead byte 0x81..0xFE, trail byte 0x40..0xFE except 0x7F.
} // namespace

int IsDXFKeyword(const char* line)
{
    if (line == nullptr) return 0;
    // A whole line: the word and its line end (LF, or CR LF).
    size_t n = strlen(line);
    if (n == 0 || line[n - 1] != '\n') return 0;
    --n;
    if (n > 0 && line[n - 1] == '\r') --n;
    for (const char* k : kKeywords) {
        if (strlen(k) == n && memcmp(k, line, n) == 0) return 1;
    }
    return 0;
}

int strcmp_trim(const char* a, const char* b)
{
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    const char* ae = a + strlen(a);
    const char* be = b + strlen(b);
    while (a < ae && IsSpace(*a)) ++a;
    while (ae > a && IsSpace(ae[-1])) --ae;
    while (b < be && IsSpace(*b)) ++b;
    while (be > b && IsSpace(be[-1])) --be;
    if (ae - a != be - b) return 1;
    return memcmp(a, b, static_cast<size_t>(ae - a)) == 0 ? 0 : 1;
}

// ---- DxfPairReader --------------------------------------------------------------------------

bool DxfPairReader::Open(const char* keyword)
{
    const bool haveCode = code.ReadCode(m_fp);
    value.Read(m_fp);
    return haveCode && code.Is("  0") && value.Is(keyword);
}

bool DxfPairReader::Next()
{
    if (!code.ReadCode(m_fp)) return false;
    if (code.Is("  0")) {
        // Back to the start of the line: within the buffer it came from, else by its length
        // from where the stream stands.
        char* next;
        char* last;
        if (code.m_fromBuffer && v3d_internal::StreamBufferUnread(m_fp, next, last)) {
            v3d_internal::StreamBufferConsume(m_fp, next - code.m_raw);
        } else {
            const long end = ftell(m_fp);
            if (end >= 0) fseek(m_fp, end - static_cast<long>(code.m_raw), SEEK_SET);
        }
        return false;
    }
    value.Read(m_fp);
    return true;
}

bool DxfPairReader::NextAny()
{
    if (!code.ReadCode(m_fp)) return false;
    value.Read(m_fp);
    return true;
}

// ---- Stream position ------------------------------------------------------------------------

long DxfTell(FILE* fp)
{
    long pos;
    if (v3d_internal::StreamBufferTell(fp, pos)) return pos;
    return ftell(fp);
}

int DxfSeek(FILE* fp, long pos)
{
    if (v3d_internal::StreamBufferSeek(fp, pos)) return 0;
    return fseek(fp, pos, SEEK_SET);
}

bool DxfReadPair(FILE* fp, DxfLine& code, DxfLine& value, long& pos)
{
    pos = DxfTell(fp);
    if (!code.ReadCode(fp)) return false;
    value.Read(fp);
    return true;
}

void DxfBack(FILE* fp, long pos)
{
    if (pos >= 0) DxfSeek(fp, pos);
}

// ---- Formatted output -----------------------------------------------------------------------
