// Polygons: classification, point-in and diagonal tests, ear cutting and the Delaunay
// triangulation of a polygon. Two plain transcriptions of the triangulations, scanning every
// vertex and triangle, check that the library's searches find the same triangles in the same
// order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/GeoDelaunayEngine.h"
#include "geometry/Geometry.h"

namespace {

using Tri = std::array<int, 3>;

std::vector<Tri> Triangles(const CGeoPolygon& p)
{
    std::vector<Tri> out;
    for (size_t t = 0; t < p.m_TriP1.size(); ++t)
        out.push_back({p.m_TriP1[t], p.m_TriP2[t], p.m_TriP3[t]});
    return out;
}

double SignedArea(const CGeoPolygon& p, const Tri& t)
{
    const CGeoVertex &a = *p.m_Vertices[t[0]], &b = *p.m_Vertices[t[1]], &c = *p.m_Vertices[t[2]];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

CGeoPolygon* Make(const std::vector<std::array<double, 2>>& pts)
{
    std::vector<CGeoVertex> v;
    for (const auto& p : pts) v.emplace_back(p[0], p[1], 0.0);
    return new CGeoPolygon(static_cast<int>(v.size()), v.data());
}

// Ear cutting the plain way: every corner tested in order against every vertex.
int ReferenceCutEar(const CGeoPolygon& poly, std::vector<Tri>& out)
{
    out.clear();
    const int n = static_cast<int>(poly.m_Vertices.size());
    if (n < 3) return 0;
    const auto dir = poly.PolygonDirection();
    if (dir == CGeoPolygon::DIRECTION_UNKNOWN) return 0;
    std::vector<int> index;
    CGeoPolygon q;
    for (int s = 0; s < n; ++s) {
        const int i = dir == CGeoPolygon::DIRECTION_CLOCKWISE ? n - 1 - s : s;
        if (q.AddVertex(*poly.m_Vertices[i])) index.push_back(i);
    }
    if (index.size() < 3) return 0;
    while (index.size() >= 3) {
        const int m = static_cast<int>(index.size());
        int ear = -1, p = 0, r = 0;
        for (int k = 0; k < m && ear < 0; ++k) {
            p = q.PreviousVertex(k);
            r = q.NextVertex(k);
            CGeoPolygon t;
            t.AddVertex(*q.m_Vertices[p]);
            t.AddVertex(*q.m_Vertices[k]);
            t.AddVertex(*q.m_Vertices[r]);
            if (!(static_cast<float>(t.Area()) > 1e-5)) continue;
            bool empty = true;
            for (int j = 0; j < m && empty; ++j)
                if (j != p && j != k && j != r && t.IsPointIn(*q.m_Vertices[j])) empty = false;
            if (empty) ear = k;
        }
        if (ear < 0) {
            out.clear();
            return 0;
        }
        out.push_back({index[p], index[ear], index[r]});
        index.erase(index.begin() + ear);
        delete q.m_Vertices[ear];
        q.m_Vertices.erase(q.m_Vertices.begin() + ear);
    }
    return 1;
}

// The library's ear search answers as the plain scan does, triangle for triangle.
void ExpectPlainCut(const std::vector<std::array<double, 2>>& pts, const char* what)
{
    std::unique_ptr<CGeoPolygon> p(Make(pts));
    std::vector<Tri> want;
    const int rc = ReferenceCutEar(*p, want);
    EXPECT_EQ(p->Triangulate_CutEar(), rc) << what;
    EXPECT_EQ(Triangles(*p), want) << what;
}

// The polygon's Delaunay triangulation the plain way, scanning every triangle.
void ReferenceDelaunay(const CGeoPolygon& poly, std::vector<Tri>& out)
{
    out.clear();
    const int n = static_cast<int>(poly.m_Vertices.size());
    double x0 = poly.m_Vertices[0]->x, x1 = x0, y0 = poly.m_Vertices[0]->y, y1 = y0;
    for (const CGeoVertex* v : poly.m_Vertices) {
        x0 = std::min(x0, v->x);
        x1 = std::max(x1, v->x);
        y0 = std::min(y0, v->y);
        y1 = std::max(y1, v->y);
    }
    const double d = std::max(x1 - x0, y1 - y0), xm = (x1 + x0) * 0.5, ym = (y1 + y0) * 0.5;
    std::vector<CGeoVertex> w;
    for (const CGeoVertex* v : poly.m_Vertices) w.push_back(*v);
    w.emplace_back(xm - 2 * d, ym - d, 0.0);
    w.emplace_back(xm, ym + 2 * d, 0.0);
    w.emplace_back(xm + 2 * d, ym - d, 0.0);
    std::vector<Tri> tris = {{n, n + 1, n + 2}};
    for (int i = 0; i < n; ++i) {
        std::vector<std::array<int, 2>> edges;
        for (size_t j = 0; j < tris.size();) {
            const Tri t = tris[j];
            if (CGeoPolygon::IsInCircle_New(w[i], w[t[0]], w[t[1]], w[t[2]])) {
                edges.push_back({t[0], t[1]});
                edges.push_back({t[1], t[2]});
                edges.push_back({t[2], t[0]});
                tris.erase(tris.begin() + j);
            } else {
                ++j;
            }
        }
        for (int k = static_cast<int>(edges.size()) - 2; k >= 0; --k)
            for (int m = static_cast<int>(edges.size()) - 1; m > k; --m)
                if ((edges[k][0] == edges[m][0] && edges[k][1] == edges[m][1]) ||
                    (edges[k][0] == edges[m][1] && edges[k][1] == edges[m][0])) {
                    edges.erase(edges.begin() + m);
                    edges.erase(edges.begin() + k);
                    break;
                }
        for (const auto& e : edges)
            if (static_cast<int>(tris.size()) < 4 * n) tris.push_back({e[0], e[1], i});
    }
    for (int t = static_cast<int>(tris.size()) - 1; t >= 0; --t) {
        const Tri& c = tris[t];
        bool drop = c[0] >= n || c[1] >= n || c[2] >= n;
        for (int k = 0; k < 3 && !drop; ++k) {
            const int a = c[k], b = c[(k + 1) % 3];
            if (b == poly.PreviousVertex(a) || b == poly.NextVertex(a)) continue;
            drop = !poly.IsPointIn((w[a] + w[b]) * 0.5);
        }
        if (drop) tris.erase(tris.begin() + t);
    }
    out = tris;
}

// A star-shaped polygon of n vertices with pseudo-random radii (deterministic).
std::vector<std::array<double, 2>> Star(int n, double radius, uint32_t seed)
{
    std::vector<std::array<double, 2>> pts;
    uint32_t s = seed;
    for (int i = 0; i < n; ++i) {
        s = s * 1664525u + 1013904223u;
        const double r = radius * (0.35 + 0.65 * (s >> 8) / 16777216.0);
        const double a = 2 * M_PI * i / n;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

TEST(GeoPolygon, ClassificationAndTests)
{
    CGeoPolygon square;
    for (auto p : {CGeoVertex(0.0, 0.0, 0.0), CGeoVertex(1.0, 0.0, 0.0), CGeoVertex(1.0, 1.0, 0.0),
                   CGeoVertex(0.0, 1.0, 0.0)})
        square.AddVertex(p);
    EXPECT_EQ(square.AddVertex(CGeoVertex(1.0 - 0.9e-5, 1.0, 0.0)), 0); // equal within 1e-5
    EXPECT_EQ(square.AddVertex(CGeoVertex(1.0, 1.0, 1.0)), 5);          // z differs
    delete square.m_Vertices.back();
    square.m_Vertices.pop_back();
    EXPECT_DOUBLE_EQ(square.Area(), 1.0);
    EXPECT_EQ(square.PolygonDirection(), CGeoPolygon::DIRECTION_COUNTERCLOCKWISE);
    EXPECT_EQ(square.PolygonType(), CGeoPolygon::POLYGON_CONVEX);
    EXPECT_EQ(square.PolygonVertexType(2), CGeoPolygon::VERTEX_CONVEX);
    EXPECT_EQ(square.PolygonVertexType(4), CGeoPolygon::VERTEX_UNKNOWN);
    EXPECT_EQ(square.Diagonal(0, 2), 1);

    std::unique_ptr<CGeoPolygon> line(Make({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(line->PolygonVertexType(1), CGeoPolygon::VERTEX_CONCAVE);
    EXPECT_EQ(line->PolygonDirection(), CGeoPolygon::DIRECTION_COUNTERCLOCKWISE);
    CGeoPolygon empty;
    EXPECT_EQ(empty.PolygonVertexType(0), CGeoPolygon::VERTEX_UNKNOWN);
    EXPECT_EQ(empty.PolygonType(), CGeoPolygon::POLYGON_UNKNOWN);
    EXPECT_EQ(empty.IsPointIn(CGeoVertex(0.0, 0.0, 0.0)), 0);

    // The segment 0-2 passes through vertex 4, adjacent to neither end.
    std::unique_ptr<CGeoPolygon> hex(Make({{0, 0}, {1, -1}, {2, 0}, {2, 1}, {1, 0}, {0, 1}}));
    EXPECT_EQ(hex->Diagonal(0, 2), 0);
    EXPECT_EQ(hex->PolygonType(), CGeoPolygon::POLYGON_CONCAVE);
    EXPECT_EQ(hex->PolygonVertexType(4), CGeoPolygon::VERTEX_CONCAVE);

    // A diamond: the ray from some test points runs through vertices where the boundary
    // passes through.
    std::unique_ptr<CGeoPolygon> diamond(Make({{1, 0}, {2, 1}, {1, 2}, {0, 1}}));
    struct In {
        double x, y;
        int in;
    } cases[] = {{1, 1, 1},     {1.5, 1, 1}, {0.5, 1, 1},   {2.5, 1, 0},   {-0.5, 1, 0},
                 {1.5, 0.5, 1}, {2, 1, 1},   {1.5, 1.5, 1}, {0.2, 0.2, 0}, {1, 2.0001, 0}};
    for (const In& c : cases)
        EXPECT_EQ(diamond->IsPointIn(CGeoVertex(c.x, c.y, 0.0)), c.in) << c.x << "," << c.y;
}

TEST(GeoPolygon, EarCuttingGivesCounterClockwiseTriangles)
{
    struct Case {
        std::vector<std::array<double, 2>> pts;
        std::vector<Tri> expected;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 0, 1}, {3, 1, 2}}},
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 3, 2}, {0, 2, 1}}}, // clockwise
        {{{0, 0}, {1, 0}, {0, 1}}, {{2, 0, 1}}},
        // Concave: an arrow head whose corner 0 is no ear.
        {{{1, 1}, {0, 0}, {3, 1}, {0, 2}}, {{0, 1, 2}, {3, 0, 2}}},
        // Repeated vertices, which the array constructors accept, are left out.
        {{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {{4, 0, 1}, {4, 1, 3}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CGeoPolygon> p(Make(c.pts));
        ASSERT_EQ(p->Triangulate_CutEar(), 1);
        EXPECT_EQ(Triangles(*p), c.expected);
        for (const Tri& t : Triangles(*p)) EXPECT_GT(SignedArea(*p, t), 0.0);
        p->Clear();
        EXPECT_EQ(p->NumOfTriangles(), static_cast<int>(c.expected.size())); // Clear keeps them
    }
}

TEST(GeoPolygon, EarCuttingFailsWithoutAnEar)
{
    // Collinear vertices have no ear; a polygon crossing itself runs out of ears half way.
    // Neither may answer success with a partial triangulation.
    const std::vector<std::vector<std::array<double, 2>>> cases = {
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
        {{0, 0}, {4, 0}, {4, 4}, {1, -1}, {3, -1}, {0, 4}},
        {{0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto& pts : cases) {
        std::unique_ptr<CGeoPolygon> p(Make(pts));
        EXPECT_NE(p->PolygonDirection(), CGeoPolygon::DIRECTION_UNKNOWN);
        std::vector<Tri> ref;
        EXPECT_EQ(ReferenceCutEar(*p, ref), 0);
        EXPECT_EQ(p->Triangulate_CutEar(), 0);
        EXPECT_EQ(p->NumOfTriangles(), 0);
    }
}

TEST(GeoPolygon, EarCuttingMatchesThePlainSearch)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const int n = 8 + static_cast<int>(seed * 7 % 60);
        // Unit and large scales: near the tolerance and far from it.
        for (double radius : {0.05, 100.0}) {
            auto pts = Star(n, radius, seed);
            if (seed % 3 == 0) std::reverse(pts.begin(), pts.end());
            std::unique_ptr<CGeoPolygon> p(Make(pts));
            std::vector<Tri> ref;
            const int r = ReferenceCutEar(*p, ref);
            ASSERT_EQ(p->Triangulate_CutEar(), r) << seed;
            EXPECT_EQ(Triangles(*p), ref) << "seed " << seed << " radius " << radius;
            if (r) {
                double sum = 0;
                for (const Tri& t : ref) sum += SignedArea(*p, t);
                EXPECT_NEAR(sum, std::fabs(p->Area()), 1e-9 * radius * radius);
            }
        }
    }
}

TEST(GeoPolygon, DelaunayTriangulation)
{
    {
        std::unique_ptr<CGeoPolygon> p(Make({{0, 0}, {1, 0}, {0, 1}}));
        ASSERT_EQ(p->Triangulate_Delauney(), 1);
        const std::vector<Tri> t = Triangles(*p);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_LT(SignedArea(*p, t[0]), 0.0);
        EXPECT_EQ(t[0], (Tri{1, 0, 2}));
    }
    {
        // Convex hexagon with no four vertices on a circle: n - 2 clockwise triangles.
        std::unique_ptr<CGeoPolygon> p(
            Make({{0, 0}, {3, 0}, {4, 1.5}, {3.2, 3}, {0.5, 3.3}, {-1, 1.4}}));
        ASSERT_EQ(p->Triangulate_Delauney(), 1);
        const std::vector<Tri> t = Triangles(*p);
        EXPECT_EQ(t.size(), 4u);
        for (const Tri& tri : t) EXPECT_LT(SignedArea(*p, tri), 0.0);
        std::vector<Tri> ref;
        ReferenceDelaunay(*p, ref);
        EXPECT_EQ(t, ref);
    }
    {
        // L-shape: the triangle across the notch goes and nothing fills its place.
        std::unique_ptr<CGeoPolygon> p(Make({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
        ASSERT_EQ(p->Triangulate_Delauney(), 1);
        const std::vector<Tri> t = Triangles(*p);
        double sum = 0;
        for (const Tri& tri : t) {
            EXPECT_LT(SignedArea(*p, tri), 0.0);
            sum -= SignedArea(*p, tri);
            for (int k = 0; k < 3; ++k) EXPECT_FALSE(tri[k] == 2 && tri[(k + 1) % 3] == 4);
        }
        EXPECT_DOUBLE_EQ(sum, 3.0);
        std::vector<Tri> ref;
        ReferenceDelaunay(*p, ref);
        EXPECT_EQ(t, ref);
    }
    CGeoPolygon two;
    two.AddVertex(CGeoVertex(0.0, 0.0, 0.0));
    two.AddVertex(CGeoVertex(1.0, 0.0, 0.0));
    EXPECT_EQ(two.Triangulate_Delauney(), 0);
}

TEST(GeoPolygon, DelaunayMatchesThePlainSearch)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        for (double radius : {0.05, 1000.0}) {
            std::unique_ptr<CGeoPolygon> p(
                Make(Star(10 + static_cast<int>(seed * 13 % 150), radius, seed)));
            std::vector<Tri> ref;
            ReferenceDelaunay(*p, ref);
            ASSERT_EQ(p->Triangulate_Delauney(), 1);
            EXPECT_EQ(Triangles(*p), ref) << "seed " << seed << " radius " << radius;
        }
    }
}

TEST(GeoPolygon, PreparedRingAnswersAsThePolygon)
{
    // Points on vertices, on sides, level with vertices and scattered, for a star and for a
    // square whose sides hold collinear vertices.
    std::vector<std::vector<std::array<double, 2>>> shapes = {Star(200, 100.0, 7),
                                                              Star(50, 0.01, 3)};
    std::vector<std::array<double, 2>> sq;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 10; ++i) {
            const double t = 10.0 * i;
            const double xs[4] = {t, 100, 100 - t, 0}, ys[4] = {0, t, 100, 100 - t};
            sq.push_back({xs[k], ys[k]});
        }
    shapes.push_back(sq);
    uint32_t s = 4242;
    for (const auto& pts : shapes) {
        std::unique_ptr<CGeoPolygon> poly(Make(pts));
        std::vector<CGeoVertex> ring;
        for (const CGeoVertex* v : poly->m_Vertices) ring.push_back(*v);
        GeoRingIndex index;
        index.Build(ring);
        double span = 0;
        for (const auto& p : pts) span = std::max({span, std::fabs(p[0]), std::fabs(p[1])});
        std::vector<CGeoVertex> probes;
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& a = pts[i];
            const auto& b = pts[(i + 1) % pts.size()];
            probes.emplace_back(a[0], a[1], 0.0);
            probes.emplace_back((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0.0);
            probes.emplace_back(a[0] - span * 0.3, a[1], 0.0);
            probes.emplace_back(a[0] + span * 0.01, a[1], 0.0);
        }
        for (int k = 0; k < 2000; ++k) {
            s = s * 1664525u + 1013904223u;
            const double x = span * 2.4 * ((s >> 8) / 16777216.0 - 0.5);
            s = s * 1664525u + 1013904223u;
            const double y = span * 2.4 * ((s >> 8) / 16777216.0 - 0.5);
            probes.emplace_back(x, y, 0.0);
        }
        for (const CGeoVertex& p : probes)
            ASSERT_EQ(index.IsPointIn(p), poly->IsPointIn(p)) << p.x << "," << p.y;
    }
}

TEST(GeoPolygon, CancellingEdgePairsMatchesThePairwiseScan)
{
    // Buffers long enough for the counting form, with pairs, triples and reversed edges.
    uint32_t s = 99;
    for (int round = 0; round < 20; ++round) {
        std::vector<std::pair<int, int>> edges;
        const int n = 49 + round * 17;
        for (int k = 0; k < n; ++k) {
            s = s * 1664525u + 1013904223u;
            const int a = static_cast<int>((s >> 8) % 12), b = static_cast<int>((s >> 16) % 12);
            edges.push_back((s & 1) ? std::make_pair(a, b) : std::make_pair(b, a));
        }
        std::vector<std::pair<int, int>> plain = edges;
        for (int k = static_cast<int>(plain.size()) - 2; k >= 0; --k)
            for (int m = static_cast<int>(plain.size()) - 1; m > k; --m)
                if ((plain[k].first == plain[m].first && plain[k].second == plain[m].second) ||
                    (plain[k].first == plain[m].second && plain[k].second == plain[m].first)) {
                    plain.erase(plain.begin() + m);
                    plain.erase(plain.begin() + k);
                    break;
                }
        geo_cancel_pairs(edges);
        EXPECT_EQ(edges, plain) << round;
    }
}

TEST(GeoPolygon, InCircleTests)
{
    const CGeoVertex b(0.0, 0.0, 0.0), c(2.0, 0.0, 0.0), d(0.0, 2.0, 0.0);
    struct Case {
        CGeoVertex a;
        int in;
    } cases[] = {{{1.0, 1.0, 0.0}, 1}, {{2.0, 2.0, 0.0}, 1}, {{2.1, 2.1, 0.0}, 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(CGeoPolygon::IsInCircle_New(k.a, b, c, d), k.in);
        EXPECT_EQ(CGeoPolygon::IsInCircle(k.a, b, c, d), k.in);
        EXPECT_EQ(CGeoPolygon::IsInCircle(k.a, d, b, c), k.in); // the other bisector branches
        EXPECT_EQ(CGeoPolygon::IsInCircle(k.a, c, d, b), k.in);
    }
    const CGeoVertex far(5.0, 5.0, 0.0);
    EXPECT_EQ(CGeoPolygon::IsInCircle_New(far, b, c, CGeoVertex(4.0, 0.0, 0.0)), 0);
    EXPECT_EQ(CGeoPolygon::IsInCircle(far, b, c, CGeoVertex(4.0, 0.0, 0.0)), 0);
    EXPECT_EQ(CGeoPolygon::IsInCircle(far, b, CGeoVertex(1.0, 1.0, 0.0), CGeoVertex(2.0, 2.0, 0.0)),
              0);
}

// Ear cutting where the kernel's absolute tolerance is coarse next to the polygon: the
// point-in test of an ear triangle then accepts vertices that lie right of it (a crossing
// with a side it takes as collinear or as horizontal is dropped), and the ear search must
// still answer as the plain scan over every remaining vertex does.
TEST(GeoPolygon, EarSearchWhereTheToleranceIsCoarse)
{
    struct Case {
        const char* what;
        std::vector<std::array<double, 2>> pts;
    };
    // In both the vertex 2 lies right of the triangle (4, 0, 1) of corner 0, yet the triangle's
    // point-in test holds it: corner 0 is no ear.
    const Case cases[] = {
        // Side 0-1 rises by less than the tolerance: it is skipped as horizontal, and vertex 2,
        // far right in its band, sees a single crossing.
        {"band of a nearly horizontal side", {{0, 0}, {4, 5e-6}, {10, 2e-6}, {10, 3}, {0, 3}}},
        // Vertex 2 lies 0.005 right of side 0-1, outside its box, with a cross product below
        // the tolerance: that crossing is dropped.
        {"strip along a shallow side", {{0, 0}, {4, 1e-3}, {4.001, 0.999e-3}, {5, 3}, {0, 3}}},
    };
    for (const Case& c : cases) ExpectPlainCut(c.pts, c.what);

    // Small star polygons far from the origin, where 1e-5 is a sizeable part of a side.
    std::mt19937 gen(7);
    for (int round = 0; round < 300; ++round) {
        const int n = 3 + static_cast<int>(gen() % 40);
        std::vector<std::array<double, 2>> pts;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n, r = 1 + (gen() % 100) / 50.0;
            pts.push_back({1000 + 0.01 * r * std::cos(a), -1000 + 0.01 * r * std::sin(a)});
        }
        ExpectPlainCut(pts, ("star " + std::to_string(round)).c_str());
    }
}

} // namespace
