/*
 * Checks the shifting of lines and polygon outlines by a distance. The two families take opposite
 * signs: a positive distance moves a line to the right of its direction but a polygon vertex to
 * the left of its edges, which shrinks the counter-clockwise squares used here. ExpectVertices
 * reads the expected outline as a flat list of x, y pairs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeomTestUtil.h"

namespace {

TEST(ParallelOffset, LinesMoveToTheRight)
{
    struct Case {
        double d, y;
    } cases[] = {{1, -1}, {-1, 1}, {2.5, -2.5}};
    for (const Case& c : cases) {
        double a, b, e, f;
        left_line(0, 0, 10, 0, c.d, a, b, e, f);
        EXPECT_DOUBLE_EQ(a, 0);
        EXPECT_DOUBLE_EQ(b, c.y);
        EXPECT_DOUBLE_EQ(e, 10);
        EXPECT_DOUBLE_EQ(f, c.y);
    }
    CFPoint q1(0, 0, 7), q2(0, 0, 8);
    leftline(CFPoint(0, 0, 1), CFPoint(0, 10, 1), 1, q1, q2);
    EXPECT_FLOAT_EQ(q1.x, 1);
    EXPECT_FLOAT_EQ(q2.y, 10);
    EXPECT_EQ(q1.z, 7);
    EXPECT_EQ(q2.z, 8);
}

void ExpectVertices(const CFRegion& r, std::initializer_list<float> xy, float tol = 1e-5f)
{
    // Leaves the helper on a wrong count, so the iterator cannot run past the list below.
    ASSERT_EQ(r.GetSize() * 2, static_cast<INT_PTR>(xy.size()));
    auto it = xy.begin();
    for (INT_PTR i = 0; i < r.GetSize(); ++i) {
        EXPECT_NEAR(r[i].x, *it++, tol) << "vertex " << i;
        EXPECT_NEAR(r[i].y, *it++, tol) << "vertex " << i;
        EXPECT_EQ(r[i].c, 0);
    }
}

TEST(ParallelOffset, PolygonsShrinkAndGrow)
{
    CFPoint sq[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    CFRegion src(sq, 4), dst;
    offset(src, dst, 1);
    ExpectVertices(dst, {1, 1, 9, 1, 9, 9, 1, 9});
    offset(src, dst, -1);
    ExpectVertices(dst, {-1, -1, 11, -1, 11, 11, -1, 11});

    // The two edges are in line and form no corner, so the vertex moves straight along their
    // normal.
    CFPoint mid = offset_vertex(CFPoint(0, 0, 0), CFPoint(5, 0, 0), CFPoint(10, 0, 0), 0.5f);
    EXPECT_NEAR(mid.x, 5, 1e-6);
    EXPECT_NEAR(mid.y, 0.5f, 1e-6);

    // Arc edges are offset as their chords.
    CFRegion bulged = src;
    bulged[0].c = -0.5f;
    offset(bulged, dst, 1);
    ExpectVertices(dst, {1, 1, 9, 1, 9, 9, 1, 9});

    float x[] = {0, 10, 10, 0}, y[] = {0, 0, 10, 10}, ox[4], oy[4];
    offset(4, x, y, ox, oy, 1);
    EXPECT_FLOAT_EQ(ox[2], 9);
    EXPECT_FLOAT_EQ(oy[0], 1);
    float untouched = 42;
    offset(0, x, y, &untouched, &untouched, 1);
    EXPECT_EQ(untouched, 42);
    CFRegion empty;
    offset(empty, dst, 1);
    EXPECT_EQ(dst.GetSize(), 0);
}

TEST(ParallelOffset, RepeatedVerticesAreSkipped)
{
    CFPoint pts[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 10, 0}};
    CFRegion src(pts, 6), dst;
    // The number of vertices is kept: both copies of (10, 0) use the nearest edges that have a
    // length and land on the same corner (9, 1).
    offset(src, dst, 1);
    ExpectVertices(dst, {1, 1, 9, 1, 9, 1, 9, 9, 1, 9, 1, 9});
    float x[] = {3, 3}, y[] = {4, 4}, ox[2], oy[2];
    offset(2, x, y, ox, oy, 1); // no edge at all: the vertices stay
    EXPECT_EQ(ox[0], 3);
    EXPECT_EQ(oy[1], 4);
}

} // namespace
