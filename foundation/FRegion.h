// CFRegion: a closed plane boundary of straight and arc edges, a list of CFShoot vertices.
//
// For n vertices V0 .. Vn-1 edge i runs from Vi to Vi+1 and the closing edge from Vn-1 to V0;
// each edge carries the bulge c of the vertex it leaves. Operations that walk the edges take the
// closing edge first, then edges 0 .. n-2.
//
// Archive form: a 4-byte little-endian vertex count, then each vertex as 16 bytes (x, y, z, c).
#pragma once

#include "platform/Platform.h"
#include "platform/core/Archive.h"
#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "foundation/FShape.h"

class V3D_API CFRegion : public CArray<CFShoot, CFShoot> {
public:
    CFRegion() = default;
    // n vertices with x and y from pts, z = 0 and c = 0.
    CFRegion(const CFPoint* pts, int n);
    // The four corners (x1, y1), (x2, y1), (x2, y2), (x1, y2): counter-clockwise when sorted.
    CFRegion(const CFRect& r);
    CFRegion(const CFRegion& r);
    ~CFRegion() override = default;

    // Resize to n vertices, x and y from the arrays, c = 0; a vertex kept from before keeps its z.
    void Init(const CFPoint* pts, int n);
    void Init(const float* x, const float* y, int n);
    // Copy of r's vertices; copying a region onto itself changes nothing.
    void Init(const CFRegion& r);
    CFRegion& operator=(const CFRegion& r);

    // Inside by the parity of ray crossings (toward increasing x); 0 for an empty region.
    int InRegion(const CFPoint& p) const;
    // InRegion(p); tol is not used.
    int HitTest(const CFPoint& p, float tol) const;
    // 1 when the whole shape lies inside the region: its defining points inside and its curve
    // not crossing the boundary.
    int InRegion(const CFShape& s) const;
    // Same number of vertices, each within tol (x, y, z, and c), in the same order.
    int Similar(const CFRegion& r, float tol) const;
    // Crossing points of the shape with the boundary written to pts (room for two per edge):
    // their count, or -1 for a coincident edge.
    int Intersect(const CFShape& s, CFPoint* pts) const;
    // Crossing points of the two boundaries; first != 0 stops as soon as some are found.
    int Intersect(const CFRegion& r, CFPoint* pts, int first) const;
    // whole != 0: every vertex of r inside this region; whole = 0: the regions overlap.
    int Intersect(const CFRegion& r, int whole) const;
    // Pick by the box spanned by p1 and p2 (crossing pick for a box drawn leftwards).
    int Contain(const CFPoint& p1, const CFPoint& p2) const;
    // Extent over all edges (x and y of lo and hi); an empty region leaves them unchanged.
    void GetRect(CFPoint& lo, CFPoint& hi) const;
    // 1 when the boundary runs counter-clockwise (positive signed area, arc edges included);
    // 0 for fewer than three vertices.
    int IsOrder() const;

    CFRegion& Offset(const CFPoint& p);
    CFRegion& Rotate(const CFPoint& c, double a);
    CFRegion& Mirror(const CFPoint& p1, const CFPoint& p2);
    CFRegion& Stretch(const CFPoint& c, double k);
    void Serialize(CArchive& ar) override;

    // Whether the ray from (px, py) toward increasing x crosses the edge from (sx, sy) to
    // (ex, ey) with bulge c.
    static int ray_cross_edge(float px, float py, float sx, float sy, float ex, float ey, double c);

private:
    // Edge i as a shape: i = -1 or i = n-1 is the closing edge.
    CFShape Edge(INT_PTR i) const;
};
