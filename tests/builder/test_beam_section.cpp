// Beam sections: outline and slabs, axis, stirrup, rows of bars in layers with their call-outs,
// dimensions; refused calls; a whole section saved and read back by python3-ezdxf. Bar strings
// are written with octal escapes: \202 is the grade-1 character, \203 grade 2.
#include "tests/builder/SymbolTest.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "tests/common/Ezdxf.h"
#include "tests/builder/Picture.h"

namespace v3dtest {
namespace {

using Row = CBase_SGT::CLiangZongJin;
using Layer = CBase_SGT::CLiangZongJin::LAYER;
using Bar = CBase_SGT::CLiangZongJin::BAR;

// A row record with room for its layers right behind its header, allocated to the byte so that a
// read past the last layer is caught by the address checker.
class RowBuf {
public:
    RowBuf(int positions, const std::vector<std::vector<Bar>>& layers)
        : mem_(new unsigned char[sizeof(Row) + layers.size() * sizeof(Layer)]())
    {
        Row* r = row();
        r->nPositions = positions;
        r->nLayers = static_cast<int>(layers.size());
        for (size_t l = 0; l < layers.size(); ++l) {
            Layer& ly = r->Layers()[l];
            ly.nMarkCount = 0;
            ly.nBarCount = static_cast<int>(layers[l].size());
            for (size_t i = 0; i < layers[l].size() && i < 50; ++i) ly.Bars[i] = layers[l][i];
        }
    }
    Row* row() { return reinterpret_cast<Row*>(mem_.get()); }
    Layer& layer(int l) { return row()->Layers()[l]; }

private:
    std::unique_ptr<unsigned char[]> mem_;
};

class Beam : public SymbolTest {
protected:
    // The standard section of the tests: scale 20 (k = 5), b 300, h 600, no slabs.
    int Draw(Row* top = nullptr, Row* bottom = nullptr, Row* left = nullptr, Row* right = nullptr,
             CBase_SGT::CLiangGuJin* st = nullptr)
    {
        return b->Draw_Liang_Section(0, 0, 20, 300, 600, 0, 0, 0, 0, 0, 0, 0, nullptr, "1", top,
                                     bottom, left, right, st != nullptr ? st : &stirrup, nullptr);
    }
    // Dots (two-vertex closed polylines with bulges) by their centres.
    std::vector<std::pair<float, float>> Dots()
    {
        std::vector<std::pair<float, float>> out;
        for (ACAD_POLYLINE* p : Plines()) {
            std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*p);
            if (v.size() == 2 && v[0]->Bulge == 1)
                out.push_back({v[0]->x, (v[0]->y + v[1]->y) / 2});
        }
        return out;
    }
    int TextsEqual(const std::string& s)
    {
        int n = 0;
        for (ACAD_TEXT* t : Texts()) n += s == t->Text;
        return n;
    }
    int CirclesAt(float x, float y)
    {
        int n = 0;
        for (ACAD_CIRCLE* c : Circles())
            n += std::fabs(c->x - x) < 1e-2f && std::fabs(c->y - y) < 1e-2f;
        return n;
    }
    bool HasLine(const ModelSeg& s)
    {
        for (ACAD_LINE* l : Lines())
            if (std::fabs(l->x1 - s.x1) < 1e-2f && std::fabs(l->y1 - s.y1) < 1e-2f &&
                std::fabs(l->x2 - s.x2) < 1e-2f && std::fabs(l->y2 - s.y2) < 1e-2f)
                return true;
        return false;
    }

