// The Delaunay step of the polygon's triangulation, with the kernel's tolerant circle test; not
// part of the folder's public headers. (The mesher has an exact engine of its own.)
#pragma once

#include <utility>
#include <vector>

#include "geometry/GeoIndex.h"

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
