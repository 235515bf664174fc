// Hatch records: default texts, boundary paths and edges, pattern lines and pattern files,
// copies, and the counts that must agree with what a hatch holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Vantrel3DBIM.h"
#include "tests/common/TempDir.h"
#include "tests/common/MemStream.h"
#include "tests/dxf/DxfTestText.h"

using v3dtest::CaptureWrites;
using v3dtest::TextStream;
using v3dtest::WrittenAC1015;
using v3dtest::WrittenR12;
using Path = ACAD_HATCH::HATCH_BOUNDARY_DATA;
using LineEdge = Path::HATCH_LINE_EDGEDATA;
using ArcEdge = Path::HATCH_ARC_EDGEDATA;
using EllipseEdge = Path::HATCH_ELLIPSE_EDGEDATA;
using SplineEdge = Path::HATCH_SPLINE_EDGEDATA;
using PatLine = ACAD_HATCH::HATCH_PATTERN_DATA;

namespace {

// Replaces whatever the array held and returns the same array, so a call can stand directly as an
// argument to setBoundary. The caller's array must outlive that use.
CArray<float, float>& Fill(CArray<float, float>& a, std::vector<float> v)
{
    a.RemoveAll();
    for (float f : v) a.Add(f);
    return a;
}

// Copies the array into a std::vector, whose == lets a test compare order, length and values in
// one expectation.
std::vector<float> Values(const CArray<float, float>& a)
{
    std::vector<float> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a.GetData()[i]);
    return v;
}

// Collects the pattern lines in list order. The vector holds the hatch's own pointers, not copies,
// so it goes stale once the hatch replaces or drops its lines. GetNext returns the current element
// and moves pos on, and pos turns null after the tail.
std::vector<PatLine*> Lines(ACAD_HATCH& h)
{
    std::vector<PatLine*> out;
    POSITION pos = h.PatLines.GetHeadPosition();
    while (pos) out.push_back(static_cast<PatLine*>(h.PatLines.GetNext(pos)));
    return out;
}

// Gives one number per edge in list order. The numbers run one below the value of group 72: a line
// is written as 1 and reported as 0, an arc 2 and 1, an ellipse 3 and 2, a spline 4 and 3.
std::vector<int> EdgeTypes(Path& p)
{
    std::vector<int> out;
    POSITION pos = p.Edges.GetHeadPosition();
    while (pos)
        out.push_back(static_cast<Path::HATCH_EDGE_DATA*>(p.Edges.GetNext(pos))->GetEdgeType());
    return out;
}

// The text of a hatch record around its path: everything up to and including " 91", the path
// text, and the groups from " 75" on.
std::string HatchRecord(const std::string& path, const std::string& tail = "")
{
    // Group 30 is 2 rather than the default 0, so a later group that wrongly landed in the
    // elevation would show. Tests also search this text for " 91\n1\n", " 75\n1\n" and " 78\n0\n"
    // to swap in other values, so these spellings must stay. The tail follows group 78, where seed
    // points and tags stand.
    return "  0\nHATCH\n  5\n1F\n  8\nH\n 10\n0\n 20\n0\n 30\n2\n  2\nANSI31\n 70\n0\n 71\n1\n"
           " 91\n1\n" +
           path + " 75\n1\n 76\n1\n 52\n0\n 41\n1\n 77\n0\n 78\n0\n" + tail + "  0\nENDSEC\n";
}

// Handle FF is not a default; the test sets it before writing. Path flags 0 lack the polyline bit,
// so the empty path goes out in edge form, with an edge count of 0 in group 93 and no 72 or 73.
// Coordinates carry two decimals here, angle and scale six.
const char kDefaultR12[] = "  0\nHATCH\n  5\nFF\n100\nAcDbEntity\n  8\n0\n100\nAcDbHatch\n"
                           " 10\n0.00\n 20\n0.00\n 30\n0.00\n210\n0.00\n220\n0.00\n230\n1.00\n"
                           "  2\n\n 70\n1\n 71\n1\n 91\n1\n 92\n0\n 93\n0\n 97\n0\n"
                           " 75\n1\n 76\n1\n 52\n0.000000\n 41\n1.000000\n 77\n0\n 78\n0\n 98\n0\n";

// Differs from the R12 text in the extra group after the handle and in coordinates with six
// decimals instead of two.
const char kDefaultAC1015[] =
    "  0\nHATCH\n  5\nFF\n  330\n100\n100\nAcDbEntity\n  8\n0\n100\nAcDbHatch\n"
    " 10\n0.000000\n 20\n0.000000\n 30\n0.000000\n210\n0.000000\n220\n0.000000\n230\n1.000000\n"
    "  2\n\n 70\n1\n 71\n1\n 91\n1\n 92\n0\n 93\n0\n 97\n0\n"
    " 75\n1\n 76\n1\n 52\n0.000000\n 41\n1.000000\n 77\n0\n 78\n0\n 98\n0\n";

} // namespace

