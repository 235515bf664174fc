// The C runtime's string calls that glibc lacks, GBK-aware.
#include "platform/core/RuntimeCompat.h"
#include "platform/core/RuntimeInternal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// ---- Strings -------------------------------------------------------------------------------

int _strnicmp(const char* a, const char* b, size_t count)
{
    // A null string sorts before any other, and two nulls are equal.
    if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
    // The two strings agree up to i, so they stand on the same character boundary: a lead
    // byte both share takes its trail byte along, compared exactly.
    for (size_t i = 0; i < count; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y) {
            if (x == 0) return 0;
            if (v3d_gbk_pair(a + i)) {
                // When count ends between lead and trail byte, only the equal lead bytes were
                // compared, so the strings count as equal.
                if (++i >= count) return 0;
                x = static_cast<unsigned char>(a[i]);
                y = static_cast<unsigned char>(b[i]);
                if (x != y) return x - y;
            }
            continue;
        }
        unsigned char fx = static_cast<unsigned char>(v3d_internal::FoldAscii(a[i]));
        unsigned char fy = static_cast<unsigned char>(v3d_internal::FoldAscii(b[i]));
        // The difference of the folded bytes gives the order: "abc" against "ABD" yields 'c' - 'd'
        // = -1. Being unsigned, GBK lead bytes sort after ASCII.
        if (fx != fy) return fx - fy;
    }
    return 0;
}

int _stricmp(const char* a, const char* b)
{
    // The largest count leaves the terminator, or a difference, to end the comparison.
    return _strnicmp(a, b, static_cast<size_t>(-1));
}

namespace {
// Changes ASCII letters in place. Pairs are skipped, as changing a trail byte that looks like a
// letter would turn it into another character.
char* map_case(char* s, bool upper)
{
    if (s == nullptr) return s;
    for (char* p = s; *p;) {
        if (v3d_gbk_pair(p)) {
            p += 2;
            continue;
        }
        if (upper && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
        if (!upper && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
        ++p;
    }
    return s;
}
} // namespace

char* _strupr(char* s)
{
    return map_case(s, true);
}
char* _strlwr(char* s)
{
    return map_case(s, false);
}

// Reverses characters, not bytes: 'a', a pair, 'b' becomes 'b', the same pair, 'a', with the
// pair's two bytes still in order.
char* _strrev(char* s)
{
    if (s == nullptr) return s;
    size_t len = strlen(s);
    std::string out(len, '\0');
    size_t end = len;
    for (size_t i = 0; i < len;) {
        size_t n = (i + 1 < len && v3d_gbk_pair(s + i)) ? 2 : 1;
        end -= n;
        memcpy(&out[end], s + i, n);
        i += n;
    }
    memcpy(s, out.data(), len);
    return s;
}

namespace {
// buf must have room for the digits, a sign and the terminator, as no size is passed. A radix
// outside 2 to 36 gives an empty string.
char* to_radix(unsigned long long v, bool negative, char* buf, int radix)
{
    if (buf == nullptr) return buf;
    if (radix < 2 || radix > 36) {
        buf[0] = '\0';
        return buf;
    }
    // The longest case is 64 binary digits.
    char tmp[72];
    int n = 0;
    // Digits come out lowest first and are reversed below; the body runs once even for 0, which
    // gives "0".
    do {
        int d = static_cast<int>(v % static_cast<unsigned>(radix));
        tmp[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        v /= static_cast<unsigned>(radix);
    } while (v);
    char* p = buf;
    if (negative) *p++ = '-';
    while (n) *p++ = tmp[--n];
    *p = '\0';
    return buf;
}
// Only radix 10 shows a minus sign; others show the bit pattern. The mask limits it to the source
// type's width, so _itoa of -1 in radix 16 gives "ffffffff", not sixteen digits.
char* signed_to_radix(long long value, char* buf, int radix, unsigned long long mask)
{
    // Negating as unsigned also works for the smallest long long, whose positive value does not
    // fit the signed type.
    if (radix == 10 && value < 0)
        return to_radix(0ull - static_cast<unsigned long long>(value), true, buf, radix);
    return to_radix(static_cast<unsigned long long>(value) & mask, false, buf, radix);
}
} // namespace

char* _itoa(int value, char* buf, int radix)
{
    return signed_to_radix(value, buf, radix, 0xFFFFFFFFull);
}
char* _ltoa(long value, char* buf, int radix)
{
    return signed_to_radix(value, buf, radix, ~0ull);
}
char* _ultoa(unsigned long value, char* buf, int radix)
{
    return to_radix(value, false, buf, radix);
}
char* _i64toa(long long value, char* buf, int radix)
{
    return signed_to_radix(value, buf, radix, ~0ull);
}
char* _ui64toa(unsigned long long value, char* buf, int radix)
{
    return to_radix(value, false, buf, radix);
}

// Differs from vsnprintf in returning -1, not the needed length, when the text is cut. The result
// is terminated whenever buf and count are usable.
int _vsnprintf(char* buf, size_t count, const char* format, va_list args)
{
    if (count == 0 || buf == nullptr) return -1;
    int n = vsnprintf(buf, count, format, args);
    if (n < 0) {
        buf[0] = '\0';
        return -1;
    }
    if (static_cast<size_t>(n) >= count) {
        // vsnprintf cut the text at count - 1 bytes; drop a lead byte whose trail was cut off.
        size_t limit = count - 1, k = 0;
        // Walks from the start, since a byte alone does not show whether it is lead or trail. With
        // count 4, "ab" plus a pair leaves "ab" and a lead byte; k stops at 2 and the text becomes
        // "ab".
        while (k < limit) {
            unsigned char c = static_cast<unsigned char>(buf[k]);
            if (k + 1 < limit && v3d_gbk_pair(buf + k)) {
                k += 2;
            } else if (c >= 0x81 && c <= 0xFE && k + 1 == limit) {
                break;
            } else {
                ++k;
            }
        }
        buf[k] = '\0';
        return -1;
    }
    return n;
}

int _snprintf(char* buf, size_t count, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = _vsnprintf(buf, count, format, ap);
    va_end(ap);
    return n;
}
