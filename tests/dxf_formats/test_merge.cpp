// Merging drawings: the table records and blocks the target lacks, every entity moved by the
// rotation, scale and shift, dimensions renumbered with blocks rebuilt from their moved
// definition, table overflows, and a merged drawing read by python3-ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/AllocSweep.h"
#include "tests/dxf_formats/EzdxfCompare.h"
#include "tests/dxf_formats/FormatsTest.h"
#include "tests/dxf_formats/MemDrawing.h"

namespace v3dtest {
namespace {

const float kTol = 2e-3f;

class MergeTest : public FormatsTest {
protected:
    void SetUp() override
    {
        FormatsTest::SetUp();
        ASSERT_TRUE(BuildSource(src, tmp.path()));
        PlatformClearMessageBoxLog();
    }

    // Tables beyond the defaults, blocks MARK, *DETAIL and TICK, one entity of every class and
    // three dimensions (texts "", "<>" and "given") with their blocks *D1 .. *D3.
    static bool BuildSource(DXF& d, const std::string& dir)
    {
        if (!d.New_MemDxf()) return false;
        float dashes[2] = {10.0f, -5.0f};
        if (!d.Add_LType("DASHED", "Dashed", 2, 15.0f, dashes, 1.0f)) return false;
        if (!d.Add_Layer("WALL", 1, "CONTINUOUS") || !d.Add_Layer("AXIS", 5, "DASHED"))
            return false;
        if (!d.Add_STyle("HZ", "txt", "hztxt", 0.0f, 0.75f)) return false;
        if (!d.Add_DimStyle("WQ", 0, 2, 1, 0.5f, 3, 2, "HZ", 2.5f, "", 1, 1, 0, 7)) return false;
        AddBlock(d, "MARK", 0, 0, 0)->Entities.AddTail(NewLine("WALL", -5, 0, 5, 0));
        AddBlock(d, "*DETAIL", 1, 0, 0)->Entities.AddTail(NewLine("WALL", 0, -5, 0, 5));
        if (!d.Write_DimBlock("TICK", 0.5f, 2, 0, 0, 0, 0, 0, "0", "BYLAYER", "BYLAYER"))
            return false;

        float px[3] = {0, 10, 10}, py[3] = {0, 0, 10}, pz[3] = {0, 0, 0};
        float pb[3] = {0, 0.5f, 0}, w[3] = {0, 0, 0};
        CArray<float, float> hx, hy, hb;
        const float hxs[4] = {200, 240, 240, 200}, hys[4] = {0, 0, 30, 30};
        for (int i = 0; i < 4; ++i) hx.Add(hxs[i]), hy.Add(hys[i]), hb.Add(0.0f);
        const std::string pat = WritePatternFile(dir);
        bool ok =
            d.Write_Point(1, 2, 0, "0") &&
            d.Write_Line(1, 2, 0, 5, 7, 0, 1, "WALL", "BYLAYER", "BYLAYER") &&
            d.Write_Text(3, 4, 0, 2.5f, 0, "A-A", "HZ", "AXIS", "2", "BYLAYER") &&
            d.Write_Circle(6, 8, 0, 2, 1, "WALL", "1", "BYLAYER") &&
            d.Write_Arc(-4, 1, 0, 3, 0, 90, 1, "WALL", "1", "BYLAYER") &&
            d.Write_Pline(3, px, py, pz, pb, 0, w, w, 1, "AXIS", "BYLAYER", "DASHED") &&
            d.Write_Solid(0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, "WALL", "3", "BYLAYER") &&
            d.Write_3DFace(0, 0, 5, 1, 0, 5, 1, 1, 5, 0, 1, 5, "WALL", "3", "BYLAYER") &&
            d.Write_Hatch(hx, hy, hb, pat.c_str(), "ANSI31", 0, 1, false, false, 0, "WALL", "8");
        if (!ok) return false;
        AddInsert(d, "MARK", 20, 10, 1, 0);
        const char* texts[3] = {"", "<>", "given"};
        for (int i = 0; i < 3; ++i) {
            // Type 0, then two aligned ones; 100 long, the dimension line 20 above.
            if (!d.Write_Dimension("WQ", 50, 20, 0, 50, 20, 0, 0, 0, 0, i == 0 ? 0 : 1, texts[i], 0,
                                   0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, "TC", "AXIS",
                                   "BYLAYER", "BYLAYER"))
                return false;
        }
        return true;
    }

