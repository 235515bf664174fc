// The rich-edit document, its container items and the rich-edit view with its printing by
// FormatRange.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/AfxGdi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/wnd/AfxPrint.h"
#include "platform/wnd/AfxRich.h"
#include "platform/wnd/EditInternal.h"

// Joins the rich edit control to the document and view framework. The document owns no text: it
// loads and saves by streaming through the control of its view, then rebuilds its items from the
// pictures the control holds. For printing, the view keeps a table of page starts. OnBeginPrinting
// resets it, OnPrepareDC extends it to the current page and says whether that page exists, OnPrint
// draws the page and records where the next begins, and OnEndPrinting clears it.
IMPLEMENT_DYNAMIC(CRichEditCntrItem, CCmdTarget)
IMPLEMENT_DYNAMIC(CRichEditDoc, CDocument)
IMPLEMENT_DYNCREATE(CRichEditView, CView)

namespace {

// A4 in twips, the platform printer's default paper.
const CSize kDefaultPaper(11906, 16838);

// The cookie is the source string and the offset reached so far. At the end of the string it hands
// over 0 bytes, which is how the control's reading loop knows to stop.
DWORD StreamInCb(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* got)
{
    auto* src = reinterpret_cast<std::pair<const std::string*, size_t>*>(cookie);
    const size_t n = std::min((size_t)std::max<LONG>(cb, 0), src->first->size() - src->second);
    std::memcpy(buf, src->first->data() + src->second, n);
    src->second += n;
    *got = (LONG)n;
    return 0;
}

// Takes each piece whole and reports it as done, so the control sends the next one.
DWORD StreamOutCb(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done)
{
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buf),
                                                   (size_t)std::max<LONG>(cb, 0));
    *done = cb;
    return 0;
}

} // namespace

// ---- Container items ------------------------------------------------------------------------

CRichEditCntrItem::CRichEditCntrItem(REOBJECT* preo, CRichEditDoc* pContainer)
{
    if (preo) m_reo = *preo;
    if (pContainer) pContainer->AddItem(this);
}

// Unlinking here is what lets the document's loops that delete the head item end: each delete
// shortens m_items by one.
CRichEditCntrItem::~CRichEditCntrItem()
{
    if (m_pDocument) m_pDocument->RemoveItem(this);
}

BOOL CRichEditCntrItem::GetExtent(LPSIZE lpSize) const
{
    // An item without a positive size has no extent to report, and lpSize stays as it was.
    if (!lpSize || m_reo.sizel.cx <= 0 || m_reo.sizel.cy <= 0) return FALSE;
    lpSize->cx = m_reo.sizel.cx;
    lpSize->cy = m_reo.sizel.cy;
    return TRUE;
}

// ---- Document -------------------------------------------------------------------------------

CRichEditDoc::~CRichEditDoc()
{
    while (!m_items.IsEmpty()) delete static_cast<CRichEditCntrItem*>(m_items.GetHead());
}

// Null while no rich-edit view is attached, for example during loading without a window, so
// callers test the result.
CRichEditView* CRichEditDoc::GetView() const
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* v = GetNextView(pos);
        if (v && v->IsKindOf(RUNTIME_CLASS(CRichEditView))) return static_cast<CRichEditView*>(v);
    }
    return nullptr;
}

POSITION CRichEditDoc::GetStartPosition() const
{
    return m_items.GetHeadPosition();
}

CRichEditCntrItem* CRichEditDoc::GetNextItem(POSITION& pos) const
{
    return static_cast<CRichEditCntrItem*>(m_items.GetNext(pos));
}

void CRichEditDoc::AddItem(CRichEditCntrItem* pItem)
{
    // Adding an item twice does nothing. This matters to MakeItems, whose new items may already
    // have been linked by their constructor.
    if (!pItem || pItem->m_pDocument == this) return;
    // An item belongs to one document at a time; taking it from the old one first keeps it from
    // being deleted by both.
    if (pItem->m_pDocument) pItem->m_pDocument->RemoveItem(pItem);
    m_items.AddTail(pItem);
    pItem->m_pDocument = this;
}

