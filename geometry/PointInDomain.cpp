/*
 * Answers point, overlap and measure questions about closed boundaries made of straight and arc
 * edges. An edge ends where the next one starts, so the loops pair edge i with edge i + 1 and the
 * last with edge 0. Arcs first go through arc_form, which turns both senses of travel into one
 * counter-clockwise span. The inside test goes from bounding rectangle to boundary to crossing
 * parity, and the crossing count works on its own moved copies, so the caller's edges stay
 * unchanged. The bounding rectangle members are the only state kept between calls.
 */
#include "geometry/PointInDomain.h"

#include <cmath>
#include <memory>
#include <new>

#include "foundation/FShape.h"
#include "foundation/PlaneGeom.h"
#include "geometry/AcadScript.h"
#include "geometry/PlaneHelpers.h"
#include "foundation/OutOfMemory.h"

namespace {

const float kTwoPi = 6.2831855f;
// Radians, used for directions on an arc; the tol arguments are distances and are not
// interchangeable with it.
const float kAngleTol = 1e-8f;

// An arc in normal form: counter-clockwise from P1 (direction a1) to P2 (direction a2 >= a1).
struct ArcForm {
    float r;
    float p1x, p1y, p2x, p2y;
    float a1, a2;
};

ArcForm arc_form(const CDomainEdge* e, const CDomainEdge* next)
{
    ArcForm f;
    // The radius is measured at the start point alone, so an arc's end must lie at the same
    // distance from the centre for the form to hold.
    f.r = JH_GetDist(e->cx, e->cy, e->x, e->y);
    if (e->direction == 1) {
        f.p1x = e->x, f.p1y = e->y, f.p2x = next->x, f.p2y = next->y;
    } else {
        f.p1x = next->x, f.p1y = next->y, f.p2x = e->x, f.p2y = e->y;
    }
    f.a1 = JH_GetAngle(e->cx, e->cy, f.p1x, f.p1y);
    f.a2 = JH_GetAngle(e->cx, e->cy, f.p2x, f.p2y);
    // Keeps a1 <= a2 so that the span and its middle can be computed directly. With a1 = 5.5 and
    // a2 = 0.5, a2 becomes 6.783 and the middle direction 6.14; without the turn it would be 3.0,
    // on the opposite side of the circle. Coinciding ends give an empty span, not a full circle.
    if (f.a1 > f.a2) f.a2 += kTwoPi;
    return f;
}

// Holds only for edges already moved so that the test line is y = 0: the circle then stays clear
// of the line when its centre is more than r + tol above or below it.
bool arc_away_from_line(const CDomainEdge* e, float r, float tol)
{
    return e->cy > r + tol || e->cy < -r - tol;
}

const CDomainEdge* record(CPtrList& list, POSITION pos)
{
    return static_cast<const CDomainEdge*>(list.GetAt(pos));
}

// The record after pos, the first record after the last.
CDomainEdge* successor(CPtrList& list, POSITION pos)
{
    // pos is a by-value copy, so advancing it here leaves the caller's loop position alone.
    list.GetNext(pos);
    return static_cast<CDomainEdge*>(pos ? list.GetAt(pos) : list.GetHead());
}

} // namespace

void CPointInDomain::Swap(float& a, float& b)
{
    float t = a;
    a = b;
    b = t;
}

void CPointInDomain::ChangeToEdge(CFRegion& region, CDomainEdge* edges)
{
    const int n = static_cast<int>(region.GetSize());
    for (int i = 0; i < n; ++i) {
        const CFShoot& v = region[i];
        // The last vertex pairs with the first, which closes the boundary; a region of one vertex
        // pairs it with itself.
        const CFShoot& w = region[i + 1 == n ? 0 : i + 1];
        CDomainEdge& e = edges[i];
        e.type = v.c != 0 ? 1 : 0;
        e.x = v.x;
        e.y = v.y;
        if (e.type == 1) {
            // The centre is worked out from the two end points and the bulge. A straight edge
            // skips this and keeps whatever cx, cy and direction the caller's record held, which
            // is harmless as long as type is tested first.
            CFShape arc(v, w, v.c);
            e.cx = arc.x;
            e.cy = arc.y;
            e.direction = v.c > 0 ? 0 : 1;
        }
    }
}

