/*
 * Implements the sorting, testing, combining and turning of axis-aligned rectangles. FpInFRect,
 * IntersectFRect and UnionFRect take x1 and y1 as the low sides without checking, so a rectangle
 * turned inside out by a negative Inflect must go through Init first.
 */
#include "foundation/FRect.h"

#include <cmath>

#include "foundation/PlaneGeom.h"

void CFRect::Init(float fx1, float fy1, float fx2, float fy2)
{
    x1 = fx1 < fx2 ? fx1 : fx2;
    x2 = fx1 < fx2 ? fx2 : fx1;
    y1 = fy1 < fy2 ? fy1 : fy2;
    y2 = fy1 < fy2 ? fy2 : fy1;
}

void CFRect::Init(const CFPoint& p1, const CFPoint& p2)
{
    Init(p1.x, p1.y, p2.x, p2.y);
}

int CFRect::IsFRectEmpty(float tol) const
{
    return (fabsf(x2 - x1) < tol || fabsf(y2 - y1) < tol) ? 1 : 0;
}

int CFRect::IsFRectNull(float tol) const
{
    return (fabsf(x1) < tol && fabsf(x2) < tol && fabsf(y1) < tol && fabsf(y2) < tol) ? 1 : 0;
}

int CFRect::FpInFRect(float x, float y, float tol) const
{
    // With x from 0 to 10 and tol 0.5, x = -0.5 is still inside and 10.6 is not. A negative tol
    // shrinks the rectangle.
    return (x - x1 >= -tol && x - x2 <= tol && y - y1 >= -tol && y - y2 <= tol) ? 1 : 0;
}

int CFRect::FpInFRect(const CFPoint& p, float tol) const
{
    return FpInFRect(p.x, p.y, tol);
}

CFRect& CFRect::operator+=(const CFPoint& p)
{
    x1 += p.x;
    x2 += p.x;
    y1 += p.y;
    y2 += p.y;
    return *this;
}

CFRect& CFRect::operator-=(const CFPoint& p)
{
    x1 -= p.x;
    x2 -= p.x;
    y1 -= p.y;
    y2 -= p.y;
    return *this;
}

CFRect CFRect::IntersectFRect(const CFRect& r) const
{
    CFRect out;
    if (!JH_TestCrossRegon_Rect(x1, y1, x2, y2, r.x1, r.y1, r.x2, r.y2, 0)) return out;
    // The larger low side and the smaller high side bound the overlap: (0, 0) - (4, 4) and (2, 1)
    // - (6, 3) give (2, 1) - (4, 3).
    out.x1 = x1 > r.x1 ? x1 : r.x1;
    out.y1 = y1 > r.y1 ? y1 : r.y1;
    out.x2 = x2 < r.x2 ? x2 : r.x2;
    out.y2 = y2 < r.y2 ? y2 : r.y2;
    return out;
}

CFRect CFRect::UnionFRect(const CFRect& r) const
{
    CFRect out;
    // A default rectangle counts as the point (0, 0) and pulls the union to the origin, so start a
    // running union from a real rectangle.
    out.x1 = x1 < r.x1 ? x1 : r.x1;
    out.y1 = y1 < r.y1 ? y1 : r.y1;
    out.x2 = x2 > r.x2 ? x2 : r.x2;
    out.y2 = y2 > r.y2 ? y2 : r.y2;
    return out;
}

void CFRect::Inflect(float left, float bottom, float right, float top)
{
    x1 -= left;
    y1 -= bottom;
    x2 += right;
    y2 += top;
}

CFRect& CFRect::OffSet(const CSize& s)
{
    // Both sides move outward; shifting the rectangle is the job of operator+=.
    x1 -= static_cast<float>(s.cx);
    x2 += static_cast<float>(s.cx);
    y1 -= static_cast<float>(s.cy);
    y2 += static_cast<float>(s.cy);
    return *this;
}

namespace {
// Truncation toward zero, held at the ends of the 32-bit range (NaN gives 0).
LONG TruncLong(float v)
{
    if (!(v == v)) return 0;
    // As a float this limit is 2147483648; the next float below it fits the conversion.
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<LONG>(v);
}
} // namespace

CFRect::operator CRect() const
{
    return CRect(TruncLong(x1), TruncLong(y1), TruncLong(x2), TruncLong(y2));
}

CFRect& CFRect::Rotate(const CFPoint& c, float a)
{
    CFPoint pts[4] = {CFPoint(x1, y1, 0), CFPoint(x2, y1, 0), CFPoint(x2, y2, 0),
                      CFPoint(x1, y2, 0)};
    // The corners have z = 0, so c needs z = 0 too for a plane turning radius. Turning back does
    // not restore the rectangle: a square of side 2 turned 45 degrees about its centre and back
    // has side 4.
    for (CFPoint& p : pts) p.Rotate(c, static_cast<double>(a));
    x1 = x2 = pts[0].x;
    y1 = y2 = pts[0].y;
    for (int i = 1; i < 4; ++i) {
        if (pts[i].x < x1) x1 = pts[i].x;
        if (pts[i].x > x2) x2 = pts[i].x;
        if (pts[i].y < y1) y1 = pts[i].y;
        if (pts[i].y > y2) y2 = pts[i].y;
    }
    return *this;
}
