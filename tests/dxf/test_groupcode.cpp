#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Vantrel3DBIM.h"
#include "tests/dxf/DxfTestText.h"

using v3dtest::CaptureWrites;
using v3dtest::TextStream;

namespace {

TEST(GroupCode, Keywords)
{
    const struct {
        const char* line;
        int expected;
    } cases[] = {
        {"LINE\n", 1},    {"VIEWPORT\n", 1}, {"3DFACE\n", 1}, {"ENDBLK\n", 1}, {"SEQEND\r\n", 1},
        {"LINE \n", 0},   {"line\n", 0},     {" LINE\n", 0},  {"EOF\n", 0},    {"LWPOLYLINE\n", 0},
        {"ELLIPSE\n", 0}, {"VPORT\n", 0},    {"APPID\n", 0},  {"\n", 0},       {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDXFKeyword(c.line), c.expected) << c.line;
}

TEST(GroupCode, TrimmedComparison)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {" 48\n", "48", 0}, {" 48\n", "\t 48 \r\n", 0}, {" 48\n", " 49\n", 1},
        {"", " \n", 0},     {"4 8", "48", 1},           {"48", "480", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(strcmp_trim(c.a, c.b), c.expected) << c.a << "|" << c.b;
}

// Copies into fixed fields stop one byte short of the field and never split a double-byte
// character.
TEST(GroupCode, BoundedCopies)
{
    const std::string han = "宋"; // two bytes in the drawing's code page
    ASSERT_EQ(han.size(), 2u);
    const struct {
        std::string src;
        size_t field;
        std::string expected;
    } cases[] = {
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"ab" + han, 5, "ab" + han},
        {"abc" + han, 5, "abc"},
        {han + han + han, 5, han + han},
        {std::string(300, 'x'), 100, std::string(99, 'x')},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        char buf[400];
        memset(buf, '#', sizeof buf);
        DxfCopyText(buf, c.field, c.src.c_str());
        EXPECT_EQ(std::string(buf), c.expected) << c.src << " into " << c.field;
    }

    // The same bound when a record reads a long name: the pairs after it stay in step.
    const std::string layer = std::string(98, 'L') + han;
    TextStream in("  0\nLINE\n  8\n" + layer + "\n  6\n" + std::string(5000, 'T') + "\n 10\n4\n");
    ACAD_LINE line;
    ASSERT_EQ(line.Read(in.fp()), 1);
    EXPECT_EQ(std::string(line.m_Layer), std::string(98, 'L'));
    EXPECT_EQ(std::string(line.m_LType), std::string(99, 'T'));
    EXPECT_FLOAT_EQ(line.x1, 4);
}

// A line is a line: any length, LF or CR LF dropped, nothing else.
TEST(GroupCode, LinesOfAnyLengthAndEnding)
{
    TextStream in(std::string(3000, 'a') + "\nb\r\n\r\nc\rd\nlast");
    DxfLine line;
    const char* expected[] = {nullptr, "b", "", "c\rd", "last"};
    ASSERT_TRUE(line.Read(in.fp()));
    EXPECT_EQ(line.size(), 3000u);
    for (int i = 1; i < 5; ++i) {
        ASSERT_TRUE(line.Read(in.fp()));
        EXPECT_STREQ(line.c_str(), expected[i]);
    }
    EXPECT_FALSE(line.Read(in.fp()));
}

// Every "  0" code line ends a record, whatever object follows; other forms of code 0 do not.
TEST(GroupCode, RecordEndsAtEveryCodeZero)
{
    const struct {
        std::unique_ptr<ACAD_ENTITY> (*make)();
        std::string text;
        const char* layer;
        const char* rest;
    } cases[] = {
        {[] { return std::unique_ptr<ACAD_ENTITY>(new ACAD_LINE); },
         "  0\nLINE\n  8\nA\n 10\n1\n  0\nLWPOLYLINE\n  8\nB\n 10\n7\n 20\n8\n", "A",
         "  0\nLWPOLYLINE\n  8\nB\n 10\n7\n 20\n8\n"},
        {[] { return std::unique_ptr<ACAD_ENTITY>(new ACAD_TEXT); },
         "  0\nTEXT\n  8\nA\n  0\nMTEXT\n  8\nB\n", "A", "  0\nMTEXT\n  8\nB\n"},
        {[] { return std::unique_ptr<ACAD_ENTITY>(new ACAD_CIRCLE); },
         "  0\nCIRCLE\n  8\nA\n  0\nENDTAB\n", "A", "  0\nENDTAB\n"},
        {[] { return std::unique_ptr<ACAD_ENTITY>(new ACAD_ARC); }, "  0\nARC\n  8\nA\n  0\nEOF\n",
         "A", "  0\nEOF\n"},
        {[] { return std::unique_ptr<ACAD_ENTITY>(new ACAD_DIMENSION); },
         "  0\nDIMENSION\n  8\nA\n  0\nATTRIB\n  8\nB\n", "A", "  0\nATTRIB\n  8\nB\n"},
        // " 0" and "0" are code 0 as well: the record ends at the first of them, which stays
        // as the file wrote it.
        {[] { return std::unique_ptr<ACAD_ENTITY>(new ACAD_POINT); },
         "  0\nPOINT\n 0\nLINE\n0\nLINE\n  8\nA\n", "0", " 0\nLINE\n0\nLINE\n  8\nA\n"},
        {[] { return std::unique_ptr<ACAD_ENTITY>(new ACAD_SOLID); },
         "  0\r\nSOLID\r\n  8\r\nA\r\n  0\r\nSPLINE\r\n", "A", "  0\r\nSPLINE\r\n"},
    };
    for (const auto& c : cases) {
        TextStream in(c.text);
        auto e = c.make();
        ASSERT_EQ(e->Read(in.fp()), 1) << c.text;
        EXPECT_STREQ(e->m_Layer, c.layer) << c.text;
        EXPECT_EQ(in.Rest(), c.rest) << c.text;
    }

    // The coordinates of the following object stay with it.
    TextStream in("  0\nLINE\n  8\nA\n 10\n1\n  0\nLWPOLYLINE\n  8\nB\n 90\n1\n 10\n7\n 20\n8\n");
    ACAD_LINE line;
    ASSERT_EQ(line.Read(in.fp()), 1);
    EXPECT_FLOAT_EQ(line.x1, 1);
    EXPECT_FLOAT_EQ(line.y1, 0);
    ACAD_POLYLINE pl;
    ASSERT_EQ(pl.Read(in.fp()), 1);
    EXPECT_STREQ(pl.m_Layer, "B");
    ASSERT_EQ(pl.GetVertexCount(), 1);
    EXPECT_FLOAT_EQ(static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(pl.m_Vertex.GetHead())->y, 8);
}

// A record's opening pair is its code 0 and its whole keyword, whatever the code's padding or
// the line ends; both lines are consumed whether they match or not.
TEST(GroupCode, OpeningPairIsCodeZeroAndTheWholeKeyword)
{
    const struct {
        std::string text;
        bool opens;
    } cases[] = {
        {"  0\nLINE\nNEXT\n", true},   {"  0\r\nLINE\r\nNEXT\n", true},
        {"0\nLINE\nNEXT\n", true},     {"  0\nLINE \nNEXT\n", false},
        {"  0\nLINEX\nNEXT\n", false}, {"  0\nLIN\nNEXT\n", false},
        {" 10\nLINE\nNEXT\n", false},  {"  0\nline\nNEXT\n", false},
        {"  0\nLINE\r\nNEXT\n", true}, {"  0\n\nNEXT\n", false},
    };
    for (const auto& c : cases) {
        TextStream in(c.text);
        DxfPairReader pairs(in.fp());
        EXPECT_EQ(pairs.Open("LINE"), c.opens) << c.text;
        EXPECT_EQ(in.Rest(), "NEXT\n") << c.text;
    }
    // The last line of a file without its line end.
    TextStream last("  0\nLINE");
    DxfPairReader pairs(last.fp());
    EXPECT_TRUE(pairs.Open("LINE"));
    EXPECT_STREQ(pairs.value.c_str(), "LINE");
}

// The writer's own long texts (499 bytes, three times longer once escaped) read back whole,
// and the records after them stay in step.
TEST(GroupCode, LongEscapedTextReadsBack)
{
    ACAD_TEXT t;
    for (int i = 0; i < 499; ++i) t.Text[i] = i % 2 == 0 ? '\x82' : ' '; // lone symbol bytes
    t.Text[499] = '\0';
    ACAD_LINE after;
    strcpy(after.m_Layer, "NEXT");
    const std::string text = CaptureWrites([&](FILE* fp) {
        t.Write(fp);
        after.Write(fp);
    });
    EXPECT_NE(text.find(std::string("  1\n%%130") + " %%130"), std::string::npos);
    TextStream in(text);
    ACAD_TEXT back;
    ASSERT_EQ(back.Read(in.fp()), 1);
    EXPECT_EQ(std::string(back.Text), std::string(t.Text));
    EXPECT_STREQ(back.Style, "STANDARD");
    ACAD_LINE line;
    ASSERT_EQ(line.Read(in.fp()), 1);
    EXPECT_STREQ(line.m_Layer, "NEXT");
}

TEST(GroupCode, LastLineWithoutLineEndKeepsItsValue)
{
    TextStream a("  0\nLINE\n 10\n2.5\n  8\nWALL");
    ACAD_LINE line;
    ASSERT_EQ(line.Read(a.fp()), 1);
    EXPECT_STREQ(line.m_Layer, "WALL");
    EXPECT_FLOAT_EQ(line.x1, 2.5f);
    TextStream b("  0\nTEXT\n  1\nAB%%132");
    ACAD_TEXT t;
    ASSERT_EQ(t.Read(b.fp()), 1);
    EXPECT_STREQ(t.Text, "AB\x84");
}

// ---- Polylines ------------------------------------------------------------------------------

TEST(PolylineRecord, EmptyPolylineEndsAtItsSequenceEnd)
{
    ACAD_POLYLINE empty;
    strcpy(empty.m_Layer, "P");
    ACAD_LINE after;
    strcpy(after.m_Layer, "L");
    const std::string own = CaptureWrites([&](FILE* fp) {
        empty.Write(fp);
        after.Write(fp);
    });
    for (const std::string& text :
         {own,
          std::string("  0\nPOLYLINE\n  8\nP\n 66\n1\n  0\nSEQEND\n  8\nP\n  0\nLINE\n  8\nL\n")}) {
        TextStream in(text);
        ACAD_POLYLINE pl;
        pl.AddVertex(ACAD_POLYLINE::ACAD_VERTEX());
        ASSERT_EQ(pl.Read(in.fp()), 1);
        EXPECT_STREQ(pl.m_Layer, "P");
        EXPECT_EQ(pl.GetVertexCount(), 0);
        // The next record is read after the polyline, not swallowed by it (the SEQEND's own
        // pairs are skipped by the line reader like any unknown pair).
        ACAD_LINE line;
        const std::string rest = in.Rest();
        const size_t at = rest.find("  0\nLINE\n");
        ASSERT_NE(at, std::string::npos);
        TextStream next(rest.substr(at));
        ASSERT_EQ(line.Read(next.fp()), 1);
        EXPECT_STREQ(line.m_Layer, "L");
    }
}

// Closing records that are missing end the read at the next "  0" line, which is left for
// the next reader.
TEST(PolylineRecord, MissingClosingRecordsStopAtTheNextRecord)
{
    {
        TextStream in(
            "  0\nPOLYLINE\n  8\nP\n  0\nVERTEX\n 10\n1\n  0\nVERTEX\n 10\n2\n  0\nLINE\n  8\nL\n");
        ACAD_POLYLINE pl;
        ASSERT_EQ(pl.Read(in.fp()), 1);
        EXPECT_EQ(pl.GetVertexCount(), 2);
        EXPECT_EQ(in.Rest(), "  0\nLINE\n  8\nL\n");
    }
    {
        TextStream in(
            "  0\nLINE\n  8\nA\n1001\nDEZUDO\n1000\nWQEX\n1002\n{\n1071\n5\n  0\nCIRCLE\n  8\nC\n");
        ACAD_LINE line;
        ASSERT_EQ(line.Read(in.fp()), 1);
        EXPECT_EQ(line.GetGJIndex(), 5);
        EXPECT_EQ(in.Rest(), "  0\nCIRCLE\n  8\nC\n");
    }
    {
        TextStream in("  0\nDIMENSION\n  8\nD\n1001\nWQDIMSTY\n1000\nDSTYLE\n1002\n{\n1000\nBR\n"
                      "  0\nLINE\n  8\nL\n");
        ACAD_DIMENSION d;
        ASSERT_EQ(d.Read(in.fp()), 1);
        EXPECT_STREQ(d.TextPos, "BR");
        EXPECT_EQ(in.Rest(), "  0\nLINE\n  8\nL\n");
    }
}

ACAD_POLYLINE::ACAD_VERTEX V(float x, float y, float z)
{
    ACAD_POLYLINE::ACAD_VERTEX v;
    v.x = x, v.y = y, v.z = z;
    return v;
}

// The AC1015 polyline keeps the flags that mean something for it, its elevation and its
// member tags, and the library reads it back.
TEST(PolylineRecord, LightweightFormRoundTrip)
{
    ACAD_POLYLINE pl;
    strcpy(pl.m_Layer, "P");
    pl.Flag = 1 | 8 | 16 | 128;
    pl.AddVertex(V(1, 2, 2.5f));
    pl.AddVertex(V(3, 4, 2.5f));
    pl.SetXData1(42);
    pl.SetXData2(1, 2, 3);
    pl.m_Handle = 0xABC;
    const std::string text = CaptureWrites([&](FILE* fp) { pl.Write2000(fp); });
    EXPECT_NE(text.find(" 90\n2\n 70\n129\n 38\n2.500000\n 10\n1.000000\n"), std::string::npos);
    EXPECT_NE(text.find("1071\n42\n"), std::string::npos);

    TextStream in(text + "  0\nENDSEC\n");
    ACAD_POLYLINE back;
    ASSERT_EQ(back.Read(in.fp()), 1);
    EXPECT_EQ(in.Rest(), "  0\nENDSEC\n");
    EXPECT_STREQ(back.m_Layer, "P");
    EXPECT_EQ(back.Flag, 129);
    EXPECT_EQ(back.GetGJIndex(), 42);
    EXPECT_EQ(back.GetXTIndex(), 3);
    ASSERT_EQ(back.GetVertexCount(), 2);
    auto* v = static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(back.m_Vertex.GetTail());
    EXPECT_FLOAT_EQ(v->x, 3);
    EXPECT_FLOAT_EQ(v->y, 4);
    EXPECT_FLOAT_EQ(v->z, 2.5f);

    // Vertices at different heights have no shared elevation to write.
    ACAD_POLYLINE mixed;
    mixed.AddVertex(V(0, 0, 1));
    mixed.AddVertex(V(1, 0, 2));
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { mixed.Write2000(fp); }).find(" 38\n"),
              std::string::npos);
    TextStream lw("  0\nLWPOLYLINE\n 43\n0.5\n 10\n1\n 20\n2\n 10\n3\n 20\n4\n 41\n9\n");
    ACAD_POLYLINE c;
    ASSERT_EQ(c.ReadLWPolyline(lw.fp()), 1);
    ASSERT_EQ(c.GetVertexCount(), 2);
    auto* last = static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(c.m_Vertex.GetTail());
    EXPECT_FLOAT_EQ(last->StartWidth, 0.5f);
    EXPECT_FLOAT_EQ(last->EndWidth, 9);
}

