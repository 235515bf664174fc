/*
 * Holds a closed boundary as an array of vertices, each carrying the bulge of the edge to the next
 * one, and the last edge returns to the first vertex. Point tests count the crossings of a
 * horizontal ray with the edges, while intersection, window selection and bounds build each edge
 * as a CFShape through Edge. The tests for shapes and other regions combine both: points inside
 * first, boundary crossings afterwards. Loading reads into a temporary list and changes the region
 * last.
 */
#include "foundation/FRegion.h"
#include "foundation/OutOfMemory.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const double kTurnD = 6.283185307;

// The loading buffer of an archive: how many bytes it holds that have not been read yet.
struct ArchiveAccess : CArchive {
    using CArchive::CArchive;
    static uint64_t Buffered(CArchive& ar)
    {
        // Naming the members through the derived class yields pointers to members of CArchive
        // itself, so they can be applied to an archive that is not an ArchiveAccess. No
        // ArchiveAccess object is ever made here.
        BYTE* CArchive::*cur = &ArchiveAccess::m_pCur;
        BYTE* CArchive::*max = &ArchiveAccess::m_pMax;
        return static_cast<uint64_t>((ar.*max) - (ar.*cur));
    }
};

// Bytes still to be loaded from the archive, or false when its file cannot tell.
bool BytesLeft(CArchive& ar, uint64_t& left)
{
    CFile* f = ar.GetFile();
    if (f == nullptr) return false;
    try {
        ULONGLONG len = f->GetLength(), pos = f->GetPosition();
        // The archive reads ahead, so the file position already lies past the buffered bytes. With
        // 100 bytes in the file, position 64 and 40 unread in the buffer, 76 are left. The
        // comparison keeps the unsigned difference from wrapping.
        left = ArchiveAccess::Buffered(ar) + (len > pos ? len - pos : 0);
        return true;
    } catch (CException* e) {
        // A file that cannot report its length is no loading error: the caller merely goes without
        // the size check.
        e->Delete();
        return false;
    }
}

} // namespace

CFRegion::CFRegion(const CFPoint* pts, int n)
{
    Init(pts, n);
}

CFRegion::CFRegion(const CFRect& r)
{
    // For a sorted rectangle this order is counter-clockwise in a y-up frame, which IsOrder
    // reports as 1.
    Add(CFShoot(r.x1, r.y1, 0));
    Add(CFShoot(r.x2, r.y1, 0));
    Add(CFShoot(r.x2, r.y2, 0));
    Add(CFShoot(r.x1, r.y2, 0));
}

CFRegion::CFRegion(const CFRegion& r) : CArray<CFShoot, CFShoot>()
{
    for (INT_PTR i = 0; i < r.GetSize(); ++i) Add(r[i]);
}

void CFRegion::Init(const CFPoint* pts, int n)
{
    // A negative count empties the region; otherwise pts must hold n points.
    if (n < 0) n = 0;
    SetSize(n);
    for (int i = 0; i < n; ++i) {
        CFShoot& v = ElementAt(i);
        v.x = pts[i].x;
        v.y = pts[i].y;
        v.c = 0;
    }
}

void CFRegion::Init(const float* x, const float* y, int n)
{
    if (n < 0) n = 0;
    SetSize(n);
    for (int i = 0; i < n; ++i) {
        CFShoot& v = ElementAt(i);
        v.x = x[i];
        v.y = y[i];
        v.c = 0;
    }
}

void CFRegion::Init(const CFRegion& r)
{
    // Without this check, RemoveAll would empty the source before it is copied.
    if (&r == this) return;
    RemoveAll();
    for (INT_PTR i = 0; i < r.GetSize(); ++i) Add(r[i]);
}

CFRegion& CFRegion::operator=(const CFRegion& r)
{
    Init(r);
    return *this;
}

CFShape CFRegion::Edge(INT_PTR i) const
{
    INT_PTR n = GetSize();
    // An index outside 0 to n - 2 selects the closing edge, from the last vertex to the first. The
    // region must have at least one vertex, so callers test for an empty one beforehand.
    if (i < 0 || i >= n - 1) {
        const CFShoot& a = GetAt(n - 1);
        return CFShape(a, GetAt(0), a.c);
    }
    const CFShoot& a = GetAt(i);
    return CFShape(a, GetAt(i + 1), a.c);
}

