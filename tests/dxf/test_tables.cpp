// Table records: default texts, reading, the line type's dash bounds, copies.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Vantrel3DBIM.h"
#include "tests/common/MemStream.h"

using v3dtest::CaptureWrites;
using v3dtest::TextStream;

namespace {

// Group text that both forms of the dimension style share, from the name group to group 288; the
// R12 and AC1015 cases differ only in the header put before it. An empty string variable still
// takes its own value line, hence the doubled line breaks after groups 3, 4, 6 and 7.
const char kDefaultDimStyleGroups[] =
    "  2\nSTANDARD\n 70\n0\n"
    "  3\n\n  4\n\n  5\nARCHITECTURE\n  6\n\n"
    "  7\n\n 40\n1.000000\n 41\n1.000000\n 42\n0.000000\n"
    " 43\n100.000000\n 44\n2.500000\n 45\n0.000000\n 46\n0.000000\n"
    " 47\n0.000000\n 48\n0.000000\n140\n0.000000\n141\n0.000000\n"
    "142\n0.000000\n143\n1.000000\n144\n1.000000\n145\n0.000000\n"
    "146\n1.000000\n147\n0.500000\n 71\n0\n 72\n0\n"
    " 73\n0\n 74\n0\n 75\n0\n 76\n0\n"
    " 77\n1\n 78\n0\n170\n0\n171\n0\n"
    "172\n1\n173\n0\n174\n1\n175\n0\n"
    "176\n256\n177\n256\n178\n7\n270\n2\n"
    "271\n0\n272\n0\n273\n0\n274\n0\n"
    "275\n0\n280\n0\n281\n0\n282\n0\n"
    "283\n0\n284\n0\n285\n0\n286\n0\n"
    "287\n5\n288\n0\n";

// One expected text. The writer is kept as a function, so a record is built and written only when
// the loop calls it, and what labels the failure.
struct DefaultText {
    const char* what;
    std::function<std::string()> write;
    std::string expected;
};

// Returns a closure that builds a fresh R, writes it with Write and yields the captured text. The
// handle is overwritten because a new record draws a varying one; the R12 texts expected below
// contain no handle at all. R needs an m_Handle and a Write that returns 1 on success.
template <class R>
std::function<std::string()> R12()
{
    return [] {
        R rec;
        rec.m_Handle = 0x1A;
        return CaptureWrites([&](FILE* fp) { EXPECT_EQ(rec.Write(fp), 1); });
    };
}

// The same for Write2000. Here the fixed handle does show: 0x1A comes out in hexadecimal as "1A".
template <class R>
std::function<std::string()> AC1015()
{
    return [] {
        R rec;
        rec.m_Handle = 0x1A;
        return CaptureWrites([&](FILE* fp) { EXPECT_EQ(rec.Write2000(fp), 1); });
    };
}

} // namespace

// Pins the exact bytes of untouched records in both forms, so a change to a constructor default, a
// number format or the group order fails here. Two differences between the forms are deliberate
// parts of the expectation: the R12 style prints two decimals (0.85) where AC1015 prints six
// (0.850000), and the dimension style carries its handle in group 105, since group 5 holds a
// variable there.
TEST(TableRecords, DefaultTexts)
{
    const DefaultText cases[] = {
        {"ltype R12", R12<ACAD_LTYPE>(),
         "  0\nLTYPE\n  2\nCONTINUOUS\n 70\n64\n  3\nSolid Line\n 72\n65\n 73\n0\n"
         " 40\n0.000000\n"},
        {"ltype AC1015", AC1015<ACAD_LTYPE>(),
         "  0\nLTYPE\n  5\n1A\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n"
         "  2\nCONTINUOUS\n 70\n64\n  3\nSolid Line\n 72\n65\n 73\n0\n 40\n0.000000\n"},
        {"layer R12", R12<ACAD_LAYER>(), "  0\nLAYER\n  2\n0\n 70\n64\n 62\n7\n  6\nCONTINUOUS\n"},
        {"layer AC1015", AC1015<ACAD_LAYER>(),
         "  0\nLAYER\n  5\n1A\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n"
         "  2\n0\n 70\n64\n 62\n7\n  6\nCONTINUOUS\n 390\nF\n"},
        {"style R12", R12<ACAD_STYLE>(),
         "  0\nSTYLE\n  2\nSTANDARD\n 70\n64\n 40\n0.00\n 41\n0.85\n 50\n0.00\n 71\n0\n"
         " 42\n0.20\n  3\ntxt\n  4\n\n"},
        {"style AC1015", AC1015<ACAD_STYLE>(),
         "  0\nSTYLE\n  5\n1A\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n"
         "  2\nSTANDARD\n 70\n64\n 40\n0.000000\n 41\n0.850000\n 50\n0.000000\n 71\n0\n"
         " 42\n0.200000\n  3\ntxt\n  4\n\n"},
        {"dimstyle R12", R12<ACAD_DIMSTYLE>(),
         std::string("  0\nDIMSTYLE\n") + kDefaultDimStyleGroups},
        {"dimstyle AC1015", AC1015<ACAD_DIMSTYLE>(),
         std::string("  0\nDIMSTYLE\n  105\n1A\n100\nAcDbSymbolTableRecord\n"
                     "100\nAcDbDimStyleTableRecord\n") +
             kDefaultDimStyleGroups},
    };
    for (const DefaultText& c : cases) EXPECT_EQ(c.write(), c.expected) << c.what;
}

