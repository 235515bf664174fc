#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vantrel3DBIM.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/TempDir.h"

namespace {

// Each test starts from a clean window system and a reporter that accepts reports.
class ReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        G_bDispQVXX = 1;
        tell_error(-8888, "TRUE");
        tell_error(-8899, ""); // no information window
        PlatformClearMessageBoxLog();
        QV_ERROR_CODE = 0;
    }
    void TearDown() override
    {
        G_bDispQVXX = 1;
        tell_error(-8888, "TRUE");
        tell_error(-8899, "");
        PlatformResetWindows();
        QV_ERROR_CODE = 0;
    }

    static HWND window() { return GetQvxxWindow() ? GetQvxxWindow()->GetSafeHwnd() : nullptr; }
    static HWND Rich()
    {
        return GetQvxxWindow() ? GetQvxxWindow()->m_RichEdit.GetSafeHwnd() : nullptr;
    }
    static std::string Text()
    {
        std::string t;
        if (!PlatformEditState(Rich(), &t, nullptr, nullptr, nullptr)) return "<no window>";
        return t;
    }
    static bool topmost() { return (::GetWindowLong(window(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
    static int boxes() { return static_cast<int>(PlatformMessageBoxLog().size()); }
};

TEST_F(ReporterTest, CodesSelectWindowLinesAndMessageBoxes)
{
    struct Row {
        int code;
        const char* text;
        int visible;      // IsQvxxVisible afterwards
        UINT icon;        // icon of a new message box, 0 for none
        int errorCode;    // QV_ERROR_CODE afterwards
        const char* tail; // what the window's text ends with
    };
    const Row rows[] = {
        {0, "第一行", 1, 0, 0, "第一行\r\n"},
        {100, "line 100", 1, 0, 0, "line 100\r\n"},
        {150, "提示", 0, MB_ICONINFORMATION, 0, "line 100\r\n"},
        {250, "warning", 0, MB_ICONWARNING, 0, "line 100\r\n"},
        {301, "打不开文件: a.dat", 0, MB_ICONERROR, 301, "line 100\r\n"},
        {400, "last error", 0, MB_ICONERROR, 400, "line 100\r\n"},
        {500, "into the hidden window", 0, 0, 400, "into the hidden window\r\n"},
        {999, "999", 0, 0, 400, "999\r\n"},
        {2000, "shown again", 1, 0, 400, "shown again\r\n"},
        {-1, "negative", 1, 0, 400, "negative\r\n"},
        {42, "", 1, 0, 400, "negative\r\n"}, // an empty text appends nothing
    };
    for (const Row& r : rows) {
        const int before = boxes();
        tell_error(r.code, r.text);
        EXPECT_EQ(IsQvxxVisible(), r.visible) << r.code;
        if (r.visible) {
            EXPECT_TRUE(topmost()) << r.code;
        }
        if (r.icon) {
            ASSERT_EQ(boxes(), before + 1) << r.code;
            const MessageBoxRecord& box = PlatformMessageBoxLog().back();
            EXPECT_EQ(box.text, r.text);
            EXPECT_EQ(PlatformMessageBoxIcon(box.type), r.icon) << r.code;
            EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
        } else {
            EXPECT_EQ(boxes(), before) << r.code;
        }
        EXPECT_EQ(QV_ERROR_CODE, r.errorCode) << r.code;
        const std::string t = Text();
        const std::string tail = r.tail;
        ASSERT_GE(t.size(), tail.size()) << r.code;
        EXPECT_EQ(t.substr(t.size() - tail.size()), tail) << r.code;
    }
}

TEST_F(ReporterTest, WindowCommands)
{
    // A first command creates the hidden window.
    tell_error(-1111, "");
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(IsQvxxVisible(), 0);
    EXPECT_EQ(Text(), "");

    tell_error(-7777, "计算中");
    EXPECT_EQ(IsQvxxVisible(), 1);
    EXPECT_TRUE(topmost());
    CString title;
    GetQvxxWindow()->GetWindowText(title);
    EXPECT_EQ(std::string(title), "计算中");

    tell_error(-9999, "TRUE");
    EXPECT_EQ(IsQvxxVisible(), 0);
    tell_error(-9999, "true");
    EXPECT_EQ(IsQvxxVisible(), 1);

    // Line ends: with the automatic line end off a text stays open unless it ends in "\n".
    tell_error(-8889, "FALSE");
    tell_error(0, "abc");
    tell_error(0, "def");
    tell_error(0, "x\n");
    tell_error(0, "\n");
    tell_error(-8889, "TRUE");
    tell_error(0, "y");
    EXPECT_EQ(Text(), "abcdefx\r\n\r\ny\r\n");

    tell_error(-1111, "");
    EXPECT_EQ(Text(), "");

    // A window line is at most 999 bytes.
    tell_error(0, std::string(1500, 'w').c_str());
    EXPECT_EQ(Text(), std::string(999, 'w') + "\r\n");

    // -8899 destroys the window; on a missing window it creates and destroys one.
    tell_error(-8899, "");
    EXPECT_EQ(GetQvxxWindow(), nullptr);
    EXPECT_EQ(IsQvxxVisible(), 0);
    tell_error(-8899, "");
    EXPECT_EQ(GetQvxxWindow(), nullptr);
    EXPECT_TRUE(PlatformAllWindows().empty());
}

TEST_F(ReporterTest, ColourAndHeightOfAppendedRuns)
{
    tell_error(0, "plain");
    tell_error(-6666, "255");
    tell_error(-5555, "360");
    tell_error(0, "红色");
    std::vector<RichEditRun> runs = PlatformRichEditRuns(Rich());
    ASSERT_GE(runs.size(), 2u);
    auto find = [&](const std::string& s) -> const RichEditRun* {
        for (const RichEditRun& r : runs)
            if (r.text.find(s) != std::string::npos) return &r;
        return nullptr;
    };
    const RichEditRun* plain = find("plain");
    const RichEditRun* red = find("红色");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(plain->format.crTextColor, 0u);
    EXPECT_EQ(plain->format.yHeight, 180);
    EXPECT_EQ(red->format.crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(red->format.yHeight, 360);
    for (const RichEditRun* r : {plain, red}) {
        EXPECT_EQ(r->format.bCharSet, 134);
        EXPECT_STREQ(r->format.szFaceName, "宋体");
        EXPECT_EQ(r->format.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE), 0u);
    }
    CHARFORMAT def;
    ASSERT_TRUE(PlatformRichEditDefaultFormat(Rich(), &def));
    EXPECT_EQ(def.bCharSet, 134);
    EXPECT_STREQ(def.szFaceName, "宋体");

    // A re-created window starts again with black, 180 twips and line ends on.
    tell_error(-8899, "");
    tell_error(0, "again");
    runs = PlatformRichEditRuns(Rich());
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().format.crTextColor, 0u);
    EXPECT_EQ(runs.front().format.yHeight, 180);
    EXPECT_EQ(Text(), "again\r\n");
}

TEST_F(ReporterTest, MasterAndAcceptSwitches)
{
    G_bDispQVXX = 0;
    tell_error(-8888, "FALSE"); // ignored while the master switch is off
    tell_error(301, "nothing");
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(GetQvxxWindow(), nullptr);
    EXPECT_EQ(QV_ERROR_CODE, 0);
    G_bDispQVXX = 1;

    tell_error(-8888, "true"); // anything but "TRUE" turns reporting off
    tell_error(301, "nothing");
    tell_error(0, "nothing");
    tell_error(-7777, "nothing");
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(GetQvxxWindow(), nullptr);
    EXPECT_EQ(QV_ERROR_CODE, 0);
    tell_error(-8888, "TRUE");
    tell_error(301, "shown");
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(QV_ERROR_CODE, 301);
    // The error code stays until the host clears it.
    tell_error(0, "a line");
    tell_error(150, "a note");
    EXPECT_EQ(QV_ERROR_CODE, 301);

    // tell_error1 formats with bounds.
    tell_error1(0, "%s=%d", "n", 5);
    EXPECT_NE(Text().find("n=5\r\n"), std::string::npos);
    tell_error1(120, "%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(PlatformMessageBoxLog().back().text, std::string(2999, 'x'));
}

// A window whose handler reports and posts itself the next message, a few times over.
int g_handlerDepth = 0;
int g_handlerMaxDepth = 0;
int g_handlerCalls = 0;
LRESULT ReportingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER + 7) {
        ++g_handlerCalls;
        ++g_handlerDepth;
        if (g_handlerDepth > g_handlerMaxDepth) g_handlerMaxDepth = g_handlerDepth;
        if (g_handlerCalls < 6) ::PostMessage(hWnd, WM_USER + 7, 0, 0);
        tell_error(0, "from a handler");
        --g_handlerDepth;
        return 0;
    }
    return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

TEST_F(ReporterTest, ReportsFromHandlersDoNotPumpAgain)
{
    WNDCLASS wc = {};
    wc.lpfnWndProc = ReportingProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = "ReportingTestWindow";
    ::RegisterClass(&wc);
    HWND h = ::CreateWindowEx(0, "ReportingTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(h, nullptr);
    g_handlerDepth = g_handlerMaxDepth = g_handlerCalls = 0;
    ::PostMessage(h, WM_USER + 7, 0, 0);
    tell_error(0, "outer");
    EXPECT_EQ(g_handlerCalls, 6);
    EXPECT_EQ(g_handlerMaxDepth, 1); // each handler ran from the outer report only
    ::DestroyWindow(h);
}

TEST_F(ReporterTest, HostProgressBarAndInformationEdit)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 300, 200, nullptr,
                              nullptr));
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &host, 1));
    bar.SetRange32(0, 200);
    bar.SetPos(7);
    Show_QvProgress(50); // no bar registered: nothing happens
    EXPECT_EQ(bar.GetPos(), 7);
    g_pQvProgress = &bar;
    struct Row {
        int in, pos;
    };
    for (const Row& r :
         {Row{0, 1}, Row{250, 100}, Row{-3, 1}, Row{1, 1}, Row{64, 64}, Row{100, 100}}) {
        Show_QvProgress(r.in);
        EXPECT_EQ(bar.GetPos(), r.pos) << r.in;
    }
    int lo = -1, hi = -1;
    bar.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 200);

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL,
                            CRect(0, 20, 200, 40), &host, 2));
    Show_QvInfo("lost"); // no edit registered
    g_pQvInfo = &edit;
    Show_QvInfo("第一");
    Show_QvInfo("second");
    Show_QvInfo("third");
    CString all;
    edit.GetWindowText(all);
    EXPECT_EQ(std::string(all), "第一\r\nsecond\r\nthird");
    int first = -1;
    std::string stored;
    ASSERT_TRUE(PlatformEditState(edit.GetSafeHwnd(), &stored, nullptr, nullptr, &first));
    EXPECT_GT(first, 0); // scrolled towards the last line

    g_pQvProgress = nullptr;
    g_pQvInfo = nullptr;
}

