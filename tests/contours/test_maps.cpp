// Colour maps on a device context, the gradient-filled map, the OpenGL map, and degenerate
// inputs refused by every consumer.
#include "ContoursTest.h"
#include "tests/platform/GdiCanvas.h"
#include "tests/platform/GlWindow.h"
#include "tests/platform/Golden.h"

using namespace v3dtest;
using v3d_internal::AcadColor;
using v3d_internal::RampColor;

namespace {

class MapTest : public ContoursTest {
protected:
    GdiCanvas canvas{100, 100};
    CDC* dc() { return CDC::FromHandle(canvas.dc); }
    CRect rect{0, 0, 100, 100};
    CFCoor coor; // the unit square at 80 pixels a unit, 10 pixels in from the corner
    void SetUp() override
    {
        ContoursTest::SetUp();
        coor.Init(CFPoint(-0.125f, 1.125f, 0), 80, 1);
    }
    // Two counter-clockwise triangles of the unit square, 0 on the left and 10 on the right.
    static void Square(CChang& c)
    {
        GridField(c, 1, 1, [](float x, float) { return 10 * x; });
    }
    const GdiRecord* Find(GdiOp op)
    {
        for (const GdiRecord& r : *PlatformGdiLog(canvas.dc))
            if (r.op == op) return &r;
        return nullptr;
    }
};

TEST_F(MapTest, PixelMapOfASquare)
{
    CChang c;
    EXPECT_EQ(c.Draw_CaiSeTu(dc(), &rect, &coor, 1, 1), 0); // no nodes
    EXPECT_EQ(Find(GdiOp::SetPixel), nullptr);
    Square(c);
    ASSERT_EQ(c.Draw_CaiSeTu(dc(), &rect, &coor, 0, 1), 1);
    EXPECT_EQ(canvas.At(10, 50), RGB(255, 0, 0));     // the minimum: red
    EXPECT_EQ(canvas.At(89, 50), RampColor(1264));    // x 79/80 of the way
    EXPECT_EQ(canvas.At(90, 50), RGB(255, 255, 255)); // the box's last column
    EXPECT_EQ(canvas.At(50, 90), RGB(255, 255, 255)); // and last row stay
    EXPECT_EQ(canvas.At(50, 89), RampColor(640));
    ExpectMatchesGolden(
        [&] {
            GdiImage img;
            PlatformGdiCapture(canvas.dc, &img);
            return img;
        }(),
        "contour_map", 0);

    // The palette ramp, bands, and a constant field.
    canvas.Clear(RGB(255, 255, 255));
    c.m_bAcadColor = 1;
    c.Draw_CaiSeTu(dc(), &rect, &coor, 0, 1);
    EXPECT_EQ(canvas.At(10, 50), AcadColor(10));
    EXPECT_EQ(canvas.At(89, 50), AcadColor(190));
    canvas.Clear(RGB(255, 255, 255));
    c.m_bModeRange = 1;
    c.AddModeRange(0, 5, 1);
    c.Draw_CaiSeTu(dc(), &rect, &coor, 0, 1);
    EXPECT_EQ(canvas.At(20, 50), AcadColor(1));
    EXPECT_EQ(canvas.At(80, 50), RGB(255, 255, 255)); // in no band
    c.AddModeRange(5, 10, -0x123456);
    c.Draw_CaiSeTu(dc(), &rect, &coor, 0, 1);
    EXPECT_EQ(canvas.At(80, 50), 0x123456u);
    c.m_bModeRange = 0;
    c.m_bAcadColor = 0;
    for (int i = 0; i < c.m_arrayNode.GetSize(); ++i) c.m_arrayNode[i].value[0] = 3;
    c.Draw_CaiSeTu(dc(), &rect, &coor, 0, 1);
    EXPECT_EQ(canvas.At(80, 50), RGB(255, 0, 0));
}

TEST_F(MapTest, AlternateIndexLegendPlaceAndDepthOrder)
{
    CChang c;
    Square(c);
    for (int i = 0; i < c.m_arrayNode.GetSize(); ++i)
        c.m_arrayNode[i].value[1] = 10 - c.m_arrayNode[i].value[0];
    c.m_bAltIndex = 1;
    c.Draw_CaiSeTu(dc(), &rect, &coor, 0, 1);
    EXPECT_EQ(canvas.At(89, 50), RampColor(16)); // value[1] is least on the right
    EXPECT_EQ(canvas.At(10, 50), RampColor(1280));

    // The legend at (10, 10) unless m_ptTuLi projects inside the paint area.
    GdiCanvas big(400, 400);
    CRect r(0, 0, 400, 400);
    PlatformGdiClearLog(big.dc);
    c.Draw_CaiSeTu(CDC::FromHandle(big.dc), &r, &coor, 1, 1);
    auto firstText = [&]() -> const GdiRecord* {
        for (const GdiRecord& g : *PlatformGdiLog(big.dc))
            if (g.op == GdiOp::Text) return &g;
        return nullptr;
    };
    ASSERT_NE(firstText(), nullptr);
    EXPECT_EQ(firstText()->args[0], 10 + 40);
    EXPECT_EQ(firstText()->args[1], 10 - 5);
    PlatformGdiClearLog(big.dc);
    c.m_ptTuLi = CFPoint(1, 0.5f, 0); // pixel (90, 50)
    c.Draw_CaiSeTu(CDC::FromHandle(big.dc), &r, &coor, 1, 1);
    EXPECT_EQ(firstText()->args[0], 90 + 40);
    PlatformGdiClearLog(big.dc);
    c.m_bDrawTuLi = 0;
    c.Draw_CaiSeTu(CDC::FromHandle(big.dc), &r, &coor, 1, 1);
    EXPECT_EQ(firstText(), nullptr);

    // Equal depths keep the array order; in plan view the depth is the mean value.
    CChang flat;
    GridField(flat, 2, 1, [](float, float) { return 1.0f; });
    CPtrArray order;
    flat.SortTriByDeep(order, &coor);
    ASSERT_EQ(order.GetSize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(order[i], &flat.m_arrayTri[i]);
    flat.m_arrayNode[0].value[0] = -5; // lowers the triangles at node 1
    flat.SortTriByDeep(order, &coor);
    EXPECT_EQ(order[0], &flat.m_arrayTri[0]);
    EXPECT_EQ(order[1], &flat.m_arrayTri[1]);
    EXPECT_FLOAT_EQ(flat.m_arrayTri[0].m_fDepth, -1);
}

TEST_F(MapTest, BaseMapFillsABitmapOfTheExtent)
{
    CChang c;
    GridField(c, 4, 3, [](float x, float) { return x; });
    CFCoor plan;
    plan.Init(CFPoint(0, 3, 0), 100, 1);
    CDC memory;
    int w = 0, h = 0;
    c.DrawBaseMap(dc(), &memory, &plan, w, h, 1);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    GdiImage img;
    ASSERT_TRUE(PlatformGdiCapture(memory.m_hDC, &img));
    EXPECT_EQ(img.width, 400);
    EXPECT_EQ(img.height, 300);
    EXPECT_EQ(img.At(0, 150), RGB(255, 0, 0));
    HBITMAP bmp = static_cast<HBITMAP>(::GetCurrentObject(memory.m_hDC, OBJ_BITMAP));
    memory.DeleteDC();
    ::DeleteObject(bmp);
}

TEST_F(MapTest, GradientMap)
{
    CChang98 c;
    Square(c);
    // Coordinates are metres at 1000 whatever the unit: the square in millimetres.
    CFCoor mm;
    mm.Init(CFPoint(-125, 1125, 0), 0.08f, 1);
    ASSERT_EQ(c.Draw_CaiSeTu(dc(), &rect, &mm, 1, 1), 1);
    const GdiRecord* g = Find(GdiOp::GradientFill);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->vertices.size(), 4u);
    ASSERT_EQ(g->mesh.size(), 6u);
    EXPECT_EQ(g->vertices[0].x, 10);
    EXPECT_EQ(g->vertices[0].y, 90);
    EXPECT_EQ(g->vertices[0].Red, 255 * 256);
    EXPECT_EQ(g->vertices[1].Red, (RampColor(1280) & 255) * 256); // the rainbow's end
    EXPECT_EQ(g->vertices[1].Blue, (RampColor(1280) >> 16) * 256);
    EXPECT_GT(GetRValue(canvas.At(11, 50)), 240);
    EXPECT_LT(GetBValue(canvas.At(11, 50)), 20);

    // Any other pair of colours: a grey ramp from the low colour to the high one, which the
    // maximum reaches.
    PlatformGdiClearLog(canvas.dc);
    c.m_crLow = 0x0000FF;
    c.m_crHigh = 0xFF0000;
    c.Draw_CaiSeTu(dc(), &rect, &mm, 1, 1);
    g = Find(GdiOp::GradientFill);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->vertices[0].Red, 255 * 256);
    EXPECT_EQ(g->vertices[0].Blue, 0);
    EXPECT_EQ(g->vertices[1].Red, 0);
    EXPECT_EQ(g->vertices[1].Blue, 255 * 256);

