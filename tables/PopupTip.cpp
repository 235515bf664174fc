/*
 * Shows a popup hint made of an optional bitmap, text and a list of choices that can be clicked
 * into an edit box. The setters fill a CPopupTip before PopItUp, which measures the content,
 * creates the window at that size and adds a CListWnd child when there are choices. Timers drive
 * both windows: the list scrolls while the pointer rests on an arrow, and the hint asks its owner
 * to close it after enough ticks without the pointer. The hint deletes itself once its window is
 * gone, so it must be created with new.
 */
#include "tables/PopupTip.h"

#include <algorithm>
#include <cstring>

#include "tables/TablesInternal.h"
#include "tables/TextExt.h"

namespace {

// Counted in ticks of the one-second timer that PopItUp starts, so by default a hint lasts about
// seven seconds without the pointer over it.
int g_popupTipDelay = 7;

LOGFONT HintFont()
{
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    std::strcpy(lf.lfFaceName, "宋体");
    return lf;
}

// The caller owns the font. Null means that creation failed; drawing then keeps whatever font the
// DC already has.
CFont* MakeHintFont()
{
    CFont* f = new CFont;
    LOGFONT lf = HintFont();
    if (!f->CreateFontIndirect(&lf)) {
        delete f;
        return nullptr;
    }
    return f;
}

} // namespace

int GetPopupTipDelay()
{
    return g_popupTipDelay;
}

// A request for 3 ticks gives 5. The hint's OnTimer reads the value at each tick, so hints already
// open follow the change.
void SetPopupTipDelay(int ticks)
{
    g_popupTipDelay = std::max(ticks, 5);
}

namespace v3d_internal {

// Appends to items without clearing it. Empty pieces inside the text are kept, but a trailing
// comma adds none: "a,,b," gives "a", "" and "b", and empty text gives nothing.
void SplitItemList(const CString& text, CStringArray& items)
{
    CString item;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        if (text[i] == ',') {
            items.Add(item);
            item.Empty();
        } else {
            item += text[i];
        }
    }
    if (n > 0 && text[n - 1] != ',') items.Add(item);
}

// Compares screen coordinates with the window's rectangle only, so the pointer counts as inside
// even where another window covers it. A null pointer or a window not yet created gives false.
bool CursorInWindow(const CWnd* wnd)
{
    if (!wnd || !::IsWindow(wnd->m_hWnd)) return false;
    POINT pt;
    ::GetCursorPos(&pt);
    CRect rc;
    wnd->GetWindowRect(&rc);
    return rc.PtInRect(pt) != 0;
}

} // namespace v3d_internal

// ---- CListWndItem --------------------------------------------------------------------------

void CListWndItem::Measure(CDC* dc, CFont* font)
{
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    m_szItem = dc->GetTextExtent(m_strItem);
    if (old) dc->SelectObject(old);
}

void CListWndItem::Place(int x, int y)
{
    m_rcItem = {x, y, x + (int)m_szItem.cx, y + (int)m_szItem.cy};
}

void CListWndItem::Draw(CDC* dc, CFont* font)
{
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    // Colours are 0xBBGGRR: light yellow behind the text, red ink for the hot entry, blue for the
    // others.
    COLORREF oldBk = dc->SetBkColor(0x80FFFF);
    COLORREF oldInk = dc->SetTextColor(m_bHot ? 0x0000FF : 0xFF0000);
    RECT r = m_rcItem;
    dc->DrawText(m_strItem, -1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldInk);
    dc->SetBkColor(oldBk);
    if (old) dc->SelectObject(old);
}

// ---- CListWnd ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CListWnd, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CListWnd::CListWnd()
{
    SetupFont();
}

CListWnd::~CListWnd()
{
    delete m_pFont;
}

void CListWnd::SetupFont()
{
    delete m_pFont;
    m_pFont = MakeHintFont();
}

