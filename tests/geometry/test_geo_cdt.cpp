// The Delaunay mesher: exact small results, edge splitting, and meshes of a square, an L-shape
// and a square with a hole checked for containment, coverage and orientation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "geometry/Geometry.h"
#include "foundation/Reporter.h"
#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"

namespace {

using Pt = std::array<double, 2>;
using Tri = std::array<Pt, 3>;

std::vector<Tri> MeshTriangles(const CGeoCDT& g)
{
    std::vector<Tri> out;
    for (int t = 0; t < g.NumOfTriangels(); ++t) {
        Tri tri;
        g.Get_Triangles_Vertex(t, tri[0][0], tri[0][1], tri[1][0], tri[1][1], tri[2][0], tri[2][1]);
        out.push_back(tri);
    }
    return out;
}

double SignedArea(const Tri& t)
{
    return 0.5 *
           ((t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[2][0] - t[0][0]) * (t[1][1] - t[0][1]));
}

double MinAngleDeg(const Tri& t)
{
    double best = 180;
    for (int k = 0; k < 3; ++k) {
        const Pt &a = t[k], &b = t[(k + 1) % 3], &c = t[(k + 2) % 3];
        const double ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - a[0], vy = c[1] - a[1];
        const double cosv = (ux * vx + uy * vy) / std::hypot(ux, uy) / std::hypot(vx, vy);
        best = std::min(best, std::acos(std::max(-1.0, std::min(1.0, cosv))) * 180 / M_PI);
    }
    return best;
}

std::unique_ptr<CGeoPolygon> Ring(const std::vector<Pt>& pts)
{
    auto p = std::make_unique<CGeoPolygon>();
    for (const Pt& q : pts) p->AddVertex(CGeoVertex(q[0], q[1], 0.0));
    return p;
}

// Strictly inside the triangle (clockwise or not), with a margin relative to its size.
bool StrictlyIn(const Tri& t, double x, double y)
{
    double s[3];
    for (int k = 0; k < 3; ++k) {
        const Pt &a = t[k], &b = t[(k + 1) % 3];
        s[k] = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
    }
    const double eps = 1e-9 * std::fabs(SignedArea(t));
    return (s[0] > eps && s[1] > eps && s[2] > eps) || (s[0] < -eps && s[1] < -eps && s[2] < -eps);
}

struct Region {
    const char* name;
    std::vector<Pt> boundary;
    std::vector<Pt> hole;
    std::vector<Pt> interior;
    double area;
};

// Every triangle clockwise and inside the boundary and outside the hole, the areas summing to
// the region's area, and sample points of the region each covered by exactly one triangle.
void CheckRegion(const Region& r)
{
    SCOPED_TRACE(r.name);
    CGeoCDT g;
    std::vector<int> b, h;
    for (const Pt& p : r.boundary) b.push_back(g.Add_Vertex(p[0], p[1]));
    for (const Pt& p : r.hole) h.push_back(g.Add_Vertex(p[0], p[1]));
    for (const Pt& p : r.interior) g.Add_Vertex(p[0], p[1]);
    g.Input_Boundary(static_cast<int>(b.size()), b.data());
    if (!h.empty()) {
        EXPECT_EQ(g.Add_Hole(static_cast<int>(h.size()), h.data()), 1);
        for (size_t k = 0; k < h.size(); ++k) g.Add_Edge(h[k], h[(k + 1) % h.size()]);
    }
    ASSERT_EQ(g.Generate(), 1);

    const auto outer = Ring(r.boundary);
    const auto hole = Ring(r.hole);
    const std::vector<Tri> tris = MeshTriangles(g);
    ASSERT_FALSE(tris.empty());
    double sum = 0, worst = 180;
    for (const Tri& t : tris) {
        const double a = SignedArea(t);
        EXPECT_LT(a, 0.0);
        sum -= a;
        worst = std::min(worst, MinAngleDeg(t));
        const CGeoVertex c((t[0][0] + t[1][0] + t[2][0]) / 3, (t[0][1] + t[1][1] + t[2][1]) / 3,
                           0.0);
        EXPECT_EQ(outer->IsPointIn(c), 1);
        if (!r.hole.empty()) {
            EXPECT_EQ(hole->IsPointIn(c), 0);
        }
    }
    for (int i = 0; i < g.NumOfMeshVertices(); ++i) {
        double x, y;
        g.Get_Mesh_Vertex(i, x, y);
        EXPECT_EQ(outer->IsPointIn(CGeoVertex(x, y, 0.0)), 1)
            << "vertex " << i << " " << x << "," << y;
    }
    EXPECT_NEAR(sum, r.area, 1e-9 * r.area);

    // Sample points off every vertex line: each point of the region lies in one triangle.
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const Pt& p : r.boundary) {
        x0 = std::min(x0, p[0]);
        x1 = std::max(x1, p[0]);
        y0 = std::min(y0, p[1]);
        y1 = std::max(y1, p[1]);
    }
    for (int i = 0; i < 37; ++i)
        for (int j = 0; j < 37; ++j) {
            const double x = x0 + (x1 - x0) * (i + 0.5137) / 37,
                         y = y0 + (y1 - y0) * (j + 0.4711) / 37;
            const CGeoVertex p(x, y, 0.0);
            const bool in = outer->IsPointIn(p) && (r.hole.empty() || !hole->IsPointIn(p));
            int cover = 0;
            for (const Tri& t : tris) cover += StrictlyIn(t, x, y) ? 1 : 0;
            EXPECT_EQ(cover, in ? 1 : 0) << x << "," << y;
        }

