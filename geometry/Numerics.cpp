/*
 * Integrates, interpolates, finds roots and solves dense linear systems. Romberg integration runs
 * trapzd with step numbers 1, 2, 3 and so on, and hands the last five estimates to polint, which
 * extrapolates them to a step width of zero. The running estimate lives in one file-wide sum, so
 * two integrations must not interleave and an integrand must not itself integrate through trapzd.
 * Both precisions of gaussj share one template that replaces an exactly zero pivot and carries on,
 * while GetInverse does its own elimination and gives up on a pivot below eps.
 */
#include "geometry/Numerics.h"

#include <cmath>
#include <new>

#include "geometry/Report.h"

namespace {

// Running sum of the trapezoid refinement, shared from one call to the next.
float s_trapzd_sum = 0.0f;

const char kSingularWarning[] = "警告：求逆时发现矩阵有奇异性，计算结果可能有一定误差 !";

template <class T>
void swap_values(T& a, T& b)
{
    T t = a;
    a = b;
    b = t;
}

// Each of the n steps takes the largest entry among the rows and columns not yet used, moves it
// onto the diagonal by a row swap and clears the rest of its column. The inverse is built in the
// storage of a itself. If the work arrays cannot be had, a and b stay as they were. With m = 0
// only the inverse is formed.
template <class T>
void gaussj_t(T* a, int n, T* b, int m)
{
    if (n < 1) return;
    int* indxc = new (std::nothrow) int[n];
    if (!indxc) tell_error(301, "Out of memery in gaussj");
    int* indxr = new (std::nothrow) int[n];
    if (!indxr) tell_error(301, "Out of memery in gaussj");
    int* ipiv = new (std::nothrow) int[n];
    if (!ipiv) tell_error(301, "Out of memery in gaussj");
    if (!indxc || !indxr || !ipiv) {
        delete[] indxc;
        delete[] indxr;
        delete[] ipiv;
        return;
    }
    for (int j = 0; j < n; ++j) ipiv[j] = 0;
    for (int i = 0; i < n; ++i) {
        T big = 0;
        int irow = -1, icol = -1;
        for (int j = 0; j < n; ++j) {
            if (ipiv[j] == 1) continue;
            for (int k = 0; k < n; ++k) {
                if (ipiv[k] == 0) {
                    // The test is >= so that a remaining block of zeros still yields a pivot
                    // position; irow stays -1 only when no comparison holds, as with entries that
                    // are not numbers.
                    if (std::fabs(a[j * n + k]) >= big) {
                        big = std::fabs(a[j * n + k]);
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    tell_error(0, kSingularWarning);
                }
            }
        }
        if (irow < 0) {
            // Only entries that are not numbers are left: take the first unused index.
            for (int k = 0; k < n; ++k)
                if (ipiv[k] == 0) {
                    irow = icol = k;
                    break;
                }
            if (irow < 0) break;
        }
        ++ipiv[icol];
        if (irow != icol) {
            // Moving row irow to icol puts the pivot on the diagonal. It amounts to a column
            // exchange of the inverse, which indxr and indxc record for the loop at the end.
            for (int l = 0; l < n; ++l) swap_values(a[irow * n + l], a[icol * n + l]);
            for (int l = 0; l < m; ++l) swap_values(b[irow * m + l], b[icol * m + l]);
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (a[icol * n + icol] == 0) {
            a[icol * n + icol] = T(1e-10);
            tell_error(0, kSingularWarning);
        }
        T pivinv = T(1) / a[icol * n + icol];
        // The pivot's slot takes the matching entry of the identity before the row is scaled, so
        // it ends up holding pivinv, a piece of the inverse.
        a[icol * n + icol] = 1;
        for (int l = 0; l < n; ++l) a[icol * n + l] *= pivinv;
        for (int l = 0; l < m; ++l) b[icol * m + l] *= pivinv;
        for (int ll = 0; ll < n; ++ll) {
            if (ll == icol) continue;
            T dum = a[ll * n + icol];
            // As with the pivot, the slot is zeroed first, so the subtraction leaves -dum * pivinv
            // there. dum has to be saved before that.
            a[ll * n + icol] = 0;
            for (int l = 0; l < n; ++l) a[ll * n + l] -= a[icol * n + l] * dum;
            for (int l = 0; l < m; ++l) b[ll * m + l] -= b[icol * m + l] * dum;
        }
    }
    // Undoes the recorded exchanges on columns, last one first. For a = [0 2; 4 0] the first pivot
    // 4 swaps the rows, elimination leaves [0.25 0; 0 0.5], and swapping columns 1 and 0 gives the
    // inverse [0 0.25; 0.5 0].
    for (int l = n - 1; l >= 0; --l) {
        if (indxr[l] != indxc[l])
            for (int k = 0; k < n; ++k) swap_values(a[k * n + indxr[l]], a[k * n + indxc[l]]);
    }
    delete[] ipiv;
    delete[] indxr;
    delete[] indxc;
}

} // namespace

float trapzd(float (*f)(float), float a, float b, int n)
{
    if (n <= 1) {
        float fa = f(a);
        float fb = f(b);
        s_trapzd_sum = 0.5f * (b - a) * (fa + fb);
        return s_trapzd_sum;
    }
    // k = 2^(n-2) new points fall midway between the old ones, so no earlier value of f is
    // computed again. For x*x on [0, 1]: n = 1 gives 0.5, n = 2 adds f(0.5) for 0.375, n = 3 adds
    // f(0.25) and f(0.75) for 0.34375.
    int k = 1;
    for (int j = 1; j < n - 1; ++j) k <<= 1;
    float del = (b - a) / k;
    float x = a + 0.5f * del;
    float sum = 0.0f;
    for (int j = 0; j < k; ++j, x += del) sum += f(x);
    s_trapzd_sum = 0.5f * (s_trapzd_sum + (b - a) * sum / k);
    return s_trapzd_sum;
}

float integeration_romberg(float (*f)(float), float a, float b)
{
    const int kMaxSteps = 20, kPoints = 5;
    float s[kMaxSteps + 2], h[kMaxSteps + 2];
    float ss = 0.0f, dss = 0.0f;
    h[1] = 1.0f;
    for (int j = 1; j <= kMaxSteps; ++j) {
        s[j] = trapzd(f, a, b, j);
        if (j >= kPoints) {
            // Extrapolation starts at the fifth estimate, after 17 evaluations of f. The second
            // half of the stop test accepts results near zero, where a relative error could not be
            // met.
            polint(&h[j - kPoints + 1], &s[j - kPoints + 1], kPoints, 0.0f, &ss, &dss);
            if (std::fabs(dss) <= 0.001f * std::fabs(ss) || std::fabs(ss) < 0.001f) return ss;
        }
        s[j + 1] = s[j];
        // h stands for the square of the step width: the trapezoid error runs in even powers of
        // the step, so halving the step quarters h.
        h[j + 1] = 0.25f * h[j];
    }
    tell_error(0, "龙贝格积分函数中跌代次数大于20");
    return ss;
}

void polint(const float* xa, const float* ya, int n, float x, float* y, float* dy)
{
    if (n < 1) return;
    float* c = new (std::nothrow) float[n];
    if (!c) tell_error(301, "Out of memery in polint");
    float* d = new (std::nothrow) float[n];
    if (!d) tell_error(301, "Out of memery in polint");
    if (!c || !d) {
        delete[] c;
        delete[] d;
        return;
    }
    // Positions below are 0-based; ns is the nearest abscissa.
    int ns = 0;
    float dif = std::fabs(x - xa[0]);
    for (int i = 0; i < n; ++i) {
        float dift = std::fabs(x - xa[i]);
        if (dift < dif) {
            ns = i;
            dif = dift;
        }
        c[i] = ya[i];
        d[i] = ya[i];
    }
    *y = ya[ns--];
    *dy = 0.0f;
    // Each pass raises the degree by one; c and d hold the corrections to the neighbouring
    // lower-degree values. For points (0, 0) and (1, 10) at x = 0.25, y starts at 0, c[0] becomes
    // 2.5 and is added, giving 2.5.
    for (int m = 1; m < n; ++m) {
        for (int i = 0; i < n - m; ++i) {
            float ho = xa[i] - x;
            float hp = xa[i + m] - x;
            float w = c[i + 1] - d[i];
            float den = ho - hp;
            // Two equal abscissas end the work here, with *y holding only the terms added so far.
            if (den == 0.0f) {
                tell_error(301, "Error in polint");
                delete[] c;
                delete[] d;
                return;
            }
            den = w / den;
            d[i] = hp * den;
            c[i] = ho * den;
        }
        // 1-based test 2*ns < n - m, with ns counted from 0 here.
        if (2 * (ns + 1) < n - m)
            *dy = c[ns + 1];
        else
            *dy = d[ns--];
        *y += *dy;
    }
    delete[] c;
    delete[] d;
}

float two_divide_equ(float (*f)(float), float a, float b)
{
    float fa = f(a);
    if (fa * f(b) > 0) {
        tell_error(30, "No result in Two_divide_equ !");
        return 0.0f;
    }
    // The step limit is needed for large arguments, where neighbouring floats lie further apart
    // than 0.0001 and the width stops shrinking. Only the sign at a is tracked, so a and b may
    // come in either order.
    for (int i = 0; i < 1000 && std::fabs(a - b) >= 0.0001f; ++i) {
        float m = (a + b) / 2;
        float fm = f(m);
        if (fa * fm > 0) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return (a + b) / 2;
}

void gaussj(float* a, int n, float* b, int m)
{
    gaussj_t(a, n, b, m);
}
void gaussj(double* a, int n, double* b, int m)
{
    gaussj_t(a, n, b, m);
}

int GetInverse(double* a, double* b, int n, int m, double eps)
{
    auto A = [&](int i, int j) -> double& { return a[i * n + j]; };
    auto B = [&](int i, int j) -> double& { return b[i * m + j]; };
    for (int k = 0; k < n; ++k) {
        double cand = 0.0;
        int prow = k;
        for (int i = k; i < n; ++i) {
            // The 1e-15 sets a floor for the first candidate: a column with nothing above it
            // leaves cand at 0, which a positive eps rejects. By then a and b have been altered by
            // the earlier steps.
            if (std::fabs(A(i, k)) >= std::fabs(cand + 1e-15)) {
                cand = A(i, k);
                prow = i;
            }
        }
        if (!(std::fabs(cand) >= eps)) {
            geometry_message_box("求逆时发现奇异!");
            return 0;
        }
        if (prow != k) {
            // Columns left of k are not swapped because nothing reads them again.
            for (int j = k; j < n; ++j) swap_values(A(k, j), A(prow, j));
            for (int j = 0; j < m; ++j) swap_values(B(k, j), B(prow, j));
        }
        double pivot = A(k, k);
        if (k != n - 1) {
            for (int j = k + 1; j < n; ++j) A(k, j) /= pivot;
            // j starts at k + 1, so A(i, k) keeps its value for the update of b further down.
            for (int i = k + 1; i < n; ++i)
                for (int j = k + 1; j < n; ++j) A(i, j) -= A(i, k) * A(k, j);
        }
        for (int j = 0; j < m; ++j) B(k, j) /= pivot;
        for (int i = k + 1; i < n; ++i)
            for (int j = 0; j < m; ++j) B(i, j) -= A(i, k) * B(k, j);
    }
    // Back substitution over rows whose diagonal counts as 1. For 4x + 2y = 10 and 2x + 3y = 9, b
    // holds 2.5 and 2 at this point, and 2.5 - 0.5 * 2 gives x = 1.5.
    for (int r = n - 2; r >= 0; --r)
        for (int j = r + 1; j < n; ++j)
            for (int l = 0; l < m; ++l) B(r, l) -= A(r, j) * B(j, l);
    return 1;
}
