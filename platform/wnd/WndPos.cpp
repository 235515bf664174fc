// Showing, moving, z-order, scroll bars and painting.
#include <algorithm>
#include <cstring>

#include "platform/wnd/WndInternal.h"

namespace v3d_internal {

// Sends WM_SIZE before WM_MOVE. Either handler may destroy the window, so the record is looked up
// again between the two and is not touched after the second.
void SendSizeMove(HWND h, bool sizeChanged, bool moved)
{
    WndRec* r = Rec(h);
    if (!r) return;
    if (sizeChanged) {
        RECT c = ClientRect(r);
        // The iconic test comes first because a window minimized while maximized carries both
        // flags and has to report SIZE_MINIMIZED.
        WPARAM type = r->iconic ? SIZE_MINIMIZED : (r->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED);
        SendMessage(h, WM_SIZE, type, MAKELPARAM(c.right, c.bottom));
    }
    r = Rec(h);
    if (r && moved) {
        // WM_MOVE carries the corner of the client area, not of the frame: with rc.left 100 and a
        // left inset of 4 it reports 104.
        RECT in = ClientInsets(r);
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(r->rc.left + in.left, r->rc.top + in.top));
    }
}

static bool RectEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The bounding box of both rectangles. Neither may be empty, since even an empty one would stretch
// the result to its corner.
static RECT Union(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

static RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give crossed edges: 0..10 and 20..30 yield left 20 and right 10.
    // They are turned into the zero rectangle.
    if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

// Adds a rectangle in client coordinates, or the whole client area when rc is null, to the pending
// update. It sends no message, so records held by callers stay valid; painting happens later
// through WM_PAINT.
void Invalidate(WndRec* r, const RECT* rc, bool erase)
{
    if (!r) return;
    RECT client = ClientRect(r);
    RECT add = rc ? Intersect(*rc, client) : client;
    if (RectEmpty(add)) return;
    // One rectangle stands for the whole update region: 0,0,10,10 joined with 90,90,100,100
    // becomes 0,0,100,100, so more may be repainted than was asked for.
    r->update = r->hasUpdate ? Union(r->update, add) : add;
    r->hasUpdate = true;
    // A call without erase leaves an earlier erase request standing.
    if (erase) r->erase = true;
}

// The shared last step of SetWindowPos and ShowWindow: stores the new rectangle, marks what must
// be repainted, tells the provider and then sends WM_WINDOWPOSCHANGED.
static void Reposition(WndRec* r, const RECT& nrc, UINT flags)
{
    HWND h = r->hwnd;
    RECT old = r->rc;
    int ow = old.right - old.left, oh = old.bottom - old.top;
    int nw = nrc.right - nrc.left, nh = nrc.bottom - nrc.top;
    bool moved = old.left != nrc.left || old.top != nrc.top;
    bool sized = ow != nw || oh != nh;
    // An unchanged rectangle ends here without any message; SWP_FRAMECHANGED forces the full path.
    if (!moved && !sized && !(flags & SWP_FRAMECHANGED)) return;
    // Has to be read before rc is replaced, because the repaint choice below compares the old
    // client size with the new one.
    RECT oldClient = ClientRect(r);
    r->rc = nrc;
    if (!(flags & SWP_NOREDRAW) && (r->style & WS_VISIBLE)) {
        // The parent must repaint the area the window used to cover. The old rectangle can be
        // passed as it is, since a child's rc is in the client coordinates of its parent.
        if (WndRec* p = Rec(r->parent))
            if (p->hwnd != S().desktop && (moved || sized)) Invalidate(p, &old, true);
        RECT nc = ClientRect(r);
        UINT cs = r->cls ? r->cls->wc.style : 0;
        if ((flags & SWP_FRAMECHANGED) || ((cs & CS_HREDRAW) && nc.right != oldClient.right) ||
            ((cs & CS_VREDRAW) && nc.bottom != oldClient.bottom)) {
            Invalidate(r, nullptr, true);
        } else {
            // Without a full redraw only the newly exposed strips are added; shrinking adds
            // nothing. Growing from 100x50 to 120x60 adds 100,0,120,60 and 0,50,120,60, whose
            // bounding box is the whole client area, so the saving comes only when one side grows.
            if (nc.right > oldClient.right) {
                RECT a{oldClient.right, 0, nc.right, nc.bottom};
                Invalidate(r, &a, true);
            }
            if (nc.bottom > oldClient.bottom) {
                RECT a{0, oldClient.bottom, nc.right, nc.bottom};
                Invalidate(r, &a, true);
            }
        }
    }
    Provider()->WindowChanged(h);
    WINDOWPOS wp{h, nullptr, nrc.left, nrc.top, nw, nh, flags};
    // The flags sent with the message describe what really changed, not what was asked for. A
    // frame change does not gain SWP_NOSIZE even when the outer size is equal.
    if (!(flags & SWP_NOSIZE) && !sized && !(flags & SWP_FRAMECHANGED)) wp.flags |= SWP_NOSIZE;
    if (!moved) wp.flags |= SWP_NOMOVE;
    // Sent last, since the handler may destroy the window and r must not be used afterwards.
    // Callers look the record up again.
    SendMessage(h, WM_WINDOWPOSCHANGED, 0, (LPARAM)&wp);
}

// Moves the window within its parent's children list, whose front is the top of the z-order. No
// message is sent, so r remains valid for the caller.
static void ZOrder(WndRec* r, HWND after)
{
    WndRec* p = Rec(r->parent);
    if (!p) return;
    auto& c = p->children;
    if (after == HWND_TOPMOST) {
        r->exStyle |= WS_EX_TOPMOST;
        c.erase(std::remove(c.begin(), c.end(), r->hwnd), c.end());
        c.insert(c.begin(), r->hwnd);
        return;
    }
    if (after == HWND_NOTOPMOST) {
        r->exStyle &= ~WS_EX_TOPMOST;
        // Goes on as HWND_TOP, which now places the window below the remaining topmost ones
        // because its own topmost bit is cleared.
        after = HWND_TOP;
    }
    // Removed before the new place is searched for, so the iterator found below stays valid and
    // the window cannot be listed twice.
    c.erase(std::remove(c.begin(), c.end(), r->hwnd), c.end());
    if (after == HWND_BOTTOM) {
        c.push_back(r->hwnd);
        return;
    }
    if (after == HWND_TOP) {
        auto it = c.begin();
        // An ordinary top-level window stops below the topmost group: with T1, T2, A, B in the
        // list, raising B gives T1, T2, B, A.
        if (IsTopLevel(r) && !(r->exStyle & WS_EX_TOPMOST))
            while (it != c.end() && Rec(*it) && (Rec(*it)->exStyle & WS_EX_TOPMOST)) ++it;
        c.insert(it, r->hwnd);
        return;
    }
    auto it = std::find(c.begin(), c.end(), after);
    if (it == c.end())
        c.insert(c.begin(), r->hwnd);
    else
        c.insert(it + 1, r->hwnd);
}

static void ShowState(HWND h, bool show, bool activate)
{
    WndRec* r = Rec(h);
    if (!r) return;
    if (show) {
        r->style |= WS_VISIBLE;
        Invalidate(r, nullptr, true);
        if (activate && IsTopLevel(r) && !(r->exStyle & WS_EX_NOACTIVATE)) SetActiveWindow(h);
    } else {
        // Focus is moved away while the window still counts as visible. This can run handlers,
        // hence the new lookup.
        FocusLeaving(h);
        if ((r = Rec(h)) == nullptr) return;
        r->style &= ~WS_VISIBLE;
        if (WndRec* p = Rec(r->parent))
            if (p->hwnd != S().desktop) Invalidate(p, &r->rc, true);
        State& s = S();
        // A hidden window must not keep the mouse capture, and neither may one of its descendants.
        if (s.capture && (s.capture == h || IsChild(h, s.capture))) ReleaseCapture();
        if ((r = Rec(h)) && IsTopLevel(r) && s.active == h) {
            s.active = nullptr;
            // Activation passes to a visible owner first, otherwise to the frontmost desktop child
            // that is visible and enabled. If there is none, no window is active.
            HWND next = (r->owner && IsWindowVisible(r->owner)) ? r->owner : nullptr;
            if (!next)
                for (HWND c : Desktop()->children) {
                    WndRec* q = Rec(c);
                    if (q && c != h && (q->style & WS_VISIBLE) && !(q->style & WS_DISABLED)) {
                        next = c;
                        break;
                    }
                }
            SendMessage(h, WM_NCACTIVATE, FALSE, 0);
            // The WM_NCACTIVATE handler may already have destroyed the window.
            if (IsWindow(h)) SendMessage(h, WM_ACTIVATE, WA_INACTIVE, (LPARAM)next);
            if (next) SetActiveWindow(next);
        }
    }
}

} // namespace v3d_internal

