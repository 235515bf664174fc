// Line symbols and annotations of construction drawings: break symbols, section marks, ground
// lines, rectangles interrupted by a break gap, lines kept outside a band, elevation marks,
// drawing titles and angle dimensions.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "builder/Base_SGT.h"
#include "foundation/OutOfMemory.h"
#include "geometry/Geometry.h"
#include "platform/core/NumConv.h"

namespace {
// Builds each symbol from lines, wide polylines and texts. Symbols sized in drawing lengths push
// the state, convert their anchor points, reset the transform with IdentityTransform, draw, and
// pop; converting after the reset would lose the caller's transform. Ground lines and broken
// rectangles compute in the caller's coordinates and leave the transform to the draw calls. The
// band lines depend on m_fBand, which Set_Para_Draw_Out_2PraLine must fill first. Angles from
// get_line_angle and those given to FramePoint are in radians, while texts, arcs and rectangles
// take degrees.
const float kPi = 3.1415927f;

// A ground line with more strokes than this is refused: it would take unbounded time and memory.
const int kMaxGroundStrokes = 100000;
} // namespace

using v3d_internal::FramePoint;

// True obliges the caller to call Pop_ENV once. After false nothing was pushed, so the caller must
// leave without popping.
bool CBase_SGT::PushFor(const char* where)
{
    if (Push_ENV()) return true;
    v3d_internal::ReportOutOfMemory(where);
    return false;
}

// Overwrites the live transform, so call it only between a push and its pop, after the anchor
// points are converted. With factors set, text and width sizes are also taken as given.
void CBase_SGT::IdentityTransform(bool factors)
{
    m_fOrgX = m_fOrgY = 0;
    m_fScale = 1;
    m_fAngle = 0;
    if (factors) m_fTextScale = m_fWidthScale = 1;
}

// ---- break symbols, section marks, ground lines ----------------------------------------------

void CBase_SGT::Draw_Cut_Sym(float x1, float y1, float x2, float y2, float over, float height,
                             float step)
{
    if (!PushFor("Draw_Cut_Sym")) return;
    Convert_XY(x1, y1);
    Convert_XY(x2, y2);
    // Measured after the conversion, so angle and length are those of the finished drawing, the
    // same space in which over, height and step are given.
    const float t = get_line_angle(x1, y1, x2, y2);
    const float L = get_dist(x1, y1, x2, y2);
    // For L = 100, over = 5, step = 10 and height = 8 the points are u = -5, 40, 45, 55, 60, 105
    // and v = 0, 0, 4, -4, 0, 0: a straight line with a zigzag in its middle.
    float u[6] = {-over, L / 2 - step, L / 2 - step / 2, L / 2 + step / 2, L / 2 + step, L + over};
    float v[6] = {0, 0, height / 2, -height / 2, 0, 0};
    // The sizes are drawing lengths: they are laid out after the transform.
    IdentityTransform(false);
    // Turning works about the origin, so it has to come before the shift to the first end.
    rotate_points(6, u, v, -t);
    shift_points(6, u, v, x1, y1);
    Draw_Lines(6, u, v);
    Pop_ENV();
}

void CBase_SGT::Draw_Cut_Sym(float x1, float y1, float x2, float y2)
{
    Draw_Cut_Sym(x1, y1, x2, y2, m_fCutSymOver, m_fCutSymHeight, m_fCutSymStep);
}

void CBase_SGT::Draw_PouXian(float x1, float y1, float x2, float y2, const char* text, float length,
                             float width, float textHeight, int parallel, int side)
{
    if (!PushFor("Draw_PouXian")) return;
    Convert_XY(x1, y1);
    Convert_XY(x2, y2);
    const float t = get_line_angle(x1, y1, x2, y2);
    const float textAngle = (parallel ? t : t + kPi / 2) * 180 / kPi;
    float ax, ay, bx, by, cx, cy;
    // These are offsets from (0, 0), not points, so one set serves the marks at both ends.
    FramePoint(0, 0, t, -length / 2, 0, ax, ay);
    FramePoint(0, 0, t, length / 2, 0, bx, by);
    IdentityTransform(false);
    // The offset of the text across the line. On the negative side the text's own height is added
    // to clear the stroke: width 1 and height 5 give -6 for parallel text and -4.5 for text across
    // the line. With side set, the offset is just the width.
    float d = width;
    if (!side) d = parallel ? -width - textHeight : -width - 0.7f * textHeight;
    FramePoint(0, 0, t, 0, d, cx, cy);
    const float px[2] = {x1, x2}, py[2] = {y1, y2};
    for (int i = 0; i < 2; ++i) {
        // Each mark is a stroke of the given length along the section line, centred on its end.
        Draw_Pline(px[i] + ax, py[i] + ay, px[i] + bx, py[i] + by, width, width, 1);
        Draw_Text(px[i] + cx, py[i] + cy, textHeight, textAngle, text);
    }
    Pop_ENV();
}

