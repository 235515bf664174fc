// The anonymous blocks of the dimensions: the picture the renderer and the memory writers use
// for a linear (rotated or aligned), a radius and an angular DIMENSION. Every block is named
// by its dimension, has flags 1 and the base point (0, 0, 0), and holds its pieces in drawing
// coordinates with z = 0. The dimension style's sizes are multiplied by the dimension's block
// scale.
#include <cmath>
#include <cstring>

#include "dxf/formats/DxfIO.h"
#include "dxf/model/Document.h"
#include "dxf/model/EntityClone.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"
#include "geometry/PlaneHelpers.h"
#include "render/Shx.h"

using namespace v3d_internal;

namespace {

const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;
const float kHalfPi = 1.5707964f;

// The dimension's style and the text style it names; null after a note when either is missing.
const ACAD_DIMSTYLE* FindDimStyles(DXF* doc, const ACAD_DIMENSION* dim, const char* function,
                                   const ACAD_STYLE** textStyle)
{
    const ACAD_DIMSTYLE* style = DxfFindDimStyle(doc, dim->DimStyle);
    if (style == nullptr) {
        tell_error1(0, "%s()函数没有找到尺寸标注样式%s!\n", function, dim->DimStyle);
        return nullptr;
    }
    *textStyle = DxfFindStyle(doc, style->DIMTXSTY);
    if (*textStyle == nullptr) {
        tell_error1(0, "%s()函数没有找到尺寸标注样式%s的字型%s!\n", function, dim->DimStyle,
                    style->DIMTXSTY);
        return nullptr;
    }
    return style;
}

// Whether the points, angle and scale a block is built from are finite numbers (a picture of
// NaN or infinite coordinates is not built).
bool FiniteDefinition(const ACAD_DIMENSION* dim)
{
    const float v[] = {dim->x10, dim->y10, dim->x13, dim->y13,   dim->x14,
                       dim->y14, dim->x15, dim->y15, dim->Angle, dim->SizeScale};
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return true;
}

// Whether every arrow block the style names is in the document's block list.
bool ArrowBlocksExist(DXF* doc, const ACAD_DIMSTYLE* style)
{
    auto named = [doc](const char* name) { return name[0] == 0 || DxfFindBlock(doc, name); };
    if (style->DIMSAH == 0) return named(style->DIMBLK);
    return named(style->DIMBLK1) && named(style->DIMBLK2);
}

// Width of a dimension text: double-byte characters through the big font when it is loaded,
// the rest through the text font.
float DimTextWidth(const char* text, float height, float widthFactor)
{
    bool wide = false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p >= 0x80) wide = true;
    if (wide && G_ShapeFont.m_bHzFont) return G_ShapeFont.GetHzWidth(text, height, widthFactor);
    return G_ShapeFont.GetTxtWidth(text, height, widthFactor);
}

// A frame of the drawing: origin (ox, oy), x axis along the angle a (radians).
struct Frame {
    float ox, oy, c, s;
    Frame(float x, float y, float a) : ox(x), oy(y), c(std::cos(a)), s(std::sin(a)) {}
    void Map(float x, float y, float& wx, float& wy) const
    {
        wx = ox + x * c - y * s;
        wy = oy + x * s + y * c;
    }
};

// (x, y) turned counter-clockwise about the origin by a radians.
void Turn(float a, float& x, float& y)
{
    const float c = std::cos(a), s = std::sin(a);
    const float nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
}

// Collects the pieces of one dimension block with the dimension's layer, line type and
// colours, and hands the block to the document once it is complete.
class DimBlockBuilder {
public:
    DimBlockBuilder(DXF* doc, const ACAD_DIMENSION* dim, const ACAD_DIMSTYLE* style,
                    const ACAD_STYLE* textStyle, const Frame& frame)
        : m_doc(doc), m_dim(dim), m_style(style), m_textStyle(textStyle), m_frame(frame)
    {}
    ~DimBlockBuilder() { delete m_block; }
    DimBlockBuilder(const DimBlockBuilder&) = delete;
    DimBlockBuilder& operator=(const DimBlockBuilder&) = delete;

