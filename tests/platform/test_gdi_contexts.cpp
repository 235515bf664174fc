// Device contexts: text, the drawing log and its replay, PNG snapshots, mapping modes, window,
// printer and metafile contexts.
#include <cstring>

#include "GdiCanvas.h"
#include "tests/common/TempDir.h"

namespace {
// Uses the GB2312 charset for every face, Latin ones too. The escapement is in tenths of a degree,
// and the caller deletes the font.
HFONT MakeFont(int height, const char* face, int escapement = 0)
{
    return MakeTestFont(face, height, FW_NORMAL, GB2312_CHARSET, escapement);
}
} // namespace

TEST(GdiText, ExtentsGrowWithTheStringAndTheFontHeight)
{
    GdiCanvas cv;
    for (const char* face : {"Arial", "Times New Roman", "宋体", "黑体"}) {
        SCOPED_TRACE(face);
        // Reset for each face, because sizes are compared only within a face as the height grows.
        int lastWidth = 0, lastHeight = 0;
        for (int h : {12, 20, 32}) {
            // A negative height sets the character height without internal leading, so the cell
            // measured below must be at least h high.
            HFONT f = MakeFont(-h, face);
            HGDIOBJ old = ::SelectObject(cv.dc, f);
            SIZE s1, s2, s3;
            // Each string starts with the one before it, so the widths must strictly increase.
            ASSERT_TRUE(::GetTextExtentPoint32(cv.dc, "A", 1, &s1));
            ::GetTextExtentPoint32(cv.dc, "AB", 2, &s2);
            ::GetTextExtentPoint32(cv.dc, "ABWWW", 5, &s3);
            EXPECT_GT(s1.cx, 0);
            EXPECT_GT(s2.cx, s1.cx);
            EXPECT_GT(s3.cx, s2.cx);
            EXPECT_GE(s1.cy, h);
            EXPECT_GT(s3.cx, lastWidth);
            EXPECT_GT(s1.cy, lastHeight);
            lastWidth = s3.cx;
            lastHeight = s1.cy;
            TEXTMETRIC tm;
            ASSERT_TRUE(::GetTextMetrics(cv.dc, &tm));
            // The height of a text extent is that of the font's cell, whatever characters the
            // string holds.
            EXPECT_EQ(tm.tmHeight, s1.cy);
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
            ::SelectObject(cv.dc, old);
            ::DeleteObject(f);
        }
    }
    // A positive height is the cell height.
    HFONT f = MakeFont(24, "Arial");
    ::SelectObject(cv.dc, f);
    TEXTMETRIC tm;
    ::GetTextMetrics(cv.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 24);
    ::SelectObject(cv.dc, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(f);
    // Chinese faces resolve to a CJK font, Latin faces to their metric twins.
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "楷体_GB2312");
    lf.lfCharSet = GB2312_CHARSET;
    // The names alone decide little here, so the test looks at the font file that was actually
    // chosen.
    EXPECT_NE(PlatformGdiFontFile(lf).find("wqy"), std::string::npos) << PlatformGdiFontFile(lf);
    std::strcpy(lf.lfFaceName, "Times New Roman");
    lf.lfCharSet = ANSI_CHARSET;
    EXPECT_NE(PlatformGdiFontFile(lf).find("LiberationSerif"), std::string::npos)
        << PlatformGdiFontFile(lf);
}

TEST(GdiText, ChineseTextThroughACjkFaceLeavesPixels)
{
    for (const char* face : {"宋体", "黑体", "楷体", "仿宋"}) {
        GdiCanvas cv(120, 40);
        HFONT f = MakeFont(-24, face);
        ::SelectObject(cv.dc, f);
        ::SetBkMode(cv.dc, TRANSPARENT);
        const char* text = "中文字";
        // Also proves how the literal was encoded: in UTF-8 the same three characters would take
        // nine bytes, and the length 6 passed below would cut the text.
        ASSERT_EQ(std::strlen(text), 6u); // GBK: two bytes a character
        EXPECT_TRUE(::TextOut(cv.dc, 4, 4, text, 6));
        // A face without the glyphs could still report success from TextOut, so a minimum of drawn
        // pixels is required.
        EXPECT_GT(cv.InkCount(), 30) << face;
        RECT b = cv.InkBox();
        SIZE s;
        ::GetTextExtentPoint32(cv.dc, text, 6, &s);
        // The ink must stay inside the text cell, which starts at (4, 4) and has the measured
        // extent.
        EXPECT_GE(b.left, 4);
        EXPECT_LE(b.right, 4 + s.cx);
        EXPECT_GE(b.top, 4);
        EXPECT_LE(b.bottom, 4 + s.cy);
        ::SelectObject(cv.dc, ::GetStockObject(SYSTEM_FONT));
        ::DeleteObject(f);
    }
}

