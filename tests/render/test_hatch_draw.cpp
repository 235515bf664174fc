// Hatches on a device context: solid fills and pattern-line families clipped to the boundary,
// the walks along the lines at any scale, the targets that show no hatch, and the extent, hit
// tests and transform of the boundary and its pattern.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "RenderTest.h"

using namespace v3dtest;

namespace {

const char* const kTooDense = "注意：显示比例太小！";

class HatchTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        PlatformResetWindows();
        G_bDispQVXX = 1;
        tell_error(-8888, "TRUE");
        tell_error(-8899, "");
        hatch.m_Color = 1;
        std::strcpy(hatch.PatternName, "USER");
        Box(0, 0, 40, 20);
        // One world unit per pixel, world y up, world (0, 100) at pixel (0, 0).
        coor.Init(CFPoint(0, 100, 0), 1.0f, 1);
    }
    void TearDown() override
    {
        tell_error(-8899, "");
        PlatformResetWindows();
        RenderTest::TearDown();
    }
    void Boundary(const std::vector<float>& xs, const std::vector<float>& ys,
                  const std::vector<float>& bulges)
    {
        CArray<float, float> x, y, b;
        for (float v : xs) x.Add(v);
        for (float v : ys) y.Add(v);
        for (float v : bulges) b.Add(v);
        ASSERT_EQ(hatch.setBoundary(1, x, y, b), 1);
    }
    void Box(float x1, float y1, float x2, float y2)
    {
        Boundary({x1, x2, x2, x1}, {y1, y1, y2, y2}, {0, 0, 0, 0});
    }
    void Pattern(float angle, float ox, float oy, const std::vector<float>& dashes)
    {
        CArray<float, float> d;
        for (float v : dashes) d.Add(v);
        hatch.setPatLines(angle, 0, 0, ox, oy, static_cast<int>(dashes.size()), d);
    }
    void DrawInto(CDC& dc)
    {
        G_SafeDC.m_pDC = &dc;
        hatch.Draw(&dc, &coor, 0, 0);
    }
    static std::string Notes()
    {
        if (!GetQvxxWindow()) return "";
        std::string t;
        PlatformEditState(GetQvxxWindow()->m_RichEdit.GetSafeHwnd(), &t, nullptr, nullptr, nullptr);
        return t;
    }
    // The lines drawn along the pixel row y, as (x1, x2) pairs in drawing order.
    static std::vector<std::pair<int, int>> Row(CDC& dc, int y)
    {
        std::vector<std::pair<int, int>> out;
        for (const Seg& s : Lines(dc))
            if (s.y1 == y && s.y2 == y) out.push_back({s.x1, s.x2});
        return out;
    }

    ACAD_HATCH hatch;
    CFCoor coor;
};

bool Red(const GdiImage& img, int x, int y)
{
    return img.At(x, y) == RGB(255, 0, 0);
}

} // namespace

TEST_F(HatchTest, SolidFillsTheBoundaryInItsColourAndPutsTheClipBack)
{
    std::strcpy(hatch.PatternName, "Solid");
    coor.Init(CFPoint(0, 100, 0), 2.0f, 1); // the box is pixels (0, 160) - (80, 200)
    MemoryTarget t(200, 200);
    HRGN own = ::CreateRectRgn(0, 0, 150, 190);
    ::SelectClipRgn(t.dc.m_hDC, own);
    DrawInto(t.dc);
    const std::vector<GdiRecord> fills = Only(Log(t.dc), GdiOp::FillRgn);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].brush.lbColor, RGB(255, 0, 0));
    EXPECT_TRUE(Lines(t.dc).empty());
    GdiImage img;
    ASSERT_TRUE(PlatformGdiCapture(t.dc.m_hDC, &img));
    EXPECT_TRUE(Red(img, 40, 170));
    EXPECT_TRUE(Red(img, 1, 161));
    EXPECT_FALSE(Red(img, 40, 155));
    EXPECT_FALSE(Red(img, 85, 170));
    EXPECT_FALSE(Red(img, 40, 195)); // outside the caller's clip
    // The caller's clip region is in force again.
    HRGN now = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(::GetClipRgn(t.dc.m_hDC, now), 1);
    RECT box;
    ::GetRgnBox(now, &box);
    EXPECT_EQ(box.right, 150);
    EXPECT_EQ(box.bottom, 190);
    ::DeleteObject(now);
    ::DeleteObject(own);
}

