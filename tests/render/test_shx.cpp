// SHX shape and big fonts: loading (and refusing damaged files), measuring, and the exact
// strokes that reach the device for a few glyphs of small fonts the tests write themselves.
#include <cmath>
#include <cstring>

#include "RenderTest.h"
#include "ShxWriter.h"
#include "tests/common/TempDir.h"

using namespace v3dtest;
using v3dtest::Glyph;

namespace {

std::vector<Glyph> TextGlyphs()
{
    return v3dtest::SampleTextGlyphs();
}

std::vector<Glyph> BigGlyphs()
{
    return v3dtest::SampleBigGlyphs();
}

class ShxTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        PlatformClearMessageBoxLog();
    }
    // Writes the fonts and loads them into font.
    void Load(CShx& font, const std::string& text, const std::string& big = "")
    {
        dir.Write("T.SHX", text);
        ASSERT_EQ(font.SetTxtFont(dir.path().c_str(), "T.SHX"), 1);
        if (!big.empty()) {
            dir.Write("H.SHX", big);
            ASSERT_EQ(font.SetHzFont(dir.path().c_str(), "H.SHX"), 1);
        }
    }
    void LoadBoth(CShx& font)
    {
        Load(font, v3dtest::TextFont(TextGlyphs(), 8), v3dtest::BigFont(BigGlyphs(), 16));
    }
    // What one text drew, as lines.
    std::vector<Seg> Draw(CShx& font, const char* text, float height, float angle = 0, int flip = 1,
                          int x = 100, int y = 100)
    {
        MemoryTarget mem(400, 400);
        font.DrawTxtShx(&mem.dc, x, y, text, height, angle, 1.0f, flip);
        return Lines(mem.dc);
    }
    static size_t Boxes() { return PlatformMessageBoxLog().size(); }
    TempDir dir;
};

} // namespace

TEST_F(ShxTest, NothingIsDrawnOrMeasuredBeforeLoading)
{
    CShx font;
    EXPECT_EQ(font.GetTxtWidth("LA", 10, 1), 0);
    EXPECT_EQ(font.GetHzWidth("LA", 10, 1), 0);
    EXPECT_TRUE(Draw(font, "L", 8).empty());
    // A text font alone: no mixed text either.
    Load(font, v3dtest::TextFont(TextGlyphs(), 8));
    EXPECT_EQ(font.GetHzWidth("L", 8, 1), 0);
    MemoryTarget mem(200, 200);
    font.DrawHzShx(&mem.dc, 10, 10, "L", 8, 0, 1, 1);
    EXPECT_TRUE(Lines(mem.dc).empty());
}

