// Menus, menu templates, window menus and headless popup tracking.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/wnd/AfxMenu.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/WndInternal.h"

using namespace v3d_internal;

namespace {

// Keeps menus as records in memory, implements the Win32 menu calls and CMenu on them, and lets a
// hook choose the item when a popup is tracked. All state sits in one Menus object reached through
// M(). Most calls turn a handle into a record with Rec and an item with Find, then change it in
// place; template loading fills the same records. TrackPopupMenu shows a window, asks the hook,
// sends the owner the menu messages and returns or posts the command. The owner's code runs inside
// those messages and may change or destroy menus and windows.
struct Item {
    UINT type = MFT_STRING; // MFT_ flags
    UINT state = 0;         // MFS_ flags
    UINT id = 0;
    // When set, searches by command match the item by this handle cut to 32 bits instead of by id.
    HMENU sub = nullptr;
    std::string text;
    // Handed back to the owner in WM_MEASUREITEM and WM_DRAWITEM.
    ULONG_PTR data = 0;
    HBITMAP bmpItem = nullptr;
    HBITMAP bmpChecked = nullptr;
    HBITMAP bmpUnchecked = nullptr;
};

// The items are stored by value, so an Item pointer from Find is good only until an insert or
// erase in the same menu moves them.
struct MenuRec {
    std::vector<Item> items;
    bool popup = false;
};

struct Menus {
    // Owns the records. A handle counts as valid exactly while it has an entry here.
    std::map<HMENU, std::unique_ptr<MenuRec>> live;
    // Only ever moves forward (0x20010, 0x20020 and so on), so the handle of a destroyed menu is
    // not handed out again.
    uintptr_t next = 0x20010;
    std::function<MenuChoice(const TrackedMenu&)> hook;
    std::vector<TrackedMenu> log;
    // Set for the length of one TrackPopupMenu call; it refuses nested calls and tells the
    // owner-draw dispatch which menu is being measured.
    HMENU tracking = nullptr;
    HWND trackingOwner = nullptr;
    // Wrappers attached by their creators and not owned here, unlike the temporary ones below,
    // which this object deletes.
    std::map<HMENU, CMenu*> permanent;
    std::map<HMENU, std::unique_ptr<CMenu>> temporary;
};

// Made on first use and never deleted, so it is there for static initialisers and for CMenu
// destructors that run at exit.
Menus& M()
{
    static Menus* m = new Menus;
    return *m;
}

// Hides the window lookup of the same name within this namespace, which is why that one is called
// as v3d_internal::Rec.
MenuRec* Rec(HMENU h)
{
    auto it = M().live.find(h);
    return it == M().live.end() ? nullptr : it->second.get();
}

// The handle is only a number that serves as a key and must not be dereferenced.
HMENU NewMenu(bool popup)
{
    HMENU h = reinterpret_cast<HMENU>(M().next);
    M().next += 0x10;
    auto r = std::make_unique<MenuRec>();
    r->popup = popup;
    M().live[h] = std::move(r);
    return h;
}

// The item named by position or by command (searched in popups too), with its menu.
Item* Find(HMENU h, UINT pos, UINT flags, HMENU* pOwner = nullptr, int* pIndex = nullptr)
{
    MenuRec* r = Rec(h);
    if (!r) return nullptr;
    // A position counts in this menu only and does not look into its popups.
    if (flags & MF_BYPOSITION) {
        if (pos >= r->items.size()) return nullptr;
        if (pOwner) *pOwner = h;
        if (pIndex) *pIndex = (int)pos;
        return &r->items[pos];
    }
    // A command is searched depth first: the contents of a popup come before the popup item itself
    // and before later items, so the first match in that order wins. pOwner receives the menu that
    // really holds the item, and callers must change that one instead of h. Separators are passed
    // over, since they normally carry id 0.
    for (size_t i = 0; i < r->items.size(); ++i) {
        Item& it = r->items[i];
        if (it.sub) {
            if (Item* in = Find(it.sub, pos, flags, pOwner, pIndex)) return in;
            if ((UINT)(uintptr_t)it.sub == pos) {
                if (pOwner) *pOwner = h;
                if (pIndex) *pIndex = (int)i;
                return &it;
            }
        } else if (it.id == pos && !(it.type & MFT_SEPARATOR)) {
            if (pOwner) *pOwner = h;
            if (pIndex) *pIndex = (int)i;
            return &it;
        }
    }
    return nullptr;
}

// Must run after the record has left `live`: erasing the temporary wrapper runs ~CMenu, which
// calls DestroyMenu on the same handle and has to find nothing there. A permanent wrapper survives
// but loses its handle, so it will not destroy the menu again.
void DropObjects(HMENU h)
{
    Menus& m = M();
    m.temporary.erase(h);
    auto p = m.permanent.find(h);
    if (p != m.permanent.end()) {
        p->second->m_hMenu = nullptr;
        m.permanent.erase(p);
    }
}

void Destroy(HMENU h)
{
    auto it = M().live.find(h);
    if (it == M().live.end()) return;
    std::unique_ptr<MenuRec> r = std::move(it->second);
    // Removing the record before going into the popups ends the recursion even if a menu contains
    // itself, because the second lookup finds nothing.
    M().live.erase(it);
    for (auto& item : r->items)
        if (item.sub) Destroy(item.sub);
    DropObjects(h);
}

// An item from the flags, id and new-item argument of AppendMenu and friends.
bool MakeItem(UINT flags, UINT_PTR idNew, LPCTSTR lpNew, Item* out)
{
    Item it;
    // The flags decide what lpNew means: nothing for a separator, item data for owner draw, a
    // bitmap handle, or otherwise text. They are tested in this order, so a separator wins over
    // owner draw. Text comes last because MF_STRING is 0 and cannot be tested for.
    if (flags & MF_SEPARATOR) {
        it.type = MFT_SEPARATOR;
    } else if (flags & MF_OWNERDRAW) {
        it.type = MFT_OWNERDRAW;
        it.data = (ULONG_PTR)lpNew;
    } else if (flags & MF_BITMAP) {
        it.type = MFT_BITMAP;
        it.bmpItem = (HBITMAP)lpNew;
    } else {
        it.text = lpNew ? lpNew : "";
    }
    it.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    // For a popup idNew is a menu handle and id stays 0. A handle that is not live makes the call
    // fail with *out untouched.
    if (flags & MF_POPUP) {
        it.sub = (HMENU)idNew;
        if (!Rec(it.sub)) return false;
        Rec(it.sub)->popup = true;
    } else {
        it.id = (UINT)idNew;
    }
    *out = it;
    return true;
}

UINT StateFlags(const Item& it)
{
    return it.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
}

// Copies the item for the hook and the log, so a log entry stays readable after the menu is
// destroyed. A popup reports its handle, cut to 32 bits, as its id.
TrackedMenuItem Describe(const Item& it)
{
    TrackedMenuItem t;
    t.text = it.text;
    t.id = it.sub ? (UINT)(uintptr_t)it.sub : it.id;
    t.type = it.type;
    t.state = it.state;
    t.popup = it.sub != nullptr;
    t.bitmap = it.bmpItem ? it.bmpItem : it.bmpChecked;
    t.data = it.data;
    return t;
}

// ---- Templates -----------------------------------------------------------------------------

struct TemplateReader {
    const BYTE* p;
    size_t size;
    size_t pos = 0;
    // Goes false at the first read past the end and stays false. Reads then give 0, so a caller
    // can read several fields and test once.
    bool ok = true;
    WORD Word()
    {
        if (pos + 2 > size) {
            ok = false;
            return 0;
        }
        // Joins the bytes low one first, so the data needs no alignment: 0x34 0x12 gives 0x1234.
        WORD w = (WORD)(p[pos] | (p[pos + 1] << 8));
        pos += 2;
        return w;
    }
    DWORD Dword()
    {
        // The low word is read in its own statement, because the order of two calls within one
        // expression is not fixed.
        WORD lo = Word();
        return lo | ((DWORD)Word() << 16);
    }
    // Reads 16-bit units up to a zero unit or the end of the data and returns them as GBK, the
    // encoding of the item texts.
    std::string Text()
    {
        std::u16string w;
        for (;;) {
            WORD c = Word();
            if (!ok || c == 0) break;
            w += (char16_t)c;
        }
        return WideToGbk(reinterpret_cast<const WCHAR*>(w.data()), w.size());
    }
    // Rounds the position up relative to the start of the template: 5 becomes 8 and 8 stays 8.
    void Align4() { pos = (pos + 3) & ~(size_t)3; }
};

// Reads items into h until one carries MF_END. The items of a popup follow it directly, so they
// are read by a nested call. After a failure h may be half filled, and whoever created it destroys
// it.
bool ReadStandard(TemplateReader& rd, HMENU h, int depth)
{
    // Bounds the recursion, so that malformed data cannot exhaust the stack.
    if (depth > 32) return false;
    for (;;) {
        WORD flags = rd.Word();
        if (!rd.ok) return false;
        Item it;
        // A popup entry has no id word; its text follows the flags at once.
        if (flags & MF_POPUP) {
            it.text = rd.Text();
            it.sub = NewMenu(true);
            if (!rd.ok || !ReadStandard(rd, it.sub, depth + 1)) {
                // The popup is not in h's items yet, so destroying h later would not reach it.
                Destroy(it.sub);
                return false;
            }
        } else {
            it.id = rd.Word();
            it.text = rd.Text();
            if (!rd.ok) return false;
            // A template can write a separator as an item with id 0 and no text.
            if (it.id == 0 && it.text.empty() && !(flags & MF_OWNERDRAW)) it.type = MFT_SEPARATOR;
        }
        if (flags & MF_OWNERDRAW) it.type |= MFT_OWNERDRAW;
        // An explicit separator flag replaces the type, owner draw included. The break flags are
        // added afterwards and survive.
        if (flags & MF_SEPARATOR) it.type = MFT_SEPARATOR;
        it.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
        it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
        Rec(h)->items.push_back(it);
        if (flags & MF_END) return true;
    }
}

// The extended format aligns each item to 4 bytes and stores type, state and id as double words.
// The result and failure rules are those of ReadStandard.
bool ReadExtended(TemplateReader& rd, HMENU h, int depth)
{
    if (depth > 32) return false;
    for (;;) {
        rd.Align4();
        Item it;
        it.type = rd.Dword();
        it.state = rd.Dword();
        it.id = rd.Dword();
        WORD res = rd.Word();
        it.text = rd.Text();
        if (!rd.ok) return false;
        // Bit 0x01 says that a popup's help id and items follow; bit 0x80 below marks the last
        // item of this menu.
        if (res & 0x01) {
            rd.Align4();
            rd.Dword(); // help id
            it.sub = NewMenu(true);
            // The id from the template is dropped, since a popup is addressed by its handle.
            it.id = 0;
            if (!rd.ok || !ReadExtended(rd, it.sub, depth + 1)) {
                Destroy(it.sub);
                return false;
            }
        }
        Rec(h)->items.push_back(it);
        if (res & 0x80) return true;
    }
}

// Returns a new menu that the caller must destroy, or null for null data, a version above 1 or
// broken contents.
HMENU LoadTemplate(const void* data, size_t size)
{
    if (!data) return nullptr;
    TemplateReader rd{static_cast<const BYTE*>(data), size};
    WORD version = rd.Word();
    WORD offset = rd.Word();
    if (!rd.ok || version > 1) return nullptr;
    HMENU h = NewMenu(false);
    bool ok;
    if (version == 0) {
        // The offset counts from the end of the two header words in both formats: an offset of 4
        // starts the items at byte 8.
        rd.pos += offset;
        ok = rd.pos < size && ReadStandard(rd, h, 0);
    } else {
        rd.pos = 4 + (size_t)offset;
        ok = rd.pos < size && ReadExtended(rd, h, 0);
    }
    if (!ok) {
        // Takes down the half-built menu along with the popups already linked into it.
        Destroy(h);
        return nullptr;
    }
    return h;
}

// ---- Tracking ------------------------------------------------------------------------------

const UINT kTextItemHeight = 18;
const UINT kSeparatorHeight = 8;

struct ShownItem {
    RECT rc;
};
struct MenuWindowData : ControlData {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    // One client rectangle per item in menu order, measured when the window was made; painting
    // pairs them with items by index.
    std::vector<RECT> rects;
};

MenuWindowData* WindowData(HWND h)
{
    WndRec* r = v3d_internal::Rec(h);
    return r ? dynamic_cast<MenuWindowData*>(r->control.get()) : nullptr;
}

// A grayed item is reported as both grayed and disabled; an item that is only disabled does not
// get ODS_GRAYED.
UINT DrawState(const Item& it)
{
    UINT s = 0;
    if (it.state & MF_GRAYED) s |= ODS_GRAYED;
    if (it.state & (MF_GRAYED | MF_DISABLED)) s |= ODS_DISABLED;
    if (it.state & MFS_CHECKED) s |= ODS_CHECKED;
    if (it.state & MFS_DEFAULT) s |= ODS_DEFAULT;
    if (it.state & MFS_HILITE) s |= ODS_SELECTED;
    return s;
}

// Paints only owner-drawn items, by asking the owner. WM_NCCREATE stores empty data, which
// ShowMenuWindow fills before the first paint.
LRESULT CALLBACK MenuWndProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_NCCREATE) {
        if (WndRec* r = v3d_internal::Rec(h)) r->control = std::make_unique<MenuWindowData>();
        return TRUE;
    }
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        MenuWindowData* d = WindowData(h);
        MenuRec* r = d ? Rec(d->menu) : nullptr;
        // Both sizes limit the loop, because the menu may have gained or lost items since the
        // rectangles were measured.
        for (size_t i = 0; r && i < r->items.size() && i < d->rects.size(); ++i) {
            const Item& it = r->items[i];
            if (!(it.type & MFT_OWNERDRAW)) continue;
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_MENU;
            dis.itemID = it.sub ? (UINT)(uintptr_t)it.sub : it.id;
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = DrawState(it);
            // For menus hwndItem carries the menu handle; DispatchMenuOwnerDraw casts it back to
            // find the CMenu.
            dis.hwndItem = reinterpret_cast<HWND>(d->menu);
            dis.hDC = dc;
            dis.rcItem = d->rects[i];
            dis.itemData = it.data;
            SendMessage(d->owner, WM_DRAWITEM, 0, (LPARAM)&dis);
            // The owner may have destroyed the window or the menu while drawing, so both are
            // checked and the record is fetched again before the next item.
            if (!IsWindow(h) || !(r = Rec(d->menu))) break;
        }
        if (IsWindow(h)) EndPaint(h, &ps);
        return 0;
    }
    if (m == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProc(h, m, w, l);
}

