// Points and lines: extents, plan and two-angle draws as device calls, hit tests, transforms and
// their OpenGL output read back from a context.
#include <climits>
#include <cmath>

#include "EntityTest.h"
#include "tests/platform/GlWindow.h"

using namespace v3dtest;

namespace {

const float kPlanB = 1.5707964f; // plan view: a = 0, b = pi/2

class PointLineTest : public EntityTest {
protected:
    ACAD_LINE Line(float xa, float ya, float xb, float yb, const char* layer = "RED")
    {
        ACAD_LINE l = Make<ACAD_LINE>(layer);
        l.x1 = xa, l.y1 = ya, l.x2 = xb, l.y2 = yb;
        return l;
    }
    ACAD_POINT Point(float px, float py, float pz = 0)
    {
        ACAD_POINT p = Make<ACAD_POINT>();
        p.x = px, p.y = py, p.z = pz;
        return p;
    }
};

} // namespace

TEST_F(PointLineTest, ExtentsInPlanAndInTheTwoAngleView)
{
    // A point's square is 20 units whatever the zoom; projected it is the square about (u, v).
    ACAD_POINT p = Point(5, 5, 7);
    ExpectRect(p.GetFRect(), -5, -5, 15, 15, kExtentTol);
    ExpectRect(p.GetFRect3D(0, 0), -5, -3, 15, 17, kExtentTol); // front view: u = x, v = z
    ExpectRect(p.GetFRect3D(0, kPlanB), -5, -5, 15, 15, kExtentTol);

    ACAD_LINE l = Line(10, 20, 0, 0);
    l.z1 = 30;
    ExpectRect(l.GetFRect(), 0, 0, 10, 20, kExtentTol);
    ExpectRect(l.GetFRect3D(0, 0), 0, 0, 10, 30, kExtentTol);
    // Seen from the side (a = pi/2): u = y, v = z.
    ExpectRect(l.GetFRect3D(1.5707964f, 0), 0, 0, 20, 30, kExtentTol);
    // A vertical line has no width.
    ExpectRect(Line(3, 8, 3, 0).GetFRect(), 3, 0, 3, 8, kExtentTol);
}

TEST_F(PointLineTest, APointIsOnePixelInColourSevenWhateverItsOwnColour)
{
    MemoryTarget black(200, 200);
    black.dc.SetBkColor(RGB(0, 0, 0));
    CDC printer;
    ASSERT_TRUE(printer.CreateDC("WINSPOOL", "Printer", nullptr, nullptr));
    printer.StartDoc("point");
    printer.StartPage();
    const struct {
        CDC* dc;
        int printColors;
        COLORREF expected;
    } cases[] = {
        {&target.dc, 0, RGB(0, 0, 0)}, // white on white is drawn black
        {&black.dc, 0, RGB(255, 255, 255)},
        {&printer, 0, RGB(0, 0, 0)},
        {&printer, 1, RGB(0, 0, 0)}, // print colours: colour 7 on the white page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        PlatformGdiClearLog(c.dc->m_hDC);
        G_SafeDC.m_pDC = c.dc;
        SetDXFPrintColor(c.printColors);
        ACAD_POINT p = Point(40, 30);
        p.m_Color = 1; // red only in 3D
        p.Draw(c.dc, &view, 2, -3);
        const std::vector<GdiRecord> px = Only(Log(*c.dc), GdiOp::SetPixel);
        ASSERT_EQ(px.size(), 1u);
        EXPECT_EQ(px[0].args, (std::vector<int>{42, 73}));
        EXPECT_EQ(px[0].color, c.expected);
        EXPECT_TRUE(Only(Log(*c.dc), GdiOp::Rectangle).empty());
    }
    printer.EndPage();
    printer.EndDoc();
    printer.DeleteDC();

    // Selected: the grip around the pixel; a pixel outside the target is clipped away.
    G_SafeDC.m_pDC = &target.dc;
    Clear();
    ACAD_POINT p = Point(40, 30);
    p.m_bSelected = 1;
    p.Draw(&target.dc, &view, 0, 0);
    p.x = 500;
    p.Draw(&target.dc, &view, 0, 0);
    ASSERT_EQ(Drawn(GdiOp::SetPixel).size(), 1u);
    const std::vector<GdiRecord> grips = Drawn(GdiOp::Rectangle);
    ASSERT_EQ(grips.size(), 1u);
    EXPECT_EQ(grips[0].args, (std::vector<int>{37, 67, 43, 73}));
}

