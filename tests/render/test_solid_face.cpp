// Solids and 3D faces: corner order, fills and outlines on the device, polygons cut to the
// device area, extents, corners, hit tests, transforms and OpenGL output.
#include "DrawingFixture.h"
#include "GlPlan.h"

using namespace v3dtest;

namespace {

struct Corners {
    float c[4][3];
};

template <class Ent>
void Place(Ent& e, const Corners& k)
{
    e.x1 = k.c[0][0], e.y1 = k.c[0][1], e.z1 = k.c[0][2];
    e.x2 = k.c[1][0], e.y2 = k.c[1][1], e.z2 = k.c[1][2];
    e.x3 = k.c[2][0], e.y3 = k.c[2][1], e.z3 = k.c[2][2];
    e.x4 = k.c[3][0], e.y4 = k.c[3][1], e.z4 = k.c[3][2];
}

// The square 0..10 given in the SOLID record's order (c3 and c4 swapped against the outline).
const Corners kSquare = {{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}};

// Pixels a region fill covers.
long FilledArea(const GdiRecord& fill)
{
    long area = 0;
    for (const RECT& r : fill.rects) area += long(r.right - r.left) * (r.bottom - r.top);
    return area;
}

class SolidFaceTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        Own(solid);
        Own(face);
        solid.m_Color = face.m_Color = 1;
    }
    ACAD_SOLID solid;
    ACAD_3DFACE face;
};

} // namespace

TEST_F(SolidFaceTest, ASolidIsFilledInItsOwnCornerOrderAFaceOutlinedInTheRecordOrder)
{
    // World (0, 0)..(10, 10) is pixels (50, 250)..(100, 300): the solid fills the square.
    Place(solid, kSquare);
    solid.Draw(&canvas.dc, &view, 0, 0);
    std::vector<GdiRecord> fills = Only(Drawn(), GdiOp::FillRgn);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(FilledArea(fills[0]), 50L * 50);
    EXPECT_EQ(fills[0].brush.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(fills[0].brush.lbColor, RGB(255, 0, 0));
    EXPECT_TRUE(Only(Drawn(), GdiOp::Line).empty());
    EXPECT_TRUE(Only(Drawn(), GdiOp::Rectangle).empty());

    // The face with the same corners is a bow-tie, in a pen of its colour.
    Place(face, kSquare);
    ClearLog();
    face.Draw(&canvas.dc, &view, 0, 0);
    EXPECT_EQ(
        Lines(canvas.dc),
        (std::vector<Seg>{
            {50, 300, 100, 300}, {100, 300, 50, 250}, {50, 250, 100, 250}, {100, 250, 50, 300}}));
    for (const GdiRecord& r : Only(Drawn(), GdiOp::Line)) {
        EXPECT_EQ(r.pen.lopnColor, RGB(255, 0, 0));
        EXPECT_EQ(r.pen.lopnStyle, UINT(PS_SOLID));
    }

    // The world offset moves both.
    ClearLog();
    face.Draw(&canvas.dc, &view, 10, 0);
    EXPECT_EQ(Lines(canvas.dc)[0], (Seg{100, 300, 150, 300}));
}

TEST_F(SolidFaceTest, SelectedSolidsAreCrossHatchedAndSelectedFacesDotted)
{
    Place(solid, kSquare);
    solid.m_bSelected = 1;
    solid.Draw(&canvas.dc, &view, 0, 0);
    const std::vector<GdiRecord> fills = Only(Drawn(), GdiOp::FillRgn);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].brush.lbStyle, UINT(BS_HATCHED));
    EXPECT_EQ(fills[0].brush.lbHatch, ULONG_PTR(HS_DIAGCROSS));
    EXPECT_EQ(fills[0].brush.lbColor, RGB(255, 0, 0));
    const std::vector<GdiRecord> grips = Only(Drawn(), GdiOp::Rectangle);
    ASSERT_EQ(grips.size(), 4u);
    // In outline order: c1, c2, c4, c3.
    EXPECT_EQ(grips[2].args, (std::vector<int>{97, 247, 103, 253}));
    EXPECT_EQ(grips[3].args, (std::vector<int>{47, 247, 53, 253}));

    Place(face, kSquare);
    face.m_bSelected = 1;
    ClearLog();
    face.Draw(&canvas.dc, &view, 0, 0);
    EXPECT_EQ(Only(Drawn(), GdiOp::Rectangle).size(), 4u);
    for (const GdiRecord& r : Only(Drawn(), GdiOp::Line)) EXPECT_EQ(r.pen.lopnStyle, UINT(PS_DOT));
}