void CBase_SGT::Draw_PouXian(float x1, float y1, float x2, float y2, const char* text, int parallel,
                             int side)
{
    Draw_PouXian(x1, y1, x2, y2, text, m_fPouXianLen, m_fPouXianWidth, m_fPouXianTextHeight,
                 parallel, side);
}

void CBase_SGT::Draw_TuMianXian(float x1, float y1, float x2, float y2, float spacing, int pen)
{
    // Keeps the division below away from zero and negative spacings.
    if (static_cast<double>(spacing) < 0.0001) spacing = 0.0001f;
    // An unknown pen falls back to the last of the three widths, which also keeps the index inside
    // m_fBiKuan.
    if (pen < 0 || pen > 2) pen = 2;
    const float L = get_dist(x1, y1, x2, y2);
    int n = 0;
    // The count is checked before the first draw call, so a refused ground line leaves nothing
    // behind.
    if (!v3d_internal::to_int_checked(static_cast<double>(L / spacing), &n) ||
        n > kMaxGroundStrokes)
        return;
    Draw_Pline(x1, y1, x2, y2, m_fBiKuan[pen], m_fBiKuan[pen], 1);
    const float t = get_line_angle(x1, y1, x2, y2);
    for (int i = 0; i < n; ++i) {
        float ax, ay, bx, by;
        // Each stroke starts one spacing off the line on its negative side and meets the line one
        // spacing further on, so the strokes slant at 45 degrees. A length of 10 with spacing 2
        // gives five.
        FramePoint(x1, y1, t, static_cast<float>(i) * spacing, -spacing, ax, ay);
        FramePoint(x1, y1, t, static_cast<float>(i + 1) * spacing, 0, bx, by);
        Draw_Line(ax, ay, bx, by, 1);
    }
}

// ---- rectangles with a break gap -------------------------------------------------------------

void CBase_SGT::RectCutL(float w, float h, float cx, float cy, float angle, const float* width,
                         float gapPos, float gapWidth)
{
    // gapPos is the height of the gap's middle above the bottom edge. With h = 100, gapPos = 40
    // and gapWidth = 10 the lower part is 35 high and the upper 55, which with the gap make 100
    // again.
    const float hL = gapPos - gapWidth / 2;
    const float hU = h - gapPos - gapWidth / 2;
    // A gap that leaves no room for one of the parts has nothing to draw.
    if (!(hL > 0) || !(hU > 0)) return;
    const float a = angle * kPi / 180;
    // Points of the rectangle's own frame, placed about the centre and turned with it.
    auto place = [&](float u, float v, float& x, float& y) { FramePoint(cx, cy, a, u, v, x, y); };
    // Draws one part about its own centre with one edge left out. The edge flag is changed after
    // the push and before the pop, and must stay inside that pair. False means the push failed and
    // ends the whole figure.
    auto part = [&](float pu, float pv, float ph, int edgeOff) {
        float px, py;
        place(pu, pv, px, py);
        if (!PushFor("Draw_Rect_C_CutL")) return false;
        m_bRectEdge[edgeOff] = 0;
        // A null width selects the plain form of the rectangle; otherwise the edges get that
        // width.
        if (width != nullptr)
            Draw_Rect_C(w, ph, px, py, angle, *width);
        else
            Draw_Rect_C(w, ph, px, py, angle);
        Pop_ENV();
        return true;
    };
    auto cut = [&](float v) {
        float ax, ay, bx, by;
        place(-w / 2, v, ax, ay);
        place(w / 2, v, bx, by);
        Draw_Cut_Sym(ax, ay, bx, by);
    };
    // Lower part without its top edge, upper part without its bottom edge.
    const float lowV = -h / 2 + hL / 2, upV = gapPos / 2 + gapWidth / 4;
    // Continuing the example, the parts are centred at -32.5 and 22.5 from the middle of the
    // rectangle. Their cut edges then lie at -15 and -5, where the break symbols go.
    if (!part(0, lowV, hL, 2)) return;
    if (m_bCutLine[0]) cut(lowV + hL / 2);
    if (!part(0, upV, hU, 0)) return;
    if (m_bCutLine[1]) cut(upV - hU / 2);
}

