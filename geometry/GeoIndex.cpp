#include "geometry/GeoIndex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "platform/core/NumConv.h"

int geo_checked_int(double v, int lo, int hi)
{
    return std::max(lo, std::min(hi, v3d_internal::to_int_clamped<int>(v, lo)));
}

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
static int on_side(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& p)
{
    // Outside the side's box grown by more than the tolerance: neither end equals p and the
    // kernel's box test fails.
    if (p.x < std::min(a.x, b.x) - GEO_INDEX_MARGIN ||
        p.x > std::max(a.x, b.x) + GEO_INDEX_MARGIN ||
        p.y < std::min(a.y, b.y) - GEO_INDEX_MARGIN || p.y > std::max(a.y, b.y) + GEO_INDEX_MARGIN)
        return 0;
    const CGeoEdge2D e(a, b);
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
    // Two cells may share a key: their points are then searched together, which changes no
    // answer. The table's empty mark is never a key.
    const uint64_t k = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(j);
    return k == ~0ull ? 0 : k;
}

int GeoPointSet::FindOrAddAt(const CGeoVertex& p)
{
    const int64_t ci = Cell(p.x), cj = Cell(p.y);
    for (int64_t i = ci - 1; i <= ci + 1; ++i)
        for (int64_t j = cj - 1; j <= cj + 1; ++j) {
            for (int k = m_cells.First(Key(i, j)); k >= 0; k = m_cells.Next(k))
                if (m_points[k] == p) return k;
        }
    m_cells.Insert(Key(ci, cj), static_cast<int>(m_points.size()));
    m_points.push_back(p);
    return -1;
}

// ---- GeoRingIndex --------------------------------------------------------------------------

static int clamp_cell(double v, int n)
{
    return geo_checked_int(v, 0, n - 1);
}

void GeoRingIndex::Build(const std::vector<CGeoVertex>& ring)
{
    m_ring = ring;
    m_slabStart.clear();
    m_slabSides.clear();
    m_gridStart.clear();
    m_gridSides.clear();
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
    const int cells = std::max(1, std::min(n, 1 << 18));
    const double aspect = w / h;
    m_gx = geo_checked_int(std::sqrt(cells * aspect), 1, cells);
    m_gy = std::max(1, std::min(cells, cells / m_gx));
    m_cw = w / m_gx;
    m_ch = h / m_gy;
    const size_t cellCount = static_cast<size_t>(m_gx) * m_gy;
    m_slabStart.assign(static_cast<size_t>(m_slabs) + 1, 0);
    m_gridStart.assign(cellCount + 1, 0);

    // Two rounds over the sides: the first counts the entries of each slab and cell, the
    // second files the sides, in side order within each.
    std::vector<int32_t> slabAt, gridAt;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < n; ++i) {
            const CGeoEdge2D e(m_ring[i], m_ring[(i + 1) % n]);
            const double y0 = e.GetMinY() - GEO_INDEX_MARGIN, y1 = e.GetMaxY() + GEO_INDEX_MARGIN;
            const double x0 = e.GetMinX() - GEO_INDEX_MARGIN, x1 = e.GetMaxX() + GEO_INDEX_MARGIN;
            if (!e.IsHorizontal()) {
                const int s0 = clamp_cell((y0 - m_ymin) / m_slabH, m_slabs);
                const int s1 = clamp_cell((y1 - m_ymin) / m_slabH, m_slabs);
                for (int s = s0; s <= s1; ++s) {
                    if (round == 0)
                        ++m_slabStart[s + 1];
                    else
                        m_slabSides[slabAt[s]++] = i;
                }
            }
            const int i0 = clamp_cell((x0 - m_xmin) / m_cw, m_gx),
                      i1 = clamp_cell((x1 - m_xmin) / m_cw, m_gx);
            const int j0 = clamp_cell((y0 - m_ymin) / m_ch, m_gy),
                      j1 = clamp_cell((y1 - m_ymin) / m_ch, m_gy);
            for (int j = j0; j <= j1; ++j)
                for (int k = i0; k <= i1; ++k) {
                    const size_t c = static_cast<size_t>(j) * m_gx + k;
                    if (round == 0)
                        ++m_gridStart[c + 1];
                    else
                        m_gridSides[gridAt[c]++] = i;
                }
        }
        if (round == 1) break;
        for (int s = 0; s < m_slabs; ++s) m_slabStart[s + 1] += m_slabStart[s];
        for (size_t c = 0; c < cellCount; ++c) m_gridStart[c + 1] += m_gridStart[c];
        m_slabSides.resize(m_slabStart[m_slabs]);
        m_gridSides.resize(m_gridStart[cellCount]);
        slabAt.assign(m_slabStart.begin(), m_slabStart.end() - 1);
        gridAt.assign(m_gridStart.begin(), m_gridStart.end() - 1);
    }
}

void GeoRingIndex::SidesNear(double x, double y, std::vector<int>& out) const
{
    out.clear();
    const int n = Size();
    if (n < 3 || x < m_xmin || x > m_xmax || y < m_ymin || y > m_ymax) return;
    const int i = clamp_cell((x - m_xmin) / m_cw, m_gx), j = clamp_cell((y - m_ymin) / m_ch, m_gy);
    const size_t c = static_cast<size_t>(j) * m_gx + i;
    for (int32_t k = m_gridStart[c]; k < m_gridStart[c + 1]; ++k) {
        const int s = m_gridSides[k];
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
        const size_t c = static_cast<size_t>(cj) * m_gx + ci;
        for (int32_t k = m_gridStart[c]; k < m_gridStart[c + 1]; ++k) {
            const int s = m_gridSides[k];
            if (on_side(m_ring[s], m_ring[s + 1 < n ? s + 1 : 0], p)) return 1;
        }
    }
    const CGeoEdge2D ray = geo_left_ray(p);
    const int slab = clamp_cell((p.y - m_ymin) / m_slabH, m_slabs);
    int count = 0;
    for (int32_t k = m_slabStart[slab]; k < m_slabStart[slab + 1]; ++k) {
        const int s = m_slabSides[k];
        const CGeoVertex& a = m_ring[s];
        const CGeoVertex& b = m_ring[s + 1 < n ? s + 1 : 0];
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
