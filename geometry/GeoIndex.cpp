#include "geometry/GeoIndex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

CGeoEdge2D geo_left_ray(const CGeoVertex& p)
{
    return CGeoEdge2D(p, CGeoVertex(-DBL_MAX, p.y, p.z));
}

int geo_side_vote(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& p,
                  const CGeoEdge2D& ray)
{
    const CGeoEdge2D e(a, b);
    if (e.IsVertexOn_InCludeNode(p)) return -1;
    if (e.IsHorizontal()) return 0;
    if (ray.IsVertexOn_InCludeNode(e.m_Start)) return e.m_Start.y > e.m_End.y ? 1 : 0;
    if (ray.IsVertexOn_InCludeNode(e.m_End)) return e.m_End.y > e.m_Start.y ? 1 : 0;
    return e.IsIntersect(ray) ? 1 : 0;
}

// The kernel's tests of a side (a, b) against a point p reduce to plain signs when p lies well
// off the side's line: |(p - a) x (b - a)| above kClearCross, a hundred times the tolerance.
static constexpr double kClearCross = 100 * GEO_TOLERANCE;

static double side_cross(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& p)
{
    return (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
}

static bool near_point(const CGeoVertex& a, const CGeoVertex& p)
{
    return std::fabs(p.x - a.x) <= GEO_TOLERANCE && std::fabs(p.y - a.y) <= GEO_TOLERANCE &&
           std::fabs(p.z) <= GEO_TOLERANCE;
}

// geo_side_vote without the kernel's tests where their answers are plain: p level with the
// inside of the side, well clear of its ends' heights and of its line. Then p is not on the
// side, no end is on the ray, and the ray crosses the side exactly when p lies on the side's
// right looking from a to b while b is above a, or on its left while b is below a.
static int quick_side_vote(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& p,
                           const CGeoEdge2D& ray)
{
    const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
    if (p.y > lo + GEO_INDEX_MARGIN && p.y < hi - GEO_INDEX_MARGIN && p.z == 0.0) {
        const double c = side_cross(a, b, p);
        if (std::fabs(c) > kClearCross) return (c < 0) != (b.y > a.y) ? 1 : 0;
    }
    return geo_side_vote(a, b, p, ray);
}

// IsVertexOn_InCludeNode of the side (a, b), answered at once for a point clear of its line.
static int on_side(const CGeoEdge2D& e, const CGeoVertex& p)
{
    if (!near_point(e.m_Start, p) && !near_point(e.m_End, p) &&
        std::fabs(side_cross(e.m_Start, e.m_End, p)) > kClearCross)
        return 0;
    return e.IsVertexOn_InCludeNode(p);
}

int geo_point_in_ring(int n, const CGeoVertex* const* v, const CGeoVertex& p)
{
    if (n < 3) return 0;
    const CGeoEdge2D ray = geo_left_ray(p);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const int vote = geo_side_vote(*v[i], *v[(i + 1) % n], p, ray);
        if (vote < 0) return 1;
        count += vote;
    }
    return count % 2;
}

int geo_point_in_triangle(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& c,
                          const CGeoVertex& p)
{
    const CGeoVertex* v[3] = {&a, &b, &c};
    return geo_point_in_ring(3, v, p);
}

double geo_ring_area(int n, const CGeoVertex* const* v)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const CGeoVertex& a = *v[i];
        const CGeoVertex& b = *v[(i + 1) % n];
        sum += a.x * b.y - a.y * b.x;
    }
    return 0.5 * sum;
}

// ---- GeoPointSet ---------------------------------------------------------------------------

GeoPointSet::GeoPointSet(double cell) : m_cell(std::max(cell, 4 * GEO_TOLERANCE)) {}

int64_t GeoPointSet::Cell(double v) const
{
    double c = std::floor(v / m_cell);
    if (!(c > -1e15)) c = -1e15;
    if (c > 1e15) c = 1e15;
    return static_cast<int64_t>(c);
}

uint64_t GeoPointSet::Key(int64_t i, int64_t j) const
{
    return static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(j);
}

int GeoPointSet::FindOrAdd(const CGeoVertex& p)
{
    const int64_t ci = Cell(p.x), cj = Cell(p.y);
    for (int64_t i = ci - 1; i <= ci + 1; ++i)
        for (int64_t j = cj - 1; j <= cj + 1; ++j) {
            auto it = m_cells.find(Key(i, j));
            if (it == m_cells.end()) continue;
            for (int k : it->second)
                if (m_points[k] == p) return 1;
        }
    m_cells[Key(ci, cj)].push_back(static_cast<int>(m_points.size()));
    m_points.push_back(p);
    return 0;
}

