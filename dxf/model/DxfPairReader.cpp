#include "dxf/model/DxfPairReader.h"

#include <cstdint>
#include <cstring>

#include "dxf/model/DxfLineInline.h"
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

namespace {

// The length of a line end at p ("\n" or "\r\n") within [p, end), or 0.
inline size_t LineEndAt(const char* p, const char* end)
{
    if (p < end && *p == '\n') return 1;
    if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') return 2;
    return 0;
}

} // namespace

void DxfLine::SetBuffered(FILE* fp, const char* text, size_t n, size_t raw)
{
    memcpy(m_buf, text, n);
    m_buf[n] = '\0';
    m_len = n;
    m_raw = raw;
    m_fromBuffer = true;
    m_src = fp;
}

bool DxfPairReader::Open(const char* keyword)
{
    // The record's opening as the writers write it, "  0" and the keyword, is matched in the
    // stream's buffer; any other form is read line by line.
    char* p;
    char* end;
    const size_t k = strlen(keyword);
    if (k + 1 < sizeof code.m_small && v3d_internal::DxfBufferedBytes(m_fp, p, end) &&
        end - p > 4 && memcmp(p, "  0", 3) == 0) {
        const size_t codeEnd = LineEndAt(p + 3, end);
        char* const v = p + 3 + codeEnd;
        if (codeEnd > 0 && end - v >= static_cast<ptrdiff_t>(k) && memcmp(v, keyword, k) == 0) {
            const size_t valueEnd = LineEndAt(v + k, end);
            if (valueEnd > 0) {
                code.SetBuffered(m_fp, "  0", 3, 3 + codeEnd);
                code.m_code = 0;
                value.SetBuffered(m_fp, keyword, k, k + valueEnd);
                v3d_internal::DxfConsumeBuffered(m_fp, v + k + valueEnd);
                return true;
            }
        }
    }
    const bool haveCode = code.ReadCodeLine(m_fp);
    value.ReadLine(m_fp);
    return haveCode && code.Code() == 0 && value.Is(keyword);
}

int DxfPairReader::ReadShortPair(bool stopAtZero)
{
    char* p;
    char* end;
    if (!v3d_internal::DxfBufferedBytes(m_fp, p, end) || end - p < 20 || p[3] != '\n') return -1;
    const int number = v3d_internal::DxfCodeOfThree(p);
    if (number < 0) return -1;
    // The value line: up to 15 bytes after the code line's 4.
    uint64_t w[2];
    memcpy(w, p + 4, 16);
    size_t at = v3d_internal::DxfLineFeedIn(w[0]);
    if (at == 8) at = 8 + v3d_internal::DxfLineFeedIn(w[1]);
    if (at == 16) return -1;
    memcpy(code.m_buf, p, 4);
    code.m_buf[3] = '\0';
    code.m_len = 3;
    code.m_raw = 4;
    code.m_fromBuffer = true;
    code.m_src = m_fp;
    code.m_code = number;
    if (number == 0 && stopAtZero) return 0; // the stream stays before the code line
    char* const v = p + 4;
    memcpy(value.m_buf, w, 16);
    const size_t len = at > 0 && v[at - 1] == '\r' ? at - 1 : at;
    value.m_buf[len] = '\0';
    value.m_len = len;
    value.m_raw = at + 1;
    value.m_fromBuffer = true;
    value.m_src = m_fp;
    v3d_internal::DxfConsumeBuffered(m_fp, v + at + 1);
    return 1;
}

bool DxfPairReader::Next()
{
    const int fast = ReadShortPair(true);
    if (fast >= 0) return fast == 1;
    if (!code.ReadCodeLine(m_fp)) return false;
    if (code.Code() == 0) {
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
    value.ReadLine(m_fp);
    return true;
}

bool DxfPairReader::NextAny()
{
    if (ReadShortPair(false) > 0) return true;
    if (!code.ReadCodeLine(m_fp)) return false;
    value.ReadLine(m_fp);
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
