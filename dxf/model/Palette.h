// The library's 256-colour palette for colour numbers 0..255, the reverse search from an RGB
// colour to a palette index, and the rainbow ramp used for value bands.
#pragma once

#include "platform/core/Export.h"

class CString;

// Red, green and blue of palette entry index (below 0 taken as 0, above 255 as 255).
V3D_API void Get_AcadRGB(int index, int& r, int& g, int& b);

// The palette index chosen for an RGB colour, 0..255: successive range selection on red, then
// green, then blue, and the candidate with the smallest deviation (the earliest index on ties).
V3D_API int RGB2AcadIndex(int r, int g, int b);
// The same index written into str in decimal.
V3D_API int RGB2AcadIndex(int r, int g, int b, CString& str);

// Rainbow ramp: bits 8-15 of index choose the segment (0 red-yellow, 1 yellow-green,
// 2 green-cyan, 3 cyan-blue, 4 blue-magenta, 5 magenta-red), bits 0-7 the position in it.
// Segments 6 and above leave the outputs as they were.
V3D_API void Get_RGB(int index, int& r, int& g, int& b);

// One palette entry during the reverse search.
struct RGB_Index {
    int r, g, b;
    int index;
    double dev;
};
