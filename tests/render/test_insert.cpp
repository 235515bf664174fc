// Inserts and dimensions: block points placed at T + R (S (p - base)) alike in extents, hit
// tests, plan and two-angle draws and OpenGL; mirrored and nested inserts; blocks that insert
// themselves; transforms of inserts and dimensions.
#include <chrono>
#include <cstdio>

#include "DrawingFixture.h"
#include "GlPlan.h"

using namespace v3dtest;

namespace {

class InsertTest : public DrawingTest {
protected:
    ACAD_BLOCK& AddBlock(const char* name, float baseX = 0, float baseY = 0)
    {
        ACAD_BLOCK* b = new ACAD_BLOCK;
        std::strcpy(b->Name, name);
        b->x = baseX, b->y = baseY, b->z = 0;
        doc.m_BlockList.AddTail(b);
        return *b;
    }
    template <class T>
    T& Add(ACAD_BLOCK& b, T* e)
    {
        e->m_pDXF = &doc;
        b.Entities.AddTail(e);
        return *e;
    }
    ACAD_POLYLINE& AddPolyline(ACAD_BLOCK& b, std::initializer_list<V> vertices, int flags = 0)
    {
        ACAD_POLYLINE& pl = Add(b, new ACAD_POLYLINE);
        std::strcpy(pl.m_LType, "CONTINUOUS");
        Fill(pl, vertices, flags);
        return pl;
    }
    ACAD_INSERT& AddInsert(ACAD_BLOCK& b, const char* name, float x, float y, float angle = 0,
                           float sx = 1, float sy = 1)
    {
        ACAD_INSERT& ins = Add(b, new ACAD_INSERT);
        Place(ins, name, x, y, angle, sx, sy);
        return ins;
    }
    void Place(ACAD_INSERT& ins, const char* name, float x, float y, float angle = 0, float sx = 1,
               float sy = 1)
    {
        ins.m_pDXF = &doc;
        std::strcpy(ins.BlockName, name);
        ins.x = x, ins.y = y, ins.z = 0;
        ins.Angle = angle;
        ins.XScale = sx, ins.YScale = sy;
    }
    static constexpr float kPlanB = 1.5707964f;
};

} // namespace

