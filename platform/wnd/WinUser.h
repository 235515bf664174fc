// The Win32 user-interface API of the headless window system: constants, message structures and
// the free functions (windows, messages, timers, painting, input state, scroll bars, system
// values, message boxes, dialogs, resources, module loading).
//
// Windows live only in memory: there is no screen, no real time and no user. Tests drive the
// system through the helpers of platform/wnd/PlatformTest.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/WinTypes.h"

// Declares the names shared by the window system and the code built on it: values, layouts and
// prototypes, but no bodies. A class is registered with its WNDPROC, CreateWindowEx makes windows
// of it, and messages reach that procedure either at once through SendMessage or by way of the
// queue, where a loop of GetMessage, TranslateMessage and DispatchMessage takes them out; what the
// procedure does not handle goes to DefWindowProc. Text is made of bytes, and the functions are
// real functions under their plain names rather than macros, so a class may have a method of the
// same name without it being rewritten.
typedef WORD ATOM;
typedef WORD LANGID;
typedef DWORD LCID;
// A type distinct from wchar_t on each platform, so wide literals need the u prefix: an L literal
// is made of wchar_t and does not convert.
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
// Takes no arguments as declared, so the result of GetProcAddress must be cast to the function's
// real type before the call.
typedef intptr_t (*FARPROC)();
// A plain pointer, so a free function, a static member or a lambda without captures fits, but not
// an ordinary method; the object has to be found from the HWND.
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// ---- Resource names ------------------------------------------------------------------------
// A resource name or type is an integer (at most 0xFFFF) or a string.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
// The cast to WORD cuts the number to 16 bits, so 65537 would become 1. The result is a number in
// pointer form and must not be read as text; IS_INTRESOURCE tells the two apart.
#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA(i) MAKEINTRESOURCE(i)
#define MAKEINTATOM(i) ((LPCTSTR)((ULONG_PTR)((WORD)(i))))
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_DLGINIT MAKEINTRESOURCE(240)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

// The primary language fills the low 10 bits and the sublanguage the rest: LANG_CHINESE with
// SUBLANG_CHINESE_SIMPLIFIED is 2 << 10 | 4 = 0x0804, and the two macros below take 4 and 2 back
// out.
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid)&0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#define LANG_NEUTRAL 0x00
#define LANG_CHINESE 0x04
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_CHINESE_SIMPLIFIED 0x02
#define SUBLANG_ENGLISH_US 0x01

// ---- Window messages -----------------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_SETTINGCHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_COMPAREITEM 0x0039
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
// WM_GETICON / WM_SETICON kinds
#define ICON_SMALL 0
#define ICON_BIG 1
#define ICON_SMALL2 2
#define WM_NCCREATE 0x0081
// The last message of a window. An object tied to the window can delete itself after it, as CView
// does in PostNcDestroy.
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// The mouse messages of the non-client area lie 0x160 below their client twins: 0x00A1 + 0x160 is
// WM_LBUTTONDOWN. Their lParam holds screen coordinates and their wParam a hit-test code.
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_KEYFIRST 0x0100
// Same value as WM_KEYFIRST, which is not a message of its own but the lower end of a filter
// range; WM_KEYLAST closes it at 0x0109.
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
// These seven run without a gap, so subtracting this one gives an index by kind of control:
// WM_CTLCOLORSTATIC - WM_CTLCOLORMSGBOX is 6.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
// Each button has three values in the order down, up, double click, so the same event of the next
// button is 3 further: 0x0201, 0x0204, 0x0207.
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELAST 0x020A
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_CAPTURECHANGED 0x0215
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
// From here on a number has meaning only together with the window's class: WM_USER + 1 is
// DM_SETDEFID to a dialog and PBM_SETRANGE to a progress bar, so such a message must not be
// broadcast.
#define WM_USER 0x0400
#define WM_APP 0x8000

// MFC's private messages.
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_KICKIDLE 0x036A
// Notifications reflected back to the control that sent them (WM_REFLECT_BASE + message).
#define WM_REFLECT_BASE 0xBC00

// WM_ACTIVATE
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
// WM_MOUSEACTIVATE results
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
// CView::OnMouseActivate leaves the frame's active view unchanged on this answer and the next.
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4
// WM_SIZE types
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
// WM_SHOWWINDOW status
#define SW_PARENTCLOSING 1
// These are states of WM_SHOWWINDOW, not commands for ShowWindow, although the prefix is the same:
// 3 there is SW_SHOWMAXIMIZED.
#define SW_PARENTOPENING 3

// Hit-test codes
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20

