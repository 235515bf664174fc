// Dashed and wide segments and arcs: the pattern walk, its restarts, the continuous fallback,
// and the pens, brushes and fills that reach the device.
#include <cmath>

#include "RenderTest.h"

using namespace v3dtest;

namespace {

class DashTest : public RenderTest {};

const COLORREF kRed = RGB(255, 0, 0);

int InkInColumn(CDC& dc, int x, int h)
{
    int n = 0;
    for (int y = 0; y < h; ++y) n += dc.GetPixel(x, y) != RGB(255, 255, 255);
    return n;
}

} // namespace

TEST_F(DashTest, DashesAndGapsAlongASegmentRestartingAtEachSegment)
{
    MemoryTarget mem(100, 100);
    CSafeDC s(&mem.dc);
    int pattern[2] = {10, -5};
    EXPECT_EQ(s.PolyLine(CPoint(10, 20), CPoint(50, 20), kRed, 2, pattern, 0, 0), 1);
    // The next segment of a polyline starts the pattern again at the shared vertex. (Along a
    // vertical the offsets, p times the sine of the float angle just short of 1, truncate a
    // pixel short.)
    EXPECT_EQ(s.PolyLine(CPoint(50, 20), CPoint(50, 42), kRed, 2, pattern, 0, 0), 1);
    EXPECT_EQ(Lines(mem.dc), (std::vector<Seg>{{10, 20, 20, 20},
                                               {25, 20, 35, 20},
                                               {40, 20, 50, 20},
                                               {50, 20, 50, 29},
                                               {50, 34, 50, 41}}));
    for (const GdiRecord& r : Only(Log(mem.dc), GdiOp::Line)) {
        EXPECT_EQ(r.pen.lopnStyle, UINT(PS_SOLID));
        EXPECT_EQ(r.pen.lopnWidth.x, 1);
        EXPECT_EQ(r.pen.lopnColor, kRed);
    }
}

TEST_F(DashTest, APatternEnteringFromOutsideStartsAtTheBorder)
{
    MemoryTarget mem(100, 100);
    CSafeDC s(&mem.dc);
    int pattern[2] = {10, -5};
    s.PolyLine(CPoint(-1000, 10), CPoint(50, 10), kRed, 2, pattern, 0, 0);
    EXPECT_EQ(
        Lines(mem.dc),
        (std::vector<Seg>{{0, 10, 10, 10}, {15, 10, 25, 10}, {30, 10, 40, 10}, {45, 10, 50, 10}}));
    // Wholly outside: nothing, still 1.
    PlatformGdiClearLog(mem.dc.m_hDC);
    EXPECT_EQ(s.PolyLine(CPoint(-50, 10), CPoint(-5, 90), kRed, 2, pattern, 0, 0), 1);
    EXPECT_TRUE(Log(mem.dc).empty());
}

TEST_F(DashTest, DotsArePixelsOnThinLinesAndCrossLinesOnWideOnes)
{
    MemoryTarget mem(100, 100);
    CSafeDC s(&mem.dc);
    int pattern[2] = {0, -4};
    s.PolyLine(CPoint(10, 10), CPoint(30, 10), kRed, 2, pattern, 0, 0);
    std::vector<GdiRecord> px = Only(Log(mem.dc), GdiOp::SetPixel);
    ASSERT_EQ(px.size(), 5u);
    for (size_t i = 0; i < px.size(); ++i) {
        EXPECT_EQ(px[i].args, (std::vector<int>{10 + 4 * int(i), 10}));
        EXPECT_EQ(px[i].color, kRed);
    }
    EXPECT_TRUE(Lines(mem.dc).empty());

    PlatformGdiClearLog(mem.dc.m_hDC);
    s.PolyLine(CPoint(10, 50), CPoint(30, 50), kRed, 2, pattern, 3, 3);
    const std::vector<Seg> across = Lines(mem.dc);
    ASSERT_EQ(across.size(), 5u);
    for (size_t i = 0; i < across.size(); ++i) {
        EXPECT_EQ(across[i].x1, across[i].x2) << across[i];
        EXPECT_EQ(std::abs(across[i].y1 - across[i].y2), 3) << across[i];
        if (i > 0) {
            EXPECT_EQ(across[i].x1 - across[i - 1].x1, 4);
        }
    }
    EXPECT_TRUE(Only(Log(mem.dc), GdiOp::SetPixel).empty());
}

