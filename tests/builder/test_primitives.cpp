// The primitive writers: what each writes after the transform, the pen, the rectangles.
#include "tests/builder/BuilderTest.h"

namespace v3dtest {
namespace {

using Prim = BuilderTest;

// The writers take points before the transform and the entities hold them after it: the point is
// turned, then scaled, then shifted by the origin. With angle 90, scale 2 and origin x 100, the
// line's end (10, 0) turns to (0, 10), grows to (0, 20) and lands at (100, 20).
TEST_F(Prim, WritersPassTheTransform)
{
    b->m_fOrgX = 100;
    b->m_fScale = 2;
    b->m_fAngle = 90;
    ACAD_LINE* l = b->Draw_Line(0, 0, 10, 0, 1);
    ASSERT_NE(l, nullptr);
    EXPECT_NEAR(l->x1, 100, 1e-3);
    EXPECT_NEAR(l->y1, 0, 1e-3);
    EXPECT_NEAR(l->x2, 100, 1e-3);
    EXPECT_NEAR(l->y2, 20, 1e-3);
    EXPECT_STREQ(l->m_Layer, "0");
    EXPECT_EQ(l->m_Color, 4);
    ACAD_CIRCLE* c = b->Draw_Circle(0, 0, 5, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->R, 10);
    ACAD_ARC* a = b->Draw_Arc(0, 0, 5, 0, 90, 1);
    ASSERT_NE(a, nullptr);
    // Arc angles only gain the rotation, so 0 to 90 becomes 90 to 180, while the radius follows
    // the scale as the circle's does.
    EXPECT_FLOAT_EQ(a->StartAngle, 90);
    EXPECT_FLOAT_EQ(a->EndAngle, 180);
    ACAD_POINT* p = b->Draw_Point(1, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->y, 2, 1e-3);
    ACAD_SOLID* s = b->Draw_Solid(0, 0, 1, 0, 1, 1, 0, 1);
    ASSERT_NE(s, nullptr);
    // The third corner (1, 1) turns to (-1, 1), doubles to (-2, 2) and shifts to (98, 2). The
    // fourth, (0, 1), would land at (98, 0), so the y check also shows that the two are not
    // exchanged.
    EXPECT_NEAR(s->x3, 98, 1e-3);
    EXPECT_NEAR(s->y3, 2, 1e-3);
    EXPECT_NE(b->Draw_3DFace(0, 0, 1, 0, 1, 1, 0, 1), nullptr);

    // With an unknown layer the writer returns null, and the whole list of boxes is compared, so
    // these two calls must yield one message between them.
    b->SetCurLayer("MISSING");
    EXPECT_EQ(b->Draw_Line(0, 0, 1, 1, 1), nullptr);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Layer Name Error !"});
}

TEST_F(Prim, TextIsNeverUpsideDown)
{
    const float h = 100;
    const float w = G_ShapeFont.GetTxtWidth("AB", h, 0.75f);
    struct Case {
        float given, written;
        bool turned;
    };
    // Turned when the angle reduced to [0, 360) lies in (91, 271].
    const Case cases[] = {{90, 90, false},  {91, 91, false},   {180, 360, true},
                          {271, 451, true}, {272, 272, false}, {-90, 90, true},
                          {-180, 0, true},  {450, 450, false}, {271.5f, 271.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ACAD_TEXT* t = b->Draw_Text(0, 0, h, c.given, "AB");
        ASSERT_NE(t, nullptr);
        // A turned text gets exactly 180 added to the angle as given, with no reduction: 271 is
        // written as 451, and -90, which reduces to 270, as 90. An unturned angle stays as it
        // came, so 450 is not written as 90.
        EXPECT_FLOAT_EQ(t->Angle, c.written);
        const float r = c.given * 3.1415927f / 180;
        // Turning must keep the text on the same spot, so the insertion point moves to the
        // opposite corner of the text box, (w, h) in the text's own axes. For 180 degrees that is
        // (-w, -h).
        const float ex = c.turned ? w * std::cos(r) - h * std::sin(r) : 0;
        const float ey = c.turned ? w * std::sin(r) + h * std::cos(r) : 0;
        EXPECT_NEAR(t->x, ex, 1e-2);
        EXPECT_NEAR(t->y, ey, 1e-2);
        EXPECT_STREQ(t->Text, "AB");
    }
    // The turn is decided on the angle after the rotation is added: 0 + 100 lies in (91, 271], so
    // 280 is written. The height follows the text scale, 10 * 2 = 20.
    b->m_fTextScale = 2;
    b->m_fAngle = 100;
    ACAD_TEXT* t = b->Draw_Text(0, 0, 10, 0, "A");
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->Height, 20);
    EXPECT_FLOAT_EQ(t->Angle, 280);
}

TEST_F(Prim, ArrayPolylineTransformsTheCallersArrays)
{
    b->m_fScale = 2;
    b->m_fOrgX = 1;
    float x[3] = {0, 1, 2}, y[3] = {0, 0, 1}, w[3] = {1, 1, 1}, bu[3] = {0, 0, 0};
    ACAD_POLYLINE* p = b->Draw_Pline(3, x, y, bu, 1, w, w, 1);
    ASSERT_NE(p, nullptr);
    // The caller's arrays come back converted: x is 2 * 2 + 1 = 5 and y is 1 * 2 = 2. A caller
    // that reuses them would have them transformed twice.
    EXPECT_FLOAT_EQ(x[2], 5);
    EXPECT_FLOAT_EQ(y[2], 2);
    EXPECT_FLOAT_EQ(w[0], 2); // one array for both: scaled once
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*p);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[1]->StartWidth, 2);
    EXPECT_FLOAT_EQ(v[1]->EndWidth, 2);
    EXPECT_EQ(p->Flag & 1, 1);
    // A single point makes no polyline, and the result is null.
    EXPECT_EQ(b->Draw_Pline(1, x, y, bu, 0, w, w, 1), nullptr);