// Pins the range of drawn handles and that a copy takes over the handle of its source instead of
// keeping or drawing its own. Both the copy constructor and the assignment are exercised.
TEST(TableRecords, NewRecordsDrawHandlesAndCopiesShareThem)
{
    ACAD_LAYER a;
    ACAD_DIMSTYLE d;
    EXPECT_GE(a.m_Handle, 5000);
    EXPECT_LE(a.m_Handle, 5000 + 32767);
    EXPECT_GE(d.m_Handle, 5000);
    a.m_Color = 3;
    strcpy(a.m_Name, "WALL");
    ACAD_LAYER b(a);
    // Declared apart from the assignment: with an initializer the copy constructor would run
    // instead. It first draws a handle of its own, which the assignment must replace.
    ACAD_LAYER c;
    c = a;
    EXPECT_EQ(b.m_Handle, a.m_Handle);
    EXPECT_EQ(c.m_Handle, a.m_Handle);
    EXPECT_STREQ(c.m_Name, "WALL");
    EXPECT_EQ(c.m_Color, 3);
    strcpy(d.DIMTXSTY, "HZ");
    d.DIMASZ = 3.5f;
    ACAD_DIMSTYLE e;
    // Assignment has to carry the string and float variables along with the handle.
    e = d;
    EXPECT_EQ(e.m_Handle, d.m_Handle);
    EXPECT_STREQ(e.DIMTXSTY, "HZ");
    EXPECT_FLOAT_EQ(e.DIMASZ, 3.5f);
}

TEST(LineType, ReadsDashesAndWritesThemWithSixDecimals)
{
    // Gives no group 70, so the 64 expected in the written texts is the constructor's default that
    // Read left in place.
    TextStream in("  0\nLTYPE\n  2\nBYLAYER\n  3\nDash dot\n 72\n65\n 73\n3\n 40\n7.5\n"
                  " 49\n5\n 49\n-2.5\n 49\n0.001\n  0\nENDTAB\n");
    ACAD_LTYPE lt;
    ASSERT_EQ(lt.Read(in.fp()), 1);
    EXPECT_STREQ(lt.m_Name, "CONTINUOUS"); // BYBLOCK and BYLAYER are no line-type names
    EXPECT_STREQ(lt.m_Description, "Dash dot");
    ASSERT_EQ(lt.m_DashCount, 3);
    EXPECT_FLOAT_EQ(lt.m_DashLengths[0], 5.0f);
    EXPECT_FLOAT_EQ(lt.m_DashLengths[1], -2.5f);
    // Read must leave the stream in front of the next 0 group, so that the caller can read the
    // following object from its start.
    EXPECT_EQ(in.Rest(), "  0\nENDTAB\n");

    // Replaces the drawn handle, which would make the AC1015 text differ from run to run; 0x40 is
    // written as 40.
    lt.m_Handle = 0x40;
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { lt.Write(fp); }),
              "  0\nLTYPE\n  2\nCONTINUOUS\n 70\n64\n  3\nDash dot\n 72\n65\n 73\n3\n"
              " 40\n7.500000\n 49\n5.000000\n 49\n-2.500000\n 49\n0.001000\n");
    // Unlike the R12 form, this one follows each 49 dash length with a 74 group of 0.
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { lt.Write2000(fp); }),
              "  0\nLTYPE\n  5\n40\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n"
              "  2\nCONTINUOUS\n 70\n64\n  3\nDash dot\n 72\n65\n 73\n3\n 40\n7.500000\n"
              " 49\n5.000000\n 74\n0\n 49\n-2.500000\n 74\n0\n 49\n0.001000\n 74\n0\n");
}

