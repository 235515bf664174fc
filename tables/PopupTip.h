// The hint window of a cell (marked-up text, an optional bitmap and an optional pick list) and
// the pick list itself.
#pragma once

#include "platform/Platform.h"
#include "tables/TableMsg.h"

// One entry of a pick list.
struct V3D_API CListWndItem {
    RECT m_rcItem{0, 0, 0, 0};
    CString m_strItem;
    CSize m_szItem{0, 0};
    int m_bHot = 0;

    void Measure(CDC* dc, CFont* font);
    void Place(int x, int y);
    void Draw(CDC* dc, CFont* font);
};

// A flowing list of short texts preceded by two arrow items that scroll it while the mouse
// rests on them; a click puts the item into the grid's edit and has the grid commit it.
class V3D_API CListWnd : public CWnd {
public:
    CListWnd();
    ~CListWnd() override;

    CWnd* m_pParent = nullptr;
    COLORREF m_crListBk = 0xFFFFFF;
    CFont* m_pFont = nullptr;
    CArray<CListWndItem, const CListWndItem&> m_arListItem;
    int m_nFirst = 0;
    CEdit* m_pEdit = nullptr;
    int m_nArrowTick[2] = {0, 0};
    int m_bErase = 0;

    // Empties the list and adds the arrows and the comma-separated items of the text (one
    // trailing comma ends the last item); returns the item count, arrows included.
    int SetListData(CString text);
    BOOL Create(const RECT& rc, CWnd* parent, UINT id);
    int HangCount(int width, CDC* dc);
    void Draw(CDC* dc);
    int BeginTimer(int which);
    int bMouseInWindow();
    void SetupFont();

protected:
    int Layout(int width, CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The hint window. It deletes its own object when its window is destroyed; whoever opened it
// closes it with WM_CLOSE.
class V3D_API CPopupTip : public CWnd {
public:
    explicit CPopupTip(const CString& className);
    ~CPopupTip() override;

    int m_nMode = 0;
    int m_bUp = 0;
    int m_nTick = 0;
    CFont* m_pFont = nullptr;
    CString m_strDisplay;
    CString m_strSelect;
    CString m_strClass;
    UINT m_nBmpId = 0;
    CListWnd* m_pList = nullptr;
    CEdit* m_pEdit = nullptr;
    HWND m_hOwner = nullptr;
    // The opener's pointer to this hint, cleared when the hint goes (null: none).
    CPopupTip** m_ppSelf = nullptr;

    void SetDisplay(const CString& text);
    void SetSelect(const CString& list);
    void SetFont(CFont* font);
    void SetupFont();
    int PopItUp(POINT screenPoint, UINT mode);
    int bMouseInWindow();
    int bMouseInListWindow();

protected:
    LOGFONT FontDescription() const;
    void Draw3DFrame(CDC* dc, CRect& r);
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};

// The hint delay in one-second timer ticks (initially 7, never below 5).
V3D_API int GetPopupTipDelay();
V3D_API void SetPopupTipDelay(int ticks);
