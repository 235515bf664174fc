// Circles and arcs: extents, plan draws as device calls, the tiny-circle rule, hit tests,
// transforms (mirroring ones included) and the arc's OpenGL line strip.
#include <cmath>

#include "EntityTest.h"
#include "tests/platform/GlWindow.h"

using namespace v3dtest;

namespace {

const float kPlanB = 1.5707964f;

class CircleArcTest : public EntityTest {
protected:
    ACAD_CIRCLE Circle(float cx, float cy, float r, const char* layer = "RED")
    {
        ACAD_CIRCLE c = Make<ACAD_CIRCLE>(layer);
        c.x = cx, c.y = cy, c.R = r;
        return c;
    }
    ACAD_ARC Arc(float cx, float cy, float r, float a1, float a2, const char* layer = "RED")
    {
        ACAD_ARC a = Make<ACAD_ARC>(layer);
        a.x = cx, a.y = cy, a.R = r, a.StartAngle = a1, a.EndAngle = a2;
        return a;
    }
    // The lines of polyarcs drawn straight through G_SafeDC into a fresh target of the same size.
    std::vector<Seg> Reference(const std::vector<std::pair<POINT, POINT>>& arcs, RECT box,
                               int count = 0, int* dashes = nullptr)
    {
        MemoryTarget mem(200, 200);
        CDC* was = G_SafeDC.m_pDC;
        G_SafeDC.m_pDC = &mem.dc;
        for (const auto& a : arcs)
            G_SafeDC.PolyArc(&box, a.first, a.second, RGB(255, 0, 0), count, dashes, 0, 0);
        G_SafeDC.m_pDC = was;
        return Lines(mem.dc);
    }
};

} // namespace

TEST_F(CircleArcTest, Extents)
{
    ExpectRect(Circle(10, 20, 5).GetFRect(), 5, 15, 15, 25, kExtentTol);
    const float c10 = 10 * std::cos(10 * 3.1415927f / 180), s10 = 10 * std::sin(0.17453294f);
    const struct {
        float a1, a2;
        float x1, y1, x2, y2;
    } arcs[] = {
        {0, 90, 0, 0, 10, 10}, // the axis extremes and the end points
        {90, 270, -10, -10, 0, 10},
        {350, 10, c10, -s10, 10, s10},  // through 0 degrees
        {10, 80, s10, s10, c10, c10},   // no axis extreme
        {-710, 80, s10, s10, c10, c10}, // the same arc stored with a start 2 turns back
        {370, 80 + 720, s10, s10, c10, c10},
        {45, 45, 7.0710678f, 7.0710678f, 7.0710678f, 7.0710678f}, // no sweep: its point
    };
    for (const auto& a : arcs) {
        SCOPED_TRACE(testing::Message() << a.a1 << " " << a.a2);
        ExpectRect(Arc(0, 0, 10, a.a1, a.a2).GetFRect(), a.x1, a.y1, a.x2, a.y2, kExtentTol);
    }
    // The two-angle extents keep the radius about the projected centre.
    ACAD_CIRCLE c = Circle(10, 500, 5);
    c.z = 20;
    ExpectRect(c.GetFRect3D(0, 0), 5, 15, 15, 25, kExtentTol);
    ACAD_ARC a = Arc(10, 500, 10, 0, 90);
    a.z = 20;
    ExpectRect(a.GetFRect3D(0, 0), 10, 20, 20, 30, kExtentTol);
    ExpectRect(a.GetFRect3D(0, kPlanB), 10, 500, 20, 510, kExtentTol);
}

