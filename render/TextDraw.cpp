// Geometry operations of TEXT and the measuring of texts in a document's styles: the text box,
// plan and two-angle draws in a TrueType face or with the shape fonts, the tiny-text rule, hit
// tests, OpenGL text and transforms.
#include "render/TextDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <GL/gl.h>

#include "dxf/model/DxfModel.h"
#include "geometry/Geometry.h"
#include "render/EntityFrame.h"
#include "render/RenderInternal.h"
#include "render/SafeDC.h"
#include "render/Shx.h"

using v3d_internal::kDegToRad;
using v3d_internal::Projected;
using v3d_internal::TruncToInt;

float G_RatioText = 1.0f;

namespace {

// The four TrueType faces in the order they are tried; the first is also the fallback.
const char* const kFaces[4] = {"宋体", "黑体", "楷体_GB2312", "仿宋_GB2312"};
const size_t kFaceSize = 32;

// The text of the record, ended within its field even when the field was filled to its end.
const char* TextOf(const ACAD_TEXT& t, std::string& buffer)
{
    if (std::memchr(t.Text, 0, ACAD_TEXT_SIZE) != nullptr) return t.Text;
    buffer.assign(t.Text, ACAD_TEXT_SIZE - 1);
    return buffer.c_str();
}

// a + b in pixels, kept within the range of int.
int AddPixels(int a, long long b)
{
    return TruncToInt(static_cast<double>(a) + static_cast<double>(b));
}

void CopyFace(char* face, const char* name)
{
    const size_t n = strnlen(name, kFaceSize - 1);
    std::memcpy(face, name, n);
    face[n] = 0;
}

} // namespace

int Is_TrueType_Style(ACAD_STYLE* style, char* face)
{
    char fallback[kFaceSize];
    if (face == nullptr) face = fallback;
    CopyFace(face, kFaces[0]);
    if (style != nullptr) {
        // Upper-cased byte by byte, double-byte characters left as they are.
        const size_t n = strnlen(style->m_FontFile, sizeof style->m_FontFile);
        std::string file(style->m_FontFile, n);
        for (size_t i = 0; i < file.size(); ++i) {
            const BYTE c = static_cast<BYTE>(file[i]);
            if (IsDBCSLeadByte(c) && i + 1 < file.size())
                ++i;
            else if (c >= 'a' && c <= 'z')
                file[i] = static_cast<char>(c - 'a' + 'A');
        }
        for (const char* candidate : kFaces)
            if (file == candidate) {
                CopyFace(face, candidate);
                return 1;
            }
    }
    return G_ShapeFont.m_bTxtFont != 0 && G_ShapeFont.m_bHzFont != 0 ? 0 : 1;
}

float DXF::GetTextWidth(const char* text, float height, float widthFactor, const char* style)
{
    if (text == nullptr) return 0;
    const float wf = std::fabs(widthFactor);
    ACAD_STYLE* record = nullptr;
    if (style != nullptr) {
        // A look-up entity of this document, copied so that measuring draws no entity handle.
        static const ACAD_ENTITY prototype;
        ACAD_ENTITY probe(prototype);
        probe.m_pDXF = this;
        record = probe.GetStyle(style);
    }
    char face[kFaceSize];
    if (record != nullptr && Is_TrueType_Style(record, face) != 0)
        return static_cast<float>(std::strlen(text)) * height * wf * 27.0f / 35.0f;
    for (const char* c = text; *c != 0; ++c)
        if (static_cast<BYTE>(*c) >= 0xA1) return G_ShapeFont.GetHzWidth(text, height, wf);
    return G_ShapeFont.GetTxtWidth(text, height, wf);
}

float ACAD_TEXT::GetWidth()
{
    if (m_pDXF == nullptr) return 0;
    std::string buffer;
    return m_pDXF->GetTextWidth(TextOf(*this, buffer), Height, Width, Style);
}

int ACAD_TEXT::GetDxDy(float width, float& dx, float& dy)
{
    dx = HJust == 0 ? 0.0f : HJust == 1 ? -width / 2 : -width;
    dy = VJust == 0 || VJust == 1 ? 0.0f : VJust == 2 ? -Height / 2 : -Height;
    rotate_coordinate(-Angle * kDegToRad, &dx, &dy);
    return 1;
}

int ACAD_TEXT::GetOutLook(float* xs, float* ys)
{
    if (xs == nullptr || ys == nullptr) return 1;
    const float w = GetWidth();
    const float cx[4] = {0, w, w, 0}, cy[4] = {0, 0, Height, Height};
    const bool turned = std::fabs(Angle) > 0.001f;
    for (int i = 0; i < 4; ++i) {
        float px = cx[i], py = cy[i];
        if (turned) rotate_coordinate(-Angle * kDegToRad, &px, &py);
        xs[i] = px + x;
        ys[i] = py + y;
    }
    return 1;
}

CFRect ACAD_TEXT::GetFRect()
{
    float xs[4], ys[4];
    GetOutLook(xs, ys);
    float lo[2] = {1e20f, 1e20f}, hi[2] = {-1e20f, -1e20f};
    for (int i = 0; i < 4; ++i) {
        lo[0] = std::min(lo[0], xs[i]), hi[0] = std::max(hi[0], xs[i]);
        lo[1] = std::min(lo[1], ys[i]), hi[1] = std::max(hi[1], ys[i]);
    }
    return CFRect(lo[0], lo[1], hi[0], hi[1]);
}

