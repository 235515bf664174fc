// Contour levels, colour bands, the nodes' extent and the colour legend.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "contours/Chang.h"
#include "contours/ContoursInternal.h"
#include "dxf/model/Palette.h"
#include "foundation/Reporter.h"
#include "platform/core/NumConv.h"
using v3d_internal::to_int_checked;
using v3d_internal::to_int_clamped;

namespace v3d_internal {

// Packs red into the low byte, green into the next and blue into the third, the layout of a
// COLORREF: r = 255, g = 128, b = 0 gives 255 + 32768 = 33023. A component above 255 would spill
// into the next colour.
unsigned int AcadColor(int index)
{
    int r = 0, g = 0, b = 0;
    Get_AcadRGB(index, r, g, b);
    return static_cast<unsigned>(r + 256 * g + 65536 * b);
}

// Same packing as AcadColor, but t is a position along the continuous ramp. The legend passes 0 to
// 1275, the maps 0 to 1280.
unsigned int RampColor(int t)
{
    int r = 0, g = 0, b = 0;
    Get_RGB(t, r, g, b);
    return static_cast<unsigned>(r + 256 * g + 65536 * b);
}

// Gives the divisor for colour formulas. A spread below 1e-6 in size counts as a constant field
// and yields 1, so callers may divide without a test of their own.
float ColourRange(float min, float max)
{
    const float range = max - min;
    return std::fabs(range) < 1e-6f ? 1.0f : range;
}

// Off the printer the rectangle's size is used with scale 1. On a printer the rectangle's size is
// replaced by the whole page, and scale is page height over screen height: 6480 dots against 1080
// gives 6. The rectangle is read in both cases and must not be null.
void PaintArea(CDC* dc, const CRect* rect, int& width, int& height, float& scale)
{
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    scale = 1;
    if (!dc->IsPrinting()) return;
    HDC attr = dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC;
    width = ::GetDeviceCaps(attr, HORZRES);
    height = ::GetDeviceCaps(attr, VERTRES);
    const int screen = ::GetSystemMetrics(SM_CYSCREEN);
    if (screen > 0) scale = static_cast<float>(height) / static_cast<float>(screen);
}

// A stored point counts as set when both coordinates differ from zero by more than 0.0001, so (0,
// 50) falls back to place. So does a point that maps on or beyond the border of the width by
// height area.
CPoint LegendPlace(const CFPoint& point, const CFCoor* coor, int width, int height, CPoint place)
{
    if (std::fabs(point.x) > 0.0001f && std::fabs(point.y) > 0.0001f) {
        const CPoint p = coor->FPtoDP(point);
        if (p.x > 0 && p.x < width && p.y > 0 && p.y < height) return p;
    }
    return place;
}

} // namespace v3d_internal

using v3d_internal::AcadColor;
using v3d_internal::RampColor;

int CChang::AddDengGaoZhi(float level, float widthFactor, float heightFactor, int color)
{
    CDengGaoZhi r{level, widthFactor, heightFactor, color};
    m_arrayDGZ.Add(r);
    return 1;
}

int CChang::ClearDengGaoZhi()
{
    m_arrayDGZ.RemoveAll();
    return 1;
}

// The order of calls matters: where bands overlap, GetModeColor takes the one added first.
int CChang::AddModeRange(float min, float max, int color)
{
    CModeRange r{min, max, color};
    m_arrayModeRange.Add(r);
    return 1;
}

int CChang::ClearModeRange()
{
    m_arrayModeRange.RemoveAll();
    return 1;
}

// Both bounds are inclusive, so with bands 0 to 10 and 10 to 20 the value 10 belongs to whichever
// was added first. The result -1 means no band holds v; other negative results are negated RGB
// values, which callers turn back by changing the sign.
int CChang::GetModeColor(float v)
{
    const CModeRange* r = m_arrayModeRange.GetData();
    for (INT_PTR i = 0, n = m_arrayModeRange.GetSize(); i < n; ++i)
        if (r[i].m_fMin <= v && v <= r[i].m_fMax) return r[i].m_nColor;
    return -1;
}

// Recomputes m_rect as well as returning it, and Get_Value later clamps to that member. With no
// nodes the former m_rect is returned unchanged.
CFRect CChang::GetFRect()
{
    const CChangNode* nodes = m_arrayNode.GetData();
    for (INT_PTR i = 0, n = m_arrayNode.GetSize(); i < n; ++i) {
        const CChangNode& p = nodes[i];
        if (i == 0) {
            m_rect.x1 = m_rect.x2 = p.x;
            m_rect.y1 = m_rect.y2 = p.y;
            continue;
        }
        if (p.x < m_rect.x1) m_rect.x1 = p.x;
        if (p.x > m_rect.x2) m_rect.x2 = p.x;
        if (p.y < m_rect.y1) m_rect.y1 = p.y;
        if (p.y > m_rect.y2) m_rect.y2 = p.y;
    }
    return m_rect;
}

