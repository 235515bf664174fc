// Tooltips, toolbars, status bars and dialog bars.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/wnd/AfxBars.h"
#include "platform/wnd/AfxDialog.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/AfxMenu.h"
#include "platform/wnd/WndInternal.h"

using namespace v3d_internal;

// ---- Tooltips ------------------------------------------------------------------------------

namespace {

const UINT_PTR kShowTimer = 1, kPopTimer = 2;

struct Tool {
    TOOLINFO info{};
    std::string text;
    bool callback = false;
};

struct TipData : ControlData {
    std::vector<Tool> tools;
    bool active = true;
    int initial = 500, autopop = 5000;
    int hot = -1; // the tool under the mouse
    bool shown = false;
    std::string showing;
};

TipData* TipOf(HWND h)
{
    WndRec* r = Rec(h);
    return r ? dynamic_cast<TipData*>(r->control.get()) : nullptr;
}

int FindTool(TipData* d, HWND hwnd, UINT_PTR id)
{
    for (size_t i = 0; i < d->tools.size(); ++i)
        if (d->tools[i].info.hwnd == hwnd && d->tools[i].info.uId == id) return (int)i;
    return -1;
}

// The tool under a point given in the client coordinates of hwnd: a rectangle tool before a
// tool for the whole window.
int ToolAt(TipData* d, HWND hwnd, POINT pt)
{
    int whole = -1;
    for (size_t i = 0; i < d->tools.size(); ++i) {
        const TOOLINFO& ti = d->tools[i].info;
        if (ti.uFlags & TTF_IDISHWND) {
            if ((HWND)ti.uId == hwnd && whole < 0) whole = (int)i;
            continue;
        }
        if (ti.hwnd != hwnd) continue;
        RECT rc = ti.rect;
        if (IsRectEmpty(&rc)) GetClientRect(hwnd, &rc);
        if (PtInRect(&rc, pt)) return (int)i;
    }
    return whole;
}

std::string TextOf(HWND tip, const Tool& t)
{
    if (!t.callback) return t.text;
    NMTTDISPINFO di{};
    di.hdr.hwndFrom = tip;
    di.hdr.idFrom = t.info.uId;
    di.hdr.code = TTN_GETDISPINFO;
    di.uFlags = t.info.uFlags;
    di.lParam = t.info.lParam;
    HWND to = t.info.hwnd ? t.info.hwnd : GetParent(tip);
    SendMessage(to, WM_NOTIFY, t.info.uId, (LPARAM)&di);
    if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(di.lpszText))
        return di.lpszText;
    return di.szText;
}

void Hide(HWND h, TipData* d)
{
    KillTimer(h, kShowTimer);
    KillTimer(h, kPopTimer);
    if (d->shown) {
        d->shown = false;
        d->showing.clear();
        ShowWindow(h, SW_HIDE);
    }
}

