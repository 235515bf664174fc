// Dialogs: a modal dialog from an in-memory template driven by the modal hook, data exchange
// that keeps the dialog open on bad input, a modeless dialog from a registered template with a
// rich edit whose appended runs keep their formats, and the edit control's editing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/platform/DialogTemplate.h"

namespace {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetWindows(); }
    void TearDown() override { PlatformResetWindows(); }
};

class CInputDlg : public CDialog {
public:
    int m_nValue = 5;
    double m_dFactor = 1.5;
    CString m_strTitle;
    int m_nInits = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, 100, m_nValue);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        ++m_nInits;
        SetWindowText(m_strTitle);
        return TRUE;
    }
};

TEST_F(DialogTest, TemplateInMemoryIsReadInTheStandardLayout)
{
    TemplateWriter t = InputTemplate();
    DialogTemplateInfo info;
    ASSERT_TRUE(PlatformParseDialogTemplate(t.Get(), t.Bytes(), &info));
    EXPECT_EQ(info.title, "测试对话框");
    EXPECT_EQ(info.fontFace, "宋体");
    EXPECT_EQ(info.pointSize, 9);
    ASSERT_EQ(info.items.size(), 3u);
    EXPECT_EQ(info.items[0].className, "Edit");
    EXPECT_EQ(info.items[1].className, "Button");
    EXPECT_EQ(info.items[1].text, "确定");
    EXPECT_EQ(info.items[2].id, (DWORD)IDCANCEL);
    EXPECT_EQ(info.items[2].x, 60);
    // a template cut short is refused
    EXPECT_FALSE(PlatformParseDialogTemplate(t.Get(), t.Bytes() - 6, &info));

    // the extended form: version 1, signature 0xFFFF, help id, then extended style first
    TemplateWriter x;
    x.Word(1), x.Word(0xFFFF), x.Dword(0), x.Dword(WS_EX_TOOLWINDOW),
        x.Dword(WS_POPUP | DS_SETFONT);
    x.Word(1), x.Word(5), x.Word(6), x.Word(70), x.Word(40);
    x.Word(0), x.Word(0), x.Text("扩展");
    x.Word(8), x.Word(400), x.Word(0x8600), x.Text("MS Shell Dlg");
    x.Align();
    x.Dword(0), x.Dword(0), x.Dword(WS_CHILD | WS_VISIBLE), x.Word(1), x.Word(2), x.Word(30),
        x.Word(10);
    x.Dword(70000), x.Word(0xFFFF), x.Word(0x0082), x.Text("标签"), x.Word(0);
    ASSERT_TRUE(PlatformParseDialogTemplate(x.Get(), x.Bytes(), &info));
    EXPECT_EQ(info.exStyle, (DWORD)WS_EX_TOOLWINDOW);
    EXPECT_EQ(info.title, "扩展");
    EXPECT_EQ(info.fontFace, "MS Shell Dlg");
    ASSERT_EQ(info.items.size(), 1u);
    EXPECT_EQ(info.items[0].id, 70000u);
    EXPECT_EQ(info.items[0].className, "Static");
    EXPECT_EQ(info.items[0].text, "标签");
}