// Registers the class once, at the first popup. "#32768" is the class name Windows itself gives
// its menu windows.
void RegisterMenuClass()
{
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = MenuWndProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "#32768";
    RegisterClassRec(wc, nullptr);
}

// Measures the items (owner-drawn ones through the owner) and makes the menu window.
HWND ShowMenuWindow(HMENU hMenu, HWND owner, UINT flags, int x, int y)
{
    RegisterMenuClass();
    MenuRec* r = Rec(hMenu);
    std::vector<SIZE> sizes;
    int width = 0, height = 0;
    for (size_t i = 0; r && i < r->items.size(); ++i) {
        const Item& it = r->items[i];
        // Estimates the width from the text length: "Open" gives 4 * 8 + 40 = 72.
        SIZE sz{(LONG)(it.text.size() * 8 + 40), (LONG)kTextItemHeight};
        if (it.type & MFT_SEPARATOR) sz.cy = kSeparatorHeight;
        if (it.type & MFT_OWNERDRAW) {
            MEASUREITEMSTRUCT mis{};
            mis.CtlType = ODT_MENU;
            mis.itemID = it.sub ? (UINT)(uintptr_t)it.sub : it.id;
            // An owner that does not set a height leaves the normal item height in place.
            mis.itemHeight = kTextItemHeight;
            mis.itemData = it.data;
            SendMessage(owner, WM_MEASUREITEM, 0, (LPARAM)&mis);
            // The handler may have destroyed the menu, which would leave r dangling.
            if (!(r = Rec(hMenu))) return nullptr;
            // The owner's width is widened by 26, so an answer of 100 gives 126.
            sz.cx = (LONG)mis.itemWidth + 2 * 13;
            sz.cy = (LONG)mis.itemHeight;
        }
        sizes.push_back(sz);
        width = std::max(width, (int)sz.cx);
        height += sz.cy;
    }
    int cx = width + 2, cy = height + 2;
    // x and y name the point the menu is aligned to. With x 200 and a width of 100, centring
    // starts the window at 150 and right alignment at 100; without a flag it starts at x.
    if (flags & TPM_CENTERALIGN)
        x -= cx / 2;
    else if (flags & TPM_RIGHTALIGN)
        x -= cx;
    if (flags & TPM_VCENTERALIGN)
        y -= cy / 2;
    else if (flags & TPM_BOTTOMALIGN)
        y -= cy;
    HWND w = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "#32768", "",
                            WS_POPUP | WS_BORDER, x, y, cx, cy, owner, nullptr, nullptr, nullptr);
    MenuWindowData* d = WindowData(w);
    if (!d) return w;
    // Menu, owner and rectangles must be stored before UpdateWindow, which paints at once and
    // reads them.
    d->menu = hMenu;
    d->owner = owner;
    int top = 0;
    for (const SIZE& s : sizes) {
        d->rects.push_back(RECT{0, top, width, top + s.cy});
        top += s.cy;
    }
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
    return w;
}

