/*
 * Dense row-major matrix products, index-driven scattering of square matrices, 3-vector arithmetic
 * and 3 by 3 axis transforms. Templates do the work behind pairs of float and double overloads,
 * except in form_zhigan_lamda, whose float version calls the double one. The plain product
 * underlies the triple product, the Euler and bar matrices and the point transform. Two layouts
 * coexist: form_vecter_lamda and form_euler_lamda put the local axes in rows, form_zhigan_lamda
 * puts them in columns, and xyz_to_XYZ reads columns as axes. No state survives a call, and
 * callers supply the result arrays.
 */
#include "geometry/Matrix.h"

#include <cmath>
#include <new>

#include "geometry/Report.h"
#include "geometry/Internal.h"

namespace {

// C (m by p) = A (m by n) * B (n by p). Entries of C are stored while A and B are still being
// read, so C must not overlap either; mut_t handles the case where it does. With n = 0 the sums
// are empty and C becomes zero.
template <class T>
void mut_into(T* C, const T* A, const T* B, int m, int n, int p)
{
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < p; ++j) {
            T s = 0;
            for (int k = 0; k < n; ++k) s += A[i * n + k] * B[k * p + j];
            C[i * p + j] = s;
        }
}

// A result written over one of its factors (p = T * p) is formed aside first.
template <class T>
void mut_t(T* C, const T* A, const T* B, int m, int n, int p)
{
    // Compares start addresses only: a result that begins partway into a factor takes the direct
    // path, so callers must not pass one.
    if (C != A && C != B) {
        mut_into(C, A, B, m, n, p);
        return;
    }
    // Negative or zero dimensions count as an empty result; the allocation below then still asks
    // for one element.
    const size_t count = static_cast<size_t>(m > 0 ? m : 0) * (p > 0 ? p : 0);
    T* work = new (std::nothrow) T[count > 0 ? count : 1];
    if (!work) {
        // The failure is reported through tell_error alone; C keeps its old contents.
        tell_error(301, "Out of memery in mut_matrix");
        return;
    }
    mut_into(work, A, B, m, n, p);
    for (size_t i = 0; i < count; ++i) C[i] = work[i];
    delete[] work;
}

// A is stored n by m; C = A^T * B.
template <class T>
void mut_1_t(T* C, const T* A, const T* B, int m, int n, int p)
{
    // Writes straight into C with no aliasing test, unlike mut_t, so C must be separate from A and
    // B. A is walked down its columns: with m = 2, entry (1, 0) of C starts from A[1], then A[3],
    // A[5].
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < p; ++j) {
            T s = 0;
            for (int k = 0; k < n; ++k) s += A[k * m + i] * B[k * p + j];
            C[i * p + j] = s;
        }
}

// C = A * B * D, or A^T * B * D with transposeA, for shapes m by n, n by p, p by q. A * B is
// formed in scratch storage, so C may be the same array as A or B; mut_t covers C being D.
template <class T>
void mut_lr_t(T* C, const T* A, const T* B, const T* D, int m, int n, int p, int q, bool transposeA)
{
    T* work = new (std::nothrow) T[static_cast<size_t>(m > 0 ? m : 1) * (p > 0 ? p : 1)];
    if (!work) {
        tell_error(301, "Out of memery in mut_matrix_lr");
        return;
    }
    if (transposeA)
        mut_1_t(work, A, B, m, n, p);
    else
        mut_t(work, A, B, m, n, p);
    mut_t(C, work, D, m, p, q);
    delete[] work;
}

// Scatters the n by n matrix a into the N by N matrix out, renumbering rows and columns through
// index. An index outside 0..N-1 drops that row and column. Repeated indices overwrite rather than
// add, so the last one wins. With n = 2, N = 3 and index {2, 0}, a[1] (row 0, column 1) lands in
// out[6] (row 2, column 0). Clearing out comes first, so it must not share storage with a.
template <class T>
int transfer_t(const T* a, int n, const int* index, T* out, int N)
{
    for (int i = 0; i < N * N; ++i) out[i] = 0;
    for (int i = 0; i < n; ++i) {
        if (index[i] < 0 || index[i] >= N) continue;
        for (int j = 0; j < n; ++j) {
            if (index[j] < 0 || index[j] >= N) continue;
            out[index[i] * N + index[j]] = a[i * n + j];
        }
    }
    return 1;
}

