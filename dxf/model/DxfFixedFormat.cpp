/*
 * Formats numbers with std::to_chars and gathers them in DxfOut's buffer, which goes to the stream
 * when it fills or is flushed. DxfPrintf checks the whole format first: one it can write itself is
 * walked into a local DxfOut, any other goes to vfprintf. The fixed-notation callers share
 * FixedInto, so each must give it kFixedRoom bytes and a precision of 0 to 40.
 */
#include "dxf/model/DxfFixedFormat.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>

namespace {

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
            // Three digits at most keep prec below 1000; in a longer run the next character is a
            // digit, not 'f', and the format is refused.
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
    // The longest result is a sign, 309 integer digits, a point and 40 decimals: 351 characters,
    // within the 368 of kFixedRoom. No terminator is added.
    const std::to_chars_result r =
        std::to_chars(buf, buf + kFixedRoom, value, std::chars_format::fixed, precision);
    return static_cast<size_t>(r.ptr - buf);
}

} // namespace

namespace v3d_internal {

void DxfOut::Write(const char* s, size_t n)
{
    // A failure sticks: later pieces are dropped and Finish answers -1 whatever m_total holds.
    if (m_failed) return;
    // This call takes no stream lock, so the caller must keep other threads off the stream.
    if (fwrite_unlocked(s, 1, n, m_fp) != n) m_failed = true;
    m_total += n;
}

void DxfOut::Int(const char* code, long value)
{
    // The code line goes in before Room is asked, because a later Put could flush and reuse the
    // bytes Room points at.
    Code(code);
    char* b = Room(24);
    char* e = std::to_chars(b, b + 23, value).ptr;
    *e++ = '\n';
    Commit(static_cast<size_t>(e - b));
}

void DxfOut::Hex(const char* code, unsigned long value)
{
    Code(code);
    char* b = Room(24);
    char* e = std::to_chars(b, b + 23, value, 16).ptr;
    // to_chars gives lower-case digits where %X gives capitals: 255 comes out as ff and becomes
    // FF.
    for (char* c = b; c < e; ++c)
        if (*c >= 'a') *c = static_cast<char>(*c - 'a' + 'A');
    *e++ = '\n';
    Commit(static_cast<size_t>(e - b));
}

void DxfOut::Real(const char* code, double value, int decimals)
{
    Code(code);
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxFixedPrecision) decimals = kMaxFixedPrecision;
    // One byte beyond kFixedRoom for the line feed.
    char* b = Room(kFixedRoom + 1);
    const size_t n = FixedInto(b, value, decimals);
    b[n] = '\n';
    Commit(n + 1);
}

} // namespace v3d_internal

int DxfFormatFixed(char* buf, size_t size, double value, int precision)
{
    if (precision < 0) precision = 0;
    if (precision > kMaxFixedPrecision) precision = kMaxFixedPrecision;
    char tmp[kFixedRoom];
    const size_t n = FixedInto(tmp, value, precision);
    // 12.5 at precision 2 needs 5 characters; with size 4 buf gets "12." and the result is still
    // 5. A null buf or zero size only measures.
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
    // Decided before any va_arg, so vfprintf still gets the full argument list.
    if (!FastFormat(fmt)) {
        const int r = vfprintf(fp, fmt, ap);
        va_end(ap);
        return r;
    }
    v3d_internal::DxfOut out(fp);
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
        // FastFormat has already limited prec to 40, so it needs no clamp here.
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
