// The geometry operations of ACAD_POLYLINE. Extents, plan-view drawing and hit tests walk the
// same segment sequence: each segment is a straight band drawn with pixel widths, or a
// circular arc given by the bulge of the vertex it leaves.
#include <cmath>
#include <new>

#include <GL/gl.h>

#include "dxf/model/DxfModel.h"
#include "foundation/Foundation.h"
#include "foundation/OutOfMemory.h"
#include "geometry/Geometry.h"
#include "render/EntityFrame.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"

using Vertex = ACAD_POLYLINE::ACAD_VERTEX;

namespace {

// The corner offsets are turned a quarter turn either way from the segment's direction with this
// value, in the same float radians as get_line_angle.
const float kHalfPi = 1.5707964f;
// A bulge below this counts as a straight segment.
const float kStraightBulge = 0.0001f;

// One segment of the walk: from P1 to P2 with the bulge and the widths of the vertex it leaves.
struct Segment {
    // Borrowed from the polyline's vertex list, so a Segment holds only while that vertex exists.
    // It supplies the widths of the segment.
    const Vertex* from;
    float x1, y1, x2, y2;
    float bulge;
    // Besides choosing the shape, this test guards ArcOf, which divides by the bulge. At the
    // threshold the bow is negligible: a bulge of 0.0001 on a chord of 100 rises 0.0001 * 50 =
    // 0.005.
    bool IsArc() const { return std::fabs(bulge) >= kStraightBulge; }
};

// The circle a bulged segment runs on, and its arc as a counter-clockwise shape (from P2 back
// to P1 for a negative bulge).
struct BulgeArc {
    // Kept beside the shape because Draw needs the centre and radius to build the arc's bounding
    // box.
    float cx, cy, r;
    CFShape shape;
};

// Call only for segments whose IsArc is true, since a zero bulge would divide by zero. Bulge times
// half the chord is the height of the arc over its chord, and the radius follows from that.
// Example: from (0, 0) to (2, 0) with bulge 0.5, half is 1, sagitta 0.5, d and q are both about
// 1.118, and r is 1.25.
BulgeArc ArcOf(const Segment& s)
{
    const float half = get_dist(s.x1, s.y1, s.x2, s.y2) / 2;
    const float theta = get_line_angle(s.x1, s.y1, s.x2, s.y2);
    const float b = std::fabs(s.bulge);
    const float sagitta = b * half;
    const float d = std::sqrt(sagitta * sagitta + half * half);
    const float q = d / 2 / b;
    const float r = std::sqrt(d * d / 4 + q * q);
    // The centre is first placed in a frame with the chord along x and its midpoint at the origin,
    // on the side opposite the bow. In the example above cy is 1.25 - 0.5 = 0.75, so the arc dips
    // 0.5 below the chord. The rotation must come before the shift, because it turns about the
    // origin.
    float cx = 0, cy = s.bulge > 0 ? r - sagitta : sagitta - r;
    rotate_coordinate(-theta, &cx, &cy);
    shift_coordinate(-(s.x1 + s.x2) / 2, -(s.y1 + s.y2) / 2, &cx, &cy);
    const float a1 = get_line_angle(cx, cy, s.x1, s.y1);
    float a2 = get_line_angle(cx, cy, s.x2, s.y2);
    // From here a2 is not less than a1, so a2 - a1 is the counter-clockwise sweep from P1 to P2,
    // and a full turn less that is the sweep from P2 back to P1.
    if (a2 < a1) a2 += v3d_internal::kTwoPi;
    const CFPoint c(cx, cy, 0);
    if (s.bulge > 0) return BulgeArc{cx, cy, r, CFShape(c, r, a1, a2 - a1)};
    return BulgeArc{cx, cy, r, CFShape(c, r, a2, v3d_internal::kTwoPi + a1 - a2)};
}

// The four corners of a straight segment's band, half its start width to either side.
void BandCorners(const Segment& s, CFPoint corners[4])
{
    const float w = s.from->StartWidth / 2;
    const float theta = get_line_angle(s.x1, s.y1, s.x2, s.y2);
    const float lx = w * std::cos(theta + kHalfPi), ly = w * std::sin(theta + kHalfPi);
    const float rx = w * std::cos(theta - kHalfPi), ry = w * std::sin(theta - kHalfPi);
    // The corners go round the outline, which lets HitTest use them directly as a region. From (0,
    // 0) to (10, 0) with StartWidth 2 they are (0, 1), (0, -1), (10, -1), (10, 1). With width 0
    // the band collapses onto the line.
    corners[0] = CFPoint(s.x1 + lx, s.y1 + ly, 0);
    corners[1] = CFPoint(s.x1 + rx, s.y1 + ry, 0);
    corners[2] = CFPoint(s.x2 + rx, s.y2 + ry, 0);
    corners[3] = CFPoint(s.x2 + lx, s.y2 + ly, 0);
}

// Whether a vertex takes part in the walk: a curve-fitted polyline keeps its fitted vertices,
// a spline-fitted one its spline vertices, any other polyline every vertex.
bool PassesFilter(int polylineFlags, const Vertex& v)
{
    // This flag is tested first, so it decides when a polyline carries both flags.
    if ((polylineFlags & 2) != 0) return (v.Flag & 1) != 0;
    if ((polylineFlags & 4) != 0) return (v.Flag & 8) != 0;
    return true;
}

// Calls visit(segment) for every segment in order until it answers false; answers false when
// the walk was stopped.
template <class Visit>
bool WalkSegments(ACAD_POLYLINE& pl, Visit visit)
{
    // An empty list counts as a completed walk and answers true without a visit.
    POSITION pos = pl.m_Vertex.GetHeadPosition();
    if (pos == nullptr) return true;
    const Vertex* first = static_cast<const Vertex*>(pl.m_Vertex.GetAt(pos));
    const bool closed = (pl.Flag & 1) != 0;
    while (pos != nullptr) {
        // GetNext moves pos on, so pos now stands at the following vertex, or is null when v is
        // the last. The last vertex leads back to the first in a closed polyline and ends the walk
        // in an open one.
        const Vertex* v = static_cast<const Vertex*>(pl.m_Vertex.GetNext(pos));
        const Vertex* end = pos != nullptr ? static_cast<const Vertex*>(pl.m_Vertex.GetAt(pos))
                                           : (closed ? first : nullptr);
        if (end == nullptr) break;
        // Both ends must pass the filter. A rejected vertex drops the segments on either side of
        // it; its neighbours are not joined across it.
        if (!PassesFilter(pl.Flag, *v) || !PassesFilter(pl.Flag, *end)) continue;
        if (!visit(Segment{v, v->x, v->y, end->x, end->y, v->Bulge})) return false;
    }
    return true;
}

// A copy of the polyline with every vertex and its first point seen under the view angles.
void ProjectInto(ACAD_POLYLINE& src, ACAD_POLYLINE& copy, float a, float b)
{
    // The copy must be made first, as the projection then overwrites its points in place and src
    // stays as it was. Bulges are not recomputed here, so an arc is still treated as circular
    // between its projected ends.
    copy.Copy(&src);
    const CFPoint p = v3d_internal::Projected(copy.x1, copy.y1, copy.z1, a, b);
    copy.x1 = p.x, copy.y1 = p.y, copy.z1 = 0;
    for (POSITION pos = copy.m_Vertex.GetHeadPosition(); pos != nullptr;) {
        Vertex* v = static_cast<Vertex*>(copy.m_Vertex.GetNext(pos));
        const CFPoint q = v3d_internal::Projected(v->x, v->y, v->z, a, b);
        v->x = q.x, v->y = q.y, v->z = 0;
    }
}

} // namespace

