// The grid window: a table of rows and columns whose cells are asked of virtual callbacks at
// the moment they are needed and edited in place. Rows and columns count from 1; row 0 is the
// title band and column 1 the row-head column.
#pragma once

#include <cstdio>

#include "platform/Platform.h"
#include "tables/TabEdit.h"
#include "tables/TableMsg.h"

class CPopupTip;

// Commands of the row menu.
#define ID_TABLEWND_ADDHANG 57031
#define ID_TABLEWND_INSHANG 57032
#define ID_TABLEWND_PASTEHANG 57033
#define ID_TABLEWND_COPYHANG 57034
#define ID_TABLEWND_DELHANG 57035

// While 0 the grids show no cell hints (initially 1).
extern V3D_API int G_Disp_TableTip;

class V3D_API CTableWnd : public CWnd {
public:
    CTableWnd();
    ~CTableWnd() override;

    int m_nUserID = 0;
    int m_nUserData;
    CWordArray m_arSelHang;
    int m_bMutiSelect = 0;
    int m_nSelAnchor = 0;
    int m_nTableWidth = 0, m_nTableHeight = 0;
    CPopupTip* m_pTiShi = nullptr;
    CWnd* m_pPickWnd = nullptr;
    CTabEditButton* m_pButton = nullptr;
    CString m_strTiShiClass;
    int m_bEditFollowScroll = 1;
    CWnd* m_pOwner = nullptr;
    int m_bShowCurHang = 1;
    int m_bButtonInCell = 0;
    int m_bButtonHot = 0;
    int m_nTitleHeight = 0;
    int m_nHangHeight = 20;
    int m_nHangNum = 0;
    int m_nMinWidth = 0;
    RECT m_rcContent{0, 0, 0, 0};
    int m_bEnableHScroll = 1;
    int m_bTiShiUp = 0;
    CStringArray m_arBmpFile;
    CString m_strOldText;
    CUIntArray m_arWidth;
    CUIntArray m_arShiftLie;
    int m_nCurHang = 1, m_nCurLie = 1;
    LOGFONT m_lf{};
    HFONT m_hFont = nullptr;
    int m_nFontHeight = -12;
    COLORREF m_crEditBk = 0xFFFFFF;
    COLORREF m_crNoEditBk = 0xDCDCDC;
    COLORREF m_crHeadBk = 0xC0C0C0;
    int m_nHRemain = 0;
    RECT m_rcCreate{0, 0, 0, 0};
    CTabEdit m_Edit;
    CString m_strOutPut;
    int m_nHOffset = 0;
    int m_nHOffsetMax = 0;
    int m_bHaveHScroll = 0, m_bHaveVScroll = 0;
    int m_nVScrollMin = 0, m_nVScrollMax = 0, m_nVScrollPos = 0;
    int m_nHScrollMin = 0, m_nHScrollMax = 0, m_nHScrollPos = 0;
    int m_nEditHang = 1, m_nEditLie = 1;
    int m_bHangMenu = 0;
    int m_bMenuAdd = 1, m_bMenuDel = 1, m_bMenuIns = 1, m_bMenuCopy = 1;
    int m_bMenuPaste = 0;
    CString m_strHangName;
    CToolTipCtrl m_ToolTip;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The grid's own virtual operations, in slot order.
    virtual void SetDefaultFont();
    virtual void Disp_Hint(int row, int col);
    virtual void Disp_Pick(int row, int col);
    virtual void Disp_Button(int row, int col);
    virtual void ClearDirty(int keepIfMouseInList);
    virtual CPoint TiShiShift(int row, int col);
    virtual void InitialAllData() = 0;
    virtual int UseCombo(int row, int col);
    virtual void DrawTable(CDC* dc);
    virtual void DrawTitle(CDC* dc);
    virtual void DrawSelectTag(CDC* dc, int row, int col);
    virtual void DrawGrib(CDC* dc);
    virtual void DrawContent(CDC* dc);
    virtual void DrawACell(CDC* dc, int row, int col, CString text);
    virtual int CanEdit(int row, int col);
    virtual int IsCheck(int row, int col);
    virtual int SetCheck(int row, int col);
    virtual int IsButton(int row, int col);
    virtual int GetButtonID(int row, int col);
    virtual int GetCheckImage(int row, int col, int value);
    virtual int GetCheckValue(int row, int col);
    virtual CString GetHangLieString(int row, int col);
    virtual CString GetHangLieTiShi(int row, int col);
    virtual UINT GetHangLieTiShi_Bmp(int row, int col);
    virtual CString GetHangLieSelectList(int row, int col);
    virtual void DealChangeData(int row, int col, CString text) = 0;
    virtual void GetCanScrollRect(RECT& rc);
    virtual int GetComboCurSel(int row, int col, CString text);
    virtual int GetComboHeight(int row, int col);
    virtual COLORREF GetHangLieTextColor(int row, int col);
    virtual COLORREF GetHangLieBkColor(int row, int col);
    virtual int GetTitleLineNumber();
    virtual int GetOutPutLen(int first, int last, int col, int& colStart);
    virtual int OutPutTitle(FILE* fp, int first, int last);
    virtual int OutPutTable(FILE* fp, int first, int last, int withTitle);
    virtual int IsTextUnderLine(int row, int col);
    virtual int EnableHScroll();
    virtual int GetHUnitPoint();
    virtual void UpdateTable();
    virtual CComboBox* GetComboPtr(int row, int col);
    virtual CString GetComboText(int row, int col, int index);
    virtual int GetNeedWidth();
    virtual void GetHangLieRect(int row, int col, RECT& rc);

protected:
    virtual int GetHPageSize();

public:
    virtual int DealMenuCmdAdd();
    virtual int DealMenuCmdDel(int row);
    virtual int DealMenuCmdIns(int row);
    virtual int DealMenuCmdCopy(int row);
    virtual int DealMenuCmdPaste(int row);
    virtual int DealTitleClicked(int col);
    // The most bytes the user may type into the in-place editor of a cell; 0 leaves the
    // editor's own limit.
    virtual int GetEditLimit(int row, int col);

