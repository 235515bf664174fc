// Resources and modules: the look-up chain host first then library, the current resource
// handle, string tables, run-time classes through the chain, named modules, message boxes with
// their icons and answers, and command routing with reflection.
#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"

namespace {

// Each test runs between two PlatformResetWindows() calls, so that it starts and ends with the
// window state reset. The tests build small set-ups by hand (modules with resources, a class list,
// message boxes, windows with message maps), drive the framework's look-up or routing over them
// and compare the outcome with known values. The current resource handle and the class list belong
// to shared module state, so order matters: a library is initialised, then linked into the chain,
// and its link is deleted before the test ends.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetWindows(); }
    void TearDown() override { PlatformResetWindows(); }
};

TEST_F(ResourceTest, ChainFindsTheHostFirstAndTheLibraryAfterTheHandleChanges)
{
    HMODULE host = ::GetModuleHandle(nullptr);
    HMODULE lib = PlatformRegisterModule("TestExtLib.dll");
    ASSERT_NE(lib, nullptr);
    ASSERT_NE(lib, host);
    // The two modules give the same ids different contents, 3 bytes against 2 and different
    // strings, so a result shows which module it came from.
    const BYTE hostBytes[] = {1, 2, 3};
    const BYTE libBytes[] = {9, 9};
    PlatformRegisterResource(host, RT_RCDATA, MAKEINTRESOURCE(501), 2052, hostBytes,
                             sizeof hostBytes);
    PlatformRegisterResource(lib, RT_RCDATA, MAKEINTRESOURCE(501), 2052, libBytes, sizeof libBytes);
    PlatformRegisterResource(lib, RT_RCDATA, "ONLYLIB", 0, libBytes, sizeof libBytes);
    PlatformRegisterString(host, 900, "主程序");
    PlatformRegisterString(lib, 900, "库");
    PlatformRegisterString(lib, 901, "只在库中");

    AFX_EXTENSION_MODULE ext{};
    ASSERT_TRUE(AfxInitExtensionModule(ext, lib));
    // Constructing the link is what puts the library into the look-up chain. It lives on the heap
    // so that the test can choose the moment it leaves the chain again.
    auto* link = new CDynLinkLibrary(ext);

    struct Case {
        HINSTANCE current;
        LPCTSTR name;
        HMODULE expected;
    };
    const Case cases[] = {
        {host, MAKEINTRESOURCE(501), host}, // both have it: the host's
        {host, "onlylib", lib},             // names compare without case; only the library has it
        {lib, MAKEINTRESOURCE(501), lib},   // the library's handle is current: its own first
        {host, MAKEINTRESOURCE(777), host}, // nobody: the current handle
    };
    for (const Case& c : cases) {
        AfxSetResourceHandle(c.current);
        EXPECT_EQ(AfxFindResourceHandle(c.name, RT_RCDATA), c.expected);
    }
    AfxSetResourceHandle(host);
    HRSRC r = ::FindResource(host, MAKEINTRESOURCE(501), RT_RCDATA);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(::SizeofResource(host, r), 3u);
    // Index 2 exists only in the host's three bytes, so the value 3 confirms both the size and the
    // owner of the data.
    EXPECT_EQ(static_cast<const BYTE*>(::LockResource(::LoadResource(host, r)))[2], 3);
    // No module has 502. FindResource reports that with null, whereas AfxFindResourceHandle falls
    // back to the current handle, so a non-null handle from the latter does not prove that the
    // resource exists.
    EXPECT_EQ(::FindResource(host, MAKEINTRESOURCE(502), RT_RCDATA), nullptr);

    CString s;
    ASSERT_TRUE(AfxLoadString(900, s));
    EXPECT_STREQ(s, "主程序");
    // The host is still current and has no string 901, so this text can only come through the
    // chain.
    ASSERT_TRUE(AfxLoadString(901, s));
    EXPECT_STREQ(s, "只在库中");
    AfxSetResourceHandle(lib);
    ASSERT_TRUE(AfxLoadString(900, s));
    EXPECT_STREQ(s, "库");
    // Four bytes leave three for text beside the terminator. The first character takes two; only
    // half of the second would fit, so it is dropped whole and the length is 2, not 3.
    char buf[4];
    EXPECT_EQ(::LoadString(lib, 901, buf, sizeof buf), 2); // cut at a character boundary
    EXPECT_STREQ(buf, "只");
    // The host must be current again before the link goes: the next look-up finds nothing and is
    // expected to fall back to the host's handle.
    AfxSetResourceHandle(host);

    delete link;
    EXPECT_EQ(AfxFindResourceHandle("onlylib", RT_RCDATA), host);
    PlatformUnregisterModuleResources(lib);
    PlatformUnregisterResource(host, RT_RCDATA, MAKEINTRESOURCE(501), 2052);
}

