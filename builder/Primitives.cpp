// The 2D builder's primitive writers, pen and rectangles.
#include <cmath>
#include <cstring>
#include <vector>

#include "builder/Base_SGT.h"
#include "geometry/Geometry.h"
#include "render/Render.h"

namespace {
const float kDeg = 3.1415927f / 180;

// (x, y) turned counter-clockwise by a degrees.
void TurnCCW(float a, float& x, float& y)
{
    const float c = std::cos(a * kDeg), s = std::sin(a * kDeg);
    // Both results are computed before either is stored, because ny still needs the old x. A turn
    // of 90 takes (2, 1) to (-1, 2).
    const float nx = x * c - y * s, ny = x * s + y * c;
    x = nx;
    y = ny;
}
} // namespace

// Convert_XY changes the local copies in place, so the caller passes untransformed coordinates and
// its own variables stay as they were. The primitives below follow the same path: convert, then
// hand the result to the matching Write_ method with z = 0 and the current settings.
ACAD_POINT* CBase_SGT::Draw_Point(float x, float y)
{
    Convert_XY(x, y);
    return Write_Point(x, y, 0, m_szCurLayer);
}

ACAD_LINE* CBase_SGT::Draw_Line(float x1, float y1, float x2, float y2, float ltscale)
{
    Convert_XY(x1, y1);
    Convert_XY(x2, y2);
    return Write_Line(x1, y1, 0, x2, y2, 0, ltscale, m_szCurLayer, m_szCurColor, m_szCurLType);
}

// The height follows m_fTextScale and the angle, in degrees, follows m_fAngle. A null text draws
// nothing and returns null.
ACAD_TEXT* CBase_SGT::Draw_Text(float x, float y, float h, float a, const char* text)
{
    if (text == nullptr) return nullptr;
    Convert_XY(x, y);
    h *= m_fTextScale;
    a += m_fAngle;
    // A text never reads upside down; the test sees the angle reduced to [0, 360).
    float r = std::fmod(a, 360.0f);
    // fmod keeps the sign of its first argument, so -90 stays -90 and becomes 270 only here.
    if (r < 0) r += 360.0f;
    // The limit of 91 leaves vertical text at 90 alone even with some rounding error, while 270 is
    // turned to read upwards.
    if (r > 91 && r <= 271) {
        float w = G_ShapeFont.GetTxtWidth(text, h, 0.75f), hh = h;
        // The start moves to the opposite corner of the text's box, so the text turned by 180
        // covers the same area. With a = 180, w = 10 and h = 2 the start shifts by (-10, -2).
        TurnCCW(a, w, hh);
        x += w;
        y += hh;
        a += 180;
    }
    return Write_Text(x, y, 0, h, a, text, m_szCurStyle, m_szCurLayer, m_szCurColor, m_szCurLType);
}

ACAD_CIRCLE* CBase_SGT::Draw_Circle(float cx, float cy, float r, float ltscale)
{
    Convert_XY(cx, cy);
    return Write_Circle(cx, cy, 0, r * m_fScale, ltscale, m_szCurLayer, m_szCurColor, m_szCurLType);
}

// The angles are in degrees and turn with the drawing through m_fAngle, and the radius follows
// m_fScale.
ACAD_ARC* CBase_SGT::Draw_Arc(float cx, float cy, float r, float a1, float a2, float ltscale)
{
    Convert_XY(cx, cy);
    return Write_Arc(cx, cy, 0, r * m_fScale, a1 + m_fAngle, a2 + m_fAngle, ltscale, m_szCurLayer,
                     m_szCurColor, m_szCurLType);
}

ACAD_POLYLINE* CBase_SGT::Draw_Pline(float x1, float y1, float x2, float y2, float w1, float w2,
                                     float ltscale)
{
    Convert_XY(x1, y1);
    Convert_XY(x2, y2);
    // These widths follow m_fWidthScale, whereas the array overload below scales its widths by
    // m_fScale.
    return Write_Pline(x1, y1, 0, x2, y2, 0, w1 * m_fWidthScale, w2 * m_fWidthScale, ltscale,
                       m_szCurLayer, m_szCurColor, m_szCurLType);
}

