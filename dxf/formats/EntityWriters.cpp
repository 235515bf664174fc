// The entity writers of the document. Each checks the names it is given against the tables,
// fills the document's reusable record and then writes it to the file at once (file mode) or
// appends a heap copy carrying the current entity id to the entity list (memory mode).
#include "dxf/formats/DxfIO.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "dxf/model/Document.h"
#include "dxf/model/EntityClone.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"

namespace {

template <class Rec>
Rec* FindInTable(Rec* arr, int n, int len, const char* name)
{
    if (arr == nullptr || name == nullptr) return nullptr;
    if (n > len) n = len;
    for (int i = 0; i < n; ++i)
        if (strcmp(arr[i].m_Name, name) == 0) return &arr[i];
    return nullptr;
}

using v3d_internal::DxfFindLayer;
using v3d_internal::DxfFindStyle;

// The layer check shared by every writer: copies the name into the entity.
bool SetLayer(DXF* d, ACAD_ENTITY& e, const char* layer)
{
    if (!DxfFindLayer(d, layer)) {
        tell_error(301, "Layer Name Error !");
        return false;
    }
    DxfCopyText(e.m_Layer, layer);
    return true;
}

// "BYLAYER", or a line type of the table.
bool SetLType(DXF* d, ACAD_ENTITY& e, const char* ltype)
{
    if (ltype == nullptr) ltype = "BYLAYER";
    if (strcmp(ltype, "BYLAYER") != 0 && !v3d_internal::DxfFindLType(d, ltype)) {
        tell_error(301, "LType Name Error !");
        return false;
    }
    DxfCopyText(e.m_LType, ltype);
    return true;
}

// Common part of the writers with a colour and a line type: layer, colour, line type.
bool SetCommon(DXF* d, ACAD_ENTITY& e, const char* layer, const char* color, const char* ltype)
{
    if (!SetLayer(d, e, layer)) return false;
    e.m_Color = v3d_internal::DxfColorNumber(color);
    return SetLType(d, e, ltype);
}

// The scale factor of the entity's line type, as the look-up resolves it.
float LTypeFactor(ACAD_ENTITY& e)
{
    ACAD_LTYPE* lt = e.GetLType(e.m_LType);
    return lt ? lt->m_ScaleFactor : 1.0f;
}

using v3d_internal::DxfWriteToFile;

// Memory mode: the document keeps a heap copy with the current entity id.
template <class T>
T* Append(DXF* d, T* copy)
{
    copy->m_EntityID = d->m_CurEntityID;
    v3d_internal::DxfAppendOwned(d->m_EntityList, copy);
    return copy;
}

// The end of the writers: write the reusable record (file mode) or append a copy (null, after
// a report naming the writer, when memory is short).
template <class T>
T* Finish(DXF* d, T& rec, const char* where)
{
    if (d->m_bMemDxf == 0) return DxfWriteToFile(d, rec) ? &rec : nullptr;
    T* copy = static_cast<T*>(v3d_internal::DxfCopyEntity(&rec));
    if (copy == nullptr) {
        v3d_internal::ReportOutOfMemory(where);
        return nullptr;
    }
    return Append(d, copy);
}

// The end of the writers whose line-type scale is the given one times the factor of their line
// type (lines and polylines): the record keeps the document as its owner.
template <class T>
T* FinishScaled(DXF* d, T& rec, float ltScale, const char* where)
{
    rec.m_pDXF = d;
    rec.LTScale = ltScale * LTypeFactor(rec);
    return Finish(d, rec, where);
}

// The start of the writers with a colour and a line type: the reusable record reset, then its
// layer, colour and line type; false after a report when a name is not in its table.
template <class T>
bool Begin(DXF* d, T& rec, const char* layer, const char* color, const char* ltype)
{
    rec.Ini();
    return SetCommon(d, rec, layer, color, ltype);
}

// Centre, radius and line-type scale of a circle or an arc.
template <class T>
void SetCentre(T& rec, float x, float y, float z, float r, float ltScale)
{
    rec.x = x, rec.y = y, rec.z = z;
    rec.R = r;
    rec.LTScale = ltScale;
}

// False when memory is short for the vertex.
bool AddVertex(ACAD_POLYLINE& pl, float x, float y, float z, float w0, float w1, float bulge)
{
    ACAD_POLYLINE::ACAD_VERTEX v;
    DxfCopyText(v.m_Layer, pl.m_Layer);
    DxfCopyText(v.m_LType, pl.m_LType);
    v.m_Color = pl.m_Color;
    v.x = x, v.y = y, v.z = z;
    v.StartWidth = w0;
    v.EndWidth = w1;
    v.Bulge = bulge;
    return v3d_internal::DxfPolylineAccess::AddVertex(pl, v);
}

} // namespace

