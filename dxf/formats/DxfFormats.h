// DXF file formats: the text DXF reader, the writer interface with its tables and sections, the
// entity writers and line-type files (members of the document class DXF), and the binary
// drawing files.
#pragma once

#include "dxf/model/Document.h"
#include "dxf/formats/Dxb.h"
