// Plane geometry yes-or-no tests: points in figures, curves that meet, regions that overlap.
#include <cmath>

#include "foundation/PlaneFamily.h"

using v3d_internal::Fam;
using v3d_internal::SegFrame;

namespace {

// Yes-or-no tests on points, circles, arcs, segments and polygons, written once as templates and
// instantiated for float and double by the thin wrappers at the end. The templates reach each
// other and the distance, angle and intersection helpers through Fam<T>, so that a compound test
// stays within one number type. Tests named TestCross_ treat a circle as its rim, while
// TestCrossRegon_ tests treat circles and polygons as filled areas. Polygon tests look for a
// contained point first and for edge contact last. No state is kept between calls, and eps is a
// distance unless it is divided by a radius.
template <class T>
int TestPointIn_TuPolygon(T px, T py, int n, const T* xs, const T* ys, T eps)
{
    for (int i = 0; i < n; ++i) {
        // The modulo joins the last vertex back to the first, so callers pass the outline without
        // repeating its first point.
        int j = (i + 1) % n;
        T det = Fam<T>::GetDet_Tri(xs[i], ys[i], xs[j], ys[j], px, py);
        // The determinant grows with the edge length, so eps is multiplied by that length to keep
        // the tolerance a distance from the edge. One edge with the point on its negative side is
        // enough to reject, which suits only convex outlines whose vertex order gives interior
        // points a non-negative determinant.
        if (det < -eps * Fam<T>::GetDist(xs[i], ys[i], xs[j], ys[j])) return 0;
    }
    // Also reached when n is zero or less, because no edge was there to reject the point.
    return 1;
}

// Simple polygon of either orientation: within eps of an edge counts as inside, otherwise the
// parity of the crossings of the ray toward increasing x (half-open in y).
template <class T>
int TestPointIn_Polygon(T px, T py, int n, const T* xs, const T* ys, T eps)
{
    // An outline without vertices contains no point.
    if (n <= 0) return 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        // Boundary points are settled here, before the parity count, where rounding could put them
        // on either side.
        if (Fam<T>::GetMinDist_PointToLineSection(px, py, xs[i], ys[i], xs[j], ys[j]) <= eps)
            return 1;
    }
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        T yi = ys[i], yj = ys[j];
        // A vertex level with the point belongs to the lower side, so a ray through it is not
        // counted twice. With py = 2 and an outline passing through heights 0, 2 and 4, the edge
        // 0-2 is skipped and the edge 2-4 is counted. Horizontal edges are skipped as well, which
        // keeps yj - yi below from being zero.
        if ((yi > py) == (yj > py)) continue;
        T xc = xs[i] + (py - yi) * (xs[j] - xs[i]) / (yj - yi);
        // Each crossing to the right flips the answer. For the square from (0,0) to (4,4) and the
        // point (1,2), the side x = 4 flips it and the side x = 0 does not, leaving it inside.
        if (px < xc) inside = !inside;
    }
    return inside ? 1 : 0;
}

// Accepts distances strictly below r + eps. With r = 5 and eps = 0.1, a distance of 5.05 passes;
// with eps = 0, a point exactly on the rim does not.
template <class T>
int TestPointIn_Circle(T px, T py, T cx, T cy, T r, T eps)
{
    return (r - Fam<T>::GetDist(px, py, cx, cy) > -eps) ? 1 : 0;
}

template <class T>
int TestPointIn_LineSection(T px, T py, T x1, T y1, T x2, T y2, T eps)
{
    SegFrame<T> f(x1, y1, x2, y2);
    // To rewrites px and py in place, so from here on they are positions along and across the
    // segment, no longer the caller's coordinates.
    f.To(px, py);
    // The accepted area is a rectangle reaching eps past both ends and eps to either side. For
    // length 10 and eps 0.1, that is -0.1 to 10.1 along and -0.1 to 0.1 across.
    return (px >= -eps && px <= f.L + eps && py >= -eps && py <= eps) ? 1 : 0;
}

