// Golden pictures: a grid with check, combo, button and marked-up cells; a hint with a pick
// list; the number pad; a dropped bitmap combo.
#include "TablesTest.h"
#include "tests/platform/Golden.h"

using namespace v3dtest;

namespace {

// A 16 x 12 bitmap resource: a frame of one colour around another.
void RegisterPicture(UINT id, COLORREF frame, COLORREF inside)
{
    const int w = 16, h = 12;
    // The frame is 2 pixels thick, which leaves an inside of 12 x 8: x from 2 to 13 and y from 2
    // to 9.
    RegisterBitmap(id, w, h, [=](int x, int y) {
        return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? frame : inside;
    });
}

class Snapshots : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        RegisterPicture(701, RGB(0, 90, 0), RGB(120, 220, 120));
        RegisterPicture(702, RGB(140, 0, 0), RGB(250, 150, 150));
        RegisterPicture(703, RGB(0, 0, 140), RGB(150, 150, 250));
    }
    void TearDown() override
    {
        // The same three ids that SetUp registers, so each test starts by registering them afresh.
        for (UINT id : {701u, 702u, 703u})
            PlatformUnregisterResource(AfxGetInstanceHandle(), RT_BITMAP, MAKEINTRESOURCE(id), 0);
        TablesTest::TearDown();
    }
    // The window's surface with its visible children's surfaces laid over it.
    static GdiImage Capture(HWND h)
    {
        ::UpdateWindow(h);
        // Pending paint messages must be handled first, or the surface would be read before the
        // window had drawn itself.
        PlatformPumpMessages();
        GdiImage img;
        // An ASSERT needs a function returning void, and this one returns the picture, so a failed
        // capture is only recorded here.
        EXPECT_TRUE(PlatformGdiCaptureWindow(h, &img));
        RECT wr;
        ::GetWindowRect(h, &wr);
        for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(c)) continue;
            // The call is recursive: a child arrives with its own visible children already laid
            // over it.
            GdiImage child = Capture(c);
            RECT cr;
            ::GetWindowRect(c, &cr);
            for (int y = 0; y < child.height; ++y)
                for (int x = 0; x < child.width; ++x) {
                    // Both rectangles are in screen coordinates, so their difference is the
                    // child's place in the parent. A child at 110 in a parent at 100 puts its
                    // pixel 0 at 10.
                    int px = cr.left - wr.left + x, py = cr.top - wr.top + y;
                    // Parts of a child beyond the parent's edges are dropped, which also keeps the
                    // index inside the pixel array.
                    if (px >= 0 && py >= 0 && px < img.width && py < img.height)
                        img.pixels[(size_t)py * img.width + px] =
                            child.pixels[(size_t)y * child.width + x];
                }
        }
        return img;
    }
};

TEST_F(Snapshots, GridWithCheckComboButtonAndMarkedUpCells)
{
    TestGrid g;
    g.rows = 4;
    g.widths = {40, 70, 80, 70, 90};
    g.m_bButtonInCell = 1;
    CTabBmpCombo pictures;
    CTabCombo words;
    // Row 0 holds the titles and columns count from 1, hence col - 1. Columns 2 and 3 return no
    // text below the titles, as they show a check and a combo.
    g.text = [](int row, int col) -> std::string {
        if (row == 0) {
            const char* titles[] = {"", "选择", "截面", "材料", "公式"};
            return titles[col - 1];
        }
        if (col == 1) return std::to_string(row);
        if (col == 4) return row % 2 ? "C30" : "HRB400";
        // A grave accent lowers and a caret raises the text up to the next tilde, so odd rows show
        // both kinds of script.
        if (col == 5) return row % 2 ? "m^2~ + H`2~O" : "A`s~=12";
        return "";
    };
    g.check = [](int, int c) { return c == 2; };
    g.checkImage = [](int, int, int v) { return v ? 702 : 701; };
    // Rows 2 and 3 get picture 702; rows 1 and 4 have no value set and show 701.
    g.checkValues[{2, 2}] = 1;
    g.checkValues[{3, 2}] = 1;
    g.combo = [&](int, int c) -> CComboBox* {
        return c == 3 ? static_cast<CComboBox*>(&pictures) : nullptr;
    };
    // Rows 1 to 4 select items 0, 1, 2, 0, so every picture appears at least once.
    g.comboSel = [](int r, int, CString) { return (r - 1) % 3; };
    g.button = [](int, int c) { return c == 4; };
    // The column widths add up to the 350 passed here: 40 + 70 + 80 + 70 + 90.
    Make(g, 10, 10, 350, 110);
    // The combo needs the grid's window as its parent, so it can only be created after Make. It is
    // filled before the grid is invalidated and captured.
    ASSERT_TRUE(pictures.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE,
                                CRect(0, 0, 60, 100), &g, 0));
    for (DWORD id : {701u, 702u, 703u}) pictures.AddBitmapItem(id);
    (void)words;
    g.m_nCurHang = 2;
    g.Invalidate();
    ExpectMatchesGolden(Capture(g.m_hWnd), "tables_grid", 8);
}

TEST_F(Snapshots, HintWithPickList)
{
    TestGrid g;
    g.hint = [](int, int) { return std::string("截面面积 A`s~ (mm^2~)\n取值:"); };
    g.pickList = [](int, int) { return std::string("100,200,314,452,616,804,1018"); };
    Make(g);
    // Moving the editor to a cell is what brings up the hint, so both callbacks are set before
    // this.
    g.MoveEdit(2, 2);
    ASSERT_NE(g.m_pTiShi, nullptr);
    ExpectMatchesGolden(Capture(g.m_pTiShi->m_hWnd), "tables_hint_pick_list", 8);
}

TEST_F(Snapshots, NumberPad)
{
    TestGrid g;
    Make(g);
    // Must be set before MoveEdit, which brings up the pad only for an editor with this flag.
    g.m_Edit.m_bInputNum = 1;
    g.MoveEdit(2, 3);
    CTabEditInputNum* pad = g.m_Edit.m_pInputNum;
    ASSERT_NE(pad, nullptr);
    CRect b = pad->ButtonRect(5);
    // The hot button is part of the golden picture, so the mouse is put on a known one.
    PlatformMouseMove(pad->m_hWnd, b.CenterPoint().x, b.CenterPoint().y); // "5" hot
    ExpectMatchesGolden(Capture(pad->m_hWnd), "tables_number_pad", 8);
}

TEST_F(Snapshots, DroppedBitmapCombo)
{
    CBitmapComBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE,
                           CRect(20, 20, 100, 200), &host, 40));
    for (DWORD id : {703u, 701u, 702u}) box.AddBitmapItem(id);
    // Items follow the order of adding, so index 1 is picture 701, not 702.
    box.SetCurSel(1);
    box.ShowDropDown(TRUE);
    PlatformPumpMessages();
    // The dropped list is a window of its own, not a child of the combo, so capturing the box
    // would miss it.
    HWND list = PlatformComboListWindow(box.m_hWnd);
    ASSERT_NE(list, nullptr);
    ExpectMatchesGolden(Capture(list), "tables_bitmap_combo_dropped", 8);
    // Closes the list while the box still exists; the box is destroyed at the end of the test.
    box.ShowDropDown(FALSE);
}

} // namespace
