// Default window processing, system values, the default device-context provider, message
// boxes and the reset of the whole window system.
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "platform/wnd/AfxWnd.h"
#include "platform/wnd/WndInternal.h"

namespace v3d_internal {

// ---- Default device-context provider -------------------------------------------------------
class NullDcProvider : public IDcProvider {
public:
    // Each handle is a made-up number that points to nothing: the first is 0x7D000000, the next
    // 0x7D000010. The owner is noted so that WindowOfDC can answer until the handle is released.
    HDC AcquireWindowDC(HWND hWnd, bool, const RECT&) override
    {
        HDC dc = reinterpret_cast<HDC>(m_next);
        m_next += 16;
        m_owner[dc] = hWnd;
        return dc;
    }
    void ReleaseWindowDC(HWND, HDC hDC) override { m_owner.erase(hDC); }
    // Draws nothing; the result only tells whether there was a brush, which WM_ERASEBKGND turns
    // into its 1 or 0.
    bool FillBackground(HDC, const RECT&, HBRUSH hBrush) override { return hBrush != nullptr; }
    HWND WindowOfDC(HDC hDC) override
    {
        auto it = m_owner.find(hDC);
        return it == m_owner.end() ? nullptr : it->second;
    }

private:
    uintptr_t m_next = 0x7D000000;
    std::map<HDC, HWND> m_owner;
};

// Hands out a reference so that PlatformSetDcProvider can write the slot; null means no provider
// was installed.
static IDcProvider*& ProviderSlot()
{
    static IDcProvider* p = nullptr;
    return p;
}

// The result is never null, so callers use it unchecked. The fallback is created once and never
// deleted, so it stays usable even while static objects are being destroyed.
IDcProvider* Provider()
{
    static NullDcProvider* null = new NullDcProvider;
    IDcProvider* p = ProviderSlot();
    return p ? p : null;
}

// ---- System values -------------------------------------------------------------------------
static int g_metrics[SM_CMETRICS];
static COLORREF g_colors[V3D_COLOR_COUNT];
// Every setter must go through EnsureValues before it writes; otherwise the first later read would
// load the defaults over the new value.
static bool g_valuesSet = false;

static void DefaultValues()
{
    // A metric not listed below therefore reads as 0.
    std::memset(g_metrics, 0, sizeof g_metrics);
    g_metrics[SM_CXSCREEN] = 1024;
    g_metrics[SM_CYSCREEN] = 768;
    g_metrics[SM_CXVSCROLL] = 17;
    g_metrics[SM_CYHSCROLL] = 17;
    g_metrics[SM_CYVSCROLL] = 17;
    g_metrics[SM_CXHSCROLL] = 17;
    g_metrics[SM_CYVTHUMB] = 17;
    g_metrics[SM_CXHTHUMB] = 17;
    g_metrics[SM_CYCAPTION] = 19;
    g_metrics[SM_CYSMCAPTION] = 15;
    g_metrics[SM_CXBORDER] = 1;
    g_metrics[SM_CYBORDER] = 1;
    g_metrics[SM_CXDLGFRAME] = 3;
    g_metrics[SM_CYDLGFRAME] = 3;
    g_metrics[SM_CXFRAME] = 4;
    g_metrics[SM_CYFRAME] = 4;
    g_metrics[SM_CXEDGE] = 2;
    g_metrics[SM_CYEDGE] = 2;
    g_metrics[SM_CXICON] = 32;
    g_metrics[SM_CYICON] = 32;
    g_metrics[SM_CXSMICON] = 16;
    g_metrics[SM_CYSMICON] = 16;
    g_metrics[SM_CXCURSOR] = 32;
    g_metrics[SM_CYCURSOR] = 32;
    g_metrics[SM_CYMENU] = 19;
    g_metrics[SM_CXMIN] = 112;
    g_metrics[SM_CYMIN] = 27;
    g_metrics[SM_CXSIZE] = 18;
    g_metrics[SM_CYSIZE] = 18;
    g_metrics[SM_CXMINTRACK] = 112;
    g_metrics[SM_CYMINTRACK] = 27;
    g_metrics[SM_CXDOUBLECLK] = 4;
    g_metrics[SM_CYDOUBLECLK] = 4;
    g_metrics[SM_CMOUSEBUTTONS] = 3;
    g_metrics[SM_MOUSEWHEELPRESENT] = 1;
    g_metrics[SM_CMONITORS] = 1;
    // The position in this table is the index GetSysColor takes, so an entry must not be inserted
    // or moved.
    static const COLORREF colors[V3D_COLOR_COUNT] = {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
        RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
        RGB(171, 171, 171), RGB(51, 153, 255),  RGB(255, 255, 255), RGB(240, 240, 240),
        RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
        RGB(255, 255, 225), RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234),
        RGB(215, 228, 242), RGB(51, 153, 255),  RGB(240, 240, 240)};
    std::memcpy(g_colors, colors, sizeof g_colors);
    g_valuesSet = true;
}

