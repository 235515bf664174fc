// The in-place editors: keys of the edit and the combo, commits reaching the data once, the
// cell button, the number pad.
#include "TablesTest.h"

using namespace v3dtest;

namespace {

// Shared by the editor tests: Press sends one key to whatever has the focus, and At reads back the
// cell the editor is on as {row, column}.
class Editors : public TablesTest {
protected:
    // The modifier is held down around the key and released before returning, so it cannot leak
    // into the next key of a sequence. Zero means no modifier.
    void Press(UINT vk, UINT modifier = 0)
    {
        if (modifier) PlatformKeyDown(modifier);
        PlatformKeyPress(vk);
        if (modifier) PlatformKeyUp(modifier);
    }
    static std::pair<int, int> At(TestGrid& g) { return {g.m_nEditHang, g.m_nEditLie}; }
};

TEST_F(Editors, NavigationKeysMoveTheEditor)
{
    TestGrid g;
    g.rows = 3;
    Make(g);
    g.MoveEdit(1, 2);
    struct Step {
        UINT vk, modifier;
        std::pair<int, int> to;
    } steps[] = {
        {VK_RETURN, 0, {1, 3}},     // next column
        {VK_TAB, 0, {2, 2}},        // after the last column: column 2 of the next row
        {VK_TAB, VK_SHIFT, {1, 3}}, // previous
        {VK_DOWN, 0, {2, 3}},       // below
        {VK_UP, 0, {1, 3}},         // above
        {VK_UP, 0, {1, 3}},         // the first visible row at the top: nothing
        {VK_LEFT, 0, {1, 3}},       // the whole text is selected: only collapses it
        {VK_HOME, 0, {1, 3}},       // the caret at 0
        {VK_LEFT, 0, {1, 2}},       // at position 0 without selection: previous cell
        {VK_END, 0, {1, 2}},        // the caret at the end
        {VK_RIGHT, 0, {1, 3}},      // at the end of the text: next cell
    };
    // The steps form a chain: each one starts from the cell, caret and selection the previous one
    // left, so reordering or dropping a row changes what the later rows mean.
    for (const Step& s : steps) {
        Press(s.vk, s.modifier);
        EXPECT_EQ(At(g), s.to) << "key " << s.vk;
        EXPECT_TRUE(g.m_Edit.IsWindowVisible());
    }
    g.MoveEdit(1, 2);
    // An empty selection at position 1 replaces the full selection made by MoveEdit. The caret is
    // then not at the end of the text, so Right stays inside the edit.
    g.m_Edit.SetSel(1, 1);
    Press(VK_RIGHT);
    EXPECT_EQ(At(g), std::make_pair(1, 2)) << "the caret elsewhere only moves";
    g.MoveEdit(3, 3);
    Press(VK_RETURN);
    EXPECT_EQ(At(g), std::make_pair(1, 2)) << "Return on the last cell wraps to row 1";
    EXPECT_TRUE(g.commits.empty()) << "nothing was typed";
}

// Down from row 9 scrolls by one, so rows 2 to 10 are visible and the editor lands on 10. Going up
// to 9 needs no scrolling. Row 2 is now the top row, so Up from there takes the scroll position
// back to 0 and the editor to row 1.
TEST_F(Editors, UpAndDownScrollAtThePageEdges)
{
    TestGrid g;
    g.rows = 30;
    Make(g, 10, 10, 220, 200); // 9 rows a page
    g.MoveEdit(9, 2);
    Press(VK_DOWN);
    EXPECT_EQ(g.m_nVScrollPos, 1) << "the last row of the page scrolls";
    EXPECT_EQ(g.m_nEditHang, 10) << "and the editor follows";
    Press(VK_UP);
    EXPECT_EQ(g.m_nEditHang, 9);
    g.MoveEdit(2, 2);
    Press(VK_UP);
    EXPECT_EQ(g.m_nVScrollPos, 0) << "the first visible row scrolls up";
    EXPECT_EQ(g.m_nEditHang, 1);
}

TEST_F(Editors, TypedTextIsCommittedOnceWhenTheEditorLeaves)
{
    TestGrid g;
    Make(g);
    g.MoveEdit(2, 2);
    // Typing replaces the cell's text because MoveEdit leaves it all selected.
    PlatformTypeText("42");
    EXPECT_EQ(EditText(g), "42");
    Press(VK_RETURN);
    EXPECT_EQ(g.commits, (std::vector<Commit>{{2, 2, "42"}}));
    // The first Return moved from column 2 to column 3 of row 2, and this one wraps to {3, 2}.
    // That is why the "7" typed next is expected in row 3.
    Press(VK_RETURN); // unchanged text leaves nothing
    EXPECT_EQ(g.commits.size(), 1u);

    // the focus going elsewhere commits the cell the editor is on
    PlatformTypeText("7");
    CWnd other;
    ASSERT_TRUE(
        other.Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(500, 300, 600, 320), &host, 5));
    other.SetFocus();
    EXPECT_EQ(g.commits, (std::vector<Commit>{{2, 2, "42"}, {3, 2, "7"}}));
    EXPECT_FALSE(g.m_Edit.IsWindowVisible());
}