void Relay(HWND h, TipData* d, const MSG* m)
{
    if (!m || !d->active) return;
    if (m->message == WM_LBUTTONDOWN || m->message == WM_RBUTTONDOWN ||
        m->message == WM_MBUTTONDOWN || m->message == WM_KEYDOWN) {
        Hide(h, d);
        d->hot = -1;
        return;
    }
    if (m->message != WM_MOUSEMOVE) return;
    POINT pt{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
    int k = ToolAt(d, m->hwnd, pt);
    if (k == d->hot) return; // resting on the same tool: the timer runs on
    Hide(h, d);
    d->hot = k;
    if (k >= 0) SetTimer(h, kShowTimer, (UINT)d->initial, nullptr);
}

LRESULT CALLBACK TipProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_NCCREATE) {
        if (WndRec* r = Rec(h)) r->control = std::make_unique<TipData>();
        return TRUE;
    }
    TipData* d = TipOf(h);
    if (!d) return DefWindowProc(h, m, w, l);
    auto* ti = reinterpret_cast<const TOOLINFO*>(l);
    switch (m) {
    case TTM_ACTIVATE:
        d->active = w != 0;
        if (!d->active) Hide(h, d);
        return 0;
    case TTM_SETDELAYTIME: {
        int v = (int)(short)LOWORD(l);
        if (w == TTDT_INITIAL)
            d->initial = v < 0 ? 500 : v;
        else if (w == TTDT_AUTOPOP)
            d->autopop = v < 0 ? 5000 : v;
        else if (w == TTDT_AUTOMATIC) {
            d->initial = v < 0 ? 500 : v;
            d->autopop = d->initial * 10;
        }
        return 0;
    }
    case TTM_GETDELAYTIME: return w == TTDT_AUTOPOP ? d->autopop : d->initial;
    case TTM_ADDTOOL: {
        if (!ti) return FALSE;
        Tool t;
        t.info = *ti;
        t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
        if (!t.callback && ti->lpszText) {
            if (IS_INTRESOURCE(ti->lpszText)) {
                char buf[512];
                LoadString(ti->hinst, (UINT)(uintptr_t)ti->lpszText, buf, sizeof buf);
                t.text = buf;
            } else {
                t.text = ti->lpszText;
            }
        }
        t.info.lpszText = nullptr;
        int k = FindTool(d, ti->hwnd, ti->uId);
        if (k >= 0)
            d->tools[(size_t)k] = t;
        else
            d->tools.push_back(t);
        return TRUE;
    }
    case TTM_DELTOOL: {
        int k = ti ? FindTool(d, ti->hwnd, ti->uId) : -1;
        if (k >= 0) {
            d->tools.erase(d->tools.begin() + k);
            if (d->hot == k) Hide(h, d);
            d->hot = -1;
        }
        return 0;
    }
    case TTM_NEWTOOLRECT: {
        int k = ti ? FindTool(d, ti->hwnd, ti->uId) : -1;
        if (k >= 0) d->tools[(size_t)k].info.rect = ti->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXT: {
        int k = ti ? FindTool(d, ti->hwnd, ti->uId) : -1;
        if (k < 0) return 0;
        Tool& t = d->tools[(size_t)k];
        t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
        t.text = t.callback || !ti->lpszText ? "" : ti->lpszText;
        if (d->shown && d->hot == k) {
            d->showing = TextOf(h, t);
            SetWindowText(h, d->showing.c_str());
        }
        return 0;
    }
    case TTM_GETTEXT: {
        auto* out = reinterpret_cast<TOOLINFO*>(l);
        int k = out ? FindTool(d, out->hwnd, out->uId) : -1;
        if (k < 0 || !out->lpszText) return 0;
        std::string s = TextOf(h, d->tools[(size_t)k]);
        size_t room = w ? (size_t)w : 80;
        GbkCopyTruncate(out->lpszText, room, s.c_str());
        return (LRESULT)std::min(s.size(), room - 1);
    }
    case TTM_GETTOOLCOUNT: return (LRESULT)d->tools.size();
    case TTM_RELAYEVENT: Relay(h, d, reinterpret_cast<const MSG*>(l)); return 0;
    case TTM_POP: Hide(h, d); return 0;
    case WM_TIMER:
        if (w == kShowTimer) {
            KillTimer(h, kShowTimer);
            if (d->hot < 0 || (size_t)d->hot >= d->tools.size() || !d->active) return 0;
            d->showing = TextOf(h, d->tools[(size_t)d->hot]);
            if (d->showing.empty()) return 0;
            SetWindowText(h, d->showing.c_str());
            POINT c;
            GetCursorPos(&c);
            SetWindowPos(h, HWND_TOPMOST, c.x, c.y + 20, (int)d->showing.size() * 8 + 8, 20,
                         SWP_SHOWWINDOW | SWP_NOACTIVATE);
            d->shown = true;
            SetTimer(h, kPopTimer, (UINT)d->autopop, nullptr);
        } else if (w == kPopTimer) {
            Hide(h, d);
        }
        return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: return HTTRANSPARENT;
    default: return DefWindowProc(h, m, w, l);
    }
}

