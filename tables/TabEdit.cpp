/*
 * Sorts the input of the in-place editors into what a control handles itself and what the grid
 * must hear about, and sends the latter to the parent synchronously. The grid often answers inside
 * the call by committing, moving or refilling the same editor, so code after a send may already
 * run on another cell. An edit owns up to two helpers, a button inside it and a number pad above
 * it; the pad works by rewriting the edit's window text. Pad and edit point at each other, and
 * teardown clears these pointers before it destroys a window.
 */
#include "tables/TabEdit.h"

#include "tables/TablesInternal.h"

namespace {

void SendToParent(CWnd* self, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    if (CWnd* p = self->GetParent()) p->SendMessage(message, wParam, lParam);
}

bool ShiftHeld()
{
    // The high bit means the key is down; the low bit is only a toggle and must be masked out.
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// The index is row * 4 + column. ApplyButton and OnLButtonUp recognise the special buttons by
// these texts, so changing a label here also changes what its button does.
const char* const kPadLabels[16] = {"1", "2", "3", "00", "4", "5",   "6", "C",
                                    "7", "8", "9", "←",  "0", "+/-", ".", "ok"};

// Byte length of a GBK text without its last character.
int WithoutLastChar(const CString& t)
{
    int n = t.GetLength(), i = 0, last = 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>((LPCTSTR)t);
    // The scan has to start at the front, because a GBK trail byte can look like a lead byte when
    // read from the end. For "1" followed by one two-byte character, last goes 0, 1 and the result
    // is 1. An empty text gives 0.
    while (i < n) {
        last = i;
        i += (s[i] >= 0x81 && s[i] <= 0xFE && i + 1 < n) ? 2 : 1;
    }
    return last;
}

} // namespace

// ---- CTabEditButton ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTabEditButton, CButton)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CTabEditButton::OnLButtonDown(UINT, CPoint)
{
    // The press is not passed on to the button's default handling, which would take the focus away
    // from the editor.
    CWnd* to = m_pTarget;
    if (!to) {
        CWnd* parent = GetParent();
        to = (m_bToGrandParent && parent) ? parent->GetParent() : parent;
    }
    if (to) to->SendMessage(WM_TABLEWND_BUTTONCLICK, 0, 0);
}

// Two ownership schemes meet here. With m_ppSelf set the object deletes itself, clearing the named
// pointer only if it still refers to this button; with it null the creator must delete the object,
// as ClearBtn does.
void CTabEditButton::PostNcDestroy()
{
    if (m_ppSelf) {
        if (*m_ppSelf == this) *m_ppSelf = nullptr;
        delete this;
    }
}

// ---- CTabEditInputNum ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTabEditInputNum, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

const char* CTabEditInputNum::ButtonLabel(int n)
{
    return (n >= 0 && n < 16) ? kPadLabels[n] : "";
}

CRect CTabEditInputNum::ButtonRect(int n) const
{
    CRect rc;
    GetClientRect(&rc);
    // The division drops the remainder. In a client area of 80 by 50 a button is 20 by 12, button
    // 6 covers (40,12)-(60,24), and the lowest two pixel rows belong to no button.
    int w = rc.Width() / 4, h = rc.Height() / 4;
    int col = n % 4, row = n / 4;
    return CRect(col * w, row * h, col * w + w, row * h + h);
}

int CTabEditInputNum::ButtonAt(CPoint point) const
{
    for (int n = 0; n < 16; ++n)
        if (ButtonRect(n).PtInRect(point)) return n;
    return -1;
}

CString CTabEditInputNum::ApplyButton(int n, const CString& text)
{
    // A lone zero gives way to what is typed: "0" and then 5 gives "5", not "05".
    CString t = text == "0" ? CString() : text;
    const CString label = ButtonLabel(n);
    // This returns the untouched text rather than t, so that "ok" leaves a "0" in place.
    if (n < 0 || n > 15 || label == "ok") return text;
    if (label == "C") return CString();
    // Deleting down to nothing leaves "0", while "C" leaves an empty text. "12" becomes "1" and
    // "5" becomes "0".
    if (label == "←") return t.GetLength() >= 2 ? t.Left(WithoutLastChar(t)) : CString("0");
    if (label == "+/-") {
        // The sign button toggles: "5" becomes "-5", and the whole run of leading minus signs goes
        // again, so "--5" becomes "5".
        if (t.GetLength() > 0 && t[0] == '-') {
            int i = 0;
            while (i < t.GetLength() && t[i] == '-') ++i;
            return t.Mid(i);
        }
        return "-" + t;
    }
    return t + label;
}

int CTabEditInputNum::OnMouseActivate(CWnd*, UINT, UINT)
{
    // The edit keeps the activation and the focus: a click types into it.
    return MA_NOACTIVATE;
}

void CTabEditInputNum::OnLButtonDown(UINT, CPoint point)
{
    int b = ButtonAt(point);
    if (b != m_nDownBtn) {
        m_nDownBtn = b;
        Invalidate(FALSE);
    }
}

void CTabEditInputNum::OnMouseMove(UINT, CPoint point)
{
    int b = ButtonAt(point);
    if (b != m_nHotBtn || b < 0) {
        m_nHotBtn = b;
        Invalidate(FALSE);
    }
}

void CTabEditInputNum::OnLButtonUp(UINT, CPoint point)
{
    int b = ButtonAt(point);
    // A click counts only when press and release hit the same button. The test for b >= 0 is
    // needed because a press and a release outside the buttons would both give -1.
    if (b >= 0 && b == m_nDownBtn && m_pEdit && ::IsWindow(m_pEdit->m_hWnd)) {
        m_pEdit->SetFocus();
        if (CString(ButtonLabel(b)) == "ok") {
            m_nDownBtn = -1;
            Invalidate(FALSE);
            // The pad is only hidden; the object stays with the edit, and CreateInputNum shows it
            // again through MoveInputNum.
            ShowWindow(SW_HIDE);
        } else {
            CString t;
            m_pEdit->GetWindowText(t);
            m_pEdit->SetWindowText(ApplyButton(b, t));
        }
    }
    m_nDownBtn = -1;
    Invalidate(FALSE);
    Default();
}

void CTabEditInputNum::Draw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    LOGFONT lf{};
    // A negative height asks for the character height rather than the cell height, here one button
    // row.
    lf.lfHeight = -(rc.Height() / 4);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    std::strcpy(lf.lfFaceName, "宋体");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldColour = pDC->GetTextColor();
    for (int n = 0; n < 16; ++n) {
        CRect b = ButtonRect(n);
        bool hot = n == m_nHotBtn;
        pDC->FillSolidRect(&b, hot ? 0x64FFFF : 0xDCE4E6);
        // Swapping the light and dark edge colours makes the pressed button look sunken.
        if (n == m_nDownBtn)
            pDC->Draw3dRect(&b, 0x808080, 0xFFFFFF);
        else
            pDC->Draw3dRect(&b, 0xFFFFFF, 0x808080);
        pDC->SetTextColor(hot ? 0xFF0000 : 0);
        pDC->DrawText(ButtonLabel(n), -1, &b, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    // The local font must be out of the device context before its destructor deletes it.
    pDC->SelectObject(oldFont);
}

void CTabEditInputNum::OnPaint()
{
    {
        // A client DC does not validate the window, so Default has to follow to end the paint
        // request. Its erase step leaves the buttons alone because the pad's window class has no
        // background brush.
        CClientDC dc(this);
        Draw(&dc);
    }
    Default();
}

void CTabEditInputNum::PostNcDestroy()
{
    // The pad goes with the edit that owns it; the edit forgets it.
    if (m_pEdit && m_pEdit->m_pInputNum == this) m_pEdit->m_pInputNum = nullptr;
    delete this;
}

// ---- CTabEdit ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTabEdit, CEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDBLCLK()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CTabEdit::~CTabEdit()
{
    // The button object outlives its window, since its m_ppSelf is null, and the pad would keep a
    // pointer to a dead edit; both are removed here.
    ClearBtn();
    ClearInputNum();
}

void CTabEdit::ClearBtn()
{
    if (m_pBtn) {
        CTabEditButton* b = m_pBtn;
        m_pBtn = nullptr;
        b->DestroyWindow();
        delete b;
    }
}

void CTabEdit::ClearInputNum()
{
    if (m_pInputNum) {
        CTabEditInputNum* pad = m_pInputNum;
        m_pInputNum = nullptr;
        // With its back pointer cleared, the pad's PostNcDestroy does not touch the edit.
        pad->m_pEdit = nullptr;
        if (pad->m_hWnd)
            pad->DestroyWindow(); // deletes the object
        else
            delete pad;
    }
}

// Rebuilds the button each time, so it fits the edit's present size. The result is 1 even on
// failure; m_pBtn is then null.
int CTabEdit::CreateButton()
{
    if (!m_bHaveBtn) {
        ClearBtn();
        return 1;
    }
    ClearBtn();
    m_pBtn = new CTabEditButton;
    m_pBtn->m_pTarget = nullptr;
    // The button's parent is the edit, so the grid is its grandparent.
    m_pBtn->m_bToGrandParent = 1;
    CRect rc;
    GetClientRect(&rc);
    rc.left = rc.right - 15;
    if (!m_pBtn->Create(">", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc, this, 1)) {
        delete m_pBtn;
        m_pBtn = nullptr;
        return 1;
    }
    m_pBtn->ShowWindow(SW_SHOW);
    return 1;
}

void CTabEdit::MoveInputNum()
{
    // The pad's lower right corner meets the edit's upper right corner: for an edit with right 300
    // and top 200 on screen it covers (220,150)-(300,200). m_pInputNum must not be null.
    CRect rc;
    GetClientRect(&rc);
    ClientToScreen(&rc);
    // Shown without taking the activation, so the edit keeps the focus.
    m_pInputNum->SetWindowPos(&CWnd::wndTopMost, rc.right - 80, rc.top - 50, 80, 50,
                              SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

int CTabEdit::CreateInputNum()
{
    if (!m_bInputNum) {
        ClearInputNum();
        return 1;
    }
    if (m_pInputNum) {
        MoveInputNum();
        return 1;
    }
    CRect rc;
    GetClientRect(&rc);
    ClientToScreen(&rc);
    CTabEditInputNum* pad = new CTabEditInputNum(this);
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    if (!pad->CreateEx(WS_EX_WINDOWEDGE | WS_EX_NOACTIVATE, cls, "", WS_POPUP, rc.right - 100,
                       rc.top - 100, 100, 100, m_hWnd, nullptr)) {
        delete pad;
        return 1;
    }
    // MoveInputNum works through m_pInputNum, so the pointer is set first. It also replaces the
    // provisional 100 by 100 size.
    m_pInputNum = pad;
    pad->ShowWindow(SW_HIDE);
    MoveInputNum();
    return 1;
}

void CTabEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar == VK_TAB) {
        SendToParent(this, ShiftHeld() ? WM_TABLEWND_EDITSHIFTTAB : WM_TABLEWND_EDITRETURN);
        return;
    }
    if (nChar == VK_RETURN) {
        SendToParent(this, WM_TABLEWND_EDITRETURN);
        return;
    }
    // Ordinary characters send this too: the grid answers by closing the hint, pick and button
    // windows, so typing clears them. The text is not reverted.
    SendToParent(this, WM_TABLEWND_EDITESCAPE);
    Default();
}

void CTabEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    case VK_UP: SendToParent(this, WM_TABLEWND_EDITUPKEY); return;
    case VK_DOWN:
        SendToParent(this, WM_TABLEWND_EDITDOWNKEY);
        Default();
        // The parent may have moved the edit to another cell with its text selected; Default then
        // handles the key and can drop that selection, so it is set again.
        SetSel(0, -1);
        return;
    case VK_LEFT:
        // GetSel packs start and end into one value, so 0 means the caret is at the front with
        // nothing selected. A selected text first loses its selection before Left leaves the cell.
        if (GetSel() == 0) {
            SendToParent(this, WM_TABLEWND_EDITSHIFTTAB);
            return;
        }
        break;
    case VK_RIGHT: {
        int start = 0, end = 0;
        GetSel(start, end);
        // The end of the selection counts, so Right leaves a fully selected cell at once.
        if (end >= GetWindowTextLength()) SendToParent(this, WM_TABLEWND_EDITRETURN);
        break;
    }
    case VK_PRIOR: SendToParent(this, WM_VSCROLL, SB_PAGEUP); break;
    case VK_NEXT: SendToParent(this, WM_VSCROLL, SB_PAGEDOWN); break;
    case VK_ESCAPE: SendToParent(this, WM_TABLEWND_EDITESCAPE); break;
    default: break;
    }
    Default();
}