void CRichEditDoc::RemoveItem(CRichEditCntrItem* pItem)
{
    if (!pItem || pItem->m_pDocument != this) return;
    if (POSITION pos = m_items.Find(pItem)) m_items.RemoveAt(pos);
    // Cleared so that the item's destructor does not come back to this document.
    pItem->m_pDocument = nullptr;
}

// Rebuilds the item list from the pictures in the control. The old items are deleted first, so
// earlier pointers to them are no longer valid after this call.
void CRichEditDoc::MakeItems()
{
    while (!m_items.IsEmpty()) delete static_cast<CRichEditCntrItem*>(m_items.GetHead());
    CRichEditView* view = GetView();
    const v3d_internal::EditData* d =
        view ? v3d_internal::EditOf(view->GetRichEditCtrl().m_hWnd) : nullptr;
    if (!d) return;
    for (size_t i = 0; i < d->extra.size(); ++i) {
        if (!d->extra[i] || !d->extra[i]->picture) continue;
        const RichEditPicture& p = d->extra[i]->pict;
        REOBJECT reo;
        reo.cp = (LONG)i;
        // the size as the layout shows it, in 0.01 mm
        const bool hundredths =
            p.kind == RICHPICT_WMF && (p.mapMode == MM_ANISOTROPIC || p.mapMode == MM_ISOTROPIC);
        // The goal size in twips goes first: 1440 at a scale of 50 gives 2540 * 50 / 100 = 1270.
        // Without a goal, a scalable metafile's extent is already in 0.01 mm, and other sizes
        // count as pixels at 96 to the inch, so 96 gives 2540.
        auto size = [&](LONG goal, LONG px, LONG scale) -> LONG {
            long long v = goal > 0     ? (long long)goal * 2540 / 1440
                          : hundredths ? px
                                       : (long long)px * 2540 / 96;
            return (LONG)std::min<long long>(v * scale / 100, 0x7FFFFFFF);
        };
        reo.sizel.cx = size(p.goalWidth, p.width, p.scaleX);
        reo.sizel.cy = size(p.goalHeight, p.height, p.scaleY);
        CRichEditCntrItem* item = CreateClientItem(&reo);
        if (item) AddItem(item);
    }
}

void CRichEditDoc::DeleteContents()
{
    while (!m_items.IsEmpty()) delete static_cast<CRichEditCntrItem*>(m_items.GetHead());
    if (CRichEditView* view = GetView()) {
        CRichEditCtrl& rich = view->GetRichEditCtrl();
        // The view can exist without its control window. The undo buffer and the modified flag are
        // reset after the text, as setting the text may affect them.
        if (rich.m_hWnd) {
            rich.SetWindowText("");
            rich.EmptyUndoBuffer();
            rich.SetModify(FALSE);
        }
    }
    CDocument::DeleteContents();
}

void CRichEditDoc::Serialize(CArchive& ar)
{
    CRichEditView* view = GetView();
    if (!view || !view->GetRichEditCtrl().m_hWnd) return;
    CRichEditCtrl& rich = view->GetRichEditCtrl();
    if (ar.IsStoring()) {
        std::string out;
        EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, StreamOutCb};
        rich.StreamOut(m_bRTF ? SF_RTF : SF_TEXT, es);
        if (!out.empty()) ar.Write(out.data(), (UINT)out.size());
        return;
    }
    std::string in;
    char buf[8192];
    while (UINT n = ar.Read(buf, sizeof buf)) in.append(buf, n);
    // The content decides the format when loading, not m_bRTF. Input shorter than five bytes
    // simply compares unequal and is taken as text.
    const bool rtf = in.compare(0, 5, "{\\rtf") == 0;
    std::pair<const std::string*, size_t> src(&in, 0);
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&src), 0, StreamInCb};
    rich.StreamIn(rtf ? SF_RTF : SF_TEXT, es);
    // Loading is not an edit by the user, so nothing is left to undo and the text counts as
    // unmodified. MakeItems comes last because it reads the pictures the stream brought in.
    rich.SetSel(0, 0);
    rich.EmptyUndoBuffer();
    rich.SetModify(FALSE);
    MakeItems();
}

// ---- View -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRichEditView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CRichEditView::CRichEditView() : m_rectMargin(1800, 1440, 1800, 1440), m_sizePaper(kDefaultPaper) {}

CRichEditView::~CRichEditView() = default;

