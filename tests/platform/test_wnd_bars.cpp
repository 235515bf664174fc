// Tooltips showing after their delay, a toolbar loaded from its resources whose click gives a
// command, its command update and tips, a status bar's panes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "platform/gdi/GdiTest.h"
#include "platform/wnd/PlatformTest.h"

namespace {

class CHost : public CWnd {
public:
    std::vector<UINT> commands;
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                        nullptr, nullptr);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

class BarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        ASSERT_TRUE(host.Make());
    }
    void TearDown() override
    {
        host.DestroyWindow();
        PlatformResetWindows();
    }
    CHost host;
};

// A window whose mouse moves go to its tooltip.
class CTipped : public CWnd {
public:
    CToolTipCtrl tip;

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (tip.m_hWnd) tip.RelayEvent(pMsg);
        return CWnd::PreTranslateMessage(pMsg);
    }
};

TEST_F(BarsTest, TooltipShowsAfterItsDelayWhileTheMouseRests)
{
    CTipped view;
    ASSERT_TRUE(
        view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 110), &host, 5));
    ASSERT_TRUE(view.tip.Create(&view));
    view.tip.Activate(TRUE);
    ASSERT_TRUE(view.tip.AddTool(&view, "点鼠标右键->“放大操作菜单”"));
    CRect corner(0, 0, 20, 20);
    ASSERT_TRUE(view.tip.AddTool(&view, "角", &corner, 7));
    EXPECT_EQ(view.tip.GetToolCount(), 2);
    HWND tip = view.tip.m_hWnd;

    struct Step {
        int x, y;   // mouse position in the view (-1: a click there)
        DWORD wait; // then the clock advances
        const char* shown;
    };
    const Step steps[] = {
        {100, 50, 0, ""},
        {100, 50, 499, ""},
        {101, 50, 1, "点鼠标右键->“放大操作菜单”"}, // same tool: the delay runs on
        {5, 5, 600, "角"},                          // the rectangle tool comes first here
        {-1, 0, 0, ""},                             // a click hides it
        {150, 80, 600, "点鼠标右键->“放大操作菜单”"},
        {150, 80, 5000, ""}, // auto-pop
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << n++);
        if (s.x < 0)
            PlatformClick(view.m_hWnd, 150, 80);
        else
            PlatformMouseMove(view.m_hWnd, s.x, s.y);
        PlatformAdvanceClock(s.wait);
        EXPECT_EQ(PlatformToolTipText(tip), s.shown);
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, *s.shown != 0);
    }
    view.tip.UpdateTipText("新的提示", &view);
    CString t;
    view.tip.GetText(t, &view);
    EXPECT_EQ(t, "新的提示");
    view.tip.Activate(FALSE);
    PlatformMouseMove(view.m_hWnd, 60, 60);
    PlatformAdvanceClock(1000);
    EXPECT_EQ(PlatformToolTipText(tip), "") << "an inactive tooltip shows nothing";
}

// Toolbar resource 32709: 20 x 20 buttons 32737, 32732, a separator, 32733.
void RegisterToolbar(HINSTANCE inst)
{
    const WORD tb[] = {1, 20, 20, 4, 32737, 32732, 0, 32733};
    PlatformRegisterResource(inst, RT_TOOLBAR, MAKEINTRESOURCE(32709), 0, tb, sizeof tb);
    // the bitmap: three 20 x 20 cells, red, green, blue (a packed 24-bit DIB)
    std::vector<BYTE> dib(40 + 60 * 3 * 20, 0);
    BITMAPINFOHEADER bih{};
    bih.biSize = 40;
    bih.biWidth = 60;
    bih.biHeight = 20;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    memcpy(dib.data(), &bih, 40);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            BYTE* p = dib.data() + 40 + (size_t)y * 180 + (size_t)x * 3;
            p[2 - x / 20] = 255; // B G R order: cell 0 red, 1 green, 2 blue
        }
    PlatformRegisterResource(inst, RT_BITMAP, MAKEINTRESOURCE(32709), 0, dib.data(),
                             (DWORD)dib.size());
    PlatformRegisterString(inst, 32732, "全屏幕显示图形\n全屏");
}

class CUpdater : public CCmdTarget {
public:
    void OnFull() {}
    void OnUpdateFull(CCmdUI* ui) { ui->SetCheck(1); }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUpdater, CCmdTarget)
ON_COMMAND(32732, &CUpdater::OnFull)
ON_UPDATE_COMMAND_UI(32732, &CUpdater::OnUpdateFull)
END_MESSAGE_MAP()

