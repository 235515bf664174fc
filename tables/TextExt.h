// Marked-up text: a backquote starts a subscript, a caret a superscript, a tilde returns to
// normal text; a doubled backquote or caret stands for the mark itself; scripts are drawn in a
// font three quarters of the normal height.
#pragma once

#include "platform/Platform.h"

// Draws (draw != 0) or only measures the text with its top-left corner at (x, y); returns the
// widest line's width and the total height. (0, 0) for an empty text or a missing context.
V3D_API CSize Draw_Text_Ext(CDC* dc, int x, int y, CString text, COLORREF colour, LOGFONT font,
                            int draw);