    // The layer and line type checks and the block header; false after a report.
    bool Begin()
    {
        if (DxfFindLayer(m_doc, m_dim->m_Layer) == nullptr) {
            tell_error(301, "Layer Name Error !");
            return false;
        }
        if (strcmp(m_dim->m_LType, "BYLAYER") != 0 &&
            DxfFindLType(m_doc, m_dim->m_LType) == nullptr) {
            tell_error(301, "LType Name Error !");
            return false;
        }
        m_block = NewObject<ACAD_BLOCK>("Write_DimVirtualBlock");
        if (m_block == nullptr) return false;
        DxfCopyText(m_block->Name, m_dim->BlockName);
        m_block->Flags = 1;
        m_block->x = m_block->y = m_block->z = 0;
        DxfCopyText(m_block->m_Layer, m_dim->m_Layer);
        m_block->m_Color = m_dim->m_Color;
        return true;
    }

    // Pieces in frame coordinates.
    void Line(float x1, float y1, float x2, float y2)
    {
        ACAD_LINE& e = m_doc->m_Line;
        Common(e, true);
        e.z1 = e.z2 = 0;
        m_frame.Map(x1, y1, e.x1, e.y1);
        m_frame.Map(x2, y2, e.x2, e.y2);
        Add(e);
    }
    void Text(float x, float y, float height, float angleDegrees)
    {
        ACAD_TEXT& e = m_doc->m_Text;
        Common(e, true);
        if (m_dim->m_Color != -1) e.m_Color = m_style->DIMCLRT;
        m_frame.Map(x, y, e.x, e.y);
        e.z = 0;
        e.Height = height;
        DxfCopyText(e.Text, m_dim->Text);
        DxfCopyText(e.Style, m_style->DIMTXSTY);
        e.Angle = angleDegrees;
        e.Width = m_textStyle->m_WidthFactor;
        e.HJust = e.VJust = 0;
        Add(e);
    }
    void Solid(const float (&p)[4][2])
    {
        ACAD_SOLID& e = m_doc->m_Solid;
        Common(e, true);
        m_frame.Map(p[0][0], p[0][1], e.x1, e.y1);
        m_frame.Map(p[1][0], p[1][1], e.x2, e.y2);
        m_frame.Map(p[2][0], p[2][1], e.x3, e.y3);
        m_frame.Map(p[3][0], p[3][1], e.x4, e.y4);
        e.z1 = e.z2 = e.z3 = e.z4 = 0;
        Add(e);
    }
    void Insert(const char* block, float x, float y, float scale, float angleDegrees)
    {
        ACAD_INSERT& e = m_doc->m_Insert;
        Common(e, false);
        DxfCopyText(e.BlockName, block);
        m_frame.Map(x, y, e.x, e.y);
        e.z = 0;
        e.XScale = e.YScale = scale;
        e.Angle = angleDegrees;
        Add(e);
    }
    // An arc in drawing coordinates (the arc's centre is the frame's origin).
    void Arc(float r, float startDegrees, float endDegrees)
    {
        ACAD_ARC& e = m_doc->m_Arc;
        Common(e, true);
        e.x = m_frame.ox, e.y = m_frame.oy, e.z = 0;
        e.R = r;
        e.StartAngle = startDegrees;
        e.EndAngle = endDegrees;
        Add(e);
    }

    // Appends the block to the document's list: 1, or 0 when a piece could not be copied.
    int Finish()
    {
        if (m_block == nullptr || m_failed) return 0;
        ACAD_BLOCK* block = m_block;
        m_block = nullptr;
        DxfAppendOwned(m_doc->m_BlockList, block);
        return 1;
    }

private:
    template <class T>
    void Common(T& e, bool withLType)
    {
        e.Ini();
        DxfCopyText(e.m_Layer, m_dim->m_Layer);
        if (withLType) DxfCopyText(e.m_LType, m_dim->m_LType);
        e.m_Color = m_dim->m_Color;
    }
    void Add(ACAD_ENTITY& e)
    {
        ACAD_ENTITY* copy = DxfCopyEntity(&e);
        if (copy == nullptr) {
            ReportOutOfMemory("Write_DimVirtualBlock");
            m_failed = true;
            return;
        }
        DxfAppendOwned(m_block->Entities, copy);
    }