TEST_F(ReporterTest, ModuleChainAndResourceSwitch)
{
    // The library is linked into the module chain and holds template 32727.
    bool linked = false;
    for (CDynLinkLibrary* l = AfxGetModuleState()->m_pFirstLibrary; l; l = l->m_pNextDLL)
        linked = linked || l->m_hModule == V3dLibraryModule();
    EXPECT_TRUE(linked);
    EXPECT_TRUE(V3dExtensionModule().bInitialized);
    EXPECT_EQ(V3dExtensionModule().hModule, V3dLibraryModule());
    // The run-time classes registered by the library's globals were collected for it, and
    // look-ups by name still find them.
    EXPECT_NE(V3dExtensionModule().pFirstSharedClass, nullptr);
    EXPECT_NE(CRuntimeClass::FromName("CDynLinkLibrary"), nullptr);
    EXPECT_EQ(LoadLibrary("Vantrel3DBIM"), V3dLibraryModule());
    FreeLibrary(V3dLibraryModule());
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(32727), RT_DIALOG), V3dLibraryModule());

    const HINSTANCE host = AfxGetResourceHandle();
    ASSERT_NE(host, V3dLibraryModule());
    struct Step {
        int use;
        bool library; // the library's handle is current afterwards
    };
    // Off before on changes nothing; on twice in a row keeps the host's handle saved.
    const Step steps[] = {{0, false}, {1, true}, {1, true}, {0, false},
                          {0, false}, {1, true}, {0, false}};
    for (const Step& s : steps) {
        EXPECT_EQ(SetForOcxUse(s.use), 1);
        EXPECT_EQ(AfxGetResourceHandle(), s.library ? V3dLibraryModule() : host) << s.use;
    }

    SetMenuMode(2);
    EXPECT_EQ(GetMenuMode(), 2);
    SetMenuMode(0);
}

