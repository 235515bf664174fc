/*
 * Moves segments and closed polygons sideways by a distance d. Both offset overloads end in
 * OffsetArrays, which finds two distinct neighbours for each vertex and passes the three points to
 * offset_vertex. Results go to separate arrays because later vertices still read the source
 * positions of earlier ones. In a y-up frame a positive d moves a segment to its right in
 * left_line but polygon edges to their left in offset_vertex.
 */
#include "foundation/Offset.h"
#include "foundation/OutOfMemory.h"

#include <cmath>
#include <vector>

void left_line(double x1, double y1, double x2, double y2, double d, double& ox1, double& oy1,
               double& ox2, double& oy2)
{
    double dx = x2 - x1, dy = y2 - y1;
    // The two points must differ, or the length is 0. From (0,0) to (3,4) with d = 5, k is 1 and
    // the segment moves by (4,-3).
    double k = d / sqrt(dx * dx + dy * dy);
    ox1 = x1 + dy * k;
    oy1 = y1 - dx * k;
    ox2 = x2 + dy * k;
    oy2 = y2 - dx * k;
}

void leftline(CFPoint p1, CFPoint p2, float d, CFPoint& q1, CFPoint& q2)
{
    double a, b, c, e;
    left_line(p1.x, p1.y, p2.x, p2.y, d, a, b, c, e);
    q1.x = static_cast<float>(a);
    q1.y = static_cast<float>(b);
    q2.x = static_cast<float>(c);
    q2.y = static_cast<float>(e);
}

// B must differ from both A and C, since both edge lengths are divisors; Neighbours picks the
// points so.
CFPoint offset_vertex(const CFPoint& A, const CFPoint& B, const CFPoint& C, float d)
{
    float ex = B.x - A.x, ey = B.y - A.y;
    float le = sqrtf(ex * ex + ey * ey);
    float k = d / le;
    // B moved square to edge AB: the answer kept when the edges are nearly parallel and have no
    // usable meeting point.
    CFPoint P(B.x - ey * k, B.y + ex * k, 0);
    float ax = ex / le, ay = ey / le;
    float fx = B.x - C.x, fy = B.y - C.y;
    float lf = sqrtf(fx * fx + fy * fy);
    float bx = fx / lf, by = fy / lf;
    // Sine of the turn at B, positive for a left turn. For (0,0), (10,0), (10,10) and d = 1, a is
    // (1,0), b is (0,-1) and s is 1, so the result is (9,1).
    float s = bx * ay - ax * by;
    if (fabs(static_cast<double>(s)) >= 0.0001) {
        float m = d / fabsf(s);
        if (s > 0) {
            P.x = B.x - m * (ax + bx);
            P.y = B.y - m * (ay + by);
        } else {
            P.x = B.x + m * (ax + bx);
            P.y = B.y + m * (ay + by);
        }
    }
    return P;
}

namespace {

// The neighbours of vertex i for the offset: the nearest vertices before and after it that lie
// elsewhere, so that repeated vertices give no zero-length edge. Returns false when every vertex
// lies at the place of vertex i.
bool Neighbours(int n, const float* x, const float* y, int i, int& before, int& after)
{
    before = after = -1;
    for (int k = 1; k < n; ++k) {
        // k stays below n, so adding n keeps the left operand of % from going negative.
        int j = (i - k + n) % n;
        if (x[j] != x[i] || y[j] != y[i]) {
            before = j;
            break;
        }
    }
    for (int k = 1; k < n; ++k) {
        int j = (i + k) % n;
        if (x[j] != x[i] || y[j] != y[i]) {
            after = j;
            break;
        }
    }
    return before >= 0 && after >= 0;
}

void OffsetArrays(int n, const float* x, const float* y, float* ox, float* oy, float d)
{
    for (int i = 0; i < n; ++i) {
        int a, c;
        if (!Neighbours(n, x, y, i, a, c)) {
            // No edge to move along: the vertex stays where it is.
            ox[i] = x[i];
            oy[i] = y[i];
            continue;
        }
        CFPoint P = offset_vertex(CFPoint(x[a], y[a], 0), CFPoint(x[i], y[i], 0),
                                  CFPoint(x[c], y[c], 0), d);
        ox[i] = P.x;
        oy[i] = P.y;
    }
}

} // namespace

void offset(CFRegion src, CFRegion& dst, float d)
try {
    dst.RemoveAll();
    int n = static_cast<int>(src.GetSize());
    if (n <= 0) return;
    std::vector<float> x(n), y(n), ox(n), oy(n);
    for (int i = 0; i < n; ++i) {
        x[i] = src[i].x;
        y[i] = src[i].y;
    }
    OffsetArrays(n, x.data(), y.data(), ox.data(), oy.data(), d);
    for (int i = 0; i < n; ++i) dst.Add(CFShoot(ox[i], oy[i], 0));
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("offset");
}

void offset(int n, float* x, float* y, float* ox, float* oy, float d)
try {
    // With no vertices the output arrays are left untouched. They must not share storage with x
    // and y.
    if (n <= 0) return;
    OffsetArrays(n, x, y, ox, oy, d);
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("offset");
}
