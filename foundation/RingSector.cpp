// Plane geometry tests against ring sectors: the part of an annulus between two directions,
// given by centre, mid radius r, width w, start angle s and end angle e.
#include <cmath>

#include "foundation/PlaneFamily.h"

using v3d_internal::Fam;

namespace {

// Keeps a ring sector together with its derived radii and corners, so that the crossing tests
// below work them out once per call. Angles are in radians, as cos and sin take them.
template <class T>
struct Sector {
    T cx, cy, r, w, s, e;
    T ri, ro;
    // Corners in the order the tests take them: outer start, outer end, inner start, inner end.
    T px[4], py[4];

    Sector(T cx_, T cy_, T r_, T w_, T s_, T e_) : cx(cx_), cy(cy_), r(r_), w(w_), s(s_), e(e_)
    {
        // With r 10 and w 4 the radii are 8 and 12. If w exceeds 2 * r, ri turns negative and the
        // inner corners land on the far side of the centre.
        ri = r - w / 2;
        ro = r + w / 2;
        T cs = std::cos(s), ss = std::sin(s), ce = std::cos(e), se = std::sin(e);
        // For centre (0, 0), radii 8 and 12, s = 0 and e = pi / 2, the corners are (12, 0), (0,
        // 12), (8, 0) and (0, 8).
        px[0] = cx + ro * cs, py[0] = cy + ro * ss;
        px[1] = cx + ro * ce, py[1] = cy + ro * se;
        px[2] = cx + ri * cs, py[2] = cy + ri * ss;
        px[3] = cx + ri * ce, py[3] = cy + ri * se;
    }
    // Indexes into px and py; they must match the order in which the constructor fills the
    // corners.
    enum { OS = 0, OE = 1, IS = 2, IE = 3 };
    int Holds(T x, T y, T eps) const
    {
        return Fam<T>::TestPointIn_JvBuYuanHuan(x, y, cx, cy, r, w, s, e, eps);
    }
};

// Works in polar form: direction from the centre first, then distance. r must not be zero, because
// eps is divided by it.
template <class T>
int PointIn(T px, T py, T cx, T cy, T r, T w, T s, T e, T eps)
{
    // Dividing by r turns the length eps into an angle: 0.01 at r 10 gives 0.001 rad. The slack
    // equals eps on the mid radius, so as a length it is slightly more at the outer arc and less
    // at the inner one.
    if (!Fam<T>::TestAngleInArc(Fam<T>::GetAngle(cx, cy, px, py), s, e, eps / r)) return 0;
    T d = Fam<T>::GetDist(cx, cy, px, py);
    T ri = r - w / 2, ro = r + w / 2;
    // Radii 8 and 12 with eps 0.01 accept 7.99 < d < 12.01. The bounds are strict, so with eps 0 a
    // point exactly on either arc is rejected.
    return (ri - eps < d && d < ro + eps) ? 1 : 0;
}

// Treats the circle as a filled disc. Containment either way is tested first, because the outlines
// need not meet then; the later tests find a disc that cuts into the sector between its corners.
template <class T>
int Circle(T dcx, T dcy, T R, T cx, T cy, T r, T w, T s, T e, T eps)
{
    Sector<T> k(cx, cy, r, w, s, e);
    if (k.Holds(dcx, dcy, eps)) return 1;
    // A corner counts up to eps outside the disc: with R 5 and eps 0.01, a distance of 5.005 gives
    // -0.005 > -0.01.
    for (int i = 0; i < 4; ++i)
        if (R - Fam<T>::GetDist(k.px[i], k.py[i], dcx, dcy) > -eps) return 1;
    if (Fam<T>::TestCrossRegon_Circle_Arc(dcx, dcy, R, cx, cy, k.ro, s, e, eps) ||
        Fam<T>::TestCrossRegon_Circle_Arc(dcx, dcy, R, cx, cy, k.ri, s, e, eps))
        return 1;
    // The two radial edges complete the outline; the arcs alone would miss a disc that only bulges
    // in through a straight side.
    if (Fam<T>::TestCross_Circle_LineSection(dcx, dcy, R, k.px[k.IS], k.py[k.IS], k.px[k.OS],
                                             k.py[k.OS], eps) ||
        Fam<T>::TestCross_Circle_LineSection(dcx, dcy, R, k.px[k.IE], k.py[k.IE], k.px[k.OE],
                                             k.py[k.OE], eps))
        return 1;
    return 0;
}

// One end inside is enough for a hit, and this also settles a segment that lies wholly inside and
// meets no part of the outline.
template <class T>
int LineSection(T x1, T y1, T x2, T y2, T cx, T cy, T r, T w, T s, T e, T eps)
{
    Sector<T> k(cx, cy, r, w, s, e);
    if (k.Holds(x1, y1, eps) || k.Holds(x2, y2, eps)) return 1;
    // Both ends may be outside: with radii 8 and 12 over the first quadrant around the origin, the
    // segment (5, 5) to (10, 10) runs from distance 7.07 to 14.14 and crosses both arcs.
    if (Fam<T>::TestCross_LineSection_Arc(x1, y1, x2, y2, cx, cy, k.ro, s, e, eps) ||
        Fam<T>::TestCross_LineSection_Arc(x1, y1, x2, y2, cx, cy, k.ri, s, e, eps))
        return 1;
    // In a narrow sector a segment can cross both radial edges without touching either arc.
    if (Fam<T>::TestCrossRegon_LineSection_LineSection(x1, y1, x2, y2, k.px[k.IS], k.py[k.IS],
                                                       k.px[k.OS], k.py[k.OS], eps) ||
        Fam<T>::TestCrossRegon_LineSection_LineSection(x1, y1, x2, y2, k.px[k.IE], k.py[k.IE],
                                                       k.px[k.OE], k.py[k.OE], eps))
        return 1;
    return 0;
}

// The given arc is a bare curve, so no sector corner is tested against it; its ends, then its
// crossings with the four sides, decide.
template <class T>
int Arc(T acx, T acy, T ar, T as, T ae, T cx, T cy, T r, T w, T s, T e, T eps)
{
    Sector<T> k(cx, cy, r, w, s, e);
    if (k.Holds(acx + ar * std::cos(as), acy + ar * std::sin(as), eps) ||
        k.Holds(acx + ar * std::cos(ae), acy + ar * std::sin(ae), eps))
        return 1;
    // An arc of radius 10 around the sector's own centre, running between radii 8 and 12 from
    // before s to after e, has both ends outside and meets only these edges.
    if (Fam<T>::TestCross_LineSection_Arc(k.px[k.OS], k.py[k.OS], k.px[k.IS], k.py[k.IS], acx, acy,
                                          ar, as, ae, eps) ||
        Fam<T>::TestCross_LineSection_Arc(k.px[k.OE], k.py[k.OE], k.px[k.IE], k.py[k.IE], acx, acy,
                                          ar, as, ae, eps))
        return 1;
    // The intersection points are required outputs that go unused; only a nonzero return value
    // matters.
    T a = 0, b = 0, c = 0, d = 0;
    if (Fam<T>::GetInterPoint_Arc_Arc(acx, acy, ar, as, ae, cx, cy, k.ro, s, e, &a, &b, &c, &d,
                                      eps) != 0 ||
        Fam<T>::GetInterPoint_Arc_Arc(acx, acy, ar, as, ae, cx, cy, k.ri, s, e, &a, &b, &c, &d,
                                      eps) != 0)
        return 1;
    return 0;
}

// Sector corners in the polygon catch a sector that lies wholly within it, and the vertex loop
// catches the reverse. xs and ys must hold n entries each.
template <class T>
int TuPolygon(int n, T* xs, T* ys, T cx, T cy, T r, T w, T s, T e, T eps)
{
    Sector<T> k(cx, cy, r, w, s, e);
    for (int i = 0; i < 4; ++i)
        if (Fam<T>::TestPointIn_TuPolygon(k.px[i], k.py[i], n, xs, ys, eps)) return 1;
    for (int i = 0; i < n; ++i)
        if (k.Holds(xs[i], ys[i], eps)) return 1;
    // From here on neither shape has a corner in the other, as when a long thin polygon runs right
    // across the ring.
    if (Fam<T>::TestCrossRegon_Arc_TuPolygon(n, xs, ys, cx, cy, k.ro, s, e, eps) ||
        Fam<T>::TestCrossRegon_Arc_TuPolygon(n, xs, ys, cx, cy, k.ri, s, e, eps))
        return 1;
    if (Fam<T>::TestCrossRegon_LineSection_TuPolygon(n, xs, ys, k.px[k.OS], k.py[k.OS], k.px[k.IS],
                                                     k.py[k.IS], eps) ||
        Fam<T>::TestCrossRegon_LineSection_TuPolygon(n, xs, ys, k.px[k.OE], k.py[k.OE], k.px[k.IE],
                                                     k.py[k.IE], eps))
        return 1;
    return 0;
}

// Tests corners both ways, since either sector may lie wholly inside the other with no outlines
// meeting. The pairs of sides follow: edge with edge, arc with arc, and edge with arc.
template <class T>
int TwoSectors(T c1x, T c1y, T r1, T w1, T s1, T e1, T c2x, T c2y, T r2, T w2, T s2, T e2, T eps)
{
    Sector<T> k1(c1x, c1y, r1, w1, s1, e1), k2(c2x, c2y, r2, w2, s2, e2);
    for (int i = 0; i < 4; ++i)
        if (k2.Holds(k1.px[i], k1.py[i], eps)) return 1;
    for (int i = 0; i < 4; ++i)
        if (k1.Holds(k2.px[i], k2.py[i], eps)) return 1;
    // Radial edges, each from its outer to its inner corner: start, then end.
    const int outer[2] = {Sector<T>::OS, Sector<T>::OE}, inner[2] = {Sector<T>::IS, Sector<T>::IE};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (Fam<T>::TestCrossRegon_LineSection_LineSection(
                    k1.px[outer[i]], k1.py[outer[i]], k1.px[inner[i]], k1.py[inner[i]],
                    k2.px[outer[j]], k2.py[outer[j]], k2.px[inner[j]], k2.py[inner[j]], eps))
                return 1;
    T a = 0, b = 0, c = 0, d = 0;
    // Outer radius first, so index 0 is the outer arc in both lists; the edge tests below reuse
    // them with j as the arc index.
    const T radii1[2] = {k1.ro, k1.ri}, radii2[2] = {k2.ro, k2.ri};
    // Arcs: outer-outer, inner-outer, outer-inner, inner-inner.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            if (Fam<T>::GetInterPoint_Arc_Arc(c1x, c1y, radii1[i], s1, e1, c2x, c2y, radii2[j], s2,
                                              e2, &a, &b, &c, &d, eps) != 0)
                return 1;
    // A radial edge of one crossing an arc of the other (the sectors may overlap there with no
    // corner of either inside the other).
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            if (Fam<T>::TestCross_LineSection_Arc(k1.px[outer[i]], k1.py[outer[i]], k1.px[inner[i]],
                                                  k1.py[inner[i]], c2x, c2y, radii2[j], s2, e2,
                                                  eps))
                return 1;
            // The same test with the roles swapped, because an edge of the second sector may cut
            // an arc of the first when the reverse does not happen.
            if (Fam<T>::TestCross_LineSection_Arc(k2.px[outer[i]], k2.py[outer[i]], k2.px[inner[i]],
                                                  k2.py[inner[i]], c1x, c1y, radii1[j], s1, e1,
                                                  eps))
                return 1;
        }
    return 0;
}

} // namespace