// Entries 0 and 1 are always the arrows and the choices start at index 2; layout, painting, hit
// testing and clicks all rely on that offset. The returned count includes the arrows.
int CListWnd::SetListData(CString text)
{
    m_arListItem.RemoveAll();
    CListWndItem item;
    item.m_strItem = "←";
    m_arListItem.Add(item);
    item.m_strItem = "→ ";
    m_arListItem.Add(item);
    CStringArray pieces;
    v3d_internal::SplitItemList(text, pieces);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        item.m_strItem = pieces[i];
        m_arListItem.Add(item);
    }
    return (int)m_arListItem.GetSize();
}

BOOL CListWnd::Create(const RECT& rc, CWnd* parent, UINT id)
{
    m_pParent = parent;
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr);
    if (!CWnd::Create(cls, "CListWnd", WS_CHILD, rc, parent, id)) return FALSE;
    // The timer ids 0 and 1 double as the indexes of the two arrow entries in OnTimer.
    SetTimer(0, 5, nullptr);
    SetTimer(1, 5, nullptr);
    return TRUE;
}

// Flows the entries from left to right, 5 pixels apart, and returns the number of rows. With width
// 100 and x at 70, an entry 40 wide does not fit in the remaining 30 and starts a new row at x =
// 1. Choices scrolled off the front get an empty rectangle, which no point can hit.
int CListWnd::Layout(int width, CDC* dc)
{
    int x = 1, y = 1, rows = 1;
    for (INT_PTR i = 0; i < m_arListItem.GetSize(); ++i) {
        CListWndItem& it = m_arListItem[i];
        if (i >= 2 && i - 2 < m_nFirst) {
            it.m_rcItem = {0, 0, 0, 0}; // not shown
            continue;
        }
        it.Measure(dc, m_pFont);
        if (width - x < it.m_szItem.cx) {
            x = 1;
            y += it.m_szItem.cy;
            ++rows;
        }
        it.Place(x, y);
        x += it.m_szItem.cx + 5;
    }
    return rows;
}

// Needs a DC but no window, so PopItUp can count rows on a temporary list before the real one
// exists. It rewrites the entries' rectangles on the way.
int CListWnd::HangCount(int width, CDC* dc)
{
    return std::max(Layout(width, dc), 1);
}

void CListWnd::Draw(CDC* dc)
{
    CRect rc;
    GetClientRect(&rc);
    dc->SetBkColor(m_crListBk);
    dc->IntersectClipRect(&rc);
    // Set after a scroll, when entries move and the old text would otherwise show through between
    // them.
    if (m_bErase) {
        CRect f = rc;
        f.right -= 1;
        dc->FillSolidRect(&f, 0x80FFFF);
        m_bErase = 0;
    }
    // Scrolling changes m_nFirst between paints, so the rectangles are renewed here; the mouse and
    // timer handlers test against them.
    Layout(rc.Width(), dc);
    for (INT_PTR i = 0; i < m_arListItem.GetSize(); ++i) {
        if (i >= 2 && i - 2 < m_nFirst) continue;
        m_arListItem[i].Draw(dc, m_pFont);
    }
    dc->SelectClipRgn(nullptr);
}

// Starts no timer: it only sets both arrow counts back to zero, whichever arrow is passed.
int CListWnd::BeginTimer(int)
{
    m_nArrowTick[0] = m_nArrowTick[1] = 0;
    return 1;
}

int CListWnd::bMouseInWindow()
{
    return v3d_internal::CursorInWindow(this) ? 1 : 0;
}

void CListWnd::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