// Rows are renumbered but columns stay, unlike transfer_t. A target row that no index names
// remains zero, and of two rows sent to the same target the later one stays.
template <class T>
int move_rows_t(const T* a, int n, const int* index, T* out)
{
    for (int i = 0; i < n * n; ++i) out[i] = 0;
    for (int i = 0; i < n; ++i) {
        if (index[i] < 0 || index[i] >= n) continue;
        for (int j = 0; j < n; ++j) out[index[i] * n + j] = a[i * n + j];
    }
    return 1;
}

template <class T>
T dot_t(const T* u, const T* v)
{
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

template <class T>
T len_t(const T* u)
{
    return std::sqrt(dot_t(u, u));
}

template <class T>
void cross_t(const T* u, const T* v, T* w)
{
    // All three components are computed before w is written, so w may be u or v.
    T x = u[1] * v[2] - u[2] * v[1];
    T y = u[2] * v[0] - u[0] * v[2];
    T z = u[0] * v[1] - u[1] * v[0];
    w[0] = x;
    w[1] = y;
    w[2] = z;
}

// Divisor for cos_t and sin_t, kept at 1e-10 or more so that a zero vector gives 0 instead of a
// division by zero. Very short vectors are affected too: two parallel vectors of length 1e-6 have
// a length product of 1e-12 and a reported cosine of 0.01.
template <class T>
T floor_len(const T* u, const T* v)
{
    T l = len_t(u) * len_t(v);
    return l > T(1e-10) ? l : T(1e-10);
}

template <class T>
T cos_t(const T* u, const T* v)
{
    return dot_t(u, v) / floor_len(u, v);
}

// Taken from the length of the cross product, so the result is never negative and does not tell
// the sense of the turn.
template <class T>
T sin_t(const T* u, const T* v)
{
    T w[3];
    cross_t(u, v, w);
    return len_t(w) / floor_len(u, v);
}

// The dot products with the unit vectors pick out components, so row r of lamda is e[r] and lamda
// times a column gives its components along ex, ey, ez. The inputs are used as given, without
// normalising. lamda is cleared first and must not overlap them.
template <class T>
int vecter_lamda_t(const T* ex, const T* ey, const T* ez, T* lamda)
{
    const T E[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const T* e[3] = {ex, ey, ez};
    for (int i = 0; i < 9; ++i) lamda[i] = 0;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) lamda[3 * r + k] = dot_t(e[r], E[k]);
    return 1;
}

// lamda = zc * xb * za: a turn by a about z, then b about the new x, then c about the new z, in
// radians. The rows are the turned axes: a = 90 degrees with b = c = 0 gives a first row of (0, 1,
// 0), the new x along the old y.
template <class T>
int euler_lamda_t(T a, T b, T c, T* lamda)
{
    const T za[9] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
    const T xb[9] = {1, 0, 0, 0, std::cos(b), std::sin(b), 0, -std::sin(b), std::cos(b)};
    const T zc[9] = {std::cos(c), std::sin(c), 0, -std::sin(c), std::cos(c), 0, 0, 0, 1};
    T t[9];
    mut_t(t, xb, za, 3, 3, 3);
    mut_t(lamda, zc, t, 3, 3, 3);
    return 1;
}

// Rounding can carry a cosine slightly past 1 or -1, where acos would return NaN.
template <class T>
T acos_clamped(T c)
{
    if (c > T(1)) c = T(1);
    if (c < T(-1)) c = T(-1);
    return std::acos(c);
}

// The angles come from acos and lie in 0..pi. When ez is parallel to Z, N is the zero vector, both
// cosines become 0 and a and c come out as pi/2.
template <class T>
int euler_angle_t(const T* ex, const T* ez, T& a, T& b, T& c)
{
    const T X[3] = {1, 0, 0}, Z[3] = {0, 0, 1};
    b = acos_clamped(cos_t(Z, ez));
    T N[3];
    cross_t(ez, Z, N);
    a = acos_clamped(cos_t(X, N));
    c = acos_clamped(cos_t(N, ex));
    return 1;
}

template <class T>
int xyz_t(const T* origin, const T* lamda, T* p)
{
    T t[3];
    // The product goes to t because p is its input; the origin is added after the rotation, giving
    // p = origin + lamda * p.
    mut_t(t, lamda, p, 3, 3, 1);
    for (int k = 0; k < 3; ++k) p[k] = t[k] + origin[k];
    return 1;
}

} // namespace

