// The class library's window layer: command targets with message maps, CWnd, command-UI
// updates and message boxes.
//
// Message maps are static tables of entries, one per handled message, built with the
// familiar macros:
//
//     class CMyWnd : public CWnd {
//         DECLARE_MESSAGE_MAP()
//         afx_msg void OnPaint();
//         afx_msg LRESULT OnNotify1680(WPARAM, LPARAM);
//         afx_msg void OnOk();
//     };
//     BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//         ON_WM_PAINT()
//         ON_MESSAGE(0x1680, &CMyWnd::OnNotify1680)
//         ON_COMMAND(IDOK, &CMyWnd::OnOk)
//     END_MESSAGE_MAP()
//
// Each entry holds a small captureless lambda that unpacks wParam/lParam and calls the member;
// member functions are named with the &Class::Member form. A message no entry of the class or
// its bases handles goes to DefWindowProc (the window's original procedure, or the system's
// default), which is also what Default() calls with the message being handled.
#pragma once

#include "platform/core/Core.h"
#include "platform/wnd/WinUser.h"

#ifndef afx_msg
#define afx_msg
#endif

class CCmdTarget;
class CCmdUI;
class CWnd;
// Pointers and references suffice for these types in this header, but the macros below call
// CDC::FromHandle, CMenu::FromHandle and CWnd::FromHandle in their bodies. A source file that
// expands ON_WM_PAINT needs nothing more, while one that expands ON_WM_ERASEBKGND or
// ON_WM_INITMENUPOPUP must have the full definition of CDC or CMenu in view.
class CDC;
class CFont;
class CMenu;
class CRgn;
class CScrollBar;
class CDataExchange;
struct CCreateContext;
class CFrameWnd;

// ---- Message maps --------------------------------------------------------------------------

// What an entry's thunk receives.
struct AFX_MSGCALL {
    // Which fields matter depends on the macro that built the entry: window-message thunks unpack
    // wParam and lParam, range and _EX command thunks read nID, and update and notification thunks
    // read pExtra. Whoever fills this structure has to fill the fields that the matched kind of
    // entry reads.
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    // Signed here but unsigned in the table, so a code needs a cast before the two are compared:
    // -1 here is 0xFFFFFFFF there, the value of CN_UPDATE_COMMAND_UI. ON_WM_CTLCOLOR also reads
    // its control type from this field.
    int nCode;
    // Thunks cast this straight to CCmdUI* or NMHDR* with no check. The pointer must have been
    // stored as exactly that type, because a static_cast from void* does not adjust an address for
    // a derived class.
    void* pExtra;   // CCmdUI* for updates, NMHDR* for notifications
    // Thunks for handlers returning void do not touch this, so it needs a defined value before the
    // call; otherwise the sender of the message would get whatever was there.
    LRESULT result; // set by the thunk
};
// One signature serves all target classes: the thunk takes the base pointer and casts it down
// itself. FALSE means the handler ran but declined the call, which the _EX forms make possible.
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call);

// One row of a map. Lookup has three keys: the message, the code and an id range. Window-message
// entries leave code and ids at 0, a command for a single id repeats it in nID and nLastID, and a
// range such as 100 to 109 is one row with nID = 100 and nLastID = 109.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message, WM_COMMAND, WM_NOTIFY, or WM_REFLECT_BASE + one of them
    UINT nCode;    // command or notification code
    UINT nID;      // first control or command id
    UINT nLastID;  // last id of a range
    AFX_PMSGTHUNK pfn;
};