TEST_F(DialogTest, ModalDialogFromMemoryIsDrivenByTheHook)
{
    struct Case {
        const char* typed;
        INT_PTR result;
        int value;
        size_t boxes; // message boxes shown
    };
    const Case cases[] = {
        {"42", IDOK, 42, 0},
        {" -7 ", IDOK, -7, 0},
        // a value that does not parse keeps the dialog open: the hook's OK fails, then the
        // dialog has nothing left to do and ends as cancelled
        {"4x", IDCANCEL, 5, 1},
        {"\b", IDCANCEL, 5, 1}, // the text deleted
    };
    for (const Case& c : cases) {
        PlatformResetWindows();
        TemplateWriter t = InputTemplate();
        CInputDlg dlg;
        dlg.m_strTitle = "请输入";
        ASSERT_TRUE(dlg.InitModalIndirect(t.Get()));
        HWND seen = nullptr;
        std::string initial;
        PlatformSetModalHook([&](HWND hDlg) {
            seen = hDlg;
            HWND edit = ::GetDlgItem(hDlg, 100);
            char buf[32];
            ::GetWindowText(edit, buf, sizeof buf);
            initial = buf;
            EXPECT_EQ(::GetFocus(), edit); // the first tab stop has the focus
            // the user selects all, types and clicks OK
            ::SendMessage(edit, EM_SETSEL, 0, -1);
            PlatformTypeText(c.typed);
            RECT rc;
            ::GetClientRect(::GetDlgItem(hDlg, IDOK), &rc);
            PlatformClick(::GetDlgItem(hDlg, IDOK), rc.right / 2, rc.bottom / 2);
        });
        INT_PTR r = dlg.DoModal();
        EXPECT_EQ(r, c.result) << c.typed;
        EXPECT_EQ(dlg.m_nValue, c.value) << c.typed;
        EXPECT_EQ(initial, "5"); // OnInitDialog put the value in
        EXPECT_EQ(dlg.m_nInits, 1);
        EXPECT_EQ(PlatformMessageBoxLog().size(), c.boxes) << c.typed;
        ASSERT_EQ(PlatformModalLog().size(), 1u);
        EXPECT_EQ(PlatformModalLog()[0].title, "请输入");
        EXPECT_EQ(PlatformModalLog()[0].endedByIdle, c.result == IDCANCEL);
        EXPECT_FALSE(::IsWindow(seen)); // destroyed when DoModal returns
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerAndKeysReachTheDialog)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                               300, nullptr, nullptr));
    TemplateWriter t = InputTemplate();
    CInputDlg dlg;
    dlg.InitModalIndirect(t.Get(), &owner);
    bool ownerEnabled = true;
    PlatformSetModalHook([&](HWND hDlg) {
        ownerEnabled = owner.IsWindowEnabled();
        // the dialog sits at (10, 10) dialog units from the owner's client origin with 9-point
        // base units 6 x 12
        RECT rc;
        ::GetClientRect(hDlg, &rc);
        EXPECT_EQ(rc.right, 100 * 6 / 4);
        EXPECT_EQ(rc.bottom, 100 * 12 / 8);
        PlatformTypeText("12");
        PlatformKeyPress(VK_RETURN); // Enter presses the default button, OK
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dlg.m_nValue, 12); // the focused edit had its text selected, typing replaced it
}

// Template 32727's shape: the calculation-information window with one rich edit.
class CInfoDlg : public CDialog {
public:
    CInfoDlg() : CDialog(32727) {}
    CRichEditCtrl m_rich;

    void AppendLine(const char* text, COLORREF colour, LONG twips)
    {
        CHARFORMAT cf{};
        cf.cbSize = sizeof cf;
        m_rich.GetSelectionCharFormat(cf);
        cf.dwMask = CFM_COLOR | CFM_SIZE | CFM_CHARSET | CFM_FACE | CFM_BOLD | CFM_ITALIC;
        cf.dwEffects = 0;
        cf.crTextColor = colour;
        cf.yHeight = twips;
        cf.bCharSet = 134;
        std::strcpy(cf.szFaceName, "宋体");
        m_rich.SetSel(-1, -1);
        m_rich.SetSelectionCharFormat(cf);
        m_rich.ReplaceSel(text, FALSE);
        m_rich.ReplaceSel("\r\n", FALSE);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, 32728, m_rich);
    }
};