TEST(Hatch, DefaultTextsInBothForms)
{
    ACAD_HATCH h;
    // Group 5 is part of the compared text, so the handle is pinned to a known value; 0xFF is
    // written in hexadecimal as FF.
    h.m_Handle = 0xFF;
    EXPECT_EQ(WrittenR12(h), kDefaultR12);
    EXPECT_EQ(WrittenAC1015(h), kDefaultAC1015);

    // Both forms read back to the same text.
    for (const std::string& text : {WrittenR12(h), WrittenAC1015(h)}) {
        // The text gets a following "0 ENDSEC" so that the test can also see where reading stops:
        // that group must still be unread afterwards.
        TextStream in(text + "  0\nENDSEC\n");
        ACAD_HATCH back;
        ASSERT_EQ(back.Read(in.fp()), 1);
        back.m_Handle = 0xFF;
        // The comparison is by content, so it picks the same writer that produced this text.
        EXPECT_EQ(text == kDefaultR12 ? WrittenR12(back) : WrittenAC1015(back), text);
        EXPECT_EQ(in.Rest(), "  0\nENDSEC\n");
    }

    // Each variable starts at a value other than the one expected, so an output that parttern left
    // untouched would fail the checks below.
    int type = 0, dbl = 9, count = 9;
    float angle = 9, scale = 9;
    char name[100] = "x";
    h.parttern(type, name, angle, scale, dbl, count);
    EXPECT_EQ(type, 1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(dbl, 0);
    EXPECT_EQ(count, 0);
}

// A filled hatch as the document's hatch writer builds it, through both forms and back.
TEST(Hatch, FilledHatchSurvivesWritingAndReading)
{
    ACAD_HATCH h;
    h.setLayer("填充");
    h.setElevation(0);
    h.setNormal(0, 0, 1);
    h.setSolidFlag(false);
    h.setNumBoundary(1);
    h.setAssociative(false);
    h.setHatchStyle(0);
    // The pattern name is written straight into the record, without a look-up in a pattern file;
    // the line itself is added by hand below.
    strcpy(h.PatternName, "USER");
    CArray<float, float> dashes;
    Fill(dashes, {3, -1.5f});
    h.setPatLines(45, 0, 0, -0.5f, 0.5f, 2, dashes);
    CArray<float, float> xs, ys, bs;
    // Flag 2 marks a polyline path. Each Fill works on its own array, so the order in which the
    // arguments are evaluated does not matter. Only the third vertex gets a bulge.
    ASSERT_EQ(h.setBoundary(2, Fill(xs, {0, 10, 10, 0}), Fill(ys, {0, 0, 5, 5}),
                            Fill(bs, {0, 0, 0.5f, 0})),
              1);
    // Adding to an array does not touch its separate count, so a direct Add must be matched by
    // setting NumSources, and below by NumSeeds.
    h.Boundary.SourceHandles.Add(4711);
    h.Boundary.NumSources = 1;
    h.NumSeeds = 1;
    h.SeedX.Add(5);
    h.SeedY.Add(2.5f);
    h.m_Color = 3;
    h.SetXData1(12);
    h.m_Handle = 0x2A;

    const std::string r12 = WrittenR12(h);
    EXPECT_NE(r12.find(" 92\n2\n 72\n1\n 73\n1\n 93\n4\n 10\n0.00\n 20\n0.00\n 42\n0.00\n"
                       " 10\n10.00\n 20\n0.00\n 42\n0.00\n 10\n10.00\n 20\n5.00\n 42\n0.50\n"),
              std::string::npos)
        << r12;
    EXPECT_NE(r12.find(" 97\n1\n330\n4711\n 75\n0\n"), std::string::npos);
    // The arguments of setPatLines come out in order as groups 53, 43, 44, 45, 46 and 79, followed
    // by one group 49 per dash. The base point has two decimals in this form, while the angle,
    // offsets and dashes have six.
    EXPECT_NE(r12.find(" 78\n1\n 53\n45.000000\n 43\n0.00\n 44\n0.00\n 45\n-0.500000\n"
                       " 46\n0.500000\n 79\n2\n 49\n3.000000\n 49\n-1.500000\n 98\n1\n"
                       " 10\n5.00\n 20\n2.50\n"),
              std::string::npos)
        << r12;

    for (const std::string& text : {r12, WrittenAC1015(h)}) {
        // Nothing follows the record here, so reading must also succeed when the text simply ends
        // after the last group.
        TextStream in(text);
        ACAD_HATCH back;
        ASSERT_EQ(back.Read(in.fp()), 1);
        EXPECT_STREQ(back.m_Layer, "填充");
        EXPECT_EQ(back.m_Color, 3);
        EXPECT_EQ(back.m_Handle, 0x2Au);
        // The number given to SetXData1 comes back through GetGJIndex, having travelled in the
        // extended data at the end of the record.
        EXPECT_EQ(back.GetGJIndex(), 12);
        EXPECT_EQ(back.Associative, 0);
        EXPECT_EQ(back.HatchStyle, 0);
        EXPECT_EQ(back.Boundary.PathFlags, 2);
        EXPECT_EQ(back.Boundary.Polyline.HasBulge, 1);
        EXPECT_EQ(back.Boundary.Polyline.IsClosed, 1);
        EXPECT_EQ(back.Boundary.Polyline.NumVertices, 4);
        EXPECT_EQ(Values(back.Boundary.Polyline.y), (std::vector<float>{0, 0, 5, 5}));
        EXPECT_EQ(Values(back.Boundary.Polyline.Bulge), (std::vector<float>{0, 0, 0.5f, 0}));
        ASSERT_EQ(back.Boundary.SourceHandles.GetSize(), 1);
        EXPECT_EQ(back.Boundary.SourceHandles[0], 4711);
        ASSERT_EQ(back.NumPatLines, 1);
        EXPECT_EQ(Values(Lines(back)[0]->Dashes), (std::vector<float>{3, -1.5f}));
        EXPECT_EQ(back.NumSeeds, 1);
        EXPECT_EQ(back.z, 0.0f); // elevation read before the seed points
        back.m_Handle = 0x2A;
        EXPECT_EQ(text == r12 ? WrittenR12(back) : WrittenAC1015(back), text);
    }
}

TEST(Hatch, PathFlagsWithThePolylineBitWriteThePolylineForm)
{
    // Flags 7 are 1 + 2 + 4. The bit worth 2 alone decides for the polyline form, and the other
    // bits must survive unchanged. Group 72 is 0, so no vertex carries a group 42, neither here
    // nor in the output.
    TextStream in(HatchRecord(" 92\n7\n 72\n0\n 73\n1\n 93\n3\n 10\n0\n 20\n0\n 10\n4\n 20\n0\n"
                              " 10\n4\n 20\n3\n 97\n0\n"));
    ACAD_HATCH h;
    ASSERT_EQ(h.Read(in.fp()), 1);
    EXPECT_EQ(h.Boundary.PathFlags, 7);
    const std::string out = WrittenR12(h);
    EXPECT_NE(out.find(" 92\n7\n 72\n0\n 73\n1\n 93\n3\n 10\n0.00\n 20\n0.00\n 10\n4.00\n"
                       " 20\n0.00\n 10\n4.00\n 20\n3.00\n 97\n0\n 75\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(h.z, 2.0f);
}

// Edge paths: every edge class reads back what it writes, in list order; a spline keeps all its
// knots and control points.
TEST(Hatch, EdgePathsReadBackEveryEdge)
{
    // Flags 1 lack the polyline bit, so group 93 counts edges and each group 72 opens one, with a
    // value from 1 to 4 naming its kind. The spline's numbers fit together: 4 control points +
    // degree 3 + 1 gives 8 knots.
    TextStream in(
        HatchRecord(" 92\n1\n 93\n4\n"
                    " 72\n1\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n"
                    " 72\n2\n 10\n10\n 20\n5\n 40\n5\n 50\n270\n 51\n90\n 73\n1\n"
                    " 72\n3\n 10\n5\n 20\n10\n 11\n5\n 21\n0\n 40\n0.5\n 50\n0\n 51\n180\n 73\n0\n"
                    " 72\n4\n 94\n3\n 73\n0\n 74\n0\n 95\n8\n 96\n4\n"
                    " 40\n0\n 40\n0\n 40\n0\n 40\n0\n 40\n1\n 40\n1\n 40\n1\n 40\n1\n"
                    " 10\n0\n 20\n10\n 10\n-2\n 20\n7\n 10\n-2\n 20\n3\n 10\n0\n 20\n0\n"
                    " 97\n2\n330\n31\n330\n32\n"));
    ACAD_HATCH h;
    ASSERT_EQ(h.Read(in.fp()), 1);
    Path& p = h.Boundary;
    EXPECT_EQ(EdgeTypes(p), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(p.NumEdges, 4);
    EXPECT_EQ(p.NumSources, 2);
    // The loop leaves s on the last edge. The cast holds only because the spline stands last, as
    // the check of the edge types above shows; the earlier edges are cast in passing but not used
    // through s.
    SplineEdge* s = nullptr;
    POSITION pos = p.Edges.GetHeadPosition();
    while (pos) s = static_cast<SplineEdge*>(p.Edges.GetNext(pos));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Degree, 3);
    EXPECT_EQ(s->NumKnots, 8);
    EXPECT_EQ(s->NumCtrlPoints, 4);
    EXPECT_EQ(Values(s->CtrlY), (std::vector<float>{10, 7, 3, 0}));

    const std::string out = WrittenAC1015(h);
    EXPECT_NE(out.find(" 92\n1\n 93\n4\n 72\n1\n 10\n0.000000\n 20\n0.000000\n 11\n10.000000\n"
                       " 21\n0.000000\n 72\n2\n 10\n10.000000\n 20\n5.000000\n 40\n5.000000\n"
                       " 50\n270.000000\n 51\n90.000000\n 73\n1\n 72\n3\n 10\n5.000000\n"
                       " 20\n10.000000\n 11\n5.000000\n 21\n0.000000\n 40\n0.500000\n"
                       " 50\n0.000000\n 51\n180.000000\n 73\n0\n 72\n4\n 94\n3\n 73\n0\n 74\n0\n"
                       " 95\n8\n 96\n4\n 40\n0.000000\n 40\n0.000000\n 40\n0.000000\n"
                       " 40\n0.000000\n 40\n1.000000\n 40\n1.000000\n 40\n1.000000\n"
                       " 40\n1.000000\n 10\n0.000000\n 20\n10.000000\n 10\n-2.000000\n"
                       " 20\n7.000000\n 10\n-2.000000\n 20\n3.000000\n 10\n0.000000\n"
                       " 20\n0.000000\n 97\n2\n330\n31\n330\n32\n 75\n1\n"),
              std::string::npos)
        << out;

    // A second pass through reader and writer must give the same text, which covers the fields of
    // all four edges without naming each one.
    TextStream again(out);
    ACAD_HATCH h2;
    ASSERT_EQ(h2.Read(again.fp()), 1);
    h2.m_Handle = h.m_Handle;
    EXPECT_EQ(WrittenAC1015(h2), out);
}

TEST(Hatch, ResetSplineWritesTheKnotsAndPointsItHolds)
{
    SplineEdge s;
    // A new spline is written with degree 1, one knot and two control points, so the counts in
    // groups 95 and 96 match the groups 40 and 10/20 that follow even before anything is read.
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { s.Write(fp); }),
              " 72\n4\n 94\n1\n 73\n0\n 74\n0\n 95\n1\n 96\n2\n 40\n0.00\n"
              " 10\n0.00\n 20\n0.00\n 10\n0.00\n 20\n0.00\n");
    // Announced counts the record does not fill are cut to what it holds.
    TextStream in(" 94\n2\n 95\n6\n 96\n3\n 40\n0\n 40\n1\n 10\n1\n 20\n2\n 10\n3\n 97\n0\n");
    // Write puts out group 72 itself, but the text for Read starts after it, at group 94. The same
    // object is read into again, so its one knot and two points must be replaced: 2 knots result,
    // not 3.
    ASSERT_EQ(s.Read(in.fp()), 1);
    EXPECT_EQ(s.NumKnots, 2);
    // The second point has a group 10 but no group 20, so it is dropped and only the complete pair
    // counts.
    EXPECT_EQ(s.NumCtrlPoints, 1);
    EXPECT_EQ(CaptureWrites([&](FILE* fp) { s.Write(fp); }),
              " 72\n4\n 94\n2\n 73\n0\n 74\n0\n 95\n2\n 96\n1\n 40\n0.00\n 40\n1.00\n"
              " 10\n1.00\n 20\n2.00\n");
    // The group that ends the spline stays unread, since it belongs to the path: 97 opens the list
    // of source handles.
    EXPECT_EQ(in.Rest(), " 97\n0\n");
}

// Counts of a file that disagree with the values present become the numbers present, so what is
// read can always be written.
TEST(Hatch, CountsFollowTheValuesRead)
{
    // The four numbers are what must remain after reading. A dashes value of -1 leaves the record
    // without pattern lines and skips the dash check.
    struct Case {
        const char* what;
        std::string path;
        std::string tail;
        int vertices, edges, sources, dashes;
    };
    // In the first case group 93 announces 5 vertices and 3 are present, the last without a bulge;
    // 3 vertices and 3 bulges must result. In the edge case the arc breaks off after its radius
    // and still counts, giving 2 edges of the announced 4.
    const Case cases[] = {
        {"vertex count above the vertices",
         " 92\n2\n 72\n1\n 73\n1\n 93\n5\n 10\n0\n 20\n0\n 42\n0\n 10\n1\n 20\n0\n 42\n0\n 10\n1\n"
         " 20\n1\n 97\n0\n",
         "", 3, 0, 0, -1},
        {"missing bulges behind the has-bulge flag",
         " 92\n2\n 72\n1\n 73\n1\n 93\n3\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n 10\n1\n 20\n1\n 97\n0\n",
         "", 3, 0, 0, -1},
        {"edge count above the edges",
         " 92\n1\n 93\n4\n 72\n1\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n 72\n2\n 10\n0\n 20\n0\n 40\n1\n"
         " 97\n0\n",
         "", 0, 2, 0, -1},
        {"source count above the handles", " 92\n2\n 72\n0\n 73\n1\n 93\n0\n 97\n3\n330\n5\n", "",
         0, 0, 1, -1},
        {"dash count above the dashes", " 92\n2\n 72\n0\n 73\n1\n 93\n0\n 97\n0\n", "", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        std::string text = HatchRecord(c.path, c.tail);
        if (c.dashes >= 0) {
            const std::string from = " 78\n0\n";
            // Swaps the empty pattern for one line that announces 3 dashes in group 79 but has a
            // single group 49, so NumDashes must become 1.
            text.replace(text.find(from), from.size(),
                         " 78\n1\n 53\n0\n 43\n0\n 44\n0\n 45\n0\n 46\n1\n 79\n3\n 49\n2\n");
        }
        TextStream in(text);
        ACAD_HATCH h;
        ASSERT_EQ(h.Read(in.fp()), 1) << c.what;
        const Path& p = h.Boundary;
        EXPECT_EQ(p.Polyline.NumVertices, c.vertices) << c.what;
        // With the flag set, a bulge goes out with every vertex, so the array needs one entry per
        // vertex even where the text had no group 42.
        if (p.Polyline.HasBulge) {
            EXPECT_EQ(p.Polyline.Bulge.GetSize(), c.vertices) << c.what;
        }
        EXPECT_EQ(p.NumEdges, c.edges) << c.what;
        EXPECT_EQ(p.NumSources, c.sources) << c.what;
        if (c.dashes >= 0) {
            // Using at() makes an empty list raise an exception instead of reading past the end.
            EXPECT_EQ(Lines(h).at(0)->NumDashes, c.dashes) << c.what;
        }
        // Both writers go through without raising, and what they write reads back the same.
        const std::string out = WrittenAC1015(h);
        TextStream again(out);
        ACAD_HATCH h2;
        ASSERT_EQ(h2.Read(again.fp()), 1);
        h2.m_Handle = h.m_Handle;
        EXPECT_EQ(WrittenAC1015(h2), out) << c.what;
        EXPECT_FALSE(WrittenR12(h).empty());
    }
}

TEST(Hatch, SetBoundaryFromArraysRefusesArraysOfDifferentLengths)
{
    struct Case {
        std::vector<float> x, y, b;
        int result;
    };
    // Three arrays of 3 are taken; one short array, whether bulges or coordinates, refuses the
    // whole call. Three empty arrays agree in length and are therefore accepted as a polyline
    // without vertices.
    const Case cases[] = {
        {{0, 1, 1}, {0, 0, 1}, {0, 0, 0}, 1},
        {{0, 1, 1}, {0, 0, 1}, {0, 0}, 0},
        {{0, 1, 1}, {0, 0}, {0, 0, 0}, 0},
        {{}, {}, {}, 1},
    };
    for (const Case& c : cases) {
        ACAD_HATCH h;
        CArray<float, float> xs, ys, bs;
        EXPECT_EQ(h.setBoundary(2, Fill(xs, c.x), Fill(ys, c.y), Fill(bs, c.b)), c.result);
        const auto& f = h.Boundary.Polyline;
        if (c.result) {
            EXPECT_EQ(h.Boundary.PathFlags, 2);
            EXPECT_EQ(f.HasBulge, 1);
            EXPECT_EQ(f.NumVertices, static_cast<int>(c.x.size()));
            // A bulge goes out with every vertex.
            const std::string out = WrittenR12(h);
            // Counts the groups 42 in the written text; each search restarts one character past
            // the last hit. For the empty polyline the count must be 0.
            size_t n = 0;
            for (size_t at = out.find(" 42\n"); at != std::string::npos;
                 at = out.find(" 42\n", at + 1))
                ++n;
            EXPECT_EQ(n, c.x.size());
        } else {
            // After a refusal the new hatch still has its initial state: no path flags, no vertex
            // count and no values left from the arrays that were passed in.
            EXPECT_EQ(h.Boundary.PathFlags, 0);
            EXPECT_EQ(f.NumVertices, 0);
            EXPECT_EQ(f.x.GetSize(), 0);
        }
    }
}

namespace {

// Four lines together with a list that points at them. The list refers to the array inside the
// same object, so a copied Lines4 would carry a list pointing into the original; build it in place
// and keep it alive while the list is used.
struct Lines4 {
    ACAD_LINE l[4];
    CPtrList list;
    Lines4(const float (*seg)[4], const int* order)
    {
        for (int i = 0; i < 4; ++i) {
            // The order array says which side takes position i, so the same four sides can be
            // listed in any sequence without restating their coordinates.
            const float* s = seg[order[i]];
            l[i].x1 = s[0], l[i].y1 = s[1], l[i].x2 = s[2], l[i].y2 = s[3];
            list.AddTail(&l[i]);
        }
    }
};

// The loop runs to the size of the first array and reads the second one unchecked, so it relies on
// both having the same length.
std::vector<std::pair<float, float>> Points(ACAD_HATCH& h)
{
    std::vector<std::pair<float, float>> out;
    const auto& f = h.Boundary.Polyline;
    for (INT_PTR i = 0; i < f.x.GetSize(); ++i) out.push_back({f.x.GetData()[i], f.y.GetData()[i]});
    return out;
}

} // namespace

TEST(Hatch, SetBoundaryFromFourLinesGivesTheCornersCounterClockwise)
{
    // The rectangle (0,0)-(10,5), its sides in several orders and directions.
    const float sides[4][4] = {{0, 0, 10, 0}, {10, 0, 10, 5}, {10, 5, 0, 5}, {0, 5, 0, 0}};
    // The same four sides, row for row, each with its two ends swapped.
    const float reversed[4][4] = {{10, 0, 0, 0}, {10, 5, 10, 0}, {0, 5, 10, 5}, {0, 0, 0, 5}};
    // Each row is a sequence of side numbers: in turn, in reverse, and two mixed ones in which
    // neighbouring entries are opposite sides that share no corner.
    const int orders[][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}};
    const std::vector<std::pair<float, float>> corners = {{10, 5}, {0, 5}, {0, 0}, {10, 0}};
    // Two directions times four orders give eight inputs, and all of them must yield the same
    // corners from the same starting point, (10,5).
    for (const auto* seg : {sides, reversed}) {
        for (const int* order : orders) {
            Lines4 in(seg, order);
            ACAD_HATCH h;
            // Positions in the list count from 1, not 0.
            int index[4] = {1, 2, 3, 4};
            ASSERT_EQ(h.setBoundary(2, index, 4, &in.list), 1);
            EXPECT_EQ(Points(h), corners) << order[0] << order[1] << order[2] << order[3];
            EXPECT_EQ(h.Boundary.Polyline.NumVertices, 4);
            EXPECT_EQ(h.Boundary.Polyline.HasBulge, 0);
            EXPECT_EQ(h.Boundary.Polyline.IsClosed, 1);
            EXPECT_EQ(h.Boundary.PathFlags, 2);
        }
    }

    // Entities that are not listed or not lines take no part; the index numbers list entities.
    {
        ACAD_CIRCLE circle;
        ACAD_LINE extra;
        extra.x1 = -100, extra.y1 = -100, extra.x2 = 100, extra.y2 = 100;
        Lines4 in(sides, orders[0]);
        // With the circle at the head, the sides move to positions 2 to 5 and the diagonal becomes
        // 6. The circle is selected but is not a line; the diagonal is a line but is not selected.
        // Had it taken part, its ends at -100 and 100 would lie far outside the rectangle.
        in.list.AddHead(&circle);
        in.list.AddTail(&extra);
        int index[5] = {1, 2, 3, 4, 5}; // the circle and the four sides, not the diagonal
        ACAD_HATCH h;
        ASSERT_EQ(h.setBoundary(2, index, 5, &in.list), 1);
        EXPECT_EQ(Points(h), corners);
        EXPECT_EQ(h.Boundary.Polyline.NumVertices, 4);
    }

    // A turned square: the corner rule still takes A as the last point that is neither below nor
    // left of the A before it, and the four points come out crossed (right, left, bottom, top).
    {
        // Following the rule through these points: (5,0) gives way to (10,5), which is higher and
        // further right. (5,10) and (0,5) both lie to its left, so the first corner stays (10,5).
        const float diamond[4][4] = {{5, 0, 10, 5}, {10, 5, 5, 10}, {5, 10, 0, 5}, {0, 5, 5, 0}};
        const int order[4] = {0, 1, 2, 3};
        Lines4 in(diamond, order);
        ACAD_HATCH h;
        int index[4] = {1, 2, 3, 4};
        ASSERT_EQ(h.setBoundary(2, index, 4, &in.list), 1);
        EXPECT_EQ(Points(h),
                  (std::vector<std::pair<float, float>>{{10, 5}, {0, 5}, {5, 0}, {5, 10}}));
    }

    // Lines that meet in fewer than four points leave the hatch as it was.
    {
        // There are four lines, but the last repeats the first, so only (0,0), (10,0) and (5,5)
        // remain as distinct points. The refusal thus comes from the number of points, not from
        // the number of lines.
        const float tri[4][4] = {{0, 0, 10, 0}, {10, 0, 5, 5}, {5, 5, 0, 0}, {0, 0, 10, 0}};
        const int order[4] = {0, 1, 2, 3};
        Lines4 in(tri, order);
        ACAD_HATCH h;
        int index[4] = {1, 2, 3, 4};
        EXPECT_EQ(h.setBoundary(2, index, 4, &in.list), 0);
        EXPECT_EQ(h.Boundary.PathFlags, 0);
        EXPECT_EQ(h.Boundary.Polyline.x.GetSize(), 0);
        EXPECT_EQ(h.Boundary.Polyline.NumVertices, 0);
    }
}

// A hatch keeps one path: the groups of a second path neither join the first path nor reach
// the hatch's own fields, and the path count written is the one path written.
TEST(Hatch, FurtherPathsArePassedOverCleanly)
{
    // The second path uses values found nowhere else in the record, 50 to 80 for the line and 12
    // and 13 for the handles, so any that leak into the first path or the hatch can be recognised.
    std::string text = HatchRecord(
        " 92\n2\n 72\n0\n 73\n1\n 93\n2\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n 97\n1\n330\n11\n"
        " 92\n1\n 93\n1\n 72\n1\n 10\n50\n 20\n60\n 11\n70\n 21\n80\n 97\n2\n330\n12\n330\n13\n");
    // The replaced piece is exactly 6 characters long, and the one below is four such groups,
    // hence 24. A changed spelling in HatchRecord needs these lengths changed too.
    text.replace(text.find(" 91\n1\n"), 6, " 91\n2\n");
    // The groups after the paths get values that differ from the defaults, which proves that
    // reading picks up the hatch's own fields again behind the skipped path.
    text.replace(text.find(" 75\n1\n 76\n1\n 52\n0\n 41\n1\n"), 24,
                 " 75\n2\n 76\n0\n 52\n30\n 41\n2.5\n");
    TextStream in(text);
    ACAD_HATCH h;
    ASSERT_EQ(h.Read(in.fp()), 1);
    // numBoundary still reports the count announced by the text, while the writer puts out 1, the
    // number of paths it really writes.
    EXPECT_EQ(h.numBoundary(), 2);
    ASSERT_EQ(h.Boundary.SourceHandles.GetSize(), 1);
    EXPECT_EQ(h.Boundary.SourceHandles[0], 11);
    EXPECT_EQ(h.Boundary.Polyline.NumVertices, 2);
    EXPECT_EQ(h.Boundary.Edges.GetCount(), 0);
    // Groups 10 and 20 also occur inside the second path, as 50 and 60; the hatch's own values
    // must not be overwritten by them.
    EXPECT_EQ(h.x, 0.0f);
    EXPECT_EQ(h.y, 0.0f);
    EXPECT_EQ(h.HatchStyle, 2);
    EXPECT_EQ(h.PatternType, 0);
    EXPECT_FLOAT_EQ(h.PatternAngle, 30.0f);
    EXPECT_FLOAT_EQ(h.PatternScale, 2.5f);
    EXPECT_EQ(in.Rest(), "  0\nENDSEC\n");
    const std::string out = WrittenR12(h);
    EXPECT_NE(out.find(" 91\n1\n 92\n2\n"), std::string::npos);
    EXPECT_NE(out.find(" 97\n1\n330\n11\n 75\n2\n"), std::string::npos);
}

TEST(Hatch, SourceHandlesAreDecimal)
{
    // The hatch's own handle in group 5 is hexadecimal, but the handles in group 330 are read as
    // decimal: 123 gives 123 and not 0x123, which would be 291.
    TextStream in(HatchRecord(" 92\n2\n 72\n0\n 73\n1\n 93\n0\n 97\n2\n330\n2A\n330\n123\n"));
    ACAD_HATCH h;
    ASSERT_EQ(h.Read(in.fp()), 1);
    ASSERT_EQ(h.Boundary.SourceHandles.GetSize(), 2);
    EXPECT_EQ(h.Boundary.SourceHandles[0], 2); // a hexadecimal handle keeps its leading digits
    EXPECT_EQ(h.Boundary.SourceHandles[1], 123);
}

// Seed and pattern-line counts of a file do not size anything by themselves.
TEST(Hatch, SeedAndPatternLineCountsAreBoundedByTheRecord)
{
    struct Case {
        const char* tail;
        int lines, seeds;
        float z;
    };
    // A seed needs both its groups and must also fall within the announced count. So 2000000000
    // with one full pair and a lone group 10 gives 1, a count of 1 with two pairs gives 1, and -5
    // gives none.
    const Case cases[] = {
        {" 98\n2\n 10\n1\n 20\n2\n 10\n3\n 20\n4\n", 0, 2, 2},
        {" 98\n-5\n", 0, 0, 2},
        {" 98\n2000000000\n 10\n1\n 20\n2\n 10\n3\n", 0, 1, 2},
        {" 98\n1\n 10\n1\n 20\n2\n 10\n3\n 20\n4\n", 0, 1, 2},
    };
    for (const Case& c : cases) {
        TextStream in(HatchRecord(" 92\n2\n 72\n0\n 73\n1\n 93\n0\n 97\n0\n", c.tail));
        ACAD_HATCH h;
        ASSERT_EQ(h.Read(in.fp()), 1) << c.tail;
        EXPECT_EQ(h.NumSeeds, c.seeds) << c.tail;
        // Both arrays must end up equally long, which means a group 10 without its group 20 is not
        // kept in one of them.
        EXPECT_EQ(h.SeedX.GetSize(), c.seeds) << c.tail;
        EXPECT_EQ(h.SeedY.GetSize(), c.seeds) << c.tail;
        EXPECT_EQ(h.z, c.z) << c.tail;
        EXPECT_FALSE(WrittenAC1015(h).empty());
    }

    // The record always holds one line definition. A larger count is cut to that 1, and with -1
    // the definition is passed over and none is kept.
    const struct {
        const char* count;
        int lines;
    } lineCases[] = {{"2000000000", 1}, {"-1", 0}, {"3", 1}, {"1", 1}};
    for (const auto& c : lineCases) {
        std::string text = HatchRecord(" 92\n2\n 72\n0\n 73\n1\n 93\n0\n 97\n0\n", " 98\n0\n");
        text.replace(text.find(" 78\n0\n"), 6,
                     std::string(" 78\n") + c.count +
                         "\n 53\n45\n 43\n0\n 44\n0\n 45\n-1\n 46\n1\n 79\n0\n");
        TextStream in(text);
        ACAD_HATCH h;
        ASSERT_EQ(h.Read(in.fp()), 1) << c.count;
        EXPECT_EQ(h.NumPatLines, c.lines) << c.count;
        EXPECT_EQ(h.PatLines.GetCount(), c.lines) << c.count;
        // Whatever the count says, reading consumes the record's groups up to the next group 0 and
        // leaves that group for the next reader.
        EXPECT_EQ(in.Rest(), "  0\nENDSEC\n");
    }
}

TEST(Hatch, PatternLineReadingStopsAtTheNextLineAndKeepsMissingOffsets)
{
    TextStream in(
        " 53\n0\n 43\n1\n 44\n2\n 79\n2\n 49\n5\n 49\n-5\n 53\n90\n 45\n0\n 46\n3\n 98\n0\n");
    // Both objects read from the same stream, so the order of the calls matters: the first must
    // stop before the second group 53 and leave it to the other.
    PatLine a, b;
    ASSERT_EQ(a.Read(in.fp()), 1);
    ASSERT_EQ(b.Read(in.fp()), 1);
    // The first line has no groups 45 and 46, so the offsets keep their initial 10 and are not set
    // to 0.
    EXPECT_EQ(a.OffsetX, 10.0f);
    EXPECT_EQ(a.OffsetY, 10.0f);
    EXPECT_EQ(Values(a.Dashes), (std::vector<float>{5, -5}));
    EXPECT_EQ(b.Angle, 90.0f);
    EXPECT_EQ(b.OffsetY, 3.0f);
    // Without a group 79 the line has no dashes.
    EXPECT_EQ(b.NumDashes, 0);
    EXPECT_EQ(in.Rest(), " 98\n0\n");
}

TEST(Hatch, SmallScalesAndDashesKeepSixDecimals)
{
    // With two decimals the scale 0.001 would be written as 0.00 and the pattern would lose its
    // size. The base point does keep two decimals in this form, so 0.004 comes out as 0.00 in
    // group 43.
    ACAD_HATCH h;
    h.PatternScale = 0.001f;
    h.PatternAngle = 0.004f;
    CArray<float, float> d;
    Fill(d, {0.002f, -0.001f});
    h.setPatLines(0.003f, 0.004f, 0, 0.0005f, 0.001f, 2, d);
    const std::string out = WrittenR12(h);
    EXPECT_NE(out.find(" 52\n0.004000\n 41\n0.001000\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" 53\n0.003000\n 43\n0.00\n 44\n0.00\n 45\n0.000500\n 46\n0.001000\n"
                       " 79\n2\n 49\n0.002000\n 49\n-0.001000\n"),
              std::string::npos)
        << out;
}

// Extended data closes the record in both forms; reading takes the tags wherever they stand.
TEST(Hatch, MemberTagsComeLast)
{
    ACAD_HATCH h;
    h.SetXData1(7);
    h.SetXData3(100, 9, 1234, 37);
    for (const std::string& out : {WrittenR12(h), WrittenAC1015(h)}) {
        const std::string tags = " 98\n0\n1001\nDEZUDO\n1000\nWQEX\n1002\n{\n1071\n7\n";
        // Stops here if the text is too short, since the substr below would throw on a start
        // position beyond its end.
        ASSERT_GE(out.size(), tags.size());
        EXPECT_NE(out.find(tags), std::string::npos) << out;
        // The closing piece is 7 characters long, so this checks that nothing at all follows the
        // closing brace.
        EXPECT_EQ(out.substr(out.size() - 7), "1002\n}\n");
        TextStream in(out);
        ACAD_HATCH back;
        ASSERT_EQ(back.Read(in.fp()), 1);
        EXPECT_EQ(back.GetGJIndex(), 7);
        EXPECT_EQ(back.GetTSIndex(), 1234);
    }
    // The tags stand before the handle, the layer and the path. The reader must leave the tag
    // block at its closing brace and still take the layer that comes after it.
    TextStream early(
        "  0\nHATCH\n1001\nDEZUDO\n1000\nWQEX\n1002\n{\n1071\n5\n1002\n}\n  5\n10\n  8\nA\n"
        " 91\n1\n 92\n2\n 72\n0\n 73\n1\n 93\n0\n 97\n0\n 75\n1\n  0\nENDSEC\n");
    ACAD_HATCH back;
    ASSERT_EQ(back.Read(early.fp()), 1);
    EXPECT_EQ(back.GetGJIndex(), 5);
    EXPECT_STREQ(back.m_Layer, "A");
}

TEST(Hatch, ColourGroups)
{
    // A colour of -1 writes no group 62, whereas 0 is a real value and is written.
    const struct {
        int color;
        const char* r12;
    } cases[] = {{-1, ""}, {0, " 62\n0\n"}, {5, " 62\n5\n"}};
    for (const auto& c : cases) {
        ACAD_HATCH h;
        h.m_Color = c.color;
        const std::string out = WrittenR12(h);
        // Cuts out exactly what lies between the layer group, 6 characters long, and the subclass
        // marker, so the comparison also fails if any other group appears there.
        const size_t a = out.find("  8\n0\n") + 6;
        EXPECT_EQ(out.substr(a, out.find("100\nAcDbHatch\n") - a), c.r12) << c.color;
    }
}

// Copies replace what the target held and keep the source's order.
TEST(Hatch, CopiesAreDeepAndKeepTheOrder)
{
    ACAD_HATCH src;
    CArray<float, float> none;
    // Three different angles make the order of the lines visible; a copy that added at the wrong
    // end would give 30, 20, 10.
    for (float a : {10.0f, 20.0f, 30.0f}) src.setPatLines(a, 0, 0, 1, 1, 0, none);
    LineEdge* line = new LineEdge;
    line->x2 = 4;
    ArcEdge* arc = new ArcEdge;
    arc->Radius = 2;
    src.Boundary.Edges.AddTail(line);
    src.Boundary.Edges.AddTail(arc);
    // AddTail does not touch the path's separate count, so it is set by hand to match the list.
    src.Boundary.NumEdges = 2;
    src.Boundary.SourceHandles.Add(99);
    src.Boundary.NumSources = 1;
    strcpy(src.m_LType, "DASHED");
    src.m_EntityID = 42;
    src.m_bSelected = 1;

    // Compares a target with the source's values as set up above. It captures src by reference, so
    // src must stay unchanged between the calls.
    auto check = [&](ACAD_HATCH& t, const char* what) {
        std::vector<float> angles;
        for (PatLine* p : Lines(t)) angles.push_back(p->Angle);
        EXPECT_EQ(angles, (std::vector<float>{10, 20, 30})) << what;
        EXPECT_EQ(t.NumPatLines, 3) << what;
        EXPECT_EQ(EdgeTypes(t.Boundary), (std::vector<int>{0, 1})) << what;
        EXPECT_EQ(t.Boundary.SourceHandles.GetSize(), 1) << what;
        EXPECT_STREQ(t.m_LType, "DASHED") << what;
        // Separate objects: changing the source leaves the copy alone.
        EXPECT_NE(Lines(t)[0], Lines(src)[0]) << what;
    };

    // Into a hatch that already holds lines, edges and handles.
    auto prepared = [&](ACAD_HATCH& t) {
        // These values differ from the source's, so a copy that appended instead of replacing
        // would show, for example as angles 99, 10, 20, 30 or as two source handles.
        t.setPatLines(99, 0, 0, 1, 1, 0, none);
        t.Boundary.Edges.AddTail(new ArcEdge);
        t.Boundary.SourceHandles.Add(1);
        t.m_EntityID = 7;
        t.m_bSelected = 0;
    };
    ACAD_HATCH a;
    prepared(a);
    // Assignment takes over the entity number and the selection, 42 and 1, but the target keeps
    // the handle it had before.
    const uint32_t handle = a.m_Handle;
    a = src;
    check(a, "assignment");
    EXPECT_EQ(a.m_EntityID, 42);
    EXPECT_EQ(a.m_bSelected, 1);
    EXPECT_EQ(a.m_Handle, handle);

    ACAD_HATCH c;
    prepared(c);
    // Unlike assignment, Copy leaves the target's entity number and selection alone: they stay 7
    // and 0, while lines, edges, handles and line type are taken over.
    c.Copy(&src);
    check(c, "Copy");
    EXPECT_EQ(c.m_EntityID, 7);
    EXPECT_EQ(c.m_bSelected, 0);

    Path p;
    p.Edges.AddTail(new LineEdge);
    p = src.Boundary;
    EXPECT_EQ(EdgeTypes(p), (std::vector<int>{0, 1}));
    // The path held a line edge of its own before, so the value 4 shows that the head is the
    // source's edge and not the old one.
    EXPECT_EQ(static_cast<LineEdge*>(p.Edges.GetHead())->x2, 4.0f);
}

// ---- Pattern files --------------------------------------------------------------------------

namespace {

// A heading is a star and a name, with an optional description after a comma. A definition line
// gives angle, base point, offset and then any dashes. The text mixes both kinds of line ending,
// commas with spaces, and numbers without a leading zero, and the reader must cope with each.
const char kPatFile[] = ";; test patterns\r\n"
                        "*ANSI31, 45 degree lines\r\n"
                        "45, 0,0, 0,.125\r\n"
                        "*DASH7, dashed\r\n"
                        "0, 1,2, 0,.5, .25,-.125\n"
                        "\n"
                        ";; comment between the lines\n"
                        "90,0,0 0,1\n"
                        "1,2\n"
                        "*Last\n"
                        "30, 0,0, 1,1\n"
                        "60 0 0 1 1 0.5 -0.5 0\n";

// One pattern line as the hatch should hold it, after scaling and turning, not as the pattern text
// states it.
struct Expected {
    float angle, bx, by, ox, oy;
    std::vector<float> dashes;
};

// An ASSERT in here ends only this function, so the calling test goes on with its next check; it
// is also why the function must return void.
void ExpectLines(ACAD_HATCH& h, const std::vector<Expected>& want, const char* what)
{
    const std::vector<PatLine*> got = Lines(h);
    // Has to come before the loop, which indexes got by the size of want. The size check on the
    // dashes below protects the inner loop in the same way.
    ASSERT_EQ(got.size(), want.size()) << what;
    EXPECT_EQ(h.NumPatLines, static_cast<int>(want.size())) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i]->Angle, want[i].angle, 1e-4) << what << " " << i;
        EXPECT_NEAR(got[i]->BaseX, want[i].bx, 1e-5) << what << " " << i;
        EXPECT_NEAR(got[i]->BaseY, want[i].by, 1e-5) << what << " " << i;
        EXPECT_NEAR(got[i]->OffsetX, want[i].ox, 1e-6) << what << " " << i;
        EXPECT_NEAR(got[i]->OffsetY, want[i].oy, 1e-6) << what << " " << i;
        EXPECT_EQ(got[i]->NumDashes, static_cast<int>(want[i].dashes.size())) << what << " " << i;
        ASSERT_EQ(got[i]->Dashes.GetSize(), static_cast<INT_PTR>(want[i].dashes.size()));
        for (size_t k = 0; k < want[i].dashes.size(); ++k)
            EXPECT_NEAR(got[i]->Dashes[k], want[i].dashes[k], 1e-6) << what << " " << i;
    }
}

