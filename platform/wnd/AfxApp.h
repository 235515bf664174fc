// The application object. A host makes one CWinApp (usually a global); AfxGetApp gives it, or
// a default application object when the host made none. There is no registry: the profile
// lives in one text file per application, "<profile name>.ini" in the profile folder
// (PlatformSetProfileFolder; by default the folder named by the environment variable
// V3D_PROFILE_DIR, else ~/.config/Vantrel3DBIM). The file has the usual sections and entries;
// binary entries are written two letters per byte ('A' + low nibble, 'A' + high nibble).
#pragma once

struct PRINTDLG;
class CDC;
class CPrintDialog;

#include "platform/wnd/AfxWnd.h"

class CDocManager;
class CDocTemplate;
class CDocument;

class V3D_API CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The application name defaults to AfxGetAppName(); the profile name to "<name>.INI".
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
    HCURSOR LoadOEMCursor(UINT nIDCursor) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;

    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // A null value removes the entry; a null entry removes the whole section.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // *ppData is allocated with new[] (the caller deletes it); FALSE when the entry is absent or
    // not binary.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    // Kept for hosts that call it; the profile stays in the application's file.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);

    // The profile file: the profile folder and "<m_pszProfileName>" (a name without folders).
    CString GetProfilePath() const;

    // Documents. The document manager is made by the first AddDocTemplate and deleted with the
    // application (with the templates it holds).
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate);
    // Command handlers a host maps (ID_FILE_NEW, ID_FILE_OPEN) in its application's map.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    CDocManager* m_pDocManager = nullptr;
    // How the main frame is first shown (-1: normally).
    int m_nCmdShow = -1;

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;

    // ---- The printer (AppPrinter.cpp) ----
    // The application's printer: DEVMODE and DEVNAMES blocks in global memory, the printer's
    // defaults until the user chooses otherwise (print setup, a print or page-setup dialog
    // handed to SelectPrinter). The application frees them when it goes.
    // The blocks into pPrintDlg (hDevMode, hDevNames; they stay the application's); FALSE when
    // there is no printer.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    // A printer context for the application's printer, attached to dc.
    BOOL CreatePrinterDC(CDC& dc);
    // Takes the blocks as the application's printer; with bFreeOld the previous blocks are
    // freed (those that are not the new ones).
    void SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld = TRUE);
    // The print-setup dialog on the application's printer (the command ID_FILE_PRINT_SETUP).
    afx_msg void OnFilePrintSetup();
    // Runs a print dialog on the application's printer and keeps what it chose.
    INT_PTR DoPrintDialog(CPrintDialog* pPD);
    // The printer's defaults when there is no choice yet (or bForceDefaults).
    void UpdatePrinterSelection(BOOL bForceDefaults);
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;

private:
    CString m_strAppName, m_strProfileName, m_strRegistryKey;
};

V3D_API CWinApp* AfxGetApp();

// The folder of profile files (created when a profile is written); null or "" restores the
// default.
V3D_API void PlatformSetProfileFolder(const char* lpszFolder);
V3D_API CString PlatformGetProfileFolder();
