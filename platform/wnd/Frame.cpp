// Frame windows: creation with the view of a creation context, the layout of bars and view,
// the active view, command routing, the status text, closing.
#include <algorithm>
#include <vector>

#include "platform/wnd/AfxApp.h"
#include "platform/wnd/AfxDoc.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/WinMenu.h"
#include "platform/wnd/WndInternal.h"

namespace {

// The first part of a string resource's "part\npart\n..." text.
CString FirstPart(const CString& s)
{
    int nl = s.Find('\n');
    // "Editor\nDoc\n" gives "Editor"; text without a newline comes back whole.
    return nl >= 0 ? s.Left(nl) : s;
}

// The icon belongs to the window class, so frames with different icons need different classes, and
// a null icon gives the plain one.
LPCTSTR FrameClass(HICON hIcon)
{
    // A system colour used as a class brush is passed as its index plus one, so that index 0 is
    // not taken for a null brush.
    return AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                               ::LoadCursor(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>((UINT_PTR)(COLOR_WINDOW + 1)), hIcon);
}

} // namespace

// The walk starts at the parent, so a frame never answers itself. Windows without a permanent C++
// object are passed over, and null means no frame was found. OnClose compares the result with this
// to tell which frame a view sits in.
CFrameWnd* CWnd::GetParentFrame() const
{
    if (!m_hWnd) return nullptr;
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->IsFrameWnd()) return static_cast<CFrameWnd*>(w);
    }
    return nullptr;
}

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // the menu the frame was made with goes with it
    if (m_hMenuDefault && ::IsMenu(m_hMenuDefault)) ::DestroyMenu(m_hMenuDefault);
    m_hMenuDefault = nullptr;
    // The application must not keep a pointer to a deleted main frame.
    if (CWinApp* app = AfxGetApp())
        if (app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // LoadFrame passes a null class when the resource has no icon; this is where such a frame gets
    // one.
    if (!cs.lpszClass) cs.lpszClass = FrameClass(nullptr);
    // UpdateFrameTitleForDocument tests this second style to put the document's name before the
    // frame's title.
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

// After FALSE the object no longer exists, whichever step failed, so a caller must drop its
// pointer. The frame must therefore have been made with new.
BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle,
                       CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName) {
        hMenu = ::LoadMenu(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
        if (!hMenu) {
            // No window was created that could end in PostNcDestroy, so it is called directly to
            // delete the object, as a failed CreateEx does.
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    int x = rect.left, y = rect.top, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    // Only the left edge is tested: with CW_USEDEFAULT there, as in rectDefault, the system picks
    // both position and size.
    if (rect.left == CW_USEDEFAULT) {
        x = y = CW_USEDEFAULT;
    } else {
        // Widened before subtracting, since extreme coordinates could overflow an int. A rect of
        // (10, 20)-(650, 500) gives 640 by 480.
        cx = (int)((long long)rect.right - rect.left);
        cy = (int)((long long)rect.bottom - rect.top);
    }
    // a failed creation has deleted this object: nothing of it is touched afterwards
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                  AfxSafeHwnd(pParentWnd), hMenu, pContext)) {
        // hMenu is a local, so it can still be used here. The window may already have taken the
        // menu with it, hence the IsMenu test.
        if (hMenu && ::IsMenu(hMenu)) ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

// One resource id names the title string, the icon and the menu. A missing string or icon is
// tolerated, but a missing menu makes Create fail and delete the frame.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString full;
    if (AfxLoadString(nIDResource, full)) m_strTitle = FirstPart(full);
    LPCTSTR id = MAKEINTRESOURCE(nIDResource);
    HICON hIcon = ::LoadIcon(AfxFindResourceHandle(id, RT_GROUP_ICON), id);
    LPCTSTR cls = hIcon ? FrameClass(hIcon) : nullptr;
    // A copy is passed because Create assigns m_strTitle from this pointer and may delete the
    // object before it returns.
    CString title = m_strTitle;
    if (!Create(cls, title, dwDefaultStyle, rectDefault, pParentWnd, id, 0, pContext)) return FALSE;
    // With a context the initial update is left to the caller, normally through
    // InitialUpdateFrame, so that views do not get it twice.
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // This is the pContext that Create handed to CreateEx.
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!OnCreateClient(lpCreateStruct, pContext)) return -1;
    // Remembers the menu the frame starts with; OnDestroy puts it back and the destructor frees it
    // if it still exists.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    // Posted rather than sent: a status bar that a derived class creates after this handler
    // returns is there when the message arrives.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a context or view class is valid and simply has no view.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

// The view starts with an empty rectangle and gets its size from RecalcLayout, which finds it by
// the id AFX_IDW_PANE_FIRST.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass) return nullptr;
    CObject* obj = pContext->m_pNewViewClass->CreateObject();
    if (!obj) return nullptr;
    // No window exists yet, so an object of the wrong class is deleted directly.
    if (!obj->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete obj;
        return nullptr;
    }
    auto* pView = static_cast<CWnd*>(obj);
    // a view whose creation fails deletes itself with its window
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID,
                       pContext))
        return nullptr;
    return pView;
}

