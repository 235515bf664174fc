/*
 * Works out ends, extents, moves, hits and crossings for one record that can be a point, segment,
 * arc or circle, the kind being read from R and B whenever it is needed. R may be negative, which
 * turns the directions by half a turn, so code needing a plain radius and start angle first goes
 * through GetA, GetStartAngle, CcwSpan or ArcOf. Pairwise crossings are reduced to segment ends or
 * counter-clockwise arcs and handed to the JH_ plane-geometry functions, while OverLine solves its
 * own case in a turned frame. Picking by a box combines GetRect with OverLine, and the band
 * rectangle at the end follows the same split by kind.
 */
#include "foundation/FShape.h"

#include <cmath>

#include "foundation/FRect.h"
#include "foundation/PlaneGeom.h"

namespace {

const double kTurnD = 6.283185307; // full-turn bound of the kinds and extents
const double kPiD = 3.1415926535;
const double kQuarterD = 1.57079632675;
const float kTurnF = 6.2831855f;
const float kPiF = 3.1415927f;
const float kQuarterF = 1.5707964f;

// Start of the arc taken counter-clockwise, reduced into [0, 2pi), with its sweep |B|.
void CcwSpan(const CFShape& s, double& a0, double& a1)
{
    // A clockwise arc covers the same points as a counter-clockwise one begun at its end, hence
    // the added negative B. With R > 0, A = 0.5 and B = -1 the start is -0.5, reduced to about
    // 5.783, and a1 is about 6.783. So a1 may pass 2pi, and callers must lift the angles they
    // compare by a turn.
    a0 = s.A;
    if (s.R < 0) a0 += kPiD;
    if (s.B < 0) a0 += s.B;
    a0 = fmod(a0, kTurnD);
    if (a0 < 0) a0 += kTurnD;
    a1 = a0 + fabs(static_cast<double>(s.B));
}

// The arc as the plane-geometry functions take it: counter-clockwise from a start in [0, 2pi).
struct ArcArgs {
    // e is s plus the sweep and is not reduced, so e >= s holds even when the arc runs through
    // angle 0.
    float cx, cy, r, s, e;
};

ArcArgs ArcOf(const CFShape& sh)
{
    ArcArgs a;
    a.cx = sh.x;
    a.cy = sh.y;
    a.r = fabsf(sh.R);
    double start = sh.GetStartAngle();
    // For a clockwise arc the counter-clockwise start is the far end, start + B.
    if (sh.B > 0)
        a.s = JH_Set2PI(static_cast<float>(start));
    else
        a.s = JH_Set2PI(static_cast<float>(start + sh.B));
    a.e = a.s + fabsf(sh.B);
    return a;
}

// Whether the angle t (radians, any turn) lies on the sweep [0, B] of a counter-clockwise arc
// starting at angle 0; a circle takes every angle.
// The vector (qx, qy) turned by -a, in double and stored as float. The turn is applied directly
// (rather than through the vector's length and angle) so that a vector along the direction a
// keeps exactly 0 across it.
void TurnBack(float qx, float qy, float a, float& tx, float& ty)
{
    // tx is the component along the direction a and ty the component across it, positive to the
    // left.
    double c = cos(static_cast<double>(a)), s = sin(static_cast<double>(a));
    tx = static_cast<float>(qx * c + qy * s);
    ty = static_cast<float>(qy * c - qx * s);
}

bool OnSweep(double t, double B)
{
    // B must not be negative here; OverLine turns clockwise arcs round before it calls.
    if (B >= kTurnD) return true;
    // Reducing first lets an arc run through angle 0: for a start of 6.0 and a sweep of 1.0, the
    // angle 0.2 gives t = -5.8, which becomes about 0.483 and is on the sweep.
    t = fmod(t, kTurnD);
    if (t < 0) t += kTurnD;
    return t <= B;
}

} // namespace

