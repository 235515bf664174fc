// The view's printing and print preview commands and the frame's preview mode.
#include <algorithm>

#include "platform/gdi/AfxGdi.h"
#include "platform/wnd/AfxApp.h"
#include "platform/wnd/AfxDlgs.h"
#include "platform/wnd/AfxDoc.h"
#include "platform/wnd/AfxFrame.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/AfxPreview.h"
#include "platform/wnd/WinMenu.h"

// ---- CPrintInfo and CPrintPreviewState -----------------------------------------------------

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION))
{
    // The widest range a WORD can hold; OnPrepareDC reads a maximum of 0xFFFF as a document of
    // unknown length.
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo()
{
    // The printer context belongs to this object, so code that attaches a CDC to it must detach
    // before that CDC is destroyed, or the handle is deleted twice.
    if (m_pPD && m_pPD->m_pd.hDC) ::DeleteDC(m_pPD->m_pd.hDC);
    delete m_pPD;
}

void CPrintInfo::SetMinPage(UINT nMinPage)
{
    // Held at 0xFFFF before the cast, since a plain cast would wrap: 70000 would become 4464.
    m_pPD->m_pd.nMinPage = (WORD)std::min<UINT>(nMinPage, 0xFFFF);
}
void CPrintInfo::SetMaxPage(UINT nMaxPage)
{
    m_pPD->m_pd.nMaxPage = (WORD)std::min<UINT>(nMaxPage, 0xFFFF);
}
UINT CPrintInfo::GetMinPage() const
{
    return m_pPD->m_pd.nMinPage;
}
UINT CPrintInfo::GetMaxPage() const
{
    return m_pPD->m_pd.nMaxPage;
}
UINT CPrintInfo::GetFromPage() const
{
    return m_pPD->m_pd.nFromPage;
}
UINT CPrintInfo::GetToPage() const
{
    return m_pPD->m_pd.nToPage;
}

// Starts with only the status bar's bit, so the first OnSetPreviewMode hides the other control
// bars it finds.
CPrintPreviewState::CPrintPreviewState() : dwStates(AFX_CONTROLBAR_MASK(AFX_IDW_STATUS_BAR)) {}

// ---- Printing ------------------------------------------------------------------------------

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo || !pInfo->m_pPD) return FALSE;
    CWinApp* app = AfxGetApp();
    PRINTDLG& pd = pInfo->m_pPD->m_pd;
    // The range starts as the whole document, so a view calls SetMaxPage before coming here: a
    // maximum of 5 gives pages 1 to 5.
    pd.nFromPage = (WORD)pInfo->GetMinPage();
    pd.nToPage = (WORD)pInfo->GetMaxPage();
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        // No dialog: the application's printer (asking for one only when there is none).
        if (!pd.hDC) {
            // The defaults may name a printer without giving a context, hence the separate
            // CreatePrinterDC below; a cancelled dialog ends the job.
            if (!app->GetPrinterDeviceDefaults(&pd) && app->DoPrintDialog(pInfo->m_pPD) != IDOK)
                return FALSE;
            if (!pd.hDC && !pInfo->m_pPD->CreatePrinterDC()) return FALSE;
        }
    } else if (app->DoPrintDialog(pInfo->m_pPD) != IDOK) {
        return FALSE;
    }
    if (!pd.hDC) return FALSE;
    AfxLoadString(AFX_IDS_PREVIEWPAGEDESC, pInfo->m_strPageDesc);
    return TRUE;
}