TEST_F(HatchTest, BulgedEdgesBendToTheSideOfTheirSign)
{
    std::strcpy(hatch.PatternName, "SOLID");
    // Ten pixels a unit; world (-10, 20) at pixel (0, 0).
    coor.Init(CFPoint(-10, 20, 0), 10.0f, 1);
    auto px = [](float x, float y) {
        return std::make_pair(int(10 * (x + 10)), int(10 * (20 - y)));
    };
    const struct {
        float bulge;
        float x, y;
        bool filled;
    } cases[] = {
        {1, 5, -4.5f, true}, // out to y = -5 below the edge from (0, 0) to (10, 0)
        {1, 5, -5.5f, false}, {1, 9, -1, true},  {-1, 5, 4.5f, false}, // into the square up to y = 5
        {-1, 5, 5.5f, true},  {-1, 1, 1, false}, {-1, 5, -1, false},   {0, 5, 0.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bulge) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        Boundary({0, 10, 10, 0}, {0, 0, 10, 10}, {c.bulge, 0, 0, 0});
        MemoryTarget t(300, 400);
        DrawInto(t.dc);
        GdiImage img;
        ASSERT_TRUE(PlatformGdiCapture(t.dc.m_hDC, &img));
        const auto p = px(c.x, c.y);
        EXPECT_EQ(Red(img, p.first, p.second), c.filled);
    }
    // A diagonal edge bends perpendicular to itself by the same distance.
    Boundary({0, 10, 0}, {0, 10, 10}, {1, 0, 0});
    MemoryTarget t(300, 400);
    DrawInto(t.dc);
    GdiImage img;
    ASSERT_TRUE(PlatformGdiCapture(t.dc.m_hDC, &img));
    const float h = 7.071f * 0.95f / std::sqrt(2.0f); // just inside the arc's middle point
    auto in = px(5 + h, 5 - h),
         out = px(5 + 7.5f / std::sqrt(2.0f) + 0.5f, 5 - 7.5f / std::sqrt(2.0f) - 0.5f);
    EXPECT_TRUE(Red(img, in.first, in.second));
    EXPECT_FALSE(Red(img, out.first, out.second));
}

TEST_F(HatchTest, DashesAreWalkedBothWaysFromTheCentre)
{
    // Horizontal lines 10 apart about the centre (20, 10) of the extent: world y 10 is pixel
    // row 90. Forward the list runs from its start, backward from its end.
    Pattern(0, 0, 10, {5, -3});
    MemoryTarget t(200, 200);
    DrawInto(t.dc);
    const auto row = Row(t.dc, 90);
    const std::vector<std::pair<int, int>> forward{{20, 25}, {28, 33}, {36, 41}};
    const std::vector<std::pair<int, int>> backward{{17, 12}, {9, 4}};
    auto contains = [&](const std::pair<int, int>& s) {
        return std::find(row.begin(), row.end(), s) != row.end();
    };
    for (const auto& s : forward) EXPECT_TRUE(contains(s)) << s.first << "-" << s.second;
    for (const auto& s : backward) EXPECT_TRUE(contains(s)) << s.first << "-" << s.second;
    EXPECT_FALSE(contains({25, 28}));
    // Lines 10 apart, all parallel to the pattern's angle.
    for (int y : {70, 80, 90, 100}) EXPECT_FALSE(Row(t.dc, y).empty()) << y;
    EXPECT_TRUE(Row(t.dc, 85).empty());
    for (const Seg& s : Lines(t.dc)) EXPECT_EQ(s.y1, s.y2);
    // Pen of width 1 in the hatch's colour, lines clipped to the boundary.
    const std::vector<GdiRecord> lines = Only(Log(t.dc), GdiOp::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].pen.lopnColor, RGB(255, 0, 0));
    EXPECT_TRUE(lines[0].hasClip);
    EXPECT_EQ(lines[0].clipBox.left, 0);
    EXPECT_EQ(lines[0].clipBox.right, 40);

    // A dot is a one-pixel mark.
    hatch.DeletePatLines();
    Pattern(0, 0, 10, {0, -3});
    MemoryTarget d(200, 200);
    DrawInto(d.dc);
    const auto dots = Row(d.dc, 90);
    ASSERT_FALSE(dots.empty());
    EXPECT_EQ(dots[0], std::make_pair(20, 21));
}

