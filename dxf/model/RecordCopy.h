// Internal: the operations on records that the document's operations make, answering a failure
// when memory is short instead of raising std::bad_alloc (the copies of entities and blocks, the
// hatch's pattern look-up); the calling operation reports it under its own name
// (foundation/OutOfMemory.h), so that one shortage gives one report.
#pragma once

#include <cstdio>

#include "dxf/model/Block.h"
#include "dxf/model/EntPolyline.h"
#include "dxf/model/Entity.h"
#include "dxf/model/Hatch.h"

namespace v3d_internal {

// True for the eleven entity classes DxfCloneEntity copies.
bool DxfIsCopiedClass(ACAD_Entity_Type type);
// DxfCloneEntity without the report: nullptr for no entity class or when memory is short.
ACAD_ENTITY* DxfCopyEntity(ACAD_ENTITY* src);
// dst = src (header and a copy of every entity); false when memory is short, dst then keeps
// the header and no entities. A framework collection that cannot grow raises its exception.
bool DxfCopyBlock(ACAD_BLOCK& dst, ACAD_BLOCK& src);
// ACAD_BLOCK::Read without the report: 1 read, 0 no block start, -1 short of memory (the block
// then holds no entities and the stream is past the block).
int DxfReadBlock(ACAD_BLOCK& b, FILE* fp);
// Appends a new copy of src to list (a block list that owns its blocks) and answers it; nullptr
// with nothing appended when memory is short.
ACAD_BLOCK* DxfAppendBlockCopy(CPtrList& list, ACAD_BLOCK& src);
// Appends a record (an entity, a block, a vertex) to a list that owns it; when the list cannot
// grow the record is deleted before the framework's exception goes on.
template <class T>
void DxfAppendOwned(CPtrList& list, T* record)
{
    try {
        list.AddTail(record);
    } catch (CMemoryException*) {
        delete record;
        throw;
    }
}

// ACAD_POLYLINE::AddVertex and ::Copy without the report of a shortage: false when memory is
// short (nothing appended; the copy holds the header and no vertices).
struct DxfPolylineAccess {
    static bool AddVertex(ACAD_POLYLINE& pl, const ACAD_POLYLINE::ACAD_VERTEX& v)
    {
        return pl.AppendVertex(v);
    }
    static bool Copy(ACAD_POLYLINE& dst, ACAD_POLYLINE& src) { return dst.TryCopy(src); }
    // A new polyline as DxfCopyEntity makes one from src, src's vertices moved into it rather
    // than copied: src is left without vertices. nullptr, src unchanged, when memory is short.
    static ACAD_POLYLINE* Take(ACAD_POLYLINE& src);
};

// The hatch's copy constructor without the report of a shortage: a new copy, or nullptr when
// memory is short (the half copy is let go).
struct DxfHatchAccess {
    static ACAD_HATCH* Copy(const ACAD_HATCH& src)
    {
        bool whole = false;
        ACAD_HATCH* copy = new ACAD_HATCH(src, whole);
        if (whole) return copy;
        delete copy;
        return nullptr;
    }
};

// ACAD_HATCH::setParttern, ::setPartternItem and ::setPatLines without the report of a shortage:
// false when memory is short (a file that cannot be opened or a name it lacks is reported as
// before and answers true). A look-up that runs short after the hatch's lines were let go leaves
// the hatch with no pattern lines rather than part of the pattern.
bool DxfSetPattern(ACAD_HATCH& h, int type, const char* patFile, const char* name, float angle,
                   float scale, bool doubleFlag);
bool DxfReadPatternItem(ACAD_HATCH& h, const char* patFile);
bool DxfAddPatLine(ACAD_HATCH& h, float angle, float baseX, float baseY, float offsetX,
                   float offsetY, int numDashes, CArray<float, float>& dashes);

} // namespace v3d_internal
