// Ear cutting and meshing: a star-shaped polygon, and a square with interior points, so that the
// growth of the cost with size shows. The square's input (n points along its sides, then n
// points inside) is also meshed by CGAL when it is installed (Debian libcgal-dev), in the same
// run, so that the ratio of the two is measured on one machine; each side reports its triangle
// count, its smallest angle and the sum of its triangle areas over the square's area.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/Geometry.h"

#ifdef V3D_BENCH_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

struct Points {
    std::vector<double> x, y;
};

uint32_t next(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

// A five-lobed star-shaped outline of n vertices, radius about 10,000, counter-clockwise.
Points star(int n)
{
    Points p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = 10000 * (0.7 + 0.25 * std::cos(5 * a));
        p.x.push_back(r * std::cos(a));
        p.y.push_back(r * std::sin(a));
    }
    return p;
}

// n points spread over the 10,000 square, kept off its sides.
Points scatter(int n, double x0, double y0, double size)
{
    Points p;
    uint32_t s = 777;
    for (int i = 0; i < n; ++i) {
        p.x.push_back(x0 + size * (0.01 + 0.98 * next(s) / 16777216.0));
        p.y.push_back(y0 + size * (0.01 + 0.98 * next(s) / 16777216.0));
    }
    return p;
}

// The 10,000 square's outline with n vertices, counter-clockwise.
Points square(int n)
{
    Points p;
    const int side = std::max(1, n / 4);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < side; ++i) {
            const double t = 10000.0 * i / side;
            const double xs[4] = {t, 10000, 10000 - t, 0}, ys[4] = {0, t, 10000, 10000 - t};
            p.x.push_back(xs[k]);
            p.y.push_back(ys[k]);
        }
    return p;
}

void EarCutStar(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Points p = star(n);
    std::vector<double> z(n, 0.0);
    CGeoPolygon poly(n, p.x.data(), p.y.data(), z.data());
    for (auto _ : state) {
        const int ok = poly.Triangulate_CutEar();
        benchmark::DoNotOptimize(ok);
        if (!ok || poly.NumOfTriangles() != n - 2) state.SkipWithError("ear cutting failed");
    }
    state.SetComplexityN(n);
}

void EarCutSquare(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Points p = square(n);
    std::vector<double> z(p.x.size(), 0.0);
    CGeoPolygon poly(static_cast<int>(p.x.size()), p.x.data(), p.y.data(), z.data());
    for (auto _ : state) {
        const int ok = poly.Triangulate_CutEar();
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("ear cutting failed");
    }
    state.SetComplexityN(n);
}

// Smallest angle (degrees), area sum and count of a set of triangles, for the counters.
struct Quality {
    double smallest = 180, area = 0;
    int triangles = 0;
    void Add(double x0, double y0, double x1, double y1, double x2, double y2)
    {
        const double px[3] = {x0, x1, x2}, py[3] = {y0, y1, y2};
        for (int k = 0; k < 3; ++k) {
            const int i = (k + 1) % 3, j = (k + 2) % 3;
            const double ux = px[i] - px[k], uy = py[i] - py[k], vx = px[j] - px[k],
                         vy = py[j] - py[k];
            const double c = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
            const double a = std::acos(std::max(-1.0, std::min(1.0, c))) * 180 / M_PI;
            smallest = std::min(smallest, std::isnan(a) ? 0.0 : a);
        }
        area += 0.5 * std::fabs((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0));
        ++triangles;
    }
    void Report(benchmark::State& state, double region) const
    {
        state.counters["triangles"] = triangles;
        state.counters["min_angle"] = smallest;
        state.counters["area_ratio"] = area / region;
    }
};

Quality quality(const CGeoCDT& g)
{
    Quality q;
    for (int t = 0; t < g.NumOfTriangels(); ++t) {
        double x0, y0, x1, y1, x2, y2;
        g.Get_Triangles_Vertex(t, x0, y0, x1, y1, x2, y2);
        q.Add(x0, y0, x1, y1, x2, y2);
    }
    return q;
}

void fill(CGeoCDT& g, const Points& outline, const Points& inside)
{
    std::vector<int> b;
    for (size_t i = 0; i < outline.x.size(); ++i)
        b.push_back(g.Add_Vertex(outline.x[i], outline.y[i]));
    for (size_t i = 0; i < inside.x.size(); ++i) g.Add_Vertex(inside.x[i], inside.y[i]);
    g.Input_Boundary(static_cast<int>(b.size()), b.data());
}

