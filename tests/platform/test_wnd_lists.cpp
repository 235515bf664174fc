// Combo boxes and list boxes: a drop-down list driven by clicks and keys with Win32's
// notification order, an editable combo, the CB_ results, an owner-drawn combo without strings
// whose object measures, draws, compares and deletes its items, and a list box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/wnd/PlatformTest.h"
#include "platform/gdi/GdiTest.h"
#include "tests/platform/Golden.h"

namespace {

// A top-level window that logs the notifications of its controls.
class CLogParent : public CWnd {
public:
    std::vector<int> codes; // notification codes in arrival order
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "parent", WS_POPUP | WS_VISIBLE, 0, 0,
                        400, 300, nullptr, nullptr);
    }
    // Swaps the log out and leaves it empty, so a call returns just the codes that arrived since
    // the previous one. Tests also call it to discard what their setup produced.
    std::vector<int> Take()
    {
        std::vector<int> v;
        v.swap(codes);
        return v;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A nonzero lParam is the control's handle, which leaves out menu commands. The low word
        // of wParam is the control's id and the high word its code; id 11 is the plain edit that
        // takes the focus in the drop-down test, whose own notifications would mix into the
        // combo's.
        if (lParam && LOWORD(wParam) != 11) codes.push_back(HIWORD(wParam)); // not the bystander
        return CWnd::OnCommand(wParam, lParam);
    }
};

class ListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetWindows();
        // A fatal failure in SetUp makes the framework skip the test body, so the bodies can rely
        // on a live parent.
        ASSERT_TRUE(parent.Make());
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        PlatformResetWindows();
    }
    HWND Combo(DWORD style, int id = 10)
    {
        // The height of 150 includes the dropped list. The closed combo is just its selection
        // field, which the first test measures as 22 pixels.
        return CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 10, 10,
                              120, 150, parent.m_hWnd, (HMENU)(INT_PTR)id, nullptr, nullptr);
    }
    static std::string Text(HWND h)
    {
        char buf[128];
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }
    CLogParent parent;
};

// Shared by the step tables of the combo and the list box tests; the meaning of a step's arg
// depends on the act, being a row for ClickItem and a key code for Key.
enum Act { ClickCombo, ClickButton, ClickItem, ClickOutside, Key, FocusAway };