// ---- GeoRingIndex --------------------------------------------------------------------------

static int clamp_cell(double v, int n)
{
    if (!(v > 0)) return 0;
    if (v >= n - 1) return n - 1;
    return static_cast<int>(v);
}

void GeoRingIndex::Build(const std::vector<CGeoVertex>& ring)
{
    m_ring = ring;
    m_slab.clear();
    m_grid.clear();
    const int n = static_cast<int>(m_ring.size());
    if (n < 3) return;
    m_xmin = m_xmax = m_ring[0].x;
    m_ymin = m_ymax = m_ring[0].y;
    for (const CGeoVertex& v : m_ring) {
        m_xmin = std::min(m_xmin, v.x);
        m_xmax = std::max(m_xmax, v.x);
        m_ymin = std::min(m_ymin, v.y);
        m_ymax = std::max(m_ymax, v.y);
    }
    m_xmin -= GEO_INDEX_MARGIN;
    m_ymin -= GEO_INDEX_MARGIN;
    m_xmax += GEO_INDEX_MARGIN;
    m_ymax += GEO_INDEX_MARGIN;
    const double w = m_xmax - m_xmin, h = m_ymax - m_ymin;

    m_slabs = std::max(1, std::min(n, 1 << 16));
    m_slabH = h / m_slabs;
    m_slab.assign(m_slabs, {});
    const int cells = std::max(1, std::min(n, 1 << 18));
    const double aspect = w / h;
    m_gx = std::max(1, std::min(cells, static_cast<int>(std::sqrt(cells * aspect))));
    m_gy = std::max(1, std::min(cells, cells / m_gx));
    m_cw = w / m_gx;
    m_ch = h / m_gy;
    m_grid.assign(static_cast<size_t>(m_gx) * m_gy, {});

    for (int i = 0; i < n; ++i) {
        const CGeoEdge2D e(m_ring[i], m_ring[(i + 1) % n]);
        const double y0 = e.GetMinY() - GEO_INDEX_MARGIN, y1 = e.GetMaxY() + GEO_INDEX_MARGIN;
        const double x0 = e.GetMinX() - GEO_INDEX_MARGIN, x1 = e.GetMaxX() + GEO_INDEX_MARGIN;
        if (!e.IsHorizontal()) {
            const int s0 = clamp_cell((y0 - m_ymin) / m_slabH, m_slabs);
            const int s1 = clamp_cell((y1 - m_ymin) / m_slabH, m_slabs);
            for (int s = s0; s <= s1; ++s) m_slab[s].push_back(i);
        }
        const int i0 = clamp_cell((x0 - m_xmin) / m_cw, m_gx),
                  i1 = clamp_cell((x1 - m_xmin) / m_cw, m_gx);
        const int j0 = clamp_cell((y0 - m_ymin) / m_ch, m_gy),
                  j1 = clamp_cell((y1 - m_ymin) / m_ch, m_gy);
        for (int j = j0; j <= j1; ++j)
            for (int k = i0; k <= i1; ++k) m_grid[static_cast<size_t>(j) * m_gx + k].push_back(i);
    }
}

void GeoRingIndex::SidesNear(double x, double y, std::vector<int>& out) const
{
    out.clear();
    const int n = Size();
    if (n < 3 || x < m_xmin || x > m_xmax || y < m_ymin || y > m_ymax) return;
    const int i = clamp_cell((x - m_xmin) / m_cw, m_gx), j = clamp_cell((y - m_ymin) / m_ch, m_gy);
    for (int s : m_grid[static_cast<size_t>(j) * m_gx + i]) {
        const CGeoEdge2D e(m_ring[s], m_ring[(s + 1) % n]);
        if (x >= e.GetMinX() - GEO_INDEX_MARGIN && x <= e.GetMaxX() + GEO_INDEX_MARGIN &&
            y >= e.GetMinY() - GEO_INDEX_MARGIN && y <= e.GetMaxY() + GEO_INDEX_MARGIN)
            out.push_back(s);
    }
}

