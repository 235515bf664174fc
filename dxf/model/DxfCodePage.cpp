#include "dxf/model/DxfCodePage.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iconv.h>

#include "platform/core/Gbk.h"

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The stream whose text is converted on this thread and its converter into UTF-32 (closed when
// another stream or none is set), and the converter from UTF-32 into GBK (kept for the thread).
// The first two are looked at for every text value read: plain values in the initial-exec model.
struct Source {
    FILE* fp;
    iconv_t toUcs;
};
thread_local Source t_source __attribute__((tls_model("initial-exec"))) = {nullptr, kNoConverter};

struct GbkOut {
    iconv_t cd = kNoConverter;
    bool tried = false;
    ~GbkOut()
    {
        if (cd != kNoConverter) iconv_close(cd);
    }
};
thread_local GbkOut t_gbk;

// Appends the code point in GBK, or as its "\U+XXXX" escape when GBK lacks it.
void AppendGbk(uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    if (!t_gbk.tried) {
        t_gbk.tried = true;
        t_gbk.cd = iconv_open("GBK", "UTF-32LE");
    }
    if (t_gbk.cd != kNoConverter) {
        unsigned char in[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                               static_cast<unsigned char>(cp >> 16),
                               static_cast<unsigned char>(cp >> 24)};
        char buf[8];
        char* ip = reinterpret_cast<char*>(in);
        size_t il = 4;
        char* op = buf;
        size_t ol = sizeof buf;
        const size_t r = iconv(t_gbk.cd, &ip, &il, &op, &ol);
        iconv(t_gbk.cd, nullptr, nullptr, nullptr, nullptr);
        if (r != static_cast<size_t>(-1) && il == 0) {
            out.append(buf, static_cast<size_t>(op - buf));
            return;
        }
    }
    char esc[16];
    snprintf(esc, sizeof esc, "\\U+%04X", static_cast<unsigned>(cp));
    out += esc;
}

int HexDigit(uint32_t c)
{
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

// The code point of a "\U+XXXX" escape at s[i] (code points), or -1.
long Escape(const uint32_t* s, size_t n, size_t i)
{
    if (i + 7 > n || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+')
        return -1;
    long v = 0;
    for (size_t k = 3; k < 7; ++k) {
        const int d = HexDigit(s[i + k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Code points into GBK, escapes resolved.
void FromCodePoints(const uint32_t* s, size_t n, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < n; ++i) {
        const long e = Escape(s, n, i);
        if (e >= 0) {
            AppendGbk(static_cast<uint32_t>(e), out);
            i += 6;
        } else {
            AppendGbk(s[i], out);
        }
    }
}

// Whether a GBK text holds a "\U+" at a character boundary.
bool HasEscape(const char* text, size_t len)
{
    const char* const end = text + len;
    for (const char* p = text; p < end;) {
        if (*p == '\\' && end - p >= 7 && (p[1] == 'U' || p[1] == 'u') && p[2] == '+') return true;
        p += GbkCharLen(p, end);
    }
    return false;
}

// The escapes of a GBK text turned into the characters GBK has.
void ResolveGbkEscapes(const char* text, size_t len, std::string& out)
{
    out.clear();
    const char* const end = text + len;
    for (const char* p = text; p < end;) {
        if (*p == '\\' && end - p >= 7) {
            uint32_t cps[7];
            for (int k = 0; k < 7; ++k) cps[k] = static_cast<unsigned char>(p[k]);
            const long e = Escape(cps, 7, 0);
            if (e >= 0) {
                AppendGbk(static_cast<uint32_t>(e), out);
                p += 7;
                continue;
            }
        }
        const int n = GbkCharLen(p, end);
        out.append(p, static_cast<size_t>(n));
        p += n;
    }
}

bool AllAscii(const char* text, size_t len)
{
    for (size_t i = 0; i < len; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

} // namespace

std::string DxfSourceCodePage(const char* acadVer, const char* dwgCodePage)
{
    // AC1021 (2007) and later versions are UTF-8, whatever code page they name.
    if (acadVer != nullptr && strncmp(acadVer, "AC", 2) == 0 && atoi(acadVer + 2) >= 1021)
        return "UTF-8";
    if (dwgCodePage == nullptr || *dwgCodePage == '\0') return "";
    std::string cp;
    for (const char* p = dwgCodePage; *p; ++p)
        cp += static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
    const char* const prefixes[] = {"ANSI_", "DOS", "CP"};
    for (const char* pre : prefixes) {
        const size_t n = strlen(pre);
        if (cp.compare(0, n, pre) != 0 || cp.size() == n) continue;
        const std::string num = cp.substr(n);
        if (num.find_first_not_of("0123456789") != std::string::npos) break;
        if (num == "936") return "";
        return "CP" + num;
    }
    if (cp == "GBK" || cp == "GB2312") return "";
    return cp; // another name iconv may know (BIG5, UTF-8, ...)
}

bool DxfSetSourceCodePage(FILE* fp, const char* codePage)
{
    if (t_source.toUcs != kNoConverter) iconv_close(t_source.toUcs);
    t_source.toUcs = kNoConverter;
    t_source.fp = nullptr;
    if (fp == nullptr || codePage == nullptr || *codePage == '\0') return true;
    const iconv_t cd = iconv_open("UTF-32LE", codePage);
    if (cd == kNoConverter) return false;
    t_source.fp = fp;
    t_source.toUcs = cd;
    return true;
}

bool DxfDecodeText(FILE* fp, const char* text, size_t len, std::string& out)
{
    if (text == nullptr) return false;
    const bool converted = fp != nullptr && fp == t_source.fp && t_source.toUcs != kNoConverter;
    if (!converted) {
        if (!HasEscape(text, len)) return false;
        ResolveGbkEscapes(text, len, out);
        return true;
    }
    if (AllAscii(text, len) && memchr(text, '\\', len) == nullptr) return false;
    // Into code points, a byte the code page does not know passed on as U+FFFD.
    std::basic_string<uint32_t> cps;
    cps.reserve(len);
    char* in = const_cast<char*>(text);
    size_t inLeft = len;
    uint32_t buf[256];
    while (inLeft > 0) {
        char* o = reinterpret_cast<char*>(buf);
        size_t oLeft = sizeof buf;
        const size_t r = iconv(t_source.toUcs, &in, &inLeft, &o, &oLeft);
        const size_t got = (sizeof buf - oLeft) / 4;
        for (size_t k = 0; k < got; ++k) cps += buf[k];
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or incomplete sequence: one byte is passed over.
            cps += 0xFFFDu;
            ++in;
            --inLeft;
            iconv(t_source.toUcs, nullptr, nullptr, nullptr, nullptr);
        }
    }
    FromCodePoints(cps.data(), cps.size(), out);
    return true;
}
