// Regions as y-x banded rectangle lists, their boolean combinations, and the scan conversion of
// polygons, ellipses and rounded rectangles into rows of pixel spans.
#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/MetaInternal.h"

namespace v3d_internal {

// Takes the smallest rectangle around all bands, edges half-open like the rectangles themselves.
// An empty region gives all zeros, and that test must come first because front() is undefined on
// an empty vector.
RECT Region::Box() const
{
    if (rects.empty()) return RECT{0, 0, 0, 0};
    RECT b = rects.front();
    for (const RECT& r : rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::Contains(int x, int y) const
{
    // Bands are sorted and disjoint, so the bottoms rise from band to band.
    auto it = std::upper_bound(rects.begin(), rects.end(), y,
                               [](int v, const RECT& r) { return v < r.bottom; });
    // The search lands on the first rectangle ending below y. When y falls in a gap between bands,
    // its top is already greater than y and the loop never runs.
    for (; it != rects.end() && it->top <= y; ++it) {
        if (x >= it->left && x < it->right) return true;
        // Rectangles in a band run left to right, so once one starts past x no later one can hold
        // it.
        if (it->left > x) break;
    }
    return false;
}

// The strict comparisons mean rectangles that merely share an edge do not meet. The query must
// have left <= right and top <= bottom; callers order the corners first.
bool Region::Meets(const RECT& q) const
{
    for (const RECT& r : rects)
        if (r.left < q.right && q.left < r.right && r.top < q.bottom && q.top < r.bottom)
            return true;
    return false;
}

void Region::Offset(int dx, int dy)
{
    for (RECT& r : rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

Region Region::FromRect(int l, int t, int r, int b)
{
    Region g;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // Zero width or height yields a region with no rectangles, so an empty rectangle never enters
    // the list.
    if (l < r && t < b) g.rects.push_back(RECT{l, t, r, b});
    return g;
}

namespace {
using Spans = std::vector<std::pair<int, int>>;

// The spans of a region in the band containing row y, and the row where that band ends.
Spans SpansAt(const Region& g, int y)
{
    Spans s;
    // All rectangles of a band share top and bottom, so the search finds the band's first one and
    // the loop collects the rest. A row in a gap gives no spans.
    auto it = std::upper_bound(g.rects.begin(), g.rects.end(), y,
                               [](int v, const RECT& r) { return v < r.bottom; });
    for (; it != g.rects.end() && it->top <= y; ++it) s.emplace_back(it->left, it->right);
    return s;
}

// Cuts the x axis at every span end of both inputs; between two cuts membership cannot change, so
// testing the left end decides the whole piece. With a = [0,10) and b = [5,15) the cuts are 0, 5,
// 10, 15: XOR keeps [0,5) and [10,15), while DIFF keeps [0,5).
Spans CombineSpans(const Spans& a, const Spans& b, int mode)
{
    std::vector<int> xs;
    for (auto& s : a) xs.insert(xs.end(), {s.first, s.second});
    for (auto& s : b) xs.insert(xs.end(), {s.first, s.second});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    auto in = [](const Spans& s, int x) {
        for (auto& p : s)
            if (x >= p.first && x < p.second) return true;
        return false;
    };
    Spans out;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        int x = xs[i];
        bool ia = in(a, x), ib = in(b, x), v = false;
        switch (mode) {
        case RGN_AND: v = ia && ib; break;
        case RGN_OR: v = ia || ib; break;
        case RGN_XOR: v = ia != ib; break;
        case RGN_DIFF: v = ia && !ib; break;
        default: v = ia; break;
        }
        if (!v) continue;
        // Joins a piece that touches the previous one, so OR of the same inputs gives one span
        // [0,15) instead of three. AppendBand compares spans exactly and could not merge equal
        // bands if they were split differently.
        if (!out.empty() && out.back().second == x)
            out.back().second = xs[i + 1];
        else
            out.emplace_back(x, xs[i + 1]);
    }
    return out;
}

// Bands must arrive from top to bottom. lastBandStart is the index of the first rectangle of the
// newest band, or -1 before there is one; the caller keeps it between calls.
void AppendBand(Region& g, int top, int bottom, const Spans& s, int& lastBandStart)
{
    // A skipped band leaves lastBandStart alone. The next band then starts below the old band's
    // bottom, so the two are not joined across the gap.
    if (s.empty() || top >= bottom) return;
    // Coalesce with the band above when it touches and has the same spans.
    if (lastBandStart >= 0) {
        size_t n = g.rects.size() - (size_t)lastBandStart;
        const RECT& first = g.rects[(size_t)lastBandStart];
        if (first.bottom == top && n == s.size()) {
            bool same = true;
            for (size_t i = 0; i < n && same; ++i)
                same = g.rects[(size_t)lastBandStart + i].left == s[i].first &&
                       g.rects[(size_t)lastBandStart + i].right == s[i].second;
            if (same) {
                for (size_t i = 0; i < n; ++i) g.rects[(size_t)lastBandStart + i].bottom = bottom;
                return;
            }
        }
    }
    lastBandStart = (int)g.rects.size();
    for (auto& p : s) g.rects.push_back(RECT{p.first, top, p.second, bottom});
}
} // namespace

// Works band by band: between two neighbouring y cuts neither input changes its spans, so the row
// at the upper cut stands for the whole strip. The result is built separately, which lets a caller
// assign it back to one of the inputs.
Region Combine(const Region& a, const Region& b, int mode)
{
    if (mode == RGN_COPY) return a;
    if (mode == RGN_AND && (a.rects.empty() || b.rects.empty())) return Region();
    if (mode == RGN_AND && a.rects.size() == 1 && b.rects.size() == 1) { // the common clip case
        const RECT &p = a.rects[0], &q = b.rects[0];
        RECT r{std::max(p.left, q.left), std::max(p.top, q.top), std::min(p.right, q.right),
               std::min(p.bottom, q.bottom)};
        Region g;
        // Rectangles that are apart or only touch give left >= right or top >= bottom, and the
        // result stays empty.
        if (r.left < r.right && r.top < r.bottom) g.rects.push_back(r);
        return g;
    }
    std::vector<int> ys;
    for (const RECT& r : a.rects) ys.insert(ys.end(), {(int)r.top, (int)r.bottom});
    for (const RECT& r : b.rects) ys.insert(ys.end(), {(int)r.top, (int)r.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    int last = -1;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        Spans s = CombineSpans(SpansAt(a, ys[i]), SpansAt(b, ys[i]), mode);
        AppendBand(out, ys[i], ys[i + 1], s, last);
    }
    return out;
}

// Treats each row as a band one pixel high and lets AppendBand stretch the previous band while the
// spans repeat. A plain rectangle of 100 rows thus ends up as a single rectangle.
Region SpanRows::ToRegion() const
{
    Region g;
    int last = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        Spans s = rows[i];
        std::sort(s.begin(), s.end());
        // merge overlapping spans
        Spans m;
        for (auto& p : s) {
            if (p.first >= p.second) continue;
            // The <= also joins spans that only touch, such as [2,5) and [5,9). The max keeps the
            // longer end when one span lies inside another.
            if (!m.empty() && p.first <= m.back().second)
                m.back().second = std::max(m.back().second, p.second);
            else
                m.push_back(p);
        }
        AppendBand(g, y0 + (int)i, y0 + (int)i + 1, m, last);
    }
    return g;
}

// Builds edges from every contour, then finds for each row where they cross it and fills between
// crossings by the given mode. Only rows from rowLo up to but not including rowHi are produced,
// and rows[0] stands for row y0.
SpanRows PolygonSpans(const std::vector<POINT>& pts, const std::vector<int>& counts, int mode,
                      int rowLo, int rowHi)
{
    SpanRows out;
    if (pts.empty()) return out;
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    size_t at = 0;
    int ymin = pts[0].y, ymax = pts[0].y;
    for (int n : counts) {
        // A contour with fewer than two points, or one running past the end of pts, ends the
        // reading; contours before it are still used.
        if (n < 2 || at + (size_t)n > pts.size()) break;
        for (int i = 0; i < n; ++i) {
            const POINT& p = pts[at + (size_t)i];
            // The modulo joins the last point back to the first, so contours need not be closed by
            // the caller.
            const POINT& q = pts[at + (size_t)((i + 1) % n)];
            ymin = std::min<int>(ymin, p.y);
            ymax = std::max<int>(ymax, p.y);
            // Horizontal edges cross no sampled row, and would divide by zero in the x calculation
            // below.
            if (p.y == q.y) continue;
            // Edges are stored running downwards so the row test needs one form; dir remembers the
            // original direction for the winding count.
            if (p.y < q.y)
                edges.push_back({(double)p.x, (double)p.y, (double)q.x, (double)q.y, 1});
            else
                edges.push_back({(double)q.x, (double)q.y, (double)p.x, (double)p.y, -1});
        }
        at += (size_t)n;
    }
    ymin = std::max(ymin, rowLo);
    ymax = std::min(ymax, rowHi);
    out.y0 = ymin;
    out.rows.resize((size_t)std::max(0, ymax - ymin));
    std::vector<std::pair<double, int>> xs;
    for (int y = ymin; y < ymax; ++y) {
        xs.clear();
        // Sample each row at its pixel's top edge with half-open edges: right and bottom
        // boundaries are left out.
        for (const Edge& e : edges) {
            // Including the upper end but not the lower counts a vertex shared by two stacked
            // edges once, which keeps the crossings paired.
            if (y < e.y0 || y >= e.y1) continue;
            // Linear interpolation along the edge: from (0,0) to (4,8), row 2 gives x = 0 + 4 * 2
            // / 8 = 1.
            double x = e.x0 + (e.x1 - e.x0) * ((double)y - e.y0) / (e.y1 - e.y0);
            xs.emplace_back(x, e.dir);
        }
        std::sort(xs.begin(), xs.end());
        auto& row = out.rows[(size_t)(y - ymin)];
        int wind = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            wind += xs[i].second;
            // Two nested squares drawn in the same direction give winding 1, 2, 1 between their
            // four crossings, so WINDING fills all three gaps. ALTERNATE fills gaps 0 and 2 and
            // leaves the inner square as a hole.
            bool inside = mode == WINDING ? wind != 0 : (i % 2) == 0;
            if (!inside) continue;
            // Rounding both ends up keeps the columns x with start <= x < end: crossings 1.5 and
            // 4.0 give columns 2 and 3. Polygons sharing an edge therefore neither overlap nor
            // leave a gap.
            int x0 = (int)std::ceil(xs[i].first), x1 = (int)std::ceil(xs[i + 1].first);
            if (x0 < x1) row.emplace_back(x0, x1);
        }
    }
    return out;
}

namespace {
// The inclusive x range of an ellipse of box [l, r) x [t, b) at row y; false when the row misses.
bool EllipseRow(int l, int t, int r, int b, int y, int& x0, int& x1)
{
    // Rejecting rows outside [t, b) also rules out a box of zero height, so the division by bb
    // below is never by zero.
    if (y < t || y >= b || l >= r) return false;
    // The ellipse inscribed in the box's continuous area; a pixel belongs when its centre lies
    // inside.
    double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    double a = (r - l) / 2.0, bb = (b - t) / 2.0;
    // Row centre as a fraction of the half height. For a 10 x 10 box at row 0, v = -0.9, s = 0.19
    // and dx is about 2.18, giving columns 3 to 6.
    double v = ((double)y + 0.5 - cy) / bb;
    double s = 1.0 - v * v;
    double dx = s > 0 ? a * std::sqrt(s) : 0.0;
    // The tiny tolerance keeps a pixel whose centre sits exactly on the curve from being lost to
    // floating-point rounding.
    x0 = (int)std::ceil(cx - dx - 0.5 - 1e-9);
    x1 = (int)std::floor(cx + dx - 0.5 + 1e-9);
    // A row too narrow to cover any pixel centre still gets the middle: both central columns for
    // an even width, the single one for an odd width.
    if (x0 > x1) {
        x0 = (int)std::floor(cx - 0.5);
        x1 = (int)std::ceil(cx - 0.5);
    }
    x0 = std::max(x0, l);
    x1 = std::min(x1, r - 1);
    return x0 <= x1;
}
} // namespace

SpanRows EllipseSpans(int l, int t, int r, int b, int rowLo, int rowHi)
{
    SpanRows out;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    int y0 = std::max(t, rowLo), y1 = std::min(b, rowHi);
    out.y0 = y0;
    out.rows.resize((size_t)std::max(0, y1 - y0));
    for (int y = y0; y < y1; ++y) {
        int x0, x1;
        // EllipseRow's right end is inclusive while spans are half-open, hence the + 1.
        if (EllipseRow(l, t, r, b, y, x0, x1)) out.rows[(size_t)(y - y0)].emplace_back(x0, x1 + 1);
    }
    return out;
}

SpanRows RoundRectSpans(int l, int t, int r, int b, int ew, int eh, int rowLo, int rowHi)
{
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // Corner ellipses cannot exceed the box; at full size the shape becomes the ellipse itself.
    ew = std::min(std::abs(ew), r - l);
    eh = std::min(std::abs(eh), b - t);
    SpanRows out;
    int y0 = std::max(t, rowLo), y1 = std::min(b, rowHi);
    out.y0 = y0;
    out.rows.resize((size_t)std::max(0, y1 - y0));
    // Corners under two pixels in either direction are treated as square.
    if (ew < 2 || eh < 2) {
        for (auto& row : out.rows) row.emplace_back(l, r);
        return out;
    }
    int half = eh / 2;
    for (int y = y0; y < y1; ++y) {
        int x0 = l, x1 = r - 1, a0, a1, c0, c1;
        // The left ellipse supplies only the left end of the row and the right ellipse only the
        // right end; rows between the corners keep the full width. For an odd eh such as 5, two
        // rows are curved at the top and three at the bottom.
        if (y < t + half) {
            if (EllipseRow(l, t, l + ew, t + eh, y, a0, a1)) x0 = a0;
            if (EllipseRow(r - ew, t, r, t + eh, y, c0, c1)) x1 = c1;
        } else if (y >= b - (eh - half)) {
            // Moves the row into an ellipse box starting at 0, so the last row, b - 1, becomes eh
            // - 1.
            int yy = y - (b - eh);
            if (EllipseRow(l, 0, l + ew, eh, yy, a0, a1)) x0 = a0;
            if (EllipseRow(r - ew, 0, r, eh, yy, c0, c1)) x1 = c1;
        }
        if (x0 <= x1) out.rows[(size_t)(y - y0)].emplace_back(x0, x1 + 1);
    }
    return out;
}

} // namespace v3d_internal

using namespace v3d_internal;

// ---- The region calls -------------------------------------------------------------------------------
static HRGN NewRegion(Region g)
{
    auto o = std::make_shared<Obj>();
    o->type = OBJ_REGION;
    o->rgn = std::move(g);
    return (HRGN)AddObject(o);
}
// Gives null for an unknown handle or an object of another type. The pointer does not own the
// region, so it is for use within the call and not for storing.
static Region* Rgn(HRGN h)
{
    ObjPtr o = Lookup(h);
    return o && o->type == OBJ_REGION ? &o->rgn : nullptr;
}
HRGN CreateRectRgn(int l, int t, int r, int b)
{
    return NewRegion(Region::FromRect(l, t, r, b));
}
HRGN CreateRectRgnIndirect(const RECT* rc)
{
    return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}
HRGN CreatePolygonRgn(const POINT* pts, int n, int mode)
{
    if (!pts || n < 2 || (mode != ALTERNATE && mode != WINDING)) return nullptr;
    return NewRegion(PolygonSpans(std::vector<POINT>(pts, pts + n), {n}, mode).ToRegion());
}
HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* pc, int cPoly, int mode)
{
    if (!pts || !pc || cPoly <= 0 || (mode != ALTERNATE && mode != WINDING)) return nullptr;
    std::vector<int> c(pc, pc + cPoly);
    size_t total = 0;
    // pts carries no length, so the counts decide how many points are read; the array must hold at
    // least their sum.
    for (int v : c) {
        if (v < 2) return nullptr;
        total += (size_t)v;
    }
    return NewRegion(PolygonSpans(std::vector<POINT>(pts, pts + total), c, mode).ToRegion());
}
HRGN CreateEllipticRgn(int l, int t, int r, int b)
{
    return NewRegion(EllipseSpans(l, t, r, b).ToRegion());
}
HRGN CreateEllipticRgnIndirect(const RECT* rc)
{
    return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h)
{
    return NewRegion(RoundRectSpans(l, t, r, b, w, h).ToRegion());
}
// The destination must be an existing region, and it may also be a source because Combine finishes
// before the assignment. RGN_COPY never looks at s2, so that handle may be null.
int CombineRgn(HRGN dst, HRGN s1, HRGN s2, int mode)
{
    Region* d = Rgn(dst);
    Region* a = Rgn(s1);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    if (mode == RGN_COPY) {
        *d = *a;
        return d->Kind();
    }
    Region* b = Rgn(s2);
    if (!b) return ERROR;
    *d = Combine(*a, *b, mode);
    return d->Kind();
}
BOOL EqualRgn(HRGN h1, HRGN h2)
{
    Region *a = Rgn(h1), *b = Rgn(h2);
    if (!a || !b) return (BOOL)ERROR;
    // Two regions are equal when no point lies in just one of them, however each is split into
    // rectangles.
    return Combine(*a, *b, RGN_XOR).Empty();
}
BOOL SetRectRgn(HRGN h, int l, int t, int r, int b)
{
    Region* g = Rgn(h);
    if (!g) return FALSE;
    *g = Region::FromRect(l, t, r, b);
    return TRUE;
}
int OffsetRgn(HRGN h, int x, int y)
{
    Region* g = Rgn(h);
    if (!g) return ERROR;
    g->Offset(x, y);
    return g->Kind();
}
int GetRgnBox(HRGN h, LPRECT rc)
{
    Region* g = Rgn(h);
    if (!g || !rc) return ERROR;
    *rc = g->Box();
    return g->Kind();
}
BOOL PtInRegion(HRGN h, int x, int y)
{
    Region* g = Rgn(h);
    return g && g->Contains(x, y);
}
BOOL RectInRegion(HRGN h, const RECT* rc)
{
    Region* g = Rgn(h);
    if (!g || !rc) return FALSE;
    RECT q{std::min(rc->left, rc->right), std::min(rc->top, rc->bottom),
           std::max(rc->left, rc->right), std::max(rc->top, rc->bottom)};
    return g->Meets(q);
}

static BOOL RgnRecord(HDC hdc, GdiOp op, HRGN h, HBRUSH hbr, int w, int ht)
{
    DC_OR(hdc, FALSE);
    Region* g = Rgn(h);
    if (!g) return FALSE;
    GdiRecord r = MakeRecord(*dc, op);
    // The brush is resolved before the metafile is written, so a call that fails here leaves no
    // record behind. Inverting uses no brush.
    if (op != GdiOp::InvertRgn && !BrushFor(hbr, &r.brush)) return FALSE;
    MetaRegion(*dc,
               op == GdiOp::FillRgn    ? META_FILLREGION
               : op == GdiOp::FrameRgn ? META_FRAMEREGION
                                       : META_INVERTREGION,
               *g, hbr, w, ht);
    // Regions are in device units already (GDI keeps them so).
    r.rects = g->rects;
    // The metafile received the logical sizes; the drawing record needs device sizes. abs drops
    // the sign a flipped axis would give.
    r.args = {std::abs(ScaleX(*dc, w)), std::abs(ScaleY(*dc, ht))};
    Submit(*dc, std::move(r));
    return TRUE;
}
BOOL FillRgn(HDC hdc, HRGN h, HBRUSH hbr)
{
    return RgnRecord(hdc, GdiOp::FillRgn, h, hbr, 0, 0);
}
BOOL FrameRgn(HDC hdc, HRGN h, HBRUSH hbr, int w, int ht)
{
    return RgnRecord(hdc, GdiOp::FrameRgn, h, hbr, w, ht);
}
BOOL InvertRgn(HDC hdc, HRGN h)
{
    return RgnRecord(hdc, GdiOp::InvertRgn, h, nullptr, 0, 0);
}
BOOL PaintRgn(HDC hdc, HRGN h)
{
    DC_OR(hdc, FALSE);
    Region* g = Rgn(h);
    if (g) MetaRegion(*dc, META_PAINTREGION, *g, nullptr, 0, 0);
    // The paint record has been written already; suspending recording keeps the inner FillRgn from
    // adding a second one for the same operation.
    MetaSuspend quiet(*dc);
    return FillRgn(hdc, h, (HBRUSH)dc->st.hBrush);
}

static int ClipKind(const Dc& dc)
{
    return EffectiveClip(dc).Kind();
}

int ExtSelectClipRgn(HDC hdc, HRGN h, int mode)
{
    DC_OR(hdc, ERROR);
    // A null region is accepted only with RGN_COPY, where it removes the clip altogether. That
    // differs from an empty region, which clips everything away.
    if (!h) {
        if (mode != RGN_COPY) return ERROR;
        dc->st.clip.reset();
        MetaClipRegion(*dc, nullptr);
        return ClipKind(*dc);
    }
    Region* g = Rgn(h);
    if (!g) return ERROR;
    if (mode == RGN_COPY) {
        // The clip is a copy, so later changes to the caller's region do not affect it.
        dc->st.clip = std::make_shared<Region>(*g);
    } else {
        // With no clip set, the DC's bounds stand in as the current one, giving modes such as
        // RGN_DIFF something to cut from.
        Region cur = dc->st.clip ? *dc->st.clip
                                 : Region::FromRect(dc->bounds.left, dc->bounds.top,
                                                    dc->bounds.right, dc->bounds.bottom);
        dc->st.clip = std::make_shared<Region>(Combine(cur, *g, mode));
    }
    MetaClipRegion(*dc, dc->st.clip.get());
    return ClipKind(*dc);
}
int SelectClipRgn(HDC hdc, HRGN h)
{
    return ExtSelectClipRgn(hdc, h, RGN_COPY);
}

static int ClipRect(HDC hdc, int l, int t, int r, int b, int mode)
{
    DC_OR(hdc, ERROR);
    // Arguments are recorded last to first, and in logical units before the conversion to device
    // units.
    MetaRecord(*dc, mode == RGN_AND ? META_INTERSECTCLIPRECT : META_EXCLUDECLIPRECT, {b, r, t, l});
    POINT a = DevPoint(*dc, l, t), c = DevPoint(*dc, r, b);
    // FromRect reorders the corners if the mapping flips an axis.
    Region q = Region::FromRect(a.x, a.y, c.x, c.y);
    Region cur = dc->st.clip ? *dc->st.clip
                             : Region::FromRect(dc->bounds.left, dc->bounds.top, dc->bounds.right,
                                                dc->bounds.bottom);
    dc->st.clip = std::make_shared<Region>(Combine(cur, q, mode));
    return ClipKind(*dc);
}
int IntersectClipRect(HDC hdc, int l, int t, int r, int b)
{
    return ClipRect(hdc, l, t, r, b, RGN_AND);
}
int ExcludeClipRect(HDC hdc, int l, int t, int r, int b)
{
    return ClipRect(hdc, l, t, r, b, RGN_DIFF);
}
int OffsetClipRgn(HDC hdc, int x, int y)
{
    DC_OR(hdc, ERROR);
    MetaRecord(*dc, META_OFFSETCLIPRGN, {y, x});
    if (dc->st.clip) {
        // Shifts a fresh copy instead of the shared region, so any other holder of the old pointer
        // keeps its clip unmoved. Without a clip there is nothing to move.
        auto g = std::make_shared<Region>(*dc->st.clip);
        g->Offset(ScaleX(*dc, x), ScaleY(*dc, y));
        dc->st.clip = g;
    }
    return ClipKind(*dc);
}
int GetClipBox(HDC hdc, LPRECT rc)
{
    DC_OR(hdc, ERROR);
    if (!rc) return ERROR;
    Region g = EffectiveClip(*dc);
    // A metafile DC without its own clip reports the screen size as its box.
    if (dc->kind == DcKind::Metafile && !dc->st.clip)
        g = Region::FromRect(0, 0, ScreenWidth(), ScreenHeight());
    RECT b = g.Box();
    int l = b.left, t = b.top, r = b.right, bt = b.bottom;
    // ToLogical overwrites its arguments, so each corner is converted as a pair; the min and max
    // afterwards restore the order on flipped axes.
    ToLogical(*dc, l, t);
    ToLogical(*dc, r, bt);
    *rc = RECT{std::min(l, r), std::min(t, bt), std::max(l, r), std::max(t, bt)};
    return g.Kind();
}
// Returns 1 after copying the clip into h, 0 when no clip is set, leaving h untouched, and -1 on a
// bad handle.
int GetClipRgn(HDC hdc, HRGN h)
{
    DC_OR(hdc, -1);
    Region* g = Rgn(h);
    if (!g) return -1;
    if (!dc->st.clip) return 0;
    *g = *dc->st.clip;
    return 1;
}
BOOL PtVisible(HDC hdc, int x, int y)
{
    DC_OR(hdc, FALSE);
    POINT p = DevPoint(*dc, x, y);
    return EffectiveClip(*dc).Contains(p.x, p.y);
}
BOOL RectVisible(HDC hdc, const RECT* rc)
{
    DC_OR(hdc, FALSE);
    if (!rc) return FALSE;
    POINT a = DevPoint(*dc, rc->left, rc->top), c = DevPoint(*dc, rc->right, rc->bottom);
    // Orders the converted corners, since Meets would miss a rectangle turned round by the
    // mapping.
    RECT q{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    return EffectiveClip(*dc).Meets(q);
}
