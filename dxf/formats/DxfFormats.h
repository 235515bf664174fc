// DXF file formats: the text DXF reader, the writer interface with its tables and sections, the
// entity writers and line-type files. They are members of the document class DXF.
#pragma once

#include "dxf/model/Document.h"