int GeoRingIndex::IsPointIn(const CGeoVertex& p) const
{
    const int n = Size();
    if (n < 3) return 0;
    // Outside the grown box no side holds p and every ray crossing pairs up: the plain
    // test answers 0 there.
    if (!(p.x >= m_xmin && p.x <= m_xmax && p.y >= m_ymin && p.y <= m_ymax)) {
        if (p.y < m_ymin || p.y > m_ymax || p.x < m_xmin || !(p.x == p.x)) return 0;
        // Right of the ring: fall through to the slab count.
    }
    const int ci = clamp_cell((p.x - m_xmin) / m_cw, m_gx),
              cj = clamp_cell((p.y - m_ymin) / m_ch, m_gy);
    if (p.x <= m_xmax) {
        for (int s : m_grid[static_cast<size_t>(cj) * m_gx + ci]) {
            const CGeoEdge2D e(m_ring[s], m_ring[(s + 1) % n]);
            if (on_side(e, p)) return 1;
        }
    }
    const CGeoEdge2D ray = geo_left_ray(p);
    const int slab = clamp_cell((p.y - m_ymin) / m_slabH, m_slabs);
    int count = 0;
    for (int s : m_slab[slab]) {
        const CGeoVertex& a = m_ring[s];
        const CGeoVertex& b = m_ring[(s + 1) % n];
        if (std::min(a.x, b.x) - GEO_INDEX_MARGIN > p.x) continue;
        if (std::min(a.y, b.y) - GEO_INDEX_MARGIN > p.y ||
            std::max(a.y, b.y) + GEO_INDEX_MARGIN < p.y)
            continue;
        const int vote = quick_side_vote(a, b, p, ray);
        if (vote < 0) return 1;
        count += vote;
    }
    return count % 2;
}

// ---- GeoDelaunayEngine ---------------------------------------------------------------------

GeoDelaunayEngine::GeoDelaunayEngine(const std::vector<double>& x, const std::vector<double>& y,
                                     int real)
    : m_x(x), m_y(y)
{
    double x0 = x[0], x1 = x[0], y0 = y[0], y1 = y[0], big = 1.0;
    for (int i = 0; i < real; ++i) {
        x0 = std::min(x0, x[i]);
        x1 = std::max(x1, x[i]);
        y0 = std::min(y0, y[i]);
        y1 = std::max(y1, y[i]);
    }
    for (int i = 0; i < real; ++i) big = std::max({big, std::fabs(x[i]), std::fabs(y[i])});
    m_big = big; // the largest coordinate a query point can have
    for (size_t i = 0; i < x.size(); ++i) big = std::max({big, std::fabs(x[i]), std::fabs(y[i])});
    m_slack = 1e-9 * big * big;
    x0 -= GEO_INDEX_MARGIN;
    y0 -= GEO_INDEX_MARGIN;
    x1 += GEO_INDEX_MARGIN;
    y1 += GEO_INDEX_MARGIN;
    const double w = x1 - x0, h = y1 - y0;
    const double cells = std::max(1, std::min(2 * real, 1 << 20));
    m_gx = std::max(1, std::min(1 << 12, static_cast<int>(std::sqrt(cells * w / h))));
    m_gy = std::max(1, std::min(1 << 12, static_cast<int>(cells / m_gx)));
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
    m_cw = w / m_gx;
    m_ch = h / m_gy;
    // Level l has cells of 2^l by 2^l base cells; the last level is one cell.
    m_levels.clear();
    for (int l = 0;; ++l) {
        Level lv;
        lv.nx = ((m_gx - 1) >> l) + 1;
        lv.ny = ((m_gy - 1) >> l) + 1;
        lv.cells.assign(static_cast<size_t>(lv.nx) * lv.ny, {});
        m_levels.push_back(std::move(lv));
        if (m_levels.back().nx == 1 && m_levels.back().ny == 1) break;
    }
}

int GeoDelaunayEngine::Col(double x) const
{
    const double v = (x - m_x0) / m_cw;
    if (!(v > 0)) return 0;
    return v >= m_gx - 1 ? m_gx - 1 : static_cast<int>(v);
}

int GeoDelaunayEngine::Row(double y) const
{
    const double v = (y - m_y0) / m_ch;
    if (!(v > 0)) return 0;
    return v >= m_gy - 1 ? m_gy - 1 : static_cast<int>(v);
}

