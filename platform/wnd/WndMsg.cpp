// Messages, the queue, timers and the clock, input routing, focus, activation and capture.
#include <algorithm>
#include <cstring>

#include "platform/wnd/WndInternal.h"

// Runs message traffic on one simulated user-interface thread, with shared state in S() and a
// clock that moves only when code sets or advances it. Injected input waits as raw events; Peek
// picks the next message in the order posted messages, quit, input, paint, timers, and RouteInput
// turns a raw event into a message for a window. ProcessOneMessage then pre-translates, translates
// and dispatches it, while SendMessage calls a window procedure directly. Handlers may destroy
// windows or move focus, activation and capture, so handles are looked up again after many of
// these calls.
BOOL AfxPreTranslateMessage(MSG* pMsg); // the class library's pre-translation walk

namespace v3d_internal {

// Matches on the handle alone, so a null h would remove the thread timers, which are stored with a
// null window.
void RemoveTimersOf(HWND h)
{
    auto& t = S().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [h](const Timer& x) { return x.hwnd == h; }),
            t.end());
}

// A filter of -1 accepts only messages without a window, a null filter accepts every window, and
// other values accept that window and its descendants. The range lo to hi is inclusive, and 0,0
// means no range.
static bool InFilter(HWND msgWnd, UINT msg, HWND filter, UINT lo, UINT hi)
{
    if (filter == reinterpret_cast<HWND>(-1)) {
        if (msgWnd) return false;
    } else if (filter && msgWnd != filter && !IsChild(filter, msgWnd)) {
        return false;
    }
    if (lo == 0 && hi == 0) return true;
    return msg >= lo && msg <= hi;
}

// Reads the key state as of the input retrieved so far, not the injected state. When an event is
// really taken, RouteInput updates that state first, so a left button press carries MK_LBUTTON
// itself and its release does not.
static WPARAM MouseKeyFlags()
{
    const BYTE* k = S().keys;
    WPARAM f = 0;
    if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
    if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
    if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
    if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

// Bit 0x80 means held and bit 0x01 is the toggle. Starting at 0x00, press gives 0x81, release
// 0x01, the next press 0x80 and its release 0x00. A repeated press while held leaves the toggle
// alone, so auto-repeat does not flip Caps Lock.
static void SetKey(BYTE* keys, UINT vk, bool down)
{
    // Keeps the index inside the 256-entry tables.
    vk &= 0xFF;
    if (down) {
        if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01; // toggle on each press
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= (BYTE)~0x80;
    }
    // The left and right variants also drive the generic key, which is the one MouseKeyFlags and
    // CharOfKey test.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) SetKey(keys, VK_SHIFT, down);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) SetKey(keys, VK_CONTROL, down);
}

// Anything that is not a left or right button message counts as the middle button, so callers must
// rule out moves, wheel and key events first.
static UINT ButtonVk(UINT down)
{
    switch (down) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return VK_RBUTTON;
    default: return VK_MBUTTON;
    }
}

