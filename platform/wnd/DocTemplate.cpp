// Document templates, the single-document procedure, the document manager and the
// application's document commands.
#include <string>

#include "platform/wnd/AfxApp.h"
#include "platform/wnd/AfxDlgs.h"
#include "platform/wnd/AfxDoc.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/WndInternal.h"

namespace {

// Part n of a "part\npart\n..." text.
CString SubString(const CString& full, int n)
{
    // Skips n newlines, then takes the text up to the next one. For "a\nbc\nd" and n = 1, the
    // first newline is at 1, so start becomes 2, end is 4 and the result is "bc". Too few newlines
    // give an empty string, which callers can't tell from a part that is present but empty.
    int start = 0;
    for (int i = 0; i < n; ++i) {
        int nl = full.Find('\n', start);
        if (nl < 0) return CString();
        start = nl + 1;
    }
    // The last part has no newline after it, so it runs to the end of the text.
    int end = full.Find('\n', start);
    return end < 0 ? full.Mid(start) : full.Mid(start, end - start);
}

// An empty tail matches nothing, so a template without an extension doesn't claim every path. For
// "notes.TXT" and ".txt", n is 9 and m is 4, and Mid(5) gives ".TXT", which matches without regard
// to case.
bool EndsWithNoCase(const CString& s, const CString& tail)
{
    int n = s.GetLength(), m = tail.GetLength();
    return m > 0 && n >= m && s.Mid(n - m).CompareNoCase(tail) == 0;
}

} // namespace

// ---- Templates -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass)
{
    CDocTemplate::LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    // Loads only while the string is empty, so repeated calls are harmless and a load that gave
    // nothing is tried again when the template is registered with the manager.
    if (m_strDocStrings.IsEmpty()) AfxLoadString(m_nIDResource, m_strDocStrings);
}

// The result is TRUE even when the part is missing, so callers have to test rString for being
// empty as well.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString = SubString(m_strDocStrings, (int)index);
    return TRUE;
}

// Only the back pointer is set here; remembering the document is left to the derived template.
void CDocTemplate::AddDocument(CDocument* pDoc)
{
    if (pDoc) pDoc->m_pDocTemplate = this;
}

// The pointer is cleared only if it still names this template, so a document that has since moved
// to another template keeps its new link.
void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (pDoc && pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

// Returns null if there is no document class, creation fails, or the object is not a CDocument.
// The kind check must come before the static_cast, which checks nothing itself.
CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass) return nullptr;
    CObject* obj = m_pDocClass->CreateObject();
    if (!obj) return nullptr;
    if (!obj->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete obj;
        return nullptr;
    }
    auto* pDoc = static_cast<CDocument*>(obj);
    AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context is a local whose address goes to LoadFrame, so it is valid only during that call
    // and must not be kept by the frame or view.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass) return nullptr;
    CObject* obj = m_pFrameClass->CreateObject();
    if (!obj) return nullptr;
    if (!obj->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete obj;
        return nullptr;
    }
    auto* pFrame = static_cast<CFrameWnd*>(obj);
    // a frame that fails to load has deleted itself
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    if (pFrame) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document that refuses, so the ones after it are not asked. FALSE means the
// caller should not go on to close or replace anything.
BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // GetNextDoc moves pos on before OnCloseDocument runs, so the walk does not depend on the
    // document surviving its own closing.
    POSITION pos = GetFirstDocPosition();
    while (pos) GetNextDoc(pos)->OnCloseDocument();
}

// Ranks how well this template suits a path: a document already open under the full path wins,
// then a matching extension, then yesAttemptForeign for everything else. It never answers
// noAttempt, so any registered template can serve as a fallback.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    CString full = v3d_internal::DocumentFullPath(lpszPathName);
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc->GetPathName() == full) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt)) {
        // Only the first extension of a list counts: ".txt;.log" is cut to ".txt".
        int semi = ext.Find(';');
        if (semi >= 0) ext = ext.Left(semi);
        if (EndsWithNoCase(CString(lpszPathName), ext)) return yesAttemptNative;
    }
    return yesAttemptForeign;
}

// ---- Single-document templates -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                       CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // the document outlives its template: it must not call back into it
    if (m_pOnlyDoc && m_pOnlyDoc->m_pDocTemplate == this) m_pOnlyDoc->m_pDocTemplate = nullptr;
    m_pOnlyDoc = nullptr;
}

