// The geometry operations of the two four-corner entities: ACAD_SOLID, filled as a polygon
// region, and ACAD_3DFACE, drawn as its outline. They share extents, corners, transforms and
// hit tests and differ in the order their outline takes the corners.
#include <algorithm>
#include <cmath>
#include <vector>

#include <GL/gl.h>

#include "dxf/model/DxfModel.h"
#include "foundation/Foundation.h"
#include "geometry/Geometry.h"
#include "render/EntityFrame.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"

using v3d_internal::ClipToRect;
using v3d_internal::DevicePoint;
using v3d_internal::ToDevice;

namespace {

// Two corners closer than this make a triangle of the outline.
const float kSameCorner = 1e-5f;

// The corners of either class in outline order: a solid's third and fourth corners change
// places (as the SOLID record defines them), a face's do not.
template <class Ent>
void Outline(Ent& e, bool solid, CFPoint out[4])
{
    out[0] = CFPoint(e.x1, e.y1, e.z1);
    out[1] = CFPoint(e.x2, e.y2, e.z2);
    out[2] = solid ? CFPoint(e.x4, e.y4, e.z4) : CFPoint(e.x3, e.y3, e.z3);
    out[3] = solid ? CFPoint(e.x3, e.y3, e.z3) : CFPoint(e.x4, e.y4, e.z4);
}

template <class Ent>
void Project(Ent& e, float a, float b)
{
    const CFPoint p1 = v3d_internal::Projected(e.x1, e.y1, e.z1, a, b);
    const CFPoint p2 = v3d_internal::Projected(e.x2, e.y2, e.z2, a, b);
    const CFPoint p3 = v3d_internal::Projected(e.x3, e.y3, e.z3, a, b);
    const CFPoint p4 = v3d_internal::Projected(e.x4, e.y4, e.z4, a, b);
    e.x1 = p1.x, e.y1 = p1.y, e.z1 = 0;
    e.x2 = p2.x, e.y2 = p2.y, e.z2 = 0;
    e.x3 = p3.x, e.y3 = p3.y, e.z3 = 0;
    e.x4 = p4.x, e.y4 = p4.y, e.z4 = 0;
}

template <class Ent>
CFRect Extent(Ent& e)
{
    const float xs[4] = {e.x1, e.x2, e.x3, e.x4}, ys[4] = {e.y1, e.y2, e.y3, e.y4};
    return CFRect(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                  *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4));
}

template <class Ent>
CFPoint Corner(Ent& e, bool largest)
{
    const float xs[4] = {e.x1, e.x2, e.x3, e.x4}, ys[4] = {e.y1, e.y2, e.y3, e.y4};
    const float zs[4] = {e.z1, e.z2, e.z3, e.z4};
    if (largest)
        return CFPoint(*std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4),
                       *std::max_element(zs, zs + 4));
    return CFPoint(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                   *std::min_element(zs, zs + 4));
}

// The projected outline against the pick region; a triangle (the last two outline corners
// within a hair of each other) is tested with its three corners.
template <class Ent>
int HitOutline(Ent& e, bool solid, const CFRegion& region, int mode, float a, float b)
{
    CFPoint c[4];
    Outline(e, solid, c);
    for (CFPoint& p : c) p = v3d_internal::Projected(p.x, p.y, p.z, a, b);
    // The last two outline corners are the record's c3 and c4 in either order, so the triangle
    // is the first three: c1, c2, c4 of a solid, c1, c2, c3 of a face.
    const bool triangle = get_dist(c[2].x, c[2].y, c[3].x, c[3].y) < kSameCorner;
    return RegionInRegionTest(region, CFRegion(c, triangle ? 3 : 4), mode);
}

template <class Ent>
int TransferCorners(Ent& e, float* R, float* T, float* S)
{
    e.TransOne(e.x1, e.y1, e.z1, R, T, S);
    e.TransOne(e.x2, e.y2, e.z2, R, T, S);
    e.TransOne(e.x3, e.y3, e.z3, R, T, S);
    e.TransOne(e.x4, e.y4, e.z4, R, T, S);
    return 1;
}

template <class Ent>
void GlOutline(Ent& e, bool solid)
{
    v3d_internal::GlEntityColor(e);
    if (solid) {
        glLineWidth(1.0f);
        glEnable(GL_LINE_SMOOTH);
    }
    CFPoint c[4];
    Outline(e, solid, c);
    glBegin(GL_LINE_LOOP);
    for (const CFPoint& p : c) v3d_internal::GlVertex(p.x, p.y, p.z);
    glEnd();
}

bool Inside(const CSafeDC& dc, const POINT& p)
{
    return p.x >= dc.m_fLimit[0] && p.x <= dc.m_fLimit[2] && p.y >= dc.m_fLimit[1] &&
           p.y <= dc.m_fLimit[3];
}

} // namespace

// ---- ACAD_SOLID -------------------------------------------------------------------------------

CFRect ACAD_SOLID::GetFRect()
{
    return Extent(*this);
}

CFRect ACAD_SOLID::GetFRect3D(float angleA, float angleB)
{
    ACAD_SOLID copy(*this);
    Project(copy, angleA, angleB);
    return Extent(copy);
}

