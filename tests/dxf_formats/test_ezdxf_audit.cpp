// An outside reader opens what the memory writers write: python3-ezdxf reads the R12 and the
// AC1015 file of a drawing with every entity class, its auditor finds no error, and the
// entities, layers, coordinates, texts and member tags it reads are those written.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/core/Gbk.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/Ezdxf.h"
#include "tests/dxf_formats/EzdxfCompare.h"
#include "tests/dxf_formats/MemDrawing.h"

using namespace v3dtest;

namespace {

TEST(EzdxfAudit, BothFormsOpenCleanAndMatchTheDrawing)
{
    V3D_REQUIRE_EZDXF();
    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    DXF d;
    ASSERT_TRUE(v3dtest::Build(d, v3dtest::WritePatternFile(tmp.path())));
    PlatformClearMessageBoxLog();
    ExpectEzdxfReadsBothForms(d, tmp);
    EXPECT_TRUE(PlatformMessageBoxLog().empty());
}

// A file written in file mode through the writer interface (tables, a block, every writer,
// a hatch) opens clean as well, and holds what the library's own reader reads from it.
TEST(EzdxfAudit, FileModeOutputOpensCleanAndMatchesTheLibrarysReading)
{
    V3D_REQUIRE_EZDXF();
    std::string out;

    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::string pat = v3dtest::WritePatternFile(tmp.path());
    const std::string path = tmp.File("filemode.dxf");
    PlatformClearMessageBoxLog();
    {
        DXF d;
        ASSERT_EQ(1, d.New(path.c_str()));
        float dashes[2] = {10.0f, -5.0f};
        ASSERT_TRUE(d.Add_LType("DASHED", "Dashed", 2, 15.0f, dashes, 1.0f));
        ASSERT_TRUE(d.Add_Layer("WALL", 1, "CONTINUOUS"));
        ASSERT_TRUE(d.Add_Layer("AXIS", 5, "DASHED"));
        ASSERT_TRUE(d.Add_STyle("HZ", "txt", "hztxt", 0.0f, 0.75f));
        ASSERT_EQ(1, d.Write_Tables());
        d.Begin_AllBlocks();
        d.Begin_OneBlock("MARK", 0, 0, 0, "0", "", "");
        ASSERT_TRUE(d.Write_Line(-5, 0, 0, 5, 0, 0, 1.0f, "WALL", "BYLAYER", "BYLAYER"));
        ASSERT_TRUE(d.Write_Circle(0, 0, 0, 4, 1.0f, "WALL", "BYLAYER", "BYLAYER"));
        d.End_OneBlock();
        d.End_AllBlocks();
        d.Begin_Entity();
        ASSERT_TRUE(d.Write_Point(1.25f, 2.5f, 0, "0"));
        ACAD_LINE* ln = d.Write_Line(0, 0, 0, 100, 0, 0, 2.0f, "AXIS", "1", "DASHED");
        ASSERT_TRUE(ln);
        ASSERT_TRUE(
            d.Write_Text(10, 30, 0, 5.0f, 30, "钢筋混凝土梁", "HZ", "WALL", "2", "BYLAYER"));
        ASSERT_TRUE(d.Write_Arc(80, 50, 0, 10, 0, 90, 1.0f, "WALL", "4", "BYLAYER"));
        float px[3] = {0, 40, 40}, py[3] = {60, 60, 90}, pz[3] = {}, pb[3] = {0, 0.5f, 0};
        float pw[3] = {};
        ASSERT_TRUE(
            d.Write_Pline(3, px, py, pz, pb, 1, pw, pw, 1.0f, "WALL", "BYLAYER", "BYLAYER"));
        ASSERT_TRUE(
            d.Write_Solid(120, 0, 0, 130, 0, 0, 120, 10, 0, 130, 10, 0, "WALL", "1", "BYLAYER"));
        ASSERT_TRUE(d.Write_3DFace(140, 0, 0, 150, 0, 0, 150, 10, 5, 140, 10, 5, "WALL", "BYLAYER",
                                   "BYLAYER"));
        CArray<float, float> hx, hy, hb;
        v3dtest::SampleHatchBoundary(hx, hy, hb);
        ASSERT_TRUE(d.Write_Hatch(hx, hy, hb, pat.c_str(), "ANSI31", 0.0f, 1.0f, false, false, 0,
                                  "WALL", "8"));
        // The interface has no insert writer: the record writes itself into the section.
        DxfCopyText(d.m_Insert.BlockName, "MARK");
        d.m_Insert.x = 20, d.m_Insert.y = 100;
        d.m_Insert.SetXData1(99);
        d.m_Insert.Write(d.m_fp);
        ASSERT_EQ(1, d.Close());
    }
    EXPECT_TRUE(PlatformMessageBoxLog().empty());

    DXF r;
    ASSERT_TRUE(r.Open_MemDxf());
    ASSERT_EQ(1, r.Read_FileDxf_To_Mem(path.c_str()));
    ASSERT_EQ(9, r.m_EntityList.GetCount());
    const std::string script = tmp.File("check.py"), expected = tmp.File("expected.json");
    ASSERT_TRUE(WriteText(script, kEzdxfCompareScript));
    ASSERT_TRUE(WriteText(expected, DrawingJson(r)));
    EXPECT_EQ(0, v3dtest::RunPythonScript(script, {expected, path, "R12"}, out)) << out;
    EXPECT_NE(std::string::npos, out.find("CHECKED")) << out;
}

} // namespace