// With at most one document there is no real list to walk. BEFORE_START_POSITION serves as a
// non-null marker for "one document still to come", and GetNextDoc turns it into null after one
// step.
POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    return m_pOnlyDoc ? BEFORE_START_POSITION : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    CDocument* pDoc = rPos == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return pDoc;
}

// A different document already held loses its back pointer but is not deleted here. Adding the
// same document again changes nothing.
void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    if (!pDoc) return;
    if (m_pOnlyDoc && m_pOnlyDoc != pDoc) CDocTemplate::RemoveDocument(m_pOnlyDoc);
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

// The document is forgotten, not deleted. With the slot empty, the next OpenDocumentFile creates a
// new document instead of reusing one.
void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) AfxLoadString(AFX_IDS_UNTITLED, name);
    pDocument->SetTitle(name);
}

// A null path makes a new document, otherwise the file is loaded. Either the held document is
// reused in the main window, or a document and frame are created; bCreated records which, because
// only newly created objects may be torn down on failure. Null is returned on failure and also
// when the user declines to give up unsaved changes.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = nullptr;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    if (m_pOnlyDoc) {
        // reuse the document (its frame is the main window)
        pDocument = m_pOnlyDoc;
        // Asked before anything is altered, so a refusal leaves the current document and its frame
        // as they were.
        if (!pDocument->SaveModified()) return nullptr;
        CWnd* main = AfxGetMainWnd();
        if (!main) main = AfxGetApp()->m_pMainWnd;
        if (main && main->IsFrameWnd()) pFrame = static_cast<CFrameWnd*>(main);
        if (!pFrame) {
            // no frame to show it in
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
    } else {
        pDocument = CreateNewDocument();
        bCreated = TRUE;
    }
    if (!pDocument) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (!pFrame) {
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE; // a frame that fails must not take the document
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (!pFrame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            delete pDocument;
            return nullptr;
        }
    }
    // a new frame that has to go again takes its view and, with the last view, the document;
    // a frame without a view leaves the document to be deleted here
    auto dropNewFrame = [&]() {
        // The view test must precede DestroyWindow: destroying the frame can take the document
        // with it, and pDocument could then no longer be read.
        bool viewless = pDocument->GetFirstViewPosition() == nullptr;
        pFrame->DestroyWindow();
        if (viewless) delete pDocument;
    };
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!bMakeVisible) pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument()) {
            if (bCreated) dropNewFrame();
            return nullptr;
        }
    } else {
        // Clearing the flag first turns it into a probe for a failed load. If it is still FALSE
        // afterwards, the old content was not touched and the saved value is put back, so earlier
        // unsaved edits still count as modified. If it is TRUE, the load had already changed the
        // document.
        BOOL bWasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            if (bCreated) {
                dropNewFrame();
            } else if (!pDocument->IsModified()) {
                pDocument->SetModifiedFlag(bWasModified); // the document is untouched
            } else {
                // the failed load emptied the document: it becomes a new one
                SetDefaultTitle(pDocument);
                pDocument->OnNewDocument();
            }
            return nullptr;
        }
        // The path is assigned only after a successful load, so a failed open does not attach the
        // new name to the document.
        pDocument->SetPathName(lpszPathName);
    }
    CWinApp* app = AfxGetApp();
    // The first frame created becomes the main window, which is where a later call looks for the
    // frame when it reuses the document.
    if (bCreated && !app->m_pMainWnd) {
        app->m_pMainWnd = pFrame;
        if (!AfxGetMainWnd()) AfxSetMainWnd(pFrame);
    }
    // Comes last so that the views get their first update from a document that is already loaded
    // or initialised.
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---- Document manager ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDocManager, CObject)

BOOL CDocManager::bStaticInit = TRUE;

// Deletes only the templates marked m_bAutoDelete; others remain with whoever made them. GetNext
// advances pos before the delete, and the list itself holds plain pointers.
CDocManager::~CDocManager()
{
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        if (pTemplate->m_bAutoDelete) delete pTemplate;
    }
    m_templateList.RemoveAll();
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (!pTemplate) {
        bStaticInit = FALSE; // templates are not registered while globals are built
        return;
    }
    // Registering a template twice would put it in the list twice, and the destructor would then
    // delete it twice.
    if (m_templateList.Find(pTemplate)) return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return m_templateList.GetHeadPosition();
}

// pos must be non-null, from GetFirstDocTemplatePosition or an earlier call; it is advanced to the
// next template, or to null after the last.
CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

