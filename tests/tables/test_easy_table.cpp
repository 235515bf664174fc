// The input table: layout, cells found by position and column order, states, commits with
// their reactions, copying to selected rows, shared lists and sorting.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "TablesTest.h"

using namespace v3dtest;

namespace {

// A table that logs AfterDataChange and can rebuild its cells there.
class LogTable : public CEasyTableWnd {
public:
    // Row and column of each change. The column is the one the cell was built with, not the one it
    // is shown in.
    std::vector<std::pair<int, int>> changes;
    std::function<void()> onChange;
    std::function<void()> onRebuild;
    // Logs before calling onChange, so the entry is there even if the callback rebuilds the table.
    void AfterDataChange(int row, int buildCol) override
    {
        changes.push_back({row, buildCol});
        if (onChange) onChange();
    }
    // Reached through UpdateTable, an ETCR_UPDATE reaction and the creation of the window. With no
    // onRebuild set the cells stay as they are.
    int ReSetCellData() override
    {
        if (onRebuild) onRebuild();
        return 1;
    }
    using CEasyTableWnd::Add2PxNodeArray;
    using CEasyTableWnd::MoveEditor;
    using CEasyTableWnd::SortCell;
};

class EasyTableTest : public TablesTest {
protected:
    LogTable t;
    // Takes the edges by value and adds the closing -1 itself, so callers list plain positions:
    // {0, 60, 100} is two columns.
    void Layout(int rows, std::vector<int> edges, CString* titles = nullptr)
    {
        edges.push_back(-1);
        t.IniEasyTable(rows, 0, edges.data(), titles);
    }
    // Prepares widths and states without a window, which is enough for the tests that ask for
    // texts and states.
    void Build() { t.InitialAllData(); }
};

TEST_F(EasyTableTest, LayoutWidthsAndTitles)
{
    int edges[] = {0, 60, 100, -1};
    // Turns widths into running positions in place: 60 and 100 become 60 and 160. The closing -1
    // is left alone.
    CEasyTableWnd::LieWid2LiePos(edges);
    EXPECT_EQ(std::vector<int>(edges, edges + 4), (std::vector<int>{0, 60, 160, -1}));

    CString titles[] = {"Name", "Value"};
    Layout(2, {0, 60, 160}, titles);
    ASSERT_EQ(t.m_arLiePos.GetSize(), 3);
    EXPECT_EQ(t.m_arLiePos[2], 160);
    // Titles become cells of row 0, and a title also serves as that cell's hint.
    ASSERT_TRUE(t.FindCell(0, 2));
    EXPECT_STREQ(t.FindCell(0, 2)->m_strTiShi, "Value");
    t.ClearEasyTable();
    // Set between clearing and the new layout. The chosen width must win over the given edges, so
    // column 2 ends at 60 + 80 = 140 and not at 160.
    t.SetLieWidth(2, 80);
    Layout(2, {0, 60, 160}, nullptr);
    EXPECT_EQ((std::vector<int>{t.m_arLiePos[0], t.m_arLiePos[1], t.m_arLiePos[2]}),
              (std::vector<int>{0, 60, 140}));
    Build();
    EXPECT_EQ(t.GetLieNum(), 2);
    EXPECT_EQ((int)t.m_arWidth[1], 80);
    EXPECT_EQ(t.m_nTitleHeight, 1) << "no titles: a band of height 1";

    LogTable b;
    int e2[] = {0, 60, 160, -1};
    // With a bitmap number given, the titles passed alongside are not used.
    b.IniEasyTable(2, 7, e2, titles);
    EXPECT_EQ(b.m_bTextTitle, 0);
    EXPECT_EQ(b.FindCell(0, 2), nullptr) << "a title bitmap adds no title cells";
}

TEST_F(EasyTableTest, FindCellKeepsTheFirstCellAndFollowsTheColumnOrder)
{
    Layout(2, {0, 50, 100, 150});
    int a = 1, b = 2, c = 3;
    // Both this cell and the next go to row 1, column 3. The lookup must keep returning the first
    // one.
    CETCell* first = t.AddInt(1, 3, &a);
    t.AddInt(1, 3, &b);
    CETCell* one = t.AddInt(1, 1, &c);
    t.AddInt(-1, 1, &c); // never found
    EXPECT_EQ(t.FindCell(1, 3), first);
    struct Miss {
        int row, col;
    } misses[] = {{-1, 1}, {3, 1}, {1, 0}, {1, 4}, {2, 2}};
    for (const Miss& m : misses)
        EXPECT_EQ(t.FindCell(m.row, m.col), nullptr) << m.row << "," << m.col;
    // The entry at place k is the old column shown there. Old column 3 moves to place 1, so
    // FindCell(1, 1) now returns the cell built in column 3, and NewLie(3) gives 1.
    int order[] = {3, 1, 2, -1};
    t.ReSetLieXu(order);
    EXPECT_EQ(t.FindCell(1, 1), first);
    EXPECT_EQ(t.FindCell(1, 2), one);
    EXPECT_EQ(t.NewLie(3), 1);
    // There are three columns; a place past the last one has no old column.
    EXPECT_EQ(t.OldLie(4), -1);
    Build();
    EXPECT_EQ((int)t.m_arWidth[0], 50);
    t.ClearEasyTable();
    // Clearing must empty the position index as well, or it would return a pointer to a deleted
    // cell.
    EXPECT_EQ(t.FindCell(1, 1), nullptr);
}

TEST_F(EasyTableTest, FindCellAmongManyCellsIsTheFirstAddedThere)
{
    // Thousands of cells at scattered positions, many of them added twice or more, across
    // several growths of the index and a clearing; in a table of 9 columns, one wider than the
    // index's row stride can grow to, and one of many rows with few cells: every position finds
    // the first cell added there.
    struct Shape {
        int rows, cols, cells;
    } shapes[] = {{400, 9, 3000}, {30, 140, 3000}, {20000, 3, 500}};
    int v = 0;
    // A fixed seed gives the same positions on every run, so a failure can be repeated.
    unsigned seed = 7;
    // Unsigned arithmetic wraps by definition. The shift drops the low 16 bits, which in this kind
    // of generator repeat after short cycles.
    auto next = [&]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (const Shape& sh : shapes) {
        std::vector<int> edges{0};
        for (int c = 1; c <= sh.cols; ++c) edges.push_back(10 * c);
        t.ClearEasyTable();
        Layout(sh.rows, edges);
        // Rows run from 0, the title row, up to sh.rows, and columns from 1. The first shape has
        // 401 * 9 = 3609 positions for 3000 cells, so repeats are certain to be common.
        for (int i = 0; i < sh.cells; ++i)
            t.AddInt((int)(next() % (sh.rows + 1)), (int)(next() % sh.cols) + 1, &v);
        std::map<std::pair<int, int>, CETCell*> first;
        for (int i = 0; i < t.m_arCell.GetSize(); ++i) {
            CETCell* cell = (CETCell*)t.m_arCell[i];
            // emplace leaves an existing entry alone, so walking the cells in the order they were
            // added keeps the first one at each position.
            first.emplace(std::make_pair(cell->m_nHang, cell->m_nLie), cell);
        }
        // Visits positions without a cell too, where the lookup must return null and not a
        // neighbour.
        for (int r = 0; r <= sh.rows; ++r)
            for (int c = 1; c <= sh.cols; ++c) {
                auto it = first.find({r, c});
                ASSERT_EQ(t.FindCell(r, c), it == first.end() ? nullptr : it->second)
                    << sh.cols << " columns: " << r << "," << c;
            }
    }
}

TEST_F(EasyTableTest, CombinedStatesAndEditability)
{
    Layout(2, {0, 50, 100, 150});
    int v[6] = {};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) t.AddInt(r, c, &v[(r - 1) * 3 + c - 1]);
    t.AddText(0, 2, "title");
    Build();
    for (int r = 0; r <= 2; ++r) EXPECT_EQ(t.CanEdit(r, 1), 0) << "column 1 never edits";
    EXPECT_EQ(t.CanEdit(0, 2), 0);
    EXPECT_EQ(t.CanEdit(1, 2), 1);
    // Grey on the cell alone is enough to stop editing while row, column and table have no state
    // set.
    t.FindCell(1, 3)->SetState(ETCS_GRAY);
    EXPECT_EQ(t.CanEdit(1, 3), 0);
    EXPECT_EQ(t.GetSetedCellState(1, 3), ETCS_GRAY);
    // A row in EDIT hides the cell's own state; a set column state still decides.
    t.SetHangState(1, ETCS_EDIT);
    EXPECT_EQ(t.GetSetedCellState(1, 3), ETCS_EDIT);
    t.SetLieState(2, ETCS_NONE);
    EXPECT_EQ(t.GetSetedCellState(1, 2), ETCS_NONE);
    EXPECT_STREQ(t.GetHangLieString(1, 2), "---");
    EXPECT_EQ(t.CanEdit(1, 2), 0);
    // A grey row wins over every column state.
    t.SetHangState(2, ETCS_GRAY);
    EXPECT_EQ(t.GetSetedCellState(2, 2), ETCS_GRAY);
    // Row 0 is the title row and takes no state; the state array keeps its two entries.
    t.SetHangState(0, ETCS_NONE); // ignored
    EXPECT_EQ(t.m_arHangState.GetSize(), 2);
    // A table state of NONE hides bound values, even in the row set to grey, while the title's
    // static text still shows.
    t.SetTableState(ETCS_NONE);
    EXPECT_STREQ(t.GetHangLieString(2, 3), "---");
    EXPECT_STREQ(t.GetHangLieString(0, 2), "title");
}

