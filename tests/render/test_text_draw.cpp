// Texts: the choice of TrueType or shape fonts, measuring in a document's styles, the text box,
// plan draws as device calls, the tiny-text rule, hit tests, transforms and OpenGL text.
#include <cmath>

#include "EntityTest.h"
#include "ShxWriter.h"
#include "tests/common/TempDir.h"
#include "tests/platform/GlWindow.h"
#include "tests/render/GlPlan.h"

using namespace v3dtest;

namespace {

const float kPlanB = 1.5707964f;

// Takes the shape fonts away from G_ShapeFont for a while (only its two flags are asked).
class FontsHidden {
public:
    FontsHidden(int txt, int hz) : m_txt(G_ShapeFont.m_bTxtFont), m_hz(G_ShapeFont.m_bHzFont)
    {
        G_ShapeFont.m_bTxtFont = txt != 0 ? m_txt : 0;
        G_ShapeFont.m_bHzFont = hz != 0 ? m_hz : 0;
    }
    ~FontsHidden()
    {
        G_ShapeFont.m_bTxtFont = m_txt;
        G_ShapeFont.m_bHzFont = m_hz;
    }

private:
    int m_txt, m_hz;
};

class TextTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        // The library's shape fonts, loaded once for the process (any loaded pair will do: the
        // expectations are measured with G_ShapeFont itself).
        if (G_ShapeFont.m_bTxtFont == 0 || G_ShapeFont.m_bHzFont == 0) {
            fonts.Write("TXT.SHX", v3dtest::TextFont(v3dtest::SampleTextGlyphs(), 8));
            fonts.Write("HZTXT.SHX", v3dtest::BigFont(v3dtest::SampleBigGlyphs(), 16));
            ASSERT_EQ(LoadShx(fonts.path().c_str()), 1);
        }
        G_RatioText = 1.0f;
    }
    void TearDown() override
    {
        G_RatioText = 1.0f;
        EntityTest::TearDown();
    }
    ACAD_TEXT Text(const char* s, float px, float py, float h, const char* style = "HEI")
    {
        ACAD_TEXT t = Make<ACAD_TEXT>("RED");
        std::strcpy(t.Text, s);
        std::strcpy(t.Style, style);
        t.x = px, t.y = py, t.Height = h, t.Width = 1.0f;
        return t;
    }
    ACAD_STYLE Style(const char* file)
    {
        ACAD_STYLE s;
        std::strcpy(s.m_FontFile, file);
        return s;
    }
    TempDir fonts;
};

} // namespace

TEST_F(TextTest, TrueTypeFacesAndTheShapeFontFallback)
{
    const struct {
        const char* file;
        int txt, hz; // which shape fonts are there
        int trueType;
        const char* face;
    } cases[] = {
        {"黑体", 1, 1, 1, "黑体"},
        {"楷体_gb2312", 1, 1, 1, "楷体_GB2312"}, // Latin letters upper-cased
        {"仿宋_GB2312", 0, 0, 1, "仿宋_GB2312"},
        {"宋体", 1, 1, 1, "宋体"},
        {"txt", 1, 1, 0, "宋体"},
        {"txt", 1, 0, 1, "宋体"}, // a shape font missing: "宋体"
        {"txt", 0, 0, 1, "宋体"},
        {"黑体x", 1, 1, 0, "宋体"}, // exact names only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.txt << c.hz);
        FontsHidden hidden(c.txt, c.hz);
        ACAD_STYLE s = Style(c.file);
        char face[32] = "none";
        EXPECT_EQ(Is_TrueType_Style(&s, face), c.trueType);
        EXPECT_STREQ(face, c.face);
    }
}

