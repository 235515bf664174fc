// Reinforcement symbols (bars along and across, rings, stirrups, tie bars) and their
// annotations (bar strings, bar marks, call-outs of one bar and of a group, axis symbols).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "builder/Base_SGT.h"
#include "foundation/OutOfMemory.h"
#include "geometry/Geometry.h"
#include "render/Render.h"

namespace {
const float kPi = 3.1415927f;

// The byte that stands for a bar grade of 1..14 in the text font.
int GradeChar(int grade)
{
    return grade + 129;
}
// The bar string writers check this before GradeChar, which maps 1..14 to bytes 130..143 and has
// no range check of its own.
bool GradeOk(int grade)
{
    return grade >= 1 && grade <= 14;
}
} // namespace

// ---- reinforcement symbols -------------------------------------------------------------------

ACAD_POLYLINE* CBase_SGT::Draw_DoNut(float cx, float cy, float rIn, float rOut)
{
    // The ring is a closed polyline of two half circles, since a bulge of 1 is a semicircle, along
    // the mean radius and as wide as the ring. Radii 2 and 4 give a mean radius of 3 and a width
    // of 2. The absolute value lets the two radii come in either order.
    const float w = std::fabs(rOut - rIn), m = (rIn + rOut) / 2;
    float xs[2] = {cx, cx}, ys[2] = {cy + m, cy - m};
    float bulges[2] = {1, 1}, starts[2] = {w, w}, ends[2] = {w, w};
    return Draw_Pline(2, xs, ys, bulges, 1, starts, ends, 1);
}

// Here r is the mean radius: r = 3 with w = 2 gives radii 2 and 4.
ACAD_POLYLINE* CBase_SGT::Draw_DoNut_RW(float cx, float cy, float r, float w)
{
    return Draw_DoNut(cx, cy, r - w / 2, r + w / 2);
}

ACAD_POLYLINE* CBase_SGT::Draw_YuanDian(float cx, float cy, float r)
{
    // With an inner radius of 0 the line is r wide along radius r / 2, which fills the disc to its
    // centre.
    return Draw_DoNut(cx, cy, 0, r);
}

// The pattern of the bar symbols: PushFor comes first and nothing is drawn if it fails, then the
// colour is set, and Pop_ENV closes the pair. A return added in between must also pop.
void CBase_SGT::Draw_XianGangJin(float x1, float y1, float x2, float y2)
{
    if (!PushFor("Draw_XianGangJin")) return;
    SetCurColor(m_szGangJinColor);
    Draw_Pline(x1, y1, x2, y2, m_fGangJinWidth, m_fGangJinWidth, 1);
    Pop_ENV();
}

// Draw_Pline converts xs and ys in place, so the caller's arrays come back changed.
void CBase_SGT::Draw_XianGangJin(int n, float* xs, float* ys)
{
    if (n < 2 || xs == nullptr || ys == nullptr) return;
    // Bulges, start widths and end widths of every vertex.
    float* v = v3d_internal::NewArray<float>(3 * static_cast<size_t>(n), "Draw_XianGangJin");
    if (v == nullptr) return;
    // One block holds three runs of n floats, so a single delete[] frees them all. Starts and ends
    // must be separate runs, because Draw_Pline scales each of them.
    float *bulges = v, *starts = v + n, *ends = v + 2 * static_cast<size_t>(n);
    for (int i = 0; i < n; ++i) {
        bulges[i] = 0;
        starts[i] = ends[i] = m_fGangJinWidth;
    }
    if (PushFor("Draw_XianGangJin")) {
        SetCurColor(m_szGangJinColor);
        Draw_Pline(n, xs, ys, bulges, 0, starts, ends, 1);
        Pop_ENV();
    }
    // Reached whether or not PushFor succeeded, so the block is freed on both paths.
    delete[] v;
}

void CBase_SGT::Draw_YuanDianGangJin(float x, float y, float dx, float dy)
{
    if (!PushFor("Draw_YuanDianGangJin")) return;
    SetCurColor(m_szGangJinColor);
    const float r = m_fDotBarDiam / 2;
    // dx and dy count in dot radii, which lets a dot sit against a line. With a diameter of 4, (1,
    // 1) puts the centre at (x + 2, y + 2), touching both the vertical and the horizontal line
    // through (x, y).
    Draw_DoNut(x + dx * r, y + dy * r, 0, r);
    Pop_ENV();
}