// The dash count of a file decides how many dashes are stored: it is bounded to the array, and
// a 49 group beyond it ends the record as malformed.
TEST(LineType, DashCountIsBoundedToTheArray)
{
    // One file variant: announced goes into group 73, given is the number of 49 groups that really
    // follow, result is what Read returns, and count is the m_DashCount left afterwards, even when
    // Read fails.
    struct Case {
        int announced;
        int given;
        int result;
        int count;
        int stored; // dashes with their file value
    };
    const Case cases[] = {
        {2, 2, 1, 2, 2},         {2, 3, 0, 2, 2}, // one 49 too many
        {150, 120, 0, 100, 100},                  // bounded to 100, the 101st 49 is refused
        {-3, 1, 0, 0, 0},                         // a negative count stores nothing
        {-3, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::string text = "  0\nLTYPE\n  2\nDASHED\n 73\n" + std::to_string(c.announced) + "\n";
        // Dash i gets the value i + 1, never 0, so a stored dash can be told from an untouched
        // slot and a shifted one from its neighbour.
        for (int i = 0; i < c.given; ++i) text += " 49\n" + std::to_string(i + 1) + "\n";
        text += "  0\nENDTAB\n";
        TextStream in(text);
        ACAD_LTYPE lt;
        EXPECT_EQ(lt.Read(in.fp()), c.result) << c.announced << "/" << c.given;
        EXPECT_EQ(lt.m_DashCount, c.count) << c.announced << "/" << c.given;
        for (int i = 0; i < c.stored; ++i) EXPECT_FLOAT_EQ(lt.m_DashLengths[i], i + 1.0f);
        // Slots past the stored dashes must still be zero. With 2 announced and 3 given, the
        // refused value 3 must not turn up in slot 2.
        for (int i = c.stored; i < ACAD_LTYPE::MAX_DASHES; ++i)
            EXPECT_EQ(lt.m_DashLengths[i], 0.0f);
        // The record is written even after a failed Read: group 73 has to show the bounded count,
        // so 150 announced comes out as 100 and -3 as 0.
        const std::string out = CaptureWrites([&](FILE* fp) { lt.Write(fp); });
        EXPECT_NE(out.find(" 73\n" + std::to_string(c.count) + "\n"), std::string::npos);
    }
}

// Covers three rules of Read: groups missing from the file keep their defaults, a 0 group of
// whatever type ends the record, and a record of another type is refused without changing the
// layer.
TEST(Layer, ReadKeepsWhatTheFileDoesNotGiveAndStopsAtAnyObject)
{
    TextStream in("  0\nLAYER\n  2\nAXIS\n 70\n0\n 62\n-1\n  0\nAPPID\n  2\nX\n");
    ACAD_LAYER la;
    ASSERT_EQ(la.Read(in.fp()), 1);
    EXPECT_STREQ(la.m_Name, "AXIS");
    EXPECT_EQ(la.m_Flags, 0);
    // The sign of the colour has to survive reading; it is not folded to a positive number.
    EXPECT_EQ(la.m_Color, -1);
    // No group 6 was given, so this is the constructor's value.
    EXPECT_STREQ(la.m_LType, "CONTINUOUS");
    EXPECT_EQ(in.Rest(), "  0\nAPPID\n  2\nX\n");

    TextStream wrong("  0\nSTYLE\n  2\nAXIS\n");
    ACAD_LAYER lb;
    EXPECT_EQ(lb.Read(wrong.fp()), 0);
    EXPECT_STREQ(lb.m_Name, "0");
    // The refused Read has consumed the 0 pair with STYLE and nothing more, so the stream now
    // stands at the name group.
    EXPECT_EQ(wrong.Rest(), "  2\nAXIS\n");
}

TEST(Layer, LongNamesAreCutWithinTheField)
{
    // 60 double-byte characters (120 bytes) and CR LF line ends.
    std::string name;
    for (int i = 0; i < 60; ++i) name += "层";
    // The text also ends without a closing 0 group, so Read has to accept the end of the file as
    // the end of the record.
    TextStream in("  0\r\nLAYER\r\n  2\r\n" + name + "\r\n  6\r\nDASHED\r\n");
    ACAD_LAYER la;
    ASSERT_EQ(la.Read(in.fp()), 1);
    // A cut at 99 bytes would keep the first half of the 50th character, so the length drops to
    // the even 98.
    EXPECT_EQ(strlen(la.m_Name), 98u); // 49 whole characters: no half character at the end
    EXPECT_EQ(std::string(la.m_Name), name.substr(0, 98));
    // Shows that the rest of the overlong line was skipped: had it been taken for the next group
    // code, group 6 would be lost. The CR must not stay in the value either.
    EXPECT_STREQ(la.m_LType, "DASHED");
}

// Checks when the extended data (1001 and 1000) follows the font groups, alike in both forms. The
// .TTF ending counts in either case, "txt" suppresses the face even though one is set, and an
// empty font file writes the pair even with an empty face.
TEST(TextStyle, TrueTypeFaceGoesOutOnlyForTrueTypeFonts)
{
    struct Case {
        const char* font;
        const char* face;
        const char* tail; // what follows the big-font group
    };
    const Case cases[] = {
        {"ARIAL.TTF", "Arial", "1001\nACAD\n1000\nArial\n"},
        {"simsun.ttf", "宋体", "1001\nACAD\n1000\n宋体\n"},
        {"txt", "Arial", ""},
        {"", "", "1001\nACAD\n1000\n\n"},
    };
    for (const Case& c : cases) {
        ACAD_STYLE st;
        strcpy(st.m_FontFile, c.font);
        strcpy(st.m_TrueTypeFace, c.face);
        const std::string head = std::string("  3\n") + c.font + "\n  4\n\n";
        const std::string r12 = CaptureWrites([&](FILE* fp) { st.Write(fp); });
        const std::string r15 = CaptureWrites([&](FILE* fp) { st.Write2000(fp); });
        // Compared from group 3 on, because the earlier groups differ between the forms in markers
        // and decimals.
        EXPECT_EQ(r12.substr(r12.find("  3\n")), head + c.tail) << c.font;
        EXPECT_EQ(r15.substr(r15.find("  3\n")), head + c.tail) << c.font;
    }
}

// Gives each field a value other than its default, so a group that is ignored or stored in the
// wrong field shows up. The face comes from the 1000 group after 1001, and the 100 marker must not
// disturb the groups around it.
TEST(TextStyle, ReadsEveryGroupAndTheFaceOfItsExtendedData)
{
    TextStream in("  0\nSTYLE\n  5\n2F\n100\nAcDbSymbolTableRecord\n  2\nHZ\n 70\n0\n 40\n3.5\n"
                  " 41\n0.7\n 50\n15\n 71\n2\n 42\n2.5\n  3\nsimhei.ttf\n  4\nhztxt.shx\n"
                  "1001\nACAD\n1000\n黑体\n  0\nENDTAB\n");
    ACAD_STYLE st;
    ASSERT_EQ(st.Read(in.fp()), 1);
    EXPECT_STREQ(st.m_Name, "HZ");
    EXPECT_EQ(st.m_Flags, 0);
    EXPECT_FLOAT_EQ(st.m_FixedHeight, 3.5f);
    EXPECT_FLOAT_EQ(st.m_WidthFactor, 0.7f);
    EXPECT_FLOAT_EQ(st.m_ObliqueAngle, 15.0f);
    EXPECT_EQ(st.m_GenFlags, 2);
    EXPECT_FLOAT_EQ(st.m_LastHeight, 2.5f);
    EXPECT_STREQ(st.m_FontFile, "simhei.ttf");
    EXPECT_STREQ(st.m_BigFontFile, "hztxt.shx");
    EXPECT_STREQ(st.m_TrueTypeFace, "黑体");
    EXPECT_EQ(in.Rest(), "  0\nENDTAB\n");
}

// Group 5 is the arrow block name in this record and the handle comes in 105, so reading 5 as a
// handle would lose _OBLIQUE.
TEST(DimStyle, ReadKeepsUngivenVariablesAndIgnoresHandleAndMarkers)
{
    ACAD_DIMSTYLE d;
    strcpy(d.DIMTXSTY, "HZ");
    d.DIMGAP = 0.8f;
    TextStream in(
        "  0\nDIMSTYLE\n  105\n1D\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n"
        "  2\nDIM100\n  5\n_OBLIQUE\n 41\n2.5\n140\n3.0\n176\n1\n287\n3\n  0\nENDTAB\n");
    ASSERT_EQ(d.Read(in.fp()), 1);
    EXPECT_STREQ(d.m_Name, "DIM100");
    EXPECT_STREQ(d.DIMBLK, "_OBLIQUE");
    EXPECT_FLOAT_EQ(d.DIMASZ, 2.5f);
    EXPECT_FLOAT_EQ(d.DIMTXT, 3.0f);
    EXPECT_EQ(d.DIMCLRD, 1);
    EXPECT_EQ(d.DIMFIT, 3);
    // DIMTXSTY and DIMGAP were set before Read and no group of the text gives them, so both must
    // survive; Read does not reset the record first.
    EXPECT_STREQ(d.DIMTXSTY, "HZ");
    EXPECT_FLOAT_EQ(d.DIMGAP, 0.8f);
    // Neither set above nor given in the text: the constructor's default.
    EXPECT_EQ(d.DIMUNIT, 2);
    EXPECT_EQ(in.Rest(), "  0\nENDTAB\n");

    // What was written reads back to the same text.
    const std::string r12 = CaptureWrites([&](FILE* fp) { d.Write(fp); });
    TextStream again(r12);
    ACAD_DIMSTYLE e;
    ASSERT_EQ(e.Read(again.fp()), 1);
    // The second record starts from defaults, so a written group that Read drops would fall back
    // to its default and change the text.
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { e.Write(fp); }), r12);
}
