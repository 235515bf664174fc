/*
 * Implements the arithmetic on points and vectors and the tolerance predicates built on it. The
 * segment tests stack up: side and collinearity tests decide a proper crossing, and the on-segment
 * test adds touching and overlapping segments. Most predicates reduce to a cross product compared
 * with GEO_TOLERANCE. Such a product is a distance times a length, so the distance it allows
 * shrinks as the segment grows.
 */
#include "geometry/GeoKernel.h"

#include <algorithm>
#include <cmath>

#include "geometry/Tolerance.h"

// ---- CGeoVertex ----------------------------------------------------------------------------

void CGeoVertex::Set(float fx, float fy, float fz)
{
    x = fx;
    y = fy;
    z = fz;
}

void CGeoVertex::Set(double dx, double dy, double dz)
{
    x = dx;
    y = dy;
    z = dz;
}

void CGeoVertex::Get(float& fx, float& fy, float& fz) const
{
    fx = static_cast<float>(x);
    fy = static_cast<float>(y);
    fz = static_cast<float>(z);
}

void CGeoVertex::Get(double& dx, double& dy, double& dz) const
{
    dx = x;
    dy = y;
    dz = z;
}

// Returns nothing, so assignments cannot be chained as a = b = c.
void CGeoVertex::operator=(const CGeoVertex& o)
{
    x = o.x;
    y = o.y;
    z = o.z;
}

CGeoVertex CGeoVertex::operator+(const CGeoVertex& o) const
{
    return CGeoVertex(x + o.x, y + o.y, z + o.z);
}

CGeoVertex CGeoVertex::operator-(const CGeoVertex& o) const
{
    return CGeoVertex(x - o.x, y - o.y, z - o.z);
}

