/*
 * Clips pixel drawing to the area of the current target before it reaches GDI, so that far-off
 * coordinates do not get there. Drawing calls first have SetLimit work out the bounds for the
 * attached CDC; lines are then cut to them in float, while pixels and region fills are either
 * passed on or dropped. Arcs, ellipses, polygons and rectangles are broken into straight pieces
 * that run through MoveTo and LineTo, which share the unclipped current point. The CDC must be
 * attached before drawing, and the pen style set beforehand decides how long the chords of curves
 * are.
 */
#include "render/SafeDC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/Foundation.h"
#include "geometry/Geometry.h"
#include "render/RenderInternal.h"

// Starts with no CDC attached; until m_pDC is set, SetLimit answers 0 and nothing is drawn.
CSafeDC G_SafeDC;

namespace v3d_internal {

int TruncToInt(double v)
{
    // Written as a negated comparison so that NaN lands here too. The range checks must precede
    // the cast, since converting an out-of-range double to int is undefined in C++.
    if (!(v > INT_MIN)) return v != v ? 0 : INT_MIN; // NaN gives 0
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

int RoundPixels(double v)
{
    if (!(v > 0)) return 0;
    // The cap is half of INT_MAX because the next line doubles the value before converting it.
    // Examples: 2.4 gives 5 / 2 = 2, and 2.5 gives 6 / 2 = 3.
    if (v >= static_cast<double>(INT_MAX / 2)) return INT_MAX / 2;
    return static_cast<int>(2 * v + 1) / 2;
}

bool IsMetafileDC(const CDC* pDC)
{
    if (pDC == nullptr) return false;
    if (pDC->IsKindOf(RUNTIME_CLASS(CMetaFileDC))) return true;
    // Catches a plain CDC whose output handle is a metafile even though its class does not show
    // it.
    return pDC->m_hDC != nullptr && ::GetObjectType(pDC->m_hDC) == OBJ_METADC;
}

} // namespace v3d_internal

using v3d_internal::kTwoPi;
using v3d_internal::TruncToInt;

namespace {

// Metafiles hold 16-bit coordinates.
const float kMetaLimit = 32767.0f;
// Region fills keep their boxes within this range on other targets.
const int kRegionLimit = 30000;

float ToFloat(int v)
{
    return static_cast<float>(v);
}

} // namespace

// The CDC is borrowed: the destructor does not delete it, so it must outlive its use here.
CSafeDC::CSafeDC(CDC* pDC) : CSafeDC()
{
    m_pDC = pDC;
}

CSafeDC::CSafeDC()
    : m_nPenStyle(0), m_pDC(nullptr),
      m_ptCurrent(0, 0), m_fLimit{0.0f, 0.0f, ToFloat(GetSystemMetrics(SM_CXSCREEN)),
                                  ToFloat(GetSystemMetrics(SM_CYSCREEN))},
      m_bPrinting(0)
{}

CSafeDC::~CSafeDC() {}

bool CSafeDC::IsMetafile() const
{
    return v3d_internal::IsMetafileDC(m_pDC);
}

// Sets the bounds in the order left, top, right, bottom. It runs again for each drawing call
// because the CDC, or the bitmap selected into it, may have changed in between. Answers 0 and
// leaves the bounds alone when no CDC is attached.
int CSafeDC::SetLimit(float margin)
{
    if (m_pDC == nullptr) return 0;
    m_bPrinting = m_pDC->IsPrinting() ? 1 : 0;
    if (IsMetafile()) {
        // The grown margin would leave the 16-bit range: the margin is taken inside it instead,
        // so a wide stroke around a clipped centre line still fits.
        const float m = std::max(margin, 0.0f);
        m_fLimit[0] = m_fLimit[1] = -kMetaLimit + m;
        m_fLimit[2] = m_fLimit[3] = kMetaLimit - m;
        return 1;
    }
    float right, bottom;
    BITMAP bm{};
    HDC hdc = m_pDC->m_hDC;
    if (m_bPrinting) {
        right = ToFloat(m_pDC->GetDeviceCaps(HORZRES));
        bottom = ToFloat(m_pDC->GetDeviceCaps(VERTRES));
    } else if (hdc != nullptr && ::GetObjectType(hdc) == OBJ_MEMDC &&
               ::GetObject(::GetCurrentObject(hdc, OBJ_BITMAP), sizeof bm, &bm) != 0) {
        right = ToFloat(bm.bmWidth);
        bottom = ToFloat(std::abs(bm.bmHeight));
    } else {
        right = ToFloat(GetSystemMetrics(SM_CXSCREEN));
        bottom = ToFloat(GetSystemMetrics(SM_CYSCREEN));
    }
    // The margin widens the bounds so that a thick stroke whose centre line runs just outside
    // still shows its inner edge. A bitmap 800 wide with margin 5 gives -5 to 805.
    m_fLimit[0] = -margin;
    m_fLimit[1] = -margin;
    m_fLimit[2] = right + margin;
    m_fLimit[3] = bottom + margin;
    return 1;
}

namespace {

// Moves an end of a segment along it to the bound of its coordinate u, its other coordinate v
// by the slope k times the distance, truncated before it is added: whole inputs give whole
// clipped points.
void ClipEnd(float& u, float& v, float k, float bound)
{
    // v has to be moved first, as it needs the old u. From (-10, 0) with slope 0.5 and bound 0, v
    // grows by 5 and the end becomes (0, 5).
    v += std::trunc(k * (bound - u));
    u = bound;
}

// Clips both ends of a segment whose u coordinates differ to lo..hi in u.
void ClipAxis(float& u1, float& v1, float& u2, float& v2, float lo, float hi)
{
    // The u coordinates must differ, which CutLine checks. The slope is taken once, before either
    // end moves. CutLine also uses this for y by passing the coordinates swapped.
    const float k = (v2 - v1) / (u2 - u1);
    if (u2 > u1) {
        if (u1 < lo) ClipEnd(u1, v1, k, lo);
        if (u2 > hi) ClipEnd(u2, v2, k, hi);
    } else {
        if (u2 < lo) ClipEnd(u2, v2, k, lo);
        if (u1 > hi) ClipEnd(u1, v1, k, hi);
    }
}

// Whether both points lie beyond the same side of the limit (a point on a side is inside).
bool BeyondOneSide(const float limit[4], float x1, float y1, float x2, float y2)
{
    return (x1 < limit[0] && x2 < limit[0]) || (x1 > limit[2] && x2 > limit[2]) ||
           (y1 < limit[1] && y2 < limit[1]) || (y1 > limit[3] && y2 > limit[3]);
}

} // namespace

// Clips in x first, then in y, changing the arguments in place; after an answer of 0 they may be
// half clipped and should not be drawn. Example with bounds 0 to 100 both ways: (-50, 40) to (10,
// -80) passes the first test, becomes (0, -60) to (10, -80) in x, and is refused by the second as
// wholly above the top.
int CSafeDC::CutLine(float& x1, float& y1, float& x2, float& y2)
{
    if (BeyondOneSide(m_fLimit, x1, y1, x2, y2)) return 0;
    if (x1 != x2) ClipAxis(x1, y1, x2, y2, m_fLimit[0], m_fLimit[2]);
    // A segment passing outside a corner is refused here.
    if (BeyondOneSide(m_fLimit, x1, y1, x2, y2)) return 0;
    if (y1 != y2) ClipAxis(y1, x1, y2, x2, m_fLimit[1], m_fLimit[3]);
    return 1;
}

// Splits the arc at its crossings with the four sides and keeps the pieces inside. Expects end not
// below start. The output arrays need room for 9 entries: a circle crosses four sides at most 8
// times, which with both arc ends gives 10 angles and 9 pieces.
int CSafeDC::CutArc(float cx, float cy, float r, float start, float end, float* starts, float* ends)
{
    const float L = m_fLimit[0], T = m_fLimit[1], R = m_fLimit[2], B = m_fLimit[3];
    const float tol = 1e-5f;
    CArray<float, float> angles;
    AddOneX2Array(&angles, start, 0, tol);
    AddOneX2Array(&angles, end, 0, tol);
    float xs[5] = {L, R, R, L, L};
    float ys[5] = {T, T, B, B, T};
    for (int edge = 0; edge < 4; ++edge) {
        float px[2], py[2];
        const int n =
            JH_GetInterPoint_LineSection_Arc(xs[edge], ys[edge], xs[edge + 1], ys[edge + 1], cx, cy,
                                             r, start, end, &px[0], &py[0], &px[1], &py[1], tol);
        for (int i = 0; i < n && i < 2; ++i) {
            float a = get_line_angle(cx, cy, px[i], py[i]);
            // Brings the crossing's angle into the arc's own range. For an arc from 6 to 7 a
            // crossing at 0.5 becomes about 6.78. The next line catches rounding that lands just
            // past the end.
            if (a < start) a += kTwoPi;
            if (a > end) a = end;
            AddOneX2Array(&angles, a, 0, tol);
        }
    }
    int pieces = 0;
    const int count = static_cast<int>(angles.GetSize());
    for (int i = 0; i + 1 < count && pieces < 9; ++i) {
        // No side is crossed between neighbouring angles, so the middle of a piece tells whether
        // all of it is inside. This relies on the angles being in ascending order.
        const float mid = (angles[i] + angles[i + 1]) / 2;
        const float mx = cx + r * std::cos(mid), my = cy + r * std::sin(mid);
        if (JH_TestPointIn_TuPolygon(mx, my, 4, xs, ys, tol)) {
            starts[pieces] = angles[i];
            ends[pieces] = angles[i + 1];
            ++pieces;
        }
    }
    return pieces;
}

// The result is the colour asked for, whether or not the pixel was set.
DWORD CSafeDC::SetPixel(int x, int y, DWORD color)
{
    if (!SetLimit(0)) return color;
    const float fx = ToFloat(x), fy = ToFloat(y);
    if (fx < m_fLimit[0] || fx > m_fLimit[2] || fy < m_fLimit[1] || fy > m_fLimit[3]) return color;
    ::SetPixel(m_pDC->m_hDC, x, y, color);
    return color;
}

DWORD CSafeDC::SetPixel(POINT p, DWORD color)
{
    return SetPixel(p.x, p.y, color);
}

CPoint CSafeDC::MoveTo(int x, int y)
{
    // Only remembered here; the device's own position is set in LineTo, once the clipped start is
    // known.
    m_ptCurrent = CPoint(x, y);
    return m_ptCurrent;
}

CPoint CSafeDC::MoveTo(POINT p)
{
    return MoveTo(p.x, p.y);
}

int CSafeDC::LineTo(int x, int y)
{
    float x1 = ToFloat(m_ptCurrent.x), y1 = ToFloat(m_ptCurrent.y);
    float x2 = ToFloat(x), y2 = ToFloat(y);
    // The current point moves to the unclipped end before any early return, so a chain of lines
    // that leaves the area and comes back continues from the right place.
    m_ptCurrent = CPoint(x, y);
    if (!SetLimit(0)) return 0;
    if (!CutLine(x1, y1, x2, y2)) return 0;
    m_pDC->MoveTo(TruncToInt(x1), TruncToInt(y1));
    m_pDC->LineTo(TruncToInt(x2), TruncToInt(y2));
    return 1;
}

int CSafeDC::LineTo(POINT p)
{
    return LineTo(p.x, p.y);
}

void CSafeDC::DrawArc(int cx, int cy, int r, float start, float sweep, int mirror)
{
    if (r < 1) return;
    const float unit = m_nPenStyle != 0 ? 2.5f : 1.0f;
    // The angle of a chord about 2 pixels long, or 5 with a pen style. For r = 100 and a quarter
    // turn without a style, d is 0.02 and n comes to 79.
    const float d = 2 * unit / static_cast<float>(r);
    int n = TruncToInt(2 * std::fabs(sweep / d) + 1) / 2;
    if (n < 5) n = 5;
    if (n > v3d_internal::kMaxChords) n = v3d_internal::kMaxChords;
    float step = sweep / static_cast<float>(n);
    float a0 = start;
    float last = start + sweep;
    // Negating the angles flips the arc vertically, which is needed when they were measured with y
    // upwards while device y runs down.
    if (mirror) {
        step = -step;
        a0 = kTwoPi - start;
        last = a0 - sweep;
    }
    auto at = [&](float a) {
        return CPoint(TruncToInt(cx + r * std::cos(a)), TruncToInt(cy + r * std::sin(a)));
    };
    MoveTo(at(a0));
    for (int i = 0; i < n; ++i) LineTo(at(a0 + static_cast<float>(i) * step));
    // The end is drawn from its own angle, so rounding in the steps cannot leave a gap there.
    LineTo(at(last));
}

int CSafeDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (!SetLimit(0)) return 0;
    if (BeyondOneSide(m_fLimit, ToFloat(x1), ToFloat(y1), ToFloat(x2), ToFloat(y2))) return 0;
    const float cx = static_cast<float>(static_cast<double>(x1) + x2) / 2;
    const float cy = static_cast<float>(static_cast<double>(y1) + y2) / 2;
    // The radius comes from the start point; the box serves only for the centre and the visibility
    // test. The end point gives a direction and need not lie on the circle.
    const float radius = get_dist(ToFloat(x3), ToFloat(y3), cx, cy);
    // Angles with y upwards: the mirrored chords then turn counter-clockwise on the screen.
    const float a1 = get_line_angle(cx, -cy, ToFloat(x3), -ToFloat(y3));
    float a2 = get_line_angle(cx, -cy, ToFloat(x4), -ToFloat(y4));
    // Keeps the sweep from being negative: from 270 to 90 degrees the end becomes 450 and the
    // sweep 180. Equal angles give a sweep of 0, not a full circle.
    if (a1 > a2) a2 += kTwoPi;
    DrawArc(TruncToInt(cx), TruncToInt(cy), TruncToInt(radius), a1, a2 - a1, 1);
    return 1;
}

