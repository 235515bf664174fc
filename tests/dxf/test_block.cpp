// Block definitions and block references: texts, reading with the entities of a block, the
// renumbering AC1015 output and deep copies.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Vantrel3DBIM.h"
#include "tests/common/MemStream.h"

using v3dtest::CaptureWrites;
using v3dtest::TextStream;

namespace {

// Collects the entity types of a block in list order, so that one comparison checks count, kinds
// and order together. GetNext hands out the current element and moves pos on, and pos becomes null
// after the last one. An empty list therefore gives an empty vector.
std::vector<ACAD_Entity_Type> Types(ACAD_BLOCK& b)
{
    std::vector<ACAD_Entity_Type> out;
    POSITION pos = b.Entities.GetHeadPosition();
    while (pos) out.push_back(static_cast<ACAD_ENTITY*>(b.Entities.GetNext(pos))->GetType());
    return out;
}

// Same walk as Types, but hands out the entities themselves. The pointers are borrowed: the block
// keeps the objects, so a caller must not delete them or use them after the block has dropped its
// list.
std::vector<ACAD_ENTITY*> Items(ACAD_BLOCK& b)
{
    std::vector<ACAD_ENTITY*> out;
    POSITION pos = b.Entities.GetHeadPosition();
    while (pos) out.push_back(static_cast<ACAD_ENTITY*>(b.Entities.GetNext(pos)));
    return out;
}

// The values of every "  5" pair of a text, in order.
std::vector<std::string> Handles(const std::string& text)
{
    std::vector<std::string> out;
    // The newline in front of the code ties the match to a whole line, so a longer code or value
    // ending in 5 is not taken for a handle. A pair at the very start of a text would be missed,
    // but the texts passed here begin with a "  0" pair.
    for (size_t at = text.find("\n  5\n"); at != std::string::npos;
         at = text.find("\n  5\n", at + 1)) {
        // The pattern is five characters long, so the value starts at at + 5. In "  0\nBLOCK\n
        // 5\n64\n" the match is at 9, v is 14 and the next newline is at 16, which gives the two
        // characters "64".
        const size_t v = at + 5;
        out.push_back(text.substr(v, text.find('\n', v) - v));
    }
    return out;
}

// Entity texts that begin with their own "  0" pair and have no terminator, so tests can join them
// in any order between a block header and its end.
const char kLine[] = "  0\nLINE\n  8\nA\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n";
const char kCircle[] = "  0\nCIRCLE\n  8\nA\n 10\n5\n 20\n5\n 30\n0\n 40\n2\n";

// A complete header followed by a line and a circle, with no ENDBLK. Each case below appends what
// comes next in the file.
const char kOpenBlock[] = "  0\nBLOCK\n  8\n0\n  2\nOPEN\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
                          "  0\nLINE\n  8\nA\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n"
                          "  0\nCIRCLE\n  8\nA\n 10\n5\n 20\n5\n 30\n0\n 40\n2\n";

TEST(Block, AnUnclosedBlockEndsBeforeTheNextSectionOrBlock)
{
    const struct {
        const char* what;
        std::string after; // what follows the unclosed block; the reader must leave it whole
    } cases[] = {
        {"end of the blocks section",
         "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  8\n0\n  0\nENDSEC\n  0\nEOF\n"},
        {"next block", "  0\nBLOCK\n  2\nNEXT\n  0\nENDBLK\n  0\nENDSEC\n"},
        {"end of file record", "  0\nEOF\n"},
    };
    // To notice the end, the reader has to take in a "  0" pair that belongs to someone else.
    // Rest() must still begin with that pair, or the caller would miss the ENDSEC, BLOCK or EOF
    // that steers its own loop.
    for (const auto& c : cases) {
        TextStream in(kOpenBlock + c.after);
        ACAD_BLOCK b;
        ASSERT_EQ(b.Read(in.fp()), 1) << c.what;
        EXPECT_STREQ(b.Name, "OPEN") << c.what;
        EXPECT_EQ(b.Entities.GetCount(), 2) << c.what;
        EXPECT_EQ(in.Rest(), c.after) << c.what;
    }
}

} // namespace

