/*
 * Checks the region class whose boundary is a closed chain of straight edges and circular arcs. An
 * edge stores its start point, and its end is the start of the next one, with the last closing on
 * the first. From such chains the tests query point membership, bounding rectangles, area,
 * centroid, perimeter, overlaps with other shapes, script output and conversion from bulged
 * regions. Arcs are tried in both directions and from different starts, because angle ranges that
 * pass direction 0 need special handling. The last test covers the related routines for plain
 * polygons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/Geometry.h"
#include "tests/common/MemStream.h"

namespace {

const float kPi = 3.14159265f;

// The start point and nothing else is set here; the other fields stay as constructed.
CDomainEdge LineEdge(float x, float y)
{
    CDomainEdge e;
    e.x = x;
    e.y = y;
    return e;
}

// Type 1 marks an arc, and direction is 1 for counter-clockwise and 0 for clockwise. No radius is
// given: it follows from the distance between start and centre, so the next edge must start at
// that same distance from the centre.
CDomainEdge ArcEdge(float x, float y, float cx, float cy, int ccw)
{
    CDomainEdge e;
    e.type = 1;
    e.x = x;
    e.y = y;
    e.cx = cx;
    e.cy = cy;
    e.direction = ccw;
    return e;
}

std::vector<CDomainEdge> Square()
{
    return {LineEdge(0, 0), LineEdge(10, 0), LineEdge(10, 10), LineEdge(0, 10)};
}

// A disc of radius 5 about the origin from two half circles; the first starts at the direction
// start (radians) and the boundary runs counter-clockwise or clockwise.
std::vector<CDomainEdge> DiscEdges(float start, int ccw)
{
    // The second arc starts diametrically opposite the first, so both sweep exactly 180 degrees
    // for either direction.
    float x = 5 * std::cos(start), y = 5 * std::sin(start);
    return {ArcEdge(x, y, 0, 0, ccw), ArcEdge(-x, -y, 0, 0, ccw)};
}

// L-shape whose top edge is a half circle about (2, 10) bulging outwards.
std::vector<CDomainEdge> LShape()
{
    return {LineEdge(0, 0), LineEdge(10, 0),          LineEdge(10, 4),
            LineEdge(4, 4), ArcEdge(4, 10, 2, 10, 1), LineEdge(0, 10)};
}

TEST(PointInDomain, SquareAndTriangle)
{
    std::vector<CDomainEdge> sq = Square();
    struct Case {
        float x, y;
        // The boundary counts as inside, widened by the tolerance of 0.001: a height of 10.0005 is
        // still accepted and 10.01 is not.
        int want;
    } cases[] = {{5, 5, 1}, {15, 5, 0},     {10, 5, 1}, {5, 10.0005f, 1},  {5, 10.01f, 0},
                 {0, 0, 1}, {-0.01f, 5, 0}, {5, 0, 1},  {9.99f, 9.99f, 1}, {5, -3, 0}};
    CPointInDomain d;
    for (const Case& c : cases)
        EXPECT_EQ(d.Point_In_Domain(4, sq.data(), c.x, c.y, 0.001f), c.want) << c.x << "," << c.y;
    // The query leaves the bounding rectangle of the boundary in the object, so these fields
    // describe the region tested last.
    EXPECT_EQ(d.xmin, 0);
    EXPECT_EQ(d.ymax, 10);

    // The ray through the apex only touches the boundary.
    std::vector<CDomainEdge> tri = {LineEdge(0, 0), LineEdge(10, 0), LineEdge(5, 10)};
    // The point is level with the apex at (5, 10). Counting that touch as one crossing would
    // wrongly put the point inside.
    EXPECT_EQ(d.Point_In_Domain(3, tri.data(), 2, 10, 0.001f), 0);
    EXPECT_EQ(d.Point_In_Domain(3, tri.data(), 5, 5, 0.001f), 1);
    EXPECT_EQ(d.Point_In_Domain(3, tri.data(), 2, 5, 0.001f), 0);
    EXPECT_EQ(d.Point_Into_Domain(3, tri.data(), 5, 0.5f, 0.001f), 1);
}

// Rays that cut an arc twice, with the centre on either side of the ray, in both travel
// directions and with the arcs starting at different directions.
TEST(PointInDomain, PointsAroundArcsMatchTheDisc)
{
    struct Disc {
        float start;
        int ccw;
    } discs[] = {{0, 1}, {0, 0}, {kPi / 2, 1}, {kPi / 2, 0}, {0.4f, 1}, {2.2f, 0}};
    CPointInDomain d;
    for (const Disc& dd : discs) {
        // Changing the start and direction leaves the disc itself the same, so one set of answers
        // must hold for each entry of the table.
        std::vector<CDomainEdge> e = DiscEdges(dd.start, dd.ccw);
        EXPECT_EQ(d.Point_In_Domain(2, e.data(), 3, 3, 0.001f), 1);
        EXPECT_EQ(d.Point_In_Domain(2, e.data(), 4, 4, 0.001f), 0);
        EXPECT_EQ(d.Point_In_Domain(2, e.data(), 0, 7, 0.001f), 0);
        EXPECT_EQ(d.Point_In_Domain(2, e.data(), 0, 0, 0.001f), 1);
        int wrong = 0;
        for (float x = -6.03f; x < 6; x += 0.37f)
            for (float y = -6.07f; y < 6; y += 0.41f) {
                float r = std::sqrt(x * x + y * y);
                // Points this close to the circle are skipped because tolerance and rounding could
                // decide them either way. The rest of the grid has a clear answer from the radius
                // alone.
                if (std::fabs(r - 5) < 0.01f) continue;
                int want = r < 5 ? 1 : 0;
                if (d.Point_In_Domain(2, e.data(), x, y, 0.001f) != want) {
                    ++wrong;
                    // ADD_FAILURE does not stop the loops, so one run lists each misjudged point
                    // together with the disc it belongs to.
                    ADD_FAILURE() << "start " << dd.start << " ccw " << dd.ccw << " at " << x << ","
                                  << y;
                }
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PointInDomain, PointsAroundTheArcOfAnLShape)
{
    std::vector<CDomainEdge> l = LShape();
    struct Case {
        float x, y;
        int want;
    } cases[] = {{2, 11.5f, 1},   {3.5f, 11.5f, 0}, {2, 12.5f, 0}, {0.5f, 10.5f, 1},
                 {1, 10, 1},      {6, 2, 1},        {6, 6, 0},     {2, 11.99f, 1},
                 {2, 12, 1},      {3.9f, 10.9f, 0}, {4, 10, 1},    {3, 7, 1},
                 {4.5f, 10.5f, 0}};
    CPointInDomain d;
    for (const Case& c : cases)
        EXPECT_EQ(d.Point_In_Domain(6, l.data(), c.x, c.y, 0.001f), c.want) << c.x << "," << c.y;
}

// Arcs whose range passes the direction 0: points on both sides of it are on the edge.
TEST(PointInDomain, OnEdgeAcrossDirectionZero)
{
    CPointInDomain d;
    for (int ccw : {1, 0}) {
        std::vector<CDomainEdge> e = DiscEdges(kPi / 2, ccw);
        // The start at 90 degrees splits the circle into a left and a right half. The directions
        // from 280 up to 85 belong to the right half, whose range wraps past 0, and 120 and 250 to
        // the left.
        for (float deg : {280.f, 300.f, 330.f, 359.9f, 0.f, 0.1f, 30.f, 60.f, 85.f, 120.f, 250.f}) {
            float a = deg * kPi / 180;
            float x = 5 * std::cos(a), y = 5 * std::sin(a);
            EXPECT_EQ(d.Point_On_Edge_Domain(2, e.data(), x, y, 0.001f), 1) << deg << " " << ccw;
        }
        // A point one unit inside the circle is in the disc but not on its edge.
        EXPECT_EQ(d.Point_On_Edge_Domain(2, e.data(), 4, 0, 0.001f), 0);
        EXPECT_EQ(d.Point_On_Edge_Domain(2, e.data(), 5.0005f, 0, 0.001f), 1);
        // The right half alone: the left side of the circle is not on it.
        EXPECT_EQ(d.Point_On_One_Edge(&e[ccw ? 1 : 0], &e[ccw ? 0 : 1], -5, 0, 0.001f), 0);
        // The chosen index picks the right half for both directions: it is the second arc when
        // running counter-clockwise and the first when running clockwise. The point is at 30
        // degrees and radius 5.
        EXPECT_EQ(d.Point_On_One_Edge(&e[ccw ? 1 : 0], &e[ccw ? 0 : 1], 4.33f, 2.5f, 0.01f), 1);
    }
}

TEST(PointInDomain, BoundingRectangles)
{
    CPointInDomain d;
    // Both arcs begin and end on the diagonal, at coordinates of about 3.54. A rectangle built
    // from end points alone would miss the true extent of 5.
    std::vector<CDomainEdge> e = DiscEdges(kPi / 4, 1);
    float x1, y1, x2, y2;
    d.Get_OutLook_Domain(2, e.data(), x1, y1, x2, y2);
    EXPECT_NEAR(x1, -5, 1e-5);
    EXPECT_NEAR(y1, -5, 1e-5);
    EXPECT_NEAR(x2, 5, 1e-5);
    EXPECT_NEAR(y2, 5, 1e-5);
    // The quarter arc from 0 to 90 degrees about the origin, and the same one clockwise.
    CDomainEdge q = ArcEdge(5, 0, 0, 0, 1), end = LineEdge(0, 5);
    // The second edge contributes its start point, which closes the first one. It may therefore be
    // a straight edge although the edge being measured is an arc.
    d.Get_OutLook_One_Edge(&q, &end, x1, y1, x2, y2);
    EXPECT_NEAR(x1, 0, 1e-5);
    EXPECT_NEAR(y1, 0, 1e-5);
    EXPECT_NEAR(x2, 5, 1e-5);
    EXPECT_NEAR(y2, 5, 1e-5);
    CDomainEdge back = ArcEdge(0, 5, 0, 0, 0), start = LineEdge(5, 0);
    d.Get_OutLook_One_Edge(&back, &start, x1, y1, x2, y2);
    EXPECT_NEAR(x2, 5, 1e-5);
    EXPECT_NEAR(y2, 5, 1e-5);
    // An arc through the direction 0 reaches x = 5.
    CDomainEdge through = ArcEdge(0, -5, 0, 0, 1), top = LineEdge(0, 5);
    // Both ends have x = 0, so the 5 can come only from the point the arc passes between them.
    d.Get_OutLook_One_Edge(&through, &top, x1, y1, x2, y2);
    EXPECT_NEAR(x1, 0, 1e-5);
    EXPECT_NEAR(x2, 5, 1e-5);
    EXPECT_EQ(d.Point_In_OutLook_Domain(2, e.data(), 5.0005f, 0, 0.001f), 1);
    EXPECT_EQ(d.Point_In_OutLook_Domain(2, e.data(), 5.01f, 0, 0.001f), 0);
}

TEST(PointInDomain, AreaCentroidAndPerimeterAgainstClosedForms)
{
    // The centroid of a half disc lies 4r / (3*pi) from its diameter, here with r = 2 above y =
    // 10.
    const float half_disc_cy = 10 + 4 * 2 / (3 * kPi);
    // The L consists of a 10 by 4 and a 4 by 6 rectangle, 40 + 24 = 64, plus a half disc of radius
    // 2 with area 2*pi. Their separate moments, such as 40*5 = 200 and 24*2 = 48 in x, are added
    // up in the table below.
    const float l_area = 64 + 2 * kPi;
    struct Case {
        const char* name;
        std::vector<CDomainEdge> edges;
        // The area is signed, negative for a clockwise boundary, while centroid and perimeter do
        // not depend on the direction.
        float area, gx, gy, perimeter;
    } cases[] = {
        {"disc", DiscEdges(0, 1), 25 * kPi, 0, 0, 10 * kPi},
        {"disc at 90", DiscEdges(kPi / 2, 1), 25 * kPi, 0, 0, 10 * kPi},
        {"disc clockwise", DiscEdges(0, 0), -25 * kPi, 0, 0, 10 * kPi},
        {"square", Square(), 100, 5, 5, 40},
        {"square clockwise",
         {LineEdge(0, 0), LineEdge(0, 10), LineEdge(10, 10), LineEdge(10, 0)},
         -100,
         5,
         5,
         40},
        {"L with arc", LShape(), l_area, (200 + 48 + 2 * kPi * 2) / l_area,
         (80 + 168 + 2 * kPi * half_disc_cy) / l_area, 36 + 2 * kPi},
    };
    CPointInDomain d;
    for (const Case& c : cases) {
        int n = static_cast<int>(c.edges.size());
        EXPECT_NEAR(d.Get_Area(n, c.edges.data()), c.area, 1e-3) << c.name;
        float gx = -99, gy = -99;
        d.Get_Centroid(n, c.edges.data(), gx, gy);
        EXPECT_NEAR(gx, c.gx, 1e-4) << c.name;
        EXPECT_NEAR(gy, c.gy, 1e-4) << c.name;
        EXPECT_NEAR(d.Get_ZhouChang(n, c.edges.data()), c.perimeter, 1e-4) << c.name;
    }
    // A region of no area: the moments are divided by the substitute 1e-5.
    std::vector<CDomainEdge> flat = {LineEdge(0, 0), LineEdge(0, 0)};
    float gx, gy;
    d.Get_Centroid(2, flat.data(), gx, gy);
    EXPECT_EQ(gx, 0);
    EXPECT_EQ(gy, 0);
}

TEST(PointInDomain, DiscAndQuadrilateralMeetings)
{
    std::vector<CDomainEdge> sq = Square();
    CPointInDomain d;
    // Covers containment as well as crossing: the disc of radius 50 swallows the square without
    // touching its boundary and still counts. Touching is enough too: from x = -2 a radius of 2
    // just reaches the side, and 1.5 does not.
    struct Disc {
        float cx, cy, r;
        int want;
    } discs[] = {{5, 5, 1, 1},  {10, 5, 1, 1}, {30, 30, 1, 0},
                 {5, 5, 50, 1}, {-2, 5, 2, 1}, {-2, 5, 1.5f, 0}};
    for (const Disc& c : discs)
        EXPECT_EQ(d.Test_CrossRegon_Domain_Circle(4, sq.data(), c.cx, c.cy, c.r, 0.001f), c.want)
            << c.cx << "," << c.cy << " r " << c.r;
    std::vector<CDomainEdge> round = DiscEdges(0, 1);
    EXPECT_EQ(d.Test_CrossRegon_Domain_Circle(2, round.data(), 5.5f, 0, 1, 0.001f), 1);
    // The centres are about 9.9 apart, more than the radii 5 + 1.
    EXPECT_EQ(d.Test_CrossRegon_Domain_Circle(2, round.data(), 7, 7, 1, 0.001f), 0);

    struct Quad {
        float xs[4], ys[4];
        int want;
    } quads[] = {
        {{2, 4, 4, 2}, {2, 2, 4, 4}, 1},         // inside
        {{8, 12, 12, 8}, {8, 8, 12, 12}, 1},     // over a corner
        {{-5, 15, 15, -5}, {-5, -5, 15, 15}, 1}, // around the square
        {{-5, 15, 15, -5}, {4, 4, 6, 6}, 1},     // across it, no corner inside either
        {{20, 30, 30, 20}, {20, 20, 30, 30}, 0},
    };
    for (const Quad& q : quads)
        EXPECT_EQ(d.Test_CrossRegon_Domain_Rect(4, sq.data(), q.xs, q.ys, 0.001f), q.want)
            << q.xs[0] << "," << q.ys[0];
    const float bx[4] = {-1, 1, 1, -1}, by[4] = {4.5f, 4.5f, 6, 6}; // meets only the arc
    EXPECT_EQ(d.Test_CrossRegon_Domain_Rect(2, round.data(), bx, by, 0.001f), 1);
    // The nearest corner is about 6.36 from the centre of the disc, so the shapes stay apart even
    // though their bounding rectangles overlap.
    const float fx[4] = {4.5f, 6, 6, 4.5f}, fy[4] = {4.5f, 4.5f, 6, 6};
    EXPECT_EQ(d.Test_CrossRegon_Domain_Rect(2, round.data(), fx, fy, 0.001f), 0);
}

// Scales about the origin first and then shifts, so Square() with a factor of 0.2 and a shift of 3
// spans 3 to 5. Centres move with the start points, which keeps arcs circular. The list is taken
// by value, leaving the caller's edges unchanged.
std::vector<CDomainEdge> Moved(std::vector<CDomainEdge> e, float dx, float dy, float k = 1)
{
    for (CDomainEdge& x : e) {
        x.x = x.x * k + dx;
        x.y = x.y * k + dy;
        x.cx = x.cx * k + dx;
        x.cy = x.cy * k + dy;
    }
    return e;
}

TEST(PointInDomain, RegionAgainstRegion)
{
    CPointInDomain d;
    // The discs have radius 5, so centres 8 apart overlap and 11 apart do not. In the last case
    // the small square spans 6 to 9, within the bounding rectangle of the L but in its empty
    // notch, so rectangles alone cannot decide it.
    struct Case {
        const char* name;
        std::vector<CDomainEdge> a, b;
        int want;
    } cases[] = {
        {"overlapping squares", Square(), Moved(Square(), 5, 5), 1},
        {"apart", Square(), Moved(Square(), 20, 0), 0},
        {"inside", Square(), Moved(Square(), 3, 3, 0.2f), 1},
        {"around", Moved(Square(), 3, 3, 0.2f), Square(), 1},
        {"disc across a side", Square(), Moved(DiscEdges(0, 1), 12, 5, 1), 1},
        {"disc inside", Square(), Moved(DiscEdges(0, 1), 5, 5, 0.5f), 1},
        {"disc apart", Square(), Moved(DiscEdges(0, 1), 20, 5), 0},
        {"two discs", DiscEdges(0, 1), Moved(DiscEdges(1, 0), 8, 0), 1},
        {"two discs apart", DiscEdges(0, 1), Moved(DiscEdges(1, 0), 11, 0), 0},
        {"L and a square in its notch", LShape(), Moved(Square(), 6, 6, 0.3f), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.Test_CrossRegon_Domain_Domain(int(c.a.size()), c.a.data(), int(c.b.size()),
                                                  c.b.data(), 0.001f),
                  c.want)
            << c.name;
        // Whether two regions meet must not depend on which one is passed first, including when
        // one contains the other.
        EXPECT_EQ(d.Test_CrossRegon_Domain_Domain(int(c.b.size()), c.b.data(), int(c.a.size()),
                                                  c.a.data(), 0.001f),
                  c.want)
            << c.name << " (exchanged)";
    }
}

TEST(PointInDomain, ScriptOutputDrawsArcsCounterClockwise)
{
    // The third edge runs clockwise from (5, 0) through the bottom to (-5, 0). The script draws
    // arcs counter-clockwise, so its two ends are written in exchanged order, and the curve stays
    // the same.
    std::vector<CDomainEdge> e = {LineEdge(-5, -5), LineEdge(5, -5), ArcEdge(5, 0, 0, 0, 0),
                                  LineEdge(-5, 0)};
    CPointInDomain d;
    const std::string s = v3dtest::CaptureWrites([&](FILE* f) { d.Draw_SCR(f, 4, e.data()); });
    EXPECT_EQ(s, "line -5.00,-5.00 5.00,-5.00 \n"
                 "line 5.00,-5.00 5.00,0.00 \n"
                 "arc c 0.00,0.00 -5.00,0.00 5.00,0.00\n"
                 "line -5.00,0.00 -5.00,-5.00 \n");
}

TEST(PointInDomain, EdgesFromARegionWithBulges)
{
    // Two half circles: a negative bulge runs counter-clockwise.
    CFRegion region;
    // The sign of the third value selects the direction, and a size of pi/2 makes a half circle.
    // Two such edges between opposite points close a full disc of radius 5.
    region.Add(CFShoot(5, 0, -kPi / 2));
    region.Add(CFShoot(-5, 0, -kPi / 2));
    CDomainEdge e[2];
    CPointInDomain d;
    d.ChangeToEdge(region, e);
    for (const CDomainEdge& x : e) {
        EXPECT_EQ(x.type, 1);
        EXPECT_EQ(x.direction, 1);
        EXPECT_NEAR(x.cx, 0, 1e-4);
        EXPECT_NEAR(x.cy, 0, 1e-4);
    }
    EXPECT_NEAR(d.Get_Area(2, e), 25 * kPi, 1e-2);

    CFRegion mixed;
    mixed.Add(CFShoot(0, 0, 0));
    mixed.Add(CFShoot(10, 0, kPi / 2)); // clockwise half circle bulging to the left: inwards
    mixed.Add(CFShoot(10, 10, 0));
    mixed.Add(CFShoot(0, 10, 0));
    CDomainEdge m[4];
    m[0].cx = 77;
    d.ChangeToEdge(mixed, m);
    EXPECT_EQ(m[0].type, 0);
    EXPECT_EQ(m[0].cx, 77); // straight edges keep their centre fields
    EXPECT_EQ(m[1].type, 1);
    EXPECT_EQ(m[1].direction, 0);
    EXPECT_NEAR(m[1].cx, 10, 1e-4);
    EXPECT_NEAR(m[1].cy, 5, 1e-4);
    // The half disc of radius 5 is cut out of the square, hence 100 - 12.5*pi. It reaches in to x
    // = 5, so (8, 5) falls in the removed part and (4, 5) remains inside.
    EXPECT_NEAR(d.Get_Area(4, m), 100 - 12.5f * kPi, 1e-2);
    EXPECT_EQ(d.Point_In_Domain(4, m, 8, 5, 0.001f), 0);
    EXPECT_EQ(d.Point_In_Domain(4, m, 4, 5, 0.001f), 1);
}

// An edge that leaves a vertex level with the point and runs down to the other side of it is
// not the point's edge: the point must be judged by the crossings, not reported on the edge.
TEST(PointInDomain, EdgeStartingLevelWithThePoint)
{
    struct Case {
        const char* name;
        std::vector<float> xs, ys;
        float px, py;
        // The expected in_domain result: 0 outside, 1 inside, and for the triangle -3 on an edge
        // and 4 at its apex.
        int code;
    } cases[] = {
        {"above the apex of a triangle", {4, -1, 8}, {0, -3, -3}, 1.25f, 0, 0},
        {"level with a top vertex, inside", {2, 0, -2, 4}, {-2, -3, 1, 0}, 3.5f, 0, 1},
        {"beside a notch, outside", {-1, -1, -4, 2}, {3, 2, 1, 0}, -3, 2, 0},
        {"level with a side vertex, inside",
         {3, -6, -7, -7, -5, 6, 7, 6},
         {-1, -5, -3, 0, 4, 4, 3, 1},
         4,
         1,
         1},
        // Points that are on such edges keep their codes.
        {"on the sloping edge", {4, -1, 8}, {0, -3, -3}, 1.5f, -1.5f, -3},
        {"on the bottom edge", {4, -1, 8}, {0, -3, -3}, 2, -3, -3},
        {"at the apex", {4, -1, 8}, {0, -3, -3}, 4, 0, 4},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.xs.size());
        EXPECT_EQ(in_domain(n, c.xs.data(), c.ys.data(), c.px, c.py), c.code) << c.name;
        std::vector<POINT_2D> poly;
        for (int i = 0; i < n; ++i) poly.push_back(POINT_2D{c.xs[i], c.ys[i], 0});
        // point_in_area must agree on the same polygon, with edge and vertex codes both reduced to
        // 1.
        EXPECT_EQ(point_in_area(n, poly.data(), c.px, c.py), c.code != 0 ? 1 : 0) << c.name;
    }
}

} // namespace
