// Small numeric chores: comparisons within a combined relative and absolute tolerance, linear
// interpolation (two points, by plane distance, in tables with and without jumps), rounding up
// to a module, the determinant of a dense matrix, sorted arrays and array extremes.
#pragma once

#include "platform/Platform.h"
#include "foundation/FPoint.h"

// a and b equal within tol: tol*|m| + tol > |a - b|, m the operand of smaller magnitude.
V3D_API bool eq(double a, double b, double tol);
// 0 when eq, -1 when b > a, else 1.
V3D_API int cmp(double a, double b, double tol);

// Value at (x, y) interpolated by its distance from (x1, y1) between val1 at (x1, y1) and val2
// at (x2, y2); the point is not projected onto the segment.
V3D_API double InterPolation(double x1, double y1, double x2, double y2, double x, double y,
                             double val1, double val2);
// y at x on the line through (x1, y1), (x2, y2); for a vertical pair y2 when takeSecond, else y1.
V3D_API float LinearInsert(float x1, float y1, float x2, float y2, float x, int takeSecond);

// Table value at v (ascending abscissas), extrapolating with the end segments.
V3D_API float liner_inter(const float* x, const float* y, int n, float v);
// Table with jumps: between break points i and i+1 the function runs from (x[i], yR[i]) to
// (x[i+1], yL[i+1]); at a break point the left form answers yL, the right form yR; 0 outside.
V3D_API float liner_inter_2_left(int n, const float* x, const float* yL, const float* yR, float v);
V3D_API float liner_inter_2_right(int n, const float* x, const float* yL, const float* yR, float v);

// Drops the fractional part of *value, then raises it to a multiple of module
// (250 stays 250, 251 becomes 300 for module 50). A module of 0 leaves *value unchanged.
V3D_API void Engineering_mode(float* value, int module);

// Determinant of the n by n row-major matrix a (left unchanged).
V3D_API double Mat_Det(int n, const double* a);

// Inserts v into the ascending array unless an element lies within 1e-6 of it: 1 inserted,
// 0 already present.
V3D_API int Add_Float_To_FloatArray(CArray<float, float>& array, float v);
// Inserts p into the array kept in order of x, then y, then z (each compared within tol;
// descending order when descending is non-zero) unless an element matches it within tol on all
// three axes: 1 inserted, 0 already present.
V3D_API int AddOneCFPoint2Array(CArray<CFPoint, CFPoint>* array, CFPoint p, int descending,
                                float tol);

// Selection sort of values ascending; partner[] is moved alike.
V3D_API void SortFloatArray(int n, float* values, float* partner);

// Extremes of a[0..n-1]; *index gets the first position. The magnitude forms return the
// magnitude. For n < 1 they answer 0 with *index = -1.
V3D_API float get_dim_max(int n, const float* a, int* index);
V3D_API float get_dim_min(int n, const float* a, int* index);
V3D_API float get_dim_absmax(int n, const float* a, int* index);
V3D_API float get_dim_absmin(int n, const float* a, int* index);