    // Off-screen over a drawing: the AND keeps black lines black inside the map.
    canvas.Clear(RGB(255, 255, 255));
    ::MoveToEx(canvas.dc, 0, 50, nullptr);
    ::LineTo(canvas.dc, 100, 50);
    c.m_crLow = 0;
    c.m_crHigh = 0xFFFFFF;
    c.m_bMemDC = 1;
    c.Draw_CaiSeTu(dc(), &rect, &mm, 1, 1);
    EXPECT_EQ(canvas.At(30, 50), RGB(0, 0, 0));
    EXPECT_GT(GetRValue(canvas.At(11, 40)), 240);

    // Nothing visible: 0; no gradient fill: -1.
    CFCoor away;
    away.Init(CFPoint(5000, 0, 0), 0.08f, 1);
    EXPECT_EQ(c.Draw_CaiSeTu(dc(), &rect, &away, 1, 1), 0);
    HMODULE m = ::GetModuleHandle("msimg32.dll");
    ASSERT_NE(m, nullptr);
    PlatformUnregisterModule(m);
    EXPECT_EQ(c.Draw_CaiSeTu(dc(), &rect, &mm, 1, 1), -1);
    PlatformRegisterMsimg32();
}

// The OpenGL map read back: heights from value[0], colours from the alternate value, largest
// value palette index 10; a constant field in index 10 too.
TEST_F(MapTest, OpenGlMapReadBack)
{
    GlWindow w(64, 64);
    if (!w.rc) GTEST_SKIP() << "no OpenGL on this machine";
    ASSERT_TRUE(w.MakeCurrent());
    CChang c;
    CFPoint t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
    c.AddTri(t);
    const float alt[] = {0, 5, 10};
    for (int i = 0; i < 3; ++i) c.m_arrayNode[i].value[1] = alt[i];
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -2, 2); // x to the right, the height up
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    auto draw = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glShadeModel(GL_SMOOTH);
        c.DrawYunTu_OpenGL();
        glFinish();
        return ReadBack(64, 64);
    };
    auto near = [](uint32_t px, unsigned abgr) {
        const int r = px >> 16 & 255, g = px >> 8 & 255, bl = px & 255;
        return std::abs(r - int(abgr & 255)) < 24 && std::abs(g - int(abgr >> 8 & 255)) < 24 &&
               std::abs(bl - int(abgr >> 16 & 255)) < 24;
    };
    std::vector<uint32_t> px = draw();
    EXPECT_TRUE(near(px[1 * 64 + 1], AcadColor(200)));  // (0, 0): the least value
    EXPECT_TRUE(near(px[58 * 64 + 2], AcadColor(10)));  // height 1: the largest
    EXPECT_TRUE(near(px[2 * 64 + 58], AcadColor(100))); // 5: 19 x 5 / 10 + 1 gives 10
    EXPECT_EQ(px[62 * 64 + 62], 0u);                    // outside the triangle
    c.m_nCurIndex = 4;                                  // the current index plays no part
    EXPECT_EQ(draw(), px);

    for (int i = 0; i < 3; ++i) c.m_arrayNode[i].value[1] = 7;
    px = draw();
    EXPECT_TRUE(near(px[1 * 64 + 1], AcadColor(10)));
    EXPECT_TRUE(near(px[30 * 64 + 20], AcadColor(10)));
    c.m_arrayTri[0].m_nNode[2] = 9; // a node outside the net: the triangle is passed over
    px = draw();
    EXPECT_EQ(px[1 * 64 + 1], 0u);
    ::wglMakeCurrent(nullptr, nullptr);
}

