// Plane geometry measures: point moves and turns, angles, distances, boxes and feet.
#include <cmath>
#include <limits>

#include "foundation/PlaneFamily.h"

using v3d_internal::Fam;
using v3d_internal::SegFrame;

namespace {

// Makes (ox, oy) the origin. Calling it again with both offsets negated undoes the move, as
// SegFrame::Back does.
template <class T>
void MovePoint0(T* x, T* y, T ox, T oy)
{
    *x -= ox;
    *y -= oy;
}

// Turns the point by -a about the origin, so a point lying in direction a lands on the positive x
// axis: (0,1) with a quarter turn becomes (1,0).
template <class T>
void RotatePoint0(T* x, T* y, T a)
{
    T c = std::cos(a), s = std::sin(a);
    // Both results are formed before either is stored, because each needs the old x and the old y.
    T nx = *x * c + *y * s;
    T ny = *y * c - *x * s;
    *x = nx;
    *y = ny;
}

// Into [0, one turn). The remainder is taken with fmod so that the reduction always ends; an
// angle that is not finite has no direction and gives NaN.
template <class T>
T Set2PI(T a)
{
    const T turn = Fam<T>::kTurn;
    if (!std::isfinite(a)) return std::numeric_limits<T>::quiet_NaN();
    // fmod keeps the sign of its operand: -7 leaves about -0.717, which the second loop lifts to
    // about 5.566.
    a = std::fmod(a, turn);
    while (a >= turn) a -= turn;
    while (a < 0) a += turn;
    return a;
}

// Direction from the first point to the second, counter-clockwise from the positive x axis in a
// y-up frame.
template <class T>
T GetAngle(T x0, T y0, T x1, T y1)
{
    T dx = x1 - x0, dy = y1 - y0;
    // A vertical direction would divide by zero below. Two equal points also end here and give a
    // quarter turn, so SegFrame treats a zero-length segment as pointing up.
    if (dx == 0) return dy < 0 ? Fam<T>::kThreeQuarters : Fam<T>::kQuarter;
    T t = std::atan(dy / dx);
    // atan covers only the right half-plane, so directions to the left need half a turn more:
    // (-1,-1) gives 0.785 + 3.142 = 3.927. A negative angle on the right gets a whole turn
    // instead.
    if (dx < 0) return t + Fam<T>::kPi;
    if (dy < 0) return t + Fam<T>::kTurn;
    return t;
}

template <class T>
int TestAngleInArc(T a, T s, T e, T eps)
{
    // Catches an angle just below s, which the step further down would lift by a whole turn and so
    // push past e.
    if (std::fabs(s - a) < eps) return 1;
    a = Fam<T>::Set2PI(a);
    // Only the double family accepts an arc whose end is below its start. With s = 5.5 and e = 1,
    // e becomes 7.283; an angle of 0.5 becomes 6.783 and lies inside. In the float family the
    // caller must pass e already raised above s.
    if (Fam<T>::kWrapsEnd && s > e) e += Fam<T>::kTurn;
    if (s > a) a += Fam<T>::kTurn;
    return (a >= s - eps && a <= e + eps) ? 1 : 0;
}

template <class T>
T GetDist(T x1, T y1, T x2, T y2)
{
    T dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// Twice the signed area of the triangle, positive when the points run counter-clockwise in a y-up
// frame: (0,0), (1,0), (0,1) gives 1.
template <class T>
T GetDet_Tri(T x1, T y1, T x2, T y2, T x3, T y3)
{
    return x1 * y2 + x2 * y3 + x3 * y1 - y1 * x2 - y2 * x3 - y3 * x1;
}

// Length of the arc run counter-clockwise from point 1 to point 2. The radius comes from point 1
// alone; point 2 only supplies a direction.
template <class T>
T GetLenArc(T cx, T cy, T x1, T y1, T x2, T y2)
{
    T sweep = Fam<T>::GetAngle(cx, cy, x2, y2) - Fam<T>::GetAngle(cx, cy, x1, y1);
    // An arc that crosses angle 0 gives a negative difference: from 4.712 to 1.571 it is -3.142,
    // lifted to 3.142. Equal directions give length 0, not a full circle.
    if (sweep < 0) sweep += Fam<T>::kTurn;
    return sweep * Fam<T>::GetDist(cx, cy, x1, y1);
}

// In the segment's frame the line is the x axis, so the distance is the size of y. Two equal
// points act as a vertical line through them.
template <class T>
T GetMinDist_PointToLine(T px, T py, T x1, T y1, T x2, T y2)
{
    SegFrame<T> f(x1, y1, x2, y2);
    f.To(px, py);
    return std::fabs(py);
}

template <class T>
T GetMinDist_PointToLineSection(T px, T py, T x1, T y1, T x2, T y2)
{
    SegFrame<T> f(x1, y1, x2, y2);
    // The frame works on copies, since the end distances below need the point's original
    // coordinates.
    T u = px, v = py;
    f.To(u, v);
    // Before the start or beyond the length, an end point is nearest; between them it is the foot
    // on the line.
    if (u < 0) return Fam<T>::GetDist(px, py, x1, y1);
    if (u > f.L) return Fam<T>::GetDist(px, py, x2, y2);
    return std::fabs(v);
}

// a*y = b*x + c with the larger of a and b equal to 1. Two equal points have no line: they give
// a = b = c = 0, which every user of the coefficients treats as "no line".
template <class T>
void GetLineFunction(T x1, T y1, T x2, T y2, T* a, T* b, T* c)
{
    T dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) {
        *a = 0;
        *b = 0;
        *c = 0;
        return;
    }
    // Dividing by the larger difference keeps the slope within -1 to 1 and handles vertical lines.
    // For (1,0) and (2,4), b = 1, a = 0.25 and c = -1; a vertical line gets a = 0.
    if (std::fabs(dy) > std::fabs(dx)) {
        *b = 1;
        *a = dx / dy;
        *c = *a * y1 - x1;
    } else {
        *a = 1;
        *b = dy / dx;
        *c = y1 - *b * x1;
    }
}

template <class T>
void Update_OutLook_Rect(T* xmin, T* ymin, T* xmax, T* ymax, T x, T y)
{
    // Minimum and maximum are tested independently, so a box seeded with its minimum above its
    // maximum takes both from the first point.
    if (*xmin > x) *xmin = x;
    if (x > *xmax) *xmax = x;
    if (*ymin > y) *ymin = y;
    if (y > *ymax) *ymax = y;
}

template <class T>
int TestPointIn_Rect(T xmin, T ymin, T xmax, T ymax, T px, T py, T eps)
{
    // The border counts as inside, and a positive eps widens the box by that much on every side.
    if (xmin - eps > px || px > xmax + eps || ymin - eps > py || py > ymax + eps) return 0;
    return 1;
}

// Overlap of (a1, a2) and (b1, b2), strictly within eps. Two identical intervals overlap at any
// tolerance; intervals that only touch are apart with eps = 0.
template <class T>
int TestCross_Domain(T a1, T a2, T b1, T b2, T eps)
{
    if (a1 - eps < b1 && b1 < a2 + eps) return 1;
    if (a1 - eps < b2 && b2 < a2 + eps) return 1;
    // The ends of a are tested too, because b may contain a whole: for (2,3) in (0,10), neither
    // end of b lies within a.
    if (b1 - eps < a1 && a1 < b2 + eps) return 1;
    if (b1 - eps < a2 && a2 < b2 + eps) return 1;
    if (a1 == b1 && a2 == b2) return 1;
    return 0;
}

template <class T>
int TestCrossRegon_Rect(T xmin1, T ymin1, T xmax1, T ymax1, T xmin2, T ymin2, T xmax2, T ymax2,
                        T eps)
{
    // Boxes overlap only when their x ranges and their y ranges both do; with eps = 0, boxes that
    // merely share an edge are apart.
    if (!Fam<T>::TestCross_Domain(xmin1, xmax1, xmin2, xmax2, eps)) return 0;
    return Fam<T>::TestCross_Domain(ymin1, ymax1, ymin2, ymax2, eps) ? 1 : 0;
}

template <class T>
void GetCuiZu_PointToLine(T px, T py, T x1, T y1, T x2, T y2, T* fx, T* fy)
{
    SegFrame<T> f(x1, y1, x2, y2);
    f.To(px, py);
    // Dropping y in the segment's frame gives the foot on the line; Back then returns it to the
    // caller's coordinates.
    py = 0;
    f.Back(px, py);
    *fx = px;
    *fy = py;
}

template <class T>
int GetCuiZu_PointToLineSection(T px, T py, T x1, T y1, T x2, T y2, T* fx, T* fy, T eps)
{
    SegFrame<T> f(x1, y1, x2, y2);
    f.To(px, py);
    // Decided before Back overwrites px with the caller's coordinates. The foot is written even
    // when the answer is 0, and it is not clamped to the segment's ends.
    int inside = (px < -eps || px > f.L + eps) ? 0 : 1;
    py = 0;
    f.Back(px, py);
    *fx = px;
    *fy = py;
    return inside;
}

template <class T>
int GetCuiZu_PointToArc(T px, T py, T cx, T cy, T r, T s, T e, T* fx, T* fy, T eps)
{
    T d = Fam<T>::GetAngle(cx, cy, px, py);
    // eps is a distance, and dividing by r turns it into an angle: 0.01 at radius 2 allows 0.005.
    // r must not be 0. When the direction misses the arc, fx and fy are left unwritten.
    if (!Fam<T>::TestAngleInArc(d, s, e, eps / r)) return 0;
    *fx = cx + r * std::cos(d);
    *fy = cy + r * std::sin(d);
    return 1;
}

} // namespace

