// The document's drawing, extents and hit tests over the entity list, with and without the
// quadtree: which entities a view draws and in what order, the level of detail of small nodes,
// and which entities a pick finds. The entities here are probes that log their calls.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "RenderTest.h"

using namespace v3dtest;

namespace {

const float kPlanB = 1.5707964f;

// An entity of a given extent that logs its draws and answers hit tests by its extent's
// outline.
class Probe : public ACAD_ENTITY {
public:
    Probe(std::vector<std::string>* log, const char* name, CFRect box)
        : m_log(log), m_name(name), m_box(box)
    {}
    ACAD_Entity_Type GetType() override { return ACAD_LINE_TYPE; }
    CFRect GetFRect() override { return m_box; }
    CFRect GetFRect3D(float a, float) override
    {
        return CFRect(m_box.x1 + a, m_box.y1, m_box.x2 + a, m_box.y2);
    }
    void Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy) override
    {
        EXPECT_EQ(m_pDXF != nullptr ? m_pDXF->m_pCoor : nullptr, pCoor);
        EXPECT_EQ(G_SafeDC.m_pDC, pDC);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0);
        m_log->push_back(m_name);
    }
    void Draw3D(CDC*, CFCoor*, float a, float b) override
    {
        m_log->push_back(m_name + "@" + std::to_string(a) + "," + std::to_string(b));
    }
    int HitTest(const CFRegion& region, int mode, float, float) override
    {
        m_log->push_back(m_name);
        return RegionInRegionTest(region, CFRegion(m_box), mode);
    }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    CFRect m_box;
};

// A text on an opaque background that logs its draws.
class ProbeText : public ACAD_TEXT {
public:
    ProbeText(std::vector<std::string>* log, const char* name, CFRect box)
        : m_log(log), m_name(name), m_box(box)
    {
        Opaque = 1;
    }
    CFRect GetFRect() override { return m_box; }
    void Draw(CDC*, CFCoor*, float, float) override { m_log->push_back(m_name); }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    CFRect m_box;
};

class DocumentDrawTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        saved = G_cCADPlatOption;
        doc.m_bMemDxf = 1;
        // One world unit per pixel, world y up, world (0, 600) at pixel (0, 0).
        coor.Init(CFPoint(0, 600, 0), 1.0f, 1);
    }
    void TearDown() override
    {
        G_cCADPlatOption = saved;
        RenderTest::TearDown();
    }
    Probe* Add(const char* name, float x1, float y1, float x2, float y2)
    {
        Probe* p = new Probe(&log, name, CFRect(x1, y1, x2, y2));
        doc.m_EntityList.AddTail(p);
        return p;
    }
    // What one plan draw into an 800 x 600 target drew, clipped to the rectangle.
    std::vector<std::string> Drawn(CRect clip)
    {
        log.clear();
        MemoryTarget t(800, 600);
        doc.Draw(&t.dc, &coor, clip);
        return log;
    }
    std::vector<std::string> Picked(const CFRect& pick, int mode, int* answer)
    {
        log.clear();
        *answer = doc.HitTest(pick, mode, 0.0f, kPlanB);
        return log;
    }

    CWQCADPlatOption saved;
    DXF doc;
    CFCoor coor;
    std::vector<std::string> log;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(DocumentDrawTest, ExtentsJoinTheEntities)
{
    EXPECT_TRUE(doc.GetFRect().IsFRectNull(1e-9f)); // empty document
    Add("a", 10, 20, 30, 40);
    Add("b", -5, 25, 12, 60);
    const CFRect r = doc.GetFRect();
    EXPECT_EQ(r.x1, -5);
    EXPECT_EQ(r.y1, 20);
    EXPECT_EQ(r.x2, 30);
    EXPECT_EQ(r.y2, 60);
    const CFRect r3 = doc.GetFRect3D(100, 0); // each entity's own projected extent
    EXPECT_EQ(r3.x1, 95);
    EXPECT_EQ(r3.x2, 130);
    for (POSITION pos = doc.m_EntityList.GetHeadPosition(); pos != nullptr;)
        EXPECT_EQ(static_cast<ACAD_ENTITY*>(doc.m_EntityList.GetNext(pos))->m_pDXF, &doc);
}

