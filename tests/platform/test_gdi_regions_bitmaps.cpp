// Regions and their combinations, clipping, bitmaps, DIB sections, blits and the msimg32
// stand-in.
#include "GdiCanvas.h"

namespace {
// Compares all four edges exactly, so two empty rectangles with different coordinates do not count
// as equal.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

TEST(GdiRegions, CombinationsGiveTheirResultCodesAndBoxes)
{
    // The touching pairs matter most: {0,0,20,20} with {20,0,40,20} under RGN_OR must merge into
    // one rectangle and report SIMPLEREGION, and RGN_DIFF with an overlap of full height must
    // leave a single rectangle too.
    struct Case {
        RECT a, b;
        // SIMPLEREGION means one rectangle, COMPLEXREGION more than one and NULLREGION none.
        int mode, result;
        RECT box;
        // A negative x in the first point marks an empty result, which has no inside to probe.
        POINT in, out;
    } cases[] = {
        {{0, 0, 20, 20},
         {10, 10, 30, 30},
         RGN_AND,
         SIMPLEREGION,
         {10, 10, 20, 20},
         {15, 15},
         {5, 5}},
        {{0, 0, 20, 20},
         {10, 10, 30, 30},
         RGN_OR,
         COMPLEXREGION,
         {0, 0, 30, 30},
         {25, 25},
         {25, 5}},
        {{0, 0, 20, 20},
         {10, 10, 30, 30},
         RGN_XOR,
         COMPLEXREGION,
         {0, 0, 30, 30},
         {5, 5},
         {15, 15}},
        {{0, 0, 20, 20},
         {10, 10, 30, 30},
         RGN_DIFF,
         COMPLEXREGION,
         {0, 0, 20, 20},
         {5, 15},
         {15, 15}},
        {{0, 0, 20, 20}, {10, 0, 30, 20}, RGN_DIFF, SIMPLEREGION, {0, 0, 10, 20}, {9, 19}, {10, 0}},
        {{0, 0, 20, 20}, {20, 0, 40, 20}, RGN_OR, SIMPLEREGION, {0, 0, 40, 20}, {39, 0}, {40, 0}},
        {{0, 0, 20, 20}, {30, 30, 40, 40}, RGN_AND, NULLREGION, {0, 0, 0, 0}, {-1, -1}, {5, 5}},
        {{0, 0, 20, 20}, {0, 0, 20, 20}, RGN_XOR, NULLREGION, {0, 0, 0, 0}, {-1, -1}, {5, 5}},
        {{0, 0, 20, 20},
         {30, 30, 40, 40},
         RGN_COPY,
         SIMPLEREGION,
         {0, 0, 20, 20},
         {0, 0},
         {20, 20}},
    };
    for (const Case& c : cases) {
        CRgn a, b, d;
        a.CreateRectRgnIndirect(&c.a);
        b.CreateRectRgnIndirect(&c.b);
        // CombineRgn writes into a region that must already exist, so an empty one is made first;
        // its old contents are replaced.
        d.CreateRectRgn(0, 0, 0, 0);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        EXPECT_EQ(d.CombineRgn(&a, &b, c.mode), c.result);
        RECT box;
        // The box query must report the same kind of region as the combination did.
        EXPECT_EQ(d.GetRgnBox(&box), c.result);
        EXPECT_TRUE(SameRect(box, c.box))
            << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        if (c.in.x >= 0) {
            EXPECT_TRUE(d.PtInRegion(c.in));
        }
        EXPECT_FALSE(d.PtInRegion(c.out));
    }
    CRgn a, d;
    a.CreateRectRgn(0, 0, 5, 5);
    d.CreateRectRgn(0, 0, 0, 0);
    // RGN_AND needs two sources, so a null second one is an error, as is a mode outside the known
    // set.
    EXPECT_EQ(d.CombineRgn(&a, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(d.CombineRgn(&a, &a, 99), ERROR);
}

TEST(GdiRegions, ShapesOffsetsAndRectanglesInRegions)
{
    CRgn e;
    e.CreateEllipticRgn(0, 0, 40, 20);
    RECT box;
    // An ellipse is made of rows of differing width, so it is complex although its box is a plain
    // rectangle.
    EXPECT_EQ(e.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_TRUE(SameRect(box, RECT{0, 0, 40, 20}));
    EXPECT_TRUE(e.PtInRegion(20, 10));
    EXPECT_FALSE(e.PtInRegion(0, 0)); // the corner is outside the ellipse
    EXPECT_FALSE(e.PtInRegion(40, 10));
    // {0,0,3,3} lies in the ellipse's box but outside its curve, so a test against the box alone
    // would fail. {39,9,50,11} meets only the last column, {40,0,50,20} starts just past it, and
    // {22,12,18,8} has its edges swapped yet must still match.
    struct Case {
        RECT r;
        bool meets;
    } cases[] = {{{0, 0, 3, 3}, false},    {{18, 8, 22, 12}, true},      {{39, 9, 50, 11}, true},
                 {{40, 0, 50, 20}, false}, {{-10, -10, 100, 100}, true}, {{22, 12, 18, 8}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(e.RectInRegion(&c.r) != 0, c.meets) << c.r.left << "," << c.r.top;
    EXPECT_EQ(e.OffsetRgn(100, 50), COMPLEXREGION);
    e.GetRgnBox(&box);
    EXPECT_TRUE(SameRect(box, RECT{100, 50, 140, 70}));
    // The offset is relative: the old centre (20, 10) is now at (120, 60).
    EXPECT_TRUE(e.PtInRegion(120, 60));

    CRgn rr;
    rr.CreateRoundRectRgn(0, 0, 30, 30, 10, 10);
    // The 10 by 10 corner ellipses cut away (0, 0) but leave the straight middle of the top edge.
    EXPECT_TRUE(rr.PtInRegion(15, 0));
    EXPECT_FALSE(rr.PtInRegion(0, 0));
    EXPECT_TRUE(rr.PtInRegion(15, 15));

    // Filling, framing and inverting a region on a device.
    GdiCanvas cv;
    CRgn r;
    r.CreateRectRgn(10, 10, 30, 30);
    CBrush red(RGB(255, 0, 0));
    CDC* dc = CDC::FromHandle(cv.dc);
    EXPECT_TRUE(dc->FillRgn(&r, &red));
    EXPECT_EQ(cv.At(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(cv.At(29, 29), RGB(255, 0, 0));
    EXPECT_EQ(cv.At(30, 30), RGB(255, 255, 255));
    EXPECT_TRUE(dc->InvertRgn(&r));
    // Inverting flips each channel, so red (255, 0, 0) becomes (0, 255, 255).
    EXPECT_EQ(cv.At(15, 15), RGB(0, 255, 255));
    CBrush black(RGB(0, 0, 0));
    EXPECT_TRUE(dc->FrameRgn(&r, &black, 2, 2));
    // The frame lies inside the region: with width 2 it takes columns 10 and 11, and column 12
    // keeps the inverted colour.
    EXPECT_EQ(cv.At(11, 20), RGB(0, 0, 0));
    EXPECT_EQ(cv.At(12, 20), RGB(0, 255, 255));
}

TEST(GdiClipping, DrawingStaysInsideTheClip)
{
    struct Case {
        const char* what;
        POINT in, out;
        // Cutting a hole out of the canvas leaves several rectangles around it, so excluding gives
        // COMPLEXREGION where intersecting gives SIMPLEREGION.
        int kind;
    } cases[] = {
        {"intersect", {15, 15}, {25, 25}, SIMPLEREGION},
        {"exclude", {25, 25}, {15, 15}, COMPLEXREGION},
        {"ellipse", {32, 32}, {1, 1}, COMPLEXREGION},
    };
    for (const Case& c : cases) {
        GdiCanvas cv;
        std::string w = c.what;
        // Starting from ERROR makes a case whose name matches no branch fail the check on kind.
        int kind = ERROR;
        if (w == "intersect") kind = ::IntersectClipRect(cv.dc, 10, 10, 20, 20);
        if (w == "exclude") kind = ::ExcludeClipRect(cv.dc, 10, 10, 20, 20);
        if (w == "ellipse") {
            HRGN e = ::CreateEllipticRgn(0, 0, 64, 64);
            kind = ::SelectClipRgn(cv.dc, e);
            ::DeleteObject(e); // the context keeps its own copy
        }
        EXPECT_EQ(kind, c.kind) << c.what;
        // Clear serves as the drawing under test here: it has to respect the context's clip.
        cv.Clear(RGB(0, 0, 255));
        EXPECT_EQ(cv.At(c.in.x, c.in.y), RGB(0, 0, 255)) << c.what;
        EXPECT_EQ(cv.At(c.out.x, c.out.y), CLR_INVALID) << c.what; // outside the clip
        ::SelectClipRgn(cv.dc, nullptr);
        // Pixels outside the clip cannot be read, so the clip is removed first; only then can the
        // point be shown to have stayed white.
        EXPECT_EQ(cv.At(c.out.x, c.out.y), RGB(255, 255, 255)) << c.what;
    }
    GdiCanvas cv;
    RECT box;
    // With no clip set, the clip box is the whole 64 by 64 surface.
    EXPECT_EQ(::GetClipBox(cv.dc, &box), SIMPLEREGION);
    EXPECT_TRUE(SameRect(box, RECT{0, 0, 64, 64}));
    ::IntersectClipRect(cv.dc, 5, 6, 30, 40);
    ::IntersectClipRect(cv.dc, 10, 0, 100, 20);
    // Each call narrows the clip further: the larger left and top and the smaller right and bottom
    // win, giving 10, 6, 30, 20.
    EXPECT_EQ(::GetClipBox(cv.dc, &box), SIMPLEREGION);
    EXPECT_TRUE(SameRect(box, RECT{10, 6, 30, 20}));
    // Saved and restored with the context's state.
    int saved = ::SaveDC(cv.dc);
    ::IntersectClipRect(cv.dc, 0, 0, 1, 1);
    ::RestoreDC(cv.dc, saved);
    ::GetClipBox(cv.dc, &box);
    // The 1 by 1 rectangle does not meet the clip at all, so it had become empty and only the
    // saved state can bring this box back.
    EXPECT_TRUE(SameRect(box, RECT{10, 6, 30, 20}));
}

TEST(GdiBitmaps, BlitsCombineSourceAndDestinationBitwise)
{
    const COLORREF S = RGB(0xF0, 0x3C, 0x99), D = RGB(0x5A, 0xFF, 0x0F), P = RGB(0x11, 0x22, 0x44);
    struct Case {
        DWORD rop;
        // Results with a complement are masked to 24 bits, because ~ also sets the unused top
        // byte.
        COLORREF want;
    } cases[] = {
        {SRCCOPY, S},
        {SRCAND, S & D},
        {SRCPAINT, S | D},
        {SRCINVERT, S ^ D},
        {NOTSRCCOPY, ~S & 0xFFFFFF},
        {DSTINVERT, ~D & 0xFFFFFF},
        {PATCOPY, P},
        {PATINVERT, P ^ D},
        {BLACKNESS, 0},
        {WHITENESS, 0xFFFFFF},
        {SRCERASE, S & ~D & 0xFFFFFF},
        {MERGECOPY, S & P},
    };
    for (const Case& c : cases) {
        GdiCanvas src(16, 16), dst(16, 16);
        src.Clear(S);
        dst.Clear(D);
        // PATCOPY, PATINVERT and MERGECOPY take their pattern from the brush selected into the
        // destination, not the source.
        HBRUSH pb = ::CreateSolidBrush(P);
        ::SelectObject(dst.dc, pb);
        EXPECT_TRUE(::BitBlt(dst.dc, 2, 2, 8, 8, src.dc, 0, 0, c.rop));
        // The blit covers 2 to 9 in both directions, so (5, 5) is inside and (10, 10) is the first
        // diagonal pixel beyond it.
        EXPECT_EQ(dst.At(5, 5), c.want) << std::hex << c.rop;
        EXPECT_EQ(dst.At(10, 10), D) << std::hex << c.rop;
        ::SelectObject(dst.dc, ::GetStockObject(WHITE_BRUSH));
        ::DeleteObject(pb);
    }
    // Stretching doubles each source pixel.
    GdiCanvas src(4, 4), dst(16, 16);
    ::SetPixel(src.dc, 1, 1, RGB(255, 0, 0));
    ::StretchBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, SRCCOPY);
    // Source pixel (1, 1) lands on 2 to 3 in both directions; (1, 1) and (4, 4) come from its
    // white neighbours.
    EXPECT_EQ(dst.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(4, 4), RGB(255, 255, 255));
    EXPECT_EQ(dst.At(1, 1), RGB(255, 255, 255));
}

TEST(GdiBitmaps, DibSectionsHaveWindowsRowsAndBitmapsDescribeThemselves)
{
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes and are stored
    // in 12, and 5 take 15 and are stored in 16. The negative height asks for rows stored from the
    // top down.
    struct Case {
        int w, h, bpp, stride;
    } cases[] = {{3, 2, 24, 12}, {5, 3, 24, 16}, {4, 2, 32, 16}, {7, -3, 32, 28}};
    for (const Case& c : cases) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = c.w;
        bi.bmiHeader.biHeight = c.h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = (WORD)c.bpp;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP hb = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(hb, nullptr);
        ASSERT_NE(bits, nullptr);
        BITMAP bm{};
        ASSERT_EQ(::GetObject(hb, sizeof bm, &bm), (int)sizeof bm);
        EXPECT_EQ(bm.bmWidthBytes, c.stride);
        EXPECT_EQ(bm.bmBitsPixel, c.bpp);
        // The bitmap must describe the very memory handed out at creation, since the check below
        // reads pixels straight from it.
        EXPECT_EQ(bm.bmBits, bits);
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, hb);
        ::SetPixel(dc, 0, 0, RGB(1, 2, 3)); // top-left pixel
        int h = std::abs(c.h);
        // With a positive height the rows are stored bottom up, so the top row comes last: for 3
        // by 2 it starts at byte (2 - 1) * 12 = 12. With a negative height it starts at 0.
        const uint8_t* row =
            static_cast<const uint8_t*>(bits) + (c.h > 0 ? (size_t)(h - 1) * c.stride : 0);
        EXPECT_EQ(row[0], 3); // blue, green, red
        EXPECT_EQ(row[1], 2);
        EXPECT_EQ(row[2], 1);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(hb);
    }
    // A bitmap selected into a context cannot go into a second one.
    HDC a = ::CreateCompatibleDC(nullptr), b = ::CreateCompatibleDC(nullptr);
    HDC screen = ::GetDC(nullptr);
    HBITMAP hb = ::CreateCompatibleBitmap(screen, 10, 10);
    ::ReleaseDC(nullptr, screen);
    EXPECT_NE(::SelectObject(a, hb), nullptr);
    EXPECT_EQ(::SelectObject(b, hb), nullptr);
    // Deletion is refused while the bitmap is still selected into a.
    EXPECT_FALSE(::DeleteObject(hb));
    ::DeleteDC(a);
    // Deleting the context released the bitmap, so the same call now succeeds.
    EXPECT_TRUE(::DeleteObject(hb));
    ::DeleteDC(b);
    CBitmap bmp;
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    ASSERT_TRUE(bmp.CreateBitmap(20, 10, 1, 32, nullptr));
    BITMAP bm{};
    bmp.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 20);
    EXPECT_EQ(bm.bmHeight, 10);
}

TEST(GdiMsimg32, GradientFillCornersAndAlphaBlendComeFromTheModule)
{
    PlatformRegisterMsimg32(); // another test may have replaced or removed the module
    HMODULE m = ::LoadLibrary("msimg32.dll");
    ASSERT_NE(m, nullptr);
    // The cast passes through void (*)(), which GCC accepts as matching any function type, so its
    // function cast warning stays quiet.
    auto grad = reinterpret_cast<PFN_GRADIENTFILL>(
        reinterpret_cast<void (*)()>(::GetProcAddress(m, "GradientFill")));
    auto blend = reinterpret_cast<PFN_ALPHABLEND>(
        reinterpret_cast<void (*)()>(::GetProcAddress(m, "AlphaBlend")));
    ASSERT_NE(grad, nullptr);
    ASSERT_NE(blend, nullptr);
    {
        GdiCanvas cv;
        // Vertex colours have 16 bits per channel, with the visible 8 bits on top: 0xFF00 reads
        // back as 255.
        TRIVERTEX v[3] = {
            {4, 4, 0xFF00, 0, 0, 0}, {60, 4, 0, 0xFF00, 0, 0}, {4, 60, 0, 0, 0xFF00, 0}};
        GRADIENT_TRIANGLE t{0, 1, 2};
        EXPECT_TRUE(grad(cv.dc, v, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
        EXPECT_EQ(cv.At(4, 4), RGB(255, 0, 0));
        EXPECT_EQ(cv.At(60, 4), RGB(0, 255, 0));
        EXPECT_EQ(cv.At(4, 60), RGB(0, 0, 255));
        EXPECT_EQ(cv.At(50, 50), RGB(255, 255, 255)); // outside the triangle
        // The slanted edge runs along x + y = 64, so (20, 20) is inside and must mix all three
        // corners, while (50, 50) is beyond it.
        COLORREF mid = cv.At(20, 20);
        EXPECT_GT(GetRValue(mid), 0);
        EXPECT_GT(GetGValue(mid), 0);
        EXPECT_GT(GetBValue(mid), 0);
    }
    struct Case {
        ULONG mode;
        POINT first, last;
    } cases[] = {{GRADIENT_FILL_RECT_H, {10, 20}, {49, 20}},
                 {GRADIENT_FILL_RECT_V, {30, 10}, {30, 39}}};
    for (const Case& c : cases) {
        GdiCanvas cv;
        // The second vertex is exclusive as a position, but its colour must be reached in full on
        // the last pixel drawn, column 49 or row 39. 0x8000 reads back as 128 and 0x4000 as 64.
        TRIVERTEX v[2] = {{10, 10, 0xFF00, 0x8000, 0, 0}, {50, 40, 0, 0x4000, 0xFF00, 0}};
        GRADIENT_RECT r{0, 1};
        EXPECT_TRUE(grad(cv.dc, v, 2, &r, 1, c.mode));
        EXPECT_EQ(cv.At(c.first.x, c.first.y), RGB(255, 128, 0));
        EXPECT_EQ(cv.At(c.last.x, c.last.y), RGB(0, 64, 255));
        EXPECT_EQ(cv.At(50, 40), RGB(255, 255, 255));
    }
    {
        GdiCanvas src(8, 8), dst(8, 8);
        src.Clear(RGB(200, 100, 0));
        dst.Clear(RGB(0, 100, 200));
        // The third field is the constant alpha for the whole source; the last one, 0, turns
        // per-pixel alpha off.
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
        EXPECT_TRUE(blend(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 4, 4, bf));
        // Weights source and destination by 128 and 127 and adds 127 before dividing, which rounds
        // to nearest: 200 over 0 gives 25727 / 255 = 100.
        auto mix = [](int s, int d) { return (s * 128 + d * 127 + 127) / 255; };
        EXPECT_EQ(dst.At(1, 1), RGB(mix(200, 0), mix(100, 100), mix(0, 200)));
        EXPECT_EQ(dst.At(5, 5), RGB(0, 100, 200));
        bf.SourceConstantAlpha = 255;
        blend(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, 2, 2, bf);
        // At full alpha the destination has no weight left, so the source colour must arrive
        // unchanged.
        EXPECT_EQ(dst.At(0, 0), RGB(200, 100, 0));
        // A source rectangle beyond the source fails.
        EXPECT_FALSE(blend(dst.dc, 0, 0, 4, 4, src.dc, 6, 6, 4, 4, bf));
    }
    ::FreeLibrary(m);
    // Without the module, callers see the function missing.
    ASSERT_TRUE(PlatformUnregisterModule(::GetModuleHandle("msimg32.dll")));
    EXPECT_EQ(::LoadLibrary("msimg32.dll"), nullptr);
    // Registration outlives this test, so the module is put back for whatever runs next.
    PlatformRegisterMsimg32();
    HMODULE again = ::LoadLibrary("msimg32.dll");
    EXPECT_NE(again, nullptr);
    EXPECT_NE(::GetProcAddress(again, "GradientFill"), nullptr);
    ::FreeLibrary(again);
}