struct V3D_API AFX_MSGMAP {
    // The base map is reached by calling a function instead of through a stored map pointer, so no
    // map's initialisation depends on another one having been set up first. Following these calls
    // leads from a derived class's entries to those of its bases.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Given as OnCmdMsg's pHandlerInfo with CN_COMMAND: the command is only looked for along the
// route (nothing runs); pTarget names the object whose map handles it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

// Codes of OnCmdMsg
#define CN_COMMAND 0
// The largest UINT, passed through OnCmdMsg's int parameter as -1. It keeps update entries apart
// from command entries that have the same WM_COMMAND message and the same id, so ON_COMMAND and
// ON_UPDATE_COMMAND_UI can both name one id.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
// The packed form has room for just 16 bits of the notification code, while ON_NOTIFY stores the
// full 32-bit value in the table. For a code of -2, MAKELONG gives 0x004EFFFE but the entry holds
// 0xFFFFFFFE, so the two cannot be compared without unpacking and sign-extending the low word.
#define CN_NOTIFY 0x4E // with WM_NOTIFY: nCode = MAKELONG(notify code, WM_NOTIFY)

// Leaves the class in a private section. Members declared after it are private until another
// access specifier appears, which is why it usually stands last or is followed by one.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    virtual const AFX_MSGMAP* GetMessageMap() const;                                               \
                                                                                                   \
private:

// Opens two functions and an array that END_MESSAGE_MAP closes, so nothing but entry macros may
// stand between the two. GetMessageMap is virtual and yields the map of the object's real class,
// while the static GetThisMessageMap yields the map of one named class and is what a derived map
// links to. The sizeof uses the ThisClass typedef even in a map with no entries, where nothing
// else would mention it.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        typedef theClass ThisClass;                                                                \
        typedef baseClass TheBaseClass;                                                            \
        (void)sizeof(ThisClass*);                                                                  \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the all-zero row that marks the end of the table, since the map holds a bare pointer to its
// entries and no count. The base named in BEGIN_MESSAGE_MAP must itself have a GetThisMessageMap;
// naming the wrong ancestor still compiles, but the entries of the classes in between are then
// left out of the chain.
#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, nullptr                                                                        \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// The lambda captures nothing, so it converts to the plain function pointer that the entry stores.
// It is written inside a member function of the class, which gives it access to protected and
// private handlers. The static_cast is unchecked and relies on the map being used with an object
// of that class or one derived from it. A body with a comma outside parentheses would be split
// into extra macro arguments.
#define V3D_MSG_ENTRY(msg, body)                                                                   \
    {(UINT)(msg), 0, 0, 0, [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL {                           \
         ThisClass* p_ = static_cast<ThisClass*>(t_);                                              \
         (void)p_;                                                                                 \
         (void)c_;                                                                                 \
         body;                                                                                     \
         return TRUE;                                                                              \
     }},
// Sign-extends both 16-bit halves, because coordinates left of or above the origin are negative,
// as happens during mouse capture or on a monitor to the left of the primary one. For an lParam of
// 0x0014FFF6 this gives CPoint(-10, 20); plain LOWORD would give 65526 for x.
#define V3D_PT(l) CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))

// Generic forms
#define ON_MESSAGE(message, memberFxn)                                                             \
    V3D_MSG_ENTRY(message, c_.result = (p_->*(memberFxn))(c_.wParam, c_.lParam))
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                         \
    {0xFFFFFFFFu, 0, 0, 0, nullptr}, /* registered messages: use ON_MESSAGE with the number */
// CN_COMMAND and BN_CLICKED are both 0, so this row is identical in its keys to an ON_BN_CLICKED
// row for the same id. A menu item and a button sharing an id therefore reach the same handler,
// and listing both macros for one id in one map produces two rows with equal keys.
#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), [](CCmdTarget* t_, AFX_MSGCALL&) -> BOOL {    \
         (static_cast<ThisClass*>(t_)->*(memberFxn))();                                            \
         return TRUE;                                                                              \
     }},
// The handler receives the id and its BOOL becomes the thunk's result, so it can look at a command
// and decline it by returning FALSE. ON_COMMAND gives no such choice, as its thunk reports TRUE
// whatever the handler did.
#define ON_COMMAND_EX(id, memberFxn)                                                               \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL { \
         return (static_cast<ThisClass*>(t_)->*(memberFxn))(c_.nID);                               \
     }},
// The handler gets the id that actually arrived, not the start of the range. With a range of 100
// to 109 and command 103 it is called with 103, and can take 103 - 100 = 3 as an index.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast),                                           \
     [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL {                                                 \
         (static_cast<ThisClass*>(t_)->*(memberFxn))(c_.nID);                                      \
         return TRUE;                                                                              \
     }},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id),                                     \
     [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL {                                                 \
         (static_cast<ThisClass*>(t_)->*(memberFxn))(static_cast<CCmdUI*>(c_.pExtra));             \
         return TRUE;                                                                              \
     }},
// The handler is given just the CCmdUI, not the id, so one that serves several items has to read
// m_nID from it to know which item is being updated.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast),                                 \
     [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL {                                                 \
         (static_cast<ThisClass*>(t_)->*(memberFxn))(static_cast<CCmdUI*>(c_.pExtra));             \
         return TRUE;                                                                              \
     }},
// Handlers take no arguments, so one function used for several controls cannot tell which of them
// sent the notification; ON_CONTROL_RANGE passes the id for that case.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                     \
    {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id),                                      \
     [](CCmdTarget* t_, AFX_MSGCALL&) -> BOOL {                                                    \
         (static_cast<ThisClass*>(t_)->*(memberFxn))();                                            \
         return TRUE;                                                                              \
     }},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                       \
    {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast),                                  \
     [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL {                                                 \
         (static_cast<ThisClass*>(t_)->*(memberFxn))(c_.nID);                                      \
         return TRUE;                                                                              \
     }},
// The handler returns void and reports its answer through the second argument, which points at the
// call's own result field. The thunk reports TRUE in any case, so a handler that sets nothing
// leaves the result as it was before the call.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                      \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id),                                       \
     [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL {                                                 \
         (static_cast<ThisClass*>(t_)->*(memberFxn))(static_cast<NMHDR*>(c_.pExtra), &c_.result);  \
         return TRUE;                                                                              \
     }},
