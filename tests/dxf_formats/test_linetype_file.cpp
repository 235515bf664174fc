// Line types from a .lin file written by the test.
#include <cstring>
#include <string>
#include <vector>

#include "FormatsTest.h"

using namespace v3dtest;

namespace {

// Each entry tests one reading rule. Blanks after commas and ";;" lines before the pattern are
// skipped, an empty line or a line not starting with "A" leaves the entry without dashes, and the
// first of two equal names wins.
const char kLin[] = ";; Line types of the test\n"
                    ";;\n"
                    "*DASHED,Dashed __ __ __\n"
                    "A,.5,-.25\n"
                    "*SPACED,Blank after commas\n"
                    "A, .5, -.25,0\n"
                    "*COMMENTED,A comment before the pattern\n"
                    ";; the pattern follows\n"
                    "A,1.0,-0.5\n"
                    "*BLANKLINE,An empty line ends the pattern search\n"
                    "\n"
                    "A,1.0,-0.5\n"
                    "*NOTAPATTERN,Second line is no pattern\n"
                    "B,1.0,-0.5\n"
                    "*TWICE,First of two\n"
                    "A,2,-1\n"
                    "*TWICE,Second of two\n"
                    "A,3,-1\n"
                    "*THREE,Three fields,extra\n"
                    "A,1,-1\n"
                    "*NODESC\n"
                    "A,4,-4\n";

class LineTypeFile : public FormatsTest {
protected:
    void SetUp() override
    {
        FormatsTest::SetUp();
        ASSERT_EQ(doc.New_MemDxf(), 1);
        // Written anew for each test, since gtest builds a fresh fixture per test and the first
        // test deletes the file.
        lin = tmp.Write("test.lin", kLin);
    }
    DXF doc;
    std::string lin;
};

TEST_F(LineTypeFile, EntriesGiveNameDescriptionAndDashes)
{
    struct Row {
        const char* name;
        const char* description;
        std::vector<float> dashes;
    };
    const Row rows[] = {
        {"DASHED", "Dashed __ __ __", {0.5f, -0.25f}},
        {"SPACED", "Blank after commas", {0.5f, -0.25f, 0.0f}},
        {"COMMENTED", "A comment before the pattern", {1.0f, -0.5f}},
        {"BLANKLINE", "An empty line ends the pattern search", {}},
        {"NOTAPATTERN", "Second line is no pattern", {}},
        {"TWICE", "First of two", {2.0f, -1.0f}},
        {"THREE", "Three fields", {1.0f, -1.0f}},
        {"NODESC", "", {4.0f, -4.0f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ACAD_LTYPE* lt = doc.Add_LType(lin.c_str(), r.name);
        ASSERT_NE(lt, nullptr);
        EXPECT_STREQ(lt->m_Name, r.name);
        EXPECT_STREQ(lt->m_Description, r.description);
        // Fatal on a mismatch, because the loop below indexes the dash array by the expected
        // count.
        ASSERT_EQ(lt->m_DashCount, static_cast<int>(r.dashes.size()));
        // The pattern length sums absolute values, gaps included: DASHED gives 0.5 + 0.25 = 0.75,
        // and an entry without a pattern gives 0.
        float length = 0;
        for (size_t i = 0; i < r.dashes.size(); ++i) {
            EXPECT_FLOAT_EQ(lt->m_DashLengths[i], r.dashes[i]) << i;
            length += r.dashes[i] < 0 ? -r.dashes[i] : r.dashes[i];
        }
        EXPECT_FLOAT_EQ(lt->m_PatternLength, length);
        EXPECT_EQ(lt->m_Alignment, 65);
        EXPECT_FLOAT_EQ(lt->m_ScaleFactor, 1.0f);
    }
    // Eight rows plus the one record that New_MemDxf puts in the table. The second TWICE adds
    // nothing.
    EXPECT_EQ(doc.m_Num[DXF_TABLE_LTYPE], 9);
    EXPECT_TRUE(Boxes().empty());

    // A name already in the table is not read again: the file is gone by now.
    ACAD_LTYPE* first = &doc.m_pLType[1];
    std::remove(lin.c_str());
    // DASHED was the first row added, so it sits at index 1 behind the initial record. An equal
    // address means the existing record is returned, not a copy.
    EXPECT_EQ(doc.Add_LType(lin.c_str(), "DASHED"), first);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LineTypeFile, MissesAndFailures)
{
    // Case-sensitive names: a note in the information window, no record.
    EXPECT_EQ(doc.Add_LType(lin.c_str(), "dashed"), nullptr);
    EXPECT_NE(Notes().find("找不到 dashed!"), std::string::npos) << Notes();
    EXPECT_TRUE(Boxes().empty());
    // Still only the initial record: a miss must not use up a table slot.
    EXPECT_EQ(doc.m_Num[DXF_TABLE_LTYPE], 1);

    // A missing file is an error.
    EXPECT_EQ(doc.Add_LType(tmp.File("none.lin").c_str(), "DASHED"), nullptr);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "不能打开指定的线型文件：\n" + tmp.File("none.lin") + "!\n ");

    // Files whose last line is a comment, an entry without its pattern or a partial line end
    // the search at the end of the file.
    const std::string endings[] = {
        "*A,a\nA,1,-1\n;; last line is a comment\n",
        "*A,a\nA,1,-1\n;; a comment without its line end",
        "*LAST,entry on the last line",
        "",
    };
    for (const std::string& text : endings) {
        const std::string f = tmp.Write("end.lin", text);
        EXPECT_EQ(doc.Add_LType(f.c_str(), "MISSING"), nullptr) << text;
    }
    // The same text as the third ending, now searched by its own name. The entry is found although
    // the file ends before a pattern, and it gives a record with no dashes.
    ACAD_LTYPE* last = doc.Add_LType(tmp.Write("end.lin", endings[2]).c_str(), "LAST");
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->m_Description, "entry on the last line");
    EXPECT_EQ(last->m_DashCount, 0);

    // A full table takes nothing, without a message.
    DXF small;
    // With every limit at 1, the initial record already fills the line type table, so the valid
    // name DASHED has to be refused.
    ASSERT_EQ(small.Set_MaxNum_of_Tables(1, 1, 1, 1), 1);
    ASSERT_EQ(small.New_MemDxf(), 1);
    EXPECT_EQ(small.Add_LType(lin.c_str(), "DASHED"), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LineTypeFile, LongPatternsAreClampedAndCrLfFilesRead)
{
    std::string pattern = "A";
    // Even positions are 1.5 and odd ones -0.5, so the last value kept, at index 99, is -0.5.
    for (int i = 0; i < 130; ++i) pattern += i % 2 ? ",-0.5" : ",1.5";
    const std::string f = tmp.Write("long.lin", "*LONG,Many values\r\n" + pattern + "\r\n");
    ACAD_LTYPE* lt = doc.Add_LType(f.c_str(), "LONG");
    ASSERT_NE(lt, nullptr);
    EXPECT_EQ(lt->m_DashCount, ACAD_LTYPE::MAX_DASHES);
    EXPECT_FLOAT_EQ(lt->m_DashLengths[99], -0.5f);
    // Only the kept values count: 50 * 1.5 + 50 * 0.5 = 100. All 130 values would give 130.
    EXPECT_FLOAT_EQ(lt->m_PatternLength, 100.0f);
    EXPECT_STREQ(lt->m_Description, "Many values"); // no carriage return
    EXPECT_EQ(Boxes().size(), 1u);                  // the clamp is reported as a warning
}

} // namespace