template <class T>
CWnd* MakeWrapper()
{
    return new T;
}

LRESULT CALLBACK ToolbarProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProc(h, m, w, l);
}

void RegisterBarClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = TipProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = TOOLTIPS_CLASS;
    RegisterClassRec(wc, &MakeWrapper<CToolTipCtrl>);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ToolbarProc;
    wc.lpszClassName = "ToolbarWindow32";
    RegisterClassRec(wc, nullptr);
    wc.lpszClassName = "msctls_statusbar32";
    RegisterClassRec(wc, nullptr);
}

TOOLINFO Info(CWnd* pWnd, UINT_PTR id)
{
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = AfxSafeHwnd(pWnd);
    ti.uId = id;
    return ti;
}

} // namespace

CString PlatformToolTipText(HWND hTip)
{
    TipData* d = TipOf(hTip);
    return CString(d && d->shown ? d->showing.c_str() : "");
}

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    RegisterBarClasses();
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, TOOLTIPS_CLASS, "",
                    WS_POPUP | dwStyle, 0, 0, 0, 0, AfxSafeHwnd(pParentWnd), nullptr);
}
void CToolTipCtrl::Activate(BOOL bActivate)
{
    SendMessage(TTM_ACTIVATE, (WPARAM)bActivate);
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti = Info(pWnd, nIDTool);
    if (lpRectTool)
        ti.rect = *lpRectTool;
    else if (nIDTool == 0) {
        ti.uFlags |= TTF_IDISHWND;
        ti.uId = (UINT_PTR)AfxSafeHwnd(pWnd);
        ti.hwnd = pWnd ? ::GetParent(pWnd->m_hWnd) : nullptr;
    }
    ti.lpszText = const_cast<LPSTR>(lpszText);
    return (BOOL)SendMessage(TTM_ADDTOOL, 0, (LPARAM)&ti);
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    CString s;
    AfxLoadString(nIDText, s);
    return AddTool(pWnd, s, lpRectTool, nIDTool);
}
static TOOLINFO Key(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti = Info(pWnd, nIDTool);
    if (nIDTool == 0 && pWnd) {
        ti.uId = (UINT_PTR)pWnd->m_hWnd;
        ti.hwnd = ::GetParent(pWnd->m_hWnd);
    }
    return ti;
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti = Key(pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, (LPARAM)&ti);
}
void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti = Key(pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, (LPARAM)&ti);
}
void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFO ti = Info(pWnd, nIDTool);
    if (lpRect) ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECT, 0, (LPARAM)&ti);
}
void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    SendMessage(TTM_RELAYEVENT, 0, (LPARAM)lpMsg);
}
void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
    SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, (LPARAM)nDelay);
}
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
}
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
    return (int)SendMessage(TTM_GETDELAYTIME, dwDuration);
}
int CToolTipCtrl::GetToolCount() const
{
    return (int)SendMessage(TTM_GETTOOLCOUNT);
}
void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    char buf[256] = "";
    TOOLINFO ti = Key(pWnd, nIDTool);
    ti.lpszText = buf;
    SendMessage(TTM_GETTEXT, sizeof buf, (LPARAM)&ti);
    str = buf;
}
void CToolTipCtrl::Pop()
{
    SendMessage(TTM_POP);
}

// ---- Toolbars ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CToolBar::~CToolBar()
{
    if (m_hbmImages) DeleteObject(m_hbmImages);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    RegisterBarClasses();
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD ws = (dwStyle & ~CBRS_ALL) | WS_CHILD | (dwCtrlStyle & 0xFFFF);
    if (!CWnd::Create("ToolbarWindow32", nullptr, ws, CRect(0, 0, 100, m_sizeButton.cy + 6),
                      pParentWnd, nID))
        return FALSE;
    if (m_dwStyle & CBRS_TOOLTIPS) m_tips.Create(this);
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        UINT id = lpIDArray ? lpIDArray[i] : 0;
        m_buttons.push_back(
            Button{id, id ? (UINT)TBBS_BUTTON : (UINT)TBBS_SEPARATOR, id ? image++ : -1});
    }
    Layout();
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    Layout();
}