void CPointInDomain::Get_OutLook_One_Edge(const CDomainEdge* e, const CDomainEdge* next, float& x1,
                                          float& y1, float& x2, float& y2)
{
    x1 = x2 = e->x;
    y1 = y2 = e->y;
    JH_Update_OutLook_Rect(&x1, &y1, &x2, &y2, next->x, next->y);
    if (e->type != 1) return;
    ArcForm f = arc_form(e, next);
    const float dirs[4] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f};
    const float dx[4] = {f.r, 0, -f.r, 0}, dy[4] = {0, f.r, 0, -f.r};
    // The two ends alone do not bound an arc: it can reach further where it passes the direction
    // +x, +y, -x or -y. A counter-clockwise arc around (0, 0) from (3, -4) to (3, 4) has both ends
    // at x = 3, but it passes direction 0 and so extends the rectangle to x = 5.
    for (int k = 0; k < 4; ++k)
        if (JH_TestAngleInArc(dirs[k], f.a1, f.a2, kAngleTol))
            JH_Update_OutLook_Rect(&x1, &y1, &x2, &y2, e->cx + dx[k], e->cy + dy[k]);
}

void CPointInDomain::Get_OutLook_Domain(int n, const CDomainEdge* edges, float& x1, float& y1,
                                        float& x2, float& y2)
{
    if (n < 1) {
        x1 = y1 = x2 = y2 = 0;
        return;
    }
    // Starting from a real vertex keeps the origin out of the rectangle of a domain that lies away
    // from it.
    x1 = x2 = edges[0].x;
    y1 = y2 = edges[0].y;
    for (int i = 0; i < n; ++i) {
        float a, b, c, d;
        Get_OutLook_One_Edge(&edges[i], &edges[i + 1 == n ? 0 : i + 1], a, b, c, d);
        JH_Update_OutLook_Rect(&x1, &y1, &x2, &y2, a, b);
        JH_Update_OutLook_Rect(&x1, &y1, &x2, &y2, c, d);
    }
}

int CPointInDomain::Point_In_OutLook_Domain(int n, const CDomainEdge* edges, float x, float y,
                                            float tol)
{
    // Overwrites the rectangle members on every call, including those made through Point_In_Domain
    // and the overlap tests, so read them before the next such call.
    Get_OutLook_Domain(n, edges, xmin, ymin, xmax, ymax);
    return JH_TestPointIn_Rect(xmin, ymin, xmax, ymax, x, y, tol);
}

int CPointInDomain::Point_On_One_Edge(const CDomainEdge* e, const CDomainEdge* next, float x,
                                      float y, float tol)
{
    if (e->type != 1)
        return JH_GetMinDist_PointToLineSection(x, y, e->x, e->y, next->x, next->y) < tol ? 1 : 0;
    ArcForm f = arc_form(e, next);
    // tol applies to the distance from the circle; how far the point may stray past the arc's ends
    // is governed by kAngleTol instead.
    if (std::fabs(f.r - JH_GetDist(e->cx, e->cy, x, y)) > tol) return 0;
    // The normal form raises a2 past 2*pi for an arc through the direction 0, and the angle
    // test lifts directions below a1 by a turn, so such arcs are covered on both sides of 0.
    float d = JH_GetAngle(e->cx, e->cy, x, y);
    return JH_TestAngleInArc(d, f.a1, f.a2, kAngleTol);
}

int CPointInDomain::Point_On_Edge_Domain(int n, const CDomainEdge* edges, float x, float y,
                                         float tol)
{
    for (int i = 0; i < n; ++i)
        if (Point_On_One_Edge(&edges[i], &edges[i + 1 == n ? 0 : i + 1], x, y, tol)) return 1;
    return 0;
}