TEST_F(PointLineTest, LinesAreDrawnWithTheirColourLineTypeAndPen)
{
    // Continuous, BYLAYER colour: one red segment.
    ACAD_LINE l = Line(10, 10, 110, 10);
    l.Draw(&target.dc, &view, 0, 5);
    std::vector<Seg> segs = Lines(target.dc);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0], (Seg{10, 85, 110, 85}));
    EXPECT_EQ(Drawn(GdiOp::Line)[0].pen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(Drawn(GdiOp::Line)[0].pen.lopnStyle, UINT(PS_SOLID));

    // The layer's line type: dashes of 10 pixels with gaps of 5, the line-type scale applied.
    Clear();
    ACAD_LINE d = Line(10, 10, 110, 10, "DASHED");
    d.LTScale = 2; // 20 on, 10 off
    d.Draw(&target.dc, &view, 0, 0);
    segs = Lines(target.dc);
    ASSERT_EQ(segs.size(), 4u);
    EXPECT_EQ(segs[0], (Seg{10, 90, 30, 90}));
    EXPECT_EQ(segs[3].x2, 110); // the last dash is cut at the end point
    EXPECT_EQ(Drawn(GdiOp::Line)[0].pen.lopnColor, RGB(0, 255, 0));

    // Selected: dotted pens, grips at both ends, and the pen style put back.
    Clear();
    l.m_bSelected = 1;
    l.Draw(&target.dc, &view, 0, 0);
    ASSERT_EQ(Drawn(GdiOp::Line).size(), 1u);
    EXPECT_EQ(Drawn(GdiOp::Line)[0].pen.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(G_SafeDC.m_nPenStyle, 0);
    const std::vector<GdiRecord> grips = Drawn(GdiOp::Rectangle);
    ASSERT_EQ(grips.size(), 2u);
    EXPECT_EQ(grips[0].args, (std::vector<int>{7, 87, 13, 93}));
    EXPECT_EQ(grips[1].args, (std::vector<int>{107, 87, 113, 93}));

    // A line-type scale from a file too large for pixels: dashes held to the range of int, so
    // the first dash covers the line.
    Clear();
    d.LTScale = 1e30f;
    ACAD_LTYPE* dashed = d.GetLType(d.m_LType);
    int count = 0;
    int* px = d.LineType_FP2DP(dashed, &view, d.LTScale, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(px[0], INT_MAX / 2);
    EXPECT_EQ(px[1], INT_MIN / 2);
    delete[] px;
    d.Draw(&target.dc, &view, 0, 0);
    EXPECT_EQ(Lines(target.dc), (std::vector<Seg>{{10, 90, 110, 90}}));

    // A BYLAYER line type on a missing layer: nothing at all, grips included.
    Clear();
    ACAD_LINE gone = Line(10, 10, 110, 10, "GONE");
    gone.m_bSelected = 1;
    gone.Draw(&target.dc, &view, 0, 0);
    EXPECT_TRUE(Log(target.dc).empty());
}

TEST_F(PointLineTest, TheTinyLineRule)
{
    const struct {
        int simplify;
        float dx, dy;
        bool drawn;
    } cases[] = {
        {1, 2, 2, false}, {1, 3, 0, true}, {1, 0, -3, true}, {1, -2, 1, false}, {0, 2, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.simplify << " " << c.dx << " " << c.dy);
        Clear();
        G_cCADPlatOption.m_bSimplifyLine = c.simplify;
        ACAD_LINE l = Line(50, 50, 50 + c.dx, 50 + c.dy);
        l.m_bSelected = 1;
        l.Draw(&target.dc, &view, 0, 0);
        EXPECT_EQ(!Drawn(GdiOp::Line).empty(), c.drawn);
        EXPECT_EQ(Drawn(GdiOp::Rectangle).size(), 2u); // grips even when skipped
    }
}

TEST_F(PointLineTest, TheTwoAngleDrawUsesTheProjectedPoints)
{
    ACAD_LINE l = Line(10, 500, 60, 500);
    l.z1 = 20, l.z2 = 40;
    l.Draw3D(&target.dc, &view, 0, 0); // front view: (x, z)
    std::vector<Seg> segs = Lines(target.dc);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0], (Seg{10, 80, 60, 60}));
    EXPECT_FLOAT_EQ(l.y1, 500); // the line itself is untouched

    Clear();
    ACAD_POINT p = Point(30, 500, 25);
    p.Draw3D(&target.dc, &view, 0, 0);
    ASSERT_EQ(Drawn(GdiOp::SetPixel).size(), 1u);
    EXPECT_EQ(Drawn(GdiOp::SetPixel)[0].args, (std::vector<int>{30, 75}));
}