TEST_F(InsertTest, BlockPointsArePlacedAlikeInExtentsHitTestsAndDrawing)
{
    // A block holding the segment (bx, by)-(bx + 10, by) about its base point (bx, by).
    const struct {
        const char* what;
        float baseX, baseY;
        float x, y, angle, sx, sy;
        float x1, y1, x2, y2; // the placed segment
    } cases[] = {
        {"moved and turned a quarter", 0, 0, 100, 50, 90, 1, 1, 100, 50, 100, 60},
        {"x scale along the block's own axis, then turned", 0, 0, 100, 50, 90, 2, 1, 100, 50, 100,
         70},
        {"y scale leaves a segment on the block's x axis", 0, 0, 100, 50, 90, 1, 3, 100, 50, 100,
         60},
        {"base point", 5, 2, 0, 0, 0, 1, 1, 0, 0, 10, 0},
        {"base point, scaled and turned", 5, 2, 100, 50, 90, 2, 1, 100, 50, 100, 70},
        {"mirrored in the block's y axis", 0, 0, 20, 10, 0, -1, 1, 20, 10, 10, 10},
        {"mirrored and turned", 0, 0, 20, 10, 90, -1, 1, 20, 10, 20, 0},
        {"uniform scale, no base point: as turning before scaling", 0, 0, 0, 0, 180, 2, 2, 0, 0,
         -20, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char name[16];
        std::snprintf(name, sizeof name, "B%d", n++);
        ACAD_BLOCK& b = AddBlock(name, c.baseX, c.baseY);
        AddPolyline(b, {{c.baseX, c.baseY}, {c.baseX + 10, c.baseY}});
        ACAD_INSERT ins;
        Place(ins, name, c.x, c.y, c.angle, c.sx, c.sy);

        const float lx = std::min(c.x1, c.x2), hx = std::max(c.x1, c.x2);
        const float ly = std::min(c.y1, c.y2), hy = std::max(c.y1, c.y2);
        EXPECT_TRUE(RectNear(ins.GetFRect(), lx, ly, hx, hy));
        EXPECT_TRUE(RectNear(ins.GetFRect3D(0, kPlanB), lx, ly, hx, hy));
        const float e = 0.1f;
        EXPECT_EQ(ins.HitTest(CFRect(lx - e, ly - e, hx + e, hy + e), 1, 0, kPlanB), 1);
        // The far end alone: crossed, not a window around the whole segment.
        const CFRect end(c.x2 - e, c.y2 - e, c.x2 + e, c.y2 + e);
        EXPECT_EQ(ins.HitTest(end, 0, 0, kPlanB), 1);
        EXPECT_EQ(ins.HitTest(end, 1, 0, kPlanB), 0);
        EXPECT_EQ(ins.HitTest(CFRegion(end), 0, 0, kPlanB), 1);

        // Drawn where the extent says, in plan and in the two-angle view looking down; the
        // view puts the placed start at pixel (100, 100).
        const CFCoor near(CFPoint(c.x1 - 20, c.y1 + 20, 0), 5, 1);
        const CPoint p1 = near.FP2toDP(CFPoint(c.x1, c.y1, 0));
        const CPoint p2 = near.FP2toDP(CFPoint(c.x2, c.y2, 0));
        ClearLog();
        ins.Draw(&canvas.dc, const_cast<CFCoor*>(&near), 0, 0);
        EXPECT_EQ(Lines(canvas.dc), (std::vector<Seg>{{p1.x, p1.y, p2.x, p2.y}}));
        ClearLog();
        ins.Draw3D(&canvas.dc, const_cast<CFCoor*>(&near), 0, kPlanB);
        EXPECT_EQ(Lines(canvas.dc), (std::vector<Seg>{{p1.x, p1.y, p2.x, p2.y}}));
        // The block itself is not changed.
        EXPECT_TRUE(RectNear(static_cast<ACAD_POLYLINE*>(b.Entities.GetHead())->GetFRect(), c.baseX,
                             c.baseY, c.baseX + 10, c.baseY));
    }
}

TEST_F(InsertTest, MirroredInsertsMirrorArcsAndKeepSizesPositive)
{
    // The lower half circle from (0, 0) to (2, 0), 0.5 wide at its start, then a straight
    // segment 1 wide; mirrored in the block's y axis and placed at (10, 0) it is the lower
    // half circle from (10, 0) to (8, 0).
    ACAD_BLOCK& b = AddBlock("ARC");
    AddPolyline(b, {{0, 0, 1, 0.5f, 0.5f}, {2, 0, 0, 1, 1}, {2, 5}});
    ACAD_INSERT ins;
    Place(ins, "ARC", 10, 0, 0, -1, 1);
    // (Arcs count without their widths.)
    EXPECT_TRUE(RectNear(ins.GetFRect(), 7.5f, -1, 10, 5));
    // A pick below the chord finds the arc; one above it does not.
    EXPECT_EQ(ins.HitTest(CFRect(8.8f, -1.5f, 9.2f, -0.8f), 0, 0, kPlanB), 1);
    EXPECT_EQ(ins.HitTest(CFRect(8.8f, 0.8f, 9.2f, 1.5f), 0, 0, kPlanB), 0);

    // Mirrored in the x axis instead (sy = -1) and doubled: the upper half circle, widths
    // doubled and positive, so the straight part, now running down from (4, 0) to (4, -10),
    // still fills a band 2 units = 10 pixels wide.
    Place(ins, "ARC", 0, 0, 0, 2, -2);
    EXPECT_TRUE(RectNear(ins.GetFRect(), 0, -10, 5, 2));
    ins.Draw(&canvas.dc, &view, 0, 0);
    const std::vector<GdiRecord> fills = Only(Drawn(), GdiOp::FillRgn);
    ASSERT_FALSE(fills.empty());
    const GdiRecord& band = fills.back();
    int left = 1000, right = -1000;
    for (const RECT& r : band.rects)
        if (r.top <= 325 && 325 < r.bottom)
            left = std::min<int>(left, r.left), right = std::max<int>(right, r.right);
    EXPECT_NEAR(right - left, 10, 1);
}

TEST_F(InsertTest, NestedInsertsFollowTheirParentAndDimensionsStayWhereTheirBlockWasBuilt)
{
    ACAD_BLOCK& inner = AddBlock("INNER");
    AddPolyline(inner, {{0, 0}, {10, 0}});
    // The dimension's picture: a segment from (0, 0) to (1, 0) where its block was built.
    ACAD_BLOCK& dimBlock = AddBlock("*D1");
    AddPolyline(dimBlock, {{0, 0}, {1, 0}});
    ACAD_BLOCK& outer = AddBlock("OUTER", 1, 0);
    AddInsert(outer, "INNER", 11, 0, 90); // in the outer block: (11, 0)-(11, 10)
    ACAD_DIMENSION& dim = Add(outer, new ACAD_DIMENSION);
    std::strcpy(dim.BlockName, "*D1");

    // The outer block about its base point (1, 0), doubled, turned a quarter, at (100, 0): the
    // inner segment from (100, 20) to (80, 20).
    ACAD_INSERT ins;
    Place(ins, "OUTER", 100, 0, 90, 2, 2);
    EXPECT_TRUE(RectNear(ins.GetFRect(), 0, 0, 100, 20));
    const CFCoor wide(CFPoint(-10, 60, 0), 2, 1);
    ins.Draw(&canvas.dc, const_cast<CFCoor*>(&wide), 0, 0);
    const CPoint a = wide.FP2toDP(CFPoint(100, 20, 0)), b = wide.FP2toDP(CFPoint(80, 20, 0));
    const CPoint d1 = wide.FP2toDP(CFPoint(0, 0, 0)), d2 = wide.FP2toDP(CFPoint(1, 0, 0));
    EXPECT_EQ(Lines(canvas.dc), (std::vector<Seg>{{a.x, a.y, b.x, b.y}, {d1.x, d1.y, d2.x, d2.y}}));

    // A mirrored parent mirrors a turned child: the child's turn runs the other way.
    Place(ins, "OUTER", 0, 0, 0, -1, 1);
    // In the outer block the child runs (11, 0)-(11, 10); mirrored about x = 1: (-10, 0) up
    // to (-10, 10).
    CFRect r = ins.GetFRect();
    EXPECT_TRUE(RectNear(r, -10, 0, 1, 10));
    ClearLog();
    ins.Draw(&canvas.dc, &view, 0, 0);
    const CPoint m1 = view.FP2toDP(CFPoint(-10, 0, 0)), m2 = view.FP2toDP(CFPoint(-10, 10, 0));
    EXPECT_EQ(Lines(canvas.dc)[0], (Seg{m1.x, m1.y, m2.x, m2.y}));
}

TEST_F(InsertTest, SelectionWindowsCrossingsAndMissingBlocks)
{
    ACAD_BLOCK& b = AddBlock("TWO");
    AddPolyline(b, {{0, 0}, {10, 0}});
    AddPolyline(b, {{0, 20}, {10, 20}});
    ACAD_INSERT ins;
    Place(ins, "TWO", 0, 0);
    const CFRect first(-1, -1, 11, 1), both(-1, -1, 11, 21), none(20, 20, 30, 30);
    EXPECT_EQ(ins.HitTest(first, 1, 0, kPlanB), 0);
    EXPECT_EQ(ins.HitTest(first, 0, 0, kPlanB), 1);
    EXPECT_EQ(ins.HitTest(both, 1, 0, kPlanB), 1);
    EXPECT_EQ(ins.HitTest(none, 0, 0, kPlanB), 0);

    // A selected insert shows its entities selected: dotted, with their grips.
    ins.m_bSelected = 1;
    ins.Draw(&canvas.dc, &view, 0, 0);
    EXPECT_EQ(Only(Drawn(), GdiOp::Rectangle).size(), 4u);
    for (const GdiRecord& r : Only(Drawn(), GdiOp::Line)) EXPECT_EQ(r.pen.lopnStyle, UINT(PS_DOT));
    // The block's own entities are not selected by it.
    EXPECT_EQ(static_cast<ACAD_ENTITY*>(b.Entities.GetHead())->m_bSelected, 0);

    // Inserts and dimensions of missing or empty blocks: empty extent, nothing drawn, never
    // hit, and no corners of their own.
    AddBlock("EMPTY");
    ACAD_DIMENSION dim;
    dim.m_pDXF = &doc;
    std::strcpy(dim.BlockName, "*D99");
    for (const char* name : {"GONE", "EMPTY"}) {
        SCOPED_TRACE(name);
        Place(ins, name, 5, 5);
        ClearLog();
        ins.Draw(&canvas.dc, &view, 0, 0);
        dim.Draw(&canvas.dc, &view, 0, 0);
        EXPECT_TRUE(Drawn().empty());
        for (ACAD_ENTITY* e : {static_cast<ACAD_ENTITY*>(&ins), static_cast<ACAD_ENTITY*>(&dim)}) {
            EXPECT_TRUE(RectNear(e->GetFRect(), 0, 0, 0, 0));
            EXPECT_EQ(e->HitTest(CFRect(-100, -100, 100, 100), 1, 0, kPlanB), 0);
            EXPECT_EQ(e->HitTest(CFRect(-100, -100, 100, 100), 0, 0, kPlanB), 0);
            EXPECT_TRUE(PointNear(e->Get_Max_Point(), -1e10f, -1e10f, -1e10f, 1e4f));
        }
        std::strcpy(dim.BlockName, "EMPTY");
    }

    // An empty block inside a block adds nothing: the extent does not reach the origin and a
    // window around the rest still takes the insert.
    ACAD_BLOCK& holder = AddBlock("HOLDER");
    AddInsert(holder, "EMPTY", 0, 0);
    AddPolyline(holder, {{50, 50}, {60, 50}});
    Place(ins, "HOLDER", 0, 0);
    EXPECT_TRUE(RectNear(ins.GetFRect(), 50, 50, 60, 50));
    EXPECT_EQ(ins.HitTest(CFRect(49, 49, 61, 51), 1, 0, kPlanB), 1);
}

TEST_F(InsertTest, BlocksInsertingThemselvesEnd)
{
    // SELF holds a segment and itself, halved and moved one segment on; STEP the same
    // unscaled; A and B insert each other.
    ACAD_BLOCK& self = AddBlock("SELF");
    AddPolyline(self, {{0, 0}, {10, 0}});
    AddInsert(self, "SELF", 10, 0, 0, 0.5f, 0.5f);
    ACAD_BLOCK& step = AddBlock("STEP");
    AddPolyline(step, {{0, 0}, {1, 0}});
    AddInsert(step, "STEP", 1, 0);
    ACAD_BLOCK& a = AddBlock("A");
    AddPolyline(a, {{0, 0}, {0, 10}});
    AddInsert(a, "B", 0, 10);
    ACAD_BLOCK& b = AddBlock("B");
    AddInsert(b, "A", 1, 0);

    ACAD_INSERT ins;
    Place(ins, "SELF", 0, 0);
    // Sixteen levels: segments of 10, 5, 2.5, ... ending near 20.
    const CFRect r = ins.GetFRect();
    EXPECT_NEAR(r.x2, 20 - 10.0f / (1 << 15), 1e-3);
    EXPECT_EQ(ins.HitTest(CFRect(-1, -1, 30, 1), 1, 0, kPlanB), 1);
    EXPECT_TRUE(PointNear(ins.Get_Max_Point(), r.x2, 0, 0, 1e-3f));

    // Sixteen segments of one unit, 20 pixels each.
    Place(ins, "STEP", 0, 0);
    EXPECT_TRUE(RectNear(ins.GetFRect(), 0, 0, 16, 0));
    const CFCoor fine(CFPoint(-1, 2, 0), 20, 1);
    ins.Draw(&canvas.dc, const_cast<CFCoor*>(&fine), 0, 0);
    const std::vector<Seg> lines = Lines(canvas.dc);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines.back(), (Seg{320, 40, 340, 40}));

    // Through another block: A, B, A, ... 16 levels, 8 segments of A, each moved by 1.
    Place(ins, "A", 0, 0);
    EXPECT_TRUE(RectNear(ins.GetFRect(), 0, 0, 7, 80));

    // A block that inserts itself three times would take 3^16 placements; the work of one
    // operation is bounded.
    ACAD_BLOCK& many = AddBlock("MANY");
    AddPolyline(many, {{0, 0}, {1, 0}});
    for (int i = 0; i < 3; ++i) AddInsert(many, "MANY", float(i), 1);
    Place(ins, "MANY", 0, 0);
    const auto t0 = std::chrono::steady_clock::now();
    const CFRect m = ins.GetFRect();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GT(m.y2, 5);
    EXPECT_LT(seconds, 60);
    // The bound is per operation: the next one starts afresh.
    EXPECT_TRUE(RectNear(ins.GetFRect(), m.x1, m.y1, m.x2, m.y2));
}

