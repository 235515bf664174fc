// Saving memory documents whole: the R12 and AC1015 writers, their tables, handles and
// structure, failures, and reading the files back with the library's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sys/stat.h>

#include "platform/wnd/PlatformTest.h"
#include "tests/dxf_formats/MemDrawing.h"

using v3dtest::Pair;
using v3dtest::ReadPairs;

namespace {

// Selects the writer, so that one test body can loop over both file forms.
enum class Form { R12, AC1015 };

// Passes on the writer's own result, which the tests expect to be 1 for a saved file and 0 for a
// failure.
int Save(DXF& d, Form form, const std::string& path)
{
    return form == Form::R12 ? d.Write_MemDxf_To_File(path.c_str())
                             : d.Write_MemDxf_To_File2000(path.c_str());
}

const char* FormName(Form f)
{
    return f == Form::R12 ? "R12" : "AC1015";
}

unsigned long Hex(const std::string& s)
{
    return strtoul(s.c_str(), nullptr, 16);
}

// Upper case without leading zeros, so that the result can be compared as text with a handle from
// the file. The buffer has room for the 16 digits of a 64-bit value.
std::string HexText(unsigned long h)
{
    char b[24];
    snprintf(b, sizeof b, "%lX", h);
    return b;
}

// The object names after every code 0 of the pairs from..to.
std::vector<std::string> Objects(const std::vector<Pair>& p, size_t from = 0,
                                 size_t to = std::string::npos)
{
    std::vector<std::string> out;
    // The default end is npos, the largest size_t, so without a given range the size test alone
    // ends the loop.
    for (size_t i = from; i < p.size() && i < to; ++i)
        if (p[i].code == 0) out.push_back(p[i].value);
    return out;
}

// Index of the pair "  2"/name right after "  0"/kind, or npos.
size_t Find(const std::vector<Pair>& p, const char* kind, const char* name)
{
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list. The first
    // match wins, and the same search serves tables and sections.
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (p[i].code == 0 && p[i].value == kind && p[i + 1].code == 2 && p[i + 1].value == name)
            return i;
    return std::string::npos;
}

// The records of a table: per record, its pairs up to the next code 0.
std::vector<std::vector<Pair>> TableRecords(const std::vector<Pair>& p, const char* table)
{
    std::vector<std::vector<Pair>> recs;
    const size_t at = Find(p, "TABLE", table);
    if (at == std::string::npos) return recs;
    // Starts behind the TABLE pair, so that it does not count as a record itself. The table's own
    // name, handle and count come before the first code 0 and are dropped while recs is still
    // empty. If ENDTAB is absent, the last record runs on to the end of the pairs.
    for (size_t i = at + 1; i < p.size() && !(p[i].code == 0 && p[i].value == "ENDTAB"); ++i) {
        if (p[i].code == 0) recs.emplace_back();
        if (!recs.empty()) recs.back().push_back(p[i]);
    }
    return recs;
}

std::string Value(const std::vector<Pair>& rec, int code)
{
    for (const Pair& q : rec)
        if (q.code == code) return q.value;
    return "<none>";
}

// The message box log keeps growing across saves, so SetUp empties it and the tests empty it again
// before each step whose reports they count.
class MemWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformClearMessageBoxLog();
        // Build takes this path when it fills a document, so the pattern file has to exist before
        // a test body runs.
        pat = v3dtest::WritePatternFile(tmp.path());
    }
    // Copies the texts and leaves the log as it is, so two calls in a row see the same reports.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> out;
        for (const MessageBoxRecord& r : PlatformMessageBoxLog()) out.push_back(r.text);
        return out;
    }
    TempDir tmp;
    std::string pat;
};

// ---- Empty tables -------------------------------------------------------------------------

