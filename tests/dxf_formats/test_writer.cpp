// The writer interface: table additions, the HEADER and TABLES text, section and block
// brackets, the entity writers' checks and values, modes, and write failures.
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FormatsTest.h"

using namespace v3dtest;

namespace {

// These tests drive a DXF document through its table additions, section brackets and entity
// writers, and check the results in its fields or in the finished file. New_MemDxf starts a
// document that keeps written entities in m_EntityList and leaves the brackets without output,
// while New opens a file that the same calls fill with text. In file mode the calls run in the
// order New, Write_Tables, the block brackets if there are blocks, Begin_Entity, the entity
// writers, Close. Boxes() hands over the messages reported since it was last asked, so each check
// sees just the reports of the calls before it.
class Writer : public FormatsTest {};

TEST_F(Writer, TableAdditions)
{
    DXF d;
    ASSERT_EQ(d.New_MemDxf(), 1);
    // m_Num counts the records per table and is indexed by the DXF_TABLE_ constants; a new
    // document has one default record in each of these four.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.m_Num[i], 1) << i;
    EXPECT_STREQ(d.m_pLType[0].m_Name, "CONTINUOUS");
    EXPECT_STREQ(d.m_pLayer[0].m_Name, "0");
    EXPECT_STREQ(d.m_pStyle[0].m_Name, "STANDARD");
    EXPECT_STREQ(d.m_pDimStyle[0].m_Name, "STANDARD");

    // One dash more than a line type may have. Odd indexes are negative, so the last of 30 dashes,
    // index 29, is -1.
    float dashes[31];
    for (int i = 0; i < 31; ++i) dashes[i] = i % 2 ? -1.0f : 1.0f;
    // A name already present gives its record unchanged.
    EXPECT_EQ(d.Add_LType("CONTINUOUS", "other", 2, 2, dashes, 3), &d.m_pLType[0]);
    // Still no dashes, although the call above passed two: the arguments are dropped when the name
    // exists.
    EXPECT_EQ(d.m_pLType[0].m_DashCount, 0);
    EXPECT_EQ(d.Add_LType("LONG", "31 dashes", 31, 31, dashes, 1), nullptr);
    ACAD_LTYPE* lt = d.Add_LType("DASH30", "30 dashes", 30, 30, dashes, 0.5f);
    ASSERT_NE(lt, nullptr);
    EXPECT_EQ(lt->m_DashCount, 30);
    EXPECT_FLOAT_EQ(lt->m_DashLengths[29], -1.0f);
    EXPECT_FLOAT_EQ(lt->m_ScaleFactor, 0.5f);

    // Unlike Add_LType, Add_Layer answers a name in use with nullptr, not with the existing
    // record.
    EXPECT_EQ(d.Add_Layer("0", 7, "CONTINUOUS"), nullptr);
    EXPECT_EQ(d.Add_Layer("X", 1, "DASHED"), nullptr); // no such line type yet
    // A layer names its line type, so the type has to be in the table first; after this the call
    // refused above succeeds with the same arguments.
    ASSERT_NE(d.Add_LType("DASHED", "Dashed", 2, 0.75f, dashes, 1), nullptr);
    ACAD_LAYER* la = d.Add_Layer("X", 1, "DASHED");
    ASSERT_NE(la, nullptr);
    EXPECT_EQ(la->m_Flags, 0);
    EXPECT_EQ(la->m_Color, 1);
    EXPECT_EQ(d.Add_Layer("X", 2, "DASHED"), nullptr);

    // The default style holds the first of the 100 records.
    for (int i = 0; i < 99; ++i)
        ASSERT_NE(d.Add_STyle(("S" + std::to_string(i)).c_str(), "txt", "hztxt", 0, 0.8f), nullptr)
            << i;
    EXPECT_EQ(d.Add_STyle("ONE_MORE", "txt", "", 0, 1), nullptr);
    EXPECT_EQ(d.Add_TrueType_STyle("S5", "simsun.ttf", 0, 1), nullptr); // name in use
    // Index 1 is S0, the first style of the loop, since STANDARD holds index 0.
    EXPECT_STREQ(d.m_pStyle[1].m_BigFontFile, "hztxt");

    // DIMAUNIT and DIMTAD are not taken straight from an argument. This style, with an empty arrow
    // name, gets 1 and 2; the next one, with an arrow block, gets 0 and 1.
    ACAD_DIMSTYLE* noArrow =
        d.Add_DimStyle("A", 0, 2, 0, 0.7f, 1, 0, "STANDARD", 3, "", 100, 1, 1, 7);
    ASSERT_NE(noArrow, nullptr);
    EXPECT_EQ(noArrow->DIMAUNIT, 1);
    EXPECT_EQ(noArrow->DIMTAD, 2);
    ACAD_DIMSTYLE* arrow =
        d.Add_DimStyle("B", 0.5f, 2, 1, 0.7f, 1.5f, 2, "S0", 3.5f, "ARCHITECTURE", 50, 2, 0.5f, 3);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->DIMAUNIT, 0);
    EXPECT_EQ(arrow->DIMTAD, 1);
    EXPECT_FLOAT_EQ(arrow->DIMDLE, 0.5f);
    EXPECT_FLOAT_EQ(arrow->DIMEXO, 1.0f);
    EXPECT_FLOAT_EQ(arrow->DIMASZ, 1.5f);
    EXPECT_EQ(arrow->DIMDEC, 2);
    EXPECT_STREQ(arrow->DIMTXSTY, "S0");
    EXPECT_FLOAT_EQ(arrow->DIMTXT, 3.5f);
    EXPECT_STREQ(arrow->DIMBLK, "ARCHITECTURE");
    EXPECT_FLOAT_EQ(arrow->DIMSCALE, 50.0f);
    EXPECT_FLOAT_EQ(arrow->DIMLFAC, 2.0f);
    EXPECT_FLOAT_EQ(arrow->DIMRND, 0.5f);
    EXPECT_EQ(arrow->DIMCLRT, 3);
    EXPECT_EQ(d.Add_DimStyle("B", 0, 0, 0, 0, 0, 0, "", 0, "", 0, 0, 0, 0), nullptr);
    // STANDARD, A and B: the refused second B did not raise the count.
    EXPECT_EQ(d.m_Num[DXF_TABLE_DIMSTYLE], 3);
    // Refused table additions return nullptr silently, whereas the entity writers also report a
    // message.
    EXPECT_TRUE(Boxes().empty());

