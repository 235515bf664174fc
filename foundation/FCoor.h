// CFCoor: the world-to-device transform of every view, pick and printout.
//
// A world point (x, y, z) is projected with the view angles a (turn about z) and b (elevation):
//   u = x cos a + y sin a,   v = z cos b + (y cos a - x sin a) sin b
// (plan view a = 0, b = pi/2 gives u = x, v = y), then mapped to pixels through the origin, the
// scale (pixels per world unit) and the y-flip. Pixel values are rounded as the integer part of
// w + 0.5 (computed as (int)(2w + 1) / 2), so halves round up and negative values move toward 0.
#pragma once

#include "platform/Platform.h"
#include "foundation/FPoint.h"

class CFRect;

class V3D_API CFCoor {
public:
    // Plan view: origin 0, scale 1, y-flip on, a = 0, b = pi/2.
    CFCoor();
    // Origin x and y (origin z = 0), scale, y-flip from the low byte of flip, and both angles 0:
    // a front elevation.
    CFCoor(const CFPoint& origin, float scale, int flip);
    CFCoor(const CFCoor& c) = default;
    CFCoor& operator=(const CFCoor& c) = default;
    ~CFCoor() = default;

    // Origin x and y (origin z kept), scale, y-flip; angles and view rectangle unchanged.
    void Init(const CFPoint& origin, float scale, int flip);
    const CFPoint& GetOrigin() const { return m_Origin; }
    void SetOrigin(const CFPoint& p);
    float GetScale() const { return m_fScale; }
    void SetScale(float scale) { m_fScale = scale; }
    int IsReverseY() const { return m_bReverseY; }
    void SetReverse(int flip) { m_bReverseY = static_cast<BYTE>(flip & 0xFF); }

    void TouYing3Dto2D(float x, float y, float z, float a, float b, float& u, float& v) const;
    void FanTouYing2Dto3D(float u, float v, float a, float b, float& x, float& y, float& z) const;
    // (u, v, 0) of p under the transform's angles.
    CFPoint PointTouYing(CFPoint p) const;

    // Pixel of p's x and y without projection.
    CPoint FP2toDP(const CFPoint& p) const;
    // Pixel of p through the projection.
    CPoint FPtoDP(const CFPoint& p) const;
    // A world length in pixels.
    int FPtoDP(double length) const;
    // A pixel length in world units.
    double DPtoFP(int pixels) const;
    // World point of a pixel without projection; z = origin z.
    CFPoint DPtoFP(const CPoint& p) const;
    // World point of a pixel through the inverse projection.
    CFPoint DPtoFP3(const CPoint& p) const;
    // Pixel rectangle of a world rectangle (plan, corners through FP2toDP).
    CRect FPtoDP(const CFRect& r) const;
    // World rectangle (sorted) of a pixel rectangle.
    CFRect DPtoFP(const CRect& r) const;

    // Fields, in this order.
    CFPoint m_Origin; // projected position shown at pixel (0, 0)
    float m_fScale;   // pixels per world unit
    BYTE m_bReverseY; // not 0: pixel y grows as world y falls
    // A view rectangle in pixels (left, top, right, bottom) kept for the views that use this
    // transform (client rectangle, print page, area searched by a hit test). Zero at
    // construction and copied with the transform; no operation of CFCoor reads or sets it.
    CRect m_rcView;
    float m_fA; // view angle about the vertical axis, radians
    float m_fB; // elevation, radians; pi/2 looks straight down
};

// Two process-wide transforms for the hosts, default-constructed at load.
extern V3D_API CFCoor G_ConCoor_bak;
extern V3D_API CFCoor G_ConCoor;
