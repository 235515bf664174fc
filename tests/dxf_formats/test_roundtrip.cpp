// A drawing written through the writer interface, in file mode and in memory mode, read back
// entity by entity (file mode) and whole (memory mode), field by field.
#include <cstring>
#include <string>

#include "FormatsTest.h"

using namespace v3dtest;

namespace {

// 300 two-byte characters: a text longer than the 499 bytes a TEXT keeps, whose 499th byte is
// the first half of a character.
std::string LongGbkText()
{
    // At two bytes a character this gives 600 bytes. The size depends on the character set the
    // compiler uses for string literals.
    std::string s;
    for (int i = 0; i < 300; ++i) s += "宋";
    return s;
}

// ANSI31 has one line family and NET has two. The hatch check expects a single family, so a lookup
// that ran on past the next star line would be noticed.
const char kPattern[] = "*ANSI31, ANSI Iron, Brick, Stone masonry\n"
                        "45, 0,0, 0,3.175\n"
                        "*NET\n"
                        "0, 0,0, 0,3.175\n"
                        "90, 0,0, 0,3.175\n";

// Tables and entities of the test drawing; the same calls serve both modes.
void WriteDrawing(DXF& d, const std::string& patFile)
{
    // A positive length is a dash and a negative one a gap. The pattern length passed below is the
    // sum of their sizes, 0.5 + 0.25 = 0.75. A failed ASSERT in this helper leaves only the
    // helper, so the calling test goes on.
    float dashes[2] = {0.5f, -0.25f};
    // The last argument, 0.5, is the factor that shows up later in the scales of the line and the
    // polylines. The WALL layer and several entities refer to DASHED by name, so it is added
    // first.
    ASSERT_NE(d.Add_LType("DASHED", "Dashed __ __", 2, 0.75f, dashes, 0.5f), nullptr);
    ASSERT_NE(d.Add_Layer("WALL", 1, "DASHED"), nullptr);
    ASSERT_NE(d.Add_Layer("AXIS", 5, "CONTINUOUS"), nullptr);
    // The text entity below passes no height or width of its own, and is expected to read back
    // with this 3.5 and 0.75.
    ASSERT_NE(d.Add_STyle("HZ", "txt", "hztxt", 3.5f, 0.75f), nullptr);
    ASSERT_NE(d.Add_DimStyle("WQ", 0.0f, 2.0f, 0.0f, 0.7f, 1.0f, 0, "STANDARD", 3.0f,
                             "ARCHITECTURE", 100.0f, 1.0f, 1.0f, 7),
              nullptr);
    // Set before anything is written. A value this small tests the number format: with two
    // decimals it would be stored as 0.00.
    d.m_LTScale = 0.004f;
    ASSERT_EQ(d.Write_Tables(), 1);

    // Blocks come after the tables and before the entities. The same Write_ calls fill a block or
    // the drawing, depending on which Begin_ call is open, so each block must be ended before the
    // next one starts.
    ASSERT_EQ(d.Begin_AllBlocks(), 1);
    // No flag is passed: the leading star alone must give this block flag 1 when read, while DOOR
    // gets 0.
    ASSERT_EQ(d.Begin_OneBlock("*D1", 1.5f, 2.5f, 0.0f, "0", "", ""), 1);
    ASSERT_NE(d.Write_Line(0, 0, 0, 4, 0, 0, 1, "0", "BYLAYER", "BYLAYER"), nullptr);
    ASSERT_EQ(d.End_OneBlock(), 1);
    ASSERT_EQ(d.Begin_OneBlock("DOOR", 0.0f, 0.0f, 0.0f, "WALL", "", ""), 1);
    // Colours are handed over as text, here "3", and are checked as numbers after reading.
    ASSERT_NE(d.Write_Circle(1, 1, 0, 0.5f, 1, "WALL", "3", "BYLAYER"), nullptr);
    ASSERT_EQ(d.End_OneBlock(), 1);
    ASSERT_EQ(d.End_AllBlocks(), 1);

    ASSERT_EQ(d.Begin_Entity(), 1);
    ASSERT_NE(d.Write_Point(1.25f, 2.5f, 0.75f, "WALL"), nullptr);
    ASSERT_NE(d.Write_Line(0, 0, 0, 10.5f, 20.25f, 1.5f, 2.0f, "WALL", "1", "DASHED"), nullptr);
    ASSERT_NE(
        d.Write_Text(5, 6, 0, 0, 30, LongGbkText().c_str(), "HZ", "AXIS", "BYLAYER", "BYLAYER"),
        nullptr);
    ASSERT_NE(d.Write_Circle(3, 4, 0, 2.5f, 2.0f, "WALL", "BYLAYER", "BYLAYER"), nullptr);
    ASSERT_NE(d.Write_Arc(-3, 4, 0, 1.5f, 0, 90, 1.0f, "AXIS", "6", "CONTINUOUS"), nullptr);
    // The two-point form: one pair of widths, no bulges and no flag. The array form below covers
    // those.
    ASSERT_NE(d.Write_Pline(0, 0, 0, 5, 5, 0, 0.5f, 0.25f, 1.0f, "WALL", "2", "BYLAYER"), nullptr);
    float x[3] = {0, 10, 10}, y[3] = {0, 0, 10}, z[3] = {0, 0, 0};
    // All six widths differ, so a swap of start and end or a shift by one vertex cannot pass
    // unnoticed.
    float bulge[3] = {0, 0.5f, 0}, w0[3] = {0.1f, 0.2f, 0.3f}, w1[3] = {0.4f, 0.5f, 0.6f};
    ASSERT_NE(d.Write_Pline(3, x, y, z, bulge, 1, w0, w1, 4.0f, "AXIS", "BYLAYER", "DASHED"),
              nullptr);
    // A SOLID lists its corners in zigzag order, so (0,0), (1,0), (0,1), (1,1) is a plain square.
    // The 3DFACE below goes round its edge instead.
    ASSERT_NE(d.Write_Solid(0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, "WALL", "4", "BYLAYER"), nullptr);
    ASSERT_NE(d.Write_3DFace(0, 0, 1, 2, 0, 1, 2, 2, 1, 0, 2, 1, "AXIS", "BYLAYER", "BYLAYER"),
              nullptr);
    CArray<float, float> hx, hy, hb;
    // A rectangle of 20 by 10. The zero bulges make its sides straight.
    const float px[4] = {0, 20, 20, 0}, py[4] = {0, 0, 10, 10};
    for (int i = 0; i < 4; ++i) {
        hx.Add(px[i]);
        hy.Add(py[i]);
        hb.Add(0);
    }
    ASSERT_NE(
        d.Write_Hatch(hx, hy, hb, patFile.c_str(), "ANSI31", 0, 2, false, true, 0, "WALL", "8"),
        nullptr);
}

// The entity types of the test drawing, in order.
const ACAD_Entity_Type kTypes[] = {
    ACAD_POINT_TYPE,    ACAD_LINE_TYPE,     ACAD_TEXT_TYPE,  ACAD_CIRCLE_TYPE, ACAD_ARC_TYPE,
    ACAD_POLYLINE_TYPE, ACAD_POLYLINE_TYPE, ACAD_SOLID_TYPE, ACAD_3DFACE_TYPE, ACAD_HATCH_TYPE,
};
// Ten, taken from the table so that the loops follow it. The switch in CheckEntity goes by
// position, so a new entity needs an entry at the same place in WriteDrawing, in the table and in
// the switch.
const int kCount = sizeof kTypes / sizeof kTypes[0];

// Field by field, entity i of the test drawing.
void CheckEntity(int i, ACAD_ENTITY* e)
{
    SCOPED_TRACE(i);
    ASSERT_NE(e, nullptr);
    // Must come before the switch: the static_casts there check nothing at run time, and a wrong
    // type would read foreign memory.
    ASSERT_EQ(e->GetType(), kTypes[i]);
    // Chosen by position and not by type, since the two polylines share a type but have different
    // expected values.
    switch (i) {
    case 0: {
        ACAD_POINT* p = static_cast<ACAD_POINT*>(e);
        EXPECT_STREQ(p->m_Layer, "WALL");
        EXPECT_FLOAT_EQ(p->x, 1.25f);
        EXPECT_FLOAT_EQ(p->y, 2.5f);
        EXPECT_FLOAT_EQ(p->z, 0.75f);
        break;
    }
    case 1: {
        ACAD_LINE* l = static_cast<ACAD_LINE*>(e);
        EXPECT_STREQ(l->m_Layer, "WALL");
        EXPECT_STREQ(l->m_LType, "DASHED");
        EXPECT_EQ(l->m_Color, 1);
        EXPECT_FLOAT_EQ(l->x2, 10.5f);
        EXPECT_FLOAT_EQ(l->y2, 20.25f);
        EXPECT_FLOAT_EQ(l->z2, 1.5f);
        EXPECT_FLOAT_EQ(l->LTScale, 1.0f); // 2 times the line type's factor 0.5
        break;
    }
    case 2: {
        ACAD_TEXT* t = static_cast<ACAD_TEXT*>(e);
        EXPECT_STREQ(t->m_Layer, "AXIS");
        EXPECT_STREQ(t->Style, "HZ");
        // 499 bytes hold 249 whole characters and one odd byte; without that byte 498 remain.
        EXPECT_EQ(strlen(t->Text), 498u); // cut before the split character
        EXPECT_EQ(std::string(t->Text), LongGbkText().substr(0, 498));
        EXPECT_FLOAT_EQ(t->Height, 3.5f); // the style's fixed height
        EXPECT_FLOAT_EQ(t->Width, 0.75f);
        EXPECT_FLOAT_EQ(t->Angle, 30.0f);
        EXPECT_FLOAT_EQ(t->x, 5.0f);
        EXPECT_FLOAT_EQ(t->y, 6.0f);
        break;
    }
    case 3: {
        ACAD_CIRCLE* c = static_cast<ACAD_CIRCLE*>(e);
        EXPECT_STREQ(c->m_Layer, "WALL");
        EXPECT_FLOAT_EQ(c->x, 3.0f);
        EXPECT_FLOAT_EQ(c->y, 4.0f);
        EXPECT_FLOAT_EQ(c->R, 2.5f);
        // The circle is expected to keep the 2.0 it was written with, although its layer uses
        // DASHED too; the factor 0.5 is not applied here.
        EXPECT_FLOAT_EQ(c->LTScale, 2.0f);
        break;
    }
    case 4: {
        ACAD_ARC* a = static_cast<ACAD_ARC*>(e);
        EXPECT_STREQ(a->m_LType, "CONTINUOUS");
        EXPECT_EQ(a->m_Color, 6);
        EXPECT_FLOAT_EQ(a->x, -3.0f);
        EXPECT_FLOAT_EQ(a->R, 1.5f);
        EXPECT_FLOAT_EQ(a->StartAngle, 0.0f);
        EXPECT_FLOAT_EQ(a->EndAngle, 90.0f);
        break;
    }
    case 5: {
        ACAD_POLYLINE* p = static_cast<ACAD_POLYLINE*>(e);
        EXPECT_STREQ(p->m_Layer, "WALL");
        EXPECT_EQ(p->m_Color, 2);
        EXPECT_EQ(p->Flag, 0);
        EXPECT_FLOAT_EQ(p->LTScale, 0.5f); // BYLAYER: the layer's DASHED, factor 0.5
        const auto v = Vertices(*p);
        // Stops before v[1] could be read out of bounds.
        ASSERT_EQ(v.size(), 2u);
        EXPECT_FLOAT_EQ(v[1]->x, 5.0f);
        EXPECT_FLOAT_EQ(v[1]->y, 5.0f);
        EXPECT_FLOAT_EQ(v[0]->StartWidth, 0.5f);
        EXPECT_FLOAT_EQ(v[0]->EndWidth, 0.25f);
        break;
    }
    case 6: {
        ACAD_POLYLINE* p = static_cast<ACAD_POLYLINE*>(e);
        EXPECT_STREQ(p->m_LType, "DASHED");
        EXPECT_EQ(p->Flag, 1);
        // Written as 4.0 with DASHED named directly: 4.0 * 0.5 = 2.0.
        EXPECT_FLOAT_EQ(p->LTScale, 2.0f);
        const auto v = Vertices(*p);
        ASSERT_EQ(v.size(), 3u);
        const float bulge[3] = {0, 0.5f, 0}, w0[3] = {0.1f, 0.2f, 0.3f}, w1[3] = {0.4f, 0.5f, 0.6f};
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(v[k]->Bulge, bulge[k]) << k;
            EXPECT_FLOAT_EQ(v[k]->StartWidth, w0[k]) << k;
            EXPECT_FLOAT_EQ(v[k]->EndWidth, w1[k]) << k;
            // Vertices were given no layer of their own and must carry that of their polyline.
            EXPECT_STREQ(v[k]->m_Layer, "AXIS");
        }
        EXPECT_FLOAT_EQ(v[2]->x, 10.0f);
        EXPECT_FLOAT_EQ(v[2]->y, 10.0f);
        break;
    }
    case 7: {
        ACAD_SOLID* s = static_cast<ACAD_SOLID*>(e);
        EXPECT_EQ(s->m_Color, 4);
        // These are the four nonzero corner values. A check of the others would also pass on a
        // field that was left at zero.
        EXPECT_FLOAT_EQ(s->x2, 1.0f);
        EXPECT_FLOAT_EQ(s->y3, 1.0f);
        EXPECT_FLOAT_EQ(s->x4, 1.0f);
        EXPECT_FLOAT_EQ(s->y4, 1.0f);
        break;
    }
    case 8: {
        ACAD_3DFACE* f = static_cast<ACAD_3DFACE*>(e);
        EXPECT_STREQ(f->m_Layer, "AXIS");
        EXPECT_FLOAT_EQ(f->z1, 1.0f);
        EXPECT_FLOAT_EQ(f->x3, 2.0f);
        EXPECT_FLOAT_EQ(f->y3, 2.0f);
        break;
    }
    case 9: {
        ACAD_HATCH* h = static_cast<ACAD_HATCH*>(e);
        EXPECT_STREQ(h->m_Layer, "WALL");
        EXPECT_EQ(h->m_Color, 8);
        EXPECT_STREQ(h->PatternName, "ANSI31");
        EXPECT_FLOAT_EQ(h->PatternScale, 2.0f);
        EXPECT_EQ(h->Associative, 1);
        EXPECT_EQ(h->PatLines.GetCount(), 1);
        // Four points as passed in: the start point is not repeated to close the outline.
        ASSERT_EQ(h->Boundary.Polyline.x.GetSize(), 4);
        EXPECT_FLOAT_EQ(h->Boundary.Polyline.x[1], 20.0f);
        EXPECT_FLOAT_EQ(h->Boundary.Polyline.y[2], 10.0f);
        break;
    }
    default: break;
    }
}