TEST_F(TextTest, WidthsInTheDocumentsStyles)
{
    // A TrueType style: bytes x height x |width factor| x 27 / 35.
    EXPECT_FLOAT_EQ(doc.GetTextWidth("AB", 10, -0.8f, "HEI"), 2 * 10 * 0.8f * 27 / 35);
    // The shape fonts otherwise: the text font, or the big font as soon as a GBK byte is met.
    EXPECT_FLOAT_EQ(doc.GetTextWidth("AL", 10, 0.5f, "STANDARD"),
                    G_ShapeFont.GetTxtWidth("AL", 10, 0.5f));
    EXPECT_FLOAT_EQ(doc.GetTextWidth("A中", 10, 1, "STANDARD"),
                    G_ShapeFont.GetHzWidth("A中", 10, 1));
    EXPECT_GT(G_ShapeFont.GetHzWidth("A中", 10, 1), 0);
    // A style the document does not hold, or none, measures with the shape fonts.
    EXPECT_FLOAT_EQ(doc.GetTextWidth("AL", 10, 1, "MISSING"), G_ShapeFont.GetTxtWidth("AL", 10, 1));
    EXPECT_FLOAT_EQ(doc.GetTextWidth("AL", 10, 1, nullptr), G_ShapeFont.GetTxtWidth("AL", 10, 1));
    {
        // Without the shape fonts STANDARD is drawn, and measured, in TrueType.
        FontsHidden hidden(0, 0);
        EXPECT_FLOAT_EQ(doc.GetTextWidth("AL", 10, 1, "STANDARD"), 2 * 10 * 27.0f / 35);
    }
    // A text measures in its own document; without one its width is 0.
    ACAD_TEXT t = Text("ABCD", 0, 0, 5);
    EXPECT_FLOAT_EQ(t.GetWidth(), 4 * 5 * 27.0f / 35);
    t.m_pDXF = nullptr;
    EXPECT_FLOAT_EQ(t.GetWidth(), 0);
}

TEST_F(TextTest, TheTextBoxStartsAtTheInsertionPointAndTurnsWithTheText)
{
    const float w = 4 * 5 * 27.0f / 35; // "ABCD", height 5, TrueType
    ACAD_TEXT t = Text("ABCD", 10, 20, 5);
    t.HJust = 2, t.VJust = 3; // justification plays no part
    ExpectRect(t.GetFRect(), 10, 20, 10 + w, 25, kExtentTol);
    t.Angle = 90;
    ExpectRect(t.GetFRect(), 5, 20, 10, 20 + w, kExtentTol);
    // Turned clockwise by 30 degrees: the baseline runs down to the right.
    t.Angle = -30;
    float xs[4], ys[4];
    t.GetOutLook(xs, ys);
    EXPECT_NEAR(xs[1], 10 + w * std::cos(0.5235988f), 1e-3);
    EXPECT_NEAR(ys[1], 20 - w * std::sin(0.5235988f), 1e-3);
    EXPECT_NEAR(xs[3], 10 + 5 * std::sin(0.5235988f), 1e-3);
    EXPECT_NEAR(ys[3], 20 + 5 * std::cos(0.5235988f), 1e-3);
    // The two-angle extent is the box about the projected insertion point.
    ACAD_TEXT f = Text("ABCD", 10, 500, 5);
    f.z = 20;
    ExpectRect(f.GetFRect3D(0, 0), 10, 20, 10 + w, 25, kExtentTol);
    // G_RatioText scales drawn text only.
    G_RatioText = 2;
    ExpectRect(f.GetFRect3D(0, 0), 10, 20, 10 + w, 25, kExtentTol);
}

TEST_F(TextTest, OffsetsOfJustifiedTexts)
{
    const float w = 8, h = 2;
    const struct {
        int hj, vj;
        float angle, dx, dy;
    } cases[] = {
        {0, 0, 0, 0, 0},   {1, 2, 0, -w / 2, -h / 2}, {2, 1, 0, -w, 0},
        {4, 3, 0, -w, -h}, {1, 2, 90, h / 2, -w / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hj << " " << c.vj << " " << c.angle);
        ACAD_TEXT t = Text("AB", 0, 0, h);
        t.HJust = c.hj, t.VJust = c.vj, t.Angle = c.angle;
        float dx = 1, dy = 1;
        EXPECT_EQ(t.GetDxDy(w, dx, dy), 1);
        EXPECT_NEAR(dx, c.dx, 1e-5);
        EXPECT_NEAR(dy, c.dy, 1e-5);
    }
}

