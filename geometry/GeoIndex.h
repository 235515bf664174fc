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
    int FindOrAdd(const CGeoVertex& p);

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

// Incremental Delaunay insertion (Bowyer-Watson) over a fixed set of points whose last three
// are the corners of the first triangle. A grid of the triangles' circumcircles finds the
// triangles whose circle may hold a point; the circle test itself is the kernel's
// CGeoVertex::IsPtIn3PCircle (accepted when it answers 0 or 1), evaluated directly wherever
// the answer is not clear by a wide margin.
class GeoDelaunayEngine {
public:
    struct Tri {
        int a, b, c;
        bool alive;
        bool never;            // collinear corners: the circle test always answers -1
        double cx, cy, reach2; // centre and squared search radius
    };

    // x, y: every point; the grid covers the first `real` of them.
    GeoDelaunayEngine(const std::vector<double>& x, const std::vector<double>& y, int real);
    // Appends the triangle (a, b, c); answers its number (numbers grow with creation).
    int Add(int a, int b, int c);
    void Kill(int t);
    int Live() const { return m_live; }
    int Count() const { return static_cast<int>(m_tris.size()); }
    const Tri& At(int t) const { return m_tris[t]; }
    // The live triangles whose circle test accepts point i, in ascending number.
    void Cavity(int i, std::vector<int>& out);
    // The point-in-circle answer of the kernel for point i and triangle t.
    bool Accepts(int i, const Tri& t) const;

private:
    void Place(int t);
    int Col(double x) const;
    int Row(double y) const;
    const std::vector<double>& m_x;
    const std::vector<double>& m_y;
    std::vector<Tri> m_tris;
    int m_live = 0;
    double m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0, m_cw = 1, m_ch = 1;
    int m_gx = 1, m_gy = 1;
    double m_big = 1; // largest coordinate of a point the grid holds (at least 1)
    // Bound on the rounding of the kernel's 4 by 4 determinant of rows (1, x, y, x^2 + y^2)
    // for coordinates up to m: its terms are of size m^4, and elimination with partial
    // pivoting loses well under 1e-12 of their sum.
    static double DetError(double m) { return 1e-12 * m * m * m * m; }
    double m_slack = 0; // slack on computed circle radii
    // Grids of doubling cell size; a triangle sits at the finest level where its disk spans
    // at most two cells each way.
    struct Level {
        int nx, ny;
        std::vector<std::vector<int>> cells;
    };
    std::vector<Level> m_levels;
};

// Removes from the edge buffer every pair of edges joining the same two vertices (both go),
// scanning k from the second-last entry down and m from the last entry down to k + 1.
void geo_cancel_pairs(std::vector<std::pair<int, int>>& edges);
