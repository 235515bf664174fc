// Closed polygons of double-precision vertices: area, corner and polygon classification,
// orientation, diagonal and point-in tests, ear cutting and a Delaunay triangulation clipped to
// the polygon. Both triangulations write into the polygon's three corner lists.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/GeoKernel.h"

class V3D_API CGeoPolygon : public CGeometryBase {
public:
    enum GEOVERTEXTYPE { VERTEX_UNKNOWN = 0, VERTEX_CONVEX = 1, VERTEX_CONCAVE = 2 };
    enum GEOPOLYGONTYPE { POLYGON_UNKNOWN = 0, POLYGON_CONVEX = 1, POLYGON_CONCAVE = 2 };
    enum GEOPOLYGONDIRECTION {
        DIRECTION_UNKNOWN = 0,
        DIRECTION_CLOCKWISE = 1,
        DIRECTION_COUNTERCLOCKWISE = 2
    };

    // The vertices in boundary order (the last joins the first), owned by the polygon.
    std::vector<CGeoVertex*> m_Vertices;
    // Triangle t is (m_TriP1[t], m_TriP2[t], m_TriP3[t]), indices into m_Vertices; written by
    // the triangulations only.
    std::vector<int32_t> m_TriP1;
    std::vector<int32_t> m_TriP2;
    std::vector<int32_t> m_TriP3;

    CGeoPolygon() {}
    // Copies of n points in array order, with no test for coincident points.
    CGeoPolygon(int n, const CGeoVertex* points);
    CGeoPolygon(int n, const float* x, const float* y, const float* z);
    CGeoPolygon(int n, const double* x, const double* y, const double* z);
    ~CGeoPolygon();
    // A copy would share the owned vertices.
    CGeoPolygon(const CGeoPolygon&) = delete;
    CGeoPolygon& operator=(const CGeoPolygon&) = delete;

    // Appends a copy unless an equal vertex (operator==) is present: the new count, or 0.
    int AddVertex(const CGeoVertex& v);
    // Deletes the vertices; the triangle lists stay.
    void Clear();
    int NumOfTriangles() const { return static_cast<int>(m_TriP1.size()); }

    // Signed area, positive for counter-clockwise order.
    double Area() const;
    int PreviousVertex(int i) const;
    int NextVertex(int i) const;
    GEOVERTEXTYPE PolygonVertexType(int i) const;
    GEOPOLYGONTYPE PolygonType() const;
    // Decided by a vote of the corners, not by the sign of the area.
    GEOPOLYGONDIRECTION PolygonDirection() const;
    void ReversePolygonDirection();
    // 1 when the segment from vertex i to vertex j crosses or touches no side other than those
    // at i and j (whether it runs inside is not tested).
    int Diagonal(int i, int j) const;
    // 1 inside or on the boundary.
    int IsPointIn(const CGeoVertex& p) const;

    // Ear cutting: counter-clockwise triangles in the order cut. 1 done; 0 for fewer than three
    // vertices, an undetermined orientation, or a pass that finds no ear (no triangles kept).
    int Triangulate_CutEar();
    // Delaunay triangulation of the vertices kept where the sides' midpoints lie in the
    // polygon: clockwise triangles. 1 done, 0 for fewer than three vertices.
    int Triangulate_Delauney();

    // 1 when a lies inside or on the circle through b, c, d (0 also for collinear b, c, d).
    static int IsInCircle_New(CGeoVertex a, CGeoVertex b, CGeoVertex c, CGeoVertex d);
    // The same question answered through the perpendicular bisectors of bc and cd.
    static int IsInCircle(CGeoVertex a, CGeoVertex b, CGeoVertex c, CGeoVertex d);

private:
    int Size() const { return static_cast<int>(m_Vertices.size()); }
    double CornerMeasure(int i) const;
    void ClearTriangles();
};
