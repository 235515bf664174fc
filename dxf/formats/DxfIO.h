// Helpers shared by the DXF readers and writers of this folder.
#pragma once

#include <cstdio>
#include <memory>

class DXF;

// Size of the stdio buffer the DXF readers and writers give the files they open.
const size_t DXF_IO_BUFFER_SIZE = 1 << 20;

// Checks the file being written: 1 while no write has failed; otherwise 0, reporting the
// failure (code 301) once per file.
int DxfCheckWrite(DXF* doc);

// Opens a file for reading ("r") with a stdio buffer of DXF_IO_BUFFER_SIZE held in buf, which
// must outlive the stream. Null when the file cannot be opened.
FILE* DxfOpenForReading(const char* path, std::unique_ptr<char[]>& buf);
