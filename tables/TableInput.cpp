// Mouse, keyboard and in-place editing of the grid, its notifications to the owner, the cell
// hint, the cell button and the row menu.
#include <algorithm>
#include <vector>

#include "tables/PopupTip.h"
#include "tables/TableWnd.h"

// Both editor kinds send EDITRETURN and EDITSHIFTTAB for moves, and their double clicks share a
// handler. The handlers therefore do not learn the sender; they go by m_nEditHang and m_nEditLie,
// the cell the editor was last placed on.
BEGIN_MESSAGE_MAP(CTableWnd, CWnd)
ON_WM_PAINT()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_SHOWWINDOW()
ON_WM_SIZE()
ON_COMMAND(ID_TABLEWND_ADDHANG, &CTableWnd::OnMenuAdd)
ON_COMMAND(ID_TABLEWND_DELHANG, &CTableWnd::OnMenuDel)
ON_COMMAND(ID_TABLEWND_INSHANG, &CTableWnd::OnMenuIns)
ON_COMMAND(ID_TABLEWND_COPYHANG, &CTableWnd::OnMenuCopy)
ON_COMMAND(ID_TABLEWND_PASTEHANG, &CTableWnd::OnMenuPaste)
ON_MESSAGE(WM_TABLEWND_EDITLOSTFOCUS, &CTableWnd::OnEditLostFocus)
ON_MESSAGE(WM_TABLEWND_EDITRETURN, &CTableWnd::OnEditReturn)
ON_MESSAGE(WM_TABLEWND_EDITSHIFTTAB, &CTableWnd::OnEditShiftTab)
ON_MESSAGE(WM_TABLEWND_EDITUPKEY, &CTableWnd::OnEditUpKey)
ON_MESSAGE(WM_TABLEWND_EDITDOWNKEY, &CTableWnd::OnEditDownKey)
ON_MESSAGE(WM_TABLEWND_COMBOLOSTFOCUS, &CTableWnd::OnComboLostFocus)
ON_MESSAGE(WM_TABLEWND_EDITLDBCLICK, &CTableWnd::OnEditDblClick)
ON_MESSAGE(WM_TABLEWND_COMBOLDBCLICK, &CTableWnd::OnEditDblClick)
ON_MESSAGE(WM_TABLEWND_EDITESCAPE, &CTableWnd::OnEditEscape)
ON_MESSAGE(WM_TABLEWND_COMBOCLOSEUP, &CTableWnd::OnComboCloseUp)
ON_MESSAGE(WM_TABLEWND_BUTTONCLICK, &CTableWnd::OnButtonClick)
ON_MESSAGE(WM_TABLEWND_CLEARHINT, &CTableWnd::OnClearHint)
END_MESSAGE_MAP()

namespace {

// The identifier of the edit control inside a drop-down combo box.
constexpr int kComboEditId = 1001;

bool IsBitmapCombo(CComboBox* c)
{
    // The cast gives null for a null pointer and for a plain CComboBox, and both count as not a
    // bitmap combo.
    CTabCombo* t = dynamic_cast<CTabCombo*>(c);
    return t && t->m_bBmpCombo;
}

bool IsEditableCombo(CComboBox* c)
{
    CTabCombo* t = dynamic_cast<CTabCombo*>(c);
    if (t) return t->m_bEditCombo != 0;
    // The low two style bits hold the combo type, so they are compared as a whole.
    return c && (c->GetStyle() & 3) == CBS_DROPDOWN;
}

// A drop-down list with nothing chosen has no value to give: leaving it changes no data.
bool ComboHasValue(CComboBox* c)
{
    // An editable combo counts even if its text matches no list item. The caller must have ruled
    // out a null pointer.
    return IsEditableCombo(c) || c->GetCurSel() >= 0;
}

void SetArrowCursor()
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

} // namespace

// ---- Committing ----------------------------------------------------------------------------

