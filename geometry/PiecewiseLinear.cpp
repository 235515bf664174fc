/*
 * Adds piecewise-linear functions over their merged break points and answers distance, angle,
 * crossing and containment questions about plane figures. The two sums share one course: allocate
 * all result arrays, merge the abscissas into the first, then evaluate both functions at each of
 * them. The geometry routines build on the line, angle and distance helpers, and the POINT_2D
 * overloads mostly unpack coordinates for the float versions. Nothing is kept between calls; the
 * arrays of the sums pass to the caller, while point_in_area frees its own.
 */
#include "geometry/PiecewiseLinear.h"

#include <cmath>
#include <new>

#include "geometry/PlaneHelpers.h"
#include "geometry/Report.h"
#include "geometry/Tolerance.h"

namespace {

const char kOutOfMemory[] = "Out of memery in add_seg_ment_function";

// Allocates count result arrays of size floats each; on any failure reports every failed one,
// releases the rest and answers false with all pointers null.
bool allocate_results(int count, float** out[], int size)
{
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        *out[i] = new (std::nothrow) float[size > 0 ? size : 1];
        if (!*out[i]) {
            tell_error(301, kOutOfMemory);
            ok = false;
        }
    }
    if (!ok) {
        for (int i = 0; i < count; ++i) {
            delete[] * out[i];
            *out[i] = nullptr;
        }
    }
    return ok;
}

// Break points of A followed by those of B not within tol of any of A, sorted ascending.
int merge_break_points(int nA, const float* xA, int nB, const float* xB, double tol, float* xs)
{
    // xs needs room for nA + nB values. Closeness is tested against A alone, so repeated points
    // within A or within B all survive. With A = {0, 2, 4} and B = {2, 3} the list is 0, 2, 4, 3
    // before sorting and 0, 2, 3, 4 after it.
    int k = 0;
    for (int i = 0; i < nA; ++i) xs[k++] = xA[i];
    for (int j = 0; j < nB; ++j) {
        bool near = false;
        for (int i = 0; i < nA && !near; ++i)
            near = std::fabs(static_cast<double>(xA[i] - xB[j])) < tol;
        if (!near) xs[k++] = xB[j];
    }
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k - i - 1; ++j)
            if (xs[j] > xs[j + 1]) {
                float t = xs[j];
                xs[j] = xs[j + 1];
                xs[j + 1] = t;
            }
    return k;
}

float value_in_range(int n, const float* x, const float* y, float v)
{
    // The count is tested first because x[n - 1] does not exist for an empty function, which thus
    // contributes 0 everywhere.
    if (n < 1 || v < x[0] || v > x[n - 1]) return 0.0f;
    return liner_inter(x, y, n, v);
}

} // namespace

void add_segment_function(int nA, const float* xA, const float* yA, int nB, const float* xB,
                          const float* yB, int* n, float** xs, float** ys)
{
    // Negative counts are treated as empty functions, which keeps the array size and the merge
    // loops consistent.
    if (nA < 0) nA = 0;
    if (nB < 0) nB = 0;
    *n = 0;
    float** out[2] = {xs, ys};
    if (!allocate_results(2, out, nA + nB)) return;
    int k = merge_break_points(nA, xA, nB, xB, 1e-7, *xs);
    // For A = (0, 0), (2, 4), (4, 0) and B = (1, 0), (2, 6), (3, 0) the merged points 0, 1, 2, 3,
    // 4 get the sums 0, 2, 10, 2, 0.
    for (int m = 0; m < k; ++m) {
        float v = (*xs)[m];
        (*ys)[m] = value_in_range(nA, xA, yA, v) + value_in_range(nB, xB, yB, v);
    }
    *n = k;
}

void add_segment_function_2(int nA, const float* xA, const float* yLA, const float* yRA, int nB,
                            const float* xB, const float* yLB, const float* yRB, int* n, float** xs,
                            float** yL, float** yR)
{
    if (nA < 0) nA = 0;
    if (nB < 0) nB = 0;
    *n = 0;
    float** out[3] = {xs, yL, yR};
    if (!allocate_results(3, out, nA + nB)) return;
    // Points merge at 1e-5 here, coarser than the 1e-7 of add_segment_function. The abscissa kept
    // is the one from A, so B is evaluated there too.
    int k = merge_break_points(nA, xA, nB, xB, 1e-5, *xs);
    for (int m = 0; m < k; ++m) {
        float v = (*xs)[m];
        (*yL)[m] =
            liner_inter_2_left(nA, xA, yLA, yRA, v) + liner_inter_2_left(nB, xB, yLB, yRB, v);
        (*yR)[m] =
            liner_inter_2_right(nA, xA, yLA, yRA, v) + liner_inter_2_right(nB, xB, yLB, yRB, v);
    }
    *n = k;
}

