// Dimensions: the geometry helpers and text placement, arrow blocks, the anonymous blocks of
// linear, radius and angular dimensions with their exact pieces, and DIMENSION entities with
// their block numbering in memory and file mode.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/dxf_formats/FormatsTest.h"
#include "tests/render/ShxWriter.h"

namespace v3dtest {
namespace {

const float kTol = 1e-3f;

// A memory document with a layer "DIM", a text style "HZ" (width 0.75) and a dimension style
// "WQ": DIMEXE 2, DIMEXO 1, DIMGAP 0.5, DIMASZ 3, DIMDEC 2, DIMTXT 2.5, DIMCLRT 7, no arrow
// block.
class DimTest : public FormatsTest {
protected:
    void SetUp() override
    {
        FormatsTest::SetUp();
        ASSERT_EQ(d.New_MemDxf(), 1);
        ASSERT_NE(d.Add_Layer("DIM", 3, "CONTINUOUS"), nullptr);
        ASSERT_NE(d.Add_STyle("HZ", "txt", "hztxt", 0.0f, 0.75f), nullptr);
        style = d.Add_DimStyle("WQ", 0, 2, 1, 0.5f, 3, 2, "HZ", 2.5f, "", 1, 1, 0, 7);
        ASSERT_NE(style, nullptr);
    }

    // A DIMENSION of the given type with its points, angle and text, on layer DIM in colour 1.
    ACAD_DIMENSION* Dim(int type, float x10, float y10, float x13, float y13, float x14, float y14,
                        float x15, float y15, float angle, const char* text = "100",
                        const char* pos = "TC")
    {
        return d.Write_Dimension("WQ", x10, y10, 0, 0, 0, 0, 0, 0, 0, type, text, x13, y13, 0, x14,
                                 y14, 0, x15, y15, 0, 0, 0, 0, 0, angle, 1.0f, 1.0f, pos, "DIM",
                                 "1", "BYLAYER");
    }

    ACAD_BLOCK* LastBlock()
    {
        std::vector<ACAD_BLOCK*> bs = Blocks(d);
        return bs.empty() ? nullptr : bs.back();
    }

    static std::vector<ACAD_ENTITY*> Pieces(ACAD_BLOCK* b)
    {
        std::vector<ACAD_ENTITY*> v;
        for (POSITION pos = b->Entities.GetHeadPosition(); pos != nullptr;)
            v.push_back(static_cast<ACAD_ENTITY*>(b->Entities.GetNext(pos)));
        return v;
    }

    static std::string Types(ACAD_BLOCK* b)
    {
        static const char* const names[] = {"POINT", "LINE", "TEXT",   "CIRCLE", "ARC",  "PLINE",
                                            "SOLID", "FACE", "INSERT", "DIM",    "HATCH"};
        std::string s;
        for (ACAD_ENTITY* e : Pieces(b))
            s += std::string(s.empty() ? "" : " ") + names[e->GetType()];
        return s;
    }

    static void ExpectLine(ACAD_ENTITY* e, float x1, float y1, float x2, float y2)
    {
        ASSERT_EQ(e->GetType(), ACAD_LINE_TYPE);
        auto* l = static_cast<ACAD_LINE*>(e);
        EXPECT_NEAR(l->x1, x1, kTol);
        EXPECT_NEAR(l->y1, y1, kTol);
        EXPECT_NEAR(l->x2, x2, kTol);
        EXPECT_NEAR(l->y2, y2, kTol);
        EXPECT_EQ(l->z1, 0);
        EXPECT_EQ(l->z2, 0);
    }

    static void ExpectSolid(ACAD_ENTITY* e, std::initializer_list<float> xy)
    {
        ASSERT_EQ(e->GetType(), ACAD_SOLID_TYPE);
        auto* s = static_cast<ACAD_SOLID*>(e);
        const float got[8] = {s->x1, s->y1, s->x2, s->y2, s->x3, s->y3, s->x4, s->y4};
        int i = 0;
        for (float v : xy) {
            EXPECT_NEAR(got[i], v, kTol) << "coordinate " << i;
            ++i;
        }
    }

    static float Width(const char* text) { return G_ShapeFont.GetTxtWidth(text, 2.5f, 0.75f); }

