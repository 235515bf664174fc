// The renderer's device layer: segments clipped away far outside the view, dashed and wide
// segments on a memory bitmap, and SHX text measured and stroked (per segment or per string).
// Documents: a generated drawing of 200,000 entities drawn into a 1920 x 1080 memory bitmap at
// its full extent and zoomed in on about 1% of its area, with and without the quadtree.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Vantrel3DBIM.h"
#include "platform/gdi/GdiTest.h"
#include "tests/common/QuietTarget.h"
#include "tests/render/ShxFile.h"
#include "tests/render/ShxWriter.h"

namespace {

v3dtest::QuietTarget& TheTarget()
{
    static v3dtest::QuietTarget t(1000, 800);
    return t;
}

void BM_SegmentsFarOutside(benchmark::State& state)
{
    CSafeDC s(&TheTarget().dc);
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(s.PolyLine(CPoint(-50000 - i % 7, 10), CPoint(-20, 700),
                                            RGB(0, 0, 0), 0, nullptr, 0, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SegmentsFarOutside);

void BM_DashedSegment(benchmark::State& state)
{
    CSafeDC s(&TheTarget().dc);
    int pattern[4] = {12, -4, 0, -4};
    const int width = static_cast<int>(state.range(0));
    for (auto _ : state)
        s.PolyLine(CPoint(-200, 20), CPoint(1200, 780), RGB(255, 0, 0), 4, pattern, width, width);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DashedSegment)->Arg(0)->Arg(5);

CShx& Font()
{
    static CShx font;
    if (font.m_bTxtFont) return font;
    std::vector<v3dtest::Glyph> glyphs;
    for (unsigned c = 32; c < 127; ++c)
        glyphs.push_back(
            {c,
             "G",
             {2, 8, 0, 8, 1, 0x8C, 0x40, 0x84, 12, 0, static_cast<uint8_t>(-8), 64, 2, 0x20, 0}});
    const char* base = std::getenv("V3D_TEST_TMP");
    const std::string dir = std::string(base != nullptr && *base ? base : "/tmp") + "/";
    const std::string name = "bench" + std::to_string(getpid()) + ".shx";
    FILE* fp = std::fopen((dir + name).c_str(), "wb");
    const std::string bytes = v3dtest::TextFont(glyphs, 8);
    if (fp != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
    }
    v3dtest::LoadShxFile(font, dir + name, false);
    std::remove((dir + name).c_str());
    return font;
}

const char* kText = "Reinforcement 4C25 + 2C20, stirrups C10@100/200 (4)";

void BM_ShxTextWidth(benchmark::State& state)
{
    CShx& font = Font();
    for (auto _ : state) benchmark::DoNotOptimize(font.GetTxtWidth(kText, 3.5f, 0.7f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShxTextWidth);

void BM_ShxTextDraw(benchmark::State& state)
{
    CShx& font = Font();
    for (auto _ : state) font.DrawTxtShx(&TheTarget().dc, 20, 400, kText, 24, 15, 0.7f, 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShxTextDraw);

// ---- Documents --------------------------------------------------------------------------------

const int kDrawingEntities = 200000;
const float kDrawingWidth = 160000, kDrawingHeight = 90000;
const int kViewW = 1920, kViewH = 1080;

// A drawing of short lines and small circles spread evenly over the sheet, the same every run.
void BuildDrawing(DXF& d)
{
    d.New_MemDxf();
    d.Add_Layer("0", 7, "CONTINUOUS");
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kDrawingEntities; ++i) {
        const float x = next() * kDrawingWidth, y = next() * kDrawingHeight;
        if (i % 5 == 4)
            d.Write_Circle(x, y, 0, 20 + 80 * next(), 1, "0", "BYLAYER", "BYLAYER");
        else
            d.Write_Line(x, y, 0, x + 400 * (next() - 0.5f), y + 400 * (next() - 0.5f), 0, 1, "0",
                         "BYLAYER", "BYLAYER");
    }
}

DXF& Drawing(bool tree)
{
    static DXF plain, indexed;
    static bool built = false;
    if (!built) {
        BuildDrawing(plain);
        BuildDrawing(indexed);
        indexed.CreateQuadTree();
        built = true;
    }
    return tree ? indexed : plain;
}

// range(0): 0 full extent, 1 about 1% of the drawing's area; range(1): 1 with the quadtree.
void BM_DrawDocument(benchmark::State& state)
{
    static v3dtest::QuietTarget target(kViewW, kViewH);
    DXF& d = Drawing(state.range(1) != 0);
    const float scale = kViewW / kDrawingWidth * (state.range(0) != 0 ? 10.0f : 1.0f);
    const float cx = kDrawingWidth / 2, cy = kDrawingHeight / 2;
    CFCoor view;
    view.Init(CFPoint(cx - kViewW / 2 / scale, cy + kViewH / 2 / scale, 0), scale, 1);
    for (auto _ : state) d.Draw(&target.dc, &view, CRect(0, 0, kViewW, kViewH));
    state.SetItemsProcessed(state.iterations() * kDrawingEntities);
}
BENCHMARK(BM_DrawDocument)
    ->ArgNames({"zoomed", "quadtree"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