    static std::vector<std::string> BlockNames(DXF& d)
    {
        std::vector<std::string> v;
        for (ACAD_BLOCK* b : Blocks(d)) v.push_back(b->Name);
        return v;
    }
    static std::vector<std::string> Layers(DXF& d)
    {
        std::vector<std::string> v;
        for (int i = 0; i < d.m_Num[DXF_TABLE_LAYER]; ++i) v.push_back(d.m_pLayer[i].m_Name);
        return v;
    }
    static ACAD_TEXT* BlockText(DXF& d, const char* name)
    {
        for (ACAD_BLOCK* b : Blocks(d)) {
            if (std::string(b->Name) != name) continue;
            for (POSITION pos = b->Entities.GetHeadPosition(); pos != nullptr;) {
                auto* e = static_cast<ACAD_ENTITY*>(b->Entities.GetNext(pos));
                if (e->GetType() == ACAD_TEXT_TYPE) return static_cast<ACAD_TEXT*>(e);
            }
        }
        return nullptr;
    }

    DXF src;
};

TEST_F(MergeTest, CopiesTheMissingRecordsBlocksAndEveryEntity)
{
    DXF dst;
    ASSERT_EQ(dst.New_MemDxf(), 1);
    ASSERT_EQ(dst.InsertDxf(&src, 0, 0, 0, 0, 0), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Layers(dst), (std::vector<std::string>{"0", "WALL", "AXIS"}));
    EXPECT_EQ(dst.m_Num[DXF_TABLE_LTYPE], 2);
    EXPECT_EQ(dst.m_Num[DXF_TABLE_STYLE], 2);
    EXPECT_EQ(dst.m_Num[DXF_TABLE_DIMSTYLE], 2);
    EXPECT_STREQ(dst.m_pDimStyle[1].m_Name, "WQ");
    EXPECT_STREQ(dst.m_pDimStyle[1].DIMTXSTY, "HZ");
    // Named and anonymous blocks are copied (*DETAIL too); the dimensions' blocks are built
    // anew under the numbers of this document.
    EXPECT_EQ(BlockNames(dst),
              (std::vector<std::string>{"MARK", "*DETAIL", "TICK", "*D1", "*D2", "*D3"}));

    std::vector<ACAD_ENTITY*> a = Entities(src), b = Entities(dst);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->GetType(), b[i]->GetType()) << i;
        EXPECT_NE(a[i], b[i]);
        EXPECT_STREQ(a[i]->m_Layer, b[i]->m_Layer) << i;
        EXPECT_EQ(a[i]->m_Color, b[i]->m_Color) << i;
        EXPECT_EQ(b[i]->m_pDXF, &dst) << i;
    }
    auto* line = static_cast<ACAD_LINE*>(b[1]);
    EXPECT_FLOAT_EQ(line->x2, 5);
    EXPECT_FLOAT_EQ(line->y2, 7);

    // A text that asks for the value shows the measured length with the style's decimals.
    EXPECT_STREQ(BlockText(dst, "*D1")->Text, "100.00");
    EXPECT_STREQ(BlockText(dst, "*D2")->Text, "100.00");
    EXPECT_STREQ(BlockText(dst, "*D3")->Text, "given");
    EXPECT_STREQ(static_cast<ACAD_DIMENSION*>(b[10])->Text, "");