// ---- Texts, colours, dimensions -------------------------------------------------------------

TEST(TextRecord, LineFeedsAreWrittenAsBlanksAndTheTextKept)
{
    ACAD_TEXT t;
    strcpy(t.Text, "AB\nC\n");
    const std::string r12 = CaptureWrites([&](FILE* fp) { t.Write(fp); });
    const std::string ac = CaptureWrites([&](FILE* fp) { t.Write2000(fp); });
    EXPECT_NE(r12.find("  1\nAB C \n  7\n"), std::string::npos);
    EXPECT_NE(ac.find("  1\nAB C \n  7\n"), std::string::npos);
    EXPECT_STREQ(t.Text, "AB\nC\n");
}

TEST(Colours, TrueColoursTravelAsIndexAndRgb)
{
    const struct {
        int color;
        const char* r12;
        const char* ac1015;
        int backR12;
        int back2000;
    } cases[] = {
        {-1, "", "", -1, -1},
        {0, " 62\n0\n", " 62\n0\n", 0, 0},
        {256, " 62\n256\n", " 62\n256\n", 256, 256},
        {-static_cast<int>(RGB(255, 128, 0)), " 62\n30\n", " 62\n30\n420\n16744448\n", 30,
         -static_cast<int>(RGB(255, 128, 0))},
        {-static_cast<int>(RGB(128, 128, 128)), " 62\n95\n", " 62\n95\n420\n8421504\n", 95,
         -static_cast<int>(RGB(128, 128, 128))},
    };
    for (const auto& c : cases) {
        ACAD_CIRCLE e;
        e.m_Color = c.color;
        const std::string r12 = CaptureWrites([&](FILE* fp) { e.Write(fp); });
        const std::string ac = CaptureWrites([&](FILE* fp) { e.Write2000(fp); });
        EXPECT_NE(r12.find(std::string("  8\n0\n") + c.r12 + " 10\n"), std::string::npos)
            << c.color;
        EXPECT_NE(ac.find(std::string("  8\n0\n") + c.ac1015 + "100\nAcDbCircle\n"),
                  std::string::npos)
            << c.color;
        ACAD_CIRCLE a, b;
        TextStream ia(r12), ib(ac);
        ASSERT_EQ(a.Read(ia.fp()), 1);
        ASSERT_EQ(b.Read(ib.fp()), 1);
        EXPECT_EQ(a.m_Color, c.backR12) << c.color;
        EXPECT_EQ(b.m_Color, c.back2000) << c.color;
    }

    // Red 1 alone would read as BYLAYER (-1): the index colour stands.
    {
        TextStream in("  0\nCIRCLE\n 62\n4\n420\n65536\n");
        ACAD_CIRCLE e;
        ASSERT_EQ(e.Read(in.fp()), 1);
        EXPECT_EQ(e.m_Color, 4);
    }

    // Every record with a colour writes it the same way.
    std::unique_ptr<ACAD_ENTITY> all[] = {
        std::unique_ptr<ACAD_ENTITY>(new ACAD_LINE),
        std::unique_ptr<ACAD_ENTITY>(new ACAD_TEXT),
        std::unique_ptr<ACAD_ENTITY>(new ACAD_ARC),
        std::unique_ptr<ACAD_ENTITY>(new ACAD_SOLID),
        std::unique_ptr<ACAD_ENTITY>(new ACAD_3DFACE),
        std::unique_ptr<ACAD_ENTITY>(new ACAD_POLYLINE),
        std::unique_ptr<ACAD_ENTITY>(new ACAD_DIMENSION),
    };
    for (auto& e : all) {
        e->m_Color = -static_cast<int>(RGB(255, 128, 0));
        const std::string ac = CaptureWrites([&](FILE* fp) { e->Write2000(fp); });
        EXPECT_NE(ac.find(" 62\n30\n420\n16744448\n"), std::string::npos) << e->GetType();
        TextStream in(ac);
        e->Read(in.fp());
        EXPECT_EQ(e->m_Color, -static_cast<int>(RGB(255, 128, 0))) << e->GetType();
    }

    // Vertices carry their own colour.
    ACAD_POLYLINE pl;
    ACAD_POLYLINE::ACAD_VERTEX v;
    v.m_Color = -static_cast<int>(RGB(0, 0, 200));
    pl.AddVertex(v);
    const std::string r12 = CaptureWrites([&](FILE* fp) { pl.Write(fp); });
    EXPECT_NE(r12.find("  0\nVERTEX\n  8\n0\n 62\n"), std::string::npos);
}

