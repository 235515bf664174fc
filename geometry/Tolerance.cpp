/*
 * Numeric helpers that work on the caller's scalars and arrays and keep no state between calls.
 * The table functions build on each other: the forms with jumps pick an interval and hand its two
 * ends to liner_inter, which does the interpolation and reports abscissas that nearly coincide.
 * The two insertion functions look for a match first and then for a place, so they rely on an
 * array that is already in order. The four extreme functions share one scan that differs only in
 * its key and comparison.
 */
#include "geometry/Tolerance.h"

#include <cmath>
#include <new>

#include "geometry/Report.h"

bool eq(double a, double b, double tol)
{
    // The operand of smaller magnitude sets the relative part, so swapping a and b gives the same
    // answer; the added tol keeps the test usable near zero. With tol 0.01, 100 and 101 are equal,
    // since 0.01 * 100 + 0.01 = 1.01 exceeds 1.
    double m = std::fabs(b) > std::fabs(a) ? a : b;
    return tol * std::fabs(m) + tol > std::fabs(a - b);
}

int cmp(double a, double b, double tol)
{
    // Equality can chain: with tol 0.01, 100 equals 101 and 101 equals 102, yet 100 is below 102.
    // The result is therefore not a strict ordering for a sort.
    if (eq(a, b, tol)) return 0;
    return b > a ? -1 : 1;
}

double InterPolation(double x1, double y1, double x2, double y2, double x, double y, double val1,
                     double val2)
{
    double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Ends that coincide would make the division by d meaningless, so the first value answers for
    // both.
    if (d < static_cast<double>(1e-6f)) return val1;
    double e = std::sqrt((x - x1) * (x - x1) + (y - y1) * (y - y1));
    return val1 + e / d * (val2 - val1);
}

float LinearInsert(float x1, float y1, float x2, float y2, float x, int takeSecond)
{
    if (std::fabs(static_cast<double>(x2 - x1)) < 1e-6) return takeSecond ? y2 : y1;
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

float liner_inter(const float* x, const float* y, int n, float v)
{
    if (n < 1) return 0.0f;
    if (n == 1) return y[0];
    // The last segment stays chosen when v lies past x[n-1], and a v at or below x[0] takes the
    // first, which is how both ends extrapolate: x {0, 10}, y {0, 20} and v 15 give 30.
    int k = n - 2;
    if (x[0] >= v) {
        k = 0;
    } else {
        for (int i = 0; i <= n - 2; ++i) {
            if (x[i] <= v && v <= x[i + 1]) {
                k = i;
                break;
            }
        }
    }
    float dx = x[k + 1] - x[k];
    float slope;
    if (std::fabs(static_cast<double>(dx)) < 1e-20) {
        tell_error(202, "线性插值函数发现错误,两点距离太近 !");
        // If the report returns, the calculation goes on; 1e-20 takes the place of dx so that
        // equal abscissas do not divide by zero.
        slope = static_cast<float>((y[k + 1] - y[k]) / 1e-20);
    } else {
        slope = (y[k + 1] - y[k]) / dx;
    }
    return y[k] + slope * (v - x[k]);
}

namespace {

float liner_inter_2(int n, const float* x, const float* yL, const float* yR, float v, bool left)
{
    if (n < 1) return 0.0f;
    if (x[0] > v || v > x[n - 1]) return 0.0f;
    for (int i = 0; i < n; ++i) {
        // Break points are matched before the intervals because the interval test below is strict
        // on both sides and would miss them.
        if (std::fabs(static_cast<double>(x[i] - v)) < 1e-5) return left ? yL[i] : yR[i];
    }
    for (int i = 0; i <= n - 2; ++i) {
        if (x[i] < v && v < x[i + 1]) {
            float tx[2] = {x[i], x[i + 1]};
            // The curve leaves x[i] at its right value and reaches x[i+1] at its left one, so both
            // forms agree between break points. With x {0, 10}, yR[0] = 2 and yL[1] = 6, v = 5
            // gives 4.
            float ty[2] = {yR[i], yL[i + 1]};
            return liner_inter(tx, ty, 2, v);
        }
    }
    return 0.0f;
}

} // namespace

float liner_inter_2_left(int n, const float* x, const float* yL, const float* yR, float v)
{
    return liner_inter_2(n, x, yL, yR, v, true);
}

float liner_inter_2_right(int n, const float* x, const float* yL, const float* yR, float v)
{
    return liner_inter_2(n, x, yL, yR, v, false);
}

void Engineering_mode(float* value, int module)
{
    if (module == 0) return;
    // Values outside the int range (or not numbers) cannot be truncated to an int.
    if (!(std::fabs(*value) < 2.0e9f)) return;
    int t = static_cast<int>(*value);
    // For positive values, adding just under one module and then cutting down to a multiple rounds
    // up without lifting exact multiples. With module 50, 250 becomes 299.999, is cut to 299 and
    // ends as 250; 251 becomes 300.999, is cut to 300 and stays there.
    double up = static_cast<double>(static_cast<float>(static_cast<long>(t) + module)) - 0.001;
    // Checked again because a large module can push an accepted value past the int range.
    if (!(std::fabs(up) < 2.1e9)) return;
    int u = static_cast<int>(up);
    *value = static_cast<float>((u / module) * module);
}

// Factors a private copy into triangular matrices with row exchanges; the determinant is the
// product of the diagonal, negated once for each exchange. A failed allocation also answers 0, as
// does n below 1.
double Mat_Det(int n, const double* a)
{
    if (n < 1) return 0.0;
    const double TINY = 1.0 / 3.4e38;
    double* m = new (std::nothrow) double[static_cast<size_t>(n) * n];
    double* vv = new (std::nothrow) double[n];
    if (!m || !vv) {
        delete[] m;
        delete[] vv;
        return 0.0;
    }
    // The copy is read column by column: m is the transpose of a (same determinant).
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m[i * n + j] = a[j * n + i];
    auto M = [&](int i, int j) -> double& { return m[i * n + j]; };
    double d = 1.0;
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j) {
            double t = std::fabs(M(i, j));
            if (t > big) big = t;
        }
        if (big < TINY) big = TINY;
        // Each row's scale is the reciprocal of its largest entry, so pivots are compared relative
        // to their row and a row of large numbers does not win by size alone.
        vv[i] = 1.0 / big;
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = M(i, j);
            for (int k = 0; k < i; ++k) sum -= M(i, k) * M(k, j);
            M(i, j) = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i < n; ++i) {
            double sum = M(i, j);
            for (int k = 0; k < j; ++k) sum -= M(i, k) * M(k, j);
            M(i, j) = sum;
            double dum = vv[i] * std::fabs(sum);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            for (int k = 0; k < n; ++k) {
                double t = M(imax, k);
                M(imax, k) = M(j, k);
                M(j, k) = t;
            }
            d = -d;
            // Only the row moved down is still a pivot candidate, so only its scale has to be
            // kept.
            vv[imax] = vv[j];
        }
        // A zero pivot becomes TINY to keep the division below defined. A singular matrix can
        // therefore give a tiny non-zero result: {1, 2, 2, 4} ends as -2 * TINY.
        if (std::fabs(M(j, j)) < TINY) M(j, j) = TINY;
        if (j != n - 1) {
            double dum = 1.0 / M(j, j);
            for (int i = j + 1; i < n; ++i) M(i, j) *= dum;
        }
    }
    for (int j = 0; j < n; ++j) d *= M(j, j);
    delete[] m;
    delete[] vv;
    return d;
}