TEST_F(DocumentDrawTest, WithoutAQuadtreeTheEntitiesMeetingTheViewAreDrawn)
{
    // The view shows world (0, 0) - (800, 600).
    Add("inside", 100, 100, 200, 200);
    Add("across the border", 790, 300, 900, 310);
    Add("outside", 900, 100, 950, 150);
    Add("below", 100, -50, 200, -1);
    // Its only part in the view lies within 0.001 of the world origin.
    Add("at the origin", -50, -50, 0.0005f, 0.0005f);
    EXPECT_EQ(Drawn(CRect(0, 0, 800, 600)),
              (Names{"inside", "across the border", "at the origin"}));
    // An empty clip rectangle draws everything.
    EXPECT_EQ(Drawn(CRect(0, 0, 0, 0)).size(), 5u);
}

TEST_F(DocumentDrawTest, DrawingSetsTheTargetAndTheTransform)
{
    Add("a", 1, 1, 2, 2);
    MemoryTarget t(100, 100);
    t.dc.SetBkMode(OPAQUE);
    CFCoor other;
    doc.Draw(&t.dc, &other, CRect(0, 0, 0, 0));
    EXPECT_EQ(doc.m_pCoor, &other);
    EXPECT_EQ(G_SafeDC.m_pDC, &t.dc);
    EXPECT_EQ(t.dc.GetBkMode(), TRANSPARENT);

    // A file document draws nothing, in plan and in the two-angle view.
    doc.m_bMemDxf = 0;
    log.clear();
    doc.Draw(&t.dc, &coor, CRect(0, 0, 0, 0));
    doc.Draw3D(&t.dc, &coor, 0.5f, 0.25f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(doc.m_pCoor, &coor);
}

TEST_F(DocumentDrawTest, TwoAngleViewDrawsEveryEntityInListOrder)
{
    Add("a", 1000, 1000, 2000, 2000); // far outside any view: no culling
    Add("b", 1, 1, 2, 2);
    MemoryTarget t(100, 100);
    doc.Draw3D(&t.dc, &coor, 0.5f, 0.25f);
    EXPECT_EQ(log, (Names{"a@0.500000,0.250000", "b@0.500000,0.250000"}));
    EXPECT_EQ(G_SafeDC.m_pDC, &t.dc);
}

TEST_F(DocumentDrawTest, OpaqueTextsAreDrawnAfterEverythingElse)
{
    doc.m_EntityList.AddTail(new ProbeText(&log, "opaque text", CFRect(10, 10, 50, 20)));
    Add("line", 0, 15, 60, 15);
    ACAD_TEXT* plain = new ProbeText(&log, "plain text", CFRect(10, 30, 50, 40));
    plain->Opaque = 0;
    doc.m_EntityList.AddTail(plain);
    const Names expected{"line", "plain text", "opaque text"};
    EXPECT_EQ(Drawn(CRect(0, 0, 800, 600)), expected);
    doc.CreateQuadTree();
    EXPECT_EQ(Drawn(CRect(0, 0, 800, 600)), expected);
}

TEST_F(DocumentDrawTest, WithAQuadtreeTheViewIsSearchedWithTheMarginAroundIt)
{
    // A grid of small entities over a large drawing, so that the tree has deep nodes.
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) {
            const std::string name = std::to_string(i) + "," + std::to_string(j);
            Probe* p =
                new Probe(&log, name.c_str(),
                          CFRect(i * 100.0f + 1, j * 100.0f + 1, i * 100.0f + 9, j * 100.0f + 9));
            doc.m_EntityList.AddTail(p);
        }
    doc.CreateQuadTree();
    ASSERT_NE(doc.m_pQuadTree, nullptr);
    // The view is world x 1000 .. 1800, y 1000 .. 1600.
    coor.Init(CFPoint(1000, 1600, 0), 1.0f, 1);
    const Names drawn = Drawn(CRect(0, 0, 800, 600));
    auto has = [&](const char* n) {
        return std::find(drawn.begin(), drawn.end(), n) != drawn.end();
    };
    EXPECT_TRUE(has("12,12"));
    // Along the border of the view, inside and just outside it.
    EXPECT_TRUE(has("10,10"));
    EXPECT_TRUE(has("17,15"));
    EXPECT_TRUE(has("18,12")); // x 1801 .. 1809: just right of the view, within the margin
    EXPECT_TRUE(has("12,16")); // y 1601 .. 1609: just above it
    // Far away.
    EXPECT_FALSE(has("0,0"));
    EXPECT_FALSE(has("30,30"));
    // Every entity of the view, each once.
    for (int i = 10; i < 18; ++i)
        for (int j = 10; j < 16; ++j)
            EXPECT_TRUE(has((std::to_string(i) + "," + std::to_string(j)).c_str()));
    std::vector<std::string> sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_LT(drawn.size(), 400u);
    // An empty clip rectangle draws everything, with a quadtree too.
    EXPECT_EQ(Drawn(CRect(0, 0, 0, 0)).size(), 1600u);
}