static void EnsureValues()
{
    if (!g_valuesSet) DefaultValues();
}

// Brushes of the system colours: an address inside a private table.
static char g_sysBrushes[V3D_COLOR_COUNT];

// ---- Message boxes -------------------------------------------------------------------------
struct BoxState {
    // An empty hook means each box gets its default answer; a hook that returns 0 has the same
    // effect.
    std::function<int(const MessageBoxRecord&)> hook;
    std::vector<MessageBoxRecord> log;
    std::string appName;
    // Kept apart from the string so that a name deliberately set to "" stays empty and isn't
    // worked out again from the program path.
    bool appNameSet = false;
};
static BoxState& Boxes()
{
    static BoxState* b = new BoxState;
    return *b;
}

} // namespace v3d_internal

using namespace v3d_internal;

// Null brings back the built-in provider. Nothing here deletes the pointer, so the caller keeps it
// alive while it is installed.
void v3d_internal::PlatformSetDcProvider(IDcProvider* p)
{
    ProviderSlot() = p;
}
IDcProvider* v3d_internal::PlatformGetDcProvider()
{
    return Provider();
}

// Full-screen, maximized and virtual-screen sizes are worked out from the screen size, not read
// from their own table entries, so they follow PlatformSetScreenSize. With the defaults,
// SM_CYFULLSCREEN gives 768 - 19 = 749.
int GetSystemMetrics(int nIndex)
{
    EnsureValues();
    if (nIndex == SM_CXFULLSCREEN || nIndex == SM_CXMAXIMIZED || nIndex == SM_CXVIRTUALSCREEN)
        return g_metrics[SM_CXSCREEN];
    if (nIndex == SM_CYFULLSCREEN) return g_metrics[SM_CYSCREEN] - g_metrics[SM_CYCAPTION];
    if (nIndex == SM_CYMAXIMIZED || nIndex == SM_CYVIRTUALSCREEN) return g_metrics[SM_CYSCREEN];
    if (nIndex < 0 || nIndex >= SM_CMETRICS) return 0;
    return g_metrics[nIndex];
}

DWORD GetSysColor(int nIndex)
{
    EnsureValues();
    // An index out of range gives 0, which can't be told from black.
    if (nIndex < 0 || nIndex >= V3D_COLOR_COUNT) return 0;
    return g_colors[nIndex];
}

// The handle encodes the index as an offset into the table, so it needs no freeing and stays the
// same when the colour behind it changes.
HBRUSH GetSysColorBrush(int nIndex)
{
    if (nIndex < 0 || nIndex >= V3D_COLOR_COUNT) return nullptr;
    return reinterpret_cast<HBRUSH>(&g_sysBrushes[nIndex]);
}

// Accepts both forms of a system brush: an address from GetSysColorBrush, and the small number
// index + 1 that window classes may use as background. The value 6 and the address of entry 5 both
// give index 5. Other brushes give FALSE and leave *pIndex untouched.
BOOL v3d_internal::PlatformSysColorOfBrush(HBRUSH h, int* pIndex)
{
    uintptr_t v = (uintptr_t)h;
    uintptr_t base = (uintptr_t)&g_sysBrushes[0];
    int idx = -1;
    if (v >= base && v < base + V3D_COLOR_COUNT)
        idx = (int)(v - base);
    else if (v >= 1 && v <= V3D_COLOR_COUNT)
        idx = (int)v - 1;
    if (idx < 0) return FALSE;
    if (pIndex) *pIndex = idx;
    return TRUE;
}

// Both arrays must hold n entries. Indexes out of range are skipped and the result is still TRUE;
// no window is told or repainted.
BOOL SetSysColors(int n, const INT* idx, const COLORREF* rgb)
{
    EnsureValues();
    for (int i = 0; i < n; ++i)
        if (idx[i] >= 0 && idx[i] < V3D_COLOR_COUNT) g_colors[idx[i]] = rgb[i];
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // The low word is the horizontal unit, 8, and the high word the vertical, 16.
    return MAKELONG(8, 16);
}