TEST(GdiText, AHugeOpaqueTextFillsOnlyTheClipWithItsBackground)
{
    // A text a billion pixels high: its background cell covers the whole canvas, and only the
    // canvas's rows are walked.
    GdiCanvas cv(60, 40);
    // The baseline is put 500 million below the canvas's top, and the cell reaches further up than
    // that, so it spans every canvas row. Starting at x = -10 lets it cover the left edge too.
    HFONT f = MakeFont(1000000000, "Arial");
    ::SelectObject(cv.dc, f);
    ::SetBkColor(cv.dc, RGB(255, 0, 0));
    ::SetBkMode(cv.dc, OPAQUE);
    ::SetTextAlign(cv.dc, TA_LEFT | TA_BASELINE);
    ::TextOut(cv.dc, -10, 500000000, "H", 1);
    EXPECT_EQ(cv.InkCount(), 60 * 40);
    ::SelectObject(cv.dc, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(f);
}

TEST(GdiText, AlignmentOpaqueBackgroundAndEscapement)
{
    struct Case {
        UINT align;
        // Counted in half widths, so -2 moves the cell left by its full width and -1 by half.
        int wantLeft; // relative to the reference x, in text widths: 0, -1/2, -1
        int wantTop;  // 0 at the top, 1 above the reference
    } cases[] = {
        {TA_LEFT | TA_TOP, 0, 0}, {TA_RIGHT | TA_TOP, -2, 0}, {TA_CENTER | TA_BOTTOM, -1, 1}};
    for (const Case& c : cases) {
        GdiCanvas cv(200, 100);
        HFONT f = MakeFont(-20, "Arial");
        ::SelectObject(cv.dc, f);
        ::SetBkColor(cv.dc, RGB(255, 0, 0));
        ::SetBkMode(cv.dc, OPAQUE);
        ::SetTextAlign(cv.dc, c.align);
        SIZE s;
        ::GetTextExtentPoint32(cv.dc, "Hello", 5, &s);
        ::TextOut(cv.dc, 100, 50, "Hello", 5);
        // The box spans the red cell and not just the glyphs, so its edges show the alignment
        // exactly.
        RECT b = cv.InkBox(); // the opaque cell
        // Integer division cuts toward zero, for example with a width of 45, centring gives 100 -
        // 22 = 78 and right alignment 100 - 45 = 55.
        EXPECT_EQ(b.left, 100 + c.wantLeft * s.cx / 2) << c.align;
        // The right and bottom of InkBox are the last inked pixels, hence the + 1.
        EXPECT_EQ(b.right - b.left + 1, s.cx) << c.align;
        // With TA_BOTTOM the cell ends at the reference, filling rows 50 - cy to 49.
        EXPECT_EQ(b.top, c.wantTop ? 50 - s.cy : 50) << c.align;
        EXPECT_EQ(b.bottom - b.top + 1, s.cy) << c.align;
        ::SelectObject(cv.dc, ::GetStockObject(SYSTEM_FONT));
        ::DeleteObject(f);
    }
    // Transparent background leaves the cell alone; text turned 90 degrees runs upwards.
    GdiCanvas cv(100, 200);
    // 900 tenths of a degree is a quarter turn counterclockwise.
    HFONT f = MakeFont(-20, "Arial", 900);
    ::SelectObject(cv.dc, f);
    ::SetBkMode(cv.dc, TRANSPARENT);
    ::TextOut(cv.dc, 40, 150, "Hello", 5);
    RECT b = cv.InkBox();
    EXPECT_GT(b.bottom - b.top, b.right - b.left);
    // The text starts at the reference y and climbs. Its cell, which hangs below the reference
    // point when level, lies to the right of x = 40 after the turn.
    EXPECT_LE(b.bottom, 150);
    EXPECT_GE(b.left, 40);
    ::SelectObject(cv.dc, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(f);
    // DrawText measures and centres.
    GdiCanvas dt(200, 60);
    HFONT g = MakeFont(-16, "Arial");
    ::SelectObject(dt.dc, g);
    RECT calc{0, 0, 0, 0};
    // DT_CALCRECT only measures: it enlarges calc and returns the text height. The length -1 means
    // the string ends at its null.
    int h = ::DrawText(dt.dc, "one\ntwo", -1, &calc, DT_CALCRECT);
    TEXTMETRIC tm;
    ::GetTextMetrics(dt.dc, &tm);
    EXPECT_EQ(h, 2 * tm.tmHeight);
    EXPECT_EQ(calc.bottom, 2 * tm.tmHeight);
    SIZE two;
    ::GetTextExtentPoint32(dt.dc, "two", 3, &two);
    EXPECT_GE(calc.right, two.cx);
    EXPECT_EQ(dt.InkCount(), 0);
    RECT box{0, 0, 200, 60};
    ::SetBkMode(dt.dc, TRANSPARENT);
    ::DrawText(dt.dc, "mid", 3, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT ink = dt.InkBox();
    // Ink is not centred exactly within its cell because of side bearings and the room for
    // ascenders and descenders, so a tolerance is needed, wider for the rows.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 4);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 6);
    ::SelectObject(dt.dc, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(g);
}

TEST(GdiLog, ASmallDrawingIsRecordedAndReplays)
{
    GdiCanvas cv;
    // This wrapper does not own the context; cv does.
    CDC* dc = CDC::FromHandle(cv.dc);
    CPen pen(PS_DOT, 1, RGB(255, 0, 0));
    CBrush brush(HS_CROSS, RGB(0, 0, 255));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    EXPECT_EQ(oldPen->m_hObject, ::GetStockObject(BLACK_PEN));
    EXPECT_EQ(oldBrush->m_hObject, ::GetStockObject(WHITE_BRUSH));
    // Shifts everything drawn from here on, so logical (0, 0) is device (5, 6). The expected
    // records below all include this shift.
    dc->SetViewportOrg(5, 6);
    dc->MoveTo(0, 0);
    dc->LineTo(20, 0);
    dc->SetROP2(R2_XORPEN);
    dc->IntersectClipRect(0, 0, 40, 40);
    dc->Rectangle(2, 3, 30, 25);
    dc->SetROP2(R2_COPYPEN);
    dc->SetPixel(1, 1, RGB(0, 255, 0));
    // The pen and brush are destroyed before cv, so they must leave the context first.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);

    const std::vector<GdiRecord>* log = PlatformGdiLog(cv.dc);
    ASSERT_NE(log, nullptr);
    // Only drawing calls make records. MoveTo, object selection, raster modes and clipping add
    // none; their effect is stored in the records of the drawings that follow.
    ASSERT_EQ(log->size(), 3u);
    const GdiRecord& line = (*log)[0];
    EXPECT_EQ(line.op, GdiOp::Line);
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[0].x, 5); // device units
    EXPECT_EQ(line.points[0].y, 6);
    EXPECT_EQ(line.points[1].x, 25);
    EXPECT_EQ(line.pen.lopnStyle, (UINT)PS_DOT);
    EXPECT_EQ(line.pen.lopnColor, RGB(255, 0, 0));
    // The line keeps the state in force when it was drawn, before the XOR mode and the clip were
    // set.
    EXPECT_EQ(line.rop2, R2_COPYPEN);
    EXPECT_FALSE(line.hasClip);
    const GdiRecord& rect = (*log)[1];
    EXPECT_EQ(rect.op, GdiOp::Rectangle);
    // Each edge is shifted by the viewport origin: 2 + 5, 3 + 6, 30 + 5, 25 + 6.
    EXPECT_EQ(rect.args, (std::vector<int>{7, 9, 35, 31}));
    EXPECT_EQ(rect.rop2, R2_XORPEN);
    EXPECT_EQ(rect.brush.lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ(rect.brush.lbHatch, (ULONG_PTR)HS_CROSS);
    ASSERT_TRUE(rect.hasClip);
    // The logical clip from 0 to 40 becomes 5 to 45 on the device.
    EXPECT_EQ(rect.clipBox.left, 5);
    EXPECT_EQ(rect.clipBox.right, 45);
    const GdiRecord& px = (*log)[2];
    EXPECT_EQ(px.op, GdiOp::SetPixel);
    EXPECT_EQ(px.args, (std::vector<int>{6, 7}));
    EXPECT_EQ(px.color, RGB(0, 255, 0));
    EXPECT_NE(PlatformGdiDescribe(rect).find("Rectangle 7,9,35,31"), std::string::npos)
        << PlatformGdiDescribe(rect);

    GdiCanvas copy;
    // The new canvas has no viewport shift, so the picture lands in the same place only because
    // records hold device units. The return value is the number of records replayed.
    EXPECT_EQ(PlatformGdiReplay(copy.dc, *log), 3);
    EXPECT_EQ(copy.Image().pixels, cv.Image().pixels);
    // Replayed drawings are logged in their turn, in the log of the target context.
    EXPECT_EQ(PlatformGdiLog(copy.dc)->size(), 3u);
}

TEST(GdiSnapshot, APngIsWrittenAndReadBack)
{
    TempDir tmp;
    GdiCanvas cv(48, 32);
    CDC* dc = CDC::FromHandle(cv.dc);
    dc->FillSolidRect(0, 0, 48, 32, RGB(240, 240, 200));
    dc->Draw3dRect(2, 2, 44, 28, RGB(255, 255, 255), RGB(128, 128, 128));
    CBrush red(RGB(220, 30, 30));
    CBrush* old = dc->SelectObject(&red);
    dc->Ellipse(8, 6, 40, 27);
    dc->SelectObject(old);
    std::string path = tmp.File("snap.png");
    ASSERT_TRUE(PlatformGdiSnapshot(cv.dc, path.c_str()));
    GdiImage back;
    ASSERT_TRUE(PlatformGdiReadPng(path.c_str(), &back));
    GdiImage now = cv.Image();
    EXPECT_EQ(back.width, 48);
    EXPECT_EQ(back.height, 32);
    EXPECT_EQ(back.pixels, now.pixels);
    // The middle of the ellipse, so it shows the brush colour and not the outline.
    EXPECT_EQ(back.At(24, 16), RGB(220, 30, 30));
    EXPECT_EQ(back.At(2, 2), RGB(255, 255, 255));
    // The bottom right corner is the last pixel inside the box: 2 + 44 - 1 = 45 and 2 + 28 - 1 =
    // 29.
    EXPECT_EQ(back.At(45, 29), RGB(128, 128, 128));
    EXPECT_FALSE(PlatformGdiReadPng(tmp.File("missing.png").c_str(), &back));
}

TEST(GdiContexts, MappingModesConvertBothWays)
{
    // The mapping mode has to be set first, because MM_TEXT, the initial mode, ignores changes to
    // the extents.
    GdiCanvas cv(200, 200);
    ::SetMapMode(cv.dc, MM_ANISOTROPIC);
    ::SetWindowOrgEx(cv.dc, 100, 100, nullptr);
    ::SetWindowExtEx(cv.dc, 1000, 1000, nullptr);
    ::SetViewportOrgEx(cv.dc, 10, 190, nullptr);
    ::SetViewportExtEx(cv.dc, 100, -100, nullptr);
    // The second point maps to x = (1100 - 100) * 100 / 1000 + 10 = 110 and y = (600 - 100) * -100
    // / 1000 + 190 = 140; the negative viewport extent makes y grow upwards.
    POINT p[2] = {{100, 100}, {1100, 600}};
    ::LPtoDP(cv.dc, p, 2);
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(p[0].y, 190);
    EXPECT_EQ(p[1].x, 110);
    EXPECT_EQ(p[1].y, 140);
    ::DPtoLP(cv.dc, p, 2);
    EXPECT_EQ(p[1].x, 1100);
    EXPECT_EQ(p[1].y, 600);
    ::MoveToEx(cv.dc, 100, 100, nullptr);
    ::LineTo(cv.dc, 600, 100);
    // Logical (100, 100) is device (10, 190), the start of the line.
    EXPECT_EQ(cv.At(100, 100), RGB(0, 0, 0)); // GetPixel takes logical units too
    ::SetMapMode(cv.dc, MM_TEXT);
    POINT q{3, 4};
    ::SetWindowOrgEx(cv.dc, 0, 0, nullptr);
    ::SetViewportOrgEx(cv.dc, 0, 0, nullptr);
    // MM_TEXT fixes the extents but keeps the origins, so both were cleared to make At read device
    // pixels.
    EXPECT_EQ(cv.At(10, 190), RGB(0, 0, 0));
    EXPECT_EQ(cv.At(59, 190), RGB(0, 0, 0));
    // The line's end, logical x = 600, maps to 500 / 10 + 10 = 60, and LineTo leaves out its end
    // point, so 59 is the last black pixel.
    EXPECT_EQ(cv.At(60, 190), RGB(255, 255, 255));
    ::LPtoDP(cv.dc, &q, 1);
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 4);
}

TEST(GdiContexts, KindsOfContexts)
{
    // Screen: measuring, the screen's size and resolution.
    HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(::GetDeviceCaps(screen, HORZRES), ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(::GetDeviceCaps(screen, BITSPIXEL), 32);
    ::ReleaseDC(nullptr, screen);

    // Printer: printing, page size a setting, pages kept as images.
    PlatformSetPrinterPage(300, 400, 150);
    // Takes its size from the page settings made just before, so those must come first.
    CDC prn;
    ASSERT_TRUE(prn.CreateDC("WINSPOOL", "Printer", nullptr, nullptr));
    EXPECT_TRUE(prn.IsPrinting());
    EXPECT_EQ(prn.GetDeviceCaps(HORZRES), 300);
    EXPECT_EQ(prn.GetDeviceCaps(VERTRES), 400);
    EXPECT_EQ(prn.GetDeviceCaps(LOGPIXELSX), 150);
    EXPECT_GT(prn.StartDoc("doc"), 0);
    for (int page = 0; page < 2; ++page) {
        prn.StartPage();
        // The square starts at x = 10 on the first page and x = 20 on the second, which lets the
        // checks tell the pages apart.
        prn.FillSolidRect(10 * (page + 1), 10, 20, 20, RGB(0, 0, 0));
        prn.EndPage();
    }
    prn.EndDoc();
    ASSERT_EQ(PlatformPrinterPageCount(prn.m_hDC), 2);
    GdiImage pg;
    // Pages count from zero, so 1 is the second page.
    ASSERT_TRUE(PlatformPrinterPage(prn.m_hDC, 1, &pg));
    EXPECT_EQ(pg.width, 300);
    EXPECT_EQ(pg.At(25, 15), RGB(0, 0, 0));
    // Black on the first page and blank on this one, so nothing carried over between pages.
    EXPECT_EQ(pg.At(15, 15), RGB(255, 255, 255));
    // The page size outlives the context, so it is put back to 2480 x 3508 at 300 dpi for later
    // tests.
    PlatformSetPrinterPage(2480, 3508, 300);

    // Metafile: recognised by its class, records and draws no pixels.
    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create());
    // Asking through the base pointer shows that the class is found at run time and not from the
    // static type.
    CDC* asDc = &meta;
    EXPECT_TRUE(asDc->IsKindOf(RUNTIME_CLASS(CMetaFileDC)));
    EXPECT_FALSE(asDc->IsPrinting());
    meta.MoveTo(0, 0);
    meta.LineTo(10, 10);
    EXPECT_EQ(PlatformGdiLog(meta.m_hDC)->size(), 1u);
    EXPECT_EQ(meta.GetPixel(0, 0), CLR_INVALID);
    // Close ends the recording and hands the metafile to the caller, who must delete it.
    HMETAFILE mf = meta.Close();
    ASSERT_NE(mf, nullptr);
    GdiCanvas cv;
    EXPECT_TRUE(::PlayMetaFile(cv.dc, mf));
    EXPECT_EQ(cv.At(0, 0), RGB(0, 0, 0));
    EXPECT_TRUE(::DeleteMetaFile(mf));
    CDC plain;
    EXPECT_FALSE(plain.IsKindOf(RUNTIME_CLASS(CMetaFileDC)));
    EXPECT_TRUE(CClientDC::FromHandle(cv.dc)->IsKindOf(RUNTIME_CLASS(CDC)));

    // Save and restore bring back attributes and objects.
    int n = ::SaveDC(cv.dc);
    ::SetTextColor(cv.dc, RGB(1, 2, 3));
    HPEN p = ::CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    ::SelectObject(cv.dc, p);
    // Restoring takes the new pen out of the context, so it can be deleted afterwards.
    EXPECT_TRUE(::RestoreDC(cv.dc, n));
    EXPECT_EQ(::GetTextColor(cv.dc), RGB(0, 0, 0));
    EXPECT_EQ(::GetCurrentObject(cv.dc, OBJ_PEN), ::GetStockObject(BLACK_PEN));
    ::DeleteObject(p);
}

namespace {
class PaintedWnd : public CWnd {
public:
    // Not virtual: WM_PAINT reaches it through the message map entry below, and the window would
    // not paint itself without that entry.
    void OnPaint()
    {
        // Its destructor ends the paint that its constructor began, which validates the window;
        // otherwise WM_PAINT would keep coming.
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(0, 128, 0));
        // A single red pixel near the client origin, which the tests use to check where client
        // coordinates land.
        dc.SetPixel(2, 2, RGB(255, 0, 0));
        ++paints;
    }
    int paints = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PaintedWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()
} // namespace

TEST(GdiContexts, WindowsPaintIntoTheirSurfaces)
{
    PaintedWnd w;
    // The border makes the window larger than its client area, so the two coordinate systems
    // differ in the capture below.
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "painted", WS_POPUP | WS_VISIBLE | WS_BORDER,
                           CRect(10, 10, 50, 40), nullptr, 0));
    w.Invalidate();
    // Sends the pending WM_PAINT at once, so the checks need no message loop.
    w.UpdateWindow();
    EXPECT_GE(w.paints, 1);
    CRect client;
    w.GetClientRect(&client);
    {
        CClientDC dc(&w);
        EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 0, 0));
        // The right and bottom edges are exclusive, so this is the last client pixel.
        EXPECT_EQ(dc.GetPixel(client.right - 1, client.bottom - 1), RGB(0, 128, 0));
        EXPECT_EQ(dc.GetWindow(), &w);
        RECT box;
        dc.GetClipBox(&box);
        EXPECT_EQ(box.right, client.right);
    }
    GdiImage img;
    ASSERT_TRUE(PlatformGdiCaptureWindow(w.m_hWnd, &img));
    CRect wr;
    w.GetWindowRect(&wr);
    EXPECT_EQ(img.width, wr.Width());
    CPoint origin(0, 0);
    w.ClientToScreen(&origin);
    // The capture includes the border, so the client origin's distance from the window's corner is
    // added to (2, 2).
    EXPECT_EQ(img.At(origin.x - wr.left + 2, origin.y - wr.top + 2), RGB(255, 0, 0));
    w.DestroyWindow();
}

