// Files written by another DXF library (python3-ezdxf): an R12 drawing with every entity type
// the document keeps, attributes after an insert and an attribute definition in a block, and a
// DXF 2000 drawing with lightweight polylines, multi-line texts and ellipses among the entities.
// Each is read whole and entity by entity, with LF and with CR LF line ends.
#include <cstdlib>
#include <cstring>
#include <string>

#include "FormatsTest.h"
#include "tests/common/Ezdxf.h"

using namespace v3dtest;

namespace {

// The values are chosen so that mixed-up records show. The attribute has a layer and a height of
// its own and stands right before a circle with neither, and the attribute definition lies between
// the two entities of the block. The line on layer LAST follows the dimension, to show that
// reading goes on correctly after it.
const char kR12Script[] = R"PY(
import sys, ezdxf
doc = ezdxf.new('R12')
doc.layers.new('WALL', dxfattribs={'color': 1, 'linetype': 'DASHED'})
doc.styles.new('HZ', dxfattribs={'font': 'txt', 'width': 0.75})
blk = doc.blocks.new('DOOR', base_point=(1, 2))
blk.add_line((0, 0), (1, 0))
blk.add_attdef('TAG', (0, 1), dxfattribs={'height': 0.5, 'layer': 'ATTDEFS'})
blk.add_circle((0, 0), 0.25)
msp = doc.modelspace()
msp.add_point((1.5, 2.5, 3.5), dxfattribs={'layer': 'WALL', 'color': 3})
msp.add_line((0, 0, 0), (10, 20, 0), dxfattribs={'layer': 'WALL', 'linetype': 'DASHED'})
msp.add_text('HELLO', dxfattribs={'insert': (5, 6), 'height': 2.5, 'rotation': 30, 'style': 'HZ'})
ins = msp.add_blockref('DOOR', (100, 200),
                       dxfattribs={'xscale': 2, 'yscale': 3, 'rotation': 45, 'layer': 'WALL'})
ins.add_attrib('TAG', 'VALUE', (100, 201), dxfattribs={'layer': 'ATTLAYER', 'height': 9})
msp.add_circle((3, 4), 2.5, dxfattribs={'color': 5})
msp.add_arc((-3, 4), 1.5, 10, 100)
msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], dxfattribs={'closed': True, 'layer': 'WALL'})
msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
msp.add_3dface([(0, 0, 1), (2, 0, 1), (2, 2, 1), (0, 2, 1)])
dim = msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0))
dim.render()
msp.add_line((7, 7), (8, 8), dxfattribs={'layer': 'LAST'})
doc.saveas(sys.argv[1])
)PY";

// The multi-line text, the ellipse and the spline are types the reader does not keep. Each has its
// own layer and stands before an entity that is kept, so a value carried over would be seen. In
// the format xyseb a point is x, y, start width, end width and bulge.
const char kR2000Script[] = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.layers.new('WALL', dxfattribs={'color': 1})
msp = doc.modelspace()
msp.add_line((0, 0), (1, 1), dxfattribs={'layer': 'WALL'})
pl = msp.add_lwpolyline([(0, 0, 0.5, 0.25, 0), (10, 0, 0, 0, 1), (10, 10, 0, 0, 0)],
                        format='xyseb', dxfattribs={'layer': 'WALL', 'color': 2, 'elevation': 3.0})
pl.closed = True
msp.add_mtext('MULTI LINE TEXT', dxfattribs={'insert': (9, 9), 'layer': 'MT', 'char_height': 7})
msp.add_ellipse((5, 5), major_axis=(4, 0), ratio=0.5, dxfattribs={'layer': 'EL', 'color': 6})
msp.add_circle((3, 4), 2.5, dxfattribs={'layer': 'WALL'})
h = msp.add_hatch(dxfattribs={'layer': 'WALL', 'color': 4})
h.set_pattern_fill('ANSI31', color=4, scale=2.0)
h.paths.add_polyline_path([(0, 0), (20, 0), (20, 10), (0, 10)], is_closed=True)
msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)], dxfattribs={'layer': 'SP'})
msp.add_text('AFTER', dxfattribs={'insert': (1, 2), 'height': 1.5})
doc.saveas(sys.argv[1])
)PY";