// The float entry points. T is deduced from the arguments, so they must all be float, and the
// whole test then runs on Fam<float>.
int JH_TestPointIn_JvBuYuanHuan(float px, float py, float cx, float cy, float r, float w, float s,
                                float e, float eps)
{
    return PointIn(px, py, cx, cy, r, w, s, e, eps);
}
int JH_TestCrossRegon_Circle_JvBuYuanHuan(float dcx, float dcy, float R, float cx, float cy,
                                          float r, float w, float s, float e, float eps)
{
    return Circle(dcx, dcy, R, cx, cy, r, w, s, e, eps);
}
int JH_TestCrossRegon_LineSection_JvBuYuanHuan(float x1, float y1, float x2, float y2, float cx,
                                               float cy, float r, float w, float s, float e,
                                               float eps)
{
    return LineSection(x1, y1, x2, y2, cx, cy, r, w, s, e, eps);
}
int JH_TestCrossRegon_Arc_JvBuYuanHuan(float acx, float acy, float ar, float as, float ae, float cx,
                                       float cy, float r, float w, float s, float e, float eps)
{
    return Arc(acx, acy, ar, as, ae, cx, cy, r, w, s, e, eps);
}
int JH_TestCrossRegon_TuPolygon_JvBuYuanHuan(int n, float* xs, float* ys, float cx, float cy,
                                             float r, float w, float s, float e, float eps)
{
    return TuPolygon(n, xs, ys, cx, cy, r, w, s, e, eps);
}
int JH_TestCrossRegon_JvBuYuanHuan_JvBuYuanHuan(float c1x, float c1y, float r1, float w1, float s1,
                                                float e1, float c2x, float c2y, float r2, float w2,
                                                float s2, float e2, float eps)
{
    return TwoSectors(c1x, c1y, r1, w1, s1, e1, c2x, c2y, r2, w2, s2, e2, eps);
}

