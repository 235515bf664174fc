// Allocation failures inside the document's entry points: reading a file into memory or opening
// it, saving in both forms, the entity writers, a line type from a file, the merge and the
// dimension writer. Each refused allocation of the library's own is reported with code 301 and
// answered with the failure value; one met in a framework collection raises CMemoryException;
// nothing leaks and no half-built record is left in a list (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/AllocSweep.h"
#include "tests/dxf_formats/FormatsTest.h"
#include "tests/dxf_formats/MemDrawing.h"

namespace v3dtest {
namespace {

class OutOfMemoryTest : public FormatsTest {
protected:
    void SetUp() override
    {
        FormatsTest::SetUp();
        pattern = WritePatternFile(tmp.path());
        DXF d;
        ASSERT_TRUE(Build(d, pattern));
        saved = tmp.File("drawing.dxf");
        ASSERT_EQ(d.Write_MemDxf_To_File(saved.c_str()), 1);
        lin = tmp.Write("test.lin", "*DASHDOT,Dash dot __ . __\nA,.5,-.25,0,-.25\n");
    }
    std::unique_ptr<DXF> Drawing()
    {
        auto d = std::make_unique<DXF>();
        EXPECT_TRUE(Build(*d, pattern));
        return d;
    }
    static std::unique_ptr<DXF> Empty()
    {
        auto d = std::make_unique<DXF>();
        d->New_MemDxf();
        return d;
    }
    // Entities and blocks of a document, so that a failed operation is seen to have added none.
    static int Records(DXF& d)
    {
        return static_cast<int>(d.m_EntityList.GetCount() + d.m_BlockList.GetCount());
    }