using namespace v3d_internal;

// Works in three steps: the minimized and maximized flags and the target rectangle are settled
// first, then visibility and activation, and the rectangle is applied last. The result is the
// visibility before the call, not success.
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    WndRec* r = Rec(hWnd);
    if (!r) return FALSE;
    BOOL wasVisible = (r->style & WS_VISIBLE) ? TRUE : FALSE;
    bool show = nCmdShow != SW_HIDE;
    bool activate = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
                    nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_MINIMIZE &&
                    nCmdShow != SW_HIDE;
    // size state
    RECT target = r->rc;
    bool stateChange = false;
    switch (nCmdShow) {
    case SW_SHOWMAXIMIZED:
        if (!r->zoomed) {
            // The normal rectangle is saved only when leaving the normal state. Going from normal
            // to maximized to minimized saves once, so restoring returns to the original rectangle
            // and not to the screen-sized one.
            if (!r->iconic) r->rcNormal = r->rc;
            r->zoomed = true;
            r->iconic = false;
            if (IsTopLevel(r))
                target = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            else
                target = ClientRect(Rec(r->parent));
            stateChange = true;
        }
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        // Minimizing leaves target equal to rc; the window keeps its rectangle and only its state
        // changes.
        if (!r->iconic) {
            if (!r->zoomed) r->rcNormal = r->rc;
            r->iconic = true;
            stateChange = true;
            FocusLeaving(hWnd);
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (r->iconic || r->zoomed) {
            r->iconic = false;
            r->zoomed = false;
            target = r->rcNormal;
            stateChange = true;
        }
        break;
    default: break;
    }
    // FocusLeaving above may have run handlers that destroyed the window.
    r = Rec(hWnd);
    if (!r) return wasVisible;
    if (show != (wasVisible != 0)) {
        SendMessage(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!Rec(hWnd)) return wasVisible;
        ShowState(hWnd, show, activate);
    } else if (show && activate && IsTopLevel(r) && S().active != hWnd) {
        SetActiveWindow(hWnd);
    }
    r = Rec(hWnd);
    if (r && stateChange) {
        // Reposition would return silently on an equal rectangle, so a pure state change, such as
        // minimizing, sends WM_SIZE directly.
        if (std::memcmp(&target, &r->rc, sizeof(RECT)) != 0)
            Reposition(r, target, SWP_NOZORDER);
        else
            SendSizeMove(hWnd, true, false);
    }
    return wasVisible;
}