// Here the id comes before the NMHDR pointer, unlike in ON_NOTIFY, so a handler written for one
// macro does not compile with the other.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                        \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast),                                   \
     [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL {                                                 \
         (static_cast<ThisClass*>(t_)->*(memberFxn))(c_.nID, static_cast<NMHDR*>(c_.pExtra),       \
                                                     &c_.result);                                  \
         return TRUE;                                                                              \
     }},
// Reflected notifications, handled by the control that sent them (OnChildNotify).
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                 \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(wNotifyCode), 0, 0,                                      \
     [](CCmdTarget* t_, AFX_MSGCALL&) -> BOOL {                                                    \
         (static_cast<ThisClass*>(t_)->*(memberFxn))();                                            \
         return TRUE;                                                                              \
     }},
// Returns the control's own verdict: FALSE leaves the notification to the parent, TRUE keeps it
// from the parent. The plain reflect form reports TRUE every time, so adding it to a control class
// takes that notification away from parents that relied on it.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                              \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(wNotifyCode), 0, 0,                                      \
     [](CCmdTarget* t_, AFX_MSGCALL&) -> BOOL {                                                    \
         return (static_cast<ThisClass*>(t_)->*(memberFxn))();                                     \
     }},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                  \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0,                                       \
     [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL {                                                 \
         (static_cast<ThisClass*>(t_)->*(memberFxn))(static_cast<NMHDR*>(c_.pExtra), &c_.result);  \
         return TRUE;                                                                              \
     }},
// Both answers are separate: the returned BOOL says whether the control dealt with the
// notification, and the value written through the pointer is the LRESULT for the sender. A handler
// can return FALSE to let the parent have its turn as well.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                               \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0,                                       \
     [](CCmdTarget* t_, AFX_MSGCALL& c_) -> BOOL {                                                 \
         return (static_cast<ThisClass*>(t_)->*(memberFxn))(static_cast<NMHDR*>(c_.pExtra),        \
                                                            &c_.result);                           \
     }},
// This and the macros below just fill in the notification code of ON_CONTROL, so their handlers
// also take no arguments and return void.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// Window messages with unpacked arguments (the handler signatures of the class library).
#define ON_WM_CREATE()                                                                             \
    V3D_MSG_ENTRY(WM_CREATE, c_.result = p_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c_.lParam)))
// For handlers without a return value, the thunk leaves the result field alone and still reports
// the message as handled. Default processing then takes place just where the handler asks for it,
// by calling Default() or the base class's handler.
#define ON_WM_DESTROY() V3D_MSG_ENTRY(WM_DESTROY, p_->OnDestroy())
#define ON_WM_NCDESTROY() V3D_MSG_ENTRY(WM_NCDESTROY, p_->OnNcDestroy())
#define ON_WM_CLOSE() V3D_MSG_ENTRY(WM_CLOSE, p_->OnClose())
#define ON_WM_SIZE()                                                                               \
    V3D_MSG_ENTRY(WM_SIZE, p_->OnSize((UINT)c_.wParam, (int)(short)LOWORD(c_.lParam),              \
                                      (int)(short)HIWORD(c_.lParam)))
// A position can be negative, so each half goes through short before it is widened: 0xFFF6 becomes
// -10 and not 65526.
#define ON_WM_MOVE()                                                                               \
    V3D_MSG_ENTRY(WM_MOVE, p_->OnMove((int)(short)LOWORD(c_.lParam), (int)(short)HIWORD(c_.lParam)))
#define ON_WM_PAINT() V3D_MSG_ENTRY(WM_PAINT, p_->OnPaint())
// A nonzero result tells the system that the background has been erased; zero leaves it marked for
// erasing, so that BeginPaint reports it in fErase.
#define ON_WM_ERASEBKGND()                                                                         \
    V3D_MSG_ENTRY(WM_ERASEBKGND,                                                                   \
                  c_.result = p_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam))))
// The device context and the child window already take up wParam and lParam, so the control type
// has to arrive in nCode. This entry therefore depends on the dispatching code having packed the
// message into that form.
#define ON_WM_CTLCOLOR()                                                                           \
    V3D_MSG_ENTRY(WM_CTLCOLOR,                                                                     \
                  c_.result = (LRESULT)p_->OnCtlColor(                                             \
                      CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam)),                           \
                      CWnd::FromHandle(reinterpret_cast<HWND>(c_.lParam)), (UINT)c_.nCode))
#define ON_WM_TIMER() V3D_MSG_ENTRY(WM_TIMER, p_->OnTimer((UINT_PTR)c_.wParam))
#define ON_WM_MOUSEMOVE()                                                                          \
    V3D_MSG_ENTRY(WM_MOUSEMOVE, p_->OnMouseMove((UINT)c_.wParam, V3D_PT(c_.lParam)))
