// The entity tests' document (EntityTest.h) seen in a closer plan view: world (0, 0) at pixel
// (50, 300), 5 pixels per unit, on a 400 x 400 recording memory target behind G_SafeDC; and
// helpers for extents, corners, polylines and transform matrices.
#pragma once

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "EntityTest.h"

namespace v3dtest {

class DrawingTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        view = CFCoor(CFPoint(-10, 60, 0), 5, 1);
        G_SafeDC.m_pDC = &canvas.dc;
    }
    // Takes ent into the drawing: its document the test's document.
    template <class T>
    T& Own(T& ent)
    {
        ent.m_pDXF = &doc;
        return ent;
    }
    std::vector<GdiRecord> Drawn() { return Log(canvas.dc); }
    void ClearLog() { PlatformGdiClearLog(canvas.dc.m_hDC); }

    MemoryTarget canvas{400, 400};
};

// Rectangles compared within a tolerance.
inline ::testing::AssertionResult RectNear(const CFRect& r, float x1, float y1, float x2, float y2,
                                           float tol = 1e-4f)
{
    if (std::fabs(r.x1 - x1) <= tol && std::fabs(r.y1 - y1) <= tol && std::fabs(r.x2 - x2) <= tol &&
        std::fabs(r.y2 - y2) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << r.x1 << ", " << r.y1 << ") - (" << r.x2 << ", " << r.y2 << "), expected ("
           << x1 << ", " << y1 << ") - (" << x2 << ", " << y2 << ")";
}

inline ::testing::AssertionResult PointNear(const CFPoint& p, float x, float y, float z,
                                            float tol = 1e-4f)
{
    if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol && std::fabs(p.z - z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z
                                         << "), expected (" << x << ", " << y << ", " << z << ")";
}

// A polyline vertex: position, bulge, widths, flags.
struct V {
    float x, y;
    float bulge = 0;
    float w1 = 0, w2 = 0;
    int flag = 0;
    float z = 0;
};

// Replaces the polyline's vertices and flags; the rest of the record stays.
inline void Fill(ACAD_POLYLINE& pl, std::initializer_list<V> vertices, int flags)
{
    while (!pl.m_Vertex.IsEmpty())
        delete static_cast<ACAD_POLYLINE::ACAD_VERTEX*>(pl.m_Vertex.RemoveHead());
    pl.Flag = flags;
    for (const V& v : vertices) {
        ACAD_POLYLINE::ACAD_VERTEX vx;
        vx.x = v.x, vx.y = v.y, vx.z = v.z;
        vx.Bulge = v.bulge;
        vx.StartWidth = v.w1, vx.EndWidth = v.w2;
        vx.Flag = v.flag;
        pl.AddVertex(vx);
    }
}

// The matrices of the transform tests, row-major.
struct Mat3 {
    float m[9];
    static Mat3 Diag(float a, float b, float c) { return Mat3{{a, 0, 0, 0, b, 0, 0, 0, c}}; }
    static Mat3 TurnZ(float degrees)
    {
        const float t = degrees * 3.1415927f / 180;
        return Mat3{{std::cos(t), -std::sin(t), 0, std::sin(t), std::cos(t), 0, 0, 0, 1}};
    }
};

} // namespace v3dtest
