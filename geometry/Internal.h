// Internal to the geometry sources and their tests (not installed): the helpers behind the plane
// helpers and the matrix routines.
#pragma once

namespace v3d_internal {

// Centre of the circle through three points: 0 and the centre, -1 when collinear.
int circle_through_3_points(const double x[3], const double y[3], double* cx, double* cy);
// 1 when P lies on the counter-clockwise arc about C from S to E within tol.
int point_on_ccw_arc(double cx, double cy, double sx, double sy, double ex, double ey, double px,
                     double py, double tol);

// out (n by n) is cleared, then out[index[i]][j] = a[i][j] for every index in 0..n-1.
int matrix_move_rows(const float* a, int n, const int* index, float* out);
int matrix_move_rows(const double* a, int n, const int* index, double* out);

} // namespace v3d_internal