// Works in place: on return xs, ys, starts and ends hold converted values. A caller that needs the
// originals, or wants to draw the same arrays twice, must pass copies. The bulges are ratios and
// need no scaling.
ACAD_POLYLINE* CBase_SGT::Draw_Pline(int n, float* xs, float* ys, float* bulges, int flag,
                                     float* starts, float* ends, float ltscale)
{
    if (n < 2 || xs == nullptr || ys == nullptr) return nullptr;
    for (int i = 0; i < n; ++i) {
        Convert_XY(xs[i], ys[i]);
        if (starts != nullptr) starts[i] *= m_fScale;
        // A caller may pass one array for both widths, as the wide Draw_Rect_C does. The
        // comparison keeps that array from being scaled twice.
        if (ends != nullptr && ends != starts) ends[i] *= m_fScale;
    }
    std::vector<float> z(static_cast<size_t>(n), 0.0f);
    return Write_Pline(n, xs, ys, z.data(), bulges, flag, starts, ends, ltscale, m_szCurLayer,
                       m_szCurColor, m_szCurLType);
}

ACAD_POLYLINE* CBase_SGT::Draw_PArc(float cx, float cy, float r, float a1, float a2, float w1,
                                    float w2)
{
    Convert_XY(cx, cy);
    r *= m_fScale;
    a1 += m_fAngle;
    // The end angle is rebuilt as start plus sweep, so the difference a2 - a1 used for the bulge
    // is exactly what ArcSweep returned.
    a2 = a1 + v3d_internal::ArcSweep(a1, a2 + m_fAngle);
    float x[2] = {cx + r * std::cos(a2 * kDeg), cx + r * std::cos(a1 * kDeg)};
    float y[2] = {cy + r * std::sin(a2 * kDeg), cy + r * std::sin(a1 * kDeg)};
    float z[2] = {0, 0};
    // A bulge is the tangent of a quarter of the arc's angle, negative when clockwise. The
    // vertices run from a2 back to a1, hence the minus: a sweep of 90 gives -tan(22.5) = -0.414.
    // It also means that w1 is the width at the a2 end and w2 the width at the a1 end.
    float b[2] = {-std::tan((a2 - a1) * kDeg / 4), 0};
    float s[2] = {w1, w1}, e[2] = {w2, w2};
    return Write_Pline(2, x, y, z, b, 0, s, e, 1.0f, m_szCurLayer, m_szCurColor, m_szCurLType);
}

ACAD_SOLID* CBase_SGT::Draw_Solid(float x1, float y1, float x2, float y2, float x3, float y3,
                                  float x4, float y4)
{
    Convert_XY(x1, y1);
    Convert_XY(x2, y2);
    Convert_XY(x3, y3);
    Convert_XY(x4, y4);
    return Write_Solid(x1, y1, 0, x2, y2, 0, x3, y3, 0, x4, y4, 0, m_szCurLayer, m_szCurColor,
                       m_szCurLType);
}

ACAD_3DFACE* CBase_SGT::Draw_3DFace(float x1, float y1, float x2, float y2, float x3, float y3,
                                    float x4, float y4)
{
    Convert_XY(x1, y1);
    Convert_XY(x2, y2);
    Convert_XY(x3, y3);
    Convert_XY(x4, y4);
    return Write_3DFace(x1, y1, 0, x2, y2, 0, x3, y3, 0, x4, y4, 0, m_szCurLayer, m_szCurColor,
                        m_szCurLType);
}

// The pen is kept in untransformed coordinates. Conversion happens when a segment is drawn, so
// both of its ends use the transform in force at that moment.
void CBase_SGT::MoveTo(float x, float y)
{
    m_fPenX = x;
    m_fPenY = y;
}

void CBase_SGT::MoveTo_Relative(float dx, float dy)
{
    m_fPenX += dx;
    m_fPenY += dy;
}

ACAD_LINE* CBase_SGT::LineTo(float x, float y)
{
    // The segment is drawn before the pen moves, otherwise it would start and end at the same
    // point. The pen moves on even when the writer returns null.
    ACAD_LINE* l = Draw_Line(m_fPenX, m_fPenY, x, y, 1);
    MoveTo(x, y);
    return l;
}

ACAD_LINE* CBase_SGT::LineTo_Relative(float dx, float dy)
{
    return LineTo(m_fPenX + dx, m_fPenY + dy);
}

ACAD_POLYLINE* CBase_SGT::PlineTo(float x, float y, float w1, float w2)
{
    ACAD_POLYLINE* p = Draw_Pline(m_fPenX, m_fPenY, x, y, w1, w2, 1);
    MoveTo(x, y);
    return p;
}

ACAD_POLYLINE* CBase_SGT::PlineTo_Relative(float dx, float dy, float w1, float w2)
{
    return PlineTo(m_fPenX + dx, m_fPenY + dy, w1, w2);
}

