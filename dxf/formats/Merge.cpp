// Merging one drawing into another: the table records and blocks this document lacks, then
// every entity, moved by a rotation, a scale and a shift (each may be absent). Dimensions get
// new numbers and blocks built here from their moved definition.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "dxf/formats/DxfIO.h"
#include "dxf/model/Document.h"
#include "dxf/model/EntityClone.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"

using namespace v3d_internal;

namespace {

// Copies the records of one table of src that dst lacks (by exact name), in array order.
// False, after the warning, when dst's table is full.
template <class Rec>
bool MergeTable(DXF* dst, Rec* dstArr, DXF* src, Rec* srcArr, int table, const char* fullText)
{
    if (srcArr == nullptr) return true;
    const int n = std::min(src->m_Num[table], src->m_TableLen[table]);
    for (int i = 0; i < n; ++i) {
        const int inUse = std::max(0, std::min(dst->m_Num[table], dst->m_TableLen[table]));
        bool found = false;
        for (int k = 0; k < inUse && !found; ++k)
            found = strcmp(dstArr[k].m_Name, srcArr[i].m_Name) == 0;
        if (found) continue;
        if (dstArr == nullptr || inUse + 1 > dst->m_MaxNum[table] ||
            inUse + 1 > dst->m_TableLen[table]) {
            tell_error(201, fullText);
            return false;
        }
        dstArr[inUse] = srcArr[i];
        dst->m_Num[table] = inUse + 1;
    }
    return true;
}

// The block names of the dimensions of a document: their blocks are built anew, not copied.
std::set<std::string> DimensionBlockNames(DXF* d)
{
    std::set<std::string> names;
    for (POSITION pos = d->m_EntityList.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* e = static_cast<ACAD_ENTITY*>(d->m_EntityList.GetNext(pos));
        if (e != nullptr && e->GetType() == ACAD_DIMENSION_TYPE)
            names.insert(static_cast<ACAD_DIMENSION*>(e)->BlockName);
    }
    return names;
}

// A dimension whose text asks for the measured value ("" or "<>") gets it in its picture,
// with the decimals of its style.
void BuildMergedDimensionBlock(DXF* doc, const ACAD_DIMENSION& dim)
{
    if (dim.Text[0] != 0 && strcmp(dim.Text, "<>") != 0) {
        doc->Write_DimVirtualBlock(&dim);
        return;
    }
    ACAD_DIMENSION shown(dim);
    const ACAD_DIMSTYLE* style = DxfFindDimStyle(doc, dim.DimStyle);
    int decimals = style ? style->DIMDEC : 0;
    decimals = decimals < 0 ? 0 : (decimals > 10 ? 10 : decimals);
    const float value = DxfDimMeasurement(doc, &dim);
    snprintf(shown.Text, sizeof shown.Text, "%.*f", decimals, static_cast<double>(value));
    doc->Write_DimVirtualBlock(&shown);
}

} // namespace

int DXF::InsertDxf(DXF* other, float dx, float dy, float angle, float sx, float sy)
{
    float shift[3] = {dx, dy, 0};
    float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float scale[9] = {sx, 0, 0, 0, sy, 0, 0, 0, 1};
    const bool shifted = std::fabs(dx) > 0.00001f || std::fabs(dy) > 0.00001f;
    const bool turned = std::fabs(angle) > 0.00001f;
    const bool scaled = std::fabs(sx) > 0.00001f || std::fabs(sy) > 0.00001f;
    if (turned) {
        const float a = angle * 3.1415927f / 180;
        const float c = std::cos(a), s = std::sin(a);
        rotation[0] = c, rotation[1] = -s;
        rotation[3] = s, rotation[4] = c;
    }
    return InsertDxf(other, shifted ? shift : nullptr, turned ? rotation : nullptr,
                     scaled ? scale : nullptr);
}

int DXF::InsertDxf(DXF* other, float* shift, float* rotation, float* scale)
{
    if (other == nullptr) {
        tell_error(301, "InsertDxf: no drawing to merge !");
        return 0;
    }
    // Copying a document into itself would walk a list it appends to.
    if (other == this) {
        tell_error(301, "InsertDxf: a drawing cannot be merged into itself !");
        return 0;
    }
    try {
        if (!MergeTable(this, m_pLType, other, other->m_pLType, DXF_TABLE_LTYPE,
                        "线型表超界，请增大线型表个数") ||
            !MergeTable(this, m_pLayer, other, other->m_pLayer, DXF_TABLE_LAYER,
                        "层表超界，请增大层表个数") ||
            !MergeTable(this, m_pStyle, other, other->m_pStyle, DXF_TABLE_STYLE,
                        "字型表超界，请增大字型表个数"))
            return 0;

        const std::set<std::string> rebuilt = DimensionBlockNames(other);
        for (POSITION pos = other->m_BlockList.GetHeadPosition(); pos != nullptr;) {
            ACAD_BLOCK* b = static_cast<ACAD_BLOCK*>(other->m_BlockList.GetNext(pos));
            if (b == nullptr || rebuilt.count(b->Name) != 0 || DxfFindBlock(this, b->Name))
                continue;
            if (DxfAppendBlockCopy(m_BlockList, *b) == nullptr) {
                ReportOutOfMemory("InsertDxf");
                return 0;
            }
        }

        if (!MergeTable(this, m_pDimStyle, other, other->m_pDimStyle, DXF_TABLE_DIMSTYLE,
                        "尺寸样式表超界，请增大尺寸样式表个数"))
            return 0;

        for (POSITION pos = other->m_EntityList.GetHeadPosition(); pos != nullptr;) {
            ACAD_ENTITY* e = static_cast<ACAD_ENTITY*>(other->m_EntityList.GetNext(pos));
            if (e == nullptr) continue;
            const ACAD_Entity_Type type = e->GetType();
            if (type < ACAD_POINT_TYPE || type > ACAD_HATCH_TYPE) continue;
            ACAD_ENTITY* copy = DxfCopyEntity(e);
            if (copy == nullptr) {
                ReportOutOfMemory("InsertDxf");
                return 0;
            }
            // The copy belongs to this document (the other one may go first).
            copy->m_pDXF = this;
            copy->Transfer(rotation, shift, scale);
            if (type == ACAD_DIMENSION_TYPE) {
                auto* dim = static_cast<ACAD_DIMENSION*>(copy);
                DxfNextDimBlockName(this, dim->BlockName, sizeof dim->BlockName);
                DxfAppendOwned(m_EntityList, copy);
                BuildMergedDimensionBlock(this, *dim);
            } else {
                DxfAppendOwned(m_EntityList, copy);
            }
        }
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory("InsertDxf");
        return 0;
    }
    return 1;
}