int CPointInDomain::Point_In_Domain(int n, const CDomainEdge* edges, float x, float y, float tol)
{
    // The cheap rectangle test comes first, and the boundary test must come before the parity
    // test, because parity gives no dependable answer for a point lying on an edge.
    if (!Point_In_OutLook_Domain(n, edges, x, y, tol)) return 0;
    if (Point_On_Edge_Domain(n, edges, x, y, tol)) return 1;
    return Find_Cross_Points_H(n, edges, x, y, tol) % 2 == 1 ? 1 : 0;
}

int CPointInDomain::Point_Into_Domain(int n, const CDomainEdge* edges, float x, float y, float tol)
{
    // Leaves out the rectangle and boundary tests, so a point on the boundary gets whatever the
    // parity yields, and the rectangle members are not updated.
    return Find_Cross_Points_H(n, edges, x, y, tol) % 2 == 1 ? 1 : 0;
}

POSITION CPointInDomain::Add_OneBian_AfterPosition(CPtrList* list, int type, float x, float y,
                                                   float cx, float cy, int position, int direction,
                                                   POSITION after)
{
    // The record stays owned here until the list has stored its pointer, so it is freed if the
    // insertion throws. After that the list's owner must delete it.
    std::unique_ptr<CDomainEdge> owner(new CDomainEdge);
    CDomainEdge* e = owner.get();
    e->tag = 0;
    e->type = type;
    e->x = x;
    e->y = y;
    e->cx = cx;
    e->cy = cy;
    e->position = position;
    e->direction = direction;
    POSITION pos = list->InsertAfter(after, e);
    owner.release();
    return pos;
}

int CPointInDomain::Break_The_Edge(POSITION pos, const CDomainEdge* e, const CDomainEdge* next,
                                   CPtrList* list, float tol)
{
    const float y1 = e->y, y2 = next->y;
    if (e->type != 1) {
        if (y1 > -tol && y2 > -tol) return 0;
        if (y1 < tol && y2 < tol) return 0;
        // An end on the line already separates the sides there; cutting again would add a piece of
        // almost no length.
        if (std::fabs(y1) < tol || std::fabs(y2) < tol) return 0;
        float a, b, c;
        JH_GetLineFunction(e->x, y1, next->x, y2, &a, &b, &c);
        // Setting y = 0 in a*y = b*x + c gives x = -c / b. From (0, -1) to (4, 3) the line is y =
        // x - 1 and the cut is at x = 1. b cannot be 0, since the ends lie on opposite sides of
        // the line. The old record needs no change: it now ends where the inserted one starts.
        Add_OneBian_AfterPosition(list, 0, -c / b, 0, e->cx, e->cy, 1, e->direction, pos);
        return 1;
    }

    // With both ends on the line, the arc has used up the circle's two crossings and lies wholly
    // on one side, so there is nothing to cut.
    if (std::fabs(y1) < tol && std::fabs(y2) < tol) return 0;
    const float r = JH_GetDist(e->cx, e->cy, e->x, e->y);
    if (arc_away_from_line(e, r, tol)) return 0;
    const float h2 = r * r - e->cy * e->cy;
    // Within the tolerance band the circle may still miss the line; this keeps a negative value
    // out of the square root.
    if (h2 < 0) return 0;
    const float h = std::sqrt(h2);
    // Half the chord on the line lies on each side of the centre. A centre at (0, 3) with radius 5
    // gives h = 4 and crossings at x = -4 and x = 4.
    const float xs[2] = {e->cx - h, e->cx + h};

    // Place each crossing along the arc's own travel from its start, and keep those strictly
    // inside it, in the order in which the arc meets them.
    const bool ccw = e->direction == 1;
    const float aS = JH_GetAngle(e->cx, e->cy, e->x, e->y);
    const float aE = JH_GetAngle(e->cx, e->cy, next->x, next->y);
    const float sweep = JH_Set2PI(ccw ? aE - aS : aS - aE);
    float travel[2];
    int count = 0;
    float order[2];
    for (int k = 0; k < 2; ++k) {
        float b = JH_GetAngle(e->cx, e->cy, xs[k], 0);
        travel[k] = JH_Set2PI(ccw ? b - aS : aS - b);
        // Crossings at the arc's ends are left out, as they would create empty pieces. Around (0,
        // 3) with r = 5, starting at (3, 7) counter-clockwise, x = -4 is met after 2.86 radians
        // and x = 4 after 4.71; clockwise, x = 4 comes first after 1.57.
        if (travel[k] > kAngleTol && travel[k] < sweep - kAngleTol) order[count++] = xs[k];
    }
    // Only with both crossings kept do travel[k] and order[k] refer to the same point; with one
    // kept there is nothing to order.
    if (count == 2 && travel[0] > travel[1]) Swap(order[0], order[1]);
    POSITION after = pos;
    // Each piece goes in behind the previous one, so the list keeps the order of travel. Centre
    // and direction are copied, and since the cut lies on the circle the piece's radius comes out
    // the same.
    for (int k = 0; k < count; ++k)
        after =
            Add_OneBian_AfterPosition(list, 1, order[k], 0, e->cx, e->cy, 1, e->direction, after);
    return count;
}

