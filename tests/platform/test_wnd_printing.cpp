// Printing and print preview of views: the print loop writing pages to PNG files, the page range
// of the print dialog, the preview driven by its toolbar's commands with the page texts in the
// status bar, and a preview page against the printed one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PrintCompare.h"

namespace {

class CPrintDoc : public CDocument {
    DECLARE_DYNCREATE(CPrintDoc)
};
IMPLEMENT_DYNCREATE(CPrintDoc, CDocument)

// What a view saw of one OnPrint.
struct PageCall {
    UINT page;
    BOOL printing, preview;
    int attribPpi, outputPpi;
    CRect rectDraw;
};

// A view of a document of g_pages pages (0: length not known). Each page has its number as a
// row of bars (page n: n bars) under a heading, and a frame inside the printable area.
UINT g_pages = 3;
std::vector<PageCall> g_calls;
bool g_refuse = false;        // OnPreparePrinting refuses
int g_begun = 0, g_ended = 0; // OnBeginPrinting and OnEndPrinting calls

class CPagesView : public CView {
    DECLARE_DYNCREATE(CPagesView)
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        if (g_refuse) return FALSE;
        if (g_pages) pInfo->SetMaxPage(g_pages);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++g_begun; }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++g_ended; }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        g_calls.push_back(PageCall{pInfo->m_nCurPage, pDC->IsPrinting(), pInfo->m_bPreview,
                                   pDC->GetDeviceCaps(LOGPIXELSX),
                                   ::GetDeviceCaps(pDC->m_hDC, LOGPIXELSX), pInfo->m_rectDraw});
        const int ppi = pDC->GetDeviceCaps(LOGPIXELSX);
        const CRect r = pInfo->m_rectDraw;
        CFont font;
        font.CreatePointFont(140, "宋体", pDC);
        CFont* old = pDC->SelectObject(&font);
        CString heading;
        heading.Format("第 %u 页  Page %u", pInfo->m_nCurPage, pInfo->m_nCurPage);
        pDC->TextOut(r.left + ppi / 2, r.top + ppi / 2, heading);
        pDC->SelectObject(old);
        for (UINT i = 0; i < pInfo->m_nCurPage; ++i)
            pDC->FillSolidRect(r.left + ppi / 2 + (int)i * ppi / 2, r.top + ppi * 2, ppi / 4, ppi,
                               RGB(0, 0, 0));
        CBrush black(RGB(0, 0, 0));
        CRect frame(r.left + ppi / 4, r.top + ppi / 4, r.right - ppi / 4, r.bottom - ppi / 4);
        pDC->FrameRect(&frame, &black);
    }
};
IMPLEMENT_DYNCREATE(CPagesView, CView)

// A preview class of a host: its toolbar is there when its window is made, and its close
// command is its own.
int g_hostCloses = 0;
bool g_toolbarBeforeWindow = false;
class CHostPreview : public CPreviewView {
    DECLARE_DYNCREATE(CHostPreview)
protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        g_toolbarBeforeWindow = m_pToolBar && m_pToolBar->GetDlgItem(AFX_ID_PREVIEW_CLOSE);
        return CPreviewView::OnCreate(lpcs);
    }
    afx_msg void OnHostClose()
    {
        ++g_hostCloses;
        OnPreviewClose();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CHostPreview, CPreviewView)
BEGIN_MESSAGE_MAP(CHostPreview, CPreviewView)
ON_WM_CREATE()
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CHostPreview::OnHostClose)
END_MESSAGE_MAP()

