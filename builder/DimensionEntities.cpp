// Dimension entities of the builder: one DIMENSION through the document's writer, with its
// anonymous block, under a named dimension style. Points pass through the builder's transform;
// the style's sizes are multiplied by the drawing scale (the block scale) and its DIMSCALE
// follows the text scale.
#include <cmath>
#include <cstdio>

#include "builder/Base_SGT.h"
#include "dxf/formats/DxfIO.h"
#include "foundation/Reporter.h"
#include "geometry/PlaneHelpers.h"

namespace {
const float kPi = 3.1415927f;
}

ACAD_DIMENSION* CBase_SGT::WriteDimEntity(int type, float x1, float y1, float x2, float y2,
                                          float x3, float y3, const char* text, const char* style)
{
    ACAD_DIMSTYLE* ds = v3d_internal::DxfFindDimStyle(this, style);
    if (ds == nullptr) {
        tell_error1(0, "没有找到尺寸样式%s!", style ? style : "");
        return nullptr;
    }
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
        !std::isfinite(x3) || !std::isfinite(y3))
        return nullptr;
    ds->DIMSCALE = m_fTextScale;
    const float a =
        v3d_internal::ReduceDegrees(get_line_angle(x1, y1, x2, y2) * 180 / kPi + m_fAngle);
    if (text == nullptr)
        FormatLength(get_dist(x1, y1, x2, y2), ds->DIMDEC);
    else
        snprintf(m_szTextBuf, sizeof m_szTextBuf, "%s", text);
    SetCurColor(m_szBiaoZhuColor);
    Convert_XY(x1, y1);
    Convert_XY(x2, y2);
    Convert_XY(x3, y3);
    return Write_Dimension(style, x3, y3, 0, x3, y3, 0, 0, 0, 0, type, m_szTextBuf, x1, y1, 0, x2,
                           y2, 0, 0, 0, 0, 0, 0, 0, 0, a, m_fBiLiChi, 1.0f, "TC", m_szCurLayer,
                           m_szCurColor, m_szCurLType);
}

ACAD_DIMENSION* CBase_SGT::Draw_AlignedDim(float x1, float y1, float x2, float y2, float x3,
                                           float y3, const char* text, const char* style)
{
    return WriteDimEntity(1, x1, y1, x2, y2, x3, y3, text, style);
}

void CBase_SGT::Draw_Dim_Points_zhuxd(float x1, float y1, float x2, float y2, const char* style,
                                      const char* text, int, int)
{
    // A rotated dimension whose dimension line runs through its first point.
    WriteDimEntity(0, x1, y1, x2, y2, x1, y1, text, style);
}

void CBase_SGT::Draw_Dim_Polar_zhuxd(float x, float y, float length, const char* style,
                                     const char* text, float angle, int i1, int i2)
{
    const float a = angle * kPi / 180;
    Draw_Dim_Points_zhuxd(x, y, x + length * std::cos(a), y + length * std::sin(a), style, text, i1,
                          i2);
}

void CBase_SGT::Draw_Dim_Points_zhuxd(int n, const float* xs, const float* ys, const char* style,
                                      int reverse, int i1, int i2)
{
    if (xs == nullptr || ys == nullptr) return;
    for (int i = 0; i + 1 < n; ++i) {
        if (reverse)
            Draw_Dim_Points_zhuxd(xs[i + 1], ys[i + 1], xs[i], ys[i], style, nullptr, i1, i2);
        else
            Draw_Dim_Points_zhuxd(xs[i], ys[i], xs[i + 1], ys[i + 1], style, nullptr, i1, i2);
    }
}