int CPointInDomain::Find_SegmentPosition(CDomainEdge* e, const CDomainEdge* next, float tol)
{
    const float y1 = e->y, y2 = next->y;
    if (e->type != 1) {
        // Ends within tol of the line count as above here, so an edge lying along the line gets 1.
        // Neighbours below and above it then give a single change of side, while neighbours both
        // above give none and both below give two, which keeps the parity right.
        if (y1 > -tol && y2 > -tol)
            e->position = 1;
        else if (y1 < tol && y2 < tol)
            e->position = -1;
        else if (std::fabs(y1) < tol && std::fabs(y2) < tol)
            e->position = 0;
        else if (std::fabs(y1) < tol)
            e->position = y2 < 0 ? -1 : 1;
        else if (std::fabs(y2) < tol)
            e->position = y1 < 0 ? -1 : 1;
        return e->position;
    }
    ArcForm f = arc_form(e, next);
    if (arc_away_from_line(e, f.r, tol)) {
        // The whole circle is on one side, so the sign of the centre's height decides.
        e->position = e->cy > -tol ? 1 : -1;
        return e->position;
    }
    // Relies on Break_The_Edge having run first: a piece no longer crosses the line, so its middle
    // point tells the side of all of it. For centre (0, 3), r = 5 and directions 3.785 to 5.640,
    // the middle is 4.712, its height is 3 - 5 = -2, and the side is -1.
    float m = (f.a1 + f.a2) / 2;
    if (m > kTwoPi) m -= kTwoPi;
    e->position = e->cy + f.r * std::sin(m) > 0 ? 1 : -1;
    return e->position;
}