TEST_F(MemWriterTest, EmptyTableIsWrittenWithItsDefaultRecord)
{
    // Pairs a table index with its name in the file and the name of the record that must appear
    // when the table is empty.
    struct Case {
        int table;
        const char* name;
        const char* record;
    };
    const Case cases[] = {{DXF_TABLE_LTYPE, "LTYPE", "CONTINUOUS"},
                          {DXF_TABLE_LAYER, "LAYER", "0"},
                          {DXF_TABLE_STYLE, "STYLE", "STANDARD"}};
    for (Form form : {Form::R12, Form::AC1015}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(FormName(form)) + " " + c.name);
            PlatformClearMessageBoxLog();
            DXF d;
            ASSERT_TRUE(d.New_MemDxf());
            // A layer of the own table would keep the document's first record in it.
            DxfCopyText(d.m_pLayer[0].m_Name, "KEEP");
            DxfCopyText(d.m_pLType[0].m_Name, "KEEP");
            DxfCopyText(d.m_pStyle[0].m_Name, "KEEP");
            // Only the count becomes 0, while record 0 stays in memory under the name KEEP. A
            // writer that ignored the count would put KEEP into the file, and one that stored its
            // default record in the document would overwrite the name. The checks below catch
            // both.
            d.m_Num[c.table] = 0;
            // One entity shows that the writer goes on past the empty table to the later sections.
            d.m_EntityList.AddTail(v3dtest::NewLine("0", 1, 2, 3, 4));
            const std::string path = tmp.File("empty.dxf");
            EXPECT_EQ(1, Save(d, form, path));
            EXPECT_TRUE(Reports().empty());

            const std::vector<Pair> p = ReadPairs(path);
            std::vector<std::vector<Pair>> recs = TableRecords(p, c.name);
            if (form == Form::AC1015 && c.table == DXF_TABLE_LTYPE) {
                // The two fixed line types come first.
                ASSERT_EQ(3u, recs.size());
                EXPECT_EQ("ByBlock", Value(recs[0], 2));
                // The fatal size check above makes sure there are two records to erase. What
                // remains is the default record, so the checks below fit both forms.
                recs.erase(recs.begin(), recs.begin() + 2);
            }
            ASSERT_EQ(1u, recs.size());
            EXPECT_EQ(c.record, Value(recs[0], 2));
            // The rest of the file follows: blocks, the entity, the end.
            const std::vector<std::string> objs = Objects(p);
            EXPECT_NE(objs.end(), std::find(objs.begin(), objs.end(), "LINE"));
            EXPECT_EQ("EOF", objs.back());
            // The document keeps its empty table.
            EXPECT_EQ(0, d.m_Num[c.table]);
            // Looks at record 0 of the emptied table only, which is the one the writer had to
            // replace in the file.
            EXPECT_STREQ("KEEP", c.table == DXF_TABLE_LAYER   ? d.m_pLayer[0].m_Name
                                 : c.table == DXF_TABLE_LTYPE ? d.m_pLType[0].m_Name
                                                              : d.m_pStyle[0].m_Name);
        }
    }
}

// ---- Failures ----------------------------------------------------------------------------

