// Allocation failures inside the record operations a host calls directly: entity and block
// copies, reading a block, adding polyline vertices, copying polylines, the hatch's pattern
// look-up and pattern lines. Each refused allocation of the library's own is reported with code
// 301 and answered with the failure value, the record keeps no half copy, and nothing leaks
// (the sanitizer build checks that). Records come from the record pool, which already holds
// pieces from the earlier rounds: the refusals must reach them all the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Vantrel3DBIM.h"
#include "tests/common/AllocSweep.h"
#include "tests/common/MemStream.h"
#include "tests/common/TempDir.h"

using v3dtest::TextStream;

namespace {

ACAD_POLYLINE::ACAD_VERTEX Vertex(float x, float y)
{
    ACAD_POLYLINE::ACAD_VERTEX v;
    DxfCopyText(v.m_Layer, "A");
    v.x = x, v.y = y, v.z = 0;
    return v;
}

std::unique_ptr<ACAD_POLYLINE> Polyline(int vertices)
{
    auto p = std::make_unique<ACAD_POLYLINE>();
    DxfCopyText(p->m_Layer, "A");
    for (int i = 0; i < vertices; ++i) p->AddVertex(Vertex(static_cast<float>(i), 1));
    return p;
}

// A hatch with a boundary path, seed points and two pattern lines with dashes.
std::unique_ptr<ACAD_HATCH> Hatch()
{
    auto h = std::make_unique<ACAD_HATCH>();
    CArray<float, float> x, y, bulge, dashes;
    for (int i = 0; i < 4; ++i) {
        x.Add(i == 1 || i == 2 ? 10.0f : 0.0f);
        y.Add(i >= 2 ? 10.0f : 0.0f);
        bulge.Add(0);
    }
    h->setBoundary(2, x, y, bulge);
    h->SeedX.Add(5), h->SeedY.Add(5), h->NumSeeds = 1;
    dashes.Add(1), dashes.Add(-0.5f);
    h->setPatLines(45, 0, 0, 0, 1, 2, dashes);
    h->setPatLines(135, 0, 0, 0, 1, 2, dashes);
    return h;
}

// A hatch read from a record whose path is made of edges (a line, an arc, an ellipse and a
// spline) and two pattern lines.
std::unique_ptr<ACAD_HATCH> EdgeHatch()
{
    TextStream in("  0\nHATCH\n  8\nH\n 70\n0\n 71\n1\n 91\n1\n 92\n1\n 93\n4\n"
                  " 72\n1\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n"
                  " 72\n2\n 10\n10\n 20\n5\n 40\n5\n 50\n270\n 51\n90\n 73\n1\n"
                  " 72\n3\n 10\n5\n 20\n10\n 11\n5\n 21\n0\n 40\n0.5\n 50\n0\n 51\n180\n"
                  " 73\n0\n 72\n4\n 94\n3\n 73\n0\n 74\n0\n 95\n8\n 96\n4\n"
                  " 40\n0\n 40\n0\n 40\n0\n 40\n0\n 40\n1\n 40\n1\n 40\n1\n 40\n1\n"
                  " 10\n0\n 20\n10\n 10\n-2\n 20\n7\n 10\n-2\n 20\n3\n 10\n0\n 20\n0\n"
                  " 97\n0\n 75\n1\n 76\n1\n 52\n0\n 41\n1\n 77\n0\n 78\n2\n"
                  " 53\n45\n 43\n0\n 44\n0\n 45\n0\n 46\n1\n 79\n2\n 49\n1\n 49\n-1\n"
                  " 53\n135\n 43\n0\n 44\n0\n 45\n0\n 46\n1\n 79\n0\n"
                  "  0\nENDSEC\n");
    auto h = std::make_unique<ACAD_HATCH>();
    EXPECT_EQ(h->Read(in.fp()), 1);
    return h;
}

// Pattern lines and boundary edges of a hatch as one number: 24 for EdgeHatch's two and four.
int Parts(ACAD_HATCH& h)
{
    return 10 * h.NumPatLines + static_cast<int>(h.Boundary.Edges.GetCount());
}

const char kPatFile[] = "*ANSI31, 45 degree lines\n45, 0,0, 0,.125\n"
                        "*DASH7, dashed\n0, 1,2, 0,.5, .25,-.125\n90,0,0, 0,1, 1,-1\n";

const char kBlock[] = "  0\nBLOCK\n  8\n0\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
                      "  0\nLINE\n  8\nA\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n"
                      "  0\nPOLYLINE\n  8\nA\n 66\n1\n 70\n0\n"
                      "  0\nVERTEX\n  8\nA\n 10\n0\n 20\n0\n"
                      "  0\nVERTEX\n  8\nA\n 10\n5\n 20\n5\n"
                      "  0\nSEQEND\n  8\nA\n"
                      "  0\nCIRCLE\n  8\nA\n 10\n5\n 20\n5\n 30\n0\n 40\n2\n"
                      "  0\nENDBLK\n  8\n0\n";

int Count(ACAD_BLOCK& b)
{
    return static_cast<int>(b.Entities.GetCount());
}

} // namespace