// The item the hook chose, with the popups that lead to it (outermost first).
const Item* Chosen(HMENU top, const MenuChoice& c, std::vector<std::pair<HMENU, int>>* path)
{
    if (c.kind == MenuChoice::Cancel) return nullptr;
    HMENU owner = nullptr;
    int index = -1;
    // A position picks from the top menu only, while a command is searched in the popups as well.
    Item* it = c.kind == MenuChoice::Position ? Find(top, c.value, MF_BYPOSITION, &owner, &index)
                                              : Find(top, c.value, MF_BYCOMMAND, &owner, &index);
    if (!it) return nullptr;
    // the chain of popups from the top down to the item's menu
    std::function<bool(HMENU)> walk = [&](HMENU h) -> bool {
        // An item of the top menu itself ends the walk at once and leaves the path empty.
        if (h == owner) return true;
        MenuRec* r = Rec(h);
        for (size_t i = 0; r && i < r->items.size(); ++i)
            if (r->items[i].sub) {
                // Each step keeps a popup with its index in the menu above, the pair that
                // WM_INITMENUPOPUP needs. The step is taken back when the branch does not lead to
                // the item.
                path->push_back({r->items[i].sub, (int)i});
                if (walk(r->items[i].sub)) return true;
                path->pop_back();
            }
        return false;
    };
    walk(top);
    return it;
}