void CBase_SGT::Draw_Rect_C_CutL(float w, float h, float cx, float cy, float angle, float gapPos,
                                 float gapWidth)
{
    RectCutL(w, h, cx, cy, angle, nullptr, gapPos, gapWidth);
}

void CBase_SGT::Draw_Rect_C_CutL(float w, float h, float cx, float cy, float angle, float width,
                                 float gapPos, float gapWidth)
{
    RectCutL(w, h, cx, cy, angle, &width, gapPos, gapWidth);
}

namespace {
// The centre of a w by h rectangle whose lower-left corner is (x, y), turned by a degrees.
void CentreFromCorner(float w, float h, float x, float y, float a, float& cx, float& cy)
{
    // A 4 by 2 rectangle with its corner at (0, 0), turned by 90 degrees, has its centre at (-1,
    // 2).
    FramePoint(x, y, a * kPi / 180, w / 2, h / 2, cx, cy);
}
} // namespace

void CBase_SGT::Draw_Rect_LB_CutL(float w, float h, float x, float y, float angle, float gapPos,
                                  float gapWidth)
{
    float cx, cy;
    CentreFromCorner(w, h, x, y, angle, cx, cy);
    RectCutL(w, h, cx, cy, angle, nullptr, gapPos, gapWidth);
}

void CBase_SGT::Draw_Rect_LB_CutL(float w, float h, float x, float y, float angle, float width,
                                  float gapPos, float gapWidth)
{
    float cx, cy;
    CentreFromCorner(w, h, x, y, angle, cx, cy);
    RectCutL(w, h, cx, cy, angle, &width, gapPos, gapWidth);
}

// ---- lines kept outside a band ---------------------------------------------------------------

void CBase_SGT::Set_Para_Draw_Out_2PraLine(float x1, float y1, float x2, float y2, float bandWidth)
{
    // Both x values come first, then both y values, then the full width; OutOfBand reads them by
    // these positions.
    m_fBand[0] = x1;
    m_fBand[1] = x2;
    m_fBand[2] = y1;
    m_fBand[3] = y2;
    m_fBand[4] = bandWidth;
}

void CBase_SGT::Draw_Line_Rotate_Shift(float angle, float dx, float dy, float x1, float y1,
                                       float x2, float y2)
{
    // Undoes the change to the band frame made in OutOfBand: turn back first, then shift, the
    // reverse of the order used there. The points are by-value parameters, so the caller's stay
    // untouched.
    rotate_coordinate(-angle, &x1, &y1);
    rotate_coordinate(-angle, &x2, &y2);
    Draw_Line(x1 + dx, y1 + dy, x2 + dx, y2 + dy, 1);
}

void CBase_SGT::Draw_PLine_Rotate_Shift(float angle, float dx, float dy, float x1, float y1,
                                        float x2, float y2, float width)
{
    rotate_coordinate(-angle, &x1, &y1);
    rotate_coordinate(-angle, &x2, &y2);
    Draw_Pline(x1 + dx, y1 + dy, x2 + dx, y2 + dy, width, width, 1);
}

