// The grid's in-place editors: the edit with its ellipsis button and number pad, the cell
// combo boxes and the push button that reports a press to a window. The editors decide nothing
// about the data: they forward keys, focus loss, double clicks and Escape to their parent as the
// grid's private messages.
#pragma once

#include "platform/Platform.h"
#include "tables/TableMsg.h"

// A push button that reports a left-button press as WM_TABLEWND_BUTTONCLICK (0, 0) to its
// target, else (with m_bToGrandParent) to its parent's parent, else to its parent.
class V3D_API CTabEditButton : public CButton {
public:
    CWnd* m_pTarget = nullptr;
    int m_bToGrandParent = 0;
    // Set by the grid on its own cell button: when the window goes (also when the system
    // destroys it with the grid) the pointer named here is cleared and the object deletes
    // itself.
    CTabEditButton** m_ppSelf = nullptr;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

class CTabEdit;

// The pop-up number pad of an edit: 16 buttons in rows of four.
class V3D_API CTabEditInputNum : public CWnd {
public:
    explicit CTabEditInputNum(CTabEdit* pEdit) : m_pEdit(pEdit) {}

    CTabEdit* m_pEdit;
    int m_nHotBtn = -1;
    int m_nDownBtn = -1;

    // The label of button n (0..15); empty outside.
    static const char* ButtonLabel(int n);
    // The button under a client point, -1 for none.
    int ButtonAt(CPoint point) const;
    // The client rectangle of button n.
    CRect ButtonRect(int n) const;
    // What a button does to the edit's text t (the text "0" taken as empty before); for "ok"
    // and a button outside the pad the text is returned unchanged.
    static CString ApplyButton(int n, const CString& text);

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void PostNcDestroy() override;
    void Draw(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

class V3D_API CTabEdit : public CEdit {
public:
    CTabEdit() = default;
    ~CTabEdit() override;

    int m_bHaveBtn = 0;
    CTabEditButton* m_pBtn = nullptr;
    int m_bInputNum = 0;
    CTabEditInputNum* m_pInputNum = nullptr;

    int CreateButton();
    int CreateInputNum();
    void ClearBtn();
    void ClearInputNum();

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg UINT OnGetDlgCode();
    void MoveInputNum();
    DECLARE_MESSAGE_MAP()
};

// A combo box that edits a cell.
class V3D_API CTabCombo : public CComboBox {
public:
    CTabCombo() = default;
    int m_bBmpCombo = 0;
    int m_bEditCombo = 0;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSelChange();
    afx_msg void OnCloseUp();
    afx_msg void OnSelEndOk();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg UINT OnGetDlgCode();
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void Tell(UINT message);
    DECLARE_MESSAGE_MAP()
};

// A cell combo whose items are bitmap resources (owner-drawn, no stored strings).
class V3D_API CTabBmpCombo : public CTabCombo {
public:
    CTabBmpCombo() { m_bBmpCombo = 1; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    int AddBitmapItem(DWORD bitmapId);
    BOOL OnEraseBkgnd(CDC* pDC);
};