TEST_F(DashTest, ShortPatternsAreDrawnContinuous)
{
    struct Case {
        std::vector<int> pattern;
        int penStyle;
        size_t lines; // on a 30-pixel segment
    } cases[] = {
        {{0, -1}, 0, 1},  // length 1: continuous
        {{1, -1}, 0, 15}, // length 2: dashed
        {{2, -2}, 2, 1},  // length 4 with a pen style: continuous
        {{3, -2}, 2, 6},  // length 5 with a pen style: dashed
        {{0, 0}, 0, 1},   // no entry moves along the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.pattern[0] << "," << c.pattern[1] << " pen " << c.penStyle);
        MemoryTarget mem(100, 100);
        CSafeDC s(&mem.dc);
        s.m_nPenStyle = c.penStyle;
        std::vector<int> p = c.pattern;
        s.PolyLine(CPoint(10, 10), CPoint(40, 10), kRed, 2, p.data(), 0, 0);
        const std::vector<GdiRecord> lines = Only(Log(mem.dc), GdiOp::Line);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0].pen.lopnStyle, UINT(c.penStyle));
        if (c.lines == 1) {
            EXPECT_EQ(Lines(mem.dc)[0], (Seg{10, 10, 40, 10}));
        }
    }
}

TEST_F(DashTest, APatternWithoutANonZeroEntryIsDrawnSolidByTheInnerForms)
{
    MemoryTarget mem(200, 200);
    CSafeDC s(&mem.dc);
    int zeros[3] = {0, 0, 0};
    // Called directly (as a host may): no hang, one continuous line.
    s.DrawPolyLine(10, 10, 90, 10, kRed, 3, zeros, 0, 0);
    EXPECT_EQ(Lines(mem.dc), (std::vector<Seg>{{10, 10, 90, 10}}));
    EXPECT_TRUE(Only(Log(mem.dc), GdiOp::SetPixel).empty());
    PlatformGdiClearLog(mem.dc.m_hDC);
    s.DrawPolyArc(100, 100, 40, 0, 1.5f, kRed, 3, zeros, 0, 0);
    const std::vector<Seg> arc = Lines(mem.dc);
    ASSERT_FALSE(arc.empty());
    EXPECT_EQ(arc.front().x1, 140);
    EXPECT_TRUE(Only(Log(mem.dc), GdiOp::SetPixel).empty());
    // The wide forms too.
    PlatformGdiClearLog(mem.dc.m_hDC);
    s.DrawPolyLine(10, 50, 90, 50, kRed, 3, zeros, 4, 4);
    s.DrawPolyArc(100, 100, 40, 0, 1.5f, kRed, 3, zeros, 4, 4);
    EXPECT_EQ(Only(Log(mem.dc), GdiOp::FillRgn).size(), 2u);
}

TEST_F(DashTest, WideSegmentsAreFilledBands)
{
    {
        // Widths 1 and 9: a tapering band, 1 pixel wide at the first point and 9 at the second.
        MemoryTarget mem(100, 100);
        CSafeDC s(&mem.dc);
        s.PolyLine(CPoint(10, 50), CPoint(60, 50), kRed, 0, nullptr, 1, 9);
        const std::vector<GdiRecord> fills = Only(Log(mem.dc), GdiOp::FillRgn);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].brush.lbStyle, UINT(BS_SOLID));
        EXPECT_EQ(fills[0].brush.lbColor, kRed);
        EXPECT_TRUE(Lines(mem.dc).empty()); // no outline on a plain target
        EXPECT_LE(InkInColumn(mem.dc, 12, 100), 2);
        EXPECT_GE(InkInColumn(mem.dc, 57, 100), 7);
        EXPECT_LT(InkInColumn(mem.dc, 12, 100), InkInColumn(mem.dc, 57, 100));
    }
    {
        // A selected entity: a dotted outline around a cross-hatched fill.
        MemoryTarget mem(100, 100);
        CSafeDC s(&mem.dc);
        s.m_nPenStyle = PS_DOT;
        s.PolyLine(CPoint(10, 50), CPoint(60, 50), kRed, 0, nullptr, 6, 6);
        const std::vector<GdiRecord> lines = Only(Log(mem.dc), GdiOp::Line);
        ASSERT_EQ(lines.size(), 4u);
        for (const GdiRecord& r : lines) EXPECT_EQ(r.pen.lopnStyle, UINT(PS_DOT));
        const std::vector<Seg> outline = Lines(mem.dc);
        EXPECT_EQ(outline[0].x1, outline[3].x2);
        EXPECT_EQ(outline[0].y1, outline[3].y2);
        const std::vector<GdiRecord> fills = Only(Log(mem.dc), GdiOp::FillRgn);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].brush.lbStyle, UINT(BS_HATCHED));
        EXPECT_EQ(fills[0].brush.lbHatch, ULONG_PTR(HS_DIAGCROSS));
    }
    {
        // Into a metafile: a solid 1-pixel outline in the colour around the solid fill.
        CMetaFileDC meta;
        ASSERT_TRUE(meta.Create());
        CSafeDC s(&meta);
        s.PolyLine(CPoint(10, 50), CPoint(60, 50), kRed, 0, nullptr, 6, 6);
        const std::vector<GdiRecord> lines = Only(Log(meta), GdiOp::Line);
        ASSERT_EQ(lines.size(), 4u);
        for (const GdiRecord& r : lines) {
            EXPECT_EQ(r.pen.lopnStyle, UINT(PS_SOLID));
            EXPECT_EQ(r.pen.lopnColor, kRed);
        }
        const std::vector<GdiRecord> fills = Only(Log(meta), GdiOp::FillRgn);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].brush.lbStyle, UINT(BS_SOLID));
        ::DeleteMetaFile(meta.Close());
    }
}

