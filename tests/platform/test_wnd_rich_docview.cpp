// The rich-edit document and view: a template opening an RTF file into the view's control,
// its pictures as container items of the document's own class, storing as RTF or text and
// loading again, the paper taken from a printer's context, and a page printed by FormatRange
// inside the margins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PrintCompare.h"
#include "tests/platform/RichStream.h"

namespace {

constexpr UINT kIdr = 0x7181;

int g_itemsAlive = 0;

class CBookItem : public CRichEditCntrItem {
    DECLARE_DYNAMIC(CBookItem)
public:
    explicit CBookItem(REOBJECT* preo = nullptr, CRichEditDoc* pDoc = nullptr)
        : CRichEditCntrItem(preo, pDoc)
    {
        ++g_itemsAlive;
    }
    ~CBookItem() override { --g_itemsAlive; }
};
IMPLEMENT_DYNAMIC(CBookItem, CRichEditCntrItem)

class CBookDoc : public CRichEditDoc {
    DECLARE_DYNCREATE(CBookDoc)
public:
    CRichEditCntrItem* CreateClientItem(REOBJECT* preo) const override
    {
        return new CBookItem(preo, const_cast<CBookDoc*>(this));
    }
};
IMPLEMENT_DYNCREATE(CBookDoc, CRichEditDoc)

class CBookFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CBookFrame)
};
IMPLEMENT_DYNCREATE(CBookFrame, CFrameWnd)

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A packed 24-bit DIB of one red pixel, as RTF hex.
std::string RedDibHex()
{
    return richtest::Hex(richtest::PackedDib24(1, 1, std::string("\x00\x00\xff\x00", 4)));
}

class RichDocViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        HMODULE host = AfxGetInstanceHandle();
        const std::vector<WORD> menu = {0, 0, MF_END, 1, 'x', 0};
        PlatformRegisterResource(host, RT_MENU, MAKEINTRESOURCE(kIdr), 0, menu.data(),
                                 (DWORD)(menu.size() * 2));
        PlatformRegisterString(host, kIdr, "计算书\n计算书\n\nRTF (*.rtf)\n.rtf\n");
        app = new CWinApp("RichDocViewTest");
        tmpl = new CSingleDocTemplate(kIdr, RUNTIME_CLASS(CBookDoc), RUNTIME_CLASS(CBookFrame),
                                      RUNTIME_CLASS(CRichEditView));
        app->AddDocTemplate(tmpl);
    }
    void TearDown() override
    {
        PlatformResetWindows();
        EXPECT_EQ(g_itemsAlive, 0); // the items went with their document
        delete app;
        AfxSetMainWnd(nullptr);
        PlatformUnregisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(kIdr), 0);
    }
    static CRichEditView* ViewOf(CDocument* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        return pos ? static_cast<CRichEditView*>(doc->GetNextView(pos)) : nullptr;
    }
    static std::string Text(CRichEditView* view)
    {
        std::string t;
        PlatformEditState(view->GetRichEditCtrl().m_hWnd, &t, nullptr, nullptr, nullptr);
        return t;
    }
    CWinApp* app = nullptr;
    CSingleDocTemplate* tmpl = nullptr;
};