// Registers, during static initialisation, an action that drops the hook, the log and the tracking
// state. Existing menus and their wrappers are kept.
const bool g_reset = [] {
    AddResetAction([] {
        M().hook = nullptr;
        M().log.clear();
        M().tracking = nullptr;
        M().trackingOwner = nullptr;
    });
    return true;
}();

} // namespace

// ---- Win32 ---------------------------------------------------------------------------------

HMENU CreateMenu()
{
    return NewMenu(false);
}
HMENU CreatePopupMenu()
{
    return NewMenu(true);
}
// The popups inside the menu go with it, and CMenu objects attached to any of them lose their
// handles.
BOOL DestroyMenu(HMENU hMenu)
{
    if (!Rec(hMenu)) {
        SetLastError(1401); // ERROR_INVALID_MENU_HANDLE
        return FALSE;
    }
    Destroy(hMenu);
    return TRUE;
}
BOOL IsMenu(HMENU hMenu)
{
    return Rec(hMenu) != nullptr;
}

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem)
{
    MenuRec* r = Rec(hMenu);
    Item it;
    if (!r || !MakeItem(uFlags, uIDNewItem, lpNewItem, &it)) return FALSE;
    size_t at = r->items.size();
    if (uFlags & MF_BYPOSITION) {
        // -1 or a position past the end appends.
        if (uPosition != (UINT)-1 && uPosition < r->items.size()) at = uPosition;
    } else {
        // The command may sit in a nested popup; the new item then goes into that popup, just
        // before the one found. An unknown command appends to hMenu.
        HMENU owner = nullptr;
        int index = -1;
        if (!Find(hMenu, uPosition, MF_BYCOMMAND, &owner, &index)) {
            at = r->items.size();
        } else {
            r = Rec(owner);
            at = (size_t)index;
        }
    }
    r->items.insert(r->items.begin() + (std::ptrdiff_t)at, it);
    return TRUE;
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem)
{
    // MF_BYPOSITION is needed so that -1 means the end and is not searched for as a command.
    return InsertMenu(hMenu, (UINT)-1, uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem)
{
    Item* old = Find(hMenu, uPosition, uFlags);
    Item it;
    if (!old || !MakeItem(uFlags, uIDNewItem, lpNewItem, &it)) return FALSE;
    // Destroys the popup that is being replaced, unless the new item uses the same one.
    if (old->sub && old->sub != it.sub) Destroy(old->sub);
    // The item is rebuilt from the arguments, so state flags that are not passed are lost. The
    // check marks are carried over, and so is the item bitmap unless MF_BITMAP brings a new one.
    it.bmpChecked = old->bmpChecked;
    it.bmpUnchecked = old->bmpUnchecked;
    if (!(uFlags & MF_BITMAP)) it.bmpItem = old->bmpItem;
    *old = it;
    return TRUE;
}

// Without destroy, a popup that hung on the item stays alive and becomes the caller's to destroy.
static BOOL Remove(HMENU hMenu, UINT uPosition, UINT uFlags, bool destroy)
{
    HMENU owner = nullptr;
    int index = -1;
    if (!Find(hMenu, uPosition, uFlags, &owner, &index)) return FALSE;
    MenuRec* r = Rec(owner);
    // Saved before the erase, which removes the item that holds the handle.
    HMENU sub = r->items[(size_t)index].sub;
    r->items.erase(r->items.begin() + index);
    if (destroy && sub) Destroy(sub);
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    return Remove(hMenu, uPosition, uFlags, true);
}
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    return Remove(hMenu, uPosition, uFlags, false);
}