// The point must lie within eps of the full circle first, and then its direction from the centre
// must fall in the arc's span.
template <class T>
int TestPointIn_Arc(T px, T py, T cx, T cy, T r, T s, T e, T eps)
{
    if (std::fabs(r - Fam<T>::GetDist(px, py, cx, cy)) > eps) return 0;
    // Dividing by r turns the distance tolerance into an angle: eps = 0.1 at r = 10 allows 0.01
    // radians. The radius must therefore not be zero.
    return Fam<T>::TestAngleInArc(Fam<T>::GetAngle(cx, cy, px, py), s, e, eps / r);
}

// Tests the rim, not the disc: a segment lying wholly inside the circle does not count as
// crossing.
template <class T>
int TestCross_Circle_LineSection(T cx, T cy, T r, T x1, T y1, T x2, T y2, T eps)
{
    T d1 = Fam<T>::GetDist(cx, cy, x1, y1), d2 = Fam<T>::GetDist(cx, cy, x2, y2);
    // A disc is convex, so if both ends are at least eps inside the rim, the whole segment is too.
    // With r = 5, ends at distances 1 and 2 give 0, while ends at 1 and 8 go on to the distance
    // test and give 1.
    if (r - eps >= d1 && r - eps >= d2) return 0;
    return Fam<T>::GetMinDist_PointToLineSection(cx, cy, x1, y1, x2, y2) < r + eps ? 1 : 0;
}

// Treats the arc as a full circle first, then keeps only the intersection points whose direction
// lies within the arc's angles.
template <class T>
int TestCross_LineSection_Arc(T x1, T y1, T x2, T y2, T cx, T cy, T r, T s, T e, T eps)
{
    if (!Fam<T>::TestCross_Circle_LineSection(cx, cy, r, x1, y1, x2, y2, eps)) return 0;
    T px[2] = {0, 0}, py[2] = {0, 0};
    int n = Fam<T>::GetInterPoint_Circle_LineSection(cx, cy, r, x1, y1, x2, y2, &px[0], &py[0],
                                                     &px[1], &py[1], eps);
    // The second bound matches the two-element arrays, and a zero or negative count leads straight
    // to 0.
    for (int i = 0; i < n && i < 2; ++i)
        if (Fam<T>::TestAngleInArc(Fam<T>::GetAngle(cx, cy, px[i], py[i]), s, e, eps / r)) return 1;
    return 0;
}

// Here the circle is a filled disc, so a segment entirely inside it counts, unlike in
// TestCross_Circle_LineSection.
template <class T>
int TestCrossRegon_Circle_LineSection(T cx, T cy, T r, T x1, T y1, T x2, T y2, T eps)
{
    return (Fam<T>::GetMinDist_PointToLineSection(cx, cy, x1, y1, x2, y2) - r < eps) ? 1 : 0;
}

// Compares filled discs, so one lying inside the other counts as overlap. Radii 2 and 3 overlap
// when the centres are less than 5 + eps apart.
template <class T>
int TestCrossRegon_Circle_Circle(T c1x, T c1y, T r1, T c2x, T c2y, T r2, T eps)
{
    return (r1 + r2 + eps > Fam<T>::GetDist(c1x, c1y, c2x, c2y)) ? 1 : 0;
}

