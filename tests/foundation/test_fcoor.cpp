/*
 * Pins down how CFCoor turns world points into device pixels and back: the rounding, the y flip,
 * the two view angles m_fA and m_fB, and what each setter leaves alone. The tests build their own
 * CFCoor objects and share nothing. The one exception reads the globals G_ConCoor and
 * G_ConCoor_bak in their starting state, so code that runs earlier in the process must not leave
 * them changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeomTestUtil.h"

namespace {

TEST(CFCoorPixels, DefaultPlanViewMapsAndRounds)
{
    CFCoor c;
    // The rows fit adding 0.5 and then cutting toward zero: x = -20 gives -19.5 and so -19. The
    // flip negates y before the 0.5 is added, so y = -2.5 gives 3.
    struct Case {
        float x, y;
        int px, py;
    } cases[] = {
        {10, 20, 10, -19}, // -19.5 rounds toward zero
        {0.5f, 0.5f, 1, 0},  {-0.7f, 0, 0, 0}, {-20, 0, -19, 0},
        {1.5f, -2.5f, 2, 3}, {0.49f, 0, 0, 0},
    };
    for (const Case& k : cases) {
        CPoint a = c.FPtoDP(CFPoint(k.x, k.y, 0));
        CPoint b = c.FP2toDP(CFPoint(k.x, k.y, 0));
        EXPECT_EQ(a.x, k.px) << k.x << "," << k.y;
        EXPECT_EQ(a.y, k.py) << k.x << "," << k.y;
        EXPECT_EQ(b.x, k.px);
        EXPECT_EQ(b.y, k.py);
    }
    // The way back does not undo the rounding: y = 20 went to pixel -19 and returns as 19.
    CFPoint w = c.DPtoFP(CPoint(10, -19));
    EXPECT_EQ(w.x, 10);
    EXPECT_EQ(w.y, 19);
    EXPECT_EQ(w.z, 0);
    EXPECT_EQ(c.FPtoDP(2.5), 3);
    EXPECT_EQ(c.FPtoDP(-2.5), -2);
    EXPECT_DOUBLE_EQ(CFCoor(CFPoint(0, 0, 0), 4, 1).DPtoFP(10), 2.5);
}

TEST(CFCoorPixels, ScaleOriginAndFlipOff)
{
    CFCoor c(CFPoint(100, 50, 0), 2, 0);
    c.m_fB = 1.5707964f; // plan view
    CPoint p = c.FP2toDP(CFPoint(110, 60, 0));
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 20); // y grows with world y when the flip is off
    CFPoint w = c.DPtoFP(p);
    EXPECT_EQ(w.x, 110);
    EXPECT_EQ(w.y, 60);
}

TEST(CFCoorConstruct, ThreeArgumentFormIsFrontElevation)
{
    // The point's z of 7 is dropped from the origin. With both angles 0, FPtoDP draws z upward,
    // while FP2toDP ignores the angles and still draws y.
    CFCoor c(CFPoint(0, 0, 7), 1, 1);
    EXPECT_EQ(c.GetOrigin().z, 0);
    EXPECT_EQ(c.m_fA, 0);
    EXPECT_EQ(c.m_fB, 0);
    CPoint a = c.FPtoDP(CFPoint(10, 20, 5));
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, -4); // v = z = 5
    CPoint b = c.FP2toDP(CFPoint(10, 20, 5));
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, -19);

    CFCoor d;
    EXPECT_EQ(d.GetScale(), 1);
    EXPECT_EQ(d.IsReverseY(), 1);
    EXPECT_EQ(d.m_fB, 1.5707964f);
    EXPECT_EQ(G_ConCoor.m_fB, 1.5707964f);
    EXPECT_EQ(G_ConCoor_bak.GetScale(), 1);
}

TEST(CFCoorState, SettersKeepOriginZAnglesAndViewRectangle)
{
    CFCoor c;
    EXPECT_TRUE(c.m_rcView.IsRectNull());
    c.m_Origin.z = 3;
    c.m_fA = 0.25f;
    c.m_rcView = CRect(1, 2, 3, 4);
    c.Init(CFPoint(5, 6, 9), 2, 1);
    c.SetOrigin(CFPoint(7, 8, 10));
    EXPECT_EQ(c.GetOrigin().x, 7);
    EXPECT_EQ(c.GetOrigin().z, 3);
    EXPECT_EQ(c.m_fA, 0.25f);
    EXPECT_EQ(c.GetScale(), 2);
    EXPECT_EQ(c.DPtoFP(CPoint(0, 0)).z, 3);
    CFCoor copy(c), assigned;
    assigned = c;
    EXPECT_EQ(copy.m_rcView, CRect(1, 2, 3, 4));
    EXPECT_EQ(assigned.m_rcView, CRect(1, 2, 3, 4));
    EXPECT_EQ(c.m_rcView, CRect(1, 2, 3, 4));

    // The flag keeps only its low byte, so 256 becomes 0 and 0x1FF becomes 255.
    c.SetReverse(256);
    EXPECT_EQ(c.IsReverseY(), 0);
    c.SetReverse(0x1FF);
    EXPECT_EQ(c.IsReverseY(), 255);
}

TEST(CFCoorProjection, ProjectAndInvert)
{
    CFCoor c;
    float x, y, z;
    c.FanTouYing2Dto3D(3, 4, 0.5f, 0, x, y, z); // horizontal view
    EXPECT_FLOAT_EQ(z, 4);
    EXPECT_FLOAT_EQ(x, 3 * cosf(0.5f));
    EXPECT_FLOAT_EQ(y, 3 * sinf(0.5f));
    c.FanTouYing2Dto3D(3, 4, 0, 1.5707964f, x, y, z);
    EXPECT_NEAR(x, 3, 1e-5);
    EXPECT_NEAR(y, 4, 1e-5);
    EXPECT_EQ(z, 0);

    float u, v;
    c.TouYing3Dto2D(1, 2, 3, 0, 0, u, v);
    EXPECT_FLOAT_EQ(u, 1);
    EXPECT_FLOAT_EQ(v, 3);
    CFPoint pt = c.PointTouYing(CFPoint(1, 2, 3));
    EXPECT_NEAR(pt.x, 1, 1e-6);
    EXPECT_NEAR(pt.y, 2, 1e-6);
    EXPECT_EQ(pt.z, 0);

    CFCoor plan;
    plan.m_Origin.z = 5;
    EXPECT_EQ(plan.DPtoFP3(CPoint(3, -4)).z, 0);

    // In a turned and tilted view a point on z = 0 comes back from its pixel.
    CFCoor t;
    // At scale 100 a pixel is 0.01 units, so the tolerance of 0.02 leaves two pixels for rounding.
    t.SetScale(100);
    t.m_fA = 0.5f;
    t.m_fB = 1.0f;
    const CFPoint pts[] = {{1, 2, 0}, {-3, 0.5f, 0}, {0, -1, 0}};
    for (const CFPoint& p : pts) {
        CFPoint back = t.DPtoFP3(t.FPtoDP(p));
        EXPECT_NEAR(back.x, p.x, 0.02) << p.x << "," << p.y;
        EXPECT_NEAR(back.y, p.y, 0.02) << p.x << "," << p.y;
        EXPECT_EQ(back.z, 0);
    }
}

TEST(CFCoorRect, PixelRectanglesBothWays)
{
    CFCoor c;
    // The flip swaps top and bottom, and the rectangle comes back sorted: y = 20 becomes the top,
    // -19.
    CRect r = c.FPtoDP(CFRect(0, 0, 10, 20));
    EXPECT_EQ(r, CRect(0, -19, 10, 0));
    CFRect w = c.DPtoFP(r);
    EXPECT_EQ(w.x1, 0);
    EXPECT_EQ(w.y1, 0);
    EXPECT_EQ(w.x2, 10);
    EXPECT_EQ(w.y2, 19);
}

} // namespace