TEST_F(CircleArcTest, ACircleIsTwoHalvesFromItsRightmostPoint)
{
    ACAD_CIRCLE c = Circle(50, 50, 20);
    c.Draw(&target.dc, &view, 0, 0);
    const RECT box{30, 30, 70, 70};
    const POINT right{70, 50}, left{30, 50};
    EXPECT_EQ(Lines(target.dc), Reference({{right, left}, {left, right}}, box));
    ASSERT_FALSE(Drawn(GdiOp::Line).empty());
    EXPECT_EQ(Drawn(GdiOp::Line)[0].pen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(Drawn(GdiOp::Line)[0].pen.lopnStyle, UINT(PS_SOLID));
    // The first half is the upper one.
    const std::vector<Seg> segs = Lines(target.dc);
    EXPECT_EQ(segs.front().y1, 50);
    ASSERT_GE(segs.size(), 2u);
    EXPECT_LT(segs[1].y2, 50);

    // Selected: dotted, grips at the leftmost and rightmost points, pen style put back.
    Clear();
    c.m_bSelected = 1;
    c.Draw(&target.dc, &view, 10, 0);
    EXPECT_EQ(Drawn(GdiOp::Line)[0].pen.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(G_SafeDC.m_nPenStyle, 0);
    const std::vector<GdiRecord> grips = Drawn(GdiOp::Rectangle);
    ASSERT_EQ(grips.size(), 2u);
    EXPECT_EQ(grips[0].args, (std::vector<int>{77, 47, 83, 53}));
    EXPECT_EQ(grips[1].args, (std::vector<int>{37, 47, 43, 53}));

    // Dashed: each half starts the pattern afresh.
    Clear();
    ACAD_CIRCLE d = Circle(50, 50, 20, "DASHED");
    d.Draw(&target.dc, &view, 0, 0);
    int dashes[2] = {10, -4}; // the line type's pixels: a gap of 5 rounds toward 0
    EXPECT_EQ(Lines(target.dc), Reference({{right, left}, {left, right}}, box, 2, dashes));

    // A BYLAYER line type on a missing layer: nothing, grips included.
    Clear();
    ACAD_CIRCLE gone = Circle(50, 50, 20, "GONE");
    gone.m_bSelected = 1;
    gone.Draw(&target.dc, &view, 0, 0);
    EXPECT_TRUE(Log(target.dc).empty());
}

TEST_F(CircleArcTest, TheTinyCircleRule)
{
    G_cCADPlatOption.m_bSimplifyCircle = 1;
    const struct {
        float scale;
        bool frame, lines;
    } cases[] = {{0.2f, false, false}, {0.5f, true, false}, {0.6f, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Clear();
        CFCoor zoom(CFPoint(0, 200, 0), c.scale, 1);
        ACAD_CIRCLE circle = Circle(100, 100, 10);
        circle.m_bSelected = 1;
        circle.Draw(&target.dc, &zoom, 0, 0);
        EXPECT_EQ(Drawn(GdiOp::FrameRect).size(), c.frame ? 1u : 0u);
        EXPECT_EQ(!Drawn(GdiOp::Line).empty(), c.lines);
        EXPECT_EQ(Drawn(GdiOp::Rectangle).size(), 2u); // the grips in every case
        if (c.frame) {
            const GdiRecord f = Drawn(GdiOp::FrameRect)[0];
            EXPECT_EQ(f.args, (std::vector<int>{45, 45, 55, 55}));
            EXPECT_EQ(f.brush.lbColor, RGB(255, 0, 0));
        }
    }
    // With the switch off every circle is stroked.
    G_cCADPlatOption.m_bSimplifyCircle = 0;
    Clear();
    CFCoor zoom(CFPoint(0, 200, 0), 0.2f, 1);
    Circle(100, 100, 10).Draw(&target.dc, &zoom, 0, 0);
    EXPECT_FALSE(Drawn(GdiOp::Line).empty());
}

TEST_F(CircleArcTest, AnArcRunsCounterClockwiseFromItsStartPoint)
{
    const RECT box{30, 30, 70, 70};
    const struct {
        float a1, a2;
        POINT start, end;
    } cases[] = {
        {0, 90, {70, 50}, {50, 30}},
        {350, 10, {70, 53}, {70, 47}}, // through 0 degrees
        {90, 0, {50, 30}, {70, 50}},   // three quarters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 << " " << c.a2);
        Clear();
        ACAD_ARC a = Arc(50, 50, 20, c.a1, c.a2);
        a.m_bSelected = 1;
        a.Draw(&target.dc, &view, 0, 0);
        G_SafeDC.m_nPenStyle = PS_DOT; // the selected arc's pen for the reference
        const std::vector<Seg> expected = Reference({{c.start, c.end}}, box);
        G_SafeDC.m_nPenStyle = 0;
        EXPECT_EQ(Lines(target.dc), expected);
        EXPECT_FALSE(expected.empty());
        const std::vector<GdiRecord> grips = Drawn(GdiOp::Rectangle);
        ASSERT_EQ(grips.size(), 2u);
        EXPECT_EQ(grips[0].args[0], c.start.x - 3);
        EXPECT_EQ(grips[0].args[1], c.start.y - 3);
        EXPECT_EQ(grips[1].args[0], c.end.x - 3);
        EXPECT_EQ(grips[1].args[1], c.end.y - 3);
    }
    // The two-angle draw moves the centre only.
    Clear();
    ACAD_ARC high = Arc(50, 900, 20, 0, 90);
    high.z = 50;
    high.Draw3D(&target.dc, &view, 0, 0);
    EXPECT_EQ(Lines(target.dc), Reference({{{70, 50}, {50, 30}}}, box));
}

TEST_F(CircleArcTest, HitTests)
{
    const struct {
        const char* what;
        CFRect pick;
        int circleWindow, circleCrossing, arcWindow, arcCrossing;
    } cases[] = {
        {"around both", CFRect(-11, -11, 11, 11), 1, 1, 1, 1},
        {"the right half", CFRect(-0.5f, -11, 11, 11), 0, 1, 1, 1},
        {"the third quadrant", CFRect(-11, -11, -1, -1), 0, 1, 0, 0},
        {"inside the circle", CFRect(-2, -2, 2, 2), 0, 0, 0, 0},
        {"far away", CFRect(20, 20, 30, 30), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ACAD_CIRCLE circle = Circle(0, 0, 10);
        ACAD_ARC arc = Arc(0, 0, 10, 270, 90); // the right half
        EXPECT_EQ(circle.HitTest(c.pick, 1, 0, kPlanB), c.circleWindow);
        EXPECT_EQ(circle.HitTest(CFRegion(c.pick), 0, 0, kPlanB), c.circleCrossing);
        EXPECT_EQ(arc.HitTest(CFRegion(c.pick), 1, 0, kPlanB), c.arcWindow);
        EXPECT_EQ(arc.HitTest(c.pick, 0, 0, kPlanB), c.arcCrossing);
    }
    // Seen from the front the centre is (x, z).
    ACAD_CIRCLE up = Circle(0, 500, 10);
    EXPECT_EQ(up.HitTest(CFRect(-11, -11, 11, 11), 1, 0, 0), 1);
    EXPECT_EQ(up.HitTest(CFRect(-11, -11, 11, 11), 0, 0, kPlanB), 0);
}

TEST_F(CircleArcTest, Transfers)
{
    float quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    float overturn[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    float twice[9] = {2, 0, 0, 0, 2, 0, 0, 0, 1};
    float mirror[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
    float mirrorTwice[9] = {-2, 0, 0, 0, 2, 0, 0, 0, 1};
    float shift[3] = {5, 6, 7};
    const struct {
        const char* what;
        float *R, *T, *S;
        float a1, a2;    // the arc 300..350 becomes
        float cx, cy, r; // centre (10, 0) radius 3 becomes
    } cases[] = {
        {"quarter turn", quarter, nullptr, nullptr, 30, 80, 0, 10, 3},
        {"scale and shift", nullptr, shift, twice, 300, 350, 25, 6, 6},
        // Mirrored: the arc keeps running counter-clockwise over the mirrored points.
        {"mirror", nullptr, nullptr, mirror, 190, 240, -10, 0, 3},
        {"mirror and scale", nullptr, nullptr, mirrorTwice, 190, 240, -20, 0, 6},
        {"turned over", overturn, nullptr, nullptr, 10, 60, 10, 0, 3},
        {"turn then mirror", quarter, nullptr, mirror, 100, 150, 0, 10, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ACAD_ARC a = Arc(10, 0, 3, 300, 350);
        EXPECT_EQ(a.Transfer(c.R, c.T, c.S), 1);
        EXPECT_NEAR(a.StartAngle, c.a1, 1e-3);
        EXPECT_NEAR(a.EndAngle, c.a2, 1e-3);
        EXPECT_NEAR(a.x, c.cx, 1e-4);
        EXPECT_NEAR(a.y, c.cy, 1e-4);
        EXPECT_FLOAT_EQ(a.R, c.r);
        ACAD_CIRCLE ci = Circle(10, 0, 3);
        EXPECT_EQ(ci.Transfer(c.R, c.T, c.S), 1);
        EXPECT_NEAR(ci.x, c.cx, 1e-4);
        EXPECT_NEAR(ci.y, c.cy, 1e-4);
        EXPECT_FLOAT_EQ(ci.R, c.r);
    }
    // The mirrored arc covers the mirror image of the original's extent.
    for (float a1 = 0; a1 < 360; a1 += 45) {
        SCOPED_TRACE(a1);
        ACAD_ARC a = Arc(10, 5, 3, a1, a1 + 100);
        const CFRect before = a.GetFRect();
        a.Transfer(nullptr, nullptr, mirror);
        ExpectRect(a.GetFRect(), -before.x2, before.y1, -before.x1, before.y2, kExtentTol);
    }
}

namespace {

// A context seen from above: world x across, world y up, 1 m = 100 pixels from the centre.
class ArcGlTest : public CircleArcTest {
protected:
    void SetUp() override
    {
        CircleArcTest::SetUp();
        window.reset(new GlWindow(200, 200));
        if (window->rc == nullptr || !window->MakeCurrent()) GTEST_SKIP() << "no OpenGL here";
        glViewport(0, 0, 200, 200);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90, 1, 0, 0); // OpenGL's -z (world y) up
    }
    void TearDown() override
    {
        ::wglMakeCurrent(nullptr, nullptr);
        window.reset();
        CircleArcTest::TearDown();
    }
    // The vertices (window x, y) of the line segments one draw gave, in feedback mode.
    static std::vector<std::pair<float, float>> Segments(ACAD_ENTITY& e)
    {
        std::vector<GLfloat> buf(1 << 16);
        glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_2D, buf.data());
        glRenderMode(GL_FEEDBACK);
        e.Draw3D_Opengl();
        const GLint n = glRenderMode(GL_RENDER);
        std::vector<std::pair<float, float>> v;
        for (GLint i = 0; i + 4 < n; i += 5) {
            EXPECT_TRUE(buf[i] == GL_LINE_TOKEN || buf[i] == GL_LINE_RESET_TOKEN);
            v.push_back({buf[i + 1], buf[i + 2]});
            v.push_back({buf[i + 3], buf[i + 4]});
        }
        return v;
    }
    std::unique_ptr<GlWindow> window;
};

} // namespace

TEST_F(ArcGlTest, TenDegreeStepsAndALastVertexAtTheEnd)
{
    // A quarter of 0.5 m about the origin: 11 vertices, 10 segments, the last one empty.
    ACAD_ARC quarter = Arc(0, 0, 500, 0, 90);
    std::vector<std::pair<float, float>> v = Segments(quarter);
    ASSERT_EQ(v.size(), 20u);
    EXPECT_NEAR(v.front().first, 150, 1e-3);
    EXPECT_NEAR(v.front().second, 100, 1e-3);
    EXPECT_NEAR(v[2].first, 100 + 50 * std::cos(0.17453294f), 1e-3);
    EXPECT_NEAR(v[2].second, 100 + 50 * std::sin(0.17453294f), 1e-3);
    EXPECT_NEAR(v.back().first, 100, 1e-3);
    EXPECT_NEAR(v.back().second, 150, 1e-3);
    EXPECT_NEAR(v[18].first, v[19].first, 1e-3);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    // 350 to 10 degrees: 350, 360, 370 and 370 again.
    ACAD_ARC through = Arc(0, 0, 500, 350, 10);
    v = Segments(through);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[2].first, 150, 1e-3); // 360
    EXPECT_NEAR(v[2].second, 100, 1e-3);

    // Angles far outside one turn from a file: the strip stays within one turn.
    const struct {
        float a1, a2;
        size_t segments;
    } far[] = {{0, 1e6f, 29}, {-3.6e7f + 20, 40, 3}, {1e30f, -1e30f, 37}, {-1e38f, 1e38f, 37}};
    for (const auto& f : far) {
        SCOPED_TRACE(testing::Message() << f.a1 << " " << f.a2);
        ACAD_ARC a = Arc(0, 0, 500, f.a1, f.a2);
        const size_t n = Segments(a).size() / 2;
        EXPECT_LE(n, f.segments);
        EXPECT_GE(n, 1u);
    }

    // A circle has no OpenGL form; a BYLAYER line type on a missing layer draws nothing.
    ACAD_CIRCLE c = Circle(0, 0, 500);
    EXPECT_TRUE(Segments(c).empty());
    ACAD_ARC gone = Arc(0, 0, 500, 0, 90, "GONE");
    EXPECT_TRUE(Segments(gone).empty());
}

TEST_F(ArcGlTest, ReadBackOfADashedArc)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ACAD_ARC solid = Arc(0, 0, 500, 0, 180);
    solid.Draw3D_Opengl();
    ACAD_ARC dashed = Arc(0, 0, 800, 0, 180, "DASHED");
    dashed.Draw3D_Opengl();
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    glFinish();
    const std::vector<uint32_t> px = ReadBack(200, 200);
    // Lit pixels of the upper half ring about a radius (in pixels).
    auto lit = [&](double r) {
        int n = 0;
        for (int y = 101; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const double d = std::hypot(x + 0.5 - 100, y + 0.5 - 100);
                if (std::fabs(d - r) < 3) n += px[(size_t)y * 200 + x] != 0 ? 1 : 0;
            }
        return n;
    };
    // Solid: about as many pixels as the half circle is long; dashed: about half as many.
    const double solidLit = lit(50), dashedPart = lit(80) / (solidLit * 80 / 50);
    EXPECT_GT(solidLit, 3.1415927 * 50 * 0.9);
    EXPECT_GT(dashedPart, 0.3);
    EXPECT_LT(dashedPart, 0.8);
    EXPECT_EQ(px[(size_t)(100 + 50) * 200 + 100] & 0xFF0000u, 0xFF0000u); // red, at 90 degrees
}
