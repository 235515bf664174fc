// Module start-up and the exported globals through which hosts configure the library.
#pragma once

#include "platform/Platform.h"
#include "platform/wnd/AfxWnd.h"
#include "platform/wnd/AfxModule.h"

class CProgressCtrl;
class CEdit;

// Work folder of the current project, ending with a separator; put in front of bare file names.
extern V3D_API CString G_strWorkPath;
// The host's program folder and a further folder of the host (set and read by the host).
extern V3D_API CString G_strExePath;
extern V3D_API CString G_strDesPath;
// Master switch of the reporter: while 0, tell_error returns at once.
extern V3D_API int G_bDispQVXX;
// Code of the last error box (301..400) shown by tell_error; the host clears it.
extern V3D_API int QV_ERROR_CODE;
// Count of open files kept by the host; the library only decrements it.
extern V3D_API int QV_OpenFileNum;
// The host's progress bar and information edit control (see Show_QvProgress, Show_QvInfo).
extern V3D_API CProgressCtrl* g_pQvProgress;
extern V3D_API CEdit* g_pQvInfo;
// Log file of tell_error2; empty selects VANTREL3DBIM_LOG or wq_temp.txt in the temp folder.
extern V3D_API CString G_strLogFilePath;

// Non-zero: makes the library's own module the current resource module (for hosts inside an
// ActiveX control); 0: restores the host's handle saved when it was switched on. Returns 1.
V3D_API int SetForOcxUse(int use);
// Selects the drawing style of every popup menu of the menu kit (read with GetMenuMode).
V3D_API void SetMenuMode(int mode);
// The popup-menu drawing style last selected (0 until SetMenuMode is called).
V3D_API int GetMenuMode();

// The library's own module handle (its resources are registered under it).
V3D_API HMODULE V3dLibraryModule();
// The library's extension-module record (filled at load).
V3D_API AFX_EXTENSION_MODULE& V3dExtensionModule();

// Module entry points, run when the shared library is loaded: the raw hook first (before any
// global object is built), the entry after the library's globals. Both answer 1.
V3D_API BOOL V3dRawDllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);
V3D_API BOOL DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);
