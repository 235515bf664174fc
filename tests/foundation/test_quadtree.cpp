#include <gtest/gtest.h>

#include <vector>

#include "Vantrel3DBIM.h"

namespace {

struct BoxRow {
    double x1, y1, x2, y2;
};

// Ratios are floats (0.2f), so the boxes are exact only to float precision.
void ExpectBox(const CWqQuadBox& b, const BoxRow& r, const char* what)
{
    EXPECT_NEAR(b.x1, r.x1, 1e-4) << what;
    EXPECT_NEAR(b.y1, r.y1, 1e-4) << what;
    EXPECT_NEAR(b.x2, r.x2, 1e-4) << what;
    EXPECT_NEAR(b.y2, r.y2, 1e-4) << what;
}

int DepthOf(const CWqQuadTree& tree, const CWqQuadNode* target)
{
    // Walks down from the root along the children whose box holds the target's box.
    int depth = 0;
    const CWqQuadNode* node = tree.m_pRoot;
    while (node && node != target) {
        const CWqQuadNode* next = nullptr;
        for (const CWqQuadNode* c : node->m_pChild) {
            if (c && !(target->m_box.x1 < c->m_box.x1) && !(target->m_box.x2 > c->m_box.x2) &&
                !(target->m_box.y1 < c->m_box.y1) && !(target->m_box.y2 > c->m_box.y2)) {
                next = c;
                break;
            }
        }
        node = next;
        ++depth;
    }
    return node ? depth : -1;
}

TEST(QuadBox, TestsAndSplit)
{
    const CWqQuadBox outer(0.0, 0.0, 10.0, 10.0);
    struct Row {
        CWqQuadBox box;
        int inside, overlap;
    };
    const Row rows[] = {
        {CWqQuadBox(1.0, 1.0, 9.0, 9.0), 1, 1},
        {CWqQuadBox(0.0, 1.0, 9.0, 9.0), 0, 1},     // touching side: not strictly inside
        {CWqQuadBox(10.0, 10.0, 12.0, 12.0), 0, 1}, // touching corner meets
        {CWqQuadBox(10.5, 1.0, 12.0, 2.0), 0, 0},
        {CWqQuadBox(5.0f, 5.0f, 5.0f, 5.0f), 1, 1}, // a point
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.box.IsInside(outer), r.inside) << r.box.x1 << "," << r.box.y1;
        EXPECT_EQ(r.box.IsOverlaped(outer), r.overlap) << r.box.x1 << "," << r.box.y1;
    }
    EXPECT_EQ(outer.IsValid(), 1);
    EXPECT_EQ(CWqQuadBox(1.0, 1.0, 1.0, 5.0).IsValid(), 0);

    CWqQuadBox ur, ul, lr, ll;
    outer.Split(ur, ul, lr, ll, 0.2f);
    ExpectBox(ur, {4, 4, 10, 10}, "upper right");
    ExpectBox(ul, {0, 4, 6, 10}, "upper left");
    ExpectBox(lr, {4, 0, 10, 6}, "lower right");
    ExpectBox(ll, {0, 0, 6, 6}, "lower left");
}

TEST(QuadTree, RootAndChildBoxes)
{
    CWqQuadTree tree;
    EXPECT_EQ(tree.m_pRoot, nullptr);
    int item = 0;
    EXPECT_EQ(tree.Insert(&item, 1, 1, 2, 2), nullptr); // never created: nothing stored
    tree.Create(0, 0, 100, 100, 10, 0.2f);
    ExpectBox(tree.m_pRoot->m_box, {-10, -10, 110, 110}, "root");
    ASSERT_NE(tree.Insert(&item, 1, 1, 2, 2), nullptr);
    ASSERT_EQ(tree.m_pRoot->HasChild(), 1);
    ExpectBox(tree.m_pRoot->m_pChild[0]->m_box, {38, 38, 110, 110}, "upper right child");
    ExpectBox(tree.m_pRoot->m_pChild[1]->m_box, {-10, 38, 62, 110}, "upper left child");
    ExpectBox(tree.m_pRoot->m_pChild[2]->m_box, {-10, -10, 62, 62}, "lower left child");
    ExpectBox(tree.m_pRoot->m_pChild[3]->m_box, {38, -10, 110, 62}, "lower right child");
}

