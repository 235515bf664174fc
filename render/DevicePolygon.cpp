// Polygons in device pixels before rounding, and their clipping to a device rectangle.
#include <vector>

#include "foundation/Foundation.h"
#include "render/RenderInternal.h"

namespace v3d_internal {

namespace {

// One step of clipping a polygon to a half plane: keeps the points where inside() holds and
// adds the crossings of the edges that leave or enter it.
template <class Inside, class Cross>
std::vector<DevicePoint> ClipStep(const std::vector<DevicePoint>& in, Inside inside, Cross cross)
{
    std::vector<DevicePoint> out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const DevicePoint& a = in[i];
        const DevicePoint& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) out.push_back(cross(a, b));
    }
    return out;
}

} // namespace

DevicePoint ToDevice(const CFCoor& view, float x, float y)
{
    const double s = view.GetScale();
    const CFPoint& o = view.GetOrigin();
    const double py =
        view.IsReverseY() ? s * (static_cast<double>(o.y) - y) : s * (y - static_cast<double>(o.y));
    return DevicePoint{s * (static_cast<double>(x) - o.x), py};
}

// The polygon clipped to the rectangle [x1, x2] x [y1, y2].
std::vector<DevicePoint> ClipToRect(std::vector<DevicePoint> poly, double x1, double y1, double x2,
                                    double y2)
{
    auto atX = [](const DevicePoint& a, const DevicePoint& b, double x) {
        return DevicePoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
    auto atY = [](const DevicePoint& a, const DevicePoint& b, double y) {
        return DevicePoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
    poly = ClipStep(
        poly, [&](const DevicePoint& p) { return p.x >= x1; },
        [&](const DevicePoint& a, const DevicePoint& b) { return atX(a, b, x1); });
    poly = ClipStep(
        poly, [&](const DevicePoint& p) { return p.x <= x2; },
        [&](const DevicePoint& a, const DevicePoint& b) { return atX(a, b, x2); });
    poly = ClipStep(
        poly, [&](const DevicePoint& p) { return p.y >= y1; },
        [&](const DevicePoint& a, const DevicePoint& b) { return atY(a, b, y1); });
    poly = ClipStep(
        poly, [&](const DevicePoint& p) { return p.y <= y2; },
        [&](const DevicePoint& a, const DevicePoint& b) { return atY(a, b, y2); });
    // Crossings computed from corners at infinity are not numbers: leave them out.
    std::vector<DevicePoint> out;
    for (const DevicePoint& p : poly)
        if (p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2) out.push_back(p);
    return out;
}

} // namespace v3d_internal