#define ON_WM_LBUTTONDOWN()                                                                        \
    V3D_MSG_ENTRY(WM_LBUTTONDOWN, p_->OnLButtonDown((UINT)c_.wParam, V3D_PT(c_.lParam)))
#define ON_WM_LBUTTONUP()                                                                          \
    V3D_MSG_ENTRY(WM_LBUTTONUP, p_->OnLButtonUp((UINT)c_.wParam, V3D_PT(c_.lParam)))
#define ON_WM_LBUTTONDBLCLK()                                                                      \
    V3D_MSG_ENTRY(WM_LBUTTONDBLCLK, p_->OnLButtonDblClk((UINT)c_.wParam, V3D_PT(c_.lParam)))
#define ON_WM_RBUTTONDOWN()                                                                        \
    V3D_MSG_ENTRY(WM_RBUTTONDOWN, p_->OnRButtonDown((UINT)c_.wParam, V3D_PT(c_.lParam)))
#define ON_WM_RBUTTONUP()                                                                          \
    V3D_MSG_ENTRY(WM_RBUTTONUP, p_->OnRButtonUp((UINT)c_.wParam, V3D_PT(c_.lParam)))
#define ON_WM_RBUTTONDBLCLK()                                                                      \
    V3D_MSG_ENTRY(WM_RBUTTONDBLCLK, p_->OnRButtonDblClk((UINT)c_.wParam, V3D_PT(c_.lParam)))
#define ON_WM_MBUTTONDOWN()                                                                        \
    V3D_MSG_ENTRY(WM_MBUTTONDOWN, p_->OnMButtonDown((UINT)c_.wParam, V3D_PT(c_.lParam)))
#define ON_WM_MBUTTONUP()                                                                          \
    V3D_MSG_ENTRY(WM_MBUTTONUP, p_->OnMButtonUp((UINT)c_.wParam, V3D_PT(c_.lParam)))
#define ON_WM_MBUTTONDBLCLK()                                                                      \
    V3D_MSG_ENTRY(WM_MBUTTONDBLCLK, p_->OnMButtonDblClk((UINT)c_.wParam, V3D_PT(c_.lParam)))
// The low word of wParam holds the key flags and the high word a signed distance: 0xFF880000 gives
// -120, one notch towards the user. The point is in screen coordinates, unlike in the button and
// move messages, so it needs ScreenToClient before it is compared with client positions.
#define ON_WM_MOUSEWHEEL()                                                                         \
    V3D_MSG_ENTRY(WM_MOUSEWHEEL,                                                                   \
                  c_.result = p_->OnMouseWheel((UINT)LOWORD(c_.wParam), (short)HIWORD(c_.wParam),  \
                                               V3D_PT(c_.lParam)))
// The non-client mouse messages carry a hit-test code in wParam where the client ones carry key
// flags, and their point is in screen coordinates.
#define ON_WM_NCMOUSEMOVE()                                                                        \
    V3D_MSG_ENTRY(WM_NCMOUSEMOVE, p_->OnNcMouseMove((UINT)c_.wParam, V3D_PT(c_.lParam)))
#define ON_WM_NCLBUTTONDOWN()                                                                      \
    V3D_MSG_ENTRY(WM_NCLBUTTONDOWN, p_->OnNcLButtonDown((UINT)c_.wParam, V3D_PT(c_.lParam)))
// The result is a hit-test code that decides how the system treats the mouse at that point, for
// example HTCAPTION to let a drag move the window. The point is in screen coordinates.
#define ON_WM_NCHITTEST()                                                                          \
    V3D_MSG_ENTRY(WM_NCHITTEST, c_.result = p_->OnNcHitTest(V3D_PT(c_.lParam)))
// Splitting lParam moves its upper bits down by 16: the previous-state flag, bit 30, becomes bit
// 14 of nFlags. For 0x401E0001 the handler gets nRepCnt = 1 and nFlags = 0x401E, where 0x4000
// marks an auto-repeat and 0x1E is the scan code.
#define ON_WM_KEYDOWN()                                                                            \
    V3D_MSG_ENTRY(WM_KEYDOWN, p_->OnKeyDown((UINT)c_.wParam, (UINT)LOWORD(c_.lParam),              \
                                            (UINT)HIWORD(c_.lParam)))
#define ON_WM_KEYUP()                                                                              \
    V3D_MSG_ENTRY(WM_KEYUP,                                                                        \
                  p_->OnKeyUp((UINT)c_.wParam, (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)))
#define ON_WM_CHAR()                                                                               \
    V3D_MSG_ENTRY(WM_CHAR,                                                                         \
                  p_->OnChar((UINT)c_.wParam, (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)))
