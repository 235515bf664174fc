#include "dxf/model/GroupCode.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <sys/types.h>

#include "dxf/model/Palette.h"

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
bool IsDoubleByte(const char* p)
{
    const unsigned char a = static_cast<unsigned char>(p[0]);
    if (a < 0x81 || a > 0xFE) return false;
    const unsigned char b = static_cast<unsigned char>(p[1]);
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// ---- The stream's own buffer ----------------------------------------------------------------
//
// The C library keeps the buffered part of a stream being read between _IO_read_base and
// _IO_read_end, with _IO_read_ptr at the next byte and _offset the file position of
// _IO_read_end (-1 while unknown). The state flags below are the library's own, not in its
// public header: a stream with pushed-back characters, a stream not open for reading and one
// with unwritten output are left to the library's functions.
const int kStreamNoReads = 0x0004;
const int kStreamInBackup = 0x0100;
const int kStreamPutting = 0x0800;

// The quick form of the test for the line reader: a stream that has read into its buffer.
inline bool LinesBuffered(const FILE* fp)
{
    return (fp->_flags & (kStreamNoReads | kStreamInBackup | kStreamPutting)) == 0 &&
           fp->_mode <= 0 && fp->_IO_read_ptr < fp->_IO_read_end;
}

inline bool ReadBuffered(const FILE* fp)
{
    return fp->_IO_read_base != nullptr && fp->_IO_read_ptr != nullptr &&
           (fp->_flags & (kStreamNoReads | kStreamInBackup | kStreamPutting)) == 0 &&
           fp->_mode <= 0 && fp->_IO_write_ptr <= fp->_IO_write_base &&
           fp->_IO_read_base <= fp->_IO_read_ptr && fp->_IO_read_ptr <= fp->_IO_read_end;
}

// ---- Formatted output -----------------------------------------------------------------------

const int kMaxFixedPrecision = 40;

// The formats the fast path writes itself: plain text with %%, %s, %d, %ld, %X and %.<n>f.
bool FastFormat(const char* fmt)
{
    for (const char* p = strchr(fmt, '%'); p != nullptr; p = strchr(p, '%')) {
        ++p;
        switch (*p) {
        case '%':
        case 's':
        case 'd':
        case 'X': ++p; continue;
        case 'l':
            if (p[1] != 'd') return false;
            p += 2;
            continue;
        case '.': {
            int prec = 0, digits = 0;
            for (++p; *p >= '0' && *p <= '9' && digits < 3; ++p, ++digits)
                prec = prec * 10 + (*p - '0');
            if (digits == 0 || prec > kMaxFixedPrecision || *p != 'f') return false;
            ++p;
            continue;
        }
        default: return false;
        }
    }
    return true;
}

// Output gathered in a local buffer and handed to the stream in large pieces.
class Out {
public:
    explicit Out(FILE* fp) : m_fp(fp) {}
    // Room for at least n more bytes.
    char* Room(size_t n)
    {
        if (m_len + n > sizeof m_buf) Flush();
        return m_buf + m_len;
    }
    void Commit(size_t n) { m_len += n; }
    void Put(const char* s, size_t n)
    {
        if (m_len + n > sizeof m_buf) {
            Flush();
            if (n > sizeof m_buf) {
                Write(s, n);
                return;
            }
        }
        memcpy(m_buf + m_len, s, n);
        m_len += n;
    }
    int Finish()
    {
        Flush();
        return m_failed ? -1 : (m_total > 0x7FFFFFFF ? -1 : static_cast<int>(m_total));
    }

private:
    void Flush()
    {
        if (m_len > 0) Write(m_buf, m_len);
        m_len = 0;
    }
    void Write(const char* s, size_t n)
    {
        if (m_failed) return;
        if (fwrite_unlocked(s, 1, n, m_fp) != n) m_failed = true;
        m_total += n;
    }

    FILE* m_fp;
    size_t m_len = 0;
    size_t m_total = 0;
    bool m_failed = false;
    char m_buf[2048];
};

// Fixed notation of a finite or non-finite value; buf holds at least kFixedRoom bytes.
const size_t kFixedRoom = 320 + kMaxFixedPrecision + 8;
size_t FixedInto(char* buf, double value, int precision)
{
    if (!std::isfinite(value)) {
        // printf's forms: inf, -inf, nan, -nan.
        const char* t = std::isnan(value) ? "nan" : "inf";
        size_t n = 0;
        if (std::signbit(value)) buf[n++] = '-';
        memcpy(buf + n, t, 3);
        return n + 3;
    }
    const std::to_chars_result r =
        std::to_chars(buf, buf + kFixedRoom, value, std::chars_format::fixed, precision);
    return static_cast<size_t>(r.ptr - buf);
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
    if (*nl_langinfo(RADIXCHAR) != '.') return false;
    const char* p = s;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    uint64_t digits = 0;
    int significant = 0, decimals = 0, seen = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++seen) {
        if (digits == 0 && *p == '0') continue;
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
        ++significant;
    }
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p, ++seen, ++decimals) {
            if (digits == 0 && *p == '0') continue;
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
            ++significant;
        }
    }
    if (seen == 0 || significant > 15 || decimals > 22) return false;
    const char c = *p;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    double v = static_cast<double>(digits) / kPowersOfTen[decimals];
    out = negative ? -v : v;
    return true;
}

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