// A class that a "library" registers after its raw entry moved the module's classes aside; it
// is entered by hand (not by an IMPLEMENT_ macro) so that it belongs to no list before.
class CLibThing : public CObject {
public:
    static CObject* Create() { return new CLibThing; }
    static CRuntimeClass classCLibThing;
    // IsKindOf starts from the class returned here. Without the override the object would report
    // CObject's class and the check after CreateObject would fail.
    CRuntimeClass* GetRuntimeClass() const override { return &classCLibThing; }
};
// The look-up uses the string in the first field, which differs from the C++ name. Create is the
// factory behind CreateObject, and the last field, the link to the next class, stays null until
// AddClass puts the class on a list.
CRuntimeClass CLibThing::classCLibThing = {"CLibThingForChain", (int)sizeof(CLibThing), 0xFFFF,
                                           &CLibThing::Create,  RUNTIME_CLASS(CObject), nullptr};

TEST_F(ResourceTest, RunTimeClassesOfALibraryAreFoundThroughItsLink)
{
    AFX_MODULE_STATE* st = AfxGetModuleState();
    CRuntimeClassList& list = *st->m_pClassList;
    // Counted before the classes are moved aside, to check later that initialising the library
    // brings back exactly as many.
    const int before = list.GetCount();
    // what a library's raw entry does: move the current classes aside and start an empty list
    list.MoveAllTo(st->m_classInit);
    // The list was emptied first, so this class becomes its head, and AfxInitExtensionModule takes
    // that head as the library's first shared class. Without the move the module's own classes
    // would be taken along.
    list.AddClass(&CLibThing::classCLibThing);
    AFX_EXTENSION_MODULE ext{};
    HMODULE lib = PlatformRegisterModule("TestClassLib");
    AfxInitExtensionModule(ext, lib);
    EXPECT_EQ(ext.pFirstSharedClass, &CLibThing::classCLibThing);
    EXPECT_EQ(list.GetCount(), before); // the module's own classes are back
    // At this point the class is held only by ext: it has left the module's list, and no link
    // offers it to the chain yet, so both look-ups fail.
    EXPECT_EQ(list.Find("CLibThingForChain"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CLibThingForChain"), nullptr);
    auto* link = new CDynLinkLibrary(ext);
    EXPECT_EQ(CRuntimeClass::FromName("CLibThingForChain"), &CLibThing::classCLibThing);
    // Creation by name takes the same path as FromName and then calls the class's factory. The
    // caller owns the new object.
    CObject* o = CRuntimeClass::CreateObject("CLibThingForChain");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsKindOf(&CLibThing::classCLibThing));
    delete o;
    delete link;
    EXPECT_EQ(CRuntimeClass::FromName("CLibThingForChain"), nullptr);
    // the library's own window classes are found through its link made at load
    EXPECT_NE(CRuntimeClass::FromName("CWnd"), nullptr);
}

intptr_t Answer42()
{
    return 42;
}

TEST_F(ResourceTest, ModulesAreLoadedByNameFromTheRegistry)
{
    // Clearing the last error first ensures that the code read below was set by this failed call
    // and is not left from an earlier one.
    SetLastError(0);
    EXPECT_EQ(::LoadLibrary("nosuch.dll"), nullptr);
    EXPECT_EQ(GetLastError(), (uint32_t)ERROR_MOD_NOT_FOUND);
    HMODULE m = PlatformRegisterModule("gradtest.dll");
    PlatformAddModuleExport(m, "GradientFill", &Answer42);
    // The three spellings name one module: the folder is ignored, letter case does not count and a
    // missing .dll is assumed. Each successful load adds a reference, hence the count of 3 below,
    // to which the registration itself adds nothing.
    for (const char* name : {"gradtest.dll", "GRADTEST", "C:\\Windows\\System32\\gradtest.DLL"}) {
        HMODULE h = ::LoadLibrary(name);
        EXPECT_EQ(h, m) << name;
    }
    EXPECT_EQ(PlatformModuleRefCount(m), 3);
    FARPROC f = ::GetProcAddress(m, "GradientFill");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f(), 42);
    SetLastError(0);
    EXPECT_EQ(::GetProcAddress(m, "AlphaBlend"), nullptr);
    EXPECT_EQ(GetLastError(), (uint32_t)ERROR_PROC_NOT_FOUND);
    // One FreeLibrary for each of the three loads brings the count back to zero.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(::FreeLibrary(m));
    EXPECT_EQ(PlatformModuleRefCount(m), 0);
    PlatformUnregisterModule(m);
    EXPECT_EQ(::LoadLibrary("gradtest.dll"), nullptr);
}