TEST_F(ListsTest, DropDownListFollowsClicksAndKeysInWin32Order)
{
    HWND combo = Combo(CBS_DROPDOWNLIST);
    HWND other = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 200, 10, 80, 20,
                                parent.m_hWnd, (HMENU)11, nullptr, nullptr);
    for (const char* s : {"apple", "banana", "cherry", "date"})
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)s);
    RECT wr;
    GetWindowRect(combo, &wr);
    EXPECT_EQ(wr.bottom - wr.top, 22) << "the window is the selection field";

    // One action with the state expected after it: the exact codes in order, the selected index
    // and whether the list is open.
    struct Step {
        Act act;
        int arg;
        std::vector<int> codes;
        int sel;
        bool dropped;
    };
    // The rows form one sequence, each starting from the state the previous one left. At index 3,
    // the last item, another VK_DOWN changes nothing and so notifies nothing. With the list open,
    // VK_DOWN moves the selection from 0 to 1 at once, and VK_ESCAPE then closes the list without
    // going back to 0. Typing C from index 1 finds cherry at 2.
    const Step steps[] = {
        {ClickCombo, 0, {CBN_SETFOCUS, CBN_DROPDOWN}, -1, true},
        {ClickItem, 2, {CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}, 2, false},
        {Key, VK_DOWN, {CBN_SELCHANGE}, 3, false},
        {Key, VK_DOWN, {}, 3, false},
        {Key, VK_HOME, {CBN_SELCHANGE}, 0, false},
        {Key, VK_F4, {CBN_DROPDOWN}, 0, true},
        {Key, VK_DOWN, {CBN_SELCHANGE}, 1, true},
        {Key, VK_ESCAPE, {CBN_SELENDCANCEL, CBN_CLOSEUP}, 1, false},
        {ClickCombo, 0, {CBN_DROPDOWN}, 1, true},
        {ClickOutside, 0, {CBN_SELENDCANCEL, CBN_CLOSEUP}, 1, false},
        {Key, 'C', {CBN_SELCHANGE}, 2, false}, // typed initial
        {Key, VK_F4, {CBN_DROPDOWN}, 2, true},
        {Key, VK_RETURN, {CBN_SELENDOK, CBN_CLOSEUP}, 2, false},
        {ClickCombo, 0, {CBN_DROPDOWN}, 2, true},
        {ClickItem, 2, {CBN_SELENDOK, CBN_CLOSEUP}, 2, false}, // same item: no change
        {ClickCombo, 0, {CBN_DROPDOWN}, 2, true},
        {FocusAway, 0, {CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}, 2, false},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << n++);
        parent.Take();
        // Looked up again for every step because the list window exists only while dropped. A
        // ClickItem row therefore has to follow a row that leaves the list open.
        HWND list = PlatformComboListWindow(combo);
        switch (s.act) {
        case ClickCombo: PlatformClick(combo, 30, 10); break;
        case ClickButton: PlatformClick(combo, 110, 10); break;
        // Rows are 16 pixels high and the 8 aims at the middle, so item 2 is clicked at y = 2 * 16
        // + 8 = 40.
        case ClickItem: PlatformClick(list, 20, s.arg * 16 + 8); break;
        case ClickOutside: PlatformClick(parent.m_hWnd, 350, 250); break;
        case Key: PlatformKeyPress((UINT)s.arg); break;
        case FocusAway: SetFocus(other); break;
        }
        EXPECT_EQ(parent.Take(), s.codes);
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), s.sel);
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, s.dropped);
        // Checks the open state a second way, through the list window itself, so the reported
        // state and the window cannot disagree unnoticed.
        EXPECT_EQ(PlatformComboListWindow(combo) != nullptr, s.dropped);
    }
    EXPECT_EQ(Text(combo), "cherry");
}

