/*
 * Checks the plane helpers for directions, distances, polygon measures, line crossings, moved and
 * turned points, circles, arcs and fillets. Many have a float and a double overload, and several
 * tests run both, with a wider tolerance for float where rounding matters. Output variables are
 * often preset to odd values such as -7 or 9, so a result that was not written shows up. The
 * conventions pinned here, such as the sense of rotation, radians or degrees, and signed areas,
 * differ between functions and cannot be swapped freely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/Geometry.h"
#include "geometry/Internal.h"

namespace {

const double kPi = 3.14159265358979;

TEST(PlaneHelpers, PolarDirectionsAndLengthInBothPrecisions)
{
    // Mode 1 asks for the length and mode 2 for the direction. Directions run counter-clockwise
    // over the full circle from 0 to 2*pi, so (1, -1) gives 7*pi/4 and not -pi/4.
    struct Case {
        double x, y;
        int mode;
        double want;
    } cases[] = {
        {0, 1, 2, kPi / 2}, {-1, 0, 2, kPi},    {0, -1, 2, 3 * kPi / 2},  {0, 0, 2, 0},
        {3, 4, 1, 5},       {1, 1, 2, kPi / 4}, {-1, -1, 2, 5 * kPi / 4}, {1, -1, 2, 7 * kPi / 4},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(polar(float(c.x), float(c.y), c.mode), c.want, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(polar(c.x, c.y, c.mode), c.want, 1e-6) << c.x << "," << c.y;
    }
    // Below the length guard the direction is 0 in both precisions.
    EXPECT_EQ(polar(0.0, 1e-11, 2), 0.0);
    EXPECT_EQ(polar(0.0f, 1e-9f, 2), 0.0f);
    EXPECT_NEAR(get_line_angle(1.0, 1.0, 1.0, 3.0), kPi / 2, 1e-6);
    EXPECT_FLOAT_EQ(get_dist(0.f, 0.f, 3.f, 4.f), 5.f);
    EXPECT_DOUBLE_EQ(get_dist(1.0, 2.0, 3.0, 1.0, 2.0, 8.0), 5.0);
    // This is the squared distance, 1 + 4 + 9, with no root taken.
    EXPECT_EQ(get_distsquare(0, 0, 0, 1, 2, 3), 14);
    EXPECT_DOUBLE_EQ(get_distsquare(0.0, 0.0, 0.0, 1.0, 2.0, 3.0), 14.0);
}

TEST(PlaneHelpers, TwoLineAngle)
{
    // The middle point is the corner, and the angle is swept clockwise from the first leg to the
    // second: from direction 0 round to 90 degrees is 270. Exchanging the legs gives the remaining
    // 90.
    EXPECT_NEAR(get_two_line_angle(1, 0, 0, 0, 0, 1), 3 * kPi / 2, 1e-6);
    EXPECT_NEAR(get_two_line_angle(0, 1, 0, 0, 1, 0), kPi / 2, 1e-6);
}

// A point exactly on a segment must be judged on it: the height from sqrt(1 - c*c) must not
// become NaN when rounding leaves |c| slightly above 1.
TEST(PlaneHelpers, JudgePointOnLineAcceptsEveryPointOnTheSegment)
{
    // The fixed seed makes the random points repeatable, and t keeps them clear of the two ends.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-10, 10), t(0.05, 0.95);
    int misses_d = 0, misses_f = 0;
    for (int i = 0; i < 2000; ++i) {
        double A[3] = {u(rng), u(rng), u(rng)}, B[3] = {u(rng), u(rng), u(rng)};
        double s = t(rng);
        double P[3];
        for (int k = 0; k < 3; ++k) P[k] = A[k] + s * (B[k] - A[k]);
        // Negative lengths mean that the distances AB and AP are not known and have to be worked
        // out by the function.
        misses_d += JudgePointOnLine(A, B, P, 1e-6, -1.0, -1.0) == 1 ? 0 : 1;
        float Af[3], Bf[3], Pf[3];
        for (int k = 0; k < 3; ++k) {
            Af[k] = float(A[k]);
            Bf[k] = float(B[k]);
            Pf[k] = float(P[k]);
        }
        // In float, an error of 6e-8 in c becomes sqrt(1.2e-7), about 3.5e-4 of the length, so the
        // tolerance must be much wider than for double.
        misses_f += JudgePointOnLine(Af, Bf, Pf, 1e-2f, -1.f, -1.f) == 1 ? 0 : 1;
    }
    EXPECT_EQ(misses_d, 0);
    EXPECT_EQ(misses_f, 0);

    // Collinear axis-aligned points: c is exactly 1.
    double A[3] = {0, 0, 0}, B[3] = {10, 0, 0};
    // The last case shows that supplied lengths override the points: P lies halfway along AB, but
    // a stated AP of 11 against an AB of 10 puts it beyond B.
    struct Case {
        double p[3];
        double tol, dAB, dAP;
        int want;
    } cases[] = {
        {{5, 0, 0}, 0.01, -1, -1, 1},     {{5, 0.005, 0}, 0.01, -1, -1, 1},
        {{5, 0.5, 0}, 0.01, -1, -1, 0},   // off the line
        {{12, 0, 0}, 0.01, -1, -1, 0},    // beyond B
        {{-2, 0, 0}, 0.01, -1, -1, 0},    // before A
        {{0.001, 0, 0}, 0.01, -1, -1, 1}, // at A
        {{5, 0, 0}, 0.01, 10, 11, 0},     // the known lengths are believed
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgePointOnLine(A, B, c.p, c.tol, c.dAB, c.dAP), c.want)
            << c.p[0] << "," << c.p[1];
}

TEST(PlaneHelpers, PolygonMeasures)
{
    float x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1};
    // The same square visited clockwise; the area changes sign with the order of the corners.
    float xr[4] = {0, 0, 1, 1}, yr[4] = {0, 1, 1, 0};
    EXPECT_FLOAT_EQ(area_poli(4, x, y), 1.f);
    EXPECT_FLOAT_EQ(area_poli(4, xr, yr), -1.f);
    float cx, cy;
    centroid_poli(4, x, y, &cx, &cy);
    EXPECT_FLOAT_EQ(cx, 0.5f);
    EXPECT_FLOAT_EQ(cy, 0.5f);
    EXPECT_FLOAT_EQ(zhouchang_poli(4, x, y), 4.f);
    double xd[3] = {0, 4, 0}, yd[3] = {0, 0, 3};
    double gx, gy;
    centroid_poli(3, xd, yd, &gx, &gy);
    EXPECT_DOUBLE_EQ(area_poli(3, xd, yd), 6.0);
    EXPECT_NEAR(gx, 4.0 / 3, 1e-12);
    EXPECT_NEAR(gy, 1.0, 1e-12);
    // Zero area: the first vertex.
    double xz[3] = {2, 3, 4}, yz[3] = {1, 1, 1};
    centroid_poli(3, xz, yz, &gx, &gy);
    EXPECT_EQ(gx, 2.0);
    EXPECT_EQ(gy, 1.0);
    EXPECT_DOUBLE_EQ(area_tri(0.0, 0.0, 2.0, 0.0, 0.0, 2.0), 2.0);
    // This determinant is twice the signed area: a clockwise triangle of area 2 gives -4.
    EXPECT_FLOAT_EQ(det_tri(0.f, 0.f, 0.f, 2.f, 2.f, 0.f), -4.f);
}

TEST(PlaneHelpers, LineCoefficientsAndCrossings)
{
    float a, b, c;
    // The coefficients fit a*y = b*x + c, with the larger coordinate step scaled to 1. Steps of 2
    // and 1 give a = 1 and b = 0.5, while 1 and 3 give a = 1/3 and b = 1.
    line_func(0.f, 0.f, 2.f, 1.f, &a, &b, &c);
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.f);
    double ad, bd, cd;
    line_func(0.0, 0.0, 1.0, 3.0, &ad, &bd, &cd);
    EXPECT_DOUBLE_EQ(ad, 1.0 / 3);
    EXPECT_DOUBLE_EQ(bd, 1.0);
    EXPECT_DOUBLE_EQ(cd, 0.0);

    float x = -7, y = -7;
    EXPECT_EQ(line_point_inter(0.f, 0.f, 2.f, 2.f, 0.f, 2.f, 2.f, 0.f, &x, &y), 1);
    EXPECT_FLOAT_EQ(x, 1.f);
    EXPECT_FLOAT_EQ(y, 1.f);
    x = y = -7;
    EXPECT_EQ(line_point_inter(0.f, 0.f, 2.f, 2.f, 0.f, 1.f, 2.f, 3.f, &x, &y), 0);
    EXPECT_EQ(x, -7.f); // untouched when parallel
    double xd, yd;
    // The first line is vertical and has no finite slope. The second rises 0.5 per unit from (-1,
    // 1), so it meets x = 0 at 1.5.
    EXPECT_EQ(line_point_inter(0.0, 0.0, 0.0, 4.0, -1.0, 1.0, 3.0, 3.0, &xd, &yd), 1);
    EXPECT_DOUBLE_EQ(xd, 0.0);
    EXPECT_DOUBLE_EQ(yd, 1.5);
}

TEST(PlaneHelpers, MovingTurningAndOffsets)
{
    float x = 3, y = 5;
    // The two moves have opposite signs: shift_coordinate subtracts, expressing the point relative
    // to a new origin, whereas shift_points adds the offset.
    shift_coordinate(1, 2, &x, &y);
    EXPECT_EQ(x, 2.f);
    EXPECT_EQ(y, 3.f);
    float xs[1] = {3}, ys[1] = {5};
    shift_points(1, xs, ys, 1, 2);
    EXPECT_EQ(xs[0], 4.f);
    EXPECT_EQ(ys[0], 7.f);
    x = 1, y = 0;
    // The axes are turned, not the point, so (1, 0) moves to (0, -1) under a positive quarter
    // turn.
    rotate_coordinate(float(kPi / 2), &x, &y);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, -1, 1e-6);
    float o[4];
    line_offset_left(0, 0, 10, 0, 2, &o[0], &o[1], &o[2], &o[3]);
    const float want[4] = {0, 2, 10, 2};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(o[k], want[k], 1e-5);
    // Left is seen in the direction of travel: going up, it is the side of smaller x.
    line_offset_left(0, 0, 0, 10, 2, &o[0], &o[1], &o[2], &o[3]);
    const float want2[4] = {-2, 0, -2, 10};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(o[k], want2[k], 1e-5);

    float cx[4], cy[4];
    // The angle is in degrees here. Corners start at the lower left of the unturned rectangle and
    // run counter-clockwise: (-1, -0.5) turned by 90 degrees becomes (0.5, -1).
    get_rect_jiaodian(0, 0, 2, 1, 90, cx, cy);
    const float wx[4] = {0.5f, 0.5f, -0.5f, -0.5f}, wy[4] = {-1, 1, 1, -1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(cx[k], wx[k], 1e-6) << k;
        EXPECT_NEAR(cy[k], wy[k], 1e-6) << k;
    }
}

TEST(PlaneHelpers, InternalCircleAndArcHelpers)
{
    double x[3] = {1, 0, -1}, y[3] = {0, 1, 0};
    double cx = 9, cy = 9;
    EXPECT_EQ(v3d_internal::circle_through_3_points(x, y, &cx, &cy), 0);
    EXPECT_NEAR(cx, 0, 1e-12);
    EXPECT_NEAR(cy, 0, 1e-12);
    double xl[3] = {0, 1, 2}, yl[3] = {0, 1, 2};
    // Points on one straight line have no circle through them, which is answered with -1.
    EXPECT_EQ(v3d_internal::circle_through_3_points(xl, yl, &cx, &cy), -1);
    EXPECT_EQ(v3d_internal::point_on_ccw_arc(0, 0, 1, 0, -1, 0, 0.70710678, 0.70710678, 1e-3), 1);
    // This point is on the circle but on its lower half, outside the arc; the next one is in the
    // right direction but at distance 2.
    EXPECT_EQ(v3d_internal::point_on_ccw_arc(0, 0, 1, 0, -1, 0, 0, -1, 1e-3), 0);
    EXPECT_EQ(v3d_internal::point_on_ccw_arc(0, 0, 1, 0, -1, 0, 0, 2, 1e-3), 0);
}

} // namespace

namespace {

TEST(PlaneHelpers, FilletsOfTwoLegs)
{
    // The legs run from a common corner to (x1, y1) and (x2, y2). The tangent points t1 and t2
    // follow the order of the legs, whichever way they turn.
    struct Case {
        float x1, y1, x2, y2, r;
        int result;
        float c[2], t1[2], t2[2];
    } cases[] = {
        {10, 0, 0, 10, 1, 0, {1, 1}, {1, 0}, {0, 1}},
        {0, 10, 10, 0, 1, 0, {1, 1}, {0, 1}, {1, 0}},
        {10, 0, 0, -10, 1, 0, {1, -1}, {1, 0}, {0, -1}},
        {0, -10, 10, 0, 1, 0, {1, -1}, {0, -1}, {1, 0}},
        // 60 degrees between the legs: k = r / tan(30 degrees).
        {10, 0, 5, 8.6602540f, 1, 0, {1.7320508f, 1}, {1.7320508f, 0}, {0.8660254f, 1.5f}},
        {10, 0, 20, 0, 1, -1, {0, 0}, {0, 0}, {0, 0}},
        {10, 0, -10, 0, 1, -1, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (float shift : {0.0f, 3.0f}) { // a corner away from the origin
            float cx = 9, cy = 9, t1x = 9, t1y = 9, t2x = 9, t2y = 9;
            int got = Fillet(shift, shift, c.x1 + shift, c.y1 + shift, c.x2 + shift, c.y2 + shift,
                             c.r, cx, cy, t1x, t1y, t2x, t2y);
            ASSERT_EQ(got, c.result) << c.x1 << "," << c.y1 << " / " << c.x2 << "," << c.y2;
            // Only a successful fillet moves with the corner. For legs in one line the outputs are
            // set to plain zeros, wherever the corner is.
            float s = c.result == 0 ? shift : 0;
            EXPECT_NEAR(cx, c.c[0] + s, 1e-5);
            EXPECT_NEAR(cy, c.c[1] + s, 1e-5);
            EXPECT_NEAR(t1x, c.t1[0] + s, 1e-5);
            EXPECT_NEAR(t1y, c.t1[1] + s, 1e-5);
            EXPECT_NEAR(t2x, c.t2[0] + s, 1e-5);
            EXPECT_NEAR(t2y, c.t2[1] + s, 1e-5);
        }
    }
}

TEST(PlaneHelpers, PointOnArcByLength)
{
    // s is a length along the arc, so the angle travelled is s / r: pi / 2 here is a quarter turn,
    // up for dir 1 and down for dir -1. A start angle beyond a full turn is accepted.
    struct Case {
        double r, a0, s, dir, x, y;
    } cases[] = {
        {2, 0, kPi, 1, 0, 2},
        {2, 0, kPi, -1, 0, -2},
        {2, 2 * kPi + kPi / 2, 0, 1, 0, 2},
        {1e-9, 1, 5, 1, 0, 0}, // below tol: the centre
    };
    for (const Case& c : cases) {
        double x = 9, y = 9;
        EXPECT_EQ(JH_GetXYOnArc(c.r, c.a0, c.s, 0, 0, c.dir, &x, &y, 1e-6), 1);
        EXPECT_NEAR(x, c.x, 1e-6);
        EXPECT_NEAR(y, c.y, 1e-6);
    }
}

} // namespace