void CBase_SGT::Draw_DoNutGangJin(float cx, float cy, float rIn, float rOut)
{
    if (!PushFor("Draw_DoNutGangJin")) return;
    SetCurColor(m_szGangJinColor);
    Draw_DoNut(cx, cy, rIn, rOut);
    Pop_ENV();
}

void CBase_SGT::Draw_RectGangJin_C(float w, float h, float cx, float cy, float angle, float k)
{
    if (!PushFor("Draw_RectGangJin_C")) return;
    SetCurColor(m_szGangJinColor);
    const float t = m_fGangJinWidth;
    // The wide line is centred on the rectangle it follows, so k sets how far it is drawn in. For
    // w = 100 and t = 2, k = 1 gives a centre line of 98 whose outer edge measures 100, while k =
    // 0 lets the line stand out by half its width.
    Draw_Rect_C(w - k * t, h - k * t, cx, cy, angle, t);
    Pop_ENV();
}

// No inset here: the centre line of the bar lies on the w by h outline itself.
void CBase_SGT::Draw_RectGangJin_LB(float w, float h, float x, float y, float angle)
{
    if (!PushFor("Draw_RectGangJin_LB")) return;
    SetCurColor(m_szGangJinColor);
    Draw_Rect_LB(w, h, x, y, angle, m_fGangJinWidth);
    Pop_ENV();
}

void CBase_SGT::Draw_RectGangJin_C_CutL(float w, float h, float cx, float cy, float angle,
                                        float gapPos, float gapWidth, float k)
{
    if (!PushFor("Draw_RectGangJin_C_CutL")) return;
    SetCurColor(m_szGangJinColor);
    const float t = m_fGangJinWidth;
    // The rectangle is drawn in by k line widths as in Draw_RectGangJin_C, and the gap's position
    // and width are passed on unchanged.
    Draw_Rect_C_CutL(w - k * t, h - k * t, cx, cy, angle, t, gapPos, gapWidth);
    Pop_ENV();
}

void CBase_SGT::Draw_RectGangJin_LB_CutL(float w, float h, float x, float y, float angle,
                                         float gapPos, float gapWidth)
{
    if (!PushFor("Draw_RectGangJin_LB_CutL")) return;
    SetCurColor(m_szGangJinColor);
    Draw_Rect_LB_CutL(w, h, x, y, angle, m_fGangJinWidth, gapPos, gapWidth);
    Pop_ENV();
}

// Draws a tie round two bars centred at (x1, y1) and (x2, y2), with a hook at each end. It is laid
// out in a local frame centred between the bars, then turned and shifted into place.
void CBase_SGT::Draw_LaJieJin(float x1, float y1, float x2, float y2, int side)
{
    const float t = get_line_angle(x1, y1, x2, y2);
    const float D = get_dist(x1, y1, x2, y2);
    // The distance from a bar's centre to the centre line of the tie that touches it: half the
    // dot's diameter plus half the tie's width.
    const float r = (m_fDotBarDiam + m_fGangJinWidth) / 2;
    // Bars closer than a hook's width leave no room for the tie.
    if (!(D >= 2 * r)) return;
    // In the local frame the bars sit at (-half, r) and (half, -r), on opposite sides of the
    // straight leg. That leaves 2 * half as the leg's share of D: for D = 10 and r = 3, half is 4.
    // The clamp keeps rounding from giving a negative root when D is about 2r.
    const float half = std::sqrt(std::max(0.0f, D * D - 4 * r * r)) / 2;
    float u[6] = {-half + r, -half - r, -half - r, half + r, half + r, half - r};
    float v[6] = {2 * r, 2 * r, 0, 0, -2 * r, -2 * r};
    const float alpha = std::atan2(r, half);
    // The local line between the bars slopes down by alpha, about 36.9 degrees for r = 3 and half
    // = 4, so the turn adds alpha to bring it onto the angle t. With side 1 the shape is mirrored,
    // the line slopes up, and alpha is subtracted instead.
    float phi = t + alpha;
    if (side == 1) {
        for (float& e : v) e = -e;
        phi = t - alpha;
    }
    rotate_points(6, u, v, -phi);
    shift_points(6, u, v, (x1 + x2) / 2, (y1 + y2) / 2);
    Draw_XianGangJin(6, u, v);
}