    // The two-point form takes the width factor, not the scale factor.
    b->m_fWidthScale = 3;
    ACAD_POLYLINE* q = b->Draw_Pline(0, 0, 1, 0, 1, 2, 1);
    ASSERT_NE(q, nullptr);
    v = Vertices(*q);
    ASSERT_EQ(v.size(), 2u);
    // The scale of 2 is still set here, so widths 1 and 2 coming out as 3 and 6 show that only the
    // factor of 3 was applied.
    EXPECT_FLOAT_EQ(v[0]->StartWidth, 3);
    EXPECT_FLOAT_EQ(v[0]->EndWidth, 6);
}

TEST_F(Prim, ArcPolylineCoversTheCounterClockwiseSweep)
{
    struct Case {
        float a1, a2, sweep;
    };
    // A start above the end sweeps through 360 (not the complementary arc).
    const Case cases[] = {{0, 90, 90}, {270, 90, 180}, {300, 30, 90}, {0, 0, 360}, {-45, 45, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a1);
        ACAD_POLYLINE* p = b->Draw_PArc(0, 0, 10, c.a1, c.a2, 1, 1);
        ASSERT_NE(p, nullptr);
        std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*p);
        ASSERT_EQ(v.size(), 2u);
        const float d = 3.1415927f / 180;
        // The polyline runs from the end angle back to the start angle, which is why the bulge
        // below is negative: a negative bulge is a clockwise arc.
        EXPECT_NEAR(v[0]->x, 10 * std::cos(c.a2 * d), 1e-3);
        EXPECT_NEAR(v[0]->y, 10 * std::sin(c.a2 * d), 1e-3);
        EXPECT_NEAR(v[1]->x, 10 * std::cos(c.a1 * d), 1e-3);
        // A bulge is the tangent of a quarter of the sweep. For the full circle the quarter is 90
        // degrees and the tangent is so large that this tolerance amounts to exact float equality,
        // so the expression must keep its order of operations.
        EXPECT_NEAR(v[0]->Bulge, -std::tan(c.sweep * d / 4), 1e-4);
        EXPECT_EQ(v[1]->Bulge, 0);
    }
    // Widths as given, whatever the factors.
    b->m_fScale = 2;
    b->m_fWidthScale = 3;
    ACAD_POLYLINE* p = b->Draw_PArc(0, 0, 10, 0, 90, 1, 1);
    EXPECT_FLOAT_EQ(Vertices(*p)[0]->StartWidth, 1);
    EXPECT_NEAR(Vertices(*p)[0]->Bulge, -0.4142, 1e-4);
}

// The pen moves only with the pen calls: a plain Draw_Line leaves it at 10. MoveTo and
// MoveTo_Relative then bring it to (2, 2), where the polyline starts, and that call takes x on to
// 3.
TEST_F(Prim, PenAndChains)
{
    b->LineTo_Relative(5, 0);
    b->LineTo_Relative(5, 0);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(b->m_fPenX, 10);
    b->Draw_Line(0, 0, 1, 1, 1);
    EXPECT_EQ(b->m_fPenX, 10);
    b->MoveTo(1, 1);
    b->MoveTo_Relative(1, 1);
    ACAD_POLYLINE* p = b->PlineTo_Relative(1, 0, 1, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Vertices(*p)[0]->x, 2);
    EXPECT_EQ(b->m_fPenX, 3);
    const float xs[3] = {0, 1, 2}, ys[3] = {0, 1, 0};
    b->Draw_Lines(3, xs, ys);
    b->Draw_Lines(1, xs, ys);
    // Two pen lines, one plain line and two segments from the three-point chain make five; the
    // chain of one point adds nothing.
    EXPECT_EQ(Lines().size(), 5u);
}