// Tests a filled disc of radius R against the arc as a curve. Once neither arc end is in the disc,
// the two can meet only where the arc runs through the rim, so the rest compares the two full
// circles and checks their contact points against the arc's span.
template <class T>
int TestCrossRegon_Circle_Arc(T cx, T cy, T R, T acx, T acy, T ar, T s, T e, T eps)
{
    T sx = acx + ar * std::cos(s), sy = acy + ar * std::sin(s);
    if (R - Fam<T>::GetDist(sx, sy, cx, cy) > -eps) return 1;
    T ex = acx + ar * std::cos(e), ey = acy + ar * std::sin(e);
    if (R - Fam<T>::GetDist(ex, ey, cx, cy) > -eps) return 1;
    T d = Fam<T>::GetDist(cx, cy, acx, acy);
    // g is the gap between the two circles. When one lies inside the other it is the radius
    // difference less d: R = 1, ar = 5, d = 2 gives 2. Otherwise it is the outer gap, negative
    // when they cross: R = 2, ar = 3, d = 4 gives -1.
    T g = std::fabs(R - ar) > d ? std::fabs(R - ar) - d : d - R - ar;
    if (g > eps) return 0;
    // Near tangency there is a single contact, in the direction of the disc's centre as seen from
    // the arc's centre. A disc enclosing the arc's circle would touch on the opposite side, but it
    // contains the arc's ends and has already returned 1.
    if (std::fabs(g) < eps)
        return Fam<T>::TestAngleInArc(Fam<T>::GetAngle(acx, acy, cx, cy), s, e, eps / ar);
    // Concentric circles (also at eps = 0, where the crossing below would divide by d = 0).
    if (d < eps || d == 0) return std::fabs(ar - R) < eps ? 1 : 0;
    // x is the distance from the disc's centre, toward the arc's centre, to the line through both
    // crossings, and y is the offset to either side. With R = 2, ar = 3 and d = 4, x = 11 / 8 =
    // 1.375 and y is about 1.45.
    T x = (d * d + R * R - ar * ar) / (2 * d);
    T yy = R * R - x * x;
    // Rounding near tangency can push yy slightly below zero, and the square root would then give
    // NaN.
    T y = yy > 0 ? std::sqrt(yy) : T(0);
    T a = Fam<T>::GetAngle(cx, cy, acx, acy);
    T pts[2][2] = {{x, y}, {x, -y}};
    for (auto& p : pts) {
        // The points start in a frame centred on the disc with its x axis toward the arc's centre.
        // They are rotated while still relative to that centre and only then moved, because the
        // angle test below needs them in the caller's coordinates.
        Fam<T>::RotatePoint0(&p[0], &p[1], -a);
        Fam<T>::MovePoint0(&p[0], &p[1], -cx, -cy);
        if (Fam<T>::TestAngleInArc(Fam<T>::GetAngle(acx, acy, p[0], p[1]), s, e, eps / ar))
            return 1;
    }
    return 0;
}

// Any non-zero result from the intersection routine counts as contact, negative ones included. The
// point it reports is discarded.
template <class T>
int TestCrossRegon_LineSection_LineSection(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T eps)
{
    T x = 0, y = 0;
    return Fam<T>::GetInterPoint_LineSection_LineSection(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y,
                                                         eps) != 0
               ? 1
               : 0;
}

// As with two segments, any non-zero result counts, and the coordinates exist only to satisfy the
// call.
template <class T>
int TestCrossRegon_LineSection_Arc(T x1, T y1, T x2, T y2, T cx, T cy, T r, T s, T e, T eps)
{
    T a = 0, b = 0, c = 0, d = 0;
    return Fam<T>::GetInterPoint_LineSection_Arc(x1, y1, x2, y2, cx, cy, r, s, e, &a, &b, &c, &d,
                                                 eps) != 0
               ? 1
               : 0;
}

template <class T>
int TestCrossRegon_Arc_Arc(T c1x, T c1y, T r1, T s1, T e1, T c2x, T c2y, T r2, T s2, T e2, T eps)
{
    T a = 0, b = 0, c = 0, d = 0;
    int n = Fam<T>::GetInterPoint_Arc_Arc(c1x, c1y, r1, s1, e1, c2x, c2y, r2, s2, e2, &a, &b, &c,
                                          &d, eps);
    // Only these three results mean contact; any other value is a miss, unlike in the segment
    // tests, which accept everything non-zero.
    return (n == -1 || n == 1 || n == 2) ? 1 : 0;
}

// Checking the ends catches a segment lying wholly inside. With both ends outside, it can reach
// the interior only through an edge, which the loop detects.
template <class T>
int TestCrossRegon_LineSection_TuPolygon(int n, T* xs, T* ys, T x1, T y1, T x2, T y2, T eps)
{
    if (Fam<T>::TestPointIn_TuPolygon(x1, y1, n, xs, ys, eps) ||
        Fam<T>::TestPointIn_TuPolygon(x2, y2, n, xs, ys, eps))
        return 1;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        if (Fam<T>::TestCrossRegon_LineSection_LineSection(xs[i], ys[i], xs[j], ys[j], x1, y1, x2,
                                                           y2, eps))
            return 1;
    }
    return 0;
}

