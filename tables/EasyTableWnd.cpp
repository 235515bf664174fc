#include "tables/EasyTableWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tables/TablesInternal.h"
#include "tables/TextExt.h"

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleCells = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycleCells = false;
#else
constexpr bool kRecycleCells = true;
#endif
#else
constexpr bool kRecycleCells = true;
#endif
} // namespace

BEGIN_MESSAGE_MAP(CEasyTableWnd, CTableWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

CEasyTableWnd::CEasyTableWnd()
{
    m_nTitleHeight = 0;
}

CEasyTableWnd::~CEasyTableWnd()
{
    ClearEasyTable();
    ReleaseSpareCells();
    m_arLiePos.RemoveAll();
    for (int i = 0; i < m_arCombo.GetSize(); ++i) delete (CETControl*)m_arCombo[i];
    m_arCombo.RemoveAll();
}

// ---- Building ------------------------------------------------------------------------------

int CEasyTableWnd::IniEasyTable(int rows, UINT titleBmp, int* edges, CString* titles)
{
    m_nEasyHang = rows;
    m_nTitleBmp = titleBmp;
    m_bTextTitle = titleBmp == 0 && titles != nullptr;
    m_arLiePos.RemoveAll();
    m_arLiePos.Add(0);
    int sum = 0;
    for (int i = 1; edges && edges[0] != -1 && edges[i] != -1; ++i) {
        int w = edges[i] - edges[i - 1];
        int set = GetSetedLieWidth(i);
        if (set != -1) w = set;
        sum += w;
        m_arLiePos.Add(sum);
    }
    if (m_bTextTitle)
        for (int i = 1; i <= EasyLieNum(); ++i) AddText(0, i, "%s", (const char*)titles[i - 1]);
    return 1;
}

int CEasyTableWnd::LieWid2LiePos(int* list)
{
    if (!list || list[0] == -1) return 1;
    for (int i = 1; list[i] != -1; ++i) list[i] += list[i - 1];
    return 1;
}

CETCell* CEasyTableWnd::NewCell(int row, int col, int kind, void* var, const char* format)
{
    CETCell* cell;
    if (!m_spareCells.empty()) {
        cell = m_spareCells.back();
        m_spareCells.pop_back();
        cell->Reset();
    } else {
        cell = new CETCell;
    }
    cell->m_nHang = row;
    cell->m_nLie = col;
    cell->m_nValueType = kind;
    cell->m_pValue = var;
    cell->m_strFormat = format ? format : "";
    // A large list grows by its own size, so that it is not copied again every 1024 cells.
    const INT_PTR n = m_arCell.GetSize();
    if (n >= 1024) m_arCell.SetSize(n, n);
    m_arCell.Add(cell);
    IndexCell(cell);
    return cell;
}

namespace {

// Items given as an array of count texts, or, with a count below 1, as one comma list.
void CollectItems(int count, CString* items, bool listForm, CStringArray& out)
{
    out.RemoveAll();
    if (!items) return;
    if (count < 1) {
        if (listForm) v3d_internal::SplitItemList(items[0], out);
        return;
    }
    for (int i = 0; i < count; ++i) out.Add(items[i]);
}

bool SameTexts(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize()) return false;
    for (int i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

CETCell* CEasyTableWnd::AddInt(int row, int col, int* var, int count, CString* items, int* bmpIDs,
                               CString* values, int editable)
{
    CETCell* cell = NewCell(row, col, 0, var, "%d");
    if (items) {
        CStringArray list;
        CollectItems(count, items, true, list);
        cell->m_pControl = AddOneCombo(&list, nullptr, values, editable);
    } else if (bmpIDs && count > 0) {
        CArray<int, int> ids;
        for (int i = 0; i < count; ++i) ids.Add(bmpIDs[i]);
        cell->m_pControl = AddOneCombo(nullptr, &ids, values, 0);
    }
    return cell;
}

CETCell* CEasyTableWnd::AddFloat(int row, int col, float* var, const char* format, int count,
                                 CString* items, int editable)
{
    CETCell* cell = NewCell(row, col, 1, var, format);
    if (items) {
        CStringArray list;
        CollectItems(count, items, true, list);
        cell->m_pControl = AddOneCombo(&list, nullptr, nullptr, editable);
    }
    return cell;
}

CETCell* CEasyTableWnd::AddDouble(int row, int col, double* var, const char* format, int count,
                                  CString* items, int editable)
{
    CETCell* cell = NewCell(row, col, 5, var, format);
    if (items) {
        CStringArray list;
        CollectItems(count, items, true, list);
        cell->m_pControl = AddOneCombo(&list, nullptr, nullptr, editable);
    }
    return cell;
}

CETCell* CEasyTableWnd::AddChar(int row, int col, char* buffer, int count, CString* items,
                                int editable, int bufSize)
{
    return AddCharEx(row, col, buffer, count, items, nullptr, editable, bufSize);
}

CETCell* CEasyTableWnd::AddCharEx(int row, int col, char* buffer, int count, CString* items,
                                  CString* values, int editable, int bufSize)
{
    CETCell* cell = NewCell(row, col, 2, buffer, "%s");
    cell->m_nBufSize = bufSize > 0 ? bufSize : 0;
    if (count >= 1 && items) {
        CStringArray list;
        CollectItems(count, items, false, list);
        cell->m_pControl = AddOneCombo(&list, nullptr, values, editable);
    }
    return cell;
}

CETCell* CEasyTableWnd::AddCString(int row, int col, CString* var, int count, CString* items,
                                   int editable)
{
    return AddCStringEx(row, col, var, count, items, nullptr, editable);
}

CETCell* CEasyTableWnd::AddCStringEx(int row, int col, CString* var, int count, CString* items,
                                     CString* values, int editable)
{
    CETCell* cell = NewCell(row, col, 2, var, "%s");
    cell->m_bCString = 1;
    if (count >= 1 && items) {
        CStringArray list;
        CollectItems(count, items, false, list);
        cell->m_pControl = AddOneCombo(&list, nullptr, values, editable);
    }
    return cell;
}

CETCell* CEasyTableWnd::AddCheck(int row, int col, int* var, CString* captions)
{
    CETCell* cell = NewCell(row, col, 4, var, "%s");
    if (captions) {
        cell->m_strCheckOff = captions[0];
        cell->m_strCheckOn = captions[1];
    } else {
        cell->m_strCheckOff = "ㄨ";
        cell->m_strCheckOn = "√";
    }
    return cell;
}

CETCell* CEasyTableWnd::AddTextV(int row, int col, const char* format, va_list args)
{
    CETCell* cell = NewCell(row, col, 3, nullptr, "%s");
    if (format) cell->m_strTiShi.FormatV(format, args);
    return cell;
}

CETCell* CEasyTableWnd::AddText(int row, int col, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CETCell* cell = AddTextV(row, col, format, args);
    va_end(args);
    return cell;
}

CETControl* CEasyTableWnd::AddOneCombo(CStringArray* items, CArray<int, int>* bmpIDs,
                                       CString* values, int editable)
{
    if (!items && !bmpIDs) return nullptr;
    const int n = items ? (int)items->GetSize() : (int)bmpIDs->GetSize();
    CStringArray vals;
    for (int i = 0; values && i < n; ++i) vals.Add(values[i]);
    for (int i = 0; i < m_arCombo.GetSize(); ++i) {
        CETControl* c = (CETControl*)m_arCombo[i];
        if (!SameTexts(c->m_arValue, vals)) continue;
        if (items && c->m_nType == 1 && c->m_bEditable == editable &&
            SameTexts(c->m_arItem, *items))
            return c;
        if (!items && c->m_nType == 2 && c->m_arBmpID.GetSize() == n) {
            bool same = true;
            for (int k = 0; k < n && same; ++k) same = c->m_arBmpID[k] == (*bmpIDs)[k];
            if (same) return c;
        }
    }
    CETControl* c = new CETControl;
    c->m_arValue.Copy(vals);
    if (items) {
        c->m_nType = 1;
        c->m_arItem.Copy(*items);
        c->m_bEditable = editable;
    } else {
        c->m_nType = 2;
        c->m_arBmpID.Copy(*bmpIDs);
        for (int k = 0; k < n; ++k) {
            CString t;
            t.Format("%d", k);
            c->m_arItem.Add(t);
        }
    }
    m_arCombo.Add(c);
    return c;
}

int CEasyTableWnd::AddReact(ETCELL_REACT kind, int p1, int p2, int p3)
{
    m_arReact.Add(v3d_internal::NewReact(kind, p1, p2, p3, nullptr));
    return 1;
}

namespace {
// The slots of a row's cells lie side by side, a row of stride 2^shift slots after the row
// before it, so that the cells of a table lie in the index in the order of its rows.
size_t SlotOf(long long key, unsigned shift, size_t mask)
{
    const unsigned long long row = (unsigned long long)key >> 32;
    const unsigned col = (unsigned)key;
    return (size_t)((row << shift) + col) & mask;
}
// Wider rows than 2^7 columns run into the slots of the next row.
constexpr unsigned kMaxIndexShift = 7;
} // namespace

void CEasyTableWnd::PutInIndex(long long key, CETCell* cell)
{
    const size_t mask = m_index.size() - 1;
    for (size_t i = SlotOf(key, m_nIndexShift, mask);; i = (i + 1) & mask) {
        auto& slot = m_index[i];
        if (!slot.second) {
            slot = {key, cell};
            ++m_nIndexed;
            return;
        }
        // The first cell added at a position is the one found there.
        if (slot.first == key) return;
    }
}

void CEasyTableWnd::ReshapeIndex(size_t slots, unsigned shift)
{
    std::vector<std::pair<long long, CETCell*>> old;
    old.swap(m_index);
    m_index.assign(slots, {0, nullptr});
    m_nIndexShift = shift;
    m_nIndexed = 0;
    for (const auto& slot : old)
        if (slot.second) PutInIndex(slot.first, slot.second);
}

void CEasyTableWnd::IndexCell(CETCell* cell)
{
    // A column beyond the row stride widens it; a full index doubles.
    unsigned shift = m_nIndexShift;
    while (shift < kMaxIndexShift && ((unsigned)cell->m_nLie >> shift) != 0) ++shift;
    const bool full = (m_nIndexed + 1) * 2 > m_index.size();
    if (full || shift != m_nIndexShift)
        ReshapeIndex(std::max<size_t>(64, full ? m_index.size() * 2 : m_index.size()), shift);
    PutInIndex(Key(cell->m_nHang, cell->m_nLie), cell);
}

void CEasyTableWnd::ReleaseSpareCells()
{
    for (CETCell* cell : m_spareCells) delete cell;
    m_spareCells.clear();
}

void CEasyTableWnd::ClearIndex()
{
    if (m_nIndexed)
        std::fill(m_index.begin(), m_index.end(), std::make_pair(0LL, (CETCell*)nullptr));
    m_nIndexed = 0;
}

void CEasyTableWnd::RebuildIndex()
{
    ClearIndex();
    for (int i = 0; i < m_arCell.GetSize(); ++i) IndexCell((CETCell*)m_arCell[i]);
}

CETCell* CEasyTableWnd::FindCell(int row, int col)
{
    if (row < 0 || row > m_nEasyHang || col < 1 || col > EasyLieNum() || !m_nIndexed)
        return nullptr;
    const long long key = Key(row, OldLie(col));
    const size_t mask = m_index.size() - 1;
    for (size_t i = SlotOf(key, m_nIndexShift, mask); m_index[i].second; i = (i + 1) & mask)
        if (m_index[i].first == key) return m_index[i].second;
    return nullptr;
}

int CEasyTableWnd::SetCellColor(int row, int col, COLORREF color)
{
    CETCell* cell = FindCell(row, col);
    if (!cell) return 0;
    return cell->SetBkColor(color);
}

int CEasyTableWnd::ClearEasyTable()
{
    // The cells are kept for the next build, which resets each one as it takes it (in their
    // order, so that its rows lie together in memory as before); under the address sanitizer
    // they are freed, so that a cell used after its table was cleared is reported.
    for (INT_PTR i = m_arCell.GetSize() - 1; i >= 0; --i) {
        CETCell* cell = (CETCell*)m_arCell[i];
        if (kRecycleCells)
            m_spareCells.push_back(cell);
        else
            delete cell;
    }
    for (int i = 0; i < m_arReact.GetSize(); ++i) delete (CETReact*)m_arReact[i];
    // The lists keep their room for the next build.
    m_arCell.SetSize(0);
    m_arReact.SetSize(0);
    ClearIndex();
    m_nEasyHang = 0;
    ++m_nRebuilds;
    return 1;
}

// ---- States, widths and column order ---------------------------------------------------------

namespace {
void SetListEntry(CArray<int, int>& list, int number, int value)
{
    if (number < 1) return;
    while (list.GetSize() < number) list.Add(-1);
    list[number - 1] = value;
}
int ListEntry(const CArray<int, int>& list, int number)
{
    if (number < 1 || number > list.GetSize()) return -1;
    return list[number - 1];
}
} // namespace

void CEasyTableWnd::SetTableState(ETCELL_STATE state)
{
    m_nTableState = state;
}
void CEasyTableWnd::SetLieState(int col, ETCELL_STATE state)
{
    SetListEntry(m_arLieState, col, state);
}
void CEasyTableWnd::SetHangState(int row, ETCELL_STATE state)
{
    SetListEntry(m_arHangState, row, state);
}
void CEasyTableWnd::SetLieWidth(int buildCol, int width)
{
    SetListEntry(m_arLieWidth, buildCol, width);
}
int CEasyTableWnd::GetSetedLieWidth(int buildCol)
{
    return ListEntry(m_arLieWidth, buildCol);
}

ETCELL_STATE CEasyTableWnd::GetSetedCellState(int row, int buildCol)
{
    if (row < 1 || buildCol < 1) return ETCS_EDIT;
    int rs = ListEntry(m_arHangState, row);
    if (rs != -1 && rs != ETCS_EDIT) return (ETCELL_STATE)rs;
    int cs = ListEntry(m_arLieState, buildCol);
    if (cs != -1) return (ETCELL_STATE)cs;
    if (rs != -1) return ETCS_EDIT;
    CETCell* cell = FindCell(row, NewLie(buildCol));
    return cell ? cell->m_nState : ETCS_EDIT;
}

int CEasyTableWnd::OldLie(int shownCol)
{
    if (m_arLieXu.GetSize() == 0) return shownCol;
    if (shownCol >= 1 && shownCol <= m_arLieXu.GetSize()) return m_arLieXu[shownCol - 1];
    return -1;
}

int CEasyTableWnd::NewLie(int buildCol)
{
    if (m_arLieXu.GetSize() == 0) return buildCol;
    for (int i = 0; i < m_arLieXu.GetSize(); ++i)
        if (m_arLieXu[i] == buildCol) return i + 1;
    return -1;
}

int CEasyTableWnd::ReSetLieXu(int* order)
{
    m_arLieXu.RemoveAll();
    for (int i = 0; order && order[i] != -1; ++i) m_arLieXu.Add(order[i]);
    return 1;
}

int CEasyTableWnd::SetLieShift(int* list)
{
    m_arShiftLie.RemoveAll();
    for (int i = 0; list && list[i] != -1; ++i) m_arShiftLie.Add((UINT)list[i]);
    return 1;
}

void CEasyTableWnd::ClearState_Width_LieXu()
{
    m_arLieState.RemoveAll();
    m_arHangState.RemoveAll();
    m_arLieWidth.RemoveAll();
    m_arLiePos.RemoveAll();
    m_arLieXu.RemoveAll();
}

int CEasyTableWnd::SetSameLieValue(int row, int col)
{
    if (!m_bSameLieValue || !m_bMutiSelect || m_arSelHang.GetSize() < 2) return 0;
    CETCell* from = FindCell(row, col);
    if (!from) return 0;
    for (int i = 0; i < m_arSelHang.GetSize(); ++i) {
        int r = (int)m_arSelHang[i];
        if (r == row) continue;
        CETCell* to = FindCell(r, col);
        if (to && from->CopyValue(to)) InvalidateHang(r);
    }
    return 0;
}

int CEasyTableWnd::DealReact(CETReact* react, CETCell* cell)
{
    if (!react) return 0;
    const int p1 = react->m_nPara1, p2 = react->m_nPara2, p3 = react->m_nPara3;
    switch (react->m_nReact) {
    case ETCR_HANG: InvalidateHang(p1); return 1;
    case ETCR_LIE: InvalidateLie(p1); return 1;
    case ETCR_CELL: InvalidateCell(p1, p2); return 1;
    case ETCR_UPDATE: {
        int sort = m_bSortOnTitle;
        m_bSortOnTitle = 0;
        UpdateTable();
        m_bSortOnTitle = sort;
        return 2;
    }
    case ETCR_MESSAGE:
        if (m_pOwner && m_pOwner->m_hWnd)
            m_pOwner->SendMessage((UINT)p1, (WPARAM)(LONG_PTR)p2, (LPARAM)(LONG_PTR)p3);
        return 1;
    case ETCR_HANGSTATE:
    case ETCR_LIESTATE:
    case ETCR_CELLSTATE: {
        if (!cell) return 0;
        CString rule = react->m_strRule;
        int s = cell->GetResponseReact(rule);
        if (s == -1) return 0;
        int found = 0;
        auto put = [&](CETCell* c) {
            if (c) {
                c->SetState((ETCELL_STATE)s);
                found = 1;
            }
        };
        if (react->m_nReact == ETCR_HANGSTATE)
            for (int c = 1; c <= GetLieNum(); ++c) put(FindCell(p1, c));
        else if (react->m_nReact == ETCR_LIESTATE)
            for (int r = 1; r <= m_nHangNum; ++r) put(FindCell(r, p1));
        else
            put(FindCell(p1, p2));
        return found;
    }
    default: return 0;
    }
}

// ---- Grid slots ----------------------------------------------------------------------------

CPoint CEasyTableWnd::TiShiShift(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    return cell ? CPoint(cell->m_ptTiShiShift.x, cell->m_ptTiShiShift.y) : CPoint(0, 0);
}

void CEasyTableWnd::CreateCombos()
{
    for (int i = 0; i < m_arCombo.GetSize(); ++i)
        ((CETControl*)m_arCombo[i])->CreateCombo(this, RowHeight());
}

void CEasyTableWnd::MeasureTitleBand()
{
    if (m_nTitleBmp) {
        CBitmap bmp;
        BITMAP bm{};
        if (bmp.LoadBitmap(m_nTitleBmp) && bmp.GetBitmap(&bm)) m_nTitleHeight = bm.bmHeight;
    } else if (!m_bTextTitle) {
        m_nTitleHeight = 1;
    }
}

void CEasyTableWnd::InitialAllData()
{
    ++m_nRebuilds;
    ReSetCellData();
    // Cells the new build did not take again are freed: a table that shrinks gives memory back.
    ReleaseSpareCells();
    if (m_hWnd) {
        if ((m_nCurHang > m_nEasyHang || m_nCurLie > EasyLieNum()) && m_Edit.m_hWnd)
            m_Edit.ShowWindow(SW_HIDE);
        CreateCombos();
    }
    m_arWidth.RemoveAll();
    if (m_arLieXu.GetSize() == 0) {
        for (int i = 1; i < m_arLiePos.GetSize(); ++i)
            m_arWidth.Add((UINT)(m_arLiePos[i] - m_arLiePos[i - 1]));
    } else {
        for (int i = 0; i < m_arLieXu.GetSize(); ++i) {
            int k = m_arLieXu[i];
            int w = k >= 1 && k < m_arLiePos.GetSize() ? m_arLiePos[k] - m_arLiePos[k - 1] : 0;
            m_arWidth.Add((UINT)w);
        }
    }
    MeasureTitleBand();
    m_nHangNum = m_nEasyHang;
    if (m_bSortOnTitle) SortCell(m_nSortLie);
}

int CEasyTableWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTableWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CreateCombos();
    return 0;
}

int CEasyTableWnd::CanEdit(int row, int col)
{
    if (row == 0 || col == 1) return 0;
    if (GetHangLieString(row, col) == "---") return 0;
    CETCell* cell = FindCell(row, col);
    if (cell && (cell->m_nValueType == 3 || cell->m_nState == ETCS_GRAY)) return 0;
    if (m_nTableState == ETCS_GRAY) return 0;
    return GetSetedCellState(row, OldLie(col)) != ETCS_GRAY;
}

int CEasyTableWnd::IsCheck(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    return cell && cell->m_nValueType == 4;
}

int CEasyTableWnd::SetCheck(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    if (!cell || cell->m_nValueType != 4 || !cell->m_pValue) return 0;
    int* v = (int*)cell->m_pValue;
    *v = *v == 0 ? 1 : 0;
    DealChangeData(row, col, CString());
    return 1;
}

int CEasyTableWnd::IsButton(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    return cell && !cell->m_pControl && cell->m_bButton;
}

int CEasyTableWnd::GetButtonID(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    return cell && cell->m_bButton ? cell->m_nButtonID : 0;
}

int CEasyTableWnd::GetCheckImage(int row, int col, int index)
{
    if (!IsCheck(row, col) || index < 0 || index > 1) return 0;
    return FindCell(row, col)->m_nCheckImage[index];
}

int CEasyTableWnd::GetCheckValue(int row, int col)
{
    if (!IsCheck(row, col)) return 0;
    CETCell* cell = FindCell(row, col);
    return cell->m_pValue ? *(int*)cell->m_pValue : 0;
}

CString CEasyTableWnd::GetHangLieString(int row, int col)
{
    if (row > m_nHangNum) return CString();
    CETCell* cell = FindCell(row, col);
    if (!cell) return CString();
    for (int i = 0; i < cell->m_arReact.GetSize(); ++i) {
        CETReact* r = (CETReact*)cell->m_arReact[i];
        if (r->m_nReact >= ETCR_HANGSTATE && r->m_nReact <= ETCR_CELLSTATE) DealReact(r, cell);
    }
    cell->m_pNotifyWnd = m_pOwner;
    CString text = cell->GetDispString();
    if (cell->m_nValueType != 3 &&
        (m_nTableState == ETCS_NONE || GetSetedCellState(row, OldLie(col)) == ETCS_NONE))
        text = "---";
    return text;
}

CString CEasyTableWnd::GetHangLieTiShi(int row, int col)
{
    if (row > m_nHangNum) return CString();
    CETCell* cell = FindCell(row, col);
    return cell ? cell->m_strTiShi + cell->m_strTiShiAdd : CString();
}

UINT CEasyTableWnd::GetHangLieTiShi_Bmp(int row, int col)
{
    if (row > m_nHangNum) return 0;
    CETCell* cell = FindCell(row, col);
    return cell ? cell->m_nTiShiBmp : 0;
}

CString CEasyTableWnd::GetHangLieSelectList(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    if (!cell || cell->m_pControl) return CString();
    return cell->m_strSelectList + cell->m_strSelectAdd;
}

void CEasyTableWnd::DealChangeData(int row, int col, CString text)
{
    if (text == "---") return;
    if (row > m_nHangNum) return;
    CETCell* cell = FindCell(row, col);
    if (!cell) return;
    cell->DealChangeData(text);
    // Every later step stops once the cells were rebuilt or deleted under the commit: the
    // cell pointer may then name a new cell at the same address.
    const unsigned built = m_nRebuilds;
    auto gone = [&]() { return m_nRebuilds != built || FindCell(row, col) != cell; };
    AfterDataChange(row, OldLie(col));
    if (gone()) return;
    SetSameLieValue(row, col);
    if (gone()) return;
    for (int i = 0; i < m_arReact.GetSize(); ++i) {
        if (DealReact((CETReact*)m_arReact[i], nullptr) == 2 || gone()) return;
    }
    for (int i = 0; i < cell->m_arReact.GetSize(); ++i) {
        if (DealReact((CETReact*)cell->m_arReact[i], cell) == 2 || gone()) return;
    }
}

int CEasyTableWnd::GetComboCurSel(int row, int col, CString text)
{
    CETCell* cell = FindCell(row, col);
    if (!cell || !cell->m_pControl || cell->m_pControl->m_nType != 2) return 0;
    for (int i = 0; i < cell->m_pControl->m_arItem.GetSize(); ++i)
        if (cell->m_pControl->m_arItem[i] == text) return i;
    return 0;
}

COLORREF CEasyTableWnd::GetHangLieTextColor(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    if (cell && cell->m_crText != 0xFFFFFFFF) return cell->m_crText;
    if (cell && cell->m_nValueType == 3) return col == 1 ? 0 : 0x646464;
    return CTableWnd::GetHangLieTextColor(row, col);
}

COLORREF CEasyTableWnd::GetHangLieBkColor(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    if (cell && cell->m_crBk != 0xFFFFFFFF) return cell->m_crBk;
    return CTableWnd::GetHangLieBkColor(row, col);
}

int CEasyTableWnd::IsTextUnderLine(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    return cell ? cell->m_bUnderLine : 0;
}

CComboBox* CEasyTableWnd::GetComboPtr(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    if (!cell || !cell->m_pControl) return nullptr;
    CETControl* c = cell->m_pControl;
    if ((c->m_nType == 1 || c->m_nType == 2) && c->m_pCombo && c->m_pCombo->m_hWnd)
        return c->m_pCombo;
    return nullptr;
}

CString CEasyTableWnd::GetComboText(int row, int col, int index)
{
    CETCell* cell = FindCell(row, col);
    if (cell && cell->m_pControl && cell->m_pControl->m_nType == 2) {
        if (index >= 0 && index < cell->m_pControl->m_arItem.GetSize())
            return cell->m_pControl->m_arItem[index];
        return CString();
    }
    return CTableWnd::GetComboText(row, col, index);
}

int CEasyTableWnd::GetEditLimit(int row, int col)
{
    CETCell* cell = FindCell(row, col);
    if (!cell || cell->m_nValueType != 2 || cell->m_bCString || cell->m_nBufSize <= 1) return 0;
    return cell->m_nBufSize - 1;
}

int CEasyTableWnd::ReSetCellData()
{
    return 1;
}
void CEasyTableWnd::AfterDataChange(int, int) {}

int CEasyTableWnd::IsMutiLine(int row, int col)
{
    if (row > m_nHangNum) return 0;
    CETCell* cell = FindCell(row, col);
    return cell ? cell->m_bMultiLine : 0;
}

// ---- Sorting -------------------------------------------------------------------------------

int CEasyTableWnd::DealTitleClicked(int col)
{
    if (!m_bSortOnTitle) return 1;
    m_nSortLie = col;
    SortCell(col);
    if (m_hWnd) Invalidate(TRUE);
    return 1;
}

int CEasyTableWnd::FirstIsLarger(CPxNode a, CPxNode b)
{
    if (a.m_nKind == 0) return std::atoi(a.m_strText) > std::atoi(b.m_strText);
    if (a.m_nKind == 1 || a.m_nKind == 5) return std::atof(a.m_strText) > std::atof(b.m_strText);
    return std::strcmp(a.m_strText, b.m_strText) > 0;
}

int CEasyTableWnd::Add2PxNodeArray(CArray<CPxNode, CPxNode>& nodes, CPxNode node)
{
    for (int i = 0; i < nodes.GetSize(); ++i) {
        int larger = FirstIsLarger(nodes[i], node);
        if (m_bSortAscending ? larger == 1 : larger == 0) {
            nodes.InsertAt(i, node);
            return 1;
        }
    }
    nodes.Add(node);
    return 1;
}

namespace {

// How an entry's text compares: 0 as an integer, 1 as a floating number, 2 as text.
int CompareClass(int kind)
{
    return kind == 0 ? 0 : (kind == 1 || kind == 5 ? 1 : 2);
}

// The order that inserting the entries one by one at their sorted places gives (old rows in
// their new order), found by one stable sort. That holds when the entries compare as a strict
// order: all of one class, and no text read as a number that is not a number. False, finding
// nothing, otherwise.
bool StableOrder(const std::vector<CEasyTableWnd::CPxNode>& all, bool ascending,
                 std::vector<int>& order)
{
    const size_t n = all.size();
    const int cls = n ? CompareClass(all[0].m_nKind) : 0;
    std::vector<double> numbers(cls == 2 ? 0 : n);
    for (size_t i = 0; i < n; ++i) {
        if (CompareClass(all[i].m_nKind) != cls) return false;
        if (cls == 0) numbers[i] = std::atoi(all[i].m_strText);
        if (cls == 1 && std::isnan(numbers[i] = std::atof(all[i].m_strText))) return false;
    }
    auto less = [&](size_t a, size_t b) {
        if (cls == 2) return std::strcmp(all[a].m_strText, all[b].m_strText) < 0;
        return numbers[a] < numbers[b];
    };
    // Equal entries keep their row order ascending and come in reverse order descending.
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = ascending ? i : n - 1 - i;
    if (ascending)
        std::stable_sort(idx.begin(), idx.end(), less);
    else
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return less(b, a); });
    order.clear();
    for (size_t i : idx) order.push_back(all[i].m_nHang);
    return true;
}

} // namespace