TEST_F(TextTest, HitTestsAgainstTheTextBox)
{
    ACAD_TEXT t = Text("ABCD", 10, 20, 5); // box 10..25.43 x 20..25
    const struct {
        CFRect pick;
        int window, crossing;
    } cases[] = {
        {CFRect(0, 0, 40, 40), 1, 1},
        {CFRect(15, 0, 40, 40), 0, 1},
        {CFRect(12, 21, 14, 23), 0, 1}, // inside the box: the boundaries do not cross
        {CFRect(30, 0, 40, 40), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick.x1);
        EXPECT_EQ(t.HitTest(c.pick, 1, 0, kPlanB), c.window);
        EXPECT_EQ(t.HitTest(CFRegion(c.pick), 0, 0, kPlanB), c.crossing);
    }
    // In the front view the insertion point is (x, z).
    t.y = 500, t.z = 0;
    EXPECT_EQ(t.HitTest(CFRect(0, -1, 40, 10), 1, 0, 0), 1);
    EXPECT_EQ(t.HitTest(CFRect(0, -1, 40, 10), 1, 0, kPlanB), 0);
}

TEST_F(TextTest, TrueTypeTextOnTheDevice)
{
    ACAD_TEXT t = Text("AB", 20, 50, 10);
    t.Angle = 90;
    const int mode = target.dc.SetBkMode(TRANSPARENT);
    const HGDIOBJ fontBefore = ::GetCurrentObject(target.dc.m_hDC, OBJ_FONT);
    t.Draw(&target.dc, &view, 0, 0);
    std::vector<GdiRecord> texts = Drawn(GdiOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    const GdiRecord& r = texts[0];
    EXPECT_EQ(r.text, "AB");
    EXPECT_EQ(r.font.lfHeight, 10);
    EXPECT_EQ(r.font.lfWidth, 7); // 10 x 27 / 35
    EXPECT_EQ(r.font.lfEscapement, 900);
    EXPECT_EQ(r.font.lfOrientation, 0);
    EXPECT_EQ(r.font.lfWeight, 400);
    EXPECT_EQ(r.font.lfCharSet, 134);
    EXPECT_EQ(r.font.lfQuality, 2);
    EXPECT_STREQ(r.font.lfFaceName, "黑体");
    EXPECT_EQ(r.textColor, RGB(255, 0, 0));
    EXPECT_EQ(r.textAlign, 0u);
    EXPECT_EQ(r.bkMode, TRANSPARENT);
    // Turned a quarter: the top-left corner lies d = H - descent to the left of the insertion
    // point, so that the baseline passes through it.
    HFONT f = ::CreateFontIndirect(&r.font);
    HGDIOBJ old = ::SelectObject(target.dc.m_hDC, f);
    TEXTMETRIC tm{};
    ::GetTextMetrics(target.dc.m_hDC, &tm);
    ::SelectObject(target.dc.m_hDC, old);
    ::DeleteObject(f);
    EXPECT_EQ(r.args[0], 20 - (10 - tm.tmDescent));
    EXPECT_EQ(r.args[1], 50);
    EXPECT_EQ(target.dc.GetBkMode(), TRANSPARENT);

    // Opaque: drawn on the background, and the mode is put back.
    Clear();
    t.Opaque = 1;
    t.Angle = 0;
    G_RatioText = 3.5f; // 35 pixels high, 27 wide
    t.Draw(&target.dc, &view, 0, 0);
    texts = Drawn(GdiOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].bkMode, OPAQUE);
    EXPECT_EQ(texts[0].font.lfHeight, 35);
    EXPECT_EQ(texts[0].font.lfWidth, 27);
    EXPECT_EQ(target.dc.GetBkMode(), TRANSPARENT);
    target.dc.SetBkMode(mode);
    // The font selected before is selected again.
    EXPECT_EQ(::GetCurrentObject(target.dc.m_hDC, OBJ_FONT), fontBefore);
}

