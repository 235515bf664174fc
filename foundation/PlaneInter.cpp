// Plane geometry intersections: lines, segments, circles and arcs.
#include <cmath>

#include "foundation/PlaneFamily.h"

using v3d_internal::Fam;
using v3d_internal::SegFrame;

namespace {

// Meeting point of a1*y = b1*x + c1 and a2*y = b2*x + c2; |det| < eps counts as parallel. A
// zero determinant (or coefficients of no line) never yields a point.
template <class T>
int Line_ByFunc(T a1, T b1, T c1, T a2, T b2, T c2, T* x, T* y, T eps)
{
    // Eliminating y from the two equations leaves x * det = a1*c2 - a2*c1, and eliminating x gives
    // y over the same det. For y = x and y = -x + 2 det is 1*1 - 1*(-1) = 2, so x = 2 / 2 = 1 and
    // y = 2 / 2 = 1.
    T det = a2 * b1 - a1 * b2;
    // The separate zero test matters when eps is 0 or negative, because the first comparison then
    // lets det = 0 through to the division. A NaN det fails both comparisons, so the finite test
    // has to catch it.
    if (std::fabs(det) < eps || det == 0 || !std::isfinite(det)) return 0;
    T px = (a1 * c2 - a2 * c1) / det;
    T py = (b1 * c2 - b2 * c1) / det;
    // A very small det can still overflow the quotients. Checking both before the first write
    // keeps the caller's x and y unchanged whenever the answer is 0.
    if (!std::isfinite(px) || !std::isfinite(py)) return 0;
    *x = px;
    *y = py;
    return 1;
}

// Goes through the coefficient form of both lines, so vertical lines need no branch of their own
// and the parallel decision stays in one place.
template <class T>
int Line(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T* x, T* y, T eps)
{
    T a1, b1, c1, a2, b2, c2;
    Fam<T>::GetLineFunction(x1, y1, x2, y2, &a1, &b1, &c1);
    Fam<T>::GetLineFunction(x3, y3, x4, y4, &a2, &b2, &c2);
    return Fam<T>::GetInterPoint_Line_ByFunc(a1, b1, c1, a2, b2, c2, x, y, eps);
}

// Each box starts as a single point at one endpoint and is stretched to the other. That puts the
// bounds in order whichever way the segment runs, which the rectangle test needs because it does
// not sort them.
template <class T>
int BoxesMeet(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T eps)
{
    T ax0 = x1, ay0 = y1, ax1 = x1, ay1 = y1;
    Fam<T>::Update_OutLook_Rect(&ax0, &ay0, &ax1, &ay1, x2, y2);
    T bx0 = x3, by0 = y3, bx1 = x3, by1 = y3;
    Fam<T>::Update_OutLook_Rect(&bx0, &by0, &bx1, &by1, x4, y4);
    return Fam<T>::TestCrossRegon_Rect(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1, eps);
}

// Steps shared by the two segment intersections after the box test. allowCollinear: a parallel
// second segment on the first's line gives 2 (else always 0).
template <class T>
int SegmentsInFrame(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T* x, T* y, T eps,
                    bool allowCollinear)
{
    // From here on the first segment is the stretch from 0 to f.L on the frame's axis. What
    // remains is to find where the second segment's line has height zero and whether that place
    // falls in the stretch.
    SegFrame<T> f(x1, y1, x2, y2);
    T u3 = x3, v3 = y3, u4 = x4, v4 = y4;
    f.To(u3, v3);
    f.To(u4, v4);
    // Both ends beyond eps on the same side means that the second segment cannot reach the axis.
    // An end within eps of the axis passes, so a segment that stops just short still counts as
    // meeting.
    if ((v3 > eps && v4 > eps) || (v3 < -eps && v4 < -eps)) return 0;
    T X;
    if (x3 == x4 && y3 == y4) {
        // A second segment of no length has no line; it meets the first where it lies on it.
        X = u3;
    } else {
        T a, b, c;
        Fam<T>::GetLineFunction(u3, v3, u4, v4, &a, &b, &c);
        // b near zero means the second line runs level with the first, and dividing by b would
        // give a meaningless X. The larger coefficient is 1, so a is 1 here and c is the height
        // above the axis; a height below eps puts both segments on one line, and the box test has
        // already found them close together.
        if (std::fabs(b) < Fam<T>::kFixed) {
            if (allowCollinear && std::fabs(c) < eps) return 2;
            return 0;
        }
        // Setting the height to zero in a*Y = b*X + c gives X = -c / b. With transformed ends (2,
        // -1) and (4, 1) the line is Y = X - 3, so X = 3.
        X = -c / b;
    }
    // X is accepted up to eps past either end and is not clamped. The finite test is needed
    // because a NaN would pass both range comparisons.
    if (X < -eps || X > f.L + eps || !std::isfinite(X)) return 0;
    T Y = 0;
    f.Back(X, Y);
    *x = X;
    *y = Y;
    return 1;
}

// The variant that reports segments on one line as 2. It has no separate treatment for very short
// segments; a second segment of exactly no length is handled in the frame step.
template <class T>
int LineSection_LineSection(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T* x, T* y, T eps)
{
    if (!BoxesMeet(x1, y1, x2, y2, x3, y3, x4, y4, eps)) return 0;
    return SegmentsInFrame(x1, y1, x2, y2, x3, y3, x4, y4, x, y, eps, true);
}

// Segments shorter than eps on both axes are taken out before the frame step, since they give no
// dependable direction. If both are that short, the first check decides and the second segment's
// start is written.
template <class T>
int LineSection(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T* x, T* y, T eps)
{
    if (!BoxesMeet(x1, y1, x2, y2, x3, y3, x4, y4, eps)) return 0;
    T ae = std::fabs(eps);
    if (std::fabs(x3 - x4) < ae && std::fabs(y3 - y4) < ae) {
        // A point lies on the segment when going through it is no detour. For (0, 0)-(6, 8) and
        // the point (3, 4) the sum is 5 + 5 - 10 = 0. The tolerance therefore limits the extra
        // path length, not the distance from the segment.
        T d = Fam<T>::GetDist(x1, y1, x3, y3) + Fam<T>::GetDist(x3, y3, x2, y2) -
              Fam<T>::GetDist(x1, y1, x2, y2);
        if (std::fabs(d) > ae) return 0;
        *x = x3;
        *y = y3;
        return 1;
    }
    if (std::fabs(x1 - x2) < ae && std::fabs(y1 - y2) < ae) {
        T d = Fam<T>::GetDist(x3, y3, x1, y1) + Fam<T>::GetDist(x1, y1, x4, y4) -
              Fam<T>::GetDist(x3, y3, x4, y4);
        if (std::fabs(d) > ae) return 0;
        *x = x1;
        *y = y1;
        return 1;
    }
    return SegmentsInFrame(x1, y1, x2, y2, x3, y3, x4, y4, x, y, eps, false);
}

// Expects a point already known to lie on the segment's line, so one coordinate is enough to place
// it. Using the longer axis avoids the collapsed range of a level or upright segment. The bounds
// are inclusive and have no tolerance.
template <class T>
bool WithinAlongLongerAxis(T px, T py, T x1, T y1, T x2, T y2)
{
    if (std::fabs(x2 - x1) > std::fabs(y2 - y1)) {
        T lo = x1 < x2 ? x1 : x2, hi = x1 < x2 ? x2 : x1;
        return px >= lo && px <= hi;
    }
    T lo = y1 < y2 ? y1 : y2, hi = y1 < y2 ? y2 : y1;
    return py >= lo && py <= hi;
}

// Intersects the endless lines first and checks the two segments afterwards. The crossing is
// stored before those checks, so x and y can change although the answer is 0.
template <class T>
int LineSection_Old(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T* x, T* y, T eps)
{
    T px, py;
    if (!Fam<T>::GetInterPoint_Line(x1, y1, x2, y2, x3, y3, x4, y4, &px, &py, eps)) return 0;
    *x = px;
    *y = py;
    if (!WithinAlongLongerAxis(px, py, x1, y1, x2, y2)) return 0;
    return WithinAlongLongerAxis(px, py, x3, y3, x4, y4) ? 1 : 0;
}

// In the segment's frame |v| is the centre's distance from the line and u is the foot of the
// centre on it. Comparing |v| with r gives a miss, a touch or a chord, and the points found must
// then fall between 0 and f.L, with eps of slack.
template <class T>
int Circle_LineSection(T cx, T cy, T r, T x1, T y1, T x2, T y2, T* X1, T* Y1, T* X2, T* Y2, T eps)
{
    SegFrame<T> f(x1, y1, x2, y2);
    T u = cx, v = cy;
    f.To(u, v);
    if (std::fabs(v) > r + eps) return 0;
    // A band of eps on both sides of r counts as touching and gives the foot as a single point.
    // This also keeps two nearly identical points from being reported near a tangent.
    if (std::fabs(v) > r - eps) {
        if (u < -eps || u > f.L + eps) return 0;
        T px = u, py = 0;
        f.Back(px, py);
        *X1 = px;
        *Y1 = py;
        return 1;
    }
    // Half the chord follows from the right triangle of r and v. With r = 5, v = 3 and u = 6, h is
    // 4 and the candidates are 10 and 2; if f.L is 8, the first is dropped and 2 alone counts.
    T h = std::sqrt(r * r - v * v);
    T cand[2] = {u + h, u - h};
    int n = 0;
    for (int i = 0; i < 2; ++i) {
        if (cand[i] < -eps || cand[i] > f.L + eps) continue;
        T px = cand[i], py = 0;
        f.Back(px, py);
        if (i == 0) {
            *X1 = px;
            *Y1 = py;
        } else {
            *X2 = px;
            *Y2 = py;
            // If the u + h candidate was dropped, this point is the only one and also has to go
            // into the first pair, where callers look when the answer is 1.
            if (n == 0) {
                *X1 = px;
                *Y1 = py;
            }
        }
        ++n;
    }
    return n;
}

// Keeps the found points that pass `keep`, writing them as the intersections do: each to its own
// pair, the only one to the first pair; nothing is written for a point that does not count.
template <class T, class Keep>
int KeepPoints(int n, const T* px, const T* py, T* X1, T* Y1, T* X2, T* Y2, Keep keep)
{
    if (n == 1) {
        if (!keep(px[0], py[0])) return 0;
        *X1 = px[0];
        *Y1 = py[0];
        return 1;
    }
    // Any other count gives 0, including the -1 for coincident circles, so callers that can
    // receive -1 must deal with it before coming here.
    if (n != 2) return 0;
    bool k0 = keep(px[0], py[0]), k1 = keep(px[1], py[1]);
    if (k0) {
        *X1 = px[0];
        *Y1 = py[0];
    }
    if (k1) {
        *X2 = px[1];
        *Y2 = py[1];
        // With the first point rejected, the second is copied forward so that an answer of 1 can
        // be read from the first pair. It stays in the second pair as well.
        if (!k0) {
            *X1 = px[1];
            *Y1 = py[1];
        }
    }
    return (k0 ? 1 : 0) + (k1 ? 1 : 0);
}

// The circle's points go into local arrays first, so a point outside the arc's span does not reach
// the caller's variables.
template <class T>
int LineSection_Arc(T x1, T y1, T x2, T y2, T cx, T cy, T r, T s, T e, T* X1, T* Y1, T* X2, T* Y2,
                    T eps)
{
    T px[2] = {0, 0}, py[2] = {0, 0};
    int n = Fam<T>::GetInterPoint_Circle_LineSection(cx, cy, r, x1, y1, x2, y2, &px[0], &py[0],
                                                     &px[1], &py[1], eps);
    return KeepPoints(n, px, py, X1, Y1, X2, Y2, [&](T x, T y) {
        return Fam<T>::TestAngleInArc(Fam<T>::GetAngle(cx, cy, x, y), s, e, eps / r) != 0;
    });
}

// The cases run from far apart to close together, and their order matters: apart, touching from
// outside, coincident, one inside the other, two crossings, touching from inside. Coincidence has
// to come before the later tests, because two equal circles would otherwise end up in the touching
// case and yield an arbitrary point.
template <class T>
int Circle_Circle(T c1x, T c1y, T r1, T c2x, T c2y, T r2, T* X1, T* Y1, T* X2, T* Y2, T eps)
{
    T d = Fam<T>::GetDist(c1x, c1y, c2x, c2y);
    T S = r1 + r2;
    if (d > S + eps) return 0;
    if (d > S - eps) {
        // Touching from outside: the point divides the line of centres in the ratio of the radii.
        T k = S != 0 ? r1 / S : T(0);
        *X1 = c1x + (c2x - c1x) * k;
        *Y1 = c1y + (c2y - c1y) * k;
        return 1;
    }
    T D = r1 - r2;
    if (d <= eps && std::fabs(D) <= eps) return -1;
    if (std::fabs(D) - eps > d) return 0;
    if (d >= std::fabs(D) + eps && d > 0) {
        T a = Fam<T>::GetAngle(c1x, c1y, c2x, c2y);
        // x is the distance from the first centre along the line of centres to the common chord,
        // and y is half that chord. Radii 3 and 4 at distance 5 give x = (25 - 16 + 9) / 10 = 1.8
        // and y = 2.4.
        T x = (d * d - r2 * r2 + r1 * r1) / (2 * d);
        T yy = r1 * r1 - x * x;
        // Close to touching, rounding can make the square slightly negative; it is then taken as
        // zero so that the root does not become NaN.
        T y = yy > 0 ? std::sqrt(yy) : T(0);
        T ax = x, ay = y, bx = x, by = -y;
        Fam<T>::RotatePoint0(&ax, &ay, -a);
        Fam<T>::MovePoint0(&ax, &ay, -c1x, -c1y);
        Fam<T>::RotatePoint0(&bx, &by, -a);
        Fam<T>::MovePoint0(&bx, &by, -c1x, -c1y);
        *X1 = ax;
        *Y1 = ay;
        *X2 = bx;
        *Y2 = by;
        return 2;
    }
    // What is left is touching from inside. The point lies on the smaller circle, straight away
    // from the larger centre: radius 5 at (0, 0) and radius 2 at (3, 0) touch at (5, 0). The
    // direction therefore has to start at the larger circle's centre.
    if (r1 > r2) {
        T a = Fam<T>::GetAngle(c1x, c1y, c2x, c2y);
        *X1 = c2x + r2 * std::cos(a);
        *Y1 = c2y + r2 * std::sin(a);
    } else {
        T a = Fam<T>::GetAngle(c2x, c2y, c1x, c1y);
        *X1 = c1x + r1 * std::cos(a);
        *Y1 = c1y + r1 * std::sin(a);
    }
    return 1;
}

template <class T>
int Circle_Arc(T cx, T cy, T r, T acx, T acy, T ar, T s, T e, T* X1, T* Y1, T* X2, T* Y2, T eps)
{
    T px[2] = {0, 0}, py[2] = {0, 0};
    int n = Fam<T>::GetInterPoint_Circle_Circle(cx, cy, r, acx, acy, ar, &px[0], &py[0], &px[1],
                                                &py[1], eps);
    // The -1 has to leave here, since the filter below would turn it into 0.
    if (n == -1 || n == 0) return n;
    return KeepPoints(n, px, py, X1, Y1, X2, Y2, [&](T x, T y) {
        return Fam<T>::TestAngleInArc(Fam<T>::GetAngle(acx, acy, x, y), s, e, eps / ar) != 0;
    });
}

template <class T>
int Arc_Arc(T c1x, T c1y, T r1, T s1, T e1, T c2x, T c2y, T r2, T s2, T e2, T* X1, T* Y1, T* X2,
            T* Y2, T eps)
{
    T px[2] = {0, 0}, py[2] = {0, 0};
    int n = Fam<T>::GetInterPoint_Circle_Circle(c1x, c1y, r1, c2x, c2y, r2, &px[0], &py[0], &px[1],
                                                &py[1], eps);
    // On a shared circle the arcs overlap when an end of one lies in the other. Both directions
    // are needed: for spans 0 to 3 and 1 to 2 neither end of the first lies in the second, but the
    // second's start lies in the first.
    if (n == -1) {
        if (Fam<T>::TestAngleInArc(s1, s2, e2, eps / r2) ||
            Fam<T>::TestAngleInArc(e1, s2, e2, eps / r2) ||
            Fam<T>::TestAngleInArc(s2, s1, e1, eps / r1) ||
            Fam<T>::TestAngleInArc(e2, s1, e1, eps / r1))
            return -1;
        return 0;
    }
    if (n == 0) return 0;
    // A crossing of the full circles counts only if it lies in both spans. It is seen at a
    // different angle from each centre, and each radius gives its own angular tolerance.
    return KeepPoints(n, px, py, X1, Y1, X2, Y2, [&](T x, T y) {
        return Fam<T>::TestAngleInArc(Fam<T>::GetAngle(c1x, c1y, x, y), s1, e1, eps / r1) &&
               Fam<T>::TestAngleInArc(Fam<T>::GetAngle(c2x, c2y, x, y), s2, e2, eps / r2);
    });
}

} // namespace