TEST_F(DialogTest, ModelessDialogFromResourceKeepsTheFormatsOfAppendedRuns)
{
    TemplateWriter t;
    t.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                 DS_SETFONT,
             1, 0, 400, 179, 76, "计算信息", 10, "宋体");
    t.Item(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
               ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
           0, 0, 179, 76, 32728, 0, "RICHEDIT", "");
    HMODULE host = ::GetModuleHandle(nullptr);
    ASSERT_TRUE(PlatformRegisterResource(host, RT_DIALOG, MAKEINTRESOURCE(32727), 2052, t.Get(),
                                         t.Bytes()));

    CInfoDlg dlg;
    ASSERT_TRUE(AfxInitRichEdit());
    ASSERT_TRUE(dlg.Create(32727));
    EXPECT_FALSE(dlg.IsWindowVisible()); // not visible until shown
    CString title;
    dlg.GetWindowText(title);
    EXPECT_STREQ(title, "计算信息");
    ASSERT_NE(dlg.m_rich.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_rich.m_hWnd), &dlg.m_rich);

    dlg.AppendLine("第一行", RGB(255, 0, 0), 180);
    dlg.AppendLine("second", RGB(0, 0, 255), 240);
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg.m_rich.GetLineCount(), 3);

    std::vector<RichEditRun> runs = PlatformRichEditRuns(dlg.m_rich.m_hWnd);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "第一行\r\n");
    EXPECT_EQ(runs[0].format.crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(runs[0].format.yHeight, 180);
    EXPECT_EQ(runs[0].format.bCharSet, 134);
    EXPECT_STREQ(runs[0].format.szFaceName, "宋体");
    EXPECT_EQ(runs[1].text, "second\r\n");
    EXPECT_EQ(runs[1].format.crTextColor, RGB(0, 0, 255));
    EXPECT_EQ(runs[1].format.yHeight, 240);
    EXPECT_FALSE(dlg.m_rich.CanUndo()); // inserted without undo

    // a selection across both runs reports only what they share
    dlg.m_rich.SetSel(0, -1);
    CHARFORMAT cf{};
    DWORD mask = dlg.m_rich.GetSelectionCharFormat(cf);
    EXPECT_EQ(mask & (CFM_COLOR | CFM_SIZE), 0u);
    EXPECT_NE(mask & CFM_FACE, 0u);
    // select all and replace with nothing clears the text
    dlg.m_rich.ReplaceSel("", FALSE);
    EXPECT_EQ(dlg.m_rich.GetTextLength(), 0);

    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_rich.m_hWnd, nullptr);
    PlatformUnregisterResource(host, RT_DIALOG, MAKEINTRESOURCE(32727), 2052);
}

TEST_F(DialogTest, EditTypingReplacesTheSelectionAndCaretKeysMoveIt)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                                200, nullptr, nullptr));
    CEdit edit;
    ASSERT_TRUE(
        edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 32), &parent, 7));
    edit.SetWindowText("abc");
    edit.SetFocus();
    struct Step {
        const char* keys; // "<" left, ">" right, "H" home, "E" end, "S" shift+left, "D" delete
        const char* typed;
        const char* text;
        int selStart, selEnd;
    };
    const Step steps[] = {
        {"E", "d", "abcd", 4, 4},
        {"SS", "X", "abX", 3, 3}, // shift+left twice selects "cd", typing replaces it
        {"H", "", "abX", 0, 0},
        {">", "汉", "a汉bX", 3, 3}, // a double-byte character arrives as two bytes
        {"<", "", "a汉bX", 1, 1},   // left steps over the whole character
        {"D", "", "abX", 1, 1},
        {"E", "\r", "abX\r\n", 5, 5}, // Return in a multi-line edit starts a line
    };
    for (const Step& s : steps) {
        for (const char* k = s.keys; *k; ++k) {
            switch (*k) {
            case '<': PlatformKeyPress(VK_LEFT); break;
            case '>': PlatformKeyPress(VK_RIGHT); break;
            case 'H': PlatformKeyPress(VK_HOME); break;
            case 'E': PlatformKeyPress(VK_END); break;
            case 'D': PlatformKeyPress(VK_DELETE); break;
            case 'S':
                PlatformKeyDown(VK_SHIFT);
                PlatformKeyPress(VK_LEFT);
                PlatformKeyUp(VK_SHIFT);
                break;
            }
        }
        PlatformTypeText(s.typed);
        CString text;
        edit.GetWindowText(text);
        int a, b;
        edit.GetSel(a, b);
        EXPECT_STREQ(text, s.text) << s.keys << "/" << s.typed;
        EXPECT_EQ(a, s.selStart) << s.keys << "/" << s.typed;
        EXPECT_EQ(b, s.selEnd) << s.keys << "/" << s.typed;
    }
    EXPECT_EQ(edit.GetLineCount(), 2);
    // EM_REPLACESEL with the undo flag can be undone, without it not
    edit.SetSel(0, 0);
    edit.ReplaceSel("Z", TRUE);
    EXPECT_TRUE(edit.CanUndo());
    edit.Undo();
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "abX\r\n");
    edit.EmptyUndoBuffer();
    edit.ReplaceSel("Z", FALSE);
    EXPECT_FALSE(edit.CanUndo());
}