    CBase_SGT::CLiangGuJin stirrup{0, 1, 8, 200, 9};
};

TEST_F(Beam, OutlineAxisStirrupAndDimensions)
{
    const float ext = b->m_fDimExtLen[0];
    EXPECT_EQ(Draw(), 1);
    std::vector<ACAD_LINE*> ls = Lines();
    ASSERT_GE(ls.size(), 5u);
    ExpectSegs(std::vector<ACAD_LINE*>(ls.begin(), ls.begin() + 5),
               {{0, 0, 0, 3000},
                {1500, 0, 1500, 3000},
                {0, 0, 1500, 0},
                {0, 3000, 1500, 3000},
                {750, 3300, 750, -1500}},
               1e-2f);
    EXPECT_EQ(CirclesAt(750, -1900), 1);
    EXPECT_EQ(TextsEqual("1"), 1);

    // The stirrup: 1305 x 2805 about the web's middle, in the rebar colour.
    std::vector<ACAD_POLYLINE*> ps = Plines();
    ASSERT_FALSE(ps.empty());
    std::vector<ACAD_POLYLINE::ACAD_VERTEX*> v = Vertices(*ps[0]);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0]->x, 97.5, 1e-2);
    EXPECT_NEAR(v[0]->y, 97.5, 1e-2);
    EXPECT_NEAR(v[2]->x, 1402.5, 1e-2);
    EXPECT_NEAR(v[2]->y, 2902.5, 1e-2);
    EXPECT_FLOAT_EQ(v[0]->StartWidth, 65);
    EXPECT_EQ(ps[0]->m_Color, 1);
    // Its call-out from the right leg at a quarter of the height, with its description and mark.
    EXPECT_TRUE(HasLine({1402.5f, 750, 1902.5f, 750}));
    EXPECT_EQ(TextsEqual("\2028@200"), 1);
    EXPECT_EQ(TextsEqual("9"), 1);

    // The dimensions in model units; the environment is the caller's again.
    EXPECT_EQ(TextsEqual("600"), 1);
    EXPECT_EQ(TextsEqual("300"), 1);
    EXPECT_EQ(b->m_fDimExtLen[0], ext);
    EXPECT_EQ(b->m_fOrgX, 0);
    EXPECT_TRUE(AllFinite(*b));

    // The web's corner goes through the caller's transform.
    b->ClearAllEntity();
    b->m_fOrgX = 100;
    b->m_fScale = 2;
    EXPECT_EQ(b->Draw_Liang_Section(10, 20, 20, 300, 600, 0, 0, 0, 0, 0, 0, 0, nullptr, "1",
                                    nullptr, nullptr, nullptr, nullptr, &stirrup, nullptr),
              1);
    ExpectSegs(std::vector<ACAD_LINE*>{Lines()[0]}, {{120, 40, 120, 6040}}, 1e-2f);
    EXPECT_EQ(b->m_fOrgX, 100);
    EXPECT_EQ(b->m_fScale, 2);
}

TEST_F(Beam, Slabs)
{
    struct Case {
        const char* name;
        float lw, ld, rw, rd;
        int lb, rb;
        std::vector<ModelSeg> first; // the first lines written
    };
    auto C = [](const char* name, float lw, float ld, float rw, float rd, int lb, int rb,
                std::vector<ModelSeg> first) { return Case{name, lw, ld, rw, rd, lb, rb, first}; };
    const Case cases[] = {
        C("left slab, closed by a line", 200, 120, 0, 0, 0, 0,
          {{0, 0, 0, 2400},
           {0, 2400, -1000, 2400},
           {0, 3000, -1000, 3000},
           {-1000, 2400, -1000, 3000},
           {1500, 0, 1500, 3000}}),
        C("left slab, closed by a break", 200, 120, 0, 0, 1, 0,
          {{0, 0, 0, 2400},
           {0, 2400, -1000, 2400},
           {0, 3000, -1000, 3000},
           {-1000, 2150, -1000, 2625}}),
        C("right slab", 0, 0, 100, 120, 0, 0,
          {{0, 0, 0, 3000},
           {1500, 0, 1500, 2400},
           {1500, 2400, 2000, 2400},
           {1500, 3000, 2000, 3000},
           {2000, 2400, 2000, 3000}}),
        C("too thin to count", 200, 0.1f, 200, 0.1f, 1, 1,
          {{0, 0, 0, 3000}, {1500, 0, 1500, 3000}}),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->ClearAllEntity();
        EXPECT_EQ(b->Draw_Liang_Section(0, 0, 20, 300, 600, c.lw, c.ld, c.rw, c.rd, c.lb, c.rb, 0,
                                        nullptr, "1", nullptr, nullptr, nullptr, nullptr, &stirrup,
                                        nullptr),
                  1);
        std::vector<ACAD_LINE*> ls = Lines();
        ASSERT_GE(ls.size(), c.first.size());
        ExpectSegs(
            std::vector<ACAD_LINE*>(ls.begin(), ls.begin() + static_cast<long>(c.first.size())),
            c.first, 1e-2f);
    }
}