CFShape::CFShape(const CFPoint& p1, const CFPoint& p2)
    : CFPoint(p1.x, p1.y, 0), R(static_cast<float>(p1.Distance(p2))),
      A(atan2f(p2.y - p1.y, p2.x - p1.x)), B(0)
{}

CFShape::CFShape(const CFPoint& p1, const CFPoint& p2, float c) : CFPoint(0, 0, 0), R(0), A(0), B(0)
{
    // A zero bulge has to leave here, since the radius below divides by sin(c).
    if (c == 0) {
        *this = CFShape(p1, p2);
        return;
    }
    double t = atan2f(p2.y - p1.y, p2.x - p1.x);
    float div = 2.0f * sinf(c);
    // c is half the sweep, so the chord is 2 R sin(c). From (0, 0) to (2, 0) with c = pi/2 this
    // gives R = 1, centre (1, 0), A = pi and B = -pi: a clockwise half circle through (1, 1). A
    // negative c makes R negative and B positive, and the arc still starts at p1 but bulges to the
    // right of the chord.
    R = static_cast<float>(p1.Distance(p2) / static_cast<double>(div));
    x = static_cast<float>(p1.x + R * sin(t + c));
    y = static_cast<float>(p1.y - R * cos(t + c));
    A = static_cast<float>(t + c + kQuarterD);
    B = -2.0f * c;
    z = 0;
}

CFShape::CFShape(const CFPoint& p1, const CFPoint& p2, const CFPoint& p3)
    : CFPoint(0, 0, 0), R(0), A(0), B(0)
{
    double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    // Subtracting the circle equations of two points leaves a linear equation in the centre; d12
    // and d13 are the constant parts for the pairs p1, p2 and p1, p3.
    double d12 = x1 * x1 + y1 * y1 - x2 * x2 - y2 * y2;
    double d13 = x1 * x1 + y1 * y1 - x3 * x3 - y3 * y3;
    double cx = (d12 * (y1 - y3) - d13 * (y1 - y2)) /
                (2 * (x1 - x2) * (y1 - y3) - 2 * (x1 - x3) * (y1 - y2));
    double cy;
    // cy comes from one of the two linear equations, and the pair chosen must differ in y because
    // that difference is the divisor.
    if (fabs(y1 - y2) < 1e-20)
        cy = (d13 - 2 * cx * (x1 - x3)) / (2 * (y1 - y3));
    else
        cy = (d12 - 2 * cx * (x1 - x2)) / (2 * (y1 - y2));
    double r = sqrt((x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy));
    if (!(r <= 1e20)) { // also catches NaN and infinity: the points are collinear
        *this = CFShape(p1, p2);
        return;
    }
    float fcx = static_cast<float>(cx), fcy = static_cast<float>(cy);
    x = fcx;
    y = fcy;
    z = 0;
    R = static_cast<float>(r);
    CFShape chord(p1, p2);
    // The side of p3 decides the direction of travel. For p1 = (0, 0), p2 = (2, 0) and p3 = (1,
    // 1), the centre is (1, 0), A = 0 and B = pi, counter-clockwise from p2 over the top to p1.
    if (chord.AtLeft(CFPoint(p3.x, p3.y, 0))) {
        A = atan2f(p2.y - fcy, p2.x - fcx);
        double b = fmod(static_cast<double>(atan2f(p1.y - fcy, p1.x - fcx)) - A, kTurnD);
        if (b < 0) b += kTurnF;
        B = static_cast<float>(b);
    } else {
        // Here the counter-clockwise sweep is measured from p1 to p2 and then reversed, so the arc
        // still starts at p2. With p3 = (1, -1) in the same example, A = pi and B = pi become A =
        // 2pi and B = -pi; A is not reduced to one turn.
        A = atan2f(p1.y - fcy, p1.x - fcx);
        double b = fmod(static_cast<double>(atan2f(p2.y - fcy, p2.x - fcx)) - A, kTurnD);
        if (b < 0) b += kTurnF;
        B = static_cast<float>(b);
        A = A + B;
        B = -B;
    }
}

