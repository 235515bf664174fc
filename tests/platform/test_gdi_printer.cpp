// The printer: contexts sized by its settings and a DEVMODE, pages written to PNG files one at
// a time, and the application's printer blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"
#include "tests/platform/GdiCanvas.h"
#include "tests/platform/PrintCompare.h"

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetPrinter();
        PlatformResetWindows();
    }
    void TearDown() override
    {
        PlatformResetPrinter();
        PlatformResetWindows();
        PlatformSetMessageBoxHook(nullptr);
    }
};

DEVMODE Mode(DWORD fields, short orientation, short paper, short quality, short yres = 0)
{
    DEVMODE dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = fields;
    dm.dmOrientation = orientation;
    dm.dmPaperSize = paper;
    dm.dmPrintQuality = quality;
    dm.dmYResolution = yres;
    return dm;
}

// What a printer context reports for the printer's settings and the DEVMODE it was made with.
TEST_F(PrinterTest, ContextsAreSizedByPaperOrientationAndResolution)
{
    struct Case {
        const char* what;
        int offset; // printer's unprintable border at 300 dpi
        bool useMode;
        DEVMODE mode;
        int physW, physH, offX, offY, dpiX, dpiY;
    };
    const Case cases[] = {
        {"defaults: A4 at 300 dpi", 0, false, {}, 2480, 3508, 0, 0, 300, 300},
        {"offsets shrink the printable area", 50, false, {}, 2480, 3508, 50, 50, 300, 300},
        {"landscape turns the sheet", 50, true, Mode(DM_ORIENTATION, DMORIENT_LANDSCAPE, 0, 0),
         3508, 2480, 50, 50, 300, 300},
        {"A3 at 150 dpi", 0, true, Mode(DM_PAPERSIZE | DM_PRINTQUALITY, 0, DMPAPER_A3, 150), 1754,
         2480, 0, 0, 150, 150},
        {"the resolution scales the border", 60, true,
         Mode(DM_PRINTQUALITY | DM_YRESOLUTION, 0, 0, 600, 300), 4960, 3508, 120, 60, 600, 300},
        {"fields not named are not read", 0, true, Mode(0, DMORIENT_LANDSCAPE, DMPAPER_A3, 72),
         2480, 3508, 0, 0, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformPrinterSettings s;
        s.offsetX = s.offsetY = c.offset;
        PlatformSetPrinter(s);
        HDC dc = CreateDC("WINSPOOL", "PNG Printer", nullptr, c.useMode ? &c.mode : nullptr);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.physW);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.physH);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), c.offX);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), c.offY);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.physW - 2 * c.offX);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.physH - 2 * c.offY);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpiX);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpiY);
        DeleteDC(dc);
    }
}

// With an output folder every page becomes a PNG of the whole sheet as soon as it ends, the
// context keeps no pixels between pages, and device point (0, 0) sits at the physical offset.
TEST_F(PrinterTest, PagesGoToPngFilesOneAtATime)
{
    TempDir dir;
    PlatformPrinterSettings s;
    s.paperWidth = 400;
    s.paperHeight = 600;
    s.dpiX = s.dpiY = 100;
    s.offsetX = 10;
    s.offsetY = 20;
    s.outputFolder = dir.path();
    PlatformSetPrinter(s);
    CDC prn;
    ASSERT_TRUE(prn.CreateDC("WINSPOOL", "PNG Printer", nullptr, nullptr));
    ASSERT_GT(prn.StartDoc("报告"), 0);
    for (int page = 0; page < 3; ++page) {
        ASSERT_GT(prn.StartPage(), 0);
        prn.FillSolidRect(0, 0, 5 + page, 5, RGB(0, 0, 0));
        ASSERT_GT(prn.EndPage(), 0);
        GdiImage between;
        EXPECT_FALSE(PlatformGdiCapture(prn.m_hDC, &between)) << "pixels kept after a page";
    }
    ASSERT_GT(prn.EndDoc(), 0);

    const PlatformPrintJob job = PlatformLastPrintJob();
    EXPECT_TRUE(job.completed);
    EXPECT_EQ(job.pages, 3);
    ASSERT_EQ(job.files.size(), 3u);
    EXPECT_EQ(job.files[2], dir.path() + u8"报告-0003.png");
    for (int page = 0; page < 3; ++page) {
        GdiImage img;
        ASSERT_TRUE(PlatformGdiReadPng(job.files[(size_t)page].c_str(), &img));
        EXPECT_EQ(img.width, 400);
        EXPECT_EQ(img.height, 600);
        EXPECT_EQ(img.At(10, 20), RGB(0, 0, 0));
        EXPECT_EQ(img.At(9, 20), RGB(255, 255, 255));
        EXPECT_EQ(img.At(14 + page, 20), RGB(0, 0, 0));
        EXPECT_EQ(img.At(15 + page, 20), RGB(255, 255, 255));
    }
    GdiImage back;
    ASSERT_TRUE(PlatformPrinterPage(prn.m_hDC, 1, &back));
    EXPECT_EQ(back.At(15, 20), RGB(0, 0, 0));
}

