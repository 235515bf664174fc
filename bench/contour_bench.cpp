// Contour tracing: 20 levels traced on a net of 200,000 triangles, and matplotlib's tricontour
// contouring the same net at the same levels in the same run (python3-matplotlib; that side is
// skipped with a message when it is absent). The matplotlib side times the contouring alone,
// inside the script, without the interpreter's start-up or the reading of the net.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "Vantrel3DBIM.h"
#include "tests/contours/GridNet.h"

namespace {

constexpr int kCols = 400, kRows = 250; // 100,000 squares, 200,000 triangles
constexpr int kLevels = 20;

// Rolling hills over a sheared grid of counter-clockwise triangles.
CChang& Net()
{
    static std::unique_ptr<CChang> field = [] {
        auto f = std::make_unique<CChang>();
        v3dtest::GridField(*f, kCols, kRows, [](float x, float y) {
            x += 0.25f * y;
            return std::sin(x * 0.05f) * std::cos(y * 0.07f) * 10 + std::sin((x + y) * 0.013f) * 4;
        });
        for (INT_PTR i = 0; i < f->m_arrayNode.GetSize(); ++i)
            f->m_arrayNode[i].x += 0.25f * f->m_arrayNode[i].y;
        return f;
    }();
    return *field;
}

// The levels the script uses too: evenly spread inside the values.
float Level(float lo, float hi, int k)
{
    return lo + (hi - lo) * (k + 0.5f) / kLevels;
}

void TraceLevels(benchmark::State& state)
{
    CChang& f = Net();
    float lo = 0, hi = 0;
    f.GetMinMaxZ(lo, hi);
    long points = 0, lines = 0;
    for (auto _ : state) {
        points = lines = 0;
        for (int k = 0; k < kLevels; ++k) {
            f.TraceOne(Level(lo, hi, k));
            lines += f.m_arrayDGX.GetSize();
            for (INT_PTR l = 0; l < f.m_arrayDGX.GetSize(); ++l)
                points += static_cast<CDengGaoDianArray*>(f.m_arrayDGX[l])->GetSize();
        }
    }
    state.counters["triangles"] = static_cast<double>(f.m_arrayTri.GetSize());
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["points"] = static_cast<double>(points);
}

void MatplotlibTricontour(benchmark::State& state)
{
    const char* python = "/usr/bin/python3";
    const std::string script = std::string(V3D_SOURCE_DIR) + "/tests/data/contours/tricontour.py";
    if (std::system((std::string(python) + " -c 'import matplotlib.tri' 2>/dev/null").c_str()) !=
        0) {
        state.SkipWithError("python3-matplotlib is not installed: no comparison side");
        for (auto _ : state) {}
        return;
    }
    const std::string path = "/tmp/v3d_contour_bench_" + std::to_string(getpid()) + ".chg";
    Net().SaveData(path.c_str());
    const std::string cmd =
        std::string(python) + " '" + script + "' time '" + path + "' " + std::to_string(kLevels);
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        double seconds = -1;
        if (!p || std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
        if (p) pclose(p);
        if (seconds < 0) {
            state.SkipWithError("the tricontour script failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(TraceLevels)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MatplotlibTricontour)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

BENCHMARK_MAIN();