TEST_F(ShxTest, HeightsComeFromTheInformationShapes)
{
    CShx font;
    Load(font, v3dtest::TextFont(TextGlyphs(), 8), v3dtest::BigFont(BigGlyphs(), 16));
    EXPECT_EQ(font.m_fTxtHeight, 8);
    EXPECT_EQ(font.m_fHzHeight, 16);
    EXPECT_EQ(font.m_bTxtFont, 1);
    EXPECT_EQ(font.m_bHzFont, 1);
    // A second load of either kind changes nothing.
    EXPECT_EQ(font.SetTxtFont(dir.path().c_str(), "T.SHX"), 0);
    EXPECT_EQ(font.SetHzFont(dir.path().c_str(), "H.SHX"), 0);

    CShx zero;
    Load(zero, v3dtest::TextFont(TextGlyphs(), 0), v3dtest::BigFont(BigGlyphs(), 0));
    EXPECT_EQ(zero.m_fTxtHeight, 6);
    EXPECT_EQ(zero.m_fHzHeight, 16);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(ShxTest, WidthsOfTexts)
{
    CShx font;
    LoadBoth(font);
    EXPECT_FLOAT_EQ(font.GetTxtWidth("LA", 8, 1), 14);
    EXPECT_FLOAT_EQ(font.GetTxtWidth("LA", 16, 0.5f), 14);
    EXPECT_FLOAT_EQ(font.GetTxtWidth("L", 4, 1), 3);
    EXPECT_EQ(font.GetTxtWidth("", 8, 1), 0);
    // A byte without a glyph measures as '?'.
    EXPECT_FLOAT_EQ(font.GetTxtWidth("q", 8, 1), 4);
    // Scale codes, the position stack (four deep), code 14 skipping one whole command,
    // subshapes and displacement bytes.
    const struct {
        const char* text;
        float width;
    } cases[] = {{"S", 10}, {"5", 8}, {"V", 2},  {"W", 2}, {"X", 2}, {"Y", 2},
                 {"Z", 2},  {"1", 7}, {"M", -1}, {"O", 8}, {"D", 6}, {"P", 8}};
    for (const auto& c : cases)
        EXPECT_NEAR(font.GetTxtWidth(c.text, 8, 1), c.width, 1e-4) << c.text;
    // The fractional arc: radius 4 from 67.5 to 202.5 degrees.
    const double pi = 3.14159265358979;
    EXPECT_NEAR(font.GetTxtWidth("C", 8, 1),
                -4 * std::cos(67.5 * pi / 180) + 4 * std::cos(202.5 * pi / 180), 1e-3);
}

TEST_F(ShxTest, StrokesOfAGlyphReachTheDevice)
{
    CShx font;
    LoadBoth(font);
    // Height 8 on a font 8 high: one unit a pixel; y grows downwards.
    EXPECT_EQ(Draw(font, "L", 8), (std::vector<Seg>{{100, 92, 100, 100}, {100, 100, 104, 100}}));
    // The next glyph starts where this one ended (6 units on).
    EXPECT_EQ(
        Draw(font, "LL", 8),
        (std::vector<Seg>{
            {100, 92, 100, 100}, {100, 100, 104, 100}, {106, 92, 106, 100}, {106, 100, 110, 100}}));
    // Twice the height, half the width factor.
    MemoryTarget mem(400, 400);
    font.DrawTxtShx(&mem.dc, 100, 100, "L", 16, 0, 0.5f, 1);
    EXPECT_EQ(Lines(mem.dc), (std::vector<Seg>{{100, 84, 100, 100}, {100, 100, 104, 100}}));
    // Turned 90 degrees: the rightward stroke goes up the screen.
    EXPECT_EQ(Draw(font, "L", 8, 90), (std::vector<Seg>{{92, 100, 100, 100}, {100, 100, 100, 96}}));
    // The form with a point, radians and an absolute glyph width.
    PlatformGdiClearLog(mem.dc.m_hDC);
    CPoint at(50, 60);
    font.DrawTxtShx(&mem.dc, at, "L", 8, 0, 16, 1);
    EXPECT_EQ(Lines(mem.dc), (std::vector<Seg>{{50, 52, 50, 60}, {50, 60, 58, 60}}));
    EXPECT_EQ(at, CPoint(50, 60));
    EXPECT_EQ(G_SafeDC.m_pDC, &mem.dc);
}

TEST_F(ShxTest, WithoutTheFlipTurnedTextIsARotationOnAYUpDevice)
{
    CShx font;
    LoadBoth(font);
    EXPECT_EQ(Draw(font, "L", 8, 0, 0),
              (std::vector<Seg>{{100, 108, 100, 100}, {100, 100, 104, 100}}));
    EXPECT_EQ(Draw(font, "L", 8, 90, 0),
              (std::vector<Seg>{{92, 100, 100, 100}, {100, 100, 100, 104}}));
}

TEST_F(ShxTest, PositionsGoToTheNearestPixelHalvesAwayFromZero)
{
    CShx font;
    LoadBoth(font);
    // Height 4: half a pixel a unit; 100.5 -> 101, 101.0 -> 101, 101.5 -> 102.
    EXPECT_EQ(Draw(font, "R", 4),
              (std::vector<Seg>{{100, 100, 101, 100}, {101, 100, 101, 100}, {101, 100, 102, 100}}));
    // Displacement bytes 0xFF and 0x81 are -1 and -127.
    EXPECT_EQ(Draw(font, "M", 8, 0, 1, 100, 10), (std::vector<Seg>{{100, 10, 99, 137}}));
}

TEST_F(ShxTest, MissingGlyphsAreQuestionMarksOrTheFirstGlyph)
{
    CShx font;
    LoadBoth(font);
    EXPECT_EQ(Draw(font, "q", 8), Draw(font, "?", 8));
    EXPECT_EQ(Draw(font, "\xC8", 8), Draw(font, "?", 8)); // a high byte through the text font
    CShx bare;
    Load(bare,
         v3dtest::TextFont(
             {{'L', "L", {2, 8, 0, 8, 1, 0x8C, 0x40, 2, 0x20, 0}}, {'R', "R", {1, 0x10, 0}}}, 8));
    EXPECT_EQ(Draw(bare, "q", 8), Draw(bare, "L", 8));
}

TEST_F(ShxTest, SubshapesArcsAndTheStackAreInterpreted)
{
    CShx font;
    LoadBoth(font);
    // Code 7: the subshape's strokes, then the rest of the glyph.
    EXPECT_EQ(Draw(font, "1", 8), Draw(font, "L", 8));
    // Subshapes nest at most 8 deep, and a glyph runs a bounded number of commands however its
    // subshapes multiply.
    EXPECT_FLOAT_EQ(font.GetTxtWidth("K", 8, 1), 9);
    const float fourfold = font.GetTxtWidth("J", 8, 1);
    EXPECT_GT(fourfold, 1000);
    EXPECT_LT(fourfold, 20000);
    // The stack keeps four positions; each pop moves the pen there.
    EXPECT_EQ(Draw(font, "5", 8), (std::vector<Seg>{{100, 100, 101, 100},
                                                    {101, 100, 102, 100},
                                                    {102, 100, 103, 100},
                                                    {103, 100, 104, 100},
                                                    {104, 100, 105, 100}}));
    // Code 10: a full circle of radius 3 (30 pixels at height 80) in 32 chords.
    const std::vector<Seg> circle = Draw(font, "O", 80);
    ASSERT_EQ(circle.size(), 32u);
    EXPECT_EQ(circle.front().x1, 160);
    EXPECT_EQ(circle.front().y1, 70);
    EXPECT_EQ(circle.back().x2, 160);
    EXPECT_EQ(circle.back().y2, 70);
    for (const Seg& s : circle) EXPECT_NEAR(std::hypot(s.x2 - 130, s.y2 - 70), 30, 1) << s;
    // Code 12: a half circle from the baseline up to 8 units, bulging to the right.
    const std::vector<Seg> half = Draw(font, "D", 80);
    ASSERT_EQ(half.size(), 16u);
    EXPECT_EQ(half.front().x1, 100);
    EXPECT_EQ(half.front().y1, 100);
    EXPECT_EQ(half.back().x2, 100);
    EXPECT_EQ(half.back().y2, 20);
    int east = 0;
    for (const Seg& s : half) {
        EXPECT_NEAR(std::hypot(s.x2 - 100, s.y2 - 60), 40, 1) << s;
        east = std::max(east, s.x2);
    }
    EXPECT_NEAR(east, 140, 1);
    // Code 13: two half circles in turn, ending 8 units on.
    const std::vector<Seg> wave = Draw(font, "P", 80);
    ASSERT_EQ(wave.size(), 32u);
    EXPECT_EQ(wave.back().x2, 180);
    EXPECT_EQ(wave.back().y2, 100);
    // Code 11: the arc ends where the measured width says.
    const std::vector<Seg> frac = Draw(font, "C", 80, 0, 1, 200, 200);
    ASSERT_FALSE(frac.empty());
    EXPECT_NEAR(frac.back().x2, 200 + 10 * font.GetTxtWidth("C", 8, 1), 1);
}

TEST_F(ShxTest, GbkTextGoesThroughTheBigFont)
{
    CShx font;
    LoadBoth(font);
    MemoryTarget mem(400, 400);
    // "A" in the text font (twice its size: 16 pixels on), then the box of the big font.
    font.DrawHzShx(&mem.dc, 100, 100, "A中", 16, 0, 1, 1);
    const std::vector<Seg> lines = Lines(mem.dc);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<Seg>(lines.end() - 4, lines.end()),
              (std::vector<Seg>{
                  {118, 98, 118, 88}, {118, 88, 128, 88}, {128, 88, 128, 98}, {128, 98, 118, 98}}));
    EXPECT_EQ(std::vector<Seg>(lines.begin(), lines.end() - 4), Draw(font, "A", 16));
    // A big-font subshape names its glyph with two bytes.
    MemoryTarget other(400, 400);
    font.DrawHzShx(&other.dc, 100, 100, "文", 16, 0, 1, 1);
    MemoryTarget box(400, 400);
    font.DrawHzShx(&box.dc, 100, 100, "中", 16, 0, 1, 1);
    EXPECT_EQ(Lines(other.dc), Lines(box.dc));

    EXPECT_FLOAT_EQ(font.GetHzWidth("A中", 16, 1), 32);
    EXPECT_FLOAT_EQ(font.GetHzWidth("中文", 16, 0.5f), 18);
    EXPECT_FLOAT_EQ(font.GetHzWidth("字", 16, 1), 16); // not in the font: two '?'
    EXPECT_FLOAT_EQ(font.GetHzWidth("\xB0"
                                    "A",
                                    16, 1),
                    8);                                   // one '?' for both bytes
    EXPECT_FLOAT_EQ(font.GetHzWidth("A\xB0", 16, 1), 24); // a last lead byte: the text font
    // A lead byte before a low byte: the low byte is not drawn.
    MemoryTarget q(400, 400);
    font.DrawHzShx(&q.dc, 100, 100,
                   "\xB0"
                   "A",
                   16, 0, 1, 1);
    MemoryTarget question(400, 400);
    font.DrawTxtShx(&question.dc, 100, 100, "?", 16, 0, 1, 1);
    EXPECT_EQ(Lines(q.dc), Lines(question.dc));
}

