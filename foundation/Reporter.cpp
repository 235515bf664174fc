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

CSpeedBench::CSpeedBench(int mode) : m_nMode(mode)
{
}

int CSpeedBench::Start(const char* label)
{
    char buf[200] = {};
    GbkCopyTruncate(buf, sizeof buf, label);
    return full_time_show(buf);
}

int CSpeedBench::End(const char* label)
{
    char buf[200] = {};
    GbkCopyTruncate(buf, sizeof buf, label);
    return full_time_show(buf);
}

int CSpeedBench::full_time_show(const char* label)
{
    _ftime64(&m_tbNow);
    m_bHasReading = true;
    if (m_nMode == 0)
        return 1;
    const time_t seconds = static_cast<time_t>(m_tbNow.time);
    struct tm t;
    localtime_r(&seconds, &t);
    char line[400];
    std::snprintf(line, sizeof line, "%s %d时%d分%d.%.3d秒\t", label ? label : "", t.tm_hour,
                  t.tm_min, t.tm_sec, static_cast<int>(m_tbNow.millitm));
    ShowMessage(line);
    return 1;
}

double CSpeedBench::Run(const char* label)
{
    const bool hadReading = m_bHasReading;
    m_tbPrev = m_tbNow;
    full_time_show(label);
    const double elapsed =
        hadReading ? (static_cast<double>(m_tbNow.time) + m_tbNow.millitm / 1000.0) -
                         (static_cast<double>(m_tbPrev.time) + m_tbPrev.millitm / 1000.0)
                   : 0.0;
    if (m_nMode != 0) {
        char line[100];
        std::snprintf(line, sizeof line, " 用时　%7.3f秒\n", elapsed);
        ShowMessage(line);
    }
    return hadReading ? elapsed : 1.0;
}

int CSpeedBench::ShowMessage(const char* text)
{
    if (m_nMode == 1)
        tell_error1(6, "%s", text);
    else if (m_nMode == 2)
        tell_error2(6, "%s", text);
    return 1;
}
