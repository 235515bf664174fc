// The cell hint and its pick list: delay, placement, closing, items, arrows, timers and the
// committing click; windows that delete themselves and the pointers that go with them.
#include "TablesTest.h"

using namespace v3dtest;

namespace {

// Checks the hint that opens beside the edited cell and the pick list inside it. A case gives the
// grid functions for the hint text and the list, calls MoveEdit to open them, and then moves the
// simulated mouse and clock. Hint and list vanish on their own through a click, a timer or the end
// of their owner, and the grid's pointer to the hint must be null afterwards. Window handles
// needed after the closing are therefore copied beforehand. A list has to be painted before the
// places of its items can be used.
class HintAndList : public TablesTest {
protected:
    // The delay is shared by all grids and outlives a test, so the 7 that other cases count on is
    // put back before the base class cleans up.
    void TearDown() override
    {
        SetPopupTipDelay(7);
        TablesTest::TearDown();
    }
    // Copies the texts out in order, the two arrows at the front included, so data item i is found
    // at i + 2.
    static std::vector<std::string> Items(CListWnd& l)
    {
        std::vector<std::string> v;
        for (INT_PTR i = 0; i < l.m_arListItem.GetSize(); ++i)
            v.push_back((LPCTSTR)l.m_arListItem[i].m_strItem);
        return v;
    }
    // With no window given, the point is in screen coordinates; this one is near the lower right
    // corner, away from the small grids opened at the upper left.
    void MouseAway() { PlatformMouseMove(nullptr, 1000, 700); }
};

TEST_F(HintAndList, DelayIsNeverBelowFive)
{
    // The starting value is read before the loop changes it; a case that left its own delay behind
    // would fail here.
    EXPECT_EQ(GetPopupTipDelay(), 7);
    struct Case {
        int given, kept;
    } cases[] = {{3, 5}, {5, 5}, {-1, 5}, {9, 9}, {7, 7}};
    for (const Case& c : cases) {
        SetPopupTipDelay(c.given);
        EXPECT_EQ(GetPopupTipDelay(), c.kept);
    }
}

TEST_F(HintAndList, HintClosesAfterTheDelayWithTheMouseAway)
{
    TestGrid g;
    g.hint = [](int r, int) { return r == 2 ? std::string("H`2~O") : std::string(); };
    Make(g);
    g.MoveEdit(2, 2);
    ASSERT_NE(g.m_pTiShi, nullptr);
    // The handle is kept because the grid's pointer is null once the hint has closed, and the
    // window can then be asked for only by handle.
    HWND tip = g.m_pTiShi->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(tip));
    // the mouse rests on the hint: the count starts again
    CRect tr;
    ::GetWindowRect(tip, &tr);
    PlatformMouseMove(nullptr, tr.left + 2, tr.top + 2);
    // Twenty one-second ticks, far more than the delay of 7, pass without closing it, because the
    // count does not run on while the mouse is there.
    PlatformAdvanceClock(20000);
    EXPECT_TRUE(::IsWindow(tip)) << "the mouse is on it";
    MouseAway();
    PlatformAdvanceClock(6000);
    EXPECT_TRUE(::IsWindow(tip)) << "6 ticks away";
    PlatformAdvanceClock(1000);
    EXPECT_FALSE(::IsWindow(tip)) << "the 7th tick closes it";
    EXPECT_EQ(g.m_pTiShi, nullptr);
    EXPECT_TRUE(g.m_Edit.IsWindowVisible()) << "the editor stays";
}

TEST_F(HintAndList, HintPlacementBelowAboveAndInsideTheScreen)
{
    TestGrid g;
    g.hint = [](int, int) { return std::string("a hint"); };
    Make(g, 10, 10, 220, 200);
    g.MoveEdit(2, 2);
    RECT cell;
    g.GetHangLieRect(2, 2, cell);
    g.ClientToScreen(&cell);
    CRect tr;
    g.m_pTiShi->GetWindowRect(&tr);
    // Below is the default: the hint's left edge meets the cell's right edge, 20 pixels under the
    // cell.
    EXPECT_EQ(CPoint(tr.left, tr.top), CPoint(cell.right, cell.bottom + 20));

    g.m_bTiShiUp = 1;
    g.MoveEdit(3, 2);
    g.GetHangLieRect(3, 2, cell);
    g.ClientToScreen(&cell);
    g.m_pTiShi->GetWindowRect(&tr);
    EXPECT_EQ(tr.bottom, cell.top - 10) << "above the cell";

    TestGrid right;
    right.hint = g.hint;
    // Column 3 ends near x 1118 here, beyond the 1024-pixel screen, so a hint starting at the
    // cell's right edge would be out of sight.
    Make(right, 900, 300, 220, 200);
    right.MoveEdit(2, 3);
    right.m_pTiShi->GetWindowRect(&tr);
    EXPECT_EQ(tr.right, 1024 - 6) << "moved left to end 6 pixels inside the screen";
}