void CBase_SGT::Draw_XianGangJin_Out_2PraLine(float x1, float y1, float x2, float y2)
{
    if (!PushFor("Draw_XianGangJin_Out_2PraLine")) return;
    SetCurColor(m_szGangJinColor);
    Draw_PLine_Out_2PraLine(x1, y1, x2, y2, m_fGangJinWidth);
    Pop_ENV();
}

// ---- bar strings -----------------------------------------------------------------------------

void CBase_SGT::FormString_GJ_nqd(char* dst, int count, int grade, int diameter)
{
    if (dst == nullptr || !GradeOk(grade)) return;
    sprintf(dst, "%d%c%d", count, GradeChar(grade), diameter);
}

// Writes grade byte, diameter, "@" and spacing, for example byte 130 and then "8@200". As above, a
// bad grade leaves dst untouched.
void CBase_SGT::FormString_GJ_qdas(char* dst, int grade, int diameter, int spacing)
{
    if (dst == nullptr || !GradeOk(grade)) return;
    sprintf(dst, "%c%d@%d", GradeChar(grade), diameter, spacing);
}

void CBase_SGT::FormString_GJX_nqd(char* dst, int count, int strandSize)
{
    if (dst == nullptr) return;
    // The last digit is a third of the strand size: 15 gives "5". For a size other than 9, 12 or
    // 15 the string ends with the grade byte.
    const char* wire = strandSize == 9 ? "3" : strandSize == 12 ? "4" : strandSize == 15 ? "5" : "";
    sprintf(dst, "%d-7%c%s", count, GradeChar(1), wire);
}

// ---- bar marks and call-outs -----------------------------------------------------------------

void CBase_SGT::MarkBody(float x, float y, float angle, int mark, char* buf, size_t size)
{
    const float hA = m_fBiaoZhuTextHeight;
    snprintf(buf, size, "%d", mark);
    // The start of the text is set back by half its size, counting each character as hA wide: mark
    // 12 at height 3 gives (-3, -1.5). The offset is then turned with the text. The cast comes
    // before the minus because strlen is unsigned.
    float u = -static_cast<float>(strlen(buf)) * hA / 2, v = -hA / 2;
    rotate_coordinate(-angle * kPi / 180, &u, &v);
    Draw_Circle(x, y, 2.5f * m_fBiLiChi, 1);
    Draw_Text(x + u, y + v, hA, angle, buf);
}

void CBase_SGT::Draw_GJH(float x, float y, float angle, int mark)
{
    if (!PushFor("Draw_GJH")) return;
    SetCurColor(m_szBiaoZhuColor);
    char num[16];
    MarkBody(x, y, angle, mark, num, sizeof num);
    Pop_ENV();
}

void CBase_SGT::Draw_GJH_And_Text_Along_Line(float x1, float y1, float x2, float y2, int mark,
                                             int parts, int k, const char* text, float /*reserved*/,
                                             float offset)
{
    if (parts == 0 || text == nullptr) return; // a split into no parts has no point k
    if (!PushFor("Draw_GJH_And_Text_Along_Line")) return;
    SetCurColor(m_szBiaoZhuColor);
    const float t = get_line_angle(x1, y1, x2, y2);
    // k is made float before the division, so the fraction is not cut to an integer: point 1 of 4
    // on a length of 100 lies at 25.
    const float a = get_dist(x1, y1, x2, y2) * static_cast<float>(k) / static_cast<float>(parts);
    const float r = 2.5f * m_fBiLiChi;
    float px, py;
    v3d_internal::FramePoint(x1, y1, t, a, offset, px, py);
    Draw_Text(px, py, m_fBiaoZhuTextHeight, t * 180 / kPi, text);
    // The circle's centre is one radius back along the line and one radius further across it, so
    // the circle ends where the text begins and rests on the text's base line.
    v3d_internal::FramePoint(x1, y1, t, a - r, r + offset, px, py);
    char num[16];
    MarkBody(px, py, t * 180 / kPi, mark, num, sizeof num);
    Pop_ENV();
}

