// The document's drawing, extents, OpenGL output and hit tests: walks over the entity list that
// call each entity's own operation, with the quadtree to find the entities of a view or a pick.
#include <cmath>
#include <new>
#include <vector>

#include "dxf/model/DxfModel.h"
#include "foundation/OutOfMemory.h"
#include "render/EntityFrame.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"

namespace {

bool IsEmptyClip(const CRect& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

// The view angles of plan view, in which the pick region is in the quadtree's coordinates.
bool IsPlanView(float a, float b)
{
    return std::fabs(a) < 1e-6f && std::fabs(b - 1.5707964f) < 1e-6f;
}

ACAD_ENTITY* Entity(void* p)
{
    return static_cast<ACAD_ENTITY*>(p);
}

// A text drawn on an opaque background waits until everything else is drawn.
bool IsDeferred(ACAD_ENTITY* e)
{
    return e->GetType() == ACAD_TEXT_TYPE && static_cast<ACAD_TEXT*>(e)->Opaque != 0;
}

// One plan-view draw: the entities met, with the opaque texts kept back for the end.
class PlanDraw {
public:
    PlanDraw(DXF* d, CDC* pDC) : m_doc(d), m_pDC(pDC) {}
    void Entity(ACAD_ENTITY* e)
    {
        e->m_pDXF = m_doc;
        if (IsDeferred(e)) {
            try {
                m_deferred.push_back(e);
                return;
            } catch (const std::bad_alloc&) {
                v3d_internal::ReportOutOfMemory("DXF::Draw");
            }
        }
        e->Draw(m_pDC, m_doc->m_pCoor, 0, 0);
    }
    void Deferred()
    {
        for (ACAD_ENTITY* e : m_deferred) e->Draw(m_pDC, m_doc->m_pCoor, 0, 0);
    }

private:
    DXF* m_doc;
    CDC* m_pDC;
    std::vector<ACAD_ENTITY*> m_deferred;
};

// Runs f on the entities of the nodes the quadtree finds for the world box, in node order.
template <class F>
void ForEachInNodes(CWqQuadTree* tree, const CFRect& box, F f)
{
    CPtrArray nodes;
    tree->Search(box.x1, box.y1, box.x2, box.y2, nodes);
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        CWqQuadNode* node = static_cast<CWqQuadNode*>(nodes[i]);
        if (!f(node)) return;
    }
}

} // namespace

void DXF::CheckQuadTree()
{
    if (m_pQuadTree == nullptr) return;
    const INT_PTR n = m_EntityList.GetCount();
    void* head = n > 0 ? m_EntityList.GetHead() : nullptr;
    void* tail = n > 0 ? m_EntityList.GetTail() : nullptr;
    if (n != m_nTreeCount || head != m_pTreeHead || tail != m_pTreeTail) DeleteQuadTree();
}

CFRect DXF::GetFRect()
{
    CFRect r;
    bool first = true;
    for (POSITION pos = m_EntityList.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* e = Entity(m_EntityList.GetNext(pos));
        e->m_pDXF = this;
        const CFRect er = e->GetFRect();
        r = first ? er : (r | er);
        first = false;
    }
    return r;
}

CFRect DXF::GetFRect3D(float a, float b)
{
    CFRect r;
    bool first = true;
    for (POSITION pos = m_EntityList.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* e = Entity(m_EntityList.GetNext(pos));
        e->m_pDXF = this;
        const CFRect er = e->GetFRect3D(a, b);
        r = first ? er : (r | er);
        first = false;
    }
    return r;
}

void DXF::CreateQuadTree()
{
    DeleteQuadTree();
    const CFRect ext = GetFRect();
    CWqQuadTree* tree = v3d_internal::NewObject<CWqQuadTree>("DXF::CreateQuadTree");
    if (tree == nullptr) return;
    tree->Create(ext.x1, ext.y1, ext.x2, ext.y2, G_cCADPlatOption.m_nQuadTreeDepth,
                 G_cCADPlatOption.m_fQuadTreeRatio);
    for (POSITION pos = m_EntityList.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* e = Entity(m_EntityList.GetNext(pos));
        e->m_pDXF = this;
        const CFRect r = e->GetFRect();
        if (tree->Insert(e, r.x1, r.y1, r.x2, r.y2) == nullptr) m_TreeLeftOut.Add(e);
    }
    m_pQuadTree = tree;
    m_nTreeCount = m_EntityList.GetCount();
    m_pTreeHead = m_nTreeCount > 0 ? m_EntityList.GetHead() : nullptr;
    m_pTreeTail = m_nTreeCount > 0 ? m_EntityList.GetTail() : nullptr;
}

void DXF::Draw(CDC* pDC, CFCoor* pCoor, CRect rect)
{
    m_pCoor = pCoor;
    Draw(pDC, rect);
}

