// The popup-menu kit: owner-drawn popup menus whose items show the icons of a toolbar resource
// beside their texts, drawn in one style chosen for every kit menu at once.
//
// A CKitMenu loads a menu resource like a CMenu; each of its popups, at any depth, gets a kit
// object of its own (GetSubMenu answers it), so the items of whichever popup is tracked reach
// the kit's MeasureItem and DrawItem. LoadToolBar takes the images of a toolbar resource, one per
// command (the toolbar's background colour, that of its top-left pixel, is transparent). Items
// keep their texts, ids and states, so ModifyMenu, RemoveMenu and the rest work on them as on
// any menu; TrackPopupMenu makes every item that is not a separator owner-drawn just before the
// menu is shown, with the icon of its command as the item's bitmap.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/wnd/AfxMenu.h"

class V3D_API CKitMenu : public CMenu {
    DECLARE_DYNCREATE(CKitMenu)
public:
    // The drawing styles; any other value draws as STYLE_ORIGINAL.
    enum {
        STYLE_ORIGINAL = 0, // the system's menu colours, icons on the menu background
        STYLE_XP = 1,       // white items beside a grey icon band, a framed selection
        STYLE_FLAT = 2,     // white items, the selection filled with the highlight colour
    };

    CKitMenu() = default;
    ~CKitMenu() override;

    // Selects the style of every kit menu; answers the style selected before.
    static int SetMenuDrawMode(int mode);
    static int GetMenuDrawMode();

    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL DestroyMenu();
    // The icons of the toolbar resource (and its bitmap of the same id), by command; FALSE when
    // the resource is missing or malformed.
    BOOL LoadToolBar(UINT nIDToolBar);
    // The kit object of the popup at nPos (null for a plain item or a bad position).
    CKitMenu* GetSubMenu(int nPos) const;
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    // The icon of a command (null without one); the kit keeps it.
    HBITMAP GetIcon(UINT nID) const;
    SIZE GetIconSize() const { return Root()->m_sizeIcon; }

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    const CKitMenu* Root() const { return m_pRoot ? m_pRoot : this; }
    void AdoptPopups(HMENU hMenu);
    void PrepareItems(HMENU hMenu);
    void ReleaseAll();

    CKitMenu* m_pRoot = nullptr;                     // the loaded menu, for a popup's object
    std::vector<std::unique_ptr<CKitMenu>> m_popups; // the root's objects of every popup
    std::map<UINT, HBITMAP> m_icons;                 // the root's icons, by command
    SIZE m_sizeIcon{16, 15};
};