void CBase_SGT::Draw_ZhouFu(float x1, float y1, float x2, float y2, const char* text)
{
    if (!PushFor("Draw_ZhouFu")) return;
    SetCurColor(m_szBiaoZhuColor);
    Convert_XY(x1, y1);
    Convert_XY(x2, y2);
    // The ends must be converted before this call. Draw_Line, Draw_Circle and Draw_Text convert
    // again, and the identity keeps them from moving the points a second time.
    IdentityTransform(true);
    const float S = m_fBiLiChi, hA = m_fBiaoZhuTextHeight;
    const float t = get_line_angle(x1, y1, x2, y2);
    // The centre lies one circle radius, 4 S, beyond the second point, so the circle touches the
    // line's end. A line of 50 with S = 1 puts it at 54.
    const float reach = get_dist(x1, y1, x2, y2) + 4 * S;
    Draw_Line(x1, y1, x2, y2, 1);
    const float cx = x1 + reach * std::cos(t), cy = y1 + reach * std::sin(t);
    Draw_Circle(cx, cy, 4 * S, 1);
    if (text != nullptr && text[0] != 0) {
        const float w = G_ShapeFont.GetTxtWidth(text, hA, 0.75f);
        Draw_Text(cx - w / 2, cy - hA / 2, hA, 0, text);
    }
    Pop_ENV();
}

void CBase_SGT::Draw_Line_BiaoZhu(float x1, float y1, float x2, float y2)
{
    if (!PushFor("Draw_Line_BiaoZhu")) return;
    SetCurColor(m_szBiaoZhuColor);
    Convert_XY(x1, y1);
    Convert_XY(x2, y2);
    IdentityTransform(true);
    Draw_Line(x1, y1, x2, y2, 1);
    Pop_ENV();
}

namespace {
// Length a bar description takes on its landing line: its bytes at the text height, and never
// less than 10 S.
float DescriptionLength(const char* text, float hA, float S)
{
    return std::max(static_cast<float>(strlen(text)) * hA, 10 * S);
}
} // namespace

// Draws a leader from the bar, then a landing line with the text above it and the mark's circle at
// its far end. The sign of landing selects right or left. dx, dy and landing are multiples of S
// and are not turned with the drawing.
void CBase_SGT::Draw_GangJin_BiaoZhu(float x, float y, float dx, float dy, float landing, int mark,
                                     const char* text)
{
    if (text == nullptr) text = "";
    if (!PushFor("Draw_GangJin_BiaoZhu")) return;
    SetCurColor(m_szBiaoZhuColor);
    Convert_XY(x, y);
    IdentityTransform(true);
    const float S = m_fBiLiChi, hA = m_fBiaoZhuTextHeight, g = m_fTextGap, r = 2.5f * S;
    dx *= S;
    dy *= S;
    landing *= S;
    const float x1 = x + dx, y1 = y + dy;
    Draw_Line(x, y, x1, y1, 1);
    // The landing line keeps room for a description even when the text is empty, at least 10 S.
    const float tw = DescriptionLength(text, hA, S);
    char num[16];
    if (static_cast<double>(landing) > 0.00001) {
        // With x1 = 10, landing = 5, tw = 12 and S = 1 the line ends at 27, the text starts at 15
        // and the circle's centre is at 29.5.
        const float x2 = x1 + landing + tw;
        Draw_Line(x1, y1, x2, y1, 1);
        if (text[0] != 0) Draw_Text(x2 - tw, y1 + g, hA, 0, text);
        if (mark > 0) MarkBody(x2 + r, y1, 0, mark, num, sizeof num);
    } else if (static_cast<double>(landing) < -0.00001) {
        // To the left the text still reads rightwards, so it starts near the far end. The same
        // numbers with landing = -5 end the line at -7 and start the text at -6.
        const float x2 = x1 + landing - tw;
        Draw_Line(x1, y1, x2, y1, 1);
        if (text[0] != 0) Draw_Text(x2 + S, y1 + g, hA, 0, text);
        if (mark > 0) MarkBody(x2 - r, y1, 0, mark, num, sizeof num);
    } else if (mark > 0) {
        // No landing line: the mark's circle touches the leader's end.
        const float psi = get_line_angle(0.0f, 0.0f, dx, dy);
        const float reach = std::sqrt(dx * dx + dy * dy) + r;
        MarkBody(x + reach * std::cos(psi), y + reach * std::sin(psi), 0, mark, num, sizeof num);
    }
    Pop_ENV();
}

