// What the sources of tables/ share among themselves.
#pragma once

#include "platform/Platform.h"

namespace v3d_internal {

// Owner drawing of bitmap-resource combo items (the bitmap combo box and the grid's cell
// combo share it).
void DrawBitmapItem(LPDRAWITEMSTRUCT dis);
void MeasureBitmapItem(LPMEASUREITEMSTRUCT mis);
int CompareBitmapItems(LPCOMPAREITEMSTRUCT cis);
BOOL EraseBitmapCombo(CWnd* box, CDC* pDC);

// Splits a comma-separated list into items: each comma ends an item, empty items between
// commas stay, and one trailing comma ends the last item without making an empty one.
void SplitItemList(const CString& text, CStringArray& items);

// The cursor's screen position lies in the window's rectangle.
bool CursorInWindow(const CWnd* wnd);

} // namespace v3d_internal