BOOL SystemParametersInfo(UINT uiAction, UINT, PVOID pv, UINT)
{
    // The work area is the whole screen, with nothing set aside for a taskbar; pv must point to a
    // RECT.
    if (uiAction == SPI_GETWORKAREA && pv) {
        *(RECT*)pv = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    return FALSE;
}

void PlatformSetScreenSize(int cx, int cy)
{
    EnsureValues();
    g_metrics[SM_CXSCREEN] = cx;
    g_metrics[SM_CYSCREEN] = cy;
    // The desktop window's rectangle has to match the screen metrics. Other windows are not moved.
    if (WndRec* d = Rec(S().desktop)) d->rc = RECT{0, 0, cx, cy};
}

void PlatformSetSystemMetric(int nIndex, int value)
{
    EnsureValues();
    if (nIndex >= 0 && nIndex < SM_CMETRICS) g_metrics[nIndex] = value;
    // A screen dimension goes on to PlatformSetScreenSize so that the desktop follows: setting
    // SM_CXSCREEN to 800 passes 800 and the stored height.
    if (nIndex == SM_CXSCREEN || nIndex == SM_CYSCREEN)
        PlatformSetScreenSize(g_metrics[SM_CXSCREEN], g_metrics[SM_CYSCREEN]);
}

void PlatformSetSysColor(int nIndex, COLORREF colour)
{
    EnsureValues();
    if (nIndex >= 0 && nIndex < V3D_COLOR_COUNT) g_colors[nIndex] = colour;
}

void PlatformResetSystemValues()
{
    // Calls DefaultValues directly because EnsureValues would do nothing once the values are
    // loaded.
    DefaultValues();
    PlatformSetScreenSize(g_metrics[SM_CXSCREEN], g_metrics[SM_CYSCREEN]);
}

// ---- Default window procedure --------------------------------------------------------------

LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WndRec* r = Rec(hWnd);
    if (!r) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs) SetStrFromCreate(r, cs->lpszName);
        return TRUE;
    }
    case WM_SETTEXT: r->text = lParam ? reinterpret_cast<const char*>(lParam) : ""; return TRUE;
    case WM_GETTEXT: {
        // wParam is the buffer size, so with no buffer or no room nothing is written.
        if (!lParam || wParam == 0) return 0;
        return (LRESULT)GbkCopyTruncate(reinterpret_cast<char*>(lParam), (size_t)wParam,
                                        r->text.c_str());
    }
    case WM_GETTEXTLENGTH: return (LRESULT)r->text.size();
    // The record may be gone after this call, so r must not be used again.
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system and must be masked
        // off: 0xF063 still counts as SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        // Sent as a message so that the window's own WM_CLOSE handler can decide whether to close.
        case SC_CLOSE: SendMessage(hWnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hWnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair runs although nothing is drawn: under the Win32 rules it is what validates the
        // update region, and without it WM_PAINT would keep coming.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH br = r->cls ? r->cls->wc.hbrBackground : nullptr;
        if (!br) return 0;
        RECT rc = ClientRect(r);
        return Provider()->FillBackground((HDC)wParam, rc, br) ? 1 : 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // The SWP_NO flags are negated: with SWP_NOMOVE alone, only the size part is reported. A
        // window that handles this message without passing it on gets no size or move notice from
        // here.
        if (wp) SendSizeMove(hWnd, !(wp->flags & SWP_NOSIZE), !(wp->flags & SWP_NOMOVE));
        return 0;
    }
    case WM_NCHITTEST: {
        // The point is in screen coordinates and is read as signed, since it can be negative.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT wr;
        GetWindowRect(hWnd, &wr);
        if (p.x < wr.left || p.y < wr.top || p.x >= wr.right || p.y >= wr.bottom) return HTNOWHERE;
        // From here on, coordinates are relative to the client area: scroll bars start at its
        // right and bottom edges, and the caption has negative y.
        POINT o = ClientOrigin(r);
        RECT c = ClientRect(r);
        int x = p.x - o.x, y = p.y - o.y;
        if (x >= 0 && y >= 0 && x < c.right && y < c.bottom) return HTCLIENT;
        // With a client width of 300 and a bar of 17, x from 300 to 316 hits the bar. The corner
        // where both bars would meet matches neither test and ends as HTBORDER.
        if (r->sb[SB_VERT].shown && x >= c.right && x < c.right + GetSystemMetrics(SM_CXVSCROLL) &&
            y >= 0 && y < c.bottom)
            return HTVSCROLL;
        if (r->sb[SB_HORZ].shown && y >= c.bottom &&
            y < c.bottom + GetSystemMetrics(SM_CYHSCROLL) && x >= 0 && x < c.right)
            return HTHSCROLL;
        // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a
        // plain non-zero test would also accept a window that merely has a border.
        if ((r->style & WS_CAPTION) == WS_CAPTION && y < 0) return HTCAPTION;
        return HTBORDER;
    }
    case WM_SETCURSOR: {
        // a child asks its parent first
        if ((r->style & WS_CHILD) && r->parent) {
            if (SendMessage(r->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
            // The parent's handler may have destroyed this window, so the record is looked up
            // again; if it is gone, TRUE ends the processing.
            r = Rec(hWnd);
            if (!r) return TRUE;
        }
        if (LOWORD(lParam) == HTCLIENT && r->cls && r->cls->wc.hCursor) {
            SetCursor(r->cls->wc.hCursor);
            return TRUE;
        }
        // A client area without a class cursor leaves the current shape alone.
        if (LOWORD(lParam) != HTCLIENT) SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return FALSE;
    }
    case WM_MOUSEACTIVATE:
        if ((r->style & WS_CHILD) && r->parent) {
            // The parent's non-zero answer wins; the request climbs through nested children as
            // long as each passes it here.
            LRESULT res = SendMessage(r->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (res) return res;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !r->iconic) {
            HWND f = GetFocus();
            // Focus already on this window or one of its descendants is kept, so activation
            // doesn't take it away from a child control.
            if (!f || (f != hWnd && !IsChild(hWnd, f))) SetFocus(hWnd);
        }
        return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_MOUSEWHEEL:
        if ((r->style & WS_CHILD) && r->parent) return SendMessage(r->parent, msg, wParam, lParam);
        return 0;
    case WM_CONTEXTMENU:
        if ((r->style & WS_CHILD) && r->parent) SendMessage(r->parent, msg, wParam, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hWnd, &p);
        // The click arrives in client coordinates but WM_CONTEXTMENU carries screen ones. The
        // casts keep the sign: -5 is packed as 0xFFFB and is read back as -5.
        SendMessage(hWnd, WM_CONTEXTMENU, (WPARAM)hWnd,
                    MAKELPARAM((WORD)(short)p.x, (WORD)(short)p.y));
        return 0;
    }
    case WM_SETFONT:
        r->font = (HFONT)wParam;
        // The low word of lParam is the redraw flag; without it the new font shows only at the
        // next repaint.
        if (LOWORD(lParam)) Invalidate(r, nullptr, true);
        return 0;
    case WM_GETFONT: return (LRESULT)r->font;
    case WM_SETREDRAW: return 0;
    case WM_GETMINMAXINFO: return 0;
    case WM_GETDLGCODE: return 0;
    case WM_SETICON: {
        // the window keeps the icons it is given; the answer is the one replaced
        HICON& slot = wParam == ICON_BIG ? r->iconBig : r->iconSmall;
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        if (wParam == ICON_BIG) return reinterpret_cast<LRESULT>(r->iconBig);
        // Only ICON_SMALL2 falls back to the big icon; ICON_SMALL reports null when no small one
        // is set.
        if (wParam == ICON_SMALL2 && !r->iconSmall) return reinterpret_cast<LRESULT>(r->iconBig);
        return reinterpret_cast<LRESULT>(r->iconSmall);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return (LRESULT)GetSysColorBrush(
            msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_3DFACE);
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCLIENT) return 0;
        return 0;
    default: return 0;
    }
}

