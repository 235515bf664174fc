/*
 * Finds the triangles whose circumcircle holds a given point without scanning the whole mesh. Each
 * triangle gets a disk slightly larger than its circumcircle and is filed in a pyramid of grids,
 * at a level where the disk covers few cells. A query visits one cell per level, tests the
 * triangles there and answers in ascending order of id. The caller then kills those triangles,
 * reduces their edges to the cavity outline with geo_cancel_pairs and adds new triangles to the
 * point. Killed triangles keep their ids, and their cell entries are swept out by later queries.
 */
#include "geometry/GeoDelaunayEngine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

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
    // Two maxima are taken: the first over the points that will be queried, the second also over
    // the helper points after them, which sets the slack for rounding.
    for (int i = 0; i < real; ++i) big = std::max({big, std::fabs(x[i]), std::fabs(y[i])});
    m_big = big; // the largest coordinate a query point can have
    for (size_t i = 0; i < x.size(); ++i) big = std::max({big, std::fabs(x[i]), std::fabs(y[i])});
    m_slack = 1e-9 * big * big;
    x0 -= GEO_INDEX_MARGIN;
    y0 -= GEO_INDEX_MARGIN;
    x1 += GEO_INDEX_MARGIN;
    y1 += GEO_INDEX_MARGIN;
    const double w = x1 - x0, h = y1 - y0;
    // About two cells per point, split so that cells come out nearly square: 50 points in a box
    // four times as wide as high give 100 cells, 20 columns by 5 rows.
    const double cells = std::max(1, std::min(2 * real, 1 << 20));
    m_gx = geo_checked_int(std::sqrt(cells * w / h), 1, 1 << 12);
    m_gy = geo_checked_int(cells / m_gx, 1, 1 << 12);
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
        // Base column i falls in column i >> l here, so 20 columns shrink to 10, 5, 3, 2 and 1.
        lv.nx = ((m_gx - 1) >> l) + 1;
        lv.ny = ((m_gy - 1) >> l) + 1;
        lv.cells.assign(static_cast<size_t>(lv.nx) * lv.ny, {});
        m_levels.push_back(std::move(lv));
        if (m_levels.back().nx == 1 && m_levels.back().ny == 1) break;
    }
}

int GeoDelaunayEngine::Col(double x) const
{
    return geo_checked_int((x - m_x0) / m_cw, 0, m_gx - 1);
}

int GeoDelaunayEngine::Row(double y) const
{
    return geo_checked_int((y - m_y0) / m_ch, 0, m_gy - 1);
}

// Appends a live triangle and returns its id, an index that stays valid because entries are
// flagged dead, not removed.
int GeoDelaunayEngine::Add(int a, int b, int c)
{
    Tri t{a, b, c, true, false, 0, 0, 0};
    const double x1 = m_x[a], y1 = m_y[a], x2 = m_x[b], y2 = m_y[b], x3 = m_x[c], y3 = m_y[c];
    // The same cross product as the kernel's circle test.
    const CGeoVector u(CGeoVertex(x3 - x1, y3 - y1, 0.0)), v(CGeoVertex(x2 - x1, y2 - y1, 0.0));
    const double s = (u ^ v).z;
    // Nearly collinear corners have no usable circle. Such a triangle still counts as live but is
    // not filed, so no query returns it. The negated comparison also catches NaN.
    if (!(std::fabs(s) > GEO_TOLERANCE)) {
        t.never = true;
    } else {
        const double bx = x2 - x1, by = y2 - y1, cx = x3 - x1, cy = y3 - y1;
        const double d = 2.0 * (bx * cy - by * cx);
        const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        // The centre is worked out relative to the first corner, which keeps the numbers small.
        // Corners (0,0), (0,2) and (2,0) give the offset (1,1).
        const double ox = (cy * b2 - by * c2) / d, oy = (bx * c2 - cx * b2) / d;
        t.cx = x1 + ox;
        t.cy = y1 + oy;
        const double r2 = ox * ox + oy * oy;
        // |det| = |s| * | |p - o|^2 - r^2 |: the test can accept a point up to this reach.
        const double m = std::max({m_big, std::fabs(x1), std::fabs(y1), std::fabs(x2),
                                   std::fabs(y2), std::fabs(x3), std::fabs(y3)});
        // Dividing by |s| widens the reach of thin triangles, whose test is the least certain. Too
        // large a reach costs an extra test, while too small a one would lose a triangle from the
        // cavity.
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

// Files the triangle at one level, in each cell its clipped disk may touch. The queried points lie
// inside the grid, so a disk wholly outside it needs no entry.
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
    // Squared half-widths of the disk at the grid row and column nearest its centre. A centre 8
    // below the grid with a squared reach of 100 leaves 36, so a half-width of 6 instead of 10.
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
    // Columns 3 to 9 span 6 at level 0, then 3, 2 and 1, so level 3 is taken if the rows fit too.
    // That means at most four entries per triangle.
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

// Gives the kernel circle test's verdict more cheaply: first the disk, then the sign of a
// determinant, and the kernel itself when rounding could flip that sign.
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
        // The determinant's sign depends on the winding. For the counterclockwise corners (0,0),
        // (2,0), (0,2) and the point (1,1) it is -8, which means inside.
        return det > 0 ? !ccw : ccw;
    }
    return CGeoVertex::IsPtIn3PCircle(px, py, x1, y1, x2, y2, x3, y3) >= 0;
}

// Point i must be one of those the grid was built around. No triangle is reported twice, as each
// sits at a single level and one cell is read per level.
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
            // Dead ids are squeezed out while the cell is read, so Kill need not search for them.
            if (!m_tris[t].alive) continue;
            cell[keep++] = t;
            if (Accepts(i, m_tris[t])) out.push_back(t);
        }
        cell.resize(keep);
    }
    // Ascending ids make the result equal to a full scan, whatever the cell order; the order of
    // the new triangles follows from it.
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

// Removes edges in pairs, ignoring direction and keeping the order of the survivors. Triangles
// (1,2,3) and (2,1,4) lose (1,2) and (2,1) and keep the other four edges.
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
                    // The later position goes first, so that k still points at its partner.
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
        // With the smaller index in the low half, (1,2) and (2,1) share a key. An existing entry
        // is left alone, so it keeps its first position.
        auto it = seen.emplace((static_cast<uint64_t>(hi) << 32) | lo, std::make_pair(k, 0)).first;
        ++it->second.second;
    }
    size_t keep = 0;
    for (int k = 0; k < n; ++k) {
        const uint32_t lo = static_cast<uint32_t>(std::min(edges[k].first, edges[k].second));
        const uint32_t hi = static_cast<uint32_t>(std::max(edges[k].first, edges[k].second));
        const std::pair<int, int>& s = seen[(static_cast<uint64_t>(hi) << 32) | lo];
        // keep never passes k, so this write cannot overwrite an edge still to be read.
        if (s.first == k && s.second % 2 == 1) edges[keep++] = edges[k];
    }
    edges.resize(keep);
}