// Returns the previous gray and disabled bits, or -1 when there is no such item. uEnable carries
// both the new state and the way the item is addressed.
UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    Item* it = Find(hMenu, uIDEnableItem, uEnable);
    if (!it) return (UINT)-1;
    UINT old = it->state & MFS_GRAYED;
    // MFS_GRAYED covers the grayed and the disabled bit, so both are cleared before the new ones
    // are set.
    it->state &= ~(UINT)MFS_GRAYED;
    it->state |= uEnable & (MF_GRAYED | MF_DISABLED);
    return old;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    Item* it = Find(hMenu, uIDCheckItem, uCheck);
    if (!it) return (DWORD)-1;
    DWORD old = it->state & MF_CHECKED;
    if (uCheck & MF_CHECKED)
        it->state |= MF_CHECKED;
    else
        it->state &= ~(UINT)MF_CHECKED;
    return old;
}

// Works on this menu alone, without its popups. With a range of 10 to 12 and check 11, item 11
// gets the radio mark, 10 and 12 lose theirs and items outside the range stay as they are.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags)
{
    MenuRec* r = Rec(hmenu);
    if (!r) return FALSE;
    bool found = false;
    for (size_t i = 0; i < r->items.size(); ++i) {
        Item& it = r->items[i];
        UINT key = (flags & MF_BYPOSITION) ? (UINT)i : it.id;
        if (key < first || key > last || it.sub) continue;
        if (key == check) {
            it.state |= MF_CHECKED;
            it.type |= MFT_RADIOCHECK;
            found = true;
        } else {
            it.state &= ~(UINT)MF_CHECKED;
        }
    }
    return found;
}

int GetMenuItemCount(HMENU hMenu)
{
    MenuRec* r = Rec(hMenu);
    return r ? (int)r->items.size() : -1;
}

// Returns -1 for a popup and 0 for a separator; AfxUpdateMenuCommandUI relies on both to skip
// them.
UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    MenuRec* r = Rec(hMenu);
    if (!r || nPos < 0 || (size_t)nPos >= r->items.size()) return (UINT)-1;
    const Item& it = r->items[(size_t)nPos];
    if (it.sub) return (UINT)-1;
    return (it.type & MFT_SEPARATOR) ? 0 : it.id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    Item* it = Find(hMenu, uId, uFlags);
    if (!it) return (UINT)-1;
    UINT f =
        StateFlags(*it) |
        (it->type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP | MF_MENUBARBREAK | MF_MENUBREAK));
    // A popup reports its item count in bits 8 to 15, so three items add 0x300. Only the low eight
    // bits of the count are kept.
    if (it->sub) f |= MF_POPUP | (((UINT)GetMenuItemCount(it->sub) & 0xFF) << 8);
    return f;
}

int GetMenuString(HMENU hMenu, UINT uIDItem, LPTSTR lpString, int cchMax, UINT flags)
{
    Item* it = Find(hMenu, uIDItem, flags);
    if (!it) return 0;
    // Without a buffer the result is the text length without the terminating zero, which lets a
    // caller size its buffer first.
    if (!lpString || cchMax <= 0) return (int)it->text.size();
    return (int)GbkCopyTruncate(lpString, (size_t)cchMax, it->text.c_str());
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    MenuRec* r = Rec(hMenu);
    if (!r || nPos < 0 || (size_t)nPos >= r->items.size()) return nullptr;
    return r->items[(size_t)nPos].sub;
}

// Leaves at most one default in the menu by clearing the flag on items that do not match. An
// unknown item therefore also clears the old default, though the call returns FALSE; -1 clears it
// and succeeds.
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos)
{
    MenuRec* r = Rec(hMenu);
    if (!r) return FALSE;
    bool found = uItem == (UINT)-1;
    for (size_t i = 0; i < r->items.size(); ++i) {
        Item& it = r->items[i];
        bool is = fByPos ? i == uItem : (it.id == uItem && !it.sub);
        if (is) found = true;
        if (is)
            it.state |= MFS_DEFAULT;
        else
            it.state &= ~(UINT)MFS_DEFAULT;
    }
    return found;
}