// Counts how often the ray from (px, py) toward larger x meets one edge. Straight edges, and arcs
// so flat that they leave the chord by about 1/4000 of its length at most, use a line test. For
// other arcs the circle is found first, then which parts of its right and left halves the arc
// covers at the height py.
int CFRegion::ray_cross_edge(float px, float py, float sx, float sy, float ex, float ey, double c)
{
    if (fabs(c) < 0.001) {
        if (sy == ey) return 0;
        if (sy > ey) {
            float t = sx;
            sx = ex;
            ex = t;
            t = sy;
            sy = ey;
            ey = t;
        }
        // The lower end is excluded and the upper one included, so a ray through a vertex where
        // the boundary goes on upward counts one of the two edges, not both.
        if (!(sy < py && py <= ey)) return 0;
        return (px - sx - (py - sy) * (ex - sx) / (ey - sy) <= 0) ? 1 : 0;
    }
    if (sx == ex && sy == ey) return 0;
    float dx = ex - sx, dy = ey - sy;
    float h = sqrtf(dx * dx + dy * dy) / 2;
    // R keeps the sign of c, which puts the centre on the correct side. From (0, 0) to (2, 0) with
    // c = pi/4, h is 1, R about 1.414 and the centre (1, -1), so the arc bulges upward.
    double R = h / sin(c);
    double t = atan2f(dy, dx);
    float cx = static_cast<float>(sx + R * sin(t + c));
    float cy = static_cast<float>(sy - R * cos(t + c));
    R = fabs(R);
    // An end straight above or below the centre is the top or bottom of the circle. Its own y
    // decides here, because cy + R or cy - R may differ from it by rounding and disagree with the
    // neighbouring edge.
    if (sx == cx) {
        if (sy > ey ? py > sy : py <= sy) return 0;
    }
    if (ex == cx) {
        if (ey > sy ? py > ey : py <= ey) return 0;
    }
    if (!(py > cy - R && py <= cy + R)) return 0;
    float fx = px - cx, fy = py - cy;
    bool far = sqrtf(fx * fx + fy * fy) > R;
    // Within the circle's height range, a point outside it and right of the centre has the whole
    // circle behind it.
    if (px > cx && far) return 0;
    // A positive bulge runs clockwise. Swapping the ends makes the arc counter-clockwise, so it
    // climbs on the right half and descends on the left, which the cases below rely on.
    if (c > 0) {
        float tmp = sx;
        sx = ex;
        ex = tmp;
        tmp = sy;
        sy = ey;
        ey = tmp;
    }
    bool sRight = sx >= cx, eRight = ex >= cx;
    bool right, left;
    // With both ends on the right half, a higher end means the arc simply climbs there. Otherwise
    // it goes around over the top, covers the whole left half and leaves out only the heights
    // between the ends on the right.
    if (sRight && eRight) {
        if (ey > sy) {
            right = sy < py && py <= ey;
            left = false;
        } else {
            right = py > sy || py <= ey;
            left = true;
        }
    } else if (sRight) {
        // From right to left the arc passes over the top, so each half is covered above its own
        // end point.
        right = py > sy;
        left = py > ey;
    } else if (!eRight) {
        if (sy > ey) {
            right = false;
            left = ey < py && py <= sy;
        } else {
            right = true;
            left = py <= sy || py >= ey;
        }
    } else {
        // From left to right it passes through the bottom, so each half is covered below its own
        // end point.
        right = py <= ey;
        left = py <= sy;
    }
    // From inside the circle the ray can leave only through the right half.
    if (!far) return right ? 1 : 0;
    // A point left of the circle: the ray meets the arc in each crossing that lies on it, so the
    // count is 0, 1 or 2 (two crossings leave the parity unchanged).
    return (right ? 1 : 0) + (left ? 1 : 0);
}

int CFRegion::InRegion(const CFPoint& p) const
{
    INT_PTR n = GetSize();
    if (n == 0) return 0;
    int count = 0;
    // Starting with the last vertex as the predecessor tests the closing edge first; the bulge
    // belongs to the vertex where the edge starts.
    const CFShoot* prev = &GetAt(n - 1);
    for (INT_PTR i = 0; i < n; ++i) {
        const CFShoot& cur = GetAt(i);
        count += ray_cross_edge(p.x, p.y, prev->x, prev->y, cur.x, cur.y, prev->c);
        prev = &cur;
    }
    // An odd count means inside, so the direction in which the boundary runs does not matter.
    return (count % 2) ? 1 : 0;
}

int CFRegion::HitTest(const CFPoint& p, float) const
{
    return InRegion(p);
}

