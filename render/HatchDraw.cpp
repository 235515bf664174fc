// Hatches on a device context: the boundary as the clip region, filled solid or laid with the
// families of pattern lines; their extent, hit tests and transform.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include <strings.h>

#include "dxf/model/DxfModel.h"
#include "foundation/OutOfMemory.h"
#include "render/EntityFrame.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"

namespace {

const double kPi = 3.14159265358979323846;
// Points laid on each bulged edge of the boundary between its two vertices.
const int kBulgePoints = 29;
// Pattern lines closer than this on the target are not told apart: the pattern is not drawn.
const double kMinSpacingPixels = 1.0;
// Bounds of one family: lines drawn, and steps along each walk of a line.
const int kMaxLinesPerFamily = 1 << 15;
const int kMaxStepsPerWalk = 1 << 16;

using HatchLine = ACAD_HATCH::HATCH_PATTERN_DATA;
using Vertices = ACAD_HATCH::HATCH_BOUNDARY_DATA::HATCH_POLYLINE_DATA;

// The number of boundary vertices all three arrays hold.
int VertexCount(const Vertices& p)
{
    INT_PTR n = std::min(p.x.GetSize(), p.y.GetSize());
    if (p.HasBulge) n = std::min(n, p.Bulge.GetSize());
    return static_cast<int>(std::min<INT_PTR>(n, p.NumVertices > 0 ? p.NumVertices : 0));
}

float BulgeOf(const Vertices& p, int i)
{
    return p.HasBulge ? p.Bulge[i] : 0.0f;
}

// The boundary as a world polygon: every vertex, and on a bulged edge the points between its
// two vertices in order along the arc.
void FlattenBoundary(const Vertices& p, std::vector<CFPoint>& out)
{
    const int n = VertexCount(p);
    out.clear();
    out.reserve(static_cast<size_t>(n) * 4);
    for (int i = 0; i < n; ++i) {
        const double x0 = p.x[i], y0 = p.y[i];
        out.push_back(CFPoint(p.x[i], p.y[i], 0));
        const double b = BulgeOf(p, i);
        if (b == 0) continue;
        const int j = (i + 1) % n;
        const double x1 = p.x[j], y1 = p.y[j];
        const double cx = x1 - x0, cy = y1 - y0, len = std::hypot(cx, cy);
        if (len == 0) continue;
        // The arc's sweep is four times the bulge's arc tangent, counter-clockwise for a
        // positive bulge: its middle point lies to the right of the chord, L / 2 |b| from it.
        const double sweep = 4 * std::atan(b);
        const double half = sweep / 2;
        const double r = len / (2 * std::sin(half));
        // The centre lies on the chord's normal; r cos(half) from the chord's middle.
        const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        const double d = r * std::cos(half);
        const double ox = mx - cy / len * d, oy = my + cx / len * d;
        const double start = std::atan2(y0 - oy, x0 - ox);
        const double radius = std::fabs(r);
        for (int s = 1; s <= kBulgePoints; ++s) {
            const double a = start + sweep * s / (kBulgePoints + 1);
            out.push_back(CFPoint(static_cast<float>(ox + radius * std::cos(a)),
                                  static_cast<float>(oy + radius * std::sin(a)), 0));
        }
    }
}

// One family of parallel pattern lines over the visible part of a world extent.
class FamilyWalker {
public:
    // world: the visible world rectangle of the target (already moved back by the offset).
    FamilyWalker(CDC* pDC, CFCoor* coor, float dx, float dy, const CFRect& extent,
                 const CFRect& world)
        : m_pDC(pDC), m_coor(coor), m_dx(dx), m_dy(dy), m_world(world)
    {
        m_cx = (static_cast<double>(extent.x1) + extent.x2) / 2;
        m_cy = (static_cast<double>(extent.y1) + extent.y2) / 2;
        m_diag = std::hypot(static_cast<double>(extent.Width()), extent.Height());
        m_minStep = 1.0 / std::fabs(static_cast<double>(coor->GetScale()));
    }

