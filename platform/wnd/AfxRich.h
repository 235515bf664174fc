// The rich-edit document and view of the framework.
//
// CRichEditView is a view that owns a rich-edit control filling its client area
// (GetRichEditCtrl). It prints its text by FormatRange, page after page: the paper is
// m_sizePaper and the margins m_rectMargin (twips), the paper size comes from the printer's
// context (OnPrinterChanged), and each page starts where the previous one ended, so printing and
// previewing break pages alike (the layout is measured on the printer's context).
//
// CRichEditDoc keeps its text in the view's control: Serialize streams RTF (m_bRTF, else plain
// text) between the archive and the control, and a file that does not begin with "{\rtf" is read
// as text. Its container items stand for the pictures of the text, one per object character,
// made by CreateClientItem after each load.
#pragma once

#include "platform/wnd/AfxControls.h"
#include "platform/wnd/AfxDoc.h"

class CDC;
class CRichEditView;
class CRichEditDoc;

// What the document knows of an embedded object: its character position and its size
// (0.01 mm).
struct REOBJECT {
    DWORD cbStruct = sizeof(REOBJECT);
    LONG cp = 0;
    SIZE sizel{0, 0};
    DWORD dwFlags = 0;
    DWORD dwUser = 0;
};

class V3D_API CRichEditCntrItem : public CCmdTarget {
    DECLARE_DYNAMIC(CRichEditCntrItem)
public:
    explicit CRichEditCntrItem(REOBJECT* preo = nullptr, CRichEditDoc* pContainer = nullptr);
    // Leaves its document.
    ~CRichEditCntrItem() override;

    CRichEditDoc* GetDocument() const { return m_pDocument; }
    // The object's character position in the text.
    LONG GetCharPosition() const { return m_reo.cp; }
    // Its size in 0.01 mm; FALSE when it has none.
    BOOL GetExtent(LPSIZE lpSize) const;

    CRichEditDoc* m_pDocument = nullptr;
    REOBJECT m_reo;
};

class V3D_API CRichEditDoc : public CDocument {
    DECLARE_DYNAMIC(CRichEditDoc)
protected:
    CRichEditDoc() = default;

public:
    ~CRichEditDoc() override;

    // The rich-edit view showing the document (its first), or null.
    virtual CRichEditView* GetView() const;
    // An item for an object of the text, of the document's own item class.
    virtual CRichEditCntrItem* CreateClientItem(REOBJECT* preo = nullptr) const = 0;

    void Serialize(CArchive& ar) override;
    // Empties the view's control and deletes the items.
    void DeleteContents() override;

    // The items in the order of the text.
    POSITION GetStartPosition() const;
    CRichEditCntrItem* GetNextItem(POSITION& pos) const;
    int GetItemCount() const { return (int)m_items.GetCount(); }
    void AddItem(CRichEditCntrItem* pItem);
    void RemoveItem(CRichEditCntrItem* pItem);
    // Makes the items again from the objects of the view's text.
    void MakeItems();

    BOOL m_bRTF = TRUE;

protected:
    CPtrList m_items;
};

class V3D_API CRichEditView : public CView {
    DECLARE_DYNCREATE(CRichEditView)
public:
    CRichEditView();
    ~CRichEditView() override;

    CRichEditCtrl& GetRichEditCtrl() const { return const_cast<CRichEditCtrl&>(m_wndRich); }
    CRichEditDoc* GetDocument() const;

    // The paper size taken from a printer's context (its physical page, in twips); a context
    // without one leaves the size as it was.
    virtual void OnPrinterChanged(const CDC& dcPrinter);
    // The page (0, 0, paper) and the text's rectangle in it (the paper less the margins), twips.
    CRect GetPageRect() const;
    CRect GetPrintRect() const;
    // Prints the text from nIndexStart (to nIndexStop, -1: the end) on one page of the context;
    // the first character of the next page.
    long PrintPage(CDC* pDC, long nIndexStart, long nIndexStop);

    void OnDraw(CDC* pDC) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // While printing: whether the page pInfo names exists (the pages before it are laid out
    // when not known yet); the last page sets the page count.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    CRect m_rectMargin; // twips: left, top, right, bottom
    CSize m_sizePaper;  // twips

protected:
    // Lays pages out until page nPage is known or the text ends; FALSE past the text's end.
    BOOL PaginateTo(CDC* pDC, UINT nPage);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);

    CRichEditCtrl m_wndRich;
    CDWordArray m_aPageStart; // the first character of each page laid out

    DECLARE_MESSAGE_MAP()
};
