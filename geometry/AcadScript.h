// Writers of drawing-script command lines: each call appends exactly one line to an open file.
// Points are written x,y with two decimals; trailing blanks answer the command's last prompt.
#pragma once

#include <cstdio>

#include "platform/core/Export.h"

V3D_API void acad_circle(FILE* file, float x, float y, float r);
V3D_API void acad_line(FILE* file, float x1, float y1, float x2, float y2);
V3D_API void acad_3dface(FILE* file, float x1, float y1, float x2, float y2, float x3, float y3);
// The width is the last argument but the third value written.
V3D_API void acad_pline(FILE* file, float x1, float y1, float x2, float y2, float w);
V3D_API void acad_pline_mut_p(FILE* file, int n, const float* xs, const float* ys, float w);
// Arc about (cx, cy) from (x1, y1) counter-clockwise to (x2, y2).
V3D_API void acad_arc(FILE* file, float cx, float cy, float x1, float y1, float x2, float y2);
V3D_API void acad_text(FILE* file, float x, float y, const char* text, float h);
// angle in degrees.
V3D_API void acad_text_angle(FILE* file, float x, float y, const char* text, float h, float angle);
// Text at station k of parts equal divisions of the segment, side text lines across it
// (0 just left of the segment, -1 just right of it).
V3D_API void acad_text_along_line(FILE* file, float x1, float y1, float x2, float y2, int parts,
                                  int k, const char* text, float h, int side);
// The same place, turned by a further 90 degrees.
V3D_API void acad_text_vertical_line(FILE* file, float x1, float y1, float x2, float y2, int parts,
                                     int k, const char* text, float h, int side);
// Text centred on station k of parts divisions of the arc about (cx, cy) from the direction of
// (x1, y1) counter-clockwise to the direction of (x2, y2); positive sides move to the centre.
V3D_API void acad_text_along_arc(FILE* file, float cx, float cy, float x1, float y1, float x2,
                                 float y2, int parts, int k, const char* text, float h, float side);
V3D_API void acad_layer(FILE* file, const char* option, const char* name);
V3D_API void acad_color(FILE* file, const char* colour);
V3D_API void acad_zoom(FILE* file, const char* how);