// Returns a copy, not a reference: (a += b) += c adds only b to a, and c goes to the temporary.
CGeoVertex CGeoVertex::operator+=(const CGeoVertex& o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

CGeoVertex CGeoVertex::operator-=(const CGeoVertex& o)
{
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

CGeoVertex CGeoVertex::operator*(const double& f) const
{
    return CGeoVertex(x * f, y * f, z * f);
}

CGeoVertex CGeoVertex::operator*=(const double& f)
{
    x *= f;
    y *= f;
    z *= f;
    return *this;
}

// Keeps a quotient within 1e5 times the dividend: 0 becomes 0.0001, so 1 / 0 gives 10000, while
// 0.00002 passes unchanged and gives 50000.
static double safe_divisor(double d)
{
    return std::fabs(d) < GEO_TOLERANCE ? GEO_SMALL_DIVISOR : d;
}

CGeoVertex CGeoVertex::operator/(const double& d) const
{
    const double s = safe_divisor(d);
    return CGeoVertex(x / s, y / s, z / s);
}

CGeoVertex CGeoVertex::operator/=(const double& d)
{
    // The divisor is copied before x changes, so v /= v.x divides y and z by the old x.
    const double s = safe_divisor(d);
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

CGeoVertex CGeoVertex::operator-() const
{
    return CGeoVertex(-x, -y, -z);
}

// Compares by box, not by distance, and is not transitive: x values 0, 0.000008 and 0.000016 match
// their neighbours, but the first does not match the last. A NaN coordinate equals nothing, itself
// included.
int CGeoVertex::operator==(const CGeoVertex& o) const
{
    return std::fabs(x - o.x) <= GEO_TOLERANCE && std::fabs(y - o.y) <= GEO_TOLERANCE &&
                   std::fabs(z - o.z) <= GEO_TOLERANCE
               ? 1
               : 0;
}

int CGeoVertex::operator!=(const CGeoVertex& o) const
{
    return (*this == o) ? 0 : 1;
}

double CGeoVertex::Distance(const CGeoVertex& o) const
{
    const double dx = x - o.x, dy = y - o.y, dz = z - o.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int CGeoVertex::IsConllinear(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& c)
{
    CGeoVector u(b - a), v(c - a);
    if (u.Length() < GEO_TOLERANCE || v.Length() < GEO_TOLERANCE) return 1;
    // Small triangles count as collinear whatever their shape: (0,0), (0.001,0), (0,0.001) has a
    // right angle, but its cross product is 0.000001.
    return (u ^ v).Length() < GEO_TOLERANCE ? 1 : 0;
}

int CGeoVertex::Get_3P_Circle(double x1, double y1, double x2, double y2, double x3, double y3,
                              double& r, double& cx, double& cy)
{
    if (IsConllinear(CGeoVertex(x1, y1, 0.0), CGeoVertex(x2, y2, 0.0), CGeoVertex(x3, y3, 0.0)))
        return 0;
    // The centre lies on the perpendicular bisector of points 1 and 2, at distance t from their
    // midpoint along the unit normal (nx, ny). For (0,0), (2,0), (0,2): the normal is (0,1), t = 4
    // / 4 = 1, the centre (1,1) and r = sqrt(2). The collinearity test above keeps both d and the
    // divisor of t away from zero.
    const double d = CGeoVertex(x1, y1, 0.0).Distance(CGeoVertex(x2, y2, 0.0));
    const double nx = -(y2 - y1) / d, ny = (x2 - x1) / d;
    const double t =
        ((x3 - x2) * (x3 - x1) + (y3 - y2) * (y3 - y1)) / (2 * (nx * (x3 - x1) + ny * (y3 - y1)));
    cx = (x1 + x2) / 2 + t * nx;
    cy = (y1 + y2) / 2 + t * ny;
    r = CGeoVertex(x1, y1, 0.0).Distance(CGeoVertex(cx, cy, 0.0));
    return 1;
}

int CGeoVertex::IsPtInCircle(double px, double py, double cx, double cy, double r)
{
    return std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - r <= GEO_TOLERANCE ? 1 : 0;
}

int CGeoVertex::IsPtIn3PCircle(double px, double py, double x1, double y1, double x2, double y2,
                               double x3, double y3)
{
    const CGeoVector u(CGeoVertex(x3 - x1, y3 - y1, 0.0)), v(CGeoVertex(x2 - x1, y2 - y1, 0.0));
    const double s = (u ^ v).z;
    if (std::fabs(s) <= GEO_TOLERANCE) return -1;
    // The product is taken as (p3 - p1) x (p2 - p1), so counter-clockwise points give a negative
    // s.
    const bool ccw = s < -GEO_TOLERANCE;
    const double m[16] = {1.0, x1, y1, x1 * x1 + y1 * y1, //
                          1.0, x2, y2, x2 * x2 + y2 * y2, //
                          1.0, x3, y3, x3 * x3 + y3 * y3, //
                          1.0, px, py, px * px + py * py};
    // The determinant's sign depends on the winding, hence the two mirrored returns below. For the
    // counter-clockwise points (0,0), (1,0), (0,1) and the inner point (0.5,0.5) it is -0.5, which
    // gives 1.
    const double det = Mat_Det(4, m);
    if (std::fabs(det) < GEO_TOLERANCE) return 0;
    if (det > GEO_TOLERANCE) return ccw ? -1 : 1;
    return ccw ? 1 : -1;
}

// ---- CGeoVector ----------------------------------------------------------------------------

double CGeoVector::operator*(const CGeoVector& o) const
{
    return x * o.x + y * o.y + z * o.z;
}

CGeoVector CGeoVector::operator^(const CGeoVector& o) const
{
    return CGeoVector(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

double CGeoVector::Length2() const
{
    return x * x + y * y + z * z;
}

double CGeoVector::Length() const
{
    return std::sqrt(Length2());
}

void CGeoVector::Normalize()
{
    const double len = Length();
    // Without this a zero vector would turn into NaN coordinates; callers cannot count on unit
    // length afterwards.
    if (len < GEO_TOLERANCE) return;
    const double f = 1.0 / len;
    x *= f;
    y *= f;
    z *= f;
}

// ---- CGeoEdge2D ----------------------------------------------------------------------------

CGeoEdge2D::CGeoEdge2D(const CGeoVertex& first, const CGeoVertex& second)
    : m_Start(first), m_End(second)
{
    // With both ends at z = 0 the on-segment test accepts only points whose own z is within the
    // tolerance of 0.
    m_Start.z = 0.0;
    m_End.z = 0.0;
}

double CGeoEdge2D::GetMinX() const
{
    return std::min(m_Start.x, m_End.x);
}
double CGeoEdge2D::GetMaxX() const
{
    return std::max(m_Start.x, m_End.x);
}
double CGeoEdge2D::GetMinY() const
{
    return std::min(m_Start.y, m_End.y);
}
double CGeoEdge2D::GetMaxY() const
{
    return std::max(m_Start.y, m_End.y);
}
double CGeoEdge2D::GetMinZ() const
{
    return std::min(m_Start.z, m_End.z);
}
double CGeoEdge2D::GetMaxZ() const
{
    return std::max(m_Start.z, m_End.z);
}

// Tests the rise itself, not the slope; a segment shorter than the tolerance is both horizontal
// and vertical.
int CGeoEdge2D::IsHorizontal() const
{
    return std::fabs(m_Start.y - m_End.y) < GEO_TOLERANCE ? 1 : 0;
}

int CGeoEdge2D::IsVertical() const
{
    return std::fabs(m_Start.x - m_End.x) < GEO_TOLERANCE ? 1 : 0;
}

int CGeoEdge2D::IsVertexOn_InCludeNode(const CGeoVertex& p) const
{
    // The ends must be tested first: for (0,0)-(100,0) and p = (0,0.000005) the cross product is
    // -0.0005, so the line test below would reject a point that equals an end.
    if ((p == m_Start) || (p == m_End)) return 1;
    const CGeoVector c = CGeoVector(p - m_Start) ^ CGeoVector(m_End - m_Start);
    if (std::fabs(c.z) > GEO_TOLERANCE || std::fabs(c.x) > GEO_TOLERANCE ||
        std::fabs(c.y) > GEO_TOLERANCE)
        return 0;
    // The cross product is zero along the whole line, so the box is what rejects (5,0) for the
    // segment (0,0)-(2,0).
    if (p.x > GetMaxX() + GEO_TOLERANCE || p.x < GetMinX() - GEO_TOLERANCE) return 0;
    if (p.y > GetMaxY() + GEO_TOLERANCE || p.y < GetMinY() - GEO_TOLERANCE) return 0;
    if (p.z > GetMaxZ() + GEO_TOLERANCE || p.z < GetMinZ() - GEO_TOLERANCE) return 0;
    return 1;
}

int CGeoEdge2D::IsVertexOn_ExCludeNode(const CGeoVertex& p) const
{
    if ((p == m_Start) || (p == m_End)) return 0;
    return IsVertexOn_InCludeNode(p);
}

int CGeoEdge2D::IsOnLeft(const CGeoVertex& p) const
{
    const CGeoVector c = CGeoVector(p - m_Start) ^ CGeoVector(m_End - m_Start);
    // Start to p comes first in the product, so left is negative: for (0,0)-(1,0) the point (0,1)
    // gives -1.
    return c.z < GEO_TOLERANCE ? 1 : 0;
}

int CGeoEdge2D::IsIntersectProp(const CGeoEdge2D& other) const
{
    const CGeoVertex &a = m_Start, &b = m_End, &c = other.m_Start, &d = other.m_End;
    // IsOnLeft counts points on the line as left, so without this (0,0)-(2,0) and (1,0)-(1,-1),
    // which only touch, would pass as a proper crossing.
    if (CGeoVertex::IsConllinear(a, b, c) || CGeoVertex::IsConllinear(a, b, d) ||
        CGeoVertex::IsConllinear(c, d, a) || CGeoVertex::IsConllinear(c, d, b))
        return 0;
    // Ends on opposite sides show only that the other segment crosses this one's line; the reverse
    // test below confines the crossing to this segment.
    if (IsOnLeft(c) == IsOnLeft(d)) return 0;
    return other.IsOnLeft(a) != other.IsOnLeft(b) ? 1 : 0;
}

int CGeoEdge2D::IsIntersect(const CGeoEdge2D& other) const
{
    if (IsIntersectProp(other)) return 1;
    if (IsVertexOn_InCludeNode(other.m_Start) || IsVertexOn_InCludeNode(other.m_End)) return 1;
    // Both directions are needed: (1,0)-(2,0) holds neither end of (0,0)-(3,0), but its own ends
    // lie on that segment.
    if (other.IsVertexOn_InCludeNode(m_Start) || other.IsVertexOn_InCludeNode(m_End)) return 1;
    return 0;
}
