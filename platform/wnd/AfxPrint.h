// Printing and print preview of the document/view framework: the print information a view's
// printing virtuals receive, the state of a print preview and the preview view.
//
// Printing (CView::OnFilePrint): OnPreparePrinting (usually DoPreparePrinting: the print
// dialog through the modal hook, or the application's printer without one when printing
// directly or previewing), OnBeginPrinting, then for each page of the range OnPrepareDC (which
// may end the job by clearing m_bContinuePrinting), StartPage, OnPrepareDC again, OnPrint,
// EndPage; then OnEndPrinting. The pages go wherever the printer puts them (GdiTest.h: PNG
// files in its output folder).
//
// Preview (CView::DoPrintPreview, the preview view in AfxPreview.h).
#pragma once

#include "platform/wnd/AfxWnd.h"

class CView;
class CFrameWnd;
class CPreviewView;
class CPrintDialog;

// String resources of the framework's printing and preview (Chinese, language 2052): the
// preview's page texts ("<one page>\n<a range of pages>\n", each with %u), the texts of its
// page-count button, the printing page number, and the prompt of a print that cannot start.
#define AFX_IDS_ONEPAGE 0xF041
#define AFX_IDS_TWOPAGE 0xF042
#define AFX_IDS_PRINTPAGENUM 0xF043
#define AFX_IDS_PREVIEWPAGEDESC 0xF044
#define AFX_IDP_FAILED_TO_START_PRINT 0xF106

// The preview toolbar (a dialog template of the framework's module) and its commands.
#define AFX_IDD_PREVIEW_TOOLBAR 30723
#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306

// Window ids of the preview: its toolbar, and where the frame keeps its own view meanwhile.
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_PREVIEW_BAR 0xE802
#define AFX_IDW_PANE_SAVE 0xEA21
#define AFX_CONTROLBAR_MASK(nIDC) (1L << ((nIDC)-AFX_IDW_CONTROLBAR_FIRST))

struct V3D_API CPrintInfo {
    CPrintInfo();
    ~CPrintInfo(); // deletes the dialog and the printer context it holds
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD; // the print dialog (its m_pd holds the range and the context)
    BOOL m_bDocObject = FALSE;
    BOOL m_bPreview = FALSE;         // previewing, not printing
    BOOL m_bDirect = FALSE;          // printing without the print dialog
    BOOL m_bContinuePrinting = TRUE; // OnPrepareDC clears it past the last page
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0; // pages the preview shows at first (0: one)
    CString m_strPageDesc;       // the preview's page texts (AFX_IDS_PREVIEWPAGEDESC)
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw; // the page's printable area in logical units, for OnPrint
    int m_nJobNumber = 0;
    DWORD m_dwFlags = 0;
    UINT m_nOffsetPage = 0;

    void SetMinPage(UINT nMinPage);
    void SetMaxPage(UINT nMaxPage);
    UINT GetMinPage() const;
    UINT GetMaxPage() const; // 0xFFFF while the document's length is not known
    UINT GetFromPage() const;
    UINT GetToPage() const;
    UINT GetOffsetPage() const { return m_nOffsetPage; }
};

// What the frame saved on entering the preview, for leaving it (the preview view owns and
// deletes it once the preview has started).
struct V3D_API CPrintPreviewState {
    CPrintPreviewState();
    UINT nIDMainPane = 0xE900;       // the frame's view (AFX_IDW_PANE_FIRST)
    HMENU hMenu = nullptr;           // the frame's menu while it is taken away
    DWORD dwStates;                  // bars to show in the preview; afterwards, the old ones
    CView* pViewActiveOld = nullptr; // the view active before
    void (*lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr; // closing the frame meanwhile
    HACCEL hAccelTable = nullptr;
};