// Key state flags of mouse messages
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define WHEEL_DELTA 120
// The cast to short keeps the sign: a high word of 0xFF88 gives -120, one WHEEL_DELTA backwards.
// Finer wheels send parts of 120, so a handler adds up the values until a whole step is reached.
#define GET_WHEEL_DELTA_WPARAM(w) ((short)HIWORD(w))
#define GET_KEYSTATE_WPARAM(w) (LOWORD(w))
// Coordinates may be negative, left of or above the window, so the word goes through short: 0xFFFF
// becomes -1, where LOWORD alone would give 65535.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// System commands
#define SC_SIZE 0xF000
// The low four bits of WM_SYSCOMMAND's wParam are used by the system, so mask before comparing:
// 0xF012 & 0xFFF0 is SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

// Virtual keys
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
// The keypad digits are contiguous: digit n is 0x60 + n, so 7 is 0x67. The digits and letters of
// the main keyboard have no names here because their codes are the characters '0' to '9' and 'A'
// to 'Z'.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE

// ---- Window styles -------------------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
// WS_OVERLAPPED is 0, so no bit test can find it; an overlapped window is one with neither this
// bit nor WS_CHILD.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Both WS_BORDER and WS_DLGFRAME (0x00800000 + 0x00400000). A test for a caption must compare the
// whole value, because style & WS_CAPTION is also non-zero for a plain border.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP: on a child control the
// bits steer keyboard movement, on a framed top-level window they give the buttons.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
#define WS_EX_LEFT 0x00000000L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000
#define WS_EX_NOACTIVATE 0x08000000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
// Shows without activating; OnSetPreviewMode uses it so that bars can come back without disturbing
// the active window.
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

// SetWindowPos
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// Needed after a change of frame styles, which otherwise keep their old border sizes. With
// SWP_NOSIZE, SWP_NOMOVE and SWP_NOZORDER it makes 0x0027, a call that changes nothing but the
// frame.
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000
#define HWND_TOP ((HWND)0)
// These values stand in hWndInsertAfter for a place in the order and are not windows. HWND_TOP is
// 0, so a null argument means the top unless SWP_NOZORDER is given.
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_DESKTOP ((HWND)0)
#define HWND_MESSAGE ((HWND)-3)
#define HWND_BROADCAST ((HWND)0xffff)

// GetWindow
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
// The first child; OnSetPreviewMode walks on from it with GW_HWNDNEXT. A loop that destroys
// windows must take the next handle first.
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// GetWindowLong indices
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWL_ID (-12)
// Same numbers as the GWL_ names above, for GetWindowLongPtr and SetWindowLongPtr. Procedures and
// user pointers must go through those, because a LONG may be too narrow for a pointer.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
#define DWLP_MSGRESULT 0
// The three DWLP_ offsets are 8 apart, the size of a result or a pointer in a 64-bit build; they
// are not negative because they lie in the dialog's extra bytes rather than among the system
// fields.
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define GCL_STYLE (-26)
// -12 is also GWLP_ID; the function called, for class or window, decides which is meant.
#define GCLP_HCURSOR (-12)
#define GCLP_HBRBACKGROUND (-10)

// RedrawWindow
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800
#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004

// PeekMessage
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
#define QS_ALLINPUT 0x04FF

// ---- Scroll bars ---------------------------------------------------------------------------
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
// Makes 0x17: SIF_DISABLENOSCROLL is a wish about appearance, not a field, so it is left out and
// must be added by hand.
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
#define SBS_HORZ 0x0000
#define SBS_VERT 0x0001
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

