// A heap copy of an entity of any of the eleven entity classes, made the same way wherever
// entities are copied: block copies and block reading, the document's reader and its memory
// writers.
#pragma once

#include "dxf/model/Entity.h"

// A new heap record of src's class holding a copy of src; nullptr for a record of no entity
// class (a block, the base class). Every class keeps the source's owning document: a polyline
// is copied with ACAD_POLYLINE::Copy (separate vertices, a new handle of its own), the other
// classes with their copy constructors (every field, the handle included). When memory is short
// it reports "Out of memery in DxfCloneEntity" (301) and answers nullptr, leaving nothing behind.
V3D_API ACAD_ENTITY* DxfCloneEntity(ACAD_ENTITY* src);