// Null if the view is attached to a document of another class.
CRichEditDoc* CRichEditView::GetDocument() const
{
    CDocument* doc = CView::GetDocument();
    return doc && doc->IsKindOf(RUNTIME_CLASS(CRichEditDoc)) ? static_cast<CRichEditDoc*>(doc)
                                                             : nullptr;
}

int CRichEditView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    if (!m_wndRich.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                              ES_WANTRETURN,
                          client, this, AFX_IDW_PANE_FIRST))
        return -1;
    m_wndRich.LimitText(0); // no limit but the platform's
    return 0;
}

void CRichEditView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // Size messages can arrive before OnCreate has made the control.
    if (m_wndRich.m_hWnd) m_wndRich.MoveWindow(0, 0, cx, cy);
}

void CRichEditView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    // The control does the editing, so the keyboard focus is passed on to it.
    if (m_wndRich.m_hWnd) m_wndRich.SetFocus();
}

// Nothing to draw: the control covers the client area and paints itself, and printing goes through
// OnPrint.
void CRichEditView::OnDraw(CDC*) {}

void CRichEditView::OnPrinterChanged(const CDC& dcPrinter)
{
    if (!dcPrinter.m_hDC && !dcPrinter.m_hAttribDC) return;
    const int dpiX = dcPrinter.GetDeviceCaps(LOGPIXELSX),
              dpiY = dcPrinter.GetDeviceCaps(LOGPIXELSY);
    const int w = dcPrinter.GetDeviceCaps(PHYSICALWIDTH),
              h = dcPrinter.GetDeviceCaps(PHYSICALHEIGHT);
    if (dpiX > 0 && dpiY > 0 && w > 0 && h > 0) {
        // Pixels to twips: 4960 pixels at 600 per inch are 11904 twips. The product is taken in 64
        // bits.
        m_sizePaper = CSize((int)((long long)w * 1440 / dpiX), (int)((long long)h * 1440 / dpiY));
        return;
    }
    // a context without a physical page: its size in millimetres
    const int mmX = dcPrinter.GetDeviceCaps(HORZSIZE), mmY = dcPrinter.GetDeviceCaps(VERTSIZE);
    // 14400 / 254 twips make a millimetre, so 210 mm become 11905. If this size is missing too,
    // the paper stays as it was.
    if (mmX > 0 && mmY > 0)
        m_sizePaper =
            CSize((int)((long long)mmX * 14400 / 254), (int)((long long)mmY * 14400 / 254));
}

CRect CRichEditView::GetPageRect() const
{
    return CRect(0, 0, m_sizePaper.cx, m_sizePaper.cy);
}

// In twips from the sheet's corner. The default margins on the default paper leave 1800, 1440 to
// 10106, 15398.
CRect CRichEditView::GetPrintRect() const
{
    return CRect(m_rectMargin.left, m_rectMargin.top, m_sizePaper.cx - m_rectMargin.right,
                 m_sizePaper.cy - m_rectMargin.bottom);
}