void CheckTables(DXF& d)
{
    // WriteDrawing adds one line type, yet two are expected: CONTINUOUS is there already at index
    // 0. Layers, styles and dimension styles likewise start with one entry, so the added ones
    // begin at index 1. Each count is asserted before the array is indexed.
    ASSERT_EQ(d.m_Num[DXF_TABLE_LTYPE], 2);
    EXPECT_STREQ(d.m_pLType[0].m_Name, "CONTINUOUS");
    EXPECT_STREQ(d.m_pLType[1].m_Name, "DASHED");
    EXPECT_STREQ(d.m_pLType[1].m_Description, "Dashed __ __");
    ASSERT_EQ(d.m_pLType[1].m_DashCount, 2);
    EXPECT_FLOAT_EQ(d.m_pLType[1].m_DashLengths[0], 0.5f);
    EXPECT_FLOAT_EQ(d.m_pLType[1].m_DashLengths[1], -0.25f);
    EXPECT_FLOAT_EQ(d.m_pLType[1].m_PatternLength, 0.75f);
    ASSERT_EQ(d.m_Num[DXF_TABLE_LAYER], 3);
    EXPECT_STREQ(d.m_pLayer[1].m_Name, "WALL");
    EXPECT_EQ(d.m_pLayer[1].m_Color, 1);
    EXPECT_STREQ(d.m_pLayer[1].m_LType, "DASHED");
    EXPECT_STREQ(d.m_pLayer[2].m_Name, "AXIS");
    EXPECT_EQ(d.m_pLayer[2].m_Color, 5);
    ASSERT_EQ(d.m_Num[DXF_TABLE_STYLE], 2);
    EXPECT_STREQ(d.m_pStyle[1].m_Name, "HZ");
    EXPECT_FLOAT_EQ(d.m_pStyle[1].m_WidthFactor, 0.75f);
    EXPECT_FLOAT_EQ(d.m_pStyle[1].m_FixedHeight, 3.5f);
    EXPECT_STREQ(d.m_pStyle[1].m_BigFontFile, "hztxt");
    ASSERT_EQ(d.m_Num[DXF_TABLE_DIMSTYLE], 2);
    EXPECT_STREQ(d.m_pDimStyle[1].m_Name, "WQ");
    // Text size and overall scale stay separate, 3 and 100; they are not multiplied to 300.
    EXPECT_FLOAT_EQ(d.m_pDimStyle[1].DIMTXT, 3.0f);
    EXPECT_FLOAT_EQ(d.m_pDimStyle[1].DIMSCALE, 100.0f);
    EXPECT_EQ(d.m_pDimStyle[1].DIMTAD, 1);
    EXPECT_STREQ(d.m_pDimStyle[1].DIMBLK, "ARCHITECTURE");
    // Six decimals keep a small line-type scale.
    EXPECT_FLOAT_EQ(d.m_LTScale, 0.004f);
}

