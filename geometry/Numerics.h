// Numerical methods: trapezoid refinement and Romberg integration, Neville interpolation,
// bisection, Gauss-Jordan inversion and Gaussian elimination. Matrices are dense and row-major.
#pragma once

#include "platform/core/Export.h"

// The n-th refinement of the trapezoid estimate of the integral of f over [a, b]. The estimate
// is kept in one running sum shared by all callers: n = 1 starts it afresh, every n > 1 refines
// what the previous call left (call with n = 1, 2, 3, ... in turn; not thread-safe).
V3D_API float trapzd(float (*f)(float), float a, float b, int n);
// Integral of f over [a, b] by Romberg extrapolation (at most 20 refinements).
V3D_API float integeration_romberg(float (*f)(float), float a, float b);
// Value *y at x of the polynomial through the n points (xa, ya), and *dy its error estimate.
V3D_API void polint(const float* xa, const float* ya, int n, float x, float* y, float* dy);
// A root of f in [a, b] by bisection (width below 0.0001); 0 when f(a) and f(b) have one sign.
V3D_API float two_divide_equ(float (*f)(float), float a, float b);
// Gauss-Jordan elimination with full pivoting: a (n by n) becomes its inverse, b (n by m) the
// solutions of a x = b.
V3D_API void gaussj(float* a, int n, float* b, int m);
V3D_API void gaussj(double* a, int n, double* b, int m);
// Gaussian elimination with partial pivoting: b (n by m) becomes the solution of a x = b and a is
// destroyed. 1 solved, 0 when a pivot falls below eps (a message box says so).
V3D_API int GetInverse(double* a, double* b, int n, int m, double eps);
