// Drawn dimensions, hatches, arrows, chart axes and curves, the refusal of degenerate input (of
// these and of the structural symbols), and a whole sheet saved and read back by python3-ezdxf
// and drawn into a golden picture.
#include "tests/builder/BuilderTest.h"

#include <cstring>
#include <fstream>
#include <functional>

#include "tests/builder/Picture.h"
#include "tests/common/Ezdxf.h"

namespace v3dtest {
namespace {

using DimChart = BuilderTest;

TEST_F(DimChart, DrawnDimensionAtTheDefaults)
{
    // A colour other than the annotation colour 4, so that the check at the end can tell that
    // drawing switched it and left it switched.
    b->SetCurColor("7");
    b->Draw_Dim_Points(0, 0, 1000, 0, 1, 0);
    std::vector<ACAD_LINE*> ls = Lines();
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_NEAR(ls[0]->x1, 0, 1e-3);
    // The extension line reaches 2000 below and 250 above the dimension line at y = -100, which
    // gives -2100 and 150.
    EXPECT_NEAR(ls[0]->y1, -2100, 1e-2);
    EXPECT_NEAR(ls[0]->y2, 150, 1e-2);
    EXPECT_NEAR(ls[1]->x1, 1000, 1e-2);
    EXPECT_NEAR(ls[2]->y1, -100, 1e-2);
    EXPECT_NEAR(ls[2]->x2, 1000, 1e-2);
    std::vector<ACAD_POLYLINE*> ps = Plines();
    ASSERT_EQ(ps.size(), 2u);
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*ps[0]);
    // The tick is centred on the dimension line's end (0, -100) and runs 100 each way at 45
    // degrees: 100 x 0.7071 = 70.71, so y goes from -170.71 to -29.29.
    EXPECT_NEAR(v[0]->x, -70.71, 1e-2);
    EXPECT_NEAR(v[0]->y, -170.71, 1e-2);
    EXPECT_NEAR(v[1]->x, 70.71, 1e-2);
    EXPECT_NEAR(v[1]->y, -29.29, 1e-2);
    EXPECT_FLOAT_EQ(v[0]->StartWidth, 65);
    std::vector<ACAD_TEXT*> t = Texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_STREQ(t[0]->Text, "1000");
    EXPECT_NEAR(t[0]->y, -50, 1e-2);
    // The text is centred on the middle of the dimension, x = 500, so its start lies half its own
    // width to the left. The width is asked of the same shape font instead of being written down
    // as a number.
    EXPECT_NEAR(t[0]->x, 500 - G_ShapeFont.GetTxtWidth("1000", 250, 0.75f) / 2, 1e-2);
    EXPECT_STREQ(b->m_szCurColor, "4");
    EXPECT_EQ(ls[0]->m_Color, 4);

    b->ClearAllEntity();
    b->Draw_Dim_Points(0, 0, 1000, 0, 1, 1);
    ls = Lines();
    // The last argument swaps the two reaches about y = -100: now 250 below gives -350 and 2000
    // above gives 1900.
    EXPECT_NEAR(ls[0]->y1, -350, 1e-2);
    EXPECT_NEAR(ls[0]->y2, 1900, 1e-2);

