// List boxes ("ListBox"), the pop-up list of combo boxes ("ComboLBox") and the items both keep.
#include <algorithm>
#include <cstring>

#include "platform/wnd/AfxLists.h"
#include "platform/wnd/ListInternal.h"

using namespace v3d_internal;

// ---- Items ---------------------------------------------------------------------------------

namespace v3d_internal {

// Keeps the items of list boxes and combo boxes and runs the one window procedure behind both a
// list box and a combo's pop-up list. A message enters at ListProc, which first offers it to
// ItemMessage for work on the ItemList and then handles selection, mouse, keys and painting. A
// list box holds its own items, while a pop-up list reaches the combo's items through a pointer,
// so both windows see the same state. Measuring, drawing and deleting send synchronous messages to
// the control's parent, whose code can therefore run in the middle of an operation. CListBox only
// wraps these messages.
ListItem ItemList::Make(LPARAM lParam) const
{
    ListItem it;
    // A null text is replaced because building a std::string from a null pointer is undefined. The
    // text is copied, so the caller may reuse its buffer afterwards.
    if (hasStrings)
        it.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    else
        it.data = (ULONG_PTR)lParam;
    return it;
}

// Negative when a sorts before b, zero for a tie, positive when it sorts after. Lists with strings
// compare the UpperName forms; otherwise the parent decides through WM_COMPAREITEM and its answer
// is used as it comes.
int ItemList::Compare(const ListItem& a, int ia, const ListItem& b) const
{
    if (hasStrings) return UpperName(a.text.c_str()).compare(UpperName(b.text.c_str()));
    COMPAREITEMSTRUCT cis{};
    cis.CtlType = ctlType;
    cis.CtlID = (UINT)GetDlgCtrlID(ctl);
    cis.hwndItem = ctl;
    cis.itemID1 = (UINT)ia;
    cis.itemData1 = a.data;
    // The item being added has no index yet, so it is announced as 0xFFFFFFFF.
    cis.itemID2 = (UINT)-1;
    cis.itemData2 = b.data;
    cis.dwLocaleId = 0x0804;
    return (int)SendMessage(GetParent(ctl), WM_COMPAREITEM, cis.CtlID, (LPARAM)&cis);
}

// The parent writes its answer into the struct while SendMessage runs. The height is filled in
// beforehand with the list's shared one, so a parent that leaves the struct alone keeps that
// height.
UINT ItemList::Measure(int i, ULONG_PTR data)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ctlType;
    mis.CtlID = (UINT)GetDlgCtrlID(ctl);
    mis.itemID = (UINT)i;
    mis.itemHeight = itemHeight;
    mis.itemData = data;
    RECT rc{};
    GetClientRect(ctl, &rc);
    mis.itemWidth = (UINT)(rc.right - rc.left);
    SendMessage(GetParent(ctl), WM_MEASUREITEM, mis.CtlID, (LPARAM)&mis);
    return mis.itemHeight;
}

// Finds the place with a linear scan from the front, so a sorted list without strings sends the
// parent one WM_COMPAREITEM for each item passed. The item built here serves only for comparing;
// Insert builds the stored one again from lParam.
int ItemList::Add(LPARAM lParam)
{
    ListItem it = Make(lParam);
    int at = Count();
    if (sorted) {
        // Ties are passed over, so an equal item lands behind those already there: adding "b" to
        // a, b, c stops at c and gives index 2.
        at = 0;
        // the first item that sorts after the new one
        while (at < Count() && Compare(items[(size_t)at], at, it) <= 0) ++at;
    }
    return Insert(at, lParam);
}

// Ignores the sort order, so a caller that inserts into a sorted list is responsible for the
// place.
int ItemList::Insert(int index, LPARAM lParam)
{
    if (index == -1) index = Count();
    if (index < 0 || index > Count()) return LB_ERR;
    ListItem it = Make(lParam);
    // Runs before the item is stored: a parent that queries the list while it handles
    // WM_MEASUREITEM still sees the old contents, and itemID is the index the item is about to
    // get.
    if (ownerDraw && variable) it.height = Measure(index, it.data);
    items.insert(items.begin() + index, it);
    // Keeps cur on the same item: with cur 2, inserting at 0, 1 or 2 makes it 3, and inserting at
    // 3 leaves it. A cur of -1 stays, since index is at least 0 here.
    if (cur >= index) ++cur;
    return index;
}

