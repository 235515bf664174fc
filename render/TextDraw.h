// How texts are drawn and measured: the scale of drawn text heights and the choice between the
// shape fonts and a TrueType face.
#pragma once

#include "platform/Platform.h"

class ACAD_STYLE;

// Multiplies every text height drawn on a device context or in OpenGL (1.0 at start). Extents,
// hit tests and measured widths use the unscaled heights.
extern V3D_API float G_RatioText;

// Whether texts of the style are drawn in a TrueType face, written into face (at least 32
// characters): the style's font file, upper-cased, naming one of "宋体", "黑体", "楷体_GB2312" and
// "仿宋_GB2312" gives that face; any other style is drawn with the shape fonts (0) when both
// are loaded, else in "宋体" (1).
V3D_API int Is_TrueType_Style(ACAD_STYLE* style, char* face);