const char kTags[] = "1001\nDEZUDO\n1000\nWQEX\n1002\n{\n1071\n5\n1002\n}\n";

TEST(Hatch, SeedPointsEndWhereTheirGroupsEnd)
{
    const struct {
        std::string seeds;
        int count;
    } cases[] = {
        {" 98\n3\n 10\n1\n 20\n2\n 10\n3\n 20\n4\n", 2},
        {" 98\n2\n 10\n1\n 20\n2\n 10\n3\n 20\n4\n", 2},
        {" 98\n9\n", 0},
        {" 98\n2\n 10\n1\n 20\n2\n450\n0\n 10\n3\n 20\n4\n", 1},
    };
    for (const auto& c : cases) {
        // The tag block follows the seeds directly, so a reader that trusted a too large count
        // would run into the tags. They must still be read as tags, which the 5 from kTags
        // confirms.
        const std::string text =
            "  0\nHATCH\n  8\nH\n 30\n2\n 70\n1\n 91\n1\n 92\n2\n 72\n0\n 73\n1\n"
            " 93\n0\n 97\n0\n 75\n1\n 76\n1\n" +
            c.seeds + kTags + "  0\nENDSEC\n";
        TextStream in(text);
        ACAD_HATCH h;
        ASSERT_EQ(h.Read(in.fp()), 1) << c.seeds;
        EXPECT_EQ(h.NumSeeds, c.count) << c.seeds;
        EXPECT_EQ(h.GetGJIndex(), 5) << c.seeds;
        EXPECT_EQ(h.z, 2.0f) << c.seeds;
        EXPECT_EQ(in.Rest(), "  0\nENDSEC\n") << c.seeds;
    }
}

} // namespace

