// The clipped device context: limits of each kind of target, segment and arc clipping, and the
// exact calls that reach the device.
#include <cmath>

#include "RenderTest.h"
#include "render/RenderInternal.h"

using namespace v3dtest;

namespace {

class SafeDCTest : public RenderTest {};

void SetLimit(CSafeDC& s, float l, float t, float r, float b)
{
    s.m_fLimit[0] = l;
    s.m_fLimit[1] = t;
    s.m_fLimit[2] = r;
    s.m_fLimit[3] = b;
}

} // namespace

TEST_F(SafeDCTest, CutLineAgainstALimit)
{
    struct Case {
        float in[4];
        int visible;
        float out[4];
    } cases[] = {
        // Cut in x to (0, -5)-(5, -10), then refused in y.
        {{-10, 5, 5, -10}, 0, {}},
        // Wholly beyond one side.
        {{-5, 10, -1, 90}, 0, {}},
        {{10, 101, 90, 150}, 0, {}},
        // Vertical: clipped in y only; horizontal: in x only.
        {{50, -20, 50, 120}, 1, {50, 0, 50, 100}},
        {{-20, 30, 130, 30}, 1, {0, 30, 100, 30}},
        // An end exactly on a side stays as it is.
        {{0, 40, 60, 40}, 1, {0, 40, 60, 40}},
        {{100, 100, 20, 20}, 1, {100, 100, 20, 20}},
        // Offsets are truncated toward zero before they are added; direction is kept.
        {{-10, 0, 20, 10}, 1, {0, 3, 20, 10}},
        {{120, 50, 40, 10}, 1, {100, 40, 40, 10}},
        {{30, -7, 60, 53}, 1, {33, 0, 60, 53}},
    };
    CSafeDC s;
    SetLimit(s, 0, 0, 100, 100);
    for (const Case& c : cases) {
        float x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
        SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " " << x2 << "," << y2);
        ASSERT_EQ(s.CutLine(x1, y1, x2, y2), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(x1, c.out[0]);
        EXPECT_EQ(y1, c.out[1]);
        EXPECT_EQ(x2, c.out[2]);
        EXPECT_EQ(y2, c.out[3]);
    }
}

TEST_F(SafeDCTest, LimitFollowsTheKindOfTarget)
{
    CSafeDC none;
    EXPECT_EQ(none.m_fLimit[2], float(kScreenW));
    EXPECT_EQ(none.m_fLimit[3], float(kScreenH));
    EXPECT_EQ(none.SetLimit(3), 0);

    // A window or the screen: the screen, grown by the margin.
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CSafeDC s(&screen);
    ASSERT_EQ(s.SetLimit(4), 1);
    EXPECT_EQ(s.m_fLimit[0], -4);
    EXPECT_EQ(s.m_fLimit[1], -4);
    EXPECT_EQ(s.m_fLimit[2], kScreenW + 4);
    EXPECT_EQ(s.m_fLimit[3], kScreenH + 4);
    EXPECT_EQ(s.m_bPrinting, 0);
    ::ReleaseDC(nullptr, screen.Detach());

    // A printer: its page.
    PlatformSetPrinterPage(1000, 1400, 120);
    CDC printer;
    ASSERT_TRUE(printer.CreateDC("WINSPOOL", "Printer", nullptr, nullptr));
    s.m_pDC = &printer;
    ASSERT_EQ(s.SetLimit(2), 1);
    EXPECT_EQ(s.m_bPrinting, 1);
    EXPECT_EQ(s.m_fLimit[0], -2);
    EXPECT_EQ(s.m_fLimit[2], 1002);
    EXPECT_EQ(s.m_fLimit[3], 1402);
    printer.DeleteDC();
    PlatformSetPrinterPage(2480, 3508, 300);

    // A memory target: its own bitmap, larger than the screen.
    MemoryTarget big(1500, 900);
    s.m_pDC = &big.dc;
    ASSERT_EQ(s.SetLimit(0), 1);
    EXPECT_EQ(s.m_fLimit[2], 1500);
    EXPECT_EQ(s.m_fLimit[3], 900);

    // A metafile: the 16-bit coordinate range, a margin taken inside it.
    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create());
    s.m_pDC = &meta;
    ASSERT_EQ(s.SetLimit(0), 1);
    EXPECT_EQ(s.m_fLimit[0], -32767);
    EXPECT_EQ(s.m_fLimit[3], 32767);
    s.SetLimit(10);
    EXPECT_EQ(s.m_fLimit[2], 32757);
    ::DeleteMetaFile(meta.Close());
}

