/*
 * Checks whether an annular sector contains a point or meets a disc, segment, arc, polygon or
 * second sector. A sector is passed as centre, middle radius, full band width, then start and end
 * angle in radians, counterclockwise from +x. Apart from the arcs, each kind of shape goes through
 * both the float form and the underscore-prefixed double form, and the two must agree.
 */
#include <gtest/gtest.h>

#include "foundation/PlaneGeom.h"

namespace {

const float kPiF = 3.1415927f;

TEST(JHRingSector, PointIn)
{
    // Radius 3 with width 1 gives a band from 2.5 to 3.5, widened by eps 0.01: 3.505 still counts,
    // 3.6 does not. (0, -3) has a fitting radius but lies at angle 4.71, past the end at 3.2; (3,
    // 0) sits on the start edge, which counts as inside.
    struct Case {
        float x, y;
        int in;
    } cases[] = {{0, 3, 1}, {0, 3.505f, 1}, {0, 3.6f, 0}, {0, 2.4f, 0}, {0, -3, 0}, {3, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(JH_TestPointIn_JvBuYuanHuan(c.x, c.y, 0, 0, 3, 1, 0, 3.2f, 0.01f), c.in)
            << c.x << "," << c.y;
        EXPECT_EQ(_JH_TestPointIn_JvBuYuanHuan(c.x, c.y, 0, 0, 3, 1, 0, 3.2, 0.01), c.in)
            << c.x << "," << c.y;
    }
}

// The sector about (0, 0), radii 9 to 11, from 0 to pi, eps 0.01.
TEST(JHRingSector, FiguresAgainstAHalfRing)
{
    // The last disc is centred below the start edge, yet the corner (11, 0) is about 1.414 away,
    // within its radius 1.5.
    struct Disc {
        float x, y, R;
        int want;
    } discs[] = {{0, 10, 0.5f, 1}, {0, -5, 2, 0}, {0, 0, 9.5f, 1}, {0, 0, 8, 0}, {12, -1, 1.5f, 1}};
    for (const Disc& d : discs) {
        EXPECT_EQ(JH_TestCrossRegon_Circle_JvBuYuanHuan(d.x, d.y, d.R, 0, 0, 10, 2, 0, kPiF, 0.01f),
                  d.want)
            << d.x << "," << d.y;
        EXPECT_EQ(_JH_TestCrossRegon_Circle_JvBuYuanHuan(d.x, d.y, d.R, 0, 0, 10, 2, 0,
                                                         3.14159265358979, 0.01),
                  d.want);
    }
    // The upright segment at x = 10 meets only the radial edge on the x axis; the one at y = 10
    // cuts the outer arc but stays clear of the inner.
    struct Seg {
        float x1, y1, x2, y2;
        int want;
    } segs[] = {{0, 5, 0, 15, 1},     {-2, 2, 2, 2, 0},   {10, -1, 10, 1, 1},
                {-20, -5, 20, -5, 0}, {-20, 5, 20, 5, 1}, {-20, 10, 20, 10, 1}};
    for (const Seg& s : segs) {
        EXPECT_EQ(JH_TestCrossRegon_LineSection_JvBuYuanHuan(s.x1, s.y1, s.x2, s.y2, 0, 0, 10, 2, 0,
                                                             kPiF, 0.01f),
                  s.want)
            << s.x1 << "," << s.y1;
        EXPECT_EQ(_JH_TestCrossRegon_LineSection_JvBuYuanHuan(s.x1, s.y1, s.x2, s.y2, 0, 0, 10, 2,
                                                              0, 3.14159265358979, 0.01),
                  s.want);
    }
    // Runs along the band's middle radius, so it meets neither bounding arc; the overlap is from
    // 3.0 to pi.
    EXPECT_EQ(JH_TestCrossRegon_Arc_JvBuYuanHuan(0, 0, 10, 3.0f, 3.5f, 0, 0, 10, 2, 0, kPiF, 0.01f),
              1);
    EXPECT_EQ(JH_TestCrossRegon_Arc_JvBuYuanHuan(0, 0, 5, 0.0f, 3.0f, 0, 0, 10, 2, 0, kPiF, 0.01f),
              0);
    EXPECT_EQ(
        JH_TestCrossRegon_Arc_JvBuYuanHuan(0, -20, 30, 1.0f, 2.0f, 0, 0, 10, 2, 0, kPiF, 0.01f),
        1); // crosses the band

    // Lies wholly within the band: no boundaries cross, so containment alone must count as a hit.
    float inX[] = {-1, 1, 1, -1}, inY[] = {9.5f, 9.5f, 10.5f, 10.5f};
    float outX[] = {9, 11, 11, 9}, outY[] = {-3, -3, -1, -1};
    EXPECT_EQ(JH_TestCrossRegon_TuPolygon_JvBuYuanHuan(4, inX, inY, 0, 0, 10, 2, 0, kPiF, 0.01f),
              1);
    EXPECT_EQ(JH_TestCrossRegon_TuPolygon_JvBuYuanHuan(4, outX, outY, 0, 0, 10, 2, 0, kPiF, 0.01f),
              0);
    double dX[] = {-1, 1, 1, -1}, dY[] = {9.5, 9.5, 10.5, 10.5};
    EXPECT_EQ(_JH_TestCrossRegon_TuPolygon_JvBuYuanHuan(4, dX, dY, 0, 0, 10, 2, 0, 3.14159265358979,
                                                        0.01),
              1);
}

TEST(JHRingSector, TwoSectors)
{
    struct Case {
        float cx, r, w, s, e;
        int want;
    } cases[] = {
        {0, 10.5f, 1, 1.0f, 2.0f, 1},
        {0, 10, 2, 3.5f, 6.0f, 0},
        // A narrow wedge crossing the band: its radial edges cross the arcs, no corner of either
        // lies inside the other.
        {0, 10, 10, 1.0f, 1.1f, 1},
        {0, 10, 10, 3.5f, 3.6f, 0},
        {30, 10, 2, 0, kPiF, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JH_TestCrossRegon_JvBuYuanHuan_JvBuYuanHuan(0, 0, 10, 2, 0, kPiF, c.cx, 0, c.r,
                                                              c.w, c.s, c.e, 0.01f),
                  c.want)
            << c.r << " " << c.w << " " << c.s;
        // Swapping the two sectors must not change the answer.
        EXPECT_EQ(JH_TestCrossRegon_JvBuYuanHuan_JvBuYuanHuan(c.cx, 0, c.r, c.w, c.s, c.e, 0, 0, 10,
                                                              2, 0, kPiF, 0.01f),
                  c.want)
            << "exchanged " << c.r << " " << c.w << " " << c.s;
        EXPECT_EQ(_JH_TestCrossRegon_JvBuYuanHuan_JvBuYuanHuan(0, 0, 10, 2, 0, 3.14159265358979,
                                                               c.cx, 0, c.r, c.w, c.s, c.e, 0.01),
                  c.want);
    }
}

} // namespace
