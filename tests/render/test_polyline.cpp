// Polylines: the segment walk (closing segment, fitted-vertex filters), bulged arcs, widths,
// extents, hit tests, transforms, device calls and OpenGL output.
#include <cmath>

#include "DrawingFixture.h"
#include "GlPlan.h"

using namespace v3dtest;

namespace {

std::vector<ACAD_POLYLINE::ACAD_VERTEX> Vertices(ACAD_POLYLINE& pl)
{
    std::vector<ACAD_POLYLINE::ACAD_VERTEX> out;
    for (POSITION pos = pl.m_Vertex.GetHeadPosition(); pos != nullptr;)
        out.push_back(*static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(pl.m_Vertex.GetNext(pos)));
    return out;
}

class PolylineTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        Own(pl);
        std::strcpy(pl.m_LType, "CONTINUOUS");
    }
    ACAD_POLYLINE pl;
};

} // namespace

TEST_F(PolylineTest, ExtentsFollowTheSegmentsBulgesAndWidths)
{
    const struct {
        const char* what;
        std::initializer_list<V> vertices;
        int flags;
        float x1, y1, x2, y2;
    } cases[] = {
        {"bulge 1: the lower half circle", {{0, 0, 1}, {2, 0}}, 0, 0, -1, 2, 0},
        {"bulge -1: the upper half circle", {{0, 0, -1}, {2, 0}}, 0, 0, 0, 2, 1},
        {"quarter bulge", {{0, 0, 0.41421356f}, {1, 1}}, 0, 0, 0, 1, 1},
        {"start width 2, end width 4: only the start width counts",
         {{0, 0, 0, 2, 4}, {10, 0}},
         0,
         0,
         -1,
         10,
         1},
        {"the last vertex's bulge has no segment when open", {{0, 0}, {2, 0, 1}}, 0, 0, 0, 2, 0},
        {"closed: the bulge of the last vertex bends the closing segment",
         {{0, 0}, {2, 0, 1}},
         1,
         0,
         0,
         2,
         1},
        {"flags 3 is closed (and curve-fitted)",
         {{0, 0, 0, 0, 0, 1}, {2, 0, 1, 0, 0, 1}},
         3,
         0,
         0,
         2,
         1},
        {"curve-fitted: the frame vertex (flag 0) is left out",
         {{0, 0, 0, 0, 0, 1}, {4, 0, 0, 0, 0, 3}, {50, 50}},
         2,
         0,
         0,
         4,
         0},
        {"spline-fitted: only spline vertices (flag 8) count",
         {{-9, -9, 0, 0, 0, 16}, {1, 1, 0, 0, 0, 8}, {3, 2, 0, 0, 0, 9}},
         4,
         1,
         1,
         3,
         2},
        {"one vertex", {{5, 6}}, 0, 5, 6, 5, 6},
        {"no vertices", {}, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(pl, c.vertices, c.flags);
        EXPECT_TRUE(RectNear(pl.GetFRect(), c.x1, c.y1, c.x2, c.y2));
    }
}

TEST_F(PolylineTest, ClosedIsTheLowBitOfTheFlags)
{
    // Three vertices: two segments open, three closed; a 3D polyline (8) or a mesh flag alone
    // does not close it.
    const struct {
        int flags;
        size_t segments;
    } cases[] = {{0, 2}, {1, 3}, {8, 2}, {9, 3}, {16, 2}, {32, 2}, {33, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        Fill(pl, {{0, 0}, {10, 0}, {10, 10}}, c.flags);
        ClearLog();
        pl.Draw(&canvas.dc, &view, 0, 0);
        EXPECT_EQ(Lines(canvas.dc).size(), c.segments);
    }
}

TEST_F(PolylineTest, FittedPolylinesDrawOnlyBetweenFittedVertices)
{
    // Vertex flags 1 (fitted) and 3 (fitted, with a tangent) pass the curve-fit filter; the
    // frame vertex in the middle breaks the chain without rejoining it.
    Fill(pl,
         {{0, 0, 0, 0, 0, 1},
          {10, 0, 0, 0, 0, 3},
          {10, 10},
          {20, 10, 0, 0, 0, 1},
          {20, 20, 0, 0, 0, 1}},
         2);
    pl.Draw(&canvas.dc, &view, 0, 0);
    EXPECT_EQ(Lines(canvas.dc), (std::vector<Seg>{{50, 300, 100, 300}, {150, 250, 150, 200}}));
}

TEST_F(PolylineTest, DeviceCallsOfStraightAndBulgedSegments)
{
    // A segment from (0, 0) to (10, 0), then a half circle bulging below the chord from (10, 0)
    // to (10, 10), centre (10, 5), radius 5, counter-clockwise: through (15, 5).
    Fill(pl, {{0, 0}, {10, 0, 1}, {10, 10}}, 0);
    pl.Draw(&canvas.dc, &view, 0, 0);
    const std::vector<Seg> lines = Lines(canvas.dc);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Seg{50, 300, 100, 300}));
    // The arc's chords join pixels (100, 300) and (100, 250) right of the chord line.
    const Seg first = lines[1], last = lines.back();
    EXPECT_TRUE((first.x1 == 100 && first.y1 == 300) || (first.x1 == 100 && first.y1 == 250));
    EXPECT_NEAR(last.x2, 100, 1);
    EXPECT_EQ(first.y1 + last.y2, 550);
    int right = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        right = std::max(right, lines[i].x2);
        EXPECT_GE(lines[i].x2, 99) << "chord " << i << " left of the chord line";
    }
    EXPECT_NEAR(right, 125, 1);

    // The same with a negative bulge bends to the other side.
    Fill(pl, {{10, 0, -1}, {10, 10}}, 0);
    ClearLog();
    pl.Draw(&canvas.dc, &view, 0, 0);
    int left = 1000;
    for (const Seg& s : Lines(canvas.dc)) left = std::min(left, std::min(s.x1, s.x2));
    EXPECT_NEAR(left, 75, 1);

    // The world offset moves every point before it becomes a pixel.
    Fill(pl, {{0, 0}, {10, 0}}, 0);
    ClearLog();
    pl.Draw(&canvas.dc, &view, 2, -4);
    EXPECT_EQ(Lines(canvas.dc), (std::vector<Seg>{{60, 320, 110, 320}}));
}