struct SCROLLINFO {
    // The caller sets this to the structure's size and fMask to the fields it fills or wants; the
    // others do not count.
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    // The range includes nMax, and the page takes part of it: with nMin 0, nMax 99 and nPage 10
    // the furthest position is 99 - 10 + 1 = 90. A page that covers the range leaves nothing to
    // scroll.
    UINT nPage;
    int nPos;
    int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

// ---- System metrics and colours ------------------------------------------------------------
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CMOUSEBUTTONS 43
#define SM_MOUSEWHEELPRESENT 75
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80
#define SM_CMETRICS 100

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHIGHLIGHT 20
#define COLOR_3DHILIGHT 20
#define COLOR_BTNHILIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
// One more than the last index, COLOR_MENUBAR, so it can size a table indexed by colour. Index 25
// has no name here.
#define V3D_COLOR_COUNT 31

// ---- Message boxes -------------------------------------------------------------------------
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
// The type, icon and default button are small numbers packed in four bits each, not flags:
// MB_ICONEXCLAMATION, 0x30, contains the bits of both MB_ICONHAND and MB_ICONQUESTION. Mask first,
// then compare: 0x0124 splits into MB_YESNO, MB_ICONQUESTION and MB_DEFBUTTON2.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// ---- Dialogs -------------------------------------------------------------------------------
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
// Two bits, 0x48; compare the whole value, as DS_SETFONT alone also gives a non-zero result with
// &.
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// DM_GETDEFID answers with this in the high word and the id in the low one: IDOK gives 0x534B0001.
// Without the mark there is no default button and the low word means nothing.
#define DC_HASDEFID 0x534B
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000
#define WC_DIALOG MAKEINTATOM(0x8002)

// The standard in-memory dialog template: a DLGTEMPLATE header followed by the menu, class and
// title (each a 0x0000 word, a 0xFFFF word and an ordinal, or a zero-ended UTF-16 string), with
// DS_SETFONT a point size and a face name; then each item on a 4-byte boundary: a
// DLGITEMTEMPLATE, its class and title (same forms; classes 0x0080 button, 0x0081 edit, 0x0082
// static, 0x0083 list box, 0x0084 scroll bar, 0x0085 combo box) and a word giving the bytes of
// creation data that follow it. The extended form (DLGTEMPLATEEX, first words 1 and 0xFFFF) is
// also read.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    // The number of item records that follow; the template has no other end mark.
    WORD cdit;
    // Positions and sizes are in dialog units, a quarter of the font's average width across and an
    // eighth of its height down: with an 8 by 16 font, 50 by 14 becomes 100 by 28. MapDialogRect
    // does this.
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
// With default alignment the two DWORDs would round both sizes up to 20, and what follows a header
// in the template would be read 2 bytes off.
static_assert(sizeof(DLGTEMPLATE) == 18, "DLGTEMPLATE is 18 bytes");
static_assert(sizeof(DLGITEMTEMPLATE) == 18, "DLGITEMTEMPLATE is 18 bytes");
typedef DLGTEMPLATE* LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;
typedef DLGITEMTEMPLATE* LPDLGITEMTEMPLATE;

// ---- Controls ------------------------------------------------------------------------------
#define WC_BUTTON "Button"
#define WC_EDIT "Edit"
#define WC_STATIC "Static"
#define WC_LISTBOX "ListBox"
#define WC_SCROLLBAR "ScrollBar"
#define WC_COMBOBOX "ComboBox"
#define PROGRESS_CLASS "msctls_progress32"
#define RICHEDIT_CLASS10A "RICHEDIT"
#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASS RICHEDIT_CLASSA
#define MSFTEDIT_CLASS "RICHEDIT50W"

// Buttons
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_PUSHBOX 0x0000000AL
#define BS_OWNERDRAW 0x0000000BL
// The kind of button is a number in the low four bits: BS_AUTOCHECKBOX, 3, has the bits of both
// BS_DEFPUSHBUTTON and BS_CHECKBOX, so mask before comparing.
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_ICON 0x00000040L
#define BS_BITMAP 0x00000080L
#define BS_LEFT 0x00000100L
#define BS_RIGHT 0x00000200L
// Left and right together mean centred, and the top and bottom bits work the same way. Test
// BS_CENTER as a two-bit value before looking at either bit.
#define BS_CENTER 0x00000300L
#define BS_TOP 0x00000400L
#define BS_BOTTOM 0x00000800L
#define BS_VCENTER 0x00000C00L
#define BS_PUSHLIKE 0x00001000L
#define BS_MULTILINE 0x00002000L
#define BS_NOTIFY 0x00004000L
#define BS_FLAT 0x00008000L
// Zero, which is also the code of a menu choice in WM_COMMAND; a non-null control handle in lParam
// shows that a button sent it.
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
// BM_GETSTATE returns these bits along with the check value: 0x0009 is checked with focus, and &
// 0x0003 leaves BST_CHECKED.
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

// Statics
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_ETCHEDFRAME 0x00000012L
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_SUNKEN 0x00001000L
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0
#define STN_DBLCLK 1

// Edits
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L
#define ES_SAVESEL 0x00008000
#define ES_SUNKEN 0x00004000
// The rich edit reuses bits of the plain edit: this one is ES_NUMBER there, so the style word can
// be read only with the class known.
#define ES_DISABLENOSCROLL 0x00002000
#define ES_SELECTIONBAR 0x01000000
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
// The first word of the buffer gives its size on entry, and the copied line gets no terminator;
// the returned count marks its end.
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7

// Rich edits
#define EM_CANPASTE (WM_USER + 50)
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_FINDTEXT (WM_USER + 56)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_FINDTEXTEX (WM_USER + 79)
#define EM_SETOPTIONS (WM_USER + 77)
#define EM_GETOPTIONS (WM_USER + 78)
#define EM_GETTEXTLENGTHEX (WM_USER + 95)

#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004
// The mask says which effects a call concerns and dwEffects what they become: dwMask CFM_BOLD with
// dwEffects 0 turns bold off, while a bit missing from the mask leaves that effect as it is.
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_SIZE 0x80000000
#define CFM_COLOR 0x40000000
#define CFM_FACE 0x20000000
#define CFM_OFFSET 0x10000000
#define CFM_CHARSET 0x08000000
#define CFM_EFFECTS                                                                                \
    (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFE_PROTECTED | CFM_LINK)
#define CFM_ALL (CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET)
#define CFE_BOLD 0x0001
#define CFE_ITALIC 0x0002
#define CFE_UNDERLINE 0x0004
#define CFE_STRIKEOUT 0x0008
#define CFE_PROTECTED 0x0010
#define CFE_LINK 0x0020
// Same bit as CFM_COLOR, but in dwEffects: when set, the system text colour is used and
// crTextColor is ignored. To apply a colour, set CFM_COLOR in the mask and leave this clear.
#define CFE_AUTOCOLOR 0x40000000
#define CFE_SUBSCRIPT 0x00010000
#define CFE_SUPERSCRIPT 0x00020000
// Both bits, 0x00030000, because the two exclude each other: naming the pair in the mask means
// that setting one also clears the other.
#define CFM_SUBSCRIPT (CFE_SUBSCRIPT | CFE_SUPERSCRIPT)
#define CFM_SUPERSCRIPT CFM_SUBSCRIPT
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SELCHANGE 0x00080000
#define EN_SELCHANGE 0x0702
#define LF_FACESIZE 32
#define SF_TEXT 0x0001
#define SF_RTF 0x0002
// Combined with a format: SFF_SELECTION | SF_RTF is 0x8002, the selection alone instead of the
// whole text.
#define SFF_SELECTION 0x8000
#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004
#define EM_DISPLAYBAND (WM_USER + 51)
#define EM_FORMATRANGE (WM_USER + 57)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_PASTESPECIAL (WM_USER + 64)
#define EM_SETPARAFORMAT (WM_USER + 71)
// The registered clipboard format of RTF.
#define CF_RTF "Rich Text Format"
// The length of rgxTabs, so cTabCount must stay within 0 to 32.
#define MAX_TAB_STOPS 32
#define PFM_STARTINDENT 0x00000001
#define PFM_RIGHTINDENT 0x00000002
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_TABSTOPS 0x00000010
#define PFM_NUMBERING 0x00000020
#define PFM_SPACEBEFORE 0x00000040
#define PFM_SPACEAFTER 0x00000080
#define PFM_LINESPACING 0x00000100
#define PFM_TABLE 0x40000000
#define PFM_OFFSETINDENT 0x80000000
#define PFM_ALL                                                                                    \
    (PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS |               \
     PFM_NUMBERING | PFM_OFFSETINDENT)
// PFM_ALL stops at the fields of PARAFORMAT; the spacing bits name fields that only PARAFORMAT2
// has, so use this mask with the larger structure.
#define PFM_ALL2 (PFM_ALL | PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING | PFM_TABLE)
// The high word of PFM_TABLE: the mask is a DWORD but wEffects a WORD, and 0x40000000 >> 16 is
// 0x4000.
#define PFE_TABLE 0x4000
// Starts at 1, so a zeroed structure holds no valid alignment.
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define PFA_JUSTIFY 4

// The caller sets cbSize, which tells this form from CHARFORMAT2, and dwMask, which says which
// fields count.
struct CHARFORMATA {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight; // twips
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    // Holds 31 bytes and a terminator. In GBK a Chinese character takes two, so at most 15 fit.
    char szFaceName[LF_FACESIZE];
};
typedef CHARFORMATA CHARFORMAT;
// The larger form; its added fields are kept by the rich edit but do not change the text.
struct CHARFORMAT2A : CHARFORMATA {
    // From here on the fields exist only if cbSize is that of the larger form; check it before
    // casting a CHARFORMAT pointer down to this type.
    WORD wWeight;
    SHORT sSpacing;
    COLORREF crBackColor;
    LCID lcid;
    DWORD dwReserved;
    SHORT sStyle;
    WORD wKerning;
    BYTE bUnderlineType;
    BYTE bAnimation;
    BYTE bRevAuthor;
    BYTE bReserved1;
};
typedef CHARFORMAT2A CHARFORMAT2;
// cpMax is not included: 5 to 8 is three positions, and equal ends are a bare caret. 0 to -1
// stands for the whole text.
struct CHARRANGE {
    LONG cpMin;
    LONG cpMax;
};
struct TEXTRANGEA {
    CHARRANGE chrg;
    // Memory of the caller, with room for cpMax - cpMin bytes and a terminator; the structure
    // carries no size to check it against.
    LPSTR lpstrText;
};
typedef TEXTRANGEA TEXTRANGE;
struct FINDTEXTEXA {
    CHARRANGE chrg;
    LPCSTR lpstrText;
    // Filled in with the match, while chrg stays the range searched. FINDTEXT lacks this field, so
    // its caller learns only where the match starts.
    CHARRANGE chrgText;
};
typedef FINDTEXTEXA FINDTEXTEX;
struct FINDTEXTA {
    CHARRANGE chrg;
    LPCSTR lpstrText;
};
typedef FINDTEXTA FINDTEXT;
// Paragraph formats (twips). dxStartIndent is the first line's indent, dxOffset that of the
// following lines relative to it; a table row (PFE_TABLE) has its cells' right boundaries in
// rgxTabs.
struct PARAFORMAT {
    UINT cbSize;
    DWORD dwMask;
    WORD wNumbering;
    WORD wEffects;
    LONG dxStartIndent;
    LONG dxRightIndent;
    // With dxStartIndent 720 and dxOffset -360 the first line begins at 720 and the others at 360;
    // a positive offset gives a hanging indent.
    LONG dxOffset;
    WORD wAlignment;
    SHORT cTabCount;
    LONG rgxTabs[MAX_TAB_STOPS];
};
struct PARAFORMAT2 : PARAFORMAT {
    LONG dySpaceBefore;
    LONG dySpaceAfter;
    LONG dyLineSpacing;
    SHORT sStyle;
    BYTE bLineSpacingRule;
    BYTE bOutlineLevel;
    WORD wShadingWeight;
    WORD wShadingStyle;
    WORD wNumberingStart;
    WORD wNumberingStyle;
    WORD wNumberingTab;
    WORD wBorderSpace;
    WORD wBorderWidth;
    WORD wBorders;
};
// EM_FORMATRANGE: the text of chrg laid out in rc (twips of hdc, the output context; hdcTarget
// measures) from rc's top; rcPage is the whole page.
struct FORMATRANGE {
    HDC hdc;
    HDC hdcTarget;
    RECT rc;
    RECT rcPage;
    // EM_FORMATRANGE returns the position after the last one that fitted, which becomes cpMin for
    // the next page.
    CHARRANGE chrg;
};
// The callback moves up to cb bytes, writes the count to pcb and returns 0 to go on; another
// result ends the transfer and lands in dwError. Reading in, a count of 0 marks the end.
typedef DWORD (*EDITSTREAMCALLBACK)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
    DWORD_PTR dwCookie;
    DWORD dwError;
    EDITSTREAMCALLBACK pfnCallback;
};