    DXF* m_doc;
    const ACAD_DIMENSION* m_dim;
    const ACAD_DIMSTYLE* m_style;
    const ACAD_STYLE* m_textStyle;
    Frame m_frame;
    ACAD_BLOCK* m_block = nullptr;
    bool m_failed = false;
};

// The length of a linear dimension (type 0 along its angle, else between its origins) and the
// distances of the dimension line's point from the two origins' lines.
void LinearMeasure(DXF* doc, const ACAD_DIMENSION* dim, float& L, float& d1, float& d2)
{
    const float a = dim->Angle * kPi / 180;
    if (dim->Type == 0) {
        float x13 = dim->x13, y13 = dim->y13, x14 = dim->x14, y14 = dim->y14;
        rotate_coordinate(a, &x13, &y13);
        rotate_coordinate(a, &x14, &y14);
        L = std::fabs(x14 - x13);
        d1 = doc->get_dist_point_line(dim->x10, dim->y10, a, dim->x13, dim->y13);
        d2 = doc->get_dist_point_line(dim->x10, dim->y10, a, dim->x14, dim->y14);
    } else {
        L = get_dist(dim->x13, dim->y13, dim->x14, dim->y14);
        d1 = d2 =
            doc->get_dist_point_line(dim->x13, dim->y13, dim->x14, dim->y14, dim->x10, dim->y10);
    }
}

// The arc of an angular dimension: centre P15, legs towards P13 and P14, the arc through P10.
struct AngularArc {
    float r13, r14, R;  // distances of P13, P14 and P10 from the centre
    float a13, a14;     // directions of the legs, radians in [0, 2 pi)
    float lo, hi;       // the smaller and the larger of them
    bool between;       // the arc runs counter-clockwise from lo to hi (else from hi through 0)
    float start, sweep; // start direction and sweep
    bool startAt13;     // the arc starts on P13's leg

    explicit AngularArc(const ACAD_DIMENSION* dim)
    {
        const float cx = dim->x15, cy = dim->y15;
        r13 = get_dist(cx, cy, dim->x13, dim->y13);
        r14 = get_dist(cx, cy, dim->x14, dim->y14);
        R = get_dist(cx, cy, dim->x10, dim->y10);
        a13 = get_line_angle(cx, cy, dim->x13, dim->y13);
        a14 = get_line_angle(cx, cy, dim->x14, dim->y14);
        const float a10 = get_line_angle(cx, cy, dim->x10, dim->y10);
        lo = a13 < a14 ? a13 : a14;
        hi = a13 < a14 ? a14 : a13;
        between = lo <= a10 && a10 <= hi;
        start = between ? lo : hi;
        sweep = between ? hi - lo : kTwoPi - (hi - lo);
        startAt13 = start == a13;
    }
};

} // namespace

float v3d_internal::DxfDimMeasurement(DXF* doc, const ACAD_DIMENSION* dim)
{
    switch (dim->Type) {
    case 0:
    case 1: {
        float L, d1, d2;
        LinearMeasure(doc, dim, L, d1, d2);
        return L;
    }
    case 4: return get_dist(dim->x15, dim->y15, dim->x14, dim->y14);
    case 5: return AngularArc(dim).sweep * 180 / kPi;
    default: return 0;
    }
}

int DXF::Write_DimVirtualBlock(const ACAD_DIMENSION* dim)
{
    if (dim == nullptr) return 0;
    switch (dim->Type) {
    case 0:
    case 1: return Write_LengthDimVirtualBlock(dim);
    case 4: return Write_RadiusDimVirtualBlock(dim);
    case 5: return Write_AngularDimVirtualBlock(dim);
    default: return 0;
    }
}

