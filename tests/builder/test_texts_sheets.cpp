// Texts along lines and arcs; the sheet frame, title block and countersign block.
#include "tests/builder/BuilderTest.h"

#include <algorithm>

namespace v3dtest {
namespace {

using TextSheet = BuilderTest;

TEST_F(TextSheet, TextAlongAndAcrossSegments)
{
    b->Draw_Text_Along_Line(0, 0, 10, 0, 2, 1, "A", 1, 1);
    b->Draw_Text_Along_Line(0, 0, 10, 0, 2, 0, "A", 1, 1);
    std::vector<ACAD_TEXT*> t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0]->x, 5, 1e-4);
    EXPECT_NEAR(t[0]->y, 1, 1e-4);
    EXPECT_NEAR(t[0]->Angle, 0, 1e-4);
    EXPECT_NEAR(t[1]->x, 0, 1e-4);

    // Backwards along the segment: 180, turned upright to 360.
    b->ClearAllEntity();
    b->Draw_Text_Along_Line(10, 0, 0, 0, 2, 1, "A", 1, 1);
    b->Draw_Text_Vertical_Line(0, 0, 0, 10, 2, 1, "A", 1, 0);
    t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0]->Angle, 360, 1e-3);
    EXPECT_NEAR(t[1]->Angle, 360, 1e-3);

    // Centred, ending and starting at the middle of the segment.
    b->ClearAllEntity();
    const float w = G_ShapeFont.GetTxtWidth("AB", 2, 0.75f);
    b->Draw_Text_Along_Line_Exact(0, 0, 10, 0, 0.5f, 0, "AB", 2, 0);
    b->Draw_Text_Along_Line_Exact(0, 0, 10, 0, 0.5f, 1, "AB", 2, 0);
    b->Draw_Text_Along_Line_Exact(0, 0, 10, 0, 0.5f, 2, "AB", 2, 0);
    t = Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[0]->x, 5 - w / 2, 1e-4);
    EXPECT_NEAR(t[1]->x, 5 - w, 1e-4);
    EXPECT_NEAR(t[2]->x, 5, 1e-4);
}

TEST_F(TextSheet, TextAlongArc)
{
    b->Draw_Text_Along_Arc(0, 0, 10, 0, 3.1415927f / 2, 2, 1, "A", 1, 2);
    std::vector<ACAD_TEXT*> t = Texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0]->Angle, 315, 1e-3); // 135 turned upright
    // The middle of the text at 45 degrees on the circle of radius 8 (width 0 without a font).
    if (G_ShapeFont.GetTxtWidth("A", 1, 0.75f) == 0) {
        const float r = 8 * 0.70710678f;
        const float a = 135 * 3.1415927f / 180;
        EXPECT_NEAR(t[0]->x, r - std::sin(a), 1e-3);
        EXPECT_NEAR(t[0]->y, r + std::cos(a), 1e-3);
    }
}

// Extremes of the entities written since the last clear.
struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(float x, float y)
    {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
};

// Extent of the countersign block: the last nine lines written.
Box LastNine(const std::vector<ACAD_LINE*>& ls)
{
    Box cs;
    for (size_t i = ls.size() - 9; i < ls.size(); ++i) {
        cs.Add(ls[i]->x1, ls[i]->y1);
        cs.Add(ls[i]->x2, ls[i]->y2);
    }
    return cs;
}

TEST_F(TextSheet, SheetFrames)
{
    b->SetBiLiChi(1);
    b->Draw_TuKuang(0, 0, 2, 0, 0);
    std::vector<ACAD_POLYLINE*> ps = Plines();
    ASSERT_EQ(ps.size(), 2u); // inner frame and title block outline
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*ps[0]);
    EXPECT_FLOAT_EQ(v[0]->x, 25);
    EXPECT_FLOAT_EQ(v[0]->y, 10);
    EXPECT_FLOAT_EQ(v[2]->x, 584);
    EXPECT_FLOAT_EQ(v[2]->y, 410);
    EXPECT_FLOAT_EQ(v[0]->StartWidth, 1.0f);
    v = Vertices(*ps[1]);
    EXPECT_FLOAT_EQ(v[1]->x, 584); // lower-right corner of the title block
    EXPECT_FLOAT_EQ(v[1]->y, 10);
    EXPECT_FLOAT_EQ(v[0]->x, 404);
    std::vector<ACAD_LINE*> ls = Lines();
    ASSERT_GE(ls.size(), 4u);
    EXPECT_FLOAT_EQ(ls[1]->x1, 594); // outer border 594 x 420
    EXPECT_FLOAT_EQ(ls[2]->y1, 420);
    Box cs = LastNine(ls);
    EXPECT_NEAR(cs.x0, 5, 1e-3);
    EXPECT_NEAR(cs.y0, 335, 1e-3);
    EXPECT_NEAR(cs.x1, 25, 1e-3);
    EXPECT_NEAR(cs.y1, 410, 1e-3);

    std::vector<ACAD_TEXT*> t = Texts();
    ASSERT_EQ(t.size(), 10u);
    for (ACAD_TEXT* x : t) EXPECT_STREQ(x->Style, "HZ");
    EXPECT_STREQ(t[0]->Text, "专业负责");
    EXPECT_FLOAT_EQ(t[0]->x, 404.75f);
    EXPECT_FLOAT_EQ(t[0]->y, 10.75f);
    EXPECT_FLOAT_EQ(t[0]->Height, 7);
    EXPECT_STREQ(b->m_szCurStyle, "STANDARD");

    b->ClearAllEntity();
    b->Draw_TuKuang(0, 0, 3, 0, 1);
    ls = Lines();
    cs = LastNine(ls);
    EXPECT_NEAR(cs.x0, 217, 1e-3);
    EXPECT_NEAR(cs.y0, 395, 1e-3);
    EXPECT_NEAR(cs.x1, 292, 1e-3);
    EXPECT_NEAR(cs.y1, 415, 1e-3);
    EXPECT_FLOAT_EQ(ls[2]->y1, 420); // outer border 297 x 420
    EXPECT_FLOAT_EQ(ls[1]->x1, 297);

    // Sizes outside 0..3 are taken as the nearest; extra lengthens the long side.
    struct Case {
        int size, extra;
        float w, h;
    };
    for (const Case& c : {Case{-1, 0, 1189, 841}, Case{9, 0, 420, 297}, Case{1, 100, 941, 594}}) {
        b->ClearAllEntity();
        b->Draw_TuKuang(0, 0, c.size, c.extra, 0);
        ls = Lines();
        EXPECT_FLOAT_EQ(ls[1]->x1, c.w);
        EXPECT_FLOAT_EQ(ls[2]->y1, c.h);
    }
}

} // namespace
} // namespace v3dtest