    DXF d;
    ACAD_DIMSTYLE* style = nullptr;
};

TEST_F(DimTest, DistanceAndSideOfALine)
{
    // Line through (1, 1) along 45 degrees; (1, 3) lies sqrt(2) from it, on its left.
    EXPECT_NEAR(d.get_dist_point_line(1, 1, 3, 3, 1, 3), std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(d.get_dist_point_line(1, 1, 0.7853982f, 1, 3), std::sqrt(2.0f), 1e-5);
    EXPECT_TRUE(d.get_ChiCunJieXian_Left(1, 1, 0.7853982f, 1, 3));
    EXPECT_FALSE(d.get_ChiCunJieXian_Left(1, 1, 0.7853982f, 3, 1));
    EXPECT_TRUE(d.get_ChiCunJieXian_Left(0, 0, 0, 5, 0)); // on the line counts as left
}

TEST_F(DimTest, TextPositionByCodeAndAngle)
{
    // length 100, text width 10, h = 2.5, g = 0.5.
    struct Case {
        const char* code;
        float angle, x, y, textAngle;
    } cases[] = {
        {"TC", 0, 45, 0.5f, 0},
        {"TL", 30, -10, 0.5f, 30},
        {"TR", 90, 100, 0.5f, 90},
        {"BC", 300, 45, -3, 300},
        {"BL", 0, -10, -3, 0},
        {"BR", 0, 100, -3, 0},
        {"TC", 180, 55, -0.5f, 0},
        {"TL", 270, 110, -0.5f, 90},
        {"TR", 91, 0, -0.5f, 271},
        {"BC", 200, 55, 3, 20},
        {"BL", 100, 110, 3, 280},
        {"BR", 180, 0, 3, 0},
        // Angles outside [0, 360) are reduced before the upright test.
        {"TC", -90, 55, -0.5f, 90},
        {"TC", 450, 45, 0.5f, 90},
        {"TC", 720 + 180, 55, -0.5f, 0},
        {"TC", -360, 45, 0.5f, 0},
    };
    for (const Case& c : cases) {
        float x = 99, y = 99, a = 99;
        d.Cal_Text_Position(style, 1.0f, c.code, 100, c.angle, 10, 0, x, y, a);
        EXPECT_NEAR(x, c.x, kTol) << c.code << " " << c.angle;
        EXPECT_NEAR(y, c.y, kTol) << c.code << " " << c.angle;
        EXPECT_NEAR(a, c.textAngle, kTol) << c.code << " " << c.angle;
    }
    // The block scale multiplies the gap and the height.
    float x, y, a;
    d.Cal_Text_Position(style, 4.0f, "BC", 100, 0, 10, 0, x, y, a);
    EXPECT_NEAR(y, -12, kTol);
    // Another code leaves the text at the frame origin, whatever the caller's variables held.
    x = y = 99;
    d.Cal_Text_Position(style, 1.0f, "XX", 100, 200, 10, 0, x, y, a);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_NEAR(a, 20, kTol);
}

TEST_F(DimTest, ArrowBlocksTickAndDot)
{
    ASSERT_EQ(d.Write_DimBlock("TICK", 0.5f, 4, 0, 2, 10, 20, 0, "DIM", "BYLAYER", "BYLAYER"), 1);
    ASSERT_EQ(d.Write_DimBlock("DOT", 0.000001f, 4, 0, 0, 10, 20, 1, "DIM", "5", "BYLAYER"), 1);
    // A name in use, a missing layer or line type add nothing and report nothing.
    EXPECT_EQ(d.Write_DimBlock("TICK", 0.5f, 4, 0, 0, 0, 0, 0, "DIM", "1", "BYLAYER"), 0);
    EXPECT_EQ(d.Write_DimBlock("B2", 0.5f, 4, 0, 0, 0, 0, 0, "NOLAYER", "1", "BYLAYER"), 0);
    EXPECT_EQ(d.Write_DimBlock("B3", 0.5f, 4, 0, 0, 0, 0, 0, "DIM", "1", "NOLTYPE"), 0);
    EXPECT_TRUE(Boxes().empty());
    std::vector<ACAD_BLOCK*> bs = Blocks(d);
    ASSERT_EQ(bs.size(), 2u);

    ACAD_BLOCK* tick = bs[0];
    EXPECT_STREQ(tick->Name, "TICK");
    EXPECT_EQ(tick->Flags, 2);
    EXPECT_EQ(tick->m_Color, 256);
    EXPECT_STREQ(tick->m_Layer, "0");
    EXPECT_FLOAT_EQ(tick->x, 10);
    EXPECT_FLOAT_EQ(tick->y, 20);
    ASSERT_EQ(Types(tick), "PLINE");
    auto* pl = static_cast<ACAD_POLYLINE*>(Pieces(tick)[0]);
    EXPECT_STREQ(pl->m_Layer, "DIM");
    EXPECT_EQ(pl->Flag, 0);
    EXPECT_FLOAT_EQ(pl->StartWidth, 0.5f);
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*pl);
    ASSERT_EQ(v.size(), 2u);
    const float k = 4 * std::sqrt(2.0f) / 4;
    EXPECT_NEAR(v[0]->x, 10 - k, kTol);
    EXPECT_NEAR(v[0]->y, 20 - k, kTol);
    EXPECT_NEAR(v[1]->x, 10 + k, kTol);
    EXPECT_NEAR(v[1]->y, 20 + k, kTol);
    EXPECT_FLOAT_EQ(v[1]->EndWidth, 0.5f);
    EXPECT_EQ(v[0]->Bulge, 0);
    EXPECT_NEAR(pl->x2, 10 + k, kTol);

    // A width of exactly 0.000001 is a dot: a closed pair of half circles size/2 wide.
    ACAD_BLOCK* dot = bs[1];
    EXPECT_EQ(dot->m_Color, 5);
    pl = static_cast<ACAD_POLYLINE*>(Pieces(dot)[0]);
    EXPECT_EQ(pl->Flag, 1);
    EXPECT_EQ(pl->m_Color, 5);
    v = Vertices(*pl);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[0]->x, 10);
    EXPECT_FLOAT_EQ(v[0]->y, 19);
    EXPECT_FLOAT_EQ(v[1]->y, 21);
    EXPECT_FLOAT_EQ(v[0]->z, 1);
    EXPECT_FLOAT_EQ(v[0]->StartWidth, 2);
    EXPECT_FLOAT_EQ(v[1]->Bulge, 1);
}

TEST_F(DimTest, RotatedLinearBlockAboveAndBelow)
{
    // Above: P10 (50, 20) lies left of the line from (0, 0) along 0 degrees.
    ACAD_DIMENSION* dim = Dim(0, 50, 20, 0, 0, 100, 0, 0, 0, 0);
    ASSERT_NE(dim, nullptr);
    ACAD_BLOCK* b = LastBlock();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->Name, dim->BlockName);
    EXPECT_EQ(b->Flags, 1);
    EXPECT_STREQ(b->m_Layer, "DIM");
    EXPECT_EQ(b->m_Color, 1);
    ASSERT_EQ(Types(b), "LINE LINE LINE TEXT SOLID SOLID");
    std::vector<ACAD_ENTITY*> p = Pieces(b);
    ExpectLine(p[0], 0, 22, 0, 1);
    ExpectLine(p[1], 100, 22, 100, 1);
    ExpectLine(p[2], 0, 20, 100, 20);
    auto* t = static_cast<ACAD_TEXT*>(p[3]);
    EXPECT_NEAR(t->x, 50 - Width("100") / 2, kTol);
    EXPECT_NEAR(t->y, 20.5f, kTol);
    EXPECT_FLOAT_EQ(t->Height, 2.5f);
    EXPECT_FLOAT_EQ(t->Width, 0.75f);
    EXPECT_STREQ(t->Text, "100");
    EXPECT_STREQ(t->Style, "HZ");
    EXPECT_EQ(t->m_Color, 7); // the style's text colour
    EXPECT_EQ(t->HJust, 0);
    EXPECT_EQ(t->VJust, 0);
    EXPECT_EQ(p[2]->m_Color, 1);
    EXPECT_STREQ(p[2]->m_Layer, "DIM");
    ExpectSolid(p[4], {0, 20, 3, 19.5f, 3, 20.5f, 3, 20.5f});
    ExpectSolid(p[5], {100, 20, 97, 19.5f, 97, 20.5f, 97, 20.5f});