    ::testing::Test::RecordProperty(std::string(r.name) + "_min_angle_deg", std::to_string(worst));
    ::testing::Test::RecordProperty(std::string(r.name) + "_triangles",
                                    std::to_string(tris.size()));
    std::printf("[ mesh     ] %s: %zu triangles, %d vertices, smallest angle %.2f degrees\n",
                r.name, tris.size(), g.NumOfMeshVertices(), worst);
}

TEST(GeoCDT, UnitSquareGivesTwoClockwiseTriangles)
{
    CGeoCDT g;
    const int b[4] = {g.Add_Vertex(0, 0), g.Add_Vertex(1, 0), g.Add_Vertex(1, 1),
                      g.Add_Vertex(0, 1)};
    g.Input_Boundary(4, b);
    ASSERT_EQ(g.Generate(), 1);
    const std::vector<Tri> expected = {{{{1, 0}, {0, 0}, {0, 1}}}, {{{1, 1}, {1, 0}, {0, 1}}}};
    EXPECT_EQ(MeshTriangles(g), expected);
    EXPECT_EQ(g.NumOfMeshVertices(), 4); // 45 degrees: nothing to refine
}

TEST(GeoCDT, WithoutBoundaryOnlyTheOuterTrianglesGo)
{
    // The L-shape's vertices without a boundary: the notch stays covered.
    CGeoCDT g;
    for (Pt p : std::vector<Pt>{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}})
        g.Add_Vertex(p[0], p[1]);
    ASSERT_EQ(g.Generate(), 1);
    double sum = 0;
    for (const Tri& t : MeshTriangles(g)) sum -= SignedArea(t);
    EXPECT_NEAR(sum, 350.0, 1e-9);
}

TEST(GeoCDT, EncroachedConstraintEdgeIsSplitOnce)
{
    CGeoCDT g;
    g.Add_Vertex(0, 0);
    g.Add_Vertex(10, 0);
    g.Add_Vertex(5, 1);   // in the diametral circle of edge 0-1
    g.Add_Vertex(2.5, 1); // also in that of the half 0-midpoint, which is not split again
    g.Add_Vertex(5, -8);
    g.Add_Edge(0, 1);
    ASSERT_EQ(g.Prepare(), 1);
    ASSERT_EQ(g.Split_Edge(), 1);
    ASSERT_EQ(g.NumOfMeshVertices(), 6);
    double x, y;
    g.Get_Mesh_Vertex(5, x, y);
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(g.Split_Edge(), 1); // a second call splits the halves, each once
    EXPECT_EQ(g.NumOfMeshVertices(), 7);

    CGeoCDT two;
    two.Add_Vertex(0, 0);
    two.Add_Vertex(1, 0);
    EXPECT_EQ(two.Generate(), 0);
    EXPECT_EQ(two.NumOfTriangels(), 0);
}

TEST(GeoCDT, MeshesOfRegions)
{
    const std::vector<Region> regions = {
        {"square",
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
         {},
         {{23, 31}, {71, 18}, {52, 64}, {84, 77}, {37, 86}, {12, 57}, {61, 42}},
         10000},
        {"L-shape",
         {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}},
         {},
         {{50, 50}, {150, 40}, {40, 150}, {70, 120}},
         30000},
        // The hole's corners are input vertices, its sides constraint edges.
        {"square with hole",
         {{0, 0}, {400, 0}, {400, 400}, {0, 400}},
         {{150, 150}, {250, 150}, {250, 250}, {150, 250}},
         {{60, 70}, {330, 80}, {320, 330}, {70, 310}},
         150000},
    };
    for (const Region& r : regions) CheckRegion(r);
}

