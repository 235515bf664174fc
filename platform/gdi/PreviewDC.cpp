// The print preview's context: the printer's attributes, the screen's pixels, the mapping of
// the one mirrored onto the other at the preview's scale.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/core/Gbk.h"
#include "platform/gdi/AfxGdi.h"

// Answers and measurements come from the attribute context, drawing goes to the output context.
// Each mapping change is made on the attribute context first and then carried over by
// MirrorMappingMode, which also applies the preview's scale and offset. Drawing code can thus keep
// using printer units while its pixels land on the screen.
IMPLEMENT_DYNAMIC(CPreviewDC, CDC)

namespace {

// v * num / den, both factors of one axis reduced and held inside the 32-bit range the GDI
// takes (precision is given up only for extents past it).
void ScaledPair(int64_t a, int64_t b, int* outA, int* outB)
{
    // Both are divided by their common divisor, so the ratio stays exact: 2400 and 600 become 4
    // and 1. Signs are kept, since a negative extent turns an axis round.
    const int64_t g = std::gcd(a < 0 ? -a : a, b < 0 ? -b : b);
    if (g > 1) {
        a /= g;
        b /= g;
    }
    // Halving both sides nearly keeps the ratio. A side that reaches 0 is put back to 1, as a zero
    // extent would leave the axis without a scale.
    while (std::max(a < 0 ? -a : a, b < 0 ? -b : b) > INT32_MAX) {
        a /= 2;
        b /= 2;
        if (a == 0) a = 1;
        if (b == 0) b = 1;
    }
    *outA = (int)a;
    *outB = (int)b;
}

// The product is taken in double so that it cannot overflow int; halves round away from zero, so 5
// * 1 / 2 gives 3.
int ScaleBy(int v, int num, int den)
{
    return (int)std::lround((double)v * num / den);
}

} // namespace

CPreviewDC::CPreviewDC()
{
    // Drawing code that asks whether it is printing gets yes, although the pixels go to a screen.
    m_bPrinting = TRUE;
}

CPreviewDC::~CPreviewDC()
{
    // Neither context belongs to this object.
    m_hDC = m_hAttribDC = nullptr;
}

void CPreviewDC::SetAttribDC(HDC hDC)
{
    m_hAttribDC = hDC;
    MirrorMappingMode(TRUE);
}

// Takes over the objects and colours only if the attribute context is already there, so
// SetAttribDC has to come first for them to be copied.
void CPreviewDC::SetOutputDC(HDC hDC)
{
    m_hDC = hDC;
    if (!m_hDC || !m_hAttribDC) return;
    // The output starts with the attribute context's objects and colours.
    ::SelectObject(m_hDC, ::GetCurrentObject(m_hAttribDC, OBJ_FONT));
    ::SelectObject(m_hDC, ::GetCurrentObject(m_hAttribDC, OBJ_PEN));
    ::SelectObject(m_hDC, ::GetCurrentObject(m_hAttribDC, OBJ_BRUSH));
    ::SetTextColor(m_hDC, ::GetTextColor(m_hAttribDC));
    ::SetBkColor(m_hDC, ::GetBkColor(m_hAttribDC));
    ::SetBkMode(m_hDC, ::GetBkMode(m_hAttribDC));
    ::SetTextAlign(m_hDC, ::GetTextAlign(m_hAttribDC));
    ::SetROP2(m_hDC, ::GetROP2(m_hAttribDC));
    ::SetPolyFillMode(m_hDC, ::GetPolyFillMode(m_hAttribDC));
    ::SetStretchBltMode(m_hDC, ::GetStretchBltMode(m_hAttribDC));
    MirrorMappingMode(TRUE);
}

void CPreviewDC::ReleaseOutputDC()
{
    // Only forgets the handle. The attribute context stays, so mapping calls still work and are
    // mirrored once an output is set again.
    m_hDC = nullptr;
}

void CPreviewDC::SetScaleRatio(int nNumerator, int nDenominator)
{
    SetScaleRatio(nNumerator, nDenominator, nNumerator, nDenominator);
}

