// The print preview's view: pages placed for the zoom state, drawn through the preview
// context by the print view, and the toolbar's commands.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/NumConv.h"
#include "platform/wnd/AfxApp.h"
#include "platform/wnd/AfxFrame.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/AfxPreview.h"

// Shows a print view's pages as sheets of paper on the screen and reacts to the toolbar's commands
// and to mouse clicks. SetPrintView comes first: it prepares printing, measures the sheet and
// picks the first page, and the painting, sizing and paging code tests for the print information
// it makes. PositionPages turns the zoom state, the scroll offset and the client size into page
// rectangles, which OnDraw paints and FindPageRect tests clicks against. Page and zoom changes go
// through SetCurrentPage, which places the pages again and repaints. OnPreviewClose hands the
// preview back to the original view.
IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
ON_WM_LBUTTONDOWN()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CPreviewView::OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace {

// PositionPages and SetZoomState both reckon with this margin, so the scroll target and the page
// rectangles agree.
const int kMargin = 8;  // around the pages
const int kPageGap = 8; // between two pages
// Smaller than kPageGap, so the shadow of the left page does not reach the right one.
const int kShadow = 3;  // the shadow right of and below a page

// A text with its %u replaced by the numbers in order (the page texts are resources, so they
// are not handed to a formatting function).
std::string FillNumbers(const std::string& pattern, UINT a, UINT b)
{
    std::string out;
    // Counts the placeholders met: the first takes a, later ones take b. With 3 and 4 the text "第
    // %u-%u 页" becomes "第 3-4 页"; a text with a single %u ignores b.
    int used = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The length test comes before the look at the next character, so a '%' at the very end is
        // copied as it is.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'u') {
            out += std::to_string(used++ == 0 ? a : b);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The n-th line (from 0) of a text of lines ending with '\n'.
std::string Line(const CString& text, int n)
{
    const std::string s = (LPCTSTR)text;
    size_t start = 0;
    // A text with too few lines gives an empty string, which OnDisplayPageNumber takes as nothing
    // to show.
    for (int i = 0; i < n; ++i) {
        const size_t nl = s.find('\n', start);
        if (nl == std::string::npos) return std::string();
        start = nl + 1;
    }
    // For a last line without '\n' the search gives npos; the count is then huge and substr stops
    // at the end of the text.
    return s.substr(start, s.find('\n', start) - start);
}

} // namespace

CPreviewView::CPreviewView() = default;

// Frees what SetPrintView allocated. The toolbar is handled here only when OnPreviewClose has not
// run, because that method clears the pointer after deleting it.
CPreviewView::~CPreviewView()
{
    m_dcPrint.Detach(); // the print information deletes the printer's context
    delete m_pPreviewDC;
    delete m_pPreviewInfo;
    delete m_pPreviewState;
    if (m_pToolBar) {
        if (m_pToolBar->GetSafeHwnd()) m_pToolBar->DestroyWindow();
        delete m_pToolBar;
    }
}

// Meant to run once for each preview view, since it allocates the print information and the
// preview context without looking for earlier ones. On FALSE, m_pPrintView is null again, so
// OnDraw paints nothing, and the allocated objects wait for the destructor.
BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    m_pPrintView = pPrintView;
    m_pPreviewInfo = new CPrintInfo;
    // The preview prints on the application's printer, and the dialog it may need is the
    // setup form.
    m_pPreviewInfo->m_pPD->m_pd.Flags =
        (m_pPreviewInfo->m_pPD->m_pd.Flags | PD_PRINTSETUP) & ~(DWORD)PD_RETURNDC;
    m_pPreviewInfo->m_bPreview = TRUE;
    m_pPreviewDC = new CPreviewDC;
    // Until printing has begun there is no printing to end: a refused preparation leaves no
    // print view behind.
    if (!m_pPrintView || !m_pPrintView->OnPreparePrinting(m_pPreviewInfo)) {
        m_pPrintView = nullptr;
        return FALSE;
    }
    // A view that prepared printing in OnPreparePrinting has left the printer's context here.
    HDC printer = m_pPreviewInfo->m_pPD->m_pd.hDC;
    if (!printer) {
        m_pPreviewInfo->m_bDirect = TRUE; // a view that accepted without preparing
        if (!m_pPrintView->DoPreparePrinting(m_pPreviewInfo)) {
            m_pPrintView = nullptr;
            return FALSE;
        }
        printer = m_pPreviewInfo->m_pPD->m_pd.hDC;
    }
    m_dcPrint.Attach(printer);
    m_dcPrint.m_bPrinting = TRUE;
    m_pPreviewDC->SetAttribDC(printer);
    // OnBeginPrinting may change the mapping or the selected objects of the printer's context;
    // saving it lets the measurements below and later pages start from the original state.
    m_dcPrint.SaveDC();
    HDC screen = ::GetDC(m_hWnd);
    // There is no paint context yet, so the window's own is lent just for the length of
    // OnBeginPrinting.
    m_pPreviewDC->SetOutputDC(screen);
    m_pPrintView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);
    m_pPreviewDC->ReleaseOutputDC();
    ::ReleaseDC(m_hWnd, screen);
    m_dcPrint.RestoreDC(-1);

    // The lower bound of 1 on these sizes keeps the divisions in PositionPages and the ratios in
    // OnDraw away from zero.
    m_sizePrinterPPI = CSize(std::max(1, m_dcPrint.GetDeviceCaps(LOGPIXELSX)),
                             std::max(1, m_dcPrint.GetDeviceCaps(LOGPIXELSY)));
    m_sizeSheet = CSize(std::max(1, m_dcPrint.GetDeviceCaps(PHYSICALWIDTH)),
                        std::max(1, m_dcPrint.GetDeviceCaps(PHYSICALHEIGHT)));
    m_ptOffset =
        CPoint(m_dcPrint.GetDeviceCaps(PHYSICALOFFSETX), m_dcPrint.GetDeviceCaps(PHYSICALOFFSETY));
    m_nPages = m_pPreviewInfo->m_nNumPreviewPages;
    // The print view may have asked for a page count in the print information; it is held between
    // 1 and m_nMaxPages.
    m_nPages = std::min(std::max(m_nPages, 1u), m_nMaxPages);
    m_nZoomOutPages = m_nPages;
    // Has to come last: it calls PositionPages, which needs the sheet size, the resolution and the
    // page count set above.
    SetCurrentPage(m_pPreviewInfo->m_nCurPage, TRUE);
    return TRUE;
}

