// Allocation failures inside foundation entry points: reported with code 301, answered with
// the failure value, nothing thrown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "Vantrel3DBIM.h"
#include "platform/wnd/PlatformTest.h"
#include "tests/common/AllocSweep.h"

TEST(OutOfMemory, QuadTreeInsertWithoutRoomForChildrenAnswersNullAndReports)
{
    CWqQuadTree tree;
    tree.Create(0, 0, 100, 100, 4, 0.2f);
    const int savedCode = QV_ERROR_CODE;
    QV_ERROR_CODE = 0;
    PlatformClearMessageBoxLog();
    {
        // The first allocation of the insert is the first child of the root.
        v3dtest::AllocFailure fail(0);
        EXPECT_EQ(tree.Insert(nullptr, 10, 10, 11, 11), nullptr);
        EXPECT_EQ(fail.Refused(), 1);
    }
    EXPECT_EQ(QV_ERROR_CODE, 301);
    ASSERT_FALSE(PlatformMessageBoxLog().empty());
    EXPECT_EQ(PlatformMessageBoxLog().back().text, "Out of memery in CWqQuadNode::CreateNode");
    // The root stayed a leaf, and the tree works once memory is there again.
    EXPECT_FALSE(tree.m_pRoot->HasChild());
    EXPECT_NE(tree.Insert(nullptr, 10, 10, 11, 11), nullptr);
    EXPECT_TRUE(tree.m_pRoot->HasChild());
    QV_ERROR_CODE = savedCode;
}

TEST(OutOfMemory, RegionMeetingAndPermutationReportAndAnswerTheirFailureValue)
{
    auto crossing = [] {
        auto regions = std::make_unique<std::pair<CFRegion, CFRegion>>();
        const float h[8] = {-1, 1, 5, 1, 5, 3, -1, 3}, v[8] = {1, -1, 3, -1, 3, 5, 1, 5};
        for (int i = 0; i < 8; i += 2) {
            regions->first.Add(CFShoot(h[i], h[i + 1], 0));
            regions->second.Add(CFShoot(v[i], v[i + 1], 0));
        }
        return regions;
    };
    v3dtest::SweepAllocations(
        crossing, [](std::pair<CFRegion, CFRegion>& r) { return r.first.Intersect(r.second, 0); },
        0, "CFRegion::Intersect");
    int order[40];
    v3dtest::SweepAllocations([] { return std::make_unique<int>(0); },
                              [&](int&) { return RandomArray(40, order); }, -1, "RandomArray");
}
