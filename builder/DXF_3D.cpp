// The 3D pen-style builder.
#include "builder/DXF_3D.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "builder/Base_SGT.h"
#include "builder/BuilderEnv.h"

namespace {
// Keeps a current transform, names and pen, and passes each shape through them to the document's
// writers. Points go through Convert_XY, while radii, angles, text heights and widths are adjusted
// separately by the method that draws them. The pen methods build on Draw_Line and Draw_Pline and
// hold their position in untransformed coordinates. Push_ENV and Pop_ENV keep whole environments
// on a stack, so calls should be paired.
const float kDeg = 3.1415927f / 180;
}

CDXF_3D::CDXF_3D()
{
    Set_Default_ENV();
}

// Frees environments that were pushed but not popped; the cast gives delete the real type behind
// the list's untyped pointers.
CDXF_3D::~CDXF_3D()
{
    while (!m_lstEnv.IsEmpty()) delete static_cast<ENVINFO*>(m_lstEnv.RemoveHead());
}

V3D_BUILDER_NAME_SETTERS(CDXF_3D)

void CDXF_3D::Set_Default_ENV()
{
    strcpy(m_szCurColor, "7");
    strcpy(m_szCurLayer, "0");
    strcpy(m_szCurStyle, "STANDARD");
    strcpy(m_szCurLType, "BYLAYER");
    m_fTextScale = 1;
    m_fWidthScale = 1;
    m_fOrgX = m_fOrgY = m_fOrgZ = 0;
    m_fScale = 1;
    m_fAngle = 0;
    // Indices 0, 4 and 8 are the diagonal of the 3 x 3 matrix, so this is the identity.
    for (int i = 0; i < 9; ++i) m_fMatrix[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    m_fPenX = m_fPenY = m_fPenZ = 0;
}

namespace {
// The environment between the builder and a saved copy, either way.
void ExchangeEnv(CDXF_3D& b, CDXF_3D::ENVINFO& e, bool save)
{
    using v3d_internal::MoveEnvField;
    // One list serves both directions, so saving and restoring cannot drift apart. A new
    // environment member needs a field in ENVINFO and a line here, or Pop_ENV will not bring it
    // back.
    MoveEnvField(save, e.szCurColor, b.m_szCurColor);
    MoveEnvField(save, e.szCurLayer, b.m_szCurLayer);
    MoveEnvField(save, e.szCurStyle, b.m_szCurStyle);
    MoveEnvField(save, e.szCurLType, b.m_szCurLType);
    MoveEnvField(save, e.fTextScale, b.m_fTextScale);
    MoveEnvField(save, e.fWidthScale, b.m_fWidthScale);
    MoveEnvField(save, e.fOrgX, b.m_fOrgX);
    MoveEnvField(save, e.fOrgY, b.m_fOrgY);
    MoveEnvField(save, e.fOrgZ, b.m_fOrgZ);
    MoveEnvField(save, e.fScale, b.m_fScale);
    MoveEnvField(save, e.fAngle, b.m_fAngle);
    MoveEnvField(save, e.fMatrix, b.m_fMatrix);
    MoveEnvField(save, e.fPenX, b.m_fPenX);
    MoveEnvField(save, e.fPenY, b.m_fPenY);
    MoveEnvField(save, e.fPenZ, b.m_fPenZ);
}
} // namespace

// Returns 0 with nothing pushed when memory runs out; a caller that pops anyway would take an
// earlier environment.
int CDXF_3D::Push_ENV()
{
    ENVINFO* e = new (std::nothrow) ENVINFO;
    if (e == nullptr) return 0;
    ExchangeEnv(*this, *e, true);
    m_lstEnv.AddHead(e);
    return 1;
}

// Takes the most recent copy, as both ends work at the list's head. On an empty stack it returns 0
// and changes nothing.
int CDXF_3D::Pop_ENV()
{
    if (m_lstEnv.IsEmpty()) return 0;
    ENVINFO* e = static_cast<ENVINFO*>(m_lstEnv.RemoveHead());
    ExchangeEnv(*this, *e, false);
    delete e;
    return 1;
}

void CDXF_3D::Add_Default_LineType()
{
    v3d_internal::AddBuilderLineTypes(*this);
}

// Applies the row-ordered matrix, then the scale, then the origin. With rows (0,-1,0), (1,0,0),
// (0,0,1), scale 2 and origin (10,0,0), the point (3,0,0) turns to (0,3,0) and ends at (10,6,0).
// m_fAngle takes no part, so whoever sets a turning matrix must set the angle to match, or texts
// and arcs will not follow.
void CDXF_3D::Convert_XY(float& x, float& y, float& z)
{
    const float* M = m_fMatrix;
    // All three results are computed before x, y and z are overwritten, since each one needs the
    // original coordinates.
    const float qx = M[0] * x + M[1] * y + M[2] * z;
    const float qy = M[3] * x + M[4] * y + M[5] * z;
    const float qz = M[6] * x + M[7] * y + M[8] * z;
    x = qx * m_fScale + m_fOrgX;
    y = qy * m_fScale + m_fOrgY;
    z = qz * m_fScale + m_fOrgZ;
}

void CDXF_3D::Draw_Point(float x, float y, float z)
{
    Convert_XY(x, y, z);
    Write_Point(x, y, z, m_szCurLayer);
}

void CDXF_3D::Draw_Line(float x1, float y1, float z1, float x2, float y2, float z2, float ltscale)
{
    Convert_XY(x1, y1, z1);
    Convert_XY(x2, y2, z2);
    Write_Line(x1, y1, z1, x2, y2, z2, ltscale, m_szCurLayer, m_szCurColor, m_szCurLType);
}

void CDXF_3D::Draw_Text(float x, float y, float z, float height, float angle, const char* text)
{
    if (text == nullptr) return;
    Convert_XY(x, y, z);
    // The height follows m_fTextScale and not m_fScale, so scaling the geometry leaves text size
    // alone.
    Write_Text(x, y, z, height * m_fTextScale, angle + m_fAngle, text, m_szCurStyle, m_szCurLayer,
               m_szCurColor, m_szCurLType);
}

void CDXF_3D::Draw_Circle(float cx, float cy, float cz, float r, float ltscale)
{
    Convert_XY(cx, cy, cz);
    // The matrix moves the centre but does not tilt the circle, as no plane direction is handed
    // over.
    Write_Circle(cx, cy, cz, r * m_fScale, ltscale, m_szCurLayer, m_szCurColor, m_szCurLType);
}

void CDXF_3D::Draw_Arc(float cx, float cy, float cz, float r, float a1, float a2, float ltscale)
{
    Convert_XY(cx, cy, cz);
    Write_Arc(cx, cy, cz, r * m_fScale, a1 + m_fAngle, a2 + m_fAngle, ltscale, m_szCurLayer,
              m_szCurColor, m_szCurLType);
}

void CDXF_3D::Draw_Pline(float x1, float y1, float z1, float x2, float y2, float z2, float w1,
                         float w2, float ltscale)
{
    Convert_XY(x1, y1, z1);
    Convert_XY(x2, y2, z2);
    Write_Pline(x1, y1, z1, x2, y2, z2, w1 * m_fWidthScale, w2 * m_fWidthScale, ltscale,
                m_szCurLayer, m_szCurColor, m_szCurLType);
}

// Works in place: the caller's coordinates and widths come back transformed, so passing the same
// arrays again would transform them twice. Bulges stay as they are, being ratios that do not
// depend on size.
void CDXF_3D::Draw_Pline(int n, float* xs, float* ys, float* zs, float* bulges, int flag,
                         float* starts, float* ends, float ltscale)
{
    if (n < 2 || xs == nullptr || ys == nullptr || zs == nullptr) return;
    for (int i = 0; i < n; ++i) {
        Convert_XY(xs[i], ys[i], zs[i]);
        if (starts != nullptr) starts[i] *= m_fScale;
        // Callers may pass one array for both widths; the comparison keeps it from being scaled
        // twice.
        if (ends != nullptr && ends != starts) ends[i] *= m_fScale;
    }
    Write_Pline(n, xs, ys, zs, bulges, flag, starts, ends, ltscale, m_szCurLayer, m_szCurColor,
                m_szCurLType);
}

void CDXF_3D::Draw_PArc(float cx, float cy, float cz, float r, float a1, float a2, float w1,
                        float w2)
{
    Convert_XY(cx, cy, cz);
    r *= m_fScale;
    a1 += m_fAngle;
    // Puts the end angle above the start: 350 to 10 degrees has a sweep of 20 and ends at 370,
    // which keeps the bulge below from using a negative sweep.
    a2 = a1 + v3d_internal::ArcSweep(a1, a2 + m_fAngle);
    float x[2] = {cx + r * std::cos(a2 * kDeg), cx + r * std::cos(a1 * kDeg)};
    float y[2] = {cy + r * std::sin(a2 * kDeg), cy + r * std::sin(a1 * kDeg)};
    float z[2] = {cz, cz};
    // A bulge is the tangent of a quarter of the sweep. It is negative because the vertices run
    // from the end angle back to the start, which is clockwise; a 90 degree arc gives about
    // -0.414.
    float b[2] = {-std::tan((a2 - a1) * kDeg / 4), 0};
    float s[2] = {w1, w1}, e[2] = {w2, w2};
    Write_Pline(2, x, y, z, b, 0, s, e, 1.0f, m_szCurLayer, m_szCurColor, m_szCurLType);
}

namespace {
// Four corners (x, y, z each) through the builder's transform, then written as a record of four
// corners (a solid or a 3D face) in the current layer, colour and line type.
template <class Record>
void DrawCorners(CDXF_3D& b,
                 Record* (DXF::*write)(float, float, float, float, float, float, float, float,
                                       float, float, float, float, const char*, const char*,
                                       const char*),
                 float c[12])
{
    // Steps through the array one corner at a time, converting in place; c is the calling method's
    // local array, so no user data changes.
    for (int i = 0; i < 12; i += 3) b.Convert_XY(c[i], c[i + 1], c[i + 2]);
    (b.*write)(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11],
               b.m_szCurLayer, b.m_szCurColor, b.m_szCurLType);
}
} // namespace