int GeoDelaunayEngine::Add(int a, int b, int c)
{
    Tri t{a, b, c, true, false, 0, 0, 0};
    const double x1 = m_x[a], y1 = m_y[a], x2 = m_x[b], y2 = m_y[b], x3 = m_x[c], y3 = m_y[c];
    // The same cross product as the kernel's circle test.
    const CGeoVector u(CGeoVertex(x3 - x1, y3 - y1, 0.0)), v(CGeoVertex(x2 - x1, y2 - y1, 0.0));
    const double s = (u ^ v).z;
    if (!(std::fabs(s) > GEO_TOLERANCE)) {
        t.never = true;
    } else {
        const double bx = x2 - x1, by = y2 - y1, cx = x3 - x1, cy = y3 - y1;
        const double d = 2.0 * (bx * cy - by * cx);
        const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        const double ox = (cy * b2 - by * c2) / d, oy = (bx * c2 - cx * b2) / d;
        t.cx = x1 + ox;
        t.cy = y1 + oy;
        const double r2 = ox * ox + oy * oy;
        // |det| = |s| * | |p - o|^2 - r^2 |: the test can accept a point up to this reach.
        const double m = std::max({m_big, std::fabs(x1), std::fabs(y1), std::fabs(x2),
                                   std::fabs(y2), std::fabs(x3), std::fabs(y3)});
        t.reach2 = (r2 + (GEO_TOLERANCE + DetError(m)) / std::fabs(s)) * (1 + 1e-9) + m_slack;
        if (!std::isfinite(t.reach2) || !std::isfinite(t.cx) || !std::isfinite(t.cy)) {
            t.cx = t.cy = 0;
            t.reach2 = INFINITY;
        }
    }
    m_tris.push_back(t);
    ++m_live;
    const int id = static_cast<int>(m_tris.size()) - 1;
    if (!t.never) Place(id);
    return id;
}

void GeoDelaunayEngine::Place(int id)
{
    const Tri& t = m_tris[id];
    Level& top = m_levels.back();
    if (std::isinf(t.reach2)) {
        top.cells[0].push_back(id);
        return;
    }
    // The box of the disk's part inside the grid.
    const double r = std::sqrt(t.reach2);
    double bx0 = std::max(m_x0, t.cx - r), bx1 = std::min(m_x1, t.cx + r);
    double by0 = std::max(m_y0, t.cy - r), by1 = std::min(m_y1, t.cy + r);
    if (bx0 > bx1 || by0 > by1) return;
    const double ny = t.cy < m_y0 ? m_y0 : (t.cy > m_y1 ? m_y1 : t.cy);
    const double nx = t.cx < m_x0 ? m_x0 : (t.cx > m_x1 ? m_x1 : t.cx);
    const double hx = t.reach2 - (t.cy - ny) * (t.cy - ny),
                 hy = t.reach2 - (t.cx - nx) * (t.cx - nx);
    if (hx < 0 || hy < 0) return;
    bx0 = std::max(bx0, t.cx - std::sqrt(hx));
    bx1 = std::min(bx1, t.cx + std::sqrt(hx));
    by0 = std::max(by0, t.cy - std::sqrt(hy));
    by1 = std::min(by1, t.cy + std::sqrt(hy));
    const int i0 = Col(bx0), i1 = Col(bx1), j0 = Row(by0), j1 = Row(by1);
    // The finest level at which the box spans at most two cells each way.
    size_t l = 0;
    while (l + 1 < m_levels.size() && (((i1 >> l) - (i0 >> l)) > 1 || ((j1 >> l) - (j0 >> l)) > 1))
        ++l;
    Level& lv = m_levels[l];
    for (int j = j0 >> l; j <= (j1 >> l); ++j)
        for (int i = i0 >> l; i <= (i1 >> l); ++i)
            lv.cells[static_cast<size_t>(j) * lv.nx + i].push_back(id);
}

void GeoDelaunayEngine::Kill(int t)
{
    if (m_tris[t].alive) {
        m_tris[t].alive = false;
        --m_live;
    }
}

