// Marked-up text: subscripts, superscripts, doubled marks, empty lines and the measured size,
// checked against extents measured with the same fonts.
#include <cstring>

#include "TablesTest.h"
#include "tests/platform/GdiCanvas.h"

using namespace v3dtest;

namespace {

// The tests read the texts back from the canvas's drawing log and compare them with extents
// measured here, so no pixel sizes are written down.
class MarkedUpText : public ::testing::Test {
protected:
    void SetUp() override
    {
        lf.lfHeight = -16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = GB2312_CHARSET;
        std::strcpy(lf.lfFaceName, "宋体");
        small = lf;
        // Multiplying first matters with integers: -16 * 3 / 4 is -12, whereas 3 / 4 alone would
        // be 0.
        small.lfHeight = lf.lfHeight * 3 / 4;
    }
    // The extent of a text in a font on the canvas.
    CSize Extent(const LOGFONT& f, const char* text)
    {
        HFONT h = ::CreateFontIndirect(&f);
        // The previous font is kept and selected again afterwards, because a font must not be
        // deleted while a device context still uses it.
        HGDIOBJ old = ::SelectObject(canvas.dc, h);
        SIZE sz{};
        ::GetTextExtentPoint32(canvas.dc, text, (int)std::strlen(text), &sz);
        ::SelectObject(canvas.dc, old);
        ::DeleteObject(h);
        return CSize(sz.cx, sz.cy);
    }
    struct Piece {
        std::string text;
        int x, y, height;
    };
    // Returns copies of the non-empty texts logged since the last Draw, in drawing order. After
    // another Draw it has to be called again.
    std::vector<Piece> Drawn()
    {
        std::vector<Piece> out;
        for (const GdiRecord& r : *PlatformGdiLog(canvas.dc))
            if (r.op == GdiOp::Text && !r.text.empty())
                out.push_back({r.text, r.args[0], r.args[1], (int)r.font.lfHeight});
        return out;
    }
    CSize Draw(const char* text, int draw = 1)
    {
        // Without this, Drawn would also return the pieces of earlier calls.
        PlatformGdiClearLog(canvas.dc);
        // The origin (10, 20) is the base of every expected position below. With draw at 0 the
        // text is only measured.
        return Draw_Text_Ext(CDC::FromHandle(canvas.dc), 10, 20, text, 0, lf, draw);
    }

    GdiCanvas canvas{300, 200};
    LOGFONT lf{}, small{};
};

TEST_F(MarkedUpText, SubscriptSitsOnTheBaseOfTheLine)
{
    const CSize h = Extent(lf, "H"), two = Extent(small, "2"), tilde = Extent(lf, "~");
    CSize size = Draw("H`2~O");
    auto p = Drawn();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].text, "H");
    EXPECT_EQ(p[1].text, "2");
    EXPECT_EQ(p[2].text, "O");
    EXPECT_EQ(p[1].height, small.lfHeight) << "the script's font is three quarters high";
    EXPECT_EQ(p[0].height, lf.lfHeight);
    EXPECT_EQ(p[1].x, 10 + h.cx);
    // The smaller script is pushed down by the difference in height: were H 16 high and the 2 12
    // high, it would start at 24.
    EXPECT_EQ(p[1].y + two.cy, 20 + h.cy) << "the 2's bottom is level with H's";
    EXPECT_EQ(p[2].x, 10 + h.cx + two.cx);
    // H and the tilde are measured in the same font, so with equal heights this comes to 20, the
    // top of the line.
    EXPECT_EQ(p[2].y, 20 + h.cy - tilde.cy) << "O goes on the normal line";
    // A line is at least as wide as one 好, which matters only for very short texts.
    EXPECT_EQ(size.cx, std::max(h.cx + two.cx + Extent(lf, "O").cx, Extent(lf, "好").cx));
}

TEST_F(MarkedUpText, SuperscriptHangsFromTheTopOfTheLine)
{
    const CSize m = Extent(lf, "m");
    Draw("m^2~");
    auto p = Drawn();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].text, "2");
    EXPECT_EQ(p[1].height, small.lfHeight);
    EXPECT_EQ(p[1].x, 10 + m.cx);
    EXPECT_EQ(p[1].y, 20) << "its top on the line's top";
}

TEST_F(MarkedUpText, DoubledMarksStandForThemselves)
{
    Draw("a``b");
    auto p = Drawn();
    // The first mark ends the piece before it and the second begins the next, so the text is drawn
    // in two parts although the size stays the same.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text, "a");
    EXPECT_EQ(p[1].text, "`b");
    EXPECT_EQ(p[1].height, lf.lfHeight) << "in normal size";
    EXPECT_EQ(p[1].x, 10 + Extent(lf, "a").cx);
    Draw("x~y");
    p = Drawn();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].text, "x~y") << "a tilde outside a script is a character";
}

TEST_F(MarkedUpText, LinesEmptyLinesAndTheWidestLine)
{
    const CSize hao = Extent(lf, "好");
    CSize size = Draw("abc\n\nd");
    // Three lines are added up, the middle one having no text of its own to measure.
    EXPECT_EQ(size.cy, Extent(lf, "abc").cy + hao.cy + Extent(lf, "d").cy)
        << "an empty line is as high as 好";
    auto p = Drawn();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].text, "d") << "the last line has no line break and is still drawn";
    EXPECT_EQ(p[1].y, 20 + Extent(lf, "abc").cy + hao.cy);
    EXPECT_EQ(p[1].x, 10);

    const char* first = "a rather long first line";
    // The second line is shorter and ends in a script, so a width taken from the last line or from
    // the small font would fail.
    size = Draw("a rather long first line\nH`2~", 0);
    EXPECT_EQ(size.cx, Extent(lf, first).cx) << "the widest line is the first";
    EXPECT_TRUE(Drawn().empty()) << "measuring draws nothing";
}

TEST_F(MarkedUpText, NothingToDraw)
{
    // The least width and height of one 好 do not apply to a wholly empty text.
    EXPECT_EQ(Draw(""), CSize(0, 0));
    EXPECT_TRUE(Drawn().empty());
    // A null device context gives a zero size even though there is text.
    EXPECT_EQ(Draw_Text_Ext(nullptr, 0, 0, "x", 0, lf, 1), CSize(0, 0));
}

} // namespace
