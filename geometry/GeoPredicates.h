// Exact plane predicates for the mesher: the sign of the orientation and in-circle
// determinants of points given as doubles, decided without rounding. A floating-point
// evaluation answers when its error bound shows the sign; otherwise the determinant is
// recomputed in expansion arithmetic (sums of non-overlapping doubles), which is exact.
// Not part of the folder's public headers.
#pragma once

namespace v3d_internal {

// Sign of (b - a) x (c - a): 1 when a, b, c turn counter-clockwise (x right, y up), -1 when
// clockwise, 0 when collinear.
int geo_orient(double ax, double ay, double bx, double by, double cx, double cy);

// Sign of the in-circle determinant: for a counter-clockwise a, b, c, 1 when d lies inside
// their circle, -1 outside, 0 on it (a clockwise a, b, c gives the opposite signs).
int geo_incircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                 double dy);

} // namespace v3d_internal