// Works out m_sizePage and m_rectPages and pulls m_ptScroll back into its range. It has to run
// after a change of client size, zoom state, page count or scroll offset, because drawing and hit
// testing read only the results.
void CPreviewView::PositionPages()
{
    CRect client;
    GetClientRect(&client);
    // The sheet in screen pixels at its real size (an inch is an inch).
    HDC screen = ::GetDC(m_hWnd);
    const int screenX = std::max(1, ::GetDeviceCaps(screen, LOGPIXELSX));
    const int screenY = std::max(1, ::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(m_hWnd, screen);
    // Printer dots to inches to screen pixels: a sheet 4960 dots wide at 600 per inch is 8.27
    // inches, about 794 pixels on a screen of 96 per inch.
    const double inchW = (double)m_sizeSheet.cx / m_sizePrinterPPI.cx;
    const double inchH = (double)m_sizeSheet.cy / m_sizePrinterPPI.cy;
    const double fullW = inchW * screenX, fullH = inchH * screenY;
    // Zoomed out: the pages shown fit the view.
    const UINT across = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    const double roomW = std::max(1, client.Width() - 2 * kMargin - (int)(across - 1) * kPageGap);
    const double roomH = std::max(1, client.Height() - 2 * kMargin);
    // The tighter direction decides. Two sheets of 794 x 1123 pixels in a 1000 x 800 client have
    // 976 / 2 = 488 pixels of width each, a scale of 0.61, against 784 / 1123 = 0.70 for the
    // height, so 0.61 is used.
    const double fit = std::min(roomW / across / fullW, roomH / fullH);
    double scale = fit;
    // The middle state lies halfway between fitted and real size: a fit of 0.5 gives 0.75.
    if (m_nZoomState == ZOOM_IN)
        scale = 1.0;
    else if (m_nZoomState == ZOOM_MIDDLE)
        scale = (fit + 1.0) / 2.0;
    m_sizePage = CSize(std::max(1, (int)std::lround(fullW * scale)),
                       std::max(1, (int)std::lround(fullH * scale)));
    // A page larger than the view scrolls; a smaller one is centred.
    const int totalW = (int)across * m_sizePage.cx + (int)(across - 1) * kPageGap + 2 * kMargin;
    const int totalH = m_sizePage.cy + 2 * kMargin;
    // The offset runs from 0 to the part that does not fit, so it becomes 0 in a direction where
    // the pages fit. Callers may therefore set any value beforehand.
    m_ptScroll.x =
        std::min(std::max(0L, (long)m_ptScroll.x), (long)std::max(0, totalW - client.Width()));
    m_ptScroll.y =
        std::min(std::max(0L, (long)m_ptScroll.y), (long)std::max(0, totalH - client.Height()));
    const int left = totalW <= client.Width() ? (client.Width() - totalW) / 2 : -m_ptScroll.x;
    const int top = totalH <= client.Height() ? (client.Height() - totalH) / 2 : -m_ptScroll.y;
    // Both rectangles are filled even when one page is shown; readers limit themselves by the
    // number of pages shown.
    for (UINT i = 0; i < 2; ++i) {
        const int x = left + kMargin + (int)i * (m_sizePage.cx + kPageGap);
        m_rectPages[i] = CRect(x, top + kMargin, x + m_sizePage.cx, top + kMargin + m_sizePage.cy);
    }
}

CRect CPreviewView::GetPageRect(UINT nIndex) const
{
    return nIndex < 2 ? m_rectPages[nIndex] : CRect();
}

// On a hit, point becomes relative to the page and nPage is set, even if the result is FALSE
// because that place lies past the last page. Without a hit both stay as they were.
BOOL CPreviewView::FindPageRect(CPoint& point, UINT& nPage)
{
    const UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    for (UINT i = 0; i < shown; ++i)
        if (m_rectPages[i].PtInRect(point)) {
            nPage = m_nCurrentPage + i;
            point -= m_rectPages[i].TopLeft(); // page-relative
            return nPage <= m_pPreviewInfo->GetMaxPage();
        }
    return FALSE;
}

// Holds the page within the document's range, and with bClearRatios also places the pages again.
void CPreviewView::SetCurrentPage(UINT nPage, BOOL bClearRatios)
{
    if (!m_pPreviewInfo) return;
    const UINT lo = m_pPreviewInfo->GetMinPage(), hi = m_pPreviewInfo->GetMaxPage();
    // The inner max covers a maximum below the minimum: the page is then the minimum.
    m_nCurrentPage = std::min(std::max(nPage, lo), std::max(lo, hi));
    if (bClearRatios) PositionPages();
    // OnDraw will announce the pages once more, since only drawing shows how many of them really
    // exist.
    m_bPageNumDisplayed = FALSE;
    const UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    // On the last page of five with two pages shown, min(2, 5 - 5 + 1) gives 1, so the text for a
    // single page is used.
    OnDisplayPageNumber(m_nCurrentPage, std::max(1u, std::min(shown, hi - m_nCurrentPage + 1)));
    Invalidate(TRUE);
}

// The point is in client coordinates, and (0, 0) stands for the middle of the page, as the
// toolbar's zoom commands pass it. The stepping by one elsewhere relies on the order ZOOM_OUT,
// ZOOM_MIDDLE, ZOOM_IN.
void CPreviewView::SetZoomState(UINT nNewState, UINT nPage, CPoint point)
{
    if (nNewState > ZOOM_IN || !m_pPreviewInfo) return;
    // The page point under `point` (page-relative fraction) before the change.
    double fx = 0.5, fy = 0.5;
    // A page that is not among the two placed ones falls back to the first rectangle, which keeps
    // the index within the array.
    const CRect before =
        m_rectPages[nPage >= m_nCurrentPage && nPage < m_nCurrentPage + 2 ? nPage - m_nCurrentPage
                                                                          : 0];
    if ((point.x || point.y) && before.Width() > 0 && before.Height() > 0) {
        fx = std::min(1.0, std::max(0.0, (double)(point.x - before.left) / before.Width()));
        fy = std::min(1.0, std::max(0.0, (double)(point.y - before.top) / before.Height()));
    }
    const UINT old = m_nZoomState;
    m_nZoomState = nNewState;
    // Leaving the fitted state shows a single page, so the one clicked becomes the current page.
    if (old == ZOOM_OUT && nNewState != ZOOM_OUT) m_nCurrentPage = nPage;
    if (nNewState == ZOOM_OUT) m_nPages = m_nZoomOutPages;
    // Scroll so that the point lands in the middle of the view.
    m_ptScroll = CPoint(0, 0);
    // This first placing is only for the new m_sizePage, which the scroll offset below is reckoned
    // from.
    PositionPages();
    CRect client;
    GetClientRect(&client);
    // A point a quarter across a page 800 wide in a client 600 wide gives 8 + 200 - 300 = -92; the
    // placing done by SetCurrentPage then raises it to 0.
    m_ptScroll = CPoint(kMargin + (int)std::lround(fx * m_sizePage.cx) - client.Width() / 2,
                        kMargin + (int)std::lround(fy * m_sizePage.cy) - client.Height() / 2);
    SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // The preview's own painting: nothing of the print view's.
    CView::OnPrepareDC(pDC, pInfo);
}

BOOL CPreviewView::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnDraw fills the whole view
}