void CToolBar::Layout()
{
    if (!m_hWnd) return;
    int x = 0;
    if (m_tips.m_hWnd)
        for (const Button& b : m_buttons) m_tips.DelTool(this, b.id);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (b.style & TBBS_HIDDEN) continue;
        int w = (b.style & TBBS_SEPARATOR) ? 8 : m_sizeButton.cx;
        if (m_tips.m_hWnd && !(b.style & TBBS_SEPARATOR)) {
            CString s;
            AfxLoadString(b.id, s);
            int nl = s.Find('\n');
            CString tip = nl >= 0 ? s.Mid(nl + 1) : CString();
            CRect rc(x, 0, x + w, m_sizeButton.cy);
            m_tips.AddTool(this, tip, &rc, b.id);
        }
        x += w;
    }
    SetWindowPos(nullptr, 0, 0, std::max(x, 1), m_sizeButton.cy, SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
    HRSRC r = FindResource(inst, lpszResourceName, RT_TOOLBAR);
    if (!r) return FALSE;
    const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(inst, r)));
    DWORD n = SizeofResource(inst, r);
    auto word = [&](DWORD i) { return (UINT)(p[2 * i] | (p[2 * i + 1] << 8)); };
    if (!p || n < 8 || word(0) != 1) return FALSE;
    UINT count = word(3);
    if (8 + 2 * (DWORD)count > n) return FALSE; // the commands must fit the resource
    std::vector<UINT> ids;
    for (UINT i = 0; i < count; ++i) ids.push_back(word(4 + i));
    SIZE image{(LONG)word(1), (LONG)word(2)};
    HINSTANCE binst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    HBITMAP hb = ::LoadBitmap(binst, lpszResourceName);
    if (!hb) return FALSE;
    if (m_hbmImages) DeleteObject(m_hbmImages);
    m_hbmImages = hb;
    m_sizeImage = image;
    m_sizeButton = SIZE{image.cx + 7, image.cy + 7};
    return SetButtons(ids.data(), (int)ids.size());
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    return LoadToolBar(MAKEINTRESOURCE(nIDResource));
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == nIDFind) return (int)i;
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && (size_t)nIndex < m_buttons.size() ? m_buttons[(size_t)nIndex].id : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    int x = 0;
    for (int i = 0; i < (int)m_buttons.size(); ++i) {
        const Button& b = m_buttons[(size_t)i];
        if (b.style & TBBS_HIDDEN) {
            if (i == nIndex) *lpRect = RECT{x, 0, x, 0};
            continue;
        }
        int w = (b.style & TBBS_SEPARATOR) ? 8 : m_sizeButton.cx;
        if (i == nIndex) {
            *lpRect = RECT{x, 0, x + w, m_sizeButton.cy};
            return;
        }
        x += w;
    }
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && (size_t)nIndex < m_buttons.size() ? m_buttons[(size_t)nIndex].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || (size_t)nIndex >= m_buttons.size()) return;
    UINT old = m_buttons[(size_t)nIndex].style;
    m_buttons[(size_t)nIndex].style = nStyle;
    if ((old ^ nStyle) & TBBS_HIDDEN) Layout();
    Invalidate();
}

int CToolBar::GetCount() const
{
    return (int)m_buttons.size();
}