TEST(HatchPattern, LookUpScalesAndTurnsTheLines)
{
    TempDir dir;
    // The pattern text is written to a temporary directory, so the test does not depend on pattern
    // files installed on the machine.
    const std::string pat = dir.Write("test.pat", kPatFile);
    struct Case {
        const char* name;
        float angle, scale;
        std::vector<Expected> lines;
    };
    // Offsets are scaled, then turned by the line's angle plus the pattern angle. For ANSI31 at
    // scale 2, 0.125 becomes 0.25, and (0, 0.25) turned by 45 degrees gives (-0.176777, 0.176777).
    // With a pattern angle of 90 the sum is 135, which gives (-0.176777, -0.176777).
    const Case cases[] = {
        {"ANSI31", 0, 2, {{45, 0, 0, -0.176777f, 0.176777f, {}}}},
        {"ANSI31", 90, 2, {{135, 0, 0, -0.176777f, -0.176777f, {}}}},
        // A blank line, a comment and a short line between definition lines define nothing.
        {"DASH7", 0, 2, {{0, 2, 4, 0, 1, {0.5f, -0.25f}}, {90, 0, 0, -2, 0, {}}}},
        // The base point turns with the pattern angle only.
        {"DASH7", 90, 1, {{90, -2, 1, -0.5f, 0, {0.25f, -0.125f}}, {180, 0, 0, 0, -1, {}}}},
        // The last pattern runs to the end of the file.
        {"Last",
         0,
         1,
         {{30, 0, 0, 0.366025f, 1.366025f, {}},
          {60, 0, 0, -0.366025f, 1.366025f, {0.5f, -0.5f, 0}}}},
    };
    for (const Case& c : cases) {
        ACAD_HATCH h;
        h.setParttern(1, pat.c_str(), c.name, c.angle, c.scale, false);
        ExpectLines(h, c.lines, c.name);
        // Left without values because parttern fills in every one of them.
        int type, dbl, count;
        float angle, scale;
        char name[100];
        h.parttern(type, name, angle, scale, dbl, count);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(count, static_cast<int>(c.lines.size()));
        // Reports the angle passed to setParttern, not the sum with a line's own angle that the
        // lines hold.
        EXPECT_EQ(angle, c.angle);
        EXPECT_EQ(scale, c.scale);
    }
}

