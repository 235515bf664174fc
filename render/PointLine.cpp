// Geometry operations of POINT and LINE: extents, plan and two-angle draws through G_SafeDC,
// region hit tests, OpenGL output and transforms.
#include <cmath>
#include <cstdlib>

#include <GL/gl.h>

#include "dxf/model/DxfModel.h"
#include "geometry/Geometry.h"
#include "render/EntityFrame.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"

using v3d_internal::DashPattern;
using v3d_internal::PlanColor;
using v3d_internal::Projected;

// ---- POINT ----------------------------------------------------------------------------------

// A point's extent is a 20 x 20 square in world units whatever the zoom, so that it can be found
// and culled like an entity with an area.
CFRect ACAD_POINT::GetFRect()
{
    return CFRect(x - 10, y - 10, x + 10, y + 10);
}

CFRect ACAD_POINT::GetFRect3D(float angleA, float angleB)
{
    return v3d_internal::ProjectedCopy(*this, angleA, angleB).GetFRect();
}

// One pixel, always in colour 7 under the plan-view colour rule (white, black on a white
// background or on paper): the point's own colour is for the 3D view.
void ACAD_POINT::Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy)
{
    if (pCoor == nullptr) return;
    const CPoint p = pCoor->FP2toDP(CFPoint(x + dx, y + dy, 0));
    G_SafeDC.SetPixel(p, PlanColor(*this, pDC, 7));
    if (m_bSelected != 0) DrawJiaDian(pDC, p);
}

void ACAD_POINT::Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB)
{
    v3d_internal::ProjectedCopy(*this, angleA, angleB).Draw(pDC, pCoor, 0, 0);
}

// Inside or not: a point has no part that could cross the boundary, so the mode plays no part.
int ACAD_POINT::HitTest(const CFRegion& region, int, float angleA, float angleB)
{
    return region.InRegion(Projected(x, y, z, angleA, angleB)) != 0 ? 1 : 0;
}

int ACAD_POINT::HitTest(const CFRect& rect, int mode, float angleA, float angleB)
{
    return HitTest(CFRegion(rect), mode, angleA, angleB);
}

void ACAD_POINT::Draw3D_Opengl()
{
    v3d_internal::GlEntityColor(*this);
    glPointSize(2.0f);
    glEnable(GL_POINT_SMOOTH);
    glBegin(GL_POINTS);
    v3d_internal::GlVertex(x, y, z);
    glEnd();
}

int ACAD_POINT::Transfer(float* R, float* T, float* S)
{
    TransOne(x, y, z, R, T, S);
    return 1;
}

// ---- LINE -----------------------------------------------------------------------------------

CFRect ACAD_LINE::GetFRect()
{
    return CFRect(x1, y1, x2, y2);
}

CFRect ACAD_LINE::GetFRect3D(float angleA, float angleB)
{
    const CFPoint a = Projected(x1, y1, z1, angleA, angleB);
    const CFPoint b = Projected(x2, y2, z2, angleA, angleB);
    return CFRect(a, b);
}

// The segment with the line type's pixel dashes; under the tiny-line rule a segment whose end
// pixels lie within the dot limit on both axes is left out (its grips are still painted).
void ACAD_LINE::Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy)
{
    if (pCoor == nullptr) return;
    const DWORD color = PlanColor(*this, pDC, m_Color);
    DashPattern dashes;
    if (!dashes.Load(*this, pCoor, LTScale)) return;
    const CPoint p1 = pCoor->FP2toDP(CFPoint(x1 + dx, y1 + dy, 0));
    const CPoint p2 = pCoor->FP2toDP(CFPoint(x2 + dx, y2 + dy, 0));
    const long long dot = G_cCADPlatOption.m_nDotPixels;
    const bool tiny = G_cCADPlatOption.m_bSimplifyLine != 0 &&
                      std::llabs(static_cast<long long>(p1.x) - p2.x) <= dot &&
                      std::llabs(static_cast<long long>(p1.y) - p2.y) <= dot;
    if (!tiny) {
        G_SafeDC.m_nPenStyle = GetPenStyle();
        G_SafeDC.PolyLine(p1, p2, static_cast<int>(color), dashes.m_nCount, dashes.m_pDashes, 0, 0);
        G_SafeDC.m_nPenStyle = 0;
    }
    if (m_bSelected != 0) {
        DrawJiaDian(pDC, p1);
        DrawJiaDian(pDC, p2);
    }
}

void ACAD_LINE::Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB)
{
    const CFPoint a = Projected(x1, y1, z1, angleA, angleB);
    const CFPoint b = Projected(x2, y2, z2, angleA, angleB);
    ACAD_LINE copy(*this);
    copy.x1 = a.x, copy.y1 = a.y, copy.z1 = 0;
    copy.x2 = b.x, copy.y2 = b.y, copy.z2 = 0;
    copy.Draw(pDC, pCoor, 0, 0);
}

int ACAD_LINE::HitTest(const CFRegion& region, int mode, float angleA, float angleB)
{
    const CFShape segment(Projected(x1, y1, z1, angleA, angleB),
                          Projected(x2, y2, z2, angleA, angleB));
    return ShapeInRegionTest(region, segment, mode) != 0 ? 1 : 0;
}

int ACAD_LINE::HitTest(const CFRect& rect, int mode, float angleA, float angleB)
{
    return HitTest(CFRegion(rect), mode, angleA, angleB);
}

void ACAD_LINE::Draw3D_Opengl()
{
    bool stippled = false;
    if (!v3d_internal::GlLineStipple(*this, stippled)) return;
    v3d_internal::GlEntityColor(*this);
    glLineWidth(1.0f);
    glEnable(GL_LINE_SMOOTH);
    glBegin(GL_LINES);
    v3d_internal::GlVertex(x1, y1, z1);
    v3d_internal::GlVertex(x2, y2, z2);
    glEnd();
    v3d_internal::GlEndStipple(stippled);
}

// Both ends move; the line-type scale follows the size of the second matrix, so dashes keep
// their length relative to the line (a mirroring matrix does not make it negative).
int ACAD_LINE::Transfer(float* R, float* T, float* S)
{
    TransOne(x1, y1, z1, R, T, S);
    TransOne(x2, y2, z2, R, T, S);
    if (S != nullptr) LTScale *= std::fabs(S[0]);
    return 1;
}
