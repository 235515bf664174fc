// Break symbols, section marks, ground lines, rectangles with a break gap, lines kept outside a
// band, elevation marks, drawing titles and angle dimensions.
#include "tests/builder/SymbolTest.h"

#include <cmath>
#include <cstring>

namespace v3dtest {
namespace {

using Marks = SymbolTest;

const float kPi = 3.1415927f;

// Origin, scale factor and rotation of the builder.
struct Transform {
    float x, y, s, a;
};
Transform TransformOf(const CBase_SGT& b)
{
    return {b.m_fOrgX, b.m_fOrgY, b.m_fScale, b.m_fAngle};
}
void ExpectSameTransform(const Transform& t, const CBase_SGT& b)
{
    EXPECT_EQ(b.m_fOrgX, t.x);
    EXPECT_EQ(b.m_fOrgY, t.y);
    EXPECT_EQ(b.m_fScale, t.s);
    EXPECT_EQ(b.m_fAngle, t.a);
}

TEST_F(Marks, BreakSymbolSizesAreDrawingLengths)
{
    b->Draw_Cut_Sym(0, 0, 10, 0, 1, 2, 1);
    ExpectSegs(
        Lines(),
        {{-1, 0, 4, 0}, {4, 0, 4.5f, 1}, {4.5f, 1, 5.5f, -1}, {5.5f, -1, 6, 0}, {6, 0, 11, 0}},
        1e-4f);

    // The short form takes the environment's sizes: 250, 400 and 75 at scale 100.
    b->ClearAllEntity();
    b->Draw_Cut_Sym(0, 0, 1000, 0);
    ExpectSegs(Lines(),
               {{-250, 0, 425, 0},
                {425, 0, 462.5f, 200},
                {462.5f, 200, 537.5f, -200},
                {537.5f, -200, 575, 0},
                {575, 0, 1250, 0}},
               1e-3f);

    // Turned by 90 degrees and scaled by 2: the ends move, the sizes do not double.
    b->ClearAllEntity();
    b->m_fOrgX = 5;
    b->m_fScale = 2;
    b->m_fAngle = 90;
    const Transform before = TransformOf(*b);
    b->Draw_Cut_Sym(0, 0, 10, 0, 1, 2, 1);
    ExpectSegs(
        Lines(),
        {{5, -1, 5, 9}, {5, 9, 4, 9.5f}, {4, 9.5f, 6, 10.5f}, {6, 10.5f, 5, 11}, {5, 11, 5, 21}},
        1e-4f);
    ExpectSameTransform(before, *b);
}

TEST_F(Marks, SectionMarkStrokesAndNumbers)
{
    const float len = b->m_fPouXianLen, w = b->m_fPouXianWidth, th = b->m_fPouXianTextHeight;
    struct Case {
        int parallel, side;
        float textY, angle;
    };
    const Case cases[] = {
        {1, 1, w, 0},               // along the line, on its left
        {1, 0, -w - th, 0},         // along the line, on its right
        {0, 0, -w - 0.7f * th, 90}, // across the line, on its right
        {0, 1, w, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parallel * 10 + c.side);
        b->ClearAllEntity();
        b->Draw_PouXian(0, 0, 100, 0, "1", c.parallel, c.side);
        std::vector<ACAD_POLYLINE*> ps = Plines();
        ExpectSegs(ps, {{-len / 2, 0, len / 2, 0}, {100 - len / 2, 0, 100 + len / 2, 0}}, 1e-3f);
        EXPECT_FLOAT_EQ(Vertices(*ps[0])[0]->StartWidth, w);
        std::vector<ACAD_TEXT*> t = Texts();
        ASSERT_EQ(t.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(t[i]->x, 100.0f * static_cast<float>(i), 1e-3);
            EXPECT_NEAR(t[i]->y, c.textY, 1e-3);
            EXPECT_NEAR(t[i]->Angle, c.angle, 1e-3);
            EXPECT_FLOAT_EQ(t[i]->Height, th);
            EXPECT_STREQ(t[i]->Text, "1");
        }
    }
    // The caller's transform places the ends and is back afterwards.
    b->ClearAllEntity();
    b->m_fOrgX = 50;
    b->m_fScale = 2;
    const Transform before = TransformOf(*b);
    b->Draw_PouXian(0, 0, 0, 100, "A", 10, 1, 5, 1, 1);
    std::vector<ACAD_POLYLINE*> ps = Plines();
    ExpectSegs(ps, {{50, -5, 50, 5}, {50, 195, 50, 205}}, 1e-3f);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_NEAR(Texts()[1]->x, 49, 1e-3); // one width to the left of the upward line
    EXPECT_NEAR(Texts()[1]->y, 200, 1e-3);
    ExpectSameTransform(before, *b);
}

TEST_F(Marks, GroundLineStrokes)
{
    struct Case {
        float x2, spacing;
        int pen;
        float width;
        std::vector<ModelSeg> strokes;
    };
    const float* w = b->m_fBiKuan;
    const Case cases[] = {
        {10, 3, 1, w[1], {{0, -3, 3, 0}, {3, -3, 6, 0}, {6, -3, 9, 0}}},
        {2, 3, 0, w[0], {}}, // shorter than the spacing
        {6, 3, -1, w[2], {{0, -3, 3, 0}, {3, -3, 6, 0}}},
        {6, 3, 3, w[2], {{0, -3, 3, 0}, {3, -3, 6, 0}}},
        {0.00025f, -1, 2, w[2], {{0, -0.0001f, 0.0001f, 0}, {0.0001f, -0.0001f, 0.0002f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x2);
        b->ClearAllEntity();
        b->Draw_TuMianXian(0, 0, c.x2, 0, c.spacing, c.pen);
        std::vector<ACAD_POLYLINE*> ps = Plines();
        ExpectSegs(ps, {{0, 0, c.x2, 0}}, 1e-6f);
        EXPECT_FLOAT_EQ(Vertices(*ps[0])[0]->StartWidth, c.width);
        ExpectSegs(Lines(), c.strokes, 1e-6f);
    }
    // Along +y the strokes stand on the right, that is towards +x.
    b->ClearAllEntity();
    b->Draw_TuMianXian(0, 0, 0, 10, 5, 2);
    ExpectSegs(Lines(), {{5, 0, 0, 5}, {5, 5, 0, 10}}, 1e-5f);
}

// Rectangles with a break gap: the parts, their open sides and the break symbols on them.
TEST_F(Marks, RectangleWithBreakGap)
{
    b->m_fCutSymOver = 0; // break symbols then start and end on the part's corners
    b->Draw_Rect_C_CutL(4, 10, 0, 0, 0, 4, 2);
    std::vector<ACAD_LINE*> ls = Lines();
    ASSERT_EQ(ls.size(), 16u); // 3 + 5 + 3 + 5
    ExpectSegs(std::vector<ACAD_LINE*>(ls.begin(), ls.begin() + 3),
               {{-2, -5, 2, -5}, {2, -5, 2, -2}, {-2, -2, -2, -5}}, 1e-5f);
    EXPECT_NEAR(ls[3]->x1, -2, 1e-5);
    EXPECT_NEAR(ls[3]->y1, -2, 1e-5);
    EXPECT_NEAR(ls[7]->x2, 2, 1e-5);
    EXPECT_NEAR(ls[7]->y2, -2, 1e-5);
    ExpectSegs(std::vector<ACAD_LINE*>(ls.begin() + 8, ls.begin() + 11),
               {{2, 0, 2, 5}, {2, 5, -2, 5}, {-2, 5, -2, 0}}, 1e-5f);
    EXPECT_NEAR(ls[11]->y1, 0, 1e-5);
    EXPECT_NEAR(ls[15]->y2, 0, 1e-5);

    // Lower break switch off: only the upper symbol; the switches are as before afterwards.
    b->ClearAllEntity();
    b->m_bCutLine[0] = 0;
    b->m_bRectEdge[3] = 0;
    b->Draw_Rect_C_CutL(4, 10, 0, 0, 0, 4, 2);
    EXPECT_EQ(Lines().size(), 2u + 5u + 2u);
    EXPECT_EQ(b->m_bRectEdge[0], 1);
    EXPECT_EQ(b->m_bRectEdge[2], 1);
    EXPECT_EQ(b->m_bRectEdge[3], 0);
}

// Turned rectangles: in both forms each part's open side carries its break symbol, because the
// parts turn the same way as the places of their centres and symbols.
TEST_F(Marks, TurnedBreakGapPartsKeepTheirSymbols)
{
    b->m_fCutSymOver = 0;
    struct Case {
        bool width, corner;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(c.width * 10 + c.corner);
        b->ClearAllEntity();
        if (c.corner && c.width)
            b->Draw_Rect_LB_CutL(4, 10, 1, 2, 30, 0.5f, 4, 2);
        else if (c.corner)
            b->Draw_Rect_LB_CutL(4, 10, 1, 2, 30, 4, 2);
        else if (c.width)
            b->Draw_Rect_C_CutL(4, 10, 1, 2, 30, 0.5f, 4, 2);
        else
            b->Draw_Rect_C_CutL(4, 10, 1, 2, 30, 4, 2);
        // The ends of each part's open side, from its outline.
        std::vector<ModelSeg> open;
        std::vector<ACAD_LINE*> ls = Lines();
        if (c.width) {
            std::vector<ACAD_POLYLINE*> ps = Plines();
            ASSERT_EQ(ps.size(), 2u);
            for (ACAD_POLYLINE* p : ps) open.push_back(SegOf(p));
            ASSERT_EQ(ls.size(), 10u);
        } else {
            ASSERT_EQ(ls.size(), 16u);
            // Lower part: bottom, right, left; the open side runs from the right edge's end to
            // the left edge's start. Upper part: right, top, left.
            open.push_back({ls[2]->x1, ls[2]->y1, ls[1]->x2, ls[1]->y2});
            open.push_back({ls[8]->x1, ls[8]->y1, ls[10]->x2, ls[10]->y2});
            ls.erase(ls.begin() + 8, ls.begin() + 11);
            ls.erase(ls.begin(), ls.begin() + 3);
        }
        // The break symbols: five lines each, left end to right end of the open side.
        ASSERT_EQ(ls.size(), 10u);
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            const ACAD_LINE* first = ls[5 * k];
            const ACAD_LINE* last = ls[5 * k + 4];
            // The outline's open side may run either way; the symbol runs left to right.
            const ModelSeg o = open[k];
            const float d1 = std::hypot(first->x1 - o.x1, first->y1 - o.y1) +
                             std::hypot(last->x2 - o.x2, last->y2 - o.y2);
            const float d2 = std::hypot(first->x1 - o.x2, first->y1 - o.y2) +
                             std::hypot(last->x2 - o.x1, last->y2 - o.y1);
            EXPECT_LT(std::min(d1, d2), 1e-4f);
        }
    }
}

TEST_F(Marks, BandClipping)
{
    struct Case {
        const char* name;
        ModelSeg s;
        std::vector<ModelSeg> pieces;
        bool pline = false;
        ModelSeg axis = {0, 0, 100, 0}; // of a band 10 wide
    };
    const Case cases[] = {
        {"crosses", {10, -20, 10, 20}, {{10, 20, 10, 5}, {10, -20, 10, -5}}},
        {"crosses, other way", {10, 20, 10, -20}, {{10, 20, 10, 5}, {10, -20, 10, -5}}},
        {"inside", {0, 2, 50, 3}, {{0, 2, 50, 3}}},
        {"above", {0, 10, 50, 20}, {{0, 10, 50, 20}}},
        {"below", {0, -10, 50, -20}, {{0, -10, 50, -20}}},
        {"one end inside", {0, 0, 0, 20}, {{0, 20, 0, 5}}},
        {"one end inside, below", {0, -20, 0, 0}, {{0, -20, 0, -5}}},
        {"along y", {-20, 50, 20, 50}, {{-20, 50, -5, 50}, {20, 50, 5, 50}}, false, {0, 0, 0, 100}},
        {"axis a point", {0, -20, 0, 20}, {{0, 20, 0, 5}, {0, -20, 0, -5}}, false, {3, 0, 3, 0}},
        // The line and polyline forms read the band edges differently.
        {"starts on the edge", {0, 5, 0, 10}, {{0, 10, 0, 5}}},
        {"starts on the edge, polyline", {0, 5, 0, 10}, {{0, 5, 0, 10}}, true},
        {"edge to beyond", {0, 5, 0, -20}, {{0, 5, 0, 5}, {0, -20, 0, -5}}},
        {"edge to beyond, polyline", {0, 5, 0, -20}, {{0, -20, 0, -5}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->ClearAllEntity();
        b->Set_Para_Draw_Out_2PraLine(c.axis.x1, c.axis.y1, c.axis.x2, c.axis.y2, 10);
        if (c.pline) {
            b->Draw_PLine_Out_2PraLine(c.s.x1, c.s.y1, c.s.x2, c.s.y2, 3);
            ExpectSegs(Plines(), c.pieces, 1e-4f);
            for (ACAD_POLYLINE* p : Plines()) EXPECT_FLOAT_EQ(Vertices(*p)[0]->EndWidth, 3);
            EXPECT_TRUE(Lines().empty());
        } else {
            b->Draw_Line_Out_2PraLine(c.s.x1, c.s.y1, c.s.x2, c.s.y2);
            ExpectSegs(Lines(), c.pieces, 1e-4f);
        }
    }
    // The band is kept in the given order and travels with the environment.
    b->Set_Para_Draw_Out_2PraLine(1, 2, 3, 4, 5);
    const float want[5] = {1, 3, 2, 4, 5};
    ASSERT_EQ(b->Push_ENV(), 1);
    b->Set_Para_Draw_Out_2PraLine(0, 0, 0, 0, 0);
    ASSERT_EQ(b->Pop_ENV(), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b->m_fBand[i], want[i]);
}

TEST_F(Marks, ElevationMarks)
{
    struct Case {
        float level;
        int side;
        std::string text;
        ModelSeg levelLine; // after the triangle's two sides
        float tx;
    };
    const std::string zero = std::string("\x80") + "0.000";
    const Case cases[] = {
        {12.5f, 0, "12.500", {-300, 300, 1575, 300}, 0},
        {12.5f, 1, "12.500", {300, 300, -1575, 300}, -1575},
        // The zero mark is one byte: six bytes in all, as 12.500.
        {0, 0, zero, {-300, 300, 1575, 300}, 0},
        // A level that rounds to zero has the zero mark and no minus sign.
        {-0.00004f, 0, zero, {-300, 300, 1575, 300}, 0},
        {0.00004f, 1, zero, {300, 300, -1575, 300}, -1575},
        {-1.5f, 0, "-1.500", {-300, 300, 1575, 300}, 0},
    };
    b->SetCurColor("2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        b->ClearAllEntity();
        b->Draw_BiaoGao(0, 0, c.level, c.side);
        ExpectSegs(Lines(), {{0, 0, -300, 300}, {0, 0, 300, 300}, c.levelLine}, 1e-3f);
        std::vector<ACAD_TEXT*> t = Texts();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(std::string(t[0]->Text), c.text);
        EXPECT_NEAR(t[0]->x, c.tx, 1e-3);
        EXPECT_NEAR(t[0]->y, 350, 1e-3);
        EXPECT_FLOAT_EQ(t[0]->Height, 250);
        EXPECT_EQ(t[0]->m_Color, 4);
        EXPECT_STREQ(b->m_szCurColor, "2");
    }
    // In the caller's coordinates: the transform moves and scales the mark.
    b->ClearAllEntity();
    b->m_fOrgX = 1000;
    b->m_fScale = 2;
    b->Draw_BiaoGao(0, 0, 12.5f, 0);
    ExpectSegs(std::vector<ACAD_LINE*>{Lines()[0]}, {{1000, 0, 400, 600}}, 1e-3f);
    EXPECT_FLOAT_EQ(Texts()[0]->Height, 250); // the text-height factor is 1
}

TEST_F(Marks, DrawingTitle)
{
    b->m_fOrgX = 100; // the title is centred on the converted point, at drawing sizes
    b->m_fScale = 2;
    b->Draw_TuMing(0, 0, "ABCDEFGH", 1, 1);
    ExpectSegs(Plines(), {{-1300, 0, 1500, 0}}, 1e-3f);
    EXPECT_FLOAT_EQ(Vertices(*Plines()[0])[0]->StartWidth, 65);
    ExpectSegs(Lines(), {{-1300, -120, 1500, -120}}, 1e-3f);
    std::vector<ACAD_TEXT*> t = Texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0]->x, -1160, 1e-3);
    EXPECT_NEAR(t[0]->y, 82.5f, 1e-3);
    EXPECT_FLOAT_EQ(t[0]->Height, 700);
    EXPECT_STREQ(t[0]->Style, "HZ");
    EXPECT_STREQ(b->m_szCurStyle, "STANDARD");
    EXPECT_EQ(b->m_fScale, 2);

    b->ClearAllEntity();
    b->Draw_TuMing(0, 0, "ABCDEFGH", 0, 0);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(Marks, AngleDimensions)
{
    struct Case {
        const char* name;
        float a1, a2;
        bool drawn;
        float tx, ty;
    };
    const float c45 = 700 * std::cos(kPi / 4);
    const Case cases[] = {
        {"quarter", 0, 90, true, c45, c45},
        {"left of the vertex", 150, 210, true, -1200, 0},
        {"half a degree", 30, 30.5f, false, 0, 0},
        // The sweep is taken modulo 360: an arc across 0 degrees has its text at its middle,
        // and turns of 360 do not make a small sweep large.
        {"across zero", 350, 10, true, 700, 0},
        {"across zero, negative start", -30, 30, true, 700, 0},
        {"a turn and half a degree", 10, 370.5f, false, 0, 0},
        {"almost a turn", 30, 29.5f, true, -700 * std::cos(29.75f * kPi / 180) - 500,
         -700 * std::sin(29.75f * kPi / 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->ClearAllEntity();
        b->Draw_DimJiaoDu(0, 0, c.a1, c.a2, "AB", 10);
        if (!c.drawn) {
            EXPECT_EQ(Count(), 0);
            continue;
        }
        std::vector<ACAD_ARC*> a = Arcs();
        ASSERT_EQ(a.size(), 1u);
        EXPECT_FLOAT_EQ(a[0]->R, 700);
        EXPECT_EQ(a[0]->m_Color, 4);
        const float r1 = c.a1 * kPi / 180, r2 = c.a2 * kPi / 180;
        ExpectSegs(Lines(),
                   {{0, 0, 1000 * std::cos(r1), 1000 * std::sin(r1)},
                    {0, 0, 1000 * std::cos(r2), 1000 * std::sin(r2)}},
                   1e-2f);
        std::vector<ACAD_TEXT*> t = Texts();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_NEAR(t[0]->x, c.tx, 1e-2);
        EXPECT_NEAR(t[0]->y, c.ty, 1e-2);
    }
    // The first case, with its arc's angles.
    b->ClearAllEntity();
    b->Draw_DimJiaoDu(0, 0, 0, 90, "AB", 10);
    EXPECT_FLOAT_EQ(Arcs()[0]->StartAngle, 0);
    EXPECT_FLOAT_EQ(Arcs()[0]->EndAngle, 90);
}

} // namespace
} // namespace v3dtest
