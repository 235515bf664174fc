/*
 * Checks how a plane shape is built, measured, edited, picked and intersected. A shape is a point
 * with three numbers: with B = 0 it is a segment of length |R| leaving the point at angle A, with
 * R = 0 a bare point, with a full turn in B a circle, and otherwise an arc centred on the point,
 * starting at A and sweeping B, clockwise when B is negative. A negative R turns the shape half a
 * turn about its point, so one curve can be written in two ways.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeomTestUtil.h"

namespace {

const double kPi = 3.14159265358979;
const float kPiF = 3.1415927f;

// A shape can be passed here too; its own x and y are then compared, the centre of an arc or the
// start of a segment. z is ignored.
void ExpectPoint(const CFPoint& p, double x, double y, double tol = 1e-5)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

TEST(CFShapeBuild, EdgeFromBulgeAngle)
{
    // The angle lies between chord and arc, so the sweep is twice as large, -pi / 2. Half the
    // chord is 1, hence R = 1 / sin(pi / 4) = sqrt(2), with the centre 1 below the chord.
    CFShape cw(CFPoint(0, 0, 0), CFPoint(2, 0, 0), kPiF / 4);
    ExpectPoint(cw, 1, -1);
    EXPECT_NEAR(cw.R, std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(cw.A, 3 * kPi / 4, 1e-6);
    EXPECT_NEAR(cw.B, -kPi / 2, 1e-6);
    ExpectPoint(cw.GetStartPoint(), 0, 0);
    ExpectPoint(cw.GetEndPoint(), 2, 0);
    ExpectPoint(cw.GetMiddlePoint(), 1, std::sqrt(2.0) - 1); // above the chord
    EXPECT_EQ(cw.IsArc(), 1);

    // The opposite bulge is stored with a negative R. The start is then 1 - sqrt(2) * cos(pi / 4)
    // = 0 in both coordinates, and GetA adds pi to the stored A.
    CFShape ccw(CFPoint(0, 0, 0), CFPoint(2, 0, 0), -kPiF / 4);
    ExpectPoint(ccw, 1, 1);
    EXPECT_NEAR(ccw.R, -std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(ccw.A, kPi / 4, 1e-6);
    EXPECT_NEAR(ccw.B, kPi / 2, 1e-6);
    EXPECT_NEAR(ccw.GetA(), 5 * kPi / 4, 1e-6);
    EXPECT_NEAR(ccw.GetR(), std::sqrt(2.0), 1e-6);
    ExpectPoint(ccw.GetStartPoint(), 0, 0);
    ExpectPoint(ccw.GetEndPoint(), 2, 0);
    ExpectPoint(ccw.GetMiddlePoint(), 1, 1 - std::sqrt(2.0)); // below the chord

    CFShape straight(CFPoint(1, 1, 5), CFPoint(4, 5, 0), 0.0f);
    EXPECT_EQ(straight.IsLine(), 1);
    EXPECT_EQ(straight.z, 0);
    EXPECT_NEAR(straight.R, std::sqrt(25.0 + 25.0), 1e-5); // three-dimensional length
}

TEST(CFShapeBuild, ArcThroughThreePoints)
{
    // The first two points are the ends, the third one lies on the way. The result starts at the
    // second: from (0, 1) it sweeps 3/2 pi counter-clockwise through (-1, 0) to (1, 0).
    CFShape a(CFPoint(1, 0, 0), CFPoint(0, 1, 0), CFPoint(-1, 0, 0));
    ExpectPoint(a, 0, 0);
    EXPECT_NEAR(a.R, 1, 1e-6);
    EXPECT_NEAR(a.A, kPi / 2, 1e-6);
    EXPECT_NEAR(a.B, 3 * kPi / 2, 1e-6);
    CFShape b(CFPoint(1, 0, 0), CFPoint(0, 1, 0), CFPoint(0.7071f, 0.7071f, 0));
    EXPECT_NEAR(b.A, kPi / 2, 1e-4);
    EXPECT_NEAR(b.B, -kPi / 2, 1e-4);
    ExpectPoint(b.GetStartPoint(), 0, 1, 1e-4);
    ExpectPoint(b.GetEndPoint(), 1, 0, 1e-4);

    const CFPoint collinear[][3] = {
        {{0, 0, 0}, {2, 2, 0}, {5, 5, 0}},
        {{0, 3, 0}, {4, 3, 0}, {9, 3, 0}},
        {{1, 1, 0}, {1, 1, 0}, {3, 2, 0}},
    };
    // No circle passes through such points, so B is 0 and the shape runs from the first point to
    // the second, the reverse of the order used for arcs.
    for (const auto& p : collinear) {
        CFShape s(p[0], p[1], p[2]);
        EXPECT_EQ(s.B, 0);
        ExpectPoint(s.GetStartPoint(), p[0].x, p[0].y);
        ExpectPoint(s.GetEndPoint(), p[1].x, p[1].y);
    }
}

TEST(CFShapeKinds, KindsLengthsAndAngles)
{
    CFPoint o(0, 0, 0);
    CFShape neg(o, -5, 0, 0);
    ExpectPoint(neg.GetEndPoint(), -5, 0);
    EXPECT_NEAR(neg.GetA(), kPi, 1e-6);
    EXPECT_DOUBLE_EQ(neg.GetLength(), 5);
    // R = 0 makes a point whatever B holds. A sweep of 6.28 is still an arc; a circle needs the
    // full float turn 6.2831855, in either direction.
    struct Case {
        float R, B;
        int pt, line, arc, circle;
    } cases[] = {
        {1, 6.28f, 0, 0, 1, 0}, {1, -6.2831855f, 0, 0, 0, 1}, {0, 3, 1, 0, 0, 0},
        {2, 0, 0, 1, 0, 0},     {-1, 1, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        CFShape s(o, c.R, 0, c.B);
        EXPECT_EQ(s.IsPoint(), c.pt);
        EXPECT_EQ(s.IsLine(), c.line);
        EXPECT_EQ(s.IsArc(), c.arc) << c.B;
        EXPECT_EQ(s.IsCircle(), c.circle) << c.B;
    }
    CFShape arc(o, 2, 0, -1.5f);
    EXPECT_DOUBLE_EQ(arc.GetLength(), 3);
    EXPECT_NEAR(arc.GetEndAngle(), -1.5, 1e-7);
    ExpectPoint(CFShape(o, 2, 1, 6.2831855f).GetMiddlePoint(), 0, 2); // top of a circle

    // With a negative R, SetA stores its argument plus pi and GetA adds pi again, so 0.5 comes
    // back one turn higher, the same direction. SetR changes the size and keeps the sign.
    CFShape s(o, -1, 0, 1);
    s.SetA(0.5f);
    EXPECT_NEAR(s.GetA(), 0.5 + 2 * kPi, 1e-6);
    s.SetR(3);
    EXPECT_EQ(s.R, -3);
    CFShape u(o, 1.0f);
    EXPECT_EQ(u.R, 1);
    EXPECT_EQ(u.A, 1.0f);
}

TEST(CFShapeExtent, RectanglesOfShapes)
{
    // The box must reach the axis extremes that the sweep passes, not just its ends. From 5.5 to
    // 7.0 the ends have x = 0.7087 and 0.7539, but 2 pi lies between, so the right side is 1.
    struct Case {
        CFShape s;
        float x1, y1, x2, y2;
    } cases[] = {
        {CFShape(CFPoint(0, 0, 0), 1, 0, kPiF / 2), 0, 0, 1, 1},
        {CFShape(CFPoint(0, 0, 0), 1, 0, kPiF), -1, 0, 1, 1},
        {CFShape(CFPoint(1, 1, 0), 2, 0, 6.2831855f), -1, -1, 3, 3},
        {CFShape(CFPoint(0, 0, 0), 1, kPiF, -kPiF), -1, 0, 1, 1}, // clockwise over the top
        {CFShape(CFPoint(0, 0, 0), -1, 0, kPiF), -1, -1, 1, 0},   // R < 0: from angle pi
        {CFShape(CFPoint(0, 0, 0), 1, 5.5f, 1.5f), 0.7087f, -0.7055f, 1,
         0.6570f}, // through angle 0
        {CFShape(CFPoint(3, 4, 0), CFPoint(1, 1, 0)), 1, 1, 3, 4},
    };
    for (const Case& c : cases) {
        CFPoint lo(7, 7, 7), hi(7, 7, 7);
        c.s.GetRect(lo, hi);
        EXPECT_NEAR(lo.x, c.x1, 1e-4) << c.s.A << " " << c.s.B;
        EXPECT_NEAR(lo.y, c.y1, 1e-4) << c.s.A << " " << c.s.B;
        EXPECT_NEAR(hi.x, c.x2, 1e-4) << c.s.A << " " << c.s.B;
        EXPECT_NEAR(hi.y, c.y2, 1e-4) << c.s.A << " " << c.s.B;
        EXPECT_EQ(lo.z, 7); // only x and y are written
    }
}

TEST(CFShapeExtent, BandRectangles)
{
    // Half the width goes to each side of the curve, nothing past a segment's ends: width 2 gives
    // y from -1 to 1 but x from 0 to 10. Arcs grow to the outer radius, 2 + 0.5 in the last row,
    // and a point gets no width.
    struct Case {
        CFShape s;
        float w, x1, y1, x2, y2;
    } cases[] = {
        {CFShape(CFPoint(0, 0, 0), 10, 0, 0), 2, 0, -1, 10, 1},
        {CFShape(CFPoint(0, 0, 0), 1, 0, 6.2831855f), 2, -2, -2, 2, 2},
        {CFShape(CFPoint(3, 4, 0)), 5, 3, 4, 3, 4},
        {CFShape(CFPoint(0, 0, 0), 1, kPiF, -kPiF), 0, -1, 0, 1, 1},
        {CFShape(CFPoint(0, 0, 0), 2, 0, kPiF / 2), 1, 0, 0, 2.5f, 2.5f},
    };
    for (const Case& c : cases) {
        CFShape s = c.s;
        CFRect r(c.w, s);
        EXPECT_NEAR(r.x1, c.x1, 1e-5) << c.s.R << " " << c.s.B;
        EXPECT_NEAR(r.y1, c.y1, 1e-5) << c.s.R << " " << c.s.B;
        EXPECT_NEAR(r.x2, c.x2, 1e-5) << c.s.R << " " << c.s.B;
        EXPECT_NEAR(r.y2, c.y2, 1e-5) << c.s.R << " " << c.s.B;
    }
}

TEST(CFShapeEdit, TransformsMovesAndSimilarity)
{
    // A positive amount moves a segment to the right of its direction. For an arc the radius
    // changes instead: R = -2 becomes -1 and the sign stays.
    CFShape seg(CFPoint(0, 0, 0), 10, 0, 0);
    ExpectPoint(seg.VertMove(1), 0, -1);
    ExpectPoint(seg.VertMove(-1), 0, 1);
    ExpectPoint(seg.VertMove(0), 0, 0);
    EXPECT_EQ(CFShape(CFPoint(0, 0, 0), -2, 0, 1).VertMove(1).R, -1);

    CFShape a(CFPoint(1, 0, 0), 2, 0.5f, 1);
    CFShape r = a;
    r.Rotate(CFPoint(0, 0, 0), kPi / 2);
    ExpectPoint(r, 0, 1);
    EXPECT_NEAR(r.A, 0.5 + kPi / 2, 1e-6);
    CFShape m = a;
    m.Mirror(CFPoint(0, 0, 0), CFPoint(1, 0, 0));
    EXPECT_NEAR(m.A, -0.5, 1e-6);
    EXPECT_EQ(m.B, -1);
    CFShape st = a;
    st.Stretch(CFPoint(0, 0, 0), 3);
    ExpectPoint(st, 3, 0);
    EXPECT_EQ(st.R, 6);
    CFShape off = a;
    off.Offset(CFPoint(1, 2, 3));
    EXPECT_EQ(off.z, 3);

    EXPECT_EQ(a.Similar(a, 0.001f), 1);
    // Dividing by |R| turns the length tolerance into an angle: 0.01 more sweep moves the end by
    // 0.01 * 2 = 0.02, well over 0.001.
    CFShape b = a;
    b.B += 0.01f; // more than tol / |R| = 0.0005
    EXPECT_EQ(a.Similar(b, 0.001f), 0);
    b = a;
    b.R += 0.0005f;
    EXPECT_EQ(a.Similar(b, 0.001f), 1);
    b = a;
    b.x += 0.0001f;
    EXPECT_EQ(a.Similar(b, 1.0f), 0); // point parts within 1e-5

    CFShape saved(CFPoint(1, 2, 0), -3, 0.25f, -1.5f);
    saved.z = 4;
    std::vector<BYTE> bytes = v3dtest::Store(saved);
    EXPECT_EQ(bytes.size(), 24u);
    CFShape back;
    v3dtest::Load(bytes, back);
    EXPECT_EQ(back.z, 4);
    EXPECT_EQ(back.R, -3);
    EXPECT_EQ(back.A, 0.25f);
    EXPECT_EQ(back.B, -1.5f);
}

TEST(CFShapeHit, DistanceAndOnShape)
{
    // The tolerance also reaches past the ends, so 10.05 is taken and 10.2 is not. Sideways the
    // limit is strict: a point exactly 0.1 away is refused.
    CFShape seg(CFPoint(0, 0, 0), 10, 0, 0);
    struct Case {
        float x, y;
        int on;
    } segCases[] = {
        {-0.05f, 0.05f, 1}, {10.05f, 0, 1}, {10.2f, 0, 0}, {5, 0.1f, 0}, {5, -0.09f, 1}};
    for (const Case& c : segCases) {
        EXPECT_EQ(seg.OnShape(CFPoint(c.x, c.y, 0), 0.1f), c.on) << c.x << "," << c.y;
        EXPECT_EQ(seg.HitTest(CFPoint(c.x, c.y, 0), 0.1f), c.on) << c.x << "," << c.y;
    }
    CFShape back(CFPoint(10, 0, 0), -10, 0, 0); // the same segment, described from its other end
    EXPECT_EQ(back.OnShape(CFPoint(5, 0.05f, 0), 0.1f), 1);
    EXPECT_EQ(back.OnShape(CFPoint(10.2f, 0, 0), 0.1f), 0);

    CFShape arc(CFPoint(0, 0, 0), 1, 0, kPiF / 2);
    CFShape arcNeg(CFPoint(0, 0, 0), -1, kPiF, kPiF / 2);
    // For arcs the tolerance works across the curve, not along it. (0.75, 0.75) is 1.0607 from the
    // centre and passes, while (1, -0.01), just before the start, is refused.
    struct ArcCase {
        float x, y;
        int on;
    } arcCases[] = {
        {0.7071f, 0.7071f, 1}, {1, -0.01f, 0}, {-0.01f, 1, 0}, {0.75f, 0.75f, 1}, {0, 0, 0}};
    for (const ArcCase& c : arcCases) {
        EXPECT_EQ(arc.OnShape(CFPoint(c.x, c.y, 0), 0.1f), c.on) << c.x << "," << c.y;
        EXPECT_EQ(arcNeg.OnShape(CFPoint(c.x, c.y, 0), 0.1f), c.on) << c.x << "," << c.y;
    }
    CFShape cwArc(CFPoint(0, 0, 0), 1, kPiF / 2, -kPiF / 2);
    EXPECT_EQ(cwArc.OnShape(CFPoint(0.7071f, 0.7071f, 0), 0.01f), 1);

    EXPECT_NEAR(CFShape(CFPoint(0, 0, 0), 1, 0, 0).Distance(CFPoint(5, 3, 0)), 3,
                1e-6); // to the line
    EXPECT_NEAR(CFShape(CFPoint(0, 0, 0), -2, 0, 1).Distance(CFPoint(0, 0, 0)), 2, 1e-6);
    EXPECT_NEAR(arc.Distance(CFPoint(0, -3, 0)), 2, 1e-6); // to the full circle
}

TEST(CFShapeHit, OverLineAlongAStretch)
{
    // The segment crosses the x axis at (3, 0). Length 0 sets no limit ahead, 3 just reaches the
    // crossing, 2 stops short and -5 looks backwards.
    CFShape seg(CFPoint(2, -1, 0), CFPoint(4, 1, 0));
    struct Case {
        float length;
        int want;
    } cases[] = {{0, 1}, {3, 1}, {2, 0}, {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(seg.OverLine(CFPoint(0, 0, 0), 0, c.length), c.want) << c.length;
    EXPECT_EQ(seg.OverLine(CFPoint(6, 0, 0), 0, -5), 1);          // the opposite way
    EXPECT_EQ(seg.OverLine(CFPoint(3, -5, 0), 1.5707964f, 0), 1); // upward
    EXPECT_EQ(seg.OverLine(CFPoint(5, -5, 0), 1.5707964f, 0), 0);
    EXPECT_EQ(CFShape(CFPoint(0, 0, 0)).OverLine(CFPoint(-1, 0, 0), 0, 0), 0);

    // Circles are found whatever their start angle or the sign of R; arcs through angle 0 too.
    struct Arc {
        CFShape s;
        float px, length;
        int want;
    } arcs[] = {
        {CFShape(CFPoint(5, 0, 0), 1, 0, 6.2831855f), 0, 10, 1},
        {CFShape(CFPoint(5, 0, 0), 1, 1.2f * kPiF, 6.2831855f), 0, 10, 1},
        {CFShape(CFPoint(5, 0, 0), -1, 0.3f, 6.2831855f), 0, 10, 1},
        {CFShape(CFPoint(5, 0, 0), 1, 1.2f * kPiF, 6.2831855f), 0, 3, 0}, // stops short
        {CFShape(CFPoint(5, 0, 0), 1, 5.5f, 1.5f), 5, 2, 1},    // right crossing at angle 0
        {CFShape(CFPoint(5, 0, 0), 1, 5.5f, 1.5f), 0, 4.5f, 0}, // left crossing not on the arc
        {CFShape(CFPoint(5, 0, 0), 1, 2.5f, 1.5f), 0, 4.5f, 1}, // left crossing at pi
        {CFShape(CFPoint(5, 0, 0), 1, 0.5f, 1.5f), 0, 10, 0},   // upper half only
        {CFShape(CFPoint(5, 0, 0), 1, 0.5f + 1.5f, -1.5f), 0, 10, 0}, // the same, clockwise
        {CFShape(CFPoint(5, 0.5f, 0), 1, 3.0f, 1.5f), 0, 10, 1},
    };
    // The circle around (5, 0) meets the axis at x = 4 (angle pi) and x = 6 (angle 0). A crossing
    // counts when the stretch reaches it and the arc holds its angle; the last row, centred
    // higher, crosses at pi + 0.5236 = 3.665, inside 3.0 to 4.5.
    for (const Arc& a : arcs)
        EXPECT_EQ(a.s.OverLine(CFPoint(a.px, 0, 0), 0, a.length), a.want)
            << a.s.R << " " << a.s.A << " " << a.s.B << " from " << a.px;
}

TEST(CFShapeHit, PickByBox)
{
    // The order of the corners picks the rule: low corner first asks for the whole shape inside,
    // high corner first accepts one partly inside.
    CFShape seg(CFPoint(1, 1, 0), CFPoint(2, 2, 0));
    EXPECT_EQ(seg.Contain(CFPoint(0, 0, 0), CFPoint(3, 3, 0)), 1);
    EXPECT_EQ(seg.Contain(CFPoint(3, 3, 0), CFPoint(0, 0, 0)), 1);
    EXPECT_EQ(seg.Contain(CFPoint(0, 0, 0), CFPoint(1.5f, 3, 0)), 0);
    EXPECT_EQ(seg.Contain(CFPoint(1.5f, 3, 0), CFPoint(0, 0, 0)), 1); // crossing pick
    EXPECT_EQ(seg.Contain(CFPoint(0, 0, 1), CFPoint(3, 3, 1)), 0);    // the box's z excludes z = 0
    // A crossing pick takes a circle whose start angle is near 1.2 pi.
    CFShape circle(CFPoint(5, 5, 0), 2, 1.2f * kPiF, 6.2831855f);
    EXPECT_EQ(circle.Contain(CFPoint(6, 10, 0), CFPoint(0, 0, 0)), 1);
    EXPECT_EQ(circle.Contain(CFPoint(2, 2, 0), CFPoint(0, 0, 0)), 0);
}

TEST(CFShapeCross, CrossingTestsAndPoints)
{
    CFPoint pts[2] = {CFPoint(0, 0, 9), CFPoint(0, 0, 9)};
    CFShape a(CFPoint(0, 0, 0), CFPoint(2, 2, 0)), b(CFPoint(0, 2, 0), CFPoint(2, 0, 0));
    EXPECT_EQ(a.Intersect(b, pts, 0, 0), 1);
    ExpectPoint(pts[0], 1, 1);
    EXPECT_EQ(pts[0].z, 9);
    EXPECT_EQ(a.Intersect(b, 0.0f), 1);
    CFShape c(CFPoint(1, 1, 0), CFPoint(3, 3, 0));
    EXPECT_EQ(a.Intersect(c, pts, 0, 0), -1);
    CFShape far(CFPoint(5, 0, 0), CFPoint(6, -1, 0));
    EXPECT_EQ(a.Intersect(far, pts, 0, 0), 0);
    // Flags of 1 drop the segments' limits: y = x and x + y = 5 meet at (2.5, 2.5), outside both.
    EXPECT_EQ(a.Intersect(far, pts, 1, 1), 1); // the carrier lines meet
    ExpectPoint(pts[0], 2.5f, 2.5f);

    CFShape circle(CFPoint(0, 0, 0), 5, 0, 6.2831855f);
    CFShape through(CFPoint(-10, 0, 0), CFPoint(10, 0, 0));
    EXPECT_EQ(through.Intersect(circle, pts, 0, 0), 2);
    ExpectPoint(pts[0], 5, 0, 1e-4);
    ExpectPoint(pts[1], -5, 0, 1e-4);

    // The same upper arc clockwise, counter-clockwise, and with its start beyond one turn.
    CFShape vert(CFPoint(0, -10, 0), CFPoint(0, 10, 0));
    const CFShape arcs[] = {
        CFShape(CFPoint(0, 0, 0), 5, kPiF * 0.75f, -kPiF / 2),
        CFShape(CFPoint(0, 0, 0), 5, kPiF * 0.25f, kPiF / 2),
        CFShape(CFPoint(0, 0, 0), 5, kPiF * 0.25f + 6.2831855f, kPiF / 2),
        CFShape(CFPoint(0, 0, 0), -5, kPiF * 0.25f - kPiF, kPiF / 2),
    };
    // The vertical segment meets the circle at (0, 5) and (0, -5), and each arc covers 45 to 135
    // degrees, so one point remains whichever of the two shapes is asked.
    for (const CFShape& arc : arcs) {
        EXPECT_EQ(vert.Intersect(arc, 0.01f), 1) << arc.A;
        EXPECT_EQ(arc.Intersect(vert, pts, 0, 0), 1) << arc.A;
        ExpectPoint(pts[0], 0, 5, 1e-4);
    }
    // Coincident arcs and circles.
    CFShape arc1(CFPoint(0, 0, 0), 5, 0, 2), arc2(CFPoint(0, 0, 0), 5, 1, 2);
    // The arcs share angles 1 to 2. The form that fills in points answers -1 for that, the
    // yes-or-no form 1, so the two results must not be read alike.
    EXPECT_EQ(arc1.Intersect(arc2, pts, 0, 0), -1);
    EXPECT_EQ(arc1.Intersect(arc2, 0.01f), 1);
    EXPECT_EQ(CFShape(CFPoint(0, 0, 0)).Intersect(arc1, 0.01f), 0);
}

// A point on the carrier line of a segment, ahead of its start, is not to its left; points one
// unit off the line to either side are decided by their side.
TEST(CFShapeAtLeft, PointsOnTheSegmentsLine)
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
                // Small whole coordinates are exact in float, so these points lie on the line
                // without rounding; with k from 2 they are beyond the segment's far end.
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