// Opening an RTF file fills the view's control with its text, formats and pictures; the
// pictures become items of the document's class; storing writes RTF that opens the same, or
// plain text; a file that is no RTF is read as text, and a new document is empty.
TEST_F(RichDocViewTest, DocumentStreamsItsTextThroughTheView)
{
    TempDir dir;
    const std::string path = dir.File("book.rtf");
    std::ofstream(path, std::ios::binary)
        << "{\\rtf1\\ansi\\ansicpg936 {\\b \\'bc\\'c6\\'cb\\'e3}\\par\\pard\\qc "
           "{\\pict\\dibitmap0\\picw1\\pich1\\picwgoal1440\\pichgoal720 "
        << RedDibHex() << "} end}";
    auto* doc = dynamic_cast<CBookDoc*>(tmpl->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    CRichEditView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(doc->GetView(), view);
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(Text(view), "计算\r\n  end");
    const auto runs = PlatformRichEditRuns(view->GetRichEditCtrl().m_hWnd);
    ASSERT_FALSE(runs.empty());
    EXPECT_TRUE(runs[0].format.dwEffects & CFE_BOLD);
    EXPECT_FALSE(doc->IsModified());
    // the control fills the view
    CRect client, ctrl;
    view->GetClientRect(&client);
    view->GetRichEditCtrl().GetWindowRect(&ctrl);
    EXPECT_EQ(ctrl.Size(), client.Size());

    ASSERT_EQ(doc->GetItemCount(), 1);
    POSITION pos = doc->GetStartPosition();
    CRichEditCntrItem* item = doc->GetNextItem(pos);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsKindOf(RUNTIME_CLASS(CBookItem)));
    EXPECT_EQ(item->GetDocument(), doc);
    EXPECT_EQ(item->GetCharPosition(), 6);
    SIZE extent{0, 0};
    ASSERT_TRUE(item->GetExtent(&extent));
    EXPECT_EQ(extent.cx, 2540); // 1440 twips: an inch in 0.01 mm
    EXPECT_EQ(extent.cy, 1270);

    const std::string copy = dir.File("copy.rtf");
    ASSERT_TRUE(doc->OnSaveDocument(copy.c_str()));
    const std::string written = Slurp(copy);
    EXPECT_EQ(written.compare(0, 6, "{\\rtf1"), 0);
    EXPECT_NE(written.find("\\pict\\dibitmap"), std::string::npos);
    ASSERT_TRUE(doc->OnOpenDocument(copy.c_str()));
    EXPECT_EQ(Text(view), "计算\r\n  end");
    EXPECT_EQ(doc->GetItemCount(), 1);
    EXPECT_EQ(PlatformRichEditParagraphs(view->GetRichEditCtrl().m_hWnd)[1].format.wAlignment,
              PFA_CENTER);

    doc->m_bRTF = FALSE;
    const std::string plain = dir.File("plain.txt");
    ASSERT_TRUE(doc->OnSaveDocument(plain.c_str()));
    EXPECT_EQ(Slurp(plain), "计算\r\n  end");
    std::ofstream(dir.File("notes.txt"), std::ios::binary) << "{not rtf} \\b x";
    ASSERT_TRUE(doc->OnOpenDocument(dir.File("notes.txt").c_str()));
    EXPECT_EQ(Text(view), "{not rtf} \\b x");
    EXPECT_EQ(doc->GetItemCount(), 0);

    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(Text(view), "");
}

