// Point location and interpolation, and the colour maps painted pixel by pixel.
#include <algorithm>
#include <functional>
#include <cmath>
#include <vector>

#include "contours/Chang.h"
#include "contours/ContoursInternal.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"
#include "foundation/Utility.h"
#include "geometry/PlaneHelpers.h"
#include "platform/core/NumConv.h"
using v3d_internal::to_int_checked;
using v3d_internal::to_int_clamped;
#include "render/EntityFrame.h"

using v3d_internal::AcadColor;
using v3d_internal::RampColor;

// ---- point location ----

int CChang::TriContains(const CChangTri& t, float x, float y) const
{
    // Node numbers start at 1 and are used as array indices below, so an invalid triangle has to
    // be turned away first.
    if (!TriValid(t)) return 0;
    const CChangNode* n = m_arrayNode.GetData();
    const CChangNode& a = n[t.m_nNode[0] - 1];
    const CChangNode& b = n[t.m_nNode[1] - 1];
    const CChangNode& c = n[t.m_nNode[2] - 1];
    // The point must lie on the same side of all three edges, which requires corners in the order
    // det_tri counts as positive. The small negative tolerance keeps points on a shared edge from
    // falling between two triangles.
    return det_tri(a.x, a.y, b.x, b.y, x, y) >= -1e-5f &&
           det_tri(b.x, b.y, c.x, c.y, x, y) >= -1e-5f &&
           det_tri(c.x, c.y, a.x, a.y, x, y) >= -1e-5f;
}

// Checks neither the triangle nor m_nCurIndex; Get_Value does both before calling, through
// CheckIndex and TriContains.
float CChang::TriValue(const CChangTri& t, float x, float y) const
{
    const CChangNode* n = m_arrayNode.GetData();
    float xs[3], ys[3], vs[3];
    for (int k = 0; k < 3; ++k) {
        const CChangNode& p = n[t.m_nNode[k] - 1];
        xs[k] = p.x;
        ys[k] = p.y;
        vs[k] = p.value[m_nCurIndex];
    }
    return PinMianChaZhi(xs, ys, vs, x, y);
}

void CChang::CreateQuadTree()
{
    // GetFRect also refreshes m_rect, the extent Get_Value clamps to while a tree exists.
    const CFRect r = GetFRect();
    // The old tree goes first. If the new one cannot be allocated, m_pQuadTree should be null and
    // the searches scan all triangles instead.
    DropQuadTree();
    m_pQuadTree = v3d_internal::NewObject<CWqQuadTree>("CChang::CreateQuadTree");
    if (!m_pQuadTree) return;
    m_pQuadTree->Create(r.x1, r.y1, r.x2, r.y2, G_cCADPlatOption.m_nQuadTreeDepth,
                        G_cCADPlatOption.m_fQuadTreeRatio);
    const CChangNode* n = m_arrayNode.GetData();
    CChangTri* tris = m_arrayTri.GetData();
    for (INT_PTR i = 0, nt = m_arrayTri.GetSize(); i < nt; ++i) {
        if (!TriValid(tris[i])) continue;
        // The box starts inside out, so the first corner replaces all four bounds.
        float x1 = 1e30f, y1 = 1e30f, x2 = -1e30f, y2 = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const CChangNode& p = n[tris[i].m_nNode[k] - 1];
            x1 = std::min(x1, p.x);
            y1 = std::min(y1, p.y);
            x2 = std::max(x2, p.x);
            y2 = std::max(y2, p.y);
        }
        // The tree is given addresses inside m_arrayTri, so a change that moves that array's
        // storage calls for a new tree.
        m_pQuadTree->Insert(&tris[i], x1, y1, x2, y2);
    }
}

namespace {

// Calls found(tri) for the triangles the quadtree holds near (x, y) until it answers true.
template <class F>
bool SearchNear(CWqQuadTree* tree, float x, float y, F found)
{
    CPtrArray nodes;
    // The point is widened to a box of 0.002 a side, so one on the border between cells can reach
    // the triangles of both.
    tree->Search(x - 0.001f, y - 0.001f, x + 0.001f, y + 0.001f, nodes);
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const CWqQuadNode* node = static_cast<CWqQuadNode*>(nodes.GetData()[i]);
        for (INT_PTR j = 0; j < node->m_data.GetSize(); ++j)
            if (found(node->m_data.GetData()[j])) return true;
    }
    return false;
}

} // namespace