// Position 0 stands for the maximum and n - 1 for the minimum. The table must have been filled by
// DrawTuLi's vertical ramp, which stores 8192 entries: for extremes 0 and 100, v = 25 gives 0.75 *
// 8192 = 6144.
int CChang::GetColorIndex(float v)
{
    float min = 0, max = 0;
    GetMinMaxZ(min, max);
    const int n = static_cast<int>(m_arrayTuLiColor.GetSize());
    if (n == 0) {
        tell_error(100, "取验算值前请先画图例");
        return 0;
    }
    // Equal extremes would make the division below 0 by 0 or infinite.
    if (min == max) return 0;
    float k = (v - max) / (min - max) * static_cast<float>(n);
    // v = min gives exactly n, one past the end, so the top is cut before the conversion. Values
    // above the maximum come out negative and are raised to 0 afterwards.
    if (k > static_cast<float>(n - 1)) k = static_cast<float>(n - 1);
    int i = to_int_clamped<int>(k, 0);
    if (i < 0) i = 0;
    return i;
}

unsigned int CChang::GetIndexColor(float v)
{
    const int k = GetColorIndex(v);
    const INT_PTR n = m_arrayTuLiColor.GetSize();
    if (n == 0) return 0;
    // The table starts with the minimum's colour while GetColorIndex counts from the maximum,
    // hence the reversal: 6144 becomes 8192 - 1 - 6144 = 2047, the last cell of row 63.
    return static_cast<unsigned>(m_arrayTuLiColor.GetData()[n - 1 - k]);
}

namespace {

// The legend's drawing steps on one device context.
struct LegendPainter {
    CDC* dc;
    // Font height in device units, from which Centred estimates the width of a text.
    int fh;

    void Line(int x1, int y1, int x2, int y2)
    {
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
    }
    // The corners must follow one another round the shape. The brush and region live for this one
    // call, since the ramps call it thousands of times and would otherwise use up GDI handles.
    void Fill(const POINT pts[4], unsigned color)
    {
        HBRUSH brush = ::CreateSolidBrush(color);
        HRGN rgn = ::CreatePolygonRgn(pts, 4, WINDING);
        ::FillRgn(dc->m_hDC, rgn, brush);
        ::DeleteObject(rgn);
        ::DeleteObject(brush);
    }
    void Box(const POINT pts[4], unsigned color)
    {
        Fill(pts, color);
        dc->MoveTo(pts[0].x, pts[0].y);
        // At k = 4 the remainder is 0, so the outline returns to its first corner and closes.
        for (int k = 1; k <= 4; ++k) dc->LineTo(pts[k % 4].x, pts[k % 4].y);
    }
    void Text(int x, int y, const char* text)
    {
        dc->TextOut(x, y, text, static_cast<int>(std::strlen(text)));
    }
    void Centred(double x0, int top, const char* text)
    {
        const double len = static_cast<double>(std::strlen(text));
        // Takes a character as 0.67 of the font height and moves left by half the text: four
        // characters at height 20 take 26.8 off x0.
        Text(to_int_clamped<int>(x0 - len * fh * 0.67 * 0.5), top, text);
    }
};

int Trunc(double v)
{
    return to_int_clamped<int>(v);
}

} // namespace

