// Ready-made input tables: a two-column form of labels and bound values, and a table of
// pictures from which the user picks one.
#pragma once

#include "tables/EasyTableWnd.h"

class V3D_API CEasyInput : public CEasyTableWnd {
public:
    explicit CEasyInput(int labelWidth = 100, int valueWidth = 100);

    CETCell* AddInt(CString label, int* var, int count = 0, CString* items = nullptr,
                    int* bmpIDs = nullptr, CString* values = nullptr, int editable = 0);
    CETCell* AddFloat(CString label, float* var, const char* format, int count = 0,
                      CString* items = nullptr, int editable = 0);
    CETCell* AddDouble(CString label, double* var, const char* format, int count = 0,
                       CString* items = nullptr, int editable = 0);
    // bufSize, the size of the buffer in bytes, keeps commits within it (0: not known).
    CETCell* AddChar(CString label, char* buffer, int count = 0, CString* items = nullptr,
                     int editable = 0, int bufSize = 0);
    CETCell* AddCString(CString label, CString* var, int count = 0, CString* items = nullptr,
                        int editable = 0);
    CETCell* AddCStringEx(CString label, CString* var, int count, CString* items, CString* values,
                          int editable = 0);
    CETCell* AddCheck(CString label, int* var, CString* captions = nullptr);
    CETCell* AddText(CString label, const char* format, ...) __attribute__((format(printf, 3, 4)));

private:
    int NextRow(const CString& label);
};

class V3D_API CEasyBmpSel : public CEasyTableWnd {
public:
    CEasyBmpSel() = default;
    ~CEasyBmpSel() override;

    int m_nBmpNum = 0;
    int m_nBmpCols = 1;
    CArray<int, int> m_arBmpID;
    int* m_pCheck = nullptr;
    int* m_pSel = nullptr;
    int m_nBmpWidth = 0, m_nBmpHeight = 0;

    // Pictures from bitmap resources.
    int SetData(int* sel, int* ids, int count, int cols);
    // Pictures from bitmap files.
    int SetData(int* sel, CString* files, int count, int cols);
    void Clear();
    using CEasyTableWnd::FindCell;
    CETCell* FindCell(int index);

    int ReSetCellData() override;
    void AfterDataChange(int row, int buildCol) override;

private:
    void Begin(int* sel, int count, int cols);
};
