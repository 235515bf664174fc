// Script blocks: viewer instructions embedded in plain text files, enclosed in two markers.
#pragma once

#include <cstdio>

#include "platform/Platform.h"

#define MORVEK_SCRIPT_BEGIN "%%%[MorvekScript%%%"
#define MORVEK_SCRIPT_END "%%%MorvekScript]%%%"

// Writes body as a block on a line of its own ("\n" block "\n"); returns 1.
V3D_API int MorvekScript(FILE* file, const char* body);
// Writes an in-line text-style block "TextStyle=%11d %9.3f<text>"; 0 when file is null, else 1.
V3D_API int MorvekScript_Text(FILE* file, const char* text, DWORD colour, float height);
// Writes text in-line in black (ok non-zero) or red (ok 0) at height factor 1; returns 1.
V3D_API int ColorText(FILE* file, const char* text, int ok);