void CTabEdit::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    // Without a receiving window, as when another application takes the focus, the grid is not
    // told and the edit stays open.
    if (pNewWnd) SendToParent(this, WM_TABLEWND_EDITLOSTFOCUS);
}

void CTabEdit::OnLButtonDblClk(UINT, CPoint)
{
    SendToParent(this, WM_TABLEWND_EDITLDBCLICK);
    Default();
}

UINT CTabEdit::OnGetDlgCode()
{
    // Keeps a dialog from taking Tab, Enter, Escape and the arrows before the handlers above see
    // them.
    return (UINT)Default() | DLGC_WANTALLKEYS;
}

// ---- CTabCombo -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTabCombo, CComboBox)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT(CBN_SELCHANGE, &CTabCombo::OnSelChange)
ON_CONTROL_REFLECT(CBN_CLOSEUP, &CTabCombo::OnCloseUp)
ON_CONTROL_REFLECT(CBN_SELENDOK, &CTabCombo::OnSelEndOk)
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CTabCombo::Tell(UINT message)
{
    SendToParent(this, message);
}

void CTabCombo::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    case VK_UP:
        // Plain Up and Down still change the choice in the list; only with Shift do they change
        // the row.
        if (ShiftHeld()) return Tell(WM_TABLEWND_EDITUPKEY);
        break;
    case VK_DOWN:
        if (ShiftHeld()) return Tell(WM_TABLEWND_EDITDOWNKEY);
        break;
    case VK_LEFT: return Tell(WM_TABLEWND_EDITSHIFTTAB);
    case VK_RIGHT: return Tell(WM_TABLEWND_EDITRETURN);
    case VK_PRIOR: SendToParent(this, WM_VSCROLL, SB_PAGEUP); return;
    case VK_NEXT: SendToParent(this, WM_VSCROLL, SB_PAGEDOWN); return;
    case VK_ESCAPE: Tell(WM_TABLEWND_EDITESCAPE); break;
    default: break;
    }
    Default();
}