// The index must be valid; both callers check it. The item is still in the list during the
// message, so the parent can release whatever the item data refers to.
void ItemList::SendDelete(int index)
{
    const ListItem& it = items[(size_t)index];
    // Without owner draw only items that carry data are reported, so a plain text list sends
    // nothing.
    if (!ownerDraw && it.data == 0) return;
    DELETEITEMSTRUCT dis{};
    dis.CtlType = ctlType;
    dis.CtlID = (UINT)GetDlgCtrlID(ctl);
    dis.itemID = (UINT)index;
    dis.hwndItem = ctl;
    dis.itemData = it.data;
    SendMessage(GetParent(ctl), WM_DELETEITEM, dis.CtlID, (LPARAM)&dis);
}

int ItemList::Delete(int index)
{
    if (!Valid(index)) return LB_ERR;
    SendDelete(index);
    if (!Valid(index)) return LB_ERR; // the owner changed the list
    items.erase(items.begin() + index);
    // cur follows its item: deleting the current item clears it, and deleting an earlier one
    // lowers it, so cur 3 becomes 2 after item 1 goes.
    if (cur == index)
        cur = -1;
    else if (cur > index)
        --cur;
    // Keeps top inside the list: with 5 items and top 4, a delete leaves 4 items and top 3. An
    // emptied list gives 0.
    if (top >= Count()) top = std::max(0, Count() - 1);
    return Count();
}

void ItemList::Reset()
{
    // Goes from the last item to the first and clears them together afterwards. Count() is read
    // again before each message because the parent may have shortened the list while handling the
    // previous one.
    for (int i = Count() - 1; i >= 0; --i)
        if (i < Count()) SendDelete(i);
    items.clear();
    cur = -1;
    top = 0;
}

int ItemList::Find(int after, LPARAM lParam, bool exact) const
{
    int n = Count();
    if (n == 0) return LB_ERR;
    // An index outside the list starts the search at the first item, as -1 does.
    int start = (after < -1 || after >= n) ? -1 : after;
    std::string key = hasStrings && lParam ? UpperName(reinterpret_cast<const char*>(lParam)) : "";
    for (int k = 1; k <= n; ++k) {
        // Wraps round and tries the starting item last: with 4 items and after 2 the order is 3,
        // 0, 1, 2, so the search can return the item it began from.
        int i = (start + k) % n;
        const ListItem& it = items[(size_t)i];
        // Without strings exact has no effect; the data word has to be equal.
        if (!hasStrings) {
            if (it.data == (ULONG_PTR)lParam) return i;
            continue;
        }
        std::string t = UpperName(it.text.c_str());
        // The prefix test compares only key.size() characters, and a text shorter than the key
        // cannot match.
        if (exact ? t == key : t.compare(0, key.size(), key) == 0) return i;
    }
    return LB_ERR;
}

// No buffer size is passed, so the caller must provide room for GetTextLen plus one byte, or for a
// ULONG_PTR when the list has no strings.
LRESULT ItemList::GetText(int index, char* buf) const
{
    if (!Valid(index) || !buf) return LB_ERR;
    const ListItem& it = items[(size_t)index];
    if (!hasStrings) {
        std::memcpy(buf, &it.data, sizeof it.data);
        return (LRESULT)sizeof it.data;
    }
    // The extra byte is the terminating zero, which the returned length leaves out.
    std::memcpy(buf, it.text.c_str(), it.text.size() + 1);
    return (LRESULT)it.text.size();
}

LRESULT ItemList::GetTextLen(int index) const
{
    if (!Valid(index)) return LB_ERR;
    return hasStrings ? (LRESULT)items[(size_t)index].text.size() : (LRESULT)sizeof(ULONG_PTR);
}

// Only variable owner-drawn lists keep a height per item. An invalid index gets the shared height,
// so layout code may ask without checking.
UINT ItemList::HeightOf(int index) const
{
    if (ownerDraw && variable && Valid(index)) return items[(size_t)index].height;
    return itemHeight;
}

