// The popup-menu kit (see AfxKitMenu.h).
#include "platform/wnd/AfxKitMenu.h"

#include <algorithm>
#include <string>

#include "platform/gdi/AfxGdi.h"
#include "platform/wnd/AfxBars.h"

namespace {

// Shared by all kit menus and read at each DrawItem, so a change shows at the next drawing.
int g_drawMode = CKitMenu::STYLE_ORIGINAL;

// Layout of an item, in pixels.
const int kIconMargin = 4;   // around the icon, inside its band
const int kTextGap = 6;      // between the band and the text
const int kRightMargin = 12; // after the accelerator
const int kAccelGap = 24;    // between the text and the accelerator
const int kArrowWidth = 4;   // the half height of a popup item's arrow
const int kSeparatorHeight = 7;

// The text of an item split at its tab, with the '&' marks taken out ("&&" stays one '&').
void SplitItemText(const CString& text, std::string* label, std::string* accel)
{
    // "&Save\tCtrl+S" gives label "Save" and accelerator "Ctrl+S"; without a tab the accelerator
    // is empty.
    std::string s(text);
    size_t tab = s.find('\t');
    std::string head = tab == std::string::npos ? s : s.substr(0, tab);
    *accel = tab == std::string::npos ? std::string() : s.substr(tab + 1);
    label->clear();
    for (size_t i = 0; i < head.size(); ++i) {
        unsigned char c = (unsigned char)head[i];
        // Both bytes are copied together to stay in step: a second byte taken for a first one
        // would swallow the character after it, perhaps an '&' mark. A lone lead byte at the end
        // is copied as it is.
        if (c >= 0x81 && c <= 0xFE && i + 1 < head.size()) { // a double-byte character
            label->append(head, i, 2);
            ++i;
            continue;
        }
        if (c == '&') {
            // "A && B" becomes "A & B": one '&' is kept and the second skipped. A single mark,
            // even at the end, is dropped.
            if (i + 1 < head.size() && head[i + 1] == '&') {
                label->push_back('&');
                ++i;
            }
            continue;
        }
        label->push_back((char)c);
    }
}

SIZE TextSize(HDC dc, const std::string& s)
{
    SIZE sz{0, 0};
    if (!s.empty()) GetTextExtentPoint32(dc, s.c_str(), (int)s.size(), &sz);
    return sz;
}

void Fill(HDC dc, const RECT& rc, COLORREF c)
{
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &rc, b);
    DeleteObject(b);
}

void Frame(HDC dc, const RECT& rc, COLORREF c)
{
    HBRUSH b = CreateSolidBrush(c);
    FrameRect(dc, &rc, b);
    DeleteObject(b);
}

// The icon at (x, y), its top-left pixel's colour left out; a disabled item's icon is drawn in
// one grey.
void DrawIcon(HDC dc, HBITMAP icon, SIZE size, int x, int y, bool disabled)
{
    // A bitmap can be selected into only one memory DC at a time, so it is selected out again
    // below before the DC is deleted.
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, icon);
    // Every pixel of this colour is left out, also inside the picture, not just around its edge.
    const COLORREF key = GetPixel(mem, 0, 0);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    for (int j = 0; j < size.cy; ++j)
        for (int i = 0; i < size.cx; ++i) {
            COLORREF c = GetPixel(mem, i, j);
            // CLR_INVALID comes back for points outside the bitmap, which happens if the icon is
            // smaller than the common icon size.
            if (c == key || c == CLR_INVALID) continue;
            SetPixelV(dc, x + i, y + j, disabled ? grey : c);
        }
    SelectObject(mem, old);
    DeleteDC(mem);
}