TEST_F(TextTest, ShapeFontTextTakesTheBigFontWhenTheStyleNamesOne)
{
    // A reference picture of what the shape font draws for the same call.
    auto reference = [](bool big, const char* s, int px, int py, float h) {
        MemoryTarget mem(200, 200);
        CDC* was = G_SafeDC.m_pDC;
        G_SafeDC.m_pDC = &mem.dc;
        if (big)
            G_ShapeFont.DrawHzShx(&mem.dc, px, py, s, h, 0, 1, 1);
        else
            G_ShapeFont.DrawTxtShx(&mem.dc, px, py, s, h, 0, 1, 1);
        G_SafeDC.m_pDC = was;
        return Lines(mem.dc);
    };
    ACAD_TEXT t = Text("A中", 20, 50, 16, "STANDARD");
    t.Draw(&target.dc, &view, 0, 0);
    EXPECT_EQ(Lines(target.dc), reference(false, "A中", 20, 50, 16));
    EXPECT_FALSE(Lines(target.dc).empty());
    ASSERT_FALSE(Drawn(GdiOp::Line).empty());
    EXPECT_EQ(Drawn(GdiOp::Line)[0].pen.lopnColor, RGB(255, 0, 0));

    Clear();
    std::strcpy(doc.m_pStyle[0].m_BigFontFile, "hztxt");
    t.m_bSelected = 1;
    t.Draw(&target.dc, &view, 0, 0);
    EXPECT_EQ(Lines(target.dc), reference(true, "A中", 20, 50, 16));
    EXPECT_NE(Lines(target.dc), reference(false, "A中", 20, 50, 16));
    EXPECT_EQ(Drawn(GdiOp::Line)[0].pen.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(Drawn(GdiOp::Rectangle).size(), 1u); // the grip
    EXPECT_TRUE(Drawn(GdiOp::Text).empty());
}

TEST_F(TextTest, TinyTextsAndMissingStyles)
{
    G_cCADPlatOption.m_bSimplifyText = 1;
    const struct {
        float height;
        GdiOp op;
    } cases[] = {
        {3.5f, GdiOp::Rectangle}, // H = 4: a box
        {2.4f, GdiOp::SetPixel},  // H = 2: a pixel
        {6.0f, GdiOp::Text},      // drawn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Clear();
        ACAD_TEXT t = Text("ABCD", 20, 50, c.height);
        t.Draw(&target.dc, &view, 0, 0);
        const std::vector<GdiRecord> log = Log(target.dc);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].op, c.op);
        if (c.op == GdiOp::Rectangle) {
            SIZE extent{0, 0};
            ::GetTextExtentPoint32(target.dc.m_hDC, "ABCD", 4, &extent);
            EXPECT_EQ(log[0].args, (std::vector<int>{20, 46, 20 + extent.cx / 2, 50}));
            EXPECT_EQ(log[0].brush.lbColor, RGB(255, 0, 0));
        }
        if (c.op == GdiOp::SetPixel) {
            EXPECT_EQ(log[0].args, (std::vector<int>{20, 50}));
        }
    }
    // The grip is painted before the rule is applied.
    Clear();
    ACAD_TEXT s = Text("ABCD", 20, 50, 2);
    s.m_bSelected = 1;
    s.Draw(&target.dc, &view, 0, 0);
    EXPECT_EQ(Drawn(GdiOp::Rectangle).size(), 1u);
    EXPECT_EQ(Drawn(GdiOp::SetPixel).size(), 1u);

    // A style the document does not hold: nothing, not even the grip; the box is still known.
    Clear();
    ACAD_TEXT gone = Text("ABCD", 20, 50, 10, "GONE");
    gone.m_bSelected = 1;
    gone.Draw(&target.dc, &view, 0, 0);
    EXPECT_TRUE(Log(target.dc).empty());
    EXPECT_FLOAT_EQ(gone.GetFRect().Width(), G_ShapeFont.GetTxtWidth("ABCD", 10, 1));
}