// With bNotify FALSE only the pointer changes and neither view hears of it.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    // While the old view is being deactivated the frame has no active view, so commands routed
    // meanwhile do not reach it.
    m_pViewActive = nullptr;
    if (bNotify && pViewOld) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

// Each visible bar cuts its strip off rc in child order, and the pane gets the rest. A client area
// of 800 by 600 with a 28-pixel top bar and a 20-pixel bottom bar leaves the view (0, 28)-(800,
// 580).
void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd) return;
    CRect rc;
    GetClientRect(&rc);
    // The handles are gathered first, so that moving a window cannot disturb the walk over the
    // children.
    std::vector<HWND> kids;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        kids.push_back(c);
    for (HWND c : kids) {
        CWnd* w = FromHandlePermanent(c);
        if (!w || !w->IsKindOf(RUNTIME_CLASS(CControlBar))) continue;
        // Tests the bar's own style, as IsWindowVisible would also be false whenever the frame
        // itself is still hidden, for instance during OnCreate.
        if (!(::GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)) continue; // hidden bars take no room
        auto* bar = static_cast<CControlBar*>(w);
        DWORD align = bar->m_dwStyle & CBRS_ALIGN_ANY;
        if (!align) continue;
        BOOL horz = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
        CSize size = bar->CalcFixedLayout(TRUE, horz);
        CRect r = rc;
        if (align & CBRS_ALIGN_TOP) {
            // Clamped to the room left: with 10 pixels free, a 28-pixel bar gets 10 and rc becomes
            // empty, not inverted.
            r.bottom = std::min(rc.bottom, rc.top + std::max(0, size.cy));
            rc.top = r.bottom;
        } else if (align & CBRS_ALIGN_BOTTOM) {
            r.top = std::max(rc.top, rc.bottom - std::max(0, size.cy));
            rc.bottom = r.top;
        } else if (align & CBRS_ALIGN_LEFT) {
            r.right = std::min(rc.right, rc.left + std::max(0, size.cx));
            rc.left = r.right;
        } else {
            r.left = std::max(rc.left, rc.right - std::max(0, size.cx));
            rc.right = r.left;
        }
        ::MoveWindow(c, r.left, r.top, r.Width(), r.Height(), TRUE);
    }
    // Must come after the loop, when rc has lost the strips of all the bars.
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(pane, rc.left, rc.top, std::max(0, rc.Width()), std::max(0, rc.Height()),
                     TRUE);
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    // A minimized frame has no useful client area; laying out then would squeeze the view to
    // nothing.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The focus is passed on so that the keyboard goes to the view, not to the frame.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

// ---- Status text ---------------------------------------------------------------------------

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    CString s;
    AfxLoadString(nID, s);
    rMessage = FirstPart(s);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    // Sent, not posted, so lpszText only has to stay valid until this call returns.
    SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID);
}

