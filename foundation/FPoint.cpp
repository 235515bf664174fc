/*
 * Implements comparison, movement and archiving of points, and of the vertices that add a bulge.
 * Mirror is built on Rotate, and Rotate on Distance, so a height difference to the centre changes
 * the result of both. The movements touch x, y and z only; a CFShoot keeps its bulge, and CFRegion
 * adjusts it where needed.
 */
#include "foundation/FPoint.h"

#include <cmath>

double CFPoint::Distance(const CFPoint& p) const
{
    float dx = x - p.x, dy = y - p.y, dz = z - p.z;
    return sqrtf(dx * dx + dy * dy + dz * dz);
}

int CFPoint::Similar(const CFPoint& p, float tol) const
{
    // Strict comparison means that a tol of 0 matches nothing, not even the point itself.
    return (fabsf(x - p.x) < tol && fabsf(y - p.y) < tol && fabsf(z - p.z) < tol) ? 1 : 0;
}

int CFPoint::HitTest(const CFPoint& p, float tol) const
{
    return Similar(p, tol);
}

int CFPoint::operator==(const CFPoint& p) const
{
    return Similar(p, 0.001f);
}

int CFPoint::operator!=(const CFPoint& p) const
{
    return (x != p.x || y != p.y || z != p.z) ? 1 : 0;
}

namespace {
bool Between(float v, float a, float b)
{
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return v >= lo && v <= hi;
}
} // namespace

int CFPoint::Contain(const CFPoint& p1, const CFPoint& p2) const
{
    return (Between(x, p1.x, p2.x) && Between(y, p1.y, p2.y) && Between(z, p1.z, p2.z)) ? 1 : 0;
}

CFPoint& CFPoint::operator+=(const CFPoint& p)
{
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
}

CFPoint& CFPoint::Offset(const CFPoint& p)
{
    return *this += p;
}

CFPoint& CFPoint::operator-=(const CFPoint& p)
{
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return *this;
}

CFPoint& CFPoint::Rotate(const CFPoint& c, double a)
{
    double r = Distance(c);
    double t = static_cast<double>(atan2f(y - c.y, x - c.x)) + a;
    x = static_cast<float>(c.x + r * cos(t));
    y = static_cast<float>(c.y + r * sin(t));
    return *this;
}

CFPoint& CFPoint::Mirror(const CFPoint& p1, const CFPoint& p2)
{
    float phi = atan2f(p2.y - p1.y, p2.x - p1.x);
    float psi = atan2f(y - p1.y, x - p1.x);
    // A direction psi reflects to 2 phi - psi, hence this turn. For the x axis and (1, 1), psi is
    // pi/4, the turn is -pi/2 and the result (1, -1). Equal p1 and p2 give phi = 0, a horizontal
    // mirror line.
    return Rotate(p1, 2.0 * (static_cast<double>(phi) - static_cast<double>(psi)));
}

CFPoint& CFPoint::Stretch(const CFPoint& c, double k)
{
    x = static_cast<float>(c.x + (static_cast<double>(x) - c.x) * k);
    y = static_cast<float>(c.y + (static_cast<double>(y) - c.y) * k);
    z = static_cast<float>(c.z + (static_cast<double>(z) - c.z) * k);
    return *this;
}

void CFPoint::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ar >> x >> y >> z;
    else
        ar << x << y << z;
}

int CFShoot::IsCircle() const
{
    return fabs(static_cast<double>(c)) >= 6.283185307 ? 1 : 0;
}

void CFShoot::Serialize(CArchive& ar)
{
    // The base coordinates come first in both directions; CFRegion counts on 16 bytes per vertex
    // when it checks a stored count.
    CFPoint::Serialize(ar);
    if (ar.IsLoading())
        ar >> c;
    else
        ar << c;
}