// An invalid index still sends the message, with data 0; -1 arrives as itemID 0xFFFFFFFF, so the
// parent must test for that before it looks up an item.
void DrawListItem(const ItemList& list, int i, HDC hDC, const RECT& rc, UINT action, UINT state)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = list.ctlType;
    dis.CtlID = (UINT)GetDlgCtrlID(list.ctl);
    dis.itemID = (UINT)i;
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = list.ctl;
    dis.hDC = hDC;
    dis.rcItem = rc;
    dis.itemData = list.Valid(i) ? list.items[(size_t)i].data : 0;
    SendMessage(GetParent(list.ctl), WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
}

// Messages about items, common to list boxes and (translated) combo boxes.
bool ItemMessage(ItemList& l, UINT m, WPARAM w, LPARAM lp, LRESULT* res)
{
    // Cutting wParam to a signed int turns an index passed as (WPARAM)-1 back into -1.
    int i = (int)(INT_PTR)w;
    switch (m) {
    case LB_ADDSTRING: *res = l.Add(lp); return true;
    case LB_INSERTSTRING: *res = l.Insert(i, lp); return true;
    case LB_DELETESTRING: *res = l.Delete(i); return true;
    case LB_RESETCONTENT:
        l.Reset();
        *res = 0;
        return true;
    case LB_GETCOUNT: *res = l.Count(); return true;
    case LB_GETTEXT: *res = l.GetText(i, reinterpret_cast<char*>(lp)); return true;
    case LB_GETTEXTLEN: *res = l.GetTextLen(i); return true;
    case LB_GETITEMDATA: *res = l.Valid(i) ? (LRESULT)l.items[(size_t)i].data : LB_ERR; return true;
    case LB_SETITEMDATA:
        if (!l.Valid(i)) {
            *res = LB_ERR;
            return true;
        }
        l.items[(size_t)i].data = (ULONG_PTR)lp;
        *res = TRUE;
        return true;
    case LB_FINDSTRING: *res = l.Find(i, lp, false); return true;
    case LB_FINDSTRINGEXACT: *res = l.Find(i, lp, true); return true;
    case LB_GETTOPINDEX: *res = l.top; return true;
    case LB_SETTOPINDEX:
        if (i < 0 || (i >= l.Count() && l.Count() > 0)) {
            *res = LB_ERR;
            return true;
        }
        l.top = i;
        *res = 0;
        return true;
    default: return false;
    }
}

} // namespace v3d_internal

