// Helpers shared by the DXF readers and writers of this folder.
#pragma once

#include <cstdio>

class DXF;

// Size of the stdio buffer the DXF readers and writers give the files they open.
const size_t DXF_IO_BUFFER_SIZE = 1 << 20;

// Checks the file being written: 1 while no write has failed; otherwise 0, reporting the
// failure (code 301) once per file.
int DxfCheckWrite(DXF* doc);
