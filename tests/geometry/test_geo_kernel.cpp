// Kernel predicates at and around the absolute tolerance of 1e-5.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Geometry.h"

namespace {

// Pins down how the vertex, vector and edge predicates answer just inside and just outside the
// 1e-5 tolerance, mostly with offsets such as 0.9e-5 and 1.1e-5. The tests share no state; several
// walk a local table of inputs and expected integer answers. Predicates are compared as the exact
// integers 1, 0 or -1, so a change of return convention fails here too.
TEST(GeoKernel, EqualityAndDivisionAtTheTolerance)
{
    // Equality is judged per axis, not by distance: the first pair is off by 0.9e-5 on all three
    // axes, about 1.56e-5 apart, and still counts as equal.
    struct Case {
        CGeoVertex a, b;
        int equal;
    } cases[] = {
        {{1.0, 2.0, 3.0}, {1.0 + 0.9e-5, 2.0 - 0.9e-5, 3.0 + 0.9e-5}, 1},
        {{1.0, 2.0, 3.0}, {1.0 + 1.1e-5, 2.0, 3.0}, 0},
        {{1.0, 2.0, 3.0}, {1.0, 2.0, 3.0 - 1.1e-5}, 0}, // z takes part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, 1 - c.equal);
    }

    const CGeoVertex p(1.0, -2.0, 3.0);
    for (double d : {0.0, -1e-6, 0.9e-5}) {
        // The replacement ignores the sign of the divisor, so -1e-6 also yields +10000 for x = 1.
        const CGeoVertex q = p / d; // a divisor this small becomes +0.0001
        EXPECT_DOUBLE_EQ(q.x, 10000.0);
        EXPECT_DOUBLE_EQ(q.y, -20000.0);
        EXPECT_DOUBLE_EQ(q.z, 30000.0);
    }
    CGeoVertex r = p;
    // Compound division changes r itself and also yields the result, so both are checked.
    const CGeoVertex back = (r /= -2.0);
    EXPECT_DOUBLE_EQ(r.x, -0.5);
    EXPECT_DOUBLE_EQ(back.z, -1.5);

    // A vector this short is left as it is instead of being scaled to unit length.
    CGeoVector tiny(1e-6, 0.0, 0.0);
    tiny.Normalize();
    EXPECT_DOUBLE_EQ(tiny.x, 1e-6);
    CGeoVector v(3.0, 0.0, 4.0);
    v.Normalize();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
    const CGeoVector w = CGeoVector(1.0, 0.0, 0.0) ^ CGeoVector(0.0, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(w.z, 1.0);
}

TEST(GeoKernel, CollinearityIsAnAbsoluteBoundOnTheCrossProduct)
{
    // The bound applies to the raw cross product, so it scales with the lengths: 1000 * 2e-8 =
    // 2e-5 is rejected, while a right angle with legs 1e-3 and 5e-3 gives 5e-6 and passes. In the
    // first row the product is 6.3e-5, so only the coincidence of a and b makes it collinear.
    struct Case {
        CGeoVertex a, b, c;
        int collinear;
    } cases[] = {
        {{0.0, 0.0, 0.0}, {0.9e-5, 0.0, 0.0}, {5.0, 7.0, 0.0}, 1}, // b on a, whatever c
        {{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {2.0, 0.9e-5, 0.0}, 1},
        {{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {2.0, 1.1e-5, 0.0}, 0},
        {{0.0, 0.0, 0.0},
         {1000.0, 0.0, 0.0},
         {2000.0, 2e-8, 0.0},
         0},                                                      // long chains are bent by length
        {{0.0, 0.0, 0.0}, {1e-3, 0.0, 0.0}, {0.0, 5e-3, 0.0}, 1}, // short bent ones pass
    };
    for (const Case& c : cases) EXPECT_EQ(CGeoVertex::IsConllinear(c.a, c.b, c.c), c.collinear);
}

TEST(GeoKernel, Circles)
{
    // Marker values show that a failed call on collinear points leaves all three outputs
    // untouched.
    double r = -1, cx = -2, cy = -3;
    EXPECT_EQ(CGeoVertex::Get_3P_Circle(0, 0, 1, 1, 2, 2, r, cx, cy), 0);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(cx, -2);
    EXPECT_EQ(cy, -3);
    ASSERT_EQ(CGeoVertex::Get_3P_Circle(0, 0, 2, 0, 0, 2, r, cx, cy), 1);
    EXPECT_NEAR(cx, 1.0, 1e-12);
    EXPECT_NEAR(cy, 1.0, 1e-12);
    EXPECT_NEAR(r, std::sqrt(2.0), 1e-12);

    EXPECT_EQ(CGeoVertex::IsPtInCircle(1.0 + 0.5e-5, 0, 0, 0, 1.0), 1);
    EXPECT_EQ(CGeoVertex::IsPtInCircle(1.0 + 1.5e-5, 0, 0, 0, 1.0), 0);

    // Triangle (0,0), (1,0), (0,1) in both orders: its circle has centre (0.5, 0.5).
    const double ccw[6] = {0, 0, 1, 0, 0, 1}, cw[6] = {0, 0, 0, 1, 1, 0};
    // The answer is 1 inside, 0 on the circle and -1 outside, and must not depend on the winding
    // of the triangle. Moving (1, 1) up by 1e-4 adds about 0.7e-4 to its distance from the centre,
    // well past the tolerance.
    for (const double* t : {ccw, cw}) {
        EXPECT_EQ(CGeoVertex::IsPtIn3PCircle(0.25, 0.25, t[0], t[1], t[2], t[3], t[4], t[5]), 1);
        EXPECT_EQ(CGeoVertex::IsPtIn3PCircle(2, 2, t[0], t[1], t[2], t[3], t[4], t[5]), -1);
        EXPECT_EQ(CGeoVertex::IsPtIn3PCircle(1, 1, t[0], t[1], t[2], t[3], t[4], t[5]), 0);
        EXPECT_EQ(CGeoVertex::IsPtIn3PCircle(1, 1 + 1e-4, t[0], t[1], t[2], t[3], t[4], t[5]), -1);
    }
    // Collinear points give the same -1 as a point outside, so a caller cannot tell the two apart.
    EXPECT_EQ(CGeoVertex::IsPtIn3PCircle(0.5, 0.5, 0, 0, 1, 1, 2, 2), -1); // no circle
}

TEST(GeoKernel, EdgePredicates)
{
    // The edge flattens its ends to z = 0, but a query point keeps its z: (5, 0, 1) is above the
    // edge and misses it.
    const CGeoEdge2D raised(CGeoVertex(0.0, 0.0, 5.0), CGeoVertex(10.0, 0.0, 5.0));
    EXPECT_EQ(raised.m_Start.z, 0.0);
    EXPECT_EQ(raised.m_End.z, 0.0);
    EXPECT_EQ(raised.IsVertexOn_InCludeNode(CGeoVertex(5.0, 0.0, 1.0)), 0);
    EXPECT_EQ(raised.IsHorizontal(), 1);
    EXPECT_EQ(raised.IsVertical(), 0);

    const CGeoEdge2D e(CGeoVertex(0.0, 0.0, 0.0), CGeoVertex(1.0, 0.0, 0.0));
    // The edge has length 1, so the cross product equals the y offset. Left includes the line
    // itself, within the tolerance and beyond the ends.
    struct OnCase {
        CGeoVertex p;
        int include, exclude, left;
    } on[] = {
        {{0.5, 0.0, 0.0}, 1, 1, 1},          {{0.0, 0.0, 0.0}, 1, 0, 1}, // an end
        {{1.0 + 0.9e-5, 0.0, 0.0}, 1, 0, 1},                             // equal to an end
        {{1.0 + 2e-5, 0.0, 0.0}, 0, 0, 1}, // on the line, past the end
        {{0.5, -0.5e-5, 0.0}, 1, 1, 1},    // right, within the tolerance
        {{0.5, -2e-5, 0.0}, 0, 0, 0},      // right
        {{0.5, 1.0, 0.0}, 0, 0, 1},        // left
    };
    for (const OnCase& c : on) {
        EXPECT_EQ(e.IsVertexOn_InCludeNode(c.p), c.include) << c.p.x << "," << c.p.y;
        EXPECT_EQ(e.IsVertexOn_ExCludeNode(c.p), c.exclude) << c.p.x << "," << c.p.y;
        EXPECT_EQ(e.IsOnLeft(c.p), c.left) << c.p.x << "," << c.p.y;
    }

    // prop wants a crossing interior to both segments; any also accepts touching and overlap.
    struct CrossCase {
        CGeoVertex a, b, c, d;
        int prop, any;
    } cross[] = {
        {{0.0, 0.0, 0.0}, {2.0, 2.0, 0.0}, {0.0, 2.0, 0.0}, {2.0, 0.0, 0.0}, 1, 1}, // X
        {{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {3.0, 5.0, 0.0}, 0, 1}, // shared end
        {{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {1.0, 5.0, 0.0}, 0, 1}, // T
        {{0.0, 0.0, 0.0},
         {2.0, 0.0, 0.0},
         {1.0, 0.0, 0.0},
         {3.0, 0.0, 0.0},
         0,
         1}, // collinear overlap
        {{0.0, 0.0, 0.0},
         {2.0, 0.0, 0.0},
         {3.0, 0.0, 0.0},
         {4.0, 0.0, 0.0},
         0,
         0}, // collinear apart
        {{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {1.0, 1.0, 0.0}, {1.0, 5.0, 0.0}, 0, 0}, // apart
    };
    for (const CrossCase& c : cross) {
        // Both predicates must be symmetric, so each pair is asked both ways round.
        const CGeoEdge2D s(c.a, c.b), t(c.c, c.d);
        EXPECT_EQ(s.IsIntersectProp(t), c.prop);
        EXPECT_EQ(t.IsIntersectProp(s), c.prop);
        EXPECT_EQ(s.IsIntersect(t), c.any);
        EXPECT_EQ(t.IsIntersect(s), c.any);
    }
}

} // namespace