TEST_F(ReporterTest, ResourceDataToFile)
{
    TempDir dir;
    const char bytes[] = "\x01\x02payload\x00\xff";
    ASSERT_TRUE(PlatformRegisterResource(AfxGetResourceHandle(), "BINFILE", "SAMPLE", 2052, bytes,
                                         sizeof bytes - 1));
    const std::string out = dir.File("sample.bin");
    EXPECT_EQ(SaveResouceDataToFile("BINFILE", "SAMPLE", out.c_str()), 1);
    EXPECT_EQ(dir.Read("sample.bin"), std::string(bytes, sizeof bytes - 1));
    // A resource that does not exist writes no file.
    EXPECT_EQ(SaveResouceDataToFile("BINFILE", "MISSING", dir.File("none.bin").c_str()), 0);
    EXPECT_FALSE(dir.Exists("none.bin"));
    // The library's template, by number, once the library's module is current.
    EXPECT_EQ(SaveResouceDataToFile("#5", "#32727", dir.File("dlg.bin").c_str()), 0);
    SetForOcxUse(1);
    EXPECT_EQ(SaveResouceDataToFile("#5", "#32727", dir.File("dlg.bin").c_str()), 1);
    SetForOcxUse(0);
    EXPECT_EQ(dir.Read("dlg.bin").size(), 80u);
    PlatformUnregisterResource(AfxGetResourceHandle(), "BINFILE", "SAMPLE", 2052);
}

} // namespace