#define ON_WM_SYSCHAR()                                                                            \
    V3D_MSG_ENTRY(WM_SYSCHAR, p_->OnSysChar((UINT)c_.wParam, (UINT)LOWORD(c_.lParam),              \
                                            (UINT)HIWORD(c_.lParam)))
#define ON_WM_SYSKEYDOWN()                                                                         \
    V3D_MSG_ENTRY(WM_SYSKEYDOWN, p_->OnSysKeyDown((UINT)c_.wParam, (UINT)LOWORD(c_.lParam),        \
                                                  (UINT)HIWORD(c_.lParam)))
// wParam names the window that is losing the focus, which can be null, so the handler must be
// ready for a missing window.
#define ON_WM_SETFOCUS()                                                                           \
    V3D_MSG_ENTRY(WM_SETFOCUS, p_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c_.wParam))))
#define ON_WM_KILLFOCUS()                                                                          \
    V3D_MSG_ENTRY(WM_KILLFOCUS,                                                                    \
                  p_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c_.wParam))))
// The position has just 16 bits and is sign-extended, so -5 arrives as 0xFFFFFFFB and is right
// again after a cast to int. A position of 40000 (0x9C40) arrives as -25536, so longer ranges must
// be read with GetScrollInfo. The reinterpret_cast works even where CScrollBar is an incomplete
// type, but adjusts no address: it relies on the CWnd part lying at the start of CScrollBar.
// lParam is null when the scroll bar belongs to the window itself.
#define ON_WM_HSCROLL()                                                                            \
    V3D_MSG_ENTRY(WM_HSCROLL,                                                                      \
                  p_->OnHScroll((UINT)LOWORD(c_.wParam), (UINT)(short)HIWORD(c_.wParam),           \
                                reinterpret_cast<CScrollBar*>(                                     \
                                    CWnd::FromHandle(reinterpret_cast<HWND>(c_.lParam)))))
#define ON_WM_VSCROLL()                                                                            \
    V3D_MSG_ENTRY(WM_VSCROLL,                                                                      \
                  p_->OnVScroll((UINT)LOWORD(c_.wParam), (UINT)(short)HIWORD(c_.wParam),           \
                                reinterpret_cast<CScrollBar*>(                                     \
                                    CWnd::FromHandle(reinterpret_cast<HWND>(c_.lParam)))))
// The low word of lParam is the hit-test code and the high word the mouse message that led to this
// one. TRUE ends the processing, so a handler that sets its own cursor must return it, or default
// processing may set the cursor again.
#define ON_WM_SETCURSOR()                                                                          \
    V3D_MSG_ENTRY(WM_SETCURSOR,                                                                    \
                  c_.result = p_->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(c_.wParam)), \
                                              (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)))
// When the menu is asked for from the keyboard, lParam is -1, which unpacks to CPoint(-1, -1). A
// handler should pick a place of its own in that case; otherwise the point is in screen
// coordinates.
#define ON_WM_CONTEXTMENU()                                                                        \
    V3D_MSG_ENTRY(                                                                                 \
        WM_CONTEXTMENU,                                                                            \
        p_->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(c_.wParam)), V3D_PT(c_.lParam)))
#define ON_WM_SHOWWINDOW()                                                                         \
    V3D_MSG_ENTRY(WM_SHOWWINDOW, p_->OnShowWindow((BOOL)c_.wParam, (UINT)c_.lParam))
#define ON_WM_GETDLGCODE() V3D_MSG_ENTRY(WM_GETDLGCODE, c_.result = (LRESULT)p_->OnGetDlgCode())
// The minimised flag is the whole high word, so it may be any nonzero value and should be tested
// for nonzero, not compared with TRUE.
#define ON_WM_ACTIVATE()                                                                           \
    V3D_MSG_ENTRY(WM_ACTIVATE, p_->OnActivate((UINT)LOWORD(c_.wParam),                             \
                                              CWnd::FromHandle(reinterpret_cast<HWND>(c_.lParam)), \
                                              (BOOL)HIWORD(c_.wParam)))
#define ON_WM_MOUSEACTIVATE()                                                                      \
    V3D_MSG_ENTRY(WM_MOUSEACTIVATE, c_.result = p_->OnMouseActivate(                               \
                                        CWnd::FromHandle(reinterpret_cast<HWND>(c_.wParam)),       \
                                        (UINT)LOWORD(c_.lParam), (UINT)HIWORD(c_.lParam)))
#define ON_WM_ENABLE() V3D_MSG_ENTRY(WM_ENABLE, p_->OnEnable((BOOL)c_.wParam))
#define ON_WM_CAPTURECHANGED()                                                                     \
    V3D_MSG_ENTRY(WM_CAPTURECHANGED,                                                               \
                  p_->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(c_.lParam))))