int DXF::Write_LengthDimVirtualBlock(const ACAD_DIMENSION* dim)
{
    if (dim == nullptr || !FiniteDefinition(dim)) return 0;
    const ACAD_STYLE* textStyle = nullptr;
    const ACAD_DIMSTYLE* style =
        FindDimStyles(this, dim, "Write_AlignedDimVirtualBlock", &textStyle);
    if (style == nullptr || !ArrowBlocksExist(this, style)) return 0;

    const float s = dim->SizeScale;
    const float exo = style->DIMEXO * s, exe = style->DIMEXE * s, asz = style->DIMASZ * s;
    const float h = style->DIMTXT * s;
    const float a = dim->Angle * kPi / 180;
    float L, d1, d2;
    LinearMeasure(this, dim, L, d1, d2);
    const float side = get_ChiCunJieXian_Left(dim->x13, dim->y13, a, dim->x10, dim->y10) ? 1 : -1;
    if (!(std::fabs(L) >= 0.000001f)) return 0;

    const float w = DimTextWidth(dim->Text, h, textStyle->m_WidthFactor);
    float tx, ty, textAngle;
    Cal_Text_Position(style, s, dim->TextPos, L, dim->Angle, w, 0, tx, ty, textAngle);

    DimBlockBuilder b(this, dim, style, textStyle, Frame(dim->x13, dim->y13, a));
    if (!b.Begin()) return 0;
    const float y = side * d1;
    if (side > 0) {
        b.Line(0, d1 + exe, 0, exo);
        b.Line(L, d1 + exe, L, d1 - d2 + exo);
    } else {
        b.Line(0, -exo, 0, -(d1 + exe));
        b.Line(L, -(d1 - d2 + exo), L, -(d1 + exe));
    }
    b.Line(0, y, L, y);
    b.Text(tx, ty + y, h, textAngle);
    if (style->DIMBLK[0] == 0) {
        const float arrow1[4][2] = {
            {0, y}, {asz, y - asz / 6}, {asz, y + asz / 6}, {asz, y + asz / 6}};
        const float arrow2[4][2] = {
            {L, y}, {L - asz, y - asz / 6}, {L - asz, y + asz / 6}, {L - asz, y + asz / 6}};
        b.Solid(arrow1);
        b.Solid(arrow2);
    } else {
        const float scale = style->DIMASZ * s;
        b.Insert(style->DIMBLK, 0, y, scale, dim->Angle + 180);
        b.Insert(style->DIMBLK, L, y, scale, dim->Angle);
    }
    return b.Finish();
}

int DXF::Write_RadiusDimVirtualBlock(const ACAD_DIMENSION* dim)
{
    if (dim == nullptr || !FiniteDefinition(dim)) return 0;
    const ACAD_STYLE* textStyle = nullptr;
    const ACAD_DIMSTYLE* style =
        FindDimStyles(this, dim, "Write_RadiusDimVirtualBlock", &textStyle);
    if (style == nullptr || !ArrowBlocksExist(this, style)) return 0;

    const float s = dim->SizeScale;
    const float exo = style->DIMEXO * s, asz = style->DIMASZ * s, h = style->DIMTXT * s;
    const float R = get_dist(dim->x15, dim->y15, dim->x14, dim->y14);
    if (!(std::fabs(R) >= 0.000001f)) return 0;

    const float w = DimTextWidth(dim->Text, h, textStyle->m_WidthFactor);
    float tx, ty, textAngle;
    Cal_Text_Position(style, s, dim->TextPos, R, dim->Angle, w, 0, tx, ty, textAngle);
    ty += exo;

    DimBlockBuilder b(this, dim, style, textStyle,
                      Frame(dim->x15, dim->y15, dim->Angle * kPi / 180));
    if (!b.Begin()) return 0;
    b.Line(0, 0, R, 0);
    b.Text(tx, ty, h, textAngle);
    if (style->DIMBLK[0] == 0) {
        const float ux = R - asz, uy = asz / 6, vx = R - asz, vy = -asz / 6;
        const float head[4][2] = {{R, 0}, {ux, uy}, {vx, vy}, {R, 0}};
        b.Solid(head);
        b.Line(ux, uy, vx, vy);
        b.Line(ux, uy, R, 0);
        b.Line(vx, vy, R, 0);
    } else {
        b.Insert(style->DIMBLK, R, 0, style->DIMASZ * s, dim->Angle + 180);
    }
    return b.Finish();
}

