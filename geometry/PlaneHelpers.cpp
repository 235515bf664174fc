/*
 * Supplies the plane and space primitives: directions, distances, signed areas, centroids, line
 * crossings, coordinate changes, fillets and arcs. Most calculations sit in templates in the
 * unnamed namespace, and the public float and double overloads only pick the precision. Directions
 * all come from polar, counter-clockwise from the x axis, and the signed determinant det_tri_t
 * underlies areas, centroids and the arc test. Coordinate changes describe a point in a moved or
 * turned frame, so going back takes the opposite sign; the offset, rectangle and fillet routines
 * rely on that.
 */
#include "geometry/PlaneHelpers.h"

#include <cmath>

#include "foundation/PlaneGeom.h"
#include "geometry/Internal.h"

namespace {

// Both precisions use the single-precision value of pi (widened for double), so that float and
// double results agree on the directions they produce.
template <class T>
struct PolarConst;
template <>
struct PolarConst<float> {
    static constexpr float pi = 3.1415927f;
    static constexpr float two_pi = 6.2831855f;
    static constexpr double guard = 1e-8;
};
template <>
struct PolarConst<double> {
    static constexpr double pi = static_cast<double>(3.1415927f);
    static constexpr double two_pi = static_cast<double>(6.2831855f);
    static constexpr double guard = 1e-10;
};

// Mode 1 gives the radius, any other mode the angle from 0 up to 2 pi. asin covers only the right
// half plane, so x < 0 mirrors the result through pi and a negative angle gains a full turn: (-1,
// -1) gives -0.785, then 3.927, which is 225 degrees.
template <class T>
T polar_t(T x, T y, int mode)
{
    T r = std::sqrt(x * x + y * y);
    if (mode == 1) return r;
    T a;
    // Below the guard the direction is undefined and 0 is answered, which also avoids dividing by
    // a zero radius.
    if (static_cast<double>(r) < PolarConst<T>::guard) {
        a = 0;
    } else {
        T s = y / r;
        // Rounding can carry y / r just past 1 on the vertical axis, outside the domain of asin.
        if (s > T(1)) s = T(1);
        if (s < T(-1)) s = T(-1);
        a = std::asin(s);
        if (x < 0) a = PolarConst<T>::pi - a;
    }
    if (a < 0) a += PolarConst<T>::two_pi;
    return a;
}

// Twice the signed area, positive for counter-clockwise order: (0, 0), (1, 0), (0, 1) gives 1.
// Swapping two points flips the sign.
template <class T>
T det_tri_t(T x1, T y1, T x2, T y2, T x3, T y3)
{
    return x1 * y2 + x2 * y3 + x3 * y1 - y1 * x2 - y2 * x3 - y3 * x1;
}

// Sums signed triangles from the origin to each edge, the last edge closing back to point 0. Parts
// outside the polygon cancel, so the origin may lie anywhere; a clockwise outline gives a negative
// area.
template <class T>
T area_poli_t(int n, const T* x, const T* y)
{
    T s = 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1 == n) ? 0 : i + 1;
        s += det_tri_t<T>(0, 0, x[i], y[i], x[j], y[j]);
    }
    return s / 2;
}

template <class T>
void centroid_poli_t(int n, const T* x, const T* y, T* cx, T* cy)
{
    if (n < 1) return;
    T s = 0, sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1 == n) ? 0 : i + 1;
        T d = det_tri_t<T>(0, 0, x[i], y[i], x[j], y[j]);
        s += d;
        // Weights each triangle's centroid by its signed double area; the origin is the third
        // corner and adds nothing. The sign of the orientation cancels in sx / s. For the square
        // (1, 1), (3, 1), (3, 3), (1, 3) the weights are -2, 6, 6, -2, so s = 8, sx = 16 and cx =
        // 2.
        sx += d * (x[i] + x[j]) / 3;
        sy += d * (y[i] + y[j]) / 3;
    }
    // A polygon with almost no area has no usable weights, so its first vertex stands in for the
    // centroid.
    if (std::fabs(s) < T(1e-7)) {
        *cx = x[0];
        *cy = y[0];
    } else {
        *cx = sx / s;
        *cy = sy / s;
    }
}

