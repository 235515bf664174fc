// Snapshots of a sample drawing with an entity of every class, a pattern hatch, a block placed
// turned and mirrored, and a dimension, drawn by the document in plan view and in the two-angle
// view and compared with golden pictures (tests/data/render).
#include <cstring>
#include <string>

#include "RenderTest.h"
#include "ShxWriter.h"
#include "tests/common/TempDir.h"
#include "tests/platform/Golden.h"

using namespace v3dtest;

namespace {

const int kW = 320, kH = 240;
// A channel may differ by this much: the pictures hold no smoothed edges, so only a change of
// what is drawn shows.
const int kTolerance = 8;

// Block made of the entities given, appended to the document's block list.
ACAD_BLOCK* AddBlock(DXF& d, const char* name, float baseX, float baseY)
{
    ACAD_BLOCK* b = new ACAD_BLOCK;
    std::strcpy(b->Name, name);
    b->x = baseX, b->y = baseY, b->z = 0;
    d.m_BlockList.AddTail(b);
    return b;
}

// Moves the last n entities of the document into the block.
void MoveInto(DXF& d, ACAD_BLOCK* b, int n)
{
    CPtrList moved;
    for (int i = 0; i < n && !d.m_EntityList.IsEmpty(); ++i)
        moved.AddHead(d.m_EntityList.RemoveTail());
    while (!moved.IsEmpty()) b->Entities.AddTail(moved.RemoveHead());
}

ACAD_INSERT* Insert(DXF& d, const char* block, float x, float y, float xs, float ys, float angle)
{
    ACAD_INSERT* in = new ACAD_INSERT;
    std::strcpy(in->BlockName, block);
    std::strcpy(in->m_Layer, "BLOCK");
    in->x = x, in->y = y, in->z = 0;
    in->XScale = xs, in->YScale = ys;
    in->Angle = angle;
    d.m_EntityList.AddTail(in);
    return in;
}

class DocumentGoldenTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The tests' sample shape fonts, loaded once for the process.
        if (G_ShapeFont.m_bTxtFont == 0 || G_ShapeFont.m_bHzFont == 0) {
            fonts.Write("TXT.SHX", v3dtest::TextFont(v3dtest::SampleTextGlyphs(), 8));
            fonts.Write("HZTXT.SHX", v3dtest::BigFont(v3dtest::SampleBigGlyphs(), 16));
            ASSERT_EQ(LoadShx(fonts.path().c_str()), 1);
        }
        ASSERT_TRUE(Build());
    }

    bool Build()
    {
        if (!doc.New_MemDxf()) return false;
        float dash[2] = {6.0f, -3.0f};
        bool ok = doc.Add_LType("DASHED", "Dashed", 2, 9.0f, dash, 1.0f) != nullptr;
        ok = ok && doc.Add_Layer("EDGE", 7, "CONTINUOUS") != nullptr;
        ok = ok && doc.Add_Layer("AXIS", 5, "DASHED") != nullptr;
        ok = ok && doc.Add_Layer("BLOCK", 3, "CONTINUOUS") != nullptr;
        ok = ok && doc.Add_Layer("TEXT", 1, "CONTINUOUS") != nullptr;
        ok = ok && doc.Add_Layer("HATCH", 6, "CONTINUOUS") != nullptr;
        if (!ok) return false;
        doc.Write_Tables();

        // A frame, an axis in dashes and a point on it.
        float fx[4] = {0, 300, 300, 0}, fy[4] = {0, 0, 200, 200}, fz[4] = {}, fb[4] = {};
        float fw[4] = {};
        ok = doc.Write_Pline(4, fx, fy, fz, fb, 1, fw, fw, 1, "EDGE", "BYLAYER", "BYLAYER");
        ok = ok && doc.Write_Line(10, 100, 0, 290, 100, 0, 1, "AXIS", "BYLAYER", "BYLAYER");
        ok = ok && doc.Write_Point(150, 100, 0, "AXIS");
        // A circle, an arc, a wide polyline with a bulge, a solid and a 3D face standing up.
        ok = ok && doc.Write_Circle(40, 150, 0, 25, 1, "EDGE", "2", "BYLAYER");
        ok = ok && doc.Write_Arc(110, 150, 0, 25, 30, 210, 1, "EDGE", "4", "BYLAYER");
        float px[3] = {150, 190, 230}, py[3] = {130, 170, 130}, pz[3] = {}, pb[3] = {0, 0.5f, 0};
        float pw[3] = {3, 3, 3};
        ok = ok && doc.Write_Pline(3, px, py, pz, pb, 0, pw, pw, 1, "EDGE", "1", "BYLAYER");
        ok = ok && doc.Write_Solid(250, 120, 0, 290, 120, 0, 250, 150, 0, 290, 150, 0, "EDGE", "3",
                                   "BYLAYER");
        ok = ok && doc.Write_3DFace(250, 160, 0, 290, 160, 0, 290, 160, 30, 250, 160, 30, "EDGE",
                                    "5", "BYLAYER");
        // A hatch of crossing pattern lines in a square.
        CArray<float, float> hx, hy, hb;
        const float sx[4] = {20, 80, 80, 20}, sy[4] = {20, 20, 80, 80};
        for (int i = 0; i < 4; ++i) {
            hx.Add(sx[i]);
            hy.Add(sy[i]);
            hb.Add(0);
        }
        ACAD_HATCH* h =
            doc.Write_Hatch(hx, hy, hb, "", "USER", 0, 1, true, false, 0, "HATCH", "BYLAYER");
        if (h == nullptr) return false;
        CArray<float, float> none;
        h->DeletePatLines();
        h->setPatLines(45, 0, 0, -5.657f, 5.657f, 0, none);
        h->PatternDouble = 1;
        ok = ok &&
             doc.Write_Text(100, 180, 0, 8, 0, "ALSO 15", "STANDARD", "TEXT", "BYLAYER", "BYLAYER");
        if (!ok) return false;

        // A flag block with its base point at its foot, placed plain, turned and mirrored.
        ACAD_BLOCK* flag = AddBlock(doc, "FLAG", 0, 0);
        ok = doc.Write_Line(0, 0, 0, 0, 20, 0, 1, "0", "BYLAYER", "BYLAYER");
        float gx[3] = {0, 12, 0}, gy[3] = {20, 15, 10}, gz[3] = {}, gb[3] = {}, gw[3] = {};
        ok = ok && doc.Write_Pline(3, gx, gy, gz, gb, 1, gw, gw, 1, "0", "BYLAYER", "BYLAYER");
        ok = ok && doc.Write_Arc(0, 0, 0, 4, 0, 180, 1, "0", "BYLAYER", "BYLAYER");
        if (!ok) return false;
        MoveInto(doc, flag, 3);
        Insert(doc, "FLAG", 120, 30, 1, 1, 0);
        Insert(doc, "FLAG", 160, 30, 1.5f, 1.5f, 30);
        Insert(doc, "FLAG", 220, 30, -1, 1, 0);

        // A dimension drawn by its anonymous block: extension lines, the dimension line and
        // its text.
        ACAD_BLOCK* dim = AddBlock(doc, "*D1", 0, 0);
        ok = doc.Write_Line(250, 60, 0, 250, 85, 0, 1, "0", "BYLAYER", "BYLAYER");
        ok = ok && doc.Write_Line(290, 60, 0, 290, 85, 0, 1, "0", "BYLAYER", "BYLAYER");
        ok = ok && doc.Write_Line(250, 80, 0, 290, 80, 0, 1, "0", "BYLAYER", "BYLAYER");
        ok = ok && doc.Write_Text(262, 82, 0, 5, 0, "15", "STANDARD", "0", "BYLAYER", "BYLAYER");
        if (!ok) return false;
        MoveInto(doc, dim, 4);
        ACAD_DIMENSION* d = new ACAD_DIMENSION;
        std::strcpy(d->BlockName, "*D1");
        std::strcpy(d->m_Layer, "BLOCK");
        d->x10 = 290, d->y10 = 80, d->x13 = 250, d->y13 = 60, d->x14 = 290, d->y14 = 60;
        d->x11 = 270, d->y11 = 82;
        std::strcpy(d->Text, "15");
        doc.m_EntityList.AddTail(d);
        return true;
    }

    // The document in a white picture, its extent fitted with a margin.
    GdiImage Picture(bool twoAngle)
    {
        const float a = 0.5f, b = 0.9f;
        const CFRect ext = twoAngle ? doc.GetFRect3D(a, b) : doc.GetFRect();
        const float scale = 0.9f * std::min(kW / ext.Width(), kH / ext.Height());
        const float cx = (ext.x1 + ext.x2) / 2, cy = (ext.y1 + ext.y2) / 2;
        CFCoor view;
        view.Init(CFPoint(cx - kW / 2.0f / scale, cy + kH / 2.0f / scale, 0), scale, 1);
        MemoryTarget t(kW, kH);
        if (twoAngle)
            doc.Draw3D(&t.dc, &view, a, b);
        else
            doc.Draw(&t.dc, &view, CRect(0, 0, kW, kH));
        GdiImage img;
        EXPECT_TRUE(PlatformGdiCapture(t.dc.m_hDC, &img));
        return img;
    }

    TempDir fonts;
    DXF doc;
};

} // namespace

TEST_F(DocumentGoldenTest, PlanView)
{
    ExpectMatchesGolden(Picture(false), "sample_plan", kTolerance, "render");
    // Drawn through the quadtree the picture is the same.
    doc.CreateQuadTree();
    ExpectMatchesGolden(Picture(false), "sample_plan", kTolerance, "render");
}

TEST_F(DocumentGoldenTest, TwoAngleView)
{
    ExpectMatchesGolden(Picture(true), "sample_two_angle", kTolerance, "render");
}