TEST(Insert, DefaultAndSmallScaleTexts)
{
    ACAD_INSERT ins;
    ins.m_Handle = 0x1A;
    // The R12 form leaves the handle out even though one is set, while the AC1015 form below
    // writes it in hexadecimal, 0x1A as "1A". An empty block name still gets its value line,
    // because dropping it would shift the code and value pairs that follow.
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { ins.Write(fp); }),
              "  0\nINSERT\n  8\n0\n  2\n\n 10\n0.00\n 20\n0.00\n 30\n0.00\n 41\n1.000000\n"
              " 42\n1.000000\n 50\n0.00\n");
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { ins.Write2000(fp); }),
              "  0\nINSERT\n  5\n1A\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\n\n"
              " 10\n0.00\n 20\n0.00\n 30\n0.00\n 41\n1.000000\n 42\n1.000000\n 50\n0.00\n");
    // A small scale stays a scale.
    ins.XScale = 0.001f;
    ins.YScale = -0.0025f;
    strcpy(ins.BlockName, "COL");
    const std::string out = CaptureWrites([&](FILE* fp) { ins.Write2000(fp); });
    // Scales are written with six decimals. With the two decimals used for coordinates, 0.001
    // would become 0.00 and the reference would read back with no size.
    EXPECT_NE(out.find(" 41\n0.001000\n 42\n-0.002500\n"), std::string::npos) << out;
    TextStream in(out);
    ACAD_INSERT back;
    ASSERT_EQ(back.Read(in.fp()), 1);
    EXPECT_FLOAT_EQ(back.XScale, 0.001f);
    EXPECT_FLOAT_EQ(back.YScale, -0.0025f);
    EXPECT_STREQ(back.BlockName, "COL");
}

TEST(Insert, ReadKeepsNoColourAndEndsBeforeAnAttribute)
{
    // The fixture carries a colour (62) and extended data after the ordinary groups. The ATTRIB
    // that follows has a group 10 of its own, so reading too far would turn x from 1 into 100.
    TextStream in("  0\nINSERT\n  8\nL1\n  2\nDOOR\n  6\nDASHED\n 62\n3\n 10\n1\n 20\n2\n 30\n3\n"
                  " 41\n2\n 42\n3\n 50\n90\n1001\nDEZUDO\n1000\nWQEX\n1002\n{\n1071\n9\n1002\n}\n"
                  "  0\nATTRIB\n  2\nTAG\n 10\n100\n  0\nSEQEND\n");
    ACAD_INSERT ins;
    ASSERT_EQ(ins.Read(in.fp()), 1);
    EXPECT_STREQ(ins.m_Layer, "L1");
    EXPECT_STREQ(ins.BlockName, "DOOR");
    // The 3 of group 62 is not taken over; the colour stays at -1.
    EXPECT_EQ(ins.m_Color, -1);
    EXPECT_EQ(ins.x, 1.0f);
    EXPECT_EQ(ins.y, 2.0f);
    EXPECT_EQ(ins.z, 3.0f);
    EXPECT_EQ(ins.XScale, 2.0f);
    EXPECT_EQ(ins.YScale, 3.0f);
    EXPECT_EQ(ins.Angle, 90.0f);
    // The index comes from the 1071 value inside the braces of the extended data.
    EXPECT_EQ(ins.GetGJIndex(), 9);
    EXPECT_EQ(in.Rest(), "  0\nATTRIB\n  2\nTAG\n 10\n100\n  0\nSEQEND\n");

    // The handle is compared by itself because the R12 text does not contain it, so equal texts
    // alone would not show that it was copied.
    ACAD_INSERT copy(ins);
    EXPECT_EQ(copy.m_Handle, ins.m_Handle);
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { copy.Write(fp); }),
              CaptureWrites([&](FILE* fp) { ins.Write(fp); }));
}

