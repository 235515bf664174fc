#include "geometry/GeoPolygon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "foundation/Reporter.h"
#include "foundation/OutOfMemory.h"
#include "geometry/GeoIndex.h"

// Appends a copy of v; false, after reporting, when there is no memory for it (the polygon
// keeps the vertices it has).
static bool push_vertex(std::vector<CGeoVertex*>& vertices, const CGeoVertex& v)
try {
    std::unique_ptr<CGeoVertex> p(new CGeoVertex(v));
    vertices.push_back(p.get());
    p.release();
    return true;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoPolygon::AddVertex");
    return false;
}

CGeoPolygon::CGeoPolygon(int n, const CGeoVertex* points)
{
    for (int i = 0; i < n; ++i)
        if (!push_vertex(m_Vertices, CGeoVertex(points[i]))) break;
}

CGeoPolygon::CGeoPolygon(int n, const float* x, const float* y, const float* z)
{
    for (int i = 0; i < n; ++i)
        if (!push_vertex(m_Vertices, CGeoVertex(x[i], y[i], z[i]))) break;
}

CGeoPolygon::CGeoPolygon(int n, const double* x, const double* y, const double* z)
{
    for (int i = 0; i < n; ++i)
        if (!push_vertex(m_Vertices, CGeoVertex(x[i], y[i], z[i]))) break;
}

CGeoPolygon::~CGeoPolygon()
{
    Clear();
    ClearTriangles();
}

int CGeoPolygon::AddVertex(const CGeoVertex& v)
{
    for (const CGeoVertex* p : m_Vertices)
        if (p && *p == v) return 0;
    if (!push_vertex(m_Vertices, v)) return 0;
    return Size();
}

void CGeoPolygon::Clear()
{
    for (CGeoVertex* p : m_Vertices) delete p;
    m_Vertices.clear();
}

void CGeoPolygon::ClearTriangles()
{
    m_TriP1.clear();
    m_TriP2.clear();
    m_TriP3.clear();
}

double CGeoPolygon::Area() const
{
    if (m_Vertices.empty()) return 0.0;
    return geo_ring_area(Size(), m_Vertices.data());
}

int CGeoPolygon::PreviousVertex(int i) const
{
    return i == 0 ? Size() - 1 : i - 1;
}

int CGeoPolygon::NextVertex(int i) const
{
    return i == Size() - 1 ? 0 : i + 1;
}

CGeoPolygon::GEOVERTEXTYPE CGeoPolygon::PolygonVertexType(int i) const
{
    if (i < 0 || i > Size() - 1 || !m_Vertices[i]) return VERTEX_UNKNOWN;
    CGeoPolygon corner;
    corner.AddVertex(*m_Vertices[PreviousVertex(i)]);
    corner.AddVertex(*m_Vertices[i]);
    corner.AddVertex(*m_Vertices[NextVertex(i)]);
    const double a = corner.Area();
    if (a < GEO_TOLERANCE) return VERTEX_CONCAVE;
    if (a > GEO_TOLERANCE) return VERTEX_CONVEX;
    return VERTEX_UNKNOWN;
}

// z of (C - B) x (B - A) at the corner B = vertex i + 1: above the tolerance a clockwise turn.
double CGeoPolygon::CornerMeasure(int i) const
{
    const int n = Size();
    const CGeoVertex& a = *m_Vertices[i];
    const CGeoVertex& b = *m_Vertices[(i + 1) % n];
    const CGeoVertex& c = *m_Vertices[(i + 2) % n];
    return (CGeoVector(c - b) ^ CGeoVector(b - a)).z;
}

CGeoPolygon::GEOPOLYGONTYPE CGeoPolygon::PolygonType() const
{
    const int n = Size();
    if (n < 3) return POLYGON_UNKNOWN;
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        const double s = CornerMeasure(i);
        if (s > GEO_TOLERANCE && sign == 0) sign = 1;
        if (s < GEO_TOLERANCE && sign == 0) sign = -1;
        if ((sign == 1 && s < GEO_TOLERANCE) || (sign == -1 && s > GEO_TOLERANCE))
            return POLYGON_CONCAVE;
    }
    return POLYGON_CONVEX;
}