// With a tree, the point is first pulled into the extent, and 0 is returned if no triangle holds
// it. Without one, a point outside the net takes the value of the nearest node.
float CChang::Get_Value(float x, float y)
{
    if (!CheckIndex(m_nCurIndex, "CChang::Get_Value")) return 0;
    if (m_pQuadTree) {
        // With an extent of 0 to 100, x = 120 is looked up as 100.
        if (x <= m_rect.x1) x = m_rect.x1;
        if (x >= m_rect.x2) x = m_rect.x2;
        if (y <= m_rect.y1) y = m_rect.y1;
        if (y >= m_rect.y2) y = m_rect.y2;
        float value = 0;
        SearchNear(m_pQuadTree, x, y, [&](void* item) {
            const CChangTri* t = QuadItemTri(item);
            if (!t || !TriContains(*t, x, y)) return false;
            value = TriValue(*t, x, y);
            return true;
        });
        return value;
    }
    const CChangTri* tris = m_arrayTri.GetData();
    for (INT_PTR i = 0, nt = m_arrayTri.GetSize(); i < nt; ++i)
        if (TriContains(tris[i], x, y)) return TriValue(tris[i], x, y);
    const CChangNode* n = m_arrayNode.GetData();
    // Nodes at a distance of 1e10 or more are never chosen, an empty net gives 0, and of equally
    // near nodes the first wins.
    float best = 1e10f, value = 0;
    for (INT_PTR i = 0, nn = m_arrayNode.GetSize(); i < nn; ++i) {
        const float d = get_dist(n[i].x, n[i].y, x, y);
        if (d < best) {
            best = d;
            value = n[i].value[m_nCurIndex];
        }
    }
    return value;
}

// Unlike Get_Value, the point is not clamped, since moving it into the extent would turn outside
// points into inside ones.
int CChang::PointInChang(float x, float y)
{
    if (m_pQuadTree)
        return SearchNear(m_pQuadTree, x, y,
                          [&](void* item) {
                              const CChangTri* t = QuadItemTri(item);
                              return t && TriContains(*t, x, y);
                          })
                   ? 1
                   : 0;
    const CChangTri* tris = m_arrayTri.GetData();
    for (INT_PTR i = 0, nt = m_arrayTri.GetSize(); i < nt; ++i)
        if (TriContains(tris[i], x, y)) return 1;
    return 0;
}

// ---- colour maps ----

unsigned int CChang::MapColor(float v, float min, float range, int& paint)
{
    // Assumes the pixel is painted. A value in a gap between bands sets paint to 0, which the
    // colour alone could not express because 0 is also black.
    paint = 1;
    if (m_bModeRange) {
        const int c = GetModeColor(v);
        if (c == -1) {
            paint = 0;
            return 0;
        }
        return c < 0 ? static_cast<unsigned>(-c) : AcadColor(c);
    }
    // Gives indices 10 to 200 for values within the extremes: with min 0 and range 100, v = 50
    // gives 9.5, cut to 9, then index 100, while v = 100 gives 200. The range must not be 0, which
    // ColourRange sees to.
    if (m_bAcadColor) return AcadColor(10 * (to_int_clamped<int>((v - min) * 19 / range) + 1));
    return RampColor(to_int_clamped<int>((v - min) * 1280 / range));
}

void CChang::PaintTri(CDC* pDC, CPoint P[3], float V[3], float min, float range, int limitX,
                      int limitY)
{
    // The pixel test below accepts one winding, and a rotated view can turn a triangle over.
    // Swapping two corners reverses the winding; their values must be swapped along with them or
    // the colours would land on the wrong corners.
    if (m_b3D &&
        det_tri(static_cast<double>(P[0].x), P[0].y, P[1].x, P[1].y, P[2].x, P[2].y) > 1e-10) {
        std::swap(P[1], P[2]);
        std::swap(V[1], V[2]);
    }
    // A, B and C are the cross product of two edges in (x, y, value) space, the normal of the
    // value's plane. Corners (0,0), (10,0), (0,10) with values 0, 10, 20 give A = -100, B = -200,
    // C = 100, hence value = 1 * x + 2 * y.
    const double dx1 = P[1].x - P[0].x, dy1 = P[1].y - P[0].y, dV1 = V[1] - V[0];
    const double dx2 = P[2].x - P[0].x, dy2 = P[2].y - P[0].y, dV2 = V[2] - V[0];
    const double A = dy1 * dV2 - dV1 * dy2, B = dV1 * dx2 - dx1 * dV2, C = dx1 * dy2 - dy1 * dx2;
    // Corners on one line span no plane: such a triangle covers no area and is not painted.
    if (C == 0) return;
    const double a = -A / C, b = -B / C, c = V[0] - a * P[0].x - b * P[0].y;
    // The corner box is cut to the drawing limits, so a triangle reaching far outside costs no
    // more than its visible part. The upper bounds are exclusive, and the + 1 lets column limitX
    // and row limitY still be painted.
    const int x0 = std::max(0, static_cast<int>(std::min({P[0].x, P[1].x, P[2].x})));
    const int y0 = std::max(0, static_cast<int>(std::min({P[0].y, P[1].y, P[2].y})));
    const int x1 = std::min(limitX + 1, static_cast<int>(std::max({P[0].x, P[1].x, P[2].x})));
    const int y1 = std::min(limitY + 1, static_cast<int>(std::max({P[0].y, P[1].y, P[2].y})));
    HDC hdc = pDC->m_hDC;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            // A pixel exactly on an edge passes, so neighbouring triangles both cover their common
            // edge and leave no seam; the later one wins.
            if (det_tri(static_cast<double>(P[0].x), P[0].y, P[1].x, P[1].y, px, py) > 0 ||
                det_tri(static_cast<double>(P[1].x), P[1].y, P[2].x, P[2].y, px, py) > 0 ||
                det_tri(static_cast<double>(P[2].x), P[2].y, P[0].x, P[0].y, px, py) > 0)
                continue;
            int paint = 0;
            const unsigned color =
                MapColor(static_cast<float>(a * px + b * py + c), min, range, paint);
            if (paint) ::SetPixel(hdc, px, py, color);
        }
}

