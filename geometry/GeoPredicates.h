// Exact plane predicates for the mesher: the sign of the orientation and in-circle
// determinants of points given as doubles, decided without rounding. A floating-point
// evaluation answers when its error bound shows the sign; otherwise the determinant is
// recomputed in expansion arithmetic (sums of non-overlapping doubles), which is exact.
// Not part of the folder's public headers.
#pragma once

#include <cmath>

namespace v3d_internal {

// The signs below evaluated exactly, whatever the rounding of the plain formula.
int geo_orient_exact(double ax, double ay, double bx, double by, double cx, double cy);
int geo_incircle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy);

// Bounds on the rounding error of the plain formulas below, relative to the sums of the
// magnitudes of their terms (eps = 2^-53).
constexpr double kGeoEpsilon = 0x1p-53;
constexpr double kGeoOrientBound = (3.0 + 16.0 * kGeoEpsilon) * kGeoEpsilon;
constexpr double kGeoInCircleBound = (10.0 + 96.0 * kGeoEpsilon) * kGeoEpsilon;

// Sign of (b - a) x (c - a): 1 when a, b, c turn counter-clockwise (x right, y up), -1 when
// clockwise, 0 when collinear.
inline int geo_orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double left = (ax - cx) * (by - cy), right = (ay - cy) * (bx - cx);
    const double det = left - right;
    const double bound = kGeoOrientBound * (std::fabs(left) + std::fabs(right));
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return geo_orient_exact(ax, ay, bx, by, cx, cy);
}

// Sign of the in-circle determinant: for a counter-clockwise a, b, c, 1 when d lies inside
// their circle, -1 outside, 0 on it (a clockwise a, b, c gives the opposite signs).
inline int geo_incircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                        double dy)
{
    const double adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy;
    const double cdx = cx - dx, cdy = cy - dy;
    const double bc1 = bdx * cdy, bc2 = cdx * bdy, ca1 = cdx * ady, ca2 = adx * cdy;
    const double ab1 = adx * bdy, ab2 = bdx * ady;
    const double alift = adx * adx + ady * ady, blift = bdx * bdx + bdy * bdy,
                 clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bc1 - bc2) + blift * (ca1 - ca2) + clift * (ab1 - ab2);
    const double permanent = (std::fabs(bc1) + std::fabs(bc2)) * alift +
                             (std::fabs(ca1) + std::fabs(ca2)) * blift +
                             (std::fabs(ab1) + std::fabs(ab2)) * clift;
    const double bound = kGeoInCircleBound * permanent;
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return geo_incircle_exact(ax, ay, bx, by, cx, cy, dx, dy);
}

} // namespace v3d_internal
