/*
 * Checks the geometry kernel's small numeric helpers: tolerant comparison, interpolation, rounding
 * to a module, determinants, sorting, extremes and insertion into sorted arrays. Most tests run a
 * table of inputs and wanted results through one loop, and the failure text often prints the input
 * so that the failing row can be found. Each test builds its own data, so they share no state and
 * may run in any order. The edge rows (empty tables, coincident points, ties, a zero module) fix
 * results that callers can see.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Geometry.h"

namespace {

TEST(Tolerance, CompareWithinRelativeAndAbsoluteTolerance)
{
    // The tolerance works both ways: 0 and 1e-9 agree by absolute difference, while 1000 and
    // 1000.0005 differ by 5e-4, which is only 5e-7 of their size. When eq fails, cmp gives -1 for
    // a smaller first value and 1 otherwise, hence 1 for equal values at zero tolerance.
    struct Case {
        double a, b, tol;
        bool eq;
        int cmp;
    } cases[] = {
        {0, 1e-9, 1e-6, true, 0}, {1000, 1000.5, 1e-6, false, -1},  {1, 2, 1e-6, false, -1},
        {2, 1, 1e-6, false, 1},   {1000, 1000.0005, 1e-6, true, 0}, {-5, -5.0000001, 1e-6, true, 0},
        {1, 1, 0, false, 1}, // strict comparison: a zero tolerance never holds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eq(c.a, c.b, c.tol), c.eq) << c.a << " " << c.b;
        EXPECT_EQ(cmp(c.a, c.b, c.tol), c.cmp) << c.a << " " << c.b;
    }
}

TEST(Tolerance, TwoPointInterpolation)
{
    // The two ends are only 1e-7 apart, so there is no usable span to divide by and the first
    // value is the answer.
    EXPECT_DOUBLE_EQ(InterPolation(0, 0, 1e-7, 0, 50, 50, 3, 9), 3);
    // The point (0, 2) lies 2 from the first end of a span of 4, giving half of 8; a projection
    // would give 0.
    EXPECT_DOUBLE_EQ(InterPolation(0, 0, 4, 0, 0, 2, 0, 8), 4);  // by distance, not projected
    EXPECT_DOUBLE_EQ(InterPolation(0, 0, 4, 0, 8, 0, 0, 8), 16); // extrapolates
    EXPECT_FLOAT_EQ(LinearInsert(0, 1, 2, 5, 1, 0), 3);
    // With both abscissas equal, the last argument picks the end value: 0 takes the first, 1 the
    // second.
    EXPECT_FLOAT_EQ(LinearInsert(1, 1, 1, 5, 1, 0), 1);
    EXPECT_FLOAT_EQ(LinearInsert(1, 1, 1, 5, 1, 1), 5);
}

TEST(Tolerance, TableInterpolation)
{
    // Outside the table the end segments are extended: 25 gives 30 + 5 * 2 = 40. Fewer than two
    // points give 0.
    const float x[3] = {0, 10, 20}, y[3] = {0, 10, 30};
    struct Case {
        float v, want;
    } cases[] = {{-5, -5}, {0, 0}, {5, 5}, {10, 10}, {15, 20}, {20, 30}, {25, 40}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(liner_inter(x, y, 3, c.v), c.want) << c.v;
    EXPECT_FLOAT_EQ(liner_inter(x, y, 1, 99), 0);
    EXPECT_FLOAT_EQ(liner_inter(x, y, 0, 99), 0);

    // Jumps at 10: 10 coming from the left, 4 leaving to the right.
    const float yL[3] = {0, 10, 8}, yR[3] = {2, 4, 0};
    // A segment runs from yR of its left node to yL of its right node, so 5 gives (2 + 10) / 2 = 6
    // from either side. The two functions differ only at nodes, and outside the table both give 0.
    struct Case2 {
        float v, left, right;
    } jumps[] = {{0, 0, 2},  {5, 6, 6},      {10, 10, 4},   {15, 6, 6},
                 {20, 8, 0}, {-0.01f, 0, 0}, {20.01f, 0, 0}};
    for (const Case2& c : jumps) {
        EXPECT_FLOAT_EQ(liner_inter_2_left(3, x, yL, yR, c.v), c.left) << c.v;
        EXPECT_FLOAT_EQ(liner_inter_2_right(3, x, yL, yR, c.v), c.right) << c.v;
    }
}

TEST(Tolerance, EngineeringModeDropsTheFractionThenRoundsUp)
{
    // 250.5 is cut to 250, already a multiple of 50, while 251 goes up to 300. A negative value
    // ends at 0 and a zero module leaves the value alone.
    struct Case {
        float v;
        int module;
        float want;
    } cases[] = {{250, 50, 250}, {251, 50, 300}, {250.5f, 50, 250}, {0.5f, 50, 0},
                 {-60, 50, 0},   {1, 50, 50},    {99.9f, 100, 100}, {7, 0, 7}};
    for (const Case& c : cases) {
        float v = c.v;
        Engineering_mode(&v, c.module);
        EXPECT_EQ(v, c.want) << c.v << " / " << c.module;
    }
}

TEST(Tolerance, Determinants)
{
    const double m2[4] = {1, 2, 3, 4};
    EXPECT_NEAR(Mat_Det(2, m2), -2, 1e-12);
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_NEAR(Mat_Det(3, id), 1, 1e-12);
    const double m3[9] = {2, -3, 1, 2, 0, -1, 1, 4, 5};
    EXPECT_NEAR(Mat_Det(3, m3), 49, 1e-9);
    // The zero in the leading place must not end the calculation; one row swap from identity makes
    // the sign negative.
    const double perm[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_NEAR(Mat_Det(3, perm), -1, 1e-12);
    const double twice[9] = {1, 2, 3, 1, 2, 3, 4, 5, 7};
    EXPECT_LT(std::fabs(Mat_Det(3, twice)), 1e-30);
    double keep[4] = {1, 2, 3, 4};
    Mat_Det(2, keep);
    EXPECT_EQ(keep[0], 1);
    EXPECT_EQ(keep[3], 4);
}

TEST(Tolerance, SortAndExtremes)
{
    float v[5] = {3, 1, 2, 1, 0}, p[5] = {30, 10, 20, 11, 0};
    // The second array must move with its keys. The keys hold 1 twice, with partners 10 and 11,
    // and the check below accepts them in either order.
    SortFloatArray(5, v, p);
    const float wv[5] = {0, 1, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v[i], wv[i]);
        EXPECT_EQ(p[i], v[i] * 10 + (p[i] == 11 ? 1 : 0));
    }
    const float a[3] = {-5, 3, 5};
    int at = -2;
    // The magnitudes of -5 and 5 tie: the first index is kept, and the magnitude is returned, not
    // the signed value.
    EXPECT_EQ(get_dim_absmax(3, a, &at), 5);
    EXPECT_EQ(at, 0);
    EXPECT_EQ(get_dim_max(3, a, &at), 5);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(get_dim_min(3, a, &at), -5);
    EXPECT_EQ(at, 0);
    EXPECT_EQ(get_dim_absmin(3, a, &at), 3);
    EXPECT_EQ(at, 1);
    // An empty array gives 0 and index -1.
    EXPECT_EQ(get_dim_max(0, a, &at), 0);
    EXPECT_EQ(at, -1);
}

} // namespace

namespace {

TEST(Tolerance, SortedFloatArrayWithoutNearDuplicates)
{
    CArray<float, float> a;
    a.Add(1);
    a.Add(2);
    // A value this close to a stored 1 is refused with 0 and must not lengthen the array.
    EXPECT_EQ(Add_Float_To_FloatArray(a, 1.0000005f), 0);
    EXPECT_EQ(Add_Float_To_FloatArray(a, 0.5f), 1);
    EXPECT_EQ(Add_Float_To_FloatArray(a, 1.5f), 1);
    EXPECT_EQ(Add_Float_To_FloatArray(a, 3), 1);
    const float want[5] = {0.5f, 1, 1.5f, 2, 3};
    ASSERT_EQ(a.GetSize(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], want[i]);
}

TEST(Tolerance, SortedPointArray)
{
    struct Case {
        int descending;
        float tol;
        CFPoint start[2], add;
        int result;
        int at; // position of the added point
    } cases[] = {
        {0, 0.01f, {{2, 0, 0}, {3, 0, 0}}, {1, 5, 0}, 1, 0},
        {0, 0.01f, {{1.005f, 3, 0}, {3, 0, 0}}, {1, 2, 0}, 1, 0},
        {0, 0.01f, {{1, 2, 0}, {3, 0, 0}}, {1.005f, 3, 0}, 1, 1},
        {0, 0.01f, {{1, 2, 0}, {1, 2, 5}}, {1, 2, 1}, 1, 1},
        {0, 0.01f, {{1, 2, 0}, {3, 0, 0}}, {9, 9, 9}, 1, 2},
        {0, 0.01f, {{1, 2, 0}, {3, 0, 0}}, {3.005f, -0.005f, 0.01f}, 0, -1},
        {1, 0.01f, {{3, 0, 0}, {2, 0, 0}}, {2.5f, 0, 0}, 1, 1},
        {1, 0.01f, {{3, 0, 0}, {2, 0, 0}}, {1, 0, 0}, 1, 2},
        {1, 0.01f, {{3, 0, 0}, {3, -1, 0}}, {3, 1, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        CArray<CFPoint, CFPoint> a;
        a.Add(c.start[0]);
        a.Add(c.start[1]);
        EXPECT_EQ(AddOneCFPoint2Array(&a, c.add, c.descending, c.tol), c.result);
        // A refused point has no position (-1), so the row must end before the indexing below.
        if (c.result == 0) {
            EXPECT_EQ(a.GetSize(), 2);
            continue;
        }
        ASSERT_EQ(a.GetSize(), 3);
        EXPECT_EQ(a[c.at].x, c.add.x);
        EXPECT_EQ(a[c.at].y, c.add.y);
        EXPECT_EQ(a[c.at].z, c.add.z);
    }
}

} // namespace
