/*
 * Checks CFRegion, a closed outline given as a list of CFShoot vertices, where the last one joins
 * back to the first. The c of a vertex shapes the edge that leaves it: 0 is a straight line,
 * otherwise the arc sweeps twice the size of c, counter-clockwise when c is negative. On this rest
 * the tests for points inside, direction, crossings, edits and archiving. Poly builds
 * straight-edged regions and BulgedSquare the usual one with an arc.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "GeomTestUtil.h"

namespace {

const float kPiF = 3.1415927f;

// Takes x and y in turn and needs an even count of numbers: the loop reads two at a time and stops
// only when it lands exactly on the end.
CFRegion Poly(std::initializer_list<float> xy)
{
    std::vector<CFPoint> pts;
    for (auto it = xy.begin(); it != xy.end(); it += 2) pts.push_back(CFPoint(*it, *(it + 1), 0));
    return CFRegion(pts.data(), static_cast<int>(pts.size()));
}

// Meant for straight edges only. Each vertex is copied with its c, which shapes the edge leaving
// it, so in the reversed list an arc would move to another edge.
CFRegion Reversed(const CFRegion& r)
{
    CFRegion out;
    for (INT_PTR i = r.GetSize() - 1; i >= 0; --i) out.Add(r[i]);
    return out;
}

// A square of side 2 whose first edge is a half circle below its chord.
CFRegion BulgedSquare()
{
    CFRegion r;
    // The chord from (0, 0) to (2, 0) is the diameter, so the arc has radius 1 about (1, 0) and
    // its lowest point is (1, -1).
    r.Add(CFShoot(0, 0, -kPiF / 2));
    r.Add(CFShoot(2, 0, 0));
    r.Add(CFShoot(2, 2, 0));
    r.Add(CFShoot(0, 2, 0));
    return r;
}

TEST(CFRegionInside, SquareWithHalfOpenBorders)
{
    CFRegion sq = Poly({0, 0, 10, 0, 10, 10, 0, 10});
    struct Case {
        float x, y;
        int in;
    } cases[] = {{5, 5, 1}, {15, 5, 0}, {5, 0, 0}, {5, 10, 1}, {0, 5, 0}, {10, 5, 1}, {-1, 5, 0}};
    // The right and top borders belong to the square, the left and bottom ones do not, so of two
    // squares side by side only one claims a point on the shared edge. HitTest gives the same
    // answers in spite of its 100: (15, 5) lies 5 away and is still out.
    for (const Case& c : cases) {
        EXPECT_EQ(sq.InRegion(CFPoint(c.x, c.y, 0)), c.in) << c.x << "," << c.y;
        EXPECT_EQ(sq.HitTest(CFPoint(c.x, c.y, 0), 100), c.in) << c.x << "," << c.y;
    }
}

TEST(CFRegionInside, RaysThroughVertices)
{
    CFRegion peak = Poly({0, 0, 10, 0, 5, 5});
    CFRegion valley = Poly({5, 0, 10, 5, 0, 5});
    CFRegion diamond = Poly({5, 0, 10, 5, 5, 10, 0, 5});
    // Crossings are counted as odd or even. A tip that only touches the level of the point must
    // add an even number, while a corner where the outline passes through adds one. At y = 5 the
    // diamond has both side corners to the right of (-1, 5), which makes two and so outside, but
    // only one to the right of (2, 5).
    EXPECT_EQ(peak.InRegion(CFPoint(-1, 5, 0)), 0);
    EXPECT_EQ(valley.InRegion(CFPoint(-1, 0, 0)), 0);
    EXPECT_EQ(diamond.InRegion(CFPoint(2, 5, 0)), 1);
    EXPECT_EQ(diamond.InRegion(CFPoint(-1, 5, 0)), 0);
    EXPECT_EQ(diamond.InRegion(CFPoint(5, 5, 0)), 1);
}

TEST(CFRegionInside, ArcEdges)
{
    CFRegion r = BulgedSquare();
    CFPoint lo, hi;
    // No vertex lies below y = 0; the -1 comes from the arc alone.
    r.GetRect(lo, hi);
    EXPECT_NEAR(lo.x, 0, 1e-5);
    EXPECT_NEAR(lo.y, -1, 1e-5);
    EXPECT_NEAR(hi.x, 2, 1e-5);
    EXPECT_NEAR(hi.y, 2, 1e-5);
    // Below y = 0 the distance to (1, 0) decides: (0.2, -0.2) is 0.82 away and inside, (0.1, -0.9)
    // is 1.27 away and outside. A level line from (-3, -0.5) meets the arc twice, hence 0.
    struct Case {
        float x, y;
        int in;
    } cases[] = {
        {1, -0.5f, 1},    {1, -1.1f, 0},     {1, 1, 1},        {0.2f, -0.2f, 1}, {1.8f, -0.2f, 1},
        {0.1f, -0.9f, 0}, {-0.5f, -0.5f, 0}, {2.5f, -0.3f, 0}, {-3, -0.5f, 0},   {-3, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.InRegion(CFPoint(c.x, c.y, 0)), c.in) << c.x << "," << c.y;

    // The right edge bulges outward, counter-clockwise about its chord.
    CFRegion lens;
    lens.Add(CFShoot(0, 0, 0));
    lens.Add(CFShoot(2, 0, -kPiF / 2)); // from (2, 0) to (2, 2), a half circle to the right
    lens.Add(CFShoot(2, 2, 0));
    lens.Add(CFShoot(0, 2, 0));
    EXPECT_EQ(lens.InRegion(CFPoint(2.8f, 1, 0)), 1);
    EXPECT_EQ(lens.InRegion(CFPoint(0.5f, 1.5f, 0)), 1);
    EXPECT_EQ(lens.InRegion(CFPoint(3.2f, 1, 0)), 0);
    EXPECT_EQ(lens.InRegion(CFPoint(-1, 1, 0)), 0);
    // A bite: the same edge bulging inward.
    lens[1].c = kPiF / 2;
    EXPECT_EQ(lens.InRegion(CFPoint(1.5f, 1, 0)), 0);
    EXPECT_EQ(lens.InRegion(CFPoint(0.5f, 1.5f, 0)), 1);
    // A major arc (sweep 4) reaches below the square: a ray from the left at y = -0.05 meets it
    // twice and stays outside; inside the bulge it meets it once.
    lens[1].c = -2.0f;
    // Half the chord over sin 2 gives a radius of about 1.10 and a centre near (2.46, 1). The arc
    // therefore reaches down to about y = -0.10 and right to about x = 3.56, so (3.3, 1) is now
    // inside while (3.2, 1) was outside the half circle.
    EXPECT_EQ(lens.InRegion(CFPoint(1, -0.05f, 0)), 0);
    EXPECT_EQ(lens.InRegion(CFPoint(2.5f, -0.05f, 0)), 1);
    EXPECT_EQ(lens.InRegion(CFPoint(3.3f, 1, 0)), 1);
}

TEST(CFRegionInside, QuarterDiscBothWays)
{
    // (0, 0) -> (1, 0) -> counter-clockwise quarter arc to (0, 1) -> back; and the same boundary
    // listed the other way round, where the arc runs clockwise.
    CFRegion ccw;
    ccw.Add(CFShoot(0, 0, 0));
    ccw.Add(CFShoot(1, 0, -kPiF / 4));
    ccw.Add(CFShoot(0, 1, 0));
    CFRegion cw;
    // Listed this way the arc starts at (0, 1), so its c sits on that vertex and changes sign as
    // well.
    cw.Add(CFShoot(0, 1, kPiF / 4));
    cw.Add(CFShoot(1, 0, 0));
    cw.Add(CFShoot(0, 0, 0));
    // The arc has radius 1 about (0, 0): (0.1, 0.99) is 0.995 away and inside, (0.5, 0.9) is 1.03
    // away and outside.
    struct Case {
        float x, y;
        int in;
    } cases[] = {
        {0.3f, 0.3f, 1},  {0.8f, 0.8f, 0}, {0.5f, 0.9f, 0}, {-0.1f, 0.5f, 0}, {0.1f, 0.99f, 1},
        {0.99f, 0.1f, 1}, {1.1f, 0.1f, 0}, {-2, 0.5f, 0},   {0.5f, -0.5f, 0}, {0.5f, 1.5f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ccw.InRegion(CFPoint(c.x, c.y, 0)), c.in) << c.x << "," << c.y;
        EXPECT_EQ(cw.InRegion(CFPoint(c.x, c.y, 0)), c.in) << c.x << "," << c.y;
    }
    EXPECT_EQ(ccw.IsOrder(), 1);
    EXPECT_EQ(cw.IsOrder(), 0);
    CFPoint lo, hi;
    // The full circle would reach down to -1 in x and y; only the part the arc sweeps may count
    // toward the box.
    cw.GetRect(lo, hi);
    EXPECT_NEAR(lo.x, 0, 1e-6);
    EXPECT_NEAR(hi.x, 1, 1e-6);
    EXPECT_NEAR(hi.y, 1, 1e-6);
}

TEST(CFRegionOrder, SignOfTheAreaDecides)
{
    CFRegion rect(CFRect(0, 0, 10, 10));
    EXPECT_EQ(rect.IsOrder(), 1);
    EXPECT_EQ(Reversed(rect).IsOrder(), 0);
    // Counter-clockwise L-shape listed from its reflex corner.
    CFRegion L = Poly({5, 5, 5, 10, 0, 10, 0, 0, 10, 0, 10, 5});
    EXPECT_EQ(L.IsOrder(), 1);
    EXPECT_EQ(Reversed(L).IsOrder(), 0);
    // The arc edge carries the area: the chord triangle alone runs clockwise.
    CFRegion arcs;
    arcs.Add(CFShoot(0, 0, -kPiF / 2));
    arcs.Add(CFShoot(2, 0, 0));
    arcs.Add(CFShoot(1, -0.1f, 0));
    // The triangle has area -0.1 and the half disc adds about 1.57, so the sum is positive.
    // Without the arc only the -0.1 remains.
    EXPECT_EQ(arcs.IsOrder(), 1);
    arcs[0].c = 0;
    EXPECT_EQ(arcs.IsOrder(), 0);
    EXPECT_EQ(Poly({0, 0, 1, 1}).IsOrder(), 0);
    EXPECT_EQ(Poly({0, 0}).IsOrder(), 0);
}

TEST(CFRegionMeet, RegionsAndShapes)
{
    CFRegion sq = Poly({0, 0, 10, 0, 10, 10, 0, 10});
    CFRegion inner;
    inner.Add(CFShoot(1, 1, -kPiF / 2)); // bulges below y = 0
    inner.Add(CFShoot(9, 1, 0));
    inner.Add(CFShoot(9, 9, 0));
    inner.Add(CFShoot(1, 9, 0));
    // With 1 the answer is 1 for this region, whose vertices all lie in the square although its
    // arc dips to y = -3, and 0 for the crossing bars below, which have no vertex inside each
    // other.
    EXPECT_EQ(sq.Intersect(inner, 1), 1);

    CFRegion h = Poly({-1, 1, 5, 1, 5, 3, -1, 3});
    CFRegion v = Poly({1, -1, 3, -1, 3, 5, 1, 5});
    EXPECT_EQ(h.Intersect(v, 0), 1);
    EXPECT_EQ(h.Intersect(v, 1), 0);
    EXPECT_EQ(h.Intersect(Poly({20, 20, 21, 20, 21, 21}), 0), 0);
    // The caller provides the room for the points and the call is told no size, so the array must
    // be large enough for all crossings.
    CFPoint pts[64];
    EXPECT_EQ(h.Intersect(v, pts, 0), 4);
    EXPECT_EQ(h.Intersect(v, pts, 1), 2);

    CFShape through(CFPoint(-5, 5, 0), CFPoint(15, 5, 0));
    EXPECT_EQ(sq.Intersect(through, pts), 2);
    CFShape along(CFPoint(2, 0, 0), CFPoint(4, 0, 0));
    // A line lying along an edge has no single crossing point and gives -1, so the result must be
    // checked before it is used as a count.
    EXPECT_EQ(sq.Intersect(along, pts), -1);

    // The order of the corners picks the mode. From lower left to upper right the whole region
    // must lie in the box; the other way round it is enough that the box meets an edge.
    EXPECT_EQ(sq.Contain(CFPoint(-1, -1, 0), CFPoint(11, 11, 0)), 1);
    EXPECT_EQ(sq.Contain(CFPoint(5, 12, 0), CFPoint(-1, 8, 0)),
              1); // crossing pick over the top-left corner
    EXPECT_EQ(sq.Contain(CFPoint(-1, 8, 0), CFPoint(5, 12, 0)), 0);
    EXPECT_EQ(sq.Contain(CFPoint(5, 5, 0), CFPoint(4, 4, 0)), 0); // inside, not touching an edge
}

TEST(CFRegionMeet, ManyCrossingsOfOneEdge)
{
    // A comb of 120 teeth: one edge of the bar crosses every tooth, and no vertex of either
    // region lies inside the other.
    CFRegion comb;
    // The 119 slanted edges and the side at x = 119 give 120 crossings with the bar's lower edge,
    // so a small fixed store for crossing points would not do.
    for (int i = 0; i < 120; ++i)
        comb.Add(CFShoot(static_cast<float>(i), (i % 2) ? 10.0f : 0.0f, 0));
    comb.Add(CFShoot(119, -10, 0));
    comb.Add(CFShoot(0, -10, 0));
    CFRegion bar = Poly({-5, 4, 125, 4, 125, 6, -5, 6});
    EXPECT_EQ(comb.Intersect(bar, 0), 1);
    EXPECT_EQ(bar.Intersect(comb, 0), 1);
}

TEST(CFRegionMeet, ShapeWhollyInside)
{
    // A U shape whose notch runs from x = 2 to 4 above y = 2. Testing end points is not enough
    // here: a line can leave the region through the notch and come back.
    CFRegion u = Poly({0, 0, 6, 0, 6, 6, 4, 6, 4, 2, 2, 2, 2, 6, 0, 6});
    CFPoint o(0, 0, 0);
    struct Case {
        CFShape s;
        int in;
    } cases[] = {
        {CFShape(CFPoint(1, 1, 0), CFPoint(5, 1, 0)), 1},
        {CFShape(CFPoint(1, 5, 0), CFPoint(5, 5, 0)), 0}, // both ends inside, crosses the notch
        {CFShape(CFPoint(1, 1, 0), CFPoint(7, 1, 0)), 0},
        {CFShape(CFPoint(3, 1, 0), 0.5f, 0, 6.2831855f), 1},
        {CFShape(CFPoint(3, 1, 0), 1.5f, 0, 6.2831855f), 0},
        {CFShape(CFPoint(1, 3, 0), 0.5f, 0, kPiF), 1},
        {CFShape(CFPoint(1, 1, 0)), 1},
        {CFShape(CFPoint(3, 4, 0)), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u.InRegion(c.s), c.in) << c.s.x << "," << c.s.y << " R " << c.s.R;
    (void)o;
}

TEST(CFRegionMeet, Similarity)
{
    CFRegion a = Poly({0, 0, 10, 0, 10, 10, 0, 10});
    CFRegion b = a;
    EXPECT_EQ(a.Similar(b, 0.01f), 1);
    b[2].x += 0.005f;
    EXPECT_EQ(a.Similar(b, 0.01f), 1);
    // The shifts add up to 0.015, which is over the tolerance of 0.01. Vertices are compared index
    // by index, c included.
    b[2].x += 0.01f;
    EXPECT_EQ(a.Similar(b, 0.01f), 0);
    EXPECT_EQ(a.Similar(Poly({10, 0, 10, 10, 0, 10, 0, 0}), 0.01f), 0); // same corners, other start
    EXPECT_EQ(a.Similar(Poly({0, 0, 10, 0, 10, 10}), 0.01f), 0);
    CFRegion c = a;
    c[0].c = 0.5f;
    EXPECT_EQ(a.Similar(c, 0.01f), 0);
}

TEST(CFRegionEmpty, EmptyRegionsMeetNothing)
{
    CFRegion e;
    CFRegion sq = Poly({0, 0, 10, 0, 10, 10, 0, 10});
    CFPoint pts[8];
    EXPECT_EQ(e.InRegion(CFPoint(0, 0, 0)), 0);
    EXPECT_EQ(e.InRegion(CFShape(CFPoint(0, 0, 0))), 0);
    EXPECT_EQ(e.Intersect(CFShape(CFPoint(-5, 5, 0), CFPoint(15, 5, 0)), pts), 0);
    EXPECT_EQ(e.Intersect(sq, pts, 0), 0);
    EXPECT_EQ(sq.Intersect(e, pts, 0), 0);
    EXPECT_EQ(e.Intersect(sq, 0), 0);
    EXPECT_EQ(e.Intersect(sq, 1), 0);
    EXPECT_EQ(sq.Intersect(e, 0), 0);
    EXPECT_EQ(e.Contain(CFPoint(-100, -100, 0), CFPoint(100, 100, 0)), 0);
    CFPoint lo(1, 2, 3), hi(4, 5, 6);
    // An empty region has no box and leaves both points as they were, so the caller must give them
    // sensible values beforehand.
    e.GetRect(lo, hi);
    EXPECT_EQ(lo.x, 1);
    EXPECT_EQ(hi.y, 5);
    EXPECT_EQ(e.IsOrder(), 0);
    EXPECT_EQ(e.Similar(CFRegion(), 0.1f), 1);
}

TEST(CFRegionEdit, CopiesInitsAndTransforms)
{
    CFRegion a = BulgedSquare();
    a[1].z = 5;
    // Here and in Init below, the source is the target itself; emptying the target before copying
    // would lose all vertices.
    a = a;
    ASSERT_EQ(a.GetSize(), 4);
    a.Init(a);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[1].z, 5);

    CFRegion b(a);
    EXPECT_EQ(b[0].c, -kPiF / 2);
    CFPoint pts[2] = {CFPoint(7, 8, 9), CFPoint(1, 1, 1)};
    // Only x and y are taken from the points and c goes back to 0: b[1] keeps its z of 5, not the
    // 1 given here.
    b.Init(pts, 2); // vertices kept from before keep their z
    ASSERT_EQ(b.GetSize(), 2);
    EXPECT_EQ(b[1].x, 1);
    EXPECT_EQ(b[1].z, 5);
    EXPECT_EQ(b[0].c, 0);
    float xs[] = {1, 2, 3}, ys[] = {4, 5, 6};
    b.Init(xs, ys, 3);
    EXPECT_EQ(b[2].y, 6);
    // The region had shrunk to two vertices, so the third is new and starts with z = 0.
    EXPECT_EQ(b[2].z, 0);

    CFRegion m = BulgedSquare();
    m.Mirror(CFPoint(0, 0, 0), CFPoint(0, 1, 0));
    EXPECT_NEAR(m[1].x, -2, 1e-5);
    // A mirror image turns the other way round, so c changes sign; otherwise the arc would bulge
    // into the square.
    EXPECT_EQ(m[0].c, kPiF / 2);
    CFRegion s = BulgedSquare();
    // The calls act on s itself and can be chained. Corner (2, 2) goes to (4, 4), then (5, 5), and
    // half a turn about (1, 1) takes it to (-3, -3). The c stays, as scaling and turning do not
    // change a sweep.
    s.Stretch(CFPoint(0, 0, 0), 2)
        .Offset(CFPoint(1, 1, 0))
        .Rotate(CFPoint(1, 1, 0), 3.14159265358979);
    EXPECT_NEAR(s[2].x, -3, 1e-5);
    EXPECT_NEAR(s[2].y, -3, 1e-5);
    EXPECT_EQ(s[0].c, -kPiF / 2);
}

TEST(CFRegionArchive, RoundTripAndRefusedCounts)
{
    CFRegion r = BulgedSquare();
    r[3].z = 2.5f;
    std::vector<BYTE> bytes = v3dtest::Store(r);
    // Four bytes hold the count, low byte first, and each vertex takes 16.
    ASSERT_EQ(bytes.size(), 4u + 16u * 4u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    CFRegion back;
    v3dtest::Load(bytes, back);
    ASSERT_EQ(back.GetSize(), 4);
    EXPECT_EQ(back[3].z, 2.5f);
    EXPECT_EQ(back[0].c, -kPiF / 2);
    EXPECT_EQ(back.Similar(r, 1e-6f), 1);

    // Counts that do not fit the data: five vertices with bytes for four, values that are huge or
    // negative as a signed int, and one vertex that is a byte short. Load must refuse them before
    // it touches the target.
    struct Bad {
        uint32_t count;
        size_t vertexBytes;
    } bads[] = {{5, 64}, {0x7FFFFFFF, 64}, {0x80000000u, 64}, {0xFFFFFFFFu, 0}, {1, 15}};
    for (const Bad& b : bads) {
        std::vector<BYTE> data(4 + b.vertexBytes, 0);
        std::memcpy(data.data(), &b.count, 4);
        CFRegion target = BulgedSquare();
        bool raised = false;
        try {
            v3dtest::Load(data, target);
        } catch (CArchiveException* e) {
            raised = true;
            // MFC throws its exceptions as pointers; the handler owns the object and frees it with
            // Delete, not with the delete operator.
            e->Delete();
        }
        EXPECT_TRUE(raised) << b.count;
        EXPECT_EQ(target.GetSize(), 4) << b.count; // left as it was
    }
}

} // namespace