void CListWnd::OnMouseMove(UINT, CPoint point)
{
    // Clearing every entry first keeps at most one hot, which OnLButtonDown relies on to find the
    // choice.
    for (INT_PTR i = 0; i < m_arListItem.GetSize(); ++i)
        if (m_arListItem[i].m_bHot) {
            m_arListItem[i].m_bHot = 0;
            Invalidate(TRUE);
        }
    for (INT_PTR i = 0; i < m_arListItem.GetSize(); ++i) {
        if (i >= 2 && i - 2 < m_nFirst) continue;
        CListWndItem& it = m_arListItem[i];
        if (::PtInRect(&it.m_rcItem, point)) {
            it.m_bHot = 1;
            Invalidate(TRUE);
            // Each move over an arrow restarts its count, so scrolling begins only once the
            // pointer rests there.
            if (i < 2) BeginTimer((int)i);
            break;
        }
    }
    Default();
}

void CListWnd::OnTimer(UINT_PTR nIDEvent)
{
    POINT pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    if ((nIDEvent == 0 || nIDEvent == 1) && m_arListItem.GetSize() >= 2) {
        const int which = (int)nIDEvent;
        if (::PtInRect(&m_arListItem[which].m_rcItem, pt)) ++m_nArrowTick[which];
        // The first step comes at the 11th tick on the arrow. The count then drops to 9, so while
        // the pointer stays each further step takes two ticks.
        if (m_nArrowTick[which] == 11) {
            // Keeps the last choice in view: with two arrows and three choices the size is 5, so
            // m_nFirst stops at 2.
            const int lastFirst = std::max((int)m_arListItem.GetSize() - 3, 0);
            m_nFirst = which == 0 ? std::max(m_nFirst - 1, 0) : std::min(m_nFirst + 1, lastFirst);
            m_nArrowTick[which] = 9;
            m_bErase = 1;
            Invalidate(TRUE);
        }
    }
    CRect rc;
    GetClientRect(&rc);
    // No mouse move arrives here once the pointer has left the window, so the timer has to drop
    // the hot mark.
    if (!rc.PtInRect(pt))
        for (INT_PTR i = 0; i < m_arListItem.GetSize(); ++i) m_arListItem[i].m_bHot = 0;
    Default();
}

void CListWnd::OnLButtonDown(UINT, CPoint)
{
    if (!m_pEdit || !::IsWindow(m_pEdit->m_hWnd)) {
        Default();
        return;
    }
    // Skips the arrows, which are not choices. The two messages below are sent even when no choice
    // was hot.
    for (INT_PTR i = 2; i < m_arListItem.GetSize(); ++i)
        if (m_arListItem[i].m_bHot) {
            m_pEdit->ShowWindow(SW_SHOW);
            m_pEdit->SetWindowText(m_arListItem[i].m_strItem);
            m_pEdit->SetSel(0, -1);
            m_pEdit->SendMessage(EM_SCROLLCARET);
            break;
        }
    // The first message closes the hint and this list with it: only the grid's handle is used
    // after it.
    HWND grid = ::GetParent(m_pEdit->m_hWnd);
    ::SendMessage(grid, WM_TABLEWND_EDITESCAPE, 0, 0);
    ::SendMessage(grid, WM_TABLEWND_EDITLOSTFOCUS, 0, 0);
}

// ---- CPopupTip -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPopupTip, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
END_MESSAGE_MAP()

CPopupTip::CPopupTip(const CString& className) : m_strClass(className)
{
    SetupFont();
}

CPopupTip::~CPopupTip()
{
    // Clears the owner's pointer only while it still names this hint, so a newer hint stored there
    // is kept.
    if (m_ppSelf && *m_ppSelf == this) *m_ppSelf = nullptr;
    delete m_pFont;
    delete m_pList;
}

void CPopupTip::PostNcDestroy()
{
    delete this;
}

void CPopupTip::SetupFont()
{
    delete m_pFont;
    m_pFont = MakeHintFont();
}

// The added newline ends the last line too, which the line loop in PopItUp counts on.
void CPopupTip::SetDisplay(const CString& text)
{
    m_strDisplay = text + "\n";
}

void CPopupTip::SetSelect(const CString& list)
{
    m_strSelect = list;
}