float CFShape::GetR() const
{
    return fabsf(R);
}
double CFShape::GetRadius() const
{
    return fabs(static_cast<double>(R));
}
float CFShape::GetA() const
{
    // Half a turn moves the sign of R into the angle: R cos(A) equals |R| cos(A + pi) when R < 0.
    // The result is not reduced to one turn.
    return R >= 0 ? A : static_cast<float>(A + kPiD);
}
double CFShape::GetStartAngle() const
{
    return R >= 0 ? static_cast<double>(A) : A + kPiD;
}
double CFShape::GetEndAngle() const
{
    return GetStartAngle() + B;
}

double CFShape::GetLength() const
{
    // A segment keeps its length in R, so the product with B would give 0 for it.
    if (B == 0) return fabsf(R);
    return fabsf(R * B);
}

int CFShape::IsPoint() const
{
    // R alone decides this, whatever A and B hold, and the other three kinds require R != 0, so
    // exactly one kind applies to finite values.
    return R == 0 ? 1 : 0;
}
int CFShape::IsLine() const
{
    return (R != 0 && B == 0) ? 1 : 0;
}
int CFShape::IsArc() const
{
    return (R != 0 && B != 0 && fabs(static_cast<double>(B)) < kTurnD) ? 1 : 0;
}
int CFShape::IsCircle() const
{
    return (R != 0 && fabs(static_cast<double>(B)) >= kTurnD) ? 1 : 0;
}

CFPoint CFShape::GetStartPoint() const
{
    if (B == 0) return CFPoint(x, y, z);
    // The signed R is used with the raw A; using GetA here as well would count the half turn
    // twice.
    return CFPoint(x + R * cosf(A), y + R * sinf(A), 0);
}

CFPoint CFShape::GetEndPoint() const
{
    if (B == 0) return CFPoint(x + R * cosf(A), y + R * sinf(A), 0);
    return CFPoint(x + R * cosf(A + B), y + R * sinf(A + B), 0);
}

CFPoint CFShape::GetMiddlePoint() const
{
    if (B == 0) return CFPoint(x + (R / 2) * cosf(A), y + (R / 2) * sinf(A), 0);
    // A circle gives its topmost point whatever its start angle.
    if (IsCircle()) return CFPoint(x, y + fabsf(R), 0);
    return CFPoint(x + R * cosf(A + B / 2), y + R * sinf(A + B / 2), 0);
}

int CFShape::AtLeft(const CFPoint& p) const
{
    // Turned through the vector's length and angle: a point in the very direction A (as atan2f
    // gives it) gets exactly 0 across, so a point on the line ahead is never to the left.
    float qx = p.x - x, qy = p.y - y;
    float len = sqrtf(qx * qx + qy * qy);
    // The raw A is used, so for a segment with negative R the side is judged against A and not
    // against the way the segment runs.
    double ang = static_cast<double>(atan2f(qy, qx)) - A;
    float ty = static_cast<float>(len * sin(ang));
    return ty > 0 ? 1 : 0;
}

void CFShape::GetRect(CFPoint& lo, CFPoint& hi) const
{
    CFPoint S = GetStartPoint(), E = GetEndPoint();
    // The two ends give the whole extent of a segment; an arc can reach further only where it
    // passes an axis direction.
    lo.x = S.x < E.x ? S.x : E.x;
    lo.y = S.y < E.y ? S.y : E.y;
    hi.x = S.x > E.x ? S.x : E.x;
    hi.y = S.y > E.y ? S.y : E.y;
    if (B == 0) return;
    double a0, a1;
    CcwSpan(*this, a0, a1);
    const double axes[4] = {0, kQuarterD, kPiD, 4.71238898025};
    float r = fabsf(R);
    for (int i = 0; i < 4; ++i) {
        // An axis direction at or before the start is taken one turn later. For a span of 5.783 to
        // 6.783, angle 0 becomes 6.283 and lies inside, so hi.x = x + r, while pi/2 becomes about
        // 7.854 and is passed over. The strict comparison loses nothing, as an end lying on an
        // axis is already in the box.
        double t = a0 >= axes[i] ? axes[i] + kTurnD : axes[i];
        if (!(a1 > t)) continue;
        switch (i) {
        case 0: hi.x = x + r; break;
        case 1: hi.y = y + r; break;
        case 2: lo.x = x - r; break;
        default: lo.y = y - r; break;
        }
    }
}