int CPointInDomain::Find_Cross_Points_H(int n, const CDomainEdge* edges, float x, float y,
                                        float tol)
{
    if (n < 1) return 0;
    // The edges are owned by the list; they are deleted however the count ends.
    struct EdgeList : CPtrList {
        EdgeList() : CPtrList(10) {}
        ~EdgeList() override
        {
            for (POSITION pos = GetHeadPosition(); pos;)
                delete static_cast<CDomainEdge*>(GetNext(pos));
        }
    } list;
    int crossings = 0;
    try {
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<CDomainEdge> e(new CDomainEdge(edges[i]));
            // Moving the test point to the origin turns the ray into the positive x axis, which
            // the cutting and side steps rely on.
            e->x -= x;
            e->y -= y;
            e->cx -= x;
            e->cy -= y;
            list.AddTail(e.get());
            e.release();
        }

        // Cut every original edge at the line; the pieces go in after it and are not revisited.
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            POSITION cur = pos;
            const CDomainEdge* e = record(list, cur);
            // The position moves on before the cut, so it already names the next original edge
            // when pieces are inserted behind cur. For the last edge the head serves as next, and
            // its start never changes.
            list.GetNext(pos);
            const CDomainEdge* next =
                pos ? record(list, pos) : record(list, list.GetHeadPosition());
            Break_The_Edge(cur, e, next, &list, tol);
        }

        // Sides are set in a separate pass because an edge's end is the start of its successor,
        // which is final only once all cuts are made.
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            CDomainEdge* e = static_cast<CDomainEdge*>(list.GetAt(pos));
            Find_SegmentPosition(e, successor(list, pos), tol);
            list.GetNext(pos);
        }

        for (POSITION pos = list.GetHeadPosition(); pos;) {
            POSITION cur = pos;
            CDomainEdge* e = static_cast<CDomainEdge*>(list.GetNext(pos));
            if (e->position == 0) {
                delete e;
                list.RemoveAt(cur);
            }
        }

        crossings = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const CDomainEdge* e = record(list, pos);
            const CDomainEdge* s = successor(list, pos);
            // Neighbouring edges on different sides meet on the line, at the successor's start,
            // and only meetings right of the test point count. For the square (0, 0) to (4, 4) and
            // the point (1, 1), the sides change at x = 3 and x = -1 after the move, so the count
            // is 1 and the point is inside.
            if (e->position != s->position && s->x > 0) ++crossings;
            list.GetNext(pos);
        }
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("CPointInDomain::Find_Cross_Points_H");
        // Running out of memory is reported and then answered as no crossings, which callers read
        // as outside.
        crossings = 0;
    }

    return crossings;
}

void CPointInDomain::Get_Tri_Area(const CDomainEdge* e, const CDomainEdge* next, float px, float py,
                                  float& area, float& gx, float& gy)
{
    area = area_tri(px, py, e->x, e->y, next->x, next->y);
    gx = (px + e->x + next->x) / 3;
    gy = (py + e->y + next->y) / 3;
}

void CPointInDomain::Get_Arc_Para(const CDomainEdge* e, const CDomainEdge* next, float& area,
                                  float& gx, float& gy)
{
    if (e->type != 1) {
        area = 0;
        gx = (e->x + next->x) / 2;
        gy = (e->y + next->y) / 2;
        return;
    }
    ArcForm f = arc_form(e, next);
    const double r = f.r;
    const double t = (static_cast<double>(f.a2) - f.a1) / 2;
    const double theta = 2 * t;
    const double lens = theta - std::sin(theta); // twice the segment area over r*r
    const double mid = (static_cast<double>(f.a1) + f.a2) / 2;
    // The area is r * r / 2 * (theta - sin theta). A half circle of radius 3 has theta = 3.1416,
    // area 14.14 and its centroid 1.27 from the centre. Doubles are used because theta and its
    // sine nearly cancel for short arcs.
    double a = r * r / 2 * lens;
    // A vanishing segment has its centroid at the chord's midpoint.
    double d = lens > 1e-12 ? 4 * r / 3 * std::pow(std::sin(t), 3) / lens : r * std::cos(t);
    // A counter-clockwise arc bulges outwards from a counter-clockwise boundary and adds area; a
    // clockwise one cuts into it and takes area away.
    if (e->direction != 1) a = -a;
    area = static_cast<float>(a);
    gx = static_cast<float>(e->cx + d * std::cos(mid));
    gy = static_cast<float>(e->cy + d * std::sin(mid));
}

float CPointInDomain::Get_Area(int n, const CDomainEdge* edges)
{
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const CDomainEdge* e = &edges[i];
        const CDomainEdge* next = &edges[i + 1 == n ? 0 : i + 1];
        float a, gx, gy;
        // Signed triangles from the origin cancel outside the boundary, so the origin need not be
        // inside. A 2 by 2 square gives 4; turning one side into a counter-clockwise half circle
        // of radius 1 adds 1.57, a clockwise one subtracts it.
        Get_Tri_Area(e, next, 0, 0, a, gx, gy);
        sum += a;
        Get_Arc_Para(e, next, a, gx, gy);
        sum += a;
    }
    return sum;
}