TEST(GeoCDT, CircumcentreOutsideTheBoundaryIsNotInserted)
{
    // Interior points crowd the lower side: refinement meets slivers whose circumcentres lie
    // below the square. Every vertex must stay inside the boundary and the mesh must cover the
    // square without gaps or overlaps.
    CheckRegion({"crowded side",
                 {{0, 0}, {250, 0}, {500, 0}, {750, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
                 {},
                 {{130, 22}, {410, 31}, {620, 17}, {880, 26}, {300, 500}, {700, 600}},
                 1e6});
}

TEST(GeoCDT, ConstraintEdgesAreReleasedOnce)
{
    // Two constraint edges inside a square: refinement inserts a circumcentre beside a
    // triangle whose side is an input edge and deletes that mesh edge. The input list keeps
    // owning it (a double release shows under the sanitizer), and a second generation starts
    // again from the input as given.
    CGeoCDT g;
    std::vector<int> b, in;
    for (Pt p : std::vector<Pt>{{0, 0}, {400, 0}, {400, 400}, {0, 400}})
        b.push_back(g.Add_Vertex(p[0], p[1]));
    for (Pt p : std::vector<Pt>{{114, 345}, {118, 367}, {274, 373}, {44, 179}, {37, 72}})
        in.push_back(g.Add_Vertex(p[0], p[1]));
    g.Add_Edge(in[0], in[1]);
    g.Add_Edge(in[2], in[3]);
    g.Input_Boundary(static_cast<int>(b.size()), b.data());
    ASSERT_EQ(g.Generate(), 1);
    const std::vector<Tri> first = MeshTriangles(g);
    ASSERT_FALSE(first.empty());
    for (const Tri& t : first) EXPECT_LT(SignedArea(t), 0.0);
    ASSERT_EQ(g.Generate(), 1);
    EXPECT_EQ(MeshTriangles(g), first);
}

} // namespace

namespace {

// ---- Index-order insertion as a plain reference ---------------------------------------------

using Corners = std::array<int, 3>;

// Sign of the in-circle determinant of integer points, exact (positive: d inside the circle
// of a counter-clockwise a, b, c).
int ExactIncircle(const Pt& a, const Pt& b, const Pt& c, const Pt& d)
{
    const __int128 adx = static_cast<int64_t>(a[0] - d[0]), ady = static_cast<int64_t>(a[1] - d[1]);
    const __int128 bdx = static_cast<int64_t>(b[0] - d[0]), bdy = static_cast<int64_t>(b[1] - d[1]);
    const __int128 cdx = static_cast<int64_t>(c[0] - d[0]), cdy = static_cast<int64_t>(c[1] - d[1]);
    const __int128 det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                         (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                         (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    return det > 0 ? 1 : (det < 0 ? -1 : 0);
}

int ExactTurn(const Pt& a, const Pt& b, const Pt& c)
{
    const __int128 t = static_cast<__int128>(static_cast<int64_t>(b[0] - a[0])) *
                           static_cast<int64_t>(c[1] - a[1]) -
                       static_cast<__int128>(static_cast<int64_t>(c[0] - a[0])) *
                           static_cast<int64_t>(b[1] - a[1]);
    return t > 0 ? 1 : (t < 0 ? -1 : 0);
}

// The mesher's triangulation step done the plain way on points with even integer
// coordinates (so that the first triangle's corners are integers too): every vertex inserted
// in index order, each triangle whose circle holds the vertex or passes through it replaced,
// the new triangles appended. Answers the triangles of input vertices in list order.
std::vector<Corners> IndexOrderDelaunay(std::vector<Pt> pts)
{
    const int n = static_cast<int>(pts.size());
    double x0 = pts[0][0], x1 = x0, y0 = pts[0][1], y1 = y0;
    for (const Pt& p : pts) {
        x0 = std::min(x0, p[0]);
        x1 = std::max(x1, p[0]);
        y0 = std::min(y0, p[1]);
        y1 = std::max(y1, p[1]);
    }
    const double d = std::max(x1 - x0, y1 - y0), xm = (x1 + x0) * 0.5, ym = (y1 + y0) * 0.5;
    pts.push_back({xm - 2 * d, ym - d});
    pts.push_back({xm, ym + 2 * d});
    pts.push_back({xm + 2 * d, ym - d});
    std::vector<Corners> tris = {{n, n + 1, n + 2}};
    for (int i = 0; i < n; ++i) {
        std::vector<std::pair<int, int>> edges;
        for (int t = static_cast<int>(tris.size()) - 1; t >= 0; --t) {
            const Corners& c = tris[t];
            const int turn = ExactTurn(pts[c[0]], pts[c[1]], pts[c[2]]);
            if (turn == 0) continue;
            const int in = ExactIncircle(pts[c[0]], pts[c[1]], pts[c[2]], pts[i]) * turn;
            if (in < 0) continue;
            edges.push_back({c[0], c[1]});
            edges.push_back({c[1], c[2]});
            edges.push_back({c[2], c[0]});
            tris.erase(tris.begin() + t);
        }
        for (int k = static_cast<int>(edges.size()) - 2; k >= 0; --k)
            for (int m = static_cast<int>(edges.size()) - 1; m > k; --m) {
                const auto &e = edges[k], &f = edges[m];
                if ((e.first == f.first && e.second == f.second) ||
                    (e.first == f.second && e.second == f.first)) {
                    edges.erase(edges.begin() + m);
                    edges.erase(edges.begin() + k);
                    break;
                }
            }
        for (const auto& e : edges) tris.push_back({e.first, e.second, i});
    }
    std::vector<Corners> out;
    for (const Corners& c : tris)
        if (c[0] < n && c[1] < n && c[2] < n) out.push_back(c);
    return out;
}

// The triangulation step of the mesher (no boundary, no refinement) as corner coordinates.
std::vector<Tri> MesherDelaunay(const std::vector<Pt>& pts)
{
    CGeoCDT g;
    for (const Pt& p : pts) g.Add_Vertex(p[0], p[1]);
    EXPECT_EQ(g.Prepare(), 1);
    EXPECT_EQ(g.Split_Edge(), 1);
    EXPECT_EQ(g.Form_Delaunay_P(), 1);
    return MeshTriangles(g);
}

TEST(GeoCDT, TrianglesAndTheirOrderAreThoseOfIndexOrderInsertion)
{
    std::mt19937 gen(18);
    auto random_points = [&](int n, int range) {
        std::vector<Pt> p;
        for (int i = 0; i < n; ++i)
            p.push_back(
                {2.0 * static_cast<int>(gen() % range), 2.0 * static_cast<int>(gen() % range)});
        return p;
    };
    struct Case {
        std::string what;
        std::vector<Pt> pts;
    };
    std::vector<Case> cases;
    std::vector<Pt> grid, lines, circle;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 7; ++j) grid.push_back({4.0 * ((i * 5) % 9), 6.0 * j});
    cases.push_back({"grid, every four neighbours on one circle", grid});
    for (int i = 0; i < 30; ++i) lines.push_back({2.0 * i, 10.0});
    for (int i = 0; i < 20; ++i) lines.push_back({20.0, 2.0 * i - 4});
    for (int i = 0; i < 15; ++i) lines.push_back({2.0 * i, 2.0 * i});
    cases.push_back({"points along three crossing lines", lines});
    // Lattice points of the circle of radius 130 about (0, 0), then its centre.
    const int r = 65;
    for (int x = -r; x <= r; ++x)
        for (int y = -r; y <= r; ++y)
            if (x * x + y * y == r * r) circle.push_back({2.0 * x, 2.0 * y});
    std::shuffle(circle.begin(), circle.end(), gen);
    circle.push_back({0, 0});
    cases.push_back({"points of one circle", circle});
    for (int round = 0; round < 20; ++round)
        cases.push_back({"random with repeats " + std::to_string(round),
                         random_points(10 + round * 7, 4 + round)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Corners> want = IndexOrderDelaunay(c.pts);
        for (const Corners& t : want)
            ASSERT_TRUE(t[2] > t[0] && t[2] > t[1]) << "the newest corner comes last";
        // Triangles sharing their newest corner are listed by their first corner.
        std::stable_sort(want.begin(), want.end(), [](const Corners& a, const Corners& b) {
            return a[2] != b[2] ? a[2] < b[2] : a[0] < b[0];
        });
        std::vector<Tri> expected;
        for (const Corners& t : want) expected.push_back({c.pts[t[0]], c.pts[t[1]], c.pts[t[2]]});
        EXPECT_EQ(MesherDelaunay(c.pts), expected);
    }
}

} // namespace

namespace {

// ---- Valid meshes ---------------------------------------------------------------------------

struct Input {
    std::string what;
    std::vector<Pt> boundary; // counter-clockwise
    std::vector<Pt> inside;
};

double RingArea(const std::vector<Pt>& r)
{
    double a = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const Pt &p = r[i], &q = r[(i + 1) % r.size()];
        a += 0.5 * (p[0] * q[1] - q[0] * p[1]);
    }
    return a;
}

// Generate's mesh is a triangulation of the region: every triangle clockwise with an area, no
// directed side used twice, every side without a partner lying on the boundary, and the areas
// summing to the region's. (Together these leave no room for an overlap or a gap.)
void ExpectValidMesh(const Input& in)
{
    SCOPED_TRACE(in.what);
    CGeoCDT g;
    std::vector<int> b;
    for (const Pt& p : in.boundary) b.push_back(g.Add_Vertex(p[0], p[1]));
    for (const Pt& p : in.inside) g.Add_Vertex(p[0], p[1]);
    g.Input_Boundary(static_cast<int>(b.size()), b.data());
    ASSERT_EQ(g.Generate(), 1);
    const std::vector<Tri> tris = MeshTriangles(g);
    ASSERT_FALSE(tris.empty());
    const Pt o = in.boundary[0];
    std::map<std::pair<Pt, Pt>, int> sides;
    long double sum = 0;
    int flat = 0;
    for (const Tri& t : tris) {
        const long double ax = t[0][0] - o[0], ay = t[0][1] - o[1], bx = t[1][0] - o[0],
                          by = t[1][1] - o[1], cx = t[2][0] - o[0], cy = t[2][1] - o[1];
        const long double area = 0.5L * ((bx - ax) * (cy - ay) - (cx - ax) * (by - ay));
        if (!(area < 0)) ++flat;
        sum -= area;
        for (int k = 0; k < 3; ++k) ++sides[{t[k], t[(k + 1) % 3]}];
    }
    EXPECT_EQ(flat, 0) << "triangles not clockwise or of no area";
    const auto boundary = Ring(in.boundary);
    int twice = 0, loose = 0;
    for (const auto& s : sides) {
        if (s.second > 1) ++twice;
        if (sides.count({s.first.second, s.first.first})) continue;
        // A side without a partner lies along the boundary: its midpoint is on it.
        const Pt &p = s.first.first, &q = s.first.second;
        const CGeoVertex m((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, 0.0);
        bool on = false;
        for (size_t i = 0; i < in.boundary.size() && !on; ++i) {
            const Pt &u = in.boundary[i], &w = in.boundary[(i + 1) % in.boundary.size()];
            on = CGeoEdge2D(CGeoVertex(u[0], u[1], 0.0), CGeoVertex(w[0], w[1], 0.0))
                     .IsVertexOn_InCludeNode(const_cast<CGeoVertex&>(m));
        }
        if (!on) ++loose;
    }
    EXPECT_EQ(twice, 0) << "sides used twice in one direction: triangles overlap";
    EXPECT_EQ(loose, 0) << "sides inside the region with a triangle on one side only";
    const double area = RingArea(in.boundary);
    EXPECT_NEAR(static_cast<double>(sum), area, 1e-9 * area);
    (void)boundary;

    // No vertex was inserted twice (two copies a rounding apart would leave slivers between
    // them): no two mesh vertices are equal in the kernel's sense.
    std::vector<Pt> v(g.NumOfMeshVertices());
    for (int i = 0; i < g.NumOfMeshVertices(); ++i) g.Get_Mesh_Vertex(i, v[i][0], v[i][1]);
    std::sort(v.begin(), v.end());
    int copies = 0;
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size() && v[j][0] - v[i][0] <= GEO_TOLERANCE; ++j)
            if (std::fabs(v[j][1] - v[i][1]) <= GEO_TOLERANCE) ++copies;
    EXPECT_EQ(copies, 0) << "vertices inserted twice";
}

// The benchmark's input: n points along the sides of the 10,000 square, n points inside.
Input SquareWithInside(int n, uint32_t seed)
{
    Input in{"square with inside points " + std::to_string(n), {}, {}};
    const int side = n / 4;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < side; ++i) {
            const double t = 10000.0 * i / side;
            const double xs[4] = {t, 10000, 10000 - t, 0}, ys[4] = {0, t, 10000, 10000 - t};
            in.boundary.push_back({xs[k], ys[k]});
        }
    uint32_t s = seed;
    auto next = [&]() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    };
    for (int i = 0; i < n; ++i)
        in.inside.push_back({10000 * (0.01 + 0.98 * next()), 10000 * (0.01 + 0.98 * next())});
    return in;
}

TEST(GeoCDT, GeneratedMeshesNeitherOverlapNorLeaveGaps)
{
    std::vector<Input> inputs;
    inputs.push_back(SquareWithInside(2000, 777));

    // A grid: every four neighbours lie on one circle.
    Input grid{"grid", {}, {}};
    for (int i = 0; i < 10; ++i) grid.boundary.push_back({10.0 * i, 0});
    for (int i = 0; i < 10; ++i) grid.boundary.push_back({100, 10.0 * i});
    for (int i = 10; i > 0; --i) grid.boundary.push_back({10.0 * i, 100});
    for (int i = 10; i > 0; --i) grid.boundary.push_back({0, 10.0 * i});
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) grid.inside.push_back({10.0 * i, 10.0 * j});
    inputs.push_back(grid);

    // Boundaries below are dense next to the inside points: the triangulation is not
    // constrained, so a boundary side whose diametral circle holds a vertex is no edge of it,
    // and the triangles that take its place reach a super vertex and go.
    auto square_outline = [](Input& in, Pt o, double size, int per_side) {
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < per_side; ++i) {
                const double t = size * i / per_side;
                const double xs[4] = {t, size, size - t, 0}, ys[4] = {0, t, size, size - t};
                in.boundary.push_back({o[0] + xs[k], o[1] + ys[k]});
            }
    };
    // Points along lines: the diagonals and a middle line of the square.
    Input lines{"points along lines", {}, {}};
    square_outline(lines, {0, 0}, 60, 30);
    for (int i = 2; i < 29; ++i) {
        lines.inside.push_back({2.0 * i, 2.0 * i});
        if (i != 15) lines.inside.push_back({2.0 * i, 60 - 2.0 * i}); // (30, 30) is taken
        lines.inside.push_back({2.0 * i, 31.0});
    }
    inputs.push_back(lines);

    // Seeded random points in a square far from the origin.
    std::mt19937 gen(19);
    for (const Pt far : {Pt{3e6, -7e6}, Pt{-2.5e7, 4e7}}) {
        Input r{"random far from the origin", {}, {}};
        square_outline(r, far, 500, 100);
        std::uniform_real_distribution<double> u(10, 490);
        for (int i = 0; i < 300; ++i) r.inside.push_back({far[0] + u(gen), far[1] + u(gen)});
        inputs.push_back(r);
    }
    for (const Input& in : inputs) ExpectValidMesh(in);
}

} // namespace

