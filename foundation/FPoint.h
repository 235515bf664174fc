// Single-precision points (CFPoint) and bulged region vertices (CFShoot).
//
// A CFShoot is one vertex of a closed boundary together with the bulge angle c of the edge that
// leaves it: c = 0 is the straight segment to the next vertex; otherwise the edge is the arc of
// signed sweep -2c and signed radius chord / (2 sin c), which for a positive c runs clockwise and
// bulges to the left of the edge's direction (y-up frame).
//
// Archive form: each float as 4 bytes IEEE single, little-endian, in field order; a CFPoint is
// 12 bytes (x, y, z), a CFShoot 16 bytes (x, y, z, c).
#pragma once

#include "platform/Platform.h"
#include "platform/core/Archive.h"

class V3D_API CFPoint {
public:
    float x;
    float y;
    float z;

    CFPoint() : x(0), y(0), z(0) {}
    CFPoint(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}
    CFPoint(const CFPoint& p) = default;
    CFPoint& operator=(const CFPoint& p) = default;

    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetZ() const { return z; }
    void SetX(float v) { x = v; }
    void SetY(float v) { y = v; }
    void SetZ(float v) { z = v; }

    // Three-dimensional distance, computed in single precision.
    double Distance(const CFPoint& p) const;
    // 1 when each of |dx|, |dy|, |dz| is strictly below tol.
    int Similar(const CFPoint& p, float tol) const;
    int HitTest(const CFPoint& p, float tol) const;
    // Equal within 0.001 per axis.
    int operator==(const CFPoint& p) const;
    // Different in any coordinate, compared exactly (so a != b is not the negation of a == b).
    int operator!=(const CFPoint& p) const;
    // 1 when each coordinate lies within the box spanned by p1 and p2, bounds included.
    int Contain(const CFPoint& p1, const CFPoint& p2) const;

    CFPoint operator+(const CFPoint& p) const { return CFPoint(x + p.x, y + p.y, z + p.z); }
    CFPoint operator-(const CFPoint& p) const { return CFPoint(x - p.x, y - p.y, z - p.z); }
    CFPoint& operator+=(const CFPoint& p);
    CFPoint& operator-=(const CFPoint& p);
    CFPoint& Offset(const CFPoint& p);

    // Turn about the vertical axis through c by a (counter-clockwise in a y-up frame); the
    // turning radius is the three-dimensional distance to c; z is kept.
    CFPoint& Rotate(const CFPoint& c, double a);
    // Reflect in the line through p1 and p2; z is kept.
    CFPoint& Mirror(const CFPoint& p1, const CFPoint& p2);
    // Scale about c by k, every coordinate.
    CFPoint& Stretch(const CFPoint& c, double k);

    void Serialize(CArchive& ar);
};

class V3D_API CFShoot : public CFPoint {
public:
    float c;

    CFShoot() : CFPoint(), c(0) {}
    CFShoot(float fx, float fy, float fc) : CFPoint(fx, fy, 0), c(fc) {}
    // The vertex takes x and y of p; z is 0.
    CFShoot(const CFPoint& p, float fc) : CFPoint(p.x, p.y, 0), c(fc) {}
    CFShoot(const CFShoot& s) = default;
    CFShoot& operator=(const CFShoot& s) = default;

    float GetC() const { return c; }
    void SetC(float fc) { c = fc; }
    int IsLine() const { return c == 0 ? 1 : 0; }
    int IsArc() const { return c != 0 ? 1 : 0; }
    int IsCircle() const;

    void Serialize(CArchive& ar);
};
