// The renderer's busiest entities: a long polyline of straight and bulged segments drawn and
// measured, and inserts of nested blocks, whose every operation places copies of the blocks'
// entities.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Vantrel3DBIM.h"
#include "platform/gdi/GdiTest.h"
#include "tests/common/QuietTarget.h"

namespace {

// A memory target of 1000 x 800 pixels without a drawing log, and a document with a
// continuous line type and one layer.
struct Scene {
    Scene()
    {
        doc.AllocTables(1, 1, 1, 1);
        std::strcpy(doc.m_pLayer[0].m_Name, "0");
        doc.m_pLayer[0].m_Color = 1;
        std::strcpy(doc.m_pLayer[0].m_LType, "CONTINUOUS");
    }
    v3dtest::QuietTarget target{1000, 800};
    CDC& dc = target.dc;
    DXF doc;
};

Scene& TheScene()
{
    static Scene s;
    return s;
}

// n vertices along a zigzag 1000 units wide, every other segment bulged.
void Zigzag(ACAD_POLYLINE& pl, int n, float width)
{
    for (int i = 0; i < n; ++i) {
        ACAD_POLYLINE::ACAD_VERTEX v;
        v.x = 1000.0f * i / n;
        v.y = (i % 2) * 50.0f;
        v.Bulge = (i % 4 == 1) ? 0.5f : 0;
        v.StartWidth = v.EndWidth = width;
        pl.AddVertex(v);
    }
}

void BM_PolylineDraw(benchmark::State& state)
{
    Scene& s = TheScene();
    ACAD_POLYLINE pl;
    pl.m_pDXF = &s.doc;
    std::strcpy(pl.m_LType, "CONTINUOUS");
    Zigzag(pl, 1000, static_cast<float>(state.range(0)));
    CFCoor view(CFPoint(0, 400, 0), 1.0f, 1);
    G_SafeDC.m_pDC = &s.dc;
    for (auto _ : state) pl.Draw(&s.dc, &view, 0, 0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PolylineDraw)->Arg(0)->Arg(4);

void BM_PolylineExtent(benchmark::State& state)
{
    ACAD_POLYLINE pl;
    Zigzag(pl, 1000, 1);
    for (auto _ : state) benchmark::DoNotOptimize(pl.GetFRect());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PolylineExtent);

// INNER: 100 polylines of 10 vertices; OUTER: 10 turned inserts of INNER. An insert of OUTER
// places 1000 polylines per operation.
struct Blocks {
    explicit Blocks(DXF& doc)
    {
        auto* inner = new ACAD_BLOCK;
        std::strcpy(inner->Name, "INNER");
        for (int i = 0; i < 100; ++i) {
            auto* pl = new ACAD_POLYLINE;
            pl->m_pDXF = &doc;
            std::strcpy(pl->m_LType, "CONTINUOUS");
            for (int k = 0; k < 10; ++k) {
                ACAD_POLYLINE::ACAD_VERTEX v;
                v.x = 2.0f * k, v.y = 3.0f * i;
                pl->AddVertex(v);
            }
            inner->Entities.AddTail(pl);
        }
        doc.m_BlockList.AddTail(inner);
        auto* outer = new ACAD_BLOCK;
        std::strcpy(outer->Name, "OUTER");
        for (int i = 0; i < 10; ++i) {
            auto* ins = new ACAD_INSERT;
            ins->m_pDXF = &doc;
            std::strcpy(ins->BlockName, "INNER");
            ins->x = 40.0f * i;
            ins->Angle = 9.0f * i;
            outer->Entities.AddTail(ins);
        }
        doc.m_BlockList.AddTail(outer);
        top.m_pDXF = &doc;
        std::strcpy(top.BlockName, "OUTER");
        top.x = 100, top.y = 100;
        top.XScale = top.YScale = 1.5f;
    }
    ACAD_INSERT top;
};

Blocks& TheBlocks()
{
    static Blocks b(TheScene().doc);
    return b;
}

void BM_InsertDraw(benchmark::State& state)
{
    Scene& s = TheScene();
    ACAD_INSERT& ins = TheBlocks().top;
    CFCoor view(CFPoint(0, 700, 0), 1.0f, 1);
    G_SafeDC.m_pDC = &s.dc;
    for (auto _ : state) ins.Draw(&s.dc, &view, 0, 0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InsertDraw);

void BM_InsertExtent(benchmark::State& state)
{
    ACAD_INSERT& ins = TheBlocks().top;
    for (auto _ : state) benchmark::DoNotOptimize(ins.GetFRect());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InsertExtent);

} // namespace

BENCHMARK_MAIN();
