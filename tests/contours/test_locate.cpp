// Point location and interpolation, with and without the quadtree.
#include "ContoursTest.h"

using namespace v3dtest;

namespace {

class LocateTest : public ContoursTest {};

float Plane(float x, float y)
{
    return 2 * x + 3 * y + 1;
}

// At nodes, on edges and inside triangles the plane of each triangle gives the linear field
// back exactly, by either road.
TEST_F(LocateTest, InterpolatesAtNodesEdgesAndInside)
{
    CChang c;
    GridField(c, 2, 2, Plane);
    const float points[][2] = {
        {0, 0},       {2, 2},       {1, 1},        {2, 0},            // nodes
        {0.5f, 0},    {1, 1.5f},    {0.5f, 0.5f},  {1.25f, 1.25f},    // edges, diagonals
        {0.7f, 0.2f}, {0.2f, 0.7f}, {1.9f, 1.05f}, {1.333f, 1.666f}}; // inside
    for (int road = 0; road < 2; ++road) {
        if (road) c.CreateQuadTree();
        for (const auto& p : points) {
            EXPECT_NEAR(c.Get_Value(p[0], p[1]), Plane(p[0], p[1]), 1e-4)
                << road << " " << p[0] << "," << p[1];
            EXPECT_EQ(c.PointInChang(p[0], p[1]), 1) << road;
        }
    }
    c.CreateQuadTree(); // a second build replaces the first
    EXPECT_NEAR(c.Get_Value(0.7f, 0.2f), Plane(0.7f, 0.2f), 1e-4);
}

// Uncovered points: the nearest node without the quadtree; with it the extent's nearest point
// outside the net's box, and 0 in a hole.
TEST_F(LocateTest, UncoveredPointsByEachRoad)
{
    CChang c;
    GridField(c, 2, 2, Plane);
    c.m_arrayTri.RemoveAt(2, 2); // the lower-right square is a hole
    struct Case {
        float x, y, without, with;
    } cases[] = {
        {-0.5f, 0.5f, Plane(0, 0), Plane(0, 0.5f)}, // outside: nearest node / clamped
        {1.5f, 2.5f, Plane(1, 2), Plane(1.5f, 2)},  // (1, 2) is the first of two nearest
        {1.75f, 0.25f, Plane(2, 0), 0},             // in the hole
    };
    for (const Case& k : cases) EXPECT_NEAR(c.Get_Value(k.x, k.y), k.without, 1e-4) << k.x;
    EXPECT_EQ(c.PointInChang(1.75f, 0.25f), 0);
    c.CreateQuadTree();
    for (const Case& k : cases) EXPECT_NEAR(c.Get_Value(k.x, k.y), k.with, 1e-4) << k.x;
    EXPECT_EQ(c.PointInChang(-0.5f, 0.5f), 0);
    EXPECT_EQ(c.PointInChang(1.75f, 0.25f), 0);
}

TEST_F(LocateTest, ClockwiseAndEmptyNets)
{
    CChang c;
    GridField(c, 1, 1, Plane);
    std::swap(c.m_arrayTri[0].m_nNode[1], c.m_arrayTri[0].m_nNode[2]);
    EXPECT_EQ(c.PointInChang(0.8f, 0.2f), 0);
    // Without a triangle to hold it the point takes the nearest node's value.
    EXPECT_NEAR(c.Get_Value(0.8f, 0.2f), Plane(1, 0), 1e-5);

    CChang e;
    EXPECT_EQ(e.Get_Value(1, 1), 0);
    GridField(e, 1, 1, Plane);
    e.m_arrayTri.RemoveAll();
    EXPECT_NEAR(e.Get_Value(0.1f, 0.9f), Plane(0, 1), 1e-5);
    e.CreateQuadTree();
    EXPECT_EQ(e.Get_Value(0.1f, 0.9f), 0);
    EXPECT_EQ(e.PointInChang(0.1f, 0.9f), 0);
}

} // namespace