CFRect ACAD_TEXT::GetFRect3D(float angleA, float angleB)
{
    return v3d_internal::ProjectedCopy(*this, angleA, angleB).GetFRect();
}

void ACAD_TEXT::Draw(CDC* pDC, CFCoor* pCoor, float dx, float dy)
{
    if (pDC == nullptr || pDC->m_hDC == nullptr || pCoor == nullptr) return;
    const DWORD color = v3d_internal::PlanColor(*this, pDC, m_Color);
    ACAD_STYLE* style = GetStyle(Style);
    if (style == nullptr) return;
    const CPoint p = pCoor->FP2toDP(CFPoint(x + dx, y + dy, 0));
    if (m_bSelected != 0) DrawJiaDian(pDC, p);
    const int h = pCoor->FPtoDP(static_cast<double>(Height) * G_RatioText);
    std::string buffer;
    const char* text = TextOf(*this, buffer);
    HDC hdc = pDC->m_hDC;

    // Tiny text: a pixel, or a box half as wide as the text in the CDC's current font.
    if (G_cCADPlatOption.m_bSimplifyText != 0) {
        if (h <= G_cCADPlatOption.m_nDotPixels) {
            ::SetPixel(hdc, p.x, p.y, color);
            return;
        }
        if (h <= G_cCADPlatOption.m_nBoxPixels) {
            CBrush brush(color);
            CBrush* old = pDC->SelectObject(&brush);
            SIZE extent{0, 0};
            ::GetTextExtentPoint32(hdc, text, static_cast<int>(std::strlen(text)), &extent);
            ::Rectangle(hdc, p.x, p.y, AddPixels(p.x, extent.cx / 2), AddPixels(p.y, -h));
            pDC->SelectObject(old);
            return;
        }
    }

    char face[kFaceSize];
    if (Is_TrueType_Style(style, face) != 0 && h > 0) {
        LOGFONT lf{};
        lf.lfHeight = h;
        lf.lfWidth = TruncToInt(static_cast<float>(h) * Width * 27.0f / 35.0f);
        lf.lfEscapement = TruncToInt(Angle * 10.0f);
        lf.lfWeight = 400;
        lf.lfCharSet = 134;
        lf.lfQuality = 2;
        CopyFace(lf.lfFaceName, face);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* oldFont = pDC->SelectObject(&font);
        TEXTMETRIC tm{};
        ::GetTextMetrics(hdc, &tm);
        ::SetTextColor(hdc, color);
        ::SetTextAlign(hdc, 0);
        // The top-left corner is placed so that the baseline passes through the insertion point.
        const double d = v3d_internal::IsMetafileDC(pDC) ? h : h - tm.tmDescent;
        const double theta = static_cast<double>(Angle * kDegToRad);
        const int x0 = TruncToInt(p.x - d * std::sin(theta));
        const int y0 = TruncToInt(p.y - d * std::cos(theta));
        const int oldMode = Opaque != 0 ? ::SetBkMode(hdc, OPAQUE) : 0;
        ::TextOut(hdc, x0, y0, text, static_cast<int>(std::strlen(text)));
        if (Opaque != 0) ::SetBkMode(hdc, oldMode);
        pDC->SelectObject(oldFont);
        return;
    }

    // Shape-font strokes in a pen of the entity (dotted while selected).
    CPen pen(GetPenStyle(), 1, color);
    CPen* oldPen = pDC->SelectObject(&pen);
    if (style->m_BigFontFile[0] == 0)
        G_ShapeFont.DrawTxtShx(pDC, p.x, p.y, text, static_cast<float>(h), Angle, Width, 1);
    else
        G_ShapeFont.DrawHzShx(pDC, p.x, p.y, text, static_cast<float>(h), Angle, Width, 1);
    pDC->SelectObject(oldPen);
}

void ACAD_TEXT::Draw3D(CDC* pDC, CFCoor* pCoor, float angleA, float angleB)
{
    v3d_internal::ProjectedCopy(*this, angleA, angleB).Draw(pDC, pCoor, 0, 0);
}

int ACAD_TEXT::HitTest(const CFRegion& region, int mode, float angleA, float angleB)
{
    float xs[4], ys[4];
    v3d_internal::ProjectedCopy(*this, angleA, angleB).GetOutLook(xs, ys);
    CFRegion outline;
    outline.Init(xs, ys, 4);
    return RegionInRegionTest(region, outline, mode) != 0 ? 1 : 0;
}

int ACAD_TEXT::HitTest(const CFRect& rect, int mode, float angleA, float angleB)
{
    return HitTest(CFRegion(rect), mode, angleA, angleB);
}

void ACAD_TEXT::Draw3D_Opengl(CDC*)
{
    if (GetStyle(Style) == nullptr) return;
    v3d_internal::GlEntityColor(*this);
    std::string buffer;
    G_ShapeFont.DrawTxtTrueType_OpenGL(0.001f * x, 0.001f * z, -0.001f * y, TextOf(*this, buffer),
                                       Height * G_RatioText, Angle, Width, 0, 0, -1, -1);
}

// The insertion and alignment points move; a turn about z turns the text; the height follows
// the size of the second matrix (a mirroring matrix does not make it negative).
int ACAD_TEXT::Transfer(float* R, float* T, float* S)
{
    TransOne(x, y, z, R, T, S);
    TransOne(x2, y2, z2, R, T, S);
    float turn = 0;
    if (v3d_internal::ZTurnDegrees(R, turn)) Angle = v3d_internal::WrapOnce(Angle + turn);
    if (S != nullptr) Height *= std::fabs(S[0]);
    return 1;
}