// Turns a raw input event into a window message; false when it goes nowhere.
static bool RouteInput(const InputEvent& e, MSG* m, bool remove)
{
    // Peek calls this twice for an event it takes: first with remove false to learn the target for
    // filtering, then with remove true to apply key state, double-click tracking, activation and
    // cursor shape. New side effects belong under remove, or merely peeking would trigger them.
    State& s = S();
    std::memset(m, 0, sizeof *m);
    m->time = e.time;
    m->pt = e.pt;
    if (e.kind == WM_KEYDOWN || e.kind == WM_KEYUP || e.kind == WM_CHAR) {
        // Without a focus window the active window gets the keys; with neither, the event is
        // dropped.
        HWND target = s.focus ? s.focus : s.active;
        if (!target) return false;
        if (remove && e.kind != WM_CHAR) SetKey(s.keys, e.vk, e.kind == WM_KEYDOWN);
        m->hwnd = target;
        m->message = e.kind;
        m->wParam = e.vk;
        // For a key-up, the two top bits mark the key as previously down and now released; the low
        // part is a repeat count of 1.
        m->lParam = e.kind == WM_KEYUP ? (LPARAM)0xC0000001 : 1;
        return true;
    }
    if (e.kind == WM_MOUSEWHEEL) {
        HWND target = s.focus ? s.focus : s.active;
        if (!target) target = WindowFromPoint(e.pt);
        if (!target) return false;
        m->hwnd = target;
        m->message = WM_MOUSEWHEEL;
        // The wheel distance goes in the high word as a signed 16-bit value, so -120 becomes
        // 0xFF88. The position stays in screen coordinates, unlike that of client button messages.
        m->wParam = MAKEWPARAM((WORD)MouseKeyFlags(), (WORD)(short)e.wheel);
        m->lParam = MAKELPARAM((WORD)(short)e.pt.x, (WORD)(short)e.pt.y);
        return true;
    }
    // mouse moves and buttons
    if (remove && e.kind != WM_MOUSEMOVE)
        SetKey(s.keys, ButtonVk(e.kind),
               e.kind == WM_LBUTTONDOWN || e.kind == WM_RBUTTONDOWN || e.kind == WM_MBUTTONDOWN);
    // Capture overrides the window under the cursor, and also skips the disabled-root check, the
    // hit test, click activation and the cursor message below.
    HWND target = s.capture ? s.capture : WindowFromPoint(e.pt);
    if (!target) return false;
    // a disabled top-level window (the owner of a modal dialog) takes no input
    HWND root = GetAncestor(target, GA_ROOT);
    if (!s.capture && root && !IsWindowEnabled(root)) return false;
    LRESULT hit = HTCLIENT;
    if (!s.capture)
        hit = SendMessage(target, WM_NCHITTEST, 0,
                          MAKELPARAM((WORD)(short)e.pt.x, (WORD)(short)e.pt.y));
    // The WM_NCHITTEST handler ran in between and may have destroyed the target.
    if (!IsWindow(target)) return false;
    UINT msg = e.kind;
    bool isDown = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    if (isDown && remove) {
        WndRec* r = Rec(target);
        UINT cs = (r && r->cls) ? r->cls->wc.style : 0;
        // A double click needs a CS_DBLCLKS class, the same window and button, a short interval
        // and a small distance. Presses on one spot at 0, 300 and 600 ms give down, double, down,
        // because a press right after a double click starts afresh. The unsigned time subtraction
        // stays correct when the 32-bit time wraps.
        bool dbl = (cs & CS_DBLCLKS) && s.lastClickWnd == target && s.lastClickButton == msg &&
                   !s.lastClickWasDouble && e.time - s.lastClickTime <= GetDoubleClickTime() &&
                   std::abs(e.pt.x - s.lastClickPt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                   std::abs(e.pt.y - s.lastClickPt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        s.lastClickWnd = target;
        s.lastClickButton = msg;
        s.lastClickTime = e.time;
        s.lastClickPt = e.pt;
        s.lastClickWasDouble = dbl;
        // The down and double-click messages lie the same distance apart for the three buttons, so
        // one offset serves them all: 0x201 + 2 = 0x203 for the left button.
        if (dbl) msg += (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    m->hwnd = target;
    if (hit == HTCLIENT || s.capture) {
        POINT c = e.pt;
        ScreenToClient(target, &c);
        m->message = msg;
        m->wParam = MouseKeyFlags();
        // The casts through short keep negative positions, which occur when a captured drag leaves
        // the window to the left or above: -3 is stored as 0xFFFD.
        m->lParam = MAKELPARAM((WORD)(short)c.x, (WORD)(short)c.y);
    } else {
        // Non-client messages run parallel to the client ones, so the offset is carried over:
        // 0x201 - 0x200 + 0xA0 = 0xA1, a non-client left press. These carry the hit code and
        // screen coordinates.
        m->message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m->wParam = (WPARAM)hit;
        m->lParam = MAKELPARAM((WORD)(short)e.pt.x, (WORD)(short)e.pt.y);
    }
    if (remove) {
        // activation by click, then the cursor shape, before the click is handled
        if (isDown && !s.capture) {
            HWND top = GetAncestor(target, GA_ROOT);
            LRESULT ma = MA_ACTIVATE;
            // The target is asked only when its top-level window is not yet active; otherwise the
            // preset MA_ACTIVATE lets the click through.
            if (top && top != s.active) {
                ma = SendMessage(target, WM_MOUSEACTIVATE, (WPARAM)top,
                                 MAKELPARAM((WORD)hit, (WORD)e.kind));
                if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && IsWindow(top)) {
                    WndRec* tr = Rec(top);
                    if (tr && !(tr->exStyle & WS_EX_NOACTIVATE)) SetActiveWindow(top);
                }
            }
            // The two "eat" answers swallow the click. The key state has already been updated by
            // then, so the button still counts as pressed.
            if (!IsWindow(target) || ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT)
                return false;
        }
        if (!s.capture && IsWindow(target))
            SendMessage(target, WM_SETCURSOR, (WPARAM)target, MAKELPARAM((WORD)hit, (WORD)e.kind));
        if (!IsWindow(target)) return false;
    }
    return true;
}

// Depth first, a parent before its children and topmost siblings first. A hidden window ends the
// search of its whole subtree, and the desktop is passed through but gets no WM_PAINT of its own.
static bool FindPaint(WndRec* r, HWND filter, MSG* m)
{
    if (!r || !(r->style & WS_VISIBLE)) return false;
    if (r->hasUpdate && r->hwnd != S().desktop && InFilter(r->hwnd, WM_PAINT, filter, 0, 0)) {
        std::memset(m, 0, sizeof *m);
        m->hwnd = r->hwnd;
        m->message = WM_PAINT;
        return true;
    }
    std::vector<HWND> kids = r->children;
    for (HWND c : kids)
        if (FindPaint(Rec(c), filter, m)) return true;
    return false;
}

// With countOnly the answer is just whether something is waiting: m is not filled, and the first
// queued input event counts even if routing would later drop it.
static bool Peek(MSG* m, HWND hWnd, UINT lo, UINT hi, UINT flags, bool countOnly = false)
{
    State& s = S();
    bool remove = (flags & PM_REMOVE) != 0;
    // posted messages
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        // Entries with WM_NULL and window handle 1 are placeholders that are not delivered. A
        // removing or counting call erases them and starts over, since erasing invalidates the
        // iterator; a plain peek steps over them.
        if (it->message == WM_NULL && it->hwnd == reinterpret_cast<HWND>(1)) {
            if (remove || countOnly) {
                s.posted.erase(it);
                return Peek(m, hWnd, lo, hi, flags, countOnly);
            }
            continue;
        }
        if (!InFilter(it->hwnd, it->message, hWnd, lo, hi)) continue;
        if (countOnly) return true;
        *m = *it;
        if (remove) {
            // Erased before the hook runs, because the hook may post messages and so invalidate
            // the iterator. The hook gets the caller's copy and can change it.
            s.posted.erase(it);
            if (HasHooks(WH_GETMESSAGE)) CallHooks(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, (LPARAM)m);
        }
        s.current = *m;
        return true;
    }
    // Quit is a flag rather than a queue entry, so matching posted messages are delivered first.
    // The window filter does not apply to it, only the message range does.
    if (s.quit && (lo == 0 || (WM_QUIT >= lo && WM_QUIT <= hi))) {
        if (countOnly) return true;
        std::memset(m, 0, sizeof *m);
        m->message = WM_QUIT;
        m->wParam = (WPARAM)s.quitCode;
        if (remove) s.quit = false;
        return true;
    }
    // input
    while (!s.input.empty()) {
        InputEvent e = s.input.front();
        if (countOnly) return true;
        // where it would go, without side effects, to apply the filter
        MSG im;
        // This trial run can still send WM_NCHITTEST, so window code may run even on a plain peek.
        if (!RouteInput(e, &im, false)) {
            s.input.pop_front(); // goes nowhere: dropped, but the key state follows it
            if (e.kind != WM_MOUSEMOVE && e.kind != WM_MOUSEWHEEL && e.kind != WM_CHAR)
                SetKey(s.keys, e.kind == WM_KEYDOWN || e.kind == WM_KEYUP ? e.vk : ButtonVk(e.kind),
                       e.kind == WM_KEYDOWN || e.kind == WM_LBUTTONDOWN ||
                           e.kind == WM_RBUTTONDOWN || e.kind == WM_MBUTTONDOWN);
            continue;
        }
        if (!InFilter(im.hwnd, im.message, hWnd, lo, hi))
            break; // input is taken in order: a later event waits for this one
        if (remove) {
            s.input.pop_front();
            // activation, cursor shape, double clicks and key state happen as it is taken
            if (!RouteInput(e, &im, true)) continue;
        }
        *m = im;
        s.current = im;
        return true;
    }
    // paint
    if (lo == 0 || (WM_PAINT >= lo && WM_PAINT <= hi)) {
        MSG pm;
        if (FindPaint(Desktop(), hWnd, &pm)) {
            if (countOnly) return true;
            *m = pm;
            s.current = pm;
            return true;
        }
    }
    // timers
    if (lo == 0 || (WM_TIMER >= lo && WM_TIMER <= hi)) {
        // WM_TIMER is made on demand from the first due timer in creation order that passes the
        // filter, not queued at expiry.
        for (auto& t : s.timers) {
            if (t.due > s.clock || !InFilter(t.hwnd, WM_TIMER, hWnd, 0, 0)) continue;
            if (countOnly) return true;
            std::memset(m, 0, sizeof *m);
            m->hwnd = t.hwnd;
            m->message = WM_TIMER;
            m->wParam = t.id;
            m->lParam = (LPARAM)t.proc;
            m->time = (DWORD)s.clock;
            // Counted from now, not from the missed due time, so late periods merge. A 100 ms
            // timer due at 100 and first served at 350 fires once and is next due at 450.
            if (remove) t.due = s.clock + t.elapse;
            s.current = *m;
            return true;
        }
    }
    return false;
}

// Stamps the event with the current clock and updates only the asynchronous key table. The other
// table follows when the event is taken from the queue, so GetAsyncKeyState can run ahead of
// GetKeyState.
static void QueueInput(UINT kind, POINT pt, UINT vk, int wheel)
{
    State& s = S();
    s.input.push_back(InputEvent{kind, pt, vk, wheel, (DWORD)s.clock});
    if (kind == WM_KEYDOWN || kind == WM_KEYUP)
        SetKey(s.asyncKeys, vk, kind == WM_KEYDOWN);
    else if (kind != WM_MOUSEMOVE && kind != WM_MOUSEWHEEL && kind != WM_CHAR)
        SetKey(s.asyncKeys, ButtonVk(kind),
               kind == WM_LBUTTONDOWN || kind == WM_RBUTTONDOWN || kind == WM_MBUTTONDOWN);
}

// Does nothing unless the focus is on h or inside it. The focus goes to the parent of a child
// window or to the visible owner of another window, climbing past hidden or disabled child
// windows; if no usable one is found, there is no focus.
void FocusLeaving(HWND h)
{
    State& s = S();
    if (!s.focus || !(s.focus == h || IsChild(h, s.focus))) return;
    WndRec* r = Rec(h);
    HWND to = nullptr;
    if (r && (r->style & WS_CHILD))
        to = r->parent;
    else if (r && r->owner && IsWindowVisible(r->owner))
        to = r->owner;
    // the new focus must itself be able to take it
    while (to && (!IsWindowVisible(to) || !IsWindowEnabled(to)) && (Rec(to)->style & WS_CHILD))
        to = Rec(to)->parent;
    if (to && (!IsWindowVisible(to) || !IsWindowEnabled(to))) to = nullptr;
    HWND old = s.focus;
    // Set before the messages go out, so handlers calling GetFocus see the new window. WM_SETFOCUS
    // is sent only if the WM_KILLFOCUS handler has not moved the focus again.
    s.focus = to;
    SendMessage(old, WM_KILLFOCUS, (WPARAM)to, 0);
    if (to && s.focus == to && IsWindow(to)) SendMessage(to, WM_SETFOCUS, (WPARAM)old, 0);
}

// Returns true when a message was consumed and false when nothing is pending or quit was reached.
bool ProcessOneMessage(bool)
{
    MSG m;
    if (!Peek(&m, nullptr, 0, 0, PM_REMOVE)) return false;
    if (m.message == WM_QUIT) {
        // Peek cleared the flag on removal. Raising it again lets enclosing message loops see the
        // quit as well.
        S().quit = true;
        S().quitCode = (int)m.wParam;
        return false;
    }
    if (!AfxPreTranslateMessage(&m)) {
        // a dialog without a class-library object gets its keyboard handling too
        if (m.hwnd && m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
            HWND root = GetAncestor(m.hwnd, GA_ROOT);
            WndRec* rr = Rec(root);
            if (rr && rr->dlg && !rr->pWnd && IsDialogMessage(root, &m)) return true;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return true;
}

} // namespace v3d_internal

using namespace v3d_internal;

// ---- Sending and posting -------------------------------------------------------------------

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == HWND_BROADCAST) {
        // Iterates over a copy, since handlers may create, destroy or reorder top-level windows;
        // those gone meanwhile are skipped.
        std::vector<HWND> tops = Desktop()->children;
        for (HWND t : tops)
            if (IsWindow(t)) SendMessage(t, Msg, wParam, lParam);
        return 0;
    }
    WndRec* r = Rec(hWnd);
    if (!r) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    State& s = S();
    if (HasHooks(WH_CALLWNDPROC)) {
        CWPSTRUCT cwp{lParam, wParam, Msg, hWnd};
        CallHooks(WH_CALLWNDPROC, HC_ACTION, 0, (LPARAM)&cwp);
        // The hook may have destroyed the window, so the record pointer is fetched again.
        if (!(r = Rec(hWnd))) return 0;
    }
    WNDPROC proc = r->proc;
    // nothing of the record is touched after the call: the window may be gone by then
    ++s.sendDepth;
    LRESULT res = proc(hWnd, Msg, wParam, lParam);
    --s.sendDepth;
    if (HasHooks(WH_CALLWNDPROCRET)) {
        CWPRETSTRUCT ret{res, lParam, wParam, Msg, hWnd};
        CallHooks(WH_CALLWNDPROCRET, HC_ACTION, 0, (LPARAM)&ret);
    }
    return res;
}

// ---- Hooks ---------------------------------------------------------------------------------

namespace {
struct HookRec {
    int id;
    HOOKPROC proc;
    HHOOK handle;
};
std::vector<HookRec>& Hooks()
{
    // Allocated on first use and not freed, so the list stays usable while static objects are
    // destroyed.
    static auto* v = new std::vector<HookRec>; // newest first
    return *v;
}
} // namespace

namespace v3d_internal {

bool HasHooks(int id)
{
    for (auto& h : Hooks())
        if (h.id == id) return true;
    return false;
}

// Calls only the newest hook of this kind; older ones run only if it passes the call on through
// CallNextHookEx. The procedure is copied first because it may unhook itself and change the list.
LRESULT CallHooks(int id, int code, WPARAM w, LPARAM l)
{
    for (auto& h : Hooks())
        if (h.id == id) {
            HOOKPROC p = h.proc;
            return p(code, w, l);
        }
    return 0;
}

} // namespace v3d_internal

HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD)
{
    if (!lpfn) return nullptr;
    static uintptr_t next = 0x6000;
    HHOOK h = reinterpret_cast<HHOOK>(next += 4);
    Hooks().insert(Hooks().begin(), HookRec{idHook, lpfn, h});
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK hhk)
{
    auto& v = Hooks();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->handle == hhk) {
            v.erase(it);
            return TRUE;
        }
    return FALSE;
}