int CSafeDC::Arc(const RECT* box, POINT start, POINT end)
{
    if (box == nullptr) return 0;
    if (start.x == end.x && start.y == end.y) return 0;
    return Arc(box->left, box->top, box->right, box->bottom, start.x, start.y, end.x, end.y);
}

int CSafeDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!SetLimit(0)) return 0;
    if (BeyondOneSide(m_fLimit, ToFloat(x1), ToFloat(y1), ToFloat(x2), ToFloat(y2))) return 0;
    const double cx = (static_cast<double>(x1) + x2) / 2, cy = (static_cast<double>(y1) + y2) / 2;
    const double rx = std::fabs(static_cast<double>(x2) - x1) / 2;
    const double ry = std::fabs(static_cast<double>(y2) - y1) / 2;
    // Chords of about 2 pixels along the larger radius (5 with a pen style), at least 8.
    const double unit = m_nPenStyle != 0 ? 2.5 : 1.0;
    const double rmax = std::max(rx, ry);
    int n = TruncToInt(kTwoPi * rmax / (2 * unit));
    n = std::min(std::max(n, 8), v3d_internal::kMaxChords);
    auto at = [&](int i) {
        const double a = kTwoPi * i / n;
        return CPoint(TruncToInt(cx + rx * std::cos(a)), TruncToInt(cy + ry * std::sin(a)));
    };
    MoveTo(at(0));
    // The last index wraps to 0, so the outline closes on exactly the pixel it started from.
    for (int i = 1; i <= n; ++i) LineTo(at(i % n));
    return 1;
}