class EasyTableWindowTest : public EasyTableTest {
protected:
    void Create()
    {
        ASSERT_TRUE(t.Create(CRect(10, 10, 410, 210), &host, 1000));
        t.ShowWindow(SW_SHOW);
        PlatformPumpMessages();
        // Messages from creating and showing the window are dropped, so Sent lists just what the
        // test's own commits cause.
        host.notes.clear();
    }
    // Collects the wParam of each change message in order. The tests give every reaction its own
    // number, so the list tells which ones ran and when.
    std::vector<WPARAM> Sent() const
    {
        std::vector<WPARAM> out;
        for (const Note& n : host.Of(WM_TABLEWND_DATACHANGED)) out.push_back(n.wParam);
        return out;
    }
};

TEST_F(EasyTableWindowTest, CommitRunsTableReactionsThenCellReactionsUntilARebuild)
{
    Layout(2, {0, 50, 100});
    int v = 0;
    CETCell* c = t.AddInt(1, 2, &v);
    // Numbers 1, 2 and 3 mark the table's reaction and the cell's reactions before and after the
    // update.
    t.AddReact(ETCR_MESSAGE, WM_TABLEWND_DATACHANGED, 1, 0);
    c->AddReact(ETCR_MESSAGE, WM_TABLEWND_DATACHANGED, 2, 0);
    c->AddReact(ETCR_UPDATE, 0, 0, 0);
    c->AddReact(ETCR_MESSAGE, WM_TABLEWND_DATACHANGED, 3, 0);
    Create();
    t.DealChangeData(1, 2, "5");
    EXPECT_EQ(v, 5);
    EXPECT_EQ(t.changes, (std::vector<std::pair<int, int>>{{1, 2}}));
    // onRebuild is empty here, so the cell still exists after the update. The chain ends all the
    // same, and 3 is not sent.
    EXPECT_EQ(Sent(), (std::vector<WPARAM>{1, 2})) << "nothing after the rebuild";
    // Nothing is committed from "---", beyond the rows or where there is no cell.
    t.DealChangeData(1, 2, "---");
    t.DealChangeData(3, 2, "9");
    t.DealChangeData(2, 2, "9");
    EXPECT_EQ(v, 5);
    EXPECT_EQ(t.changes.size(), 1u);
    // A table-level update stops the cell's reactions too.
    t.AddReact(ETCR_UPDATE, 0, 0, 0);
    host.notes.clear();
    t.DealChangeData(1, 2, "6");
    EXPECT_EQ(Sent(), (std::vector<WPARAM>{1}));
}

