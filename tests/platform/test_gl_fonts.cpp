// Font display lists: glyph outlines (geometry through feedback mode, metrics, extrusion, lines,
// flattening, double-byte codes) and glyph bitmaps drawing what the device context's text
// draws.
#include <cmath>
#include <cstring>

#include "GdiCanvas.h"
#include "GlWindow.h"

namespace {
// Each handle made here goes straight to GlFonts::Select, which deletes it when the next font is
// selected or the test is torn down.
HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL, BYTE charset = ANSI_CHARSET)
{
    return MakeTestFont(face, height, weight, charset);
}

// What one call of a list draws, caught in feedback mode, in em units of the projection below.
struct Caught {
    // A polygon is an open loop whose last corner joins back to the first; an entry in lines holds
    // exactly two end points.
    std::vector<std::vector<std::array<float, 3>>> polygons, lines;
    int vertices = 0;
    // Both are set from the first vertex and then widened, so they stay 0 when the list drew
    // nothing.
    float minZ = 0, maxZ = 0;
    // Sum of the polygons' areas in the xy plane (signed: counter-clockwise positive).
    double Area() const
    {
        // Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) gives (0 + 1 + 1 + 0) / 2 = 1,
        // and the same corners in reverse order give -1.
        double a = 0;
        for (const auto& p : polygons)
            for (size_t i = 0; i < p.size(); ++i) {
                const auto &u = p[i], &v = p[(i + 1) % p.size()];
                a += (u[0] * v[1] - v[0] * u[1]) / 2;
            }
        return a;
    }
};

// The projection shows em coordinates -1 .. 3 in x and y and -2 .. 2 in z on a 400 x 400
// viewport; feedback gives window coordinates, mapped back here.
void EmProjection()
{
    // 400 pixels over 4 em units make 100 pixels per unit, the factor Catch divides by. The two
    // must change together.
    glViewport(0, 0, 400, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 3, -1, 3, -2, 2);
    // The model-view matrix is left as the current one, because Catch pushes and pops it and the
    // lists move it.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Runs the list in feedback mode and sorts the returned tokens into polygons and lines. It needs a
// current context and the scale set by EmProjection.
Caught Catch(GLuint list)
{
    std::vector<GLfloat> buf(1 << 20);
    // The buffer has to be given before feedback mode is entered; OpenGL refuses the mode without
    // one.
    glFeedbackBuffer((GLsizei)buf.size(), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    // A glyph list ends by translating to the next glyph. The push and pop undo that, so each
    // catch starts at the same origin.
    glPushMatrix();
    glCallList(list);
    glPopMatrix();
    // Going back to render mode returns the number of floats written, or a negative value if they
    // did not fit; the loop below then does not run and the result stays empty.
    GLint n = glRenderMode(GL_RENDER);
    Caught c;
    EXPECT_GE(n, 0) << "feedback buffer overflow";
    // Reads three floats at i and moves i past them, so the token loop depends on it being called
    // exactly once per vertex.
    auto vertex = [&](GLint& i) {
        // Window x 100 maps to 0 and x 200 to 1. Depth runs the other way: window z 0.5 gives -(2
        // - 2) = 0, and 0.5625 gives -(2.25 - 2) = -0.25.
        std::array<float, 3> v{buf[(size_t)i] / 100 - 1, buf[(size_t)i + 1] / 100 - 1,
                               -(buf[(size_t)i + 2] * 4 - 2)};
        i += 3;
        if (c.vertices++ == 0) c.minZ = c.maxZ = v[2];
        c.minZ = std::min(c.minZ, v[2]);
        c.maxZ = std::max(c.maxZ, v[2]);
        return v;
    };
    for (GLint i = 0; i < n;) {
        GLint token = (GLint)buf[(size_t)i++];
        if (token == GL_POLYGON_TOKEN) {
            // A polygon token is followed by its corner count and then the corners; the other
            // drawing tokens have a fixed length.
            GLint k = (GLint)buf[(size_t)i++];
            c.polygons.emplace_back();
            while (k-- > 0) c.polygons.back().push_back(vertex(i));
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            c.lines.emplace_back();
            c.lines.back().push_back(vertex(i));
            c.lines.back().push_back(vertex(i));
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
                   token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            // The position is not stored, but reading it steps over the values and still counts in
            // vertices, which is how BadCallsBuildNothing would notice a bitmap.
            vertex(i);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
        } else {
            // The length of an unknown token is not known, so the rest of the buffer cannot be
            // read in step and the loop stops.
            ADD_FAILURE() << "feedback token " << token;
            break;
        }
    }
    return c;
}

// Gives each test its own window, current context and em projection, and owns the font selected
// into the window's device context.
class GlFonts : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.MakeCurrent());
        EmProjection();
    }
    // Takes ownership of f. SelectObject returns the font it replaces: the first time that is the
    // device context's own and must be kept, later it is the previous test font, which is deleted
    // once it is no longer selected.
    void Select(HFONT f)
    {
        if (font)
            ::DeleteObject(::SelectObject(w.dc, f));
        else
            ::SelectObject(w.dc, f);
        font = f;
    }
    void TearDown() override
    {
        // The stock font takes the place of the test font first, since a font should not be
        // deleted while selected into a device context.
        if (font) ::DeleteObject(::SelectObject(w.dc, ::GetStockObject(SYSTEM_FONT)));
    }
    GlWindow w{400, 400};
    HFONT font = nullptr;
};
} // namespace