// With a maximum of 3 each page goes on; with 0xFFFF page 1 goes on and page 2 stops the loop in
// OnFilePrint. An override that finds its own end of text can set m_bContinuePrinting itself. A
// null pInfo leaves nothing to decide.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // A document whose length is not known prints one page.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    const MSG* msg = AfxGetCurrentMessage();
    // Both print commands land here, and the message being handled tells them apart.
    if (msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT)
        info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info)) return;
    // A view that accepted without preparing prints on the application's printer.
    if (!info.m_pPD->m_pd.hDC) {
        info.m_bDirect = TRUE;
        if (!DoPreparePrinting(&info)) return;
    }
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    DOCINFO doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title;
    CDC dcPrint;
    dcPrint.Attach(info.m_pPD->m_pd.hDC);
    dcPrint.m_bPrinting = TRUE;
    OnBeginPrinting(&dcPrint, &info);
    CWnd* mainWnd = AfxGetMainWnd();
    const BOOL mainEnabled = mainWnd && mainWnd->IsWindowEnabled();
    // Input to the main window is blocked for the length of the job; it is enabled again only if
    // it was enabled before.
    if (mainEnabled) mainWnd->EnableWindow(FALSE);
    info.m_nJobNumber = dcPrint.StartDoc(&doc);
    if (info.m_nJobNumber == SP_ERROR) {
        if (mainEnabled) mainWnd->EnableWindow(TRUE);
        // OnBeginPrinting has run, so its partner must run on this path as well, while the context
        // is still attached.
        OnEndPrinting(&dcPrint, &info);
        dcPrint.Detach();
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }
    // The range held inside the document's pages, printed forwards or backwards.
    auto clamp = [&](UINT page) {
        return std::min(std::max(page, info.GetMinPage()), info.GetMaxPage());
    };
    const UINT first = clamp(info.GetFromPage());
    UINT last = clamp(info.GetToPage());
    // Pages 2 to 5 give step 1 and end 6; 5 to 2 gives step -1 and end 1. The end lies one step
    // past the last page, so the loop can test for inequality in both directions.
    const int step = last >= first ? 1 : -1;
    const UINT end = last == 0xFFFF ? 0xFFFF : last + step;
    BOOL failed = FALSE;
    for (info.m_nCurPage = first; info.m_nCurPage != end; info.m_nCurPage += step) {
        // This first call decides whether the page exists, before a page is started, and sets the
        // mapping that DPtoLP uses below.
        OnPrepareDC(&dcPrint, &info);
        if (!info.m_bContinuePrinting) break;
        info.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES),
                                dcPrint.GetDeviceCaps(VERTRES));
        dcPrint.DPtoLP(&info.m_rectDraw);
        if (dcPrint.StartPage() < 0) {
            failed = TRUE;
            break;
        }
        // Prepared again in case starting the page reset the context; m_bContinuePrinting is not
        // looked at after this call.
        OnPrepareDC(&dcPrint, &info);
        OnPrint(&dcPrint, &info);
        if (dcPrint.EndPage() < 0) {
            failed = TRUE;
            break;
        }
        if (info.m_nCurPage == 0xFFFF) break; // the last page there can be
    }
    if (failed)
        dcPrint.AbortDoc();
    else
        dcPrint.EndDoc();
    if (mainEnabled) mainWnd->EnableWindow(TRUE);
    OnEndPrinting(&dcPrint, &info);
    dcPrint.Detach(); // the print information deletes the context
    // A page the printer could not take is not passed over in silence.
    if (failed) AfxMessageBox("打印未能完成：有一页未能输出。", MB_OK | MB_ICONEXCLAMATION);
}

// ---- Preview -------------------------------------------------------------------------------

namespace {

// Closing the frame while it previews closes the preview first.
void PreviewCloseProc(CFrameWnd* pFrame)
{
    if (auto* view = dynamic_cast<CPreviewView*>(pFrame->GetActiveView())) view->OnPreviewClose();
}

} // namespace

