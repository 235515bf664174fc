// Private to the window system: window records, window classes and the shared state of the
// user-interface thread. Not part of the public headers.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Core.h"
#include "platform/wnd/WinUser.h"
#include "platform/wnd/DcProvider.h"
#include "platform/wnd/PlatformTest.h"

class CWnd;

namespace v3d_internal {

// Per-window data of a control class (edit text, button state, ...), owned by the record.
struct ControlData {
    virtual ~ControlData() = default;
};

struct ClassRec {
    std::string name; // as registered
    ATOM atom = 0;
    WNDCLASS wc{}; // lpszClassName/lpszMenuName point into the strings below
    std::string menuName;
    CWnd* (*pfnWrapper)() = nullptr; // temporary wrapper object of the class's MFC type
};

struct ScrollState {
    int nMin = 0;
    int nMax = 100;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
    bool shown = false;
};

struct DialogData;

struct WndRec {
    HWND hwnd = nullptr;
    ClassRec* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children; // z-order, topmost first
    RECT rc{};                  // window rectangle in the parent's client coordinates
    std::string text;
    UINT_PTR id = 0; // control id, or the menu handle of a top-level window
    HINSTANCE hInstance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::map<std::string, HANDLE> props;
    bool hasUpdate = false;
    bool erase = false;
    RECT update{}; // bounding rectangle of the update region, client coordinates
    ScrollState sb[2];
    bool destroying = false;
    bool iconic = false;
    bool zoomed = false;
    RECT rcNormal{};
    CWnd* pWnd = nullptr;  // permanent object
    CWnd* pTemp = nullptr; // temporary wrapper made by CWnd::FromHandle
    std::unique_ptr<ControlData> control;
    std::unique_ptr<DialogData> dlg;
    HFONT font = nullptr;
    HICON iconSmall = nullptr; // WM_SETICON
    HICON iconBig = nullptr;
    int clientInsetTop = 0; // extra non-client height reserved by frames (menu bar)
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    ULONGLONG due;
    TIMERPROC proc;
};

struct InputEvent {
    UINT kind; // WM_MOUSEMOVE, WM_LBUTTONDOWN..., WM_MOUSEWHEEL, WM_KEYDOWN, WM_KEYUP, WM_CHAR
    POINT pt;  // screen
    UINT vk;
    int wheel;
    DWORD time;
};

struct State {
    std::unordered_map<HWND, std::unique_ptr<WndRec>> windows;
    std::vector<std::unique_ptr<ClassRec>> classes;
    uintptr_t nextHandle = 0x10010;
    HWND desktop = nullptr;
    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimer = 0x7F00;
    ULONGLONG clock = 0;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    POINT cursor{0, 0};
    HCURSOR cursorShape = nullptr;
    BYTE keys[256] = {};      // state as of the last retrieved input message
    BYTE asyncKeys[256] = {}; // state as of the last injected input
    MSG current{};            // message last retrieved (GetMessagePos/Time)
    // double click detection
    HWND lastClickWnd = nullptr;
    UINT lastClickButton = 0;
    DWORD lastClickTime = 0;
    POINT lastClickPt{0, 0};
    bool lastClickWasDouble = false;
    int sendDepth = 0;
};

State& S();
WndRec* Rec(HWND h); // null for a handle that names no live window
WndRec* Desktop();
ClassRec* FindClass(LPCTSTR name);
bool IsTopLevel(const WndRec* r);
// Insets of the client area inside the window rectangle.
RECT ClientInsets(const WndRec* r);
// Client area in client coordinates.
RECT ClientRect(const WndRec* r);
// Screen position of the window's top-left corner and of its client origin.
POINT WindowOrigin(const WndRec* r);
POINT ClientOrigin(const WndRec* r);
bool VisibleChain(const WndRec* r);
void Invalidate(WndRec* r, const RECT* rc, bool erase);
void SendSizeMove(HWND h, bool sizeChanged, bool moved);
void RemoveTimersOf(HWND h);
void FocusLeaving(HWND h); // h (or an ancestor) is hidden or destroyed
bool ProcessOneMessage(bool allowIdle = false);
void SetStrFromCreate(WndRec* r, LPCTSTR name);
void RegisterSystemClasses();
void RegisterControlClasses();
ClassRec* RegisterClassRec(const WNDCLASS& wc, CWnd* (*wrapper)());
bool EqualNoCase(const std::string& a, const char* b);
std::string UpperName(LPCTSTR name);

// The window-creation hook of the class library (attaches the object being created).
extern void (*g_pfnCreateHook)(HWND);
// Called when a record is about to be freed (the class library drops temporary wrappers).
extern void (*g_pfnRecordFreed)(WndRec*);

// Run at the end of PlatformResetWindows (modules with state of their own register here from
// a static initialiser).
void AddResetAction(void (*pfn)());

IDcProvider* Provider();
bool HasHooks(int id);
LRESULT CallHooks(int id, int code, WPARAM w, LPARAM l);

// Dialogs
struct DialogData {
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    WORD defId = IDOK;
    HWND focusSaved = nullptr;
    DLGPROC dlgProc = nullptr;
    LRESULT msgResult = 0;
    LONG_PTR user = 0;
    int baseX = 8;
    int baseY = 16;
    std::string fontFace;
    int fontPoint = 0;
};

// The bytes of a registered resource from p to the resource's end; false when p lies in no
// resource's data.
bool ResourceExtent(const void* p, size_t* pRemaining);

// Text conversion used by templates and string tables.
std::string WideToGbk(const WCHAR* p, size_t n);
std::u16string GbkToWide(const char* p, size_t n);

// The framework's own resource module (strings of the document/view framework, Chinese),
// linked at the end of the module chain as a system library so that a host's or a library's
// resource of the same id is found first. Further framework resources are registered under it.
HMODULE FrameworkResourceModule();

// A document path made absolute against the current folder (as documents keep it).
CString DocumentFullPath(LPCTSTR lpszPath);

} // namespace v3d_internal