TEST_F(InsertTest, TransfersOfInsertsAndDimensions)
{
    const Mat3 quarter = Mat3::TurnZ(90), flipX = Mat3::Diag(1, -1, -1);
    const Mat3 scale = Mat3::Diag(2, 3, 1), mirror = Mat3::Diag(-1, 1, 1);
    float shift[3] = {1, 2, 3};
    const struct {
        const char* what;
        const float* R;
        float* T;
        const float* S;
        float x, y, angle, sx, sy; // of an insert at (1, 0), angle 300, scales 1
    } cases[] = {
        {"quarter turn: the angle is not brought back", quarter.m, nullptr, nullptr, 0, 1, 390, 1,
         1},
        {"shift", nullptr, shift, nullptr, 2, 2, 300, 1, 1},
        {"scales multiply", nullptr, nullptr, scale.m, 2, 0, 300, 2, 3},
        {"mirroring scale reverses the turn", nullptr, nullptr, mirror.m, -1, 0, -300, -1, 1},
        {"turned over about x: reversed turn, y axis flipped", flipX.m, nullptr, nullptr, 1, 0,
         -300, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ACAD_INSERT ins;
        Place(ins, "B", 1, 0, 300);
        EXPECT_EQ(ins.Transfer(const_cast<float*>(c.R), c.T, const_cast<float*>(c.S)), 1);
        EXPECT_NEAR(ins.x, c.x, 1e-5);
        EXPECT_NEAR(ins.y, c.y, 1e-5);
        EXPECT_NEAR(ins.Angle, c.angle, 1e-3);
        EXPECT_FLOAT_EQ(ins.XScale, c.sx);
        EXPECT_FLOAT_EQ(ins.YScale, c.sy);
    }

    // A transferred insert places its block as the transform would place the block's points.
    ACAD_BLOCK& b = AddBlock("L", 1, 1);
    AddPolyline(b, {{1, 1}, {4, 1}, {4, 3}});
    for (const Mat3* R : {&quarter, &flipX}) {
        for (const Mat3* S : {&scale, &mirror}) {
            ACAD_INSERT ins;
            Place(ins, "L", 5, 7, 30, 2, 2);
            ACAD_POLYLINE expected;
            expected.m_pDXF = &doc;
            std::strcpy(expected.m_LType, "CONTINUOUS");
            Fill(expected, {{1, 1}, {4, 1}, {4, 3}}, 0);
            float T[3], Ri[9], Si[9];
            ins.SetTransferCondition(T, Ri, Si);
            float toBase[3] = {-2, -2, 0};
            expected.Transfer(nullptr, toBase, Si);
            expected.Transfer(Ri, T, nullptr);
            expected.Transfer(const_cast<float*>(R->m), shift, const_cast<float*>(S->m));
            if (S == &scale) continue; // a non-uniform scale of a turned block is no insert
            ins.Transfer(const_cast<float*>(R->m), shift, const_cast<float*>(S->m));
            const CFRect want = expected.GetFRect(), got = ins.GetFRect();
            EXPECT_TRUE(RectNear(got, want.x1, want.y1, want.x2, want.y2, 1e-3f));
        }
    }

    // A dimension: points 10, 11, 13, 14, 15 move, 12 and 16 stay; the angle comes back into
    // one turn; the scale factor follows the size of the scale.
    ACAD_DIMENSION dim;
    dim.x10 = dim.x11 = dim.x12 = dim.x13 = dim.x14 = dim.x15 = dim.x16 = 1;
    dim.y10 = dim.y11 = dim.y12 = dim.y13 = dim.y14 = dim.y15 = dim.y16 = 0;
    dim.Angle = 300;
    EXPECT_EQ(dim.Transfer(const_cast<float*>(quarter.m), nullptr, nullptr), 1);
    EXPECT_NEAR(dim.Angle, 30, 1e-3);
    for (const CFPoint& p :
         {CFPoint(dim.x10, dim.y10, 0), CFPoint(dim.x11, dim.y11, 0), CFPoint(dim.x13, dim.y13, 0),
          CFPoint(dim.x14, dim.y14, 0), CFPoint(dim.x15, dim.y15, 0)})
        EXPECT_TRUE(PointNear(p, 0, 1, 0));
    EXPECT_TRUE(PointNear(CFPoint(dim.x12, dim.y12, 0), 1, 0, 0));
    EXPECT_TRUE(PointNear(CFPoint(dim.x16, dim.y16, 0), 1, 0, 0));
    dim.Transfer(nullptr, nullptr, const_cast<float*>(mirror.m));
    EXPECT_NEAR(dim.Angle, 330, 1e-3);
    EXPECT_FLOAT_EQ(dim.SizeScale, 1);
    dim.Transfer(nullptr, nullptr, const_cast<float*>(scale.m));
    EXPECT_NEAR(dim.Angle, 330, 1e-3);
    EXPECT_FLOAT_EQ(dim.SizeScale, 2);
}

TEST_F(InsertTest, TheTransformArraysAndTheDimensionsInsert)
{
    ACAD_INSERT ins;
    Place(ins, "B", 1, 2, 90, 3, 4);
    ins.z = 5;
    float T[3], R[9], S[9];
    ins.SetTransferCondition(T, R, S);
    EXPECT_TRUE(PointNear(CFPoint(T[0], T[1], T[2]), 1, 2, 5));
    const float wantR[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1}, wantS[9] = {3, 0, 0, 0, 4, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(R[i], wantR[i], 1e-6) << i;
        EXPECT_EQ(S[i], wantS[i]) << i;
    }

    ACAD_DIMENSION dim;
    dim.m_pDXF = &doc;
    std::strcpy(dim.BlockName, "*D7");
    std::strcpy(dim.m_Layer, "RED");
    dim.m_Color = 3;
    dim.m_bSelected = 1;
    dim.x10 = 40;
    dim.Angle = 45;
    dim.SetVirtDimInsert(ins);
    EXPECT_STREQ(ins.BlockName, "*D7");
    EXPECT_STREQ(ins.m_Layer, "RED");
    EXPECT_EQ(ins.m_Color, 3);
    EXPECT_EQ(ins.m_bSelected, 1);
    EXPECT_EQ(ins.m_pDXF, &doc);
    EXPECT_TRUE(PointNear(CFPoint(ins.x, ins.y, ins.z), 0, 0, 0));
    EXPECT_EQ(ins.Angle, 0);
    EXPECT_EQ(ins.XScale, 1);
    EXPECT_EQ(ins.YScale, 1);

    // The dimension answers with its block at the origin whatever its own points.
    ACAD_BLOCK& b = AddBlock("*D7");
    AddPolyline(b, {{2, 3}, {8, 3}});
    EXPECT_TRUE(RectNear(dim.GetFRect(), 2, 3, 8, 3));
    EXPECT_EQ(dim.HitTest(CFRect(1, 2, 9, 4), 1, 0, kPlanB), 1);
    dim.Draw(&canvas.dc, &view, 100, 100); // its own offset is not passed on
    EXPECT_EQ(Lines(canvas.dc).size(), 1u);
    EXPECT_EQ(Lines(canvas.dc)[0].x1, view.FP2toDP(CFPoint(2, 3, 0)).x);
}

TEST_F(InsertTest, TwoAngleViewsCornersAndOpenGL)
{
    // A vertical segment in the block, placed at (10, 0) and turned: seen from the front its
    // top is at v = 5.
    ACAD_BLOCK& b = AddBlock("UP");
    AddPolyline(b, {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 5}, {3, 0, 0, 0, 0, 0, 5}});
    ACAD_INSERT ins;
    Place(ins, "UP", 10, 0, 180);
    EXPECT_TRUE(RectNear(ins.GetFRect3D(0, 0), 7, 0, 10, 5));
    EXPECT_TRUE(PointNear(ins.Get_Max_Point(), 10, 0, 5));
    EXPECT_TRUE(PointNear(ins.Get_Min_Point(), 7, 0, 0));
    EXPECT_EQ(ins.HitTest(CFRect(6, 4, 8, 6), 0, 0, 0), 1);
    EXPECT_EQ(ins.HitTest(CFRect(6, 4, 8, 6), 0, 0, kPlanB), 0);

    PlanGl gl;
    if (gl.window.rc == nullptr) GTEST_SKIP() << "no OpenGL on this machine";
    ASSERT_TRUE(gl.LookDown());
    ACAD_BLOCK& flat = AddBlock("FLAT", 5, 0);
    AddPolyline(flat, {{5, 0}, {15, 0}});
    Place(ins, "FLAT", 0, 0, 90, 2, 2);
    // From the insertion point up 20 millimetres.
    EXPECT_EQ(Rounded(FedBackLines([&] { ins.Draw3D_Opengl(); })),
              (std::vector<Seg>{{50, 50, 50, 70}}));
}