// A document name cannot lead the file out of the folder or hold characters a file name
// cannot; a job abandoned by deleting the context is recorded as not completed.
TEST_F(PrinterTest, DocumentNamesMakeSafeFileNames)
{
    TempDir dir;
    PlatformSetPrinterPage(40, 60, 20);
    PlatformSetPrinterOutputFolder(dir.path().c_str());
    const struct {
        const char* doc;
        const char* file;
    } cases[] = {
        {"../../etc/passwd", ".._.._etc_passwd-0001.png"},
        {"a:b*c?", "a_b_c_-0001.png"},
        {"", "document-0001.png"},
        {"..", "document-0001.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        HDC dc = CreateDC("WINSPOOL", nullptr, nullptr, nullptr);
        DOCINFO di{};
        di.cbSize = sizeof di;
        di.lpszDocName = c.doc;
        ASSERT_GT(StartDoc(dc, &di), 0);
        StartPage(dc);
        EndPage(dc);
        DeleteDC(dc);
        const PlatformPrintJob job = PlatformLastPrintJob();
        EXPECT_FALSE(job.completed);
        ASSERT_EQ(job.files.size(), 1u);
        EXPECT_EQ(job.files[0], dir.path() + c.file);
        EXPECT_TRUE(std::filesystem::exists(job.files[0]));
    }
}

// A page that cannot be written fails the page and the job instead of passing for printed.
TEST_F(PrinterTest, AnUnwritablePageFails)
{
    PlatformSetPrinterPage(40, 60, 20);
    PlatformSetPrinterOutputFolder("/nonexistent-folder-of-v3d-tests");
    HDC dc = CreateDC("WINSPOOL", nullptr, nullptr, nullptr);
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(PlatformPrinterPageCount(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
}

// The application's printer: the defaults in global memory, a context made from them, and a
// print setup that changes paper and orientation for every later context.
TEST_F(PrinterTest, ApplicationPrinterDefaultsAndSetup)
{
    CWinApp* app = AfxGetApp();
    app->SelectPrinter(nullptr, nullptr);
    PRINTDLG pd{};
    ASSERT_TRUE(app->GetPrinterDeviceDefaults(&pd));
    ASSERT_NE(pd.hDevMode, nullptr);
    ASSERT_NE(pd.hDevNames, nullptr);
    EXPECT_EQ(pd.hDevMode, app->m_hDevMode);
    {
        auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
        ASSERT_NE(dm, nullptr);
        EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
        EXPECT_EQ(dm->dmPaperWidth, 2100);
        EXPECT_EQ(dm->dmPaperLength, 2970);
        EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
        EXPECT_EQ(dm->dmPrintQuality, 300);
        EXPECT_TRUE(dm->dmFields & DM_YRESOLUTION);
        GlobalUnlock(pd.hDevMode);
        auto* dn = static_cast<DEVNAMES*>(GlobalLock(pd.hDevNames));
        ASSERT_NE(dn, nullptr);
        EXPECT_STREQ(reinterpret_cast<char*>(dn) + dn->wDeviceOffset, "PNG Printer");
        EXPECT_EQ(dn->wDefault, DN_DEFAULTPRN);
        GlobalUnlock(pd.hDevNames);
    }
    CDC dc;
    ASSERT_TRUE(app->CreatePrinterDC(dc));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 2480);
    dc.DeleteDC();

    std::string title;
    PlatformSetModalHook([&](HWND hDlg) {
        char t[64] = "";
        GetWindowText(hDlg, t, sizeof t);
        title = t;
        EXPECT_TRUE(PlatformAnswerPageSetup(hDlg, nullptr, DMPAPER_A3, DMORIENT_LANDSCAPE));
    });
    const size_t blocks = PlatformMemoryBlockCount();
    app->OnFilePrintSetup();
    PlatformSetModalHook(nullptr);
    EXPECT_EQ(title, "打印设置");
    EXPECT_EQ(PlatformMemoryBlockCount(), blocks) << "the setup leaked or lost a block";
    ASSERT_TRUE(app->CreatePrinterDC(dc));
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 4961); // A3 across at 300 dpi
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 3508);
    dc.DeleteDC();

    // Handing the same blocks back keeps them; other blocks free the old ones.
    app->SelectPrinter(app->m_hDevNames, app->m_hDevMode);
    EXPECT_NE(GlobalSize(app->m_hDevMode), 0u);
    app->SelectPrinter(nullptr, nullptr);
    EXPECT_EQ(PlatformMemoryBlockCount(), blocks - 2);
}

} // namespace