CGeoPolygon::GEOPOLYGONDIRECTION CGeoPolygon::PolygonDirection() const
{
    const int n = Size();
    int count = 0;
    for (int i = 0; i < n; ++i) count += CornerMeasure(i) > GEO_TOLERANCE ? 1 : -1;
    if (count < 0) return DIRECTION_COUNTERCLOCKWISE;
    if (count > 0) return DIRECTION_CLOCKWISE;
    return DIRECTION_UNKNOWN;
}

void CGeoPolygon::ReversePolygonDirection()
{
    std::reverse(m_Vertices.begin(), m_Vertices.end());
}

int CGeoPolygon::Diagonal(int i, int j) const
{
    const int n = Size();
    int result = 0;
    for (int k = 0; k < n; ++k) {
        result = 1;
        const int k1 = (k + 1) % n;
        if (k == i || k == j || k1 == i || k1 == j) continue;
        if (CGeoEdge2D(*m_Vertices[i], *m_Vertices[j])
                .IsIntersect(CGeoEdge2D(*m_Vertices[k], *m_Vertices[k1])))
            return 0;
    }
    return result;
}

int CGeoPolygon::IsPointIn(const CGeoVertex& p) const
{
    return geo_point_in_ring(Size(), m_Vertices.data(), p);
}

// ---- Ear cutting ---------------------------------------------------------------------------
//
// The working polygon is a ring of the kept vertices, counter-clockwise by the vote. The ear
// taken in each pass is the first corner, in ring order, whose triangle has an area above the
// tolerance and holds no other remaining vertex. Corners known not to be ears are remembered
// with the reason: a triangle too small (valid until a neighbour goes) or a vertex inside it
// (valid until that vertex or a neighbour goes); only the others are tested again. A grid of
// the remaining vertices finds the vertices that may lie in a triangle.

namespace {

class EarCutter {
public:
    explicit EarCutter(const std::vector<CGeoVertex>& pts) : m_pts(pts)
    {
        const int n = static_cast<int>(pts.size());
        m_prev.resize(n);
        m_next.resize(n);
        m_alive.assign(n, 1);
        m_state.assign(n, kDirty);
        m_watchers.assign(n, {});
        for (int i = 0; i < n; ++i) {
            m_prev[i] = i == 0 ? n - 1 : i - 1;
            m_next[i] = i == n - 1 ? 0 : i + 1;
            m_candidates.insert(i);
        }
        m_xmin = m_xmax = pts[0].x;
        m_ymin = m_ymax = pts[0].y;
        for (const CGeoVertex& p : pts) {
            m_xmin = std::min(m_xmin, p.x);
            m_xmax = std::max(m_xmax, p.x);
            m_ymin = std::min(m_ymin, p.y);
            m_ymax = std::max(m_ymax, p.y);
        }
        const double w = std::max(m_xmax - m_xmin, GEO_TOLERANCE);
        const double h = std::max(m_ymax - m_ymin, GEO_TOLERANCE);
        const double cells = std::max(1, n / 2);
        m_gx = geo_checked_int(std::sqrt(cells * w / h), 1, 1 << 12);
        m_gy = geo_checked_int(cells / m_gx, 1, 1 << 12);
        m_cw = w / m_gx;
        m_ch = h / m_gy;
        m_grid.assign(static_cast<size_t>(m_gx) * m_gy, {});
        for (int i = 0; i < n; ++i) m_grid[CellOf(pts[i].x, pts[i].y)].push_back(i);
    }

    // Cuts ears until three corners remain: 1, or 0 when a pass finds none.
    int Run(std::vector<int>& ears, std::vector<int>& before, std::vector<int>& after)
    {
        int remaining = static_cast<int>(m_pts.size());
        while (remaining >= 3) {
            int ear = -1;
            for (auto it = m_candidates.begin(); it != m_candidates.end();) {
                const int k = *it;
                if (m_state[k] == kEar || Evaluate(k)) {
                    ear = k;
                    break;
                }
                it = m_candidates.erase(it);
            }
            if (ear < 0) return 0;
            const int p = m_prev[ear], q = m_next[ear];
            before.push_back(p);
            ears.push_back(ear);
            after.push_back(q);
            Remove(ear);
            --remaining;
        }
        return 1;
    }

private:
    enum { kDirty = 0, kEar = 1, kNotEar = 2 };

    size_t CellOf(double x, double y) const
    {
        return static_cast<size_t>(Clamp((y - m_ymin) / m_ch, m_gy)) * m_gx +
               Clamp((x - m_xmin) / m_cw, m_gx);
    }
    static int Clamp(double v, int n) { return geo_checked_int(v, 0, n - 1); }

