// Drawn dimensions, hatches, arrows and charts.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "builder/Base_SGT.h"
#include "geometry/Geometry.h"
#include "render/Render.h"

namespace {
// Breaks dimensions, arrows and charts down into plain line, polyline and text calls, while a
// hatch goes to Write_Hatch with converted points. The dimension forms that take points reduce
// them to a start, a length and an angle, and end in the Draw_Dim_Polar that takes a text, which
// lays the parts out in a local frame and places them with Local. Measured lengths are formatted
// into the shared buffer m_szTextBuf. Draw_Curve and Draw_Curve2 let Draw_Axis draw the frame,
// then map values through a ChartMap built from the same ranges. Angles handed between these
// methods are in degrees.
const float kPi = 3.1415927f;

// (u, v) turned counter-clockwise by a degrees and moved to (x, y).
void Local(float x, float y, float a, float u, float v, float& ox, float& oy)
{
    // With a = 90 the local point (1, 0) lands on (x, y + 1).
    const float c = std::cos(a * kPi / 180), s = std::sin(a * kPi / 180);
    ox = x + u * c - v * s;
    oy = y + u * s + v * c;
}

// -1 gives 0 and 25 gives 10. A negative precision passed through * would make printf act as if
// none were given and print six decimals.
int ClampDecimals(int n)
{
    return n < 0 ? 0 : (n > 10 ? 10 : n);
}

// Stops at the first NaN or infinity; an empty list counts as finite.
bool Finite(std::initializer_list<float> v)
{
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return true;
}
} // namespace

// Folds an angle into one turn from 0 up to 360 degrees, working in radians: -90 becomes 270.
float v3d_internal::ReduceDegrees(float a)
{
    float r = a * kPi / 180;
    // An infinite angle would turn into NaN in fmod and pass both loops unchanged, so it is
    // replaced by 0 here.
    if (!std::isfinite(r)) return 0;
    // Far from 0 a whole turn is below the angle's resolution; take the remainder first.
    if (std::fabs(r) > 1000) r = std::fmod(r, 6.2831855f);
    while (r < 0) r += 6.2831855f;
    while (r >= 6.2831855f) r -= 6.2831855f;
    return r * 180 / kPi;
}

// Returns a pointer to m_szTextBuf, so the text lasts only until the buffer is next written.
// 1234.567 with 2 decimals gives "1234.57" and leaves "%.2f" in m_szFmtBuf.
const char* CBase_SGT::FormatLength(float len, int decimals)
{
    const int n = ClampDecimals(decimals);
    // The format is kept as well, as m_szFmtBuf shows it; the text is made by the same rule.
    snprintf(m_szFmtBuf, sizeof m_szFmtBuf, "%%.%df", n);
    snprintf(m_szTextBuf, sizeof m_szTextBuf, "%.*f", n, static_cast<double>(len));
    return m_szTextBuf;
}

// Gives the text's start point in the local frame, where x runs along the dimension line and y is
// 0 on it. A text shorter than the line, or mode 0, is centred: L = 10 and tw = 4 give x = 3.
// Otherwise the bits of m_nDimTextPos are tried in the order 8, 4, 1, 2, and the first one set
// wins.
void CBase_SGT::Cal_Text_Position(int side, float L, float tw, float& x, float& y)
{
    const float g = m_fTextGap, th = m_fBiaoZhuTextHeight;
    const float centred = L / 2 - tw / 2;
    if (L > tw || m_nDimTextPos == 0) {
        x = centred;
        y = side ? g : -g - th;
    } else if (m_nDimTextPos & 8) {
        x = centred;
        y = -m_fDimExtOver - g - th;
    } else if (m_nDimTextPos & 4) {
        x = centred;
        y = g + th;
    } else if (m_nDimTextPos & 1) {
        // The tick reaches 0.5 * size * 0.7071 past the end of the line, so the factor 0.6 leaves
        // a small gap between tick and text. The case for bit 2 does the same at the far end.
        x = -tw - 0.6f * m_fDimTickSize * 0.7071068f;
        y = g;
    } else if (m_nDimTextPos & 2) {
        x = L + 0.6f * m_fDimTickSize * 0.7071068f;
        y = g;
    } else {
        x = centred;
        y = side ? g : -g - th;
    }
}

