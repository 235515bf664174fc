// The grid window: default texts and editability, cell geometry, creation, fitting, scroll
// arithmetic, refreshing and the multi-row selection.
#include "TablesTest.h"

using namespace v3dtest;

namespace {

// Checks the grid by making a TestGrid inside the fixture's host window, driving it with simulated
// clicks, wheel turns and scroll-bar messages, and comparing its members and rectangles with
// numbers worked out by hand. Where Make is used, rows, widths and shifted columns are set on the
// grid before it, since sizes and bars are fitted at creation; a later change of rows takes effect
// through UpdateTable. Unless a case changes them, there are five rows of 20 pixels below a
// 20-pixel title, and columns of 60, 80 and 80 pixels. Rows and columns count from 1, and row 0 is
// the title.
class GridWindow : public TablesTest {};

TEST_F(GridWindow, DefaultTextsAndEditability)
{
    TestGrid g;
    // A text set here replaces the default, which is the row number and the column letter, as 5C
    // for row 5, column 3. The cell holding --- then refuses editing too, although column 2 is
    // otherwise editable.
    g.texts[{3, 2}] = "---";
    Make(g);
    struct Case {
        int row, col;
        const char* text;
        int editable;
    } cases[] = {
        {0, 1, "A", 0},  {0, 2, "B", 0},  {0, 3, "C", 0},   {2, 1, "2A", 0},
        {2, 2, "2B", 1}, {2, 3, "2C", 1}, {3, 2, "---", 0}, {5, 3, "5C", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(g.GetHangLieString(c.row, c.col)), c.text) << c.row << "," << c.col;
        EXPECT_EQ(g.CanEdit(c.row, c.col), c.editable) << c.row << "," << c.col;
    }
}

TEST_F(GridWindow, CellGeometry)
{
    TestGrid g;
    g.shifted = {2};
    Make(g);
    // Columns are limited to the last one but rows are not: row 7 of this five-row table still
    // gets the place it would have, 20 + 6 x 20 = 140, while column 9 falls back to column 3.
    struct Case {
        int row, col;
        RECT rc;
    } cases[] = {
        {0, 1, {0, 0, 60, 20}},     // the title band
        {0, 3, {140, 0, 220, 20}},  // the last title cell keeps its right edge
        {1, 1, {0, 20, 60, 40}},    // the first row
        {2, 3, {140, 40, 218, 60}}, // a body cell of the last column is 2 pixels narrower
        {7, 3, {140, 140, 218, 160}},
        {1, 9, {140, 20, 218, 40}}, // a column beyond the last is the last
        {1, 2, {60, 30, 140, 50}},  // a shifted column is half a row lower
        {1, 0, {0, 0, 0, 0}},       // no column 0: an empty rectangle
        {1, -4, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Filled with -1 so that a call which left the rectangle untouched for column 0 or below
        // could not pass as the empty one.
        RECT rc{-1, -1, -1, -1};
        g.GetHangLieRect(c.row, c.col, rc);
        EXPECT_EQ(CRect(rc), CRect(c.rc)) << c.row << "," << c.col;
    }
    EXPECT_EQ(g.GetNeedWidth(), 220);
    // The title's 20 and 5 x 20 for the rows; the half row by which column 2 hangs lower is not
    // added.
    EXPECT_EQ(g.GetNeedHeight(), 120);
    EXPECT_TRUE(g.IsLieShifted(2));
    EXPECT_FALSE(g.IsLieShifted(3));
}

TEST_F(GridWindow, HitTestFindsTheCellStrictlyInside)
{
    TestGrid g;
    Make(g);
    struct Case {
        int x, y, row, col;
    } cases[] = {{30, 30, 1, 1},  {100, 50, 2, 2},  {30, 10, 0, 1},   {60, 30, -1, 7},
                 {30, 40, -1, 7}, {150, 110, 5, 3}, {150, 130, -1, 7}};
    for (const Case& c : cases) {
        // Values no hit can give: a miss must set the row to -1 and leave the column at 7. The
        // points at x 60 and y 40 lie exactly on a cell border and count as misses, as does y 130,
        // below the table's end at 120.
        int row = 99, col = 7;
        g.PointInWhichHangLie(CPoint(c.x, c.y), row, col);
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    }
}

TEST_F(GridWindow, CreateNarrowsToTheColumnsAndGrowsForTheBars)
{
    const int bar = ::GetSystemMetrics(SM_CYHSCROLL);
    TestGrid wide;
    Make(wide, 10, 10, 400, 200);
    CRect wr;
    wide.GetWindowRect(&wr);
    EXPECT_EQ(wr.Width(), 220) << "narrowed to the needed width";
    EXPECT_FALSE(wide.bHaveHScroll());

    TestGrid narrow;
    // 300 pixels of columns in a 150-pixel window make the horizontal bar necessary.
    narrow.widths = {100, 100, 100};
    Make(narrow, 10, 300, 150, 200);
    narrow.GetWindowRect(&wr);
    CRect cr;
    narrow.GetClientRect(&cr);
    EXPECT_TRUE(narrow.bHaveHScroll());
    EXPECT_EQ(wr.Height(), 200 + bar) << "grows downwards by the bar";
    EXPECT_EQ(cr.Height(), 200) << "keeps its client height";
    EXPECT_EQ(CPoint(wr.left, wr.top), CPoint(10, 300)) << "the top-left corner stays";
}

TEST_F(GridWindow, VerticalFittingAndPage)
{
    TestGrid g;
    g.rows = 30;
    Make(g, 10, 10, 220, 200);
    // (200 - 20) / 20 = 9 rows fit
    EXPECT_TRUE(g.bHaveVScroll());
    // The last position is the one that shows the final page: 30 rows less the 9 that fit.
    EXPECT_EQ(g.m_nVScrollMax, 21);
    EXPECT_EQ(g.GetVPageSize(), 9);
    CRect cr;
    g.GetClientRect(&cr);
    EXPECT_EQ(cr.Width(), 220) << "the vertical bar is added outside the client area";
}

TEST_F(GridWindow, HorizontalStepsEndExactlyAtTheEdge)
{
    TestGrid g;
    g.widths = {100, 200, 200}; // 500 pixels in a 200-pixel window: 300 over, 42 x 7 + 6
    g.rows = 3;
    Make(g, 10, 10, 200, 150);
    ASSERT_TRUE(g.bHaveHScroll());
    // 42 steps of 7 pixels cover 294 of the 300, so one more position is needed for the remaining
    // 6. Position 43 therefore stands for an offset of -300, not -301.
    EXPECT_EQ(g.m_nHScrollMax, 43);
    EXPECT_EQ(g.m_nHRemain, 6);
    CRect cr;
    g.GetClientRect(&cr);
    for (int q : {1, 2, 10, 42}) {
        PlatformScroll(g.m_hWnd, SB_HORZ, SB_THUMBPOSITION, q);
        EXPECT_EQ(g.m_nHOffset, -7 * q) << q;
        EXPECT_EQ(g.m_nHScrollPos, q);
    }
    PlatformScroll(g.m_hWnd, SB_HORZ, SB_THUMBPOSITION, 43);
    RECT last;
    g.GetHangLieRect(0, 3, last);
    EXPECT_EQ(last.right, cr.right) << "the last column ends exactly at the window's edge";
    PlatformScroll(g.m_hWnd, SB_HORZ, SB_LINEUP);
    // A step back from the end is a full 7 pixels, giving -293, so the offset is no longer a
    // multiple of 7 here; going to position 0 must still bring it to exactly 0.
    EXPECT_EQ(g.m_nHOffset, -300 + 7);
    PlatformScroll(g.m_hWnd, SB_HORZ, SB_THUMBPOSITION, 0);
    EXPECT_EQ(g.m_nHOffset, 0);
}

TEST_F(GridWindow, VerticalScrollArithmetic)
{
    TestGrid g;
    g.rows = 30;
    Make(g, 10, 10, 220, 200);
    struct Step {
        int code, pos, expect;
    } steps[] = {{SB_LINEDOWN, 0, 1},      {SB_PAGEDOWN, 0, 10}, {SB_THUMBTRACK, 20, 20},
                 {SB_PAGEDOWN, 0, 21},     {SB_LINEDOWN, 0, 21}, {SB_LINEUP, 0, 20},
                 {SB_THUMBPOSITION, 3, 3}, {SB_PAGEUP, 0, 0},    {SB_LINEUP, 0, 0}};
    // The steps build on each other. A page is 9 rows, so page down goes from 1 to 10; from 20 it
    // would reach 29 and is held at 21, and page up from 3 would reach -6 and is held at 0.
    for (const Step& s : steps) {
        PlatformScroll(g.m_hWnd, SB_VERT, s.code, s.pos);
        EXPECT_EQ(g.m_nVScrollPos, s.expect) << s.code;
        EXPECT_EQ(g.m_rcContent.top, -20 * s.expect) << "content moves by whole rows";
    }
}

TEST_F(GridWindow, DeletingWhileScrolledKeepsTheBarUntilBackAtTheTop)
{
    TestGrid g;
    g.rows = 30;
    Make(g, 10, 10, 220, 200);
    PlatformScroll(g.m_hWnd, SB_VERT, SB_THUMBPOSITION, 15);
    g.rows = 5;
    // Five rows fit without a bar, but the position is still 15, so the range shrinks only to that
    // position instead of vanishing.
    g.UpdateTable();
    EXPECT_TRUE(g.bHaveVScroll()) << "the user can still scroll back";
    EXPECT_EQ(g.m_nVScrollMax, 15);
    PlatformScroll(g.m_hWnd, SB_VERT, SB_THUMBPOSITION, 0);
    EXPECT_TRUE(g.bHaveVScroll());
    // Scrolling back to the top does not remove the bar by itself; the next update fits the table
    // again and finds it unnecessary.
    g.UpdateTable();
    EXPECT_FALSE(g.bHaveVScroll());
}

TEST_F(GridWindow, EmptyTableUpdate)
{
    TestGrid g;
    g.rows = 0;
    Make(g);
    // Drops what creation has reported, so that the count below covers UpdateTable alone.
    host.notes.clear();
    g.UpdateTable();
    EXPECT_EQ(g.m_nCurHang, 0);
    EXPECT_FALSE(g.bHaveVScroll());
    auto n = host.Of(WM_TABLEWND_CURROWCHANGE);
    ASSERT_EQ(n.size(), 1u);
    // Row 0 in wParam says that there is no current row; lParam carries the address of the grid
    // that sent the message.
    EXPECT_EQ(n[0].wParam, 0u);
    EXPECT_EQ(n[0].lParam, (LPARAM)&g);
}

TEST_F(GridWindow, AddAndDeleteRowsMoveTheCurrentRow)
{
    TestGrid g;
    Make(g);
    g.UpdateAfterAddHang(3);
    // The count is raised by the call itself, as g.rows stays at 5, and the inserted row becomes
    // the current one. Valid places run from 1 to the count + 1, so 9 is refused while there are 6
    // rows.
    EXPECT_EQ(g.m_nHangNum, 6);
    EXPECT_EQ(g.m_nCurHang, 3);
    g.UpdateAfterAddHang(9); // beyond the end + 1: nothing
    EXPECT_EQ(g.m_nHangNum, 6);
    // The current row is put on the last one, so deleting it would leave the number beyond the
    // table; it must fall back to 5.
    g.m_nCurHang = 6;
    g.UpdateAfterDeleteHang(6);
    EXPECT_EQ(g.m_nHangNum, 5);
    EXPECT_EQ(g.m_nCurHang, 5);
    g.UpdateAfterDeleteHang(0);
    EXPECT_EQ(g.m_nHangNum, 5);
}

TEST_F(GridWindow, WheelScrollsOneRowAndHidesTheEditorWithoutMovingIt)
{
    TestGrid g;
    g.rows = 30;
    Make(g, 10, 10, 220, 200);
    g.MoveEdit(2, 2);
    ASSERT_TRUE(g.m_Edit.IsWindowVisible());
    PlatformWheel(g.m_hWnd, 50, 50, -3 * WHEEL_DELTA);
    EXPECT_EQ(g.m_nVScrollPos, 1) << "one row whatever the distance";
    EXPECT_FALSE(g.m_Edit.IsWindowVisible());
    // The editor still belongs to row 2 although it is hidden, unlike with the scroll bar below,
    // where its row number changes.
    EXPECT_EQ(g.m_nEditHang, 2);
    PlatformWheel(g.m_hWnd, 50, 50, WHEEL_DELTA / 4);
    EXPECT_EQ(g.m_nVScrollPos, 0);

    g.MoveEdit(2, 2);
    PlatformScroll(g.m_hWnd, SB_VERT, SB_LINEDOWN);
    EXPECT_EQ(g.m_nEditHang, 3) << "a scroll-bar message moves the editor along";
    EXPECT_TRUE(g.m_Edit.IsWindowVisible());
    CRect er;
    g.m_Edit.GetWindowRect(&er);
    g.ScreenToClient(&er);
    // The title, the one row above it and an inset of 2 pixels. Row 3 at position 1 is drawn where
    // row 2 was at position 0.
    EXPECT_EQ(er.top, 20 + 20 + 2) << "the editor stays on the same place of the screen";
}

TEST_F(GridWindow, MultiRowSelectionByClicks)
{
    TestGrid g;
    g.rows = 8;
    g.m_bMutiSelect = 1;
    Make(g, 10, 10, 220, 300);
    // Asks the grid about the rows it has now, so a selected row beyond the end does not show up
    // in the result.
    auto sel = [&] {
        std::vector<int> v;
        for (int r = 1; r <= g.m_nHangNum; ++r)
            if (g.IfMutiSelection(r)) v.push_back(r);
        return v;
    };
    auto click = [&](int row, UINT vk) {
        // The key is held only around the click; left down, it would turn the next plain click
        // into an extending one.
        if (vk) PlatformSetKeyState(vk, true);
        CPoint p = Centre(g, row, 1);
        PlatformClick(g.m_hWnd, p.x, p.y);
        if (vk) PlatformSetKeyState(vk, false);
    };
    click(2, 0);
    EXPECT_EQ(sel(), (std::vector<int>{2}));
    click(4, VK_CONTROL);
    EXPECT_EQ(sel(), (std::vector<int>{2, 4}));
    click(2, VK_CONTROL);
    EXPECT_EQ(sel(), (std::vector<int>{4}));
    // The range starts at row 4, the one still selected, and not at row 2, which was clicked last
    // but switched off.
    click(7, VK_SHIFT);
    EXPECT_EQ(sel(), (std::vector<int>{4, 5, 6, 7}));
    click(3, 0);
    EXPECT_EQ(sel(), (std::vector<int>{3}));
    click(6, VK_SHIFT);
    g.rows = 4;
    g.UpdateTable();
    EXPECT_EQ(sel(), (std::vector<int>{3, 4})) << "rows beyond the table drop out";
    // sel() cannot see rows 5 and 6 any more, so the stored list is checked as well: it must have
    // lost them, or they would come back with new rows.
    EXPECT_EQ(g.m_arSelHang.GetSize(), 2);
}

// A grid whose window cannot be made.
class RefusingGrid : public TestGrid {
    // MFC calls this before it makes a window and gives up when it returns FALSE, so the creation
    // fails although all arguments are valid.
    BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
};

TEST_F(GridWindow, CreateEasyTableOverAPlaceholder)
{
    CWnd holder;
    ASSERT_TRUE(
        holder.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(30, 40, 330, 240), &host, 1234));
    TestGrid g;
    // The id names the placeholder among the host's children. The grid takes over its place and
    // its id, so afterwards two children carry 1234.
    ASSERT_EQ(CreateEasyTable(&host, &g, 1234, SW_SHOW), 1);
    CRect wr;
    g.GetWindowRect(&wr);
    host.ScreenToClient(&wr);
    EXPECT_EQ(CPoint(wr.left, wr.top), CPoint(30, 40));
    EXPECT_EQ(g.GetDlgCtrlID(), 1234);
    EXPECT_TRUE(g.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(holder.m_hWnd)) << "the placeholder is left untouched";
}

TEST_F(GridWindow, CreateEasyTableFailsWithoutPlaceholderOrWindow)
{
    const size_t before = PlatformAllWindows().size();
    TestGrid g;
    EXPECT_EQ(CreateEasyTable(&host, &g, 4321, SW_SHOW), 0) << "no placeholder";
    EXPECT_EQ(g.m_hWnd, nullptr);
    CWnd holder;
    ASSERT_TRUE(holder.Create("STATIC", "", WS_CHILD, CRect(0, 0, 100, 100), &host, 77));
    RefusingGrid refused;
    EXPECT_EQ(CreateEasyTable(&host, &refused, 77, SW_SHOW), 0) << "the creation failed";
    // Counts the windows of the whole platform, so a half-made grid left behind by either failed
    // call would show.
    EXPECT_EQ(PlatformAllWindows().size(), before + 1) << "only the placeholder was made";
    EXPECT_EQ(CreateEasyTable(nullptr, &g, 77, SW_SHOW), 0);
}

// A grid whose row height and horizontal unit are not positive.
class DegenerateGrid : public TestGrid {
public:
    int GetHUnitPoint() override { return 0; }
};

TEST_F(GridWindow, RowHeightAndUnitThatAreNotPositiveCountAsOne)
{
    for (int h : {0, -5}) {
        DegenerateGrid g;
        g.rowHeight = h;
        // Enough rows that even at one pixel each they overflow the 150-pixel window and bring the
        // vertical bar.
        g.rows = 400;
        g.widths = {300, 300};
        Make(g, 10, 10, 200, 150);
        EXPECT_TRUE(g.bHaveHScroll());
        // The columns need 600 pixels, and the vertical bar takes its width out of the 200: 600 -
        // (200 - bar) = 400 + bar, one position for each pixel.
        EXPECT_EQ(g.m_nHScrollMax, 400 + ::GetSystemMetrics(SM_CXVSCROLL)) << "1-pixel steps";
        EXPECT_GE(g.GetVPageSize(), 0);
        PlatformScroll(g.m_hWnd, SB_VERT, SB_PAGEDOWN);
        PlatformScroll(g.m_hWnd, SB_HORZ, SB_LINEDOWN);
        // Paints with both odd values in force; here and in the two scroll steps above, the check
        // is simply that nothing raises.
        g.UpdateWindow();
        PlatformPumpMessages();
        g.DestroyWindow();
    }
}

TEST_F(GridWindow, ColumnZeroAndNoColumnsNeverRaise)
{
    TestGrid none;
    none.widths = {};
    Make(none);
    // Painting, clicking and moving the mouse have no result to compare; each must get through
    // without a column to look up.
    none.Invalidate();
    none.UpdateWindow();
    PlatformClick(none.m_hWnd, 20, 30);
    PlatformMouseMove(none.m_hWnd, 25, 35);
    int row = 0, col = 1;
    none.PointInWhichHangLie(CPoint(20, 30), row, col);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(none.VisibleHang(1), 0);
    none.InvalidateCell(1, 0);
    none.InvalidateLie(0);

    TestGrid g;
    Make(g, 10, 250);
    g.InvalidateCell(2, 0);
    g.CenterText(nullptr, 2, 0, "x"); // an empty cell is skipped before the context is used
    RECT rc;
    g.GetHangLieRect(0, 0, rc);
    EXPECT_EQ(CRect(rc), CRect(0, 0, 0, 0));
}

TEST_F(GridWindow, SetDefaultFontDeletesTheFontItReplaces)
{
    TestGrid g;
    Make(g);
    HFONT first = g.m_hFont;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(::GetObjectType(first), (DWORD)OBJ_FONT);
    // A negative height asks Windows for the character height instead of the cell height. The
    // member has no effect until SetDefaultFont builds the font from it.
    g.m_nFontHeight = -16;
    g.SetDefaultFont();
    EXPECT_NE(g.m_hFont, first);
    EXPECT_EQ(g.m_lf.lfHeight, -16);
    // GetObjectType returns 0 for a handle that no longer names a GDI object, which makes the
    // deletion visible.
    EXPECT_EQ(::GetObjectType(first), 0u) << "the replaced font is gone";
}

} // namespace
