/*
 * Steps through GBK text character by character and converts it to and from UTF-8. The boundary
 * functions start at a known character start and advance by GbkCharLen, so their cost grows with
 * the distance walked. The four public conversions share Convert, which replaces bad input with
 * '?' and carries on.
 */
#include "platform/core/Gbk.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

const char* GbkPrev(const char* start, const char* p)
{
    if (!start || !p || p <= start) return start;
    // Walk from the start: a byte alone cannot tell whether it is a lead or a trail byte.
    const char* q = start;
    const char* prev = start;
    while (q < p) {
        // prev stays one character behind q. For one ASCII byte and a pair, p at offset 3 gives
        // offset 1; p inside the pair gives 1 too.
        prev = q;
        q += GbkCharLen(q, p);
    }
    return prev;
}

bool GbkIsTrailAt(const char* s, size_t len, size_t i)
{
    if (!s || i >= len) return false;
    size_t k = 0;
    while (k < i) k += (size_t)GbkCharLen(s + k, s + len);
    // The walk lands on i only if a character starts there; for a pair at 0 and i = 1 it jumps to
    // 2.
    return k != i;
}

size_t GbkSafeLength(const char* s, size_t len, size_t maxBytes)
{
    if (!s) return 0;
    if (len <= maxBytes) return len;
    size_t k = 0;
    for (;;) {
        size_t n = (size_t)GbkCharLen(s + k, s + len);
        if (n == 0 || k + n > maxBytes) return k;
        k += n;
    }
}

size_t GbkCopyTruncate(char* dst, size_t dstSize, const char* src)
{
    if (!dst || dstSize == 0) return 0;
    if (!src) {
        dst[0] = 0;
        return 0;
    }
    size_t len = std::strlen(src);
    size_t n = GbkSafeLength(src, len, dstSize - 1);
    // memmove allows src and dst to overlap.
    if (dst != src) std::memmove(dst, src, n);
    dst[n] = 0;
    return n;
}

namespace {
std::string Convert(const char* to, const char* from, const char* s, size_t len)
{
    std::string out;
    if (!s || len == 0) return out;
    const bool utf8Source = std::strcmp(from, "UTF-8") == 0;
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) {
        // Without a converter the bytes are returned unconverted.
        out.assign(s, len);
        return out;
    }
    out.reserve(len * 3 / 2 + 8);
    char* in = const_cast<char*>(s);
    size_t inLeft = len;
    char buf[1024];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, (size_t)(o - buf));
        if (r == (size_t)-1) {
            // Only the output buffer was full; in and inLeft have already advanced, so the next
            // round resumes there.
            if (errno == E2BIG) continue;
            // An invalid, unconvertible or incomplete character: one '?', then go on after it
            // (a UTF-8 source skips the continuation bytes of the character too).
            out.push_back('?');
            ++in;
            --inLeft;
            if (utf8Source)
                while (inLeft > 0 && ((unsigned char)*in & 0xC0) == 0x80) {
                    ++in;
                    --inLeft;
                }
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}
} // namespace

std::string GbkToUtf8(const char* s, size_t len)
{
    return Convert("UTF-8", "GBK", s, len);
}
std::string GbkToUtf8(const std::string& s)
{
    return GbkToUtf8(s.data(), s.size());
}
std::string Utf8ToGbk(const char* s, size_t len)
{
    return Convert("GBK", "UTF-8", s, len);
}
std::string Utf8ToGbk(const std::string& s)
{
    return Utf8ToGbk(s.data(), s.size());
}