CFRect ACAD_POLYLINE::GetFRect()
{
    CFRect extent;
    bool started = false;
    // The extent is seeded with the first vertex that passes the filter, so the union below starts
    // from a place on the polyline. That seed is also the whole answer when no segment follows, as
    // with a single vertex.
    for (POSITION pos = m_Vertex.GetHeadPosition(); pos != nullptr && !started;) {
        const Vertex* v = static_cast<const Vertex*>(m_Vertex.GetNext(pos));
        if (!PassesFilter(Flag, *v)) continue;
        extent = CFRect(v->x, v->y, v->x, v->y);
        started = true;
    }
    if (!started) return CFRect(0, 0, 0, 0);
    WalkSegments(*this, [&](const Segment& s) {
        CFPoint lo, hi;
        if (s.IsArc()) {
            ArcOf(s).shape.GetRect(lo, hi);
        } else {
            CFPoint c[4];
            BandCorners(s, c);
            lo = hi = c[0];
            for (int i = 1; i < 4; ++i) {
                lo.x = std::fmin(lo.x, c[i].x), lo.y = std::fmin(lo.y, c[i].y);
                hi.x = std::fmax(hi.x, c[i].x), hi.y = std::fmax(hi.y, c[i].y);
            }
        }
        extent = extent | CFRect(lo, hi);
        return true;
    });
    return extent;
}