TEST_F(Editors, TextsOfAnyLengthAreCommittedWhole)
{
    TestGrid g;
    std::string longText(3000, 'x');
    longText += "end";
    g.texts[{2, 2}] = longText;
    Make(g);
    g.MoveEdit(2, 2);
    EXPECT_EQ(EditText(g), longText) << "the cell's whole text";
    // Drops the selection of the whole text so that "!" is appended. With the selection still in
    // place it would replace all 3003 characters.
    g.m_Edit.SetSel(-1, -1);
    PlatformTypeText("!");
    PlatformKeyPress(VK_RETURN);
    ASSERT_EQ(g.commits.size(), 1u);
    EXPECT_EQ(g.commits[0].text, longText + "!");
    g.MoveEdit(2, 2);
    PlatformKeyPress(VK_RETURN);
    EXPECT_EQ(g.commits.size(), 1u) << "a long unchanged text compares equal";
}

// A grid whose owner normalises what it takes (1 becomes 1.00).
class NormalisingGrid : public TestGrid {
public:
    // Records the text as it was typed but stores a different one. After "1" is committed the cell
    // holds "1.00", so an editor that still held "1" and was compared again would look changed and
    // commit twice.
    void DealChangeData(int row, int col, CString t) override
    {
        commits.push_back({row, col, (LPCTSTR)t});
        texts[{row, col}] = std::string((LPCTSTR)t) + ".00";
    }
};

TEST_F(Editors, HorizontalScrollCommitsOnce)
{
    NormalisingGrid g;
    // The columns add up to 500 in a grid 200 wide, which leaves something to scroll horizontally.
    g.widths = {100, 200, 200};
    Make(g, 10, 10, 200, 150);
    g.MoveEdit(1, 2);
    PlatformTypeText("1");
    PlatformScroll(g.m_hWnd, SB_HORZ, SB_LINEDOWN);
    EXPECT_EQ(g.commits, (std::vector<Commit>{{1, 2, "1"}}));
    EXPECT_FALSE(g.m_Edit.IsWindowVisible());
}

// The editor is empty on a check cell, so comparing it with a cell that has a caption would look
// like a change and could overwrite the caption with nothing. Both ways of leaving are tried, by
// key and by losing the focus, each with image 0 and image 1.
TEST_F(Editors, CheckCellsNeverCommitTheEditorText)
{
    for (int image : {0, 1}) {
        TestGrid g;
        g.check = [](int, int c) { return c == 2; };
        g.checkImage = [image](int, int, int) { return image; };
        Make(g);
        g.MoveEdit(2, 2);
        EXPECT_EQ(EditText(g), "") << "a check cell's editor holds no text";
        Press(VK_RETURN);
        g.MoveEdit(4, 2);
        CWnd other;
        ASSERT_TRUE(
            other.Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(500, 300, 600, 320), &host, 5));
        other.SetFocus();
        EXPECT_TRUE(g.commits.empty()) << "image " << image;
    }
}

TEST_F(Editors, TypingClosesTheHintFirst)
{
    TestGrid g;
    g.hint = [](int, int) { return std::string("hint"); };
    Make(g);
    g.MoveEdit(2, 2);
    ASSERT_NE(g.m_pTiShi, nullptr);
    // The handle is kept because the pointer is null once the hint is closed. With it the test can
    // tell that the window itself is destroyed and not merely forgotten.
    HWND tip = g.m_pTiShi->m_hWnd;
    PlatformTypeText("x");
    EXPECT_EQ(g.m_pTiShi, nullptr);
    EXPECT_FALSE(::IsWindow(tip));
    EXPECT_EQ(EditText(g), "x");
}

