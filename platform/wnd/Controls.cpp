// The control window classes (static, button, edit, rich edit, progress bar, scroll bar) and
// their class-library wrappers.
#include <algorithm>
#include <cstring>

#include "platform/wnd/AfxControls.h"
#include "platform/wnd/Clipboard.h"
#include "platform/wnd/EditInternal.h"
#include "platform/wnd/ListInternal.h"
#include "platform/wnd/WndInternal.h"

using namespace v3d_internal;

namespace {

// ---- Static --------------------------------------------------------------------------------

struct StaticData : ControlData {
    // One slot for an icon or a bitmap. The static control never frees the handle: each set gives
    // the previous one back to the caller, who must deal with it.
    HANDLE image = nullptr;
};

// Keeps its state in the window record, made on the first message to arrive, so that no separate
// creation step is needed. The cast below is unchecked and relies on r->control holding a
// StaticData and nothing else.
LRESULT StaticProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    if (!r->control) r->control = std::make_unique<StaticData>();
    auto* d = static_cast<StaticData*>(r->control.get());
    switch (m) {
    // Without SS_NOTIFY the control is transparent to the mouse, so clicks go to what lies beneath
    // it. With SS_NOTIFY it takes them itself, and the two mouse cases below turn them into
    // notifications.
    case WM_NCHITTEST: return (r->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (r->style & SS_NOTIFY) ControlNotify(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (r->style & SS_NOTIFY) ControlNotify(h, STN_DBLCLK);
        return 0;
    case STM_SETIMAGE:
    case STM_SETICON: {
        HANDLE old = d->image;
        // STM_SETICON carries the handle in wParam, STM_SETIMAGE in lParam. The image type that
        // STM_SETIMAGE has in wParam is not looked at, so either kind of handle replaces the
        // other.
        d->image = (HANDLE)(m == STM_SETICON ? w : l);
        InvalidateRect(h, nullptr, TRUE);
        return (LRESULT)old;
    }
    case STM_GETIMAGE:
    case STM_GETICON: return (LRESULT)d->image;
    case WM_SETTEXT: {
        // The default handling runs first, so the text is already changed when the repaint is
        // asked for.
        LRESULT res = DefWindowProc(h, m, w, l);
        InvalidateRect(h, nullptr, TRUE);
        return res;
    }
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(h, m, w, l);
    }
}

// ---- Button --------------------------------------------------------------------------------

struct ButtonData : ControlData {
    // BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2). BM_SETCHECK and ButtonClicked
    // both keep it in that range.
    UINT check = 0;
    // The button is down at this moment. During a mouse press it follows the pointer, going false
    // outside the button and true again on return.
    bool pushed = false;
    // A mouse press that began on this button is still going on. It stays true while the pointer
    // is outside, and ends with the release or the loss of capture.
    bool tracking = false;
    HANDLE image = nullptr;
};

UINT ButtonType(const WndRec* r)
{
    // The type is a number within the masked bits, not a set of flags, so callers compare it with
    // == and must not test single bits.
    return r->style & BS_TYPEMASK;
}

// Clears the other automatic radio buttons of the group through BM_SETCHECK, which sends no
// notification. The parent therefore hears of one click, not of each button that went off.
void UncheckGroupSiblings(HWND h)
{
    // the radio buttons of h's group: from the group's first control to the next WS_GROUP
    WndRec* r = Rec(h);
    if (!r) return;
    WndRec* p = Rec(r->parent);
    if (!p) return;
    auto& c = p->children;
    auto it = std::find(c.begin(), c.end(), h);
    if (it == c.end()) return;
    // Walks back to the nearest control with WS_GROUP, or to the first child if there is none.
    // With children A (WS_GROUP), B, C, D (WS_GROUP) and a click on C, start ends at A and the
    // loop below visits A, B and C, then stops at D.
    auto start = it;
    while (start != c.begin() && !(Rec(*start)->style & WS_GROUP)) --start;
    for (auto k = start; k != c.end(); ++k) {
        // The start control normally has WS_GROUP itself. Without the k != start test the loop
        // would end before it reached any sibling.
        if (k != start && (Rec(*k)->style & WS_GROUP)) break;
        if (*k == h) continue;
        WndRec* q = Rec(*k);
        // The class must match before the type is read, because the same low style bits mean
        // something else in another control class. Radio buttons of the non-automatic type are
        // left as they are.
        if (q && q->cls == r->cls && ButtonType(q) == BS_AUTORADIOBUTTON)
            SendMessage(*k, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The common end of a mouse click, a space key press and BM_CLICK. It expects r->control to exist,
// which holds because ButtonProc creates it before calling here.
void ButtonClicked(HWND h)
{
    WndRec* r = Rec(h);
    if (!r) return;
    auto* d = static_cast<ButtonData*>(r->control.get());
    switch (ButtonType(r)) {
    case BS_AUTOCHECKBOX: d->check = d->check ? BST_UNCHECKED : BST_CHECKED; break;
    // Steps through unchecked, checked and indeterminate: 0, 1, 2, then 0 again.
    case BS_AUTO3STATE: d->check = (d->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
        // A radio button that is already checked stays checked when clicked; it only goes off when
        // another one of its group goes on.
        d->check = BST_CHECKED;
        UncheckGroupSiblings(h);
        break;
    // The other types, among them BS_CHECKBOX and BS_RADIOBUTTON, keep their check state, so the
    // parent has to change it when notified.
    default: break;
    }
    InvalidateRect(h, nullptr, FALSE);
    // Must stay last. The check state is already new when the parent's handler asks for it, and
    // that handler may destroy the button, after which r and d can no longer be used.
    ControlNotify(h, BN_CLICKED);
}

// A mouse click takes a press and a release inside the button; a key click takes space down and
// up. Both go through d->pushed and end in ButtonClicked. The type is read afresh for each
// message, so a BM_SETSTYLE takes effect from the next one.
LRESULT ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    if (!r->control) r->control = std::make_unique<ButtonData>();
    auto* d = static_cast<ButtonData*>(r->control.get());
    UINT type = ButtonType(r);
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX) return 0;
        d->pushed = true;
        d->tracking = true;
        // With the capture the button gets the moves and the release even when the pointer has
        // left it. Without it, a release elsewhere would leave tracking set.
        SetCapture(h);
        // Taking the capture and moving the focus both send messages to windows, whose handlers
        // may destroy this one, hence the IsWindow test.
        if (IsWindow(h) && GetFocus() != h) SetFocus(h);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        if (d->tracking) {
            RECT rc;
            GetClientRect(h, &rc);
            int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
            // The right and bottom edges are outside: in a button 80 wide, x = 79 is in and x = 80
            // is out. Coordinates are signed, as a captured pointer can be left of or above the
            // client area.
            d->pushed = x >= 0 && y >= 0 && x < rc.right && y < rc.bottom;
        }
        return 0;
    case WM_LBUTTONUP: {
        // A release whose press began elsewhere, or whose press was cancelled by losing the
        // capture, is no click.
        if (!d->tracking) return 0;
        d->tracking = false;
        RECT rc;
        GetClientRect(h, &rc);
        int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
        bool inside = x >= 0 && y >= 0 && x < rc.right && y < rc.bottom;
        d->pushed = false;
        // This brings a WM_CAPTURECHANGED to this same procedure, which clears both flags. The
        // decision to click therefore rests on the local `inside`, taken beforehand.
        if (GetCapture() == h) ReleaseCapture();
        if (inside && IsWindow(h)) ButtonClicked(h);
        return 0;
    }
    case WM_KEYDOWN:
        // Only arms the button. Auto-repeat sends this message again and again while the key is
        // held, so the click waits for the key to come up.
        if (w == VK_SPACE && type != BS_GROUPBOX) {
            d->pushed = true;
            return 0;
        }
        return DefWindowProc(h, m, w, l);
    case WM_KEYUP:
        // Without a key press seen here first there is no click, as when space went down in
        // another control and the focus then moved to this one.
        if (w == VK_SPACE && d->pushed) {
            d->pushed = false;
            ButtonClicked(h);
            return 0;
        }
        return DefWindowProc(h, m, w, l);
    // Another window took the capture, so the press is dropped: the later WM_LBUTTONUP finds
    // tracking false and does nothing.
    case WM_CAPTURECHANGED:
        d->tracking = false;
        d->pushed = false;
        return 0;
    case BM_CLICK:
        // A message sent by code reaches a disabled window too, so the test has to be made here.
        if (!IsWindowEnabled(h)) return 0;
        ButtonClicked(h);
        return 0;
    case BM_GETCHECK: return d->check;
    case BM_SETCHECK:
        // Push buttons, group boxes and owner-drawn buttons have no check state and ignore the
        // message.
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
            type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE) {
            UINT v = (UINT)w;
            // Values out of range count as checked, and so does indeterminate on a two-state
            // button: 2 is stored as 1 by BS_AUTOCHECKBOX but as 2 by BS_AUTO3STATE.
            if (v > 2 || (v == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
                v = BST_CHECKED;
            d->check = v;
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    case BM_GETSTATE:
        // The check value fills the two lowest bits and the flags lie above it. A checked button
        // that is down and has the focus gives 1 | 4 | 8 = 13.
        return d->check | (d->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE: d->pushed = w != 0; return 0;
    case BM_SETSTYLE:
        // Replaces the button's own low 16 bits and keeps the general window styles above them:
        // 0x50010000 with w = 1 becomes 0x50010001.
        r->style = (r->style & ~(DWORD)0xFFFF) | (DWORD)(w & 0xFFFF);
        if (LOWORD(l)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case BM_SETIMAGE: {
        // As with the static control, one slot serves icons and bitmaps, the type in wParam is
        // ignored, and the old handle goes back to the caller.
        HANDLE old = d->image;
        d->image = (HANDLE)l;
        return (LRESULT)old;
    }
    case BM_GETIMAGE: return (LRESULT)d->image;
    // Tells the dialog's keyboard handling what kind of button this is, so that it can find and
    // move the default button and treat radio buttons as such.
    case WM_GETDLGCODE:
        switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case WM_NCHITTEST:
        // A group box surrounds other controls, so it must let the mouse through to them.
        if (type == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(h, m, w, l);
    case WM_SETTEXT: {
        LRESULT res = DefWindowProc(h, m, w, l);
        InvalidateRect(h, nullptr, TRUE);
        return res;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        // The record is looked up again because BeginPaint can send messages whose handlers
        // destroy the window. Only owner-drawn buttons draw here, but BeginPaint and EndPaint run
        // for all types, since otherwise the area would stay marked for painting.
        if (type == BS_OWNERDRAW && (r = Rec(h))) {
            DRAWITEMSTRUCT di{};
            di.CtlType = ODT_BUTTON;
            di.CtlID = (UINT)r->id;
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = (d->pushed ? ODS_SELECTED : 0) | (GetFocus() == h ? ODS_FOCUS : 0) |
                           (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
            di.hwndItem = h;
            di.hDC = ps.hdc;
            GetClientRect(h, &di.rcItem);
            // Sent, not posted: di lives on the stack and its device context is valid only until
            // EndPaint.
            SendMessage(r->parent, WM_DRAWITEM, di.CtlID, (LPARAM)&di);
        }
        EndPaint(h, &ps);
        return 0;
    }
    default: return DefWindowProc(h, m, w, l);
    }
}

// ---- Progress bar --------------------------------------------------------------------------

struct ProgressData : ControlData {
    // The ends of the range are both valid positions. Every change to pos goes through clamp, so
    // it stays within them.
    int lo = 0, hi = 100, pos = 0, step = 10;
};

LRESULT ProgressProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    if (!r->control) r->control = std::make_unique<ProgressData>();
    auto* d = static_cast<ProgressData*>(r->control.get());
    // Reads the range at the time of the call, so it is right to use it just after lo and hi
    // change. If hi is below lo, the result is lo.
    auto clamp = [d](int v) { return std::max(d->lo, std::min(v, d->hi)); };
    switch (m) {
    case PBM_SETRANGE: {
        // The old range is packed into 16 bits per end, so wider values lose their upper bits
        // here; PBM_GETRANGE gives them whole.
        LRESULT old = MAKELRESULT((WORD)d->lo, (WORD)d->hi);
        // The cast to short restores the sign: -10 arrives as 0xFFF6 and would otherwise be read
        // as 65526.
        d->lo = (int)(short)LOWORD(l);
        d->hi = (int)(short)HIWORD(l);
        d->pos = clamp(d->pos);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case PBM_SETRANGE32: {
        LRESULT old = MAKELRESULT((WORD)d->lo, (WORD)d->hi);
        d->lo = (int)w;
        d->hi = (int)l;
        // A narrower range pulls the position in: 80 becomes 50 when the range changes to 0..50.
        d->pos = clamp(d->pos);
        return old;
    }
    case PBM_GETRANGE:
        if (l) {
            reinterpret_cast<PBRANGE*>(l)->iLow = d->lo;
            reinterpret_cast<PBRANGE*>(l)->iHigh = d->hi;
        }
        // The return value holds one end only, the low one for a nonzero wParam; both ends need
        // the structure.
        return w ? d->lo : d->hi;
    case PBM_SETPOS: {
        int old = d->pos;
        d->pos = clamp((int)w);
        InvalidateRect(h, nullptr, FALSE);
        return old;
    }
    case PBM_DELTAPOS: {
        int old = d->pos;
        d->pos = clamp(d->pos + (int)w);
        return old;
    }
    case PBM_GETPOS: return d->pos;
    case PBM_SETSTEP: {
        int old = d->step;
        d->step = (int)w;
        return old;
    }
    case PBM_STEPIT: {
        int old = d->pos;
        int n = d->pos + d->step;
        // Wraps past the top by the overshoot: in 0..100 with step 10, 95 goes to 105 and so to 5,
        // while 90 stops at exactly 100. The clamp below catches a step larger than the whole
        // range.
        if (n > d->hi) n = d->lo + (n - d->hi);
        d->pos = clamp(n);
        return old;
    }
    case PBM_SETBARCOLOR:
    // The colours are not stored, so the answer is the same whatever was set before.
    case PBM_SETBKCOLOR: return (LRESULT)0xFF000000u;
    default: return DefWindowProc(h, m, w, l);
    }
}

// ---- Scroll bar control --------------------------------------------------------------------

struct ScrollCtlData : ControlData {
    ScrollState s;
};

LRESULT ScrollBarProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    if (!r->control) r->control = std::make_unique<ScrollCtlData>();
    ScrollState& s = static_cast<ScrollCtlData*>(r->control.get())->s;
    // The last position is where the final page begins: for 0..99 with a page of 10 it is 90, and
    // with no page it is 99. The minimum is applied last, so a page larger than the range gives
    // nMin.
    auto clamp = [&s](int v) {
        int maxPos = s.nMax - std::max<int>((int)s.nPage - 1, 0);
        return std::max(s.nMin, std::min(v, maxPos));
    };
    switch (m) {
    case SBM_SETPOS: {
        int old = s.nPos;
        s.nPos = clamp((int)w);
        return old;
    }
    case SBM_GETPOS: return s.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = s.nPos;
        s.nMin = (int)w;
        s.nMax = (int)l;
        s.nPos = clamp(s.nPos);
        return old;
    }
    case SBM_GETRANGE:
        // Here wParam is a pointer as well; either may be null when the caller wants one end only.
        if (w) *reinterpret_cast<int*>(w) = s.nMin;
        if (l) *reinterpret_cast<int*>(l) = s.nMax;
        return 0;
    case SBM_SETSCROLLINFO: {
        auto* si = reinterpret_cast<const SCROLLINFO*>(l);
        if (!si) return s.nPos;
        if (si->fMask & SIF_RANGE) {
            s.nMin = si->nMin;
            s.nMax = si->nMax;
        }
        if (si->fMask & SIF_PAGE) s.nPage = si->nPage;
        if (si->fMask & SIF_POS) s.nPos = si->nPos;
        // Clamped after all the masked fields are stored, so one call can set range, page and
        // position together. It also runs when only range or page changes, as that can put the old
        // position out of bounds.
        s.nPos = clamp(s.nPos);
        return s.nPos;
    }
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(l);
        if (!si) return FALSE;
        if (si->fMask & SIF_RANGE) {
            si->nMin = s.nMin;
            si->nMax = s.nMax;
        }
        if (si->fMask & SIF_PAGE) si->nPage = s.nPage;
        if (si->fMask & SIF_POS) si->nPos = s.nPos;
        if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s.nTrackPos;
        return TRUE;
    }
    default: return DefWindowProc(h, m, w, l);
    }
}

template <class T>
CWnd* MakeWrapper()
{
    // Each instantiation is a plain function of the same type, which lets Register take any
    // wrapper class as a function pointer.
    return new T;
}

void Register(const char* name, WNDPROC proc, UINT style, HCURSOR cursor, CWnd* (*wrapper)())
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    RegisterClassRec(wc, wrapper);
}

} // namespace

namespace v3d_internal {

// Sends WM_COMMAND with the id in the low word, the code in the high word and the control's handle
// in lParam. The parent's handler has run by the time this returns, so callers must expect the
// window to be gone.
void ControlNotify(HWND h, WORD code)
{
    WndRec* r = Rec(h);
    if (!r || !(r->style & WS_CHILD)) return;
    HWND parent = r->parent;
    // Cut to 16 bits to fit the message: an id of -1 reaches the parent as 0xFFFF.
    WORD id = (WORD)r->id;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)h);
}

// Must run before any of the wrappers' Create methods, which name these classes. The rich edit's
// several class names share one procedure and one wrapper.
void RegisterControlClasses()
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR ibeam = LoadCursor(nullptr, IDC_IBEAM);
    Register("Static", StaticProc, CS_DBLCLKS | CS_PARENTDC, arrow, &MakeWrapper<CStatic>);
    Register("Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, arrow,
             &MakeWrapper<CButton>);
    Register("Edit", EditProc, CS_DBLCLKS | CS_PARENTDC, ibeam, &MakeWrapper<CEdit>);
    for (const char* n : {"RICHEDIT", "RichEdit20A", "RichEdit20W", "RICHEDIT50W", "RichEdit"})
        Register(n, RichEditProc, CS_DBLCLKS, ibeam, &MakeWrapper<CRichEditCtrl>);
    Register(PROGRESS_CLASS, ProgressProc, CS_HREDRAW | CS_VREDRAW, arrow,
             &MakeWrapper<CProgressCtrl>);
    Register("ScrollBar", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC, arrow, &MakeWrapper<CScrollBar>);
    RegisterListClasses();
    RegisterComboClass();
}

} // namespace v3d_internal

// ---- Wrappers ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create("Static", text, style, rc, parent, id);
}
HICON CStatic::SetIcon(HICON h)
{
    return (HICON)SendMessage(STM_SETICON, (WPARAM)h);
}
HICON CStatic::GetIcon() const
{
    return (HICON)SendMessage(STM_GETICON);
}
HBITMAP CStatic::SetBitmap(HBITMAP h)
{
    return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)h);
}
HBITMAP CStatic::GetBitmap() const
{
    return (HBITMAP)SendMessage(STM_GETIMAGE, IMAGE_BITMAP);
}

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create("Button", caption, style, rc, parent, id);
}
UINT CButton::GetState() const
{
    return (UINT)SendMessage(BM_GETSTATE);
}
void CButton::SetState(BOOL b)
{
    SendMessage(BM_SETSTATE, (WPARAM)b);
}
int CButton::GetCheck() const
{
    return (int)SendMessage(BM_GETCHECK);
}
void CButton::SetCheck(int n)
{
    SendMessage(BM_SETCHECK, (WPARAM)n);
}
UINT CButton::GetButtonStyle() const
{
    // The low word holds the button's own styles, the same part that BM_SETSTYLE replaces.
    return GetStyle() & 0xFFFF;
}
void CButton::SetButtonStyle(UINT n, BOOL b)
{
    SendMessage(BM_SETSTYLE, n, b);
}
HBITMAP CButton::SetBitmap(HBITMAP h)
{
    return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)h);
}
HBITMAP CButton::GetBitmap() const
{
    return (HBITMAP)SendMessage(BM_GETIMAGE, IMAGE_BITMAP);
}
HICON CButton::SetIcon(HICON h)
{
    return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)h);
}
// Handles the WM_DRAWITEM that ButtonProc sends to the parent once it is passed back to the
// button, so that a derived class can draw itself in DrawItem. TRUE marks it as dealt with.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CEdit::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create("Edit", nullptr, style, rc, parent, id);
}
BOOL CEdit::CanUndo() const
{
    return (BOOL)SendMessage(EM_CANUNDO);
}
int CEdit::GetLineCount() const
{
    return (int)SendMessage(EM_GETLINECOUNT);
}
BOOL CEdit::GetModify() const
{
    return (BOOL)SendMessage(EM_GETMODIFY);
}
void CEdit::SetModify(BOOL b)
{
    SendMessage(EM_SETMODIFY, (WPARAM)b);
}
DWORD CEdit::GetSel() const
{
    return (DWORD)SendMessage(EM_GETSEL);
}
// Passes two full DWORDs, whereas the overload above returns both ends packed into 16 bits each
// and cannot express positions beyond 65535.
void CEdit::GetSel(int& a, int& b) const
{
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
    a = (int)s;
    b = (int)e;
}
void CEdit::SetSel(DWORD sel, BOOL)
{
    // Each half is sign-extended so that 0xFFFF becomes -1: a low word of 0 with a high word of
    // 0xFFFF gives (0, -1), which selects everything.
    SendMessage(EM_SETSEL, (WPARAM)(int)(short)LOWORD(sel), (LPARAM)(int)(short)HIWORD(sel));
}
void CEdit::SetSel(int a, int b, BOOL)
{
    SendMessage(EM_SETSEL, (WPARAM)(INT_PTR)a, (LPARAM)b);
}
void CEdit::ReplaceSel(LPCTSTR s, BOOL u)
{
    SendMessage(EM_REPLACESEL, (WPARAM)u, (LPARAM)s);
}
void CEdit::LimitText(int n)
{
    SendMessage(EM_LIMITTEXT, (WPARAM)n);
}
void CEdit::SetLimitText(UINT n)
{
    SendMessage(EM_SETLIMITTEXT, n);
}
UINT CEdit::GetLimitText() const
{
    return (UINT)SendMessage(EM_GETLIMITTEXT);
}
int CEdit::LineIndex(int n) const
{
    // Going through INT_PTR keeps a negative n negative at the full width of WPARAM; -1 stands for
    // the line with the caret.
    return (int)SendMessage(EM_LINEINDEX, (WPARAM)(INT_PTR)n);
}
int CEdit::LineLength(int n) const
{
    return (int)SendMessage(EM_LINELENGTH, (WPARAM)(INT_PTR)n);
}
int CEdit::LineFromChar(int n) const
{
    return (int)SendMessage(EM_LINEFROMCHAR, (WPARAM)(INT_PTR)n);
}
int CEdit::GetLine(int n, LPTSTR buf, int max) const
{
    // EM_GETLINE reads the buffer's size from its first WORD, so the buffer needs room for those
    // two bytes even if the line is shorter.
    if (!buf || max < 2) return 0;
    *reinterpret_cast<WORD*>(buf) = (WORD)max;
    return (int)SendMessage(EM_GETLINE, (WPARAM)n, (LPARAM)buf);
}
void CEdit::LineScroll(int n, int c)
{
    // The message takes the characters in wParam and the lines in lParam, the reverse of this
    // method's parameters.
    SendMessage(EM_LINESCROLL, (WPARAM)c, (LPARAM)n);
}
int CEdit::GetFirstVisibleLine() const
{
    return (int)SendMessage(EM_GETFIRSTVISIBLELINE);
}
BOOL CEdit::SetReadOnly(BOOL b)
{
    return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)b);
}
BOOL CEdit::Undo()
{
    return (BOOL)SendMessage(EM_UNDO);
}
void CEdit::EmptyUndoBuffer()
{
    SendMessage(EM_EMPTYUNDOBUFFER);
}
void CEdit::Clear()
{
    SendMessage(WM_CLEAR);
}
void CEdit::Copy()
{
    SendMessage(WM_COPY);
}
void CEdit::Cut()
{
    SendMessage(WM_CUT);
}
void CEdit::Paste()
{
    SendMessage(WM_PASTE);
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create("RichEdit20A", nullptr, style, rc, parent, id);
}
int CRichEditCtrl::GetLineCount() const
{
    return (int)SendMessage(EM_GETLINECOUNT);
}
void CRichEditCtrl::GetSel(CHARRANGE& cr) const
{
    SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr);
}
void CRichEditCtrl::GetSel(long& a, long& b) const
{
    CHARRANGE cr{0, 0};
    GetSel(cr);
    a = cr.cpMin;
    b = cr.cpMax;
}
long CRichEditCtrl::SetSel(long a, long b)
{
    CHARRANGE cr{(LONG)a, (LONG)b};
    return (long)SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr);
}
long CRichEditCtrl::SetSel(CHARRANGE& cr)
{
    return (long)SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr);
}
void CRichEditCtrl::ReplaceSel(LPCTSTR s, BOOL u)
{
    SendMessage(EM_REPLACESEL, (WPARAM)u, (LPARAM)s);
}
CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE cr{0, 0};
    GetSel(cr);
    // EM_GETSELTEXT is told no buffer size, so the room must be worked out from the selection
    // first: 3 to 10 gives 7 plus one for the terminator.
    std::string buf((size_t)std::max<LONG>(0, cr.cpMax - cr.cpMin) + 1, '\0');
    LRESULT n = SendMessage(EM_GETSELTEXT, 0, (LPARAM)&buf[0]);
    return CString(buf.c_str(), (int)n);
}
long CRichEditCtrl::GetTextLength() const
{
    return (long)SendMessage(WM_GETTEXTLENGTH);
}
void CRichEditCtrl::LimitText(long n)
{
    SendMessage(EM_EXLIMITTEXT, 0, (LPARAM)n);
}
void CRichEditCtrl::LineScroll(int n, int c)
{
    SendMessage(EM_LINESCROLL, (WPARAM)c, (LPARAM)n);
}
int CRichEditCtrl::GetFirstVisibleLine() const
{
    return (int)SendMessage(EM_GETFIRSTVISIBLELINE);
}
int CRichEditCtrl::LineIndex(int n) const
{
    return (int)SendMessage(EM_LINEINDEX, (WPARAM)(INT_PTR)n);
}
int CRichEditCtrl::LineLength(int n) const
{
    return (int)SendMessage(EM_LINELENGTH, (WPARAM)(INT_PTR)n);
}
long CRichEditCtrl::LineFromChar(long n) const
{
    return (long)SendMessage(EM_EXLINEFROMCHAR, 0, (LPARAM)n);
}
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
    // The size tells the receiver which structure it has, since the CHARFORMAT and CHARFORMAT2
    // overloads send the same message. The caller need not fill it in.
    cf.cbSize = sizeof cf;
    return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2& cf) const
{
    cf.cbSize = sizeof cf;
    return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof cf;
    return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT2& cf)
{
    cf.cbSize = sizeof cf;
    return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const
{
    cf.cbSize = sizeof cf;
    return (DWORD)SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
}
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof cf;
    return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
}
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof cf;
    // SCF_WORD is valid only together with SCF_SELECTION and applies the format to the selected
    // word or words.
    return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, (LPARAM)&cf);
}
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL b, COLORREF c)
{
    return (COLORREF)SendMessage(EM_SETBKGNDCOLOR, (WPARAM)b, (LPARAM)c);
}
DWORD CRichEditCtrl::GetEventMask() const
{
    return (DWORD)SendMessage(EM_GETEVENTMASK);
}
DWORD CRichEditCtrl::SetEventMask(DWORD m)
{
    return (DWORD)SendMessage(EM_SETEVENTMASK, 0, (LPARAM)m);
}
BOOL CRichEditCtrl::GetModify() const
{
    return (BOOL)SendMessage(EM_GETMODIFY);
}
void CRichEditCtrl::SetModify(BOOL b)
{
    SendMessage(EM_SETMODIFY, (WPARAM)b);
}
BOOL CRichEditCtrl::SetReadOnly(BOOL b)
{
    return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)b);
}
BOOL CRichEditCtrl::CanUndo() const
{
    return (BOOL)SendMessage(EM_CANUNDO);
}
BOOL CRichEditCtrl::Undo()
{
    return (BOOL)SendMessage(EM_UNDO);
}
void CRichEditCtrl::EmptyUndoBuffer()
{
    SendMessage(EM_EMPTYUNDOBUFFER);
}
void CRichEditCtrl::HideSelection(BOOL h, BOOL p)
{
    SendMessage(EM_HIDESELECTION, (WPARAM)h, (LPARAM)p);
}
long CRichEditCtrl::FindText(DWORD f, FINDTEXTEX* ft) const
{
    return (long)SendMessage(EM_FINDTEXTEX, f, (LPARAM)ft);
}
long CRichEditCtrl::GetTextRange(int a, int b, CString& s) const
{
    // A negative b means the end of the text: from 5 to -1 in a text of 20 gives 15 plus the
    // terminator. A range that runs backwards still gets one byte.
    std::string buf((size_t)std::max(0, (b < 0 ? (int)GetTextLength() : b) - a) + 1, '\0');
    TEXTRANGE tr{{(LONG)a, (LONG)b}, &buf[0]};
    long n = (long)SendMessage(EM_GETTEXTRANGE, 0, (LPARAM)&tr);
    s = CString(buf.c_str(), (int)n);
    return n;
}
long CRichEditCtrl::StreamIn(int f, EDITSTREAM& es)
{
    return (long)SendMessage(EM_STREAMIN, (WPARAM)f, (LPARAM)&es);
}
long CRichEditCtrl::StreamOut(int f, EDITSTREAM& es)
{
    return (long)SendMessage(EM_STREAMOUT, (WPARAM)f, (LPARAM)&es);
}
void CRichEditCtrl::Clear()
{
    SendMessage(WM_CLEAR);
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create(PROGRESS_CLASS, nullptr, style, rc, parent, id);
}
void CProgressCtrl::SetRange(short a, short b)
{
    // Both ends travel as 16-bit halves, and ProgressProc restores their signs. Ranges beyond a
    // short need SetRange32.
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(a, b));
}
void CProgressCtrl::SetRange32(int a, int b)
{
    SendMessage(PBM_SETRANGE32, (WPARAM)a, (LPARAM)b);
}
void CProgressCtrl::GetRange(int& a, int& b) const
{
    PBRANGE r{0, 0};
    SendMessage(PBM_GETRANGE, 0, (LPARAM)&r);
    a = r.iLow;
    b = r.iHigh;
}
int CProgressCtrl::GetPos() const
{
    return (int)SendMessage(PBM_GETPOS);
}
int CProgressCtrl::SetPos(int n)
{
    return (int)SendMessage(PBM_SETPOS, (WPARAM)n);
}
int CProgressCtrl::OffsetPos(int n)
{
    // Returns the position before the move, as SetPos and StepIt do; GetPos gives the clamped
    // result.
    return (int)SendMessage(PBM_DELTAPOS, (WPARAM)n);
}
int CProgressCtrl::SetStep(int n)
{
    return (int)SendMessage(PBM_SETSTEP, (WPARAM)n);
}
int CProgressCtrl::StepIt()
{
    return (int)SendMessage(PBM_STEPIT);
}