    // Lays the lines of one definition line at the angle (degrees) with its shift u along and
    // spacing v across the line.
    void Lay(const HatchLine& line, double angleDeg, double u, double v)
    {
        const double theta = angleDeg * kPi / 180;
        const double c = std::cos(theta), s = std::sin(theta);
        const double spacing = std::fabs(v);
        if (!std::isfinite(m_diag) || !std::isfinite(u) || !(spacing > 0)) return;
        // N lines on each side of line 0 cover the extent; only those in view are drawn.
        const double total = std::floor(std::min(m_diag / spacing, 1e15) / 2) + 1;
        m_dashes.clear();
        for (INT_PTR i = 0; i < line.Dashes.GetSize() && i < line.NumDashes; ++i)
            m_dashes.push_back(line.Dashes[i]);
        // The lines cross the view for offsets between the least and greatest distance of the
        // view's corners from line 0 across the lines.
        const double bx = m_cx + line.BaseX, by = m_cy + line.BaseY;
        double lo = 0, hi = 0;
        Across(bx, by, s, -c, lo, hi);
        if (!std::isfinite(lo) || !std::isfinite(hi)) return;
        long long k0 = static_cast<long long>(std::max(std::ceil(lo / spacing), -total));
        long long k1 = static_cast<long long>(std::min(std::floor(hi / spacing), total));
        if (k1 - k0 >= kMaxLinesPerFamily) {
            const long long mid = (k0 + k1) / 2;
            k0 = mid - kMaxLinesPerFamily / 2;
            k1 = k0 + kMaxLinesPerFamily - 1;
        }
        const double w = std::fabs(u);
        const double along = v > 0 ? u : -u;
        const double h = m_diag / 2;
        for (long long k = k0; k <= k1; ++k) {
            const double o = k * spacing;
            double px = bx + o * s, py = by - o * c;
            if (!m_dashes.empty()) {
                // Each line's pattern starts a shift further along than the previous one's.
                px -= k * along * c;
                py -= k * along * s;
            }
            const double ak = static_cast<double>(k < 0 ? -k : k);
            const double near = ak * w, far = (total - ak) * w;
            const double forward = ((v < 0 && k >= 0) || (v >= 0 && k <= 0)) ? near : far;
            const double backward = ((v > 0 && k >= 0) || (v <= 0 && k <= 0)) ? near : far;
            Walk(px, py, c, s, h + forward, true);
            Walk(px, py, -c, -s, h + backward, false);
        }
    }

private:
    // Least and greatest of (corner - base) . (nx, ny) over the view's corners.
    void Across(double bx, double by, double nx, double ny, double& lo, double& hi) const
    {
        const double xs[2] = {m_world.x1, m_world.x2}, ys[2] = {m_world.y1, m_world.y2};
        lo = 1e300;
        hi = -1e300;
        for (double x : xs)
            for (double y : ys) {
                const double d = (x - bx) * nx + (y - by) * ny;
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
    }

    // The parameters [lo, hi] of the line (px, py) + t (c, s) inside the view; false when the
    // line misses it.
    bool InView(double px, double py, double c, double s, double& lo, double& hi) const
    {
        lo = -1e300;
        hi = 1e300;
        const double from[2] = {px, py}, dir[2] = {c, s};
        const double min[2] = {m_world.x1, m_world.y1}, max[2] = {m_world.x2, m_world.y2};
        for (int k = 0; k < 2; ++k) {
            if (std::fabs(dir[k]) < 1e-12) {
                if (from[k] < min[k] || from[k] > max[k]) return false;
                continue;
            }
            double a = (min[k] - from[k]) / dir[k], b = (max[k] - from[k]) / dir[k];
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
        }
        return lo <= hi;
    }

    // The length a step of the pattern entry takes: a dot is one pixel, nothing shorter.
    double StepLength(float d) const
    {
        const double len = std::fabs(static_cast<double>(d));
        return len < 1e-5 ? m_minStep : std::max(len, m_minStep);
    }

    CPoint Pixel(double x, double y) const
    {
        return m_coor->FP2toDP(
            CFPoint(static_cast<float>(x + m_dx), static_cast<float>(y + m_dy), 0));
    }

    // One walk from (px, py) in the direction (c, s) over the length; the dash list is taken
    // from its start forward, or from its end backward.
    void Walk(double px, double py, double c, double s, double length, bool forward)
    {
        // The part of the walk in view.
        double tlo = 0, thi = 0;
        if (!InView(px, py, c, s, tlo, thi) || thi < 0 || tlo > length) return;
        const int m = static_cast<int>(m_dashes.size());
        if (m == 0) {
            const double t0 = std::max(0.0, tlo), t1 = std::min(length, thi);
            m_pDC->MoveTo(Pixel(px + t0 * c, py + t0 * s));
            m_pDC->LineTo(Pixel(px + t1 * c, py + t1 * s));
            return;
        }
        double period = 0;
        for (float d : m_dashes) period += StepLength(d);
        // Whole periods before the view are passed over: the pattern is where it would be.
        double t = 0;
        if (tlo > period) t = std::floor(tlo / period) * period;
        int i = forward ? 0 : m - 1;
        double a = t;
        for (int steps = 0; t < length && t <= thi && steps < kMaxStepsPerWalk; ++steps) {
            const float d = m_dashes[static_cast<size_t>(i)];
            a += StepLength(d);
            const double next = std::min(length, a);
            if (d >= 0 && next >= tlo) {
                // A piece cut short by the end of the walk may cover no pixel at all.
                const CPoint from = Pixel(px + t * c, py + t * s);
                const CPoint to = Pixel(px + next * c, py + next * s);
                if (from != to) {
                    m_pDC->MoveTo(from);
                    m_pDC->LineTo(to);
                }
            }
            t = next;
            i = forward ? (i + 1) % m : (i + m - 1) % m;
        }
    }

    CDC* m_pDC;
    CFCoor* m_coor;
    float m_dx, m_dy;
    CFRect m_world;
    double m_cx = 0, m_cy = 0, m_diag = 0, m_minStep = 1;
    std::vector<float> m_dashes;
};

// The device area of the target, as the clipped device context sees it.
CRect DeviceArea(CDC* pDC)
{
    CSafeDC device(pDC);
    device.SetLimit(0);
    return CRect(static_cast<int>(device.m_fLimit[0]), static_cast<int>(device.m_fLimit[1]),
                 static_cast<int>(device.m_fLimit[2]), static_cast<int>(device.m_fLimit[3]));
}

} // namespace

CFRect ACAD_HATCH::GetFRect()
{
    const Vertices& p = Boundary.Polyline;
    const int n = VertexCount(p);
    ACAD_POLYLINE outline;
    outline.m_pDXF = m_pDXF;
    outline.Flag = 1;
    ACAD_POLYLINE::ACAD_VERTEX v;
    for (int i = 0; i < n; ++i) {
        v.x = p.x[i];
        v.y = p.y[i];
        v.z = 0;
        v.Bulge = BulgeOf(p, i);
        outline.AddVertex(v);
    }
    return outline.GetFRect();
}

void ACAD_HATCH::Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy)
{
    if (pDC == nullptr || pCoor == nullptr || pDC->m_hDC == nullptr) return;
    if (pDC->IsPrinting() || v3d_internal::IsMetafileDC(pDC)) return;
    const DWORD color = GetColor(m_Color);
    std::vector<CFPoint> polygon;
    try {
        FlattenBoundary(Boundary.Polyline, polygon);
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_HATCH::Draw");
        return;
    }
    // Fewer than three points enclose nothing.
    if (polygon.size() < 3) return;

    const CFRect extent = GetFRect();
    const CRect area = DeviceArea(pDC);
    const CPoint a = pCoor->FP2toDP(CFPoint(extent.x1 + dx, extent.y1 + dy, 0));
    const CPoint b = pCoor->FP2toDP(CFPoint(extent.x2 + dx, extent.y2 + dy, 0));
    if (std::max(a.x, b.x) < area.left || std::min(a.x, b.x) > area.right ||
        std::max(a.y, b.y) < area.top || std::min(a.y, b.y) > area.bottom)
        return;

    // The boundary in pixels, cut to the target a pixel beyond its sides: a hatch seen from
    // close by makes a region no larger than the target.
    std::vector<POINT> pixels;
    try {
        std::vector<v3d_internal::DevicePoint> device;
        device.reserve(polygon.size());
        for (const CFPoint& p : polygon)
            device.push_back(v3d_internal::ToDevice(*pCoor, p.x + dx, p.y + dy));
        device = v3d_internal::ClipToRect(device, area.left - 1.0, area.top - 1.0, area.right + 1.0,
                                          area.bottom + 1.0);
        for (const v3d_internal::DevicePoint& p : device)
            pixels.push_back(POINT{static_cast<LONG>(std::floor(p.x + 0.5)),
                                   static_cast<LONG>(std::floor(p.y + 0.5))});
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_HATCH::Draw");
        return;
    }
    if (pixels.size() < 3) return;
    CRgn region;
    if (!region.CreatePolygonRgn(pixels.data(), static_cast<int>(pixels.size()), WINDING)) return;
    // The boundary clips within the clip region in force now, which is put back afterwards.
    HRGN saved = ::CreateRectRgn(0, 0, 0, 0);
    const bool hadClip = saved != nullptr && ::GetClipRgn(pDC->m_hDC, saved) == 1;
    pDC->SelectClipRgn(&region, hadClip ? RGN_AND : RGN_COPY);

    char name[ACAD_NAME_SIZE];
    std::strncpy(name, PatternName, sizeof name - 1);
    name[sizeof name - 1] = '\0';
    if (strcasecmp(name, "SOLID") == 0) {
        CBrush brush(color);
        pDC->FillRgn(&region, &brush);
    } else {
        // The view moved back by the offset, in world coordinates.
        CFRect world = pCoor->DPtoFP(area);
        world = CFRect(world.x1 - dx, world.y1 - dy, world.x2 - dx, world.y2 - dy);
        FamilyWalker walker(pDC, pCoor, dx, dy, extent, world);
        CPen pen(GetPenStyle(), 1, color);
        CPen* old = pDC->SelectObject(&pen);
        for (POSITION pos = PatLines.GetHeadPosition(); pos != nullptr;) {
            const HatchLine* line = static_cast<const HatchLine*>(PatLines.GetNext(pos));
            const double alpha = line->Angle * kPi / 180;
            const double ox = line->OffsetX, oy = line->OffsetY;
            const double u = -(ox * std::cos(alpha) + oy * std::sin(alpha));
            const double v = ox * std::sin(alpha) - oy * std::cos(alpha);
            if (!(std::fabs(v) * std::fabs(static_cast<double>(pCoor->GetScale())) >=
                  kMinSpacingPixels)) {
                tell_error1(0, "注意：显示比例太小！");
                break;
            }
            walker.Lay(*line, line->Angle, u, v);
            if (PatternDouble == 1) walker.Lay(*line, 180.0 - line->Angle, u, v);
        }
        pDC->SelectObject(old);
    }
    ::SelectClipRgn(pDC->m_hDC, hadClip ? saved : nullptr);
    if (saved != nullptr) ::DeleteObject(saved);
}

