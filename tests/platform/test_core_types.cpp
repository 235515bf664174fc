/*
 * Checks the widths of the basic Windows types, mostly at compile time, and instantiates the
 * collection templates and their ready-made variants with a few simple operations each, so that a
 * member that does not compile or link fails here first.
 */
#include <gtest/gtest.h>

#include "platform/Platform.h"

TEST(WinTypes, Widths)
{
    static_assert(sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4, "");
    static_assert(sizeof(UINT) == 4 && sizeof(LONG) == 4 && sizeof(BOOL) == 4, "");
    // Message parameters and results must be wide enough to carry a pointer.
    static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*), "");
    static_assert(sizeof(LRESULT) == sizeof(void*) && sizeof(COLORREF) == 4, "");
    static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8, "");
    // Red occupies the lowest byte and blue the third.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(GetRValue(0x030201u), 1);
    EXPECT_EQ(GetGValue(0x030201u), 2);
    EXPECT_EQ(GetBValue(0x030201u), 3);
}

TEST(Collections, InstantiateEveryKind)
{
    CArray<int, int> ai;
    ai.SetSize(3);
    ai.Add(4);
    ai.InsertAt(0, 9, 2);
    ai.RemoveAt(1);
    // The size goes 3, then 4 after Add, 6 after inserting two, and 5 after the removal.
    EXPECT_EQ(ai.GetSize(), 5);
    CStringArray as;
    as.Add("a");
    as.Add(CString("b"));
    CPtrArray ap;
    ap.Add(&ai);
    CObArray ao;
    ao.Add(&as);
    CDWordArray ad;
    ad.SetAtGrow(2, 7u);
    EXPECT_EQ(ad[2], 7u);
    CPtrList lp;
    lp.AddTail(&ai);
    CStringList ls;
    ls.AddTail("x");
    // Adding the list to itself copies its single element once.
    ls.AddHead(&ls);
    EXPECT_EQ(ls.GetCount(), 2);
    CList<CString, const CString&> lc;
    lc.AddTail(CString("q"));
    EXPECT_NE(lc.Find("q"), nullptr);
    CMapStringToPtr msp;
    msp["k"] = &ai;
    void* p = nullptr;
    EXPECT_TRUE(msp.Lookup("k", p));
    CMap<DWORD, DWORD, int, int> md;
    md.SetAt(5, 6);
    CMap<BYTE, BYTE, DWORD, DWORD> mb(10);
    mb[1] = 2;
    CMapStringToString mss;
    mss.SetAt("a", "b");
    CString v;
    EXPECT_TRUE(mss.Lookup("a", v));
    CMapPtrToPtr mpp;
    mpp[&v] = &v;
    CMapWordToPtr mwp;
    mwp[3] = &v;
    POSITION pos = mss.GetStartPosition();
    CString k;
    mss.GetNextAssoc(pos, k, v);
    // The map holds one pair, so the first step already ends the walk.
    EXPECT_EQ(pos, nullptr);
    EXPECT_TRUE(as.IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_TRUE(as.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(as.IsKindOf(RUNTIME_CLASS(CPtrArray)));
}
