// Review cases of the float geometry: answers that must hold exactly where rounding could tip
// them the wrong way.
#include <gtest/gtest.h>

#include "foundation/Foundation.h"

namespace {

// A point on the carrier line of a segment, ahead of its start, is not to its left; points one
// unit off the line to either side are decided by their side.
TEST(ReviewGeom, AtLeftOfPointsOnTheSegmentsLine)
{
    struct Dir {
        float dx, dy;
    };
    const Dir dirs[] = {{1, 0},  {0, 1},  {-1, 0}, {0, -1}, {1, 1},   {-7, -7}, {1, 2},  {2, 1},
                        {-3, 5}, {5, -3}, {4, 7},  {-6, 1}, {-2, -5}, {7, -6},  {3, -1}, {-1, 3}};
    const CFPoint origins[] = {CFPoint(0, 0, 0), CFPoint(2, -3, 0)};
    for (const CFPoint& o : origins) {
        for (const Dir& d : dirs) {
            CFShape seg(o, CFPoint(o.x + d.dx, o.y + d.dy, 0));
            for (int k = 2; k <= 6; ++k) {
                CFPoint on(o.x + k * d.dx, o.y + k * d.dy, 0);
                EXPECT_EQ(seg.AtLeft(on), 0) << "direction (" << d.dx << ", " << d.dy << ") from ("
                                             << o.x << ", " << o.y << "), multiple " << k;
            }
            // The left normal (-dy, dx) and the right normal (dy, -dx).
            CFPoint left(o.x + 2 * d.dx - d.dy, o.y + 2 * d.dy + d.dx, 0);
            CFPoint right(o.x + 2 * d.dx + d.dy, o.y + 2 * d.dy - d.dx, 0);
            EXPECT_EQ(seg.AtLeft(left), 1) << "direction (" << d.dx << ", " << d.dy << ")";
            EXPECT_EQ(seg.AtLeft(right), 0) << "direction (" << d.dx << ", " << d.dy << ")";
        }
    }
}

} // namespace