bool GeoDelaunayEngine::Accepts(int i, const Tri& t) const
{
    if (t.never) return false;
    const double px = m_x[i], py = m_y[i];
    const double ddx = px - t.cx, ddy = py - t.cy;
    if (ddx * ddx + ddy * ddy > t.reach2) return false;
    const double x1 = m_x[t.a], y1 = m_y[t.a], x2 = m_x[t.b], y2 = m_y[t.b];
    const double x3 = m_x[t.c], y3 = m_y[t.c];
    // The determinant of rows (1, x, y, x^2 + y^2) equals minus the classic in-circle form,
    // formed here about the point itself, where it rounds far less.
    const double adx = x1 - px, ady = y1 - py, bdx = x2 - px, bdy = y2 - py;
    const double cdx = x3 - px, cdy = y3 - py;
    const double ad = adx * adx + ady * ady, bd = bdx * bdx + bdy * bdy, cd = cdx * cdx + cdy * cdy;
    const double incircle =
        ad * (bdx * cdy - cdx * bdy) + bd * (cdx * ady - adx * cdy) + cd * (adx * bdy - bdx * ady);
    const double det = -incircle;
    const double mag = std::fabs(ad * (bdx * cdy - cdx * bdy)) +
                       std::fabs(bd * (cdx * ady - adx * cdy)) +
                       std::fabs(cd * (adx * bdy - bdx * ady));
    const double m = std::max({1.0, std::fabs(px), std::fabs(py), std::fabs(x1), std::fabs(y1),
                               std::fabs(x2), std::fabs(y2), std::fabs(x3), std::fabs(y3)});
    if (std::fabs(det) > GEO_TOLERANCE + DetError(m) + 1e-12 * mag) {
        const CGeoVector u(CGeoVertex(x3 - x1, y3 - y1, 0.0)), v(CGeoVertex(x2 - x1, y2 - y1, 0.0));
        const bool ccw = (u ^ v).z < -GEO_TOLERANCE;
        return det > 0 ? !ccw : ccw;
    }
    return CGeoVertex::IsPtIn3PCircle(px, py, x1, y1, x2, y2, x3, y3) >= 0;
}

void GeoDelaunayEngine::Cavity(int i, std::vector<int>& out)
{
    out.clear();
    const int ci = Col(m_x[i]), cj = Row(m_y[i]);
    for (size_t l = 0; l < m_levels.size(); ++l) {
        Level& lv = m_levels[l];
        std::vector<int>& cell = lv.cells[static_cast<size_t>(cj >> l) * lv.nx + (ci >> l)];
        size_t keep = 0;
        for (size_t k = 0; k < cell.size(); ++k) {
            const int t = cell[k];
            if (!m_tris[t].alive) continue;
            cell[keep++] = t;
            if (Accepts(i, m_tris[t])) out.push_back(t);
        }
        cell.resize(keep);
    }
    std::sort(out.begin(), out.end());
#ifdef GEO_CHECK_INDEX
    std::vector<int> all;
    for (int t = 0; t < Count(); ++t) {
        const Tri& tri = m_tris[t];
        if (tri.alive &&
            CGeoVertex::IsPtIn3PCircle(m_x[i], m_y[i], m_x[tri.a], m_y[tri.a], m_x[tri.b],
                                       m_y[tri.b], m_x[tri.c], m_y[tri.c]) >= 0)
            all.push_back(t);
    }
    if (all != out) std::abort();
#endif
}

void geo_cancel_pairs(std::vector<std::pair<int, int>>& edges)
{
    const int n = static_cast<int>(edges.size());
    if (n <= 48) {
        for (int k = n - 2; k >= 0; --k) {
            for (int m = static_cast<int>(edges.size()) - 1; m > k; --m) {
                const std::pair<int, int>& e = edges[k];
                const std::pair<int, int>& f = edges[m];
                if ((e.first == f.first && e.second == f.second) ||
                    (e.first == f.second && e.second == f.first)) {
                    edges.erase(edges.begin() + m);
                    edges.erase(edges.begin() + k);
                    break;
                }
            }
        }
        return;
    }
    // The scan pairs the occurrences of one vertex pair from the top down, so of an odd
    // number of occurrences the first survives and of an even number none.
    std::unordered_map<uint64_t, std::pair<int, int>> seen; // first position, count
    seen.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const uint32_t lo = static_cast<uint32_t>(std::min(edges[k].first, edges[k].second));
        const uint32_t hi = static_cast<uint32_t>(std::max(edges[k].first, edges[k].second));
        auto it = seen.emplace((static_cast<uint64_t>(hi) << 32) | lo, std::make_pair(k, 0)).first;
        ++it->second.second;
    }
    size_t keep = 0;
    for (int k = 0; k < n; ++k) {
        const uint32_t lo = static_cast<uint32_t>(std::min(edges[k].first, edges[k].second));
        const uint32_t hi = static_cast<uint32_t>(std::max(edges[k].first, edges[k].second));
        const std::pair<int, int>& s = seen[(static_cast<uint64_t>(hi) << 32) | lo];
        if (s.first == k && s.second % 2 == 1) edges[keep++] = edges[k];
    }
    edges.resize(keep);
}