// A check mark in a box of the icon's size.
void DrawCheck(HDC dc, int x, int y, SIZE box, COLORREF c)
{
    HPEN pen = CreatePen(PS_SOLID, 2, c);
    HGDIOBJ old = SelectObject(dc, pen);
    // The mark is placed from the centre: a 16 by 16 box at (4, 4) has its centre at (12, 12), and
    // the strokes run (8, 12), (11, 15), (17, 9).
    const int cx = x + box.cx / 2, cy = y + box.cy / 2;
    MoveToEx(dc, cx - 4, cy, nullptr);
    LineTo(dc, cx - 1, cy + 3);
    LineTo(dc, cx + 5, cy - 3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace

IMPLEMENT_DYNCREATE(CKitMenu, CMenu)

CKitMenu::~CKitMenu()
{
    if (m_pRoot) return; // a popup's object: its root detached it
    ReleaseAll();
    // The root owns the icon bitmaps; popup objects keep none and look them up through Root().
    for (auto& icon : m_icons) DeleteObject(icon.second);
}

// Returns the old mode so that a caller can restore it. The value is not checked: DrawItem draws
// anything but STYLE_XP and STYLE_FLAT in the original look.
int CKitMenu::SetMenuDrawMode(int mode)
{
    int old = g_drawMode;
    g_drawMode = mode;
    return old;
}

int CKitMenu::GetMenuDrawMode()
{
    return g_drawMode;
}

// The submenu handles belong to the root's menu, so the objects let go of them before they are
// deleted; otherwise each would destroy its handle itself. Pointers obtained from GetSubMenu are
// dead after this.
void CKitMenu::ReleaseAll()
{
    for (auto& p : m_popups) p->Detach();
    m_popups.clear();
}

BOOL CKitMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}

BOOL CKitMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    // The old menu goes first, so it is lost even if the load fails. The icons stay, so
    // LoadToolBar may be called before or after LoadMenu.
    DestroyMenu();
    if (!CMenu::LoadMenu(lpszResourceName)) return FALSE;
    AdoptPopups(m_hMenu);
    return TRUE;
}

BOOL CKitMenu::DestroyMenu()
{
    // Must come first: destroying the root menu destroys its submenus too, and the popup objects
    // would be left attached to dead handles.
    ReleaseAll();
    return CMenu::DestroyMenu();
}

// Gives every popup under hMenu that has no object yet a kit object owned by the root.
void CKitMenu::AdoptPopups(HMENU hMenu)
{
    CKitMenu* root = const_cast<CKitMenu*>(Root());
    const int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        HMENU sub = ::GetSubMenu(hMenu, i);
        if (!sub) continue;
        // Popups that already have an object are skipped, so the call can be repeated to pick up
        // submenus added later.
        if (!CMenu::FromHandlePermanent(sub)) {
            auto popup = std::make_unique<CKitMenu>();
            // Set before Attach, so that if that fails the destructor treats the object as a popup
            // and leaves at once.
            popup->m_pRoot = root;
            if (!popup->Attach(sub)) continue;
            root->m_popups.push_back(std::move(popup));
        }
        // Done for known popups as well, since a new one may have been added beneath them.
        AdoptPopups(sub);
    }
}

CKitMenu* CKitMenu::GetSubMenu(int nPos) const
{
    HMENU sub = ::GetSubMenu(m_hMenu, nPos);
    if (!sub) return nullptr;
    const_cast<CKitMenu*>(this)->AdoptPopups(m_hMenu);
    // Null if the submenu was already attached to a menu object of another class.
    return dynamic_cast<CKitMenu*>(CMenu::FromHandlePermanent(sub));
}

BOOL CKitMenu::LoadToolBar(UINT nIDToolBar)
{
    // The toolbar is only a temporary source of button images and is never shown.
    CToolBar bar;
    if (!bar.LoadToolBar(nIDToolBar)) return FALSE;
    CKitMenu* root = const_cast<CKitMenu*>(Root());
    for (int i = 0; i < bar.GetCount(); ++i) {
        UINT id = bar.GetItemID(i);
        if (id == 0) continue;
        HBITMAP icon = bar.GetButtonImage(id);
        if (!icon) continue;
        // If several toolbars have the same command, the last one loaded wins and the earlier
        // bitmap is freed.
        HBITMAP& slot = root->m_icons[id];
        if (slot) DeleteObject(slot);
        slot = icon;
    }
    // One size serves all icons of the menu, so the toolbar loaded last decides it.
    root->m_sizeIcon = bar.GetImageSize();
    return TRUE;
}