float det3_point_2d(const POINT_2D* a, const POINT_2D* b, const POINT_2D* c)
{
    return det_tri(a->x, a->y, b->x, b->y, c->x, c->y);
}

float get_dist_point_2d(const POINT_2D* a, const POINT_2D* b)
{
    return get_dist(a->x, a->y, b->x, b->y);
}

// Works in a frame with the first end at the origin and the second on the positive x axis, so ex
// is the segment's length. The foot of the perpendicular lies on the segment when 0 <= px <= ex;
// otherwise the nearer end decides. For (0, 0)-(0, 4), the point (3, 2) becomes (2, -3) at
// distance 3, and (3, 8) becomes (8, -3) at distance 5 from (4, 0).
float get_dist_point_segment(float x1, float y1, float x2, float y2, float px, float py)
{
    float a = get_line_angle(x1, y1, x2, y2);
    float ex = x2, ey = y2;
    shift_coordinate(x1, y1, &ex, &ey);
    rotate_coordinate(a, &ex, &ey);
    shift_coordinate(x1, y1, &px, &py);
    rotate_coordinate(a, &px, &py);
    if (px >= 0 && ex >= px) return std::fabs(py);
    if (px < 0) return get_dist(0.0f, 0.0f, px, py);
    return get_dist(ex, ey, px, py);
}

float get_dist_point_segment_2d(const POINT_2D* a, const POINT_2D* b, const POINT_2D* p)
{
    return get_dist_point_segment(a->x, a->y, b->x, b->y, p->x, p->y);
}

namespace {

// Angles at b, c and a in this order.
void three_angles(float x1, float y1, float x2, float y2, float x3, float y3, float out[3])
{
    out[0] = get_two_line_angle(x1, y1, x2, y2, x3, y3);
    out[1] = get_two_line_angle(x2, y2, x3, y3, x1, y1);
    out[2] = get_two_line_angle(x3, y3, x1, y1, x2, y2);
}

} // namespace

float max_angle_of_tri(float x1, float y1, float x2, float y2, float x3, float y3)
{
    float a[3];
    three_angles(x1, y1, x2, y2, x3, y3, a);
    float m = a[0];
    if (a[1] > m) m = a[1];
    if (a[2] > m) m = a[2];
    return m;
}

float min_angle_of_tri(float x1, float y1, float x2, float y2, float x3, float y3)
{
    float a[3];
    three_angles(x1, y1, x2, y2, x3, y3, a);
    float m = a[0];
    if (a[1] < m) m = a[1];
    if (a[2] < m) m = a[2];
    return m;
}

float max_angle_of_tri(const POINT_2D* a, const POINT_2D* b, const POINT_2D* c)
{
    return max_angle_of_tri(a->x, a->y, b->x, b->y, c->x, c->y);
}

float min_angle_of_tri(const POINT_2D* a, const POINT_2D* b, const POINT_2D* c)
{
    return min_angle_of_tri(a->x, a->y, b->x, b->y, c->x, c->y);
}

float max_angle_of_tri_2(const POINT_2D* a, const POINT_2D* b, const POINT_2D* c)
{
    // The angle at b is left out; the other two follow the same orientation rule as three_angles,
    // so a clockwise triangle gives reflex values.
    float at_c = get_two_line_angle(b->x, b->y, c->x, c->y, a->x, a->y);
    float at_a = get_two_line_angle(c->x, c->y, a->x, a->y, b->x, b->y);
    return at_c > at_a ? at_c : at_a;
}

// Heron's formula gives twice the area K, and K over the product of two sides is the sine of the
// angle between them. The vertices must be distinct, since those products are divisors.
void get_triangle_inter_angle(float x1, float y1, float x2, float y2, float x3, float y3, float& A1,
                              float& A2, float& A3)
{
    float a = get_dist(x2, y2, x3, y3);
    float b = get_dist(x1, y1, x3, y3);
    float c = get_dist(x1, y1, x2, y2);
    float s = (a + b + c) / 2;
    float q = s * (s - a) * (s - b) * (s - c);
    if (q < 0) q = 0; // a flat triangle can round below 0
    float K = 2 * std::sqrt(q);
    // Rounding can push the sine slightly past 1 for a right angle, where asin has no value.
    auto clamp1 = [](float v) { return v > 1 ? 1.0f : (v < -1 ? -1.0f : v); };
    A1 = std::asin(clamp1(K / (b * c))) / 3.1415927f * 180;
    A2 = std::asin(clamp1(K / (c * a))) / 3.1415927f * 180;
    A3 = std::asin(clamp1(K / (b * a))) / 3.1415927f * 180;
    // asin answers at most 90 degrees, so an obtuse angle comes back as its supplement and the sum
    // falls short of 180. That angle faces the longest side: angles of 120, 30 and 30 first come
    // out as 60, 30 and 30, and the 60 is turned back into 120. A flat triangle gets its 180 the
    // same way.
    if (std::fabs(A1 + A2 + A3 - 180) > 1.0f) {
        if (a > b && a > c)
            A1 = 180 - A1;
        else if (b > c && b > a)
            A2 = 180 - A2;
        else if (c > a && c > b)
            A3 = 180 - A3;
    }
}