// The paper comes from the printer's physical page; a page prints the text in the rectangle the
// margins leave, counted from the sheet's corner (the printable area starts at the printer's
// physical offsets).
TEST_F(RichDocViewTest, ViewPrintsAPageInsideItsMargins)
{
    PlatformPrinterSettings printer;
    printer.paperWidth = 1240; // A4 at 150 dpi, with an unprintable border
    printer.paperHeight = 1754;
    printer.dpiX = printer.dpiY = 150;
    printer.offsetX = 30;
    printer.offsetY = 20;
    PlatformSetPrinter(printer);
    auto* doc = dynamic_cast<CBookDoc*>(tmpl->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    CRichEditView* view = ViewOf(doc);
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 200; ++i) rtf += "line " + std::to_string(i) + " of the book\\par ";
    rtf += "}";
    richtest::StreamIn(view->GetRichEditCtrl(), rtf);

    CDC prn;
    ASSERT_TRUE(prn.CreateDC("WINSPOOL", printer.deviceName.c_str(), nullptr, nullptr));
    view->OnPrinterChanged(prn);
    const int dpi = prn.GetDeviceCaps(LOGPIXELSX);
    EXPECT_EQ(view->m_sizePaper.cx, prn.GetDeviceCaps(PHYSICALWIDTH) * 1440 / dpi);
    EXPECT_EQ(view->m_sizePaper.cy, prn.GetDeviceCaps(PHYSICALHEIGHT) * 1440 / dpi);
    view->m_rectMargin = CRect(1440, 720, 2880, 1440);
    EXPECT_EQ(view->GetPrintRect(),
              CRect(1440, 720, view->m_sizePaper.cx - 2880, view->m_sizePaper.cy - 1440));
    EXPECT_EQ(view->GetPageRect(), CRect(0, 0, view->m_sizePaper.cx, view->m_sizePaper.cy));

    ASSERT_GT(prn.StartDoc("book"), 0);
    ASSERT_GT(prn.StartPage(), 0);
    const long next = view->PrintPage(&prn, 0, -1);
    prn.EndPage();
    EXPECT_GT(next, 0);
    EXPECT_LT(next, view->GetRichEditCtrl().GetTextLength());
    EXPECT_EQ(view->PrintPage(&prn, next, next), next); // an empty range prints nothing more
    GdiImage page;
    ASSERT_TRUE(PlatformPrinterPage(prn.m_hDC, 0, &page));
    prn.EndDoc();
    struct {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    } ink;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if ((page.pixels[(size_t)y * page.width + x] & 0xFFFFFF) != 0xFFFFFF) {
                ink.left = std::min(ink.left, x), ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x), ink.bottom = std::max(ink.bottom, y);
            }
    ASSERT_GE(ink.right, 0);
    // the page image is the whole sheet: the margins count from its corner
    EXPECT_EQ(prn.GetDeviceCaps(PHYSICALOFFSETX), 30);
    auto px = [&](int twips) { return twips * dpi / 1440; };
    EXPECT_GE(ink.left, px(1440));
    EXPECT_LE(ink.left, px(1440) + 4);
    EXPECT_GE(ink.top, px(720));
    EXPECT_LE(ink.top, px(720) + px(300));
    EXPECT_LE(ink.bottom, px(view->m_sizePaper.cy - 1440));
    EXPECT_GE(ink.bottom, px(view->m_sizePaper.cy - 1440) - px(400));
    PlatformResetPrinter();
}

// A small Windows metafile: a filled grey disc and a frame in a 200 x 100 window.
std::string DiscMetafileHex()
{
    HDC mf = CreateMetaFile(nullptr);
    SetWindowExtEx(mf, 200, 100, nullptr);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(mf, grey);
    Ellipse(mf, 10, 10, 190, 90);
    SelectObject(mf, old);
    DeleteObject(grey);
    HMETAFILE h = CloseMetaFile(mf);
    std::string bits(GetMetaFileBitsEx(h, 0, nullptr), '\0');
    GetMetaFileBitsEx(h, (UINT)bits.size(), &bits[0]);
    DeleteMetaFile(h);
    return richtest::Hex(bits);
}

// A calculation book of several pages: headings, justified paragraphs, a table, pictures.
std::string Book()
{
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
        "{\\f1\\fcharset134 \\'ba\\'da\\'cc\\'e5;}}{\\colortbl;\\red0\\green0\\blue128;}";
    for (int ch = 1; ch <= 4; ++ch) {
        rtf += "\\pard\\qc\\sb240\\sa120\\f1\\fs36\\b \\'b5\\'da " + std::to_string(ch) +
               " \\'d5\\'c2 \\'bc\\'c6\\'cb\\'e3\\'ca\\'e9\\b0\\par\\pard\\qj\\fi420\\f0\\fs21 ";
        for (int p = 0; p < 8; ++p)
            rtf +=
                "\\'b5\\'a5\\'d7\\'ae\\'ca\\'fa\\'cf\\'f2\\'bc\\'ab\\'cf\\'de\\'b3\\'d0\\'d4\\'d8"
                "\\'c1\\'a6 Quk = 1234.5 kN, {\\cf1 qsik = 45 kPa}, qpk = 2500 kPa; the pile "
                "is checked for bearing, settlement and the strength of its concrete in "
                "every layer of the soil.\\par ";
        rtf += "\\pard\\trowd\\trgaph80";
        for (int c = 1; c <= 4; ++c)
            rtf += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                   std::to_string(c * 2000);
        rtf += "\\intbl";
        for (int r = 0; r < 6; ++r) {
            for (int c = 1; c <= 4; ++c)
                rtf += " \\'b2\\'e3 " + std::to_string(r * 4 + c) + "\\cell";
            rtf += "\\row ";
        }
        rtf += "\\pard\\qc{\\pict\\wmetafile8\\picw200\\pich100\\picwgoal2880\\pichgoal1440 " +
               DiscMetafileHex() + "}\\par ";
    }
    return rtf + "}";
}