TEST_F(Prim, RectanglesTurnTheSameWayWithAndWithoutWidth)
{
    b->Draw_Rect_LB(4, 2, 0, 0, 0);
    std::vector<ACAD_LINE*> ls = Lines();
    ASSERT_EQ(ls.size(), 4u);
    EXPECT_FLOAT_EQ(ls[0]->x1, 0);
    EXPECT_FLOAT_EQ(ls[1]->x1, 4);
    EXPECT_FLOAT_EQ(ls[2]->y1, 2);
    b->ClearAllEntity();

    // At 30 degrees both forms give the same corners, and (1, 2) stays the first corner.
    b->Draw_Rect_LB(4, 2, 1, 2, 30);
    b->Draw_Rect_LB(4, 2, 1, 2, 30, 0.5f);
    ls = Lines();
    std::vector<ACAD_POLYLINE*> ps = Plines();
    ASSERT_EQ(ls.size(), 4u);
    ASSERT_EQ(ps.size(), 1u);
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*ps[0]);
    ASSERT_EQ(v.size(), 4u);
    const float c = std::cos(30 * 3.1415927f / 180), s = std::sin(30 * 3.1415927f / 180);
    EXPECT_NEAR(ls[0]->x1, 1, 1e-4);
    EXPECT_NEAR(ls[0]->y1, 2, 1e-4);
    // The second corner is the far end of the 4-long bottom edge turned about (1, 2): about
    // (4.464, 4).
    EXPECT_NEAR(ls[1]->x1, 1 + 4 * c, 1e-4); // counter-clockwise
    EXPECT_NEAR(ls[1]->y1, 2 + 4 * s, 1e-4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(v[k]->x, ls[k]->x1, 1e-4);
        EXPECT_NEAR(v[k]->y, ls[k]->y1, 1e-4);
        EXPECT_FLOAT_EQ(v[k]->StartWidth, 0.5f);
    }
}

// Switch k governs the edge from corner k to the next corner, in the order bottom, right, top,
// left. With a width, neighbouring edges that are on join into one open polyline that starts just
// after an edge that is off, wrapping past corner 3 to corner 0 where needed.
TEST_F(Prim, RectangleEdgeSwitches)
{
    struct Case {
        int edges[4];
        size_t lines;
        std::vector<int> plineSizes;
        float firstX, firstY; // first vertex of the first polyline
    };
    // Corners of a 4 x 2 rectangle about (0, 0): 0 (-2,-1), 1 (2,-1), 2 (2,1), 3 (-2,1).
    const Case cases[] = {
        {{0, 1, 1, 1}, 3, {4}, 2, -1},     // bottom off: corners 1, 2, 3, 0
        {{1, 1, 1, 0}, 3, {4}, -2, -1},    // left off: 0, 1, 2, 3
        {{0, 1, 1, 0}, 2, {3}, 2, -1},     // right and top: 1, 2, 3
        {{1, 0, 0, 1}, 2, {3}, -2, 1},     // left and bottom: 3, 0, 1
        {{1, 0, 1, 0}, 2, {2, 2}, -2, -1}, // opposite edges: two of their own
        {{0, 0, 0, 0}, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        b->ClearAllEntity();
        // The switches are builder state read by both forms, so they are set once for the pair of
        // calls.
        for (int k = 0; k < 4; ++k) b->m_bRectEdge[k] = c.edges[k];
        b->Draw_Rect_C(4, 2, 0, 0, 0);
        EXPECT_EQ(Lines().size(), c.lines);
        b->Draw_Rect_C(4, 2, 0, 0, 0, 1);
        std::vector<ACAD_POLYLINE*> ps = Plines();
        ASSERT_EQ(ps.size(), c.plineSizes.size());
        for (size_t i = 0; i < ps.size(); ++i) EXPECT_EQ(ps[i]->GetVertexCount(), c.plineSizes[i]);
        if (!ps.empty()) {
            EXPECT_FLOAT_EQ(Vertices(*ps[0])[0]->x, c.firstX);
            EXPECT_FLOAT_EQ(Vertices(*ps[0])[0]->y, c.firstY);
            // The closed bit must stay clear, or the edge that was switched off would be drawn as
            // the closing segment.
            EXPECT_EQ(ps[0]->Flag & 1, 0);
        }
    }
}

} // namespace
} // namespace v3dtest