int CEasyTableWnd::SortCell(int col)
{
    const int cols = GetLieNum();
    if (col > cols) col = cols;
    if (col < 1) col = 1;
    const int rows = m_nHangNum;
    std::vector<CPxNode> all;
    all.reserve((size_t)std::max(rows, 0));
    for (int r = 1; r <= rows; ++r) {
        CPxNode node;
        node.m_nHang = r;
        node.m_strText = GetHangLieString(r, col);
        CETCell* cell = FindCell(r, col);
        node.m_nKind = !cell ? 0 : (cell->m_pControl ? 2 : cell->m_nValueType);
        all.push_back(node);
    }
    // Entries of mixed kinds compare by the kind of the entry in place, which is no order a
    // sort can use: they are inserted one by one.
    std::vector<int> order;
    if (!StableOrder(all, m_bSortAscending != 0, order)) {
        CArray<CPxNode, CPxNode> nodes;
        for (const CPxNode& node : all) Add2PxNodeArray(nodes, node);
        for (int p = 0; p < nodes.GetSize(); ++p) order.push_back(nodes[p].m_nHang);
    }
    // New row of each old row, then one pass over the cells.
    std::vector<int> to((size_t)rows + 1, 0);
    for (size_t p = 0; p < order.size(); ++p) to[(size_t)order[p]] = (int)p + 1;
    for (int i = 0; i < m_arCell.GetSize(); ++i) {
        CETCell* cell = (CETCell*)m_arCell[i];
        if (cell->m_nHang >= 1 && cell->m_nHang <= rows) cell->m_nHang = to[(size_t)cell->m_nHang];
    }
    RebuildIndex();
    return 1;
}

