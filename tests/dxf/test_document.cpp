#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>
#include <string>
#include <vector>

#include "Vantrel3DBIM.h"

namespace {

TEST(Document, NewDocument)
{
    DXF d;
    EXPECT_EQ(d.m_Mode, -1);
    EXPECT_EQ(d.m_bMemDxf, 0);
    EXPECT_EQ(d.m_fp, nullptr);
    EXPECT_EQ(d.m_pLType, nullptr);
    EXPECT_EQ(d.m_pLayer, nullptr);
    EXPECT_EQ(d.m_pStyle, nullptr);
    EXPECT_EQ(d.m_pDimStyle, nullptr);
    EXPECT_TRUE(d.m_EntityList.IsEmpty());
    EXPECT_TRUE(d.m_BlockList.IsEmpty());
    EXPECT_EQ(d.m_pCoor, &G_ConCoor);
    EXPECT_FLOAT_EQ(d.m_LTScale, 1.0f);
    EXPECT_EQ(d.m_pQuadTree, nullptr);
    const int caps[4] = {100, 250, 100, 100};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.m_MaxNum[i], caps[i]);
    // A file document has no extent of its own.
    EXPECT_EQ(d.Get_Max_Point().x, 0);
    EXPECT_EQ(d.Get_Min_Point().y, 0);
    d.Clear();
    d.Clear();
    EXPECT_EQ(d.m_Mode, -1);
}

TEST(Document, TableCapacities)
{
    DXF d;
    QV_ERROR_CODE = 0;
    EXPECT_EQ(d.Set_MaxNum_of_Tables(0, -5, 20, 30), 1);
    EXPECT_EQ(QV_ERROR_CODE, 301);
    const int set[4] = {1, 1, 20, 30};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.m_MaxNum[i], set[i]);

    // Once opened (even when closed or cleared again) the capacities are fixed.
    for (int mode : {1, 0}) {
        d.m_Mode = mode;
        d.Clear();
        QV_ERROR_CODE = 0;
        EXPECT_EQ(d.Set_MaxNum_of_Tables(5, 5, 5, 5), 0);
        EXPECT_EQ(QV_ERROR_CODE, 301);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d.m_MaxNum[i], set[i]);
    }
}

// Table arrays are at least as long as their capacities, so records can be added to a document
// read from a file, whatever its tables held.
TEST(Document, TableArraysCoverTheirCapacities)
{
    DXF d;
    ASSERT_EQ(d.Set_MaxNum_of_Tables(10, 250, 5, 2), 1);
    ASSERT_EQ(d.AllocTables(3, 1, 7, 0), 1);
    const int counts[4] = {3, 1, 7, 0};
    const int lens[4] = {10, 250, 7, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.m_Num[i], counts[i]);
        EXPECT_EQ(d.m_TableLen[i], lens[i]);
    }
    // Every slot up to the real length is a usable record.
    strcpy(d.m_pLayer[249].m_Name, "LAST");
    EXPECT_STREQ(d.m_pLType[0].m_Name, "CONTINUOUS");
    EXPECT_STREQ(d.m_pLayer[0].m_Name, "0");
    d.Clear();
    EXPECT_EQ(d.m_pLayer, nullptr);
    EXPECT_EQ(d.m_TableLen[1], 0);
}