void CTableWnd::CommitEdit(int row, int col, const CString& text)
{
    // A check cell's editor only takes the keyboard: its (empty) text is never data.
    if (m_bDestroying || IsCheck(row, col)) return;
    DealChangeData(row, col, text);
}

void CTableWnd::BeforeMoveEditTo(int row, int col, int)
{
    ClearDirty(0);
    if (m_hFont) m_Edit.SendMessage(WM_SETFONT, (WPARAM)m_hFont, 0);
    // Moving the edit from cell to cell need not cost it the focus, so no lost-focus message can
    // be relied on to save the old cell. A visible edit still holds that cell's text, and
    // m_nEditHang and m_nEditLie still name it because MoveEdit updates them later.
    if (m_Edit.IsWindowVisible()) {
        CString t;
        m_Edit.GetWindowText(t);
        if (t != m_strOldText) CommitEdit(m_nEditHang, m_nEditLie, t);
    }
    // Read after the commit, since that may have changed the target cell too. This text is the
    // baseline for the next comparison.
    m_strOldText = GetHangLieString(row, col);
}

void CTableWnd::BeforeMoveComboTo(int row, int col, int)
{
    ClearDirty(0);
    CComboBox* c = GetComboPtr(row, col);
    if (c) {
        if (m_hFont) c->SendMessage(WM_SETFONT, (WPARAM)m_hFont, 0);
        // The combo belongs to the target cell. If it is already visible, it is being reused and
        // still shows the previous cell's choice, which is committed to that cell.
        if (c->IsWindowVisible() && ComboHasValue(c)) {
            CString t = GetComboText(row, col, c->GetCurSel());
            if (t != m_strOldText) CommitEdit(m_nEditHang, m_nEditLie, t);
        }
    }
    m_strOldText = GetHangLieString(row, col);
}

// Moves the comparison baseline, so that the next change of cell does not take this text for an
// edit by the user.
void CTableWnd::DealChangeEditString(CString& text)
{
    if (text != m_strOldText) m_strOldText = text;
}

// ---- Placing the editor --------------------------------------------------------------------

void CTableWnd::MakeCellCurrent(int row, int col)
{
    if (row - m_nVScrollPos < 0) return;
    int prev = m_nCurHang;
    m_nCurHang = row;
    m_nCurLie = col;
    // The owner hears this on each call that gets here, also when the row is the same as before.
    if (m_pOwner) m_pOwner->SendMessage(WM_TABLEWND_CURROWCHANGE, (WPARAM)row, (LPARAM)this);
    // Only column 1 of the old and the new row is repainted; an old row scrolled off above is left
    // out.
    if (prev > m_nVScrollPos) InvalidateCell(prev, 1);
    if (row != 0) InvalidateCell(row, 1);
}

void CTableWnd::MoveEdit(int row, int col)
{
    MakeCellCurrent(row, col);
    // A cell that cannot be edited still becomes the current one, but the editor stays where it
    // was, so the current cell and the edit cell can differ.
    if (!CanEdit(row, col)) return;
    BeforeMoveEditTo(row, col, 0);
    RECT cell;
    GetHangLieRect(row, col, cell);
    CRect client;
    GetClientRect(&client);
    // The right edge is cut at the client area: a cell ending at 310 in a client 300 wide gives
    // min(308, 300) = 300.
    CRect rc(cell.left + 1, cell.top + 2, std::min((int)cell.right - 2, (int)client.right),
             cell.bottom);
    const bool check = IsCheck(row, col) != 0;
    // One pixel is enough for an editor that only takes the keyboard.
    if (check) rc.right = rc.left + 1;
    m_Edit.MoveWindow(&rc);
    // The cell's text is placed whole; the limit holds for what is typed.
    LimitEditor(nullptr, row, col);
    m_Edit.SetWindowText(m_strOldText);
    LimitEditor(m_Edit.m_hWnd, row, col);
    // CreateButton and CreateInputNum below read these flags, so they must be set first.
    m_Edit.m_bHaveBtn = IsButton(row, col);
    if (check) {
        m_Edit.m_bHaveBtn = 0;
        m_Edit.m_bInputNum = 0;
        m_Edit.SetWindowText("");
    }
    m_Edit.CreateButton();
    m_Edit.CreateInputNum();
    m_Edit.ShowWindow(SW_SHOW);
    m_Edit.SetFocus();
    m_Edit.SetSel(0, -1);
    // This must come after SetFocus. Taking the focus from a combo runs OnComboLostFocus inside
    // that call, and it commits to the cell named here, which must still be the old one.
    m_nEditHang = row;
    m_nEditLie = col;
    if (check && GetCheckImage(row, col, 0) != 0) m_Edit.ShowWindow(SW_HIDE);
    if (m_pOwner) m_pOwner->SendMessage(WM_TABLEWND_CELLENTER, (WPARAM)row, (LPARAM)col);
    // These windows come last because BeforeMoveEditTo, and the focus handlers that SetFocus can
    // trigger, go through ClearDirty and would close them again.
    if (check) Disp_Button(row, col);
    Disp_Hint(row, col);
    Disp_Pick(row, col);
    SetArrowCursor();
}