int CFRegion::InRegion(const CFShape& s) const
try {
    INT_PTR n = GetSize();
    if (n == 0) return 0;
    if (s.IsPoint()) return InRegion(static_cast<const CFPoint&>(s));
    if (!InRegion(s.GetStartPoint()) || !InRegion(s.GetEndPoint())) return 0;
    if (s.B != 0 && !InRegion(s.GetMiddlePoint())) return 0;
    // A connected curve with a point inside that never meets the boundary stays inside.
    std::vector<CFPoint> pts(static_cast<size_t>(2 * n));
    // A result of -1 from Intersect is not 0 either, so such a shape is reported as not inside.
    return Intersect(s, pts.data()) == 0 ? 1 : 0;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CFRegion::InRegion");
    return 0;
}

int CFRegion::Similar(const CFRegion& r, float tol) const
{
    INT_PTR n = GetSize();
    if (r.GetSize() != n) return 0;
    // Vertices are compared index by index: the same square listed from another corner is not
    // similar.
    for (INT_PTR i = 0; i < n; ++i) {
        const CFShoot& a = GetAt(i);
        const CFShoot& b = r.GetAt(i);
        if (!a.Similar(b, tol) || !(fabsf(a.c - b.c) < tol)) return 0;
    }
    return 1;
}

int CFRegion::Intersect(const CFShape& s, CFPoint* pts) const
try {
    INT_PTR n = GetSize();
    if (n == 0) return 0;
    // Hits are appended edge by edge, beginning with the closing edge, and duplicates are not
    // removed. The caller provides the room; InRegion and the region test reserve two points per
    // edge. On -1 the points already written have no valid count.
    int total = Edge(n - 1).Intersect(s, pts, 0, 0);
    if (total == -1) return -1;
    for (INT_PTR i = 0; i + 1 < n; ++i) {
        int k = Edge(i).Intersect(s, pts + total, 0, 0);
        if (k == -1) return -1;
        total += k;
    }
    return total;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CFRegion::Intersect");
    return 0;
}

int CFRegion::Intersect(const CFRegion& r, CFPoint* pts, int first) const
try {
    INT_PTR m = r.GetSize();
    if (m == 0 || GetSize() == 0) return 0;
    int total = 0;
    for (INT_PTR j = -1; j + 1 < m; ++j) {
        CFShape e = r.Edge(j < 0 ? m - 1 : j);
        int k = Intersect(e, pts + total);
        if (k == -1) return -1;
        total += k;
        // Stopping after the first edge of r with a hit limits the output to what one edge can
        // produce. For two regions of four edges that is 8 points, against 32 when all hits are
        // wanted.
        if (first != 0 && total > 0) return total;
    }
    return total;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CFRegion::Intersect");
    return 0;
}

int CFRegion::Intersect(const CFRegion& r, int whole) const
try {
    INT_PTR n = GetSize(), m = r.GetSize();
    if (n == 0) return 0;
    bool any = false, all = true;
    for (INT_PTR i = 0; i < m; ++i) {
        if (InRegion(r.GetAt(i)))
            any = true;
        else
            all = false;
    }
    // In this mode the vertices of r alone decide; an r without vertices leaves all true and gives
    // 1.
    if (whole != 0) return all ? 1 : 0;
    if (any) return 1;
    for (INT_PTR i = 0; i < n; ++i)
        if (r.InRegion(GetAt(i))) return 1;
    if (m == 0) return 0;
    // One edge of r can meet each edge of this region twice.
    std::vector<CFPoint> scratch(static_cast<size_t>(2 * n));
    // Two bars crossing like a plus sign have no vertex inside each other, so only the edges
    // reveal that they meet. A result of -1 counts as meeting.
    int k = Intersect(r, scratch.data(), 1);
    if (k == -1) return 1;
    return k >= 1 ? 1 : 0;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CFRegion::Intersect");
    return 0;
}

int CFRegion::Contain(const CFPoint& p1, const CFPoint& p2) const
{
    INT_PTR n = GetSize();
    if (n == 0) return 0;
    CFPoint lo, hi;
    GetRect(lo, hi);
    if (lo.Contain(p1, p2) && hi.Contain(p1, p2)) return 1;
    // The order of the corners selects the mode. Dragged toward larger x, the box must hold the
    // whole region; dragged toward smaller x, an edge touching the box is enough.
    if (p2.x >= p1.x) return 0;
    const float quarter = 1.5707964f;
    for (INT_PTR j = -1; j + 1 < n; ++j) {
        CFShape e = Edge(j < 0 ? n - 1 : j);
        // Signed lengths from two opposite corners describe all four sides. For (10, 5) and (2, 1)
        // they are -8 and -4 from p1, then 8 and 4 from p2.
        if (e.OverLine(p1, 0, p2.x - p1.x) || e.OverLine(p1, quarter, p2.y - p1.y) ||
            e.OverLine(p2, 0, p1.x - p2.x) || e.OverLine(p2, quarter, p1.y - p2.y))
            return 1;
    }
    return 0;
}

