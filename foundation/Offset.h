// Parallel offsets of lines and closed polygons.
#pragma once

#include "foundation/FPoint.h"
#include "foundation/FRegion.h"

// The segment moved by d along (dy, -dx) / length: for d > 0 to the right of its direction in
// a y-up frame (to its left in window pixels).
V3D_API void left_line(double x1, double y1, double x2, double y2, double d, double& ox1,
                       double& oy1, double& ox2, double& oy2);
// The same for two points; the z of q1 and q2 is left as it was.
V3D_API void leftline(CFPoint p1, CFPoint p2, float d, CFPoint& q1, CFPoint& q2);
// Offset position of vertex b between its neighbours a (before) and c (after): the meeting point
// of the two edges moved by d to their left (y-up frame); no mitre limit. z = 0.
V3D_API CFPoint offset_vertex(const CFPoint& a, const CFPoint& b, const CFPoint& c, float d);
// dst becomes the offset polygon of src (bulges dropped: edges offset as chords). For a
// counter-clockwise polygon a positive d shrinks it.
V3D_API void offset(CFRegion src, CFRegion& dst, float d);
// The same on n vertices (x[i], y[i]) into (ox[i], oy[i]).
V3D_API void offset(int n, float* x, float* y, float* ox, float* oy, float d);
