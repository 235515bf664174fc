// The field's net building and its text file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "ContoursTest.h"

using namespace v3dtest;

namespace {

// Drives CChang through net building by AddTri and AddNode, through SaveData and LoadData, and
// through the life of its quadtree. The fixture puts literal text into files in the temporary
// folder and reads saved ones back as raw bytes, so the tests can judge the file format apart from
// the loader. Node numbers are 1-based both in the file and in m_nNode, while the arrays are
// indexed from 0. The last tests depend on order: a tree is built first, then the triangles
// change, then the tree must be gone or give no answer.
class FieldFileTest : public ContoursTest {
protected:
    // Binary mode puts line ends down exactly as the test spells them. The unnamed stream is
    // destroyed at the end of its statement, so the file is closed before the path is handed to
    // LoadData.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = tmp.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

static_assert(std::has_virtual_destructor<CChang>::value,
              "a derived field deleted through a CChang pointer must be destroyed whole");

TEST_F(FieldFileTest, AddTriMergesCornersAndFindsRotatedTriangles)
{
    CChang c;
    CFPoint t1[3] = {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}};
    // Shares (0, 0) and (1, 1) with t1 but gives them z 9, so the six corners make 3 + 1 = 4 nodes
    // and a z taken from the later triangle would show.
    CFPoint t2[3] = {{0, 0, 9}, {1, 1, 9}, {0, 1, 4}};
    CChangTri* a = c.AddTri(t1);
    c.AddTri(t2);
    EXPECT_EQ(c.m_arrayNode.GetSize(), 4);
    EXPECT_EQ(c.m_arrayTri.GetSize(), 2);
    // A merged corner keeps the first node's z.
    EXPECT_EQ(c.m_arrayNode[0].value[0], 1.0f);
    EXPECT_EQ(c.m_arrayNode[2].value[0], 3.0f);
    EXPECT_EQ(c.m_arrayNode[0].m_byteFlag, 255);

    // Within 0.0001 a corner reuses the node; 0.0002 away it does not.
    CFPoint p1(0.00005f, 0, 0), p2(0.0002f, 0, 0);
    // AddNode returns a 1-based number: p1 falls on node 1, and p2 becomes node 5 after the four
    // corners.
    EXPECT_EQ(c.AddNode(&p1), 1);
    EXPECT_EQ(c.AddNode(&p2), 5);

