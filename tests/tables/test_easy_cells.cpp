// Bound cells: what each variable kind shows and how an edited text is committed, the
// state rules, copying between cells and the rebar converter.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "TablesTest.h"

using namespace v3dtest;

namespace {

// Lays out a three-row table with no window, binds cells to local variables by address and drives
// the cells directly. A cell reads its variable again when asked for its shown text, and a commit
// parses text back into that variable, so the tests change either side and check the other. Edges
// has to run before cells are added. The rebar converter is installed through SetGangJinObj and
// not through the table, so it would outlast a test if it were not taken out afterwards.
class EasyCellTest : public TablesTest {
protected:
    void TearDown() override
    {
        // RebarObjectIsResetBeforeEachParse ends with its local converter still installed. The
        // pointer is cleared here because that object's lifetime ended with the test body.
        SetGangJinObj(nullptr);
        TablesTest::TearDown();
    }
    // Outlives the locals that the tests bind to it, so a cell must not be shown or committed once
    // the test body has returned.
    CEasyTableWnd t;
    // Takes column edges as running positions: {0, 60, 100} makes two columns, 60 and 40 wide.
    void Edges(std::initializer_list<int> e)
    {
        std::vector<int> v(e);
        // The table gets a bare pointer with no count, so -1 marks the end of the edges.
        v.push_back(-1);
        t.IniEasyTable(3, 0, v.data(), nullptr);
        t.m_nHangNum = 3;
    }
};

TEST_F(EasyCellTest, DisplayOfEveryKind)
{
    Edges({0, 60, 100});
    int i = 42, check = 1, mod = 1;
    float f = 0.0015f;
    double d = 2.5;
    char buf[20] = "abc";
    CString s = "xyz";
    // All seven cells share row 1, column 2. The returned pointers are kept because a lookup by
    // position finds just the first cell added there.
    CETCell* ci = t.AddInt(1, 2, &i);
    CETCell* cf = t.AddFloat(1, 2, &f, "%.2f");
    // The factor applies on display: 0.0015 * 1000 = 1.5, which "%.2f" shows as 1.50.
    cf->m_fUnit = 1000;
    CETCell* cd = t.AddDouble(1, 2, &d, "%.3f");
    CETCell* cc = t.AddChar(1, 2, buf);
    CETCell* cs = t.AddCString(1, 2, &s);
    CETCell* ck = t.AddCheck(1, 2, &check);
    CETCell* ct = t.AddText(1, 2, "%s=%d", "n", 5);
    struct Case {
        CETCell* cell;
        const char* shown;
    } cases[] = {{ci, "42"},  {cf, "1.50"}, {cd, "2.500"}, {cc, "abc"},
                 {cs, "xyz"}, {ck, "√"},    {ct, "n=5"}};
    for (const Case& c : cases) EXPECT_STREQ(c.cell->GetDispString(), c.shown) << c.shown;
    check = 0;
    EXPECT_STREQ(ck->GetDispString(), "ㄨ");
    // State NONE hides every bound value; static text shows in every state.
    ci->SetState(ETCS_NONE);
    ct->SetState(ETCS_NONE);
    EXPECT_STREQ(ci->GetDispString(), "---");
    EXPECT_STREQ(ct->GetDispString(), "n=5");
    // A modified flag that is 0 shows nothing until a commit, even one that stores nothing.
    mod = 0;
    cd->SetModFlag(&mod);
    EXPECT_STREQ(cd->GetDispString(), "");
    // The commit stores 7 and raises the flag to 1, so the value appears again, formatted by
    // "%.3f".
    cd->DealChangeData("7");
    EXPECT_EQ(mod, 1);
    EXPECT_STREQ(cd->GetDispString(), "7.000");
}

TEST_F(EasyCellTest, CommitOfNumbers)
{
    Edges({0, 60, 100});
    int i = 0;
    float f = 0;
    double d = 0;
    CETCell* ci = t.AddInt(1, 2, &i);
    CETCell* cf = t.AddFloat(1, 2, &f, "%g");
    CETCell* cd = t.AddDouble(1, 2, &d, "%g");
    ci->SetLimit(1, 10);
    struct IntCase {
        const char* text;
        int stored;
    } ints[] = {{"abc", 1}, {"5", 5}, {"7.9xyz", 7}, {"99", 10}, {"-3", 1}};
    // Text is read up to the first character that is not part of a number, then cut to an integer
    // and held within 1 to 10. "abc" reads as 0 and is raised to 1; "7.9xyz" gives 7; "99" drops
    // to 10.
    for (const IntCase& c : ints) {
        ci->DealChangeData(c.text);
        EXPECT_EQ(i, c.stored) << c.text;
    }
    // A commit undoes the display factor by dividing: 2.5 / 1000 = 0.0025, and below 3 / 10 = 0.3.
    cf->m_fUnit = 1000;
    cf->DealChangeData("2.5");
    EXPECT_FLOAT_EQ(f, 0.0025f);
    cd->m_fUnit = 10;
    cd->DealChangeData("3");
    EXPECT_DOUBLE_EQ(d, 0.3);
}

TEST_F(EasyCellTest, OutOfRangeCommitsAreClampedOrRefused)
{
    Edges({0, 60, 100});
    int i = 3;
    float f = 1.5f;
    double d = 2.5;
    CETCell* ci = t.AddInt(1, 2, &i);
    CETCell* cf = t.AddFloat(1, 2, &f, "%g");
    CETCell* cd = t.AddDouble(1, 2, &d, "%g");
    // No limits are set on this cell, so the int range itself is the bound. Converting 1e20
    // straight to int would be undefined behaviour.
    ci->DealChangeData("1e20");
    EXPECT_EQ(i, INT_MAX);
    ci->DealChangeData("-1e20");
    EXPECT_EQ(i, INT_MIN);
    // Bounds are lifted so that only the float range itself stands in the way.
    cf->SetLimit(-FLT_MAX, FLT_MAX);
    cf->m_fUnit = 1e-30f;
    // 1e20 / 1e-30 = 1e50, while a float ends near 3.4e38.
    cf->DealChangeData("1e20");
    EXPECT_FLOAT_EQ(f, 1.5f) << "a quotient beyond the float range keeps the old value";
    // A factor of 0 leaves nothing to divide by, so the commit is dropped and the old value stays.
    cf->m_fUnit = 0;
    cf->DealChangeData("2");
    EXPECT_FLOAT_EQ(f, 1.5f);
    cd->m_fUnit = 0;
    cd->DealChangeData("2");
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_TRUE(std::isfinite(f) && std::isfinite(d));
}

TEST_F(EasyCellTest, CharBufferCommitsStayWithinTheBuffer)
{
    Edges({0, 60, 100});
    GuardedBuffer<8> mem("a");
    // The cell holds a plain char pointer, so the buffer size must be passed in: 8 bytes, that is
    // 7 characters and the terminator.
    CETCell* c = t.AddChar(1, 2, mem.buf, 0, nullptr, 0, (int)sizeof mem.buf);
    c->DealChangeData("abcdefghijkl");
    EXPECT_STREQ(mem.buf, "abcdefg");
    EXPECT_TRUE(mem.GuardIntact());
    // A double-byte character that does not fit whole is left out.
    c->DealChangeData("abcdef中");
    EXPECT_STREQ(mem.buf, "abcdef");
    // Two letters, one two-byte character and the terminator need 5 of the 8 bytes, so the text is
    // stored whole.
    c->DealChangeData("ab中");
    EXPECT_STREQ(mem.buf, "ab中");
}

TEST_F(EasyCellTest, ListsShowAndCommitItems)
{
    Edges({0, 60, 100});
    CString items[] = {"A", "B", "C"};
    CString values[] = {"10", "20", "30"};
    int iv = 20, ii = 7;
    // With a values array the variable holds a value and the cell shows the item at the same
    // index: 20 is values[1], so "B" appears.
    t.AddInt(1, 2, &iv, 3, items, nullptr, values);
    CETCell* withValues = (CETCell*)t.m_arCell[0];
    CETCell* byIndex = t.AddInt(2, 2, &ii, 3, items);
    EXPECT_STREQ(withValues->GetDispString(), "B");
    iv = 25;
    // 25 matches no value, so the cell shows nothing instead of a wrong item.
    EXPECT_STREQ(withValues->GetDispString(), "");
    withValues->DealChangeData("C");
    EXPECT_EQ(iv, 30);
    // A text that is not in the list is refused and the variable keeps 30.
    withValues->DealChangeData("Z");
    EXPECT_EQ(iv, 30);
    EXPECT_STREQ(byIndex->GetDispString(), "C") << "index clamped to the last item";
    ii = -4;
    EXPECT_STREQ(byIndex->GetDispString(), "A");
    // Without a values array the index itself is stored, so "B" becomes 1.
    byIndex->DealChangeData("B");
    EXPECT_EQ(ii, 1);
}

TEST_F(EasyCellTest, ShowingNeverWritesTheHostsData)
{
    Edges({0, 60, 100});
    CString items[] = {"1.00", "2.00"};
    char buf[16] = "other";
    CString s = "mine";
    float f = 3;
    double d = 4;
    CETCell* cc = t.AddChar(1, 2, buf, 2, items);
    CETCell* cs = t.AddCString(1, 2, &s, 2, items);
    CETCell* cf = t.AddFloat(1, 2, &f, "%.2f", 2, items);
    CETCell* cd = t.AddDouble(1, 2, &d, "%.2f", 2, items);
    // None of the four values is in its list. Each cell shows its own value and does not fall back
    // to an item.
    EXPECT_STREQ(cc->GetDispString(), "other");
    EXPECT_STREQ(cs->GetDispString(), "mine");
    EXPECT_STREQ(cf->GetDispString(), "3.00");
    EXPECT_STREQ(cd->GetDispString(), "4.00");
    EXPECT_STREQ(buf, "other");
    EXPECT_STREQ(s, "mine");
    // Committing a float list item divides by the factor.
    cf->m_fUnit = 10;
    cf->DealChangeData("2.00");
    EXPECT_FLOAT_EQ(f, 0.2f);
}

TEST_F(EasyCellTest, TextListWithValuesShowsItems)
{
    Edges({0, 60, 100});
    CString items[] = {"Steel", "Wood"};
    CString values[] = {"S", "W"};
    CString s = "W";
    CETCell* c = t.AddCStringEx(1, 2, &s, 2, items, values);
    EXPECT_STREQ(c->GetDispString(), "Wood");
    c->DealChangeData("Steel");
    EXPECT_STREQ(s, "S");
    // Unlike the integer list with values, a text that matches no value is shown as it stands.
    s = "Q";
    EXPECT_STREQ(c->GetDispString(), "Q");
}

TEST_F(EasyCellTest, CommaListsDropOneTrailingSeparator)
{
    Edges({0, 60, 100});
    CString list[] = {"A,B,C,"};
    int i = 2;
    // A count of 0 with one comma-separated string has the string split into items. The comma at
    // the end must not add a fourth, empty item.
    CETCell* c = t.AddInt(1, 2, &i, 0, list);
    ASSERT_TRUE(c->m_pControl);
    ASSERT_EQ(c->m_pControl->m_arItem.GetSize(), 3);
    EXPECT_STREQ(c->m_pControl->m_arItem[2], "C");
    EXPECT_STREQ(c->GetDispString(), "C");
}

TEST_F(EasyCellTest, StateRules)
{
    Edges({0, 60, 100});
    int i = 7;
    float f = 0.5f;
    CString s = "abc";
    CETCell* ci = t.AddInt(1, 2, &i);
    CETCell* cf = t.AddFloat(1, 2, &f, "%g");
    cf->m_fUnit = 10;
    CETCell* cs = t.AddCString(1, 2, &s);
    CETCell* ck = t.AddCheck(1, 2, &i);
    // A rule compares the cell's value and names a state for true and, optionally, for false.
    // Results are 0 for NONE, 1 for EDIT, 2 for GRAY and -1 for no change. The float is compared
    // after its factor, 0.5 * 10 = 5. Text compares without regard to case, and the check cell
    // gives -1 although its variable is 7.
    struct Case {
        CETCell* cell;
        const char* rule;
        int state;
    } cases[] = {
        {ci, "v,>,5,?,e,:,g", 1},    {ci, "V >= 8 ? EDIT : GRAY", 2}, {ci, "V,==,7,?,NONE", 0},
        {ci, "V,!=,7,?,E", -1},      {ci, "V,<,5,?,1,:,9", 2},        {ci, "V,~,5,?,E,:,G", -1},
        {cf, "V,==,5,?,GR,:,ED", 2}, {cs, "V,==,ABC,?,N,:,E", 0},     {cs, "v,==,abc,?,n,:,e", 0},
        {cs, "V,!=,ABC,?,N,:,E", 1}, {ck, "V,==,7,?,N,:,E", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cell->GetResponseReact(c.rule), c.state) << c.rule;
}

TEST_F(EasyCellTest, MalformedRulesReportTheExpressionError)
{
    Edges({0, 60, 100});
    int i = 1;
    CETCell* c = t.AddInt(1, 2, &i);
    PlatformClearMessageBoxLog();
    // A field of 60 characters and, below, a rule of over 300 must be reported as errors and not
    // cut short or overrun a buffer.
    CString longField = "V,==," + CString('9', 60) + ",?,E,:,G";
    CString longRule = "V,==,1,?,E,:,G" + CString(' ', 300);
    for (const CString& rule :
         {CString("X,==,1,?,E,:,G"), CString("V,==,1,E,:,G"), longField, longRule}) {
        EXPECT_EQ(c->GetResponseReact(rule), -1) << (const char*)rule;
    }
    // One message box for each of the four rules. The assert guards the element access that
    // follows.
    ASSERT_EQ(PlatformMessageBoxLog().size(), 4u);
    EXPECT_NE(PlatformMessageBoxLog()[0].text.find("X,==,1,?,E,:,G"), std::string::npos);
}

TEST_F(EasyCellTest, CopyValueNeedsTheSameKind)
{
    Edges({0, 60, 100});
    int a = 5, b = 0;
    float f = 1;
    char buf[8] = "x";
    CString s = "copied";
    CETCell* ca = t.AddInt(1, 2, &a);
    CETCell* cb = t.AddInt(2, 2, &b);
    CETCell* cf = t.AddFloat(1, 2, &f, "%g");
    CETCell* cc = t.AddChar(1, 2, buf, 0, nullptr, 0, (int)sizeof buf);
    CETCell* cs = t.AddCString(1, 2, &s);
    // The receiver is the source and the argument is the target. An integer does not copy into a
    // float cell: the result is 0 and the target is untouched.
    EXPECT_EQ(ca->CopyValue(cf), 0);
    EXPECT_FLOAT_EQ(f, 1);
    EXPECT_EQ(ca->CopyValue(cb), 1);
    EXPECT_EQ(b, 5);
    // A CString cell and a char cell count as the same kind. "copied" needs 7 bytes with its
    // terminator and fits the 8.
    EXPECT_EQ(cs->CopyValue(cc), 1);
    EXPECT_STREQ(buf, "copied");
}

// A converter that upper-cases notations it can read and refuses those starting with '?'.
class UpperRebar : public CGangJinBase {
public:
    // Holds the text of the latest parse. ToString returns it whatever number it is given, so a
    // parse must come first.
    CString last;
    int parses = 0;
    int FindZhiJin(int diameter, int) override { return diameter % 2 == 0; }
    // A negative result means the notation was refused. Otherwise the result is the text length,
    // which the cell compares with its count limit.
    int FromString_KnowReinID(CString& text) override
    {
        ++parses;
        if (!text.IsEmpty() && text[0] == '?') return -1;
        last = text;
        last.MakeUpper();
        return text.GetLength();
    }
    CString ToString(int) override { return last; }
    // Wraps the text in brackets, so a test can see that a refused notation was shown through this
    // second parser.
    int FromString(CString& text) override
    {
        last = "(" + text + ")";
        return 0;
    }
};

TEST_F(EasyCellTest, RebarCells)
{
    Edges({0, 60, 100});
    CString s = "c8@200";
    int dia = 10;
    CETCell* cs = t.AddCString(1, 2, &s);
    CETCell* cd = t.AddInt(1, 2, &dia);
    cs->m_nGangJinMode = 1;
    cs->m_nGangJinPara3 = 6;
    cd->m_nGangJinMode = 2;
    // Without a converter: plain text and integer.
    EXPECT_STREQ(cs->GetDispString(), "c8@200");
    cd->DealChangeData("11");
    EXPECT_EQ(dia, 11);

    UpperRebar rebar;
    SetGangJinObj(&rebar);
    // Owner and notify window are set by hand, so a message sent while showing would turn up in
    // host.notes.
    t.m_pOwner = &host;
    cs->m_pNotifyWnd = &host;
    host.notes.clear();
    EXPECT_STREQ(cs->GetDispString(), "C8@200");
    s = "?bad";
    EXPECT_STREQ(cs->GetDispString(), "(?bad)");
    EXPECT_STREQ(s, "?bad") << "showing leaves the variable as it is";
    EXPECT_TRUE(host.Of(WM_TABLEWND_DATACHANGED).empty()) << "showing sends nothing";
    // Commits store the normalised text within the count limit only.
    cs->DealChangeData("c10@150");
    EXPECT_STREQ(s, "?bad") << "7 characters exceed the limit of 6";
    // Five characters are within the limit of 6, so the upper-cased text is stored.
    cs->DealChangeData("c8@15");
    EXPECT_STREQ(s, "C8@15");
    cs->DealChangeData("?x");
    EXPECT_STREQ(s, "C8@15");
    // The converter finds even diameters only. 13 is refused and the variable keeps the 11 stored
    // while no converter was installed.
    cd->DealChangeData("13");
    EXPECT_EQ(dia, 11);
    cd->DealChangeData("12");
    EXPECT_EQ(dia, 12);

    // The base converter parses to an empty text and accepts no diameter.
    CGangJinBase base;
    SetGangJinObj(&base);
    EXPECT_STREQ(cs->GetDispString(), "");
    cs->DealChangeData("anything");
    EXPECT_STREQ(s, "");
    cd->DealChangeData("16");
    EXPECT_EQ(dia, 12);
    SetGangJinObj(nullptr);
    cs->DealChangeData("plain");
    EXPECT_STREQ(cs->GetDispString(), "plain");
}

TEST_F(EasyCellTest, RebarObjectIsResetBeforeEachParse)
{
    Edges({0, 60, 100});
    CString s = "x";
    CETCell* c = t.AddCString(1, 2, &s);
    c->m_nGangJinMode = 1;
    c->m_nGangJinPara1 = 3;
    c->m_nGangJinPara2 = 9;
    UpperRebar rebar;
    // Leftovers from an earlier use: 77 and 5 must be back at 100 and 0 after the parse.
    rebar.m_nGangJin5 = 77;
    rebar.m_nGangJin6 = 5;
    SetGangJinObj(&rebar);
    // Called for its side effect, as showing the cell resets the converter, hands it the cell's
    // parameters and parses.
    c->GetDispString();
    EXPECT_EQ(rebar.m_nGangJin1, 3);
    EXPECT_EQ(rebar.m_nGangJin2, 9);
    EXPECT_EQ(rebar.m_nGangJin5, 100);
    EXPECT_EQ(rebar.m_nGangJin6, 0);
}

TEST_F(EasyCellTest, HostFormatsThatDoNotFitTheValueArePlain)
{
    Edges({0, 60, 100});
    double d = 1.5;
    int i = 4;
    // Two string conversions would make the formatter read the double as pointers, so the format
    // is ignored and the value shown plainly.
    CETCell* cd = t.AddDouble(1, 2, &d, "%s%s");
    CETCell* ci = t.AddInt(1, 2, &i);
    ci->SetFormat("%d mm");
    EXPECT_STREQ(cd->GetDispString(), "1.5");
    EXPECT_STREQ(ci->GetDispString(), "4 mm");
    // "%n" writes through a pointer instead of printing, so it is turned down and the bare number
    // appears.
    ci->SetFormat("%n");
    EXPECT_STREQ(ci->GetDispString(), "4");
}

} // namespace
