#include "geometry/GeoExactDelaunay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/GeoPredicates.h"

namespace v3d_internal {
namespace {

// Position along a Hilbert curve over a 2^16 by 2^16 grid.
uint32_t hilbert_key(uint32_t x, uint32_t y)
{
    const uint32_t side = 1u << 16;
    uint32_t d = 0;
    for (uint32_t s = side / 2; s > 0; s /= 2) {
        const uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = side - 1 - x;
                y = side - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

// Grid cell of v in [lo, lo + extent], clamped to the grid (also when v is not finite).
uint32_t grid_cell(double v, double lo, double extent)
{
    const double t = extent > 0 ? (v - lo) / extent * 65535.0 : 0.0;
    if (!(t > 0)) return 0;
    if (t >= 65535.0) return 65535;
    return static_cast<uint32_t>(t);
}

} // namespace

GeoExactDelaunay::GeoExactDelaunay(const double* x, const double* y, int n) : m_x(x), m_y(y), m_n(n)
{}

int GeoExactDelaunay::Orient(int a, int b, int c) const
{
    return geo_orient(m_px[a], m_py[a], m_px[b], m_py[b], m_px[c], m_py[c]);
}

// Point p inside the circle of the counter-clockwise triangle t. On the circle, the rank
// perturbation decides: each of the four points is lowered on the paraboloid z = x^2 + y^2 by
// an amount far larger for a newer point, so the determinant's sign is that of the cofactor of
// the newest point whose cofactor is not zero. The query point's cofactor is the triangle's
// orientation, never zero, so some point decides.
bool GeoExactDelaunay::InCircle(const Tri& t, int p) const
{
    const int a = t.v[0], b = t.v[1], c = t.v[2];
    const int s =
        geo_incircle(m_px[a], m_py[a], m_px[b], m_py[b], m_px[c], m_py[c], m_px[p], m_py[p]);
    if (s != 0) return s > 0;
    int order[4] = {a, b, c, p};
    std::sort(order, order + 4, [&](int i, int j) { return Rank(i) > Rank(j); });
    for (int q : order) {
        int term;
        if (q == p)
            term = 1; // orientation of a, b, c
        else if (q == a)
            term = -Orient(b, c, p);
        else if (q == b)
            term = Orient(a, c, p);
        else
            term = -Orient(a, b, p);
        if (term != 0) return term > 0;
    }
    return false;
}

int GeoExactDelaunay::NewTri()
{
    ++m_live;
    if (!m_free.empty()) {
        const int t = m_free.back();
        m_free.pop_back();
        return t;
    }
    m_tris.push_back(Tri{});
    m_stamp.push_back(0);
    return static_cast<int>(m_tris.size()) - 1;
}

// A triangle holding p (sides included), found by walking from start across every side that
// has p strictly on its far side. The side tried first turns from step to step, so that the
// walk cannot circle; a walk longer than the triangle count falls back to a scan.
int GeoExactDelaunay::Locate(int p, int start)
{
    int t = start;
    const size_t limit = m_tris.size() + 16;
    for (size_t steps = 0; steps < limit; ++steps) {
        const Tri& tri = m_tris[t];
        m_seed = m_seed * 1664525u + 1013904223u;
        const int k0 = static_cast<int>((m_seed >> 16) % 3);
        int next = -1;
        bool beyond = false;
        for (int j = 0; j < 3 && !beyond; ++j) {
            const int k = (k0 + j) % 3;
            if (Orient(tri.v[(k + 1) % 3], tri.v[(k + 2) % 3], p) < 0) {
                beyond = true;
                next = tri.n[k];
            }
        }
        if (!beyond) return t;
        if (next < 0) return -1; // outside the first triangle
        t = next;
    }
    for (size_t k = 0; k < m_tris.size(); ++k) {
        const Tri& tri = m_tris[k];
        if (tri.v[0] < 0) continue;
        if (Orient(tri.v[0], tri.v[1], p) >= 0 && Orient(tri.v[1], tri.v[2], p) >= 0 &&
            Orient(tri.v[2], tri.v[0], p) >= 0)
            return static_cast<int>(k);
    }
    return -1;
}

// One Bowyer-Watson step: the triangles whose circle holds p form a cavity reached from the
// triangle holding p; it is replaced by the fan of its sides to p. When the triangle holding p
// does not take it (p equals a newer point already in place), no triangle does and p stays
// out.
bool GeoExactDelaunay::Insert(int point)
{
    const int p = m_int[point];
    const int start = Locate(p, m_last);
    if (start < 0 || !InCircle(m_tris[start], p)) return false;
    ++m_epoch;
    const uint32_t in = 2 * m_epoch, out = 2 * m_epoch + 1;
    m_cavity.clear();
    m_sides.clear();
    m_cavity.push_back(start);
    m_stamp[start] = in;
    for (size_t i = 0; i < m_cavity.size(); ++i) {
        const int c = m_cavity[i];
        for (int k = 0; k < 3; ++k) {
            const int o = m_tris[c].n[k];
            if (o >= 0 && m_stamp[o] == in) continue;
            if (o >= 0 && m_stamp[o] != out) {
                if (InCircle(m_tris[o], p)) {
                    m_stamp[o] = in;
                    m_cavity.push_back(o);
                    continue;
                }
                m_stamp[o] = out;
            }
            int back = -1;
            if (o >= 0)
                for (int j = 0; j < 3; ++j)
                    if (m_tris[o].n[j] == c) back = j;
            m_sides.push_back({m_tris[c].v[(k + 1) % 3], m_tris[c].v[(k + 2) % 3], o, back});
        }
    }
    for (int c : m_cavity) {
        m_tris[c].v[0] = -1;
        m_free.push_back(c);
        --m_live;
    }
    // The fan: triangle (u, w, p) for each side; its neighbours across (w, p) and (p, u) are
    // the fan's triangles starting at w and ending at u.
    std::vector<int>& made = m_cavity; // reused: the cavity's slots are free now
    made.clear();
    for (const Side& s : m_sides) {
        const int t = NewTri();
        Tri& tri = m_tris[t];
        tri.v[0] = s.u;
        tri.v[1] = s.w;
        tri.v[2] = p;
        tri.n[2] = s.outside;
        if (s.outside >= 0) m_tris[s.outside].n[s.back] = t;
        m_startAt[s.u] = t;
        m_endAt[s.w] = t;
        made.push_back(t);
    }
    for (int t : made) {
        Tri& tri = m_tris[t];
        tri.n[0] = m_startAt[tri.v[1]];
        tri.n[1] = m_endAt[tri.v[0]];
    }
    m_last = made.back();
    return true;
}

bool GeoExactDelaunay::Begin()
{
    // Insertion order: along a Hilbert curve over the points' box.
    m_ext.resize(m_n + 3);
    if (m_n > 0) {
        double x0 = m_x[0], x1 = m_x[0], y0 = m_y[0], y1 = m_y[0];
        for (int i = 0; i < m_n; ++i) {
            x0 = std::min(x0, m_x[i]);
            x1 = std::max(x1, m_x[i]);
            y0 = std::min(y0, m_y[i]);
            y1 = std::max(y1, m_y[i]);
        }
        std::vector<uint64_t> keyed(m_n);
        for (int i = 0; i < m_n; ++i)
            keyed[i] = (static_cast<uint64_t>(hilbert_key(grid_cell(m_x[i], x0, x1 - x0),
                                                          grid_cell(m_y[i], y0, y1 - y0)))
                        << 32) |
                       static_cast<uint32_t>(i);
        std::sort(keyed.begin(), keyed.end());
        for (int i = 0; i < m_n; ++i) m_ext[i] = static_cast<int32_t>(keyed[i] & 0xffffffffu);
    }
    for (int k = 0; k < 3; ++k) m_ext[m_n + k] = m_n + k;
    m_int.resize(m_n + 3);
    m_px.resize(m_n + 3);
    m_py.resize(m_n + 3);
    for (int i = 0; i < m_n + 3; ++i) {
        m_int[m_ext[i]] = i;
        m_px[i] = m_x[m_ext[i]];
        m_py[i] = m_y[m_ext[i]];
    }

    const int a = m_n, b = m_n + 1, c = m_n + 2;
    const int turn = Orient(a, b, c);
    if (turn == 0) return false;
    m_tris.clear();
    m_free.clear();
    m_stamp.clear();
    m_live = 0;
    m_startAt.assign(m_n + 3, -1);
    m_endAt.assign(m_n + 3, -1);
    m_tris.reserve(2 * static_cast<size_t>(m_n) + 8);
    m_stamp.reserve(2 * static_cast<size_t>(m_n) + 8);
    const int first = NewTri();
    m_tris[first] = Tri{{a, turn > 0 ? b : c, turn > 0 ? c : b}, {-1, -1, -1}};
    m_last = first;
    return true;
}

void GeoExactDelaunay::InsertionOrder(std::vector<int>& order) const
{
    order.assign(m_ext.begin(), m_ext.begin() + std::max(0, std::min<int>(m_n, m_ext.size())));
}

bool GeoExactDelaunay::Build()
{
    if (!Begin()) return false;
    std::vector<int> order;
    InsertionOrder(order);
    for (int p : order) Insert(p);
    return true;
}

void GeoExactDelaunay::Triangles(std::vector<std::array<int32_t, 3>>& out,
                                 const std::function<bool(int, int)>& keepSide,
                                 std::vector<std::array<int32_t, 3>>* across) const
{
    out.clear();
    // Answers of keepSide by triangle side (-1 not asked yet), shared by the two triangles of
    // a side.
    std::vector<int8_t> side(keepSide ? m_tris.size() * 3 : 0, -1);
    struct Kept {
        uint64_t key;
        std::array<int32_t, 3> cw;
        int32_t slot;
    };
    std::vector<Kept> keyed;
    keyed.reserve(m_live);
    for (size_t t = 0; t < m_tris.size(); ++t) {
        const Tri& tri = m_tris[t];
        if (tri.v[0] < 0 || tri.v[0] >= m_n || tri.v[1] >= m_n || tri.v[2] >= m_n) continue;
        bool keep = true;
        for (int k = 0; k < 3 && keep && keepSide; ++k) {
            int8_t& s = side[t * 3 + k];
            if (s < 0) {
                s = keepSide(m_ext[tri.v[(k + 1) % 3]], m_ext[tri.v[(k + 2) % 3]]) ? 1 : 0;
                if (const int o = tri.n[k]; o >= 0)
                    for (int j = 0; j < 3; ++j)
                        if (m_tris[o].n[j] == static_cast<int>(t)) side[o * 3 + j] = s;
            }
            keep = s != 0;
        }
        if (!keep) continue;
        // Clockwise: (v0, v2, v1), turned so that the newest corner comes last.
        std::array<int32_t, 3> cw = {m_ext[tri.v[0]], m_ext[tri.v[2]], m_ext[tri.v[1]]};
        const int newest = static_cast<int>(std::max_element(cw.begin(), cw.end()) - cw.begin());
        std::rotate(cw.begin(), cw.begin() + (newest + 1) % 3, cw.end());
        keyed.push_back({(static_cast<uint64_t>(cw[2]) << 32) | static_cast<uint32_t>(cw[0]), cw,
                         static_cast<int32_t>(t)});
    }
    // In key order: counted out by newest corner, then each (short) run by first corner.
    std::vector<int32_t> start(m_n + 1, 0);
    for (const Kept& k : keyed) ++start[k.cw[2] + 1];
    for (int i = 0; i < m_n; ++i) start[i + 1] += start[i];
    std::vector<Kept> sorted(keyed.size());
    for (const Kept& k : keyed) sorted[start[k.cw[2]]++] = k;
    keyed.swap(sorted);
    for (size_t i = 0, j; i < keyed.size(); i = j) {
        for (j = i + 1; j < keyed.size() && keyed[j].cw[2] == keyed[i].cw[2]; ++j) {}
        std::sort(keyed.begin() + i, keyed.begin() + j,
                  [](const Kept& l, const Kept& r) { return l.key < r.key; });
    }
    out.reserve(keyed.size());
    for (const Kept& k : keyed) out.push_back(k.cw);
    if (!across) return;
    std::vector<int32_t> number(m_tris.size(), -1);
    for (size_t i = 0; i < keyed.size(); ++i) number[keyed[i].slot] = static_cast<int32_t>(i);
    across->resize(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) {
        const Tri& tri = m_tris[keyed[i].slot];
        for (int k = 0; k < 3; ++k) {
            // The side from corner k to corner k + 1 lies opposite the third corner.
            const int32_t third = keyed[i].cw[(k + 2) % 3];
            const int j = m_ext[tri.v[0]] == third ? 0 : (m_ext[tri.v[1]] == third ? 1 : 2);
            (*across)[i][k] = tri.n[j] >= 0 ? number[tri.n[j]] : -1;
        }
    }
}

} // namespace v3d_internal