TEST_F(DashTest, PolyArcRunsCounterClockwiseFromStartToEnd)
{
    MemoryTarget mem(200, 200);
    CSafeDC s(&mem.dc);
    RECT box{50, 50, 150, 150};
    EXPECT_EQ(s.PolyArc(&box, CPoint(100, 50), CPoint(100, 50), kRed, 0, nullptr, 0, 0), 0);
    EXPECT_TRUE(Log(mem.dc).empty());
    // From north to south counter-clockwise on the screen: through the west.
    EXPECT_EQ(s.PolyArc(&box, CPoint(100, 50), CPoint(100, 150), kRed, 0, nullptr, 0, 0), 1);
    const std::vector<Seg> lines = Lines(mem.dc);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_NEAR(lines.front().x1, 100, 1);
    EXPECT_EQ(lines.front().y1, 150); // the chords run from the end point's side
    EXPECT_NEAR(lines.back().y2, 50, 1);
    for (const Seg& l : lines) {
        EXPECT_LE(l.x2, 101) << l;
        EXPECT_NEAR(std::hypot(l.x2 - 100, l.y2 - 100), 50, 1.5) << l;
    }
}

TEST_F(DashTest, DashedArcsWalkThePatternAlongTheCentreLine)
{
    MemoryTarget mem(200, 200);
    CSafeDC s(&mem.dc);
    RECT box{50, 50, 150, 150};
    // A half circle of radius 50 (157 pixels): dashes of 20 and gaps of 10 give six dashes, the
    // last cut at the end; each dash is a chain of chords (ten of 0.04 radians, the last five).
    int pattern[2] = {20, -10};
    s.PolyArc(&box, CPoint(100, 50), CPoint(100, 150), kRed, 2, pattern, 0, 0);
    EXPECT_EQ(Lines(mem.dc).size(), 5u * 11 + 6);

    PlatformGdiClearLog(mem.dc.m_hDC);
    int dots[2] = {0, -10};
    s.PolyArc(&box, CPoint(100, 50), CPoint(100, 150), kRed, 2, dots, 0, 0);
    const std::vector<GdiRecord> px = Only(Log(mem.dc), GdiOp::SetPixel);
    ASSERT_EQ(px.size(), 16u);
    EXPECT_NEAR(px[0].args[0], 100, 1);
    EXPECT_NEAR(px[0].args[1], 150, 1);
    for (const GdiRecord& r : px)
        EXPECT_NEAR(std::hypot(r.args[0] - 100, r.args[1] - 100), 50, 1.5);

    // Wide: one band per dash, filled.
    PlatformGdiClearLog(mem.dc.m_hDC);
    s.PolyArc(&box, CPoint(100, 50), CPoint(100, 150), kRed, 2, pattern, 4, 4);
    EXPECT_EQ(Only(Log(mem.dc), GdiOp::FillRgn).size(), 6u);
}

TEST_F(DashTest, ArcPiecesEachStartThePatternWithTheirOwnWidths)
{
    // A circle about the middle of a 100 x 100 target whose radius reaches past every side of
    // the limit (grown by the larger width, 20): only the four parts near the corners are
    // drawn, each a band of the width it has there.
    MemoryTarget mem(100, 100);
    CSafeDC s(&mem.dc);
    RECT box{-30, -30, 130, 130}; // centre (50, 50), radius 80
    // From east, counter-clockwise on the screen, to just below east: almost the whole circle.
    // Widths 2 at the start and 20 at the end.
    s.PolyArc(&box, CPoint(130, 50), CPoint(130, 51), kRed, 0, nullptr, 2, 20);
    const std::vector<GdiRecord> fills = Only(Log(mem.dc), GdiOp::FillRgn);
    ASSERT_EQ(fills.size(), 4u);
    auto area = [](const GdiRecord& r) {
        long a = 0;
        for (const RECT& q : r.rects) a += long(q.right - q.left) * (q.bottom - q.top);
        return a;
    };
    // The pieces come in increasing device angle from the end point's side, each as long as the
    // others: the widths fall from about 18 (south-east) to about 4 (north-east).
    EXPECT_GT(area(fills[0]), area(fills[1]));
    EXPECT_GT(area(fills[1]), area(fills[2]));
    EXPECT_GT(area(fills[2]), area(fills[3]));
    EXPECT_GT(area(fills[0]), 3 * area(fills[3]));
}