void CTableWnd::MoveCombo(int row, int col)
{
    MakeCellCurrent(row, col);
    if (!CanEdit(row, col)) return;
    CComboBox* c = GetComboPtr(row, col);
    BeforeMoveComboTo(row, col, 0);
    // With no combo for the cell, its predecessor has been dealt with and the baseline set, but no
    // editor opens and the edit cell stays the same.
    if (!c) return;
    RECT cell;
    GetHangLieRect(row, col, cell);
    CRect client;
    GetClientRect(&client);
    // The height given to a drop-down combo includes its open list, so GetComboHeight is added
    // below the cell.
    CRect rc(cell.left + 1, cell.top + 2, std::min((int)cell.right - 2, (int)client.right),
             cell.bottom + GetComboHeight(row, col));
    c->MoveWindow(&rc);
    LimitEditor(nullptr, row, col);
    if (IsBitmapCombo(c)) {
        c->SetCurSel(GetComboCurSel(row, col, m_strOldText));
    } else if (IsEditableCombo(c)) {
        c->SetWindowText(m_strOldText);
        // The limit is an edit control message, so it goes to the edit inside the combo and not to
        // the combo.
        LimitEditor(::GetDlgItem(c->m_hWnd, kComboEditId), row, col);
    } else {
        // A value missing from the list gives -1, which clears the choice. ComboHasValue is then
        // false, so leaving the cell does not overwrite that value.
        c->SetCurSel(c->FindStringExact(-1, m_strOldText));
    }
    c->ShowWindow(SW_SHOW);
    c->SetFocus();
    if (!IsBitmapCombo(c)) {
        int fh = std::abs(m_nFontHeight);
        int width = rc.Width();
        for (int i = 0; i < c->GetCount(); ++i) {
            CString t;
            c->GetLBText(i, t);
            // Estimates half the font height per byte plus half a height of margin: at height 16 a
            // text of 10 bytes needs 10 * 8 + 8 = 88 pixels. The list starts from the combo's
            // width and so never gets narrower than that.
            width = std::max(width, t.GetLength() * fh / 2 + fh / 2);
        }
        c->SetDroppedWidth((UINT)width);
    }
    // As in MoveEdit, SetFocus lets the previous editor commit first, while these still name its
    // cell.
    m_nEditHang = row;
    m_nEditLie = col;
    if (m_pOwner) m_pOwner->SendMessage(WM_TABLEWND_CELLENTER, (WPARAM)row, (LPARAM)col);
    Disp_Hint(row, col);
    SetArrowCursor();
}

