// Block definition (BLOCK ... ENDBLK): a named group of entities that inserts and dimensions
// refer to by name. The block owns its entities; it is never an element of a drawing's entity
// list.
#pragma once

#include "dxf/model/EntCircle.h"
#include "dxf/model/EntDimension.h"
#include "dxf/model/EntPolyline.h"
#include "dxf/model/EntSimple.h"
#include "dxf/model/EntText.h"
#include "dxf/model/Entity.h"
#include "dxf/model/Hatch.h"
#include "dxf/model/Insert.h"
#include "platform/Platform.h"

class V3D_API ACAD_BLOCK : public ACAD_ENTITY {
public:
    ACAD_BLOCK();
    ACAD_BLOCK(ACAD_BLOCK& src);
    ~ACAD_BLOCK() override;
    // Deep copy: the header (not the owning document, handle, member tags or line type) and a
    // heap copy of every entity, in order.
    ACAD_BLOCK& operator=(ACAD_BLOCK& src);

    // Resets the header and deletes the entities.
    void Ini();
    // Reads one BLOCK ... ENDBLK section with its entities and leaves the stream after the
    // ENDBLK pair. Without one the block ends before the next BLOCK, ENDSEC or EOF record (or at
    // the end of the stream), which is left to the caller. 0 when the first pair is no block
    // start. An entity that fails to read is passed over.
    int Read(FILE* fp) override;
    // Reads the next entity of the block into its scratch record: the entity's type,
    // ACAD_NONE_TYPE when that record failed to read, ACAD_END_TYPE at ENDBLK, ENDSEC, EOF or
    // the end of the stream. An LWPOLYLINE is read as a polyline; objects of other types are
    // passed over.
    ACAD_Entity_Type Read_One_Entity(FILE* fp);
    int Write(FILE* fp) override;
    using ACAD_ENTITY::Write2000;
    // AC1015 output that numbers as it goes: the block's handle field is the running counter
    // (set it to the first free handle before the call); the BLOCK line, every entity (whose
    // handle is replaced) and the ENDBLK line take the following numbers. next receives the
    // first number not used.
    int Write2000(FILE* fp, long& next);
    // Deletes every entity of the list.
    void DeleteEntities();

    // Scratch records: each entity of a block is read into the record of its class and then
    // copied to the heap.
    ACAD_POINT m_Point;
    ACAD_LINE m_Line;
    ACAD_TEXT m_Text;
    ACAD_CIRCLE m_Circle;
    ACAD_ARC m_Arc;
    ACAD_POLYLINE m_Polyline;
    ACAD_SOLID m_Solid;
    ACAD_3DFACE m_3DFace;
    ACAD_INSERT m_Insert;
    ACAD_DIMENSION m_Dimension;
    ACAD_HATCH m_Hatch;

    char Name[ACAD_NAME_SIZE]; // 2
    int Flags;                 // 70
    float x, y, z;             // base point: 10, 20, 30
    CPtrList Entities;         // ACAD_ENTITY*, owned, in file order
};

// The scratch record for an entity type among the scratch records of owner (a block or a
// document: both keep the same set under the same names); nullptr for other types.
template <class Owner>
ACAD_ENTITY* DxfScratchRecord(Owner& owner, ACAD_Entity_Type type)
{
    switch (type) {
    case ACAD_POINT_TYPE: return &owner.m_Point;
    case ACAD_LINE_TYPE: return &owner.m_Line;
    case ACAD_TEXT_TYPE: return &owner.m_Text;
    case ACAD_CIRCLE_TYPE: return &owner.m_Circle;
    case ACAD_ARC_TYPE: return &owner.m_Arc;
    case ACAD_POLYLINE_TYPE: return &owner.m_Polyline;
    case ACAD_SOLID_TYPE: return &owner.m_Solid;
    case ACAD_3DFACE_TYPE: return &owner.m_3DFace;
    case ACAD_INSERT_TYPE: return &owner.m_Insert;
    case ACAD_DIMENSION_TYPE: return &owner.m_Dimension;
    case ACAD_HATCH_TYPE: return &owner.m_Hatch;
    default: return nullptr;
    }
}