// Writes n - 1 separate lines and does not close the figure: 4 points give 3 lines. The arrays
// stay unchanged, because Draw_Line converts copies.
void CBase_SGT::Draw_Lines(int n, const float* xs, const float* ys)
{
    if (n < 2 || xs == nullptr || ys == nullptr) return;
    for (int i = 0; i + 1 < n; ++i) Draw_Line(xs[i], ys[i], xs[i + 1], ys[i + 1], 1);
}

namespace {
// Corners 0..3 (lower left, lower right, upper right, upper left) of a w by h rectangle about
// (cx, cy), turned counter-clockwise by a degrees.
void RectCorners(float w, float h, float cx, float cy, float a, float xs[4], float ys[4])
{
    const float ux[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const float uy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    for (int k = 0; k < 4; ++k) {
        xs[k] = ux[k];
        ys[k] = uy[k];
        // The turn comes before the shift so that the rectangle turns about its own centre and not
        // about the origin.
        TurnCCW(a, xs[k], ys[k]);
        xs[k] += cx;
        ys[k] += cy;
    }
}
} // namespace

// Edge k runs from corner k to corner (k + 1) % 4, so m_bRectEdge[0..3] switch the bottom, right,
// top and left edges of the unturned rectangle.
void CBase_SGT::Draw_Rect_C(float w, float h, float cx, float cy, float a)
{
    float xs[4], ys[4];
    RectCorners(w, h, cx, cy, a, xs, ys);
    for (int k = 0; k < 4; ++k)
        if (m_bRectEdge[k]) Draw_Line(xs[k], ys[k], xs[(k + 1) % 4], ys[(k + 1) % 4], 1.0f);
}

// Joins neighbouring edges into one polyline wherever it can, so that wide lines meet properly at
// the corners. Without any edge switched on it draws nothing.
void CBase_SGT::Draw_Rect_C(float w, float h, float cx, float cy, float a, float width)
{
    float cxs[4], cys[4];
    RectCorners(w, h, cx, cy, a, cxs, cys);
    int on = 0, missing = -1;
    for (int k = 0; k < 4; ++k) {
        if (m_bRectEdge[k])
            ++on;
        else
            missing = k;
    }
    // Draws the polyline through count corners from corner first on.
    auto run = [&](int first, int count, int flag) {
        // Fresh copies are needed for each run because Draw_Pline converts its arrays in place,
        // and two opposite edges take two runs over the same corners.
        float x[4], y[4], wd[4], b[4] = {0, 0, 0, 0};
        for (int i = 0; i < count; ++i) {
            x[i] = cxs[(first + i) % 4];
            y[i] = cys[(first + i) % 4];
            wd[i] = width;
        }
        Draw_Pline(count, x, y, b, flag, wd, wd, 1.0f);
    };
    if (on == 4) {
        run(0, 4, 1);
    } else if (on == 3) {
        // Starting just after the missing edge passes through the three others in one go. With
        // edge 1 off, the corners are 2, 3, 0, 1.
        run((missing + 1) % 4, 4, 0);
    } else if (on == 2) {
        for (int k = 0; k < 4; ++k) {
            // Two neighbouring edges share a corner and form one run of three corners. The
            // wrap-around catches edges 3 and 0, which give corners 3, 0, 1. Opposite edges fall
            // through to the loop below.
            if (m_bRectEdge[k] && m_bRectEdge[(k + 1) % 4]) {
                run(k, 3, 0);
                return;
            }
        }
        for (int k = 0; k < 4; ++k)
            if (m_bRectEdge[k]) run(k, 2, 0);
    } else {
        for (int k = 0; k < 4; ++k)
            if (m_bRectEdge[k]) run(k, 2, 0);
    }
}

// The rectangle turns about its lower left corner (x, y): half the diagonal is turned by the same
// angle to find the centre. For w = 4, h = 2 and a = 90, (2, 1) becomes (-1, 2).
void CBase_SGT::Draw_Rect_LB(float w, float h, float x, float y, float a)
{
    float dx = w / 2, dy = h / 2;
    TurnCCW(a, dx, dy);
    Draw_Rect_C(w, h, x + dx, y + dy, a);
}

void CBase_SGT::Draw_Rect_LB(float w, float h, float x, float y, float a, float width)
{
    float dx = w / 2, dy = h / 2;
    TurnCCW(a, dx, dy);
    Draw_Rect_C(w, h, x + dx, y + dy, a, width);
}
