/*
 * Exercises the integration, interpolation, root-finding and linear-system routines on problems
 * with known answers. The small functions at the top are passed as plain pointers to serve as
 * integrands and equations. Some routines work through state outside their arguments: trapzd
 * builds on the sum of its previous call, errors go to QV_ERROR_CODE, and message boxes collect in
 * a log. The order of calls and the clearing of that state therefore matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Module.h"
#include "geometry/Geometry.h"
#include "platform/wnd/PlatformTest.h"

namespace {

float Square(float x)
{
    return x * x;
}
float Sine(float x)
{
    return std::sin(x);
}
// The factor keeps the integral over 0..1 at about 6.7e-5, under the 0.001 limit that the Romberg
// test wants to reach.
float TinyRoot(float x)
{
    return 0.0001f * std::sqrt(x);
}
float RootOfTwo(float x)
{
    return x * x - 2;
}
float Cubic(float x)
{
    return x * x * x;
}

TEST(Numerics, TrapezoidRefinementSharesItsRunningSum)
{
    const float want[] = {0.5f, 0.375f, 0.34375f, 0.3359375f};
    // The calls must run from n = 1 upwards, since each halves the previous sum and adds the new
    // midpoints: 0.5 * (0.5 + 0.25) = 0.375 for n = 2.
    for (int n = 1; n <= 4; ++n) EXPECT_FLOAT_EQ(trapzd(Square, 0, 1, n), want[n - 1]) << n;
    // A refinement builds on whatever the previous call left.
    trapzd(Square, 0, 2, 1); // 4
    // The 4 left from the interval 0..2 is used in place of 0.5, giving 2.125 instead of 0.375.
    // Refinements of two integrals must not be interleaved.
    EXPECT_FLOAT_EQ(trapzd(Square, 0, 1, 2), 0.5f * (4 + 0.25f));
}

TEST(Numerics, RombergAgainstKnownIntegrals)
{
    struct Case {
        float (*f)(float);
        float a, b, want, tol;
    } cases[] = {
        {Square, 0, 1, 1.0f / 3, 1e-3f / 3},
        {Sine, 0, 3.14159265f, 2, 2e-3f},
        {Cubic, -1, 2, 3.75f, 3.75e-3f},
        // Below 0.001 the first extrapolation is accepted whatever its error estimate.
        {TinyRoot, 0, 1, 0.0001f * 2 / 3, 2e-6f},
    };
    for (const Case& c : cases) EXPECT_NEAR(integeration_romberg(c.f, c.a, c.b), c.want, c.tol);
}

TEST(Numerics, NevilleInterpolation)
{
    const float xa[3] = {0, 1, 2}, ya[3] = {0, 1, 4};
    float y = 0, dy = 0;
    polint(xa, ya, 3, 1.5f, &y, &dy);
    EXPECT_FLOAT_EQ(y, 2.25f);
    polint(xa, ya, 3, -1, &y, &dy);
    EXPECT_FLOAT_EQ(y, 1);
    // A single point defines a constant, so the answer is ya[0] = 0 even at x = 7.
    polint(xa, ya, 1, 7, &y, &dy);
    EXPECT_FLOAT_EQ(y, 0);
}

// Two equal abscissas: reported and the routine stops instead of dividing by zero.
TEST(Numerics, NevilleWithEqualAbscissasStopsAfterTheReport)
{
    // The code is global, so it is put back at the end. The checks in between are EXPECTs, which
    // carry on after a failure; an ASSERT would return before the restore.
    int saved = QV_ERROR_CODE;
    QV_ERROR_CODE = 0;
    const float xa[3] = {0, 1, 1}, ya[3] = {0, 1, 4};
    float y = -1, dy = -1;
    polint(xa, ya, 3, 0.9f, &y, &dy);
    EXPECT_EQ(QV_ERROR_CODE, 301);
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_TRUE(std::isfinite(dy));
    QV_ERROR_CODE = saved;
}

TEST(Numerics, Bisection)
{
    EXPECT_NEAR(two_divide_equ(RootOfTwo, 0, 2), 1.41421356f, 1e-4);
    // The function is 2 and 7 at the ends, so there is no change of sign and the answer is 0. A
    // caller cannot tell this from a genuine root at 0, such as the one in the next case.
    EXPECT_EQ(two_divide_equ(RootOfTwo, 2, 3), 0.0f);
    EXPECT_NEAR(two_divide_equ(Cubic, -1, 3), 0, 1e-4);
}

template <class T>
void ExpectGaussjCases()
{
    {
        T a[4] = {2, 0, 0, 4}, b[2] = {2, 4};
        gaussj(a, 2, b, 1);
        const T wa[4] = {0.5, 0, 0, 0.25};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], wa[i], 1e-6);
        EXPECT_NEAR(b[0], 1, 1e-6);
        EXPECT_NEAR(b[1], 1, 1e-6);
    }
    {
        // The zero diagonal forces a row exchange. Because b starts as the identity, it must end
        // up equal to the inverse left in a.
        T a[4] = {0, 1, 1, 0}, b[4] = {1, 0, 0, 1};
        gaussj(a, 2, b, 2);
        const T w[4] = {0, 1, 1, 0};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(a[i], w[i], 1e-6);
            EXPECT_NEAR(b[i], w[i], 1e-6);
        }
    }
    {
        // A general 3 by 3 matrix with a known inverse.
        T a[9] = {2, -1, 0, -1, 2, -1, 0, -1, 2}, b[3] = {1, 0, 1};
        gaussj(a, 3, b, 1);
        const T inv[9] = {0.75, 0.5, 0.25, 0.5, 1, 0.5, 0.25, 0.5, 0.75};
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], inv[i], 1e-6) << i;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], 1, 1e-6);
    }
}

TEST(Numerics, GaussJordanInverseInBothPrecisions)
{
    ExpectGaussjCases<float>();
    ExpectGaussjCases<double>();
}

TEST(Numerics, GaussianEliminationSolves)
{
    {
        double a[4] = {0, 1, 1, 0}, b[4] = {1, 0, 0, 1};
        EXPECT_EQ(GetInverse(a, b, 2, 2, 1e-12), 1);
        const double w[4] = {0, 1, 1, 0};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], w[i], 1e-12);
    }
    {
        double a[9] = {4, -2, 1, -2, 4, -2, 1, -2, 4}, b[6] = {11, 1, -16, 2, 17, 3};
        // Solutions: x1 = (1, -2, 3)... checked by substitution below.
        double a0[9];
        // The solution replaces b, so the substitution check needs copies of the original system.
        for (int i = 0; i < 9; ++i) a0[i] = a[i];
        double b0[6];
        for (int i = 0; i < 6; ++i) b0[i] = b[i];
        ASSERT_EQ(GetInverse(a, b, 3, 2, 1e-12), 1);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) {
                double s = 0;
                for (int k = 0; k < 3; ++k) s += a0[r * 3 + k] * b[k * 2 + c];
                EXPECT_NEAR(s, b0[r * 2 + c], 1e-10);
            }
    }
    {
        PlatformClearMessageBoxLog();
        double a[4] = {0, 0, 0, 0}, b[4] = {1, 0, 0, 1};
        EXPECT_EQ(GetInverse(a, b, 2, 2, 1e-12), 0);
        // This has to be an ASSERT: with an empty log, reading entry 0 below would go out of
        // bounds.
        ASSERT_EQ(PlatformMessageBoxLog().size(), 1u);
        EXPECT_EQ(PlatformMessageBoxLog()[0].text, "求逆时发现奇异!");
        EXPECT_EQ(PlatformMessageBoxLog()[0].type & 0xF, 0u); // OK button only
        PlatformClearMessageBoxLog();
    }
}

} // namespace