// Puts a carriage return before each line feed, so the seven characters of "0\nLINE\n" become
// nine. The text must have plain LF ends; a CR LF already there would get a second carriage
// return.
std::string ToCrLf(const std::string& s)
{
    std::string out;
    // An eighth more is an estimate that saves reallocations; a text with shorter lines simply
    // makes the string grow.
    out.reserve(s.size() * 9 / 8);
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Types read one at a time in file mode, up to the end.
std::vector<ACAD_Entity_Type> FileModeTypes(const std::string& path)
{
    std::vector<ACAD_Entity_Type> types;
    DXF d;
    // A file that does not open gives an empty list, which the comparison with the expected types
    // then reports.
    if (d.Open(path.c_str()) != 1) return types;
    // The bound ends the loop even if the reader never returns the end type; the surplus types
    // then fail the comparison.
    for (int guard = 0; guard < 1000; ++guard) {
        const ACAD_Entity_Type t = d.Read_One_Entity();
        if (t == ACAD_END_TYPE) break;
        types.push_back(t);
    }
    return types;
}

class ForeignFiles : public FormatsTest {
protected:
    // Runs a generator script; the path of the file it wrote, empty on failure.
    std::string Generate(const char* script, const char* name)
    {
        // Script and drawing get their names from the same word, as name.py and name.dxf. Variants
        // finds the drawing by that rule, so it must be given the same name.
        const std::string py = tmp.Write(std::string(name) + ".py", script);
        const std::string path = tmp.File(std::string(name) + ".dxf");
        std::string out;
        // The script receives the path of the drawing as its first argument, and what it prints
        // goes into the failure message.
        if (v3dtest::RunPythonScript(py, {path}, out) != 0) {
            // A function that returns a string cannot use the ASSERT macros, so the failure is
            // recorded here and the caller stops on the empty path.
            ADD_FAILURE() << "the generator " << name << " failed: " << out;
            return "";
        }
        return path;
    }

    // Both line-end forms of a generated file.
    std::vector<std::string> Variants(const std::string& path, const char* name)
    {
        const std::string text = tmp.Read(std::string(name) + ".dxf");
        // The generated file itself comes first, then the copy with CR LF, which has a name of its
        // own so that both exist side by side.
        return {path, tmp.Write(std::string(name) + "_crlf.dxf", ToCrLf(text))};
    }

    // Reads file both ways: one entity at a time in file mode, which must find the expected
    // types, and whole into the memory document d, reporting nothing; e becomes d's entities,
    // which must have the expected types.
    void ReadBothWays(const std::string& file, const std::vector<ACAD_Entity_Type>& expected,
                      DXF& d, std::vector<ACAD_ENTITY*>& e)
    {
        // File mode uses a document of its own, so nothing it reads can reach d.
        EXPECT_EQ(FileModeTypes(file), expected);
        ASSERT_EQ(d.Open_MemDxf(), 1);
        ASSERT_EQ(d.Read_FileDxf_To_Mem(file.c_str()), 1);
        EXPECT_TRUE(Boxes().empty());
        // The pointers lead into d's own list, so d has to outlive e; the callers declare d first.
        e = Entities(d);
        // An ASSERT leaves only this method. The callers wrap the call in ASSERT_NO_FATAL_FAILURE,
        // since otherwise they would go on to index a list of the wrong length.
        ASSERT_EQ(e.size(), expected.size());
        // With each type confirmed, the callers may cast the entities by position without asking
        // again.
        for (size_t i = 0; i < e.size(); ++i) ASSERT_EQ(e[i]->GetType(), expected[i]) << i;
    }
};

// The name has to match exactly, including case. The result points into the document's table and
// is null when no layer has the name, so callers check it before use.
ACAD_LAYER* Layer(DXF& d, const char* name)
{
    for (int i = 0; i < d.m_Num[DXF_TABLE_LAYER]; ++i)
        if (strcmp(d.m_pLayer[i].m_Name, name) == 0) return &d.m_pLayer[i];
    return nullptr;
}

// Gives the first block with exactly this name, or null. It also finds the blocks drawn for
// dimensions, whose names begin with an asterisk.
ACAD_BLOCK* Block(DXF& d, const char* name)
{
    for (ACAD_BLOCK* b : Blocks(d))
        if (strcmp(b->Name, name) == 0) return b;
    return nullptr;
}

TEST_F(ForeignFiles, R12DrawingWithAttributesReadsEveryEntityUncorrupted)
{
    V3D_REQUIRE_EZDXF();
    const std::string path = Generate(kR12Script, "r12");
    ASSERT_FALSE(path.empty());
    // The attribute does not appear in this list although the file has it after the insert, and
    // the dimension is one entity, because its lines and text lie in a block.
    const std::vector<ACAD_Entity_Type> expected = {
        ACAD_POINT_TYPE,  ACAD_LINE_TYPE,      ACAD_TEXT_TYPE,     ACAD_INSERT_TYPE,
        ACAD_CIRCLE_TYPE, ACAD_ARC_TYPE,       ACAD_POLYLINE_TYPE, ACAD_SOLID_TYPE,
        ACAD_3DFACE_TYPE, ACAD_DIMENSION_TYPE, ACAD_LINE_TYPE};
    for (const std::string& file : Variants(path, "r12")) {
        SCOPED_TRACE(file);
        // Each line-end form is read into a new document, so the second cannot pass on what the
        // first left.
        DXF d;
        std::vector<ACAD_ENTITY*> e;
        ASSERT_NO_FATAL_FAILURE(ReadBothWays(file, expected, d, e));

        ACAD_LAYER* wall = Layer(d, "WALL");
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->m_Color, 1);
        EXPECT_STREQ(wall->m_LType, "DASHED");

        auto* pt = static_cast<ACAD_POINT*>(e[0]);
        EXPECT_STREQ(pt->m_Layer, "WALL");
        EXPECT_EQ(pt->m_Color, 3);
        EXPECT_FLOAT_EQ(pt->z, 3.5f);
        auto* ln = static_cast<ACAD_LINE*>(e[1]);
        EXPECT_STREQ(ln->m_LType, "DASHED");
        EXPECT_FLOAT_EQ(ln->x2, 10.0f);
        EXPECT_FLOAT_EQ(ln->y2, 20.0f);
        auto* tx = static_cast<ACAD_TEXT*>(e[2]);
        EXPECT_STREQ(tx->Text, "HELLO");
        EXPECT_FLOAT_EQ(tx->Height, 2.5f);
        EXPECT_FLOAT_EQ(tx->Angle, 30.0f);
        EXPECT_FLOAT_EQ(tx->Width, 0.75f); // no group 41: the style's width factor
        // The attribute after the insert belongs to neither the insert nor the circle.
        auto* in = static_cast<ACAD_INSERT*>(e[3]);
        EXPECT_STREQ(in->BlockName, "DOOR");
        EXPECT_STREQ(in->m_Layer, "WALL");
        EXPECT_FLOAT_EQ(in->x, 100.0f);
        EXPECT_FLOAT_EQ(in->y, 200.0f);
        EXPECT_FLOAT_EQ(in->XScale, 2.0f);
        EXPECT_FLOAT_EQ(in->YScale, 3.0f);
        EXPECT_FLOAT_EQ(in->Angle, 45.0f);
        // This is the first entity after the attribute. Its layer is the default "0", so ATTLAYER
        // appearing here would mean that the attribute's groups had been taken for the circle's.
        auto* ci = static_cast<ACAD_CIRCLE*>(e[4]);
        EXPECT_STREQ(ci->m_Layer, "0");
        EXPECT_EQ(ci->m_Color, 5);
        EXPECT_FLOAT_EQ(ci->R, 2.5f);
        EXPECT_FLOAT_EQ(ci->x, 3.0f);
        auto* ar = static_cast<ACAD_ARC*>(e[5]);
        EXPECT_FLOAT_EQ(ar->StartAngle, 10.0f);
        EXPECT_FLOAT_EQ(ar->EndAngle, 100.0f);
        auto* pl = static_cast<ACAD_POLYLINE*>(e[6]);
        // Only bit 1, closed, is tested, so other flag bits the library may write do not matter.
        EXPECT_EQ(pl->Flag & 1, 1);
        const auto v = Vertices(*pl);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_FLOAT_EQ(v[2]->x, 10.0f);
        EXPECT_FLOAT_EQ(v[2]->y, 10.0f);
        // The fourth corner is the last point of the record, (1, 1); a reader that stopped after
        // three corners would miss it.
        auto* so = static_cast<ACAD_SOLID*>(e[7]);
        EXPECT_FLOAT_EQ(so->x4, 1.0f);
        EXPECT_FLOAT_EQ(so->y4, 1.0f);
        auto* fa = static_cast<ACAD_3DFACE*>(e[8]);
        EXPECT_FLOAT_EQ(fa->z3, 1.0f);
        auto* dm = static_cast<ACAD_DIMENSION*>(e[9]);
        // Rendering the dimension in the script created this anonymous block, which is looked up
        // at the end of the loop.
        EXPECT_STREQ(dm->BlockName, "*D1");
        // The fields follow the DXF group numbers: 10 and 20 are the point of the dimension line,
        // given as (0, -5), and 14 is the second measured point, given as (10, 0).
        EXPECT_FLOAT_EQ(dm->y10, -5.0f);
        EXPECT_FLOAT_EQ(dm->x14, 10.0f);
        auto* last = static_cast<ACAD_LINE*>(e[10]);
        EXPECT_STREQ(last->m_Layer, "LAST");
        EXPECT_FLOAT_EQ(last->x1, 7.0f);
        EXPECT_FLOAT_EQ(last->y2, 8.0f);

        // The attribute definition inside the block is passed over whole.
        ACAD_BLOCK* door = Block(d, "DOOR");
        ASSERT_NE(door, nullptr);
        EXPECT_FLOAT_EQ(door->x, 1.0f);
        EXPECT_FLOAT_EQ(door->y, 2.0f);
        // The script put three things into the block, and the definition in the middle must not
        // count. Head and tail are therefore the line and the circle.
        ASSERT_EQ(door->Entities.GetCount(), 2);
        auto* bl = static_cast<ACAD_ENTITY*>(door->Entities.GetHead());
        auto* bc = static_cast<ACAD_ENTITY*>(door->Entities.GetTail());
        ASSERT_EQ(bl->GetType(), ACAD_LINE_TYPE);
        ASSERT_EQ(bc->GetType(), ACAD_CIRCLE_TYPE);
        // The definition just before the circle is on layer ATTDEFS, so the default layer here
        // shows that nothing of it was carried over.
        EXPECT_STREQ(bc->m_Layer, "0");
        EXPECT_FLOAT_EQ(static_cast<ACAD_CIRCLE*>(bc)->R, 0.25f);
        EXPECT_FLOAT_EQ(static_cast<ACAD_CIRCLE*>(bc)->x, 0.0f);
        ACAD_BLOCK* dimBlock = Block(d, "*D1");
        ASSERT_NE(dimBlock, nullptr);
        EXPECT_GT(dimBlock->Entities.GetCount(), 0);
    }
}