// Writes the line as a*y = b*x + c. Dividing by the larger of the two differences keeps a and b
// within -1 to 1 and copes with vertical lines: (1, 0)-(1, 4) gives a = 0, b = 1, c = -1, that is
// x = 1. The two points must differ.
template <class T>
void line_func_t(T x1, T y1, T x2, T y2, T* a, T* b, T* c)
{
    T dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dy) > std::fabs(dx)) {
        *b = 1;
        *a = dx / dy;
        *c = *a * y1 - x1;
    } else {
        *a = 1;
        *b = dy / dx;
        *c = y1 - *b * x1;
    }
}

template <class T>
int line_func_inter_t(T a1, T b1, T c1, T a2, T b2, T c2, T* x, T* y)
{
    // d is 0 for parallel lines. The fixed limit suits coefficients scaled as line_func_t does it,
    // where one of a and b is 1. On a 0 answer *x and *y are left untouched.
    T d = a2 * b1 - a1 * b2;
    if (std::fabs(d) < T(1e-5)) return 0;
    *x = (a1 * c2 - a2 * c1) / d;
    *y = (b1 * c2 - b2 * c1) / d;
    return 1;
}

template <class T>
int line_point_inter_t(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T* x, T* y)
{
    T a1, b1, c1, a2, b2, c2;
    line_func_t(x1, y1, x2, y2, &a1, &b1, &c1);
    line_func_t(x3, y3, x4, y4, &a2, &b2, &c2);
    return line_func_inter_t(a1, b1, c1, a2, b2, c2, x, y);
}

// Sum used by the between-the-ends test: double for both precisions.
template <class T>
int judge_point_on_line_t(const T A[3], const T B[3], const T P[3], T tol, T dAB, T dAP)
{
    auto dist3 = [](const T* p, const T* q) {
        T dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    // Rejects early from the distances handed in. With both negative, meaning not known, the test
    // passes for equal values and a positive tol, and they are worked out below.
    if (dAP > dAB + tol) return 0;
    if (dAP < 0) dAP = dist3(A, P);
    // A point within tol of A is accepted at once. For a positive tol this also keeps the division
    // by dAP further down away from zero.
    if (tol > dAP) return 1;
    if (dAB < 0) dAB = dist3(A, B);
    T dBP = dist3(B, P);
    // For a point between the ends the two partial distances add up to dAB; past B they exceed it.
    // Coinciding ends A and B are also turned away here, before dAB becomes a divisor.
    if (std::fabs(static_cast<double>(dAP) + static_cast<double>(dBP) - static_cast<double>(dAB)) >
        static_cast<double>(tol))
        return 0;
    // c is the cosine of the angle at A, and h the distance of P from the line. The sum test alone
    // is too lenient sideways: with A at 0, B at 4 on the x axis, P = (2, 0.1, 0) and tol = 0.05,
    // the sum is only 0.005 too long, but h = 0.1 rejects the point.
    T c = 0;
    for (int k = 0; k < 3; ++k) c += ((B[k] - A[k]) / dAB) * ((P[k] - A[k]) / dAP);
    // Rounding can push |c| a hair above 1 for a point exactly on the segment.
    T s = T(1) - c * c;
    if (s < 0) s = 0;
    T h = dAP * std::sqrt(s);
    return tol > h ? 1 : 0;
}

} // namespace

float polar(float x, float y, int mode)
{
    return polar_t(x, y, mode);
}
double polar(double x, double y, int mode)
{
    return polar_t(x, y, mode);
}

float get_line_angle(float x1, float y1, float x2, float y2)
{
    return polar(x2 - x1, y2 - y1, 2);
}
double get_line_angle(double x1, double y1, double x2, double y2)
{
    return polar(x2 - x1, y2 - y1, 2);
}

