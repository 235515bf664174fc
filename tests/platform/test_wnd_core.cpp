// Window system core: re-entrant sends with destruction, destruction order, the posted queue,
// timers on the platform clock, focus moves, click activation and scroll bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"

namespace {

// Drives the emulated window system through real CWnd objects and raw window calls, then checks
// what the windows saw. Small probe windows record the messages they receive in members or in a
// global log, and each test compares that record with an exact order or count. Windows and other
// platform state are reset around every test. Time moves only when a test advances the platform
// clock, and queued messages are handled when a test pumps or reads them, so timer, paint and
// queue results are repeatable.
class WndTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetWindows(); }
    void TearDown() override { PlatformResetWindows(); }
};

// Points at a vector local to the running test. Null switches recording off, so the tests clear it
// once the destruction they watch is over.
std::vector<std::string>* g_log = nullptr;

void Log(const std::string& s)
{
    if (g_log) g_log->push_back(s);
}

// A window that records its messages and can destroy itself from inside a handler.
class CProbeWnd : public CWnd {
public:
    explicit CProbeWnd(std::string name, bool deleteSelf = false)
        : m_name(std::move(name)), m_deleteSelf(deleteSelf)
    {}
    std::string m_name;
    // Set this only for objects made with new: PostNcDestroy then runs delete on them, which would
    // be wrong for the probes the tests keep on the stack.
    bool m_deleteSelf;
    int m_timers = 0;
    std::vector<HWND> m_killFocusTo;
    std::vector<HWND> m_setFocusFrom;
    // Points outside the object, because the result has to be readable after the object itself is
    // deleted.
    bool* m_deleted = nullptr;

    BOOL CreateChild(CWnd* parent, const RECT& rc, UINT id, DWORD style = WS_VISIBLE)
    {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), m_name.c_str(), WS_CHILD | style, rc,
                        parent, id);
    }
    // Takes corner coordinates but passes a width and height on: (300, 300, 400, 400) becomes a
    // 100 by 100 window at (300, 300). The owner may be null.
    BOOL CreatePopup(CWnd* owner, const RECT& rc, DWORD style = WS_VISIBLE)
    {
        return CreateEx(0, AfxRegisterWndClass(0), m_name.c_str(), WS_POPUP | style, rc.left,
                        rc.top, rc.right - rc.left, rc.bottom - rc.top,
                        owner ? owner->m_hWnd : nullptr, nullptr);
    }