// Progress bars
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
// Takes the limits as two full values; PBM_SETRANGE packs both into lParam as 16-bit halves and so
// ends at 65535.
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR 0x2001
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04
struct PBRANGE {
    int iLow;
    int iHigh;
};
typedef PBRANGE* PPBRANGE;

// ---- Structures ----------------------------------------------------------------------------
struct MSG {
    // Null for a message posted to the thread; DispatchMessage then has no window to call, so the
    // loop must handle it itself.
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;
typedef MSG* PMSG;

// The members run in the reverse order of CreateWindowEx's parameters, so cy comes before cx and y
// before x; fill it by name rather than with a plain list of values.
struct CREATESTRUCTA {
    // Carries CreateWindowEx's lpParam; for views it points to the CCreateContext that
    // CView::OnCreate reads.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTA CREATESTRUCT;
typedef CREATESTRUCT* LPCREATESTRUCT;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
typedef WINDOWPOS* LPWINDOWPOS;

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
typedef MINMAXINFO* LPMINMAXINFO;

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // Either a brush handle or a COLOR_ index plus 1 cast to one; null leaves erasing to the
    // window.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef WNDCLASSA WNDCLASS;
typedef WNDCLASS* LPWNDCLASS;
struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
typedef WNDCLASSEXA WNDCLASSEX;

// Control-specific structures start with this one, so WM_NOTIFY's lParam can be read as NMHDR
// first and cast to the larger type once the code is known.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    // Width and height are the owner's answer, written here during WM_MEASUREITEM.
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;
struct COMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    ULONG_PTR itemData1;
    UINT itemID2;
    ULONG_PTR itemData2;
    DWORD dwLocaleId;
};
typedef COMPAREITEMSTRUCT* LPCOMPAREITEMSTRUCT;
struct DELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    ULONG_PTR itemData;
};
typedef DELETEITEMSTRUCT* LPDELETEITEMSTRUCT;
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
// Not the menu flags: 0x0002 here is grey, while in a menu item's flags it is MF_DISABLED and
// MF_GRAYED is 0x0001.
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020