// A window far larger than any surface paints into a surface held to the surface bounds: what
// lies beyond keeps no pixels, and nothing asks for terabytes.
TEST(GdiContexts, HugeWindowGetsABoundedSurface)
{
    PaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "huge", WS_POPUP | WS_VISIBLE,
                           CRect(0, 0, 2000000, 50), nullptr, 0));
    w.Invalidate();
    w.UpdateWindow();
    EXPECT_GE(w.paints, 1);
    GdiImage img;
    ASSERT_TRUE(PlatformGdiCaptureWindow(w.m_hWnd, &img));
    // The width is cut to 65536 columns, while the 50 rows fit and are kept.
    EXPECT_EQ(img.width, 1 << 16);
    EXPECT_EQ(img.height, 50);
    EXPECT_EQ(img.At(2, 2), RGB(255, 0, 0));
    {
        CClientDC dc(&w);
        // Inside the window but beyond its surface, so there is no pixel to read.
        EXPECT_EQ(dc.GetPixel(1500000, 10), CLR_INVALID);
    }
    // Must go before the next part, since its 65536 x 50 pixels would count against the room
    // shared by all window surfaces.
    w.DestroyWindow();

    // Window surfaces together stay within 2^25 pixels: a window that comes when nearly all is
    // taken gets the rows that are left.
    PaintedWnd big, late;
    ASSERT_TRUE(big.CreateEx(0, AfxRegisterWndClass(0), "big", WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, 4096, 8000), nullptr, 0));
    // Painted before late is created, so that it takes its share of the room first.
    big.UpdateWindow();
    ASSERT_TRUE(late.CreateEx(0, AfxRegisterWndClass(0), "late", WS_POPUP | WS_VISIBLE,
                              CRect(0, 0, 2000, 2000), nullptr, 0));
    late.UpdateWindow();
    ASSERT_TRUE(PlatformGdiCaptureWindow(late.m_hWnd, &img));
    EXPECT_EQ(img.width, 2000);
    // Of 33554432 pixels big takes 32768000, which leaves 786432, or 393 full rows of 2000.
    EXPECT_EQ(img.height, ((1 << 25) - 4096 * 8000) / 2000);
    EXPECT_EQ(img.At(2, 2), RGB(255, 0, 0));
    big.DestroyWindow();
    // The surface grows only when the window paints again, so it is invalidated once big has given
    // up its pixels.
    late.Invalidate();
    late.UpdateWindow(); // the room is back once the big window is gone
    ASSERT_TRUE(PlatformGdiCaptureWindow(late.m_hWnd, &img));
    EXPECT_EQ(img.height, 2000);
    late.DestroyWindow();
}