TEST_F(TextTest, Transfers)
{
    float quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    float overturn[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    float twice[9] = {2, 0, 0, 0, 2, 0, 0, 0, 1};
    float mirror[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
    float shift[3] = {1, 2, 3};
    const struct {
        const char* what;
        float *R, *T, *S;
        float angle, x, y, height;
    } cases[] = {
        {"quarter turn", quarter, nullptr, nullptr, 30, -20, 10, 5},  // 300 + 90 - 360
        {"turned over", overturn, nullptr, nullptr, 300, 10, -20, 5}, // the angle stays
        {"scaled and shifted", nullptr, shift, twice, 300, 21, 42, 10},
        {"mirrored", nullptr, nullptr, mirror, 300, -10, 20, 5}, // the height stays positive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ACAD_TEXT t = Text("AB", 10, 20, 5);
        t.Angle = 300;
        t.x2 = 10, t.y2 = 20;
        EXPECT_EQ(t.Transfer(c.R, c.T, c.S), 1);
        EXPECT_NEAR(t.Angle, c.angle, 1e-3);
        EXPECT_NEAR(t.x, c.x, 1e-4);
        EXPECT_NEAR(t.y, c.y, 1e-4);
        EXPECT_NEAR(t.x2, c.x, 1e-4);
        EXPECT_NEAR(t.y2, c.y, 1e-4);
        EXPECT_FLOAT_EQ(t.Height, c.height);
        EXPECT_FLOAT_EQ(t.Width, 1);
    }
}

TEST_F(TextTest, OpenGLTextThroughTheShapeFontsLists)
{
    GlWindow w(200, 200);
    if (w.rc == nullptr || !w.MakeCurrent()) GTEST_SKIP() << "no OpenGL here";
    G_ShapeFont.FormTxtList(CDC::FromHandle(w.dc));
    // The horizontal spread of the vertices one draw gave, in feedback mode.
    auto spread = [](ACAD_TEXT& t) {
        const std::vector<GLfloat> buf = FedBack3D([&] { t.Draw3D_Opengl(nullptr); });
        const GLint n = static_cast<GLint>(buf.size());
        float lo = 1e9f, hi = -1e9f;
        for (GLint i = 0; i + 3 < n;) {
            const int tag = static_cast<int>(buf[i]);
            if (tag == GL_POLYGON_TOKEN) {
                const int k = static_cast<int>(buf[i + 1]);
                for (int j = 0; j < k; ++j) {
                    lo = std::min(lo, buf[i + 2 + 3 * j]);
                    hi = std::max(hi, buf[i + 2 + 3 * j]);
                }
                i += 2 + 3 * k;
            } else {
                ++i;
            }
        }
        return hi > lo ? hi - lo : 0.0f;
    };
    ACAD_TEXT t = Text("AB", 0, 0, 20);
    const float normal = spread(t);
    EXPECT_GT(normal, 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    G_RatioText = 2;
    EXPECT_NEAR(spread(t), 2 * normal, 0.05 * normal);
    // A missing style draws nothing.
    ACAD_TEXT gone = Text("AB", 0, 0, 20, "GONE");
    EXPECT_EQ(spread(gone), 0);
    ::wglMakeCurrent(nullptr, nullptr);
}

// A billion-pixel TrueType text on an opaque background once walked every row of its cell.
TEST_F(TextTest, HugeAndInvalidHeightsFromAFileEnd)
{
    const float heights[] = {1e6f, 1e9f, 1e30f, -1e6f, std::nanf(""), INFINITY};
    for (const char* style : {"HEI", "STANDARD"})
        for (int opaque = 0; opaque < 2; ++opaque)
            for (float h : heights) {
                SCOPED_TRACE(testing::Message() << style << " " << opaque << " " << h);
                ACAD_TEXT t = Text("AB中", 10, 10, h, style);
                t.Opaque = opaque;
                t.Angle = 30;
                target.dc.SetBkMode(OPAQUE);     // as a host's window may leave it
                t.Draw(&target.dc, &view, 0, 0); // ends, with at most one text call
                EXPECT_LE(Drawn(GdiOp::Text).size(), 1u);
                Clear();
            }
}