TEST_F(DocumentDrawTest, EntitiesTheTreeCannotHoldAreStillDrawnAndPicked)
{
    // Without looseness the root box is the document's extent, and the entities on its border
    // are not strictly inside it.
    G_cCADPlatOption.m_fQuadTreeRatio = 0;
    Add("left", 0, 0, 10, 600);
    Add("middle", 300, 300, 310, 310);
    Add("right", 790, 0, 800, 10);
    doc.CreateQuadTree();
    EXPECT_EQ(Drawn(CRect(0, 0, 800, 600)), (Names{"middle", "left", "right"}));
    int hit = -1;
    EXPECT_EQ(Picked(CFRect(785, -1, 805, 12), 0, &hit).back(), "right");
    EXPECT_EQ(hit, 1);

    // A document whose entities all lie on one vertical line.
    doc.ClearAllEntity();
    G_cCADPlatOption = saved;
    Add("low", 100, 100, 100, 200);
    Add("high", 100, 300, 100, 400);
    doc.CreateQuadTree();
    Names drawn = Drawn(CRect(0, 0, 800, 600));
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (Names{"high", "low"}));
}

TEST_F(DocumentDrawTest, TheTreeGoesWhenTheEntityListChanges)
{
    Add("a", 10, 10, 20, 20);
    Probe* b = Add("b", 30, 30, 40, 40);
    doc.CreateQuadTree();
    ASSERT_NE(doc.m_pQuadTree, nullptr);
    // An entity added after the tree was built is drawn: the tree is dropped.
    Add("c", 50, 50, 60, 60);
    EXPECT_EQ(Drawn(CRect(0, 0, 800, 600)), (Names{"a", "b", "c"}));
    EXPECT_EQ(doc.m_pQuadTree, nullptr);

    // An entity removed and deleted is never reached through the tree.
    doc.CreateQuadTree();
    doc.m_EntityList.RemoveAt(doc.m_EntityList.Find(b));
    delete b;
    EXPECT_EQ(Drawn(CRect(0, 0, 800, 600)), (Names{"a", "c"}));
    int hit = -1;
    EXPECT_EQ(Picked(CFRect(0, 0, 100, 100), 1, &hit), (Names{"a", "c"}));
    EXPECT_EQ(hit, 1);

    // Rebuilt: drawn through the tree again.
    doc.CreateQuadTree();
    EXPECT_NE(doc.m_pQuadTree, nullptr);
    EXPECT_EQ(Drawn(CRect(0, 0, 800, 600)).size(), 2u);
    EXPECT_NE(doc.m_pQuadTree, nullptr);
}

