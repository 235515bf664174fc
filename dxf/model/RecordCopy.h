// Internal: the copies of entities and blocks that the document's operations make, answering a
// failure when memory is short instead of raising std::bad_alloc; the operation reports it under
// its own name (foundation/OutOfMemory.h).
#pragma once

#include <cstdio>

#include "dxf/model/Block.h"
#include "dxf/model/Entity.h"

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
// Appends an entity (or a block) to a list that owns it; when the list cannot grow the entity
// is deleted before the framework's exception goes on.
void DxfAppendOwned(CPtrList& list, ACAD_ENTITY* e);

} // namespace v3d_internal