HBITMAP CKitMenu::GetIcon(UINT nID) const
{
    const auto& icons = Root()->m_icons;
    auto it = icons.find(nID);
    return it == icons.end() ? nullptr : it->second;
}

// Every item becomes owner-drawn (its text and type stay), carries its position as its data and
// the icon of its command as its bitmap.
void CKitMenu::PrepareItems(HMENU hMenu)
{
    const int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        MENUITEMINFO mii{};
        mii.cbSize = sizeof mii;
        // The type is read first because setting MIIM_FTYPE replaces it; adding MFT_OWNERDRAW to
        // the old value keeps a separator a separator.
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!::GetMenuItemInfo(hMenu, (UINT)i, TRUE, &mii)) continue;
        MENUITEMINFO set{};
        set.cbSize = sizeof set;
        set.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_BITMAP;
        set.fType = mii.fType | MFT_OWNERDRAW;
        // MeasureItem and DrawItem use this position to find the item again. Inserting or removing
        // items makes it stale, so TrackPopupMenu prepares the menu anew each time.
        set.dwItemData = (ULONG_PTR)i;
        set.hbmpItem = mii.hSubMenu || (mii.fType & MFT_SEPARATOR) ? nullptr : GetIcon(mii.wID);
        ::SetMenuItemInfo(hMenu, (UINT)i, TRUE, &set);
        if (mii.hSubMenu) PrepareItems(mii.hSubMenu);
    }
}

BOOL CKitMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // Adoption comes before preparation: positions count from 0 in each submenu, so each needs an
    // object with its own m_hMenu to look them up in.
    AdoptPopups(m_hMenu);
    PrepareItems(m_hMenu);
    return CMenu::TrackPopupMenu(nFlags, x, y, pWnd, lpRect);
}

void CKitMenu::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    if (GetMenuState((UINT)mis->itemData, MF_BYPOSITION) & MF_SEPARATOR) {
        // Asking for no width leaves the menu's width to the other items.
        mis->itemWidth = 0;
        mis->itemHeight = kSeparatorHeight;
        return;
    }
    CString text;
    GetMenuString((UINT)mis->itemData, text, MF_BYPOSITION);
    std::string label, accel;
    SplitItemText(text, &label, &accel);
    HDC dc = ::GetDC(nullptr);
    // Must be the font DrawItem uses, or the measured widths would not fit the drawn text.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE t = TextSize(dc, label), a = TextSize(dc, accel);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    const SIZE icon = GetIconSize();
    // A 16-pixel icon and a 60-pixel label give 16 + 8 + 6 + 60 + 12 = 102; a 40-pixel accelerator
    // adds 24 + 40, making 166.
    int width = icon.cx + 2 * kIconMargin + kTextGap + t.cx + kRightMargin;
    if (a.cx > 0) width += kAccelGap + a.cx;
    mis->itemWidth = (UINT)width;
    // The taller of icon and text decides: a 16-pixel icon needs 24, a 13-pixel font 19, so the
    // item is 24 high.
    mis->itemHeight = (UINT)std::max<int>(icon.cy + 2 * kIconMargin, tm.tmHeight + 6);
}