TEST_F(GlFonts, OutlinesGiveFilledGlyphsAndTheirMetrics)
{
    Select(MakeFont("Arial", -12, FW_NORMAL));
    GLuint base = glGenLists(256);
    static GLYPHMETRICSFLOAT gmf[256];
    // 255 codes from 0 build the lists for 0 to 254, so a character's code is both its offset from
    // base and its index in gmf.
    ASSERT_TRUE(::wglUseFontOutlines(w.dc, 0, 255, base, 0, 0, WGL_FONT_POLYGONS, gmf));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    // The face's advance of A, 1366 of 2048 units, and the order of wide and narrow glyphs.
    EXPECT_NEAR(gmf['A'].gmfCellIncX, 1366.0 / 2048, 1e-6);
    EXPECT_EQ(gmf['A'].gmfCellIncY, 0);
    EXPECT_GT(gmf['W'].gmfCellIncX, gmf['n'].gmfCellIncX);
    EXPECT_GT(gmf['n'].gmfCellIncX, gmf['i'].gmfCellIncX);
    EXPECT_GT(gmf['W'].gmfBlackBoxX, gmf['i'].gmfBlackBoxX);
    EXPECT_NEAR(gmf['H'].gmfBlackBoxY, gmf['E'].gmfBlackBoxY, 1e-6); // capital height
    EXPECT_GT(gmf['H'].gmfBlackBoxY, gmf['x'].gmfBlackBoxY);
    // The origin is the upper left corner of the black box, so subtracting the height gives the
    // lowest point of the glyph.
    EXPECT_LT(gmf['p'].gmfptGlyphOrigin.y - gmf['p'].gmfBlackBoxY, 0); // the descender
    EXPECT_EQ(gmf[' '].gmfBlackBoxX, 0);
    EXPECT_GT(gmf[' '].gmfCellIncX, 0);

    for (int ch : {'A', 'l', 'o', 'W'}) {
        SCOPED_TRACE((char)ch);
        Caught c = Catch(base + ch);
        ASSERT_FALSE(c.polygons.empty());
        EXPECT_TRUE(c.lines.empty());
        EXPECT_NEAR(c.minZ, 0, 1e-3);
        EXPECT_NEAR(c.maxZ, 0, 1e-3);
        const GLYPHMETRICSFLOAT& m = gmf[ch];
        for (const auto& p : c.polygons)
            for (const auto& v : p) {
                EXPECT_GE(v[0], m.gmfptGlyphOrigin.x - 0.01);
                EXPECT_LE(v[0], m.gmfptGlyphOrigin.x + m.gmfBlackBoxX + 0.01);
                EXPECT_LE(v[1], m.gmfptGlyphOrigin.y + 0.01);
                EXPECT_GE(v[1], m.gmfptGlyphOrigin.y - m.gmfBlackBoxY - 0.01);
            }
        // The signed area is compared with the box area: holes must be left out, and a glyph wound
        // the wrong way would come out negative.
        double box = m.gmfBlackBoxX * m.gmfBlackBoxY;
        if (ch == 'l') {
            EXPECT_NEAR(c.Area(), box, box * 0.01); // a plain bar fills its box
        } else if (ch == 'o') {
            EXPECT_LT(c.Area(), box * 0.6); // the counter stays open
        }
        EXPECT_GT(c.Area(), 0); // facing +z
    }
    // Each list ends by moving to the next glyph.
    glLoadIdentity();
    glCallList(base + 'A');
    GLfloat mv[16];
    // The matrix is stored by columns, so element 12 is the x translation; starting from identity
    // it equals one advance.
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    EXPECT_FLOAT_EQ(mv[12], gmf['A'].gmfCellIncX);
    glLoadIdentity();
    glDeleteLists(base, 256);
}

