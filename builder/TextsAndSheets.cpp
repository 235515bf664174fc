// Texts placed along segments and arcs, and the sheet furniture: frame, title block and
// countersign block.
#include <cmath>

#include "builder/Base_SGT.h"
#include "geometry/Geometry.h"
#include "render/Render.h"

namespace {
const float kPi = 3.1415927f;
} // namespace

using v3d_internal::FramePoint;

// The text starts at point k of n equal parts, moved across the line by offset: k = 1 of 4 on a
// length of 120 is 30 from the first point. k is not limited to 0..n, and values outside it fall
// on the line's extension.
void CBase_SGT::Draw_Text_Along_Line(float x1, float y1, float x2, float y2, int n, int k,
                                     const char* text, float height, float offset)
{
    if (n == 0 || text == nullptr) return; // a split into no parts has no point k
    const float t = get_line_angle(x1, y1, x2, y2);
    const float L = get_dist(x1, y1, x2, y2);
    float x, y;
    FramePoint(x1, y1, t, L * static_cast<float>(k) / static_cast<float>(n), offset, x, y);
    Draw_Text(x, y, height, t * 180 / kPi, text);
}

// Here t is a fraction of the length and a is the line's angle. The text is centred on that point
// for align 0, ends there for 1 and starts there otherwise. With length 100, t = 0.5 and a text 20
// wide, u is 40, 30 or 50.
void CBase_SGT::Draw_Text_Along_Line_Exact(float x1, float y1, float x2, float y2, float t,
                                           int align, const char* text, float height, float offset)
{
    if (text == nullptr) return;
    const float a = get_line_angle(x1, y1, x2, y2);
    float u = get_dist(x1, y1, x2, y2) * t;
    const float w = G_ShapeFont.GetTxtWidth(text, height, 0.75f);
    if (align == 0)
        u -= w / 2;
    else if (align == 1)
        u -= w;
    float x, y;
    FramePoint(x1, y1, a, u, offset, x, y);
    Draw_Text(x, y, height, a * 180 / kPi, text);
}

void CBase_SGT::Draw_Text_Vertical_Line(float x1, float y1, float x2, float y2, int n, int k,
                                        const char* text, float height, float offset)
{
    if (n == 0 || text == nullptr) return;
    const float t = get_line_angle(x1, y1, x2, y2);
    const float L = get_dist(x1, y1, x2, y2);
    float x, y;
    FramePoint(x1, y1, t, L * static_cast<float>(k) / static_cast<float>(n), offset, x, y);
    // The point is found as in Draw_Text_Along_Line, but the text stands at right angles to the
    // line.
    Draw_Text(x, y, height, t * 180 / kPi + 90, text);
}

// a1 and a2 are in radians, unlike the degrees of Draw_Arc. A positive offset moves the text
// towards the centre.
void CBase_SGT::Draw_Text_Along_Arc(float cx, float cy, float r, float a1, float a2, int n, int k,
                                    const char* text, float height, float offset)
{
    if (n == 0 || text == nullptr) return;
    const float tau = a1 + (a2 - a1) * static_cast<float>(k) / static_cast<float>(n);
    const float w = G_ShapeFont.GetTxtWidth(text, height, 0.75f);
    const float rho = r - offset;
    // Three quarters of a turn past tau points backwards along the text, so going w / 2 that way
    // centres it on the arc point. For tau = 0, rho = 9 and w = 4 the text starts at (9, -2) and
    // runs upwards to (9, 2).
    const float back = tau + 3.1415927f + 1.5707964f;
    const float x = cx + rho * std::cos(tau) + w / 2 * std::cos(back);
    const float y = cy + rho * std::sin(tau) + w / 2 * std::sin(back);
    Draw_Text(x, y, height, tau * 180 / kPi + 90, text);
}