void CPreviewView::OnDraw(CDC* pDC)
{
    if (!pDC || !m_pPreviewInfo || !m_pPrintView) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_APPWORKSPACE));
    const UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    UINT drawn = 0;
    for (UINT i = 0; i < shown; ++i) {
        const UINT page = m_nCurrentPage + i;
        // Stops before OnPrepareDC is called for a page past the known end, so the second place
        // stays empty after an odd last page.
        if (page > m_pPreviewInfo->GetMaxPage()) break;
        const CRect r = m_rectPages[i];
        // Ask the print view first whether the page exists.
        const int savedPrinter = m_dcPrint.SaveDC();
        const int savedScreen = ::SaveDC(pDC->m_hDC);
        m_pPreviewDC->SetOutputDC(pDC->m_hDC);
        // Maps the printer's whole sheet to the page rectangle, in both directions.
        m_pPreviewDC->SetScaleRatio(m_sizePage.cx, m_sizeSheet.cx, m_sizePage.cy, m_sizeSheet.cy);
        // Printing starts at the printable area, not at the paper's edge, so the offset is scaled
        // along: 100 dots on a 4960-dot sheet shown 496 pixels wide move the origin by 10 pixels.
        m_pPreviewDC->SetTopLeftOffset(
            CSize(r.left + MulDiv(m_ptOffset.x, m_sizePage.cx, m_sizeSheet.cx),
                  r.top + MulDiv(m_ptOffset.y, m_sizePage.cy, m_sizeSheet.cy)));
        m_pPreviewInfo->m_nCurPage = page;
        // Set anew for each page; the print view clears it in OnPrepareDC to say that the document
        // has ended.
        m_pPreviewInfo->m_bContinuePrinting = TRUE;
        m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
        if (!m_pPreviewInfo->m_bContinuePrinting) {
            // The document ends before this page.
            m_pPreviewDC->ReleaseOutputDC();
            ::RestoreDC(pDC->m_hDC, savedScreen);
            m_dcPrint.RestoreDC(savedPrinter);
            // Remembering the end found here stops OnNextPage at it. For the first page the
            // maximum is left alone, as it would fall below the minimum.
            if (page > m_pPreviewInfo->GetMinPage()) m_pPreviewInfo->SetMaxPage(page - 1);
            break;
        }
        // The sheet: paper with its shadow, then the page drawn on it.
        ::RestoreDC(pDC->m_hDC, savedScreen);
        // The paper is painted in plain pixels, so the mapping set up by OnPrepareDC had to be
        // undone first; it is mirrored again below, after the paper.
        const int savedPaper = ::SaveDC(pDC->m_hDC);
        pDC->FillSolidRect(r.left + kShadow, r.top + kShadow, r.Width(), r.Height(), RGB(0, 0, 0));
        pDC->FillSolidRect(&r, RGB(255, 255, 255));
        m_pPreviewDC->SetOutputDC(pDC->m_hDC);
        m_pPreviewDC->MirrorMappingMode(TRUE);
        m_pPreviewDC->ClipToPage();
        // The printable area in device units, turned into logical units by the mapping mode the
        // print view chose.
        m_pPreviewInfo->m_rectDraw.SetRect(0, 0, m_dcPrint.GetDeviceCaps(HORZRES),
                                           m_dcPrint.GetDeviceCaps(VERTRES));
        m_pPreviewDC->DPtoLP(&m_pPreviewInfo->m_rectDraw);
        m_pPrintView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
        m_pPreviewDC->ReleaseOutputDC();
        ::RestoreDC(pDC->m_hDC, savedPaper);
        m_dcPrint.RestoreDC(savedPrinter);
        ++drawn;
    }
    // Done once after each SetCurrentPage, with the number of pages actually drawn, so ordinary
    // repaints send no message to the frame.
    if (!m_bPageNumDisplayed && drawn > 0) {
        m_bPageNumDisplayed = TRUE;
        OnDisplayPageNumber(m_nCurrentPage, drawn);
    }
}

void CPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed)
{
    if (!m_pPreviewInfo) return;
    const std::string pattern = Line(m_pPreviewInfo->m_strPageDesc, nPagesDisplayed == 1 ? 0 : 1);
    if (pattern.empty()) return;
    const std::string text = FillNumbers(pattern, nPage, nPage + nPagesDisplayed - 1);
    if (CFrameWnd* frame = GetParentFrame())
        frame->SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)text.c_str());
}

void CPreviewView::OnActivateView(BOOL bActivate, CView*, CView*)
{
    if (bActivate) SetFocus();
}

// WM_SIZE can arrive before SetPrintView, when there is no sheet to place yet.
void CPreviewView::OnSize(UINT, int, int)
{
    if (!m_pPreviewInfo) return;
    PositionPages();
    Invalidate(TRUE);
}

// Each click goes one zoom state further in, and from the largest back to the fitted one.
// FindPageRect works on a copy because SetZoomState wants the point in client coordinates.
void CPreviewView::OnLButtonDown(UINT, CPoint point)
{
    CPoint at = point;
    UINT page = 0;
    if (!FindPageRect(at, page)) return; // not on a page
    SetZoomState(m_nZoomState == ZOOM_IN ? (UINT)ZOOM_OUT : m_nZoomState + 1, page, point);
}