TEST(Document, ClearingFreesEntitiesBlocksAndTheirIndex)
{
    DXF d;
    ASSERT_EQ(d.AllocTables(1, 1, 1, 1), 1);
    for (int pass = 0; pass < 2; ++pass) {
        d.m_EntityList.AddTail(new ACAD_LINE);
        d.m_EntityList.AddTail(static_cast<void*>(nullptr));
        d.m_EntityList.AddTail(new ACAD_TEXT);
        d.m_BlockList.AddTail(new ACAD_BLOCK);
        d.m_pQuadTree = new CWqQuadTree;
        d.m_pQuadTree->Create(0, 0, 10, 10, 4, 0.2f);
        d.m_pQuadTree->Insert(d.m_EntityList.GetHead(), 1, 1, 2, 2);
        if (pass == 0) {
            d.ClearAllEntity();
            EXPECT_NE(d.m_pLayer, nullptr);
        } else {
            d.Clear();
            EXPECT_EQ(d.m_pLayer, nullptr);
        }
        EXPECT_TRUE(d.m_EntityList.IsEmpty());
        EXPECT_TRUE(d.m_BlockList.IsEmpty());
        EXPECT_EQ(d.m_pQuadTree, nullptr);
    }
    // The destructor frees a quadtree built after the last clearing.
    d.m_pQuadTree = new CWqQuadTree;
}

TEST(Document, ClearClosesTheFileWithoutWritingToIt)
{
    char* buf = nullptr;
    size_t len = 0;
    DXF d;
    d.m_fp = open_memstream(&buf, &len);
    d.m_Mode = 0;
    fputs("  0\nSECTION\n", d.m_fp);
    d.Clear();
    EXPECT_EQ(d.m_fp, nullptr);
    EXPECT_EQ(std::string(buf, len), "  0\nSECTION\n");
    EXPECT_EQ(d.m_Mode, 0);
    free(buf);
}

TEST(Document, ExtremesOfAMemoryDocument)
{
    DXF d;
    d.m_bMemDxf = 1;
    auto* a = new ACAD_LINE;
    a->x1 = 0, a->y1 = 5, a->z1 = 2, a->x2 = 3, a->y2 = 1, a->z2 = 2;
    auto* b = new ACAD_LINE;
    b->x1 = -4, b->y1 = 0, b->z1 = 0, b->x2 = 1, b->y2 = 9, b->z2 = 7;
    auto* p = new ACAD_POINT; // every entity counts, points too
    p->x = 100;
    d.m_EntityList.AddTail(a);
    d.m_EntityList.AddTail(p);
    d.m_EntityList.AddTail(b);
    const CFPoint hi = d.Get_Max_Point(), lo = d.Get_Min_Point();
    EXPECT_EQ(hi.x, 100);
    EXPECT_EQ(hi.y, 9);
    EXPECT_EQ(hi.z, 7);
    EXPECT_EQ(lo.x, -4);
    EXPECT_EQ(lo.y, 0);
    EXPECT_EQ(lo.z, 0);
    EXPECT_EQ(a->m_pDXF, &d);
}

// ---- Look-ups -------------------------------------------------------------------------------

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(doc.AllocTables(2, 4, 1, 1), 1);
        strcpy(doc.m_pLType[0].m_Name, "CONTINUOUS");
        strcpy(doc.m_pLType[1].m_Name, "DASHED");
        const char* layers[4][2] = {
            {"0", "CONTINUOUS"}, {"L1", "DASHED"}, {"L1", "CONTINUOUS"}, {"L2", "HIDDEN"}};
        for (int i = 0; i < 4; ++i) {
            strcpy(doc.m_pLayer[i].m_Name, layers[i][0]);
            strcpy(doc.m_pLayer[i].m_LType, layers[i][1]);
        }
        strcpy(doc.m_pStyle[0].m_Name, "STANDARD");
        auto* blk = new ACAD_BLOCK;
        strcpy(blk->Name, "*D1");
        doc.m_BlockList.AddTail(blk);
        line.m_pDXF = &doc;
    }
    DXF doc;
    ACAD_LINE line;
};

