#include "geometry/ArcProjection.h"

#include <cmath>

#include "geometry/PlaneHelpers.h"

namespace {

// (u, v) in the frame of the chord from (x1, y1) back to world coordinates.
void from_chord_frame(float x1, float y1, float alpha, float u, float v, float& cx, float& cy)
{
    rotate_coordinate(-alpha, &u, &v);
    shift_coordinate(-x1, -y1, &u, &v);
    cx = u;
    cy = v;
}

} // namespace

int Get_YuanXin_From_ShiGao(float x1, float y1, float x2, float y2, float h, float& cx, float& cy)
{
    float c = get_dist(x1, y1, x2, y2);
    float alpha = get_line_angle(x1, y1, x2, y2);
    float s = c / 2;
    float l = std::sqrt(s * s + h * h);
    float R = l * l * 0.5f / h;
    from_chord_frame(x1, y1, alpha, s, R - h, cx, cy);
    return 1;
}

int Get_YuanXin_From_YangJiao(float x1, float y1, float x2, float y2, float t, float& cx, float& cy)
{
    float c = get_dist(x1, y1, x2, y2);
    if (!std::isfinite(c) || !std::isfinite(t) || c < 1e-6f) return 0;
    if (!(std::fabs(t) < 3.1415927f)) return 0;
    float st = std::sin(t);
    if (std::fabs(st) < 1e-6f) return 0;
    // The centre lies on the chord's perpendicular bisector, s / tan(t) to the left of the chord
    // (the radius is s / sin(t), the rise s * tan(t / 2)).
    float alpha = get_line_angle(x1, y1, x2, y2);
    float s = c / 2;
    from_chord_frame(x1, y1, alpha, s, s * std::cos(t) / st, cx, cy);
    return 1;
}

void TouYing3Dto2D(float x, float y, float z, float a, float b, float& u, float& v)
{
    float ca = std::cos(a), sa = std::sin(a);
    u = x * ca + y * sa;
    v = z * std::cos(b) + (y * ca - x * sa) * std::sin(b);
}
