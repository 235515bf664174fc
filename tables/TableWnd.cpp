/*
 * Creates, measures, scrolls, selects and exports a grid whose texts, colours and controls come
 * from methods with plain defaults. Rows and columns count from 1, and row 0 is the title.
 * GetHangLieRect is the shared source of positions: vertical scrolling moves m_rcContent,
 * horizontal scrolling changes m_nHOffset, and painting and hit tests follow from both. The fit
 * tests also compute the scroll ranges, so they must run before a range is set. After a change of
 * rows, the Update methods adjust the current row, tell the owner, refit the bars and repaint.
 */
#include "tables/TableWnd.h"

#include <algorithm>
#include <cstring>

#include "tables/PopupTip.h"

int G_Disp_TableTip = 1;

// ---- Construction and creation -------------------------------------------------------------

CTableWnd::CTableWnd()
{
    m_nUserData = 0;
    m_strTiShiClass =
        AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW));
    m_strHangName = "行";
}

CTableWnd::~CTableWnd()
{
    // The derived part is gone: nothing is committed from here on. The window goes while the
    // members it uses are still alive.
    m_bDestroying = 1;
    ClearDirty(0);
    m_arSelHang.RemoveAll();
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
    // m_hFont is a raw GDI handle owned by this object, so nothing else would free it.
    if (m_hFont) ::DeleteObject(m_hFont);
    m_hFont = nullptr;
}

// The owner and the data are set first because the width is taken from the columns. The window is
// created hidden; the caller shows it.
BOOL CTableWnd::Create(const RECT& rc, CWnd* parent, UINT id)
{
    m_pOwner = parent;
    InitialAllData();
    m_rcCreate = rc;
    int need = GetNeedWidth();
    // A frame 300 wide around columns that need 240 shrinks to 240. Wider content keeps the given
    // width and gets a scroll bar instead.
    if (need < m_rcCreate.right - m_rcCreate.left) m_rcCreate.right = m_rcCreate.left + need;
    // These two hold the size without scroll bars; the _MoveFor methods add the bars to them.
    m_nTableWidth = m_rcCreate.right - m_rcCreate.left;
    m_nTableHeight = m_rcCreate.bottom - m_rcCreate.top;
    LPCTSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr,
                                      (HBRUSH)::GetStockObject(WHITE_BRUSH));
    if (!CWnd::Create(cls, "tablewnd", WS_CHILD | WS_VSCROLL | WS_HSCROLL, m_rcCreate, parent, id))
        return FALSE;
    InitialScrollBar();
    return TRUE;
}

// The control with this id serves as a placeholder for position and size, and the table takes the
// same id. Returns 0 if the parent window, the table or the placeholder is missing, or if creation
// fails.
int CreateEasyTable(CWnd* parent, CTableWnd* table, DWORD id, int show)
{
    if (!parent || !table || !::IsWindow(parent->m_hWnd)) return 0;
    CWnd* holder = parent->GetDlgItem((int)id);
    if (!holder) return 0;
    CRect rc;
    holder->GetWindowRect(&rc);
    CPoint origin(0, 0);
    parent->ClientToScreen(&origin);
    // Turns screen into parent coordinates: a holder at (520, 340) with the client origin at (500,
    // 300) lands at (20, 40).
    rc.OffsetRect(-origin.x, -origin.y);
    if (!table->Create(rc, parent, (UINT)id)) return 0;
    table->ShowWindow(show);
    return 1;
}

int CTableWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The single editor is created once and hidden, then moved to the cell being edited.
    m_Edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 40, 40), this, 0);
    SetDefaultFont();
    if (!m_ToolTip.m_hWnd) m_ToolTip.Create(this);
    m_ToolTip.Activate(TRUE);
    // The hint is registered during creation, so m_bHangMenu and m_strHangName must be set before
    // Create to have an effect on it.
    if (m_bHangMenu) {
        CString tip;
        tip.Format("在表格中点鼠标右键->“增删(%s)操作菜单”", (LPCTSTR)m_strHangName);
        m_ToolTip.AddTool(this, tip);
    }
    return 0;
}

void CTableWnd::OnDestroy()
{
    // The hint, pick and button windows go with the grid; nothing keeps pointing at them.
    ClearDirty(0);
    CWnd::OnDestroy();
}

BOOL CTableWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip control sees mouse messages only when they are relayed, and this has to happen
    // before they are dispatched.
    if (m_ToolTip.m_hWnd) m_ToolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- Default virtual operations ------------------------------------------------------------