void CBase_SGT::OutOfBand(float x1, float y1, float x2, float y2, const float* width)
{
    const float h = m_fBand[4] / 2;
    const float ax = m_fBand[0], ay = m_fBand[2];
    const float phi = get_line_angle(ax, ay, m_fBand[1], m_fBand[3]);
    // Moves both ends into a frame whose x axis is the middle line of the band, so each y becomes
    // a signed distance from it. The band then lies between -h and h.
    shift_coordinate(ax, ay, &x1, &y1);
    rotate_coordinate(phi, &x1, &y1);
    shift_coordinate(ax, ay, &x2, &y2);
    rotate_coordinate(phi, &x2, &y2);
    const float d1 = y1, d2 = y2;
    // The point where the segment's line meets the line d = c of the band frame.
    auto cross = [&](float c, float& x, float& y) {
        // Preset so that both hold a defined value even if the intersection call leaves them
        // alone.
        x = x1;
        y = c;
        line_point_inter(x1, y1, x2, y2, 0.0f, c, 100.0f, c, &x, &y);
    };
    auto piece = [&](float px, float py, float qx, float qy) {
        if (width != nullptr)
            Draw_PLine_Rotate_Shift(phi, ax, ay, px, py, qx, qy, *width);
        else
            Draw_Line_Rotate_Shift(phi, ax, ay, px, py, qx, qy);
    };
    // The line and polyline forms differ in the comparisons of two cases; hosts' drawings
    // rely on each as it stands.
    const bool pl = width != nullptr;
    // The cases go by the side on which each end lies. With h = 5, ends at 8 and -9 give two
    // pieces, 8 to 5 and -9 to -5, and the part inside the band is dropped. The order matters,
    // since the later tests rely on the earlier ones having taken the segments that cross both
    // edges.
    float ix, iy, jx, jy;
    if (pl ? (d1 >= h && d2 >= h) : (d1 > h && d2 > h)) {
        piece(x1, y1, x2, y2);
    } else if (d1 <= -h && d2 <= -h) {
        piece(x1, y1, x2, y2);
    } else if (pl ? (d1 > h && d2 < -h) : (d1 >= h && d2 <= -h)) {
        cross(h, ix, iy);
        cross(-h, jx, jy);
        piece(x1, y1, ix, iy);
        piece(x2, y2, jx, jy);
    } else if (d2 > h && d1 < -h) {
        cross(h, ix, iy);
        cross(-h, jx, jy);
        piece(x2, y2, ix, iy);
        piece(x1, y1, jx, jy);
    } else if (d1 > h && d2 >= -h) {
        // From here on just one end lies beyond an edge, and only the piece from that end to the
        // edge is drawn.
        cross(h, ix, iy);
        piece(x1, y1, ix, iy);
    } else if (d2 > h && d1 >= -h) {
        cross(h, ix, iy);
        piece(x2, y2, ix, iy);
    } else if (d1 < -h && d2 <= h) {
        cross(-h, ix, iy);
        piece(x1, y1, ix, iy);
    } else if (d2 < -h && d1 <= h) {
        cross(-h, ix, iy);
        piece(x2, y2, ix, iy);
    } else {
        // Both ends lie between -h and h here, edges included, and the segment is drawn whole.
        piece(x1, y1, x2, y2);
    }
}

void CBase_SGT::Draw_Line_Out_2PraLine(float x1, float y1, float x2, float y2)
{
    OutOfBand(x1, y1, x2, y2, nullptr);
}

void CBase_SGT::Draw_PLine_Out_2PraLine(float x1, float y1, float x2, float y2, float width)
{
    OutOfBand(x1, y1, x2, y2, &width);
}

// ---- elevation marks, drawing titles, angle dimensions ---------------------------------------

void CBase_SGT::Draw_BiaoGao(float x, float y, float level, int side)
{
    char text[64];
    // Levels that round to zero carry the zero-level mark and no sign.
    if (std::fabs(static_cast<double>(level)) < 0.0001)
        snprintf(text, sizeof text, "%c%.3f", 0x80, 0.0);
    else
        snprintf(text, sizeof text, "%.3f", static_cast<double>(level));
    // An estimate from the byte count, used only to make the shelf line long enough and to place a
    // text on the left: 3.6 prints as "3.600" and counts five.
    const float tw = static_cast<float>(strlen(text)) * m_fZiGao[0] * 0.85f;
    const float S = m_fBiLiChi;
    if (!PushFor("Draw_BiaoGao")) return;
    SetCurColor(m_szBiaoZhuColor);
    // The two legs rise at 45 degrees from the tip at the marked point; a scale of 100 makes them
    // 300 wide and 300 high.
    Draw_Line(x, y, x - 3 * S, y + 3 * S, 1);
    Draw_Line(x, y, x + 3 * S, y + 3 * S, 1);
    const float top = y + 3 * S;
    // Side 0 extends the shelf to the right for the text; any other value extends it to the left
    // and starts the text at its far end.
    if (side == 0) {
        Draw_Line(x - 3 * S, top, x + 3 * S + tw, top, 1);
        Draw_Text(x, top + m_fTextGap, m_fBiaoZhuTextHeight, 0, text);
    } else {
        Draw_Line(x + 3 * S, top, x - 3 * S - tw, top, 1);
        Draw_Text(x - 3 * S - tw, top + m_fTextGap, m_fBiaoZhuTextHeight, 0, text);
    }
    Pop_ENV();
}

