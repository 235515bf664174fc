// Driving the headless window system: the clock, input injection, pumping, system values,
// message-box and modal-dialog hooks, and state readers. Tests of every area use these; the
// library itself never calls them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/wnd/WinUser.h"

// ---- Clock ---------------------------------------------------------------------------------
// The platform clock (GetTickCount) starts at 0 and moves only through these calls.
//
// PlatformAdvanceClock moves the clock forward by ms. With pump true it stops at every moment
// a timer falls due and dispatches the pending messages there, so a timer of period p fires
// once per p milliseconds passed; with pump false only the clock moves (timers that fell due
// deliver one WM_TIMER each when the queue is next read, as Windows coalesces them).
V3D_API void PlatformAdvanceClock(DWORD ms, bool pump = true);
V3D_API ULONGLONG PlatformGetClock();
V3D_API void PlatformSetClock(ULONGLONG ms);

// ---- Message pumping -----------------------------------------------------------------------
// Retrieves and dispatches messages (pre-translation through the window objects, then
// TranslateMessage and DispatchMessage) until nothing is pending; posted messages, input,
// paints and due timers count. Stops early at a WM_QUIT, which stays pending. Returns the
// number of messages dispatched. maxMessages guards against a window that keeps posting.
V3D_API int PlatformPumpMessages(int maxMessages = 100000);
// True when a posted message, input, a paint or a due timer is waiting.
V3D_API bool PlatformHasPendingMessages();
// Forgets every posted message and pending input, and the quit request.
V3D_API void PlatformFlushMessages();

// ---- Input ---------------------------------------------------------------------------------
// Coordinates are client coordinates of hWnd (null: screen coordinates). Each call queues the
// input as the hardware would (the virtual cursor moves first, so a mouse move comes first)
// and, with pump true, dispatches everything pending. Routing happens when a message is
// retrieved: mouse input goes to the window with the capture, else to the window under the
// cursor; keys and characters go to the focus window.
enum class MouseButton { Left, Right, Middle };
V3D_API void PlatformMouseMove(HWND hWnd, int x, int y, bool pump = true);
V3D_API void PlatformMouseDown(HWND hWnd, int x, int y, MouseButton b = MouseButton::Left,
                               bool pump = true);
V3D_API void PlatformMouseUp(HWND hWnd, int x, int y, MouseButton b = MouseButton::Left,
                             bool pump = true);
// Down and up at one point.
V3D_API void PlatformClick(HWND hWnd, int x, int y, MouseButton b = MouseButton::Left,
                           bool pump = true);
// Two clicks at one point with no time between them.
V3D_API void PlatformDoubleClick(HWND hWnd, int x, int y, MouseButton b = MouseButton::Left,
                                 bool pump = true);
// A wheel turn of delta (WHEEL_DELTA per notch; positive away from the user) at a point.
V3D_API void PlatformWheel(HWND hWnd, int x, int y, int delta, bool pump = true);
V3D_API void PlatformKeyDown(UINT vk, bool pump = true);
V3D_API void PlatformKeyUp(UINT vk, bool pump = true);
// Down and up; the dispatch loop's TranslateMessage produces WM_CHAR for character keys.
V3D_API void PlatformKeyPress(UINT vk, bool pump = true);
// WM_CHAR messages for every byte of text (GBK bytes, so a double-byte character arrives as
// its lead and trail byte) to the focus window.
V3D_API void PlatformTypeText(const char* text, bool pump = true);
// Sends a scroll-bar message as a scroll bar of hWnd would (nBar SB_HORZ or SB_VERT; a
// thumb-track code also sets the bar's track position).
V3D_API void PlatformScroll(HWND hWnd, int nBar, int nCode, int nPos = 0);
// Sets the physical state of a key without a message (for GetKeyState/GetAsyncKeyState).
V3D_API void PlatformSetKeyState(UINT vk, bool down);
V3D_API void PlatformResetInput(); // every key up, no capture, cursor at 0,0

// ---- System values -------------------------------------------------------------------------
V3D_API void PlatformSetScreenSize(int cx, int cy);
V3D_API void PlatformSetSystemMetric(int nIndex, int value);
V3D_API void PlatformSetSysColor(int nIndex, COLORREF colour);
// Back to the built-in metrics and colours.
V3D_API void PlatformResetSystemValues();