TEST_F(DocumentDrawTest, SmallNodesAreBoxedOrSkipped)
{
    // One entity (0, 0) - (10, 10) in a tree of one level: the root box is (-1, -1) - (11, 11),
    // 12 units wide, and is drawn at n / 12 pixels per unit.
    G_cCADPlatOption.m_nQuadTreeDepth = 1;
    Add("a", 0, 0, 10, 10);
    doc.CreateQuadTree();
    const struct {
        int pixels;
        bool simplify;
        bool entityDrawn;
        int rectangles;
    } cases[] = {
        {2, true, false, 0}, {3, true, false, 1}, {8, true, false, 1},
        {9, true, true, 0},  {2, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        G_cCADPlatOption.m_bSimplifyDocument = c.simplify ? 1 : 0;
        coor.Init(CFPoint(-1, 50, 0), c.pixels / 12.0f, 1);
        log.clear();
        MemoryTarget t(100, 100);
        doc.Draw(&t.dc, &coor, CRect(0, 0, 100, 100));
        EXPECT_EQ(!log.empty(), c.entityDrawn);
        const std::vector<GdiRecord> rects = Only(Log(t.dc), GdiOp::Rectangle);
        ASSERT_EQ(static_cast<int>(rects.size()), c.rectangles);
        if (c.rectangles == 1) {
            // The node's pixel rectangle, (0, y) - (n, y - n) with y the pixel of world -1.
            const int y = static_cast<int>(std::floor((50 + 1) * c.pixels / 12.0f + 0.5f));
            EXPECT_EQ(rects[0].args, (std::vector<int>{0, y - c.pixels, c.pixels, y}));
        }
    }
}

TEST_F(DocumentDrawTest, HitTestsWithoutATree)
{
    int hit = -1;
    Picked(CFRect(0, 0, 1, 1), 1, &hit);
    EXPECT_EQ(hit, 1); // window selection over nothing
    Picked(CFRect(0, 0, 1, 1), 0, &hit);
    EXPECT_EQ(hit, 0);

    Add("a", 10, 10, 20, 20);
    Add("b", 30, 30, 40, 40);
    const struct {
        CFRect pick;
        int mode;
        int answer;
        Names tested;
    } cases[] = {
        {CFRect(0, 0, 50, 50), 1, 1, {"a", "b"}},
        {CFRect(0, 0, 25, 25), 1, 0, {"a", "b"}}, // stops at the first miss
        {CFRect(0, 0, 25, 25), 0, 1, {"a"}},      // stops at the first hit
        {CFRect(35, 35, 50, 50), 0, 1, {"a", "b"}},
        {CFRect(60, 60, 70, 70), 0, 0, {"a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Picked(c.pick, c.mode, &hit), c.tested);
        EXPECT_EQ(hit, c.answer);
        // The region form answers the same.
        EXPECT_EQ(doc.HitTest(CFRegion(c.pick), c.mode, 0, kPlanB), c.answer);
    }
}

TEST_F(DocumentDrawTest, HitTestsThroughTheTreeSearchThePickedArea)
{
    for (int i = 0; i < 20; ++i) {
        const std::string name = std::to_string(i);
        doc.m_EntityList.AddTail(new Probe(
            &log, name.c_str(), CFRect(i * 100.0f + 1000, 5000, i * 100.0f + 1010, 5010)));
    }
    doc.CreateQuadTree();
    // The transform's view rectangle is zero, as it is on screen; the pick lies far from it.
    coor.m_rcView = CRect(0, 0, 0, 0);
    doc.m_pCoor = &coor;
    int hit = -1;
    Names tested = Picked(CFRect(1495, 4990, 1520, 5020), 0, &hit);
    EXPECT_EQ(hit, 1);
    EXPECT_LT(tested.size(), 20u);
    EXPECT_EQ(tested.back(), "5");
    // No candidates hit nothing, in both modes.
    for (int mode : {0, 1}) {
        EXPECT_TRUE(Picked(CFRect(-900, -900, -800, -800), mode, &hit).empty());
        EXPECT_EQ(hit, 0) << mode;
    }
    // A window selection answers as the walk over every entity does: entities outside the
    // pick's box cannot lie in it.
    for (const CFRect& pick : {CFRect(1495, 4990, 1520, 5020), CFRect(990, 4990, 3000, 5020),
                               CFRect(990, 4990, 2000, 5020)}) {
        Picked(pick, 1, &hit);
        G_cCADPlatOption.m_bQuadTreeHitTest = 0;
        EXPECT_EQ(hit, doc.HitTest(pick, 1, 0, kPlanB));
        G_cCADPlatOption.m_bQuadTreeHitTest = 1;
    }
    Picked(CFRect(990, 4990, 3000, 5020), 1, &hit);
    EXPECT_EQ(hit, 1);

    // With the tree's hit test switched off, every entity is tested.
    G_cCADPlatOption.m_bQuadTreeHitTest = 0;
    EXPECT_EQ(Picked(CFRect(-900, -900, -800, -800), 0, &hit).size(), 20u);
    EXPECT_EQ(hit, 0);
    // The two-angle view picks in projected coordinates: every entity is tested too.
    G_cCADPlatOption.m_bQuadTreeHitTest = 1;
    log.clear();
    EXPECT_EQ(doc.HitTest(CFRect(-900, -900, -800, -800), 0, 0.5f, 0.5f), 0);
    EXPECT_EQ(log.size(), 20u);
}

TEST_F(DocumentDrawTest, ExtremePointsCountEveryEntity)
{
    ACAD_HATCH* h = new ACAD_HATCH;
    CArray<float, float> x, y, bulge;
    for (float v : {100.0f, 140.0f, 140.0f}) x.Add(v);
    for (float v : {-20.0f, -20.0f, 30.0f}) y.Add(v);
    for (int i = 0; i < 3; ++i) bulge.Add(0);
    h->setBoundary(1, x, y, bulge);
    h->z = 7;
    doc.m_EntityList.AddTail(h);
    const CFPoint hi = doc.Get_Max_Point(), lo = doc.Get_Min_Point();
    EXPECT_EQ(hi.x, 140);
    EXPECT_EQ(hi.y, 30);
    EXPECT_EQ(hi.z, 7);
    EXPECT_EQ(lo.x, 100);
    EXPECT_EQ(lo.y, -20);
    EXPECT_EQ(lo.z, 7);
}