// Draws one of four layouts, chosen by m_bTuLiVertical and m_bModeRange: a ramp or separate bands,
// upright or lying. x and y are the top left corner, s the text and print scale.
void CChang::DrawTuLi(CDC* pDC, float s, float min, float max, int x, int y)
{
    // Emptied even when there is no device context. The upright ramp is the one layout that
    // refills it, so after the others GetColorIndex finds no table.
    m_arrayTuLiColor.RemoveAll();
    if (!pDC || !pDC->m_hDC) return;
    const float R = max - min;
    const int fh = to_int_clamped<int>(m_nTuLiFontHeight * s);
    const int sp = to_int_clamped<int>(m_nTuLiSpace * s);
    HDC hdc = pDC->m_hDC;

    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = fh;
    lf.lfWidth = to_int_clamped<int>(fh * 0.76f * 27 / 35);
    lf.lfWeight = 400;
    lf.lfCharSet = 134;
    lf.lfQuality = 2;
    // Copying at most LF_FACESIZE - 1 bytes into the zeroed structure keeps the closing null.
    std::strncpy(lf.lfFaceName, "宋体", LF_FACESIZE - 1);
    HFONT font = ::CreateFontIndirect(&lf);
    HGDIOBJ oldFont = ::SelectObject(hdc, font);
    pDC->SetTextColor(static_cast<COLORREF>(m_crTuLiText));
    pDC->SetTextAlign(0);
    const int oldBk = pDC->SetBkMode(OPAQUE);
    HGDIOBJ oldObject = ::SelectObject(hdc, ::GetStockObject(m_nTuLiStockObject));

    LegendPainter paint{pDC, fh};
    // Positions at a text scale other than 1: the scaled parts are multiplied by s.
    const bool printing = pDC->IsPrinting() != 0;
    // Scales the whole position, origin included: x = 10 and s = 2 turn x + 32 into 84.
    auto S = [&](double v) { return Trunc(v * s); };
    auto cell = [&](double v) { return printing ? Trunc(v * s) : Trunc(v); };
    // r runs from 0 to 255. The indexed palette gets 19 steps, indices 10 to 190: r = 128 gives
    // 9.5, cut to 9, then index 100.
    auto ramp = [&](int r) {
        if (m_bAcadColor) return AcadColor(10 * (static_cast<int>(r * 19 / 256.0f) + 1));
        return RampColor(5 * r);
    };
    // A window lying wholly above or below the field would show no band, so the offending bound
    // falls back to the field's own extreme.
    float lo = m_fTuLiMin, hi = m_fTuLiMax;
    if (lo > max) lo = min;
    if (hi < min) hi = max;
    // A band is shown when both bounds lie in the window and its middle has a colour.
    auto shown = [&](const CModeRange& b, unsigned& color) {
        // A band reaching partly out of the window is left out whole: with a window of 0 to 50,
        // the band 40 to 60 is not drawn.
        if (!(lo <= b.m_fMin && b.m_fMin <= hi && lo <= b.m_fMax && b.m_fMax <= hi)) return false;
        // Looking up the middle instead of taking the band's own colour gives the colour the map
        // paints for that value, even if an earlier band overlaps this one.
        const float mid = static_cast<float>((b.m_fMin + b.m_fMax) * 0.5);
        const int c = GetModeColor(mid);
        if (c == -1) return false;
        color = c < 0 ? static_cast<unsigned>(-c) : AcadColor(c);
        return true;
    };
    char text[128];

    if (m_bTuLiVertical && !m_bModeRange) {
        for (int r = 0; r < 256; ++r) {
            const unsigned color = ramp(r);
            for (int c = 0; c < 32; ++c) {
                const POINT pts[4] = {{cell(x + c), cell(y + r)},
                                      {cell(x + c), cell(y + r + 1)},
                                      {cell(x + c + 1), cell(y + r + 1)},
                                      {cell(x + c + 1), cell(y + r)}};
                paint.Fill(pts, color);
                // Each of the 256 rows adds 32 equal entries, which makes the 8192 that
                // GetColorIndex spreads the field over.
                m_arrayTuLiColor.Add(static_cast<int>(color));
            }
        }
        const int right = S(x + 32);
        paint.Line(x, y, right, y);
        pDC->LineTo(right, y + 256);
        pDC->LineTo(x, y + 256);
        pDC->LineTo(x, y);
        // Equal extremes or no divisions leave the label rows undefined: no labels then.
        const int num = m_nTuLiNum;
        if (R != 0 && std::isfinite(R) && num + 1 > 0) {
            for (int t = 0; t <= num + 1; ++t) {
                // Both ends are labelled: num = 3 on a field from 0 to 100 gives 0, 25, 50, 75 and
                // 100 at rows 0, 64, 128, 192 and 256.
                const float v = min + (static_cast<float>(t) / static_cast<float>(num + 1)) * R;
                const int py = y + Trunc((v - min) / R * 256);
                // Sign and scale change the printed number alone; the row was already fixed from
                // v.
                const float value = (m_bTuLiNegative ? -v : v) * m_fTuLiScale;
                std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
                paint.Text(S(x + 40), py - 5, text);
                paint.Line(x, py, right, py);
            }
        }
    } else if (m_bTuLiVertical) {
        const CModeRange* bands = m_arrayModeRange.GetData();
        for (int i = 0, n = static_cast<int>(m_arrayModeRange.GetSize()); i < n; ++i) {
            const CModeRange& b = bands[i];
            unsigned color = 0;
            if (!shown(b, color)) continue;
            const double bs = static_cast<double>(m_nTuLiSpace) * s, fs = m_nTuLiFontHeight * s;
            // The slot follows i, so a hidden band leaves a gap. With y = 40 and spacing 20, band
            // 0 spans 40 to 60 and band 1 spans 70 to 90. At other scales the unrounded spacing is
            // multiplied, so that rounding does not add up from band to band.
            const int top = Trunc(y + i * (s == 1 ? sp : bs)) + 10 * i;
            const int bottom = Trunc(y + (i + 1) * (s == 1 ? sp : bs)) + 10 * i;
            std::snprintf(text, sizeof text, "%.1f～%.1f", static_cast<double>(b.m_fMin),
                          static_cast<double>(b.m_fMax));
            const double ly = s == 1 ? y + (i + 1) * sp - sp / 2.0 - fh / 2.0
                                     : y + (i + 1) * bs - bs / 2 - fs / 2;
            paint.Text(S(x + 40), Trunc(ly) + 10 * i, text);
            const int right = S(x + 32);
            const POINT pts[4] = {{x, bottom}, {x, top}, {right, top}, {right, bottom}};
            paint.Box(pts, color);
        }
    } else if (!m_bModeRange) {
        for (int r = 0; r < 256; ++r) {
            const unsigned color = ramp(r);
            for (int c = 0; c < 22; ++c) {
                const POINT pts[4] = {{cell(x + r), cell(y + c)},
                                      {cell(x + r), cell(y + c + 1)},
                                      {cell(x + r + 1), cell(y + c + 1)},
                                      {cell(x + r + 1), cell(y + c)}};
                paint.Fill(pts, color);
            }
        }
        paint.Line(x, y, x + 256, y);
        pDC->LineTo(x + 256, y + 22);
        pDC->LineTo(x, y + 22);
        pDC->LineTo(x, y);
        const int num = m_nTuLiNum;
        if (num > 0) {
            const float step = static_cast<float>(256.0 / num);
            const int top = S(y + 33);
            float p = 0;
            // Each pass labels the right end of its division, and the first pass also labels the
            // left end, so num divisions can carry num + 1 labels.
            for (int t = 0; t < num; ++t, p += step) {
                const float a = static_cast<float>(p / 256.0 * R + min);
                const float b = static_cast<float>((p + step) / 256.0 * R + min);
                if (t == 0 && min <= a && a <= max) {
                    std::snprintf(text, sizeof text, "%.1f",
                                  static_cast<double>(m_bTuLiNegative ? -a : a));
                    paint.Centred(S(x + p), top, text);
                    paint.Line(x, y, x, y + 22);
                }
                // p grows by repeated addition, so the last value may miss the maximum slightly;
                // the 0.01 margin keeps its label.
                if (min - 0.01 <= b && b <= max + 0.01) {
                    std::snprintf(text, sizeof text, "%.1f",
                                  static_cast<double>(m_bTuLiNegative ? -b : b));
                    paint.Centred(S(x + p + step), top, text);
                    const int tx = Trunc(x + p);
                    paint.Line(tx, y, tx, y + 22);
                }
            }
        }
    } else {
        const CModeRange* bands = m_arrayModeRange.GetData();
        for (int i = 0, n = static_cast<int>(m_arrayModeRange.GetSize()); i < n; ++i) {
            const CModeRange& b = bands[i];
            unsigned color = 0;
            if (!shown(b, color)) continue;
            // Both edges use the same formula, so the right edge of one band is exactly the left
            // edge of the next.
            const int left = Trunc(x + 32.0 * i * s), right = Trunc(x + 32.0 * (i + 1) * s);
            const int top = S(y + sp + 11);
            if (i == 0) {
                std::snprintf(text, sizeof text, "%.1f", static_cast<double>(b.m_fMin));
                paint.Centred(x, top, text);
            }
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(b.m_fMax));
            paint.Centred(right, top, text);
            const int bottom = S(y + sp);
            const POINT pts[4] = {{left, y}, {left, bottom}, {right, bottom}, {right, y}};
            paint.Box(pts, color);
        }
    }

    // The font must be out of the context before it is deleted, because GDI does not delete a
    // selected object.
    pDC->SetBkMode(oldBk);
    ::SelectObject(hdc, oldFont);
    ::DeleteObject(font);
    ::SelectObject(hdc, oldObject);
}

// Returns 0 without drawing if there are no nodes or the map index is invalid. The fallback place
// is (10, 40).
int CChang::Draw_TuLi(CDC* pDC, CRect* rect, CFCoor* coor)
{
    if (m_arrayNode.GetSize() == 0) return 0;
    const int index = MapIndex();
    if (!CheckIndex(index, "CChang::Draw_TuLi")) return 0;
    float min = 0, max = 0;
    Extremes(index, min, max);
    int W = 0, H = 0;
    float s = 1;
    v3d_internal::PaintArea(pDC, rect, W, H, s);
    const CPoint at = v3d_internal::LegendPlace(m_ptTuLi, coor, W, H, CPoint(10, 40));
    DrawTuLi(pDC, s, min, max, at.x, at.y);
    return 1;
}
