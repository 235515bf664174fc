// The rich edit's page layout (FormatRange): pages filled line by line and answered with the
// next page's first character, table rows kept whole, the same breaks on any output context
// measured on one target, and what a page shows: aligned and wrapped text, colours, cell
// borders and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/platform/RichStream.h"

namespace {

class RichLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        PlatformSetPrinterPage(1240, 1754, 150); // A4 at 150 dpi
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP, 0, 0, 300, 200,
                                    nullptr, nullptr));
        ASSERT_TRUE(rich.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 100), &parent, 1));
        rich.LimitText(1 << 22);
    }
    void TearDown() override
    {
        PlatformSetPrinterPage(2480, 3508, 300);
        PlatformResetWindows();
    }

    void Load(const std::string& rtf) { richtest::StreamIn(rich, rtf); }

    // The first character of each page, laid out on hdc measured on target, in a page of
    // A4 with 1-inch margins.
    std::vector<long> Pages(HDC hdc, HDC target, bool display)
    {
        std::vector<long> starts;
        const long len = rich.GetTextLength();
        FORMATRANGE fr{};
        fr.hdc = hdc;
        fr.hdcTarget = target;
        fr.rcPage = RECT{0, 0, 11906, 16838};
        fr.rc = RECT{1440, 1440, 11906 - 1440, 16838 - 1440};
        fr.chrg.cpMin = 0;
        fr.chrg.cpMax = -1;
        while (fr.chrg.cpMin < len && starts.size() < 100) {
            starts.push_back(fr.chrg.cpMin);
            const long next = rich.FormatRange(&fr, display);
            if (next <= fr.chrg.cpMin) break;
            fr.chrg.cpMin = next;
        }
        rich.FormatRange(nullptr, FALSE);
        return starts;
    }

    CWnd parent;
    CRichEditCtrl rich;
};

std::string Paragraphs(int n)
{
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
        "\\f0\\fs24 ";
    for (int i = 0; i < n; ++i) {
        rtf += "\\pard\\sa120 ";
        if (i % 7 == 3)
            rtf +=
                "\\trowd\\trgaph108\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx3000\\clbrdrt\\brdrs"
                "\\cellx6000\\intbl "
                "\\'bf\\'ed\\'b6\\'c8 b = 300 mm\\cell \\'b8\\'df\\'b6\\'c8 h = 600 mm\\cell\\row "
                "\\pard ";
        rtf += "Paragraph " + std::to_string(i) +
               ": \\'bc\\'c6\\'cb\\'e3\\'ca\\'e9 the beam carries its load to the columns, and "
               "the columns carry it to the footing; {\\b the reinforcement} is checked for "
               "bending, shear and cracking in every span.\\par ";
    }
    return rtf + "}";
}