int ACAD_HATCH::HitTest(const CFRegion& region, int mode, float, float)
{
    const Vertices& p = Boundary.Polyline;
    const int n = VertexCount(p);
    // A hatch without a polyline boundary has nothing to be picked by.
    if (n == 0) return 0;
    std::vector<CFPoint> pts;
    try {
        pts.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) pts.push_back(CFPoint(p.x[i], p.y[i], 0));
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("ACAD_HATCH::HitTest");
        return 0;
    }
    const CFRegion outline(pts.data(), n);
    return RegionInRegionTest(region, outline, mode);
}

int ACAD_HATCH::HitTest(const CFRect& rect, int mode, float a, float b)
{
    return HitTest(CFRegion(rect), mode, a, b);
}

int ACAD_HATCH::Transfer(float* R, float* T, float* S)
{
    float m[9];
    v3d_internal::LinearPart(R, S, m);
    const bool mirrored = v3d_internal::TurnsPlaneOver(m);

    Vertices& p = Boundary.Polyline;
    const int n = VertexCount(p);
    for (int i = 0; i < n; ++i) {
        float pz = 0;
        TransOne(p.x[i], p.y[i], pz, R, T, S);
        if (mirrored && p.HasBulge) p.Bulge[i] = -p.Bulge[i];
    }
    for (INT_PTR i = 0; i < std::min(SeedX.GetSize(), SeedY.GetSize()); ++i) {
        float sz = 0;
        TransOne(SeedX[i], SeedY[i], sz, R, T, S);
    }
    // The pattern lines follow the plane part of the linear map: their direction, base point
    // and offset are mapped, their dashes stretched as the lines' direction is.
    auto map = [&m](float& vx, float& vy) {
        const double nx = m[0] * vx + m[1] * vy, ny = m[3] * vx + m[4] * vy;
        vx = static_cast<float>(nx);
        vy = static_cast<float>(ny);
    };
    for (POSITION pos = PatLines.GetHeadPosition(); (R || S) && pos != nullptr;) {
        HatchLine* line = static_cast<HatchLine*>(PatLines.GetNext(pos));
        const double t = line->Angle * kPi / 180;
        float ux = static_cast<float>(std::cos(t)), uy = static_cast<float>(std::sin(t));
        map(ux, uy);
        const double stretch = std::hypot(ux, uy);
        if (stretch > 0) line->Angle = v3d_internal::MapDirection(m, line->Angle);
        map(line->BaseX, line->BaseY);
        map(line->OffsetX, line->OffsetY);
        for (INT_PTR i = 0; i < line->Dashes.GetSize(); ++i)
            line->Dashes[i] = static_cast<float>(line->Dashes[i] * stretch);
    }
    return 1;
}