    // Below: the extension lines run downwards from -exo and the text sits above the line.
    Dim(0, 50, -20, 0, 0, 100, 0, 0, 0, 0);
    p = Pieces(LastBlock());
    ASSERT_EQ(p.size(), 6u);
    ExpectLine(p[0], 0, -1, 0, -22);
    ExpectLine(p[1], 100, -1, 100, -22);
    ExpectLine(p[2], 0, -20, 100, -20);
    EXPECT_NEAR(static_cast<ACAD_TEXT*>(p[3])->y, -19.5f, kTol);
    ExpectSolid(p[4], {0, -20, 3, -20.5f, 3, -19.5f, 3, -19.5f});
}

TEST_F(DimTest, AlignedLinearBlockAlongItsAngleWithArrowBlocks)
{
    ASSERT_EQ(d.Write_DimBlock("TICK", 0.5f, 1, 0, 0, 0, 0, 0, "DIM", "BYLAYER", "BYLAYER"), 1);
    DxfCopyText(style->DIMBLK, "TICK");
    // Aligned, vertical: P13 (0, 0), P14 (0, 100), P10 (-20, 50), angle 90, block scale 2.
    ACAD_DIMENSION* dim =
        d.Write_Dimension("WQ", -20, 50, 0, 0, 0, 0, 0, 0, 0, 1, "", 0, 0, 0, 0, 100, 0, 0, 0, 0, 0,
                          0, 0, 0, 90, 2.0f, 1.0f, "TC", "DIM", "-1", "BYLAYER");
    ASSERT_NE(dim, nullptr);
    ASSERT_EQ(Types(LastBlock()), "LINE LINE LINE TEXT INSERT INSERT");
    std::vector<ACAD_ENTITY*> p = Pieces(LastBlock());
    // exo 2, exe 4 at block scale 2; the frame's x axis runs up, its y axis to the left.
    ExpectLine(p[0], -24, 0, -2, 0);
    ExpectLine(p[1], -24, 100, -2, 100);
    ExpectLine(p[2], -20, 0, -20, 100);
    auto* t = static_cast<ACAD_TEXT*>(p[3]);
    EXPECT_STREQ(t->Text, ""); // an empty text still gives its TEXT
    EXPECT_NEAR(t->x, -21, kTol);
    EXPECT_NEAR(t->y, 50, kTol);
    EXPECT_NEAR(t->Angle, 90, kTol);
    EXPECT_FLOAT_EQ(t->Height, 5);
    EXPECT_EQ(t->m_Color, -1); // colour -1 reaches every piece, the text included
    auto* i1 = static_cast<ACAD_INSERT*>(p[4]);
    auto* i2 = static_cast<ACAD_INSERT*>(p[5]);
    EXPECT_STREQ(i1->BlockName, "TICK");
    EXPECT_NEAR(i1->x, -20, kTol);
    EXPECT_NEAR(i1->y, 0, kTol);
    EXPECT_NEAR(i1->Angle, 270, kTol);
    EXPECT_FLOAT_EQ(i1->XScale, 6);
    EXPECT_FLOAT_EQ(i1->YScale, 6);
    EXPECT_NEAR(i2->y, 100, kTol);
    EXPECT_NEAR(i2->Angle, 90, kTol);
    EXPECT_STREQ(i2->m_LType, "BYLAYER");
    EXPECT_EQ(i2->m_Color, -1);
}