// Meshes an outline of n vertices holding n interior points: Generate, or the triangulation
// steps alone (no refinement).
void mesh(benchmark::State& state, const Points& outline, const Points& inside, double region,
          bool refine)
{
    Quality q;
    for (auto _ : state) {
        CGeoCDT g;
        fill(g, outline, inside);
        const int ok = refine ? g.Generate() : g.Prepare() && g.Split_Edge() && g.Form_Delaunay_P();
        if (!ok) state.SkipWithError("meshing failed");
        state.PauseTiming();
        q = quality(g);
        state.ResumeTiming();
    }
    q.Report(state, region);
    state.SetComplexityN(state.range(0));
}

void MeshStar(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Points outline = star(n);
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        area += 0.5 * (outline.x[i] * outline.y[j] - outline.x[j] * outline.y[i]);
    }
    mesh(state, outline, scatter(n, -3000, -3000, 6000), area, true);
}

void MeshSquare(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    mesh(state, square(n), scatter(n, 0, 0, 10000), 1e8, true);
}

// The triangulation steps alone (Prepare, Split_Edge, Form_Delaunay_P) on the square.
void TriangulateSquare(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    mesh(state, square(n), scatter(n, 0, 0, 10000), 1e8, false);
}

#ifdef V3D_BENCH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_2<Kernel>;
using Fb = CGAL::Delaunay_mesh_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds>;
using Criteria = CGAL::Delaunay_mesh_size_criteria_2<Cdt>;

// The square's outline as constraints and its interior points, triangulated; refined to
// angles of at least 20.7 degrees (shape bound 0.125) when asked.
void cgal_square(benchmark::State& state, bool refine)
{
    const int n = static_cast<int>(state.range(0));
    const Points outline = square(n), inside = scatter(n, 0, 0, 10000);
    std::vector<Cdt::Point> in;
    for (size_t i = 0; i < inside.x.size(); ++i) in.emplace_back(inside.x[i], inside.y[i]);
    Quality q;
    for (auto _ : state) {
        // The inside points first (CGAL sorts them along a curve), then the outline, each
        // point located from the one before, then its sides as constraints.
        Cdt cdt;
        cdt.insert(in.begin(), in.end());
        std::vector<Cdt::Vertex_handle> ring;
        Cdt::Face_handle hint;
        for (size_t i = 0; i < outline.x.size(); ++i) {
            ring.push_back(cdt.insert(Cdt::Point(outline.x[i], outline.y[i]), hint));
            hint = ring.back()->face();
        }
        for (size_t i = 0; i < ring.size(); ++i)
            cdt.insert_constraint(ring[i], ring[(i + 1) % ring.size()]);
        if (refine) CGAL::refine_Delaunay_mesh_2(cdt, Criteria(0.125, 0));
        state.PauseTiming();
        q = Quality();
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
            if (refine && !f->is_in_domain()) continue;
            const Cdt::Point &a = f->vertex(0)->point(), &b = f->vertex(1)->point(),
                             &c = f->vertex(2)->point();
            q.Add(a.x(), a.y(), b.x(), b.y(), c.x(), c.y());
        }
        state.ResumeTiming();
    }
    q.Report(state, 1e8);
    state.SetComplexityN(n);
}

void CgalTriangulateSquare(benchmark::State& state)
{
    cgal_square(state, false);
}

void CgalMeshSquare(benchmark::State& state)
{
    cgal_square(state, true);
}
#else
void cgal_missing(benchmark::State& state)
{
    for (auto _ : state) {}
    state.SkipWithError("CGAL is not installed (Debian libcgal-dev): no comparison side");
}
void CgalTriangulateSquare(benchmark::State& state)
{
    cgal_missing(state);
}
void CgalMeshSquare(benchmark::State& state)
{
    cgal_missing(state);
}
#endif

#define SIZES Arg(100)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(20000)
#define MESH_SIZES Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)
BENCHMARK(EarCutStar)->SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(EarCutSquare)->SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(TriangulateSquare)
    ->MESH_SIZES->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(CgalTriangulateSquare)
    ->MESH_SIZES->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(MeshSquare)->MESH_SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(CgalMeshSquare)->MESH_SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(MeshStar)->SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

} // namespace

BENCHMARK_MAIN();
