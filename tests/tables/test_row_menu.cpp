// The row menu driven through the menu hook: its items, texts and greying, the commands, its
// tool tip; and the library's menu and toolbar resources it is built from.
#include "TablesTest.h"

using namespace v3dtest;

namespace {

// Fixture whose tests see the row menu only through the platform's hook: a right click opens the
// menu, the hook gets its items as a TrackedMenu, and the value it returns is taken as the user's
// choice.
class RowMenu : public TablesTest {
protected:
    void TearDown() override
    {
        // A hook may hold references to a test's locals, as the one in EmptyTableOffersOnlyAdding
        // does, and that test leaves it installed. It has to be gone before the next test clicks.
        PlatformSetMenuHook(nullptr);
        TablesTest::TearDown();
    }
    // Right-clicks a row and returns the menu as shown; the hook answers with choice.
    TrackedMenu Open(TestGrid& g, int row, MenuChoice choice = MenuChoice{})
    {
        // the editor of an earlier click would take this one
        if (g.m_Edit.IsWindowVisible()) g.m_Edit.ShowWindow(SW_HIDE);
        PlatformAdvanceClock(1000); // not a double click of the last one
        TrackedMenu shown{};
        // The hook writes to shown and reads choice by reference. Both end with this call, which
        // is why the hook is removed again before the return.
        PlatformSetMenuHook([&](const TrackedMenu& m) {
            shown = m;
            return choice;
        });
        CPoint p = Centre(g, row, 2);
        PlatformClick(g.m_hWnd, p.x, p.y, MouseButton::Right);
        PlatformSetMenuHook(nullptr);
        return shown;
    }
    // MFS_GRAYED covers more than one bit, so one set bit is enough to count as greyed.
    static bool Greyed(const TrackedMenuItem& it) { return (it.state & MFS_GRAYED) != 0; }
};

TEST_F(RowMenu, TextsAndGreying)
{
    TestGrid g;
    // The switch is off by default, and without it a right click on a row shows no menu.
    g.m_bHangMenu = 1;
    Make(g);
    TrackedMenu m = Open(g, 3);
    ASSERT_EQ(m.items.size(), 6u);
    struct Item {
        const char* text;
        UINT id;
        // The first text carries the number after the last row, 5 + 1 = 6 for the default grid,
        // while the others carry the clicked row, here 3.
        bool greyed;
    } expected[] = {{"新增第6行", 57031, false},
                    {"删除第3行", 57035, false},
                    {"插入一行到第3行前", 57032, false},
                    {"", 0, false},
                    {"拷贝第3行到剪贴板", 57034, false},
                    {"剪贴板粘贴到第3行前", 57033, true}}; // nothing copied yet
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(m.items[i].text, expected[i].text) << i;
        EXPECT_EQ(Greyed(m.items[i]), expected[i].greyed) << i;
        // The separator has no command id and no icon, so only its text and greying are compared
        // here; its type is checked after the loop.
        if (i == 3) continue;
        EXPECT_EQ(m.items[i].id, expected[i].id) << i;
        EXPECT_NE(m.items[i].bitmap, nullptr) << "an icon from toolbar 32708";
        EXPECT_TRUE(m.items[i].type & MFT_OWNERDRAW) << "drawn by the menu kit";
    }
    EXPECT_TRUE(m.items[3].type & MFT_SEPARATOR);

    // The name replaces 行 as the counted unit in the texts. Both fields are changed on the living
    // grid and show in the next menu, so nothing has to be made again.
    g.m_strHangName = "层";
    g.m_bMenuIns = 0;
    m = Open(g, 2);
    EXPECT_EQ(m.items[2].text, "插入一层到第2层前");
    EXPECT_TRUE(Greyed(m.items[2])) << "switched off";
    EXPECT_FALSE(Greyed(m.items[1]));
}

TEST_F(RowMenu, EmptyTableOffersOnlyAdding)
{
    TestGrid g;
    g.rows = 0;
    g.m_bHangMenu = 1;
    // With pasting already allowed, the grey paste item below can only come from the missing rows,
    // not from nothing having been copied.
    g.m_bMenuPaste = 1;
    Make(g);
    TrackedMenu m{};
    PlatformSetMenuHook([&](const TrackedMenu& t) {
        m = t;
        return MenuChoice{};
    });
    // There is no row for Open to aim at, so the click goes to a fixed point below the title band,
    // where y = 10 would still be inside it.
    PlatformClick(g.m_hWnd, 100, 50, MouseButton::Right);
    ASSERT_EQ(m.items.size(), 6u);
    EXPECT_EQ(m.items[0].text, "新增第1行");
    EXPECT_FALSE(Greyed(m.items[0]));
    // Index 3 is the separator and is left out.
    for (size_t i : {1u, 2u, 4u, 5u}) EXPECT_TRUE(Greyed(m.items[i])) << i;
}