TEST_F(DimTest, BlocksThatAreNotBuilt)
{
    const size_t before = Blocks(d).size();
    // Coinciding origins, a missing arrow block, a radius of 0, a type without a block.
    Dim(0, 50, 20, 10, 10, 10, 10, 0, 0, 0);
    Dim(4, 0, 0, 0, 0, 5, 5, 5, 5, 0);
    Dim(3, 0, 0, 0, 0, 100, 0, 0, 0, 0);
    EXPECT_EQ(Blocks(d).size(), before);
    // Points that are not numbers give no picture of NaN coordinates.
    Dim(0, NAN, 20, 0, 0, 100, 0, 0, 0, 0);
    Dim(5, 7, 7, INFINITY, 0, 0, 10, 0, 0, 0);
    EXPECT_EQ(Blocks(d).size(), before);
    DxfCopyText(style->DIMBLK, "NOSUCH");
    Dim(0, 50, 20, 0, 0, 100, 0, 0, 0, 0);
    EXPECT_EQ(Blocks(d).size(), before);
    EXPECT_TRUE(Boxes().empty());
    // Every one of them is still a DIMENSION of the document, with a block name of its own.
    std::vector<ACAD_ENTITY*> es = Entities(d);
    ASSERT_EQ(es.size(), 6u);
    EXPECT_STREQ(static_cast<ACAD_DIMENSION*>(es[5])->BlockName, "*D6");

    // A missing dimension style or text style is a note.
    DxfCopyText(style->DIMBLK, "");
    DxfCopyText(style->DIMTXSTY, "NOFONT");
    Dim(0, 50, 20, 0, 0, 100, 0, 0, 0, 0);
    EXPECT_NE(Notes().find("Write_AlignedDimVirtualBlock()函数没有找到尺寸标注样式WQ的字型NOFONT!"),
              std::string::npos);
    d.Write_Dimension("NONE", 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, "", 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0,
                      0, 0, 1, 1, "TC", "DIM", "1", "BYLAYER");
    EXPECT_NE(Notes().find("Write_RadiusDimVirtualBlock()函数没有找到尺寸标注样式NONE!"),
              std::string::npos);
    EXPECT_EQ(Blocks(d).size(), before);
}

