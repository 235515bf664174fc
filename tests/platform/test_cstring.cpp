// CString: GBK-safe searching and case mapping, formatting of any length, buffers, bounds.
#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"

namespace {

// Double-byte characters whose trail byte is an ASCII letter or a backslash.
// 礎 = B5 41 ('A'), 碼 = B4 61 ('a'), 盡 = B1 4D ('M'), 禱 = B6 5C ('\').
const char kUpperTrail[] = "礎";
const char kLowerTrail[] = "碼";
const char kBackslashTrail[] = "禱";

TEST(CStringGbk, LiteralsAreGbkWithAsciiTrailBytes)
{
    ASSERT_EQ(std::string(kUpperTrail), "\xB5\x41");
    ASSERT_EQ(std::string(kLowerTrail), "\xB4\x61");
    ASSERT_EQ(std::string(kBackslashTrail), "\xB6\x5C");
}

TEST(CStringGbk, CaseMappingNeverTouchesTrailBytes)
{
    struct Case {
        const char* in;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"礎碼盡", "礎碼盡", "礎碼盡"},
        {"ab礎cd碼EF", "AB礎CD碼EF", "ab礎cd碼ef"},
        {"碼a", "碼A", "碼a"},
        {"x盡y", "X盡Y", "x盡y"},
        {"Mixed 宋体 Text", "MIXED 宋体 TEXT", "mixed 宋体 text"},
        // A lead byte at the very end stands alone; the letter before it still maps.
        {"a\xB5", "A\xB5", "a\xB5"},
        // A lead byte followed by a byte that cannot be a trail byte: both are characters.
        {"\xB5"
         "1a",
         "\xB5"
         "1A",
         "\xB5"
         "1a"},
    };
    for (const Case& c : cases) {
        CString u(c.in), l(c.in);
        u.MakeUpper();
        l.MakeLower();
        EXPECT_EQ(std::string(u), c.upper) << c.in;
        EXPECT_EQ(std::string(l), c.lower) << c.in;
    }
}

TEST(CStringGbk, SearchingSkipsTrailBytes)
{
    // "禱\x" : the first backslash byte is a trail byte, the one at index 3 is a character.
    CString path = CString("c:") + kBackslashTrail + "\\" + kLowerTrail + "a";
    ASSERT_EQ(path.GetLength(), 8); // c : B6 5C 5C B4 61 a
    EXPECT_EQ(path.Find('\\'), 4);
    EXPECT_EQ(path.ReverseFind('\\'), 4);
    EXPECT_EQ(path.Find('a'), 7);
    EXPECT_EQ(path.Find('a', 5), 7); // a start inside 碼 is moved to the next character
    EXPECT_EQ(path.Find("a"), 7);
    EXPECT_EQ(path.Find("\\"), 4);
    EXPECT_EQ(path.FindOneOf("a\\"), 4);
    EXPECT_EQ(path.Find(kLowerTrail), 5);

    CString r(path);
    EXPECT_EQ(r.Replace('\\', '/'), 1);
    EXPECT_EQ(std::string(r), std::string("c:") + kBackslashTrail + "/" + kLowerTrail + "a");
    r = path;
    EXPECT_EQ(r.Replace("a", "AA"), 1);
    EXPECT_EQ(std::string(r), std::string("c:") + kBackslashTrail + "\\" + kLowerTrail + "AA");
    r = path;
    EXPECT_EQ(r.Remove('a'), 1);
    EXPECT_EQ(r.Remove('\\'), 1);
    EXPECT_EQ(std::string(r), std::string("c:") + kBackslashTrail + kLowerTrail);

    CString t = CString("a") + kUpperTrail;
    t.TrimRight('A');
    EXPECT_EQ(std::string(t), std::string("a") + kUpperTrail);
    t.TrimRight("A\x41");
    EXPECT_EQ(t.GetLength(), 3);

    CString rev = CString("ab") + kUpperTrail + "c";
    rev.MakeReverse();
    EXPECT_EQ(std::string(rev), std::string("c") + kUpperTrail + "ba");

    // A double-byte character in a set matches only as a whole.
    CString s = CString(kUpperTrail) + "A" + kLowerTrail;
    EXPECT_EQ(std::string(s.SpanIncluding(kUpperTrail)), kUpperTrail);
    EXPECT_EQ(std::string(s.SpanExcluding("A")), kUpperTrail);
    EXPECT_EQ(s.Find('A'), 2);
}

