// The dashed members of CSafeDC: one segment or one arc of an entity with a pixel dash pattern
// and a width varying from the start to the end.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/Foundation.h"
#include "geometry/Geometry.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"

using v3d_internal::kTwoPi;
using v3d_internal::TruncToInt;

namespace {

// Half pi at float precision, held in a double; DrawPolyLine adds it to the float angle theta.
const double kHalfPi = 1.5707963705062866;

// Sum of the absolute lengths of the pattern (0 without one).
double PatternLength(int count, const int* dashes)
{
    if (dashes == nullptr || count <= 0) return 0;
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += std::fabs(static_cast<double>(dashes[i]));
    return sum;
}

// Whether the pattern can be walked: it exists and has an entry that moves along the line.
bool Walkable(int count, const int* dashes)
{
    // An all-zero pattern fails here; WalkPattern would loop on its dots for ever, as a 0 entry
    // does not move p.
    return PatternLength(count, dashes) > 0;
}

// Walks the pattern from 0 to total, one entry covering |e| * unit, starting again with the
// first entry after the last; without a walkable pattern one dash covers everything.
// dot(p) is called for 0 entries, dash(p, q) for positive ones; the last piece is cut at total.
template <class Dot, class Dash>
void WalkPattern(double total, int count, const int* dashes, double unit, Dot dot, Dash dash)
{
    if (!Walkable(count, dashes)) {
        dash(0.0, total);
        return;
    }
    // With total 10, unit 1 and {4, -2, 0, -2}: dash 0 to 4, gap to 6, dot at 6, gap to 8, then
    // the first entry again, cut to a dash from 8 to 10.
    double p = 0;
    for (int i = 0;; i = (i + 1) % count) {
        const int e = dashes[i];
        if (e == 0) {
            dot(p);
            continue;
        }
        double q = p + std::fabs(static_cast<double>(e)) * unit;
        // An entry too short to move p (beside a huge length) ends the walk.
        const bool last = q >= total || !(q > p);
        // A positive entry too short to move p thus becomes one dash over all that remains; a
        // negative one leaves the rest blank.
        if (last) q = total;
        if (e > 0) dash(p, q);
        p = q;
        if (last) return;
    }
}

// PolyLine and PolyArc draw a pattern shorter than this (in pixels) continuous.
double ShortestPattern(int penStyle)
{
    // A pattern {1, -2} totals 3: it is kept with the solid pen (style 0) and drawn continuous
    // with any other.
    return penStyle != 0 ? 5.0 : 2.0;
}

} // namespace

// Needs a non-null m_pDC, which the callers here test first. The old pen goes back before the
// local one is destroyed, as GDI must not delete a selected object.
void CSafeDC::ThinLine(int x1, int y1, int x2, int y2, COLORREF color)
{
    CPen pen(m_nPenStyle, 1, color);
    CPen* old = m_pDC->SelectObject(&pen);
    m_pDC->MoveTo(x1, y1);
    m_pDC->LineTo(x2, y2);
    m_pDC->SelectObject(old);
}

// Needs at least one point and a non-null m_pDC. The winding rule is given to the region, so the
// DC's own fill mode plays no part.
void CSafeDC::FillPolygon(const POINT* points, int count, COLORREF color)
{
    // A crisp outline for selected entities (dotted) and for metafiles (solid).
    if (m_nPenStyle != 0 || IsMetafile()) {
        CPen pen(m_nPenStyle, 1, color);
        CPen* old = m_pDC->SelectObject(&pen);
        m_pDC->MoveTo(points[0]);
        // The index runs to count, and count % count is 0, so the last line returns to the first
        // point and closes the outline.
        for (int k = 1; k <= count; ++k) m_pDC->LineTo(points[k % count]);
        m_pDC->SelectObject(old);
    }
    CBrush brush;
    if (m_nPenStyle != 0)
        brush.CreateHatchBrush(HS_DIAGCROSS, color);
    else
        brush.CreateSolidBrush(color);
    CBrush* oldBrush = m_pDC->SelectObject(&brush);
    CRgn region;
    region.CreatePolygonRgn(points, count, WINDING);
    ::FillRgn(m_pDC->m_hDC, (HRGN)region.m_hObject, (HBRUSH)brush.m_hObject);
    region.DeleteObject();
    m_pDC->SelectObject(oldBrush);
}

// Returns 1 on every path, also when the limits or the cut leave nothing to draw.
int CSafeDC::PolyLine(POINT p1, POINT p2, int color, int count, int* dashes, int w1, int w2)
{
    if (!SetLimit(static_cast<float>(std::max(w1, w2)))) return 1;
    float x1 = static_cast<float>(p1.x), y1 = static_cast<float>(p1.y);
    float x2 = static_cast<float>(p2.x), y2 = static_cast<float>(p2.y);
    if (!CutLine(x1, y1, x2, y2)) return 1;
    if (dashes != nullptr && PatternLength(count, dashes) < ShortestPattern(m_nPenStyle)) {
        dashes = nullptr;
        count = 0;
    }
    DrawPolyLine(x1, y1, x2, y2, color, count, dashes, static_cast<float>(w1),
                 static_cast<float>(w2));
    return 1;
}