protected:
    afx_msg void OnDestroy()
    {
        // Logged before the base handler, so the entry marks when the message arrived.
        Log(m_name + ":WM_DESTROY");
        CWnd::OnDestroy();
    }
    afx_msg void OnNcDestroy()
    {
        Log(m_name + ":WM_NCDESTROY");
        // Must stay last. The base handler detaches the handle and calls PostNcDestroy, which may
        // delete this object, so no member can be used after it.
        CWnd::OnNcDestroy();
    }
    // The depth counts nested sends to the same window. With 2 it re-enters with 1 and then 0, the
    // innermost call destroys the window, and all three calls then unwind through a handler whose
    // object may be deleted. Each logs one "after:" line.
    afx_msg LRESULT OnSelfDestroy(WPARAM depth, LPARAM)
    {
        // Copied to the stack because m_hWnd may lie in freed memory by the time the handle is
        // tested below.
        HWND h = m_hWnd;
        Log(m_name + ":enter");
        if (depth > 0)
            ::SendMessage(h, WM_APP, depth - 1, 0); // re-enter; the inner call destroys
        else
            DestroyWindow();
        // the object may be gone here: only the handle is used
        Log(std::string("after:") + (::IsWindow(h) ? "alive" : "gone"));
        // A fixed nonzero answer, so the test can tell that the result still travels back through
        // the send although the window is gone.
        return 7;
    }
    afx_msg void OnTimer(UINT_PTR) { ++m_timers; }
    afx_msg void OnSetFocus(CWnd* pOld) { m_setFocusFrom.push_back(pOld ? pOld->m_hWnd : nullptr); }
    afx_msg void OnKillFocus(CWnd* pNew) { m_killFocusTo.push_back(pNew ? pNew->m_hWnd : nullptr); }
    void PostNcDestroy() override
    {
        if (m_deleteSelf) {
            // The flag is written before the delete, as the pointer to it is itself a member.
            if (m_deleted) *m_deleted = true;
            delete this;
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_WM_DESTROY()
ON_WM_NCDESTROY()
ON_MESSAGE(WM_APP, &CProbeWnd::OnSelfDestroy)
ON_WM_TIMER()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

TEST_F(WndTest, WindowDestroyedInsideItsOwnHandlerIsNotTouchedAfterwards)
{
    // depth 0: the handler destroys its window; depth 2: the destruction happens two sends deep
    for (int depth : {0, 2}) {
        std::vector<std::string> log;
        g_log = &log;
        bool deleted = false;
        // Deletes itself during destruction, so the test never frees it and must not use w after
        // the send.
        auto* w = new CProbeWnd("w", true);
        w->m_deleted = &deleted;
        ASSERT_TRUE(w->CreatePopup(nullptr, CRect(0, 0, 100, 100)));
        HWND h = w->m_hWnd;
        LRESULT r = ::SendMessage(h, WM_APP, (WPARAM)depth, 0);
        g_log = nullptr;
        EXPECT_EQ(r, 7);
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(::IsWindow(h));
        // the destroyed window's handle names nothing any more
        EXPECT_EQ(::SendMessage(h, WM_APP, 0, 0), 0);
        EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
        int afters = 0;
        for (auto& s : log)
            if (s == "after:gone") ++afters;
        // One line for each nested call: depth 0 gives 1, depth 2 gives 3.
        EXPECT_EQ(afters, depth + 1) << "depth " << depth;
    }
}

TEST_F(WndTest, DestroyGoesToOwnedPopupsFirstThenParentBeforeChildren)
{
    std::vector<std::string> log;
    g_log = &log;
    // Stack objects without self-deletion, so their handles can still be inspected after the
    // windows are destroyed.
    CProbeWnd top("top"), child("child"), grand("grand"), owned("owned");
    ASSERT_TRUE(top.CreatePopup(nullptr, CRect(0, 0, 300, 300)));
    ASSERT_TRUE(child.CreateChild(&top, CRect(0, 0, 100, 100), 10));
    ASSERT_TRUE(grand.CreateChild(&child, CRect(0, 0, 50, 50), 11));
    ASSERT_TRUE(owned.CreatePopup(&top, CRect(10, 10, 60, 60)));
    EXPECT_EQ(::GetParent(owned.m_hWnd), top.m_hWnd); // a pop-up's parent is its owner
    EXPECT_EQ(top.GetDlgItem(10), &child);
    top.DestroyWindow();
    g_log = nullptr;
    // The owned pop-up is finished completely before its owner starts. In the child tree
    // WM_DESTROY runs downwards from the parent and WM_NCDESTROY comes back upwards, so top has
    // the last entry.
    const std::vector<std::string> expected = {
        "owned:WM_DESTROY", "owned:WM_NCDESTROY", "top:WM_DESTROY",     "child:WM_DESTROY",
        "grand:WM_DESTROY", "grand:WM_NCDESTROY", "child:WM_NCDESTROY", "top:WM_NCDESTROY"};
    EXPECT_EQ(log, expected);
    for (CWnd* w : {(CWnd*)&top, (CWnd*)&child, (CWnd*)&grand, (CWnd*)&owned})
        EXPECT_EQ(w->m_hWnd, nullptr); // detached at WM_NCDESTROY
}

// Creation fails when WM_CREATE answers -1; the object is detached again.
class CRefuseWnd : public CWnd {
protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRefuseWnd, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(WndTest, CreationFailsWhenCreateAnswersMinusOne)
{
    CRefuseWnd w;
    EXPECT_FALSE(
        w.CreateEx(0, AfxRegisterWndClass(0), "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_TRUE(PlatformAllWindows().empty());
}

std::vector<UINT>* g_seen = nullptr;
LRESULT RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // Messages below WM_USER, such as those sent during creation, are left out so that the
    // expected list holds just the posted ones.
    if (g_seen && m >= WM_USER) g_seen->push_back(m);
    if (m == WM_USER + 9)
        ::PostMessage(h, WM_USER + 10, 0, 0); // posted while dispatching: comes after the rest
    return ::DefWindowProc(h, m, w, l);
}

TEST_F(WndTest, PostedMessagesComeInOrderAndPeekCanLeaveThemQueued)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "TestRecorder";
    ::RegisterClass(&wc);
    HWND a = ::CreateWindowEx(0, "TestRecorder", "a", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
    HWND b = ::CreateWindowEx(0, "TestRecorder", "b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_TRUE(a && b);
    ::PostMessage(a, WM_USER + 1, 0, 0);
    ::PostMessage(b, WM_USER + 2, 0, 0);
    ::PostMessage(a, WM_USER + 9, 0, 0);
    ::PostMessage(nullptr, WM_USER + 3, 5, 0); // a thread message

    MSG m;
    // without removal the first message stays first
    ASSERT_TRUE(::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 1);
    ASSERT_TRUE(::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 1);
    // a window filter skips the others; a range filter too
    ASSERT_TRUE(::PeekMessage(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 2);
    // The queue now holds +1, +9 and +3, all outside the range +4 to +8.
    EXPECT_FALSE(::PeekMessage(&m, nullptr, WM_USER + 4, WM_USER + 8, PM_NOREMOVE));
    // the thread message is read with hWnd (HWND)-1
    ASSERT_TRUE(::PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 3);
    EXPECT_EQ(m.wParam, 5u);

    std::vector<UINT> seen;
    g_seen = &seen;
    // Only +1 and +9 are left at the start. Dispatching +9 posts +10, which the same loop picks
    // up. The +2 and +3 messages were removed above without being dispatched, so the procedure
    // never records them.
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessage(&m);
    }
    g_seen = nullptr;
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 9, WM_USER + 10}));

    // WM_QUIT ends GetMessage once the posted messages are read
    ::PostMessage(a, WM_USER + 11, 0, 0);
    ::PostQuitMessage(3);
    ASSERT_TRUE(::GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_USER + 11);
    EXPECT_FALSE(::GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    // The exit code given to PostQuitMessage arrives in wParam.
    EXPECT_EQ(m.wParam, 3u);
    // a message posted to a destroyed window is dropped
    ::PostMessage(a, WM_USER + 12, 0, 0);
    ::DestroyWindow(a);
    EXPECT_FALSE(::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    ::DestroyWindow(b);
}

TEST_F(WndTest, TimersFireAsTheClockPassesAndDieWithTheirWindow)
{
    CProbeWnd w("t");
    ASSERT_TRUE(w.CreatePopup(nullptr, CRect(0, 0, 10, 10)));
    ASSERT_EQ(w.SetTimer(111, 1000, nullptr), 111u);
    // One millisecond short of the first period.
    PlatformAdvanceClock(999);
    EXPECT_EQ(w.m_timers, 0);
    PlatformAdvanceClock(2501); // 1000, 2000, 3000
    EXPECT_EQ(w.m_timers, 3);
    // 999 + 2501. The exact value relies on the clock standing at zero when the test begins.
    EXPECT_EQ(::GetTickCount(), 3500u);
    // without pumping the clock moves and a late timer fires once
    PlatformAdvanceClock(5000, false);
    PlatformPumpMessages();
    // The clock went from 3500 to 8500, past the due times 4000 to 8000, yet the five missed
    // periods add a single call: 3 becomes 4.
    EXPECT_EQ(w.m_timers, 4);
    w.KillTimer(111);
    PlatformAdvanceClock(5000);
    EXPECT_EQ(w.m_timers, 4);

    // a timer of a destroyed window is gone with it
    auto* d = new CProbeWnd("d", true);
    ASSERT_TRUE(d->CreatePopup(nullptr, CRect(0, 0, 10, 10)));
    // Saved first, because DestroyWindow deletes the object d points to.
    HWND dh = d->m_hWnd;
    d->SetTimer(5, 100, nullptr);
    d->DestroyWindow();
    EXPECT_FALSE(::KillTimer(dh, 5));
    PlatformAdvanceClock(1000);
    EXPECT_FALSE(PlatformHasPendingMessages());
}

TEST_F(WndTest, HidingTheFocusedWindowOrItsParentMovesTheFocusToTheParent)
{
    struct Case {
        const char* what;
        int hide; // 0 the focused child itself, 1 its parent (the middle window)
    };
    for (const Case& c : {Case{"focused window", 0}, Case{"its parent", 1}}) {
        // SetUp runs once for the whole test, so each case needs its own reset.
        PlatformResetWindows();
        CProbeWnd top("top"), mid("mid"), leaf("leaf");
        ASSERT_TRUE(top.CreatePopup(nullptr, CRect(0, 0, 200, 200)));
        ASSERT_TRUE(mid.CreateChild(&top, CRect(0, 0, 150, 150), 1));
        ASSERT_TRUE(leaf.CreateChild(&mid, CRect(0, 0, 50, 50), 2));
        leaf.SetFocus();
        ASSERT_EQ(::GetFocus(), leaf.m_hWnd);
        CProbeWnd& hidden = c.hide == 0 ? leaf : mid;
        // Hiding the leaf sends the focus to mid. Hiding mid hides the leaf with it, so the focus
        // has to go one level higher, to top.
        HWND expectedFocus = c.hide == 0 ? mid.m_hWnd : top.m_hWnd;
        hidden.ShowWindow(SW_HIDE);
        EXPECT_EQ(::GetFocus(), expectedFocus) << c.what;
        ASSERT_EQ(leaf.m_killFocusTo.size(), 1u) << c.what;
        EXPECT_EQ(leaf.m_killFocusTo[0], expectedFocus) << c.what;
        CProbeWnd& receiver = c.hide == 0 ? mid : top;
        ASSERT_FALSE(receiver.m_setFocusFrom.empty()) << c.what;
        // The last entry is compared because the receiver may have gained the focus earlier, while
        // the windows were being set up.
        EXPECT_EQ(receiver.m_setFocusFrom.back(), leaf.m_hWnd) << c.what;
    }
}

TEST_F(WndTest, DestroyingTheFocusedWindowMovesTheFocusToItsParent)
{
    CProbeWnd top("top");
    ASSERT_TRUE(top.CreatePopup(nullptr, CRect(0, 0, 200, 200)));
    auto* child = new CProbeWnd("child", true);
    ASSERT_TRUE(child->CreateChild(&top, CRect(0, 0, 50, 50), 1));
    child->SetFocus();
    HWND ch = child->m_hWnd;
    ::DestroyWindow(ch);
    EXPECT_EQ(::GetFocus(), top.m_hWnd);
    ASSERT_FALSE(top.m_setFocusFrom.empty());
    // The handle is compared purely as a value; its window and object no longer exist.
    EXPECT_EQ(top.m_setFocusFrom.back(), ch);
}

// Records the focus at the moment a click arrives.
class CClickWnd : public CWnd {
public:
    HWND m_focusAtClick = nullptr;
    int m_clicks = 0;
    int m_doubles = 0;

protected:
    afx_msg void OnLButtonDown(UINT, CPoint)
    {
        ++m_clicks;
        m_focusAtClick = ::GetFocus();
    }
    afx_msg void OnLButtonDblClk(UINT, CPoint) { ++m_doubles; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClickWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

TEST_F(WndTest, ClickActivatesAPopupBeforeTheClickAndDoubleClicksNeedTheClassStyle)
{
    CProbeWnd other("other");
    ASSERT_TRUE(other.CreatePopup(nullptr, CRect(300, 300, 400, 400)));
    ASSERT_EQ(::GetActiveWindow(), other.m_hWnd);
    CClickWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "p", WS_POPUP | WS_VISIBLE, 10,
                               10, 100, 100, nullptr, nullptr));
    // Hands activation back to the other window, so that the click below has a change to make.
    other.SetActiveWindow();
    ASSERT_EQ(::GetFocus(), other.m_hWnd);
    PlatformClick(popup.m_hWnd, 20, 20);
    EXPECT_EQ(::GetActiveWindow(), popup.m_hWnd);
    // Recorded inside the button handler, which proves that focus had moved before the click was
    // delivered.
    EXPECT_EQ(popup.m_focusAtClick, popup.m_hWnd);
    PlatformDoubleClick(popup.m_hWnd, 30, 30);
    EXPECT_EQ(popup.m_clicks, 2); // the first click of the pair, then the double click
    EXPECT_EQ(popup.m_doubles, 1);

    CClickWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "q", WS_POPUP | WS_VISIBLE, 500, 10, 100,
                               100, nullptr, nullptr));
    PlatformDoubleClick(plain.m_hWnd, 30, 30);
    // Without CS_DBLCLKS the second press arrives as another ordinary button-down.
    EXPECT_EQ(plain.m_clicks, 2);
    EXPECT_EQ(plain.m_doubles, 0);
    // the cursor is where the last click was
    POINT p;
    ::GetCursorPos(&p);
    // The client point (30, 30) plus the window's origin (500, 10) gives (530, 40).
    EXPECT_EQ(p.x, 530);
    EXPECT_EQ(p.y, 40);
}

TEST_F(WndTest, ShownScrollBarShrinksTheClientAreaAndAnEmptyRangeHidesIt)
{
    CProbeWnd w("s");
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "s", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0,
                           200, 100, nullptr, nullptr));
    const int vx = ::GetSystemMetrics(SM_CXVSCROLL), hy = ::GetSystemMetrics(SM_CYHSCROLL);
    CRect rc;
    w.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 200 - vx);
    EXPECT_EQ(rc.Height(), 100 - hy);
    // Equal minimum and maximum leave nothing to scroll: the bar goes, its style bit is cleared
    // and the client area regains the width. The range 0 to 10 below brings it back.
    w.SetScrollRange(SB_VERT, 0, 0);
    w.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 200);
    EXPECT_EQ(w.GetStyle() & WS_VSCROLL, 0u);
    w.SetScrollRange(SB_VERT, 0, 10);
    w.SetScrollPos(SB_VERT, 25);
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 10); // clamped into the range
    w.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 200 - vx);
    // test-settable metrics change the layout
    PlatformSetSystemMetric(SM_CXVSCROLL, 30);
    w.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 170);
    PlatformSetScreenSize(800, 600);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), 800);
}