// Takes ownership: the previous font is deleted now and the new one in the destructor, so the
// caller must not delete it. Passing the current font again changes nothing. Call it before
// PopItUp, which measures with it.
void CPopupTip::SetFont(CFont* font)
{
    if (font == m_pFont) return;
    delete m_pFont;
    m_pFont = font;
}

LOGFONT CPopupTip::FontDescription() const
{
    LOGFONT lf = HintFont();
    if (m_pFont) m_pFont->GetLogFont(&lf);
    return lf;
}

int CPopupTip::bMouseInWindow()
{
    return v3d_internal::CursorInWindow(this) ? 1 : 0;
}

int CPopupTip::bMouseInListWindow()
{
    return m_pList && m_pList->bMouseInWindow();
}

int CPopupTip::PopItUp(POINT point, UINT mode)
{
    if (mode > 2) mode = 0;
    // Mode 2 needs 8 because Draw3DFrame takes four pixels from each side.
    const int margin = mode == 2 ? 8 : 2;
    CClientDC dc(nullptr);
    CFont* oldFont = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    int band = 0, h = 0, w = 0;
    if (m_nBmpId) {
        CBitmap bmp;
        BITMAP bm{};
        if (bmp.LoadBitmap(m_nBmpId) && bmp.GetBitmap(&bm)) {
            band = bm.bmHeight + 6;
            h = band;
            w = bm.bmWidth + 6;
        }
    }
    const LOGFONT lf = FontDescription();
    int cx = Draw_Text_Ext(&dc, 3, 3, m_strDisplay + "1", 0, lf, 0).cx + 8;
    if (w > cx) cx = w;
    // Stops when fewer than two characters remain, since a lone newline holds no text. For "ab\n"
    // one line is measured, then start is 3 and the loop ends.
    for (int start = 0; m_strDisplay.GetLength() - start >= 2;) {
        int end = m_strDisplay.Find('\n', start);
        if (end < 0) end = m_strDisplay.GetLength();
        CSize ext = dc.GetTextExtent(m_strDisplay.Mid(start, end - start) + "1");
        h += ext.cy - 2;
        w = std::max(w, (int)ext.cx);
        start = end + 1;
    }
    w = std::min(w, cx);
    // With no choices this is a single comma, and the loop below does not run.
    CString items = m_strSelect + ",";
    for (int start = 0; items.GetLength() - start >= 2;) {
        int end = items.Find(',', start);
        if (end < 0) end = items.GetLength();
        w = std::max(w, (int)dc.GetTextExtent(items.Mid(start, end - start) + "1").cx);
        start = end + 1;
    }
    h += 2;
    // Adds a quarter of the text height but nothing for the bitmap band. Without a bitmap, two
    // lines of 16 give h = 14 + 14 + 2 = 30, so H is 30 + 7 + 2 = 39 in mode 0.
    const int W = w + margin, H = h + (h - band) / 4 + margin;
    int listWidth = 0, listBand = 0;
    if (!m_strSelect.IsEmpty()) {
        listWidth = 10;
        CListWnd counter;
        counter.SetListData(m_strSelect);
        // At most six rows are shown and the rest is reached by scrolling; two rows make a band of
        // 26.
        int rows = std::min(counter.HangCount(W + 10, &dc), 6);
        listBand = rows * 12 + 2;
    }
    if (oldFont) dc.SelectObject(oldFont);

    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    if (point.x + W > sw - 6) point.x = sw - W - 6;
    // Without m_bUp the hint hangs below the point and is pushed up to stay 6 pixels off the
    // screen's bottom: height 1080, point 1000, H 100 and a band of 26 give 948. With m_bUp the
    // point is the hint's bottom edge.
    if (!m_bUp) {
        if (point.y + listBand + H > sh - 6) point.y = sh - H - 6 - listBand;
    } else {
        point.y -= H + listBand;
    }
    if (!CreateEx(0, m_strClass, "", WS_POPUP, point.x, point.y, W + listWidth, H + listBand,
                  m_hOwner, nullptr))
        return 0;
    // Leaves the activation where it is, so typing in the edit is not interrupted.
    ShowWindow(SW_SHOWNOACTIVATE);
    m_nMode = (int)mode;
    if (listBand) {
        m_pList = new CListWnd;
        m_pList->SetListData(m_strSelect);
        m_pList->m_pEdit = m_pEdit;
        if (m_pList->Create(CRect(2, H, W + listWidth - 1, H + listBand - 2), this, 1))
            m_pList->ShowWindow(SW_SHOW);
    }
    SetTimer(1, 1000, nullptr);
    return 1;
}