// Finds the caller's place in the list by its handle and runs the next older hook of the same
// kind. A hook that has already been removed has no place there, so the chain ends with 0.
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam)
{
    auto& v = Hooks();
    auto it = std::find_if(v.begin(), v.end(), [hhk](const HookRec& h) { return h.handle == hhk; });
    if (it == v.end()) return 0;
    int id = it->id;
    for (++it; it != v.end(); ++it)
        if (it->id == id) {
            HOOKPROC p = it->proc;
            return p(nCode, wParam, lParam);
        }
    return 0;
}

DWORD GetCurrentThreadId()
{
    return 1;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc) return 0;
    return proc(hWnd, Msg, wParam, lParam);
}

// A null window is accepted and queues a message without a window, which is how PostThreadMessage
// works. A broadcast queues one copy for each top-level window that exists now.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd && hWnd != HWND_BROADCAST && !IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    State& s = S();
    MSG m{hWnd, Msg, wParam, lParam, (DWORD)s.clock, s.cursor};
    if (hWnd == HWND_BROADCAST) {
        for (HWND t : Desktop()->children) {
            m.hwnd = t;
            s.posted.push_back(m);
        }
        return TRUE;
    }
    s.posted.push_back(m);
    return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return PostMessage(nullptr, Msg, wParam, lParam);
}