void CheckBlocks(const std::vector<ACAD_BLOCK*>& blocks)
{
    // Blocks must come back in the order written, since they are checked by index.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_STREQ(blocks[0]->Name, "*D1");
    EXPECT_EQ(blocks[0]->Flags, 1); // anonymous
    EXPECT_FLOAT_EQ(blocks[0]->x, 1.5f);
    EXPECT_FLOAT_EQ(blocks[0]->y, 2.5f);
    ASSERT_EQ(blocks[0]->Entities.GetCount(), 1);
    EXPECT_EQ(static_cast<ACAD_ENTITY*>(blocks[0]->Entities.GetHead())->GetType(), ACAD_LINE_TYPE);
    EXPECT_STREQ(blocks[1]->Name, "DOOR");
    EXPECT_EQ(blocks[1]->Flags, 0);
    EXPECT_STREQ(blocks[1]->m_Layer, "WALL");
    ASSERT_EQ(blocks[1]->Entities.GetCount(), 1);
    ACAD_ENTITY* c = static_cast<ACAD_ENTITY*>(blocks[1]->Entities.GetHead());
    ASSERT_EQ(c->GetType(), ACAD_CIRCLE_TYPE);
    EXPECT_EQ(c->m_Color, 3);
    EXPECT_FLOAT_EQ(static_cast<ACAD_CIRCLE*>(c)->R, 0.5f);
}