void CFShape::SetR(float r)
{
    // The sign of R is kept, so the start direction stays the same; r is meant as a radius or
    // length, not a signed value.
    R = R >= 0 ? r : -r;
}
void CFShape::SetA(float a)
{
    // The added half turn cancels the one GetA adds for a negative R, so GetA then gives a, up to
    // a whole turn.
    A = R >= 0 ? a : static_cast<float>(a + kPiD);
}

CFShape& CFShape::Offset(const CFPoint& p)
{
    CFPoint::Offset(p);
    return *this;
}

CFShape& CFShape::Rotate(const CFPoint& c, double a)
{
    CFPoint::Rotate(c, a);
    // B is measured from A and needs no change; A is left unreduced and can grow past a full turn.
    A += static_cast<float>(a);
    return *this;
}

CFShape& CFShape::Mirror(const CFPoint& p1, const CFPoint& p2)
{
    CFPoint::Mirror(p1, p2);
    // A direction A mirrored in a line of direction t becomes 2t - A, and the sense of the sweep
    // reverses. Mirrored in the x axis, A = 0.5 and B = 1 become A = -0.5 and B = -1.
    A = static_cast<float>(2.0 * static_cast<double>(atan2f(p2.y - p1.y, p2.x - p1.x)) - A);
    B = -B;
    return *this;
}

CFShape& CFShape::Stretch(const CFPoint& c, double k)
{
    CFPoint::Stretch(c, k);
    // A negative k flips the sign of R, which turns the shape by half a turn about its point part;
    // k = 0 leaves a point.
    R = R * static_cast<float>(k);
    return *this;
}

CFShape CFShape::VertMove(float d) const
{
    CFShape s(*this);
    if (R == 0) return s;
    if (B == 0) {
        if (d > 0) {
            // Both branches shift by the same rule, d times the unit vector at A - pi/2; length
            // and direction stay as they were.
            float g = A - kQuarterF;
            s.x += d * cosf(g);
            s.y += d * sinf(g);
        } else if (d < 0) {
            float g = A + kQuarterF;
            s.x += -d * cosf(g);
            s.y += -d * sinf(g);
        }
        return s;
    }
    // d is added to the signed R: R = 5 and d = 1 give radius 6, but R = -5 and d = 1 give radius
    // 4.
    s.R = R + d;
    return s;
}

void CFShape::Serialize(CArchive& ar)
{
    // The point part has to go first, and R, A, B must keep the same order in both branches, or
    // stored shapes no longer load.
    CFPoint::Serialize(ar);
    if (ar.IsLoading())
        ar >> R >> A >> B;
    else
        ar << R << A << B;
}

int CFShape::Similar(const CFShape& s, float tol) const
{
    if (!CFPoint::Similar(s, 1e-5f)) return 0;
    // Signed values are compared, so an arc written with negative R and a shifted A does not match
    // its positive form unless the difference is within tol.
    if (fabsf(R - s.R) > tol) return 0;
    if (R == 0) return 1;
    // The angle tolerance is the one that moves a point at distance |R| by tol: tol = 0.01 and R =
    // 10 allow 0.001 radians. Two points have returned already, which keeps R = 0 out of the
    // division.
    float atol = fabsf(tol / R);
    if (fabsf(fmodf(A - s.A, kTurnF)) > atol) return 0;
    if (fabsf(B - s.B) > atol) return 0;
    return 1;
}

// ---- hit and crossing tests ----------------------------------------------------------------------

