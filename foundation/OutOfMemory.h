// Internal: allocations of the library's own that report a failure instead of throwing.
//
// An entry point whose allocation fails reports tell_error(301, ...) and answers its failure
// value (0, null); std::bad_alloc never leaves it. A single allocation goes through NewArray or
// NewObject and a null check; work that grows standard containers deep inside an algorithm
// catches std::bad_alloc once, at the entry point, and calls ReportOutOfMemory there. The
// platform's framework classes (CString, the collections, CMemFile, CArchive) raise
// CMemoryException as the framework does; that is not caught here.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace v3d_internal {

// tell_error(301, "Out of memery in <where>").
void ReportOutOfMemory(const char* where);

// new T[n] that answers null, after reporting, instead of throwing.
template <class T>
T* NewArray(size_t n, const char* where)
{
    T* p = new (std::nothrow) T[n > 0 ? n : 1];
    if (!p) ReportOutOfMemory(where);
    return p;
}

// new T(args...) that answers null, after reporting, instead of throwing.
template <class T, class... Args>
T* NewObject(const char* where, Args&&... args)
{
    T* p = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!p) ReportOutOfMemory(where);
    return p;
}

} // namespace v3d_internal
