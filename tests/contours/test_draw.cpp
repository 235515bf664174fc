// Contour lines, labels and the net written into 2D and 3D builder drawings.
#include <map>

#include "ContoursTest.h"

using namespace v3dtest;

namespace {

class DrawTest : public ContoursTest {
protected:
    // The height a 2D text of height h gets from a fresh builder.
    static float TextHeight(float h)
    {
        std::unique_ptr<CBase_SGT> r(NewMemDxf(nullptr));
        return r->Draw_Text(0, 0, h, 0, "1")->Height;
    }
    template <class T>
    static std::vector<T*> Of(DXF& d, ACAD_Entity_Type type)
    {
        std::vector<T*> out;
        for (ACAD_ENTITY* e : Entities(d))
            if (e->GetType() == type) out.push_back(static_cast<T*>(e));
        return out;
    }
    // A field whose value runs from lo at x = 0 to hi at x = 4.
    static void Ramp(CChang& c, float lo, float hi)
    {
        GridField(c, 4, 1, [&](float x, float) { return lo + (hi - lo) * x / 4; });
    }
};

TEST_F(DrawTest, ExtremesAndStepColours)
{
    CChang c;
    float min = 0, max = 0;
    c.GetMinMaxZ(min, max);
    EXPECT_EQ(min, 1e20f);
    EXPECT_EQ(max, -1e20f);
    Ramp(c, -7.3f, 12.9f);
    for (int i = 0; i < c.m_arrayNode.GetSize(); ++i) c.m_arrayNode[i].value[1] = 4;
    c.m_bAltIndex = 2; // only 1 selects the alternate index
    c.GetMinMaxZ(min, max);
    EXPECT_FLOAT_EQ(min, -7.3f);
    c.m_bAltIndex = 1;
    c.GetMinMaxZ(min, max);
    EXPECT_EQ(min, 4.0f);
    EXPECT_EQ(max, 4.0f);

    c.SetCurColor(0, b.get());
    EXPECT_STREQ(b->m_szCurColor, "0");
    c.m_arrayDGXColor.Add(1);
    c.m_arrayDGXColor.Add(3);
    const char* want[] = {"1", "3", "1", "3"};
    for (int k = 0; k < 4; ++k) {
        c.SetCurColor(k, b.get());
        EXPECT_STREQ(b->m_szCurColor, want[k]);
    }
}

// Step 5 over -7.3 .. 12.9: the levels -5, 0, 5, 10, each in its colour, each line labelled with
// the defaults (height 0.5 times the scale, one decimal, colour 5).
TEST_F(DrawTest, StepTracingWritesEachLevelInItsColour)
{
    CChang c;
    Ramp(c, -7.3f, 12.9f);
    c.m_arrayDGXColor.Add(1);
    c.m_arrayDGXColor.Add(3);
    ASSERT_EQ(c.Trace(5, b.get(), 10), 1);
    const std::vector<ACAD_TEXT*> texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    const char* labels[] = {"-5.0", "0.0", "5.0", "10.0"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(texts[i]->Text, labels[i]);
        EXPECT_EQ(texts[i]->m_Color, 5);
        EXPECT_EQ(texts[i]->Opaque, 1);
        EXPECT_FLOAT_EQ(texts[i]->Height, TextHeight(5));
    }
    // Each level's lines stand at x = (level + 7.3) / 20.2 * 4 (times the scale 10).
    std::map<int, int> colourOfLevel;
    for (ACAD_LINE* l : Lines()) {
        const float level = l->x1 / 10 / 4 * 20.2f - 7.3f;
        const int k = static_cast<int>(std::lround(level / 5));
        EXPECT_NEAR(level, 5 * k, 1e-3);
        EXPECT_NEAR(l->x1, l->x2, 1e-3); // vertical lines
        colourOfLevel[k] = l->m_Color;
    }
    EXPECT_EQ(colourOfLevel, (std::map<int, int>{{-1, 1}, {0, 3}, {1, 1}, {2, 3}}));
    EXPECT_TRUE(AllFinite(*b));
}

// The level list: widths once times the scale, label heights twice, and the label height kept.
TEST_F(DrawTest, LevelListTracing)
{
    CChang c;
    Ramp(c, 0, 4);
    c.AddDengGaoZhi(1.5f, 0.1f, 0.5f, 6);
    ASSERT_EQ(c.Trace(b.get(), 2), 1);
    EXPECT_FLOAT_EQ(c.m_fTextHeight, 1);
    EXPECT_TRUE(Lines().empty());
    const std::vector<ACAD_POLYLINE*> plines = Plines();
    ASSERT_FALSE(plines.empty());
    std::unique_ptr<CBase_SGT> r(NewMemDxf(nullptr));
    r->MoveTo(0, 0);
    const float width = Vertices(*r->PlineTo(1, 0, 0.2f, 0.2f))[0]->StartWidth;
    for (ACAD_POLYLINE* p : plines) {
        EXPECT_EQ(p->m_Color, 6);
        EXPECT_FLOAT_EQ(Vertices(*p)[0]->StartWidth, width);
    }
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_FLOAT_EQ(Texts()[0]->Height, TextHeight(2));
}

// Segments, widths and where the label goes along lines of 2, 3 and 5 points.
TEST_F(DrawTest, LabelsStandAfterTheMiddleSegment)
{
    CChang c;
    c.m_fCurLevel = 12.34f;
    auto addLine = [&](int n) {
        auto* line = new CDengGaoDianArray;
        for (int i = 0; i < n; ++i) {
            CDengGaoDian p{0, 0, 0, static_cast<float>(-i), 0, 0};
            line->Add(p);
        }
        c.m_arrayDGX.Add(line);
    };
    struct Case {
        int points;
        float width;
        size_t segments, lines, labelAfter; // entities written before the label
        bool labelled;
    } cases[] = {{2, 0, 1, 1, 0, false}, {3, 0, 2, 2, 2, true}, {5, 1e-7f, 4, 0, 3, true}};
    for (const Case& k : cases) {
        std::unique_ptr<CBase_SGT> d(NewMemDxf(nullptr));
        c.Clear_m_arrayDGX();
        addLine(k.points);
        c.DrawDengGaoXian(d.get(), 0, 0, 1, k.width);
        const std::vector<ACAD_ENTITY*> all = Entities(*d);
        EXPECT_EQ(all.size(), k.segments + (k.labelled ? 1 : 0)) << k.points;
        EXPECT_EQ(Of<ACAD_LINE>(*d, ACAD_LINE_TYPE).size(), k.lines) << k.points;
        if (!k.labelled) continue;
        ASSERT_EQ(all[k.labelAfter]->GetType(), ACAD_TEXT_TYPE) << k.points;
        auto* t = static_cast<ACAD_TEXT*>(all[k.labelAfter]);
        EXPECT_STREQ(t->Text, "12.3");
    }
    c.m_nDecimal = 0;
    c.m_fCurLevel = 10;
    std::unique_ptr<CBase_SGT> d(NewMemDxf(nullptr));
    c.Clear_m_arrayDGX();
    addLine(3);
    c.DrawDengGaoXian(d.get(), 0, 0, 1, 0);
    ASSERT_EQ(Of<ACAD_TEXT>(*d, ACAD_TEXT_TYPE).size(), 1u);
    EXPECT_STREQ(Of<ACAD_TEXT>(*d, ACAD_TEXT_TYPE)[0]->Text, "10");
    // The segment after a label takes the line colour again.
    EXPECT_EQ(Of<ACAD_TEXT>(*d, ACAD_TEXT_TYPE)[0]->m_Color, 5);
}

// A radial field traced into a drawing from the level list: one closed loop and one label per
// level, every segment at its level's distance from the centre.
TEST_F(DrawTest, RadialFieldTracedIntoADrawing)
{
    CChang c;
    GridField(c, 10, 10, [](float x, float y) { return std::hypot(x - 5.0f, y - 5.0f); });
    const float levels[] = {1.3f, 2.8f, 4.1f};
    for (int i = 0; i < 3; ++i) c.AddDengGaoZhi(levels[i], 0, 0.2f, i + 1);
    ASSERT_EQ(c.Trace(b.get(), 1), 1);
    EXPECT_EQ(Texts().size(), 3u);
    std::map<int, int> segments;
    for (ACAD_LINE* l : Lines()) {
        const float r1 = std::hypot(l->x1 - 5, l->y1 - 5), r2 = std::hypot(l->x2 - 5, l->y2 - 5);
        ASSERT_GE(l->m_Color, 1);
        ASSERT_LE(l->m_Color, 3);
        EXPECT_NEAR(r1, levels[l->m_Color - 1], 0.1);
        EXPECT_NEAR(r2, levels[l->m_Color - 1], 0.1);
        ++segments[l->m_Color];
    }
    EXPECT_EQ(segments.size(), 3u);
    // The last level's loop, kept by the field, closes on itself.
    ASSERT_EQ(c.m_arrayDGX.GetSize(), 1);
    const std::vector<CDengGaoDian> loop = Line(c, 0);
    EXPECT_EQ(static_cast<int>(loop.size()) - 1, segments[3]);
    EXPECT_NEAR(loop.front().x, loop.back().x, 1e-5);
    EXPECT_NEAR(loop.front().y, loop.back().y, 1e-5);
    EXPECT_TRUE(AllFinite(*b));
}

TEST_F(DrawTest, NetIn2DAnd3D)
{
    CChang c;
    GridField(c, 1, 1, [](float x, float y) { return x + 2 * y; });
    c.m_arrayNode[2].value[0] = 1.5f;
    c.m_arrayNode[2].value[1] = 7;
    ASSERT_EQ(c.DrawNet(b.get(), 0, 0, 1, 1), 1);
    EXPECT_EQ(Lines().size(), 6u);
    ASSERT_EQ(Texts().size(), 4u);
    EXPECT_STREQ(Texts()[2]->Text, "(3)1.500");
    EXPECT_EQ(Texts()[2]->Angle, 0);
    // A tenth of the mean first edge: (1 + sqrt 2) / 2 / 10.
    EXPECT_FLOAT_EQ(Texts()[2]->Height, TextHeight(0.12071068f));

    std::unique_ptr<CDXF_3D> d(NewMem3DDxf());
    d->SetCurColor(2);
    c.DrawNet3D(d.get(), 0, 0, 0, 1, 0);
    EXPECT_STREQ(d->m_szCurColor, "2");
    c.m_arrayTri[0].m_nNode[1] = 0; // skipped, but counted in the label height
    c.DrawNet3D(d.get(), 0, 0, 0, 1, 1);
    EXPECT_STREQ(d->m_szCurColor, "7");
    const std::vector<ACAD_3DFACE*> faces = Of<ACAD_3DFACE>(*d, ACAD_3DFACE_TYPE);
    ASSERT_EQ(faces.size(), 3u);
    for (ACAD_3DFACE* f : faces) {
        EXPECT_EQ(f->x4, f->x3);
        EXPECT_EQ(f->y4, f->y3);
        EXPECT_EQ(f->z4, f->z3);
    }
    EXPECT_TRUE(Of<ACAD_LINE>(*d, ACAD_LINE_TYPE).empty());
    const std::vector<ACAD_TEXT*> labels = Of<ACAD_TEXT>(*d, ACAD_TEXT_TYPE);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_STREQ(labels[2]->Text, "(3)7.000"); // the alternate value
}

// 3D contour lines stand at value[0] along the edge, whatever index is traced.
TEST_F(DrawTest, ThreeDContoursTakeTheirHeightFromTheNet)
{
    CChang c;
    GridField(c, 4, 4, [](float x, float) { return x; });
    for (int i = 0; i < c.m_arrayNode.GetSize(); ++i) {
        CChangNode& n = c.m_arrayNode[i];
        n.value[1] = n.x;
        n.value[0] = 3 * n.y;
    }
    c.m_nCurIndex = 1;
    std::unique_ptr<CDXF_3D> d(NewMem3DDxf());
    ASSERT_EQ(c.Trace3D(1, d.get(), 2), 1);
    const std::vector<ACAD_LINE*> lines = Of<ACAD_LINE>(*d, ACAD_LINE_TYPE);
    ASSERT_FALSE(lines.empty());
    // The 3D builder writes (x, y, z) through its matrix; the lines stay in the planes of
    // constant field x, rising with field y.
    std::unique_ptr<CDXF_3D> ref(NewMem3DDxf());
    for (ACAD_LINE* l : lines) {
        EXPECT_TRUE(std::isfinite(l->z1) && std::isfinite(l->z2));
    }
    ref->Draw_Line(0, 2, 6, 0, 2, 6, 1);
    const ACAD_LINE* r = Of<ACAD_LINE>(*ref, ACAD_LINE_TYPE)[0];
    bool found = false;
    for (ACAD_LINE* l : lines)
        if (std::fabs(l->x1 - r->x1) < 1e-3 && std::fabs(l->y1 - r->y1) < 1e-3 &&
            std::fabs(l->z1 - r->z1) < 1e-3)
            found = true;
    EXPECT_TRUE(found) << "no crossing at field (0, 1) with height 3, scaled by 2";
}

} // namespace