TEST_F(EasyTableWindowTest, ReactionThatRebuildsDeletesTheCellBeingCommitted)
{
    // The rebuild replaces every cell; the commit must not touch the old one again.
    int v = 0;
    // Deletes all cells and builds the table anew. The update comes first in the cell's reactions,
    // so message 9 stands behind the point where the cell is gone.
    auto fill = [&]() {
        t.ClearEasyTable();
        int edges[] = {0, 50, 100, -1};
        t.IniEasyTable(1, 0, edges, nullptr);
        CETCell* c = t.AddInt(1, 2, &v);
        c->AddReact(ETCR_UPDATE, 0, 0, 0);
        c->AddReact(ETCR_MESSAGE, WM_TABLEWND_DATACHANGED, 9, 0);
    };
    // fill is not called by hand: creating the window calls ReSetCellData, which makes the first
    // set of cells.
    t.onRebuild = fill;
    Create();
    // Every commit but the first works on a cell made by the rebuild of the one before.
    for (int k = 1; k <= 3; ++k) t.DealChangeData(1, 2, CString(std::to_string(k).c_str()));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EasyTableWindowTest, RebuildInAfterDataChangeEndsTheCommit)
{
    // AfterDataChange rebuilds the cells; a new cell may even reuse the old one's address, so
    // the commit must stop on the rebuild itself, not on a changed address.
    int v = 0;
    auto fill = [&]() {
        t.ClearEasyTable();
        int edges[] = {0, 50, 100, -1};
        t.IniEasyTable(1, 0, edges, nullptr);
        CETCell* c = t.AddInt(1, 2, &v);
        c->AddReact(ETCR_MESSAGE, WM_TABLEWND_DATACHANGED, 7, 0);
        t.AddReact(ETCR_MESSAGE, WM_TABLEWND_DATACHANGED, 8, 0);
    };
    fill();
    // AfterDataChange runs once the value is stored and before the reactions. The rebuild in it
    // therefore leaves v at 4 but stops both message 8 of the table and message 7 of the cell.
    t.onChange = [&]() { t.UpdateTable(); };
    t.onRebuild = fill;
    Create();
    t.DealChangeData(1, 2, "4");
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EasyTableWindowTest, StateReactionsFollowCommitsAndDirectChanges)
{
    Layout(2, {0, 50, 100, 150});
    int mode = 0, a = 0, b = 0, e = 0;
    CETCell* m = t.AddInt(1, 2, &mode);
    t.AddInt(2, 2, &a);
    t.AddInt(2, 3, &b);
    CETCell* cell = t.AddInt(1, 3, &e);
    // Two rules on one cell: a value of 1 greys row 2, and a value above 5 hides cell (1, 3). With
    // 1 the first applies and the second chooses EDIT.
    m->AddReact(ETCR_HANGSTATE, 2, 0, "V,==,1,?,GRAY,:,EDIT");
    m->AddReact(ETCR_CELLSTATE, 1, 3, "V,>,5,?,NONE,:,EDIT");
    Create();
    t.DealChangeData(1, 2, "1");
    // A row reaction writes the state into each cell of the row, so it can be read from the cells.
    EXPECT_EQ(t.FindCell(2, 2)->m_nState, ETCS_GRAY);
    EXPECT_EQ(t.FindCell(2, 3)->m_nState, ETCS_GRAY);
    EXPECT_EQ(t.CanEdit(2, 3), 0);
    EXPECT_EQ(cell->m_nState, ETCS_EDIT);
    // The host changes the value directly; showing the cell applies its rules again.
    mode = 9;
    // The returned text is not needed; asking for it makes the cell notice the new value. 9 is
    // above 5, which hides (1, 3), and is not 1, which lets row 2 be edited again.
    t.GetHangLieString(1, 2);
    EXPECT_EQ(cell->m_nState, ETCS_NONE);
    EXPECT_EQ(t.FindCell(2, 2)->m_nState, ETCS_EDIT);
    EXPECT_STREQ(t.GetHangLieString(1, 3), "---");
}

