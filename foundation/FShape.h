// CFShape: the single-precision plane curve primitive, six floats x, y, z, R, A, B.
//
//   point    R = 0                      the point part
//   segment  R != 0, B = 0              from the point part to point + R (cos A, sin A)
//   arc      R != 0, 0 < |B| < 2pi      centre = point part, radius |R|, start angle A (A + pi
//                                       when R < 0), signed sweep B (positive counter-clockwise)
//   circle   R != 0, |B| >= 2pi         as an arc over the full turn
//
// The comparisons with 2pi use 6.283185307 in double on |B|, so the float 2pi (6.2831855) is a
// circle. Archive form: x, y, z, R, A, B, each 4 bytes IEEE single little-endian (24 bytes).
#pragma once

#include "platform/Platform.h"
#include "foundation/FPoint.h"

class V3D_API CFShape : public CFPoint {
public:
    float R;
    float A;
    float B;

    // Point shapes: A and B are set to 0 here (only R = 0 makes them points).
    CFShape() : CFPoint(), R(0), A(0), B(0) {}
    CFShape(float fx, float fy) : CFPoint(fx, fy, 0), R(0), A(0), B(0) {}
    CFShape(const CFPoint& p) : CFPoint(p.x, p.y, 0), R(0), A(0), B(0) {}
    // Unit segment from p in the direction a.
    CFShape(const CFPoint& p, float a) : CFPoint(p.x, p.y, 0), R(1), A(a), B(0) {}
    // Segment from p1 to p2.
    CFShape(const CFPoint& p1, const CFPoint& p2);
    CFShape(const CFPoint& p, float fR, float fA, float fB)
        : CFPoint(p.x, p.y, 0), R(fR), A(fA), B(fB)
    {}
    // The edge from p1 to p2 with bulge angle c (a region edge).
    CFShape(const CFPoint& p1, const CFPoint& p2, float c);
    // The arc through three points: starts at p2, passes p3, ends at p1; collinear points give
    // the segment from p1 to p2.
    CFShape(const CFPoint& p1, const CFPoint& p2, const CFPoint& p3);
    CFShape(const CFShape& s) = default;
    CFShape& operator=(const CFShape& s) = default;

    float GetR() const;
    double GetRadius() const;
    float GetA() const;
    double GetStartAngle() const;
    double GetEndAngle() const;
    float GetB() const { return B; }
    double GetLength() const;
    int IsPoint() const;
    int IsLine() const;
    int IsArc() const;
    int IsCircle() const;
    CFPoint GetStartPoint() const;
    CFPoint GetEndPoint() const;
    CFPoint GetMiddlePoint() const;
    // 1 when p lies strictly left of the direction A through the point part.
    int AtLeft(const CFPoint& p) const;
    // Extent; writes x and y of lo and hi only.
    void GetRect(CFPoint& lo, CFPoint& hi) const;

    void SetR(float r);
    void SetA(float a);
    void SetB(float b) { B = b; }
    CFShape& Offset(const CFPoint& p);
    CFShape& Rotate(const CFPoint& c, double a);
    CFShape& Mirror(const CFPoint& p1, const CFPoint& p2);
    CFShape& Stretch(const CFPoint& c, double k);
    // A copy moved sideways (segment: to the right of A for d > 0) or widened (arc: R + d).
    CFShape VertMove(float d) const;
    void Serialize(CArchive& ar);
    int Similar(const CFShape& s, float tol) const;

    // Hit and crossing tests.
    // Distance to the carrier line of a segment, or to the full circle of an arc or circle.
    double Distance(const CFPoint& p) const;
    int OnShape(const CFPoint& p, float tol) const;
    int HitTest(const CFPoint& p, float tol) const;
    // Whether the stretch from p in the direction angle of the given length meets the shape;
    // length 0 is unbounded, a negative length runs the opposite way.
    int OverLine(const CFPoint& p, float angle, float length) const;
    int Intersect(const CFShape& s, float tol) const;
    // Crossing points written to pts (room for two; x and y only): 0, 1, 2, or -1 when the
    // curves coincide. Two segments: whole1 = whole2 = 0 intersects the segments, 1 and 1 their
    // carrier lines; other flag pairs intersect the segments.
    int Intersect(const CFShape& s, CFPoint* pts, int whole1, int whole2) const;
    // Pick by the box of p1 and p2: inside, or for a box drawn leftwards crossing its edges.
    int Contain(const CFPoint& p1, const CFPoint& p2) const;
};
