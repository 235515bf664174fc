// Combo boxes ("ComboBox"): the selection field (an edit field for CBS_DROPDOWN), the button
// and the pop-up list, with the notifications Win32 sends in its order.
#include <algorithm>
#include <cstring>

#include "platform/wnd/AfxLists.h"
#include "platform/wnd/ListInternal.h"

using namespace v3d_internal;

namespace {

// Implements the combo box as the window procedure ComboProc over a ComboData that the window
// record owns, followed by the CComboBox methods, which mostly just send it messages. Item
// messages are renumbered and passed to the shared ItemList; the pop-up list window works on that
// same list through a pointer. Mouse and keyboard input ends in Drop, CloseUp or SelectByUser,
// which change the state and notify the parent in a fixed order. The parent can destroy the combo
// inside a notification, so code that goes on afterwards must check IsWindow before it uses the
// data.
struct ComboData : ControlData {
    ItemList list;
    HWND edit = nullptr;
    HWND popup = nullptr; // the list window, made when first dropped
    bool dropped = false;
    int notified = -1; // the selection last reported with CBN_SELCHANGE
    // Height of the selection field and the list together, as given at creation or by a later
    // resize.
    int droppedHeight = 100;
    UINT fieldItemHeight = 16;
    // A lower limit only: the list is never narrower than the combo, so 0 means the combo's own
    // width.
    int droppedWidth = 0;
    bool extendedUI = false;
    bool sizing = false;
    DWORD listStyle = 0;
};

// The edit class's own procedure, saved when the first edit field is subclassed and shared by all
// combos. ComboEditProc passes on to it what it does not use.
WNDPROC g_editProc = nullptr;

// Null for a window that is gone, is of another class or has not had WM_NCCREATE yet, so callers
// can pass any handle.
ComboData* DataOf(HWND h)
{
    WndRec* r = Rec(h);
    return r ? dynamic_cast<ComboData*>(r->control.get()) : nullptr;
}

// The low two style bits hold CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST as a number, so they
// are compared as a whole and not tested bit by bit.
UINT Kind(HWND h)
{
    WndRec* r = Rec(h);
    return r ? (UINT)(r->style & 3) : 0;
}

// Three pixels above and three below the item, the same inset that WM_SIZE and Paint use: an item
// height of 16 gives a field of 22.
int FieldHeight(const ComboData* d)
{
    return (int)d->fieldItemHeight + 6;
}

int ButtonWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

// Only a combo with WS_CHILD reports to its parent. The call returns after the parent has handled
// it, so the combo may be gone by then.
void Notify(HWND h, int code)
{
    WndRec* r = Rec(h);
    if (!r || !(r->style & WS_CHILD)) return;
    SendMessage(r->parent, WM_COMMAND, MAKEWPARAM((WORD)r->id, (WORD)code), (LPARAM)h);
}

std::string ItemText(const ComboData* d, int i)
{
    return d->list.Valid(i) ? d->list.items[(size_t)i].text : std::string();
}

// The selection, shown in the edit field of a drop-down combo.
void Select(HWND h, ComboData* d, int i)
{
    // An index out of range, such as -1, clears the selection and the edit text. CBN_SELCHANGE is
    // left to the callers, because a selection set by the program is not reported.
    d->list.cur = d->list.Valid(i) ? i : -1;
    if (d->edit) {
        SetWindowText(d->edit, ItemText(d, d->list.cur).c_str());
        // Selects the whole text, so that the next character typed replaces it.
        SendMessage(d->edit, EM_SETSEL, 0, -1);
    }
    // Keeps the highlighted row of the list on the selection; otherwise F4 or Enter would choose
    // an outdated row.
    if (ComboListLink* link = d->popup ? ComboListOf(d->popup) : nullptr) link->hot = d->list.cur;
    if (d->popup) InvalidateRect(d->popup, nullptr, TRUE);
    InvalidateRect(h, nullptr, TRUE);
}

// A choice made by key. Recording it in notified before the message keeps CloseUp from reporting
// it twice: with the list open on 2, Down selects and reports 3, and Enter then closes on 3
// without a second CBN_SELCHANGE.
void SelectByUser(HWND h, ComboData* d, int i)
{
    if (!d->list.Valid(i) || i == d->list.cur) return;
    Select(h, d, i);
    d->notified = i;
    Notify(h, CBN_SELCHANGE);
}

void Drop(HWND h, ComboData* d, bool byMouse)
{
    if (d->dropped || Kind(h) == CBS_SIMPLE) return;
    // Sent before the list is measured, so a parent that fills the combo only on CBN_DROPDOWN gets
    // a list of the right size.
    Notify(h, CBN_DROPDOWN);
    // The handler may have destroyed the combo or dropped the list itself.
    if (!IsWindow(h) || d->dropped) return;
    // The window is made once and reused. It holds a pointer to d->list, so it must not outlive d;
    // WM_DESTROY sees to that.
    if (!d->popup) d->popup = CreateComboList(h, &d->list);
    if (!d->popup) return;
    RECT wr{};
    GetWindowRect(h, &wr);
    int width = std::max(d->droppedWidth, (int)(wr.right - wr.left));
    int content = 2;
    for (int i = 0; i < d->list.Count(); ++i) content += (int)d->list.HeightOf(i);
    if (d->list.Count() == 0) content += (int)d->list.itemHeight;
    // With a dropped height of 100 and a field of 22, 78 pixels are left: three rows of 16 need 50
    // and get 50, ten rows need 162 and get 78. If not even more than one row is left, the list
    // takes its full content height.
    int avail = d->droppedHeight - FieldHeight(d);
    int height = avail > (int)d->list.itemHeight ? std::min(avail, content) : content;
    ComboListLink* link = ComboListOf(d->popup);
    link->hot = d->list.cur;
    link->ignoreFirstUp = byMouse;
    d->list.top = 0;
    if (d->list.cur > 0) {
        // Scrolls just far enough to show the selection as the last row: at height 78 with rows of
        // 16, four rows fit, so selection 6 gives top 3. The inner maximum keeps the division from
        // failing on a zero row height.
        int shown = std::max(1, (height - 2) / (int)std::max(1u, d->list.itemHeight));
        if (d->list.cur >= shown) d->list.top = d->list.cur - shown + 1;
    }
    d->dropped = true;
    // The starting point for CloseUp, which reports a change only against this value.
    d->notified = d->list.cur;
    // Shown without activation, so the focus and the keys stay with the combo, where ComboKey
    // handles them.
    SetWindowPos(d->popup, HWND_TOPMOST, wr.left, wr.bottom, width, height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // With the capture the list also gets the mouse events that fall outside its window.
    SetCapture(d->popup);
    InvalidateRect(d->popup, nullptr, TRUE);
}

// Closes the list: with the chosen item (OK) or without (-1, cancel).
void CloseUp(HWND h, ComboData* d, int chosen, bool cancel)
{
    if (!d->dropped) return;
    // Cleared first, because the steps below can lead back here through a loss of focus, and that
    // second call must do nothing.
    d->dropped = false;
    if (cancel) {
        Notify(h, CBN_SELENDCANCEL);
    } else {
        // An invalid index still counts as OK but leaves the selection as it is.
        if (d->list.Valid(chosen)) Select(h, d, chosen);
        Notify(h, CBN_SELENDOK);
    }
    if (!IsWindow(h)) return;
    if (d->popup) {
        // Another window may have taken the capture meanwhile, and that one must keep it.
        if (GetCapture() == d->popup) ReleaseCapture();
        ShowWindow(d->popup, SW_HIDE);
    }
    Notify(h, CBN_CLOSEUP);
    // Comes last, after CBN_SELENDOK and CBN_CLOSEUP, and only if the selection differs from the
    // one last reported. A cancel reports nothing here and undoes nothing: a row already selected
    // by arrow key stays selected.
    if (IsWindow(h) && !cancel && d->list.cur != d->notified) {
        d->notified = d->list.cur;
        Notify(h, CBN_SELCHANGE);
    }
}

// The index a key leads to, held within the list, or -2 when the key does not navigate or the list
// is empty. With 10 items and 5 selected, page down gives min(9, 13) = 9. Without a selection the
// arrow and page keys go to item 0.
int KeyTarget(const ComboData* d, WPARAM vk)
{
    int n = d->list.Count(), c = d->list.cur, page = 8;
    if (n == 0) return -2;
    switch (vk) {
    case VK_UP: return c < 0 ? 0 : std::max(0, c - 1);
    case VK_DOWN: return c < 0 ? 0 : std::min(n - 1, c + 1);
    case VK_HOME: return 0;
    case VK_END: return n - 1;
    case VK_PRIOR: return c < 0 ? 0 : std::max(0, c - page);
    case VK_NEXT: return c < 0 ? 0 : std::min(n - 1, c + page);
    default: return -2;
    }
}

// Keys of the combo (and of its edit field); true when the combo used the key.
bool ComboKey(HWND h, ComboData* d, WPARAM vk)
{
    // A negative key state means that the key is down.
    bool alt = GetKeyState(VK_MENU) < 0;
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (d->dropped) {
            ComboListLink* link = ComboListOf(d->popup);
            // F4 and Alt with an arrow accept the highlighted row; only Escape cancels from the
            // keyboard.
            CloseUp(h, d, link ? link->hot : d->list.cur, false);
        } else {
            Drop(h, d, false);
        }
        return true;
    }
    if (d->dropped && vk == VK_RETURN) {
        ComboListLink* link = ComboListOf(d->popup);
        CloseUp(h, d, link ? link->hot : d->list.cur, false);
        return true;
    }
    if (d->dropped && vk == VK_ESCAPE) {
        CloseUp(h, d, -1, true);
        return true;
    }
    // With the extended interface, Down opens a closed list and does not move the selection, so
    // this test must come before KeyTarget.
    if (!d->dropped && d->extendedUI && vk == VK_DOWN) {
        Drop(h, d, false);
        return true;
    }
    int k = KeyTarget(d, vk);
    if (k == -2) return false;
    // The key counts as used even when the selection cannot move further, such as Up on the first
    // item.
    SelectByUser(h, d, k);
    return true;
}

LRESULT CALLBACK ComboEditProc(HWND e, UINT m, WPARAM w, LPARAM l)
{
    HWND combo = GetParent(e);
    ComboData* d = DataOf(combo);
    if (d && m == WM_KEYDOWN) {
        // Home and End are left out because the edit field needs them for its caret. Enter and
        // Escape belong to the combo only while the list is open.
        bool list = w == VK_UP || w == VK_DOWN || w == VK_PRIOR || w == VK_NEXT || w == VK_F4 ||
                    (d->dropped && (w == VK_RETURN || w == VK_ESCAPE));
        if (list && ComboKey(combo, d, w)) return 0;
    }
    if (d && m == WM_CHAR && d->dropped && (w == '\r' || w == 0x1B)) return 0;
    if (d && m == WM_GETDLGCODE) {
        LRESULT code = CallWindowProc(g_editProc, e, m, w, l);
        // Claims the arrows from the dialog's own navigation. All keys are claimed only while the
        // list is open, so that Enter and Escape otherwise still work the dialog's buttons.
        return code | DLGC_WANTARROWS | (d->dropped ? DLGC_WANTALLKEYS : 0);
    }
    return CallWindowProc(g_editProc, e, m, w, l);
}

// Focus moved from inside the combo to `to`.
void FocusLeft(HWND h, ComboData* d, HWND to)
{
    // Moving between the combo, its edit field and its list does not count as leaving. A null
    // target does.
    if (to && (to == h || to == d->edit || to == d->popup)) return;
    // The list is cancelled before CBN_KILLFOCUS goes out, so the parent sees the closing messages
    // first.
    if (d->dropped) CloseUp(h, d, -1, true);
    if (IsWindow(h)) Notify(h, CBN_KILLFOCUS);
}

void Paint(HWND h, ComboData* d)
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even when nothing is drawn; without them the area stays invalid
    // and WM_PAINT keeps coming.
    HDC dc = BeginPaint(h, &ps);
    if (d->list.ownerDraw && !d->edit) {
        RECT c{};
        GetClientRect(h, &c);
        RECT rc{c.left + 3, c.top + 3, c.right - ButtonWidth() - 1, c.bottom - 3};
        // The field is highlighted only while the list is closed; with the list open, the
        // highlight belongs to the row there.
        bool focus = GetFocus() == h && !d->dropped;
        UINT state = ODS_COMBOBOXEDIT | (focus ? ODS_SELECTED | ODS_FOCUS : 0) |
                     (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
        DrawListItem(d->list, d->list.cur, dc, rc, ODA_DRAWENTIRE, state);
    }
    EndPaint(h, &ps);
}

// CB_ messages about items are the list box's, renumbered.
UINT ListMessage(UINT m)
{
    // 0 means that the message is not one for the item list, and ComboProc then handles it itself.
    switch (m) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_RESETCONTENT: return LB_RESETCONTENT;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    default: return 0;
    }
}

