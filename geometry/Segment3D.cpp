#include "geometry/Segment3D.h"

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <cmath>

#include "geometry/PlaneHelpers.h"

namespace {

double dist3(const float* a, const float* b)
{
    return get_dist(static_cast<double>(a[0]), static_cast<double>(a[1]), static_cast<double>(a[2]),
                    static_cast<double>(b[0]), static_cast<double>(b[1]),
                    static_cast<double>(b[2]));
}

// P on A-B within one part in 100000 of the segment's length; also gives the end distances.
bool on_segment(const float* P, const float* A, const float* B, double* dA, double* dB)
{
    *dA = dist3(P, A);
    *dB = dist3(P, B);
    double L = dist3(A, B);
    return std::fabs(L - (*dA + *dB)) < L / 100000;
}

// Crossing of the projections of the two segments on the plane of coordinates i and j.
bool projected_crossing(const float* p1, const float* p2, const float* p3, const float* p4, int i,
                        int j, float* u, float* v)
{
    if (p1[i] == p2[i] && p1[j] == p2[j]) return false;
    if (p3[i] == p4[i] && p3[j] == p4[j]) return false;
    return line_point_inter(p1[i], p1[j], p2[i], p2[j], p3[i], p3[j], p4[i], p4[j], u, v) == 1;
}

} // namespace

int get_break_point(const float* p1, const float* p2, const float* p3, const float* p4, float* out,
                    float eps)
{
    struct Candidate {
        const float* p;
        const float* a;
        const float* b;
    } candidates[4] = {{p3, p1, p2}, {p4, p1, p2}, {p1, p3, p4}, {p2, p3, p4}};
    for (const Candidate& c : candidates) {
        for (int k = 0; k < 3; ++k) out[k] = c.p[k];
        double dA, dB;
        if (on_segment(c.p, c.a, c.b, &dA, &dB) && dA > eps && dB > eps) return 1;
    }
    if (dist3(p1, p3) < eps || dist3(p1, p4) < eps || dist3(p2, p3) < eps || dist3(p2, p4) < eps)
        return 0;

    // Coplanarity in double, against a tolerance scaled by the three vectors' lengths, so that
    // large coordinates through a common point are not taken for skew lines. The float input is
    // rounded by up to half a unit of its largest coordinate, which moves the triple product by
    // up to that much times each pair of lengths however close the first ends lie: allowed too.
    double a[3], b[3], c[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = static_cast<double>(p3[k]) - p1[k];
        b[k] = static_cast<double>(p2[k]) - p1[k];
        c[k] = static_cast<double>(p4[k]) - p3[k];
    }
    double triple = a[0] * b[1] * c[2] + a[1] * b[2] * c[0] + a[2] * b[0] * c[1] -
                    a[0] * b[2] * c[1] - a[1] * b[0] * c[2] - a[2] * b[1] * c[0];
    auto len = [](const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    const double la = len(a), lb = len(b), lc = len(c);
    double big = 0;
    for (const float* p : {p1, p2, p3, p4})
        for (int k = 0; k < 3; ++k) big = std::max(big, std::fabs(static_cast<double>(p[k])));
    const double rounding = 2 * big * FLT_EPSILON * (la * lb + lb * lc + lc * la);
    if (std::fabs(triple) > 1e-6 * la * lb * lc + rounding) return 0;

    float u, v;
    if (projected_crossing(p1, p2, p3, p4, 0, 1, &u, &v)) { // XY
        out[0] = u;
        out[1] = v;
        float w, z;
        if (projected_crossing(p1, p2, p3, p4, 1, 2, &w, &z)) // YZ
            out[2] = z;
        else if (projected_crossing(p1, p2, p3, p4, 0, 2, &w, &z)) // XZ
            out[2] = z;
        else
            out[2] = p1[2];
    } else if (projected_crossing(p1, p2, p3, p4, 1, 2, &u, &v)) {
        out[1] = u;
        out[2] = v;
        float w, x;
        if (projected_crossing(p1, p2, p3, p4, 0, 2, &x, &w))
            out[0] = x;
        else
            out[0] = p1[0];
    } else if (projected_crossing(p1, p2, p3, p4, 0, 2, &u, &v)) {
        out[0] = u;
        out[2] = v;
        out[1] = p1[1];
    }
    double dA, dB;
    return on_segment(out, p1, p2, &dA, &dB) && on_segment(out, p3, p4, &dA, &dB) ? 1 : 0;
}