void PostQuitMessage(int nExitCode)
{
    S().quit = true;
    S().quitCode = nExitCode;
}

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT lo, UINT hi, UINT flags)
{
    MSG m;
    if (!Peek(&m, hWnd, lo, hi, flags)) return FALSE;
    if (lpMsg) *lpMsg = m;
    return TRUE;
}

// Does not wait. When nothing is pending it hands out a WM_QUIT of its own and returns FALSE,
// which ends the caller's loop instead of blocking it.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT lo, UINT hi)
{
    MSG m;
    if (!Peek(&m, hWnd, lo, hi, PM_REMOVE)) {
        std::memset(&m, 0, sizeof m);
        m.message = WM_QUIT;
    }
    if (lpMsg) *lpMsg = m;
    return m.message != WM_QUIT;
}

BOOL WaitMessage()
{
    return PlatformHasPendingMessages() ? TRUE : FALSE;
}

DWORD GetQueueStatus(UINT)
{
    return PlatformHasPendingMessages() ? 1u : 0u;
}

BOOL InSendMessage()
{
    return FALSE;
}

// Uses the key state as of the last retrieved input, so a Shift injected later does not affect
// this key. A result of 0 means the key yields no character.
static UINT CharOfKey(UINT vk)
{
    const BYTE* k = S().keys;
    bool shift = (k[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (k[VK_CONTROL] & 0x80) != 0;
    bool caps = (k[VK_CAPITAL] & 0x01) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives the control codes 1 to 26, so Ctrl+C gives 3. Ctrl with the
        // other keys gives nothing.
        if (ctrl) return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other out: exactly one of them gives a capital.
        return (shift != caps) ? vk : vk + ('a' - 'A');
    }
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        // The table is indexed by digit, so Shift+5 picks '%'.
        return shift ? (UINT)(unsigned char)shifted[vk - '0'] : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_DECIMAL: return '.';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_MULTIPLY: return '*';
    case VK_DIVIDE: return '/';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    default: return 0;
    }
}