void CTableWnd::SetDefaultFont()
{
    // m_lf stays in use after the font is made: painting builds its fonts from it, so m_lf and
    // m_hFont must be changed together.
    std::memset(&m_lf, 0, sizeof m_lf);
    m_lf.lfHeight = m_nFontHeight;
    m_lf.lfWeight = FW_NORMAL;
    m_lf.lfCharSet = GB2312_CHARSET;
    std::strcpy(m_lf.lfFaceName, "宋体");
    if (m_hFont) ::DeleteObject(m_hFont);
    m_hFont = ::CreateFontIndirect(&m_lf);
}

void CTableWnd::Disp_Pick(int, int) {}

CPoint CTableWnd::TiShiShift(int, int)
{
    return CPoint(0, 0);
}

int CTableWnd::UseCombo(int row, int col)
{
    return GetComboPtr(row, col) ? 1 : 0;
}

void CTableWnd::DrawTitle(CDC*) {}

// The title, the first column, cells showing "---" and rows out of view are locked. The answer
// also picks the cell colours, so it is asked again during painting.
int CTableWnd::CanEdit(int row, int col)
{
    if (row == 0 || col == 1) return 0;
    if (GetHangLieString(row, col) == "---") return 0;
    if (!VisibleHang(row)) return 0;
    return 1;
}

int CTableWnd::IsCheck(int, int)
{
    return 0;
}
int CTableWnd::SetCheck(int, int)
{
    return 0;
}
int CTableWnd::IsButton(int, int)
{
    return 0;
}
int CTableWnd::GetButtonID(int, int)
{
    return 0;
}
int CTableWnd::GetCheckImage(int, int, int)
{
    return 0;
}
int CTableWnd::GetCheckValue(int, int)
{
    return 0;
}

// Placeholder texts in spreadsheet style: 64 + 3 is 'C', so the title of column 3 is "C" and its
// cell in row 2 is "2C".
CString CTableWnd::GetHangLieString(int row, int col)
{
    CString s;
    if (row == 0)
        s.Format("%c", 64 + col);
    else
        s.Format("%d%c", row, 64 + col);
    return s;
}

CString CTableWnd::GetHangLieTiShi(int, int)
{
    return CString();
}
UINT CTableWnd::GetHangLieTiShi_Bmp(int, int)
{
    return 0;
}
CString CTableWnd::GetHangLieSelectList(int, int)
{
    return CString();
}

void CTableWnd::GetCanScrollRect(RECT& rc)
{
    CRect client;
    GetClientRect(&client);
    rc.left = 0;
    rc.top = client.top + m_nTitleHeight;
    rc.right = client.right;
    rc.bottom = client.bottom;
}

int CTableWnd::GetComboCurSel(int, int, CString)
{
    return 0;
}

int CTableWnd::GetComboHeight(int row, int col)
{
    CComboBox* c = GetComboPtr(row, col);
    if (!c) return 0;
    // One line more than the items, capped at 15 lines: 4 items of height 16 give 80, and 40 items
    // give 240.
    return std::min(c->GetCount() + 1, 15) * c->GetItemHeight(0);
}

COLORREF CTableWnd::GetHangLieTextColor(int row, int col)
{
    // The first column of the current row gets a softer colour, unless the column is too narrow to
    // show anything.
    if (col == 1 && row == m_nCurHang) {
        RECT rc;
        GetHangLieRect(row, col, rc);
        if (rc.right - rc.left > 3) return 0x646464;
    }
    if (col != 1 && !CanEdit(row, col)) return 0x808080;
    return 0;
}

COLORREF CTableWnd::GetHangLieBkColor(int row, int col)
{
    int edit = CanEdit(row, col);
    // Later assignments win: the selection tint replaces the shade chosen here, and column 1 gets
    // its own shade last.
    COLORREF c = edit ? m_crEditBk : (col == 1 ? m_crHeadBk : m_crNoEditBk);
    if (IfMutiSelection(row)) {
        if (edit == 1 || col == 1) c = 0xE6DCA0;
    }
    if (col == 1) c = 0xC0C0C0;
    return c;
}

int CTableWnd::IsTextUnderLine(int, int)
{
    return 0;
}
int CTableWnd::EnableHScroll()
{
    return m_bEnableHScroll;
}
int CTableWnd::GetHUnitPoint()
{
    return 7;
}
int CTableWnd::GetHPageSize()
{
    return 5;
}