void CBase_SGT::Draw_TuKuang(float x, float y, int size, int extra, int upright)
{
    static const float kShort[4] = {841, 594, 420, 297};
    static const float kLong[4] = {1189, 841, 594, 420};
    static const float kMargin[4] = {10, 10, 10, 5};
    static const float kFrame[4] = {2.4f, 2.4f, 1.0f, 1.0f};
    // The size indexes the four tables, so it is held to 0..3.
    if (size < 0) size = 0;
    if (size > 3) size = 3;
    const float S = m_fBiLiChi;
    const float A = kShort[size] * S, B = (kLong[size] + static_cast<float>(extra)) * S;
    // One side has a wider margin of 25 S: the left one on a lying sheet, the top one on an
    // upright sheet. Size 2 with S = 1 and no extra gives a lying frame of 559 by 400 at (25, 10).
    const float bm = 25 * S, m = kMargin[size] * S, fw = kFrame[size] * S;
    if (!upright) {
        Draw_Rect_LB(B, A, x, y, 0);
        Draw_Rect_LB(B - bm - m, A - 2 * m, x + bm, y + m, 0, fw);
        Draw_BiaoTiLan(x + B - m, y + m, 0.7f * S);
        // The countersign block hangs from the frame's upper left corner, turned to run down
        // inside the wide margin. Its 20 S depth fits the 25 S there, so a change to either size
        // must keep that relation.
        Draw_HuiQianLan(x + bm, y + A - m, -90);
    } else {
        Draw_Rect_LB(A, B, x, y, 0);
        Draw_Rect_LB(A - 2 * m, B - bm - m, x + m, y + m, 0, fw);
        Draw_BiaoTiLan(x + A - m, y + m, 0.7f * S);
        Draw_HuiQianLan(x + A - m, y + B - bm, 0);
    }
}

// (x, y) is the block's lower right corner, which lets the caller pass the frame's corner
// directly. The width is used as given, so it must already include S.
void CBase_SGT::Draw_BiaoTiLan(float x, float y, float width)
{
    const float S = m_fBiLiChi;
    // Four rows of 10 S and eight columns of 22.5 S. The dividers cross just the two lower rows,
    // while the right half of the upper rows has its own label column, from x - 90 S to x - 67.5
    // S.
    const float L = 180 * S, H = 40 * S, r = H / 4, c = L / 8;
    const float x0 = x - L;
    Draw_Rect_LB(L, H, x0, y, 0, width);
    Draw_Line(x0, y + r, x, y + r, 1);
    Draw_Line(x0, y + 2 * r, x, y + 2 * r, 1);
    Draw_Line(x - 90 * S, y + 3 * r, x, y + 3 * r, 1);
    for (int i = 1; i <= 7; ++i)
        Draw_Line(x0 + static_cast<float>(i) * c, y, x0 + static_cast<float>(i) * c, y + 2 * r, 1);
    Draw_Line(x - 90 * S, y + 2 * r, x - 90 * S, y + 4 * r, 1);
    Draw_Line(x - 67.5f * S, y + 2 * r, x - 67.5f * S, y + 4 * r, 1);

    // The style change is kept between this push and the pop at the end.
    Push_ENV();
    SetCurStyle("HZ");
    const float th = m_fZiGao[3], d = 0.75f * S;
    static const char* const kRow1[4] = {"专业负责", "设计", "审核", "图号"};
    static const char* const kRow2[4] = {"项目负责", "校对", "审定", "日期"};
    for (int i = 0; i < 4; ++i) {
        // Labels go into columns 0, 2, 4 and 6, which leaves the column after each one free for
        // its entry.
        const float cx = x0 + static_cast<float>(2 * i) * c + d;
        Draw_Text(cx, y + d, th, 0, kRow1[i]);
        Draw_Text(cx, y + r + d, th, 0, kRow2[i]);
    }
    Draw_Text(x - 90 * S + d, y + 2 * r + d, th, 0, "图名");
    Draw_Text(x - 90 * S + d, y + 3 * r + d, th, 0, "工程名称");
    Pop_ENV();
}

// At angle 0, (x, y) is the lower right corner and the block extends to the left and upwards, with
// four rows of 5 S and three columns of 25 S.
void CBase_SGT::Draw_HuiQianLan(float x, float y, float angle)
{
    const float S = m_fBiLiChi;
    const float L = 75 * S, H = 20 * S;
    const float a = angle * kPi / 180;
    auto line = [&](float u1, float v1, float u2, float v2) {
        float xs[2] = {u1, u2}, ys[2] = {v1, v2};
        // The ends are turned about the local origin first and shifted afterwards, so the block
        // pivots on (x, y). Both calls work in place on the local arrays.
        rotate_points(2, xs, ys, a);
        shift_points(2, xs, ys, x, y);
        Draw_Lines(2, xs, ys);
    };
    for (int i = 0; i <= 4; ++i)
        line(0, H * static_cast<float>(i) / 4, -L, H * static_cast<float>(i) / 4);
    for (int i = 0; i <= 3; ++i)
        line(-L * static_cast<float>(i) / 3, 0, -L * static_cast<float>(i) / 3, H);
}