// Computes the new rectangle, lets the window adjust it, then applies z-order, rectangle and
// visibility in that order. Position and size are in the parent's coordinates.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    WndRec* r = Rec(hWnd);
    if (!r || hWnd == S().desktop) return FALSE;
    RECT nrc = r->rc;
    if (!(uFlags & SWP_NOMOVE)) {
        // The far edges are shifted before left and top are overwritten, because the size is still
        // taken from them: 10..110 moved to 50 becomes 50..150.
        nrc.right = X + (nrc.right - nrc.left);
        nrc.bottom = Y + (nrc.bottom - nrc.top);
        nrc.left = X;
        nrc.top = Y;
    }
    if (!(uFlags & SWP_NOSIZE)) {
        nrc.right = nrc.left + std::max(0, cx);
        nrc.bottom = nrc.top + std::max(0, cy);
    }
    if (!(uFlags & SWP_NOSENDCHANGING)) {
        WINDOWPOS wp{hWnd,    hWndInsertAfter,      nrc.left,
                     nrc.top, nrc.right - nrc.left, nrc.bottom - nrc.top,
                     uFlags};
        // The handler may edit wp. Position and size are read back from it, each only if the
        // caller's flags allow that change, and the size is clamped to zero again.
        SendMessage(hWnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
        if (!(r = Rec(hWnd))) return FALSE;
        if (!(uFlags & SWP_NOMOVE)) {
            nrc.right = wp.x + (nrc.right - nrc.left);
            nrc.bottom = wp.y + (nrc.bottom - nrc.top);
            nrc.left = wp.x;
            nrc.top = wp.y;
        }
        if (!(uFlags & SWP_NOSIZE)) {
            nrc.right = nrc.left + std::max(0, wp.cx);
            nrc.bottom = nrc.top + std::max(0, wp.cy);
        }
    }
    if (!(uFlags & SWP_NOZORDER)) ZOrder(r, hWndInsertAfter);
    Reposition(r, nrc, uFlags);
    // A handler may have destroyed the window during Reposition. The move itself was done, so the
    // call still reports success.
    if (!(r = Rec(hWnd))) return TRUE;
    // The show and hide flags act only on a real change of visibility. Otherwise a visible
    // top-level window is activated, unless activation or z-order changes were excluded.
    if ((uFlags & SWP_SHOWWINDOW) && !(r->style & WS_VISIBLE))
        ShowState(hWnd, true, !(uFlags & SWP_NOACTIVATE));
    else if ((uFlags & SWP_HIDEWINDOW) && (r->style & WS_VISIBLE))
        ShowState(hWnd, false, false);
    else if (!(uFlags & SWP_NOACTIVATE) && !(uFlags & SWP_NOZORDER) && IsTopLevel(r) &&
             (r->style & WS_VISIBLE) && S().active != hWnd)
        SetActiveWindow(hWnd);
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hWnd)
{
    // SWP_NOACTIVATE is left out, so a visible top-level window also becomes the active one.
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* p)
{
    WndRec* r = Rec(hWnd);
    if (!r || !p) return FALSE;
    p->flags = 0;
    p->showCmd = r->iconic                 ? SW_SHOWMINIMIZED
                 : r->zoomed               ? SW_SHOWMAXIMIZED
                 : (r->style & WS_VISIBLE) ? SW_SHOWNORMAL
                                           : SW_HIDE;
    p->ptMinPosition = POINT{-1, -1};
    p->ptMaxPosition = POINT{-1, -1};
    // While minimized or maximized, rc is not the normal rectangle; the one saved by ShowWindow is
    // reported instead.
    p->rcNormalPosition = (r->iconic || r->zoomed) ? r->rcNormal : r->rc;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* p)
{
    WndRec* r = Rec(hWnd);
    if (!r || !p) return FALSE;
    const RECT& n = p->rcNormalPosition;
    r->rcNormal = n;
    // A window in the normal state is moved before ShowWindow runs, because maximizing there
    // copies rc into rcNormal. In the other states the stored rectangle takes effect on restore.
    if (!r->iconic && !r->zoomed)
        MoveWindow(hWnd, n.left, n.top, n.right - n.left, n.bottom - n.top, TRUE);
    ShowWindow(hWnd, (int)p->showCmd);
    return TRUE;
}

