// Delaunay triangulation of a polygon's vertices, kept where the triangles lie in the polygon,
// and the two in-circle tests that go with it.
#include <algorithm>
#include <cmath>

#include "geometry/GeoDelaunayEngine.h"
#include "foundation/OutOfMemory.h"
#include "geometry/GeoPolygon.h"

// Tests a against the circle through b, c and d. A kernel result of zero counts as in, the same
// threshold the meshing engine applies.
int CGeoPolygon::IsInCircle_New(CGeoVertex a, CGeoVertex b, CGeoVertex c, CGeoVertex d)
{
    return CGeoVertex::IsPtIn3PCircle(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y) >= 0 ? 1 : 0;
}

// Tests a against the circle through b, c and d, whose centre is where the perpendicular bisectors
// of bc and cd meet. A horizontal edge has a vertical bisector without a finite slope, hence the
// separate branches. With b (0,0), c (2,0) and d (0,2) the centre is (1,1) and the squared radius
// 2; an a at exactly that distance gives 1.
int CGeoPolygon::IsInCircle(CGeoVertex a, CGeoVertex b, CGeoVertex c, CGeoVertex d)
{
    double cx, cy;
    if (std::fabs(b.y - c.y) < GEO_TOLERANCE && std::fabs(c.y - d.y) < GEO_TOLERANCE) return 0;
    if (std::fabs(c.y - b.y) < GEO_TOLERANCE) {
        const double m = -(d.x - c.x) / (d.y - c.y);
        const double mx = (c.x + d.x) / 2, my = (c.y + d.y) / 2;
        cx = (c.x + b.x) / 2;
        cy = my + m * (cx - mx);
    } else if (std::fabs(d.y - c.y) < GEO_TOLERANCE) {
        const double m = -(c.x - b.x) / (c.y - b.y);
        const double mx = (b.x + c.x) / 2, my = (b.y + c.y) / 2;
        cx = (d.x + c.x) / 2;
        cy = my + m * (cx - mx);
    } else {
        const double m1 = -(c.x - b.x) / (c.y - b.y), m2 = -(d.x - c.x) / (d.y - c.y);
        // Equal slopes: b, c and d are collinear and have no circle.
        if (m1 == m2) return 0;
        const double mx1 = (b.x + c.x) / 2, mx2 = (c.x + d.x) / 2;
        const double my1 = (b.y + c.y) / 2, my2 = (c.y + d.y) / 2;
        // Setting the two bisector equations equal gives cx; the first bisector then gives cy.
        cx = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
        cy = m1 * (cx - mx1) + my1;
    }
    const double r2 = (c.x - cx) * (c.x - cx) + (c.y - cy) * (c.y - cy);
    const double s2 = (a.x - cx) * (a.x - cx) + (a.y - cy) * (a.y - cy);
    return r2 >= s2 ? 1 : 0;
}

// Inserts the vertices one at a time into a large outer triangle, then copies out the triangles
// that pass the polygon test. Earlier triangles are dropped even when the answer is 0.
int CGeoPolygon::Triangulate_Delauney()
try {
    ClearTriangles();
    const int n = Size();
    if (n < 3) return 0;

    double xmin = m_Vertices[0]->x, xmax = xmin, ymin = m_Vertices[0]->y, ymax = ymin;
    for (const CGeoVertex* v : m_Vertices) {
        xmin = std::min(xmin, v->x);
        xmax = std::max(xmax, v->x);
        ymin = std::min(ymin, v->y);
        ymax = std::max(ymax, v->y);
    }
    const double d = std::max(xmax - xmin, ymax - ymin);
    const double xm = (xmax + xmin) * 0.5, ym = (ymax + ymin) * 0.5;

    // The working list: the polygon's vertices, then the corners of a triangle holding them.
    std::vector<CGeoVertex> super = {CGeoVertex(xm - 2 * d, ym - d, 0.0),
                                     CGeoVertex(xm, ym + 2 * d, 0.0),
                                     CGeoVertex(xm + 2 * d, ym - d, 0.0)};
    std::vector<const CGeoVertex*> w(m_Vertices.begin(), m_Vertices.end());
    for (const CGeoVertex& s : super) w.push_back(&s);
    std::vector<double> xs(n + 3), ys(n + 3);
    for (int i = 0; i < n + 3; ++i) {
        xs[i] = w[i]->x;
        ys[i] = w[i]->y;
    }

    GeoDelaunayEngine mesh(xs, ys, n);
    mesh.Add(n, n + 1, n + 2);
    // n points inside one outer triangle normally make 2n + 1 triangles, so this cap matters when
    // rounding spoils the mesh and stops it from growing without bound.
    const int budget = 4 * n;
    std::vector<int> cavity;
    std::vector<std::pair<int, int>> edges;
    for (int i = 0; i < n; ++i) {
        mesh.Cavity(i, cavity);
        edges.clear();
        for (int t : cavity) {
            const GeoDelaunayEngine::Tri& tri = mesh.At(t);
            edges.push_back({tri.a, tri.b});
            edges.push_back({tri.b, tri.c});
            edges.push_back({tri.c, tri.a});
            mesh.Kill(t);
        }
        // An edge shared by two killed triangles lies inside the cavity and cancels out. What
        // remains is the outline, still in the triangles' own direction, so joining it to i keeps
        // their winding.
        geo_cancel_pairs(edges);
        for (const auto& e : edges) {
            if (mesh.Live() >= budget) break;
            mesh.Add(e.first, e.second, i);
        }
    }

    // Keep the triangles of polygon vertices whose non-side edges have their midpoints in the
    // polygon.
    std::vector<CGeoVertex> ring;
    ring.reserve(n);
    for (const CGeoVertex* v : m_Vertices) ring.push_back(*v);
    GeoRingIndex inside;
    inside.Build(ring);
    // A polygon side passes untested, since its midpoint lies on the outline, where rounding could
    // decide the answer.
    auto side_ok = [&](int p, int q) {
        if (q == PreviousVertex(p) || q == NextVertex(p)) return true;
        return inside.IsPointIn((*w[p] + *w[q]) * 0.5) != 0;
    };
    for (int t = 0; t < mesh.Count(); ++t) {
        const GeoDelaunayEngine::Tri& tri = mesh.At(t);
        // Indices from n up are the outer triangle's corners; they must be dropped before side_ok
        // asks for polygon neighbours.
        if (!tri.alive || tri.a >= n || tri.b >= n || tri.c >= n) continue;
        if (!side_ok(tri.a, tri.b) || !side_ok(tri.b, tri.c) || !side_ok(tri.c, tri.a)) continue;
        m_TriP1.push_back(tri.a);
        m_TriP2.push_back(tri.b);
        m_TriP3.push_back(tri.c);
    }
    return 1;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CGeoPolygon::Triangulate_Delauney");
    return 0;
}