// A rich-edit document printed through the framework's print loop: its pages are PNG files of
// the printer's sheet, kept in the build folder for people to look at, and each preview page
// matches its printed page, scaled (grey levels of a 24 x 32 grid of cells: at most 64 apart
// in any cell, 6 on average, since small letters scaled down lose or gain some grey), while
// different pages do not pass for each other.
TEST_F(RichDocViewTest, PrintedPagesAndTheirPreviewMatch)
{
    TempDir dir;
    PlatformPrinterSettings printer;
    printer.paperWidth = 827; // A4 at 100 dpi
    printer.paperHeight = 1169;
    printer.dpiX = printer.dpiY = 100;
    printer.offsetX = printer.offsetY = 15;
    printer.outputFolder = dir.path();
    PlatformSetPrinter(printer);
    AfxGetApp()->SelectPrinter(nullptr, nullptr);
    const std::string path = dir.File("book.rtf");
    std::ofstream(path, std::ios::binary) << Book();
    auto* doc = dynamic_cast<CBookDoc*>(tmpl->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    CRichEditView* view = ViewOf(doc);
    CFrameWnd* frame = view->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    {
        CDC prn;
        ASSERT_TRUE(prn.CreateDC("WINSPOOL", printer.deviceName.c_str(), nullptr, nullptr));
        view->OnPrinterChanged(prn);
    }
    view->m_rectMargin = CRect(1134, 1134, 1134, 1134);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    PlatformPumpMessages();
    const PlatformPrintJob job = PlatformLastPrintJob();
    ASSERT_TRUE(job.completed);
    ASSERT_GE(job.files.size(), 3u);
    ASSERT_LE(job.files.size(), 12u);
    // kept for people to look at
    const std::filesystem::path keep = std::filesystem::current_path() / "rich_print";
    std::filesystem::create_directories(keep);
    std::vector<GdiImage> printed(job.files.size());
    for (size_t i = 0; i < job.files.size(); ++i) {
        ASSERT_TRUE(PlatformGdiReadPng(job.files[i].c_str(), &printed[i]));
        EXPECT_EQ(printed[i].width, 827);
        EXPECT_EQ(printed[i].height, 1169);
        const auto to = keep / ("page-" + std::to_string(i + 1) + ".png");
        std::filesystem::copy_file(job.files[i], to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::cout << "the printed pages are in " << keep.string() << std::endl;
    RecordProperty("printed_pages", keep.string());

    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    PlatformPumpMessages();
    auto* preview = dynamic_cast<CPreviewView*>(frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        if (i > 0) {
            frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
            PlatformPumpMessages();
        }
        GdiImage shown;
        RECT page;
        ASSERT_TRUE(CapturePreviewPage(preview, 0, &shown, &page));
        PlatformGdiWritePng(shown, (keep / ("preview-" + std::to_string(i + 1) + ".png")).c_str());
        ExpectPreviewMatches(printed[i], shown, page, dir.path() + std::to_string(i + 1) + "-", 64,
                             6);
        EXPECT_GT(ComparePage(printed[1 - i], shown, page, 24, 32).worst, 64);
    }
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    PlatformPumpMessages();
    PlatformResetPrinter();
    AfxGetApp()->SelectPrinter(nullptr, nullptr);
}

} // namespace