// Pages end where the next line does not fit and the next page starts at that line; every
// page holds something, a table row never starts on one page and ends on the next, and
// drawing breaks where measuring does.
TEST_F(RichLayoutTest, PagesBreakBetweenLinesAndKeepRowsWhole)
{
    Load(Paragraphs(60));
    CDC prn;
    ASSERT_TRUE(prn.CreateDC("WINSPOOL", "Printer", nullptr, nullptr));
    const std::vector<long> pages = Pages(prn.m_hDC, prn.m_hDC, false);
    ASSERT_GE(pages.size(), 3u);
    ASSERT_LT(pages.size(), 100u);
    std::string text;
    PlatformEditState(rich.m_hWnd, &text, nullptr, nullptr, nullptr);
    const auto paras = PlatformRichEditParagraphs(rich.m_hWnd);
    for (size_t i = 1; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(pages[i], pages[i - 1]);
        // a page starts at a character boundary, never inside a row
        int k = 0;
        while (k < pages[i]) k += (unsigned char)text[(size_t)k] >= 0x81 ? 2 : 1;
        EXPECT_EQ(k, pages[i]);
        for (const auto& p : paras)
            EXPECT_FALSE(!p.cells.empty() && pages[i] > p.cpMin && pages[i] <= p.cpMax);
    }
    // some page breaks inside a paragraph (the pages are not cut at paragraph ends only)
    bool inside = false;
    for (size_t i = 1; i < pages.size(); ++i) inside |= text[(size_t)pages[i] - 1] != '\n';
    EXPECT_TRUE(inside);
    EXPECT_EQ(Pages(prn.m_hDC, prn.m_hDC, true), pages);
    // a screen-resolution context measured on the printer breaks the same way
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(400, 600, 1, 32, nullptr);
    CBitmap* old = screen.SelectObject(&bmp);
    EXPECT_EQ(Pages(screen.m_hDC, prn.m_hDC, true), pages);
    screen.SelectObject(old);
    // a range that ends early stops there; a page too small for any line still moves on
    FORMATRANGE fr{};
    fr.hdc = fr.hdcTarget = prn.m_hDC;
    fr.rc = RECT{1440, 1440, 10000, 1450};
    fr.chrg = CHARRANGE{0, 5};
    EXPECT_EQ(rich.FormatRange(&fr, FALSE), 5);
    fr.chrg = CHARRANGE{0, -1};
    const long one = rich.FormatRange(&fr, FALSE);
    EXPECT_GT(one, 0);
    EXPECT_LT(one, 80);
    fr.rc = RECT{0, 0, 0, 0};
    EXPECT_EQ(rich.FormatRange(&fr, FALSE), 0);
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

Box Find(const GdiImage& img, bool (*pred)(uint32_t), int x0 = 0, int y0 = 0, int x1 = 1 << 30,
         int y1 = 1 << 30)
{
    Box b;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
            if (pred(img.pixels[(size_t)y * img.width + x])) {
                b.left = std::min(b.left, x), b.top = std::min(b.top, y);
                b.right = std::max(b.right, x), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

bool IsInk(uint32_t p)
{
    return (p & 0xFFFFFF) != 0xFFFFFF;
}
bool IsRed(uint32_t p)
{
    return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60;
}
bool IsBlue(uint32_t p)
{
    return ((p >> 16) & 0xFF) < 40 && ((p >> 8) & 0xFF) < 40 && (p & 0xFF) > 200;
}
bool IsBlack(uint32_t p)
{
    return (p & 0xFFFFFF) == 0;
}

// What a page shows, on a memory bitmap: a centred heading, a right-aligned line, a wrapped paragraph inside its margins, a red word, a table's borders at its
// cell boundaries and a blue picture at its size.
TEST_F(RichLayoutTest, PageShowsAlignedTextTablesAndPictures)
{
    // a 2 x 2 blue DIB shown 1440 x 720 twips
    const unsigned char blue[16] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
    const std::string dib =
        richtest::PackedDib24(2, 2, std::string(reinterpret_cast<const char*>(blue), sizeof blue));
    // a green PNG of 4 x 2 pixels shown 720 x 360 twips, and a damaged one
    GdiImage green;
    green.width = 4;
    green.height = 2;
    green.pixels.assign(8, 0x00C000);
    const std::string pngPath = std::string(::testing::TempDir()) + "rich_layout_green.png";
    ASSERT_TRUE(PlatformGdiWritePng(green, pngPath.c_str()));
    std::string png;
    if (FILE* f = std::fopen(pngPath.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) png.append(buf, n);
        std::fclose(f);
    }
    std::string broken = png.substr(0, png.size() / 2);
    Load(std::string(
             "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs28"
             "\\pard\\qc Heading\\par\\pard\\qr right\\par"
             "\\pard\\qj "
             "words words words words words words words words words words words words words "
             "words words words words words words words words words words {\\cf1 red}\\par"
             "\\trowd\\trgaph100\\clbrdrt\\brdrs\\brdrw20\\clbrdrl\\brdrs\\brdrw20\\clbrdrb\\brdrs"
             "\\brdrw20\\clbrdrr\\brdrs\\brdrw20\\cellx2000\\clbrdrb\\brdrs\\brdrw20\\cellx4000"
             "\\intbl a\\cell b\\cell\\row"
             "\\pard {\\pict\\dibitmap0\\picw2\\pich2\\picwgoal1440\\pichgoal720 ") +
         richtest::Hex(dib) + "}\\par{\\pict\\pngblip\\picw4\\pich2\\picwgoal720\\pichgoal360 " +
         richtest::Hex(png) + "}{\\pict\\pngblip\\picwgoal720\\pichgoal360 " +
         richtest::Hex(broken) + "}\\par}");
    const int W = 900, H = 1200;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = W;
    info.bmiHeader.biHeight = -H;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP hbm = CreateDIBSection(dc.m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(hbm, nullptr);
    HGDIOBJ old = SelectObject(dc.m_hDC, hbm);
    PatBlt(dc.m_hDC, 0, 0, W, H, WHITENESS);
    // the page: margins of 1000 twips left and right, 500 at the top and bottom
    const int dpi = GetDeviceCaps(dc.m_hDC, LOGPIXELSX);
    ASSERT_GT(dpi, 0);
    auto px = [&](double twips) { return (int)(twips * dpi / 1440 + 0.5); };
    FORMATRANGE fr{};
    fr.hdc = fr.hdcTarget = dc.m_hDC;
    const int pageW = W * 1440 / dpi, pageH = H * 1440 / dpi;
    fr.rcPage = RECT{0, 0, pageW, pageH};
    fr.rc = RECT{1000, 500, pageW - 1000, pageH - 500};
    fr.chrg = CHARRANGE{0, -1};
    EXPECT_EQ(rich.FormatRange(&fr, TRUE), rich.GetTextLength());
    GdiImage img;
    ASSERT_TRUE(PlatformGdiCapture(dc.m_hDC, &img));
    SelectObject(dc.m_hDC, old);
    DeleteObject(hbm);
    const std::string keep = std::string(::testing::TempDir()) + "rich_layout_page.png";
    PlatformGdiWritePng(img, keep.c_str());
    SCOPED_TRACE("the page is in " + keep);

    const int left = px(1000), right = px(pageW - 1000);
    const Box all = Find(img, IsInk);
    ASSERT_FALSE(all.Empty());
    EXPECT_GE(all.left, left - 1);
    EXPECT_LE(all.right, right + 1); // nothing past the right margin: the paragraph wrapped
    // the heading's line: centred
    const Box heading = Find(img, IsInk, 0, all.top, W, all.top + px(280));
    EXPECT_NEAR((heading.left + heading.right) / 2.0, (left + right) / 2.0, 4);
    // the next line is right-aligned
    const Box second = Find(img, IsInk, 0, heading.bottom + 4, W, heading.bottom + 4 + px(280));
    EXPECT_NEAR(second.right, right, 4);
    EXPECT_GT(second.left, (left + right) / 2);
    // justified lines reach the right margin
    const Box body = Find(img, IsInk, 0, second.bottom + 4, W, second.bottom + 4 + px(300));
    EXPECT_NEAR(body.left, left, 3);
    EXPECT_NEAR(body.right, right, 6);
    // the red word
    const Box red = Find(img, IsRed);
    ASSERT_FALSE(red.Empty());
    EXPECT_GT(red.top, body.top);
    // the table: its left border at the row's origin, the second cell's bottom border reaching
    // 4000 twips
    // the picture: blue, 1440 x 720 twips
    const Box pic = Find(img, IsBlue);
    ASSERT_FALSE(pic.Empty());
    EXPECT_NEAR(pic.right - pic.left + 1, px(1440), 2);
    EXPECT_NEAR(pic.bottom - pic.top + 1, px(720), 2);
    EXPECT_NEAR(pic.left, left, 2);
    const Box black = Find(img, IsBlack, 0, red.bottom + 2, W, pic.top + 1);
    ASSERT_FALSE(black.Empty());
    EXPECT_NEAR(black.left, left, 2);
    EXPECT_NEAR(black.right, left + px(4000), 3);
    EXPECT_GE(pic.top, black.bottom); // the row's bottom border is the next line's top
    // the PNG in the next line, and the damaged one beside it as an empty frame
    const Box png1 = Find(img, [](uint32_t p) { return p == 0x00C000; });
    ASSERT_FALSE(png1.Empty());
    EXPECT_NEAR(png1.right - png1.left + 1, px(720), 2);
    EXPECT_NEAR(png1.bottom - png1.top + 1, px(360), 2);
    EXPECT_GT(png1.top, pic.bottom);
    const Box frame = Find(img, IsInk, png1.right + 1, png1.top, W, png1.bottom + 1);
    EXPECT_NEAR(frame.right - frame.left + 1, px(720), 2);
}

} // namespace