// Keeps the step positive whatever GetHUnitPoint answers, because ShuiPingEnough divides by it.
int CTableWnd::HUnit()
{
    int u = GetHUnitPoint();
    return u > 0 ? u : 1;
}

CComboBox* CTableWnd::GetComboPtr(int, int)
{
    return nullptr;
}

CString CTableWnd::GetComboText(int row, int col, int)
{
    CString s;
    if (CComboBox* c = GetComboPtr(row, col)) c->GetWindowText(s);
    return s;
}

int CTableWnd::GetNeedWidth()
{
    int sum = 0;
    for (INT_PTR i = 0; i < m_arWidth.GetSize(); ++i) sum += (int)m_arWidth[i];
    return std::max(sum, m_nMinWidth);
}

// Columns count from 1 and m_arWidth from 0. A column out of range has width 0, so summing loops
// need no check of their own.
int CTableWnd::LieWidth(int col) const
{
    if (col < 1 || col > GetLieNum()) return 0;
    return (int)m_arWidth[col - 1];
}

// A column past the last is treated as the last one; a grid without columns yields an empty
// rectangle.
void CTableWnd::GetHangLieRect(int row, int col, RECT& rc)
{
    const int n = GetLieNum();
    if (col > n) col = n;
    if (col < 1) {
        // no such column: an empty rectangle
        rc.left = rc.top = rc.right = rc.bottom = 0;
        return;
    }
    // With offset -20 and widths 50 and 80, column 2 runs from 30 to 110. For content top 0, title
    // 20 and rows of 18, row 3 runs from 56 to 74.
    int x = m_rcContent.left + m_nHOffset;
    for (int i = 1; i < col; ++i) x += LieWidth(i);
    rc.left = x;
    rc.right = x + LieWidth(col);
    // The title leaves out m_rcContent.top, so it stays in place while the rows scroll vertically,
    // but it still moves sideways with the columns.
    if (row == 0) {
        rc.top = 0;
        rc.bottom = m_nTitleHeight;
        return;
    }
    if (col == n) rc.right -= 2;
    const int h = RowHeight();
    rc.top = m_rcContent.top + m_nTitleHeight + (row - 1) * h;
    rc.bottom = rc.top + h;
    if (IsLieShifted(col)) {
        rc.top += h / 2;
        rc.bottom += h / 2;
    }
}

int CTableWnd::DealMenuCmdAdd()
{
    return 0;
}
int CTableWnd::DealMenuCmdDel(int)
{
    return 0;
}
int CTableWnd::DealMenuCmdIns(int)
{
    return 0;
}
int CTableWnd::DealMenuCmdCopy(int)
{
    return 0;
}
int CTableWnd::DealMenuCmdPaste(int)
{
    return 0;
}
int CTableWnd::DealTitleClicked(int)
{
    return 0;
}
int CTableWnd::GetEditLimit(int, int)
{
    return 0;
}

// ---- Refreshing ----------------------------------------------------------------------------

void CTableWnd::UpdateTable()
{
    InitialAllData();
    // The lower bound is applied first, so an empty grid ends with current row 0, which means no
    // current row.
    if (m_nCurHang < 1) m_nCurHang = 1;
    if (m_nCurHang > m_nHangNum) m_nCurHang = m_nHangNum;
    if (m_pOwner) m_pOwner->SendMessage(WM_TABLEWND_CURROWCHANGE, (WPARAM)m_nCurHang, (LPARAM)this);
    DealVScrollBarChange();
    DealHScrollBarChange();
    Invalidate(TRUE);
}

// Call this after the data behind the grid holds the new row, because the repaint asks for texts
// by the new numbering. With 5 rows, row 6 appends; anything beyond is ignored.
void CTableWnd::UpdateAfterAddHang(int row)
{
    if (row < 1 || row > m_nHangNum + 1) return;
    ++m_nHangNum;
    int prev = m_nCurHang;
    m_nCurHang = row;
    if (m_pOwner) m_pOwner->SendMessage(WM_TABLEWND_CURROWCHANGE, (WPARAM)m_nCurHang, (LPARAM)this);
    // The row that was current loses its mark, which is drawn in column 1 alone. Rows above the
    // scroll position need no repaint.
    if (prev > m_nVScrollPos) InvalidateCell(prev, 1);
    if (m_nCurHang > m_nVScrollPos) InvalidateHang(m_nCurHang);
    DealVScrollBarChange();
    // Each row from the new one down has moved by one place, so all of them are drawn again as far
    // as they show.
    for (int r = std::max(row, m_nVScrollPos + 1); r <= m_nHangNum && VisibleHang(r); ++r)
        InvalidateHang(r);
}

