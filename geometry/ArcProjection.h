// Arc centres from a chord and its rise or tangent angle; projection of a 3D point onto the
// drawing plane of a two-angle view.
#pragma once

#include "platform/core/Export.h"

// Centre of the arc from (x1, y1) to (x2, y2) whose rise is h: the arc's midpoint lies h to the
// right of the chord's direction (to the left for a negative h). h must not be 0. Answers 1.
V3D_API int Get_YuanXin_From_ShiGao(float x1, float y1, float x2, float y2, float h, float& cx,
                                    float& cy);
// Centre of the arc from (x1, y1) to (x2, y2) that leaves the first point at the angle t
// (radians) to the chord: positive t turns to the right of the chord's direction, as a positive
// rise does. Answers 1 with the centre, or 0 without writing when no centre exists (a chord of
// zero length, t = 0, |t| >= pi, or values that are not numbers).
V3D_API int Get_YuanXin_From_YangJiao(float x1, float y1, float x2, float y2, float t, float& cx,
                                      float& cy);
// (u, v): projection of (x, y, z) for the view angles a (turn about the vertical axis) and b
// (elevation), radians.
V3D_API void TouYing3Dto2D(float x, float y, float z, float a, float b, float& u, float& v);
