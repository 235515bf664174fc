// Delaunay mesher of a plane region given as vertices, constraint edges, a boundary polygon and
// holes. Generate splits, once, every constraint edge whose diametral circle holds another
// vertex, triangulates all vertices, keeps the triangles inside the boundary and outside the
// holes, and refines triangles with an angle under 30 degrees in at most two passes. The
// constraint edges count only in the splitting; the triangulation itself is not constrained.
// Triangles come out clockwise.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/GeoKernel.h"
#include "geometry/GeoPolygon.h"

class V3D_API CGeoCDT : public CGeometryBase {
public:
    struct sVertex {
        double x;
        double y;
        int32_t flag; // 0 given by Add_Vertex, 1 inserted by the generator
    };
    struct sEdge {
        int32_t v1;
        int32_t v2;
        int32_t flag; // 0 given by Add_Edge, 1 made by the generator
        int32_t t1;   // triangles on the two sides, -1 for none
        int32_t t2;
    };
    struct sTri {
        int32_t v[3];
        double angle[3]; // interior angles at the corners, radians, once the refinement looked
    };

    CGeoCDT();
    ~CGeoCDT();
    // A copy would share the owned records.
    CGeoCDT(const CGeoCDT&) = delete;
    CGeoCDT& operator=(const CGeoCDT&) = delete;

    // Index of the new input vertex.
    int Add_Vertex(double x, double y);
    // Index of the new input edge between input vertices a and b.
    int Add_Edge(int a, int b);
    // Appends n input vertex indices to the boundary.
    void Input_Boundary(int n, const int* indices);
    // Stores a copy of the n indices as a hole; answers the number of holes.
    int Add_Hole(int n, const int* indices);

    // Prepare, Split_Edge, Form_Delaunay_P and Refine_Delaunay_T, each while the one before
    // succeeded: 1 when all four did.
    int Generate();
    int Prepare();
    int Split_Edge();
    int Form_Delaunay_P();
    int Refine_Delaunay_T();
    int Insert_Constrain_Edge();

    int NumOfTriangels() const;
    // Corners of triangle t (0 <= t < NumOfTriangels()) in corner order.
    void Get_Triangles_Vertex(int t, double& x0, double& y0, double& x1, double& y1, double& x2,
                              double& y2) const;
    // The mesh vertices: the input vertices first, then those the generator inserted.
    int NumOfMeshVertices() const { return static_cast<int>(m_MeshVertices.size()); }
    void Get_Mesh_Vertex(int i, double& x, double& y) const;

private:
    struct sIndex;

    sVertex* Insert_NewVertex(double x, double y);
    sEdge* FindeEdge(std::vector<sEdge*>& list, int a, int b);
    int Insert_Pt_IntoMesh(int i);
    int Form_Edge_List();
    int IsPtEncroachEdge(double x, double y, int a, int b);
    void DeleteEdge(int a, int b);
    sEdge* Insert_NewEdge(int a, int b);
    sTri* Add_Triangle(int a, int b, int c);
    int IsPtVisible(std::vector<sEdge*>& list, int j, int k);
    int IsTriCircumcircleEmpty(sTri* t);
    void Remove_Vertex(int i);
    void Remove_Edge(int i);

    void SplitEdgeRecord(int slot, int k);
    int PlacePoint(double x, double y);
    int SplitOuterSide(double x, double y);
    void ReleaseGenerated();
    void SyncEdges();

    std::vector<sVertex*> m_InputVertices;
    std::vector<sEdge*> m_InputEdges;
    std::vector<int32_t> m_Boundary;
    std::vector<std::vector<int32_t>> m_Holes;
    std::vector<sVertex*> m_MeshVertices;
    std::vector<sEdge*> m_MeshEdges;
    std::vector<sTri*> m_Triangles;
    double m_MaxX;
    double m_MinX;
    double m_MaxY;
    double m_MinY;
    CGeoPolygon m_BoundaryPolygon;
    sIndex* m_pIndex;
};