void CDXF_3D::Draw_Solid(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                         float y3, float z3, float x4, float y4, float z4)
{
    float c[12] = {x1, y1, z1, x2, y2, z2, x3, y3, z3, x4, y4, z4};
    DrawCorners(*this, &DXF::Write_Solid, c);
}

void CDXF_3D::Draw_3DFace(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                          float y3, float z3, float x4, float y4, float z4)
{
    float c[12] = {x1, y1, z1, x2, y2, z2, x3, y3, z3, x4, y4, z4};
    DrawCorners(*this, &DXF::Write_3DFace, c);
}

// Draws n - 1 separate lines through n points; fewer than two points or a null array draws
// nothing.
void CDXF_3D::Draw_Lines(int n, const float* xs, const float* ys, const float* zs)
{
    if (n < 2 || xs == nullptr || ys == nullptr || zs == nullptr) return;
    for (int i = 0; i + 1 < n; ++i)
        Draw_Line(xs[i], ys[i], zs[i], xs[i + 1], ys[i + 1], zs[i + 1], 1);
}

// Stores the position unconverted, because the drawing methods convert it later. If the transform
// changes in between, the next line starts where the new transform puts this point.
void CDXF_3D::MoveTo(float x, float y, float z)
{
    m_fPenX = x;
    m_fPenY = y;
    m_fPenZ = z;
}

