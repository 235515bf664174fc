// Group-code text of a DXF stream: pairs of lines (a code line, then a value line), the record
// boundaries, bounded copies of values into the fixed fields of the records, and the colour
// groups shared by every entity writer.
//
// Lines are read whole, whatever their length; only the line end (LF or CR LF) is dropped, so a
// value on the last line of a file without a final line end keeps all its characters. Code
// lines are compared as whole strings: "  0" is the only form of code 0, " 10" the only form of
// code 10 (the polyline header's 48 and 62 go through strcmp_trim).
//
// A record ends at the next "  0" code line, whatever object follows it: the record's reader
// leaves the stream at that line so that the next reader reads it again.
#pragma once

#include "dxf/model/DxfColorGroups.h"
#include "dxf/model/DxfFixedFormat.h"
#include "dxf/model/DxfLineReader.h"
#include "dxf/model/DxfPairReader.h"
