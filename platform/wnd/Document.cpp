// Documents: views, the modified flag, path and title, new, open, save and close.
#include <unistd.h>

#include "platform/wnd/AfxApp.h"
#include "platform/wnd/AfxDialog.h"
#include "platform/wnd/CommDlg.h"
#include "platform/wnd/AfxDoc.h"
#include "platform/wnd/AfxModule.h"
#include "platform/wnd/WndInternal.h"

namespace {

// The part of a path after its last separator.
CString FileNameOf(const CString& path)
{
    // ReverseFind gives -1 for a separator that is absent, so the larger index is the last
    // separator of either kind. "a/b\c.txt" cuts at 3 and gives "c.txt"; with -1 from both, the
    // whole path is the name.
    int cut = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return cut >= 0 ? path.Mid(cut + 1) : path;
}

} // namespace

// Only a name that does not start with a separator is changed, by putting the working directory
// before it. "." and ".." parts stay as they are, and the file need not exist.
CString v3d_internal::DocumentFullPath(LPCTSTR lpszPath)
{
    CString path = lpszPath ? lpszPath : "";
    if (path.IsEmpty() || path[0] == '/' || path[0] == '\\') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    CString full = cwd;
    // The root directory already ends in its separator: "/" gives "/a.txt", while "/home" needs
    // one added to give "/home/a.txt".
    if (full.IsEmpty() || full[full.GetLength() - 1] != '/') full += "/";
    return full + path;
}

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views can outlive the document, so their back pointers are cleared here. RemoveView would
    // not do: through OnChangedViewList it could reach OnCloseDocument and delete the object a
    // second time.
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos) static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    UpdateFrameCounts();
}

// The path is stored in full so that a later change of working directory does not redirect a save.
// The title follows it: "/home/a/plan.txt" sets "plan.txt". The second argument is ignored.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = v3d_internal::DocumentFullPath(lpszPathName);
    SetTitle(FileNameOf(m_strPathName));
}

// ---- Views ---------------------------------------------------------------------------------

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

// Returns the view at rPosition and moves rPosition on, to null after the last one. The position
// must not be null on entry.
CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView)
{
    if (!pView || pView->m_pDocument == this) return;
    // A view belongs to one document at a time. If this was the last view of an auto-deleting
    // document, that document closes and deletes itself here.
    if (pView->m_pDocument) pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// A null view, or one that is not in the list, changes nothing. Taking off the last view can
// delete this document, so a caller must not use it afterwards without knowing m_bAutoDelete.
void CDocument::RemoveView(CView* pView)
{
    POSITION pos = pView ? m_viewList.Find(pView) : nullptr;
    if (!pos) return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    if (m_bAutoDelete && m_viewList.IsEmpty()) {
        OnCloseDocument(); // deletes this document
        // The object is gone at this point; going on to UpdateFrameCounts would read freed memory.
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        if (CFrameWnd* pFrame = pView->GetParentFrame()) pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// The sender is skipped because it has already shown its own change. With a null sender each view
// is updated.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
    }
}

// ---- New, open, save -----------------------------------------------------------------------

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    // Cleared after DeleteContents, since an override that empties the data may set the flag.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The caller owns the returned file and gives it back through ReleaseFile. On failure the cause is
// left in pError and nothing needs releasing.
CFile* CDocument::GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    auto* pFile = new CFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

// When Close throws, the delete is not reached, so the pointer is still good for the second call
// with bAbort set. After a normal return it must not be used.
void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (!pFile) return;
    if (bAbort)
        pFile->Abort();
    else
        pFile->Close(); // a failure throws; the caller then releases it with bAbort
    delete pFile;
}

// The message is chosen by the caller through nIDPDefault; the path and the saving flag play no
// part. The exception may be null, as when the final rename in OnSaveDocument fails.
void CDocument::ReportSaveLoadException(LPCTSTR, CException* e, BOOL, UINT nIDPDefault)
{
    // a user exception was told to the user where it was raised
    if (e && e->IsKindOf(RUNTIME_CLASS(CUserException))) return;
    AfxMessageBox(nIDPDefault, MB_ICONEXCLAMATION);
}