void CDXF_3D::MoveTo_Relative(float dx, float dy, float dz)
{
    MoveTo(m_fPenX + dx, m_fPenY + dy, m_fPenZ + dz);
}

// The line must be drawn before the pen moves, otherwise its start would equal its end.
void CDXF_3D::LineTo(float x, float y, float z)
{
    Draw_Line(m_fPenX, m_fPenY, m_fPenZ, x, y, z, 1);
    MoveTo(x, y, z);
}

void CDXF_3D::LineTo_Relative(float dx, float dy, float dz)
{
    LineTo(m_fPenX + dx, m_fPenY + dy, m_fPenZ + dz);
}

void CDXF_3D::PlineTo(float x, float y, float z, float w1, float w2)
{
    Draw_Pline(m_fPenX, m_fPenY, m_fPenZ, x, y, z, w1, w2, 1);
    MoveTo(x, y, z);
}

// The offset is added before the transform, so it is turned and scaled along with the pen
// position.
void CDXF_3D::PlineTo_Relative(float dx, float dy, float dz, float w1, float w2)
{
    PlineTo(m_fPenX + dx, m_fPenY + dy, m_fPenZ + dz, w1, w2);
}

// The caller owns the result and must delete it; null means the allocation failed. The HZ style is
// added before the tables are written but not selected here, so texts meant for it need
// SetCurStyle first.
CDXF_3D* NewMem3DDxf()
{
    CDXF_3D* d = new (std::nothrow) CDXF_3D;
    if (d == nullptr) return nullptr;
    d->New_MemDxf();
    d->Add_STyle("HZ", "txt", "hztxt", 0, 0.75f);
    d->Write_Tables();
    return d;
}
