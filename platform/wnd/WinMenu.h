// Menus: HMENU records with items (strings, separators, owner-drawn items, popups), menu
// templates, window menus and TrackPopupMenu. Tracking is headless: a test hook chooses what
// the user would (PlatformSetMenuHook) and every tracked menu is logged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/wnd/WinUser.h"

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L

#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

struct MENUITEMINFO {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
typedef MENUITEMINFO* LPMENUITEMINFO;
typedef const MENUITEMINFO* LPCMENUITEMINFO;

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L

#ifndef WM_UNINITMENUPOPUP
#define WM_UNINITMENUPOPUP 0x0125
#define WM_MENUCOMMAND 0x0126
#endif
#ifndef WM_EXITMENULOOP
#define WM_EXITMENULOOP 0x0212
#endif

V3D_API HMENU CreateMenu();
V3D_API HMENU CreatePopupMenu();
// Destroys the menu and its popups.
V3D_API BOOL DestroyMenu(HMENU hMenu);
V3D_API BOOL IsMenu(HMENU hMenu);
// uIDNewItem is the popup's HMENU with MF_POPUP; lpNewItem is the text (MF_STRING), the item
// data (MF_OWNERDRAW) or a bitmap (MF_BITMAP).
V3D_API BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem);
V3D_API BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                        LPCTSTR lpNewItem);
V3D_API BOOL ModifyMenu(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                        LPCTSTR lpNewItem);
// Delete destroys a popup it removes; Remove keeps it.
V3D_API BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
V3D_API BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// The previous state (MF_GRAYED / MF_DISABLED, MF_CHECKED), or -1 when there is no such item.
V3D_API UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
V3D_API DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
V3D_API BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags);
V3D_API int GetMenuItemCount(HMENU hMenu);
// -1 for a popup or a bad position, 0 for a separator.
V3D_API UINT GetMenuItemID(HMENU hMenu, int nPos);
// The item's flags; for a popup the item count is in the high byte of the low word.
V3D_API UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
V3D_API int GetMenuString(HMENU hMenu, UINT uIDItem, LPTSTR lpString, int cchMax, UINT flags);
V3D_API HMENU GetSubMenu(HMENU hMenu, int nPos);
V3D_API BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);
V3D_API UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);
V3D_API BOOL GetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFO lpmii);
V3D_API BOOL SetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFO lpmii);
V3D_API BOOL InsertMenuItem(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFO lpmi);
V3D_API BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked,
                                HBITMAP hBitmapChecked);
// A menu from a menu template (standard or extended layout); null when the template is
// malformed or, for a resource, ends before its items do.
V3D_API HMENU LoadMenu(HINSTANCE hInstance, LPCTSTR lpMenuName);
V3D_API HMENU LoadMenuIndirect(const void* lpMenuTemplate);
// The menu bar of a top-level window.
V3D_API BOOL SetMenu(HWND hWnd, HMENU hMenu);
V3D_API HMENU GetMenu(HWND hWnd);
V3D_API BOOL DrawMenuBar(HWND hWnd);

// Shows the popup for the owner window and lets the user choose: WM_ENTERMENULOOP,
// WM_INITMENUPOPUP, owner-drawn items measured (WM_MEASUREITEM) and drawn (WM_DRAWITEM) into
// the menu window, the choice (the menu hook), WM_MENUSELECT, WM_UNINITMENUPOPUP,
// WM_EXITMENULOOP; then the chosen command is posted to the owner as WM_COMMAND, or returned
// with TPM_RETURNCMD. A greyed or disabled item gives nothing.
V3D_API BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                            const RECT* prcRect);
V3D_API BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, void* lptpm);
V3D_API BOOL EndMenu();

// ---- Tests ---------------------------------------------------------------------------------
struct TrackedMenuItem {
    std::string text; // empty for separators and items without strings
    UINT id;          // the popup's handle value for a popup item
    UINT type;        // MFT_ flags
    UINT state;       // MFS_ flags
    bool popup;
    HBITMAP bitmap; // the item's bitmap or icon (hbmpItem, or the checked-state bitmap)
    ULONG_PTR data;
};
struct TrackedMenu {
    HMENU hMenu;
    HWND owner;
    HWND menuWindow; // the pop-up window that shows the items (live during the hook)
    UINT flags;
    POINT pt;
    std::vector<TrackedMenuItem> items; // as shown, after WM_INITMENUPOPUP
    UINT chosen;                        // the command chosen, 0 when cancelled or not allowed
};
struct MenuChoice {
    enum Kind { Cancel, Command, Position } kind = Cancel;
    UINT value = 0; // a command id (searched in popups too), or a top-level position
    static MenuChoice ByCommand(UINT id) { return MenuChoice{Command, id}; }
    static MenuChoice ByPosition(UINT pos) { return MenuChoice{Position, pos}; }
};
// Chooses for the user; without a hook every menu is cancelled.
V3D_API void PlatformSetMenuHook(std::function<MenuChoice(const TrackedMenu&)> hook);
V3D_API const std::vector<TrackedMenu>& PlatformMenuLog();
V3D_API void PlatformClearMenuLog();
// Live menus (tests check that nothing leaks).
V3D_API size_t PlatformMenuCount();