namespace {

// Reports shown since the reporter was switched on, as message-box texts.
std::vector<std::string> Reported(const std::function<void()>& run)
{
    tell_error(-8888, "TRUE");
    PlatformClearMessageBoxLog();
    run();
    std::vector<std::string> out;
    for (const MessageBoxRecord& r : PlatformMessageBoxLog()) out.push_back(r.text);
    PlatformClearMessageBoxLog();
    return out;
}

TEST(GeoCDT, CoordinatesThatAreNotFiniteAreRefusedWithAReport)
{
    const double bad[] = {NAN, INFINITY, -INFINITY, 1e300};
    for (double v : bad) {
        SCOPED_TRACE(v);
        CGeoCDT g;
        const int b[4] = {g.Add_Vertex(0, 0), g.Add_Vertex(10, 0), g.Add_Vertex(10, 10),
                          g.Add_Vertex(0, 10)};
        g.Add_Vertex(5, v);
        g.Input_Boundary(4, b);
        int rc = -1;
        const std::vector<std::string> boxes = Reported([&] { rc = g.Generate(); });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(g.NumOfTriangels(), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("网格顶点 4"), std::string::npos) << boxes[0];

        // The ear cutter refuses them too (a huge finite coordinate is its to take).
        if (std::isfinite(v)) continue;
        const CGeoVertex ring[4] = {CGeoVertex(0.0, 0.0, 0.0), CGeoVertex(10.0, 0.0, 0.0),
                                    CGeoVertex(10.0, v, 0.0), CGeoVertex(0.0, 10.0, 0.0)};
        CGeoPolygon poly(4, ring);
        EXPECT_EQ(Reported([&] { rc = poly.Triangulate_CutEar(); }).size(), 1u);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(poly.NumOfTriangles(), 0);
    }
}

} // namespace