// ---- Title band ----------------------------------------------------------------------------

void CEasyTableWnd::DrawTitle(CDC* dc)
{
    if (m_bTextTitle)
        DrawTextTitle(dc);
    else if (m_arLieXu.GetSize() > 0)
        DrawBmpTitle_New(dc, m_nTitleBmp);
    else
        DrawBmpTitle(dc, m_nTitleBmp);
}

void CEasyTableWnd::DrawTextTitle(CDC* dc)
{
    const int n = m_arLieXu.GetSize() > 0 ? (int)m_arLieXu.GetSize() : GetLieNum();
    for (int c = 1; c <= n; ++c) DrawTextTitle(dc, c, GetHangLieString(0, c));
}

void CEasyTableWnd::DrawTextTitle(CDC* dc, int col, CString text)
{
    text += "\n";
    CStringArray lines;
    CString line;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\n') {
            lines.Add(line);
            line.Empty();
        } else {
            line += text[i];
        }
    }
    RECT rc;
    GetHangLieRect(0, col, rc);
    CRect R(rc);
    const int H = R.Height();
    const int h = H * 5 / 6;
    const int step = std::max(1, h / 64);
    CRect part(R.left, R.top + h, R.right, R.bottom);
    dc->FillSolidRect(&part, RGB(210, 208, 200));
    int remain = h;
    while (step < remain && h > 0) {
        remain -= step;
        int t = h - remain;
        COLORREF c = RGB(210 + 20 * t / h, 208 + 20 * t / h, 200 + 20 * t / h);
        CRect s(R.left, R.top + remain, R.right, R.top + remain + step);
        dc->FillSolidRect(&s, c);
    }
    CRect top(R.left, R.top + remain - 1, R.right, R.top + remain - 1 + (H - h));
    dc->FillSolidRect(&top, RGB(230, 228, 220));
    CPen pen(PS_SOLID, 1, 0x808080);
    CPen* oldPen = dc->SelectObject(&pen);
    int x = m_nHOffset;
    for (int c = 1; c <= GetLieNum(); ++c) {
        x += LieWidth(c);
        dc->MoveTo(x, R.top);
        dc->LineTo(x, R.bottom);
    }
    dc->SelectObject(oldPen);
    const int n = (int)lines.GetSize();
    int lineH = H / n;
    int offset = 0;
    const int fontH = std::abs((int)m_lf.lfHeight);
    if (fontH < lineH) {
        lineH = fontH;
        offset = (H - lineH * n) / 2;
    }
    for (int i = 0; i < n; ++i)
        DrawTextTitle(dc, col, CRect(R.left, offset + i * lineH, R.right, offset + (i + 1) * lineH),
                      lines[i]);
}