double CFShape::Distance(const CFPoint& p) const
{
    double d = CFPoint::Distance(p);
    // The sine of the angle between the direction to p and A turns the distance into the offset
    // across the line; the ends of the segment play no part.
    if (B == 0) return fabs(d * sin(static_cast<double>(atan2f(p.y - y, p.x - x)) - A));
    return fabs(d - fabs(static_cast<double>(R)));
}

int CFShape::OnShape(const CFPoint& p, float tol) const
{
    if (B == 0) {
        // The vector runs from p back to the start, so tx is minus the distance along the segment.
        // With length 10 and p four units along, tx = -4: it is at most 0, and -4 + 10 is at least
        // 0, so p lies between the ends. tol widens both ends, and for negative R the flipped sign
        // makes the same test work.
        float qx = x - p.x, qy = y - p.y;
        float tx, ty;
        TurnBack(qx, qy, A, tx, ty);
        if (R < 0) tx = -tx;
        return (static_cast<double>(tx) - tol <= 0 &&
                static_cast<double>(tx) + fabsf(R) + tol >= 0 && fabsf(ty) < tol)
                   ? 1
                   : 0;
    }
    if (fabs(CFPoint::Distance(p) - fabs(static_cast<double>(R))) > tol) return 0;
    double a0, a1;
    CcwSpan(*this, a0, a1);
    // atan2f gives at most half a turn either way, so the angle is raised by whole turns until it
    // reaches a0 and can be compared with a1. tol applies to the radius only, not to the ends of
    // the sweep.
    double ap = fmod(static_cast<double>(atan2f(p.y - y, p.x - x)), kTurnD);
    while (a0 > ap) ap += kTurnD;
    return a1 >= ap ? 1 : 0;
}

int CFShape::HitTest(const CFPoint& p, float tol) const
{
    return OnShape(p, tol);
}

int CFShape::OverLine(const CFPoint& p, float angle, float length) const
{
    if (R == 0) return 0;
    // The shape is copied and moved into a frame where p is the origin and the stretch runs along
    // the positive x axis. What is left is to find where the copy meets y = 0 between 0 and
    // length.
    CFShape c(*this);
    if (angle != 0) {
        c.CFPoint::Rotate(p, -angle);
        c.A += -angle;
    }
    c.x -= p.x;
    c.y -= p.y;
    if (length < 0) {
        // A negative length is the same test after half a turn about the origin.
        c.x = -c.x;
        c.y = -c.y;
        c.A -= kPiF;
        length = -length;
    }
    if (c.B == 0) {
        // xi is where the carrier line meets y = 0. With c.x = 2, c.y = -1, A = pi/4 and R = 3, xi
        // is 3 and xe about 4.12, so the product of the differences is negative and the crossing
        // lies on the segment.
        float xi = c.x - c.y / tanf(c.A);
        // Written as a negated comparison so that NaN, from a segment lying along the axis with A
        // = 0, counts as no hit.
        if (!(static_cast<double>(xi) >= 0)) return 0;
        if (length != 0 && xi > length) return 0;
        float xe = c.x + c.R * cosf(c.A);
        return (static_cast<double>(xi - c.x) * static_cast<double>(xi - xe) <= 0) ? 1 : 0;
    }
    // Radius and sweep are made positive and the start is brought into one turn, which the sweep
    // tests below rely on.
    if (c.R < 0) {
        c.A += kPiF;
        c.R = -c.R;
    }
    if (c.B < 0) {
        c.A += c.B;
        c.B = -c.B;
    }
    c.A = fmodf(c.A, kTurnF);
    if (c.A < 0) c.A += kTurnF;
    // d is half the chord the axis cuts from the circle. When the axis misses the circle d is NaN,
    // the comparisons on left and right fail, and the result is 0.
    double d = sqrtf(c.R * c.R - c.y * c.y);
    // The angle of the left crossing seen from the centre: for R = 5 and c.y = 3, d = 4 and alpha
    // is about 3.785, the direction of (-4, -3). The right crossing lies at pi - alpha, about
    // -0.644, the direction of (4, -3).
    double alpha = atan(c.y / d) + kPiD;
    double left = c.x - d, right = c.x + d;
    // The sweep tests reduce the angle difference into one turn, so arcs through angle 0 and
    // circles whatever their start angle are found.
    if (left >= 0 && OnSweep(alpha - c.A, c.B) && (length == 0 || length >= left)) return 1;
    if (!(left >= 0) && !(right >= 0)) return 0;
    double beta = kPiD - alpha;
    if (!OnSweep(beta - c.A, c.B)) return 0;
    return (length == 0 || length >= right) ? 1 : 0;
}

