/*
 * Checks CFRect, a rectangle of floats kept as two corners: how it is built, measured, hit,
 * combined and changed. The constructors sort the corners, but Inflect may leave them crossed, so
 * code that runs after it cannot count on x1 <= x2.
 */
#include <gtest/gtest.h>

#include "GeomTestUtil.h"
#include "tests/common/GeomExpect.h"

namespace {

using v3dtest::ExpectRect;

TEST(CFRectBasics, SortedOnConstructionWithMeasures)
{
    CFRect r(5, 6, 1, 2);
    ExpectRect(r, 1, 2, 5, 6);
    EXPECT_EQ(r.Width(), 4);
    EXPECT_EQ(r.Height(), 4);
    ExpectRect(CFRect(CFPoint(3, 0, 9), CFPoint(1, 4, 0)), 1, 0, 3, 4);
    EXPECT_EQ(r.Nearest().x, 1);
    EXPECT_EQ(r.Furthest().y, 6);

    // A side must be smaller than the tolerance, so with 0 even a rectangle without extent is not
    // empty. One thin side makes it empty; being null takes both.
    EXPECT_EQ(CFRect(0, 0, 0, 0).IsFRectEmpty(0), 0);
    EXPECT_EQ(CFRect(0, 0, 5, 0.005f).IsFRectEmpty(0.01f), 1);
    EXPECT_EQ(CFRect(0, 0, 5, 5).IsFRectEmpty(0.01f), 0);
    EXPECT_EQ(CFRect(0, 0, 0.0005f, 0.0005f).IsFRectNull(0.001f), 1);
    EXPECT_EQ(CFRect(0, 0, 1, 0).IsFRectNull(0.001f), 0);
}

TEST(CFRectBasics, PointInGrownRectangle)
{
    CFRect r(0, 0, 5, 5);
    // The tolerance moves every side outward and the border itself counts: with 1, x = -1 is in
    // and -1.1 is out.
    struct Case {
        float x, y, tol;
        int in;
    } cases[] = {
        {5, 2, 0, 1},   {0, 0, 0, 1},     {5, 5, 0, 1}, {5.01f, 2, 0, 0},
        {-1, -1, 1, 1}, {-1.1f, 0, 1, 0}, {2, 6, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.FpInFRect(c.x, c.y, c.tol), c.in) << c.x << "," << c.y;
        EXPECT_EQ(r.FpInFRect(CFPoint(c.x, c.y, 99), c.tol), c.in);
    }
}

TEST(CFRectOverlap, IntersectionAndUnion)
{
    struct Case {
        CFRect a, b, want;
    } cases[] = {
        {{0, 0, 2, 2}, {1, 1, 3, 3}, {1, 1, 2, 2}},
        {{0, 0, 1, 1}, {5, 5, 6, 6}, {0, 0, 0, 0}},
        // Equal intervals in one axis, or identical rectangles, overlap.
        {{0, 0, 4, 4}, {2, 0, 6, 4}, {2, 0, 4, 4}},
        {{0, 0, 4, 4}, {0, 0, 4, 4}, {0, 0, 4, 4}},
        {{1, 1, 3, 3}, {0, 0, 4, 4}, {1, 1, 3, 3}},
        // Rectangles that only touch stay apart.
        {{0, 0, 1, 1}, {1, 0, 2, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CFRect got = c.a & c.b;
        ExpectRect(got, c.want.x1, c.want.y1, c.want.x2, c.want.y2);
        CFRect back = c.b.IntersectFRect(c.a);
        ExpectRect(back, c.want.x1, c.want.y1, c.want.x2, c.want.y2);
    }
    ExpectRect(CFRect(0, 0, 1, 1) | CFRect(5, 5, 6, 6), 0, 0, 6, 6);
    ExpectRect(CFRect(0, 0, 1, 1).UnionFRect(CFRect(-1, 0.5f, 0.5f, 0.7f)), -1, 0, 1, 1);
}

TEST(CFRectGrow, OffSetInflectMoveTruncateRotate)
{
    CFRect a(0, 0, 10, 10);
    // OffSet does not move the rectangle but grows it on both sides, by 1 in x and 2 in y.
    a.OffSet(CSize(1, 2));
    ExpectRect(a, -1, -2, 11, 12);
    CFRect b(0, 0, 10, 10);
    // Taking 6 from each side of a width of 10 leaves x1 = 6 and x2 = 4, and the width turns
    // negative.
    b.Inflect(-6, 0, -6, 0);
    ExpectRect(b, 6, 0, 4, 10);
    EXPECT_EQ(b.Width(), -2);
    CFRect m(0, 0, 1, 1);
    m += CFPoint(2, 3, 0);
    ExpectRect(m, 2, 3, 3, 4);
    m -= CFPoint(2, 3, 0);
    ExpectRect(m, 0, 0, 1, 1);

    CFRect t;
    t.x1 = -0.5f;
    t.y1 = 0.5f;
    t.x2 = 1.9f;
    t.y2 = 2.1f;
    // The conversion cuts each value toward zero: -0.5 becomes 0 and 1.9 becomes 1.
    CRect pr = t;
    EXPECT_EQ(pr, CRect(0, 0, 1, 2));

    CFRect r(0, 0, 2, 1);
    // The corner (2, 1) goes to (-1, 2), and the result is sorted again.
    r.Rotate(CFPoint(0, 0, 0), 1.5707964f);
    ExpectRect(r, -1, 0, 0, 2, 1e-5f);
}

} // namespace