void CTableWnd::LimitEditor(HWND edit, int row, int col)
{
    // At most one edit carries a cell limit. The old limit is put back before the new one is read,
    // otherwise m_nLimitBefore would save a cell's limit as the original. With a null edit the
    // call only restores; a cell limit of 0 or less means none.
    if (m_hLimitedEdit) {
        if (::IsWindow(m_hLimitedEdit))
            ::SendMessage(m_hLimitedEdit, EM_LIMITTEXT, (WPARAM)m_nLimitBefore, 0);
        m_hLimitedEdit = nullptr;
    }
    const int limit = edit ? GetEditLimit(row, col) : 0;
    if (limit <= 0) return;
    m_nLimitBefore = (UINT)::SendMessage(edit, EM_GETLIMITTEXT, 0, 0);
    ::SendMessage(edit, EM_LIMITTEXT, (WPARAM)limit, 0);
    m_hLimitedEdit = edit;
}

void CTableWnd::MoveEditor(int row, int col)
{
    if (UseCombo(row, col))
        MoveCombo(row, col);
    else
        MoveEdit(row, col);
}

// ---- Navigation orders ---------------------------------------------------------------------

// Steps through the cells row by row (step 1) or backwards (step -1), wrapping around the
// table, to the first cell that can take the editor; the start when none can.
void CTableWnd::StepEditPos(int row, int col, int step, int& outRow, int& outCol)
{
    const int n = GetLieNum(), rows = m_nHangNum;
    outRow = row;
    outCol = col;
    if (n < 1 || rows < 1) return;
    int r = row, c = col;
    // The count ends the walk even when the start lies outside the table, for instance in row 0,
    // and is never met again. It is 64 bits wide so that the product cannot overflow.
    for (long long i = 0, total = (long long)n * rows; i < total; ++i) {
        c += step;
        // In a table of 3 columns and 2 rows, a step forward from (1,3) gives column 4, which
        // becomes (2,1); a step back from (1,1) gives column 0, which becomes (2,3).
        if (c > n) {
            c = 1;
            if (++r > rows) r = 1;
        } else if (c < 1) {
            c = n;
            if (--r < 1) r = rows;
        }
        if (r == row && c == col) return;
        if (CanEdit(r, c) && VisibleHang(r) && VisibleLie(c)) {
            outRow = r;
            outCol = c;
            return;
        }
    }
}

void CTableWnd::GetNextEditPos(int row, int col, int& outRow, int& outCol)
{
    StepEditPos(row, col, 1, outRow, outCol);
}

void CTableWnd::GetLastEditPos(int row, int col, int& outRow, int& outCol)
{
    StepEditPos(row, col, -1, outRow, outCol);
}

// The same column one row up (step -1) or down (step 1), wrapping around.
void CTableWnd::StepEditRow(int row, int col, int step, int& outRow, int& outCol)
{
    outRow = row;
    outCol = col;
    int r = row;
    // With 5 rows, a step up from row 1 gives 0 and wraps to 5. An empty table skips the loop and
    // returns the start.
    for (int i = 0; i < m_nHangNum; ++i) {
        r += step;
        if (r < 1) r = m_nHangNum;
        if (r > m_nHangNum) r = 1;
        if (r == row) return;
        if (CanEdit(r, col)) {
            outRow = r;
            return;
        }
    }
}

void CTableWnd::GetUpEditPos(int row, int col, int& outRow, int& outCol)
{
    StepEditRow(row, col, -1, outRow, outCol);
}

void CTableWnd::GetDownEditPos(int row, int col, int& outRow, int& outCol)
{
    StepEditRow(row, col, 1, outRow, outCol);
}

// ---- Messages of the editors ---------------------------------------------------------------