TEST_F(ListsTest, EditableComboTypesIntoItsFieldAndDropsFromItsButton)
{
    HWND combo = Combo(CBS_DROPDOWN | CBS_SORT);
    for (const char* s : {"钢筋", "混凝土", "Beam"}) SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)s);
    HWND edit = PlatformComboEditWindow(combo);
    ASSERT_NE(edit, nullptr);
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), edit) << "the edit field takes the combo's focus";
    // The focus passes through the combo to its edit field, yet the parent hears of it once.
    EXPECT_EQ(parent.Take(), std::vector<int>{CBN_SETFOCUS});
    PlatformTypeText("ab");
    // A typed character gives an update and then a change, so two characters give four codes.
    EXPECT_EQ(parent.Take(),
              (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    EXPECT_EQ(Text(combo), "ab");
    // Typing fills the field without choosing an item, so there is no current selection although
    // the combo has text.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    PlatformClick(edit, 5, 5);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "a click in the text";
    // The combo is 120 pixels wide, so x = 110 falls on the drop button at its right end.
    PlatformClick(combo, 110, 10);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "a click on the button";
    // The y of 24 is the middle of the second row, index 1 in sorted order. The expected order is
    // not that of Unicode code points, which would put 混 (U+6DF7) before 钢 (U+94A2).
    PlatformClick(PlatformComboListWindow(combo), 10, 16 + 8);
    EXPECT_EQ(Text(combo), "钢筋") << "sorted: Beam, 钢筋, 混凝土";
    PlatformKeyPress(VK_DOWN);
    EXPECT_EQ(Text(combo), "混凝土");
    parent.Take();
    SetWindowText(combo, "自由文本");
    // Text set on the combo has to show up in its edit child, as the two share one text.
    EXPECT_EQ(Text(edit), "自由文本");
    // Succeeds because there is an edit field to limit; the drop-down list in the next test gives
    // CB_ERR for the same message.
    EXPECT_EQ(SendMessage(combo, CB_LIMITTEXT, 4, 0), TRUE);
}

TEST_F(ListsTest, ComboMessagesGiveWin32Results)
{
    HWND sorted = Combo(CBS_DROPDOWNLIST | CBS_SORT, 20);
    HWND plain = Combo(CBS_DROPDOWNLIST, 21);
    char buf[64] = "";
    struct Case {
        // Points at the local handle, so a row can name its combo by variable.
        HWND* combo;
        UINT msg;
        WPARAM w;
        // Sent as lParam. For CB_GETLBTEXT it is the buffer that receives the text, which is why
        // the writable buf appears in this column.
        const char* text;
        LRESULT result;
    };
    // Order matters, as the rows build on each other. The four sorted adds give Apple, apricot,
    // fig, pear, and the insertion puts zz in front, so pear is at 4. A search starts after the
    // given index: from 2 it looks at fig, pear and zz before it finds Apple at 1. Deleting zz
    // returns the 4 items left and moves the selected pear from 4 to 3.
    const Case cases[] = {
        {&sorted, CB_ADDSTRING, 0, "pear", 0},
        {&sorted, CB_ADDSTRING, 0, "Apple", 0},
        {&sorted, CB_ADDSTRING, 0, "fig", 1},
        {&sorted, CB_ADDSTRING, 0, "apricot", 1}, // case does not count
        {&sorted, CB_INSERTSTRING, 0, "zz", 0},   // insertion does not sort
        {&sorted, CB_INSERTSTRING, 9, "x", CB_ERR},
        {&sorted, CB_GETCOUNT, 0, nullptr, 5},
        {&sorted, CB_FINDSTRING, (WPARAM)-1, "AP", 1},
        {&sorted, CB_FINDSTRING, 2, "ap", 1}, // wraps around
        {&sorted, CB_FINDSTRING, (WPARAM)-1, "q", CB_ERR},
        {&sorted, CB_FINDSTRINGEXACT, (WPARAM)-1, "FIG", 3},
        {&sorted, CB_FINDSTRINGEXACT, (WPARAM)-1, "fi", CB_ERR},
        {&sorted, CB_SETCURSEL, 3, nullptr, 3},
        {&sorted, CB_SETCURSEL, 7, nullptr, CB_ERR},
        {&sorted, CB_GETCURSEL, 0, nullptr, CB_ERR}, // a bad index clears the selection
        {&sorted, CB_SELECTSTRING, (WPARAM)-1, "pe", 4},
        {&sorted, CB_SELECTSTRING, (WPARAM)-1, "none", CB_ERR},
        {&sorted, CB_GETCURSEL, 0, nullptr, 4}, // a failed select keeps it
        {&sorted, CB_GETLBTEXT, 2, buf, 7},
        {&sorted, CB_GETLBTEXT, 5, buf, CB_ERR},
        {&sorted, CB_GETLBTEXTLEN, 4, nullptr, 4},
        {&sorted, CB_GETLBTEXTLEN, (WPARAM)-1, nullptr, CB_ERR},
        {&sorted, CB_SETITEMDATA, 1, nullptr, TRUE},
        {&sorted, CB_GETITEMDATA, 9, nullptr, CB_ERR},
        {&sorted, CB_DELETESTRING, 0, nullptr, 4},
        {&sorted, CB_DELETESTRING, 4, nullptr, CB_ERR},
        {&sorted, CB_GETCURSEL, 0, nullptr, 3}, // follows the deletion
        {&sorted, CB_LIMITTEXT, 5, nullptr, CB_ERR},
        {&sorted, CB_GETEDITSEL, 0, nullptr, CB_ERR},
        {&plain, CB_ADDSTRING, 0, "b", 0},
        {&plain, CB_ADDSTRING, 0, "a", 1},
        {&plain, CB_GETITEMHEIGHT, (WPARAM)-1, nullptr, 16},
        {&plain, CB_SETITEMHEIGHT, 0, nullptr, CB_ERR}, // height 0
        {&plain, CB_GETDROPPEDWIDTH, 0, nullptr, 120},
        {&plain, CB_SETDROPPEDWIDTH, 200, nullptr, 200},
        {&plain, CB_GETDROPPEDWIDTH, 0, nullptr, 200},
        {&plain, CB_RESETCONTENT, 0, nullptr, 0},
        {&plain, CB_GETCOUNT, 0, nullptr, 0},
        {&plain, CB_SETCURSEL, 0, nullptr, CB_ERR},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n++);
        EXPECT_EQ(SendMessage(*c.combo, c.msg, c.w, (LPARAM)c.text), c.result);
    }
    // Filled by the successful CB_GETLBTEXT for index 2; the later one for index 5 failed and must
    // have left it alone.
    EXPECT_STREQ(buf, "apricot");
    EXPECT_EQ(Text(sorted), "pear");
    EXPECT_TRUE(parent.Take().empty()) << "messages send no notifications";
}