LRESULT ComboProc(HWND h, UINT m, WPARAM w, LPARAM lp)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    // Handled before DataOf is asked, because the data is made here. Messages that arrive earlier
    // find no data and get the default treatment.
    if (m == WM_NCCREATE) {
        auto d = std::make_unique<ComboData>();
        ItemList& l = d->list;
        l.ctl = h;
        l.ctlType = ODT_COMBOBOX;
        l.sorted = (r->style & CBS_SORT) != 0;
        l.ownerDraw = (r->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
        l.variable = (r->style & CBS_OWNERDRAWVARIABLE) != 0;
        // An owner-drawn combo without CBS_HASSTRINGS stores only the caller's values and has no
        // text to search or show.
        l.hasStrings = !l.ownerDraw || (r->style & CBS_HASSTRINGS);
        // scroll-bar styles are the list's, not the selection field's
        d->listStyle = r->style & (WS_VSCROLL | WS_HSCROLL);
        r->style &= ~(DWORD)(WS_VSCROLL | WS_HSCROLL);
        r->sb[SB_VERT].shown = r->sb[SB_HORZ].shown = false;
        r->control = std::move(d);
        return DefWindowProc(h, m, w, lp);
    }
    ComboData* d = DataOf(h);
    if (!d) return DefWindowProc(h, m, w, lp);
    if (UINT lm = ListMessage(m)) {
        LRESULT res = CB_ERR;
        int wasSel = d->list.cur;
        ItemMessage(d->list, lm, w, lp, &res);
        // The edit text is cleared only if no selection is left. A deletion that merely renumbers
        // the selected item keeps its text.
        if (lm == LB_RESETCONTENT || (lm == LB_DELETESTRING && wasSel != d->list.cur))
            if (d->edit && d->list.cur < 0) SetWindowText(d->edit, "");
        if (d->popup && d->dropped) InvalidateRect(d->popup, nullptr, TRUE);
        if (lm != LB_GETTEXT && lm != LB_GETTEXTLEN && lm != LB_GETCOUNT && lm != LB_FINDSTRING &&
            lm != LB_FINDSTRINGEXACT && lm != LB_GETITEMDATA)
            InvalidateRect(h, nullptr, TRUE);
        return res;
    }
    // Many messages carry an index in wParam; the cast turns the wide unsigned form of -1 back
    // into -1.
    int i = (int)(INT_PTR)w;
    switch (m) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // Item -1 stands for the selection field. With fixed heights, one measurement of item 0
        // serves all rows; with variable heights only the field is measured here.
        if (d->list.ownerDraw && !d->list.variable) {
            d->fieldItemHeight = d->list.Measure(-1, 0);
            d->list.itemHeight = d->list.Measure(0, 0);
        } else if (d->list.ownerDraw) {
            d->fieldItemHeight = d->list.Measure(-1, 0);
        }
        // The window can disappear while it is being measured. -1 makes the creation fail.
        if (!IsWindow(h)) return -1;
        if ((r->style & 3) == CBS_DROPDOWN || (r->style & 3) == CBS_SIMPLE) {
            DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL |
                       ((r->style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) |
                       ((r->style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
            // The 10 by 10 size is provisional; WM_SIZE puts the field in place.
            d->edit = CreateWindowEx(0, "Edit", "", es, 0, 0, 10, 10, h,
                                     (HMENU)(UINT_PTR)V3D_COMBO_EDIT_ID, nullptr, nullptr);
            if (!d->edit) return -1;
            WNDPROC old =
                (WNDPROC)SetWindowLongPtr(d->edit, GWLP_WNDPROC, (LONG_PTR)&ComboEditProc);
            if (!g_editProc) g_editProc = old;
        }
        d->droppedHeight = cs ? cs->cy : 100;
        // Goes through WM_WINDOWPOSCHANGING, which keeps the height as the dropped height and
        // shrinks the window: a requested 100 leaves a window 22 high with an item height of 16.
        SetWindowPos(h, nullptr, 0, 0, cs ? cs->cx : 100, d->droppedHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lp);
        if (!(wp->flags & SWP_NOSIZE) && (r->style & 3) != CBS_SIMPLE) {
            // the height given is the dropped height; the window is the selection field
            d->droppedHeight = wp->cy;
            wp->cy = FieldHeight(d);
        }
        return 0;
    }
    case WM_SIZE:
        // With a button 16 wide, a combo of 120 by 22 gets an edit field of 100 by 16. The maximum
        // keeps a tiny combo from asking for a negative size.
        if (d->edit)
            MoveWindow(d->edit, 3, 3, std::max(0, (int)LOWORD(lp) - ButtonWidth() - 4),
                       std::max(0, (int)HIWORD(lp) - 6), TRUE);
        return 0;
    case WM_DESTROY:
        // The list window goes first, because it still points to the items that Reset clears.
        if (d->popup) DestroyWindow(d->popup);
        d->popup = nullptr;
        d->dropped = false;
        d->list.Reset();
        return 0;
    case WM_PAINT: Paint(h, d); return 0;
    case WM_SETFONT:
        if (d->edit) SendMessage(d->edit, WM_SETFONT, w, lp);
        r->font = (HFONT)w;
        return 0;
    case WM_GETFONT: return (LRESULT)r->font;
    case WM_SETTEXT:
        if (d->edit) return SendMessage(d->edit, WM_SETTEXT, w, lp);
        {
            // Without an edit field, setting the text means selecting the item that matches it; if
            // there is none, the selection stays and the result is CB_ERR.
            int k = d->list.hasStrings ? d->list.Find(-1, lp, true) : -1;
            if (k < 0) return CB_ERR;
            Select(h, d, k);
            return TRUE;
        }
    case WM_GETTEXT:
        if (d->edit) return SendMessage(d->edit, WM_GETTEXT, w, lp);
        if (!lp || w == 0) return 0;
        return (LRESULT)GbkCopyTruncate(reinterpret_cast<char*>(lp), (size_t)w,
                                        ItemText(d, d->list.cur).c_str());
    case WM_GETTEXTLENGTH:
        if (d->edit) return SendMessage(d->edit, WM_GETTEXTLENGTH, 0, 0);
        return (LRESULT)ItemText(d, d->list.cur).size();
    case WM_SETFOCUS:
        if (d->edit) {
            SetFocus(d->edit); // the edit field reports the focus
            return 0;
        }
        Notify(h, CBN_SETFOCUS);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        // With an edit field, its EN_KILLFOCUS does the reporting; doing it here too would report
        // moves within the combo.
        if (!d->edit) FocusLeft(h, d, (HWND)w);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_COMMAND:
        // The second test matters for a combo without an edit field: a menu command has a null
        // lParam, which would equal the null handle.
        if ((HWND)lp == d->edit && d->edit) {
            switch (HIWORD(w)) {
            case EN_SETFOCUS: Notify(h, CBN_SETFOCUS); break;
            // EN_KILLFOCUS does not say where the focus went, so it is asked for.
            case EN_KILLFOCUS: FocusLeft(h, d, GetFocus()); break;
            case EN_CHANGE:
                Notify(h, CBN_EDITUPDATE);
                if (IsWindow(h)) Notify(h, CBN_EDITCHANGE);
                break;
            default: break;
            }
        }
        return 0;
    // wParam carries the chosen row; a negative one cancels.
    case V3D_CBM_LISTDONE: CloseUp(h, d, i, i < 0); return 0;
    case WM_LBUTTONDOWN: {
        int x = GET_X_LPARAM(lp);
        RECT c{};
        GetClientRect(h, &c);
        bool onButton = x >= c.right - ButtonWidth();
        // The focus moves before the list opens. Doing this later could make the loss of focus
        // close the new list, and the handlers involved may destroy the combo.
        if (!d->edit && GetFocus() != h) SetFocus(h);
        if (d->edit && GetFocus() != d->edit) SetFocus(d->edit);
        if (!IsWindow(h)) return 0;
        // A click on an open combo cancels. When there is an edit field, only the button opens the
        // list.
        if (d->dropped)
            CloseUp(h, d, -1, true);
        else if (!d->edit || onButton)
            Drop(h, d, true);
        return 0;
    }
    // The second click of a quick pair arrives as this message and must act like any other click.
    case WM_LBUTTONDBLCLK: return ComboProc(h, WM_LBUTTONDOWN, w, lp);
    case WM_KEYDOWN: ComboKey(h, d, w); return 0;
    case WM_CHAR: {
        if (d->edit || !d->list.hasStrings || w < 0x20) return 0;
        char key[2] = {(char)w, 0};
        // The search takes the current item as its start, so typing the same letter again can move
        // on to the next match.
        int k = d->list.Find(d->list.cur, (LPARAM)key, false);
        if (k >= 0) SelectByUser(h, d, k);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (d->dropped ? DLGC_WANTALLKEYS : 0);
    case CB_GETCURSEL: return d->list.cur;
    // Selecting -1 clears the selection as asked and still returns CB_ERR, so that result does not
    // always mean failure.
    case CB_SETCURSEL: Select(h, d, i); return d->list.Valid(i) ? i : CB_ERR;
    case CB_SELECTSTRING: {
        int k = d->list.Find(i, lp, false);
        if (k < 0) return CB_ERR;
        Select(h, d, k);
        return k;
    }
    case CB_SHOWDROPDOWN:
        if (w)
            Drop(h, d, false);
        else if (d->dropped)
            CloseUp(h, d, -1, true);
        return TRUE;
    case CB_GETDROPPEDSTATE: return d->dropped;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lp) return CB_ERR;
        RECT wr{};
        GetWindowRect(h, &wr);
        // Worked out from the stored height; a list with few items may be shown shorter than this.
        wr.bottom = wr.top + d->droppedHeight;
        *reinterpret_cast<RECT*>(lp) = wr;
        return TRUE;
    }
    case CB_SETITEMHEIGHT: {
        UINT hgt = (UINT)LOWORD(lp);
        if (hgt == 0 || hgt > 255) return CB_ERR;
        if (i == -1) {
            d->fieldItemHeight = hgt;
            RECT wr{};
            GetWindowRect(h, &wr);
            d->sizing = true;
            // Passes the dropped height, not the window's current height, because
            // WM_WINDOWPOSCHANGING stores what it is given. Passing 22 here would leave the list
            // almost no room.
            SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, d->droppedHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            d->sizing = false;
        } else if (d->list.variable) {
            if (!d->list.Valid(i)) return CB_ERR;
            d->list.items[(size_t)i].height = hgt;
        } else {
            d->list.itemHeight = hgt;
        }
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case CB_GETITEMHEIGHT:
        if (i == -1) return (LRESULT)d->fieldItemHeight;
        if (d->list.variable && !d->list.Valid(i)) return CB_ERR;
        return (LRESULT)d->list.HeightOf(i);
    case CB_SETDROPPEDWIDTH: {
        if (i < 0) return CB_ERR;
        d->droppedWidth = i;
        RECT wr{};
        GetWindowRect(h, &wr);
        // Returns the width in effect: on a combo 120 wide, 200 gives 200 and 50 gives 120.
        return std::max(i, (int)(wr.right - wr.left));
    }
    case CB_GETDROPPEDWIDTH: {
        RECT wr{};
        GetWindowRect(h, &wr);
        return std::max(d->droppedWidth, (int)(wr.right - wr.left));
    }
    case CB_SETEXTENDEDUI: d->extendedUI = w != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return d->extendedUI;
    case CB_LIMITTEXT:
        if (!d->edit) return CB_ERR;
        SendMessage(d->edit, EM_LIMITTEXT, w, 0);
        return TRUE;
    case CB_GETEDITSEL: {
        if (!d->edit) return CB_ERR;
        DWORD a = 0, b = 0;
        SendMessage(d->edit, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
        if (w) *reinterpret_cast<DWORD*>(w) = a;
        if (lp) *reinterpret_cast<DWORD*>(lp) = b;
        // The packed result keeps only 16 bits of each position; the two pointers receive the full
        // values.
        return MAKELRESULT(a, b);
    }
    case CB_SETEDITSEL:
        if (!d->edit) return CB_ERR;
        // The casts to short restore -1 from 0xFFFF, which EM_SETSEL treats specially.
        SendMessage(d->edit, EM_SETSEL, (WPARAM)(short)LOWORD(lp), (LPARAM)(short)HIWORD(lp));
        return TRUE;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        if (d->edit) return SendMessage(d->edit, m, w, lp);
        return 0;
    default: return DefWindowProc(h, m, w, lp);
    }
}

// Gives RegisterClassRec a plain function that makes the wrapper object for this window class.
template <class T>
CWnd* MakeWrapper()
{
    return new T;
}

} // namespace

namespace v3d_internal {
void RegisterComboClass()
{
    WNDCLASS wc{};
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive. The two redraw styles repaint the whole
    // field when its size changes.
    wc.style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ComboProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "ComboBox";
    RegisterClassRec(wc, &MakeWrapper<CComboBox>);
}
} // namespace v3d_internal

// Null while the list is closed, even though the hidden window still exists.
HWND PlatformComboListWindow(HWND hCombo)
{
    ComboData* d = DataOf(hCombo);
    return d && d->dropped ? d->popup : nullptr;
}

HWND PlatformComboEditWindow(HWND hCombo)
{
    ComboData* d = DataOf(hCombo);
    return d ? d->edit : nullptr;
}

// ---- Class library -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const
{
    return (int)SendMessage(CB_GETCOUNT);
}
int CComboBox::GetCurSel() const
{
    return (int)SendMessage(CB_GETCURSEL);
}
int CComboBox::SetCurSel(int nSelect)
{
    return (int)SendMessage(CB_SETCURSEL, (WPARAM)nSelect);
}
// Start in the low word, end in the high word; a combo without an edit field returns CB_ERR with
// all bits set.
DWORD CComboBox::GetEditSel() const
{
    return (DWORD)SendMessage(CB_GETEDITSEL);
}
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar));
}
BOOL CComboBox::LimitText(int nMaxChars)
{
    return (BOOL)SendMessage(CB_LIMITTEXT, (WPARAM)nMaxChars);
}
DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    return (DWORD_PTR)SendMessage(CB_GETITEMDATA, (WPARAM)nIndex);
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return (int)SendMessage(CB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData);
}
void* CComboBox::GetItemDataPtr(int nIndex) const
{
    return reinterpret_cast<void*>(GetItemData(nIndex));
}
int CComboBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, (DWORD_PTR)pData);
}
// The buffer must have room for GetLBTextLen characters and the terminator.
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    return (int)SendMessage(CB_GETLBTEXT, (WPARAM)nIndex, (LPARAM)lpszText);
}
void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    int n = GetLBTextLen(nIndex);
    if (n < 0) {
        rString.Empty();
        return;
    }
    // At least the size of a pointer, because a combo without strings answers with the item's
    // value in place of text. On a 64-bit build a text of 3 bytes gets 9.
    std::vector<char> buf((size_t)std::max(n, (int)sizeof(ULONG_PTR)) + 1);
    GetLBText(nIndex, buf.data());
    rString = buf.data();
}
int CComboBox::GetLBTextLen(int nIndex) const
{
    return (int)SendMessage(CB_GETLBTEXTLEN, (WPARAM)nIndex);
}
// Index -1 sets the selection field. Heights outside 1 to 255 are refused with CB_ERR.
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return (int)SendMessage(CB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELPARAM(cyItemHeight, 0));
}
int CComboBox::GetItemHeight(int nIndex) const
{
    return (int)SendMessage(CB_GETITEMHEIGHT, (WPARAM)nIndex);
}
int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    return (int)SendMessage(CB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString);
}
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return (int)SendMessage(CB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind);
}
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    return (int)SendMessage(CB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString);
}
// FALSE closes an open list as a cancel, not as a choice.
void CComboBox::ShowDropDown(BOOL bShowIt)
{
    SendMessage(CB_SHOWDROPDOWN, (WPARAM)bShowIt);
}
BOOL CComboBox::GetDroppedState() const
{
    return (BOOL)SendMessage(CB_GETDROPPEDSTATE);
}
void CComboBox::GetDroppedControlRect(LPRECT lprect) const
{
    SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect);
}
int CComboBox::SetDroppedWidth(UINT nWidth)
{
    return (int)SendMessage(CB_SETDROPPEDWIDTH, (WPARAM)nWidth);
}
int CComboBox::GetDroppedWidth() const
{
    return (int)SendMessage(CB_GETDROPPEDWIDTH);
}
int CComboBox::SetExtendedUI(BOOL bExtended)
{
    return (int)SendMessage(CB_SETEXTENDEDUI, (WPARAM)bExtended);
}
BOOL CComboBox::GetExtendedUI() const
{
    return (BOOL)SendMessage(CB_GETEXTENDEDUI);
}
int CComboBox::GetTopIndex() const
{
    return (int)SendMessage(CB_GETTOPINDEX);
}
int CComboBox::SetTopIndex(int nIndex)
{
    return (int)SendMessage(CB_SETTOPINDEX, (WPARAM)nIndex);
}
int CComboBox::AddString(LPCTSTR lpszString)
{
    return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)lpszString);
}
int CComboBox::DeleteString(UINT nIndex)
{
    return (int)SendMessage(CB_DELETESTRING, (WPARAM)nIndex);
}
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    return (int)SendMessage(CB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszString);
}
void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}
void CComboBox::Clear()
{
    SendMessage(WM_CLEAR);
}
void CComboBox::Copy()
{
    SendMessage(WM_COPY);
}
void CComboBox::Cut()
{
    SendMessage(WM_CUT);
}
void CComboBox::Paste()
{
    SendMessage(WM_PASTE);
}
// Owner-draw messages that the parent sends back are offered to this object's own drawing first;
// the rest take the usual path.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (v3d_internal::ReflectOwnerDraw(this, message, lParam, pResult)) return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