TEST_F(LookupTest, ByNameAndThroughTheLayer)
{
    EXPECT_EQ(line.GetLayer("L1"), &doc.m_pLayer[1]); // the first of two equal names
    EXPECT_EQ(line.GetLayer("l1"), nullptr);
    EXPECT_EQ(line.GetStyle("STANDARD"), &doc.m_pStyle[0]);
    EXPECT_EQ(line.GetStyle("HZ"), nullptr);
    EXPECT_EQ(line.GetBlock("*D1"), doc.m_BlockList.GetHead());
    EXPECT_EQ(line.GetBlock("*D2"), nullptr);

    const struct {
        const char* layer;
        const char* name;
        int expected; // index into the line-type array, -1 for null
    } cases[] = {
        {"L1", "BYLAYER", 1},    // the layer's DASHED
        {"L2", "BYLAYER", 0},    // the layer's HIDDEN is missing: the first record
        {"NONE", "BYLAYER", -1}, // the layer is missing
        {"0", "DASHED", 1},      {"0", "BYBLOCK", 0}, // searched as it is
        {"0", "dashed", 0},
    };
    for (const auto& c : cases) {
        strcpy(line.m_Layer, c.layer);
        ACAD_LTYPE* lt = line.GetLType(c.name);
        EXPECT_EQ(lt, c.expected < 0 ? nullptr : &doc.m_pLType[c.expected])
            << c.layer << " " << c.name;
    }
}

TEST_F(LookupTest, DashesInPixels)
{
    int n = -1;
    EXPECT_EQ(line.LineType_FP2DP(&doc.m_pLType[0], &G_ConCoor, 1, n), nullptr);
    EXPECT_EQ(n, 0);

    CFCoor coor;
    coor.SetScale(0.5f);
    ACAD_LTYPE& lt = doc.m_pLType[1];
    lt.m_DashCount = 2;
    lt.m_DashLengths[0] = 10;
    lt.m_DashLengths[1] = -5;
    int* px = line.LineType_FP2DP(&lt, &coor, 1, n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(px[0], 5);
    EXPECT_EQ(px[1], -2);
    delete[] px;

    // Rounding: halves up for dashes; gaps under one pixel become dots.
    const float lengths[] = {2.3f, 2.5f, -0.7f, -1.0f, -1.4f, -2.3f, -3.0f, -3.6f};
    const int pixels[] = {2, 3, 0, 0, 0, -1, -2, -3};
    lt.m_DashCount = 8;
    for (int i = 0; i < 8; ++i) lt.m_DashLengths[i] = lengths[i] / 2; // scale 2 below
    doc.m_LTScale = 4;
    coor.SetScale(0.25f);
    px = line.LineType_FP2DP(&lt, &coor, 2, n);
    ASSERT_EQ(n, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(px[i], pixels[i]) << lengths[i];
    delete[] px;

    lt.m_DashCount = 0;
    px = line.LineType_FP2DP(&lt, &coor, 1, n);
    EXPECT_NE(px, nullptr);
    EXPECT_EQ(n, 0);
    delete[] px;
}

TEST(PrintColour, Switch)
{
    EXPECT_EQ(GetDXFPrintColor(7), 0);
    EXPECT_EQ(SetDXFPrintColor(3), 1);
    EXPECT_EQ(GetDXFPrintColor(0), 3);
    SetDXFPrintColor(0);
}

// ---- Region tests ---------------------------------------------------------------------------

CFRegion Box(float x1, float y1, float x2, float y2)
{
    return CFRegion(CFRect(x1, y1, x2, y2));
}

TEST(RegionTests, OutlineInArea)
{
    const CFRegion area = Box(0, 0, 10, 10);
    const struct {
        CFRegion outline;
        int whole, touch;
    } cases[] = {
        {CFRegion(), 1, 1},          {Box(2, 2, 3, 3), 1, 1},     {Box(8, 8, 12, 12), 0, 1},
        {Box(20, 20, 30, 30), 0, 0}, {Box(-5, -5, 15, 15), 0, 1}, // around the area
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegionInRegionTest(area, c.outline, 1), c.whole);
        EXPECT_EQ(RegionInRegionTest(area, c.outline, 0), c.touch);
    }
}

TEST(RegionTests, ShapeInArea)
{
    const CFRegion area = Box(0, 0, 10, 10);
    const struct {
        CFShape shape;
        int whole, touch;
    } cases[] = {
        {CFShape(CFPoint(5, 5, 0)), 1, 1},
        {CFShape(CFPoint(20, 5, 0)), 0, 0},
        {CFShape(CFPoint(1, 1, 0), CFPoint(9, 9, 0)), 1, 1},
        {CFShape(CFPoint(5, 5, 0), CFPoint(15, 5, 0)), 0, 1},
        {CFShape(CFPoint(20, 0, 0), CFPoint(20, 9, 0)), 0, 0},
        {CFShape(CFPoint(5, 5, 0), 4.9f, 0, 7.0f), 1, 1},  // circle, square inside
        {CFShape(CFPoint(5, 5, 0), 5.5f, 0, 7.0f), 0, 1},  // circle across the boundary
        {CFShape(CFPoint(5, 5, 0), 2, 0, 3.0f), 1, 1},     // arc inside
        {CFShape(CFPoint(9, 5, 0), 2, -2.0f, 4.0f), 0, 1}, // arc bulging out through x = 10
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShapeInRegionTest(area, c.shape, 1), c.whole) << c.shape.x << "," << c.shape.R;
        EXPECT_EQ(ShapeInRegionTest(area, c.shape, 0), c.touch) << c.shape.x << "," << c.shape.R;
    }
    // A circle inside a diamond whose bounding square leaves it is no whole hit.
    const CFPoint diamond[4] = {CFPoint(10, 0, 0), CFPoint(0, 10, 0), CFPoint(-10, 0, 0),
                                CFPoint(0, -10, 0)};
    EXPECT_EQ(ShapeInRegionTest(CFRegion(diamond, 4), CFShape(CFPoint(0, 0, 0), 6, 0, 7.0f), 1), 0);
}

