// Menus: a menu from a template resource, changed and greyed, tracked with the hook choosing
// an item and the command arriving at its owner; owner-drawn items measured and drawn by their
// menu object; malformed templates refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/platform/Golden.h"

namespace {

// Writes a standard menu template.
class MenuTemplate {
public:
    // The two zero words are the template header: version 0, and offset 0 so that the first entry
    // follows at once.
    MenuTemplate() { m_w = {0, 0}; }
    // A popup entry is a flags word and its text, with no id word. The entries added next belong
    // to this popup until one carries MF_END. The last argument says that the popup itself is the
    // final entry of its parent, not that its own items are finished.
    MenuTemplate& Popup(const char* text, bool last = false)
    {
        m_w.push_back((WORD)(MF_POPUP | (last ? MF_END : 0)));
        Text(text);
        return *this;
    }
    // Flags come before the id. The caller passes MF_END on the final item of a level, because
    // nothing here adds it.
    MenuTemplate& Item(WORD id, const char* text, WORD flags = 0)
    {
        m_w.push_back(flags);
        m_w.push_back(id);
        Text(text);
        return *this;
    }
    // With no flags this writes three zero words: flags, id and the terminator of an empty text. A
    // template marks a separator in just this way.
    MenuTemplate& Separator(WORD flags = 0) { return Item(0, "", flags); }
    // The pointer is into the growing vector, so fetch it after the last entry has been added.
    const void* Data() const { return m_w.data(); }
    DWORD Bytes() const { return (DWORD)(m_w.size() * 2); }

private:
    void Text(const char* gbk)
    {
        // The length of -1 makes the count include the terminating zero. That zero is copied with
        // the text and is what separates it from the next entry, so an empty text still adds one
        // word.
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
    // Three end marks close three levels: the final item ends the inner popup, the inner popup is
    // the last entry of the outer one, and the outer one is the last entry of the bar. Moving or
    // adding an entry at the end of a level means moving its mark too.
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

// Records the menu commands and menu notifications it receives, then passes each message on to
// CWnd, so the lists show arrival order without changing the handling.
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
        // A zero lParam means that the command came from a menu or accelerator and not from a
        // control, whose window handle would be there.
        if (!lParam) commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_ENTERMENULOOP: events.push_back("enter"); break;
        case WM_INITMENUPOPUP:
            // wParam is the handle of the popup about to open. Its item count is enough to tell
            // the outer popup from the inner one in the expected lists.
            events.push_back("init " + std::to_string(GetMenuItemCount((HMENU)wParam)));
            break;
        case WM_MENUSELECT:
            // A high word of 0xFFFF announces that the menu has closed. No item is selected then,
            // so it is not recorded.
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
        // The baseline is taken after the reset and before a test makes a menu, so that TearDown
        // can compare against it.
        m_menus = PlatformMenuCount();
        ASSERT_TRUE(owner.Make());
        MenuTemplate t = RowMenu();
        PlatformRegisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(32703), 0,
                                 t.Data(), t.Bytes());
    }
    void TearDown() override
    {
        // A test's own CMenu objects are locals and are gone by now. The window goes next, and the
        // menu count is compared last, when nothing should still hold a menu.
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
    // For a popup the state has the item count in its high byte and the flags in the low one: two
    // items give 2 << 8. The MF_END written in the template does not show up in the state.
    EXPECT_EQ(pop->GetMenuState(3, MF_BYPOSITION), (UINT)(MF_POPUP | (2 << 8)));
    EXPECT_EQ(pop->GetMenuState(2, MF_BYPOSITION), (UINT)MF_SEPARATOR);
    EXPECT_EQ(pop->GetMenuState(104, MF_BYCOMMAND), 0u) << "found inside the popup";
    // An unknown id answers -1, which differs from the 0 of a plain enabled item.
    EXPECT_EQ(pop->GetMenuState(999, MF_BYCOMMAND), (UINT)-1);

    struct Change {
        const char* what;
        bool ok;
    };
    // The initialisers run from top to bottom, so each call sees the menu left by those above it.
    // Greying 102 twice shows this: the answer is the previous state, first enabled and then
    // greyed. The popup ends as 101, 105, 102, separator, inner popup, since 106 is added and
    // deleted again.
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
    // Choosing a greyed item, or nothing, still returns TRUE but brings no command. With
    // TPM_RETURNCMD the result is the chosen id itself, 0 for the greyed item, and no command is
    // posted. Position 1 is 105, the item inserted above.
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
        // Emptied for each case, so that a command from the previous case cannot satisfy this one.
        owner.commands.clear();
        EXPECT_EQ(pop->TrackPopupMenu(t.flags, 40, 50, &owner), t.result);
        EXPECT_TRUE(owner.commands.empty()) << "the command is posted, not sent";
        PlatformPumpMessages();
        EXPECT_EQ(owner.commands, t.commands);
    }
    // The first log entry belongs to the first case, and the entry at index 2 further down is the
    // greyed choice, logged with 0 as its chosen id.
    const TrackedMenu& first = PlatformMenuLog().front();
    ASSERT_EQ(first.items.size(), 5u);
    EXPECT_EQ(first.items[0].text, "新增第6行");
    EXPECT_EQ(first.items[2].text, "删除");
    // MFS_GRAYED covers both the greyed and the disabled bit, so comparing with MF_GRAYED also
    // checks that only the greyed one is set.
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
    // Both popups open before the selection is reported: five items in the outer, two in the
    // inner. Each then closes with its own notice before the loop ends.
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
    // TRUE lets the update disable items that have no command handler. 101 has one and stays
    // enabled, and its update handler adds the check mark; 102 is greyed.
    AfxUpdateMenuCommandUI(&target, bar.GetSubMenu(0), TRUE);
    CMenu* pop = bar.GetSubMenu(0);
    EXPECT_EQ(pop->GetMenuState(101, MF_BYCOMMAND), (UINT)MF_CHECKED);
    EXPECT_EQ(pop->GetMenuState(102, MF_BYCOMMAND), (UINT)MF_GRAYED) << "no handler";
    // A window destroys the menu still attached to it, and bar destroys the same handle when the
    // test ends. Detaching it leaves bar as the one owner.
    owner.SetMenu(nullptr);
}