// The double entry points, told apart by the leading underscore; they run the same templates on
// Fam<double>, so a change to a template affects both sets.
int _JH_TestPointIn_JvBuYuanHuan(double px, double py, double cx, double cy, double r, double w,
                                 double s, double e, double eps)
{
    return PointIn(px, py, cx, cy, r, w, s, e, eps);
}
int _JH_TestCrossRegon_Circle_JvBuYuanHuan(double dcx, double dcy, double R, double cx, double cy,
                                           double r, double w, double s, double e, double eps)
{
    return Circle(dcx, dcy, R, cx, cy, r, w, s, e, eps);
}
int _JH_TestCrossRegon_LineSection_JvBuYuanHuan(double x1, double y1, double x2, double y2,
                                                double cx, double cy, double r, double w, double s,
                                                double e, double eps)
{
    return LineSection(x1, y1, x2, y2, cx, cy, r, w, s, e, eps);
}
int _JH_TestCrossRegon_Arc_JvBuYuanHuan(double acx, double acy, double ar, double as, double ae,
                                        double cx, double cy, double r, double w, double s,
                                        double e, double eps)
{
    return Arc(acx, acy, ar, as, ae, cx, cy, r, w, s, e, eps);
}
int _JH_TestCrossRegon_TuPolygon_JvBuYuanHuan(int n, double* xs, double* ys, double cx, double cy,
                                              double r, double w, double s, double e, double eps)
{
    return TuPolygon(n, xs, ys, cx, cy, r, w, s, e, eps);
}
int _JH_TestCrossRegon_JvBuYuanHuan_JvBuYuanHuan(double c1x, double c1y, double r1, double w1,
                                                 double s1, double e1, double c2x, double c2y,
                                                 double r2, double w2, double s2, double e2,
                                                 double eps)
{
    return TwoSectors(c1x, c1y, r1, w1, s1, e1, c2x, c2y, r2, w2, s2, e2, eps);
}
