// Resources compiled into the library and registered under its module at load.
#pragma once

#include <vector>

#include "platform/Platform.h"

// Dialog: the calculation-information window, with its rich-edit control.
#define IDD_QV_PROMPT 32727
#define IDC_QV_PROMPT_RICHEDIT 32728

// Menu: popups "Catch" (one-shot snaps), "dxfbuton" (viewer navigation) and "TableWnd" (the
// grid's row menu).
#define IDR_V3D_POPUPMENUS 32703
// Toolbar with the 20 x 20 icons of the viewer's and the row menu's commands.
#define IDR_V3D_MENUICONS 32708

// Language of the library's resources: Chinese (PRC).
#define V3D_RESOURCE_LANGUAGE 2052

// The bytes of the information window's dialog template (DLGTEMPLATE layout).
const unsigned char* V3dPromptDialogTemplate(unsigned* size);

// The menu template (standard layout) and the toolbar resource with its bitmap (a packed
// 24-bit DIB whose 20 x 20 cells are the buttons' icons in order).
const std::vector<unsigned char>& V3dPopupMenuTemplate();
const std::vector<unsigned char>& V3dMenuIconsToolbar();
const std::vector<unsigned char>& V3dMenuIconsBitmap();