    b->ClearAllEntity();
    // The earlier calls left colour 4 current, so 7 is set again. That it survives shows that a
    // dimension of almost no length is turned away before the colour is switched.
    b->SetCurColor("7");
    b->Draw_Dim_Polar(0, 0, 0.00001f, 0, 1, 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_STREQ(b->m_szCurColor, "7");
}

TEST_F(DimChart, TextPlacesAndDecimals)
{
    // Calls the placing routine directly, without drawing. For place 1 the x offset is 0.6 x 200
    // at 45 degrees, about 84.85, beyond the 100 passed in, so x is about -184.85.
    b->m_nDimTextPos = 1;
    float x, y;
    b->Cal_Text_Position(1, 10, 100, x, y);
    EXPECT_NEAR(x, -100 - 0.6f * 200 * 0.7071068f, 1e-3);
    EXPECT_FLOAT_EQ(y, 50);
    b->m_nDimTextPos = 8;
    b->Cal_Text_Position(1, 10, 100, x, y);
    EXPECT_FLOAT_EQ(y, -250 - 50 - 250);

    // Decimal counts are clamped to 0..10; the texts stay within the buffers.
    struct Case {
        int decimals;
        const char* text;
    };
    // The float 1234.5 is exact, so with 0 decimals it is a tie, which rounds to the even 1234 and
    // not to 1235. A count of 500 is cut to 10, hence the ten digits after the point.
    for (const Case& c : {Case{2, "1234.50"}, Case{-3, "1234"}, Case{500, "1234.5000000000"}}) {
        b->ClearAllEntity();
        b->m_nDimDecimals = c.decimals;
        b->Draw_Dim_Polar(0, 0, 1234.5f, 0, 1, 0);
        std::vector<ACAD_TEXT*> t = Texts();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_STREQ(t[0]->Text, c.text);
    }
    b->m_nDimDecimals = 0;
    b->ClearAllEntity();
    b->Draw_Dim_Polar(0, 0, 3e38f, 0, 1, 0); // a very long number still fits the buffer
    // 3e38 has 39 digits before the point. A length below the array's size means that the
    // terminating zero fits as well.
    EXPECT_LT(strlen(b->m_szTextBuf), sizeof b->m_szTextBuf);
}

TEST_F(DimChart, ChainsAndAngles)
{
    // Four points give three dimensions, of 1000, 1500 and 500; the middle one tells the steps
    // apart from running totals.
    const float xs[4] = {0, 1000, 2500, 3000}, ys[4] = {0, 0, 0, 0};
    b->Draw_Dim_Points(4, xs, ys, 0, 1, 0);
    std::vector<ACAD_TEXT*> t = Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_STREQ(t[1]->Text, "1500");
    b->ClearAllEntity();
    // The fourth argument runs the chain backwards. Each segment then points along 180 degrees,
    // and the upright rule adds another 180.
    b->Draw_Dim_Points(4, xs, ys, 1, 1, 0);
    t = Texts();
    ASSERT_EQ(t.size(), 3u);
    for (ACAD_TEXT* x : t) EXPECT_NEAR(x->Angle, 360, 1e-3); // 180, kept upright
    // Its dimension line lies on the other side of the points.
    EXPECT_NEAR(Lines()[2]->y1, 100, 1e-2);
    b->ClearAllEntity();
    // -90 is taken as 270 and the turn adds 180. The sum of 450 is stored unreduced and stands for
    // the same direction as 90.
    b->Draw_Dim_Polar(0, 0, 1000, -90, 1, 0);
    t = Texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0]->Angle, 450, 1e-2); // 270, then turned
}