void CPointInDomain::Get_Centroid(int n, const CDomainEdge* edges, float& gx, float& gy)
{
    float A = 0, sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        const CDomainEdge* e = &edges[i];
        const CDomainEdge* next = &edges[i + 1 == n ? 0 : i + 1];
        float a, x, y;
        Get_Tri_Area(e, next, 0, 0, a, x, y);
        A += a;
        // Each part's centroid is weighted by its signed area, so parts that cancel in the area
        // also cancel in the moments.
        sx += a * x;
        sy += a * y;
        Get_Arc_Para(e, next, a, x, y);
        A += a;
        sx += a * x;
        sy += a * y;
    }
    // Only a vanishing area is replaced; a clockwise boundary keeps its negative area, which
    // its negative moments match.
    if (std::fabs(A) < 1e-5f) A = 1e-5f;
    gx = sx / A;
    gy = sy / A;
}

float CPointInDomain::Get_ZhouChang(int n, const CDomainEdge* edges)
{
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const CDomainEdge* e = &edges[i];
        const CDomainEdge* next = &edges[i + 1 == n ? 0 : i + 1];
        if (e->type != 1) {
            sum += JH_GetDist(e->x, e->y, next->x, next->y);
        } else {
            ArcForm f = arc_form(e, next);
            // The ends are passed in counter-clockwise order, so a clockwise arc is measured along
            // its own path and not along the rest of the circle.
            sum += JH_GetLenArc(e->cx, e->cy, f.p1x, f.p1y, f.p2x, f.p2y);
        }
    }
    return sum;
}

int CPointInDomain::Test_CrossRegon_Domain_Circle(int n, const CDomainEdge* edges, float cx,
                                                  float cy, float r, float tol)
{
    if (Point_In_Domain(n, edges, cx, cy, tol)) return 1;
    for (int i = 0; i < n; ++i) {
        float d = JH_GetDist(edges[i].x, edges[i].y, cx, cy);
        // Equivalent to |d - r| <= tol: a vertex lies on the circle itself.
        if (d + tol >= r && r >= d - tol) return 1;
    }
    for (int i = 0; i < n; ++i) {
        const CDomainEdge* e = &edges[i];
        const CDomainEdge* next = &edges[i + 1 == n ? 0 : i + 1];
        if (e->type == 1) {
            ArcForm f = arc_form(e, next);
            if (JH_TestCrossRegon_Circle_Arc(cx, cy, r, e->cx, e->cy, f.r, f.a1, f.a2, tol))
                return 1;
        } else if (JH_TestCrossRegon_Circle_LineSection(cx, cy, r, e->x, e->y, next->x, next->y,
                                                        tol)) {
            return 1;
        }
    }
    return 0;
}

namespace {

// 1 when the edge e (followed by next) meets the segment (x1, y1)-(x2, y2).
int edge_meets_segment(const CDomainEdge* e, const CDomainEdge* next, float x1, float y1, float x2,
                       float y2, float tol)
{
    if (e->type == 1) {
        ArcForm f = arc_form(e, next);
        return JH_TestCrossRegon_LineSection_Arc(x1, y1, x2, y2, e->cx, e->cy, f.r, f.a1, f.a2,
                                                 tol);
    }
    return JH_TestCrossRegon_LineSection_LineSection(e->x, e->y, next->x, next->y, x1, y1, x2, y2,
                                                     tol);
}

} // namespace