    // Merged a second time: no record or block is added, but every entity again, and each
    // dimension gets a new block.
    ASSERT_EQ(dst.InsertDxf(&src, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(Layers(dst).size(), 3u);
    EXPECT_EQ(Entities(dst).size(), 2 * a.size());
    EXPECT_EQ(BlockNames(dst), (std::vector<std::string>{"MARK", "*DETAIL", "TICK", "*D1", "*D2",
                                                         "*D3", "*D4", "*D5", "*D6"}));
    EXPECT_STREQ(static_cast<ACAD_DIMENSION*>(Entities(dst).back())->BlockName, "*D6");
}

TEST_F(MergeTest, RefusesItselfAndNothing)
{
    const size_t n = Entities(src).size();
    EXPECT_EQ(src.InsertDxf(&src, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(src.InsertDxf(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Entities(src).size(), n);
    EXPECT_EQ(Blocks(src).size(), 6u);
}

TEST_F(MergeTest, TableOverflowStopsBeforeTheEntities)
{
    struct Case {
        int lt, la, st, ds;
        const char* box;
        size_t blocks;
    } cases[] = {
        {1, 5, 5, 5, "线型表超界，请增大线型表个数", 0},
        {5, 2, 5, 5, "层表超界，请增大层表个数", 0},
        {5, 5, 1, 5, "字型表超界，请增大字型表个数", 0},
        {5, 5, 5, 1, "尺寸样式表超界，请增大尺寸样式表个数", 3},
    };
    for (const Case& c : cases) {
        DXF dst;
        ASSERT_EQ(dst.Set_MaxNum_of_Tables(c.lt, c.la, c.st, c.ds), 1);
        ASSERT_EQ(dst.New_MemDxf(), 1);
        EXPECT_EQ(dst.InsertDxf(&src, 0, 0, 0, 0, 0), 0) << c.box;
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        EXPECT_TRUE(Entities(dst).empty());
        EXPECT_EQ(Blocks(dst).size(), c.blocks) << c.box;
    }
    // The records added before the overflow stay: the layer table of 2 took WALL.
    DXF dst;
    ASSERT_EQ(dst.Set_MaxNum_of_Tables(5, 2, 5, 5), 1);
    ASSERT_EQ(dst.New_MemDxf(), 1);
    EXPECT_EQ(dst.InsertDxf(&src, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(Layers(dst), (std::vector<std::string>{"0", "WALL"}));
    EXPECT_EQ(dst.m_Num[DXF_TABLE_LTYPE], 2);
}

// Where the merge with shift (10, 20), a quarter turn and scales (2, 3) puts a point:
// turned to (-y, x), scaled to (-2y, 3x), moved.
void Moved(float x, float y, float& ox, float& oy)
{
    ox = 10 - 2 * y;
    oy = 20 + 3 * x;
}

void ExpectAt(float gx, float gy, float x, float y, const char* what)
{
    float ex, ey;
    Moved(x, y, ex, ey);
    EXPECT_NEAR(gx, ex, kTol) << what;
    EXPECT_NEAR(gy, ey, kTol) << what;
}

TEST_F(MergeTest, ShiftRotationAndScaleEntityByEntity)
{
    DXF dst;
    ASSERT_EQ(dst.New_MemDxf(), 1);
    ASSERT_EQ(dst.InsertDxf(&src, 10, 20, 90, 2, 3), 1);
    std::vector<ACAD_ENTITY*> e = Entities(dst);
    ASSERT_EQ(e.size(), 13u);
    auto* pt = static_cast<ACAD_POINT*>(e[0]);
    ExpectAt(pt->x, pt->y, 1, 2, "point");
    auto* ln = static_cast<ACAD_LINE*>(e[1]);
    ExpectAt(ln->x1, ln->y1, 1, 2, "line start");
    ExpectAt(ln->x2, ln->y2, 5, 7, "line end");
    auto* tx = static_cast<ACAD_TEXT*>(e[2]);
    ExpectAt(tx->x, tx->y, 3, 4, "text");
    auto* ci = static_cast<ACAD_CIRCLE*>(e[3]);
    ExpectAt(ci->x, ci->y, 6, 8, "circle");
    auto* ar = static_cast<ACAD_ARC*>(e[4]);
    ExpectAt(ar->x, ar->y, -4, 1, "arc");
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*static_cast<ACAD_POLYLINE*>(e[5]));
    ASSERT_EQ(v.size(), 3u);
    ExpectAt(v[0]->x, v[0]->y, 0, 0, "vertex 0");
    ExpectAt(v[1]->x, v[1]->y, 10, 0, "vertex 1");
    ExpectAt(v[2]->x, v[2]->y, 10, 10, "vertex 2");
    auto* so = static_cast<ACAD_SOLID*>(e[6]);
    ExpectAt(so->x2, so->y2, 1, 0, "solid corner 2");
    ExpectAt(so->x4, so->y4, 1, 1, "solid corner 4");
    auto* fa = static_cast<ACAD_3DFACE*>(e[7]);
    ExpectAt(fa->x3, fa->y3, 1, 1, "face corner 3");
    EXPECT_NEAR(fa->z3, 5, kTol);
    auto* ha = static_cast<ACAD_HATCH*>(e[8]);
    ASSERT_EQ(ha->Boundary.Polyline.x.GetSize(), 4);
    ExpectAt(ha->Boundary.Polyline.x[1], ha->Boundary.Polyline.y[1], 240, 0, "hatch vertex 1");
    auto* in = static_cast<ACAD_INSERT*>(e[9]);
    ExpectAt(in->x, in->y, 20, 10, "insert");

    // The dimension's definition moved with it, and its block was built from the moved
    // definition: the dimension line runs from (-30, 20) to (-30, 320) and the text shows the
    // moved length.
    auto* dim = static_cast<ACAD_DIMENSION*>(e[10]);
    ExpectAt(dim->x13, dim->y13, 0, 0, "dimension origin 1");
    ExpectAt(dim->x14, dim->y14, 100, 0, "dimension origin 2");
    ExpectAt(dim->x10, dim->y10, 50, 20, "dimension line point");
    EXPECT_NEAR(dim->Angle, 90, kTol);
    EXPECT_STREQ(dim->BlockName, "*D1");
    ACAD_BLOCK* blk = nullptr;
    for (ACAD_BLOCK* b : Blocks(dst))
        if (std::string(b->Name) == "*D1") blk = b;
    ASSERT_NE(blk, nullptr);
    ASSERT_EQ(blk->Entities.GetCount(), 6);
    auto* dimLine = static_cast<ACAD_LINE*>(blk->Entities.GetAt(blk->Entities.FindIndex(2)));
    EXPECT_NEAR(dimLine->x1, -30, kTol);
    EXPECT_NEAR(dimLine->y1, 20, kTol);
    EXPECT_NEAR(dimLine->x2, -30, kTol);
    EXPECT_NEAR(dimLine->y2, 320, kTol);
    EXPECT_STREQ(BlockText(dst, "*D1")->Text, "300.00");
    // Blocks are not moved.
    EXPECT_FLOAT_EQ(static_cast<ACAD_LINE*>(Blocks(dst)[0]->Entities.GetHead())->x1, -5);
}

TEST_F(MergeTest, WhichPartsOfTheTransformApply)
{
    struct Case {
        float dx, dy, angle, sx, sy;
        float x, y; // where the line's start (1, 2) lands
    } cases[] = {
        {0, 0, 0, 0, 0, 1, 2},               // nothing applies
        {0.000001f, 0, 0, 0, 0, 1, 2},       // too small a shift
        {0.00002f, 0, 0, 0, 0, 1.00002f, 2}, // a shift
        {0, 0, 0, 2, 0, 2, 0},               // a zero factor collapses its axis
        {0, 0, 90, 0, 0, -2, 1},             // a counter-clockwise quarter turn
        {0, 0, 0.000001f, 1, 1, 1, 2},       // too small a turn
    };
    for (const Case& c : cases) {
        DXF dst;
        ASSERT_EQ(dst.New_MemDxf(), 1);
        ASSERT_EQ(dst.InsertDxf(&src, c.dx, c.dy, c.angle, c.sx, c.sy), 1);
        auto* ln = static_cast<ACAD_LINE*>(Entities(dst)[1]);
        EXPECT_NEAR(ln->x1, c.x, 1e-5) << c.dx << " " << c.angle << " " << c.sx;
        EXPECT_NEAR(ln->y1, c.y, 1e-5) << c.dx << " " << c.angle << " " << c.sx;
    }
}

TEST_F(MergeTest, OutOfMemoryIsReportedAndAnswered)
{
    // The entities and blocks of the source without its dimensions (whose blocks report
    // their own failures and do not change the answer).
    DXF plain;
    ASSERT_EQ(plain.New_MemDxf(), 1);
    ASSERT_EQ(plain.InsertDxf(&src, 0, 0, 0, 0, 0), 1);
    for (POSITION pos = plain.m_EntityList.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        auto* e = static_cast<ACAD_ENTITY*>(plain.m_EntityList.GetNext(pos));
        if (e->GetType() != ACAD_DIMENSION_TYPE) continue;
        delete e;
        plain.m_EntityList.RemoveAt(at);
    }
    v3dtest::SweepAllocations(
        [] {
            auto d = std::make_unique<DXF>();
            d->New_MemDxf();
            return d;
        },
        [&plain](DXF& d) { return d.InsertDxf(&plain, 10, 20, 30, 2, 2); }, 0, "InsertDxf");
}

TEST_F(MergeTest, MergedDrawingWithDimensionsOpensInBothForms)
{
    V3D_REQUIRE_EZDXF();
    DXF dst;
    ASSERT_EQ(dst.New_MemDxf(), 1);
    ASSERT_EQ(dst.InsertDxf(&src, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(dst.InsertDxf(&src, 500, 100, 30, 2, 2), 1);
    EXPECT_EQ(Blocks(dst).size(), 9u);
    ExpectEzdxfReadsBothForms(dst, tmp);
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
} // namespace v3dtest