TEST_F(Editors, DoubleClicksReachTheOwner)
{
    TestGrid g;
    Make(g);
    g.MoveEdit(3, 2);
    // Drops the messages caused by placing the editor, so that n[0] below stems from the double
    // click.
    host.notes.clear();
    CRect er;
    g.m_Edit.GetClientRect(&er);
    PlatformDoubleClick(g.m_Edit.m_hWnd, 5, 5);
    auto n = host.Of(WM_TABLEWND_CELLDBLCLK);
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n[0].wParam, 3u);
    EXPECT_EQ(n[0].lParam, 2);
}

TEST_F(Editors, ButtonReportsToTargetGrandParentOrParent)
{
    struct Receiver : CWnd {
        int clicks = 0;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m == WM_TABLEWND_BUTTONCLICK) ++clicks;
            return CWnd::WindowProc(m, w, l);
        }
    } outer, inner, target;
    AfxRegisterWndClass(0);
    ASSERT_TRUE(outer.Create(nullptr, "o", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &host, 1));
    ASSERT_TRUE(
        inner.Create(nullptr, "i", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &outer, 2));
    ASSERT_TRUE(target.Create(nullptr, "t", WS_CHILD, CRect(0, 0, 10, 10), &host, 3));
    // An explicit target wins even when the grandparent flag is set, as the third case shows.
    // Without a target the flag chooses between inner, the button's parent, and outer, the parent
    // of inner. The target window is outside that chain, so it can only be reached through
    // m_pTarget.
    struct Case {
        CWnd* target;
        int grand;
        int outer, inner, tgt;
    } cases[] = {{nullptr, 0, 0, 1, 0}, {nullptr, 1, 1, 0, 0}, {&target, 1, 0, 0, 1}};
    for (const Case& c : cases) {
        outer.clicks = inner.clicks = target.clicks = 0;
        CTabEditButton b;
        b.m_pTarget = c.target;
        b.m_bToGrandParent = c.grand;
        ASSERT_TRUE(b.Create(">", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &inner, 9));
        PlatformClick(b.m_hWnd, 5, 5);
        EXPECT_EQ(outer.clicks, c.outer);
        EXPECT_EQ(inner.clicks, c.inner);
        EXPECT_EQ(target.clicks, c.tgt);
    }
}

TEST_F(Editors, CellButtonClickReachesTheOwnerWithRowAndColumn)
{
    TestGrid g;
    g.button = [](int r, int c) { return r == 4 && c == 2; };
    Make(g);
    g.MoveEdit(4, 2);
    ASSERT_NE(g.m_Edit.m_pBtn, nullptr) << "the edit carries its button";
    host.notes.clear();
    PlatformClick(g.m_Edit.m_pBtn->m_hWnd, 3, 3);
    auto n = host.Of(WM_TABLEWND_BUTTONCLICK);
    ASSERT_EQ(n.size(), 1u);
    // The row is in the high word and the column in the low word: 4 and 2 give 0x00040002. The
    // other parameter carries the same cell in decimal, 4 * 100 + 2 = 402.
    EXPECT_EQ(n[0].wParam, 0x00040002u);
    EXPECT_EQ(n[0].lParam, 402);
    // The button callback accepts only row 4 of column 2, so moving to row 3 has to take the
    // button away.
    g.MoveEdit(3, 2);
    EXPECT_EQ(g.m_Edit.m_pBtn, nullptr);
}