int CPointInDomain::Test_CrossRegon_Domain_Rect(int n, const CDomainEdge* edges, const float* xs,
                                                const float* ys, float tol)
{
    float qx[4] = {xs[0], xs[1], xs[2], xs[3]}, qy[4] = {ys[0], ys[1], ys[2], ys[3]};
    // Corners inside the domain and vertices inside the quadrilateral cover containment either
    // way. The edge pairs below are still needed for shapes that cross like a plus sign, where
    // neither has a corner in the other.
    for (int k = 0; k < 4; ++k)
        if (Point_In_Domain(n, edges, qx[k], qy[k], tol)) return 1;
    for (int i = 0; i < n; ++i)
        if (JH_TestPointIn_TuPolygon(edges[i].x, edges[i].y, 4, qx, qy, tol)) return 1;
    for (int i = 0; i < n; ++i) {
        const CDomainEdge* e = &edges[i];
        const CDomainEdge* next = &edges[i + 1 == n ? 0 : i + 1];
        for (int k = 0; k < 4; ++k) {
            int l = (k + 1) % 4;
            if (edge_meets_segment(e, next, qx[k], qy[k], qx[l], qy[l], tol)) return 1;
        }
    }
    return 0;
}

int CPointInDomain::Test_CrossRegon_Domain_Domain(int count1, const CDomainEdge* edges1, int count2,
                                                  const CDomainEdge* edges2, float tol)
{
    if (count1 < 1 || count2 < 1) return 0;
    float a[4], b[4];
    Get_OutLook_Domain(count1, edges1, a[0], a[1], a[2], a[3]);
    Get_OutLook_Domain(count2, edges2, b[0], b[1], b[2], b[3]);
    // Rectangles further apart than tol on either axis rule out a meeting before the pairwise
    // loop, whose cost grows with count1 * count2.
    if (a[0] - tol > b[2] || b[0] - tol > a[2] || a[1] - tol > b[3] || b[1] - tol > a[3]) return 0;

    for (int i = 0; i < count1; ++i) {
        const CDomainEdge* e = &edges1[i];
        const CDomainEdge* en = &edges1[i + 1 == count1 ? 0 : i + 1];
        for (int j = 0; j < count2; ++j) {
            const CDomainEdge* g = &edges2[j];
            const CDomainEdge* gn = &edges2[j + 1 == count2 ? 0 : j + 1];
            int meet;
            if (g->type != 1) {
                meet = edge_meets_segment(e, en, g->x, g->y, gn->x, gn->y, tol);
            } else if (e->type != 1) {
                // The roles are swapped so that the straight edge is passed as the segment and the
                // arc as the edge; meeting is symmetric, so the answer is the same.
                meet = edge_meets_segment(g, gn, e->x, e->y, en->x, en->y, tol);
            } else {
                ArcForm f = arc_form(e, en), h = arc_form(g, gn);
                meet = JH_TestCrossRegon_Arc_Arc(e->cx, e->cy, f.r, f.a1, f.a2, g->cx, g->cy, h.r,
                                                 h.a1, h.a2, tol);
            }
            if (meet) return 1;
        }
    }
    // No edges meet: the regions overlap only when one lies inside the other.
    if (Point_In_Domain(count1, edges1, edges2[0].x, edges2[0].y, tol)) return 1;
    if (Point_In_Domain(count2, edges2, edges1[0].x, edges1[0].y, tol)) return 1;
    return 0;
}

void CPointInDomain::Draw_SCR(FILE* file, const CDomainEdge* e, const CDomainEdge* next)
{
    if (e->type != 1) {
        acad_line(file, e->x, e->y, next->x, next->y);
        return;
    }
    ArcForm f = arc_form(e, next);
    // A clockwise arc is written with its ends exchanged, which draws the same curve
    // counter-clockwise.
    acad_arc(file, e->cx, e->cy, f.p1x, f.p1y, f.p2x, f.p2y);
}

void CPointInDomain::Draw_SCR(FILE* file, int n, const CDomainEdge* edges)
{
    for (int i = 0; i < n; ++i) Draw_SCR(file, &edges[i], &edges[i + 1 == n ? 0 : i + 1]);
}