void mut_matrix(float* C, const float* A, const float* B, int m, int n, int p)
{
    mut_t(C, A, B, m, n, p);
}
void mut_matrix(double* C, const double* A, const double* B, int m, int n, int p)
{
    mut_t(C, A, B, m, n, p);
}
void mut_matrix_1(float* C, const float* A, const float* B, int m, int n, int p)
{
    mut_1_t(C, A, B, m, n, p);
}
void mut_matrix_1(double* C, const double* A, const double* B, int m, int n, int p)
{
    mut_1_t(C, A, B, m, n, p);
}
void mut_matrix_lr(float* C, const float* A, const float* B, const float* D, int m, int n, int p,
                   int q)
{
    mut_lr_t(C, A, B, D, m, n, p, q, false);
}
void mut_matrix_lr(double* C, const double* A, const double* B, const double* D, int m, int n,
                   int p, int q)
{
    mut_lr_t(C, A, B, D, m, n, p, q, false);
}
void mut_matrix_lr_1(float* C, const float* A, const float* B, const float* D, int m, int n, int p,
                     int q)
{
    mut_lr_t(C, A, B, D, m, n, p, q, true);
}
void mut_matrix_lr_1(double* C, const double* A, const double* B, const double* D, int m, int n,
                     int p, int q)
{
    mut_lr_t(C, A, B, D, m, n, p, q, true);
}

int matrix_transfer(const float* a, int n, const int* index, float* out, int N)
{
    return transfer_t(a, n, index, out, N);
}
int matrix_transfer(const double* a, int n, const int* index, double* out, int N)
{
    return transfer_t(a, n, index, out, N);
}

float vector_dot_vector(const float* u, const float* v)
{
    return dot_t(u, v);
}
double vector_dot_vector(const double* u, const double* v)
{
    return dot_t(u, v);
}
float vector_len(const float* u)
{
    return len_t(u);
}
double vector_len(const double* u)
{
    return len_t(u);
}
int vector_cross_vector(const float* u, const float* v, float* w)
{
    // The return value is a constant 0, whereas the matrix builders return 1.
    cross_t(u, v, w);
    return 0;
}
int vector_cross_vector(const double* u, const double* v, double* w)
{
    cross_t(u, v, w);
    return 0;
}
float vector_cos(const float* u, const float* v)
{
    return cos_t(u, v);
}
double vector_cos(const double* u, const double* v)
{
    return cos_t(u, v);
}
float vector_sin(const float* u, const float* v)
{
    return sin_t(u, v);
}
double vector_sin(const double* u, const double* v)
{
    return sin_t(u, v);
}

int form_vecter_lamda(const float* ex, const float* ey, const float* ez, float* lamda)
{
    return vecter_lamda_t(ex, ey, ez, lamda);
}
int form_vecter_lamda(const double* ex, const double* ey, const double* ez, double* lamda)
{
    return vecter_lamda_t(ex, ey, ez, lamda);
}
int form_euler_lamda(float a, float b, float c, float* lamda)
{
    return euler_lamda_t(a, b, c, lamda);
}
int form_euler_lamda(double a, double b, double c, double* lamda)
{
    return euler_lamda_t(a, b, c, lamda);
}
// ey is accepted but not read: the angles follow from ex and ez alone.
int get_euler_angle(const float* ex, const float* /*ey*/, const float* ez, float& a, float& b,
                    float& c)
{
    return euler_angle_t(ex, ez, a, b, c);
}
int get_euler_angle(const double* ex, const double* /*ey*/, const double* ez, double& a, double& b,
                    double& c)
{
    return euler_angle_t(ex, ez, a, b, c);
}