HBITMAP CToolBar::GetButtonImage(UINT nID) const
{
    int k = CommandToIndex(nID);
    if (k < 0 || !m_hbmImages || m_buttons[(size_t)k].image < 0) return nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC src = CreateCompatibleDC(screen), dst = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = m_sizeImage.cx;
    bi.bmiHeader.biHeight = m_sizeImage.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP out = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ o1 = SelectObject(src, m_hbmImages), o2 = SelectObject(dst, out);
    BitBlt(dst, 0, 0, m_sizeImage.cx, m_sizeImage.cy, src,
           m_buttons[(size_t)k].image * m_sizeImage.cx, 0, SRCCOPY);
    SelectObject(src, o1);
    SelectObject(dst, o2);
    DeleteDC(src);
    DeleteDC(dst);
    ::ReleaseDC(nullptr, screen);
    return out;
}

namespace {
class CToolCmdUI : public CCmdUI {
public:
    CToolBar* bar = nullptr;
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        UINT s = bar->GetButtonStyle((int)m_nIndex) & ~(UINT)TBBS_DISABLED;
        bar->SetButtonStyle((int)m_nIndex, s | (bOn ? 0 : TBBS_DISABLED));
    }
    void SetCheck(int nCheck) override
    {
        CCmdUI::SetCheck(nCheck);
        UINT s = bar->GetButtonStyle((int)m_nIndex) & ~(UINT)(TBBS_CHECKED | TBBS_INDETERMINATE);
        bar->SetButtonStyle((int)m_nIndex, s | (nCheck == 1   ? TBBS_CHECKED
                                                : nCheck == 2 ? TBBS_INDETERMINATE
                                                              : 0));
    }
    void SetText(LPCTSTR) override {}
};
} // namespace

void CToolBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI ui;
    ui.bar = this;
    ui.m_pOther = nullptr;
    ui.m_nIndexMax = (UINT)m_buttons.size();
    for (ui.m_nIndex = 0; ui.m_nIndex < ui.m_nIndexMax; ++ui.m_nIndex) {
        const Button& b = m_buttons[ui.m_nIndex];
        if (b.style & TBBS_SEPARATOR) continue;
        ui.m_nID = b.id;
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

static int ButtonAt(const CToolBar* bar, CPoint pt)
{
    for (int i = 0; i < bar->GetCount(); ++i) {
        RECT rc{};
        bar->GetItemRect(i, &rc);
        if (PtInRect(&rc, pt) && !(bar->GetButtonStyle(i) & (TBBS_SEPARATOR | TBBS_HIDDEN)))
            return i;
    }
    return -1;
}

void CToolBar::OnLButtonDown(UINT, CPoint point)
{
    int k = ButtonAt(this, point);
    if (k < 0 || (GetButtonStyle(k) & TBBS_DISABLED)) return;
    m_nPressed = k;
    SetButtonStyle(k, GetButtonStyle(k) | TBBS_PRESSED);
    SetCapture();
}

void CToolBar::OnLButtonUp(UINT, CPoint point)
{
    int k = m_nPressed;
    m_nPressed = -1;
    if (GetCapture() == this) ReleaseCapture();
    if (k < 0) return;
    SetButtonStyle(k, GetButtonStyle(k) & ~(UINT)TBBS_PRESSED);
    if (ButtonAt(this, point) != k) return; // released elsewhere
    UINT id = GetItemID(k);
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (!owner) owner = ::GetParent(m_hWnd);
    ::SendMessage(owner, WM_COMMAND, MAKEWPARAM((WORD)id, BN_CLICKED), (LPARAM)m_hWnd);
}

BOOL CToolBar::PreTranslateMessage(MSG* pMsg)
{
    if (m_tips.m_hWnd && pMsg->hwnd == m_hWnd) m_tips.RelayEvent(pMsg);
    return CControlBar::PreTranslateMessage(pMsg);
}

// ---- Status bars ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    RegisterBarClasses();
    m_dwStyle = dwStyle & CBRS_ALL;
    return CWnd::Create("msctls_statusbar32", nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD,
                        CRect(0, 0, 100, 20), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    BOOL ok = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        Pane p{lpIDArray ? lpIDArray[i] : 0, SBPS_NORMAL, 0, CString()};
        if (p.id != ID_SEPARATOR && !AfxLoadString(p.id, p.text)) ok = FALSE;
        p.width = p.text.GetLength() * 8;
        if (p.id == ID_SEPARATOR) p.style = SBPS_NOBORDERS | SBPS_STRETCH;
        m_panes.push_back(p);
    }
    return ok;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL)
{
    if (nIndex < 0 || (size_t)nIndex >= m_panes.size()) return FALSE;
    m_panes[(size_t)nIndex].text = lpszNewText ? lpszNewText : "";
    Invalidate();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && (size_t)nIndex < m_panes.size() ? m_panes[(size_t)nIndex].text
                                                          : CString();
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind) return (int)i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && (size_t)nIndex < m_panes.size() ? m_panes[(size_t)nIndex].id : 0;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || (size_t)nIndex >= m_panes.size()) return;
    Pane& p = m_panes[(size_t)nIndex];
    p.id = nID;
    p.style = nStyle;
    p.width = cxWidth;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || (size_t)nIndex >= m_panes.size()) return;
    const Pane& p = m_panes[(size_t)nIndex];
    nID = p.id;
    nStyle = p.style;
    cxWidth = p.width;
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && (size_t)nIndex < m_panes.size() ? m_panes[(size_t)nIndex].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex >= 0 && (size_t)nIndex < m_panes.size()) m_panes[(size_t)nIndex].style = nStyle;
}