    // Creation.
    BOOL Create(const RECT& rc, CWnd* parent, UINT id);

    // Refreshing after data changes.
    void UpdateAfterAddHang(int row);
    void UpdateAfterDeleteHang(int row);
    void ResetSize(int width, int height, int forBars);

    // Geometry and state.
    int GetNeedHeight();
    int VisibleHang(int row);
    int VisibleLie(int col);
    int IsLieShifted(int col);
    int GetSysVScrollWidth();
    int GetSysHScrollHeight();
    int bHaveHScroll() { return m_bHaveHScroll; }
    int bHaveVScroll() { return m_bHaveVScroll; }
    int ShuiPingEnough();
    int ChuiZhiEnough();
    void InitialScrollBar();
    void DealVScrollBarChange();
    void DealHScrollBarChange();
    void _MoveForAddVScroll();
    void _MoveForNoVScroll();
    void _MoveForAddHScroll();
    void _MoveForNoHScroll();
    void _MoveWindowEX(int cx, int cy);
    // The number of columns (elements of m_arWidth).
    int GetLieNum() const { return (int)m_arWidth.GetSize(); }

    // Multi-row selection.
    void ClearSelHang();
    int IfMutiSelection(int row);
    void DirectSelectHang(int row);
    void TangleSelectHang(int row);
    void RangeSelectHang(int row);

    // Painting.
    void CenterText(CDC* dc, int row, int col, CString text);
    void CenterImage(CDC* dc, int row, int col, UINT image);
    void DrawBmpTitle(CDC* dc, UINT bitmapId);
    void InvalidateCell(int row, int col);
    void InvalidateHang(int row);
    void InvalidateLie(int col);
    void Invalidate_AllContentCell();