TEST_F(Editors, NumberPadButtons)
{
    // A lone "0" is replaced by a digit or by the minus sign, but kept before other input rules
    // apply. Deleting the last character leaves "0", while "C" leaves an empty text. The sign key
    // strips every leading minus, so "--3" becomes "3".
    struct Case {
        const char* before;
        const char* label;
        const char* after;
    } cases[] = {
        {"0", "5", "5"},    {"12", "+/-", "-12"}, {"-12", "+/-", "12"}, {"--3", "+/-", "3"},
        {"123", "←", "12"}, {"7", "←", "0"},      {"0", "←", "0"},      {"12", "00", "1200"},
        {"3.1", "C", ""},   {"3", ".", "3."},     {"0", "+/-", "-"},    {"45", "ok", "45"},
    };
    for (const Case& c : cases) {
        int n = -1;
        // Buttons are looked up by label, so the cases do not depend on the layout. An unknown
        // label leaves n at -1 and stops the test before ApplyButton gets a bad index.
        for (int i = 0; i < 16; ++i)
            if (std::string(CTabEditInputNum::ButtonLabel(i)) == c.label) n = i;
        ASSERT_GE(n, 0) << c.label;
        EXPECT_EQ(std::string(CTabEditInputNum::ApplyButton(n, c.before)), c.after)
            << c.before << " " << c.label;
    }
    EXPECT_EQ(std::string(CTabEditInputNum::ButtonLabel(3)), "00");
    EXPECT_EQ(std::string(CTabEditInputNum::ButtonLabel(15)), "ok");
}

// A grid whose cells of column 2 carry the number pad.
class PadGrid : public TestGrid {
public:
    // The flag is set before the move so that the edit already has it when it is placed. It stays
    // set afterwards, and the cell may be in any column.
    void MovePadEdit(int row, int col)
    {
        m_Edit.m_bInputNum = 1;
        MoveEdit(row, col);
    }
};

TEST_F(Editors, NumberPadTypesIntoTheEditWhichKeepsTheFocus)
{
    PadGrid g;
    g.texts[{2, 2}] = "0";
    Make(g);
    g.MovePadEdit(2, 2);
    CTabEditInputNum* pad = g.m_Edit.m_pInputNum;
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->IsWindowVisible());
    CRect pr, er;
    pad->GetWindowRect(&pr);
    g.m_Edit.GetWindowRect(&er);
    // The pad is 80 by 50, shares its right edge with the edit and sits directly on top of it, its
    // bottom meeting the edit's top.
    EXPECT_EQ(pr.Size(), CSize(80, 50));
    EXPECT_EQ(pr.right, er.right);
    EXPECT_EQ(pr.top, er.top - 50);
    auto press = [&](int n) {
        CRect b = pad->ButtonRect(n);
        PlatformClick(pad->m_hWnd, b.CenterPoint().x, b.CenterPoint().y);
    };
    // The text goes from "0" to "1", then "12", then back to "1".
    press(0);  // "1"
    press(1);  // "2"
    press(11); // "←"
    EXPECT_EQ(EditText(g), "1");
    EXPECT_TRUE(g.m_Edit.IsWindowVisible()) << "the edit stays placed";
    // Losing the focus commits and hides the editor, so a pad that took it would end the edit at
    // the first click.
    EXPECT_EQ(CWnd::GetFocus(), &g.m_Edit) << "and keeps the focus";
    EXPECT_TRUE(g.commits.empty());
    // This closes the pad and leaves the text alone. After the Return that follows there is
    // exactly one commit.
    press(15); // "ok"
    EXPECT_FALSE(pad->IsWindowVisible());
    PlatformKeyPress(VK_RETURN);
    EXPECT_EQ(g.commits, (std::vector<Commit>{{2, 2, "1"}}));
}

TEST_F(Editors, ComboKeysAndCommitOnFocusLoss)
{
    TestGrid g;
    CTabCombo combo;
    g.combo = [&](int, int c) { return c == 3 ? static_cast<CComboBox*>(&combo) : nullptr; };
    g.texts[{2, 3}] = "beta";
    Make(g);
    // The combo is a child of the grid, so it can be created only after Make has given the grid a
    // window.
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 80, 100), &g, 0));
    // Without the sort style the items keep this order, so "beta" is index 1 and "gamma" index 2.
    for (const char* t : {"alpha", "beta", "gamma"}) combo.AddString(t);
    g.MoveCombo(2, 3);
    EXPECT_TRUE(combo.IsWindowVisible());
    EXPECT_EQ(combo.GetCurSel(), 1) << "the item with the cell's text";
    PlatformKeyPress(VK_DOWN);
    EXPECT_EQ(combo.GetCurSel(), 2) << "Down without Shift changes the item";
    EXPECT_EQ(g.commits.size(), 0u) << "a selection change is not acted upon";
    EXPECT_EQ(At(g), std::make_pair(2, 3));
    PlatformKeyDown(VK_SHIFT);
    PlatformKeyPress(VK_DOWN);
    PlatformKeyUp(VK_SHIFT);
    EXPECT_EQ(At(g), std::make_pair(3, 3)) << "with Shift the editor moves";
    EXPECT_EQ(g.commits, (std::vector<Commit>{{2, 3, "gamma"}})) << "and the combo commits once";
    PlatformKeyPress(VK_LEFT);
    EXPECT_EQ(At(g), std::make_pair(3, 2)) << "Left moves to the previous cell";
    EXPECT_FALSE(combo.IsWindowVisible());
    for (const Commit& c : g.commits) EXPECT_NE(c.text, "") << "nothing chosen commits nothing";
}

} // namespace