TEST_F(DimTest, RadiusBlockWithArrowheadOrArrowBlock)
{
    // Centre (10, 10), point on the circle (40, 10): R = 30 along 0 degrees.
    ASSERT_NE(Dim(4, 0, 0, 0, 0, 40, 10, 10, 10, 0, "R30"), nullptr);
    ASSERT_EQ(Types(LastBlock()), "LINE TEXT SOLID LINE LINE LINE");
    std::vector<ACAD_ENTITY*> p = Pieces(LastBlock());
    ExpectLine(p[0], 10, 10, 40, 10);
    auto* t = static_cast<ACAD_TEXT*>(p[1]);
    EXPECT_NEAR(t->x, 10 + 15 - Width("R30") / 2, kTol);
    EXPECT_NEAR(t->y, 10 + 0.5f + 1, kTol); // gap, then raised by exo
    ExpectSolid(p[2], {40, 10, 37, 10.5f, 37, 9.5f, 40, 10});
    ExpectLine(p[3], 37, 10.5f, 37, 9.5f);
    ExpectLine(p[4], 37, 10.5f, 40, 10);
    ExpectLine(p[5], 37, 9.5f, 40, 10);

    // Along 90 degrees with an arrow block: one INSERT at the end, turned back.
    ASSERT_EQ(d.Write_DimBlock("DOT", 0, 1, 0, 0, 0, 0, 0, "DIM", "1", "BYLAYER"), 1);
    DxfCopyText(style->DIMBLK, "DOT");
    ASSERT_NE(Dim(4, 0, 0, 0, 0, 0, 30, 0, 0, 90, "R30"), nullptr);
    ASSERT_EQ(Types(LastBlock()), "LINE TEXT INSERT");
    p = Pieces(LastBlock());
    ExpectLine(p[0], 0, 0, 0, 30);
    auto* in = static_cast<ACAD_INSERT*>(p[2]);
    EXPECT_NEAR(in->x, 0, kTol);
    EXPECT_NEAR(in->y, 30, kTol);
    EXPECT_NEAR(in->Angle, 270, kTol);
    EXPECT_FLOAT_EQ(in->XScale, 3);
}

