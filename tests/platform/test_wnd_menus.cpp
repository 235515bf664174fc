// Menus: a menu from a template resource, changed and greyed, tracked with the hook choosing
// an item and the command arriving at its owner; owner-drawn items measured and drawn by their
// menu object; malformed templates refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"

namespace {

// Writes a standard menu template.
class MenuTemplate {
public:
    MenuTemplate() { m_w = {0, 0}; }
    MenuTemplate& Popup(const char* text, bool last = false)
    {
        m_w.push_back((WORD)(MF_POPUP | (last ? MF_END : 0)));
        Text(text);
        return *this;
    }
    MenuTemplate& Item(WORD id, const char* text, WORD flags = 0)
    {
        m_w.push_back(flags);
        m_w.push_back(id);
        Text(text);
        return *this;
    }
    MenuTemplate& Separator(WORD flags = 0) { return Item(0, "", flags); }
    const void* Data() const { return m_w.data(); }
    DWORD Bytes() const { return (DWORD)(m_w.size() * 2); }

private:
    void Text(const char* gbk)
    {
        int n = ::MultiByteToWideChar(CP_ACP, 0, gbk, -1, nullptr, 0);
        std::vector<WCHAR> w((size_t)n);
        ::MultiByteToWideChar(CP_ACP, 0, gbk, -1, w.data(), n);
        for (WCHAR c : w) m_w.push_back((WORD)c);
    }
    std::vector<WORD> m_w;
};

// The row menu's shape: a menu bar with one popup holding items, a separator and a popup.
MenuTemplate RowMenu()
{
    MenuTemplate t;
    t.Popup("TableWnd", true)
        .Item(101, "新增")
        .Item(102, "删除")
        .Separator()
        .Popup("更多", true)
        .Item(103, "拷贝")
        .Item(104, "粘贴", MF_END);
    return t;
}

class COwnerWnd : public CWnd {
public:
    std::vector<UINT> commands;
    std::vector<std::string> events;
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                        nullptr, nullptr);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (!lParam) commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_ENTERMENULOOP: events.push_back("enter"); break;
        case WM_INITMENUPOPUP:
            events.push_back("init " + std::to_string(GetMenuItemCount((HMENU)wParam)));
            break;
        case WM_MENUSELECT:
            if (HIWORD(wParam) != 0xFFFF)
                events.push_back("select " + std::to_string(LOWORD(wParam)));
            break;
        case WM_UNINITMENUPOPUP: events.push_back("uninit"); break;
        case WM_EXITMENULOOP: events.push_back("exit"); break;
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        m_menus = PlatformMenuCount();
        ASSERT_TRUE(owner.Make());
        MenuTemplate t = RowMenu();
        PlatformRegisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(32703), 0,
                                 t.Data(), t.Bytes());
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        PlatformResetWindows();
        PlatformUnregisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(32703), 0);
        EXPECT_EQ(PlatformMenuCount(), m_menus) << "a menu leaked";
    }
    COwnerWnd owner;
    size_t m_menus = 0;
};