TEST(Block, EmptyBlockTextsAndReading)
{
    ACAD_BLOCK b;
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { b.Write(fp); }),
              "  0\nBLOCK\n  8\n0\n  2\n0\n 70\n0\n 10\n0.00\n 20\n0.00\n 30\n0.00\n  1\n\n"
              "  0\nENDBLK\n");
    b.m_Handle = 0x20;
    // next is purely an output here: it goes in as 0, yet numbering starts from m_Handle. The
    // block takes 0x20, its end record 0x21, and next comes back as 0x22.
    long next = 0;
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { b.Write2000(fp, next); }),
              "  0\nBLOCK\n  5\n20\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\n0\n 70\n0\n"
              " 10\n0.000000\n 20\n0.000000\n 30\n0.000000\n  3\n0\n  1\n\n"
              "  0\nENDBLK\n  5\n21\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n");
    EXPECT_EQ(next, 0x22);

    // The same object is read into again, so the values of the fixture must replace the defaults.
    TextStream in(
        "  0\nBLOCK\n  8\nB\n  2\nEMPTY\n 70\n2\n 10\n1\n 20\n2\n 30\n3\n  0\nENDBLK\n  8\nB\n"
        "  0\nBLOCK\n");
    ASSERT_EQ(b.Read(in.fp()), 1);
    EXPECT_STREQ(b.Name, "EMPTY");
    EXPECT_STREQ(b.m_Layer, "B");
    EXPECT_EQ(b.Flags, 2);
    EXPECT_EQ(b.z, 3.0f);
    EXPECT_EQ(b.Entities.GetCount(), 0);
    // Reading stops right after the ENDBLK pair. The end record's own groups, here its layer, stay
    // on the stream for the caller to pass over.
    EXPECT_EQ(in.Rest(), "  8\nB\n  0\nBLOCK\n");

    // The record name must match as a whole, so BLOCKS is refused with 0. The refused read still
    // resets the block: its name is "0" again, not the EMPTY of the read before.
    TextStream wrong("  0\nBLOCKS\n  2\nX\n");
    EXPECT_EQ(b.Read(wrong.fp()), 0);
    EXPECT_STREQ(b.Name, "0");
}

// The AC1015 writer numbers the block, each entity and the block end from the block's handle on
// and hands back the first number not used.
TEST(Block, Write2000RenumbersItsEntities)
{
    TextStream in(std::string("  0\nBLOCK\n  8\n0\n  2\nB1\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n") +
                  kLine + kCircle + "  0\nENDBLK\n");
    ACAD_BLOCK b;
    ASSERT_EQ(b.Read(in.fp()), 1);
    ASSERT_EQ(Types(b), (std::vector<ACAD_Entity_Type>{ACAD_LINE_TYPE, ACAD_CIRCLE_TYPE}));
    // 100 is 0x64, so the texts show 64 for the block, 65 for the line, 66 for the circle and 67
    // for the block end, leaving 104 as the next free number.
    b.m_Handle = 100;
    long next = 0;
    const std::string out = CaptureWrites([&](FILE* fp) { EXPECT_EQ(b.Write2000(fp, next), 1); });
    EXPECT_EQ(Handles(out), (std::vector<std::string>{"64", "65", "66", "67"}));
    EXPECT_EQ(next, 104);
    const std::vector<ACAD_ENTITY*> items = Items(b);
    // The writer stores the new numbers in the entities as well as in the text, so writing in this
    // form changes the block.
    EXPECT_EQ(items[0]->m_Handle, 101u);
    EXPECT_EQ(items[1]->m_Handle, 102u);
    EXPECT_EQ(out.substr(0, out.find("  0\nLINE\n")),
              "  0\nBLOCK\n  5\n64\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\nB1\n 70\n0\n"
              " 10\n0.000000\n 20\n0.000000\n 30\n0.000000\n  3\nB1\n  1\n\n");
    EXPECT_EQ(out.substr(out.find("  0\nENDBLK\n")),
              "  0\nENDBLK\n  5\n67\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n");
}

