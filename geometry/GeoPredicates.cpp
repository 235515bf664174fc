#include "geometry/GeoPredicates.h"

#include <cmath>

namespace v3d_internal {
namespace {

// Expansions: arrays of doubles, ordered by increasing magnitude, no two overlapping, whose
// exact sum is the value; zeros are left out (an empty array is zero). Every routine below
// is exact under round-to-nearest double arithmetic without contraction into fused
// multiply-adds (the build turns contraction off).

constexpr double kEpsilon = 0x1p-53;      // half a unit in the last place of 1
constexpr double kSplitter = 134217729.0; // 2^27 + 1, splits a double into halves
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

// x + y == a + b exactly, x the rounded sum.
inline void two_sum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bv = x - a, av = x - bv;
    y = (a - av) + (b - bv);
}

inline void two_diff(double a, double b, double& x, double& y)
{
    x = a - b;
    const double bv = a - x, av = x + bv;
    y = (a - av) + (bv - b);
}

inline void split(double a, double& hi, double& lo)
{
    const double c = kSplitter * a, big = c - a;
    hi = c - big;
    lo = a - hi;
}

// x + y == a * b exactly, x the rounded product.
inline void two_product(double a, double b, double& x, double& y)
{
    x = a * b;
    double ahi, alo, bhi, blo;
    split(a, ahi, alo);
    split(b, bhi, blo);
    const double e1 = x - ahi * bhi, e2 = e1 - alo * bhi, e3 = e2 - ahi * blo;
    y = alo * blo - e3;
}

// a - b as an expansion of at most two parts.
int diff_expansion(double a, double b, double* h)
{
    double x, y;
    two_diff(a, b, x, y);
    int n = 0;
    if (y != 0.0) h[n++] = y;
    if (x != 0.0) h[n++] = x;
    return n;
}

// h = e + f; h may not share storage with e or f.
int sum(const double* e, int ne, const double* f, int nf, double* h)
{
    int i = 0, j = 0, n = 0;
    const int total = ne + nf;
    if (total == 0) return 0;
    auto next = [&]() {
        return (j >= nf || (i < ne && std::fabs(e[i]) < std::fabs(f[j]))) ? e[i++] : f[j++];
    };
    double q = next();
    for (int k = 1; k < total; ++k) {
        double qn, err;
        two_sum(q, next(), qn, err);
        if (err != 0.0) h[n++] = err;
        q = qn;
    }
    if (q != 0.0) h[n++] = q;
    return n;
}

// h = e * b.
int scale(const double* e, int ne, double b, double* h)
{
    if (ne == 0 || b == 0.0) return 0;
    int n = 0;
    double q, err;
    two_product(e[0], b, q, err);
    if (err != 0.0) h[n++] = err;
    for (int i = 1; i < ne; ++i) {
        double hi, lo, s, t;
        two_product(e[i], b, hi, lo);
        two_sum(q, lo, s, err);
        if (err != 0.0) h[n++] = err;
        two_sum(hi, s, q, t);
        if (t != 0.0) h[n++] = t;
    }
    if (q != 0.0) h[n++] = q;
    return n;
}

void negate(double* e, int n)
{
    for (int i = 0; i < n; ++i) e[i] = -e[i];
}

// h = e * f, using two scratch arrays of the product's size.
int product(const double* e, int ne, const double* f, int nf, double* h, double* part, double* acc)
{
    int na = 0;
    for (int j = 0; j < nf; ++j) {
        const int np = scale(e, ne, f[j], part);
        const int nh = sum(acc, na, part, np, h);
        for (int k = 0; k < nh; ++k) acc[k] = h[k];
        na = nh;
    }
    for (int k = 0; k < na; ++k) h[k] = acc[k];
    return na;
}

int sign_of(const double* e, int n)
{
    return n == 0 ? 0 : (e[n - 1] > 0 ? 1 : -1);
}

// p * q - r * s for two-part expansions p, q, r, s (at most 16 parts).
int cross(const double* p, int np, const double* q, int nq, const double* r, int nr,
          const double* s, int ns, double* h)
{
    double a[8], b[8], part[8], acc[8];
    const int na = product(p, np, q, nq, a, part, acc);
    const int nb = product(r, nr, s, ns, b, part, acc);
    negate(b, nb);
    return sum(a, na, b, nb, h);
}

int orient_exact(double ax, double ay, double bx, double by, double cx, double cy)
{
    double acx[2], acy[2], bcx[2], bcy[2], det[16];
    const int n1 = diff_expansion(ax, cx, acx), n2 = diff_expansion(ay, cy, acy);
    const int n3 = diff_expansion(bx, cx, bcx), n4 = diff_expansion(by, cy, bcy);
    return sign_of(det, cross(acx, n1, bcy, n4, acy, n2, bcx, n3, det));
}

// One term lift(p) * (q x r) of the in-circle determinant (at most 512 parts).
int lifted_term(const double* px, int npx, const double* py, int npy, const double* qx, int nqx,
                const double* qy, int nqy, const double* rx, int nrx, const double* ry, int nry,
                double* h)
{
    double xx[8], yy[8], lift[16], qr[16], part[32], acc[512], scratch[8], scratch2[8];
    const int nxx = product(px, npx, px, npx, xx, scratch, scratch2);
    const int nyy = product(py, npy, py, npy, yy, scratch, scratch2);
    const int nl = sum(xx, nxx, yy, nyy, lift);
    const int nqr = cross(qx, nqx, ry, nry, rx, nrx, qy, nqy, qr);
    return product(lift, nl, qr, nqr, h, part, acc);
}

int incircle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                   double dy)
{
    double adx[2], ady[2], bdx[2], bdy[2], cdx[2], cdy[2];
    const int na = diff_expansion(ax, dx, adx), nay = diff_expansion(ay, dy, ady);
    const int nb = diff_expansion(bx, dx, bdx), nby = diff_expansion(by, dy, bdy);
    const int nc = diff_expansion(cx, dx, cdx), ncy = diff_expansion(cy, dy, cdy);
    double ta[512], tb[512], tc[512], ab[1024], all[1536];
    const int n1 = lifted_term(adx, na, ady, nay, bdx, nb, bdy, nby, cdx, nc, cdy, ncy, ta);
    const int n2 = lifted_term(bdx, nb, bdy, nby, cdx, nc, cdy, ncy, adx, na, ady, nay, tb);
    const int n3 = lifted_term(cdx, nc, cdy, ncy, adx, na, ady, nay, bdx, nb, bdy, nby, tc);
    const int n12 = sum(ta, n1, tb, n2, ab);
    return sign_of(all, sum(ab, n12, tc, n3, all));
}

} // namespace

int geo_orient_exact(double ax, double ay, double bx, double by, double cx, double cy)
{
    return orient_exact(ax, ay, bx, by, cx, cy);
}

int geo_incircle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy)
{
    return incircle_exact(ax, ay, bx, by, cx, cy, dx, dy);
}

} // namespace v3d_internal
