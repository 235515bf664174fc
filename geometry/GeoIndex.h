// Search structures behind the polygon tools and the mesher. They answer exactly what the plain
// scans over every vertex or side answer, only faster; not part of the folder's public headers.
#pragma once

#include <cstdint>
#include <utility>
#include <unordered_map>
#include <vector>

#include "geometry/GeoKernel.h"

// Margin added around boxes before a search: wider than the kernel tolerance, so a point that
// a predicate could accept is never left out of the candidates.
constexpr double GEO_INDEX_MARGIN = 4 * GEO_TOLERANCE;

// v rounded toward zero as an int in [lo, hi]: lo or hi when v lies beyond them, lo when it is
// not a number. Grid sizes and cells come from coordinates, which may be anything.
int geo_checked_int(double v, int lo, int hi);

// Vote of the side (a, b) for the point-in-polygon test of p along the leftward ray:
// -1 the side holds p (p is inside), 1 the ray crosses it (or meets its upper end), 0 otherwise.
int geo_side_vote(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& p,
                  const CGeoEdge2D& ray);
// The leftward ray from p used by the point-in-polygon test.
CGeoEdge2D geo_left_ray(const CGeoVertex& p);
// Point in the closed ring v[0..n-1], boundary included; 0 for fewer than three vertices.
int geo_point_in_ring(int n, const CGeoVertex* const* v, const CGeoVertex& p);
// The same for three vertices given as values.
int geo_point_in_triangle(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& c,
                          const CGeoVertex& p);
// Signed area of a closed ring, summed as the polygon's Area does.
double geo_ring_area(int n, const CGeoVertex* const* v);

// Points kept so far, for the "already present within the tolerance" test of AddVertex.
class GeoPointSet {
public:
    explicit GeoPointSet(double cell);
    // 1 when a point equal to p (operator==) is present; otherwise adds p and answers 0.
    int FindOrAdd(const CGeoVertex& p) { return FindOrAddAt(p) >= 0 ? 1 : 0; }
    // The number (in the order added) of the first point found equal to p; otherwise adds p
    // and answers -1.
    int FindOrAddAt(const CGeoVertex& p);

private:
    uint64_t Key(int64_t i, int64_t j) const;
    int64_t Cell(double v) const;
    double m_cell;
    std::vector<CGeoVertex> m_points;
    std::unordered_map<uint64_t, std::vector<int>> m_cells;
};

// A closed ring prepared for many point-in tests; the answers equal geo_point_in_ring's.
class GeoRingIndex {
public:
    GeoRingIndex() = default;
    void Build(const std::vector<CGeoVertex>& ring);
    int Size() const { return static_cast<int>(m_ring.size()); }
    const std::vector<CGeoVertex>& Ring() const { return m_ring; }
    int IsPointIn(const CGeoVertex& p) const;
    // Sides (i, i + 1) whose box, grown by the search margin, holds (x, y).
    void SidesNear(double x, double y, std::vector<int>& out) const;

private:
    std::vector<CGeoVertex> m_ring;
    double m_xmin = 0, m_xmax = 0, m_ymin = 0, m_ymax = 0;
    // Sides by horizontal slab (non-horizontal sides only), for the crossing count.
    int m_slabs = 0;
    double m_slabH = 1;
    std::vector<std::vector<int>> m_slab;
    // Every side by grid cell, for the "side holds the point" test.
    int m_gx = 0, m_gy = 0;
    double m_cw = 1, m_ch = 1;
    std::vector<std::vector<int>> m_grid;
};