TEST_F(ForeignFiles, Dxf2000DrawingReadsLightweightPolylinesAndPassesOverOtherObjects)
{
    V3D_REQUIRE_EZDXF();
    const std::string path = Generate(kR2000Script, "r2000");
    ASSERT_FALSE(path.empty());
    // The script adds eight entities and five are expected: the multi-line text, the ellipse and
    // the spline are missing.
    const std::vector<ACAD_Entity_Type> expected = {
        ACAD_LINE_TYPE, ACAD_POLYLINE_TYPE, ACAD_CIRCLE_TYPE, ACAD_HATCH_TYPE, ACAD_TEXT_TYPE};
    for (const std::string& file : Variants(path, "r2000")) {
        SCOPED_TRACE(file);
        DXF d;
        std::vector<ACAD_ENTITY*> e;
        ASSERT_NO_FATAL_FAILURE(ReadBothWays(file, expected, d, e));
        ASSERT_NE(Layer(d, "WALL"), nullptr);

        auto* ln = static_cast<ACAD_LINE*>(e[0]);
        EXPECT_STREQ(ln->m_Layer, "WALL");
        EXPECT_FLOAT_EQ(ln->x2, 1.0f);
        // The lightweight polyline, a single record in the file, arrives as the same class as an
        // R12 polyline with its separate vertex records.
        auto* pl = static_cast<ACAD_POLYLINE*>(e[1]);
        EXPECT_STREQ(pl->m_Layer, "WALL");
        EXPECT_EQ(pl->m_Color, 2);
        EXPECT_EQ(pl->Flag & 1, 1);
        const auto v = Vertices(*pl);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_FLOAT_EQ(v[0]->StartWidth, 0.5f);
        EXPECT_FLOAT_EQ(v[0]->EndWidth, 0.25f);
        EXPECT_FLOAT_EQ(v[1]->x, 10.0f);
        // A bulge of 1 is a half circle, being the tangent of a quarter of the arc's angle, 180 /
        // 4 = 45 degrees.
        EXPECT_FLOAT_EQ(v[1]->Bulge, 1.0f);
        EXPECT_FLOAT_EQ(v[2]->y, 10.0f);
        EXPECT_FLOAT_EQ(v[2]->z, 3.0f); // the elevation
        // The multi-line text and the ellipse give nothing to their neighbours.
        auto* ci = static_cast<ACAD_CIRCLE*>(e[2]);
        EXPECT_STREQ(ci->m_Layer, "WALL");
        // The script gave the circle no colour, and -1 is what the document holds then. A 6 would
        // have come from the ellipse before it.
        EXPECT_EQ(ci->m_Color, -1);
        EXPECT_FLOAT_EQ(ci->x, 3.0f);
        EXPECT_FLOAT_EQ(ci->y, 4.0f);
        EXPECT_FLOAT_EQ(ci->R, 2.5f);
        auto* ha = static_cast<ACAD_HATCH*>(e[3]);
        EXPECT_STREQ(ha->m_Layer, "WALL");
        EXPECT_EQ(ha->m_Color, 4);
        EXPECT_STREQ(ha->PatternName, "ANSI31");
        EXPECT_FLOAT_EQ(ha->PatternScale, 2.0f);
        // The size is asserted because the checks after it read index 2, the corner (20, 10).
        ASSERT_EQ(ha->Boundary.Polyline.x.GetSize(), 4);
        EXPECT_FLOAT_EQ(ha->Boundary.Polyline.x[2], 20.0f);
        EXPECT_FLOAT_EQ(ha->Boundary.Polyline.y[2], 10.0f);
        auto* tx = static_cast<ACAD_TEXT*>(e[4]);
        EXPECT_STREQ(tx->Text, "AFTER");
        // The spline before this text is on layer SP and the text has no layer of its own, so "0"
        // shows that the spline was passed over whole.
        EXPECT_STREQ(tx->m_Layer, "0");
        EXPECT_FLOAT_EQ(tx->Height, 1.5f);
        EXPECT_FLOAT_EQ(tx->x, 1.0f);
        EXPECT_FLOAT_EQ(tx->y, 2.0f);
    }
}

} // namespace