TEST(Block, ReadsEveryEntityOfTheBlockAndPassesOverOtherObjects)
{
    // The attribute definition repeats header codes with other values (name TAG, flags 1, point
    // 9). If the header reader ran on into it, the checks of Name, m_Layer, Flags and x below
    // would fail.
    const std::string text =
        std::string("  0\nBLOCK\n  8\n0\n  2\nMIX\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n") +
        // An attribute definition right after the header ends the header.
        "  0\nATTDEF\n  8\nX\n  2\nTAG\n 70\n1\n 10\n9\n 20\n9\n 30\n9\n" + kLine +
        "  0\nELLIPSE\n 10\n0\n 20\n0\n 11\n5\n 21\n0\n 40\n0.5\n" + kCircle +
        "  0\nLWPOLYLINE\n  8\nA\n 90\n2\n 70\n1\n 10\n0\n 20\n0\n 10\n4\n 20\n0\n" +
        "  0\nINSERT\n  8\nA\n  2\nINNER\n 10\n1\n 20\n1\n" +
        "  0\nHATCH\n  8\nA\n  2\nSOLID\n 70\n1\n 71\n0\n 91\n1\n 92\n2\n 72\n0\n 73\n1\n 93\n0\n"
        " 97\n0\n 75\n1\n 76\n1\n 98\n0\n" +
        "  0\nENDBLK\n  8\n0\n  0\nBLOCK\n";
    TextStream in(text);
    ACAD_BLOCK b;
    ASSERT_EQ(b.Read(in.fp()), 1);
    EXPECT_STREQ(b.Name, "MIX");
    EXPECT_STREQ(b.m_Layer, "0");
    EXPECT_EQ(b.Flags, 0);
    EXPECT_EQ(b.x, 0.0f);
    // ATTDEF and ELLIPSE leave no entry, and the LWPOLYLINE arrives as an ordinary polyline. The
    // nested INSERT is kept as a reference by name, although no block INNER is defined here.
    EXPECT_EQ(Types(b),
              (std::vector<ACAD_Entity_Type>{ACAD_LINE_TYPE, ACAD_CIRCLE_TYPE, ACAD_POLYLINE_TYPE,
                                             ACAD_INSERT_TYPE, ACAD_HATCH_TYPE}));
    EXPECT_EQ(in.Rest(), "  8\n0\n  0\nBLOCK\n");
    EXPECT_STREQ(static_cast<ACAD_INSERT*>(Items(b)[3])->BlockName, "INNER");

    // What the block writes in R12 form reads back to the same text (the hatch's handle is the
    // copy's own).
    for (ACAD_ENTITY* e : Items(b)) e->m_Handle = 0x77;
    const std::string r12 = CaptureWrites([&](FILE* fp) { b.Write(fp); });
    TextStream again(r12);
    ACAD_BLOCK b2;
    ASSERT_EQ(b2.Read(again.fp()), 1);
    for (ACAD_ENTITY* e : Items(b2)) e->m_Handle = 0x77;
    // The comparison is between two written texts and not with the fixture, since the writer
    // formats numbers its own way: a 0 read from the fixture goes out as 0.00.
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { b2.Write(fp); }), r12);

    // And the AC1015 form reads back with the same entities (the polyline as its AC1015 form).
    long next = 0;
    // Writing this form renumbers the entities and replaces the 0x77 set above, so the check that
    // follows compares types and not texts.
    const std::string r15 = CaptureWrites([&](FILE* fp) { b.Write2000(fp, next); });
    TextStream again15(r15);
    ACAD_BLOCK b3;
    ASSERT_EQ(b3.Read(again15.fp()), 1);
    EXPECT_EQ(Types(b3), Types(b));
}

TEST(Block, ABlockWithoutItsEndRunsToTheEndOfTheStream)
{
    // Here the stream simply stops after the circle. That counts as a normal end: Read answers 1
    // and both entities are kept.
    TextStream in(std::string("  0\nBLOCK\n  2\nOPEN\n") + kLine + kCircle);
    ACAD_BLOCK b;
    ASSERT_EQ(b.Read(in.fp()), 1);
    EXPECT_EQ(Types(b), (std::vector<ACAD_Entity_Type>{ACAD_LINE_TYPE, ACAD_CIRCLE_TYPE}));
    EXPECT_EQ(in.Rest(), "");
}