TEST_F(Beam, RowsLayersAndCallOuts)
{
    RowBuf top(5,
               {{{2, 20, 0, 1}, {2, 22, 2, 1}, {3, 25, 4, 2}}, {{2, 16, 1, 4}}, {{2, 16, 3, 5}}});
    RowBuf bottom(5, {{{2, 20, 7, 6}, {2, 20, -1, 6}}, {{2, 18, 2, 7}}});
    RowBuf left(1, {{{1, 12, 0, 8}, {1, 12, 1, 8}}, {{1, 12, 0, 10}}});
    RowBuf right(3, {{{1, 14, 1, 11}}});
    EXPECT_EQ(Draw(top.row(), bottom.row(), left.row(), right.row()), 1);

    const float c = 178.75f, d = 97.5f;
    const std::vector<std::pair<float, float>> want = {
        {c, 3000 - c},
        {750, 3000 - c},
        {1500 - c, 3000 - c},                 // top, first layer
        {c + 285.625f, 3000 - c - d},         // second layer, one layer down
        {c + 3 * 285.625f, 3000 - c - 2 * d}, // third layer
        {1500 - c, c},
        {c, c},       // bottom: clamped positions
        {750, c + d}, // bottom, second layer
        {c, c},
        {c, 3000 - c},    // left: 2 positions
        {c + d, c},       // left, second layer
        {1500 - c, 1500}, // right: middle of 3
    };
    std::vector<std::pair<float, float>> dots = Dots();
    ASSERT_EQ(dots.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(dots[i].first, want[i].first, 1e-2);
        EXPECT_NEAR(dots[i].second, want[i].second, 1e-2);
    }

    // Rebuilt mark lists and raised positions.
    EXPECT_EQ(top.layer(0).nMarkCount, 2);
    EXPECT_EQ(top.layer(0).nMarks[0], 1);
    EXPECT_EQ(top.layer(0).nMarks[1], 2);
    EXPECT_EQ(top.layer(2).nMarkCount, 1);
    EXPECT_EQ(left.row()->nPositions, 2);
    EXPECT_EQ(right.row()->nPositions, 3);

    // One call-out per mark of a first layer, and of a second layer of the top and bottom rows;
    // the description takes grade and diameter from the group's last bar.
    EXPECT_EQ(CirclesAt(3500, 3500), 2);  // top, marks 1 and 2
    EXPECT_EQ(CirclesAt(3500, 4200), 1);  // top, second layer
    EXPECT_EQ(CirclesAt(3500, -500), 1);  // bottom
    EXPECT_EQ(CirclesAt(3500, -1200), 1); // bottom, second layer
    EXPECT_EQ(CirclesAt(-2300, 1500), 1); // left side, mode 4
    EXPECT_EQ(CirclesAt(3800, 1500), 1);  // right side
    EXPECT_EQ(TextsEqual("2\20322"), 1);
    EXPECT_EQ(TextsEqual("1\20425"), 1);
    EXPECT_EQ(TextsEqual("2\20320"), 1);
    EXPECT_EQ(TextsEqual("5"), 0);  // the top row's third layer has no call-out
    EXPECT_EQ(TextsEqual("10"), 0); // nor the left row's second
    // The top call-out's leaders at 45 degrees from its bars up to the label's height.
    EXPECT_TRUE(HasLine({c, 3000 - c, c + 678.75f, 3500}));
    EXPECT_TRUE(HasLine({c + 678.75f, 3500, 3250, 3500}));
    EXPECT_TRUE(AllFinite(*b));
}

// The bar arrays hold 50 entries: a larger count reads and writes no further, a negative one
// draws no bar; a grade without a character gives an empty description, not an earlier one.
TEST_F(Beam, CountsAndGradesOutsideTheirRange)
{
    std::vector<Bar> bars;
    for (int i = 0; i < 50; ++i) bars.push_back({2, 20, i % 5, i + 1});
    RowBuf top(5, {bars});
    top.layer(0).nBarCount = 80;
    RowBuf bottom(5, {{{0, 20, 1, 3}}});
    RowBuf left(5, {{}});
    left.layer(0).nBarCount = -5;
    EXPECT_EQ(Draw(top.row(), bottom.row(), left.row()), 1);
    EXPECT_EQ(Dots().size(), 51u);
    EXPECT_EQ(top.layer(0).nMarkCount, 50);
    EXPECT_EQ(left.layer(0).nMarkCount, 0);
    // The bottom group's description is empty, not the one before it.
    EXPECT_EQ(TextsEqual("1\20320"), 50);
    EXPECT_EQ(CirclesAt(3500, -500), 1);

    b->ClearAllEntity();
    CBase_SGT::CLiangGuJin plain{0, 0, 8, 200, 9};
    EXPECT_EQ(Draw(nullptr, nullptr, nullptr, nullptr, &plain), 1);
    for (ACAD_TEXT* t : Texts()) EXPECT_EQ(std::string(t->Text).find('@'), std::string::npos);
}

