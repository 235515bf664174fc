// The gradient-filled field map: every node of a visible triangle becomes a coloured vertex and
// the system's gradient fill shades each triangle between its three vertex colours.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "contours/Chang.h"
#include "contours/ContoursInternal.h"
#include "dxf/model/Palette.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"
#include "platform/core/NumConv.h"
using v3d_internal::to_int_checked;
using v3d_internal::to_int_clamped;
#include "render/Shx.h"

namespace {

// The msimg32 module and its gradient fill, released when the draw ends.
struct GradientModule {
    HMODULE module = nullptr;
    PFN_GRADIENTFILL fill = nullptr;
    // fill stays null when the library or its export cannot be found, so the draw has to test fill
    // alone.
    GradientModule()
    {
        module = ::LoadLibrary("msimg32.dll");
        if (module)
            fill = reinterpret_cast<PFN_GRADIENTFILL>(
                reinterpret_cast<void (*)()>(::GetProcAddress(module, "GradientFill")));
    }
    ~GradientModule()
    {
        if (module) ::FreeLibrary(module);
    }
    // A copy would hold the same module handle and release it a second time.
    GradientModule(const GradientModule&) = delete;
    GradientModule& operator=(const GradientModule&) = delete;
};

// Takes one byte out of a packed colour. Red sits at shift 0, green at 8 and blue at 16, so
// 0xFF8040 gives 0x40, 0x80 and 0xFF.
int Channel(int color, int shift)
{
    return (color >> shift) & 0xFF;
}

} // namespace