float get_dist(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}
double get_dist(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}
double get_dist(double x1, double y1, double z1, double x2, double y2, double z2)
{
    double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float get_distsquare(float x1, float y1, float z1, float x2, float y2, float z2)
{
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1);
}
double get_distsquare(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1);
}
// The sum is formed in int, so the caller must keep the coordinates close enough: with a 32-bit
// int a single difference of 46341 already overflows.
int get_distsquare(int x1, int y1, int z1, int x2, int y2, int z2)
{
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1);
}

int JudgePointOnLine(const float A[3], const float B[3], const float P[3], float tol, float dAB,
                     float dAP)
{
    return judge_point_on_line_t(A, B, P, tol, dAB, dAP);
}
int JudgePointOnLine(const double A[3], const double B[3], const double P[3], double tol,
                     double dAB, double dAP)
{
    return judge_point_on_line_t(A, B, P, tol, dAB, dAP);
}

float area_tri(float x1, float y1, float x2, float y2, float x3, float y3)
{
    return det_tri_t(x1, y1, x2, y2, x3, y3) / 2;
}
double area_tri(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return det_tri_t(x1, y1, x2, y2, x3, y3) / 2;
}
float det_tri(float x1, float y1, float x2, float y2, float x3, float y3)
{
    return det_tri_t(x1, y1, x2, y2, x3, y3);
}
double det_tri(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return det_tri_t(x1, y1, x2, y2, x3, y3);
}

float area_poli(int n, const float* x, const float* y)
{
    return area_poli_t(n, x, y);
}
double area_poli(int n, const double* x, const double* y)
{
    return area_poli_t(n, x, y);
}
void centroid_poli(int n, const float* x, const float* y, float* cx, float* cy)
{
    centroid_poli_t(n, x, y, cx, cy);
}
void centroid_poli(int n, const double* x, const double* y, double* cx, double* cy)
{
    centroid_poli_t(n, x, y, cx, cy);
}

void line_func(float x1, float y1, float x2, float y2, float* a, float* b, float* c)
{
    line_func_t(x1, y1, x2, y2, a, b, c);
}
void line_func(double x1, double y1, double x2, double y2, double* a, double* b, double* c)
{
    line_func_t(x1, y1, x2, y2, a, b, c);
}

int line_func_inter(float a1, float b1, float c1, float a2, float b2, float c2, float* x, float* y)
{
    return line_func_inter_t(a1, b1, c1, a2, b2, c2, x, y);
}
int line_func_inter(double a1, double b1, double c1, double a2, double b2, double c2, double* x,
                    double* y)
{
    return line_func_inter_t(a1, b1, c1, a2, b2, c2, x, y);
}

int line_point_inter(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                     float* x, float* y)
{
    return line_point_inter_t(x1, y1, x2, y2, x3, y3, x4, y4, x, y);
}
int line_point_inter(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4, double* x, double* y)
{
    return line_point_inter_t(x1, y1, x2, y2, x3, y3, x4, y4, x, y);
}

// Counter-clockwise turn at point 2 from the direction of point 3 to that of point 1, so the order
// matters. With point 2 at the origin, point 3 at (1, 0) and point 1 at (0, 1) it is pi/2; with 1
// and 3 exchanged it is 3 pi/2.
float get_two_line_angle(float x1, float y1, float x2, float y2, float x3, float y3)
{
    float a = polar(x1 - x2, y1 - y2, 2) - polar(x3 - x2, y3 - y2, 2);
    if (a < 0) a += 6.2831855f;
    return a;
}

// The closing edge is included, so two points give twice their distance.
float zhouchang_poli(int n, const float* x, const float* y)
{
    float s = 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1 == n) ? 0 : i + 1;
        s += get_dist(x[i], y[i], x[j], y[j]);
    }
    return s;
}