// A frame with a toolbar, a status bar, a menu and the pages view.
constexpr UINT kCmdTool = 0x7401;
class CPrintFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CPrintFrame)
public:
    CToolBar m_toolBar;
    CStatusBar m_statusBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        static const UINT buttons[] = {kCmdTool};
        static const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR};
        if (!m_toolBar.Create(this) || !m_toolBar.SetButtons(buttons, 1)) return -1;
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(panes, 2)) return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPrintFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CPrintFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        PlatformResetPrinter();
        PlatformClearMessageBoxLog();
        PlatformClearModalLog();
        AfxGetApp()->SelectPrinter(nullptr, nullptr);
        PlatformSetPrinterOutputFolder(dir.path().c_str());
        g_pages = 3;
        g_calls.clear();
        g_refuse = false;
        g_begun = g_ended = 0;
        doc = new CPrintDoc;
        doc->SetTitle("报表");
        frame = new CPrintFrame;
        CCreateContext ctx;
        ctx.m_pNewViewClass = RUNTIME_CLASS(CPagesView);
        ctx.m_pCurrentDoc = doc;
        menu = ::CreateMenu();
        ::AppendMenu(menu, MF_STRING, ID_FILE_PRINT, "打印(&P)");
        ASSERT_TRUE(frame->Create(nullptr, "打印测试", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 700),
                                  nullptr, nullptr, 0, &ctx));
        ::SetMenu(frame->m_hWnd, menu);
        frame->InitialUpdateFrame(doc, TRUE);
        view = dynamic_cast<CPagesView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        PlatformPumpMessages();
    }
    void TearDown() override
    {
        PlatformSetModalHook(nullptr);
        PlatformResetWindows();
        AfxGetApp()->SelectPrinter(nullptr, nullptr);
        PlatformResetPrinter();
    }
    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, id);
        PlatformPumpMessages();
    }
    CString Status() { return frame->m_statusBar.GetPaneText(0); }
    CPreviewView* Preview() { return dynamic_cast<CPreviewView*>(frame->GetActiveView()); }

    TempDir dir;
    CPrintDoc* doc = nullptr;
    CPrintFrame* frame = nullptr;
    CPagesView* view = nullptr;
    HMENU menu = nullptr;
};

// Ink of a page's bars: how many bars the row under the heading has (the page number).
int BarsOnPage(const GdiImage& img, int ppi, int offset)
{
    int bars = 0;
    bool inBar = false;
    const int y = offset + ppi * 2 + ppi / 2;
    for (int x = offset; x < img.width; ++x) {
        const bool dark = GetRValue(img.At(x, y)) < 128;
        if (dark && !inBar) ++bars;
        inBar = dark;
    }
    return bars - 2; // the frame's two sides
}

// The print command prints every page of the document to PNG files of the sheet's size, in
// the printer's resolution, named after the document.
TEST_F(PrintingTest, AViewPrintsItsPagesToPngFiles)
{
    struct Case {
        const char* what;
        short paper, orientation;
        int dpi, offset;
        int width, height;
    };
    const Case cases[] = {
        {"A4 portrait at 300 dpi", DMPAPER_A4, DMORIENT_PORTRAIT, 300, 0, 2480, 3508},
        {"A5 landscape at 100 dpi with a border", DMPAPER_A5, DMORIENT_LANDSCAPE, 100, 20, 827,
         583},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls.clear();
        PlatformPrinterSettings s = PlatformGetPrinter();
        s.offsetX = s.offsetY = c.offset * 300 / c.dpi; // given at the printer's 300 dpi
        PlatformSetPrinter(s);
        // The paper, orientation and resolution of the application's printer.
        AfxGetApp()->SelectPrinter(nullptr, nullptr);
        PRINTDLG pd{};
        ASSERT_TRUE(AfxGetApp()->GetPrinterDeviceDefaults(&pd));
        auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
        dm->dmPaperSize = c.paper;
        dm->dmOrientation = c.orientation;
        dm->dmPrintQuality = dm->dmYResolution = (short)c.dpi;
        dm->dmFields &= ~(DWORD)(DM_PAPERWIDTH | DM_PAPERLENGTH);
        GlobalUnlock(pd.hDevMode);
        PlatformSetModalHook([](HWND hDlg) { EXPECT_TRUE(PlatformAnswerPrintDialog(hDlg, 0)); });
        Command(ID_FILE_PRINT);
        const PlatformPrintJob job = PlatformLastPrintJob();
        EXPECT_TRUE(job.completed);
        ASSERT_EQ(job.files.size(), 3u);
        EXPECT_EQ(job.document, "报表");
        EXPECT_EQ(job.files[0], dir.path() + u8"报表-0001.png");
        ASSERT_EQ(g_calls.size(), 3u);
        for (UINT i = 0; i < 3; ++i) {
            const PageCall& call = g_calls[i];
            EXPECT_EQ(call.page, i + 1);
            EXPECT_TRUE(call.printing);
            EXPECT_FALSE(call.preview);
            EXPECT_EQ(call.attribPpi, c.dpi);
            EXPECT_EQ(call.rectDraw, CRect(0, 0, c.width - 2 * c.offset, c.height - 2 * c.offset));
            GdiImage img;
            ASSERT_TRUE(PlatformGdiReadPng(job.files[i].c_str(), &img));
            EXPECT_EQ(img.width, c.width);
            EXPECT_EQ(img.height, c.height);
            EXPECT_EQ(BarsOnPage(img, c.dpi, c.offset), (int)i + 1);
        }
    }
}

