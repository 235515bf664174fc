// The clipboard: one per process, holding one data handle per format. Data handed to
// SetClipboardData belongs to the clipboard from then on and is released when the clipboard is
// emptied or the format is set again: memory blocks with GlobalFree, other kinds (bitmaps,
// palettes, metafiles) through the releaser their module registers for the format.
// A null handle asks for delayed rendering: GetClipboardData then sends WM_RENDERFORMAT to the
// owner, which calls SetClipboardData with the data.
#pragma once

#include <vector>

#include "platform/wnd/WinUser.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_DIBV5 17
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

#ifndef WM_RENDERFORMAT
#define WM_RENDERFORMAT 0x0305
#define WM_RENDERALLFORMATS 0x0306
#define WM_DESTROYCLIPBOARD 0x0307
#define WM_CLIPBOARDUPDATE 0x031D
#endif
#define ERROR_CLIPBOARD_NOT_OPEN 1418

// FALSE when another window has the clipboard open (a null window opens it for the thread).
V3D_API BOOL OpenClipboard(HWND hWndNewOwner);
V3D_API BOOL CloseClipboard();
// Releases all data, sends WM_DESTROYCLIPBOARD to the previous owner and makes the window that
// opened the clipboard its owner. FALSE (ERROR_CLIPBOARD_NOT_OPEN) when it is not open.
V3D_API BOOL EmptyClipboard();
// The handle on success; null when the clipboard is not open or the format is 0.
V3D_API HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The clipboard's handle (still owned by the clipboard); null when not open or absent.
V3D_API HANDLE GetClipboardData(UINT uFormat);
V3D_API BOOL IsClipboardFormatAvailable(UINT format);
V3D_API int CountClipboardFormats();
// The formats in the order they were set; 0 after the last one.
V3D_API UINT EnumClipboardFormats(UINT format);
// Registered formats are numbered from 0xC000; the same name (without case) gives the same
// number.
V3D_API UINT RegisterClipboardFormat(LPCTSTR lpszFormat);
V3D_API int GetClipboardFormatName(UINT format, LPTSTR lpszFormatName, int cchMaxCount);
V3D_API HWND GetClipboardOwner();
V3D_API HWND GetOpenClipboardWindow();
V3D_API DWORD GetClipboardSequenceNumber();

// How the clipboard releases a handle of a format that is not a memory block (the GDI
// registers CF_BITMAP and CF_PALETTE; the metafile module its formats). Null: GlobalFree.
typedef void (*PFN_CLIPBOARDRELEASE)(HANDLE);
V3D_API void PlatformSetClipboardReleaser(UINT uFormat, PFN_CLIPBOARDRELEASE pfn);
// Empties and closes the clipboard (also done by PlatformResetWindows).
V3D_API void PlatformResetClipboard();
