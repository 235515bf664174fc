// CFRect: the axis-aligned world rectangle (x1, y1) - (x2, y2) in single precision.
//
// The constructors from coordinates or points, Init and SetFRect sort the corners (x1 <= x2,
// y1 <= y2); the other operations store what they compute, so Inflect and OffSet with negative
// amounts can leave a negative width or height.
#pragma once

#include "platform/Platform.h"
#include "foundation/FPoint.h"

class CFShape;

class V3D_API CFRect {
public:
    float x1;
    float y1;
    float x2;
    float y2;

    CFRect() : x1(0), y1(0), x2(0), y2(0) {}
    CFRect(float fx1, float fy1, float fx2, float fy2) { Init(fx1, fy1, fx2, fy2); }
    CFRect(const CFPoint& p1, const CFPoint& p2) { Init(p1, p2); }
    // The rectangle that holds the shape drawn with the width w (segments get no end caps).
    CFRect(float w, CFShape& s);
    CFRect(const CFRect& r) = default;
    CFRect& operator=(const CFRect& r) = default;

    void Init(float fx1, float fy1, float fx2, float fy2);
    void Init(const CFPoint& p1, const CFPoint& p2);
    void SetFRect(float fx1, float fy1, float fx2, float fy2) { Init(fx1, fy1, fx2, fy2); }
    void SetFRect(const CFPoint& p1, const CFPoint& p2) { Init(p1, p2); }

    float Width() const { return x2 - x1; }
    float Height() const { return y2 - y1; }
    CFPoint Nearest() const { return CFPoint(x1, y1, 0); }
    CFPoint Furthest() const { return CFPoint(x2, y2, 0); }

    // 1 when the width or the height is strictly below tol in magnitude.
    int IsFRectEmpty(float tol) const;
    // 1 when all four values are strictly below tol in magnitude.
    int IsFRectNull(float tol) const;
    // The rectangle grown by tol on every side, edges included; z ignored.
    int FpInFRect(const CFPoint& p, float tol) const;
    int FpInFRect(float x, float y, float tol) const;

    CFRect& operator+=(const CFPoint& p);
    CFRect& operator-=(const CFPoint& p);

    // The overlap, or (0, 0, 0, 0) when the rectangles do not meet.
    CFRect IntersectFRect(const CFRect& r) const;
    CFRect operator&(const CFRect& r) const { return IntersectFRect(r); }
    CFRect UnionFRect(const CFRect& r) const;
    CFRect operator|(const CFRect& r) const { return UnionFRect(r); }

    void Inflect(float left, float bottom, float right, float top);
    // Grow by s.cx left and right, by s.cy below and above.
    CFRect& OffSet(const CSize& s);
    // The integer parts of x1, y1, x2, y2 as left, top, right, bottom.
    operator CRect() const;
    // Bounding rectangle of the four corners turned about c by a.
    CFRect& Rotate(const CFPoint& c, float a);
};
