// Sums of piecewise-linear distributions and small plane-geometry routines on POINT_2D records.
#pragma once

#include <cstdint>

#include "platform/core/Export.h"

// A plane point record. The third member is free for the caller (a tag or an index); no
// routine here reads or writes it.
struct POINT_2D {
    float x;
    float y;
    int32_t tag;
};

// Sum of two piecewise-linear functions (ascending break points, 0 outside their range) over
// the union of their break points. The routine allocates *xs and *ys (nA + nB floats each; the
// caller releases them with delete[]) and always sets *n: the number of break points, or 0 with
// null arrays when the storage could not be had.
V3D_API void add_segment_function(int nA, const float* xA, const float* yA, int nB, const float* xB,
                                  const float* yB, int* n, float** xs, float** ys);
// The same for functions with jumps (left and right values at every break point).
V3D_API void add_segment_function_2(int nA, const float* xA, const float* yLA, const float* yRA,
                                    int nB, const float* xB, const float* yLB, const float* yRB,
                                    int* n, float** xs, float** yL, float** yR);

// Twice the signed area of a, b, c (positive counter-clockwise).
V3D_API float det3_point_2d(const POINT_2D* a, const POINT_2D* b, const POINT_2D* c);
V3D_API float get_dist_point_2d(const POINT_2D* a, const POINT_2D* b);
// Distance from p to the segment a-b.
V3D_API float get_dist_point_segment_2d(const POINT_2D* a, const POINT_2D* b, const POINT_2D* p);
V3D_API float get_dist_point_segment(float x1, float y1, float x2, float y2, float px, float py);

// Largest / smallest of the angles at b, c and a (interior angles for a counter-clockwise
// triangle; 2*pi minus them for a clockwise one).
V3D_API float max_angle_of_tri(const POINT_2D* a, const POINT_2D* b, const POINT_2D* c);
V3D_API float max_angle_of_tri(float x1, float y1, float x2, float y2, float x3, float y3);
V3D_API float min_angle_of_tri(const POINT_2D* a, const POINT_2D* b, const POINT_2D* c);
V3D_API float min_angle_of_tri(float x1, float y1, float x2, float y2, float x3, float y3);
// Larger of the angles at c and at a.
V3D_API float max_angle_of_tri_2(const POINT_2D* a, const POINT_2D* b, const POINT_2D* c);
// Interior angles in degrees at the three vertices.
V3D_API void get_triangle_inter_angle(float x1, float y1, float x2, float y2, float x3, float y3,
                                      float& A1, float& A2, float& A3);

// 1 when the segments a1-a2 and b1-b2 cross; out gets the crossing of their lines (also when the
// answer is 0, unless the lines are parallel).
V3D_API int segment_cross_point(const POINT_2D* a1, const POINT_2D* a2, const POINT_2D* b1,
                                const POINT_2D* b2, POINT_2D* out);

// Position of (px, py) against the polygon: 0 outside, 1 inside, 2 on the boundary at an edge's
// end height, n + 1 on the start vertex of the edge examined, -n on an edge.
V3D_API int in_domain(int n, const float* xs, const float* ys, float px, float py);
// 1 when in_domain gives a non-zero code.
V3D_API int point_in_area(int n, const POINT_2D* polygon, float px, float py);
