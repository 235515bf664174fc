#include "dxf/model/DxfLineReader.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <sys/types.h>

#include "dxf/model/DxfCodePage.h"
#include "dxf/model/DxfPairReader.h"
#include "dxf/model/StreamBuffer.h"

namespace {

bool IsDoubleByte(const char* p)
{
    const unsigned char a = static_cast<unsigned char>(p[0]);
    if (a < 0x81 || a > 0xFE) return false;
    const unsigned char b = static_cast<unsigned char>(p[1]);
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// ---- Decimal input --------------------------------------------------------------------------

const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of a plain decimal ([sign] digits [. digits], at most 15 significant digits and 22
// decimals, followed by anything but an exponent or a letter) as strtod gives it: both the digits
// and the power of ten are exact doubles, so their quotient is the correctly rounded value.
// false for every other form, which is left to strtod.
bool ParseShortDecimal(const char* s, double& out)
{
    const char* p = s;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    // Every digit goes into one integer (leading zeros add nothing); with at most 19 digits it
    // cannot overflow, and fewer than 15 significant ones leave it below 10^15.
    uint64_t digits = 0;
    const char* const first = p;
    for (; static_cast<unsigned>(*p - '0') < 10; ++p)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    size_t seen = static_cast<size_t>(p - first);
    size_t decimals = 0;
    if (*p == '.') {
        const char* const point = ++p;
        for (; static_cast<unsigned>(*p - '0') < 10; ++p)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
        decimals = static_cast<size_t>(p - point);
        seen += decimals;
    }
    if (seen == 0 || seen > 19 || digits >= 1000000000000000ull || decimals > 22) return false;
    const char c = *p;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    if (*nl_langinfo(RADIXCHAR) != '.') return false;
    double v = static_cast<double>(digits) / kPowersOfTen[decimals];
    out = negative ? -v : v;
    return true;
}

} // namespace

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

DxfLine::DxfLine() : m_buf(m_small), m_cap(sizeof m_small), m_len(0), m_raw(0), m_fromBuffer(false)
{
    m_small[0] = '\0';
}

DxfLine::~DxfLine()
{
    if (m_buf != m_small) free(m_buf);
}

bool DxfLine::Reserve(size_t n)
{
    if (n <= m_cap) return true;
    size_t cap = m_cap * 2;
    while (cap < n) cap *= 2;
    char* grown = static_cast<char*>(m_buf == m_small ? malloc(cap) : realloc(m_buf, cap));
    if (grown == nullptr) return false;
    m_buf = grown;
    m_cap = cap;
    return true;
}

namespace {

#ifdef V3D_HAVE_GLIBC_STREAM_BUFFER
inline bool BufferedBytes(FILE* fp, char*& next, char*& end)
{
    return v3d_internal::StreamBufferUnreadInline(fp, next, end);
}
inline void ConsumeBuffered(FILE* fp, char* next)
{
    v3d_internal::StreamBufferConsumeInline(fp, next);
}
#else
inline bool BufferedBytes(FILE* fp, char*& next, char*& end)
{
    return v3d_internal::StreamBufferUnread(fp, next, end);
}
inline void ConsumeBuffered(FILE* fp, char* next)
{
    v3d_internal::StreamBufferConsume(fp, next);
}
#endif

// The byte offset of the first line feed in the eight bytes of w (lowest address first), or 8.
inline size_t LineFeedIn(uint64_t w)
{
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t x = w ^ (ones * '\n');
    const uint64_t hit = (x - ones) & ~x & (ones * 0x80);
    return hit != 0 ? static_cast<size_t>(__builtin_ctzll(hit) >> 3) : 8;
}

} // namespace

// Every line of a file read through a stream with a buffer passes here: a line of up to 15
// bytes is copied a word at a time without a call; longer ones go to TakeLongBufferedLine.
inline bool DxfLine::TakeBufferedLine(FILE* fp)
{
    char* p;
    char* end;
    if (!BufferedBytes(fp, p, end)) return false;
    if (end - p >= 16) {
        uint64_t w[2];
        memcpy(w, p, 16);
        size_t at = LineFeedIn(w[0]);
        if (at == 8) at = 8 + LineFeedIn(w[1]);
        if (at < 16) {
            memcpy(m_buf, w, 16); // m_buf holds at least m_small's 64 bytes
            TakeCopied(fp, p, at + 1);
            return true;
        }
    }
    return TakeLongBufferedLine(fp, p, end);
}

inline void DxfLine::TakeCopied(FILE* fp, char* p, size_t n)
{
    size_t len = n - 1;
    if (len > 0 && m_buf[len - 1] == '\r') --len;
    m_buf[len] = '\0';
    m_len = len;
    m_raw = n;
    m_fromBuffer = true;
    ConsumeBuffered(fp, p + n);
}

bool DxfLine::TakeLongBufferedLine(FILE* fp, char* p, char* end)
{
    const size_t avail = static_cast<size_t>(end - p);
    // Lines up to m_small's size are copied eight bytes at a time up to their line end; longer
    // ones are found with memchr.
    size_t i = 0;
    for (; i + 8 <= avail && i + 8 <= sizeof m_small; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        memcpy(m_buf + i, &w, 8);
        const size_t at = LineFeedIn(w);
        if (at < 8) {
            TakeCopied(fp, p, i + at + 1);
            return true;
        }
    }
    if (i + 8 > avail) {
        // The last bytes of the buffer.
        for (; i < avail && i < sizeof m_small;) {
            const char c = p[i];
            m_buf[i++] = c;
            if (c == '\n') {
                TakeCopied(fp, p, i);
                return true;
            }
        }
        if (i == avail) return false;
    }
    const char* const q = static_cast<const char*>(memchr(p + i, '\n', avail - i));
    if (q == nullptr) return false;
    const size_t n = static_cast<size_t>(q - p) + 1;
    if (!Reserve(n + 1)) return false;
    memcpy(m_buf, p, n);
    TakeCopied(fp, p, n);
    return true;
}

bool DxfLine::Read(FILE* fp)
{
    m_src = fp;
    // A line wholly inside the stream's buffer is taken from it directly.
    if (fp != nullptr && TakeBufferedLine(fp)) return true;
    return ReadThroughLibrary(fp);
}

bool DxfLine::ReadThroughLibrary(FILE* fp)
{
    m_len = 0;
    m_raw = 0;
    m_fromBuffer = false;
    m_buf[0] = '\0';
    if (fp == nullptr) return false;
    // The C library's reader needs a heap buffer of its own.
    char* heap = m_buf == m_small ? nullptr : m_buf;
    size_t cap = m_buf == m_small ? 0 : m_cap;
    const ssize_t got = getline(&heap, &cap, fp);
    if (heap != nullptr) {
        m_buf = heap;
        m_cap = cap;
    }
    if (got <= 0) {
        m_buf[0] = '\0';
        return false;
    }
    size_t n = static_cast<size_t>(got);
    m_raw = n;
    if (m_buf[n - 1] == '\n') {
        --n;
        if (n > 0 && m_buf[n - 1] == '\r') --n;
    }
    m_buf[n] = '\0';
    m_len = n;
    return true;
}

namespace {

// The stream whose reading a bad code line ended, and where that line starts.
struct CodeFault {
    FILE* fp = nullptr;
    long pos = -1;
};
thread_local CodeFault t_fault;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

bool DxfLine::ReadCode(FILE* fp)
{
    m_src = fp;
    if (!(fp != nullptr && TakeBufferedLine(fp)) && !ReadThroughLibrary(fp)) return false;
    // Most code lines are in the records' own form already: "  0", " 10", "100", "1000".
    const char* b = m_buf;
    if (m_len == 3 && b[2] >= '0' && b[2] <= '9') {
        if (b[0] == ' ' && b[1] == ' ') {
            m_code = b[2] - '0';
            return true;
        }
        if (b[0] == ' ' && b[1] >= '1' && b[1] <= '9') {
            m_code = (b[1] - '0') * 10 + (b[2] - '0');
            return true;
        }
        if (b[0] >= '1' && b[0] <= '9' && b[1] >= '0' && b[1] <= '9') {
            m_code = (b[0] - '0') * 100 + (b[1] - '0') * 10 + (b[2] - '0');
            return true;
        }
    }
    // [blanks] [sign] digits [blanks]
    const char* p = m_buf;
    const char* const end = m_buf + m_len;
    while (p < end && IsBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    long v = 0;
    int digits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits) {
        if (v < 100000000) v = v * 10 + (*p - '0');
    }
    while (p < end && IsBlank(*p)) ++p;
    if (digits == 0 || p != end || v >= 100000000) {
        // Not a group code: the pairs are out of step, and the reading ends here.
        const long here = DxfTell(fp);
        t_fault.fp = fp;
        t_fault.pos = here >= 0 ? here - static_cast<long>(m_raw) : -1;
        fseek(fp, 0, SEEK_END);
        m_len = 0;
        m_buf[0] = '\0';
        return false;
    }
    m_code = static_cast<int>(negative ? -v : v);
    // The record's form of the code: at least three columns, right-aligned.
    char tmp[16];
    char* e = std::to_chars(tmp, tmp + sizeof tmp, m_code).ptr;
    size_t n = static_cast<size_t>(e - tmp);
    size_t pad = n < 3 ? 3 - n : 0;
    memset(m_buf, ' ', pad);
    memcpy(m_buf + pad, tmp, n);
    m_len = pad + n;
    m_buf[m_len] = '\0';
    return true;
}

bool DxfCodeLineFault(FILE* fp, long& pos)
{
    if (fp == nullptr || t_fault.fp != fp) return false;
    pos = t_fault.pos;
    return true;
}

void DxfClearCodeLineFault(FILE* fp)
{
    if (fp == nullptr || t_fault.fp == fp) t_fault = CodeFault();
}

void DxfLine::CopyText(char* field, size_t size) const
{
    std::string converted;
    if (DxfDecodeText(m_src, m_buf, m_len, converted))
        DxfCopyText(field, size, converted.c_str());
    else
        DxfCopyText(field, size, m_buf);
}

void DxfLine::GetText(std::string& out) const
{
    if (!DxfDecodeText(m_src, m_buf, m_len, out)) out.assign(m_buf, m_len);
}

int DxfLine::ToInt() const
{
    // [sign] and at most nine digits, whatever follows them, as atoi reads them; every other
    // form is left to atoi.
    const char* p = m_buf;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long v = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits) v = v * 10 + (*p - '0');
    if (digits == 0 || digits > 9) return atoi(m_buf);
    return static_cast<int>(negative ? -v : v);
}

float DxfLine::ToFloat() const
{
    double v;
    if (!ParseShortDecimal(c_str(), v)) v = atof(c_str());
    return static_cast<float>(v);
}

unsigned int DxfLine::ToBits() const
{
    const long long v = strtoll(c_str(), nullptr, 10);
    return static_cast<unsigned int>(static_cast<unsigned long long>(v) & 0xFFFFFFFFull);
}