// ---- Scroll bars ---------------------------------------------------------------------------

static ScrollState* Bar(HWND hWnd, int nBar, WndRec** pr)
{
    WndRec* r = Rec(hWnd);
    *pr = r;
    // SB_HORZ and SB_VERT serve directly as indexes into sb, so other values are refused. The
    // record has already been handed out through pr by then and may be non-null although the
    // result is null.
    if (!r || (nBar != SB_HORZ && nBar != SB_VERT)) return nullptr;
    return &r->sb[nBar];
}

// For SB_CTL the handle is that of the scroll bar control itself, so the request is passed on as a
// message instead of reading a window's bars.
static LRESULT CtlMsg(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return SendMessage(h, m, w, l);
}

static int ClampPos(const ScrollState& s, int pos)
{
    // The last position is the one where the final page just fits: range 0..99 with page 10 stops
    // at 90, and with page 0 at 99.
    int maxPos = s.nMax - std::max<int>((int)s.nPage - 1, 0);
    if (pos > maxPos) pos = maxPos;
    // Tested last so that nMin wins when the page leaves no room to scroll.
    if (pos < s.nMin) pos = s.nMin;
    return pos;
}

// Keeps the shown flag and the style bit in step. A bar takes space from the client area, so a
// change repaints it all and sends WM_SIZE, whose handler may destroy the window; callers must
// look the record up again.
static void ShowBar(WndRec* r, int nBar, bool show)
{
    if (r->sb[nBar].shown == show) return;
    r->sb[nBar].shown = show;
    if (show)
        r->style |= (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
    else
        r->style &= ~(DWORD)(nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
    HWND h = r->hwnd;
    Invalidate(r, nullptr, true);
    Provider()->WindowChanged(h);
    SendSizeMove(h, true, false);
}

int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO si, BOOL)
{
    if (!si) return 0;
    if (nBar == SB_CTL) return (int)CtlMsg(hWnd, SBM_SETSCROLLINFO, TRUE, (LPARAM)si);
    WndRec* r;
    ScrollState* s = Bar(hWnd, nBar, &r);
    if (!s) return 0;
    // Range, page and position are applied in this order because each is limited by the ones
    // before it. The page is at most the number of positions, 100 for 0..99.
    if (si->fMask & SIF_RANGE) {
        s->nMin = si->nMin;
        s->nMax = si->nMax;
    }
    if (si->fMask & SIF_PAGE)
        s->nPage = std::min<UINT>(si->nPage, (UINT)std::max(0, s->nMax - s->nMin + 1));
    if (si->fMask & SIF_POS) s->nPos = si->nPos;
    // Done even without SIF_POS, since a smaller range can strand the old position: 90 becomes 50
    // when the range shrinks to 0..50 without a page.
    s->nPos = ClampPos(*s, s->nPos);
    if (si->fMask & (SIF_RANGE | SIF_PAGE)) {
        // The content fits when the page covers every position: for 0..99 a page of 100 hides the
        // bar, while 99 still leaves one step and shows it.
        bool fits = s->nMax <= s->nMin || (s->nPage > 0 && (int)s->nPage > s->nMax - s->nMin);
        if (!(si->fMask & SIF_DISABLENOSCROLL))
            ShowBar(r, nBar, !fits);
        else
            ShowBar(r, nBar, true);
    }
    // The WM_SIZE sent by ShowBar may have led to another scroll call or to the window's
    // destruction, so the position is read afresh.
    r = Rec(hWnd);
    return r ? r->sb[nBar].nPos : 0;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO si)
{
    if (!si) return FALSE;
    if (nBar == SB_CTL) return (BOOL)CtlMsg(hWnd, SBM_GETSCROLLINFO, 0, (LPARAM)si);
    WndRec* r;
    ScrollState* s = Bar(hWnd, nBar, &r);
    if (!s) return FALSE;
    // Fields not named in fMask keep the caller's values.
    if (si->fMask & SIF_RANGE) {
        si->nMin = s->nMin;
        si->nMax = s->nMax;
    }
    if (si->fMask & SIF_PAGE) si->nPage = s->nPage;
    if (si->fMask & SIF_POS) si->nPos = s->nPos;
    if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s->nTrackPos;
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    if (nBar == SB_CTL) return (int)CtlMsg(hWnd, SBM_SETPOS, (WPARAM)nPos, bRedraw);
    WndRec* r;
    ScrollState* s = Bar(hWnd, nBar, &r);
    if (!s) return 0;
    int old = s->nPos;
    s->nPos = ClampPos(*s, nPos);
    return old;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    if (nBar == SB_CTL) return (int)CtlMsg(hWnd, SBM_GETPOS, 0, 0);
    WndRec* r;
    ScrollState* s = Bar(hWnd, nBar, &r);
    return s ? s->nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (nBar == SB_CTL) return CtlMsg(hWnd, SBM_SETRANGE, (WPARAM)nMinPos, nMaxPos) != 0 || TRUE;
    WndRec* r;
    ScrollState* s = Bar(hWnd, nBar, &r);
    if (!s) return FALSE;
    (void)bRedraw;
    s->nMin = nMinPos;
    s->nMax = nMaxPos;
    // This call carries no page, so an earlier page size is dropped and positions up to nMaxPos
    // become reachable.
    s->nPage = 0;
    s->nPos = ClampPos(*s, s->nPos);
    ShowBar(r, nBar, nMinPos != nMaxPos);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMin, LPINT lpMax)
{
    if (nBar == SB_CTL) {
        // Starts out zeroed, so a control that does not fill it in yields the range 0..0.
        SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
        CtlMsg(hWnd, SBM_GETSCROLLINFO, 0, (LPARAM)&si);
        if (lpMin) *lpMin = si.nMin;
        if (lpMax) *lpMax = si.nMax;
        return TRUE;
    }
    WndRec* r;
    ScrollState* s = Bar(hWnd, nBar, &r);
    if (!s) return FALSE;
    if (lpMin) *lpMin = s->nMin;
    if (lpMax) *lpMax = s->nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    WndRec* r = Rec(hWnd);
    if (!r) return FALSE;
    if (wBar == SB_CTL) return ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE), TRUE;
    if (wBar == SB_HORZ || wBar == SB_BOTH) ShowBar(r, SB_HORZ, bShow != 0);
    // Showing the horizontal bar sends WM_SIZE, so the window may be gone before the vertical one
    // is handled.
    if ((r = Rec(hWnd)) && (wBar == SB_VERT || wBar == SB_BOTH)) ShowBar(r, SB_VERT, bShow != 0);
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT, UINT)
{
    return IsWindow(hWnd);
}