// Degenerate inputs: each is refused or skipped with a finite result, nothing drawn from it
// holds a NaN, and nothing indexes outside the net.
TEST_F(MapTest, DegenerateInputsAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(CChang98&)> set;
        std::function<int(CChang98&, CBase_SGT&)> run;
        int result;
        bool reported;
    };
    GdiCanvas small(40, 40);
    CDC* sdc = CDC::FromHandle(small.dc);
    const Case cases[] = {
        {"current index 10", [](CChang98& c) { c.m_nCurIndex = 10; },
         [](CChang98& c, CBase_SGT&) { return (int)c.Get_Value(0.5f, 0.5f); }, 0, true},
        {"current index -1 in the gradient map", [](CChang98& c) { c.m_nCurIndex = -1; },
         [&](CChang98& c, CBase_SGT&) { return c.Draw_CaiSeTu(sdc, &rect, &coor, 0, 1); }, 0, true},
        {"alternate index 12 traced", [](CChang98& c) { c.m_bAltIndex = 1, c.m_nAltIndex = 12; },
         [](CChang98& c, CBase_SGT& out) { return c.Trace(1, &out, 1); }, 0, true},
        {"alternate index 12 in the pixel map",
         [](CChang98& c) { c.m_bAltIndex = 2, c.m_nAltIndex = 12; },
         [&](CChang98& c, CBase_SGT&) { return c.CChang::Draw_CaiSeTu(sdc, &rect, &coor, 1, 1); },
         0, true},
        {"alternate index -3 in the 3D net labels", [](CChang98& c) { c.m_nAltIndex = -3; },
         [](CChang98& c, CBase_SGT&) {
             std::unique_ptr<CDXF_3D> d(NewMem3DDxf());
             return c.DrawNet3D(d.get(), 0, 0, 0, 1, 1);
         },
         0, true},
        {"a triangle naming node 99", [](CChang98& c) { c.m_arrayTri[1].m_nNode[2] = 99; },
         [&](CChang98& c, CBase_SGT& out) {
             c.TraceOne(3);
             c.DrawNet(&out, 0, 0, 1, 1);
             c.CreateQuadTree();
             c.Get_Value(0.2f, 0.8f);
             c.CChang::Draw_CaiSeTu(sdc, &rect, &coor, 1, 1);
             return c.Draw_CaiSeTu(sdc, &rect, &coor, 1, 1);
         },
         1, false},
        {"a degenerate pixel triangle",
         [](CChang98& c) { c.m_arrayNode[3].x = c.m_arrayNode[3].y = 0.5f; },
         [&](CChang98& c, CBase_SGT&) { return c.CChang::Draw_CaiSeTu(sdc, &rect, &coor, 0, 1); },
         1, false},
        {"a zero-size extent",
         [](CChang98& c) {
             for (int i = 0; i < c.m_arrayNode.GetSize(); ++i) c.m_arrayNode[i].x = 2;
         },
         [&](CChang98& c, CBase_SGT&) {
             CDC memory;
             int w = -1, h = -1;
             c.DrawBaseMap(sdc, &memory, &coor, w, h, 1);
             return w;
         },
         0, true},
        {"a step of 0", [](CChang98&) {},
         [](CChang98& c, CBase_SGT& out) { return c.Trace(0, &out, 1); }, 0, true},
        {"a negative step", [](CChang98&) {},
         [](CChang98& c, CBase_SGT& out) {
             std::unique_ptr<CDXF_3D> d(NewMem3DDxf());
             return c.Trace3D(-2, d.get(), 1) + c.Trace(-2, &out, 1);
         },
         0, true},
        {"a field without nodes", [](CChang98& c) { c.Clear(); },
         [](CChang98& c, CBase_SGT& out) {
             return c.Trace(1, &out, 1) + c.DrawNet(&out, 0, 0, 1, 1) - 1;
         },
         0, true},
        {"negative decimals", [](CChang98& c) { c.m_nDecimal = -2; },
         [](CChang98& c, CBase_SGT& out) {
             c.TraceOne(3);
             return c.DrawDengGaoXian(&out, 0, 0, 1, 0);
         },
         0, true},
        {"a legend of equal extremes", [](CChang98&) {},
         [&](CChang98& c, CBase_SGT&) {
             c.DrawTuLi(sdc, 1, 4, 4, 2, 2);
             c.m_nTuLiNum = -1;
             c.DrawTuLi(sdc, 1, 0, 4, 2, 2);
             for (const GdiRecord& r : *PlatformGdiLog(small.dc))
                 if (r.op == GdiOp::Text) return -1;
             return 1;
         },
         1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CChang98 c;
        GridField(c, 2, 2, [](float x, float y) { return x + 2 * y; });
        std::unique_ptr<CBase_SGT> d(NewMemDxf(nullptr));
        PlatformGdiClearLog(small.dc);
        k.set(c);
        EXPECT_EQ(k.run(c, *d), k.result);
        EXPECT_EQ(!Boxes().empty(), k.reported);
        EXPECT_TRUE(AllFinite(*d));
        for (const GdiRecord& r : *PlatformGdiLog(small.dc))
            for (const TRIVERTEX& v : r.vertices) EXPECT_LE(std::abs(v.x), 1 << 20);
    }
}

} // namespace