void ACAD_POLYLINE::Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy)
{
    if (pDC == nullptr || pCoor == nullptr) return;
    const DWORD color = v3d_internal::PlanColor(*this, pDC, m_Color);
    v3d_internal::DashPattern dashes;
    // Without a resolvable line type nothing is painted, not even the grips.
    if (!dashes.Load(*this, pCoor, LTScale)) return;
    const double scale = pCoor->GetScale();
    const int colorArg = static_cast<int>(color);
    WalkSegments(*this, [&](const Segment& s) {
        const int w1 = v3d_internal::RoundPixels(s.from->StartWidth * scale);
        const int w2 = v3d_internal::RoundPixels(s.from->EndWidth * scale);
        const CPoint p1 = pCoor->FP2toDP(CFPoint(s.x1 + dx, s.y1 + dy, 0));
        const CPoint p2 = pCoor->FP2toDP(CFPoint(s.x2 + dx, s.y2 + dy, 0));
        // G_SafeDC is shared by the entity draws, so the pen style is set around each segment's
        // stroke and put back to 0 before the grips and whatever is drawn next.
        G_SafeDC.m_nPenStyle = GetPenStyle();
        if (!s.IsArc()) {
            G_SafeDC.PolyLine(p1, p2, colorArg, dashes.m_nCount, dashes.m_pDashes, w1, w2);
        } else {
            const BulgeArc arc = ArcOf(s);
            // The offset goes into the centre as well as into p1 and p2, so that box and end
            // points move together.
            const CFRect world(arc.cx + dx - arc.r, arc.cy + dy - arc.r, arc.cx + dx + arc.r,
                               arc.cy + dy + arc.r);
            const CRect box = pCoor->FPtoDP(world);
            // The arc is handed over in its counter-clockwise direction in the world. For a
            // negative bulge that means starting at P2, and the widths are swapped along with the
            // points so that each stays at its own end.
            if (s.bulge > 0)
                G_SafeDC.PolyArc(&box, p1, p2, colorArg, dashes.m_nCount, dashes.m_pDashes, w1, w2);
            else
                G_SafeDC.PolyArc(&box, p2, p1, colorArg, dashes.m_nCount, dashes.m_pDashes, w2, w1);
        }
        G_SafeDC.m_nPenStyle = 0;
        if (m_bSelected != 0) {
            DrawJiaDian(pDC, p1);
            DrawJiaDian(pDC, p2);
        }
        return true;
    });
}

// A nonzero mode asks that every segment passes ShapeInRegionTest or RegionInRegionTest, and mode
// 0 that at least one does. The walk stops as soon as the answer is settled: at the first failure
// for a nonzero mode, at the first success for mode 0.
int ACAD_POLYLINE::HitTest(const CFRegion& region, int mode)
{
    int hit = 0;
    const bool whole = mode != 0;
    const bool walked = WalkSegments(*this, [&](const Segment& s) {
        int answer;
        if (s.IsArc()) {
            answer = ShapeInRegionTest(region, ArcOf(s).shape, mode);
        } else {
            CFPoint c[4];
            BandCorners(s, c);
            answer = RegionInRegionTest(region, CFRegion(c, 4), mode);
        }
        hit = answer;
        return whole ? answer != 0 : answer == 0;
    });
    // A walk that ran to its end found no failure for a nonzero mode, hence 1, and no success for
    // mode 0, hence 0. After an early stop, hit holds the answer of the segment that stopped it.
    if (walked) return whole ? 1 : 0;
    return hit != 0 ? 1 : 0;
}

// Projects into a temporary copy and runs the flat test on that, leaving this polyline unchanged.
// When memory runs out the failure is reported and the polyline counts as not hit.
int ACAD_POLYLINE::HitTest(const CFRegion& region, int mode, float angleA, float angleB)
{
    try {
        ACAD_POLYLINE copy;
        ProjectInto(*this, copy, angleA, angleB);
        return copy.HitTest(region, mode);
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_POLYLINE::HitTest");
        return 0;
    }
}

int ACAD_POLYLINE::HitTest(const CFRect& rect, int mode, float angleA, float angleB)
{
    return HitTest(CFRegion(rect), mode, angleA, angleB);
}

