/*
 * Checks the matrix products, vector measures and local-frame routines against values worked out
 * by hand. Matrices are flat arrays stored row by row, and the expected values are kept in double
 * so that one table serves float and double. The frame tests build a frame from a bar's end points
 * or from three angles, and the Euler test also feeds frames back in to recover the angles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Geometry.h"
#include "geometry/Internal.h"

namespace {

// A tol of 0 demands exact equality, which holds for the small whole numbers in Products because
// float represents them exactly. The index printed on failure is the flat one: in a 3 by 3 matrix,
// 5 means row 1, column 2.
template <class T>
void ExpectMatrix(const T* got, const double* want, int count, double tol, const char* what)
{
    for (int i = 0; i < count; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}

template <class T>
void Products()
{
    const T A[4] = {1, 2, 3, 4}, B[2] = {5, 6};
    T C[2];
    mut_matrix(C, A, B, 2, 2, 1);
    const double w1[2] = {17, 39};
    ExpectMatrix(C, w1, 2, 0, "A B");
    T p[2] = {5, 6};
    // The destination is also a factor. If p[0] became 17 before the second row was formed, that
    // row would give 3*17 + 4*6 = 75 instead of 39.
    mut_matrix(p, A, p, 2, 2, 1); // a point turned in place
    ExpectMatrix(p, w1, 2, 0, "A p in place");
    // Here the first factor is transposed, so its columns are summed: 1*5 + 3*6 = 23 and 2*5 + 4*6
    // = 34.
    mut_matrix_1(C, A, B, 2, 2, 1);
    const double w2[2] = {23, 34};
    ExpectMatrix(C, w2, 2, 0, "At B");

    // Non-square shapes: A 2x3, B 3x2, D 2x1.
    const T A3[6] = {1, 0, 2, -1, 3, 1}, B3[6] = {3, 1, 2, 1, 1, 0}, D[2] = {1, 2};
    T AB[4];
    mut_matrix(AB, A3, B3, 2, 3, 2);
    const double wab[4] = {5, 1, 4, 2};
    ExpectMatrix(AB, wab, 4, 0, "A3 B3");
    T ABD[2];
    mut_matrix_lr(ABD, A3, B3, D, 2, 3, 2, 1);
    const double wabd[2] = {7, 8};
    ExpectMatrix(ABD, wabd, 2, 0, "A3 B3 D");

    // T^t K T for a turned frame.
    const T Tm[4] = {0, 1, -1, 0}, K[4] = {2, 1, 1, 3};
    T R[4];
    // The quarter turn exchanges the diagonal terms 2 and 3 of K and flips the sign of its
    // off-diagonal 1.
    mut_matrix_lr_1(R, Tm, K, Tm, 2, 2, 2, 2);
    const double wr[4] = {3, -1, -1, 2};
    ExpectMatrix(R, wr, 4, 0, "Tt K T");
}

TEST(Matrix, ProductsInBothPrecisions)
{
    Products<float>();
    Products<double>();
}

TEST(Matrix, TransferScattersByIndex)
{
    const double a[4] = {1, 2, 3, 4};
    const int index[2] = {2, 0};
    double out[9];
    // The fill of 99 makes the zeros in want meaningful: the call has to clear the places it does
    // not scatter to. With index {2, 0}, a[0] = 1 lands in row 2, column 2 and a[1] = 2 in row 2,
    // column 0.
    for (double& v : out) v = 99;
    EXPECT_EQ(matrix_transfer(a, 2, index, out, 3), 1);
    const double want[9] = {4, 0, 3, 0, 0, 0, 2, 0, 1};
    ExpectMatrix(out, want, 9, 0, "transfer");
    // Both indexes lie outside 0..2, so no entry is placed; outf starts unwritten, so its zeros
    // must come from the call.
    const int dropped[2] = {-1, 3};
    float af[4] = {1, 2, 3, 4}, outf[9];
    matrix_transfer(af, 2, dropped, outf, 3);
    for (float v : outf) EXPECT_EQ(v, 0);
    double moved[4];
    const int rows[2] = {1, 0};
    v3d_internal::matrix_move_rows(a, 2, rows, moved);
    const double wm[4] = {3, 4, 1, 2};
    ExpectMatrix(moved, wm, 4, 0, "rows");
}

TEST(Matrix, Vectors)
{
    const double u[3] = {1, 2, 2}, v[3] = {0, 0, 3}, zero[3] = {0, 0, 0};
    EXPECT_DOUBLE_EQ(vector_dot_vector(u, v), 6);
    EXPECT_DOUBLE_EQ(vector_len(u), 3);
    double w[3];
    EXPECT_EQ(vector_cross_vector(u, v, w), 0);
    const double ww[3] = {6, -3, 0};
    ExpectMatrix(w, ww, 3, 0, "cross");
    EXPECT_NEAR(vector_cos(u, v), 2.0 / 3, 1e-15);
    // The cross product (6, -3, 0) has length 3*sqrt(5), and dividing by the two lengths 3*3
    // leaves sqrt(5)/3.
    EXPECT_NEAR(vector_sin(u, v), std::sqrt(5.0) / 3, 1e-15);
    EXPECT_EQ(vector_cos(u, zero), 0);
    const float uf[3] = {1, 0, 0}, zf[3] = {0, 0, 0};
    EXPECT_EQ(vector_cos(uf, zf), 0.f);
    EXPECT_EQ(vector_sin(uf, zf), 0.f);
}

TEST(Matrix, BarFrames)
{
    // The bar runs from the origin to the point to. The columns of want are the local axes, so
    // column 0 points along the bar: for {0, 5, 0} it is (0, 1, 0).
    struct Case {
        double to[3];
        double want[9];
    } cases[] = {
        {{10, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{0, 5, 0}, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
        {{0, 0, 3}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
        {{0, 0, -3}, {0, 1, 0, 0, 0, -1, -1, 0, 0}},
        {{1, 0, 1}, {0.70710678, 0, -0.70710678, 0, 1, 0, 0.70710678, 0, 0.70710678}},
        {{0, 0, 0}, {0, 1, 0, 0, 0, -1, -1, 0, 0}}, // zero length counts as pointing down
        // Slightly off vertical (less than a degree) is still vertical.
        {{0.01, 0, 3}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        const double x[2] = {0, c.to[0]}, y[2] = {0, c.to[1]}, z[2] = {0, c.to[2]};
        double l[9];
        EXPECT_EQ(form_zhigan_lamda(x, y, z, 0.0, l), 1);
        ExpectMatrix(l, c.want, 9, 1e-7, "bar");
        const float xf[2] = {0, float(c.to[0])}, yf[2] = {0, float(c.to[1])},
                    zf[2] = {0, float(c.to[2])};
        float lf[9];
        form_zhigan_lamda(xf, yf, zf, 0.0f, lf);
        ExpectMatrix(lf, c.want, 9, 1e-6, "bar float");
    }
    // A rolled horizontal bar: the local y axis turns about the bar's axis.
    const double x[2] = {0, 10}, y[2] = {0, 0}, z[2] = {0, 0};
    double l[9];
    form_zhigan_lamda(x, y, z, 3.14159265358979 / 2, l);
    const double rolled[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    ExpectMatrix(l, rolled, 9, 1e-12, "rolled");

    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, origin[3] = {1, 2, 3};
    double p[3] = {1, 0, 0};
    EXPECT_EQ(xyz_to_XYZ(origin, identity, p), 1);
    const double wp[3] = {2, 2, 3};
    ExpectMatrix(p, wp, 3, 0, "xyz");
}

TEST(Matrix, EulerFramesAndAngles)
{
    double l[9];
    form_euler_lamda(0.0, 0.0, 0.0, l);
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ExpectMatrix(l, id, 9, 0, "euler 0");
    // Row 0 becomes (cos, sin, 0), so here the local axes are the rows, not the columns as in the
    // bar frames.
    form_euler_lamda(0.5, 0.0, 0.0, l);
    const double rz[9] = {
        std::cos(0.5), std::sin(0.5), 0, -std::sin(0.5), std::cos(0.5), 0, 0, 0, 1};
    ExpectMatrix(l, rz, 9, 1e-15, "euler a");

    const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
    double a, b, c;
    get_euler_angle(X, Y, Z, a, b, c);
    // With both z axes coinciding, a and c come back as quarter turns although zero angles build
    // this same frame, so angles do not survive a round trip at b = 0.
    EXPECT_EQ(b, 0);
    EXPECT_NEAR(a, 3.14159265358979 / 2, 1e-12);
    EXPECT_NEAR(c, 3.14159265358979 / 2, 1e-12);

    // Rows of an Euler frame are its local axes; the angles come back (a cosine a hair beyond
    // 1 must not give NaN).
    const double a0 = 0.3, b0 = 0.7, c0 = 1.1;
    form_euler_lamda(a0, b0, c0, l);
    get_euler_angle(&l[0], &l[3], &l[6], a, b, c);
    EXPECT_NEAR(b, b0, 1e-9);
    EXPECT_TRUE(std::isfinite(a) && std::isfinite(c));
    // Frames whose x axis lies along the node line: the cosines are +-1 up to rounding.
    int not_finite = 0;
    for (int i = 1; i <= 200; ++i) {
        const float t = 0.031f * i, s = 0.017f * i;
        const float ez[3] = {std::sin(s) * std::cos(t), std::sin(s) * std::sin(t), std::cos(s)};
        const float ex[3] = {ez[1], -ez[0], 0}, ey[3] = {0, 0, 0};
        float af, bf, cf;
        get_euler_angle(ex, ey, ez, af, bf, cf);
        const double ezd[3] = {ez[0], ez[1], ez[2]}, exd[3] = {ex[0], ex[1], ex[2]}, eyd[3] = {};
        get_euler_angle(exd, eyd, ezd, a, b, c);
        not_finite += std::isfinite(af) && std::isfinite(bf) && std::isfinite(cf) ? 0 : 1;
        not_finite += std::isfinite(a) && std::isfinite(b) && std::isfinite(c) ? 0 : 1;
        // An arccosine is steep near 1: an angle of 2e-3 corresponds to a cosine only 2e-6 below
        // 1, hence the wide tolerance.
        EXPECT_NEAR(cf, 0, 2e-3) << i;
    }
    EXPECT_EQ(not_finite, 0);

    float lf[9];
    const float axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    form_vecter_lamda(&axes[0], &axes[3], &axes[6], lf);
    const double wl[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    ExpectMatrix(lf, wl, 9, 0, "vecter");
}

} // namespace
