#include "dxf/model/DxfLineReader.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <sys/types.h>

#include "dxf/model/DxfCodePage.h"
#include "dxf/model/DxfLineInline.h"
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

// 10^15 / 10^n: the digits before n zero decimals that keep the digits below 10^15.
const uint64_t kDigitLimit[] = {1000000000000000ull,
                                100000000000000ull,
                                10000000000000ull,
                                1000000000000ull,
                                100000000000ull,
                                10000000000ull,
                                1000000000ull,
                                100000000ull,
                                10000000ull,
                                1000000ull,
                                100000ull,
                                10000ull,
                                1000ull,
                                100ull,
                                10ull,
                                1ull};
const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// The value of a plain decimal ([sign] digits [. digits], at most 15 significant digits and 22
// decimals, followed by anything but an exponent or a letter) as strtod gives it: both the digits
// and the power of ten are exact doubles, so their quotient is the correctly rounded value.
// false for every other form, which is left to strtod, and whenever the C library's decimal point
// is not '.'.
bool ParseShortDecimal(const char* s, bool dotRadix, double& out)
{
    if (!dotRadix) return false;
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
        // Decimals that are all zeros (as in "10.000000") add nothing to the digits' value
        // but their count.
        while (*p == '0') ++p;
        const bool zeros = static_cast<unsigned>(*p - '0') >= 10;
        if (zeros) {
            decimals = static_cast<size_t>(p - point);
            seen += decimals;
            const char c = *p;
            if (seen == 0 || seen > 19 || digits >= kDigitLimit[decimals < 15 ? decimals : 15] ||
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                return false;
            const double v = static_cast<double>(digits);
            out = negative ? -v : v;
            return true;
        }
        p = point;
        for (; static_cast<unsigned>(*p - '0') < 10; ++p)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
        decimals = static_cast<size_t>(p - point);
        seen += decimals;
    }
    if (seen == 0 || seen > 19 || digits >= 1000000000000000ull || decimals > 22) return false;
    const char c = *p;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    // Zeros and whole numbers need no division.
    double v = static_cast<double>(digits);
    if (digits != 0 && decimals != 0) v /= kPowersOfTen[decimals];
    out = negative ? -v : v;
    return true;
}

// The decimal point of the document read on this thread, looked up once per read.
struct Numbers {
    FILE* fp;
    bool dotRadix;
};
thread_local Numbers t_numbers __attribute__((tls_model("initial-exec"))) = {nullptr, true};

bool DotRadix(FILE* fp)
{
    if (fp != nullptr && fp == t_numbers.fp) return t_numbers.dotRadix;
    return *nl_langinfo(RADIXCHAR) == '.';
}

// Whether a word holds only ASCII bytes other than NUL and the backslash.
inline bool PlainWord(uint64_t w)
{
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t highs = ones * 0x80;
    const uint64_t slash = w ^ (ones * '\\');
    return ((w | ((w - ones) & ~w) | ((slash - ones) & ~slash)) & highs) == 0;
}

// Whether a text of n bytes is ASCII without NUL or backslash: no code page and no escape
// changes it, and no double-byte character can be cut.
bool PlainText(const char* s, size_t n)
{
    for (; n >= 8; s += 8, n -= 8) {
        uint64_t w;
        memcpy(&w, s, 8);
        if (!PlainWord(w)) return false;
    }
    for (; n > 0; ++s, --n) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == 0 || c >= 0x80 || c == '\\') return false;
    }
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
        const size_t at = v3d_internal::DxfLineFeedIn(w);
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
    return ReadLine(fp);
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
    return ReadCodeLine(fp);
}

bool DxfLine::NormaliseCode(FILE* fp)
{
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
    if (field != nullptr && size > 0 && PlainText(m_buf, m_len)) {
        const size_t n = m_len < size - 1 ? m_len : size - 1;
        memcpy(field, m_buf, n);
        field[n] = '\0';
        return;
    }
    std::string converted;
    if (DxfDecodeText(m_src, m_buf, m_len, converted))
        DxfCopyText(field, size, converted.c_str());
    else
        DxfCopyText(field, size, m_buf);
}

void DxfLine::GetText(std::string& out) const
{
    if (PlainText(m_buf, m_len)) {
        out.assign(m_buf, m_len);
        return;
    }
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

double DxfLine::ToDouble() const
{
    double v;
    if (!ParseShortDecimal(m_buf, DotRadix(m_src), v)) v = atof(m_buf);
    return v;
}

float DxfLine::ToFloat() const
{
    return static_cast<float>(ToDouble());
}

namespace v3d_internal {

DxfNumberScope::DxfNumberScope(FILE* fp) : m_fp(t_numbers.fp), m_dotRadix(t_numbers.dotRadix)
{
    t_numbers.fp = fp;
    t_numbers.dotRadix = *nl_langinfo(RADIXCHAR) == '.';
}

DxfNumberScope::~DxfNumberScope()
{
    t_numbers.fp = m_fp;
    t_numbers.dotRadix = m_dotRadix;
}

} // namespace v3d_internal

unsigned int DxfLine::ToBits() const
{
    const long long v = strtoll(c_str(), nullptr, 10);
    return static_cast<unsigned int>(static_cast<unsigned long long>(v) & 0xFFFFFFFFull);
}