// Looks only at this menu's own items and returns -1 when none is the default.
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT)
{
    MenuRec* r = Rec(hMenu);
    for (size_t i = 0; r && i < r->items.size(); ++i)
        if (r->items[i].state & MFS_DEFAULT) return fByPos ? (UINT)i : r->items[i].id;
    return (UINT)-1;
}

BOOL GetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFO mii)
{
    Item* it = Find(hmenu, item, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it || !mii) return FALSE;
    // Only the fields named in fMask are written, so the caller has to set the mask first.
    UINT mask = mii->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) mii->fType = it->type;
    if (mask & MIIM_STATE) mii->fState = it->state;
    if (mask & MIIM_ID) mii->wID = it->id;
    if (mask & MIIM_SUBMENU) mii->hSubMenu = it->sub;
    if (mask & MIIM_CHECKMARKS) {
        mii->hbmpChecked = it->bmpChecked;
        mii->hbmpUnchecked = it->bmpUnchecked;
    }
    if (mask & MIIM_DATA) mii->dwItemData = it->data;
    if (mask & MIIM_BITMAP) mii->hbmpItem = it->bmpItem;
    if (mask & (MIIM_STRING | MIIM_TYPE)) {
        // cch goes in as the buffer size and comes out as the text length. With no buffer it gives
        // the length needed, so a caller can ask twice.
        if (mii->dwTypeData && mii->cch > 0)
            mii->cch = (UINT)GbkCopyTruncate(mii->dwTypeData, mii->cch, it->text.c_str());
        else
            mii->cch = (UINT)it->text.size();
    }
    return TRUE;
}

// Shared by insert and set: fields outside fMask keep the value the item had, which for a new item
// is the default.
static void ApplyInfo(Item* it, LPCMENUITEMINFO mii)
{
    UINT mask = mii->fMask;
    if (mask & MIIM_TYPE) {
        it->type = mii->fType;
        // For the other types dwTypeData is not a text pointer and must not be read as one.
        if (!(mii->fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)))
            it->text = mii->dwTypeData ? mii->dwTypeData : "";
    }
    if (mask & MIIM_FTYPE) it->type = mii->fType;
    if (mask & MIIM_STRING) it->text = mii->dwTypeData ? mii->dwTypeData : "";
    if (mask & MIIM_STATE) it->state = mii->fState;
    if (mask & MIIM_ID) it->id = mii->wID;
    if (mask & MIIM_SUBMENU) it->sub = mii->hSubMenu;
    if (mask & MIIM_CHECKMARKS) {
        it->bmpChecked = mii->hbmpChecked;
        it->bmpUnchecked = mii->hbmpUnchecked;
    }
    if (mask & MIIM_DATA) it->data = mii->dwItemData;
    if (mask & MIIM_BITMAP) it->bmpItem = mii->hbmpItem;
}

BOOL SetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFO mii)
{
    Item* it = Find(hmenu, item, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it || !mii) return FALSE;
    ApplyInfo(it, mii);
    return TRUE;
}

BOOL InsertMenuItem(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFO mii)
{
    MenuRec* r = Rec(hmenu);
    if (!r || !mii) return FALSE;
    Item it;
    ApplyInfo(&it, mii);
    size_t at = r->items.size();
    if (fByPosition && item < r->items.size()) at = item;
    // By command only this menu's own items are looked at, not those in its popups; without a
    // match the item goes to the end.
    if (!fByPosition)
        for (size_t i = 0; i < r->items.size(); ++i)
            if (r->items[i].id == item) at = i;
    r->items.insert(r->items.begin() + (std::ptrdiff_t)at, it);
    return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hUnchecked,
                        HBITMAP hChecked)
{
    Item* it = Find(hMenu, uPosition, uFlags);
    if (!it) return FALSE;
    it->bmpUnchecked = hUnchecked;
    it->bmpChecked = hChecked;
    return TRUE;
}

HMENU LoadMenuIndirect(const void* lpMenuTemplate)
{
    size_t bound = (size_t)-1;
    // The caller gives no size, so the extent of the memory block or resource behind the pointer
    // is looked up and passed on as the reader's limit.
    if (!v3d_internal::MemoryExtent(lpMenuTemplate, &bound)) ResourceExtent(lpMenuTemplate, &bound);
    return LoadTemplate(lpMenuTemplate, bound);
}

HMENU LoadMenu(HINSTANCE hInstance, LPCTSTR lpMenuName)
{
    HRSRC r = FindResource(hInstance, lpMenuName, RT_MENU);
    if (!r) return nullptr;
    const void* p = LockResource(LoadResource(hInstance, r));
    return LoadTemplate(p, SizeofResource(hInstance, r));
}

// A top-level window keeps its menu in the id field, which for a child window is the control id;
// child windows are therefore refused. Null takes the menu away, and the previous menu is not
// destroyed.
BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    WndRec* r = v3d_internal::Rec(hWnd);
    if (!r || (r->style & WS_CHILD) || (hMenu && !Rec(hMenu))) return FALSE;
    r->id = (UINT_PTR)hMenu;
    return TRUE;
}

HMENU GetMenu(HWND hWnd)
{
    WndRec* r = v3d_internal::Rec(hWnd);
    if (!r || (r->style & WS_CHILD)) return nullptr;
    HMENU h = (HMENU)r->id;
    // The menu may have been destroyed since SetMenu, and the stale handle then reads as no menu.
    return Rec(h) ? h : nullptr;
}