    // Tests corner k afresh; records why it is not an ear.
    bool Evaluate(int k)
    {
        const int p = m_prev[k], q = m_next[k];
        const CGeoVertex &a = m_pts[p], &b = m_pts[k], &c = m_pts[q];
        const CGeoVertex* tri[3] = {&a, &b, &c};
        const double area = geo_ring_area(3, tri);
        if (!(static_cast<double>(static_cast<float>(area)) > GEO_TOLERANCE)) {
            m_state[k] = kNotEar;
            return false;
        }
        const CGeoVertex* corner[3] = {&a, &b, &c};
        // The point-in test drops a crossing of the leftward ray with a side that it takes as
        // collinear with the point (cross product below the tolerance) or as horizontal, so a
        // vertex right of the triangle may count as inside: up to GEO_TOLERANCE / |dy| beyond a
        // side, and anywhere in the band of a side rising by less than the tolerance.
        double reach = 0.0;
        for (int e = 0; e < 3; ++e) {
            const double dy = std::fabs(corner[(e + 1) % 3]->y - corner[e]->y);
            if (dy >= GEO_TOLERANCE)
                reach = std::max(reach, GEO_TOLERANCE / dy);
            else if (dy > 0.0)
                reach = INFINITY;
        }
        const double y0 = std::min({a.y, b.y, c.y}) - GEO_INDEX_MARGIN;
        const double y1 = std::max({a.y, b.y, c.y}) + GEO_INDEX_MARGIN;
        const int j0 = Clamp((y0 - m_ymin) / m_ch, m_gy), j1 = Clamp((y1 - m_ymin) / m_ch, m_gy);
        for (int j = j0; j <= j1; ++j) {
            // The cells of this row that the triangle, grown by the margin, meets.
            const double lo = std::max(y0, m_ymin + j * m_ch - GEO_INDEX_MARGIN);
            const double hi = std::min(y1, m_ymin + (j + 1) * m_ch + GEO_INDEX_MARGIN);
            double xlo = INFINITY, xhi = -INFINITY;
            for (int e = 0; e < 3; ++e) {
                const CGeoVertex &s0 = *corner[e], &s1 = *corner[(e + 1) % 3];
                double t0 = 0, t1 = 1;
                if (s0.y != s1.y) {
                    t0 = (lo - s0.y) / (s1.y - s0.y);
                    t1 = (hi - s0.y) / (s1.y - s0.y);
                    if (t0 > t1) std::swap(t0, t1);
                    t0 = std::max(t0, 0.0);
                    t1 = std::min(t1, 1.0);
                    if (t0 > t1) continue;
                } else if (s0.y < lo || s0.y > hi) {
                    continue;
                }
                const double xa = s0.x + t0 * (s1.x - s0.x), xb = s0.x + t1 * (s1.x - s0.x);
                xlo = std::min({xlo, xa, xb});
                xhi = std::max({xhi, xa, xb});
            }
            if (!(xlo <= xhi)) {
                // Rounding of a flat piece: fall back on the box.
                xlo = std::min({a.x, b.x, c.x});
                xhi = std::max({a.x, b.x, c.x});
            }
            const double slack = GEO_INDEX_MARGIN + 1e-9 * (xhi - xlo);
            const int i0 = Clamp((xlo - slack - m_xmin) / m_cw, m_gx);
            const int i1 = Clamp((xhi + slack + reach - m_xmin) / m_cw, m_gx);
            for (int i = i0; i <= i1; ++i)
                for (int m : m_grid[static_cast<size_t>(j) * m_gx + i]) {
                    if (m == p || m == k || m == q) continue;
                    const CGeoVertex& v = m_pts[m];
                    if (v.y < y0 || v.y > y1 || ClearlyOutside(corner, v)) continue;
                    if (geo_point_in_triangle(a, b, c, v)) {
                        m_state[k] = kNotEar;
                        m_watchers[m].push_back(k);
                        return false;
                    }
                }
        }
        m_state[k] = kEar;
        return true;
    }