void CFRegion::GetRect(CFPoint& lo, CFPoint& hi) const
{
    INT_PTR n = GetSize();
    // An empty region leaves lo and hi untouched, so the caller must have set them or checked the
    // size.
    if (n == 0) return;
    // The closing edge supplies the starting bounds. Edges are used instead of vertices because an
    // arc can reach beyond its end points.
    Edge(n - 1).GetRect(lo, hi);
    for (INT_PTR i = 0; i + 1 < n; ++i) {
        CFPoint a, b;
        Edge(i).GetRect(a, b);
        if (a.x < lo.x) lo.x = a.x;
        if (a.y < lo.y) lo.y = a.y;
        if (b.x > hi.x) hi.x = b.x;
        if (b.y > hi.y) hi.y = b.y;
    }
}

// Returns 1 for a counter-clockwise boundary in a y-up frame. Fewer than three vertices and zero
// area also give 0, so 0 alone does not prove a clockwise one.
int CFRegion::IsOrder() const
{
    INT_PTR n = GetSize();
    if (n < 3) return 0;
    // Twice the signed area: the chord polygon plus, for each arc edge, the circular segment
    // between its chord and its arc (signed sweep phi = -2c, radius chord / (2 |sin c|)).
    double area2 = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        const CFShoot& a = GetAt(i);
        const CFShoot& b = GetAt((i + 1) % n);
        area2 += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        if (a.c != 0) {
            double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
            double chord = sqrt(dx * dx + dy * dy);
            double s = sin(static_cast<double>(a.c));
            // A zero chord or sine gives no usable radius, so the term is left out.
            if (chord > 0 && s != 0) {
                double r = chord / (2 * fabs(s));
                double phi = -2.0 * a.c;
                // The sign of phi adds or removes the segment. With chord 2 and c = pi/2, r is 1
                // and phi is -pi, which takes off pi, twice the area of the half disc.
                area2 += r * r * (phi - sin(phi));
            }
        }
    }
    return area2 > 0 ? 1 : 0;
}

CFRegion& CFRegion::Offset(const CFPoint& p)
{
    // p must not refer to a vertex of this region, since it would change during the loop. Shifting
    // leaves the bulges valid.
    for (INT_PTR i = 0; i < GetSize(); ++i) ElementAt(i).Offset(p);
    return *this;
}

CFRegion& CFRegion::Rotate(const CFPoint& c, double a)
{
    for (INT_PTR i = 0; i < GetSize(); ++i) ElementAt(i).Rotate(c, a);
    return *this;
}

CFRegion& CFRegion::Mirror(const CFPoint& p1, const CFPoint& p2)
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        CFShoot& v = ElementAt(i);
        v.Mirror(p1, p2);
        // Reflection swaps left and right of each edge, so the bulge changes sign. The direction
        // of the boundary reverses as well, and with it the result of IsOrder.
        v.c = -v.c;
    }
    return *this;
}

CFRegion& CFRegion::Stretch(const CFPoint& c, double k)
{
    // Scaling all axes equally keeps the sweep of an arc, so the bulge stays as it is.
    for (INT_PTR i = 0; i < GetSize(); ++i) ElementAt(i).Stretch(c, k);
    return *this;
}

void CFRegion::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        DWORD count = static_cast<DWORD>(static_cast<uint64_t>(GetSize()) & 0xFFFFFFFFu);
        ar << count;
        for (INT_PTR i = 0; i < GetSize(); ++i) ElementAt(i).Serialize(ar);
        return;
    }
    DWORD count = 0;
    ar >> count;
    if (static_cast<int32_t>(count) < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    uint64_t left = 0;
    // The product is formed in 64 bits; in 32 bits a count of 0x10000001 would wrap to 16 bytes
    // and pass. Checking here refuses an impossible count before memory is reserved for it.
    if (BytesLeft(ar, left) && static_cast<uint64_t>(count) * 16u > left)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // The vertices are read before the region changes, so a short archive leaves it as it was.
    // Without memory for them this raises the framework's memory exception, as the archive does.
    std::vector<CFShoot> loaded;
    try {
        // When the file cannot tell its size, the count is unconfirmed, so at most 4096 vertices
        // are reserved ahead and the list grows only as vertices are really read.
        loaded.reserve(count < 4096u ? count : 4096u);
        for (DWORD i = 0; i < count; ++i) {
            CFShoot v;
            v.Serialize(ar);
            loaded.push_back(v);
        }
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    SetSize(static_cast<INT_PTR>(count));
    for (DWORD i = 0; i < count; ++i) ElementAt(static_cast<INT_PTR>(i)) = loaded[i];
}
