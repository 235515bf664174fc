// Resources compiled into the library and registered under its module at load.
#pragma once

#include "platform/Platform.h"

// Dialog: the calculation-information window, with its rich-edit control.
#define IDD_QV_PROMPT 32727
#define IDC_QV_PROMPT_RICHEDIT 32728

// Language of the library's resources: Chinese (PRC).
#define V3D_RESOURCE_LANGUAGE 2052

// The bytes of the information window's dialog template (DLGTEMPLATE layout).
const unsigned char* V3dPromptDialogTemplate(unsigned* size);