void CBase_SGT::Draw_Dim_Polar(float x, float y, float L, const char* text, float a, int side,
                               int flag)
{
    // Lengths under 0.0001 draw nothing, which also covers dimensions between coincident points.
    if (text == nullptr || std::fabs(L) < 0.0001f || !Finite({x, y, L, a})) return;
    SetCurColor(m_szBiaoZhuColor);
    a = v3d_internal::ReduceDegrees(a);
    const float D = m_fDimLineOffset, E1 = m_fDimExtLen[0], E2 = m_fDimExtLen[1];
    const float O = m_fDimExtOver, th = m_fBiaoZhuTextHeight;
    // Half the tick projected on each axis at 45 degrees: a size of 2 gives t = 0.7071, and the
    // stroke from (-t, -t) to (t, t) is 2 long.
    const float t = 0.5f * m_fDimTickSize * 0.7071068f;
    // Local segments: two extension lines, the dimension line, two ticks.
    float seg[5][4] = {
        {0, flag ? -O : -E1, 0, flag ? E1 : O},
        {L, flag ? -O : -E2, L, flag ? E2 : O},
        {0, 0, L, 0},
        {-t, -t, t, t},
        {L - t, -t, L + t, t},
    };
    const float tw = G_ShapeFont.GetTxtWidth(text, th, 0.75f);
    float tu, tv;
    Cal_Text_Position(side, L, tw, tu, tv);
    // Moves the whole figure by D to the right of the measuring direction for a positive D, while
    // (x, y) stays the measured point. The text is shifted separately below because
    // Cal_Text_Position knows nothing of D.
    for (auto& sg : seg) {
        sg[1] -= D;
        sg[3] -= D;
    }
    tv -= D;
    for (int i = 0; i < 5; ++i) {
        float ax, ay, bx, by;
        Local(x, y, a, seg[i][0], seg[i][1], ax, ay);
        Local(x, y, a, seg[i][2], seg[i][3], bx, by);
        // The first three segments are plain lines; the two ticks need a polyline to carry their
        // width.
        if (i < 3)
            Draw_Line(ax, ay, bx, by, 1);
        else
            Draw_Pline(ax, ay, bx, by, m_fDimTickWidth, m_fDimTickWidth, 1);
    }
    float px, py;
    Local(x, y, a, tu, tv, px, py);
    // The text may point into m_szTextBuf, so no other length may be formatted between entering
    // this method and this call.
    Draw_Text(px, py, th, a, text);
}

void CBase_SGT::Draw_Dim_Polar(float x, float y, float L, float a, int side, int flag)
{
    Draw_Dim_Polar(x, y, L, FormatLength(L, m_nDimDecimals), a, side, flag);
}

void CBase_SGT::Draw_Dim_Points(float x1, float y1, float x2, float y2, int side, int flag)
{
    Draw_Dim_Points(x1, y1, x2, y2, nullptr, side, flag);
}

// A null text shows the measured length. From (0, 0) to (3, 4) the length is 5 and the angle about
// 53.13 degrees.
void CBase_SGT::Draw_Dim_Points(float x1, float y1, float x2, float y2, const char* text, int side,
                                int flag)
{
    const float a = get_line_angle(x1, y1, x2, y2) * 180 / kPi;
    const float L = get_dist(x1, y1, x2, y2);
    if (text == nullptr) text = FormatLength(L, m_nDimDecimals);
    Draw_Dim_Polar(x1, y1, L, text, a, side, flag);
}

// n points give n - 1 dimensions, and fewer than two give none. Reverse swaps the ends of each
// span, not the order of the spans; this turns the direction by 180 degrees and so puts the
// dimension line on the other side of the points.
void CBase_SGT::Draw_Dim_Points(int n, const float* xs, const float* ys, int reverse, int side,
                                int flag)
{
    if (xs == nullptr || ys == nullptr) return;
    for (int i = 0; i + 1 < n; ++i) {
        if (reverse)
            Draw_Dim_Points(xs[i + 1], ys[i + 1], xs[i], ys[i], side, flag);
        else
            Draw_Dim_Points(xs[i], ys[i], xs[i + 1], ys[i + 1], side, flag);
    }
}

ACAD_HATCH* CBase_SGT::Draw_Hatch(CArray<float, float>& xs, CArray<float, float>& ys,
                                  CArray<float, float>& bulges, const char* patFile,
                                  const char* patName, float angle, float scale, bool doubleFlag,
                                  bool associative, int style)
{
    CArray<float, float> x, y;
    // The count comes from xs alone, so ys must hold at least as many values.
    const INT_PTR n = xs.GetSize();
    x.SetSize(n);
    y.SetSize(n);
    for (INT_PTR i = 0; i < n; ++i) {
        x[i] = xs[i];
        y[i] = ys[i];
        // Convert_XY overwrites its arguments; working on the copies keeps the caller's arrays as
        // they were.
        Convert_XY(x[i], y[i]);
    }
    // Bulges are ratios, so they need no conversion, but the pattern angle has to turn with the
    // drawing.
    return Write_Hatch(x, y, bulges, patFile, patName, angle + m_fAngle, scale, doubleFlag,
                       associative, style, m_szCurLayer, m_szCurColor);
}