TEST(CStringGbk, CompareNoCaseFoldsOnlySingleByteLetters)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Layer", "LAYER", 0},
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"", "", 0},
        {"a", "", 1},
        {"_", "A", -1}, // letters compare in lower case: '_' (0x5F) < 'a' (0x61)
        {kUpperTrail,
         "\xB5"
         "a",
         -1}, // trail 'A' is not folded to 'a'
        {kLowerTrail, kLowerTrail, 0},
        {"宋体A", "宋体a", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.a).CompareNoCase(c.b), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(CString(c.b).CompareNoCase(c.a), -c.sign) << c.b << " / " << c.a;
    }
    EXPECT_EQ(CString("b").Compare("a"), 1);
    EXPECT_EQ(CString("\xB0\xA1").Compare("a"), 1); // bytes compare unsigned
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE("a" < CString("b"));
    EXPECT_TRUE(CString("x") == "x");
    EXPECT_TRUE("x" != CString("y"));
}

TEST(CStringFormat, AnyLength)
{
    for (int n : {0, 1, 255, 256, 257, 5000, 100000}) {
        std::string big((size_t)n, 'q');
        CString s;
        s.Format("<%s>%d", big.c_str(), n);
        ASSERT_EQ(s.GetLength(), n + 2 + (int)std::to_string(n).size()) << n;
        EXPECT_EQ(std::string(s), "<" + big + ">" + std::to_string(n));
    }
    CString s("abc");
    s.Format("%s-%s", s.GetString(), s.GetString()); // the old text as its own argument
    EXPECT_EQ(std::string(s), "abc-abc");
    s.AppendFormat("%05.1f|%-3d|%x", 3.14159, 7, 255u);
    EXPECT_EQ(std::string(s), "abc-abc003.1|7  |ff");
    std::string big(3000, 'z');
    s.AppendFormat("%s", big.c_str());
    EXPECT_EQ(s.GetLength(), 19 + 3000);
}

TEST(CStringSlices, ClampedLikeTheFramework)
{
    CString s("0123456789");
    struct Case {
        const char* op;
        int a, b;
        const char* want;
    } cases[] = {
        {"L", 3, 0, "012"},
        {"L", -1, 0, ""},
        {"L", 99, 0, "0123456789"},
        {"R", 3, 0, "789"},
        {"R", -5, 0, ""},
        {"R", 11, 0, "0123456789"},
        {"M", 8, -1, "89"},
        {"M", -3, -1, "0123456789"},
        {"M", 10, -1, ""},
        {"M", 42, -1, ""},
        {"M", 2, 3, "234"},
        {"M", 8, 5, "89"},
        {"M", -2, 4, "0123"},
        {"M", 3, -1, "3456789"},
        {"M", 3, 0, ""},
    };
    for (const Case& c : cases) {
        CString r;
        if (c.op[0] == 'L')
            r = s.Left(c.a);
        else if (c.op[0] == 'R')
            r = s.Right(c.a);
        else if (c.b == -1)
            r = s.Mid(c.a);
        else
            r = s.Mid(c.a, c.b);
        EXPECT_EQ(std::string(r), c.want) << c.op << c.a << "," << c.b;
    }
    CString d("abcdef");
    EXPECT_EQ(d.Delete(4, 10), 4);
    EXPECT_EQ(d.Delete(-3, 1), 3);
    EXPECT_EQ(d.Insert(99, "XY"), 5);
    EXPECT_EQ(d.Insert(-1, 'Q'), 6);
    EXPECT_EQ(std::string(d), "QbcdXY");
    EXPECT_EQ(d.Insert(2, d), 12); // inserting itself
    EXPECT_EQ(std::string(d), "QbQbcdXYcdXY");
}