// ---- Painting ------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    // Without a window, each child of the desktop is invalidated whole; lpRect is ignored.
    if (!hWnd) {
        for (HWND c : Desktop()->children)
            if (WndRec* r = Rec(c)) Invalidate(r, nullptr, bErase != 0);
        return TRUE;
    }
    WndRec* r = Rec(hWnd);
    if (!r) return FALSE;
    Invalidate(r, lpRect, bErase != 0);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    WndRec* r = Rec(hWnd);
    if (!r) return FALSE;
    if (!r->hasUpdate) return TRUE;
    if (!lpRect) {
        r->hasUpdate = false;
        r->erase = false;
        return TRUE;
    }
    // the update region is kept as its bounding rectangle: it shrinks when a validated
    // rectangle covers it across its whole width or height
    RECT u = r->update;
    const RECT& v = *lpRect;
    if (v.left <= u.left && v.right >= u.right && v.top <= u.top && v.bottom >= u.bottom) {
        r->hasUpdate = false;
        r->erase = false;
    } else if (v.left <= u.left && v.right >= u.right) {
        // Validating 0,0,100,30 of an update 0,0,100,100 leaves 0,30,100,100. A band strictly
        // inside would leave two pieces, which one rectangle cannot hold, so the update stays as
        // it was.
        if (v.top <= u.top && v.bottom > u.top)
            u.top = v.bottom;
        else if (v.bottom >= u.bottom && v.top < u.bottom)
            u.bottom = v.top;
        r->update = u;
    } else if (v.top <= u.top && v.bottom >= u.bottom) {
        if (v.left <= u.left && v.right > u.left)
            u.left = v.right;
        else if (v.right >= u.right && v.left < u.right)
            u.right = v.left;
        r->update = u;
    }
    if (r->hasUpdate && RectEmpty(r->update)) r->hasUpdate = false, r->erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    WndRec* r = Rec(hWnd);
    if (!r) return FALSE;
    // Copied before WM_ERASEBKGND goes out, as its handler may change the update. Asking does not
    // validate anything: the area stays pending.
    if (lpRect) *lpRect = r->hasUpdate ? r->update : RECT{0, 0, 0, 0};
    if (bErase && r->hasUpdate && r->erase) {
        HDC dc = GetDC(hWnd);
        LRESULT done = SendMessage(hWnd, WM_ERASEBKGND, (WPARAM)dc, 0);
        ReleaseDC(hWnd, dc);
        // The erase request is dropped only when the handler says it has erased; otherwise it
        // remains for BeginPaint.
        if (done && (r = Rec(hWnd))) r->erase = false;
    }
    r = Rec(hWnd);
    return r && r->hasUpdate;
}