BOOL TranslateMessage(const MSG* m)
{
    if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return FALSE;
    UINT ch = CharOfKey((UINT)m->wParam);
    if (!ch) return FALSE;
    MSG c = *m;
    c.message = m->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    c.wParam = ch;
    // Put at the front so the character arrives before anything already posted and before the next
    // key event, which keeps typed text in order.
    S().posted.push_front(c);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* m)
{
    if (!m) return 0;
    // A timer with a callback bypasses the window procedure, so it works for thread timers without
    // a window too.
    if (m->message == WM_TIMER && m->lParam) {
        TIMERPROC proc = (TIMERPROC)m->lParam;
        proc(m->hwnd, WM_TIMER, (UINT_PTR)m->wParam, (DWORD)S().clock);
        return 0;
    }
    WndRec* target = m->hwnd ? Rec(m->hwnd) : nullptr;
    if (!target) return 0;
    // a dispatched message goes straight to the procedure (the send hooks do not see it)
    WNDPROC proc = target->proc;
    LRESULT res = proc(m->hwnd, m->message, m->wParam, m->lParam);
    if (m->message == WM_PAINT) {
        // a window that did not validate its update region would be painted forever
        if (WndRec* r = Rec(m->hwnd)) {
            r->hasUpdate = false;
            r->erase = false;
        }
    }
    return res;
}

DWORD GetMessagePos()
{
    const POINT& p = S().current.pt;
    return (DWORD)MAKELONG((WORD)(short)p.x, (WORD)(short)p.y);
}

LONG GetMessageTime()
{
    return (LONG)S().current.time;
}

UINT RegisterWindowMessage(LPCTSTR lpString)
{
    static std::map<std::string, UINT> names;
    if (!lpString) return 0;
    std::string key = UpperName(lpString);
    auto it = names.find(key);
    if (it != names.end()) return it->second;
    // Names are not removed, so the count gives a fresh number: the first name gets 0xC000, the
    // second 0xC001. Names differing only in case share one number.
    UINT id = 0xC000 + (UINT)names.size();
    names[key] = id;
    return id;
}

// ---- Time and timers -----------------------------------------------------------------------