// The tip is at (x, y), and both strokes run back from it against direction a. A tip at (10, 0)
// with a = 0, length 3 and half width 1 gives ends at (7, 1) and (7, -1).
void CBase_SGT::DrawArrow(float x, float y, float a)
{
    const float L = m_fArrowLen, W = m_fArrowHalfWidth;
    float ax, ay;
    Local(x, y, a, -L, W, ax, ay);
    Draw_Line(x, y, ax, ay, 1);
    Local(x, y, a, -L, -W, ax, ay);
    Draw_Line(x, y, ax, ay, 1);
}

void CBase_SGT::DrawLineArrow(float x1, float y1, float x2, float y2)
{
    Draw_Line(x1, y1, x2, y2, 1);
    DrawArrow(x2, y2, get_line_angle(x1, y1, x2, y2) * 180 / kPi);
}

void CBase_SGT::ArrowTo(float x, float y)
{
    // The pen is read as the start of the line before MoveTo advances it, so repeated calls form a
    // chain.
    DrawLineArrow(m_fPenX, m_fPenY, x, y);
    MoveTo(x, y);
}

void CBase_SGT::ArrowTo_Relative(float dx, float dy)
{
    ArrowTo(m_fPenX + dx, m_fPenY + dy);
}

void CBase_SGT::DrawArcArrow(float cx, float cy, float r, float a1, float a2, int atStart)
{
    Draw_Arc(cx, cy, r, a1, a2, 1);
    // The tangent at an arc end is 90 degrees off the radius. Using 80 leans the head outward by
    // 10, so its back follows the curve: an end at 90 degrees gets heading 170 instead of 180.
    const float d = kPi / 180;
    if (atStart)
        DrawArrow(cx + r * std::cos(a1 * d), cy + r * std::sin(a1 * d), a1 - 80);
    else
        DrawArrow(cx + r * std::cos(a2 * d), cy + r * std::sin(a2 * d), a2 + 80);
}

namespace {
// A tick step rounded to one significant digit.
float RoundStep(float step)
{
    char buf[64];
    // Printing with no decimals in exponent form leaves one digit: 23.4 becomes "2e+01" and so 20,
    // and 0.37 becomes 0.4.
    snprintf(buf, sizeof buf, "%.0e", static_cast<double>(step));
    return static_cast<float>(atof(buf));
}

// Decimals of an axis label: 0 to 5 as set, else 2.
int AxisDecimals(int n)
{
    return n >= 0 && n <= 5 ? n : 2;
}
} // namespace

