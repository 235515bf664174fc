/*
 * Pins the answers of plane geometry predicates, 1 for a hit and 0 for a miss, over points,
 * segments, arcs, circles and polygons. Each test passes literal figures to the JH_ functions,
 * which are given float arrays, and in places repeats the call on the underscore-prefixed ones,
 * which are given double arrays. Poly supplies both forms of one vertex list. Many cases come in
 * pairs that sit just within and just beyond the tolerance, the last argument, or that separate
 * touching an outline from overlapping its interior. Angles are in radians.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/PlaneGeom.h"

namespace {

// Holds the same vertices as floats and as doubles, because the two families of functions take
// different pointer types. All four vectors must keep equal length, as n() reads only x.
struct Poly {
    std::vector<float> x, y;
    std::vector<double> dx, dy;
    // Takes a flat list x0, y0, x1, y1 and so on. The length must be even: the loop consumes two
    // values per turn but checks for the end only before the first.
    Poly(std::initializer_list<float> xy)
    {
        auto it = xy.begin();
        while (it != xy.end()) {
            x.push_back(*it++);
            y.push_back(*it++);
        }
        // Widened from the stored floats, so both precisions test identical coordinates.
        dx.assign(x.begin(), x.end());
        dy.assign(y.begin(), y.end());
    }
    // Same outline with the opposite winding. Reversing x and y alike keeps each pair together:
    // the square 0,0 4,0 4,4 0,4 becomes 0,4 4,4 4,0 0,0.
    Poly Reversed() const
    {
        // With no default constructor, the empty braces call the list constructor with an empty
        // list.
        Poly p{};
        p.x.assign(x.rbegin(), x.rend());
        p.y.assign(y.rbegin(), y.rend());
        p.dx.assign(p.x.begin(), p.x.end());
        p.dy.assign(p.y.begin(), p.y.end());
        return p;
    }
    int n() const { return static_cast<int>(x.size()); }
    float* X() { return x.data(); }
    float* Y() { return y.data(); }
    double* DX() { return dx.data(); }
    double* DY() { return dy.data(); }
};

TEST(JHTests, PointInConvexPolygon)
{
    Poly sq{0, 0, 4, 0, 4, 4, 0, 4};
    Poly cw = sq.Reversed();
    // The convex test depends on winding: cwAns is 0 even for the centre (2, 2). At tolerance
    // 0.01, x = 4.005 lies 0.005 outside the edge and counts, while 4.02 does not.
    struct Case {
        float px, py, eps;
        int ccw, cwAns;
    } cases[] = {
        {2, 2, 0, 1, 0},         {4, 2, 0, 1, 0},  {4.005f, 2, 0.01f, 1, 0},
        {4.02f, 2, 0.01f, 0, 0}, {-1, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JH_TestPointIn_TuPolygon(c.px, c.py, sq.n(), sq.X(), sq.Y(), c.eps), c.ccw)
            << c.px;
        EXPECT_EQ(_JH_TestPointIn_TuPolygon(c.px, c.py, sq.n(), sq.DX(), sq.DY(), c.eps), c.ccw)
            << c.px;
        EXPECT_EQ(JH_TestPointIn_TuPolygon(c.px, c.py, cw.n(), cw.X(), cw.Y(), c.eps), c.cwAns)
            << c.px;
    }
    // With no vertices the convex test answers 1, while the general test below answers 0.
    EXPECT_EQ(JH_TestPointIn_TuPolygon(100, 100, 0, nullptr, nullptr, 0), 1);
}

TEST(JHTests, PointInGeneralPolygon)
{
    // A U shape (not convex): the notch between the arms is outside.
    Poly u{0, 0, 6, 0, 6, 6, 4, 6, 4, 2, 2, 2, 2, 6, 0, 6};
    Poly ucw = u.Reversed();
    // One expected answer serves both windings, unlike the convex test.
    struct Case {
        float px, py, eps;
        int in;
    } cases[] = {
        {1, 1, 0, 1},          {5, 5, 0, 1},
        {3, 4, 0, 0}, // in an arm, in the notch
        {3, 1, 0, 1},          {7, 3, 0, 0},
        {3, 2.005f, 0.01f, 1}, // within eps of the notch's floor
        {3, 2.5f, 0.01f, 0},   {-0.005f, 3, 0.01f, 1},
        {2, 2, 0, 1}, // a vertex itself
        {3, 6, 0, 0}, // on the line of the arms' tops, in the gap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JH_TestPointIn_Polygon(c.px, c.py, u.n(), u.X(), u.Y(), c.eps), c.in)
            << c.px << "," << c.py;
        EXPECT_EQ(JH_TestPointIn_Polygon(c.px, c.py, ucw.n(), ucw.X(), ucw.Y(), c.eps), c.in)
            << c.px << "," << c.py;
        EXPECT_EQ(_JH_TestPointIn_Polygon(c.px, c.py, u.n(), u.DX(), u.DY(), c.eps), c.in)
            << c.px << "," << c.py;
    }
    EXPECT_EQ(JH_TestPointIn_Polygon(0, 0, 0, nullptr, nullptr, 1), 0);
}

TEST(JHTests, PointOnFigures)
{
    EXPECT_EQ(JH_TestPointIn_LineSection(5, 0.005f, 0, 0, 10, 0, 0.01f), 1);
    // The point is on the segment's line but 0.02 past its end, so the ends limit the hit.
    EXPECT_EQ(JH_TestPointIn_LineSection(10.02f, 0, 0, 0, 10, 0, 0.01f), 0);
    EXPECT_EQ(_JH_TestPointIn_LineSection(-0.005, 0, 0, 0, 10, 0, 0.01), 1);
    EXPECT_EQ(JH_TestPointIn_Arc(0, 2.005f, 0, 0, 2, 0, 3.2f, 0.01f), 1);
    // (0, -2) lies at angle 4.71, outside 0 to 3.2. The next case runs from 4.0 through a full
    // turn to 1.0 and so includes it.
    EXPECT_EQ(JH_TestPointIn_Arc(0, -2, 0, 0, 2, 0, 3.2f, 0.01f), 0);
    EXPECT_EQ(_JH_TestPointIn_Arc(0, -2, 0, 0, 2, 4.0, 1.0, 0.01),
              1); // double: end below start wraps
    EXPECT_EQ(JH_TestPointIn_Circle(3, 4, 0, 0, 5, 0.01f), 1);
    EXPECT_EQ(JH_TestPointIn_Circle(3, 4.1f, 0, 0, 5, 0.01f), 0);
}

TEST(JHTests, CurvesThatMeet)
{
    // The segment lies wholly inside the circle: the Cross form answers 0 because the outline is
    // not met, the CrossRegon form 1 because the interior counts.
    EXPECT_EQ(JH_TestCross_Circle_LineSection(0, 0, 5, 1, 0, 2, 0, 0.01f), 0);
    EXPECT_EQ(JH_TestCross_Circle_LineSection(0, 0, 5, 1, 0, 7, 0, 0.01f), 1);
    EXPECT_EQ(JH_TestCrossRegon_Circle_LineSection(0, 0, 5, 1, 0, 2, 0, 0.01f), 1);
    EXPECT_EQ(JH_TestCrossRegon_Circle_LineSection(0, 0, 5, 1, 0, 7, 0, 0.01f), 1);
    EXPECT_EQ(JH_TestCrossRegon_Circle_LineSection(0, 0, 5, 6, -1, 6, 1, 0.01f), 0);

    // The line meets the circle at angles 0 (also 6.283) and 3.142. The first range contains 6.283
    // although its end exceeds a full turn; 1.0 to 2.0 contains neither.
    struct Arc {
        float s, e;
        int want;
    } arcs[] = {{6.18f, 6.38f, 1}, {3.0f, 3.3f, 1}, {1.0f, 2.0f, 0}};
    for (const Arc& a : arcs) {
        EXPECT_EQ(JH_TestCross_LineSection_Arc(-10, 0, 10, 0, 0, 0, 5, a.s, a.e, 0.01f), a.want)
            << a.s;
        EXPECT_EQ(_JH_TestCross_LineSection_Arc(-10, 0, 10, 0, 0, 0, 5, a.s, a.e, 0.01), a.want)
            << a.s;
        EXPECT_EQ(JH_TestCrossRegon_LineSection_Arc(-10, 0, 10, 0, 0, 0, 5, a.s, a.e, 0.01f),
                  a.want)
            << a.s;
    }
    EXPECT_EQ(_JH_TestCross_LineSection_Arc(-10, 0, 10, 0, 0, 0, 5, 6.18, 0.1, 0.01), 1);

    EXPECT_EQ(JH_TestCrossRegon_Circle_Circle(0, 0, 1, 3, 0, 1.5f, 0.01f), 0);
    EXPECT_EQ(JH_TestCrossRegon_Circle_Circle(0, 0, 1, 2.5f, 0, 1.5f, 0.01f), 1);
    EXPECT_EQ(JH_TestCrossRegon_LineSection_LineSection(0, 0, 10, 0, 5, -5, 5, 5, 0.01f), 1);
    EXPECT_EQ(JH_TestCrossRegon_LineSection_LineSection(0, 0, 10, 0, 10, 0, 20, 0, 0.01f),
              1); // one line
    // Both arcs lie on one circle, so the angle ranges decide: 0 to 2 overlaps 1 to 3, but 0 to 1
    // misses 2 to 3.
    EXPECT_EQ(JH_TestCrossRegon_Arc_Arc(0, 0, 5, 0, 2, 0, 0, 5, 1, 3, 0.01f), 1);
    EXPECT_EQ(JH_TestCrossRegon_Arc_Arc(0, 0, 5, 0, 1, 0, 0, 5, 2, 3, 0.01f), 0);
}

TEST(JHTests, DiscAndArc)
{
    // The disc is centred at the origin and the arc at (acx, 0), with angles measured from the
    // arc's own centre. Seen from (8, 0), the crossing (4, 3) is at about 2.50, inside 1.5 to 3.0.
    struct Case {
        float R, acx, ar, s, e;
        int want;
    } cases[] = {
        {5, 10, 5, 3.0f, 3.3f, 1}, // touching at (5, 0), on the arc
        {5, 10, 5, 2.0f, 2.5f, 0}, // touching, not on the arc
        {5, 8, 5, 1.5f, 3.0f, 1},  // crossing at (4, 3)
        {5, 8, 5, 4.7f, 5.0f, 0},  // the arc stays outside the disc
        {5, 0, 5, 1.0f, 2.0f, 1},  // on the disc's boundary
        {5, 0, 7, 1.0f, 2.0f, 0},  // concentric, outside
        {5, 20, 5, 0.0f, 6.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JH_TestCrossRegon_Circle_Arc(0, 0, c.R, c.acx, 0, c.ar, c.s, c.e, 0.01f), c.want)
            << c.acx << " " << c.s;
        EXPECT_EQ(_JH_TestCrossRegon_Circle_Arc(0, 0, c.R, c.acx, 0, c.ar, c.s, c.e, 0.01), c.want)
            << c.acx << " " << c.s;
    }
    // Concentric equal circles at tolerance 0 answer without dividing by their zero distance.
    EXPECT_EQ(JH_TestCrossRegon_Circle_Arc(0, 0, 5, 0, 0, 5, 1.0f, 2.0f, 0), 1);
}

TEST(JHTests, PolygonsAgainstFigures)
{
    Poly sq{0, 0, 4, 0, 4, 4, 0, 4};
    Poly right{4, 0, 8, 0, 8, 4, 4, 4};
    Poly far{10, 10, 12, 10, 12, 12};
    // The squares share only the edge x = 4, which counts as meeting at tolerance 0.01 but not at
    // 0.
    EXPECT_EQ(JH_TestCrossRegon_TuPolygon_TuPolygon(sq.n(), sq.X(), sq.Y(), right.n(), right.X(),
                                                    right.Y(), 0),
              0);
    EXPECT_EQ(JH_TestCrossRegon_TuPolygon_TuPolygon(sq.n(), sq.X(), sq.Y(), right.n(), right.X(),
                                                    right.Y(), 0.01f),
              1);
    EXPECT_EQ(_JH_TestCrossRegon_TuPolygon_TuPolygon(sq.n(), sq.DX(), sq.DY(), right.n(),
                                                     right.DX(), right.DY(), 0.01),
              1);
    EXPECT_EQ(JH_TestCrossRegon_TuPolygon_TuPolygon(sq.n(), sq.X(), sq.Y(), far.n(), far.X(),
                                                    far.Y(), 0.01f),
              0);
    EXPECT_EQ(
        JH_TestCrossRegon_TuPolygon_TuPolygon(0, nullptr, nullptr, sq.n(), sq.X(), sq.Y(), 0.01f),
        0);
    // A plus sign: no vertex of either inside the other, the edges cross.
    Poly h{-1, 1, 5, 1, 5, 3, -1, 3};
    Poly v{1, -1, 3, -1, 3, 5, 1, 5};
    EXPECT_EQ(JH_TestCrossRegon_TuPolygon_TuPolygon(h.n(), h.X(), h.Y(), v.n(), v.X(), v.Y(), 0),
              1);

    EXPECT_EQ(JH_TestCrossRegon_Circle_TuPolygon(6, 2, 1.5f, sq.n(), sq.X(), sq.Y(), 0.01f), 0);
    EXPECT_EQ(JH_TestCrossRegon_Circle_TuPolygon(6, 2, 2.005f, sq.n(), sq.X(), sq.Y(), 0.01f), 1);
    EXPECT_EQ(JH_TestCrossRegon_Circle_TuPolygon(2, 2, 0.5f, sq.n(), sq.X(), sq.Y(), 0), 1);
    // The corner (4, 4) is 1.414 from the centre, less than the radius 1.5.
    EXPECT_EQ(JH_TestCrossRegon_Circle_TuPolygon(5, 5, 1.5f, sq.n(), sq.X(), sq.Y(), 0),
              1); // a vertex inside

    EXPECT_EQ(JH_TestCrossRegon_LineSection_TuPolygon(sq.n(), sq.X(), sq.Y(), 1, 1, 2, 2, 0), 1);
    EXPECT_EQ(JH_TestCrossRegon_LineSection_TuPolygon(sq.n(), sq.X(), sq.Y(), -1, 2, 5, 2, 0), 1);
    EXPECT_EQ(JH_TestCrossRegon_LineSection_TuPolygon(sq.n(), sq.X(), sq.Y(), -1, 5, 5, 5, 0.01f),
              0);

    EXPECT_EQ(JH_TestCrossRegon_Arc_TuPolygon(sq.n(), sq.X(), sq.Y(), 2, 2, 1, 0, 1, 0.01f),
              1); // inside
    EXPECT_EQ(
        JH_TestCrossRegon_Arc_TuPolygon(sq.n(), sq.X(), sq.Y(), 2, 2, 2.5f, 0.3f, 1.0f, 0.01f),
        1); // crosses x = 4
    // The corners are 2.83 from the centre, so radius 3 clears them all.
    EXPECT_EQ(JH_TestCrossRegon_Arc_TuPolygon(sq.n(), sq.X(), sq.Y(), 2, 2, 3, 0.9f, 1.2f, 0.01f),
              0); // circle around the square
    // The arc crosses x = 4 at angle 0.64, which is 6.93 after a full turn and so within 6.0 to
    // 7.28. The double call below reaches the same crossing by wrapping from 6.0 to 1.0.
    EXPECT_EQ(
        JH_TestCrossRegon_Arc_TuPolygon(sq.n(), sq.X(), sq.Y(), 2, 2, 2.5f, 6.0f, 7.28f, 0.01f), 1);
    EXPECT_EQ(_JH_TestCrossRegon_Arc_TuPolygon(sq.n(), sq.DX(), sq.DY(), 2, 2, 2.5, 6.0, 1.0, 0.01),
              1);
}

} // namespace