void CView::OnFilePrintPreview()
{
    auto* state = new CPrintPreviewState;
    state->lpfnCloseProc = PreviewCloseProc;
    // On FALSE the state is still ours to delete; on TRUE it belongs to the preview view.
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), state)) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        delete state;
    }
}

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState)
{
    if (!pPrintView || !pPreviewViewClass || !pState) return FALSE;
    CFrameWnd* frame = GetParentFrame();
    // A view outside a frame previews in the main window instead, which is why OnEndPrintPreview
    // compares frames.
    if (!frame) frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame || !frame->GetSafeHwnd()) return FALSE;
    CObject* made = pPreviewViewClass->CreateObject();
    auto* view = dynamic_cast<CPreviewView*>(made);
    if (!view) {
        delete made;
        return FALSE;
    }
    if (!pState->lpfnCloseProc) pState->lpfnCloseProc = PreviewCloseProc;
    view->m_pOrigView = this;
    view->m_pPreviewState = pState;
    // Must precede creating the preview view: it hides the frame's pane and takes its id away, so
    // the new view can have AFX_IDW_PANE_FIRST.
    frame->OnSetPreviewMode(TRUE, pState);
    view->m_pToolBar = new CDialogBar;
    if (!view->m_pToolBar->Create(frame, MAKEINTRESOURCE(nIDResource), CBRS_TOP,
                                  AFX_IDW_PREVIEW_BAR)) {
        frame->OnSetPreviewMode(FALSE, pState);
        delete view->m_pToolBar;
        view->m_pToolBar = nullptr;
        // Cut loose before the delete, because the view deletes the state it holds and the caller
        // deletes it too on FALSE.
        view->m_pPreviewState = nullptr;
        delete view;
        return FALSE;
    }
    CCreateContext context;
    context.m_pCurrentFrame = frame;
    context.m_pCurrentDoc = GetDocument();
    context.m_pLastView = this;
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), frame,
                      AFX_IDW_PANE_FIRST, &context)) {
        // The window was not made, so the object is still ours.
        view->m_pToolBar->DestroyWindow();
        delete view->m_pToolBar;
        view->m_pToolBar = nullptr;
        frame->OnSetPreviewMode(FALSE, pState);
        view->m_pPreviewState = nullptr;
        delete view;
        return FALSE;
    }
    pState->pViewActiveOld = frame->GetActiveView();
    if (CView* active = frame->GetActiveView()) active->OnActivateView(FALSE, active, active);
    if (!view->SetPrintView(pPrintView)) {
        // The preview ends at once; the state goes with the view.
        view->OnPreviewClose();
        // TRUE although nothing is shown: the state is already gone, and FALSE would make
        // OnFilePrintPreview delete it again.
        return TRUE;
    }
    frame->SetActiveView(view);
    view->m_pToolBar->OnUpdateCmdUI(view, FALSE);
    frame->RecalcLayout();
    frame->UpdateWindow();
    return TRUE;
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView)
{
    if (!pView) return;
    if (pView->m_pPrintView) OnEndPrinting(pDC, pInfo);
    CFrameWnd* frame = pView->GetParentFrame();
    if (!frame) return;
    CPrintPreviewState* state = pView->m_pPreviewState;
    frame->OnSetPreviewMode(FALSE, state);
    frame->SetActiveView(state ? state->pViewActiveOld : nullptr);
    // When the preview borrowed another frame, SetActiveView above did not concern this view, so
    // it is activated directly.
    if (frame != GetParentFrame()) OnActivateView(TRUE, this, this);
    pView->DestroyWindow(); // the view deletes itself, and the state with it
    // Only the frame is used from here on, since the preview view and its state are gone.
    frame->RecalcLayout();
    frame->SendMessage(WM_SETMESSAGESTRING, (WPARAM)AFX_IDS_IDLEMESSAGE, 0);
    frame->UpdateWindow();
}

// ---- The frame's preview mode --------------------------------------------------------------

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    if (!pState) return;
    // The bars with the first 32 control-bar ids: shown as the state says, and the state
    // keeps how they were.
    DWORD old = 0;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        const UINT id = (UINT)::GetDlgCtrlID(h);
        // One bit per id in a 32-bit mask, so later ids have no bit to keep.
        if (id < AFX_IDW_CONTROLBAR_FIRST || id > AFX_IDW_CONTROLBAR_FIRST + 31) continue;
        if (!dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(h))) continue;
        const DWORD mask = (DWORD)AFX_CONTROLBAR_MASK(id);
        if (::IsWindowVisible(h)) old |= mask;
        ::ShowWindow(h, (pState->dwStates & mask) ? SW_SHOWNA : SW_HIDE);
    }
    // Each call swaps the wanted set for the set that was showing. With a toolbar and the status
    // bar visible, entering shows the status bar alone and stores both; leaving shows both again.
    // The calls must therefore come in pairs with the same state.
    pState->dwStates = old;
    if (bPreview) {
        m_lpfnCloseProc = pState->lpfnCloseProc;
        // The frame's view gives its place (and its id) to the preview's.
        if (HWND pane = ::GetDlgItem(m_hWnd, (int)pState->nIDMainPane)) {
            ::ShowWindow(pane, SW_HIDE);
            ::SetWindowLongPtr(pane, GWLP_ID, AFX_IDW_PANE_SAVE);
        }
        pState->hMenu = ::GetMenu(m_hWnd);
        if (pState->hMenu) ::SetMenu(m_hWnd, nullptr);
    } else {
        m_lpfnCloseProc = nullptr;
        // The preview window still exists until OnEndPrintPreview destroys it, so it is given
        // another id first; otherwise GetDlgItem below could find the preview instead of the old
        // pane.
        if (HWND saved = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_SAVE)) {
            if (HWND preview = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
                ::SetWindowLongPtr(preview, GWLP_ID, AFX_IDW_PANE_SAVE + 1);
            ::SetWindowLongPtr(saved, GWLP_ID, (LONG_PTR)pState->nIDMainPane);
        }
        if (pState->hMenu) ::SetMenu(m_hWnd, pState->hMenu);
        pState->hMenu = nullptr;
        RecalcLayout();
        if (HWND pane = ::GetDlgItem(m_hWnd, (int)pState->nIDMainPane)) ::ShowWindow(pane, SW_SHOW);
    }
}
