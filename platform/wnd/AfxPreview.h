// The print preview's view. CView::DoPrintPreview hides the bars (all but the status bar), the
// menu and the view of the print view's frame, shows the preview toolbar (a dialog bar) and a
// CPreviewView in the view's place. The preview draws each page it shows through a CPreviewDC
// whose attribute context is the printer's, calling the print view's OnPrepareDC and OnPrint
// as printing does, and shows the page text in the frame's status bar. Zoomed out it shows
// one or two whole pages; zoomed in, one page at the printer's size on the screen (an inch
// is an inch), and in the middle state halfway between.
#pragma once

#include "platform/gdi/AfxGdi.h"
#include "platform/wnd/AfxBars.h"
#include "platform/wnd/AfxDlgs.h"
#include "platform/wnd/AfxDoc.h"
#include "platform/wnd/AfxPrint.h"

class V3D_API CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
protected:
    CPreviewView();

public:
    ~CPreviewView() override;

    // Takes the print view and prepares the preview (FALSE when the view's print preparation
    // refuses).
    virtual BOOL SetPrintView(CView* pPrintView);

    enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };
    // Zoom to nNewState on page nPage keeping the page point under point (client
    // coordinates) in the middle of the view (0, 0: the page's middle).
    void SetZoomState(UINT nNewState, UINT nPage, CPoint point);
    void SetCurrentPage(UINT nPage, BOOL bClearRatios);
    UINT GetZoomState() const { return m_nZoomState; }
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPagesShown() const { return m_nPages; }
    // The rectangle of the i-th page shown, client coordinates.
    CRect GetPageRect(UINT nIndex) const;
    // The page under a client point (FALSE: none).
    BOOL FindPageRect(CPoint& point, UINT& nPage);

    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    CView* m_pOrigView = nullptr;  // the view the preview was started from
    CView* m_pPrintView = nullptr; // the view that prints the pages
    CPreviewDC* m_pPreviewDC = nullptr;
    CDC m_dcPrint; // the printer's context (owned by m_pPreviewInfo)
    CPrintInfo* m_pPreviewInfo = nullptr;
    CPrintPreviewState* m_pPreviewState = nullptr;
    CDialogBar* m_pToolBar = nullptr;

    // Close, page-count, next, previous, print and zoom commands of the toolbar, and their
    // button states.
    afx_msg void OnPreviewClose();
    afx_msg void OnNumPageChange();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnPreviewPrint();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);

protected:
    // Shows the page text (one page or a range) in the frame's status bar.
    virtual void OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    // The pages' places for the current zoom, page count and view size.
    void PositionPages();

    UINT m_nZoomState = ZOOM_OUT;
    UINT m_nZoomOutPages = 1; // pages shown when zoomed out
    UINT m_nMaxPages = 2;
    UINT m_nPages = 1;
    UINT m_nCurrentPage = 1;
    BOOL m_bPageNumDisplayed = FALSE;
    CSize m_sizePrinterPPI; // the printer's pixels per inch
    CSize m_sizeSheet;      // the printer's whole sheet, device pixels
    CPoint m_ptOffset;      // the printer's unprintable border, device pixels
    CSize m_sizePage;       // a page shown, client pixels
    CPoint m_ptScroll;      // how far a page larger than the view is scrolled
    CRect m_rectPages[2];   // the pages shown, client coordinates

    DECLARE_MESSAGE_MAP()
};