LRESULT CTableWnd::OnEditLostFocus(WPARAM, LPARAM)
{
    // The hint is spared while the mouse is in its pick list, since a click there takes the focus
    // from the edit and must still reach the list.
    ClearDirty(1);
    if (!m_bEditorCommitted && m_Edit.m_hWnd) {
        CString t;
        m_Edit.GetWindowText(t);
        // Compared with the cell's present data, not with m_strOldText, so a text that another
        // path has already stored is not committed twice.
        if (t != GetHangLieString(m_nEditHang, m_nEditLie)) CommitEdit(m_nEditHang, m_nEditLie, t);
    }
    if (m_Edit.m_hWnd) m_Edit.ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CTableWnd::OnComboLostFocus(WPARAM, LPARAM)
{
    ClearDirty(1);
    CComboBox* c = GetComboPtr(m_nEditHang, m_nEditLie);
    // The edit cell has no combo, so there is nothing to commit or hide.
    if (!c) return 0;
    c->ShowDropDown(FALSE);
    if (!m_bEditorCommitted && ComboHasValue(c)) {
        CString t = GetComboText(m_nEditHang, m_nEditLie, c->GetCurSel());
        if (t != GetHangLieString(m_nEditHang, m_nEditLie)) CommitEdit(m_nEditHang, m_nEditLie, t);
    }
    int was = m_bEditorCommitted;
    // Hiding the combo or sending it WM_KILLFOCUS can report the lost focus again and re-enter
    // this handler. The flag makes the nested pass skip the commit; the former value is put back
    // afterwards.
    m_bEditorCommitted = 1;
    c->ShowWindow(SW_HIDE);
    if (IsEditableCombo(c)) c->SendMessage(WM_KILLFOCUS, 0, 0);
    m_bEditorCommitted = was;
    return 0;
}

LRESULT CTableWnd::OnEditReturn(WPARAM, LPARAM)
{
    int r, c;
    GetNextEditPos(m_nEditHang, m_nEditLie, r, c);
    // The old cell is committed on the way, in the BeforeMove step. If no other cell can take the
    // editor, r and c are the starting cell and the editor opens there again.
    MoveEditor(r, c);
    return 0;
}

LRESULT CTableWnd::OnEditShiftTab(WPARAM, LPARAM)
{
    int r, c;
    GetLastEditPos(m_nEditHang, m_nEditLie, r, c);
    MoveEditor(r, c);
    return 0;
}

LRESULT CTableWnd::OnEditUpKey(WPARAM, LPARAM)
{
    // The editor is on the first visible row: with m_nVScrollPos 10 that is row 11. The grid
    // scrolls one line instead of choosing another cell here.
    if (m_nEditHang == m_nVScrollPos + 1) {
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        return 0;
    }
    int r, c;
    GetUpEditPos(m_nEditHang, m_nEditLie, r, c);
    MoveEditor(r, c);
    return 0;
}

LRESULT CTableWnd::OnEditDownKey(WPARAM, LPARAM)
{
    // The last visible row: with m_nVScrollPos 10 and a page of 20 this is row 30.
    if (m_nEditHang - m_nVScrollPos == GetVPageSize()) {
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        return 0;
    }
    int r, c;
    GetDownEditPos(m_nEditHang, m_nEditLie, r, c);
    MoveEditor(r, c);
    return 0;
}

LRESULT CTableWnd::OnEditDblClick(WPARAM, LPARAM)
{
    if (m_pOwner)
        m_pOwner->SendMessage(WM_TABLEWND_CELLDBLCLK, (WPARAM)m_nEditHang, (LPARAM)m_nEditLie);
    return 0;
}

LRESULT CTableWnd::OnEditEscape(WPARAM, LPARAM)
{
    // Only the helper windows go; the editor and its text stay. Typed characters arrive here as
    // well as Escape.
    ClearDirty(0);
    return 0;
}

LRESULT CTableWnd::OnComboCloseUp(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CTableWnd::OnButtonClick(WPARAM, LPARAM)
{
    // The column goes in the low word and the row in the high word: row 3, column 2 gives
    // 0x00030002. The cell reported is the editor's, not one worked out from the mouse position.
    if (m_pOwner)
        m_pOwner->SendMessage(WM_TABLEWND_BUTTONCLICK,
                              (WPARAM)(((DWORD)m_nEditLie & 0xFFFF) | ((DWORD)m_nEditHang << 16)),
                              (LPARAM)GetButtonID(m_nEditHang, m_nEditLie));
    return 0;
}

LRESULT CTableWnd::OnClearHint(WPARAM, LPARAM)
{
    ClearDirty(0);
    return 0;
}

// ---- Mouse ---------------------------------------------------------------------------------

int CTableWnd::HitCheckString(int row, int col, CPoint pt)
{
    // Allows 8 pixels per byte plus 4, centred on the cell, and looks only at x. With 4 bytes w is
    // 36, so in a cell from 100 to 200 the hits run from x = 132 to 168.
    int w = 8 * GetHangLieString(row, col).GetLength() + 4;
    RECT rc;
    GetHangLieRect(row, col, rc);
    int cx = rc.left + (rc.right - rc.left) / 2;
    return pt.x - w / 2 <= cx && cx <= pt.x + w / 2;
}

void CTableWnd::ClickCell(CPoint point, bool right, UINT nFlags)
{
    int row = -1, col = 1;
    PointInWhichHangLie(point, row, col);
    if (row < 0) return;
    if (row == m_nHangNum && IsLieShifted(col)) return;
    if (col == 1) {
        // Only column 1 selects rows. Control is tested first, so it wins when Shift is held too.
        if (nFlags & MK_CONTROL)
            TangleSelectHang(row);
        else if (nFlags & MK_SHIFT)
            RangeSelectHang(row);
        else
            DirectSelectHang(row);
    }
    // The editor moves before the check and button steps, so that the previous cell is committed
    // and the messages below refer to the clicked cell if it can be edited.
    MoveEditor(row, col);
    // A right click selects and moves the editor but neither toggles a check nor presses a button.
    if (right) return;
    if (IsCheck(row, col) && CanEdit(row, col)) {
        // A check cell drawn with an image reacts over its whole area, one with text only near
        // that text.
        if (HitCheckString(row, col, point) || GetCheckImage(row, col, 0) != 0) {
            SetCheck(row, col);
            InvalidateCell(row, col);
        }
        Disp_Button(row, col);
    }
    // This button has no window of its own, so the grid sends itself the message that a real cell
    // button would send.
    if (IsButton(row, col) && m_bButtonInCell && InCellButtonRect(row, col).PtInRect(point))
        SendMessage(WM_TABLEWND_BUTTONCLICK, 0, 0);
}

void CTableWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Clicks in the title never reach the cells. Row 0 stands for the title in GetHangLieRect.
    if (point.y <= m_nTitleHeight) {
        for (int c = 1; c <= GetLieNum(); ++c) {
            RECT rc;
            GetHangLieRect(0, c, rc);
            if (PointInRECT(point, rc)) {
                DealTitleClicked(c);
                break;
            }
        }
        return;
    }
    ClickCell(point, false, nFlags);
    Default();
}

void CTableWnd::OnLButtonDblClk(UINT, CPoint)
{
    if (m_pOwner)
        m_pOwner->SendMessage(WM_TABLEWND_CELLDBLCLK, (WPARAM)m_nEditHang, (LPARAM)m_nEditLie);
    Default();
}

void CTableWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CTableWnd::OnMouseMove(UINT, CPoint point)
{
    m_bButtonHot = 0;
    if (m_bButtonInCell && point.y > m_nTitleHeight) {
        int row = -1, col = 1;
        PointInWhichHangLie(point, row, col);
        if (row >= 1 && row <= m_nHangNum && IsButton(row, col)) {
            CRect b = InCellButtonRect(row, col);
            if (b.PtInRect(point)) m_bButtonHot = 1;
            // Repainted whether or not the mouse is on the button, so the highlight also goes when
            // the mouse moves off it within the cell.
            InvalidateRect(&b, FALSE);
        }
    }
    ::SetCursor(::LoadCursor(nullptr, m_bButtonHot ? IDC_HAND : IDC_ARROW));
    Default();
}

void CTableWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CTableWnd::OnKillFocus(CWnd*)
{
    Default();
    ClearDirty(0);
}

// ---- Hint, pick and button windows ---------------------------------------------------------

void CTableWnd::CloseHint()
{
    CPopupTip* tip = m_pTiShi;
    if (!tip) return;
    // Cleared before the close message, so that a nested call finds no hint to close.
    m_pTiShi = nullptr;
    if (::IsWindow(tip->m_hWnd)) {
        tip->SendMessage(WM_CLOSE); // the hint deletes itself
    } else {
        // never shown: the object is still the grid's
        tip->m_ppSelf = nullptr;
        delete tip;
    }
}

void CTableWnd::ClearDirty(int keepIfMouseInList)
{
    // With a zero argument the hint closes in any case; otherwise it stays only if it has a window
    // and the mouse is in its list.
    if (m_pTiShi &&
        (!keepIfMouseInList || !::IsWindow(m_pTiShi->m_hWnd) || !m_pTiShi->bMouseInListWindow()))
        CloseHint();
    if (m_pPickWnd) {
        CWnd* pick = m_pPickWnd;
        // Forgotten before it is destroyed, so a nested ClearDirty cannot delete it a second time.
        m_pPickWnd = nullptr;
        if (pick->m_hWnd) pick->DestroyWindow();
        delete pick;
    }
    if (m_pButton) {
        CTabEditButton* b = m_pButton;
        if (b->m_hWnd) {
            b->DestroyWindow(); // deletes the object and clears m_pButton
        } else {
            b->m_ppSelf = nullptr;
            delete b;
        }
        m_pButton = nullptr;
    }
}

void CTableWnd::Disp_Hint(int row, int col)
{
    if (!G_Disp_TableTip) return;
    CloseHint();
    CString t = GetHangLieTiShi(row, col), s = GetHangLieSelectList(row, col);
    // A bitmap alone opens no hint; there must be a text or a pick list.
    if (t.IsEmpty() && s.IsEmpty()) return;
    CPopupTip* tip = new CPopupTip(m_strTiShiClass);
    tip->m_hOwner = m_hWnd;
    tip->m_pEdit = &m_Edit;
    tip->SetDisplay(t);
    tip->SetSelect(s);
    tip->m_nBmpId = GetHangLieTiShi_Bmp(row, col);
    RECT rc;
    GetHangLieRect(row, col, rc);
    ClientToScreen(&rc);
    // Normally the hint starts 20 pixels below the cell's lower right corner, or 10 above its top
    // with m_bTiShiUp: a cell from 180 to 200 on screen gives y = 220 or 170.
    CPoint pt(rc.right, rc.bottom + 20);
    if (m_bTiShiUp) {
        pt.y = rc.top - 10;
        tip->m_bUp = 1;
    }
    pt += TiShiShift(row, col);
    m_pTiShi = tip;
    // Linked before the window opens, so that the grid's pointer is cleared whenever the hint
    // goes.
    tip->m_ppSelf = &m_pTiShi;
    tip->PopItUp(pt, 1);
}

// Shows free text at a screen point, without a pick list or a link to the edit. G_Disp_TableTip is
// not consulted, and an empty text just closes the present hint.
void CTableWnd::Disp_Hint(CPoint screenPoint, CString text)
{
    CloseHint();
    if (text.IsEmpty()) return;
    CPopupTip* tip = new CPopupTip(m_strTiShiClass);
    tip->m_hOwner = m_hWnd;
    tip->SetDisplay(text);
    m_pTiShi = tip;
    tip->m_ppSelf = &m_pTiShi;
    tip->PopItUp(screenPoint, 1);
}

void CTableWnd::Disp_Button(int row, int col)
{
    if (m_pButton) {
        CTabEditButton* b = m_pButton;
        m_pButton = nullptr;
        if (b->m_hWnd) {
            // Unlinking stops the button from deleting itself when its window goes, which leaves
            // the delete below as the only one.
            b->m_ppSelf = nullptr;
            b->DestroyWindow();
        }
        delete b;
    }
    if (!IsButton(row, col)) return;
    RECT cell;
    GetHangLieRect(row, col, cell);
    CRect rc(cell.right - 10, cell.top + 1, cell.right, cell.bottom - 1);
    CTabEditButton* b = new CTabEditButton;
    b->m_pTarget = nullptr;
    b->m_bToGrandParent = 0;
    if (!b->Create(">", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc, this, 1)) {
        delete b;
        return;
    }
    // Linked only after the window exists; until then a failed creation is cleaned up by the
    // delete above.
    b->m_ppSelf = &m_pButton;
    m_pButton = b;
    b->ShowWindow(SW_SHOW);
}

// ---- Right button and the row menu ---------------------------------------------------------

void CTableWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (point.y <= m_nTitleHeight) return;
    // Comes before the menu because the menu texts and commands use m_nCurHang, which this click
    // may change.
    ClickCell(point, true, nFlags);
    if (m_bHangMenu) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ShowRowMenu(pt);
    }
    Default();
}

