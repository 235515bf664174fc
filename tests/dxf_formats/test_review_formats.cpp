// Texts that hold nothing to show, and the blocks of files whose sections stand in another order.
#include <memory>
#include <string>

#include "DxfFixture.h"

using namespace fmt_test;

namespace {

class ReviewFormats : public FormatsTest {};

TEST_F(ReviewFormats, BlankTextsAreEmpty)
{
    struct Row {
        const char* text;
        int empty;
    };
    // Only an empty text and runs of spaces count as blank; a tab does not. The last row ends in
    // two bytes above 0x7F, negative where char is signed, so a signed "not above space" test
    // would take it for blank.
    const Row rows[] = {{"", 1},   {" ", 1},   {"   ", 1},       {" a", 0},
                        {"\t", 0}, {"a  ", 0}, {"  \xCB\xCE", 0}};
    ACAD_TEXT t;
    for (const Row& r : rows) {
        DxfCopyText(t.Text, r.text);
        EXPECT_EQ(t.IsEmpty(), r.empty) << '"' << r.text << '"';
    }
}

TEST_F(ReviewFormats, BlocksAreReadWhereverTheirSectionStands)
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
    // Rows two and three put the block ahead of the layer table, the last one behind the entities,
    // so a reader tied to one sequence fails in some row.
    const Row rows[] = {
        {"header, tables, blocks, entities", header + tables + blockSection + entities + eof},
        {"header, blocks, tables, entities", header + blockSection + tables + entities + eof},
        {"blocks first", blockSection + header + tables + entities + eof},
        {"tables, entities, blocks", header + tables + entities + blockSection + eof},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.order);
        const std::string path = tmp.Write("order.dxf", r.text);
        // A new document for each order, so counts cannot add up from row to row.
        DXF d;
        ASSERT_EQ(d.Open_MemDxf(), 1);
        EXPECT_EQ(d.Read_FileDxf_To_Mem(path.c_str()), 1);
        EXPECT_EQ(d.m_Num[DXF_TABLE_LAYER], 2);
        EXPECT_FLOAT_EQ(d.m_LTScale, 2.0f);
        // Only the WALL line counts here; the circle has to stay inside DOOR.
        EXPECT_EQ(d.m_EntityList.GetCount(), 1);
        const auto b = Blocks(d);
        EXPECT_EQ(b.size(), 1u);
        // Guards b[0] below, and lets the remaining orders still run.
        if (b.empty()) continue;
        EXPECT_STREQ(b[0]->Name, "DOOR");
        EXPECT_EQ(b[0]->Entities.GetCount(), 1);
    }
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