// The handler gets the sender's own structure, so changes to it alter the move or resize that is
// about to happen. In WM_WINDOWPOSCHANGED the same structure merely reports what has already been
// done.
#define ON_WM_WINDOWPOSCHANGING()                                                                  \
    V3D_MSG_ENTRY(WM_WINDOWPOSCHANGING,                                                            \
                  p_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(c_.lParam)))
#define ON_WM_WINDOWPOSCHANGED()                                                                   \
    V3D_MSG_ENTRY(WM_WINDOWPOSCHANGED,                                                             \
                  p_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(c_.lParam)))
#define ON_WM_GETMINMAXINFO()                                                                      \
    V3D_MSG_ENTRY(WM_GETMINMAXINFO, p_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(c_.lParam)))
// wParam is passed on unmasked, and the system uses its low four bits internally. Compare nID &
// 0xFFF0 with the SC_ constants: dragging the caption can give 0xF012, which becomes 0xF010,
// SC_MOVE, after masking.
#define ON_WM_SYSCOMMAND()                                                                         \
    V3D_MSG_ENTRY(WM_SYSCOMMAND, p_->OnSysCommand((UINT)c_.wParam, c_.lParam))
#define ON_WM_DRAWITEM()                                                                           \
    V3D_MSG_ENTRY(WM_DRAWITEM,                                                                     \
                  p_->OnDrawItem((int)c_.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(c_.lParam)))
// The answer goes back through the structure: the handler writes itemWidth and itemHeight into it.
// For menu items the id in wParam is 0, so the item has to be identified from the structure's own
// fields.
#define ON_WM_MEASUREITEM()                                                                        \
    V3D_MSG_ENTRY(                                                                                 \
        WM_MEASUREITEM,                                                                            \
        p_->OnMeasureItem((int)c_.wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(c_.lParam)))
#define ON_WM_CANCELMODE() V3D_MSG_ENTRY(WM_CANCELMODE, p_->OnCancelMode())
#define ON_WM_INITMENUPOPUP()                                                                      \
    V3D_MSG_ENTRY(WM_INITMENUPOPUP,                                                                \
                  p_->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(c_.wParam)),       \
                                      (UINT)LOWORD(c_.lParam), (BOOL)HIWORD(c_.lParam)))

// ---- Command targets -----------------------------------------------------------------------

class V3D_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes a command (nCode CN_COMMAND), a command-UI update (CN_UPDATE_COMMAND_UI, pExtra
    // the CCmdUI*), a control notification (its code) or a WM_NOTIFY (nCode
    // MAKELONG(code, WM_NOTIFY), pExtra the NMHDR*, pHandlerInfo the LRESULT*) through the
    // message map. TRUE when a handler took it (with CN_COMMAND and an AFX_CMDHANDLERINFO: when
    // one would take it).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    // Finds and runs the entry for a message; TRUE when one was found.
    BOOL DispatchMapEntry(UINT nMessage, UINT nCode, UINT nID, AFX_MSGCALL& call);
    // The lookup half of DispatchMapEntry on its own: it is const and hands back the row without
    // calling its thunk, which suits questions such as whether a command has a handler.
    const AFX_MSGMAP_ENTRY* FindMapEntry(UINT nMessage, UINT nCode, UINT nID) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    // Because this is virtual, lookups that start from a CCmdTarget pointer begin at the map of
    // the object's real class, so entries of a derived class are found before those of its bases.
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The state of a user-interface item (menu item, toolbar button, dialog control) during a
// command-UI update.
class V3D_API CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    // Goes through the virtual SetCheck, so a derived class that overrides SetCheck for its kind
    // of item changes this too, unless it overrides SetRadio as well. Whatever nonzero value comes
    // in, SetCheck gets exactly 1.
    virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
    virtual void SetText(LPCTSTR lpszText);
    // Asks the target to update this item; with bDisableIfNoHndler an item whose command
    // nobody handles is disabled. TRUE when a handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Handlers of ON_UPDATE_COMMAND_UI_RANGE rely on this, as it is their sole way of learning
    // which id is being updated.
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr; // the control, when the item is a window
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    // What the last update said (for items without a window, and for tests).
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    CString m_strText;
    // Needed beside m_strText because a text deliberately set to empty looks the same as one that
    // was never set.
    BOOL m_bTextSet = FALSE;
};

// ---- Windows -------------------------------------------------------------------------------

// m_nFlags
#define WF_TOOLTIPS 0x0001
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_OLECTLCONTAINER 0x0100

