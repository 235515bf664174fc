#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Geometry.h"

namespace {

TEST(ArcProjection, CentreFromChordAndRise)
{
    struct Case {
        float x1, y1, x2, y2, h, cx, cy;
    } cases[] = {
        {0, 0, 10, 0, 5, 5, 0}, {0, 0, 10, 0, 2, 5, 5.25f},  {0, 0, 10, 0, -2, 5, -5.25f},
        {0, 0, 0, 10, 5, 0, 5}, {10, 0, 0, 0, 2, 5, -5.25f},
    };
    for (const Case& c : cases) {
        float cx = -99, cy = -99;
        EXPECT_EQ(Get_YuanXin_From_ShiGao(c.x1, c.y1, c.x2, c.y2, c.h, cx, cy), 1);
        EXPECT_NEAR(cx, c.cx, 1e-5) << c.h;
        EXPECT_NEAR(cy, c.cy, 1e-5) << c.h;
    }
}

// The tangent-angle form gives the same centres as the rise form: t = 2 atan(h / s).
TEST(ArcProjection, CentreFromChordAndTangentAngle)
{
    struct Case {
        float x1, y1, x2, y2, h;
    } cases[] = {{0, 0, 10, 0, 5},
                 {0, 0, 10, 0, 2},
                 {0, 0, 10, 0, -2},
                 {3, 4, -2, 9, 1.5f},
                 {0, 0, 10, 0, 20}};
    for (const Case& c : cases) {
        float s = std::hypot(c.x2 - c.x1, c.y2 - c.y1) / 2;
        float t = 2 * std::atan(c.h / s);
        float wx, wy, cx = -99, cy = -99;
        Get_YuanXin_From_ShiGao(c.x1, c.y1, c.x2, c.y2, c.h, wx, wy);
        EXPECT_EQ(Get_YuanXin_From_YangJiao(c.x1, c.y1, c.x2, c.y2, t, cx, cy), 1);
        EXPECT_NEAR(cx, wx, 1e-4) << c.h;
        EXPECT_NEAR(cy, wy, 1e-4) << c.h;
    }
    struct Bad {
        float x2, t;
    } bad[] = {{10, 0}, {10, 3.1415927f}, {10, -4}, {0, 1}, {10, NAN}};
    for (const Bad& b : bad) {
        float cx = -99, cy = -99;
        EXPECT_EQ(Get_YuanXin_From_YangJiao(0, 0, b.x2, 0, b.t, cx, cy), 0) << b.t;
        EXPECT_EQ(cx, -99);
        EXPECT_EQ(cy, -99);
    }
}

TEST(ArcProjection, TwoAngleProjection)
{
    const float pi = 3.1415927f;
    struct Case {
        float a, b, u, v;
    } cases[] = {{0, pi / 2, 1, 2}, {0, 0, 1, 3}, {pi / 2, 0, 2, 3}, {pi, pi / 2, -1, -2}};
    for (const Case& c : cases) {
        float u, v;
        TouYing3Dto2D(1, 2, 3, c.a, c.b, u, v);
        EXPECT_NEAR(u, c.u, 1e-5);
        EXPECT_NEAR(v, c.v, 1e-5);
    }
}

TEST(Segment3D, MeetingPoints)
{
    struct Case {
        float p1[3], p2[3], p3[3], p4[3];
        int want;
        float out[3];
    } cases[] = {
        {{0, 0, 0}, {10, 10, 10}, {0, 10, 0}, {10, 0, 10}, 1, {5, 5, 5}},
        {{0, 0, 0}, {10, 0, 10}, {0, 0, 10}, {10, 0, 0}, 1, {5, 0, 5}},
        {{0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, {5, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 5, 0}, 1, {5, 0, 0}},
        {{5, 0, 0}, {5, 5, 0}, {0, 0, 0}, {10, 0, 0}, 1, {5, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, 1, {5, 0, 0}},
        {{0, 5, 0}, {0, -5, 0}, {0, 0, -5}, {0, 0, 5}, 1, {0, 0, 0}}, // YZ plane
        {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}, 0, {}},
        {{0, 0, 0}, {10, 0, 0}, {5, -5, 1}, {5, 5, 1}, 0, {}},
        {{0, 0, 0}, {1, 0, 0}, {5, -5, 0}, {5, 5, 0}, 0, {}},
        {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, 0, {}}, // parallel
    };
    for (const Case& c : cases) {
        float out[3] = {-1, -1, -1};
        ASSERT_EQ(get_break_point(c.p1, c.p2, c.p3, c.p4, out, 0.001f), c.want) << c.p3[0];
        if (c.want != 1) continue;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.out[k], 1e-4) << k;
    }
}

// Two crossing segments in millimetre coordinates through a common point: the triple product
// of float input is far above an absolute 1e-6, but the lines are coplanar.
TEST(Segment3D, LargeCoordinatesThroughACommonPoint)
{
    const float base[3] = {123456.7f, 98765.4f, 4321.5f};
    const float d1[3] = {3000.3f, -1500.7f, 2750.1f}, d2[3] = {-1200.9f, 2600.2f, 1800.6f};
    float p1[3], p2[3], p3[3], p4[3];
    for (int k = 0; k < 3; ++k) {
        p1[k] = base[k] - d1[k];
        p2[k] = base[k] + d1[k];
        p3[k] = base[k] - d2[k];
        p4[k] = base[k] + d2[k];
    }
    float out[3];
    ASSERT_EQ(get_break_point(p1, p2, p3, p4, out, 0.001f), 1);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], base[k], 0.05) << k;
    // Raised by a tenth of a millimetre off the plane, the lines are still taken as meeting;
    // raised by ten millimetres they are skew.
    for (int k = 0; k < 3; ++k) {
        p3[k] += 10.0f * (k == 2);
        p4[k] += 10.0f * (k == 2);
    }
    EXPECT_EQ(get_break_point(p1, p2, p3, p4, out, 0.001f), 0);
}

