/*
 * Prints a failed check to stderr and returns, so execution continues.
 */
#include "platform/core/Diag.h"

void AfxAssertFailedLine(const char* expr, const char* file, int line)
{
    std::fprintf(stderr, "ASSERT failed: %s (%s:%d)\n", expr, file, line);
}