TEST_F(MemWriterTest, FailuresAnswerZero)
{
    for (Form form : {Form::R12, Form::AC1015}) {
        SCOPED_TRACE(FormName(form));
        // A file document is not saved, and no file is made.
        {
            PlatformClearMessageBoxLog();
            // Neither New_MemDxf nor Open_MemDxf is called here, which leaves the object a file
            // document.
            DXF d;
            const std::string path = tmp.File("file-doc.dxf");
            EXPECT_EQ(0, Save(d, form, path));
            struct stat st;
            // stat fails when the path does not exist, so a nonzero answer proves that not even an
            // empty file was left.
            EXPECT_NE(0, stat(path.c_str(), &st));
            EXPECT_TRUE(Reports().empty());
        }
        // A file that cannot be created: 0 without a report, the document unchanged.
        {
            PlatformClearMessageBoxLog();
            DXF d;
            ASSERT_TRUE(v3dtest::Build(d, pat));
            // Drops anything logged while building, so that the check below speaks of the save
            // alone.
            PlatformClearMessageBoxLog();
            const std::string path = tmp.File("no/such/folder.dxf");
            EXPECT_EQ(0, Save(d, form, path));
            EXPECT_TRUE(Reports().empty());
            // The file name does change: it holds the path of the failed save, while the document
            // stays a memory document with no open file.
            EXPECT_STREQ(path.c_str(), d.m_FileName);
            EXPECT_EQ(1, d.m_bMemDxf);
            EXPECT_EQ(nullptr, d.m_fp);
        }
        // A device that takes no byte: 0 with one error report.
        {
            PlatformClearMessageBoxLog();
            DXF d;
            ASSERT_TRUE(v3dtest::Build(d, pat));
            const INT_PTR entities = d.m_EntityList.GetCount();
            PlatformClearMessageBoxLog();
            // On Linux this device can be opened, but each write to it fails for lack of space.
            // That reaches the error path behind a successful open, which the missing folder above
            // cannot.
            EXPECT_EQ(0, Save(d, form, "/dev/full"));
            ASSERT_EQ(1u, Reports().size());
            EXPECT_NE(std::string::npos, Reports()[0].find("/dev/full"));
            EXPECT_EQ(301, QV_ERROR_CODE);
            EXPECT_EQ(1, d.m_bMemDxf);
            EXPECT_EQ(0, d.m_Mode);
            EXPECT_EQ(nullptr, d.m_fp);
            // A failed save must not cost the document its entities, since the next save writes
            // them again.
            EXPECT_EQ(entities, d.m_EntityList.GetCount());
            // The next save to a good file succeeds and reports nothing.
            PlatformClearMessageBoxLog();
            // Succeeds only if the failed save left no error state or open file behind that would
            // stop a later one.
            EXPECT_EQ(1, Save(d, form, tmp.File("after.dxf")));
            EXPECT_TRUE(Reports().empty());
        }
    }
}

// ---- AC1015 structure --------------------------------------------------------------------