TEST_F(GlFonts, ExtrusionMakesASolidAndLinesTraceTheOutline)
{
    Select(MakeFont("Times New Roman", -40));
    GLuint base = glGenLists(3);
    GLYPHMETRICSFLOAT flat, solid, lines;
    ASSERT_TRUE(::wglUseFontOutlines(w.dc, 'H', 1, base, 0, 0, WGL_FONT_POLYGONS, &flat));
    ASSERT_TRUE(::wglUseFontOutlines(w.dc, 'H', 1, base + 1, 0, 0.25f, WGL_FONT_POLYGONS, &solid));
    ASSERT_TRUE(::wglUseFontOutlines(w.dc, 'H', 1, base + 2, 0, 0.25f, WGL_FONT_LINES, &lines));
    // Neither extrusion nor the choice of lines over polygons may alter the metrics. The structure
    // holds only floats without padding, so comparing bytes works.
    EXPECT_EQ(std::memcmp(&flat, &solid, sizeof flat), 0);
    EXPECT_EQ(std::memcmp(&flat, &lines, sizeof flat), 0);

    Caught f = Catch(base), s = Catch(base + 1), l = Catch(base + 2);
    EXPECT_NEAR(s.maxZ, 0, 1e-3);
    EXPECT_NEAR(s.minZ, -0.25, 1e-3);
    // Front, back (the same area turned away) and side walls (four corners across the depth).
    int front = 0, back = 0, sides = 0;
    double frontArea = 0, backArea = 0;
    for (const auto& p : s.polygons) {
        // A Caught holding just this polygon lets Area measure it alone.
        Caught one;
        one.polygons.push_back(p);
        // A face lies wholly in one plane, z = 0 or z = -0.25. A side wall has corners in both, so
        // neither flag survives and it counts as a side.
        bool atFront = true, atBack = true;
        for (const auto& v : p) {
            atFront = atFront && std::fabs(v[2]) < 1e-3;
            atBack = atBack && std::fabs(v[2] + 0.25) < 1e-3;
        }
        if (atFront) {
            ++front;
            frontArea += one.Area();
        } else if (atBack) {
            ++back;
            backArea += one.Area();
        } else {
            ++sides;
        }
    }
    EXPECT_EQ(front, (int)f.polygons.size());
    EXPECT_EQ(back, front);
    EXPECT_NEAR(backArea, -frontArea, 1e-4);
    EXPECT_NEAR(frontArea, f.Area(), 1e-4);
    EXPECT_GE(sides, 12); // an H has twelve straight sides
    // Lines: no polygons, both outlines and the joins.
    EXPECT_TRUE(l.polygons.empty());
    // With at least twelve edges, the front outline, the back outline and the joins between them
    // give 3 * 12 = 36 lines.
    EXPECT_GE(l.lines.size(), 36u);
    EXPECT_NEAR(l.minZ, -0.25, 1e-3);
    glDeleteLists(base, 3);
}

TEST_F(GlFonts, DeviationSetsHowFinelyCurvesAreFlattened)
{
    Select(MakeFont("Arial", -12));
    GLuint base = glGenLists(2);
    // Deviation 0 asks for the finest flattening, while 0.02 em lets chords stray further from the
    // curve and so needs fewer of them.
    ASSERT_TRUE(::wglUseFontOutlines(w.dc, 'O', 1, base, 0, 0, WGL_FONT_LINES, nullptr));
    ASSERT_TRUE(::wglUseFontOutlines(w.dc, 'O', 1, base + 1, 0.02f, 0, WGL_FONT_LINES, nullptr));
    Caught fine = Catch(base), coarse = Catch(base + 1);
    EXPECT_GE(coarse.lines.size(), 16u);
    EXPECT_GT(fine.lines.size(), 2 * coarse.lines.size());
    glDeleteLists(base, 2);
}

TEST_F(GlFonts, ADoubleByteCodeNamesOneChineseGlyph)
{
    Select(MakeFont("宋体", -16, FW_NORMAL, GB2312_CHARSET));
    const unsigned char zhong[] = "中";
    // The lead byte goes into the high half of the code: in GB2312 the bytes D6 and D0 make
    // 0xD6D0.
    DWORD code = (DWORD)zhong[0] << 8 | zhong[1];
    GLuint base = glGenLists(2);
    GLYPHMETRICSFLOAT m[2];
    ASSERT_TRUE(::wglUseFontOutlines(w.dc, code, 1, base, 0, 0, WGL_FONT_POLYGONS, &m[0]));
    ASSERT_TRUE(::wglUseFontOutlines(w.dc, '?', 1, base + 1, 0, 0, WGL_FONT_POLYGONS, &m[1]));
    EXPECT_NEAR(m[0].gmfCellIncX, 1.0, 0.05); // full width
    EXPECT_GT(m[0].gmfBlackBoxX, m[1].gmfBlackBoxX);
    Caught c = Catch(base);
    EXPECT_GT(c.Area(), 0.1);
    glDeleteLists(base, 2);
}