TEST_F(MenuTest, MalformedTemplatesAreRefusedWithoutLeaks)
{
    MenuTemplate whole = RowMenu();
    struct Case {
        DWORD bytes;
        bool ok;
    };
    // Two bytes less cuts off the terminator of the last text. Ten bytes are the header, the
    // popup's flags and two characters of its text; three bytes do not even hold the header.
    const Case cases[] = {
        {whole.Bytes(), true}, {whole.Bytes() - 2, false}, {10, false}, {3, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        PlatformRegisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(300), 0,
                                 whole.Data(), c.bytes);
        HMENU h = LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(300));
        EXPECT_EQ(h != nullptr, c.ok);
        // A menu that did load must be destroyed here, or the count in TearDown reports it as
        // leaked.
        if (h) DestroyMenu(h);
        // LoadMenuIndirect is given a pointer and no size. The block is therefore allocated at
        // exactly the length of the case, and the expected refusals rest on that length being
        // respected.
        HLOCAL block = LocalAlloc(LMEM_FIXED, c.bytes);
        if (c.bytes) memcpy(block, whole.Data(), c.bytes);
        h = LoadMenuIndirect(block);
        EXPECT_EQ(h != nullptr, c.ok) << "in a block";
        if (h) DestroyMenu(h);
        LocalFree(block);
    }
    PlatformUnregisterResource(AfxGetInstanceHandle(), RT_MENU, MAKEINTRESOURCE(300), 0);
    MenuTemplate endless; // a popup that never ends its items
    // Neither the popup nor its items carry MF_END, so the data runs out while both levels still
    // expect another entry.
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
        // The fixed height of 20 decides the positions checked later: the first item is drawn at 0
        // and the second at 20.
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
    // For an owner-drawn item the last argument is not text but a value kept with the item. 7 and
    // 8 are not valid pointers and must not be read as strings; the 8 is looked for in the log
    // below.
    menu.AppendMenu(MF_OWNERDRAW, 201, reinterpret_cast<LPCTSTR>(7));
    menu.AppendMenu(MF_OWNERDRAW | MF_GRAYED, 202, reinterpret_cast<LPCTSTR>(8));
    HWND shown = nullptr;
    // The window exists only while the menu is tracked, so its handle is copied out here for the
    // check afterwards. The empty choice closes the menu without a command.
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