TEST(Colours, PointReadsItsColourAndLineType)
{
    TextStream in("  0\nPOINT\n  8\nA\n  6\nDASHED\n 62\n5\n 10\n1\n  0\nPOINT\n  8\nB\n");
    ACAD_POINT pt;
    ASSERT_EQ(pt.Read(in.fp()), 1);
    EXPECT_EQ(pt.m_Color, 5);
    EXPECT_STREQ(pt.m_LType, "DASHED");
    EXPECT_FLOAT_EQ(pt.x, 1);
    // The output of a point stays as it was: no line type, no colour.
    const std::string out = CaptureWrites([&](FILE* fp) { pt.Write(fp); });
    EXPECT_EQ(out.find("  6\n"), std::string::npos);
    EXPECT_EQ(out.find(" 62\n"), std::string::npos);
    // A point without them is BYLAYER again.
    ASSERT_EQ(pt.Read(in.fp()), 1);
    EXPECT_EQ(pt.m_Color, -1);
    EXPECT_STREQ(pt.m_LType, "BYLAYER");
}

TEST(DimensionRecord, SubclassFollowsTheLowThreeBitsOfTheType)
{
    const struct {
        int type;
        const char* marker;
        bool rotated;
        const char* point;
    } cases[] = {
        {0, "AcDbAlignedDimension", true, " 13\n"},
        {1, "AcDbAlignedDimension", false, " 14\n"},
        {33, "AcDbAlignedDimension", false, " 14\n"},
        {160, "AcDbAlignedDimension", true, " 13\n"},
        {2, "AcDb2LineAngularDimension", false, " 16\n"},
        {3, "AcDbDiametricDimension", false, " 15\n"},
        {4, "AcDbRadialDimension", false, " 15\n"},
        {36, "AcDbRadialDimension", false, " 40\n"},
        {5, "AcDb3PointAngularDimension", false, " 16\n"},
        {6, "AcDbOrdinateDimension", false, " 14\n"},
        {70, "AcDbOrdinateDimension", false, " 13\n"},
        {7, nullptr, false, nullptr},
    };
    for (const auto& c : cases) {
        ACAD_DIMENSION d;
        d.Type = c.type;
        const std::string ac = CaptureWrites([&](FILE* fp) { d.Write2000(fp); });
        const size_t type = ac.find(" 70\n" + std::to_string(c.type) + "\n  1\n\n");
        ASSERT_NE(type, std::string::npos) << c.type;
        const std::string tail = ac.substr(type);
        if (c.marker) {
            EXPECT_NE(tail.find(std::string("100\n") + c.marker + "\n"), std::string::npos)
                << c.type;
            EXPECT_NE(tail.find(c.point), std::string::npos) << c.type;
        } else {
            EXPECT_EQ(tail.find(" 13\n"), std::string::npos) << c.type;
            EXPECT_EQ(tail.find(" 40\n"), std::string::npos) << c.type;
        }
        EXPECT_EQ(tail.find("AcDbRotatedDimension") != std::string::npos, c.rotated) << c.type;
        EXPECT_EQ(tail.find(" 50\n") != std::string::npos, c.rotated) << c.type;
        // The R12 form writes every point whatever the type.
        const std::string r12 = CaptureWrites([&](FILE* fp) { d.Write(fp); });
        EXPECT_NE(r12.find(" 36\n0.00\n 40\n100.00\n 50\n0.00\n"), std::string::npos);
    }
}