// The centre test catches a disc lying within the polygon, and the vertex test one that covers a
// corner. The edge pass is still needed: for a square from (0,0) to (10,10) and a disc of radius 2
// at (5,-1), no vertex is near, yet the bottom edge is only 1 away.
template <class T>
int TestCrossRegon_Circle_TuPolygon(T cx, T cy, T r, int n, T* xs, T* ys, T eps)
{
    if (Fam<T>::TestPointIn_TuPolygon(cx, cy, n, xs, ys, eps)) return 1;
    for (int i = 0; i < n; ++i)
        if (r - Fam<T>::GetDist(xs[i], ys[i], cx, cy) > -eps) return 1;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        if (Fam<T>::TestCrossRegon_Circle_LineSection(cx, cy, r, xs[i], ys[i], xs[j], ys[j], eps))
            return 1;
    }
    return 0;
}

// Arc ends inside the polygon settle the answer. Otherwise the arc has to pass through an edge, as
// when its middle bulges into the polygon while both ends stay outside.
template <class T>
int TestCrossRegon_Arc_TuPolygon(int n, T* xs, T* ys, T acx, T acy, T ar, T s, T e, T eps)
{
    if (Fam<T>::TestPointIn_TuPolygon(acx + ar * std::cos(s), acy + ar * std::sin(s), n, xs, ys,
                                      eps) ||
        Fam<T>::TestPointIn_TuPolygon(acx + ar * std::cos(e), acy + ar * std::sin(e), n, xs, ys,
                                      eps))
        return 1;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        if (Fam<T>::TestCross_LineSection_Arc(xs[i], ys[i], xs[j], ys[j], acx, acy, ar, s, e, eps))
            return 1;
    }
    return 0;
}

template <class T>
int TestCrossRegon_TuPolygon_TuPolygon(int na, T* xa, T* ya, int nb, T* xb, T* yb, T eps)
{
    // A polygon without vertices covers nothing.
    if (na <= 0 || nb <= 0) return 0;
    // The bounding boxes start from the first vertex, which the count check above guarantees to
    // exist. Boxes that stay apart spare the pairwise edge loop.
    T ax0 = xa[0], ay0 = ya[0], ax1 = xa[0], ay1 = ya[0];
    for (int i = 1; i < na; ++i) Fam<T>::Update_OutLook_Rect(&ax0, &ay0, &ax1, &ay1, xa[i], ya[i]);
    T bx0 = xb[0], by0 = yb[0], bx1 = xb[0], by1 = yb[0];
    for (int i = 1; i < nb; ++i) Fam<T>::Update_OutLook_Rect(&bx0, &by0, &bx1, &by1, xb[i], yb[i]);
    if (!Fam<T>::TestCrossRegon_Rect(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1, eps)) return 0;
    // The vertex passes use the family's fixed tolerance, so the caller's eps affects only the box
    // test and the edge pass.
    const T vtol = Fam<T>::kFixed;
    for (int i = 0; i < na; ++i)
        if (Fam<T>::TestPointIn_TuPolygon(xa[i], ya[i], nb, xb, yb, vtol)) return 1;
    // Both directions are needed: when one polygon lies inside the other, only the inner one's
    // vertices are contained.
    for (int i = 0; i < nb; ++i)
        if (Fam<T>::TestPointIn_TuPolygon(xb[i], yb[i], na, xa, ya, vtol)) return 1;
    // Polygons can overlap with no vertex inside the other, as two long bars crossing like a plus
    // sign do, so every edge pair is compared last.
    for (int i = 0; i < na; ++i) {
        int i2 = (i + 1) % na;
        for (int j = 0; j < nb; ++j) {
            int j2 = (j + 1) % nb;
            if (Fam<T>::TestCrossRegon_LineSection_LineSection(xa[i], ya[i], xa[i2], ya[i2], xb[j],
                                                               yb[j], xb[j2], yb[j2], eps))
                return 1;
        }
    }
    return 0;
}

} // namespace

// ---- float family --------------------------------------------------------------------------------