// Standard cursors and icons (resource ordinals with no module)
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)
// Same ordinal as IDC_ARROW; the two are told apart by being asked for through LoadIcon or
// LoadCursor.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

// Module loading errors
#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13
#endif
#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126
#endif
#ifndef ERROR_PROC_NOT_FOUND
#define ERROR_PROC_NOT_FOUND 127
#endif
#ifndef ERROR_INVALID_WINDOW_HANDLE
#define ERROR_INVALID_WINDOW_HANDLE 1400
#endif
#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407
#endif
#ifndef ERROR_CLASS_ALREADY_EXISTS
#define ERROR_CLASS_ALREADY_EXISTS 1410
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814
#endif
#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813
#endif
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#define CP_ACP 0
#define CP_UTF8 65001

// ---- Windows -------------------------------------------------------------------------------
V3D_API ATOM RegisterClass(const WNDCLASS* lpWndClass);
V3D_API ATOM RegisterClassEx(const WNDCLASSEX* lpWndClass);
V3D_API BOOL UnregisterClass(LPCTSTR lpClassName, HINSTANCE hInstance);
V3D_API BOOL GetClassInfo(HINSTANCE hInstance, LPCTSTR lpClassName, WNDCLASS* lpWndClass);
V3D_API int GetClassName(HWND hWnd, LPTSTR lpClassName, int nMaxCount);
V3D_API ULONG_PTR GetClassLongPtr(HWND hWnd, int nIndex);
V3D_API ULONG_PTR SetClassLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// For a child window hMenu is its control id cast to a handle, not a menu. lpParam arrives in
// CREATESTRUCT as lpCreateParams. If WM_CREATE is answered with -1, as CView::OnCreate does on
// failure, the window is destroyed and null is returned.
V3D_API HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName,
                            DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                            HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
