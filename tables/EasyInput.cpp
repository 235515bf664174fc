#include "tables/EasyInput.h"

#include <vector>

#include "tables/DibImage.h"

// ---- Input form ----------------------------------------------------------------------------

CEasyInput::CEasyInput(int labelWidth, int valueWidth)
{
    int edges[] = {0, labelWidth, labelWidth + valueWidth, -1};
    IniEasyTable(0, 0, edges, nullptr);
}

int CEasyInput::NextRow(const CString& label)
{
    int r = m_nEasyHang + 1;
    CEasyTableWnd::AddText(r, 1, "%s", (const char*)label);
    ++m_nEasyHang;
    return r;
}

CETCell* CEasyInput::AddInt(CString label, int* var, int count, CString* items, int* bmpIDs,
                            CString* values, int editable)
{
    int r = NextRow(label);
    return CEasyTableWnd::AddInt(r, 2, var, count, items, bmpIDs, values, editable);
}

CETCell* CEasyInput::AddFloat(CString label, float* var, const char* format, int count,
                              CString* items, int editable)
{
    int r = NextRow(label);
    return CEasyTableWnd::AddFloat(r, 2, var, format, count, items, editable);
}

CETCell* CEasyInput::AddDouble(CString label, double* var, const char* format, int count,
                               CString* items, int editable)
{
    int r = NextRow(label);
    return CEasyTableWnd::AddDouble(r, 2, var, format, count, items, editable);
}

CETCell* CEasyInput::AddChar(CString label, char* buffer, int count, CString* items, int editable,
                             int bufSize)
{
    int r = NextRow(label);
    return CEasyTableWnd::AddChar(r, 2, buffer, count, items, editable, bufSize);
}

CETCell* CEasyInput::AddCString(CString label, CString* var, int count, CString* items,
                                int editable)
{
    int r = NextRow(label);
    return CEasyTableWnd::AddCString(r, 2, var, count, items, editable);
}

CETCell* CEasyInput::AddCStringEx(CString label, CString* var, int count, CString* items,
                                  CString* values, int editable)
{
    int r = NextRow(label);
    return CEasyTableWnd::AddCStringEx(r, 2, var, count, items, values, editable);
}

CETCell* CEasyInput::AddCheck(CString label, int* var, CString* captions)
{
    int r = NextRow(label);
    return CEasyTableWnd::AddCheck(r, 2, var, captions);
}

CETCell* CEasyInput::AddText(CString label, const char* format, ...)
{
    int r = NextRow(label);
    va_list args;
    va_start(args, format);
    CETCell* cell = AddTextV(r, 2, format, args);
    va_end(args);
    return cell;
}

// ---- Picture selection -----------------------------------------------------------------------

namespace {
constexpr int kMaxBmpCols = 100;
constexpr int kDefaultRowHeight = 20;
} // namespace

CEasyBmpSel::~CEasyBmpSel()
{
    Clear();
}

void CEasyBmpSel::Clear()
{
    // The picture cells lose the flags they were bound to until the next rebuild makes them
    // anew, so that a paint in between reads no freed flags.
    for (int i = 0; m_pCheck && i < m_arCell.GetSize(); ++i) {
        CETCell* c = (CETCell*)m_arCell[i];
        const int* v = (const int*)c->m_pValue;
        if (v >= m_pCheck && v <= m_pCheck + m_nBmpNum) c->m_pValue = nullptr;
    }
    delete[] m_pCheck;
    m_pCheck = nullptr;
    m_arBmpID.RemoveAll();
}

void CEasyBmpSel::Begin(int* sel, int count, int cols)
{
    Clear();
    m_pSel = sel;
    m_nBmpNum = count > 0 ? count : 0;
    m_nBmpCols = cols > kMaxBmpCols ? kMaxBmpCols : (cols < 1 ? 1 : cols);
    m_pCheck = new int[(size_t)m_nBmpNum + 1];
    for (int i = 0; i <= m_nBmpNum; ++i) m_pCheck[i] = sel && i == *sel;
}

int CEasyBmpSel::SetData(int* sel, int* ids, int count, int cols)
{
    Begin(sel, count, cols);
    for (int i = 0; ids && i < m_nBmpNum; ++i) m_arBmpID.Add(ids[i]);
    m_nBmpWidth = m_nBmpHeight = 0;
    CBitmap bmp;
    BITMAP bm{};
    if (m_nBmpNum > 0 && ids && bmp.LoadBitmap((UINT)ids[0]) && bmp.GetBitmap(&bm)) {
        m_nBmpWidth = bm.bmWidth;
        m_nBmpHeight = bm.bmHeight;
    }
    return 1;
}

int CEasyBmpSel::SetData(int* sel, CString* files, int count, int cols)
{
    Begin(sel, count, cols);
    m_arBmpFile.RemoveAll();
    for (int i = 0; files && i < m_nBmpNum; ++i) {
        m_arBmpID.Add(-(i + 1));
        m_arBmpFile.Add(files[i]);
    }
    m_nBmpWidth = m_nBmpHeight = 0;
    if (m_nBmpNum > 0 && files) GetBMPWH(files[0], m_nBmpWidth, m_nBmpHeight);
    return 1;
}

CETCell* CEasyBmpSel::FindCell(int index)
{
    return CEasyTableWnd::FindCell(index / m_nBmpCols + 1, index % m_nBmpCols + 2);
}

int CEasyBmpSel::ReSetCellData()
{
    std::vector<CString> hints((size_t)m_nBmpNum);
    for (int k = 0; k < m_nBmpNum; ++k) {
        CETCell* c = FindCell(k);
        if (c) hints[(size_t)k] = c->m_strTiShi;
    }
    ClearEasyTable();
    for (int k = 0; m_pCheck && k < m_nBmpNum; ++k) m_pCheck[k] = m_pSel && k == *m_pSel;
    std::vector<int> edges;
    edges.push_back(0);
    edges.push_back(0);
    for (int k = 0; k < m_nBmpCols; ++k) edges.push_back(m_nBmpWidth + 2);
    edges.push_back(-1);
    LieWid2LiePos(edges.data());
    IniEasyTable(2, 0, edges.data(), nullptr);
    // A picture that could not be measured keeps the default row height.
    m_nHangHeight = m_nBmpHeight > 0 ? m_nBmpHeight : kDefaultRowHeight;
    AddReact(ETCR_MESSAGE, WM_TABLEWND_DATACHANGED, 0, 0);
    for (int k = 0; m_pCheck && k < m_nBmpNum; ++k) {
        CETCell* c = CEasyTableWnd::AddCheck(k / m_nBmpCols + 1, k % m_nBmpCols + 2, &m_pCheck[k]);
        c->m_strTiShi = hints[(size_t)k];
        c->m_nCheckImage[0] = k < m_arBmpID.GetSize() ? m_arBmpID[k] : 0;
        c->AddReact(ETCR_UPDATE, 0, 0, 0);
    }
    m_nEasyHang = (m_nBmpNum + m_nBmpCols - 1) / m_nBmpCols;
    return 1;
}

void CEasyBmpSel::AfterDataChange(int row, int buildCol)
{
    if (buildCol > 1 && m_pSel) *m_pSel = (row - 1) * m_nBmpCols + buildCol - 2;
}