// ---- Message boxes -------------------------------------------------------------------------
struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;  // MB_* buttons, icon, default button and modality bits as given
    int answer; // the button that closed the box
};
// Answers each message box; without a hook a box is answered with its default button (the
// first one unless MB_DEFBUTTON2..4 names another).
V3D_API void PlatformSetMessageBoxHook(std::function<int(const MessageBoxRecord&)> hook);
V3D_API const std::vector<MessageBoxRecord>& PlatformMessageBoxLog();
V3D_API void PlatformClearMessageBoxLog();
// MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONERROR, MB_ICONQUESTION or 0.
V3D_API UINT PlatformMessageBoxIcon(UINT type);
// The default button's answer of a message-box type.
V3D_API int PlatformMessageBoxDefaultAnswer(UINT type);
// The application name: the title of AfxMessageBox and of a MessageBox without caption.
// Defaults to the program's file name without folder and extension.
V3D_API void PlatformSetAppName(const char* name);

// ---- Modal dialogs -------------------------------------------------------------------------
// Called once when a modal dialog's loop starts, after the dialog is shown and its first
// messages are dispatched. The hook can fill controls, click buttons or call EndDialog. When
// the loop finds nothing more to do and the dialog is still open (no user will come), the
// dialog ends as if Escape were pressed (IDCANCEL through its cancel handling; a dialog that
// refuses it is ended with IDCANCEL).
V3D_API void PlatformSetModalHook(std::function<void(HWND hDlg)> hook);
struct ModalRecord {
    HWND hDlg;
    std::string title;
    bool endedByIdle; // closed because nothing was left to do
    INT_PTR result;
};
V3D_API const std::vector<ModalRecord>& PlatformModalLog();
V3D_API void PlatformClearModalLog();

// Answers an open or save dialog (GetOpenFileName, GetSaveFileName, CFileDialog) from the
// modal hook: chooses the file type filterIndex (1-based; 0 keeps the one shown), types name
// into the file-name box and presses OK. TRUE when the dialog took the name; FALSE when it
// stays open (a pattern, a missing file, an overwrite refused: the loop then ends it as
// cancelled unless the hook answers again).
V3D_API BOOL PlatformAnswerFileDialog(HWND hDlg, const char* name, int filterIndex = 0);
// Answers the folder browser (SHBrowseForFolder) with a folder; TRUE when it took it (an
// existing folder).
V3D_API BOOL PlatformAnswerFolderBrowser(HWND hDlg, const char* folder);

// Answers the print dialog (PrintDlg, CPrintDialog) from the modal hook: the page range
// fromPage..toPage (fromPage 0: all pages) and copies (0 keeps what it shows), then OK. TRUE
// when the dialog took the answer (a range outside the document's pages or copies outside
// 1..9999 are refused with a message box and the dialog stays open).
V3D_API BOOL PlatformAnswerPrintDialog(HWND hDlg, int fromPage, int toPage = 0, int copies = 0);
// Answers the page-setup dialog (PageSetupDlg, CPageSetupDialog) or the print-setup form of
// the print dialog: margins (left, top, right, bottom in the units the dialog was asked for;
// null keeps them; the print-setup form has none), paper (DMPAPER_*, 0 keeps it) and
// orientation (DMORIENT_*, 0 keeps it), then OK. TRUE when the dialog took them (margins
// that leave no paper are refused with a message box and the dialog stays open).
V3D_API BOOL PlatformAnswerPageSetup(HWND hDlg, const RECT* margins, short paperSize = 0,
                                     short orientation = 0);

// ---- State readers -------------------------------------------------------------------------
V3D_API HCURSOR PlatformCurrentCursor();
// Where a cursor (or icon) handle came from: the module (null for a standard cursor) and the
// resource id (0 for a named resource); FALSE for a handle no LoadCursor gave.
V3D_API BOOL PlatformCursorResource(HCURSOR hCursor, HMODULE* pModule, UINT* pId);
// Live windows (the desktop excluded), in creation order.
V3D_API std::vector<HWND> PlatformAllWindows();
// Resets the whole window system: destroys every window, forgets timers, messages, hooks,
// logs, focus and capture, restores the system values and the clock. Registered classes,
// resources and modules stay.
V3D_API void PlatformResetWindows();