TEST_F(EasyTableWindowTest, CheckClickTogglesAndReportsTheBuildColumn)
{
    Layout(1, {0, 50, 100, 150});
    int on = 0;
    t.AddText(1, 1, "label");
    t.AddCheck(1, 3, &on);
    // Built column 3 is shown as column 2. The calls below take the shown column, while
    // AfterDataChange reports 3.
    int order[] = {1, 3, 2, -1};
    t.ReSetLieXu(order);
    Create();
    EXPECT_EQ(t.IsCheck(1, 2), 1);
    EXPECT_EQ(t.SetCheck(1, 2), 1);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(t.GetCheckValue(1, 2), 1);
    EXPECT_EQ(t.changes, (std::vector<std::pair<int, int>>{{1, 3}}));
    // A text cell has nothing to toggle, so the call returns 0 and changes nothing.
    EXPECT_EQ(t.SetCheck(1, 1), 0);
    EXPECT_EQ(t.GetHangLieTextColor(1, 1), 0u);
}

TEST_F(EasyTableWindowTest, CopyToTheOtherSelectedRows)
{
    Layout(3, {0, 50, 100});
    int v[3] = {1, 2, 3};
    for (int r = 1; r <= 3; ++r) t.AddInt(r, 2, &v[r - 1]);
    // Copying needs both switches: equal values within a column, and selection of several rows.
    t.m_bSameLieValue = 1;
    t.m_bMutiSelect = 1;
    Create();
    t.m_arSelHang.Add(1);
    t.m_arSelHang.Add(3);
    t.DealChangeData(1, 2, "8");
    // Row 3 is selected and takes the 8; row 2 is not and keeps its 2.
    EXPECT_EQ((std::vector<int>{v[0], v[1], v[2]}), (std::vector<int>{8, 2, 8}));
}

