#include <gtest/gtest.h>

#include <vector>

#include "geometry/Geometry.h"

namespace {

// An edge that leaves a vertex level with the point and runs down to the other side of it is
// not the point's edge: the point must be judged by the crossings, not reported on the edge.
TEST(ReviewNumerics, PolygonPositionWhenAnEdgeStartsLevelWithThePoint)
{
    struct Case {
        const char* name;
        std::vector<float> xs, ys;
        float px, py;
        int code;
    } cases[] = {
        {"above the apex of a triangle", {4, -1, 8}, {0, -3, -3}, 1.25f, 0, 0},
        {"level with a top vertex, inside", {2, 0, -2, 4}, {-2, -3, 1, 0}, 3.5f, 0, 1},
        {"beside a notch, outside", {-1, -1, -4, 2}, {3, 2, 1, 0}, -3, 2, 0},
        {"level with a side vertex, inside",
         {3, -6, -7, -7, -5, 6, 7, 6},
         {-1, -5, -3, 0, 4, 4, 3, 1},
         4,
         1,
         1},
        // Points that are on such edges keep their codes.
        {"on the sloping edge", {4, -1, 8}, {0, -3, -3}, 1.5f, -1.5f, -3},
        {"on the bottom edge", {4, -1, 8}, {0, -3, -3}, 2, -3, -3},
        {"at the apex", {4, -1, 8}, {0, -3, -3}, 4, 0, 4},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.xs.size());
        EXPECT_EQ(in_domain(n, c.xs.data(), c.ys.data(), c.px, c.py), c.code) << c.name;
        std::vector<POINT_2D> poly;
        for (int i = 0; i < n; ++i) poly.push_back(POINT_2D{c.xs[i], c.ys[i], 0});
        EXPECT_EQ(point_in_area(n, poly.data(), c.px, c.py), c.code != 0 ? 1 : 0) << c.name;
    }
}

// Members in millimetre coordinates far from the origin that cross near their ends: the float
// coordinates are rounded by a few thousandths of a millimetre, which tilts the lines out of one
// plane by far more than a tolerance relative to the short distance between the first ends.
TEST(ReviewNumerics, MillimetreMembersCrossingNearTheirEnds)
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
