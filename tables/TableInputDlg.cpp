/*
 * Runs a table as a modal input dialog. The constructor lays out an in-memory template with two
 * buttons; OnInitDialog creates the table inside the dialog, sizes the dialog around it and places
 * the buttons. DoInput drives the sequence: it refreshes the cells, derives the dialog's size from
 * the table, copies the variables bound to the cells and then calls DoModal. Any result other than
 * IDOK writes the copies back. m_pTable must be set before DoModal, because OnInitDialog works on
 * it.
 */
#include "tables/TableInputDlg.h"

#include <cstring>
#include <vector>

#include "foundation/Reporter.h"
#include "tables/EasyInput.h"
#include "tables/EasyTableWnd.h"
#include "tables/TableWnd.h"

namespace {

// Rounds an address up to a multiple of 4.
WORD* lpwAlign(WORD* p)
{
    // 0x1002 becomes 0x1005 and is masked down to 0x1004, while 0x1004 stays as it is. PutButton
    // needs this because a dialog item must start on a DWORD boundary.
    uintptr_t a = (uintptr_t)p;
    a = (a + 3) & ~(uintptr_t)3;
    return (WORD*)a;
}

// Writes the text as UTF-16 and answers the count of its characters plus the terminator (which
// the zero-filled block supplies).
int nCopyAnsiToWideChar(WORD* out, const char* text)
{
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return 1;
    std::vector<WCHAR> wide((size_t)n);
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    // With length -1 the count n includes the terminator: "OK" gives n = 3, two characters are
    // copied and 3 is returned, so the caller steps over the zero already in the block.
    for (int i = 0; i < n - 1; ++i) out[i] = (WORD)wide[(size_t)i];
    return n;
}

void PutDword(WORD*& p, DWORD v)
{
    *p++ = LOWORD(v);
    *p++ = HIWORD(v);
}

WORD* PutButton(WORD* p, short x, WORD id, const char* text)
{
    p = lpwAlign(p);
    PutDword(p, 0x50000000);
    PutDword(p, 0);
    *p++ = (WORD)x;
    *p++ = 70;
    *p++ = 40;
    *p++ = 12;
    *p++ = id;
    *p++ = 0xFFFF;
    *p++ = 0x0080;
    p += nCopyAnsiToWideChar(p, text);
    *p++ = 0; // no creation data
    return p;
}

} // namespace

// The words follow the layout a dialog template requires, and the item count 2 must match the
// number of PutButton calls. The caller owns the block and frees it with LocalFree.
WORD* CDlgTabInput::GetDlgInputTemplate()
{
    WORD* block = (WORD*)::LocalAlloc(LPTR, kTemplateSize);
    if (!block) return nullptr;
    WORD* p = block;
    PutDword(p, 0x10C80880);
    PutDword(p, 0);
    *p++ = 2;
    *p++ = 10;
    *p++ = 10;
    *p++ = 100;
    *p++ = 100;
    *p++ = 0; // menu
    *p++ = 0; // class
    p += nCopyAnsiToWideChar(p, "测试对话框");
    // The ids 1 and 2 equal IDOK and IDCANCEL, by which OnInitDialog finds the buttons again.
    p = PutButton(p, 10, 1, "确定");
    PutButton(p, 60, 2, "取消");
    return block;
}

CDlgTabInput::CDlgTabInput(CWnd* parent)
    : m_strTitle("请输入"), m_strOK("确认"), m_strCancel("取消")
{
    m_pTemplate = GetDlgInputTemplate();
    if (m_pTemplate) InitModalIndirect((LPCDLGTEMPLATE)m_pTemplate, parent);
}

CDlgTabInput::~CDlgTabInput()
{
    // The dialog refers to this block until DoModal ends, so it is not freed before the
    // destructor.
    if (m_pTemplate) ::LocalFree((HLOCAL)m_pTemplate);
}

void CDlgTabInput::DoDataExchange(CDataExchange*) {}

// In a dialog 300 wide an 80 wide button goes to x = 150 - 80 - 18 = 52 beside Cancel, or is
// centred at 110 when it stands alone. A missing button measures as empty.
int CDlgTabInput::GetOkPos(int width, int height, int& x, int& y)
{
    CWnd* b = GetDlgItem(IDOK);
    CRect r(0, 0, 0, 0);
    if (b) b->GetWindowRect(&r);
    x = m_bShowCancel ? width / 2 - r.Width() - 18 : width / 2 - r.Width() / 2;
    y = height - r.Height() - 35;
    return 1;
}

// Mirrors GetOkPos: beside OK the button starts 18 right of the middle, which leaves a gap of 36
// between the two.
int CDlgTabInput::GetCancelPos(int width, int height, int& x, int& y)
{
    CWnd* b = GetDlgItem(IDCANCEL);
    CRect r(0, 0, 0, 0);
    if (b) b->GetWindowRect(&r);
    x = m_bShowOK ? width / 2 + 18 : width / 2 - r.Width() / 2;
    y = height - r.Height() - 35;
    return 1;
}