TEST_F(DimChart, HatchGoesThroughTheTransformAndLeavesTheArrays)
{
    // The shift and the rotation make a write-back visible: had the transformed points been stored
    // in the caller's array, x[1] would be 10 + 100 cos 15, about 106.6, and no longer 100.
    b->m_fOrgX = 10;
    b->m_fAngle = 15;
    CArray<float, float> x, y, bu;
    for (float v : {0.0f, 100.0f, 100.0f, 0.0f}) x.Add(v);
    for (float v : {0.0f, 0.0f, 100.0f, 100.0f}) y.Add(v);
    for (int i = 0; i < 4; ++i) bu.Add(0);
    ACAD_HATCH* h = b->Draw_Hatch(x, y, bu, "", "SOLID", 30, 2, false, false, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(x[1], 100);
    EXPECT_EQ(All<ACAD_HATCH>(ACAD_HATCH_TYPE).size(), 1u);
}

TEST_F(DimChart, Arrows)
{
    // At angle 0 the arrow points along +x, so both strokes end 250 behind the tip, 80 to either
    // side.
    b->DrawArrow(0, 0, 0);
    std::vector<ACAD_LINE*> ls = Lines();
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_NEAR(ls[0]->x2, -250, 1e-3);
    EXPECT_NEAR(ls[0]->y2, 80, 1e-3);
    EXPECT_NEAR(ls[1]->y2, -80, 1e-3);
    b->ClearAllEntity();
    // A shaft is added, so the head's strokes start at index 1. Turned by 90 degrees, (-250, 80)
    // becomes (-80, -250), and from the tip at y = 1000 that ends at (-80, 750).
    b->ArrowTo_Relative(0, 1000);
    ls = Lines();
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_NEAR(ls[1]->x2, -80, 1e-2);
    EXPECT_NEAR(ls[1]->y2, 750, 1e-2);
    // The pen moves on to the tip, so a following relative call continues from there.
    EXPECT_EQ(b->m_fPenY, 1000);
    b->ClearAllEntity();
    // The shaft is a single arc entity; the two lines are the head.
    b->DrawArcArrow(0, 0, 1000, 0, 90, 0);
    EXPECT_EQ(All<ACAD_ARC>(ACAD_ARC_TYPE).size(), 1u);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(DimChart, AxisTicksLabelsAndFrame)
{
    b->m_nAxisDecimals[0] = 0;
    b->m_nAxisDecimals[1] = 3;
    // 37 over 5 divisions would be 7.4 a step. With 0 decimals the labels go by 7, so six of them,
    // 0 to 35, fit into the range.
    b->Draw_Axis(0, 0, 0, 37, 0, 1, 100, 200, 5, 4, "T", "S");
    std::vector<ACAD_TEXT*> t = Texts();
    std::vector<std::string> xl, yl;
    for (ACAD_TEXT* x : t) {
        // Titles are told from labels by their text style and must be left out before the labels
        // are sorted by position.
        if (std::string(x->Style) == "HZ") { // the titles, twice the label height
            EXPECT_NEAR(x->Height, 15, 1e-4);
            continue;
        }
        // With the origin at 0, the labels of the horizontal axis lie below y = 0 and the others
        // do not. Moving the origin would break this split.
        EXPECT_FLOAT_EQ(x->Height, 7.5f); // 0.3 x 100 / 4: the smaller side
        (x->y < 0 ? xl : yl).push_back(x->Text);
    }
    EXPECT_EQ(xl, (std::vector<std::string>{"0", "7", "14", "21", "28", "35"}));
    ASSERT_FALSE(yl.empty());
    EXPECT_EQ(yl[0], "0.000");
    EXPECT_EQ(b->m_fPenX, 0);
    // Colour 8 marks the grid lines: one for each label, six across and as many as there are
    // labels on the vertical axis.
    int grey = 0;
    for (ACAD_LINE* l : Lines()) grey += l->m_Color == 8;
    EXPECT_EQ(grey, 6 + static_cast<int>(yl.size()));
    EXPECT_STREQ(b->m_szCurColor, "4");
}

TEST_F(DimChart, Curves)
{
    const float xs[3] = {0, 5, 10}, ys[3] = {0, 1, 0}, ys2[3] = {2, 3, 4};
    // The middle point (5, 1) lies halfway in both ranges, 0 to 10 and 0 to 2, so on a 100 by 50
    // chart it lands at (50, 25). Three points give two segments, and no axis lines are among
    // them.
    b->Draw_Curve(0, 0, 3, xs, ys, 0, 10, 0, 2, 100, 50, 2, 2, "", "", 0, 1, 0);
    std::vector<ACAD_LINE*> ls = Lines();
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_NEAR(ls[0]->x2, 50, 1e-3);
    EXPECT_NEAR(ls[0]->y2, 25, 1e-3);
    b->ClearAllEntity();
    // Swapping the axes takes their sizes along: the value 1 of 2 becomes 25 across, and the
    // position 5 of 10 becomes 50 up.
    b->Draw_Curve(0, 0, 3, xs, ys, 0, 10, 0, 2, 100, 50, 2, 2, "", "", 0, 1, 1);
    ls = Lines();
    EXPECT_NEAR(ls[0]->x2, 25, 1e-3); // values along the horizontal axis
    EXPECT_NEAR(ls[0]->y2, 50, 1e-3);
    b->ClearAllEntity();
    // Two rows of values share one row of positions, so the segments double to four. The value
    // range is widened to 4 to hold the second row's largest value.
    b->Draw_Curve2(0, 0, 3, xs, ys, ys2, 0, 10, 0, 4, 100, 50, 2, 2, "", "", 0, 1, 0);
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(DimChart, ValueCurve)
{
    // The fifth value is the curve's maximum, here 4; the 5 among the values below lies above it
    // on purpose.
    CBase_SGT::CURVEINFO info = {1, 0, 0, 0, 4, 1};
    CArray<float, float> x, y;
    const float vs[5] = {0, 2, 1, 5, 0};
    for (int i = 0; i < 5; ++i) {
        x.Add(static_cast<float>(i));
        y.Add(vs[i]);
    }
    EXPECT_EQ(b->Draw_XY(info, x, y), 1);
    std::vector<std::string> labels;
    for (ACAD_TEXT* t : Texts()) labels.push_back(t->Text);
    // The zeros at both ends carry no label, and the value 5 is labelled with the maximum, 4.00,
    // at which it is clamped.
    EXPECT_EQ(labels, (std::vector<std::string>{"2.00", "1.00", "4.00"}));
    EXPECT_EQ(Lines().size(), 4u);
    EXPECT_NEAR(Lines()[2]->y2, 1000, 1e-2); // clamped to the maximum height

    b->ClearAllEntity();
    // A limit adds a fifth line, written last and in colour 1; afterwards the current colour is 4
    // again.
    info.fLimitValue = 2;
    EXPECT_EQ(b->Draw_XY(info, x, y), 1);
    EXPECT_EQ(Lines().size(), 5u);
    EXPECT_EQ(Lines().back()->m_Color, 1);
    EXPECT_STREQ(b->m_szCurColor, "4");
}

// Degenerate input is refused: nothing is written, the failure answer is given, and no NaN or
// infinity reaches the drawing.
TEST_F(DimChart, DegenerateInputDrawsNothing)
{
    CArray<float, float> x1, y1, x2, y2;
    x1.Add(0);
    y1.Add(1);
    for (int i = 0; i < 3; ++i) {
        x2.Add(static_cast<float>(i));
        y2.Add(1);
    }
    const float xs[2] = {0, 1}, ys[2] = {0, 1};
    const float nan = std::nanf("");
    // One row for each refused call. Operations that return a pointer are reduced to 0 or 1 by a
    // null test, so that one integer comparison serves them all.
    struct Case {
        const char* name;
        std::function<int()> run; // the answer, or 0 for operations with none
        int answer;
    };
    // The lambdas capture the arrays and the NaN above by reference, so they may run only while
    // this test's locals live.
    const std::vector<Case> cases = {
        {"along line, 0 parts",
         [&] {
             b->Draw_Text_Along_Line(0, 0, 10, 0, 0, 1, "A", 1, 0);
             return 0;
         },
         0},
        {"across line, 0 parts",
         [&] {
             b->Draw_Text_Vertical_Line(0, 0, 10, 0, 0, 1, "A", 1, 0);
             return 0;
         },
         0},
        {"along arc, 0 parts",
         [&] {
             b->Draw_Text_Along_Arc(0, 0, 10, 0, 1, 0, 1, "A", 1, 0);
             return 0;
         },
         0},
        {"null text", [&] { return b->Draw_Text(0, 0, 1, 0, nullptr) != nullptr; }, 0},
        {"null text along",
         [&] {
             b->Draw_Text_Along_Line(0, 0, 1, 0, 1, 1, nullptr, 1, 0);
             return 0;
         },
         0},
        {"null text exact",
         [&] {
             b->Draw_Text_Along_Line_Exact(0, 0, 1, 0, 0.5f, 0, nullptr, 1, 0);
             return 0;
         },
         0},
        {"null dimension text",
         [&] {
             b->Draw_Dim_Polar(0, 0, 10, nullptr, 0, 1, 0);
             return 0;
         },
         0},
        {"NaN dimension",
         [&] {
             // NaN compares false with any number, so a plain test for a too small length would
             // let it through; it needs a check of its own.
             b->Draw_Dim_Polar(0, 0, nan, 0, 1, 0);
             return 0;
         },
         0},
        {"axes, 0 X divisions",
         [&] {
             b->Draw_Axis(0, 0, 0, 1, 0, 1, 10, 10, 0, 2, "", "");
             return 0;
         },
         0},
        {"axes, 0 Y divisions",
         [&] {
             b->Draw_Axis(0, 0, 0, 1, 0, 1, 10, 10, 2, 0, "", "");
             return 0;
         },
         0},
        {"axes, NaN range",
         [&] {
             b->Draw_Axis(0, 0, nan, 1, 0, 1, 10, 10, 2, 2, "", "");
             return 0;
         },
         0},
        {"curve axes, 0 divisions",
         [&] {
             b->Draw_Curve(0, 0, 0, xs, ys, 0, 1, 0, 1, 10, 10, 0, 0, "", "", 1, 0, 0);
             return 0;
         },
         0},
        {"value curve, maximum 0",
         [&] {
             // Differs from the sound curve of the test before in its fifth value: heights cannot
             // be scaled to a maximum of 0. The next row does the same with a negative one.
             return b->Draw_XY({1, 0, 0, 0, 0, 1}, x2, y2);
         },
         0},
        {"value curve, negative maximum",
         [&] {
             return b->Draw_XY({1, 0, 0, 0, -1, 1}, x2, y2);
         },
         0},
        {"value curve, one point",
         [&] {
             // These arrays hold a single point, which makes no segment, while the maximum of 4 is
             // sound; the refusal can come from the point count alone.
             return b->Draw_XY({1, 0, 0, 0, 4, 1}, x1, y1);
         },
         0},
        {"polyline, one vertex",
         [&] {
             float x[1] = {0}, y[1] = {0};
             return b->Draw_Pline(1, x, y, nullptr, 0, nullptr, nullptr, 1) != nullptr;
         },
         0},
        {"lines, one point",
         [&] {
             b->Draw_Lines(1, xs, ys);
             return 0;
         },
         0},
        {"gapped rectangle, lower part of no height",
         [&] {
             b->Draw_Rect_C_CutL(4, 10, 0, 0, 0, 1, 2);
             return 0;
         },
         0},
        {"gapped rectangle, upper part of negative height",
         [&] {
             b->Draw_Rect_C_CutL(4, 10, 0, 0, 0, 0.5f, 9.5f, 2);
             return 0;
         },
         0},
        {"gapped rectangle by its corner, gap below the bottom",
         [&] {
             b->Draw_Rect_LB_CutL(4, 10, 0, 0, 30, 0, 2);
             return 0;
         },
         0},
        {"gapped stirrup, gap wider than the stirrup",
         [&] {
             b->Draw_RectGangJin_C_CutL(400, 1000, 0, 0, 0, 500, 2000, 0);
             return 0;
         },
         0},
        {"tie bar, bars closer than its hooks",
         [&] {
             b->Draw_LaJieJin(0, 0, 100, 0, 0);
             return 0;
         },
         0},
        {"tie bar, one point",
         [&] {
             // Both ends coincide, so the bar has no direction to draw along.
             b->Draw_LaJieJin(5, 5, 5, 5, 1);
             return 0;
         },
         0},
        {"bar polyline, one point",
         [&] {
             float x[1] = {0}, y[1] = {0};
             b->Draw_XianGangJin(1, x, y);
             return 0;
         },
         0},
        {"mark and text along a line, 0 parts",
         [&] {
             b->Draw_GJH_And_Text_Along_Line(0, 0, 10, 0, 1, 0, 1, "A", 0, 0);
             return 0;
         },
         0},
        {"group call-out, no bars",
         [&] {
             // The arrays are valid and hold one element, so the count of 0 is what has to be
             // refused. The next row passes -3 in the same way.
             float x[1] = {0}, y[1] = {0};
             b->Draw_GangJin_BiaoZhu(0, 0, 0, x, y, 45, 2, 0, 1, "A");
             return 0;
         },
         0},
        {"group call-out, negative count",
         [&] {
             float x[1] = {0}, y[1] = {0};
             b->Draw_GangJin_BiaoZhu(0, 0, -3, x, y, 45, 1, 0, 1, "A");
             return 0;
         },
         0},
        {"group call-out, NaN angle",
         [&] {
             float x[1] = {0}, y[1] = {0};
             b->Draw_GangJin_BiaoZhu(0, 0, 1, x, y, nan, 2, 0, 1, "A");
             return 0;
         },
         0},
        {"ground line, NaN spacing",
         [&] {
             b->Draw_TuMianXian(0, 0, 10, 0, nan, 1);
             return 0;
         },
         0},
        {"ground line, strokes without end",
         [&] {
             // A length of 1e9 at a spacing of 1 asks for a billion strokes. A float position
             // stepped by 1 would also stop growing at 16777216, where adding 1 no longer changes
             // it, and would never reach the end.
             b->Draw_TuMianXian(0, 0, 1e9f, 0, 1, 1);
             return 0;
         },
         0},
        {"angle dimension, null text",
         [&] {
             b->Draw_DimJiaoDu(0, 0, 0, 90, nullptr, 10);
             return 0;
         },
         0},
        {"drawing title, null text",
         [&] {
             b->Draw_TuMing(0, 0, nullptr, 1, 1);
             return 0;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before each case makes the count below belong to that case alone, whatever an
        // earlier one wrote.
        b->ClearAllEntity();
        EXPECT_EQ(c.run(), c.answer);
        EXPECT_EQ(Count(), 0);
        // Adds something when the count check has failed: it then tells whether the stray entities
        // also hold NaN or infinity.
        EXPECT_TRUE(AllFinite(*b));
    }
    // Input that is sound but close to the edges writes only finite values.
    b->ClearAllEntity();
    // Both ranges run from 0 to 0, so their span must not end up as a bare divisor.
    b->Draw_Axis(0, 0, 0, 0, 0, 0, 10, 10, 1, 1, "T", "S"); // empty ranges
    b->Draw_Text_Along_Line(0, 0, 0, 0, 1, 1, "A", 1, 0);   // a point, not a segment
    b->Draw_Dim_Points(0, 0, 0, 0, 1, 0);
    b->Draw_PArc(0, 0, 1, 10, 10, 1, 1);
    // The count covers the calls since the last clearing together; it does not show that each of
    // them wrote something.
    EXPECT_GT(Count(), 0);
    EXPECT_TRUE(AllFinite(*b));
}

// A whole A3 sheet at scale 1: frame with title and countersign blocks, a drawn dimension chain,
// a solid hatch, a chart with its axes and curve, and dimension entities (an aligned one and a
// chain) with their blocks.
class WholeSheet : public DimChart {
protected:
    void SetUp() override
    {
        // Creates the builder, so it has to run before the first use of b.
        DimChart::SetUp();
        // Set before anything is written. The first test's default texts are 250 high, more than
        // half the width of an A3 sheet, which is 420.
        b->SetBiLiChi(1);
        b->Draw_TuKuang(0, 0, 3, 0, 0);
        // The gaps are 50, 50 and 70; the read-back test looks for the texts 50 and 70.
        const float cx[4] = {50, 100, 150, 220}, cy[4] = {150, 150, 150, 150};
        b->Draw_Dim_Points(4, cx, cy, 0, 1, 0);
        CArray<float, float> hx, hy, hb;
        for (float v : {40.0f, 90.0f, 90.0f, 40.0f}) hx.Add(v);
        for (float v : {200.0f, 200.0f, 250.0f, 250.0f}) hy.Add(v);
        for (int i = 0; i < 4; ++i) hb.Add(0);
        ASSERT_NE(b->Draw_Hatch(hx, hy, hb, "", "SOLID", 0, 1, false, false, 0), nullptr);
        const float xs[5] = {0, 1, 2, 3, 4}, ys[5] = {0, 2, 1, 3, 2};
        b->Draw_Curve(200, 180, 5, xs, ys, 0, 4, 0, 3, 150, 80, 4, 3, "CHART", "Y", 1, 1, 0);
        ASSERT_NE(b->Draw_AlignedDim(40, 200, 90, 200, 65, 185, nullptr, "WQ"), nullptr);
        // Two gaps of 75 each. With the aligned one this makes the three dimension entities that
        // the read-back counts.
        const float dx[3] = {200, 275, 350}, dy[3] = {100, 100, 100};
        b->Draw_Dim_Points_zhuxd(3, dx, dy, "WQ", 0, 0, 0);
    }
};

TEST_F(WholeSheet, ReadByEzdxf)
{
    const std::string path = tmp.File("sheet.dxf");
    // Stands before the check for ezdxf, so saving is tested even on a machine without it.
    ASSERT_EQ(b->Write_MemDxf_To_File(path.c_str()), 1);

    V3D_REQUIRE_EZDXF();
    // The script prints the entity counts and then facts about texts and dimensions as plain
    // lines, which the test searches for as substrings; changing a print means changing the
    // matching check.
    const std::string script = tmp.Write("probe.py", R"(import sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
c = collections.Counter(e.dxftype() for e in doc.modelspace())
texts = [e.dxf.text for e in doc.modelspace() if e.dxftype() == 'TEXT']
dims = [e for e in doc.modelspace() if e.dxftype() == 'DIMENSION']
print(' '.join('%s=%d' % kv for kv in sorted(c.items())))
print('CHART' in texts, '50' in texts, '70' in texts)
print('dim texts', sorted(d.dxf.text for d in dims))
print('dim blocks', all(d.dxf.geometry in doc.blocks for d in dims))
)");
    std::string out;
    // The script's output is streamed into the failure messages, so a Python error shows up in the
    // test log.
    ASSERT_EQ(RunPythonScript(script, {path}, out), 0) << out;
    EXPECT_NE(out.find("HATCH=1"), std::string::npos) << out;
    EXPECT_NE(out.find("POLYLINE="), std::string::npos) << out;
    EXPECT_NE(out.find("LINE="), std::string::npos) << out;
    EXPECT_NE(out.find("TEXT="), std::string::npos) << out;
    // Stands for the chart's title and the drawn chain's 50 and 70, in the order in which the
    // script prints them.
    EXPECT_NE(out.find("True True True"), std::string::npos) << out;
    EXPECT_NE(out.find("DIMENSION=3"), std::string::npos) << out;
    // The script sorts the texts as strings, so the result does not depend on the order of the
    // entities in the file.
    EXPECT_NE(out.find("dim texts ['50', '75', '75']"), std::string::npos) << out;
    // Each dimension names the block that holds its picture; this checks that the named blocks
    // were saved too.
    EXPECT_NE(out.find("dim blocks True"), std::string::npos) << out;
}

// Drawn by the document at its extent: the frame, the blocks' lines, the filled hatch, the
// chart, the drawn chain and the dimension entities through their blocks. Texts are drawn
// without a shape font loaded, so the picture does not depend on the fonts of the machine.
TEST_F(WholeSheet, DrawnAsGolden)
{
    // The picture's shape, 600 to 430, is close to that of A3, 420 to 297, so the fitted sheet
    // fills most of it.
    ExpectMatchesGolden(PictureAtExtent(*b, 600, 430), "../builder/sheet", 8);
}

} // namespace
} // namespace v3dtest