// Columns of lamda are the bar's axes, the first pointing from end 0 to end 1; roll (radians)
// turns the other two about it.
int form_zhigan_lamda(const double* x, const double* y, const double* z, double roll, double* lamda)
{
    double d[3] = {x[1] - x[0], y[1] - y[0], z[1] - z[0]};
    double L = vector_len(d);
    double Lxy = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    double cr = std::cos(roll), sr = std::sin(roll);
    // Lxy / L is the sine of the angle to the vertical, scaled to degrees. For a rise of 100, a
    // horizontal offset of 1 gives 0.57 and counts as vertical, while 2 gives 1.15 and does not.
    // Zero length makes the ratio NaN, which fails the comparison and reaches the other branch.
    if ((Lxy / L) * 180 / 3.1415927410125732 > 1.0) {
        const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
        const double p[3] = {d[0], d[1], 0};
        // The cosine against Y serves as the signed sine of the plan angle, and the one against Z
        // as that of the slope. For d = (3, 4, 0) they give c1 = 0.6, s1 = 0.8, c2 = 1, s2 = 0 and
        // a first column of (0.6, 0.8, 0).
        double c1 = vector_cos(X, p), s1 = vector_cos(Y, p);
        double c2 = vector_cos(p, d), s2 = vector_cos(Z, d);
        const double A[9] = {c1, -s1, 0, s1, c1, 0, 0, 0, 1};
        const double B[9] = {c2, 0, -s2, 0, 1, 0, s2, 0, c2};
        // Roll multiplies from the right, so it mixes columns two and three and leaves the bar
        // direction alone.
        const double C[9] = {1, 0, 0, 0, cr, sr, 0, -sr, cr};
        mut_matrix_lr(lamda, A, B, C, 3, 3, 3, 3);
    } else {
        // A vertical bar (or one of zero length): a fixed permutation of the rolled axes.
        const double R[9] = {1, 0, 0, 0, cr, sr, 0, -sr, cr};
        // The first column is exactly +Z or -Z, so a slight lean is dropped; the second is X in
        // both before roll. A zero-length bar uses down, since d[2] is not above 0.
        const double up[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
        const double down[9] = {0, 1, 0, 0, 0, -1, -1, 0, 0};
        mut_matrix(lamda, d[2] > 0 ? up : down, R, 3, 3, 3);
    }
    return 1;
}

int form_zhigan_lamda(const float* x, const float* y, const float* z, float roll, float* lamda)
{
    // Widened before the end points are subtracted, so the differences and the vertical test are
    // evaluated in double; only the finished matrix is narrowed.
    double xd[2] = {x[0], x[1]}, yd[2] = {y[0], y[1]}, zd[2] = {z[0], z[1]};
    double l[9];
    form_zhigan_lamda(xd, yd, zd, static_cast<double>(roll), l);
    for (int k = 0; k < 9; ++k) lamda[k] = static_cast<float>(l[k]);
    return 1;
}

int xyz_to_XYZ(const float* origin, const float* lamda, float* p)
{
    return xyz_t(origin, lamda, p);
}
int xyz_to_XYZ(const double* origin, const double* lamda, double* p)
{
    return xyz_t(origin, lamda, p);
}

namespace v3d_internal {
int matrix_move_rows(const float* a, int n, const int* index, float* out)
{
    return move_rows_t(a, n, index, out);
}
int matrix_move_rows(const double* a, int n, const int* index, double* out)
{
    return move_rows_t(a, n, index, out);
}
} // namespace v3d_internal