int CDocManager::GetDocumentCount()
{
    int count = 0;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        POSITION d = pTemplate->GetFirstDocPosition();
        while (d) {
            // Called only to advance d; the document returned is not needed.
            pTemplate->GetNextDoc(d);
            ++count;
        }
    }
    return count;
}

// The first template that reports a refusal ends the walk, and later templates are not asked.
BOOL CDocManager::SaveAllModified()
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos)
        if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

// Asks the templates in order of registration and keeps the best answer. With templates for ".txt"
// and ".dat", "x.dat" gets yesAttemptForeign from the first and yesAttemptNative from the second,
// so the second opens it.
CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (!lpszFileName || !*lpszFileName) return nullptr;
    CDocTemplate* pBest = nullptr;
    CDocTemplate::Confidence best = CDocTemplate::noAttempt;
    CDocument* pOpen = nullptr;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos && best != CDocTemplate::yesAlreadyOpen) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pMatch = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pMatch);
        // The strict comparison lets the template registered first win a tie.
        if (match > best) {
            best = match;
            pBest = pTemplate;
            pOpen = pMatch;
        }
    }
    if (best == CDocTemplate::yesAlreadyOpen && pOpen) {
        // An open document is not loaded again; the frame of its first view is brought forward.
        // Without a view the document is returned with no activation.
        POSITION v = pOpen->GetFirstViewPosition();
        if (v)
            if (CFrameWnd* pFrame = pOpen->GetNextView(v)->GetParentFrame())
                pFrame->ActivateFrame();
        return pOpen;
    }
    if (!pBest) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return pBest->OpenDocumentFile(lpszFileName);
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                   BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    // "name|*.ext|" for the given template, or for every template, then all files
    CString filter, defExt;
    // Adds one filter entry, skipping templates that lack a name or an extension. Name "Text" with
    // ".txt;.log" adds "Text|*.txt|" and, if no default extension is set yet, makes it "txt". The
    // first suitable template therefore decides the default.
    auto addTemplate = [&](CDocTemplate* t) {
        CString name, ext;
        if (!t->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty()) return;
        if (!t->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty()) return;
        int semi = ext.Find(';');
        if (semi >= 0) ext = ext.Left(semi);
        if (ext[0] == '.' && defExt.IsEmpty()) defExt = ext.Mid(1);
        filter += name + "|*" + ext + "|";
    };
    if (pTemplate) {
        addTemplate(pTemplate);
    } else {
        POSITION pos = GetFirstDocTemplatePosition();
        while (pos) addTemplate(GetNextDocTemplate(pos));
    }
    CString all;
    AfxLoadString(AFX_IDS_ALLFILTER, all);
    // The double bar ends the filter list, so this entry has to be added last.
    filter += all + "|*.*||";
    CString title;
    AfxLoadString(nIDSTitle, title);
    CFileDialog dlg(bOpenFileDialog, defExt.IsEmpty() ? nullptr : (LPCTSTR)defExt,
                    fileName.IsEmpty() ? nullptr : (LPCTSTR)fileName,
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | lFlags, filter);
    // The dialog gets a pointer into title's buffer, so title must stay alive and unchanged until
    // DoModal returns.
    dlg.m_ofn.lpstrTitle = title;
    // On cancel fileName keeps the value the caller passed in.
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

// Uses the template registered first, without asking which kind of document is wanted; the null
// path selects the new-document branch.
void CDocManager::OnFileNew()
{
    POSITION pos = GetFirstDocTemplatePosition();
    if (!pos) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE,
                          nullptr))
        return;
    // Goes back through the application object, whose OpenDocumentFile forwards to this manager to
    // choose a template.
    AfxGetApp()->OpenDocumentFile(newName);
}

// ---- The application's documents ----------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The manager is created on first use, so a null m_pDocManager means no template was ever
    // added. The methods below treat that as an application without documents.
    if (!m_pDocManager) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CWinApp::SaveAllModified()
{
    // Without a manager there is nothing to save, so the answer is TRUE and the caller may carry
    // on.
    return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager) m_pDocManager->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                               BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    // a document whose template was never added to the application still gets its dialog
    if (!m_pDocManager) {
        // The temporary manager has no templates, so the filter comes from pTemplate alone, or is
        // just the all-files entry if that is null. pTemplate is never added to its list, so the
        // manager's destructor leaves it alone.
        CDocManager manager;
        return manager.DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
    }
    return m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::OnFileNew()
{
    // Without a manager the command does nothing and shows no message, unlike a manager with an
    // empty template list, which reports the failure.
    if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager) m_pDocManager->OnFileOpen();
}
