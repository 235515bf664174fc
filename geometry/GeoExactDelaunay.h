// The mesher's Delaunay triangulation: incremental insertion (Bowyer-Watson) of a fixed set of
// points into a first triangle, with exact orientation and in-circle predicates. Not part of
// the folder's public headers.
//
// The triangulation is defined by the insertion rank of its points: the three corners of the
// first triangle rank first, then the other points in index order, and the mesh is the one
// that inserting them one by one in that order builds, where a point on the circle of a
// triangle counts as inside for the point being inserted. That rule is symbolic perturbation
// by rank: of four points on one circle, the newest counts as inside the circle of the other
// three, and when that does not decide (three of them in a line) the next newest does, and so
// on. Every question then has one answer whatever order asks it, so the Delaunay triangulation
// is one set of triangles, and the points are inserted in a spatially coherent order (along a
// Hilbert curve, each located by walking from the triangle made last) instead of rank order,
// which costs in proportion to the number of points instead of its square.
//
// The triangles are listed as rank-order insertion lists them: each triangle was made when
// its newest corner was inserted, with that corner last and the other two clockwise, and the
// list is in the order of the newest corner. Triangles that share their newest corner are
// listed by their first corner (fixed, but not the order rank-order insertion would give).
// A point equal to a newer point is left out of the triangulation (the newer one replaces it,
// as it would when inserted after it).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace v3d_internal {

class GeoExactDelaunay {
public:
    // x, y: n + 3 points; the last three are the corners of the first triangle, which must
    // hold every other point strictly inside.
    GeoExactDelaunay(const double* x, const double* y, int n);
    // Makes the first triangle and chooses the order of insertion; false when the first
    // triangle has no area.
    bool Begin();
    // The n points in the order of insertion: along a Hilbert curve over their box.
    void InsertionOrder(std::vector<int>& order) const;
    // Inserts point p (0 <= p < n); false when p stays out (it equals a newer point already
    // in place, or lies outside the first triangle).
    bool Insert(int p);
    // Begin, then Insert of every point in InsertionOrder; false when Begin fails.
    bool Build();
    // The triangles whose corners are all among the n points and each of whose sides passes
    // keepSide (when given; asked once per side, with the side's ends in either order):
    // clockwise, newest corner last, in the listing order above. With across, also for each
    // triangle and each side k (corner k to corner k + 1) the number in out of the triangle on
    // its other side, or -1.
    void Triangles(std::vector<std::array<int32_t, 3>>& out,
                   const std::function<bool(int, int)>& keepSide = nullptr,
                   std::vector<std::array<int32_t, 3>>* across = nullptr) const;
    // Number of live triangles, those touching the first triangle's corners included.
    int Live() const { return m_live; }

private:
    struct Tri {
        int32_t v[3]; // counter-clockwise; v[0] < 0 for a free slot
        int32_t n[3]; // neighbour across the side opposite v[k], -1 for none
    };
    // Points are numbered inside in the order of insertion (the first triangle's corners keep
    // theirs), so that points near one another lie near one another in memory.
    int Rank(int i) const
    {
        const int e = m_ext[i];
        return e >= m_n ? e - m_n : e + 3;
    }
    bool InCircle(const Tri& t, int p) const;
    int Orient(int a, int b, int c) const;
    int Locate(int p, int start);
    int NewTri();

    const double* m_x;
    const double* m_y;
    int m_n;
    std::vector<double> m_px, m_py; // coordinates by inside number
    std::vector<int32_t> m_ext;     // point number of each inside number
    std::vector<int32_t> m_int;     // inside number of each point
    std::vector<Tri> m_tris;
    std::vector<int> m_free;
    int m_live = 0;
    int m_last = 0; // triangle made last: where the next walk starts
    uint32_t m_seed = 12345;
    // Scratch of one insertion.
    std::vector<uint32_t> m_stamp; // per triangle: m_epoch * 2 in the cavity, + 1 outside it
    uint32_t m_epoch = 0;
    std::vector<int> m_cavity;
    struct Side {
        int32_t u, w, outside, back; // side (u, w) of the cavity, neighbour and its side
    };
    std::vector<Side> m_sides;
    std::vector<int32_t> m_startAt,
        m_endAt; // per point: new triangle whose side starts, ends there
};

} // namespace v3d_internal