TEST_F(SafeDCTest, LineToDrawsTheClippedPartAndAlwaysMovesTheCurrentPoint)
{
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    PlatformGdiClearLog(screen.m_hDC);
    CSafeDC s(&screen);
    s.MoveTo(-10, 5);
    EXPECT_EQ(s.LineTo(5, -10), 0);
    EXPECT_EQ(s.m_ptCurrent, CPoint(5, -10));
    s.MoveTo(-50, 50);
    EXPECT_EQ(s.LineTo(CPoint(50, 50)), 1);
    s.MoveTo(400, -100000);
    EXPECT_EQ(s.LineTo(400, 100000), 1);
    EXPECT_EQ(Lines(screen), (std::vector<Seg>{{0, 50, 50, 50}, {400, 0, 400, 600}}));
    ::ReleaseDC(nullptr, screen.Detach());
}

TEST_F(SafeDCTest, AnOffscreenPictureLargerThanTheScreenIsDrawnWhole)
{
    MemoryTarget big(1200, 1000);
    CSafeDC s(&big.dc);
    s.MoveTo(0, 850);
    s.LineTo(1100, 850);
    s.MoveTo(1150, -20);
    s.LineTo(1150, 2000);
    EXPECT_EQ(Lines(big.dc), (std::vector<Seg>{{0, 850, 1100, 850}, {1150, 0, 1150, 1000}}));
    // The pixels are there too.
    EXPECT_EQ(big.dc.GetPixel(1099, 850), RGB(0, 0, 0));
    EXPECT_EQ(big.dc.GetPixel(1150, 999), RGB(0, 0, 0));
}

TEST_F(SafeDCTest, MetafileOutputStaysWithinSixteenBitCoordinates)
{
    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create());
    CSafeDC s(&meta);
    // Far outside the screen, still inside the metafile's range: unchanged.
    s.MoveTo(-5000, 10);
    s.LineTo(20000, 10);
    // Beyond the 16-bit range: cut at its border.
    s.MoveTo(-100000, 20);
    s.LineTo(100, 20);
    s.MoveTo(0, 0);
    s.LineTo(70000, 70000);
    EXPECT_EQ(
        Lines(meta),
        (std::vector<Seg>{{-5000, 10, 20000, 10}, {-32767, 20, 100, 20}, {0, 0, 32767, 32767}}));
    EXPECT_EQ(s.SetPixel(-30000, 5, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(s.SetPixel(40000, 5, RGB(1, 2, 3)), RGB(1, 2, 3));
    std::vector<GdiRecord> px = Only(Log(meta), GdiOp::SetPixel);
    ASSERT_EQ(px.size(), 1u);
    EXPECT_EQ(px[0].args, (std::vector<int>{-30000, 5}));
    ::DeleteMetaFile(meta.Close());
}

TEST_F(SafeDCTest, PixelsOutsideTheLimitAreSkipped)
{
    MemoryTarget mem(100, 80);
    CSafeDC s(&mem.dc);
    const DWORD c = RGB(10, 20, 30);
    EXPECT_EQ(s.SetPixel(-1, 0, c), c);
    EXPECT_EQ(s.SetPixel(100, 80, c), c); // on the border: passed on
    EXPECT_EQ(s.SetPixel(101, 5, c), c);
    EXPECT_EQ(s.SetPixel(CPoint(7, 8), c), c);
    std::vector<GdiRecord> px = Only(Log(mem.dc), GdiOp::SetPixel);
    ASSERT_EQ(px.size(), 2u);
    EXPECT_EQ(px[0].args, (std::vector<int>{100, 80}));
    EXPECT_EQ(px[1].args, (std::vector<int>{7, 8}));
    EXPECT_EQ(px[1].color, c);
}

TEST_F(SafeDCTest, RegionFillsAreRefusedOffTheDeviceOrBeyondTheirRange)
{
    CBrush brush(RGB(0, 0, 255));
    auto fill = [&](CDC& dc, int l, int t, int r, int b) {
        CRgn rgn;
        rgn.CreateRectRgn(l, t, r, b);
        CSafeDC s(&dc);
        return s.FillRgn(&rgn, &brush);
    };
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    PlatformGdiClearLog(screen.m_hDC);
    EXPECT_EQ(fill(screen, 10, 10, 50, 50), 1);
    EXPECT_EQ(fill(screen, 900, 10, 950, 50), 0);    // misses the screen
    EXPECT_EQ(fill(screen, -10, -10, 30000, 40), 1); // 30000 itself is allowed
    EXPECT_EQ(fill(screen, -10, -10, 30001, 40), 0);
    EXPECT_EQ(Only(Log(screen), GdiOp::FillRgn).size(), 2u);
    ::ReleaseDC(nullptr, screen.Detach());

    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create());
    EXPECT_EQ(fill(meta, -10, -10, 30001, 40), 1);
    EXPECT_EQ(fill(meta, 5000, 5000, 6000, 6000), 1);
    EXPECT_EQ(fill(meta, -10, -10, 40000, 40), 0); // leaves the 16-bit range
    EXPECT_EQ(fill(meta, 33000, 0, 34000, 10), 0); // wholly beyond it
    EXPECT_EQ(Only(Log(meta), GdiOp::FillRgn).size(), 2u);
    ::DeleteMetaFile(meta.Close());
}

