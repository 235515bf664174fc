/*
 * Does the Win32 rectangle arithmetic on plain RECT values, and MulDiv's scaled division. The
 * rectangle functions keep no state, test their pointers for null before use and answer with a
 * BOOL. Intersection, union and subtraction work out the result before they write the target, so
 * the target may also be one of the sources; an empty result is stored as 0,0,0,0.
 */
#include "platform/core/Rect.h"

#include <algorithm>
#include <climits>

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    // A zero denominator and a quotient outside int both give -1, which a caller cannot tell from
    // a true quotient of -1.
    if (nDenominator == 0) return -1;
    long long num = (long long)nNumber * nNumerator;
    long long den = nDenominator;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Rounds to the nearest integer, halves away from zero: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and
    // -5 * 1 / 2 gives -((5 + 1) / 2) = -3.
    long long q = (num >= 0) ? (num + den / 2) / den : -((-num + den / 2) / den);
    if (q > INT_MAX || q < INT_MIN) return -1;
    return (int)q;
}

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (!lprc) return FALSE;
    lprc->left = xLeft;
    lprc->top = yTop;
    lprc->right = xRight;
    lprc->bottom = yBottom;
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc)
{
    return SetRect(lprc, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc)
{
    if (!lprcDst || !lprcSrc) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* lprc)
{
    // A null pointer counts as an empty rectangle.
    return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* lprc, POINT pt)
{
    if (!lprc) return FALSE;
    return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc) return FALSE;
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc) return FALSE;
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst) return FALSE;
    if (!a || !b || IsRectEmpty(a) || IsRectEmpty(b)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    RECT r;
    r.left = std::max(a->left, b->left);
    r.top = std::max(a->top, b->top);
    r.right = std::min(a->right, b->right);
    r.bottom = std::min(a->bottom, b->bottom);
    // Rectangles that only touch share no point: 0..10 and 10..20 give left = right = 10, which is
    // empty.
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst) return FALSE;
    bool ea = !a || IsRectEmpty(a);
    bool eb = !b || IsRectEmpty(b);
    if (ea && eb) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    RECT r;
    r.left = std::min(a->left, b->left);
    r.top = std::min(a->top, b->top);
    r.right = std::max(a->right, b->right);
    r.bottom = std::max(a->bottom, b->bottom);
    *dst = r;
    return TRUE;
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b) return FALSE;
    RECT r = *a;
    RECT is;
    if (IsRectEmpty(a)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (IntersectRect(&is, a, b)) {
        bool fullW = is.left == r.left && is.right == r.right;
        bool fullH = is.top == r.top && is.bottom == r.bottom;
        if (fullW && fullH) {
            SetRectEmpty(dst);
            return FALSE;
        }
        // The overlap spans the full width, so one rectangle remains if it touches the top or
        // bottom edge: 0,0,10,10 less 0,0,10,4 leaves 0,4,10,10. A band in the middle would leave
        // two pieces, so r stays as it was.
        if (fullW) {
            if (is.top == r.top)
                r.top = is.bottom;
            else if (is.bottom == r.bottom)
                r.bottom = is.top;
        } else if (fullH) {
            if (is.left == r.left)
                r.left = is.right;
            else if (is.right == r.right)
                r.right = is.left;
        }
    }
    *dst = r;
    return TRUE;
}

void CRect::NormalizeRect()
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}