TEST_F(SolidFaceTest, SolidsFarLargerThanTheDeviceAreCutToItAndStillFilled)
{
    // Seen from close by: 50,000 pixels to every side of the 400 x 400 target.
    Place(solid, Corners{{{-1e4f, -1e4f, 0}, {1e4f, -1e4f, 0}, {-1e4f, 1e4f, 0}, {1e4f, 1e4f, 0}}});
    solid.Draw(&canvas.dc, &view, 0, 0);
    std::vector<GdiRecord> fills = Only(Drawn(), GdiOp::FillRgn);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(FilledArea(fills[0]), 400L * 400);

    // A triangle with one corner far away fills the part that shows: the lower-left half of
    // the target cut along the diagonal from pixel (0, 0) to (400, 400).
    Place(solid, Corners{{{-10, 60, 0}, {-10, -1e5f, 0}, {1e5f, -1e5f, 0}, {1e5f, -1e5f, 0}}});
    ClearLog();
    solid.Draw(&canvas.dc, &view, 0, 0);
    fills = Only(Drawn(), GdiOp::FillRgn);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_NEAR(FilledArea(fills[0]), 400L * 400 / 2, 400);

    // Wholly off the device: nothing on the screen; a metafile still records it.
    Place(solid, Corners{{{1000, 0, 0}, {1010, 0, 0}, {1000, 10, 0}, {1010, 10, 0}}});
    ClearLog();
    solid.m_bSelected = 1;
    solid.Draw(&canvas.dc, &view, 0, 0);
    EXPECT_TRUE(Only(Drawn(), GdiOp::FillRgn).empty());
    solid.m_bSelected = 0;
    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create());
    G_SafeDC.m_pDC = &meta;
    solid.Draw(&meta, &view, 0, 0);
    EXPECT_EQ(Only(Log(meta), GdiOp::FillRgn).size(), 1u);
    ::DeleteMetaFile(meta.Close());
}