TEST_F(SafeDCTest, DrawArcChordCounts)
{
    struct Case {
        int r;
        float sweep;
        int penStyle;
        int chords;
    } cases[] = {
        {10, 3.1415927f, 0, 16}, // d = 0.2: 15.7 chords, taken to 16
        {10, 3.1415927f, 2, 6},  // d = 0.5 with a pen style
        {100, 0.01f, 0, 5},      // fewer than 5 are drawn as 5
        {40, 6.2831855f, 0, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.sweep << " " << c.penStyle);
        MemoryTarget mem(300, 300);
        CSafeDC s(&mem.dc);
        s.m_nPenStyle = c.penStyle;
        s.DrawArc(150, 150, c.r, 0, c.sweep, 0);
        const std::vector<Seg> lines = Lines(mem.dc);
        // The first LineTo has zero length; the last one closes at the end angle.
        ASSERT_EQ(lines.size(), size_t(c.chords + 1));
        EXPECT_EQ(lines[0], (Seg{150 + c.r, 150, 150 + c.r, 150}));
        const Seg& last = lines.back();
        EXPECT_EQ(last.x2, int(150 + c.r * std::cos(c.sweep)));
        EXPECT_EQ(last.y2, int(150 + c.r * std::sin(c.sweep)));
    }
    // A radius of two billion pixels: a bounded number of chords (not four hundred million).
    {
        MemoryTarget mem(300, 300);
        CSafeDC s(&mem.dc);
        s.m_ptCurrent = CPoint(-7, -7);
        s.DrawArc(150, 150 + 2000000000, 2000000000, 4.6f, 0.2f, 0);
        EXPECT_NE(s.m_ptCurrent, CPoint(-7, -7));
        EXPECT_LE(Lines(mem.dc).size(), size_t(v3d_internal::kMaxChords) + 1);
    }
    // Radius below 1: nothing.
    MemoryTarget mem(50, 50);
    CSafeDC s(&mem.dc);
    s.DrawArc(20, 20, 0, 0, 3, 0);
    EXPECT_TRUE(Lines(mem.dc).empty());
}

TEST_F(SafeDCTest, ArcIsACircleThroughTheStartPointCounterClockwiseOnTheScreen)
{
    MemoryTarget mem(400, 400);
    CSafeDC s(&mem.dc);
    // A wide box: the radius is the distance to the start point (40), not the box's.
    ASSERT_EQ(s.Arc(100, 160, 300, 240, 240, 200, 200, 160), 1);
    const std::vector<Seg> lines = Lines(mem.dc);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines.front().x1, 240);
    EXPECT_EQ(lines.front().y1, 200);
    // Counter-clockwise on the screen from the start (east) to the end (north): y falls.
    EXPECT_LT(lines[3].y2, 200);
    EXPECT_NEAR(lines.back().x2, 200, 1);
    EXPECT_EQ(lines.back().y2, 160);
    for (const Seg& l : lines) {
        const double d = std::hypot(l.x2 - 200, l.y2 - 200);
        EXPECT_NEAR(d, 40, 1.5) << l;
        EXPECT_GE(l.x2, 199); // the quarter from east to north only
    }

    PlatformGdiClearLog(mem.dc.m_hDC);
    // Start and end on one ray: a zero sweep, nothing visible, still 1.
    EXPECT_EQ(s.Arc(0, 0, 100, 100, 100, 50, 90, 50), 1);
    for (const Seg& l : Lines(mem.dc)) EXPECT_TRUE(l.x1 == l.x2 && l.y1 == l.y2) << l;
    // The rectangle form with equal points, and a box wholly beyond one side: 0.
    RECT box{0, 0, 100, 100};
    EXPECT_EQ(s.Arc(&box, CPoint(100, 50), CPoint(100, 50)), 0);
    EXPECT_EQ(s.Arc(500, 10, 600, 90, 600, 50, 500, 50), 0);
    EXPECT_EQ(s.Arc(10, -90, 90, -10, 90, -50, 10, -50), 0);
}