// ---- Commands ------------------------------------------------------------------------------

void CPreviewView::OnPreviewClose()
{
    if (m_pToolBar) {
        m_pToolBar->DestroyWindow();
        delete m_pToolBar;
        m_pToolBar = nullptr;
    }
    // Lets the original view know at which page the preview was left.
    if (m_pPreviewInfo) m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    // The preview ends in this call, so no member may be touched after it.
    if (m_pOrigView)
        m_pOrigView->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo, CPoint(0, 0), this);
    else
        DestroyWindow();
}

void CPreviewView::OnNumPageChange()
{
    if (m_nZoomState != ZOOM_OUT) return;
    m_nPages = m_nPages == 1 ? 2 : 1;
    // SetZoomState brings this count back when the zoom returns to the fitted state.
    m_nZoomOutPages = m_nPages;
    SetCurrentPage(m_nCurrentPage, TRUE);
}

// Moves by a single page even with two shown, from 3-4 to 4-5, and stops once the last page is
// visible.
void CPreviewView::OnNextPage()
{
    const UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    if (m_pPreviewInfo && m_nCurrentPage + shown - 1 < m_pPreviewInfo->GetMaxPage())
        SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CPreviewView::OnPrevPage()
{
    if (m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage())
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewView::OnPreviewPrint()
{
    // Fetched before closing, because afterwards there is no object to ask.
    CFrameWnd* frame = GetParentFrame();
    OnPreviewClose(); // this object is gone from here on
    // The frame's active view is the print view again: it takes the print command.
    if (frame) frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState != ZOOM_IN) SetZoomState(m_nZoomState + 1, m_nCurrentPage, CPoint(0, 0));
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState != ZOOM_OUT) SetZoomState(m_nZoomState - 1, m_nCurrentPage, CPoint(0, 0));
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    // The button offers the other count.
    CString text;
    AfxLoadString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE, text);
    pCmdUI->SetText(text);
    // Changing the count makes sense only in the fitted state, and only if there is a second page
    // or two are shown already.
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_nMaxPages != 1 && m_pPreviewInfo &&
                   (m_pPreviewInfo->GetMaxPage() > 1 || m_nPages > 1));
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    const UINT shown = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage + shown - 1 < m_pPreviewInfo->GetMaxPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_IN);
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_OUT);
}