    // Editing.
    void MoveEdit(int row, int col);
    void MoveCombo(int row, int col);
    void BeforeMoveEditTo(int row, int col, int visible);
    void BeforeMoveComboTo(int row, int col, int visible);
    void DealChangeEditString(CString& text);
    int HitCheckString(int row, int col, CPoint pt);
    void Disp_Hint(CPoint screenPoint, CString text);

    // Plain-text export.
    static int FormLineArray(CString text, CStringArray& lines);
    static int SetToLen(CString& text, int length);

    // A row height and a horizontal unit that are not positive count as 1.
    int RowHeight() const { return m_nHangHeight > 0 ? m_nHangHeight : 1; }
    int HUnit();

protected:
    int GetVPageSize();
    void PointInWhichHangLie(CPoint pt, int& row, int& col);
    static int PointInRECT(CPoint pt, const RECT& rc);
    void GetNextEditPos(int row, int col, int& outRow, int& outCol);
    void GetLastEditPos(int row, int col, int& outRow, int& outCol);
    void GetUpEditPos(int row, int col, int& outRow, int& outCol);
    void GetDownEditPos(int row, int col, int& outRow, int& outCol);
    void StepEditPos(int row, int col, int step, int& outRow, int& outCol);
    void StepEditRow(int row, int col, int step, int& outRow, int& outCol);
    void CloseHint();
    void DealBarChange(int nBar, bool fits, int& have, int lo, int& hi, int& pos,
                       void (CTableWnd::*grow)(), void (CTableWnd::*shrink)());
    // The width of column col (1-based), 0 outside 1..column count.
    int LieWidth(int col) const;
    // Places the editor that suits the cell.
    void MoveEditor(int row, int col);
    // Gives the editor limited for an earlier cell its own limit back, then the edit control
    // that edits (row, col), when not null, the cell's typing limit.
    void LimitEditor(HWND edit, int row, int col);
    void MakeCellCurrent(int row, int col);
    void ShowRowMenu(CPoint screenPoint);
    void ClickCell(CPoint point, bool right, UINT nFlags);
    void HideEditorForScroll();
    void CommitEdit(int row, int col, const CString& text);
    void DrawInCellButton(CDC* dc, int row, int col);
    CRect InCellButtonRect(int row, int col);
    void HeadGradient(CDC* dc, const RECT& r);
    void ScrollVertically(int q, int p, bool moveEditor);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMenuAdd();
    afx_msg void OnMenuDel();
    afx_msg void OnMenuIns();
    afx_msg void OnMenuCopy();
    afx_msg void OnMenuPaste();
    afx_msg LRESULT OnEditLostFocus(WPARAM, LPARAM);
    afx_msg LRESULT OnEditReturn(WPARAM, LPARAM);
    afx_msg LRESULT OnEditShiftTab(WPARAM, LPARAM);
    afx_msg LRESULT OnEditUpKey(WPARAM, LPARAM);
    afx_msg LRESULT OnEditDownKey(WPARAM, LPARAM);
    afx_msg LRESULT OnComboLostFocus(WPARAM, LPARAM);
    afx_msg LRESULT OnEditDblClick(WPARAM, LPARAM);
    afx_msg LRESULT OnEditEscape(WPARAM, LPARAM);
    afx_msg LRESULT OnComboCloseUp(WPARAM, LPARAM);
    afx_msg LRESULT OnButtonClick(WPARAM, LPARAM);
    afx_msg LRESULT OnClearHint(WPARAM, LPARAM);

    // Set while the grid hides an editor whose text it has just committed, so that the focus
    // loss of the hiding commits nothing more.
    int m_bEditorCommitted = 0;
    // Set by the destructor: the derived callbacks are gone.
    int m_bDestroying = 0;
    // The edit control given a cell's limit, and the limit it had before.
    HWND m_hLimitedEdit = nullptr;
    UINT m_nLimitBefore = 0;

    DECLARE_MESSAGE_MAP()
};

// Creates the table over the parent's child control id (a placeholder that keeps its place)
// and shows it; 0, creating nothing, when the placeholder is missing or the creation fails.
V3D_API int CreateEasyTable(CWnd* parent, CTableWnd* table, DWORD id, int show);
