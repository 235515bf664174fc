#include "foundation/Reporter.h"

#include "platform/core/RuntimeCompat.h"
#include "platform/core/TextFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/Module.h"

namespace {

int g_accept = 1;

// Formats into out, cut at a character boundary to at most limit - 1 bytes.
void format_bounded(char* out, size_t limit, const char* format, va_list ap)
{
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        out[0] = '\0';
        return;
    }
    std::string full(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&full[0], full.size(), format, ap);
    GbkCopyTruncate(out, limit, full.c_str());
}

} // namespace

CString GetQvLogFilePath()
{
    if (!G_strLogFilePath.IsEmpty())
        return G_strLogFilePath;
    const char* env = std::getenv("VANTREL3DBIM_LOG");
    if (env && *env)
        return CString(env);
    char tmp[1024];
    const uint32_t n = GetTempPath(sizeof tmp, tmp);
    CString path = (n > 0 && n < sizeof tmp) ? CString(tmp) : CString("/tmp/");
    return path + "wq_temp.txt";
}

void tell_error(int code, const char* text)
{
    if (!G_bDispQVXX)
        return;
    if (!text)
        text = "";
    if (code == -8888) {
        g_accept = std::strcmp(text, "TRUE") == 0 ? 1 : 0;
        return;
    }
    if (!g_accept)
        return;
    if (code >= 101 && code <= 400) {
        if (code >= 301)
            QV_ERROR_CODE = code;
    }
}

void tell_error1(int code, const char* format, ...)
{
    char buf[3000];
    va_list ap;
    va_start(ap, format);
    format_bounded(buf, sizeof buf, format, ap);
    va_end(ap);
    tell_error(code, buf);
}

void tell_error2(int code, const char* format, ...)
{
    char buf[600];
    va_list ap;
    va_start(ap, format);
    format_bounded(buf, sizeof buf, format, ap);
    va_end(ap);
    FILE* fp = v3d_fopen(GetQvLogFilePath(), code == -1111 ? "wt" : "at");
    if (!fp)
        return;
    std::fprintf(fp, "%s", buf);
    std::fclose(fp);
}