void CTableWnd::ShowRowMenu(CPoint screenPoint)
{
    CKitMenu menu;
    if (!menu.LoadMenu(32703)) return;
    CKitMenu* popup = menu.GetSubMenu(2);
    if (!popup) return;
    const int n = m_nHangNum + 1, c = m_nCurHang;
    // Commands on an existing row need a current row within 1..m_nHangNum; adding a row does not.
    const bool rowOk = m_nHangNum > 0 && c > 0 && c <= m_nHangNum;
    CString texts[6];
    texts[0].Format("新增第%d%s", n, (LPCTSTR)m_strHangName);
    texts[1].Format("删除第%d%s", c, (LPCTSTR)m_strHangName);
    texts[2].Format("插入一%s到第%d%s前", (LPCTSTR)m_strHangName, c, (LPCTSTR)m_strHangName);
    texts[4].Format("拷贝第%d%s到剪贴板", c, (LPCTSTR)m_strHangName);
    texts[5].Format("剪贴板粘贴到第%d%s前", c, (LPCTSTR)m_strHangName);
    // Indexed by menu position, like texts. Position 3 is skipped below and stays as the resource
    // has it.
    const bool enabled[6] = {m_bMenuAdd != 0, m_bMenuDel && rowOk,  m_bMenuIns && rowOk,
                             false,           m_bMenuCopy && rowOk, m_bMenuPaste && rowOk};
    for (UINT pos = 0; pos < 6 && pos < popup->GetMenuItemCount(); ++pos) {
        if (pos == 3) continue;
        // The id is read first and handed back to ModifyMenu, so the new text keeps the command
        // that the message map expects.
        UINT id = popup->GetMenuItemID((int)pos);
        popup->ModifyMenu(pos, MF_BYPOSITION | MF_STRING, id, texts[pos]);
        popup->EnableMenuItem(pos, MF_BYPOSITION | (enabled[pos] ? MF_ENABLED : MF_GRAYED));
    }
    menu.LoadToolBar(32708); // the item icons, by command
    popup->TrackPopupMenu(TPM_LEFTALIGN, screenPoint.x, screenPoint.y, this);
}

void CTableWnd::OnMenuAdd()
{
    // The table is refreshed only when the command reports 1; deleting, inserting and pasting
    // follow the same rule.
    if (DealMenuCmdAdd() == 1) UpdateTable();
}

void CTableWnd::OnMenuDel()
{
    if (DealMenuCmdDel(m_nCurHang) == 1) UpdateTable();
}

void CTableWnd::OnMenuIns()
{
    if (DealMenuCmdIns(m_nCurHang) == 1) UpdateTable();
}

void CTableWnd::OnMenuPaste()
{
    if (DealMenuCmdPaste(m_nCurHang) == 1) UpdateTable();
}

void CTableWnd::OnMenuCopy()
{
    // Copying leaves the table as it is, so nothing is refreshed; a successful copy enables the
    // paste entry the next time the menu opens.
    if (DealMenuCmdCopy(m_nCurHang) == 1) m_bMenuPaste = 1;
}