TEST_F(ResourceTest, MessageBoxesAreLoggedWithTheirIconsAndAnsweredByTheHook)
{
    PlatformSetAppName("测试程序");
    struct Case {
        UINT type;
        UINT icon;
        int defaultAnswer;
    };
    // Without a hook the answer is the default button: the first one, unless the type says
    // otherwise. MB_DEFBUTTON3 on yes, no, cancel selects the third, so IDCANCEL. MB_ICONSTOP and
    // MB_ICONERROR are the same value, so the last row expects the latter.
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, MB_ICONINFORMATION, IDOK},
        {MB_OK | MB_ICONWARNING, MB_ICONWARNING, IDOK},
        {MB_OK | MB_ICONERROR, MB_ICONERROR, IDOK},
        {MB_YESNO | MB_ICONQUESTION, MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3, MB_ICONQUESTION, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONSTOP, MB_ICONERROR, IDRETRY},
    };
    // AfxMessageBox takes no caption, so the log should show the application name set above. The
    // calls follow the order of the table, which lets the loop below pair record i with row i.
    for (const Case& c : cases) EXPECT_EQ(AfxMessageBox("文本", c.type), c.defaultAnswer);
    const auto& log = PlatformMessageBoxLog();
    ASSERT_EQ(log.size(), std::size(cases));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].text, "文本");
        EXPECT_EQ(log[i].caption, "测试程序");
        EXPECT_EQ(PlatformMessageBoxIcon(log[i].type), cases[i].icon);
        EXPECT_EQ(log[i].answer, cases[i].defaultAnswer);
    }
    // The default for MB_YESNO would be IDYES, so IDNO below proves that the hook's answer
    // replaces it.
    PlatformSetMessageBoxHook(
        [](const MessageBoxRecord& r) { return r.text == "删除?" ? IDNO : IDOK; });
    EXPECT_EQ(::MessageBox(nullptr, "删除?", "标题", MB_YESNO), IDNO);
    EXPECT_EQ(PlatformMessageBoxLog().back().caption, "标题");
    // a string-table prompt
    PlatformRegisterString(::GetModuleHandle(nullptr), 950, "资源中的提示");
    AfxMessageBox(950, MB_OK);
    EXPECT_EQ(PlatformMessageBoxLog().back().text, "资源中的提示");
}

// Command routing: a button's click reaches the parent's ON_BN_CLICKED unless the button
// handles the reflected notification itself.
class CCountButton : public CButton {
public:
    int m_reflected = 0;
    // Becomes the handler's return value: true keeps the click in the button, false lets it go on
    // to the parent.
    bool m_take = true;

protected:
    afx_msg BOOL OnClickedReflect()
    {
        ++m_reflected;
        return m_take ? TRUE : FALSE;
    }
    DECLARE_MESSAGE_MAP()
};
// The EX form of the macro is needed here: its handler returns a BOOL that decides whether routing
// goes on, while the plain reflecting form always ends it at the control.
BEGIN_MESSAGE_MAP(CCountButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &CCountButton::OnClickedReflect)
END_MESSAGE_MAP()