int Add_Float_To_FloatArray(CArray<float, float>& array, float v)
{
    const INT_PTR n = array.GetSize();
    // The match is sought before any insertion, since the first larger element may itself be
    // within the tolerance of v.
    for (INT_PTR i = 0; i < n; ++i)
        if (std::fabs(array[i] - v) < 1e-6f) return 0;
    for (INT_PTR i = 0; i < n; ++i) {
        if (array[i] > v) {
            array.InsertAt(i, v);
            return 1;
        }
    }
    array.Add(v);
    return 1;
}

int AddOneCFPoint2Array(CArray<CFPoint, CFPoint>* array, CFPoint p, int descending, float tol)
{
    const INT_PTR n = array->GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        const CFPoint& e = (*array)[i];
        if (std::fabs(e.x - p.x) <= tol && std::fabs(e.y - p.y) <= tol &&
            std::fabs(e.z - p.z) <= tol)
            return 0;
    }
    for (INT_PTR i = 0; i < n; ++i) {
        const CFPoint& e = (*array)[i];
        float dx = p.x - e.x, dy = p.y - e.y, dz = p.z - e.z;
        bool before;
        // A later axis decides only when the earlier ones differ by less than tol. Ascending with
        // tol 0.1, (1.05, 2, 0) goes before (1, 3, 0): x ties and y is smaller.
        if (!descending)
            before = dx < -tol || (std::fabs(dx) < tol && dy < -tol) ||
                     (std::fabs(dx) < tol && std::fabs(dy) < tol && dz < -tol);
        else
            before = dx > tol || (std::fabs(dx) < tol && dy > tol) ||
                     (std::fabs(dx) < tol && std::fabs(dy) < tol && dz > tol);
        if (before) {
            array->InsertAt(i, p);
            return 1;
        }
    }
    array->Add(p);
    return 1;
}

// Equal values may change their relative order: values {2, 2, 1} with partner {7, 8, 9} become {1,
// 2, 2} with {9, 8, 7}. Both arrays need n elements.
void SortFloatArray(int n, float* values, float* partner)
{
    for (int i = 0; i < n - 1; ++i) {
        int j = i;
        for (int k = i + 1; k < n; ++k)
            if (values[k] < values[j]) j = k;
        float t = values[i];
        values[i] = values[j];
        values[j] = t;
        t = partner[i];
        partner[i] = partner[j];
        partner[j] = t;
    }
}

namespace {

template <class Key, class Better>
float dim_extreme(int n, const float* a, int* index, Key key, Better better)
{
    if (n < 1) {
        if (index) *index = -1;
        return 0.0f;
    }
    // Starting from the first key rather than from 0 keeps arrays of negative numbers right, and
    // the strict comparisons leave ties at the earliest index. For {-3, 2, 3} the largest
    // magnitude is 3 at index 0.
    float best = key(a[0]);
    int at = 0;
    for (int i = 0; i < n; ++i) {
        float v = key(a[i]);
        if (better(v, best)) {
            best = v;
            at = i;
        }
    }
    if (index) *index = at;
    return best;
}

float same(float v)
{
    return v;
}
float magnitude(float v)
{
    return std::fabs(v);
}
bool larger(float a, float b)
{
    return a > b;
}
bool smaller(float a, float b)
{
    return a < b;
}

} // namespace

float get_dim_max(int n, const float* a, int* index)
{
    return dim_extreme(n, a, index, same, larger);
}
float get_dim_min(int n, const float* a, int* index)
{
    return dim_extreme(n, a, index, same, smaller);
}
float get_dim_absmax(int n, const float* a, int* index)
{
    return dim_extreme(n, a, index, magnitude, larger);
}
float get_dim_absmin(int n, const float* a, int* index)
{
    return dim_extreme(n, a, index, magnitude, smaller);
}