namespace {

// ---- The list window shared by list boxes and the combo's pop-up list ---------------------

struct ListBoxData : ControlData {
    ItemList own;       // a list box's items
    ComboListLink link; // a combo's pop-up list: the combo's items
    bool combo = false;
    int anchor = -1;
    bool focus = false;
    // Lets the code below serve both kinds of window. A pop-up list needs link.list set first,
    // which ListProc checks before it calls this.
    ItemList& L() { return combo ? *link.list : own; }
};

// Null for a dead handle, for a window whose control data is of another type and before
// WM_NCCREATE has stored the data.
ListBoxData* DataOf(HWND h)
{
    WndRec* r = Rec(h);
    return r ? dynamic_cast<ListBoxData*>(r->control.get()) : nullptr;
}

// Decides where the selection lives: in each item's selected flag when true, in cur alone when
// false. With several selections cur is just the caret.
bool Multi(const WndRec* r)
{
    return (r->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// Silent without LBS_NOTIFY. The record is looked up from the handle on each call, so a window
// that is already gone sends nothing.
void NotifyParent(HWND h, int code)
{
    WndRec* r = Rec(h);
    if (!r || !(r->style & LBS_NOTIFY)) return;
    SendMessage(r->parent, WM_COMMAND, MAKEWPARAM((WORD)r->id, (WORD)code), (LPARAM)h);
}

// The y of an item relative to the client area, negative above the top item. With top 2 and
// heights of 16, item 4 is at 32 and item 0 at -32.
int ItemTop(const ItemList& l, int i)
{
    int y = 0;
    if (i >= l.top)
        for (int k = l.top; k < i; ++k) y += (int)l.HeightOf(k);
    else
        for (int k = i; k < l.top; ++k) y -= (int)l.HeightOf(k);
    return y;
}

RECT ItemRect(HWND h, const ItemList& l, int i)
{
    RECT c{};
    GetClientRect(h, &c);
    int y = ItemTop(l, i);
    return RECT{0, y, c.right, y + (int)l.HeightOf(i)};
}

// Sums heights downwards from the top item, since they may differ. With heights of 16 and top 0, y
// 35 falls into item 2 (32 to 47). Space below the last item gives -1.
int ItemAt(HWND h, const ItemList& l, POINT p)
{
    RECT c{};
    GetClientRect(h, &c);
    // A window that holds the mouse capture receives points outside itself. Without this test a
    // negative y would count as a hit on the top item.
    if (p.x < 0 || p.x >= c.right || p.y < 0 || p.y >= c.bottom) return -1;
    int y = 0;
    for (int i = l.top; i < l.Count(); ++i) {
        int hgt = (int)l.HeightOf(i);
        if (p.y < y + hgt) return i;
        y += hgt;
    }
    return -1;
}

// Counts items that fit completely: a client height of 100 holds 6 items of 16. The minimum of 1
// also covers an item taller than the window.
int VisibleCount(HWND h, const ItemList& l)
{
    RECT c{};
    GetClientRect(h, &c);
    int n = 0, y = 0;
    for (int i = l.top; i < l.Count() && y + (int)l.HeightOf(i) <= c.bottom; ++i, ++n)
        y += (int)l.HeightOf(i);
    return std::max(1, n);
}

// Going up jumps straight to the item. Going down moves top one step at a time, because the number
// that fits depends on the heights from the new top on: with 6 fitting, top 0 and target 8, top
// ends at 3. The loop stops at the item itself, so an oversized item cannot keep it running.
void EnsureVisible(HWND h, ItemList& l, int i)
{
    if (!l.Valid(i)) return;
    if (i < l.top) l.top = i;
    while (i >= l.top + VisibleCount(h, l) && l.top < i) ++l.top;
}

// Selects one item (single selection), -1 for none.
void SetCur(HWND h, ListBoxData* d, int i)
{
    ItemList& l = d->L();
    // An index out of range clears the selection just as -1 does.
    l.cur = l.Valid(i) ? i : -1;
    // LB_SELECTSTRING comes here for multiple selection too, where the flags carry the selection,
    // so they are reduced to this one item.
    if (Rec(h) && Multi(Rec(h))) {
        for (auto& it : l.items) it.selected = false;
        if (l.cur >= 0) l.items[(size_t)l.cur].selected = true;
    }
    EnsureVisible(h, l, l.cur);
    InvalidateRect(h, nullptr, TRUE);
}

// Draws items only for owner-drawn lists, through WM_DRAWITEM. BeginPaint and EndPaint run for the
// others as well, since a window left invalid would keep getting WM_PAINT.
void Paint(HWND h, ListBoxData* d)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    ItemList& l = d->L();
    WndRec* r = Rec(h);
    if (l.ownerDraw && r) {
        RECT c{};
        GetClientRect(h, &c);
        for (int i = l.top; i < l.Count(); ++i) {
            RECT rc = ItemRect(h, l, i);
            if (rc.top >= c.bottom) break;
            // A pop-up list marks the hot item instead of cur, so the highlight can move with the
            // mouse while the combo's selection stays as it was.
            int mark = d->combo ? d->link.hot : l.cur;
            bool sel = Multi(r) ? l.items[(size_t)i].selected : i == mark;
            UINT state = (sel ? ODS_SELECTED : 0) | (d->focus && i == l.cur ? ODS_FOCUS : 0);
            if (!IsWindowEnabled(h)) state |= ODS_DISABLED;
            DrawListItem(l, i, dc, rc, ODA_DRAWENTIRE, state);
        }
    }
    EndPaint(h, &ps);
}

// Applies a mouse press to item i by the list's selection style. With single selection, pressing
// the current item again changes nothing and sends no LBN_SELCHANGE.
void ClickAt(HWND h, ListBoxData* d, int i, WPARAM keys)
{
    WndRec* r = Rec(h);
    ItemList& l = d->L();
    if (!r || !l.Valid(i)) return;
    bool changed = false;
    if (r->style & LBS_MULTIPLESEL) {
        l.items[(size_t)i].selected = !l.items[(size_t)i].selected;
        changed = true;
    } else if (r->style & LBS_EXTENDEDSEL) {
        // Control toggles one item and moves the anchor to it. Shift leaves the anchor alone, so a
        // further Shift click spans a new range from the same start.
        if (keys & MK_CONTROL) {
            l.items[(size_t)i].selected = !l.items[(size_t)i].selected;
            d->anchor = i;
        } else if ((keys & MK_SHIFT) && d->anchor >= 0) {
            // The range works in both directions: anchor 5 and a click on 2 select 2 to 5 and
            // clear the rest.
            int a = std::min(d->anchor, i), b = std::max(d->anchor, i);
            for (int k = 0; k < l.Count(); ++k) l.items[(size_t)k].selected = k >= a && k <= b;
        } else {
            for (auto& it : l.items) it.selected = false;
            l.items[(size_t)i].selected = true;
            d->anchor = i;
        }
        changed = true;
    } else {
        changed = l.cur != i;
    }
    l.cur = i;
    EnsureVisible(h, l, i);
    InvalidateRect(h, nullptr, TRUE);
    // Comes last, so a parent that reads the selection in its handler sees the new one, and
    // nothing here touches the list after the parent's code has run.
    if (changed) NotifyParent(h, LBN_SELCHANGE);
}

// Returns the index a key leads to, or -2 for a key that does not move. On an empty list the
// results mean nothing (VK_END gives -1), so the caller checks the count before using one.
int KeyTarget(HWND h, const ItemList& l, WPARAM vk)
{
    int n = l.Count(), page = VisibleCount(h, l), c = l.cur;
    switch (vk) {
    case VK_UP: return c < 0 ? 0 : std::max(0, c - 1);
    case VK_DOWN: return c < 0 ? 0 : std::min(n - 1, c + 1);
    case VK_HOME: return 0;
    case VK_END: return n - 1;
    // Paging moves by one less than a page, which keeps one item in view: with 6 per page, page
    // down goes from 2 to 7 and page up from 7 back to 2.
    case VK_PRIOR: return c < 0 ? 0 : std::max(0, c - page + 1);
    case VK_NEXT: return c < 0 ? 0 : std::min(n - 1, c + page - 1);
    default: return -2;
    }
}

// Gives up the capture before the combo hears of the choice, so its handler runs with the mouse
// free. The callers do not touch d afterwards, which leaves the combo free to destroy the list in
// that handler.
void CloseComboList(HWND h, ListBoxData* d, int chosen)
{
    HWND combo = d->link.combo;
    if (GetCapture() == h) ReleaseCapture();
    if (combo) SendMessage(combo, V3D_CBM_LISTDONE, (WPARAM)(INT_PTR)chosen, 0);
}

LRESULT ListProc(HWND h, UINT m, WPARAM w, LPARAM lp)
{
    WndRec* r = Rec(h);
    if (!r) return 0;
    if (m == WM_NCCREATE) {
        auto d = std::make_unique<ListBoxData>();
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // The style at creation fixes the kind of list for the life of the window.
        d->combo = (r->style & LBS_COMBOBOX) != 0;
        // The link is copied, so the creator's struct need not outlive the CreateWindowEx call.
        if (d->combo && cs && cs->lpCreateParams)
            d->link = *static_cast<ComboListLink*>(cs->lpCreateParams);
        if (!d->combo) {
            ItemList& l = d->own;
            l.ctl = h;
            l.sorted = (r->style & LBS_SORT) != 0;
            l.ownerDraw = (r->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
            l.variable = (r->style & LBS_OWNERDRAWVARIABLE) != 0;
            // Without owner draw a list holds strings whatever LBS_HASSTRINGS says; the style
            // matters only for owner-drawn lists.
            l.hasStrings = !l.ownerDraw || (r->style & LBS_HASSTRINGS);
        }
        r->control = std::move(d);
        return TRUE;
    }
    ListBoxData* d = DataOf(h);
    // L() would follow a null pointer for a pop-up list without items, so such a window gets
    // default handling.
    if (!d || (d->combo && !d->link.list)) return DefWindowProc(h, m, w, lp);
    ItemList& l = d->L();
    LRESULT res = 0;
    if (ItemMessage(l, m, w, lp, &res)) {
        // Only the messages that can change what is shown cause a repaint.
        if (m == LB_ADDSTRING || m == LB_INSERTSTRING || m == LB_DELETESTRING ||
            m == LB_RESETCONTENT || m == LB_SETTOPINDEX)
            InvalidateRect(h, nullptr, TRUE);
        return res;
    }
    int i = (int)(INT_PTR)w;
    switch (m) {
    case WM_CREATE:
        // Fixed owner draw asks the parent once for the height shared by the items; variable lists
        // ask in Insert for each item.
        if (!d->combo && l.ownerDraw && !l.variable) l.itemHeight = l.Measure(0, 0);
        return 0;
    case WM_DESTROY:
        // Gives the parent its WM_DELETEITEM messages for the remaining items. A pop-up list
        // leaves them alone, since they belong to the combo.
        if (!d->combo) l.Reset();
        return 0;
    case WM_PAINT: Paint(h, d); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE: return d->combo ? MA_NOACTIVATE : DefWindowProc(h, m, w, lp);
    case LB_GETCURSEL:
        if (Multi(r)) return l.cur;
        return l.cur;
    case LB_SETCURSEL:
        if (Multi(r)) return LB_ERR;
        SetCur(h, d, i);
        // Clearing the selection with -1 also returns LB_ERR, so that result does not prove that
        // nothing happened.
        return l.Valid(i) ? i : LB_ERR;
    case LB_GETSEL:
        if (!l.Valid(i)) return LB_ERR;
        return Multi(r) ? l.items[(size_t)i].selected : i == l.cur;
    // Here wParam is the new flag and lParam the index. Index -1 changes the whole list and leaves
    // the caret where it is.
    case LB_SETSEL: {
        if (!Multi(r)) return LB_ERR;
        int k = (int)lp;
        if (k == -1) {
            for (auto& it : l.items) it.selected = w != 0;
        } else {
            if (!l.Valid(k)) return LB_ERR;
            l.items[(size_t)k].selected = w != 0;
            l.cur = k;
        }
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case LB_GETSELCOUNT: {
        if (!Multi(r)) return LB_ERR;
        return std::count_if(l.items.begin(), l.items.end(),
                             [](const ListItem& it) { return it.selected; });
    }
    // i is the capacity of out here, not an item index. Indexes come in ascending order: with 1, 4
    // and 6 selected and room for two, out gets 1 and 4 and the result is 2.
    case LB_GETSELITEMS: {
        if (!Multi(r)) return LB_ERR;
        int* out = reinterpret_cast<int*>(lp);
        int n = 0;
        for (int k = 0; k < l.Count() && n < i; ++k)
            if (l.items[(size_t)k].selected) out[n++] = k;
        return n;
    }
    case LB_SELECTSTRING: {
        int k = l.Find(i, lp, false);
        if (k < 0) return LB_ERR;
        // Selection changes made by messages send no LBN_SELCHANGE; mouse and key input does.
        SetCur(h, d, k);
        return k;
    }
    case LB_GETCARETINDEX: return l.cur < 0 ? 0 : l.cur;
    case LB_SETCARETINDEX:
        if (!l.Valid(i)) return LB_ERR;
        l.cur = i;
        return 0;
    case LB_GETITEMHEIGHT: return (LRESULT)l.HeightOf(i);
    case LB_SETITEMHEIGHT: {
        UINT hgt = (UINT)LOWORD(lp);
        if (hgt == 0 || hgt > 255) return LB_ERR;
        // Only variable owner draw uses the index and changes one item; otherwise the height
        // applies to the whole list. Heights from 1 to 255 are accepted.
        if (l.ownerDraw && l.variable) {
            if (!l.Valid(i)) return LB_ERR;
            l.items[(size_t)i].height = hgt;
        } else {
            l.itemHeight = hgt;
        }
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case LB_GETITEMRECT: {
        if (!l.Valid(i) || !lp) return LB_ERR;
        *reinterpret_cast<RECT*>(lp) = ItemRect(h, l, i);
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int k = ItemAt(h, l, p);
        // The high word is 1 when no item is hit, and the low word then names the last item: 4 in
        // a list of 5.
        return k < 0 ? MAKELRESULT(std::max(0, l.Count() - 1), 1) : MAKELRESULT(k, 0);
    }
    case WM_SETFOCUS:
        d->focus = true;
        NotifyParent(h, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        d->focus = false;
        NotifyParent(h, LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int k = ItemAt(h, l, p);
        if (d->combo) {
            // A press in this window means that the next release belongs to it and no longer to
            // the click that dropped the list. The choice itself is made on the release.
            d->link.ignoreFirstUp = false;
            if (k < 0) {
                CloseComboList(h, d, -1); // a click outside the list cancels it
                return 0;
            }
            d->link.hot = k;
            InvalidateRect(h, nullptr, TRUE);
            return 0;
        }
        // Taking the focus first lets LBN_SETFOCUS reach the parent before LBN_SELCHANGE.
        if (GetFocus() != h) SetFocus(h);
        if (k >= 0) ClickAt(h, d, k, w);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (d->combo) {
            int k = ItemAt(h, l, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            if (k >= 0 && k != d->link.hot) {
                d->link.hot = k; // the highlight follows the mouse
                InvalidateRect(h, nullptr, TRUE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (d->combo) {
            int k = ItemAt(h, l, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            if (k < 0 && d->link.ignoreFirstUp) {
                d->link.ignoreFirstUp = false; // the release of the click that dropped it
                return 0;
            }
            // A release over no item leaves the list open.
            if (k >= 0) CloseComboList(h, d, k);
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        // CS_DBLCLKS turns a quick second press into this message; a pop-up list treats it as an
        // ordinary press.
        if (d->combo) return ListProc(h, WM_LBUTTONDOWN, w, lp);
        int k = ItemAt(h, l, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        if (k >= 0) {
            ClickAt(h, d, k, w);
            NotifyParent(h, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        int k = KeyTarget(h, l, w);
        if (k == -2 || l.Count() == 0) return 0;
        // With several selections the keys move only the caret, so the selected flags stay and the
        // parent is not notified.
        if (Multi(r)) {
            l.cur = k;
            EnsureVisible(h, l, k);
            InvalidateRect(h, nullptr, TRUE);
            return 0;
        }
        if (k != l.cur) {
            SetCur(h, d, k);
            NotifyParent(h, LBN_SELCHANGE);
        }
        return 0;
    }
    case WM_CHAR: {
        // Control characters such as Enter and Tab are below 0x20 and start no search.
        if (!l.hasStrings || w < 0x20 || Multi(r)) return 0;
        char key[2] = {(char)w, 0};
        // The search begins after the current item and wraps, so typing one letter repeatedly
        // steps through the items that start with it.
        int k = l.Find(l.cur, (LPARAM)key, false);
        if (k >= 0 && k != l.cur) {
            SetCur(h, d, k);
            NotifyParent(h, LBN_SELCHANGE);
        }
        return 0;
    }
    default: return DefWindowProc(h, m, w, lp);
    }
}

// Turns a wrapper type into a plain function whose address can be registered together with a
// window class.
template <class T>
CWnd* MakeWrapper()
{
    return new T;
}

} // namespace

namespace v3d_internal {

// Both classes share ListProc, which tells them apart by LBS_COMBOBOX and not by class name. The
// second registration reuses wc, so the procedure and cursor carry over.
void RegisterListClasses()
{
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = ListProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "ListBox";
    RegisterClassRec(wc, &MakeWrapper<CListBox>);
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpszClassName = "ComboLBox";
    RegisterClassRec(wc, &MakeWrapper<CWnd>);
}

// The list starts hidden and 10 by 10 in size, so the caller has to place, size and show it.
HWND CreateComboList(HWND combo, ItemList* list)
{
    ComboListLink link{combo, list, false};
    return CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "ComboLBox", "",
                          WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_COMBOBOX | LBS_NOTIFY, 0, 0, 10,
                          10, combo, (HMENU) nullptr, nullptr, &link);
}

// Points into the window's control data, so it must not be used once the window is destroyed. Null
// for an ordinary list box.
ComboListLink* ComboListOf(HWND hList)
{
    ListBoxData* d = DataOf(hList);
    return d && d->combo ? &d->link : nullptr;
}

} // namespace v3d_internal

// ---- Class library -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListBox::GetCount() const
{
    return (int)SendMessage(LB_GETCOUNT);
}
int CListBox::GetCurSel() const
{
    return (int)SendMessage(LB_GETCURSEL);
}
int CListBox::SetCurSel(int nSelect)
{
    return (int)SendMessage(LB_SETCURSEL, (WPARAM)nSelect);
}
int CListBox::GetSel(int nIndex) const
{
    return (int)SendMessage(LB_GETSEL, (WPARAM)nIndex);
}
int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    return (int)SendMessage(LB_SETSEL, (WPARAM)bSelect, (LPARAM)nIndex);
}
int CListBox::GetSelCount() const
{
    return (int)SendMessage(LB_GETSELCOUNT);
}
// rgIndex must have room for nMaxItems entries.
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const
{
    return (int)SendMessage(LB_GETSELITEMS, (WPARAM)nMaxItems, (LPARAM)rgIndex);
}
int CListBox::GetTopIndex() const
{
    return (int)SendMessage(LB_GETTOPINDEX);
}
int CListBox::SetTopIndex(int nIndex)
{
    return (int)SendMessage(LB_SETTOPINDEX, (WPARAM)nIndex);
}
DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    return (DWORD_PTR)SendMessage(LB_GETITEMDATA, (WPARAM)nIndex);
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return (int)SendMessage(LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData);
}
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return (int)SendMessage(LB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
}
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    return (int)SendMessage(LB_GETTEXT, (WPARAM)nIndex, (LPARAM)lpszBuffer);
}
void CListBox::GetText(int nIndex, CString& rString) const
{
    int n = GetTextLen(nIndex);
    if (n < 0) {
        rString.Empty();
        return;
    }
    // A list without strings writes a whole ULONG_PTR, so the buffer holds the larger of that and
    // the text. The vector starts zeroed and has one byte more, which ends the string in either
    // case.
    std::vector<char> buf((size_t)std::max(n, (int)sizeof(ULONG_PTR)) + 1);
    GetText(nIndex, buf.data());
    rString = buf.data();
}
int CListBox::GetTextLen(int nIndex) const
{
    return (int)SendMessage(LB_GETTEXTLEN, (WPARAM)nIndex);
}
int CListBox::GetItemHeight(int nIndex) const
{
    return (int)SendMessage(LB_GETITEMHEIGHT, (WPARAM)nIndex);
}
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return (int)SendMessage(LB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELPARAM(cyItemHeight, 0));
}
int CListBox::GetCaretIndex() const
{
    return (int)SendMessage(LB_GETCARETINDEX);
}
int CListBox::SetCaretIndex(int nIndex, BOOL)
{
    return (int)SendMessage(LB_SETCARETINDEX, (WPARAM)nIndex);
}
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    DWORD r = (DWORD)SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    bOutside = HIWORD(r);
    return LOWORD(r);
}
// In a list without strings the pointer value itself is stored as item data and what it points to
// is not read.
int CListBox::AddString(LPCTSTR lpszItem)
{
    return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)lpszItem);
}
int CListBox::DeleteString(UINT nIndex)
{
    return (int)SendMessage(LB_DELETESTRING, (WPARAM)nIndex);
}
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    return (int)SendMessage(LB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszItem);
}
void CListBox::ResetContent()
{
    SendMessage(LB_RESETCONTENT);
}
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    return (int)SendMessage(LB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem);
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return (int)SendMessage(LB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind);
}
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    return (int)SendMessage(LB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem);
}
// ReflectOwnerDraw gets the first chance at a message; the base class sees only what it does not
// take.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (v3d_internal::ReflectOwnerDraw(this, message, lParam, pResult)) return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
