// The print-colour switch of the drawing renderer and the region tests of its hit tests. The
// look-ups of an entity's layer, line type, text style and block are members of ACAD_ENTITY.
#pragma once

#include "platform/core/Export.h"

// 0 (the start value): entities print and go to metafiles in black; otherwise in their colours.
V3D_API int SetDXFPrintColor(int on);
// The switch's value; the argument is not used.
V3D_API int GetDXFPrintColor(int unused);

class CFRegion;
class CFShape;

// Whether an outline lies in the picked area: mode != 0 every vertex inside the area; mode 0
// inside or crossing the area's boundary.
V3D_API int RegionInRegionTest(const CFRegion& area, const CFRegion& outline, int mode);
// Whether a shape lies in the picked area: mode != 0 its defining points (for a circle the
// corners of its bounding square) inside; mode 0 inside or crossing the boundary. A point
// shape is tested by its point alone.
V3D_API int ShapeInRegionTest(const CFRegion& area, const CFShape& shape, int mode);
