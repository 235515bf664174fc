// Internal helpers shared by the sources of contours/.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/FCoor.h"
#include "platform/Platform.h"

namespace v3d_internal {

// Reads one line of any length without its line end (line feed, or carriage return and line
// feed). False when the stream is at its end.
bool ReadWholeLine(FILE* file, std::string& line);

// Directed edges of a triangle net grouped by their start node: for node a, the entries
// first[a] .. first[a + 1] - 1 of the lists, in triangle order and, within a triangle, in edge
// order, so the first entry with end b is the first triangle holding the edge a -> b, at its
// lowest edge number.
struct ChangEdgeIndex {
    // What the index was built from: the net it still describes when these agree.
    int nodes = -1, tris = -1;
    uint64_t print = 0;
    bool active = false;    // consulted by the neighbour search while a trace runs
    std::vector<int> first; // node count + 1 offsets
    std::vector<int> end;   // end node of each directed edge
    std::vector<int> tri;   // its triangle
    std::vector<uint8_t> edge;

    // The triangle holding a -> b (its edge number in k), or -1.
    int Find(int a, int b, int& k) const
    {
        if (a < 0 || b < 0 || a + 1 >= static_cast<int>(first.size())) return -1;
        for (int i = first[a], e = first[a + 1]; i < e; ++i)
            if (end[i] == b) {
                k = edge[i];
                return tri[i];
            }
        return -1;
    }
};

// The colour range of extremes: max - min, or 1 when its size is below 1e-6 (a constant field
// takes the colour of its minimum, or in OpenGL of its maximum).
float ColourRange(float min, float max);

// The paint area of a map or legend: rect's size and text scale 1 on a screen; on a printer the
// page in device pixels and the page height over the screen height.
void PaintArea(CDC* dc, const CRect* rect, int& width, int& height, float& scale);

// The legend's pixel: place, unless the point lies away from both axes (beyond 0.0001) and
// projects strictly inside width by height.
CPoint LegendPlace(const CFPoint& point, const CFCoor* coor, int width, int height, CPoint place);

// Red + 256 green + 65536 blue of a palette index and of a ramp position.
unsigned int AcadColor(int index);
unsigned int RampColor(int t);

} // namespace v3d_internal
