// Ear cutting and meshing: a star-shaped polygon, and a square with interior points, from 100 to
// 20,000 vertices, so that the growth of the cost with size shows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/Geometry.h"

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

// Meshes an outline of n vertices holding n interior points.
void mesh(benchmark::State& state, const Points& outline, const Points& inside)
{
    int triangles = 0;
    for (auto _ : state) {
        CGeoCDT g;
        std::vector<int> b;
        for (size_t i = 0; i < outline.x.size(); ++i)
            b.push_back(g.Add_Vertex(outline.x[i], outline.y[i]));
        for (size_t i = 0; i < inside.x.size(); ++i) g.Add_Vertex(inside.x[i], inside.y[i]);
        g.Input_Boundary(static_cast<int>(b.size()), b.data());
        if (!g.Generate()) state.SkipWithError("meshing failed");
        triangles = g.NumOfTriangels();
    }
    state.counters["triangles"] = triangles;
    state.SetComplexityN(state.range(0));
}

void MeshStar(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    mesh(state, star(n), scatter(n, -3000, -3000, 6000));
}

void MeshSquare(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    mesh(state, square(n), scatter(n, 0, 0, 10000));
}

// The Delaunay step alone (no refinement) on the square with interior points.
void TriangulateSquare(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Points outline = square(n), inside = scatter(n, 0, 0, 10000);
    for (auto _ : state) {
        CGeoCDT g;
        std::vector<int> b;
        for (size_t i = 0; i < outline.x.size(); ++i)
            b.push_back(g.Add_Vertex(outline.x[i], outline.y[i]));
        for (size_t i = 0; i < inside.x.size(); ++i) g.Add_Vertex(inside.x[i], inside.y[i]);
        g.Input_Boundary(static_cast<int>(b.size()), b.data());
        if (!g.Prepare() || !g.Split_Edge() || !g.Form_Delaunay_P())
            state.SkipWithError("triangulation failed");
    }
    state.SetComplexityN(n);
}

#define SIZES Arg(100)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(20000)
BENCHMARK(EarCutStar)->SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(EarCutSquare)->SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(TriangulateSquare)->SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(MeshSquare)->SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(MeshStar)->SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

} // namespace

BENCHMARK_MAIN();