DWORD GetTickCount()
{
    return (DWORD)S().clock;
}
ULONGLONG GetTickCount64()
{
    return S().clock;
}
DWORD timeGetTime()
{
    return (DWORD)S().clock;
}
void Sleep(DWORD ms)
{
    // Only moves the clock. Timers that become due fire at the next retrieval of messages, not
    // during the call.
    S().clock += ms;
}
UINT GetDoubleClickTime()
{
    return 500;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    State& s = S();
    if (hWnd && !IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Besides matching the system minimum, this keeps a timer of 0 ms from being due again at once
    // after each firing, which would keep the pump busy.
    if (uElapse < USER_TIMER_MINIMUM) uElapse = USER_TIMER_MINIMUM;
    if (!hWnd) {
        // a thread timer: a new id unless an existing thread timer is named
        bool known = false;
        for (auto& t : s.timers)
            if (!t.hwnd && t.id == nIDEvent) known = true;
        // A thread timer's requested id counts only if it names an existing one; otherwise the
        // next free number is given out, and the caller must keep the returned value.
        if (!known) nIDEvent = s.nextThreadTimer++;
    }
    for (auto& t : s.timers)
        if (t.hwnd == hWnd && t.id == nIDEvent) {
            // Setting an existing timer again restarts its period instead of adding a second one.
            t.elapse = uElapse;
            t.due = s.clock + uElapse;
            t.proc = lpTimerFunc;
            return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
        }
    s.timers.push_back(Timer{hWnd, nIDEvent, uElapse, s.clock + uElapse, lpTimerFunc});
    // Zero means failure, so a window timer with id 0 reports 1. It is still stored under 0, and
    // KillTimer must be given 0.
    return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id)
{
    auto& t = S().timers;
    auto it = std::find_if(t.begin(), t.end(),
                           [&](const Timer& x) { return x.hwnd == hWnd && x.id == id; });
    if (it == t.end()) return FALSE;
    t.erase(it);
    return TRUE;
}

// With pump, time moves from one due timer to the next, so handlers see the clock at the moment
// they were due. From 0 with a 100 ms timer, advancing by 250 stops at 100, 200 and 250. Without
// pump the clock jumps straight to the end.
void PlatformAdvanceClock(DWORD ms, bool pump)
{
    State& s = S();
    ULONGLONG end = s.clock + ms;
    if (!pump) {
        s.clock = end;
        return;
    }
    PlatformPumpMessages();
    while (true) {
        ULONGLONG next = end;
        for (auto& t : s.timers)
            if (t.due > s.clock && t.due < next) next = t.due;
        // Handlers may move the clock themselves, even past the end during the first pump; the
        // maximum keeps this line from turning it back.
        s.clock = std::max(s.clock, next);
        PlatformPumpMessages();
        if (s.clock >= end) break;
    }
}

ULONGLONG PlatformGetClock()
{
    return S().clock;
}
void PlatformSetClock(ULONGLONG ms)
{
    // Timers hold absolute due times, so setting the clock back delays them and setting it forward
    // makes them due.
    S().clock = ms;
}

// ---- Pumping -------------------------------------------------------------------------------

int PlatformPumpMessages(int maxMessages)
{
    int n = 0;
    while (n < maxMessages && ProcessOneMessage()) ++n;
    return n;
}

bool PlatformHasPendingMessages()
{
    MSG m;
    return Peek(&m, nullptr, 0, 0, PM_NOREMOVE, true);
}

// Drops posted messages, input and a pending quit. Timers, update regions and key state stay, so
// paint and timer messages can still follow.
void PlatformFlushMessages()
{
    State& s = S();
    s.posted.clear();
    s.input.clear();
    s.quit = false;
}

// ---- Focus and activation ------------------------------------------------------------------

HWND GetFocus()
{
    return S().focus;
}

// Returns the previous focus window. Null is returned on refusal, but also when nothing had the
// focus before, so it is not a sure sign of failure.
HWND SetFocus(HWND hWnd)
{
    State& s = S();
    HWND old = s.focus;
    if (hWnd == old) return old;
    if (hWnd) {
        WndRec* r = Rec(hWnd);
        if (!r || (r->style & WS_DISABLED)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // A disabled or minimized ancestor blocks the focus as well, not just the window's own
        // state.
        for (WndRec* a = r; a && a->hwnd != s.desktop; a = Rec(a->parent))
            if ((a->style & WS_DISABLED) || a->iconic) return nullptr;
        HWND top = GetAncestor(hWnd, GA_ROOT);
        if (top && top != s.active) {
            // Activation comes first and its handlers may set the focus themselves. The old value
            // is therefore read again, and the job is done if they already chose this window.
            SetActiveWindow(top);
            if (s.focus == hWnd) return old;
            old = s.focus;
            if (!IsWindow(hWnd)) return nullptr;
        }
    }
    // A nonzero answer from the hook refuses the change before any state is touched.
    if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_SETFOCUS, (WPARAM)hWnd, (LPARAM)old))
        return nullptr;
    s.focus = hWnd;
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, (WPARAM)hWnd, 0);
    if (hWnd && s.focus == hWnd && IsWindow(hWnd)) SendMessage(hWnd, WM_SETFOCUS, (WPARAM)old, 0);
    return old;
}