// A message enters at AfxWndProc and goes through WindowProc, OnWndMsg and the message map to a
// handler, with DefWindowProc for what is left. The On... handlers below are not virtual: a
// derived class replaces one by declaring a member of the same name and adding the map entry.
// Without that entry the map never leads to the new member, however well it matches the signature.
class V3D_API CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    // Explicit so that a bare HWND cannot turn into a temporary CWnd unnoticed; the destructor of
    // such a temporary would destroy the window. It also keeps comparisons between a CWnd and an
    // HWND unambiguous, as those then go through operator HWND alone.
    explicit CWnd(HWND hWnd);
    // Destroys the window when it still exists.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    // The handle, null for a null object pointer (as callers of the class library expect; the
    // undefined-behaviour sanitizer still reports a call through a null pointer, so code that
    // may hold one uses AfxSafeHwnd).
    HWND GetSafeHwnd() const
    {
        // A local copy is needed because `this` is not an lvalue and so cannot be an output
        // operand of the asm statement below.
        const CWnd* self = this;
        // Emits no instructions, but the "+r" operand tells the compiler that self may have
        // changed. Without it the compiler could reason that `this` is never null and remove the
        // test in the next line, and a call on a null pointer would then read m_hWnd from an
        // invalid address.
        __asm__("" : "+r"(self));
        return self ? self->m_hWnd : nullptr;
    }
    // Lets a window object be passed where the Windows functions expect a handle. It also makes a
    // CWnd usable in a condition, where it tests for a non-null handle and not whether the window
    // still exists.
    operator HWND() const { return GetSafeHwnd(); }
    // Compares windows, not objects: a permanent object and a separate wrapper holding the same
    // handle are equal, and so are two objects that hold no window at all.
    BOOL operator==(const CWnd& w) const { return m_hWnd == w.m_hWnd; }
    BOOL operator!=(const CWnd& w) const { return m_hWnd != w.m_hWnd; }

    // The permanent object of a window, else a temporary wrapper (of the window class's own
    // wrapper type: CEdit for an edit, ...) that lives until the window is destroyed.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    // Hands the window over to the caller. This is how a window can outlive its object, since the
    // destructor would otherwise destroy a window that still exists.
    HWND Detach();
    // Attaches and routes the window's messages through this object; the window's previous
    // procedure becomes what Default() calls.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    // Does nothing by default, so overrides lose nothing by not calling it. It is the place for
    // set-up that must also happen when the object takes over an existing control, for which no
    // WM_CREATE arrives at the object.
    virtual void PreSubclassWindow() {}

    // Creation
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr);
    // The last handle does double duty, as in CreateWindowEx: it is a menu for a top-level or
    // popup window and the control id, cast to HMENU, for a child window. Overriding just one of
    // the two CreateEx forms in a derived class hides the other from callers that use the derived
    // type.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                          DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                          HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    // Takes edges where the form above takes a size: the rectangle (10, 20, 110, 70) stands for x
    // = 10, y = 20, a width of 100 and a height of 50.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                          DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    // Empty by default, so objects on the stack or held as members are not deleted along with
    // their windows. A class whose objects are made with new and left to themselves can override
    // it to delete itself, after which no member may be touched.
    virtual void PostNcDestroy() {}

    // Styles and identity
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    // The nearest frame window among the ancestors (not the window itself), else null.
    CFrameWnd* GetParentFrame() const;
    // A virtual query in place of a type check, so a window can be recognised as a frame here,
    // where CFrameWnd is merely a declared name. Frame classes have to override it.
    virtual BOOL IsFrameWnd() const { return FALSE; }
    CWnd* GetDlgItem(int nID) const;
    // Gives the raw handle, for callers that need no CWnd and so no wrapper for the control.
    void GetDlgItem(int nID, HWND* phWnd) const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* ChildWindowFromPoint(POINT point) const;
    static CWnd* WindowFromPoint(POINT point);
    static CWnd* GetDesktopWindow();
    static CWnd* FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName);

    // State
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;

    // Geometry
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void BringWindowToTop();
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
    // SetWindowPos takes its place in the Z order as a CWnd pointer, so the special HWND_ values
    // need objects to carry them. These four are markers for that argument and not windows to send
    // messages to or call other methods on.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // Text
    void SetWindowText(LPCTSTR lpszString);
    // nMaxCount includes the terminating null, so a buffer of 4 receives "Hel" from a window
    // titled "Hello". The CString form below has no such limit for the caller to work out.
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    // A return of 0 may mean the number 0 or a text that is not a number, and just *lpTrans tells
    // them apart. Signed values come back as UINT: "-5" gives 0xFFFFFFFB, which a cast to int
    // turns back into -5.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);

    // Messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Returns before the message is handled, so lParam must not point to a local variable or
    // anything else that may be gone by then. SendMessage waits for the answer and does not have
    // this restriction.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The BOOL says whether the message was handled and *pResult carries the answer. They are kept
    // apart because 0 is a perfectly good answer to many messages and could not also mean "not
    // handled".
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled (as received).
    LRESULT Default();
    // Sees messages taken from the queue before they are dispatched. Messages delivered by
    // SendMessage go straight to the window procedure and never pass here.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The low word of wParam is the id, the high word the notification code, and lParam the
    // control's handle, null for menus and accelerators. For example, 0x03000064 from an edit
    // control is EN_CHANGE (0x0300) from control 100.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A parent's notification from this control, offered to the control first; TRUE when the
    // control handled it (then the parent does not).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Takes no message of its own: it works from the one being handled at the time, so it makes
    // sense just inside a message handler. ReflectLastMsg has the same requirement.
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    BOOL IsDialogMessage(LPMSG lpMsg);

    // Timers, painting, scroll bars
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse,
                      void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD));
    BOOL KillTimer(UINT_PTR nIDEvent);
    // Marks the area and returns; the drawing follows when WM_PAINT is next processed. Several
    // calls in a row therefore cost one repaint. Call UpdateWindow after it when the result must
    // be on the screen at once.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    // With the default flags the window is invalidated, erased and repainted before the call
    // returns, so it must not be called with those flags from the window's own OnPaint.
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr,
                      LPCRECT lpClipRect = nullptr);
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    // Reads positions at their full 32 bits, which the nPos argument of OnHScroll and OnVScroll
    // cannot carry. During a thumb drag, nTrackPos holds the live position.
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int GetScrollLimit(int nBar);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);

    // Device contexts and fonts: defined with the GDI (they hand out CDC and CFont objects).
    CDC* GetDC();
    CDC* GetWindowDC();
    // Must follow each GetDC and GetWindowDC. A context from BeginPaint is ended by EndPaint
    // instead, and the two pairs must not be mixed.
    int ReleaseDC(CDC* pDC);
    // For use while handling WM_PAINT. It also validates the update area; a paint handler that
    // neither calls it nor runs the default processing leaves the area invalid, and the system
    // keeps sending WM_PAINT.
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // Focus, activation, capture
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetForegroundWindow();

    // Dialog data and message boxes
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // One function describes the exchange for both directions, and UpdateData's argument picks
    // which: TRUE reads the controls into the members, FALSE fills the controls from the members.
    // Overrides should call the base class's version first, so that its fields are exchanged too.
    virtual void DoDataExchange(CDataExchange* pDX);
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Modal loops (dialogs)
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // Handlers (all run the default processing unless overridden).
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    // The system goes on using the returned brush after the handler has ended, and does not take
    // ownership of it. It must therefore outlive the call, as a member or a stock brush does; a
    // local brush object would already have deleted it.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // All timers of the window arrive here, so compare nIDEvent and pass ids that are not your own
    // to the base class, which may have timers too.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnCancelMode();
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

    // The menu bar of a top-level window (a temporary CMenu unless the menu has an object).
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    // Changes to a menu bar that is already on display do not show until this is called.
    void DrawMenuBar();

    // The window procedure of every window attached to an object.
    static LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

    WNDPROC m_pfnSuper = nullptr; // the procedure Default() passes to
    UINT m_nFlags = 0;
    int m_nModalResult = 0;
    BOOL m_bTemporary = FALSE; // a wrapper made by FromHandle

    DECLARE_MESSAGE_MAP()
};

