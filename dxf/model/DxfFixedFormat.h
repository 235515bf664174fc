// The output of the record writers: printf's fixed notation and conversions, written fast.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/core/Export.h"

// fprintf for the record writers: the same bytes and result for every format, with a fast path
// for the conversions the writers use (%s, %d, %ld, %X, %.<n>f without flags or width, %%).
V3D_API int DxfPrintf(FILE* fp, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Writes value as printf's "%.<precision>f" does (precision 0 to 40) into buf of size bytes and
// terminates it; returns the length, or the length needed when it does not fit (as snprintf).
V3D_API int DxfFormatFixed(char* buf, size_t size, double value, int precision);