void CTableWnd::UpdateAfterDeleteHang(int row)
{
    if (row < 1 || row > m_nHangNum) return;
    --m_nHangNum;
    int prev = m_nCurHang;
    if (m_nCurHang < 1) m_nCurHang = 1;
    if (m_nCurHang > m_nHangNum) m_nCurHang = m_nHangNum;
    if (m_pOwner) m_pOwner->SendMessage(WM_TABLEWND_CURROWCHANGE, (WPARAM)m_nCurHang, (LPARAM)this);
    DealVScrollBarChange();
    if (prev > m_nVScrollPos) InvalidateCell(prev, 1);
    if (m_nCurHang > m_nVScrollPos) InvalidateHang(m_nCurHang);
    // Runs one past the last row to wipe the place the old last row left: after deleting row 2 of
    // 5, rows 2 to 5 are painted. GetHangLieString is asked for that vacated row too, so an
    // override must be able to answer it.
    for (int r = std::max(row, m_nVScrollPos + 1); r <= m_nHangNum + 1 && VisibleHang(r); ++r)
        InvalidateHang(r);
}

// Goes back to the unscrolled state without bars and fits them anew. With forBars the given size
// includes the bars, so their thickness is taken off before InitialScrollBar adds it again. The
// fit tests read the window's present rectangle, not the size passed in.
void CTableWnd::ResetSize(int width, int height, int forBars)
{
    m_bHaveHScroll = m_bHaveVScroll = 0;
    m_nTableWidth = width;
    m_nTableHeight = height;
    m_nHScrollPos = m_nVScrollPos = 0;
    if (forBars) {
        if (!ShuiPingEnough()) m_nTableHeight -= GetSysHScrollHeight();
        if (!ChuiZhiEnough()) m_nTableWidth -= GetSysVScrollWidth();
    }
    InitialScrollBar();
}

// ---- Geometry and state --------------------------------------------------------------------

int CTableWnd::GetNeedHeight()
{
    return RowHeight() * m_nHangNum + m_nTitleHeight;
}

// Counts whole rows: 200 high with a title of 20 and rows of 18 gives 10. Scrolling moves top and
// bottom together, so the result does not depend on the position.
int CTableWnd::GetVPageSize()
{
    return (m_rcContent.bottom - m_rcContent.top - m_nTitleHeight) / RowHeight();
}

int CTableWnd::PointInRECT(CPoint pt, const RECT& rc)
{
    // All four edges are exclusive, so a point exactly on a border belongs to no cell.
    return rc.left < pt.x && pt.x < rc.right && rc.top < pt.y && pt.y < rc.bottom;
}

void CTableWnd::PointInWhichHangLie(CPoint pt, int& row, int& col)
{
    // Only the title band and the rows that can lie in the client area are candidates: a
    // hit test costs the same whatever the row count.
    const int first = std::max(1, m_nVScrollPos - 1);
    const int last = std::min(m_nHangNum, m_nVScrollPos + GetVPageSize() + 2);
    for (int c = 1; c <= GetLieNum(); ++c) {
        RECT rc;
        // The title is tested before the rows of its column, because rows scrolled up behind the
        // title band would otherwise match as well.
        GetHangLieRect(0, c, rc);
        if (PointInRECT(pt, rc)) {
            row = 0;
            col = c;
            return;
        }
        for (int r = first; r <= last; ++r) {
            GetHangLieRect(r, c, rc);
            if (PointInRECT(pt, rc)) {
                row = r;
                col = c;
                return;
            }
        }
    }
    // On a miss col keeps its old value, so callers must test row before using it.
    row = -1;
}

int CTableWnd::VisibleHang(int row)
{
    if (GetLieNum() < 1) return 0;
    RECT rc;
    GetHangLieRect(row, 1, rc);
    CRect client;
    GetClientRect(&client);
    // Scrolled by 2 rows of 18 under a title of 20, row 3 has its top at -36 + 20 + 36 = 20 and is
    // the first visible one. A row with fewer than 3 pixels above the bottom edge does not count.
    return rc.top >= m_nTitleHeight && rc.top <= client.bottom - 3 && row >= m_nVScrollPos + 1;
}

int CTableWnd::VisibleLie(int)
{
    return 1;
}