// Every copied class: the clone is whole, or null after the report with nothing left behind.
TEST(OutOfMemory, EntityClonesReportAndAnswerNull)
{
    using Make = std::function<std::unique_ptr<ACAD_ENTITY>()>;
    const struct {
        const char* what;
        Make make;
    } cases[] = {
        {"line", [] { return std::make_unique<ACAD_LINE>(); }},
        {"text",
         [] {
             auto t = std::make_unique<ACAD_TEXT>();
             DxfCopyText(t->Text, "text");
             return t;
         }},
        {"polyline", [] { return Polyline(5); }},
        {"hatch", [] { return Hatch(); }},
        {"hatch of edges", [] { return EdgeHatch(); }},
        {"insert", [] { return std::make_unique<ACAD_INSERT>(); }},
        {"dimension", [] { return std::make_unique<ACAD_DIMENSION>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        v3dtest::SweepAllocations(
            c.make,
            [](ACAD_ENTITY& e) {
                std::unique_ptr<ACAD_ENTITY> copy(DxfCloneEntity(&e));
                return copy != nullptr ? 1 : 0;
            },
            0, "DxfCloneEntity");
    }
}

TEST(OutOfMemory, BlockCopyAndReadKeepNoHalfBlock)
{
    auto source = std::make_unique<ACAD_BLOCK>();
    source->Entities.AddTail(new ACAD_LINE);
    source->Entities.AddTail(Polyline(3).release());
    source->Entities.AddTail(Hatch().release());
    v3dtest::SweepAllocations([] { return std::make_unique<ACAD_BLOCK>(); },
                              [&](ACAD_BLOCK& b) {
                                  b = *source;
                                  return Count(b);
                              },
                              0, "ACAD_BLOCK::operator=");

    struct Reading {
        TextStream in{kBlock};
        ACAD_BLOCK block;
    };
    long after; // where a whole reading leaves the stream
    {
        Reading r;
        ASSERT_EQ(r.block.Read(r.in.fp()), 1);
        ASSERT_EQ(Count(r.block), 3);
        after = ftell(r.in.fp());
    }
    v3dtest::SweepAllocations([] { return std::make_unique<Reading>(); },
                              [&](Reading& r) {
                                  const int read = r.block.Read(r.in.fp());
                                  EXPECT_EQ(ftell(r.in.fp()), after) << "past the block";
                                  return read == 1 ? Count(r.block) : -Count(r.block);
                              },
                              0, "ACAD_BLOCK::Read");
}

// The polyline's own vertex operations: a vertex is added whole or not at all, and a copy that
// runs short holds no vertices rather than part of them.
TEST(OutOfMemory, PolylineVerticesAndCopiesReport)
{
    v3dtest::SweepAllocations([] { return Polyline(0); },
                              [](ACAD_POLYLINE& p) {
                                  p.AddVertex(Vertex(1, 2));
                                  return p.GetVertexCount();
                              },
                              0, "ACAD_POLYLINE::AddVertex");

    auto source = Polyline(4);
    using Op = std::function<int(ACAD_POLYLINE&)>;
    const struct {
        const char* where;
        Op op;
    } cases[] = {
        {"ACAD_POLYLINE::operator=",
         [&](ACAD_POLYLINE& p) {
             p = *source;
             return p.GetVertexCount();
         }},
        {"ACAD_POLYLINE::Copy",
         [&](ACAD_POLYLINE& p) {
             p.Copy(source.get());
             return p.GetVertexCount();
         }},
        {"ACAD_POLYLINE::ACAD_POLYLINE",
         [&](ACAD_POLYLINE&) {
             ACAD_POLYLINE copy(*source);
             return copy.GetVertexCount();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The target holds vertices of its own before: they never mix with part of the copy.
        v3dtest::SweepAllocations([] { return Polyline(2); }, c.op, 0, c.where);
    }
}

// A hatch copy that runs short keeps no part of the pattern or of the path.
TEST(OutOfMemory, HatchCopiesReportAndKeepNoHalfCopy)
{
    auto source = EdgeHatch();
    ASSERT_EQ(Parts(*source), 24);
    using Op = std::function<int(ACAD_HATCH&)>;
    const struct {
        const char* where;
        Op op;
    } cases[] = {
        {"ACAD_HATCH::operator=",
         [&](ACAD_HATCH& h) {
             h = *source;
             return Parts(h);
         }},
        {"ACAD_HATCH::Copy",
         [&](ACAD_HATCH& h) {
             h.Copy(source.get());
             return Parts(h);
         }},
        {"ACAD_HATCH::ACAD_HATCH",
         [&](ACAD_HATCH&) {
             ACAD_HATCH copy(*source);
             return Parts(copy);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        v3dtest::SweepAllocations(Hatch, c.op, 0, c.where);
    }
}

// A shortage inside the pattern look-up is no missing file: it is reported as what it is, and
// the hatch keeps no part of the pattern.
TEST(OutOfMemory, HatchPatternLookUpAndLinesReport)
{
    TempDir dir;
    const std::string pat = dir.Write("test.pat", kPatFile);
    for (const char* where : {"ACAD_HATCH::setParttern", "ACAD_HATCH::setPartternItem"}) {
        SCOPED_TRACE(where);
        const bool whole = std::string(where) == "ACAD_HATCH::setParttern";
        v3dtest::SweepAllocations([] { return std::make_unique<ACAD_HATCH>(); },
                                  [&](ACAD_HATCH& h) {
                                      if (whole) {
                                          h.setParttern(1, pat.c_str(), "DASH7", 0, 1, false);
                                      } else {
                                          DxfCopyText(h.PatternName, "DASH7");
                                          h.setPartternItem(pat.c_str());
                                      }
                                      EXPECT_EQ(h.NumPatLines, h.PatLines.GetCount());
                                      return h.NumPatLines;
                                  },
                                  0, where);
    }
    CArray<float, float> dashes;
    dashes.Add(1), dashes.Add(-1);
    v3dtest::SweepAllocations([] { return std::make_unique<ACAD_HATCH>(); },
                              [&](ACAD_HATCH& h) {
                                  h.setPatLines(0, 0, 0, 0, 1, 2, dashes);
                                  return h.NumPatLines;
                              },
                              0, "ACAD_HATCH::setPatLines");
}

// The colour search and the pixel lengths of a line type's dashes: 0 after the report (a
// line type whose lengths cannot be had is drawn as a continuous line).
TEST(OutOfMemory, ColourSearchAndDashLengthsReport)
{
    ASSERT_EQ(RGB2AcadIndex(255, 0, 0), 1);
    v3dtest::SweepAllocations([] { return std::make_unique<int>(0); },
                              [](int&) { return RGB2AcadIndex(255, 0, 0); }, 0, "RGB2AcadIndex");

    ACAD_LTYPE dashed;
    DxfCopyText(dashed.m_Name, "DASHED");
    dashed.m_DashCount = 2;
    dashed.m_DashLengths[0] = 10;
    dashed.m_DashLengths[1] = -5;
    v3dtest::SweepAllocations([] { return std::make_unique<ACAD_LINE>(); },
                              [&](ACAD_LINE& line) {
                                  int n = -1;
                                  std::unique_ptr<int[]> px(
                                      line.LineType_FP2DP(&dashed, nullptr, 1, n));
                                  return px != nullptr ? n : -n;
                              },
                              0, "LineType_FP2DP");
}

// A record read by a host from a stream of its own reports a shortage itself, answers 0 and
// keeps nothing of what it had read (the document's own reading reports it under the document
// operation's name instead: tests/dxf_formats).
TEST(OutOfMemory, RecordsReadOnTheirOwnReportAndKeepNothing)
{
    const char* const kEdgeHatch =
        "  0\nHATCH\n  8\nH\n 70\n0\n 71\n1\n 91\n1\n 92\n1\n 93\n2\n"
        " 72\n1\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n"
        " 72\n2\n 10\n10\n 20\n5\n 40\n5\n 50\n270\n 51\n90\n 73\n1\n"
        " 97\n0\n 75\n1\n 76\n1\n 52\n0\n 41\n1\n 77\n0\n 78\n1\n"
        " 53\n45\n 43\n0\n 44\n0\n 45\n0\n 46\n1\n 79\n2\n 49\n1\n 49\n-1\n"
        "  0\nENDSEC\n";
    // Each record's answer: 1 + what it holds after a whole read, 0 with nothing kept.
    using Op = std::function<int(FILE*)>;
    const struct {
        const char* where;
        const char* text;
        Op read;
    } cases[] = {
        {"ACAD_TEXT::Read",
         "  0\nTEXT\n  8\nT\n  1\n%%c20 reinforcement bars at 200 \\U+00DF\n  0\nENDSEC\n",
         [](FILE* fp) {
             ACAD_TEXT t;
             const int r = t.Read(fp);
             EXPECT_EQ(r == 0, t.Text[0] == '\0');
             return r;
         }},
        {"ACAD_LINE::Read",
         "  0\nLINE\n  8\nWALLS_AND_COLUMNS_\\U+00DF\n 10\n1\n 11\n2\n  0\nENDSEC\n",
         [](FILE* fp) {
             ACAD_LINE l;
             return l.Read(fp);
         }},
        {"ACAD_POLYLINE::Read",
         "  0\nPOLYLINE\n  8\nP\n 66\n1\n 70\n0\n  0\nVERTEX\n  8\nP\n 10\n0\n 20\n0\n"
         "  0\nVERTEX\n  8\nP\n 10\n1\n 20\n1\n  0\nSEQEND\n  0\nENDSEC\n",
         [](FILE* fp) {
             ACAD_POLYLINE p;
             const int r = p.Read(fp);
             return r == 0 ? -p.GetVertexCount() : 1 + p.GetVertexCount();
         }},
        {"ACAD_POLYLINE::ReadLWPolyline",
         "  0\nLWPOLYLINE\n  8\nP\n 90\n3\n 70\n0\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n 10\n1\n"
         " 20\n1\n  0\nENDSEC\n",
         [](FILE* fp) {
             ACAD_POLYLINE p;
             const int r = p.ReadLWPolyline(fp);
             return r == 0 ? -p.GetVertexCount() : 1 + p.GetVertexCount();
         }},
        {"ACAD_HATCH::Read", kEdgeHatch,
         [](FILE* fp) {
             ACAD_HATCH h;
             const int r = h.Read(fp);
             return r == 0 ? -Parts(h) : 1 + Parts(h);
         }},
        {"ACAD_LAYER::Read",
         "  0\nLAYER\n  2\nWALLS_AND_COLUMNS_\\U+00DF\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n"
         "  0\nENDTAB\n",
         [](FILE* fp) {
             ACAD_LAYER l;
             return l.Read(fp);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        struct Reading {
            explicit Reading(const char* text) : in(text) {}
            TextStream in;
        };
        const char* text = c.text;
        v3dtest::SweepAllocations([text] { return std::make_unique<Reading>(text); },
                                  [&](Reading& r) { return c.read(r.in.fp()); }, 0, c.where);
    }
}
