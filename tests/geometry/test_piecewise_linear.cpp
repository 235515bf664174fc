/*
 * Checks sums of piecewise linear functions and a set of plane geometry routines: distances,
 * triangle angles, segment crossings and point-in-polygon codes. The sums return arrays allocated
 * with new[], which the caller must release. A function with jumps carries two values at a break
 * point, one for the left side and one for the right, and counts as zero outside its own range.
 * Most tests walk a table of small cases whose answers can be found by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Module.h"
#include "geometry/Geometry.h"

namespace {

// Restores the global error code a test sets.
struct ErrorCodeGuard {
    // The code is captured when the guard is constructed, so the guard must be declared before the
    // test changes it. The destructor also runs when an ASSERT leaves the test early.
    int saved = QV_ERROR_CODE;
    ~ErrorCodeGuard() { QV_ERROR_CODE = saved; }
};

TEST(PiecewiseLinear, SumOverTheUnionOfBreakPoints)
{
    const float xA[3] = {0, 5, 10}, yA[3] = {0, 10, 0};
    const float xB[2] = {5, 15}, yB[2] = {1, 3};
    int n = -1;
    float *xs = nullptr, *ys = nullptr;
    add_segment_function(3, xA, yA, 2, xB, yB, &n, &xs, &ys);
    ASSERT_EQ(n, 4);
    // The shared break point 5 appears once. There the sum is 10 + 1 = 11; at 10 the second
    // function is halfway between 1 and 3, giving 0 + 2; at 15 the first has ended and adds
    // nothing.
    const float wx[4] = {0, 5, 10, 15}, wy[4] = {0, 11, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(xs[i], wx[i]);
        EXPECT_FLOAT_EQ(ys[i], wy[i]);
    }
    delete[] xs;
    delete[] ys;
}

TEST(PiecewiseLinear, NearBreakPointsMergeIntoTheFirstFunctions)
{
    struct Case {
        float gap;
        int plain, jumps; // break points in the result
    } cases[] = {{5e-8f, 2, 2}, {5e-6f, 3, 2}, {1e-3f, 3, 3}};
    // The two sums merge at different distances: a gap of 5e-6 is kept apart by the plain sum but
    // merged by the one with jumps. The points sit near 0.001 because float could not resolve a
    // gap of 5e-8 near 1.
    for (const Case& c : cases) {
        const float xA[2] = {0.001f, 1}, y[2] = {1, 1};
        const float xB[1] = {0.001f + c.gap};
        int n = -1;
        float *xs, *ys, *yl, *yr;
        add_segment_function(2, xA, y, 1, xB, y, &n, &xs, &ys);
        EXPECT_EQ(n, c.plain) << c.gap;
        EXPECT_EQ(xs[0], xA[0]);
        delete[] xs;
        delete[] ys;
        add_segment_function_2(2, xA, y, y, 1, xB, y, y, &n, &xs, &yl, &yr);
        EXPECT_EQ(n, c.jumps) << c.gap;
        EXPECT_EQ(xs[0], xA[0]);
        delete[] xs;
        delete[] yl;
        delete[] yr;
    }
}

// An error reported earlier elsewhere must not turn the sums into no-ops with unwritten results.
TEST(PiecewiseLinear, SumsIgnoreAnEarlierErrorCode)
{
    ErrorCodeGuard guard;
    QV_ERROR_CODE = 301;
    const float xA[2] = {0, 10}, yLA[2] = {0, 10}, yRA[2] = {2, 0};
    const float xB[2] = {10, 20}, yLB[2] = {0, 4}, yRB[2] = {6, 0};
    int n = -1;
    float *xs = nullptr, *ys = nullptr;
    add_segment_function(2, xA, yLA, 2, xB, yLB, &n, &xs, &ys);
    ASSERT_EQ(n, 3);
    EXPECT_FLOAT_EQ(ys[1], 10);
    delete[] xs;
    delete[] ys;

    float *yl = nullptr, *yr = nullptr;
    n = -1;
    add_segment_function_2(2, xA, yLA, yRA, 2, xB, yLB, yRB, &n, &xs, &yl, &yr);
    ASSERT_EQ(n, 3);
    // Left and right values are summed separately. At x = 10 the left side is 10 + 0 and the right
    // side 0 + 6, so the jump from 10 to 6 survives in the result.
    const float wl[3] = {0, 10, 4}, wr[3] = {2, 6, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(yl[i], wl[i]) << i;
        EXPECT_FLOAT_EQ(yr[i], wr[i]) << i;
    }
    // Between break points the right value of one leads to the left value of the next.
    EXPECT_FLOAT_EQ(liner_inter_2_left(3, xs, yl, yr, 5), 6);
    delete[] xs;
    delete[] yl;
    delete[] yr;
}

TEST(PiecewiseLinear, PointToSegmentDistance)
{
    struct Case {
        float px, py, want;
    } cases[] = {{5, 3, 3}, {5, -4, 4}, {13, 4, 5}, {-3, -4, 5}, {0, 0, 0}, {10, 0, 0}};
    POINT_2D a{0, 0, 0}, b{10, 0, 0};
    for (const Case& c : cases) {
        POINT_2D p{c.px, c.py, 0};
        // Past an end, the distance is taken to that end point: (13, 4) is 3 and 4 away from b, so
        // the answer is 5 and not the height 4.
        EXPECT_NEAR(get_dist_point_segment_2d(&a, &b, &p), c.want, 1e-5) << c.px << "," << c.py;
        EXPECT_NEAR(get_dist_point_segment(0, 0, 10, 0, c.px, c.py), c.want, 1e-5);
        // The same layout turned by 90 degrees.
        EXPECT_NEAR(get_dist_point_segment(0, 0, 0, 10, -c.py, c.px), c.want, 1e-4);
    }
}

TEST(PiecewiseLinear, TriangleAngles)
{
    const float pi = 3.14159265f;
    POINT_2D a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    EXPECT_NEAR(max_angle_of_tri(&a, &b, &c), pi / 2, 1e-6);
    EXPECT_NEAR(min_angle_of_tri(&a, &b, &c), pi / 4, 1e-6);
    EXPECT_NEAR(min_angle_of_tri(0, 0, 1, 0, 0, 1), pi / 4, 1e-6);
    EXPECT_NEAR(max_angle_of_tri_2(&a, &b, &c), pi / 2, 1e-6);        // at a
    EXPECT_NEAR(max_angle_of_tri(&a, &c, &b), 2 * pi - pi / 4, 1e-5); // clockwise
    // The determinant is twice the signed area, so this triangle of area 0.5 gives 1.
    EXPECT_FLOAT_EQ(det3_point_2d(&a, &b, &c), 1);
    EXPECT_FLOAT_EQ(get_dist_point_2d(&b, &c), std::sqrt(2.f));

    struct Case {
        float x[3], y[3], A[3];
    } cases[] = {
        {{0, 1, 0}, {0, 0, 1}, {90, 45, 45}},
        {{0, 4, 1}, {0, 0, 1}, {45, 18.434949f, 116.56505f}},
    };
    // These angles are in degrees, unlike the radians of the functions above. The second triangle
    // has a slope of 1/3 at its second corner, hence 18.43 degrees, and an obtuse third corner.
    for (const Case& t : cases) {
        float A1, A2, A3;
        get_triangle_inter_angle(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2], A1, A2, A3);
        EXPECT_NEAR(A1, t.A[0], 1e-3);
        EXPECT_NEAR(A2, t.A[1], 1e-3);
        EXPECT_NEAR(A3, t.A[2], 1e-3);
    }
}

TEST(PiecewiseLinear, SegmentCrossing)
{
    struct Case {
        POINT_2D a1, a2, b1, b2;
        int want;
        float x, y;
    } cases[] = {
        {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, 1, 1},
        {{0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {4, 0, 0}, 0, 2, 2},  // lines cross beyond a's end
        {{0, 0, 0}, {4, 0, 0}, {4, -1, 0}, {4, 1, 0}, 1, 4, 0}, // at an end, ends included
    };
    for (const Case& c : cases) {
        // The crossing is written even when the answer is 0 because it lies outside a segment: the
        // second case must replace -9 with 2. The return value has to be checked before the point
        // is used.
        POINT_2D out{-9, -9, 0};
        EXPECT_EQ(segment_cross_point(&c.a1, &c.a2, &c.b1, &c.b2, &out), c.want);
        EXPECT_NEAR(out.x, c.x, 1e-5);
        EXPECT_NEAR(out.y, c.y, 1e-5);
    }
    // Parallel segments have no crossing, so just the answer 0 is checked here and not the point.
    POINT_2D a1{0, 0, 0}, a2{1, 1, 0}, b1{0, 1, 0}, b2{1, 2, 0}, out{};
    EXPECT_EQ(segment_cross_point(&a1, &a2, &b1, &b2, &out), 0);
}

TEST(PiecewiseLinear, PositionCodesOnTheUnitSquare)
{
    const float xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, 1, 1};
    POINT_2D poly[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct Case {
        float x, y;
        int code;
    } cases[] = {{0.5f, 0.5f, 1}, {2, 0.5f, 0},  {-1, 0, 0},   {1, 0.5f, -4},
                 {0.5f, 0, -4},   {0, 0.5f, -4}, {1, 0, 5},    {0, 1, 5},
                 {0, 0, 2},       {1, 1, 2},     {0.5f, 2, 0}, {0.5f, -1, 0}};
    // Zero means outside and 1 strictly inside; on this square, edge points give a negative code
    // and corners a code above 1. point_in_area reduces these to 0 or 1 and counts the boundary as
    // inside.
    for (const Case& c : cases) {
        EXPECT_EQ(in_domain(4, xs, ys, c.x, c.y), c.code) << c.x << "," << c.y;
        EXPECT_EQ(point_in_area(4, poly, c.x, c.y), c.code != 0 ? 1 : 0) << c.x << "," << c.y;
    }
    // With a count of 0 the answer is outside, although the same array read as four corners
    // contains the point.
    EXPECT_EQ(point_in_area(0, poly, 0.5f, 0.5f), 0);
}

} // namespace