// The page range chosen in the print dialog is printed; a cancelled dialog prints nothing;
// printing directly asks nothing; a document of unknown length prints one page.
TEST_F(PrintingTest, PageRangeFromThePrintDialog)
{
    PlatformSetPrinterPage(300, 400, 50);
    g_pages = 5;
    PlatformSetModalHook([](HWND hDlg) { EXPECT_TRUE(PlatformAnswerPrintDialog(hDlg, 2, 4)); });
    Command(ID_FILE_PRINT);
    std::vector<UINT> pages;
    for (const PageCall& c : g_calls) pages.push_back(c.page);
    EXPECT_EQ(pages, (std::vector<UINT>{2, 3, 4}));
    EXPECT_EQ(PlatformLastPrintJob().files.size(), 3u);

    g_calls.clear();
    PlatformSetModalHook(nullptr); // nobody answers: cancelled
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(g_calls.empty());

    PlatformClearModalLog();
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(PlatformModalLog().empty());
    EXPECT_EQ(g_calls.size(), 5u);

    g_calls.clear();
    g_pages = 0;
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_TRUE(PlatformMessageBoxLog().empty());
}

// A page the printer cannot write ends the job with a message, not in silence.
TEST_F(PrintingTest, AFailedPageIsReported)
{
    PlatformSetPrinterPage(300, 400, 50);
    PlatformSetPrinterOutputFolder("/nonexistent-folder-of-v3d-tests");
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_FALSE(PlatformLastPrintJob().completed);
    ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
}

