#include "foundation/Reporter.h"
#include "foundation/PromptDialog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <new>

#include "platform/core/RuntimeCompat.h"
#include "platform/core/LineReader.h"

#include "foundation/Module.h"

// The owning pointer of the information window (constructed first among the module's globals).
CDlgPrompt*& QvPromptSlot();

namespace {

// Accept switch: set only by code -8888.
int g_accept = 1;
// Reports in progress; a nested report does not dispatch pending messages again.
int g_reportDepth = 0;

struct ReportScope {
    ReportScope() { ++g_reportDepth; }
    ~ReportScope() { --g_reportDepth; }
    ReportScope(const ReportScope&) = delete;
    ReportScope& operator=(const ReportScope&) = delete;
};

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
    // The reporter reports nothing about itself: without memory the text is empty.
    try {
        std::string full(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(&full[0], full.size(), format, ap);
        GbkCopyTruncate(out, limit, full.c_str());
    } catch (const std::bad_alloc&) {
        out[0] = '\0';
    }
}

void pump_messages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

void destroy_window_at_exit()
{
    CDlgPrompt*& dlg = QvPromptSlot();
    delete dlg;
    dlg = nullptr;
}

// The information window, created (hidden) when missing or found destroyed; null when it
// cannot be created.
CDlgPrompt* ensure_window()
{
    CDlgPrompt*& dlg = QvPromptSlot();
    if (dlg && !::IsWindow(dlg->GetSafeHwnd())) {
        delete dlg;
        dlg = nullptr;
    }
    if (!dlg) {
        static bool exitHook = false;
        if (!exitHook) {
            // The window is destroyed at exit, before the window system's own state: that
            // state is built on first use, so a window is made and destroyed here first and
            // the exit action registered after it.
            exitHook = true;
            HWND probe = ::CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                          nullptr, nullptr);
            if (probe) ::DestroyWindow(probe);
            std::atexit(destroy_window_at_exit);
        }
        // The reporter reports nothing about itself: without memory there is no window.
        dlg = new (std::nothrow) CDlgPrompt(nullptr);
        if (!dlg) return nullptr;
        AfxInitRichEdit();
        // No parent (an empty window object stands for none).
        static CWnd noParent;
        if (!dlg->Create(CDlgPrompt::IDD, &noParent)) {
            delete dlg;
            dlg = nullptr;
            return nullptr;
        }
    }
    return dlg;
}

void show_topmost(CDlgPrompt* dlg)
{
    dlg->ShowWindow(SW_SHOW);
    dlg->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace

// ---- The reporter --------------------------------------------------------------------------

void tell_error(int code, const char* text)
{
    if (!G_bDispQVXX) return;
    if (!text) text = "";
    if (code == -8888) {
        g_accept = std::strcmp(text, "TRUE") == 0 ? 1 : 0;
        return;
    }
    if (!g_accept) return;
    const bool nested = g_reportDepth > 0;
    ReportScope scope;
    // Pending messages run here, so host handlers may report in turn; those nested reports
    // do not dispatch again.
    if (!nested) pump_messages();

    CDlgPrompt* dlg = ensure_window();
    switch (code) {
    case -1111:
        if (dlg && dlg->m_RichEdit.GetSafeHwnd()) {
            dlg->m_RichEdit.SetSel(0, -1);
            dlg->m_RichEdit.ReplaceSel("", FALSE);
        }
        return;
    case -1112: {
        const int lines = std::atoi(text);
        if (dlg && lines != 0 && dlg->m_RichEdit.GetSafeHwnd()) dlg->m_RichEdit.LineScroll(lines);
        return;
    }
    case -5555:
        if (dlg) dlg->m_nHeight = std::atoi(text);
        return;
    case -6666:
        if (dlg) dlg->m_nColor = std::atoi(text);
        return;
    case -7777:
        if (dlg) {
            show_topmost(dlg);
            dlg->SetWindowText(text);
        }
        return;
    case -8889:
        if (dlg) dlg->m_bAutoEnter = std::strcmp(text, "TRUE") == 0 ? 1 : 0;
        return;
    case -9999:
        if (dlg) dlg->ShowWindow(std::strcmp(text, "TRUE") == 0 ? SW_HIDE : SW_SHOW);
        return;
    case -8899: {
        CDlgPrompt*& slot = QvPromptSlot();
        delete slot;
        slot = nullptr;
        return;
    }
    default: break;
    }

    if (dlg) {
        if (code > 100 && code < 1000)
            dlg->ShowWindow(SW_HIDE);
        else
            show_topmost(dlg);
    }
    if (code >= 101 && code <= 400) {
        UINT icon = MB_ICONINFORMATION;
        if (code >= 201) icon = code >= 301 ? MB_ICONSTOP : MB_ICONEXCLAMATION;
        AfxMessageBox(text, MB_OK | icon);
        // The box ran its own message loop: the window is not touched again here.
        if (code >= 301) QV_ERROR_CODE = code;
        return;
    }
    if (dlg) dlg->AppendLine(text);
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

CString GetQvLogFilePath()
{
    if (!G_strLogFilePath.IsEmpty()) return G_strLogFilePath;
    const char* env = std::getenv("VANTREL3DBIM_LOG");
    if (env && *env) return CString(env);
    char tmp[1024];
    const uint32_t n = GetTempPath(sizeof tmp, tmp);
    CString path = (n > 0 && n < sizeof tmp) ? CString(tmp) : CString("/tmp/");
    return path + "wq_temp.txt";
}

void tell_error2(int code, const char* format, ...)
{
    char buf[600];
    va_list ap;
    va_start(ap, format);
    format_bounded(buf, sizeof buf, format, ap);
    va_end(ap);
    FILE* fp = v3d_fopen(GetQvLogFilePath(), code == -1111 ? "wt" : "at");
    if (!fp) return;
    std::fprintf(fp, "%s", buf);
    std::fclose(fp);
}

int IsQvxxVisible()
{
    CDlgPrompt* dlg = QvPromptSlot();
    if (!dlg || !::IsWindow(dlg->GetSafeHwnd())) return 0;
    return ::IsWindowVisible(dlg->GetSafeHwnd()) ? 1 : 0;
}

void Show_QvProgress(int percent)
{
    if (!g_pQvProgress || !::IsWindow(g_pQvProgress->GetSafeHwnd())) return;
    if (percent < 1) percent = 1;
    if (percent > 100) percent = 100;
    g_pQvProgress->SendMessage(PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}

void Show_QvInfo(CString text)
{
    if (!g_pQvInfo || !::IsWindow(g_pQvInfo->GetSafeHwnd())) return;
    CString all;
    g_pQvInfo->GetWindowText(all);
    if (!all.IsEmpty()) all += "\r\n";
    all += text;
    g_pQvInfo->SetWindowText(all);
    const LRESULT lines = g_pQvInfo->SendMessage(EM_GETLINECOUNT, 0, 0);
    g_pQvInfo->SendMessage(EM_LINESCROLL, 0, static_cast<LPARAM>(lines));
}
CSpeedBench::CSpeedBench(int mode) : m_nMode(mode) {}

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
    if (m_nMode == 0) return 1;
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
