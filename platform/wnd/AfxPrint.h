// Printing and print preview of the document/view framework: the print information a view's
// printing virtuals receive and the state of a print preview.
#pragma once

#include "platform/wnd/AfxWnd.h"

struct CPrintInfo;
class CPrintPreviewState;
class CPreviewView;
