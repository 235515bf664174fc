// Lower-case plane geometry helpers: polar angle and length, line directions, distances,
// point on a 3D segment, triangle and polygon measures, line coefficients and crossings,
// moving and turning coordinates, offsets, turned rectangles, arc points and fillets.
//
// Most names exist as a float and a double overload taking the same arguments in the same
// order. Angles are radians, counter-clockwise from +x, directions in [0, 2*pi).
// A line (a, b, c) is the set a*y = b*x + c, with the larger component of (a, b) equal to 1.
#pragma once

#include "platform/core/Export.h"

// ---- float and double overloads -------------------------------------------------------------

// mode 1: the length of (x, y); any other mode: its direction in [0, 2*pi).
V3D_API float polar(float x, float y, int mode);
V3D_API double polar(double x, double y, int mode);

// Direction from (x1, y1) towards (x2, y2).
V3D_API float get_line_angle(float x1, float y1, float x2, float y2);
V3D_API double get_line_angle(double x1, double y1, double x2, double y2);

V3D_API float get_dist(float x1, float y1, float x2, float y2);
V3D_API double get_dist(double x1, double y1, double x2, double y2);
V3D_API double get_dist(double x1, double y1, double z1, double x2, double y2, double z2);

V3D_API float get_distsquare(float x1, float y1, float z1, float x2, float y2, float z2);
V3D_API double get_distsquare(double x1, double y1, double z1, double x2, double y2, double z2);
V3D_API int get_distsquare(int x1, int y1, int z1, int x2, int y2, int z2);

// 1 when P lies on the 3D segment A-B within tol. dAB and dAP are |AB| and |AP| when the
// caller knows them, any negative value otherwise.
V3D_API int JudgePointOnLine(const float A[3], const float B[3], const float P[3], float tol,
                             float dAB, float dAP);
V3D_API int JudgePointOnLine(const double A[3], const double B[3], const double P[3], double tol,
                             double dAB, double dAP);

// Signed triangle area (positive counter-clockwise) and twice that value.
V3D_API float area_tri(float x1, float y1, float x2, float y2, float x3, float y3);
V3D_API double area_tri(double x1, double y1, double x2, double y2, double x3, double y3);
V3D_API float det_tri(float x1, float y1, float x2, float y2, float x3, float y3);
V3D_API double det_tri(double x1, double y1, double x2, double y2, double x3, double y3);

// Signed area and centroid of a closed polygon of n vertices.
V3D_API float area_poli(int n, const float* x, const float* y);
V3D_API double area_poli(int n, const double* x, const double* y);
V3D_API void centroid_poli(int n, const float* x, const float* y, float* cx, float* cy);
V3D_API void centroid_poli(int n, const double* x, const double* y, double* cx, double* cy);

// Coefficients of the line through two different points.
V3D_API void line_func(float x1, float y1, float x2, float y2, float* a, float* b, float* c);
V3D_API void line_func(double x1, double y1, double x2, double y2, double* a, double* b, double* c);

// Crossing of two lines given by coefficients: 1 and the point, 0 (point untouched) when parallel.
V3D_API int line_func_inter(float a1, float b1, float c1, float a2, float b2, float c2, float* x,
                            float* y);
V3D_API int line_func_inter(double a1, double b1, double c1, double a2, double b2, double c2,
                            double* x, double* y);

// Crossing of the line through points 1, 2 with the line through points 3, 4.
V3D_API int line_point_inter(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4, float* x, float* y);
V3D_API int line_point_inter(double x1, double y1, double x2, double y2, double x3, double y3,
                             double x4, double y4, double* x, double* y);

// ---- float only -------------------------------------------------------------------------------

// Angle at (x2, y2) from the direction to (x3, y3) counter-clockwise to the direction to (x1, y1).
V3D_API float get_two_line_angle(float x1, float y1, float x2, float y2, float x3, float y3);
// Perimeter of the closed polygon.
V3D_API float zhouchang_poli(int n, const float* x, const float* y);
// Moves the origin to (dx, dy): x -= dx, y -= dy.
V3D_API void shift_coordinate(float dx, float dy, float* x, float* y);
// Turns the axes by a: (x, y) -> (x cos a + y sin a, y cos a - x sin a).
V3D_API void rotate_coordinate(float a, float* x, float* y);
// Moves the points by (dx, dy).
V3D_API void shift_points(int n, float* x, float* y, float dx, float dy);
// rotate_coordinate on every point.
V3D_API void rotate_points(int n, float* x, float* y, float a);
// The segment moved by d to its left (negative d: to its right).
V3D_API void line_offset_left(float x1, float y1, float x2, float y2, float d, float* ox1,
                              float* oy1, float* ox2, float* oy2);
// Corners of a w by h rectangle centred at (cx, cy), turned counter-clockwise by angle degrees.
V3D_API void get_rect_jiaodian(float cx, float cy, float w, float h, float angle, float xs[4],
                               float ys[4]);
// Fillet of radius r between the legs from the corner (x0, y0) through (x1, y1) and (x2, y2):
// centre and the tangent points on the first and the second leg. 0, or -1 (all outputs 0)
// when the three points are collinear.
V3D_API int Fillet(float x0, float y0, float x1, float y1, float x2, float y2, float r, float& cx,
                   float& cy, float& t1x, float& t1y, float& t2x, float& t2y);

// ---- double only ------------------------------------------------------------------------------

// The point reached on the circle (cx, cy, r) after the arc length s from the direction a0,
// counter-clockwise for dir = 1, clockwise for dir = -1; the centre when r < tol. Answers 1.
V3D_API int JH_GetXYOnArc(double r, double a0, double s, double cx, double cy, double dir,
                          double* x, double* y, double tol);