int segment_cross_point(const POINT_2D* a1, const POINT_2D* a2, const POINT_2D* b1,
                        const POINT_2D* b2, POINT_2D* out)
{
    float la, lb, lc, ma, mb, mc;
    line_func(a1->x, a1->y, a2->x, a2->y, &la, &lb, &lc);
    line_func(b1->x, b1->y, b2->x, b2->y, &ma, &mb, &mc);
    float x, y;
    if (!line_func_inter(la, lb, lc, ma, mb, mc, &x, &y)) return 0;
    out->x = x;
    out->y = y;
    auto within = [](float v, float e1, float e2) {
        return (e1 <= v && v <= e2) || (e2 <= v && v <= e1);
    };
    // Compares along the axis on which the segment extends further, because on a nearly vertical
    // segment the x values barely differ and rounding would decide. The ends count as part of the
    // segment.
    auto on_segment = [&](const POINT_2D* p, const POINT_2D* q) {
        if (std::fabs(q->x - p->x) > std::fabs(q->y - p->y)) return within(x, p->x, q->x);
        return within(y, p->y, q->y);
    };
    return on_segment(a1, a2) && on_segment(b1, b2) ? 1 : 0;
}

// Counts the edges met by a ray from the point towards larger x; an odd count means inside. d1 and
// d2 are the heights of the edge's ends above the point, so q > eps means both lie on the same
// side and the edge is passed over.
int in_domain(int n, const float* xs, const float* ys, float px, float py)
{
    const float eps = 0.0001f;
    int parity = 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1 == n) ? 0 : i + 1;
        float d1 = ys[i] - py, d2 = ys[j] - py;
        float q = d1 * d2;
        if (q > eps) continue;
        if (std::fabs(ys[i] - ys[j]) > eps) {
            // t is how far right of the point the edge meets the point's height. In the square (0,
            // 0), (4, 0), (4, 4), (0, 4) with the point (1, 2), the right edge has t = 3 and flips
            // parity, the left one has t = -1 and is skipped.
            float t = (xs[i] - px) - d1 * (xs[j] - xs[i]) / (ys[j] - ys[i]);
            if (std::fabs(t) + std::fabs(q) < eps)
                return std::fabs(xs[i] - px) + std::fabs(ys[i] - py) < eps ? n + 1 : 2;
            if (std::fabs(t) < eps) return -n;
            if (t < -eps) continue;
            if (q < -eps) {
                parity = 1 - parity;
                continue;
            }
            // An end of the edge is level with the point here. Only an edge hanging below that
            // level counts, so a vertex the ray runs through is counted once, not twice. In the
            // diamond (2, 0), (4, 2), (2, 4), (0, 2) with the point (1, 2), the edge rising to (4,
            // 2) counts and the one leaving it upward does not.
            if (d1 > eps || d2 > eps) continue;
            parity = 1 - parity;
            // Only a horizontal edge can hold the point between its x values: a sloping one
            // that starts level with the point was tested by t above.
            continue;
        }
        if (std::fabs(d1) < eps && (xs[i] - px) * (xs[j] - px) < 0) return -n;
    }
    return parity;
}

int point_in_area(int n, const POINT_2D* polygon, float px, float py)
{
    if (n < 1) return 0;
    float* xs = new (std::nothrow) float[n];
    float* ys = new (std::nothrow) float[n];
    int r = 0;
    if (xs && ys) {
        for (int i = 0; i < n; ++i) {
            xs[i] = polygon[i].x;
            ys[i] = polygon[i].y;
        }
        // Every non-zero code becomes 1, so boundary points count as inside. When the arrays
        // cannot be allocated the answer is 0, the same as for outside.
        r = in_domain(n, xs, ys, px, py) != 0 ? 1 : 0;
    }
    delete[] xs;
    delete[] ys;
    return r;
}