int CFShape::Intersect(const CFShape& s, float tol) const
{
    // Points never cross anything here; the kinds below are then told apart by B alone.
    if (R == 0 || s.R == 0) return 0;
    bool seg1 = B == 0, seg2 = s.B == 0;
    if (seg1 && seg2) {
        CFPoint a = GetStartPoint(), b = GetEndPoint(), c = s.GetStartPoint(), d = s.GetEndPoint();
        return JH_TestCrossRegon_LineSection_LineSection(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y,
                                                         tol);
    }
    if (!seg1 && !seg2) {
        ArcArgs p = ArcOf(*this), q = ArcOf(s);
        return JH_TestCrossRegon_Arc_Arc(p.cx, p.cy, p.r, p.s, p.e, q.cx, q.cy, q.r, q.s, q.e, tol);
    }
    const CFShape& line = seg1 ? *this : s;
    ArcArgs q = ArcOf(seg1 ? s : *this);
    CFPoint a = line.GetStartPoint(), b = line.GetEndPoint();
    return JH_TestCrossRegon_LineSection_Arc(a.x, a.y, b.x, b.y, q.cx, q.cy, q.r, q.s, q.e, tol);
}

int CFShape::Intersect(const CFShape& s, CFPoint* pts, int whole1, int whole2) const
{
    if (R == 0 || s.R == 0) return 0;
    bool seg1 = B == 0, seg2 = s.B == 0;
    if (seg1 && seg2) {
        CFPoint a = GetStartPoint(), b = GetEndPoint(), c = s.GetStartPoint(), d = s.GetEndPoint();
        float px = 0, py = 0;
        int n;
        // Only two segments with both flags equal to 1 are treated as unbounded lines; the flags
        // have no effect once an arc or circle is involved.
        if (whole1 == 1 && whole2 == 1)
            n = JH_GetInterPoint_Line(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, &px, &py, 1e-5f);
        else
            n = JH_GetInterPoint_LineSection_LineSection(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y,
                                                         &px, &py, 1e-5f);
        if (n == 1) {
            pts[0].x = px;
            pts[0].y = py;
            return 1;
        }
        // The helper's 2 is passed on as -1, the value used for coincident curves, and pts is left
        // untouched.
        return n == 2 ? -1 : 0;
    }
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int n;
    if (!seg1 && !seg2) {
        ArcArgs p = ArcOf(*this), q = ArcOf(s);
        n = JH_GetInterPoint_Arc_Arc(p.cx, p.cy, p.r, p.s, p.e, q.cx, q.cy, q.r, q.s, q.e, &x1, &y1,
                                     &x2, &y2, 0);
    } else {
        const CFShape& line = seg1 ? *this : s;
        ArcArgs q = ArcOf(seg1 ? s : *this);
        CFPoint a = line.GetStartPoint(), b = line.GetEndPoint();
        n = JH_GetInterPoint_LineSection_Arc(a.x, a.y, b.x, b.y, q.cx, q.cy, q.r, q.s, q.e, &x1,
                                             &y1, &x2, &y2, 0);
    }
    if (n == -1) return -1;
    if (n >= 1) {
        pts[0].x = x1;
        pts[0].y = y1;
    }
    if (n == 2) {
        pts[1].x = x2;
        pts[1].y = y2;
    }
    return (n == 1 || n == 2) ? n : 0;
}