CFRect ACAD_POLYLINE::GetFRect3D(float angleA, float angleB)
{
    try {
        ACAD_POLYLINE copy;
        ProjectInto(*this, copy, angleA, angleB);
        return copy.GetFRect();
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_POLYLINE::GetFRect3D");
        // After a failed allocation callers get the same zero rectangle as for a polyline without
        // usable vertices.
        return CFRect(0, 0, 0, 0);
    }
}

void ACAD_POLYLINE::Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB)
{
    try {
        ACAD_POLYLINE copy;
        ProjectInto(*this, copy, angleA, angleB);
        copy.Draw(pDC, pCoor, 0, 0);
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_POLYLINE::Draw3D");
    }
}

void ACAD_POLYLINE::Draw3D_Opengl()
{
    bool stippled = false;
    // Line type and colour are set up before glBegin, because OpenGL does not accept state changes
    // such as stipple between glBegin and glEnd.
    if (!v3d_internal::GlLineStipple(*this, stippled)) return;
    v3d_internal::GlEntityColor(*this);
    POSITION pos = m_Vertex.GetHeadPosition();
    const Vertex* prev =
        pos != nullptr ? static_cast<const Vertex*>(m_Vertex.GetNext(pos)) : nullptr;
    // With fewer than two vertices pos is null here and prev is not used. GL_LINES takes vertices
    // in pairs, so each inner vertex is sent twice, once as an end and once as the next start.
    if (pos != nullptr) {
        glBegin(GL_LINES);
        while (pos != nullptr) {
            const Vertex* v = static_cast<const Vertex*>(m_Vertex.GetNext(pos));
            v3d_internal::GlVertex(prev->x, prev->y, prev->z);
            v3d_internal::GlVertex(v->x, v->y, v->z);
            prev = v;
        }
        glEnd();
    }
    v3d_internal::GlEndStipple(stippled);
}

CFPoint ACAD_POLYLINE::Get_Max_Point()
{
    // The seed lies below any ordinary coordinate and is returned unchanged for an empty list,
    // where the maximum then comes out less than the minimum of Get_Min_Point. The vertices are
    // taken without the filter, and the bow of arcs is not counted.
    CFPoint m(-1e10f, -1e10f, -1e10f);
    for (POSITION pos = m_Vertex.GetHeadPosition(); pos != nullptr;) {
        const Vertex* v = static_cast<const Vertex*>(m_Vertex.GetNext(pos));
        m = CFPoint(std::fmax(m.x, v->x), std::fmax(m.y, v->y), std::fmax(m.z, v->z));
    }
    return m;
}

CFPoint ACAD_POLYLINE::Get_Min_Point()
{
    CFPoint m(1e10f, 1e10f, 1e10f);
    for (POSITION pos = m_Vertex.GetHeadPosition(); pos != nullptr;) {
        const Vertex* v = static_cast<const Vertex*>(m_Vertex.GetNext(pos));
        m = CFPoint(std::fmin(m.x, v->x), std::fmin(m.y, v->y), std::fmin(m.z, v->z));
    }
    return m;
}

int ACAD_POLYLINE::Transfer(float* R, float* T, float* S)
{
    TransOne(x1, y1, z1, R, T, S);
    TransOne(x2, y2, z2, R, T, S);
    // Sizes follow the magnitude of the scale: a mirroring scale must not make widths negative.
    const float k = S != nullptr ? std::fabs(S[0]) : 1.0f;
    // With S[0] = -2 the factor k is 2, so a StartWidth of 3 becomes 6. The vertices' own widths
    // are scaled by the same k in the loop below.
    if (S != nullptr) {
        StartWidth *= k;
        EndWidth *= k;
        LTScale *= k;
    }
    float M[9];
    v3d_internal::LinearPart(R, S, M);
    // Mirroring makes a counter-clockwise arc run clockwise, so the sign of each bulge has to flip
    // with it: 0.5 becomes -0.5. Without that, arcs would bow to the wrong side of their chords.
    const bool turnedOver = v3d_internal::TurnsPlaneOver(M);
    for (POSITION pos = m_Vertex.GetHeadPosition(); pos != nullptr;) {
        Vertex* v = static_cast<Vertex*>(m_Vertex.GetNext(pos));
        TransOne(v->x, v->y, v->z, R, T, S);
        if (turnedOver) v->Bulge = -v->Bulge;
        if (S != nullptr) {
            v->StartWidth *= k;
            v->EndWidth *= k;
        }
    }
    return 1;
}