TEST_F(Beam, RefusedCalls)
{
    struct Case {
        const char* name;
        float scale;
        bool stirrup;
        const char* box;
    };
    const Case cases[] = {
        {"no stirrup", 20, false, "Draw_Liang_Section: the stirrup is missing"},
        {"scale 0", 0, true, "Draw_Liang_Section: the scale is not positive"},
        {"negative scale", -20, true, "Draw_Liang_Section: the scale is not positive"},
        {"NaN scale", std::nanf(""), true, "Draw_Liang_Section: the scale is not positive"},
    };
    RowBuf top(5, {{{2, 20, 0, 1}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->ClearAllEntity();
        Boxes();
        EXPECT_EQ(b->Draw_Liang_Section(0, 0, c.scale, 300, 600, 0, 0, 0, 0, 0, 0, 0, nullptr, "1",
                                        top.row(), nullptr, nullptr, nullptr,
                                        c.stirrup ? &stirrup : nullptr, nullptr),
                  0);
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
    }
    // Out of memory for the saved environment: reported, nothing drawn, the environment kept.
    b->ClearAllEntity();
    {
        v3dtest::AllocFailure refuse(0, 1);
        EXPECT_EQ(Draw(top.row()), 0);
    }
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Out of memery in Draw_Liang_Section"});
    EXPECT_EQ(b->m_fOrgX, 0);
}

// The sample section: a left slab closed by a break, a top row, two bottom layers, a stirrup,
// call-outs and dimensions.
class WholeBeam : public Beam {
protected:
    void SetUp() override
    {
        Beam::SetUp();
        ASSERT_EQ(b->Draw_Liang_Section(0, 0, 20, 300, 600, 200, 120, 0, 0, 1, 0, 0, nullptr, "A",
                                        top.row(), bottom.row(), nullptr, nullptr, &stirrup,
                                        nullptr),
                  1);
    }
    RowBuf top{4, {{{2, 18, 0, 1}, {2, 18, 3, 1}}}};
    RowBuf bottom{5,
                  {{{2, 25, 0, 2}, {2, 25, 2, 3}, {2, 25, 4, 2}}, {{2, 22, 0, 4}, {2, 22, 4, 4}}}};
};

// Saved as DXF and read back by ezdxf.
TEST_F(WholeBeam, ReadByEzdxf)
{
    const std::string path = tmp.File("beam.dxf");
    ASSERT_EQ(b->Write_MemDxf_To_File(path.c_str()), 1);

    V3D_REQUIRE_EZDXF();
    const std::string script = tmp.Write("probe.py", R"(import sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
c = collections.Counter(e.dxftype() for e in msp)
texts = [e.dxf.text for e in msp if e.dxftype() == 'TEXT']
dots = [e for e in msp if e.dxftype() == 'POLYLINE' and len(e) == 2 and e.is_closed]
print(' '.join('%s=%d' % kv for kv in sorted(c.items())))
print('dots=%d' % len(dots))
print('600' in texts, '300' in texts, 'A' in texts)
)");
    std::string out;
    ASSERT_EQ(RunPythonScript(script, {path}, out), 0) << out;
    // 7 dots; 6 circles: the axis, the stirrup's mark and four bar marks.
    EXPECT_NE(out.find("dots=7"), std::string::npos) << out;
    EXPECT_NE(out.find("CIRCLE=6"), std::string::npos) << out;
    EXPECT_NE(out.find("True True True"), std::string::npos) << out;
}

// Drawn by the document at its extent into a white picture and kept as a golden image.
TEST_F(WholeBeam, DrawnAsGolden)
{
    ExpectMatchesGolden(PictureAtExtent(*b, 360, 360), "../builder/beam_section", 8);
}

} // namespace
} // namespace v3dtest