TEST_F(PointLineTest, HitTestsByRegionAndByRectangle)
{
    const CFRect pick(0, 0, 10, 10);
    const struct {
        const char* what;
        float xa, ya, xb, yb;
        int window, crossing; // mode 1, mode 0
    } lines[] = {
        {"inside", 2, 2, 8, 8, 1, 1},          {"crossing", 5, -5, 5, 15, 0, 1},
        {"one end inside", 5, 5, 20, 5, 0, 1}, {"outside", 20, 0, 30, 10, 0, 0},
        {"a dot inside", 4, 4, 4, 4, 1, 1},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.what);
        ACAD_LINE l = Line(c.xa, c.ya, c.xb, c.yb);
        EXPECT_EQ(l.HitTest(CFRegion(pick), 1, 0, kPlanB), c.window);
        EXPECT_EQ(l.HitTest(CFRegion(pick), 0, 0, kPlanB), c.crossing);
        EXPECT_EQ(l.HitTest(pick, 1, 0, kPlanB), c.window);
        EXPECT_EQ(l.HitTest(pick, 0, 0, kPlanB), c.crossing);
    }
    // A point answers the same in both modes.
    for (int mode = 0; mode < 2; ++mode) {
        EXPECT_EQ(Point(5, 5).HitTest(pick, mode, 0, kPlanB), 1);
        EXPECT_EQ(Point(15, 5).HitTest(pick, mode, 0, kPlanB), 0);
    }
    // In the front view the region is given in (x, z).
    EXPECT_EQ(Point(5, 100, 5).HitTest(pick, 1, 0, 0), 1);
    EXPECT_EQ(Point(5, 100, 5).HitTest(pick, 1, 0, kPlanB), 0);
    ACAD_LINE high = Line(2, 50, 8, 60);
    high.z1 = high.z2 = 5;
    EXPECT_EQ(high.HitTest(pick, 1, 0, 0), 1);
    EXPECT_EQ(high.HitTest(pick, 0, 0, kPlanB), 0);
}

TEST_F(PointLineTest, Transfers)
{
    float shift[3] = {10, 20, 30};
    float quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    float twice[9] = {2, 0, 0, 0, 2, 0, 0, 0, 1};
    float mirror[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
    const struct {
        const char* what;
        float *R, *T, *S;
        float x1, y1, x2, y2, ltScale;
    } cases[] = {
        {"shift", nullptr, shift, nullptr, 11, 20, 10, 22, 1.5f},
        {"turn and scale", quarter, nullptr, twice, 0, 2, -4, 0, 3},
        {"turn, shift, scale", quarter, shift, twice, 10, 22, 6, 20, 3},
        // A mirroring scale keeps the dashes: the line-type scale stays positive.
        {"mirror", nullptr, nullptr, mirror, -1, 0, 0, 2, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ACAD_LINE l = Line(1, 0, 0, 2);
        l.z1 = 0, l.z2 = 1;
        l.LTScale = 1.5f;
        EXPECT_EQ(l.Transfer(c.R, c.T, c.S), 1);
        EXPECT_NEAR(l.x1, c.x1, 1e-5);
        EXPECT_NEAR(l.y1, c.y1, 1e-5);
        EXPECT_NEAR(l.x2, c.x2, 1e-5);
        EXPECT_NEAR(l.y2, c.y2, 1e-5);
        EXPECT_FLOAT_EQ(l.LTScale, c.ltScale);
        ACAD_POINT p = Point(1, 0, 0);
        EXPECT_EQ(p.Transfer(c.R, c.T, c.S), 1);
        EXPECT_NEAR(p.x, c.x1, 1e-5);
        EXPECT_NEAR(p.y, c.y1, 1e-5);
    }
    // The two ends' z follow the matrices too.
    ACAD_LINE l = Line(0, 0, 0, 0);
    l.z2 = 1;
    l.Transfer(nullptr, shift, nullptr);
    EXPECT_FLOAT_EQ(l.z1, 30);
    EXPECT_FLOAT_EQ(l.z2, 31);
}

namespace {

// A window whose OpenGL picture shows world x across and world z up, one millimetre a pixel.
class PointLineGlTest : public PointLineTest {
protected:
    void SetUp() override
    {
        PointLineTest::SetUp();
        window.reset(new GlWindow(200, 100));
        if (window->rc == nullptr || !window->MakeCurrent()) GTEST_SKIP() << "no OpenGL here";
        glViewport(0, 0, 200, 100);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 0.2, 0, 0.1, -1, 1); // drawing metres: x across, z up (y into the view)
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        ::wglMakeCurrent(nullptr, nullptr);
        window.reset();
        PointLineTest::TearDown();
    }
    // Lit pixels of the row (bottom row 0) between x0 and x1.
    static int LitInRow(const std::vector<uint32_t>& px, int row, int x0, int x1)
    {
        int n = 0;
        for (int x = x0; x <= x1; ++x) n += px[(size_t)row * 200 + x] != 0 ? 1 : 0;
        return n;
    }
    std::unique_ptr<GlWindow> window;
};

} // namespace

TEST_F(PointLineGlTest, LinesAndPointsInMetresWithZUp)
{
    glDisable(GL_LINE_SMOOTH);
    // A red line at height 50 mm, half a metre deep: only x and z show.
    ACAD_LINE l = Line(20, 500, 180, 500);
    l.z1 = l.z2 = 50.5f;
    l.Draw3D_Opengl();
    // A point of its own colour (blue) at x 100, z 80.
    ACAD_POINT p = Point(100, -300, 80.5f);
    p.m_Color = 5;
    p.Draw3D_Opengl();
    glFinish();
    const std::vector<uint32_t> px = ReadBack(200, 100);
    EXPECT_EQ(LitInRow(px, 50, 25, 175), 151);
    EXPECT_EQ(px[50 * 200 + 100] & 0xFF0000u, 0xFF0000u);
    EXPECT_EQ(LitInRow(px, 30, 0, 199), 0);
    EXPECT_EQ(px[80 * 200 + 100], 0x0000FFu);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    float width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 1.0f);
}