TEST_F(SolidFaceTest, ExtentsCornersAndHitTests)
{
    const Corners spread = {{{0, 0, 5}, {1, 2, 0}, {3, 1, 1}, {2, 2, 2}}};
    Place(solid, spread);
    Place(face, spread);
    for (ACAD_ENTITY* e : {static_cast<ACAD_ENTITY*>(&solid), static_cast<ACAD_ENTITY*>(&face)}) {
        EXPECT_TRUE(RectNear(e->GetFRect(), 0, 0, 3, 2));
        EXPECT_TRUE(PointNear(e->Get_Max_Point(), 3, 2, 5));
        EXPECT_TRUE(PointNear(e->Get_Min_Point(), 0, 0, 0));
        // Seen from the front (a = 0, b = 0) v is z.
        EXPECT_TRUE(RectNear(e->GetFRect3D(0, 0), 0, 0, 3, 5));
    }

    const float kPlanB = 1.5707964f;
    Place(solid, kSquare);
    Place(face, kSquare);
    const struct {
        const char* what;
        CFRect pick;
        int mode;
        int solid, face;
    } cases[] = {
        {"window around both", CFRect(-1, -1, 11, 11), 1, 1, 1},
        {"window over part", CFRect(-1, -1, 5, 11), 1, 0, 0},
        {"crossing the bottom edge", CFRect(4, -1, 6, 1), 0, 1, 1},
        {"crossing the square's left edge, beside the bow-tie", CFRect(-1, 4, 1, 6), 0, 1, 0},
        {"inside the square, beside the bow-tie", CFRect(0.5f, 4.5f, 1.5f, 5.5f), 0, 1, 0},
        {"outside", CFRect(12, 12, 13, 13), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(solid.HitTest(c.pick, c.mode, 0, kPlanB), c.solid);
        EXPECT_EQ(face.HitTest(c.pick, c.mode, 0, kPlanB), c.face);
    }

    // A triangle whose last two outline corners lie within 1e-5 is tested with the first
    // three of its outline only: a window that just misses the other one takes it whole. The
    // solid keeps c4 (its outline runs c1, c2, c4, c3), the face c3.
    Place(solid, Corners{{{0, 0, 0}, {10, 0, 0}, {5, 8.000005f, 0}, {5, 8, 0}}});
    EXPECT_EQ(solid.HitTest(CFRect(-1, -1, 11, 8.000002f), 1, 0, kPlanB), 1);
    Place(face, Corners{{{0, 0, 0}, {10, 0, 0}, {5, 8, 0}, {5, 8.000005f, 0}}});
    EXPECT_EQ(face.HitTest(CFRect(-1, -1, 11, 8.000002f), 1, 0, kPlanB), 1);
    // Four real corners: the one outside fails the window.
    Place(solid, Corners{{{0, 0, 0}, {10, 0, 0}, {5, 8, 0}, {5, 8.1f, 0}}});
    EXPECT_EQ(solid.HitTest(CFRect(-1, -1, 11, 8.05f), 1, 0, kPlanB), 0);
    // The same triangle in the other view: seen from the front it is flat (v = 0).
    EXPECT_EQ(solid.HitTest(CFRect(-1, -0.5f, 11, 0.5f), 1, 0, 0), 1);
}

TEST_F(SolidFaceTest, TransfersMoveEveryCorner)
{
    Place(face, Corners{{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 3}}});
    const Mat3 quarter = Mat3::TurnZ(90), scale = Mat3::Diag(2, 2, 1);
    float shift[3] = {10, 20, 30};
    EXPECT_EQ(face.Transfer(const_cast<float*>(quarter.m), shift, const_cast<float*>(scale.m)), 1);
    // (1, 0, 0) turned to (0, 1, 0), doubled to (0, 2, 0), moved to (10, 22, 30).
    EXPECT_TRUE(PointNear(CFPoint(face.x1, face.y1, face.z1), 10, 22, 30));
    EXPECT_TRUE(PointNear(CFPoint(face.x4, face.y4, face.z4), 8, 22, 33));

    Place(solid, kSquare);
    EXPECT_EQ(solid.Transfer(nullptr, shift, nullptr), 1);
    EXPECT_TRUE(RectNear(solid.GetFRect(), 10, 20, 20, 30));
}

TEST_F(SolidFaceTest, OpenGLDrawsTheOutlineAsALineLoop)
{
    PlanGl gl;
    if (gl.window.rc == nullptr) GTEST_SKIP() << "no OpenGL on this machine";
    ASSERT_TRUE(gl.LookDown());
    const Corners sq = {{{0, 0, 0}, {20, 0, 0}, {0, 20, 0}, {20, 20, 0}}};
    Place(solid, sq);
    Place(face, sq);
    EXPECT_EQ(
        Rounded(FedBackLines([&] { solid.Draw3D_Opengl(); })),
        (std::vector<Seg>{{50, 50, 70, 50}, {70, 50, 70, 70}, {70, 70, 50, 70}, {50, 70, 50, 50}}));
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_EQ(
        Rounded(FedBackLines([&] { face.Draw3D_Opengl(); })),
        (std::vector<Seg>{{50, 50, 70, 50}, {70, 50, 50, 70}, {50, 70, 70, 70}, {70, 70, 50, 50}}));
}
