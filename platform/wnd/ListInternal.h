// Private to the window system: the items of list boxes and combo boxes, and the list window
// that both show (a list box, or the pop-up list of a combo box).
#pragma once

#include <string>
#include <vector>

#include "platform/wnd/WinLists.h"
#include "platform/wnd/WndInternal.h"

namespace v3d_internal {

struct ListItem {
    std::string text; // empty for items without strings
    ULONG_PTR data = 0;
    UINT height = 0; // variable owner draw
    bool selected = false;
};

// The items of one list and the rules for adding, finding and removing them. Messages about
// items (compare, delete, measure) go to the parent of `ctl` with `ctlType`.
struct ItemList {
    std::vector<ListItem> items;
    HWND ctl = nullptr;
    UINT ctlType = ODT_LISTBOX;
    bool sorted = false;
    bool hasStrings = true;
    bool ownerDraw = false;
    bool variable = false;
    UINT itemHeight = 16;
    int cur = -1; // the selection (single) or the caret (multiple)
    int top = 0;

    int Count() const { return (int)items.size(); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    // Adds at the sorted place (or at the end); lParam is the text, or the item data of a list
    // without strings. Returns the index.
    int Add(LPARAM lParam);
    // At index (-1: the end); returns the index or LB_ERR.
    int Insert(int index, LPARAM lParam);
    // Returns the remaining count or LB_ERR.
    int Delete(int index);
    void Reset();
    // The first item after `after` (wrapping) whose text starts with (or equals) the text; for
    // lists without strings, whose data equals lParam.
    int Find(int after, LPARAM lParam, bool exact) const;
    // Text into buf (or the item data bytes for lists without strings); LB_ERR for a bad index.
    LRESULT GetText(int index, char* buf) const;
    LRESULT GetTextLen(int index) const;
    UINT HeightOf(int index) const;
    // Measures item i (variable owner draw) or the list (fixed, i = 0) with WM_MEASUREITEM.
    UINT Measure(int i, ULONG_PTR data);

private:
    int Compare(const ListItem& a, int ia, const ListItem& b) const;
    void SendDelete(int index);
    ListItem Make(LPARAM lParam) const;
};

// Sends WM_DRAWITEM for item i (-1: the selection field or an empty list) into hDC.
void DrawListItem(const ItemList& list, int i, HDC hDC, const RECT& rc, UINT action, UINT state);

// The pop-up list of a combo box (class "ComboLBox"). The combo owns it and is told about the
// user's choice with these private messages to the combo: wParam is the chosen index, or -1
// for a cancel.
#define V3D_CBM_LISTDONE (WM_USER + 0x7C01)
struct ComboListLink {
    HWND combo = nullptr;
    ItemList* list = nullptr; // the combo's items
    bool ignoreFirstUp = false;
    int hot = -1; // the highlighted item (follows the mouse and the keys)
};
HWND CreateComboList(HWND combo, ItemList* list);
// The LB_ messages about items (add, insert, delete, reset, count, texts, data, find, top
// index); false for any other message.
bool ItemMessage(ItemList& l, UINT m, WPARAM w, LPARAM lp, LRESULT* res);
void RegisterListClasses();
void RegisterComboClass();
ComboListLink* ComboListOf(HWND hList);

} // namespace v3d_internal
