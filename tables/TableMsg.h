// Private window messages between the grid, its in-place editors, the hint window, the pick
// list, the input tables and the windows that own grids. All are sent synchronously; a
// receiver that does not handle one loses nothing.
#pragma once

#include "platform/Platform.h"

#define WM_TABLEWND_UPDATETABLE (WM_USER + 0x1201)    // 0x1601 host -> owner of a grid
#define WM_TABLEWND_EDITLOSTFOCUS (WM_USER + 0x1202)  // 0x1602 edit, pick list -> grid
#define WM_TABLEWND_EDITRETURN (WM_USER + 0x1203)     // 0x1603 next editable cell
#define WM_TABLEWND_EDITSHIFTTAB (WM_USER + 0x1204)   // 0x1604 previous editable cell
#define WM_TABLEWND_EDITUPKEY (WM_USER + 0x1205)      // 0x1605 cell above
#define WM_TABLEWND_EDITDOWNKEY (WM_USER + 0x1206)    // 0x1606 cell below
#define WM_TABLEWND_COMBOLOSTFOCUS (WM_USER + 0x1207) // 0x1607 combo -> grid
#define WM_TABLEWND_COMBOSELCHANGE (WM_USER + 0x1208) // 0x1608 combo -> its parent
#define WM_TABLEWND_CELLENTER (WM_USER + 0x1209)      // 0x1609 grid -> owner (row, column)
#define WM_TABLEWND_DATACHANGED (WM_USER + 0x1210)    // 0x1610 input tables -> owner
#define WM_TABLEWND_CURROWCHANGE (WM_USER + 0x1211)   // 0x1611 grid -> owner (row, grid)
#define WM_TABLEWND_EDITLDBCLICK (WM_USER + 0x1212)   // 0x1612 edit -> grid
#define WM_TABLEWND_COMBOLDBCLICK (WM_USER + 0x1213)  // 0x1613 combo -> grid
#define WM_TABLEWND_CELLDBLCLK (WM_USER + 0x1214)     // 0x1614 grid -> owner (row, column)
#define WM_TABLEWND_EDITESCAPE (WM_USER + 0x1215)     // 0x1615 edit, combo, pick list -> grid
#define WM_TABLEWND_COMBOCLOSEUP (WM_USER + 0x1216)   // 0x1616 combo -> grid
#define WM_TABLEWND_BUTTONCLICK (WM_USER + 0x1217)    // 0x1617 button -> grid; grid -> owner
#define WM_TABLEWND_CLEARHINT (WM_USER + 0x1218)      // 0x1618 hint window -> its owner
