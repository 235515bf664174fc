// Geometry operations of CIRCLE and ARC: extents, dashed polyarcs through G_SafeDC with the
// tiny-circle rule, hit tests, the arc's OpenGL line strip and transforms.
#include <cmath>

#include <GL/gl.h>

#include "dxf/model/DxfModel.h"
#include "geometry/Geometry.h"
#include "render/EntityFrame.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"

using v3d_internal::DashPattern;
using v3d_internal::kDegToRad;
using v3d_internal::kTwoPi;
using v3d_internal::PlanColor;
using v3d_internal::Projected;

namespace {

// The pixel box of the circle of centre c and radius r, and the pixels of its points at
// angles 0 and 180 degrees.
struct CirclePixels {
    CRect box;
    CPoint right, left;
};

CirclePixels PixelsOf(CFCoor& view, float cx, float cy, float r)
{
    CirclePixels p;
    p.box = view.FPtoDP(CFRect(cx - r, cy - r, cx + r, cy + r));
    p.right = view.FP2toDP(CFPoint(cx + r, cy, 0));
    p.left = view.FP2toDP(CFPoint(cx - r, cy, 0));
    return p;
}

// Paints the grips of a selected entity at two pixels.
void Grips(ACAD_ENTITY& ent, CDC* pDC, POINT a, POINT b)
{
    if (ent.m_bSelected == 0) return;
    DrawJiaDian(pDC, a);
    DrawJiaDian(pDC, b);
}

// One dashed polyarc counter-clockwise on the screen from a to b, in the entity's pen style.
void StrokeArc(ACAD_ENTITY& ent, const RECT& box, POINT a, POINT b, DWORD color,
               const DashPattern& dashes)
{
    G_SafeDC.m_nPenStyle = ent.GetPenStyle();
    G_SafeDC.PolyArc(&box, a, b, static_cast<int>(color), dashes.m_nCount, dashes.m_pDashes, 0, 0);
    G_SafeDC.m_nPenStyle = 0;
}

// The shape of the arc of centre (cx, cy) from a1 counter-clockwise to a2 (radians). The
// sweep is the difference brought into one turn, so angles far outside 0..360 degrees from a
// file give the arc they mean (a difference within one turn is taken as it is). An arc without
// sweep is its start point.
CFShape ArcShape(float cx, float cy, float r, float a1, float a2)
{
    double sweep = static_cast<double>(a2) - a1;
    if (sweep < 0 || sweep > kTwoPi) {
        sweep = std::fmod(sweep, static_cast<double>(kTwoPi));
        if (sweep < 0) sweep += kTwoPi;
    }
    if (!(sweep > 0)) return CFShape(CFPoint(cx + r * std::cos(a1), cy + r * std::sin(a1), 0));
    return CFShape(CFPoint(cx, cy, 0), r, a1, static_cast<float>(sweep));
}

// An angle in degrees outside 0..360 brought into one turn.
double IntoOneTurn(double degrees)
{
    if (degrees >= 0 && degrees <= 360) return degrees;
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360 : degrees;
}

} // namespace

// ---- CIRCLE ---------------------------------------------------------------------------------

CFRect ACAD_CIRCLE::GetFRect()
{
    return CFRect(x - R, y - R, x + R, y + R);
}

CFRect ACAD_CIRCLE::GetFRect3D(float angleA, float angleB)
{
    const CFPoint c = Projected(x, y, z, angleA, angleB);
    return CFRect(c.x - R, c.y - R, c.x + R, c.y + R);
}

// Two dashed half circles, each starting the pattern afresh; under the tiny-circle rule a
// circle of a few pixels is nothing or its frame rectangle (its grips are still painted).
void ACAD_CIRCLE::Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy)
{
    if (pCoor == nullptr) return;
    const DWORD color = PlanColor(*this, pDC, m_Color);
    DashPattern dashes;
    if (!dashes.Load(*this, pCoor, LTScale)) return;
    const CirclePixels px = PixelsOf(*pCoor, x + dx, y + dy, R);
    const int rp = pCoor->FPtoDP(static_cast<double>(R));
    const bool simplify = G_cCADPlatOption.m_bSimplifyCircle != 0;
    if (simplify && rp <= G_cCADPlatOption.m_nDotPixels) {
        // Too small to show.
    } else if (simplify && rp <= G_cCADPlatOption.m_nBoxPixels) {
        if (G_SafeDC.m_pDC != nullptr && G_SafeDC.m_pDC->m_hDC != nullptr) {
            HBRUSH brush = ::CreateSolidBrush(color);
            ::FrameRect(G_SafeDC.m_pDC->m_hDC, &px.box, brush);
            ::DeleteObject(brush);
        }
    } else {
        StrokeArc(*this, px.box, px.right, px.left, color, dashes);
        StrokeArc(*this, px.box, px.left, px.right, color, dashes);
    }
    Grips(*this, pDC, px.right, px.left);
}

void ACAD_CIRCLE::Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB)
{
    v3d_internal::ProjectedCopy(*this, angleA, angleB).Draw(pDC, pCoor, 0, 0);
}

int ACAD_CIRCLE::HitTest(const CFRegion& region, int mode, float angleA, float angleB)
{
    const CFShape circle(Projected(x, y, z, angleA, angleB), R, 0, kTwoPi);
    return ShapeInRegionTest(region, circle, mode) != 0 ? 1 : 0;
}