    TempDir tmp;
    std::string pattern, saved, lin;
};

TEST_F(OutOfMemoryTest, EntryPointsReportAndAnswerTheirFailureValue)
{
    using Op = std::function<int(DXF&)>;
    float x[3] = {0, 10, 20}, y[3] = {0, 5, 0}, z[3] = {}, bulge[3] = {0, 0.5f, 0}, w[3] = {};
    const std::string out = tmp.File("out.dxf");
    struct Case {
        const char* where;
        bool drawing; // on the whole drawing, else on an empty memory document
        Op op;
        int failed;
    } cases[] = {
        {"Read_FileDxf_To_Mem", false,
         [&](DXF& d) { return d.Open_MemDxf() && d.Read_FileDxf_To_Mem(saved.c_str()); }, 0},
        {"Write_MemDxf_To_File", true, [&](DXF& d) { return d.Write_MemDxf_To_File(out.c_str()); },
         0},
        {"Write_MemDxf_To_File2000", true,
         [&](DXF& d) { return d.Write_MemDxf_To_File2000(out.c_str()); }, 0},
        {"Write_Line", false,
         [](DXF& d) {
             const int n = Records(d);
             return d.Write_Line(0, 0, 0, 1, 1, 0, 1, "0", "1", "BYLAYER") != nullptr
                        ? Records(d) - n
                        : -(Records(d) - n);
         },
         0},
        {"Write_Pline", false,
         [&](DXF& d) {
             ACAD_POLYLINE* p = d.Write_Pline(3, x, y, z, bulge, 0, w, w, 1, "0", "1", "BYLAYER");
             return p != nullptr ? Records(d) : -Records(d);
         },
         0},
        {"Write_Hatch", true,
         [&](DXF& d) {
             CArray<float, float> hx, hy, hb;
             for (int i = 0; i < 3; ++i) hx.Add(x[i]), hy.Add(y[i]), hb.Add(0);
             const int n = Records(d);
             ACAD_HATCH* h = d.Write_Hatch(hx, hy, hb, pattern.c_str(), "ANSI31", 0, 1, false,
                                           false, 0, "0", "1");
             return h != nullptr ? Records(d) - n : n - Records(d);
         },
         0},
        {"Open", false, [&](DXF& d) { return d.Open(saved.c_str()); }, 0},
        {"Add_LType", false,
         [&](DXF& d) { return d.Add_LType(lin.c_str(), "DASHDOT") != nullptr ? 1 : 0; }, 0},
        {"InsertDxf", false, nullptr, 0},
    };
    auto source = Drawing();
    cases[8].op = [&](DXF& d) { return d.InsertDxf(source.get(), 10, 20, 30, 2, 2); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto make = [&]() { return c.drawing ? Drawing() : Empty(); };
        v3dtest::SweepAllocations(make, c.op, c.failed, c.where);
    }
}

// Writing to a file at once takes no memory for a text (its symbols escaped in room of its
// own), a line or a circle: with every allocation refused they are written as ever.
TEST_F(OutOfMemoryTest, FileWritersOfTextsLinesAndCirclesTakeNoMemory)
{
    const std::string path = tmp.File("direct.dxf");
    {
        DXF d;
        ASSERT_EQ(d.New(path.c_str()), 1);
        long refused = 0;
        bool written = false;
        {
            v3dtest::AllocFailure fail(0, 1L << 30);
            written =
                d.Write_Text(0, 0, 0, 2.5f, 0, "A\x82 B, longer than a short string keeps in place",
                             "STANDARD", "0", "BYLAYER", "BYLAYER") != nullptr &&
                d.Write_Line(0, 0, 0, 1, 1, 0, 1, "0", "1", "BYLAYER") != nullptr &&
                d.Write_Circle(0, 0, 0, 5, 1, "0", "BYLAYER", "BYLAYER") != nullptr;
            refused = fail.Refused();
        }
        EXPECT_TRUE(written);
        EXPECT_EQ(refused, 0);
        EXPECT_EQ(QV_ERROR_CODE, 0);
        ASSERT_EQ(d.Close(), 1);
    }
    const std::vector<Pair> pairs = ReadPairs(path);
    int texts = 0;
    for (const Pair& p : pairs)
        if (p.code == 1 && p.value == "A%%130 B, longer than a short string keeps in place")
            ++texts;
    EXPECT_EQ(texts, 1);
}

// A dimension is added whole with its block; a shortage in the dimension itself adds nothing,
// one in its block leaves the dimension without a block (whether the block could be built does
// not change the writer's answer).
TEST_F(OutOfMemoryTest, DimensionRunsShortInItselfOrInItsBlock)
{
    auto make = [] {
        auto d = std::make_unique<DXF>();
        EXPECT_EQ(d->New_MemDxf(), 1);
        EXPECT_NE(d->Add_Layer("DIM", 3, "CONTINUOUS"), nullptr);
        EXPECT_NE(d->Add_DimStyle("WQ", 0, 2, 1, 0.5f, 3, 2, "STANDARD", 2.5f, "", 1, 1, 0, 7),
                  nullptr);
        return d;
    };
    // The answer, a dimension entity and a block as three digits: 111 is the whole dimension.
    auto write = [](DXF& d) {
        const int blocks = static_cast<int>(d.m_BlockList.GetCount());
        ACAD_DIMENSION* dim =
            d.Write_Dimension("WQ", 0, 10, 0, 0, 0, 0, 0, 0, 0, 1, "100", 0, 0, 0, 100, 0, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 1.0f, 1.0f, "TC", "DIM", "1", "BYLAYER");
        return (dim != nullptr ? 100 : 0) + 10 * static_cast<int>(d.m_EntityList.GetCount()) +
               static_cast<int>(d.m_BlockList.GetCount()) - blocks;
    };
    ASSERT_EQ(write(*make()), 111);
    int inItself = 0, inTheBlock = 0;
    v3dtest::SweepAllocationsReported(
        make, write, [&](int answer, const std::string& text, long k) {
            if (text == "Out of memery in Write_Dimension") {
                ++inItself;
                EXPECT_EQ(answer, 0) << "allocation " << k;
            } else {
                ++inTheBlock;
                EXPECT_EQ(text, "Out of memery in Write_DimVirtualBlock") << "allocation " << k;
                EXPECT_EQ(answer, 110) << "allocation " << k;
            }
        });
    EXPECT_GT(inItself, 0);
    EXPECT_GT(inTheBlock, 0);
}

} // namespace
} // namespace v3dtest
