// Loose quadtree of opaque item pointers.
//
// An item is stored in the deepest node whose box strictly holds the item's box. Child boxes
// overlap their siblings by the looseness ratio, so small items straddling a split line still
// sink deep. The tree keeps no item boxes: Search returns candidate nodes, and the caller tests
// the items of each node against its own geometry.
#pragma once

#include "platform/Platform.h"

class V3D_API CWqQuadBox {
public:
    double x1 = 0, y1 = 0; // lower corner
    double x2 = 0, y2 = 0; // upper corner

    CWqQuadBox() = default;
    CWqQuadBox(double ax1, double ay1, double ax2, double ay2);
    CWqQuadBox(float ax1, float ay1, float ax2, float ay2);

    void SetBox(double ax1, double ay1, double ax2, double ay2);
    int IsValid() const;
    double Width() const { return x2 - x1; }
    double Height() const { return y2 - y1; }
    // Moves each side outward by half of dw (left, right) and dh (bottom, top).
    void Inflate(double dw, double dh);
    // Four parts of (1 + ratio) / 2 of the width and height, each anchored at its own corner.
    void Split(CWqQuadBox& upperRight, CWqQuadBox& upperLeft, CWqQuadBox& lowerRight,
               CWqQuadBox& lowerLeft, float ratio) const;
    // 1 when this box lies strictly inside other (touching sides do not count).
    int IsInside(const CWqQuadBox& other) const;
    // 1 when the closed boxes meet (touching counts).
    int IsOverlaped(const CWqQuadBox& other) const;
};

class V3D_API CWqQuadNode {
public:
    CWqQuadBox m_box;
    CPtrArray m_data; // items in insertion order, not owned
    // Children, all null or all set: upper right, upper left, lower left, lower right.
    CWqQuadNode* m_pChild[4] = {nullptr, nullptr, nullptr, nullptr};

    CWqQuadNode() = default;
    ~CWqQuadNode();
    CWqQuadNode(const CWqQuadNode&) = delete;
    CWqQuadNode& operator=(const CWqQuadNode&) = delete;

    static CWqQuadNode* CreateNode(const CWqQuadBox& box);
    // Splits the box with ratio and creates the four children (depth is not used).
    void CreateSubNode(float ratio, int depth);
    int HasChild() const { return m_pChild[0] != nullptr; }
    int HasData() const { return m_data.GetSize() > 0; }
    void AddData(void* item) { m_data.Add(item); }
};

// Smallest extent the tree's box gets in x and in y: a box of zero width or height (all items
// on one line) is grown by this much as well, so that such items can still be held strictly.
constexpr double QUADTREE_MIN_EXTENT = 1.0e-3;

class V3D_API CWqQuadTree {
public:
    CWqQuadTree();
    virtual ~CWqQuadTree();
    // Trees own their nodes; copying one is not supported.
    CWqQuadTree(const CWqQuadTree&) = delete;
    CWqQuadTree& operator=(const CWqQuadTree&) = delete;

    // Discards any previous tree and starts a new one over the box, inflated by ratio of its
    // width and height (and by QUADTREE_MIN_EXTENT where the box is flat).
    void Create(float x1, float y1, float x2, float y2, int depth, float ratio);
    // The node that received the item, or null when its box is not strictly inside the root's.
    CWqQuadNode* Insert(void* item, float x1, float y1, float x2, float y2);
    // Appends (without clearing) every node holding items whose box meets the query box,
    // depth-first, a node before its children.
    void Search(float x1, float y1, float x2, float y2, CPtrArray& nodes);
    // Appends the boxes of all leaf nodes, depth-first.
    void GetBox(CArray<CWqQuadBox, CWqQuadBox&>& boxes);

    CWqQuadNode* m_pRoot = nullptr;
    int m_nMaxDepth = 10;
    double m_dRatio = 0.2;
    int m_nReserved = -1;

protected:
    CWqQuadNode* InsertNode(CWqQuadNode* node, void* item, const CWqQuadBox& box, int depth);
    void SearchNodes(CWqQuadNode* node, const CWqQuadBox& box, CPtrArray& nodes);
    void GetBoxes(CWqQuadNode* node, CArray<CWqQuadBox, CWqQuadBox&>& boxes);
};