HWND GetActiveWindow()
{
    return S().active;
}
HWND GetForegroundWindow()
{
    return S().active;
}

// A child handle stands for its top-level window. Null deactivates the current window and also
// takes the focus away.
HWND SetActiveWindow(HWND hWnd)
{
    State& s = S();
    HWND old = s.active;
    if (hWnd) {
        WndRec* r = Rec(hWnd);
        if (!r) return nullptr;
        hWnd = GetAncestor(hWnd, GA_ROOT);
        if (!hWnd) return nullptr;
    }
    if (hWnd == old) return old;
    if (hWnd && HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_ACTIVATE, (WPARAM)hWnd, 0))
        return nullptr;
    s.active = hWnd;
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (IsWindow(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, (LPARAM)hWnd);
    }
    // The handlers of the window being deactivated may have activated another one; in that case
    // the rest is skipped.
    if (hWnd && s.active == hWnd && IsWindow(hWnd)) {
        WndRec* r = Rec(hWnd);
        if (r && IsTopLevel(r)) {
            // bring it to the top of its band
            auto& c = Desktop()->children;
            c.erase(std::remove(c.begin(), c.end(), hWnd), c.end());
            auto it = c.begin();
            if (!(r->exStyle & WS_EX_TOPMOST))
                while (it != c.end() && Rec(*it) && (Rec(*it)->exStyle & WS_EX_TOPMOST)) ++it;
            c.insert(it, hWnd);
        }
        SendMessage(hWnd, WM_NCACTIVATE, TRUE, 0);
        if (IsWindow(hWnd) && s.active == hWnd)
            SendMessage(hWnd, WM_ACTIVATE, WA_ACTIVE, (LPARAM)old);
    } else if (!hWnd && s.focus) {
        HWND f = s.focus;
        s.focus = nullptr;
        SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
    return old;
}

BOOL SetForegroundWindow(HWND hWnd)
{
    if (!IsWindow(hWnd)) return FALSE;
    // The result is not passed on: TRUE says the handle was live, even if a hook refused the
    // activation.
    SetActiveWindow(hWnd);
    return TRUE;
}

HWND GetCapture()
{
    return S().capture;
}

HWND SetCapture(HWND hWnd)
{
    State& s = S();
    HWND old = s.capture;
    // A null or dead handle leaves the capture as it is; ReleaseCapture is the way to end it.
    if (!IsWindow(hWnd)) return old;
    s.capture = hWnd;
    if (old && old != hWnd && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, (LPARAM)hWnd);
    return old;
}