// ---- Message boxes -------------------------------------------------------------------------

UINT PlatformMessageBoxIcon(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return MB_ICONERROR;
    case MB_ICONQUESTION: return MB_ICONQUESTION;
    case MB_ICONEXCLAMATION: return MB_ICONWARNING;
    case MB_ICONASTERISK: return MB_ICONINFORMATION;
    default: return 0;
    }
}

// Never returns 0, which MessageBox relies on. MB_YESNO with MB_DEFBUTTON2 picks row 4, column 1:
// IDNO.
int PlatformMessageBoxDefaultAnswer(UINT type)
{
    static const int buttons[7][3] = {{IDOK, 0, 0},
                                      {IDOK, IDCANCEL, 0},
                                      {IDABORT, IDRETRY, IDIGNORE},
                                      {IDYES, IDNO, IDCANCEL},
                                      {IDYES, IDNO, 0},
                                      {IDRETRY, IDCANCEL, 0},
                                      {IDCANCEL, IDTRYAGAIN, IDCONTINUE}};
    UINT kind = type & MB_TYPEMASK;
    if (kind > 6) kind = 0;
    int def = (int)((type & MB_DEFMASK) >> 8);
    // A default button the box doesn't have falls back to the first: MB_OK with MB_DEFBUTTON2
    // meets a 0 cell and gives IDOK.
    if (def > 2 || buttons[kind][def] == 0) def = 0;
    return buttons[kind][def];
}