BOOL CScrollBar::Create(DWORD style, const RECT& rc, CWnd* parent, UINT id)
{
    return CWnd::Create("ScrollBar", nullptr, style, rc, parent, id);
}
int CScrollBar::GetScrollPos() const
{
    return (int)SendMessage(SBM_GETPOS);
}
int CScrollBar::SetScrollPos(int n, BOOL)
{
    // Returns the previous position. The redraw argument is ignored, here and in the other setters
    // of this class.
    return (int)SendMessage(SBM_SETPOS, (WPARAM)n);
}
void CScrollBar::GetScrollRange(LPINT a, LPINT b) const
{
    SendMessage(SBM_GETRANGE, (WPARAM)a, (LPARAM)b);
}
void CScrollBar::SetScrollRange(int a, int b, BOOL)
{
    SendMessage(SBM_SETRANGE, (WPARAM)a, (LPARAM)b);
}
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO si, BOOL)
{
    // The message answers with the clamped position, which is dropped here; GetScrollPos tells
    // where the bar ended up.
    SendMessage(SBM_SETSCROLLINFO, TRUE, (LPARAM)si);
    return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO si, UINT mask)
{
    if (!si) return FALSE;
    si->cbSize = sizeof *si;
    // Overwrites the caller's mask. Only the fields it names are filled in, and the others keep
    // what they held.
    si->fMask = mask;
    return (BOOL)SendMessage(SBM_GETSCROLLINFO, 0, (LPARAM)si);
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf)
{
    // The structure goes out as the caller filled it, cbSize included; the PARAFORMAT2 overload
    // sends the same message.
    return (BOOL)SendMessage(EM_SETPARAFORMAT, 0, (LPARAM)&pf);
}
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT2& pf)
{
    return (BOOL)SendMessage(EM_SETPARAFORMAT, 0, (LPARAM)&pf);
}
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const
{
    return (DWORD)SendMessage(EM_GETPARAFORMAT, 0, (LPARAM)&pf);
}
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT2& pf) const
{
    return (DWORD)SendMessage(EM_GETPARAFORMAT, 0, (LPARAM)&pf);
}
void CRichEditCtrl::Paste()
{
    SendMessage(WM_PASTE);
}
BOOL CRichEditCtrl::CanPaste(UINT nFormat) const
{
    return (BOOL)SendMessage(EM_CANPASTE, (WPARAM)nFormat);
}
long CRichEditCtrl::FormatRange(FORMATRANGE* pfr, BOOL bDisplay)
{
    // The display flag goes in wParam and the range in lParam, the reverse of this method's
    // parameters.
    return (long)SendMessage(EM_FORMATRANGE, (WPARAM)bDisplay, (LPARAM)pfr);
}
BOOL CRichEditCtrl::DisplayBand(LPRECT pDisplayRect)
{
    return (BOOL)SendMessage(EM_DISPLAYBAND, 0, (LPARAM)pDisplayRect);
}
