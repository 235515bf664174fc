// Dense matrix products, scattering of element matrices, 3D vector arithmetic and direction
// cosine matrices of local frames. Matrices are row-major: element (i, j) of an r by c matrix
// is at index i*c + j. Every name has a float and a double overload.
#pragma once

// C (m by p) = A (m by n) * B (n by p).
void mut_matrix(float* C, const float* A, const float* B, int m, int n, int p);
void mut_matrix(double* C, const double* A, const double* B, int m, int n, int p);
// C (m by p) = A^T * B, A stored as an n by m matrix.
void mut_matrix_1(float* C, const float* A, const float* B, int m, int n, int p);
void mut_matrix_1(double* C, const double* A, const double* B, int m, int n, int p);
// C (m by q) = A (m by n) * B (n by p) * D (p by q).
void mut_matrix_lr(float* C, const float* A, const float* B, const float* D, int m, int n, int p,
                   int q);
void mut_matrix_lr(double* C, const double* A, const double* B, const double* D, int m, int n,
                   int p, int q);
// C (m by q) = A^T * B * D, A stored as an n by m matrix.
void mut_matrix_lr_1(float* C, const float* A, const float* B, const float* D, int m, int n, int p,
                     int q);
void mut_matrix_lr_1(double* C, const double* A, const double* B, const double* D, int m, int n,
                     int p, int q);

// out (N by N) is cleared, then out[index[i]][index[j]] = a[i][j] for the indices in 0..N-1.
int matrix_transfer(const float* a, int n, const int* index, float* out, int N);
int matrix_transfer(const double* a, int n, const int* index, double* out, int N);

float vector_dot_vector(const float* u, const float* v);
double vector_dot_vector(const double* u, const double* v);
float vector_len(const float* u);
double vector_len(const double* u);
// w = u x v; answers 0.
int vector_cross_vector(const float* u, const float* v, float* w);
int vector_cross_vector(const double* u, const double* v, double* w);
// u.v / max(|u||v|, 1e-10) and |u x v| / max(|u||v|, 1e-10).
float vector_cos(const float* u, const float* v);
double vector_cos(const double* u, const double* v);
float vector_sin(const float* u, const float* v);
double vector_sin(const double* u, const double* v);

// lamda (3 by 3) with the local axes in its rows: global to local components.
int form_vecter_lamda(const float* ex, const float* ey, const float* ez, float* lamda);
int form_vecter_lamda(const double* ex, const double* ey, const double* ez, double* lamda);
// lamda = Rz(c) * Rx(b) * Rz(a).
int form_euler_lamda(float a, float b, float c, float* lamda);
int form_euler_lamda(double a, double b, double c, double* lamda);
// Euler angles of a frame, each in [0, pi]; ey is not used.
int get_euler_angle(const float* ex, const float* ey, const float* ez, float& a, float& b,
                    float& c);
int get_euler_angle(const double* ex, const double* ey, const double* ez, double& a, double& b,
                    double& c);
// Frame of a bar from (x[0], y[0], z[0]) to (x[1], y[1], z[1]) turned by roll about its axis;
// the local axes are the columns of lamda (local to global components).
int form_zhigan_lamda(const float* x, const float* y, const float* z, float roll, float* lamda);
int form_zhigan_lamda(const double* x, const double* y, const double* z, double roll,
                      double* lamda);
// p = lamda * p + origin.
int xyz_to_XYZ(const float* origin, const float* lamda, float* p);
int xyz_to_XYZ(const double* origin, const double* lamda, double* p);

namespace geometry_internal {
// out (n by n) is cleared, then out[index[i]][j] = a[i][j] for every index in 0..n-1.
int matrix_move_rows(const float* a, int n, const int* index, float* out);
int matrix_move_rows(const double* a, int n, const int* index, double* out);
} // namespace geometry_internal