// Text in lParam wins over a string id in wParam; with both zero the bar is cleared. The answer is
// the id of the previous message.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    if (CWnd* bar = GetMessageBar()) {
        CString text;
        if (lParam)
            text = reinterpret_cast<LPCTSTR>(lParam);
        else if (wParam)
            GetMessageString((UINT)wParam, text);
        // a status bar shows it in its first stretching (ID_SEPARATOR) pane
        if (bar->IsKindOf(RUNTIME_CLASS(CStatusBar))) {
            auto* status = static_cast<CStatusBar*>(bar);
            int index = status->CommandToIndex(ID_SEPARATOR);
            if (index >= 0) status->SetPaneText(index, text);
        } else {
            bar->SetWindowText(text);
        }
    }
    // Both ids are set alike, so OnIdleUpdateCmdUI sends nothing until m_nIDTracking changes.
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    return (LRESULT)nIDLast;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // the bars' items are updated through the frame's command route
    std::vector<HWND> kids;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        kids.push_back(c);
    for (HWND c : kids) {
        CWnd* w = FromHandlePermanent(c);
        if (w && w->IsKindOf(RUNTIME_CLASS(CControlBar)))
            static_cast<CControlBar*>(w)->OnUpdateCmdUI(this, (BOOL)wParam);
    }
    if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
    return 0;
}

// ---- Showing -------------------------------------------------------------------------------

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // Stays null if the frame already had an active view; the activation calls below are then
    // skipped.
    CView* pView = nullptr;
    if (!GetActiveView()) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pane);
            // No notification yet: the view has not had its initial update. It is told of its
            // activation at the end, once the frame is shown.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // A handler of the initial update may destroy the frame and thereby delete this object, so
        // the handle is kept in a local and tested before any member is used.
        HWND self = m_hWnd;
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (!::IsWindow(self)) return;
        if (pView) pView->OnActivateFrame(WA_INACTIVE, this);
        int nCmdShow = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            // The show command the application was started with applies once; resetting it to -1
            // lets ActivateFrame choose from then on.
            nCmdShow = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView) pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 means "as needed": a hidden frame is shown, a minimized one restored, and any other keeps
    // its state.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* pDoc = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && pDoc ? (LPCTSTR)pDoc->GetTitle() : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    CString text;
    // With title "Editor" and document "a.txt" this gives "a.txt - Editor", the other branch
    // "Editor - a.txt". A null or empty name leaves just "Editor".
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (lpszDocName && *lpszDocName) text = CString(lpszDocName) + " - ";
        text += m_strTitle;
    } else {
        text = m_strTitle;
        if (lpszDocName && *lpszDocName) text += CString(" - ") + lpszDocName;
    }
    CString old;
    GetWindowText(old);
    // Skips the call when nothing changed, which spares a needless caption repaint.
    if (old != text) SetWindowText(text);
}

// ---- Routing -------------------------------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The order is active view, frame, application, and the first to answer TRUE ends the search.
    // A view's handler thus overrides the frame's for the same command.
    if (CView* pView = GetActiveView())
        if (pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWinApp* app = AfxGetApp())
        if (app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return FALSE;
}

// ---- Closing -------------------------------------------------------------------------------

void CFrameWnd::OnClose()
{
    // An installed close procedure replaces the whole of the normal closing, including the
    // question to save.
    if (m_lpfnCloseProc) {
        m_lpfnCloseProc(this);
        return;
    }
    HWND self = m_hWnd;
    CDocument* pDoc = GetActiveDocument();
    if (pDoc && !pDoc->CanCloseFrame(this)) return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // the main frame closes every document first
        if (!pDoc && !app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        if (!::IsWindow(self)) return; // the documents took the frame with them
        // Read again because closing the documents may have deleted the one found before.
        pDoc = GetActiveDocument();
    }
    if (pDoc && pDoc->m_bAutoDelete) {
        // A document shown in several frames must survive the closing of one. With views in frames
        // A and B, closing A finds B's view, so only A is destroyed and the document stays open.
        BOOL otherFrame = FALSE;
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos && !otherFrame) otherFrame = pDoc->GetNextView(pos)->GetParentFrame() != this;
        if (!otherFrame) {
            pDoc->OnCloseDocument(); // destroys this frame
            return;
        }
        pDoc->PreCloseFrame(this);
    }
    DestroyWindow();
}

// The system destroys the menu attached to a window along with it. With the default menu back on,
// a menu swapped in meanwhile survives for its owner, and the destructor's IsMenu test finds the
// default one gone.
void CFrameWnd::OnDestroy()
{
    // the frame's own menu goes back on before the window goes
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault && ::IsMenu(m_hMenuDefault))
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    // Runs after the last window message, so nothing may use the frame once its window is
    // destroyed.
    delete this;
}