void CPreviewDC::SetScaleRatio(int nNumX, int nDenX, int nNumY, int nDenY)
{
    // Values below 1 are raised to 1, so no later scaling divides by zero.
    m_nScaleNumX = std::max(1, nNumX);
    m_nScaleDenX = std::max(1, nDenX);
    m_nScaleNumY = std::max(1, nNumY);
    m_nScaleDenY = std::max(1, nDenY);
    MirrorMappingMode(TRUE);
}

// The offset is in output pixels and is added after scaling, so it does not change with the ratio.
void CPreviewDC::SetTopLeftOffset(CSize sizeTop)
{
    m_sizeTopLeft = sizeTop;
    MirrorMappingMode(TRUE);
}

// From a printer pixel to an output pixel: with a ratio of 1/4 and an offset of 10, 400 becomes 10
// + 100 = 110.
void CPreviewDC::PrinterDPtoScreenDP(LPPOINT p) const
{
    if (!p) return;
    p->x = m_sizeTopLeft.cx + ScaleBy(p->x, m_nScaleNumX, m_nScaleDenX);
    p->y = m_sizeTopLeft.cy + ScaleBy(p->y, m_nScaleNumY, m_nScaleDenY);
}

void CPreviewDC::ClipToPage()
{
    if (!m_hDC || !m_hAttribDC) return;
    POINT tl{0, 0};
    POINT br{::GetDeviceCaps(m_hAttribDC, HORZRES), ::GetDeviceCaps(m_hAttribDC, VERTRES)};
    PrinterDPtoScreenDP(&tl);
    PrinterDPtoScreenDP(&br);
    // Clip regions are in device pixels, hence the corners converted above. Selecting copies the
    // region, so it can be deleted at once; RGN_AND can only narrow the clip already set.
    HRGN page = ::CreateRectRgn(tl.x, tl.y, br.x, br.y);
    ::ExtSelectClipRgn(m_hDC, page, RGN_AND);
    ::DeleteObject(page);
}

void CPreviewDC::MirrorMappingMode(BOOL)
{
    // Does nothing until both contexts are set, which lets the setters be called in any order as
    // far as the mapping goes.
    if (!m_hDC || !m_hAttribDC) return;
    const int mode = ::GetMapMode(m_hAttribDC);
    SIZE we{1, 1}, ve{1, 1};
    // In MM_TEXT one unit is one pixel, so the extents stay at 1 to 1.
    if (mode != MM_TEXT) {
        ::GetWindowExtEx(m_hAttribDC, &we);
        ::GetViewportExtEx(m_hAttribDC, &ve);
    }
    POINT wo{0, 0}, vo{0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &wo);
    ::GetViewportOrgEx(m_hAttribDC, &vo);
    int wx, vx, wy, vy;
    // The scale goes into the extents: MM_TEXT at 1/4 gives window 4 to viewport 1, so 100 units
    // cover 25 output pixels.
    ScaledPair((int64_t)we.cx * m_nScaleDenX, (int64_t)ve.cx * m_nScaleNumX, &wx, &vx);
    ScaledPair((int64_t)we.cy * m_nScaleDenY, (int64_t)ve.cy * m_nScaleNumY, &wy, &vy);
    ::SetMapMode(m_hDC, MM_ANISOTROPIC);
    ::SetWindowExtEx(m_hDC, wx, wy, nullptr);
    ::SetViewportExtEx(m_hDC, vx, vy, nullptr);
    ::SetWindowOrgEx(m_hDC, wo.x, wo.y, nullptr);
    // The viewport origin is in printer pixels and needs scale and offset; the window origin is in
    // logical units and was copied as it is.
    POINT org = vo;
    PrinterDPtoScreenDP(&org);
    ::SetViewportOrgEx(m_hDC, org.x, org.y, nullptr);
}

// Saves both contexts but returns only the attribute context's level. RestoreDC uses that number
// for both, so their saves must stay in step.
int CPreviewDC::SaveDC()
{
    int n = 0;
    if (m_hAttribDC) n = ::SaveDC(m_hAttribDC);
    if (m_hDC) ::SaveDC(m_hDC);
    return n;
}

BOOL CPreviewDC::RestoreDC(int nSavedDC)
{
    BOOL ok = TRUE;
    if (m_hAttribDC) ok = ::RestoreDC(m_hAttribDC, nSavedDC);
    if (m_hDC) ::RestoreDC(m_hDC, nSavedDC);
    // Scale or offset may have changed since the save, so the restored output mapping is worked
    // out afresh.
    MirrorMappingMode(TRUE);
    return ok;
}

