// Polygon input of the triangulations: the first byte is the vertex count (at most 64), then
// the vertices (see CoordReader); the polygon is classified, cut into ears and triangulated
// by Delaunay.
#include "fuzz/FuzzUtil.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietReports();
    fuzz::CoordReader in(data, size);
    const int n = in.Byte() % 65;
    std::vector<double> x(n), y(n), z(n, 0.0);
    for (int i = 0; i < n; ++i) {
        x[i] = in.Coord();
        y[i] = in.Coord();
    }
    {
        CGeoPolygon p(n, x.data(), y.data(), z.data());
        p.Area();
        p.PolygonType();
        p.PolygonDirection();
        if (n > 0) {
            p.IsPointIn(CGeoVertex(x[0] / 2, y[n - 1] / 2, 0.0));
            if (n > 2) p.Diagonal(0, n / 2);
        }
        p.Triangulate_CutEar();
    }
    {
        CGeoPolygon p(n, x.data(), y.data(), z.data());
        p.Triangulate_Delauney();
    }
    fuzz::AfterInput();
    return 0;
}
