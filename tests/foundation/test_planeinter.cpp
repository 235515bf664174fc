/*
 * Checks where segments, lines, circles and arcs meet, in a float and a double version of each
 * function. The return value counts the points written through the pointers, with two special
 * answers: 2 from the two-segment function for segments on one line, with nothing written, and -1
 * for circles or arcs that coincide. Arcs are handled as their full circle first, and a point off
 * the arc's range is then dropped, the remaining one moving to the first pair.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/PlaneGeom.h"

namespace {

// Each segment function in both families on the same input.
struct SegResult {
    int n;
    double x, y;
};

// 1234 is put in beforehand so that a point left unwritten can be recognised. The float half
// narrows the double arguments, which lets one table serve both versions.
SegResult SegSeg(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4, double eps, bool dbl)
{
    if (dbl) {
        double x = 1234, y = 1234;
        int n =
            _JH_GetInterPoint_LineSection_LineSection(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y, eps);
        return {n, x, y};
    }
    float x = 1234, y = 1234;
    int n = JH_GetInterPoint_LineSection_LineSection(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y, eps);
    return {n, x, y};
}

SegResult Seg(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double eps, bool dbl)
{
    if (dbl) {
        double x = 1234, y = 1234;
        int n = _JH_GetInterPoint_LineSection(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y, eps);
        return {n, x, y};
    }
    float x = 1234, y = 1234;
    int n = JH_GetInterPoint_LineSection(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y, eps);
    return {n, x, y};
}

SegResult SegOld(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4, double eps, bool dbl)
{
    if (dbl) {
        double x = 1234, y = 1234;
        int n = _JH_GetInterPoint_LineSection_Old(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y, eps);
        return {n, x, y};
    }
    float x = 1234, y = 1234;
    int n = JH_GetInterPoint_LineSection_Old(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y, eps);
    return {n, x, y};
}

TEST(JHInter, SegmentsThreeWays)
{
    // An end that just touches at eps = 0 is a crossing for the old function alone, as the third
    // row shows. Segments within eps of one line answer 2 in the first function and 0 in the
    // others, as with the heights 0 and 0.005 under eps 0.01.
    struct Case {
        double s[8], eps;
        int segseg, seg, old;
        double x, y; // the point when the function writes one (old: always when the lines meet)
    } cases[] = {
        {{0, 0, 10, 0, 5, -5, 5, 5}, 0.01, 1, 1, 1, 5, 0},
        {{0, 0, 10, 0, 12, -5, 12, 5}, 0.01, 0, 0, 0, 12, 0},
        {{0, 0, 10, 0, 10, 0, 10, 5}, 0, 0, 0, 1, 10, 0},         // boxes only touch
        {{0, 0, 10, 0, 10, 0, 20, 0}, 0.01, 2, 0, 0, 1234, 1234}, // one line: 2, nothing written
        {{0, 0, 10, 0, 3, 0.005, 8, 0.005}, 0.01, 2, 0, 0, 1234, 1234},
        {{0, 0, 10, 10, 0, 10, 10, 0}, 0, 1, 1, 1, 5, 5}, // diagonals of a square, eps 0
        {{0, 0, 4, 0, 1, 1, 3, 2}, 0.01, 0, 0, 0, 1234, 1234},
    };
    for (const Case& c : cases) {
        for (bool dbl : {false, true}) {
            SegResult a =
                SegSeg(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7], c.eps, dbl);
            SegResult b =
                Seg(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7], c.eps, dbl);
            SegResult o =
                SegOld(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7], c.eps, dbl);
            SCOPED_TRACE(::testing::Message() << c.s[4] << "," << c.s[5] << " dbl=" << dbl);
            EXPECT_EQ(a.n, c.segseg);
            EXPECT_EQ(b.n, c.seg);
            EXPECT_EQ(o.n, c.old);
            if (c.segseg == 1) {
                EXPECT_NEAR(a.x, c.x, 1e-5);
                EXPECT_NEAR(a.y, c.y, 1e-5);
            } else if (c.segseg == 2) {
                EXPECT_EQ(a.x, 1234);
            }
            if (c.seg == 1) {
                EXPECT_NEAR(b.x, c.x, 1e-5);
                EXPECT_NEAR(b.y, c.y, 1e-5);
            }
            // The old function writes the meeting point of the carrier lines even when it answers
            // 0. The second row compares that point, (12, 0), which is past the first segment's
            // end; a wanted x of 1234 skips the check.
            if (c.old == 1 || c.x != 1234) {
                if (c.old == 1 || c.segseg == 0) {
                    EXPECT_NEAR(o.x, c.x, 1e-5);
                    EXPECT_NEAR(o.y, c.y, 1e-5);
                }
            }
        }
    }
}

TEST(JHInter, SegmentsOfNoLength)
{
    for (bool dbl : {false, true}) {
        // A segment shrunk to a point is found when it lies on the other one, in either argument
        // order.
        SegResult a = Seg(0, 0, 10, 0, 5, 0, 5, 0, 0.01, dbl);
        EXPECT_EQ(a.n, 1);
        EXPECT_NEAR(a.x, 5, 1e-6);
        EXPECT_NEAR(a.y, 0, 1e-6);
        SegResult b = Seg(5, 0, 5, 0, 0, 0, 10, 0, 0.01, dbl);
        EXPECT_EQ(b.n, 1);
        EXPECT_NEAR(b.x, 5, 1e-6);
        SegResult off = Seg(0, 0, 10, 0, 5, 1, 5, 1, 0.01, dbl);
        EXPECT_EQ(off.n, 0);
        // The other functions never report a point that is not a number.
        for (double eps : {0.0, 0.01}) {
            // Whether this function reports the point is left open here; a reported one has to be
            // (5, 0).
            SegResult s = SegSeg(0, 0, 10, 0, 5, 0, 5, 0, eps, dbl);
            if (s.n == 1) {
                EXPECT_NEAR(s.x, 5, 1e-5);
                EXPECT_NEAR(s.y, 0, 1e-5);
            }
            SegResult o = SegOld(0, 0, 10, 0, 3, 3, 3, 3, eps, dbl);
            EXPECT_EQ(o.n, 0);
        }
        float x = 7, y = 7;
        EXPECT_EQ(JH_GetInterPoint_Line(1, 1, 1, 1, 0, 0, 5, 5, &x, &y, 0), 0);
        EXPECT_EQ(JH_GetInterPoint_Line(0, 0, 5, 0, 0, 1, 5, 1, &x, &y, 0), 0); // parallel, eps 0
        EXPECT_EQ(x, 7);
    }
    float x, y;
    EXPECT_EQ(JH_GetInterPoint_Line(0, 0, 1, 1, 0, 2, 1, 1, &x, &y, 1e-6f), 1);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
    // Each line is passed as a, b, c of a * y = b * x + c, so 1, -1, 2 is the falling line.
    EXPECT_EQ(JH_GetInterPoint_Line_ByFunc(1, 1, 0, 1, -1, 2, &x, &y, 1e-6f),
              1); // y = x and y = -x + 2
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
}

TEST(JHInter, CircleAndSegment)
{
    // The segment's ends limit the result: from the centre to (10, 0) one crossing is left, and a
    // segment wholly inside the circle has none. Touching at y = 5 gives one point, not two equal
    // ones.
    struct Case {
        double x1, y1, x2, y2;
        int n;
        double p[4];
    } cases[] = {
        {-10, 0, 10, 0, 2, {5, 0, -5, 0}},
        {10, 0, -10, 0, 2, {-5, 0, 5, 0}}, // the first point is the one farther along
        {-10, 5, 10, 5, 1, {0, 5, 0, 0}},
        {0, 0, 10, 0, 1, {5, 0, 0, 0}},
        {-10, 6, 10, 6, 0, {0, 0, 0, 0}},
        {0, 0, 1, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        float f[4] = {0, 0, 0, 0};
        double d[4] = {0, 0, 0, 0};
        EXPECT_EQ(JH_GetInterPoint_Circle_LineSection(0, 0, 5, c.x1, c.y1, c.x2, c.y2, &f[0], &f[1],
                                                      &f[2], &f[3], 0.01f),
                  c.n);
        EXPECT_EQ(_JH_GetInterPoint_Circle_LineSection(0, 0, 5, c.x1, c.y1, c.x2, c.y2, &d[0],
                                                       &d[1], &d[2], &d[3], 0.01),
                  c.n);
        for (int i = 0; i < 2 * c.n; ++i) {
            EXPECT_NEAR(f[i], c.p[i], 1e-4) << c.x1 << "," << c.y1 << " #" << i;
            EXPECT_NEAR(d[i], c.p[i], 1e-9) << c.x1 << "," << c.y1 << " #" << i;
        }
    }
    // Against an arc: only the points on the arc count, the only one moves to the first pair.
    float f[4] = {9, 9, 9, 9};
    // The line meets the circle at angles 0 and pi. The arc from 3.0 to 3.3 holds just pi, so (-5,
    // 0), second on the full circle, lands in the first pair.
    EXPECT_EQ(JH_GetInterPoint_LineSection_Arc(-10, 0, 10, 0, 0, 0, 5, 3.0f, 3.3f, &f[0], &f[1],
                                               &f[2], &f[3], 0.01f),
              1);
    EXPECT_NEAR(f[0], -5, 1e-4);
    EXPECT_NEAR(f[1], 0, 1e-4);
    EXPECT_EQ(JH_GetInterPoint_LineSection_Arc(-10, 0, 10, 0, 0, 0, 5, 1.0f, 2.0f, &f[0], &f[1],
                                               &f[2], &f[3], 0.01f),
              0);
    double d[4];
    // The double version accepts an arc whose end is below its start: 6.0 to 0.3 passes through
    // angle 0, where (5, 0) lies.
    EXPECT_EQ(_JH_GetInterPoint_LineSection_Arc(-10, 0, 10, 0, 0, 0, 5, 6.0, 0.3, &d[0], &d[1],
                                                &d[2], &d[3], 0.01),
              1);
    EXPECT_NEAR(d[0], 5, 1e-9);
    float g[4] = {9, 9, 9, 9};
    EXPECT_EQ(JH_GetInterPoint_LineSection_Arc(-10, 5, 10, 5, 0, 0, 5, 3.5f, 6.0f, &g[0], &g[1],
                                               &g[2], &g[3], 0.01f),
              0);
    EXPECT_EQ(g[0], 9); // a single touching point off the arc writes nothing
}

TEST(JHInter, CircleAndCircle)
{
    // Centres 8 apart with radii 5 meet at x = 4 and y = 3 or -3, from 25 - 16 = 9, upper point
    // first. One point results when the distance equals the sum of the radii (10 = 5 + 5) or their
    // difference (2 = 5 - 3), whichever circle is named first.
    struct Case {
        double c1x, c1y, r1, c2x, c2y, r2;
        int n;
        double p[4];
    } cases[] = {
        {0, 0, 5, 8, 0, 5, 2, {4, 3, 4, -3}}, {0, 0, 5, 10, 0, 5, 1, {5, 0, 0, 0}},
        {0, 0, 2, 6, 0, 4, 1, {2, 0, 0, 0}},  {0, 0, 5, 2, 0, 3, 1, {5, 0, 0, 0}},
        {2, 0, 3, 0, 0, 5, 1, {5, 0, 0, 0}},  {0, 0, 5, 0, 0, 5, -1, {0, 0, 0, 0}},
        {0, 0, 5, 20, 0, 5, 0, {0, 0, 0, 0}}, {0, 0, 5, 1, 0, 1, 0, {0, 0, 0, 0}}, // nested, apart
    };
    for (const Case& c : cases) {
        float f[4] = {0, 0, 0, 0};
        double d[4] = {0, 0, 0, 0};
        EXPECT_EQ(JH_GetInterPoint_Circle_Circle(c.c1x, c.c1y, c.r1, c.c2x, c.c2y, c.r2, &f[0],
                                                 &f[1], &f[2], &f[3], 0.01f),
                  c.n);
        EXPECT_EQ(_JH_GetInterPoint_Circle_Circle(c.c1x, c.c1y, c.r1, c.c2x, c.c2y, c.r2, &d[0],
                                                  &d[1], &d[2], &d[3], 0.01),
                  c.n);
        for (int i = 0; i < 2 * c.n; ++i) {
            EXPECT_NEAR(f[i], c.p[i], 1e-4) << c.c2x << " " << c.r2 << " #" << i;
            EXPECT_NEAR(d[i], c.p[i], 1e-9) << c.c2x << " " << c.r2 << " #" << i;
        }
    }
}

TEST(JHInter, EqualCirclesWithToleranceZeroCoincide)
{
    float f[4] = {0, 0, 0, 0};
    // Distance and radius difference are both exactly 0 here, so the test for one and the same
    // circle has to accept equality with the tolerance.
    EXPECT_EQ(JH_GetInterPoint_Circle_Circle(1, 2, 5, 1, 2, 5, &f[0], &f[1], &f[2], &f[3], 0), -1);
    double d[4] = {0, 0, 0, 0};
    EXPECT_EQ(_JH_GetInterPoint_Circle_Circle(1, 2, 5, 1, 2, 5, &d[0], &d[1], &d[2], &d[3], 0), -1);
    // Overlapping arcs on one circle, tolerance 0 (as the curve primitive asks).
    EXPECT_EQ(JH_GetInterPoint_Arc_Arc(0, 0, 5, 0, 2, 0, 0, 5, 1, 3, &f[0], &f[1], &f[2], &f[3], 0),
              -1);
    EXPECT_EQ(
        _JH_GetInterPoint_Arc_Arc(0, 0, 5, 0, 2, 0, 0, 5, 1, 3, &d[0], &d[1], &d[2], &d[3], 0), -1);
    EXPECT_EQ(JH_TestCrossRegon_Arc_Arc(0, 0, 5, 0, 2, 0, 0, 5, 1, 3, 0), 1);
    // Concentric circles of different radii never divide by their zero distance.
    EXPECT_EQ(JH_GetInterPoint_Circle_Circle(0, 0, 5, 0, 0, 3, &f[0], &f[1], &f[2], &f[3], 0), 0);
}

TEST(JHInter, CirclesAndArcs)
{
    float f[4] = {0, 0, 0, 0};
    EXPECT_EQ(
        JH_GetInterPoint_Arc_Arc(0, 0, 5, 0, 2, 0, 0, 5, 1, 3, &f[0], &f[1], &f[2], &f[3], 0.01f),
        -1);
    // These arcs lie on one circle but share no angle, so the answer is 0, not the -1 of the full
    // circles.
    EXPECT_EQ(
        JH_GetInterPoint_Arc_Arc(0, 0, 5, 0, 1, 0, 0, 5, 2, 3, &f[0], &f[1], &f[2], &f[3], 0.01f),
        0);
    // The circles meet at (4, 3) and (4, -3). Seen from the first centre the lower point is at 2
    // pi - 0.6435 = 5.64, inside 4.5 to 6.28, and the upper one at 0.6435 is not.
    EXPECT_EQ(JH_GetInterPoint_Arc_Arc(0, 0, 5, 4.5f, 6.28f, 8, 0, 5, 0, 6.28f, &f[0], &f[1], &f[2],
                                       &f[3], 0.01f),
              1);
    EXPECT_NEAR(f[0], 4, 1e-4);
    EXPECT_NEAR(f[1], -3, 1e-4);
    double d[4];
    EXPECT_EQ(_JH_GetInterPoint_Arc_Arc(0, 0, 5, 4.5, 6.28, 8, 0, 5, 0, 6.28, &d[0], &d[1], &d[2],
                                        &d[3], 0.01),
              1);
    EXPECT_NEAR(d[1], -3, 1e-9);
    EXPECT_EQ(
        JH_GetInterPoint_Circle_Arc(0, 0, 5, 0, 0, 5, 3, 4, &f[0], &f[1], &f[2], &f[3], 0.01f), -1);
    // Angles are taken at the arc's own centre (8, 0): there (4, 3) is at pi - 0.6435 = 2.498 and
    // (4, -3) at 3.785, so 1.5 to 3.0 keeps the first.
    EXPECT_EQ(JH_GetInterPoint_Circle_Arc(0, 0, 5, 8, 0, 5, 1.5f, 3.0f, &f[0], &f[1], &f[2], &f[3],
                                          0.01f),
              1);
    EXPECT_NEAR(f[0], 4, 1e-4);
    EXPECT_NEAR(f[1], 3, 1e-4);
    EXPECT_EQ(JH_GetInterPoint_Circle_Arc(0, 0, 5, 8, 0, 5, 3.3f, 4.0f, &f[0], &f[1], &f[2], &f[3],
                                          0.01f),
              1);
    EXPECT_NEAR(f[1], -3, 1e-4); // only the second point counts: copied into the first pair
}

} // namespace