// ---- The popup-menu kit ---------------------------------------------------------------------

namespace {

// Toolbar resource 32712: 16 x 16 images for 101, a separator, 103 and 105; each image a square
// of its colour on the light-grey background that is left out when the kit draws it.
void RegisterKitToolbar(HINSTANCE inst)
{
    // The words are version 1, the image width and height, the number of entries, and then the
    // ids. The 0 is a separator and uses no image, so four entries need only three cells in the
    // bitmap.
    const WORD tb[] = {1, 16, 16, 4, 101, 0, 103, 105};
    PlatformRegisterResource(inst, RT_TOOLBAR, MAKEINTRESOURCE(32712), 0, tb, sizeof tb);
    // Three cells of 16 pixels make 48, and 48 * 3 = 144 bytes a row. That is already a multiple
    // of 4, as DIB rows must be; another width could need padding.
    const int w = 48, h = 16, stride = w * 3;
    std::vector<BYTE> dib(40 + (size_t)stride * h, 0);
    BITMAPINFOHEADER bih{};
    bih.biSize = 40;
    bih.biWidth = w;
    bih.biHeight = h;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    memcpy(dib.data(), &bih, 40);
    const COLORREF cells[] = {RGB(200, 30, 30), RGB(30, 150, 30), RGB(30, 30, 200)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = dib.data() + 40 + (size_t)y * stride + (size_t)x * 3;
            const int cx = x % 16;
            // Leaves a margin of 3 pixels around a 10 x 10 square. The square sits in the middle,
            // so it looks the same although a positive biHeight stores the bottom row first.
            const bool inside = cx >= 3 && cx < 13 && y >= 3 && y < 13;
            // The cell follows from the column: x = 20 is in cell 1 at cx = 4, inside the green
            // square of 103.
            const COLORREF c = inside ? cells[x / 16] : RGB(192, 192, 192);
            // 24-bit DIB pixels are stored as blue, green, red.
            p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
        }
    PlatformRegisterResource(inst, RT_BITMAP, MAKEINTRESOURCE(32712), 0, dib.data(),
                             (DWORD)dib.size());
}

} // namespace