    // The same corners in rotated order are the same triangle; reversed, a new one.
    CFPoint rotated[3] = {t1[1], t1[2], t1[0]};
    CFPoint reversed[3] = {t1[2], t1[1], t1[0]};
    EXPECT_EQ(c.AddTri(rotated), &c.m_arrayTri[0]);
    EXPECT_EQ(c.m_arrayTri.GetSize(), 2);
    c.AddTri(reversed);
    EXPECT_EQ(c.m_arrayTri.GetSize(), 3);
    (void)a;
}

TEST_F(FieldFileTest, SavedFileReadsBackWithLongLinesAndSettingsKept)
{
    CChang c;
    // 2 by 1 cells give 3 x 2 = 6 nodes, numbered row by row, and two triangles a cell.
    GridField(c, 2, 1, [](float x, float y) { return x * 1.5f - y; });
    // A value outside slot 0 shows that the other value slots travel through the file too.
    c.m_arrayNode[1].value[3] = -2.25f;
    // Values of 1e20 make node lines far longer than any fixed line buffer.
    for (float& v : c.m_arrayNode[4].value) v = 1e20f;
    c.m_arrayNode[4].x = 1e20f;
    const std::string path = tmp.File("field.chg");
    ASSERT_EQ(c.SaveData(path.c_str()), 1);
    const std::string text = ReadAll(path);
    EXPECT_EQ(text.substr(0, 4), "6,4\n");
    // The first cell has corners 1, 2, 5, 4 and is split along 1-5. The leading line break ties
    // the match to the start of a line.
    EXPECT_NE(text.find("\n1,2,5\n1,5,4\n"), std::string::npos) << text;

    CChang d;
    // One level, one band and a tick count are set before Clear, so the checks at the end prove
    // that they outlive both Clear and LoadData.
    d.AddDengGaoZhi(1, 0.1f, 0.5f, 3);
    d.AddModeRange(0, 5, 1);
    d.m_nTuLiNum = 4;
    d.Clear();
    ASSERT_EQ(d.LoadData(path.c_str()), 1);
    ASSERT_EQ(d.m_arrayNode.GetSize(), 6);
    ASSERT_EQ(d.m_arrayTri.GetSize(), 4);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(d.m_arrayNode[i].m_byteFlag, 255);
        EXPECT_FLOAT_EQ(d.m_arrayNode[i].x, c.m_arrayNode[i].x) << i;
        EXPECT_FLOAT_EQ(d.m_arrayNode[i].y, c.m_arrayNode[i].y) << i;
        // The tolerance is relative plus absolute: the 1e20 values may differ by about 1e14, while
        // a value of 0 still has 1e-6 to spare.
        for (int k = 0; k < 10; ++k)
            EXPECT_NEAR(d.m_arrayNode[i].value[k], c.m_arrayNode[i].value[k],
                        std::fabs(c.m_arrayNode[i].value[k]) * 1e-6 + 1e-6)
                << i << " " << k;
    }
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(d.m_arrayTri[t].m_nNode[k], c.m_arrayTri[t].m_nNode[k]);
    EXPECT_EQ(d.m_arrayDGZ.GetSize(), 1);
    EXPECT_EQ(d.m_arrayModeRange.GetSize(), 1);
    EXPECT_EQ(d.m_nTuLiNum, 4);
    EXPECT_TRUE(Boxes().empty());
}

// Files that read: missing fields are 0, CR LF line ends, text after the last line unread.
TEST_F(FieldFileTest, ReadsShortAndCrLfLines)
{
    CChang c;
    // Both lines hold the same point yet two nodes come back: loading does not merge corners as
    // AddNode does, which would shift the numbers the triangle lines refer to.
    ASSERT_EQ(c.LoadData(Write("short.chg", "2,0\n1,2\n1,2\n").c_str()), 1);
    ASSERT_EQ(c.m_arrayNode.GetSize(), 2);
    EXPECT_EQ(c.m_arrayNode[1].x, 1.0f);
    EXPECT_EQ(c.m_arrayNode[1].y, 2.0f);
    EXPECT_EQ(c.m_arrayNode[1].value[0], 0.0f);

    // Loading again into the same field replaces the two nodes. The fields checked below are the
    // last on their lines, where a stray CR would do harm.
    ASSERT_EQ(
        c.LoadData(
            Write("crlf.chg", "3,1\r\n0,0,5.5\r\n1,0,1\r\n0,1,2\r\n1,2,3\r\nrest\r\n").c_str()),
        1);
    EXPECT_EQ(c.m_arrayNode[0].value[0], 5.5f);
    EXPECT_EQ(c.m_arrayTri[0].m_nNode[2], 3);
}