namespace v3d_internal {

ACAD_LAYER* DxfFindLayer(DXF* d, const char* name)
{
    return FindInTable(d->m_pLayer, d->m_Num[DXF_TABLE_LAYER], d->m_TableLen[DXF_TABLE_LAYER],
                       name);
}

ACAD_LTYPE* DxfFindLType(DXF* d, const char* name)
{
    return FindInTable(d->m_pLType, d->m_Num[DXF_TABLE_LTYPE], d->m_TableLen[DXF_TABLE_LTYPE],
                       name);
}

ACAD_STYLE* DxfFindStyle(DXF* d, const char* name)
{
    return FindInTable(d->m_pStyle, d->m_Num[DXF_TABLE_STYLE], d->m_TableLen[DXF_TABLE_STYLE],
                       name);
}

ACAD_DIMSTYLE* DxfFindDimStyle(DXF* d, const char* name)
{
    return FindInTable(d->m_pDimStyle, d->m_Num[DXF_TABLE_DIMSTYLE],
                       d->m_TableLen[DXF_TABLE_DIMSTYLE], name);
}

ACAD_BLOCK* DxfFindBlock(DXF* d, const char* name)
{
    if (name == nullptr) return nullptr;
    for (POSITION pos = d->m_BlockList.GetHeadPosition(); pos != nullptr;) {
        ACAD_BLOCK* b = static_cast<ACAD_BLOCK*>(d->m_BlockList.GetNext(pos));
        if (strcmp(b->Name, name) == 0) return b;
    }
    return nullptr;
}

bool DxfWriteToFile(DXF* d, ACAD_ENTITY& e)
{
    if (d->m_fp == nullptr || d->m_Mode != 0) {
        tell_error(301, "No DXF file is open for writing !");
        return false;
    }
    e.Write(d->m_fp);
    return DxfCheckWrite(d) != 0;
}

int DxfColorNumber(const char* color)
{
    if (color == nullptr || strcmp(color, "BYLAYER") == 0) return 256;
    return atoi(color);
}

} // namespace v3d_internal

ACAD_POINT* DXF::Write_Point(float x, float y, float z, const char* layer)
{
    ACAD_POINT& e = m_Point;
    e.Ini();
    if (!SetLayer(this, e, layer)) return nullptr;
    e.x = x, e.y = y, e.z = z;
    return Finish(this, e, __func__);
}

ACAD_LINE* DXF::Write_Line(float x1, float y1, float z1, float x2, float y2, float z2,
                           float ltScale, const char* layer, const char* color, const char* ltype)
{
    ACAD_LINE& e = m_Line;
    if (!Begin(this, e, layer, color, ltype)) return nullptr;
    e.x1 = x1, e.y1 = y1, e.z1 = z1;
    e.x2 = x2, e.y2 = y2, e.z2 = z2;
    return FinishScaled(this, e, ltScale, __func__);
}

ACAD_TEXT* DXF::Write_Text(float x, float y, float z, float height, float angle, const char* text,
                           const char* style, const char* layer, const char* color,
                           const char* ltype)
{
    ACAD_TEXT& e = m_Text;
    if (!Begin(this, e, layer, color, ltype)) return nullptr;
    ACAD_STYLE* st = DxfFindStyle(this, style);
    if (st == nullptr) {
        tell_error(301, "Style Name Error !");
        return nullptr;
    }
    DxfCopyText(e.Style, style);
    e.x = x, e.y = y, e.z = z;
    e.Height = height < 0.000001f ? st->m_FixedHeight : height;
    e.Angle = angle;
    // At most 499 bytes, never half a double-byte character.
    DxfCopyText(e.Text, text ? text : "");
    e.Width = st->m_WidthFactor;
    return Finish(this, e, __func__);
}

ACAD_CIRCLE* DXF::Write_Circle(float x, float y, float z, float r, float ltScale, const char* layer,
                               const char* color, const char* ltype)
{
    ACAD_CIRCLE& e = m_Circle;
    if (!Begin(this, e, layer, color, ltype)) return nullptr;
    SetCentre(e, x, y, z, r, ltScale);
    return Finish(this, e, __func__);
}

ACAD_ARC* DXF::Write_Arc(float x, float y, float z, float r, float startAngle, float endAngle,
                         float ltScale, const char* layer, const char* color, const char* ltype)
{
    ACAD_ARC& e = m_Arc;
    if (!Begin(this, e, layer, color, ltype)) return nullptr;
    SetCentre(e, x, y, z, r, ltScale);
    e.StartAngle = startAngle;
    e.EndAngle = endAngle;
    return Finish(this, e, __func__);
}