int JH_TestPointIn_TuPolygon(float px, float py, int n, float* xs, float* ys, float eps)
{
    return TestPointIn_TuPolygon(px, py, n, xs, ys, eps);
}
int JH_TestPointIn_Polygon(float px, float py, int n, float* xs, float* ys, float eps)
{
    return TestPointIn_Polygon(px, py, n, xs, ys, eps);
}
int JH_TestPointIn_Circle(float px, float py, float cx, float cy, float r, float eps)
{
    return TestPointIn_Circle(px, py, cx, cy, r, eps);
}
int JH_TestPointIn_LineSection(float px, float py, float x1, float y1, float x2, float y2,
                               float eps)
{
    return TestPointIn_LineSection(px, py, x1, y1, x2, y2, eps);
}
int JH_TestPointIn_Arc(float px, float py, float cx, float cy, float r, float s, float e, float eps)
{
    return TestPointIn_Arc(px, py, cx, cy, r, s, e, eps);
}
int JH_TestCross_Circle_LineSection(float cx, float cy, float r, float x1, float y1, float x2,
                                    float y2, float eps)
{
    return TestCross_Circle_LineSection(cx, cy, r, x1, y1, x2, y2, eps);
}
int JH_TestCross_LineSection_Arc(float x1, float y1, float x2, float y2, float cx, float cy,
                                 float r, float s, float e, float eps)
{
    return TestCross_LineSection_Arc(x1, y1, x2, y2, cx, cy, r, s, e, eps);
}
int JH_TestCrossRegon_Circle_LineSection(float cx, float cy, float r, float x1, float y1, float x2,
                                         float y2, float eps)
{
    return TestCrossRegon_Circle_LineSection(cx, cy, r, x1, y1, x2, y2, eps);
}
int JH_TestCrossRegon_Circle_Circle(float c1x, float c1y, float r1, float c2x, float c2y, float r2,
                                    float eps)
{
    return TestCrossRegon_Circle_Circle(c1x, c1y, r1, c2x, c2y, r2, eps);
}
// The arguments are not interchangeable: the first shape is a filled disc, the second only a
// curve.
int JH_TestCrossRegon_Circle_Arc(float cx, float cy, float R, float acx, float acy, float ar,
                                 float s, float e, float eps)
{
    return TestCrossRegon_Circle_Arc(cx, cy, R, acx, acy, ar, s, e, eps);
}
int JH_TestCrossRegon_LineSection_LineSection(float x1, float y1, float x2, float y2, float x3,
                                              float y3, float x4, float y4, float eps)
{
    return TestCrossRegon_LineSection_LineSection(x1, y1, x2, y2, x3, y3, x4, y4, eps);
}
int JH_TestCrossRegon_LineSection_Arc(float x1, float y1, float x2, float y2, float cx, float cy,
                                      float r, float s, float e, float eps)
{
    return TestCrossRegon_LineSection_Arc(x1, y1, x2, y2, cx, cy, r, s, e, eps);
}
int JH_TestCrossRegon_Arc_Arc(float c1x, float c1y, float r1, float s1, float e1, float c2x,
                              float c2y, float r2, float s2, float e2, float eps)
{
    return TestCrossRegon_Arc_Arc(c1x, c1y, r1, s1, e1, c2x, c2y, r2, s2, e2, eps);
}
// The polygon comes before the segment here, whereas JH_TestCrossRegon_Circle_TuPolygon takes the
// circle first.
int JH_TestCrossRegon_LineSection_TuPolygon(int n, float* xs, float* ys, float x1, float y1,
                                            float x2, float y2, float eps)
{
    return TestCrossRegon_LineSection_TuPolygon(n, xs, ys, x1, y1, x2, y2, eps);
}
int JH_TestCrossRegon_Circle_TuPolygon(float cx, float cy, float r, int n, float* xs, float* ys,
                                       float eps)
{
    return TestCrossRegon_Circle_TuPolygon(cx, cy, r, n, xs, ys, eps);
}
int JH_TestCrossRegon_Arc_TuPolygon(int n, float* xs, float* ys, float acx, float acy, float ar,
                                    float s, float e, float eps)
{
    return TestCrossRegon_Arc_TuPolygon(n, xs, ys, acx, acy, ar, s, e, eps);
}
int JH_TestCrossRegon_TuPolygon_TuPolygon(int na, float* xa, float* ya, int nb, float* xb,
                                          float* yb, float eps)
{
    return TestCrossRegon_TuPolygon_TuPolygon(na, xa, ya, nb, xb, yb, eps);
}

// ---- double family -------------------------------------------------------------------------------