void ACAD_SOLID::Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy)
{
    if (pDC == nullptr || pCoor == nullptr) return;
    const DWORD color = v3d_internal::PlanColor(*this, pDC, m_Color);
    CBrush brush;
    if (m_bSelected != 0)
        brush.CreateHatchBrush(HS_DIAGCROSS, color);
    else
        brush.CreateSolidBrush(color);
    CFPoint c[4];
    Outline(*this, true, c);
    POINT px[4];
    for (int i = 0; i < 4; ++i) px[i] = pCoor->FP2toDP(CFPoint(c[i].x + dx, c[i].y + dy, 0));

    // A polygon reaching past the device area is cut to it first, so that a solid seen from
    // close by (far larger than the device) is still filled where it shows.
    std::vector<POINT> pts(px, px + 4);
    if (G_SafeDC.SetLimit(0) &&
        !std::all_of(px, px + 4, [](const POINT& p) { return Inside(G_SafeDC, p); })) {
        std::vector<DevicePoint> poly;
        for (const CFPoint& p : c) poly.push_back(ToDevice(*pCoor, p.x + dx, p.y + dy));
        poly = ClipToRect(poly, G_SafeDC.m_fLimit[0], G_SafeDC.m_fLimit[1], G_SafeDC.m_fLimit[2],
                          G_SafeDC.m_fLimit[3]);
        pts.clear();
        for (const DevicePoint& p : poly)
            pts.push_back(POINT{static_cast<LONG>(std::floor(p.x + 0.5)),
                                static_cast<LONG>(std::floor(p.y + 0.5))});
    }
    if (pts.size() >= 3) {
        CRgn region;
        if (region.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), WINDING))
            G_SafeDC.FillRgn(&region, &brush);
    }
    if (m_bSelected != 0)
        for (const POINT& p : px) DrawJiaDian(pDC, p);
}

void ACAD_SOLID::Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB)
{
    ACAD_SOLID copy(*this);
    Project(copy, angleA, angleB);
    copy.Draw(pDC, pCoor, 0, 0);
}

int ACAD_SOLID::HitTest(const CFRegion& region, int mode, float angleA, float angleB)
{
    return HitOutline(*this, true, region, mode, angleA, angleB);
}

int ACAD_SOLID::HitTest(const CFRect& rect, int mode, float angleA, float angleB)
{
    return HitTest(CFRegion(rect), mode, angleA, angleB);
}

void ACAD_SOLID::Draw3D_Opengl()
{
    GlOutline(*this, true);
}

CFPoint ACAD_SOLID::Get_Max_Point()
{
    return Corner(*this, true);
}

CFPoint ACAD_SOLID::Get_Min_Point()
{
    return Corner(*this, false);
}

int ACAD_SOLID::Transfer(float* R, float* T, float* S)
{
    return TransferCorners(*this, R, T, S);
}

// ---- ACAD_3DFACE ------------------------------------------------------------------------------

CFRect ACAD_3DFACE::GetFRect()
{
    return Extent(*this);
}

CFRect ACAD_3DFACE::GetFRect3D(float angleA, float angleB)
{
    ACAD_3DFACE copy(*this);
    Project(copy, angleA, angleB);
    return Extent(copy);
}

void ACAD_3DFACE::Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy)
{
    if (pDC == nullptr || pCoor == nullptr) return;
    const DWORD color = v3d_internal::PlanColor(*this, pDC, m_Color);
    CPen pen(GetPenStyle(), 1, color);
    CPen* old = pDC->SelectObject(&pen);
    CFPoint c[4];
    Outline(*this, false, c);
    POINT px[4];
    for (int i = 0; i < 4; ++i) px[i] = pCoor->FP2toDP(CFPoint(c[i].x + dx, c[i].y + dy, 0));
    G_SafeDC.MoveTo(px[0]);
    G_SafeDC.LineTo(px[1]);
    G_SafeDC.LineTo(px[2]);
    G_SafeDC.LineTo(px[3]);
    G_SafeDC.LineTo(px[0]);
    pDC->SelectObject(old);
    if (m_bSelected != 0)
        for (const POINT& p : px) DrawJiaDian(pDC, p);
}

void ACAD_3DFACE::Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB)
{
    ACAD_3DFACE copy(*this);
    Project(copy, angleA, angleB);
    copy.Draw(pDC, pCoor, 0, 0);
}

int ACAD_3DFACE::HitTest(const CFRegion& region, int mode, float angleA, float angleB)
{
    return HitOutline(*this, false, region, mode, angleA, angleB);
}

int ACAD_3DFACE::HitTest(const CFRect& rect, int mode, float angleA, float angleB)
{
    return HitTest(CFRegion(rect), mode, angleA, angleB);
}

void ACAD_3DFACE::Draw3D_Opengl()
{
    GlOutline(*this, false);
}

CFPoint ACAD_3DFACE::Get_Max_Point()
{
    return Corner(*this, true);
}

CFPoint ACAD_3DFACE::Get_Min_Point()
{
    return Corner(*this, false);
}

int ACAD_3DFACE::Transfer(float* R, float* T, float* S)
{
    return TransferCorners(*this, R, T, S);
}