TEST_F(InsertTest, BlocksOfLinesArcsAndCirclesTurnedScaledAboutTheirBaseAndMirrored)
{
    // About the base point (1, 0): a line from the base 10 along x, a quarter arc of radius 2
    // round the base from 0 to 90 degrees, and a circle of radius 1 at (11, 0).
    ACAD_BLOCK& b = AddBlock("PART", 1, 0);
    ACAD_LINE& line = Add(b, new ACAD_LINE);
    line.x1 = 1, line.y1 = 0, line.x2 = 11, line.y2 = 0;
    ACAD_ARC& arc = Add(b, new ACAD_ARC);
    arc.x = 1, arc.y = 0, arc.R = 2, arc.StartAngle = 0, arc.EndAngle = 90;
    ACAD_CIRCLE& circle = Add(b, new ACAD_CIRCLE);
    circle.x = 11, circle.y = 0, circle.R = 1;
    for (ACAD_ENTITY* e : {(ACAD_ENTITY*)&line, (ACAD_ENTITY*)&arc, (ACAD_ENTITY*)&circle})
        std::strcpy(e->m_LType, "CONTINUOUS");

    const struct {
        const char* what;
        float angle, sx, sy;
        // The placed entities, the insertion point being (100, 100).
        float lx2, ly2;       // line end (its start is the insertion point)
        float a1, a2;         // arc angles
        float cx, cy, radius; // circle
    } cases[] = {
        {"plain", 0, 1, 1, 110, 100, 0, 90, 110, 100, 1},
        {"turned", 90, 1, 1, 100, 110, 90, 180, 100, 110, 1},
        {"scaled about the base", 0, 2, 2, 120, 100, 0, 90, 120, 100, 2},
        {"mirrored in y", 0, -1, 1, 90, 100, 90, 180, 90, 100, 1},
        {"mirrored in x", 0, 1, -1, 110, 100, 270, 360, 110, 100, 1},
        {"mirrored and turned", 90, -1, 1, 100, 90, 180, 270, 100, 90, 1},
        {"mirrored and doubled", 0, -2, 2, 80, 100, 90, 180, 80, 100, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ACAD_INSERT ins;
        Place(ins, "PART", 100, 100, c.angle, c.sx, c.sy);
        // Copies placed as the insert places them (scaled about the base, then turned and
        // moved), against the expected figures.
        ACAD_LINE l = line;
        ACAD_ARC a = arc;
        ACAD_CIRCLE ci = circle;
        float T[3], R[9], S[9];
        ins.SetTransferCondition(T, R, S);
        float toBase[3] = {-S[0] * 1, 0, 0};
        for (ACAD_ENTITY* e : {(ACAD_ENTITY*)&l, (ACAD_ENTITY*)&a, (ACAD_ENTITY*)&ci}) {
            e->Transfer(nullptr, toBase, S);
            e->Transfer(R, T, nullptr);
        }
        EXPECT_NEAR(l.x1, 100, 1e-4);
        EXPECT_NEAR(l.y1, 100, 1e-4);
        EXPECT_NEAR(l.x2, c.lx2, 1e-4);
        EXPECT_NEAR(l.y2, c.ly2, 1e-4);
        auto oneTurn = [](float deg) { return std::fmod(std::fmod(deg, 360.0f) + 360.0f, 360.0f); };
        EXPECT_NEAR(oneTurn(a.StartAngle), oneTurn(c.a1), 1e-3);
        EXPECT_NEAR(oneTurn(a.EndAngle), oneTurn(c.a2), 1e-3);
        EXPECT_NEAR(a.R, 2 * std::fabs(c.sx), 1e-5);
        EXPECT_NEAR(ci.x, c.cx, 1e-4);
        EXPECT_NEAR(ci.y, c.cy, 1e-4);
        EXPECT_NEAR(ci.R, c.radius, 1e-5);

        // The insert's extent is the union of those, and its window test agrees.
        const CFRect want = l.GetFRect() | a.GetFRect() | ci.GetFRect();
        const CFRect got = ins.GetFRect();
        EXPECT_TRUE(RectNear(got, want.x1, want.y1, want.x2, want.y2, 1e-3f));
        EXPECT_EQ(
            ins.HitTest(CFRect(want.x1 - 0.1f, want.y1 - 0.1f, want.x2 + 0.1f, want.y2 + 0.1f), 1,
                        0, kPlanB),
            1);
        // And it draws them: the line, the arc and the circle, all on the device.
        const CFCoor near(CFPoint(70, 130, 0), 6, 1);
        ClearLog();
        ins.Draw(&canvas.dc, const_cast<CFCoor*>(&near), 0, 0);
        const std::vector<Seg> lines = Lines(canvas.dc);
        ASSERT_FALSE(lines.empty());
        const CPoint e1 = near.FP2toDP(CFPoint(100, 100, 0));
        const CPoint e2 = near.FP2toDP(CFPoint(c.lx2, c.ly2, 0));
        EXPECT_EQ(lines[0], (Seg{e1.x, e1.y, e2.x, e2.y}));
        // Every stroke of the arc and the circle lies within their placed extents.
        const CRect box = near.FPtoDP(a.GetFRect() | ci.GetFRect() | l.GetFRect());
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_GE(lines[i].x1, box.left - 1);
            EXPECT_LE(lines[i].x1, box.right + 1);
            EXPECT_GE(lines[i].y1, box.top - 1);
            EXPECT_LE(lines[i].y1, box.bottom + 1);
        }
    }
}