// Positions are distances along the segment from its first point. One width above 1 is enough to
// take the filled path.
void CSafeDC::DrawPolyLine(float x1, float y1, float x2, float y2, int color, int count,
                           int* dashes, float w1, float w2)
{
    if (m_pDC == nullptr) return;
    const double length = get_dist(x1, y1, x2, y2);
    // Besides having no usable direction, a zero length would break the division in width() below.
    if (length < 1e-5) return;
    const float theta = get_line_angle(x1, y1, x2, y2);
    const double cs = std::cos(static_cast<double>(theta));
    const double sn = std::sin(static_cast<double>(theta));
    const COLORREF col = static_cast<COLORREF>(color);
    const bool patterned = Walkable(count, dashes);

    if (w1 <= 1 && w2 <= 1) {
        // Offsets along each axis are whole pixels before they are added.
        auto at = [&](double p) {
            return CPoint(TruncToInt(x1 + std::trunc(p * cs)), TruncToInt(y1 + std::trunc(p * sn)));
        };
        if (!patterned) {
            ThinLine(TruncToInt(x1), TruncToInt(y1), TruncToInt(x2), TruncToInt(y2), col);
            return;
        }
        WalkPattern(
            length, count, dashes, 1.0,
            [&](double p) {
                const CPoint d = at(p);
                ::SetPixel(m_pDC->m_hDC, d.x, d.y, col);
            },
            [&](double p, double q) {
                const CPoint a = at(p), b = at(q);
                ThinLine(a.x, a.y, b.x, b.y, col);
            });
        return;
    }

    const double nx = std::cos(theta + kHalfPi), ny = std::sin(theta + kHalfPi); // n+
    const double mx = std::cos(theta - kHalfPi), my = std::sin(theta - kHalfPi); // n-
    // For w1 = 2, w2 = 6 and length 100, the width at t = 25 is 3, so corner() steps 1.5 to either
    // side.
    auto width = [&](double t) { return w1 + t * (w2 - w1) / length; };
    auto corner = [&](double t, double ux, double uy) {
        const double h = width(t) / 2;
        return POINT{TruncToInt(x1 + t * cs + h * ux), TruncToInt(y1 + t * sn + h * uy)};
    };
    WalkPattern(
        length, patterned ? count : 0, patterned ? dashes : nullptr, 1.0,
        [&](double p) {
            const POINT a = corner(p, nx, ny), b = corner(p, mx, my);
            ThinLine(a.x, a.y, b.x, b.y, col);
        },
        [&](double p, double q) {
            // Goes along the n- side and back along the n+ side, so that the outline does not
            // cross itself.
            const POINT quad[4] = {corner(p, mx, my), corner(q, mx, my), corner(q, nx, ny),
                                   corner(p, nx, ny)};
            FillPolygon(quad, 4, col);
        });
}

// The arc is swept by rising angle from end to start, so alpha belongs to end and beta to start.
// Returns 0 for a null box or an empty sweep, otherwise 1.
int CSafeDC::PolyArc(const RECT* box, POINT start, POINT end, int color, int count, int* dashes,
                     int w1, int w2)
{
    if (box == nullptr) return 0;
    if (!SetLimit(static_cast<float>(std::max(w1, w2)))) return 1;
    // Summed as double, because left + right could overflow a LONG.
    const float cx = static_cast<float>(static_cast<double>(box->left) + box->right) / 2;
    const float cy = static_cast<float>(static_cast<double>(box->top) + box->bottom) / 2;
    const float ex = static_cast<float>(end.x), ey = static_cast<float>(end.y);
    const float sx = static_cast<float>(start.x), sy = static_cast<float>(start.y);
    const float r = get_dist(cx, cy, ex, ey);
    const float alpha = get_line_angle(cx, cy, ex, ey);
    float beta = get_line_angle(cx, cy, sx, sy);
    // alpha = 5 and beta = 1 give beta = 7.283 and a sweep of 2.283.
    if (alpha > beta) beta += kTwoPi;
    const float sweep = beta - alpha;
    // Coinciding start and end angles draw nothing, not a full circle; width() also divides by
    // sweep.
    if (sweep < 1e-5f) return 0;
    float starts[9], ends[9];
    // The arrays have room for nine pieces, so CutArc must not report more.
    const int pieces = CutArc(cx, cy, r, alpha, beta, starts, ends);
    if (dashes != nullptr && PatternLength(count, dashes) < ShortestPattern(m_nPenStyle)) {
        dashes = nullptr;
        count = 0;
    }
    // w2 applies at alpha, the end point: w1 = 2 and w2 = 6 give 5 a quarter of the way from
    // alpha.
    auto width = [&](float t) { return w2 + (t - alpha) * static_cast<float>(w1 - w2) / sweep; };
    // Each piece gets its own widths, so the taper runs on across the cuts, while the dash pattern
    // starts afresh with each piece.
    for (int i = 0; i < pieces; ++i)
        DrawPolyArc(cx, cy, r, starts[i], ends[i], color, count, dashes, width(starts[i]),
                    width(ends[i]));
    return 1;
}