TEST_F(MemWriterTest, Ac1015HandlesOwnersAndCountsAreConsistent)
{
    DXF d;
    ASSERT_TRUE(v3dtest::Build(d, pat));
    const std::string path = tmp.File("s2000.dxf");
    ASSERT_EQ(1, d.Write_MemDxf_To_File2000(path.c_str()));
    const std::vector<Pair> p = ReadPairs(path);

    // Sections in order, the file ends with EOF.
    std::vector<std::string> sections;
    // The section's name is the value of the pair right behind SECTION, hence the i + 1 in the
    // bound.
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (p[i].code == 0 && p[i].value == "SECTION") sections.push_back(p[i + 1].value);
    EXPECT_EQ((std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}),
              sections);
    EXPECT_EQ("EOF", p.back().value);

    // Every handle is distinct; the numbered ones lie above the fixed objects (13..19).
    std::set<unsigned long> handles;
    std::vector<unsigned long> numbered;
    // Starts at 2 because the table test looks two pairs back: TABLE, then its name, then its
    // handle.
    for (size_t i = 2; i < p.size(); ++i) {
        // An object's handle follows its type (group 105 in a dimension style), a table's
        // follows the table's name.
        const Pair& q = p[i];
        const bool table = p[i - 2].code == 0 && p[i - 2].value == "TABLE";
        // A code 5 or 105 anywhere else is passed over, so that other uses of these codes are not
        // taken for an object's handle.
        if ((p[i - 1].code != 0 && !table) || (q.code != 5 && q.code != 105)) continue;
        const unsigned long h = Hex(q.value);
        // insert reports false in second when the value is already in the set, which means two
        // objects share a handle.
        EXPECT_TRUE(handles.insert(h).second) << "handle " << q.value << " twice";
        // The limit is hexadecimal, 25 in decimal. Fixed handles may come in any order; only those
        // above the limit must form a sequence.
        if (h > 0x19) numbered.push_back(h);
    }
    ASSERT_FALSE(numbered.empty());
    // Handles are given in file order without gaps, so each one is exactly one more than the
    // numbered handle before it.
    for (size_t i = 1; i < numbered.size(); ++i) EXPECT_EQ(numbered[i - 1] + 1, numbered[i]);
    // 500 is decimal and reads 1F4 in the file. The sequence rises, so checking its first handle
    // covers all of them.
    EXPECT_GE(numbered.front(), 500u);

    // Every table is named and counts what it holds; block records belong to their table.
    for (size_t i = 0; i < p.size(); ++i) {
        if (!(p[i].code == 0 && p[i].value == "TABLE")) continue;
        ASSERT_LT(i + 1, p.size());
        EXPECT_EQ(2, p[i + 1].code) << "table without a name at pair " << i;
        const std::string name = p[i + 1].value;
        const std::vector<std::vector<Pair>> recs = TableRecords(p, name.c_str());
        // Skips TABLE and the name, then reads only up to the first record. A code 70 or 5 inside
        // a record would otherwise replace the table's own count or handle.
        size_t j = i + 2;
        std::string count = "<none>", handle;
        for (; j < p.size() && p[j].code != 0; ++j) {
            if (p[j].code == 70) count = p[j].value;
            if (p[j].code == 5) handle = p[j].value;
        }
        EXPECT_EQ(static_cast<int>(recs.size()), atoi(count.c_str())) << name;
        if (name == "BLOCK_RECORD") {
            // Three layout blocks come before the document's own. With the two blocks of the test
            // drawing that makes five records, which puts MARK at index 3 and *D1 at index 4.
            ASSERT_EQ(3u + static_cast<size_t>(d.m_BlockList.GetCount()), recs.size());
            // Code 330 names the owner, which for a block record is the handle of the BLOCK_RECORD
            // table just read.
            for (const auto& r : recs) EXPECT_EQ(handle, Value(r, 330)) << Value(r, 2);
            EXPECT_EQ("*Model_Space", Value(recs[0], 2));
            EXPECT_EQ("MARK", Value(recs[3], 2));
            EXPECT_EQ("*D1", Value(recs[4], 2));
        }
    }

    // The records hold the handles they were written with: tables, blocks, entities.
    EXPECT_EQ(HexText(d.m_pLayer[1].m_Handle), Value(TableRecords(p, "LAYER")[1], 5));
    std::vector<unsigned long> written;
    const size_t ent = Find(p, "SECTION", "ENTITIES");
    ASSERT_NE(std::string::npos, ent);
    // Begins behind SECTION and its name and takes the pair after every code 0 as a handle. The
    // lists can only match if each entity is written as a single object: separate vertex objects
    // of a polyline would add handles that the entity list does not have.
    for (size_t i = ent + 2; i + 1 < p.size() && p[i].value != "ENDSEC"; ++i)
        if (p[i].code == 0) written.push_back(Hex(p[i + 1].value));
    std::vector<unsigned long> held;
    for (POSITION pos = d.m_EntityList.GetHeadPosition(); pos != nullptr;)
        held.push_back(static_cast<ACAD_ENTITY*>(d.m_EntityList.GetNext(pos))->m_Handle);
    EXPECT_EQ(held, written);
    // The first block in the list is MARK. Its own handle must stand right behind a BLOCK pair,
    // apart from the handle of its block record.
    const ACAD_BLOCK* mark = static_cast<ACAD_BLOCK*>(d.m_BlockList.GetHead());
    bool found = false;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (p[i].code == 0 && p[i].value == "BLOCK" && p[i + 1].code == 5 &&
            Hex(p[i + 1].value) == mark->m_Handle)
            found = true;
    EXPECT_TRUE(found);

    // A second save renumbers and writes the same structure.
    const std::string path2 = tmp.File("s2000b.dxf");
    ASSERT_EQ(1, d.Write_MemDxf_To_File2000(path2.c_str()));
    const std::vector<Pair> p2 = ReadPairs(path2);
    // Fatal, since the loop reads both lists with the same index.
    ASSERT_EQ(p.size(), p2.size());
    // Becomes true as soon as one numbered handle differs between the two files; a save that
    // reused all the old handles would leave it false.
    bool renumbered = false;
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].code, p2[i].code);
        const bool handleCode = p[i].code == 5 || p[i].code == 105 || p[i].code == 330;
        // A code 5 pair can also carry the text ARCHITECTURE, which is no handle and must stay the
        // same in both files.
        const bool handleRef = handleCode && p[i].value != "ARCHITECTURE";
        // Numbered handles may differ and skip the comparison of values. Fixed handles and all
        // other values must be equal to the letter.
        if (handleRef && Hex(p[i].value) > 0x19) {
            renumbered = renumbered || p[i].value != p2[i].value;
            continue;
        }
        EXPECT_EQ(p[i].value, p2[i].value) << "pair " << i;
    }
    EXPECT_TRUE(renumbered);
}