TEST(GroupCode, KeywordsAreWholeLinesWithTheirLineEnd)
{
    const struct {
        const char* line;
        int expected;
    } cases[] = {
        {"HATCH\n", 1}, {"HATCH\r\n", 1}, {"HATCH", 0},
        {"ENDSEC", 0},  {"VERTEX\r", 0},  {"LINE\n\n", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDXFKeyword(c.line), c.expected) << c.line;
}

} // namespace

// A code line is an integer whatever blanks and tabs stand around it; the records see it in
// their own form. A line that holds no integer ends the stream's reading where it stands.
TEST(GroupCode, CodeLinesAreIntegersWhateverTheirPadding)
{
    const struct {
        const char* line;
        const char* form; // nullptr: refused
        int code;
    } cases[] = {
        {"  0", "  0", 0},     {"0", "  0", 0},        {"0  ", "  0", 0},
        {"\t0", "  0", 0},     {" 0\t", "  0", 0},     {"  0\r", "  0", 0},
        {"10", " 10", 10},     {" 10", " 10", 10},     {"10   ", " 10", 10},
        {"  100", "100", 100}, {"1000", "1000", 1000}, {" 1071 ", "1071", 1071},
        {"+5", "  5", 5},      {"-1", " -1", -1},      {"007", "  7", 7},
        {"", nullptr, 0},      {"  ", nullptr, 0},     {"x", nullptr, 0},
        {"1 0", nullptr, 0},   {"0x10", nullptr, 0},   {"1.5", nullptr, 0},
        {"--1", nullptr, 0},   {"LINE", nullptr, 0},   {"999999999", nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("  0\nLINE\n") + c.line + "\nvalue\n  8\nA\n";
        TextStream in(text);
        DxfLine code, value;
        ASSERT_TRUE(code.ReadCode(in.fp()));
        value.Read(in.fp());
        DxfClearCodeLineFault(in.fp());
        const bool read = code.ReadCode(in.fp());
        long pos = -1;
        if (c.form == nullptr) {
            EXPECT_FALSE(read) << '"' << c.line << '"';
            ASSERT_TRUE(DxfCodeLineFault(in.fp(), pos)) << '"' << c.line << '"';
            EXPECT_EQ(pos, 9) << '"' << c.line << '"';
            // The reading ends there: nothing more is read from the stream.
            EXPECT_FALSE(code.ReadCode(in.fp())) << '"' << c.line << '"';
            DxfClearCodeLineFault(in.fp());
            EXPECT_FALSE(DxfCodeLineFault(in.fp(), pos));
        } else {
            ASSERT_TRUE(read) << '"' << c.line << '"';
            EXPECT_STREQ(code.c_str(), c.form) << '"' << c.line << '"';
            EXPECT_EQ(code.Code(), c.code) << '"' << c.line << '"';
            EXPECT_FALSE(DxfCodeLineFault(in.fp(), pos)) << '"' << c.line << '"';
        }
    }
}

// Records read the same from files that pad their codes in other ways; a record ends at a code
// 0 line whatever its padding and leaves that line as the file wrote it.
TEST(GroupCode, RecordsReadTheSameWhateverTheCodesPadding)
{
    const char* const forms[] = {"%3d", "%d", "%-3d", "\t%d", "%d\t", "%5d"};
    for (const char* f : forms) {
        auto pair = [&](int code, const char* value) {
            char c[16];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral" // the paddings of the table above
            snprintf(c, sizeof c, f, code);
#pragma GCC diagnostic pop
            return std::string(c) + "\n" + value + "\n";
        };
        const std::string text = pair(0, "LINE") + pair(8, "WALL") + pair(62, "3") +
                                 pair(10, "1.5") + pair(20, "2.5") + pair(11, "4") + pair(21, "5") +
                                 pair(1001, "DEZUDO") + pair(1000, "WQEX") + pair(1002, "{") +
                                 pair(1071, "7") + pair(1002, "}") + pair(0, "CIRCLE");
        TextStream in(text);
        ACAD_LINE line;
        ASSERT_EQ(line.Read(in.fp()), 1) << f;
        EXPECT_STREQ(line.m_Layer, "WALL") << f;
        EXPECT_EQ(line.m_Color, 3) << f;
        EXPECT_FLOAT_EQ(line.x1, 1.5f) << f;
        EXPECT_FLOAT_EQ(line.y2, 5.0f) << f;
        EXPECT_EQ(line.z2, 0.0f) << f; // a two-dimensional line
        EXPECT_EQ(line.GetGJIndex(), 7) << f;
        EXPECT_EQ(in.Rest(), pair(0, "CIRCLE")) << f;
    }
}