long CRichEditView::PrintPage(CDC* pDC, long nIndexStart, long nIndexStop)
{
    // Returning the start means that no progress was made, which OnPrint takes as the end of the
    // job.
    if (!pDC || !pDC->m_hDC) return nIndexStart;
    const int saved = pDC->SaveDC();
    // coordinates count from the sheet's corner, not from the printable area's
    pDC->SetViewportOrg(-pDC->GetDeviceCaps(PHYSICALOFFSETX), -pDC->GetDeviceCaps(PHYSICALOFFSETY));
    // The layout draws in the output context's units (its pixels per inch); a context whose
    // logical units are the printer's (a preview) has its window extent scaled to match.
    if (::GetDeviceCaps(pDC->m_hDC, TECHNOLOGY) != DT_METAFILE && pDC->m_hAttribDC &&
        pDC->m_hAttribDC != pDC->m_hDC) {
        const int outX = ::GetDeviceCaps(pDC->m_hDC, LOGPIXELSX);
        const int outY = ::GetDeviceCaps(pDC->m_hDC, LOGPIXELSY);
        const int attrX = ::GetDeviceCaps(pDC->m_hAttribDC, LOGPIXELSX);
        const int attrY = ::GetDeviceCaps(pDC->m_hAttribDC, LOGPIXELSY);
        SIZE ext{0, 0};
        // With 96 pixels per inch on the output and 600 on the printer, an extent of 6000 becomes
        // 960. RestoreDC undoes this and the moved origin.
        if (outX > 0 && outY > 0 && attrX > 0 && attrY > 0 && ::GetWindowExtEx(pDC->m_hDC, &ext))
            ::SetWindowExtEx(pDC->m_hDC, (int)((long long)ext.cx * outX / attrX),
                             (int)((long long)ext.cy * outY / attrY), nullptr);
    }
    FORMATRANGE fr{};
    fr.hdc = pDC->m_hDC;
    // Lines are measured against the printer even when drawn elsewhere, so a preview breaks them
    // as the print does.
    fr.hdcTarget = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
    fr.rcPage = GetPageRect();
    fr.rc = GetPrintRect();
    fr.chrg.cpMin = nIndexStart;
    fr.chrg.cpMax = nIndexStop;
    const long next = GetRichEditCtrl().FormatRange(&fr, TRUE);
    GetRichEditCtrl().FormatRange(nullptr, FALSE);
    pDC->RestoreDC(saved);
    return next;
}
// Extends the table far enough to hold nPage's start and tells whether that page is to be printed.
// Entry i is the first character of page i + 1: a text of 5000 that breaks at 2000 and 4000 gives
// 0, 2000, 4000 and, when page 4 is asked for, 5000, which is refused as no text is left.
BOOL CRichEditView::PaginateTo(CDC* pDC, UINT nPage)
{
    if (m_aPageStart.IsEmpty()) m_aPageStart.Add(0);
    const long len = GetRichEditCtrl().GetTextLength();
    HDC target = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
    while ((UINT)m_aPageStart.GetSize() < nPage) {
        const long start = (long)m_aPageStart[m_aPageStart.GetSize() - 1];
        if (start >= len) break;
        FORMATRANGE fr{};
        fr.hdc = fr.hdcTarget = target;
        fr.rcPage = GetPageRect();
        fr.rc = GetPrintRect();
        fr.chrg.cpMin = start;
        fr.chrg.cpMax = -1;
        const long next = GetRichEditCtrl().FormatRange(&fr, FALSE);
        // A page that takes in nothing would otherwise be measured again and again.
        if (next <= start) break; // nothing more can be laid out
        m_aPageStart.Add((DWORD)next);
    }
    GetRichEditCtrl().FormatRange(nullptr, FALSE);
    // Page 0 is refused before nPage - 1 could wrap around.
    if (nPage == 0 || nPage > (UINT)m_aPageStart.GetSize()) return FALSE;
    // the first page is printed even for an empty text; a later one only when text is left
    return nPage == 1 || (long)m_aPageStart[nPage - 1] < len;
}

void CRichEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // The text, paper or margins may have changed since the last job, so old page starts can't be
    // reused.
    m_aPageStart.RemoveAll();
    m_aPageStart.Add(0);
    CView::OnBeginPrinting(pDC, pInfo);
}

void CRichEditView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    if (!pInfo || !pDC) return;
    // Set after the base class call, which sets this flag too, so that the answer from the
    // pagination stands.
    pInfo->m_bContinuePrinting = PaginateTo(pDC, pInfo->m_nCurPage);
}

void CRichEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo) return;
    // Also makes sure that the entry for this page exists before it is read below.
    if (!PaginateTo(pDC, pInfo->m_nCurPage)) {
        pInfo->m_bContinuePrinting = FALSE;
        return;
    }
    const long start = (long)m_aPageStart[pInfo->m_nCurPage - 1];
    const long next = PrintPage(pDC, start, -1);
    // Where drawing ended is where the next page starts, so PaginateTo need not measure this page
    // again. Only the newest page adds an entry; printing an earlier page again must not add a
    // second one.
    if (pInfo->m_nCurPage == (UINT)m_aPageStart.GetSize() && next > start)
        m_aPageStart.Add((DWORD)next);
    // The end of the text, or a page that made no progress, makes this the last page.
    if (next >= GetRichEditCtrl().GetTextLength() || next <= start)
        pInfo->SetMaxPage(pInfo->m_nCurPage);
}

void CRichEditView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnEndPrinting(pDC, pInfo);
    m_aPageStart.RemoveAll();
}