int _JH_TestPointIn_TuPolygon(double px, double py, int n, double* xs, double* ys, double eps)
{
    return TestPointIn_TuPolygon(px, py, n, xs, ys, eps);
}
int _JH_TestPointIn_Polygon(double px, double py, int n, double* xs, double* ys, double eps)
{
    return TestPointIn_Polygon(px, py, n, xs, ys, eps);
}
int _JH_TestPointIn_Circle(double px, double py, double cx, double cy, double r, double eps)
{
    return TestPointIn_Circle(px, py, cx, cy, r, eps);
}
int _JH_TestPointIn_LineSection(double px, double py, double x1, double y1, double x2, double y2,
                                double eps)
{
    return TestPointIn_LineSection(px, py, x1, y1, x2, y2, eps);
}
// Angles s and e are in radians, and r must be non-zero because the tolerance is divided by it.
int _JH_TestPointIn_Arc(double px, double py, double cx, double cy, double r, double s, double e,
                        double eps)
{
    return TestPointIn_Arc(px, py, cx, cy, r, s, e, eps);
}
int _JH_TestCross_Circle_LineSection(double cx, double cy, double r, double x1, double y1,
                                     double x2, double y2, double eps)
{
    return TestCross_Circle_LineSection(cx, cy, r, x1, y1, x2, y2, eps);
}
int _JH_TestCross_LineSection_Arc(double x1, double y1, double x2, double y2, double cx, double cy,
                                  double r, double s, double e, double eps)
{
    return TestCross_LineSection_Arc(x1, y1, x2, y2, cx, cy, r, s, e, eps);
}
int _JH_TestCrossRegon_Circle_LineSection(double cx, double cy, double r, double x1, double y1,
                                          double x2, double y2, double eps)
{
    return TestCrossRegon_Circle_LineSection(cx, cy, r, x1, y1, x2, y2, eps);
}
int _JH_TestCrossRegon_Circle_Circle(double c1x, double c1y, double r1, double c2x, double c2y,
                                     double r2, double eps)
{
    return TestCrossRegon_Circle_Circle(c1x, c1y, r1, c2x, c2y, r2, eps);
}
int _JH_TestCrossRegon_Circle_Arc(double cx, double cy, double R, double acx, double acy, double ar,
                                  double s, double e, double eps)
{
    return TestCrossRegon_Circle_Arc(cx, cy, R, acx, acy, ar, s, e, eps);
}
int _JH_TestCrossRegon_LineSection_LineSection(double x1, double y1, double x2, double y2,
                                               double x3, double y3, double x4, double y4,
                                               double eps)
{
    return TestCrossRegon_LineSection_LineSection(x1, y1, x2, y2, x3, y3, x4, y4, eps);
}
int _JH_TestCrossRegon_LineSection_Arc(double x1, double y1, double x2, double y2, double cx,
                                       double cy, double r, double s, double e, double eps)
{
    return TestCrossRegon_LineSection_Arc(x1, y1, x2, y2, cx, cy, r, s, e, eps);
}
int _JH_TestCrossRegon_Arc_Arc(double c1x, double c1y, double r1, double s1, double e1, double c2x,
                               double c2y, double r2, double s2, double e2, double eps)
{
    return TestCrossRegon_Arc_Arc(c1x, c1y, r1, s1, e1, c2x, c2y, r2, s2, e2, eps);
}
int _JH_TestCrossRegon_LineSection_TuPolygon(int n, double* xs, double* ys, double x1, double y1,
                                             double x2, double y2, double eps)
{
    return TestCrossRegon_LineSection_TuPolygon(n, xs, ys, x1, y1, x2, y2, eps);
}
int _JH_TestCrossRegon_Circle_TuPolygon(double cx, double cy, double r, int n, double* xs,
                                        double* ys, double eps)
{
    return TestCrossRegon_Circle_TuPolygon(cx, cy, r, n, xs, ys, eps);
}
int _JH_TestCrossRegon_Arc_TuPolygon(int n, double* xs, double* ys, double acx, double acy,
                                     double ar, double s, double e, double eps)
{
    return TestCrossRegon_Arc_TuPolygon(n, xs, ys, acx, acy, ar, s, e, eps);
}
// Both outlines need the vertex order that TestPointIn_TuPolygon expects, since each is tested
// against the other's vertices.
int _JH_TestCrossRegon_TuPolygon_TuPolygon(int na, double* xa, double* ya, int nb, double* xb,
                                           double* yb, double eps)
{
    return TestCrossRegon_TuPolygon_TuPolygon(na, xa, ya, nb, xb, yb, eps);
}