void CEasyTableWnd::DrawTextTitle(CDC* dc, int, CRect rect, CString line)
{
    const int fontH = std::abs((int)m_lf.lfHeight);
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2 - fontH / 2 + 1;
    int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF oldColor = dc->SetTextColor(0);
    CFont font;
    font.CreateFontIndirect(&m_lf);
    CFont* oldFont = dc->SelectObject(&font);
    UINT oldAlign;
    if (!m_bTitleMarkup) {
        oldAlign = dc->SetTextAlign(TA_CENTER | TA_TOP);
        dc->TextOut(x, y, line);
    } else {
        oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
        CSize size = Draw_Text_Ext(dc, 0, 0, line, 0, m_lf, 0);
        Draw_Text_Ext(dc, x - size.cx / 2, y, line, 0, m_lf, 1);
    }
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

void CEasyTableWnd::DrawBmpTitle_New(CDC* dc, UINT bitmapId)
{
    if (!bitmapId) return;
    CBitmap bmp;
    if (!bmp.LoadBitmap(bitmapId)) return;
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap* old = mem.SelectObject(&bmp);
    const int hidden = -m_nHOffset;
    const int height = m_nTitleHeight;
    int p = 0, freeX = 0;
    for (int i = 0; i < m_arLieXu.GetSize(); ++i) {
        int k = m_arLieXu[i];
        if (k < 1 || k >= m_arLiePos.GetSize()) continue;
        int sx = m_arLiePos[k - 1];
        int w = m_arLiePos[k] - sx;
        if (p + w < hidden) {
            p += w;
            continue;
        }
        int cut = hidden > p ? hidden - p : 0;
        dc->BitBlt(freeX, 0, w - cut, height, &mem, sx + cut, 0, SRCCOPY);
        freeX += w - cut;
        p += w;
    }
    mem.SelectObject(old);
}