V3D_API HWND CreateWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                          HINSTANCE hInstance, LPVOID lpParam);
V3D_API BOOL DestroyWindow(HWND hWnd);
V3D_API BOOL IsWindow(HWND hWnd);
V3D_API BOOL IsWindowVisible(HWND hWnd);
V3D_API BOOL IsWindowEnabled(HWND hWnd);
// Returns whether the window was disabled before, not whether the call worked. OnFilePrint asks
// IsWindowEnabled beforehand, so that it enables again only what it disabled itself.
V3D_API BOOL EnableWindow(HWND hWnd, BOOL bEnable);
V3D_API BOOL ShowWindow(HWND hWnd, int nCmdShow);
V3D_API BOOL IsIconic(HWND hWnd);
V3D_API BOOL IsZoomed(HWND hWnd);
V3D_API BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
V3D_API BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                          UINT uFlags);
V3D_API BOOL BringWindowToTop(HWND hWnd);
V3D_API BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
V3D_API BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
V3D_API BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
V3D_API BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// Null for either window means the screen. A RECT goes through as two points: cast its address and
// pass 2.
V3D_API int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
V3D_API BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
V3D_API BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
V3D_API BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
V3D_API BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);

// For an owned pop-up this is the owner, not a parent; GetAncestor with GA_PARENT gives the true
// parent.
V3D_API HWND GetParent(HWND hWnd);
V3D_API HWND SetParent(HWND hWndChild, HWND hWndNewParent);
V3D_API HWND GetAncestor(HWND hWnd, UINT gaFlags);
V3D_API HWND GetWindow(HWND hWnd, UINT uCmd);
V3D_API HWND GetTopWindow(HWND hWnd);
V3D_API HWND GetNextWindow(HWND hWnd, UINT wCmd);
V3D_API HWND GetDesktopWindow();
V3D_API BOOL IsChild(HWND hWndParent, HWND hWnd);
// Works for any parent and looks at direct children only; of two with the same id the first is
// returned, which is why OnSetPreviewMode renames panes before looking them up.
V3D_API HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
V3D_API int GetDlgCtrlID(HWND hWnd);
V3D_API HWND WindowFromPoint(POINT Point);
V3D_API HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
V3D_API HWND FindWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName);
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
V3D_API BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
V3D_API BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);

V3D_API LONG GetWindowLong(HWND hWnd, int nIndex);
V3D_API LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);
V3D_API LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
// Returns the old value. When GWLP_WNDPROC is replaced, keep it and pass unhandled messages to it
// with CallWindowProc. An old value of 0 looks the same as a failure.
V3D_API LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
V3D_API BOOL SetProp(HWND hWnd, LPCTSTR lpString, HANDLE hData);
V3D_API HANDLE GetProp(HWND hWnd, LPCTSTR lpString);
V3D_API HANDLE RemoveProp(HWND hWnd, LPCTSTR lpString);

V3D_API BOOL SetWindowText(HWND hWnd, LPCTSTR lpString);
V3D_API int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount);
V3D_API int GetWindowTextLength(HWND hWnd);
V3D_API BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCTSTR lpString);
V3D_API UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPTSTR lpString, int nMaxCount);
V3D_API BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// 0 is both a value and the answer to text that is no number; pass lpTranslated to tell them
// apart.
V3D_API UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
V3D_API BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
V3D_API UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
// Clears the ids from first to last except the chosen one, so the group's ids must be consecutive,
// with no unrelated button between them.
V3D_API BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
V3D_API LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                   LPARAM lParam);

