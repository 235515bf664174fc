// Double-precision geometry kernel: points, vectors and plane segments with the predicates that
// ear cutting and Delaunay meshing rest on. Every tolerance here is the one absolute constant
// GEO_TOLERANCE (in the caller's units); plain value types, no virtual functions, no heap use.
#pragma once

#include "platform/core/Export.h"

// The kernel's absolute tolerance (coordinates, cross products, areas, determinants).
constexpr double GEO_TOLERANCE = 1e-5;
// Divisor used in place of one whose magnitude is below GEO_TOLERANCE.
constexpr double GEO_SMALL_DIVISOR = 0.0001;

// Empty base of the kernel types, of the polygon and of the mesher.
class V3D_API CGeometryBase {
public:
    CGeometryBase() {}
    ~CGeometryBase() {}
};

class V3D_API CGeoVertex : public CGeometryBase {
public:
    double x;
    double y;
    double z;

    CGeoVertex() : x(0.0), y(0.0), z(0.0) {}
    CGeoVertex(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}
    CGeoVertex(double dx, double dy, double dz) : x(dx), y(dy), z(dz) {}
    CGeoVertex(const CGeoVertex& o) : CGeometryBase(), x(o.x), y(o.y), z(o.z) {}

    void Set(float fx, float fy, float fz);
    void Set(double dx, double dy, double dz);
    void Get(float& fx, float& fy, float& fz) const;
    void Get(double& dx, double& dy, double& dz) const;

    void operator=(const CGeoVertex& o);
    CGeoVertex operator+(const CGeoVertex& o) const;
    CGeoVertex operator-(const CGeoVertex& o) const;
    CGeoVertex operator+=(const CGeoVertex& o);
    CGeoVertex operator-=(const CGeoVertex& o);
    CGeoVertex operator*(const double& f) const;
    CGeoVertex operator*=(const double& f);
    // A divisor of magnitude below GEO_TOLERANCE is replaced by +GEO_SMALL_DIVISOR.
    CGeoVertex operator/(const double& d) const;
    CGeoVertex operator/=(const double& d);
    CGeoVertex operator-() const;
    // 1 when every coordinate differs by at most GEO_TOLERANCE.
    int operator==(const CGeoVertex& o) const;
    int operator!=(const CGeoVertex& o) const;

    double Distance(const CGeoVertex& o) const;

    // 1 when b or c lies within the tolerance of a, or |(b - a) x (c - a)| is below it (an
    // absolute bound on twice the triangle's area, not an angle).
    static int IsConllinear(const CGeoVertex& a, const CGeoVertex& b, const CGeoVertex& c);
    // Circle through three plane points: 1 with radius r and centre (cx, cy); 0 for collinear
    // points, the outputs left untouched.
    static int Get_3P_Circle(double x1, double y1, double x2, double y2, double x3, double y3,
                             double& r, double& cx, double& cy);
    // 1 when (px, py) lies inside the circle or less than the tolerance outside it.
    static int IsPtInCircle(double px, double py, double cx, double cy, double r);
    // 1 when (px, py) lies inside the circle through the three points, 0 on it (determinant
    // within the tolerance), -1 outside or when the three points are collinear.
    static int IsPtIn3PCircle(double px, double py, double x1, double y1, double x2, double y2,
                              double x3, double y3);
};

class V3D_API CGeoVector : public CGeoVertex {
public:
    CGeoVector() : CGeoVertex() {}
    CGeoVector(float fx, float fy, float fz) : CGeoVertex(fx, fy, fz) {}
    CGeoVector(double dx, double dy, double dz) : CGeoVertex(dx, dy, dz) {}
    CGeoVector(const CGeoVertex& v) : CGeoVertex(v) {}

    using CGeoVertex::operator*;
    // Dot product.
    double operator*(const CGeoVector& o) const;
    // Cross product this x other.
    CGeoVector operator^(const CGeoVector& o) const;
    double Length2() const;
    double Length() const;
    // Scales to unit length; a vector shorter than the tolerance is left unchanged.
    void Normalize();
};

// A segment in the plane z = 0: both constructors zero the z of the two ends.
class V3D_API CGeoEdge2D : public CGeometryBase {
public:
    CGeoVertex m_Start; // first end
    CGeoVector m_End;   // second end (a point, not a direction)

    CGeoEdge2D() {}
    CGeoEdge2D(const CGeoVertex& first, const CGeoVertex& second);

    double GetMinX() const;
    double GetMaxX() const;
    double GetMinY() const;
    double GetMaxY() const;
    double GetMinZ() const;
    double GetMaxZ() const;

    int IsHorizontal() const;
    int IsVertical() const;
    // p on the segment, ends included (p's own z takes part in the test).
    int IsVertexOn_InCludeNode(const CGeoVertex& p) const;
    // p on the segment, ends excluded.
    int IsVertexOn_ExCludeNode(const CGeoVertex& p) const;
    // p left of the directed line first -> second, on it, or less than the tolerance right of it.
    int IsOnLeft(const CGeoVertex& p) const;
    // The interiors cross at one point (no three of the four ends collinear).
    int IsIntersectProp(const CGeoEdge2D& other) const;
    // Proper crossing, or one segment holds an end of the other.
    int IsIntersect(const CGeoEdge2D& other) const;
};
