// Look-ups of an entity's layer, line type, text style and block in its owning document, the
// pixel dash pattern of a line type, and the print-colour switch.
#include <cstring>

#include "dxf/model/Document.h"
#include "dxf/model/Lookup.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"
#include "platform/core/NumConv.h"

namespace {

int G_bDXFPrintColor = 0;

} // namespace

int SetDXFPrintColor(int on)
{
    // The switch is one value for the whole program, not one for each document. The result is a
    // fixed 1, not the earlier setting.
    G_bDXFPrintColor = on;
    return 1;
}

int GetDXFPrintColor(int)
{
    return G_bDXFPrintColor;
}

// Exact, case-sensitive search in which the first of several equal names wins. The pointer leads
// into the document's own table, so the caller must not free it. A miss is reported, but an entity
// without a document or a null name gives null silently.
ACAD_STYLE* ACAD_ENTITY::GetStyle(const char* name)
{
    if (m_pDXF == nullptr || name == nullptr) return nullptr;
    for (int i = 0; m_pDXF->m_pStyle != nullptr && i < m_pDXF->m_Num[DXF_TABLE_STYLE]; ++i) {
        if (strcmp(m_pDXF->m_pStyle[i].m_Name, name) == 0) return &m_pDXF->m_pStyle[i];
    }
    tell_error1(0, "找不到字型%s!", name);
    return nullptr;
}

ACAD_LAYER* ACAD_ENTITY::GetLayer(const char* name)
{
    if (m_pDXF == nullptr || name == nullptr) return nullptr;
    for (int i = 0; m_pDXF->m_pLayer != nullptr && i < m_pDXF->m_Num[DXF_TABLE_LAYER]; ++i) {
        if (strcmp(m_pDXF->m_pLayer[i].m_Name, name) == 0) return &m_pDXF->m_pLayer[i];
    }
    tell_error1(0, "找不到层%s!", name);
    return nullptr;
}

// "BYLAYER" is replaced by the line type of the entity's layer, once only. An unknown name falls
// back to the table's first entry without a message, so null means no document, no name, no layer
// or no line type table.
ACAD_LTYPE* ACAD_ENTITY::GetLType(const char* name)
{
    if (m_pDXF == nullptr || name == nullptr) return nullptr;
    if (strcmp(name, "BYLAYER") == 0) {
        ACAD_LAYER* layer = GetLayer(m_Layer);
        if (layer == nullptr) return nullptr;
        name = layer->m_LType;
    }
    ACAD_LTYPE* lt = m_pDXF->m_pLType;
    if (lt == nullptr) return nullptr;
    for (int i = 0; i < m_pDXF->m_Num[DXF_TABLE_LTYPE]; ++i) {
        if (strcmp(lt[i].m_Name, name) == 0) return &lt[i];
    }
    return &lt[0];
}

// Unlike the style and layer look-ups, a miss here gives null without a message.
ACAD_BLOCK* ACAD_ENTITY::GetBlock(const char* name)
{
    if (m_pDXF == nullptr || name == nullptr) return nullptr;
    for (POSITION pos = m_pDXF->m_BlockList.GetHeadPosition(); pos != nullptr;) {
        ACAD_BLOCK* b = static_cast<ACAD_BLOCK*>(m_pDXF->m_BlockList.GetNext(pos));
        if (b != nullptr && strcmp(b->Name, name) == 0) return b;
    }
    return nullptr;
}

// Returns a new array that passes to the caller. Null always goes with a count of 0, because count
// is set only after the array is filled.
int* ACAD_ENTITY::LineType_FP2DP(ACAD_LTYPE* ltype, CFCoor* pCoor, float scale, int& count)
{
    count = 0;
    if (ltype == nullptr || strcmp(ltype->m_Name, "CONTINUOUS") == 0) return nullptr;
    // The count is held to 0..MAX_DASHES so that the loop stays inside m_DashLengths.
    int n = ltype->m_DashCount;
    if (n < 0) n = 0;
    if (n > ACAD_LTYPE::MAX_DASHES) n = ACAD_LTYPE::MAX_DASHES;
    const float lts = m_pDXF != nullptr ? m_pDXF->m_LTScale : 1.0f;
    const double s = pCoor != nullptr ? pCoor->GetScale() : 1.0;
    int* out = v3d_internal::NewArray<int>(static_cast<size_t>(n), "LineType_FP2DP");
    if (out == nullptr) return nullptr; // drawn as a continuous line
    for (int i = 0; i < n; ++i) {
        const float v = ltype->m_DashLengths[i] * scale * lts;
        // The pixel length is rounded by doubling, adding 1 and halving as an integer: 2.6 becomes
        // 6.2, then 6, then 3.
        const double p = v * s;
        // A scale from a file may make the pixels too many for an int: held to its range.
        out[i] = v3d_internal::to_int_clamped<int>(p + p + 1.0) / 2;
    }
    count = n;
    return out;
}

// With mode 0 the loop stops at the first vertex outside and the boundary intersection decides;
// with all vertices inside, that test isn't needed. An outline with no vertices counts as inside.
int RegionInRegionTest(const CFRegion& area, const CFRegion& outline, int mode)
{
    int inside = 1;
    for (INT_PTR i = 0; i < outline.GetSize() && inside; ++i) {
        inside = area.InRegion(static_cast<const CFPoint&>(outline.GetAt(i)));
        if (mode != 0 && !inside) return 0;
    }
    if (inside || mode != 0) return inside;
    return area.Intersect(outline, 0);
}

namespace {

// Whether the shape meets the area's boundary: the first crossing (or a coincident edge)
// answers.
int CrossesBoundary(const CFRegion& area, const CFShape& shape)
{
    const INT_PTR n = area.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        // For i = 0 the edge runs from the last vertex to the first, which closes the boundary.
        // Each edge takes its c from its start vertex.
        const CFShoot& a = area.GetAt(i == 0 ? n - 1 : i - 1);
        const CFShoot& b = area.GetAt(i);
        CFPoint pts[2];
        if (CFShape(a, b, a.c).Intersect(shape, pts, 0, 0) != 0) return 1;
    }
    return 0;
}

} // namespace

int ShapeInRegionTest(const CFRegion& area, const CFShape& shape, int mode)
{
    if (shape.R == 0) return area.InRegion(shape.GetStartPoint());
    // Stays 0 for a shape that fits none of the cases below, so mode 0 then depends on the
    // boundary test alone.
    int inside = 0;
    if (shape.B == 0) {
        inside = area.InRegion(shape.GetStartPoint()) && area.InRegion(shape.GetEndPoint());
    } else if (shape.IsArc()) {
        // Both ends of an arc may be inside while it bulges out, so its middle point is tested
        // too.
        inside = area.InRegion(shape.GetStartPoint()) && area.InRegion(shape.GetEndPoint()) &&
                 area.InRegion(shape.GetMiddlePoint());
    } else if (shape.IsCircle()) {
        // A circle at (10,0) with R 5 or -5 is tested at (5,-5), (15,-5), (15,5) and (5,5).
        const float r = shape.R < 0 ? -shape.R : shape.R;
        const float x = shape.x, y = shape.y;
        inside = area.InRegion(CFPoint(x - r, y - r, 0)) &&
                 area.InRegion(CFPoint(x + r, y - r, 0)) &&
                 area.InRegion(CFPoint(x + r, y + r, 0)) && area.InRegion(CFPoint(x - r, y + r, 0));
    }
    if (mode != 0) return inside ? 1 : 0;
    if (inside) return 1;
    return CrossesBoundary(area, shape);
}
