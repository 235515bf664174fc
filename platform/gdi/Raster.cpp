// The raster: draws one record into a DC's pixel surface by GDI's rules (last pixel of a line
// left out, right and bottom edges of boxes left out, arcs counter-clockwise on the device,
// raster operations done bitwise on the pixels).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/gdi/GdiInternal.h"

namespace v3d_internal {

// ---- Surfaces ------------------------------------------------------------------------------
void FitSurfaceSize(int* w, int* h)
{
    *w = std::min(std::max(0, *w), kMaxSurfaceSide);
    *h = std::min(std::max(0, *h), kMaxSurfaceSide);
    // Too many pixels in all: the width is kept and the height cut to the whole rows that fit.
    if (*w > 0 && static_cast<long>(*w) * *h > kMaxSurfacePixels)
        *h = static_cast<int>(kMaxSurfacePixels / *w);
}

// Sets size, layout and storage together. The fill byte goes into each byte of the rows, the top
// byte of 32-bit pixels included, so 0xFF gives white with that byte set.
void Surface::Allocate(int w, int h, int bitsPerPixel, bool bottomUpRows, uint8_t fill)
{
    FitSurfaceSize(&w, &h);
    width = w;
    height = h;
    // Anything other than 24 becomes 32, so the other methods have just two pixel sizes to deal
    // with.
    bpp = bitsPerPixel == 24 ? 24 : 32;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    stride = ((width * bpp + 31) / 32) * 4;
    bottomUp = bottomUpRows;
    // Four spare bytes keep the buffer from being empty even for a surface without pixels. bits
    // points into it and must be set again whenever it is reassigned.
    own.assign((size_t)stride * (size_t)height + 4, fill);
    bits = own.data();
}

// The caller must stay inside the surface, as nothing is checked here. A 32-bit pixel comes back
// with its top byte, a 24-bit one with 0 there.
uint32_t Surface::Get(int x, int y) const
{
    const uint8_t* r = Row(y);
    if (bpp == 32) {
        uint32_t v;
        std::memcpy(&v, r + (size_t)x * 4, 4);
        return v;
    }
    const uint8_t* p = r + (size_t)x * 3;
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
}

void Surface::Put(int x, int y, uint32_t px)
{
    uint8_t* r = Row(y);
    if (mono) {
        // A mono surface holds only black and white, split at half brightness: 0x808080 adds up to
        // 384 and turns white, 0x7F7F7F gives 381 and turns black.
        uint32_t sum = (px & 0xFF) + ((px >> 8) & 0xFF) + ((px >> 16) & 0xFF);
        px = sum >= 384 ? 0xFFFFFF : 0;
    }
    if (bpp == 32) {
        std::memcpy(r + (size_t)x * 4, &px, 4);
        return;
    }
    uint8_t* p = r + (size_t)x * 3;
    p[0] = (uint8_t)px;
    p[1] = (uint8_t)(px >> 8);
    p[2] = (uint8_t)(px >> 16);
}

// ---- Raster operations ---------------------------------------------------------------------
uint32_t Rop2(int rop, uint32_t p, uint32_t d)
{
    // The code less one is a truth table with one bit for each pairing of pen and destination.
    // R2_COPYPEN is 13, so bits 2 and 3 are set and the result is p whatever d holds; R2_NOT is 6,
    // so bits 0 and 2 give ~d.
    unsigned t = (unsigned)(rop - 1) & 15;
    uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r & 0xFFFFFF;
}

uint32_t Rop3(DWORD rop, uint32_t P, uint32_t S, uint32_t D)
{
    // Bits 16 to 23 are the truth table. Bit i is the answer where P, S and D have the values of
    // the bits 4, 2 and 1 of i. SRCCOPY has 0xCC there, the bits 2, 3, 6 and 7, which are just
    // those with S set.
    unsigned t = (rop >> 16) & 0xFF;
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(t & (1u << i))) continue;
        uint32_t m = ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
        r |= m;
    }
    return r & 0xFFFFFF;
}

// The source cells [u0, u1) x [v0, v1) behind destination cell (i, j) of a stretch of an
// sw x sh source onto dw x dh cells (mirrored when asked). Without averaging (or when not
// shrinking) that is the one nearest cell.
struct StretchCells {
    // The upper ends are not included, and each span holds at least one cell.
    int u0, u1, v0, v1;
};
static StretchCells CellsOf(int i, int j, int sw, int sh, int dw, int dh, bool mirrorX,
                            bool mirrorY, bool average)
{
    StretchCells c;
    if (average && sw > dw) {
        // Neighbouring spans meet without gap or overlap: 10 cells onto 4 give [0,2), [2,5),
        // [5,7), [7,10).
        c.u0 = (int)((long)i * sw / dw);
        c.u1 = std::max(c.u0 + 1, (int)((long)(i + 1) * sw / dw));
    } else {
        // Taken from the middle of the destination cell: with 2 cells onto 6, cell 2 falls at 0.83
        // and reads 0, cell 3 at 1.17 and reads 1.
        c.u0 = sw == dw ? i : (int)((i + 0.5) * sw / dw);
        c.u1 = c.u0 + 1;
    }
    if (average && sh > dh) {
        c.v0 = (int)((long)j * sh / dh);
        c.v1 = std::max(c.v0 + 1, (int)((long)(j + 1) * sh / dh));
    } else {
        c.v0 = sh == dh ? j : (int)((j + 0.5) * sh / dh);
        c.v1 = c.v0 + 1;
    }
    // Mirroring turns the span round within the source: of 10 cells, [0,2) becomes [8,10).
    if (mirrorX) c = StretchCells{sw - c.u1, sw - c.u0, c.v0, c.v1};
    if (mirrorY) c = StretchCells{c.u0, c.u1, sh - c.v1, sh - c.v0};
    return c;
}
// The mean colour of the cells that at() answers for (false: a cell outside the source).
template <class At>
static bool MeanOf(const StretchCells& c, At at, uint32_t* out)
{
    unsigned long r = 0, g = 0, b = 0, n = 0;
    for (int v = c.v0; v < c.v1; ++v)
        for (int u = c.u0; u < c.u1; ++u) {
            uint32_t p;
            // Cells outside the source are not counted, so an edge is the mean of what is there
            // and is not darkened.
            if (!at(u, v, &p)) continue;
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
            ++n;
        }
    // No cell at all: out stays untouched, and the caller must not use it.
    if (!n) return false;
    *out = (uint32_t)(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n));
    return true;
}

