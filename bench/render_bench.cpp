// The renderer's device layer: segments clipped away far outside the view, dashed and wide
// segments on a memory bitmap, and SHX text measured and stroked (per segment or per string).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Vantrel3DBIM.h"
#include "platform/gdi/GdiTest.h"
#include "tests/render/ShxWriter.h"

namespace {

// A memory target of 1000 x 800 pixels without a drawing log.
struct Target {
    Target()
    {
        HDC screen = ::GetDC(nullptr);
        bmp = ::CreateCompatibleBitmap(screen, 1000, 800);
        ::ReleaseDC(nullptr, screen);
        dc.CreateCompatibleDC(nullptr);
        ::SelectObject(dc.m_hDC, bmp);
        PlatformGdiSetLogging(dc.m_hDC, false);
    }
    CDC dc;
    HBITMAP bmp = nullptr;
};

Target& TheTarget()
{
    static Target t;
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
    std::vector<shxtest::Glyph> glyphs;
    for (unsigned c = 32; c < 127; ++c)
        glyphs.push_back(
            {c,
             "G",
             {2, 8, 0, 8, 1, 0x8C, 0x40, 0x84, 12, 0, static_cast<uint8_t>(-8), 64, 2, 0x20, 0}});
    const char* base = std::getenv("V3D_TEST_TMP");
    const std::string dir = std::string(base != nullptr && *base ? base : "/tmp") + "/";
    const std::string name = "bench" + std::to_string(getpid()) + ".shx";
    FILE* fp = std::fopen((dir + name).c_str(), "wb");
    const std::string bytes = shxtest::TextFont(glyphs, 8);
    if (fp != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
    }
    font.SetTxtFont(dir.c_str(), name.c_str());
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

} // namespace

BENCHMARK_MAIN();