TEST(CStringSlices, TrimAndTokenize)
{
    CString t(" \t x y \r\n");
    t.Trim();
    EXPECT_EQ(std::string(t), "x y");
    CString u("xxaxx");
    u.TrimLeft('x');
    EXPECT_EQ(std::string(u), "axx");
    u.TrimRight("x");
    EXPECT_EQ(std::string(u), "a");
    CString all("    ");
    all.TrimRight();
    EXPECT_TRUE(all.IsEmpty());

    CString list(",a,,bc, d,");
    std::string got;
    int pos = 0;
    for (CString tok = list.Tokenize(", ", pos); pos != -1; tok = list.Tokenize(", ", pos))
        got += "[" + std::string(tok) + "]";
    EXPECT_EQ(got, "[a][bc][d]");

    // Without delimiters the rest is one token and the next call ends the walk.
    pos = 1;
    EXPECT_EQ(std::string(list.Tokenize("", pos)), "a,,bc, d,");
    EXPECT_EQ(std::string(list.Tokenize("", pos)), "");
    EXPECT_EQ(pos, -1);
}

TEST(CStringBuffer, GetBufferReleaseBuffer)
{
    CString s("hello");
    char* p = s.GetBuffer(100);
    EXPECT_EQ(s.GetLength(), 5); // unchanged until released
    EXPECT_STREQ(p, "hello");
    std::snprintf(p, 101, "%s", "a much longer text");
    s.ReleaseBuffer();
    EXPECT_EQ(std::string(s), "a much longer text");

    p = s.GetBuffer(4);
    for (int i = 0; i < s.GetAllocLength(); ++i) p[i] = 'z'; // no terminator written at all
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), s.GetAllocLength());

    p = s.GetBufferSetLength(3);
    p[0] = 'A';
    s.ReleaseBuffer(2);
    EXPECT_EQ(std::string(s), "Az");

    CString e;
    p = e.GetBuffer(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    e.ReleaseBuffer();
    EXPECT_TRUE(e.IsEmpty());
}

TEST(CStringBounds, IndexOutsideRaisesInvalidArgument)
{
    CString s("ab");
    EXPECT_EQ(s.GetAt(2), 0); // the terminator may be read
    EXPECT_EQ(s[1], 'b');
    EXPECT_EQ(s[(size_t)0], 'a');
    for (int i : {-1, 3, 1000}) {
        bool caught = false;
        try {
            (void)s.GetAt(i);
        } catch (CInvalidArgException* e) {
            caught = true;
            e->Delete();
        }
        EXPECT_TRUE(caught) << i;
    }
    for (int i : {-1, 2}) {
        bool caught = false;
        try {
            s.SetAt(i, 'x');
        } catch (CInvalidArgException* e) {
            caught = true;
            e->Delete();
        }
        EXPECT_TRUE(caught) << i;
    }
}

TEST(CStringConcat, OperatorsAndConstruction)
{
    CString a("ab");
    CString b = a + "c" + 'd' + CString("e");
    b = 'x' + b;
    b = "<" + b;
    b += '>';
    EXPECT_EQ(std::string(b), "<xabcde>");
    b += b;
    EXPECT_EQ(b.GetLength(), 16);
    EXPECT_EQ(std::string(CString('-', 3)), "---");
    EXPECT_EQ(CString('-', 0).GetLength(), 0);
    EXPECT_EQ(CString("ab\0cd", 5).GetLength(), 5);
    EXPECT_TRUE(CString((const char*)nullptr).IsEmpty());
    EXPECT_EQ(CString(std::string("std")).GetStdString(), "std");
    CString self("0123456789");
    self = self.GetString() + 4; // a part of itself
    EXPECT_EQ(std::string(self), "456789");
    self += self.GetString() + 3;
    EXPECT_EQ(std::string(self), "456789789");
    self.SetString(self.GetString() + 1, 2);
    EXPECT_EQ(std::string(self), "56");
    CString m(std::move(b));
    EXPECT_EQ(m.GetLength(), 16);
    EXPECT_TRUE(b.IsEmpty());
}

} // namespace
