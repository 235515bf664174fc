// The print-colour switch of the drawing renderer and the region tests of its hit tests. The
// look-ups of an entity's layer, line type, text style and block are members of ACAD_ENTITY.
#pragma once

// 0 (the start value): entities print and go to metafiles in black; otherwise in their colours.
int SetDXFPrintColor(int on);
// The switch's value; the argument is not used.
int GetDXFPrintColor(int unused);