// Items are colour codes without strings; the object measures, draws, sorts and deletes them.
class CSwatchCombo : public CComboBox {
public:
    // Callbacks in the order they came, as text, so a test can compare both which were made and
    // with what item.
    std::vector<std::string> calls;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        // The id is unsigned in the structure; the cast makes the selection field read as -1,
        // while 0 stands for the list's items.
        calls.push_back("measure " + std::to_string((int)mis->itemID));
        mis->itemHeight = 18;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        calls.push_back("draw " + std::to_string((int)dis->itemID) +
                        ((dis->itemState & ODS_SELECTED) ? " selected" : "") +
                        ((dis->itemState & ODS_COMBOBOXEDIT) ? " field" : ""));
        CDC* dc = CDC::FromHandle(dis->hDC);
        CRect rc(dis->rcItem);
        // Clears the whole row first, so a frame drawn while the item was selected does not remain
        // after the selection moves.
        dc->FillSolidRect(rc, RGB(255, 255, 255));
        // An empty selection field is drawn with id -1 and has no item, so its itemData must not
        // be taken for a colour.
        if ((int)dis->itemID >= 0) {
            // With the measured height of 18, the swatch is 28 pixels wide and 14 high.
            CRect sw(rc.left + 2, rc.top + 2, rc.left + 30, rc.bottom - 2);
            dc->FillSolidRect(sw, (COLORREF)dis->itemData);
        }
        if (dis->itemState & ODS_SELECTED) {
            CPen pen(PS_SOLID, 2, RGB(0, 0, 255));
            CPen* old = dc->SelectObject(&pen);
            dc->MoveTo(rc.left, rc.bottom - 1);
            dc->LineTo(rc.left, rc.top);
            dc->LineTo(rc.right, rc.top);
            dc->MoveTo(rc.left + 1, rc.bottom - 1);
            dc->LineTo(rc.right, rc.bottom - 1);
            dc->LineTo(rc.right, rc.top);
            // The old pen has to be selected back before pen goes out of scope, because a GDI
            // object must not be deleted while a device context still holds it.
            dc->SelectObject(old);
        }
    }
    int CompareItem(LPCOMPAREITEMSTRUCT cis) override
    {
        calls.push_back("compare");
        // Red is the lowest byte of a COLORREF, so the mask isolates it. The test's colours sort
        // as 40, 120, 200, whatever their green and blue.
        int a = (int)cis->itemData1 & 0xFF, b = (int)cis->itemData2 & 0xFF; // by red
        return a < b ? -1 : a > b ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT dis) override
    {
        calls.push_back("delete " + std::to_string((int)dis->itemData));
    }
};

