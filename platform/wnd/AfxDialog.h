// Dialogs: CDialog (modeless and modal, from a template resource or an in-memory template),
// dialog data exchange and validation.
//
// Dialog units become pixels with fixed base units, x = dlu * baseX / 4 and y = dlu * baseY / 8:
// for a template with DS_SETFONT baseY is the font's pixel height at 96 dots per inch
// (point size * 96 / 72, rounded) and baseX is half of it rounded up (a 9-point font gives 6 x
// 12, a 10-point font 7 x 13); without a font the system's 8 x 16.
#pragma once

#include "platform/wnd/AfxWnd.h"

class V3D_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_idLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Puts the focus back on the last control and stops the exchange (UpdateData returns FALSE).
    [[noreturn]] void Fail();
};

// Raised by CDataExchange::Fail and caught by UpdateData; it never leaves UpdateData.
class V3D_API CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};
[[noreturn]] V3D_API void AfxThrowUserException();

class V3D_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                                void* lpDialogInit = nullptr);
    virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);
    // Modal
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                           void* lpDialogInit = nullptr);
    BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSetFont(CFont*) {}

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL CheckAutoCenter();

    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    HGLOBAL m_hDialogTemplate = nullptr;
    void* m_lpDialogInit = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    // Makes the dialog window (and its controls) from a template; the object is attached
    // before the first message.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    HWND PreModal();
    void PostModal();

    DECLARE_MESSAGE_MAP()
};

// ---- Data exchange -------------------------------------------------------------------------
// Text to and from a control's window text; on save a text that does not parse shows a
// message box and fails the exchange (the dialog stays open).
V3D_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
V3D_API void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
V3D_API void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
V3D_API void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
V3D_API void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
V3D_API void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
V3D_API void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
V3D_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
V3D_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked button of the group starting at nIDC (-1 when none).
V3D_API void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Subclasses the control with the object when the object has no window yet.
V3D_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
V3D_API void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
V3D_API void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
V3D_API void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
V3D_API void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal,
                              double maxVal);
V3D_API void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);

// The font a dialog's template names (DS_SETFONT); FALSE when it names none.
V3D_API BOOL PlatformGetDialogFont(HWND hDlg, std::string* pFace, int* pPointSize);
// Lets the GDI make the font of template dialogs: called with the face and point size when a
// dialog is created; the font becomes the dialog's (WM_GETFONT) and is sent to every control
// with WM_SETFONT. Null (the default) makes no fonts.
V3D_API void PlatformSetDialogFontFactory(HFONT (*pfn)(const char* face, int pointSize));

// The text of a dialog template's parts, for tests and tools that inspect templates.
struct DialogTemplateInfo {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string title;
    std::string className;
    std::string fontFace;
    WORD pointSize = 0;
    struct Item {
        DWORD style = 0;
        DWORD exStyle = 0;
        short x = 0, y = 0, cx = 0, cy = 0;
        DWORD id = 0;
        std::string className; // the name of the window class (atoms become "Button" ...)
        std::string text;
        WORD textOrdinal = 0; // a resource ordinal given as the text
    };
    std::vector<Item> items;
};
// Reads a DLGTEMPLATE or DLGTEMPLATEEX; FALSE when the bytes end too early (size known) or the
// layout is malformed.
V3D_API BOOL PlatformParseDialogTemplate(LPCDLGTEMPLATE lpTemplate, size_t cbSize,
                                         DialogTemplateInfo* pInfo);