// The handle of a window object, null for a null pointer (call this rather than GetSafeHwnd on
// a pointer that may be null).
inline HWND AfxSafeHwnd(const CWnd* pWnd)
{
    return pWnd ? pWnd->m_hWnd : nullptr;
}

// The CWnd whose window the next CreateWindowEx makes is attached to it first.
V3D_API void AfxHookWindowCreate(CWnd* pWnd);
// Belongs right after the creation call that AfxHookWindowCreate was set up for. If that creation
// fails before a window is made and the hook stays in place, pWnd would be attached to the next
// window created, whichever that is.
V3D_API BOOL AfxUnhookWindowCreate();

// The message the current handler is processing.
V3D_API const MSG* AfxGetCurrentMessage();

// Pre-translation of a retrieved message: PreTranslateMessage of the window objects from the
// message's window up to its top-level window. TRUE when one of them consumed the message.
V3D_API BOOL AfxPreTranslateMessage(MSG* pMsg);

// Registers (once) and returns the name of a window class with the given styles, cursor,
// background brush and icon; the name stays valid for the life of the process.
V3D_API LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                    HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
V3D_API BOOL AfxRegisterClass(WNDCLASS* lpWndClass);

// Message boxes. The title is the application name (PlatformSetAppName).
V3D_API const char* AfxGetAppName();
V3D_API int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// Takes the id of a string resource instead of the text. A literal 0 as the first argument is
// ambiguous between the two overloads, since it converts equally well to a null pointer and to
// UINT.
V3D_API int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
// The main window of the application (none until a frame sets it).
V3D_API CWnd* AfxGetMainWnd();
V3D_API void AfxSetMainWnd(CWnd* pWnd);
// Registers a window class whose windows get temporary wrappers of the given type.
V3D_API ATOM PlatformRegisterControlClass(const WNDCLASS& wc, CWnd* (*pfnWrapper)());