void CTabCombo::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar == VK_TAB)
        return Tell(ShiftHeld() ? WM_TABLEWND_EDITSHIFTTAB : WM_TABLEWND_EDITRETURN);
    if (nChar == VK_RETURN) return Tell(WM_TABLEWND_EDITRETURN);
    Default();
}

void CTabCombo::OnKillFocus(CWnd*)
{
    Default();
    // An editable combo passes the focus to its inner edit, which is not leaving the cell;
    // OnChildNotify reports the real loss.
    if (!m_bEditCombo) Tell(WM_TABLEWND_COMBOLOSTFOCUS);
}

void CTabCombo::OnSelChange()
{
    Tell(WM_TABLEWND_COMBOSELCHANGE);
}

void CTabCombo::OnCloseUp()
{
    Tell(WM_TABLEWND_COMBOCLOSEUP);
    // The grid's close-up handler does nothing, so the combo hides itself.
    ShowWindow(SW_HIDE);
}

void CTabCombo::OnSelEndOk()
{
    if (!m_bEditCombo) return;
    int sel = GetCurSel();
    if (sel >= 0) {
        CString t;
        GetLBText(sel, t);
        // The picked text is written before the message goes out, as the box itself fills its edit
        // only later.
        SetWindowText(t);
    }
    Tell(WM_TABLEWND_COMBOLOSTFOCUS);
}