BOOL DrawMenuBar(HWND hWnd)
{
    return IsWindow(hWnd);
}

// Runs a whole menu session in one call: enter, initialise, show, ask the hook, open the popups on
// the way, close, log. The owner's code can run at each SendMessage, hence the repeated IsWindow
// and Rec tests.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    if (!Rec(hMenu) || !IsWindow(hWnd)) {
        // If the menu is live, the window must have been the bad argument.
        SetLastError(Rec(hMenu) ? ERROR_INVALID_WINDOW_HANDLE : 1401);
        return FALSE;
    }
    Menus& m = M();
    if (m.tracking) return FALSE; // one menu at a time
    bool notify = !(uFlags & TPM_NONOTIFY);
    // Set before the first message, because the owner-draw dispatch finds the menu through these
    // two while WM_MEASUREITEM runs.
    m.tracking = hMenu;
    m.trackingOwner = hWnd;
    if (notify) SendMessage(hWnd, WM_ENTERMENULOOP, TRUE, 0);
    // Comes before measuring and before the items are recorded, so changes the owner makes here
    // are shown and logged.
    if (notify && IsWindow(hWnd) && Rec(hMenu))
        SendMessage(hWnd, WM_INITMENUPOPUP, (WPARAM)hMenu, MAKELPARAM(0, FALSE));
    HWND shown =
        (IsWindow(hWnd) && Rec(hMenu)) ? ShowMenuWindow(hMenu, hWnd, uFlags, x, y) : nullptr;

    TrackedMenu rec{hMenu, hWnd, shown, uFlags, POINT{x, y}, {}, 0};
    if (MenuRec* r = Rec(hMenu))
        for (const Item& it : r->items) rec.items.push_back(Describe(it));
    MenuChoice choice;
    if (m.hook && Rec(hMenu)) choice = m.hook(rec);
    UINT cmd = 0;
    std::vector<std::pair<HMENU, int>> path;
    if (const Item* it = Rec(hMenu) ? Chosen(hMenu, choice, &path) : nullptr) {
        UINT id = it->id;
        bool usable = !it->sub && !(it->type & MFT_SEPARATOR) && !(it->state & MFS_GRAYED);
        bool allowed = usable;
        // Only popups on the way to the chosen item are initialised, outermost first, and no
        // windows are made for them.
        for (auto& step : path) {
            if (!notify || !IsWindow(hWnd)) break;
            SendMessage(hWnd, WM_INITMENUPOPUP, (WPARAM)step.first, MAKELPARAM(step.second, FALSE));
        }
        // a popup's item may have been changed by its WM_INITMENUPOPUP
        if (!path.empty()) {
            Item* again = Find(hMenu, id, MF_BYCOMMAND);
            allowed = again && !(again->state & MFS_GRAYED);
        }
        if (allowed) cmd = id;
        if (notify && IsWindow(hWnd) && usable)
            SendMessage(hWnd, WM_MENUSELECT, MAKEWPARAM((WORD)id, (WORD)StateFlags(*it)),
                        (LPARAM)(path.empty() ? hMenu : path.back().first));
    }
    if (shown && IsWindow(shown)) DestroyWindow(shown);
    if (notify && IsWindow(hWnd)) {
        // Popups close in the reverse order, innermost first.
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            SendMessage(hWnd, WM_UNINITMENUPOPUP, (WPARAM)it->first, 0);
        SendMessage(hWnd, WM_UNINITMENUPOPUP, (WPARAM)hMenu, 0);
        // The flags 0xFFFF with a null menu are the Win32 sign that the menu has closed.
        if (IsWindow(hWnd)) SendMessage(hWnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        if (IsWindow(hWnd)) SendMessage(hWnd, WM_EXITMENULOOP, TRUE, 0);
    }
    // The window is gone by now, so the log keeps no handle to it. A chosen value of 0 means that
    // no command resulted.
    rec.menuWindow = nullptr;
    rec.chosen = cmd;
    m.log.push_back(rec);
    // Cleared after the last message, so a handler that tried to track another menu was refused.
    // The posted command runs later and may open one.
    m.tracking = nullptr;
    m.trackingOwner = nullptr;
    // The caller gets the command itself, and no WM_COMMAND is posted.
    if (uFlags & TPM_RETURNCMD) return (BOOL)cmd;
    if (cmd && IsWindow(hWnd)) PostMessage(hWnd, WM_COMMAND, MAKEWPARAM((WORD)cmd, 0), 0);
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, void*)
{
    return TrackPopupMenu(hMenu, uFlags, x, y, 0, hwnd, nullptr);
}

BOOL EndMenu()
{
    return TRUE;
}

void PlatformSetMenuHook(std::function<MenuChoice(const TrackedMenu&)> hook)
{
    M().hook = std::move(hook);
}
const std::vector<TrackedMenu>& PlatformMenuLog()
{
    return M().log;
}
void PlatformClearMenuLog()
{
    M().log.clear();
}
size_t PlatformMenuCount()
{
    return M().live.size();
}

// ---- Owner draw through CMenu --------------------------------------------------------------