TEST_F(MenuTest, TemplateMenuIsChangedGreyedAndTrackedToACommand)
{
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(32703));
    CMenu* pop = bar.GetSubMenu(0);
    ASSERT_NE(pop, nullptr);
    ASSERT_EQ(pop->GetMenuItemCount(), 4u);
    EXPECT_EQ(pop->GetMenuItemID(0), 101u);
    EXPECT_EQ(pop->GetMenuItemID(2), 0u) << "separator";
    EXPECT_EQ(pop->GetMenuItemID(3), (UINT)-1) << "popup";
    EXPECT_EQ(pop->GetMenuState(3, MF_BYPOSITION), (UINT)(MF_POPUP | (2 << 8)));
    EXPECT_EQ(pop->GetMenuState(2, MF_BYPOSITION), (UINT)MF_SEPARATOR);
    EXPECT_EQ(pop->GetMenuState(104, MF_BYCOMMAND), 0u) << "found inside the popup";
    EXPECT_EQ(pop->GetMenuState(999, MF_BYCOMMAND), (UINT)-1);

    struct Change {
        const char* what;
        bool ok;
    };
    const Change changes[] = {
        {"modify", pop->ModifyMenu(0, MF_BYPOSITION | MF_STRING, 101, "新增第6行") != 0},
        {"grey", pop->EnableMenuItem(102, MF_BYCOMMAND | MF_GRAYED) == MF_ENABLED},
        {"grey again", pop->EnableMenuItem(102, MF_BYCOMMAND | MF_GRAYED) == MF_GRAYED},
        {"check", pop->CheckMenuItem(103, MF_BYCOMMAND | MF_CHECKED) == MF_UNCHECKED},
        {"insert", pop->InsertMenu(102, MF_BYCOMMAND | MF_STRING, 105, "插入") != 0},
        {"append", pop->AppendMenu(MF_STRING, 106, "末尾") != 0},
        {"delete", pop->DeleteMenu(106, MF_BYCOMMAND) != 0},
        {"delete missing", pop->DeleteMenu(106, MF_BYCOMMAND) == 0},
        {"no item", pop->EnableMenuItem(999, MF_GRAYED) == (UINT)-1},
    };
    for (const Change& c : changes) EXPECT_TRUE(c.ok) << c.what;
    CString s;
    pop->GetMenuString(0, s, MF_BYPOSITION);
    EXPECT_EQ(s, "新增第6行");
    EXPECT_EQ(pop->GetMenuItemID(1), 105u) << "inserted before 102";

    struct Track {
        MenuChoice choice;
        UINT flags;
        BOOL result;
        std::vector<UINT> commands;
    };
    const Track tracks[] = {
        {MenuChoice::ByCommand(101), TPM_LEFTALIGN, TRUE, {101}},
        {MenuChoice::ByPosition(1), TPM_LEFTALIGN, TRUE, {105}},
        {MenuChoice::ByCommand(102), TPM_LEFTALIGN, TRUE, {}}, // greyed
        {MenuChoice::ByCommand(104), TPM_LEFTALIGN, TRUE, {104}},
        {MenuChoice(), TPM_LEFTALIGN, TRUE, {}},
        {MenuChoice::ByCommand(101), TPM_RETURNCMD, 101, {}},
        {MenuChoice::ByCommand(102), TPM_RETURNCMD, 0, {}},
    };
    int n = 0;
    for (const Track& t : tracks) {
        SCOPED_TRACE(testing::Message() << "track " << n++);
        PlatformSetMenuHook([&](const TrackedMenu&) { return t.choice; });
        owner.commands.clear();
        EXPECT_EQ(pop->TrackPopupMenu(t.flags, 40, 50, &owner), t.result);
        EXPECT_TRUE(owner.commands.empty()) << "the command is posted, not sent";
        PlatformPumpMessages();
        EXPECT_EQ(owner.commands, t.commands);
    }
    const TrackedMenu& first = PlatformMenuLog().front();
    ASSERT_EQ(first.items.size(), 5u);
    EXPECT_EQ(first.items[0].text, "新增第6行");
    EXPECT_EQ(first.items[2].text, "删除");
    EXPECT_EQ(first.items[2].state & MFS_GRAYED, (UINT)MF_GRAYED);
    EXPECT_TRUE(first.items[3].type & MFT_SEPARATOR);
    EXPECT_TRUE(first.items[4].popup);
    EXPECT_EQ(first.chosen, 101u);
    EXPECT_EQ(PlatformMenuLog()[2].chosen, 0u);
    EXPECT_EQ(first.pt.x, 40);

    // the order of notifications for an item inside the popup
    owner.events.clear();
    PlatformSetMenuHook([](const TrackedMenu&) { return MenuChoice::ByCommand(103); });
    pop->TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"enter", "init 5", "init 2", "select 103",
                                                      "uninit", "uninit", "exit"}));
    PlatformPumpMessages();
    EXPECT_EQ(owner.commands.back(), 103u);
}

