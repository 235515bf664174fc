// The handles a save leaves in the document's blocks and entities: each one the number its
// record was written with, and no two alike; no handle twice in an R12 file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/RuntimeCompat.h"
#include "tests/dxf_formats/MemDrawing.h"

using v3dtest::Pair;
using v3dtest::ReadPairs;

namespace {

struct Held {
    std::string what; // "BLOCK <name>" or "<n>. entity"
    unsigned long handle;
};

// Every block (with the entities of its own list) and every entity of the drawing, in the
// order the writers go through them.
std::vector<Held> HeldHandles(DXF& d, bool blockEntities)
{
    std::vector<Held> out;
    for (POSITION pos = d.m_BlockList.GetHeadPosition(); pos != nullptr;) {
        ACAD_BLOCK* b = static_cast<ACAD_BLOCK*>(d.m_BlockList.GetNext(pos));
        out.push_back({std::string("BLOCK ") + b->Name, b->m_Handle});
        if (!blockEntities) continue;
        int n = 0;
        for (POSITION q = b->Entities.GetHeadPosition(); q != nullptr; ++n) {
            ACAD_ENTITY* e = static_cast<ACAD_ENTITY*>(b->Entities.GetNext(q));
            out.push_back({std::string(b->Name) + " entity " + std::to_string(n), e->m_Handle});
        }
    }
    int n = 0;
    for (POSITION pos = d.m_EntityList.GetHeadPosition(); pos != nullptr; ++n) {
        ACAD_ENTITY* e = static_cast<ACAD_ENTITY*>(d.m_EntityList.GetNext(pos));
        out.push_back({"entity " + std::to_string(n), e->m_Handle});
    }
    return out;
}

// The group-5 handles of the BLOCK lines (by block name) and of every object of the BLOCKS and
// ENTITIES sections other than ENDBLK, in file order, with the name they were found under.
std::vector<Held> WrittenHandles(const std::vector<Pair>& p)
{
    std::vector<Held> out;
    std::string section, block;
    std::map<std::string, int> counts;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        if (p[i].code != 0) continue;
        const std::string& kind = p[i].value;
        if (kind == "SECTION") {
            section = p[i + 1].value;
            continue;
        }
        if (section != "BLOCKS" && section != "ENTITIES") continue;
        if (kind == "ENDSEC" || kind == "ENDBLK") {
            block.clear();
            continue;
        }
        unsigned long h = 0;
        std::string name;
        for (size_t j = i + 1; j < p.size() && p[j].code != 0; ++j) {
            if (p[j].code == 5) h = strtoul(p[j].value.c_str(), nullptr, 16);
            if (p[j].code == 2 && name.empty()) name = p[j].value;
        }
        if (kind == "BLOCK") {
            block = name;
            if (name[0] == '*' && name.find("_Space") != std::string::npos) continue;
            out.push_back({"BLOCK " + name, h});
        } else {
            const std::string owner = section == "BLOCKS" ? block + " entity " : "entity ";
            const int n = counts[owner]++;
            if (section != "BLOCKS" || !block.empty())
                out.push_back({owner + std::to_string(n), h});
        }
    }
    return out;
}

TEST(MemWriterHandles, SavedRecordsHoldTheHandlesTheyWereWrittenWith)
{
    TempDir tmp;
    const std::string pat = v3dtest::WritePatternFile(tmp.path());
    struct Case {
        const char* name;
        bool ac1015;
        bool build; // the full drawing, or three small blocks and two lines
    };
    const Case cases[] = {{"AC1015 drawing", true, true},
                          {"AC1015 small", true, false},
                          {"R12 drawing", false, true},
                          {"R12 small", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DXF d;
        if (c.build) {
            ASSERT_TRUE(v3dtest::Build(d, pat));
        } else {
            ASSERT_TRUE(d.New_MemDxf());
            v3dtest::AddBlock(d, "EMPTY", 0, 0, 0);
            ACAD_BLOCK* two = v3dtest::AddBlock(d, "TWO", 0, 1, 2);
            two->Entities.AddTail(v3dtest::NewLine("0", 0, 0, 1, 1));
            two->Entities.AddTail(v3dtest::NewLine("0", 1, 1, 2, 0));
            ACAD_BLOCK* one = v3dtest::AddBlock(d, "ONE", 0, 3, 4);
            one->Entities.AddTail(v3dtest::NewLine("0", 5, 5, 6, 6));
            d.m_EntityList.AddTail(v3dtest::NewLine("0", 1, 2, 3, 4));
            d.m_EntityList.AddTail(v3dtest::NewLine("0", 5, 6, 7, 8));
        }
        const std::string path = tmp.File("handles.dxf");
        for (int save = 0; save < 2; ++save) {
            SCOPED_TRACE("save " + std::to_string(save + 1));
            ASSERT_EQ(1, c.ac1015 ? d.Write_MemDxf_To_File2000(path.c_str())
                                  : d.Write_MemDxf_To_File(path.c_str()));
            const std::vector<Held> held = HeldHandles(d, c.ac1015);
            // No two records of the document share a handle.
            std::set<unsigned long> seen;
            for (const Held& h : held)
                EXPECT_TRUE(seen.insert(h.handle).second) << h.what << " holds a handle twice";
            if (c.ac1015) {
                const std::vector<Held> written = WrittenHandles(ReadPairs(path));
                ASSERT_EQ(held.size(), written.size());
                for (size_t i = 0; i < held.size(); ++i) {
                    EXPECT_EQ(written[i].what, held[i].what);
                    EXPECT_EQ(written[i].handle, held[i].handle) << held[i].what;
                }
            } else {
                // Blocks, then entities, take consecutive numbers from a start of at least 500.
                ASSERT_FALSE(held.empty());
                EXPECT_GE(held[0].handle, 500u);
                for (size_t i = 1; i < held.size(); ++i)
                    EXPECT_EQ(held[0].handle + i, held[i].handle) << held[i].what;
            }
        }
    }
}

// An R12 file carries handles of its own only on the application records and on hatches; the
// numbers of the hatches must not meet those of the application records, whatever start the
// generator gives. Many hatches make the ranges overlap for some seeds.
TEST(MemWriterHandles, R12HandlesStayDistinctForEverySeed)
{
    TempDir tmp;
    DXF d;
    ASSERT_TRUE(d.New_MemDxf());
    for (int i = 0; i < 3000; ++i) {
        ACAD_HATCH* h = new ACAD_HATCH;
        h->setLayer("0");
        d.m_EntityList.AddTail(h);
    }
    const std::string path = tmp.File("hatches.dxf");
    for (unsigned seed = 1; seed <= 48; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        v3d_srand(seed);
        ASSERT_EQ(1, d.Write_MemDxf_To_File(path.c_str()));
        std::set<std::string> seen;
        size_t n = 0;
        std::string kind;
        for (const Pair& q : ReadPairs(path)) {
            if (q.code == 0) kind = q.value;
            // Group 5 of a dimension style is its arrow block, not a handle.
            if (q.code != 5 || kind == "DIMSTYLE") continue;
            ++n;
            EXPECT_TRUE(seen.insert(q.value).second) << "handle " << q.value << " twice";
        }
        EXPECT_EQ(4u + 3000u, n);
    }
}

} // namespace