TEST_F(HatchTest, TheSecondFamilyOfADoubleHatchCrossesTheFirst)
{
    Box(0, 0, 40, 40);
    Pattern(45, -7.071f, 7.071f, {});
    hatch.PatternDouble = 1;
    MemoryTarget t(200, 200);
    DrawInto(t.dc);
    int rising = 0, falling = 0;
    for (const Seg& s : Lines(t.dc)) {
        // Pixel y grows downwards: a line at 45 degrees falls to the right on the device.
        if ((s.x2 - s.x1) * (s.y2 - s.y1) < 0) ++rising;
        if ((s.x2 - s.x1) * (s.y2 - s.y1) > 0) ++falling;
    }
    EXPECT_GT(rising, 0);
    EXPECT_GT(falling, 0);
    EXPECT_EQ(rising, falling);
}

TEST_F(HatchTest, PatternsOfAnyScaleEndAndStepAtLeastAPixel)
{
    // Dashes and gaps all under half a unit, a dot among them: walked in floating point.
    Pattern(0, 0, 10, {0.3f, -0.2f, 0.0f, -0.2f});
    const struct {
        float scale;
        int firstDash; // pixels
    } cases[] = {{1, 1}, {100, 30}, {0.2f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        coor.Init(CFPoint(0, 20, 0), c.scale, 1);
        MemoryTarget t(400, 400);
        DrawInto(t.dc);
        const std::vector<Seg> lines = Lines(t.dc);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(std::abs(lines[0].x2 - lines[0].x1), c.firstDash);
        for (const Seg& s : lines) EXPECT_GE(std::abs(s.x2 - s.x1), 1);
        EXPECT_LT(lines.size(), 100000u);
    }

    // A huge hatch seen close up: only the lines and dashes in view are walked.
    Box(0, 0, 1e6f, 1e6f);
    hatch.DeletePatLines();
    Pattern(30, 0, 2, {0.5f, -0.5f});
    coor.Init(CFPoint(5e5f, 5e5f + 100, 0), 1.0f, 1);
    MemoryTarget t(100, 100);
    DrawInto(t.dc);
    const std::vector<Seg> lines = Lines(t.dc);
    EXPECT_GT(lines.size(), 100u);
    EXPECT_LT(lines.size(), 20000u);
    for (const Seg& s : lines) {
        EXPECT_GE(std::max(s.x1, s.x2), -2);
        EXPECT_LE(std::min(s.x1, s.x2), 102);
    }
}

TEST_F(HatchTest, TooDenseAPatternOnTheTargetIsNotDrawn)
{
    // Lines 0.005 units apart: half a pixel at 100 pixels a unit, 5 pixels at 1000.
    Box(0, 0, 1, 1);
    Pattern(0, 0, 0.005f, {});
    const struct {
        float scale;
        bool drawn;
    } cases[] = {{100, false}, {1000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        tell_error(-8899, "");
        coor.Init(CFPoint(0, 1, 0), c.scale, 1);
        MemoryTarget t(1100, 1100);
        DrawInto(t.dc);
        EXPECT_EQ(!Lines(t.dc).empty(), c.drawn);
        EXPECT_EQ(Notes().find(kTooDense) != std::string::npos, !c.drawn);
        // Every case leaves the target without a clip region.
        HRGN now = ::CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(::GetClipRgn(t.dc.m_hDC, now), 0);
        ::DeleteObject(now);
    }
}

TEST_F(HatchTest, OnlyScreensShowHatches)
{
    std::strcpy(hatch.PatternName, "SOLID");
    {
        PrinterTarget printer;
        ASSERT_TRUE(printer.started);
        DrawInto(printer.dc);
        EXPECT_TRUE(Log(printer.dc).empty());
    }

    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create());
    DrawInto(meta);
    EXPECT_TRUE(Log(meta).empty());
    ::DeleteMetaFile(meta.Close());

    // Wholly beside the target, and a boundary of two points: nothing either.
    MemoryTarget t(100, 100);
    coor.Init(CFPoint(500, 100, 0), 1.0f, 1);
    DrawInto(t.dc);
    EXPECT_TRUE(Log(t.dc).empty());
    coor.Init(CFPoint(0, 100, 0), 1.0f, 1);
    Boundary({0, 10}, {0, 10}, {0, 0});
    DrawInto(t.dc);
    EXPECT_TRUE(Log(t.dc).empty());
}

TEST_F(HatchTest, HitTestsUseTheBoundaryInPlan)
{
    Box(0, 0, 10, 10);
    const struct {
        CFRect pick;
        int mode;
        int answer;
    } cases[] = {
        {CFRect(-1, -1, 11, 11), 1, 1}, {CFRect(-1, -1, 11, 11), 0, 1},
        {CFRect(5, 5, 15, 15), 1, 0},   {CFRect(5, 5, 15, 15), 0, 1},
        {CFRect(20, 20, 30, 30), 0, 0}, {CFRect(20, 20, 30, 30), 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hatch.HitTest(c.pick, c.mode, 0, 1.5707964f), c.answer);
        EXPECT_EQ(hatch.HitTest(c.pick, c.mode, 0.7f, 0.3f), c.answer); // angles play no part
        EXPECT_EQ(hatch.HitTest(CFRegion(c.pick), c.mode, 0, 1.5707964f), c.answer);
    }
    // Without a polyline boundary nothing picks it, not even a window around everything.
    ACAD_HATCH empty;
    EXPECT_EQ(empty.HitTest(CFRect(-1e6f, -1e6f, 1e6f, 1e6f), 1, 0, 1.5707964f), 0);
}

TEST_F(HatchTest, TransferMovesTheBoundaryAndTurnsThePattern)
{
    Boundary({10, 20, 20}, {0, 0, 10}, {0.5f, 0, 0});
    CArray<float, float> d;
    d.Add(4);
    d.Add(-2);
    hatch.setPatLines(30, 1, 0, 0, 3, 2, d);
    auto line = [&]() {
        return static_cast<ACAD_HATCH::HATCH_PATTERN_DATA*>(hatch.PatLines.GetHead());
    };
    auto& poly = hatch.Boundary.Polyline;

    float quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    float twice[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    float mirror[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
    float shift[3] = {5, 6, 0};

    EXPECT_EQ(hatch.Transfer(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(poly.x[1], 20);
    EXPECT_EQ(line()->Angle, 30);

    // A quarter turn turns the boundary and the pattern lines alike.
    EXPECT_EQ(hatch.Transfer(quarter, nullptr, nullptr), 1);
    EXPECT_NEAR(poly.x[1], 0, 1e-5);
    EXPECT_NEAR(poly.y[1], 20, 1e-5);
    EXPECT_NEAR(line()->Angle, 120, 1e-4);
    EXPECT_NEAR(line()->BaseX, 0, 1e-5);
    EXPECT_NEAR(line()->BaseY, 1, 1e-5);
    EXPECT_NEAR(line()->OffsetX, -3, 1e-5);
    EXPECT_NEAR(line()->OffsetY, 0, 1e-5);
    EXPECT_FLOAT_EQ(line()->Dashes[0], 4);
    EXPECT_FLOAT_EQ(poly.Bulge[0], 0.5f);

    // A scale of 2 doubles the spacing and the dashes; the shift moves only the boundary.
    EXPECT_EQ(hatch.Transfer(nullptr, shift, twice), 1);
    EXPECT_NEAR(poly.x[1], 5, 1e-4);
    EXPECT_NEAR(poly.y[1], 46, 1e-4);
    EXPECT_NEAR(line()->OffsetX, -6, 1e-5);
    EXPECT_NEAR(line()->BaseY, 2, 1e-5);
    EXPECT_FLOAT_EQ(line()->Dashes[0], 8);
    EXPECT_FLOAT_EQ(line()->Dashes[1], -4);
    EXPECT_NEAR(line()->Angle, 120, 1e-4);

    // A mirror turns the plane over: the bulges change sign, the angles mirror.
    EXPECT_EQ(hatch.Transfer(mirror, nullptr, nullptr), 1);
    EXPECT_NEAR(poly.x[1], -5, 1e-4);
    EXPECT_FLOAT_EQ(poly.Bulge[0], -0.5f);
    EXPECT_NEAR(std::fmod(line()->Angle + 360, 360), 60, 1e-4);
    EXPECT_FLOAT_EQ(line()->Dashes[0], 8);
}

TEST_F(HatchTest, ExtentIsTheBoundarysWithItsBulges)
{
    Boundary({0, 10, 10, 0}, {0, 0, 10, 10}, {1, 0, 0, 0});
    const CFRect r = hatch.GetFRect();
    EXPECT_NEAR(r.x1, 0, 1e-4);
    EXPECT_NEAR(r.y1, -5, 1e-4);
    EXPECT_NEAR(r.x2, 10, 1e-4);
    EXPECT_NEAR(r.y2, 10, 1e-4);
}