// A boundary that a shape crosses far more than a hundred times.
TEST(RegionTests, ManyCrossings)
{
    std::vector<CFPoint> pts;
    for (int i = 0; i < 100; ++i) {
        pts.push_back(CFPoint(2.0f * i, 0, 0));
        pts.push_back(CFPoint(2.0f * i + 1, 10, 0));
    }
    pts.push_back(CFPoint(199, -10, 0));
    pts.push_back(CFPoint(0, -10, 0));
    const CFRegion comb(pts.data(), static_cast<int>(pts.size()));
    const CFShape across(CFPoint(-1, 5, 0), CFPoint(300, 5, 0));
    EXPECT_EQ(ShapeInRegionTest(comb, across, 0), 1);
    EXPECT_EQ(ShapeInRegionTest(comb, across, 1), 0);
}

} // namespace

// Entities and vertices live in pooled storage: made and deleted one by one, each on a boundary
// of 16 bytes, and a deleted record's piece serves the next record of its size.
TEST(RecordStorage, RecordsAreMadeAndDeletedOneByOneInPooledStorage)
{
    std::vector<ACAD_ENTITY*> made;
    for (int i = 0; i < 5000; ++i) {
        ACAD_ENTITY* e = (i % 3 == 0) ? static_cast<ACAD_ENTITY*>(new ACAD_LINE)
                         : (i % 3 == 1)
                             ? static_cast<ACAD_ENTITY*>(new ACAD_TEXT)
                             : static_cast<ACAD_ENTITY*>(new (std::nothrow) ACAD_POLYLINE);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(e) % 16, 0u);
        made.push_back(e);
    }
    auto* v = new ACAD_POLYLINE::ACAD_VERTEX;
    v->x = 3;
    static_cast<ACAD_POLYLINE*>(made[2])->AddVertex(*v);
    delete v;
    ACAD_ENTITY* last = made.back();
    delete last;
    made.pop_back();
#if !defined(__SANITIZE_ADDRESS__)
    ACAD_TEXT* again = new ACAD_TEXT; // the last one made was a text
    EXPECT_EQ(static_cast<ACAD_ENTITY*>(again), last);
    made.push_back(again);
#endif
    for (ACAD_ENTITY* e : made) delete e;
}