TEST_F(GlFonts, BadCallsBuildNothing)
{
    Select(MakeFont("Arial", -12));
    GLuint base = glGenLists(1);
    // In turn: a format that is neither lines nor polygons, a negative deviation, a negative
    // extrusion, no device context, and list number 0.
    EXPECT_FALSE(::wglUseFontOutlines(w.dc, 'A', 1, base, 0, 0, 2, nullptr));
    EXPECT_FALSE(::wglUseFontOutlines(w.dc, 'A', 1, base, -1, 0, WGL_FONT_LINES, nullptr));
    EXPECT_FALSE(::wglUseFontOutlines(w.dc, 'A', 1, base, 0, -1, WGL_FONT_LINES, nullptr));
    EXPECT_FALSE(::wglUseFontOutlines(nullptr, 'A', 1, base, 0, 0, WGL_FONT_LINES, nullptr));
    EXPECT_FALSE(::wglUseFontOutlines(w.dc, 'A', 1, 0, 0, 0, WGL_FONT_LINES, nullptr));
    EXPECT_FALSE(::wglUseFontBitmaps(w.dc, 'A', 1, 0));
    // Lists cannot be nested, so building glyph lists while another list is open has to fail.
    glNewList(base, GL_COMPILE);
    EXPECT_FALSE(::wglUseFontBitmaps(w.dc, 'A', 1, base));
    glEndList();
    // The list just closed may exist, but it must be empty: the refused call may not have left
    // drawing in it.
    EXPECT_FALSE(glIsList(base) && Catch(base).vertices > 0);
    ASSERT_TRUE(::wglMakeCurrent(nullptr, nullptr));
    EXPECT_FALSE(::wglUseFontBitmaps(w.dc, 'A', 1, base));
    EXPECT_FALSE(::wglUseFontOutlines(w.dc, 'A', 1, base, 0, 0, WGL_FONT_LINES, nullptr));
    // Deleting the list needs a current context again.
    ASSERT_TRUE(w.MakeCurrent());
    glDeleteLists(base, 1);
}

TEST_F(GlFonts, BitmapListsDrawTheDeviceContextsTextPixels)
{
    const int W = 160, H = 40, x0 = 6, base0 = 28;
    struct Case {
        const char* face;
        BYTE charset;
        const char* text;
    } cases[] = {{"Arial", ANSI_CHARSET, "Hello, GL"}, {"宋体", GB2312_CHARSET, "中文"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.face);
        Select(MakeFont(k.face, -20, FW_NORMAL, k.charset));
        // The device context's own text, black on white, baseline at (x0, base0).
        GdiCanvas cv(W, H);
        HGDIOBJ old = ::SelectObject(cv.dc, font);
        ::SetBkMode(cv.dc, TRANSPARENT);
        ::SetTextAlign(cv.dc, TA_BASELINE | TA_LEFT);
        int len = (int)std::strlen(k.text);
        ::TextOut(cv.dc, x0, base0, k.text, len);
        SIZE ext;
        ::GetTextExtentPoint32(cv.dc, k.text, len, &ext);
        ::SelectObject(cv.dc, old);

        // The same text through the bitmap lists, white on black; one list per character.
        PixelProjection(W, H);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        std::vector<GLuint> lists;
        const unsigned char* t = (const unsigned char*)k.text;
        // One list per byte is enough for any text here: two double-byte characters reserve four
        // lists and use two. The deletion below passes the same count.
        GLuint base = glGenLists(len);
        for (int i = 0; i < len;) {
            int n = GbkCharLen(k.text + i);
            DWORD code = n == 2 ? (DWORD)t[i] << 8 | t[i + 1] : t[i];
            // Lists are numbered by character and not by byte, so the lists already stored give
            // the next offset.
            ASSERT_TRUE(::wglUseFontBitmaps(w.dc, code, 1, base + (GLuint)lists.size()));
            lists.push_back(base + (GLuint)lists.size());
            i += n;
        }
        // The raster position takes the colour current when it is set, so the colour must come
        // first to affect the bitmaps.
        glColor3ub(255, 255, 255);
        // OpenGL counts rows from the bottom: a baseline 28 rows from the top of 40 is at 40 - 28
        // = 12.
        glWindowPos2i(x0, H - base0);
        glCallLists((GLsizei)lists.size(), GL_UNSIGNED_INT, lists.data());
        std::vector<uint32_t> px = ReadBack(W, H);
        int ink = 0, differ = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Row 0 of the canvas is the top and row 0 of the read-back the bottom, so canvas
                // row 27 is compared with row 39 - 27 = 12.
                bool gl = px[(size_t)(H - 1 - y) * W + x] == 0xFFFFFF;
                ink += gl;
                differ += gl != cv.Ink(x, y);
            }
        // Two blank pictures would also agree, so a minimum of drawn pixels is required.
        EXPECT_GT(ink, 40);
        EXPECT_EQ(differ, 0);
        // The raster position moved by the text's advance.
        GLfloat pos[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
        EXPECT_EQ((int)pos[0], x0 + ext.cx);
        glDeleteLists(base, len);
    }
}