int CTableWnd::IsLieShifted(int col)
{
    for (INT_PTR i = 0; i < m_arShiftLie.GetSize(); ++i)
        if ((int)m_arShiftLie[i] == col) return 1;
    return 0;
}

int CTableWnd::GetSysVScrollWidth()
{
    return ::GetSystemMetrics(SM_CXVSCROLL);
}

int CTableWnd::GetSysHScrollHeight()
{
    return ::GetSystemMetrics(SM_CYHSCROLL);
}

// Besides answering whether the rows fit, this sets m_nVScrollMax. A window 200 high with title 20
// and rows of 18 shows 10, so 25 rows give a maximum of 15, while 4 rows give -6 and fit.
int CTableWnd::ChuiZhiEnough()
{
    CRect wr;
    GetWindowRect(&wr);
    int b = m_bHaveHScroll ? GetSysHScrollHeight() : 0;
    int visible = (wr.Height() - m_nTitleHeight - b) / RowHeight();
    m_nVScrollMax = m_nHangNum - visible;
    return m_nVScrollMax <= m_nVScrollMin;
}

// When the columns do not fit, this also sets the horizontal range; when they fit, the old values
// stay. Content of 310 in 200 with a unit of 7 is 110 over: 15 full steps and a remainder of 5
// make the maximum 16, with a furthest offset of -110.
int CTableWnd::ShuiPingEnough()
{
    CRect wr;
    GetWindowRect(&wr);
    int w = wr.Width();
    int need = GetNeedWidth();
    if (need <= w) return 1;
    // A vertical bar takes its width from the columns, so its need has to be known first.
    if (!ChuiZhiEnough()) need += GetSysVScrollWidth();
    m_nHScrollMin = 0;
    int over = need - w, unit = HUnit();
    m_nHScrollMax = over / unit;
    m_nHRemain = over % unit;
    m_nHOffsetMax = w - need;
    if (m_nHRemain) ++m_nHScrollMax;
    return 0;
}

