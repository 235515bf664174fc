// The grid's plain-text export compared with the expected files in tests/data/tables: fixed
// columns shared in proportion to the column widths, counted in bytes (a double-byte character
// takes two), title lines of multi-line titles, texts longer than their column not cut. The
// expected files are UTF-8; the export is GBK, as every run-time text (the literals here too).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TablesTest.h"
#include "tests/common/TempDir.h"

using namespace v3dtest;

namespace {

struct ExportCase {
    const char* file;
    std::vector<const char*> titles; // empty: no title texts
    std::vector<int> widths;
    std::vector<std::vector<const char*>> rows;
    int first, last, withTitle;
};

void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << c.file;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class GridExportTest : public TablesTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(GridExportTest, MatchesTheExpectedFile)
{
    const ExportCase& c = GetParam();
    std::vector<int> edges{0};
    for (int w : c.widths) edges.push_back(edges.back() + w);
    edges.push_back(-1);
    std::vector<CString> titles, texts;
    for (const char* t : c.titles) titles.push_back(t);
    for (const auto& row : c.rows)
        for (const char* t : row) texts.push_back(t);

    CEasyTableWnd t;
    t.IniEasyTable((int)c.rows.size(), 0, edges.data(), titles.empty() ? nullptr : titles.data());
    size_t k = 0;
    for (int r = 1; r <= (int)c.rows.size(); ++r)
        for (int col = 1; col <= (int)c.widths.size(); ++col) t.AddCString(r, col, &texts[k++]);
    t.InitialAllData();

    // Written to a file with "%s\n" and collected in m_strOutPut: the same bytes.
    TempDir dir;
    const std::string out = dir.path() + "export.txt";
    FILE* fp = std::fopen(out.c_str(), "w");
    ASSERT_TRUE(fp);
    t.OutPutTable(fp, c.first, c.last, c.withTitle);
    std::fclose(fp);
    EXPECT_TRUE(t.m_strOutPut.IsEmpty()) << "a file takes the lines";
    const std::string written = ReadFile(out);
    t.OutPutTable(nullptr, c.first, c.last, c.withTitle);
    EXPECT_EQ(std::string((const char*)t.m_strOutPut), written);

    const std::string expectedPath = std::string(V3D_TEST_DATA_DIR) + "/tables/" + c.file;
    const std::string expected = ReadFile(expectedPath);
    ASSERT_FALSE(expected.empty()) << expectedPath;
    const std::string actual = GbkToUtf8(written);
    if (actual != expected) {
        std::ofstream(expectedPath.substr(0, expectedPath.size() - 4) + ".actual.txt",
                      std::ios::binary)
            << actual;
        ADD_FAILURE() << c.file << " differs; the actual text is written beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridExportTest,
    ::testing::Values(
        // Widths 100 and 50 over 30 characters: 20 from position 0, 10 from 20.
        ExportCase{"export_plain.txt",
                   {"Name", "Value"},
                   {100, 50},
                   {{"alpha", "7"}, {"b", "12345678"}},
                   0,
                   29,
                   1},
        // Two blanks first; 6, 9 and 9 bytes; a text longer than its column shifts the rest.
        ExportCase{"export_gbk.txt",
                   {"构件", "截面", "配筋"},
                   {60, 90, 90},
                   {{"梁", "300x600", "4根25"},
                    {"柱子", "500x500", "钢筋混凝土柱"},
                    {"一二三四", "a", "b"}},
                   2,
                   25,
                   1},
        // Titles of two lines, of two lines and a final break (no third line), and of three
        // lines with an empty one; a body cell is written as one piece, its break included.
        ExportCase{"export_multiline.txt",
                   {"Load\nkN", "Span\nm\n", "Note\n\nx"},
                   {50, 50, 50},
                   {{"1.5", "6", "x\ny"}},
                   0,
                   29,
                   1},
        // No title lines; four blanks first; 3.3 characters a column give 3 each.
        ExportCase{"export_rows_only.txt",
                   {},
                   {33, 33, 34},
                   {{"ab", "cd", "ef"}, {"abcd", "e", "f"}},
                   4,
                   13,
                   0}),
    [](const ::testing::TestParamInfo<ExportCase>& p) {
        std::string name = p.param.file;
        name = name.substr(7, name.size() - 11); // "export_" ... ".txt"
        return name;
    });

} // namespace