namespace v3d_internal {
// False means that no attached CMenu took the message and the caller has to handle it another way.
bool DispatchMenuOwnerDraw(HWND hWnd, UINT message, LPARAM lParam)
{
    if (message == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if (!dis || dis->CtlType != ODT_MENU) return false;
        // Only an attached wrapper can be of a derived class with its own DrawItem; FromHandle
        // creates plain CMenu objects.
        CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem));
        if (!menu) return false;
        menu->DrawItem(dis);
        return true;
    }
    if (message == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        if (!mis || mis->CtlType != ODT_MENU) return false;
        // WM_MEASUREITEM names no menu, so the item is searched from the menu this window is
        // tracking, or else from its window menu. The CMenu of the menu that holds the item then
        // measures it.
        HMENU top = M().trackingOwner == hWnd ? M().tracking : ::GetMenu(hWnd);
        HMENU owner = nullptr;
        if (!top || !Find(top, mis->itemID, MF_BYCOMMAND, &owner)) return false;
        CMenu* menu = CMenu::FromHandlePermanent(owner);
        if (!menu) return false;
        menu->MeasureItem(mis);
        return true;
    }
    return false;
}
} // namespace v3d_internal

// ---- CMenu ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu()
{
    // The wrapper owns its menu: call Detach first if the menu is to outlive the object.
    DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    auto it = M().permanent.find(hMenu);
    return it == M().permanent.end() ? nullptr : it->second;
}

// Without an attached wrapper it returns a temporary one, the same on each call. The map owns it
// and deletes it with the menu, so callers must neither delete it nor keep it.
CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu) return nullptr;
    if (CMenu* p = FromHandlePermanent(hMenu)) return p;
    auto& slot = M().temporary[hMenu];
    if (!slot) {
        slot.reset(new CMenu);
        slot->m_hMenu = hMenu;
    }
    return slot.get();
}

BOOL CMenu::Attach(HMENU hNewMenu)
{
    // A null handle is refused, so a create or load that failed comes out as FALSE. An object that
    // already holds a menu has to give it up first.
    if (!hNewMenu || m_hMenu) return FALSE;
    m_hMenu = hNewMenu;
    M().permanent[hNewMenu] = this;
    return TRUE;
}

// The menu stays alive, and destroying it is now up to the caller.
HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    if (h) M().permanent.erase(h);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    HINSTANCE h = AfxFindResourceHandle(lpszResourceName, RT_MENU);
    return Attach(::LoadMenu(h, lpszResourceName));
}
BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}
BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
    return Attach(::LoadMenuIndirect(lpMenuTemplate));
}
BOOL CMenu::DestroyMenu()
{
    // Detaching first takes this object out of the permanent map before the menu and its popups
    // are torn down.
    HMENU h = Detach();
    return h ? ::DestroyMenu(h) : FALSE;
}
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return (UINT)::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
UINT CMenu::GetMenuItemCount() const
{
    return (UINT)::GetMenuItemCount(m_hMenu);
}
UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call only asks for the length and the second copies into a buffer with room for
    // the terminating zero. An item that is not found gives 0 and clears the string.
    int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::vector<char> buf((size_t)n + 1, 0);
    ::GetMenuString(m_hMenu, nIDItem, buf.data(), n + 1, nFlags);
    rString = buf.data();
    return n;
}
BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO mii, BOOL fByPos)
{
    return ::GetMenuItemInfo(m_hMenu, uItem, fByPos, mii);
}
BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO mii, BOOL fByPos)
{
    return ::SetMenuItemInfo(m_hMenu, uItem, fByPos, mii);
}
BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO mii, BOOL fByPos)
{
    return ::InsertMenuItem(m_hMenu, uItem, fByPos, mii);
}
BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos);
}
UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos)
{
    return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
}
// Null for an item without a popup. Otherwise FromHandle's rules apply: the result may be a
// temporary object.
CMenu* CMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, AfxSafeHwnd(pWnd), lpRect);
}

// ---- Command update of a popup -------------------------------------------------------------

namespace {
// Each override lets the base class act first and then applies the change to the menu. Items are
// addressed by position, so an equal id elsewhere in the menu is not touched.
class CMenuItemCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int nCheck) override
    {
        CCmdUI::SetCheck(nCheck);
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(LPCTSTR lpszText) override
    {
        CCmdUI::SetText(lpszText);
        // ModifyMenu takes the state from its flags, so the gray and check bits are read first and
        // passed along; otherwise a new text would enable and uncheck the item.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        m_pMenu->ModifyMenu(m_nIndex,
                            MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)), m_nID,
                            lpszText);
    }
};
} // namespace

// Asks the target about each plain item of this one menu, in order; popups inside it are not
// entered.
void AfxUpdateMenuCommandUI(CCmdTarget* pTarget, CMenu* pPopup, BOOL bDisableIfNoHandler)
{
    if (!pTarget || !pPopup) return;
    CMenuItemCmdUI ui;
    ui.m_pMenu = pPopup;
    ui.m_nIndexMax = pPopup->GetMenuItemCount();
    for (ui.m_nIndex = 0; ui.m_nIndex < ui.m_nIndexMax; ++ui.m_nIndex) {
        ui.m_nID = pPopup->GetMenuItemID((int)ui.m_nIndex);
        if (ui.m_nID == 0 || ui.m_nID == (UINT)-1) continue; // separators and popups
        ui.m_pSubMenu = nullptr;
        ui.DoUpdate(pTarget, bDisableIfNoHandler);
        ui.m_nIndexMax = pPopup->GetMenuItemCount(); // a handler may have changed the menu
    }
}