TEST_F(PolylineTest, WidthsArePixelWidthsOfTheStartAndEndWidths)
{
    // Widths 2 and 4 at 5 pixels per unit: a band 10 pixels wide at the start, 20 at the end.
    Fill(pl, {{0, 0, 0, 2, 4}, {10, 0}}, 0);
    pl.Draw(&canvas.dc, &view, 0, 0);
    const std::vector<GdiRecord> fills = Only(Drawn(), GdiOp::FillRgn);
    ASSERT_EQ(fills.size(), 1u);
    // The filled height of the pixel column x.
    auto height = [&](int x) {
        int top = 1000, bottom = -1000;
        for (const RECT& r : fills[0].rects)
            if (r.left <= x && x < r.right)
                top = std::min<int>(top, r.top), bottom = std::max<int>(bottom, r.bottom);
        return bottom - top;
    };
    EXPECT_NEAR(height(51), 10, 1);
    EXPECT_NEAR(height(75), 15, 1);
    EXPECT_NEAR(height(98), 20, 1);
}

TEST_F(PolylineTest, SelectedPolylinesAreDottedWithGripsAtEverySegmentEnd)
{
    Fill(pl, {{0, 0}, {10, 0}, {10, 10}}, 1);
    pl.m_bSelected = 1;
    pl.Draw(&canvas.dc, &view, 0, 0);
    const std::vector<GdiRecord> log = Drawn();
    const std::vector<GdiRecord> grips = Only(log, GdiOp::Rectangle);
    ASSERT_EQ(grips.size(), 6u);
    EXPECT_EQ(grips[0].args, (std::vector<int>{47, 297, 53, 303}));
    EXPECT_EQ(grips[1].args, (std::vector<int>{97, 297, 103, 303}));
    for (const GdiRecord& r : Only(log, GdiOp::Line)) EXPECT_EQ(r.pen.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(G_SafeDC.m_nPenStyle, 0);

    // Unselected: solid pens, no grips.
    pl.m_bSelected = 0;
    ClearLog();
    pl.Draw(&canvas.dc, &view, 0, 0);
    EXPECT_TRUE(Only(Drawn(), GdiOp::Rectangle).empty());
    for (const GdiRecord& r : Only(Drawn(), GdiOp::Line))
        EXPECT_EQ(r.pen.lopnStyle, UINT(PS_SOLID));
}

TEST_F(PolylineTest, LineTypesColoursAndAMissingLayer)
{
    Fill(pl, {{0, 0}, {40, 0}}, 0);
    pl.m_Color = 1;
    pl.Draw(&canvas.dc, &view, 0, 0);
    ASSERT_EQ(Lines(canvas.dc).size(), 1u);
    EXPECT_EQ(Only(Drawn(), GdiOp::Line)[0].pen.lopnColor, RGB(255, 0, 0));

    // Dashed (10 on, 5 off, at 5 pixels a unit): 50-pixel dashes with gaps along the 200
    // pixels (the dash walk's own steps), starting at the segment's start.
    std::strcpy(pl.m_LType, "DASHED");
    ClearLog();
    pl.Draw(&canvas.dc, &view, 0, 0);
    EXPECT_EQ(Lines(canvas.dc),
              (std::vector<Seg>{{50, 300, 100, 300}, {124, 300, 174, 300}, {198, 300, 248, 300}}));

    // A BYLAYER line type on a missing layer draws nothing at all, not even grips.
    std::strcpy(pl.m_LType, "BYLAYER");
    std::strcpy(pl.m_Layer, "GONE");
    pl.m_bSelected = 1;
    ClearLog();
    pl.Draw(&canvas.dc, &view, 0, 0);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(PolylineTest, HitTestsByRegionAndRectangle)
{
    // An L of two segments with the half circle below (0, 0)-(2, 0) in front of it.
    Fill(pl, {{0, 0, 1}, {2, 0}, {2, 5}}, 0);
    const float kPlanA = 0, kPlanB = 1.5707964f;
    const struct {
        CFRect pick;
        int mode;
        int expected;
    } cases[] = {
        {CFRect(-1, -2, 3, 6), 1, 1},          // everything inside
        {CFRect(-1, -0.5f, 3, 6), 1, 0},       // the arc's bottom (y = -1) is outside
        {CFRect(-1, -0.5f, 3, 6), 0, 1},       // crossing
        {CFRect(0.5f, -3, 1.5f, -0.5f), 0, 1}, // only the bottom of the arc reaches in
        {CFRect(3, 1, 4, 2), 0, 0},            // beside the L
        {CFRect(1.5f, 2, 2.5f, 3), 0, 1},      // across the upright
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pick (" << c.pick.x1 << ", " << c.pick.y1 << ")-("
                                        << c.pick.x2 << ", " << c.pick.y2 << ") mode " << c.mode);
        EXPECT_EQ(pl.HitTest(c.pick, c.mode, kPlanA, kPlanB), c.expected);
        EXPECT_EQ(pl.HitTest(CFRegion(c.pick), c.mode), c.expected);
    }

    // Without vertices: every segment passes a window, none is hit by a crossing pick.
    Fill(pl, {}, 0);
    EXPECT_EQ(pl.HitTest(CFRect(0, 0, 1, 1), 1, kPlanA, kPlanB), 1);
    EXPECT_EQ(pl.HitTest(CFRect(0, 0, 1, 1), 0, kPlanA, kPlanB), 0);
}

TEST_F(PolylineTest, TwoAngleViewsProjectEveryVertex)
{
    // A vertical segment in space: from (0, 0, 0) up to (0, 0, 10). Seen from the front
    // (a = 0, b = 0) it stands from v = 0 to v = 10; in plan it is a point.
    Fill(pl, {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 10}}, 0);
    EXPECT_TRUE(RectNear(pl.GetFRect3D(0, 0), 0, 0, 0, 10));
    EXPECT_TRUE(RectNear(pl.GetFRect3D(0, 1.5707964f), 0, 0, 0, 0));
    EXPECT_EQ(pl.HitTest(CFRect(-1, 4, 1, 6), 0, 0, 0), 1);
    EXPECT_EQ(pl.HitTest(CFRect(-1, 4, 1, 6), 0, 0, 1.5707964f), 0);
    pl.Draw3D(&canvas.dc, &view, 0, 0);
    EXPECT_EQ(Lines(canvas.dc), (std::vector<Seg>{{50, 300, 50, 250}}));
    // The polyline itself is not changed.
    EXPECT_EQ(Vertices(pl)[1].z, 10);
}

TEST_F(PolylineTest, TransfersMoveVerticesTurnBulgesOverAndScaleSizes)
{
    const Mat3 flipX = Mat3::Diag(1, -1, -1), quarter = Mat3::TurnZ(90);
    const Mat3 triple = Mat3::Diag(3, 3, 1), mirror = Mat3::Diag(-2, 2, 1);
    float shift[3] = {100, 50, 0};
    const struct {
        const char* what;
        const float* R;
        float* T;
        const float* S;
        float x, y;  // where vertex (1, 0) goes
        float bulge; // what its bulge 0.5 becomes
        float width; // what its width 1 becomes
        float ltScale;
    } cases[] = {
        {"shift only", nullptr, shift, nullptr, 101, 50, 0.5f, 1, 1},
        {"quarter turn about z", quarter.m, nullptr, nullptr, 0, 1, 0.5f, 1, 1},
        {"turned over about x", flipX.m, nullptr, nullptr, 1, 0, -0.5f, 1, 1},
        {"uniform scale", nullptr, nullptr, triple.m, 3, 0, 0.5f, 3, 3},
        {"mirroring scale: sizes stay positive", nullptr, nullptr, mirror.m, -2, 0, -0.5f, 2, 2},
        {"turned over, then mirrored back", flipX.m, shift, mirror.m, 98, 50, 0.5f, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(pl, {{1, 0, 0.5f, 1, 1}, {2, 0}}, 0);
        pl.StartWidth = pl.EndWidth = 1;
        pl.LTScale = 1;
        EXPECT_EQ(pl.Transfer(const_cast<float*>(c.R), c.T, const_cast<float*>(c.S)), 1);
        const auto v = Vertices(pl);
        EXPECT_NEAR(v[0].x, c.x, 1e-5);
        EXPECT_NEAR(v[0].y, c.y, 1e-5);
        EXPECT_FLOAT_EQ(v[0].Bulge, c.bulge);
        EXPECT_FLOAT_EQ(v[0].StartWidth, c.width);
        EXPECT_FLOAT_EQ(v[0].EndWidth, c.width);
        EXPECT_FLOAT_EQ(pl.StartWidth, c.width);
        EXPECT_FLOAT_EQ(pl.LTScale, c.ltScale);
    }

    // A mirrored half circle is the mirror image of the original: the lower half from (0, 0)
    // to (2, 0) mirrored in the y axis is the lower half from (0, 0) to (-2, 0).
    Fill(pl, {{0, 0, 1}, {2, 0}}, 0);
    const Mat3 mirrorX = Mat3::Diag(-1, 1, 1);
    pl.Transfer(nullptr, nullptr, const_cast<float*>(mirrorX.m));
    EXPECT_TRUE(RectNear(pl.GetFRect(), -2, -1, 0, 0));
}

TEST_F(PolylineTest, CornerPoints)
{
    Fill(pl, {{0, 0, 0, 0, 0, 0, 5}, {1, 2, 0, 0, 0, 0, 0}, {3, 1, 0, 0, 0, 0, 1}}, 1);
    EXPECT_TRUE(PointNear(pl.Get_Max_Point(), 3, 2, 5));
    EXPECT_TRUE(PointNear(pl.Get_Min_Point(), 0, 0, 0));
    Fill(pl, {}, 0);
    EXPECT_TRUE(PointNear(pl.Get_Max_Point(), -1e10f, -1e10f, -1e10f, 1e4f));
    EXPECT_TRUE(PointNear(pl.Get_Min_Point(), 1e10f, 1e10f, 1e10f, 1e4f));
}

TEST_F(PolylineTest, OpenGLDrawsTheChordsBetweenNeighbouringVertices)
{
    PlanGl gl;
    if (gl.window.rc == nullptr) GTEST_SKIP() << "no OpenGL on this machine";
    ASSERT_TRUE(gl.LookDown());

    // Closed, with a bulge: still only the chords between neighbours, no closing segment.
    Fill(pl, {{0, 0, 1}, {20, 0}, {20, 20}}, 1);
    pl.m_Color = 1;
    const std::vector<GlSegment> segs = FedBackLines([&] { pl.Draw3D_Opengl(); });
    EXPECT_EQ(Rounded(segs), (std::vector<Seg>{{50, 50, 70, 50}, {70, 50, 70, 70}}));
    for (const GlSegment& g : segs) {
        EXPECT_FLOAT_EQ(g.r, 1.0f);
        EXPECT_FLOAT_EQ(g.g, 0.0f);
    }
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    // A dashed line type stipples the polyline and switches the stipple off after it.
    std::strcpy(pl.m_LType, "DASHED");
    GLint pattern = 0;
    FedBackLines([&] {
        glDisable(GL_LINE_STIPPLE);
        pl.Draw3D_Opengl();
        glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    });
    EXPECT_EQ(pattern, 0xAAAA);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    std::strcpy(pl.m_LType, "CONTINUOUS");

    // Pixels read back: the red chord along the bottom, on the border between rows 49 and 50.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    pl.Draw3D_Opengl();
    glFinish();
    unsigned char px[2][3] = {};
    glReadPixels(60, 49, 1, 2, GL_RGB, GL_UNSIGNED_BYTE, px);
    const bool red0 = px[0][0] == 255 && px[0][1] == 0, red1 = px[1][0] == 255 && px[1][1] == 0;
    EXPECT_TRUE(red0 || red1);
}