TEST_F(MenuTest, KitMenuItemsShowToolbarIconsInTheChosenStyle)
{
    HINSTANCE inst = AfxGetInstanceHandle();
    RegisterKitToolbar(inst);
    // The draw mode is shared by all kit menus, so the old one is kept and put back at the end for
    // the other tests.
    const int oldMode = CKitMenu::SetMenuDrawMode(CKitMenu::STYLE_XP);
    {
        CKitMenu kit;
        ASSERT_TRUE(kit.LoadMenu(32703));
        CKitMenu* pop = kit.GetSubMenu(0);
        ASSERT_NE(pop, nullptr);
        ASSERT_NE(pop->GetSubMenu(3), nullptr) << "popups at every depth have kit objects";
        EXPECT_EQ(pop->GetSubMenu(0), nullptr) << "a plain item";
        ASSERT_TRUE(kit.LoadToolBar(32712));
        EXPECT_FALSE(kit.LoadToolBar(32799)) << "no such toolbar";
        EXPECT_NE(pop->GetIcon(101), nullptr) << "children see the root's icons";
        EXPECT_EQ(pop->GetIcon(102), nullptr);
        EXPECT_EQ(pop->GetIconSize().cx, 16);

        // Items change as on any menu: a new text with an accelerator, a greyed item, an item
        // added later.
        ASSERT_TRUE(pop->ModifyMenu(0, MF_BYPOSITION | MF_STRING, 101, "新增一行(&A)\tIns"));
        pop->EnableMenuItem(102, MF_BYCOMMAND | MF_GRAYED);
        // 105 has a toolbar image and is added after the toolbar was loaded, yet it is expected to
        // show its icon.
        ASSERT_TRUE(pop->AppendMenu(MF_STRING, 105, "末尾"));
        pop->EnableMenuItem(105, MF_BYCOMMAND | MF_GRAYED);

        GdiImage shot;
        PlatformSetMenuHook([&](const TrackedMenu& m) {
            // The picture has to be taken inside the hook, while the menu window is there.
            EXPECT_TRUE(PlatformGdiCaptureWindow(m.menuWindow, &shot));
            return MenuChoice::ByCommand(101);
        });
        EXPECT_TRUE(pop->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner));
        PlatformPumpMessages();
        EXPECT_EQ(owner.commands, (std::vector<UINT>{101}));

        const TrackedMenu& m = PlatformMenuLog().back();
        ASSERT_EQ(m.items.size(), 5u);
        struct Want {
            const char* text;
            bool ownerDrawn;
            bool icon;
        };
        // Only 101 and 105 have images in the toolbar; 102 has none. The texts must stay complete,
        // with their & and tab, even though the items are owner-drawn.
        const Want want[] = {{"新增一行(&A)\tIns", true, true},
                             {"删除", true, false},
                             {"", true, false},
                             {"更多", true, false},
                             {"末尾", true, true}};
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const TrackedMenuItem& it = m.items[i];
            EXPECT_EQ(it.text, want[i].text);
            EXPECT_EQ((it.type & MFT_OWNERDRAW) != 0, want[i].ownerDrawn);
            EXPECT_EQ(it.bitmap != nullptr, want[i].icon);
        }
        EXPECT_TRUE(m.items[2].type & MFT_SEPARATOR) << "a separator stays one";

        // The picture: the icon band, the icon without its background, the greyed icon.
        ASSERT_GT(shot.width, 0);
        ExpectMatchesGolden(shot, "kit_menu_xp", 8);
        // Pixels lie row after row, and the mask drops the top byte so that only the colour is
        // compared.
        auto px = [&](int x, int y) { return shot.pixels[(size_t)y * shot.width + x] & 0xFFFFFF; };
        // The toolbar's own background is 0xC0C0C0, so that value would appear here if the image
        // were drawn with it.
        EXPECT_EQ(px(3, 3), 0xE3E3E3u) << "the icon band, where the image is transparent";

        // The same items in the original style look different.
        CKitMenu::SetMenuDrawMode(CKitMenu::STYLE_ORIGINAL);
        GdiImage plain;
        PlatformSetMenuHook([&](const TrackedMenu& t) {
            PlatformGdiCaptureWindow(t.menuWindow, &plain);
            return MenuChoice();
        });
        pop->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner);
        // Equal widths are required first, so that the difference in pixels comes from the style
        // and not from another size.
        ASSERT_EQ(plain.width, shot.width);
        EXPECT_NE(plain.pixels, shot.pixels);
    }
    CKitMenu::SetMenuDrawMode(oldMode);
    PlatformUnregisterResource(inst, RT_TOOLBAR, MAKEINTRESOURCE(32712), 0);
    PlatformUnregisterResource(inst, RT_BITMAP, MAKEINTRESOURCE(32712), 0);
}

TEST(KitMenu, DrawModeIsSharedAndAnswersThePreviousOne)
{
    // The mode in force before the test is restored at the end, since 2 and 7 would otherwise
    // carry over to later menus.
    const int old = CKitMenu::SetMenuDrawMode(2);
    EXPECT_EQ(CKitMenu::SetMenuDrawMode(7), 2);
    EXPECT_EQ(CKitMenu::GetMenuDrawMode(), 7) << "unknown styles are kept and drawn as the first";
    CKitMenu::SetMenuDrawMode(old);
}
