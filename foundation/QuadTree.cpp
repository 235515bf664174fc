/*
 * Files items by bounding box into nested, overlapping boxes and finds the nodes near a query box.
 * Create must supply the root first; until then Insert returns null and Search and GetBox add
 * nothing. Insert walks down from the root and splits leaves as it goes, so nodes appear only
 * along the paths that items take. Search walks the same nodes and skips branches whose box misses
 * the query.
 */
#include "foundation/QuadTree.h"

#include "foundation/OutOfMemory.h"

CWqQuadBox::CWqQuadBox(double ax1, double ay1, double ax2, double ay2)
    : x1(ax1), y1(ay1), x2(ax2), y2(ay2)
{}

CWqQuadBox::CWqQuadBox(float ax1, float ay1, float ax2, float ay2)
    : x1(ax1), y1(ay1), x2(ax2), y2(ay2)
{}

void CWqQuadBox::SetBox(double ax1, double ay1, double ax2, double ay2)
{
    x1 = ax1;
    y1 = ay1;
    x2 = ax2;
    y2 = ay2;
}

int CWqQuadBox::IsValid() const
{
    return (x2 > x1 && y2 > y1) ? 1 : 0;
}

void CWqQuadBox::Inflate(double dw, double dh)
{
    x1 -= dw / 2;
    x2 += dw / 2;
    y1 -= dh / 2;
    y2 += dh / 2;
}

void CWqQuadBox::Split(CWqQuadBox& upperRight, CWqQuadBox& upperLeft, CWqQuadBox& lowerRight,
                       CWqQuadBox& lowerLeft, float ratio) const
{
    // With width 10 and ratio 0.2, w is 6: the left parts span 0 to 6 and the right parts 4 to 10,
    // sharing a strip of 2.
    const double w = Width() * (1 + ratio) / 2;
    const double h = Height() * (1 + ratio) / 2;
    upperRight.SetBox(x2 - w, y2 - h, x2, y2);
    upperLeft.SetBox(x1, y2 - h, x1 + w, y2);
    lowerRight.SetBox(x2 - w, y1, x2, y1 + h);
    lowerLeft.SetBox(x1, y1, x1 + w, y1 + h);
}

int CWqQuadBox::IsInside(const CWqQuadBox& o) const
{
    return (x1 > o.x1 && o.x2 > x2 && y1 > o.y1 && o.y2 > y2) ? 1 : 0;
}

int CWqQuadBox::IsOverlaped(const CWqQuadBox& o) const
{
    return (!(x1 > o.x2) && !(o.x1 > x2) && !(y1 > o.y2) && !(o.y1 > y2)) ? 1 : 0;
}

CWqQuadNode::~CWqQuadNode()
{
    m_data.RemoveAll();
    for (CWqQuadNode*& child : m_pChild) {
        delete child;
        child = nullptr;
    }
}

CWqQuadNode* CWqQuadNode::CreateNode(const CWqQuadBox& box)
{
    CWqQuadNode* node = v3d_internal::NewObject<CWqQuadNode>("CWqQuadNode::CreateNode");
    if (node) node->m_box = box;
    return node;
}

// The node must be a leaf, since the slots are overwritten. On failure all four go back to null:
// HasChild looks only at the first, while the walks follow every slot.
void CWqQuadNode::CreateSubNode(float ratio, int /*depth*/)
{
    CWqQuadBox ur, ul, lr, ll;
    m_box.Split(ur, ul, lr, ll, ratio);
    const CWqQuadBox* boxes[4] = {&ur, &ul, &ll, &lr};
    for (int i = 0; i < 4; ++i) {
        m_pChild[i] = CreateNode(*boxes[i]);
        if (m_pChild[i]) continue;
        // Out of memory: the node stays a leaf.
        for (CWqQuadNode*& child : m_pChild) {
            delete child;
            child = nullptr;
        }
        return;
    }
}

CWqQuadTree::CWqQuadTree() = default;

CWqQuadTree::~CWqQuadTree()
{
    delete m_pRoot;
}

void CWqQuadTree::Create(float x1, float y1, float x2, float y2, int depth, float ratio)
{
    m_nMaxDepth = depth;
    m_dRatio = ratio;
    CWqQuadBox box(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                   static_cast<double>(y2));
    // Half of the growth goes to each side: 0 to 10 with ratio 0.2 becomes -1 to 11. Without
    // growth, items touching the given border would fail Insert's strict test.
    double dw = m_dRatio * box.Width();
    double dh = m_dRatio * box.Height();
    if (box.Width() == 0) dw += QUADTREE_MIN_EXTENT;
    if (box.Height() == 0) dh += QUADTREE_MIN_EXTENT;
    box.Inflate(dw, dh);
    delete m_pRoot;
    m_pRoot = CWqQuadNode::CreateNode(box);
}

CWqQuadNode* CWqQuadTree::Insert(void* item, float x1, float y1, float x2, float y2)
{
    if (!m_pRoot) return nullptr;
    const CWqQuadBox box(x1, y1, x2, y2);
    // InsertNode increments before it compares, so -1 makes the root depth 0; a maximum of 0 keeps
    // all items there.
    return InsertNode(m_pRoot, item, box, -1);
}

CWqQuadNode* CWqQuadTree::InsertNode(CWqQuadNode* node, void* item, const CWqQuadBox& box,
                                     int depth)
{
    if (!box.IsInside(node->m_box)) return nullptr;
    ++depth;
    if (depth < m_nMaxDepth) {
        if (!node->HasChild()) {
            node->CreateSubNode(static_cast<float>(m_dRatio), depth);
            if (!node->HasChild()) return nullptr; // out of memory, reported
        }
        // The first child that fits wins, so an item in the overlap is stored once. If none fits,
        // it stays here although the children now exist.
        for (CWqQuadNode* child : node->m_pChild) {
            if (box.IsInside(child->m_box)) return InsertNode(child, item, box, depth);
        }
    }
    node->AddData(item);
    return node;
}

void CWqQuadTree::Search(float x1, float y1, float x2, float y2, CPtrArray& nodes)
{
    if (!m_pRoot) return;
    SearchNodes(m_pRoot, CWqQuadBox(x1, y1, x2, y2), nodes);
}

void CWqQuadTree::SearchNodes(CWqQuadNode* node, const CWqQuadBox& box, CPtrArray& nodes)
{
    // Items were checked against each box on their way down, so a box that misses the query has no
    // match below it.
    if (!node->m_box.IsOverlaped(box)) return;
    if (node->HasData()) nodes.Add(node);
    if (node->HasChild()) {
        for (CWqQuadNode* child : node->m_pChild) SearchNodes(child, box, nodes);
    }
}

void CWqQuadTree::GetBox(CArray<CWqQuadBox, CWqQuadBox&>& boxes)
{
    if (m_pRoot) GetBoxes(m_pRoot, boxes);
}

void CWqQuadTree::GetBoxes(CWqQuadNode* node, CArray<CWqQuadBox, CWqQuadBox&>& boxes)
{
    if (node->HasChild()) {
        for (CWqQuadNode* child : node->m_pChild) GetBoxes(child, boxes);
    } else {
        boxes.Add(node->m_box);
    }
}