// A file that cannot be opened leaves the current contents alone, because DeleteContents runs only
// after GetFile succeeds. A failure later on leaves an empty document marked as modified. The path
// is not stored here.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!pFile) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(); // what a failed load leaves is not the document that was there
    try {
        CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
        // A file of length zero opens as an empty document; Serialize would run into the end of
        // the file.
        if (pFile->GetLength() != 0) Serialize(ar);
        // The archive object lives until the end of the block, longer than the file it reads from,
        // so it has to let go of the file before ReleaseFile deletes it.
        ar.Close();
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        ReleaseFile(pFile, TRUE);
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        // MFC exceptions are thrown by pointer, and the handler that ends one has to free it,
        // after its last use in the report.
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // written beside the target and put in its place once complete, so that a failure never
    // leaves a half-written document where the previous one was
    CString target = lpszPathName ? lpszPathName : "";
    // "/d/a.doc" is written as "/d/a.doc.~tmp". Being in the same directory, the final move is a
    // rename and not a copy across file systems.
    CString temp = target + ".~tmp";
    CFileException fe;
    CFile* pFile =
        target.IsEmpty()
            ? nullptr
            : GetFile(temp, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (!pFile) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    try {
        // Without bNoFlushOnDelete the archive's destructor would write its buffer while an
        // exception from Serialize is unwinding, and could throw again.
        CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        ReleaseFile(pFile, TRUE);
        // The partial file is removed only after ReleaseFile has closed it.
        DeleteFile(temp);
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    // Reached only with the file written and closed, so write errors have surfaced by now. If the
    // move fails, the document keeps its modified flag.
    if (!MoveFileEx(temp, target, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFile(temp);
        ReportSaveLoadException(lpszPathName, nullptr, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// An empty name means asking the user. With bReplace the document takes on the new path and title
// after a successful save; without it, it keeps its own.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName ? lpszPathName : "";
    if (newName.IsEmpty()) {
        CDocTemplate* pTemplate = GetDocTemplate();
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            // the title, up to the first character a file name should not hold, and the
            // template's extension
            newName = m_strTitle;
            // With the title "Plan #2" the first hit is the space at 4, which leaves "Plan"; the
            // extension ".txt" then makes "Plan.txt".
            int bad = newName.FindOneOf(" #%;/\\");
            if (bad >= 0) newName = newName.Left(bad);
            CString ext;
            if (pTemplate && pTemplate->GetDocString(ext, CDocTemplate::filterExt) &&
                !ext.IsEmpty() && ext[0] == '.')
                newName += ext;
        }
        if (!AfxGetApp()->DoPromptFileName(newName,
                                           bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, pTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName)) return FALSE;
    if (bReplace) SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // a document without a writable file asks for a name
    DWORD attributes =
        m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(m_strPathName);
    // A file that has been deleted or moved since also counts as having no writable file; DoSave
    // then offers the old path in its prompt.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

// TRUE means the caller may go on, not that anything was saved: the answer No gives it too. A
// cancelled prompt or a failed save gives FALSE, which stops the closing.
BOOL CDocument::SaveModified()
{
    if (!IsModified()) return TRUE;
    CString name;
    if (m_strPathName.IsEmpty()) {
        name = m_strTitle;
        if (name.IsEmpty()) AfxLoadString(AFX_IDS_UNTITLED, name);
    } else {
        name = FileNameOf(m_strPathName);
    }
    CString prompt;
    AfxLoadString(AFX_IDP_ASK_TO_SAVE, prompt);
    prompt.Replace("%1", name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

// ---- Closing -------------------------------------------------------------------------------

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    // Closing a frame loses the data only when it holds all the views, so the user is asked only
    // then.
    POSITION pos = GetFirstViewPosition();
    while (pos)
        if (GetNextView(pos)->GetParentFrame() != pFrame) return TRUE; // another frame stays
    return SaveModified();
}

// Does not ask about unsaved changes; OnFileClose calls SaveModified first. With m_bAutoDelete set
// the object is gone on return.
void CDocument::OnCloseDocument()
{
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE; // the views leaving must not close it again
    // Destroying a frame can take several views off the list at once, so the head is read afresh
    // each round and no position is kept.
    while (!m_viewList.IsEmpty()) {
        auto* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else {
            pView->DestroyWindow();
        }
        // A view still at the head after its window was destroyed is taken off by hand, or the
        // loop would never end.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

void CDocument::OnFileClose()
{
    if (!SaveModified()) return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

// The document's own message map goes first; the template gets only the commands it leaves
// unhandled.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}
