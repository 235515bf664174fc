#include "dxf/model/GroupCode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

#include "dxf/model/Palette.h"

namespace {

const char* const kKeywords[] = {
    "LINE",     "TEXT",      "CIRCLE",   "POLYLINE", "POINT",   "ARC",     "3DFACE",
    "SOLID",    "LTYPE",     "STYLE",    "LAYER",    "DIMSTYLE", "DIMENSION", "HATCH",
    "ENDSEC",   "SECTION",   "TABLES",   "TABLE",    "ENDTAB",  "ENTITIES", "SEQEND",
    "INSERT",   "BLOCK",     "ENDBLK",   "VERTEX",   "VIEWPORT",
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A GBK double-byte character: lead byte 0x81..0xFE, trail byte 0x40..0xFE except 0x7F.
bool IsDoubleByte(const char* p)
{
    const unsigned char a = static_cast<unsigned char>(p[0]);
    if (a < 0x81 || a > 0xFE) return false;
    const unsigned char b = static_cast<unsigned char>(p[1]);
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

}  // namespace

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

char* DxfCopyText(char* dst, size_t fieldSize, const char* src)
{
    if (dst == nullptr || fieldSize == 0) return dst;
    if (src == nullptr) src = "";
    size_t i = 0;
    while (src[i] != '\0') {
        const size_t step = IsDoubleByte(src + i) ? 2 : 1;
        if (i + step > fieldSize - 1) break;
        i += step;
    }
    if (dst != src) memmove(dst, src, i);
    dst[i] = '\0';
    return dst;
}

// ---- DxfLine --------------------------------------------------------------------------------

DxfLine::DxfLine() : m_buf(nullptr), m_cap(0), m_len(0) {}

DxfLine::~DxfLine()
{
    free(m_buf);
}

bool DxfLine::Read(FILE* fp)
{
    m_len = 0;
    if (fp == nullptr) {
        if (m_buf) m_buf[0] = '\0';
        return false;
    }
    const ssize_t got = getline(&m_buf, &m_cap, fp);
    if (got <= 0) {
        if (m_buf) m_buf[0] = '\0';
        return false;
    }
    size_t n = static_cast<size_t>(got);
    if (m_buf[n - 1] == '\n') {
        --n;
        if (n > 0 && m_buf[n - 1] == '\r') --n;
    }
    m_buf[n] = '\0';
    m_len = n;
    return true;
}

bool DxfLine::Is(const char* text) const
{
    const size_t n = strlen(text);
    return n == m_len && memcmp(c_str(), text, n) == 0;
}

int DxfLine::ToInt() const
{
    return atoi(c_str());
}

float DxfLine::ToFloat() const
{
    return static_cast<float>(atof(c_str()));
}

unsigned int DxfLine::ToBits() const
{
    const long long v = strtoll(c_str(), nullptr, 10);
    return static_cast<unsigned int>(static_cast<unsigned long long>(v) & 0xFFFFFFFFull);
}

// ---- DxfPairReader --------------------------------------------------------------------------

bool DxfPairReader::Open(const char* keyword)
{
    const bool haveCode = code.Read(m_fp);
    value.Read(m_fp);
    return haveCode && code.Is("  0") && value.Is(keyword);
}

bool DxfPairReader::Next()
{
    const long pos = ftell(m_fp);
    if (!code.Read(m_fp)) return false;
    if (code.Is("  0")) {
        if (pos >= 0) fseek(m_fp, pos, SEEK_SET);
        return false;
    }
    value.Read(m_fp);
    return true;
}

bool DxfPairReader::NextAny()
{
    if (!code.Read(m_fp)) return false;
    value.Read(m_fp);
    return true;
}

// ---- Colours --------------------------------------------------------------------------------

void DxfWriteColor(FILE* fp, int color, bool ac1015)
{
    if (color >= 0) {
        fprintf(fp, " 62\n%d\n", color);
        return;
    }
    if (color == -1) return;
    const uint32_t rgb = static_cast<uint32_t>(-static_cast<int64_t>(color)) & 0xFFFFFFu;
    const int r = static_cast<int>(rgb & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>((rgb >> 16) & 0xFF);
    fprintf(fp, " 62\n%d\n", RGB2AcadIndex(r, g, b));
    if (ac1015) fprintf(fp, "420\n%d\n", (r << 16) | (g << 8) | b);
}

int DxfColorFromTrueColor(unsigned int rrggbb, int indexColor)
{
    const uint32_t r = (rrggbb >> 16) & 0xFF;
    const uint32_t g = (rrggbb >> 8) & 0xFF;
    const uint32_t b = rrggbb & 0xFF;
    const uint32_t rgb = r | (g << 8) | (b << 16);
    if (rgb == 1) return indexColor;
    return -static_cast<int>(rgb);
}
