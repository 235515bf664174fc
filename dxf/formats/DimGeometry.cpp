// The small geometry of the dimension blocks: distances of points from lines, the side of a
// line a point lies on, the place of a dimension text by its position code, and the tick and
// dot arrow blocks a dimension style can name.
#include <cmath>
#include <cstring>

#include "dxf/formats/DxfIO.h"
#include "dxf/model/Document.h"
#include "foundation/OutOfMemory.h"
#include "geometry/PlaneHelpers.h"

using namespace v3d_internal;

float DXF::get_dist_point_line(float x1, float y1, float x2, float y2, float px, float py)
{
    return get_dist_point_line(x1, y1, get_line_angle(x1, y1, x2, y2), px, py);
}

float DXF::get_dist_point_line(float x0, float y0, float angle, float px, float py)
{
    shift_coordinate(x0, y0, &px, &py);
    rotate_coordinate(angle, &px, &py);
    return std::fabs(py);
}

bool DXF::get_ChiCunJieXian_Left(float x0, float y0, float angle, float px, float py)
{
    shift_coordinate(x0, y0, &px, &py);
    rotate_coordinate(angle, &px, &py);
    return py >= 0;
}

void DXF::Cal_Text_Position(const ACAD_DIMSTYLE* style, float blockScale, const char* textPos,
                            float length, float angle, float textWidth, int /*unused*/, float& x,
                            float& y, float& textAngle)
{
    // A code that places nothing leaves the text at the frame origin.
    x = 0;
    y = 0;
    // The upright test needs the angle in [0, 360): -90 is 270, 450 is 90.
    if (std::isfinite(angle)) {
        angle = std::fmod(angle, 360.0f);
        if (angle < 0) angle += 360;
        if (angle >= 360) angle -= 360;
    } else {
        angle = 0;
    }
    const bool turned = angle > 90 && angle <= 270;
    textAngle = turned ? angle + 180 : angle;
    while (textAngle >= 360) textAngle -= 360;
    if (style == nullptr || textPos == nullptr) return;

    const float h = style->DIMTXT * blockScale, g = style->DIMGAP * blockScale;
    const float centre = length / 2 - textWidth / 2, centreTurned = length / 2 + textWidth / 2;
    struct Place {
        const char* code;
        float x, y, turnedX, turnedY;
    };
    const Place places[] = {
        {"TC", centre, g, centreTurned, -g},
        {"TL", -textWidth, g, length + textWidth, -g},
        {"TR", length, g, 0, -g},
        {"BC", centre, -h - g, centreTurned, h + g},
        {"BL", -textWidth, -h - g, length + textWidth, h + g},
        {"BR", length, -h - g, 0, h + g},
    };
    for (const Place& p : places) {
        if (strcmp(p.code, textPos) != 0) continue;
        x = turned ? p.turnedX : p.x;
        y = turned ? p.turnedY : p.y;
        return;
    }
}

int DXF::Write_DimBlock(const char* name, float lineWidth, float size, float /*unused*/, int flags,
                        float baseX, float baseY, float baseZ, const char* layer, const char* color,
                        const char* ltype)
{
    if (name == nullptr || DxfFindBlock(this, name) != nullptr) return 0;
    if (DxfFindLayer(this, layer) == nullptr) return 0;
    if (ltype == nullptr) ltype = "BYLAYER";
    if (strcmp(ltype, "BYLAYER") != 0 && DxfFindLType(this, ltype) == nullptr) return 0;
    const int colorNumber = DxfColorNumber(color);

    ACAD_BLOCK* block = NewObject<ACAD_BLOCK>("Write_DimBlock");
    if (block == nullptr) return 0;
    ACAD_POLYLINE* pl = NewObject<ACAD_POLYLINE>("Write_DimBlock");
    if (pl == nullptr) {
        delete block;
        return 0;
    }
    DxfCopyText(block->Name, name);
    block->Flags = flags;
    block->x = baseX, block->y = baseY, block->z = baseZ;
    block->m_Color = colorNumber;

    DxfCopyText(pl->m_Layer, layer);
    DxfCopyText(pl->m_LType, ltype);
    pl->m_Color = colorNumber;
    float xs[2], ys[2], width, bulge;
    if (lineWidth > 0.000001f) {
        // A tick: a 45-degree stroke of the given length centred on the base point.
        const float k = size * static_cast<float>(std::sqrt(2.0) / 4);
        xs[0] = baseX - k, ys[0] = baseY - k;
        xs[1] = baseX + k, ys[1] = baseY + k;
        width = lineWidth;
        bulge = 0;
        pl->Flag = 0;
    } else {
        // A dot: two half circles as wide as their radius fill a disc of diameter size.
        xs[0] = baseX, ys[0] = baseY - size / 4;
        xs[1] = baseX, ys[1] = baseY + size / 4;
        width = size / 2;
        bulge = 1.0f;
        pl->Flag = 1;
    }
    pl->StartWidth = pl->EndWidth = width;
    pl->x1 = xs[0], pl->y1 = ys[0], pl->z1 = baseZ;
    pl->x2 = xs[1], pl->y2 = ys[1], pl->z2 = baseZ;
    for (int i = 0; i < 2; ++i) {
        ACAD_POLYLINE::ACAD_VERTEX v;
        DxfCopyText(v.m_Layer, layer);
        DxfCopyText(v.m_LType, ltype);
        v.m_Color = colorNumber;
        v.x = xs[i], v.y = ys[i], v.z = baseZ;
        v.StartWidth = v.EndWidth = width;
        v.Bulge = bulge;
        if (!DxfPolylineAccess::AddVertex(*pl, v)) {
            ReportOutOfMemory("Write_DimBlock");
            delete pl;
            delete block;
            return 0;
        }
    }
    try {
        DxfAppendOwned(block->Entities, pl);
    } catch (CMemoryException*) {
        delete block;
        throw;
    }
    DxfAppendOwned(m_BlockList, block);
    return 1;
}