// ---- float family --------------------------------------------------------------------------------

int JH_GetInterPoint_Line_ByFunc(float a1, float b1, float c1, float a2, float b2, float c2,
                                 float* x, float* y, float eps)
{
    // These functions are thin entry points: the argument types select the float or double version
    // of the template. The templates call back through Fam<T>, so a composite intersection such as
    // arc with arc stays in one precision throughout.
    return Line_ByFunc(a1, b1, c1, a2, b2, c2, x, y, eps);
}
int JH_GetInterPoint_Line(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                          float y4, float* x, float* y, float eps)
{
    return Line(x1, y1, x2, y2, x3, y3, x4, y4, x, y, eps);
}
int JH_GetInterPoint_LineSection_LineSection(float x1, float y1, float x2, float y2, float x3,
                                             float y3, float x4, float y4, float* x, float* y,
                                             float eps)
{
    return LineSection_LineSection(x1, y1, x2, y2, x3, y3, x4, y4, x, y, eps);
}
int JH_GetInterPoint_LineSection(float x1, float y1, float x2, float y2, float x3, float y3,
                                 float x4, float y4, float* x, float* y, float eps)
{
    return LineSection(x1, y1, x2, y2, x3, y3, x4, y4, x, y, eps);
}
int JH_GetInterPoint_LineSection_Old(float x1, float y1, float x2, float y2, float x3, float y3,
                                     float x4, float y4, float* x, float* y, float eps)
{
    return LineSection_Old(x1, y1, x2, y2, x3, y3, x4, y4, x, y, eps);
}
int JH_GetInterPoint_Circle_LineSection(float cx, float cy, float r, float x1, float y1, float x2,
                                        float y2, float* X1, float* Y1, float* X2, float* Y2,
                                        float eps)
{
    return Circle_LineSection(cx, cy, r, x1, y1, x2, y2, X1, Y1, X2, Y2, eps);
}
int JH_GetInterPoint_LineSection_Arc(float x1, float y1, float x2, float y2, float cx, float cy,
                                     float r, float s, float e, float* X1, float* Y1, float* X2,
                                     float* Y2, float eps)
{
    return LineSection_Arc(x1, y1, x2, y2, cx, cy, r, s, e, X1, Y1, X2, Y2, eps);
}
int JH_GetInterPoint_Circle_Circle(float c1x, float c1y, float r1, float c2x, float c2y, float r2,
                                   float* X1, float* Y1, float* X2, float* Y2, float eps)
{
    return Circle_Circle(c1x, c1y, r1, c2x, c2y, r2, X1, Y1, X2, Y2, eps);
}
int JH_GetInterPoint_Circle_Arc(float cx, float cy, float r, float acx, float acy, float ar,
                                float s, float e, float* X1, float* Y1, float* X2, float* Y2,
                                float eps)
{
    return Circle_Arc(cx, cy, r, acx, acy, ar, s, e, X1, Y1, X2, Y2, eps);
}
int JH_GetInterPoint_Arc_Arc(float c1x, float c1y, float r1, float s1, float e1, float c2x,
                             float c2y, float r2, float s2, float e2, float* X1, float* Y1,
                             float* X2, float* Y2, float eps)
{
    return Arc_Arc(c1x, c1y, r1, s1, e1, c2x, c2y, r2, s2, e2, X1, Y1, X2, Y2, eps);
}

