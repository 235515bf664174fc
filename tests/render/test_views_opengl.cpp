// A small document's OpenGL output read back from a platform OpenGL context: metres with world
// z up, in the entities' colours, texts through the shape font, and nothing from a document that
// is not in memory.
#include <cstring>
#include <vector>

#include "EntityTest.h"
#include "ShxWriter.h"
#include "tests/common/TempDir.h"
#include "tests/platform/GlWindow.h"

using namespace v3dtest;

namespace {

const int kSize = 100;

class DocumentGlTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        doc.m_bMemDxf = 1;
    }
    void TearDown() override
    {
        ::wglMakeCurrent(nullptr, nullptr);
        EntityTest::TearDown();
    }
    void Line(float x1, float y1, float x2, float y2, int color)
    {
        ACAD_LINE* e = new ACAD_LINE;
        std::strcpy(e->m_Layer, "0");
        e->m_Color = color;
        e->x1 = x1, e->y1 = y1, e->z1 = 0;
        e->x2 = x2, e->y2 = y2, e->z2 = 0;
        doc.m_EntityList.AddTail(e);
    }
    // The document drawn looking down on the plan: world millimetres (0, 0) - (100, 100) fill
    // the window, world y upwards.
    std::vector<uint32_t> Shown(CDC* pDC = nullptr, bool fromAbove = true)
    {
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 0.1, 0, 0.1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // OpenGL z is minus world y: turned a quarter about x, world y points up the window.
        if (fromAbove) glRotatef(90, 1, 0, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        doc.Draw3D_Opengl(pDC);
        glFinish();
        return ReadBack(kSize, kSize);
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y)
    {
        return px[static_cast<size_t>(y) * kSize + x];
    }
};

} // namespace

TEST_F(DocumentGlTest, EntitiesAreDrawnInMetresWithZUp)
{
    GlWindow w(kSize, kSize);
    if (w.rc == nullptr) GTEST_SKIP() << "no OpenGL on this machine";
    ASSERT_TRUE(w.MakeCurrent());
    Line(10.5f, 20.5f, 90.5f, 20.5f, 1); // red, along world y = 20
    Line(70.5f, 5.5f, 70.5f, 95.5f, 3);  // green, along world x = 70
    const std::vector<uint32_t> px = Shown();
    EXPECT_EQ(At(px, 40, 20), 0xFF0000u);
    EXPECT_EQ(At(px, 70, 60), 0x00FF00u);
    EXPECT_EQ(At(px, 40, 50), 0u);
    EXPECT_EQ(At(px, 40, 80), 0u); // not mirrored: nothing at world y = 80
    // Every entity is handed its document.
    for (POSITION pos = doc.m_EntityList.GetHeadPosition(); pos != nullptr;)
        EXPECT_EQ(static_cast<ACAD_ENTITY*>(doc.m_EntityList.GetNext(pos))->m_pDXF, &doc);

    // A file document issues nothing.
    doc.m_bMemDxf = 0;
    const std::vector<uint32_t> none = Shown();
    EXPECT_EQ(At(none, 40, 20), 0u);
}

TEST_F(DocumentGlTest, TextsAreDrawnThroughTheShapeFontGivenADeviceContext)
{
    GlWindow w(kSize, kSize);
    if (w.rc == nullptr) GTEST_SKIP() << "no OpenGL on this machine";
    ASSERT_TRUE(w.MakeCurrent());
    TempDir fonts;
    if (G_ShapeFont.m_bTxtFont == 0 || G_ShapeFont.m_bHzFont == 0) {
        fonts.Write("TXT.SHX", v3dtest::TextFont(v3dtest::SampleTextGlyphs(), 8));
        fonts.Write("HZTXT.SHX", v3dtest::BigFont(v3dtest::SampleBigGlyphs(), 16));
        ASSERT_EQ(LoadShx(fonts.path().c_str()), 1);
    }
    CDC* dc = CDC::FromHandle(w.dc);
    G_ShapeFont.FormTxtList(dc);
    ACAD_TEXT* t = new ACAD_TEXT;
    std::strcpy(t->m_Layer, "RED");
    std::strcpy(t->Text, "ALL");
    std::strcpy(t->Style, "HEI");
    t->x = 10, t->y = 40, t->Height = 30, t->Width = 1;
    doc.m_EntityList.AddTail(t);
    auto lit = [](const std::vector<uint32_t>& px) {
        int n = 0;
        for (uint32_t p : px) n += p != 0;
        return n;
    };
    // Texts stand upright in OpenGL. Seen from the front (world y into the window, world z up
    // it) the text's own OpenGL draw issues nothing; the document draws it through the font's
    // lists.
    t->z = 40;
    EXPECT_EQ(lit(Shown(nullptr, false)), 0);
    EXPECT_GT(lit(Shown(dc, false)), 20);
}