TEST_F(EasyTableWindowTest, SharedListsAndTheirCombos)
{
    Layout(3, {0, 50, 100});
    CString items[] = {"A", "B"};
    CString values[] = {"1", "2"};
    CString other[] = {"1", "3"};
    int a = 1, b = 2, c = 1;
    CETCell* ca = t.AddInt(1, 2, &a, 2, items, nullptr, values);
    CETCell* cb = t.AddInt(2, 2, &b, 2, items, nullptr, values);
    // Same items but other values. Sharing the list would make "B" store 2 instead of 3, so this
    // cell needs a list of its own.
    CETCell* cc = t.AddInt(3, 2, &c, 2, items, nullptr, other);
    EXPECT_EQ(ca->m_pControl, cb->m_pControl);
    EXPECT_NE(ca->m_pControl, cc->m_pControl);
    EXPECT_EQ(t.m_arCombo.GetSize(), 2);
    Create();
    CComboBox* combo = t.GetComboPtr(1, 2);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->GetCount(), 2);
    // The low two bits of the style hold the combo type. These cells take list items only, so the
    // combo has no edit field.
    EXPECT_EQ(combo->GetStyle() & 0x3u, (DWORD)CBS_DROPDOWNLIST);
    EXPECT_EQ(t.GetHangLieSelectList(1, 2), "");
    // The shared lists outlive a cleared table.
    t.ClearEasyTable();
    EXPECT_EQ(t.m_arCombo.GetSize(), 2);
}

TEST_F(EasyTableWindowTest, RebuiltCellsStartAfresh)
{
    // Every build of this table sets up its cells differently; nothing of the first build's
    // cells may show in the second's.
    int build = 0, v = 3, mod = 0;
    char buf[4] = "ab";
    auto fill = [&]() {
        t.ClearEasyTable();
        int edges[] = {0, 50, 100, -1};
        t.IniEasyTable(2, 0, edges, nullptr);
        CETCell* a = t.AddInt(1, 2, &v);
        // The size is passed in the second build alone. The first build's 0 must not carry over,
        // and the limit becomes 4 - 1 = 3 characters.
        CETCell* b = t.AddChar(2, 2, buf, 0, nullptr, 0, build == 1 ? (int)sizeof buf : 0);
        // The counter goes up on every run, but just the first run passes this line and decorates
        // its cells. Creating the window makes that first run, and UpdateTable makes the second.
        if (build++ > 0) return;
        a->SetState(ETCS_GRAY);
        a->SetBkColor(RGB(1, 2, 3));
        a->SetButton(1, 77);
        a->SetTiShi("hint");
        a->SetLimit(5, 6);
        a->SetModFlag(&mod);
        a->AddReact(ETCR_MESSAGE, WM_TABLEWND_DATACHANGED, 4, 0);
        b->m_bUnderLine = 1;
    };
    t.onRebuild = fill;
    Create();
    EXPECT_EQ(t.CanEdit(1, 2), 0);
    EXPECT_STREQ(t.GetHangLieString(1, 2), "") << "modified flag 0";
    t.UpdateTable();
    EXPECT_EQ(t.CanEdit(1, 2), 1);
    // Compared with the colour of an unused table, so the test does not depend on what the default
    // colour is.
    EXPECT_EQ(t.GetHangLieBkColor(1, 2), CEasyTableWnd().GetHangLieBkColor(1, 2));
    EXPECT_EQ(t.IsButton(1, 2), 0);
    EXPECT_STREQ(t.GetHangLieTiShi(1, 2), "");
    EXPECT_EQ(t.IsTextUnderLine(2, 2), 0);
    EXPECT_EQ(t.GetEditLimit(2, 2), 3);
    // 100 lies outside the first build's limits of 5 to 6 and would be stored as 6 if they had
    // survived.
    t.DealChangeData(1, 2, "100");
    EXPECT_EQ(v, 100) << "no bounds";
    EXPECT_EQ(mod, 0) << "no modified flag";
    EXPECT_TRUE(Sent().empty()) << "no reactions";
}

