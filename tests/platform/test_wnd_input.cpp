// Input routing and state: capture, the virtual cursor, the wheel, key states, topmost
// windows under the cursor, and the device-context seam of painting.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/wnd/DcProvider.h"
#include "platform/wnd/PlatformTest.h"

namespace {

// Calls PlatformResetWindows on both sides of a test, so windows left by one test do not affect
// the next, even when a failed ASSERT leaves a body early.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        // Saved before the body can swap it. TearDown puts it back unconditionally, so a test that
        // installs its own provider needs no cleanup code.
        m_provider = v3d_internal::PlatformGetDcProvider();
    }
    void TearDown() override
    {
        // Put back the GDI's provider, so that later tests in this process still paint.
        v3d_internal::PlatformSetDcProvider(m_provider);
        // Comes after the provider is restored: a provider declared in the test body is already
        // destroyed by now, and a reset that reached it would use a dangling pointer.
        PlatformResetWindows();
    }

private:
    v3d_internal::IDcProvider* m_provider = nullptr;
};

// Records the mouse and wheel messages it gets, in client coordinates.
class CMouseWnd : public CWnd {
public:
    std::vector<std::string> m_log;
    bool m_captureOnDown = false;
    // Makes a child with id 1 when a parent is given, else a borderless pop-up. As the pop-up has
    // no frame, its client origin is its screen position, which the expected coordinates rely on.
    BOOL Make(int x, int y, int cx, int cy, CWnd* parent = nullptr, DWORD ex = 0)
    {
        if (parent)
            return CreateEx(ex, AfxRegisterWndClass(0), "m", WS_CHILD | WS_VISIBLE,
                            CRect(x, y, x + cx, y + cy), parent, 1);
        return CreateEx(ex, AfxRegisterWndClass(0), "m", WS_POPUP | WS_VISIBLE, x, y, cx, cy,
                        nullptr, nullptr);
    }

protected:
    void Add(const char* what, CPoint p)
    {
        m_log.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    afx_msg void OnMouseMove(UINT, CPoint p) { Add("move", p); }
    afx_msg void OnLButtonDown(UINT, CPoint p)
    {
        Add("down", p);
        // Taken inside the button handler, so the moves and the release that follow come here even
        // when the cursor is over another window.
        if (m_captureOnDown) SetCapture();
    }
    afx_msg void OnLButtonUp(UINT, CPoint p)
    {
        Add("up", p);
        // The ownership check keeps a window that merely sees a button release from dropping a
        // capture held by another window.
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    }
    afx_msg BOOL OnMouseWheel(UINT, short z, CPoint p)
    {
        // WM_MOUSEWHEEL carries screen coordinates and they are logged unconverted, unlike those
        // of the other handlers. Returning TRUE marks the turn as handled, so it goes no further
        // up the parent chain.
        Add(z > 0 ? "wheel+" : "wheel-", p);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMouseWnd, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

TEST_F(InputTest, CaptureKeepsTheMouseAndTheCursorMoveGoesToTheWindowUnderIt)
{
    CMouseWnd a, b;
    ASSERT_TRUE(a.Make(0, 0, 100, 100));
    ASSERT_TRUE(b.Make(200, 0, 100, 100));
    a.m_captureOnDown = true;
    PlatformMouseDown(a.m_hWnd, 10, 10);
    // Client point 5,5 of b is screen point 205,5. Since a sits at the screen origin, its log
    // shows 205,5 for both the move and the release.
    PlatformMouseMove(b.m_hWnd, 5, 5); // over b, but a has the capture
    PlatformMouseUp(b.m_hWnd, 5, 5);
    EXPECT_EQ(a.m_log,
              (std::vector<std::string>{"move 10,10", "down 10,10", "move 205,5", "up 205,5"}));
    EXPECT_TRUE(b.m_log.empty());
    EXPECT_EQ(::GetCapture(), nullptr);

    a.m_log.clear();
    ::SetCursorPos(250, 50); // moving the cursor queues a move to the window under it
    PlatformPumpMessages();
    // Screen point 250,50 less b's origin 200,0 gives 50,50. It reaches b because a released the
    // capture on button up.
    EXPECT_EQ(b.m_log, (std::vector<std::string>{"move 50,50"}));
    EXPECT_TRUE(a.m_log.empty());
}

TEST_F(InputTest, WheelGoesToTheFocusAndUnhandledWheelTurnsReachTheParent)
{
    CMouseWnd top;
    ASSERT_TRUE(top.Make(0, 0, 300, 300));
    // Created through the plain API with no CWnd attached, so no message map handles the wheel
    // here and the default window procedure passes it to the parent.
    HWND child = ::CreateWindowEx(0, AfxRegisterWndClass(0), "c", WS_CHILD | WS_VISIBLE, 10, 10, 50,
                                  50, top.m_hWnd, (HMENU)3, nullptr, nullptr);
    ::SetFocus(child);
    PlatformWheel(top.m_hWnd, 200, 200, -WHEEL_DELTA);
    // the plain child passes it on; the point is in screen coordinates
    ASSERT_FALSE(top.m_log.empty());
    // The check before this has to be an ASSERT, because back() on an empty vector is undefined.
    EXPECT_EQ(top.m_log.back(), "wheel- 200,200");
}

TEST_F(InputTest, KeyStateFollowsTheMessagesAndAsyncStateTheInput)
{
    CMouseWnd w;
    ASSERT_TRUE(w.Make(0, 0, 100, 100));
    w.SetFocus();
    PlatformKeyDown(VK_SHIFT, false);
    // Bit 0x8000 means the key is down. Bit 1, used at the end of the test, is the toggle state.
    EXPECT_TRUE(::GetAsyncKeyState(VK_SHIFT) & 0x8000); // pressed on the keyboard
    EXPECT_FALSE(::GetKeyState(VK_SHIFT) & 0x8000);     // its message not read yet
    PlatformPumpMessages();
    EXPECT_TRUE(::GetKeyState(VK_SHIFT) & 0x8000);
    PlatformMouseDown(w.m_hWnd, 1, 1);
    EXPECT_TRUE(::GetKeyState(VK_LBUTTON) & 0x8000);
    PlatformMouseUp(w.m_hWnd, 1, 1);
    PlatformKeyUp(VK_SHIFT);
    EXPECT_FALSE(::GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(::GetKeyState(VK_LBUTTON) & 0x8000);
    // Caps Lock toggles
    PlatformKeyPress(VK_CAPITAL);
    EXPECT_EQ(::GetKeyState(VK_CAPITAL) & 1, 1);
    PlatformKeyPress(VK_CAPITAL);
    EXPECT_EQ(::GetKeyState(VK_CAPITAL) & 1, 0);
}

TEST_F(InputTest, TopmostWindowStaysAboveLaterActivatedWindows)
{
    // The two windows overlap from 50 to 99 on both axes, so point 60,60 lies in both, while
    // 120,120 lies in low alone.
    CMouseWnd low, tip;
    ASSERT_TRUE(tip.Make(0, 0, 100, 100));
    tip.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(tip.GetExStyle() & WS_EX_TOPMOST);
    ASSERT_TRUE(low.Make(50, 50, 100, 100)); // shown and activated after the topmost one
    EXPECT_EQ(::GetActiveWindow(), low.m_hWnd);
    EXPECT_EQ(::WindowFromPoint(POINT{60, 60}), tip.m_hWnd);
    EXPECT_EQ(::WindowFromPoint(POINT{120, 120}), low.m_hWnd);
    // Losing topmost status still leaves tip above the ordinary windows, so low has to be raised
    // explicitly before it can win at 60,60. The zero position and size are ignored because of the
    // SWP flags.
    tip.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    low.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(::WindowFromPoint(POINT{60, 60}), low.m_hWnd);
}

// A provider that records what painting asked of it.
struct RecordingProvider : v3d_internal::IDcProvider {
    struct Get {
        HWND hwnd;
        bool client;
        RECT clip;
    };
    std::vector<Get> gets;
    // Device contexts handed out and not yet released, with their windows. An empty map proves
    // that acquire and release calls were balanced.
    std::map<HDC, HWND> live;
    // Handles are made-up numbers with no GDI object behind them. The counter is raised before
    // use, so the first is 0x5008 and they stay distinct.
    uintptr_t next = 0x5000;
    int fills = 0;
    HDC AcquireWindowDC(HWND h, bool client, const RECT& clip) override
    {
        gets.push_back(Get{h, client, clip});
        HDC dc = reinterpret_cast<HDC>(next += 8);
        live[dc] = h;
        return dc;
    }
    void ReleaseWindowDC(HWND, HDC dc) override { live.erase(dc); }
    bool FillBackground(HDC, const RECT&, HBRUSH) override
    {
        ++fills;
        return true;
    }
    HWND WindowOfDC(HDC dc) override
    {
        auto it = live.find(dc);
        // Uses find, as indexing the map would insert an entry for an unknown handle and spoil the
        // check that live is empty.
        return it == live.end() ? nullptr : it->second;
    }
};

TEST_F(InputTest, PaintingTakesItsDeviceContextsFromTheProvider)
{
    RecordingProvider p;
    v3d_internal::PlatformSetDcProvider(&p);
    HWND h = ::CreateWindowEx(
        WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_WINDOW)), "w",
        WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 50, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    PlatformPumpMessages(); // the first paint: whole client area, background filled
    ASSERT_EQ(p.gets.size(), 1u);
    EXPECT_TRUE(p.gets[0].client);
    // Borders take 1 + 2 = 3 pixels on each side, so the 200 by 100 window has a client area of
    // 194 by 94.
    EXPECT_EQ(CRect(p.gets[0].clip), CRect(0, 0, 200 - 6, 100 - 6)); // border 1 + client edge 2
    EXPECT_EQ(p.fills, 1);
    EXPECT_TRUE(p.live.empty()); // released by EndPaint

    RECT part{5, 5, 20, 30};
    ::InvalidateRect(h, &part, FALSE);
    PlatformPumpMessages();
    ASSERT_EQ(p.gets.size(), 2u);
    EXPECT_EQ(CRect(p.gets[1].clip), CRect(part));
    EXPECT_EQ(p.fills, 1); // no erase asked

    // A window DC covers the frame too and has its origin at the window's corner, hence the full
    // 200 by 100 clip.
    HDC w = ::GetWindowDC(h);
    EXPECT_FALSE(p.gets.back().client);
    EXPECT_EQ(CRect(p.gets.back().clip), CRect(0, 0, 200, 100));
    // Has to be asked before ReleaseDC, which removes the handle from live and would make the
    // lookup give null.
    EXPECT_EQ(::WindowFromDC(w), h);
    ::ReleaseDC(h, w);
    RECT wr, cr;
    ASSERT_TRUE(v3d_internal::PlatformGetWindowScreenRects(h, &wr, &cr));
    EXPECT_EQ(CRect(wr), CRect(100, 50, 300, 150));
    EXPECT_EQ(CRect(cr), CRect(103, 53, 297, 147));
    int idx = -1;
    EXPECT_TRUE(v3d_internal::PlatformSysColorOfBrush(GetSysColorBrush(COLOR_WINDOW), &idx));
    EXPECT_EQ(idx, COLOR_WINDOW);
    // A class background may be a real brush or a system colour index plus one cast to a brush;
    // both forms have to map back to the index.
    EXPECT_TRUE(v3d_internal::PlatformSysColorOfBrush((HBRUSH)(COLOR_3DFACE + 1), &idx));
    EXPECT_EQ(idx, COLOR_3DFACE);
    ::DestroyWindow(h);
}

// A hook that subclasses every window of one class as it is created (as a menu-skinning kit
// does with the pop-up menus of its thread), and one that watches sent messages.
HHOOK g_cbt = nullptr;
// Hook procedures get no user pointer, so their handles, the replaced procedure and the counters
// have to be globals.
HHOOK g_cwp = nullptr;
WNDPROC g_oldProc = nullptr;
int g_subclassedCreates = 0;
int g_sentCreates = 0;

LRESULT SubclassedProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_CREATE) ++g_subclassedCreates;
    return ::CallWindowProc(g_oldProc, h, m, w, l);
}

LRESULT CbtProc(int code, WPARAM w, LPARAM l)
{
    // This notice comes before the window gets WM_CREATE, so a procedure swapped in here already
    // sees that message.
    if (code == HCBT_CREATEWND) {
        HWND h = reinterpret_cast<HWND>(w);
        char cls[64];
        ::GetClassName(h, cls, sizeof cls);
        // The comparison is case sensitive and works on the registered spelling "Static", although
        // the test asks for "STATIC".
        if (std::string(cls) == "Static") {
            g_oldProc = (WNDPROC)::SetWindowLongPtr(h, GWLP_WNDPROC, (LONG_PTR)&SubclassedProc);
        }
        (void)l;
    }
    // The result matters: a nonzero answer to HCBT_CREATEWND would stop the window from being
    // created.
    return ::CallNextHookEx(g_cbt, code, w, l);
}

LRESULT CwpProc(int code, WPARAM w, LPARAM l)
{
    auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
    if (cwp->message == WM_CREATE) ++g_sentCreates;
    return ::CallNextHookEx(g_cwp, code, w, l);
}

TEST_F(InputTest, ThreadHooksSeeCreationAndSentMessages)
{
    g_cbt = ::SetWindowsHookEx(WH_CBT, CbtProc, nullptr, ::GetCurrentThreadId());
    g_cwp = ::SetWindowsHookEx(WH_CALLWNDPROC, CwpProc, nullptr, ::GetCurrentThreadId());
    HWND top = ::CreateWindowEx(0, AfxRegisterWndClass(0), "t", WS_POPUP, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
    HWND st =
        ::CreateWindowEx(0, "STATIC", "s", WS_CHILD, 0, 0, 10, 10, top, (HMENU)5, nullptr, nullptr);
    ASSERT_TRUE(top && st);
    EXPECT_EQ(g_subclassedCreates, 1); // only the static, and already for its WM_CREATE
    // One WM_CREATE for top and one for the static, both sent, so the hook counts two while the
    // subclass counts one.
    EXPECT_EQ(g_sentCreates, 2);
    ::PostMessage(st, WM_CREATE, 0, 0); // posted and dispatched: not a sent message
    PlatformPumpMessages();
    EXPECT_EQ(g_sentCreates, 2);
    EXPECT_EQ(g_subclassedCreates, 2);
    EXPECT_TRUE(::UnhookWindowsHookEx(g_cbt));
    EXPECT_TRUE(::UnhookWindowsHookEx(g_cwp));
    ::CreateWindowEx(0, "STATIC", "s2", WS_CHILD, 0, 0, 10, 10, top, (HMENU)6, nullptr, nullptr);
    // The second static is neither counted nor subclassed. The first one still runs through
    // SubclassedProc, so g_oldProc has to stay valid until top is destroyed.
    EXPECT_EQ(g_sentCreates, 2);
    EXPECT_EQ(g_subclassedCreates, 2);
    ::DestroyWindow(top);
}

} // namespace
