// The OpenGL text of the shape font: outline lists made per rendering context, and used only
// where they were made.
#include <cmath>
#include <vector>

#include "RenderTest.h"
#include "ShxWriter.h"
#include "tests/common/TempDir.h"
#include "tests/platform/GlWindow.h"
#include "tests/render/GlPlan.h"

using namespace v3dtest;

namespace {

class ShxGlTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        dir.Write("T.SHX", v3dtest::TextFont({{'A', "A", {1, 0x40, 0}}}, 8));
        ASSERT_EQ(font.SetTxtFont(dir.path().c_str(), "T.SHX"), 1);
    }
    void TearDown() override
    {
        ::wglMakeCurrent(nullptr, nullptr);
        RenderTest::TearDown();
    }
    // The 3D vertices (x, y, z in window units) of what one draw gave, in feedback mode.
    static std::vector<float> Caught(CShx& f, const char* text, float angleX = 0, float angleY = 0)
    {
        return FedBack3D(
            [&] { f.DrawTxtTrueType_OpenGL(0, 0, 0, text, 50, 0, 1, angleX, angleY, -1, -1); });
    }
    // Lists of the context's own at the names from base on: each draws a triangle.
    static void OtherLists(GLuint base)
    {
        for (GLuint i = 0; i < 256; ++i) {
            glNewList(base + i, GL_COMPILE);
            glBegin(GL_TRIANGLES);
            glVertex3f(0, 0, 0);
            glVertex3f(0.05f, 0, 0);
            glVertex3f(0, 0.05f, 0);
            glEnd();
            glEndList();
        }
    }
    TempDir dir;
    CShx font;
};

} // namespace

TEST_F(ShxGlTest, ListsAreMadeAndUsedPerContext)
{
    GlWindow a(200, 200), b(200, 200, 300, 0);
    if (a.rc == nullptr || b.rc == nullptr) GTEST_SKIP() << "no OpenGL on this machine";

    // Before any lists exist nothing is drawn, not even lists of the context's own.
    ASSERT_TRUE(a.MakeCurrent());
    OtherLists(1);
    EXPECT_TRUE(Caught(font, "AAA").empty());
    EXPECT_EQ(font.m_bListMade, 0);
    glDeleteLists(1, 256);

    // Made in context a: drawn there.
    font.FormTxtList(CDC::FromHandle(a.dc));
    EXPECT_EQ(font.m_bListMade, 1);
    EXPECT_NE(font.m_nListBase, 0u);
    EXPECT_GT(font.m_gmf[int('A')].gmfCellIncX, 0.3f);
    const std::vector<float> inA = Caught(font, "AAA");
    EXPECT_FALSE(inA.empty());

    // In context b, whose own lists carry the same names, nothing until b gets its lists.
    ASSERT_TRUE(b.MakeCurrent());
    const GLuint aBase = font.m_nListBase;
    OtherLists(aBase);
    EXPECT_TRUE(Caught(font, "AAA").empty());
    font.FormTxtList(CDC::FromHandle(b.dc));
    EXPECT_NE(font.m_nListBase, aBase);
    EXPECT_EQ(Caught(font, "AAA"), inA);

    // Without a current context nothing happens at all.
    ::wglMakeCurrent(nullptr, nullptr);
    font.FormTxtList(CDC::FromHandle(a.dc));
    font.DrawTxtTrueType_OpenGL(0, 0, 0, "A", 10, 0, 1, 0, 0, -1, -1);

    // Made again in a: a's lists are remade, the text unchanged.
    ASSERT_TRUE(a.MakeCurrent());
    font.FormTxtList(CDC::FromHandle(a.dc));
    EXPECT_EQ(Caught(font, "AAA"), inA);
}

TEST_F(ShxGlTest, TurnsAboutXAndYOnlyWhenAsked)
{
    GlWindow a(200, 200);
    if (a.rc == nullptr) GTEST_SKIP() << "no OpenGL on this machine";
    ASSERT_TRUE(a.MakeCurrent());
    font.FormTxtList(CDC::FromHandle(a.dc));
    const std::vector<float> flat = Caught(font, "A");
    ASSERT_FALSE(flat.empty());
    EXPECT_EQ(Caught(font, "A", 1e-6f, -1e-6f), flat);
    // A quarter turn about x lays the glyph into the view direction: nothing with an area.
    const std::vector<float> turned = Caught(font, "A", 90, 0);
    EXPECT_NE(turned, flat);

    // Without a text font nothing is drawn, although the lists exist.
    CShx empty;
    empty.FormTxtList(CDC::FromHandle(a.dc));
    EXPECT_EQ(empty.m_bListMade, 1);
    EXPECT_TRUE(Caught(empty, "A").empty());
}
