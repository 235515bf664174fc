/*
 * Converts points, lengths and rectangles between world units and pixels. FPtoDP for points and
 * DPtoFP3 go through the view angles, while FP2toDP and DPtoFP leave them out, so a pixel must be
 * taken back by the partner of the call that made it. The way to pixels ends in RoundPixel; the
 * way back divides by the scale, which therefore must not be 0.
 */
#include "foundation/FCoor.h"

#include <cmath>

#include "foundation/FRect.h"

// Loaded before the other globals of the module, the backup first.
CFCoor G_ConCoor_bak;
CFCoor G_ConCoor;

namespace {

// Truncation toward zero; values beyond the 32-bit range (and NaN) are held at its ends (0)
// rather than left to the conversion.
int Truncate(double t)
{
    if (!(t == t)) return 0;
    // Both RoundPixel functions halve this result, so pixels are held at 1073741823 and
    // -1073741824.
    if (t >= 2147483647.0) return 2147483647;
    if (t <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(t);
}

// Integer part of w + 0.5, computed as (int)(2w + 1) / 2: 2w + 1 in single precision.
int RoundPixel(float w)
{
    // 2.5 gives 6 and then 3, while -5 gives -9 and then -4: the conversion and the division both
    // drop toward zero.
    float t = 2.0f * w + 1.0f;
    return Truncate(t) / 2;
}

// The same in double precision.
int RoundPixel(double w)
{
    double t = 2.0 * w + 1.0;
    return Truncate(t) / 2;
}

} // namespace

CFCoor::CFCoor()
    : m_Origin(0, 0, 0), m_fScale(1.0f), m_bReverseY(1), m_rcView(0, 0, 0, 0), m_fA(0),
      m_fB(1.5707964f)
{}

CFCoor::CFCoor(const CFPoint& origin, float scale, int flip)
    : m_Origin(origin.x, origin.y, 0), m_fScale(scale), m_bReverseY(static_cast<BYTE>(flip & 0xFF)),
      m_rcView(0, 0, 0, 0), m_fA(0), m_fB(0)
{}

void CFCoor::Init(const CFPoint& origin, float scale, int flip)
{
    m_Origin.x = origin.x;
    m_Origin.y = origin.y;
    m_fScale = scale;
    m_bReverseY = static_cast<BYTE>(flip & 0xFF);
}

void CFCoor::SetOrigin(const CFPoint& p)
{
    m_Origin.x = p.x;
    m_Origin.y = p.y;
}

void CFCoor::TouYing3Dto2D(float x, float y, float z, float a, float b, float& u, float& v) const
{
    float ca = cosf(a), sa = sinf(a), cb = cosf(b), sb = sinf(b);
    u = x * ca + y * sa;
    v = z * cb + (y * ca - x * sa) * sb;
}

void CFCoor::FanTouYing2Dto3D(float u, float v, float a, float b, float& x, float& y,
                              float& z) const
{
    float ca = cosf(a), sa = sinf(a), sb = sinf(b);
    // A pixel fixes only two coordinates, so with a tilted view the point is taken on the plane z
    // = 0.
    if (fabsf(sb) > 1e-7f) {
        x = u * ca - (v * sa) / sb;
        // y comes from the equation for u unless sin a is near 0, where that would divide by
        // almost nothing and the equation for v is used.
        if (fabsf(sa) > 1e-7f)
            y = (u - x * ca) / sa;
        else
            y = v / (ca * sb);
        z = 0;
    } else {
        // In a front elevation v carries the height alone; x and y are placed at distance u along
        // the view's horizontal direction.
        z = v;
        x = u * ca;
        y = u * sa;
    }
}

CFPoint CFCoor::PointTouYing(CFPoint p) const
{
    float u, v;
    TouYing3Dto2D(p.x, p.y, p.z, m_fA, m_fB, u, v);
    return CFPoint(u, v, 0);
}

CPoint CFCoor::FP2toDP(const CFPoint& p) const
{
    int px = RoundPixel(m_fScale * (p.x - m_Origin.x));
    // The flip is applied before rounding because rounding is not symmetric: 2.5 becomes 3, but
    // -2.5 becomes -2.
    int py = m_bReverseY ? RoundPixel(m_fScale * (m_Origin.y - p.y))
                         : RoundPixel(m_fScale * (p.y - m_Origin.y));
    return CPoint(px, py);
}

CPoint CFCoor::FPtoDP(const CFPoint& p) const
{
    float u, v;
    TouYing3Dto2D(p.x, p.y, p.z, m_fA, m_fB, u, v);
    int px = RoundPixel(m_fScale * (u - m_Origin.x));
    int py = m_bReverseY ? RoundPixel(m_fScale * (m_Origin.y - v))
                         : RoundPixel(m_fScale * (v - m_Origin.y));
    return CPoint(px, py);
}

int CFCoor::FPtoDP(double length) const
{
    return RoundPixel(length * static_cast<double>(m_fScale));
}

double CFCoor::DPtoFP(int pixels) const
{
    return static_cast<float>(pixels) / m_fScale;
}

CFPoint CFCoor::DPtoFP(const CPoint& p) const
{
    float px = static_cast<float>(p.x);
    float py = m_bReverseY ? -static_cast<float>(p.y) : static_cast<float>(p.y);
    return CFPoint(px / m_fScale + m_Origin.x, py / m_fScale + m_Origin.y, m_Origin.z);
}

CFPoint CFCoor::DPtoFP3(const CPoint& p) const
{
    float px = static_cast<float>(p.x);
    float py = m_bReverseY ? -static_cast<float>(p.y) : static_cast<float>(p.y);
    float u = px / m_fScale + m_Origin.x;
    float v = py / m_fScale + m_Origin.y;
    CFPoint r;
    FanTouYing2Dto3D(u, v, m_fA, m_fB, r.x, r.y, r.z);
    return r;
}

CRect CFCoor::FPtoDP(const CFRect& r) const
{
    CPoint a = FP2toDP(r.Nearest());
    CPoint b = FP2toDP(r.Furthest());
    // With the flip on, the upper world corner b supplies the top. Origin (0, 20) and scale 2 turn
    // (1, 2) - (4, 10) into left 2, top 20, right 8, bottom 36.
    return CRect(a.x, b.y, b.x, a.y);
}

CFRect CFCoor::DPtoFP(const CRect& r) const
{
    CFPoint a = DPtoFP(CPoint(r.left, r.bottom));
    CFPoint b = DPtoFP(CPoint(r.right, r.top));
    return CFRect(a, b);
}