class RoundTrip : public FormatsTest {};

TEST_F(RoundTrip, FileModeWrittenFileReadsBackEntityByEntityAndWhole)
{
    // The pattern file must exist before the drawing is written, because Write_Hatch gets its
    // path.
    const std::string pat = tmp.Write("acad.pat", kPattern);
    const std::string path = tmp.File("drawing.dxf");
    {
        DXF d;
        ASSERT_EQ(d.New(path.c_str()), 1);
        EXPECT_EQ(d.m_Mode, 0);
        WriteDrawing(d, pat);
        EXPECT_EQ(d.m_EntityList.GetCount(), 0); // everything went to the file, hatch included
        EXPECT_EQ(d.Close(), 1);
        EXPECT_EQ(d.m_fp, nullptr);
        EXPECT_EQ(d.Close(), 1); // nothing more to do
    }
    EXPECT_TRUE(Boxes().empty());
    const std::string text = tmp.Read("drawing.dxf");
    EXPECT_NE(text.find("$LTSCALE\n 40\n0.004000\n"), std::string::npos);
    EXPECT_EQ(CountPairs(text, "  0", "HATCH"), 1);
    // Close ran twice, so a single EOF also shows that the second call wrote nothing.
    EXPECT_EQ(CountPairs(text, "  0", "EOF"), 1);
    const std::string end = "  0\nENDSEC\n  0\nEOF\n";
    // Without this, a shorter text would make the unsigned difference below wrap round, and substr
    // would throw.
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);

    // File mode: tables at the opening, then one entity at a time.
    DXF f;
    ASSERT_EQ(f.Open(path.c_str()), 1);
    EXPECT_EQ(f.m_Mode, 1);
    EXPECT_EQ(f.m_bMemDxf, 0);
    CheckTables(f);
    for (int i = 0; i < kCount; ++i) {
        // Each read fills the member record for its type. Both polylines land in m_Polyline, so
        // every entity has to be checked before the next read.
        const ACAD_Entity_Type t = f.Read_One_Entity();
        ASSERT_EQ(t, kTypes[i]) << i;
        // Stays null for a type without a case, which CheckEntity reports as a failure.
        ACAD_ENTITY* rec = nullptr;
        switch (t) {
        case ACAD_POINT_TYPE: rec = &f.m_Point; break;
        case ACAD_LINE_TYPE: rec = &f.m_Line; break;
        case ACAD_TEXT_TYPE: rec = &f.m_Text; break;
        case ACAD_CIRCLE_TYPE: rec = &f.m_Circle; break;
        case ACAD_ARC_TYPE: rec = &f.m_Arc; break;
        case ACAD_POLYLINE_TYPE: rec = &f.m_Polyline; break;
        case ACAD_SOLID_TYPE: rec = &f.m_Solid; break;
        case ACAD_3DFACE_TYPE: rec = &f.m_3DFace; break;
        case ACAD_HATCH_TYPE: rec = &f.m_Hatch; break;
        default: break;
        }
        CheckEntity(i, rec);
    }
    // Asked twice, because the end must be reported again and not only once.
    EXPECT_EQ(f.Read_One_Entity(), ACAD_END_TYPE);
    EXPECT_EQ(f.Read_One_Entity(), ACAD_END_TYPE);
    // Blocks on request, then the entities again from their start.
    ASSERT_EQ(f.Find_Start_Blocks(), 1);
    std::vector<ACAD_BLOCK*> blocks;
    // Sized in advance: growing the vector later would move its elements and leave the pointers in
    // blocks dangling.
    std::vector<ACAD_BLOCK> copies(2);
    int nb = 0;
    // m_Block is reused by each read, hence the copies. The bound keeps nb inside the two slots.
    while (f.Read_One_Block() == 1 && nb < 2) {
        copies[nb] = f.m_Block;
        blocks.push_back(&copies[nb]);
        ++nb;
    }
    CheckBlocks(blocks);
    // The block search moved the read position and the entities had been read to their end, so the
    // first point must turn up again.
    ASSERT_EQ(f.Find_Start_Entities(), 1);
    EXPECT_EQ(f.Read_One_Entity(), ACAD_POINT_TYPE);

    // Memory mode: the whole file.
    DXF m;
    ASSERT_EQ(m.Open_MemDxf(), 1);
    ASSERT_EQ(m.Read_FileDxf_To_Mem(path.c_str()), 1);
    EXPECT_EQ(m.m_fp, nullptr);
    EXPECT_EQ(m.m_Mode, 1);
    EXPECT_EQ(m.m_bMemDxf, 1);
    CheckTables(m);
    CheckBlocks(Blocks(m));
    const auto ents = Entities(m);
    // Exactly the ten drawing entities: when a file is read whole, the line and circle of the
    // blocks stay in their blocks.
    ASSERT_EQ(static_cast<int>(ents.size()), kCount);
    for (int i = 0; i < kCount; ++i) CheckEntity(i, ents[i]);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RoundTrip, MemoryModeKeepsTheSameDrawingWithTheCurrentId)
{
    const std::string pat = tmp.Write("acad.pat", kPattern);
    DXF d;
    ASSERT_EQ(d.New_MemDxf(), 1);
    EXPECT_EQ(d.m_Mode, 0);
    EXPECT_EQ(d.m_bMemDxf, 1);
    // Set before the drawing is written, as entities take the id that is current when they are
    // created.
    d.SetCurEntityID(42);
    WriteDrawing(d, pat);
    CheckTables(d);
    const auto ents = Entities(d);
    ASSERT_EQ(static_cast<int>(ents.size()), kCount + 2); // the two block entities as well
    for (int i = 0; i < kCount; ++i) {
        // The line of *D1 and the circle of DOOR were written first and hold places 0 and 1, so
        // drawing entity i is at i + 2.
        CheckEntity(i, ents[i + 2]);
        EXPECT_EQ(ents[i + 2]->m_EntityID, 42);
    }
    // Heap copies of their own: two writes give two objects.
    ACAD_POINT* a = d.Write_Point(0, 0, 0, "0");
    ACAD_POINT* b = d.Write_Point(1, 0, 0, "0");
    EXPECT_NE(a, b);
    // The returned pointer is the object in the list itself, and new entities go to the end.
    EXPECT_EQ(d.m_EntityList.GetTail(), b);
    EXPECT_EQ(d.Close(), 1); // a memory document has no file to end
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
