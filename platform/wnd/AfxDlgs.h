// The class library's common dialogs over the Win32 ones (CommDlg.h).
#pragma once

#include <vector>

#include "platform/wnd/AfxDialog.h"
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