// ---- float family --------------------------------------------------------------------------------

void JH_MovePoint0(float* x, float* y, float ox, float oy)
{
    // The argument types select the float template. The templates in turn reach other measures
    // through Fam<T>, which calls these exported functions, so a change to one also affects the
    // measures built on it.
    MovePoint0(x, y, ox, oy);
}
void JH_RotatePoint0(float* x, float* y, float a)
{
    RotatePoint0(x, y, a);
}
float JH_Set2PI(float a)
{
    return Set2PI(a);
}
float JH_GetAngle(float x0, float y0, float x1, float y1)
{
    return GetAngle(x0, y0, x1, y1);
}
// Fam<float>::kWrapsEnd is false, so an end angle below the start is not lifted by a turn here.
int JH_TestAngleInArc(float a, float s, float e, float eps)
{
    return TestAngleInArc(a, s, e, eps);
}
float JH_GetDistance(float x1, float y1, float x2, float y2)
{
    return GetDist(x1, y1, x2, y2);
}
float JH_GetDist(float x1, float y1, float x2, float y2)
{
    return GetDist(x1, y1, x2, y2);
}
float JH_GetDet_Tri(float x1, float y1, float x2, float y2, float x3, float y3)
{
    return GetDet_Tri(x1, y1, x2, y2, x3, y3);
}
float JH_GetLenArc(float cx, float cy, float x1, float y1, float x2, float y2)
{
    return GetLenArc(cx, cy, x1, y1, x2, y2);
}
float JH_GetMinDist_PointToLine(float px, float py, float x1, float y1, float x2, float y2)
{
    return GetMinDist_PointToLine(px, py, x1, y1, x2, y2);
}
float JH_GetMinDist_PointToLineSection(float px, float py, float x1, float y1, float x2, float y2)
{
    return GetMinDist_PointToLineSection(px, py, x1, y1, x2, y2);
}
void JH_GetLineFunction(float x1, float y1, float x2, float y2, float* a, float* b, float* c)
{
    GetLineFunction(x1, y1, x2, y2, a, b, c);
}
void JH_Update_OutLook_Rect(float* xmin, float* ymin, float* xmax, float* ymax, float x, float y)
{
    Update_OutLook_Rect(xmin, ymin, xmax, ymax, x, y);
}
int JH_TestPointIn_Rect(float xmin, float ymin, float xmax, float ymax, float px, float py,
                        float eps)
{
    return TestPointIn_Rect(xmin, ymin, xmax, ymax, px, py, eps);
}
// The name does not follow the pattern of the others, so Fam forwards to it by hand as
// TestCross_Domain instead of through its macro list.
int JH_TestCross_Float_Domain(float a1, float a2, float b1, float b2, float eps)
{
    return TestCross_Domain(a1, a2, b1, b2, eps);
}
int JH_TestCrossRegon_Rect(float xmin1, float ymin1, float xmax1, float ymax1, float xmin2,
                           float ymin2, float xmax2, float ymax2, float eps)
{
    return TestCrossRegon_Rect(xmin1, ymin1, xmax1, ymax1, xmin2, ymin2, xmax2, ymax2, eps);
}
void JH_GetCuiZu_PointToLine(float px, float py, float x1, float y1, float x2, float y2, float* fx,
                             float* fy)
{
    GetCuiZu_PointToLine(px, py, x1, y1, x2, y2, fx, fy);
}
int JH_GetCuiZu_PointToLineSection(float px, float py, float x1, float y1, float x2, float y2,
                                   float* fx, float* fy, float eps)
{
    return GetCuiZu_PointToLineSection(px, py, x1, y1, x2, y2, fx, fy, eps);
}
int JH_GetCuiZu_PointToArc(float px, float py, float cx, float cy, float r, float s, float e,
                           float* fx, float* fy, float eps)
{
    return GetCuiZu_PointToArc(px, py, cx, cy, r, s, e, fx, fy, eps);
}