TEST_F(SafeDCTest, CutArcGivesTheVisiblePieces)
{
    CSafeDC s;
    SetLimit(s, 0, 0, 100, 100);
    // A circle of radius 60 about the middle crosses all four sides: only the parts near the
    // corners are inside. 0..350 degrees.
    const float deg = 3.1415927f / 180;
    float starts[9], ends[9];
    const int n = s.CutArc(50, 50, 60, 0, 350 * deg, starts, ends);
    ASSERT_EQ(n, 4);
    const float half = std::acos(50.0f / 60.0f) / deg; // 33.56 degrees either side of a normal
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(starts[i] / deg, 90 * i + half, 0.01) << i;
        EXPECT_NEAR(ends[i] / deg, 90 * (i + 1) - half, 0.01) << i;
    }
    // Cut inside a visible part: the piece ends at the arc's end.
    ASSERT_EQ(s.CutArc(50, 50, 60, 0, 45 * deg, starts, ends), 1);
    EXPECT_NEAR(starts[0] / deg, half, 0.01);
    EXPECT_NEAR(ends[0] / deg, 45, 0.01);
    // Wholly inside: one piece; wholly outside: none.
    EXPECT_EQ(s.CutArc(50, 50, 20, 0, 3, starts, ends), 1);
    EXPECT_EQ(starts[0], 0);
    EXPECT_EQ(ends[0], 3);
    EXPECT_EQ(s.CutArc(500, 500, 20, 0, 3, starts, ends), 0);
}

TEST_F(SafeDCTest, OutlinesNeverFill)
{
    MemoryTarget mem(100, 100);
    CSafeDC s(&mem.dc);
    EXPECT_EQ(s.Rectangle(10, 10, 30, 20), 1);
    POINT tri[3] = {{50, 50}, {70, 50}, {60, 60}};
    EXPECT_EQ(s.Polygon(tri, 3), 1);
    POINT one[1] = {{5, 5}};
    EXPECT_EQ(s.Polygon(one, 1), 1);
    EXPECT_EQ(Lines(mem.dc), (std::vector<Seg>{{10, 10, 10, 20},
                                               {10, 20, 30, 20},
                                               {30, 20, 30, 10},
                                               {30, 10, 10, 10},
                                               {50, 50, 70, 50},
                                               {70, 50, 60, 60},
                                               {60, 60, 50, 50},
                                               {5, 5, 5, 5}}));
    EXPECT_TRUE(Only(Log(mem.dc), GdiOp::Polygon).empty());
    EXPECT_TRUE(Only(Log(mem.dc), GdiOp::Rectangle).empty());
    EXPECT_EQ(mem.dc.GetPixel(20, 15), RGB(255, 255, 255));
}

TEST_F(SafeDCTest, EllipseOutlinesTheInscribedEllipse)
{
    MemoryTarget mem(200, 200);
    CSafeDC s(&mem.dc);
    ASSERT_EQ(s.Ellipse(20, 40, 180, 160), 1);
    const std::vector<Seg> lines = Lines(mem.dc);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines.front().x1, 180);
    EXPECT_EQ(lines.back().x2, 180);
    EXPECT_EQ(lines.back().y2, 100);
    for (const Seg& l : lines) {
        const double u = (l.x2 - 100) / 80.0, v = (l.y2 - 100) / 60.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 0.05) << l;
    }
    RECT away{300, 0, 400, 100};
    EXPECT_EQ(s.Ellipse(&away), 0);
}