// ---- Messages ------------------------------------------------------------------------------
V3D_API LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled, so a pointer to a local variable must not travel in it;
// the result of the handler is lost as well.
V3D_API BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
V3D_API BOOL PostThreadMessage(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
V3D_API void PostQuitMessage(int nExitCode);
V3D_API BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg);
// Takes the next message. With nothing pending (no posted message, input, paint or due timer)
// nothing can arrive any more, since no time passes by itself: it then returns 0 with a
// WM_QUIT message whose wParam is 0, as if the thread had been told to quit.
V3D_API BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// Belongs before DispatchMessage: it turns a key-down into a queued WM_CHAR, and without it edits
// receive no typed characters.
V3D_API BOOL TranslateMessage(const MSG* lpMsg);
V3D_API LRESULT DispatchMessage(const MSG* lpMsg);
// When it returns TRUE the message has been handled and must not be translated or dispatched
// again.
V3D_API BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
V3D_API DWORD GetMessagePos();
V3D_API LONG GetMessageTime();
V3D_API DWORD GetQueueStatus(UINT flags);
V3D_API BOOL InSendMessage();
V3D_API BOOL WaitMessage();
V3D_API LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                               LPARAM lParam);
V3D_API LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
V3D_API LRESULT DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
V3D_API UINT RegisterWindowMessage(LPCTSTR lpString);

// ---- Hooks (of the one user-interface thread) ----------------------------------------------
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
#define WH_MSGFILTER (-1)
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_CBT 5
#define WH_CALLWNDPROCRET 12
#define HC_ACTION 0
#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4
#define HCBT_ACTIVATE 5
#define HCBT_SETFOCUS 9
// lParam comes first here and hwnd last, the opposite of MSG, so copy between them by name.
struct CWPSTRUCT {
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
};
struct CWPRETSTRUCT {
    LRESULT lResult;
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
};
struct CBT_CREATEWND {
    CREATESTRUCT* lpcs;
    HWND hwndInsertAfter;
};
// WH_CALLWNDPROC and WH_CALLWNDPROCRET see every sent message (not dispatched ones); WH_CBT
// gets HCBT_CREATEWND (before WM_NCCREATE; a non-zero answer fails the creation),
// HCBT_DESTROYWND, HCBT_ACTIVATE (non-zero refuses) and HCBT_SETFOCUS (non-zero refuses).
// WH_GETMESSAGE sees every message taken from the queue with PM_REMOVE.
V3D_API HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
V3D_API BOOL UnhookWindowsHookEx(HHOOK hhk);
V3D_API LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
V3D_API DWORD GetCurrentThreadId();

// ---- Time and timers -----------------------------------------------------------------------
// The platform's clock in milliseconds; it moves only when a test advances it.
V3D_API DWORD GetTickCount();
// The DWORD clocks wrap after 2^32 ms, about 49.7 days, but an unsigned difference survives it:
// 0x10 - 0xFFFFFFF0 is 0x20. Compare differences, not the times themselves.
V3D_API ULONGLONG GetTickCount64();
V3D_API DWORD timeGetTime();
V3D_API void Sleep(DWORD dwMilliseconds); // advances the platform clock
V3D_API UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
V3D_API BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
V3D_API UINT GetDoubleClickTime();

// ---- Painting ------------------------------------------------------------------------------
V3D_API BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
V3D_API BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
V3D_API BOOL UpdateWindow(HWND hWnd);
V3D_API BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
V3D_API BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Marks the area as painted, so WM_PAINT stops coming; a handler that skips it gets the message
// again and again. Pair it with EndPaint and keep it inside WM_PAINT; elsewhere use GetDC.
V3D_API HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
V3D_API BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
V3D_API HDC GetDC(HWND hWnd);
V3D_API HDC GetWindowDC(HWND hWnd);
V3D_API HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags);
V3D_API int ReleaseDC(HWND hWnd, HDC hDC);
V3D_API HWND WindowFromDC(HDC hDC);
V3D_API BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect,
                          const RECT* lpClipRect);
V3D_API int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                           HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags);
V3D_API BOOL LockWindowUpdate(HWND hWndLock);

// ---- Focus, activation, capture, input state -----------------------------------------------
V3D_API HWND SetFocus(HWND hWnd);
V3D_API HWND GetFocus();
V3D_API HWND SetActiveWindow(HWND hWnd);
V3D_API HWND GetActiveWindow();
V3D_API BOOL SetForegroundWindow(HWND hWnd);
V3D_API HWND GetForegroundWindow();
V3D_API HWND SetCapture(HWND hWnd);
V3D_API BOOL ReleaseCapture();
V3D_API HWND GetCapture();
V3D_API BOOL GetCursorPos(LPPOINT lpPoint);
// Moves the virtual cursor and queues a mouse move to the window under it.
V3D_API BOOL SetCursorPos(int X, int Y);
V3D_API HCURSOR SetCursor(HCURSOR hCursor);
V3D_API HCURSOR GetCursor();
V3D_API int ShowCursor(BOOL bShow);
V3D_API BOOL ClipCursor(const RECT* lpRect);
// Test the sign: the top bit means down, so the SHORT is negative, while the lowest bit is the
// toggle of keys such as Caps Lock. The state is that of the message being handled;
// GetAsyncKeyState gives the present one.
V3D_API SHORT GetKeyState(int nVirtKey);
V3D_API SHORT GetAsyncKeyState(int vKey);
V3D_API BOOL GetKeyboardState(PBYTE lpKeyState);
V3D_API BOOL MessageBeep(UINT uType);
V3D_API BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
V3D_API BOOL DestroyCaret();
V3D_API BOOL ShowCaret(HWND hWnd);
V3D_API BOOL HideCaret(HWND hWnd);
V3D_API BOOL SetCaretPos(int X, int Y);
V3D_API BOOL GetCaretPos(LPPOINT lpPoint);