// ---- double family -------------------------------------------------------------------------------

int _JH_GetInterPoint_Line_ByFunc(double a1, double b1, double c1, double a2, double b2, double c2,
                                  double* x, double* y, double eps)
{
    // The numbers and the output pointers must share one type for the template to be deduced, so a
    // float parameter slipped into a double signature stops the build instead of losing precision
    // silently.
    return Line_ByFunc(a1, b1, c1, a2, b2, c2, x, y, eps);
}
int _JH_GetInterPoint_Line(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4, double* x, double* y, double eps)
{
    return Line(x1, y1, x2, y2, x3, y3, x4, y4, x, y, eps);
}
int _JH_GetInterPoint_LineSection_LineSection(double x1, double y1, double x2, double y2, double x3,
                                              double y3, double x4, double y4, double* x, double* y,
                                              double eps)
{
    return LineSection_LineSection(x1, y1, x2, y2, x3, y3, x4, y4, x, y, eps);
}
int _JH_GetInterPoint_LineSection(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double x4, double y4, double* x, double* y, double eps)
{
    return LineSection(x1, y1, x2, y2, x3, y3, x4, y4, x, y, eps);
}
int _JH_GetInterPoint_LineSection_Old(double x1, double y1, double x2, double y2, double x3,
                                      double y3, double x4, double y4, double* x, double* y,
                                      double eps)
{
    return LineSection_Old(x1, y1, x2, y2, x3, y3, x4, y4, x, y, eps);
}
int _JH_GetInterPoint_Circle_LineSection(double cx, double cy, double r, double x1, double y1,
                                         double x2, double y2, double* X1, double* Y1, double* X2,
                                         double* Y2, double eps)
{
    return Circle_LineSection(cx, cy, r, x1, y1, x2, y2, X1, Y1, X2, Y2, eps);
}
int _JH_GetInterPoint_LineSection_Arc(double x1, double y1, double x2, double y2, double cx,
                                      double cy, double r, double s, double e, double* X1,
                                      double* Y1, double* X2, double* Y2, double eps)
{
    return LineSection_Arc(x1, y1, x2, y2, cx, cy, r, s, e, X1, Y1, X2, Y2, eps);
}
int _JH_GetInterPoint_Circle_Circle(double c1x, double c1y, double r1, double c2x, double c2y,
                                    double r2, double* X1, double* Y1, double* X2, double* Y2,
                                    double eps)
{
    return Circle_Circle(c1x, c1y, r1, c2x, c2y, r2, X1, Y1, X2, Y2, eps);
}
int _JH_GetInterPoint_Circle_Arc(double cx, double cy, double r, double acx, double acy, double ar,
                                 double s, double e, double* X1, double* Y1, double* X2, double* Y2,
                                 double eps)
{
    return Circle_Arc(cx, cy, r, acx, acy, ar, s, e, X1, Y1, X2, Y2, eps);
}
int _JH_GetInterPoint_Arc_Arc(double c1x, double c1y, double r1, double s1, double e1, double c2x,
                              double c2y, double r2, double s2, double e2, double* X1, double* Y1,
                              double* X2, double* Y2, double eps)
{
    return Arc_Arc(c1x, c1y, r1, s1, e1, c2x, c2y, r2, s2, e2, X1, Y1, X2, Y2, eps);
}