BOOL ReleaseCapture()
{
    State& s = S();
    HWND old = s.capture;
    s.capture = nullptr;
    if (old && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// ---- Cursor and keys -----------------------------------------------------------------------

BOOL GetCursorPos(LPPOINT p)
{
    if (!p) return FALSE;
    *p = S().cursor;
    return TRUE;
}

BOOL SetCursorPos(int X, int Y)
{
    State& s = S();
    // Clamped to the screen, so -5 becomes 0 and a value past the right edge becomes the width
    // minus 1. The move event is queued even if the position did not change.
    X = std::max(0, std::min(X, GetSystemMetrics(SM_CXSCREEN) - 1));
    Y = std::max(0, std::min(Y, GetSystemMetrics(SM_CYSCREEN) - 1));
    s.cursor = POINT{X, Y};
    QueueInput(WM_MOUSEMOVE, s.cursor, 0, 0);
    return TRUE;
}

HCURSOR SetCursor(HCURSOR h)
{
    HCURSOR old = S().cursorShape;
    S().cursorShape = h;
    return old;
}

HCURSOR GetCursor()
{
    return S().cursorShape;
}
HCURSOR PlatformCurrentCursor()
{
    return S().cursorShape;
}

int ShowCursor(BOOL bShow)
{
    static int count = 0;
    count += bShow ? 1 : -1;
    return count;
}

BOOL ClipCursor(const RECT*)
{
    return TRUE;
}

SHORT GetKeyState(int vk)
{
    BYTE b = S().keys[vk & 0xFF];
    // A held key sets the top bit and makes the result negative, while the low bit carries the
    // toggle: table value 0x81 gives 0x8001.
    return (SHORT)(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vk)
{
    BYTE b = S().asyncKeys[vk & 0xFF];
    return (SHORT)((b & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(PBYTE p)
{
    if (!p) return FALSE;
    std::memcpy(p, S().keys, 256);
    return TRUE;
}

BOOL MessageBeep(UINT)
{
    return TRUE;
}

static POINT g_caret{0, 0};
BOOL CreateCaret(HWND, HBITMAP, int, int)
{
    return TRUE;
}
BOOL DestroyCaret()
{
    return TRUE;
}
BOOL ShowCaret(HWND)
{
    return TRUE;
}
BOOL HideCaret(HWND)
{
    return TRUE;
}
BOOL SetCaretPos(int X, int Y)
{
    g_caret = POINT{X, Y};
    return TRUE;
}
BOOL GetCaretPos(LPPOINT p)
{
    if (p) *p = g_caret;
    return p != nullptr;
}

// ---- Input injection -----------------------------------------------------------------------

static POINT ToScreen(HWND hWnd, int x, int y)
{
    POINT p{x, y};
    // With a null window the coordinates are taken as screen coordinates already.
    if (hWnd) ClientToScreen(hWnd, &p);
    return p;
}

// Queues a move only when the position changes, so a second click on the same spot adds no move
// between the presses.
static void MoveTo(POINT p)
{
    State& s = S();
    if (p.x != s.cursor.x || p.y != s.cursor.y) {
        s.cursor = p;
        QueueInput(WM_MOUSEMOVE, p, 0, 0);
    }
}

static UINT DownMsg(MouseButton b)
{
    return b == MouseButton::Left    ? WM_LBUTTONDOWN
           : b == MouseButton::Right ? WM_RBUTTONDOWN
                                     : WM_MBUTTONDOWN;
}

void PlatformMouseMove(HWND hWnd, int x, int y, bool pump)
{
    POINT p = ToScreen(hWnd, x, y);
    S().cursor = p;
    QueueInput(WM_MOUSEMOVE, p, 0, 0);
    if (pump) PlatformPumpMessages();
}

void PlatformMouseDown(HWND hWnd, int x, int y, MouseButton b, bool pump)
{
    POINT p = ToScreen(hWnd, x, y);
    MoveTo(p);
    QueueInput(DownMsg(b), p, 0, 0);
    if (pump) PlatformPumpMessages();
}

void PlatformMouseUp(HWND hWnd, int x, int y, MouseButton b, bool pump)
{
    POINT p = ToScreen(hWnd, x, y);
    MoveTo(p);
    // The release message follows the press message by one for each button, 0x201 and 0x202 for
    // the left.
    QueueInput(DownMsg(b) + 1, p, 0, 0);
    if (pump) PlatformPumpMessages();
}

void PlatformClick(HWND hWnd, int x, int y, MouseButton b, bool pump)
{
    // Only the release pumps, so both events are queued before a handler runs and the window
    // cannot move between the two coordinate conversions.
    PlatformMouseDown(hWnd, x, y, b, false);
    PlatformMouseUp(hWnd, x, y, b, pump);
}

void PlatformDoubleClick(HWND hWnd, int x, int y, MouseButton b, bool pump)
{
    // All four events carry the same clock time, so the interval test for a double click is met.
    // The window's class must still have CS_DBLCLKS to receive the double-click message.
    PlatformClick(hWnd, x, y, b, false);
    PlatformClick(hWnd, x, y, b, pump);
}

void PlatformWheel(HWND hWnd, int x, int y, int delta, bool pump)
{
    POINT p = ToScreen(hWnd, x, y);
    MoveTo(p);
    QueueInput(WM_MOUSEWHEEL, p, 0, delta);
    if (pump) PlatformPumpMessages();
}

void PlatformKeyDown(UINT vk, bool pump)
{
    // The asynchronous key state changes here at once; the message and the ordinary key state
    // follow when the event is retrieved.
    QueueInput(WM_KEYDOWN, S().cursor, vk, 0);
    if (pump) PlatformPumpMessages();
}

void PlatformKeyUp(UINT vk, bool pump)
{
    QueueInput(WM_KEYUP, S().cursor, vk, 0);
    if (pump) PlatformPumpMessages();
}

void PlatformKeyPress(UINT vk, bool pump)
{
    PlatformKeyDown(vk, false);
    PlatformKeyUp(vk, pump);
}

// Sends one WM_CHAR per byte without key-down or key-up events, so a two-byte character arrives as
// two messages and the key state stays unchanged. Null text counts as empty.
void PlatformTypeText(const char* text, bool pump)
{
    for (const char* p = text ? text : ""; *p; ++p)
        QueueInput(WM_CHAR, S().cursor, (UINT)(unsigned char)*p, 0);
    if (pump) PlatformPumpMessages();
}

void PlatformScroll(HWND hWnd, int nBar, int nCode, int nPos)
{
    WndRec* r = Rec(hWnd);
    if (!r || (nBar != SB_HORZ && nBar != SB_VERT)) return;
    // Stored before the message is sent, so the handler can read the full position. The message
    // itself holds only 16 bits: 70000 arrives there as 4464.
    if (nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION) r->sb[nBar].nTrackPos = nPos;
    SendMessage(hWnd, nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM((WORD)nCode, (WORD)nPos), 0);
}

// Changes both tables directly without queuing an event, so no window is told.
void PlatformSetKeyState(UINT vk, bool down)
{
    SetKey(S().keys, vk, down);
    SetKey(S().asyncKeys, vk, down);
}

// Clears the state silently: a window holding the capture gets no WM_CAPTURECHANGED and no move is
// queued. Forgetting the last clicked window makes the next press a single click. Focus,
// activation and posted messages are kept.
void PlatformResetInput()
{
    State& s = S();
    std::memset(s.keys, 0, sizeof s.keys);
    std::memset(s.asyncKeys, 0, sizeof s.asyncKeys);
    s.capture = nullptr;
    s.cursor = POINT{0, 0};
    s.lastClickWnd = nullptr;
    s.input.clear();
}