TEST_F(HintAndList, NoHintWithoutTextOrWhileSwitchedOff)
{
    TestGrid g;
    g.hint = [](int r, int) { return r == 1 ? std::string("x") : std::string(); };
    Make(g);
    g.MoveEdit(2, 2);
    EXPECT_EQ(g.m_pTiShi, nullptr);
    // A switch for all grids: row 1 does have a hint text, so only this keeps the hint from
    // opening. It is set back below, which also protects the cases that follow.
    G_Disp_TableTip = 0;
    g.MoveEdit(1, 2);
    EXPECT_EQ(g.m_pTiShi, nullptr);
    G_Disp_TableTip = 1;
    g.MoveEdit(1, 3);
    EXPECT_NE(g.m_pTiShi, nullptr);
}

TEST_F(HintAndList, ListItems)
{
    struct Case {
        const char* text;
        std::vector<std::string> data;
    } cases[] = {
        {"A,B,C", {"A", "B", "C"}},
        {"A,B,C,", {"A", "B", "C"}}, // one trailing comma ends the last item
        {"A,,B", {"A", "", "B"}},    // empty items between commas stay
        {"A,B,,", {"A", "B", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CListWnd l;
        // Every list begins with the two arrow items, so the count returned for A,B,C is 5 and for
        // an empty text 2.
        std::vector<std::string> all{"←", "→ "};
        all.insert(all.end(), c.data.begin(), c.data.end());
        EXPECT_EQ(l.SetListData(c.text), (int)all.size()) << c.text;
        EXPECT_EQ(Items(l), all) << c.text;
    }
    std::string longList;
    for (int i = 0; i < 500; ++i) longList += "item" + std::to_string(i) + ",";
    CListWnd l;
    // 500 values and the two arrows; the comma after the last value adds no item.
    EXPECT_EQ(l.SetListData(longList.c_str()), 502) << "a list of any length";
    EXPECT_EQ(Items(l).back(), "item499");
}

TEST_F(HintAndList, PickListShowsAtMostSixRows)
{
    TestGrid g;
    g.hint = [](int, int) { return std::string("pick one"); };
    std::string many;
    // Sixty values, so that the limit of six rows takes effect.
    for (int i = 0; i < 60; ++i) many += "v" + std::to_string(i) + ",";
    g.pickList = [many](int, int) { return many; };
    Make(g);
    g.MoveEdit(2, 2);
    ASSERT_NE(g.m_pTiShi, nullptr);
    ASSERT_NE(g.m_pTiShi->m_pList, nullptr);
    CRect lr;
    g.m_pTiShi->m_pList->GetWindowRect(&lr);
    EXPECT_EQ(lr.Height(), 74 - 2) << "6 rows of 12 pixels and 2";
}

TEST_F(HintAndList, ArrowsScrollWhileTheMouseRests)
{
    TestGrid g;
    g.hint = [](int, int) { return std::string("h"); };
    g.pickList = [](int, int) { return std::string("A,B,C"); };
    Make(g);
    g.MoveEdit(2, 2);
    PlatformPumpMessages(); // the list lays its items out when it paints
    CListWnd* l = g.m_pTiShi->m_pList;
    ASSERT_NE(l, nullptr);
    // Puts the mouse on the middle of an item, in the list's own coordinates. The place is read
    // anew at each call, as it is set by painting.
    auto restOn = [&](int item) {
        RECT r = l->m_arListItem[item].m_rcItem;
        PlatformMouseMove(l->m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    // the 5 ms timers tick at the system's 10 ms minimum
    const DWORD tick = USER_TIMER_MINIMUM;
    // Item 1 is the right arrow and item 0 the left one; resting on them scrolls without a click.
    restOn(1);
    PlatformAdvanceClock(10 * tick); // ten ticks: nothing yet
    EXPECT_EQ(l->m_nFirst, 0);
    PlatformAdvanceClock(tick); // the 11th tick
    EXPECT_EQ(l->m_nFirst, 1);
    PlatformAdvanceClock(tick);
    EXPECT_EQ(l->m_nFirst, 1);
    PlatformAdvanceClock(tick); // then one item every second tick
    EXPECT_EQ(l->m_nFirst, 2);
    // With three data items the first one shown can be 0, 1 or 2, so 40 more ticks change nothing.
    PlatformAdvanceClock(40 * tick);
    EXPECT_EQ(l->m_nFirst, 2) << "never beyond the last data item";
    restOn(0);
    // Long enough for the first wait of 11 ticks and both steps back, with many ticks left over to
    // try to go below 0.
    PlatformAdvanceClock(60 * tick);
    EXPECT_EQ(l->m_nFirst, 0) << "and never before the first";
    EXPECT_TRUE(g.commits.empty());
}

TEST_F(HintAndList, ClickingAnItemCommitsItAndClosesTheHint)
{
    TestGrid g;
    g.hint = [](int, int) { return std::string("choose one of the values below"); };
    g.pickList = [](int, int) { return std::string("A,B,C,"); };
    Make(g);
    g.MoveEdit(2, 2);
    PlatformPumpMessages();
    CListWnd* l = g.m_pTiShi->m_pList;
    HWND tip = g.m_pTiShi->m_hWnd, list = l->m_hWnd;
    // Item 4 is C: two arrows, then A, B and C.
    RECT c = l->m_arListItem[4].m_rcItem;
    CRect lc;
    l->GetClientRect(&lc);
    // Guards the click below: an item laid out outside the visible part of the list could not be
    // hit, and the failure would look like a missing commit.
    ASSERT_TRUE(lc.PtInRect(CPoint(c.left + 1, c.top + 1))) << "the items share one row";
    PlatformMouseMove(list, (c.left + c.right) / 2, (c.top + c.bottom) / 2);
    PlatformClick(list, (c.left + c.right) / 2, (c.top + c.bottom) / 2);
    EXPECT_FALSE(::IsWindow(tip));
    EXPECT_FALSE(::IsWindow(list));
    EXPECT_EQ(g.m_pTiShi, nullptr);
    EXPECT_EQ(g.commits, (std::vector<Commit>{{2, 2, "C"}})) << "without the trailing comma";
}

TEST_F(HintAndList, ClickingAnArrowCommitsTheTypedText)
{
    TestGrid g;
    g.hint = [](int, int) { return std::string("h"); };
    g.pickList = [](int, int) { return std::string("A,B"); };
    Make(g);
    g.MoveEdit(2, 2);
    PlatformTypeText("7");
    ASSERT_EQ(g.m_pTiShi, nullptr) << "typing closed the hint";
    // Opens the hint again over the text just typed, which the editor still holds but has not
    // committed.
    g.Disp_Hint(2, 2);
    PlatformPumpMessages();
    CListWnd* l = g.m_pTiShi->m_pList;
    RECT c = l->m_arListItem[0].m_rcItem;
    PlatformClick(l->m_hWnd, (c.left + c.right) / 2, (c.top + c.bottom) / 2);
    EXPECT_EQ(g.m_pTiShi, nullptr);
    // An arrow is no value, so the click commits the editor's 7 and not the arrow's own text.
    EXPECT_EQ(g.commits, (std::vector<Commit>{{2, 2, "7"}}));
}

TEST_F(HintAndList, PointersAreForgottenWhenTheSystemDestroysTheWindows)
{
    TestGrid g;
    g.check = [](int, int c) { return c == 2; };
    g.button = [](int, int c) { return c == 2; };
    g.hint = [](int, int) { return std::string("h"); };
    Make(g);
    g.MoveEdit(2, 2);
    ASSERT_NE(g.m_pButton, nullptr);
    ASSERT_NE(g.m_pTiShi, nullptr);
    ::DestroyWindow(g.m_pTiShi->m_hWnd);
    EXPECT_EQ(g.m_pTiShi, nullptr) << "a hint destroyed by someone else";
    // Opens a new hint in place of the destroyed one, so that the next step has both a hint and a
    // button to take down.
    g.MoveEdit(3, 2);
    host.DestroyWindow(); // the grid, its button and its hint go with their owner
    EXPECT_EQ(g.m_pTiShi, nullptr);
    EXPECT_EQ(g.m_pButton, nullptr);
    // Both calls come when the grid has neither a window nor a hint, and must cope with the null
    // pointers.
    g.ClearDirty(0);
    g.Disp_Hint(CPoint(0, 0), "");
}

TEST_F(HintAndList, HintWithoutWindowIsStillClosed)
{
    CString cls = "NoSuchHintClass";
    TestGrid g;
    Make(g);
    CPopupTip* tip = new CPopupTip(cls);
    tip->SetDisplay("x");
    // The hint object exists but never gets a window, so no destroy message will ever tell the
    // grid that it is gone.
    EXPECT_EQ(tip->PopItUp(CPoint(10, 10), 1), 0) << "no such window class";
    g.m_pTiShi = tip;
    // Connects the hint to the grid's pointer by hand, so that closing it can set that pointer to
    // null.
    tip->m_ppSelf = &g.m_pTiShi;
    g.ClearDirty(0);
    EXPECT_EQ(g.m_pTiShi, nullptr);
}

} // namespace