TEST(HatchPattern, NamesAreCaseSensitiveAndAFailedLookUpChangesNothing)
{
    TempDir dir;
    const std::string pat = dir.Write("test.pat", kPatFile);
    ACAD_HATCH h;
    h.setParttern(1, pat.c_str(), "ANSI31", 0, 1, false);
    ASSERT_EQ(h.NumPatLines, 1);
    // The name differs only in case and is not found. The line from the first look-up must remain,
    // so old lines may be dropped only once the new pattern has been found.
    h.setParttern(1, pat.c_str(), "ansi31", 0, 1, false);
    EXPECT_EQ(h.NumPatLines, 1);
    EXPECT_EQ(h.PatLines.GetCount(), 1);
    h.setParttern(1, (pat + ".missing").c_str(), "ANSI31", 0, 1, false);
    EXPECT_EQ(h.PatLines.GetCount(), 1);
}

// The line count always equals the list: a second pattern replaces the first one's lines, and
// every line added by hand counts.
TEST(HatchPattern, LineCountFollowsTheList)
{
    TempDir dir;
    const std::string pat = dir.Write("test.pat", kPatFile);
    ACAD_HATCH h;
    h.setParttern(1, pat.c_str(), "DASH7", 0, 1, false);
    ASSERT_EQ(h.NumPatLines, 2);
    // DASH7 left two lines and ANSI31 defines one, so 1 must remain and not 3. At scale 1 the
    // offset is 0.125 times the sine of 45 degrees, about 0.0883883.
    h.setParttern(1, pat.c_str(), "ANSI31", 0, 1, false);
    ExpectLines(h, {{45, 0, 0, -0.0883883f, 0.0883883f, {}}}, "second pattern");
    CArray<float, float> d;
    Fill(d, {1, -1});
    // Unlike a look-up, setPatLines adds to the lines already there, which brings the count from 1
    // to 2.
    h.setPatLines(0, 0, 0, 0, 1, 2, d);
    EXPECT_EQ(h.NumPatLines, 2);
    const std::string out = WrittenR12(h);
    EXPECT_NE(out.find(" 78\n2\n"), std::string::npos);
}