// Fills out with pointers into m_arrayTri, which hold as long as that array is not resized.
// Invalid triangles are left out.
void CChang::SortTriByDeep(CPtrArray& out, CFCoor* coor)
{
    // Emptied before the index check, so a failed call leaves nothing to paint instead of an old
    // order.
    out.RemoveAll();
    if (!CheckIndex(m_nCurIndex, "CChang::SortTriByDeep")) return;
    const double sa = std::sin(coor->m_fA), ca = std::cos(coor->m_fA);
    const double sb = std::sin(coor->m_fB), cb = std::cos(coor->m_fB);
    const CChangNode* n = m_arrayNode.GetData();
    CChangTri* tris = m_arrayTri.GetData();
    std::vector<CChangTri*> order;
    for (INT_PTR i = 0, nt = m_arrayTri.GetSize(); i < nt; ++i) {
        CChangTri& t = tris[i];
        if (!TriValid(t)) continue;
        float x = 0, y = 0, z = 0;
        for (int k = 0; k < 3; ++k) {
            const CChangNode& p = n[t.m_nNode[k] - 1];
            x += p.x;
            y += p.y;
            z += p.value[m_nCurIndex];
        }
        x /= 3;
        y /= 3;
        z /= 3;
        // Depth of the centroid along the view direction, larger meaning nearer. With both angles
        // 0 it is -y, so a triangle at y = 10 (-10) is painted before one at y = 2 (-2) and may be
        // covered by it.
        t.m_fDepth = static_cast<float>(z * sb - (y * ca - x * sa) * cb);
        order.push_back(&t);
    }
    // Farthest first; equal depths keep their array order.
    std::stable_sort(order.begin(), order.end(), [](const CChangTri* l, const CChangTri* r) {
        return l->m_fDepth < r->m_fDepth;
    });
    out.SetSize(static_cast<INT_PTR>(order.size()));
    for (size_t i = 0; i < order.size(); ++i) out.GetData()[i] = order[i];
}

namespace {

// The triangles to paint, in painting order.
std::vector<CChangTri*> PaintOrder(CChang& f, CFCoor* coor)
{
    // The flat case lists invalid triangles too, and PaintNet skips them. The pointers refer to
    // m_arrayTri, which must stay unchanged while painting.
    std::vector<CChangTri*> order;
    if (f.m_b3D) {
        CPtrArray sorted;
        f.SortTriByDeep(sorted, coor);
        for (INT_PTR i = 0; i < sorted.GetSize(); ++i)
            order.push_back(static_cast<CChangTri*>(sorted.GetData()[i]));
    } else {
        for (INT_PTR i = 0; i < f.m_arrayTri.GetSize(); ++i)
            order.push_back(&f.m_arrayTri.GetData()[i]);
    }
    return order;
}

} // namespace

// Shared by the view and the base map: pixel turns a node and its value into a device point. The
// caller must have checked index. A null area means that no triangle is dropped beforehand.
void CChang::PaintNet(CDC* pDC, CFCoor* coor, int index, const CRect* area, int limitX, int limitY,
                      const std::function<CPoint(const CChangNode&, float)>& pixel)
{
    float min = 0, max = 0;
    Extremes(index, min, max);
    const float range = v3d_internal::ColourRange(min, max);
    const CChangNode* n = m_arrayNode.GetData();
    for (CChangTri* t : PaintOrder(*this, coor)) {
        if (!TriValid(*t)) continue;
        CPoint P[3];
        float V[3];
        for (int k = 0; k < 3; ++k) {
            const CChangNode& p = n[t->m_nNode[k] - 1];
            V[k] = p.value[index];
            P[k] = pixel(p, V[k]);
        }
        if (area) {
            const int minx = std::min({P[0].x, P[1].x, P[2].x}),
                      maxx = std::max({P[0].x, P[1].x, P[2].x});
            const int miny = std::min({P[0].y, P[1].y, P[2].y}),
                      maxy = std::max({P[0].y, P[1].y, P[2].y});
            // Drops triangles whose box lies entirely to one side of the area; one that merely
            // touches the border is kept.
            if (minx - area->left > area->Width() || miny - area->top > area->Height() ||
                maxx - area->left < 0 || maxy - area->top < 0)
                continue;
        }
        PaintTri(pDC, P, V, min, range, limitX, limitY);
    }
}