// Walks the pattern in radians from a1. Wide dashes go to the overload without a pattern, which
// draws one solid band each.
void CSafeDC::DrawPolyArc(float cx, float cy, float r, float a1, float a2, int color, int count,
                          int* dashes, float w1, float w2)
{
    // The test as !(r > 0) also turns away a radius that is not a number.
    if (m_pDC == nullptr || !(r > 0)) return;
    const double sweep = static_cast<double>(a2) - a1;
    if (sweep < 1e-10) return;
    const COLORREF col = static_cast<COLORREF>(color);
    const bool patterned = Walkable(count, dashes);
    const int n = patterned ? count : 0;
    const int* pattern = patterned ? dashes : nullptr;
    // With r = 50 a 5-pixel entry covers 0.1 radians.
    const double unit = 1.0 / r; // radians per pixel along the centre line

    if (w1 <= 1 && w2 <= 1) {
        WalkPattern(
            sweep, n, pattern, unit,
            [&](double t) {
                const double a = a1 + t;
                ::SetPixel(m_pDC->m_hDC, TruncToInt(cx + r * std::cos(a)),
                           TruncToInt(cy + r * std::sin(a)), col);
            },
            [&](double t, double u) {
                CPen pen(m_nPenStyle, 1, col);
                CPen* old = m_pDC->SelectObject(&pen);
                DrawArc(TruncToInt(cx), TruncToInt(cy), TruncToInt(r), static_cast<float>(a1 + t),
                        static_cast<float>(u - t), 0);
                m_pDC->SelectObject(old);
            });
        return;
    }

    auto width = [&](double t) { return w1 + t * (w2 - w1) / sweep; };
    WalkPattern(
        sweep, n, pattern, unit,
        [&](double t) {
            const double a = a1 + t, h = width(t) / 2;
            const double c = std::cos(a), s = std::sin(a);
            ThinLine(TruncToInt(cx + (r - h) * c), TruncToInt(cy + (r - h) * s),
                     TruncToInt(cx + (r + h) * c), TruncToInt(cy + (r + h) * s), col);
        },
        [&](double t, double u) {
            DrawPolyArc(cx, cy, r, static_cast<float>(a1 + t), static_cast<float>(a1 + u), color,
                        static_cast<float>(width(t)), static_cast<float>(width(u)));
        });
}

// Builds one closed polygon from chords along both edges of the band. When memory runs out it
// reports that and draws nothing.
void CSafeDC::DrawPolyArc(float cx, float cy, float r, float a1, float a2, int color, float w1,
                          float w2)
{
    if (m_pDC == nullptr) return;
    const double sweep = static_cast<double>(a2) - a1;
    if (sweep < 1e-5) return;
    const double unit = m_nPenStyle != 0 ? 2.5 : 1.0;
    // A sweep of 1, r = 96 and a largest width of 4 give 100 / 2 = 50 chords, or 100 / 5 = 20 with
    // a non-solid pen. kMaxChords bounds the number of points.
    const int n =
        std::min(TruncToInt(sweep * (r + std::max(w1, w2)) / (2 * unit)), v3d_internal::kMaxChords);
    // A band too short for one chord is not drawn, and d below needs n above 0.
    if (n < 1) return;
    const double d = sweep / n;
    std::vector<POINT> pts;
    try {
        pts.resize(2 * static_cast<size_t>(n) + 2);
    } catch (const std::bad_alloc&) {
        tell_error(301, "Out of memery in DrawPolyArc");
        return;
    }
    for (int i = 0; i <= n; ++i) {
        const double a = a1 + i * d;
        const double h = (w1 + (a - a1) * (w2 - w1) / sweep) / 2;
        const double c = std::cos(a), s = std::sin(a);
        pts[i] = POINT{TruncToInt(cx + (r - h) * c), TruncToInt(cy + (r - h) * s)};
        // The outer edge is stored backwards: for n = 2 the inner points are 0, 1, 2 and the outer
        // ones 5, 4, 3, so 2 joins 3 and 5 joins 0.
        pts[2 * n + 1 - i] = POINT{TruncToInt(cx + (r + h) * c), TruncToInt(cy + (r + h) * s)};
    }
    FillPolygon(pts.data(), static_cast<int>(pts.size()), static_cast<COLORREF>(color));
}