int DXF::Write_AngularDimVirtualBlock(const ACAD_DIMENSION* dim)
{
    if (dim == nullptr || !FiniteDefinition(dim)) return 0;
    const ACAD_STYLE* textStyle = nullptr;
    const ACAD_DIMSTYLE* style =
        FindDimStyles(this, dim, "Write_AngularDimVirtualBlock", &textStyle);
    if (style == nullptr) return 0;

    const float s = dim->SizeScale;
    const float exo = style->DIMEXO * s, exe = style->DIMEXE * s, asz = style->DIMASZ * s;
    const float h = style->DIMTXT * s, g = style->DIMGAP * s;
    const float cx = dim->x15, cy = dim->y15;
    const AngularArc arc(dim);
    const float R = arc.R, start = arc.start, sweep = arc.sweep;
    // An arc of no radius has no picture.
    if (!(R >= 0.000001f)) return 0;
    const float rs = arc.startAt13 ? arc.r13 : arc.r14, re = arc.startAt13 ? arc.r14 : arc.r13;

    const float w = DimTextWidth(dim->Text, h, textStyle->m_WidthFactor);
    // Frame points, turned by the start direction when mapped.
    auto turned = [](float x, float y, float a, float& ox, float& oy) {
        ox = x, oy = y;
        Turn(a, ox, oy);
    };
    float e2x1, e2y1, e2x2, e2y2, q2x, q2y, mx, my;
    turned(re + exo, 0, sweep, e2x1, e2y1);
    turned(R + exe, 0, sweep, e2x2, e2y2);
    turned(R, 0, sweep, q2x, q2y);
    turned(R, 0, sweep / 2, mx, my);

    float m = start + sweep / 2;
    if (m >= kTwoPi) m -= kTwoPi;
    float textAngle, offX, offY;
    if (m > 0 && m < kPi) {
        textAngle = m - kHalfPi;
        offX = -w / 2, offY = g;
    } else {
        textAngle = m + kHalfPi;
        offX = w / 2, offY = g + h;
    }
    Turn(sweep / 2 - kHalfPi, offX, offY);

    DimBlockBuilder b(this, dim, style, textStyle, Frame(cx, cy, start));
    if (!b.Begin()) return 0;
    b.Line(rs + exo, 0, R + exe, 0);
    b.Line(e2x1, e2y1, e2x2, e2y2);
    const float toDeg = 180 / kPi;
    if (arc.between)
        b.Arc(R, arc.lo * toDeg, arc.hi * toDeg);
    else
        b.Arc(R, arc.hi * toDeg, arc.lo * toDeg);
    b.Text(mx + offX, my + offY, h, textAngle * toDeg);
    // The angle under which a chord of the arrow's length is seen from the centre; an arrow
    // longer than the arc's diameter has no such chord and the arrowheads are left out.
    const float cosTheta = (2 * R * R - asz * asz) / (2 * R * R);
    if (cosTheta >= -1 && cosTheta <= 1) {
        const float theta = std::acos(cosTheta);
        const float baseAngle[2] = {theta, sweep - theta};
        const float tips[2][2] = {{R, 0}, {q2x, q2y}};
        for (int i = 0; i < 2; ++i) {
            float ix = R - asz / 6, iy = 0, ox = R + asz / 6, oy = 0;
            Turn(baseAngle[i], ix, iy);
            Turn(baseAngle[i], ox, oy);
            const float head[4][2] = {
                {ix, iy}, {ox, oy}, {tips[i][0], tips[i][1]}, {tips[i][0], tips[i][1]}};
            b.Solid(head);
        }
    }
    return b.Finish();
}
