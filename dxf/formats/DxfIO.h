// Helpers shared by the DXF readers and writers of this folder.
#pragma once

#include <cstdio>
#include <memory>

#include "dxf/model/RecordCopy.h" // DxfAppendOwned, the copies that answer a shortage

class CPtrList;
class DXF;
class ACAD_BLOCK;
class ACAD_DIMENSION;
class ACAD_DIMSTYLE;
class ACAD_ENTITY;
class ACAD_LAYER;
class ACAD_LTYPE;
class ACAD_STYLE;

// Size of the stdio buffer the DXF readers and writers give the files they open.
const size_t DXF_IO_BUFFER_SIZE = 1 << 20;

// Checks the file being written: 1 while no write has failed; otherwise 0, reporting the
// failure (code 301) once per file.
int DxfCheckWrite(DXF* doc);

// Opens a file for reading ("r") with a stdio buffer of DXF_IO_BUFFER_SIZE held in buf, which
// must outlive the stream. Null when the file cannot be opened.
FILE* DxfOpenForReading(const char* path, std::unique_ptr<char[]>& buf);

namespace v3d_internal {

// Records of the document's tables and block list by exact name; null when there is none (or
// the name is null).
ACAD_LAYER* DxfFindLayer(DXF* doc, const char* name);
ACAD_LTYPE* DxfFindLType(DXF* doc, const char* name);
ACAD_STYLE* DxfFindStyle(DXF* doc, const char* name);
ACAD_DIMSTYLE* DxfFindDimStyle(DXF* doc, const char* name);
ACAD_BLOCK* DxfFindBlock(DXF* doc, const char* name);

// A colour text as the writers store it: "BYLAYER" (or null) 256, anything else the number its
// leading digits give (0 when there are none).
int DxfColorNumber(const char* color);

// File mode: writes the record to the document's file at once (R12); false, reported, when no
// file is being written or the write failed.
bool DxfWriteToFile(DXF* doc, ACAD_ENTITY& e);

// Raises the document's dimension counter until "*D<n>" names no block of the document and
// stores that name in name (a field of size bytes).
void DxfNextDimBlockName(DXF* doc, char* name, size_t size);

// What a dimension measures, as its block builder measures it: the length of a linear one, the
// radius, the angle of an angular one in degrees; 0 for other types.
float DxfDimMeasurement(DXF* doc, const ACAD_DIMENSION* dim);

} // namespace v3d_internal
