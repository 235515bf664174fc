// Dense matrix products, scattering of element matrices, 3D vector arithmetic and direction
// cosine matrices of local frames. Matrices are row-major: element (i, j) of an r by c matrix
// is at index i*c + j. Every name has a float and a double overload.
#pragma once

#include "platform/core/Export.h"

// C (m by p) = A (m by n) * B (n by p).
V3D_API void mut_matrix(float* C, const float* A, const float* B, int m, int n, int p);
V3D_API void mut_matrix(double* C, const double* A, const double* B, int m, int n, int p);
// C (m by p) = A^T * B, A stored as an n by m matrix.
V3D_API void mut_matrix_1(float* C, const float* A, const float* B, int m, int n, int p);
V3D_API void mut_matrix_1(double* C, const double* A, const double* B, int m, int n, int p);
// C (m by q) = A (m by n) * B (n by p) * D (p by q).
V3D_API void mut_matrix_lr(float* C, const float* A, const float* B, const float* D, int m, int n,
                           int p, int q);
V3D_API void mut_matrix_lr(double* C, const double* A, const double* B, const double* D, int m,
                           int n, int p, int q);
// C (m by q) = A^T * B * D, A stored as an n by m matrix.
V3D_API void mut_matrix_lr_1(float* C, const float* A, const float* B, const float* D, int m, int n,
                             int p, int q);
V3D_API void mut_matrix_lr_1(double* C, const double* A, const double* B, const double* D, int m,
                             int n, int p, int q);

// out (N by N) is cleared, then out[index[i]][index[j]] = a[i][j] for the indices in 0..N-1.
V3D_API int matrix_transfer(const float* a, int n, const int* index, float* out, int N);
V3D_API int matrix_transfer(const double* a, int n, const int* index, double* out, int N);

V3D_API float vector_dot_vector(const float* u, const float* v);
V3D_API double vector_dot_vector(const double* u, const double* v);
V3D_API float vector_len(const float* u);
V3D_API double vector_len(const double* u);
// w = u x v; answers 0.
V3D_API int vector_cross_vector(const float* u, const float* v, float* w);
V3D_API int vector_cross_vector(const double* u, const double* v, double* w);
// u.v / max(|u||v|, 1e-10) and |u x v| / max(|u||v|, 1e-10).
V3D_API float vector_cos(const float* u, const float* v);
V3D_API double vector_cos(const double* u, const double* v);
V3D_API float vector_sin(const float* u, const float* v);
V3D_API double vector_sin(const double* u, const double* v);

// lamda (3 by 3) with the local axes in its rows: global to local components.
V3D_API int form_vecter_lamda(const float* ex, const float* ey, const float* ez, float* lamda);
V3D_API int form_vecter_lamda(const double* ex, const double* ey, const double* ez, double* lamda);
// lamda = Rz(c) * Rx(b) * Rz(a).
V3D_API int form_euler_lamda(float a, float b, float c, float* lamda);
V3D_API int form_euler_lamda(double a, double b, double c, double* lamda);
// Euler angles of a frame, each in [0, pi]; ey is not used.
V3D_API int get_euler_angle(const float* ex, const float* ey, const float* ez, float& a, float& b,
                            float& c);
V3D_API int get_euler_angle(const double* ex, const double* ey, const double* ez, double& a,
                            double& b, double& c);
// Frame of a bar from (x[0], y[0], z[0]) to (x[1], y[1], z[1]) turned by roll about its axis;
// the local axes are the columns of lamda (local to global components).
V3D_API int form_zhigan_lamda(const float* x, const float* y, const float* z, float roll,
                              float* lamda);
V3D_API int form_zhigan_lamda(const double* x, const double* y, const double* z, double roll,
                              double* lamda);
// p = lamda * p + origin.
V3D_API int xyz_to_XYZ(const float* origin, const float* lamda, float* p);
V3D_API int xyz_to_XYZ(const double* origin, const double* lamda, double* p);