// The preview replaces the view and the frame's bars by its toolbar, shows its page texts in
// the status bar, follows its commands, prints, and gives the frame back as it was.
TEST_F(PrintingTest, PreviewFollowsItsCommands)
{
    PlatformSetPrinterPage(600, 800, 100);
    g_pages = 4;
    Command(ID_FILE_PRINT_PREVIEW);
    CPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    CWnd* bar = frame->GetDlgItem(AFX_IDW_PREVIEW_BAR);
    ASSERT_NE(bar, nullptr);
    for (UINT id = AFX_ID_PREVIEW_CLOSE; id <= AFX_ID_PREVIEW_ZOOMOUT; ++id)
        EXPECT_NE(bar->GetDlgItem((int)id), nullptr) << id;
    EXPECT_FALSE(frame->m_toolBar.IsWindowVisible());
    EXPECT_TRUE(frame->m_statusBar.IsWindowVisible());
    EXPECT_FALSE(view->IsWindowVisible());
    EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);
    EXPECT_EQ(Status(), CString("第 1 页"));
    ASSERT_FALSE(g_calls.empty());
    EXPECT_TRUE(g_calls.back().preview);
    EXPECT_TRUE(g_calls.back().printing);
    EXPECT_EQ(g_calls.back().attribPpi, 100);
    EXPECT_EQ(g_calls.back().outputPpi, 96);

    // Button states follow the page and zoom.
    auto enabled = [&](UINT id) { return bar->GetDlgItem((int)id)->IsWindowEnabled() != FALSE; };
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(enabled(AFX_ID_PREVIEW_PREV));
    EXPECT_TRUE(enabled(AFX_ID_PREVIEW_NEXT));
    EXPECT_FALSE(enabled(AFX_ID_PREVIEW_ZOOMOUT));

    const struct {
        UINT command;
        const char* status;
        UINT zoom, pages, current;
    } steps[] = {
        {AFX_ID_PREVIEW_NEXT, "第 2 页", CPreviewView::ZOOM_OUT, 1, 2},
        {AFX_ID_PREVIEW_NUMPAGE, "第 2-3 页", CPreviewView::ZOOM_OUT, 2, 2},
        {AFX_ID_PREVIEW_NEXT, "第 3-4 页", CPreviewView::ZOOM_OUT, 2, 3},
        {AFX_ID_PREVIEW_NEXT, "第 3-4 页", CPreviewView::ZOOM_OUT, 2, 3}, // the end
        {AFX_ID_PREVIEW_PREV, "第 2-3 页", CPreviewView::ZOOM_OUT, 2, 2},
        {AFX_ID_PREVIEW_ZOOMIN, "第 2 页", CPreviewView::ZOOM_MIDDLE, 2, 2},
        {AFX_ID_PREVIEW_ZOOMIN, "第 2 页", CPreviewView::ZOOM_IN, 2, 2},
        {AFX_ID_PREVIEW_ZOOMIN, "第 2 页", CPreviewView::ZOOM_IN, 2, 2}, // the largest
        {AFX_ID_PREVIEW_ZOOMOUT, "第 2 页", CPreviewView::ZOOM_MIDDLE, 2, 2},
        {AFX_ID_PREVIEW_ZOOMOUT, "第 2-3 页", CPreviewView::ZOOM_OUT, 2, 2},
        {AFX_ID_PREVIEW_NUMPAGE, "第 2 页", CPreviewView::ZOOM_OUT, 1, 2},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.status);
        Command(st.command);
        ASSERT_EQ(Preview(), preview);
        EXPECT_EQ(Status(), CString(st.status));
        EXPECT_EQ(preview->GetZoomState(), st.zoom);
        EXPECT_EQ(preview->GetCurrentPage(), st.current);
        if (st.zoom == CPreviewView::ZOOM_OUT) {
            EXPECT_EQ(preview->GetPagesShown(), st.pages);
        }
    }
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(enabled(AFX_ID_PREVIEW_PREV));
    char text[32] = "";
    bar->GetDlgItem(AFX_ID_PREVIEW_NUMPAGE)->GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "双页(&T)");

    // A click on the page zooms in around it; a page shown zoomed in is larger than zoomed out.
    const CRect out = preview->GetPageRect(0);
    PlatformClick(preview->m_hWnd, out.CenterPoint().x, out.CenterPoint().y);
    EXPECT_EQ(preview->GetZoomState(), (UINT)CPreviewView::ZOOM_MIDDLE);
    EXPECT_GT(preview->GetPageRect(0).Width(), out.Width());
    Command(AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(preview->GetPageRect(0).Width(), 600 * 96 / 100); // an inch is an inch

    // Close: the frame as it was, idle message in the status bar.
    HWND previewWnd = preview->m_hWnd;
    Command(AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(::IsWindow(previewWnd));
    EXPECT_EQ(frame->GetDlgItem(AFX_IDW_PREVIEW_BAR), nullptr);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(frame->m_toolBar.IsWindowVisible());
    EXPECT_EQ(::GetMenu(frame->m_hWnd), menu);
    EXPECT_EQ(Status(), CString("就绪"));
    CRect viewRect, client;
    view->GetWindowRect(&viewRect);
    frame->ScreenToClient(&viewRect);
    EXPECT_GT(viewRect.top, 0); // below the toolbar again

    // Print from the preview: the preview closes and the view prints.
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(Preview(), nullptr);
    g_calls.clear();
    PlatformSetModalHook([](HWND hDlg) { EXPECT_TRUE(PlatformAnswerPrintDialog(hDlg, 0)); });
    Command(AFX_ID_PREVIEW_PRINT);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(PlatformLastPrintJob().files.size(), 4u);
    EXPECT_EQ(g_calls.size(), 4u);
    EXPECT_FALSE(g_calls.front().preview);

    // Closing the frame while previewing ends the preview and keeps the frame.
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(Preview(), nullptr);
    frame->SendMessage(WM_CLOSE);
    PlatformPumpMessages();
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(frame->m_toolBar.IsWindowVisible());
}

// A host's preview class runs the preview with its own commands; a preview whose print
// preparation is refused ends at once, with no printing to end; one that cannot start leaves
// the frame as it was.
TEST_F(PrintingTest, HostPreviewClassesAndRefusedPreviews)
{
    PlatformSetPrinterPage(300, 400, 50);
    ASSERT_TRUE(view->DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, view, RUNTIME_CLASS(CHostPreview),
                                     new CPrintPreviewState));
    PlatformPumpMessages();
    ASSERT_NE(dynamic_cast<CHostPreview*>(frame->GetActiveView()), nullptr);
    EXPECT_TRUE(g_toolbarBeforeWindow);
    EXPECT_EQ(g_begun, 1);
    Command(AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(g_hostCloses, 1);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(g_ended, 1);

    g_refuse = true;
    g_begun = g_ended = 0;
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(frame->GetDlgItem(AFX_IDW_PREVIEW_BAR), nullptr);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_TRUE(frame->m_toolBar.IsWindowVisible());
    EXPECT_EQ(g_begun, 0);
    EXPECT_EQ(g_ended, 0);

    // A toolbar that cannot be made fails the preview and gives the frame back untouched.
    g_refuse = false;
    CPrintPreviewState state;
    EXPECT_FALSE(view->DoPrintPreview(0x7FF0, view, RUNTIME_CLASS(CPreviewView), &state));
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(frame->m_toolBar.IsWindowVisible());
    EXPECT_EQ(::GetMenu(frame->m_hWnd), menu);
    EXPECT_EQ(g_begun, 0);
}

// A preview page shows what the printed page shows, scaled.
TEST_F(PrintingTest, PreviewPageMatchesThePrintedPage)
{
    PlatformPrinterSettings s;
    s.paperWidth = 827;
    s.paperHeight = 1169; // A4 at 100 dpi
    s.dpiX = s.dpiY = 100;
    s.offsetX = s.offsetY = 15;
    s.outputFolder = dir.path();
    PlatformSetPrinter(s);
    g_pages = 2;
    Command(ID_FILE_PRINT_DIRECT);
    const PlatformPrintJob job = PlatformLastPrintJob();
    ASSERT_EQ(job.files.size(), 2u);
    GdiImage printed;
    ASSERT_TRUE(PlatformGdiReadPng(job.files[1].c_str(), &printed));

    Command(ID_FILE_PRINT_PREVIEW);
    CPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    Command(AFX_ID_PREVIEW_NEXT);
    GdiImage shown;
    RECT page;
    ASSERT_TRUE(CapturePreviewPage(preview, 0, &shown, &page));
    ExpectPreviewMatches(printed, shown, page, dir.path());
    EXPECT_EQ(BarsOnPage(printed, 100, 15), 2);
    // The comparison tells pages apart: the first page does not pass for the second.
    GdiImage first;
    ASSERT_TRUE(PlatformGdiReadPng(job.files[0].c_str(), &first));
    EXPECT_GT(ComparePage(first, shown, page, 24, 32).worst, 64);
}

} // namespace