namespace {

// A page of text, boxes and lines in the printer's pixels, and a box in tenths of a millimetre.
void DrawSamplePage(CDC* dc)
{
    HFONT font = MakeTestFont("宋体", -28);
    HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, font);
    if (dc->m_hAttribDC && dc->m_hAttribDC != dc->m_hDC) ::SelectObject(dc->m_hAttribDC, font);
    for (int line = 0; line < 8; ++line)
        dc->TextOut(40, 60 + line * 40, CString("The quick brown fox 跳过了懒狗 0123456789"));
    dc->FillSolidRect(40, 420, 500, 60, RGB(0, 0, 0));
    CPen pen(PS_SOLID, 6, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(40, 520);
    dc->LineTo(700, 900);
    dc->SelectObject(oldPen);
    dc->SetMapMode(MM_LOMETRIC);
    dc->FillSolidRect(1200, -1500, 500, -600, RGB(0, 0, 0));
    dc->SetMapMode(MM_TEXT);
    ::SelectObject(dc->m_hDC, oldFont);
    if (dc->m_hAttribDC && dc->m_hAttribDC != dc->m_hDC) ::SelectObject(dc->m_hAttribDC, oldFont);
    ::DeleteObject(font);
}

// The rightmost dark column in a band of rows.
int RightmostInk(const GdiImage& img, int top, int bottom)
{
    int right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < img.width; ++x)
            if (GetRValue(img.At(x, y)) < 128) right = std::max(right, x);
    return right;
}

} // namespace

// A preview context draws the printer's page scaled onto the screen: it answers as the printer,
// its output as the screen, and what it draws lies where the printed page has it.
TEST_F(PrinterTest, PreviewContextDrawsThePageScaled)
{
    PlatformPrinterSettings s;
    s.paperWidth = 800;
    s.paperHeight = 1000;
    s.dpiX = s.dpiY = 100;
    s.offsetX = s.offsetY = 16;
    PlatformSetPrinter(s);
    CDC printer;
    ASSERT_TRUE(printer.CreateDC("WINSPOOL", "PNG Printer", nullptr, nullptr));
    ASSERT_GT(printer.StartDoc("sample"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    DrawSamplePage(&printer);
    GdiImage printed;
    ASSERT_TRUE(PlatformGdiCapture(printer.m_hDC, &printed));
    printer.EndPage();
    printer.EndDoc();

    // The sheet shown 250 pixels wide at (30, 20) of a screen bitmap.
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 320, 360);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldBmp = ::SelectObject(mem, bmp);
    ::PatBlt(mem, 0, 0, 320, 360, WHITENESS);
    CDC attrib;
    ASSERT_TRUE(attrib.CreateIC("WINSPOOL", "PNG Printer", nullptr, nullptr));
    CPreviewDC preview;
    preview.SetAttribDC(attrib.m_hDC);
    preview.SetOutputDC(mem);
    preview.SetScaleRatio(250, 800);
    preview.SetTopLeftOffset(CSize(30 + 5, 20 + 5)); // the offsets of 16 printer pixels
    preview.ClipToPage();
    EXPECT_TRUE(preview.IsPrinting());
    EXPECT_FALSE(preview.IsKindOf(RUNTIME_CLASS(CMetaFileDC)));
    EXPECT_EQ(preview.GetDeviceCaps(LOGPIXELSX), 100);
    EXPECT_EQ(preview.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(::GetDeviceCaps(preview.m_hDC, LOGPIXELSX), 96);
    EXPECT_EQ(preview.GetMapMode(), MM_TEXT);
    DrawSamplePage(&preview);
    preview.ReleaseOutputDC();
    GdiImage shown;
    ASSERT_TRUE(PlatformGdiCapture(mem, &shown));
    ::SelectObject(mem, oldBmp);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);

    TempDir dir;
    ExpectPreviewMatches(printed, shown, RECT{30, 20, 280, 333}, dir.path());
    // Text lines end where the printer's character widths put them, not where the small
    // font's own widths would.
    const int printedEnd = RightmostInk(printed, 76, 110);
    const int shownEnd = RightmostInk(shown, 20 + 76 * 250 / 800, 20 + 110 * 250 / 800);
    EXPECT_NEAR(shownEnd, 30 + printedEnd * 250.0 / 800.0, 2.0);
}