    // Memory mode: the tables are not written and the handles stay.
    const int handle = d.m_pLayer[0].m_Handle;
    EXPECT_EQ(d.Write_Tables(), 1);
    EXPECT_EQ(d.m_pLayer[0].m_Handle, handle);
}

TEST_F(Writer, HeaderTablesAndBlockBrackets)
{
    const std::string path = tmp.File("t.dxf");
    DXF d;
    ASSERT_EQ(d.New(path.c_str()), 1);
    EXPECT_EQ(d.m_bMemDxf, 0);
    ASSERT_EQ(d.Write_Tables(), 1);
    ASSERT_EQ(d.Begin_AllBlocks(), 1);
    // The last two arguments, "x" and "y", do not show up in the file: in the text expected below,
    // ENDBLK follows directly on the group 30 value.
    ASSERT_EQ(d.Begin_OneBlock("*D3", 1.5f, 2, 0, "0", "x", "y"), 1);
    ASSERT_EQ(d.End_OneBlock(), 1);
    ASSERT_EQ(d.Begin_OneBlock("DOOR", 0, 0, 0, "0", "", ""), 1);
    ASSERT_EQ(d.End_OneBlock(), 1);
    ASSERT_EQ(d.End_AllBlocks(), 1);
    ASSERT_EQ(d.Begin_Entity(), 1);
    // End_Entity was not called, yet the tail expected below still has the closing ENDSEC and the
    // EOF.
    ASSERT_EQ(d.Close(), 1);
    const std::string t = tmp.Read("t.dxf");
    // Group codes are padded to three columns. The text stops right after the second SECTION,
    // before that section's name.
    const std::string head = "  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_936\n  "
                             "9\n$LTSCALE\n 40\n1.000000\n"
                             "  0\nENDSEC\n  0\nSECTION\n";
    EXPECT_EQ(t.substr(0, head.size()), head);
    // Four tables of a new document, each with its one record, after the APPID table.
    for (const char* name : {"APPID", "LTYPE", "LAYER", "STYLE", "DIMSTYLE"})
        EXPECT_EQ(CountPairs(t, "  2", name), 1) << name;
    EXPECT_EQ(CountPairs(t, "  0", "TABLE"), 5);
    EXPECT_EQ(CountPairs(t, "  0", "ENDTAB"), 5);
    const size_t appid = t.find("  2\nAPPID\n  5\n");
    ASSERT_NE(appid, std::string::npos);
    // The search text is 14 characters long (4 + 6 + 4), so the number starts 14 past its
    // beginning. Handles are written in hexadecimal, hence base 16; strtol stops at the line end.
    const long h = strtol(t.c_str() + appid + 14, nullptr, 16);
    // The start is not a fixed number, so the test reads it back and checks its range; the lowest
    // value, 5000, stands in the file as 1388.
    EXPECT_GE(h, 5000);
    EXPECT_LE(h, 5000 + 32767);
    char apps[200];
    // The table takes the handle h and its two records the next two numbers, so the expected text
    // can only be built once h has been read.
    snprintf(apps, sizeof apps,
             "  0\nAPPID\n  5\n%lX\n  2\nACAD\n 70\n     0\n  0\nAPPID\n  5\n%lX\n  2\nDEZUDO\n",
             h + 1, h + 2);
    EXPECT_NE(t.find(apps), std::string::npos);
    EXPECT_NE(t.find("  2\nLAYER\n 70\n1\n"), std::string::npos);
    // Block flags from the name: 1 for an anonymous block.
    EXPECT_NE(t.find("  0\nBLOCK\n  8\n0\n  2\n*D3\n 70\n1\n 10\n1.50\n 20\n2.00\n 30\n0.00\n"
                     "  0\nENDBLK\n"),
              std::string::npos);
    EXPECT_NE(t.find("  2\nDOOR\n 70\n0\n"), std::string::npos);
    EXPECT_NE(t.find("  0\nSECTION\n  2\nBLOCKS\n"), std::string::npos);
    const std::string tail = "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    // Needed before the subtraction below: with a file shorter than the tail the unsigned
    // difference would wrap and substr would throw.
    ASSERT_GT(t.size(), tail.size());
    EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
    // Nothing more after Close, and the brackets need an open file.
    EXPECT_EQ(d.Close(), 1);
    EXPECT_EQ(d.Begin_Entity(), 0);
    EXPECT_EQ(d.Write_Tables(), 0);
    EXPECT_EQ(tmp.Read("t.dxf"), t);

    // An empty layer table stops the tables with a report.
    DXF e;
    ASSERT_EQ(e.New(tmp.File("e.dxf").c_str()), 1);
    // New has already put in the default layer, so the count is set to zero by hand to reach this
    // check.
    e.m_Num[DXF_TABLE_LAYER] = 0;
    EXPECT_EQ(e.Write_Tables(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Num_Layer <= 0 !"});

    // Memory documents: the brackets write nothing.
    DXF m;
    ASSERT_EQ(m.New_MemDxf(), 1);
    EXPECT_EQ(m.Begin_AllBlocks(), 1);
    EXPECT_EQ(m.Begin_OneBlock("B", 0, 0, 0, "0", "", ""), 1);
    EXPECT_EQ(m.End_OneBlock(), 1);
    EXPECT_EQ(m.End_AllBlocks(), 1);
    EXPECT_EQ(m.Begin_Entity(), 1);
    EXPECT_EQ(m.End_Entity(), 1);
    EXPECT_EQ(m.m_fp, nullptr);
    EXPECT_TRUE(Boxes().empty());

    // A file that cannot be made: 0 without a message, the document cleared.
    DXF n;
    EXPECT_EQ(n.New(tmp.File("no/such/folder.dxf").c_str()), 0);
    EXPECT_EQ(n.m_pLayer, nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Writer, EntityWritersCheckNamesInOrder)
{
    DXF d;
    ASSERT_EQ(d.New_MemDxf(), 1);
    CArray<float, float> hx, hy, hb;
    // The writers return different pointer types; the cast to void* lets one function signature
    // hold them all.
    struct Row {
        const char* name;
        std::function<void*()> call;
        const char* report;
    };
    const Row rows[] = {
        {"point layer", [&] { return (void*)d.Write_Point(0, 0, 0, "NONE"); },
         "Layer Name Error !"},
        {"line layer",
         [&] { return (void*)d.Write_Line(0, 0, 0, 1, 1, 0, 1, "NONE", "1", "NONE"); },
         "Layer Name Error !"},
        {"line line type",
         [&] { return (void*)d.Write_Line(0, 0, 0, 1, 1, 0, 1, "0", "1", "DASHDOT"); },
         "LType Name Error !"},
        {"text style only",
         [&] { return (void*)d.Write_Text(0, 0, 0, 1, 0, "t", "NOSTYLE", "0", "1", "BYLAYER"); },
         "Style Name Error !"},
        {"circle line type", [&] { return (void*)d.Write_Circle(0, 0, 0, 1, 1, "0", "1", "X"); },
         "LType Name Error !"},
        {"arc layer", [&] { return (void*)d.Write_Arc(0, 0, 0, 1, 0, 90, 1, "1", "1", "X"); },
         "Layer Name Error !"},
        {"polyline line type",
         [&] { return (void*)d.Write_Pline(0, 0, 0, 1, 1, 0, 0, 0, 1, "0", "1", "X"); },
         "LType Name Error !"},
        {"solid layer",
         [&] { return (void*)d.Write_Solid(0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, "x", "1", "X"); },
         "Layer Name Error !"},
        {"3D face line type",
         [&] { return (void*)d.Write_3DFace(0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, "0", "1", "X"); },
         "LType Name Error !"},
        {"hatch layer",
         [&] {
             return (void*)d.Write_Hatch(hx, hy, hb, "none.pat", "ANSI31", 0, 1, false, false, 0,
                                         "NONE", "1");
         },
         "Layer Name Error !"},
    };
    // Where both layer and line type are unknown, as in the "line layer" and "arc layer" rows,
    // just the layer is reported: the first failed check ends the call.
    for (const Row& r : rows) {
        EXPECT_EQ(r.call(), nullptr) << r.name;
        EXPECT_EQ(Boxes(), std::vector<std::string>{r.report}) << r.name;
    }
    // A refused call leaves no half-made entity in the list.
    EXPECT_EQ(d.m_EntityList.GetCount(), 0);
}

TEST_F(Writer, ColoursScalesAndHeights)
{
    DXF d;
    ASSERT_EQ(d.New_MemDxf(), 1);
    float dash[2] = {1, -1};
    ASSERT_NE(d.Add_LType("DASHED", "d", 2, 2, dash, 1.0f), nullptr);
    ASSERT_NE(d.Add_LType("HALF", "h", 2, 2, dash, 0.5f), nullptr);
    // Layer H uses HALF, so an entity drawn BYLAYER on it gets that type's factor of 0.5.
    ASSERT_NE(d.Add_Layer("H", 1, "HALF"), nullptr);
    ASSERT_NE(d.Add_STyle("HZ", "txt", "hztxt", 0, 0.75f), nullptr);
    ASSERT_NE(d.Add_STyle("FIX", "txt", "", 3.5f, 0.9f), nullptr);

    struct ColorRow {
        const char* text;
        int number;
    };
    // The number is read from the leading digits: "42abc" gives 42, and "red", which has none,
    // gives 0. BYLAYER is the one word here with a value of its own, 256.
    for (const ColorRow& c :
         {ColorRow{"BYLAYER", 256}, ColorRow{"1", 1}, ColorRow{"red", 0}, ColorRow{"42abc", 42}}) {
        ACAD_LINE* l = d.Write_Line(0, 0, 0, 1, 1, 0, 1, "0", c.text, "BYLAYER");
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->m_Color, c.number) << c.text;
    }
    struct ScaleRow {
        const char* layer;
        const char* ltype;
        float s;
        float expected;
    };
    // The expected scale is the given one times the factor of the line type in effect. BYLAYER
    // takes the layer's type, so H with 2 gives 2 * 0.5 = 1; a named type overrides the layer, so
    // H with CONTINUOUS stays at 2.
    const ScaleRow scales[] = {{"0", "BYLAYER", 3, 3},
                               {"0", "DASHED", 2, 2},
                               {"0", "HALF", 2, 1},
                               {"H", "BYLAYER", 2, 1},
                               {"H", "CONTINUOUS", 2, 2}};
    for (const ScaleRow& s : scales) {
        ACAD_LINE* l = d.Write_Line(0, 0, 0, 1, 1, 0, s.s, s.layer, "1", s.ltype);
        ASSERT_NE(l, nullptr);
        EXPECT_FLOAT_EQ(l->LTScale, s.expected) << s.layer << " " << s.ltype;
        EXPECT_EQ(l->m_pDXF, &d);
        ACAD_POLYLINE* p = d.Write_Pline(0, 0, 0, 1, 1, 0, 0, 0, s.s, s.layer, "1", s.ltype);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->LTScale, s.expected) << s.layer << " " << s.ltype;
        ACAD_CIRCLE* c = d.Write_Circle(0, 0, 0, 1, s.s, s.layer, "1", s.ltype);
        ASSERT_NE(c, nullptr);
        // For {"0", "HALF", 2} the line and polyline hold 1 but the circle holds 2: the line
        // type's factor is not applied to circles.
        EXPECT_FLOAT_EQ(c->LTScale, s.s); // kept as given
    }
    struct HeightRow {
        const char* style;
        float height;
        float expected;
        float width;
    };
    // A height of zero or less is replaced by the style's own: FIX turns 0 and -1 into 3.5 but
    // keeps 2. HZ has a height of 0 itself, so 0 remains. The width comes from the style in each
    // row.
    for (const HeightRow& h : {HeightRow{"HZ", 0, 0, 0.75f}, HeightRow{"FIX", 0, 3.5f, 0.9f},
                               HeightRow{"FIX", -1, 3.5f, 0.9f}, HeightRow{"FIX", 2, 2, 0.9f}}) {
        ACAD_TEXT* t = d.Write_Text(1, 2, 0, h.height, 0, "T", h.style, "0", "1", "BYLAYER");
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t->Height, h.expected) << h.style << " " << h.height;
        EXPECT_FLOAT_EQ(t->Width, h.width);
    }
    // Arrays: the vertices carry the given values; flag 1 closes.
    float x[3] = {0, 1, 2}, y[3] = {3, 4, 5}, z[3] = {0, 0, 1}, b[3] = {0.1f, 0.2f, 0.3f};
    float w0[3] = {1, 2, 3}, w1[3] = {4, 5, 6};
    ACAD_POLYLINE* p = d.Write_Pline(3, x, y, z, b, 1, w0, w1, 1, "0", "7", "BYLAYER");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Flag, 1);
    // x2 and y2 hold the second vertex, (1, 4) in these arrays.
    EXPECT_FLOAT_EQ(p->x2, 1.0f);
    EXPECT_FLOAT_EQ(p->y2, 4.0f);
    const auto v = Vertices(*p);
    ASSERT_EQ(v.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(v[i]->Bulge, b[i]);
        EXPECT_EQ(v[i]->m_Color, 7);
    }
    // The returned polyline is a separate object from the document's m_Polyline, though both end
    // up with the three vertices.
    EXPECT_NE(p, &d.m_Polyline);
    EXPECT_EQ(Vertices(d.m_Polyline).size(), 3u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Writer, FileOpeningsEndMemoryMode)
{
    // A document used in memory and then started as a file writes a whole file.
    const std::string path = tmp.File("after_memory.dxf");
    DXF d;
    ASSERT_EQ(d.New_MemDxf(), 1);
    ASSERT_NE(d.Write_Line(0, 0, 0, 1, 1, 0, 1, "0", "1", "BYLAYER"), nullptr);
    // New on a document already in use discards its entities: the line written in memory is not in
    // the file, which is why one LINE is counted below and not two.
    ASSERT_EQ(d.New(path.c_str()), 1);
    EXPECT_EQ(d.m_bMemDxf, 0);
    EXPECT_EQ(d.m_EntityList.GetCount(), 0);
    ASSERT_EQ(d.Write_Tables(), 1);
    ASSERT_EQ(d.Begin_Entity(), 1);
    ACAD_POINT* a = d.Write_Point(1, 2, 3, "0");
    ACAD_POINT* b = d.Write_Point(4, 5, 6, "0");
    // In file mode the writer returns the document's own m_Point each time, so the second call
    // reuses the object that a points to; its values last only until the next point.
    EXPECT_EQ(a, &d.m_Point);
    EXPECT_EQ(a, b);
    ASSERT_NE(d.Write_Line(0, 0, 0, 7, 8, 0, 1, "0", "1", "BYLAYER"), nullptr);
    EXPECT_EQ(d.m_EntityList.GetCount(), 0);
    ASSERT_EQ(d.Close(), 1);
    const std::string t = tmp.Read("after_memory.dxf");
    EXPECT_EQ(CountPairs(t, "  0", "POINT"), 2);
    EXPECT_EQ(CountPairs(t, "  0", "LINE"), 1);
    EXPECT_EQ(CountPairs(t, "  0", "EOF"), 1);

    DXF r;
    // Puts the reader in memory mode first, so that Open has a mode to end.
    ASSERT_EQ(r.Open_MemDxf(), 1);
    ASSERT_EQ(r.Open(path.c_str()), 1);
    EXPECT_EQ(r.m_bMemDxf, 0);
    // Read_One_Entity returns the type and leaves the values in the matching member; the first
    // entity in the file is the point (1, 2, 3), hence z is 3.
    EXPECT_EQ(r.Read_One_Entity(), ACAD_POINT_TYPE);
    EXPECT_FLOAT_EQ(r.m_Point.z, 3.0f);
}