TEST_F(PointLineGlTest, DashedLineTypesAreStippledAndSwitchedOffAfterwards)
{
    glDisable(GL_LINE_SMOOTH);
    ACAD_LINE dashed = Line(0, 0, 199, 0, "DASHED");
    dashed.z1 = dashed.z2 = 20.5f;
    dashed.Draw3D_Opengl();
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    glDisable(GL_LINE_SMOOTH);
    ACAD_LINE solid = Line(0, 0, 199, 0);
    solid.z1 = solid.z2 = 60.5f;
    solid.Draw3D_Opengl();
    // A BYLAYER line type on a missing layer draws nothing.
    ACAD_LINE gone = Line(0, 0, 199, 0, "GONE");
    gone.z1 = gone.z2 = 80.5f;
    gone.Draw3D_Opengl();
    glFinish();
    const std::vector<uint32_t> px = ReadBack(200, 100);
    const int dashedLit = LitInRow(px, 20, 10, 189);
    EXPECT_GT(dashedLit, 60);
    EXPECT_LT(dashedLit, 150); // pattern 0xAAAA at factor 3: 3 pixels on, 3 off
    EXPECT_EQ(LitInRow(px, 60, 10, 189), 180);
    EXPECT_EQ(LitInRow(px, 80, 0, 199), 0);
}

TEST_F(PointLineTest, TheDocumentDrawsALineWhoseVisiblePartLiesAtTheOrigin)
{
    // 100,000 pixels a unit: the 200 x 200 target shows x and y from 0 to 0.002, and the
    // line's part in it lies within 0.001 of the world origin.
    CFCoor zoom(CFPoint(0, 0.002f, 0), 100000.0f, 1);
    doc.m_bMemDxf = 1;
    doc.m_EntityList.AddTail(new ACAD_LINE(Line(-1, -1, 0.0008f, 0.0008f)));
    doc.m_EntityList.AddTail(new ACAD_LINE(Line(-1, -1, -0.0001f, 0.0008f))); // beside the view
    doc.Draw(&target.dc, &zoom, CRect(0, 0, 200, 200));
    const std::vector<Seg> segs = Lines(target.dc);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_LE(segs[0].x1, 1);
    EXPECT_GE(segs[0].y1, 199);
    EXPECT_EQ(segs[0].x2, 80);
    EXPECT_EQ(segs[0].y2, 120);
}