class CHostWnd : public CWnd {
public:
    int m_clicks = 0;
    int m_commands = 0;
    // Starts as FALSE so that a handled update can be told from an untouched one: the command is
    // found, yet ends up disabled.
    BOOL m_enable = FALSE;

protected:
    afx_msg void OnButton() { ++m_clicks; }
    afx_msg void OnCommand57000() { ++m_commands; }
    afx_msg void OnUpdate57000(CCmdUI* pCmdUI) { pCmdUI->Enable(m_enable); }
    DECLARE_MESSAGE_MAP()
};
// The id 10 must match the one given to the button at creation, since the parent's entry is chosen
// by the notification code and the control id together.
BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
ON_BN_CLICKED(10, &CHostWnd::OnButton)
ON_COMMAND(57000, &CHostWnd::OnCommand57000)
ON_UPDATE_COMMAND_UI(57000, &CHostWnd::OnUpdate57000)
END_MESSAGE_MAP()

TEST_F(ResourceTest, ControlNotificationsAreReflectedBeforeTheParentSeesThem)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "h", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200,
                              nullptr, nullptr));
    CCountButton btn;
    ASSERT_TRUE(btn.Create("按钮", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 60, 30),
                           &host, 10));
    PlatformClick(btn.m_hWnd, 5, 5);
    EXPECT_EQ(btn.m_reflected, 1);
    EXPECT_EQ(host.m_clicks, 0); // the button took it
    btn.m_take = false;
    btn.SendMessage(BM_CLICK);
    EXPECT_EQ(btn.m_reflected, 2);
    EXPECT_EQ(host.m_clicks, 1); // declined: the parent handles it

    // a temporary wrapper is of the control's own class
    CWnd* tmp = CWnd::FromHandle(::GetDlgItem(host.m_hWnd, 10));
    // The button's handle is attached to a live object, so FromHandle returns that very object and
    // makes no wrapper.
    EXPECT_EQ(tmp, &btn);
    // Created through the plain API, so no C++ object is attached to this handle and FromHandle
    // has to make a temporary one, choosing CEdit from the window class.
    HWND edit = ::CreateWindowEx(0, "Edit", "e", WS_CHILD | WS_VISIBLE, 0, 40, 50, 20, host.m_hWnd,
                                 (HMENU)11, nullptr, nullptr);
    CWnd* wrap = CWnd::FromHandle(edit);
    EXPECT_TRUE(wrap->IsKindOf(RUNTIME_CLASS(CEdit)));

    // menu commands and their update handlers
    host.SendMessage(WM_COMMAND, 57000, 0);
    EXPECT_EQ(host.m_commands, 1);
    CCmdUI ui;
    ui.m_nID = 57000;
    // The result tells whether a handler was found, not whether the command is enabled:
    // OnUpdate57000 runs, so it is TRUE, and Enable(FALSE) clears m_bEnabled.
    EXPECT_TRUE(ui.DoUpdate(&host, TRUE));
    EXPECT_FALSE(ui.m_bEnabled);
    ui.m_nID = 57001; // nobody handles it: disabled
    EXPECT_FALSE(ui.DoUpdate(&host, TRUE));
    EXPECT_FALSE(ui.m_bEnabled);
}

TEST_F(ResourceTest, ProgressBarClampsItsPositionIntoTheRange)
{
    CWnd host;
    ASSERT_TRUE(
        host.CreateEx(0, AfxRegisterWndClass(0), "h", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &host, 5));
    struct Case {
        int lo, hi, set, expected;
    };
    // A position outside the range stops at the nearer limit: 250 in 0..100 gives 100, 0 in 1..100
    // gives 1, and -20 in -10..10 gives -10, which also checks that negative values keep their
    // sign.
    for (const Case& c : {Case{0, 100, 50, 50}, Case{0, 100, 250, 100}, Case{1, 100, 0, 1},
                          Case{-10, 10, -20, -10}}) {
        // The range comes before the position, because the position is clamped against the range
        // in force when it is set.
        bar.SetRange32(c.lo, c.hi);
        bar.SetPos(c.set);
        EXPECT_EQ(bar.GetPos(), c.expected);
        EXPECT_EQ(::SendMessage(bar.m_hWnd, PBM_GETPOS, 0, 0), c.expected);
    }
    bar.SetRange(0, 100);
    int lo, hi;
    bar.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
}

} // namespace