// ---- Both forms read back ----------------------------------------------------------------

TEST_F(MemWriterTest, BothFormsReadBackWithTheSameDrawing)
{
    DXF d;
    ASSERT_TRUE(v3dtest::Build(d, pat));
    // The entity types in list order are the reference for both forms. They are taken before the
    // first save, so a change made by that save would show up as well.
    std::vector<ACAD_Entity_Type> types;
    for (POSITION pos = d.m_EntityList.GetHeadPosition(); pos != nullptr;)
        types.push_back(static_cast<ACAD_ENTITY*>(d.m_EntityList.GetNext(pos))->GetType());
    const int layers = d.m_Num[DXF_TABLE_LAYER], styles = d.m_Num[DXF_TABLE_STYLE];
    const int ltypes = d.m_Num[DXF_TABLE_LTYPE];

    for (Form form : {Form::R12, Form::AC1015}) {
        SCOPED_TRACE(FormName(form));
        PlatformClearMessageBoxLog();
        // Both forms use the same file name, so the second round also overwrites an existing file.
        const std::string path = tmp.File("round.dxf");
        ASSERT_EQ(1, Save(d, form, path));
        // The document is a memory document again, with nothing else changed.
        EXPECT_EQ(1, d.m_bMemDxf);
        EXPECT_EQ(0, d.m_Mode);
        EXPECT_EQ(nullptr, d.m_fp);
        EXPECT_EQ(static_cast<INT_PTR>(types.size()), d.m_EntityList.GetCount());
        EXPECT_EQ(layers, d.m_Num[DXF_TABLE_LAYER]);
        EXPECT_EQ(ltypes, d.m_Num[DXF_TABLE_LTYPE]);

        // Blocks before entities, each in list order.
        const std::vector<Pair> p = ReadPairs(path);
        const size_t ent = Find(p, "SECTION", "ENTITIES");
        ASSERT_NE(std::string::npos, ent);
        std::vector<std::string> blocks;
        for (size_t i = 0; i < ent; ++i) {
            if (!(p[i].code == 0 && p[i].value == "BLOCK")) continue;
            // Takes the first code 2 of the block and stops at the next code 0, so a name from
            // inside the block's entities is never picked up.
            for (size_t j = i + 1; j < p.size() && p[j].code != 0; ++j)
                if (p[j].code == 2) {
                    blocks.push_back(p[j].value);
                    break;
                }
        }
        // R12 files hold just these two blocks, while AC1015 files hold five, with the layout
        // blocks in front.
        std::vector<std::string> want = {"MARK", "*D1"};
        if (form == Form::AC1015)
            want.insert(want.begin(), {"*Model_Space", "*Paper_Space", "*Paper_Space0"});
        EXPECT_EQ(want, blocks);

        DXF r;
        // The reading document is opened as a memory document first, as the file is then read into
        // it.
        ASSERT_TRUE(r.Open_MemDxf());
        ASSERT_EQ(1, r.Read_FileDxf_To_Mem(path.c_str()));
        EXPECT_TRUE(Reports().empty());
        std::vector<ACAD_Entity_Type> back;
        for (POSITION pos = r.m_EntityList.GetHeadPosition(); pos != nullptr;)
            back.push_back(static_cast<ACAD_ENTITY*>(r.m_EntityList.GetNext(pos))->GetType());
        EXPECT_EQ(types, back);
        // Layers and styles must agree in number. Line types are not compared, as the AC1015 table
        // has two fixed ones in front of the document's.
        EXPECT_EQ(layers, r.m_Num[DXF_TABLE_LAYER]);
        EXPECT_EQ(styles, r.m_Num[DXF_TABLE_STYLE]);
        // The AC1015 file holds the three empty layout blocks before the drawing's own.
        const INT_PTR layouts = form == Form::AC1015 ? 3 : 0;
        // Two blocks for R12 and 2 + 3 = 5 for AC1015.
        ASSERT_EQ(2 + layouts, r.m_BlockList.GetCount());
        // The index skips the layout blocks: 0 for R12 and 3 for AC1015, which is MARK in both
        // cases.
        const ACAD_BLOCK* b0 =
            static_cast<ACAD_BLOCK*>(r.m_BlockList.GetAt(r.m_BlockList.FindIndex(layouts)));
        const ACAD_BLOCK* b1 = static_cast<ACAD_BLOCK*>(r.m_BlockList.GetTail());
        EXPECT_STREQ("MARK", b0->Name);
        EXPECT_EQ(3, b0->Entities.GetCount());
        EXPECT_STREQ("*D1", b1->Name);
        EXPECT_EQ(2, b1->Entities.GetCount());

        // Field values: the second line, the Chinese text, the closed polyline with its tags.
        if (back.size() != types.size()) continue;
        // The fixed indexes below follow the order in which the test drawing was built. The type
        // comparison above does not stop the test, so the size check keeps a short list from being
        // indexed past its end.
        std::vector<ACAD_ENTITY*> es;
        for (POSITION pos = r.m_EntityList.GetHeadPosition(); pos != nullptr;)
            es.push_back(static_cast<ACAD_ENTITY*>(r.m_EntityList.GetNext(pos)));
        const ACAD_LINE* ln = static_cast<ACAD_LINE*>(es[1]);
        EXPECT_STREQ("WALL", ln->m_Layer);
        EXPECT_FLOAT_EQ(100.0f, ln->x2);
        EXPECT_EQ(12, const_cast<ACAD_LINE*>(ln)->GetGJIndex());
        EXPECT_EQ(4, const_cast<ACAD_LINE*>(ln)->GetXTType());
        EXPECT_EQ(4, const_cast<ACAD_LINE*>(ln)->GetTYIndex());
        const ACAD_LINE* dashed = static_cast<ACAD_LINE*>(es[2]);
        EXPECT_STREQ("DASHED", dashed->m_LType);
        EXPECT_EQ(1, dashed->m_Color);
        const ACAD_TEXT* hz = static_cast<ACAD_TEXT*>(es[4]);
        // The comparison is byte by byte, so the Chinese text must come back in the same encoding
        // as this literal.
        EXPECT_STREQ("钢筋混凝土梁", hz->Text);
        EXPECT_STREQ("HZ", hz->Style);
        EXPECT_FLOAT_EQ(30.0f, hz->Angle);
        ACAD_POLYLINE* pl = static_cast<ACAD_POLYLINE*>(es[7]);
        EXPECT_EQ(4, pl->GetVertexCount());
        // Only the lowest bit, the closed flag of a DXF polyline, is compared; other flag bits may
        // differ.
        EXPECT_EQ(1, pl->Flag & 1);
        EXPECT_EQ(21, pl->GetGJIndex());
        EXPECT_EQ(40, pl->GetGJType());
        const ACAD_POLYLINE::ACAD_VERTEX* v1 =
            static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(pl->m_Vertex.GetAt(pl->m_Vertex.FindIndex(1)));
        EXPECT_FLOAT_EQ(40.0f, v1->x);
        // A bulge is the tangent of a quarter of the arc's angle, so 0.5 stands for an arc of
        // about 106 degrees. Losing it would turn the arc into a straight segment.
        EXPECT_FLOAT_EQ(0.5f, v1->Bulge);
        const ACAD_INSERT* in = static_cast<ACAD_INSERT*>(es[12]);
        EXPECT_STREQ("MARK", in->BlockName);
        EXPECT_EQ(99, const_cast<ACAD_INSERT*>(in)->GetGJIndex());
    }
}

} // namespace

