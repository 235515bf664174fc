#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/NumConv.h"

using v3d_internal::to_int_checked;
using v3d_internal::to_int_clamped;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

// Values at and just beyond each end of the range, non-finite values, and truncation toward
// zero: the checked form refuses (target untouched) exactly where the clamped form saturates.
TEST(NumConv, Int32EdgesCheckedAndClamped)
{
    struct Case {
        double v;
        bool fits;
        int32_t expect; // checked result when it fits, else the clamped one
    };
    const Case cases[] = {
        {0.0, true, 0},
        {-0.0, true, 0},
        {2.9, true, 2},
        {-2.9, true, -2},
        {2147483647.0, true, INT32_MAX},
        {2147483647.9, true, INT32_MAX},
        {2147483648.0, false, INT32_MAX},
        {-2147483648.0, true, INT32_MIN},
        {-2147483648.9, true, INT32_MIN},
        {-2147483649.0, false, INT32_MIN},
        {1e11, false, INT32_MAX},
        {-1e300, false, INT32_MIN},
        {kInf, false, INT32_MAX},
        {-kInf, false, INT32_MIN},
        {kNaN, false, 0},
    };
    for (const Case& c : cases) {
        int32_t out = 12345;
        EXPECT_EQ(to_int_checked(c.v, &out), c.fits) << c.v;
        EXPECT_EQ(out, c.fits ? c.expect : 12345) << c.v;
        EXPECT_EQ(to_int_clamped<int32_t>(c.v), c.expect) << c.v;
    }
    EXPECT_EQ(to_int_clamped<int32_t>(kNaN, -7), -7);
}

TEST(NumConv, OtherWidthsAndUnsigned)
{
    int16_t s = 0;
    EXPECT_TRUE(to_int_checked(-32768.5, &s));
    EXPECT_EQ(s, -32768);
    EXPECT_FALSE(to_int_checked(32768.0, &s));
    EXPECT_EQ(to_int_clamped<int16_t>(1e9), INT16_MAX);

    uint32_t u = 9;
    EXPECT_TRUE(to_int_checked(-0.5, &u)); // truncates to zero
    EXPECT_EQ(u, 0u);
    EXPECT_FALSE(to_int_checked(-1.0, &u));
    EXPECT_TRUE(to_int_checked(4294967295.0, &u));
    EXPECT_EQ(u, UINT32_MAX);
    EXPECT_FALSE(to_int_checked(4294967296.0, &u));
    EXPECT_EQ(to_int_clamped<uint32_t>(-5.0), 0u);

    // 2^63 is the first double beyond int64; the greatest double below it fits.
    int64_t l = 0;
    EXPECT_FALSE(to_int_checked(9223372036854775808.0, &l));
    EXPECT_TRUE(to_int_checked(std::nextafter(9223372036854775808.0, 0.0), &l));
    EXPECT_EQ(l, INT64_C(9223372036854774784));
    EXPECT_TRUE(to_int_checked(-9223372036854775808.0, &l));
    EXPECT_EQ(l, INT64_MIN);
    EXPECT_EQ(to_int_clamped<int64_t>(kInf), INT64_MAX);

    size_t z = 0;
    EXPECT_FALSE(to_int_checked(18446744073709551616.0, &z));
    EXPECT_EQ(to_int_clamped<size_t>(1e30), SIZE_MAX);
}
