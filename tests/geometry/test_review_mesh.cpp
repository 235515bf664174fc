// Ear cutting where the kernel's absolute tolerance is coarse next to the polygon: the
// point-in test of an ear triangle then accepts vertices that lie right of it (a crossing
// with a side it takes as collinear or as horizontal is dropped), and the ear search must
// still answer as the plain scan over every remaining vertex does.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/Geometry.h"

namespace {

using Tri = std::array<int, 3>;

// The ear search as a scan of every corner and every remaining vertex.
int plain_cut(const CGeoPolygon& poly, std::vector<Tri>& out)
{
    out.clear();
    const int n = static_cast<int>(poly.m_Vertices.size());
    const int dir = poly.PolygonDirection();
    if (n < 3 || dir == CGeoPolygon::DIRECTION_UNKNOWN) return 0;
    std::vector<int> index;
    CGeoPolygon ring;
    for (int s = 0; s < n; ++s) {
        const int i = dir == CGeoPolygon::DIRECTION_CLOCKWISE ? n - 1 - s : s;
        if (ring.AddVertex(*poly.m_Vertices[i])) index.push_back(i);
    }
    while (index.size() >= 3) {
        int ear = -1, p = 0, q = 0;
        for (int k = 0; k < static_cast<int>(index.size()) && ear < 0; ++k) {
            p = ring.PreviousVertex(k);
            q = ring.NextVertex(k);
            CGeoPolygon t;
            t.AddVertex(*ring.m_Vertices[p]);
            t.AddVertex(*ring.m_Vertices[k]);
            t.AddVertex(*ring.m_Vertices[q]);
            if (!(static_cast<double>(static_cast<float>(t.Area())) > 1e-5)) continue;
            bool empty = true;
            for (int m = 0; m < static_cast<int>(index.size()) && empty; ++m)
                if (m != p && m != k && m != q && t.IsPointIn(*ring.m_Vertices[m])) empty = false;
            if (empty) ear = k;
        }
        if (ear < 0) {
            out.clear();
            return 0;
        }
        out.push_back({index[p], index[ear], index[q]});
        index.erase(index.begin() + ear);
        delete ring.m_Vertices[ear];
        ring.m_Vertices.erase(ring.m_Vertices.begin() + ear);
    }
    return 1;
}

void expect_plain(const std::vector<std::array<double, 2>>& pts, const char* what)
{
    std::vector<CGeoVertex> v;
    for (const auto& p : pts) v.emplace_back(p[0], p[1], 0.0);
    CGeoPolygon poly(static_cast<int>(v.size()), v.data());
    std::vector<Tri> want;
    const int rc = plain_cut(poly, want);
    EXPECT_EQ(poly.Triangulate_CutEar(), rc) << what;
    std::vector<Tri> got;
    for (size_t t = 0; t < poly.m_TriP1.size(); ++t)
        got.push_back({poly.m_TriP1[t], poly.m_TriP2[t], poly.m_TriP3[t]});
    EXPECT_EQ(got, want) << what;
}

} // namespace

TEST(ReviewMesh, EarSearchCountsVerticesTheTriangleTestAccepts)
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
    for (const Case& c : cases) expect_plain(c.pts, c.what);

    // Small star polygons far from the origin, where 1e-5 is a sizeable part of a side.
    std::mt19937 gen(7);
    for (int round = 0; round < 300; ++round) {
        const int n = 3 + static_cast<int>(gen() % 40);
        std::vector<std::array<double, 2>> pts;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n, r = 1 + (gen() % 100) / 50.0;
            pts.push_back({1000 + 0.01 * r * std::cos(a), -1000 + 0.01 * r * std::sin(a)});
        }
        expect_plain(pts, ("star " + std::to_string(round)).c_str());
    }
}