TEST_F(DimTest, AngularBlockInsideAndAroundThroughZero)
{
    const float R = std::sqrt(98.0f);
    const float theta = std::acos((2 * R * R - 9) / (2 * R * R));
    // The legs along 0 and 90 degrees, the arc point between them.
    ASSERT_NE(Dim(5, 7, 7, 10, 0, 0, 10, 0, 0, 0, "90"), nullptr);
    ASSERT_EQ(Types(LastBlock()), "LINE LINE ARC TEXT SOLID SOLID");
    std::vector<ACAD_ENTITY*> p = Pieces(LastBlock());
    ExpectLine(p[0], 11, 0, R + 2, 0);
    ExpectLine(p[1], 0, 11, 0, R + 2);
    auto* arc = static_cast<ACAD_ARC*>(p[2]);
    EXPECT_NEAR(arc->R, R, kTol);
    EXPECT_NEAR(arc->StartAngle, 0, kTol);
    EXPECT_NEAR(arc->EndAngle, 90, kTol);
    auto* t = static_cast<ACAD_TEXT*>(p[3]);
    EXPECT_NEAR(t->Angle, -45, kTol);
    // Centred on the arc's middle, the gap outside it: offset (-w/2, g) turned by -45 degrees.
    const float w = Width("90"), c = std::sqrt(0.5f);
    EXPECT_NEAR(t->x, R * c + (-w / 2) * c + 0.5f * c, kTol);
    EXPECT_NEAR(t->y, R * c + (w / 2) * c + 0.5f * c, kTol);
    ExpectSolid(p[4], {(R - 0.5f) * std::cos(theta), (R - 0.5f) * std::sin(theta),
                       (R + 0.5f) * std::cos(theta), (R + 0.5f) * std::sin(theta), R, 0, R, 0});
    const float b2 = 1.5707964f - theta;
    ExpectSolid(p[5], {(R - 0.5f) * std::cos(b2), (R - 0.5f) * std::sin(b2),
                       (R + 0.5f) * std::cos(b2), (R + 0.5f) * std::sin(b2), 0, R, 0, R});

    // The arc point opposite: the arc starts on P14's leg at 90 degrees and runs 270 degrees.
    ASSERT_NE(Dim(5, -7, -7, 20, 0, 0, 10, 0, 0, 0, "270"), nullptr);
    p = Pieces(LastBlock());
    ASSERT_EQ(p.size(), 6u);
    ExpectLine(p[0], 0, 11, 0, R + 2); // P14's leg, from r14 + exo
    ExpectLine(p[1], 21, 0, R + 2, 0); // P13's leg, from r13 + exo
    arc = static_cast<ACAD_ARC*>(p[2]);
    EXPECT_NEAR(arc->StartAngle, 90, kTol);
    EXPECT_NEAR(arc->EndAngle, 0, kTol);
    EXPECT_NEAR(static_cast<ACAD_TEXT*>(p[3])->Angle, 315, kTol);
    ExpectSolid(p[4], {-(R - 0.5f) * std::sin(theta), (R - 0.5f) * std::cos(theta),
                       -(R + 0.5f) * std::sin(theta), (R + 0.5f) * std::cos(theta), 0, R, 0, R});

    // An arrow longer than the arc's diameter has no chord: the arrowheads are left out, the
    // rest is drawn; an arc of radius 0 gets no block.
    style->DIMASZ = 30;
    ASSERT_NE(Dim(5, 7, 7, 10, 0, 0, 10, 0, 0, 0), nullptr);
    EXPECT_EQ(Types(LastBlock()), "LINE LINE ARC TEXT");
    const size_t n = Blocks(d).size();
    Dim(5, 0, 0, 10, 0, 0, 10, 0, 0, 0);
    EXPECT_EQ(Blocks(d).size(), n);
}

