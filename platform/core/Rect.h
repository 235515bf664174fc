// CPoint, CSize, CRect and the Win32 functions on RECT.
// A rectangle holds the points left <= x < right, top <= y < bottom: the right and bottom edges
// are outside it. A rectangle is empty when its width or height is not positive.
#pragma once

#include "platform/core/WinTypes.h"

V3D_API BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
V3D_API BOOL SetRectEmpty(LPRECT lprc);
V3D_API BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
// Also TRUE for a null pointer, so a missing rectangle counts as empty.
V3D_API BOOL IsRectEmpty(const RECT* lprc);
V3D_API BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
// With 0,0,10,10 the point 9,9 is inside and 10,9 is not. An empty rectangle contains no point.
V3D_API BOOL PtInRect(const RECT* lprc, POINT pt);
V3D_API BOOL OffsetRect(LPRECT lprc, int dx, int dy);
// Moves each side outwards, so the width grows by 2 * dx and the height by 2 * dy; negative values
// shrink the rectangle.
V3D_API BOOL InflateRect(LPRECT lprc, int dx, int dy);
// The overlap of the two rectangles; an empty result (also when either is empty) is stored as
// 0,0,0,0 and gives FALSE.
V3D_API BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// The smallest rectangle holding both; an empty source is ignored; both empty gives 0,0,0,0
// and FALSE.
V3D_API BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// Src1 less Src2 where the difference is a rectangle; otherwise Src1 unchanged.
V3D_API BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);

// Declared ahead because CPoint's operators return these types by value; the bodies follow at the
// end, once both classes are complete.
class CSize;
class CRect;

// Adds constructors and operators but no data to POINT. CRect::TopLeft and BottomRight view a pair
// of RECT fields as a CPoint, so a new data member or a virtual function here would break them.
class V3D_API CPoint : public POINT {
public:
    CPoint()
    {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY)
    {
        x = initX;
        y = initY;
    }
    CPoint(POINT initPt)
    {
        x = initPt.x;
        y = initPt.y;
    }
    CPoint(SIZE initSize)
    {
        x = initSize.cx;
        y = initSize.cy;
    }
    // x from the low word, y from the high word (both signed), as in a mouse message.
    explicit CPoint(LPARAM dwPoint)
    {
        // The cast to short restores the sign: a low word of 0xFFFE gives x = -2, not 65534, as
        // needed for positions left of or above the origin.
        x = (short)LOWORD(dwPoint);
        y = (short)HIWORD(dwPoint);
    }

    void Offset(int xOffset, int yOffset)
    {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point)
    {
        x += point.x;
        y += point.y;
    }
    void Offset(SIZE size)
    {
        x += size.cx;
        y += size.cy;
    }
    void SetPoint(int X, int Y)
    {
        x = X;
        y = Y;
    }

    BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const { return !(*this == point); }
    void operator+=(SIZE size) { Offset(size); }
    void operator-=(SIZE size)
    {
        x -= size.cx;
        y -= size.cy;
    }
    void operator+=(POINT point) { Offset(point); }
    void operator-=(POINT point)
    {
        x -= point.x;
        y -= point.y;
    }

    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    CSize operator-(POINT point) const;
    CRect operator+(const RECT* lpRect) const;
    CRect operator-(const RECT* lpRect) const;
};

// Like CPoint, this adds functions but no data to its base. The converting constructors of the two
// classes turn points and sizes into each other, x with cx and y with cy.
class V3D_API CSize : public SIZE {
public:
    CSize()
    {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY)
    {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE initSize)
    {
        cx = initSize.cx;
        cy = initSize.cy;
    }
    CSize(POINT initPt)
    {
        cx = initPt.x;
        cy = initPt.y;
    }

    BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const { return !(*this == size); }
    void operator+=(SIZE size)
    {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size)
    {
        cx -= size.cx;
        cy -= size.cy;
    }
    void SetSize(int CX, int CY)
    {
        cx = CX;
        cy = CY;
    }

    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
    CPoint operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
    CRect operator+(const RECT* lpRect) const;
    CRect operator-(const RECT* lpRect) const;
};