void CBase_SGT::Draw_Axis(float x0, float y0, float xmin, float xmax, float ymin, float ymax,
                          float W, float H, int nx, int ny, const char* title,
                          const char* sideTitle)
{
    // No divisions, or sizes that are not numbers, give no chart.
    if (nx < 1 || ny < 1 || !Finite({x0, y0, xmin, xmax, ymin, ymax, W, H})) return;
    float dx = xmax - xmin, dy = ymax - ymin;
    // An empty or reversed range gets a tiny span, so the scales below never divide by zero.
    if (dx < 0.00001f) dx = 0.00001f;
    if (dy < 0.00001f) dy = 0.00001f;
    const float sx = W / dx, sy = H / dy;
    const float stx = RoundStep(dx / static_cast<float>(nx));
    const float sty = RoundStep(dy / static_cast<float>(ny));
    // The difference of two finite limits can still overflow to infinity, and a tiny step can
    // become 0; neither can be used to count ticks.
    if (!(stx > 0) || !(sty > 0) || !std::isfinite(stx) || !std::isfinite(sty)) return;
    float th = 0.3f * H / static_cast<float>(ny);
    if (H > W) th = 0.3f * W / static_cast<float>(ny);
    // Ticks of one axis: a grey grid line across the frame and a label at each value.
    auto ticks = [&](int axis, float vmin, float vmax, float step, int count, float scale) {
        char label[64];
        // Visits 2 * count multiples of the step and skips those outside the range, because
        // rounding the step changes how many fit. A range of 0 to 100 with 3 divisions gives step
        // 30: -30 to 120 are tried, and 0, 30, 60 and 90 are drawn.
        const int i0 = static_cast<int>(vmin / step) - 1;
        for (int k = 0; k < 2 * count; ++k) {
            // Multiplying from a whole number keeps rounding errors from adding up along the axis.
            const float v = static_cast<float>(i0 + k) * step;
            if (v < vmin || v > vmax) continue;
            const float p = (v - vmin) * scale;
            // Only the grid line sits between push and pop, so the label is drawn in the caller's
            // colour.
            Push_ENV();
            SetCurColor("8");
            if (axis == 0)
                Draw_Line(x0 + p, y0, x0 + p, y0 + H, 1);
            else
                Draw_Line(x0, y0 + p, x0 + W, y0 + p, 1);
            Pop_ENV();
            snprintf(label, sizeof label, "%.*f", AxisDecimals(m_nAxisDecimals[axis]),
                     static_cast<double>(v));
            if (axis == 0)
                Draw_Text(x0 + p, y0 - 2 * th, th, 0, label);
            else
                Draw_Text(x0 + W + th, y0 + p, th, 0, label);
        }
    };
    ticks(0, xmin, xmax, stx, nx, sx);
    ticks(1, ymin, ymax, sty, ny, sy);
    MoveTo(x0, y0);
    LineTo_Relative(W, 0);
    LineTo_Relative(0, H);
    LineTo_Relative(-W, 0);
    LineTo_Relative(0, -H);

    // Keeps the title style from leaking into later drawing. Titles are centred by an estimate of
    // 0.8 * th per byte: 10 bytes with th = 2 start 8 before the middle.
    Push_ENV();
    SetCurStyle("HZ");
    if (title != nullptr)
        Draw_Text(x0 + W / 2 - static_cast<float>(strlen(title)) * th * 0.4f, y0 + H + th, 2 * th,
                  0, title);
    if (sideTitle != nullptr)
        Draw_Text(x0 - th, y0 + H / 2 - static_cast<float>(strlen(sideTitle)) * th * 0.4f, 2 * th,
                  90, sideTitle);
    Pop_ENV();
}

namespace {
// Where a chart draws the value (x, y).
struct ChartMap {
    float x0, y0, xmin, ymin, sx, sy;
    int swap;
    // Swap runs x up the page and y across it. With all origins 0, sx = 2 and sy = 3, the point
    // (1, 1) maps to (2, 3), or to (3, 2) when swapped. Values outside the range are not clipped
    // and land outside the frame.
    void At(float x, float y, float& px, float& py) const
    {
        if (swap) {
            px = x0 + (y - ymin) * sy;
            py = y0 + (x - xmin) * sx;
        } else {
            px = x0 + (x - xmin) * sx;
            py = y0 + (y - ymin) * sy;
        }
    }
};

// W belongs to the x range and H to the y range even when swapped. The smallest span matches the
// one in Draw_Axis, so curve and grid stay aligned.
ChartMap MakeMap(float x0, float y0, float xmin, float xmax, float ymin, float ymax, float W,
                 float H, int swap)
{
    return {x0,
            y0,
            xmin,
            ymin,
            W / std::max(0.00001f, xmax - xmin),
            H / std::max(0.00001f, ymax - ymin),
            swap};
}
} // namespace

void CBase_SGT::Draw_Curve(float x0, float y0, int n, const float* xs, const float* ys, float xmin,
                           float xmax, float ymin, float ymax, float W, float H, int nx, int ny,
                           const char* title, const char* sideTitle, int axes, int curve, int swap)
{
    if (axes) {
        // Draw_Axis knows no swap, so ranges, sizes, divisions and titles are all exchanged here
        // to agree with ChartMap.
        if (swap)
            Draw_Axis(x0, y0, ymin, ymax, xmin, xmax, H, W, ny, nx, sideTitle, title);
        else
            Draw_Axis(x0, y0, xmin, xmax, ymin, ymax, W, H, nx, ny, title, sideTitle);
    }
    if (!curve || xs == nullptr || ys == nullptr) return;
    const ChartMap m = MakeMap(x0, y0, xmin, xmax, ymin, ymax, W, H, swap);
    for (int i = 0; i + 1 < n; ++i) {
        float ax, ay, bx, by;
        m.At(xs[i], ys[i], ax, ay);
        m.At(xs[i + 1], ys[i + 1], bx, by);
        MoveTo(ax, ay);
        LineTo(bx, by);
    }
}