// ---- Scroll bars ---------------------------------------------------------------------------
V3D_API int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
V3D_API int GetScrollPos(HWND hWnd, int nBar);
V3D_API BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
V3D_API BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
V3D_API int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw);
V3D_API BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi);
V3D_API BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
V3D_API BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);

// ---- System values -------------------------------------------------------------------------
V3D_API int GetSystemMetrics(int nIndex);
V3D_API DWORD GetSysColor(int nIndex);
// A brush handle of the system colour; the device-context provider resolves it
// (PlatformSysColorOfBrush).
V3D_API HBRUSH GetSysColorBrush(int nIndex);
V3D_API BOOL SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues);
V3D_API LONG GetDialogBaseUnits();
V3D_API BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
#define SPI_GETWORKAREA 0x0030

// ---- Message boxes -------------------------------------------------------------------------
V3D_API int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);
V3D_API int MessageBoxEx(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType,
                         WORD wLanguageId);

// ---- Dialogs -------------------------------------------------------------------------------
V3D_API HWND CreateDialogIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
V3D_API HWND CreateDialogParam(HINSTANCE hInstance, LPCTSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
V3D_API INT_PTR DialogBoxIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE hDialogTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
V3D_API INT_PTR DialogBoxParam(HINSTANCE hInstance, LPCTSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Only marks the modal loop as finished; the dialog goes away after the current handler returns,
// so code after this call still runs. A modeless dialog needs DestroyWindow.
V3D_API BOOL EndDialog(HWND hDlg, INT_PTR nResult);
V3D_API BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
V3D_API HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
V3D_API HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// ---- Resources and modules -----------------------------------------------------------------
V3D_API HRSRC FindResource(HMODULE hModule, LPCTSTR lpName, LPCTSTR lpType);
// Type comes before name here, the reverse of FindResource. Both are strings to the compiler, so a
// mix-up is not reported.
V3D_API HRSRC FindResourceEx(HMODULE hModule, LPCTSTR lpType, LPCTSTR lpName, WORD wLanguage);
V3D_API HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
V3D_API LPVOID LockResource(HGLOBAL hResData);
// Takes the handle from FindResource, not the one from LoadResource. Resource data need not end in
// a terminator, so a reader must keep to this size.
V3D_API DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
V3D_API BOOL FreeResource(HGLOBAL hResData);
V3D_API int LoadString(HINSTANCE hInstance, UINT uID, LPTSTR lpBuffer, int cchBufferMax);
V3D_API HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
V3D_API HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName);
V3D_API BOOL DestroyCursor(HCURSOR hCursor);
V3D_API BOOL DestroyIcon(HICON hIcon);

// Modules answered from the platform's registry of named modules (PlatformRegisterModule).
V3D_API HMODULE LoadLibrary(LPCTSTR lpLibFileName);
V3D_API HMODULE LoadLibraryEx(LPCTSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
V3D_API BOOL FreeLibrary(HMODULE hLibModule);
V3D_API FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// Null gives the host program's module.
V3D_API HMODULE GetModuleHandle(LPCTSTR lpModuleName);
V3D_API DWORD GetModuleFileName(HMODULE hModule, LPTSTR lpFilename, DWORD nSize);

// ---- Wide text -----------------------------------------------------------------------------
// Conversions between the active code page (GBK; CP_ACP) or UTF-8 (CP_UTF8) and UTF-16. A
// cchMultiByte / cchWideChar of -1 takes the text up to and including its terminator. With an
// output size of 0 the size needed is returned; 0 on failure (ERROR_INSUFFICIENT_BUFFER).
V3D_API int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
                                int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar);
// Usually called twice, first with size 0 to learn the size. If cchWideChar is an explicit length,
// no terminator is added and the caller must supply it.
V3D_API int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr,
                                int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                                LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar);
// Counts 16-bit units, so a character outside the basic plane counts as 2.
V3D_API int lstrlenW(LPCWSTR lpString);

// ---- Common controls -----------------------------------------------------------------------
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
// Covers the low eight bits and so already includes ICC_PROGRESS_CLASS, 0x20.
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_PROGRESS_CLASS 0x00000020
V3D_API void InitCommonControls();
V3D_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