BOOL CDlgTabInput::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_pTable) {
        tell_error(201, "请指定对应的表格!");
        return 0;
    }
    SetWindowText(m_strTitle);
    m_pTable->Create(CRect(m_nLeft, m_nTop, m_nLeft + m_nWidth, m_nTop + m_nHeight), this, 0);
    m_pTable->ShowWindow(SW_SHOW);
    // The default width 200 and left margin 15 give 200 + 30 + 5 = 235. The scroll bar is added
    // because the table window grows by that width when it gets one.
    int W = m_nWidth + 2 * m_nLeft + 5;
    if (m_bVScroll) W += ::GetSystemMetrics(SM_CXVSCROLL);
    int H = m_nHeight + m_nTop + 70;
    SetWindowPos(nullptr, 0, 0, W, H, SWP_NOMOVE | SWP_NOZORDER);
    struct Button {
        int id;
        const CString& caption;
        int show;
        int (CDlgTabInput::*pos)(int, int, int&, int&);
    } buttons[] = {{IDOK, m_strOK, m_bShowOK, &CDlgTabInput::GetOkPos},
                   {IDCANCEL, m_strCancel, m_bShowCancel, &CDlgTabInput::GetCancelPos}};
    for (const Button& b : buttons) {
        CWnd* w = GetDlgItem(b.id);
        if (!w) continue;
        w->SetWindowText(b.caption);
        if (b.show) {
            int x = 0, y = 0;
            (this->*b.pos)(W, H, x, y);
            w->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        } else {
            w->ShowWindow(SW_HIDE);
        }
    }
    return 1;
}

// ---- Running a table modally -----------------------------------------------------------------

namespace {

// The bound variables and modified flags of the table's cells, and the selection of a picture
// table, as they were before the dialog.
class BoundValues {
public:
    explicit BoundValues(CEasyTableWnd& t)
    {
        // A picture table's check flags are its own (a new picture set replaces them) and
        // follow the host's selection, which is kept instead.
        m_pBmpSel = dynamic_cast<CEasyBmpSel*>(&t);
        if (m_pBmpSel && m_pBmpSel->m_pSel) Keep(m_pBmpSel->m_pSel, sizeof(int));
        for (int i = 0; i < t.m_arCell.GetSize(); ++i) {
            CETCell* c = (CETCell*)t.m_arCell[i];
            if (c->m_pModFlag) Keep(c->m_pModFlag, sizeof(int));
            if (!c->m_pValue || (m_pBmpSel && OwnFlag(c->m_pValue))) continue;
            // A CString is copied as an object. A plain character buffer keeps its text and
            // terminator, so "ab" saves 3 bytes, and a number keeps the size of its type; a type
            // of size 0 is not saved.
            if (c->m_nValueType == 2 && c->m_bCString)
                m_texts.push_back({(CString*)c->m_pValue, *(CString*)c->m_pValue});
            else if (c->m_nValueType == 2)
                Keep(c->m_pValue, std::strlen((const char*)c->m_pValue) + 1);
            else if (size_t n = v3d_internal::NumberSize(c->m_nValueType))
                Keep(c->m_pValue, n);
        }
    }
    void Restore()
    {
        // Going backwards makes the first copy taken of an address the last one written, should
        // several cells share a variable.
        for (auto it = m_bytes.rbegin(); it != m_bytes.rend(); ++it)
            std::memcpy(it->first, it->second.data(), it->second.size());
        for (auto it = m_texts.rbegin(); it != m_texts.rend(); ++it) *it->first = it->second;
        // The flags are derived from the selection, so this must follow the restoring of *m_pSel.
        // Selection 2 of 4 pictures gives 0, 0, 1, 0.
        if (m_pBmpSel && m_pBmpSel->m_pCheck && m_pBmpSel->m_pSel)
            for (int k = 0; k < m_pBmpSel->m_nBmpNum; ++k)
                m_pBmpSel->m_pCheck[k] = k == *m_pBmpSel->m_pSel;
    }

private:
    bool OwnFlag(const void* p) const
    {
        const int* flags = m_pBmpSel->m_pCheck;
        return flags && p >= flags && p <= flags + m_pBmpSel->m_nBmpNum;
    }
    void Keep(void* p, size_t n)
    {
        const char* b = (const char*)p;
        m_bytes.push_back({p, std::vector<char>(b, b + n)});
    }
    std::vector<std::pair<void*, std::vector<char>>> m_bytes;
    std::vector<std::pair<CString*, CString>> m_texts;
    CEasyBmpSel* m_pBmpSel = nullptr;
};

} // namespace

int CEasyTableWnd::DoInput(CString title, int showCancel, int showOK, int visibleRows)
{
    CDlgTabInput dlg(nullptr);
    ReSetCellData();
    MeasureTitleBand();
    dlg.m_nWidth = m_arLiePos.GetSize() > 0 ? m_arLiePos[m_arLiePos.GetSize() - 1] : 0;
    if (visibleRows >= 1) {
        // Five visible rows of 20 under a title of 22 need 100 + 4 + 22 = 126. A visibleRows below
        // 1 shows every row and reserves no scroll bar.
        dlg.m_nHeight = RowHeight() * visibleRows + 4 + m_nTitleHeight;
        dlg.m_bVScroll = visibleRows < m_nEasyHang;
    } else {
        dlg.m_nHeight = RowHeight() * m_nEasyHang + 4 + m_nTitleHeight;
    }
    if (!title.IsEmpty()) dlg.m_strTitle = title;
    dlg.m_bShowCancel = showCancel;
    dlg.m_bShowOK = showOK;
    dlg.m_pTable = this;
    // Cancel gives the host back the values it had before the dialog.
    BoundValues before(*this);
    if (dlg.DoModal() == IDOK) return 1;
    before.Restore();
    return 0;
}