TEST_F(DialogTest, RichEditInsertionFormatLastsUntilTheCaretMoves)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP, 0, 0, 300, 200, nullptr,
                                nullptr));
    CRichEditCtrl rich;
    ASSERT_TRUE(
        rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100), &parent, 9));
    CHARFORMAT def{};
    def.dwMask = CFM_FACE | CFM_CHARSET | CFM_SIZE;
    std::strcpy(def.szFaceName, "宋体");
    def.bCharSet = 134;
    def.yHeight = 180;
    rich.SetDefaultCharFormat(def);
    rich.SetSel(-1, -1);
    rich.ReplaceSel("a"); // an empty control takes the default format
    CHARFORMAT red{};
    red.dwMask = CFM_COLOR | CFM_BOLD;
    red.dwEffects = CFE_BOLD;
    red.crTextColor = RGB(255, 0, 0);
    rich.SetSel(-1, -1); // at the end already
    rich.SetSelectionCharFormat(red);
    rich.SetSel(-1, -1); // the caret does not move: the format stays for the insertion
    rich.ReplaceSel("b");
    rich.SetSel(0, 0);
    rich.SetSelectionCharFormat(red);
    rich.SetSel(2, 2); // moved away: the insertion takes the format before the caret
    rich.ReplaceSel("c");
    rich.SetSel(0, 1);
    CHARFORMAT got{};
    rich.GetSelectionCharFormat(got);
    EXPECT_STREQ(got.szFaceName, "宋体");
    EXPECT_EQ(got.yHeight, 180);
    std::vector<RichEditRun> runs = PlatformRichEditRuns(rich.m_hWnd);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[0].format.dwEffects & CFE_BOLD, 0u);
    EXPECT_EQ(runs[1].text, "bc");
    EXPECT_EQ(runs[1].format.crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(runs[1].format.dwEffects & CFE_BOLD, (DWORD)CFE_BOLD);
    EXPECT_EQ(runs[1].format.yHeight, 180); // what the mask did not name is kept
}

