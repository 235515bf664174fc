// A field on a regular grid of triangles, shared by the value-field tests and the contour
// benchmark.
#pragma once

#include <functional>

#include "Vantrel3DBIM.h"

namespace v3dtest {

// A field on an n by m grid of unit squares (nodes at integer x, y from the origin), each square
// cut by the diagonal from its lower-left to its upper-right corner into two counter-clockwise
// triangles; value[0] of each node is f(x, y).
inline void GridField(CChang& c, int n, int m, const std::function<float(float, float)>& f,
                      float cell = 1)
{
    c.Clear();
    for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= n; ++i) {
            CChangNode node;
            node.x = i * cell;
            node.y = j * cell;
            node.value[0] = f(node.x, node.y);
            c.m_arrayNode.Add(node);
        }
    auto id = [&](int i, int j) { return j * (n + 1) + i + 1; };
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i) {
            CChangTri a, b;
            a.m_nNode[0] = id(i, j);
            a.m_nNode[1] = id(i + 1, j);
            a.m_nNode[2] = id(i + 1, j + 1);
            b.m_nNode[0] = id(i, j);
            b.m_nNode[1] = id(i + 1, j + 1);
            b.m_nNode[2] = id(i, j + 1);
            c.m_arrayTri.Add(a);
            c.m_arrayTri.Add(b);
        }
}

} // namespace v3dtest