// The output context never gets the mode itself, only its effect in MM_ANISOTROPIC.
int CPreviewDC::SetMapMode(int nMapMode)
{
    const int old = m_hAttribDC ? ::SetMapMode(m_hAttribDC, nMapMode) : 0;
    MirrorMappingMode(TRUE);
    return old;
}

CPoint CPreviewDC::SetViewportOrg(int x, int y)
{
    POINT old{0, 0};
    if (m_hAttribDC) ::SetViewportOrgEx(m_hAttribDC, x, y, &old);
    MirrorMappingMode(TRUE);
    return CPoint(old);
}

CPoint CPreviewDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT old{0, 0};
    if (m_hAttribDC) ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &old);
    MirrorMappingMode(TRUE);
    return CPoint(old);
}

CSize CPreviewDC::SetViewportExt(int cx, int cy)
{
    SIZE old{0, 0};
    if (m_hAttribDC) ::SetViewportExtEx(m_hAttribDC, cx, cy, &old);
    MirrorMappingMode(TRUE);
    return CSize(old);
}

CSize CPreviewDC::SetWindowExt(int cx, int cy)
{
    SIZE old{0, 0};
    if (m_hAttribDC) ::SetWindowExtEx(m_hAttribDC, cx, cy, &old);
    MirrorMappingMode(TRUE);
    return CSize(old);
}

BOOL CPreviewDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    // A negative count would turn into a huge one in the cast below.
    if (nCount < 0) return FALSE;
    return ExtTextOut(x, y, 0, nullptr, lpszString, (UINT)nCount, nullptr);
}

BOOL CPreviewDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString,
                            UINT nCount, LPINT lpDxWidths)
{
    if (!m_hDC || !m_hAttribDC || !lpszString || nCount == 0 ||
        (::GetTextAlign(m_hAttribDC) & TA_UPDATECP))
        return CDC::ExtTextOut(x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    // Where each character starts on paper (logical units of the printer), from the caller's
    // advances or the printer's character widths.
    std::vector<int> start(nCount + 1, 0);
    // Steps by whole characters, cut to what is left, so a lead byte at the very end does not read
    // past the string.
    for (UINT i = 0; i < nCount;) {
        const UINT len = std::min<UINT>(nCount - i, (UINT)GbkCharLen(lpszString + i));
        int advance = 0;
        if (lpDxWidths) {
            for (UINT k = 0; k < len; ++k) advance += lpDxWidths[i + k];
        } else {
            SIZE sz{0, 0};
            ::GetTextExtentPoint32(m_hAttribDC, lpszString + i, (int)len, &sz);
            advance = sz.cx;
        }
        // The last byte of a character carries its whole advance: a two-byte character 20 wide at
        // 0 gives starts 0, 0, 20.
        for (UINT k = 1; k <= len; ++k) start[i + k] = start[i] + (k == len ? advance : 0);
        i += len;
    }
    // The same places on the output: each advance is the difference of two rounded places, so
    // rounding never adds up along a line. The advance handed over is in the output's logical
    // units, chosen so that it scales to exactly that difference.
    SIZE we{1, 1}, ve{1, 1};
    ::GetWindowExtEx(m_hDC, &we);
    ::GetViewportExtEx(m_hDC, &ve);
    const double scale = (double)ve.cx / we.cx;
    std::vector<int> dx(nCount, 0);
    auto device = [&](int logical) { return (int)std::floor(logical * scale + 0.5); };
    for (UINT i = 0; i < nCount; ++i) {
        // At scale 0.25, characters 10 wide start at device 0, 3, 5, 8, 10, so the steps are 3, 2,
        // 3, 2 and the line still ends at 10.
        const int want = device(start[i + 1]) - device(start[i]);
        int l = (int)std::lround(want / scale);
        // Dividing by the scale and rounding can miss the wanted step by one unit, so both
        // neighbours are tried; if none fits, the nearest value stays.
        for (int step : {0, -1, 1}) {
            if (device(l + step) == want) {
                l += step;
                break;
            }
        }
        dx[i] = l;
    }
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, dx.data());
}