// Handles command 101 and checks its item; 102 has no handler.
class CAddTarget : public CCmdTarget {
public:
    void OnUpdateAdd(CCmdUI* ui) { ui->SetCheck(1); }
    void OnAdd() {}

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CAddTarget, CCmdTarget)
ON_COMMAND(101, &CAddTarget::OnAdd)
ON_UPDATE_COMMAND_UI(101, &CAddTarget::OnUpdateAdd)
END_MESSAGE_MAP()

TEST_F(MenuTest, WindowMenuAndCommandUpdate)
{
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(32703));
    EXPECT_EQ(owner.GetMenu(), nullptr);
    EXPECT_TRUE(owner.SetMenu(&bar));
    EXPECT_EQ(owner.GetMenu(), &bar) << "the permanent object";
    EXPECT_EQ(::GetMenu(owner.m_hWnd), bar.m_hMenu);

    CAddTarget target;
    AfxUpdateMenuCommandUI(&target, bar.GetSubMenu(0), TRUE);
    CMenu* pop = bar.GetSubMenu(0);
    EXPECT_EQ(pop->GetMenuState(101, MF_BYCOMMAND), (UINT)MF_CHECKED);
    EXPECT_EQ(pop->GetMenuState(102, MF_BYCOMMAND), (UINT)MF_GRAYED) << "no handler";
    owner.SetMenu(nullptr);
}

TEST_F(MenuTest, MalformedTemplatesAreRefusedWithoutLeaks)
{
    MenuTemplate whole = RowMenu();
    struct Case {
        DWORD bytes;
        bool ok;
    };
    const Case cases[] = {
        {whole.Bytes(), true}, {whole.Bytes() - 2, false}, {10, false}, {3, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        PlatformRegisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(300), 0,
                                 whole.Data(), c.bytes);
        HMENU h = LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(300));
        EXPECT_EQ(h != nullptr, c.ok);
        if (h) DestroyMenu(h);
        HLOCAL block = LocalAlloc(LMEM_FIXED, c.bytes);
        if (c.bytes) memcpy(block, whole.Data(), c.bytes);
        h = LoadMenuIndirect(block);
        EXPECT_EQ(h != nullptr, c.ok) << "in a block";
        if (h) DestroyMenu(h);
        LocalFree(block);
    }
    PlatformUnregisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(300), 0);
    MenuTemplate endless; // a popup that never ends its items
    endless.Popup("a").Item(1, "x").Item(2, "y");
    PlatformRegisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(301), 0,
                             endless.Data(), endless.Bytes());
    EXPECT_EQ(LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(301)), nullptr);
    PlatformUnregisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(301), 0);
}

class COwnerDrawnMenu : public CMenu {
public:
    std::vector<std::string> calls;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        calls.push_back("measure " + std::to_string(mis->itemID));
        mis->itemWidth = 60;
        mis->itemHeight = 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        calls.push_back("draw " + std::to_string(dis->itemID) +
                        ((dis->itemState & ODS_GRAYED) ? " grey" : "") + " at " +
                        std::to_string(dis->rcItem.top));
    }
};

TEST_F(MenuTest, OwnerDrawnItemsReachTheirMenuObject)
{
    COwnerDrawnMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_OWNERDRAW, 201, reinterpret_cast<LPCTSTR>(7));
    menu.AppendMenu(MF_OWNERDRAW | MF_GRAYED, 202, reinterpret_cast<LPCTSTR>(8));
    HWND shown = nullptr;
    PlatformSetMenuHook([&](const TrackedMenu& m) {
        shown = m.menuWindow;
        EXPECT_TRUE(IsWindowVisible(m.menuWindow));
        return MenuChoice();
    });
    menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"measure 201", "measure 202", "draw 201 at 0",
                                                    "draw 202 grey at 20"}));
    EXPECT_FALSE(IsWindow(shown)) << "the menu window goes with the menu";
    EXPECT_EQ(PlatformMenuLog().back().items[1].data, 8u);
}

} // namespace