// A deep copy holds entities of its own, in the source's order, and drops what the target held.
TEST(Block, DeepCopy)
{
    ACAD_BLOCK src;
    strcpy(src.Name, "SRC");
    strcpy(src.m_Layer, "L");
    strcpy(src.m_LType, "DASHED");
    src.x = 5;
    src.Flags = 2;
    src.m_EntityID = 3;
    src.SetXData1(8);
    // These entities are made with new and handed to the block's list; the test does not delete
    // them itself.
    ACAD_LINE* line = new ACAD_LINE;
    line->x2 = 7;
    ACAD_HATCH* hatch = new ACAD_HATCH;
    CArray<float, float> none;
    // Two pattern lines that differ in their angle, 10 and 20, with an empty dash array. The angle
    // at the head of the copied list shows below that their order was kept.
    hatch->setPatLines(10, 0, 0, 1, 1, 0, none);
    hatch->setPatLines(20, 0, 0, 1, 1, 0, none);
    ACAD_POLYLINE* pline = new ACAD_POLYLINE;
    src.Entities.AddTail(line);
    src.Entities.AddTail(hatch);
    src.Entities.AddTail(pline);

    ACAD_BLOCK dst;
    // Something for the assignment to drop: if the old list were kept, the circle would show up in
    // Types(dst).
    dst.Entities.AddTail(new ACAD_CIRCLE);
    dst = src;
    EXPECT_STREQ(dst.Name, "SRC");
    EXPECT_STREQ(dst.m_Layer, "L");
    // Assignment is not a full copy of the header: layer, base point, flags and entity ID come
    // across, but the line type and the extended data index do not.
    EXPECT_STRNE(dst.m_LType, "DASHED");
    EXPECT_EQ(dst.x, 5.0f);
    EXPECT_EQ(dst.Flags, 2);
    EXPECT_EQ(dst.m_EntityID, 3);
    EXPECT_EQ(dst.GetGJIndex(), 0);
    ASSERT_EQ(Types(dst),
              (std::vector<ACAD_Entity_Type>{ACAD_LINE_TYPE, ACAD_HATCH_TYPE, ACAD_POLYLINE_TYPE}));
    const std::vector<ACAD_ENTITY*> items = Items(dst);
    EXPECT_NE(items[0], line);
    EXPECT_EQ(static_cast<ACAD_LINE*>(items[0])->x2, 7.0f);
    ACAD_HATCH* h = static_cast<ACAD_HATCH*>(items[1]);
    ASSERT_EQ(h->NumPatLines, 2);
    EXPECT_EQ(static_cast<ACAD_HATCH::HATCH_PATTERN_DATA*>(h->PatLines.GetHead())->Angle, 10.0f);
    // The hatch's nested list must be copied too. Sharing its records would tie the copy to the
    // lifetime of the source's hatch.
    EXPECT_NE(h->PatLines.GetHead(), hatch->PatLines.GetHead());

    // The copy is independent of its source.
    line->x2 = 1;
    // The source's line is changed before this call and not touched after it. The copy must still
    // read 7, not 1, and still be able to write its hatch.
    src.Ini();
    EXPECT_EQ(static_cast<ACAD_LINE*>(Items(dst)[0])->x2, 7.0f);
    EXPECT_NE(CaptureWrites([&](FILE* fp) { dst.Write(fp); }).find("  0\nHATCH\n"),
              std::string::npos);
}

// Block copies, the document's reader and its memory writers copy entities through one routine:
// every class keeps its owning document, and a polyline gets separate vertices.
TEST(EntityClone, EveryClassKeepsItsOwningDocumentAndAPolylineItsOwnVertices)
{
    DXF doc;
    ACAD_POLYLINE pl;
    ACAD_POLYLINE::ACAD_VERTEX v;
    v.x = 4;
    pl.AddVertex(v);
    ACAD_LINE line;
    ACAD_HATCH hatch;
    ACAD_TEXT text;
    ACAD_ENTITY* sources[] = {&pl, &line, &hatch, &text};
    for (ACAD_ENTITY* src : sources) {
        src->m_pDXF = &doc;
        src->m_EntityID = 9;
        // The caller owns the clone, hence the unique_ptr; the sources themselves are locals and
        // must not be deleted.
        std::unique_ptr<ACAD_ENTITY> copy(DxfCloneEntity(src));
        ASSERT_NE(copy, nullptr) << src->GetType();
        EXPECT_EQ(copy->GetType(), src->GetType());
        EXPECT_EQ(copy->m_pDXF, &doc) << src->GetType();
        EXPECT_EQ(copy->m_EntityID, 9) << src->GetType();
    }
    std::unique_ptr<ACAD_ENTITY> copy(DxfCloneEntity(&pl));
    auto* p = static_cast<ACAD_POLYLINE*>(copy.get());
    ASSERT_EQ(p->GetVertexCount(), 1);
    // Equal values at different addresses: the vertex was duplicated, not just its pointer.
    EXPECT_NE(p->m_Vertex.GetHead(), pl.m_Vertex.GetHead());
    EXPECT_EQ(static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(p->m_Vertex.GetHead())->x, 4.0f);

    ACAD_BLOCK block;
    ACAD_ENTITY base;
    // Blocks, plain base entities and null have no clone and give null, so a caller must check the
    // result before using it.
    EXPECT_EQ(DxfCloneEntity(&block), nullptr);
    EXPECT_EQ(DxfCloneEntity(&base), nullptr);
    EXPECT_EQ(DxfCloneEntity(nullptr), nullptr);

    // A block copied whole keeps its polyline's document too.
    ACAD_BLOCK src;
    // The clone goes straight into the block's list without a unique_ptr, because the block takes
    // it over. The assignment below then clones it a second time, and the document pointer has to
    // survive both steps.
    src.Entities.AddTail(DxfCloneEntity(&pl));
    ACAD_BLOCK dst;
    dst = src;
    ASSERT_EQ(dst.Entities.GetCount(), 1);
    EXPECT_EQ(static_cast<ACAD_ENTITY*>(dst.Entities.GetHead())->m_pDXF, &doc);
}
