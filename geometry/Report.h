// Internal: the reporter entry points used by the geometry sources.
#pragma once

#if __has_include("platform/Platform.h")
#include "foundation/Reporter.h"
#else
void tell_error(int code, const char* text);
void tell_error1(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
#endif