// Files that do not read: the field keeps what it held, and the reason is reported.
TEST_F(FieldFileTest, RefusesBadFilesAndKeepsTheField)
{
    // The report is a piece of the expected message, telling which stage refused the file.
    // 99999999999 does not fit a 32-bit int and fails at the first line; 2000000000 does fit, so
    // it fails only when the node lines run out.
    struct Case {
        const char* name;
        const char* text;
        const char* report;
    } cases[] = {
        {"empty", "", "first line"},
        {"garbage", "abc,def\n", "first line"},
        {"one count", "3\n", "first line"},
        {"huge count", "99999999999,1\n", "first line"},
        {"nodes missing", "3,1\n0,0,1\n1,0,2\n", "node lines"},
        {"triangles missing", "3,2\n0,0,1\n1,0,2\n0,1,3\n1,2,3\n", "triangle lines"},
        {"a count far beyond the file", "2000000000,0\n0,0\n", "node lines"},
        {"node 0", "3,1\n0,0\n1,0\n0,1\n0,2,3\n", "outside 1..3"},
        {"node past the count", "3,1\n0,0\n1,0\n0,1\n1,2,4\n", "outside 1..3"},
        {"negative node", "3,1\n0,0\n1,0\n0,1\n1,-2,3\n", "outside 1..3"},
    };
    for (const Case& k : cases) {
        CChang c;
        // Starts from 4 nodes, a count that none of the bad files gives, so a partly loaded net
        // would show in the sizes. The tree must survive as well, since the triangles it indexes
        // are untouched.
        GridField(c, 1, 1, [](float x, float) { return x; });
        c.CreateQuadTree();
        EXPECT_EQ(c.LoadData(Write("bad.chg", k.text).c_str()), 0) << k.name;
        EXPECT_EQ(c.m_arrayNode.GetSize(), 4) << k.name;
        EXPECT_EQ(c.m_arrayTri.GetSize(), 2) << k.name;
        EXPECT_NE(c.m_pQuadTree, nullptr) << k.name;
        // Taken once and kept, for each pass expects exactly one message of its own. The size is
        // asserted before boxes[0] is read.
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << k.name;
        EXPECT_NE(boxes[0].find(k.report), std::string::npos) << k.name << ": " << boxes[0];
    }
    CChang c;
    EXPECT_EQ(c.LoadData(tmp.File("missing.chg").c_str()), 0);
    EXPECT_EQ(c.SaveData(tmp.File("no/such/folder.chg").c_str()), 0);
}

// The quadtree indexes triangle records: whatever changes the triangle array discards it.
TEST_F(FieldFileTest, TriangleChangesDiscardTheQuadTree)
{
    CChang c;
    GridField(c, 1, 1, [](float x, float) { return x; });
    const std::string path = tmp.File("f.chg");
    c.SaveData(path.c_str());

    c.CreateQuadTree();
    // The corners of the first grid triangle with other z values: the match goes by x and y alone.
    CFPoint same[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    c.AddTri(same); // already there: nothing changes
    EXPECT_NE(c.m_pQuadTree, nullptr);
    CFPoint fresh[3] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    c.AddTri(fresh);
    EXPECT_EQ(c.m_pQuadTree, nullptr);

    // The step before dropped the tree, so it is built anew each time; otherwise the null check
    // would pass without the call under test doing anything.
    c.CreateQuadTree();
    ASSERT_EQ(c.LoadData(path.c_str()), 1);
    EXPECT_EQ(c.m_pQuadTree, nullptr);

    c.CreateQuadTree();
    c.Clear();
    EXPECT_EQ(c.m_pQuadTree, nullptr);
    EXPECT_EQ(c.Get_Value(0.5f, 0.2f), 0.0f);
}

// A quadtree over records that a host then reallocated behind the field's back is not followed.
TEST_F(FieldFileTest, StaleQuadTreeItemsAreNotFollowed)
{
    CChang c;
    GridField(c, 1, 1, [](float x, float) { return x; });
    c.CreateQuadTree();
    EXPECT_NEAR(c.Get_Value(0.75f, 0.25f), 0.75f, 1e-5f);
    // Adding to the array directly bypasses AddTri, so nothing discards the tree. The point still
    // lies in the first triangle, and the 0 below comes from the tree's entries being turned down,
    // with no fall back to the nearest node.
    for (int i = 0; i < 1000; ++i) c.m_arrayTri.Add(c.m_arrayTri[0]); // moves the records
    EXPECT_EQ(c.Get_Value(0.75f, 0.25f), 0.0f);
    EXPECT_EQ(c.PointInChang(0.75f, 0.25f), 0);
}

} // namespace