// Members in millimetre coordinates far from the origin that cross near their ends: the float
// coordinates are rounded by a few thousandths of a millimetre, which tilts the lines out of one
// plane by far more than a tolerance relative to the short distance between the first ends.
TEST(Segment3D, MillimetreMembersCrossingNearTheirEnds)
{
    const double base[3] = {123456.7, 98765.4, 4321.5};
    const double d1[3] = {3000.3, -1500.7, 2750.1}, d2[3] = {-1200.9, 2600.2, 1800.6};
    struct Case {
        double t1, t2; // fraction of each member before the crossing
        double lift;   // second member moved up by this many millimetres
        int want;
    } cases[] = {
        {0.5, 0.5, 0, 1},   {0.1, 0.1, 0, 1},   {0.02, 0.03, 0, 1},
        {0.05, 0.95, 0, 1}, {0.97, 0.04, 0, 1}, {0.9, 0.9, 0, 1},
        {0.3, 0.7, 0, 1},   {0.1, 0.1, 1, 0},   {0.5, 0.5, 1, 0}, // a millimetre apart: skew
    };
    for (const Case& c : cases) {
        float p1[3], p2[3], p3[3], p4[3];
        for (int k = 0; k < 3; ++k) {
            const double up = k == 2 ? c.lift : 0;
            p1[k] = static_cast<float>(base[k] - c.t1 * d1[k]);
            p2[k] = static_cast<float>(base[k] + (1 - c.t1) * d1[k]);
            p3[k] = static_cast<float>(base[k] - c.t2 * d2[k] + up);
            p4[k] = static_cast<float>(base[k] + (1 - c.t2) * d2[k] + up);
        }
        float out[3] = {0, 0, 0};
        const int got = get_break_point(p1, p2, p3, p4, out, 0.001f);
        EXPECT_EQ(got, c.want) << c.t1 << " " << c.t2 << " lift " << c.lift;
        if (got != 1 || c.want != 1) continue;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], base[k], 0.05) << c.t1 << " " << c.t2;
    }
}

} // namespace