TEST_F(ShxTest, LoadShxAnswersWhetherBothFontsAreLoaded)
{
    TempDir onlyText, both;
    onlyText.Write("TXT.SHX", v3dtest::TextFont(TextGlyphs(), 8));
    both.Write("TXT.SHX", v3dtest::TextFont(TextGlyphs(), 8));
    both.Write("HZTXT.SHX", v3dtest::BigFont(BigGlyphs(), 16));
    // The big font is missing: 0, and the failure is reported.
    EXPECT_EQ(LoadShx(onlyText.path().c_str()), 0);
    EXPECT_EQ(G_ShapeFont.m_bTxtFont, 1);
    EXPECT_EQ(G_ShapeFont.m_bHzFont, 0);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_NE(PlatformMessageBoxLog()[0].text.find("HZTXT.SHX"), std::string::npos);
    // The text font is kept; the big font comes from the next folder.
    EXPECT_EQ(LoadShx(both.path().c_str()), 1);
    EXPECT_EQ(G_ShapeFont.m_bHzFont, 1);
    EXPECT_EQ(LoadShx(onlyText.path().c_str()), 1);
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_FLOAT_EQ(G_ShapeFont.GetHzWidth("A中", 16, 1), 32);
}

TEST_F(ShxTest, LongFolderNamesAreNotCut)
{
    std::string sub = dir.path();
    for (int i = 0; i < 6; ++i) sub += std::string(40, char('a' + i)) + "/";
    ASSERT_GT(sub.size(), 240u);
    std::filesystem::create_directories(sub);
    FILE* fp = std::fopen((sub + "T.SHX").c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    const std::string bytes = v3dtest::TextFont(TextGlyphs(), 8);
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
    CShx font;
    EXPECT_EQ(font.SetTxtFont(sub.c_str(), "T.SHX"), 1);
}

namespace {

std::string WithI16(std::string s, size_t at, int v)
{
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
    return s;
}

std::string WithU32(std::string s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
    return s;
}

// A damaged copy of a font file.
struct Damage {
    const char* what;
    std::string bytes;
};

} // namespace

TEST_F(ShxTest, DamagedTextFontsAreRefused)
{
    const std::string good = v3dtest::TextFont(TextGlyphs(), 8);
    const size_t n = TextGlyphs().size() + 1;
    const Damage cases[] = {
        {"header only", good.substr(0, 20)},
        {"more entries than the file holds", WithI16(good, 28, 30000)},
        {"no entries", WithI16(good, 28, 0)},
        {"information shape too short", WithI16(good, 32, 2)},
        {"information shape past the end", WithI16(good, 32, 30000)},
        {"negative glyph length", WithI16(good, 30 + 4 * 3 + 2, -5)},
        {"index cut", good.substr(0, 30 + 4 * n - 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformClearMessageBoxLog();
        dir.Write("BAD.SHX", c.bytes);
        CShx font;
        EXPECT_EQ(font.SetTxtFont(dir.path().c_str(), "BAD.SHX"), 0);
        EXPECT_EQ(font.m_bTxtFont, 0);
        EXPECT_EQ(font.GetTxtWidth("LA", 8, 1), 0);
        ASSERT_EQ(Boxes(), 1u);
        EXPECT_NE(PlatformMessageBoxLog()[0].text.find("BAD.SHX"), std::string::npos);
    }
    PlatformClearMessageBoxLog();
    CShx font;
    EXPECT_EQ(font.SetTxtFont(dir.path().c_str(), "NONE.SHX"), 0);
    EXPECT_EQ(Boxes(), 1u);
}

TEST_F(ShxTest, GlyphsRunningPastTheDataAreCutAtItsEnd)
{
    // The last glyph's stroke bytes end without their 0: drawn up to the end of the data.
    std::vector<Glyph> glyphs = {{'?', "Q", {1, 0x30, 2, 0x10, 0}}, {'L', "L", {1, 0x40, 0x44}}};
    CShx font;
    Load(font, v3dtest::TextFont(glyphs, 8));
    EXPECT_EQ(Draw(font, "L", 8), (std::vector<Seg>{{100, 100, 104, 100}, {104, 100, 104, 96}}));
    EXPECT_FLOAT_EQ(font.GetTxtWidth("L", 8, 1), 4);

    // A glyph whose index length reaches past the file is left out (drawn as '?'); a code 8 cut
    // by the end of the data stops the walk; a scale divided by 0 is ignored.
    std::vector<Glyph> cut = {
        {'?', "Q", {1, 0x30, 0}}, {'S', "S", {3, 0, 1, 0x40, 0}}, {'L', "L", {1, 0x40, 8, 3}}};
    std::string bytes = v3dtest::TextFont(cut, 8);
    const std::string longer = WithI16(bytes, 30 + 4 * 3 + 2, 40);
    CShx a;
    Load(a, longer);
    EXPECT_EQ(Draw(a, "L", 8), Draw(a, "?", 8));
    EXPECT_EQ(Draw(a, "S", 8), (std::vector<Seg>{{100, 100, 104, 100}}));
    CShx b;
    dir.Write("T.SHX", bytes);
    ASSERT_EQ(b.SetTxtFont(dir.path().c_str(), "T.SHX"), 1);
    EXPECT_EQ(Draw(b, "L", 8), (std::vector<Seg>{{100, 100, 104, 100}}));
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(ShxTest, DamagedBigFontsAreRefusedOrTheirBadEntriesLeftOut)
{
    const std::string good = v3dtest::BigFont(BigGlyphs(), 16);
    const size_t n = BigGlyphs().size() + 1;
    const Damage refused[] = {
        {"header only", good.substr(0, 30)},
        {"more entries than the file holds", WithI16(good, 27, 20000)},
        {"information shape past the end", WithU32(good, 39, 1u << 30)},
        {"information shape too short", WithI16(good, 37, 1)},
        {"data start past the end", good.substr(0, 35 + 8 * n + 2)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        PlatformClearMessageBoxLog();
        dir.Write("BAD.SHX", c.bytes);
        CShx font;
        EXPECT_EQ(font.SetHzFont(dir.path().c_str(), "BAD.SHX"), 0);
        EXPECT_EQ(font.m_bHzFont, 0);
        EXPECT_EQ(font.m_ppHzIndex, nullptr);
        EXPECT_EQ(Boxes(), 1u);
    }

    // Entries with codes outside 0xA1..0xFE (a byte below 0xA1 made the index negative) or
    // offsets outside the data are ignored; the rest of the font works.
    const size_t wen = 35 + 16; // the second glyph's entry
    const Damage ignored[] = {
        {"low lead and trail bytes", WithI16(good, wen, 0x4141)},
        {"low trail byte", WithI16(good, wen, 0xD641)},
        {"trail byte 0xFF", WithI16(good, wen, 0xD6FF)},
        {"offset past the end", WithU32(good, wen + 4, 1u << 31)},
        {"offset before the data", WithU32(good, wen + 4, 3)},
        {"length past the end", WithI16(good, wen + 2, 30000)},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.what);
        PlatformClearMessageBoxLog();
        CShx font;
        dir.Write("T.SHX", v3dtest::TextFont(TextGlyphs(), 8));
        ASSERT_EQ(font.SetTxtFont(dir.path().c_str(), "T.SHX"), 1);
        dir.Write("H.SHX", c.bytes);
        ASSERT_EQ(font.SetHzFont(dir.path().c_str(), "H.SHX"), 1);
        EXPECT_FLOAT_EQ(font.GetHzWidth("中", 16, 1), 16);
        EXPECT_FLOAT_EQ(font.GetHzWidth("文", 16, 1), 16); // two '?' (4 each, twice the size)
        EXPECT_EQ(Boxes(), 0u);
    }
}