void CTableWnd::_MoveWindowEX(int cx, int cy)
{
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// These four methods start from the size without bars and add those that apply, so repeated calls
// do not let the window grow step by step.
void CTableWnd::_MoveForAddVScroll()
{
    _MoveWindowEX(m_nTableWidth + GetSysVScrollWidth(),
                  m_nTableHeight + (m_bHaveHScroll ? GetSysHScrollHeight() : 0));
}

void CTableWnd::_MoveForNoVScroll()
{
    _MoveWindowEX(m_nTableWidth, m_nTableHeight + (m_bHaveHScroll ? GetSysHScrollHeight() : 0));
}

void CTableWnd::_MoveForAddHScroll()
{
    _MoveWindowEX(m_nTableWidth + (m_bHaveVScroll ? GetSysVScrollWidth() : 0),
                  m_nTableHeight + GetSysHScrollHeight());
}

void CTableWnd::_MoveForNoHScroll()
{
    _MoveWindowEX(m_nTableWidth + (m_bHaveVScroll ? GetSysVScrollWidth() : 0), m_nTableHeight);
}

void CTableWnd::InitialScrollBar()
{
    // The horizontal bar is settled first, because ChuiZhiEnough takes its height off once
    // m_bHaveHScroll is set. The window grows by each bar, which keeps the area for cells
    // unchanged.
    if (!m_bHaveHScroll && !ShuiPingEnough()) {
        _MoveForAddHScroll();
        SetScrollRange(SB_HORZ, m_nHScrollMin, m_nHScrollMax, TRUE);
        SetScrollPos(SB_HORZ, m_nHScrollPos, TRUE);
        m_bHaveHScroll = 1;
    }
    // An empty range makes Windows hide the bar, although the window was created with both bar
    // styles.
    if (!m_bHaveHScroll) SetScrollRange(SB_HORZ, 0, 0, TRUE);
    if (!m_bHaveVScroll && !ChuiZhiEnough()) {
        _MoveForAddVScroll();
        SetScrollRange(SB_VERT, m_nVScrollMin, m_nVScrollMax, TRUE);
        SetScrollPos(SB_VERT, m_nVScrollPos, TRUE);
        m_bHaveVScroll = 1;
    }
    if (!m_bHaveVScroll) SetScrollRange(SB_VERT, 0, 0, TRUE);
    // Taken last, because adding bars changes the client area. It also puts the content back to
    // its unscrolled place.
    GetClientRect(&m_rcContent);
}

// After the row count or the column widths changed: a bar appears when the content no longer
// fits, goes when it fits again at position 0, and otherwise keeps a range that reaches its
// position, so that the user can scroll back.
void CTableWnd::DealBarChange(int nBar, bool fits, int& have, int lo, int& hi, int& pos,
                              void (CTableWnd::*grow)(), void (CTableWnd::*shrink)())
{
    if (!have && !fits) {
        (this->*grow)();
        SetScrollRange(nBar, lo, hi, TRUE);
        pos = 0;
        SetScrollPos(nBar, 0, TRUE);
        have = 1;
        return;
    }
    if (!have) return;
    // A bar that is no longer needed stays while the position is not 0, since the content is still
    // shifted by it.
    if (fits && pos == 0) {
        (this->*shrink)();
        SetScrollRange(nBar, 0, 0, TRUE);
        SetScrollPos(nBar, 0, TRUE);
        have = 0;
        return;
    }
    // If deleted rows leave hi = 3 while pos is 8, the range is kept up to 8. hi is a reference,
    // so the member changes with it.
    if (hi < pos) hi = pos;
    SetScrollRange(nBar, lo, hi, TRUE);
    SetScrollPos(nBar, pos, TRUE);
}

void CTableWnd::DealVScrollBarChange()
{
    // This call refreshes m_nVScrollMax, so it must come before the range is used below.
    bool fits = ChuiZhiEnough() != 0;
    DealBarChange(SB_VERT, fits, m_bHaveVScroll, m_nVScrollMin, m_nVScrollMax, m_nVScrollPos,
                  &CTableWnd::_MoveForAddVScroll, &CTableWnd::_MoveForNoVScroll);
}

void CTableWnd::DealHScrollBarChange()
{
    bool fits = ShuiPingEnough() != 0;
    DealBarChange(SB_HORZ, fits, m_bHaveHScroll, m_nHScrollMin, m_nHScrollMax, m_nHScrollPos,
                  &CTableWnd::_MoveForAddHScroll, &CTableWnd::_MoveForNoHScroll);
}

// ---- Multi-row selection -------------------------------------------------------------------

void CTableWnd::ClearSelHang()
{
    m_arSelHang.RemoveAll();
}

int CTableWnd::IfMutiSelection(int row)
{
    if (!m_bMutiSelect) return 0;
    // Rows that have ceased to exist are dropped here: with 5 rows left, a selection of 2 and 9
    // becomes 2. Going backwards keeps RemoveAt from skipping entries.
    for (INT_PTR i = m_arSelHang.GetSize() - 1; i >= 0; --i) {
        int r = m_arSelHang[i];
        if (r < 1 || r > m_nHangNum) m_arSelHang.RemoveAt(i);
    }
    for (INT_PTR i = 0; i < m_arSelHang.GetSize(); ++i)
        if (m_arSelHang[i] == row) return 1;
    return 0;
}

void CTableWnd::DirectSelectHang(int row)
{
    if (!m_bMutiSelect) return;
    // The row leaves the list before it is repainted, because painting asks IfMutiSelection for
    // its colour. Painting can itself drop stale entries, so the loop tests the size each time
    // instead of counting.
    while (m_arSelHang.GetSize() > 0) {
        int r = m_arSelHang[0];
        m_arSelHang.RemoveAt(0);
        InvalidateHang(r);
    }
    m_arSelHang.Add((WORD)row);
    InvalidateHang(row);
    m_nSelAnchor = row;
}

// Toggles one row. Selecting it makes it the anchor for a later range; deselecting it leaves the
// anchor alone.
void CTableWnd::TangleSelectHang(int row)
{
    if (!m_bMutiSelect) return;
    for (INT_PTR i = 0; i < m_arSelHang.GetSize(); ++i)
        if (m_arSelHang[i] == row) {
            m_arSelHang.RemoveAt(i);
            InvalidateHang(row);
            return;
        }
    m_arSelHang.Add((WORD)row);
    InvalidateHang(row);
    m_nSelAnchor = row;
}

void CTableWnd::RangeSelectHang(int row)
{
    if (!m_bMutiSelect) return;
    while (m_arSelHang.GetSize() > 0) {
        int r = m_arSelHang[0];
        m_arSelHang.RemoveAt(0);
        InvalidateHang(r);
    }
    // The anchor stays put between calls: with anchor 3, row 6 selects 3 to 6 and then row 1
    // selects 1 to 3. An anchor outside the present rows is replaced by the row itself.
    if (m_nSelAnchor < 1 || m_nSelAnchor > m_nHangNum) m_nSelAnchor = row;
    for (int r = std::min(m_nSelAnchor, row); r <= std::max(m_nSelAnchor, row); ++r) {
        m_arSelHang.Add((WORD)r);
        InvalidateHang(r);
    }
}

// ---- Scrolling -----------------------------------------------------------------------------

static int NewScrollPos(UINT code, UINT pos, int p, int lo, int hi, int page)
{
    switch (code) {
    case SB_LINEUP: return p - 1 >= lo ? p - 1 : p;
    case SB_LINEDOWN: return p + 1 <= hi ? p + 1 : p;
    case SB_PAGEUP: return std::max(p - page, lo);
    case SB_PAGEDOWN: return std::min(p + page, hi);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return (int)pos;
    default: return p;
    }
}

void CTableWnd::HideEditorForScroll()
{
    if (UseCombo(m_nEditHang, m_nEditLie)) {
        CComboBox* c = GetComboPtr(m_nEditHang, m_nEditLie);
        if (c && c->IsWindowVisible()) c->ShowWindow(SW_HIDE);
    } else if (m_Edit.m_hWnd && m_Edit.IsWindowVisible()) {
        m_Edit.ShowWindow(SW_HIDE);
    }
}

void CTableWnd::ScrollVertically(int q, int p, bool moveEditor)
{
    // Scrolling from 0 to 3 with rows of 18 moves the content top from 0 to -54. The rectangle
    // changes first, so that positions worked out below are already the new ones.
    int d = (q - p) * RowHeight();
    m_rcContent.top -= d;
    m_rcContent.bottom -= d;
    SetScrollPos(SB_VERT, q, TRUE);
    HideEditorForScroll();
    SetScrollPos(SB_VERT, q, TRUE);
    m_nVScrollPos = GetScrollPos(SB_VERT);
    if (moveEditor && m_bEditFollowScroll) {
        // The editor keeps its place on the screen and so passes to another row: editing row 5 and
        // scrolling down by 3 continues in row 8. If no such row exists, it stays hidden.
        int row = m_nEditHang + (q - p);
        if (row >= 1 && row <= m_nHangNum) {
            if (UseCombo(row, m_nEditLie))
                MoveCombo(row, m_nEditLie);
            else
                MoveEdit(row, m_nEditLie);
        }
    }
    RECT rc;
    // The title does not move vertically, so the area below it is all that needs repainting.
    GetCanScrollRect(rc);
    InvalidateRect(&rc, TRUE);
}

void CTableWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    int lo = 0, hi = 0;
    GetScrollRange(SB_VERT, &lo, &hi);
    int p = GetScrollPos(SB_VERT);
    int q = NewScrollPos(nSBCode, nPos, p, lo, hi, GetVPageSize());
    if (q != p) ScrollVertically(q, p, true);
    SetScrollPos(SB_VERT, q, TRUE);
    m_nVScrollPos = GetScrollPos(SB_VERT);
    Default();
}

void CTableWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    int lo = 0, hi = 0;
    GetScrollRange(SB_HORZ, &lo, &hi);
    int p = GetScrollPos(SB_HORZ);
    int q = NewScrollPos(nSBCode, nPos, p, lo, hi, GetHPageSize());
    if (q != p) {
        int old = m_nHOffset;
        // The ends are set outright because the last step can be shorter than a unit: with a unit
        // of 7 and a limit of -110, position 15 lies at -105 and 16 at -110.
        if (q == hi)
            m_nHOffset = m_nHOffsetMax;
        else if (q == lo)
            m_nHOffset = 0;
        else
            m_nHOffset += (p - q) * HUnit();
        SetScrollPos(SB_HORZ, q, TRUE);
        CComboBox* c = GetComboPtr(m_nEditHang, m_nEditLie);
        // The editor's text is committed once, here; hiding it commits nothing more.
        m_bEditorCommitted = 1;
        if (c && c->IsWindowVisible()) {
            BeforeMoveComboTo(m_nEditHang, m_nEditLie, 0);
            c->ShowWindow(SW_HIDE);
        }
        if (m_Edit.m_hWnd && m_Edit.IsWindowVisible()) {
            BeforeMoveEditTo(m_nEditHang, m_nEditLie, 0);
            m_Edit.ShowWindow(SW_HIDE);
        }
        m_bEditorCommitted = 0;
        ScrollWindow(m_nHOffset - old, 0);
    }
    m_nHScrollPos = GetScrollPos(SB_HORZ);
    Invalidate(TRUE);
    Default();
}