TEST_F(EasyTableWindowTest, TypingIntoACharCellStopsAtItsBuffer)
{
    // A 6-byte buffer takes five bytes of text; a double-byte character that does not fit
    // whole is not taken. The guard bytes behind the buffer must never change.
    Layout(4, {0, 50, 250});
    GuardedBuffer<6> mem("ab");
    CString text = "x";
    char listed[6] = "A";
    CString items[] = {"A", "B"};
    t.AddChar(1, 2, mem.buf, 0, nullptr, 0, (int)sizeof mem.buf);
    t.AddCString(2, 2, &text);
    // The 1 after the items makes the list editable, so its combo accepts typed text as well.
    t.AddChar(3, 2, listed, 2, items, 1, (int)sizeof listed);
    // A text longer than the limit is shown whole: entering and leaving the cell changes nothing.
    char longer[16] = "abcdefghij";
    // The size is given as 6 although the array has 16 bytes, so a ten-character text can exceed
    // the limit without overrunning memory.
    t.AddChar(4, 2, longer, 0, nullptr, 0, 6);
    Create();
    // Read before a cell is edited, to have the editor's normal limit for comparison later.
    const UINT ownLimit = t.m_Edit.GetLimitText();
    // The limit counts bytes, and a Chinese character takes two. "abcd中" would need 6, so it stops
    // at 4, while "abc中" fits exactly. In "中a文b" the first three characters use up 2 + 1 + 2 = 5
    // bytes and the b is dropped.
    struct Case {
        const char* typed;
        const char* taken;
    } cases[] = {{"abcdefgh", "abcde"}, {"abcd中", "abcd"}, {"abc中", "abc中"},
                 {"中文字", "中文"},    {"a中文", "a中文"}, {"中a文b", "中a文"}};
    for (const Case& c : cases) {
        t.MoveEditor(1, 2); // the whole text selected: typing replaces it
        PlatformTypeText(c.typed);
        EXPECT_EQ(EditText(t), c.taken) << c.typed;
        PlatformKeyPress(VK_RETURN);
        EXPECT_STREQ(mem.buf, c.taken) << c.typed;
    }
    EXPECT_TRUE(mem.GuardIntact());

    // A CString cell edited next gets the editor's own limit back.
    const std::string longText(40, 'y');
    // The same edit control serves both cells, so the limit of 5 set for the char cell must be
    // lifted again.
    t.MoveEditor(2, 2);
    EXPECT_EQ(t.m_Edit.GetLimitText(), ownLimit);
    PlatformTypeText(longText.c_str());
    PlatformKeyPress(VK_RETURN);
    EXPECT_EQ(std::string((const char*)text), longText);

    // An editable list types into its combo's edit, limited the same way.
    t.MoveEditor(3, 2);
    CComboBox* combo = t.GetComboPtr(3, 2);
    ASSERT_TRUE(combo && combo->IsWindowVisible());
    // Starts from an empty field, so the four letters and the refused two-byte character are
    // measured against the whole limit.
    combo->SetWindowText("");
    PlatformTypeText("BBBB中");
    CString typed;
    combo->GetWindowText(typed);
    EXPECT_STREQ(typed, "BBBB");
    // Leaving the cell commits what was typed into the combo.
    t.MoveEditor(2, 2);
    EXPECT_STREQ(listed, "BBBB");

    t.MoveEditor(4, 2);
    EXPECT_EQ(EditText(t), "abcdefghij");
    t.MoveEditor(2, 2);
    EXPECT_STREQ(longer, "abcdefghij");
}

// ---- Sorting -------------------------------------------------------------------------------

struct SortCase {
    const char* name;
    int kind; // 0 int, 1 float, 5 double, 2 text, 9 int shown through a list
    // The value of each row from the top, as text; the test converts it to the type that kind asks
    // for.
    std::vector<const char*> texts;
    int ascending;
    std::vector<int> order; // old rows in their new order
};

class EasySortTest : public EasyTableTest, public ::testing::WithParamInterface<SortCase> {};