// ---- double family -------------------------------------------------------------------------------

void _JH_MovePoint0(double* x, double* y, double ox, double oy)
{
    MovePoint0(x, y, ox, oy);
}
void _JH_RotatePoint0(double* x, double* y, double a)
{
    RotatePoint0(x, y, a);
}
double _JH_Set2PI(double a)
{
    return Set2PI(a);
}
double _JH_GetAngle(double x0, double y0, double x1, double y1)
{
    return GetAngle(x0, y0, x1, y1);
}
// Unlike the float version, this one accepts an end angle below the start angle.
int _JH_TestAngleInArc(double a, double s, double e, double eps)
{
    return TestAngleInArc(a, s, e, eps);
}
double _JH_GetDistance(double x1, double y1, double x2, double y2)
{
    return GetDist(x1, y1, x2, y2);
}
double _JH_GetDist(double x1, double y1, double x2, double y2)
{
    return GetDist(x1, y1, x2, y2);
}
double _JH_GetDet_Tri(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return GetDet_Tri(x1, y1, x2, y2, x3, y3);
}
double _JH_GetLenArc(double cx, double cy, double x1, double y1, double x2, double y2)
{
    return GetLenArc(cx, cy, x1, y1, x2, y2);
}
double _JH_GetMinDist_PointToLine(double px, double py, double x1, double y1, double x2, double y2)
{
    return GetMinDist_PointToLine(px, py, x1, y1, x2, y2);
}
double _JH_GetMinDist_PointToLineSection(double px, double py, double x1, double y1, double x2,
                                         double y2)
{
    return GetMinDist_PointToLineSection(px, py, x1, y1, x2, y2);
}
void _JH_GetLineFunction(double x1, double y1, double x2, double y2, double* a, double* b,
                         double* c)
{
    GetLineFunction(x1, y1, x2, y2, a, b, c);
}
void _JH_Update_OutLook_Rect(double* xmin, double* ymin, double* xmax, double* ymax, double x,
                             double y)
{
    Update_OutLook_Rect(xmin, ymin, xmax, ymax, x, y);
}
int _JH_TestPointIn_Rect(double xmin, double ymin, double xmax, double ymax, double px, double py,
                         double eps)
{
    return TestPointIn_Rect(xmin, ymin, xmax, ymax, px, py, eps);
}
// Called by Fam<double>::TestCross_Domain, through which the double box test compares each axis.
int _JH_TestCross_double_Domain(double a1, double a2, double b1, double b2, double eps)
{
    return TestCross_Domain(a1, a2, b1, b2, eps);
}
int _JH_TestCrossRegon_Rect(double xmin1, double ymin1, double xmax1, double ymax1, double xmin2,
                            double ymin2, double xmax2, double ymax2, double eps)
{
    return TestCrossRegon_Rect(xmin1, ymin1, xmax1, ymax1, xmin2, ymin2, xmax2, ymax2, eps);
}
void _JH_GetCuiZu_PointToLine(double px, double py, double x1, double y1, double x2, double y2,
                              double* fx, double* fy)
{
    GetCuiZu_PointToLine(px, py, x1, y1, x2, y2, fx, fy);
}
int _JH_GetCuiZu_PointToLineSection(double px, double py, double x1, double y1, double x2,
                                    double y2, double* fx, double* fy, double eps)
{
    return GetCuiZu_PointToLineSection(px, py, x1, y1, x2, y2, fx, fy, eps);
}
int _JH_GetCuiZu_PointToArc(double px, double py, double cx, double cy, double r, double s,
                            double e, double* fx, double* fy, double eps)
{
    return GetCuiZu_PointToArc(px, py, cx, cy, r, s, e, fx, fy, eps);
}