BOOL CTableWnd::OnMouseWheel(UINT, short zDelta, CPoint)
{
    int lo = 0, hi = 0;
    GetScrollRange(SB_VERT, &lo, &hi);
    int p = GetScrollPos(SB_VERT);
    int q = p;
    // Each wheel message moves one row, however large the delta. Unlike OnVScroll, the editor is
    // hidden and does not follow.
    if (zDelta < 1) {
        if (p + 1 <= hi) q = p + 1;
    } else if (p - 1 >= lo) {
        q = p - 1;
    }
    if (q != p) ScrollVertically(q, p, false);
    SetScrollPos(SB_VERT, q, TRUE);
    m_nVScrollPos = GetScrollPos(SB_VERT);
    return (BOOL)Default();
}

void CTableWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CTableWnd::OnSize(UINT, int, int)
{
    Default();
}

// ---- Plain-text export ---------------------------------------------------------------------

int CTableWnd::FormLineArray(CString text, CStringArray& lines)
{
    lines.RemoveAll();
    int n = text.GetLength();
    if (n == 0) return 0;
    // A final line break (with its carriage return) ends the last line and starts none.
    if (text[n - 1] == '\n') {
        --n;
        if (n > 0 && text[n - 1] == '\r') --n;
    }
    CString line;
    for (int i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\n') {
            lines.Add(line);
            line.Empty();
        } else {
            line += c;
        }
    }
    lines.Add(line);
    return (int)lines.GetSize();
}

// Pads with spaces and does not cut, so a text longer than its column pushes the following ones to
// the right.
int CTableWnd::SetToLen(CString& text, int length)
{
    while (text.GetLength() < length) text += ' ';
    return 1;
}

int CTableWnd::GetTitleLineNumber()
{
    int most = 1;
    CStringArray lines;
    for (int c = 1; c <= GetLieNum(); ++c)
        most = std::max(most, FormLineArray(GetHangLieString(0, c), lines));
    return most;
}

// Shares the character positions first to last among the columns by pixel width. With widths 50
// and 150 and positions 5 to 84, column 2 starts at 5 + 20 = 25 and is 60 long. Fractions are
// dropped, so the columns may together fall a little short.
int CTableWnd::GetOutPutLen(int first, int last, int col, int& colStart)
{
    float total = 0;
    for (int c = 1; c <= GetLieNum(); ++c) total += (float)LieWidth(c);
    float s = (float)(last - first + 1);
    if (total <= 0) {
        colStart = first;
        return 0;
    }
    colStart = first;
    for (int c = 1; c < col && c <= GetLieNum(); ++c)
        colStart += (int)((float)LieWidth(c) * s / total);
    return (int)((float)LieWidth(col) * s / total);
}

// Without a file the line is collected in m_strOutPut, which is how a caller gets the export as a
// string.
static void PutLine(CTableWnd* t, FILE* fp, const CString& line)
{
    if (fp)
        std::fprintf(fp, "%s\n", (LPCTSTR)line);
    else
        t->m_strOutPut += line + "\n";
}

int CTableWnd::OutPutTitle(FILE* fp, int first, int last)
{
    int lines = GetTitleLineNumber();
    CStringArray parts;
    for (int k = 0; k < lines; ++k) {
        CString line;
        SetToLen(line, first);
        for (int c = 1; c <= GetLieNum(); ++c) {
            int start = 0;
            // A title with fewer lines than the tallest one is filled with blanks below: "A"
            // beside "B\nC" leaves the second line empty under A. Without this the later columns
            // would slip to the left.
            CString t = FormLineArray(GetHangLieString(0, c), parts) > k ? parts[k] : CString(" ");
            SetToLen(t, GetOutPutLen(first, last, c, start));
            line += t;
        }
        PutLine(this, fp, line);
    }
    return 1;
}

int CTableWnd::OutPutTable(FILE* fp, int first, int last, int withTitle)
{
    // PutLine appends, so the text of an earlier export must go first. The export covers all rows,
    // not just those in view, and indents each line by first spaces.
    m_strOutPut.Empty();
    if (withTitle) OutPutTitle(fp, first, last);
    for (int r = 1; r <= m_nHangNum; ++r) {
        CString line;
        SetToLen(line, first);
        for (int c = 1; c <= GetLieNum(); ++c) {
            int start = 0;
            CString t = GetHangLieString(r, c);
            SetToLen(t, GetOutPutLen(first, last, c, start));
            line += t;
        }
        PutLine(this, fp, line);
    }
    return 1;
}
