// Cells of the input tables: a cell bound to one host variable (or holding static text), the
// drop-down lists that cells with equal items share, and the reactions that run after an edit.
#pragma once

#include "platform/Platform.h"
#include "tables/GangJin.h"

enum ETCELL_STATE { ETCS_NONE = 0, ETCS_EDIT = 1, ETCS_GRAY = 2 };

enum ETCELL_REACT {
    ETCR_HANG = 1,
    ETCR_LIE = 2,
    ETCR_CELL = 3,
    ETCR_UPDATE = 4,
    ETCR_MESSAGE = 5,
    ETCR_HANGSTATE = 6,
    ETCR_LIESTATE = 7,
    ETCR_CELLSTATE = 8,
};

class V3D_API CETReact {
public:
    CETReact() = default;
    CETReact(const CETReact& other) = default;
    CETReact& operator=(const CETReact& other) = default;
    ~CETReact() = default;

    ETCELL_REACT m_nReact = (ETCELL_REACT)0;
    int m_nPara1 = 0;
    int m_nPara2 = 0;
    int m_nPara3 = 0;
    CString m_strRule;
};

// A drop-down list shared by every cell given the same items.
class V3D_API CETControl {
public:
    CETControl() = default;
    ~CETControl();
    CETControl(const CETControl&) = delete;
    CETControl& operator=(const CETControl&) = delete;

    int m_nType = 0; // 0 none, 1 text list, 2 bitmap list
    CComboBox* m_pCombo = nullptr;
    CStringArray m_arItem;
    CStringArray m_arValue;
    CArray<int, int> m_arBmpID;
    int m_bEditable = 0;

    // Creates the list's combo window, hidden, as a child of parent; rowHeight sizes it.
    int CreateCombo(CWnd* parent, int rowHeight = 20);
};

class V3D_API CETCell {
public:
    CETCell() = default;
    ~CETCell();
    CETCell(const CETCell&) = delete;
    CETCell& operator=(const CETCell&) = delete;

    CString m_strText;
    int m_nFlag = 2;
    int m_bMultiLine = 0;
    CWnd* m_pNotifyWnd = nullptr;
    int m_nHang = 1;
    int m_nLie = 1;
    CETControl* m_pControl = nullptr;
    int m_nValueType = 0; // 0 int, 1 float, 2 text, 3 static text, 4 check, 5 double
    int m_bButton = 0;
    int m_nButtonID = 0;
    int m_bCString = 0;
    float m_fUnit = 1.0f;
    COLORREF m_crText = 0xFFFFFFFF;
    COLORREF m_crBk = 0xFFFFFFFF;
    int m_nCheckImage[2] = {0, 0};
    void* m_pValue = nullptr;
    CString m_strFormat;
    CString m_strSelectList;
    ETCELL_STATE m_nState = ETCS_EDIT;
    float m_fMin = -1e30f;
    float m_fMax = 1e30f;
    CPtrArray m_arReact;
    CString m_strTiShi;
    POINT m_ptTiShiShift{0, 0};
    int* m_pModFlag = nullptr;
    CString m_strCheckOff, m_strCheckOn;
    UINT m_nTiShiBmp = 0;
    int m_nGangJinMode = -1;
    int m_nGangJinPara1 = 0, m_nGangJinPara2 = 2, m_nGangJinPara3 = 2;
    CString m_strTiShiAdd;
    CString m_strSelectAdd;
    int m_bUnderLine = 0;
    // Size in bytes of a char buffer variable (terminator included); 0 when not given.
    int m_nBufSize = 0;

    int SetState(ETCELL_STATE state);
    int SetButton(int flag, int id);
    int SetLimit(float min, float max);
    int SetFormat(const char* format);
    int SetTiShi(CString text);
    int SetTiShi_BMP(UINT bitmapId);
    int SetSelectList(CString list);
    int SetSelectList(int n, CString* items);
    int SetModFlag(int* flag);
    int SetTextColor(COLORREF color);
    int SetBkColor(COLORREF color);
    // For state rules (kinds 6 to 8) p3 is the rule text; otherwise an int.
    int AddReact(ETCELL_REACT kind, int p1, int p2, int p3);
    int AddReact(ETCELL_REACT kind, int p1, int p2, const char* rule);

    CString GetDispString();
    int DealChangeData(CString text);
    int GetResponseReact(CString rule);
    int CopyValue(CETCell* other);

    // The variable's text (text kinds only).
    CString GetText() const;
    // Stores a text, cut to the char buffer's size at a character boundary.
    void StoreText(const CString& text);
    // Gives every field above its initial value again and deletes the reactions; the strings
    // keep their room, so that a table reusing the cell allocates nothing for them.
    void Reset();
};

namespace v3d_internal {
// The bytes of the variable of a number kind (integer, float, check, double); 0 for the others.
size_t NumberSize(int kind);
// A new reaction with its parameters (rule null for none).
CETReact* NewReact(ETCELL_REACT kind, int p1, int p2, int p3, const char* rule);
} // namespace v3d_internal