TEST_F(ListsTest, OwnerDrawnComboWithoutStringsCallsItsObject)
{
    CSwatchCombo combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT,
                     CRect(10, 10, 110, 200), &parent, 30));
    EXPECT_EQ(combo.calls, (std::vector<std::string>{"measure -1", "measure 0"}));
    EXPECT_EQ(combo.GetItemHeight(0), 18);
    combo.calls.clear();
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(40, 160, 40), RGB(120, 60, 220)};
    // Without CBS_HASSTRINGS the argument is stored as the item's data and not read as text, so a
    // colour can travel in the pointer.
    for (COLORREF c : colours) combo.AddString(reinterpret_cast<LPCTSTR>((ULONG_PTR)c));
    ASSERT_EQ(combo.GetCount(), 3);
    // The second and third adds need at least one comparison each. The exact number depends on how
    // the place is searched for, so only the lower bound is checked.
    EXPECT_GE(std::count(combo.calls.begin(), combo.calls.end(), "compare"), 2);
    EXPECT_EQ(combo.GetItemData(0), (DWORD_PTR)RGB(40, 160, 40)) << "sorted by red";
    EXPECT_EQ(combo.GetItemData(2), (DWORD_PTR)RGB(200, 0, 0));
    EXPECT_EQ(combo.FindString(-1, reinterpret_cast<LPCTSTR>((ULONG_PTR)RGB(120, 60, 220))), 1)
        << "finding compares item data";
    // An item without strings has its data as its text, so the length is the size of that value.
    EXPECT_EQ(combo.GetLBTextLen(0), (int)sizeof(ULONG_PTR));

    combo.SetCurSel(1);
    // Cleared after SetCurSel, so that drawing caused by the selection change is not mistaken for
    // drawing of the dropped list.
    combo.calls.clear();
    combo.ShowDropDown(TRUE);
    // The rows are drawn when the paint message is handled, so the queue has to be pumped before
    // the calls are inspected.
    PlatformPumpMessages();
    HWND list = PlatformComboListWindow(combo.m_hWnd);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> drawn(combo.calls.begin(), combo.calls.end());
    for (const char* want : {"draw 0", "draw 1 selected", "draw 2"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), want), drawn.end()) << want;
    GdiImage img;
    // Has to happen while the list is still dropped, since closing it takes its window away.
    ASSERT_TRUE(PlatformGdiCaptureWindow(list, &img));
    ExpectMatchesGolden(img, "owner_drawn_combo_list");

    combo.ShowDropDown(FALSE);
    combo.calls.clear();
    combo.DeleteString(0);
    // The item is logged by its data in decimal: 40 + 160 * 256 + 40 * 65536 = 2662440.
    EXPECT_EQ(combo.calls, std::vector<std::string>{"delete " + std::to_string(RGB(40, 160, 40))});
    combo.calls.clear();
    // Destroyed explicitly while the CSwatchCombo is whole, so the deletions reach its override.
    // Of three items one is already gone, which leaves two calls.
    combo.DestroyWindow();
    EXPECT_EQ(combo.calls.size(), 2u) << "destruction deletes the remaining items";
}