// Returns 1 once the map is painted, and 0 for an empty net, an invalid index or lack of memory.
// The legend comes last so that it lies over the map.
int CChang::Draw_CaiSeTu(CDC* pDC, CRect* rect, CFCoor* coor, int legend, float unit)
try {
    if (m_arrayNode.GetSize() == 0) return 0;
    const int index = MapIndex();
    if (!CheckIndex(index, "CChang::Draw_CaiSeTu")) return 0;
    int W = 0, H = 0;
    float s = 1;
    v3d_internal::PaintArea(pDC, rect, W, H, s);
    const CRect area(rect->left, rect->top, rect->left + W, rect->top + H);
    PaintNet(pDC, coor, index, &area, rect->left + W, rect->top + H,
             [&](const CChangNode& p, float v) {
                 // With the alternate index the surface keeps the height of value[0] while its
                 // colours follow v. Otherwise a 3D view raises each node by its own scaled value,
                 // and a flat one stays at 0.
                 float z = 0;
                 if (m_bAltIndex)
                     z = p.value[0] * unit;
                 else if (m_b3D)
                     z = v * unit * m_fZScale;
                 return coor->FPtoDP(CFPoint(p.x * unit, p.y * unit, z));
             });
    if (m_bDrawTuLi && legend == 1) {
        float min = 0, max = 0;
        Extremes(index, min, max);
        const CPoint at = v3d_internal::LegendPlace(m_ptTuLi, coor, W, H, CPoint(10, 10));
        DrawTuLi(pDC, s, min, max, at.x, at.y);
    }
    return 1;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CChang::Draw_CaiSeTu");
    return 0;
}

// Paints the field into a bitmap selected into memory, sized to the field's extent. width and
// height are set before the checks, so they hold the computed size even when the call stops early.
void CChang::DrawBaseMap(CDC* target, CDC* memory, CFCoor* coor, int& width, int& height,
                         float unit)
try {
    const CFRect r = GetFRect();
    const float X1 = r.x1 * unit, Y1 = r.y1 * unit, X2 = r.x2 * unit, Y2 = r.y2 * unit;
    const CPoint lowLeft = coor->FP2toDP(CFPoint(X1, Y1, 0));
    const CPoint upRight = coor->FP2toDP(CFPoint(X2, Y2, 0));
    width = upRight.x - lowLeft.x;
    // Device y grows downwards, so the lower corner has the larger y.
    height = lowLeft.y - upRight.y;
    // The comparisons are negated so that an extent that is not a number is refused too; the
    // divisions by X2 - X1 and Y2 - Y1 below depend on this.
    if (width <= 0 || height <= 0 || !(X2 > X1) || !(Y2 > Y1)) {
        tell_error1(301, "CChang::DrawBaseMap: the field's extent maps to %d by %d pixels", width,
                    height);
        return;
    }
    // Made to match target, because a fresh memory context holds a monochrome bitmap and a match
    // to it would lose the colours.
    HBITMAP bmp = ::CreateCompatibleBitmap(target->m_hDC, width, height);
    if (!bmp) {
        tell_error1(301, "CChang::DrawBaseMap: no bitmap of %d by %d pixels", width, height);
        return;
    }
    // The old context is given up after the bitmap exists, so a failure above leaves memory as it
    // was.
    memory->DeleteDC();
    memory->CreateCompatibleDC(target);
    ::SelectObject(memory->m_hDC, bmp);
    if (m_arrayNode.GetSize() == 0) return;
    const int index = MapIndex();
    if (!CheckIndex(index, "CChang::DrawBaseMap")) return;
    const int w = width, h = height;
    // Pixels outside the bitmap have no effect: the visit stops at its edges.
    PaintNet(memory, coor, index, nullptr, w, h, [&](const CChangNode& p, float) {
        // Stretches the extent over the bitmap with y turned over: with X from 0 to 50 and w =
        // 200, x = 12.5 lands in column 50, and Y2 lands in row 0.
        return CPoint(to_int_clamped<int>((p.x * unit - X1) / (X2 - X1) * w),
                      to_int_clamped<int>((Y2 - p.y * unit) / (Y2 - Y1) * h));
    });
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CChang::DrawBaseMap");
}
