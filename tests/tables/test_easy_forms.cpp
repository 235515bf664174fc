// The modal input dialog and its in-memory template, input forms, picture selection and the
// title band's pictures.
#include <cstring>
#include <vector>

#include "TablesTest.h"
#include "tests/platform/Golden.h"

using namespace v3dtest;

namespace {

// Compares the in-memory dialog template with one assembled by hand, then runs input forms and
// picture selections as modal dialogs, and last compares drawn tables with stored images. A modal
// run would block the test, so Run installs a hook that is called with the live dialog, records
// its layout and then performs the test's edits or button press. Edits reach the host's variables
// at once; OK keeps them and Cancel puts back what the dialog started with. Bitmaps are registered
// under fixed resource numbers and must be unregistered again, because the registration outlasts
// the test.
std::vector<WORD> Wide(const char* gbk)
{
    // The first call just measures. With a source length of -1 the count includes the terminating
    // zero, so the vector has room for it.
    int n = ::MultiByteToWideChar(CP_ACP, 0, gbk, -1, nullptr, 0);
    std::vector<WCHAR> w((size_t)n);
    ::MultiByteToWideChar(CP_ACP, 0, gbk, -1, w.data(), n);
    return std::vector<WORD>(w.begin(), w.end()); // with its terminator
}

TEST(DialogTemplate, MatchesTheLayoutByteForByte)
{
    // Header, title, then two push buttons, each at a 4-byte boundary.
    std::vector<WORD> w = {0x0880, 0x10C8, 0, 0, 2, 10, 10, 100, 100, 0, 0};
    for (WORD c : Wide("测试对话框")) w.push_back(c);
    // Appends one button item. The padding loop adds a zero word when the count is odd, since two
    // words make the 4 bytes an item must be aligned to.
    auto button = [&](WORD x, WORD id, const char* text) {
        while (w.size() % 2) w.push_back(0);
        // Two 32-bit fields, each stored low word first, hence 0x0000 before 0x5000.
        for (WORD v : {0x0000, 0x5000, 0, 0}) w.push_back(v);
        // Position, size and id, then the window class given by number: 0xFFFF announces a number
        // and 0x0080 is the button class.
        for (WORD v : {x, (WORD)70, (WORD)40, (WORD)12, id, (WORD)0xFFFF, (WORD)0x0080})
            w.push_back(v);
        for (WORD c : Wide(text)) w.push_back(c);
        // Says that no creation data follows the item.
        w.push_back(0);
    };
    // The ids 1 and 2 are IDOK and IDCANCEL, which GetDlgItem looks up in the form tests.
    button(10, 1, "确定");
    button(60, 2, "取消");
    // The block is compared over its full size, so the part after the last button must be zero as
    // well.
    std::vector<BYTE> expected(CDlgTabInput::kTemplateSize, 0);
    for (size_t i = 0; i < w.size(); ++i) {
        // Words are written low byte first, as they lie in memory on Windows.
        expected[2 * i] = (BYTE)(w[i] & 0xFF);
        expected[2 * i + 1] = (BYTE)(w[i] >> 8);
    }
    WORD* block = CDlgTabInput::GetDlgInputTemplate();
    ASSERT_TRUE(block);
    EXPECT_EQ(std::memcmp(block, expected.data(), expected.size()), 0);
    ::LocalFree((HLOCAL)block);
}

class FormTest : public TablesTest {
protected:
    void TearDown() override
    {
        // The hook refers to parameters of a Run call that has returned, so it must not fire for a
        // dialog in a later test.
        PlatformSetModalHook(nullptr);
        TablesTest::TearDown();
    }
    // What the hook saw while the dialog was up, copied here so that it can be checked after
    // DoInput has returned.
    struct Seen {
        std::string title;
        CRect dialog, ok, cancel, table;
        bool okVisible = false, cancelVisible = false;
    };
    // GetWindowRect gives screen coordinates. Both corners are converted to the dialog's client
    // area, so the results do not depend on where the dialog appears.
    static CRect ChildRect(HWND dlg, HWND child)
    {
        RECT r;
        ::GetWindowRect(child, &r);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ::ScreenToClient(dlg, &a);
        ::ScreenToClient(dlg, &b);
        return CRect(a.x, a.y, b.x, b.y);
    }
    // Runs DoInput; the hook records the dialog and then does what the test asks.
    int Run(CEasyTableWnd& t, const char* title, int showCancel, int showOK, int rows,
            std::function<void(HWND)> act, Seen& seen)
    {
        PlatformSetModalHook([&](HWND dlg) {
            char text[100] = {};
            ::GetWindowText(dlg, text, sizeof text);
            seen.title = text;
            RECT r;
            ::GetWindowRect(dlg, &r);
            seen.dialog = r;
            HWND ok = ::GetDlgItem(dlg, IDOK), cancel = ::GetDlgItem(dlg, IDCANCEL);
            seen.ok = ChildRect(dlg, ok);
            seen.cancel = ChildRect(dlg, cancel);
            seen.okVisible = ::IsWindowVisible(ok);
            seen.cancelVisible = ::IsWindowVisible(cancel);
            seen.table = ChildRect(dlg, t.m_hWnd);
            // Runs last because it may end the dialog. It may also be empty, in which case the
            // dialog is left to end on its own.
            if (act) act(dlg);
        });
        return t.DoInput(title, showCancel, showOK, rows);
    }
};

TEST_F(FormTest, OkKeepsTheEditsAndButtonsAreCentred)
{
    CEasyInput form(100, 80);
    int n = 1;
    form.AddInt("count", &n);
    Seen seen;
    int r = Run(
        form, "", 1, 1, 0,
        [&](HWND dlg) {
            // Column 1 holds the label, so the value to edit is in column 2.
            form.DealChangeData(1, 2, "6");
            ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
        },
        seen);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(seen.title, "请输入");
    // Column widths 100 + 80, a margin of 15 on both sides and 5 more: 215.
    const int W = 180 + 2 * 15 + 5;
    EXPECT_EQ(seen.dialog.Width(), W);
    EXPECT_EQ(seen.dialog.Height(), 20 * 1 + 4 + 1 + 20 + 70) << "the band measured at once";
    // The buttons leave a gap of 36 around the middle: 215 / 2 = 107, so OK ends at 89 and Cancel
    // starts at 125.
    EXPECT_EQ(seen.ok.right + 36, seen.cancel.left);
    EXPECT_EQ(seen.ok.right, W / 2 - 18);
    EXPECT_EQ(seen.table.TopLeft(), CPoint(15, 20));

    Seen one;
    EXPECT_EQ(
        Run(
            form, "Only", 0, 1, 0, [](HWND d) { ::SendMessage(d, WM_COMMAND, IDOK, 0); }, one),
        1);
    EXPECT_EQ(one.title, "Only");
    EXPECT_TRUE(one.okVisible);
    EXPECT_FALSE(one.cancelVisible);
    // With Cancel hidden, OK itself is centred. The same form runs a second time here, so this
    // also checks that a run leaves the form usable.
    EXPECT_EQ(one.ok.left, W / 2 - one.ok.Width() / 2);
    EXPECT_EQ(one.dialog.Height(), seen.dialog.Height()) << "every run has the same height";
}

TEST_F(FormTest, CancelRestoresTheHostsVariables)
{
    CEasyInput form;
    int i = 1, check = 0, mod = 0;
    float f = 1.5f;
    double d = 2.5;
    char buf[16] = "abc";
    CString s = "text";
    // The modified flag belongs to the host too. The commit sets it, and Cancel must bring it back
    // to 0.
    form.AddInt("i", &i)->SetModFlag(&mod);
    form.AddFloat("f", &f, "%g");
    form.AddDouble("d", &d, "%g");
    form.AddChar("buf", buf, 0, nullptr, 0, (int)sizeof buf);
    form.AddCString("s", &s);
    form.AddCheck("check", &check);
    Seen seen;
    int r = Run(
        form, "t", 1, 1, 0,
        [&](HWND) {
            const char* edits[] = {"9", "7", "8", "longer text", "new"};
            for (int row = 1; row <= 5; ++row) form.DealChangeData(row, 2, edits[row - 1]);
            form.SetCheck(6, 2);
            // The edits are in the host's variables while the dialog is still open, so Cancel has
            // to restore them and cannot merely discard them.
            EXPECT_EQ(i, 9);
            EXPECT_EQ(check, 1);
        },
        seen); // the idle dialog ends as if Escape were pressed
    EXPECT_EQ(r, 0);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(mod, 0);
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_STREQ(buf, "abc");
    EXPECT_STREQ(s, "text");
    EXPECT_EQ(check, 0);
}

TEST_F(FormTest, CancelRestoresThePictureSelection)
{
    for (UINT id = 711; id <= 713; ++id)
        RegisterSolidBitmap(id, RGB(60 * (id - 710), 0, 0), 20, 16);
    int ids[] = {711, 712, 713};
    int sel = 0;
    CEasyBmpSel s;
    s.SetData(&sel, ids, 3, 3);
    Seen seen;
    // Captures col by value because the returned function is called after pick has returned; s
    // lives in the test and is captured by reference.
    auto pick = [&](int col) { return [&s, col](HWND) { s.SetCheck(1, col); }; };
    EXPECT_EQ(Run(s, "pick", 1, 1, 0, pick(4), seen), 0);
    EXPECT_EQ(sel, 0);
    // The flags behind the cells must be restored together with sel, or the table would still show
    // the third picture as chosen.
    EXPECT_EQ(std::vector<int>(s.m_pCheck, s.m_pCheck + 3), (std::vector<int>{1, 0, 0}));
    // Pictures start in column 2, so column 3 is index 1, the value that sel keeps after OK.
    auto pickAndOk = [&](HWND dlg) {
        s.SetCheck(1, 3);
        ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(Run(s, "pick", 1, 1, 0, pickAndOk, seen), 1);
    EXPECT_EQ(sel, 1);
    // The host gives a new picture set while the dialog runs: the flags the dialog started with
    // are gone, and Cancel sets only the new ones.
    auto replace = [&](HWND) {
        s.SetCheck(1, 4);
        // Frees the flags the dialog started with and sets up two new ones. Restoring through the
        // old pointers would write to freed memory.
        s.SetData(&sel, ids, 2, 2);
    };
    EXPECT_EQ(Run(s, "pick", 1, 1, 0, replace, seen), 0);
    EXPECT_EQ(s.GetCheckValue(1, 3), 0) << "the old cells hold no freed flags";
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(std::vector<int>(s.m_pCheck, s.m_pCheck + 2), (std::vector<int>{0, 1}));
    for (UINT id = 711; id <= 713; ++id)
        PlatformUnregisterResource(AfxGetInstanceHandle(), RT_BITMAP, MAKEINTRESOURCE(id), 0);
}

TEST_F(FormTest, VisibleRowsWidenTheDialogByAScrollBar)
{
    CEasyInput form;
    std::vector<int> v(12);
    // The vector has its full size beforehand, so the addresses given to the cells stay valid.
    for (int k = 0; k < 12; ++k) form.AddInt("v", &v[(size_t)k]);
    Seen seen;
    Run(form, "", 1, 1, 5, nullptr, seen);
    // Default columns of 200, the 35 of margins, and a scroll bar because 12 rows do not fit in 5.
    // The height counts the 5 visible rows: 100 + 95 = 195.
    EXPECT_EQ(seen.dialog.Width(), 200 + 35 + ::GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(seen.dialog.Height(), 20 * 5 + 4 + 1 + 20 + 70);
}

TEST_F(FormTest, DialogWithoutATableWarns)
{
    PlatformClearMessageBoxLog();
    CDlgTabInput dlg;
    dlg.DoModal();
    ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxLog()[0].text, "请指定对应的表格!");
}

TEST_F(FormTest, FormRowsLabelsAndValues)
{
    CEasyInput form;
    int a = 1, b = 2;
    form.AddInt("first", &a);
    CETCell* second = form.AddInt("second", &b);
    // The temporary string is gone after this statement, so the later length check also shows that
    // the form keeps its own copy.
    form.AddText("note", "%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(form.m_nEasyHang, 3);
    form.InitialAllData();
    EXPECT_STREQ(form.GetHangLieString(1, 1), "first");
    EXPECT_EQ(form.CanEdit(1, 1), 0);
    EXPECT_EQ(form.FindCell(2, 2), second);
    EXPECT_EQ(form.GetHangLieString(3, 2).GetLength(), 5000) << "long texts are kept whole";
}

// ---- Picture selection -----------------------------------------------------------------------

class BmpSelTest : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        for (UINT id = 701; id <= 705; ++id)
            RegisterSolidBitmap(id, RGB(40 * (id - 700), 0, 0), 30, 24);
    }
    void TearDown() override
    {
        for (UINT id = 701; id <= 705; ++id)
            PlatformUnregisterResource(AfxGetInstanceHandle(), RT_BITMAP, MAKEINTRESOURCE(id), 0);
        TablesTest::TearDown();
    }
    void Create(CEasyBmpSel& s)
    {
        // A failed assert returns from this helper only; the calling test runs on.
        ASSERT_TRUE(s.Create(CRect(0, 0, 300, 200), &host, 1));
        s.ShowWindow(SW_SHOW);
        s.UpdateWindow();
        PlatformPumpMessages();
        // Drops messages from creating and showing the window, so a test counts just those it
        // causes.
        host.notes.clear();
    }
};

TEST_F(BmpSelTest, ClickSelectsAPictureAndTellsTheOwnerOnce)
{
    int ids[] = {701, 702, 703, 704, 705};
    int sel = 1;
    CEasyBmpSel s;
    // Five pictures at three per row need two rows, the second partly filled.
    s.SetData(&sel, ids, 5, 3);
    Create(s);
    EXPECT_EQ(s.m_nEasyHang, 2);
    EXPECT_EQ(s.m_nHangHeight, 24);
    // Index 4 counts from 0: row 4 / 3 + 1 = 2, column 4 % 3 + 2 = 3. The qualified call uses the
    // base's lookup by row and column.
    EXPECT_EQ(s.FindCell(4), s.CEasyTableWnd::FindCell(2, 3));
    EXPECT_EQ(s.GetCheckImage(2, 3, 0), 705);
    s.FindCell(4)->SetTiShi("fifth");
    s.SetCheck(2, 3);
    EXPECT_EQ(sel, 4);
    // One flag goes off and another goes on, yet the owner hears of a single change.
    EXPECT_EQ(host.Of(WM_TABLEWND_DATACHANGED).size(), 1u);
    EXPECT_EQ(s.GetCheckValue(2, 3), 1);
    EXPECT_EQ(s.GetCheckValue(1, 3), 0);
    EXPECT_STREQ(s.GetHangLieTiShi(2, 3), "fifth") << "hints survive the rebuild";
    // Clicking the selected picture again keeps it selected.
    s.SetCheck(2, 3);
    EXPECT_EQ(sel, 4);
    EXPECT_EQ(s.GetCheckValue(2, 3), 1);
}

TEST_F(BmpSelTest, MissingFirstPictureKeepsTheDefaultRowHeight)
{
    // No bitmap is registered under 799. The row height comes from the first picture, so it stays
    // at 20 although 701 is 24 high.
    int ids[] = {799, 701};
    int sel = 0;
    CEasyBmpSel s;
    // Asks for 500 columns and gets 100.
    s.SetData(&sel, ids, 2, 500);
    EXPECT_EQ(s.m_nBmpCols, 100);
    Create(s);
    EXPECT_EQ(s.m_nHangHeight, 20);
    CString files[] = {"/nonexistent/a.bmp"};
    CEasyBmpSel f;
    f.SetData(&sel, files, 1, 1);
    Create(f);
    EXPECT_EQ(f.m_nHangHeight, 20);
    EXPECT_EQ(f.GetCheckImage(1, 2, 0), -1);
}

// ---- Pictures for the eye ------------------------------------------------------------------

class TitleBandTest : public BmpSelTest {};

TEST_F(TitleBandTest, TextTitlesOfTwoLines)
{
    CEasyTableWnd t;
    CString titles[] = {"No.", "Length\nm", "Area^2~"};
    int edges[] = {0, 40, 120, 200, -1};
    t.IniEasyTable(2, 0, edges, titles);
    t.m_nTitleHeight = 40;
    int v[2] = {1, 2};
    for (int r = 1; r <= 2; ++r) t.AddInt(r, 2, &v[r - 1]);
    ASSERT_TRUE(t.Create(CRect(0, 0, 220, 100), &host, 1));
    t.ShowWindow(SW_SHOW);
    ExpectMatchesGolden(Shot(t), "easy_title_text", 0, "tables");
}

TEST_F(TitleBandTest, BitmapSlicesFollowTheColumnOrderAndScrolling)
{
    // A title bitmap of three coloured slices, 40, 60 and 80 wide.
    const int w = 180, h = 16;
    // A 40-byte header followed by 4 bytes per pixel, all zero at first.
    std::vector<BYTE> dib(40 + (size_t)w * h * 4, 0);
    BITMAPINFOHEADER bih{};
    // A positive height stores the rows bottom-up. That makes no difference here, as the colour
    // depends on x alone.
    bih.biSize = 40, bih.biWidth = w, bih.biHeight = h, bih.biPlanes = 1, bih.biBitCount = 32;
    std::memcpy(dib.data(), &bih, 40);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = dib.data() + 40 + ((size_t)y * w + x) * 4;
            COLORREF c = x < 40 ? RGB(255, 0, 0) : x < 100 ? RGB(0, 160, 0) : RGB(0, 0, 255);
            // Pixels are stored blue, green, red; the fourth byte stays 0.
            p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
        }
    PlatformRegisterResource(AfxGetInstanceHandle(), RT_BITMAP, MAKEINTRESOURCE(720), 0, dib.data(),
                             (DWORD)dib.size());
    CEasyTableWnd t;
    int edges[] = {0, 40, 100, 180, -1};
    t.IniEasyTable(1, 720, edges, nullptr);
    // Old column 3 comes first, so blue covers x 0 to 80, red 80 to 120 and green 120 to 180. The
    // points 10, 90 and 130 each lie inside one slice.
    int order[] = {3, 1, 2, -1};
    t.ReSetLieXu(order);
    ASSERT_TRUE(t.Create(CRect(0, 0, 200, 60), &host, 1));
    t.ShowWindow(SW_SHOW);
    EXPECT_EQ(t.m_nTitleHeight, 16);
    GdiImage img = Shot(t);
    EXPECT_EQ(img.At(10, 5), RGB(0, 0, 255));
    EXPECT_EQ(img.At(90, 5), RGB(255, 0, 0));
    EXPECT_EQ(img.At(130, 5), RGB(0, 160, 0));
    ExpectMatchesGolden(img, "easy_title_slices", 0, "tables");
    // Scrolled by 50: the blue slice shows its last 30 pixels from x 0.
    CClientDC dc(&t);
    // Moves everything left by 50: blue ends at 30, red runs from 30 to 70 and green from 70 to
    // 130, so 25, 35 and 105 hit one slice each.
    t.m_nHOffset = -50;
    GdiImage canvas;
    t.DrawBmpTitle_New(&dc, 720);
    ASSERT_TRUE(PlatformGdiCaptureWindow(t.m_hWnd, &canvas));
    EXPECT_EQ(canvas.At(25, 5), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(35, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(105, 5), RGB(0, 160, 0));
    ExpectMatchesGolden(canvas, "easy_title_slices_scrolled", 0, "tables");
    PlatformUnregisterResource(AfxGetInstanceHandle(), RT_BITMAP, MAKEINTRESOURCE(720), 0);
}

TEST_F(TitleBandTest, InputFormWithEveryCellKind)
{
    CEasyInput form(110, 120);
    int n = 3, pick = 1, check = 1, bmp = 0;
    float f = 0.0015f;
    double d = 12.25;
    char buf[20] = "C20";
    CString s = "beam", gray = "fixed";
    CString items[] = {"steel", "concrete", "timber"};
    int ids[] = {701, 702};
    form.AddInt("count", &n);
    form.AddInt("material", &pick, 3, items);
    // No item texts but two bitmap ids: the list consists of pictures, and the variable is an
    // index into them.
    form.AddInt("picture", &bmp, 2, nullptr, ids);
    form.AddFloat("length mm", &f, "%.2f")->m_fUnit = 1000;
    form.AddDouble("load kN", &d, "%.3f");
    form.AddChar("grade", buf, 0, nullptr, 0, (int)sizeof buf);
    form.AddCString("name", &s)->SetButton(1, 5);
    form.AddCString("locked", &gray)->SetState(ETCS_GRAY);
    form.AddCheck("active", &check);
    form.AddText("note", "%s", "A^2~ and x`i~");
    ASSERT_TRUE(form.Create(CRect(0, 0, 240, 230), &host, 1));
    form.ShowWindow(SW_SHOW);
    ExpectMatchesGolden(Shot(form), "easy_input_form", 0, "tables");
}

} // namespace
