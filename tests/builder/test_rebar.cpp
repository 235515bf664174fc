// Reinforcement symbols, bar strings, bar marks and call-outs.
#include "tests/builder/SymbolTest.h"

#include <cmath>
#include <string>

namespace v3dtest {
namespace {

using Rebar = SymbolTest;

// One width is enough because the symbols checked here have equal start and end widths at each
// vertex.
struct Vtx {
    float x, y, bulge, width;
};
// The tolerance covers positions only; bulge and width must match to float precision. The polyline
// must not be null, since it is read at once. A failed size check leaves this helper but not the
// calling test.
void ExpectVertices(ACAD_POLYLINE* p, const std::vector<Vtx>& want, float tol)
{
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*p);
    ASSERT_EQ(v.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_NEAR(v[i]->x, want[i].x, tol);
        EXPECT_NEAR(v[i]->y, want[i].y, tol);
        EXPECT_FLOAT_EQ(v[i]->Bulge, want[i].bulge);
        EXPECT_FLOAT_EQ(v[i]->StartWidth, want[i].width);
        EXPECT_FLOAT_EQ(v[i]->EndWidth, want[i].width);
    }
}

TEST_F(Rebar, DonutsAndDots)
{
    b->SetCurColor("7");
    enum Form { Ring, Disc, CentreLine };
    struct Case {
        const char* name;
        Form form;
        float a, b; // radii, the radius, or the centre-line radius and width
        std::vector<Vtx> v;
    };
    const Case cases[] = {
        {"ring", Ring, 1, 3, {{0, 2, 1, 2}, {0, -2, 1, 2}}},
        {"radii swapped", Ring, 3, 1, {{0, 2, 1, 2}, {0, -2, 1, 2}}},
        {"disc", Disc, 2, 0, {{0, 1, 1, 2}, {0, -1, 1, 2}}},
        {"centre line and width", CentreLine, 5, 2, {{0, 5, 1, 2}, {0, -5, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->ClearAllEntity();
        ACAD_POLYLINE* p = c.form == Ring   ? b->Draw_DoNut(0, 0, c.a, c.b)
                           : c.form == Disc ? b->Draw_YuanDian(0, 0, c.a)
                                            : b->Draw_DoNut_RW(0, 0, c.a, c.b);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Flag & 1, 1);
        ExpectVertices(p, c.v, 1e-5f);
        EXPECT_EQ(p->m_Color, 7); // the current colour
    }
    // Through the transform: the centre moves, the radii and widths scale.
    b->ClearAllEntity();
    b->m_fOrgX = 10;
    b->m_fScale = 2;
    // Radius 2 and width 2 both double to 4 about the moved centre (10, 0).
    ExpectVertices(b->Draw_DoNut(0, 0, 1, 3), {{10, 4, 1, 4}, {10, -4, 1, 4}}, 1e-5f);
}

TEST_F(Rebar, BarsAlongAndAcross)
{
    // The expected values are built from the builder's own settings, so this test holds for other
    // defaults of the bar width and the dot diameter.
    const float t = b->m_fGangJinWidth, d = b->m_fDotBarDiam;
    b->SetCurColor("3");
    b->Draw_XianGangJin(0, 0, 100, 0);
    b->Draw_YuanDianGangJin(0, 0, 1, 0);
    b->Draw_YuanDianGangJin(0, 0, 0, 0);
    b->Draw_DoNutGangJin(0, 0, 1, 3);
    std::vector<ACAD_POLYLINE*> ps = Plines();
    ASSERT_EQ(ps.size(), 4u);
    ExpectVertices(ps[0], {{0, 0, 0, t}, {100, 0, 0, t}}, 1e-5f);
    // A dot of the dot-bar diameter beside (0, 0) on the +x side, then centred on it.
    ExpectVertices(ps[1], {{d / 2, d / 4, 1, d / 2}, {d / 2, -d / 4, 1, d / 2}}, 1e-4f);
    // A dot of diameter d is a disc of radius d / 2, so its centre line has radius d / 4 and its
    // width is d / 2. The direction (1, 0) shifts the centre by d / 2, which makes the dot touch
    // the given point; (0, 0) gives no shift.
    ExpectVertices(ps[2], {{0, d / 4, 1, d / 2}, {0, -d / 4, 1, d / 2}}, 1e-4f);
    ExpectVertices(ps[3], {{0, 2, 1, 2}, {0, -2, 1, 2}}, 1e-5f);
    // Bars are drawn in colour 1 whatever the current colour is, and the current colour must read
    // as before afterwards.
    for (ACAD_POLYLINE* p : ps) EXPECT_EQ(p->m_Color, 1);
    EXPECT_STREQ(b->m_szCurColor, "3");
}

// A bar polyline keeps every point the caller gives, and the caller's arrays come back in
// drawing coordinates.
TEST_F(Rebar, BarPolylineDrawsEveryPoint)
{
    const int n = 25;
    float xs[n], ys[n];
    for (int i = 0; i < n; ++i) {
        xs[i] = static_cast<float>(i);
        // The y values alternate between 0 and 1, so no three neighbouring points lie on one line
        // and each point matters to the shape.
        ys[i] = static_cast<float>(i % 2);
    }
    b->m_fOrgX = 100;
    b->Draw_XianGangJin(n, xs, ys);
    std::vector<ACAD_POLYLINE*> ps = Plines();
    ASSERT_EQ(ps.size(), 1u);
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*ps[0]);
    ASSERT_EQ(v.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        EXPECT_FLOAT_EQ(xs[i], 100.0f + static_cast<float>(i));
        // The array already holds drawing coordinates here, as the check above establishes, so the
        // vertex is compared with it directly.
        EXPECT_FLOAT_EQ(v[i]->x, xs[i]);
        EXPECT_FLOAT_EQ(v[i]->StartWidth, b->m_fGangJinWidth);
        EXPECT_FLOAT_EQ(v[i]->Bulge, 0);
    }
    EXPECT_EQ(ps[0]->Flag & 1, 0);
    EXPECT_EQ(ps[0]->m_Color, 1);
}

TEST_F(Rebar, Stirrups)
{
    b->SetCurColor("7");
    b->m_fGangJinWidth = 1;
    // With the last argument 2 the outline lies 1 inside the 100 x 50 rectangle on every side, so
    // the corners are at 49 and 24 instead of 50 and 25. The corner form below has no such
    // argument and keeps the full size.
    b->Draw_RectGangJin_C(100, 50, 0, 0, 0, 2);
    b->Draw_RectGangJin_LB(100, 50, 0, 0, 0);
    std::vector<ACAD_POLYLINE*> ps = Plines();
    ASSERT_EQ(ps.size(), 2u);
    ExpectVertices(ps[0], {{-49, -24, 0, 1}, {49, -24, 0, 1}, {49, 24, 0, 1}, {-49, 24, 0, 1}},
                   1e-4f);
    EXPECT_EQ(ps[0]->Flag & 1, 1);
    ExpectVertices(ps[1], {{0, 0, 0, 1}, {100, 0, 0, 1}, {100, 50, 0, 1}, {0, 50, 0, 1}}, 1e-4f);
    for (ACAD_POLYLINE* p : ps) EXPECT_EQ(p->m_Color, 1);
    EXPECT_STREQ(b->m_szCurColor, "7");

    // With a break gap: two open parts and two break symbols, all in the rebar colour.
    struct Case {
        const char* name;
        // The two methods differ in their parameters, so each case wraps its call in a lambda
        // without captures, which converts to this plain function pointer.
        void (*draw)(CBase_SGT&);
        float bottom, top; // of the outline
    };
    const Case cases[] = {
        {"about a centre",
         [](CBase_SGT& s) { s.Draw_RectGangJin_C_CutL(100, 50, 0, 0, 0, 20, 10, 2); }, -24, 24},
        {"by a corner", [](CBase_SGT& s) { s.Draw_RectGangJin_LB_CutL(100, 50, 0, 0, 0, 20, 10); },
         0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->ClearAllEntity();
        c.draw(*b);
        ps = Plines();
        ASSERT_EQ(ps.size(), 2u);
        EXPECT_EQ(Lines().size(), 10u);
        // The second vertex of the first part lies on the bottom edge and that of the second part
        // on the top edge, which ties the order of the two polylines to the outline.
        EXPECT_NEAR(Vertices(*ps[0])[1]->y, c.bottom, 1e-4);
        EXPECT_NEAR(Vertices(*ps[1])[1]->y, c.top, 1e-4);
        for (ACAD_ENTITY* e : Entities(*b)) EXPECT_EQ(e->m_Color, 1);
        EXPECT_STREQ(b->m_szCurColor, "7");
    }
}

TEST_F(Rebar, TieBarHooksAroundBothBars)
{
    b->m_fDotBarDiam = 1.5f; // r = (1.5 + 0.5) / 2 = 1
    b->m_fGangJinWidth = 0.5f;
    // Each hook follows three corners of a square of half side r = 1 about its bar, turned by the
    // slope of the tie. The sine of the slope is 2 * r / 10 = 0.2 and the cosine 0.9798; their sum
    // and difference give 1.180 and 0.780. The right hook is the left one turned half a circle
    // about (5, 0): (0.780, 1.180) becomes (9.220, -1.180).
    const std::vector<Vtx> left = {{0.780f, 1.180f, 0, 0.5f},   {-1.180f, 0.780f, 0, 0.5f},
                                   {-0.780f, -1.180f, 0, 0.5f}, {10.780f, 1.180f, 0, 0.5f},
                                   {11.180f, -0.780f, 0, 0.5f}, {9.220f, -1.180f, 0, 0.5f}};
    b->Draw_LaJieJin(0, 0, 10, 0, 0);
    b->Draw_LaJieJin(0, 0, 10, 0, 1);
    std::vector<ACAD_POLYLINE*> ps = Plines();
    ASSERT_EQ(ps.size(), 2u);
    ExpectVertices(ps[0], left, 1e-3f);
    std::vector<Vtx> mirrored = left;
    // The last argument of the call mirrors the tie about the line through the two bars.
    for (Vtx& v : mirrored) v.y = -v.y;
    ExpectVertices(ps[1], mirrored, 1e-3f);
    EXPECT_EQ(ps[0]->m_Color, 1);

    // Bars just a hook's width apart: the tie has no straight part.
    b->ClearAllEntity();
    // At a distance of 2 the same relation gives a sine of 2 / 2 = 1 and a cosine of 0, the limit
    // of the valid range, where rounding could easily produce a value that is not a number.
    b->Draw_LaJieJin(0, 0, 2, 0, 0);
    ASSERT_EQ(Plines().size(), 1u);
    EXPECT_TRUE(AllFinite(*b));
}

TEST_F(Rebar, BarLineOutsideABand)
{
    // The 10 is the full width of the band about the line from (0, 0) to (100, 0), so it covers y
    // from -5 to 5 and the crossing bar loses just that piece.
    b->Set_Para_Draw_Out_2PraLine(0, 0, 100, 0, 10);
    b->SetCurColor("5");
    b->Draw_XianGangJin_Out_2PraLine(10, -20, 10, 20);
    std::vector<ACAD_POLYLINE*> ps = Plines();
    ExpectSegs(ps, {{10, 20, 10, 5}, {10, -20, 10, -5}}, 1e-4f);
    for (ACAD_POLYLINE* p : ps) {
        EXPECT_EQ(p->m_Color, 1);
        EXPECT_FLOAT_EQ(Vertices(*p)[0]->StartWidth, b->m_fGangJinWidth);
    }
    EXPECT_STREQ(b->m_szCurColor, "5");
}

TEST_F(Rebar, BarStrings)
{
    enum Form { Bars, Stirrup, Strand };
    struct Case {
        Form form;
        int a, b, c;
        const char* want; // octal escapes: \202 is the grade-1 character, \217 grade 14
    };
    // The character for a grade is octal 201 plus the grade: 1 gives \202, 2 gives \203 and 14
    // gives \217. Grades 0 and 15 fall outside and leave the buffer alone. An octal escape takes
    // at most three digits, so "\20320" is one character followed by "20". For strands 15, 12 and
    // 9 become the wire digits 5, 4 and 3; 10 has none, so the string ends at the character.
    const Case cases[] = {
        {Bars, 4, 2, 20, "4\20320"},       {Bars, 4, 0, 20, "old"},
        {Bars, 4, 15, 20, "old"},          {Bars, 2, 14, 8, "2\2178"},
        {Stirrup, 1, 8, 200, "\2028@200"}, {Stirrup, 0, 8, 200, "old"},
        {Strand, 4, 15, 0, "4-7\2025"},    {Strand, 3, 12, 0, "3-7\2024"},
        {Strand, 2, 9, 0, "2-7\2023"},     {Strand, 4, 10, 0, "4-7\202"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        // The buffer starts with known text so that a refused grade shows up as "old".
        char buf[64] = "old";
        if (c.form == Bars)
            b->FormString_GJ_nqd(buf, c.a, c.b, c.c);
        else if (c.form == Stirrup)
            b->FormString_GJ_qdas(buf, c.a, c.b, c.c);
        else
            b->FormString_GJX_nqd(buf, c.a, c.b);
        // The buffer is wrapped in a string so that the contents are compared and not two
        // pointers.
        EXPECT_EQ(std::string(buf), c.want);
    }
}

TEST_F(Rebar, BarMarks)
{
    b->SetCurColor("7");
    b->Draw_GJH(0, 0, 0, 12);
    b->Draw_GJH(0, 0, 90, 3);
    std::vector<ACAD_CIRCLE*> cs = Circles();
    ASSERT_EQ(cs.size(), 2u);
    EXPECT_FLOAT_EQ(cs[0]->R, 250);
    EXPECT_EQ(cs[0]->m_Color, 4);
    std::vector<ACAD_TEXT*> t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_STREQ(t[0]->Text, "12");
    // The number is centred in the circle by counting 250 per character: "12" is 500 wide and
    // starts at -250, and half the height of 250 puts it at -125.
    EXPECT_NEAR(t[0]->x, -250, 1e-3);
    EXPECT_NEAR(t[0]->y, -125, 1e-3);
    EXPECT_NEAR(t[1]->x, 125, 1e-3); // (-125, -125) turned by 90 degrees
    EXPECT_NEAR(t[1]->y, -125, 1e-3);
    EXPECT_NEAR(t[1]->Angle, 90, 1e-3);
    EXPECT_STREQ(b->m_szCurColor, "7");

    // Text at the middle of a segment, its mark just before it.
    b->ClearAllEntity();
    b->Draw_GJH_And_Text_Along_Line(0, 0, 1000, 0, 5, 2, 1, "TEXT", 0, 100);
    t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_STREQ(t[0]->Text, "TEXT");
    EXPECT_NEAR(t[0]->x, 500, 1e-3);
    EXPECT_NEAR(t[0]->y, 100, 1e-3);
    ASSERT_EQ(Circles().size(), 1u);
    // The circle's centre is one radius of 250 before the start of the text and one above its
    // base: 500 - 250 = 250 and 100 + 250 = 350.
    EXPECT_NEAR(Circles()[0]->x, 250, 1e-3);
    EXPECT_NEAR(Circles()[0]->y, 350, 1e-3);

    // The annotation line goes where a plain line would, in the annotation colour.
    b->ClearAllEntity();
    b->m_fOrgX = 10;
    b->Draw_Line_BiaoZhu(0, 0, 10, 0);
    // The shift by 10 must show once; an end at 30 would mean that the transform had been applied
    // twice.
    ExpectSegs(Lines(), {{10, 0, 20, 0}}, 1e-5f);
    EXPECT_EQ(Lines()[0]->m_Color, 4);
}

TEST_F(Rebar, AxisSymbol)
{
    b->Draw_ZhouFu(0, 0, 0, -1000, "A");
    ExpectSegs(Lines(), {{0, 0, 0, -1000}}, 1e-3f);
    ASSERT_EQ(Circles().size(), 1u);
    EXPECT_NEAR(Circles()[0]->x, 0, 1e-3);
    // The circle touches the end of the axis line, so its centre lies one radius further on: -1000
    // - 400 = -1400.
    EXPECT_NEAR(Circles()[0]->y, -1400, 1e-3);
    EXPECT_FLOAT_EQ(Circles()[0]->R, 400);
    ASSERT_EQ(Texts().size(), 1u);
    const float w = G_ShapeFont.GetTxtWidth("A", 250, 0.75f);
    // Unlike the number in a bar mark, the axis label is centred by its width in the font. Its
    // base is half the height of 250 below the centre: -1400 - 125 = -1525.
    EXPECT_NEAR(Texts()[0]->x, -w / 2, 1e-3);
    EXPECT_NEAR(Texts()[0]->y, -1525, 1e-3);

    b->ClearAllEntity();
    b->Draw_ZhouFu(0, 0, 0, -1000, "");
    b->Draw_ZhouFu(0, 0, 0, -1000, nullptr);
    // An empty label and a null one both still draw the line and the circle, so the two calls give
    // four entities.
    EXPECT_EQ(Count(), 4);
    EXPECT_TRUE(Texts().empty());
}

struct Mark {
    float x, y; // centre of the circle
};

// Checks the bar mark: its circle and its centred number.
void ExpectMark(const std::vector<ACAD_CIRCLE*>& cs, const std::vector<ACAD_TEXT*>& ts,
                const Mark* m, const char* number)
{
    // A null mark means that no circle may be drawn at all; texts are left to the caller, which
    // may still expect a description.
    if (m == nullptr) {
        EXPECT_TRUE(cs.empty());
        return;
    }
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_NEAR(cs[0]->x, m->x, 1e-2);
    EXPECT_NEAR(cs[0]->y, m->y, 1e-2);
    EXPECT_FLOAT_EQ(cs[0]->R, 250);
    // The number is looked up as the last text, so this relies on the mark being drawn after the
    // description.
    ASSERT_FALSE(ts.empty());
    EXPECT_STREQ(ts.back()->Text, number);
    const float nw = 250.0f * static_cast<float>(strlen(number));
    EXPECT_NEAR(ts.back()->x, m->x - nw / 2, 1e-2);
    EXPECT_NEAR(ts.back()->y, m->y - 125, 1e-2);
}

TEST_F(Rebar, OneBarCallOut)
{
    struct Case {
        const char* name;
        float dx, dy, landing;
        int mark;
        std::vector<ModelSeg> lines;
        bool text;
        float tx;
        Mark m;
    };
    // Leader offsets are in units of 100, so 5 becomes 500. The landing runs on for 1500 to either
    // side, and the mark's centre lies one radius of 250 past its end: 2000 + 250 = 2250, or -1000
    // - 250 = -1250. Without a landing the description is dropped and the mark continues the
    // leader: 250 along (3, 4) / 5 adds (150, 200) to (300, 400).
    const Case cases[] = {
        {"landing right", 5, 0, 5, 3, {{0, 0, 500, 0}, {500, 0, 2000, 0}}, true, 1000, {2250, 0}},
        {"landing left", 5, 0, -5, 3, {{0, 0, 500, 0}, {500, 0, -1000, 0}}, true, -900, {-1250, 0}},
        {"no landing", 3, 4, 0, 3, {{0, 0, 300, 400}}, false, 0, {450, 600}},
        {"no mark", 5, 0, 5, 0, {{0, 0, 500, 0}, {500, 0, 2000, 0}}, true, 1000, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->ClearAllEntity();
        b->Draw_GangJin_BiaoZhu(0, 0, c.dx, c.dy, c.landing, c.mark, "4A20");
        ExpectSegs(Lines(), c.lines, 1e-2f);
        std::vector<ACAD_TEXT*> t = Texts();
        // The count catches a description drawn without a landing and a number drawn without a
        // mark.
        ASSERT_EQ(t.size(), (c.text ? 1u : 0u) + (c.mark > 0 ? 1u : 0u));
        if (c.text) {
            EXPECT_STREQ(t[0]->Text, "4A20");
            EXPECT_NEAR(t[0]->x, c.tx, 1e-2);
            EXPECT_NEAR(t[0]->y, 50, 1e-2);
        }
        ExpectMark(Circles(), t, c.mark > 0 ? &c.m : nullptr, "3");
        for (ACAD_ENTITY* e : Entities(*b)) EXPECT_EQ(e->m_Color, 4);
    }
}

// Leaders run from the bar points to a shared collection line that carries the description and
// ends at the mark. The mode picks the side of the mark: 1 below, 2 right, 3 above, 4 left. The
// label point is the mark's centre if it is far enough out; otherwise the mark is pushed out until
// the collection line is 500 long.
TEST_F(Rebar, GroupCallOut)
{
    b->SetCurColor("7");
    struct Case {
        const char* name;
        std::vector<float> xs, ys;
        float x, y, angle;
        int mode, flip, mark;
        std::vector<ModelSeg> lines; // leaders, then the collection line
        bool vertical;
        float tx, ty;
        Mark m;
    };
    auto C = [](const char* name, std::vector<float> xs, std::vector<float> ys, float x, float y,
                float angle, int mode, int flip, int mark, std::vector<ModelSeg> lines,
                bool vertical, float tx, float ty, Mark m) {
        return Case{name, xs, ys, x, y, angle, mode, flip, mark, lines, vertical, tx, ty, m};
    };
    // In the first case the 45 degree leader meets y = 100 at x = 100. The line then runs 500 to x
    // = 600, the mark's centre is 250 further at 850, and the text starts 1000 before the line's
    // end, at -400. The far label at 5000 needs no push, so the line simply ends at 5000 - 250 =
    // 4750. An angle that would run the leaders parallel to the collection line is replaced by the
    // perpendicular one.
    const Case cases[] = {
        C("mark right", {0}, {0}, 0, 100, 45, 2, 0, 3, {{0, 0, 100, 100}, {100, 100, 600, 100}},
          false, -400, 150, {850, 100}),
        C("mark right, flipped", {0}, {0}, 0, 100, 45, 2, 1, 3,
          {{0, 0, -100, 100}, {-100, 100, 400, 100}}, false, -600, 150, {650, 100}),
        C("mark right, 0 taken as 90", {0}, {0}, 0, 100, 0, 2, 0, 3,
          {{0, 0, 0, 100}, {0, 100, 500, 100}}, false, -500, 150, {750, 100}),
        C("mark left", {0}, {0}, 0, 100, 45, 4, 0, 3, {{0, 0, -100, 100}, {-600, 100, -100, 100}},
          false, -500, 150, {-850, 100}),
        C("mark below", {-100, 100}, {0, 0}, 0, 0, 45, 1, 0, 3,
          {{-100, 0, 0, -100}, {100, 0, 0, -100}, {0, -100, 0, -600}}, true, -50, -500, {0, -850}),
        C("mark below, 90 taken as 0", {-100, 100}, {0, 0}, 0, 0, 90, 1, 0, 3,
          {{-100, 0, 0, 0}, {100, 0, 0, 0}, {0, 0, 0, -500}}, true, -50, -400, {0, -750}),
        C("mark above", {-100, 100}, {0, 0}, 0, 0, 45, 3, 0, 3,
          {{-100, 0, 0, 100}, {100, 0, 0, 100}, {0, 100, 0, 600}}, true, -50, -400, {0, 850}),
        // A label point beyond the leaders' reach stays where it is.
        C("far label", {0}, {0}, 5000, 100, 45, 2, 0, 7, {{0, 0, 100, 100}, {100, 100, 4750, 100}},
          false, 3750, 150, {5000, 100}),
        C("no mark", {0}, {0}, 0, 100, 45, 2, 0, 0, {{0, 0, 100, 100}, {100, 100, 600, 100}}, false,
          -400, 150, {0, 0}),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->ClearAllEntity();
        // Each case works on copies because the call writes drawing coordinates back into the
        // arrays, and the cases are constant.
        std::vector<float> xs = c.xs, ys = c.ys;
        b->Draw_GangJin_BiaoZhu(c.x, c.y, static_cast<int>(xs.size()), xs.data(), ys.data(),
                                c.angle, c.mode, c.flip, c.mark, "4A20");
        ExpectSegs(Lines(), c.lines, 1e-2f);
        std::vector<ACAD_TEXT*> t = Texts();
        ASSERT_FALSE(t.empty());
        EXPECT_STREQ(t[0]->Text, "4A20");
        EXPECT_NEAR(t[0]->x, c.tx, 1e-2);
        EXPECT_NEAR(t[0]->y, c.ty, 1e-2);
        EXPECT_NEAR(t[0]->Angle, c.vertical ? 90 : 0, 1e-3);
        ExpectMark(Circles(), t, c.mark > 0 ? &c.m : nullptr, std::to_string(c.mark).c_str());
        // The number is formatted in the builder's text buffer, which still holds it after the
        // call.
        if (c.mark > 0) {
            EXPECT_EQ(std::string(b->m_szTextBuf), std::to_string(c.mark));
        }
        EXPECT_STREQ(b->m_szCurColor, "7");
    }

    // The bar points are converted in place; a mode outside 1..4 draws nothing.
    b->ClearAllEntity();
    b->m_fOrgX = 1000;
    float xs[2] = {0, 10}, ys[2] = {0, 0};
    // Mode 5 draws nothing, yet the points are converted first, so 0 and 10 come back as 1000 and
    // 1010.
    b->Draw_GangJin_BiaoZhu(0, 100, 2, xs, ys, 45, 5, 0, 3, "T");
    EXPECT_EQ(Count(), 0);
    EXPECT_FLOAT_EQ(xs[0], 1000);
    EXPECT_FLOAT_EQ(xs[1], 1010);
    // An empty description leaves the collection line bare.
    b->Draw_GangJin_BiaoZhu(0, 100, 2, xs, ys, 45, 2, 0, 3, "");
    EXPECT_EQ(Texts().size(), 1u); // the mark's number only

    // Far from the origin the collection line still starts at the leader's end.
    b->ClearAllEntity();
    b->m_fOrgX = 0;
    float fx[1] = {2e7f}, fy[1] = {0};
    b->Draw_GangJin_BiaoZhu(2e7f, 100, 1, fx, fy, 45, 2, 0, 3, "");
    ASSERT_EQ(Lines().size(), 2u);
    // At 2e7 neighbouring floats are 2 apart, so a tolerance of 4 allows two steps of rounding.
    // The line must still begin at the leader's end, 100 past the bar, and keep its length of 500.
    EXPECT_NEAR(Lines()[1]->x1, 2e7 + 100, 4);
    EXPECT_NEAR(Lines()[1]->x2, 2e7 + 600, 4);
}

} // namespace
} // namespace v3dtest
