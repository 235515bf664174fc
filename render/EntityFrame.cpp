/*
 * Works out how an entity looks and where its points land: colours from layer, palette or negative
 * RGB, dash patterns, OpenGL state and vertices, and the effect of a rotation and scale on points
 * and directions. Colours for plan drawing depend on G_SafeDC.m_pDC being the current target,
 * since GetColor adapts its answer to that device. The transforms apply the rotation before the
 * scale. The defaults of the drawing options are set here too.
 */
#include "render/EntityFrame.h"

#include <cmath>
#include <cstring>

#include <GL/gl.h>

#include "dxf/model/DxfModel.h"
#include "geometry/Geometry.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"

CWQCADPlatOption G_cCADPlatOption;

// In DXF::Draw the node limits of 2 and 8 pixels count only while m_bSimplifyDocument is set. Tree
// depth and ratio are read when a tree is built, so a later change leaves an existing tree as it
// is.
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
        // -255 becomes 255, which is pure red; the unsigned subtraction also holds for the most
        // negative int.
        color = 0u - static_cast<DWORD>(c);
    }
    return true;
}

} // namespace

int ACAD_ENTITY::GetPenStyle()
{
    return m_bSelected != 0 ? PS_DOT : PS_SOLID;
}

// Takes no account of the target device and passes the missing-layer value on unchanged, unlike
// GetColor.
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
        // White on a white background comes back as black.
        if (target->GetBkColor() == result)
            result = RGB(255 - GetRValue(result), 255 - GetGValue(result), 255 - GetBValue(result));
        return result;
    }
    return GetDXFPrintColor(0) == 0 ? 0 : result;
}

// Null parts are skipped and the order is rotation, scale, shift: x = 1 with a scale of 2 and a
// shift of 10 gives 12, not 22.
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

// Marks p with a small box, black for printers and metafiles and blue elsewhere. Only p itself is
// tested against the limits.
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

// ---- Helpers of the entity draws ------------------------------------------------------------

namespace v3d_internal {

DWORD PlanColor(ACAD_ENTITY& ent, CDC* pDC, int colorNumber)
{
    const int printColors = GetDXFPrintColor(0);
    DWORD color = 0;
    // Printing with a print colour setting of 0 skips the lookup and leaves the black set above.
    if (pDC == nullptr || !pDC->IsPrinting() || printColors != 0) color = ent.GetColor(colorNumber);
    if (pDC != nullptr && printColors == 0 && IsMetafileDC(pDC)) color = 0;
    return color;
}

// False means there is no linetype; true with null m_pDashes and a count of 0 means a continuous
// line.
bool DashPattern::Load(ACAD_ENTITY& ent, CFCoor* view, float ltScale)
{
    ACAD_LTYPE* ltype = ent.GetLType(ent.m_LType);
    if (ltype == nullptr) return false;
    m_pDashes = ent.LineType_FP2DP(ltype, view, ltScale, m_nCount);
    if (m_pDashes == nullptr) m_nCount = 0;
    return true;
}

CFPoint Projected(float x, float y, float z, float a, float b)
{
    float u = 0, v = 0;
    TouYing3Dto2D(x, y, z, a, b, u, v);
    return CFPoint(u, v, 0);
}

bool ExtentMeetsView(const CFRect& extent, const CFRect& view)
{
    return JH_TestCrossRegon_Rect(extent.x1, extent.y1, extent.x2, extent.y2, view.x1, view.y1,
                                  view.x2, view.y2, 0) != 0;
}

void GlEntityColor(ACAD_ENTITY& ent)
{
    const DWORD c = ent.GetColorNew(ent.m_Color);
    const GLfloat rgb[3] = {GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f};
    // With lighting on, glColor alone would not normally decide the colour. Lighting stays off
    // after the return.
    glDisable(GL_LIGHTING);
    glColor3fv(rgb);
}

// Scales by a thousandth and turns z into the GL y axis: (1000, 2000, 3000) becomes (1, 3, -2).
void GlVertex(float x, float y, float z)
{
    glVertex3f(0.001f * x, 0.001f * z, -0.001f * y);
}

bool GlLineStipple(ACAD_ENTITY& ent, bool& stippled)
{
    stippled = false;
    ACAD_LTYPE* ltype = ent.GetLType(ent.m_LType);
    if (ltype == nullptr) return false;
    if (std::strcmp(ltype->m_Name, "CONTINUOUS") != 0 && ltype->m_DashCount >= 1) {
        glEnable(GL_LINE_STIPPLE);
        // Each dashed linetype gets this same stipple, three pixels off and three on, whatever its
        // own lengths.
        glLineStipple(3, 0xAAAA);
        stippled = true;
    }
    return true;
}

void GlEndStipple(bool stippled)
{
    if (stippled) glDisable(GL_LINE_STIPPLE);
}

// R[8] near 1 means that the z axis stays put. A quarter turn has R[0] = 0 and R[1] = -1, so the
// direction (0, 1) gives 90.
bool ZTurnDegrees(const float* R, float& degrees)
{
    degrees = 0;
    if (R == nullptr || std::fabs(R[8] - 1.0f) >= 1e-5f) return false;
    degrees = get_line_angle(0.0f, 0.0f, R[0], -R[1]) * kRadToDeg;
    return true;
}

// 370 gives 10 and -30 gives 330, but 800 gives 440, and 360 stays 360.
float WrapOnce(float degrees)
{
    if (degrees > 360.0f) return degrees - 360.0f;
    if (degrees < 0.0f) return degrees + 360.0f;
    return degrees;
}

// M is S times R, the order of TransOne. M must not share storage with R or S, which are read
// while it is written.
void LinearPart(const float* R, const float* S, float M[9])
{
    static const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float* a = R != nullptr ? R : kIdentity;
    const float* b = S != nullptr ? S : kIdentity;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            M[3 * i + j] = b[3 * i] * a[j] + b[3 * i + 1] * a[3 + j] + b[3 * i + 2] * a[6 + j];
}

// A negative determinant of the xy part means a mirroring: M[0] = -1 with M[4] = 1 gives -1, hence
// true.
bool TurnsPlaneOver(const float M[9])
{
    return static_cast<double>(M[0]) * M[4] - static_cast<double>(M[1]) * M[3] < 0;
}

// With that same mirroring, 30 degrees becomes 150.
float MapDirection(const float M[9], float degrees)
{
    const double t = static_cast<double>(degrees) * kDegToRad;
    const double c = std::cos(t), s = std::sin(t);
    double a = std::atan2(M[3] * c + M[4] * s, M[0] * c + M[1] * s) * kRadToDeg;
    if (a < 0) a += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which becomes 0 here.
    if (a >= 360.0) a -= 360.0;
    return static_cast<float>(a);
}

} // namespace v3d_internal