// Leads each bar to a common collection line that ends at the mark. Modes 1 and 3 use a vertical
// line with the mark below or above, modes 2 and 4 a horizontal one with the mark right or left.
// For angles between 0 and 90, flip 1 slants the leaders away from the mark, other values towards
// it. xs and ys are converted in place.
void CBase_SGT::Draw_GangJin_BiaoZhu(float x, float y, int n, float* xs, float* ys, float angle,
                                     int mode, int flip, int mark, const char* text)
{
    // A group without bars has no collection line to draw.
    if (n <= 0 || xs == nullptr || ys == nullptr || !std::isfinite(angle)) return;
    if (text == nullptr) text = "";
    if (!PushFor("Draw_GangJin_BiaoZhu")) return;
    SetCurColor(m_szBiaoZhuColor);
    Convert_XY(x, y);
    for (int i = 0; i < n; ++i) Convert_XY(xs[i], ys[i]);
    IdentityTransform(true);
    const float S = m_fBiLiChi, hA = m_fBiaoZhuTextHeight, g = m_fTextGap, r = 2.5f * S;
    const float tw = DescriptionLength(text, hA, S);
    const bool hasText = text[0] != 0;
    // The leader ends' extremes along the collection line (there is at least one bar).
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    auto rad = [](float deg) { return deg * kPi / 180; };
    // Each leader leaves its bar at the angle beta (degrees) to the horizontal that the mode,
    // the side of the bar and the flip select.
    if (mode == 1 || mode == 3) {
        // At 90 degrees a leader would run parallel to the vertical collection line and the
        // tangent would blow up, so such angles become horizontal leaders.
        if (std::fabs(std::fabs(std::sin(rad(angle))) - 1) < 0.0001f) angle = 0;
        for (int i = 0; i < n; ++i) {
            const float d = x - xs[i];
            float b;
            if (mode == 1)
                b = d > 0 ? (flip == 1 ? angle : -angle) : (flip == 1 ? 180 - angle : angle - 180);
            else
                b = d > 0 ? (flip == 1 ? -angle : angle) : (flip == 1 ? angle - 180 : 180 - angle);
            const float ey = ys[i] + d * std::tan(rad(b));
            Draw_Line(xs[i], ys[i], x, ey, 1);
            lo = std::min(lo, ey);
            hi = std::max(hi, ey);
        }
        if (mode == 1) {
            // The mark is pushed down if needed to leave 5 S between its circle and the lowest
            // leader end. With lo = 20, r = 2.5 and S = 1, y is at most 12.5.
            if (y > lo - r - 5 * S) y = lo - r - 5 * S;
            Draw_Line(x, hi, x, y + r, 1);
            if (hasText) Draw_Text(x - g, y + r + S, hA, 90, text);
        } else {
            if (hi + r + 5 * S > y) y = hi + r + 5 * S;
            Draw_Line(x, lo, x, y - r, 1);
            if (hasText) Draw_Text(x - g, y - r - tw, hA, 90, text);
        }
    } else if (mode == 2 || mode == 4) {
        // The counterpart for a horizontal collection line: leaders parallel to it would never
        // reach it, so they are made vertical.
        if (std::fabs(std::sin(rad(angle))) < 0.0001f) angle = 90;
        for (int i = 0; i < n; ++i) {
            const float d = y - ys[i];
            float b;
            if (mode == 2)
                b = d > 0 ? (flip == 1 ? -angle : angle) : (flip == 1 ? angle - 180 : 180 - angle);
            else
                b = d > 0 ? (flip == 1 ? angle - 180 : 180 - angle) : (flip == 1 ? -angle : angle);
            // Dividing by the sine and multiplying by the cosine keeps vertical leaders finite,
            // where a tangent would not.
            const float ex = xs[i] + d / std::sin(rad(b)) * std::cos(rad(b));
            Draw_Line(xs[i], ys[i], ex, y, 1);
            lo = std::min(lo, ex);
            hi = std::max(hi, ex);
        }
        if (mode == 2) {
            if (hi + r + 5 * S > x) x = hi + r + 5 * S;
            Draw_Line(lo, y, x - r, y, 1);
            if (hasText) Draw_Text(x - r - tw, y + g, hA, 0, text);
        } else {
            if (x > lo - r - 5 * S) x = lo - r - 5 * S;
            Draw_Line(x + r, y, hi, y, 1);
            if (hasText) Draw_Text(x + r + S, y + g, hA, 0, text);
        }
    } else {
        // Another mode draws nothing, but the environment has been pushed and must be popped here
        // too.
        Pop_ENV();
        return;
    }
    // This overwrites m_szTextBuf, so it has to stay after the last use of text.
    if (mark > 0) MarkBody(x, y, 0, mark, m_szTextBuf, sizeof m_szTextBuf);
    Pop_ENV();
}