int CSafeDC::Ellipse(const RECT* box)
{
    if (box == nullptr) return 0;
    return Ellipse(box->left, box->top, box->right, box->bottom);
}

int CSafeDC::Polygon(POINT* points, int count)
{
    if (points == nullptr) return 1;
    for (int i = 0; i < count; ++i) {
        MoveTo(points[i]);
        // The modulo joins the last point to the first. With a count of 0 the loop does not run,
        // so there is no division by zero.
        LineTo(points[(i + 1) % count]);
    }
    return 1;
}

int CSafeDC::Rectangle(int x1, int y1, int x2, int y2)
{
    // Outline only: each side is clipped on its own, so the visible sides remain when others lie
    // outside.
    MoveTo(x1, y1);
    LineTo(x1, y2);
    LineTo(x2, y2);
    LineTo(x2, y1);
    LineTo(x1, y1);
    return 1;
}

int CSafeDC::Rectangle(const RECT* box)
{
    if (box == nullptr) return 1;
    return Rectangle(box->left, box->top, box->right, box->bottom);
}

int CSafeDC::FillRgn(CRgn* region, CBrush* brush)
{
    if (region == nullptr || brush == nullptr || region->m_hObject == nullptr) return 0;
    if (!SetLimit(0)) return 0;
    const RECT limit{TruncToInt(m_fLimit[0]), TruncToInt(m_fLimit[1]), TruncToInt(m_fLimit[2]),
                     TruncToInt(m_fLimit[3])};
    if (!region->RectInRegion(&limit)) return 0;
    RECT box{};
    region->GetRgnBox(&box);
    const int bound = IsMetafile() ? static_cast<int>(kMetaLimit) : kRegionLimit;
    // A region reaching past the bound is not clipped but left out entirely, with 0 as the answer.
    // On a screen target one that extends to x = 40000 is not filled, even if part of it is
    // visible.
    if (box.left < -bound || box.left > bound || box.top < -bound || box.top > bound ||
        box.right < -bound || box.right > bound || box.bottom < -bound || box.bottom > bound)
        return 0;
    ::FillRgn(m_pDC->m_hDC, (HRGN)region->m_hObject, (HBRUSH)brush->m_hObject);
    return 1;
}