namespace {
class CPaneCmdUI : public CCmdUI {
public:
    CStatusBar* bar = nullptr;
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        UINT s = bar->GetPaneStyle((int)m_nIndex) & ~(UINT)SBPS_DISABLED;
        bar->SetPaneStyle((int)m_nIndex, s | (bOn ? 0 : SBPS_DISABLED));
    }
    void SetCheck(int nCheck) override { CCmdUI::SetCheck(nCheck); }
    void SetText(LPCTSTR lpszText) override
    {
        CCmdUI::SetText(lpszText);
        bar->SetPaneText((int)m_nIndex, lpszText);
    }
};
} // namespace

void CStatusBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CPaneCmdUI ui;
    ui.bar = this;
    ui.m_nIndexMax = (UINT)m_panes.size();
    for (ui.m_nIndex = 0; ui.m_nIndex < ui.m_nIndexMax; ++ui.m_nIndex) {
        ui.m_nID = m_panes[ui.m_nIndex].id;
        if (ui.m_nID != ID_SEPARATOR) ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// ---- Dialog bars ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    m_dwStyle = nStyle & CBRS_ALL;
    HINSTANCE inst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC r = FindResource(inst, lpszTemplateName, RT_DIALOG);
    if (!r) return FALSE;
    auto* tpl = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(inst, r)));
    AfxHookWindowCreate(this);
    HWND h = ::CreateDialogIndirectParam(inst, tpl, AfxSafeHwnd(pParentWnd), nullptr, 0);
    AfxUnhookWindowCreate();
    if (!h) return FALSE;
    ::SetWindowLongPtr(h, GWLP_ID, (LONG_PTR)nID);
    RECT rc{};
    ::GetWindowRect(h, &rc);
    m_sizeDefault = CSize(rc.right - rc.left, rc.bottom - rc.top);
    ::ShowWindow(h, (nStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
}

void CDialogBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        CCmdUI ui;
        ui.m_nID = (UINT)::GetDlgCtrlID(c);
        ui.m_pOther = CWnd::FromHandle(c);
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// ---- Sizes along a frame's sides -----------------------------------------------------------

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect rc;
    if (m_hWnd) GetWindowRect(&rc);
    CSize size(rc.Width(), rc.Height());
    if (bStretch) (bHorz ? size.cx : size.cy) = 32767;
    return size;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    if (!bHorz) size.cx = m_sizeButton.cx;
    return size;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = m_sizeDefault;
    if (bStretch) (bHorz ? size.cx : size.cy) = 32767;
    return size;
}