TEST_F(BarsTest, ToolbarFromItsResourcesGivesCommandsTipsAndUpdates)
{
    HINSTANCE inst = AfxGetInstanceHandle();
    RegisterToolbar(inst);
    CToolBar bar;
    ASSERT_TRUE(
        bar.CreateEx(&host, TBSTYLE_FLAT,
                     WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY,
                     CRect(0, 0, 0, 0), 59392));
    EXPECT_EQ(bar.GetDlgCtrlID(), 59392);
    ASSERT_TRUE(bar.LoadToolBar(32709));
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetItemID(2), 0u);
    EXPECT_EQ(bar.GetButtonStyle(2), (UINT)TBBS_SEPARATOR);
    EXPECT_EQ(bar.CommandToIndex(32733), 3);
    CRect rc;
    bar.GetItemRect(3, &rc);
    EXPECT_EQ(rc, CRect(27 + 27 + 8, 0, 27 + 27 + 8 + 27, 27));

    // a click on the third button (32733) and on the separator
    PlatformClick(bar.m_hWnd, rc.left + 5, 5);
    PlatformClick(bar.m_hWnd, 27 * 2 + 3, 5);
    EXPECT_EQ(host.commands, std::vector<UINT>{32733});
    // a press that is released outside its button gives nothing
    host.commands.clear();
    PlatformMouseDown(bar.m_hWnd, 5, 5);
    PlatformMouseUp(bar.m_hWnd, 40, 5);
    EXPECT_TRUE(host.commands.empty());

    // images by command
    HBITMAP img = bar.GetButtonImage(32732);
    ASSERT_NE(img, nullptr);
    GdiImage pic;
    PlatformGdiCaptureBitmap(img, &pic);
    EXPECT_EQ(pic.width, 20);
    EXPECT_EQ(pic.pixels[0], 0x00FF00u) << "the second cell";
    DeleteObject(img);
    EXPECT_EQ(bar.GetButtonImage(0), nullptr);

    // the tip of 32732 from its string
    PlatformMouseMove(bar.m_hWnd, 27 + 5, 5);
    PlatformAdvanceClock(600);
    EXPECT_EQ(PlatformToolTipText(bar.GetToolTips()->m_hWnd), "全屏");

    // command update: 32732 handled and checked, the others disabled
    CUpdater target;
    bar.OnUpdateCmdUI(&target, TRUE);
    EXPECT_EQ(bar.GetButtonStyle(1) & TBBS_CHECKED, (UINT)TBBS_CHECKED);
    EXPECT_EQ(bar.GetButtonStyle(0) & TBBS_DISABLED, (UINT)TBBS_DISABLED);
    host.commands.clear();
    PlatformClick(bar.m_hWnd, 5, 5);
    EXPECT_TRUE(host.commands.empty()) << "a disabled button";
    // hiding a button moves the ones after it
    bar.SetButtonStyle(0, bar.GetButtonStyle(0) | TBBS_HIDDEN);
    bar.GetItemRect(3, &rc);
    EXPECT_EQ(rc.left, 27 + 8);

    CToolBar missing;
    ASSERT_TRUE(missing.Create(&host));
    EXPECT_FALSE(missing.LoadToolBar(32710));
    const WORD cut[] = {1, 20, 20, 9, 1};
    PlatformRegisterResource(inst, RT_TOOLBAR, MAKEINTRESOURCE(32711), 0, cut, sizeof cut);
    EXPECT_FALSE(missing.LoadToolBar(32711)) << "more commands than the resource holds";
}

TEST_F(BarsTest, StatusBarPanes)
{
    HINSTANCE inst = AfxGetInstanceHandle();
    PlatformRegisterString(inst, 59137, "大写");
    const UINT indicators[] = {ID_SEPARATOR, 59137};
    CStatusBar sb;
    ASSERT_TRUE(sb.Create(&host));
    ASSERT_TRUE(sb.SetIndicators(indicators, 2));
    EXPECT_EQ(sb.GetPaneText(1), "大写");
    EXPECT_TRUE(sb.SetPaneText(0, "就绪"));
    EXPECT_EQ(sb.GetPaneText(0), "就绪");
    EXPECT_FALSE(sb.SetPaneText(5, "x"));
    EXPECT_EQ(sb.CommandToIndex(59137), 1);
    UINT id, style;
    int width;
    sb.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(style & SBPS_STRETCH, (UINT)SBPS_STRETCH);
}

} // namespace
