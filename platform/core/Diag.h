// Debug output and checks. TRACE and ASSERT cost nothing in release builds; VERIFY always
// evaluates its expression. A failed ASSERT or VERIFY in a debug build prints where it failed
// and goes on: callers handle the bad case themselves.
#pragma once

#include <cstdio>

#include "platform/core/Export.h"

V3D_API void AfxAssertFailedLine(const char* expr, const char* file, int line);

#ifdef NDEBUG
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#else
#define TRACE(...) ((void)std::fprintf(stderr, __VA_ARGS__))
#define TRACE0(s) ((void)std::fputs((s), stderr))
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(#f, __FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#endif
#define ASSERT_VALID(p) ((void)0)