TEST_F(DimTest, DimensionEntityFieldsAndNumbering)
{
    struct ColorCase {
        const char* text;
        int stored;
    } colors[] = {{"7", 7}, {"BYLAYER", 256}, {"abc", 0}, {"12xy", 12}};
    for (const ColorCase& c : colors) {
        ACAD_DIMENSION* e =
            d.Write_Dimension("WQ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, "T", 0, 0, 0, 100, 0, 0, 0, 0, 0,
                              0, 0, 0, 40, 30, 2, 3, "BR", "DIM", c.text, "BYLAYER");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_Color, c.stored) << c.text;
    }
    std::vector<ACAD_ENTITY*> es = Entities(d);
    ASSERT_EQ(es.size(), 4u);
    auto* e = static_cast<ACAD_DIMENSION*>(es[0]);
    EXPECT_STREQ(e->BlockName, "*D1");
    EXPECT_STREQ(static_cast<ACAD_DIMENSION*>(es[3])->BlockName, "*D4");
    EXPECT_FLOAT_EQ(e->x11, 4);
    EXPECT_FLOAT_EQ(e->z12, 9);
    EXPECT_FLOAT_EQ(e->LeaderLen, 40);
    EXPECT_FLOAT_EQ(e->Angle, 30);
    EXPECT_FLOAT_EQ(e->SizeScale, 2);
    EXPECT_FLOAT_EQ(e->Scale2, 3);
    EXPECT_STREQ(e->TextPos, "BR");
    EXPECT_EQ(e->TextAlign[0], 4);
    EXPECT_EQ(e->TextAlign[1], 5);
    EXPECT_EQ(e->TextAlign[2], 1);

    // A missing layer or line type: reported, nothing appended, the number used up.
    EXPECT_EQ(d.Write_Dimension("WQ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 1, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 1, 1, "TL", "NOLAYER", "1", "BYLAYER"),
              nullptr);
    EXPECT_EQ(d.Write_Dimension("WQ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 1, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 1, 1, "TL", "DIM", "1", "NOLTYPE"),
              nullptr);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Layer Name Error !", "LType Name Error !"}));
    EXPECT_EQ(Entities(d).size(), 4u);
    // The numbering goes on across a new start of the same document.
    ASSERT_EQ(d.New_MemDxf(), 1);
    ASSERT_NE(d.Add_STyle("HZ", "txt", "", 0.0f, 0.75f), nullptr);
    ASSERT_NE(d.Add_DimStyle("WQ", 0, 2, 1, 0.5f, 3, 2, "HZ", 2.5f, "", 1, 1, 0, 7), nullptr);
    ACAD_DIMENSION* next =
        d.Write_Dimension("WQ", 50, 20, 0, 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 100, 0, 0, 0, 0, 0, 0,
                          0, 0, 0, 0, 1, 1, "TL", "0", "1", "BYLAYER");
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->BlockName, "*D7");
    EXPECT_EQ(next->TextAlign[0], 3);
    ASSERT_NE(LastBlock(), nullptr);
    EXPECT_STREQ(LastBlock()->Name, "*D7");
}

TEST_F(DimTest, NumbersOfBlocksAlreadyInTheDocumentArePassedOver)
{
    // A drawing read from a file that holds dimension blocks *D1 and *D3.
    const std::string path = tmp.path() + "dims.dxf";
    {
        DXF src;
        ASSERT_EQ(src.New_MemDxf(), 1);
        ASSERT_NE(src.Add_STyle("HZ", "txt", "", 0.0f, 0.75f), nullptr);
        ASSERT_NE(src.Add_DimStyle("WQ", 0, 2, 1, 0.5f, 3, 2, "HZ", 2.5f, "", 1, 1, 0, 7), nullptr);
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(src.Write_Dimension("WQ", 50, 20, 0, 0, 0, 0, 0, 0, 0, 0, "x", 0, 0, 0, 100,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, "TC", "0", "1",
                                          "BYLAYER"),
                      nullptr);
        // *D2 goes away, so the file holds *D1 and *D3.
        POSITION pos = src.m_BlockList.FindIndex(1);
        delete static_cast<ACAD_BLOCK*>(src.m_BlockList.GetAt(pos));
        src.m_BlockList.RemoveAt(pos);
        ASSERT_EQ(src.Write_MemDxf_To_File(path.c_str()), 1);
    }
    DXF doc;
    ASSERT_EQ(doc.Open_MemDxf(), 1);
    ASSERT_EQ(doc.Read_FileDxf_To_Mem(path.c_str()), 1);
    ASSERT_EQ(Blocks(doc).size(), 2u);
    // The text style of a dimension style is not kept in the file.
    for (int i = 0; i < doc.m_Num[DXF_TABLE_DIMSTYLE]; ++i)
        DxfCopyText(doc.m_pDimStyle[i].DIMTXSTY, "HZ");
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        ACAD_DIMENSION* e =
            doc.Write_Dimension("WQ", 50, 20, 0, 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 100, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 1, 1, "TC", "0", "1", "BYLAYER");
        ASSERT_NE(e, nullptr);
        names.push_back(e->BlockName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"*D2", "*D4", "*D5"}));
    std::vector<std::string> blockNames;
    for (ACAD_BLOCK* b : Blocks(doc)) blockNames.push_back(b->Name);
    EXPECT_EQ(blockNames, (std::vector<std::string>{"*D1", "*D3", "*D2", "*D4", "*D5"}));
}