bool DxfLine::Read(FILE* fp)
{
    // A line wholly inside the stream's buffer is taken from it directly.
    if (fp != nullptr && TakeBufferedLine(fp)) return true;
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

bool DxfLine::TakeBufferedLine(FILE* fp)
{
    if (!LinesBuffered(fp)) return false;
    char* const p = fp->_IO_read_ptr;
    const size_t avail = static_cast<size_t>(fp->_IO_read_end - p);
    // The line of n bytes, its line end included, copied to m_buf already: the line end is
    // looked at in the stream's buffer.
    auto take = [&](size_t n) {
        size_t len = n - 1;
        if (len > 0 && p[len - 1] == '\r') --len;
        m_buf[len] = '\0';
        m_len = len;
        m_raw = n;
        m_fromBuffer = true;
        fp->_IO_read_ptr = p + n;
        return true;
    };
    // Most lines are short: copied eight bytes at a time (m_buf holds at least m_small's size)
    // up to their line end; longer ones are found with memchr.
    const size_t shortLimit = sizeof m_small;
    char* const d = m_buf;
    size_t i = 0;
    const uint64_t ones = 0x0101010101010101ull;
    for (; i + 8 <= avail && i + 8 <= shortLimit; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        memcpy(d + i, &w, 8);
        const uint64_t x = w ^ (ones * '\n');
        const uint64_t hit = (x - ones) & ~x & (ones * 0x80);
        if (hit != 0) return take(i + static_cast<size_t>(__builtin_ctzll(hit) >> 3) + 1);
    }
    if (i + 8 > avail) {
        // The last bytes of the buffer.
        for (; i < avail && i < shortLimit;) {
            const char c = p[i];
            d[i++] = c;
            if (c == '\n') return take(i);
        }
        if (i == avail) return false;
    }
    const char* const q = static_cast<const char*>(memchr(p + i, '\n', avail - i));
    if (q == nullptr) return false;
    const size_t n = static_cast<size_t>(q - p) + 1;
    if (!Reserve(n + 1)) return false;
    memcpy(m_buf, p, n);
    return take(n);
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

// ---- DxfPairReader --------------------------------------------------------------------------

bool DxfPairReader::Open(const char* keyword)
{
    const bool haveCode = code.Read(m_fp);
    value.Read(m_fp);
    return haveCode && code.Is("  0") && value.Is(keyword);
}

bool DxfPairReader::Next()
{
    char* const before = m_fp != nullptr ? m_fp->_IO_read_ptr : nullptr;
    if (!code.Read(m_fp)) return false;
    if (code.Is("  0")) {
        // Back to the start of the line: within the buffer it came from, else by its length
        // from where the stream stands.
        if (code.m_fromBuffer) {
            m_fp->_IO_read_ptr = before;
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
    if (!code.Read(m_fp)) return false;
    value.Read(m_fp);
    return true;
}

// ---- Stream position ------------------------------------------------------------------------

long DxfTell(FILE* fp)
{
    if (fp != nullptr && ReadBuffered(fp) && fp->_offset >= 0)
        return static_cast<long>(fp->_offset - (fp->_IO_read_end - fp->_IO_read_ptr));
    return ftell(fp);
}

int DxfSeek(FILE* fp, long pos)
{
    if (fp != nullptr && pos >= 0 && ReadBuffered(fp) && fp->_offset >= 0) {
        const long start = static_cast<long>(fp->_offset - (fp->_IO_read_end - fp->_IO_read_base));
        if (pos >= start && pos <= fp->_offset) {
            fp->_IO_read_ptr = fp->_IO_read_base + (pos - start);
            fp->_flags &= ~_IO_EOF_SEEN;
            return 0;
        }
    }
    return fseek(fp, pos, SEEK_SET);
}

bool DxfReadPair(FILE* fp, DxfLine& code, DxfLine& value, long& pos)
{
    pos = DxfTell(fp);
    if (!code.Read(fp)) return false;
    value.Read(fp);
    return true;
}

void DxfBack(FILE* fp, long pos)
{
    if (pos >= 0) DxfSeek(fp, pos);
}

// ---- Formatted output -----------------------------------------------------------------------

int DxfFormatFixed(char* buf, size_t size, double value, int precision)
{
    if (precision < 0) precision = 0;
    if (precision > kMaxFixedPrecision) precision = kMaxFixedPrecision;
    char tmp[kFixedRoom];
    const size_t n = FixedInto(tmp, value, precision);
    if (buf != nullptr && size > 0) {
        const size_t k = n < size ? n : size - 1;
        memcpy(buf, tmp, k);
        buf[k] = '\0';
    }
    return static_cast<int>(n);
}

int DxfPrintf(FILE* fp, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    if (!FastFormat(fmt)) {
        const int r = vfprintf(fp, fmt, ap);
        va_end(ap);
        return r;
    }
    Out out(fp);
    const char* p = fmt;
    while (*p != '\0') {
        const char* pc = strchr(p, '%');
        if (pc == nullptr) {
            out.Put(p, strlen(p));
            break;
        }
        if (pc > p) out.Put(p, static_cast<size_t>(pc - p));
        p = pc + 1;
        switch (*p) {
        case '%':
            out.Put("%", 1);
            ++p;
            break;
        case 's': {
            const char* s = va_arg(ap, const char*);
            if (s == nullptr) s = "(null)";
            out.Put(s, strlen(s));
            ++p;
            break;
        }
        case 'd': {
            char* b = out.Room(16);
            out.Commit(static_cast<size_t>(std::to_chars(b, b + 16, va_arg(ap, int)).ptr - b));
            ++p;
            break;
        }
        case 'X': {
            char* b = out.Room(16);
            char* e = std::to_chars(b, b + 16, va_arg(ap, unsigned int), 16).ptr;
            for (char* c = b; c < e; ++c)
                if (*c >= 'a') *c = static_cast<char>(*c - 'a' + 'A');
            out.Commit(static_cast<size_t>(e - b));
            ++p;
            break;
        }
        case 'l': {
            char* b = out.Room(24);
            out.Commit(static_cast<size_t>(std::to_chars(b, b + 24, va_arg(ap, long)).ptr - b));
            p += 2;
            break;
        }
        default: { // .<n>f
            int prec = 0;
            for (++p; *p >= '0' && *p <= '9'; ++p) prec = prec * 10 + (*p - '0');
            ++p;
            char* b = out.Room(kFixedRoom);
            out.Commit(FixedInto(b, va_arg(ap, double), prec));
            break;
        }
        }
    }
    va_end(ap);
    return out.Finish();
}

// ---- Colours --------------------------------------------------------------------------------

void DxfWriteEntityHead2000(FILE* fp, const char* keyword, unsigned int handle, const char* layer)
{
    DxfPrintf(fp, "  0\n%s\n", keyword);
    DxfPrintf(fp, "  5\n%X\n", handle);
    DxfPrintf(fp, "100\nAcDbEntity\n");
    DxfPrintf(fp, "  8\n%s\n", layer);
}

void DxfWriteColor(FILE* fp, int color, bool ac1015)
{
    if (color >= 0) {
        DxfPrintf(fp, " 62\n%d\n", color);
        return;
    }
    if (color == -1) return;
    const uint32_t rgb = static_cast<uint32_t>(-static_cast<int64_t>(color)) & 0xFFFFFFu;
    const int r = static_cast<int>(rgb & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>((rgb >> 16) & 0xFF);
    DxfPrintf(fp, " 62\n%d\n", RGB2AcadIndex(r, g, b));
    if (ac1015) DxfPrintf(fp, "420\n%d\n", (r << 16) | (g << 8) | b);
}

void DxfWriteLTypeColor(FILE* fp, const char* ltype, int color, bool ac1015)
{
    if (strcmp(ltype, "BYLAYER") != 0) DxfPrintf(fp, "  6\n%s\n", ltype);
    DxfWriteColor(fp, color, ac1015);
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