// Subtracts the offset, making (dx, dy) the new origin. shift_points has the opposite sense and
// adds it.
void shift_coordinate(float dx, float dy, float* x, float* y)
{
    *x -= dx;
    *y -= dy;
}

// Gives the components in axes turned by a counter-clockwise, which turns the point itself by -a:
// (0, 1) with a = pi/2 becomes (1, 0). Both results are formed before either is stored, as each
// needs the old x and y.
void rotate_coordinate(float a, float* x, float* y)
{
    float c = std::cos(a), s = std::sin(a);
    float nx = *x * c + *y * s;
    float ny = *y * c - *x * s;
    *x = nx;
    *y = ny;
}

void shift_points(int n, float* x, float* y, float dx, float dy)
{
    for (int i = 0; i < n; ++i) {
        x[i] += dx;
        y[i] += dy;
    }
}

void rotate_points(int n, float* x, float* y, float a)
{
    for (int i = 0; i < n; ++i) rotate_coordinate(a, &x[i], &y[i]);
}

// Turns the line parallel to the x axis, raises it by d and turns it back. Left is seen looking
// from point 1 to point 2: (0, 0)-(0, 4) with d = 1 moves to x = -1. A negative d moves it to the
// right.
void line_offset_left(float x1, float y1, float x2, float y2, float d, float* ox1, float* oy1,
                      float* ox2, float* oy2)
{
    float a = get_line_angle(x1, y1, x2, y2);
    rotate_coordinate(a, &x1, &y1);
    rotate_coordinate(a, &x2, &y2);
    y1 += d;
    y2 += d;
    rotate_coordinate(-a, &x1, &y1);
    rotate_coordinate(-a, &x2, &y2);
    *ox1 = x1;
    *oy1 = y1;
    *ox2 = x2;
    *oy2 = y2;
}