BOOL CTabCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (m_bEditCombo && message == WM_COMMAND && HIWORD(wParam) == CBN_KILLFOCUS &&
        LOWORD(wParam) == 0)
        Tell(WM_TABLEWND_COMBOLOSTFOCUS);
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CTabCombo::OnLButtonUp(UINT, CPoint point)
{
    if (m_bEditCombo && IsWindowVisible() && point.x == -1) Tell(WM_TABLEWND_COMBOLOSTFOCUS);
    Default();
}

void CTabCombo::OnLButtonDblClk(UINT, CPoint)
{
    Tell(WM_TABLEWND_COMBOLDBCLICK);
    Default();
}

UINT CTabCombo::OnGetDlgCode()
{
    return (UINT)Default() | DLGC_WANTALLKEYS;
}

// ---- CTabBmpCombo --------------------------------------------------------------------------

void CTabBmpCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    v3d_internal::DrawBitmapItem(lpDrawItemStruct);
}

void CTabBmpCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    v3d_internal::MeasureBitmapItem(lpMeasureItemStruct);
}

int CTabBmpCombo::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    return v3d_internal::CompareBitmapItems(lpCompareItemStruct);
}

int CTabBmpCombo::AddBitmapItem(DWORD bitmapId)
{
    // Without stored strings the box keeps the id itself as item data. The result is the new
    // index, or negative on failure.
    return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)bitmapId);
}

BOOL CTabBmpCombo::OnEraseBkgnd(CDC* pDC)
{
    return v3d_internal::EraseBitmapCombo(this, pDC);
}
