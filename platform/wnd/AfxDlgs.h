// The class library's common dialogs over the Win32 ones (CommDlg.h).
#pragma once

#include <vector>

#include "platform/wnd/AfxDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/wnd/CommDlg.h"

class V3D_API CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd = nullptr);
};

// The open or save dialog. The filter is "description|pattern|...|" ('|' separates, as in the
// class library); m_ofn points at the object's own name and title buffers until the caller
// points it elsewhere.
class V3D_API CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                         LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

    // IDOK or IDCANCEL (also when the dialog failed: CommDlgExtendedError says why).
    INT_PTR DoModal() override;

    CString GetPathName() const;   // the whole path
    CString GetFileName() const;   // name and extension
    CString GetFileExt() const;    // extension without the '.'
    CString GetFileTitle() const;  // name without the extension
    CString GetFolderPath() const; // the folder, without a trailing separator

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;

protected:
    char m_szFileName[_MAX_PATH];
    char m_szFileTitle[64];
    CString m_strDefExt;
    std::vector<char> m_filter; // the filter with '\0' for each '|', ending in two '\0'
};

// A printer context for the printer the handles name (either may be null: the printer's
// defaults); null when none can be made.
V3D_API HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode);

// The print dialog (bPrintSetupOnly: the print-setup form with paper and orientation). m_pd
// holds the flags, the page range and the printer's handles; the handles belong to the caller
// (the application keeps them; see CWinApp::DoPrintDialog).
class V3D_API CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    // The printer's defaults into m_pd without a dialog (PD_RETURNDEFAULT).
    BOOL GetDefaults();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    // A new printer context from m_pd's handles (also kept in m_pd.hDC).
    HDC CreatePrinterDC();

    int GetCopies() const;
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    LPDEVMODE GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;

    PRINTDLG& m_pd;

protected:
    PRINTDLG m_pdActual;
};

// The page-setup dialog: paper, orientation and margins (PSD_MARGINS: rtMargin is shown first;
// PSD_INHUNDREDTHSOFMILLIMETERS or PSD_INTHOUSANDTHSOFINCHES: the units of the sizes, else
// hundredths of millimetres).
class V3D_API CPageSetupDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPageSetupDialog)
public:
    explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS | PSD_INWININIINTLMEASURE,
                              CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;

    CSize GetPaperSize() const;
    void GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const;
    LPDEVMODE GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    HDC CreatePrinterDC();

    PAGESETUPDLG m_psd;
};
