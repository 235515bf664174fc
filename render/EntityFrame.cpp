#include "render/EntityFrame.h"

#include "dxf/model/DxfModel.h"
#include "geometry/Geometry.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"

CWQCADPlatOption G_cCADPlatOption;

CWQCADPlatOption::CWQCADPlatOption()
    : m_bQuadTreeHitTest(1), m_nQuadTreeDepth(10), m_fQuadTreeRatio(0.2f), m_nBoxPixels(5),
      m_nDotPixels(2), m_bSimplifyText(0), m_bSimplifyCircle(0), m_bSimplifyLine(0), m_nSpare1(1),
      m_nSpare2(0), m_nSpare3(1), m_nSpare4(1), m_nSpare5(0), m_bSimplifyDocument(0),
      m_nDocBoxPixels(8), m_nDocSkipPixels(2), m_nCullMargin(30)
{}

CWQCADPlatOption::~CWQCADPlatOption() {}

namespace {

// The colour of a missing layer's BYLAYER entity, as the model answers it.
const int kMissingLayerColor = -100000;

// Steps shared by both colour rules: BYLAYER through the entity's layer (kMissingLayerColor
// when the layer is missing), an index through the palette, a negative number as -RGB.
bool ResolveColor(ACAD_ENTITY& ent, int c, DWORD& color)
{
    if (c == 256 || c == -1) {
        ACAD_LAYER* layer = ent.GetLayer(ent.m_Layer);
        if (layer == nullptr) {
            color = static_cast<DWORD>(kMissingLayerColor);
            return false;
        }
        c = layer->m_Color;
    }
    if (c >= 0) {
        int r = 0, g = 0, b = 0;
        Get_AcadRGB(c, r, g, b);
        color = RGB(r, g, b);
    } else {
        color = 0u - static_cast<DWORD>(c);
    }
    return true;
}

} // namespace

int ACAD_ENTITY::GetPenStyle()
{
    return m_bSelected != 0 ? PS_DOT : PS_SOLID;
}

DWORD ACAD_ENTITY::GetColorNew(int color)
{
    DWORD result = 0;
    ResolveColor(*this, color, result);
    return result;
}

DWORD ACAD_ENTITY::GetColor(int color)
{
    DWORD result = 0;
    // A missing layer is drawn in colour 7, which the background rule below keeps visible.
    if (!ResolveColor(*this, color, result)) ResolveColor(*this, 7, result);
    CDC* target = G_SafeDC.m_pDC;
    if (target == nullptr) return result;
    const bool metafile = v3d_internal::IsMetafileDC(target);
    if (!metafile) {
        if (target->GetBkColor() == result)
            result = RGB(255 - GetRValue(result), 255 - GetGValue(result), 255 - GetBValue(result));
        return result;
    }
    return GetDXFPrintColor(0) == 0 ? 0 : result;
}

int ACAD_ENTITY::TransOne(float& x, float& y, float& z, float* rotation, float* shift, float* scale)
{
    if (rotation == nullptr && shift == nullptr && scale == nullptr) return 1;
    float p[3] = {x, y, z}, q[3];
    if (rotation != nullptr) {
        mut_matrix(q, rotation, p, 3, 3, 1);
        p[0] = q[0], p[1] = q[1], p[2] = q[2];
    }
    if (scale != nullptr) {
        mut_matrix(q, scale, p, 3, 3, 1);
        p[0] = q[0], p[1] = q[1], p[2] = q[2];
    }
    if (shift != nullptr) {
        p[0] += shift[0];
        p[1] += shift[1];
        p[2] += shift[2];
    }
    x = p[0];
    y = p[1];
    z = p[2];
    return 1;
}

void DrawJiaDian(CDC* pDC, POINT p)
{
    if (pDC == nullptr || pDC->m_hDC == nullptr) return;
    CSafeDC device(pDC);
    if (!device.SetLimit(0)) return;
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    if (x < device.m_fLimit[0] || x > device.m_fLimit[2] || y < device.m_fLimit[1] ||
        y > device.m_fLimit[3])
        return;
    const COLORREF color =
        pDC->IsPrinting() || v3d_internal::IsMetafileDC(pDC) ? RGB(0, 0, 0) : RGB(0, 0, 255);
    CPen pen(PS_SOLID, 1, color);
    CPen* old = pDC->SelectObject(&pen);
    ::Rectangle(pDC->m_hDC, p.x - 3, p.y - 3, p.x + 3, p.y + 3);
    pDC->SelectObject(old);
}