int ACAD_CIRCLE::HitTest(const CFRect& rect, int mode, float angleA, float angleB)
{
    return HitTest(CFRegion(rect), mode, angleA, angleB);
}

// The centre moves; the radius follows the size of the second matrix and stays positive under a
// mirroring one.
int ACAD_CIRCLE::Transfer(float* Rm, float* T, float* S)
{
    TransOne(x, y, z, Rm, T, S);
    if (S != nullptr) R *= std::fabs(S[0]);
    return 1;
}

// ---- ARC ------------------------------------------------------------------------------------

CFRect ACAD_ARC::GetFRect()
{
    CFPoint lo, hi;
    ArcShape(x, y, R, StartAngle * kDegToRad, EndAngle * kDegToRad).GetRect(lo, hi);
    return CFRect(lo, hi);
}

CFRect ACAD_ARC::GetFRect3D(float angleA, float angleB)
{
    return v3d_internal::ProjectedCopy(*this, angleA, angleB).GetFRect();
}

// One dashed polyarc from the start point counter-clockwise to the end point.
void ACAD_ARC::Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy)
{
    if (pCoor == nullptr) return;
    const DWORD color = PlanColor(*this, pDC, m_Color);
    DashPattern dashes;
    if (!dashes.Load(*this, pCoor, LTScale)) return;
    const float cx = x + dx, cy = y + dy;
    const float a1 = StartAngle * kDegToRad, a2 = EndAngle * kDegToRad;
    const CRect box = pCoor->FPtoDP(CFRect(cx - R, cy - R, cx + R, cy + R));
    const CPoint ps = pCoor->FP2toDP(CFPoint(cx + R * std::cos(a1), cy + R * std::sin(a1), 0));
    const CPoint pe = pCoor->FP2toDP(CFPoint(cx + R * std::cos(a2), cy + R * std::sin(a2), 0));
    StrokeArc(*this, box, ps, pe, color, dashes);
    Grips(*this, pDC, ps, pe);
}

void ACAD_ARC::Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB)
{
    v3d_internal::ProjectedCopy(*this, angleA, angleB).Draw(pDC, pCoor, 0, 0);
}

int ACAD_ARC::HitTest(const CFRegion& region, int mode, float angleA, float angleB)
{
    const CFPoint c = Projected(x, y, z, angleA, angleB);
    const CFShape arc = ArcShape(c.x, c.y, R, StartAngle * kDegToRad, EndAngle * kDegToRad);
    return ShapeInRegionTest(region, arc, mode) != 0 ? 1 : 0;
}

int ACAD_ARC::HitTest(const CFRect& rect, int mode, float angleA, float angleB)
{
    return HitTest(CFRegion(rect), mode, angleA, angleB);
}

// A line strip of 10-degree steps from the start angle to the end angle, closed by a vertex at
// the end angle itself. Angles outside 0..360 are brought into one turn first, so the strip
// never holds more than 38 vertices whatever a file stores.
void ACAD_ARC::Draw3D_Opengl()
{
    bool stippled = false;
    if (!v3d_internal::GlLineStipple(*this, stippled)) return;
    v3d_internal::GlEntityColor(*this);
    glLineWidth(1.0f);
    glEnable(GL_LINE_SMOOTH);
    const double s = IntoOneTurn(StartAngle);
    double e = IntoOneTurn(EndAngle);
    if (e < s) e += 360;
    if (std::isfinite(s) && std::isfinite(e)) {
        glBegin(GL_LINE_STRIP);
        for (int k = 0; s + 10.0 * k <= e; ++k) {
            const double t = (s + 10.0 * k) * kDegToRad;
            v3d_internal::GlVertex(static_cast<float>(x + R * std::cos(t)),
                                   static_cast<float>(y + R * std::sin(t)), z);
        }
        const double t = e * kDegToRad;
        v3d_internal::GlVertex(static_cast<float>(x + R * std::cos(t)),
                               static_cast<float>(y + R * std::sin(t)), z);
        glEnd();
    }
    v3d_internal::GlEndStipple(stippled);
}

// The centre moves and the radius follows the size of the second matrix, kept positive. A turn
// about z turns both angles. A transform that turns the plane over (a mirroring scale of an
// insert, or a first matrix that turns the drawing upside down) mirrors the arc: its end and
// start directions, carried through the transform, become its start and end, so the arc keeps
// running counter-clockwise over the mirrored points.
int ACAD_ARC::Transfer(float* Rm, float* T, float* S)
{
    TransOne(x, y, z, Rm, T, S);
    float m[9];
    v3d_internal::LinearPart(Rm, S, m);
    float turn = 0;
    if ((Rm != nullptr || S != nullptr) && v3d_internal::TurnsPlaneOver(m)) {
        const float start = v3d_internal::MapDirection(m, EndAngle);
        EndAngle = v3d_internal::MapDirection(m, StartAngle);
        StartAngle = start;
    } else if (v3d_internal::ZTurnDegrees(Rm, turn)) {
        StartAngle = v3d_internal::WrapOnce(StartAngle + turn);
        EndAngle = v3d_internal::WrapOnce(EndAngle + turn);
    }
    if (S != nullptr) R *= std::fabs(S[0]);
    return 1;
}
