// DIMENSION entities through the writer interface. Each dimension gets an anonymous block
// "*D<n>" numbered from the document's dimension counter; a number whose name a block of the
// document already has (read from a file, loaded or merged) is passed over.
//
// A file being written gets no blocks after its BLOCKS section, so in file mode a dimension is
// written as the plain entities of its picture (lines, text, arrowheads) instead of a
// DIMENSION naming a block the file would not hold; the block itself is kept in memory as in
// memory mode.
#include <cstdio>
#include <cstring>

#include "dxf/formats/DxfIO.h"
#include "dxf/model/Document.h"
#include "dxf/model/EntityClone.h"
#include "foundation/OutOfMemory.h"
#include "foundation/Reporter.h"

using namespace v3d_internal;

void v3d_internal::DxfNextDimBlockName(DXF* doc, char* name, size_t size)
{
    do {
        ++doc->m_DimBlockNum;
        snprintf(name, size, "*D%d", doc->m_DimBlockNum);
    } while (DxfFindBlock(doc, name) != nullptr);
}

namespace {

// The three position values stored with the text position code.
void SetTextAlign(ACAD_DIMENSION& e)
{
    int align[3] = {0, 3, 1};
    if (strcmp(e.TextPos, "TL") == 0 || strcmp(e.TextPos, "BL") == 0)
        align[0] = 3, align[1] = 5, align[2] = 1;
    else if (strcmp(e.TextPos, "TR") == 0 || strcmp(e.TextPos, "BR") == 0)
        align[0] = 4, align[1] = 5, align[2] = 1;
    for (int i = 0; i < 3; ++i) e.TextAlign[i] = align[i];
}

// File mode: the entities of the dimension's block (the last block of the list once it is
// built) written to the file. False when no block could be built or a write failed.
bool WritePicture(DXF* doc, ACAD_DIMENSION& e)
{
    if (doc->m_fp == nullptr || doc->m_Mode != 0) {
        tell_error(301, "No DXF file is open for writing !");
        return false;
    }
    if (doc->Write_DimVirtualBlock(&e) == 0) return false;
    ACAD_BLOCK* block = static_cast<ACAD_BLOCK*>(doc->m_BlockList.GetTail());
    tell_error(201, "文件方式不写尺寸块，尺寸标注已写为直线、文字和箭头图元 !");
    for (POSITION pos = block->Entities.GetHeadPosition(); pos != nullptr;) {
        ACAD_ENTITY* piece = static_cast<ACAD_ENTITY*>(block->Entities.GetNext(pos));
        if (!DxfWriteToFile(doc, *piece)) return false;
    }
    return true;
}

} // namespace

ACAD_DIMENSION* DXF::Write_Dimension(const char* dimStyle, float x10, float y10, float z10,
                                     float x11, float y11, float z11, float x12, float y12,
                                     float z12, int type, const char* text, float x13, float y13,
                                     float z13, float x14, float y14, float z14, float x15,
                                     float y15, float z15, float x16, float y16, float z16,
                                     float leaderLen, float angle, float blockScale, float scale2,
                                     const char* textPos, const char* layer, const char* color,
                                     const char* ltype)
{
    ACAD_DIMENSION& e = m_Dimension;
    e.Ini();
    DxfNextDimBlockName(this, e.BlockName, sizeof e.BlockName);

    if (DxfFindLayer(this, layer) == nullptr) {
        tell_error(301, "Layer Name Error !");
        return nullptr;
    }
    DxfCopyText(e.m_Layer, layer);
    if (ltype == nullptr) ltype = "BYLAYER";
    if (strcmp(ltype, "BYLAYER") != 0 && DxfFindLType(this, ltype) == nullptr) {
        tell_error(301, "LType Name Error !");
        return nullptr;
    }
    DxfCopyText(e.m_LType, ltype);

    e.m_Color = DxfColorNumber(color);
    e.x10 = x10, e.y10 = y10, e.z10 = z10;
    e.x11 = x11, e.y11 = y11, e.z11 = z11;
    e.x12 = x12, e.y12 = y12, e.z12 = z12;
    e.x13 = x13, e.y13 = y13, e.z13 = z13;
    e.x14 = x14, e.y14 = y14, e.z14 = z14;
    e.x15 = x15, e.y15 = y15, e.z15 = z15;
    e.x16 = x16, e.y16 = y16, e.z16 = z16;
    DxfCopyText(e.DimStyle, dimStyle ? dimStyle : "");
    e.Type = type;
    DxfCopyText(e.Text, text ? text : "");
    e.LeaderLen = leaderLen;
    e.Angle = angle;
    e.SizeScale = blockScale;
    e.Scale2 = scale2;
    if (textPos != nullptr) DxfCopyText(e.TextPos, textPos);
    SetTextAlign(e);
    e.m_pDXF = this;

    if (m_bMemDxf == 0) return WritePicture(this, e) ? &e : nullptr;

    ACAD_DIMENSION* copy = static_cast<ACAD_DIMENSION*>(DxfCopyEntity(&e));
    if (copy == nullptr) {
        ReportOutOfMemory("Write_Dimension");
        return nullptr;
    }
    copy->m_EntityID = m_CurEntityID;
    DxfAppendOwned(m_EntityList, copy);
    Write_DimVirtualBlock(&e);
    return copy;
}