int CFShape::Contain(const CFPoint& p1, const CFPoint& p2) const
{
    CFPoint lo, hi;
    GetRect(lo, hi);
    // The box is convex, so when both corners of the extent are inside, the whole shape is.
    if (lo.Contain(p1, p2) && hi.Contain(p1, p2)) return 1;
    if (p2.x >= p1.x) return 0;
    // The four tests go round the outline, two edges from each corner. With p1 = (5, 0) and p2 =
    // (1, 3) the signed lengths are -4, 3, 4 and -3. A point shape fails them all, so it is picked
    // only by the inside test.
    if (OverLine(p1, 0, p2.x - p1.x)) return 1;
    if (OverLine(p1, kQuarterF, p2.y - p1.y)) return 1;
    if (OverLine(p2, 0, p1.x - p2.x)) return 1;
    if (OverLine(p2, kQuarterF, p1.y - p2.y)) return 1;
    return 0;
}

// ---- the band rectangle of a shape drawn with a width --------------------------------------------

namespace {
void Hold(CFRect& r, float px, float py)
{
    // Only ever grows r, so r must already hold a real point of the shape.
    if (px < r.x1) r.x1 = px;
    if (px > r.x2) r.x2 = px;
    if (py < r.y1) r.y1 = py;
    if (py > r.y2) r.y2 = py;
}
} // namespace

CFRect::CFRect(float w, CFShape& s)
{
    float h = w / 2;
    x1 = x2 = s.x;
    y1 = y2 = s.y;
    if (s.R != 0 && s.B == 0) {
        CFPoint e = s.GetEndPoint();
        Hold(*this, e.x, e.y);
        float g = s.GetA();
        // The long sides lie h away along the normal, which adds |h sin g| in x and |h cos g| in
        // y: a horizontal segment of width 2 grows by 1 up and down and not at all sideways.
        float dx = fabsf(h * sinf(g)), dy = fabsf(h * cosf(g));
        x1 -= dx;
        y1 -= dy;
        x2 += dx;
        y2 += dy;
        return;
    }
    if (s.IsArc()) {
        float r = fabsf(s.R), g = s.GetA();
        float cg = cosf(g), sg = sinf(g), ce = cosf(g + s.B), se = sinf(g + s.B);
        // The box is started afresh from an inner corner of the band, because the centre set above
        // need not belong to it; the other three corners follow.
        x1 = x2 = s.x + (r - h) * cg;
        y1 = y2 = s.y + (r - h) * sg;
        Hold(*this, s.x + (r + h) * cg, s.y + (r + h) * sg);
        Hold(*this, s.x + (r - h) * ce, s.y + (r - h) * se);
        Hold(*this, s.x + (r + h) * ce, s.y + (r + h) * se);
        float a0 = s.B < 0 ? JH_Set2PI(g + s.B) : JH_Set2PI(g);
        float a1 = a0 + fabsf(s.B);
        // Where the sweep passes an axis direction, the outer edge at r + h sets the extent. The
        // other coordinate passed is one the box already has, so only one side can move.
        if (JH_TestAngleInArc(0.0f, a0, a1, 1e-8f)) Hold(*this, s.x + r + h, y1);
        if (JH_TestAngleInArc(kPiF, a0, a1, 1e-8f)) Hold(*this, s.x - r - h, y1);
        if (JH_TestAngleInArc(kQuarterF, a0, a1, 1e-8f)) Hold(*this, x1, s.y + r + h);
        if (JH_TestAngleInArc(4.712389f, a0, a1, 1e-8f)) Hold(*this, x1, s.y - r - h);
        return;
    }
    if (s.IsCircle()) {
        float r = fabsf(s.R);
        x1 = s.x - r - h;
        y1 = s.y - r - h;
        x2 = s.x + r + h;
        y2 = s.y + r + h;
    }
}