// Column 2 holds the values to sort by and column 3 the row's original number. After the sort,
// column 3 read from top to bottom gives the old rows in their new order.
TEST_P(EasySortTest, SortsRowsByTheShownText)
{
    const SortCase& sc = GetParam();
    const int n = (int)sc.texts.size();
    Layout(n, {0, 40, 100, 150});
    // All arrays have their full size before cells are bound, because growing one would move the
    // variables the cells point to.
    std::vector<int> ints((size_t)n);
    std::vector<float> floats((size_t)n);
    std::vector<double> doubles((size_t)n);
    std::vector<CString> strings((size_t)n);
    std::vector<int> tags((size_t)n);
    // The items are out of alphabetical order on purpose: indexes 0, 1, 2 show b, c, a. Sorting by
    // index would keep the rows, sorting by text gives 3, 1, 2.
    CString items[] = {"b", "c", "a"};
    for (int r = 1; r <= n; ++r) {
        const char* s = sc.texts[(size_t)r - 1];
        size_t k = (size_t)r - 1;
        switch (sc.kind) {
        case 0: ints[k] = atoi(s), t.AddInt(r, 2, &ints[k]); break;
        case 9: ints[k] = atoi(s), t.AddInt(r, 2, &ints[k], 3, items); break;
        case 1: floats[k] = (float)atof(s), t.AddFloat(r, 2, &floats[k], "%g"); break;
        case 5: doubles[k] = atof(s), t.AddDouble(r, 2, &doubles[k], "%g"); break;
        default: strings[k] = s, t.AddCString(r, 2, &strings[k]); break;
        }
        tags[k] = r;
        t.AddInt(r, 3, &tags[k]);
    }
    t.m_bSortAscending = sc.ascending;
    Build();
    t.SortCell(2);
    std::vector<int> got;
    for (int r = 1; r <= n; ++r) got.push_back(atoi(t.GetHangLieString(r, 3)));
    EXPECT_EQ(got, sc.order) << sc.name;
}

// Equal entries keep their order when ascending and are reversed when descending. Numbers compare
// by value, so 9.25 comes before 10.5, whereas text compares by character and puts b10 before b9.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EasySortTest,
    ::testing::Values(SortCase{"int", 0, {"3", "1", "2"}, 1, {2, 3, 1}},
                      SortCase{"int descending", 0, {"3", "1", "2"}, 0, {1, 3, 2}},
                      SortCase{"equal ascending", 0, {"1", "1", "0"}, 1, {3, 1, 2}},
                      SortCase{"equal descending", 0, {"1", "1", "0"}, 0, {2, 1, 3}},
                      SortCase{"float", 1, {"10.5", "9.25"}, 1, {2, 1}},
                      SortCase{"double", 5, {"10.5", "9.25"}, 1, {2, 1}},
                      SortCase{"text", 2, {"b10", "b9", "a"}, 1, {3, 1, 2}},
                      SortCase{"list as text", 9, {"0", "1", "2"}, 1, {3, 1, 2}}));

TEST_F(EasyTableTest, SortingManyRowsGivesTheOrderOfInsertingThemOneByOne)
{
    // 300 rows of few distinct values, in every comparison kind and both directions, and a
    // column mixing kinds (rows without a cell compare as integers, the others as text): the
    // rows end in the order that inserting each entry at its sorted place gives.
    const int n = 300;
    unsigned seed = 12345;
    auto next = [&]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int kind : {0, 5, 2, -1})
        for (int ascending : {1, 0}) {
            t.ClearEasyTable();
            Layout(n, {0, 40, 100, 150});
            std::vector<int> ints(n), tags(n);
            std::vector<double> doubles(n);
            std::vector<CString> texts(n);
            for (int r = 1; r <= n; ++r) {
                const size_t k = (size_t)r - 1;
                // Twelve possible values over 300 rows give many equal entries, where the
                // treatment of ties decides the order.
                const unsigned v = next() % 12;
                if (kind == 0) t.AddInt(r, 2, &(ints[k] = (int)v - 6));
                if (kind == 5) t.AddDouble(r, 2, &(doubles[k] = v * 0.5 - 2), "%g");
                // In the mixed run, rows whose v is divisible by 3 get no cell in the sorted
                // column.
                if (kind == 2 || (kind == -1 && v % 3)) {
                    texts[k].Format("%c%u", 'a' + v % 4, v);
                    t.AddCString(r, 2, &texts[k]);
                }
                t.AddInt(r, 3, &(tags[k] = r));
            }
            t.m_bSortAscending = ascending;
            Build();
            // The reference order: rows are inserted one at a time with the same comparison data
            // that SortCell works from. It must be collected before SortCell runs, which
            // rearranges the rows being read.
            CArray<CEasyTableWnd::CPxNode, CEasyTableWnd::CPxNode> nodes;
            for (int r = 1; r <= n; ++r) {
                CEasyTableWnd::CPxNode node;
                node.m_nHang = r;
                node.m_strText = t.GetHangLieString(r, 2);
                CETCell* c = t.FindCell(r, 2);
                // A row without a cell counts as kind 0, an integer.
                node.m_nKind = c ? c->m_nValueType : 0;
                t.Add2PxNodeArray(nodes, node);
            }
            std::vector<int> expected, got;
            for (int p = 0; p < nodes.GetSize(); ++p) expected.push_back(nodes[p].m_nHang);
            t.SortCell(2);
            for (int r = 1; r <= n; ++r) got.push_back(std::atoi(t.GetHangLieString(r, 3)));
            EXPECT_EQ(got, expected) << "kind " << kind << " ascending " << ascending;
        }
}