BOOL UpdateWindow(HWND hWnd)
{
    WndRec* r = Rec(hWnd);
    if (!r) return FALSE;
    // WM_PAINT is sent directly, and only for a pending update on a visible window. The update is
    // not cleared here; that is up to the handler, through BeginPaint or ValidateRect.
    if (r->hasUpdate && VisibleChain(r)) SendMessage(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

static void UpdateTree(HWND h)
{
    UpdateWindow(h);
    WndRec* r = Rec(h);
    if (!r) return;
    // A copy, because paint handlers may create or destroy children while the loop runs. The
    // parent is painted before them.
    std::vector<HWND> kids = r->children;
    for (HWND c : kids) UpdateTree(c);
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprc, HRGN, UINT flags)
{
    WndRec* r = hWnd ? Rec(hWnd) : Desktop();
    if (!r) return FALSE;
    std::vector<HWND> targets{r->hwnd};
    if (flags & RDW_ALLCHILDREN) {
        // The list grows while it is walked, which collects all descendants, parents first.
        // Indexes are used because inserting may move the elements.
        for (size_t i = 0; i < targets.size(); ++i)
            if (WndRec* q = Rec(targets[i]))
                targets.insert(targets.end(), q->children.begin(), q->children.end());
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        WndRec* q = Rec(targets[i]);
        if (!q) continue;
        // lprc is in the coordinates of the first window, so descendants are treated whole.
        const RECT* part = (i == 0) ? lprc : nullptr;
        if (flags & RDW_INVALIDATE) Invalidate(q, part, (flags & RDW_ERASE) != 0);
        if (flags & RDW_VALIDATE) ValidateRect(q->hwnd, part);
        if (flags & RDW_NOERASE) q->erase = false;
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        if (flags & RDW_ALLCHILDREN)
            UpdateTree(r->hwnd);
        else
            UpdateWindow(r->hwnd);
    }
    return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps)
{
    WndRec* r = Rec(hWnd);
    if (!r || !ps) return nullptr;
    std::memset(ps, 0, sizeof *ps);
    RECT upd = r->hasUpdate ? r->update : RECT{0, 0, 0, 0};
    bool erase = r->hasUpdate && r->erase;
    // Cleared before any message is sent, so whatever is invalidated during erasing or painting is
    // kept for the next WM_PAINT.
    r->hasUpdate = false;
    r->erase = false;
    HDC dc = Provider()->AcquireWindowDC(hWnd, true, upd);
    ps->hdc = dc;
    ps->rcPaint = upd;
    ps->fErase = FALSE;
    if (erase) {
        LRESULT done = SendMessage(hWnd, WM_ERASEBKGND, (WPARAM)dc, 0);
        // fErase tells the painter that the background is still to be erased, because the
        // WM_ERASEBKGND handler returned zero.
        ps->fErase = done ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps)
{
    if (!ps) return FALSE;
    // Only the device context is given back; the update was already cleared by BeginPaint.
    if (ps->hdc) Provider()->ReleaseWindowDC(hWnd, ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hWnd)
{
    if (!hWnd) {
        RECT scr{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return Provider()->AcquireWindowDC(nullptr, false, scr);
    }
    WndRec* r = Rec(hWnd);
    if (!r) return nullptr;
    return Provider()->AcquireWindowDC(hWnd, true, ClientRect(r));
}

HDC GetDCEx(HWND hWnd, HRGN, DWORD)
{
    return GetDC(hWnd);
}

HDC GetWindowDC(HWND hWnd)
{
    if (!hWnd) return GetDC(nullptr);
    WndRec* r = Rec(hWnd);
    if (!r) return nullptr;
    // The whole window including its frame, moved to its own origin: 50,40,250,140 becomes
    // 0,0,200,100.
    RECT w{0, 0, r->rc.right - r->rc.left, r->rc.bottom - r->rc.top};
    return Provider()->AcquireWindowDC(hWnd, false, w);
}

int ReleaseDC(HWND hWnd, HDC hDC)
{
    if (!hDC) return 0;
    Provider()->ReleaseWindowDC(hWnd, hDC);
    return 1;
}

HWND WindowFromDC(HDC hDC)
{
    return Provider()->WindowOfDC(hDC);
}

BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect, const RECT* lpClip)
{
    WndRec* r = Rec(hWnd);
    if (!r) return FALSE;
    if (!lpRect) {
        // Children move along only when the whole client area scrolls. The list is copied because
        // SetWindowPos sends messages whose handlers may change it.
        std::vector<HWND> kids = r->children;
        for (HWND c : kids) {
            WndRec* q = Rec(c);
            if (!q) continue;
            SetWindowPos(c, nullptr, q->rc.left + dx, q->rc.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // the contents are not kept: the scrolled area is painted again
    if ((r = Rec(hWnd))) {
        RECT area = lpRect ? *lpRect : ClientRect(r);
        if (lpClip) area = Intersect(area, *lpClip);
        Invalidate(r, &area, true);
    }
    return TRUE;
}

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN,
                   LPRECT prcUpdate, UINT flags)
{
    WndRec* r = Rec(hWnd);
    if (!r) return 0;
    RECT area = prcScroll ? *prcScroll : ClientRect(r);
    if (prcClip) area = Intersect(area, *prcClip);
    // ScrollWindow is given no rectangle because that is what makes it move the children; it also
    // invalidates the client area within the clip, with erasing.
    if (flags & SW_SCROLLCHILDREN)
        ScrollWindow(hWnd, dx, dy, nullptr, prcClip);
    else if ((flags & SW_INVALIDATE) && (r = Rec(hWnd)))
        Invalidate(r, &area, (flags & SW_ERASE) != 0);
    if (prcUpdate) *prcUpdate = area;
    return 2; // a simple region
}

BOOL LockWindowUpdate(HWND)
{
    return TRUE;
}