void CKitMenu::DrawItem(LPDRAWITEMSTRUCT dis)
{
    HDC dc = dis->hDC;
    const RECT rc = dis->rcItem;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const bool disabled = (dis->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
    const bool checked = (dis->itemState & ODS_CHECKED) != 0;
    const int mode = GetMenuDrawMode();
    const SIZE icon = GetIconSize();
    // The same sum as in MeasureItem; the two must change together.
    const int band = icon.cx + 2 * kIconMargin;
    RECT bandRc{rc.left, rc.top, rc.left + band, rc.bottom};
    RECT textRc{rc.left + band, rc.top, rc.right, rc.bottom};

    COLORREF textColor = GetSysColor(COLOR_MENUTEXT);
    if (mode == STYLE_XP) {
        Fill(dc, bandRc, RGB(0xE3, 0xE3, 0xE3));
        Fill(dc, textRc, RGB(0xFF, 0xFF, 0xFF));
        if (selected && !disabled) {
            Fill(dc, rc, RGB(0xC1, 0xD2, 0xEE));
            Frame(dc, rc, RGB(0x31, 0x6A, 0xC5));
        }
        textColor = RGB(0, 0, 0);
    } else if (mode == STYLE_FLAT) {
        Fill(dc, rc, RGB(0xFF, 0xFF, 0xFF));
        if (selected && !disabled) {
            Fill(dc, rc, GetSysColor(COLOR_HIGHLIGHT));
            textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
    } else {
        Fill(dc, rc, GetSysColor(selected && !disabled ? COLOR_HIGHLIGHT : COLOR_MENU));
        if (selected && !disabled) textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    // Comes after the style branches so that grey wins in every look; a disabled item is not
    // highlighted either.
    if (disabled) textColor = GetSysColor(COLOR_GRAYTEXT);

    const UINT pos = (UINT)dis->itemData;
    if (GetMenuState(pos, MF_BYPOSITION) & MF_SEPARATOR) {
        const int y = (rc.top + rc.bottom) / 2;
        Fill(dc, RECT{textRc.left + kTextGap, y, rc.right - 2, y + 1}, RGB(0xA0, 0xA0, 0xA0));
        return;
    }

    const int iconX = rc.left + kIconMargin;
    const int iconY = rc.top + (rc.bottom - rc.top - icon.cy) / 2;
    if (HBITMAP bmp = GetIcon(dis->itemID)) {
        // An icon leaves no room for a check mark, so a frame 2 pixels outside it shows the state,
        // within the 4-pixel margin.
        if (checked)
            Frame(dc, RECT{iconX - 2, iconY - 2, iconX + icon.cx + 2, iconY + icon.cy + 2},
                  textColor);
        DrawIcon(dc, bmp, icon, iconX, iconY, disabled);
    } else if (checked) {
        DrawCheck(dc, iconX, iconY, icon, textColor);
    }

    CString text;
    GetMenuString(pos, text, MF_BYPOSITION);
    std::string label, accel;
    SplitItemText(text, &label, &accel);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, textColor);
    // Label and accelerator share this rectangle, one aligned left and one right; the width from
    // MeasureItem keeps them apart.
    RECT labelRc{textRc.left + kTextGap, rc.top, rc.right - kRightMargin, rc.bottom};
    // DT_NOPREFIX because SplitItemText has already dealt with the '&' marks; one that is left is
    // meant to be seen.
    DrawText(dc, label.c_str(), (int)label.size(), &labelRc,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!accel.empty())
        DrawText(dc, accel.c_str(), (int)accel.size(), &labelRc,
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);

    if (::GetSubMenu(m_hMenu, (int)pos)) { // a popup item's arrow
        HBRUSH b = CreateSolidBrush(textColor);
        HGDIOBJ oldBrush = SelectObject(dc, b);
        // Without an outline the triangle is drawn by its fill alone.
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        // The arrow lies inside the right margin, from 10 to 6 pixels before the edge, clear of
        // the text.
        const int x = rc.right - kRightMargin / 2 - kArrowWidth, y = (rc.top + rc.bottom) / 2;
        const POINT tri[] = {{x, y - kArrowWidth}, {x + kArrowWidth, y}, {x, y + kArrowWidth}};
        Polygon(dc, tri, 3);
        // Pen and brush are selected out first, as a brush still selected into a DC must not be
        // deleted.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(b);
    }
}
