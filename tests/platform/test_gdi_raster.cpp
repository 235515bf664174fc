// The raster's GDI rules: lines, boxes, arcs, pen styles, raster operations and fills.
#include <cmath>

#include "GdiCanvas.h"

// Draws small figures through GDI calls on a fresh GdiCanvas and reads single pixels, ink counts
// or ink bounds back to pin the exact coverage of lines, shapes, pens, raster operations and
// fills. Expected results come from case tables or are worked out again by a small formula inside
// the test, so the drawing code is never compared with itself alone. The tests share no state. A
// created pen or brush that was selected is replaced by a stock object before DeleteObject,
// because GDI does not delete an object still selected into a context.
TEST(GdiRaster, LinesLeaveOutTheirLastPixel)
{
    // The cases run both ways along the axes and diagonals, so the pixel left out must be the end
    // of the line and not merely its right or lower end.
    struct Case {
        POINT a, b;
    } cases[] = {
        {{5, 5}, {20, 5}},  {{20, 8}, {5, 8}},  {{5, 5}, {5, 30}},   {{9, 30}, {9, 5}},
        {{5, 5}, {25, 25}}, {{25, 25}, {5, 5}}, {{3, 40}, {40, 31}}, {{30, 2}, {33, 50}},
    };
    for (const Case& c : cases) {
        GdiCanvas cv;
        ::MoveToEx(cv.dc, c.a.x, c.a.y, nullptr);
        ::LineTo(cv.dc, c.b.x, c.b.y);
        SCOPED_TRACE(testing::Message()
                     << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y);
        EXPECT_EQ(cv.At(c.a.x, c.a.y), RGB(0, 0, 0));
        EXPECT_TRUE(!cv.Ink(c.b.x, c.b.y));
        // A line has one pixel for each step along its longer axis: (3,40) to (40,31) goes 37
        // across and 9 up, which gives 37 pixels with the start counted and the end not.
        EXPECT_EQ(cv.InkCount(), std::max(std::abs(c.b.x - c.a.x), std::abs(c.b.y - c.a.y)));
        POINT cur;
        ::GetCurrentPositionEx(cv.dc, &cur);
        // The position moves to the end point although that pixel stays undrawn, so the next
        // LineTo starts there and fills it.
        EXPECT_EQ(cur.x, c.b.x);
        EXPECT_EQ(cur.y, c.b.y);
    }
    // A closed polyline draws each corner once: XOR twice over the figure leaves nothing.
    GdiCanvas cv;
    ::SetROP2(cv.dc, R2_XORPEN);
    // White XOR white is black, so the white pen shows on the white canvas; a black pen would
    // change nothing under XOR.
    HPEN white = (HPEN)::GetStockObject(WHITE_PEN);
    ::SelectObject(cv.dc, white);
    POINT sq[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    ::Polyline(cv.dc, sq, 5);
    // Each side spans 20 pixels and leaves its end to the next side, hence 4 * 20 = 80.
    EXPECT_EQ(cv.InkCount(), 80); // every corner once: XOR-ing a corner twice would leave a hole
    EXPECT_EQ(cv.At(30, 10), RGB(0, 0, 0));
}

TEST(GdiRaster, BoxesLeaveOutTheirRightAndBottomEdges)
{
    // The small cases are the tight ones: {3,3,5,5} is two by two pixels and all outline, and the
    // 7 by 3 ellipse must still touch all four sides of its box.
    struct Case {
        const char* what;
        RECT r;
    } cases[] = {
        {"rect", {10, 12, 40, 30}},  {"rect", {3, 3, 5, 5}},        {"ellipse", {10, 12, 40, 30}},
        {"ellipse", {0, 0, 64, 64}}, {"ellipse", {20, 20, 27, 23}}, {"round", {5, 6, 50, 41}},
    };
    for (const Case& c : cases) {
        GdiCanvas cv;
        ::SelectObject(cv.dc, ::GetStockObject(NULL_BRUSH));
        std::string w = c.what;
        if (w == "rect") ::Rectangle(cv.dc, c.r.left, c.r.top, c.r.right, c.r.bottom);
        if (w == "ellipse") ::Ellipse(cv.dc, c.r.left, c.r.top, c.r.right, c.r.bottom);
        if (w == "round") ::RoundRect(cv.dc, c.r.left, c.r.top, c.r.right, c.r.bottom, 12, 10);
        RECT b = cv.InkBox();
        SCOPED_TRACE(testing::Message() << c.what << " " << c.r.left << "," << c.r.top << ","
                                        << c.r.right << "," << c.r.bottom);
        EXPECT_EQ(b.left, c.r.left);
        EXPECT_EQ(b.top, c.r.top);
        // InkBox gives the last inked column and row, not one past them, so a box with right edge
        // 40 must end at 39.
        EXPECT_EQ(b.right, c.r.right - 1);
        EXPECT_EQ(b.bottom, c.r.bottom - 1);
    }
    // A filled rectangle: outline in the pen, inside in the brush.
    GdiCanvas cv;
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::SelectObject(cv.dc, red);
    ::Rectangle(cv.dc, 10, 10, 20, 20);
    // The outline runs along 10 and 19, the brush fills 11 to 18, and 20 is already outside.
    EXPECT_EQ(cv.At(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(cv.At(19, 19), RGB(0, 0, 0));
    EXPECT_EQ(cv.At(11, 11), RGB(255, 0, 0));
    EXPECT_EQ(cv.At(18, 18), RGB(255, 0, 0));
    EXPECT_EQ(cv.At(20, 20), RGB(255, 255, 255));
    ::SelectObject(cv.dc, ::GetStockObject(WHITE_BRUSH));
    ::DeleteObject(red);
}

TEST(GdiRaster, ArcsRunCounterClockwiseOnTheScreen)
{
    // A circle around (32, 32); start and end points far out on the axes.
    const POINT E{100, 32}, N{32, -100}, W{-100, 32}, S{32, 100};
    struct Case {
        POINT from, to;
        bool ne, nw, sw, se; // which quadrant midpoints the arc passes
    } cases[] = {
        {E, N, true, false, false, false}, {N, W, false, true, false, false},
        {E, W, true, true, false, false},  {W, E, false, false, true, true},
        {S, E, false, false, false, true}, {N, E, false, true, true, true},
    };
    // Turns an angle into a pixel on the circle, subtracting the sine because y grows downwards:
    // 45 degrees gives (46, 18). The 5 by 5 search around it absorbs rounding differences in how
    // the arc is traced.
    auto inkNear = [](const GdiCanvas& cv, double deg) {
        double a = deg * M_PI / 180;
        int x = (int)std::lround(32 + 20 * std::cos(a)),
            y = (int)std::lround(32 - 20 * std::sin(a));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (cv.Ink(x + dx, y + dy)) return true;
        return false;
    };
    for (const Case& c : cases) {
        // The box from 12 to 53 leaves out its far edges and so covers 12 to 52, a circle of
        // radius 20 around (32, 32). The constants in inkNear depend on these numbers.
        GdiCanvas cv;
        ::Arc(cv.dc, 12, 12, 53, 53, c.from.x, c.from.y, c.to.x, c.to.y);
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        EXPECT_EQ(inkNear(cv, 45), c.ne);
        EXPECT_EQ(inkNear(cv, 135), c.nw);
        EXPECT_EQ(inkNear(cv, 225), c.sw);
        EXPECT_EQ(inkNear(cv, 315), c.se);
    }
    // Clockwise direction reverses the sweep.
    GdiCanvas cv;
    ::SetArcDirection(cv.dc, AD_CLOCKWISE);
    ::Arc(cv.dc, 12, 12, 53, 53, E.x, E.y, N.x, N.y);
    // Clockwise from east to north passes south and west first, so the north-east quadrant is the
    // one left empty.
    EXPECT_FALSE(inkNear(cv, 45));
    EXPECT_TRUE(inkNear(cv, 225));
    // A pie fills its sector only.
    GdiCanvas pie;
    HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
    ::SelectObject(pie.dc, blue);
    ::Pie(pie.dc, 12, 12, 53, 53, E.x, E.y, N.x, N.y);
    // The new canvas has the default counter-clockwise direction, so the sector is the north-east
    // quarter: (40, 24) lies 8 right of and 8 above the centre, and (24, 40) is its mirror point.
    EXPECT_EQ(pie.At(40, 24), RGB(0, 0, 255));
    EXPECT_EQ(pie.At(24, 40), RGB(255, 255, 255));
    ::SelectObject(pie.dc, ::GetStockObject(WHITE_BRUSH));
    ::DeleteObject(blue);
}

TEST(GdiRaster, StyledPensFollowTheirPattern)
{
    struct Case {
        int style;
        int bkMode;
        std::vector<int> runs; // on, off, ... pixels
    } cases[] = {
        {PS_DOT, TRANSPARENT, {3, 3}},
        {PS_DOT, OPAQUE, {3, 3}},
        {PS_DASH, TRANSPARENT, {18, 6}},
        {PS_DASHDOT, TRANSPARENT, {9, 6, 3, 6}},
    };
    for (const Case& c : cases) {
        // The line below covers x from 0 to 71; 72 is a multiple of the periods 6 and 24, so each
        // pattern is seen in whole repeats.
        GdiCanvas cv(80, 8);
        // GDI honours the dash and dot styles only for pens of width 1.
        HPEN pen = ::CreatePen(c.style, 1, RGB(0, 0, 0));
        ::SelectObject(cv.dc, pen);
        ::SetBkMode(cv.dc, c.bkMode);
        ::SetBkColor(cv.dc, RGB(255, 0, 0));
        ::MoveToEx(cv.dc, 0, 4, nullptr);
        ::LineTo(cv.dc, 72, 4);
        int period = 0;
        for (int r : c.runs) period += r;
        SCOPED_TRACE(testing::Message() << "style " << c.style << " mode " << c.bkMode);
        for (int x = 0; x < 72; ++x) {
            // Takes whole runs off p until the rest falls inside one; even k is drawn, odd k is a
            // gap. For {18, 6} at x = 20, p drops to 2 with k = 1, a gap. The loop stops within
            // the table because p starts below the sum of the runs.
            int p = x % period, k = 0;
            while (p >= c.runs[(size_t)k]) p -= c.runs[(size_t)k++];
            // Gaps take the background colour in OPAQUE mode and leave the white canvas alone in
            // TRANSPARENT mode.
            COLORREF want = k % 2 == 0           ? RGB(0, 0, 0)
                            : c.bkMode == OPAQUE ? RGB(255, 0, 0)
                                                 : RGB(255, 255, 255);
            ASSERT_EQ(cv.At(x, 4), want) << "x=" << x;
        }
        ::SelectObject(cv.dc, ::GetStockObject(BLACK_PEN));
        ::DeleteObject(pen);
    }
    // Curved outlines follow the pattern along the curve: about half the pixels of a dotted
    // ellipse are drawn.
    int counts[2] = {0, 0};
    for (int style : {PS_SOLID, PS_DOT}) {
        GdiCanvas cv;
        HPEN pen = ::CreatePen(style, 1, RGB(0, 0, 0));
        ::SelectObject(cv.dc, pen);
        ::SelectObject(cv.dc, ::GetStockObject(NULL_BRUSH));
        ::SetBkMode(cv.dc, TRANSPARENT);
        ::Ellipse(cv.dc, 4, 4, 60, 50);
        // The comparison is the index: the solid count goes to 0 and the dotted count to 1.
        counts[style == PS_DOT] = cv.InkCount();
        ::SelectObject(cv.dc, ::GetStockObject(BLACK_PEN));
        ::DeleteObject(pen);
    }
    // Three on and three off means half, but the curve's length need not be a multiple of 6, so 40
    // to 60 percent is accepted.
    EXPECT_GT(counts[1], counts[0] * 4 / 10);
    EXPECT_LT(counts[1], counts[0] * 6 / 10);
    // A wide pen covers its width across the line.
    GdiCanvas cv;
    HPEN wide = ::CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    ::SelectObject(cv.dc, wide);
    ::MoveToEx(cv.dc, 10, 30, nullptr);
    ::LineTo(cv.dc, 50, 30);
    // Width 5 centred on y = 30 covers rows 28 to 32. The empty rows checked are 26 and 34, which
    // leaves one row of tolerance on either side.
    for (int y = 28; y <= 32; ++y) EXPECT_TRUE(cv.Ink(30, y)) << y;
    EXPECT_FALSE(cv.Ink(30, 26));
    EXPECT_FALSE(cv.Ink(30, 34));
    ::SelectObject(cv.dc, ::GetStockObject(BLACK_PEN));
    ::DeleteObject(wide);
    // A null pen draws nothing.
    GdiCanvas none;
    ::SelectObject(none.dc, ::GetStockObject(NULL_PEN));
    ::MoveToEx(none.dc, 0, 0, nullptr);
    ::LineTo(none.dc, 60, 60);
    EXPECT_EQ(none.InkCount(), 0);
}

TEST(GdiRaster, BinaryRasterOperationsAreBitwise)
{
    // The red bytes 0x3C and 0x55 already hold all four pairings of a pen bit with a destination
    // bit, so a wrong term in an operation shows.
    const COLORREF D = RGB(0x3C, 0xA5, 0x0F), P = RGB(0x55, 0x0F, 0xF0);
    // Reads rop - 1 as a truth table of four bits: neither set, destination only, pen only, both.
    // R2_XORPEN is 7, so t is 6, binary 0110, which picks the two middle terms and gives p ^ d.
    auto bitwise = [](int rop, DWORD p, DWORD d) {
        DWORD r = 0;
        unsigned t = (unsigned)(rop - 1);
        if (t & 1) r |= ~p & ~d;
        if (t & 2) r |= ~p & d;
        if (t & 4) r |= p & ~d;
        if (t & 8) r |= p & d;
        // The complements also set the top byte, which has to go before comparing with a pixel's
        // colour.
        return r & 0xFFFFFF;
    };
    // The familiar names, checked against their meaning.
    EXPECT_EQ(bitwise(R2_XORPEN, P, D), (P ^ D) & 0xFFFFFF);
    EXPECT_EQ(bitwise(R2_NOT, P, D), ~D & 0xFFFFFF);
    EXPECT_EQ(bitwise(R2_MASKPEN, P, D), P & D);
    EXPECT_EQ(bitwise(R2_MERGEPEN, P, D), P | D);
    EXPECT_EQ(bitwise(R2_NOTXORPEN, P, D), ~(P ^ D) & 0xFFFFFF);
    EXPECT_EQ(bitwise(R2_COPYPEN, P, D), P);
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        GdiCanvas cv(8, 8);
        cv.Clear(D);
        HPEN pen = ::CreatePen(PS_SOLID, 1, P);
        ::SelectObject(cv.dc, pen);
        ::SetROP2(cv.dc, rop);
        ::MoveToEx(cv.dc, 1, 1, nullptr);
        ::LineTo(cv.dc, 2, 1);
        // The line from (1,1) to (2,1) draws a single pixel, so its neighbour must keep D under
        // every operation.
        EXPECT_EQ(cv.At(1, 1), bitwise(rop, P, D)) << "rop2 " << rop;
        EXPECT_EQ(cv.At(2, 1), D);
        ::SelectObject(cv.dc, ::GetStockObject(BLACK_PEN));
        ::DeleteObject(pen);
    }
}

TEST(GdiRaster, XorAndNotDrawingTwiceRestoresThePicture)
{
    // These three operations undo themselves for a fixed pen: (d ^ p) ^ p is d, and two inversions
    // cancel.
    for (int rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN})
        for (int width : {1, 4}) {
            GdiCanvas cv;
            // The hatch makes the background uneven, so restoring it means getting different
            // pixels right and not one flat colour.
            HBRUSH b = ::CreateHatchBrush(HS_DIAGCROSS, RGB(10, 200, 30));
            RECT r{4, 4, 50, 40};
            ::FillRect(cv.dc, &r, b);
            ::DeleteObject(b);
            GdiImage before = cv.Image();
            HPEN pen = ::CreatePen(PS_SOLID, width, RGB(200, 100, 50));
            ::SelectObject(cv.dc, pen);
            ::SelectObject(cv.dc, ::GetStockObject(NULL_BRUSH));
            ::SetROP2(cv.dc, rop);
            // The shapes cross one another. A pixel hit n times in one pass is hit 2n times in
            // two, so it returns to its old value even at the crossings, provided both passes
            // cover identical pixels.
            auto band = [&] {
                ::Rectangle(cv.dc, 8, 9, 45, 52);
                ::MoveToEx(cv.dc, 0, 0, nullptr);
                ::LineTo(cv.dc, 63, 40);
                ::Ellipse(cv.dc, 20, 20, 60, 50);
                POINT tri[] = {{5, 60}, {30, 45}, {55, 62}};
                ::Polygon(cv.dc, tri, 3);
            };
            band();
            // Without this check a band that drew nothing would pass the comparison after the
            // second call.
            EXPECT_NE(cv.Image().pixels, before.pixels) << "rop2 " << rop << " width " << width;
            band();
            EXPECT_EQ(cv.Image().pixels, before.pixels) << "rop2 " << rop << " width " << width;
            ::SelectObject(cv.dc, ::GetStockObject(BLACK_PEN));
            ::DeleteObject(pen);
        }
}

TEST(GdiRaster, WindingAndAlternateFillsOfACrossingPolygon)
{
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    POINT star[5];
    // Each step turns 144 degrees, to every second corner, so the edges cross. The first point is
    // the top one, (32, 4).
    for (int i = 0; i < 5; ++i) {
        double a = M_PI / 2 + i * 4 * M_PI / 5;
        star[i] = POINT{(LONG)std::lround(32 + 28 * std::cos(a)),
                        (LONG)std::lround(32 - 28 * std::sin(a))};
    }
    struct Case {
        int mode;
        bool centre;
    } cases[] = {{ALTERNATE, false}, {WINDING, true}};
    for (const Case& c : cases) {
        GdiCanvas cv;
        ::SelectObject(cv.dc, ::GetStockObject(NULL_PEN));
        ::SelectObject(cv.dc, ::GetStockObject(BLACK_BRUSH));
        ::SetPolyFillMode(cv.dc, c.mode);
        ::Polygon(cv.dc, star, 5);
        // Around the centre the path winds twice: an even count is outside for ALTERNATE, a
        // non-zero one inside for WINDING. The null pen keeps edges from adding ink here.
        EXPECT_EQ(cv.Ink(32, 33), c.centre) << c.mode;
        EXPECT_TRUE(cv.Ink(32, 10)) << c.mode; // the top arm
        // A region built from the same points and mode must agree with the filled polygon.
        HRGN rgn = ::CreatePolygonRgn(star, 5, c.mode);
        EXPECT_EQ(::PtInRegion(rgn, 32, 33) != 0, c.centre);
        EXPECT_TRUE(::PtInRegion(rgn, 32, 10));
        ::DeleteObject(rgn);
        ::SelectObject(cv.dc, ::GetStockObject(WHITE_BRUSH));
    }
}

TEST(GdiRaster, HighByteOfAColourIsIgnored)
{
    GdiCanvas cv(8, 8);
    ::SetPixel(cv.dc, 2, 2, 0x02123456);
    // The expected value has a zero high byte, so that byte must also be absent from the colour
    // read back.
    EXPECT_EQ(cv.At(2, 2), (COLORREF)0x123456);
    HBRUSH b = ::CreateSolidBrush(0x01ABCDEF);
    RECT r{4, 4, 6, 6};
    ::FillRect(cv.dc, &r, b);
    ::DeleteObject(b);
    EXPECT_EQ(cv.At(5, 5), (COLORREF)0xABCDEF);
}