// Shrinks the caller's rectangle to the inside of the frame; OnPaint places its text from the
// reduced top.
void CPopupTip::Draw3DFrame(CDC* dc, CRect& r)
{
    CPen black(PS_SOLID, 1, (COLORREF)0), light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT)),
        face(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE)),
        shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = dc->SelectObject(&black);
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(LTGRAY_BRUSH));
    r.DeflateRect(1, 1);
    dc->Rectangle(&r);
    auto edges = [&](CPen* topLeft, CPen* bottomRight, int topExtra) {
        dc->SelectObject(topLeft);
        dc->MoveTo(r.left, r.bottom - 1);
        dc->LineTo(r.left, r.top);
        dc->LineTo(r.right - 1 + topExtra, r.top);
        dc->SelectObject(bottomRight);
        dc->MoveTo(r.right - 1, r.top);
        dc->LineTo(r.right - 1, r.bottom - 1);
        // LineTo leaves out its end point, so aiming at left - 1 draws the corner pixel at left.
        dc->LineTo(r.left - 1, r.bottom - 1);
    };
    r.DeflateRect(1, 1);
    edges(&light, &shadow, 1);
    r.DeflateRect(1, 1);
    edges(&face, &face, 0);
    r.DeflateRect(1, 1);
    edges(&shadow, &light, 0);
    // The pens are locals, so the DC must release them before they are destroyed.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CPopupTip::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (m_nMode == 2) {
        Draw3DFrame(&dc, rc);
    } else {
        CBrush yellow;
        yellow.CreateSolidBrush(0x80FFFF);
        CBrush* old = dc.SelectObject(&yellow);
        if (m_nMode == 0)
            dc.Rectangle(&rc);
        else
            dc.RoundRect(&rc, CPoint(5, 10));
        dc.SelectObject(old);
    }
    CFont* oldFont = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    int oldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF colour = dc.GetTextColor();
    int top = rc.top + 3;
    if (m_nBmpId) {
        CBitmap bmp;
        BITMAP bm{};
        if (bmp.LoadBitmap(m_nBmpId) && bmp.GetBitmap(&bm)) {
            CDC mem;
            mem.CreateCompatibleDC(&dc);
            CBitmap* old = mem.SelectObject(&bmp);
            dc.BitBlt(4, 3, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
            mem.SelectObject(old);
            top += bm.bmHeight + 5;
        }
    }
    Draw_Text_Ext(&dc, 5, top, m_strDisplay, colour, FontDescription(), 1);
    dc.SetTextColor(colour);
    dc.SetBkMode(oldMode);
    if (oldFont) dc.SelectObject(oldFont);
}

// Reports the background as erased without painting it, so OnPaint alone fills the window and it
// does not flicker.
BOOL CPopupTip::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CPopupTip::OnTimer(UINT_PTR)
{
    ++m_nTick;
    if (bMouseInWindow() || bMouseInListWindow()) {
        // Hovering over the hint or its list restarts the whole delay, not just pauses it.
        m_nTick = 0;
    } else if (m_nTick >= g_popupTipDelay) {
        // The owner's answer destroys this hint: nothing of it is touched afterwards.
        ::SendMessage(m_hOwner, WM_TABLEWND_CLEARHINT, 0, 0);
        return;
    }
    Default();
}