void DXF::Draw(CDC* pDC, CRect rect)
{
    if (!m_bMemDxf || pDC == nullptr || m_pCoor == nullptr) return;
    pDC->SetBkMode(TRANSPARENT);
    G_SafeDC.m_pDC = pDC;
    CheckQuadTree();
    PlanDraw draw(this, pDC);
    const bool emptyClip = IsEmptyClip(rect);
    if (m_pQuadTree != nullptr && !emptyClip) {
        // The nodes that meet the view grown by the margin, so that nothing along the border
        // of the view is lost to the looseness of the node boxes.
        CRect view = rect;
        view.InflateRect(G_cCADPlatOption.m_nCullMargin, G_cCADPlatOption.m_nCullMargin);
        const CFRect world = m_pCoor->DPtoFP(view);
        ForEachInNodes(m_pQuadTree, world, [&](CWqQuadNode* node) {
            if (G_cCADPlatOption.m_bSimplifyDocument) {
                const CFRect box(
                    static_cast<float>(node->m_box.x1), static_cast<float>(node->m_box.y1),
                    static_cast<float>(node->m_box.x2), static_cast<float>(node->m_box.y2));
                const CRect px = m_pCoor->FPtoDP(box);
                const int size = std::max(std::abs(px.Width()), std::abs(px.Height()));
                if (size <= G_cCADPlatOption.m_nDocSkipPixels) return true;
                if (size <= G_cCADPlatOption.m_nDocBoxPixels) {
                    ::Rectangle(pDC->m_hDC, px.left, px.top, px.right, px.bottom);
                    return true;
                }
            }
            for (INT_PTR i = 0; i < node->m_data.GetSize(); ++i)
                draw.Entity(Entity(node->m_data[i]));
            return true;
        });
        for (INT_PTR i = 0; i < m_TreeLeftOut.GetSize(); ++i) draw.Entity(Entity(m_TreeLeftOut[i]));
    } else {
        const CFRect world = m_pCoor->DPtoFP(rect);
        for (POSITION pos = m_EntityList.GetHeadPosition(); pos != nullptr;) {
            ACAD_ENTITY* e = Entity(m_EntityList.GetNext(pos));
            e->m_pDXF = this;
            if (!emptyClip && !v3d_internal::ExtentMeetsView(e->GetFRect(), world)) continue;
            draw.Entity(e);
        }
    }
    draw.Deferred();
}

void DXF::Draw3D(CDC* pDC, CFCoor* pCoor, float a, float b)
{
    m_pCoor = pCoor;
    if (!m_bMemDxf || pDC == nullptr) return;
    pDC->SetBkMode(TRANSPARENT);
    G_SafeDC.m_pDC = pDC;
    for (POSITION pos = m_EntityList.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* e = Entity(m_EntityList.GetNext(pos));
        e->m_pDXF = this;
        e->Draw3D(pDC, pCoor, a, b);
    }
}

void DXF::Draw3D_Opengl(CDC* pDC)
{
    if (!m_bMemDxf) return;
    for (POSITION pos = m_EntityList.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* e = Entity(m_EntityList.GetNext(pos));
        e->m_pDXF = this;
        e->Draw3D_Opengl();
        if (pDC != nullptr && e->GetType() == ACAD_TEXT_TYPE)
            static_cast<ACAD_TEXT*>(e)->Draw3D_Opengl(pDC);
    }
}

int DXF::HitTest(const CFRegion& region, int mode, float a, float b)
{
    CheckQuadTree();
    if (m_pQuadTree == nullptr || !G_cCADPlatOption.m_bQuadTreeHitTest || !IsPlanView(a, b)) {
        for (POSITION pos = m_EntityList.GetHeadPosition(); pos != nullptr;) {
            ACAD_ENTITY* e = Entity(m_EntityList.GetNext(pos));
            e->m_pDXF = this;
            const int hit = e->HitTest(region, mode, a, b);
            if (mode == 1 && !hit) return 0;
            if (mode != 1 && hit) return 1;
        }
        return mode == 1 ? 1 : 0;
    }
    // The candidates: the entities of the nodes that meet the pick region's box, and those the
    // tree could not hold whose extents meet it. An entity wholly inside the region is always
    // one, so a window selection with any entity left over answers 0 at once; no candidates
    // at all hit nothing, in both modes.
    if (region.GetSize() == 0) return 0;
    CFPoint lo(region[0].x, region[0].y, 0), hi = lo;
    region.GetRect(lo, hi);
    const CFRect box(lo, hi);
    std::vector<ACAD_ENTITY*> candidates;
    try {
        ForEachInNodes(m_pQuadTree, box, [&](CWqQuadNode* node) {
            for (INT_PTR i = 0; i < node->m_data.GetSize(); ++i)
                candidates.push_back(Entity(node->m_data[i]));
            return true;
        });
        for (INT_PTR i = 0; i < m_TreeLeftOut.GetSize(); ++i) {
            ACAD_ENTITY* e = Entity(m_TreeLeftOut[i]);
            e->m_pDXF = this;
            if (v3d_internal::ExtentMeetsView(e->GetFRect(), box)) candidates.push_back(e);
        }
    } catch (const std::bad_alloc&) {
        v3d_internal::ReportOutOfMemory("DXF::HitTest");
        return 0;
    }
    if (candidates.empty()) return 0;
    if (mode == 1 && static_cast<INT_PTR>(candidates.size()) < m_EntityList.GetCount()) return 0;
    for (ACAD_ENTITY* e : candidates) {
        e->m_pDXF = this;
        const int hit = e->HitTest(region, mode, a, b);
        if (mode == 1 && !hit) return 0;
        if (mode != 1 && hit) return 1;
    }
    return mode == 1 ? 1 : 0;
}

int DXF::HitTest(const CFRect& rect, int mode, float a, float b)
{
    return HitTest(CFRegion(rect), mode, a, b);
}
