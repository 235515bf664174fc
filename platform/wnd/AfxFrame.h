// Frame windows of the document/view framework.
//
// A CFrameWnd is a top-level window (made on the heap: it deletes itself when its window is
// destroyed) whose client area holds control bars along its sides and one view in what is
// left. RecalcLayout goes through the frame's children in their z-order (creation order) and
// gives each visible control bar with an alignment style (CBRS_ALIGN_TOP, _BOTTOM, _LEFT,
// _RIGHT) a strip of the remaining rectangle, as thick as the bar's CalcFixedLayout says; the
// child with the id AFX_IDW_PANE_FIRST (the view) gets the rest. Bars are not dragged, floated
// or docked into each other.
//
// Commands reaching the frame (menus, toolbar buttons, WM_COMMAND sent to it) are routed to
// the active view first (which passes them on to its document and the document's template),
// then to the frame's own message map, then to the application object.
//
// The status text: the status bar (the child with id AFX_IDW_STATUS_BAR) shows in its first
// ID_SEPARATOR pane what WM_SETMESSAGESTRING or SetMessageText gives it: a text, or the part
// before '\n' of a string resource; AFX_IDS_IDLEMESSAGE is the idle message, posted once
// when the frame is created.
#pragma once

#include "platform/wnd/AfxBars.h"
#include "platform/wnd/AfxPrint.h"
#include "platform/wnd/AfxWnd.h"

class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;

// ---- Framework identifiers -----------------------------------------------------------------

// String resources of the framework (the framework's own module holds Chinese texts,
// language 2052; a host's string of the same id is found first).
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_UNTITLED 0xE007
#define AFX_IDS_SAVEFILE 0xF000
#define AFX_IDS_SAVEFILECOPY 0xF001
#define AFX_IDS_OPENFILE 0xF002
#define AFX_IDS_ALLFILTER 0xF003
#define AFX_IDP_INVALID_FILENAME 0xF100
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
#define AFX_IDP_ASK_TO_SAVE 0xF103
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104
#define AFX_IDP_COMMAND_FAILURE 0xF109

// Window ids
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF

// Commands
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141

// Frame styles (they share bits with window styles, as in the framework)
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00010000L
#define FWS_SNAPTOBARS 0x00020000L

// Sent to the frame's descendants before a frame is first shown; views run OnInitialUpdate.
#define WM_INITIALUPDATE 0x0364

// The style of a view made by a frame (the border becomes a client edge).
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

// What a frame needs to make its view: passed through CreateWindowEx's parameter to the
// frame's OnCreate (and from there to the view's).
struct V3D_API CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class V3D_API CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // The default position and size of a new frame (CW_USEDEFAULT).
    static const CRect rectDefault;

    // Makes the frame window. A menu name that names no menu resource fails the creation
    // (the object is then deleted, as after any failed creation). The context, when given,
    // makes the view in OnCreateClient.
    using CWnd::Create;
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Create with the resources of nIDResource: the title is the first part (before '\n') of
    // its string, the menu its menu resource, the class icon its icon when there is one.
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // Makes the view of the context (when it names a view class) as pane AFX_IDW_PANE_FIRST.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    virtual CView* GetActiveView() const { return m_pViewActive; }
    // bNotify: the old and the new view hear of it through OnActivateView.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // The active view's document, else null.
    virtual CDocument* GetActiveDocument();
    BOOL IsFrameWnd() const override { return TRUE; }

    // Bars along the sides, the view in the rest (see above).
    virtual void RecalcLayout(BOOL bNotify = TRUE);

    // The status bar (or whichever child has id AFX_IDW_STATUS_BAR), else null.
    virtual CWnd* GetMessageBar();
    // The part before '\n' of string resource nID (empty when there is none).
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);

    // Makes the pane view active (when none is), sends WM_INITIALUPDATE to the descendants
    // and shows the frame when bMakeVisible, then updates the title.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows the frame (nCmdShow -1: normal when hidden, restored when minimised) and brings it
    // to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    // With FWS_ADDTOTITLE the window text becomes "<document> - <title>" (FWS_PREFIXTITLE,
    // which LoadFrame's default style implies) or "<title> - <document>".
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    LPCTSTR GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

    // Print preview: the frame's part of entering and leaving it (bars, menu, view).
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    BOOL m_bAutoMenuEnable = TRUE;
    UINT m_nIDHelp = 0;
    CString m_strTitle;
    HMENU m_hMenuDefault = nullptr;
    // Called by OnClose instead of closing while set (print preview sets it).
    void (*m_lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    CView* m_pViewActive = nullptr;

    DECLARE_MESSAGE_MAP()
};