void CBase_SGT::Draw_Curve2(float x0, float y0, int n, const float* xs, const float* ys1,
                            const float* ys2, float xmin, float xmax, float ymin, float ymax,
                            float W, float H, int nx, int ny, const char* title,
                            const char* sideTitle, int axes, int curve, int swap)
{
    // Borrows only the axes: with the curve switched off, the null arrays are never read.
    Draw_Curve(x0, y0, 0, nullptr, nullptr, xmin, xmax, ymin, ymax, W, H, nx, ny, title, sideTitle,
               axes, 0, swap);
    if (!curve || xs == nullptr || ys1 == nullptr || ys2 == nullptr) return;
    const ChartMap m = MakeMap(x0, y0, xmin, xmax, ymin, ymax, W, H, swap);
    // Draws a zigzag between the two curves: across from ys1 to ys2 at point i, then on to ys1 at
    // point i + 1. The last point gets no stroke across.
    for (int i = 0; i + 1 < n; ++i) {
        float ax, ay, bx, by, cx, cy;
        m.At(xs[i], ys1[i], ax, ay);
        m.At(xs[i], ys2[i], bx, by);
        m.At(xs[i + 1], ys1[i + 1], cx, cy);
        MoveTo(ax, ay);
        LineTo(bx, by);
        MoveTo(bx, by);
        LineTo(cx, cy);
    }
}

// Returns 1 when the curve was drawn and 0 when the input was refused. ys must be at least as long
// as xs.
int CBase_SGT::Draw_XY(CURVEINFO info, CArray<float, float>& xs, CArray<float, float>& ys)
{
    const int n = static_cast<int>(xs.GetSize());
    const float M = info.fMaxValue, Hm = info.fMaxHeight;
    // A maximum that is not positive scales every value to infinity.
    if (n < 2 || !(M > 0) || !Finite({M, Hm, info.fBaseY, info.fOffsetX, info.fValueFactor}))
        return 0;
    auto clamp = [M](float v) { return v < -M ? -M : (v > M ? M : v); };
    // A value of 5 with maximum 10, height 2 and base 1 gives 2; values beyond the maximum stay at
    // the full height.
    auto height = [&](float v) { return clamp(v) * Hm / M + info.fBaseY; };
    const float lh = 1000 * Hm / 8;
    char label[64];
    auto labelAt = [&](int i) {
        const float Y = height(ys[i]);
        // Values lying on the base line get no label.
        if (std::fabs(Y - info.fBaseY) <= 0.0000001f) return;
        snprintf(label, sizeof label, "%.2f",
                 static_cast<double>(clamp(ys[i]) * info.fValueFactor));
        Draw_Text(1000 * (xs[i] + info.fOffsetX), 1000 * Y, lh, 0, label);
    };
    labelAt(0);
    for (int i = 1; i < n; ++i) {
        Draw_Line(1000 * (xs[i - 1] + info.fOffsetX), 1000 * height(ys[i - 1]),
                  1000 * (xs[i] + info.fOffsetX), 1000 * height(ys[i]), 1);
        if (i <= n - 2) {
            // Labels local peaks and valleys. Both ends of a flat top are labelled but not the
            // points between: in 1, 3, 3, 2 each 3 gets one. Heights are compared after clamping,
            // so a run beyond the maximum counts as flat.
            const float a = height(ys[i]), bv = height(ys[i - 1]), c = height(ys[i + 1]);
            if ((a > bv && a >= c) || (a >= bv && a > c) || (bv > a && c >= a) ||
                (bv >= a && c > a))
                labelAt(i);
        }
    }
    labelAt(n - 1);
    // A limit of 0 means that no limit line is wanted.
    if (info.fLimitValue == 0) return 1;
    // The height of the line is clamped like the values, while its label prints the limit itself.
    const float Yl = height(info.fLimitValue);
    const float X0 = xs[0] + info.fOffsetX, Xn = xs[n - 1] + info.fOffsetX;
    Push_ENV();
    SetCurColor("1");
    Draw_Line(1000 * X0, 1000 * Yl, 1000 * Xn, 1000 * Yl, 1);
    SetCurColor("3");
    snprintf(label, sizeof label, "%.2f",
             static_cast<double>(info.fLimitValue * info.fValueFactor));
    Draw_Text(1000 * (X0 + Xn) / 2, 1000 * (Yl - Hm / 16), lh, 0, label);
    Pop_ENV();
    return 1;
}