TEST_F(ListsTest, ListBoxSelectsByClickAndKeyAndNotifies)
{
    CListBox list;
    // The height of 64 holds four rows of 16 pixels, on which the expected top indexes below
    // depend.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT, CRect(10, 10, 110, 74),
                            &parent, 40));
    for (const char* s : {"delta", "alpha", "charlie", "bravo", "echo", "foxtrot"})
        list.AddString(s);
    CString t;
    list.GetText(0, t);
    EXPECT_EQ(t, "alpha");
    struct Step {
        Act act;
        int arg;
        std::vector<int> codes;
        int sel;
        int top;
    };
    // Sorted, the items are alpha, bravo, charlie, delta, echo, foxtrot. Clicking the selected
    // item again notifies nothing. VK_END selects 5 and scrolls until it is the last of four
    // visible rows, so the top is 5 - 3 = 2. From the top again, typing E selects echo at 4, which
    // needs a top of 1.
    const Step steps[] = {
        {ClickItem, 1, {LBN_SETFOCUS, LBN_SELCHANGE}, 1, 0},
        {ClickItem, 1, {}, 1, 0},
        {Key, VK_DOWN, {LBN_SELCHANGE}, 2, 0},
        {Key, VK_END, {LBN_SELCHANGE}, 5, 2}, // four rows show: scrolled to the end
        {Key, VK_HOME, {LBN_SELCHANGE}, 0, 0},
        {Key, 'E', {LBN_SELCHANGE}, 4, 1},
        {FocusAway, 0, {LBN_KILLFOCUS}, 4, 1},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << n++);
        // The first two steps click the same spot, and without the time between them the second
        // would count as a double click.
        PlatformAdvanceClock(1000); // no double clicks
        parent.Take();
        switch (s.act) {
        case ClickItem: PlatformClick(list.m_hWnd, 20, s.arg * 16 + 8); break;
        case Key: PlatformKeyPress((UINT)s.arg); break;
        case FocusAway: SetFocus(parent.m_hWnd); break;
        default: break;
        }
        EXPECT_EQ(parent.Take(), s.codes);
        EXPECT_EQ(list.GetCurSel(), s.sel);
        EXPECT_EQ(list.GetTopIndex(), s.top);
    }
    // The steps ended with the top at 1, where a click at y = 8 would hit bravo; scrolling back
    // makes it hit alpha, item 0. The focus went to the parent, so LBN_SETFOCUS comes again.
    list.SetTopIndex(0);
    PlatformDoubleClick(list.m_hWnd, 20, 8);
    EXPECT_EQ(parent.Take(), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK}));
    EXPECT_EQ(list.DeleteString(9), LB_ERR);
    // Returns the number of items left. Item 0 was the selected one, so the selection is lost
    // rather than moved to a neighbour.
    EXPECT_EQ(list.DeleteString(0), 5);
    EXPECT_EQ(list.GetCurSel(), -1) << "the selected item went";
    // With alpha gone, echo has moved from 4 to 3. The search ignores case but needs the whole
    // string.
    EXPECT_EQ(list.FindStringExact(-1, "ECHO"), 3);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ListsTest, MultipleSelectionListTogglesItems)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_EXTENDEDSEL,
                            CRect(10, 10, 110, 110), &parent, 41));
    for (const char* s : {"a", "b", "c", "d", "e"}) list.AddString(s);
    EXPECT_EQ(list.SetCurSel(1), LB_ERR) << "not for multiple selection";
    // A plain click selects item 0 alone and makes it the anchor. The shift click extends from
    // there to 0, 1, 2; the control clicks then toggle 4 on and 1 off, which leaves 0, 2, 4.
    PlatformClick(list.m_hWnd, 5, 8);
    PlatformSetKeyState(VK_SHIFT, true);
    PlatformClick(list.m_hWnd, 5, 2 * 16 + 8);
    // Shift is let go before control is set, because the two together would mean a different kind
    // of click.
    PlatformSetKeyState(VK_SHIFT, false);
    PlatformSetKeyState(VK_CONTROL, true);
    PlatformClick(list.m_hWnd, 5, 4 * 16 + 8);
    PlatformClick(list.m_hWnd, 5, 1 * 16 + 8);
    PlatformSetKeyState(VK_CONTROL, false);
    int sel[8];
    // Returns how many indexes were copied. The array has room for 8, more than the five items in
    // the list.
    int n = list.GetSelItems(8, sel);
    EXPECT_EQ(std::vector<int>(sel, sel + n), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(list.GetSelCount(), 3);
}

} // namespace
