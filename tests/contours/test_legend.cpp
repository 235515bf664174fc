// Contour levels, colour bands, the nodes' extent and the colour legend.
#include "ContoursTest.h"
#include "tests/platform/GdiCanvas.h"
#include "tests/platform/Golden.h"

using namespace v3dtest;
using v3d_internal::RampColor;

namespace {

// Draws colour legends on a memory canvas and checks them through the log of GDI calls, single
// pixels and one golden image. Labels and Ticks pick text and level lines out of that log, which
// grows with each draw, so a test clears it before looking at the next legend. DrawTuLi also fills
// the colour table that GetColorIndex and GetIndexColor read, which is why the look-up test draws
// first. Bands added with AddModeRange serve both GetModeColor and the band legends.
struct Label {
    std::string text;
    int x, y;
};

class LegendTest : public ContoursTest {
protected:
    GdiCanvas canvas{400, 340};
    CDC* dc() { return CDC::FromHandle(canvas.dc); }
    std::vector<Label> Labels()
    {
        std::vector<Label> out;
        for (const GdiRecord& r : *PlatformGdiLog(canvas.dc))
            if (r.op == GdiOp::Text) out.push_back({r.text, r.args[0], r.args[1]});
        return out;
    }
    // Level lines that start at x0 (the bar's ticks and the frame's top): their y from y0.
    std::vector<int> Ticks(int x0, int y0)
    {
        std::vector<int> out;
        for (const GdiRecord& r : *PlatformGdiLog(canvas.dc))
            if (r.op == GdiOp::Line && r.points[0].x == x0 && r.points[1].y == r.points[0].y)
                out.push_back(r.points[0].y - y0);
        return out;
    }
    // Left edge of a centred text, its width estimated as 0.67 of the font height a character.
    // "2.0" centred on 84 gives 84 - 3 x 9 x 0.67 x 0.5 = 74.955, cut to 74.
    static int StartOf(const std::string& text, double centre, int fh = 9)
    {
        return static_cast<int>(centre - text.size() * fh * 0.67 * 0.5);
    }
};

TEST_F(LegendTest, BandsAndExtent)
{
    CChang c;
    c.AddModeRange(0, 5, 1);
    c.AddModeRange(5, 10, 3);
    // 5 lies in both bands, whose ends are inclusive; the band added first wins. -1 stands for no
    // band.
    EXPECT_EQ(c.GetModeColor(5), 1);
    EXPECT_EQ(c.GetModeColor(7), 3);
    EXPECT_EQ(c.GetModeColor(10.5f), -1);
    // Comparisons with NaN are false, so no band may claim it.
    EXPECT_EQ(c.GetModeColor(std::nanf("")), -1);
    c.ClearModeRange();
    c.AddModeRange(5, 0, 9); // holds nothing
    c.AddModeRange(0, 5, 1);
    EXPECT_EQ(c.GetModeColor(3), 1);

    // Without nodes the extent is zero rather than left at some starting extreme.
    CFRect none = c.GetFRect();
    EXPECT_EQ(none.x1, 0);
    EXPECT_EQ(none.y2, 0);
    CFPoint t[3] = {{1, 2, 0}, {-3, 5, 0}, {4, -1, 0}};
    c.AddTri(t);
    const CFRect r = c.GetFRect();
    EXPECT_EQ(r.x1, -3);
    EXPECT_EQ(r.y1, -1);
    EXPECT_EQ(r.x2, 4);
    EXPECT_EQ(r.y2, 5);
    // GetFRect also stores its result in m_rect.
    EXPECT_EQ(c.m_rect.x1, -3);
    c.Clear();
    EXPECT_EQ(c.GetFRect().y2, 5); // the last extent stays
}

TEST_F(LegendTest, ColourLookUpsFollowTheVerticalLegend)
{
    CChang c;
    GridField(c, 2, 1, [](float x, float) { return 5 * x; }); // 0 .. 10
    // No legend has been drawn yet, so there is no table to look in: the answer is 0 and a note is
    // left.
    EXPECT_EQ(c.GetColorIndex(5), 0);
    EXPECT_NE(Notes().find("取验算值前请先画图例"), std::string::npos);
    c.DrawTuLi(dc(), 1, 0, 10, 10, 40);
    EXPECT_EQ(c.m_arrayTuLiColor.GetSize(), 8192);
    // The index runs against the value: 10 gives 0, 5 gives 4096 and 0 gives the last entry, 8191.
    // Values beyond the range are clamped to the nearer end, even one as far off as -1e30.
    const struct {
        float v;
        int index;
    } cases[] = {{10, 0}, {0, 8191}, {5, 4096}, {-3, 8191}, {12, 0}, {-1e30f, 8191}};
    for (const auto& k : cases) EXPECT_EQ(c.GetColorIndex(k.v), k.index) << k.v;
    EXPECT_EQ(c.GetIndexColor(0), 255u);                  // the top row: red
    EXPECT_EQ(c.GetIndexColor(10), 251u + 65536u * 255u); // the bottom row
    // The ramp's 1280 steps spread over 256 rows make 5 steps a row.
    EXPECT_EQ(canvas.At(12, 41), RampColor(5));           // row 1 (row 0 is under the frame)

    // Each draw refills the table, here with palette colours running from index 10 to index 190.
    c.m_bAcadColor = 1;
    c.DrawTuLi(dc(), 1, 0, 10, 10, 40);
    EXPECT_EQ(static_cast<unsigned>(c.m_arrayTuLiColor[0]), v3d_internal::AcadColor(10));
    EXPECT_EQ(static_cast<unsigned>(c.m_arrayTuLiColor[8191]), v3d_internal::AcadColor(190));

    c.m_bTuLiVertical = 0; // a horizontal legend leaves the table empty
    c.DrawTuLi(dc(), 1, 0, 10, 10, 40);
    EXPECT_EQ(c.m_arrayTuLiColor.GetSize(), 0);
    EXPECT_EQ(c.GetIndexColor(3), 0u);

    // Equal extremes leave no range to divide by; values on either side must still get index 0.
    CChang flat;
    GridField(flat, 1, 1, [](float, float) { return 2.0f; });
    flat.DrawTuLi(dc(), 1, 2, 2, 10, 40);
    EXPECT_EQ(flat.GetColorIndex(1), 0);
    EXPECT_EQ(flat.GetColorIndex(3), 0);
}

TEST_F(LegendTest, VerticalContinuousLabelsAndTicks)
{
    CChang c;
    c.DrawTuLi(dc(), 1, 0, 11, 10, 40);
    std::vector<Label> labels = Labels();
    ASSERT_EQ(labels.size(), 12u);
    // Tick t lies at 256 x t / 11 with the fraction cut: t = 3 gives 69.8, so 69, and t = 11 lands
    // on the bar's end at 256.
    const int rows[] = {0, 23, 46, 69, 93, 116, 139, 162, 186, 209, 232, 256};
    for (int t = 0; t < 12; ++t) {
        EXPECT_EQ(labels[t].text, std::to_string(t) + ".00");
        EXPECT_EQ(labels[t].x, 50);
        EXPECT_EQ(labels[t].y, 40 + rows[t] - 5);
    }
    // Row 0 appears twice, once for the frame's top and once for the first tick, both starting at
    // x 10.
    EXPECT_EQ(Ticks(10, 40),
              (std::vector<int>{0, 0, 23, 46, 69, 93, 116, 139, 162, 186, 209, 232, 256}));
    PlatformGdiClearLog(canvas.dc);

    // Scale and sign touch only the label text: the fourth label, 3, becomes -(3 x 2) = -6.00.
    c.m_fTuLiScale = 2;
    c.m_bTuLiNegative = 1;
    c.DrawTuLi(dc(), 1, 0, 11, 10, 40);
    EXPECT_EQ(Labels()[3].text, "-6.00");
    PlatformGdiClearLog(canvas.dc);

    // With no ticks asked for, a vertical legend still labels its two ends. The horizontal one
    // labels nothing, as the last case of the next test shows.
    c.m_nTuLiNum = 0;
    c.m_bTuLiNegative = 0;
    c.m_fTuLiScale = 1;
    c.DrawTuLi(dc(), 1, 0, 11, 10, 40);
    labels = Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "0.00");
    EXPECT_EQ(labels[1].text, "11.00");
    EXPECT_EQ(labels[1].y, 40 + 256 - 5);
}