class CPainter : public CWnd {
public:
    int paints = 0, erases = 0;
    RECT last{};

protected:
    afx_msg void OnPaint()
    {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region and triggers the erase message when one is due.
        // Without it the window would stay invalid and be asked to paint again.
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        EXPECT_NE(dc, nullptr);
        last = ps.rcPaint;
        ++paints;
        ::EndPaint(m_hWnd, &ps);
    }
    afx_msg LRESULT OnErase(WPARAM w, LPARAM)
    {
        EXPECT_NE(w, 0u);
        ++erases;
        // Nonzero reports the background as erased.
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPainter, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_ERASEBKGND, &CPainter::OnErase)
END_MESSAGE_MAP()

TEST_F(WndTest, InvalidationPaintsOnceWithEraseAndTheUnionOfTheRectangles)
{
    CPainter w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                           nullptr, nullptr));
    PlatformPumpMessages();
    EXPECT_EQ(w.paints, 1); // shown: painted whole, background erased
    EXPECT_EQ(w.erases, 1);
    CRect a(10, 10, 20, 20), b(50, 40, 60, 60);
    w.InvalidateRect(&a, FALSE);
    w.InvalidateRect(&b, FALSE);
    PlatformPumpMessages();
    EXPECT_EQ(w.paints, 2);
    EXPECT_EQ(w.erases, 1);
    // Two invalidations before one pump give one paint, covering the smallest rectangle around
    // both: left and top from a, right and bottom from b. Both passed FALSE, so the erase count
    // stays at 1.
    EXPECT_EQ(CRect(w.last), CRect(10, 10, 60, 60));
    w.Invalidate();
    // Validating the whole window cancels the pending paint, so the paint count is still 2 before
    // the next step.
    w.ValidateRect(nullptr);
    EXPECT_FALSE(PlatformHasPendingMessages());
    w.Invalidate();
    w.UpdateWindow(); // paints at once
    EXPECT_EQ(w.paints, 3);
    EXPECT_FALSE(PlatformHasPendingMessages());
    // a hidden window is not painted
    w.ShowWindow(SW_HIDE);
    w.Invalidate();
    PlatformPumpMessages();
    EXPECT_EQ(w.paints, 3);
}

} // namespace