// Answers 1 after drawing, -1 when the gradient fill cannot be had, and 0 for a bad value index,
// no triangle in view, an off-screen picture without pixels or lack of memory. It reads
// m_nCurIndex directly, so m_bAltIndex has no effect on this map.
int CChang98::Draw_CaiSeTu(CDC* pDC, CRect* rect, CFCoor* coor, int, float)
try {
    if (!CheckIndex(m_nCurIndex, "CChang98::Draw_CaiSeTu")) return 0;
    float min = 0, max = 0;
    // The extremes come from all nodes, not just those in view, so a value keeps its colour when
    // the view moves.
    Extremes(m_nCurIndex, min, max);
    const float range = v3d_internal::ColourRange(min, max);
    int W = 0, H = 0;
    float s = 1;
    v3d_internal::PaintArea(pDC, rect, W, H, s);
    GradientModule gradient;
    if (!gradient.fill) return -1;

    const INT_PTR nNodes = m_arrayNode.GetSize();
    // One vertex per node, in node order, lets a node number less 1 serve as the mesh index.
    // Vertices that no visible triangle fills stay zero, and no mesh entry names them.
    std::vector<TRIVERTEX> vertices(static_cast<size_t>(nNodes), TRIVERTEX{});
    std::vector<GRADIENT_TRIANGLE> mesh;
    mesh.reserve(static_cast<size_t>(m_arrayTri.GetSize()));
    // The default pair of colours selects the rainbow ramp; any other pair selects a grey ramp
    // that is then stretched between the two colours.
    const bool rainbow = m_crLow == 0 && m_crHigh == 0xFFFFFF;
    const CChangNode* nodes = m_arrayNode.GetData();
    const CChangTri* tris = m_arrayTri.GetData();
    for (INT_PTR t = 0, nt = m_arrayTri.GetSize(); t < nt; ++t) {
        // A triangle naming a node outside the net would write outside the vertex array.
        if (!TriValid(tris[t])) continue;
        CPoint P[3];
        for (int k = 0; k < 3; ++k) {
            const CChangNode& p = nodes[tris[t].m_nNode[k] - 1];
            P[k] = coor->FPtoDP(CFPoint(p.x * 1000, p.y * 1000, 0));
        }
        // A triangle is passed over only when all three corners lie beyond the same side of the
        // area, so one that covers the whole area is still painted.
        if (std::min({P[0].x, P[1].x, P[2].x}) > W || std::max({P[0].x, P[1].x, P[2].x}) < 0 ||
            std::min({P[0].y, P[1].y, P[2].y}) > H || std::max({P[0].y, P[1].y, P[2].y}) < 0)
            continue;
        for (int k = 0; k < 3; ++k) {
            const int node = tris[t].m_nNode[k] - 1;
            const float v = nodes[node].value[m_nCurIndex];
            int rgb[3] = {0, 0, 0};
            if (m_bAcadColor) {
                // With range equal to max - min, the steps 0..19 give the palette indices 10, 20
                // and so on up to 200.
                Get_AcadRGB(10 * (to_int_clamped<int>((v - min) * 19 / range) + 1), rgb[0], rgb[1],
                            rgb[2]);
            } else {
                const int ramp = to_int_clamped<int>((v - min) * 1280 / range);
                if (rainbow) {
                    Get_RGB(ramp, rgb[0], rgb[1], rgb[2]);
                } else {
                    // The grey ramp spans 0..255, so that the maximum takes the high colour.
                    const int grey = std::max(0, std::min(255, ramp * 255 / 1280));
                    rgb[0] = rgb[1] = rgb[2] = grey;
                }
            }
            for (int c = 0; c < 3; ++c) {
                // Maps 0..255 onto low..high for each channel: with low 50 and high 200, 0 becomes
                // 50 and 255 becomes 200. The default colours give 0 and 255 and leave the channel
                // as it was.
                const int lo = Channel(m_crLow, 8 * c), hi = Channel(m_crHigh, 8 * c);
                rgb[c] = to_int_clamped<int>((hi - lo) / 255.0 * rgb[c] + lo);
            }
            // A node shared by several triangles is written once for each. The result is the same
            // every time, because pixel and colour depend on the node alone.
            TRIVERTEX& out = vertices[static_cast<size_t>(node)];
            out.x = P[k].x;
            out.y = P[k].y;
            // Vertex colours have 16 bits per channel, so 255 becomes 65280.
            out.Red = static_cast<COLOR16>(rgb[0] * 256);
            out.Green = static_cast<COLOR16>(rgb[1] * 256);
            out.Blue = static_cast<COLOR16>(rgb[2] * 256);
            out.Alpha = 0;
        }
        mesh.push_back(GRADIENT_TRIANGLE{static_cast<ULONG>(tris[t].m_nNode[0] - 1),
                                         static_cast<ULONG>(tris[t].m_nNode[1] - 1),
                                         static_cast<ULONG>(tris[t].m_nNode[2] - 1)});
    }
    if (mesh.empty()) return 0;

    if (!m_bMemDC) {
        gradient.fill(pDC->m_hDC, vertices.data(), static_cast<ULONG>(vertices.size()), mesh.data(),
                      static_cast<ULONG>(mesh.size()), GRADIENT_FILL_TRIANGLE);
    } else {
        if (rect->right <= 0 || rect->bottom <= 0) {
            tell_error(301, "CChang98::Draw_CaiSeTu: the off-screen picture has no pixels");
            return 0;
        }
        HDC mem = ::CreateCompatibleDC(pDC->m_hDC);
        // The bitmap starts at the device origin and reaches to right and bottom, not just over
        // the width of rect, because the vertices hold unshifted device coordinates.
        HBITMAP bmp = ::CreateCompatibleBitmap(pDC->m_hDC, rect->right, rect->bottom);
        HGDIOBJ old = ::SelectObject(mem, bmp);
        // White leaves the target unchanged under SRCAND, so the copy alters only pixels that the
        // triangles have coloured.
        HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
        ::FillRect(mem, rect, white);
        ::DeleteObject(white);
        gradient.fill(mem, vertices.data(), static_cast<ULONG>(vertices.size()), mesh.data(),
                      static_cast<ULONG>(mesh.size()), GRADIENT_FILL_TRIANGLE);
        ::BitBlt(pDC->m_hDC, rect->left, rect->top, rect->right - rect->left,
                 rect->bottom - rect->top, mem, rect->left, rect->top, SRCAND);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        ::DeleteObject(bmp);
    }

    HGDIOBJ oldPen =
        ::SelectObject(pDC->m_hDC, ::GetStockObject(pDC->IsPrinting() ? BLACK_PEN : WHITE_PEN));
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(min));
    G_ShapeFont.DrawTxtShx(pDC, to_int_clamped<int>(50 * s), to_int_clamped<int>(40 * s), text,
                           12 * s, 0, 0.75f, 1);
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(max));
    G_ShapeFont.DrawTxtShx(pDC, to_int_clamped<int>(50 * s), to_int_clamped<int>(296 * s), text,
                           12 * s, 0, 0.75f, 1);
    ::SelectObject(pDC->m_hDC, oldPen);
    return 1;
} catch (const std::bad_alloc&) {
    v3d_internal::ReportOutOfMemory("CChang98::Draw_CaiSeTu");
    return 0;
}
