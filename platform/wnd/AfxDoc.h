// Documents, views, document templates and the document manager of the framework.
//
// A document template knows three run-time classes (document, frame, view) and a resource id
// (the frame's menu, title and icon, and the document strings "window title\ndocument
// name\nnew-file name\nfilter name\nfilter extension\n..."). Opening a document through a
// single-document template reuses its one document when there is one (after SaveModified)
// and otherwise makes the document and a frame whose view the frame's OnCreateClient makes;
// every object comes from CRuntimeClass::CreateObject.
//
// Ownership: documents (m_bAutoDelete), views and frames live on the heap. A view is deleted
// when its window is destroyed and leaves its document then; a document left without views
// closes itself (OnCloseDocument) and is deleted. Closing a frame (WM_CLOSE) asks the document
// to SaveModified first when the frame holds its last view. The application's document
// manager owns the templates added to it.
//
// Documents are stored and loaded through CArchive and Serialize. Saving writes a new file
// beside the target and puts it in the target's place only once Serialize has succeeded, so
// a failed save leaves the previous file as it was. Failures are told through the message-box
// hook with the framework's prompts (AFX_IDP_FAILED_TO_OPEN_DOC, AFX_IDP_FAILED_TO_SAVE_DOC,
// AFX_IDP_INVALID_FILENAME, AFX_IDP_FAILED_TO_CREATE_DOC); "save changes?" is
// AFX_IDP_ASK_TO_SAVE (MB_YESNOCANCEL).
#pragma once

#include "platform/core/Archive.h"
#include "platform/wnd/AfxFrame.h"

class CDC;
class CView;
class CDocTemplate;

#ifndef BEFORE_START_POSITION
#define BEFORE_START_POSITION ((POSITION)(INT_PTR)-1)
#endif

class V3D_API CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    // Leaves the template; views still attached are detached (they no longer name it).
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The full path; the title becomes the path's file name.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // The views, in the order they were added.
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // OnUpdate of every view but the sender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);
    // After a view came or went: the last view gone closes an auto-delete document.
    virtual void OnChangedViewList();
    virtual void UpdateFrameCounts();

    virtual void DeleteContents() {}
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys the frames of its views, empties the document, deletes it when auto-delete.
    virtual void OnCloseDocument();
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving,
                                         UINT nIDPDefault);
    virtual CFile* GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    // TRUE when the frame may close: another frame still shows the document, or SaveModified
    // agreed.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Asks "save changes?" when modified: Yes saves (FALSE when the save fails), No goes on,
    // Cancel answers FALSE.
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd* pFrame) { (void)pFrame; }
    // Saves under the name (none: asks for one with the save dialog); bReplace makes it the
    // document's path.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    // Routes to the document's own message map, then to its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    CPtrList m_viewList;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    DECLARE_MESSAGE_MAP()
};

class V3D_API CView : public CWnd {
    DECLARE_DYNAMIC(CView)
protected:
    CView() = default;

public:
    // Leaves its document.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual BOOL IsSelected(const CObject* pDocItem) const;

    virtual void OnDraw(CDC* pDC) = 0;
    // Default: OnUpdate(null, 0, null).
    virtual void OnInitialUpdate();
    // Default: the whole view is invalidated.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // The view becomes the active one (it takes the focus when its frame is active) or stops
    // being it.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);

    // Printing. Defaults: preparation answers TRUE, OnPrint draws with OnDraw, the others do
    // nothing.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState);
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

    // The view's own message map, then its document's routing.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    CDocument* m_pDocument = nullptr;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};

class V3D_API CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass);

public:
    // Its documents stay (they no longer name a template).
    ~CDocTemplate() override;

    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen
    };

    // Reads the document strings (string resource m_nIDResource) when not read yet.
    virtual void LoadTemplate();
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    // A new document of the document class, added to the template (null when the class
    // cannot be created).
    virtual CDocument* CreateNewDocument();
    // A new frame of the frame class made with LoadFrame(m_nIDResource) and a context naming
    // the document, the view class, this template and pOther (null on failure).
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    // A null path opens a new, empty document.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    // yesAlreadyOpen for a document of this template with that path, yesAttemptNative for a
    // name with the template's extension, else yesAttemptForeign.
    virtual Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch);

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    // Deleted with the document manager that holds it.
    BOOL m_bAutoDelete = TRUE;
};

class V3D_API CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    // The single-document procedure: the existing document (whose frame is the application's
    // main window) is reused after SaveModified agrees, else a document and its frame are
    // made; then OnNewDocument (no path) or OnOpenDocument. A failure to make the document or
    // the frame shows AFX_IDP_FAILED_TO_CREATE_DOC; a failed open of a reused document keeps
    // it as it was when the failure left it untouched, else it becomes a new, empty document.
    // Null on every failure.
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    // The document name of the strings, else the framework's "untitled".
    void SetDefaultTitle(CDocument* pDocument) override;

protected:
    CDocument* m_pOnlyDoc = nullptr;
};

// The application's templates and what goes through all of them.
class V3D_API CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager() = default;
    // Deletes the auto-delete templates it holds.
    ~CDocManager() override;

    // Takes the template (and reads its strings). A null template only ends the static
    // registration phase: templates registered before it are taken over, none otherwise.
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    virtual POSITION GetFirstDocTemplatePosition() const;
    virtual CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual int GetDocumentCount();
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    // The template that matches best opens the file; a document already open with that path
    // is given back (its frame activated) instead.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // The open or save dialog, with one filter per template that has one and "all files";
    // fileName is the start name and the answer. FALSE when cancelled.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                  BOOL bOpenFileDialog, CDocTemplate* pTemplate);
    // A new document of the first template (choosing among several is not offered).
    virtual void OnFileNew();
    // The open dialog, then OpenDocumentFile through the application.
    virtual void OnFileOpen();

    // TRUE until the first AddDocTemplate(null).
    static BOOL bStaticInit;

    CPtrList m_templateList;
};