TEST_F(DialogTest, KeyboardNavigationInAModalDialog)
{
    struct Case {
        const char* what;
        std::vector<UINT> keys; // VK_TAB with a leading VK_SHIFT entry means Shift+Tab
        INT_PTR result;
        int focusedId; // the focus just before the last key
    };
    const Case cases[] = {
        {"Escape cancels", {VK_ESCAPE}, IDCANCEL, 100},
        {"Tab to OK, Enter presses it", {VK_TAB, VK_RETURN}, IDOK, IDOK},
        {"Tab twice to Cancel, Enter presses it", {VK_TAB, VK_TAB, VK_RETURN}, IDCANCEL, IDCANCEL},
        {"Shift+Tab wraps to Cancel, Space presses it",
         {VK_SHIFT, VK_TAB, VK_SPACE},
         IDCANCEL,
         IDCANCEL},
        {"Enter in the edit presses the default OK", {VK_RETURN}, IDOK, 100},
    };
    for (const Case& c : cases) {
        PlatformResetWindows();
        TemplateWriter t = InputTemplate();
        CInputDlg dlg;
        dlg.InitModalIndirect(t.Get());
        int focused = 0;
        PlatformSetModalHook([&](HWND) {
            for (size_t i = 0; i < c.keys.size(); ++i) {
                focused = ::GetDlgCtrlID(::GetFocus());
                if (c.keys[i] == VK_SHIFT) {
                    PlatformKeyDown(VK_SHIFT);
                    PlatformKeyPress(c.keys[++i]);
                    PlatformKeyUp(VK_SHIFT);
                    continue;
                }
                PlatformKeyPress(c.keys[i]);
            }
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        EXPECT_EQ(focused, c.focusedId) << c.what;
        EXPECT_FALSE(PlatformModalLog().back().endedByIdle) << c.what;
    }
}

} // namespace

// Templates whose sizes come out absurd (a huge font point size, huge dialog units, a huge
// control) are refused through every way in, before any window or surface exists.
TEST_F(DialogTest, TemplatesOfAbsurdSizeAreRefused)
{
    TemplateWriter font; // the point size of a damaged template: 63,488
    font.Header(0x10C80880 | DS_SETFONT, 1, 10, 10, 100, 100, "大", 63488, "宋体");
    font.Item(0x50000000 | WS_TABSTOP, 10, 70, 40, 12, IDOK, 0x0080, nullptr, "确定");
    TemplateWriter units;
    units.Header(0x10C80880 | DS_SETFONT, 0, 0, 0, 32767, 20000, "大", 9, "宋体");
    TemplateWriter control;
    control.Header(0x10C80880 | DS_SETFONT, 1, 0, 0, 100, 100, "大", 9, "宋体");
    control.Item(0x50000000, 0, 0, 30000, 12, IDOK, 0x0080, nullptr, "确定");
    TemplateWriter wide; // found by fuzzing: 83 points make 400 units 5,500 pixels wide
    wide.Header(0x10C80880 | DS_SETFONT, 0, 0, 0, 400, 179, "宽", 83, "宋体");
    for (const TemplateWriter* t : {&font, &units, &control, &wide}) {
        PlatformResetWindows();
        PlatformSetModalHook([](HWND) { ADD_FAILURE() << "a refused dialog ran"; });
        ::SetLastError(0);
        EXPECT_EQ(::DialogBoxIndirectParam(nullptr, t->Get(), nullptr, nullptr, 0), -1);
        EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_DATA);
        EXPECT_EQ(::CreateDialogIndirectParam(nullptr, t->Get(), nullptr, nullptr, 0), nullptr);
        CDialog dlg;
        ASSERT_TRUE(dlg.InitModalIndirect(t->Get()));
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_TRUE(PlatformModalLog().empty());
        PlatformSetModalHook(nullptr);
    }
    // At the bound itself (9 points: 6 x 12 pixels a unit, 4,096 pixels = 2,730 units) the
    // dialog is made.
    TemplateWriter edge;
    edge.Header(WS_POPUP | DS_SETFONT, 0, 0, 0, 2730, 2730, "边", 9, "宋体");
    HWND h = ::CreateDialogIndirectParam(nullptr, edge.Get(), nullptr, nullptr, 0);
    ASSERT_NE(h, nullptr);
    RECT rc;
    ::GetClientRect(h, &rc);
    EXPECT_EQ(rc.right, 4095);
    ::DestroyWindow(h);
}

// A registered template is read within the resource's bytes: a truncated or empty resource is
// refused by every call that loads one by name, and the whole resource still works.
TEST_F(DialogTest, ResourceTemplatesAreReadWithinTheirSize)
{
    HMODULE host = ::GetModuleHandle(nullptr);
    TemplateWriter t = InputTemplate();
    const struct {
        DWORD bytes;
        bool ok;
    } cases[] = {{t.Bytes(), true}, {t.Bytes() - 6, false}, {20, false}, {0, false}};
    for (const auto& c : cases) {
        PlatformResetWindows();
        PlatformSetModalHook([](HWND hDlg) { ::EndDialog(hDlg, IDOK); });
        ASSERT_TRUE(PlatformRegisterResource(host, RT_DIALOG, MAKEINTRESOURCE(4711), 2052, t.Get(),
                                             c.bytes));
        EXPECT_EQ(::DialogBoxParam(host, MAKEINTRESOURCE(4711), nullptr, nullptr, 0),
                  c.ok ? IDOK : -1)
            << c.bytes;
        HWND h = ::CreateDialogParam(host, MAKEINTRESOURCE(4711), nullptr, nullptr, 0);
        EXPECT_EQ(h != nullptr, c.ok) << c.bytes;
        if (h) ::DestroyWindow(h);
        CDialog modeless;
        EXPECT_EQ(modeless.Create(4711) != FALSE, c.ok) << c.bytes;
        modeless.DestroyWindow();
        CDialog modal(MAKEINTRESOURCE(4711));
        EXPECT_EQ(modal.DoModal() != -1, c.ok) << c.bytes;
        PlatformUnregisterResource(host, RT_DIALOG, MAKEINTRESOURCE(4711), 2052);
        PlatformSetModalHook(nullptr);
    }
}
