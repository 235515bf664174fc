// Mesher input: three bytes give the boundary, hole and inner point counts (at most 24, 12
// and 12), then the points (see CoordReader); the constrained Delaunay mesher runs on them and
// its triangles and vertices are read back.
#include "fuzz/FuzzUtil.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    fuzz::CoordReader in(data, size);
    const int nb = in.Byte() % 25, nh = in.Byte() % 13, ni = in.Byte() % 13;
    CGeoCDT g;
    std::vector<int> b, h;
    for (int i = 0; i < nb; ++i) {
        const double x = in.Coord();
        b.push_back(g.Add_Vertex(x, in.Coord()));
    }
    for (int i = 0; i < nh; ++i) {
        const double x = in.Coord();
        h.push_back(g.Add_Vertex(x, in.Coord()));
    }
    for (int i = 0; i < ni; ++i) {
        const double x = in.Coord();
        g.Add_Vertex(x, in.Coord());
    }
    g.Input_Boundary(nb, b.data());
    if (nh > 0) {
        g.Add_Hole(nh, h.data());
        for (int k = 0; k < nh; ++k) g.Add_Edge(h[k], h[(k + 1) % nh]);
    }
    if (g.Generate()) {
        double x0, y0, x1, y1, x2, y2;
        for (int t = 0; t < g.NumOfTriangels(); ++t)
            g.Get_Triangles_Vertex(t, x0, y0, x1, y1, x2, y2);
        for (int i = 0; i < g.NumOfMeshVertices(); ++i) g.Get_Mesh_Vertex(i, x0, y0);
    }
    fuzz::AfterInput();
    return 0;
}
