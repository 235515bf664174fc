/*
 * Checks the basic plane measurements: angles, distances, arc lengths, line equations, boxes and
 * feet of perpendiculars. The functions come in twins, a float one and a double one whose name
 * starts with an underscore, and many tables are run through both with the same numbers. Where the
 * twins differ, the row carries one expected value for each. Results go back through pointers,
 * with a return value of 0 or 1 where the answer can fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/PlaneGeom.h"

namespace {

// Both constants lie slightly above the true 2 pi, so 2 * M_PI is below the double one and passes
// through the reduction unchanged.
const float kTurnF = 6.2831855f;
const double kTurnD = 6.28318530718;

TEST(JHMeasure, AngleOfAVectorInBothFamilies)
{
    struct Case {
        double x0, y0, x1, y1, want;
    } cases[] = {
        {0, 0, 0, 0, 1.5707964}, // a zero vector points a quarter turn
        {0, 0, 1, 0, 0},          {0, 0, 0, -1, 4.712389},    {0, 0, -1, 0, 3.1415927},
        {1, 1, 2, 2, 0.78539816}, {0, 0, -1, -1, 3.92699082}, {0, 0, 1, -1, 5.49778714},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(JH_GetAngle(c.x0, c.y0, c.x1, c.y1), c.want, 1e-6) << c.x1 << "," << c.y1;
        EXPECT_NEAR(_JH_GetAngle(c.x0, c.y0, c.x1, c.y1), c.want, 1e-6) << c.x1 << "," << c.y1;
    }
    // Floats near 6.28 are about 5e-7 apart, so 2 pi - 1e-9 rounds to the turn itself; callers
    // must allow for a result equal to one turn.
    EXPECT_EQ(JH_GetAngle(0, 0, 1, -1e-9f), kTurnF); // one turn itself by rounding
}

TEST(JHMeasure, SetTwoPiReducesAndAlwaysEnds)
{
    struct Case {
        float a, want;
    } cases[] = {
        {kTurnF, 0}, {7.0f, 7.0f - kTurnF}, {-1.0f, kTurnF - 1.0f}, {3.0f, 3.0f}, {-1e-8f, kTurnF},
    };
    for (const Case& c : cases) EXPECT_NEAR(JH_Set2PI(c.a), c.want, 1e-6) << c.a;
    EXPECT_EQ(_JH_Set2PI(2 * M_PI), 2 * M_PI); // below the double turn constant
    EXPECT_NEAR(_JH_Set2PI(-1.0), kTurnD - 1.0, 1e-12);

    // Infinite angles and angles whose count of turns exceeds 32 bits.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isnan(JH_Set2PI(inf)));
    EXPECT_TRUE(std::isnan(JH_Set2PI(-inf)));
    EXPECT_TRUE(std::isnan(JH_Set2PI(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(_JH_Set2PI(std::numeric_limits<double>::infinity())));
    // At this size neighbouring floats are more than a turn apart, so no particular angle can be
    // expected, just the range.
    for (float big : {1e20f, -3e15f, 1e38f}) {
        float r = JH_Set2PI(big);
        EXPECT_GE(r, 0) << big;
        EXPECT_LE(r, kTurnF) << big;
    }
    double rd = _JH_Set2PI(-1e300);
    EXPECT_GE(rd, 0);
    EXPECT_LE(rd, kTurnD);
}

TEST(JHMeasure, AngleOnArcFloatAndDoubleDiffer)
{
    // In the first row the double twin lifts the end 1 to 7.28 and the angle 0.5 to 6.78, which
    // lies between 5 and 7.28. The float twin needs the end already raised past the start, as in
    // the second row.
    struct Case {
        double a, s, e, eps;
        int f, d;
    } cases[] = {
        {0.5, 5, 1, 0.01, 0, 1}, // end below start: only the double twin wraps
        {0.5, 5, 7.28, 0.01, 1, 1},
        {0.995, 1, 2, 0.01, 1, 1}, // within eps of the start as given
        {0.995 + kTurnD, 1, 2, 0.01, 0, 0},
        {3.0, 0, kTurnD, 0, 1, 1},
        {6.0, 0, 6.2831855, 0, 1, 1},
        {2.5, 1, 2, 0.01, 0, 0},
        {2.005, 1, 2, 0.01, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JH_TestAngleInArc((float)c.a, (float)c.s, (float)c.e, (float)c.eps), c.f)
            << c.a << " " << c.s << " " << c.e;
        EXPECT_EQ(_JH_TestAngleInArc(c.a, c.s, c.e, c.eps), c.d) << c.a << " " << c.s << " " << c.e;
    }
}

TEST(JHMeasure, DistancesArcLengthsAndDeterminant)
{
    EXPECT_FLOAT_EQ(JH_GetDistance(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(JH_GetDist(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(_JH_GetDist(1, 1, 4, 5), 5);
    // Twice the signed area of the triangle: positive for counter-clockwise corners, 0 for points
    // on one line.
    EXPECT_FLOAT_EQ(JH_GetDet_Tri(0, 0, 1, 0, 0, 1), 1);
    EXPECT_FLOAT_EQ(JH_GetDet_Tri(0, 0, 0, 1, 1, 0), -1);
    EXPECT_DOUBLE_EQ(_JH_GetDet_Tri(0, 0, 1, 1, 2, 2), 0);

    // Lengths run counter-clockwise from the first point to the second, so (0, 1) to (1, 0) takes
    // three quarters of a turn, and equal points give 0, not a full circle.
    struct Len {
        float x1, y1, x2, y2, want;
    } lens[] = {
        {0, 1, 1, 0, 4.712389f},
        {1, 0, 0, 1, 1.5707964f},
        {1, 0, 1, 0, 0},
        {2, 0, -2, 0, 2 * 3.1415927f},
    };
    for (const Len& l : lens) {
        EXPECT_NEAR(JH_GetLenArc(0, 0, l.x1, l.y1, l.x2, l.y2), l.want, 1e-5);
        EXPECT_NEAR(_JH_GetLenArc(0, 0, l.x1, l.y1, l.x2, l.y2), l.want, 1e-5);
    }
    // Only the first point's radius is used.
    EXPECT_NEAR(JH_GetLenArc(0, 0, 1, 0, 0, 5), 1.5707964f, 1e-6);

    // (13, 4) is 4 from the endless line, but its foot at x = 13 is past the section, whose
    // distance is then taken to the end (10, 0): the root of 9 + 16, 5.
    struct Dist {
        float px, py, x1, y1, x2, y2, line, section;
    } dists[] = {
        {-3, 4, 0, 0, 10, 0, 4, 5},
        {5, -4, 0, 0, 10, 0, 4, 4},
        {13, 4, 0, 0, 10, 0, 4, 5},
        {3, 7, 1, 1, 1, 1, 2, 2 * 3.6055513f}, // equal ends: measured along x; section to P1
    };
    for (const Dist& d : dists) {
        EXPECT_NEAR(JH_GetMinDist_PointToLine(d.px, d.py, d.x1, d.y1, d.x2, d.y2), d.line, 1e-5);
        EXPECT_NEAR(_JH_GetMinDist_PointToLine(d.px, d.py, d.x1, d.y1, d.x2, d.y2), d.line, 1e-5);
    }
    for (int i = 0; i < 3; ++i) {
        const Dist& d = dists[i];
        EXPECT_NEAR(JH_GetMinDist_PointToLineSection(d.px, d.py, d.x1, d.y1, d.x2, d.y2), d.section,
                    1e-5);
        EXPECT_NEAR(_JH_GetMinDist_PointToLineSection(d.px, d.py, d.x1, d.y1, d.x2, d.y2),
                    d.section, 1e-5);
    }
}

TEST(JHMeasure, LineFunctionForms)
{
    // The form is a * y = b * x + c with the larger of a and b scaled to 1. Slope 4 through (1, 1)
    // is y = 4x - 3, which divided by 4 gives 0.25, 1 and -0.75.
    struct Case {
        float x1, y1, x2, y2, a, b, c;
    } cases[] = {
        {1, 1, 2, 5, 0.25f, 1, -0.75f},
        {1, 1, 5, 2, 1, 0.25f, 0.75f},
        {0, 0, 1, 1, 1, 1, 0},
        {3, 3, 3, 3, 0, 0, 0}, // two equal points describe no line
    };
    for (const Case& k : cases) {
        float a, b, c;
        JH_GetLineFunction(k.x1, k.y1, k.x2, k.y2, &a, &b, &c);
        EXPECT_FLOAT_EQ(a, k.a);
        EXPECT_FLOAT_EQ(b, k.b);
        EXPECT_FLOAT_EQ(c, k.c);
        double da, db, dc;
        _JH_GetLineFunction(k.x1, k.y1, k.x2, k.y2, &da, &db, &dc);
        EXPECT_DOUBLE_EQ(da, k.a);
        EXPECT_DOUBLE_EQ(db, k.b);
        EXPECT_DOUBLE_EQ(dc, k.c);
    }
}

TEST(JHMeasure, BoxesIntervalsAndRectangles)
{
    float x0 = 1, y0 = 1, x1 = 1, y1 = 1;
    JH_Update_OutLook_Rect(&x0, &y0, &x1, &y1, -2, 5);
    JH_Update_OutLook_Rect(&x0, &y0, &x1, &y1, 3, 0);
    EXPECT_EQ(x0, -2);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(y1, 5);

    EXPECT_EQ(JH_TestPointIn_Rect(0, 0, 4, 4, 4.005f, 2, 0.01f), 1);
    EXPECT_EQ(JH_TestPointIn_Rect(0, 0, 4, 4, 4.02f, 2, 0.01f), 0);
    EXPECT_EQ(JH_TestPointIn_Rect(4, 4, 0, 0, 2, 2, 0.01f), 0);
    EXPECT_EQ(_JH_TestPointIn_Rect(0, 0, 4, 4, 0, 4, 0), 1);

    // Intervals must be given low end first. Sharing one end is no overlap at eps = 0, although a
    // point on a rectangle's border counts as inside.
    struct Dom {
        double a1, a2, b1, b2, eps;
        int want;
    } doms[] = {
        {0, 1, 1, 2, 0, 0},                            // touching intervals stay apart at eps = 0
        {0, 1, 1, 2, 0.01, 1}, {1, 0, 0.5, 0.6, 0, 0}, // reversed first interval
        {0, 4, 0, 4, 0, 1},                            // identical intervals overlap
        {2, 2, 2, 2, 0, 1},    {0, 4, 2, 6, 0, 1},     {0, 4, 1, 3, 0, 1}, {0, 1, 2, 3, 0.5, 0},
    };
    for (const Dom& d : doms) {
        EXPECT_EQ(JH_TestCross_Float_Domain(d.a1, d.a2, d.b1, d.b2, d.eps), d.want)
            << d.a1 << " " << d.a2 << " " << d.b1 << " " << d.b2;
        EXPECT_EQ(_JH_TestCross_double_Domain(d.a1, d.a2, d.b1, d.b2, d.eps), d.want);
    }
    EXPECT_EQ(JH_TestCrossRegon_Rect(0, 0, 4, 4, 0, 0, 4, 4, 0), 1);
    EXPECT_EQ(JH_TestCrossRegon_Rect(0, 0, 4, 4, 4, 0, 8, 4, 0), 0);
    EXPECT_EQ(_JH_TestCrossRegon_Rect(0, 0, 4, 4, 4, 0, 8, 4, 0.01), 1);
    EXPECT_EQ(JH_TestCrossRegon_Rect(0, 0, 4, 4, 1, 5, 2, 6, 0), 0);
}

TEST(JHMeasure, FeetOfPerpendiculars)
{
    float fx = 0, fy = 0;
    JH_GetCuiZu_PointToLine(3, 5, 0, 0, 10, 10, &fx, &fy);
    EXPECT_NEAR(fx, 4, 1e-5);
    EXPECT_NEAR(fy, 4, 1e-5);
    // For a section the foot is written whatever the answer, while the arc form below writes
    // nothing when it answers 0, so there the return value has to be checked first.
    EXPECT_EQ(JH_GetCuiZu_PointToLineSection(12, 3, 0, 0, 10, 0, &fx, &fy, 0.01f), 0);
    EXPECT_NEAR(fx, 12, 1e-5); // written even when outside
    EXPECT_NEAR(fy, 0, 1e-5);
    double dx = 0, dy = 0;
    EXPECT_EQ(_JH_GetCuiZu_PointToLineSection(5, 3, 0, 0, 10, 0, &dx, &dy, 0.01), 1);
    EXPECT_NEAR(dx, 5, 1e-12);
    EXPECT_NEAR(dy, 0, 1e-12);
    EXPECT_EQ(JH_GetCuiZu_PointToLineSection(-0.005f, 3, 0, 0, 10, 0, &fx, &fy, 0.01f), 1);

    EXPECT_EQ(JH_GetCuiZu_PointToArc(3, 3, 0, 0, 2, 0, 1.6f, &fx, &fy, 0.01f), 1);
    EXPECT_NEAR(fx, 1.4142135f, 1e-5);
    EXPECT_NEAR(fy, 1.4142135f, 1e-5);
    fx = fy = 42;
    EXPECT_EQ(JH_GetCuiZu_PointToArc(-3, 3, 0, 0, 2, 0, 1.6f, &fx, &fy, 0.01f), 0);
    EXPECT_EQ(fx, 42); // nothing written
    EXPECT_EQ(_JH_GetCuiZu_PointToArc(3, -3, 0, 0, 2, 5.0, 1.0, &dx, &dy, 0.01), 1);
}

TEST(JHMeasure, MoveAndTurnUndoEachOther)
{
    float x = 3, y = 4;
    JH_MovePoint0(&x, &y, 1, 1);
    JH_RotatePoint0(&x, &y, 0.7f);
    JH_RotatePoint0(&x, &y, -0.7f);
    JH_MovePoint0(&x, &y, -1, -1);
    EXPECT_NEAR(x, 3, 1e-5);
    EXPECT_NEAR(y, 4, 1e-5);
    double u = 1, v = 0;
    // Turning the axes by a positive angle turns the coordinates the other way: (1, 0) becomes (0,
    // -1).
    _JH_RotatePoint0(&u, &v, M_PI / 2); // coordinates in axes turned a quarter turn
    EXPECT_NEAR(u, 0, 1e-12);
    EXPECT_NEAR(v, -1, 1e-12);
}

} // namespace