    // True when v is near no corner and no side, level with no side whose line passes near it
    // or that rises by less than the tolerance (but not 0), and lies beyond one side by more
    // than the tolerance: every crossing of the point-in test is then the plain geometric one
    // and it answers 0.
    // The cross products are formed as the kernel's on-segment test forms them.
    static bool ClearlyOutside(const CGeoVertex* const* t, const CGeoVertex& v)
    {
        const double near = 2 * GEO_TOLERANCE;
        bool beyond = false;
        for (int e = 0; e < 3; ++e) {
            const CGeoVertex &s0 = *t[e], &s1 = *t[(e + 1) % 3];
            if (std::fabs(v.x - s0.x) <= near && std::fabs(v.y - s0.y) <= near) return false;
            const double cz = (v.x - s0.x) * (s1.y - s0.y) - (v.y - s0.y) * (s1.x - s0.x);
            const bool level =
                v.y >= std::min(s0.y, s1.y) - near && v.y <= std::max(s0.y, s1.y) + near;
            if (std::fabs(cz) <= near && v.x >= std::min(s0.x, s1.x) - near &&
                v.x <= std::max(s0.x, s1.x) + near && level)
                return false;
            const double dy = std::fabs(s1.y - s0.y);
            if (level && (dy >= GEO_TOLERANCE ? std::fabs(cz) <= near : dy > 0.0)) return false;
            if (cz > near) beyond = true;
        }
        return beyond;
    }

    void Remove(int k)
    {
        const int p = m_prev[k], q = m_next[k];
        m_next[p] = q;
        m_prev[q] = p;
        m_alive[k] = 0;
        m_candidates.erase(k);
        std::vector<int>& cell = m_grid[CellOf(m_pts[k].x, m_pts[k].y)];
        cell.erase(std::find(cell.begin(), cell.end(), k));
        MarkDirty(p);
        MarkDirty(q);
        for (int w : m_watchers[k])
            if (m_alive[w] && m_state[w] == kNotEar) MarkDirty(w);
        std::vector<int>().swap(m_watchers[k]);
    }

    void MarkDirty(int k)
    {
        m_state[k] = kDirty;
        m_candidates.insert(k);
    }

    const std::vector<CGeoVertex>& m_pts;
    std::vector<int> m_prev, m_next;
    std::vector<char> m_alive, m_state;
    std::vector<std::vector<int>> m_watchers;
    std::set<int> m_candidates; // corners that are ears or not yet tested, in ring order
    double m_xmin, m_xmax, m_ymin, m_ymax;
    int m_gx = 1, m_gy = 1;
    double m_cw = 1, m_ch = 1;
    std::vector<std::vector<int>> m_grid;
};

} // namespace

int CGeoPolygon::Triangulate_CutEar()
try {
    ClearTriangles();
    const int n = Size();
    if (n < 3) return 0;
    for (int i = 0; i < n; ++i) {
        const CGeoVertex& v = *m_Vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            tell_error1(204, "多边形顶点 %d 的坐标不是有限数, 无法剖分 !", i);
            return 0;
        }
    }
    const GEOPOLYGONDIRECTION dir = PolygonDirection();
    if (dir == DIRECTION_UNKNOWN) return 0;

    // The working ring, counter-clockwise by the vote; a vertex equal to one already taken
    // is left out, together with its index.
    double extent = 0.0;
    for (const CGeoVertex* v : m_Vertices)
        extent = std::max(
            {extent, std::fabs(v->x - m_Vertices[0]->x), std::fabs(v->y - m_Vertices[0]->y)});
    GeoPointSet taken(extent / std::sqrt(static_cast<double>(n)));
    std::vector<int> index;
    std::vector<CGeoVertex> ring;
    index.reserve(n);
    ring.reserve(n);
    for (int s = 0; s < n; ++s) {
        const int i = dir == DIRECTION_CLOCKWISE ? n - 1 - s : s;
        if (taken.FindOrAdd(*m_Vertices[i])) continue;
        index.push_back(i);
        ring.push_back(*m_Vertices[i]);
    }
    if (ring.size() < 3) return 0; // no area: nothing can be cut

    EarCutter cutter(ring);
    std::vector<int> before, ears, after;
    if (!cutter.Run(ears, before, after)) return 0;
    const size_t t = ears.size();
    m_TriP1.reserve(t);
    m_TriP2.reserve(t);
    m_TriP3.reserve(t);
    for (size_t k = 0; k < t; ++k) {
        m_TriP1.push_back(index[before[k]]);
        m_TriP2.push_back(index[ears[k]]);
        m_TriP3.push_back(index[after[k]]);
    }
    return 1;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoPolygon::Triangulate_CutEar");
    return 0;
}
