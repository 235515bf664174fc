// The common dialogs: the open and save file dialogs and the folder browser.
//
// Each is a modal dialog of its own, so the modal hook answers it as it answers any dialog:
// the file dialogs have the file-name box `edt1`, the file-type list `cmb1`, OK and Cancel
// (and a help button `pshHelp` with OFN_SHOWHELP); the folder browser has the folder box
// `IDC_BROWSE_EDIT`, OK and Cancel. PlatformAnswerFileDialog and PlatformAnswerFolderBrowser
// (PlatformTest.h) fill them and press OK.
#pragma once

#include "platform/wnd/WinUser.h"

// ---- Control ids of the dialogs -----------------------------------------------------------
#ifndef edt1
#define edt1 0x0480
#define cmb1 0x0470
#define stc3 0x0442
#define pshHelp 0x040E
#endif
#define IDC_BROWSE_EDIT 0x3744

// ---- Open and save ------------------------------------------------------------------------
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCTSTR lpstrFilter; // pairs of description and pattern, each ending in '\0'; "\0" ends
    LPTSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;    // 1-based; in: the type shown first, out: the type chosen
    LPTSTR lpstrFile;      // in: the initial name (may hold a folder); out: the chosen path
    DWORD nMaxFile;        // bytes of lpstrFile
    LPTSTR lpstrFileTitle; // out: the chosen name without folder (may be null)
    DWORD nMaxFileTitle;
    LPCTSTR lpstrInitialDir;
    LPCTSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;    // out: where the name starts in lpstrFile
    WORD nFileExtension; // out: where the extension starts (after the '.'), or the terminator
    LPCTSTR lpstrDefExt; // appended (without '.') to a name typed without an extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCTSTR lpTemplateName;
};
typedef OPENFILENAME* LPOPENFILENAME;
typedef OPENFILENAME OPENFILENAMEA;

// TRUE when the user chose a file; FALSE when cancelled or on an error that
// CommDlgExtendedError then names (0 after a cancel). A path that does not fit lpstrFile gives
// FNERR_BUFFERTOOSMALL with the bytes it needs in the buffer's first two bytes.
V3D_API BOOL GetOpenFileName(LPOPENFILENAME lpofn);
V3D_API BOOL GetSaveFileName(LPOPENFILENAME lpofn);
V3D_API DWORD CommDlgExtendedError();

// ---- Folder browser -----------------------------------------------------------------------
#ifndef BIF_RETURNONLYFSDIRS
#define BIF_RETURNONLYFSDIRS 0x0001
#define BIF_RETURNFSANCESTORS 0x0008
#define BIF_EDITBOX 0x0010
#endif
#define BIF_DONTGOBELOWDOMAIN 0x0002
#define BIF_VALIDATE 0x0020
#define BIF_NEWDIALOGSTYLE 0x0040

// An item of the shell's name space; here always a folder of the file system.
struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef int (*BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFO {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;
    LPTSTR pszDisplayName; // out: the chosen folder's name (MAX_PATH bytes), may be null
    LPCTSTR lpszTitle;     // the text above the folder box
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
typedef BROWSEINFO* LPBROWSEINFO;
typedef BROWSEINFO BROWSEINFOA;

// The chosen folder (an existing folder; the dialog stays open on any other text), or null
// when cancelled. The item is freed with CoTaskMemFree.
V3D_API LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO lpbi);
// The item's path into pszPath (MAX_PATH bytes); FALSE for a null item.
V3D_API BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPTSTR pszPath);
V3D_API void* CoTaskMemAlloc(size_t cb);
V3D_API void CoTaskMemFree(void* pv);