static std::string ProgramName()
{
    char buf[4096];
    // readlink writes no terminating zero, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "Application";
    buf[n] = 0;
    std::string s(buf);
    size_t slash = s.find_last_of('/');
    if (slash != std::string::npos) s = s.substr(slash + 1);
    size_t dot = s.find_last_of('.');
    // Only the last extension goes: "a.b.c" becomes "a.b". A leading dot is kept, so ".tool" isn't
    // cut to nothing.
    if (dot != std::string::npos && dot > 0) s = s.substr(0, dot);
    return s;
}

// The name is worked out on first use and then kept. The returned pointer holds only until
// PlatformSetAppName changes the string.
const char* AfxGetAppName()
{
    BoxState& b = Boxes();
    if (!b.appNameSet) {
        b.appName = ProgramName();
        b.appNameSet = true;
    }
    return b.appName.c_str();
}

void PlatformSetAppName(const char* name)
{
    Boxes().appName = name ? name : "";
    Boxes().appNameSet = true;
}

void PlatformSetMessageBoxHook(std::function<int(const MessageBoxRecord&)> hook)
{
    Boxes().hook = std::move(hook);
}
const std::vector<MessageBoxRecord>& PlatformMessageBoxLog()
{
    return Boxes().log;
}
void PlatformClearMessageBoxLog()
{
    Boxes().log.clear();
}

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
    MessageBoxRecord rec{hWnd, lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType, 0};
    // the box is modal to its owner's top-level window
    HWND top = hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
    // A window that was already disabled is left so afterwards; thus a box opened from within
    // another box's hook doesn't enable the owner too early.
    bool reenable = top && IsWindowEnabled(top);
    if (reenable) EnableWindow(top, FALSE);
    auto hook = Boxes().hook; // the hook may replace itself
    int answer = hook ? hook(rec) : PlatformMessageBoxDefaultAnswer(uType);
    if (answer == 0) answer = PlatformMessageBoxDefaultAnswer(uType);
    // The hook may have destroyed the window in the meantime.
    if (reenable && IsWindow(top)) EnableWindow(top, TRUE);
    rec.answer = answer;
    // Logged only once answered, so a box opened inside the hook appears before the outer one.
    Boxes().log.push_back(rec);
    return answer;
}

int MessageBoxEx(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType, WORD)
{
    return MessageBox(hWnd, lpText, lpCaption, uType);
}

// ---- Reset ---------------------------------------------------------------------------------

namespace v3d_internal {
// Created on first call, so actions can be registered from static initialisers in any order.
static std::vector<void (*)()>& ResetActions()
{
    static std::vector<void (*)()>* v = new std::vector<void (*)()>;
    return *v;
}
// Duplicates aren't filtered: an action added twice runs twice. Actions run in the order they were
// added.
void AddResetAction(void (*pfn)())
{
    ResetActions().push_back(pfn);
}
} // namespace v3d_internal

void PlatformResetWindows()
{
    State& s = S();
    // Destroying a window runs its handlers, which may create new windows; the limit keeps that
    // from looping forever.
    for (int guard = 0; guard < 10000; ++guard) {
        WndRec* d = Desktop();
        if (d->children.empty()) break;
        HWND h = d->children.front();
        if (!DestroyWindow(h)) {
            // A child that can't be destroyed is unlinked, or it would stay at the front and block
            // the rest.
            auto& c = d->children;
            c.erase(std::remove(c.begin(), c.end(), h), c.end());
        }
    }
    // Cleared after the windows are gone, since their handlers can still set timers or post
    // messages while being destroyed.
    s.timers.clear();
    s.posted.clear();
    s.input.clear();
    s.quit = false;
    s.focus = s.active = s.capture = nullptr;
    s.clock = 0;
    s.cursorShape = nullptr;
    PlatformResetInput();
    // The hook stays in place during the destruction above, so it still answers boxes opened by
    // closing windows; their log entries go with the rest.
    Boxes().hook = nullptr;
    Boxes().log.clear();
    PlatformSetModalHook(nullptr);
    PlatformClearModalLog();
    PlatformResetSystemValues();
    // Runs last, so the actions find the window state already reset. An action must not call
    // AddResetAction, because growing the vector would invalidate this loop.
    for (auto pfn : ResetActions()) pfn();
}
