/*
 * Reports a failed allocation as error 301, cutting its text to a 256-byte stack buffer.
 */
#include "foundation/OutOfMemory.h"

#include <cstdio>

#include "foundation/Reporter.h"

void v3d_internal::ReportOutOfMemory(const char* where)
{
    char text[256];
    std::snprintf(text, sizeof text, "Out of memery in %s", where);
    tell_error(301, text);
}
