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

// ---- Printing -----------------------------------------------------------------------------
// The print dialog (PrintDlg) and the page-setup dialog (PageSetupDlg) are modal dialogs the
// modal hook answers (PlatformAnswerPrintDialog, PlatformAnswerPageSetup). The printer named
// by their handles is the platform's one printer (PlatformSetPrinter, GdiTest.h); DEVMODE and
// DEVNAMES blocks are GlobalAlloc'ed, and blocks handed in are filled in place when they are
// large enough (else freed and replaced).
#ifndef rad1
#define rad1 0x0420
#define rad2 0x0421
#define rad3 0x0422
#define chx1 0x0410
#define chx2 0x0411
#define cmb2 0x0471
#define cmb4 0x0473
#define edt2 0x0481
#define edt3 0x0482
#define edt4 0x0483
#define edt5 0x0484
#define edt6 0x0485
#define edt7 0x0486
#endif

// The names of a printer: offsets (in characters) of the driver, device and port names, which
// follow the header in the same block.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
typedef DEVNAMES* LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000
#define PD_NONETWORKBUTTON 0x00200000

#define PDERR_SETUPFAILURE 0x1001
#define PDERR_RETDEFFAILURE 0x1009
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_NODEFAULTPRN 0x1008

typedef UINT_PTR (*LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (*LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;  // DEVMODE
    HGLOBAL hDevNames; // DEVNAMES
    HDC hDC;           // out, with PD_RETURNDC or PD_RETURNIC
    DWORD Flags;
    WORD nFromPage; // the page range chosen (PD_PAGENUMS)
    WORD nToPage;
    WORD nMinPage; // the pages there are
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCTSTR lpPrintTemplateName;
    LPCTSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
typedef PRINTDLG* LPPRINTDLG;
typedef PRINTDLG PRINTDLGA;

#define PSD_DEFAULTMINMARGINS 0x00000000
#define PSD_INWININIINTLMEASURE 0x00000000
#define PSD_MINMARGINS 0x00000001
#define PSD_MARGINS 0x00000002
#define PSD_INTHOUSANDTHSOFINCHES 0x00000004
#define PSD_INHUNDREDTHSOFMILLIMETERS 0x00000008
#define PSD_DISABLEMARGINS 0x00000010
#define PSD_DISABLEPRINTER 0x00000020
#define PSD_NOWARNING 0x00000080
#define PSD_DISABLEORIENTATION 0x00000100
#define PSD_DISABLEPAPER 0x00000200
#define PSD_RETURNDEFAULT 0x00000400
#define PSD_SHOWHELP 0x00000800
#define PSD_ENABLEPAGESETUPHOOK 0x00002000
#define PSD_ENABLEPAGEPAINTHOOK 0x00040000
#define PSD_DISABLEPAGEPAINTING 0x00080000

typedef UINT_PTR (*LPPAGESETUPHOOK)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (*LPPAGEPAINTHOOK)(HWND, UINT, WPARAM, LPARAM);

struct PAGESETUPDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    DWORD Flags;
    POINT ptPaperSize; // out: the paper, in the dialog's units (as oriented)
    RECT rtMinMargin;  // with PSD_MINMARGINS: the smallest margins taken
    RECT rtMargin;     // with PSD_MARGINS: the margins shown first; out: the margins chosen
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPAGESETUPHOOK lpfnPageSetupHook;
    LPPAGEPAINTHOOK lpfnPagePaintHook;
    LPCTSTR lpPageSetupTemplateName;
    HGLOBAL hPageSetupTemplate;
};
typedef PAGESETUPDLG* LPPAGESETUPDLG;
typedef PAGESETUPDLG PAGESETUPDLGA;

// TRUE on OK (and with PD_RETURNDEFAULT / PSD_RETURNDEFAULT, which show nothing and fill the
// printer's handles, which must then be null); FALSE when cancelled or on an error that
// CommDlgExtendedError names.
V3D_API BOOL PrintDlg(LPPRINTDLG lppd);
V3D_API BOOL PageSetupDlg(LPPAGESETUPDLG lppsd);
