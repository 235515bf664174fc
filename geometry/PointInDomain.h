// Regions bounded by straight edges and circular arcs: point-in and on-edge tests, meeting tests
// with discs, quadrilaterals and other regions, area, centroid and perimeter, script output.
#pragma once

#include <cstdio>

#include "platform/Platform.h"
#include "foundation/FRegion.h"

// One edge of a closed boundary: it runs from its own start point to the start point of the
// next edge (the last edge back to the first). Arcs carry their centre; the radius is the
// distance from the centre to the start point.
class V3D_API CDomainEdge {
public:
    int tag = 0;      // set to 0, not read
    int position = 1; // crossing count: +1 above the test line, -1 below
    int type = 0;     // 0 straight edge, 1 circular arc
    float x = 0;      // start point
    float y = 0;
    float z = 0;  // reserved
    float cx = 0; // centre of an arc
    float cy = 0;
    float cz = 0;      // reserved
    int direction = 1; // arcs: 1 counter-clockwise from start to end, 0 clockwise
};

// Questions about a domain given as n edges. Angles follow the plane-geometry conventions
// (radians, counter-clockwise, directions in [0, 2*pi)). An arc spans the directions from a1
// counter-clockwise to a2, (P1, P2) being (start, end) for a counter-clockwise arc and
// (end, start) for a clockwise one, with a2 raised by 2*pi when below a1.
class V3D_API CPointInDomain {
public:
    // Bounding rectangle found by the last point test.
    float xmin = 0;
    float ymin = 0;
    float xmax = 0;
    float ymax = 0;

    // Fills the first region.GetSize() edges from the region's vertices and bulges.
    void ChangeToEdge(CFRegion& region, CDomainEdge* edges);

    // 1 inside the domain or on its boundary (within tol).
    int Point_In_Domain(int n, const CDomainEdge* edges, float x, float y, float tol);
    // 1 inside the bounding rectangle grown by tol; keeps the rectangle.
    int Point_In_OutLook_Domain(int n, const CDomainEdge* edges, float x, float y, float tol);
    void Get_OutLook_Domain(int n, const CDomainEdge* edges, float& x1, float& y1, float& x2,
                            float& y2);
    void Get_OutLook_One_Edge(const CDomainEdge* e, const CDomainEdge* next, float& x1, float& y1,
                              float& x2, float& y2);
    int Point_On_Edge_Domain(int n, const CDomainEdge* edges, float x, float y, float tol);
    int Point_On_One_Edge(const CDomainEdge* e, const CDomainEdge* next, float x, float y,
                          float tol);
    // 1 when the crossing count is odd.
    int Point_Into_Domain(int n, const CDomainEdge* edges, float x, float y, float tol);
    // Number of crossings of the boundary with the ray from (x, y) towards +x.
    int Find_Cross_Points_H(int n, const CDomainEdge* edges, float x, float y, float tol);
    // Steps of the crossing count, on edges moved so that the test point is the origin: cuts an
    // edge at the line y = 0 (inserting the pieces after pos, in the edge's order of travel;
    // answers their number), sets an edge's side of the line (answers it), and inserts one edge
    // record after a position (answers the new record's position).
    int Break_The_Edge(POSITION pos, const CDomainEdge* e, const CDomainEdge* next, CPtrList* list,
                       float tol);
    int Find_SegmentPosition(CDomainEdge* e, const CDomainEdge* next, float tol);
    POSITION Add_OneBian_AfterPosition(CPtrList* list, int type, float x, float y, float cx,
                                       float cy, int position, int direction, POSITION after);

    float Get_Area(int n, const CDomainEdge* edges);
    void Get_Centroid(int n, const CDomainEdge* edges, float& gx, float& gy);
    float Get_ZhouChang(int n, const CDomainEdge* edges);
    // Signed area and centroid of the triangle (px, py), e's start, next's start.
    void Get_Tri_Area(const CDomainEdge* e, const CDomainEdge* next, float px, float py,
                      float& area, float& gx, float& gy);
    // Signed area and centroid of the circular segment between an arc and its chord (0 and the
    // chord's midpoint for a straight edge).
    void Get_Arc_Para(const CDomainEdge* e, const CDomainEdge* next, float& area, float& gx,
                      float& gy);

    int Test_CrossRegon_Domain_Circle(int n, const CDomainEdge* edges, float cx, float cy, float r,
                                      float tol);
    // Corners (xs[k], ys[k]), k = 0..3, of a convex quadrilateral.
    int Test_CrossRegon_Domain_Rect(int n, const CDomainEdge* edges, const float* xs,
                                    const float* ys, float tol);
    // 1 when an edge of one domain meets an edge of the other or one lies inside the other.
    int Test_CrossRegon_Domain_Domain(int count1, const CDomainEdge* edges1, int count2,
                                      const CDomainEdge* edges2, float tol);

    // Script output of one edge, or of every edge of the domain.
    void Draw_SCR(FILE* file, const CDomainEdge* e, const CDomainEdge* next);
    void Draw_SCR(FILE* file, int n, const CDomainEdge* edges);

    void Swap(float& a, float& b);
};