ACAD_POLYLINE* DXF::Write_Pline(float x1, float y1, float z1, float x2, float y2, float z2,
                                float startWidth, float endWidth, float ltScale, const char* layer,
                                const char* color, const char* ltype)
{
    ACAD_POLYLINE& e = m_Polyline;
    if (!Begin(this, e, layer, color, ltype)) return nullptr;
    e.Flag = 0;
    e.StartWidth = startWidth;
    e.EndWidth = endWidth;
    e.x1 = x1, e.y1 = y1, e.z1 = z1;
    e.x2 = x2, e.y2 = y2, e.z2 = z2;
    if (!AddVertex(e, x1, y1, z1, startWidth, endWidth, 0) ||
        !AddVertex(e, x2, y2, z2, startWidth, endWidth, 0)) {
        v3d_internal::ReportOutOfMemory(__func__);
        return nullptr;
    }
    return FinishScaled(this, e, ltScale, __func__);
}

ACAD_POLYLINE* DXF::Write_Pline(int n, float* x, float* y, float* z, float* bulge, int flags,
                                float* startWidth, float* endWidth, float ltScale,
                                const char* layer, const char* color, const char* ltype)
{
    ACAD_POLYLINE& e = m_Polyline;
    if (!Begin(this, e, layer, color, ltype)) return nullptr;
    if (n < 0) n = 0;
    if (n > 0 && (!x || !y || !z || !bulge || !startWidth || !endWidth)) {
        tell_error(301, "Polyline Vertex Array Error !");
        return nullptr;
    }
    e.Flag = flags;
    if (n > 0) {
        e.StartWidth = startWidth[0];
        e.EndWidth = endWidth[0];
        e.x1 = x[0], e.y1 = y[0], e.z1 = z[0];
    }
    if (n > 1) e.x2 = x[1], e.y2 = y[1], e.z2 = z[1];
    for (int i = 0; i < n; ++i) {
        if (!AddVertex(e, x[i], y[i], z[i], startWidth[i], endWidth[i], bulge[i])) {
            v3d_internal::ReportOutOfMemory(__func__);
            return nullptr;
        }
    }
    return FinishScaled(this, e, ltScale, __func__);
}

namespace {

// Solids and 3D faces: the four corners.
template <class T>
T* WriteCorners(DXF* d, T& e, const float (&c)[12], const char* layer, const char* color,
                const char* ltype, const char* where)
{
    if (!Begin(d, e, layer, color, ltype)) return nullptr;
    e.x1 = c[0], e.y1 = c[1], e.z1 = c[2];
    e.x2 = c[3], e.y2 = c[4], e.z2 = c[5];
    e.x3 = c[6], e.y3 = c[7], e.z3 = c[8];
    e.x4 = c[9], e.y4 = c[10], e.z4 = c[11];
    return Finish(d, e, where);
}

} // namespace

ACAD_SOLID* DXF::Write_Solid(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                             float y3, float z3, float x4, float y4, float z4, const char* layer,
                             const char* color, const char* ltype)
{
    const float c[12] = {x1, y1, z1, x2, y2, z2, x3, y3, z3, x4, y4, z4};
    return WriteCorners(this, m_Solid, c, layer, color, ltype, __func__);
}

ACAD_3DFACE* DXF::Write_3DFace(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                               float y3, float z3, float x4, float y4, float z4, const char* layer,
                               const char* color, const char* ltype)
{
    const float c[12] = {x1, y1, z1, x2, y2, z2, x3, y3, z3, x4, y4, z4};
    return WriteCorners(this, m_3DFace, c, layer, color, ltype, __func__);
}

ACAD_HATCH* DXF::Write_Hatch(CArray<float, float>& x, CArray<float, float>& y,
                             CArray<float, float>& bulge, const char* patFile, const char* patName,
                             float angle, float scale, bool doubleFlag, bool associative,
                             int hatchStyle, const char* layer, const char* color)
{
    ACAD_HATCH& e = m_Hatch;
    e.Ini();
    if (!DxfFindLayer(this, layer)) {
        tell_error(301, "Layer Name Error !");
        return nullptr;
    }
    e.m_Color = v3d_internal::DxfColorNumber(color);
    e.setLayer(layer);
    e.setElevation(0);
    e.setNormal(0, 0, 1);
    e.setSolidFlag(false);
    e.setNumBoundary(1);
    e.setAssociative(associative);
    e.setHatchStyle(hatchStyle);
    if (!v3d_internal::DxfSetPattern(e, 1, patFile ? patFile : "", patName ? patName : "", angle,
                                     scale, doubleFlag)) {
        v3d_internal::ReportOutOfMemory(__func__); // the pattern's lines
        return nullptr;
    }
    e.setBoundary(2, x, y, bulge);
    return Finish(this, e, __func__);
}