TEST_F(LegendTest, HorizontalContinuousLabels)
{
    CChang c;
    c.m_bTuLiVertical = 0;
    // Centres are offsets from the bar's left end, 256 x t / num with the fraction cut, so 3
    // intervals give 85 and 170. The texts step from min by (max - min) / num with one decimal: 10
    // / 3 shows as 3.3.
    struct Case {
        int num;
        float min, max;
        int negative;
        std::vector<std::string> texts;
        std::vector<int> centres;
    } cases[] = {
        {4, 0, 8, 0, {"0.0", "2.0", "4.0", "6.0", "8.0"}, {0, 64, 128, 192, 256}},
        {4, 2, 10, 1, {"-2.0", "-4.0", "-6.0", "-8.0", "-10.0"}, {0, 64, 128, 192, 256}},
        {3, 0, 10, 0, {"0.0", "3.3", "6.7", "10.0"}, {0, 85, 170, 256}},
        {0, 0, 10, 0, {}, {}},
    };
    for (const Case& k : cases) {
        PlatformGdiClearLog(canvas.dc);
        c.m_nTuLiNum = k.num;
        c.m_bTuLiNegative = k.negative;
        c.DrawTuLi(dc(), 1, k.min, k.max, 20, 40);
        const std::vector<Label> labels = Labels();
        ASSERT_EQ(labels.size(), k.texts.size()) << k.num;
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].text, k.texts[i]);
            EXPECT_EQ(labels[i].x, StartOf(k.texts[i], 20 + k.centres[i])) << k.texts[i];
            EXPECT_EQ(labels[i].y, 40 + 33);
        }
    }
}