// A drawing read back from a DXF 2000 file holds the three layout blocks in its block list;
// saving it again in that form must not repeat them, however often it goes round.
TEST_F(MemWriterTest, Ac1015ResaveKeepsOneOfEachLayoutBlock)
{
    DXF d;
    ASSERT_TRUE(v3dtest::Build(d, pat));
    std::string path = tmp.File("gen0.dxf");
    ASSERT_EQ(1, Save(d, Form::AC1015, path));
    // Round 1 reads gen0 and writes gen1, round 2 reads gen1 and writes gen2. A writer that put
    // its layout blocks in front of those already read would leave two of each in gen1 and three
    // in gen2.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        DXF r;
        ASSERT_TRUE(r.Open_MemDxf());
        ASSERT_EQ(1, r.Read_FileDxf_To_Mem(path.c_str()));
        // The path changes only after the file has been read, and it carries this round's output
        // into the next.
        path = tmp.File(round == 1 ? "gen1.dxf" : "gen2.dxf");
        ASSERT_EQ(1, Save(r, Form::AC1015, path));
        const std::vector<Pair> p = ReadPairs(path);
        std::map<std::string, int> blocks, records;
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            if (p[i].code != 0 || (p[i].value != "BLOCK" && p[i].value != "BLOCK_RECORD")) continue;
            for (size_t j = i + 1; j < p.size() && p[j].code != 0; ++j)
                if (p[j].code == 2) {
                    // The conditional picks the map to count in, so a block and its block record
                    // are tallied apart under the same name.
                    ++(p[i].value == "BLOCK" ? blocks : records)[p[j].value];
                    break;
                }
        }
        for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0", "MARK", "*D1"}) {
            // operator[] gives 0 for an absent name, so the check fails for a lost block as well
            // as for a repeated one.
            EXPECT_EQ(1, blocks[name]) << name;
            EXPECT_EQ(1, records[name]) << name;
        }
        // The table counts the records it holds.
        const size_t table = Find(p, "TABLE", "BLOCK_RECORD");
        ASSERT_NE(std::string::npos, table);
        std::string count = "<none>";
        // Ends at the first record, whose own code 70 must not be taken for the table's count.
        for (size_t i = table + 1; i < p.size() && p[i].code != 0; ++i)
            if (p[i].code == 70) count = p[i].value;
        EXPECT_EQ(std::to_string(TableRecords(p, "BLOCK_RECORD").size()), count);
    }
}