namespace {

class CheckAndMessages : public TablesTest {};

TEST_F(CheckAndMessages, TextOnlyCheckCellsToggleNearTheCaptionOnly)
{
    TestGrid g;
    g.check = [](int, int c) { return c == 2; };
    Make(g);
    // column 2 spans x 60..140: the centre is 100; "3B" gives w = 8 * 2 + 4 = 20
    struct Case {
        int x;
        bool toggles;
    } cases[] = {{89, false}, {90, true}, {100, true}, {110, true}, {111, false}, {130, false}};
    // The sensitive zone reaches w / 2 = 10 to each side of the centre, both ends included: 90 and
    // 110 toggle, 89 and 111 do not.
    for (const Case& c : cases) {
        g.checkValues[{3, 2}] = 0;
        PlatformAdvanceClock(1000); // not a double click
        PlatformClick(g.m_hWnd, c.x, 70);
        EXPECT_EQ(g.GetCheckValue(3, 2), c.toggles ? 1 : 0) << "x " << c.x;
        // The point has y = 0 while the click was at y = 70, yet both must agree: only x decides
        // within the given cell.
        EXPECT_EQ(g.HitCheckString(3, 2, CPoint(c.x, 0)), c.toggles ? 1 : 0) << "x " << c.x;
    }
    g.checkImage = [](int, int, int) { return 601; };
    // Both positions are inside the column but outside 90..110, so they would not toggle a
    // text-only cell.
    for (int x : {65, 130}) {
        g.checkValues[{3, 2}] = 0;
        PlatformAdvanceClock(1000);
        PlatformClick(g.m_hWnd, x, 70);
        EXPECT_EQ(g.GetCheckValue(3, 2), 1) << "a cell with an image toggles anywhere, x " << x;
    }
    EXPECT_TRUE(g.commits.empty());
}

TEST_F(CheckAndMessages, EscapeClosesTheHintAndKeepsTheEditor)
{
    TestGrid g;
    g.hint = [](int, int) { return std::string("h"); };
    Make(g);
    g.MoveEdit(2, 2);
    ASSERT_NE(g.m_pTiShi, nullptr);
    PlatformKeyPress(VK_ESCAPE);
    EXPECT_EQ(g.m_pTiShi, nullptr);
    EXPECT_TRUE(g.m_Edit.IsWindowVisible());
    EXPECT_EQ(g.m_nEditHang, 2);
    EXPECT_TRUE(g.commits.empty());
}

TEST_F(CheckAndMessages, MessagesAPlainGridIgnoresChangeNothing)
{
    TestGrid g;
    Make(g);
    g.MoveEdit(2, 3);
    for (UINT m : {WM_TABLEWND_COMBOSELCHANGE, WM_TABLEWND_UPDATETABLE, WM_TABLEWND_COMBOCLOSEUP,
                   WM_TABLEWND_COMBOLOSTFOCUS, WM_TABLEWND_DATACHANGED})
        EXPECT_EQ(g.SendMessage(m, 0, 0), 0) << m;
    EXPECT_EQ(std::make_pair(g.m_nEditHang, g.m_nEditLie), std::make_pair(2, 3));
    EXPECT_TRUE(g.m_Edit.IsWindowVisible());
    EXPECT_TRUE(g.commits.empty());
    // The message numbers themselves are pinned, so renumbering the constants fails here even if
    // all uses go by name.
    EXPECT_EQ(WM_TABLEWND_UPDATETABLE, 0x1601u);
    EXPECT_EQ(WM_TABLEWND_CLEARHINT, 0x1618u);
}

} // namespace