void CBase_SGT::Draw_TuMing(float x, float y, const char* text, int thickLine, int thinLine)
{
    if (text == nullptr) return;
    if (!PushFor("Draw_TuMing")) return;
    Convert_XY(x, y);
    // Only the anchor follows the caller's transform. The factors are reset too, so the title
    // keeps its set height and line width whatever text scale is in force.
    IdentityTransform(true);
    const float S = m_fBiLiChi;
    // Counts half the text height per byte: 10 bytes at height 5 give 25, centred on x.
    const float L = static_cast<float>(strlen(text)) * m_fTuMingTextHeight * 0.5f;
    const float xl = x - L / 2, xr = x + L / 2;
    if (thickLine) Draw_Pline(xl, y, xr, y, m_fTuMingWidth, m_fTuMingWidth, 1);
    if (thinLine) Draw_Line(xl, y - 1.2f * S, xr, y - 1.2f * S, 1);
    // The inner pair confines the text style to the title. If this push fails, the lines stay
    // without a text and the outer pop still runs.
    if (PushFor("Draw_TuMing")) {
        SetCurStyle("HZ");
        Draw_Text(xl + 0.05f * L, y + m_fTextGap + m_fTuMingWidth / 2, m_fTuMingTextHeight, 0,
                  text);
        Pop_ENV();
    }
    Pop_ENV();
}

void CBase_SGT::Draw_DimJiaoDu(float cx, float cy, float a1, float a2, const char* text,
                               float radius)
{
    if (text == nullptr) return;
    // The sweep runs counter-clockwise from a1 to a2, as the arc does, whatever turns the two
    // angles carry.
    float sweep = std::fmod(a2 - a1, 360.0f);
    // fmod keeps the sign of its argument: from 350 to 10 it gives -340, which becomes a sweep of
    // 20.
    if (sweep < 0) sweep += 360.0f;
    // Written as a negated test so that NaN is refused as well. A full turn reduces to 0 and draws
    // nothing either.
    if (!(sweep >= 1)) return;
    if (!PushFor("Draw_DimJiaoDu")) return;
    SetCurColor(m_szBiaoZhuColor);
    Convert_XY(cx, cy);
    IdentityTransform(true);
    const float S = m_fBiLiChi;
    // The legs reach 3 * S past the arc: radius 20 at scale 100 puts the arc at 1700 and the leg
    // ends at 2000.
    const float rArc = (radius - 3) * S, rLine = radius * S;
    Draw_Arc(cx, cy, rArc, a1, a2, 1);
    Draw_Line(cx, cy, cx + rLine * std::cos(a1 * kPi / 180), cy + rLine * std::sin(a1 * kPi / 180),
              1);
    Draw_Line(cx, cy, cx + rLine * std::cos(a2 * kPi / 180), cy + rLine * std::sin(a2 * kPi / 180),
              1);
    // Half the sweep is added to a1 because the plain mean fails across 0: for 350 and 10 it would
    // give 180, the opposite side, instead of 360.
    const float mid = (a1 + sweep / 2) * kPi / 180;
    float tx = cx + rArc * std::cos(mid), ty = cy + rArc * std::sin(mid);
    const float psi = get_line_angle(cx, cy, tx, ty);
    // A text left of the vertex ends at the arc.
    if (psi > 3 * kPi / 4 && psi < 5 * kPi / 4)
        tx -= static_cast<float>(strlen(text)) * m_fBiaoZhuTextHeight;
    Draw_Text(tx, ty, m_fBiaoZhuTextHeight, 0, text);
    Pop_ENV();
}