// Hosts pass Windows-style paths: both separators name the same file.
TEST_F(MemWriterTest, BackslashPathsNameTheSameFiles)
{
    DXF d;
    ASSERT_TRUE(v3dtest::Build(d, pat));
    std::string win = tmp.path();
    // back() on an empty string is undefined, so the test has to stop here if there is no folder.
    ASSERT_FALSE(win.empty());
    // Relies on path() ending with a separator; otherwise the last letter of the folder's name
    // would be overwritten. The separators before it stay as they are, so the path mixes both
    // kinds.
    win.back() = '\\'; // the folder named with a Windows separator
    win += "win.dxf";
    for (Form form : {Form::R12, Form::AC1015}) {
        SCOPED_TRACE(FormName(form));
        // Removes the file of the previous round, so that stat can only find what this save wrote.
        // In the first round there is nothing to remove, and the result is ignored.
        remove(tmp.File("win.dxf").c_str());
        ASSERT_EQ(1, Save(d, form, win));
        struct stat st;
        // Looks the file up by its native path. On Linux a backslash is a legal character in a
        // file name, so an unconverted path would create a file under another name and this check
        // would fail.
        ASSERT_EQ(0, stat(tmp.File("win.dxf").c_str(), &st));
        DXF r;
        ASSERT_TRUE(r.Open_MemDxf());
        // The reader gets the Windows form too, so both directions have to convert the separator.
        ASSERT_EQ(1, r.Read_FileDxf_To_Mem(win.c_str()));
        EXPECT_EQ(d.m_EntityList.GetCount(), r.m_EntityList.GetCount());
    }
}
