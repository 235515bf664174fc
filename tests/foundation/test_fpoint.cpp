/*
 * Fixes the numeric behaviour of CFPoint and of CFShoot, a point with an extra value c:
 * tolerances, inclusive and strict limits, transforms that change the point in place, and the
 * bytes written to an archive. Results that floats hold exactly are compared exactly; those that
 * pass through angles or roots get a small tolerance. Several tests apply one in-place call after
 * another to the same point, so the order of their lines matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "GeomTestUtil.h"

namespace {

const double kPi = 3.14159265358979;

TEST(CFPointCompare, EqualityUsesToleranceInequalityIsExact)
{
    // Points are equal when each axis differs by less than 0.001; a difference of 0.001 is already
    // too much. As != is exact, it cannot be replaced by !(a == b). A NaN fails the tolerance test
    // and so equals nothing.
    struct Case {
        CFPoint a, b;
        int eq, ne;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 1, 0},
        {{0, 0, 0}, {0.0009f, 0, 0}, 1, 1}, // both equal and unequal
        {{0, 0, 0}, {0.001f, 0, 0}, 0, 1},
        {{1, 2, 3}, {1, 2, 3.0005f}, 1, 1},
        {{0, 0, 0}, {0, 0, std::numeric_limits<float>::quiet_NaN()}, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.eq) << c.b.x << "," << c.b.z;
        EXPECT_EQ(c.a != c.b, c.ne) << c.b.x << "," << c.b.z;
    }
}

TEST(CFPointCompare, SimilarAndHitTestAreStrictPerAxis)
{
    CFPoint p(1, 2, 3);
    // The difference must be smaller than the tolerance, so with 0 a point does not even match
    // itself.
    EXPECT_EQ(p.Similar(p, 0), 0);
    EXPECT_EQ(p.HitTest(p, 0), 0);
    EXPECT_EQ(p.Similar(CFPoint(1.05f, 2, 3), 0.1f), 1);
    EXPECT_EQ(p.Similar(CFPoint(1, 2, 3.2f), 0.1f), 0); // z counts
    EXPECT_EQ(p.HitTest(CFPoint(1, 2.2f, 3), 0.1f), 0);
}

TEST(CFPointContain, BoxOfTwoCornersIncludesFacesInEitherOrder)
{
    CFPoint p1(0, 0, 0), p2(4, 2, 1);
    struct Case {
        CFPoint p;
        int in;
    } cases[] = {
        {p1, 1},
        {p2, 1},
        {{2, 1, 0.5f}, 1},
        {{4, 0, 0}, 1},
        {{2, 2, 1}, 1},
        {{2, 1, 1.5f}, 0}, // x and y inside, z outside
        {{-0.01f, 1, 0.5f}, 0},
        {{2, 2.01f, 0.5f}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.Contain(p1, p2), c.in) << c.p.x << "," << c.p.y << "," << c.p.z;
        EXPECT_EQ(c.p.Contain(p2, p1), c.in);
    }
}

TEST(CFPointTransform, RotateMirrorStretch)
{
    // A positive angle turns counter-clockwise: (1, 0) goes to (0, 1).
    CFPoint r(1, 0, 0);
    r.Rotate(CFPoint(0, 0, 0), kPi / 2);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    EXPECT_EQ(r.z, 0);

    // The turning radius is the three-dimensional distance to the centre; z is kept.
    CFPoint q(1, 0, 1);
    // The radius is the root of 1 + 1, so half a turn ends at x = -1.414, not at -1.
    q.Rotate(CFPoint(0, 0, 0), kPi);
    EXPECT_NEAR(q.x, -std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(q.y, 0, 1e-5);
    EXPECT_EQ(q.z, 1);

    CFPoint m(1, 1, 0);
    m.Mirror(CFPoint(0, 0, 0), CFPoint(1, 0, 0));
    EXPECT_NEAR(m.x, 1, 1e-6);
    EXPECT_NEAR(m.y, -1, 1e-6);

    CFPoint m2(3, 0, 0); // mirror in the line y = x through (1, 1)
    m2.Mirror(CFPoint(1, 1, 0), CFPoint(2, 2, 0));
    EXPECT_NEAR(m2.x, 0, 1e-5);
    EXPECT_NEAR(m2.y, 3, 1e-5);

    CFPoint c(1, 2, 3);
    CFPoint s0(5, 7, 9);
    s0.Stretch(c, 0);
    EXPECT_EQ(s0.x, 1);
    EXPECT_EQ(s0.y, 2);
    EXPECT_EQ(s0.z, 3);
    CFPoint s1(5, 7, 9);
    // Each axis becomes centre + factor * (value - centre); for x that is 1 - (5 - 1) = -3.
    s1.Stretch(c, -1);
    EXPECT_EQ(s1.x, -3);
    EXPECT_EQ(s1.y, -3);
    EXPECT_EQ(s1.z, -3);
}

TEST(CFPointArith, SumsAndInPlaceMoves)
{
    CFPoint a(1, 2, 3), b(0.5f, -1, 2);
    CFPoint s = a + b, d = a - b;
    EXPECT_EQ(s.x, 1.5f);
    EXPECT_EQ(s.z, 5);
    EXPECT_EQ(d.y, 3);
    // b is added twice and taken off once: z runs 3, 5, 7, 5.
    a += b;
    a.Offset(b);
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(a.y, 0);
    a -= b;
    EXPECT_EQ(a.z, 5);
    EXPECT_DOUBLE_EQ(CFPoint(0, 0, 0).Distance(CFPoint(1, 2, 2)), 3.0);
}

TEST(CFShoot, VertexAndBulgeKinds)
{
    CFShoot v(CFPoint(1, 2, 3), 0.5f);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 0); // the point's z is not taken
    EXPECT_EQ(v.GetC(), 0.5f);
    // The size of c decides, not its sign: a full turn, 6.2831855, is already a circle, and a
    // circle is an arc as well. NaN is not zero, hence an arc, but it never reaches the full turn.
    struct Case {
        float c;
        int line, arc, circle;
    } cases[] = {
        {0, 1, 0, 0},
        {3.2f, 0, 1, 0},
        {-6.3f, 0, 1, 1},
        {6.2831855f, 0, 1, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0, 1, 0},
    };
    for (const Case& c : cases) {
        CFShoot s(0, 0, c.c);
        EXPECT_EQ(s.IsLine(), c.line) << c.c;
        EXPECT_EQ(s.IsArc(), c.arc) << c.c;
        EXPECT_EQ(s.IsCircle(), c.circle) << c.c;
    }
}

TEST(CFPointArchive, RoundTripIsBitExactAndLittleEndian)
{
    // -0.0f equals 0.0f under ==, so only memcmp can show that the sign bit survives.
    CFPoint p(1.0f, -0.0f, std::numeric_limits<float>::denorm_min());
    std::vector<BYTE> bytes = v3dtest::Store(p);
    ASSERT_EQ(bytes.size(), 12u);
    const BYTE one[4] = {0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(std::memcmp(bytes.data(), one, 4), 0);
    CFPoint q(9, 9, 9);
    v3dtest::Load(bytes, q);
    EXPECT_EQ(std::memcmp(&p.x, &q.x, 4), 0);
    EXPECT_EQ(std::memcmp(&p.y, &q.y, 4), 0);
    EXPECT_EQ(std::memcmp(&p.z, &q.z, 4), 0);

    CFShoot v(1, 2, 0.25f);
    // The constructor sets no z, yet z is archived: four floats make 16 bytes.
    v.z = 7;
    std::vector<BYTE> vb = v3dtest::Store(v);
    ASSERT_EQ(vb.size(), 16u);
    CFShoot w;
    v3dtest::Load(vb, w);
    EXPECT_EQ(w.x, 1);
    EXPECT_EQ(w.y, 2);
    EXPECT_EQ(w.z, 7);
    EXPECT_EQ(w.c, 0.25f);
}

} // namespace
