// The reinforced cross-section of a beam: outline with slabs, axis, stirrup, rows of bars in
// layers with their call-outs, and the height and width dimensions.
#include <cmath>
#include <cstdio>

#include "builder/Base_SGT.h"
#include "foundation/Foundation.h"

namespace {
// Draws one beam section in a local frame whose origin is the lower-left corner of the web, with
// every model size first multiplied by one factor. The environment is saved before the origin
// moves and restored at the end, so the steps between may change it freely. The outline and
// stirrup come first, then a table of four placements drives one loop over the top, bottom, left
// and right rows. That loop writes back into the caller's row and layer records.
const int kMaxBars = 50;

// Needs lo <= hi; it keeps counts and positions from the caller's records inside the fixed arrays
// and the row.
int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Where a row's first layer runs, how each further layer moves, and where the call-outs of its
// first and second layers stand (angle in degrees, mode of the group call-out).
struct RowPlace {
    float x1, y1, x2, y2;
    float stepX, stepY;
    int callOutLayers;
    float labelX[2], labelY[2], angle[2];
    int mode;
};
} // namespace

// Both argument checks return before the environment is saved, so a refused call leaves it
// untouched.
int CBase_SGT::Draw_Liang_Section(float x, float y, float scale, float b, float h,
                                  float leftSlabWidth, float leftSlabDepth, float rightSlabWidth,
                                  float rightSlabDepth, int leftBreak, int rightBreak,
                                  float /*reserved1*/, const char* /*reserved2*/,
                                  const char* axisText, CLiangZongJin* topRow,
                                  CLiangZongJin* bottomRow, CLiangZongJin* leftRow,
                                  CLiangZongJin* rightRow, CLiangGuJin* stirrup,
                                  CLiangGuJin* /*reserved3*/)
{
    if (stirrup == nullptr) {
        tell_error(301, "Draw_Liang_Section: the stirrup is missing");
        return 0;
    }
    // The negated test also catches NaN, for which every comparison is false; isfinite then
    // rejects infinity.
    if (!(scale > 0) || !std::isfinite(scale)) {
        tell_error(301, "Draw_Liang_Section: the scale is not positive");
        return 0;
    }
    const float S = m_fBiLiChi;
    // Converts model lengths to drawing lengths. With S = 100 and scale = 25, k is 4, so a web 300
    // wide is drawn 1200 wide.
    const float k = S / scale;
    const float modelB = b, modelH = h;
    // The corner is converted under the caller's transform, so this must come before the origin is
    // replaced below.
    Convert_XY(x, y);
    if (!PushFor("Draw_Liang_Section")) return 0;
    m_fOrgX = x;
    m_fOrgY = y;
    b *= k;
    h *= k;
    leftSlabWidth *= k;
    leftSlabDepth *= k;
    rightSlabWidth *= k;
    rightSlabDepth *= k;

    // Outline: each side of the web, with its slab when the slab has a size.
    auto side = [&](float wx, float dir, float slabWidth, float slabDepth, int brk) {
        // Tested after scaling, so a slab counts when both its drawn sizes exceed 1. dir is -1 for
        // the left side and 1 for the right, so one body serves both; without a slab the side is a
        // plain full-height line.
        if (slabDepth > 1 && slabWidth > 1) {
            const float under = h - slabDepth, end = wx + dir * slabWidth;
            Draw_Line(wx, 0, wx, under, 1);
            Draw_Line(wx, under, end, under, 1);
            Draw_Line(wx, h, end, h, 1);
            if (brk)
                Draw_Cut_Sym(end, under, end, h);
            else
                Draw_Line(end, under, end, h, 1);
        } else {
            Draw_Line(wx, 0, wx, h, 1);
        }
    };
    side(0, -1, leftSlabWidth, leftSlabDepth, leftBreak);
    side(b, 1, rightSlabWidth, rightSlabDepth, rightBreak);
    Draw_Line(0, 0, b, 0, 1);
    Draw_Line(0, h, b, h, 1);

    Draw_ZhouFu(b / 2, 1.1f * h, b / 2, -15 * S, axisText);

    // One description buffer serves the stirrup and every group; a grade without a character
    // leaves it empty rather than showing an earlier description.
    char desc[300];
    const float t = m_fGangJinWidth, d = m_fDotBarDiam;
    // The stirrup's centre line runs 1.5t inside the outline on each side, and its call-out below
    // starts on the right leg at a quarter of the height.
    Draw_RectGangJin_C(b - 3 * t, h - 3 * t, b / 2, h / 2, 0, 0);
    desc[0] = 0;
    FormString_GJ_qdas(desc, stirrup->nGrade, stirrup->nDiameter, stirrup->nSpacing);
    Draw_GangJin_BiaoZhu(b - 1.5f * t, h / 4, 5, 0, 5, stirrup->nMark, desc);

    // With a stirrup line of width t, its inner edge lies 2t from the outline, so a dot of
    // diameter d centred here just touches it.
    const float c = 2 * t + d / 2;
    CLiangZongJin* rows[4] = {topRow, bottomRow, leftRow, rightRow};
    // Steps point into the section: top layers go down by d, bottom layers up, side layers towards
    // the middle. Side rows have one call-out layer, so their second label entries are unused
    // zeros.
    const RowPlace places[4] = {
        {c,
         h - c,
         b - c,
         h - c,
         0,
         -d,
         2,
         {b + 20 * S, b + 20 * S},
         {h + 5 * S, h + 12 * S},
         {45, 60},
         2},
        {c, c, b - c, c, 0, d, 2, {b + 20 * S, b + 20 * S}, {-5 * S, -12 * S}, {45, 60}, 2},
        {c, c, c, h - c, d, 0, 1, {-23 * S, 0}, {h / 2, 0}, {60, 0}, 4},
        {b - c, c, b - c, h - c, -d, 0, 1, {b + 23 * S, 0}, {h / 2, 0}, {60, 0}, 2},
    };
    for (int r = 0; r < 4; ++r) {
        CLiangZongJin* row = rows[r];
        if (row == nullptr) continue;
        const RowPlace& p = places[r];
        // The fraction below divides by positions - 1, so at least two positions are needed. The
        // raised value stays in the caller's header.
        if (row->nPositions < 2) row->nPositions = 2;
        const int positions = row->nPositions;
        CLiangZongJin::LAYER* layers = row->Layers();
        for (int l = 0; l < row->nLayers; ++l) {
            CLiangZongJin::LAYER& layer = layers[l];
            const float mx = p.stepX * static_cast<float>(l), my = p.stepY * static_cast<float>(l);
            const float x1 = p.x1 + mx, y1 = p.y1 + my, x2 = p.x2 + mx, y2 = p.y2 + my;
            const int nb = Clamp(layer.nBarCount, 0, kMaxBars);
            float cx[kMaxBars], cy[kMaxBars];
            for (int i = 0; i < nb; ++i) {
                const int pos = Clamp(layer.Bars[i].nPosition, 0, positions - 1);
                // Position 0 is the start of the layer's line and positions - 1 its end; with 5
                // positions, index 2 gives 0.5, the middle.
                const float f = static_cast<float>(pos) / static_cast<float>(positions - 1);
                cx[i] = x1 + f * (x2 - x1);
                cy[i] = y1 + f * (y2 - y1);
                Draw_YuanDianGangJin(cx[i], cy[i], 0, 0);
            }
            // The layer's marks in order of first appearance.
            layer.nMarkCount = 0;
            for (int i = 0; i < nb; ++i) {
                bool listed = false;
                for (int m = 0; m < layer.nMarkCount && !listed; ++m)
                    listed = layer.nMarks[m] == layer.Bars[i].nMark;
                // The list cannot overflow its 50 entries, since nb is at most 50 and each bar
                // adds at most one mark.
                if (!listed) layer.nMarks[layer.nMarkCount++] = layer.Bars[i].nMark;
            }
            // Deeper layers still get their dots and mark list; stopping here also keeps l within
            // the two label entries.
            if (l >= p.callOutLayers) continue;
            // One call-out per distinct mark: marks 7, 7, 9 give a group of two and a group of
            // one. The description takes grade and diameter from the group's last bar, so bars
            // sharing a mark should agree in both.
            for (int m = 0; m < layer.nMarkCount; ++m) {
                float gx[kMaxBars], gy[kMaxBars];
                int n = 0, grade = 0, diameter = 0;
                for (int i = 0; i < nb; ++i) {
                    if (layer.Bars[i].nMark != layer.nMarks[m]) continue;
                    gx[n] = cx[i];
                    gy[n] = cy[i];
                    ++n;
                    grade = layer.Bars[i].nGrade;
                    diameter = layer.Bars[i].nDiameter;
                }
                desc[0] = 0;
                FormString_GJ_nqd(desc, n, grade, diameter);
                Draw_GangJin_BiaoZhu(p.labelX[l], p.labelY[l], n, gx, gy, p.angle[l], p.mode, 0,
                                     layer.nMarks[m], desc);
            }
        }
    }

    m_fDimExtLen[0] = m_fDimExtLen[1] = 7 * S;
    char text[64];
    // The text carries the unscaled size, rounded to a whole number, because the drawn length is k
    // times larger: 600 drawn as 2400 still reads 600.
    snprintf(text, sizeof text, "%.0f", static_cast<double>(modelH));
    Draw_Dim_Points(-25 * S, 0, -25 * S, h, text, 1, 0);
    snprintf(text, sizeof text, "%.0f", static_cast<double>(modelB));
    Draw_Dim_Points(0, -30 * S, b, -30 * S, text, 1, 1);
    Pop_ENV();
    return 1;
}