void get_rect_jiaodian(float cx, float cy, float w, float h, float angle, float xs[4], float ys[4])
{
    const float hx[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const float hy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    // angle is in degrees. The minus sign offsets the sense of rotate_coordinate, so the corners
    // turn counter-clockwise about the centre: with w = 4, h = 2 and 90 degrees the corner (-2,
    // -1) lands at (1, -2).
    float a = -angle * 3.1415927f / 180;
    for (int k = 0; k < 4; ++k) {
        float x = hx[k], y = hy[k];
        rotate_coordinate(a, &x, &y);
        xs[k] = x + cx;
        ys[k] = y + cy;
    }
}

// Rounds the corner (x0, y0) between the legs towards points 1 and 2 with radius r. It gives the
// arc's centre and the tangent points, t1 on leg 1 and t2 on leg 2. Legs in one line have no such
// arc: the answer is -1 and all outputs are 0.
int Fillet(float x0, float y0, float x1, float y1, float x2, float y2, float r, float& cx,
           float& cy, float& t1x, float& t1y, float& t2x, float& t2y)
{
    if (std::fabs(JH_GetDet_Tri(x0, y0, x1, y1, x2, y2)) < 1e-6f) {
        cx = cy = t1x = t1y = t2x = t2y = 0;
        return -1;
    }
    float a1 = JH_GetAngle(x0, y0, x1, y1);
    float a2 = JH_GetAngle(x0, y0, x2, y2);
    // Orders the legs by direction. The tangent outputs are swapped along with the legs, so each
    // stays with its own leg; the inner call finds them ordered and does not recurse again.
    if (a1 > a2) return Fillet(x0, y0, x2, y2, x1, y1, r, cx, cy, t2x, t2y, t1x, t1y);

    float px = x2 - x0, py = y2 - y0;
    JH_RotatePoint0(&px, &py, a1);
    float theta = JH_GetAngle(0, 0, px, py);
    // In the frame of the leg that starts the angle holding the arc: centre (k, r), the tangent
    // point on that leg (k, 0) and the other one (k, 0) turned by the opening angle.
    float open, back;
    float *near_x, *near_y, *far_x, *far_y;
    // The arc lies in the smaller angle between the legs. If that angle spans direction 0, as for
    // legs at 10 and 350 degrees, theta is 340, and the angle of 20 degrees starts at leg 2
    // instead.
    if (theta < 3.1415927f) {
        open = theta;
        back = a1;
        near_x = &t1x, near_y = &t1y, far_x = &t2x, far_y = &t2y;
    } else {
        open = 6.2831855f - theta;
        back = a2;
        near_x = &t2x, near_y = &t2y, far_x = &t1x, far_y = &t1y;
    }
    // k is the distance from the corner to both tangent points. For legs along x and y with r = 1
    // the opening is 90 degrees and k = 1, so the centre is (1, 1) and the tangent points are (1,
    // 0) and (0, 1).
    float k = r / std::tan(open / 2);
    float ccx = k, ccy = r;
    float nx = k, ny = 0;
    float fx = k * std::cos(open), fy = k * std::sin(open);
    JH_RotatePoint0(&ccx, &ccy, -back);
    JH_RotatePoint0(&nx, &ny, -back);
    JH_RotatePoint0(&fx, &fy, -back);
    cx = ccx + x0;
    cy = ccy + y0;
    *near_x = nx + x0;
    *near_y = ny + y0;
    *far_x = fx + x0;
    *far_y = fy + y0;
    return 0;
}

// Walks the arc length s from the start angle a0, with the sign of dir giving the sense. For r =
// 2, a0 = 0 and s = pi, dir = 1 leads to (cx, cy + 2) and dir = -1 to (cx, cy - 2). A radius below
// tol yields the centre, which keeps a tiny r out of the division. The answer is 1 on both paths.
int JH_GetXYOnArc(double r, double a0, double s, double cx, double cy, double dir, double* x,
                  double* y, double tol)
{
    a0 = static_cast<double>(JH_Set2PI(static_cast<float>(a0)));
    if (tol > r) {
        *x = cx;
        *y = cy;
        return 1;
    }
    double t = s / r * dir + a0;
    *x = r * std::cos(t) + cx;
    *y = r * std::sin(t) + cy;
    return 1;
}

namespace v3d_internal {

// Subtracting the circle equation of point 0 from those of points 1 and 2 removes the squared
// unknowns and leaves two linear equations, solved by Cramer's rule. Points (0, 0), (2, 0), (0, 2)
// give A = B = 4 and D = 16, hence the centre (1, 1). D vanishes for points in one line; then the
// answer is -1 and the outputs are not set.
int circle_through_3_points(const double x[3], const double y[3], double* cx, double* cy)
{
    double A = x[1] * x[1] - x[0] * x[0] + y[1] * y[1] - y[0] * y[0];
    double B = x[2] * x[2] - x[0] * x[0] + y[2] * y[2] - y[0] * y[0];
    double a11 = 2 * (x[1] - x[0]), a12 = 2 * (y[1] - y[0]);
    double a21 = 2 * (x[2] - x[0]), a22 = 2 * (y[2] - y[0]);
    double D = a11 * a22 - a12 * a21;
    if (std::fabs(D) < 1e-10) return -1;
    *cx = (a22 * A - a12 * B) / D;
    *cy = (a11 * B - a21 * A) / D;
    return 0;
}

// The point must first lie on the circle through the start (sx, sy). The chord then splits the
// circle, and start, point, end turn counter-clockwise only for the arc wanted, also when it
// exceeds half a turn. From (1, 0) to (-1, 0) about the origin, (0, 1) gives 2 and is accepted,
// (0, -1) gives -2. Equal start and end accept the whole circle.
int point_on_ccw_arc(double cx, double cy, double sx, double sy, double ex, double ey, double px,
                     double py, double tol)
{
    if (std::fabs(get_dist(cx, cy, px, py) - get_dist(cx, cy, sx, sy)) > tol) return 0;
    return det_tri(sx, sy, px, py, ex, ey) >= -tol ? 1 : 0;
}

} // namespace v3d_internal
