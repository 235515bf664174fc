// The input table: a grid filled by declaration. The host lays out the columns, binds each
// cell to one of its variables (or places static text), and registers reactions; the table
// answers the grid's callbacks from its cells and writes edits back into the variables.
#pragma once

#include <cstdarg>
#include <utility>
#include <vector>

#include "tables/EasyCell.h"
#include "tables/TableWnd.h"

class V3D_API CEasyTableWnd : public CTableWnd {
public:
    CEasyTableWnd();
    ~CEasyTableWnd() override;

    int m_nEasyHang = 0;
    UINT m_nTitleBmp = 0;
    int m_bTextTitle = 0;
    int m_bTitleMarkup = 1;
    CArray<int, int> m_arLiePos;
    CArray<int, int> m_arLieXu;
    CPtrArray m_arCombo;
    CPtrArray m_arCell;
    CPtrArray m_arReact;
    ETCELL_STATE m_nTableState = ETCS_EDIT;
    int m_bSameLieValue = 0;
    CArray<int, int> m_arLieState;
    CArray<int, int> m_arHangState;
    CArray<int, int> m_arLieWidth;
    int m_bSortOnTitle = 0;
    int m_bSortAscending = 1;
    int m_nSortLie = 1;

    // One sort entry.
    class CPxNode {
    public:
        int m_nHang = 0;
        CString m_strText;
        int m_nKind = 0;
    };

    // Building.
    int IniEasyTable(int rows, UINT titleBmp, int* edges, CString* titles);
    static int LieWid2LiePos(int* list);
    CETCell* AddInt(int row, int col, int* var, int count = 0, CString* items = nullptr,
                    int* bmpIDs = nullptr, CString* values = nullptr, int editable = 0);
    CETCell* AddFloat(int row, int col, float* var, const char* format, int count = 0,
                      CString* items = nullptr, int editable = 0);
    CETCell* AddDouble(int row, int col, double* var, const char* format, int count = 0,
                       CString* items = nullptr, int editable = 0);
    // bufSize, the size of the buffer in bytes, keeps commits within it (0: not known).
    CETCell* AddChar(int row, int col, char* buffer, int count = 0, CString* items = nullptr,
                     int editable = 0, int bufSize = 0);
    CETCell* AddCharEx(int row, int col, char* buffer, int count, CString* items, CString* values,
                       int editable = 0, int bufSize = 0);
    CETCell* AddCString(int row, int col, CString* var, int count = 0, CString* items = nullptr,
                        int editable = 0);
    CETCell* AddCStringEx(int row, int col, CString* var, int count, CString* items,
                          CString* values, int editable = 0);
    CETCell* AddCheck(int row, int col, int* var, CString* captions = nullptr);
    CETCell* AddText(int row, int col, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    CETCell* AddTextV(int row, int col, const char* format, va_list args);
    CETControl* AddOneCombo(CStringArray* items, CArray<int, int>* bmpIDs, CString* values,
                            int editable);
    int AddReact(ETCELL_REACT kind, int p1, int p2, int p3);
    CETCell* FindCell(int row, int col);
    int SetCellColor(int row, int col, COLORREF color);
    int ClearEasyTable();

    // States, widths and column order.
    void SetTableState(ETCELL_STATE state);
    void SetLieState(int col, ETCELL_STATE state);
    void SetHangState(int row, ETCELL_STATE state);
    ETCELL_STATE GetSetedCellState(int row, int buildCol);
    void SetLieWidth(int buildCol, int width);
    int GetSetedLieWidth(int buildCol);
    int OldLie(int shownCol);
    int NewLie(int buildCol);
    int ReSetLieXu(int* order);
    int SetLieShift(int* list);
    void ClearState_Width_LieXu();
    int SetSameLieValue(int row, int col);
    int DealReact(CETReact* react, CETCell* cell);

    // Runs the table in a modal dialog; 1 when the user pressed OK.
    int DoInput(CString title, int showCancel = 1, int showOK = 1, int visibleRows = 0);

    // Grid slots.
    CPoint TiShiShift(int row, int col) override;
    void InitialAllData() override;
    void DrawTitle(CDC* dc) override;
    int CanEdit(int row, int col) override;
    int IsCheck(int row, int col) override;
    int SetCheck(int row, int col) override;
    int IsButton(int row, int col) override;
    int GetButtonID(int row, int col) override;
    int GetCheckImage(int row, int col, int index) override;
    int GetCheckValue(int row, int col) override;
    CString GetHangLieString(int row, int col) override;
    CString GetHangLieTiShi(int row, int col) override;
    UINT GetHangLieTiShi_Bmp(int row, int col) override;
    CString GetHangLieSelectList(int row, int col) override;
    void DealChangeData(int row, int col, CString text) override;
    int GetComboCurSel(int row, int col, CString text) override;
    COLORREF GetHangLieTextColor(int row, int col) override;
    COLORREF GetHangLieBkColor(int row, int col) override;
    int IsTextUnderLine(int row, int col) override;
    CComboBox* GetComboPtr(int row, int col) override;
    CString GetComboText(int row, int col, int index) override;
    int DealTitleClicked(int col) override;
    // A char buffer of known size takes at most its size less the terminator.
    int GetEditLimit(int row, int col) override;

    // The table's own slots.
    virtual int ReSetCellData();
    virtual void AfterDataChange(int row, int buildCol);
    virtual int IsMutiLine(int row, int col);

    // Title band.
    void DrawTextTitle(CDC* dc);
    void DrawTextTitle(CDC* dc, int col, CString text);
    void DrawTextTitle(CDC* dc, int col, CRect rect, CString line);
    void DrawBmpTitle_New(CDC* dc, UINT bitmapId);

    // Number of columns of the layout.
    int EasyLieNum() const { return m_arLiePos.GetSize() > 0 ? (int)m_arLiePos.GetSize() - 1 : 0; }
    // Rebuilds and table-cell deletions so far; a commit stops when it changes under it.
    unsigned RebuildCount() const { return m_nRebuilds; }

protected:
    int SortCell(int col);
    int Add2PxNodeArray(CArray<CPxNode, CPxNode>& nodes, CPxNode node);
    int FirstIsLarger(CPxNode a, CPxNode b);
    // Sets the title band's height from the layout (bitmap height, 1, or as it is).
    void MeasureTitleBand();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CETCell* NewCell(int row, int col, int kind, void* var, const char* format);
    void CreateCombos();
    void IndexCell(CETCell* cell);
    void PutInIndex(long long key, CETCell* cell);
    void ReshapeIndex(size_t slots, unsigned shift);
    void ClearIndex();
    void ReleaseSpareCells();
    void RebuildIndex();
    static long long Key(int row, int col)
    {
        return (long long)(((unsigned long long)(unsigned)row << 32) | (unsigned)col);
    }
    // Cells by (row, build column): open addressing with linear probing, a power-of-two number
    // of slots at most half full; an empty slot has no cell. A row's cells start 2^shift slots
    // after the row before's (the shift follows the widest column added). It keeps its slots
    // across rebuilds, so a table of the same size rebuilds without allocating them again.
    std::vector<std::pair<long long, CETCell*>> m_index;
    size_t m_nIndexed = 0;
    unsigned m_nIndexShift = 4;
    // Cells of earlier builds, reset, that the next adding calls reuse.
    std::vector<CETCell*> m_spareCells;
    unsigned m_nRebuilds = 0;
};