TEST(QuadTree, InsertDepths)
{
    CWqQuadTree tree;
    // Ratio 0.25 keeps the boxes exact: the root is (-12.5, -12.5, 112.5, 112.5).
    tree.Create(0, 0, 100, 100, 10, 0.25f);
    int a = 0, b = 0, c = 0, d = 0;
    // Touching the root's box: stored nowhere.
    EXPECT_EQ(tree.Insert(&a, -12.5f, 0, 5, 5), nullptr);
    EXPECT_EQ(tree.Insert(&a, 0, 0, 5, 112.5f), nullptr);
    // A point strictly inside sinks to the maximum depth.
    CWqQuadNode* deep = tree.Insert(&b, 20, 20, 20, 20);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(DepthOf(tree, deep), 10);
    EXPECT_EQ(deep->HasChild(), 0);
    // On the root's centre lines: the overlap lets the upper-right child hold it.
    CWqQuadNode* centre = tree.Insert(&c, 49, 49, 51, 51);
    ASSERT_NE(centre, nullptr);
    EXPECT_NE(centre, tree.m_pRoot);
    // Too wide for any child: stays in the root, which still got its children.
    CWqQuadNode* wide = tree.Insert(&d, -5, 10, 105, 20);
    EXPECT_EQ(wide, tree.m_pRoot);
    EXPECT_EQ(tree.m_pRoot->m_data.GetSize(), 1);
    EXPECT_EQ(tree.m_pRoot->m_data[0], &d);
}

TEST(QuadTree, SearchOrderAndTouching)
{
    CWqQuadTree tree;
    tree.Create(0, 0, 100, 100, 2, 0.2f);
    int ur = 0, ll = 0, root = 0;
    CWqQuadNode* nUR = tree.Insert(&ur, 90, 90, 91, 91);
    CWqQuadNode* nLL = tree.Insert(&ll, 1, 1, 2, 2);
    CWqQuadNode* nRoot = tree.Insert(&root, 5, 5, 95, 95);
    ASSERT_EQ(nRoot, tree.m_pRoot);

    CPtrArray found;
    tree.Search(-50, -50, 200, 200, found);
    // A node before its children; children upper right first.
    ASSERT_EQ(found.GetSize(), 3);
    EXPECT_EQ(found[0], nRoot);
    EXPECT_EQ(found[1], nUR);
    EXPECT_EQ(found[2], nLL);

    // Appends without clearing; a query touching a node's box along an edge finds it.
    const CWqQuadBox& b = nUR->m_box;
    tree.Search(static_cast<float>(b.x2), 95, static_cast<float>(b.x2) + 5, 96, found);
    ASSERT_EQ(found.GetSize(), 5);
    EXPECT_EQ(found[3], nRoot);
    EXPECT_EQ(found[4], nUR);

    CArray<CWqQuadBox, CWqQuadBox&> leaves;
    tree.GetBox(leaves);
    EXPECT_GT(leaves.GetSize(), 4);

    // Create again drops everything.
    tree.Create(0, 0, 10, 10, 10, 0.2f);
    CPtrArray none;
    tree.Search(-100, -100, 100, 100, none);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST(QuadTree, FlatBoxStillHoldsItsItems)
{
    // Every item on the line x = 5: the tree's box has zero width.
    CWqQuadTree tree;
    tree.Create(5, 0, 5, 100, 10, 0.2f);
    EXPECT_GT(tree.m_pRoot->m_box.Width(), 0.0);
    int items[3] = {};
    std::vector<CWqQuadNode*> nodes;
    for (int i = 0; i < 3; ++i) {
        CWqQuadNode* n = tree.Insert(&items[i], 5, 10.0f * i + 1, 5, 10.0f * i + 5);
        ASSERT_NE(n, nullptr) << i;
        nodes.push_back(n);
    }
    CPtrArray found;
    tree.Search(5, 0, 5, 100, found);
    int held = 0;
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        held += static_cast<int>(static_cast<CWqQuadNode*>(found[i])->m_data.GetSize());
    EXPECT_EQ(held, 3);

    // A single point box too.
    CWqQuadTree point;
    point.Create(7, 7, 7, 7, 10, 0.2f);
    int p = 0;
    EXPECT_NE(point.Insert(&p, 7, 7, 7, 7), nullptr);
}

} // namespace