TEST_F(EasyTableTest, TitleClickSortsOnlyWhenEnabledAndRebuildsSortAgain)
{
    Layout(3, {0, 40, 100});
    int v[3] = {3, 1, 2};
    for (int r = 1; r <= 3; ++r) t.AddInt(r, 2, &v[r - 1]);
    t.AddText(0, 2, "title");
    Build();
    // The click is reported as handled even though sorting is switched off and the rows stay put.
    EXPECT_EQ(t.DealTitleClicked(2), 1);
    EXPECT_STREQ(t.GetHangLieString(1, 2), "3");
    t.m_bSortOnTitle = 1;
    // The values 3, 1, 2 now read 1, 2, 3 from the top. The title cell sits in the same column but
    // in row 0, and must not take part.
    t.DealTitleClicked(2);
    EXPECT_STREQ(t.GetHangLieString(1, 2), "1");
    EXPECT_STREQ(t.GetHangLieString(0, 2), "title");
    v[0] = 0; // row 2 now shows 3 and sorts again on the next rebuild
    v[1] = 5;
    // The rebuild sorts again by the column clicked before: the variables hold 0, 5, 2 and the
    // rows show 0, 2, 5.
    Build();
    EXPECT_EQ((std::vector<std::string>{(const char*)t.GetHangLieString(1, 2),
                                        (const char*)t.GetHangLieString(2, 2),
                                        (const char*)t.GetHangLieString(3, 2)}),
              (std::vector<std::string>{"0", "2", "5"}));
    // A cell in state NONE sorts as "---", that is as 0: after the 0 it equals, before 2.
    t.FindCell(3, 2)->SetState(ETCS_NONE);
    t.SortCell(2);
    EXPECT_STREQ(t.GetHangLieString(1, 2), "0");
    EXPECT_STREQ(t.GetHangLieString(2, 2), "---");
}

// ---- Plain-text export ---------------------------------------------------------------------

TEST(GridExport, FormLineArraySplitsLines)
{
    // A line break ends a line and does not start another, so "a\n" is one line and an empty text
    // has none. A carriage return is dropped before a line feed and kept elsewhere.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {{"a\nb", {"a", "b"}},       {"a\n", {"a"}},   {"", {}},          {"\n", {""}},
                 {"a\n\nb", {"a", "", "b"}}, {"a\r\n", {"a"}}, {"a\rb", {"a\rb"}}};
    for (const Case& c : cases) {
        CStringArray lines;
        int n = CTableWnd::FormLineArray(c.text, lines);
        std::vector<std::string> got;
        for (int i = 0; i < lines.GetSize(); ++i) got.push_back((const char*)lines[i]);
        EXPECT_EQ(n, (int)got.size());
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST_F(EasyTableTest, ExportWritesFixedWidthLines)
{
    CString titles[] = {"Name\nunit", "Value"};
    Layout(2, {0, 100, 150}, titles);
    CString name[2] = {"alpha", "b"};
    int v[2] = {7, 12345678};
    for (int r = 1; r <= 2; ++r) {
        t.AddCString(r, 1, &name[r - 1]);
        t.AddInt(r, 2, &v[r - 1]);
    }
    Build();
    int start = -1;
    // The range 0 to 29 includes both ends, so 30 characters are shared out by column width: 100
    // to 50 gives 20 and 10. The start comes back through the last argument.
    EXPECT_EQ(t.GetOutPutLen(0, 29, 1, start), 20);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(t.GetOutPutLen(0, 29, 2, start), 10);
    EXPECT_EQ(start, 20);
    // Characters 4 to 33 again make 30, after an indent of 4 spaces. No target is given, so the
    // result is read from m_strOutPut.
    t.OutPutTable(nullptr, 4, 33, 1);
    // The taller title sets the number of title lines, and the one-line title is filled with
    // blanks on the second.
    std::string expected = std::string("    Name                Value     \n") +
                           "    unit                          \n" +
                           "    alpha               7         \n" +
                           "    b                   12345678  \n";
    EXPECT_EQ(std::string((const char*)t.m_strOutPut), expected);
}

} // namespace
