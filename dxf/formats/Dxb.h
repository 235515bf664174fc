// The binary drawing files ("WqDxbFile Version1.1"): a whole memory document (the line-type
// scale, the four tables, the blocks with their entities and the entities) saved to a file and
// loaded back.
#pragma once

#include "dxf/model/Document.h"

// Saves the document to path: 1 when the file was written whole, 0 when it cannot be created
// (no report) or could not be written whole (reported, code 301).
V3D_API int SaveDxb(DXF* pDxf, const char* path);

// Replaces the document's tables, blocks and entities by those of the file and makes it a
// memory document: 1 when the whole file was read. 0 when the file cannot be opened (no
// report; the document is unchanged), when its marker is wrong (a message box; unchanged), and
// when it is short or damaged (reported, code 301; the document is left empty).
V3D_API int LoadDxb(DXF* pDxf, const char* path);