static bool RopUsesSource(DWORD rop)
{
    unsigned t = (rop >> 16) & 0xFF;
    // Compares the half of the table where S is clear with the half where it is set; if they are
    // equal, the source makes no difference. For SRCCOPY they are 0x00 and 0x33, for PATCOPY both
    // are 0x30.
    return ((t >> 2) & 0x33) != (t & 0x33);
}
static bool RopUsesPattern(DWORD rop)
{
    unsigned t = (rop >> 16) & 0xFF;
    // The same test for the pattern, whose two halves are the low and the high four bits: PATCOPY
    // has 0 and F.
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

namespace {

// Draws one record. Coordinates are the context's device pixels, and only Get and Put add the
// origin to reach the surface. The context must have a surface, since the constructor binds a
// reference to it, and both context and record must outlive the painter.
struct Painter {
    Dc& dc;
    const GdiRecord& rec;
    Surface& s;
    Region clip;
    bool simple = false;
    RECT box{};

    Painter(Dc& d, const GdiRecord& r) : dc(d), rec(r), s(*d.surface)
    {
        // The clip is what the page or window, the system clip, the record's clip and the surface
        // have in common. Code that draws only inside it therefore stays within the pixel buffer.
        clip = Region::FromRect(dc.bounds.left, dc.bounds.top, dc.bounds.right, dc.bounds.bottom);
        if (dc.sysClip) clip = Combine(clip, *dc.sysClip, RGN_AND);
        if (rec.hasClip) {
            Region u;
            u.rects = rec.clip;
            clip = Combine(clip, u, RGN_AND);
        }
        // The surface itself.
        clip = Combine(clip,
                       Region::FromRect(-dc.origin.x, -dc.origin.y, s.width - dc.origin.x,
                                        s.height - dc.origin.y),
                       RGN_AND);
        // With at most one rectangle the test for a pixel is four comparisons, with no search
        // through the region.
        simple = clip.rects.size() <= 1;
        if (simple && !clip.rects.empty()) box = clip.rects[0];
    }
    bool In(int x, int y) const
    {
        if (simple)
            return !clip.rects.empty() && x >= box.left && x < box.right && y >= box.top &&
                   y < box.bottom;
        return clip.Contains(x, y);
    }
    // Neither Get nor Put clips. Callers either test In first or walk a region already combined
    // with the clip.
    uint32_t Get(int x, int y) const { return s.Get(x + dc.origin.x, y + dc.origin.y); }
    void Put(int x, int y, uint32_t v) { s.Put(x + dc.origin.x, y + dc.origin.y, v); }
    void Plot(int x, int y, uint32_t px, int rop)
    {
        if (!In(x, y)) return;
        uint32_t d = Get(x, y);
        // Rop2 returns 24 bits, so the top byte is written as 0, except for R2_NOP, where the old
        // one is put back.
        Put(x, y, Rop2(rop, px, d) | (rop == R2_NOP ? d & 0xFF000000 : 0));
    }

    // Brush colour at a device pixel; false where the brush leaves the pixel alone.
    bool BrushAt(const LOGBRUSH& lb, int x, int y, uint32_t& px) const
    {
        switch (lb.lbStyle) {
        case BS_SOLID: px = PixelOf(lb.lbColor & 0xFFFFFF); return true;
        case BS_HATCHED: {
            // Masking with 7 also works left of and above the brush origin: -1 becomes 7, so the
            // hatch runs on without a seam.
            int u = (x - rec.brushOrg.x) & 7, v = (y - rec.brushOrg.y) & 7;
            bool on = false;
            switch (lb.lbHatch) {
            case HS_HORIZONTAL: on = v == 0; break;
            case HS_VERTICAL: on = u == 0; break;
            case HS_FDIAGONAL: on = u == v; break;
            case HS_BDIAGONAL: on = u == 7 - v; break;
            case HS_CROSS: on = u == 0 || v == 0; break;
            default: on = u == v || u == 7 - v; break;
            }
            if (on) {
                px = PixelOf(lb.lbColor & 0xFFFFFF);
                return true;
            }
            // Between the lines the background colour shows only in OPAQUE mode; otherwise the
            // pixel is reported as left alone.
            if (rec.bkMode == OPAQUE) {
                px = PixelOf(rec.bkColor & 0xFFFFFF);
                return true;
            }
            return false;
        }
        case BS_PATTERN: {
            // For this style the hatch field carries the bitmap's handle. It is looked up for each
            // pixel, and a bitmap that is gone or empty paints black.
            ObjPtr b = Lookup((HGDIOBJ)lb.lbHatch);
            if (!b || !b->surface || b->surface->width <= 0 || b->surface->height <= 0) {
                px = 0;
                return true;
            }
            const Surface& t = *b->surface;
            // % keeps the sign in C++, so the width is added and the remainder taken again: -1 in
            // a tile of 8 becomes -1 + 8 = 7.
            int u = ((x - rec.brushOrg.x) % t.width + t.width) % t.width;
            int v = ((y - rec.brushOrg.y) % t.height + t.height) % t.height;
            px = t.Get(u, v) & 0xFFFFFF;
            // A mono pattern has no colours of its own: set pixels take the background colour,
            // clear ones the text colour.
            if (t.mono)
                px = px ? PixelOf(rec.bkColor & 0xFFFFFF) : PixelOf(rec.textColor & 0xFFFFFF);
            return true;
        }
        default: return false;
        }
    }

    void FillRegion(const Region& g, const LOGBRUSH& lb, int rop)
    {
        if (lb.lbStyle == BS_NULL) return;
        // Cut to the clip once here, so neither loop below has to test its pixels.
        Region r = Combine(g, clip, RGN_AND);
        // With this brush and operation the result is the brush colour itself, so neither BrushAt
        // nor the old pixel is needed.
        if (lb.lbStyle == BS_SOLID && rop == R2_COPYPEN && s.bpp == 32 && !s.mono) {
            // The common case (a window's background, a filled rectangle) row by row.
            const uint32_t px = PixelOf(lb.lbColor & 0xFFFFFF);
            for (const RECT& q : r.rects)
                for (int y = q.top; y < q.bottom; ++y) {
                    uint8_t* row = s.Row(y + dc.origin.y) + (size_t)(q.left + dc.origin.x) * 4;
                    for (int x = q.left; x < q.right; ++x, row += 4) std::memcpy(row, &px, 4);
                }
            return;
        }
        for (const RECT& q : r.rects)
            for (int y = q.top; y < q.bottom; ++y)
                for (int x = q.left; x < q.right; ++x) {
                    uint32_t px;
                    if (BrushAt(lb, x, y, px)) {
                        // Old pixel and brush colour are combined one by one; each pixel must come
                        // up only once, or an inverting operation would undo itself.
                        uint32_t d = Get(x, y);
                        Put(x, y, Rop2(rop, px, d));
                    }
                }
    }
    void PenRegion(const Region& g)
    {
        // A pen's shape is painted as a region with a solid brush, which gives lines and fills the
        // same clipping and raster operations.
        LOGBRUSH lb{BS_SOLID, rec.pen.lopnColor, 0};
        FillRegion(g, lb, rec.rop2);
    }

    // The outline of a convex curved figure with a thin styled pen: its pixels in order of
    // angle around the centre (counter-clockwise from `from`), the pattern applied along them.
    void StyledRing(const Region& ring, double cx, double cy, double a, double b, double from)
    {
        // Needs a pattern that is not empty, as the period is used as a divisor; callers ask
        // Styled first.
        std::vector<int> pat = Pattern();
        int period = 0;
        for (int v : pat) period += v;
        std::vector<std::pair<double, POINT>> px;
        const double two = 2 * M_PI;
        for (const RECT& q : ring.rects)
            for (int y = q.top; y < q.bottom; ++y)
                for (int x = q.left; x < q.right; ++x) {
                    // y is negated because it grows downwards on the device. Dividing by the radii
                    // measures the angle as on a circle, and a radius of 0 counts as 1.
                    double ang =
                        std::atan2(-(y - cy) / (b > 0 ? b : 1), (x - cx) / (a > 0 ? a : 1));
                    // The added turns make the value positive before fmod, so each angle ends up
                    // between 0 and one full turn from the start.
                    px.emplace_back(std::fmod(ang - from + 4 * two, two), POINT{x, y});
                }
        // Pixels at the same angle are ordered by y, then x, so that the dashes fall the same way
        // each time.
        std::sort(px.begin(), px.end(), [](const auto& l, const auto& r) {
            return l.first < r.first ||
                   (l.first == r.first && (l.second.y < r.second.y ||
                                           (l.second.y == r.second.y && l.second.x < r.second.x)));
        });
        uint32_t pen = PixelOf(rec.pen.lopnColor & 0xFFFFFF), bk = PixelOf(rec.bkColor & 0xFFFFFF);
        for (size_t k = 0; k < px.size(); ++k) {
            // Finds the piece of the pattern that pixel k falls in. With {18, 6}, pixel 20 leaves
            // 2 after the first piece and lands in piece 1; odd pieces are gaps.
            int p = (int)(k % (size_t)period), i = 0;
            while (p >= pat[(size_t)i]) p -= pat[(size_t)i++];
            if (i % 2 == 0)
                Plot(px[k].second.x, px[k].second.y, pen, rec.rop2);
            else if (rec.bkMode == OPAQUE)
                Plot(px[k].second.x, px[k].second.y, bk, rec.rop2);
        }
    }
    // Only pens one pixel wide are dashed; a wider pen with a dash style is drawn solid.
    bool Styled() const { return !Wide() && !Pattern().empty(); }

    // A width of 0 means the thinnest pen, one pixel.
    int PenWidth() const { return std::max(1, (int)rec.pen.lopnWidth.x); }
    bool NullPen() const { return (rec.pen.lopnStyle & PS_STYLE_MASK) == PS_NULL; }
    bool Wide() const { return PenWidth() > 1; }

    // Dash pattern of a cosmetic styled pen, in pixels, alternating on and off.
    std::vector<int> Pattern() const
    {
        switch (rec.pen.lopnStyle & PS_STYLE_MASK) {
        case PS_DASH: return {18, 6};
        case PS_DOT: return {3, 3};
        case PS_DASHDOT: return {9, 6, 3, 6};
        case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
        case PS_ALTERNATE: return {1, 1};
        default: return {};
        }
    }

    // A thin line from a to b without its last pixel; the pattern phase carries over.
    void ThinLine(POINT a, POINT b, int& phase, const std::vector<int>& pat, int period)
    {
        // Bresenham's line. From (0,0) to (4,2) it plots (0,0), (1,0), (2,1), (3,1) and leaves out
        // (4,2).
        int x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
        int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        // One step per pixel along the longer side. The end is left to the next segment, which
        // starts there, so a shared corner is not plotted twice; a line of no length draws
        // nothing.
        int n = std::max(dx, dy);
        uint32_t pen = PixelOf(rec.pen.lopnColor & 0xFFFFFF), bk = PixelOf(rec.bkColor & 0xFFFFFF);
        int err = (dx > dy ? dx : -dy) / 2;
        int x = x0, y = y0;
        for (int i = 0; i < n; ++i) {
            bool on = true;
            if (period > 0) {
                // The phase belongs to the caller and runs on from one segment to the next, so
                // dashes do not start again at corners.
                int p = phase % period, k = 0;
                while (p >= pat[(size_t)k]) {
                    p -= pat[(size_t)k];
                    ++k;
                }
                on = (k % 2) == 0;
                ++phase;
            }
            if (on)
                Plot(x, y, pen, rec.rop2);
            else if (rec.bkMode == OPAQUE)
                Plot(x, y, bk, rec.rop2);
            // Both tests need the error from before this step, since the first one may change err.
            int e2 = err;
            if (e2 > -dx) {
                err -= dy;
                x += sx;
            }
            if (e2 < dy) {
                err += dx;
                y += sy;
            }
        }
    }

    // Adds a wide line (round ends) to a pixel mask.
    static void Disc(std::vector<std::vector<std::pair<int, int>>>& rows, int y0, int cx, int cy,
                     int w)
    {
        // An odd width is centred on the pixel, an even one half a pixel up and to the left. Width
        // 4 gives four rows of 2, 4, 4 and 2 pixels, in rows cy-2 to cy+1.
        int r0 = w / 2;
        double c = (w % 2) ? 0.0 : 0.5;
        // Only the disc's rows that fall within the mask are worked out.
        int lo = std::max(-r0, y0 - cy), hi = std::min(w - r0, y0 + (int)rows.size() - cy);
        for (int dy = lo; dy < hi; ++dy) {
            double yy = dy + c;
            double half = std::sqrt(std::max(0.0, (w / 2.0) * (w / 2.0) - yy * yy));
            // The tiny margin keeps a pixel lying exactly on the circle from being lost to
            // rounding.
            int xa = (int)std::ceil(cx - c - half - 1e-9),
                xb = (int)std::floor(cx - c + half + 1e-9) + 1;
            int row = cy + dy - y0;
            if (row >= 0 && row < (int)rows.size() && xa < xb)
                rows[(size_t)row].emplace_back(xa, xb);
        }
    }
    // The part [k0, k1] of a segment's steps within reach of the clip box grown by g.
    static bool StepsNear(POINT a, POINT b, int steps, const RECT& cb, long g, int* k0, int* k1)
    {
        // Treats the segment as a + t * (b - a) with t from 0 to 1 and narrows t against each of
        // the box's four sides. Sides it enters by raise t0, sides it leaves by lower t1; if they
        // cross, the segment misses the box.
        double t0 = 0, t1 = 1, dx = (double)b.x - a.x, dy = (double)b.y - a.y;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {(double)a.x - (cb.left - g), (double)(cb.right + g) - a.x,
                             (double)a.y - (cb.top - g), (double)(cb.bottom + g) - a.y};
        for (int i = 0; i < 4; ++i) {
            // The segment runs parallel to this side: it is either wholly beyond it or not limited
            // by it.
            if (p[i] == 0) {
                if (q[i] < 0) return false;
                continue;
            }
            double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
        *k0 = (int)std::floor(t0 * steps);
        *k1 = (int)std::ceil(t1 * steps);
        return true;
    }

    void WideLines(const std::vector<POINT>& pts, bool closed)
    {
        // Only the clip's rows are made, and only steps whose disc can reach the clip are taken;
        // a pen wider than the clip's perimeter is drawn at that width.
        RECT cb = clip.Box();
        int w =
            std::min(PenWidth(), (int)(2 * ((long)cb.right - cb.left + cb.bottom - cb.top) + 2));
        int ymin = pts[0].y, ymax = pts[0].y;
        for (auto& p : pts) {
            ymin = std::min<int>(ymin, p.y);
            ymax = std::max<int>(ymax, p.y);
        }
        SpanRows sr;
        // The mask covers the rows that both the line with its pen and the clip can reach; if
        // there are none, nothing is drawn.
        sr.y0 = std::max(ymin - w - 1, (int)cb.top);
        int yEnd = std::min(ymax + w + 2, (int)cb.bottom);
        if (yEnd <= sr.y0) return;
        sr.rows.resize((size_t)(yEnd - sr.y0));
        size_t n = pts.size(), segs = closed ? n : n - 1;
        for (size_t i = 0; i < segs; ++i) {
            // In a closed figure the last point is joined to the first again by the remainder.
            POINT a = pts[i], b = pts[(i + 1) % n];
            int dx = std::abs((int)(b.x - a.x)), dy = std::abs((int)(b.y - a.y)),
                steps = std::max(dx, dy);
            int k0 = 0, k1 = steps;
            if (!StepsNear(a, b, steps, cb, w + 1, &k0, &k1)) continue;
            for (int k = std::max(0, k0); k <= std::min(steps, k1); ++k) {
                // Without any steps both ends are the same point, and a single disc is drawn
                // there: a wide line of no length is a dot, unlike a thin one.
                int x = steps ? (int)std::lround(a.x + (double)(b.x - a.x) * k / steps) : (int)a.x;
                int y = steps ? (int)std::lround(a.y + (double)(b.y - a.y) * k / steps) : (int)a.y;
                Disc(sr.rows, sr.y0, x, y, w);
            }
        }
        // The discs overlap heavily, so they are gathered in one mask and painted in one go rather
        // than combined with the destination disc by disc.
        PenRegion(sr.ToRegion());
    }

    void Lines(const std::vector<POINT>& pts, bool closed)
    {
        // Fewer than two points make no line, which also keeps n - 1 and pts[0] valid further on.
        if (NullPen() || pts.size() < 2) return;
        if (Wide()) {
            WideLines(pts, closed);
            return;
        }
        std::vector<int> pat = Pattern();
        int period = 0;
        for (int v : pat) period += v;
        // One phase for the whole figure, handed to each segment in turn.
        int phase = 0;
        size_t n = pts.size(), segs = closed ? n : n - 1;
        for (size_t i = 0; i < segs; ++i) ThinLine(pts[i], pts[(i + 1) % n], phase, pat, period);
    }

    // ---- Closed figures ----
    void Frame(int l, int t, int r, int b, Region& fill, Region& ring) const
    {
        int w = PenWidth();
        bool inside = (rec.pen.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME;
        // The pen lies half on each side of the edge unless PS_INSIDEFRAME keeps it within the
        // box. For an edge from 10 to 20 and width 3, the frame runs from 9 to 21 with the fill
        // from 12 to 18; inside the frame it is 10 to 20 with 13 to 17.
        int g1 = inside ? 0 : w / 2, g2 = inside ? 0 : (w - 1) / 2;
        int ol = l - g1, ot = t - g1, orr = r + g2, ob = b + g2;
        fill = Region::FromRect(ol + w, ot + w, orr - w, ob - w);
        ring = Combine(Region::FromRect(ol, ot, orr, ob), fill, RGN_DIFF);
    }

    void DoRectangle()
    {
        int l = rec.args[0], t = rec.args[1], r = rec.args[2], b = rec.args[3];
        // Without a pen the figure is one pixel smaller on the right and at the bottom.
        if (NullPen()) {
            FillRegion(Region::FromRect(l, t, r - 1, b - 1), rec.brush, rec.rop2);
            return;
        }
        Region fill, ring;
        Frame(l, t, r, b, fill, ring);
        // Fill and frame share no pixel, so each gets the raster operation once.
        FillRegion(fill, rec.brush, rec.rop2);
        // A dashed border is drawn as a closed line, clockwise from the top left corner, so that
        // the pattern follows the edge.
        if (!Wide() && !Pattern().empty())
            Lines({POINT{l, t}, POINT{r - 1, t}, POINT{r - 1, b - 1}, POINT{l, b - 1}}, true);
        else
            PenRegion(ring);
    }

    void Shape(bool round)
    {
        int l = rec.args[0], t = rec.args[1], r = rec.args[2], b = rec.args[3];
        int ew = round ? rec.args[4] : 0, eh = round ? rec.args[5] : 0;
        // Builds the figure only for the rows between the clip's top and bottom, so a figure far
        // larger than the surface costs no more than its visible part.
        auto make = [&](int a, int c, int d, int e) {
            RECT cb = clip.Box();
            return round ? RoundRectSpans(a, c, d, e, ew, eh, cb.top, cb.bottom).ToRegion()
                         : EllipseSpans(a, c, d, e, cb.top, cb.bottom).ToRegion();
        };
        if (NullPen()) {
            FillRegion(make(l, t, r - 1, b - 1), rec.brush, rec.rop2);
            return;
        }
        int w = PenWidth();
        bool inside = (rec.pen.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME;
        int g1 = inside ? 0 : w / 2, g2 = inside ? 0 : (w - 1) / 2;
        // The outline is the difference of two complete figures, one grown by the pen's outer part
        // and one smaller by the full pen width on each side.
        Region outer = make(l - g1, t - g1, r + g2, b + g2);
        Region inner = make(l - g1 + w, t - g1 + w, r + g2 - w, b + g2 - w);
        FillRegion(inner, rec.brush, rec.rop2);
        Region ring = Combine(outer, inner, RGN_DIFF);
        // A dashed outline starts at angle 0, the rightmost point, and runs counter-clockwise.
        if (Styled())
            StyledRing(ring, (l + r - 1) / 2.0, (t + b - 1) / 2.0, (r - l) / 2.0, (b - t) / 2.0,
                       0.0);
        else
            PenRegion(ring);
    }

    // Pixels of g within the counter-clockwise sweep from angle s to e of the box's ellipse.
    struct Sweep {
        // Centre and radii of the ellipse, the starting angle s and the sweep in radians, from
        // just above 0 up to a full turn.
        double cx, cy, a, b, s, span;
        double Angle(double x, double y) const
        {
            return std::atan2(-(y - cy) / (b > 0 ? b : 1), (x - cx) / (a > 0 ? a : 1));
        }
        bool In(int x, int y) const
        {
            double d = Angle(x, y) - s;
            const double two = 2 * M_PI;
            // Brings the difference into one turn, so a sweep that passes angle 0 needs no special
            // case; the margin below lets the end angle itself count.
            d = std::fmod(d + 4 * two, two);
            return d <= span + 1e-9;
        }
    };
    Sweep MakeSweep(int l, int t, int r, int b) const
    {
        Sweep w;
        w.cx = (l + r - 1) / 2.0;
        w.cy = (t + b - 1) / 2.0;
        w.a = (r - l) / 2.0;
        w.b = (b - t) / 2.0;
        // The two points only give directions from the centre; they need not lie on the ellipse.
        w.s = w.Angle(rec.points[0].x, rec.points[0].y);
        double e = w.Angle(rec.points[1].x, rec.points[1].y);
        const double two = 2 * M_PI;
        w.span = std::fmod(e - w.s + 4 * two, two);
        // Equal directions mean the whole ellipse, not an empty arc.
        if (w.span < 1e-12) w.span = two;
        return w;
    }
    // Asks keep for each pixel of the region and collects those accepted, so its cost goes with
    // the region's area; callers cut their figures to the clip's rows first.
    static Region Filter(const Region& g, const std::function<bool(int, int)>& keep)
    {
        SpanRows sr;
        if (g.Empty()) return Region();
        RECT bx = g.Box();
        sr.y0 = bx.top;
        sr.rows.resize((size_t)(bx.bottom - bx.top));
        for (const RECT& q : g.rects)
            for (int y = q.top; y < q.bottom; ++y)
                for (int x = q.left; x < q.right; ++x)
                    if (keep(x, y)) sr.rows[(size_t)(y - bx.top)].emplace_back(x, x + 1);
        return sr.ToRegion();
    }
    POINT OnEllipse(const Sweep& w, double ang) const
    {
        // The outermost pixel's centre lies half a pixel inside the box. For a box from 0 to 10
        // the centre is 4.5 and the reach 4.5, so angle 0 gives column 9, the last one.
        return POINT{(int)std::lround(w.cx + (w.a - 0.5) * std::cos(ang)),
                     (int)std::lround(w.cy - (w.b - 0.5) * std::sin(ang))};
    }

    void DoArc(GdiOp op)
    {
        int l = rec.args[0], t = rec.args[1], r = rec.args[2], b = rec.args[3];
        if (r - l < 1 || b - t < 1) return;
        Sweep sw = MakeSweep(l, t, r, b);
        int w = PenWidth();
        int g1 = w / 2, g2 = (w - 1) / 2;
        RECT cb = clip.Box();
        Region outer = EllipseSpans(l - g1, t - g1, r + g2, b + g2, cb.top, cb.bottom).ToRegion();
        Region inner =
            EllipseSpans(l - g1 + w, t - g1 + w, r + g2 - w, b + g2 - w, cb.top, cb.bottom)
                .ToRegion();
        // The pixels where the sweep starts and ends, used below for the straight edges.
        POINT ps = OnEllipse(sw, sw.s), pe = OnEllipse(sw, sw.s + sw.span);
        POINT c{(int)std::lround(sw.cx), (int)std::lround(sw.cy)};
        // An open arc has no inside, so only the other two are filled.
        if (op == GdiOp::Pie || op == GdiOp::Chord) {
            // Without a pen the body is the box less its last row and column, as in Shape; with
            // one it is what the pen leaves free.
            Region body =
                NullPen() ? EllipseSpans(l, t, r - 1, b - 1, cb.top, cb.bottom).ToRegion() : inner;
            Region fill;
            if (op == GdiOp::Pie) {
                fill = Filter(body, [&](int x, int y) { return sw.In(x, y); });
            } else {
                // Which side of the chord a pixel is on follows from the sign of a cross product,
                // with y turned to grow upwards. From the right (1,0) to the top (0,1), the arc's
                // point (0.7,0.7) gives -0.4 and is kept. A full turn keeps everything, since its
                // chord has no direction.
                double ux = pe.x - ps.x, uy = -(pe.y - ps.y);
                fill = Filter(body, [&](int x, int y) {
                    double vx = x - ps.x, vy = -(y - ps.y);
                    double cr = ux * vy - uy * vx;
                    return sw.span >= 2 * M_PI - 1e-9 || cr <= 0;
                });
            }
            FillRegion(fill, rec.brush, rec.rop2);
        }
        if (NullPen()) return;
        Region ring = Combine(outer, inner, RGN_DIFF);
        // A whole ellipse needs no filtering, which also spares the work for each pixel.
        if (sw.span < 2 * M_PI - 1e-9)
            ring = Filter(ring, [&](int x, int y) { return sw.In(x, y); });
        if (Styled())
            StyledRing(ring, sw.cx, sw.cy, sw.a, sw.b, sw.s);
        else
            PenRegion(ring);
        // Nothing was cut out of a whole ellipse, so it gets neither radii nor a chord.
        if (sw.span >= 2 * M_PI - 1e-9) return;
        // One line through the centre, from the end of the arc back to its start, so dashes carry
        // on round the corner.
        if (op == GdiOp::Pie) Lines({pe, c, ps}, false);
        if (op == GdiOp::Chord) Lines({pe, ps}, false);
    }

    void DoPolygon()
    {
        std::vector<int> counts = rec.counts;
        // Without counts, all the points form one figure. Otherwise the counts must not add up to
        // more than the points there are, as the loop below steps through them unchecked.
        if (counts.empty()) counts = {(int)rec.points.size()};
        if (rec.brush.lbStyle != BS_NULL) {
            RECT cb = clip.Box();
            // All figures are filled in one call, so the fill mode can decide about overlaps and
            // holes between them.
            Region fill =
                PolygonSpans(rec.points, counts, rec.fillMode, cb.top, cb.bottom).ToRegion();
            FillRegion(fill, rec.brush, rec.rop2);
        }
        size_t at = 0;
        for (int n : counts) {
            // The outlines are drawn one by one, each closed on itself, after the fill so that
            // they lie on top.
            std::vector<POINT> fig(rec.points.begin() + (long)at,
                                   rec.points.begin() + (long)at + n);
            Lines(fig, true);
            at += (size_t)n;
        }
    }

    void DoBlit()
    {
        // args: dest x, y, w, h, src x, y, w, h
        int dx = rec.args[0], dy = rec.args[1], dw = rec.args[2], dh = rec.args[3];
        int sx = rec.args[4], sy = rec.args[5], sw = rec.args[6], sh = rec.args[7];
        DWORD rop = rec.rop;
        Dc* src = nullptr;
        // The source is looked up only if the operation depends on it, so pattern fills work
        // without one.
        if (RopUsesSource(rop)) {
            src = GetDc(rec.hSrc);
            if (!src || !src->surface) return;
        }
        if (dw == 0 || dh == 0) return;
        // A negative width reaches to the left: x 10 with width -4 covers 6 to 9.
        int x0 = std::min(dx, dx + dw), x1 = std::max(dx, dx + dw);
        int y0 = std::min(dy, dy + dh), y1 = std::max(dy, dy + dh);
        // Mirrored only if the signs differ; when both are negative, the two turns cancel out.
        bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
        int asw = std::abs(sw), ash = std::abs(sh), adw = x1 - x0, adh = y1 - y0;
        int sxl = std::min(sx, sx + sw), syt = std::min(sy, sy + sh);
        // Read the source first: it may be the destination.
        std::vector<uint32_t> buf;
        // Marks the destination pixels that have a source pixel behind them. Colour 0 cannot stand
        // for "none", because black is a colour too.
        std::vector<uint8_t> valid;
        if (src) {
            buf.assign((size_t)adw * adh, 0);
            valid.assign((size_t)adw * adh, 0);
            const Surface& ss = *src->surface;
            uint32_t srcBk = PixelOf(src->st.bkColor & 0xFFFFFF);
            // Going to mono, source pixels in the source's background colour turn white and all
            // others black. Coming from mono, set pixels take the destination's background colour
            // and clear ones its text colour.
            bool toMono = s.mono && !ss.mono, fromMono = ss.mono && !s.mono;
            uint32_t fg = PixelOf(rec.textColor & 0xFFFFFF), bg = PixelOf(rec.bkColor & 0xFFFFFF);
            // No averaging when converting to or from mono: a mixed colour would no longer equal
            // the background exactly.
            bool average = rec.stretchMode == HALFTONE && !toMono && !fromMono;
            for (int j = 0; j < adh; ++j)
                for (int i = 0; i < adw; ++i) {
                    StretchCells cells =
                        CellsOf(i, j, asw, ash, adw, adh, mirrorX, mirrorY, average);
                    uint32_t c;
                    auto at = [&](int u, int v, uint32_t* p) {
                        int px = sxl + u + src->origin.x, py = syt + v + src->origin.y;
                        if (!ss.Inside(px, py)) return false;
                        *p = ss.Get(px, py) & 0xFFFFFF;
                        return true;
                    };
                    // Nothing of the source lies here, so the destination pixel will be left as it
                    // is.
                    if (!MeanOf(cells, at, &c)) continue;
                    if (toMono) c = c == srcBk ? 0xFFFFFF : 0;
                    if (fromMono) c = c ? bg : fg;
                    buf[(size_t)j * adw + i] = c;
                    valid[(size_t)j * adw + i] = 1;
                }
        }
        bool usesPat = RopUsesPattern(rop);
        RECT cb = clip.Box(); // only the clip's part of a large destination is visited
        for (int y = std::max(y0, (int)cb.top); y < std::min(y1, (int)cb.bottom); ++y)
            for (int x = std::max(x0, (int)cb.left); x < std::min(x1, (int)cb.right); ++x) {
                if (!In(x, y)) continue;
                // The buffer covers the whole destination, so the index counts from its corner and
                // not from the clip's.
                size_t k = (size_t)(y - y0) * adw + (x - x0);
                if (src && !valid[k]) continue;
                uint32_t P = 0;
                // Where a hatch leaves gaps, the operation still runs, with a pattern of 0.
                if (usesPat && !BrushAt(rec.brush, x, y, P)) P = 0;
                uint32_t d = Get(x, y);
                Put(x, y,
                    Rop3(rop, P, src ? buf[k] : 0, d & 0xFFFFFF) | (rop == SRCCOPY && src ? 0 : 0));
            }
    }

    void DoAlphaBlend()
    {
        int dx = rec.args[0], dy = rec.args[1], dw = rec.args[2], dh = rec.args[3];
        int sx = rec.args[4], sy = rec.args[5], sw = rec.args[6], sh = rec.args[7];
        Dc* src = GetDc(rec.hSrc);
        // Unlike DoBlit this takes no negative sizes, so nothing is mirrored.
        if (!src || !src->surface || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
        const Surface& ss = *src->surface;
        unsigned sca = rec.blend.SourceConstantAlpha;
        bool perPixel = (rec.blend.AlphaFormat & AC_SRC_ALPHA) != 0;
        // The source is copied completely before the first pixel is written, because both may be
        // the same surface.
        std::vector<uint32_t> buf((size_t)dw * dh);
        std::vector<uint8_t> valid((size_t)dw * dh, 0);
        for (int j = 0; j < dh; ++j)
            for (int i = 0; i < dw; ++i) {
                // Stretching picks the nearest source cell; the top byte is kept, as it may hold
                // the alpha.
                int u = sw == dw ? i : (int)((i + 0.5) * sw / dw),
                    v = sh == dh ? j : (int)((j + 0.5) * sh / dh);
                int px = sx + u + src->origin.x, py = sy + v + src->origin.y;
                if (!ss.Inside(px, py)) continue;
                buf[(size_t)j * dw + i] = ss.Get(px, py);
                valid[(size_t)j * dw + i] = 1;
            }
        for (int j = 0; j < dh; ++j)
            for (int i = 0; i < dw; ++i) {
                int x = dx + i, y = dy + j;
                size_t k = (size_t)j * dw + i;
                if (!valid[k] || !In(x, y)) continue;
                uint32_t sp = buf[k], dp = Get(x, y), out = 0;
                // The constant alpha weakens the pixel's own: 128 with a constant of 128 gives 64.
                unsigned sa = perPixel ? ((sp >> 24) & 0xFF) * sca / 255 : sca;
                for (int c = 0; c < 24; c += 8) {
                    unsigned sc = (sp >> c) & 0xFF, dc0 = (dp >> c) & 0xFF;
                    // With alpha in the pixels the colours count as already multiplied by it, so
                    // they are scaled by the constant only: 128 at alpha 128 over 100 gives 128 +
                    // 50 = 178. With the constant alone both sides are weighted: 200 over 100 at
                    // 128 gives 150.
                    unsigned v = perPixel ? (sc * sca + 127) / 255 + (dc0 * (255 - sa) + 127) / 255
                                          : (sc * sa + dc0 * (255 - sa) + 127) / 255;
                    // A source colour larger than its alpha could pass 255 and spill into the next
                    // channel.
                    out |= (std::min(255u, v)) << c;
                }
                unsigned da = (dp >> 24) & 0xFF;
                // Only per-pixel alpha builds up the destination's alpha; a constant blend leaves
                // it alone.
                unsigned oa = perPixel ? std::min(255u, sa + (da * (255 - sa) + 127) / 255) : da;
                Put(x, y, out | (oa << 24));
            }
    }

    void DoGradient()
    {
        const auto& V = rec.vertices;
        auto col = [&](const TRIVERTEX& t) {
            // The vertex colours have 16 bits with the 8-bit value in the upper half, so 0xFF00
            // becomes 255.
            return std::array<double, 4>{t.Red / 256.0, t.Green / 256.0, t.Blue / 256.0,
                                         t.Alpha / 256.0};
        };
        auto pack = [](double r, double g, double b, double a) {
            auto c8 = [](double v) { return (uint32_t)std::clamp((int)std::floor(v), 0, 255); };
            return (c8(a) << 24) | (c8(r) << 16) | (c8(g) << 8) | c8(b);
        };
        if (rec.options == GRADIENT_FILL_TRIANGLE) {
            // Takes three indexes at a time. A rest of one or two is ignored, and a triangle with
            // an index beyond the vertices is passed over.
            for (size_t m = 0; m + 2 < rec.mesh.size(); m += 3) {
                if (rec.mesh[m] >= V.size() || rec.mesh[m + 1] >= V.size() ||
                    rec.mesh[m + 2] >= V.size())
                    continue;
                const TRIVERTEX &A = V[rec.mesh[m]], &B = V[rec.mesh[m + 1]],
                                &C = V[rec.mesh[m + 2]];
                // Twice the signed area. It is 0 when the corners are in line, and then there is
                // nothing to divide by.
                double det = (double)(B.y - C.y) * (A.x - C.x) + (double)(C.x - B.x) * (A.y - C.y);
                if (det == 0) continue;
                auto ca = col(A), cb = col(B), cc = col(C);
                SpanRows sr = PolygonSpans({POINT{A.x, A.y}, POINT{B.x, B.y}, POINT{C.x, C.y}}, {3},
                                           ALTERNATE);
                // Each vertex's own pixel belongs to the triangle, so that corners show their colours.
                for (const TRIVERTEX* t : {&A, &B, &C}) {
                    int row = t->y - sr.y0;
                    if (row >= 0 && row < (int)sr.rows.size())
                        sr.rows[(size_t)row].emplace_back(t->x, t->x + 1);
                    else if (row == (int)sr.rows.size()) {
                        // A vertex just below the last row gets a row added for it; the spans end
                        // above that row.
                        sr.rows.push_back({{t->x, t->x + 1}});
                    }
                }
                Region g = Combine(sr.ToRegion(), clip, RGN_AND);
                for (const RECT& q : g.rects)
                    for (int y = q.top; y < q.bottom; ++y)
                        for (int x = q.left; x < q.right; ++x) {
                            // Weights of the three corners: each is 1 at its own corner and 0 on
                            // the opposite side, and together they make 1.
                            double wa = ((double)(B.y - C.y) * (x - C.x) +
                                         (double)(C.x - B.x) * (y - C.y)) /
                                        det;
                            double wb = ((double)(C.y - A.y) * (x - C.x) +
                                         (double)(A.x - C.x) * (y - C.y)) /
                                        det;
                            double wc = 1 - wa - wb;
                            double c4[4];
                            // The small addition keeps a value such as 254.9999999 from being cut
                            // down to 254.
                            for (int k = 0; k < 4; ++k)
                                c4[k] = wa * ca[(size_t)k] + wb * cb[(size_t)k] +
                                        wc * cc[(size_t)k] + 1e-6;
                            Put(x, y, pack(c4[0], c4[1], c4[2], c4[3]));
                        }
            }
            return;
        }
        bool vertical = rec.options == GRADIENT_FILL_RECT_V;
        // Here two indexes name opposite corners of a rectangle, given in either order.
        for (size_t m = 0; m + 1 < rec.mesh.size(); m += 2) {
            if (rec.mesh[m] >= V.size() || rec.mesh[m + 1] >= V.size()) continue;
            const TRIVERTEX &A = V[rec.mesh[m]], &B = V[rec.mesh[m + 1]];
            int l = std::min(A.x, B.x), r = std::max(A.x, B.x), t = std::min(A.y, B.y),
                b = std::max(A.y, B.y);
            // The colours run from the upper or left vertex to the other, whichever was given
            // first. The line below compares addresses to find the one not chosen.
            const TRIVERTEX& first = vertical ? (A.y <= B.y ? A : B) : (A.x <= B.x ? A : B);
            const TRIVERTEX& last = &first == &A ? B : A;
            auto c0 = col(first), c1 = col(last);
            Region g = Combine(Region::FromRect(l, t, r, b), clip, RGN_AND);
            // Counted over the whole rectangle and not its visible part, so clipping does not
            // shift the colours.
            int n = vertical ? b - t : r - l;
            for (const RECT& q : g.rects)
                for (int y = q.top; y < q.bottom; ++y)
                    for (int x = q.left; x < q.right; ++x) {
                        int k = vertical ? y - t : x - l;
                        // Divided by n - 1 so that the last pixel gets the full end colour: 5
                        // pixels take 0, 0.25, 0.5, 0.75 and 1. A single pixel takes the first
                        // colour.
                        double f = n > 1 ? (double)k / (n - 1) : 0.0;
                        double c4[4];
                        for (int i = 0; i < 4; ++i)
                            c4[i] = c0[(size_t)i] + (c1[(size_t)i] - c0[(size_t)i]) * f + 1e-6;
                        Put(x, y, pack(c4[0], c4[1], c4[2], c4[3]));
                    }
        }
    }

    void DoDib()
    {
        // args: dest x, y, w, h, src x, y, w, h; vertices unused; bits in text (32-bit rows,
        // top-down, width src w).
        int dx = rec.args[0], dy = rec.args[1], dw = rec.args[2], dh = rec.args[3];
        int sw = rec.args[6], sh = rec.args[7];
        if (dw == 0 || dh == 0 || sw <= 0 || sh <= 0) return;
        const uint32_t* px = reinterpret_cast<const uint32_t*>(rec.text.data());
        // Refuses bits shorter than the stated size before any is read.
        if (rec.text.size() < (size_t)sw * sh * 4) return;
        int x0 = std::min(dx, dx + dw), x1 = std::max(dx, dx + dw), y0 = std::min(dy, dy + dh),
            y1 = std::max(dy, dy + dh);
        bool average = rec.stretchMode == HALFTONE;
        auto at = [&](int u, int v, uint32_t* p) {
            // Copied bytewise, so the string's data need not be aligned for 32-bit values.
            std::memcpy(p, px + (size_t)v * sw + u, 4);
            *p &= 0xFFFFFF;
            return true;
        };
        RECT cb = clip.Box(); // only the clip's part of a large destination is visited
        for (int y = std::max(y0, (int)cb.top); y < std::min(y1, (int)cb.bottom); ++y)
            for (int x = std::max(x0, (int)cb.left); x < std::min(x1, (int)cb.right); ++x) {
                if (!In(x, y)) continue;
                StretchCells cells =
                    CellsOf(x - x0, y - y0, sw, sh, x1 - x0, y1 - y0, dw < 0, dh < 0, average);
                uint32_t sp = 0;
                // The result is not tested: the cells lie within the source, so at finds each of
                // them.
                MeanOf(cells, at, &sp);
                // There is no brush here, so the pattern operand is 0.
                Put(x, y, Rop3(rec.rop, 0, sp, Get(x, y) & 0xFFFFFF));
            }
    }
};

} // namespace

// Draws a record on the context's surface. Nothing happens without a surface or when the clip
// leaves nothing; the first test must come before the painter, which binds to the surface.
void RasterExecute(Dc& dc, const GdiRecord& rec)
{
    if (!dc.surface) return;
    Painter p(dc, rec);
    if (p.clip.Empty()) return;
    switch (rec.op) {
    case GdiOp::SetPixel:
        // Put does not clip, hence the test; the pixel is set directly, without the pen's raster
        // operation.
        if (p.In(rec.args[0], rec.args[1]))
            p.Put(rec.args[0], rec.args[1], PixelOf(rec.color & 0xFFFFFF));
        break;
    case GdiOp::Line: p.Lines(rec.points, false); break;
    case GdiOp::Polyline: {
        size_t at = 0;
        std::vector<int> counts =
            rec.counts.empty() ? std::vector<int>{(int)rec.points.size()} : rec.counts;
        // Each line is drawn by itself, so its dashes start anew and it is not joined to the next.
        for (int n : counts) {
            p.Lines(std::vector<POINT>(rec.points.begin() + (long)at,
                                       rec.points.begin() + (long)at + n),
                    false);
            at += (size_t)n;
        }
        break;
    }
    case GdiOp::Polygon: p.DoPolygon(); break;
    case GdiOp::Rectangle: p.DoRectangle(); break;
    case GdiOp::Ellipse: p.Shape(false); break;
    case GdiOp::RoundRect: p.Shape(true); break;
    case GdiOp::Arc:
    case GdiOp::Chord:
    case GdiOp::Pie: p.DoArc(rec.op); break;
    case GdiOp::FillRect:
        // R2_COPYPEN rather than the record's operation: the brush replaces what was there.
        p.FillRegion(Region::FromRect(rec.args[0], rec.args[1], rec.args[2], rec.args[3]),
                     rec.brush, R2_COPYPEN);
        break;
    case GdiOp::FrameRect: {
        int l = rec.args[0], t = rec.args[1], r = rec.args[2], b = rec.args[3];
        // An empty or reversed rectangle has no frame.
        if (r <= l || b <= t) break;
        Region ring = Combine(Region::FromRect(l, t, r, b),
                              Region::FromRect(l + 1, t + 1, r - 1, b - 1), RGN_DIFF);
        p.FillRegion(ring, rec.brush, R2_COPYPEN);
        break;
    }
    case GdiOp::InvertRect: {
        // R2_NOT looks only at the destination, so the colour is of no account; the brush just has
        // to be one that paints.
        LOGBRUSH lb{BS_SOLID, 0, 0};
        p.FillRegion(Region::FromRect(rec.args[0], rec.args[1], rec.args[2], rec.args[3]), lb,
                     R2_NOT);
        break;
    }
    case GdiOp::PatBlt: {
        // This record holds edges, while DoBlit wants sizes: 10, 10, 30, 20 becomes x 10, y 10,
        // width 20, height 10. A second painter is needed because a painter refers to its record.
        GdiRecord r2 = rec;
        r2.args = {rec.args[0],
                   rec.args[1],
                   rec.args[2] - rec.args[0],
                   rec.args[3] - rec.args[1],
                   0,
                   0,
                   0,
                   0};
        Painter q(dc, r2);
        q.DoBlit();
        break;
    }
    case GdiOp::FillRgn: {
        Region g;
        g.rects = rec.rects;
        p.FillRegion(g, rec.brush, rec.rop2);
        break;
    }
    case GdiOp::InvertRgn: {
        Region g;
        g.rects = rec.rects;
        LOGBRUSH lb{BS_SOLID, 0, 0};
        p.FillRegion(g, lb, R2_NOT);
        break;
    }
    case GdiOp::FrameRgn: {
        Region g;
        g.rects = rec.rects;
        int w = std::max(1, rec.args[0]), h = std::max(1, rec.args[1]);
        // The frame: pixels of the region within w columns or h rows of its outside.
        Region inner = g;
        Region shifted;
        // All shifts from 1 to w are taken, not just the last, so gaps narrower than the frame
        // count as outside too. Columns 0 to 9 with w = 2 leave 2 to 7 inside, so 0, 1, 8 and 9
        // are the frame.
        for (int k = 1; k <= w; ++k)
            for (int dx : {-k, k}) {
                shifted = g;
                shifted.Offset(dx, 0);
                inner = Combine(inner, shifted, RGN_AND);
            }
        for (int k = 1; k <= h; ++k)
            for (int dy : {-k, k}) {
                shifted = g;
                shifted.Offset(0, dy);
                inner = Combine(inner, shifted, RGN_AND);
            }
        // Taking the inside away from the region leaves the frame, which is painted once with the
        // record's operation.
        p.FillRegion(Combine(g, inner, RGN_DIFF), rec.brush, rec.rop2);
        break;
    }
    case GdiOp::BitBlt:
    // Both use the same code: with equal sizes CellsOf gives cell i for pixel i, and nothing is
    // scaled.
    case GdiOp::StretchBlt: p.DoBlit(); break;
    case GdiOp::AlphaBlend: p.DoAlphaBlend(); break;
    case GdiOp::GradientFill: p.DoGradient(); break;
    case GdiOp::SetDIBits: p.DoDib(); break;
    case GdiOp::Text: RasterText(dc, rec); break;
    }
}

} // namespace v3d_internal
