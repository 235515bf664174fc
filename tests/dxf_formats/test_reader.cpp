// The text DXF reader on small fixtures: objects it does not keep, long lines, table counts,
// section search, failed openings, read errors, the header and text widths.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DxfFixture.h"
#include "tests/common/MemStream.h"

using namespace v3dtest;

namespace {

// Two ways to read the same text: ReadMem keeps whole lists of entities and blocks, FileTypes
// steps through an open file one entity at a time. Tests that use both check that the two modes
// agree.
class Reader : public FormatsTest {
protected:
    // The fixture read whole into a memory document.
    std::unique_ptr<DXF> ReadMem(const std::string& text, int expect = 1)
    {
        // The file stays in the temporary folder under this name until the next call of either
        // helper overwrites it; a test may open it again for file mode.
        const std::string path = tmp.Write("fixture.dxf", text);
        std::unique_ptr<DXF> d(new DXF);
        d->Open_MemDxf();
        // Not fatal: the document is returned even when the answer differs, so a caller still gets
        // an object to examine.
        EXPECT_EQ(d->Read_FileDxf_To_Mem(path.c_str()), expect);
        return d;
    }
    // The types Read_One_Entity gives in file mode.
    std::vector<ACAD_Entity_Type> FileTypes(const std::string& text)
    {
        const std::string path = tmp.Write("fixture.dxf", text);
        std::vector<ACAD_Entity_Type> types;
        DXF d;
        EXPECT_EQ(d.Open(path.c_str()), 1);
        // The limit ends the loop when the end type does not come: after a failed opening, for
        // instance, each reading answers ACAD_NONE_TYPE. A fixture for this helper therefore has
        // to hold fewer than 100 entities.
        for (int guard = 0; guard < 100; ++guard) {
            const ACAD_Entity_Type t = d.Read_One_Entity();
            if (t == ACAD_END_TYPE) break;
            types.push_back(t);
        }
        return types;
    }
};

// What the library itself writes for a closed polyline in its DXF 2000 form.
std::string OwnLwPolyline()
{
    ACAD_POLYLINE pl;
    DxfCopyText(pl.m_Layer, "WALL");
    // Marks the polyline as closed; the row that reads it back expects the same flag.
    pl.Flag = 1;
    const float xs[3] = {0, 10, 10}, ys[3] = {0, 0, 10};
    for (int i = 0; i < 3; ++i) {
        ACAD_POLYLINE::ACAD_VERTEX v;
        v.x = xs[i];
        v.y = ys[i];
        v.z = 2.0f;
        // Only the middle vertex gets a bulge, so a value attached to the wrong vertex would be
        // noticed.
        v.Bulge = i == 1 ? 0.5f : 0.0f;
        pl.AddVertex(v);
    }
    // Uses the library's own writer in place of a typed fixture, so the row using it checks that
    // writer and reader agree with each other.
    return v3dtest::CaptureWrites([&](FILE* fp) { pl.Write2000(fp); });
}

// Pairs of an object that is not kept must not spill into the entity before it, and reading has to
// resume at the next one. The skipped objects therefore carry layers and coordinates that would be
// visible if they were taken for those of a neighbour.
TEST_F(Reader, ObjectsOfOtherTypesArePassedOverWhole)
{
    // Code 10 occurs once per vertex, so the repeated 10 and 20 give two vertices, (5, 6) and (7,
    // 8).
    const std::string lw = P("  0", "LWPOLYLINE") + P("  8", "LW") + P(" 90", "2") + P(" 70", "0") +
                           P(" 10", "5.0") + P(" 20", "6.0") + P(" 10", "7.0") + P(" 20", "8.0");
    // Code 66 with value 1 announces that attributes follow, closed by a SEQEND.
    const std::string insert = P("  0", "INSERT") + P("  8", "WALL") + P(" 66", "1") +
                               P("  2", "DOOR") + P(" 10", "100.0") + P(" 20", "200.0");
    // Repeats codes 8, 10, 20 and 2 of the insert with other values: a reader running on into the
    // attribute would give layer ATT, position (555, 666) and block TAG.
    const std::string attrib = P("  0", "ATTRIB") + P("  8", "ATT") + P(" 10", "555.0") +
                               P(" 20", "666.0") + P("  2", "TAG") + P("  1", "VALUE") +
                               P("  0", "SEQEND") + P("  8", "ATT");
    const std::string circle =
        P("  0", "CIRCLE") + P("  8", "0") + P(" 10", "1.0") + P(" 20", "1.0") + P(" 40", "2.0");
    // Code 11 is the end x of a line, so the 60 and 90 here would replace the 1 of the preceding
    // line if these pairs were taken as its own.
    const std::string others = P("  0", "ELLIPSE") + P("  8", "EL") + P(" 10", "50.0") +
                               P(" 11", "60.0") + P("  0", "MTEXT") + P("  8", "MT") +
                               P("  1", "TEXT") + P(" 10", "70.0") + P("  0", "SPLINE") +
                               P("  8", "SP") + P(" 10", "80.0") + P(" 11", "90.0");
    struct Row {
        const char* name;
        std::string entities;
        std::vector<ACAD_Entity_Type> types;
        // Called only after the number and types of the entities have been asserted, which is what
        // makes the indexing and the casts inside valid.
        std::function<void(const std::vector<ACAD_ENTITY*>&)> check;
    };
    const Row rows[] = {
        {"line then lightweight polyline",
         LineEnt("WALL", 0, 0, 1, 1) + lw,
         {ACAD_LINE_TYPE, ACAD_POLYLINE_TYPE},
         [](const std::vector<ACAD_ENTITY*>& e) {
             auto* l = static_cast<ACAD_LINE*>(e[0]);
             EXPECT_STREQ(l->m_Layer, "WALL");
             EXPECT_FLOAT_EQ(l->x1, 0.0f);
             EXPECT_FLOAT_EQ(l->x2, 1.0f);
             auto* p = static_cast<ACAD_POLYLINE*>(e[1]);
             EXPECT_STREQ(p->m_Layer, "LW");
             const auto v = Vertices(*p);
             ASSERT_EQ(v.size(), 2u);
             // The second vertex holds the last coordinates of the record, so both pairs were
             // taken as separate vertices.
             EXPECT_FLOAT_EQ(v[1]->x, 7.0f);
             EXPECT_FLOAT_EQ(v[1]->y, 8.0f);
         }},
        {"attributes after an insert",
         insert + attrib + circle,
         {ACAD_INSERT_TYPE, ACAD_CIRCLE_TYPE},
         [](const std::vector<ACAD_ENTITY*>& e) {
             auto* i = static_cast<ACAD_INSERT*>(e[0]);
             EXPECT_STREQ(i->m_Layer, "WALL");
             EXPECT_STREQ(i->BlockName, "DOOR");
             EXPECT_FLOAT_EQ(i->x, 100.0f);
             EXPECT_FLOAT_EQ(i->y, 200.0f);
             auto* c = static_cast<ACAD_CIRCLE*>(e[1]);
             EXPECT_STREQ(c->m_Layer, "0");
             // The circle's own radius shows that reading picked up again right after the SEQEND.
             EXPECT_FLOAT_EQ(c->R, 2.0f);
         }},
        {"ellipse, multi-line text and spline",
         LineEnt("WALL", 0, 0, 1, 1) + others + LineEnt("0", 3, 3, 4, 4),
         {ACAD_LINE_TYPE, ACAD_LINE_TYPE},
         [](const std::vector<ACAD_ENTITY*>& e) {
             auto* a = static_cast<ACAD_LINE*>(e[0]);
             EXPECT_STREQ(a->m_Layer, "WALL");
             EXPECT_FLOAT_EQ(a->x1, 0.0f);
             // Still 1, not the 60 or 90 of the skipped objects.
             EXPECT_FLOAT_EQ(a->x2, 1.0f);
             auto* b = static_cast<ACAD_LINE*>(e[1]);
             EXPECT_STREQ(b->m_Layer, "0");
             // The line behind the three skipped objects starts with its own values.
             EXPECT_FLOAT_EQ(b->x1, 3.0f);
         }},
        {"the library's own DXF 2000 polyline",
         OwnLwPolyline() + circle,
         {ACAD_POLYLINE_TYPE, ACAD_CIRCLE_TYPE},
         [](const std::vector<ACAD_ENTITY*>& e) {
             auto* p = static_cast<ACAD_POLYLINE*>(e[0]);
             EXPECT_STREQ(p->m_Layer, "WALL");
             EXPECT_EQ(p->Flag, 1);
             const auto v = Vertices(*p);
             ASSERT_EQ(v.size(), 3u);
             // Index 1 is the vertex that OwnLwPolyline gave its bulge.
             EXPECT_FLOAT_EQ(v[1]->Bulge, 0.5f);
             EXPECT_FLOAT_EQ(v[2]->y, 10.0f);
             EXPECT_FLOAT_EQ(v[2]->z, 2.0f);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string text = DxfFile(DefaultTables(), r.entities);
        // The same text goes through file mode first and memory mode next; both have to give the
        // same sequence of types.
        EXPECT_EQ(FileTypes(text), r.types);
        auto d = ReadMem(text);
        const auto e = Entities(*d);
        ASSERT_EQ(e.size(), r.types.size());
        // Fatal on a mismatch, because the check below casts without testing the type again.
        for (size_t i = 0; i < e.size(); ++i) ASSERT_EQ(e[i]->GetType(), r.types[i]);
        r.check(e);
        EXPECT_TRUE(Boxes().empty());
    }
}

// R12 polylines keep their own vertices, each as its VERTEX record gives it (a vertex without
// widths takes its polyline's); the document's reusable polyline record ends holding a copy of
// the last one's vertices.
TEST_F(Reader, PolylinesKeepTheirOwnVertices)
{
    // A null width leaves code 40 out of the record, the case in which the polyline's own width
    // has to be used.
    auto vertex = [](double x, double y, const char* width) {
        std::string v = P("  0", "VERTEX") + P("  8", "V") + P(" 10", std::to_string(x)) +
                        P(" 20", std::to_string(y)) + P(" 30", "0.0");
        if (width != nullptr) v += P(" 40", width);
        return v;
    };
    auto polyline = [](const char* layer, const char* width, const std::string& vertices) {
        return P("  0", "POLYLINE") + P("  8", layer) + P(" 66", "1") + P(" 40", width) +
               P(" 41", width) + P(" 70", "0") + vertices + P("  0", "SEQEND") + P("  8", layer);
    };
    // In polyline A the vertices without a width get 0.5 and the middle one keeps 2.0. The third
    // going back to 0.5 shows that a vertex's width does not carry over to the next. The lines in
    // between make the reader leave and re-enter polyline reading.
    const std::string entities =
        polyline("A", "0.5", vertex(1, 2, nullptr) + vertex(3, 4, "2.0") + vertex(5, 6, nullptr)) +
        LineEnt("WALL", 0, 0, 1, 1) +
        polyline("B", "0.25", vertex(7, 8, nullptr) + vertex(9, 10, nullptr)) +
        LineEnt("0", 3, 3, 4, 4);
    auto d = ReadMem(DxfFile(DefaultTables(), entities));
    const auto e = Entities(*d);
    ASSERT_EQ(e.size(), 4u);
    ASSERT_EQ(e[0]->GetType(), ACAD_POLYLINE_TYPE);
    ASSERT_EQ(e[2]->GetType(), ACAD_POLYLINE_TYPE);
    // The third row is the document's reusable record: it has the values of B, the polyline read
    // last, but must have vertices of its own.
    const struct {
        ACAD_POLYLINE* p;
        const char* layer;
        std::vector<std::vector<float>> xyw; // x, y and start width of each vertex
    } want[] = {
        {static_cast<ACAD_POLYLINE*>(e[0]), "A", {{1, 2, 0.5f}, {3, 4, 2.0f}, {5, 6, 0.5f}}},
        {static_cast<ACAD_POLYLINE*>(e[2]), "B", {{7, 8, 0.25f}, {9, 10, 0.25f}}},
        {&d->m_Polyline, "B", {{7, 8, 0.25f}, {9, 10, 0.25f}}},
    };
    // Gathers the vertex addresses over all three rows, 3 + 2 + 2, which must be seven different
    // objects; a shared one would be freed twice or changed through its other owner.
    std::vector<const void*> seen;
    for (const auto& w : want) {
        SCOPED_TRACE(w.layer);
        EXPECT_STREQ(w.p->m_Layer, w.layer);
        const auto v = Vertices(*w.p);
        ASSERT_EQ(v.size(), w.xyw.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_FLOAT_EQ(v[i]->x, w.xyw[i][0]);
            EXPECT_FLOAT_EQ(v[i]->y, w.xyw[i][1]);
            EXPECT_FLOAT_EQ(v[i]->StartWidth, w.xyw[i][2]);
            // The layer comes from the VERTEX record, not from the polyline around it.
            EXPECT_STREQ(v[i]->m_Layer, "V");
            // No vertex belongs to two polylines.
            EXPECT_EQ(std::find(seen.begin(), seen.end(), v[i]), seen.end());
            seen.push_back(v[i]);
        }
    }
    // The stored polylines outlive the document's reusable record being read again.
    d->m_Polyline.Ini();
    // Clearing the reusable record must leave the vertices of the stored polyline B alone.
    EXPECT_EQ(Vertices(*static_cast<ACAD_POLYLINE*>(e[2])).size(), 2u);
}

// Two documents read at once on two threads each read as one alone does.
TEST_F(Reader, DocumentsReadOnTwoThreadsAtOnce)
{
    // Each turn adds one line and one polyline of i % 5 + 1 vertices. That makes 3000 entities,
    // and since five turns give 1 + 2 + 3 + 4 + 5 = 15 vertices, 1500 turns give 4500.
    std::string entities;
    for (int i = 0; i < 1500; ++i) {
        entities += LineEnt(i % 2 ? "WALL" : "0", i, i * 0.5, i + 1.25, i * 0.5 + 2);
        entities += P("  0", "POLYLINE") + P("  8", "0") + P(" 66", "1") + P(" 70", "1");
        for (int k = 0; k <= i % 5; ++k)
            entities += P("  0", "VERTEX") + P("  8", "0") + P(" 10", std::to_string(i + k)) +
                        P(" 20", std::to_string(k * 0.125)) + P(" 42", "0.500000");
        entities += P("  0", "SEQEND");
    }
    const std::string path = tmp.Write("threads.dxf", DxfFile(DefaultTables(), entities));
    // Entities, vertices and a sum over every coordinate of one reading.
    auto summary = [&path]() {
        // Each call has its own document and opens the file by itself, so the threads share only a
        // path and a file that nobody writes.
        DXF d;
        d.Open_MemDxf();
        if (d.Read_FileDxf_To_Mem(path.c_str()) != 1) return std::string("not read");
        double sum = 0;
        long vertices = 0;
        for (ACAD_ENTITY* e : Entities(d)) {
            if (e->GetType() == ACAD_LINE_TYPE) {
                auto* l = static_cast<ACAD_LINE*>(e);
                // The different weights make a swap of coordinates change the sum, which a plain
                // total would hide.
                sum += l->x1 + 2 * l->y1 + 3 * l->x2 + 4 * l->y2;
            } else if (e->GetType() == ACAD_POLYLINE_TYPE) {
                for (auto* v : Vertices(*static_cast<ACAD_POLYLINE*>(e))) {
                    sum += v->x + 2 * v->y + 3 * v->Bulge;
                    ++vertices;
                }
            }
        }
        // The additions run in file order on each reading, so equal data gives exactly the same
        // sum and the texts can be compared without a tolerance.
        return std::to_string(d.m_EntityList.GetCount()) + " " + std::to_string(vertices) + " " +
               std::to_string(sum);
    };
    // Read before a thread starts, as the reference for the eight concurrent readings.
    const std::string alone = summary();
    // Checks the reference itself; otherwise eight results of "not read" would equal a failed
    // reference and pass.
    ASSERT_EQ(alone.rfind("3000 4500 ", 0), 0u) << alone;
    // One row per thread and one slot per reading, so no two threads write to the same string and
    // no lock is needed.
    std::string got[2][4];
    std::thread a([&] {
        for (std::string& g : got[0]) g = summary();
    });
    std::thread b([&] {
        for (std::string& g : got[1]) g = summary();
    });
    // Both threads must have ended before their results are read.
    a.join();
    b.join();
    for (const auto& thread : got)
        for (const std::string& g : thread) EXPECT_EQ(g, alone);
}

// A value that the reader took for more than one line would shift codes and values against each
// other. Each long text is thus followed by more pairs whose values are known.
TEST_F(Reader, LongLinesTheLibraryWritesReadBackInStep)
{
    const std::string longText(499, 'x');
    std::string symbols;
    // The bytes run from 130 to 143. Each becomes five characters in the file, so these 90 bytes
    // are written as a line of 450.
    for (int i = 0; i < 90; ++i) symbols += static_cast<char>(130 + i % 14); // "%%nnn" each
    const std::string path = tmp.File("long.dxf");
    {
        DXF d;
        // File mode needs this order: New, the tables, Begin_Entity, the entities, then Close
        // before the file is read.
        ASSERT_EQ(d.New(path.c_str()), 1);
        ASSERT_EQ(d.Write_Tables(), 1);
        ASSERT_EQ(d.Begin_Entity(), 1);
        ASSERT_NE(d.Write_Text(0, 0, 0, 2.5f, 0, longText.c_str(), "STANDARD", "0", "1", "BYLAYER"),
                  nullptr);
        ASSERT_NE(d.Write_Text(0, 5, 0, 2.5f, 0, symbols.c_str(), "STANDARD", "0", "2", "BYLAYER"),
                  nullptr);
        ASSERT_NE(d.Write_Line(1, 2, 0, 3, 4, 0, 1, "0", "3", "BYLAYER"), nullptr);
        ASSERT_EQ(d.Close(), 1);
    }
    const std::string text = tmp.Read("long.dxf");
    // The newlines around the text prove that it was written as one whole line.
    EXPECT_NE(text.find("\n" + longText + "\n"), std::string::npos);
    DXF m;
    m.Open_MemDxf();
    ASSERT_EQ(m.Read_FileDxf_To_Mem(path.c_str()), 1);
    const auto e = Entities(m);
    ASSERT_EQ(e.size(), 3u);
    ASSERT_EQ(e[0]->GetType(), ACAD_TEXT_TYPE);
    EXPECT_EQ(std::string(static_cast<ACAD_TEXT*>(e[0])->Text), longText);
    // The colours 1, 2 and 3 differ per entity, so a pair that slid from one entity into another
    // would show here.
    EXPECT_EQ(e[0]->m_Color, 1);
    ASSERT_EQ(e[1]->GetType(), ACAD_TEXT_TYPE);
    // The escapes have been turned back into the single bytes that were written.
    EXPECT_EQ(std::string(static_cast<ACAD_TEXT*>(e[1])->Text), symbols);
    EXPECT_EQ(e[1]->m_Color, 2);
    ASSERT_EQ(e[2]->GetType(), ACAD_LINE_TYPE);
    EXPECT_EQ(e[2]->m_Color, 3);
    EXPECT_FLOAT_EQ(static_cast<ACAD_LINE*>(e[2])->y2, 4.0f);
}

TEST_F(Reader, TablesTakeAnyCountAndStayOpenForAdditions)
{
    // More than 1000 layers: every one is read.
    std::string layers;
    // Colours cycle through 1 to 200: layer 1199 gets 1 + 199 = 200, the value checked below.
    for (int i = 0; i < 1200; ++i) layers += LayerRec("L" + std::to_string(i), 1 + i % 200);
    {
        auto d = ReadMem(DxfFile(Table("LAYER", 1200, layers), LineEnt("L1199", 0, 0, 1, 1)));
        EXPECT_TRUE(Boxes().empty());
        ASSERT_EQ(d->m_Num[DXF_TABLE_LAYER], 1200);
        // m_TableLen is the room of the array and m_Num the records in it, so the room has to
        // cover all that were read.
        EXPECT_GE(d->m_TableLen[DXF_TABLE_LAYER], 1200);
        EXPECT_STREQ(d->m_pLayer[1199].m_Name, "L1199");
        EXPECT_EQ(d->m_pLayer[1199].m_Color, 1 + 1199 % 200);
        // Beyond the capacity (250) a read table takes no more records, and nothing overflows.
        EXPECT_EQ(d->Add_Layer("NEW", 1, "CONTINUOUS"), nullptr);
        EXPECT_EQ(d->m_Num[DXF_TABLE_LAYER], 1200);
    }
    // An empty table is empty, not an error; the arrays keep room for the additions.
    const std::string tables =
        Table("LTYPE", 0, "") + Table("LAYER", 1, LayerRec("0")) + Table("STYLE", 0, "");
    auto d = ReadMem(DxfFile(tables, LineEnt("0", 0, 0, 1, 1)));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(d->m_Num[DXF_TABLE_LTYPE], 0);
    EXPECT_EQ(d->m_Num[DXF_TABLE_STYLE], 0);
    // This table is absent from the file altogether, which must give the same result as the tables
    // present with a count of zero.
    EXPECT_EQ(d->m_Num[DXF_TABLE_DIMSTYLE], 0);
    ASSERT_EQ(d->m_Num[DXF_TABLE_LAYER], 1);
    EXPECT_EQ(d->m_EntityList.GetCount(), 1);
    // Add functions fill the arrays up to m_MaxNum, so the arrays must have that length even when
    // the file held fewer records.
    for (int i = 0; i < 4; ++i) EXPECT_GE(d->m_TableLen[i], d->m_MaxNum[i]) << i;
    float dash[2] = {1, -1};
    // A solid line has no dashes, so a count of 0 goes with a null array.
    ASSERT_NE(d->Add_LType("CONTINUOUS", "Solid", 0, 0, nullptr, 1), nullptr);
    ASSERT_NE(d->Add_LType("DASHED", "Dashed", 2, 2, dash, 1), nullptr);
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(d->Add_Layer(("A" + std::to_string(i)).c_str(), 3, "DASHED"), nullptr) << i;
    // The one layer read and the 20 added; A0 stands at index 1, so A19 is at index 20.
    EXPECT_EQ(d->m_Num[DXF_TABLE_LAYER], 21);
    EXPECT_STREQ(d->m_pLayer[20].m_Name, "A19");
    ASSERT_NE(d->Add_STyle("HZ", "txt", "hztxt", 0, 0.75f), nullptr);
    EXPECT_NE(d->Add_DimStyle("WQ", 0, 2, 0, 0.7f, 1, 0, "HZ", 3, "", 100, 1, 1, 7), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

// Names such as TABLES and ENTITIES are legal as values elsewhere, so a search for code 2 with
// that name alone would stop too early.
TEST_F(Reader, SectionsAreFoundOnlyByTheirSectionPair)
{
    // A header value, a layer and a block carry section names.
    const std::string header = Section("HEADER", P("  9", "$LTSCALE") + P(" 40", "2.5") +
                                                     P("  9", "$NAME") + P("  2", "TABLES"));
    // Here a layer record carries the name of the entity section under code 2, the code a section
    // uses for its own name.
    const std::string tables = Table("LAYER", 2, LayerRec("0") + LayerRec("ENTITIES", 4));
    // The block holds a circle, so entering the wrong place would give a circle instead of the
    // line.
    const std::string blocks = P("  0", "BLOCK") + P("  8", "0") + P("  2", "ENTITIES") +
                               P(" 70", "0") + P(" 10", "0.0") + P(" 20", "0.0") + P(" 30", "0.0") +
                               P("  0", "CIRCLE") + P("  8", "0") + P(" 10", "0.0") +
                               P(" 20", "0.0") + P(" 40", "9.0") + P("  0", "ENDBLK");
    const std::string text = header + DxfFile(tables, LineEnt("ENTITIES", 1, 2, 3, 4), blocks);
    EXPECT_EQ(FileTypes(text), std::vector<ACAD_Entity_Type>{ACAD_LINE_TYPE});
    auto d = ReadMem(text);
    // The header is still read properly although one of its values is the text TABLES.
    EXPECT_FLOAT_EQ(d->m_LTScale, 2.5f);
    ASSERT_EQ(d->m_Num[DXF_TABLE_LAYER], 2);
    EXPECT_STREQ(d->m_pLayer[1].m_Name, "ENTITIES");
    const auto e = Entities(*d);
    ASSERT_EQ(e.size(), 1u);
    ASSERT_EQ(e[0]->GetType(), ACAD_LINE_TYPE);
    EXPECT_FLOAT_EQ(static_cast<ACAD_LINE*>(e[0])->x1, 1.0f);
    const auto b = Blocks(*d);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_STREQ(b[0]->Name, "ENTITIES");
    ASSERT_EQ(b[0]->Entities.GetCount(), 1);
    // The public searches position after the name line, on the section's first pair.
    DXF f;
    // Opens the file that ReadMem wrote above, so no other fixture may be written in between.
    ASSERT_EQ(f.Open(tmp.File("fixture.dxf").c_str()), 1);
    ASSERT_EQ(f.Find_Start_Blocks(), 1);
    ASSERT_EQ(f.Read_One_Block(), 1);
    EXPECT_STREQ(f.m_Block.Name, "ENTITIES");
    // The section holds one block; the next call answers 0 at its end.
    EXPECT_EQ(f.Read_One_Block(), 0);
    ASSERT_EQ(f.Find_Start_Tables(), 1);
    ASSERT_EQ(f.Find_Start_Entities(), 1);
    // The first reading after the search gives the line, so no pair of the section was lost or
    // read twice.
    EXPECT_EQ(f.Read_One_Entity(), ACAD_LINE_TYPE);
    EXPECT_STREQ(f.m_Line.m_Layer, "ENTITIES");
}

TEST_F(Reader, FailedOpeningsCloseTheFileAndKeepNoTables)
{
    struct Row {
        const char* name;
        std::string text;
        // The expected messages in their order; both ways of reading must produce exactly these.
        std::vector<std::string> reports;
    };
    // Codes without their blanks are codes all the same: this file has its tables but no
    // entities.
    const std::string noBlanks =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nENDTAB\n0\nENDSEC\n";
    const Row rows[] = {
        {"no tables",
         Section("ENTITIES", LineEnt("0", 0, 0, 1, 1)) + P("  0", "EOF"),
         {"读入表段时错误"}},
        {"no entities",
         Section("TABLES", DefaultTables()) + P("  0", "EOF"),
         {"找不到实体段的开始标志 !"}},
        {"codes without their blanks", noBlanks, {"找不到实体段的开始标志 !"}},
        // The file ends in the middle of a code line, which holds no code.
        {"a file ending inside its tables",
         Section("TABLES", DefaultTables()).substr(0, 60),
         {"DXF group code expected at line 13: the file is read up to there.", "读入表段时错误"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = tmp.Write("bad.dxf", r.text);
        DXF d;
        EXPECT_EQ(d.Open(path.c_str()), 0);
        EXPECT_EQ(d.m_fp, nullptr);
        // Holds for the rows without entities too, where the tables were present in the file: a
        // failed opening leaves no records behind.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d.m_Num[i], 0) << i;
        EXPECT_EQ(Boxes(), r.reports);
        // The answer is the none type and not the end type, so a caller can tell a document that
        // is not open from one read to its end.
        EXPECT_EQ(d.Read_One_Entity(), ACAD_NONE_TYPE);
        EXPECT_EQ(d.Read_One_Block(), 0);

        DXF m;
        m.Open_MemDxf();
        EXPECT_EQ(m.Read_FileDxf_To_Mem(path.c_str()), 0);
        EXPECT_EQ(m.m_fp, nullptr);
        // Equal to the list above and not twice as long, because Boxes hands over the messages
        // collected since its last call.
        EXPECT_EQ(Boxes(), r.reports);
    }
    // A missing file: 0 without a message.
    DXF d;
    EXPECT_EQ(d.Open(tmp.File("missing.dxf").c_str()), 0);
    d.Open_MemDxf();
    EXPECT_EQ(d.Read_FileDxf_To_Mem(tmp.File("missing.dxf").c_str()), 0);
    // Reading into a document that is not a memory document.
    DXF w;
    // Open_MemDxf is left out on purpose; the file itself is good, so the 0 comes from the state
    // of the document.
    EXPECT_EQ(w.Read_FileDxf_To_Mem(tmp.Write("ok.dxf", DxfFile(DefaultTables(), "")).c_str()), 0);
    EXPECT_TRUE(Boxes().empty());
}

// A seekable stream over a text whose reads fail past a given offset.
struct FailingStream {
    std::string text;
    // Offset of the first byte that cannot be read; bytes before it are delivered normally.
    size_t failAt;
    // The stream keeps its position here, shared by Read and Seek.
    long pos = 0;

    // Follows the fopencookie contract: a positive count for data, 0 for the end and -1 for an
    // error. With 1000 bytes, failAt 500 and a request of 4096, the first call delivers 500 bytes
    // and the next one fails.
    static ssize_t Read(void* c, char* buf, size_t size)
    {
        auto* s = static_cast<FailingStream*>(c);
        if (static_cast<size_t>(s->pos) >= s->failAt) {
            errno = EIO;
            return -1;
        }
        // Cut short at the failing offset, so that all the data before it arrives before the error
        // does.
        size_t n = std::min(size, s->failAt - static_cast<size_t>(s->pos));
        // With failAt beyond the text this gives 0 at the end of the text, an ordinary end of
        // file.
        n = std::min(n, s->text.size() - static_cast<size_t>(s->pos));
        memcpy(buf, s->text.data() + s->pos, n);
        s->pos += static_cast<long>(n);
        return static_cast<ssize_t>(n);
    }
    // On entry off holds the distance to move, on return it must hold the new absolute position;
    // stdio relies on that value.
    static int Seek(void* c, off64_t* off, int whence)
    {
        auto* s = static_cast<FailingStream*>(c);
        long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : (long)s->text.size();
        s->pos = base + static_cast<long>(*off);
        *off = s->pos;
        return 0;
    }
};

TEST_F(Reader, AReadErrorInsideTheEntitiesIsNoSuccess)
{
    std::string entities;
    for (int i = 0; i < 200; ++i) entities += LineEnt("0", i, 0, i, 1);
    FailingStream s;
    s.text = DxfFile(DefaultTables(), entities);
    // The 200 lines make up most of the text, so its middle lies among them; the counts checked
    // below confirm this.
    s.failAt = s.text.size() / 2;
    // The members are read, write, seek and close. Writing is not needed, and with no close
    // function fclose leaves the stream's object, a local of this test, untouched.
    cookie_io_functions_t io = {&FailingStream::Read, nullptr, &FailingStream::Seek, nullptr};
    FILE* fp = fopencookie(&s, "r", io);
    ASSERT_NE(fp, nullptr);
    DXF d;
    d.Open_MemDxf();
    // This overload takes an open stream instead of a path.
    EXPECT_EQ(d.Read_FileDxf_To_Mem(fp), 0);
    EXPECT_EQ(d.m_fp, nullptr); // the stream is the caller's
    EXPECT_EQ(Boxes().size(), 1u);
    // The lines read before the error stay in the document, although the answer is 0.
    EXPECT_GT(d.m_EntityList.GetCount(), 0);
    EXPECT_LT(d.m_EntityList.GetCount(), 200);
    // Must come while s is still alive, since the stream refers to it.
    fclose(fp);

    // Read to its end, a file without its closing pairs is a success.
    const std::string cut = DxfFile(DefaultTables(), entities);
    // Cuts from the last ENDSEC pair on, which drops the end of the entity section and the
    // end-of-file pair but leaves all 200 lines whole.
    auto m = ReadMem(cut.substr(0, cut.rfind("  0\nENDSEC")));
    EXPECT_EQ(m->m_EntityList.GetCount(), 200);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Reader, HeaderScaleAndTextWidths)
{
    struct Row {
        const char* name;
        std::string header;
        float scale;
    };
    // In the last row the 40 belongs to $X. A reader looking for the next code 40 after $LTSCALE
    // would take 3.0, while the right answer is the default of 1.
    const Row rows[] = {
        {"no header", "", 1.0f},
        {"no $LTSCALE", Section("HEADER", P("  9", "$ACADVER") + P("  1", "AC1009")), 1.0f},
        {"six decimals", Section("HEADER", P("  9", "$LTSCALE") + P(" 40", "0.004000")), 0.004f},
        {"another code after the name",
         Section("HEADER", P("  9", "$LTSCALE") + P(" 70", "5") + P("  9", "$X") + P(" 40", "3.0")),
         1.0f},
    };
    const std::string tables = DefaultTables() + Table("STYLE", 1, StyleRec("NARROW", "0.6"));
    // The style of B is in no table, C brings its own width in code 41, and the fourth text is
    // blank. A and D are alike, so D shows whether anything from the texts between them sticks.
    const std::string entities = TextEnt("A", "NARROW") + TextEnt("B", "MISSING") +
                                 TextEnt("C", "NARROW", " 41\n1.2\n") + TextEnt("   ", "NARROW") +
                                 TextEnt("D", "NARROW");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = tmp.Write("h.dxf", r.header + DxfFile(tables, entities));
        DXF d;
        ASSERT_EQ(d.Open(path.c_str()), 1);
        EXPECT_FLOAT_EQ(d.m_LTScale, r.scale);
        // The style's width, the default of a fresh ACAD_TEXT for the unknown style, the text's
        // own 1.2, then the style's again. The record m_Text is reused for each reading, so the
        // last two would expose a width left over from C.
        const float widths[5] = {0.6f, ACAD_TEXT().Width, 1.2f, 0.6f, 0.6f};
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(d.Read_One_Entity(), ACAD_TEXT_TYPE) << i; // the blank text too
            EXPECT_FLOAT_EQ(d.m_Text.Width, widths[i]) << i;
        }
        EXPECT_EQ(d.Read_One_Entity(), ACAD_END_TYPE);
    }
    // A memory document keeps no blank text.
    auto m = ReadMem(DxfFile(tables, entities));
    const auto e = Entities(*m);
    // Five texts less the blank one, which puts D at index 3.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_STREQ(static_cast<ACAD_TEXT*>(e[3])->Text, "D");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Reader, TablesOfOtherKindsArePassedOver)
{
    // The APPID record is named LAYER under code 2, the way a table gives its own name, so passing
    // over a table must include its records. The BLOCK_RECORD table has no code 70, so skipping
    // cannot depend on a count.
    const std::string other =
        P("  0", "TABLE") + P("  2", "VPORT") + P(" 70", "1") + P("  0", "VPORT") +
        P("  2", "*ACTIVE") + P("  0", "ENDTAB") + P("  0", "TABLE") + P("  2", "APPID") +
        P(" 70", "1") + P("  0", "APPID") + P("  2", "LAYER") + P("  0", "ENDTAB") +
        P("  0", "TABLE") + P("  2", "BLOCK_RECORD") + P("  0", "BLOCK_RECORD") +
        P("  2", "*Model_Space") + P("  0", "ENDTAB");
    auto d = ReadMem(DxfFile(other + DefaultTables() + Table("STYLE", 1, StyleRec("S", "1")),
                             LineEnt("WALL", 0, 0, 1, 1)));
    EXPECT_TRUE(Boxes().empty());
    // The layers come from the tables that follow the foreign ones, so reading went on behind
    // them.
    EXPECT_EQ(d->m_Num[DXF_TABLE_LAYER], 2);
    EXPECT_EQ(d->m_Num[DXF_TABLE_STYLE], 1);
    EXPECT_STREQ(d->m_pLayer[1].m_Name, "WALL");
    EXPECT_EQ(d->m_EntityList.GetCount(), 1);
}

TEST_F(Reader, BlocksAreReadWhereverTheirSectionStands)
{
    const std::string blocks = P("  0", "BLOCK") + P("  8", "0") + P("  2", "DOOR") +
                               P(" 70", "0") + P(" 10", "0.0") + P(" 20", "0.0") + P(" 30", "0.0") +
                               P("  0", "CIRCLE") + P("  8", "0") + P(" 10", "0.0") +
                               P(" 20", "0.0") + P(" 40", "9.0") + P("  0", "ENDBLK");
    const std::string header = Section("HEADER", P("  9", "$LTSCALE") + P(" 40", "2.0"));
    const std::string tables = Section("TABLES", DefaultTables());
    const std::string blockSection = Section("BLOCKS", blocks);
    const std::string entities = Section("ENTITIES", LineEnt("WALL", 1, 2, 3, 4));
    const std::string eof = P("  0", "EOF");
    struct Row {
        const char* order;
        std::string text;
    };
    // The last order has the blocks behind the entities, so a reader that stops after the entity
    // section would miss them.
    const Row rows[] = {
        {"header, tables, blocks, entities", header + tables + blockSection + entities + eof},
        {"header, blocks, tables, entities", header + blockSection + tables + entities + eof},
        {"blocks first", blockSection + header + tables + entities + eof},
        {"tables, entities, blocks", header + tables + entities + blockSection + eof},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.order);
        const std::string path = tmp.Write("order.dxf", r.text);
        DXF d;
        ASSERT_EQ(d.Open_MemDxf(), 1);
        EXPECT_EQ(d.Read_FileDxf_To_Mem(path.c_str()), 1);
        EXPECT_EQ(d.m_Num[DXF_TABLE_LAYER], 2);
        // The scale must arrive from the header even where the header is not the first section.
        EXPECT_FLOAT_EQ(d.m_LTScale, 2.0f);
        EXPECT_EQ(d.m_EntityList.GetCount(), 1);
        const auto b = Blocks(d);
        EXPECT_EQ(b.size(), 1u);
        // The check above is not fatal, so an empty list has to be left here before b[0] is used;
        // the other orders still run.
        if (b.empty()) continue;
        EXPECT_STREQ(b[0]->Name, "DOOR");
        EXPECT_EQ(b[0]->Entities.GetCount(), 1);
    }
    EXPECT_TRUE(Boxes().empty());
}

// Files whose codes are not right-aligned (many writers put "0" and "10") read as the aligned
// ones do; a code line that holds no code ends the reading with its line number, and the
// entities before it stay.
TEST_F(Reader, CodesReadWhateverTheirPaddingAndABadCodeLineEndsTheReading)
{
    // Strips the blanks from code lines only, the even ones when counting from 0: "  0" becomes
    // "0", while values keep theirs because blanks belong to them. The text has to end with a
    // newline, since the step to the next line relies on finding one.
    auto unpadded = [](const std::string& text) {
        std::string out;
        size_t line = 0;
        for (size_t p = 0; p < text.size(); ++line) {
            const size_t e = text.find('\n', p);
            std::string l = text.substr(p, e - p);
            if (line % 2 == 0) l.erase(0, l.find_first_not_of(' '));
            out += l + "\n";
            p = e + 1;
        }
        return out;
    };
    const std::string text =
        DxfFile(DefaultTables(), LineEnt("WALL", 1, 2, 3, 4) + TextEnt("T", "STANDARD"));
    // The aligned and the stripped text pass the same checks, so padding makes no difference to
    // the result.
    for (const std::string& file : {text, unpadded(text)}) {
        const std::string path = tmp.Write("codes.dxf", file);
        DXF d;
        d.Open_MemDxf();
        ASSERT_EQ(d.Read_FileDxf_To_Mem(path.c_str()), 1);
        EXPECT_EQ(d.m_Num[DXF_TABLE_LAYER], 2);
        ASSERT_EQ(d.m_EntityList.GetCount(), 2);
        EXPECT_STREQ(Entities(d)[0]->m_Layer, "WALL");
        EXPECT_TRUE(Boxes().empty());
    }

    // Two lines without a code are put between two good entities. Being a pair, they keep the
    // later codes on odd lines, so the AXIS line could be read if the reader went on.
    const std::string bad = DxfFile(DefaultTables(), LineEnt("WALL", 1, 2, 3, 4) + "LINE\nWALL\n" +
                                                         LineEnt("AXIS", 1, 2, 3, 4));
    const std::string path = tmp.Write("bad.dxf", bad);
    // Lines count from 1, so the number is one more than the newlines before it. The search text
    // matches only the inserted pair, because in a proper record a code line follows LINE.
    const long badLine =
        1 + static_cast<long>(std::count(bad.begin(), bad.begin() + bad.find("LINE\nWALL"), '\n'));
    DXF d;
    d.Open_MemDxf();
    EXPECT_EQ(d.Read_FileDxf_To_Mem(path.c_str()), 0);
    // Only the line before the bad place is kept, not the AXIS line behind it.
    EXPECT_EQ(d.m_EntityList.GetCount(), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"DXF group code expected at line " +
                                                std::to_string(badLine) +
                                                ": the file is read up to there."});
    DXF f;
    // Opening succeeds here because the bad line comes after the start of the entities; it is met
    // only while reading them.
    ASSERT_EQ(f.Open(path.c_str()), 1);
    EXPECT_EQ(f.Read_One_Entity(), ACAD_LINE_TYPE);
    // In file mode the bad line looks like the end of the entities, so the message is the only
    // sign that the file was cut short.
    EXPECT_EQ(f.Read_One_Entity(), ACAD_END_TYPE);
    EXPECT_EQ(Boxes().size(), 1u);
}

} // namespace