TEST_F(DimTest, FileModeWritesThePictureAsPlainEntities)
{
    const std::string path = tmp.path() + "file.dxf";
    DXF f;
    ASSERT_EQ(f.New(path.c_str()), 1);
    ASSERT_NE(f.Add_STyle("HZ", "txt", "", 0.0f, 0.75f), nullptr);
    ASSERT_NE(f.Add_DimStyle("WQ", 0, 2, 1, 0.5f, 3, 2, "HZ", 2.5f, "", 1, 1, 0, 7), nullptr);
    ASSERT_EQ(f.Write_Tables(), 1);
    ASSERT_EQ(f.Begin_Entity(), 1);
    ACAD_DIMENSION* e =
        f.Write_Dimension("WQ", 50, 20, 0, 0, 0, 0, 0, 0, 0, 0, "100", 0, 0, 0, 100, 0, 0, 0, 0, 0,
                          0, 0, 0, 0, 0, 1, 1, "TC", "0", "1", "BYLAYER");
    EXPECT_EQ(e, &f.m_Dimension);
    // No block can be built: nothing is written and the call fails.
    EXPECT_EQ(f.Write_Dimension("WQ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 1, 1, "TC", "0", "1", "BYLAYER"),
              nullptr);
    ASSERT_EQ(f.End_Entity(), 1);
    ASSERT_EQ(f.Close(), 1);
    std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("尺寸标注已写为"), std::string::npos);

    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    EXPECT_EQ(CountPairs(text, "  0", "DIMENSION"), 0);
    EXPECT_EQ(CountPairs(text, "  0", "LINE"), 3);
    EXPECT_EQ(CountPairs(text, "  0", "TEXT"), 1);
    EXPECT_EQ(CountPairs(text, "  0", "SOLID"), 2);
    EXPECT_EQ(CountPairs(text, "  1", "100"), 1);
}

TEST_F(DimTest, DoubleByteTextIsMeasuredWithTheBigFont)
{
    if (!G_ShapeFont.m_bTxtFont || !G_ShapeFont.m_bHzFont) {
        // Text glyph 'A' is 8 units wide; the big font's character 0xB0A1 is 16 units wide.
        using v3dtest::Glyph;
        const std::vector<Glyph> text = {{'A', "A", {0x80, 0}}};
        const std::vector<Glyph> big = {{0xB0A1, "HZ", {0xF0, 0xF0, 0}}};
        ASSERT_EQ(G_ShapeFont.m_bTxtFont, 0) << "a text font without the big font is loaded";
        tmp.Write("T.SHX", v3dtest::TextFont(text, 8));
        tmp.Write("H.SHX", v3dtest::BigFont(big, 16));
        ASSERT_EQ(G_ShapeFont.SetTxtFont(tmp.path().c_str(), "T.SHX"), 1);
        ASSERT_EQ(G_ShapeFont.SetHzFont(tmp.path().c_str(), "H.SHX"), 1);
    }
    const char* text = "\xB0\xA1\xB0\xA1"; // two double-byte characters
    const float hz = G_ShapeFont.GetHzWidth(text, 2.5f, 0.75f);
    ASSERT_GT(hz, 0);
    ASSERT_NE(hz, G_ShapeFont.GetTxtWidth(text, 2.5f, 0.75f));
    ASSERT_NE(Dim(0, 50, 20, 0, 0, 100, 0, 0, 0, 0, text), nullptr);
    auto* t = static_cast<ACAD_TEXT*>(Pieces(LastBlock())[3]);
    EXPECT_NEAR(t->x, 50 - hz / 2, kTol);
}

} // namespace
} // namespace v3dtest