// A RECT with functions and no data of its own. The :: in the members is needed because a member
// of the same name would otherwise hide the global function. Nothing here keeps the edges in order
// by itself; NormalizeRect does that on request.
class V3D_API CRect : public RECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& srcRect)
    {
        left = srcRect.left;
        top = srcRect.top;
        right = srcRect.right;
        bottom = srcRect.bottom;
    }
    CRect(LPCRECT lpSrcRect)
    {
        // CopyRect leaves its target alone when the source is null, so these zeros are what a null
        // lpSrcRect yields.
        left = top = right = bottom = 0;
        ::CopyRect(this, lpSrcRect);
    }
    CRect(POINT point, SIZE size)
    {
        left = point.x;
        top = point.y;
        // The size reaches to the excluded edge: point 10,20 with size 30,40 gives 10,20,40,60,
        // whose Width() is 30 again.
        right = point.x + size.cx;
        bottom = point.y + size.cy;
    }
    // The corners are taken as given. If bottomRight lies left of or above topLeft, the rectangle
    // counts as empty; NormalizeRect puts the edges in order.
    CRect(POINT topLeft, POINT bottomRight)
    {
        left = topLeft.x;
        top = topLeft.y;
        right = bottomRight.x;
        bottom = bottomRight.y;
    }

    // Negative when the right edge lies left of the left one, as can happen before NormalizeRect
    // or after too large a deflate.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(right - left, bottom - top); }
    // Returns a reference into the rectangle, not a copy: changing it moves the left and top edges
    // and leaves the other two, so the size changes. It relies on top following left directly in
    // RECT, as y follows x in POINT.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Stricter than IsRectEmpty: 5,5,5,5 is empty but not null.
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }

    void SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }
    void SetRect(POINT topLeft, POINT bottomRight)
    {
        ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) { ::CopyRect(this, lpSrcRect); }
    BOOL EqualRect(LPCRECT lpRect) const { return ::EqualRect(this, lpRect); }

    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) { ::InflateRect(this, size.cx, size.cy); }
    // Takes lpRect as four margins, one for each side, and not as a position; lpRect must not be
    // null.
    void InflateRect(LPCRECT lpRect)
    {
        left -= lpRect->left;
        top -= lpRect->top;
        right += lpRect->right;
        bottom += lpRect->bottom;
    }
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // No lower limit is applied: a width of 10 deflated by x = 6 becomes -2, which IsRectEmpty
    // reports as empty.
    void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) { ::InflateRect(this, -size.cx, -size.cy); }
    void DeflateRect(LPCRECT lpRect)
    {
        left += lpRect->left;
        top += lpRect->top;
        right -= lpRect->right;
        bottom -= lpRect->bottom;
    }
    void DeflateRect(int l, int t, int r, int b)
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT point) { ::OffsetRect(this, point.x, point.y); }
    void OffsetRect(SIZE size) { ::OffsetRect(this, size.cx, size.cy); }
    void MoveToY(int y)
    {
        // bottom must be set first, because Height() reads the old top. With top 10 and bottom 30,
        // MoveToY(5) gives bottom 20 + 5 = 25 and then top 5.
        bottom = Height() + y;
        top = y;
    }
    void MoveToX(int x)
    {
        // Same order as in MoveToY: Width() needs the old left.
        right = Width() + x;
        left = x;
    }
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
    // Swaps the coordinates so that left <= right and top <= bottom.
    void NormalizeRect();

    // This rectangle may itself be one of the two sources; operator&= and operator|= rely on the
    // same property of the global functions.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2)
    {
        return ::IntersectRect(this, lpRect1, lpRect2);
    }
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2)
    {
        return ::SubtractRect(this, lpRectSrc1, lpRectSrc2);
    }

    CRect& operator=(const RECT& srcRect)
    {
        ::CopyRect(this, &srcRect);
        return *this;
    }
    BOOL operator==(const RECT& rect) const { return ::EqualRect(this, &rect); }
    BOOL operator!=(const RECT& rect) const { return !::EqualRect(this, &rect); }
    // The operand type picks the meaning: a point or size moves the rectangle, while a rectangle
    // pointer moves each side outwards by its own margin.
    void operator+=(POINT point) { OffsetRect(point); }
    void operator+=(SIZE size) { OffsetRect(size); }
    void operator+=(LPCRECT lpRect) { InflateRect(lpRect); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT lpRect) { DeflateRect(lpRect); }
    void operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); }

    CRect operator+(POINT point) const
    {
        CRect r(*this);
        r.OffsetRect(point);
        return r;
    }
    CRect operator-(POINT point) const
    {
        CRect r(*this);
        r.OffsetRect(-point.x, -point.y);
        return r;
    }
    CRect operator+(SIZE size) const
    {
        CRect r(*this);
        r.OffsetRect(size);
        return r;
    }
    CRect operator-(SIZE size) const
    {
        CRect r(*this);
        r.OffsetRect(-size.cx, -size.cy);
        return r;
    }
    CRect operator+(LPCRECT lpRect) const
    {
        CRect r(*this);
        r.InflateRect(lpRect);
        return r;
    }
    CRect operator-(LPCRECT lpRect) const
    {
        CRect r(*this);
        r.DeflateRect(lpRect);
        return r;
    }
    CRect operator&(const RECT& rect2) const
    {
        CRect r;
        ::IntersectRect(&r, this, &rect2);
        return r;
    }
    CRect operator|(const RECT& rect2) const
    {
        CRect r;
        ::UnionRect(&r, this, &rect2);
        return r;
    }
};

inline CSize CPoint::operator-(POINT point) const
{
    return CSize(x - point.x, y - point.y);
}
inline CRect CPoint::operator+(const RECT* lpRect) const
{
    // The point argument selects the POINT overload of CRect's operator+, which moves the copy. A
    // null lpRect gives 0,0,0,0 moved by this point.
    return CRect(lpRect) + *this;
}
inline CRect CPoint::operator-(const RECT* lpRect) const
{
    // Despite the operand order this is the rectangle moved by minus the point, not the reverse.
    return CRect(lpRect) - *this;
}
inline CRect CSize::operator+(const RECT* lpRect) const
{
    return CRect(lpRect) + *this;
}
inline CRect CSize::operator-(const RECT* lpRect) const
{
    return CRect(lpRect) - *this;
}