namespace {

TEST_F(ReporterTest, StopwatchLinesGoToTheWindow)
{
    tell_error(-8889, "FALSE");
    CSpeedBench bench; // mode 1
    bench.Start("开始");
    const std::string t = Text();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t.substr(0, 5), "开始 ");
    EXPECT_EQ(t.back(), '\t'); // the line stays open for the elapsed time
    bench.Run("x");
    EXPECT_EQ(Text().substr(Text().size() - 2), "\r\n");
    EXPECT_NE(Text().find("用时"), std::string::npos);
}

TEST(ReporterExit, WindowLeftOpenIsDestroyedAtExit)
{
    // The window system's state outlives the window at exit (checked by the sanitizers too).
    EXPECT_EXIT(
        {
            tell_error(-8888, "TRUE");
            G_bDispQVXX = 1;
            tell_error(0, "left open");
            std::exit(IsQvxxVisible() == 1 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

TEST_F(ReporterTest, RichEditFillsTheShownWindow)
{
    tell_error(-1111, ""); // hidden
    CDlgPrompt* dlg = GetQvxxWindow();
    ASSERT_NE(dlg, nullptr);
    CRect before;
    dlg->m_RichEdit.GetWindowRect(&before);
    dlg->ScreenToClient(&before);
    dlg->MoveWindow(0, 0, 500, 400);
    CRect hidden;
    dlg->m_RichEdit.GetWindowRect(&hidden);
    dlg->ScreenToClient(&hidden);
    EXPECT_TRUE(hidden == before) << hidden.right << "x" << hidden.bottom; // not moved while hidden

    tell_error(-7777, "信息");
    dlg->MoveWindow(10, 10, 420, 330);
    CRect client, edit;
    dlg->GetClientRect(&client);
    dlg->m_RichEdit.GetWindowRect(&edit);
    dlg->ScreenToClient(&edit);
    EXPECT_TRUE(edit == client) << edit.left << "," << edit.top << "," << edit.right << ","
                                << edit.bottom << " vs " << client.right << "," << client.bottom;
}

} // namespace