TEST_F(LegendTest, BandLegends)
{
    CChang c;
    c.m_bModeRange = 1;
    c.DrawTuLi(dc(), 1, 0, 10, 10, 40); // no bands: nothing
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(c.m_arrayTuLiColor.GetSize(), 0);

    c.AddModeRange(0, 5, 1);
    c.AddModeRange(5, 8, -1); // no colour: left out, its place empty
    // A negative colour other than -1 is an RGB value with its sign turned, whereas a positive one
    // is a palette index.
    c.AddModeRange(8, 10, -0x00FF00);
    c.DrawTuLi(dc(), 1, 0, 10, 10, 40);
    std::vector<Label> labels = Labels();
    // The colourless band gets no label but keeps its place, so the second label stands two places
    // of 20 pixels below the first.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "0.0～5.0");
    EXPECT_EQ(labels[0].y, 40); // level with the box's middle: 40 + 10 - 5 - 4.5
    EXPECT_EQ(labels[1].y, 80); // 40 + 30 - 5 - 4.5, and 10 for each box before

    EXPECT_EQ(canvas.At(20, 45), RGB(255, 0, 0));     // band 0: palette index 1
    EXPECT_EQ(canvas.At(20, 65), RGB(255, 255, 255)); // band 1's place
    EXPECT_EQ(canvas.At(20, 85), RGB(0, 255, 0));     // band 2: its RGB colour
    EXPECT_EQ(canvas.At(10, 45), RGB(255, 255, 255)); // outlined with the white pen

    // Horizontal: [0, 5] and [5, 10] side by side, the window hiding a band beyond it.
    canvas.Clear(RGB(255, 255, 255));
    PlatformGdiClearLog(canvas.dc);
    c.ClearModeRange();
    c.AddModeRange(0, 5, 1);
    c.AddModeRange(5, 10, 3);
    // Ends at 15, past the maximum of 10 set below, and so is the band to be hidden.
    c.AddModeRange(5, 15, 4);
    c.m_fTuLiMax = 10;
    c.m_bTuLiVertical = 0;
    c.DrawTuLi(dc(), 1, 0, 10, 20, 40);
    labels = Labels();
    // Two bands side by side share the edge at 5, so there is one label for each edge: three, 32
    // pixels apart.
    ASSERT_EQ(labels.size(), 3u);
    const char* texts[] = {"0.0", "5.0", "10.0"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(labels[i].text, texts[i]);
        EXPECT_EQ(labels[i].x, StartOf(texts[i], 20 + 32 * i));
        EXPECT_EQ(labels[i].y, 40 + 21);
    }
    EXPECT_EQ(canvas.At(30, 45), RGB(255, 0, 0));
    // Boxes are 32 pixels wide from x 20, so a third one would begin at 84 and cover this pixel.
    EXPECT_EQ(canvas.At(90, 45), RGB(255, 255, 255)); // the hidden third band
}

TEST_F(LegendTest, PlacedLegendAndGoldenImage)
{
    CChang c;
    CRect rect(0, 0, 400, 340);
    CFCoor coor; // plan view, world y up from the canvas's bottom
    // At scale 1 a world point (x, y) falls on pixel (x, 340 - y).
    coor.Init(CFPoint(0, 340, 0), 1, 1);
    EXPECT_EQ(c.Draw_TuLi(dc(), &rect, &coor), 0); // no nodes: nothing
    GridField(c, 2, 1, [](float x, float y) { return 5 * x + y; });
    // The x of 5 is ignored along with the y: the labels below belong to a bar at (10, 40).
    c.m_ptTuLi = CFPoint(5, 0, 0); // y within 0.0001 of 0: the default place
    EXPECT_EQ(c.Draw_TuLi(dc(), &rect, &coor), 1);
    EXPECT_EQ(Labels()[0].x, 10 + 40);
    EXPECT_EQ(Labels()[0].y, 40 - 5);
    // The log is cleared along with the picture, or Labels()[0] would still be the first legend's.
    canvas.Clear(RGB(0, 0, 64));
    PlatformGdiClearLog(canvas.dc);
    c.m_ptTuLi = CFPoint(60, 300, 0); // pixel (60, 40)
    c.Draw_TuLi(dc(), &rect, &coor);
    EXPECT_EQ(Labels()[0].x, 60 + 40);
    // Fonts differ between machines: the labels are compared by text and place above, the
    // bar, frame and ticks as pixels.
    GdiImage img;
    ASSERT_TRUE(PlatformGdiCapture(canvas.dc, &img));
    // The bar begins at x 60 and its labels at 100, so blanking from column 95 removes the text
    // and leaves the bar to be compared.
    for (int y = 0; y < img.height; ++y)
        for (int x = 95; x < img.width; ++x) img.pixels[(size_t)y * img.width + x] = 0;
    ExpectMatchesGolden(img, "contour_legend", 0);
}

} // namespace