TEST_F(RowMenu, CommandsReachTheHandlers)
{
    TestGrid g;
    g.m_bHangMenu = 1;
    Make(g);
    // The grid's handlers return this value; 1 reports success, which is what lets the copy enable
    // pasting.
    g.menuResult = 1;
    Open(g, 4, MenuChoice::ByCommand(57034));
    // The whole vector is compared, so a second call or a wrong row fails too.
    EXPECT_EQ(g.menuCalls, (std::vector<std::string>{"copy 4"}));
    TrackedMenu m = Open(g, 4);
    ASSERT_EQ(m.items.size(), 6u);
    EXPECT_FALSE(Greyed(m.items[5])) << "a successful copy enables pasting";
    host.notes.clear();
    struct Case {
        UINT id;
        // Adding gets no row because the new one goes after the last; the other three are handed
        // the clicked row 2.
        const char* call;
    } cases[] = {{57031, "add"}, {57035, "del 2"}, {57032, "ins 2"}, {57033, "paste 2"}};
    for (const Case& c : cases) {
        // Emptied in each round, so that a call or note left by the previous command cannot
        // satisfy the checks.
        g.menuCalls.clear();
        host.notes.clear();
        Open(g, 2, MenuChoice::ByCommand(c.id));
        EXPECT_EQ(g.menuCalls, (std::vector<std::string>{c.call}));
        EXPECT_FALSE(host.Of(WM_TABLEWND_CURROWCHANGE).empty()) << "a result of 1 updates";
    }
    // A handler that returns 0 is still called exactly once, with the clicked row.
    g.menuResult = 0;
    g.menuCalls.clear();
    Open(g, 2, MenuChoice::ByCommand(57035));
    EXPECT_EQ(g.menuCalls, (std::vector<std::string>{"del 2"}));
}

TEST_F(RowMenu, NoMenuWithoutTheSwitchOrAboveTheRows)
{
    TestGrid g;
    Make(g);
    // The log may hold menus shown by earlier tests, and the checks below need it to start empty.
    PlatformClearMenuLog();
    CPoint p = Centre(g, 2, 2);
    PlatformClick(g.m_hWnd, p.x, p.y, MouseButton::Right);
    EXPECT_TRUE(PlatformMenuLog().empty());
    EXPECT_EQ(g.m_nEditHang, 2) << "the right button still places the editor";
    g.m_bHangMenu = 1;
    PlatformClick(g.m_hWnd, 100, 10, MouseButton::Right);
    EXPECT_TRUE(PlatformMenuLog().empty()) << "nothing happens in the title band";
}

TEST_F(RowMenu, ToolTipNamesTheMenu)
{
    TestGrid g;
    g.m_bHangMenu = 1;
    Make(g);
    CString t;
    g.m_ToolTip.GetText(t, &g);
    EXPECT_EQ(std::string(t), "在表格中点鼠标右键->“增删(行)操作菜单”");
}

TEST_F(RowMenu, LibraryResources)
{
    HMENU menu = ::LoadMenu(V3dLibraryModule(), MAKEINTRESOURCE(32703));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(::GetMenuItemCount(menu), 3);
    const char* popups[] = {"Catch", "dxfbuton", "TableWnd"};
    // The ids in menu order, one list for each popup. A 0 marks a place whose id is not compared,
    // such as the separator in TableWnd, but it still counts towards the number of items.
    const std::vector<UINT> ids[] = {
        {57000, 57002, 57003, 56997},
        {32737, 32732, 32733, 32734, 32735, 32757, 32736, 0, 32731, 57023, 32758, 57040},
        {57031, 57035, 57032, 0, 57034, 57033}};
    for (int i = 0; i < 3; ++i) {
        char text[64] = {};
        ::GetMenuString(menu, (UINT)i, text, sizeof text, MF_BYPOSITION);
        // Popups have no command id, so their titles are fetched by position.
        EXPECT_STREQ(text, popups[i]);
        HMENU sub = ::GetSubMenu(menu, i);
        ASSERT_EQ(::GetMenuItemCount(sub), (int)ids[i].size()) << popups[i];
        for (size_t k = 0; k < ids[i].size(); ++k)
            if (ids[i][k]) {
                // Reached only after the item count has matched, so k is a valid position in the
                // popup.
                EXPECT_EQ(::GetMenuItemID(sub, (int)k), ids[i][k]) << popups[i] << k;
            }
    }
    char text[64] = {};
    ::GetMenuString(::GetSubMenu(menu, 1), 32758, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "自动全屏显示");
    ::DestroyMenu(menu);

    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&host, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP));
    ASSERT_TRUE(bar.LoadToolBar(32708));
    // The count includes separators as well as buttons.
    EXPECT_EQ(bar.GetCount(), 16);
    for (UINT id : {32737u, 57019u, 57040u, 57031u, 57033u}) {
        HBITMAP icon = bar.GetButtonImage(id);
        ASSERT_NE(icon, nullptr) << id;
        BITMAP bm{};
        ::GetObject(icon, sizeof bm, &bm);
        EXPECT_EQ(CSize(bm.bmWidth, bm.bmHeight), CSize(20, 20));
        ::DeleteObject(icon);
    }
}

} // namespace
