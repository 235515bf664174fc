// The view's printing and print preview commands and the frame's preview mode. Printing is
// not available yet: preparation answers FALSE, so the print and preview commands stop before
// anything is drawn.
#include "platform/wnd/AfxDoc.h"

BOOL CView::DoPreparePrinting(CPrintInfo*)
{
    return FALSE;
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnFilePrint() {}

void CView::OnFilePrintPreview() {}

BOOL CView::DoPrintPreview(UINT, CView*, CRuntimeClass*, CPrintPreviewState*)
{
    return FALSE;
}

void CView::OnEndPrintPreview(CDC*, CPrintInfo*, POINT, CPreviewView*) {}

void CFrameWnd::OnSetPreviewMode(BOOL, CPrintPreviewState*) {}