TEST_F(Writer, WriteFailuresAreReportedOnce)
{
    // On Linux this device opens normally but fails writes with "no space left", which gives a
    // repeatable disk-full error. Systems without it skip the test.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    DXF d;
    ASSERT_EQ(d.New("/dev/full"), 1);
    ASSERT_EQ(d.Write_Tables(), 1); // still in the stream's buffer
    ASSERT_EQ(d.Begin_Entity(), 1);
    int written = 0;
    ACAD_LINE* l = nullptr;
    // The upper bound only keeps the loop from running forever if no failure is ever returned.
    for (int i = 0; i < 100000; ++i) {
        l = d.Write_Line(0, 0, 0, 1, 1, 0, 1, "0", "1", "BYLAYER");
        if (l == nullptr) break;
        ++written;
    }
    EXPECT_EQ(l, nullptr); // once the buffer went to the full device
    // More than 1000 lines must succeed first, because a write counts as good while its text still
    // fits in the buffer.
    EXPECT_GT(written, 1000);
    // The error sticks: later writes keep returning nullptr.
    EXPECT_EQ(d.Write_Line(0, 0, 0, 1, 1, 0, 1, "0", "1", "BYLAYER"), nullptr);
    EXPECT_EQ(d.Close(), 0);
    // Close gives up the file even when it returns 0, so the document is not left holding an open
    // stream.
    EXPECT_EQ(d.m_fp, nullptr);
    // One message covers the failed writes and the failed Close together.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error writing DXF file /dev/full !"});

    // A failure seen only when the file is closed.
    DXF c;
    ASSERT_EQ(c.New("/dev/full"), 1);
    ASSERT_EQ(c.Write_Tables(), 1);
    // The tables alone stay in the buffer, so Write_Tables succeeds and the flush on closing is
    // the first to meet the full device.
    EXPECT_EQ(c.Close(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error writing DXF file /dev/full !"});
}

} // namespace
